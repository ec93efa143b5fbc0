#include "common/FileCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/StopPoint.h"
#include "platform/base/DiskName.h"
#include "platform/base/SingleName.h"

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

bool UnlinkInAtStop(int dir, const std::string& name, const std::string& shown, bool folder) {
  std::string disk;
  if (NotSingleNames({name}) || !DiskNameOf(name, &disk)) return false;
  StopPoint(shown.c_str());
  if (Refused(folder ? Call::RemoveFolder : Call::Unlink, shown)) return false;
  return ::unlinkat(dir, disk.c_str(), folder ? AT_REMOVEDIR : 0) == 0 || (!folder && errno == ENOENT);
}

namespace {

// Whether a failed call's errno says that the file system does not take
// that call at all, rather than that this call failed.
bool NotTaken(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
bool NoLinks(int error) { return error == EPERM || error == ENOSYS || error == EOPNOTSUPP; }

// The hook's answer to `call` on `path`, or the call's own: the errno of
// its failure, 0 when it was made.
template <typename Made>
int Answer(Call call, const std::string& path, Made made) {
  if (Refused(call, path)) return errno;
  return made() ? 0 : errno;
}

}  // namespace

bool RenameAtStop(int fromDir, const std::string& fromText, int toDir, const std::string& toText,
                  const std::string& shown, bool replace) {
  std::string from, to;
  if (NotSingleNames({fromText, toText}) || !DiskNameOf(fromText, &from) || !DiskNameOf(toText, &to)) return false;
  StopPoint(shown.c_str());
  if (replace) {
    if (Refused(Call::Rename, shown)) return false;
    return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
  }
  // The hook answers for the call it stands before, so a test can have a
  // file system that takes neither of the first two ways.
  int error = Answer(Call::Rename, shown, [&] {
    return ::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0;
  });
  if (error == 0) return true;
  if (!NotTaken(error)) return (errno = error), false;
  // A file system without it: a second name (never replacing either), then
  // the first removed; taken back when that fails.
  error = Answer(Call::Link, shown, [&] { return ::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) == 0; });
  if (error == 0) {
    if (!Refused(Call::Unlink, shown) && ::unlinkat(fromDir, from.c_str(), 0) == 0) return true;
    error = errno;
    ::unlinkat(toDir, to.c_str(), 0);
    return (errno = error), false;
  }
  if (!NoLinks(error)) return (errno = error), false;
  // Nor hard links (exFAT, FAT): a look that nothing stands under `to`,
  // then a plain rename. Between the two only another program could take
  // the name, and the caller holds the lock that keeps every other program
  // of ours out of the folder.
  struct stat st {};
  if (::fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return (errno = EEXIST), false;
  if (errno != ENOENT) return false;
  return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
}

bool RenameIn(int fromDir, const std::string& fromText, int toDir, const std::string& toText,
              const std::string& shown) {
  std::string from, to;
  if (NotSingleNames({fromText, toText}) || !DiskNameOf(fromText, &from) || !DiskNameOf(toText, &to)) return false;
  if (Refused(Call::Rename, shown)) return false;
  return ::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0;
}

bool LinkIn(int fromDir, const std::string& fromText, int toDir, const std::string& toText,
            const std::string& shown) {
  std::string from, to;
  if (NotSingleNames({fromText, toText}) || !DiskNameOf(fromText, &from) || !DiskNameOf(toText, &to)) return false;
  if (Refused(Call::Link, shown)) return false;
  return ::linkat(fromDir, from.c_str(), toDir, to.c_str(), 0) == 0;
}

bool MakeFolderIn(int dir, const std::string& name, const std::string& shown, mode_t mode) {
  std::string disk;
  if (NotSingleNames({name}) || !DiskNameOf(name, &disk)) return false;
  if (Refused(Call::MakeFolder, shown)) return false;
  return ::mkdirat(dir, disk.c_str(), mode) == 0;
}

int OpenIn(int dir, const std::string& name, const std::string& shown, int flags, mode_t mode) {
  std::string disk;
  if (NotSingleNames({name}) || !DiskNameOf(name, &disk)) return -1;
  if (Refused(Call::Open, shown)) return -1;
  int fd;
  do fd = ::openat(dir, disk.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace filecalls
