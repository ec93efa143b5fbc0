// The store's steps that put its files on the disk fail as every other
// store step does: the outcome carries the words naming what failed and the
// errno of the call that failed, so that a caller need not know which kind
// of step it called.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Outcome.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "common/OwnedFolder.h"
#include "store/DiskFlush.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TableQueries.h"
#include "store/YearChange.h"
#include "support/WrittenApart.h"

namespace fs = std::filesystem;

namespace {

class FailedStepsTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/failed-steps-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The store names a file by its path with the links resolved.
    folder = fs::canonical(pattern).string();
    failing_calls::Watch(folder);
    fd = ::open((folder + "/acct408.dat").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
  }
  void TearDown() override {
    failing_calls::Disarm();
    failing_calls::Watch("");
    SetRecordCommitHook(nullptr);
    if (fd >= 0) ::close(fd);
    fs::remove_all(folder);
  }
  std::string folder;
  int fd = -1;
};

TEST_F(FailedStepsTest, AFailedFlushTellsTheFileAndTheErrorOfItsCall) {
  const struct {
    const char* step;
    const char* call;
    std::function<Outcome(int fd, const std::string& folder)> run;
    const char* words;  // followed by the file or the folder
    bool namesFolder;
  } cases[] = {
      {"FlushToDisk", "fsync", [](int f, const std::string&) { return FlushToDisk(f); }, "cannot flush ", false},
      {"FlushDataToDisk", "fdatasync", [](int f, const std::string&) { return FlushDataToDisk(f); },
       "cannot flush ", false},
      {"CommitRecordFile", "fsync", [](int f, const std::string&) { return CommitRecordFile(f); }, "cannot flush ",
       false},
      {"FlushFolderToDisk", "fsync", [](int, const std::string& d) { return FlushFolderToDisk(OwnedFolder::Open(d)); },
       "cannot flush the folder ", true},
  };
  for (const auto& c : cases) {
    for (const int error : {EIO, ENOSPC}) {
      SCOPED_TRACE(std::string(c.step) + " errno " + std::to_string(error));
      failing_calls::Arm(0, error);
      errno = 0;
      const Outcome outcome = c.run(fd, folder);
      failing_calls::Disarm();
      ASSERT_TRUE(failing_calls::Failed());
      EXPECT_EQ(failing_calls::FailedCall().rfind(c.call, 0), 0u) << failing_calls::FailedCall();
      EXPECT_FALSE(outcome);
      EXPECT_EQ(outcome.Error(), error);
      EXPECT_EQ(outcome.Text(), c.words + (c.namesFolder ? folder : folder + "/acct408.dat"));
      // And done when no call fails.
      EXPECT_TRUE(c.run(fd, folder));
    }
  }
}

// A measurement's commit hook that says the data did not reach the disk
// fails the commit as the flush itself would.
TEST_F(FailedStepsTest, ACommitHookRefusingTheFlushFailsTheCommitWithItsError) {
  SetRecordCommitHook([](int) {
    errno = EROFS;
    return false;
  });
  const Outcome refused = CommitRecordFile(fd);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Error(), EROFS);
  EXPECT_EQ(refused.Text(), "cannot flush " + folder + "/acct408.dat");
}

// Each call of the journal's commit and of its cut failing in turn: the
// step fails with the words the caller shows (the journal, or that it
// could not be cut) and that call's errno, never one of a later clean-up.
TEST(FailedJournalSteps, EachFailedCallOfTheJournalReachesItsCallerWithItsError) {
  const unsigned char bytes[4] = {1, 2, 3, 4};
  const auto gather = [&bytes] { AddToPostingJournal("acct408.dat", 0, bytes, sizeof bytes); };
  const struct {
    const char* step;
    std::function<bool()> prepare;
    std::function<Outcome()> run;
    const char* words;  // before the journal's path
    int calls;          // the calls it makes at least
  } cases[] = {
      {"commit",
       [&] {
         gather();
         return true;
       },
       [] {
         YearChange change;
         bool notKnown = false;
         return CommitPostingJournal(change, {}, &notKnown);
       },
       "", 4},
      {"cut",
       [&] {
         gather();
         YearChange change;
         bool notKnown = false;
         return static_cast<bool>(CommitPostingJournal(change, {}, &notKnown));
       },
       [] { return CutPostingJournal(); }, "cannot cut ", 1},
  };
  automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
  for (const auto& c : cases) {
    int failures = 0;
    for (int n = 0;; ++n) {
      SCOPED_TRACE(std::string(c.step) + ", call " + std::to_string(n) + " failing");
      fixture::FiscalYear fy;
      failing_calls::Watch(fs::canonical(fy.folder()).string());
      ASSERT_TRUE(c.prepare());
      const std::string journal = RunningPostingJournal();
      failing_calls::Arm(n, ENOSPC);
      const Outcome outcome = c.run();
      failing_calls::Disarm();
      failing_calls::Watch("");
      if (!failing_calls::Failed()) {
        EXPECT_TRUE(outcome) << outcome.TextWithReason();
        break;
      }
      ++failures;
      EXPECT_FALSE(outcome) << failing_calls::FailedCall();
      EXPECT_EQ(outcome.Error(), ENOSPC) << failing_calls::FailedCall();
      EXPECT_EQ(outcome.Text(), c.words + journal) << failing_calls::FailedCall();
    }
    EXPECT_GE(failures, c.calls) << c.step;
  }
  automation::ClearResponder();
}

// A change whose commit fails and whose journal cannot be voided either,
// and one whose records fail after its commit: each box names the error of
// the call that failed it (the commit's flush, the record's), once, not one
// of a call after it (the void's, the journal's).
TEST(FailedChange, EachBoxOfAFailedChangeNamesTheErrorOfItsOwnCall) {
  const struct {
    const char* what;
    std::function<void()> fail;
    const char* opening;
    int error;
  } cases[] = {
      {"the commit's flush, then every void",
       [] {
         failing_calls::ArmOn("fdatasync", "post408.jnl", ENOSPC);
         posting_journal_test::SetCutHook([] { return false; });
       },
       "The change could not be made final", ENOSPC},
      {"a record's flush after the commit",
       [] {
         SetRecordCommitHook([](int) {
           errno = EROFS;
           return false;
         });
       },
       "The change is saved in the journal", EROFS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    AccountRecord account = fixture::FiscalYear::Account(101);
    const int row = AccountRowOf(101);
    ASSERT_GE(row, 0);
    std::strcpy(account.name, "Renamed");
    failing_calls::Watch(fs::canonical(fy.folder()).string());
    c.fail();
    std::vector<std::string> boxes;
    automation::SetResponder([&boxes](const automation::ModalInfo& info) {
      boxes.push_back(info.text);
      return IDOK;
    });
    {
      StoreUndo undo;
      ASSERT_TRUE(WriteRecord(undo, AcctFile, account, row));
      (void)undo.Keep(1);
    }
    automation::ClearResponder();
    failing_calls::Disarm();
    failing_calls::Watch("");
    SetRecordCommitHook(nullptr);
    posting_journal_test::SetCutHook(nullptr);
    const auto box = std::find_if(boxes.begin(), boxes.end(),
                                  [&c](const std::string& b) { return b.rfind(c.opening, 0) == 0; });
    ASSERT_NE(box, boxes.end()) << c.opening << " in " << testing::PrintToString(boxes);
    // Named in the words, once: the box adds no line of its own.
    const std::string named = std::strerror(c.error);
    const std::size_t at = box->find(named);
    EXPECT_NE(at, std::string::npos) << *box;
    EXPECT_EQ(box->find(named, at + 1), std::string::npos) << *box;
    EXPECT_EQ(box->find("\n"), std::string::npos) << *box;
  }
}

}  // namespace
