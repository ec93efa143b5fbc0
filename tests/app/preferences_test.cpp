#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Preferences.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "support/FailingCalls.h"

namespace {

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (dir / "udata4.dat").c_str());
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", dir.path().c_str());
    SetMailLabelNameAccess({nullptr, nullptr});
  }
  // The preferences' records of the settings file ("CONFIG"), as stored.
  static std::string ConfigRecords() {
    const std::string bytes = ReadBytes(SettingsFileName);
    std::string config;
    for (std::size_t at = 0; at + kSettingsRecordSize <= bytes.size(); at += kSettingsRecordSize)
      if (bytes.compare(at, 7, std::string("CONFIG\0", 7)) == 0) config += bytes.substr(at, kSettingsRecordSize);
    return config;
  }
  std::string Stored(char key) {
    SettingsSection* s = OpenSettingsSection(SettingsFileName, "CONFIG");
    char value[kSettingsValueMax + 1];
    GetSettingText(s, key, "<none>", value);
    CloseSettingsSection(s);
    return value;
  }

  TempFolder dir;
};

TEST_F(PreferencesTest, MissingSectionLoadsDefaults) {
  WriteBytes(dir / "calendar.exe", "");
  // Scribble over every global first, so that each default is seen to load.
  std::strcpy(CalculatorPath, "junk");
  std::strcpy(NotepadPath, "junk");
  BackupMode = IntegrityCheckMode = 7;
  BackgroundColour = 1;
  BackgroundMode = StretchPicture = 5;
  UseGridEntry = 0;
  for (COLORREF& c : TransGridColors) c = 0;

  ASSERT_EQ(XferConfig(0), 1);
  EXPECT_STREQ(CalculatorPath, "");  // "c:\windows\calc.exe" does not exist here
  EXPECT_STREQ(NotepadPath, "");
  // The program folder's calendar.exe came with the books: no default.
  EXPECT_STREQ(CalendarPath, "");
  EXPECT_EQ(BackupMode, 0);
  EXPECT_EQ(IntegrityCheckMode, 0);
  EXPECT_STREQ(ImportFolder, "A:\\");
  EXPECT_STREQ(UserPictureFile, "");
  EXPECT_EQ(StretchPicture, 0);
  EXPECT_EQ(BackgroundColour, RGB(0, 128, 128));
  EXPECT_EQ(BackgroundMode, 0);
  EXPECT_STREQ(CurrentMailLabelName(), "Avery 5160 - Address");
  EXPECT_EQ(UseGridEntry, 1);
  const COLORREF expected[10] = {RGB(91, 173, 142),  RGB(204, 255, 204), RGB(230, 255, 230), RGB(255, 255, 127),
                                 RGB(255, 177, 177), RGB(51, 204, 204),  RGB(180, 255, 255), RGB(230, 255, 255),
                                 RGB(255, 255, 127), RGB(255, 177, 177)};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TransGridColors[i], expected[i]) << i;
}

TEST_F(PreferencesTest, StoreAndLoadRoundTrip) {
  WriteBytes(dir / "calendar.exe", "");
  WriteBytes(dir / "calc", "");
  XferConfig(0);
  std::snprintf(CalculatorPath, sizeof CalculatorPath, "%s", (dir / "calc").c_str());
  CalendarPath[0] = '\0';  // cleared on the Tools page
  NotepadPath[0] = '\0';
  BackupMode = 2;
  IntegrityCheckMode = 1;
  std::strcpy(UserPictureFile, "/pictures/camp.bmp");
  StretchPicture = 1;
  BackgroundColour = RGB(1, 2, 3);
  std::strcpy(BackgroundColourName, "Grey - Deep");
  BackgroundMode = 1;
  UseGridEntry = 0;
  TransGridColors[9] = RGB(9, 9, 9);
  SetMailLabelNameAccess({[](const char*) {}, [] { return "Avery 5161 - Address"; }});
  ASSERT_EQ(XferConfig(1), 1);
  SetMailLabelNameAccess({nullptr, nullptr});

  EXPECT_EQ(Stored('A'), dir / "calc");
  EXPECT_EQ(Stored('B'), "x");  // an empty path is kept as "x"
  EXPECT_EQ(Stored('C'), "x");
  EXPECT_EQ(Stored('F'), "<none>");  // the import folder is never written here
  EXPECT_EQ(Stored('I'), "197121");
  EXPECT_EQ(Stored('M'), "N");

  std::strcpy(UserPictureFile, "junk");
  BackupMode = IntegrityCheckMode = BackgroundMode = StretchPicture = 0;
  BackgroundColour = 0;
  UseGridEntry = 1;
  TransGridColors[9] = 0;
  ASSERT_EQ(XferConfig(0), 1);
  EXPECT_EQ(std::string(CalculatorPath), dir / "calc");
  EXPECT_STREQ(CalendarPath, "");  // not the default, although calendar.exe exists
  EXPECT_STREQ(NotepadPath, "");
  EXPECT_EQ(BackupMode, 2);
  EXPECT_EQ(IntegrityCheckMode, 1);
  EXPECT_STREQ(UserPictureFile, "/pictures/camp.bmp");
  EXPECT_EQ(StretchPicture, 1);
  EXPECT_EQ(BackgroundColour, RGB(1, 2, 3));
  EXPECT_STREQ(BackgroundColourName, "Grey - Deep");
  EXPECT_EQ(BackgroundMode, 1);
  EXPECT_STREQ(CurrentMailLabelName(), "Avery 5161 - Address");
  EXPECT_EQ(UseGridEntry, 0);
  EXPECT_EQ(TransGridColors[9], RGB(9, 9, 9));
}

TEST_F(PreferencesTest, ToolPathOfMissingFileIsDropped) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "CONFIG");
  PutSettingText(s, 'C', (dir / "gone.exe").c_str());
  CloseSettingsSection(s);
  XferConfig(0);
  EXPECT_STREQ(NotepadPath, "");
}

TEST_F(PreferencesTest, StoreRecomputesTodayAgainstYearAndResetsReportDates) {
  std::strcpy(FiscalStartDate, "20050901");
  std::strcpy(FiscalEndDate, "20060831");
  std::strcpy(TodayDate, "20070101");
  TodayVsFiscalYear = 0;
  XferConfig(0);
  EXPECT_EQ(TodayVsFiscalYear, 0);
  XferConfig(1);
  EXPECT_EQ(TodayVsFiscalYear, 1);
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "RPTDATE");
  char first[kSettingsValueMax + 1], second[kSettingsValueMax + 1];
  GetSettingText(s, 'B', "", first);
  GetSettingText(s, 'C', "", second);
  CloseSettingsSection(s);
  EXPECT_STREQ(first, "20050901");
  EXPECT_STREQ(second, "20060831");
}

}  // namespace

TEST_F(PreferencesTest, SavedPreferencesLandWholeOrAreToldUnsaved) {
  // Another section's settings, and preferences never saved.
  XferConfig(0);
  SettingsSection* other = OpenSettingsSection(SettingsFileName, "TRANS");
  ASSERT_EQ(PutSettingText(other, 'B', "kept"), 1);
  CloseSettingsSection(other);
  const std::string file = ReadBytes(SettingsFileName), before = ConfigRecords();
  std::vector<std::string> shown;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.kind == "messagebox") shown.push_back(info.text);
    return IDOK;
  });
  const auto save = [&] {
    BackupMode = 2;
    std::strcpy(UserPictureFile, "/pictures/a-new-and-longer-name.bmp");
    return XferConfig(1);
  };
  FailingCalls calls;
  ASSERT_EQ(save(), 1);
  const std::string after = ConfigRecords();
  ASSERT_NE(after, before);
  // The preferences' own calls: the copy made and written, synced, the old
  // file linked aside, the rename, the sync of the folder held from the
  // copy's making. (The report dates' reset that follows writes records of
  // its own.)
  const std::vector<std::string> steps = calls.Log();
  ASSERT_GE(steps.size(), 6u);
  ASSERT_EQ(steps[5], "Sync " + dir.path()) << ::testing::PrintToString(steps);
  const int count = 6;
  // Every call, the disk full, failing or gone read-only from there on:
  // told and the old preferences kept, or saved whole.
  int told = 0, saved = 0;
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < count; ++n) {
      SCOPED_TRACE(std::to_string(error) + " at " + steps[n]);
      WriteBytes(SettingsFileName, file);
      calls.Reset();
      calls.Fail(n, error, error == EROFS);
      shown.clear();
      if (save() == 1) {
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(ConfigRecords(), after);
        ++saved;
      } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find("The preferences could not be saved in " + std::string(SettingsFileName)),
                  std::string::npos)
            << shown[0];
        EXPECT_EQ(ConfigRecords(), before);
        ++told;
      }
    }
  }
  // Only the link that keeps the old file for putting it back may fail
  // without harm (gone read-only there, the rename fails too).
  EXPECT_EQ(saved, 2);
  EXPECT_EQ(told + saved, 3 * count);
  std::printf("saving the preferences: %d failed calls, %d told, %d saved whole\n", 3 * count, told, saved);
  // A setting that cannot be written (the file may not grow past what it
  // holds): nothing of the new preferences lands.
  calls.Reset();
  WriteBytes(SettingsFileName, file);
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  limited.rlim_cur = file.size();
  ::setrlimit(RLIMIT_FSIZE, &limited);
  shown.clear();
  const int grown = save();
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(grown, 0);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(ConfigRecords(), before);
  automation::ClearResponder();
}
