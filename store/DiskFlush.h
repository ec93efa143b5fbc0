// The store's flushes to the disk (fsync and fdatasync of record files, of
// the journal and of the year's folder) go through here and are counted:
// their number per posting is what a posting costs on a slow disk. A call
// on one of the store's files that failed is told here too, and so are the
// whole writes at a place the journal and its recovery make.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "common/Outcome.h"

class OwnedFolder;

// fsync(fd), counted. Failed ("cannot flush" and the file, the call's
// errno) when it fails; a caller with words of its own retells it (`As`).
Outcome FlushToDisk(int fd);
// fdatasync(fd), counted: the data and the size, not the times.
Outcome FlushDataToDisk(int fd);
// The flushes asked since the program started.
long long DiskFlushCount();
// The entries of a folder held open (its descriptor synced, never opened
// again by its path), counted. Failed ("cannot flush the folder" and the
// folder, the call's errno) when it fails.
Outcome FlushFolderToDisk(const OwnedFolder& folder);
// Writes all `size` bytes of `data` at `at` of `fd`, a write cut short
// written on (one that writes nothing is a full disk). Failed ("cannot
// write " and the file, the failed call's errno) when they do not all go.
Outcome WriteAllAt(int fd, const void* data, std::size_t size, off_t at);
// A call on `fd` failed just now: failed with `what` followed by the
// file's path, and the call's errno (taken before the path is looked up).
Outcome FailedOnFile(const char* what, int fd);
