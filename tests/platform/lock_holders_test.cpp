// Who holds a lock of a file, as the system's list of locks shows it: the
// process of each lock on that very file, never one that only waits for
// it, and none made up from a line that does not read.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/LockHolders.h"

namespace {

TEST(LockHolders, TheLocksOfTheFileAskedAboutAreItsHolders) {
  const dev_t device = makedev(0xfe, 0);
  const ino_t inode = 10953817;
  const struct {
    const char* what;
    std::string locks;
    std::vector<long> holders;
  } rows[] = {
      {"a flock", "1: FLOCK  ADVISORY  WRITE 10442 fe:00:10953817 0 EOF\n", {10442}},
      {"a lock waited for is no holder",
       "1: FLOCK  ADVISORY  WRITE 10442 fe:00:10953817 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 10443 fe:00:10953817 0 EOF\n",
       {10442}},
      {"a POSIX lock and an open file's (no process)",
       "1: POSIX  ADVISORY  READ 77 fe:00:10953817 0 EOF\n2: OFDLCK ADVISORY  WRITE -1 fe:00:10953817 0 EOF\n", {77, 0}},
      {"a process in another namespace", "1: FLOCK  ADVISORY  WRITE 0 fe:00:10953817 0 EOF\n", {0}},
      {"another file", "1: FLOCK  ADVISORY  WRITE 10442 fe:00:10953818 0 EOF\n", {}},
      {"another device", "1: FLOCK  ADVISORY  WRITE 10442 fe:01:10953817 0 EOF\n", {}},
      {"lines that do not read", "1: FLOCK ADVISORY WRITE 5 fe:00:10953817x 0 EOF\n1: FLOCK ADVISORY WRITE 6 fe:00\n"
                                 "1: FLOCK\n\n", {}},
      {"nothing", "", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(LockHoldersIn(r.locks, device, inode), r.holders);
  }
}

// As the system shows them now: this process holding a file's lock, whose
// it is and what it runs.
TEST(LockHolders, TheSystemShowsThisProcessHoldingItsLock) {
  char path[] = "/tmp/kestrova-lock-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(LockHolders(st.st_dev, st.st_ino), std::vector<long>{});
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(LockHolders(st.st_dev, st.st_ino), std::vector<long>{::getpid()});
  const ShownProcess self = ShowProcess(::getpid());
  EXPECT_TRUE(self.shown);
  EXPECT_EQ(self.owner, ::geteuid());
  EXPECT_FALSE(self.name.empty());
  EXPECT_TRUE(RunsThisProgram(self));
  EXPECT_FALSE(RunsThisProgram(ShowProcess(1)));
  EXPECT_FALSE(ShowProcess(0).shown);
  // It holds the file open while a descriptor of it is open, none once it
  // is closed; a process that is not there holds nothing.
  EXPECT_EQ(HoldsFileOpen(::getpid(), st.st_dev, st.st_ino), HoldsOpen::kYes);
  ::close(fd);
  EXPECT_EQ(HoldsFileOpen(::getpid(), st.st_dev, st.st_ino), HoldsOpen::kNo);
  EXPECT_EQ(HoldsFileOpen(0, st.st_dev, st.st_ino), HoldsOpen::kNo);
  // Another user's descriptors are not shown to a user other than root.
  if (::geteuid() == 0 && ::seteuid(65534) == 0) {
    EXPECT_EQ(HoldsFileOpen(1, st.st_dev, st.st_ino), HoldsOpen::kNotShown);
    EXPECT_EQ(::seteuid(0), 0);
  }
  ::unlink(path);
}

// A process holds a file open only by a descriptor of that very file: its
// drive and its inode both, never another file of the same drive, nor the
// same inode number on another drive.
TEST(LockHolders, AFileHeldOpenIsMatchedByItsDriveAndItsInodeBoth) {
  char held[] = "/tmp/kestrova-held-XXXXXX";
  char other[] = "/tmp/kestrova-other-XXXXXX";
  const int fd = ::mkstemp(held);
  const int otherFd = ::mkstemp(other);
  ASSERT_GE(fd, 0);
  ASSERT_GE(otherFd, 0);
  struct stat st {}, otherSt {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  ASSERT_EQ(::fstat(otherFd, &otherSt), 0);
  ::close(otherFd);
  ASSERT_EQ(otherSt.st_dev, st.st_dev);
  const dev_t anotherDrive = makedev(major(st.st_dev) + 1, minor(st.st_dev));
  const struct {
    const char* what;
    dev_t device;
    ino_t inode;
    HoldsOpen holds;
  } rows[] = {
      {"the file held open", st.st_dev, st.st_ino, HoldsOpen::kYes},
      {"another file of the same drive, closed", otherSt.st_dev, otherSt.st_ino, HoldsOpen::kNo},
      {"the same inode on another drive", anotherDrive, st.st_ino, HoldsOpen::kNo},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(HoldsFileOpen(::getpid(), r.device, r.inode), r.holds);
  }
  ::close(fd);
  ::unlink(held);
  ::unlink(other);
}

}  // namespace
