#include "store/DiskFlush.h"

#include <unistd.h>

#include "common/FileUtil.h"
#include "common/OwnedFolder.h"

namespace {
long long flushes = 0;
}  // namespace

Outcome FailedOnFile(const char* what, int fd) {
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
