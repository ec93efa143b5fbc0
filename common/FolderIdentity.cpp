#include "common/FolderIdentity.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

std::function<bool(int, FolderNumbers*)>& Reader() {
  static std::function<bool(int, FolderNumbers*)> reader;
  return reader;
}

// The device number as the kernel encodes it into an f_fsid that is only
// the device (huge_encode_dev).
std::uint64_t EncodedDevice(unsigned major, unsigned minor) {
  return (static_cast<std::uint64_t>(minor) & 0xFFu) | (static_cast<std::uint64_t>(major) << 8) |
         ((static_cast<std::uint64_t>(minor) & ~0xFFull) << 12);
}

const char* VolumeWord(FolderIdentity::Volume volume) {
  switch (volume) {
    case FolderIdentity::Volume::kFileSystem: return "fs";
    case FolderIdentity::Volume::kFatSerial: return "fat";
    case FolderIdentity::Volume::kUuid: return "uuid";
    case FolderIdentity::Volume::kNone: break;
  }
  return "none";
}

// Reads an unsigned number of `text` from `at` in base `base`, at most
// `digits` digits, up to the next character that is not one.
bool Number(const std::string& text, std::size_t* at, int base, std::size_t digits, std::uint64_t* value) {
  std::size_t n = 0;
  std::uint64_t v = 0;
  while (*at < text.size() && n < digits) {
    const char c = text[*at];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) break;
    v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    ++*at;
    ++n;
  }
  *value = v;
  // What overflows, or goes on past `digits`, fails the caller's check that
  // the text is the one this writer writes.
  return n > 0;
}

bool Literal(const std::string& text, std::size_t* at, const char* word) {
  const std::size_t n = std::strlen(word);
  if (text.compare(*at, n, word) != 0) return false;
  *at += n;
  return true;
}

// The kernel's own request for a volume's UUID (Linux 6.5 on; an older
// kernel answers ENOTTY, and so does a file system that keeps none).
struct VolumeUuid {
  __u8 length;
  __u8 bytes[16];
};
constexpr unsigned long kGetVolumeUuid = _IOR(0x15, 0, VolumeUuid);

}  // namespace

FolderNumbers ReadFolderNumbers(int fd) {
  FolderNumbers numbers;
  if (Reader() && Reader()(fd, &numbers)) return numbers;
  struct statfs fs {};
  struct statx sx {};
  if (::fstatfs(fd, &fs) != 0 || ::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &sx) != 0) return numbers;
  numbers.read = true;
  numbers.fileSystemType = static_cast<std::uint64_t>(fs.f_type);
  std::uint32_t halves[2];
  static_assert(sizeof fs.f_fsid == sizeof halves);
  std::memcpy(halves, &fs.f_fsid, sizeof halves);
  numbers.fsid = static_cast<std::uint64_t>(halves[0]) | (static_cast<std::uint64_t>(halves[1]) << 32);
  numbers.deviceMajor = sx.stx_dev_major;
  numbers.deviceMinor = sx.stx_dev_minor;
  numbers.inode = sx.stx_ino;
  numbers.born = (sx.stx_mask & STATX_BTIME) != 0;
  if (numbers.born) {
    numbers.bornSeconds = sx.stx_btime.tv_sec;
    numbers.bornNanoseconds = sx.stx_btime.tv_nsec;
  }
  VolumeUuid uuid{};
  if (::ioctl(fd, kGetVolumeUuid, &uuid) == 0 && uuid.length == sizeof uuid.bytes) {
    for (int i = 0; i < 8; ++i) {
      numbers.uuidHigh = numbers.uuidHigh << 8 | uuid.bytes[i];
      numbers.uuidLow = numbers.uuidLow << 8 | uuid.bytes[8 + i];
    }
    numbers.uuidRead = numbers.uuidHigh != 0 || numbers.uuidLow != 0;
  }
  // A FAT drive's f_fsid is its device number: its volume names itself by
  // the serial number its format gave it.
  if (numbers.fileSystemType == MSDOS_SUPER_MAGIC) {
    __u32 serial = 0;
    if (::ioctl(fd, FAT_IOCTL_GET_VOLUME_ID, &serial) == 0) {
      numbers.fatSerialRead = true;
      numbers.fatSerial = serial;
    }
  }
  return numbers;
}

FolderIdentity IdentityFromNumbers(const FolderNumbers& numbers) {
  FolderIdentity identity;
  if (!numbers.read) return identity;
  identity.inode = numbers.inode;
  identity.born = numbers.born;
  identity.bornSeconds = numbers.bornSeconds;
  identity.bornNanoseconds = numbers.bornNanoseconds;
  // The volume's UUID, where the file system tells it, names it whatever
  // its f_fsid is (xfs's is its device number).
  if (numbers.uuidRead) {
    identity.volume = FolderIdentity::Volume::kUuid;
    identity.volumeId = numbers.uuidHigh;
    identity.volumeIdLow = numbers.uuidLow;
    return identity;
  }
  if (numbers.fileSystemType == MSDOS_SUPER_MAGIC) {
    if (numbers.fatSerialRead) {
      identity.volume = FolderIdentity::Volume::kFatSerial;
      identity.volumeId = numbers.fatSerial;
    }
    return identity;
  }
  // An f_fsid of nothing, or of the device number, names no volume: the
  // same drive plugged in again would not have it.
  if (numbers.fsid != 0 && numbers.fsid != EncodedDevice(numbers.deviceMajor, numbers.deviceMinor)) {
    identity.volume = FolderIdentity::Volume::kFileSystem;
    identity.volumeId = numbers.fsid;
  }
  return identity;
}

FolderIdentity IdentityOfFolder(int fd) { return IdentityFromNumbers(ReadFolderNumbers(fd)); }

SameFolder CompareFolders(const FolderIdentity& made, const FolderIdentity& now) {
  if (!made.Established() || !now.Established() || made.volume != now.volume) return SameFolder::kNotKnown;
  if (made.volumeId != now.volumeId || made.volumeIdLow != now.volumeIdLow || made.bornSeconds != now.bornSeconds ||
      made.bornNanoseconds != now.bornNanoseconds)
    return SameFolder::kOther;
  // FAT makes its inode numbers up at each mount: only where the file
  // system keeps them does a different one tell another folder.
  if (made.volume != FolderIdentity::Volume::kFatSerial && made.inode != now.inode) return SameFolder::kOther;
  return SameFolder::kSame;
}

std::string FolderIdentityText(const FolderIdentity& identity) {
  char text[128];
  char born[48] = "-";
  if (identity.born)
    std::snprintf(born, sizeof born, "%" PRId64 ".%09" PRIu32, identity.bornSeconds, identity.bornNanoseconds);
  if (identity.volume == FolderIdentity::Volume::kNone)
    std::snprintf(text, sizeof text, "none born=%s inode=%" PRIu64, born, identity.inode);
  else if (identity.volume == FolderIdentity::Volume::kUuid)
    std::snprintf(text, sizeof text, "uuid=%016" PRIx64 "%016" PRIx64 " born=%s inode=%" PRIu64, identity.volumeId,
                  identity.volumeIdLow, born, identity.inode);
  else
    std::snprintf(text, sizeof text, "%s=%" PRIx64 " born=%s inode=%" PRIu64, VolumeWord(identity.volume),
                  identity.volumeId, born, identity.inode);
  return text;
}

bool ParseFolderIdentity(const std::string& text, FolderIdentity* identity) {
  FolderIdentity got;
  std::size_t at = 0;
  std::uint64_t value = 0;
  if (Literal(text, &at, "none")) {
    got.volume = FolderIdentity::Volume::kNone;
  } else if (Literal(text, &at, "uuid=")) {
    got.volume = FolderIdentity::Volume::kUuid;
    // Two fixed halves of sixteen digits: the check against the writer's
    // text below refuses any other width.
    if (!Number(text, &at, 16, 16, &value)) return false;
    got.volumeId = value;
    if (!Number(text, &at, 16, 16, &value)) return false;
    got.volumeIdLow = value;
  } else {
    if (Literal(text, &at, "fs=")) got.volume = FolderIdentity::Volume::kFileSystem;
    else if (Literal(text, &at, "fat=")) got.volume = FolderIdentity::Volume::kFatSerial;
    else return false;
    if (!Number(text, &at, 16, 16, &value)) return false;
    got.volumeId = value;
  }
  if (!Literal(text, &at, " born=")) return false;
  // "-" alone: the birth time is not known; a number may be negative.
  if (text.compare(at, 8, "- inode=") == 0) {
    ++at;
  } else {
    const bool negative = Literal(text, &at, "-");
    if (!Number(text, &at, 10, 18, &value) || !Literal(text, &at, ".")) return false;
    got.bornSeconds = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    const std::size_t from = at;
    if (!Number(text, &at, 10, 9, &value) || at - from != 9) return false;
    got.bornNanoseconds = static_cast<std::uint32_t>(value);
    got.born = true;
  }
  if (!Literal(text, &at, " inode=") || !Number(text, &at, 10, 20, &value) || at != text.size()) return false;
  got.inode = value;
  // One text per identity: what this writer would not write is none.
  if (FolderIdentityText(got) != text) return false;
  *identity = got;
  return true;
}

namespace folder_identity_test {
void SetReader(std::function<bool(int fd, FolderNumbers* numbers)> reader) { Reader() = std::move(reader); }
}  // namespace folder_identity_test
