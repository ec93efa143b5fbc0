#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/FileUtil.h"
#include "common/Version.h"
#include "platform/testing/Automation.h"
#include "platform/base/Resources.h"
#include "platform/dialogs/MessageBox.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeYearList();
    DataVersion.SetVersion("4", "0");
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (dir / "config4.sl").c_str());
  }
  void TearDown() override { FreeYearList(); }
  int Read(const std::string& text) {
    WriteBytes(dir / "config4.sl", text);
    return ReadWriteConfig(0);
  }
  TempFolder dir;
};

}  // namespace

TEST_F(ConfigTest, ReadsAnyCaseAndOrderAndBothYearForms) {
  automation::ExpectMessageBox("Error", "Missing value for 'oops'", IDOK);
  automation::ExpectMessageBox("Error", "Unknown option - colour", IDOK);
  ASSERT_EQ(Read("data folder=04//home/t/fy2004\n"
                 "  fiscal year=2004\r\n"
                 "\n"
                 "oops\n"
                 "colour = red\n"
                 "PROGRAM FOLDER\t=\t/home/t/kestrova \r\n"
                 "Data Folder=03//home/t/old year\n"
                 "trace=x\n"
                 "version = 3\n"),
            1);
  EXPECT_STREQ(CurrentFiscalYear, "2004");
  EXPECT_STREQ(FiscalYearYY, "04");
  EXPECT_EQ(ProgramFolder, dir.path()) << "the folder the configuration lies in";
  EXPECT_EQ(FaqFolder, ResourcePath("FAQ"));  // shipped with the program, not per user
  EXPECT_EQ(TraceLevel, 0);
  ASSERT_EQ(YearCount, 2);
  EXPECT_STREQ(YearList->year, "2003");
  EXPECT_STREQ(YearList->folder, "/home/t/old year");
  EXPECT_STREQ(YearList->next->year, "2004");
  EXPECT_EQ(CurrentYearNode, YearList->next);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(ConfigTest, WritesTheFileByteExactAndReadsItBack) {
  std::strcpy(CurrentFiscalYear, "2005");
  std::strcpy(ProgramFolder, "/home/t/kestrova");
  TraceLevel = 1;
  FindYearNode("2005", 1, &YearList);
  std::strcpy(FindYearNode("2005", 0, &YearList)->folder, "/home/t/kestrova/fy2005");
  std::strcpy(FindYearNode("2004", 1, &YearList)->folder, "/data/fy2004");
  ASSERT_EQ(SortYearList(), 1);
  ASSERT_EQ(ReadWriteConfig(1), 1);
  EXPECT_EQ(ReadBytes(dir / "config4.sl"), kSoundConfig);

  FreeYearList();
  std::strcpy(ProgramFolder, dir.path().c_str());
  std::strcpy(FindYearNode("2005", 1, &YearList)->folder, (dir / "fy2005").c_str());
  std::strcpy(FindYearNode("2004", 1, &YearList)->folder, "/data/fy2004");
  ASSERT_EQ(SortYearList(), 1);
  ASSERT_EQ(ReadWriteConfig(1), 1);
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  EXPECT_FALSE(ConfigFoldersTakenAnew());
  EXPECT_EQ(ProgramFolder, dir.path());
  EXPECT_EQ(CurrentYearNode->folder, dir / "fy2005");
  EXPECT_STREQ(YearList->folder, "/data/fy2004");
  EXPECT_EQ(TraceLevel, 1);
}

// A program folder copied or moved elsewhere with its configuration as it
// was (naming the old folder) works in its own folder: the program folder
// is the one the configuration lies in, and a year folder the
// configuration lists under the old one is taken under it. A year folder
// listed elsewhere stays where it is. A relative folder is the program
// folder's, whatever folder the program was started in.
TEST_F(ConfigTest, ACopiedProgramFolderTakesTheYearFoldersListedUnderItsOldPlace) {
  const std::string home = dir.path();
  const std::string above = home.substr(0, home.rfind('/'));
  // Started in another folder, back in the one it was started in at the end.
  const TempFolder elsewhere;
  struct StartedIn {
    explicit StartedIn(const std::string& folder) : was(std::filesystem::current_path()) {
      std::filesystem::current_path(folder);
    }
    ~StartedIn() { std::filesystem::current_path(was); }
    std::filesystem::path was;
  } startedIn(elsewhere.path());
  const struct {
    const char* what;
    std::string configured;
    std::string listed;  // 2004's folder
    std::string taken;
    bool anew;
  } cases[] = {
      {"as configured", home, home + "/fy2004", home + "/fy2004", false},
      {"copied: a year inside", "/old/home", "/old/home/fy2004", home + "/fy2004", true},
      {"copied: a year deeper inside", "/old/home", "/old/home/years/fy2004", home + "/years/fy2004", true},
      {"copied: the configured folder with a trailing separator", "/old/home/", "/old/home/fy2004",
       home + "/fy2004", true},
      {"copied: the configured folder written with a dot", "/old/./home", "/old/home/fy2004", home + "/fy2004",
       true},
      {"copied: a year outside it", "/old/home", "/media/stick/fy2004", "/media/stick/fy2004", true},
      {"copied: a year in a folder beside it of a longer name", "/old/home", "/old/home2/fy2004",
       "/old/home2/fy2004", true},
      {"a relative year folder", home, "fy2004", home + "/fy2004", true},
      {"a relative year folder deeper", home, "2004/fy2004", home + "/2004/fy2004", true},
      {"a relative year folder beside it", home, "../shared/fy2004", above + "/shared/fy2004", true},
      {"a relative program folder", ".", home + "/fy2004", home + "/fy2004", true},
      {"copied: a relative program folder and year folder", "old", "old/fy2004", home + "/fy2004", true},
  };
  for (const auto& c : cases) {
    FreeYearList();
    ASSERT_EQ(Read("Fiscal Year = 2004\nProgram Folder = " + c.configured + "\nData Folder = 2004/" + c.listed +
                   "\n"),
              1)
        << c.what;
    EXPECT_EQ(ProgramFolder, home) << c.what;
    EXPECT_EQ(CurrentYearNode->folder, c.taken) << c.what;
    EXPECT_EQ(ConfigFoldersTakenAnew(), c.anew) << c.what;
    // Written back, it names the folders taken.
    ASSERT_EQ(ReadWriteConfig(1), 1);
    EXPECT_NE(ReadBytes(dir / "config4.sl").find("Program Folder  = " + home + "\r\n"), std::string::npos);
    EXPECT_NE(ReadBytes(dir / "config4.sl").find("Data Folder\t= 2004/" + c.taken + "\r\n"), std::string::npos);
  }
}

TEST_F(ConfigTest, EveryMissingPieceEndsTheStart) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Program Folder = /p\nData Folder = 2004/p/fy2004\n", "Unknown current fiscal year"},
      {"Fiscal Year = 2004\nData Folder = 2004/p/fy2004\n", "Unknown program folder"},
      {"Fiscal Year = 2004\nProgram Folder = /p\n", "Unknown or missing data folders"},
      {"Fiscal Year = 2004\nProgram Folder = /p\nData Folder = 2004\n", "Unknown or missing data folders"},
      {"Fiscal Year = 2005\nProgram Folder = /p\nData Folder = 2004/p/fy2004\n",
       "Unknown or missing data folder for fiscal year 2005"},
      {"\x01\xff garbage\x7f=\n\n", "Unknown current fiscal year"},
  };
  for (const Case& c : cases) {
    FreeYearList();
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(Read(c.text), 0) << c.text;
    ASSERT_FALSE(automation::ModalLog().empty());
    EXPECT_EQ(automation::ModalLog().back().text, std::string(c.message) + ".") << c.text;
  }
}

TEST_F(ConfigTest, ALongLineIsOneSettingWhateverItsLength) {
  // A tail read as a line of its own would switch the current year.
  std::string padded = "Trace = 1" + std::string(600, ' ') + "Fiscal Year = 2099\n";
  automation::AlwaysAnswer("", "", IDOK);
  ASSERT_EQ(Read("Fiscal Year = 2004\nProgram Folder = /p\nData Folder = 2004/p/fy2004\n" + padded +
                 "Colour = " + std::string(5000, 'x') + "Data Folder = 2099/elsewhere\n"),
            1);
  EXPECT_STREQ(CurrentFiscalYear, "2004");
  EXPECT_EQ(TraceLevel, 1);
  EXPECT_EQ(YearCount, 1);
  ASSERT_EQ(automation::ModalLog().size(), 1u);
  EXPECT_EQ(automation::ModalLog().back().text, "Unknown option - Colour.");
}

TEST_F(ConfigTest, BadYearsAreRefusedNamingTheLineAndTheFile) {
  const std::string sound = "Program Folder = /p\nData Folder = 2004/p/fy2004\n";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {sound + "Fiscal Year = 200r\n", "Invalid fiscal year '200r' on line 3 of "},
      {sound + "Fiscal Year = 04\n", "Invalid fiscal year '04' on line 3 of "},
      {sound + "Fiscal Year = 20045\n", "Invalid fiscal year '20045' on line 3 of "},
      {"Fiscal Year = 2004\n" + sound + "Data Folder = -5/neg\n", "Invalid data folder year '-5/neg' on line 4 of "},
      {"Fiscal Year = 2004\n" + sound + "Data Folder = 200/x\n", "Invalid data folder year '200/x' on line 4 of "},
      {"Fiscal Year = 2004\n" + sound + "Data Folder = 2003x/x\n", "Invalid data folder year '2003x/x' on line 4 of "},
  };
  for (const Case& c : cases) {
    FreeYearList();
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(Read(c.text), 0) << c.text;
    ASSERT_EQ(automation::ModalLog().size(), 1u) << c.text;
    EXPECT_EQ(automation::ModalLog().back().text, c.message + ConfigFileName + ".") << c.text;
  }
  // Two digits stand for the year in full.
  FreeYearList();
  ASSERT_EQ(Read("Fiscal Year = 2004\nProgram Folder = /p\nData Folder = 04/p/fy2004\n"), 1);
  EXPECT_STREQ(YearList->year, "2004");
}

// Saved by a text editor: a byte-order mark before its first line, which
// no editor shows, CR LF and blank lines are read as the treasurer sees the
// file; one saved as UTF-16 is named, never read as no settings.
TEST_F(ConfigTest, AFileSavedByATextEditorIsReadAsTheTreasurerSeesIt) {
  ASSERT_EQ(Read("\xEF\xBB\xBF" "Fiscal Year = 2004\r\n\r\nProgram Folder = /home/t/kestrova\r\n"
                 "Data Folder = 04//home/t/fy2004\r\n\r\n"),
            1);
  EXPECT_STREQ(CurrentFiscalYear, "2004");
  ASSERT_EQ(YearCount, 1);
  EXPECT_STREQ(YearList->folder, "/home/t/fy2004");
  FreeYearList();
  // UTF-8 without a mark, as desktop editors save it.
  ASSERT_EQ(Read("Fiscal Year = 2004\nProgram Folder = /home/t/kestrova\nData Folder = 04//home/t/Soci\xC3\xA9t\xC3\xA9\n"),
            1);
  EXPECT_STREQ(YearList->folder, "/home/t/Soci\xE9t\xE9");
  FreeYearList();
  automation::ExpectMessageBox("Error",
                               ConfigFileName + std::string(" cannot be read: it is saved as UTF-16 text (it begins "
                                                             "with that encoding's mark), which the program does not "
                                                             "read: save it again as plain text (UTF-8 or ANSI)"),
                               IDOK);
  EXPECT_EQ(Read(std::string("\xFF\xFE" "F\0i\0s\0c\0", 10)), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST_F(ConfigTest, MissingFileIsAFatalOpenError) {
  automation::ExpectMessageBox("Fatal Error", "Failed open: " + (dir / "config4.sl"), IDOK);
  EXPECT_EQ(ReadWriteConfig(0), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(FiscalYear, ExpandYearFoldersAndToday) {
  const int cases[][2] = {{0, 2000}, {3, 2003}, {20, 2020}, {25, 2025}, {50, 2050}, {51, 1951}, {99, 1999}};
  for (const auto& c : cases) EXPECT_EQ(ExpandYear(c[0]), c[1]) << c[0];
  char out[MAX_PATH];
  GetYearFolder(0, "/backup/", "2004", out);
  EXPECT_STREQ(out, "/backup/fy2004");
  GetYearFolder(1, "/backup/", "2004", out);
  EXPECT_STREQ(out, "/backup/");
  // The older upper-case folder is found; a link of that name is never
  // taken for it, nor a file.
  TempFolder root;
  ASSERT_TRUE(std::filesystem::create_directory(root / "FY2003"));
  ASSERT_TRUE(std::filesystem::create_directory(root / "elsewhere"));
  std::filesystem::create_directory_symlink(root / "elsewhere", root / "FY2004");
  std::ofstream(root / "FY2005") << "a file";
  const std::pair<const char*, std::string> years[] = {
      {"2003", "FY2003"}, {"2004", "fy2004"}, {"2005", "fy2005"}, {"2006", "fy2006"}};
  for (const auto& [year, folder] : years) {
    GetYearFolder(0, root.path().c_str(), year, out);
    EXPECT_EQ(out, root / folder) << year;
  }

  std::strcpy(FiscalStartDate, "20030701");
  std::strcpy(FiscalEndDate, "20040630");
  const std::pair<const char*, int> days[] = {
      {"20030630", -1}, {"20030701", 0}, {"20040630", 0}, {"20040701", 1}};
  for (const auto& d : days) {
    std::strcpy(TodayDate, d.first);
    EXPECT_EQ(CompareWithFiscalYear(), d.second) << d.first;
  }
}

// Every version wrote a folder's name as the disk's bytes: this one as they
// are (UTF-8, no mark), the last one marked as UTF-8 with those bytes in
// UTF-8 once more, an earlier one a name typed in Windows-1252 as that byte.
// Each reads as the folder it named, and is written back naming the same
// bytes; one the program cannot show is never named as other bytes.
TEST_F(ConfigTest, AFolderListedIsTheOneEveryVersionNamed) {
  const std::string tail = "Program Folder = " + dir.path() + "\r\n";
  const struct {
    const char* what;
    std::string bytes;      // its "Data Folder" line
    const char* folder;     // as the program takes it
    std::string written;    // its line as written back
  } rows[] = {
      {"this version's", "Data Folder\t= 2026//tmp/Tr\xC3\xA9sor/fy2026\r\n", "/tmp/Tr\xE9sor/fy2026",
       "Data Folder\t= 2026//tmp/Tr\xC3\xA9sor/fy2026\r\n"},
      {"the last version's: marked, in UTF-8 once more",
       "\xEF\xBB\xBF" "Data Folder\t= 2026//tmp/Tr\xC3\x83\xC2\xA9sor/fy2026\r\nData Folder\t= 2027//m/Stick "
       "\xC3\x83\xC5\x93mlaut/fy2027\r\n",
       "/tmp/Tr\xE9sor/fy2026", "Data Folder\t= 2027//m/Stick \xC3\x9Cmlaut/fy2027\r\n"},
      {"an earlier version's, a name typed in Windows-1252", "Data Folder\t= 2026//m/Kassenb\xFC" "cher/fy2026\r\n",
       "/m/Kassenb\x81" "FCcher/fy2026", "Data Folder\t= 2026//m/Kassenb\xFC" "cher/fy2026\r\n"},
      {"the last version's relisting at a name typed in Windows-1252, beside its lines in UTF-8",
       "Data Folder\t= 2025//tmp/Tr\xC3\xA9sor/fy2025\r\nData Folder\t= 2026//m/Stick \xDCmlaut/fy2026\r\n",
       "/m/Stick \x81" "DCmlaut/fy2026", "Data Folder\t= 2026//m/Stick \xDCmlaut/fy2026\r\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const bool marked = r.bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    ASSERT_EQ(Read((marked ? "\xEF\xBB\xBF" : "") + std::string("Fiscal Year = 2026\r\n") + tail +
                   r.bytes.substr(marked ? 3 : 0)),
              1);
    ASSERT_NE(CurrentYearNode, nullptr);
    EXPECT_STREQ(CurrentYearNode->folder, r.folder);
    EXPECT_FALSE(ConfigFoldersTakenAnew());
    ASSERT_EQ(ReadWriteConfig(1), 1);
    const std::string written = ReadBytes(dir / "config4.sl");
    EXPECT_NE(written.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(written.find(r.written), std::string::npos) << written;
    FreeYearList();
  }
}

// A character no file's text is taken as the carrier of a name's byte: the
// configuration that holds one after UTF-8's mark is refused naming it, as
// any character the code page lacks, never read as the byte its digits
// would name, and stays as it was.
TEST_F(ConfigTest, TheCharacterU0081IsRefusedNeverTakenForAByteOfAName) {
  const std::string bytes = "\xEF\xBB\xBF" "Fiscal Year = 2026\r\nProgram Folder = " + dir.path() +
                            "\r\nData Folder\t= 2026//m/Stick \xC2\x81" "ABmlaut/fy2026\r\n";
  automation::ClearResponder();
  automation::ExpectMessageBox("Error",
                               "config4.sl cannot be read: it is marked as UTF-8 text, and its line 3 holds the "
                               "character U+0081, which the program's text (Windows-1252) cannot hold",
                               IDOK);
  EXPECT_EQ(Read(bytes), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(ReadBytes(dir / "config4.sl"), bytes);
  automation::ClearResponder();
}
