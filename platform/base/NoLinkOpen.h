// Opening a path with no symbolic link on any part of its way. A folder
// above a name swapped for a link leads an open elsewhere, and a look at the
// path first proves nothing about the open after it: the open itself has to
// refuse every link it meets. The kernel does so in one call (openat2 with
// RESOLVE_NO_SYMLINKS) where it has it; a kernel without it, or a container
// whose filter refuses the call, gets the same answer part by part.
#pragma once

#include <string>

// Opens `path` relative to the open folder `dir` (AT_FDCWD: the working
// folder) with `flags` as openat(2) takes them (close-on-exec added), no
// part of it a symbolic link: neither a folder on its way nor the name
// itself (with O_PATH and O_NOFOLLOW a link under the name is opened as
// the link it is). One openat2 where the kernel takes it; else each folder
// on the way opened relative to the one above with O_NOFOLLOW, then the name
// in the last. The descriptor, or -1 with errno set: ELOOP when a part of
// it is a link, ENOENT or ENOTDIR as open(2) answers them.
int OpenWithNoLink(int dir, const std::string& path, int flags);

// For tests: the errno every openat2 fails with instead of being made (0,
// the default: made), as on a kernel or in a container without it (ENOSYS,
// or EPERM from a filter); `times` of them (-1: every one from now on), as
// a disk failing one call would.
void SetNoLinkOpenFailure(int error, int times = -1);
