// Every operation that writes the books, cut short by a power loss: its
// file-system steps are recorded, and for a sample of them the disks a power
// cut after that step could leave (each file as last flushed plus none,
// all or some of its later writes, or its last write torn; each folder as
// last flushed plus the first of its later changes) are laid down in turn.
// The next start must then find every year whole, with nothing for its
// integrity check to say, and the operation done whole or not at all.
// KESTROVA_POWER_CUT_SHOW=1 lists the steps each operation made.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Installation.h"
#include "Purchase.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/Preferences.h"
#include "app/Rollover.h"
#include "common/PrefValues.h"
#include "app/ParkedYearJournals.h"
#include "app/YearJournal.h"
#include "common/StopPoint.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/PowerCut.h"
#include "support/ChangesOfTheBooks.h"

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

struct Operation {
  std::string what;
  std::function<void()> run;
  int stride;  // a cut after every how many steps (the last step always)
  int disks;   // disks tried at each cut, at most
  // A move between two folders may reach its new folder before it leaves
  // its old one (a file system without a journal).
  bool splitMoves = false;
  // Whether the start's words are held to the outcome: not for a start
  // recorded as the operation itself, whose words the other tests hold.
  bool judgeWords = true;
};

// How the disks of one operation ended.
struct Tally {
  int steps = 0;
  int cuts = 0;
  int disks = 0;
  int before = 0;   // the operation not done
  int after = 0;    // done whole (perhaps finished at the start)
  int between = 0;  // one of several postings done whole, not the rest
  int damaged = 0;
};

// `tree` without its empty folders: a folder an operation made for the
// files it had yet to write (a new year's) may outlast a cut before its
// journal reached the disk, which holds nothing.
Tree WithoutEmptyFolders(Tree tree) {
  for (auto it = tree.begin(); it != tree.end();) {
    const auto next = std::next(it);
    const bool empty = it->second == "<folder>" &&
                       (next == tree.end() || next->first.compare(0, it->first.size() + 1, it->first + "/") != 0);
    it = empty ? tree.erase(it) : next;
  }
  return tree;
}

class PowerCutTest : public InstallationTest {
 protected:
  // The installation as it stands, save for an empty posting journal of a
  // year still open (its close removes it).
  Tree Whole() const {
    Tree tree = WithoutEmptyFolders(TreeOf(home));
    for (auto it = tree.begin(); it != tree.end();) {
      const bool journal = it->first.size() > 4 && it->first.compare(it->first.size() - 4, 4, ".jnl") == 0;
      it = journal && it->second.empty() ? tree.erase(it) : std::next(it);
    }
    return tree;
  }

  // An operation of several parts marks the books between them as a state
  // a cut may leave.
  void MarkWhole() { outcomes.push_back(Whole()); }

  // Lays `disk` down and starts on it: what is wrong with what the start
  // finds (nothing: it found the whole state `outcomes[*found]`).
  std::vector<std::string> StartOn(const Tree& disk, std::size_t* found, bool judgeWords) {
    CloseDataFiles();
    CloseScheduleFiles();
    CloseReserveFile();
    file_tree::LayTree(home, disk);
    texts->clear();
    NextStart();
    const std::vector<std::string> told = *texts;
    std::vector<std::string> problems;
    bool said = false;
    CheckEveryYear(&problems, &said);
    const Tree now = WithoutEmptyFolders(TreeOf(home));
    *found = static_cast<std::size_t>(std::find(outcomes.begin(), outcomes.end(), now) - outcomes.begin());
    if (*found == outcomes.size()) {
      // Told against the nearest whole state.
      const Tree* nearest = &outcomes.front();
      for (const Tree& t : outcomes)
        if (file_tree::Differing(now, t).size() < file_tree::Differing(now, *nearest).size()) nearest = &t;
      AddDiffering(&problems, nearest == &outcomes.front() ? "not as before" : "not done whole", now, *nearest);
    }
    // The start tells what it did: never "finished" over the books as
    // before, nor "undone" over the operation done.
    const auto says = [&](const char* words) {
      return std::any_of(told.begin(), told.end(),
                         [&](const std::string& t) { return t.find(words) != std::string::npos; });
    };
    if (judgeWords && *found == 0 && says("has been finished")) problems.push_back("as before, told finished");
    if (judgeWords && *found + 1 == outcomes.size() && *found != 0 && (says("undone") || says("is kept")))
      problems.push_back("done whole, told undone");
    return problems;
  }

  // Records `op` from the installation as it is now, then lays down the
  // disks of its cuts, starts on each, and tells how they ended.
  void Loop(const Operation& op) {
    const Tree laid = TreeOf(home);
    Lay(laid);
    outcomes = {WithoutEmptyFolders(laid)};
    power_cut::Record(home);
    op.run();
    Tally tally;
    tally.steps = power_cut::Stop();
    ASSERT_EQ(power_cut::Unknown(), 0) << "changes the recording did not follow";
    CloseDataFiles();
    CloseScheduleFiles();
    CloseReserveFile();
    MarkWhole();
    ASSERT_NE(outcomes.front(), outcomes.back()) << op.what << " changed nothing";
    if (std::getenv("KESTROVA_POWER_CUT_SHOW"))
      for (int k = 0; k < tally.steps; ++k) std::printf("  step %d: %s\n", k, power_cut::Describe(k).c_str());
    std::mt19937 rng(static_cast<unsigned>(tally.steps));
    // KESTROVA_POWER_CUT_SPLIT_MOVES splits the moves of every operation.
    const bool splitBefore = power_cut::SplitMoves(false);
    power_cut::SplitMoves(op.splitMoves || splitBefore);
    for (int k = 0;; k = std::min(k + op.stride, tally.steps)) {
      ++tally.cuts;
      for (const Tree& disk : power_cut::Disks(k, op.disks, rng)) {
        ++tally.disks;
        std::size_t found = 0;
        const std::vector<std::string> problems = StartOn(disk, &found, op.judgeWords);
        if (!problems.empty()) {
          if (++tally.damaged <= 3)
            ADD_FAILURE() << op.what << ", a power cut after step " << k << " ("
                          << power_cut::Describe(k - 1) << "): " << testing::PrintToString(problems);
          continue;
        }
        ++(found == 0 ? tally.before : found + 1 == outcomes.size() ? tally.after : tally.between);
      }
      if (k == tally.steps) break;
    }
    power_cut::SplitMoves(splitBefore);
    std::printf("[ power cut] %s: %d steps, cut after %d of them, %d disks: %d as before, %d done whole, %d part "
                "of several, %d damaged\n",
                op.what.c_str(), tally.steps, tally.cuts, tally.disks, tally.before, tally.after, tally.between,
                tally.damaged);
  }

  std::vector<Tree> outcomes;  // the first: as before; the last: done whole
};

TEST_F(PowerCutTest, PostingsReusingTheJournalAreEachWholeOrNotDone) {
  ASSERT_EQ(AddPurchase(), 1);
  const LONG purchase = NextTransId - 1;
  CloseDataFiles();
  const LONG nextId = NextTransId;
  Loop({"five postings in a row",
        [&] {
          NextTransId = nextId;
          EXPECT_EQ(AddPurchase(), 1);
          MarkWhole();
          EXPECT_EQ(ChangePurchase(purchase), 1);
          MarkWhole();
          EXPECT_EQ(AddPurchase(), 1);
          MarkWhole();
          EXPECT_EQ(DeleteTransaction(purchase, 0), 1);
          MarkWhole();
          EXPECT_EQ(AddPurchase(), 1);
        },
        1, 6});
}

// The profit centers' changes, the report choices, a subunit's rename and a
// friend's save, cut anywhere: whole or not made.
TEST_F(PowerCutTest, EveryOtherChangeOfTheBooksIsWholeOrNotMade) {
  const Tree start = TreeOf(home);
  for (const BookChange& change : ChangesOfTheBooks()) {
    Lay(start);
    if (change.prepare) change.prepare();
    CloseDataFiles();
    Loop({change.what, [&] { EXPECT_EQ(change.run(), 1); }, 1, 4});
  }
}

TEST_F(PowerCutTest, ABackupOverASetLeavesTheOldSetOrTheNewOne) {
  const std::string backup = BackUpAndMoveOn();
  Loop({"a backup over a set", [&] { BackupData(backup.c_str()); }, 1, 4});
}

TEST_F(PowerCutTest, ARestoreLeavesTheOldYearOrTheRestoredOne) {
  const std::string backup = BackUpAndMoveOn();
  Loop({"a restore",
        [&] {
          RestoreData(fy->folder().c_str(), backup.c_str(), "08", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES);
        },
        1, 4});
}

TEST_F(PowerCutTest, ARolloverLeavesTheOldYearOrBothWhole) {
  const std::string next = home + "/fy2009";
  Loop({"a rollover", [&] { EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1); }, 2, 4});
}

TEST_F(PowerCutTest, ARolloverOntoAnExistingYearLeavesBothYearsWhole) {
  const std::string next = MakeNextYear(home);
  ASSERT_EQ(OpenDatabase(fy->folder().c_str(), "08", 0), 1);
  Loop({"a rollover onto an existing year",
        [&] { EXPECT_EQ(DoRollover(next.c_str(), "Feb", 2009, 2009, 1, 0, 0), 1); }, 2, 4});
}

// Where a moved file may stand in both folders, or be gone from its old
// one before its new name reaches the disk, the undo must still tell what
// the rollover brought from what the year had, and never lose a file of
// the year it replaces. Sampled more thinly than the rollovers above.
TEST_F(PowerCutTest, ARolloverWhoseMovesMayReachTheNewFolderFirstLeavesTheOldYearOrBothWhole) {
  const std::string next = home + "/fy2009";
  Operation op{"a rollover (moves split)", [&] { EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1); },
               3, 4};
  op.splitMoves = true;
  Loop(op);
}

TEST_F(PowerCutTest, ARolloverOntoAnExistingYearWhoseMovesMayReachTheNewFolderFirstLeavesBothYearsWhole) {
  const std::string next = MakeNextYear(home);
  ASSERT_EQ(OpenDatabase(fy->folder().c_str(), "08", 0), 1);
  Operation op{"a rollover onto an existing year (moves split)",
               [&] { EXPECT_EQ(DoRollover(next.c_str(), "Feb", 2009, 2009, 1, 0, 0), 1); }, 3, 4};
  op.splitMoves = true;
  Loop(op);
}

TEST_F(PowerCutTest, AYearDeletionLeavesTheYearWholeOrGone) {
  MakeNextYear(home);
  ASSERT_EQ(OpenDatabase(fy->folder().c_str(), "08", 0), 1);
  Loop({"a year deletion", [&] { EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1); }, 1, 4});
}

TEST_F(PowerCutTest, SavingThePreferencesLeavesTheOldOnesOrTheNewOnes) {
  XferConfig(0);
  BackupMode = 2;
  StretchPicture = 1;
  std::snprintf(BackgroundColourName, sizeof BackgroundColourName, "Grey - Deep");
  Loop({"saving the preferences", [] { EXPECT_EQ(XferConfig(1), 1); }, 1, 6});
}

}  // namespace

// A journal kept aside that cannot be used (cut), set aside for good by
// the way out the start offers: a cut at any step of that start leaves it
// whole under one of its two names, and the next start asks again or finds
// it set aside.
TEST_F(PowerCutTest, TheWayOutOfAJournalKeptAsideThatCannotBeUsedLeavesItWhole) {
  const std::string next = home + "/fy2009";
  ASSERT_TRUE(StoppedWhere(Past({"moving-in.mark"}, 1), [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }));
  CloseDataFiles();
  failing_calls::Unreadable("yearop409.jnl", EIO);
  NextStart();
  failing_calls::Unreadable("", 0);
  const std::vector<ParkedYearJournal> parked = ParkedYearJournals(home.c_str());
  ASSERT_EQ(parked.size(), 1u);
  const std::string bytes = FileBytes(parked[0].path).substr(0, 40);
  WriteBytes(parked[0].path, bytes);
  // Declined once: the year's own journal is undone meanwhile.
  automation::SetResponder([](const automation::ModalInfo& info) { return info.caption == "Question" ? 8 : IDOK; });
  automation::AlwaysAnswer("Progress", "", IDOK);
  NextStart();
  texts = &AnswerEveryBox();
  automation::AlwaysAnswer("Progress", "", IDOK);
  ASSERT_TRUE(std::filesystem::exists(parked[0].path));
  // Then every year opened, as the judgement of each disk does: the marks
  // for the check it leaves are taken at the years' opens.
  Operation wayOut{"a start setting a journal kept aside that cannot be used aside",
                   [this] {
                     NextStart();
                     std::vector<std::string> problems;
                     bool said = false;
                     CheckEveryYear(&problems, &said);
                   },
                   1, 6};
  wayOut.judgeWords = false;
  Loop(wayOut);
  EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty());
  EXPECT_EQ(FileBytes(parked[0].path + ".unreadable"), bytes);
}

// A rollover stopped at "Move" whose year's journal cannot be read: the
// start keeps its journal aside, and once the year's journal can be read a
// later start puts it back and undoes the rollover. A cut at any step of
// either start leaves the books whole and the journal where a start finds
// it.
TEST_F(PowerCutTest, AJournalKeptAsideAndPutBackLeavesTheBooksWhole) {
  const std::string next = home + "/fy2009";
  ASSERT_TRUE(StoppedWhere(Past({"moving-in.mark"}, 1), [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }));
  CloseDataFiles();
  failing_calls::Unreadable("yearop409.jnl", EIO);
  Operation keep{"a start keeping a journal aside", [] { NextStart(); }, 1, 6};
  keep.judgeWords = false;
  Loop(keep);
  failing_calls::Unreadable("", 0);
  ASSERT_EQ(ParkedYearJournals(home.c_str()).size(), 1u);
  Operation settle{"a start settling a journal kept aside", [] { NextStart(); }, 1, 4};
  settle.judgeWords = false;
  Loop(settle);
  EXPECT_TRUE(ParkedYearJournals(home.c_str()).empty());
  EXPECT_FALSE(std::filesystem::exists(YearJournalPath(home.c_str())));
}
