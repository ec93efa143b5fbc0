// The store's flushes to the disk (fsync and fdatasync of record files, of
// the journal and of the year's folder) go through here and are counted:
// their number per posting is what a posting costs on a slow disk.
#pragma once

#include <string>

// fsync(fd), counted. False (errno set) when it fails.
bool FlushToDisk(int fd);
// fdatasync(fd), counted: the data and the size, not the times.
bool FlushDataToDisk(int fd);
// The flushes asked since the program started.
long long DiskFlushCount();
// The folder's entries, through the shared folder sync, counted. False
// (errno set) when it fails.
bool FlushFolderToDisk(const std::string& folder);
