#include "common/DriveModes.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/shell/MountedFolder.h"

namespace {

std::function<long long()>& TypeForTest() {
  static std::function<long long()> type;
  return type;
}

std::string& MountedAsForTest() {
  static std::string mountedAs;
  return mountedAs;
}

constexpr std::uint32_t kFuse = 0x65735546u;

// The file systems whose files' owner and modes come from the mount.
constexpr struct {
  std::uint32_t type;
  const char* words;
} kModesByMount[] = {
    {0x2011BAB0u, "an exFAT drive"},      // exfat
    {0x4d44u, "a FAT drive"},             // vfat, msdos
    {0x5346544eu, "an NTFS drive"},       // ntfs
    {0x7366746eu, "an NTFS drive"},       // ntfs3
    {0xFF534D42u, "a network share"},     // cifs
    {0xFE534D42u, "a network share"},     // smb2
    {0x517Bu, "a network share"},         // smb
};

}  // namespace

std::string MountSetsModesOf(long long fileSystemType, const std::string& mountedAs) {
  for (const auto& f : kModesByMount)
    if (static_cast<std::uint32_t>(fileSystemType) == f.type) return f.words;
  // statfs tells every drive through FUSE alike; the mount's own kind tells
  // a block device's (an exFAT stick through exfat-fuse, NTFS through
  // ntfs-3g), whose modes its mount sets, from a remote folder's or an
  // archive's, which keep their own.
  if (static_cast<std::uint32_t>(fileSystemType) == kFuse && mountedAs == "fuseblk")
    return "a drive mounted through FUSE (as exFAT and NTFS drives are)";
  return std::string();
}

namespace {

std::string DriveOf(long long type, const struct stat* st) {
  if (TypeForTest()) return MountSetsModesOf(TypeForTest()(), MountedAsForTest());
  return MountSetsModesOf(type, static_cast<std::uint32_t>(type) == kFuse && st != nullptr
                                    ? shell::MountedFileSystemOf(*st)
                                    : std::string());
}

}  // namespace

std::string DriveWhoseMountSetsModes(int fd) {
  if (TypeForTest()) return DriveOf(0, nullptr);
  struct statfs fs {};
  struct stat st {};
  if (fd < 0 || ::fstatfs(fd, &fs) != 0) return std::string();
  return DriveOf(static_cast<long long>(fs.f_type), ::fstat(fd, &st) == 0 ? &st : nullptr);
}

std::string MountModesAdvice(const std::string& drive, const std::string& what) {
  return "It lies on " + drive +
         ", where the owner and modes of every file are set when the drive is mounted, for the whole drive, and "
         "chmod changes nothing: have the drive mounted as yours alone, its files marked as no programs (mount "
         "options uid=" +
         std::to_string(::geteuid()) +
         ", dmask=0077 and fmask=0177, in its line of /etc/fstab; whoever looks after this computer can set them), or "
         "keep " + what +
         " on a drive that keeps modes of its own, such as this computer's own disk";
}

std::string ModeText(const struct stat& st) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return mode;
}

namespace {

// Who besides the user may open the file `st` (shell::OthersMayOpen), by
// its modes: "every user of this computer can read it", "the users of the
// group staff can read and change it".
std::string WhoMayOpenWords(const struct stat& st, const std::string& it) {
  const auto how = [&it](bool read, bool write) {
    return (read && write ? "read and change " : read ? "read " : write ? "change " : "open ") + it;
  };
  if ((st.st_mode & S_IRWXO) != 0)
    return "every user of this computer can " + how(st.st_mode & S_IROTH, st.st_mode & S_IWOTH);
  const struct group* group = ::getgrgid(st.st_gid);
  const std::string named = group ? std::string(group->gr_name) : "number " + std::to_string(st.st_gid);
  return "the users of the group " + named + " can " + how(st.st_mode & S_IRGRP, st.st_mode & S_IWGRP);
}

}  // namespace

std::string OpenToOthersOnDriveWords(const struct stat& st, const std::string& what, bool asMounted, bool them) {
  return WhoMayOpenWords(st, them ? "them" : "it") + (them ? " (their" : " (its") + " mode is " + ModeText(st) +
         (asMounted ? " as the drive is mounted" : "") + "), and no change of mode can make " + what +
         " yours alone there";
}

namespace drive_modes_test {
void SetFileSystemType(std::function<long long()> type, const std::string& mountedAs) {
  TypeForTest() = std::move(type);
  MountedAsForTest() = mountedAs;
}
}  // namespace drive_modes_test
