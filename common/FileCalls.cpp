#include "common/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/StopPoint.h"

namespace filecalls {
namespace {

FailureHook& Hook() {
  static FailureHook hook;
  return hook;
}

// True when the hook fails the call (errno then set).
bool Refused(Call call, const std::string& path) {
  if (!Hook()) return false;
  const int error = Hook()(call, path);
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace

void SetFailureHook(FailureHook hook) { Hook() = std::move(hook); }

int Open(const std::string& path, int flags, mode_t mode) {
  if (Refused(Call::Open, path)) return -1;
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int MakeTemporary(std::string& pathTemplate) {
  if (Refused(Call::Open, pathTemplate)) return -1;
  std::vector<char> name(pathTemplate.begin(), pathTemplate.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) pathTemplate = name.data();
  return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size, const std::string& path) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    if (Refused(Call::Write, path)) return false;
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Sync(int fd, const std::string& path) {
  if (Refused(Call::Sync, path)) return false;
  return ::fsync(fd) == 0;
}

bool Close(int fd, const std::string& path) {
  if (Refused(Call::Close, path)) {
    const int error = errno;
    ::close(fd);  // the descriptor goes all the same
    errno = error;
    return false;
  }
  return ::close(fd) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  if (Refused(Call::Rename, to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Link(const std::string& from, const std::string& to) {
  if (Refused(Call::Link, to)) return false;
  return ::link(from.c_str(), to.c_str()) == 0;
}

bool Unlink(const std::string& path) {
  if (Refused(Call::Unlink, path)) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool MakeFolder(const std::string& path, mode_t mode) {
  if (Refused(Call::MakeFolder, path)) return false;
  return ::mkdir(path.c_str(), mode) == 0;
}

bool RemoveFolder(const std::string& path) {
  if (Refused(Call::RemoveFolder, path)) return false;
  return ::rmdir(path.c_str()) == 0;
}

bool UnlinkAtStop(const std::string& path) {
  StopPoint(path.c_str());
  return Unlink(path);
}

bool RenameAtStop(const std::string& from, const std::string& to) {
  StopPoint(to.c_str());
  return Rename(from, to);
}

bool RenameNoReplaceAtStop(const std::string& from, const std::string& to) {
  StopPoint(to.c_str());
  if (Refused(Call::Rename, to)) return false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  if (!Link(from, to)) return false;
  StopPoint(from.c_str());
  if (Unlink(from)) return true;
  // Not moved after all: the second name goes again, the first stays.
  const int error = errno;
  ::unlink(to.c_str());
  errno = error;
  return false;
}

bool RenameOutOfAtStop(int dir, const std::string& name, const std::string& to) {
  StopPoint(to.c_str());
  if (Refused(Call::Rename, to)) return false;
  return ::renameat(dir, name.c_str(), AT_FDCWD, to.c_str()) == 0;
}

bool UnlinkInAtStop(int dir, const std::string& name, const std::string& shown, bool folder) {
  StopPoint(shown.c_str());
  if (Refused(folder ? Call::RemoveFolder : Call::Unlink, shown)) return false;
  return ::unlinkat(dir, name.c_str(), folder ? AT_REMOVEDIR : 0) == 0 || (!folder && errno == ENOENT);
}

bool RenameIntoAtStop(const std::string& from, int dir, const std::string& name, const std::string& shown) {
  StopPoint(shown.c_str());
  if (Refused(Call::Rename, shown)) return false;
  return ::renameat(AT_FDCWD, from.c_str(), dir, name.c_str()) == 0;
}

bool RenameAtStop(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown,
                  bool replace) {
  StopPoint(shown.c_str());
  if (Refused(Call::Rename, shown)) return false;
  if (replace) return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
  if (::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
  // A file system without it: a second name (never replacing either), then
  // the first removed; taken back when that fails.
  if (Refused(Call::Link, shown)) return false;
  if (::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) != 0) return false;
  if (!Refused(Call::Unlink, shown) && ::unlinkat(fromDir, from.c_str(), 0) == 0) return true;
  const int error = errno;
  ::unlinkat(toDir, to.c_str(), 0);
  errno = error;
  return false;
}

bool RenameIn(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown) {
  if (Refused(Call::Rename, shown)) return false;
  return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
}

bool LinkIn(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown) {
  if (Refused(Call::Link, shown)) return false;
  return ::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) == 0;
}

bool MakeFolderIn(int dir, const std::string& name, const std::string& shown, mode_t mode) {
  if (Refused(Call::MakeFolder, shown)) return false;
  return ::mkdirat(dir, name.c_str(), mode) == 0;
}

int OpenIn(int dir, const std::string& name, const std::string& shown, int flags, mode_t mode) {
  if (Refused(Call::Open, shown)) return -1;
  int fd;
  do fd = ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace filecalls
