#include "platform/base/OwnFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/base/DiskName.h"
#include "platform/base/NoLinkOpen.h"
#include "platform/base/SingleName.h"

namespace {

constexpr int kLooked = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The folder of `path` (relative to `dir`) opened with no symbolic link on
// any part of it: a folder above the name swapped for a link leads nowhere
// else. `dir` itself (not to be closed) when `path` is a bare name; -1 with
// errno set (ELOOP: a link on the way).
int OpenFolderOnTheWay(int dir, const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return dir;
  return OpenWithNoLink(dir, slash == 0 ? "/" : path.substr(0, slash), O_PATH | O_DIRECTORY);
}

// What becomes of a file of the user's found open to others.
enum class OpenToOthers { kMadePrivate, kRefused, kKept };

std::string OpenToOthersWords(const struct stat& st) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return std::string("other users may open it (its mode is ") + mode + ")";
}

// Opens `path` in `dir` (the flags given without O_TRUNC, which waits for
// the look), no link on any part of its way nor under its name, then keeps
// the file only when it is the user's own. The open itself is open(2)'s,
// relative to the folder opened on the way.
int OpenAndLook(int dir, const std::string& path, int flags, std::string* why,
                OpenToOthers others = OpenToOthers::kMadePrivate, std::string* openToOthers = nullptr) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  const int folder = OpenFolderOnTheWay(dir, path);
  int fd = -1;
  std::string name;
  if ((folder >= 0 || folder == dir) && DiskNameOf(NameOfPath(path), &name)) {
    do fd = ::openat(folder, name.c_str(), (flags & ~O_TRUNC) | kLooked, 0600);
    while (fd < 0 && errno == EINTR);
  }
  if (folder >= 0 && folder != dir) {
    const int error = errno;
    ::close(folder);
    errno = error;
  }
  if (fd < 0) {
    int error = errno;
    if (error == ELOOP) {
      reason = folder < 0 && folder != dir ? "a folder on its way is a symbolic link" : "it is a symbolic link";
      error = 0;
    } else if (error == ENXIO) {
      // A pipe with no reader (or a device with nothing behind it) is
      // refused by a write-only open that does not wait.
      reason = "it is not a regular file (a pipe or a device)";
      error = 0;
    } else {
      reason = std::strerror(error);
    }
    errno = error;
    return -1;
  }
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) error = errno;
  else reason = NotOwnFileWords(st);
  if (error == 0 && reason.empty() && others == OpenToOthers::kRefused && (st.st_mode & 077) != 0)
    reason = OpenToOthersWords(st);
  if (openToOthers)
    *openToOthers = error == 0 && reason.empty() && (st.st_mode & 077) != 0 ? OpenToOthersWords(st) : "";
  // Private whatever the umask (or whoever made it open to others; one
  // whose open descriptors matter keeps its mode), then blocking again, and
  // only now emptied.
  if (error == 0 && reason.empty() &&
      (((st.st_mode & 077) != 0 && others == OpenToOthers::kMadePrivate && ::fchmod(fd, st.st_mode & 0700) != 0) ||
       ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
       ((flags & O_TRUNC) != 0 && st.st_size != 0 && ::ftruncate(fd, 0) != 0)))
    error = errno;
  if (reason.empty() && error != 0) reason = std::strerror(error);
  if (!reason.empty()) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

std::string NotRegularFileWords(const struct stat& st) {
  const char* kind = S_ISDIR(st.st_mode)                        ? " (a folder)"
                     : S_ISFIFO(st.st_mode)                     ? " (a pipe)"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? " (a device)"
                     : S_ISSOCK(st.st_mode)                     ? " (a socket)"
                                                                : "";
  return std::string("it is not a regular file") + kind;
}

std::string UserName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char names[4096];
  if (::getpwuid_r(uid, &entry, names, sizeof names, &found) == 0 && found && found->pw_name && *found->pw_name)
    return found->pw_name;
  return "uid " + std::to_string(uid);
}

std::string WhoseWords(uid_t uid) {
  if (uid == ::geteuid()) return "you";
  return "another user (" + UserName(uid) + ")";
}

std::string NotOwnFileWords(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st);
  if (st.st_uid != ::geteuid()) return "it belongs to " + WhoseWords(st.st_uid);
  if (st.st_nlink > 1) return "it has a second name (a hard link), the same file as another one";
  return std::string();
}

int OpenOwnFile(const std::string& path, int flags, std::string* why) {
  return OpenAndLook(AT_FDCWD, path, flags, why);
}

int OpenPickedFolder(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string disk;
  if (!DiskNameOf(folder, &disk)) return -1;
  int dir;
  do dir = ::open(disk.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir < 0 && errno == EINTR);
  return dir;
}

std::string NameOfPath(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int OpenPrivateFolderIn(int dir, const std::string& name) {
  std::string disk;
  if (NotSingleNames({name}) || !DiskNameOf(name, &disk)) return -1;
  if (::mkdirat(dir, disk.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  int fd;
  do fd = ::openat(dir, disk.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : 0;
  if (error == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) return fd;
  ::close(fd);
  errno = error != 0 ? error : EACCES;
  return -1;
}

int MakeOwnFileIn(int dir, const std::string& prefix, std::string* made) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 2654435761ULL;
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    seed = seed * 6364136223846793005ULL + static_cast<unsigned long long>(now.tv_nsec) + 1442695040888963407ULL;
    std::string name = prefix;
    for (unsigned long long bits = seed >> 16; name.size() < prefix.size() + 6; bits /= 62) name += kLetters[bits % 62];
    const int fd = OpenOwnFileIn(dir, name, O_RDWR | O_CREAT | O_EXCL, nullptr);
    if (fd >= 0) {
      *made = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool RemoveOwnFileIn(int dir, const std::string& name, const struct stat& made) {
  std::string disk;
  if (NotSingleNames({name}) || !DiskNameOf(name, &disk)) return false;
  struct stat st {};
  if (::fstatat(dir, disk.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (st.st_dev != made.st_dev || st.st_ino != made.st_ino) {
    errno = 0;
    return false;
  }
  return ::unlinkat(dir, disk.c_str(), 0) == 0 || errno == ENOENT;
}

int OpenPickedFile(const std::string& path, int flags, std::string* why) {
  // The folder as the treasurer sees it (links followed), the name in it
  // as an own file.
  const int dir = OpenPickedFolder(path);
  if (dir < 0) {
    const int error = errno;
    if (why) *why = "its folder cannot be opened (" + std::string(std::strerror(error)) + ")";
    errno = error;
    return -1;
  }
  const int fd = OpenOwnFileIn(dir, NameOfPath(path), flags, why);
  const int error = errno;
  ::close(dir);
  errno = error;
  return fd;
}

int OpenOwnFileIn(int dir, const std::string& name, int flags, std::string* why) {
  if (NotSingleNames({name})) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  return OpenAndLook(dir, name, flags, why);
}

int OpenPrivateFileIn(int dir, const std::string& name, int flags, std::string* why, std::string* openToOthers) {
  if (NotSingleNames({name})) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  return OpenAndLook(dir, name, flags, why, OpenToOthers::kKept, openToOthers);
}

int FlagsOfMode(const char* mode) {
  if (!mode || !*mode) return -1;
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
  if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
  else if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
  else if (mode[0] != 'r') return -1;
  if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
  return flags;
}

namespace {

// A stream of `mode` over the file `open` opens with the flags of `mode`.
template <class Open>
std::FILE* OpenStream(const char* mode, std::string* why, Open open) {
  const int flags = FlagsOfMode(mode);
  if (flags < 0) {
    if (why) *why = std::strerror(EINVAL);
    errno = EINVAL;
    return nullptr;
  }
  // fdopen takes no "x": the file is already made.
  std::string streamMode;
  for (const char* c = mode; *c; ++c)
    if (*c != 'x') streamMode += *c;
  return StreamOfFile(open(flags), streamMode.c_str(), why);
}

}  // namespace

std::FILE* OpenOwnStream(const std::string& path, const char* mode, std::string* why) {
  return OpenStream(mode, why, [&](int flags) { return OpenOwnFile(path, flags, why); });
}

std::FILE* OpenOwnStreamIn(int dir, const std::string& name, const char* mode, std::string* why) {
  return OpenStream(mode, why, [&](int flags) { return OpenOwnFileIn(dir, name, flags, why); });
}

std::FILE* OpenPickedStream(const std::string& path, const char* mode, std::string* why) {
  return OpenStream(mode, why, [&](int flags) { return OpenPickedFile(path, flags, why); });
}

std::FILE* StreamOfFile(int fd, const char* mode, std::string* why) {
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) {
    const int error = errno;
    ::close(fd);
    if (why) *why = std::strerror(error);
    errno = error;
  }
  return f;
}
