// A folder or file name holding a line break or another control character
// (a folder on a stick named "fy2025\nFiscal Year = 2027") never writes
// lines of its own: every writer of a file of a setting a line refuses the
// value whole, saying so, and leaves the file as it was; every reader of
// such a file refuses what its writer never writes; and a path typed in a
// dialog is refused where it is typed, as typed and as the full path it
// stands for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/DlgUtil.h"
#include "common/KeyValueLines.h"
#include "common/UnitSettings.h"
#include "common/Version.h"
#include "platform/base/ControlCharacters.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"

namespace {

const char* const kOdd[] = {"fy2025\nFiscal Year = 2027\nData Folder = 2027", "fy2025\r", "fy\r2025", "fy\t2025",
                            "fy\x01" "2025", "fy\x7f" "2025"};

// The words every refusal of such a value carries.
constexpr char kRefused[] = "holds a line break or another control character";

TEST(ControlCharacters, AreShownAsTheyWouldBeTyped) {
  EXPECT_EQ(ControlCharactersShown("fy2025\nFiscal Year = 2027\r\t\x01\x7f" "x"),
            "fy2025\\nFiscal Year = 2027\\r\\t\\x01\\x7Fx");
  EXPECT_FALSE(HoldsControlCharacter("Troop 42 \x80\xE9 \"$HOME\" ~/fy2025"));
}

// Each writer of a file of a setting a line, given a folder (or a value)
// with a control character: nothing written, the file as it was, and told.
TEST(ControlCharacters, NoWriterOfASettingALineWritesAValueHoldingOne) {
  struct Writer {
    const char* file;
    // Writes `value` where a folder or a text goes; true when it wrote.
    std::function<bool(const std::string& folder, const std::string& value, std::string* told)> write;
  };
  const Writer writers[] = {
      {"config4.sl: a year's folder",
       [](const std::string& folder, const std::string& value, std::string*) {
         FreeYearList();
         DataVersion.SetVersion("4", "0");
         std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (folder + "/config4.sl").c_str());
         std::strcpy(CurrentFiscalYear, "2026");
         std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", folder.c_str());
         std::snprintf(FindYearNode("2026", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                       (folder + "/fy2026").c_str());
         std::snprintf(FindYearNode("2025", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                       (folder + "/" + value).c_str());
         SortYearList();
         const bool wrote = ReadWriteConfig(1) == 1;
         FreeYearList();
         return wrote;
       }},
      {"config4.sl: the program folder",
       [](const std::string& folder, const std::string& value, std::string*) {
         FreeYearList();
         std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (folder + "/config4.sl").c_str());
         std::strcpy(CurrentFiscalYear, "2026");
         std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", (folder + "/" + value).c_str());
         std::strcpy(FindYearNode("2026", 1, &YearList)->folder, "/p/fy2026");
         SortYearList();
         const bool wrote = ReadWriteConfig(1) == 1;
         FreeYearList();
         return wrote;
       }},
      {"unitset4.txt",
       [](const std::string& folder, const std::string& value, std::string* told) {
         UnitSettings s;
         s.unitNumber = "42";
         s.prompt = value;
         return WriteUnitSettings(UnitSettingsPath(folder), s, told) == 1;
       }},
  };
  for (const Writer& w : writers)
    for (const char* value : kOdd) {
      SCOPED_TRACE(std::string(w.file) + " with " + ControlCharactersShown(value));
      TempFolder dir;
      // What the file holds before: the same writer's sound write.
      std::string told;
      ASSERT_TRUE(w.write(dir.path(), "fy2025", &told)) << told;
      const auto before = FilesIn(dir.path());
      automation::ClearResponder();
      automation::AlwaysAnswer("", "", IDOK);
      EXPECT_FALSE(w.write(dir.path(), value, &told)) << "written";
      EXPECT_EQ(FilesIn(dir.path()), before) << "the file changed";
      std::string shown = told;
      for (const automation::ModalInfo& box : automation::ModalLog()) shown += box.text;
      EXPECT_NE(shown.find(kRefused), std::string::npos) << "not told: " << shown;
      EXPECT_NE(shown.find(ControlCharactersShown(value)), std::string::npos) << "the value not named: " << shown;
    }
}

// What no writer writes, no reader takes: a line with a control character
// inside its value, of the configuration and of every "Key = Value" file.
TEST(ControlCharacters, NoReaderOfASettingALineTakesAValueHoldingOne) {
  for (const char* odd : {"/p/fy\r2025", "/p/fy\t2025", "/p/fy\x01" "2025"}) {
    SCOPED_TRACE(ControlCharactersShown(odd));
    TempFolder dir;
    FreeYearList();
    std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (dir / "config4.sl").c_str());
    WriteBytes(dir / "config4.sl", std::string("Fiscal Year = 2026\nProgram Folder = /p\nData Folder = 2026/p/fy2026\n"
                                               "Data Folder = 2025") + odd + "\n");
    automation::ClearResponder();
    automation::AlwaysAnswer("", "", IDOK);
    EXPECT_EQ(ReadWriteConfig(0), 0);
    ASSERT_EQ(automation::ModalLog().size(), 1u);
    EXPECT_NE(automation::ModalLog()[0].text.find("on line 4 of " + dir / "config4.sl"), std::string::npos);
    EXPECT_NE(automation::ModalLog()[0].text.find(kRefused), std::string::npos) << automation::ModalLog()[0].text;
    FreeYearList();
    const Outcome read = ForEachKeyValueLine(std::string("Year = 2026\r\nFolder = ") + odd + "\r\nEnd = 1\r\n",
                                             [](const std::string&, const std::string&) { return Outcome(); });
    EXPECT_FALSE(read);
    EXPECT_NE(read.Text().find("\"Folder\""), std::string::npos) << read.Text();
  }
}

// A path typed in a dialog (the backup and restore folders, the rollover's
// new year, the transfer's, import's and export's, the tools and the
// picture of the preferences: each with its own flags) is refused where it
// is typed, before anything is asked or made; a relative one also when the
// folder it stands for, in the folder the program runs in, holds one.
TEST(ControlCharacters, APathTypedWithOneIsRefusedWhereItIsTyped) {
  TempFolder dir;
  const int kinds[] = {VP_FOLDER | VP_MUST_EXIST | VP_OFFER_CREATE, VP_FOLDER | VP_MUST_EXIST,
                       VP_FOLDER | VP_FILE | VP_OFFER_CREATE | VP_ASK_OVERWRITE, VP_FILE | VP_FOLDER | VP_MUST_EXIST};
  const std::string odd = dir / "fy2025\nFiscal Year = 2027";
  std::filesystem::create_directories(odd);
  for (const int flags : kinds)
    for (const char* value : kOdd) {
      SCOPED_TRACE(std::to_string(flags) + " " + ControlCharactersShown(value));
      char path[MAX_PATH];
      char message[MAX_PATH + 64] = "";
      std::snprintf(path, sizeof path, "%s", (dir / value).c_str());
      // Any question (create it? overwrite it?) fails the test: unanswered.
      EXPECT_FALSE(ValidateField("Backup Path", path, 1, FIELD_PATH, flags, nullptr, nullptr, message));
      EXPECT_NE(std::strstr(message, kRefused), nullptr) << message;
    }
  // Typed as a name in the folder the program runs in, which holds one.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(odd.c_str()), 0);
  char path[MAX_PATH] = "fy2026";
  char message[MAX_PATH + 64] = "";
  const bool taken = ValidateField("Fiscal Year Folder", path, 1, FIELD_PATH, VP_FOLDER, nullptr, nullptr, message);
  ASSERT_EQ(::chdir(cwd), 0);
  EXPECT_FALSE(taken);
  EXPECT_NE(std::strstr(message, kRefused), nullptr) << message;
}

}  // namespace
