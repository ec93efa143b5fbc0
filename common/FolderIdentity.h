// What a folder is known by from one run of the program to the next.
//
// A journal left in a folder must tell the folder it was made in from any
// other: a copy of it (cp -a, a sync tool), a folder made again where it
// was removed, a folder moved to another drive and back. The numbers the
// system hands out are no such name: an inode number is free again once
// its folder is removed, and a new folder may get it; a device number
// belongs to the port and the order a drive was plugged in, so the same
// drive comes back under another one; a FAT drive makes its inode numbers
// up at each mount.
//
// A folder is known instead by its volume's own name and its birth time:
// the volume's UUID as the file system tells it (ext4, xfs and btrfs keep
// it on the volume, tmpfs draws one at its mount), else the file system's
// identity (statfs's f_fsid, which ext4 and btrfs derive from that UUID;
// older kernels tell no UUID of its own), or, on a FAT drive, whose f_fsid
// is only its device number, the volume's serial number; and the folder's birth time (statx, to the nanosecond; to the
// hundredth of a second on FAT), which a folder made again, a copy or a
// folder moved back from another drive never has, since no program can set
// it. Where the file system keeps its inode numbers with its folders, the
// inode number is part of the identity too. A file system whose f_fsid is
// its device number (or nothing) and is no FAT drive, or a folder whose
// birth time the system cannot tell, gives no identity: whether a journal
// was made in it is then not known, never taken for yes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct FolderIdentity {
  // Where the volume's name comes from.
  enum class Volume : std::uint8_t {
    kNone,        // the file system gives none of its own
    kFileSystem,  // statfs's f_fsid, not the device number
    kFatSerial,   // a FAT volume's serial number
    kUuid,        // the volume's UUID
  };
  Volume volume = Volume::kNone;
  std::uint64_t volumeId = 0;
  std::uint64_t volumeIdLow = 0;  // a UUID's second half
  bool born = false;  // the birth time is known
  std::int64_t bornSeconds = 0;
  std::uint32_t bornNanoseconds = 0;
  // Compared only where the file system keeps it with the folder (not on
  // FAT, which makes it up at each mount).
  std::uint64_t inode = 0;

  bool Established() const { return volume != Volume::kNone && born; }
};

// The numbers the system gives of an open folder, as read: what the
// identity is made of, and the device number, which is none of it.
struct FolderNumbers {
  bool read = false;              // fstatfs and statx answered
  std::uint64_t fileSystemType = 0;  // statfs's f_type
  std::uint64_t fsid = 0;            // statfs's f_fsid, its two halves as one
  unsigned deviceMajor = 0, deviceMinor = 0;
  std::uint64_t inode = 0;
  bool born = false;
  std::int64_t bornSeconds = 0;
  std::uint32_t bornNanoseconds = 0;
  bool fatSerialRead = false;  // a FAT volume answered its serial number
  std::uint32_t fatSerial = 0;
  bool uuidRead = false;  // the file system told its volume's UUID
  std::uint64_t uuidHigh = 0, uuidLow = 0;
};

// The numbers of the folder open at `fd` (through the test's reader when
// one is set).
FolderNumbers ReadFolderNumbers(int fd);
// The identity those numbers make.
FolderIdentity IdentityFromNumbers(const FolderNumbers& numbers);
// The identity of the folder open at `fd`.
FolderIdentity IdentityOfFolder(int fd);

// Whether the folder `now` is the one `made` names.
enum class SameFolder {
  kSame,      // the same folder, wherever it is mounted now
  kOther,     // another folder: a copy, a folder made again, another drive
  kNotKnown,  // either gives no identity, or they are of different kinds
};
SameFolder CompareFolders(const FolderIdentity& made, const FolderIdentity& now);

// The identity as one line of text ("fs=<hex> born=<s>.<ns> inode=<n>",
// "fat=<hex> ...", "uuid=<32 hex> ...", "none born=- inode=<n>"), and back: false for anything
// that is not exactly such a line.
std::string FolderIdentityText(const FolderIdentity& identity);
bool ParseFolderIdentity(const std::string& text, FolderIdentity* identity);

// Test seam: the numbers a folder's read gives are the hook's when it
// returns true (a folder made again with the same inode, a drive plugged
// in again under another device number).
namespace folder_identity_test {
void SetReader(std::function<bool(int fd, FolderNumbers* numbers)> reader);
}  // namespace folder_identity_test
