// Opening a file the program writes in place. A folder someone else handed
// over (an archive unpacked, a copy, a shared folder) may hold, under the
// name of a file the program writes, a symbolic link to any file of the
// user's, a hard link of one, a pipe that blocks the open for ever, a
// device, or a file another user made and can read. The program writes
// only a regular file of the user's own with one name; whatever else
// stands there is refused, and nothing is truncated before it is looked at.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

// Opens `path` for writing (`flags`: O_WRONLY or O_RDWR, with O_CREAT,
// O_EXCL, O_TRUNC, O_APPEND as open(2) takes them): never through a
// symbolic link, neither the name nor any folder on its way (a folder
// above swapped for a link would lead the write elsewhere), and without
// blocking, then looked at with fstat; only a
// regular file of the user's with one name is kept, truncated then when
// O_TRUNC asks it, and made private (0600: a file made, or one found open
// to others) whatever the umask. The descriptor, blocking again; -1 when
// refused or when a call failed: `why` says why ("it is a symbolic link",
// "a folder on its way is a symbolic link",
// "it is not a regular file (a pipe)", "it belongs to another user
// (nobody)", "it
// has a second name (a hard link), the same file as another one", or the
// system's words), errno the failed call's, 0 for a refusal.
int OpenOwnFile(const std::string& path, int flags, std::string* why);
// The same for the name `name` in the open folder `dir`: one name of it,
// anything else refused (-1, errno EINVAL; platform/base/SingleName.h), as
// by every call below that takes a name in a folder.
int OpenOwnFileIn(int dir, const std::string& name, int flags, std::string* why);
// The same, for a file whose lock decides who holds the books: one found
// open to others keeps its mode, and `openToOthers` says so ("other users
// may open it (its mode is 0644)", empty when it is private). Another user
// may have opened it already, and a descriptor outlives any change of
// mode: such a file is never made private in place, nor held; its caller
// puts a new private file in its place (once its lock is found free).
int OpenPrivateFileIn(int dir, const std::string& name, int flags, std::string* why, std::string* openToOthers);
// The same for a file the treasurer picked (a report saved, an export, a
// PDF printed): its folder is opened as the treasurer sees it, links on
// its way followed, and the name is opened in it as OpenOwnFileIn does.
int OpenPickedFile(const std::string& path, int flags, std::string* why);
// The folder holding `path` as the treasurer sees it (links followed),
// opened to make or remove names in it relative to it; -1 (errno set) when
// it cannot be. NameOfPath is the name `path` gives in it.
int OpenPickedFolder(const std::string& path);
std::string NameOfPath(const std::string& path);
// The folder `name` of the open folder `dir`, made (mode 0700) when
// missing, opened never through a link and kept only when what was opened
// is a folder of the user's that no one else may open: a folder of that
// name made first by someone else, open to others, or a link elsewhere is
// refused (EACCES, ELOOP). The descriptor, or -1 (errno set).
int OpenPrivateFolderIn(int dir, const std::string& name);
// Makes a new file "<prefix>" and six letters or digits in the open folder
// `dir`, as OpenOwnFileIn makes one (O_EXCL, private); `made` gets its
// name. -1 (errno set) when it could not be made.
int MakeOwnFileIn(int dir, const std::string& prefix, std::string* made);
// Removes `name` from the open folder `dir` when it still names the file
// `made` describes (the one the caller made or opened there): whatever
// took the name since is left alone (false, errno 0). False (errno set)
// when the removal failed; a name not there counts as removed.
bool RemoveOwnFileIn(int dir, const std::string& name, const struct stat& made);
// The same as a stream, with fopen's modes ("rb+", "wb", "w+b", "ab"; an
// "x" makes the file new, O_EXCL).
std::FILE* OpenOwnStream(const std::string& path, const char* mode, std::string* why);
std::FILE* OpenOwnStreamIn(int dir, const std::string& name, const char* mode, std::string* why);
std::FILE* OpenPickedStream(const std::string& path, const char* mode, std::string* why);
// Why the file `st` describes is not one the program writes in place:
// empty for a regular file of the user's with one name, else the words
// above.
std::string NotOwnFileWords(const struct stat& st);
// Whose a file is, for words that name it: "you", or "another user
// (<login>)" ("another user (uid <n>)" when the system names no login).
std::string WhoseWords(uid_t uid);
// The name of the user `uid` as the system knows it, else "uid N".
std::string UserName(uid_t uid);
// The words for what stands under a name that is not a regular file: "it
// is not a regular file (a folder)", "(a pipe)", "(a device)", "(a socket)".
std::string NotRegularFileWords(const struct stat& st);
// A stream of `mode` over `fd`, which it takes: null when `fd` is -1 (the
// open's `why` stays), or when fdopen fails (the descriptor closed, `why`
// and errno the failure's).
std::FILE* StreamOfFile(int fd, const char* mode, std::string* why);
// The open(2) flags of fopen's `mode`; -1 for a mode fopen does not take.
int FlagsOfMode(const char* mode);
