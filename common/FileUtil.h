// File utilities: paths, folders made, whole-file writing and reading with
// the table of file error messages, and the free-space check before record
// writes. Every look at a path and every change by one goes through the
// owner of the folder it is in (common/OwnedFolder.h).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "common/FileCalls.h"
#include "common/MakeFolders.h"
#include "common/OwnedFolder.h"
#include "common/PathText.h"
#include "platform/base/types.h"

// The longest program folder: the deepest path kept in it (a year's folder,
// a record file and a temporary name beside it, some 60 characters) must
// still fit a path of MAX_PATH bytes.
inline constexpr std::size_t kProgramFolderMax = MAX_PATH - 1 - 60;
// Empty when `folder` can be the program folder; else the message that
// refuses it, naming it. Asked before anything is read or written there.
std::string ProgramFolderRefusal(const std::string& folder);

// Writes `size` bytes as the file `name` of `folder` whole
// (OwnedFolder::WriteWhole), so that a crash leaves the old or the new
// file and a failed step never neither. 0 on success; else the
// error-text index of what failed: 7 (the temporary could not be made) or
// 13 (writing, syncing or putting it in place failed).
int WriteFileWhole(const OwnedFolder& folder, const std::string& name, const void* data, std::size_t size);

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

bool EmptyFile(const char* path);  // made or emptied as OpenPrivateFile opens it

// The table of file error messages and the last file error text.
extern char LastFileErrorText[129];
int SetFileErrorText(const char* subject, int code);
const char* GetFileErrorMessage(int code);

// True when the volume holding `folder` (opened as the user names it, links
// followed) has room for `bytesNeeded`; shows
// "Not enough disk space for operation" when not, and a low-space note
// below 10,240 free bytes.
bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded);
// The same, also giving the free bytes found (ULLONG_MAX when the volume
// cannot tell), so that a caller writing several records may ask once.
bool CheckDiskSpace(const char* folder, unsigned long bytesNeeded, unsigned long long* freeOut);
// The same for a folder held open (`held`, when open: the folder named
// `folder`), asked through its descriptor rather than its path.
bool CheckDiskSpace(const char* folder, const OwnedFolder* held, unsigned long bytesNeeded,
                    unsigned long long* freeOut);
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
