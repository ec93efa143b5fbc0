// A folder shown at a second place by a mount (a bind mount, as the
// administrator makes one: `mount --bind /home/pat/kestrova/bin /opt/x`)
// is the same folder there, the same device and inode, but the way to it
// no longer goes through the folders above it: a walk that looks at every
// folder on its way never meets the program folder above /opt/x. What
// lies below a folder is told by what the folder is, so a folder where a
// mount begins is followed up through its own file system, where another
// mount shows that, and each folder above it there is compared with the
// books' folders.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/shell/ProgramToRun.h"

namespace shell {

// One line of the system's table of mounts (/proc/self/mountinfo): the
// mount's number, its file system's device ("8:1"), the folder of that
// file system the mount shows, where it shows it, and the kind of file
// system as the mount names it ("ext4", "fuseblk"; empty when the line
// names none).
struct MountLine {
  long long id = 0;
  std::string device;
  std::string root;
  std::string mountPoint;
  std::string fileSystem;
};

// The line `line` read as the system writes it (its fields apart by
// blanks, a blank, tab, line break or backslash in a path written as its
// octal escape); false when it is no such line (no number, too few
// fields, a path that is not full, an escape that is none).
bool ReadMountLine(const std::string& line, MountLine* mount);

// The one of `books` that the folder open as `fd` (which `st` is) lies
// below in its own file system, when a mount begins at it and shows a
// folder of that file system below one of them; null when none does, when
// no mount begins at it, or when the system does not say (no table of
// mounts to read, or no other mount showing the folders above).
// The kind of file system the file `st` lies on, as its mount names it
// ("fuseblk" for a drive through FUSE, where statfs says only "FUSE");
// empty when the table of mounts does not say.
std::string MountedFileSystemOf(const struct stat& st);

const BooksFolder* BooksFolderAboveMount(int fd, const struct stat& st, const std::vector<BooksFolder>& books);

}  // namespace shell
