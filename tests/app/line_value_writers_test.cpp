// Every writer of a file of a setting a line refuses a value that would not
// read back as it was written (a folder "/data/fy2025 " would read back as
// "/data/fy2025", another folder; a line break would make lines of its
// own): nothing is written, the files stay as they were, and the refusal
// names the value.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/ConfirmedTools.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/OwnedFolder.h"
#include "common/UnitSettings.h"
#include "common/Version.h"
#include "platform/base/ControlCharacters.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/HalfDoneMark.h"

namespace {

// The configuration of `folder` written with `yearFolder` as 2025's folder
// and `programFolder` as the program folder.
bool WriteConfigWith(const std::string& folder, const std::string& yearFolder, const std::string& programFolder) {
  FreeYearList();
  DataVersion.SetVersion("4", "0");
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (folder + "/config4.sl").c_str());
  std::strcpy(CurrentFiscalYear, "2026");
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", programFolder.c_str());
  std::snprintf(FindYearNode("2026", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s",
                (folder + "/fy2026").c_str());
  std::snprintf(FindYearNode("2025", 1, &YearList)->folder, sizeof FiscalYearNode::folder, "%s", yearFolder.c_str());
  SortYearList();
  const bool wrote = ReadWriteConfig(1) == 1;
  FreeYearList();
  return wrote;
}

TEST(LineValueWriters, NoWriterWritesAValueThatWouldNotReadBack) {
  struct Writer {
    const char* file;
    // Writes `value` (a folder, or a text) where it goes in the file; true
    // when it wrote, `told` what it said otherwise.
    std::function<bool(const std::string& folder, const std::string& value, std::string* told)> write;
    // Whether a sound write comes first (a journal waiting for its
    // recovery is never written over, whatever the value).
    bool soundFirst = true;
  };
  const Writer writers[] = {
      {"config4.sl: a year's folder",
       [](const std::string& folder, const std::string& value, std::string*) {
         return WriteConfigWith(folder, value, folder);
       }},
      {"config4.sl: the program folder",
       [](const std::string& folder, const std::string& value, std::string*) {
         return WriteConfigWith(folder, folder + "/fy2025", value);
       }},
      {"unitset4.txt: the password prompt",
       [](const std::string& folder, const std::string& value, std::string* told) {
         UnitSettings s;
         s.unitNumber = "42";
         s.prompt = value;
         return WriteUnitSettings(UnitSettingsPath(folder), s, told) == 1;
       }},
      {"tools4.txt: a program confirmed",
       [](const std::string&, const std::string& value, std::string* told) {
         std::string text;
         const Outcome made = ConfirmedToolsText({"/usr/bin/gedit", value}, &text);
         *told = made.Text();
         return static_cast<bool>(made);
       }},
      {"the program folder's year journal: the year's folder",
       [](const std::string& folder, const std::string& value, std::string* told) {
         YearJournal deletion;
         deletion.operation = JournalOperation::kDelete;
         deletion.state = JournalState::kBuild;
         deletion.year = "2025";
         deletion.folder = value;
         const Outcome written = WriteYearJournal(OwnedFolder::Open(folder), deletion);
         *told = written.Text();
         return static_cast<bool>(written);
       },
       false},
      {"the mark of a half-done year operation: the program folder",
       [](const std::string& folder, const std::string& value, std::string* told) {
         const Outcome written = WriteHalfDoneMark(folder, "25", {"Rollover", "2025", value, "1.2"});
         *told = written.Text();
         return static_cast<bool>(written);
       }},
  };
  const struct {
    const char* name;  // under the writer's folder
    const char* refusal;
  } odd[] = {
      {"fy2025 ", "ends with a blank"},
      {"fy2025  ", "ends with a blank"},
      {"fy2025\nFiscal Year = 2027", "holds a line break or another control character"},
  };
  for (const Writer& w : writers)
    for (const auto& o : odd) {
      SCOPED_TRACE(std::string(w.file) + " with \"" + ControlCharactersShown(o.name) + "\"");
      TempFolder dir;
      // What the folder holds before: the same writer's sound write.
      std::string told;
      if (w.soundFirst) {
        ASSERT_TRUE(w.write(dir.path(), dir / "fy2025", &told)) << told;
      }
      const auto before = FilesIn(dir.path());
      automation::ClearResponder();
      automation::AlwaysAnswer("", "", IDOK);
      told.clear();
      EXPECT_FALSE(w.write(dir.path(), dir / o.name, &told)) << "written";
      EXPECT_EQ(FilesIn(dir.path()), before) << "the files changed";
      for (const automation::ModalInfo& box : automation::ModalLog()) told += box.text;
      EXPECT_NE(told.find(o.refusal), std::string::npos) << "not told: " << told;
      // (A year's folder is the end of its line's value, after the year.)
      EXPECT_NE(told.find(ControlCharactersShown(dir / o.name) + "\""), std::string::npos)
          << "the value not named: " << told;
      automation::ClearResponder();
      if (!w.soundFirst) {
        EXPECT_TRUE(w.write(dir.path(), dir / "fy2025", &told)) << "a sound value: " << told;
      }
    }
}

}  // namespace
