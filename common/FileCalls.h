// The file-system calls of the steps that must reach the disk whole: writing
// a file aside and renaming it into place, syncing a folder, removing and
// renaming files. They go through one seam, so that a test can fail any one
// of them (the disk full, gone read-only, an I/O error) and see that the
// failure is told and the files stay whole.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace filecalls {

enum class Call { Open, Write, Sync, Close, Rename, Link, Unlink, MakeFolder, RemoveFolder };

// Asked before each call with the path it acts on (for a write, sync or
// close: the path the descriptor was opened with, when known); an answer
// other than 0 fails the call with that errno. Empty: every call runs.
using FailureHook = std::function<int(Call call, const std::string& path)>;
void SetFailureHook(FailureHook hook);

// write(2) of every byte, fsync(2) and close(2), failing as the hook says
// (`path` only names the file to the hook: the one the descriptor was
// opened with).
bool WriteAll(int fd, const void* data, std::size_t size, const std::string& path);
bool Sync(int fd, const std::string& path);
bool Close(int fd, const std::string& path);

// The changes of the open folder `dir` (a folder opened once and used
// relative to itself, so that no symbolic link put in its place later is
// followed), each failing as the hook says. Each name is one name in its
// folder: anything else is refused before the stop point, the hook and
// the call (false or -1, errno EINVAL; platform/base/SingleName.h), and so
// is a name the program cannot show (EILSEQ; platform/base/DiskName.h, by
// which every name is named to the system). `shown` is the full path the
// change acts on, for the hook and the stop point.
//
// unlink(2) of `name` in it (`folder`: the name is an empty folder's) as a
// step a year operation must survive being stopped before: a stop point
// (common/StopPoint.h) naming it comes first. False only for a failure
// other than "no such file" (a folder's removal: for any failure).
bool UnlinkInAtStop(int dir, const std::string& name, const std::string& shown, bool folder = false);
// open(2) of `name` in it, never through a symbolic link.
int OpenIn(int dir, const std::string& name, const std::string& shown, int flags, mode_t mode = 0600);
// The rename of `from` in the open folder `fromDir` to `to` in the open
// folder `toDir` (`shown`: the full path of `to`), after a stop point
// naming `to`. With `replace` false it never replaces what stands under
// `to` (failed with EEXIST then): renameat2 with RENAME_NOREPLACE, or, on
// a file system that does not take it, a second name made under `to`
// (link(2), which never replaces either) and then `from` removed (a stop
// between those two leaves both names of the one file, which a reader of
// one name alone refuses and nothing acts on); on one without hard links
// either (exFAT, FAT), a look that `to` is free and then a plain rename:
// its callers hold the lock of the folder (the year's, the program
// folder's, a backup folder's), which keeps every other program of ours
// out between the two. The hook is asked before renameat2 (Rename) and
// link(2) (Link) and its answer stands for the call's: EINVAL for the first
// and EPERM for the second make a drive that takes neither.
bool RenameAtStop(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown,
                  bool replace);
// link(2) of `from` in the open folder `fromDir` as `to` in `toDir`
// (`shown`: the full path of `to`), never replacing what stands there.
bool LinkIn(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown);
// The rename of RenameAtStop (replacing) with no stop point of its own: a
// step inside a whole write, whose caller placed the stop point.
bool RenameIn(int fromDir, const std::string& from, int toDir, const std::string& to, const std::string& shown);
// mkdir(2) of `name` in the open folder `dir` (`shown`: its full path).
bool MakeFolderIn(int dir, const std::string& name, const std::string& shown, mode_t mode = 0700);

}  // namespace filecalls

