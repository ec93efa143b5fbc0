// Another year's books in the loaded year's place are one switch: while one
// is in force a second is refused, touching nothing, so that however the
// two end, the loaded year comes back whole (its files, its tables, its
// journal) and takes its next change through its own journal.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unistd.h>

#include "common/ConfigFile.h"
#include "platform/testing/Automation.h"
#include "store/BoxesShown.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherYearFiles.h"
#include "store/PostingJournal.h"
#include "store/YearOperationFolder.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

namespace fs = std::filesystem;

namespace {

static_assert(!std::is_copy_constructible_v<OtherYearFiles> && !std::is_move_constructible_v<OtherYearFiles>,
              "the switch lives where it was made");

// A deposit of 10.00 from fundraising (520) into 101 in the loaded year.
int Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 1000, "DEP5", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1000;
  d->lines[0].factor = 1;
  return AddTransaction(&t, d->lines, d->splits, d->shares);
}

// 2007 beside the fixture's 2008: the fixture's books under that year's
// names, in a folder of their own.
struct PreviousYear {
  explicit PreviousYear(const fixture::FiscalYear& fy) : folder(fy.home() + "/fy2007") {
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(fy.folder())) {
      std::string name = e.path().filename().string();
      if (const auto at = name.find("408"); at != std::string::npos && e.path().extension() == ".dat") {
        name.replace(at, 3, "407");
        fs::copy_file(e.path(), folder + "/" + name);
      }
    }
    std::snprintf(node.year, sizeof node.year, "2007");
    std::snprintf(node.folder, sizeof node.folder, "%s", folder.c_str());
  }
  std::string folder;
  FiscalYearNode node{};
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OtherYearFilesTest, ASecondSwitchIsRefusedWhileOneIsInForceAndTheLoadedYearComesBackWhole) {
  fixture::FiscalYear fy;
  PreviousYear before(fy);
  const std::string& previous = before.folder;
  const FiscalYearNode& node = before.node;
  // The loaded year's journal open after a posting.
  ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
  const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
  ASSERT_TRUE(fs::exists(journal));
  const std::string loadedTrans = TransPath;
  const int rows = TransTable.rowCount;

  auto first = std::make_unique<OtherYearFiles>(previous.c_str(), &node);
  ASSERT_TRUE(first->Loaded());
  const std::string theirs = TransPath;
  EXPECT_NE(theirs, loadedTrans);
  std::unique_ptr<OtherYearFiles> second;
  const std::string told = ShownWhile([&] { second = std::make_unique<OtherYearFiles>(previous.c_str(), &node); });
  EXPECT_FALSE(second->Loaded());
  EXPECT_NE(told.find("the books of another fiscal year are in the loaded year's place"), std::string::npos) << told;
  EXPECT_EQ(std::string(TransPath), theirs) << "the switch in force stays";
  // Ended first in, first out.
  first.reset();
  EXPECT_EQ(std::string(TransPath), loadedTrans);
  second.reset();
  EXPECT_EQ(std::string(TransPath), loadedTrans);
  EXPECT_EQ(TransTable.rowCount, rows);
  EXPECT_TRUE(fs::exists(journal)) << "the loaded year's journal is still open";
  EXPECT_FALSE(fs::exists(previous + "/" + PostingJournalFileName("07")));
  // The loaded year takes its next change, through its own journal; and a
  // switch goes again once none is in force.
  ShownWhile([] { EXPECT_EQ(Deposit(), 1); });
  EXPECT_EQ(TransTable.rowCount, rows + 1);
  OtherYearFiles again(previous.c_str(), &node);
  EXPECT_TRUE(again.Loaded());
  EXPECT_TRUE(again.Restore());
}

// The switch back meets a disk that fails: the loaded year's transactions
// (or support lines) not read again whole, shown short or as the year
// before's. Told once, in one box holding what failed, the system's words
// for it and the way (the load's own box is not shown first); until the
// year is opened again no change is taken (a posting would go over a
// transaction the table does not show); the open brings it back to work.
TEST(OtherYearFilesTest, ALoadedYearNotReadBackWholeTakesNoChangeUntilItIsOpenedAgain) {
  struct Case {
    const char* stem;
    int error;
    bool atOpen;  // else at its read
  };
  for (const Case& c : {Case{"trans", EIO, false}, Case{"trans", EIO, true}, Case{"suppt", EIO, true},
                        Case{"suppt", ENOSPC, true}, Case{"suppt", EIO, false}}) {
    SCOPED_TRACE(std::string(c.stem) + " " + std::strerror(c.error) + (c.atOpen ? " at its open" : " at its read"));
    fixture::FiscalYear fy;
    PreviousYear before(fy);
    const int rows = TransTable.rowCount;
    ASSERT_GT(rows, 0);
    const std::string trans = fixture::FilePath(fy, "trans"), support = fixture::FilePath(fy, "suppt");
    const std::string transBytes = Bytes(trans), supportBytes = Bytes(support);
    {
      OtherYearFiles other(before.folder.c_str(), &before.node);
      ASSERT_TRUE(other.Loaded());
      const std::string file = fixture::FilePath(fy, c.stem);
      if (c.atOpen) {
        // The record files are opened to be written too.
        failing_calls::Watch(fy.folder());
        failing_calls::ArmOn("openat", file, c.error);
        failing_calls::AlsoOn("open", file, c.error);
      } else {
        failing_calls::Unreadable(file, c.error, failing_calls::ReadFails::kAtRead);
      }
      bool restored = true;
      const std::string told = ShownWhile([&] { restored = other.Restore(); });
      EXPECT_TRUE(!c.atOpen || failing_calls::Failed());
      failing_calls::Disarm();
      failing_calls::Watch("");
      failing_calls::Unreadable("", 0);
      EXPECT_FALSE(restored);
      const std::string way = "End the program and start it again (or open another fiscal year, then this one)";
      EXPECT_NE(told.find("takes no change until it is opened again. " + way), std::string::npos) << told;
      EXPECT_EQ(std::count(told.begin(), told.end(), '|'), 1) << "one box: " << told;
      EXPECT_NE(told.find(c.atOpen ? "Failed open: " : "Failed read: " + file), std::string::npos) << told;
      EXPECT_NE(told.find(std::strerror(c.error)), std::string::npos) << "the reason: " << told;
    }
    // Refused, said so, and nothing of it reaches the disk.
    int added = 1;
    const std::string refused = ShownWhile([&] { added = Deposit(); });
    EXPECT_EQ(added, 0);
    EXPECT_NE(refused.find("takes no change until it is opened again"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("NULL RecIO"), std::string::npos) << refused;
    EXPECT_EQ(Bytes(trans), transBytes);
    EXPECT_EQ(Bytes(support), supportBytes);
    // Opened again, the year is whole and takes its next posting.
    ASSERT_EQ(fy.Reopen(), 1);
    EXPECT_EQ(TransTable.rowCount, rows);
    ShownWhile([] { EXPECT_EQ(Deposit(), 1); });
    EXPECT_EQ(TransTable.rowCount, rows + 1);
  }
}

// The year before's lines cannot be read (a disk whose reads fail): the
// switch tells it in one box, what failed with the system's words for it
// and that the year's lines are not shown; the loaded year comes back
// whole and takes its next posting.
TEST(OtherYearFilesTest, AYearBeforeWhoseLinesCannotBeReadIsToldInOneBox) {
  for (const char* stem : {"trans", "suppt"}) {
    SCOPED_TRACE(stem);
    fixture::FiscalYear fy;
    PreviousYear before(fy);
    const int rows = TransTable.rowCount;
    const std::string file = before.folder + "/" + stem + "407";
    failing_calls::Unreadable(file, EIO, failing_calls::ReadFails::kAtRead);
    std::unique_ptr<OtherYearFiles> other;
    const std::string told =
        ShownWhile([&] { other = std::make_unique<OtherYearFiles>(before.folder.c_str(), &before.node); });
    failing_calls::Unreadable("", 0);
    EXPECT_FALSE(other->Loaded());
    EXPECT_EQ(std::count(told.begin(), told.end(), '|'), 1) << "one box: " << told;
    EXPECT_NE(told.find("Failed read: " + file), std::string::npos) << told;
    EXPECT_NE(told.find(std::strerror(EIO)), std::string::npos) << told;
    EXPECT_NE(told.find("The lines of fiscal year 2007 are not shown or changed"), std::string::npos) << told;
    EXPECT_EQ(ShownWhile([&] { EXPECT_TRUE(other->Restore()); }), "");
    EXPECT_EQ(TransTable.rowCount, rows);
    ShownWhile([] { EXPECT_EQ(Deposit(), 1); });
    EXPECT_EQ(TransTable.rowCount, rows + 1);
  }
}

// A step of the switch's making that throws (here the box of a year that
// cannot be reached, or of its lines that cannot be read, left by a throw)
// leaves no switch in force: the loaded year is back whole, and the next
// switch goes.
TEST(OtherYearFilesTest, AThrowWhileTheSwitchIsMadeLeavesTheLoadedYearWholeAndNoSwitchInForce) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "its lines unreadable" : "its folder not there");
    fixture::FiscalYear fy;
    PreviousYear before(fy);
    const int rows = TransTable.rowCount;
    const std::string loadedTrans = TransPath;
    FiscalYearNode node = before.node;
    const std::string missing = fy.home() + "/gone";
    if (unreadable) failing_calls::Unreadable(before.folder + "/trans407", EIO, failing_calls::ReadFails::kAtRead);
    automation::SetResponder([](const automation::ModalInfo&) -> int { throw std::runtime_error("box"); });
    EXPECT_THROW(OtherYearFiles(unreadable ? before.folder.c_str() : missing.c_str(), &node), std::runtime_error);
    automation::ClearResponder();
    failing_calls::Unreadable("", 0);
    EXPECT_EQ(std::string(TransPath), loadedTrans);
    EXPECT_EQ(TransTable.rowCount, rows);
    ShownWhile([] { EXPECT_EQ(Deposit(), 1); });
    EXPECT_EQ(TransTable.rowCount, rows + 1);
    OtherYearFiles again(before.folder.c_str(), &before.node);
    EXPECT_TRUE(again.Loaded());
    EXPECT_TRUE(again.Restore());
  }
}

// The other year's journal goes while the switch still holds its folder:
// the hold is let go only after, so that no other program takes the folder
// while a journal of this one still lies there. At the journal's removal
// a second hold of this program is a second descriptor of its own lock
// (a folder it no longer holds would be locked anew, and refused, while a
// descriptor of the old lock is still open).
bool heldAtRemoval = false, lockedAtRemoval = false, removalSeen = false;
std::string lockedFolder;
void AtRemoval(const failing_calls::Change& change) {
  if (change.kind != failing_calls::Change::kRemoved || !change.path ||
      std::string(change.path).find(PostingJournalFileName("07")) == std::string::npos)
    return;
  removalSeen = true;
  HeldYearFolder again = HeldYearFolder::Open(lockedFolder, "07");
  heldAtRemoval = static_cast<bool>(again.Hold());
  const int fd = ::open(lockedFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  lockedAtRemoval = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
}

TEST(OtherYearFilesTest, TheOtherYearsJournalGoesBeforeItsLock) {
  fixture::FiscalYear fy;
  PreviousYear before(fy);
  lockedFolder = before.folder;
  {
    OtherYearFiles other(before.folder.c_str(), &before.node);
    ASSERT_TRUE(other.Loaded());
    // A posting in the other year makes its journal there.
    ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
    ASSERT_TRUE(fs::exists(before.folder + "/" + PostingJournalFileName("07")));
    failing_calls::Watch(before.folder);
    failing_calls::Observe(&AtRemoval);
    EXPECT_TRUE(other.Restore());
    failing_calls::Observe(nullptr);
    failing_calls::Watch("");
  }
  EXPECT_TRUE(removalSeen);
  EXPECT_TRUE(heldAtRemoval) << "the folder's hold was let go before its journal";
  EXPECT_TRUE(lockedAtRemoval) << "another program could take the folder";
  // And it is let go after.
  const int fd = ::open(before.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

}  // namespace
