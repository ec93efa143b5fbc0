// File/Transfer...: type, folder per type, and the transfer it runs.
#include <filesystem>

#include "ExchangeTest.h"
#include "app/AppTestUtil.h"
#include "common/FileUtil.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "exchange/TransferDlg.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "res/resource.h"

namespace {

// Runs the transfer dialog twice through RunTransferCommand, with a callback standing in for the
// user each time. The first run picks the district type, enters a new folder and lets the transfer
// finish; the second shows that the type and folder were remembered. Callbacks and expected boxes
// must be registered before the call that opens them, since the command and the click on OK return
// only once their boxes are answered.
class TransferDialogTest : public ExchangeDialogTest {
 protected:
  // Key 'B' holds the chosen type; key 'A' holds a folder under the type's number as item.
  static std::string Key(char key, const char* item = nullptr) { return SettingText("TRANSFER", key, item); }
};

TEST_F(TransferDialogTest, TypeFolderAndRun) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string out = home_ + "/district";
  // The district file is named by the unit's number, from the stored unit
  // settings.
  UnitSettings unit;
  unit.unitNumber = "123";
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(ProgramFolder), unit), 1);
  automation::OnDialog(
      "Transfer Parameters",
      [&](HWND h) {
        EXPECT_EQ(FieldText(h, IDC_XFR_SIBLING), "Brindlex Transfer File");
        EXPECT_EQ(FieldText(h, IDC_XFR_NOTE_FRAME), "WARNING");
        EXPECT_NE(FieldText(h, IDC_XFR_NOTE).find("scouts, adults, and patrols to be overwritten."),
                  std::string::npos);
        // With no folder remembered yet, the field starts at the user's home directory.
        EXPECT_EQ(FieldText(h, IDC_XFR_FOLDER), home);
        ClickOn(h, IDC_XFR_DISTRICT);
        EXPECT_EQ(FieldText(h, IDC_XFR_NOTE_FRAME), "Note");
        SetField(h, IDC_XFR_FOLDER, out);
        automation::ExpectMessageBox("", "Folder does not exist", ANSWER_NO);
        ClickOn(h, IDOK);  // declined: stays open, no warning
        // Both boxes come out of the one click below, in this order.
        automation::ExpectMessageBox("", "Folder does not exist", ANSWER_YES);
        automation::ExpectMessageBox("Information", "Data transfer complete", IDOK);
        ClickOn(h, IDOK);
      },
      IDABORT);
  RunTransferCommand();
  EXPECT_EQ(Key('B'), "1");
  // Item "1" is the value just read from 'B', so each type keeps its own folder.
  EXPECT_EQ(Key('A', "1"), out);
  EXPECT_TRUE(std::filesystem::exists(out + "/Troop 123 FOS Transfer.xfr"));
  // The next run opens on the district type with its folder; Cancel asks.
  automation::OnDialog(
      "Transfer Parameters",
      [&](HWND h) {
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_XFR_DISTRICT), BST_CHECKED);
        EXPECT_EQ(FieldText(h, IDC_XFR_FOLDER), out);
        automation::ExpectMessageBox("", "Do you wish to cancel the transfer process", ANSWER_YES);
        ClickOn(h, IDCANCEL);
      },
      IDABORT);
  RunTransferCommand();
}

}  // namespace
