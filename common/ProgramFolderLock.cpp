#include "common/ProgramFolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/ExclusiveLock.h"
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

ProgramFolderHold::Result ProgramFolderHold::Lock(const OwnedFolder& folder, bool alone, bool make) {
  if (fd_ >= 0) return Result::kHeld;
  // The lock file in the folder as its owner holds it (no link on any part
  // of its way, nor under its name): its words are written into it, so only
  // a regular file of the user's with one name (a second name would have
  // another file emptied). Its flock decides who holds the books, and any
  // descriptor takes one (a read-only one too): a file other users could
  // open is made private, and when its lock is then held, it is refused by
  // those words, since one of them may hold it open already.
  why_.clear();
  std::string wasOpen;
  int fd = -1;
  if (folder.IsOpen()) {
    fd = OpenPrivateFileIn(folder.Descriptor(), kProgramFolderLockName, O_RDWR | (make ? O_CREAT : 0), &why_,
                           &wasOpen);
    if (fd < 0 && errno != 0) why_.clear();  // a failed call, not a refusal
  } else {
    errno = NotOpenError(folder.Opened());
  }
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    errno = error;
    return !make && error == ENOENT ? Result::kNoLockFile : Result::kCannotOpen;
  }
  // The file found held stays open: what its holder writes into it is read
  // there, never in a file found under its name later.
  const auto heldElsewhere = [this, fd] {
    if (found_ < 0) found_ = fd;
    else ::close(fd);
    return Result::kHeldElsewhere;
  };
  for (const HeldFile& own : HeldFiles())
    if (own.dev == st.st_dev && own.ino == st.st_ino) {
      if (alone) return heldElsewhere();
      ::close(fd);
      fd_ = ::fcntl(own.fd, F_DUPFD_CLOEXEC, 0);
      if (fd_ < 0) return Result::kCannotLock;
      HeldFiles().push_back({fd_, st.st_dev, st.st_ino});
      return Result::kHeld;
    }
  if (const int error = TakeExclusiveLock(fd); error != 0) {
    if (error == EWOULDBLOCK && !wasOpen.empty()) {
      ::close(fd);
      why_ = wasOpen;
      errno = 0;
      return Result::kCannotOpen;
    }
    if (error == EWOULDBLOCK) return heldElsewhere();
    ::close(fd);
    errno = error;
    return Result::kCannotLock;
  }
  fd_ = fd;
  HeldFiles().push_back({fd_, st.st_dev, st.st_ino});
  return Result::kHeld;
}

bool ProgramFolderHold::Announce(const std::string& words) const {
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  return words.empty() || ::pwrite(fd_, words.data(), words.size(), 0) == static_cast<ssize_t>(words.size());
}

std::string ProgramFolderHold::HolderWords() const { return found_ >= 0 ? WordsOf(found_) : std::string(); }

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
