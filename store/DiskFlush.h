// The store's flushes to the disk (fsync and fdatasync of record files, of
// the journal and of the year's folder) go through here and are counted:
// their number per posting is what a posting costs on a slow disk.
#pragma once

// fsync(fd), counted. False (errno set) when it fails.
bool FlushToDisk(int fd);
// fdatasync(fd), counted: the data and the size, not the times.
bool FlushDataToDisk(int fd);
// The flushes asked since the program started.
long long DiskFlushCount();
