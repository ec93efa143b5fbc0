// Advice to chmod is given only where a chmod can change the modes. On a
// drive whose mount sets the owner and modes of every file (exFAT, FAT,
// NTFS, a network share) the words say so and what can be done there: the
// drive mounted as the treasurer's alone, or the files kept on a drive
// that keeps modes. Every refusal or warning that advises a chmod: a
// program or year folder others may write in, the folder of the record of
// the tools chosen, and a notes file marked as a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/ConfirmedTools.h"
#include "app/ToolPrograms.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/DriveModes.h"
#include "common/FolderTrust.h"
#include "common/OwnedFolder.h"
#include "support/LoopDrive.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kExt4 = 0xEF53, kExfat = 0x2011BAB0, kVfat = 0x4d44, kNtfs3 = 0x7366746e, kCifs = 0xFF534D42,
                     kTmpfs = 0x01021994, kFuse = 0x65735546;

class DriveModesTest : public testing::Test {
 protected:
  void TearDown() override {
    drive_modes_test::SetFileSystemType(nullptr);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config) ::setenv("XDG_CONFIG_HOME", keptConfig_.c_str(), 1);
    ProgramFolder[0] = '\0';
  }
  TempFolder root;
  std::string keptConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
};

TEST_F(DriveModesTest, AChmodIsAdvisedOnlyWhereItCanChangeTheModes) {
  // A program folder others may write in.
  const std::string home = root / "home";
  fs::create_directories(home);
  fs::permissions(home, fs::perms::all);
  // The tools' record's folder others may write in.
  const std::string config = root / "config";
  fs::create_directories(config + "/kestrova");
  fs::permissions(config + "/kestrova", fs::perms::all);
  // A notes file marked as a program, in a program folder of the user's
  // alone (in the one others may write in, Notepad is refused for the
  // folder first).
  const std::string privateHome = root / "private";
  fs::create_directories(privateHome);
  fs::permissions(privateHome, fs::perms::owner_all);
  std::ofstream(privateHome + "/notes.txt") << "tent money\n";
  fs::permissions(privateHome + "/notes.txt", fs::perms::owner_all);
  const struct {
    const char* what;
    std::function<std::string()> words;
    const char* chmod;  // the advice where a chmod works
  } refusals[] = {
      {"a program folder others may write in", [&] { return FolderOpenToOthersWords(home, "The program folder"); },
       "(chmod 700)"},
      {"the tools' record's folder others may write in",
       [&] {
         ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
         std::vector<std::string> programs;
         return ReadConfirmedTools(OwnedFolder::Open(config + "/kestrova"), &programs).Text();
       },
       "chmod go-w"},
      {"Notepad in a program folder others may write in",
       [&] { return ReadyNotesFile(home, "notes.txt", std::string()).refused; }, "chmod go-w"},
      {"a notes file marked as a program",
       [&] { return ReadyNotesFile(privateHome, "notes.txt", std::string()).refused; }, "chmod a-x"},
  };
  const struct {
    long long type;
    const char* mountedAs;  // the kind the mount names
    const char* drive;      // null: a drive that keeps modes
  } drives[] = {
      {kExt4, "ext4", nullptr},
      {kTmpfs, "tmpfs", nullptr},
      // A remote folder or an archive through FUSE keeps modes of its own;
      // a block device through it (exfat-fuse, ntfs-3g) has them set by
      // its mount.
      {kFuse, "fuse.sshfs", nullptr},
      {kFuse, "fuseblk", "a drive mounted through FUSE (as exFAT and NTFS drives are)"},
      {kExfat, "exfat", "an exFAT drive"},
      {kVfat, "vfat", "a FAT drive"},
      {kNtfs3, "ntfs3", "an NTFS drive"},
      {kCifs, "cifs", "a network share"},
  };
  for (const auto& r : refusals)
    for (const auto& d : drives) {
      SCOPED_TRACE(std::string(r.what) + " on " + d.mountedAs);
      drive_modes_test::SetFileSystemType([&] { return d.type; }, d.mountedAs);
      const std::string words = r.words();
      ASSERT_FALSE(words.empty());
      if (!d.drive) {
        EXPECT_NE(words.find(r.chmod), std::string::npos) << words;
        continue;
      }
      EXPECT_EQ(words.find(r.chmod), std::string::npos) << words;
      EXPECT_NE(words.find("It lies on " + std::string(d.drive) + ", where the owner and modes of every file are set "
                           "when the drive is mounted"),
                std::string::npos)
          << words;
      EXPECT_NE(words.find("uid=" + std::to_string(::geteuid()) + ", dmask=0077 and fmask=0177"), std::string::npos)
          << words;
    }
}

// The drives a treasurer carries, as the system mounts them: an exFAT stick
// through its FUSE driver is told as a drive whose mount sets the modes
// (statfs alone names it only FUSE), an ext4 one as keeping its own.
TEST(DriveModes, AStickIsToldByWhatItsMountIs) {
  for (const loop_drive::Kind kind : {loop_drive::Kind::kExfat, loop_drive::Kind::kExt4}) {
    SCOPED_TRACE(loop_drive::Name(kind));
    loop_drive::Drive drive(kind);
    LOOP_DRIVE_READY(drive);
    const int fd = ::open(drive.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string words = DriveWhoseMountSetsModes(fd);
    ::close(fd);
    if (kind == loop_drive::Kind::kExt4) EXPECT_EQ(words, "");
    else EXPECT_EQ(words, "a drive mounted through FUSE (as exFAT and NTFS drives are)");
  }
}

}  // namespace
