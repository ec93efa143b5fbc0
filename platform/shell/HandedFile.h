// A file of the books' folders handed to another program by its path: the
// notes file to Notepad, the user manual to the desktop's opener or PDF
// viewer. That program opens the path a moment after its start, and it may
// start what it is given through the system, which runs no file without an
// execute mark. So a file is handed only when no one else can change what
// its path leads to, nor mark it as a program:
// - the folder holding it, and every folder above it up to the root as the
//   folders stand, is the user's or the system's and writable by no one
//   else (a sticky folder above passes, as on a program's way; the folder
//   holding it not even when sticky: anyone could put a name there);
// - no part of its path is a link, nor the name itself;
// - it is a regular file with one name, the user's own or the system's
//   (a manual installed with the program), that no one else may write
//   (by its mode, nor by a group others are in), with no execute mark.
// One rule for every file handed so; each caller says in its own words
// what mends the fault.
#pragma once

#include <sys/stat.h>

#include <string>

namespace shell {

enum class HandedFault {
  kNone,
  kFolderNotOpened,  // the folder, or one above it, cannot be opened (errno in `error`)
  kFolderOfAnother,  // the folder holding it is another user's
  kFolderOpen,       // others may write in the folder holding it
  kFolderAbove,      // a folder above it is another user's or open to others
  kNotThere,
  kCannotLook,       // the look at the name failed (errno in `error`)
  kLink,             // the name, or a folder on its way, is a link
  kNotRegular,
  kSecondName,
  kFileOfAnother,
  kFileOpen,         // others may write the file itself (its mode, or a group shared with others)
  kMarkedAsProgram,
};

struct HandedLook {
  HandedFault fault = HandedFault::kNone;
  std::string why;  // words that follow "not handed:" ("it belongs to another user (pat)")
  int error = 0;
  struct stat st {};  // what the look at the file saw, when it got there
};

// What the folder open as `fd`, at `shown`, is as the folder of a file
// handed by its path (kNone, or one of the folder's faults); `named` names
// it in the words ("the program folder /home/pat/kestrova").
HandedLook HandedFolderLook(int fd, const std::string& shown, const std::string& named);
// What the file `st` is as a file handed by its path (kNone, or one of the
// file's own faults).
HandedLook HandedFileLook(const struct stat& st);
// Both, for the file at the full path `path`: its folder opened with no
// link on its way, the name looked at without following it. With `folder`
// given, a file handed gets the folder looked at too, open (the caller
// closes it), so that what is read of it is read there; -1 otherwise.
HandedLook HandedPathLook(const std::string& path, int* folder = nullptr);

}  // namespace shell
