// The editors of text this computer's desktop knows. Notepad is handed the
// notes file, and a program that acts on the file it is handed rather than
// showing it would act on the notes: an archiver unpacks it into the home
// folder, a converter runs the commands its parameter file names, an
// interpreter runs it. No list of such programs is complete (the names
// guard, platform/shell/RunsWhatItIsGiven.h, stays a second guard), so
// Notepad is only a program the desktop knows as an editor of text, the
// way it opens a text file with it:
//
// - a desktop entry of an "applications" folder of XDG_DATA_HOME (else
//   ~/.local/share) or of XDG_DATA_DIRS (else /usr/local/share and
//   /usr/share), the first entry of a name (its folder's path below
//   "applications", "/" as "-") standing for that name, as the desktop
//   takes it; an entry that is a link, or does not read, takes its name
//   and declares nothing;
// - the entry the user's or the system's, writable by no one else, and
//   its folder and each folder above it too (a sticky folder above
//   passes), none of them one of the books' folders: an entry another
//   user may change says nothing of what the user's programs are;
// - of type Application and not hidden, its MimeType naming text/plain;
// - not one for a terminal (Terminal=true): the Tools menu starts no
//   terminal, and without one such an editor cannot be seen;
// - its Exec line starting its program with the file alone (one field
//   code of a file, %f %F %u or %U, and no other word): a program the
//   desktop starts with options of its own ("kate -b %U") may do
//   something else handed the file alone;
// - and that program, found as the system starts it (a name in the
//   folders of PATH that no one else may change, SearchFolders), looked
//   at as a tool is, is the very file the program chosen leads to (its
//   device and inode, every link on the way followed, an alternatives
//   link among them): a program is judged by what runs, never by the
//   name it is chosen by.
//
// The editor is started by the name its entry starts it with, so that a
// program that acts by the name it is started by (one file, many
// programs) acts as the editor the desktop knows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/shell/ProgramToRun.h"

namespace shell {

// An editor of text the desktop knows: the file that runs, the name its
// entry starts it by, the path it was found at and its entry's path.
struct TextEditor {
  dev_t device = 0;
  ino_t inode = 0;
  std::string startAs;
  std::string program;
  std::string entry;
};

// A desktop entry that says its program opens text files but does not
// count, and why (words that follow the entry's path: "runs it in a
// terminal ..."), with the program its Exec line names.
struct EditorNotCounted {
  dev_t device = 0;
  ino_t inode = 0;
  std::string program;
  std::string entry;
  std::string why;
};

struct DesktopEditors {
  std::vector<TextEditor> editors;
  std::vector<EditorNotCounted> notCounted;
};

// The editors of text of this computer's desktop, as the header says, and
// the entries that say their program opens text files but do not count.
DesktopEditors TextEditorsOfDesktop(const std::vector<BooksFolder>& books);

// Why the program open as `fd` (a descriptor of OpenProgramToRun) is no
// editor of text as this computer's desktop knows one, in words that say
// what is (one of its entries that does not count and why, else that none
// says it opens text files) and name the editors it knows; empty when it is
// one, `startAs` (when given) then the name its entry starts it by.
std::string TextEditorRefusal(int fd, const std::vector<BooksFolder>& books, std::string* startAs);

}  // namespace shell
