// Advice to chmod is given only where a chmod can change the modes. On a
// drive whose mount sets the owner and modes of every file (exFAT, FAT,
// NTFS, a network share) the words say so and what can be done there: the
// drive mounted as the treasurer's alone, or the files kept on a drive
// that keeps modes. Every refusal or warning that advises a chmod: a
// program or year folder others may write in, the folder of the record of
// the tools chosen, and a notes file marked as a program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ConfirmedTools.h"
#include "app/OneInst.h"
#include "app/ToolPrograms.h"
#include "app/YearLoad.h"
#include "app/YearTestUtil.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/DriveModes.h"
#include "common/FolderTrust.h"
#include "common/OwnedFolder.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "store/Fixture.h"
#include "store/YearFolder.h"
#include "support/LockTaker.h"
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
  class TempFolder root;  // the class, not the program's folder name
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

// The modes a desktop gives a stick's files (0644, folders 0755), all open
// to all (0777), and the ones the words advise (the user's alone, no
// program marks); the program folder in a folder of the stick.
struct StickModes {
  const char* what;
  const char* options;
};
constexpr StickModes kDesktopModes{"files 0644, folders 0755", "fmask=0133,dmask=0022"};
constexpr StickModes kOpenModes{"everything 0777", "umask=0"};
constexpr StickModes kAdvisedModes{"as advised", "dmask=0077,fmask=0177"};

// The words every refusal on such a stick gives as the way on.
void ExpectMountAdvice(const std::string& words) {
  EXPECT_NE(words.find("It lies on a drive mounted through FUSE (as exFAT and NTFS drives are), where the owner and "
                       "modes of every file are set when the drive is mounted"),
            std::string::npos)
      << words;
  EXPECT_NE(words.find("uid=" + std::to_string(::geteuid()) + ", dmask=0077 and fmask=0177"), std::string::npos)
      << words;
  EXPECT_EQ(words.find("in a terminal: chmod"), std::string::npos) << words;
}

// On a stick whose mount lets others open its files no chmod makes the
// notes private, and a file made there comes out as the mount makes it:
// the notes are never handed to Notepad there, nor a notes file left made
// for it, and the words say who can open them and the mount options that
// keep them the treasurer's. Mounted as those say, the notes are made
// private and handed.
TEST(DriveModes, OnAStickOthersMayOpenTheNotesAreNeverHanded) {
  for (const StickModes& m : {kDesktopModes, kOpenModes, kAdvisedModes}) {
    SCOPED_TRACE(m.what);
    loop_drive::Drive drive(loop_drive::Kind::kExfat, "", m.options);
    LOOP_DRIVE_READY(drive);
    const std::string program = drive.Path() + "/kestrova", notes = program + "/notes.txt";
    ASSERT_TRUE(fs::create_directory(program));
    for (const bool there : {false, true}) {
      SCOPED_TRACE(there ? "a notes file there" : "no notes file");
      if (there) std::ofstream(notes) << "tent money\n";
      const NotesToHand ready = ReadyNotesFile(program, "notes.txt", "*** Notes ***\n");
      if (std::string(m.options) == kAdvisedModes.options) {
        EXPECT_EQ(ready.refused + ready.failed, "");
        EXPECT_EQ(ready.path, notes);
        struct stat st {};
        ASSERT_EQ(::stat(notes.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        fs::remove(notes);
        continue;
      }
      EXPECT_EQ(ready.path, "");
      EXPECT_EQ(ready.told, "");
      ExpectMountAdvice(ready.refused);
      if (std::string(m.options) == kOpenModes.options) {
        // Others may write in the program folder itself: refused for that.
        EXPECT_NE(ready.refused.find("the program folder " + program + " can be written by other users"),
                  std::string::npos)
            << ready.refused;
      } else if (there) {
        EXPECT_EQ(ready.refused, "The notes file " + notes + " is not handed to Notepad: every user of this computer "
                                 "can read it (its mode is 0644), and no change of mode can make the notes yours alone "
                                 "there: what you write in them would be theirs to read. " +
                                     MountModesAdvice("a drive mounted through FUSE (as exFAT and NTFS drives are)",
                                                      "the program folder") +
                                     ", then use Tools > Notepad again.");
      } else {
        EXPECT_EQ(ready.refused.rfind("The notes file " + notes + " was not made, and Notepad is not started: a new file "
                                      "there comes out so that every user of this computer can read it (its mode "
                                      "is 0644 as the drive is mounted)",
                                      0),
                  0u)
            << ready.refused;
      }
      EXPECT_EQ(fs::exists(notes), there) << "a notes file was left made, or one there was removed";
      if (there) {
        std::ifstream in(notes);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "tent money");
      }
    }
  }
}

// The books of a year opened from a stick whose mount lets every user
// read its files (as desktops mount one: files 0644, folders 0755) are
// told to be readable by all, with the mount options that keep them the
// treasurer's, in the words the notes' refusal gives: once for each year
// while those words stand, not again when the treasurer switches back to
// it, nor once the stick is pulled and plugged back as it was mounted. Mounted as those words say,
// or where others may write (told as that), nothing more is said.
TEST(DriveModes, TheBooksOfAYearOnAStickEveryUserMayReadAreToldOnce) {
  for (const StickModes& m : {kDesktopModes, kOpenModes, kAdvisedModes}) {
    SCOPED_TRACE(m.what);
    loop_drive::Drive drive(loop_drive::Kind::kExfat, "", m.options);
    LOOP_DRIVE_READY(drive);
    std::string readable[2];
    {
      fixture::FiscalYear fy(true, drive.Path().c_str());
      MakeYearCurrent(fy);
      const std::string next = MakeNextYear(fy.home());
      std::vector<std::string>& texts = AnswerEveryBox();
      const auto open = [&](const char* year) {
        texts.clear();
        EXPECT_TRUE(LoadListedYear(FindYearNode(year, 0, &YearList), false));
        return texts;
      };
      const std::string words[2] = {
          "The books of fiscal year 2008, in " + fy.folder() + ", are not yours alone: every user of this computer "
          "can read them (their mode is 0644 as the drive is mounted), and no change of mode can make the books "
          "yours alone there. " + MountModesAdvice("a drive mounted through FUSE (as exFAT and NTFS drives are)",
                                                   "the books") + ".",
          "The books of fiscal year 2009, in " + next + ", are not yours alone: "};
      const std::vector<std::string> first = open("2008");
      const std::vector<std::string> second = open("2009");
      const std::vector<std::string> back = open("2008");
      const std::vector<std::string> again = open("2009");
      if (std::string(m.options) == kDesktopModes.options) {
        EXPECT_EQ(first, std::vector<std::string>{words[0]});
        ASSERT_EQ(second.size(), 1u) << testing::PrintToString(second);
        EXPECT_EQ(second[0].rfind(words[1], 0), 0u) << second[0];
        EXPECT_EQ(back, std::vector<std::string>{}) << "said again at the switch back";
        EXPECT_EQ(again, std::vector<std::string>{});
        ASSERT_TRUE(drive.Pull()) << drive.Why();
        ASSERT_TRUE(drive.PlugBack()) << drive.Why();
        EXPECT_EQ(open("2008"), std::vector<std::string>{}) << "said again once the stick was plugged back as it was";
      } else if (std::string(m.options) == kOpenModes.options) {
        // Others may write in the year's folder: said as that, once.
        ASSERT_EQ(first.size(), 1u) << testing::PrintToString(first);
        EXPECT_NE(first[0].find("can be written by other users"), std::string::npos) << first[0];
        EXPECT_EQ(first[0].find("are not yours alone"), std::string::npos) << first[0];
        EXPECT_EQ(back, std::vector<std::string>{});
      } else {
        for (const auto& said : {first, second, back, again}) EXPECT_EQ(said, std::vector<std::string>{});
      }
      CloseDataFiles();
      FreeYearList();
      automation::ClearResponder();
    }
    // The year's folder held lets go only for another: the stick can go.
    const class TempFolder elsewhere;
    ASSERT_TRUE(LockYearFolder(elsewhere.path()));
  }
}

// Another user, who may open the lock file of a program folder on such a
// stick, holds its lock (a 0777 mount lets them write the running copy's
// words into it too): every start is told who holds it as the system shows
// it, never a copy of the program to wait for or to end, with the way on
// that lasts (the mount options; a removal would only buy one run); once
// they let it go, the start holds the books. Held on by a process their
// program started after that program ended (as a shell's "flock 9" leaves
// it), no program is named, and the start says what is known, with the
// way out: the file removed now, the mount options to keep it so.
TEST(DriveModes, OnAStickOthersMayOpenALockAnotherUserHoldsIsToldAsWhatItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: another user's process is made by setuid";
  for (const StickModes& m : {kDesktopModes, kOpenModes})
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(std::string(m.what) + (kept ? ", held on past its taker" : ", held by their program"));
      loop_drive::Drive drive(loop_drive::Kind::kExfat, "", m.options);
      LOOP_DRIVE_READY(drive);
      // Other users reach the stick's folder as they would under /media.
      ASSERT_EQ(::chmod(fs::path(drive.Path()).parent_path().c_str(), 0711), 0);
      const std::string program = drive.Path() + "/kestrova", lock = program + "/tornel.lock";
      ASSERT_TRUE(fs::create_directory(program));
      {
        // A run of the program made the lock file, as the mount made it.
        COneInst earlier;
        earlier.SetName("kestrova-drive-test");
        earlier.SetFolder(program.c_str());
        ASSERT_EQ(earlier.Check(0), 1);
      }
      const bool open = std::string(m.options) == kOpenModes.options;
      const std::string copyWords = "process " + std::to_string(::getpid());
      std::unique_ptr<lock_taker::KeptPastItsTaker> keeper;
      int done[2] = {-1, -1};
      pid_t other = -1;
      if (kept) {
        keeper = std::make_unique<lock_taker::KeptPastItsTaker>(lock, 65534);
        ASSERT_TRUE(keeper->Held()) << "the other user could not take the lock";
        // Whatever the file says.
        std::ofstream(lock) << copyWords;
      } else {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        other = ::fork();
        if (other == 0) {
          ::close(ready[0]);
          ::close(done[1]);
          const int fd =
              ::setgid(65534) == 0 && ::setuid(65534) == 0 ? ::open(lock.c_str(), open ? O_RDWR : O_RDONLY) : -1;
          bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
          // Where they may write, the running copy's words (this test's process).
          if (held && open)
            held = ::ftruncate(fd, 0) == 0 &&
                   ::pwrite(fd, copyWords.data(), copyWords.size(), 0) == static_cast<ssize_t>(copyWords.size());
          const char answer = held ? 'y' : 'n';
          (void)!::write(ready[1], &answer, 1);
          char byte = 0;
          (void)!::read(done[0], &byte, 1);
          ::_exit(0);
        }
        ASSERT_GT(other, 0);
        ::close(ready[1]);
        ::close(done[0]);
        char held = 'n';
        ASSERT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(held, 'y') << "the other user could not take the lock";
      }
      std::vector<std::string> texts;
      automation::SetResponder([&](const automation::ModalInfo& info) {
        texts.push_back(info.text);
        return IDOK;
      });
      const auto start = [&] {
        COneInst guard;
        guard.SetName("kestrova-drive-test");
        guard.SetFolder(program.c_str());
        return guard.Check(1);
      };
      texts.clear();
      EXPECT_EQ(start(), 0);
      ASSERT_EQ(texts.size(), 1u) << testing::PrintToString(texts);
      const std::string& said = texts[0];
      if (kept) {
        EXPECT_EQ(said.rfind("The books in " + program + " cannot be opened: its lock file " + lock +
                                 " is held by a program the system does not show: the process that took the lock "
                                 "(process " + std::to_string(keeper->Taker()) +
                                 ") has ended or let the file go, and a program it started may hold it still. If no "
                                 "copy of the program runs on these books (none answered this start), remove that "
                                 "file (it is made anew), then start the program again. Other users may open the "
                                 "files of the drive it lies on, a new lock file too. It lies on ",
                             0),
                  0u)
            << said;
      } else {
        EXPECT_EQ(said.rfind("The books in " + program + " cannot be opened: its lock file " + lock +
                                 " is held by the program ",
                             0),
                  0u)
            << said;
        EXPECT_NE(said.find("(process " + std::to_string(other) + ") of another user (nobody), not by a copy of this "
                            "program. Other users may open the files of the drive it lies on, a new lock file too, so "
                            "removing this one would not help."),
                  std::string::npos)
            << said;
      }
      ExpectMountAdvice(said);
      EXPECT_EQ(said.find("Another copy"), std::string::npos) << said;
      EXPECT_EQ(said.find("end that copy"), std::string::npos) << said;
      EXPECT_EQ(said.find(copyWords), std::string::npos) << said;
      // Their program let it go; or the file removed as the words say,
      // while the lock is held on.
      if (kept) {
        fs::remove(lock);
      } else {
        ::close(done[1]);
        ::waitpid(other, nullptr, 0);
      }
      texts.clear();
      EXPECT_EQ(start(), 1) << testing::PrintToString(texts);
      keeper.reset();
      automation::ClearResponder();
    }
}

}  // namespace
