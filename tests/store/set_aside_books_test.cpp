// A year's books set aside while a conversion runs over them: put back
// whole when it fails or was stopped, dropped once it ended, every rename
// and removal reaching the disk with a flush of the folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/FileTree.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

class SetAsideBooksTest : public testing::Test {
 protected:
  void SetUp() override {
    char base[] = "/tmp/set-aside-XXXXXX";
    ASSERT_NE(::mkdtemp(base), nullptr);
    home = base;
    folder = home + "/fy2008";
    fs::create_directories(folder);
    // The treasurer's books: record files, a journal waiting, the mark.
    for (const char* name : {"acct408.dat", "trans408.dat", "ag408_g.dat", "post408.jnl", "undo408.jnl",
                             "integrity.chk", "notes.txt"})
      Write(name, std::string("books of ") + name);
  }
  void TearDown() override { fs::remove_all(home); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  }
  // What a conversion writes over the set-aside books.
  void Convert() const {
    for (const char* name : {"acct408.dat", "trans408.dat", "ag408_g.dat", "budge408.dat"})
      Write(name, "converted");
  }

  std::string home;
  std::string folder;
};

TEST_F(SetAsideBooksTest, BooksSetAsideComeBackWholeOrGoOnceTheConversionEnded) {
  const YearFolder year(folder, "08");
  const Tree books = TreeOf(folder);
  FailingCalls calls;
  ASSERT_TRUE(SetAsideBooks(year));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  EXPECT_TRUE(HoldsSetAsideBooks(year).There());
  // Nothing of the books, their journals or their mark is left in place
  // for the program or the conversion to take for the converted year's.
  for (const char* name : {"acct408.dat", "post408.jnl", "undo408.jnl", "integrity.chk"})
    EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
  Convert();
  calls.Reset();
  ASSERT_TRUE(PutBackSetAsideBooks(year));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  Tree back = TreeOf(folder);
  // A record file the books never had stays as the conversion wrote it.
  EXPECT_EQ(back["budge408.dat"], "converted");
  back.erase("budge408.dat");
  EXPECT_EQ(back, books);
  EXPECT_TRUE(HoldsSetAsideBooks(year).NotThere());

  ASSERT_TRUE(SetAsideBooks(year));
  Convert();
  calls.Reset();
  ASSERT_TRUE(DropSetAsideBooks(year));
  EXPECT_EQ(calls.Log().back(), "Sync " + folder);
  EXPECT_TRUE(HoldsSetAsideBooks(year).NotThere());
  EXPECT_EQ(TreeOf(folder)["acct408.dat"], "converted");
  EXPECT_FALSE(fs::exists(folder + "/post408.jnl"));
}

// A start finds books set aside: beside the conversion's run mark, the
// conversion never ended and they are put back (the mark goes); without
// it, only their removal was left.
TEST_F(SetAsideBooksTest, AStartPutsBackWhatAStoppedConversionSetAsideAndDropsWhatAFinishedOneLeft) {
  EXPECT_EQ(ConversionMarkName("08"), "movrane408.run");
  const Tree books = TreeOf(folder);
  const struct {
    bool marked;
    SetAsideRecovery what;
  } cases[] = {{true, SetAsideRecovery::kPutBack}, {false, SetAsideRecovery::kDropped}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    file_tree::LayTree(folder, books);
    const YearFolder year(folder, "08");
    if (c.marked) Write("movrane408.run", "");
    ASSERT_TRUE(SetAsideBooks(year));
    Convert();
    fs::remove(folder + "/budge408.dat");
    SetAsideRecovery what = SetAsideRecovery::kNone;
    ASSERT_TRUE(RecoverSetAsideBooks(year, &what));
    EXPECT_EQ(what, c.what);
    EXPECT_TRUE(HoldsSetAsideBooks(year).NotThere());
    EXPECT_FALSE(fs::exists(folder + "/movrane408.run"));
    EXPECT_EQ(TreeOf(folder)["acct408.dat"], c.marked ? "books of acct408.dat" : "converted");
    if (c.marked) {
      EXPECT_EQ(TreeOf(folder), books);
    }
    // Nothing set aside: nothing to do.
    ASSERT_TRUE(RecoverSetAsideBooks(year, &what));
    EXPECT_EQ(what, SetAsideRecovery::kNone);
  }
}

// The mark has no year in its name: while another year's books share the
// folder it is theirs too, and stays in place.
TEST_F(SetAsideBooksTest, TheMarkOfASharedFolderStaysInPlace) {
  Write("acct407.dat", "another year");
  const YearFolder year(folder, "08");
  ASSERT_TRUE(SetAsideBooks(year));
  EXPECT_TRUE(fs::exists(folder + "/integrity.chk"));
  EXPECT_FALSE(fs::exists(folder + "/integrity.chk.kept"));
  EXPECT_TRUE(fs::exists(folder + "/acct407.dat"));
}

TEST_F(SetAsideBooksTest, AFailedRenameIsAFailureNamingTheFile) {
  const YearFolder year(folder, "08");
  FailingCalls calls;
  calls.FailOn(filecalls::Call::Rename, "trans408.dat", ENOSPC);
  const Outcome aside = SetAsideBooks(year);
  EXPECT_FALSE(aside);
  EXPECT_EQ(aside.Error(), ENOSPC);
  EXPECT_NE(aside.Text().find("trans408.dat"), std::string::npos) << aside.Text();
  calls.Reset();
  ASSERT_TRUE(PutBackSetAsideBooks(year));
  EXPECT_EQ(TreeOf(folder)["acct408.dat"], "books of acct408.dat");
  EXPECT_TRUE(HoldsSetAsideBooks(year).NotThere());
}

}  // namespace
