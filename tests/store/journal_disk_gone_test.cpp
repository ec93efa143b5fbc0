// The year's journal when the disk under its folder goes while the year is
// open (a stick pulled, then mounted again, another folder to the system):
// its cut and its removal at the year's close fail (ENOTCONN), and what
// the close tells, once, is what the disk holds once it can be read:
// nothing when the journal there carries no change (the books hold every
// change once), the change it still carries when it does (its files hold
// it already, and the next open writes it again without a word more), and
// while the disk cannot be read, that this is not known and what the next
// open does (which then names a change it had to finish, and says nothing
// of one the files held whole, as the close said they would). A disk
// still there that fails is no disk gone: its failure is told as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "store/BoxesShown.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "support/LoopDrive.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 1000, "DEP5", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1000;
  d->lines[0].factor = 1;
  return AddTransaction(&t, d->lines, d->splits, d->shares);
}

enum class Disk {
  kMountedAgain,       // pulled, then mounted again: another folder under the path
  kNotBack,            // pulled and not mounted again: nothing under the path
  kPathAnswersNoMore,  // pulled, its mount left behind: the path answers ENOTCONN
  kFailing,            // still there, its calls failing (EIO)
  kFailingFolder,      // still there, and its folder cannot be opened by its path (EIO)
};

struct GoneCase {
  const char* what;
  Disk disk;
  bool holds;  // the journal under the path holds the change (once it is back)
  bool lost;   // the books' files under the path lack the change's last record
  const char* closeSays;  // what the close tells (empty: nothing)
  const char* openSays;   // what the next open tells (empty: nothing)
};

TEST(JournalDiskGone, TheCloseTellsWhatTheDiskHoldsOnceItCanBeReadAgain) {
  const std::string held = " still holds the last change of the books (a deposit on account 101 dated 06/01/08, "
                           "number DEP5, $10.00, \"Car wash\"): its disk went before it was emptied. The books' "
                           "files hold that change already";
  const std::string lost = " still holds the last change of the books (a deposit on account 101 dated 06/01/08, "
                           "number DEP5, $10.00, \"Car wash\"): its disk went before it was emptied. The books' "
                           "files on the disk do not all hold that change now; the next open of this fiscal year "
                           "writes it into them";
  const std::string notKnown = " still holds the last change of the books is not known: its disk went before the "
                               "journal was emptied";
  const GoneCase cases[] = {
      {"mounted again, its journal empty", Disk::kMountedAgain, false, false, "", ""},
      {"mounted again, its journal still holding the change", Disk::kMountedAgain, true, false,
       held.c_str(), ""},
      {"mounted again, the change in its journal, not all in its files", Disk::kMountedAgain, true, true,
       lost.c_str(), ""},
      {"not mounted again, then back holding the change", Disk::kNotBack, true, false, notKnown.c_str(), ""},
      {"not mounted again, then back with its journal empty", Disk::kNotBack, false, false, notKnown.c_str(), ""},
      {"its path answering no more, then back holding the change", Disk::kPathAnswersNoMore, true, false,
       notKnown.c_str(), ""},
      {"not mounted again, then back holding the change, not all in its files", Disk::kNotBack, true, true,
       notKnown.c_str(), "has been finished from its journal"},
      {"still there and failing", Disk::kFailing, false, false, " could not be emptied or removed for good", ""},
      {"still there, its folder failing by its path", Disk::kFailingFolder, false, false,
       " could not be emptied or removed for good", ""},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
    failing_calls::Watch(fy.home());
    ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
    const int rows = TransTable.rowCount;
    const std::string trans = Bytes(fixture::FilePath(fy, "trans"));
    ASSERT_TRUE(fs::exists(journal));
    // The journal as the deposit wrote it, as far as the transactions go:
    // its record, the last of the file.
    const std::size_t last = trans.size() - kTransactionRecordSize;
    const std::vector<PostingJournalEntry> entries = {
        {"trans408.dat", static_cast<long long>(last), std::vector<unsigned char>(trans.begin() + last, trans.end())}};
    // Every call on the journal fails, as on a drive gone (ENOTCONN) or
    // failing (EIO); a drive pulled leaves its path to nothing, to another
    // folder once mounted again, or to a mount that answers no more.
    const std::string pulled = fy.home() + "/pulled";
    const bool moved = c.disk == Disk::kMountedAgain || c.disk == Disk::kNotBack;
    if (moved) fs::rename(fy.folder(), pulled);
    const bool failing = c.disk == Disk::kFailing || c.disk == Disk::kFailingFolder;
    const int error = failing ? EIO : ENOTCONN;
    failing_calls::ArmOn("ftruncate", "post408.jnl", error, 0);
    failing_calls::AlsoOn("unlinkat", "post408.jnl", error, 0);
    if (c.disk == Disk::kFailingFolder || c.disk == Disk::kPathAnswersNoMore)
      failing_calls::RefuseFolder(fy.folder(), error);
    const auto holdTheChange = [&] {
      std::ofstream(journal, std::ios::binary | std::ios::trunc) << (c.holds ? MakePostingJournal(entries) : "");
    };
    if (c.disk == Disk::kMountedAgain) {
      // Mounted again: the same files, another folder to the system.
      fs::copy(pulled, fy.folder(), fs::copy_options::recursive);
      holdTheChange();
      if (c.lost) fs::resize_file(fixture::FilePath(fy, "trans"), last);
    }
    const std::string shown = ShownWhile([] { CloseDataFiles(); });
    EXPECT_TRUE(failing_calls::Failed());
    failing_calls::RefuseFolder("");
    failing_calls::Disarm();
    failing_calls::Watch("");
    if (*c.closeSays) {
      EXPECT_TRUE(shown.find("The journal " + journal + c.closeSays) == 0 ||
                  shown.find("Whether the journal " + journal + c.closeSays) == 0)
          << shown;
      EXPECT_EQ(shown.find('|'), shown.size() - 1) << "told once: " << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    if (c.disk == Disk::kNotBack || c.disk == Disk::kPathAnswersNoMore) {
      EXPECT_NE(shown.find("That change was written into the books' files before the disk went. The next open of "
                           "this fiscal year reads the journal: what of a change still in it the books' files lack "
                           "then is written into them from it, and the open says so"),
                std::string::npos)
          << shown;
      EXPECT_EQ(shown.find(" still holds the last change of the books ("), std::string::npos) << "no guess: " << shown;
      if (moved) fs::rename(pulled, fy.folder());
      holdTheChange();
      if (c.lost) fs::resize_file(fixture::FilePath(fy, "trans"), last);
    }
    // The year's next open: every posting there once, the change told of
    // at the close not told again.
    const std::string opened = ShownWhile([&] { EXPECT_EQ(fy.Reopen(), 1); });
    if (*c.openSays) {
      EXPECT_NE(opened.find(c.openSays), std::string::npos) << opened;
      EXPECT_EQ(opened.find('|'), opened.size() - 1) << "told once: " << opened;
    } else {
      EXPECT_EQ(opened, "");
    }
    EXPECT_EQ(TransTable.rowCount, rows);
    EXPECT_EQ(Bytes(fixture::FilePath(fy, "trans")), trans);
    EXPECT_FALSE(fs::exists(journal));
  }
}

// A drive pulled and plugged back is another disk though its folder keeps
// its inode: the same image mounted under another device number. The
// journal's cut and removal failing there (as on the drive while it was
// out) is a disk that went, told as such, never "could not be emptied".
TEST(JournalDiskGone, ADriveMountedAgainIsAnotherDiskThoughItsFolderKeepsItsInode) {
  loop_drive::Drive drive(loop_drive::Kind::kExt4);
  LOOP_DRIVE_READY(drive);
  {
    fixture::FiscalYear fy(true, drive.Path().c_str());
    const std::string journal = fy.folder() + "/" + PostingJournalFileName("08");
    ShownWhile([] { ASSERT_EQ(Deposit(), 1); });
    ASSERT_TRUE(fs::exists(journal));
    // The drive comes back with the change still in its journal (its cut
    // had not reached the drive).
    const std::string trans = Bytes(fixture::FilePath(fy, "trans"));
    const std::size_t last = trans.size() - kTransactionRecordSize;
    const std::vector<PostingJournalEntry> entries = {
        {"trans408.dat", static_cast<long long>(last), std::vector<unsigned char>(trans.begin() + last, trans.end())}};
    struct stat before {}, after {};
    ASSERT_EQ(::stat(fy.folder().c_str(), &before), 0);
    ::sync();
    ASSERT_TRUE(drive.Pull()) << drive.Why();
    ASSERT_TRUE(drive.PlugBack()) << drive.Why();
    ASSERT_EQ(::stat(fy.folder().c_str(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_NE(after.st_dev, before.st_dev);
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << MakePostingJournal(entries);
    // The descriptors of the drive as it was are named by the system from
    // its own root now, apart from any mount point: watched so.
    ASSERT_EQ(fy.home().rfind(drive.Path(), 0), 0u);
    failing_calls::Watch(fy.home().substr(drive.Path().size()));
    failing_calls::ArmOn("ftruncate", "post408.jnl", ENOTCONN, 0);
    failing_calls::AlsoOn("unlinkat", "post408.jnl", ENOTCONN, 0);
    const std::string shown = ShownWhile([] { CloseDataFiles(); });
    EXPECT_TRUE(failing_calls::Failed());
    failing_calls::Disarm();
    failing_calls::Watch("");
    EXPECT_NE(shown.find("The journal " + journal + " still holds the last change of the books"), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("could not be emptied or removed for good"), std::string::npos) << shown;
  }
}

// A record write whose call answers that its disk went (the stick pulled,
// and plugged back, between the look before its bytes and the call; a FUSE
// request in flight when it went) is refused as the look then refuses it,
// in the look's words and once, never the call's own ("cannot write" and
// "Transport endpoint is not connected"); a disk still there that fails is
// told as failing, by the writer's caller.
TEST(JournalDiskGone, ARecordWriteWhoseDiskWentOnItsWayIsRefusedAsTheLookThenRefusesIt) {
  const struct {
    int error;
    bool gone;
  } cases[] = {{ENOTCONN, true}, {ECONNABORTED, true}, {ESTALE, true}, {EIO, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    fixture::FiscalYear fy;
    static std::string folder;
    folder = fy.folder();
    TransactionRecord rec;
    ASSERT_EQ(ReadRecord(TransFile, rec, 0), 1);
    failing_calls::Watch(fs::canonical(folder).string());
    // The disk goes as the call is made; one answers under its path again
    // (another device number is another folder to the system).
    failing_calls::WhenFailing([] {
      fs::rename(folder, folder + ".pulled");
      fs::create_directory(folder);
    });
    failing_calls::ArmOn("pwrite", "trans408.dat", c.error);
    Outcome written;
    const std::string shown = ShownWhile([&] {
      RecordWritesNow now;
      written = WriteRecord(now, TransFile, rec, 0);
    });
    EXPECT_TRUE(failing_calls::Failed());
    failing_calls::Disarm();
    failing_calls::WhenFailing(nullptr);
    failing_calls::Watch("");
    EXPECT_FALSE(written);
    if (c.gone) {
      EXPECT_NE(shown.find("its folder " + folder + " is not the one the year was opened from"), std::string::npos)
          << shown;
      EXPECT_TRUE(written.Shown());
    } else {
      EXPECT_EQ(shown, "");
      EXPECT_FALSE(written.Shown());
      EXPECT_EQ(written.Error(), EIO);
    }
    for (const char* never : {"cannot write", "not connected", "connection abort", "Stale file"})
      EXPECT_EQ(shown.find(never), std::string::npos) << shown;
    CloseDataFiles();
    fs::remove(folder);
    fs::rename(folder + ".pulled", folder);
  }
}

}  // namespace
