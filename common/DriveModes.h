// Who owns a file or folder, and who may write it or run it, is kept with
// each file on most drives, and chmod changes it. Some file systems keep
// no such thing: every file of an exFAT, FAT or NTFS drive, or of a network
// share, gets the owner and modes set for the whole drive when it is
// mounted (its uid=, umask=, fmask= and dmask= options), and a chmod there
// changes nothing. So the program advises a chmod only where one can
// work; on such a drive its words say what can be done there instead.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

// The file system the open file or folder `fd` lies on, named for words,
// when the modes of its files are set by its mount ("an exFAT drive", "a
// FAT drive", "an NTFS drive", "a network share"); empty when it keeps
// modes of its own, or cannot be told.
std::string DriveWhoseMountSetsModes(int fd);
// The same by statfs's f_type and, for a drive through FUSE (which statfs
// tells only as FUSE), the kind its mount names (`mountedAs`, "fuseblk").
std::string MountSetsModesOf(long long fileSystemType, const std::string& mountedAs = std::string());

// In place of a chmod, for something on `drive` (DriveWhoseMountSetsModes):
// a sentence saying that its modes are set by the drive's mount, and how
// the drive is made the user's alone, or `what` ("the books") kept on a
// drive that keeps modes.
std::string MountModesAdvice(const std::string& drive, const std::string& what);

// The mode bits of `st` as a chmod writes them ("0644").
std::string ModeText(const struct stat& st);

// Who besides the user may open a file of mode `st` on a drive whose mount
// sets the modes, and that no change of mode makes `what` the user's alone
// there: "every user of this computer can read it (its mode is 0644 as the
// drive is mounted), and no change of mode can make the notes yours alone
// there" (`asMounted`: the mode as the drive gives it to a new file). With
// `them`, of several files alike ("read them (their mode is ...)").
std::string OpenToOthersOnDriveWords(const struct stat& st, const std::string& what, bool asMounted,
                                     bool them = false);

namespace drive_modes_test {
// Answers statfs's f_type (and the mount's kind) for every file system
// asked about in place of the system (null: the system again).
void SetFileSystemType(std::function<long long()> type, const std::string& mountedAs = std::string());
}  // namespace drive_modes_test
