/*
 * Each flush is counted before it is tried, so one that fails counts too, and a failed call on a
 * descriptor becomes an Outcome through FailedOnFile.
 */
#include "store/DiskFlush.h"

#include <unistd.h>

#include <cerrno>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"

namespace {
long long flushes = 0;
}  // namespace

Outcome FailedOnFile(const char* what, int fd) {
  // Made first because looking up the path may itself change errno.
  const Outcome failed = Outcome::FailedCall(std::string());
  return failed.As(what + PathOfDescriptor(fd));
}

Outcome FlushToDisk(int fd) {
  ++flushes;
  return ::fsync(fd) == 0 ? Outcome() : FailedOnFile("cannot flush ", fd);
}

Outcome FlushDataToDisk(int fd) {
  ++flushes;
  return ::fdatasync(fd) == 0 ? Outcome() : FailedOnFile("cannot flush ", fd);
}

Outcome FlushFolderToDisk(const OwnedFolder& folder) {
  ++flushes;
  return folder.Sync() ? Outcome() : Outcome::FailedCall("cannot flush the folder " + folder.Path());
}

long long DiskFlushCount() { return flushes; }

Outcome WriteAllAt(int fd, const void* data, std::size_t size, off_t at) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    // With 60 of 100 bytes written at 4096, the next call writes 40 at 4156.
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, so FailedOnFile would report a stale one.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return FailedOnFile("cannot write ", fd);
    done += static_cast<std::size_t>(n);
  }
  return Outcome();
}
