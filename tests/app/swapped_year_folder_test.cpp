// A restore, a rollover onto an existing year and a year deletion, with the
// year's folder swapped at each of their stop points in turn while they go
// on: replaced by a copy of itself (as a sync tool or a hand leaves it),
// moved away, or swapped for a link to such a copy. Every later step is made
// in the folder the operation opened and holds, or the operation is refused
// and says so: the folder now under the year's name (or behind the link) is
// never written, and nothing is made under that name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/YearJournal.h"
#include "common/StopPoint.h"
#include "store/FileTree.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// How the year's folder is swapped while the operation runs.
enum class Swap { kCopy, kMovedAway, kLink };
const char* const kSwapWords[] = {"replaced by a copy of itself", "moved away", "swapped for a link to a copy"};

// What a run with the swap at stop point `k` found.
struct SwapRun {
  bool swapped = false;       // the operation reached stop point `k`
  std::string where;          // that stop point
  std::string problems;       // what was written where it must not be
};

class SwappedYearFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    next = MakeNextYear(home);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  }
  void TearDown() override {
    SetStopPointHook(nullptr);
    FreeYearList();
  }

  // Runs `operation` in a child process whose year's folder `folder` is
  // swapped the `how` way at its stop point number `k`, then goes on to its
  // end. `committedThere`: whether, once swapped, the folder under the
  // year's name may be changed by the year's own open after the operation
  // committed (the open of the year the list names then carries out what
  // its journal there says), the held folder holding `journal` at that
  // state when swapped.
  // `building` names what of the swapped-in folder the store's own opens of
  // the year being built still reach by their paths (a rollover's working
  // folder): written there the operation must be refused, and the books
  // there are still never written.
  SwapRun RunSwapped(int k, Swap how, const std::string& folder, const std::function<void()>& operation,
                     const std::string& committedJournal, const char* building) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // The child opens 2008 itself: the lock the parent holds on it (kept
    // past the close until another folder is locked) would refuse the
    // child's reopen of it at the operation's end.
    CloseDataFiles();
    EXPECT_TRUE(LockYearFolder(home));
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      if (OpenDatabase(fy.folder().c_str(), "08", 0) != 1) ::_exit(3);
      int n = 0;
      bool swapped = false, mayChange = false;
      std::size_t toldBefore = 0;
      std::string where;
      Tree put;
      const std::string held = folder + ".held", elsewhere = folder + ".elsewhere";
      const std::string seen = how == Swap::kLink ? elsewhere : folder;
      SetStopPointHook([&](const char* what) {
        if (n++ != k || swapped) return;
        swapped = true;
        where = what;
        toldBefore = texts->size();
        std::error_code ec;
        fs::rename(folder, held, ec);
        if (how == Swap::kCopy) fs::copy(held, folder, fs::copy_options::recursive, ec);
        if (how == Swap::kLink) {
          fs::copy(held, elsewhere, fs::copy_options::recursive, ec);
          fs::create_directory_symlink(elsewhere, folder, ec);
        }
        put = TreeOf(seen);
        if (!committedJournal.empty())
          mayChange = FileBytes(held + "/" + committedJournal).find("State = Commit") != std::string::npos;
      });
      operation();
      std::string problems;
      if (swapped) {
        std::error_code ec;
        if (how == Swap::kMovedAway && fs::exists(fs::symlink_status(folder, ec)))
          problems += "something was made under the year's name " + folder + "\n";
        bool built = false;
        if (how != Swap::kMovedAway && !mayChange)
          for (const std::string& name : file_tree::Differing(TreeOf(seen), put)) {
            if (building && name.rfind(building, 0) == 0) built = true;
            else problems += "written in the folder swapped in: " + name + "\n";
          }
        // What the store wrote by path into the folder swapped in is never
        // the books, and the operation went no further.
        if (built && std::strcmp(CurrentFiscalYear, "2008") != 0)
          problems += "it took effect after writing into the folder swapped in\n";
        // Nothing was done into the folder under the year's name now.
        for (std::size_t i = toldBefore; i < texts->size(); ++i)
          if ((*texts)[i].find("has been restored into " + folder) != std::string::npos)
            problems += "told: " + (*texts)[i] + "\n";
      }
      if (!problems.empty() && std::getenv("KESTROVA_SWAP_SHOW")) problems += JoinedBoxTexts(*texts) + "\n";
      const std::string report = std::string(swapped ? "1" : "0") + where + "\n" + problems;
      const ssize_t written = ::write(fds[1], report.data(), report.size());
      (void)written;
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the operation crashed";
    SwapRun run;
    const std::size_t line = report.find('\n');
    run.swapped = !report.empty() && report[0] == '1';
    run.where = report.substr(1, line == std::string::npos ? std::string::npos : line - 1);
    run.problems = line == std::string::npos ? std::string() : report.substr(line + 1);
    return run;
  }

  // The swap at every stop point of the operation in turn, each way, the
  // installation laid afresh by `lay` before each run.
  void SwapEverywhere(const char* what, const std::function<void()>& lay, const std::function<void()>& operation,
                      const std::string& committedJournal = std::string(), const char* building = nullptr) {
    int runs = 0;
    for (const Swap how : {Swap::kCopy, Swap::kMovedAway, Swap::kLink}) {
      for (int k = 0; k < 1000; ++k) {
        lay();
        const SwapRun run = RunSwapped(k, how, next, operation, committedJournal, building);
        CloseDataFiles();
        if (!run.swapped) break;
        ++runs;
        EXPECT_EQ(run.problems, "") << what << ", its year's folder " << kSwapWords[static_cast<int>(how)]
                                    << " before " << run.where;
      }
    }
    EXPECT_GT(runs, 30) << what;
    std::printf("[ swaps    ] %s: %d\n", what, runs);
  }

  // The installation laid as `tree` with the configuration `config`, 2008
  // open.
  void LayAgain(const Tree& tree, const std::string& config) {
    CloseDataFiles();
    file_tree::LayTree(home, tree);
    WriteBytes(ConfigFileName, config);
    FreeYearList();
    ASSERT_EQ(ReadWriteConfig(0), 1);
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  }

  fixture::FiscalYear fy;
  std::string home, next;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(SwappedYearFolderTest, ARestoreGoesOnOnlyInTheFolderItHolds) {
  const std::string backup = home + "/backup09";
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  BackupData(backup.c_str());
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  CloseDataFiles();
  const Tree laid = TreeOf(home);
  const std::string config = FileBytes(ConfigFileName);
  SwapEverywhere(
      "a restore", [&] { LayAgain(laid, config); },
      [&] { RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES | BACKUP_PROGRAM_FILES); });
}

// A restore of a year the list does not name, its folder moved away once
// the restore committed there: finished in the folder it holds, which the
// words say, and the list never names the folder under the year's name,
// which it did not restore.
TEST_F(SwappedYearFolderTest, ARestoreOfAnUnlistedYearListsNoFolderItDidNotRestoreInto) {
  const std::string backup = home + "/backup09", held = next + ".held";
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  BackupData(backup.c_str());
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  RemoveYearNode("2009");
  ASSERT_EQ(ReadWriteConfig(1), 1);
  texts->clear();
  bool swapped = false;
  SetStopPointHook([&](const char* what) {
    if (swapped || std::string(what) != next + "/acct409.dat") return;
    swapped = true;
    fs::rename(next, held);
    fs::create_directory(next);
  });
  RestoreData(next.c_str(), backup.c_str(), "09", 1, BACKUP_RECORD_FILES);
  SetStopPointHook(nullptr);
  ASSERT_TRUE(swapped);
  const std::string told = JoinedBoxTexts(*texts);
  EXPECT_NE(told.find("has been restored into the folder that was " + next + " when the restore began"),
            std::string::npos) << told;
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr) << told;
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_TRUE(fs::is_empty(next));
  // The books restored whole where the restore worked.
  EXPECT_FALSE(fs::exists(held + "/" + YearOperationName("09")));
  CloseDataFiles();
  EXPECT_EQ(OpenDatabase(held.c_str(), "09", 0), 1);
}

TEST_F(SwappedYearFolderTest, ARolloverOntoAnExistingYearGoesOnOnlyInTheFolderItHolds) {
  CloseDataFiles();
  const Tree laid = TreeOf(home);
  const std::string config = FileBytes(ConfigFileName);
  SwapEverywhere(
      "a rollover onto an existing year", [&] { LayAgain(laid, config); },
      [&] { DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0); }, YearOperationName("09"), ".rollover-");
}

TEST_F(SwappedYearFolderTest, AYearDeletionGoesOnOnlyInTheFolderItHolds) {
  CloseDataFiles();
  const Tree laid = TreeOf(home);
  const std::string config = FileBytes(ConfigFileName);
  SwapEverywhere(
      "a year deletion", [&] { LayAgain(laid, config); },
      [&] { DeleteFiscalYear(FindYearNode("2009", 0, &YearList)); });
}

}  // namespace
