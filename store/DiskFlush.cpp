#include "store/DiskFlush.h"

#include <unistd.h>

#include "common/FileCalls.h"

namespace {
long long flushes = 0;
}  // namespace

bool FlushToDisk(int fd) {
  ++flushes;
  return ::fsync(fd) == 0;
}

bool FlushDataToDisk(int fd) {
  ++flushes;
  return ::fdatasync(fd) == 0;
}

bool FlushFolderToDisk(const std::string& folder) {
  ++flushes;
  return SyncFolder(folder);
}

long long DiskFlushCount() { return flushes; }
