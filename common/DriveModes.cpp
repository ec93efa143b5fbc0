#include "common/DriveModes.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace {

std::function<long long()>& TypeForTest() {
  static std::function<long long()> type;
  return type;
}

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

std::string MountSetsModesOf(long long fileSystemType) {
  for (const auto& f : kModesByMount)
    if (static_cast<std::uint32_t>(fileSystemType) == f.type) return f.words;
  return std::string();
}

std::string DriveWhoseMountSetsModes(int fd) {
  if (TypeForTest()) return MountSetsModesOf(TypeForTest()());
  struct statfs fs {};
  if (fd < 0 || ::fstatfs(fd, &fs) != 0) return std::string();
  return MountSetsModesOf(static_cast<long long>(fs.f_type));
}

std::string DriveWhoseMountSetsModesAt(const std::string& path) {
  if (TypeForTest()) return MountSetsModesOf(TypeForTest()());
  struct statfs fs {};
  if (path.empty() || ::statfs(path.c_str(), &fs) != 0) return std::string();
  return MountSetsModesOf(static_cast<long long>(fs.f_type));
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

namespace drive_modes_test {
void SetFileSystemType(std::function<long long()> type) { TypeForTest() = std::move(type); }
}  // namespace drive_modes_test
