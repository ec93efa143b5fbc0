// The path fields of File > Import, File > Transfer and File > Export,
// filled with a remembered folder whose name the disk holds in bytes that
// are no UTF-8 (an earlier version made it from letters typed in
// Windows-1252): shown with "?", edited beside it, each run reaches the
// folder by its own bytes, and nothing named with a literal "?" is made.
#include <filesystem>
#include <functional>
#include <string>

#include "ExchangeTest.h"
#include "SiblingFiles.h"
#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "exchange/ExportDlg.h"
#include "exchange/ImportDlg.h"
#include "exchange/TransferDlg.h"
#include "platform/base/DiskName.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

namespace fs = std::filesystem;

class PathFieldsTest : public ExchangeDialogTest {};

TEST_F(PathFieldsTest, AnEditedFieldReachesTheFolderItShowedWithAQuestionMark) {
  const std::string stick = home_ + "/Stick \xDC";           // the disk's bytes
  const std::string carried = home_ + "/Stick \x81" "DC";  // as the program holds it
  fs::create_directory(stick);
  sibling::Folder sibling(stick + "/brindlex2");
  sibling.Current(true, "COMMON\r\n", {}, {});
  UnitSettings unit;
  unit.unitNumber = "123";
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(ProgramFolder), unit), 1);
  const struct {
    const char* caption;
    const char* section;
    char key;
    const char* item;
    std::string remembered;                         // as the program holds it
    int field;
    std::function<std::string(std::string)> edit;  // the field's text as the treasurer leaves it
    std::string question;                          // the question it asks first, as shown ("": none)
    std::function<void()> run;
    std::string reached;  // on the disk
    std::string kept;     // the path kept for the next run, as the disk names it
  } rows[] = {
      {"Import Parameters", "IMPORT", 'A', nullptr, carried + "/brindlex", IDC_IMP_FOLDER,
       [](std::string shown) { return shown + "2"; }, "", RunImportCommand, stick + "/brindlex2/lindaq.dat", stick + "/brindlex2"},
      {"Transfer Parameters", "TRANSFER", 'A', "1", carried + "/district", IDC_XFR_FOLDER,
       [](std::string shown) { return shown + "2"; },
       "Folder does not exist:  \"" + home_ + "/Stick ?/district2\".\n\nDo you wish to create it?", RunTransferCommand,
       stick + "/district2/Troop 123 FOS Transfer.xfr", stick + "/district2"},
      {"Export Parameters", "EXPORT", 'D', "Accounts", carried + "/old.txt", IDC_EXP_FILE,
       [](std::string shown) { return shown.replace(shown.size() - 7, 3, "accounts"); }, "", RunExportCommand,
       stick + "/accounts.txt", stick + "/accounts.txt"},
  };
  SettingsSection* type = OpenSettingsSection(SettingsFileName, "TRANSFER");
  PutSettingInt(type, 'B', 1);
  CloseSettingsSection(type);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.caption);
    SettingsSection* s = OpenSettingsSection(SettingsFileName, r.section);
    PutSettingPathChosenHere(s, r.key, r.item, r.remembered.c_str());
    CloseSettingsSection(s);
    std::string shown;
    automation::ClearResponder();
    automation::SetResponder([](const automation::ModalInfo& info) {
      if (info.text.rfind("Confirm delete of:", 0) == 0) return static_cast<int>(ANSWER_NOTOALL);
      return info.caption == "Question" ? static_cast<int>(ANSWER_NO) : IDOK;
    });
    automation::OnDialog(
        r.caption,
        [&](HWND h) {
          shown = FieldText(h, r.field);
          SetField(h, r.field, r.edit(shown));
          if (!r.question.empty()) automation::ExpectMessageBox("Question", r.question, ANSWER_YES);
          ClickOn(h, IDOK);
        },
        IDABORT);
    r.run();
    EXPECT_EQ(shown, PathShown(r.remembered));
    EXPECT_TRUE(fs::exists(r.reached));
    // Kept as it was reached: by its bytes.
    s = OpenSettingsSection(SettingsFileName, r.section);
    char kept[kPathTextRoom] = "";
    GetSettingPathChosenHere(s, r.key, r.item, "", kept, sizeof kept);
    CloseSettingsSection(s);
    EXPECT_EQ(DiskBytesOf(kept), r.kept);
  }
  automation::ClearResponder();
  for (const auto& e : fs::recursive_directory_iterator(home_))
    EXPECT_EQ(e.path().filename().string().find('?'), std::string::npos) << e.path();
}

}  // namespace
