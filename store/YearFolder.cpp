#include "store/YearFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/FileCalls.h"
#include "common/FileUtil.h"
#include "common/StopPoint.h"
#include "common/StrUtil.h"
#include "store/DataFiles.h"
#include "store/Integrity.h"
#include "store/OperationRecord.h"
#include "store/PostingJournal.h"
#include "store/UndoJournal.h"
#include "store/YearFiles.h"

namespace {

// A folder this program holds locked, and the descriptor that holds it.
struct HeldLock {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
};
// The open year's folder.
HeldLock held;
// The folders a YearFolderHold keeps locked beside it (each its own
// descriptor of the same open folder, so that the lock lasts while any is
// open).
std::vector<HeldLock> kept;

bool SameFolder(int fd, const HeldLock& lock) {
  struct stat st {};
  return lock.fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == lock.dev && st.st_ino == lock.ino;
}

// The lock of this program that holds the folder open as `fd`, if any.
const HeldLock* OwnLockOf(int fd) {
  if (SameFolder(fd, held)) return &held;
  for (const HeldLock& lock : kept)
    if (SameFolder(fd, lock)) return &lock;
  return nullptr;
}

HeldLock LockOn(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  return HeldLock{fd, st.st_dev, st.st_ino};
}

int OpenFolder(const std::string& folder) { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// The whole folder as a record lock's range.
struct flock WholeFolder(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;
}

// Takes the lock on the open folder `fd`: flock keeps every other program
// off; a read lock of the open file description beside it lets another
// program see the folder held without taking anything (F_OFD_GETLK), so
// that its look never refuses an open in between. Failed (the folder held
// by another program) or done; a file system without locks is not refused.
Outcome TakeLock(int fd, const std::string& folder) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) return Outcome::Failed(YearFolderInUseText(folder), error);
    return Outcome();
  }
  struct flock shown = WholeFolder(F_RDLCK);
  ::fcntl(fd, F_OFD_SETLK, &shown);  // without it the folder only looks free: the open is still refused
  return Outcome();
}

// A lock of the open folder `fd` (closed unless it holds it) into
// `taken`: a second descriptor of this program's own lock when it holds
// the folder already, else `fd` with the lock taken. Failed when another
// program holds the folder; `taken` left without a descriptor when the
// file system takes no locks.
Outcome Acquire(int fd, const std::string& folder, HeldLock* taken) {
  if (const HeldLock* own = OwnLockOf(fd)) {
    ::close(fd);
    *taken = *own;
    taken->fd = ::fcntl(own->fd, F_DUPFD_CLOEXEC, 0);
    return Outcome();
  }
  const Outcome locked = TakeLock(fd, folder);
  if (locked) *taken = LockOn(fd);
  else ::close(fd);
  return locked;
}

}  // namespace

YearFolder::YearFolder(std::string folder, std::string yy) : folder_(std::move(folder)), yy_(std::move(yy)) {}

bool YearFolder::IsRecordFile(const std::string& name) const { return IsYearFileName(name, yy_); }

std::vector<std::string> YearFolder::RecordFiles() const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      struct stat st {};
      if (IsRecordFile(name) && ::lstat(JoinPath(folder_, name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool YearFolder::IsLinkedRecordFile(const dirent& entry, int dirFd) const {
  if (entry.d_type != DT_LNK && entry.d_type != DT_REG && entry.d_type != DT_UNKNOWN) return false;
  const std::string name = entry.d_name;
  if (!IsRecordFile(name)) return false;
  // Looked at relative to the folder being listed, when it is open: every
  // open of a year makes this look at each record file.
  struct stat st {};
  if ((dirFd >= 0 ? ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW)
                  : ::lstat(JoinPath(folder_, name).c_str(), &st)) != 0)
    return false;
  // A second name of the same file (another year's books, wherever they
  // lie) would have this year's postings written into it too; only the
  // second name a whole write of the file keeps beside it is its own.
  return S_ISLNK(st.st_mode) || IsSecondNameOfAnotherFile(JoinPath(folder_, name), st);
}

bool YearFolder::IsSecondNameOfAnotherFile(const std::string& path, const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink > 1 && !SecondNameIsAWholeWrites(path, st);
}

std::vector<std::string> YearFolder::LinkedRecordFiles() const {
  std::vector<std::string> linked;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (IsLinkedRecordFile(*entry, ::dirfd(dir))) linked.push_back(JoinPath(folder_, entry->d_name));
    ::closedir(dir);
  }
  std::sort(linked.begin(), linked.end());
  return linked;
}

std::vector<std::string> YearFolder::BooksStateNames() const {
  return {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str()), IntegrityMarkName()};
}

std::vector<std::string> YearFolder::OwnBooksStateNames() const {
  std::vector<std::string> names = BooksStateNames();
  if (SharedWithAnotherYear()) names.pop_back();
  return names;
}

Outcome YearFolder::Flush() const {
  if (!SyncFolder(folder_)) return Outcome::FailedCall("Could not write the folder " + folder_ + " to the disk");
  return Outcome();
}

bool YearFolder::SharedWithAnotherYear() const {
  bool shared = false;
  if (DIR* dir = ::opendir(folder_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) shared = shared || IsOtherYearsAccountsName(entry->d_name, yy_);
    ::closedir(dir);
  }
  return shared;
}

bool YearFolder::HoldsJournal() const {
  struct stat st {};
  // A folder or a symbolic link under a journal's name carries no change
  // (the program writes its journals as files of their own): taken for a
  // journal, it would have every backup and rollover wait for a write that
  // can never be made. It stays, and is named where it is in the way.
  for (const std::string& name : {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str())})
    if (::lstat(ResolvePathCase(JoinPath(folder_, name)).c_str(), &st) == 0 && !S_ISDIR(st.st_mode) &&
        !S_ISLNK(st.st_mode))
      return true;
  return false;
}

Outcome YearFolder::DropBooksState() const {
  bool removed = false;
  const std::vector<std::string> names = OwnBooksStateNames();
  // Another year's books in the folder keep the mark, and what this run
  // remembers of it.
  const bool markKept = names.back() != IntegrityMarkName();
  for (const std::string& name : names) {
    // What the program did not make under such a name (a folder, a link)
    // stays, named, and the books are replaced or removed all the same: it
    // would stop them for good, at every try.
    const RemovalDone gone = RemoveOwnFile(ResolvePathCase(JoinPath(folder_, name)));
    if (!gone) return gone.failure;
    removed = removed || gone.answer == Removal::kRemoved;
  }
  // Once removed for good, what this run remembers of the mark goes too.
  if (removed)
    if (Outcome flushed = Flush(); !flushed) return flushed;
  if (!markKept) ForgetIntegrityMark(folder_.c_str());
  return Outcome();
}

bool YearFolder::IsWorkFolderName(const std::string& name) {
  return name.rfind(".rollover-", 0) == 0 || name.rfind(".restore-", 0) == 0;
}

std::string YearFolderInUseText(const std::string& folder) {
  return "The fiscal year folder " + folder +
         " is in use by another copy of the program (started from another program folder); it cannot be "
         "opened here until that copy closes it";
}

std::string YearFolderRefusalText(const std::string& refused, const std::string& folder) {
  return refused + " was not done: the fiscal year folder " + folder +
         " is in use by another copy of the program (started from another program folder). It can be done once "
         "that copy closes the year";
}

namespace {

std::string FolderRefusal(const std::string& folder, const char* cannot, int error) {
  std::string why = std::strerror(error);
  if (!why.empty() && why[0] >= 'A' && why[0] <= 'Z') why[0] = static_cast<char>(why[0] - 'A' + 'a');
  const bool permissions = error == EACCES || error == EPERM;
  return "The folder " + folder + " cannot be " + cannot + ": " + why +
         (permissions ? "; give the folder back its permissions (its owner reads and writes it), then try again"
                      : "; mend the disk (or mount it), then try again");
}

}  // namespace

std::string YearFolderUnreadableText(const std::string& folder, int error) {
  return FolderRefusal(folder, "read", error);
}

Outcome YearFolderOpenToChange(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return Outcome();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    const int error = errno;
    return Outcome::Failed(YearFolderUnreadableText(folder, error), error);
  }
  ::closedir(dir);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    const int error = errno;
    return Outcome::Failed(FolderRefusal(folder, "written", error), error);
  }
  return Outcome();
}

Outcome LockYearFolder(const std::string& folder) {
  // A year operation's working folder lies in the year's folder it works
  // on: that folder stays locked (a restore's own), or is locked in place
  // of the one held (a rollover's new year).
  const std::string::size_type slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && YearFolder::IsWorkFolderName(folder.substr(slash + 1)))
    return LockYearFolder(folder.substr(0, slash));
  const int fd = OpenFolder(folder);
  if (fd < 0) return Outcome();
  if (SameFolder(fd, held)) {
    ::close(fd);
    return Outcome();
  }
  HeldLock taken;
  if (const Outcome locked = Acquire(fd, folder, &taken); !locked || taken.fd < 0) return locked;
  // Closing (not unlocking) the old one: a child of a fork that shares it
  // leaves the parent's lock alone, and a folder a hold keeps stays locked.
  if (held.fd >= 0) ::close(held.fd);
  held = taken;
  return Outcome();
}

YearFolderLockBefore::YearFolderLockBefore() {
  if (held.fd >= 0) fd_ = ::fcntl(held.fd, F_DUPFD_CLOEXEC, 0);
}

YearFolderLockBefore::~YearFolderLockBefore() {
  if (fd_ >= 0) ::close(fd_);
}

void YearFolderLockBefore::PutBack() {
  if (fd_ >= 0 && SameFolder(fd_, held)) return;
  // Closed, not unlocked, as LockYearFolder lets a folder go.
  if (held.fd >= 0) ::close(held.fd);
  held = fd_ >= 0 ? LockOn(fd_) : HeldLock{};
  fd_ = -1;
}

bool YearFolderLockedElsewhere(const std::string& folder) {
  const int fd = OpenFolder(folder);
  if (fd < 0) return false;
  bool elsewhere = false;
  if (!OwnLockOf(fd)) {
    // A look takes nothing: another program's open in the meantime is never
    // refused because of it.
    struct flock asked = WholeFolder(F_WRLCK);
    elsewhere = ::fcntl(fd, F_OFD_GETLK, &asked) == 0 && asked.l_type != F_UNLCK;
  }
  ::close(fd);
  return elsewhere;
}

YearFolderHold::~YearFolderHold() {
  if (fd_ < 0) return;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (kept[i].fd == fd_) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  ::close(fd_);
}

Outcome YearFolderHold::Take(const std::string& folder) {
  if (fd_ >= 0) return Outcome();
  const int fd = OpenFolder(folder);
  if (fd < 0) return Outcome();
  HeldLock taken;
  if (const Outcome locked = Acquire(fd, folder, &taken); !locked || taken.fd < 0) return locked;
  fd_ = taken.fd;
  kept.push_back(taken);
  return Outcome();
}
