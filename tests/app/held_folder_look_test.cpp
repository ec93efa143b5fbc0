// The look whether a year's folder is still the one an operation holds
// (StillAt: the deletion before and after its commit, the restore before
// its commit and after it, the listing of a year's own folder, the
// rollover), failing on the disk (EIO) at each of its places in turn.
// A look that failed says nothing of the folder: it is told as such ("could
// not be looked at: Input/output error"), never as a folder moved or
// replaced; before the operation's commit it is refused with the year as
// it was, after it the operation's own recovery finishes it, and the next
// start leaves the year whole: as before or as after, never a mix, never
// lost, no journal left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/YearJournal.h"
#include "common/OwnedFolder.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

class HeldFolderLookTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    next = MakeNextYear(home);
    backup09 = home + "/backup09";
    // 2009 as the data integrity check leaves it (the listing checks it),
    // backed up, then posted to: its books differ from the set's.
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
    ASSERT_EQ(CheckDataIntegrity(0), 1);
    BackupData(backup09.c_str());
    set = Records(backup09);
    AccountRecord account;
    ASSERT_EQ(ReadRecord(AcctFile, account, 0), 1);
    account.openingBalance += 500;
    ASSERT_EQ(WriteRecord(AcctFile, account, 0), 1);
    ASSERT_EQ(CheckDataIntegrity(0), 1);
    ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
    CloseDataFiles();
    before = Records(next);
    ASSERT_NE(set, before);
    listed = TreeOf(home);
    listedConfig = FileBytes(ConfigFileName);
    RemoveYearNode("2009");
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
    unlistedConfig = FileBytes(ConfigFileName);
  }
  void TearDown() override {
    SetLookFailureHook(nullptr);
    automation::ClearResponder();
    FreeYearList();
  }

  // 2009's record files in `folder` with their bytes.
  static Tree Records(const std::string& folder) {
    Tree records;
    for (const auto& [name, bytes] : Snapshot(folder))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0 && name.find("409") != std::string::npos)
        records[name] = bytes;
    return records;
  }
  // The installation as laid in SetUp, 2009 listed or not, 2008 open.
  void Lay(bool list2009) {
    CloseDataFiles();
    file_tree::LayTree(home, listed);
    WriteBytes(ConfigFileName, list2009 ? listedConfig : unlistedConfig);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  }
  // Runs `operation` with the `k`-th look at 2009's folder itself failing
  // (EIO), every box answered Yes or OK. The words it showed; `reached`:
  // whether it looked that often.
  std::string WithLookFailing(int k, const std::function<void()>& operation, bool* reached) {
    texts->clear();
    int n = 0;
    *reached = false;
    SetLookFailureHook([&](const std::string& path) {
      if (path != next || n++ != k) return 0;
      *reached = true;
      return EIO;
    });
    operation();
    SetLookFailureHook(nullptr);
    return JoinedBoxTexts(*texts);
  }
  // After the next start: whether 2009 is listed (in `folder`).
  static bool Listed2009(const std::string& folder) {
    const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
    return node && folder == node->folder;
  }

  // Each failed look in turn: never told as a folder moved; told as a look
  // that failed by one of `kinds` (each seen at least once: every place
  // was reached); then, after the next start, `whole` holds and no journal
  // is left. At least `least` runs.
  void EachLookFails(const char* what, bool list2009, const std::function<void()>& operation,
                     const std::vector<std::string>& kinds, const std::function<void(const std::string&)>& whole) {
    SCOPED_TRACE(what);
    std::set<std::string> seen;
    int runs = 0;
    for (int k = 0; k < 200; ++k) {
      ASSERT_NO_FATAL_FAILURE(Lay(list2009));
      bool reached = false;
      const std::string told = WithLookFailing(k, operation, &reached);
      if (!reached) break;
      ++runs;
      SCOPED_TRACE("the look number " + std::to_string(k) + " failed; told: " + told);
      for (const char* moved : {" was moved", "moved or replaced", "moved, replaced", "another folder under that name"})
        EXPECT_EQ(told.find(moved), std::string::npos) << moved;
      if (std::getenv("KESTROVA_LOOK_SHOW")) std::printf("%d: %s\n", k, told.c_str());
      for (const std::string& kind : kinds)
        if (told.find(kind) != std::string::npos) seen.insert(kind);
      NextStart();
      EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
      EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
      whole(told);
    }
    EXPECT_GT(runs, 2);
    for (const std::string& kind : kinds) EXPECT_TRUE(seen.count(kind)) << "never told: " << kind;
  }

  fixture::FiscalYear fy;
  std::string home, next, backup09, listedConfig, unlistedConfig;
  std::vector<std::string>* texts = nullptr;
  Tree listed, set, before;
};

TEST_F(HeldFolderLookTest, TheDeletionRefusesBeforeItsCommitAndFinishesAfterIt) {
  EachLookFails(
      "a deletion", true, [] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); },
      {"The deletion of fiscal year 2009 was not done; the year is unchanged: its folder " + next +
           " could not be looked at: Input/output error. Nothing was written",
       "FY09 is no longer in the list, but its folder " + next +
           " could not be looked at: Input/output error, so nothing of the year was removed from it yet"},
      [&](const std::string&) {
        // Refused: listed, its books whole; else gone at the next start.
        if (Listed2009(next)) {
          EXPECT_EQ(Records(next), before);
        } else {
          EXPECT_TRUE(Records(next).empty());
        }
      });
}

TEST_F(HeldFolderLookTest, TheRestoreRefusesBeforeItsCommitAndIsFinishedAfterIt) {
  EachLookFails(
      "a restore", true,
      [&] { RestoreData(next.c_str(), backup09.c_str(), "09", 0, BACKUP_RECORD_FILES); },
      {"The restore of fiscal year 2009 was not done: its folder " + next +
           " could not be looked at: Input/output error. Nothing was written",
       "The restore of fiscal year 2009 is not finished: its folder " + next +
           " could not be looked at: Input/output error, so the year is not listed there yet",
       "has been restored into the folder that was " + next + " when the restore began, but after the restore its "
           "folder " + next + " could not be looked at: Input/output error"},
      [&](const std::string&) {
        EXPECT_TRUE(Listed2009(next));
        const Tree now = Records(next);
        EXPECT_TRUE(now == before || now == set);
      });
}

TEST_F(HeldFolderLookTest, TheListingOfAYearsOwnFolderListsNothingWhileItsLookFails) {
  EachLookFails(
      "a listing of the year's own folder", false,
      [&] {
        char year[8] = "2009", folder[MAX_PATH];
        std::snprintf(folder, sizeof folder, "%s", next.c_str());
        int system = 0;
        XferRestore(1, year, folder, &system);
      },
      {"Fiscal year 2009 was not listed in " + next + ": its folder " + next +
       " could not be looked at: Input/output error. Nothing was written"},
      [&](const std::string& told) {
        EXPECT_EQ(Listed2009(next), told.find("Fiscal year 2009 is listed") != std::string::npos);
        EXPECT_EQ(Records(next), before);
      });
}

TEST_F(HeldFolderLookTest, TheRolloverOntoAYearIsRefusedWhileItsLookFails) {
  EachLookFails(
      "a rollover onto 2009", true, [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); },
      {"The rollover into fiscal year 2009 was not made: its folder " + next +
       " could not be looked at: Input/output error"},
      [&](const std::string&) {
        EXPECT_TRUE(Listed2009(next));
        // Refused or undone: 2008 stays current and 2009's books as they
        // were; else 2009 is current, rolled over anew.
        if (std::string(CurrentFiscalYear) == "2008") {
          EXPECT_EQ(Records(next), before);
        } else {
          EXPECT_STREQ(CurrentFiscalYear, "2009");
          EXPECT_NE(Records(next), before);
        }
        ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
        CloseDataFiles();
      });
}

}  // namespace
