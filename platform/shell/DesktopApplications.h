// The applications this computer's desktop knows: the desktop entries of
// the "applications" folders of the desktop's data folders
// (platform/shell/DesktopFolders.h: XDG_DATA_HOME, else ~/.local/share,
// then XDG_DATA_DIRS, else /usr/local/share and /usr/share), the first entry of
// a name (its folder's path below "applications", "/" as "-": its desktop
// id) standing for that name, as the desktop takes it. An entry that is a
// link, or does not read, takes its name and declares nothing; so does one
// that is not an application's, is hidden or starts no program.
//
// An entry counts only when it is the user's or the system's, writable by
// no one else, and its folder and each folder above it too (a sticky
// folder above passes), none of them one of the books' folders: an entry
// another user may change says nothing of what the user's programs are.
// Its program is found as the system starts it (a name in the folders of
// PATH that no one else may change, SearchFolders), looked at as a tool is.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/shell/DesktopEntry.h"
#include "platform/shell/DesktopFolders.h"
#include "platform/shell/ProgramToRun.h"

namespace shell {

struct DesktopApplication {
  std::string id;     // "org.gnome.Evince.desktop"
  std::string entry;  // its path
  std::vector<std::string> mimeTypes;
  std::vector<ExecWord> exec;
  bool terminal = false;
  std::string program;  // the path its Exec line's program was found at
  std::string runs;     // the path of the file that runs, as the system names it (every link followed)
  dev_t device = 0;     // the file that runs
  ino_t inode = 0;
  // Why the entry does not count, as words that follow "its desktop entry
  // <path>" ("belongs to another user", "does not count: the folder ... can
  // be written by other users"); empty when it counts.
  std::string notCounted;
};

// The applications whose program was found, as the header says.
std::vector<DesktopApplication> DesktopApplications(const std::vector<BooksFolder>& books);

// Why the folder or file `st` is not the user's or the system's alone
// ("belongs to another user", "can be written by other users"; a sticky
// mark counts for nothing: anyone could add an entry); empty when it is
// theirs alone.
std::string DesktopOwnerWords(const struct stat& st);

}  // namespace shell
