// The conversion run: years that fail or are skipped, the configuration it
// writes, injected write failures, capacity cuts with their status lines,
// and the files outside the year folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/Records.h"
#include "wizard/Conversion.h"

namespace {

using oldinst::I32At;
using oldinst::OldInstall;
using oldinst::OldRec;
using oldinst::ReadFile;
using oldinst::TextAt;

std::string ReadText(const std::string& path) {
  auto b = ReadFile(path);
  return std::string(b.begin(), b.end());
}

class Run : public testing::Test {
 protected:
  void TearDown() override {
    SetWriteFaultHook(nullptr);
    SetFileCallHook(nullptr);
  }
  std::string Config(const OldInstall& inst) { return ReadText(inst.NewFolder() + "/config4.sl"); }
};

TEST_F(Run, FailedYearIsLeftOutOfTheConfiguration) {
  OldInstall inst(2);
  inst.WriteConfig({"98", "99", "00"});
  for (const char* yy : {"98", "99", "00"}) inst.WriteStandardYear(yy);
  CConversion job;
  PrepareJob(job, inst);
  // 1999's folder cannot be made: its parent does not exist.
  std::vector<std::string> folders = job.GetNewFolders();
  folders[1] = inst.Base() + "/none/fy1999";
  ASSERT_EQ(job.SetNewFolders(folders), 1);
  // Shown at once: the next year empties the last error.
  automation::ExpectMessageBox("Error", "Could not create FY1999 folder: No such file or directory.", IDOK);
  EXPECT_EQ(job.ConvertAll(), 1);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusSuccessful, kStatusError, kStatusSuccessful}));
  EXPECT_EQ(job.GetStatusLines()[3], "1999:\t\tError");
  EXPECT_EQ(job.GetResult(), kStatusError);
  EXPECT_EQ(Config(inst), "Fiscal Year\t= 2000\nProgram Folder\t= " + inst.NewFolder() + "\nData Folder\t= 1998/" +
                              inst.NewFolder() + "/fy1998\nData Folder\t= 2000/" + inst.NewFolder() + "/fy2000\n");
}

TEST_F(Run, FailedLastYearStillWritesTheConfiguration) {
  OldInstall inst(3);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  CConversion job;
  PrepareJob(job, inst);
  std::filesystem::remove(inst.OldPath("unit", "08"));
  const std::string message = "Failed open: " + inst.OldPath("unit", "08");
  // Shown once by the unit converter; the run does not repeat it.
  automation::ExpectMessageBox("Error", message, IDOK);
  EXPECT_EQ(job.ConvertAll(), 0);
  EXPECT_EQ(job.GetErrorText(), message + ": No such file or directory");
  EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusSuccessful, kStatusError}));
  EXPECT_EQ(Config(inst), "Fiscal Year\t= 2007\nProgram Folder\t= " + inst.NewFolder() + "\nData Folder\t= 2007/" +
                              inst.NewFolder() + "/fy2007\n");
  // What the converters before the unit file wrote is the run's own
  // output, listed nowhere: it is removed with the folder the run made.
  EXPECT_FALSE(std::filesystem::exists(NewYearFile(inst, "budge", "08")));
  EXPECT_FALSE(std::filesystem::exists(NewYearFile(inst, "scout", "08")));
  EXPECT_FALSE(std::filesystem::exists(inst.NewFolder() + "/fy2008"));
}

TEST_F(Run, InjectedWriteFailureMarksTheYearError) {
  OldInstall inst(2);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  CConversion job;
  PrepareJob(job, inst);
  const std::string trans = NewYearFile(inst, "trans", "07");
  SetWriteFaultHook([trans](const std::string& path) { return path == trans; });
  automation::AlwaysAnswer("Error", "Failed write: " + trans, IDOK);
  EXPECT_EQ(job.ConvertAll(), 1);
  EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusError, kStatusSuccessful}));
  EXPECT_EQ(job.GetStatusLines()[2], "2007:\t\tError");
  EXPECT_EQ(job.GetResult(), kStatusError);
  EXPECT_EQ(Config(inst).find("2007/"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(NewYearFile(inst, "suppt", "07")));
}

TEST_F(Run, FailedConfigurationLeavesTheOldOneWhole) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string config = inst.NewFolder() + "/config4.sl";
  inst.WriteText(config, "Fiscal Year\t= 2006\r\n");
  CConversion job;
  PrepareJob(job, inst);
  SetWriteFaultHook([config](const std::string& path) { return path == config; });
  automation::AlwaysAnswer("Error", "Failed write: " + config, IDOK);
  EXPECT_EQ(job.ConvertAll(), 0);
  EXPECT_EQ(ReadText(config), "Fiscal Year\t= 2006\r\n");
  EXPECT_EQ(job.GetStatusLines().back(), "Configuration:\tFailed");
  EXPECT_EQ(job.GetResult(), kStatusFailed);
  for (const auto& entry : std::filesystem::directory_iterator(inst.NewFolder()))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(Run, UnselectedYearIsSkippedAndAConfigurationWithoutAYearIsNeverWritten) {
  OldInstall inst(2);
  inst.WriteConfig({"98", "99"});
  inst.WriteStandardYear("98");
  inst.WriteStandardYear("99");
  CConversion job;
  PrepareJob(job, inst);
  job.SetYearSelection({0, 1});
  EXPECT_EQ(job.ConvertAll(), 1);
  EXPECT_EQ(job.GetStatusLines()[2], "1998:\t\tSkipped");
  EXPECT_FALSE(std::filesystem::exists(inst.NewFolder() + "/fy1998"));
  EXPECT_EQ(Config(inst).find("1998/"), std::string::npos);
  EXPECT_EQ(job.GetResult(), kStatusSuccessful);  // skipped years do not count
  // With every year skipped and no year's books in the installation the
  // main program could open nothing: the configuration is not written, and
  // the run says so.
  std::filesystem::remove(inst.NewFolder() + "/config4.sl");
  std::filesystem::remove_all(inst.NewFolder() + "/fy1999");
  CConversion none;
  PrepareJob(none, inst);
  none.SetYearSelection({0, 0});
  automation::ExpectMessageBox("Error", "No fiscal year was converted: " + inst.NewFolder() + "/config4.sl was not written", IDOK);
  EXPECT_EQ(none.ConvertAll(), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_FALSE(std::filesystem::exists(inst.NewFolder() + "/config4.sl"));
  EXPECT_EQ(none.GetStatusLines().back(), "Configuration:\tFailed");
  EXPECT_EQ(none.GetResult(), kStatusFailed);
}

TEST_F(Run, WorksheetsCopiedRecordByRecord) {
  for (int size : {244, 200}) {
    OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteText(inst.OldPath("worksht", ""), std::string(static_cast<std::size_t>(size), 'w'));
    CConversion job;
    ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
    ASSERT_EQ(job.SetInstallFolder(inst.NewFolder()), 1);
    ASSERT_EQ(job.ReadOldConfig(), 1);
    EXPECT_EQ(job.ConvertWorksheets(), 1);
    EXPECT_EQ(ReadFile(inst.NewFolder() + "/worksht4.dat").size(), size == 244 ? 256u : 128u);
  }
}

TEST_F(Run, ExistingSettingsAndPasswordAreKept) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string udata = inst.NewFolder() + "/udata4.dat";
  {
    SettingsSection* s = OpenSettingsSection(udata.c_str(), "MAINWIN");
    ASSERT_NE(s, nullptr);
    PutSettingText(s, 'A', "kept");
    CloseSettingsSection(s);
  }
  UnitSettings before;
  before.unitType = 3;
  before.passwordHash = HashPassword("secret");
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(inst.NewFolder()), before), 1);
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.SetAppType(1), 1);
  ASSERT_EQ(job.ConvertAll(), 1);
  SettingsSection* s = OpenSettingsSection(udata.c_str(), "MAINWIN");
  char value[256];
  GetSettingText(s, 'A', "", value);
  EXPECT_STREQ(value, "kept");
  CloseSettingsSection(s);
  UnitSettings after;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(UnitSettingsPath(inst.NewFolder()), &after, &error), 1);
  EXPECT_EQ(after.unitType, 1);
  EXPECT_EQ(after.unitNumber, "123");
  EXPECT_TRUE(PasswordMatches("secret", after.passwordHash));
  EXPECT_FALSE(PasswordMatches("Secret", after.passwordHash));
}

// Unit settings already there that do not read whole (cut before their
// password, emptied) are left byte for byte as they are, and the step
// fails naming the file: the password they may have held is never written
// over with none.
TEST_F(Run, ExistingSettingsThatDoNotReadWholeAreLeftAsTheyAre) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  UnitSettings before;
  before.unitType = 3;
  before.passwordHash = HashPassword("secret");
  const std::string path = UnitSettingsPath(inst.NewFolder());
  ASSERT_EQ(WriteUnitSettings(path, before), 1);
  const auto bytes = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string whole = bytes();
  for (const std::string& spoilt : {whole.substr(0, whole.find("Password")), std::string()}) {
    SCOPED_TRACE(spoilt);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << spoilt;
    CConversion job;
    PrepareJob(job, inst);
    ASSERT_EQ(job.SetAppType(1), 1);
    EXPECT_EQ(job.ConvertUnitSettings(), 0);
    EXPECT_NE(job.GetErrorText().find("The unit settings file " + path), std::string::npos) << job.GetErrorText();
    EXPECT_NE(job.GetErrorText().find("it was left as it is"), std::string::npos) << job.GetErrorText();
    EXPECT_EQ(bytes(), spoilt);
  }
}

TEST_F(Run, CapacityCutsAreReported) {
  OldInstall inst(1);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  std::vector<OldRec> accounts, equipment, members, trans;
  for (int i = 0; i < 120; ++i) accounts.push_back(OldRec(46).I16(0, 1 + i));
  for (int i = 0; i < 401; ++i) equipment.push_back(OldRec(96).Text(0, 21, "Item"));
  for (int i = 0; i < 330; ++i) members.push_back(OldRec(216).Text(0, 12, "M").Text(12, 16, std::to_string(i)));
  trans.push_back(OldRec(76).I16(0, 1).I16(2, 1).I32(4, 123456789).Text(8, 7, "080210"));
  inst.WriteRecords("acct", "08", accounts);
  inst.WriteRecords("equip", "08", equipment);
  inst.WriteRecords("scout", "08", members);
  inst.WriteRecords("trans", "08", trans);
  // The standard lines, their splits and shares belong to transactions
  // replaced above.
  for (const char* stem : {"suppt", "split", "subac"}) inst.WriteRecords(stem, "08", {});
  std::string unit = "FISCAL DATE = 002008\r\n";
  for (int i = 0; i < 30; ++i) unit += "SUBUNIT = S" + std::to_string(i) + "\r\n";
  for (const char* a : {"1 A St", "2 B St", "A line far longer than the slot", "Springfield, IL 62701"})
    unit += std::string("ADDRESS = ") + a + "\r\n";
  inst.WriteText(inst.OldPath("unit", "08"), unit);
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  EXPECT_EQ(job.GetYearStatus()[0], static_cast<unsigned>(kStatusSuccessful));
  const auto& lines = job.GetStatusLines();
  for (const char* line : {"2008 equipment items:\t1 cut at the limit of 400",
                           "2008 accounts:\t21 cut at the limit of 100",
                           "2008 address lines:\t2 cut at the limit of 3 lines of 26 characters",
                           "2008 members:\t5 cut at the limit of 325",
                           "2008 sub-units:\t30 cut at the limit of 325 members",
                           "2008 transaction numbers:\t1 cut at the limit of 8 characters"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  auto acct = ReadFile(NewYearFile(inst, "acct", "08"));
  ASSERT_EQ(acct.size(), static_cast<std::size_t>(100 * kAccountRecordSize));
  EXPECT_EQ(I32At(acct, 99 * kAccountRecordSize), 900);
  EXPECT_EQ(ReadFile(NewYearFile(inst, "equip", "08")).size(), static_cast<std::size_t>(400 * kEquipmentRecordSize));
  // 325 members, none of them a sub-unit: no room for the 30 names.
  EXPECT_EQ(ReadFile(NewYearFile(inst, "scout", "08")).size(), static_cast<std::size_t>(325 * kMemberRecordSize));
  EXPECT_EQ(TextAt(ReadFile(NewYearFile(inst, "trans", "08")), 12, 9), "12345678");
  std::string newUnit = ReadText(NewYearFile(inst, "unit", "08"));
  EXPECT_NE(newUnit.find("ADDRESS = 1 A St\nADDRESS = 2 B St\nCITY = Springfield\nSTATE = IL\nZIP = 62701\n"),
            std::string::npos)
      << newUnit;
}

TEST_F(Run, SubunitsAppendedUpToTheLimit) {
  OldInstall inst(2);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  std::string unit = "FISCAL DATE = 002008\r\n";
  for (int i = 0; i < 30; ++i) unit += "SUBUNIT = S" + std::to_string(i) + "\r\n";
  inst.WriteText(inst.OldPath("unit", "08"), unit);
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1);
  // Five old members, the dummy one a sub-unit: 24 names fit beside it.
  auto f = ReadFile(NewYearFile(inst, "scout", "08"));
  EXPECT_EQ(f.size(), static_cast<std::size_t>((5 + 24) * kMemberRecordSize));
  EXPECT_EQ(TextAt(f, 5 * kMemberRecordSize + 160, 30), "S0");
}

TEST_F(Run, VersionOneEquipmentConditionAndShares) {
  OldInstall inst(1);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  std::vector<OldRec> items;
  for (float value : {80.0f, 74.99f, 49.99f, 100.0f, 120.0f})
    items.push_back(OldRec(96).F32(42, 100.0f).F32(90, value).Text(21, 7, "991231"));
  inst.WriteRecords("equip", "08", items);
  // A share of a line whose split takes money out, and one without a split.
  inst.WriteRecords("split", "08", {OldRec(16).I16(0, 10).I16(14, -1)});
  inst.WriteRecords("subac", "08", {OldRec(10).I16(0, 10).F32(4, 5.0f), OldRec(10).I16(0, 20).F32(4, 5.0f)});
  CConversion job;
  PrepareJob(job, inst);
  automation::AlwaysAnswer("Error", "", IDOK);
  job.ConvertAll();
  auto e = ReadFile(NewYearFile(inst, "equip", "08"));
  std::string conditions;
  for (int i = 0; i < 5; ++i) conditions += static_cast<char>(e[static_cast<std::size_t>(i * kEquipmentRecordSize + 68)]);
  EXPECT_EQ(conditions, "GFPEG");
  EXPECT_EQ(TextAt(e, 28, 9), "19991231");
  EXPECT_EQ(TextAt(e, kEquipmentRecordSize, 7), "2");
  auto s = ReadFile(NewYearFile(inst, "subac", "08"));
  ASSERT_EQ(s.size(), static_cast<std::size_t>(2 * kSubAccountRecordSize));
  EXPECT_EQ(I32At(s, 8), 0);
  EXPECT_EQ(I32At(s, 12), 500);
  EXPECT_EQ(I32At(s, 24 + 8), 500);
  EXPECT_EQ(I32At(s, 24 + 12), 0);

  // Without the split file the year fails (converted afresh: a year
  // already holding data is never converted over).
  std::filesystem::remove(inst.OldPath("split", "08"));
  std::filesystem::remove_all(inst.NewFolder() + "/fy2008");
  // Its split line has lost its split: the split file is named.
  EXPECT_EQ(job.ConvertAll(), 0);
  EXPECT_EQ(job.GetErrorText(), inst.OldPath("split", "08") + " is damaged: 1 support lines marked split have no split");
}

}  // namespace

namespace {

TEST_F(Run, ARerunIntoAnInstallationInUseKeepsItsYearsAndTheirEntries) {
  OldInstall inst(3);
  inst.WriteConfig({"07", "08"});
  inst.WriteStandardYear("07");
  inst.WriteStandardYear("08");
  {
    CConversion job;
    PrepareJob(job, inst);
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  }
  // Used since: a later year rolled over and made current, an entry made
  // in 2008.
  const std::string config = inst.NewFolder() + "/config4.sl";
  const std::string used = ReadText(config) + "Trace Level\t= 0\nData Folder\t= 2009/" + inst.NewFolder() + "/fy2009\n";
  inst.WriteText(config, "Fiscal Year\t= 2009" + used.substr(used.find('\n')));
  const std::string trans = NewYearFile(inst, "trans", "08");
  AppendEntries(trans, 40);
  const auto entries = ReadFile(trans);
  CConversion job;
  PrepareJob(job, inst);
  // Both years are asked about; the default answer keeps their books, which
  // is no error: the run is successful and the list keeps every year.
  std::vector<std::string> asked;
  AnswerQuestionsByKeys({{VK_RETURN, false}}, &asked);
  EXPECT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(job.GetYearStatus(), (std::vector<unsigned>{kStatusSkipped, kStatusSkipped}));
  EXPECT_EQ(job.GetStatusLines()[3], "2008:\t\tSkipped (converted before)");
  EXPECT_EQ(job.GetResult(), kStatusSuccessful);
  EXPECT_EQ(ReadFile(trans), entries);
  const std::string after = ReadText(config);
  EXPECT_EQ(after.rfind("Fiscal Year\t= 2009\n", 0), 0u) << after;
  for (const char* year : {"2007/", "2008/", "2009/"})
    EXPECT_NE(after.find(std::string("Data Folder\t= ") + year), std::string::npos) << year << after;
  EXPECT_NE(after.find("Trace Level\t= 0\n"), std::string::npos);
}

// What a failed run could not remove carries the wizard's mark: the next
// run converts it again without asking, and once the configuration lists
// it, the year is the treasurer's.
TEST_F(Run, AYearAFailedRunLeftIsConvertedAgainUnaskedAndThenIsTheTreasurers) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string trans = NewYearFile(inst, "trans", "08");
  {
    CConversion job;
    PrepareJob(job, inst);
    SetFileCallHook([](FileCall call, const std::string& path) {
      const std::string name = std::filesystem::path(path).filename().string();
      return (call == FileCall::kWrite && name == "trans408.dat") || call == FileCall::kRemove;
    });
    automation::AlwaysAnswer("Error", "", IDOK);
    EXPECT_EQ(job.ConvertAll(), 0);
    SetFileCallHook(nullptr);
    automation::ClearResponder();
    ASSERT_TRUE(std::filesystem::exists(NewYearFile(inst, "acct", "08")));
  }
  CConversion again;
  PrepareJob(again, inst);
  // No box at all: any would fail the test.
  EXPECT_EQ(again.ConvertAll(), 1) << again.GetErrorText();
  EXPECT_EQ(again.GetYearStatus(), std::vector<unsigned>{kStatusSuccessful});
  EXPECT_GT(ReadFile(trans).size(), 0u);
  // Listed now, with an entry made since: a third run asks.
  AppendEntries(trans, 120);
  const auto entries = ReadFile(trans);
  CConversion third;
  PrepareJob(third, inst);
  std::vector<std::string> asked;
  AnswerQuestionsByKeys({{VK_RETURN, false}}, &asked);
  EXPECT_EQ(third.ConvertAll(), 1) << third.GetErrorText();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadFile(trans), entries);
}

// The treasurer said to convert over the books, and the conversion failed
// (or the books could not be set aside first): the books are as they were,
// file by file, with nothing of the run left beside them.
TEST_F(Run, AFailedConversionOverTheBooksPutsThemBackAsTheyWere) {
  const struct {
    const char* what;
    FileCall call;
    const char* file;
  } cases[] = {
      {"a converter fails", FileCall::kWrite, "trans408.dat"},
      {"a file cannot be set aside", FileCall::kReplace, "scout408.dat.kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OldInstall inst(3);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    {
      CConversion job;
      PrepareJob(job, inst);
      ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    }
    AppendEntries(NewYearFile(inst, "trans", "08"), 120);
    const auto books = [&] {
      std::map<std::string, std::vector<BYTE>> files;
      for (const auto& e : std::filesystem::directory_iterator(inst.NewFolder() + "/fy2008"))
        files[e.path().filename().string()] = ReadFile(e.path().string());
      return files;
    };
    const auto before = books();
    CConversion job;
    PrepareJob(job, inst);
    std::vector<std::string> asked;
    AnswerQuestionsByKeys({{'Y', true}}, &asked);
    const FileCall call = c.call;
    const std::string file = c.file;
    SetFileCallHook([call, file](FileCall made, const std::string& path) {
      return made == call && std::filesystem::path(path).filename() == file;
    });
    automation::AlwaysAnswer("Error", "", IDOK);
    job.ConvertAll();
    SetFileCallHook(nullptr);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusError});
    EXPECT_EQ(books(), before);
  }
}

// Nothing written that the main program could open: a serious failure (2),
// not "some parts failed" (1).
TEST_F(Run, ARunWhoseOnlyYearFailedIsASeriousFailure) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string acct = inst.OldPath("acct", "08");
  std::filesystem::resize_file(acct, std::filesystem::file_size(acct) - 5);
  CConversion job;
  PrepareJob(job, inst);
  job.SetStatusFile(inst.Base() + "/status.txt");
  automation::AlwaysAnswer("Error", "is damaged", IDOK);
  EXPECT_EQ(job.ConvertAll(), 0);
  EXPECT_FALSE(std::filesystem::exists(inst.NewFolder() + "/config4.sl"));
  EXPECT_FALSE(std::filesystem::exists(inst.NewFolder() + "/fy2008"));
  EXPECT_EQ(job.GetStatusLines().back(), "Configuration:\tFailed");
  job.WriteStatusFile();
  EXPECT_EQ(ReadText(inst.Base() + "/status.txt"), "2\n");
}

TEST_F(Run, ARunThatConvertsNoYearNeverReplacesAConfiguration) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string config = inst.NewFolder() + "/config4.sl";
  inst.WriteText(config, "Fiscal Year\t= 2006\r\nData Folder\t= 2006/" + inst.NewFolder() + "/fy2006\r\n");
  CConversion job;
  PrepareJob(job, inst);
  job.SetYearSelection({0});
  automation::AlwaysAnswer("Error", "", IDOK);
  job.ConvertAll();
  EXPECT_EQ(ReadText(config), "Fiscal Year\t= 2006\nProgram Folder\t= " + inst.NewFolder() +
                                  "\nData Folder\t= 2006/" + inst.NewFolder() + "/fy2006\n");
  // With no year left in it at all, the file is not written over.
  inst.WriteText(config, "Fiscal Year\t= 2006\r\n");
  CConversion again;
  PrepareJob(again, inst);
  again.SetYearSelection({0});
  EXPECT_EQ(again.ConvertAll(), 0);
  EXPECT_EQ(ReadText(config), "Fiscal Year\t= 2006\r\n");
}

TEST_F(Run, ConvertedBooksArePrivate) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  for (const auto& e : std::filesystem::recursive_directory_iterator(inst.NewFolder() + "/fy2008")) {
    const auto perms = e.status().permissions() & std::filesystem::perms::all;
    EXPECT_EQ(perms, e.is_directory() ? std::filesystem::perms::owner_all
                                      : (std::filesystem::perms::owner_read | std::filesystem::perms::owner_write))
        << e.path();
  }
  EXPECT_EQ(std::filesystem::status(inst.NewFolder() + "/fy2008").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// A program folder copied with its configuration (which still names the
// folder it was copied from) and converted into before the main program
// first starts there: the configuration written keeps the copy on its own
// years, as the main program's start takes them; a year listed elsewhere
// stays where it is listed.
TEST_F(Run, AProgramFolderCopiedKeepsItsOwnYearsInTheConfigurationWritten) {
  OldInstall inst(3);
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  const std::string home = inst.Base() + "/home", elsewhere = inst.Base() + "/drive/fy2005";
  const std::string config = inst.NewFolder() + "/config4.sl";
  inst.WriteText(config, "Fiscal Year\t= 2006\r\nProgram Folder\t= " + home + "\r\nData Folder\t= 2006/" + home +
                             "/fy2006\r\nData Folder\t= 2005/" + elsewhere + "\r\n");
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  const std::string written = ReadText(config);
  EXPECT_EQ(written.find(home + "/"), std::string::npos) << "the original's folder is listed: " << written;
  for (const std::string& line : {"2006/" + inst.NewFolder() + "/fy2006", "2005/" + elsewhere,
                                  "Program Folder\t= " + inst.NewFolder(), std::string("Fiscal Year\t= 2006")})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in " << written;
}

TEST(Discovery, AnOldInstallationWithoutYearsIsRefused) {
  OldInstall inst(3);
  inst.WriteConfig({});
  CConversion job;
  ASSERT_EQ(job.SetAppType(0), 1);
  ASSERT_EQ(job.SetOldFolder(inst.OldFolder()), 1);
  automation::AlwaysAnswer("", "names no fiscal year", IDOK);
  EXPECT_EQ(job.ReadOldConfig(), 0);
  EXPECT_NE(job.GetErrorText().find("names no fiscal year"), std::string::npos) << job.GetErrorText();
}

}  // namespace
