// The program folder's lock is the lock of the file its name leads to: a
// lock file others could open is never locked nor made private in place,
// but replaced by a new private one, so that no descriptor another user
// opened while it was open to them decides who holds the books, and two
// starts replacing it at once never both hold it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/CommonTestUtil.h"
#include "common/DriveModes.h"
#include "common/OwnedFolder.h"
#include "common/ProgramFolderLock.h"
#include "platform/base/LockHolders.h"
#include "support/LockTaker.h"

namespace {

namespace fs = std::filesystem;

// Another user who opened the lock file while others could (nobody, run
// as root; else a process of the user's own stands in for one: a
// descriptor is a descriptor): a child process holding its descriptor,
// that takes the file's lock when asked.
class Stranger {
 public:
  explicit Stranger(const std::string& path) {
    if (::pipe(ask_) != 0 || ::pipe(told_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ask_[1]);
      ::close(told_[0]);
      const bool other = ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
      const int fd = other ? ::open(path.c_str(), O_RDONLY) : -1;
      char answer = fd >= 0 ? 'y' : 'n';
      (void)!::write(told_[1], &answer, 1);
      char asked = 0;
      while (::read(ask_[0], &asked, 1) == 1) {
        answer = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
        (void)!::write(told_[1], &answer, 1);
      }
      ::_exit(0);
    }
    ::close(ask_[0]);
    ::close(told_[1]);
    opened_ = Answer();
  }
  ~Stranger() {
    ::close(ask_[1]);
    ::close(told_[0]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  Stranger(const Stranger&) = delete;
  Stranger& operator=(const Stranger&) = delete;

  bool Opened() const { return opened_; }
  bool TakesTheLock() {
    const char ask = 'l';
    return ::write(ask_[1], &ask, 1) == 1 && Answer();
  }

 private:
  bool Answer() {
    char answer = 'n';
    return ::read(told_[0], &answer, 1) == 1 && answer == 'y';
  }
  int ask_[2] = {-1, -1};
  int told_[2] = {-1, -1};
  pid_t child_ = -1;
  bool opened_ = false;
};

struct stat StatOf(const std::string& path) {
  struct stat st {};
  (void)::lstat(path.c_str(), &st);
  return st;
}

class ProgramFolderLockTest : public testing::Test {
 protected:
  void SetUp() override {
    // A handed program folder lets others through to its lock file.
    ASSERT_EQ(::chmod(root.path().c_str(), 0711), 0);
  }
  // The lock file as a copied folder brings it: open to others.
  void LayOpenLockFile() {
    std::ofstream(lock) << "process 31775";
    ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
  }
  ProgramFolderHold::Result Start(ProgramFolderHold& hold) const {
    return hold.Take(OwnedFolder::Open(root.path()), true);
  }

  TempFolder root;
  std::string lock = root / kProgramFolderLockName;
};

// The stranger opened the lock file while it was open to others, and takes
// its lock once the treasurer's start has ended: every later start holds
// the books, in a private file no one else ever opened.
TEST_F(ProgramFolderLockTest, AStrangersDescriptorOfALockFileOpenToOthersNeverHoldsTheBooks) {
  LayOpenLockFile();
  const struct stat found = StatOf(lock);
  Stranger stranger(lock);
  ASSERT_TRUE(stranger.Opened()) << "the other user could not open the lock file";
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first start" : "a later start");
    auto hold = std::make_unique<ProgramFolderHold>();
    EXPECT_EQ(Start(*hold), ProgramFolderHold::Result::kHeld) << hold->Why();
    const struct stat now = StatOf(lock);
    EXPECT_EQ(now.st_mode & 07777, 0600u);
    EXPECT_NE(now.st_ino, found.st_ino) << "the file found open to others was kept";
    EXPECT_FALSE(fs::exists(root / "tornel.lock.new"));
    // The lock held is the file's under the name: a second start finds
    // it held, and reads there what the first wrote.
    ASSERT_TRUE(hold->Announce("process 1"));
    ProgramFolderHold second;
    EXPECT_EQ(Start(second), ProgramFolderHold::Result::kHeldElsewhere);
    EXPECT_EQ(second.HolderWords(), "process 1");
    hold.reset();
    if (start == 0) {
      EXPECT_TRUE(stranger.TakesTheLock()) << "the stranger could not take the old file";
    }
  }
}

// A copy of the program that holds the books in a child process (its lock
// file made open to others while it runs), and tells the file's lock when
// asked; it lets go when the test lets it go.
class RunningCopy {
 public:
  explicit RunningCopy(const std::string& folder) {
    if (::pipe(told_) != 0 || ::pipe(done_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(told_[0]);
      ::close(done_[1]);
      ProgramFolderHold hold;
      const bool held = hold.Take(OwnedFolder::Open(folder), true) == ProgramFolderHold::Result::kHeld &&
                        hold.Announce("process " + std::to_string(::getpid()));
      const char answer = held ? 'y' : 'n';
      (void)!::write(told_[1], &answer, 1);
      char byte = 0;
      (void)!::read(done_[0], &byte, 1);
      ::_exit(0);
    }
    ::close(told_[1]);
    ::close(done_[0]);
    char answer = 'n';
    held_ = ::read(told_[0], &answer, 1) == 1 && answer == 'y';
  }
  ~RunningCopy() { LetGo(); }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  bool Held() const { return held_; }
  pid_t Process() const { return child_; }
  void LetGo() {
    if (child_ <= 0) return;
    ::close(done_[1]);
    ::close(told_[0]);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  int told_[2] = {-1, -1};
  int done_[2] = {-1, -1};
  pid_t child_ = -1;
  bool held_ = false;
};

// A lock file whose lock a running program holds is never replaced,
// whatever its mode or owner: a copy of the program running on the folder
// whose lock file was made open to others meanwhile, a second open of the
// file in this process, another user's program holding one open to
// others, and one a start as another user (as administrator) made and
// holds. The start finds the books held, by whoever the system shows; once
// the holder has let go, the file open to others is replaced and held, and
// the other user's file is refused as such.
TEST_F(ProgramFolderLockTest, ALockFileARunningProgramHoldsIsNeverReplaced) {
  using Kind = FolderLockHolder::Kind;
  enum class Holds { kCopy, kSecondOpen, kStranger, kStrangersFile };
  const struct {
    const char* what;
    Holds holds;
    Kind kind;
  } cases[] = {
      {"a running copy of the program", Holds::kCopy, Kind::kRunningCopy},
      {"a second open of the file", Holds::kSecondOpen, Kind::kRunningCopy},
      {"another user's program", Holds::kStranger, Kind::kOthersProgram},
      {"another user's program, its own file", Holds::kStrangersFile, Kind::kOthersProgram},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool others = c.holds == Holds::kStranger || c.holds == Holds::kStrangersFile;
    if (others && ::geteuid() != 0) continue;  // another user's process is made by root only
    fs::remove(lock);
    std::unique_ptr<RunningCopy> copy;
    std::unique_ptr<Stranger> stranger;
    int second = -1;
    if (others) {
      LayOpenLockFile();
      if (c.holds == Holds::kStrangersFile) {
        ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
      }
      stranger = std::make_unique<Stranger>(lock);
      ASSERT_TRUE(stranger->Opened());
      ASSERT_TRUE(stranger->TakesTheLock());
    } else if (c.holds == Holds::kCopy) {
      copy = std::make_unique<RunningCopy>(root.path());
      ASSERT_TRUE(copy->Held());
      ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
    } else {
      LayOpenLockFile();
      second = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(second, LOCK_EX | LOCK_NB), 0);
    }
    const struct stat found = StatOf(lock);
    ProgramFolderHold start;
    ASSERT_EQ(Start(start), ProgramFolderHold::Result::kHeldElsewhere) << start.Why();
    EXPECT_EQ(StatOf(lock).st_ino, found.st_ino) << "the held lock file was replaced";
    EXPECT_EQ(StatOf(lock).st_mode & 07777, found.st_mode & 07777);
    EXPECT_FALSE(fs::exists(root / "tornel.lock.new"));
    EXPECT_EQ(start.Holder().kind, c.kind) << FolderLockHolderWords(start.Holder());
    if (others) {
      // Only the user writes in the folder: another user's program cannot
      // be a copy working on these books, and where the lock file is the
      // user's, its removal is the way they take alone.
      const std::string words =
          LockHeldByAnotherProgramWords(OwnedFolder::Open(root.path()), start.Holder(), "start again");
      const bool removable = c.holds == Holds::kStranger;
      EXPECT_EQ(words.find("It cannot be a copy of this program working on these books: only you may write in " +
                           root.path() + ". The lock file is yours: remove it") != std::string::npos,
                removable)
          << words;
      EXPECT_EQ(words.find("Ask them") != std::string::npos, !removable) << words;
      if (removable) {
        // The way followed, the stranger holding on: the next start holds
        // the books, in a file of the user's alone.
        fs::remove(lock);
        ProgramFolderHold followed;
        EXPECT_EQ(Start(followed), ProgramFolderHold::Result::kHeld) << followed.Why();
        EXPECT_EQ(StatOf(lock).st_mode & 07777, 0600u);
      }
    }
    if (copy) {
      EXPECT_EQ(start.Holder().process.id, copy->Process());
    }
    // Let go, the file open to others is replaced by a private one, held;
    // another user's is refused, naming its owner.
    copy.reset();
    stranger.reset();
    if (second >= 0) ::close(second);
    ProgramFolderHold after;
    const ProgramFolderHold::Result taken = Start(after);
    if (c.holds == Holds::kStrangersFile) {
      EXPECT_EQ(taken, ProgramFolderHold::Result::kCannotOpen);
      EXPECT_NE(after.Why().find("another user (nobody)"), std::string::npos) << after.Why();
      continue;
    }
    EXPECT_EQ(taken, ProgramFolderHold::Result::kHeld) << after.Why();
    EXPECT_NE(StatOf(lock).st_ino, found.st_ino);
    EXPECT_EQ(StatOf(lock).st_mode & 07777, 0600u);
  }
}

// On a drive whose mount sets the modes every file is open to others, a
// new one too: the lock file found is locked where it stands, never
// replaced by one that would come out as open (a start that tried found
// its own new file "open to others" at every try and ended, unable to
// lock).
TEST_F(ProgramFolderLockTest, OnADriveWhoseMountSetsTheModesTheLockFileIsLockedWhereItStands) {
  LayOpenLockFile();
  const struct stat found = StatOf(lock);
  drive_modes_test::SetFileSystemType([] { return 0x65735546LL; }, "fuseblk");
  ProgramFolderHold hold;
  const ProgramFolderHold::Result result = Start(hold);
  ProgramFolderHold second;
  const ProgramFolderHold::Result secondResult = Start(second);
  drive_modes_test::SetFileSystemType(nullptr);
  EXPECT_EQ(result, ProgramFolderHold::Result::kHeld) << hold.Why();
  EXPECT_EQ(StatOf(lock).st_ino, found.st_ino);
  EXPECT_FALSE(fs::exists(root / "tornel.lock.new"));
  EXPECT_EQ(secondResult, ProgramFolderHold::Result::kHeldElsewhere);
}

// A program of the user's other than this one, holding the lock of `path`
// (flock's own process, which then runs sleep in its place); its process.
pid_t HeldBySleep(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/usr/bin/flock", "flock", "-F", "-x", path.c_str(), "/usr/bin/sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  struct stat st {};
  for (int i = 0; i < 500 && (::stat(path.c_str(), &st) != 0 || LockHolders(st.st_dev, st.st_ino).empty()); ++i)
    ::usleep(10000);
  return child;
}

// Who holds the lock is what the system shows holding it: the running
// copy only as a process of the user's that its words name (or that runs
// this very program); another program of the user's, or another user's,
// as what it is, whatever the file says (on a drive whose mount sets the
// modes another user may write the running copy's words into it).
TEST_F(ProgramFolderLockTest, TheHolderIsTheProcessTheSystemShowsHoldingTheLock) {
  using Kind = FolderLockHolder::Kind;
  const std::string self = "process " + std::to_string(::getpid());
  struct Case {
    const char* what;
    std::string words;
    Kind kind;
    bool named;
    std::string said;  // in FolderLockHolderWords
  };
  const Case cases[] = {
      {"this program, with its words", self, Kind::kRunningCopy, true, "(process " + std::to_string(::getpid()) + ") of yours"},
      {"this program, before its words", "", Kind::kRunningCopy, false, " of yours"},
      {"another program of the user's, with a copy's words", self, Kind::kUsersProgram, false,
       "the program /usr/bin/sleep (process "},
      {"another user's program, with the running copy's words", self, Kind::kOthersProgram, false,
       ") of another user (nobody)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(lock);
    std::unique_ptr<ProgramFolderHold> first;
    std::unique_ptr<Stranger> stranger;
    pid_t child = 0;
    if (c.kind == Kind::kRunningCopy) {
      first = std::make_unique<ProgramFolderHold>();
      ASSERT_EQ(Start(*first), ProgramFolderHold::Result::kHeld);
      ASSERT_TRUE(first->Announce(c.words));
    } else if (c.kind == Kind::kUsersProgram) {
      std::ofstream(lock) << c.words;
      ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
      child = HeldBySleep(lock);
    } else {
      if (::geteuid() != 0) continue;  // another user's process is made by root only
      // On a drive whose mount sets the modes, where others may open it.
      LayOpenLockFile();
      std::ofstream(lock) << c.words;
      drive_modes_test::SetFileSystemType([] { return 0x65735546LL; }, "fuseblk");
      stranger = std::make_unique<Stranger>(lock);
      ASSERT_TRUE(stranger->Opened());
      ASSERT_TRUE(stranger->TakesTheLock());
    }
    ProgramFolderHold second;
    ASSERT_EQ(Start(second), ProgramFolderHold::Result::kHeldElsewhere);
    const FolderLockHolder holder = second.Holder();
    EXPECT_EQ(holder.kind, c.kind);
    EXPECT_EQ(holder.NamedByItsWords(), c.named);
    EXPECT_EQ(holder.words, c.words);
    const std::string said = FolderLockHolderWords(holder);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (child > 0) {
      EXPECT_NE(said.find("(process " + std::to_string(child) + ") of yours"), std::string::npos) << said;
    }
    if (c.kind == Kind::kOthersProgram) {
      const std::string words = LockHeldByAnotherProgramWords(OwnedFolder::Open(root.path()), holder, "start again");
      EXPECT_NE(words.find("not by a copy of this program"), std::string::npos) << words;
      EXPECT_NE(words.find("removing this one would not help"), std::string::npos) << words;
      EXPECT_NE(words.find("dmask=0077 and fmask=0177"), std::string::npos) << words;
      EXPECT_EQ(words.find(std::to_string(::getpid())), std::string::npos) << "the copy the file names was named";
    }
    drive_modes_test::SetFileSystemType(nullptr);
    stranger.reset();
    if (child > 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
  }
  // A lock file no process holds shows no holder.
  std::ofstream(lock) << self;
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(FolderLockHolderOf(fd, self).kind, Kind::kNotShown);
  ::close(fd);
}

// A process is the holder only while it holds the lock file open. The
// system names the process that took a lock for as long as the lock lasts:
// one that took it and ended, while a process of the user's it started
// holds it on through their shared descriptor, is no holder; that process
// is, named as the system shows it. Another user's process whose
// descriptors the system does not show the user (looked at as a user other
// than root) is named by no program, only as what is known of it.
TEST_F(ProgramFolderLockTest, AProcessIsTheHolderOnlyWhileItHoldsTheLockFileOpen) {
  using Kind = FolderLockHolder::Kind;
  const std::string words = "process " + std::to_string(::getpid());
  std::ofstream(lock) << words;
  ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    SCOPED_TRACE("its taker ended, a process of the user's it started holds it on");
    lock_taker::KeptPastItsTaker kept(lock);
    ASSERT_TRUE(kept.Held());
    const FolderLockHolder holder = FolderLockHolderOf(fd, words);
    EXPECT_EQ(holder.kind, Kind::kUsersProgram);
    EXPECT_TRUE(holder.process.shown);
    EXPECT_EQ(holder.process.id, kept.Keeper());
    EXPECT_EQ(holder.taker.id, kept.Taker());
    const std::string said = FolderLockHolderWords(holder);
    EXPECT_NE(said.find("(process " + std::to_string(kept.Keeper()) +
                        ") of yours, which holds it on after the process that took the lock (process " +
                        std::to_string(kept.Taker()) + ") let the file go or ended"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("does not show"), std::string::npos) << said;
  }
  if (::geteuid() == 0) {
    SCOPED_TRACE("another user's process, its descriptors not shown");
    Stranger stranger(lock);
    ASSERT_TRUE(stranger.Opened());
    ASSERT_TRUE(stranger.TakesTheLock());
    // Looked at as the user daemon, who is shown nobody's process but not
    // its descriptors; root again after.
    ASSERT_EQ(::seteuid(1), 0);
    const FolderLockHolder holder = FolderLockHolderOf(fd, words);
    const std::string said = FolderLockHolderWords(holder);
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(holder.kind, Kind::kNotShown);
    EXPECT_TRUE(holder.takerUnseen);
    EXPECT_EQ(said.rfind("a program the system does not show: the lock was taken by a program named ", 0), 0u) << said;
    EXPECT_NE(said.find(") of another user (nobody), and the system does not show you which files another user's "
                        "program holds open"),
              std::string::npos)
        << said;
  }
  ::close(fd);
}

// Another user's program holding the treasurer's own lock file (copied in
// open to others), looked at as the treasurer (not root), who is shown
// that program but not which files it holds open: where only the
// treasurer writes in the program folder it cannot be a copy working on
// these books, and the way they take alone is said and, followed while it
// holds on, works; where others may write there too, they are asked to
// end it.
TEST_F(ProgramFolderLockTest, AnotherUsersHoldOfTheTreasurersOwnLockFileTheyCannotSeeIsEndedByTheirWayAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's process is made by root only";
  constexpr uid_t kTreasurer = 1;  // daemon
  const struct {
    const char* what;
    mode_t folder;
    bool removable;
  } cases[] = {
      {"a folder only the treasurer writes in", 0711, true},
      {"a folder others may write in", 0773, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(lock);
    ASSERT_EQ(::chown(root.path().c_str(), kTreasurer, kTreasurer), 0);
    ASSERT_EQ(::chmod(root.path().c_str(), c.folder), 0);
    LayOpenLockFile();
    ASSERT_EQ(::chown(lock.c_str(), kTreasurer, kTreasurer), 0);
    Stranger stranger(lock);
    ASSERT_TRUE(stranger.Opened());
    ASSERT_TRUE(stranger.TakesTheLock());
    // As the treasurer; root again before anything is judged.
    ASSERT_EQ(::seteuid(kTreasurer), 0);
    ProgramFolderHold start;
    const ProgramFolderHold::Result found = Start(start);
    const FolderLockHolder holder = start.Holder();
    const std::string words = LockHeldUnseenWords(OwnedFolder::Open(root.path()), holder, "none runs", "start again");
    ProgramFolderHold::Result followed = ProgramFolderHold::Result::kCannotOpen;
    struct stat made {};
    if (c.removable) {
      // The way followed, the other user holding on.
      (void)::unlink(lock.c_str());
      ProgramFolderHold after;
      followed = Start(after);
      made = StatOf(lock);
    }
    ASSERT_EQ(::seteuid(0), 0);
    EXPECT_EQ(found, ProgramFolderHold::Result::kHeldElsewhere);
    EXPECT_TRUE(holder.takerUnseen) << words;
    EXPECT_EQ(words.find("It cannot be a copy of this program working on these books: only you may write in " +
                         root.path() + ". The lock file is yours: remove it") != std::string::npos,
              c.removable)
        << words;
    EXPECT_EQ(words.find("Ask them, or whoever looks after this computer, to end that program") != std::string::npos,
              !c.removable)
        << words;
    if (c.removable) {
      EXPECT_EQ(followed, ProgramFolderHold::Result::kHeld);
      EXPECT_EQ(made.st_mode & 07777, 0600u);
      EXPECT_EQ(made.st_uid, kTreasurer);
    }
  }
}

// Where /proc hides other users' processes, another user's living holder
// is told as living and another user's, never as ended with the file to
// remove (kill(2) tells a process there from one ended); where it hides
// only what is in them, the holder is worded without the name it hides.
// Looked at in a child process that mounts /proc so in a mount namespace of
// its own, as the user daemon.
TEST_F(ProgramFolderLockTest, AnotherUsersLivingHolderIsNeverToldAsEndedWhereProcHidesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's process is made by root only";
  LayOpenLockFile();
  const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  Stranger stranger(lock);
  ASSERT_TRUE(stranger.Opened());
  ASSERT_TRUE(stranger.TakesTheLock());
  const struct {
    const char* hidepid;
    const char* said;
  } cases[] = {
      {"hidepid=2", ", which the system hides from you, and the system does not show you which files"},
      {"hidepid=1", "a program whose name the system does not show you (process "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hidepid);
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(told[0]);
      const OwnedFolder folder = OwnedFolder::Open(root.path());
      std::string text = "cannot hide";
      if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, c.hidepid) == 0 && ::setgid(1) == 0 &&
          ::setuid(1) == 0) {
        const FolderLockHolder holder = FolderLockHolderOf(fd, "");
        text = LockHeldUnseenWords(folder, holder, "none runs", "start again");
      }
      (void)!::write(told[1], text.data(), text.size());
      ::_exit(0);
    }
    ::close(told[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(told[0]);
    ::waitpid(child, nullptr, 0);
    if (text == "cannot hide") GTEST_SKIP() << "/proc cannot be mounted here";
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_EQ(text.find("has ended"), std::string::npos) << text;
    EXPECT_EQ(text.find("named  ("), std::string::npos) << text;
    EXPECT_EQ(text.find("remove that file"), std::string::npos) << text;
    EXPECT_NE(text.find("Ask them, or whoever looks after this computer, to end that program, then start again"),
              std::string::npos)
        << text;
  }
  ::close(fd);
}

// Starts of the treasurer's own that find a lock file open to others at
// the same moment: each replaces it or finds it replaced, and exactly one
// holds the books.
TEST_F(ProgramFolderLockTest, StartsReplacingALockFileAtOnceLetOneHoldIt) {
  constexpr int kStarts = 4;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    fs::remove(lock);
    LayOpenLockFile();
    // Each start waits for the end of `go` (all at once), answers on
    // `told`, and holds what it took until the end of `done`.
    int go[2], told[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(done), 0);
    std::vector<pid_t> starts;
    for (int i = 0; i < kStarts; ++i) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(go[1]);
        ::close(done[1]);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        ProgramFolderHold hold;
        const ProgramFolderHold::Result taken = hold.Take(OwnedFolder::Open(root.path()), true);
        const char answer = taken == ProgramFolderHold::Result::kHeld           ? 'h'
                            : taken == ProgramFolderHold::Result::kHeldElsewhere ? 'e'
                                                                                  : 'x';
        (void)!::write(told[1], &answer, 1);
        (void)!::read(done[0], &byte, 1);
        ::_exit(0);
      }
      starts.push_back(child);
    }
    ::close(go[0]);
    ::close(told[1]);
    ::close(done[0]);
    ::close(go[1]);
    std::string answers;
    char answer = 0;
    while (answers.size() < kStarts && ::read(told[0], &answer, 1) == 1) answers += answer;
    ::close(told[0]);
    ::close(done[1]);
    for (const pid_t child : starts) ::waitpid(child, nullptr, 0);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'h'), 1) << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'e'), kStarts - 1) << answers;
    EXPECT_EQ(StatOf(lock).st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(root / "tornel.lock.new"));
  }
}

// What stands under the name the new lock file is made under: one a stop
// left (private, its lock free) is used; one others could open came from
// elsewhere and goes; a link, a folder or another file's second name is
// refused, naming it, and nothing is replaced.
TEST_F(ProgramFolderLockTest, WhatStandsUnderTheNewLockFilesNameIsUsedRemovedOrRefused) {
  const std::string made = root / "tornel.lock.new";
  const std::string outside = root / "outside";
  const struct {
    const char* what;
    std::function<void()> lay;
    const char* refused;  // null: replaced and held
  } cases[] = {
      {"a file a stop left", [&] { std::ofstream(made) << "left"; ::chmod(made.c_str(), 0600); }, nullptr},
      {"a file others could open", [&] { std::ofstream(made) << "x"; ::chmod(made.c_str(), 0644); }, nullptr},
      {"a link", [&] { fs::create_symlink(outside, made); }, "symbolic link"},
      {"a folder", [&] { fs::create_directory(made); }, "Is a directory"},
      {"a second name", [&] { ::link(outside.c_str(), made.c_str()); }, "second name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(lock);
    fs::remove_all(made);
    std::ofstream(outside) << "outside";
    LayOpenLockFile();
    const struct stat found = StatOf(lock);
    c.lay();
    ProgramFolderHold hold;
    const ProgramFolderHold::Result taken = Start(hold);
    if (!c.refused) {
      EXPECT_EQ(taken, ProgramFolderHold::Result::kHeld) << hold.Why();
      EXPECT_EQ(StatOf(lock).st_mode & 07777, 0600u);
      EXPECT_FALSE(fs::exists(made));
      continue;
    }
    EXPECT_EQ(taken, ProgramFolderHold::Result::kCannotOpen);
    EXPECT_NE(hold.Why().find(made), std::string::npos) << hold.Why();
    EXPECT_NE(hold.Why().find(c.refused), std::string::npos) << hold.Why();
    EXPECT_EQ(StatOf(lock).st_ino, found.st_ino);
    std::ifstream in(outside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "outside");
  }
}

}  // namespace
