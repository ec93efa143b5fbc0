// File utilities: paths, existence and size, folders, whole-file reading with
// the table of file error messages, the free-space check before record
// writes, and the insert-disk prompt.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/types.h"

// Joins a folder and a name with one "/"; backslashes of older stored paths
// become "/". An empty folder gives the name; an absolute name stays itself.
std::string JoinPath(std::string_view folder, std::string_view name);
// The same into a buffer of `size` bytes; 0 (and an empty `out`) when the
// path does not fit.
int JoinPath(char* out, std::size_t size, const char* folder, const char* name);
// Backslashes to "/".
std::string NormalizePath(std::string_view path);
// The existing path that matches `path` when its components are compared
// without regard to case (older data may differ in case); `path` itself when
// it exists or nothing matches.
std::string ResolvePathCase(std::string_view path);
// The per-user program folder: $KESTROVA_HOME, else $XDG_DATA_HOME/kestrova,
// else ~/.local/share/kestrova.
std::string DefaultProgramFolder();
// The longest program folder: the deepest path kept in it (a year's folder,
// a record file and a temporary name beside it, some 60 characters) must
// still fit a path of MAX_PATH bytes.
inline constexpr std::size_t kProgramFolderMax = MAX_PATH - 1 - 60;
// Empty when `folder` can be the program folder; else the message that
// refuses it, naming it. Asked before anything is read or written there.
std::string ProgramFolderRefusal(const std::string& folder);

// Writes `size` bytes to `path` through a temporary file in the same folder,
// synced and renamed over the old file, so that a crash leaves the old or the
// new file. 0 on success; else the error-text index of what failed: 7 (the
// file could not be made) or 13 (writing failed, or the folder could not be
// synced after the rename: the old file is then put back). Its calls go
// through the seam of common/FileCalls.h.
int WriteFileAtomic(const char* path, const void* data, std::size_t size);

// The books hold members' names, addresses and money: every file and folder
// the system makes is private to the user. `fopen` with the same modes, but
// a file it creates gets mode 0600, and only a regular file of the user's
// own with one name is opened, never through a symbolic link
// (platform/base/OwnFile.h: errno 0 for a refusal).
std::FILE* OpenPrivateFile(const char* path, const char* mode);
// Reads one line whole, whatever its length, into `line` without its line
// end (LF, or CR LF). The text of a line ends at a NUL byte: what follows it
// up to the line end is dropped, so that trimming sees the value's real end.
// False at the end of the file with nothing read.
bool ReadTextLine(std::FILE* file, std::string& line);

// The path, links resolved, of the file open at `fd`, as the system tells
// it; empty when it cannot (a closed descriptor).
std::string PathOfDescriptor(int fd);

// Whether anything lies under `path`: a file, a folder, or a symbolic link
// as the name it is, never followed (a link that leads nowhere is there all
// the same, and one to a file is no file of the folder's). The one look of
// whether a name is taken, wherever a record may lie under it.
bool NameExists(const std::string& path);
bool FileExists(const char* path);  // wildcards allowed; a name looked at as NameExists does
long GetFileSize(const char* path);  // 0 when it cannot be examined
bool IsDirectory(const char* path);
bool EmptyFile(const char* path);  // made or emptied as OpenPrivateFile opens it
// Creates every missing folder along the path (private: 0700); true when all
// exist after.
bool MakePath(const char* path);

// The table of file error messages and the last file error text.
extern char LastFileErrorText[129];
int SetFileErrorText(const char* subject, int code);
const char* GetFileErrorMessage(int code);
void ShowWaitCursor(int on);

// True when the volume holding `folder` has room for `bytesNeeded`; shows
// "Not enough disk space for operation" when not, and a low-space note
// below 10,240 free bytes.
bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded);
// The same, also giving the free bytes found (ULLONG_MAX when the volume
// cannot tell), so that a caller writing several records may ask once.
bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded, unsigned long long* freeOut);
// While one is alive, the low-space note shows once: a run that writes
// member after member, each as an operation of its own (the member
// import), tells a nearly full disk once, not at each write.
class LowDiskSpaceNoteOnce {
 public:
  LowDiskSpaceNoteOnce();
  ~LowDiskSpaceNoteOnce();
  LowDiskSpaceNoteOnce(const LowDiskSpaceNoteOnce&) = delete;
  LowDiskSpaceNoteOnce& operator=(const LowDiskSpaceNoteOnce&) = delete;
};
// Replaces the free-space query (tests); null restores statvfs. The query
// returns false when it cannot tell.
using FreeSpaceQuery = std::function<bool(const char* folder, unsigned long long* freeBytes)>;
void SetFreeSpaceQuery(FreeSpaceQuery query);

// "Insert %s in drive %c" until the stamp file `path` is absent (mustExist
// 0) or present; 1 when confirmed, 0 on Cancel.
int PromptInsertDisk(const char* path, const char* diskName, char drive, int mustExist);
