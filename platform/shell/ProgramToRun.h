// Running a program a settings file names (a tool of the Tools menu) and
// the desktop's opener. A settings file may come with a program folder
// someone handed over, and it may name any file: a script of the folder
// itself, a file of a shared folder that others can swap, a link that
// someone else made. So a program is run only when every step to it is the
// user's or the system's:
//
// - its path is walked part by part, each folder and each link opened
//   without being followed (O_PATH), and each must belong to the user or
//   to root (the system) and be writable by no one else; a folder others
//   may write in is passed only when it is sticky (/tmp: no one may then
//   rename or remove another's entry, and the entry the path takes there
//   must itself be the user's or root's);
// - none of those folders may be one of `books` (the program folder and
//   the books' folders): whatever lies there came with the books, not
//   from this computer's user, whoever owns it now. A folder is told by
//   what it is (its device and inode), and one where a mount begins by
//   what lies above it in its own file system too: a folder below the
//   program folder shown elsewhere by a bind mount is still below it
//   (platform/shell/MountedFolder.h);
// - the file is a regular file the user may run, belonging to the user or
//   root and writable by no one else;
// - a script's first line ("#!") names the program that runs it, which the
//   system starts by that name: it is looked at as the script is, and so is
//   the program `env` is to start there, found as env finds it;
// - a program handed a file of the books is never one that runs the files
//   it is given (a shell, python3, perl, the programs that start their
//   arguments): that file, which may have come with the books, would run;
//   nor a script whose first line hands such a program an argument before
//   the script ("#!/bin/bash --rcfile"): an option there may take the
//   script's name as its value and run the file handed after it. The names
//   are a second guard only (platform/shell/RunsWhatItIsGiven.h): no list
//   of names is complete, and a copy under another name passes it. What
//   decides for Notepad is what the desktop knows the program as
//   (platform/shell/TextEditors.h).
//
// Group write is taken as "no one else" only for root's group and for the
// user's own private group (named as the user, with no other member), the
// group a umask of 002 writes for.
//
// What was looked at is what runs: the file's descriptor is executed
// (execveat), never its name again, so nothing swapped in after the look
// is started. A program found by name (the desktop's opener, the program
// of "#!/usr/bin/env name") is searched only in the folders of PATH that
// no one else may change, never in the folder the program runs in nor in
// one of `books` or below it, and every program started here searches
// those alone: it always gets a PATH, never none, which would leave it to
// search a list of its own (bash's ends in ".", the folder it runs in).
// Every program started here runs in the user's home folder, never in the
// folder this program
// happens to run in (the program folder, where a handed Makefile or
// build.ninja may lie for a make or a ninja to run).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace shell {

// A folder by its identity, with the words that name it in a refusal.
struct BooksFolder {
  dev_t device = 0;
  ino_t inode = 0;
  std::string words;  // "the program folder /home/pat/kestrova"
};

// The one of `books` that the folder `st` is (its device and inode), or
// null.
const BooksFolder* BooksFolderOf(const struct stat& st, const std::vector<BooksFolder>& books);

// The folders that came with the books as the application knows them now
// (the program folder, each listed year's folder), for the starts made
// below it that are handed no list (the desktop's opener): set once by the
// application; none until then.
void SetBooksFoldersOfApplication(std::vector<BooksFolder> (*folders)());
std::vector<BooksFolder> BooksFoldersOfApplication();

// What a program is handed besides its own name.
enum class Handed {
  kNothing,  // nothing of the books
  kFile,     // a file (the notes file, a document): never to a program that runs what it is given
};

// The program at `path` opened to run it (an O_PATH descriptor) after the
// looks above; -1 when refused or when a look failed, `why` then saying why
// ("the folder /srv/tools can be written by other users", "it lies in the
// program folder ..., which came with the books", "it is not a full path",
// "the program its first line has run it, ..., is not run: ...") and
// `failed` (when given) the errno of the look at the program's own path or
// file that failed (ENOENT: it is not there), 0 for a refusal.
int OpenProgramToRun(const std::string& path, const std::vector<BooksFolder>& books, std::string* why,
                     Handed handed = Handed::kNothing, int* failed = nullptr);

// The folders of PATH a program is searched in: each a full path whose
// every folder is the user's or root's and writable by no one else, none
// of them one of `books` (whose files came with the books: a program
// planted there would run as the user's), and which others may not write
// in (not even when it is sticky: anyone could add a name there). A
// relative entry ("." or an empty one: the folder the search happens to
// run in) and every other folder are left out; a program started here
// gets these as its PATH.
std::vector<std::string> SearchFolders(const std::vector<BooksFolder>& books);

// What a started program gets as its PATH, never empty: SearchFolders(books)
// joined by ":"; when that leaves none, the folders of the system's own
// search list ("/bin:/usr/bin") that pass the same looks; when none does,
// kSearchNothing. A program started without a PATH, or with an empty
// one, would search a list of its own choosing (bash's ends in ".", the
// folder it runs in).
std::string StartedProgramsSearchList(const std::vector<BooksFolder>& books);
// A search list under which nothing is found: a file that is no folder,
// which none but the system makes, so that nothing lies below it.
inline constexpr char kSearchNothing[] = "/dev/null";

// The program `name` (no "/") in the first of SearchFolders(books) that holds
// that name, opened as OpenProgramToRun opens a path; -1 with `why` when
// none holds it or the one found is refused.
int FindProgramToRun(const std::string& name, const std::vector<BooksFolder>& books, Handed handed,
                     std::string* why);

// The folder a started program runs in, opened: the user's home folder
// (HOME when it is a full path, else the system's record of the user), as
// the user sees it; the root folder when there is none, or it is one of
// `books` or lies below one, or others may write in it (sticky or not:
// HOME=/tmp), or a folder above it is another user's or open to others
// (its folders up to the root as they stand, as FolderAndAboveRefusal looks
// at them), or a folder above it cannot be looked at. `shown` names it. -1
// (errno set) when even the root does not open.
int StartFolder(const std::vector<BooksFolder>& books, std::string* shown);

// Starts the program `fd` (from OpenProgramToRun, which stays the caller's
// to close) with `arguments` after its name `name`, in StartFolder(books),
// without waiting for it; the child is reaped when it ends. It gets no
// descriptor of this program but the standard three and its own file (a
// script's interpreter reads it through that), and
// StartedProgramsSearchList(books) as its PATH. 0, or the errno of the
// step that failed (the start folder's open, the change into it, the run).
int StartOpenedProgram(int fd, const std::string& name, const std::vector<std::string>& arguments,
                       const std::vector<BooksFolder>& books);

// Why the folder open as `fd` (at `shown`, for words), or one above it up
// to the root as the folders stand now, is no folder that the user alone
// decides what it holds: one of `books` ("it lies in the program folder
// ..., which came with the books"), another user's, or one others may
// write in (a sticky folder above passes, as on a program's way); a
// folder where a mount begins is also followed up through its own file
// system (platform/shell/MountedFolder.h). Empty when none is. A file
// that decides which programs run is kept only in such a folder
// (app/ConfirmedTools.h), and so is one handed to a program by its path
// (Notepad's notes file, app/ToolPrograms.h).
std::string FolderAndAboveRefusal(int fd, const std::string& shown, const std::vector<BooksFolder>& books);

}  // namespace shell
