// The steps of a year operation's carrying out that leave no trace in its
// end state: what its journal may name, the folder flushes between its
// renames and removals, how a later state reaches the disk, and what a
// restore or an undo leaves of what was there before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/DataFiles.h"
#include "store/FileTree.h"
#include "store/SetAsideBooks.h"
#include "store/YearOperation.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

using K = YearOperationKind;
using S = YearOperationState;
using file_tree::Tree;
using file_tree::TreeOf;

namespace {

// Where `call` first stands in `log` at or after `from` (the log's size
// when it does not).
long After(const std::vector<std::string>& log, const std::string& call, long from = 0) {
  return std::find(log.begin() + from, log.end(), call) - log.begin();
}

class YearOperationStepsTest : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/year-op-steps-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    folder = home + "/fy2008";
    fs::create_directories(folder);
    for (const char* name : {"acct408.dat", "trans408.dat"}) Write(folder, name, std::string("old ") + name);
  }
  void TearDown() override { fs::remove_all(home); }
  static void Write(const std::string& in, const std::string& name, const std::string& bytes) {
    std::ofstream(in + "/" + name, std::ios::binary) << bytes;
  }
  std::string Work(const std::string& name) const {
    const std::string work = folder + "/" + name;
    fs::create_directories(work);
    return work;
  }

  std::string home, folder;
};

// A restore names the year's record files alone, a rollover's undo puts
// back the year's files alone: a backup's copy of a program file is for a
// deletion to remove, never to move into the year's place.
TEST_F(YearOperationStepsTest, ARestoreAndARolloverNameTheYearsFilesAlone) {
  const std::string copy = "cnfg" + std::string(DataFormatMajor()) + ".bu";
  const struct {
    const char* what;
    YearOperation op;
  } refused[] = {
      {"a restore of a backup's copy", {K::kRestore, S::kCommit, "2008", ".restore-1", false, {copy}, {}}},
      {"a rollover moving in a backup's copy", {K::kRollover, S::kMove, "2008", ".rollover-1", false, {copy}, {}}},
      {"an undo putting back a backup's copy",
       {K::kRollover, S::kUndo, "2008", ".rollover-1", false, {"acct408.dat"}, {copy}}},
      {"an undo putting back another year's file",
       {K::kRollover, S::kUndo, "2008", ".rollover-1", false, {"acct408.dat"}, {"acct409.dat"}}},
      {"an undo putting back a path", {K::kRollover, S::kUndo, "2008", ".rollover-1", false, {}, {"../acct408.dat"}}},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(CheckYearOperation(c.op, "08")) << c.what;
    YearOperation read;
    EXPECT_FALSE(ParseYearOperation(FormatYearOperation(c.op), &read)) << c.what;
  }
  EXPECT_TRUE(CheckYearOperation({K::kRollover, S::kUndo, "2008", ".rollover-1", false, {}, {"trans408.dat"}}, "08"));
}

// Books a stopped conversion left set aside beside its run mark go with
// the restore that replaces the year: left, the next open would put them
// back over the restored books.
TEST_F(YearOperationStepsTest, ARestoreDropsBooksSetAsideSoThatNoOpenPutsThemBack) {
  Write(folder, std::string("acct408.dat") + kSetAsideSuffix, "set aside");
  Write(folder, ConversionMarkName("08"), "");
  Write(Work(".restore-1.2-3"), "acct408.dat", "restored");
  ASSERT_TRUE(WriteYearOperation(folder, "08",
                                 {K::kRestore, S::kCommit, "2008", ".restore-1.2-3", false, {"acct408.dat"}, {}}));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));  // the next open
  // (The run mark is the wizard's own, which its next run settles.)
  EXPECT_EQ(TreeOf(folder), (Tree{{"acct408.dat", "restored"}, {ConversionMarkName("08"), ""}}));
}

// A move whose arrival reached the disk while its departure did not leaves
// a new file in both folders. Once the moves in began (the working
// folder's mark), the one in the year's folder is the rollover's and goes;
// a year's folder the rollover did not make stays, emptied or not.
TEST_F(YearOperationStepsTest, AnUndoAfterTheMovesInBeganTakesAFileInBothFoldersForTheRollovers) {
  const Tree before = TreeOf(folder);
  const std::string work = Work(".rollover-1.2-3-0");
  Write(work, "budge408.dat", "new");
  Write(work, "moving-in.mark", "");
  Write(folder, "budge408.dat", "new");
  ASSERT_TRUE(WriteYearOperation(folder, "08",
                                 {K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false, {"budge408.dat"}, {}}));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  EXPECT_EQ(TreeOf(folder), before);

  // Everything in the folder the rollover's: emptied by the undo, the
  // folder it found stays.
  const std::string empty = home + "/fy2009";
  fs::create_directories(empty + "/.rollover-1.2-3-0");
  Write(empty + "/.rollover-1.2-3-0", "moving-in.mark", "");
  Write(empty, "acct409.dat", "new");
  ASSERT_TRUE(WriteYearOperation(empty, "09",
                                 {K::kRollover, S::kMove, "2009", ".rollover-1.2-3-0", false, {"acct409.dat"}, {}}));
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(empty, "09"));
  EXPECT_TRUE(fs::is_directory(empty));
  EXPECT_TRUE(fs::is_empty(empty));
}

// The folder flushes no end state shows: each between the step it makes
// last and the step that relies on it.
TEST_F(YearOperationStepsTest, EachStepIsOnTheDiskBeforeTheStepThatReliesOnIt) {
  const std::string journal = YearOperationPath(folder, "08");
  {
    // A journal cut short goes, and its removal lasts.
    Write(folder, YearOperationName("08"), "Operation = Restore\r\nState = Com");
    FailingCalls calls;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
    const long removed = After(calls.Log(), "Unlink " + journal);
    ASSERT_LT(removed, calls.Count());
    EXPECT_LT(After(calls.Log(), "Sync " + folder, removed), calls.Count());
  }
  const std::string work = folder + "/.rollover-1.2-3-0";
  const YearOperation op{K::kRollover, S::kMove, "2008", ".rollover-1.2-3-0", false, {"trans408.dat"}, {}};
  Write(folder, "post408.jnl", "a change waiting");
  Write(Work(".rollover-1.2-3-0"), "trans408.dat", "new");
  {
    // The replaced books' journal is kept aside on the disk, in both
    // folders, before the first new file moves in.
    FailingCalls calls;
    ASSERT_TRUE(BeginYearOperation(folder, "08", op));
    const std::vector<std::string>& log = calls.Log();
    const long aside = After(log, "Rename " + work + "/post408.jnl.old~");
    const long in = After(log, "Rename " + folder + "/trans408.dat");
    ASSERT_LT(in, calls.Count());
    EXPECT_LT(After(log, "Sync " + folder, aside), in);
    EXPECT_LT(After(log, "Sync " + work, aside), in);
  }
  {
    // A later state replaces the journal whole (a copy renamed over it),
    // never written over it in place; the undo's puts back are on the
    // disk before the working folder, which held the kept files, goes.
    FailingCalls calls;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
    const std::vector<std::string>& log = calls.Log();
    EXPECT_EQ(After(log, "Open " + journal), calls.Count());
    const long undoWritten = After(log, "Rename " + journal);
    const long putBack = After(log, "Rename " + folder + "/trans408.dat", undoWritten);
    const long workGoes = After(log, "Unlink " + work + "/moving-in.mark", putBack);
    ASSERT_LT(workGoes, calls.Count());
    EXPECT_LT(After(log, "Sync " + folder, putBack), workGoes);
  }
  EXPECT_EQ(TreeOf(folder), (Tree{{"acct408.dat", "old acct408.dat"},
                                   {"post408.jnl", "a change waiting"},
                                   {"trans408.dat", "old trans408.dat"}}));
}

// A deletion's first state removes nothing, not even its journal: whoever
// opens the year before the configuration leaves it out undoes it.
TEST_F(YearOperationStepsTest, ADeletionBegunAtBuildRemovesNothing) {
  const Tree before = TreeOf(folder);
  ASSERT_TRUE(BeginYearOperation(folder, "08", {K::kDelete, S::kBuild, "2008", "", false, {"acct408.dat"}, {}}));
  Tree after = TreeOf(folder);
  EXPECT_EQ(after.erase(YearOperationName("08")), 1u);
  EXPECT_EQ(after, before);
}

}  // namespace
