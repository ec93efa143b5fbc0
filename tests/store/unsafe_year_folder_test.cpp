// A year's folder the program cannot trust as it finds it: one it cannot
// read, and one whose record files are symbolic links to files elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/BoxesShown.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/HalfDoneMark.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/YearOperation.h"

namespace fs = std::filesystem;

using K = YearOperationKind;
using S = YearOperationState;
using file_tree::Tree;
using file_tree::TreeOf;

namespace {

class UnsafeYearFolderTest : public testing::Test {
 protected:
  // The year's transactions file, closed, given a second name outside its
  // folder (a copy of the folder made with links): its path.
  std::string TransactionsWithASecondNameOutside(const fixture::FiscalYear& fy) const {
    const std::string trans = fixture::FilePath(fy, "trans");
    const std::string other = outside + "/" + fs::path(trans).filename().string();
    fs::copy_file(trans, other, fs::copy_options::overwrite_existing);
    fs::remove(trans);
    fs::create_hard_link(other, trans);
    return trans;
  }
  void SetUp() override {
    char base[] = "/tmp/unsafe-year-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    folder = home + "/fy2008";
    outside = home + "/elsewhere";
    fs::create_directories(folder);
    fs::create_directories(outside);
    for (const char* name : {"acct408.dat", "trans408.dat"}) Write(folder, name, std::string("old ") + name);
    Write(outside, "trans408.dat", "not the year's");
  }
  void TearDown() override {
    failing_calls::RefuseFolder("");
    fs::remove_all(home);
  }
  static void Write(const std::string& in, const std::string& name, const std::string& bytes) {
    std::ofstream(in + "/" + name, std::ios::binary) << bytes;
  }

  std::string home, folder, outside;
};

// Listing the folder fails: told as the folder's permissions, never as a
// journal that could not be read or books that may not be whole, and the
// restore (which would put older books over these) is not named.
TEST_F(UnsafeYearFolderTest, AFolderThatCannotBeReadIsToldAsThatAndNothingElse) {
  failing_calls::RefuseFolder(folder, EACCES);
  const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
  const Outcome unmarked = RemoveHalfDoneMark(folder, "08", home);
  failing_calls::RefuseFolder("");
  for (const Outcome& refused : {opened, unmarked}) {
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(), EACCES);
    const std::string& text = refused.Text();
    EXPECT_NE(text.find(folder + " cannot be read: permission denied; give the folder back its permissions"),
              std::string::npos)
        << text;
    for (const char* wrong : {"journal", "restore", "yearop", "not whole", "remove"})
      EXPECT_EQ(text.find(wrong), std::string::npos) << wrong << ": " << text;
  }
  // A folder not there is no such refusal: nothing half done lies in it.
  EXPECT_TRUE(FinishOrUndoHalfDoneOperation(home + "/gone", "08"));
}

// The open refuses a year whose record file is a link, naming it, and a
// record file is never opened through one; nothing outside the year's
// folder is written.
TEST_F(UnsafeYearFolderTest, ARecordFileThatIsALinkIsNeverOpenedAndRefusesTheYear) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  const std::string trans = fixture::FilePath(fy, "trans");
  fs::copy_file(trans, outside + "/trans408.dat", fs::copy_options::overwrite_existing);
  fs::remove(trans);
  fs::create_symlink(outside + "/trans408.dat", trans);
  const Tree before = TreeOf(outside);
  int opened = 1;
  const std::string shown = ShownWhile([&] { opened = OpenDatabase(fy.folder().c_str(), "08", 0); });
  EXPECT_EQ(opened, 0);
  EXPECT_NE(shown.find(trans + " is a symbolic link"), std::string::npos) << shown;
  EXPECT_EQ(TreeOf(outside), before);
  errno = 0;
  const OwnedFolder year = OwnedFolder::Open(fy.folder());
  EXPECT_EQ(OpenRecordFile(&year, NameIn(trans)), nullptr);
  EXPECT_EQ(errno, ELOOP);
}

// A year copied with links (cp -al) has every record file a second name of
// the original's: one refusal names them all, each with what it is, so
// the treasurer mends the folder once and not one file per open.
TEST_F(UnsafeYearFolderTest, EveryLinkedRecordFileIsNamedInOneRefusal) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(fy.folder()))
    if (e.is_regular_file() && e.path().extension() == ".dat") files.push_back(e.path().string());
  ASSERT_GT(files.size(), 2u);
  for (const std::string& file : files) {
    const std::string original = outside + "/" + fs::path(file).filename().string();
    fs::copy_file(file, original, fs::copy_options::overwrite_existing);
    fs::remove(file);
    if (&file == &files.front()) fs::create_symlink(original, file);
    else fs::create_hard_link(original, file);
  }
  int opened = 1;
  const std::string shown = ShownWhile([&] { opened = OpenDatabase(fy.folder().c_str(), "08", 0); });
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << "one refusal: " << shown;
  EXPECT_NE(shown.find(files.front() + " is a symbolic link"), std::string::npos) << shown;
  for (std::size_t i = 1; i < files.size(); ++i)
    EXPECT_NE(shown.find(files[i] + " is a hard link"), std::string::npos) << files[i] << ": " << shown;
}

// The look the start's tidy, the rollover's choice of a folder and the
// previous year's checks make for a half-done operation: only a folder not
// there holds none. A folder that cannot be listed or looked into, or is
// no folder, may hold one (its working folders kept, the year not free),
// whatever it holds.
TEST_F(UnsafeYearFolderTest, OnlyAFolderNotThereHoldsNoHalfDoneOperation) {
  const std::string journal = YearOperationPath(folder, "08");
  const std::string file = home + "/a-file";
  Write(home, "a-file", "not a folder");
  const struct {
    const char* what;
    std::string at;
    bool journalThere;
    int refused;  // the folder cannot be listed nor anything below it looked at, with this error
    bool left;
  } cases[] = {
      {"nothing half-done", folder, false, 0, false},
      {"a journal", folder, true, 0, true},
      {"a folder not there", home + "/gone", false, 0, false},
      {"a journal in a folder that cannot be read", folder, true, EACCES, true},
      {"a folder that cannot be read", folder, false, EACCES, true},
      {"a folder whose disk fails", folder, false, EIO, true},
      {"a file where the folder belongs", file, false, 0, true},
  };
  for (const auto& c : cases) {
    if (c.journalThere) Write(folder, fs::path(journal).filename().string(), "journal");
    if (c.refused) failing_calls::RefuseFolder(c.at, c.refused);
    const bool left = HalfDoneOperationLeft(c.at, "08");
    failing_calls::RefuseFolder("");
    fs::remove(journal);
    EXPECT_EQ(left, c.left) << c.what;
  }
}

// The open's look for links is the look each load already makes at the
// file it opened: an ordinary open looks at none of the files it loads by
// its name, and whatever else looks at the rest looks at each once.
TEST_F(UnsafeYearFolderTest, AnOrdinaryOpenLooksAtNoFileItLoadsByItsName) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  const struct {
    const char* stem;
    int looks;
  } cases[] = {{"acct", 0}, {"trans", 0}, {"suppt", 0}, {"subac", 0}, {"sched", 0}, {"resrv", 1}, {"part", 1}};
  for (const auto& c : cases) {
    failing_calls::CountLooks(fs::path(fixture::FilePath(fy, c.stem)).filename().string());
    const int opened = OpenDatabase(fy.folder().c_str(), "08", 0);
    const int looks = failing_calls::LooksCounted();
    failing_calls::CountLooks("");
    EXPECT_EQ(opened, 1) << c.stem;
    EXPECT_EQ(looks, c.looks) << c.stem;
  }
}

// A stopped change's journal is never applied through a record file with a
// second name: the year is refused naming it before anything is written,
// the other name's bytes as they were and the journal kept.
TEST_F(UnsafeYearFolderTest, AStoppedChangeIsNeverWrittenThroughASecondName) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  const std::string trans = TransactionsWithASecondNameOutside(fy);
  PostingJournalEntry entry;
  entry.name = fs::path(trans).filename().string();
  entry.offset = 0;
  entry.bytes = std::vector<unsigned char>(16, 0x5a);
  const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
  std::ofstream(journal, std::ios::binary) << MakePostingJournal({entry});
  const Tree before = TreeOf(outside);
  int opened = 1;
  const std::string shown = ShownWhile([&] { opened = OpenDatabase(fy.folder().c_str(), "08", 0); });
  EXPECT_EQ(opened, 0);
  EXPECT_NE(shown.find(trans + " is a hard link"), std::string::npos) << shown;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << shown;
  EXPECT_EQ(TreeOf(outside), before);
  EXPECT_TRUE(fs::exists(journal));
}

// A stopped change's journal that cannot be applied (it cannot be read)
// in a year whose record file has a second name: the year is refused
// naming it, and nothing is written into its folder, not even the mark
// that asks for the integrity check.
TEST_F(UnsafeYearFolderTest, AYearRefusedForALinkTakesNoMarkFromAJournalItCouldNotApply) {
  fixture::FiscalYear fy;
  CloseDataFiles();
  const std::string trans = TransactionsWithASecondNameOutside(fy);
  const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
  std::ofstream(journal, std::ios::binary) << "a journal that cannot be read";
  const Tree before = TreeOf(fy.folder());
  failing_calls::Unreadable(PostingJournalFileName("08"), EIO);
  int opened = 1;
  const std::string shown = ShownWhile([&] { opened = OpenDatabase(fy.folder().c_str(), "08", 0); });
  failing_calls::Unreadable("", 0);
  EXPECT_EQ(opened, 0);
  EXPECT_NE(shown.find(trans + " is a hard link"), std::string::npos) << shown;
  EXPECT_EQ(TreeOf(fy.folder()), before) << shown;
}

// A restore's or a rollover's working folder holding a link under a name
// it would move in (a year's folder copied in, or crafted): refused,
// naming it, nothing moved.
TEST_F(UnsafeYearFolderTest, ARestoreOrRolloverNeverMovesALinkIn) {
  const struct {
    const char* work;
    K operation;
    S state;
  } cases[] = {{".restore-1.2-3", K::kRestore, S::kCommit}, {".rollover-1.2-3-0", K::kRollover, S::kMove}};
  for (const auto& c : cases) {
    const std::string work = folder + "/" + c.work;
    fs::create_directories(work);
    fs::create_symlink(outside + "/trans408.dat", work + "/trans408.dat");
    const YearOperation op{c.operation, c.state, "2008", c.work, false, {"trans408.dat"}, {}};
    const Tree before = TreeOf(home);
    // Begun: refused before its journal is written.
    const Outcome begun = BeginYearOperation(folder, "08", op);
    ASSERT_FALSE(begun) << c.work;
    EXPECT_NE(begun.Text().find(work + "/trans408.dat is a symbolic link"), std::string::npos) << begun.Text();
    EXPECT_EQ(TreeOf(home), before) << c.work;
    // A restore's journal found so: kept, the year refused.
    if (c.operation == K::kRestore) {
      ASSERT_TRUE(WriteYearOperation(folder, "08", op));
      const Tree journaled = TreeOf(home);
      const Outcome opened = FinishOrUndoHalfDoneOperation(folder, "08");
      ASSERT_FALSE(opened);
      EXPECT_NE(opened.Text().find(work + "/trans408.dat is a symbolic link"), std::string::npos) << opened.Text();
      EXPECT_EQ(TreeOf(home), journaled);
      fs::remove(YearOperationPath(folder, "08"));
    }
    fs::remove_all(work);
  }
}

}  // namespace
