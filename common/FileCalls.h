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

// open(2), mkstemp(3) and the others, failing as the hook says. `path` of
// Write, Sync and Close only names the file to the hook.
int Open(const std::string& path, int flags, mode_t mode = 0600);
int MakeTemporary(std::string& pathTemplate);  // mkstemp; the template is filled in
bool WriteAll(int fd, const void* data, std::size_t size, const std::string& path);
bool Sync(int fd, const std::string& path);
bool Close(int fd, const std::string& path);
bool Rename(const std::string& from, const std::string& to);
bool Link(const std::string& from, const std::string& to);
// False only for a failure other than "no such file".
bool Unlink(const std::string& path);
bool MakeFolder(const std::string& path, mode_t mode = 0700);
bool RemoveFolder(const std::string& path);

// The same removal and rename as a step a year operation must survive being
// stopped before: a stop point (common/StopPoint.h) naming the file removed,
// or the rename's destination, comes first.
bool UnlinkAtStop(const std::string& path);
bool RenameAtStop(const std::string& from, const std::string& to);
// The same rename, never replacing what stands under `to` (failed with
// EEXIST then): renameat2 with RENAME_NOREPLACE, or, on a file system that
// does not take it, a second name made under `to` (link(2), which never
// replaces either) and then `from` removed; a stop between those two
// leaves both names of the one file, which a reader of one name alone
// refuses and nothing acts on.
bool RenameNoReplaceAtStop(const std::string& from, const std::string& to);
// The same steps relative to the open folder `dir` (a folder opened once
// and used relative to itself, so that no symbolic link put in its place
// later is followed): `name` lies in it. The rename's destination `to` is
// a full path; `shown` is the full path the removal acts on, for the hook
// and the stop point. `folder`: the name is an empty folder's.
bool RenameOutOfAtStop(int dir, const std::string& name, const std::string& to);
bool UnlinkInAtStop(int dir, const std::string& name, const std::string& shown, bool folder = false);
// The rename of the full path `from` into the open folder `dir` as `name`
// (`shown`: its full path, which the stop point names first).
bool RenameIntoAtStop(const std::string& from, int dir, const std::string& name, const std::string& shown);
// open(2) of `name` in the open folder `dir`, never through a symbolic
// link; `shown` is its full path, for the hook.
int OpenIn(int dir, const std::string& name, const std::string& shown, int flags, mode_t mode = 0600);
// The rename of `from` in the open folder `fromDir` to `to` in the open
// folder `toDir` (`shown`: the full path of `to`, which the stop point and
// the hook name). With `replace` false it never replaces what stands under
// `to` (failed with EEXIST then), as RenameNoReplaceAtStop.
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

