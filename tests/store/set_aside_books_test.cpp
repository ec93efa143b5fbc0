// A year's books set aside while a conversion runs over them: put back
// whole when it fails or was stopped, dropped once it ended, every rename
// and removal reaching the disk with a flush of the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/OwnedFolder.h"
#include "store/FailingCalls.h"
#include "store/FileTree.h"
#include "store/OperationRecord.h"
#include "store/Records.h"
#include "store/SetAsideBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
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

// A look that does not answer (it fails, or says "not there" of a name that
// is there) never has the books set aside, put back or dropped wrongly: the
// set-aside and the put-back need no look (a rename says what it found),
// what a start finds set aside is decided from one listing of the folder,
// and a drop or put-back is taken for done only once a listing shows
// nothing left set aside.
TEST_F(SetAsideBooksTest, NoLookThatDidNotAnswerLosesOrMixesTheBooks) {
  const Tree books = TreeOf(folder);
  YearOperation conversion;
  conversion.operation = YearOperationKind::kConversion;
  conversion.state = YearOperationState::kPutBack;
  conversion.year = "2008";
  const auto asBefore = [&] {
    Tree back = TreeOf(folder);
    back.erase("budge408.dat");  // a file the books never had stays as converted
    // A run mark whose removal failed after the put-back stays beside the
    // books (the wizard takes a listed year for the treasurer's, mark or
    // not).
    back.erase("movrane408.run");
    return back == books;
  };
  const auto nothingAside = [&] { return HoldsSetAsideBooks(YearFolder(folder, "08")).NotThere(); };
  for (const int error : {EIO, EACCES, ELOOP, ENOENT}) {
    SCOPED_TRACE(error);
    std::string told;
    // Stopped just after the set-aside, under the conversion's journal,
    // every look at a set-aside name failing: the books come back whole,
    // at once or once the looks answer again.
    file_tree::LayTree(folder, books);
    ASSERT_TRUE(BeginYearOperation(folder, "08", conversion));
    Convert();
    failing_calls::Unreadable(".kept", error, failing_calls::ReadFails::kAtLook);
    (void)FinishOrUndoHalfDoneOperation(folder, "08", &told);
    failing_calls::Unreadable("", 0);
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
    EXPECT_TRUE(asBefore()) << "stopped after the set-aside";
    EXPECT_TRUE(nothingAside());
    // An earlier version's books set aside beside its run mark (no
    // journal), the look at the mark failing: never dropped for want of a
    // mark the look could not see.
    file_tree::LayTree(folder, books);
    ASSERT_TRUE(SetAsideBooks(YearFolder(folder, "08")));
    Write("movrane408.run", "");
    Convert();
    failing_calls::Unreadable("movrane408.run", error, failing_calls::ReadFails::kAtLook);
    (void)FinishOrUndoHalfDoneOperation(folder, "08", &told);
    failing_calls::Unreadable("", 0);
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
    EXPECT_TRUE(asBefore()) << "an earlier version's, beside its mark";
    EXPECT_TRUE(nothingAside());
    // Stopped once the journal says "Drop" (the run's mark still there):
    // a look failing at one set-aside name never leaves it there to be put
    // back later over the converted year and what was posted into it.
    file_tree::LayTree(folder, books);
    ASSERT_TRUE(BeginYearOperation(folder, "08", conversion));
    Convert();
    Write("movrane408.run", "");
    YearOperation drop = conversion;
    drop.state = YearOperationState::kDrop;
    ASSERT_TRUE(WriteYearOperation(folder, "08", drop));
    failing_calls::Unreadable("acct408.dat.kept", error, failing_calls::ReadFails::kAtLook);
    const bool opened = static_cast<bool>(FinishOrUndoHalfDoneOperation(folder, "08", &told));
    failing_calls::Unreadable("", 0);
    if (opened) Write("trans408.dat", "converted, and posted to since");
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
    EXPECT_EQ(TreeOf(folder)["trans408.dat"], opened ? "converted, and posted to since" : "converted");
    EXPECT_EQ(TreeOf(folder)["acct408.dat"], "converted");
    EXPECT_TRUE(nothingAside());
    // The set-aside's own look at the treasurer's transactions failing:
    // set aside all the same, so that the conversion never writes over
    // them in place; put back whole.
    file_tree::LayTree(folder, books);
    failing_calls::Unreadable("trans408.dat", error, failing_calls::ReadFails::kAtLook);
    const Outcome aside = BeginYearOperation(folder, "08", conversion);
    failing_calls::Unreadable("", 0);
    ASSERT_TRUE(aside) << aside.Text();
    Convert();
    ASSERT_TRUE(FinishOrUndoHalfDoneOperation(folder, "08", &told));
    EXPECT_TRUE(asBefore()) << "the set-aside's look failing";
  }
}

// A kept copy ("<name>.old~") goes back under its name by a rename that
// never replaces: no look at the name decides it, so one that fails never
// has the old copy put over the file that took the name since.
// A file a copy run kept aside ("<name>.old~") goes back under its name
// when nothing took it, and goes only when the whole file it was kept for
// stands in its place: whatever else took the name (a folder, a link, a
// pipe, a stub) leaves the kept file, maybe the only copy, named as what
// it is; a look that cannot tell decides nothing.
TEST_F(SetAsideBooksTest, AKeptCopyGoesOnlyWhenTheWholeFileItWasKeptForStandsInItsPlace) {
  const std::string whole(2 * kTransactionRecordSize, 'w');
  const struct {
    const char* row;
    std::function<void()> take;  // what took "trans408.dat" (or not)
    int look;                    // an errno the look at "trans408.dat" fails with
    const char* now;             // what "trans408.dat" holds after ("" none, "<kept>" the kept copy)
    bool keptStays;
    const char* told;            // in the words of what is left in place, or of the failure
  } rows[] = {
      {"nothing", [] {}, 0, "<kept>", false, ""},
      {"the whole new file", [&] { Write("trans408.dat", whole); }, 0, "whole", false, ""},
      {"a stub of 3 bytes", [&] { Write("trans408.dat", "new"); }, 0, "new", true, "a file of 3 bytes"},
      {"a folder", [&] { fs::create_directory(folder + "/trans408.dat"); }, 0, "<folder>", true,
       "a folder where a file belongs"},
      {"a link", [&] { fs::create_symlink(folder + "/acct408.dat", folder + "/trans408.dat"); }, 0, "<link>", true,
       "a link"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo((folder + "/trans408.dat").c_str(), 0600), 0); }, 0, "<pipe>", true,
       "a pipe (FIFO)"},
      {"the whole new file, its look failing", [&] { Write("trans408.dat", whole); }, EIO, "whole", true,
       "cannot be looked at"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    fs::remove_all(folder + "/trans408.dat");
    Write("trans408.dat.old~", "old books");
    r.take();
    const OwnedFolder owner = OwnedFolder::Open(folder);
    bool changed = false;
    SetLookFailureHook([&](const std::string& path) { return path == folder + "/trans408.dat" ? r.look : 0; });
    const Outcome back = PutBackKeptAsideFile(owner, "trans408.dat.old~", &changed);
    SetLookFailureHook(nullptr);
    const std::string left = YearNamesLeftInPlace("The start");
    EXPECT_EQ(static_cast<bool>(back), r.look == 0) << back.Text();
    EXPECT_EQ(fs::exists(folder + "/trans408.dat.old~"), r.keptStays);
    const std::string name = folder + "/trans408.dat";
    const std::string now = fs::is_symlink(name)           ? "<link>"
                            : fs::is_directory(name)       ? "<folder>"
                            : fs::is_fifo(name)            ? "<pipe>"
                            : TreeOf(folder)["trans408.dat"] == "old books" ? "<kept>"
                            : TreeOf(folder)["trans408.dat"] == whole       ? "whole"
                                                                            : TreeOf(folder)["trans408.dat"];
    EXPECT_EQ(now, r.now);
    const std::string words = back ? left : back.Text();
    EXPECT_NE(words.find(r.told), std::string::npos) << words;
    // A pipe is told as a pipe, never as a folder.
    if (std::string(r.row) == "a pipe") {
      EXPECT_EQ(words.find("folder where"), std::string::npos) << words;
    }
  }
}

}  // namespace
