#include "common/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/DriveModes.h"
#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/ExclusiveLock.h"
#include "platform/base/LockHolders.h"
#include "platform/base/OwnFile.h"

namespace {

// The lock files this program holds, and a descriptor holding each (a
// flock belongs to the open file: a second open in this program would be
// refused by the first).
struct HeldFile {
  int fd;
  dev_t dev;
  ino_t ino;
};
std::vector<HeldFile>& HeldFiles() {
  static std::vector<HeldFile> held;
  return held;
}


// What the lock file open as `fd` holds, its first bytes (empty when
// nothing can be read).
std::string WordsOf(int fd) {
  char words[4096] = {};
  const ssize_t n = ::pread(fd, words, sizeof words - 1, 0);
  return n > 0 ? std::string(words, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace

std::string ProgramFolderLockPath(const std::string& folder) { return JoinPath(folder, kProgramFolderLockName); }

ProgramFolderHold::~ProgramFolderHold() {
  if (found_ >= 0) ::close(found_);
  if (fd_ < 0) return;
  std::vector<HeldFile>& held = HeldFiles();
  for (std::size_t i = 0; i < held.size(); ++i)
    if (held[i].fd == fd_) {
      held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  ::close(fd_);
}

ProgramFolderHold::Result ProgramFolderHold::TakeIfMade(const OwnedFolder& folder) {
  return Lock(folder, false, false);
}

ProgramFolderHold::Result ProgramFolderHold::Take(const std::string& folder, bool alone) {
  return Lock(OwnedFolder::Open(folder), alone, true);
}

ProgramFolderHold::Result ProgramFolderHold::Take(const OwnedFolder& folder, bool alone) {
  return Lock(folder, alone, true);
}

namespace {

// The name a new private lock file is made under before it is renamed over
// a lock file others could open. One name for every start: two starts that
// replace at once meet on it, and its lock lets one through at a time.
constexpr const char* kNewLockFileName = "tornel.lock.new";
// How many times the lock file is looked for again after it changed
// between its open and its lock (another start replaced it meanwhile).
constexpr int kLockTries = 100;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in `folder` is the file `st` now.
bool NameLeadsTo(const OwnedFolder& folder, const char* name, const struct stat& st) {
  struct stat now {};
  return folder.LookAt(name, LookFor::kFile, &now).There() && SameFile(now, st);
}

void PauseBeforeTryingAgain() { ::usleep(5000); }

// The file under `name` in `folder`, not taken (refused, or found open to
// others), when a process holds its lock: opened to read what its holder
// wrote (only to look at it where the user may not read it); -1 when none
// holds it. The system's list of locks answers for a file the user may not
// open (another user's, as one a start as administrator left while it
// runs): its holder holds the books as well as any.
int HeldFileUnder(const OwnedFolder& folder, const char* name) {
  // The look fills `st` whatever it makes of the file: one refused (a
  // second name, another user's) is asked of its lock all the same.
  struct stat st {};
  (void)folder.LookAt(name, LookFor::kFile, &st);
  if (!S_ISREG(st.st_mode) || LockHolders(st.st_dev, st.st_ino).empty()) return -1;
  int fd = folder.OpenFile(name, O_RDONLY | O_NONBLOCK);
  if (fd < 0) fd = folder.OpenFile(name, O_PATH);
  struct stat now {};
  if (fd >= 0 && (::fstat(fd, &now) != 0 || !SameFile(now, st))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

enum class Replaced { kDone, kAgain, kFailed };

// Puts a new private lock file, locked, in the place of the lock file
// `old`, which others could open: made under kNewLockFileName with 0600
// (no one else ever had a descriptor of it) and renamed over `old`, whose
// descriptors (a stranger may hold its lock) then reach a file no start
// looks at. kDone with `fd` the new lock file, held; kAgain when another
// start replaced it first or is replacing it now (the lock file is looked
// for again); kFailed with `why` naming the new file and what failed (errno
// the failed call's, 0 when what stands under its name is no file of the
// user's with one name).
Replaced ReplaceOpenLockFile(const OwnedFolder& folder, const struct stat& old, int* fd, std::string* why) {
  const auto failed = [&folder, why](const std::string& step, const std::string& reason) {
    *why = "other users may open it, and the private file to take its place, " + folder.PathOf(kNewLockFileName) +
           ", cannot be " + step + " (" + reason + ")";
    return Replaced::kFailed;
  };
  std::string openToOthers;
  const int made = OpenPrivateFileIn(folder.Descriptor(), kNewLockFileName, O_RDWR | O_CREAT, why, &openToOthers);
  struct stat st {};
  if (made < 0 || ::fstat(made, &st) != 0) {
    const int error = errno;
    if (made >= 0) ::close(made);
    const Replaced result = failed("made", error != 0 ? std::strerror(error) : *why);
    errno = error;
    return result;
  }
  const auto again = [made] {
    ::close(made);
    PauseBeforeTryingAgain();
    return Replaced::kAgain;
  };
  // One this program made is private: one others could open came from
  // elsewhere, holds no start's lock, and goes.
  if (!openToOthers.empty()) {
    (void)RemoveOwnFileIn(folder.Descriptor(), kNewLockFileName, st);
    return again();
  }
  // Held: another start is replacing the lock file this moment.
  if (const int error = TakeExclusiveLock(made); error != 0) {
    if (error == EWOULDBLOCK) return again();
    ::close(made);
    const Replaced result = failed("locked", std::strerror(error));
    errno = error;
    return result;
  }
  // Taken, but only the file under the name counts (its replacer may have
  // renamed it over the lock file meanwhile); and the lock file found is
  // replaced only while it is still the one found.
  if (!NameLeadsTo(folder, kNewLockFileName, st)) return again();
  if (!NameLeadsTo(folder, kProgramFolderLockName, old)) {
    (void)RemoveOwnFileIn(folder.Descriptor(), kNewLockFileName, st);
    return again();
  }
  if (::ftruncate(made, 0) != 0 || !folder.RenamePlain(kNewLockFileName, kProgramFolderLockName)) {
    const int error = errno;
    (void)RemoveOwnFileIn(folder.Descriptor(), kNewLockFileName, st);
    ::close(made);
    const Replaced result = failed("put in its place", std::strerror(error));
    errno = error;
    return result;
  }
  *fd = made;
  return Replaced::kDone;
}

// ReplaceOpenLockFile for the lock file open as `*fd`, whose lock this
// start holds until the new file stands in its place (then `*fd` is the
// new one's, kDone; else -1).
Replaced ReplaceHeldLockFile(const OwnedFolder& folder, const struct stat& old, int* fd, std::string* why) {
  const int found = *fd;
  *fd = -1;
  const Replaced replaced = ReplaceOpenLockFile(folder, old, fd, why);
  const int error = errno;
  ::close(found);
  errno = error;
  return replaced;
}

}  // namespace

bool ProgramFolderHold::HeldHere(int fd, const struct stat& st, bool alone, Result* result) {
  for (const HeldFile& own : HeldFiles()) {
    if (own.dev != st.st_dev || own.ino != st.st_ino) continue;
    if (alone) {
      *result = HeldElsewhere(fd);
      return true;
    }
    ::close(fd);
    fd_ = ::fcntl(own.fd, F_DUPFD_CLOEXEC, 0);
    *result = fd_ < 0 ? Result::kCannotLock : Result::kHeld;
    if (fd_ >= 0) HeldFiles().push_back({fd_, st.st_dev, st.st_ino});
    return true;
  }
  return false;
}

ProgramFolderHold::Result ProgramFolderHold::Lock(const OwnedFolder& folder, bool alone, bool make) {
  if (fd_ >= 0) return Result::kHeld;
  // The lock file in the folder as its owner holds it (no link on any part
  // of its way, nor under its name): its words are written into it, so only
  // a regular file of the user's with one name (a second name would have
  // another file emptied). Its flock decides who holds the books, and any
  // descriptor takes one (a read-only one too): a file other users could
  // open is never held nor made private in place (a descriptor one of them
  // opened outlives a change of mode), but replaced by a new private one,
  // and only while no one else holds its lock. The lock held is the one of
  // the file the name leads to once it is taken: a file replaced or
  // removed meanwhile is looked for again.
  if (!folder.IsOpen()) {
    why_.clear();
    errno = NotOpenError(folder.Opened());
    return Result::kCannotOpen;
  }
  for (int tries = 0; tries < kLockTries; ++tries) {
    why_.clear();
    std::string openToOthers;
    int fd = OpenPrivateFileIn(folder.Descriptor(), kProgramFolderLockName, O_RDWR | (make ? O_CREAT : 0), &why_,
                               &openToOthers);
    if (fd < 0 && errno != 0) why_.clear();  // a failed call, not a refusal
    // A file refused (another user's, a second name of one) is never
    // called one to remove while a process holds its lock.
    if (fd < 0 && errno == 0)
      if (const int held = HeldFileUnder(folder, kProgramFolderLockName); held >= 0) return HeldElsewhere(held);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      errno = error;
      return !make && error == ENOENT ? Result::kNoLockFile : Result::kCannotOpen;
    }
    if (Result own = Result::kHeld; HeldHere(fd, st, alone, &own)) return own;
    // The lock is asked first, of every file found: a running program
    // that holds it (a copy of this one, whatever the file's mode became
    // while it ran) holds the books, and the file is left as it is.
    if (const int error = TakeExclusiveLock(fd); error != 0) {
      // Held by a file still under the name: its holder holds the books.
      if (error == EWOULDBLOCK && NameLeadsTo(folder, kProgramFolderLockName, st)) return HeldElsewhere(fd);
      ::close(fd);
      if (error == EWOULDBLOCK) {
        PauseBeforeTryingAgain();
        continue;
      }
      errno = error;
      return Result::kCannotLock;
    }
    // On a drive whose mount sets the modes (exFAT, FAT, NTFS, a share)
    // every file is as open to others as the mount makes it, a new one
    // too: no private file can take its place, so the one found is held
    // where it stands (the start's warning says the folder is others' too).
    // Elsewhere one others could open is never written, only replaced,
    // while its lock is this start's.
    if (!openToOthers.empty() && DriveWhoseMountSetsModes(folder.Descriptor()).empty()) {
      const Replaced replaced = ReplaceHeldLockFile(folder, st, &fd, &why_);
      if (replaced == Replaced::kAgain) continue;
      if (replaced == Replaced::kFailed) return Result::kCannotOpen;
      if (::fstat(fd, &st) != 0) {
        const int failed = errno;
        ::close(fd);
        errno = failed;
        return Result::kCannotLock;
      }
    }
    if (!NameLeadsTo(folder, kProgramFolderLockName, st)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    HeldFiles().push_back({fd_, st.st_dev, st.st_ino});
    return Result::kHeld;
  }
  // The lock file changed under every try: nothing certain is held.
  errno = EAGAIN;
  return Result::kCannotLock;
}

ProgramFolderHold::Result ProgramFolderHold::HeldElsewhere(int fd) {
  // The file found held stays open: what its holder writes into it is read
  // there, never in a file found under its name later.
  if (found_ < 0) found_ = fd;
  else ::close(fd);
  return Result::kHeldElsewhere;
}

bool ProgramFolderHold::Announce(const std::string& words) const {
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  return words.empty() || ::pwrite(fd_, words.data(), words.size(), 0) == static_cast<ssize_t>(words.size());
}

std::string ProgramFolderHold::HolderWords() const { return found_ >= 0 ? WordsOf(found_) : std::string(); }

FolderLockHolder ProgramFolderHold::Holder() const {
  return found_ >= 0 ? FolderLockHolderOf(found_, WordsOf(found_)) : FolderLockHolder{};
}

namespace {
constexpr const char* kProcessWord = "process ";
}  // namespace

std::string RunningCopyWordsText(long process) {
  return process > 0 ? kProcessWord + std::to_string(process) : std::string();
}

long RunningCopyProcess(const std::string& words) {
  // The last line: an older copy wrote where it listened on a line before.
  const std::size_t newline = words.rfind('\n');
  const std::string line = newline == std::string::npos ? words : words.substr(newline + 1);
  const std::size_t word = std::strlen(kProcessWord);
  if (line.compare(0, word, kProcessWord) != 0) return 0;
  const std::string number = line.substr(word);
  // A process is named by a number of at most nine digits, nothing else.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(number);
}

std::string ProgramFolderLockWords(const std::string& folder) {
  return ProgramFolderLockWords(OwnedFolder::Open(folder));
}

std::string ProgramFolderLockWords(const OwnedFolder& folder) {
  const int fd = folder.OpenToRead(kProgramFolderLockName);
  if (fd < 0) return std::string();
  const std::string words = WordsOf(fd);
  ::close(fd);
  return words;
}

bool FolderLockHolder::NamedByItsWords() const {
  return process.shown && process.id > 0 && RunningCopyProcess(words) == process.id;
}

FolderLockHolder FolderLockHolderOf(int fd, const std::string& words) {
  FolderLockHolder holder;
  holder.words = words;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return holder;
  // The process the system shows holding the file's lock: the one that
  // took it (a flock is one at a time), and only while it holds the file
  // open, looked at last: it may have ended, its number another program's
  // now, while one it started holds the lock on.
  for (const long id : LockHolders(st.st_dev, st.st_ino)) {
    ShownProcess process = ShowProcess(id);
    // A living process /proc hides is another user's: its descriptors are
    // not shown either.
    const HoldsOpen holds = process.shown    ? HoldsFileOpen(id, st.st_dev, st.st_ino)
                            : process.hidden ? HoldsOpen::kNotShown
                                             : HoldsOpen::kNo;
    if (holds == HoldsOpen::kYes) {
      holder.process = std::move(process);
      break;
    }
    if (holder.taker.id != 0) continue;
    holder.taker = std::move(process);
    holder.takerUnseen = holds == HoldsOpen::kNotShown;
  }
  // The one that took it has let the file go or ended: a program it
  // started holds it on, one of the user's own, which the system shows as
  // it is.
  if (!holder.process.shown && holder.taker.id != 0 && !holder.takerUnseen) {
    for (const long id : OwnProcessesHoldingOpen(st.st_dev, st.st_ino)) {
      ShownProcess process = ShowProcess(id);
      if (!process.shown) continue;
      holder.process = std::move(process);
      holder.heldOnPastItsTaker = true;
      break;
    }
  }
  if (!holder.process.shown) return holder;
  using Kind = FolderLockHolder::Kind;
  if (holder.process.owner != ::geteuid()) holder.kind = Kind::kOthersProgram;
  else if (words == kConversionHoldsProgramFolder) holder.kind = Kind::kConversion;
  // One that runs this program file but holds the lock on past its taker
  // took none: it is a copy only where the words name it.
  else if (holder.NamedByItsWords() || (!holder.heldOnPastItsTaker && RunsThisProgram(holder.process)))
    holder.kind = Kind::kRunningCopy;
  else holder.kind = Kind::kUsersProgram;
  return holder;
}

namespace {

// A name the system shows, for words: a control character in it (anyone
// may name a process so) shown as "?".
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return shown;
}

// A process as the system shows it: "the program /usr/bin/flock (process
// 4242) of yours"; "a program named flock (...)" where it shows no program
// file, "a program whose name the system does not show you (...)" where it
// shows no name either, and one it hides as what kill(2) tells of it.
std::string ProcessWords(const ShownProcess& p) {
  const std::string process = " (process " + std::to_string(p.id) + ")";
  if (p.hidden) return "a program of another user" + process + ", which the system hides from you";
  const std::string program = !p.program.empty() ? "the program " + Shown(p.program) + process
                              : !p.name.empty()  ? "a program named " + Shown(p.name) + process
                                                 : "a program whose name the system does not show you" + process;
  return program + (p.owner == ::geteuid() ? " of yours" : " of " + WhoseWords(p.owner));
}

}  // namespace

std::string FolderLockHolderWords(const FolderLockHolder& holder) {
  if (holder.process.shown && holder.heldOnPastItsTaker)
    return ProcessWords(holder.process) + ", which holds it on after the process that took the lock (process " +
           std::to_string(holder.taker.id) + ") let the file go or ended";
  if (holder.process.shown) return ProcessWords(holder.process);
  const std::string unseen = "a program the system does not show";
  const ShownProcess& taker = holder.taker;
  if (taker.id <= 0) return unseen;
  if (holder.takerUnseen)
    return unseen + ": the lock was taken by " + ProcessWords(taker) +
           ", and the system does not show you which files another user's program holds open";
  return unseen + ": the process that took the lock (process " + std::to_string(taker.id) +
         ") has ended or let the file go, and a program it started may hold it still";
}

namespace {

// Whether the program of `owner`, another user's, that holds (or took)
// the lock of the lock file of `folder` cannot be a copy of this program
// working on its books: not the administrator's, where only this user may
// write in the folder; and whether the lock file is this user's, so that
// removing it (which ends every hold of it at once) is the user's to do.
bool CannotBeACopyOnTheseBooks(const OwnedFolder& folder, uid_t owner) {
  if (owner == 0 || owner == ::geteuid()) return false;
  struct stat st {}, file {};
  if (!folder.IsOpen() || ::fstat(folder.Descriptor(), &st) != 0) return false;
  if (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) return false;
  return folder.LookAt(kProgramFolderLockName, LookFor::kFile, &file).There() && file.st_uid == ::geteuid();
}

// The words after `held` (the lock file and its holder named) for another
// user's program that cannot be a copy working on the books of `folder`
// (CannotBeACopyOnTheseBooks): the way the user takes alone.
std::string RemoveItYourselfWords(const std::string& held, const OwnedFolder& folder, const std::string& again) {
  return held + ". It cannot be a copy of this program working on these books: only you may write in " +
         folder.Path() + ". The lock file is yours: remove it (the other user's hold ends with it, and the start "
         "makes a new one that is yours alone), then " + again;
}

}  // namespace

std::string LockHeldByAnotherProgramWords(const OwnedFolder& folder, const FolderLockHolder& holder,
                                          const std::string& again) {
  const std::string lock = folder.PathOf(kProgramFolderLockName);
  const std::string held =
      "its lock file " + lock + " is held by " + FolderLockHolderWords(holder) + ", not by a copy of this program";
  if (holder.kind != FolderLockHolder::Kind::kOthersProgram)
    return held + ". End that program (or have it let the file go), then " + again;
  // Where the drive's mount lets others open every file, a new lock file
  // is theirs to open as well: only the mount keeps the folder the user's.
  if (const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor()); !drive.empty())
    return held + ". Other users may open the files of the drive it lies on, a new lock file too, so removing this one "
                  "would not help. " +
           MountModesAdvice(drive, "the program folder") + ", then " + again;
  // Only the user writes the books there: that program cannot be one
  // working on them, and the user ends its hold alone.
  if (CannotBeACopyOnTheseBooks(folder, holder.process.owner)) return RemoveItYourselfWords(held, folder, again);
  return held + ". Ask them, or whoever looks after this computer, to end that program, then " + again;
}

std::string LockHeldUnseenWords(const OwnedFolder& folder, const FolderLockHolder& holder, const std::string& none,
                                const std::string& again) {
  // The lock is the file's, whoever holds it: removed, the file takes the
  // books' lock with it, and the next start makes a new one. Where the
  // drive's mount lets others open every file, they may hold the new one
  // as well: only the mount keeps the folder the user's. Where another
  // user's living program took it (one as administrator may be a copy of
  // this one), it is never called one to remove: its holder ends it.
  const std::string held =
      "its lock file " + folder.PathOf(kProgramFolderLockName) + " is held by " + FolderLockHolderWords(holder);
  const std::string drive = DriveWhoseMountSetsModes(folder.Descriptor());
  // Another user's program took it whose descriptors the system does not
  // show: where only the user writes the books there, it is no copy
  // working on them, and the user ends its hold alone.
  if (holder.takerUnseen && drive.empty() && CannotBeACopyOnTheseBooks(folder, holder.taker.owner))
    return RemoveItYourselfWords(held, folder, again);
  const std::string words =
      holder.takerUnseen
          ? held + ". Ask them, or whoever looks after this computer, to end that program, then " + again
          : held + ". If " + none + ", remove that file (it is made anew), then " + again;
  if (!drive.empty())
    return words + ". Other users may open the files of the drive it lies on, a new lock file too. " +
           MountModesAdvice(drive, "the program folder");
  return words;
}
