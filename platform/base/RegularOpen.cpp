#include "platform/base/RegularOpen.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/DiskName.h"
#include "platform/base/OwnFile.h"
#include "platform/base/SingleName.h"

int OpenAt(int dir, const char* name, int flags) {
  if (dir != AT_FDCWD && NotSingleNames({name})) return -1;
  std::string disk;
  if (!DiskNameOf(name, &disk)) return -1;
  int fd;
  do fd = ::openat(dir, disk.c_str(), flags | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenAt(int dir, const std::string& name, int flags) {
  // A NUL byte would cut the name short: what is opened would not be what
  // was named.
  if (name.find('\0') != std::string::npos) {
    errno = kNotSingleName;
    return -1;
  }
  return OpenAt(dir, name.c_str(), flags);
}

namespace {

// The file `looked` (an O_PATH descriptor of a regular file) opened to
// read. Its entry in /proc leads to that very file whatever its name now
// stands for; without /proc the name is opened again and must still be the
// file looked at (a name swapped for a device in between would then be
// opened, though not read: the one gap a system without /proc leaves).
int OpenLooked(int looked, int dir, const std::string& name, bool follow) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", looked);
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
  int fd = OpenAt(AT_FDCWD, self, flags);
  if (fd < 0 && errno == ENOENT) fd = OpenAt(dir, name, flags | (follow ? 0 : O_NOFOLLOW));
  return fd;
}

}  // namespace

int OpenRegularToRead(int dir, const std::string& name, bool follow, const RegularFileRefusal& refuse,
                      std::string* why, struct stat* out) {
  std::string ignored;
  std::string& reason = why ? *why : ignored;
  reason.clear();
  const int looked = OpenAt(dir, name, O_PATH | (follow ? 0 : O_NOFOLLOW));
  if (looked < 0) {
    const int error = errno;
    reason = std::strerror(error);
    errno = error;
    return -1;
  }
  struct stat st {};
  int error = 0;
  if (::fstat(looked, &st) != 0) {
    error = errno;
    reason = std::strerror(error);
  } else if (S_ISLNK(st.st_mode)) {
    error = ELOOP;
    reason = "it is a symbolic link";
  } else {
    if (refuse) reason = refuse(st, &error);
    if (reason.empty() && !S_ISREG(st.st_mode)) reason = NotRegularFileWords(st);
  }
  int fd = -1;
  if (reason.empty()) {
    fd = OpenLooked(looked, dir, name, follow);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0) {
      error = errno;
      reason = std::strerror(error);
    } else if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
      reason = "it was replaced while it was opened";
    } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
      // A regular file's reads never wait: blocking again changes nothing
      // but what the caller may expect of its descriptor.
      error = errno;
      reason = std::strerror(error);
    }
  }
  ::close(looked);
  if (!reason.empty()) {
    if (fd >= 0) ::close(fd);
    errno = error;
    return -1;
  }
  if (out) *out = st;
  return fd;
}

bool LookInFolder(int dir, const std::string& name, bool follow, struct stat* st) {
  const int looked = OpenAt(dir, name, O_PATH | (follow ? 0 : O_NOFOLLOW));
  if (looked < 0) return false;
  const bool seen = ::fstat(looked, st) == 0;
  const int error = errno;
  ::close(looked);
  errno = error;
  return seen;
}

std::string PathOfOpen(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? PathTextOf(std::string_view(path, static_cast<std::size_t>(n))) : std::string();
}

bool ReadOpenedWhole(int fd, long long most, std::string* text) {
  text->clear();
  char bytes[16384];
  for (;;) {
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text->append(bytes, static_cast<std::size_t>(n));
    if (static_cast<long long>(text->size()) > most) return false;
  }
}
