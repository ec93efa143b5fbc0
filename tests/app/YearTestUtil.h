// The fixture year (2008) as the program's current year: listed in the
// fiscal-year list and recorded in a configuration file of its program
// folder; and a snapshot of a folder's files to show a year untouched.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/Backup.h"
#include "app/Rollover.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "common/UnitSettings.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/YearFolder.h"
#include "support/WrittenApart.h"

inline void MakeYearCurrent(const fixture::FiscalYear& fy) {
  FreeYearList();
  FiscalYearNode* node = FindYearNode("2008", 1, &YearList);
  std::snprintf(node->folder, sizeof node->folder, "%s", fy.folder().c_str());
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", fy.home().c_str());
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", fy.home().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  SortYearList();
  ASSERT_EQ(ReadWriteConfig(1), 1);
}

// The year's record files in `folder` as its owner lists them (none when
// the folder cannot be listed: a test that needs to tell asks the owner).
inline std::vector<std::string> RecordFilesIn(const std::string& folder, const std::string& yy) {
  std::vector<std::string> names;
  (void)YearFolder(folder, yy).RecordFiles(&names);
  return names;
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of a folder (names and bytes), sub-folders by name alone.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    files[e.path().filename().string()] = e.is_regular_file() ? FileBytes(e.path().string()) : "<folder>";
  return files;
}

// Answers every box with OK, every question with Yes, and keeps the texts
// shown.
inline std::vector<std::string>& AnswerEveryBox() {
  static std::vector<std::string> texts;
  texts.clear();
  automation::SetResponder([](const automation::ModalInfo& info) {
    texts.push_back(info.text);
    return info.caption == "Question" ? 2 /* Yes */ : IDOK;
  });
  return texts;
}

// The program files a year operation copies with the year (the unit
// settings and the worksheets) in the program folder `home`, and the names
// of the others the program keeps there (the preferences and the labels),
// as the start names them.
inline void MakeProgramFiles(const std::string& home) {
  std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s/udata4.dat", home.c_str());
  std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
  UnitSettings unit;
  unit.unitNumber = "123";
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(home), unit), 1);
  WriteBytes(WorksheetFileName, "worksheets");
}

// The installation in the program folder `home` opened as the start opens
// it, its year `year` loaded.
inline void OpenInstallation(const std::string& home, const std::string& year) {
  std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home.c_str());
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", home.c_str());
  std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s/udata4.dat", home.c_str());
  std::snprintf(WorksheetFileName, sizeof WorksheetFileName, "%s/worksht4.dat", home.c_str());
  std::snprintf(MailLabelFileName, sizeof MailLabelFileName, "%s/labels4.dat", home.c_str());
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year.c_str());
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", year.c_str() + 2);
  SortYearList();
  ASSERT_EQ(OpenDatabase((home + "/fy" + year).c_str(), year.c_str() + 2, 0), 1);
}

// What the next start does before it opens a year: the configuration read,
// then the recovery of a stopped year operation.
inline void NextStart() {
  CloseDataFiles();
  CloseScheduleFiles();
  CloseReserveFile();
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  RecoverYearOperations();
}

// The texts of the boxes shown, each ended by "\n|", for a test to search.
inline std::string JoinedBoxTexts(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n|";
  return all;
}

// Makes `year` ("2008") the current year and writes the configuration.
inline void MakeCurrentYear(const char* year) {
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "%s", year);
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "%s", year + 2);
  SortYearList();
  ASSERT_EQ(ReadWriteConfig(1), 1);
}

// 2009 made by a rollover into `next` and backed up into `backup09`, then
// 2008 current again, its files closed: where the tests of an operation on
// 2009 stopped part-way begin.
inline void RollOverAndBackUp2009(const std::string& next, const std::string& backup09) {
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  BackupData(backup09.c_str());
  CloseDataFiles();
  ASSERT_NO_FATAL_FAILURE(MakeCurrentYear("2008"));
}

// 2009 made by a rollover in the folder "fy2009" of the program folder
// `home` (its first account's opening balance then moved on by `moved`),
// and 2008 current again, its files closed. Answers 2009's folder.
inline std::string MakeNextYear(const std::string& home, int moved = 0) {
  const std::string next = home + "/fy2009";
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  if (moved != 0) {
    AccountRecord account;
    EXPECT_EQ(ReadRecord(AcctFile, account, 0), 1);
    account.openingBalance += moved;
    EXPECT_TRUE(WriteRecord(Apart(), AcctFile, account, 0));
  }
  CloseDataFiles();
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  SortYearList();
  EXPECT_EQ(ReadWriteConfig(1), 1);
  return next;
}

// The fixture year current in its program folder (`home` gets the folder),
// with the program files a restore puts in place; every box answered OK,
// its words in what comes back, and every progress window let run.
inline std::vector<std::string>& StartYearWithProgramFiles(const fixture::FiscalYear& fy, std::string* home) {
  MakeYearCurrent(fy);
  *home = fy.home();
  MakeProgramFiles(*home);
  std::vector<std::string>& texts = AnswerEveryBox();
  automation::AlwaysAnswer("Progress", "", IDOK);
  return texts;
}

// A stop point's choice: true at the point where the run is to end.
using StopAt = std::function<bool(const std::string&)>;

// Runs `operation` in a child process that ends at the first stop point
// `stops` takes. True when it ended there.
inline bool StoppedWhere(const StopAt& stops, const std::function<void()>& operation) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    SetStopPointHook([&](const char* what) {
      if (stops(what)) ::_exit(42);
    });
    operation();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

// A stop at the point `after` points past the first ones holding each of
// `marks` in turn.
inline StopAt Past(const std::vector<std::string>& marks, int after = 0) {
  return [marks, after, matched = std::size_t{0}, past = -1](const std::string& what) mutable {
    if (matched < marks.size() && what.find(marks[matched]) != std::string::npos && ++matched == marks.size())
      past = 0;
    else if (past >= 0)
      ++past;
    return past == after;
  };
}

// A stop at point number `n` (counting from 0).
inline StopAt AtPoint(int n) {
  return [n, seen = 0](const std::string&) mutable { return seen++ == n; };
}

