// A year operation's journal beside the books: its reading rules (and those
// of the mark an earlier version left), and the opener's step that finishes
// or undoes it from the year's folder alone, wherever that folder lies now.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/FileTree.h"
#include "store/HalfDoneMark.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

const char* const kWhole =
    "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = .restore-1.2-3\r\nName = acct408.dat\r\nEnd = 1\r\n";

TEST(YearOperationReading, OnlyAWholeJournalOfTheYearsOwnFilesReads) {
  const std::string whole = kWhole;
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"whole", whole, true},
      {"with LF line ends", "Operation = Conversion\nState = PutBack\nYear = 2008\nEnd = 1\n", true},
      {"the last line end missing", whole.substr(0, whole.size() - 2), false},
      {"the last line missing", whole.substr(0, whole.find("End")), false},
      {"empty", "", false},
      {"a key given twice", "State = Commit\r\n" + whole, false},
      {"an unknown line", "Folder = /x\r\n" + whole, false},
      {"a line after the end", whole + "Name = trans408.dat\r\n", false},
      {"a name with a path", "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nName = ../acct408.dat\r\nEnd = 1\r\n",
       false},
      {"a name not the year's", "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nName = acct409.dat\r\nEnd = 1\r\n",
       false},
      {"a working folder not one of the program's",
       "Operation = Restore\r\nState = Commit\r\nYear = 2008\r\nWork = books\r\nName = acct408.dat\r\nEnd = 1\r\n", false},
      {"a state its operation has not", "Operation = Restore\r\nState = Move\r\nYear = 2008\r\nWork = .restore-1\r\nEnd = 1\r\n",
       false},
      {"a year not of four digits", "Operation = Conversion\r\nState = Drop\r\nYear = 208\r\nEnd = 1\r\n", false},
      {"garbage", std::string("\x01\xff=\0zz", 6), false},
  };
  for (const auto& c : cases) {
    YearOperation op;
    EXPECT_EQ(static_cast<bool>(ParseYearOperation(c.text, &op)), c.reads) << c.what;
  }
  YearOperation op;
  ASSERT_TRUE(ParseYearOperation(whole, &op));
  EXPECT_EQ(FormatYearOperation(op), whole);
}

TEST(YearOperationReading, AnEarlierVersionsMarkReadsOnlyWholeAndTellsWhoseItIs) {
  const std::string whole = "Operation = Restore\r\nYear = 2008\r\nProgram Folder = /p\r\nTag = 1.2\r\n";
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"whole", whole, true},
      {"the last line end missing", whole.substr(0, whole.size() - 1), false},
      {"the tag line missing", whole.substr(0, whole.find("Tag")), false},
      {"a key given twice", "Year = 2008\r\n" + whole, false},
      {"an unknown line", "Name = x\r\n" + whole, false},
      {"a folder not a full path", "Operation = Restore\r\nYear = 2008\r\nProgram Folder = p\r\nTag = 1.2\r\n", false},
  };
  for (const auto& c : cases) {
    HalfDoneMark mark;
    EXPECT_EQ(static_cast<bool>(ParseHalfDoneMark(c.text, &mark)), c.reads) << c.what;
  }
  // A program folder that cannot be looked at has the tag "0.0", which
  // matches no mark's, not even one that says "0.0".
  EXPECT_EQ(ProgramFolderTag("/nonexistent/program"), "0.0");
  EXPECT_FALSE(IsHalfDoneMarkOf({"Restore", "2008", "/p", "0.0"}, "/nonexistent/program"));
  EXPECT_TRUE(IsHalfDoneMarkOf({"Restore", "2008", "/nonexistent/program", "0.0"}, "/nonexistent/program"));
}

class YearOperationTest : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/year-op-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    folder = home + "/fy2008";
    fs::create_directories(folder);
    for (const char* name : {"acct408.dat", "trans408.dat", "notes.txt"}) Write(name, std::string("old ") + name);
  }
  void TearDown() override { fs::remove_all(home); }
  void Write(const std::string& name, const std::string& bytes, const std::string& in = std::string()) const {
    std::ofstream((in.empty() ? folder : in) + "/" + name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A restore of acct408.dat built whole in its working folder, committed.
  YearOperation CommittedRestore() const {
    const std::string work = folder + "/.restore-1.2-3";
    fs::create_directories(work);
    Write("acct408.dat", "restored", work);
    YearOperation op{"Restore", "Commit", "2008", ".restore-1.2-3", false, {"acct408.dat"}, {}};
    EXPECT_TRUE(WriteYearOperation(folder, "08", op));
    return op;
  }

  std::string home;
  std::string folder;
};

TEST_F(YearOperationTest, TheJournalIsOnTheDiskWithItsFolderBeforeAnythingMoves) {
  FailingCalls calls;
  ASSERT_TRUE(WriteYearOperation(folder, "08", {"Conversion", "PutBack", "2008", "", false, {}, {}}));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  calls.Reset();
  ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Restore", "2008", "/p", "1.2"}));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  // Removed, the removal reaches the disk too.
  calls.Reset();
  ASSERT_TRUE(RemoveYearOperation(folder, "08"));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
}

// An earlier version's mark of a restore is finished only by the program
// folder that wrote it, from its journal: while that folder holds one the
// words send the treasurer to it; once the journal is gone (its start ran,
// or kept it aside) or the folder is, they name the restore alone.
TEST_F(YearOperationTest, AnEarlierVersionsMarkNamesItsProgramFolderOnlyWhileItHoldsItsJournal) {
  const std::string writer = home + "/other-install";
  fs::create_directories(writer);
  std::ofstream(ProgramYearJournalPath(writer), std::ios::binary) << "Operation = Restore\r\n";
  for (const int step : {0, 1, 2}) {
    const bool there = step == 0;
    if (step == 1) fs::rename(ProgramYearJournalPath(writer), ProgramYearJournalPath(writer) + ".unreadable");
    if (step == 2) fs::remove_all(writer);
    ASSERT_TRUE(WriteHalfDoneMark(folder, "08", {"Restore", "2008", writer, "1.2"}));
    const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Text().find("Start the program from " + writer) != std::string::npos, there) << opened.Text();
    EXPECT_NE(opened.Text().find("restore the year from a backup"), std::string::npos) << opened.Text();
  }
}

TEST_F(YearOperationTest, AnyOpenerFinishesACommittedRestoreWhereverTheYearsFolderLiesNow) {
  CommittedRestore();
  // The year's folder copied in from elsewhere (another machine, a stick):
  // its journal names files of the folder it is in.
  const std::string copy = home + "/copied";
  fs::copy(folder, copy, fs::copy_options::recursive);
  for (const std::string& where : {folder, copy}) {
    std::string told;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(where, "08", &told)) << where;
    EXPECT_NE(told.find("finished"), std::string::npos) << told;
    EXPECT_EQ(TreeOf(where), (Tree{{"acct408.dat", "restored"}, {"notes.txt", "old notes.txt"}})) << where;
  }
}

TEST_F(YearOperationTest, TheRestoreFlushesItsWorkingFolderBeforeItGoes) {
  CommittedRestore();
  FailingCalls calls;
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  const std::vector<std::string>& log = calls.Log();
  const auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
  const std::string work = folder + "/.restore-1.2-3";
  ASSERT_LT(at("Rename " + folder + "/acct408.dat"), static_cast<long>(log.size()));
  EXPECT_LT(at("Sync " + work), at("Unlink " + folder + "/" + YearOperationName("08")));
  EXPECT_LT(at("Rename " + folder + "/acct408.dat"), at("Sync " + work));
}

TEST_F(YearOperationTest, AStoppedRolloverIsUndoneAndACommittedOneFinishedByAnyOpener) {
  const Tree before = TreeOf(folder);
  const auto moveIn = [&](const char* state) {
    const std::string work = folder + "/.rollover-1.2-3-0";
    fs::create_directories(work);
    // trans408.dat was replaced (kept aside), budge408.dat brought where
    // nothing was, and the moves in began.
    fs::rename(folder + "/trans408.dat", work + "/trans408.dat.old~");
    ASSERT_TRUE(MarkRolloverMovingIn(work));
    Write("trans408.dat", "new");
    Write("budge408.dat", "new");
    ASSERT_TRUE(WriteYearOperation(folder, "08",
                                   {"Rollover", state, "2008", ".rollover-1.2-3-0", false,
                                    {"trans408.dat", "budge408.dat"}, {}}));
  };
  moveIn("Move");
  std::string told;
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
  EXPECT_NE(told.find("undone"), std::string::npos) << told;
  EXPECT_EQ(TreeOf(folder), before);

  moveIn("Commit");
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
  EXPECT_NE(told.find("finished"), std::string::npos) << told;
  EXPECT_EQ(Read("trans408.dat"), "new");
  EXPECT_EQ(Read("budge408.dat"), "new");
  EXPECT_FALSE(fs::exists(folder + "/.rollover-1.2-3-0"));
  EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08")));
}

TEST_F(YearOperationTest, AConversionStoppedOverTheBooksIsPutBackByAnyOpener) {
  const Tree before = TreeOf(folder);
  ASSERT_TRUE(WriteYearOperation(folder, "08", {"Conversion", "PutBack", "2008", "", false, {}, {}}));
  Write(ConversionMarkName("08"), "");
  ASSERT_TRUE(SetAsideBooks(YearFolder(folder, "08")));
  Write("acct408.dat", "converted half");
  ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08"));
  EXPECT_EQ(TreeOf(folder), before);
}

TEST_F(YearOperationTest, AJournalThatIsNotWholeWasNeverActedOnAndGoes) {
  const Tree before = TreeOf(folder);
  const std::string whole = kWhole;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Write(YearOperationName("08"), whole.substr(0, n));
    std::string told;
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told)) << n;
    EXPECT_FALSE(fs::exists(YearOperationPath(folder, "08"))) << n;
    EXPECT_EQ(TreeOf(folder), before) << n;
  }
}

TEST_F(YearOperationTest, AYearThatCannotBeMadeWholeIsRefusedWithTheWayToMakeItWhole) {
  // A committed restore whose working folder is gone with a file the year
  // never had: the year cannot be finished; the words name the restore,
  // which replaces it whole.
  YearOperation op = CommittedRestore();
  op.names.push_back("budge408.dat");
  ASSERT_TRUE(WriteYearOperation(folder, "08", op));
  fs::remove_all(folder + "/" + op.work);
  const Outcome refused = FinishOrUndoHalfDoneOperation(folder, "08");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Text().find(folder), std::string::npos);
  EXPECT_NE(refused.Text().find("restore the year from a backup"), std::string::npos) << refused.Text();
  // A journal that could not be looked at is never taken for none.
  const std::string loop = home + "/loop";
  fs::create_symlink(loop, loop);
  EXPECT_FALSE(FinishOrUndoHalfDoneOperation(loop, "08"));
  HalfDoneMark mark;
  EXPECT_FALSE(ReadHalfDoneMark(loop, "08", &mark));
}

}  // namespace
