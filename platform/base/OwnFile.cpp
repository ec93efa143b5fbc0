#include "platform/base/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>


namespace {

constexpr int kLooked = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Opens with `open` (the flags given without O_TRUNC, which waits for the
// look), then keeps the file only when it is the user's own.
template <class Open>
int OpenAndLook(int flags, std::string* why, Open open) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  int fd;
  do fd = open((flags & ~O_TRUNC) | kLooked);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    int error = errno;
    if (error == ELOOP) {
      reason = "it is a symbolic link";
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

std::string NotOwnFileWords(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return NotRegularFileWords(st);
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  if (st.st_nlink > 1) return "it has a second name (a hard link), the same file as another one";
  return std::string();
}

int OpenOwnFile(const std::string& path, int flags, std::string* why) {
  return OpenAndLook(flags, why, [&path](int f) { return ::open(path.c_str(), f, 0600); });
}

int OpenOwnFileIn(int dir, const std::string& name, int flags, std::string* why) {
  return OpenAndLook(flags, why, [dir, &name](int f) { return ::openat(dir, name.c_str(), f, 0600); });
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

std::FILE* OpenOwnStream(const std::string& path, const char* mode, std::string* why) {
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
  return StreamOfFile(OpenOwnFile(path, flags, why), streamMode.c_str(), why);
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
