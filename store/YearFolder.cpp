#include "store/YearFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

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

// The folder opened as its owner opens it (no part of its path through a
// link): the lock is taken on the very folder the year's owner works on.
// -1 when it cannot be (the owner's open then refuses the year).
int OpenFolder(const std::string& folder) {
  const OwnedFolder open = OwnedFolder::Open(folder);
  return open.IsOpen() ? ::fcntl(open.Descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
}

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

YearFolder::YearFolder(std::string folder, std::string yy)
    : folder_(std::move(folder)), yy_(std::move(yy)), owner_(OwnedFolder::Open(folder_)) {}

YearFolder::YearFolder(OwnedFolder owner, std::string yy)
    : folder_(owner.Path()), yy_(std::move(yy)), owner_(std::move(owner)) {}

bool YearFolder::IsRecordFile(const std::string& name) const { return IsYearFileName(name, yy_); }

Look YearFolder::RecordFiles(std::vector<std::string>* names) const {
  names->clear();
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = owner_.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  for (const OwnedFolder::Entry& entry : entries)
    if (IsRecordFile(entry.name) && entry.kind != OwnedFolder::EntryKind::kFolder) names->push_back(entry.name);
  std::sort(names->begin(), names->end());
  return listed;
}

bool YearFolder::IsSecondNameOfAnotherFile(const std::string& path, const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink > 1 && !SecondNameIsAWholeWrites(path, st);
}

Look YearFolder::LinkedRecordFiles(std::vector<std::string>* linked) const {
  linked->clear();
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = owner_.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  for (const OwnedFolder::Entry& entry : entries) {
    if (!IsRecordFile(entry.name) || entry.kind == OwnedFolder::EntryKind::kFolder) continue;
    // A second name of the same file (another year's books, wherever they
    // lie) would have this year's postings written into it too; only the
    // second name a whole write of the file keeps beside it is its own. A
    // look that fails here leaves the file to the open's own look at it.
    struct stat st {};
    const Look look = owner_.LookAt(entry.name, LookFor::kFile, &st);
    if (look.answer == LookAnswer::kCannotLook || look.NotThere()) continue;
    if (S_ISLNK(st.st_mode) || IsSecondNameOfAnotherFile(JoinPath(folder_, entry.name), st))
      linked->push_back(JoinPath(folder_, entry.name));
  }
  std::sort(linked->begin(), linked->end());
  return listed;
}

std::vector<std::string> YearFolder::BooksStateNames() const {
  return {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str()), IntegrityMarkName()};
}

Look YearFolder::OwnBooksStateNames(std::vector<std::string>* names) const {
  *names = BooksStateNames();
  const Look shared = SharedWithAnotherYear();
  if (!shared.Known()) names->clear();
  else if (shared.There()) names->pop_back();
  return shared;
}

Outcome YearFolder::Flush() const {
  if (!owner_.Sync()) return Outcome::FailedCall("Could not write the folder " + folder_ + " to the disk");
  return Outcome();
}

Look YearFolder::SharedWithAnotherYear() const { return OtherYearsBooksIn(owner_, yy_); }

Look OtherYearsBooksIn(const OwnedFolder& folder, const std::string& yy) {
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = folder.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look shared;
  for (const OwnedFolder::Entry& entry : entries)
    if (IsOtherYearsAccountsName(entry.name, yy)) shared.answer = LookAnswer::kFile;
  return shared;
}

std::string YearFolder::NameAsListed(const std::vector<OwnedFolder::Entry>& entries, const std::string& name) {
  for (const OwnedFolder::Entry& entry : entries)
    if (entry.name == name) return name;
  for (const OwnedFolder::Entry& entry : entries)
    if (strcasecmp(entry.name.c_str(), name.c_str()) == 0) return entry.name;
  return name;
}

Look YearFolder::HoldsJournal() const {
  // A folder or a symbolic link under a journal's name carries no change
  // (the program writes its journals as files of their own): taken for a
  // journal, it would have every backup and rollover wait for a write that
  // can never be made. It stays, and is named where it is in the way.
  std::vector<OwnedFolder::Entry> entries;
  const Look listed = owner_.List(&entries);
  if (listed.answer != LookAnswer::kFolder) return listed;
  Look holds;
  for (const std::string& name : {PostingJournalFileName(yy_.c_str()), UndoJournalName(yy_.c_str())}) {
    const Look look = owner_.LookAt(NameAsListed(entries, name), LookFor::kFile);
    if (look.answer == LookAnswer::kCannotLook) return look;
    // A file with a second name is a journal all the same (a stop may
    // leave a whole write's second name beside it).
    if (look.There() || (look.answer == LookAnswer::kNotItsKind && std::strcmp(look.what, "a file with a second name") == 0))
      holds.answer = LookAnswer::kFile;
  }
  return holds;
}

Outcome YearFolder::DropBooksState() const {
  if (!owner_.IsOpen()) {
    // A folder not there holds nothing to drop; one that cannot be looked
    // at may hold all of it.
    if (owner_.Opened().NotThere()) return Outcome();
    return Outcome::Failed(LookText(folder_, owner_.Opened()) + "; " + LookMend(owner_.Opened()),
                           owner_.Opened().error);
  }
  std::vector<std::string> names;
  if (const Look own = OwnBooksStateNames(&names); !own.Known())
    return Outcome::Failed(LookText(folder_, own) + "; " + LookMend(own), own.error);
  std::vector<OwnedFolder::Entry> entries;
  (void)owner_.List(&entries);
  bool removed = false;
  // Another year's books in the folder keep the mark, and what this run
  // remembers of it.
  const bool markKept = names.back() != IntegrityMarkName();
  for (const std::string& name : names) {
    // What the program did not make under such a name (a folder, a link)
    // stays, named, and the books are replaced or removed all the same: it
    // would stop them for good, at every try.
    const RemovalDone gone = RemoveOwnFile(owner_, NameAsListed(entries, name));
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

Outcome YearFolderOpenToChange(const std::string& folder) { return YearFolderOpenToChange(OwnedFolder::Open(folder)); }

Outcome YearFolderOpenToChange(const OwnedFolder& open) {
  const std::string& folder = open.Path();
  const Look& opened = open.Opened();
  if (opened.NotThere()) return Outcome();
  // Reached through a link, or something else in its place: the program
  // never works on a year's books through one (it may lead to another
  // installation's year), so nothing is written.
  if (opened.answer == LookAnswer::kNotItsKind)
    return Outcome::Failed("The folder " + LookText(folder, opened) + "; " + LookMend(opened));
  if (opened.answer == LookAnswer::kCannotLook) {
    if (!opened.where.empty() && opened.where != folder)
      return Outcome::Failed(LookText(folder, opened) + "; " + LookMend(opened) + ", then try again", opened.error);
    return Outcome::Failed(YearFolderUnreadableText(folder, opened.error), opened.error);
  }
  std::vector<OwnedFolder::Entry> entries;
  if (const Look listed = open.List(&entries); listed.answer != LookAnswer::kFolder)
    return Outcome::Failed(YearFolderUnreadableText(folder, listed.error), listed.error);
  if (const int error = open.CannotChange(); error != 0)
    return Outcome::Failed(FolderRefusal(folder, "written", error), error);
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

Outcome YearFolderHold::TakeOn(const OwnedFolder& folder) {
  if (fd_ >= 0) return Outcome();
  if (!folder.IsOpen())
    return Outcome::Failed("The folder " + folder.Path() + " is not open, so it cannot be held",
                           folder.Opened().answer == LookAnswer::kCannotLook ? folder.Opened().error : ENOENT);
  const int fd = ::fcntl(folder.Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Outcome::FailedCall("The folder " + folder.Path() + " cannot be held");
  HeldLock taken;
  if (const HeldLock* own = OwnLockOf(fd)) {
    ::close(fd);
    taken = *own;
    taken.fd = ::fcntl(own->fd, F_DUPFD_CLOEXEC, 0);
    if (taken.fd < 0) return Outcome::FailedCall("The folder " + folder.Path() + " cannot be held");
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Outcome::Failed(YearFolderInUseText(folder.Path()), error);
    errno = error;
    return Outcome::FailedCall("The folder " + folder.Path() + " cannot be locked for this program");
  } else {
    struct flock shown = WholeFolder(F_RDLCK);
    ::fcntl(fd, F_OFD_SETLK, &shown);  // without it the folder only looks free: another open is still refused
    taken = LockOn(fd);
  }
  fd_ = taken.fd;
  kept.push_back(taken);
  return Outcome();
}
