// Operations that find a journal waiting: a change of the books kept in a
// year's posting journal (its undo failed), which a rollover writes into
// the books it reads or replaces first, and a year operation stopped
// part-way in the program folder's journal, which no other operation
// writes over before the next start finished it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/Rollover.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/UnitSettings.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

class WaitingJournalsTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    next = home + "/fy2009";
    MakeProgramFiles(home);
    texts = &AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  void TearDown() override {
    SetRolloverFaultGate(nullptr);
    FreeYearList();
  }

  bool Shown(const std::vector<std::string>& shown, const std::string& words) const {
    for (const std::string& t : shown)
      if (t.find(words) != std::string::npos) return true;
    return false;
  }
  // The folder itself stays (the year's own folder, as its next open finds
  // it): only what it holds is laid anew.
  static void Lay(const std::string& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) WriteBytes(folder + "/" + name, bytes);
  }
  // 2008 the current year again, open.
  void BackTo2008() {
    CloseDataFiles();
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  }

  fixture::FiscalYear fy;
  std::string home, next;
  std::vector<std::string>* texts = nullptr;
  std::vector<std::string> messages;
};

// The new year is made from the books as the old year's next open would
// find them, the waiting change in them, and the user is told.
TEST_F(WaitingJournalsTest, ARolloverWritesAChangeWaitingInTheOldYearsJournalIntoTheBooksFirst) {
  LeaveAPostingInItsJournal(fy.folder(), &messages);
  const Files waiting = Snapshot(fy.folder());
  const std::string config = FileBytes(ConfigFileName);
  messages.clear();
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  CloseDataFiles();
  const Files made = Snapshot(next);
  EXPECT_FALSE(fs::exists(fy.folder() + "/post408.jnl"));
  EXPECT_TRUE(Shown(messages, "before the rollover")) << ::testing::PrintToString(messages);
  // The new year as a rollover from the books opened again (which writes
  // the change into them) makes it.
  fs::remove_all(next);
  Lay(fy.folder(), waiting);
  WriteBytes(ConfigFileName, config);
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  CloseDataFiles();
  const Files expected = Snapshot(next);
  // What the change touched: the balances (399, the reserve), the canoe,
  // the members' shares.
  for (const char* name : {"acct409.dat", "equip409.dat", "resrv409.dat", "scout409.dat", "part409.dat"})
    EXPECT_EQ(made.count(name) ? made.at(name) : "", expected.at(name)) << name;
}

// A rollover onto a year whose own last change waits in its journal: the
// replaced books' journal and mark never act on the new year's books.
TEST_F(WaitingJournalsTest, ARolloverOntoAYearWithAChangeWaitingInItsJournalKeepsItOutOfTheNewBooks) {
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  LeaveAPostingInItsJournal(next, &messages, "09");
  BackTo2008();
  messages.clear();
  // What the new year's open finds of the replaced books' state.
  static std::string left;
  static bool marked;
  left = next + "/integrity.chk";
  marked = false;
  SetRolloverFaultGate([](int point) {
    if (point == 13) marked = fs::exists(left);
    return true;
  });
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  SetRolloverFaultGate(nullptr);
  EXPECT_FALSE(marked) << "the new year's open would check the new books for the replaced ones";
  EXPECT_FALSE(Shown(messages, "finished from its journal")) << ::testing::PrintToString(messages);
  CloseDataFiles();
  for (const char* name : {"post409.jnl", "integrity.chk"}) EXPECT_FALSE(fs::exists(next + "/" + name)) << name;
  // The new year starts without transactions.
  EXPECT_EQ(fs::file_size(next + "/trans409.dat"), 0u);
}

// The same, the rollover undone: the year it was to replace comes back
// with the change its journal kept written in, as its own next open would
// have written it.
TEST_F(WaitingJournalsTest, ARolloverUndoneGivesTheYearItWasToReplaceBackWithItsWaitingChange) {
  ASSERT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
  LeaveAPostingInItsJournal(next, &messages, "09");
  const Files waiting = Snapshot(next);
  BackTo2008();
  SetRolloverFaultGate([](int point) { return point != 13; });
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  SetRolloverFaultGate(nullptr);
  CloseDataFiles();
  const Files undone = Snapshot(next);
  EXPECT_FALSE(fs::exists(next + "/post409.jnl"));
  // The year's own open of the books the rollover found.
  Lay(next, waiting);
  ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
  CloseDataFiles();
  const Files opened = Snapshot(next);
  for (const char* name : {"trans409.dat", "suppt409.dat", "split409.dat", "acct409.dat", "equip409.dat",
                           "resrv409.dat", "scout409.dat", "part409.dat"})
    EXPECT_EQ(undone.count(name) ? undone.at(name) : "", opened.at(name)) << name;
}

// A backup whose move failed waits in the journal. Another operation of the
// same run finishes it first, as the next start would: while the call that
// failed still fails, that operation is refused, saying which operation
// waits and why, and leaves that journal as it is; once it passes, the
// waiting backup is finished and told, and the operation is done.
TEST_F(WaitingJournalsTest, AnOperationWhileAnotherWaitsInItsJournalFinishesTheWaitingOneFirst) {
  const std::string backup = home + "/backup", other = home + "/backup2";
  FailingCalls calls;
  calls.FailOn(filecalls::Call::Rename, backup + "/acct408.dat");
  BackupData(backup.c_str());
  ASSERT_TRUE(Shown(*texts, "it is finished at the next start")) << ::testing::PrintToString(*texts);
  const std::string journal = FileBytes(YearJournalPath(home.c_str()));
  const struct {
    const char* refused;
    std::function<void()> run;
  } cases[] = {
      {"The backup of fiscal year 2008", [&] { BackupData(other.c_str()); }},
      {"The rollover into fiscal year 2009", [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }},
      {"The restore of fiscal year 2008",
       [&] { RestoreData(fy.folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    texts->clear();
    c.run();
    EXPECT_EQ(FileBytes(YearJournalPath(home.c_str())), journal);
    ASSERT_FALSE(texts->empty());
    EXPECT_NE(texts->front().find(std::string(c.refused) + " was not done"), std::string::npos) << texts->front();
    EXPECT_NE(texts->front().find("backup of fiscal year 2008 in " + backup), std::string::npos) << texts->front();
    EXPECT_EQ(texts->front().find("Exit and re-enter"), std::string::npos) << texts->front();
    EXPECT_FALSE(fs::exists(other));
    EXPECT_FALSE(fs::exists(next));
    EXPECT_NE(AcctFile, nullptr) << "the open year stays open";
  }
  calls.Reset();
  texts->clear();
  BackupData(other.c_str());
  EXPECT_TRUE(Shown(*texts, "has been finished")) << ::testing::PrintToString(*texts);
  for (const std::string& folder : {backup, other}) {
    BackupManifest manifest;
    const Outcome checked = CheckBackupSet(folder, "2008", "408", &manifest);
    EXPECT_TRUE(checked) << folder << ": " << checked.Text();
  }
  EXPECT_FALSE(fs::exists(YearJournalPath(home.c_str())));
}

// Whatever asks, the journal of one operation is never written over by
// another's; a later state of the same operation's run replaces it.
TEST_F(WaitingJournalsTest, AJournalIsNeverWrittenOverByAnotherOperationsJournal) {
  YearJournal backup;
  backup.operation = JournalOperation::kBackup;
  backup.state = JournalState::kBuild;
  backup.year = "2008";
  backup.folder = home + "/backup";
  backup.work = backup.folder + "/.backup-1";
  ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), backup));
  backup.state = JournalState::kMove;
  ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(home), backup));
  const std::string kept = FileBytes(YearJournalPath(home.c_str()));
  YearJournal other = backup;
  other.folder = home + "/backup2";
  other.work = other.folder + "/.backup-2";
  YearJournal deletion;
  deletion.operation = JournalOperation::kDelete;
  deletion.state = JournalState::kCommit;
  deletion.year = "2007";
  deletion.folder = home + "/fy2007";
  for (const YearJournal& j : {other, deletion}) {
    SCOPED_TRACE(JournalOperationWord(j.operation));
    EXPECT_FALSE(WriteYearJournal(OwnedFolder::Open(home), j));
    EXPECT_EQ(FileBytes(YearJournalPath(home.c_str())), kept);
  }
}

}  // namespace
