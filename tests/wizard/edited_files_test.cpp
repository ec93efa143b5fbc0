// The text files a treasurer may have saved with a text editor, as the
// conversion wizard reads them: the previous version's configuration and
// unit file, and the unit settings of the installation it converts into.
// A byte-order mark no editor shows, CR LF and blank lines are read as the
// treasurer sees the file (common/TextFileMark.h); a file saved as UTF-16
// is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/UnitSettings.h"
#include "wizard/Conversion.h"

namespace {

using oldinst::OldInstall;

const char kMark[] = "\xEF\xBB\xBF";

std::string Without(std::string text, const std::string& part) {
  const std::size_t at = text.find(part);
  EXPECT_NE(at, std::string::npos) << part;
  return at == std::string::npos ? text : text.erase(at, part.size());
}

TEST(EditedFiles, FilesSavedByATextEditorAreReadAsTheTreasurerSeesThem) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE("version " + std::to_string(version));
    OldInstall inst(version);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    // The year's line first, after the mark; blank lines between.
    inst.WriteText(inst.OldPath("config", ""),
                   std::string(kMark) + (version == 1 ? "Data Directory" : "Data Folder") +
                       " = 08/C:\\OLDTROOP\\FY08\r\n\r\nFiscal Year = 08\r\n\r\nImport Directory = C:\\Import\r\n");
    const std::string unit = oldinst::TextAt(oldinst::ReadFile(inst.OldPath("unit", "08")), 0, 1 << 20);
    inst.WriteText(inst.OldPath("unit", "08"),
                   std::string(kMark) + "FISCAL DATE = 002008\r\n\r\n" + Without(unit, "FISCAL DATE = 002008\r\n"));
    // The installation's own unit settings, with the password they keep.
    UnitSettings own;
    own.unitNumber = "123";
    own.passwordHash = HashPassword("campfire");
    inst.WriteText(UnitSettingsPath(inst.NewFolder()),
                   std::string(kMark) + "Unit Type = 0\r\n\r\nUnit Number = 123\r\nPassword = " + own.passwordHash +
                       "\r\n\r\nPassword Prompt = Password:\r\n");
    CConversion job;
    PrepareJob(job, inst);
    EXPECT_EQ(job.GetYears(), std::vector<std::string>{"2008"});
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    EXPECT_EQ(job.GetResult(), kStatusSuccessful);
    EXPECT_EQ(job.GetFiscalStartYear(), 2008);
    UnitSettings read;
    std::string error;
    ASSERT_EQ(ReadUnitSettings(UnitSettingsPath(inst.NewFolder()), &read, &error), 1) << error;
    EXPECT_EQ(read.unitNumber, "123");
    EXPECT_EQ(read.passwordHash, own.passwordHash) << "the password the installation had";
  }
}

// Saved as UTF-16, each is named, nothing of it read as settings: the old
// configuration stops the discovery, the old unit file its year, the
// installation's unit settings the run's step that would write over them.
TEST(EditedFiles, AFileSavedAsUtf16IsNamed) {
  const std::string utf16("\xFF\xFE" "F\0i\0s\0c\0", 10);
  const std::string said = " cannot be read: it is saved as UTF-16 text (it begins with that encoding's mark), which "
                           "the program does not read: save it again as plain text (UTF-8 or ANSI)";
  {
    OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteText(inst.OldPath("config", ""), utf16);
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
    EXPECT_EQ(job.ReadOldConfig(), 0);
    EXPECT_EQ(job.GetErrorText(), inst.OldPath("config", "") + said);
  }
  {
    OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    inst.WriteText(inst.OldPath("unit", "08"), utf16);
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
    ASSERT_EQ(job.ReadOldConfig(), 1);
    EXPECT_EQ(job.ScanOldData(), 0);
    EXPECT_EQ(job.GetErrorText(), inst.OldPath("unit", "08") + said);
  }
  {
    OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    inst.WriteText(UnitSettingsPath(inst.NewFolder()), utf16);
    CConversion job;
    PrepareJob(job, inst);
    OkEveryOtherBox();
    EXPECT_EQ(job.ConvertAll(), 0);
    EXPECT_EQ(job.GetErrorText(), "The unit settings file " + UnitSettingsPath(inst.NewFolder()) + said +
                                      "; it was left as it is, and the conversion does not go on without the "
                                      "password it may hold");
    const std::vector<BYTE> kept = oldinst::ReadFile(UnitSettingsPath(inst.NewFolder()));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), utf16) << "left as it is";
    automation::ClearResponder();
  }
}

}  // namespace
