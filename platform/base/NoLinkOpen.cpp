#include "platform/base/NoLinkOpen.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "platform/base/DiskName.h"

namespace {

std::atomic<int> openat2Failure{0};
// How many openat2 calls fail yet (-1: every one).
std::atomic<int> openat2Failures{-1};

// A file made by an open is the user's alone.
constexpr mode_t kMadePrivate = 0600;

// The one call, where the kernel has it. Here and below, a path or a name
// is the disk's bytes (platform/base/DiskName.h).
int OpenResolvingNoLink(int dir, const std::string& path, int flags) {
  if (const int error = openat2Failure.load(); error != 0 && openat2Failures.load() != 0) {
    if (openat2Failures.load() > 0 && --openat2Failures == 0) openat2Failure.store(0);
    errno = error;
    return -1;
  }
  struct open_how how {};
  how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
  // O_TMPFILE holds O_DIRECTORY's bit: only the whole of it makes a file.
  how.mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? kMadePrivate : 0;
  how.resolve = RESOLVE_NO_SYMLINKS;
  long fd;
  do fd = ::syscall(SYS_openat2, dir, path.c_str(), &how, sizeof how);
  while (fd < 0 && errno == EINTR);
  return static_cast<int>(fd);
}

int OpenOne(int dir, const char* name, int flags) {
  int fd;
  do fd = ::openat(dir, name, flags | O_CLOEXEC, kMadePrivate);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool IsLink(int dir, const char* name) {
  struct stat st {};
  return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// The same answer without openat2: each folder on the way opened relative
// to the one above it, none through a link (O_NOFOLLOW: a link is refused,
// or, opened O_PATH, is the link itself and no folder), then the name.
// Each part is copied out of the path in turn into a name of its own, with
// no copy of the path (the look before each change comes this way where
// the kernel has no openat2).
int OpenPartByPart(int dir, const std::string& path, int flags) {
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  // The parts of the path, skipping empty ones and ".": [at, at + length).
  const auto next = [&path](std::string::size_type from, std::string::size_type* length) {
    while (from < path.size()) {
      std::string::size_type slash = path.find('/', from);
      if (slash == std::string::npos) slash = path.size();
      *length = slash - from;
      if (*length != 0 && !(*length == 1 && path[from] == '.')) return from;
      from = slash + 1;
    }
    return std::string::npos;
  };
  const bool absolute = path[0] == '/';
  std::string::size_type length = 0;
  std::string::size_type part = next(0, &length);
  if (part == std::string::npos) return OpenOne(dir, absolute ? "/" : ".", flags);
  // A path ending in "/" names a folder.
  const int lastFlags = flags | O_NOFOLLOW | (path.back() == '/' ? O_DIRECTORY : 0);
  int at = dir;
  if (absolute && (at = OpenOne(AT_FDCWD, "/", O_PATH | O_DIRECTORY)) < 0) return -1;
  char name[NAME_MAX + 1];
  while (part != std::string::npos) {
    std::string::size_type nextLength = 0;
    const std::string::size_type following = next(part + length, &nextLength);
    const bool last = following == std::string::npos;
    int fd = -1;
    int error = ENAMETOOLONG;
    if (length <= NAME_MAX) {
      path.copy(name, length, part);
      name[length] = '\0';
      fd = OpenOne(at, name, last ? lastFlags : O_PATH | O_DIRECTORY | O_NOFOLLOW);
      error = fd < 0 ? errno : 0;
    }
    if (fd < 0 && (error == ENOTDIR || error == ELOOP) && IsLink(at, name)) {
      error = ELOOP;
    } else if (fd >= 0 && last && (flags & (O_PATH | O_NOFOLLOW)) == O_PATH) {
      // An O_PATH open with O_NOFOLLOW opens a link as the link; the
      // caller did not ask for one.
      struct stat st {};
      if (::fstat(fd, &st) != 0 || S_ISLNK(st.st_mode)) {
        error = S_ISLNK(st.st_mode) ? ELOOP : errno;
        ::close(fd);
        fd = -1;
      }
    }
    if (at != dir) ::close(at);
    if (fd < 0) {
      errno = error;
      return -1;
    }
    at = fd;
    part = following;
    length = nextLength;
  }
  return at;
}

}  // namespace

int OpenWithNoLink(int dir, const std::string& pathText, int flags) {
  // Named to the system once, whole: the parts of the walk below are the
  // parts of the disk's bytes.
  std::string path;
  if (!DiskNameOf(pathText, &path)) return -1;
  const int fd = OpenResolvingNoLink(dir, path, flags);
  // A kernel without openat2 answers ENOSYS; a container's filter that
  // refuses calls it does not know may answer EPERM, which the call itself
  // never gives for a plain open.
  if (fd < 0 && (errno == ENOSYS || errno == EPERM)) return OpenPartByPart(dir, path, flags);
  return fd;
}

void SetNoLinkOpenFailure(int error, int times) {
  openat2Failures.store(times);
  openat2Failure.store(error);
}
