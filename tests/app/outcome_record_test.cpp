// The record of a named year operation's outcome, which whoever opens the
// year first keeps for the program folder that began it, read by that
// program folder's start: what cannot be read is waited for, never taken
// for none; each operation removes only its own record; what the record
// told reaches the program folder's journal before the record goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournalParts.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/LoadedYear.h"
#include "common/OwnedFolder.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/HalfDoneMark.h"
#include "store/PowerCut.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// A stop at the first point holding `mark` after one holding `first`.
std::function<bool(const std::string&)> After(const std::string& first, const std::string& mark) {
  return [first, mark, seen = false](const std::string& what) mutable {
    if (seen && what.find(mark) != std::string::npos) return true;
    seen = seen || what.find(first) != std::string::npos;
    return false;
  };
}

class OutcomeRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    journal = YearJournalPath(home.c_str());
    next = home + "/fy2009";
    installed = FileBytes(ConfigFileName);
  }
  void TearDown() override {
    failing_calls::Unreadable("", 0);
    failing_calls::Disarm();
    failing_calls::Watch("");
    SetStopPointHook(nullptr);
    WriteBytes(ConfigFileName, installed);
    FreeYearList();
  }
  std::string All() const { return JoinedBoxTexts(*texts); }
  bool Told(const char* words) const { return All().find(words) != std::string::npos; }
  // The program folder laid back as `start`, started, 2008 opened, then
  // `run` stopped where `stops` says.
  void StoppedFrom(const Tree& start, const std::function<bool(const std::string&)>& stops,
                   const std::function<void()>& run) {
    file_tree::LayTree(home, start);
    NextStart();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_TRUE(StoppedWhere(stops, run));
    CloseDataFiles();
  }
  // The program folder's journal of the stopped operation, and the name of
  // the record its year's opener keeps.
  YearJournal Waiting() const {
    YearJournal waiting;
    EXPECT_TRUE(ReadYearJournal(home.c_str(), &waiting));
    return waiting;
  }
  // The journal is still there, in place or kept aside, as it was.
  bool JournalKept(const YearJournal& waiting) const {
    YearJournal now;
    if (fs::exists(journal)) return ReadYearJournal(home.c_str(), &now) && now.id == waiting.id;
    for (const ParkedYearJournal& p : ParkedYearJournals(home.c_str()))
      if (p.read && p.journal.id == waiting.id) return true;
    return false;
  }
  bool NoJournalLeft() const { return !fs::exists(journal) && ParkedYearJournals(home.c_str()).empty(); }

  fixture::FiscalYear fy;
  std::string home, journal, next, installed;
  std::vector<std::string>* texts = nullptr;
};

// The operations another program folder's open carries out to their end
// and keeps the outcome of: the year's folder, its two digits, how it is
// stopped, and what the start tells once it can read the record.
struct Stopped {
  const char* what;
  bool inNext;  // 2009 (else 2008)
  std::function<void(OutcomeRecordTest&)> run;
  const char* recovered;
  const char* current;  // the current year once it is settled
};

// The record, damaged in each way a disk, a hand or a copy may leave it:
// the program folder's start touches nothing it could decide and waits,
// saying what cannot be read; once the record reads again, it settles.
TEST_F(OutcomeRecordTest, ARecordThatCannotBeReadIsWaitedForAndNeverActedOn) {
  const std::string backup08 = home + "/backup08", backup09 = home + "/backup09", aside = home + "/aside";
  BackupData(backup08.c_str());
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  BackupData(backup09.c_str());
  CloseDataFiles();
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  SortYearList();
  ASSERT_EQ(ReadWriteConfig(1), 1);
  const Tree start = TreeOf(home);
  const std::string config = ConfigFileName;
  const std::string yearOf08 = YearOperationPath(fy.folder(), "08"), yearOf09 = YearOperationPath(next, "09");
  const std::vector<Stopped> cases = {
      {"a restore with program files, stopped between the year's journal and the program folder's \"Commit\"",
       false,
       [&](OutcomeRecordTest&) {
         RestoreData(fy.folder().c_str(), backup08.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
       },
       "has been finished", "2008"},
      {"a rollover over 2009 stopped at its configuration write", true,
       [&](OutcomeRecordTest&) { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, "has been finished",
       "2009"},
      {"a deletion of 2009 stopped once its year's journal said \"Commit\"", true,
       [&](OutcomeRecordTest&) { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }, "has been finished",
       "2008"},
  };
  const std::vector<std::function<bool(const std::string&)>> stops = {
      After(yearOf08, journal), [config](const std::string& what) { return what.find(config) != std::string::npos; },
      Past({config, yearOf09}, 1)};
  struct Damage {
    const char* how;
    std::function<void(const std::string& record, const std::string& bytes)> make;
    bool standsInTheWay = false;  // what lies under its name will not go by itself
    bool restoreOnly = false;     // damage only for a restore (the others write it)
  };
  const std::vector<Damage> damages = {
      {"its read fails (EIO)",
       [](const std::string& r, const std::string&) {
         failing_calls::Unreadable(fs::path(r).filename().string(), EIO, failing_calls::ReadFails::kAtRead);
       }},
      {"its open is refused (EACCES)",
       [](const std::string& r, const std::string&) {
         failing_calls::Unreadable(fs::path(r).filename().string(), EACCES);
       }},
      {"a folder stands under its name",
       [](const std::string& r, const std::string&) {
         fs::remove(r);
         fs::create_directory(r);
       },
       true},
      {"it is a symbolic link to its own text",
       [&](const std::string& r, const std::string& bytes) {
         fs::remove(r);
         WriteBytes(aside, bytes);
         fs::create_symlink(aside, r);
       },
       true},
      {"it has a second name", [&](const std::string& r, const std::string&) { fs::create_hard_link(r, aside); },
       true},
      {"it is cut short", [](const std::string& r, const std::string& bytes) { WriteBytes(r, bytes.substr(0, 20)); }},
      {"it says a restore was undone, which no restore writes",
       [](const std::string& r, const std::string& bytes) {
         std::string undone = bytes;
         const std::string::size_type at = undone.find("Outcome = Finished");
         ASSERT_NE(at, std::string::npos);
         undone.replace(at, 18, "Outcome = Undone");
         WriteBytes(r, undone);
       },
       false, true},
      {"it is another operation's",
       [](const std::string& r, const std::string& bytes) {
         std::string other = bytes;
         const std::string::size_type id = other.find("Id = ") + 5;
         other.replace(id, 4, "zzzz");
         WriteBytes(r, other);
       }},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    for (const Damage& damage : damages) {
      if (damage.restoreOnly && c != 0) continue;
      SCOPED_TRACE(std::string(cases[c].what) + ", " + damage.how);
      ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, stops[c], [&] { cases[c].run(*this); }));
      const YearJournal waiting = Waiting();
      const std::string folder = cases[c].inNext ? next : fy.folder();
      const std::string yy = cases[c].inNext ? "09" : "08";
      // The other program folder opens the year first, carries its journal
      // out and keeps the record of the outcome (a deletion's open then
      // says the year is gone).
      (void)FinishOrUndoHalfDoneOperation(folder, yy);
      ASSERT_FALSE(fs::exists(YearOperationPath(folder, yy)));
      const std::string record = folder + "/" + YearOperationOutcomeName(yy, waiting.id);
      ASSERT_TRUE(fs::exists(record));
      const std::string bytes = FileBytes(record);
      damage.make(record, bytes);
      const Tree yearBefore = TreeOf(folder);
      const std::string configBefore = FileBytes(ConfigFileName);
      texts->clear();
      NextStart();
      // Nothing it could decide is done: no copy dropped, nothing of the
      // year touched, the current year and the list as they were.
      EXPECT_EQ(file_tree::Differing(TreeOf(folder), yearBefore), std::vector<std::string>{});
      for (const std::string& placed : waiting.placed) EXPECT_TRUE(fs::exists(placed + ".part~")) << placed;
      EXPECT_EQ(FileBytes(ConfigFileName), configBefore);
      EXPECT_STREQ(CurrentFiscalYear, "2008");
      EXPECT_TRUE(JournalKept(waiting)) << All();
      // The words name the record (and what to move, when it is none the
      // program wrote), and say nothing that did not happen.
      EXPECT_TRUE(Told(record.c_str())) << All();
      EXPECT_EQ(Told("move it out of"), damage.standsInTheWay) << All();
      for (const char* never : {"has been finished", "has been undone", "holds neither", "put in place"})
        EXPECT_FALSE(Told(never)) << never << "\n" << All();
      // Readable again: the next start settles it, and its record goes.
      failing_calls::Unreadable("", 0);
      fs::remove_all(record);
      fs::remove(aside);
      WriteBytes(record, bytes);
      texts->clear();
      NextStart();
      EXPECT_TRUE(Told(cases[c].recovered)) << All();
      EXPECT_TRUE(NoJournalLeft()) << All();
      EXPECT_FALSE(fs::exists(record));
      for (const std::string& placed : waiting.placed) EXPECT_FALSE(fs::exists(placed + ".part~")) << placed;
      EXPECT_STREQ(CurrentFiscalYear, cases[c].current);
      CloseDataFiles();
    }
  }
}

// 2009 made by a rollover and backed up, 2008 current again; a restore of
// 2009 with program files stopped between the year's journal and the
// program folder's "Commit", carried out to its end by the year's first
// opener (another program folder), which keeps the record of its outcome.
class FinishedElsewhereTest : public OutcomeRecordTest {
 protected:
  void SetUp() override {
    OutcomeRecordTest::SetUp();
    backup09 = home + "/backup09";
    ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
    BackupData(backup09.c_str());
    CloseDataFiles();
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
    start = TreeOf(home);
  }
  void FinishedElsewhere() {
    ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, After(YearOperationPath(next, "09"), journal), [&] {
      RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
    }));
    waiting = Waiting();
    ASSERT_FALSE(waiting.placed.empty());
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(next, "09"));
    record = next + "/" + YearOperationOutcomeName("09", waiting.id);
    ASSERT_TRUE(fs::exists(record));
  }
  bool CopiesLeft() const {
    for (const std::string& placed : waiting.placed)
      if (fs::exists(placed + ".part~")) return true;
    return false;
  }
  // The restore told as finished, and nothing of it left: no journal, no
  // copy of a program file, no record of its outcome.
  void ExpectFinishedAndForgotten() const {
    EXPECT_FALSE(Told("is not known")) << All();
    EXPECT_FALSE(Told("undone")) << All();
    EXPECT_TRUE(NoJournalLeft()) << All();
    EXPECT_FALSE(CopiesLeft()) << All();
    EXPECT_FALSE(fs::exists(record));
  }

  std::string backup09, record;
  Tree start;
  YearJournal waiting;
};

// The year went, or its record, after the restore took effect: the start
// says what it knows (the restore took effect, or what became of it is not
// known), never that it was undone and the books are as before.
TEST_F(FinishedElsewhereTest, AYearOrRecordGoneSinceIsNeverToldUndone) {
  const struct {
    const char* what;
    std::function<void()> make;
    const char* told;
    bool placed;  // the program files put in place
  } cases[] = {
      {"another program folder deleted the year",
       [this] {
         YearOperation deletion;
         deletion.operation = YearOperationKind::kDelete;
         deletion.state = YearOperationState::kCommit;
         deletion.year = "2009";
         deletion.names = RecordFilesIn(next, "09");
         deletion.id = "deletedelsewhere";
         ASSERT_TRUE(WriteYearOperation(next, "09", deletion));
         ASSERT_TRUE(CarryOutYearOperation(next, "09", deletion));
         // Its program folder removes its own record at its start.
         ASSERT_TRUE(RemoveYearOperationOutcome(YearFolder(next, "09"), deletion.id));
       },
       "it had taken effect", true},
      {"the year's folder removed by hand", [this] { fs::remove_all(next); }, "is not known",
       false},
      {"the record removed by hand", [this] { fs::remove(record); }, "is not known", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(FinishedElsewhere());
    ASSERT_NO_FATAL_FAILURE(c.make());
    texts->clear();
    NextStart();
    EXPECT_TRUE(Told(c.told)) << All();
    EXPECT_FALSE(Told("undone")) << All();
    EXPECT_FALSE(Told("as they were before")) << All();
    EXPECT_TRUE(NoJournalLeft()) << All();
    EXPECT_FALSE(CopiesLeft() && c.placed) << All();
    EXPECT_FALSE(fs::exists(record));
  }
}

// A stop at every step of the start that settles it: the start after never
// tells the finished restore "not known" or undone, and its program files
// end in place.
TEST_F(FinishedElsewhereTest, AStopAtEveryStepOfTheSettlingLeavesTheOutcomeKnown) {
  int stops = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("stopped at step " + std::to_string(n));
    ASSERT_NO_FATAL_FAILURE(FinishedElsewhere());
    if (!StoppedWhere(AtPoint(n), [] { NextStart(); })) break;
    ++stops;
    texts->clear();
    NextStart();
    ExpectFinishedAndForgotten();
  }
  EXPECT_GT(stops, 3);
}

// The removal of the year's journal fails where the start finishes the
// rollover that took effect: the program folder keeps its journal until
// that journal is gone, so that its record is read and removed, and the
// rollover is told once.
TEST_F(OutcomeRecordTest, AFailedRemovalOfTheYearsJournalIsNotTakenForDone) {
  const std::string backup08 = home + "/backup08";
  BackupData(backup08.c_str());
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  CloseDataFiles();
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  SortYearList();
  ASSERT_EQ(ReadWriteConfig(1), 1);
  const Tree start = TreeOf(home);
  const std::string config = ConfigFileName;
  const struct {
    const char* what;
    std::function<bool(const std::string&)> stops;
    std::function<void()> run;
    const char* yy;
    const char* current;
  } cases[] = {
      {"a rollover over 2009 stopped at its configuration write",
       [config](const std::string& what) { return what == config; },
       [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, "09", "2009"},
      {"a restore of 2008 with program files stopped between the year's journal and the program folder's",
       After(YearOperationPath(fy.folder(), "08"), journal),
       [&] {
         RestoreData(fy.folder().c_str(), backup08.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
       },
       "08", "2008"},
  };
  for (const auto& c : cases) {
    for (const int error : {EIO, ENOSPC, EROFS}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(error));
      ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, c.stops, c.run));
      const YearJournal waiting = Waiting();
      const std::string folder = c.yy == std::string("09") ? next : fy.folder();
      const std::string record = folder + "/" + YearOperationOutcomeName(c.yy, waiting.id);
      texts->clear();
      failing_calls::Watch(home);
      failing_calls::ArmOn("unlinkat", YearOperationName(c.yy), error);
      NextStart();
      failing_calls::Disarm();
      EXPECT_TRUE(failing_calls::Failed());
      EXPECT_STREQ(CurrentFiscalYear, c.current);
      NextStart();
      // Told once, in the start that settled it: never again as a second
      // operation stopped part-way when its year's journal is carried out,
      // nor by the start that removes its record; never a failure.
      const std::string all = All();
      const std::string::size_type first = all.find("has been finished");
      EXPECT_NE(first, std::string::npos) << all;
      EXPECT_EQ(all.find("has been finished", first + 1), std::string::npos) << all;
      EXPECT_EQ(all.find("could not be finished"), std::string::npos) << all;
      EXPECT_STREQ(CurrentFiscalYear, c.current);
      EXPECT_TRUE(NoJournalLeft()) << All();
      EXPECT_FALSE(fs::exists(YearOperationPath(folder, c.yy)));
      EXPECT_FALSE(fs::exists(record)) << All();
      for (const std::string& placed : waiting.placed) EXPECT_FALSE(fs::exists(placed + ".part~")) << placed;
      EXPECT_EQ(All().find("undone"), std::string::npos) << All();
      CloseDataFiles();
    }
  }
}

// The program folder's journal's lines at their edges: what became of the
// operation ("Finished", "Undone") and that the restore's year's journal
// may be written ("Year Part") read back; a second name, a short name, a
// three-digit year, or a state its operation never has, is refused.
TEST(ProgramFolderJournalLines, WhatBecameOfItReadsBackAndNothingElse) {
  YearJournal restore;
  restore.id = "abcdefgh12345678";
  restore.operation = JournalOperation::kRestore;
  restore.state = JournalState::kBuild;
  restore.year = "2008";
  restore.folder = "/books/fy2008";
  restore.yearPart = true;
  const std::string text = yearjournal::YearJournalText(restore);
  const auto Changed = [](std::string changed, const std::string& from, const std::string& to) {
    return changed.replace(changed.find(from), from.size(), to);
  };
  const auto with = [&](const std::string& from, const std::string& to) { return Changed(text, from, to); };
  YearJournal backupJournal = restore;
  backupJournal.operation = JournalOperation::kBackup;
  backupJournal.state = JournalState::kMove;
  backupJournal.yearPart = false;
  backupJournal.folder = "/backups/2008";
  backupJournal.work = "/backups/2008/.backup-12";
  const std::string backup = yearjournal::YearJournalText(backupJournal);
  const struct {
    const char* row;
    std::string text;
    bool read;
  } rows[] = {
      {"as written", text, true},
      {"finished", with("State = Build", "State = Finished"), true},
      {"finished and told", with("State = Build", "State = Finished\r\nTold = 1"), true},
      {"told something else", with("State = Build", "State = Finished\r\nTold = 2"), false},
      {"undone: never a restore's", with("State = Build", "State = Undone"), false},
      {"a backup as written", backup, true},
      {"a backup finished: it has no year's part", Changed(backup, "State = Move", "State = Finished"), false},
      {"a backup finished and told: only its journal was left",
       Changed(backup, "State = Move", "State = Finished\r\nTold = 1"), true},
      {"two names", with("Id = abcdefgh12345678\r\n", "Id = abcdefgh12345678\r\nId = zyxwvuts87654321\r\n"), false},
      {"a short name", with("abcdefgh12345678", "abcdefg"), false},
      {"a three-digit year", with("Year = 2008", "Year = 208"), false},
      {"its year's journal said written twice", with("Year Part = 1\r\n", "Year Part = 1\r\nYear Part = 2\r\n"),
       false},
  };
  for (const auto& r : rows) {
    YearJournal j;
    EXPECT_EQ(static_cast<bool>(ParseYearJournal(r.text, &j)), r.read) << r.row;
  }
  YearJournal back;
  ASSERT_TRUE(ParseYearJournal(with("State = Build", "State = Finished"), &back));
  EXPECT_TRUE(back.yearPart);
  EXPECT_EQ(back.state, JournalState::kFinished);
  EXPECT_EQ(back.id, restore.id);
}

// Each operation and state is written as its one word and read back as the
// same; a word in other letters, a word it does not know, or a later line
// giving one, is refused as a journal not understood.
TEST(ProgramFolderJournalLines, EachOperationAndStateIsItsOneWord) {
  using O = JournalOperation;
  using S = JournalState;
  const std::pair<O, const char*> operations[] = {
      {O::kRestore, "Restore"}, {O::kRollover, "Rollover"}, {O::kBackup, "Backup"}, {O::kDelete, "Delete"}};
  const std::pair<S, const char*> states[] = {{S::kBuild, "Build"}, {S::kCommit, "Commit"}, {S::kMove, "Move"},
                                              {S::kUndo, "Undo"},   {S::kUndone, "Undone"}, {S::kFinished, "Finished"}};
  YearJournal j;
  j.id = "abcdefgh12345678";
  j.year = "2008";
  j.folder = "/books/fy2008";
  j.told = true;
  int read = 0;
  for (const auto& [operation, opWord] : operations)
    for (const auto& [state, stateWord] : states) {
      j.operation = operation;
      j.state = state;
      j.work = operation == O::kBackup     ? "/books/fy2008/.backup-1"
               : operation == O::kRollover ? "/books/fy2008/.rollover-1"
                                           : "";
      const std::string text = yearjournal::YearJournalText(j);
      EXPECT_NE(text.find(std::string("\r\nOperation = ") + opWord + "\r\nState = " + stateWord + "\r\n"),
                std::string::npos)
          << text;
      YearJournal back;
      if (!ParseYearJournal(text, &back)) continue;  // a state its operation never has
      ++read;
      EXPECT_EQ(back.operation, operation) << text;
      EXPECT_EQ(back.state, state) << text;
      EXPECT_EQ(yearjournal::YearJournalText(back), text);
    }
  EXPECT_EQ(read, 4 + 6 + 4 + 5) << "each operation in each state it has";
  j.operation = O::kBackup;
  j.work = "/books/fy2008/.backup-1";
  j.state = S::kMove;
  const std::string text = yearjournal::YearJournalText(j);
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string changed = text;
    return changed.replace(changed.find(from), from.size(), to);
  };
  for (const std::string& other :
       {with("Operation = Backup", "Operation = backup"), with("Operation = Backup", "Operation = "),
        with("Operation = Backup", "Operation = Purge"), with("State = Move", "State = MOVE"),
        with("State = Move", "State = "), with("State = Move", "State = Moved"),
        with("State = Move\r\n", "State = Move\r\nState = Wait\r\n"),
        with("State = Move\r\n", "State = Move\r\nOperation = None\r\n")}) {
    YearJournal back;
    const Outcome parsed = ParseYearJournal(other, &back);
    EXPECT_FALSE(parsed) << other;
    EXPECT_EQ(parsed.Text(), "it is not the journal of a year operation") << other;
  }
  EXPECT_STREQ(JournalOperationWords(O::kDelete), "deletion of");
}

// The start's tidy removes a working folder this program folder left in a
// year's folder, never one another program folder's operation made there
// (it alone can tell whether that is a leftover), nor one whose outcome is
// recorded there for its program folder.
// Who waits for the record of an operation's outcome: a program folder
// whose journal names the operation, or one it kept aside (one that cannot
// be read may), and no other; a record kept for none of them is for
// nobody.
TEST_F(OutcomeRecordTest, ARecordIsAwaitedOnlyByAProgramFolderWhoseJournalNamesItsOperation) {
  const OwnedFolder program = OwnedFolder::Open(home);
  YearJournal j;
  j.operation = JournalOperation::kDelete;
  j.state = JournalState::kMove;
  j.year = "2009";
  j.folder = next;
  EXPECT_FALSE(OutcomeAwaitedBy(program, j.id));
  ASSERT_TRUE(WriteYearJournal(program, j));
  EXPECT_TRUE(OutcomeAwaitedBy(program, j.id));
  EXPECT_FALSE(OutcomeAwaitedBy(program, NewOperationId()));
  ASSERT_TRUE(ParkYearJournal(program, j));
  ASSERT_TRUE(RemoveYearJournal(program));
  EXPECT_TRUE(OutcomeAwaitedBy(program, j.id));
  // One kept aside that cannot be read may be any operation's.
  WriteBytes(ParkedYearJournalPath(home.c_str(), j.id), "garbage");
  EXPECT_TRUE(OutcomeAwaitedBy(program, NewOperationId()));
}

TEST_F(OutcomeRecordTest, TheTidyLeavesOtherProgramFoldersWorkingFolders) {
  const std::string own = fy.folder() + "/" + NewWorkFolderName(".restore-", "abcdefgh12345678");
  const std::string others = fy.folder() + "/.restore-ffff.ffff-zyxwvuts87654321";
  const std::string recorded = fy.folder() + "/" + NewWorkFolderName(".rollover-", "qrstuvwx12345678");
  for (const std::string& work : {own, others, recorded}) {
    fs::create_directories(work);
    WriteBytes(work + "/acct408.dat", "copy");
  }
  WriteBytes(fy.folder() + "/" + YearOperationOutcomeName("08", "qrstuvwx12345678"), "Outcome = Finished");
  NextStart();
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(others + "/acct408.dat"));
  EXPECT_TRUE(fs::exists(recorded + "/acct408.dat"));
}

// What a half-done operation leaves in a year's folder (here the mark of an
// earlier version's stopped operation) whose look fails, the disk unable to
// read its entry though the folder lists it: the tidy takes the folder for
// one that may hold a half-done operation, and keeps this program folder's
// working folder there, as beside a mark it can look at.
TEST_F(OutcomeRecordTest, TheTidyKeepsItsWorkingFolderBesideWhatItCannotLookAt) {
  const std::string own = fy.folder() + "/" + NewWorkFolderName(".restore-", "abcdefgh12345678");
  fs::create_directories(own);
  WriteBytes(own + "/acct408.dat", "copy");
  WriteBytes(HalfDoneMarkPath(fy.folder(), "08"), "what a disk that fails gives");
  failing_calls::Unreadable(HalfDoneMarkName("08"), EIO, failing_calls::ReadFails::kAtLook);
  NextStart();
  failing_calls::Unreadable("", 0);
  EXPECT_TRUE(fs::exists(own + "/acct408.dat")) << All();
}

// The same for a rollover onto 2009 stopped while its files moved in and
// undone by the year's first opener: a stop at every step of the start
// that settles it leaves the next start telling it undone, never "not
// known" nor finished, with 2008 current.
TEST_F(FinishedElsewhereTest, AStopAtEveryStepOfSettlingAnUndoneRolloverLeavesItUndone) {
  int stops = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("stopped at step " + std::to_string(n));
    ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, After("moving-in.mark", ""),
                                        [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }));
    const YearJournal rollover = Waiting();
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(next, "09"));
    const std::string undone = next + "/" + YearOperationOutcomeName("09", rollover.id);
    ASSERT_TRUE(fs::exists(undone));
    if (!StoppedWhere(AtPoint(n), [] { NextStart(); })) break;
    ++stops;
    texts->clear();
    NextStart();
    EXPECT_FALSE(Told("is not known")) << All();
    EXPECT_FALSE(Told("finished")) << All();
    EXPECT_TRUE(NoJournalLeft()) << All();
    EXPECT_FALSE(fs::exists(undone));
    EXPECT_STREQ(CurrentFiscalYear, "2008");
  }
  EXPECT_GT(stops, 2);
}

// A rollover onto 2009 stopped while its files moved in, whose undo fails
// when the backup of 2008 settles it first: the program folder's part is
// settled and the rest handed over to 2009's journal, which no program
// folder's journal names any more; the year's open that later undoes it
// leaves no record of its outcome that no one would ever read.
TEST_F(FinishedElsewhereTest, ARolloverHandedOverToItsYearLeavesNoRecordBehind) {
  ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, After("moving-in.mark", ""),
                                      [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }));
  bool failed = false;
  filecalls::SetFailureHook([&failed](filecalls::Call call, const std::string& path) {
    const bool fails = call == filecalls::Call::RemoveFolder && path.find("/.rollover-") != std::string::npos;
    failed = failed || fails;
    return fails ? EIO : 0;
  });
  texts->clear();
  SetYearLoaded(false);
  const Outcome settled = SettleWaitingYearOperation("The backup of fiscal year 2008");
  SetYearLoaded(true);
  filecalls::SetFailureHook(nullptr);
  EXPECT_TRUE(settled) << settled.Text();
  ASSERT_TRUE(failed) << All();
  ASSERT_TRUE(Told("kept beside the year's books")) << All();
  ASSERT_FALSE(fs::exists(journal));
  ASSERT_TRUE(fs::exists(YearOperationPath(next, "09")));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(next, "09"));
  EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
  for (const auto& e : fs::directory_iterator(next))
    EXPECT_FALSE(IsYearOperationOutcomeName(e.path().filename().string())) << e.path();
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
  CloseDataFiles();
}

// A power cut at every step of the start that settles it: the start after
// never tells the finished restore "not known" or undone, and its program
// files end in place.
TEST_F(FinishedElsewhereTest, APowerCutAtEveryStepOfTheSettlingLeavesTheOutcomeKnown) {
  ASSERT_NO_FATAL_FAILURE(FinishedElsewhere());
  power_cut::Record(home);
  NextStart();
  const int steps = power_cut::Stop();
  ASSERT_EQ(power_cut::Unknown(), 0);
  failing_calls::Watch("");
  std::mt19937 rng(11);
  int disks = 0;
  for (int k = 0; k <= steps; ++k) {
    for (const Tree& disk : power_cut::Disks(k, 3, rng)) {
      SCOPED_TRACE("a power cut after " + (k ? power_cut::Describe(k - 1) : std::string("nothing")));
      ++disks;
      file_tree::LayTree(home, disk);
      texts->clear();
      NextStart();
      ExpectFinishedAndForgotten();
    }
  }
  EXPECT_GT(disks, 3);
}

// A deletion of 2009 stopped before it took effect, undone by the year's
// first opener: a stop at every step of the start that settles it leaves
// the next start telling the year kept, never the deletion finished.
TEST_F(FinishedElsewhereTest, AStopAtEveryStepOfSettlingADeletionUndoneElsewhereKeepsTheYear) {
  const std::string config = ConfigFileName;
  int stops = 0;
  for (int n = 0;; ++n) {
    SCOPED_TRACE("stopped at step " + std::to_string(n));
    ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, [config](const std::string& what) { return what == config; },
                                        [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }));
    const YearJournal deletion = Waiting();
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(next, "09"));
    const std::string undone = next + "/" + YearOperationOutcomeName("09", deletion.id);
    ASSERT_TRUE(fs::exists(undone));
    if (!StoppedWhere(AtPoint(n), [] { NextStart(); })) break;
    ++stops;
    texts->clear();
    NextStart();
    EXPECT_FALSE(Told("finished")) << All();
    EXPECT_TRUE(NoJournalLeft()) << All();
    EXPECT_FALSE(fs::exists(undone));
    EXPECT_NE(FindYearNode("2009", 0, &YearList), nullptr);
    EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1) << All();
    CloseDataFiles();
  }
  EXPECT_GT(stops, 2);
}

// A deletion of 2009 stopped once it took effect here, its year's journal
// replaced since by another operation's beside the books: what became of
// the deletion there is not known, and is told so, never that the year was
// opened from another program folder and its books stayed.
TEST_F(FinishedElsewhereTest, ADeletionWhoseYearHoldsAnotherOperationsJournalIsNotKnown) {
  const std::string config = ConfigFileName, yearOf09 = YearOperationPath(next, "09");
  ASSERT_NO_FATAL_FAILURE(StoppedFrom(start, Past({config, yearOf09}, 1),
                                      [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); }));
  ASSERT_NE(FileBytes(yearOf09).find("State = Commit"), std::string::npos);
  YearOperation other;
  other.operation = YearOperationKind::kRollover;
  other.state = YearOperationState::kMove;
  other.year = "2009";
  other.work = ".rollover-ffff.ffff-zyxwvuts87654321";
  other.names = {"acct409.dat"};
  other.id = "zyxwvuts87654321";
  ASSERT_TRUE(WriteYearOperation(next, "09", other));
  const Tree before = TreeOf(next);
  texts->clear();
  NextStart();
  EXPECT_TRUE(Told("is not known")) << All();
  EXPECT_FALSE(Told("opened from another program folder")) << All();
  // Said once: the stop, then what is not known.
  const std::string stopped = "was stopped part-way", told = All();
  EXPECT_EQ(told.find(stopped), told.rfind(stopped)) << told;
  EXPECT_EQ(file_tree::Differing(TreeOf(next), before), std::vector<std::string>{});
  EXPECT_TRUE(NoJournalLeft()) << All();
}

}  // namespace
