#include "platform/base/OwnFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kLooked = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// open(2) of `path` (relative to `dir`) resolved with no symbolic link on
// any part of it: a folder above the name swapped for a link leads the
// write nowhere else.
int OpenNoLinkOnTheWay(int dir, const std::string& path, int flags) {
  struct open_how how {};
  how.flags = static_cast<unsigned long long>(flags);
  how.mode = (flags & O_CREAT) != 0 ? 0600 : 0;
  how.resolve = RESOLVE_NO_SYMLINKS;
  int fd;
  do fd = static_cast<int>(::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how));
  while (fd < 0 && errno == EINTR);
  return fd;
}

// The words for a link met on the way to `path`: the name itself, or a
// folder above it (which opens, then, only through that link).
std::string LinkWords(int dir, const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  const std::string above = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = OpenNoLinkOnTheWay(dir, above, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "a folder on its way is a symbolic link";
  ::close(fd);
  return "it is a symbolic link";
}

// Opens `path` in `dir` (the flags given without O_TRUNC, which waits for
// the look), then keeps the file only when it is the user's own.
int OpenAndLook(int dir, const std::string& path, int flags, std::string* why) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  const int fd = OpenNoLinkOnTheWay(dir, path, (flags & ~O_TRUNC) | kLooked);
  if (fd < 0) {
    int error = errno;
    if (error == ELOOP) {
      reason = LinkWords(dir, path);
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
  // Private whatever the umask (or whoever made it open to others), then
  // blocking again, and only now emptied.
  if (error == 0 && reason.empty() &&
      (((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0) ||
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

std::string WhoseWords(uid_t uid) {
  if (uid == ::geteuid()) return "you";
  struct passwd entry {};
  struct passwd* found = nullptr;
  char names[4096];
  if (::getpwuid_r(uid, &entry, names, sizeof names, &found) == 0 && found && found->pw_name && *found->pw_name)
    return std::string("another user (") + found->pw_name + ")";
  return "another user (uid " + std::to_string(uid) + ")";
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

int OpenPickedFile(const std::string& path, int flags, std::string* why) {
  // The folder as the treasurer sees it (links followed), the name in it
  // as an own file.
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int dir;
  do dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (dir < 0 && errno == EINTR);
  if (dir < 0) {
    const int error = errno;
    if (why) *why = "its folder cannot be opened (" + std::string(std::strerror(error)) + ")";
    errno = error;
    return -1;
  }
  const int fd = OpenOwnFileIn(dir, slash == std::string::npos ? path : path.substr(slash + 1), flags, why);
  const int error = errno;
  ::close(dir);
  errno = error;
  return fd;
}

int OpenOwnFileIn(int dir, const std::string& name, int flags, std::string* why) {
  return OpenAndLook(dir, name, flags, why);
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
