// The mark a run keeps in its program folder: made on the disk before the
// run goes on and gone once it ends in order, so that whatever a power cut
// leaves tells the next start whether the run ended without its exit
// steps; a mark another folder's run left in a copy is never taken for
// one of this folder's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "app/RunMark.h"
#include "common/CommonTestUtil.h"
#include "common/FileCalls.h"
#include "common/FolderIdentity.h"
#include "common/OwnedFolder.h"
#include "store/PowerCut.h"

namespace fs = std::filesystem;

namespace {

TEST(RunMark, TheStartReadsWhatTheLastRunLeftAndMakesItsOwn) {
  const struct {
    const char* what;
    std::function<void(const std::string& home, const std::string& own)> lay;
    bool ended;           // told as a run that ended without its exit steps
    std::time_t started;  // its start, as told (0: not checked)
  } rows[] = {
      {"no mark: the last run ended in order", [](const std::string&, const std::string&) {}, false, 0},
      {"this folder's mark left",
       [](const std::string& home, const std::string& own) {
         std::ofstream(home + "/" + own).close();
         const struct timespec when[2] = {{1700000000, 0}, {1700000000, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, (home + "/" + own).c_str(), when, 0), 0);
       },
       true, 1700000000},
      {"another folder's mark carried in by a copy",
       [](const std::string& home, const std::string&) { std::ofstream(home + "/tornel.0123456789abcdef.run").close(); },
       false, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempFolder home;
    const OwnedFolder program = OwnedFolder::Open(home.path());
    const std::string own = RunMarkName(program);
    ASSERT_FALSE(own.empty());
    ASSERT_TRUE(IsRunMarkName(own));
    r.lay(home.path(), own);
    LastRun last;
    ASSERT_TRUE(BeginRunMark(program, &last));
    EXPECT_EQ(last.endedWithoutExitSteps, r.ended);
    if (r.started != 0) {
      EXPECT_EQ(last.started, r.started);
    }
    // This run's mark, dated now; no other folder's.
    std::size_t marks = 0;
    for (const auto& e : fs::directory_iterator(home.path()))
      if (IsRunMarkName(e.path().filename().string())) ++marks;
    EXPECT_EQ(marks, 1u);
    struct stat st {};
    ASSERT_EQ(::stat((home / own).c_str(), &st), 0);
    EXPECT_GE(st.st_mtime, std::time(nullptr) - 60);
    ASSERT_TRUE(EndRunMark(program));
    EXPECT_FALSE(fs::exists(home / own));
    // The next start finds the last run ended in order.
    ASSERT_TRUE(BeginRunMark(program, &last));
    EXPECT_FALSE(last.endedWithoutExitSteps);
  }
}

// Made, the mark is on the disk whatever a power cut keeps of what came
// after the last flush; ended, it is gone from every such disk.
TEST(RunMark, APowerCutFindsTheMarkOfARunUnderWayAndNoneOfOneEnded) {
  TempFolder home;
  const OwnedFolder program = OwnedFolder::Open(home.path());
  const std::string own = RunMarkName(program);
  std::mt19937 rng(7);
  for (const bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "ended" : "begun");
    LastRun last;
    if (ending) {
      ASSERT_TRUE(BeginRunMark(program, &last));
    }
    power_cut::Record(home.path());
    ASSERT_TRUE(ending ? EndRunMark(program) : BeginRunMark(program, &last));
    const int steps = power_cut::Stop();
    ASSERT_EQ(power_cut::Unknown(), 0);
    for (const file_tree::Tree& disk : power_cut::Disks(steps, 8, rng)) EXPECT_EQ(disk.count(own), ending ? 0u : 1u);
  }
}

// The mark outlives its run, so its folder is known by what the folder
// keeps from one mount to the next: the same drive plugged in again under
// another device number (or, on FAT, with its inode numbers made up anew)
// finds its own mark; a folder made again with the old inode number, or a
// copy on another volume, does not.
TEST(RunMark, AMarkIsKnownByItsFoldersIdentityNeverByItsNumbers) {
  FolderNumbers ext4;
  ext4.read = true;
  ext4.fileSystemType = 0xEF53;
  ext4.uuidRead = true;
  ext4.uuidHigh = 0x1122334455667788ull;
  ext4.uuidLow = 0x99aabbccddeeff00ull;
  ext4.deviceMajor = 7;
  ext4.inode = 13;
  ext4.born = true;
  ext4.bornSeconds = 1700000000;
  ext4.bornNanoseconds = 500;
  FolderNumbers fat = ext4;
  fat.uuidRead = false;
  fat.fileSystemType = 0x4d44;
  fat.fatSerialRead = true;
  fat.fatSerial = 0x1234abcd;
  FolderNumbers noVolume = ext4;  // an f_fsid of nothing: no name of its own
  noVolume.uuidRead = false;
  FolderNumbers exfat = noVolume;  // no serial the kernel tells, inodes made up
  exfat.fileSystemType = 0x2011BAB0;
  const auto with = [](FolderNumbers n, const std::function<void(FolderNumbers*)>& change) {
    change(&n);
    return n;
  };
  const struct {
    const char* what;
    FolderNumbers then, now;
    bool own;  // the mark is told as this folder's run
  } rows[] = {
      {"the drive plugged in again under another device number", ext4,
       with(ext4, [](FolderNumbers* n) { n->deviceMinor = 2; }), true},
      {"a folder made again with the old inode number", ext4,
       with(ext4, [](FolderNumbers* n) { n->bornNanoseconds = 501; }), false},
      {"a copy on another volume, same inode and birth", ext4, with(ext4, [](FolderNumbers* n) { n->uuidLow ^= 1; }),
       false},
      {"a FAT drive mounted again, its inode made up anew", fat,
       with(fat,
            [](FolderNumbers* n) {
              n->deviceMinor = 3;
              n->inode = 99;
            }),
       true},
      {"another FAT drive", fat, with(fat, [](FolderNumbers* n) { n->fatSerial ^= 1; }), false},
      {"no volume name, plugged in again", noVolume, with(noVolume, [](FolderNumbers* n) { n->deviceMinor = 5; }),
       true},
      {"an exFAT drive mounted again, its inode made up anew", exfat,
       with(exfat,
            [](FolderNumbers* n) {
              n->deviceMinor = 4;
              n->inode = 77;
            }),
       true},
      {"no volume name, a folder made again", noVolume, with(noVolume, [](FolderNumbers* n) { n->bornSeconds += 60; }),
       false},
  };
  const struct Unset {
    ~Unset() { folder_identity_test::SetReader(nullptr); }
  } unset;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempFolder home;
    const OwnedFolder program = OwnedFolder::Open(home.path());
    const FolderNumbers* numbers = &r.then;
    folder_identity_test::SetReader([&](int, FolderNumbers* n) {
      *n = *numbers;
      return true;
    });
    const std::string left = RunMarkName(program);
    ASSERT_TRUE(IsRunMarkName(left));
    std::ofstream(home / left).close();
    numbers = &r.now;
    LastRun last;
    ASSERT_TRUE(BeginRunMark(program, &last));
    EXPECT_EQ(last.endedWithoutExitSteps, r.own);
    // Another folder's mark goes; this folder's is this run's now.
    EXPECT_EQ(fs::exists(home / left), r.own);
    EXPECT_TRUE(fs::exists(home / RunMarkName(program)));
  }
}

TEST(RunMark, AMarkThatCannotBeMadeIsAFailureThatSaysSo) {
  TempFolder home;
  const OwnedFolder program = OwnedFolder::Open(home.path());
  filecalls::SetFailureHook([](filecalls::Call call, const std::string& path) {
    return call == filecalls::Call::Open && IsRunMarkName(fs::path(path).filename().string()) ? ENOSPC : 0;
  });
  LastRun last;
  const Outcome made = BeginRunMark(program, &last);
  filecalls::SetFailureHook(nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(made.Error(), ENOSPC);
  EXPECT_NE(made.Text().find(home.path()), std::string::npos) << made.Text();
}

// The words name the exit steps the preferences have the program make as
// it closes, the run's start, and the row that was being typed.
TEST(RunMark, TheWordsNameTheStepsTheRunMissed) {
  LastRun last{true, 0};
  const struct {
    bool check, backup;
    const char* says;
    const char* advice;
  } rows[] = {
      {true, true,
       "So the data integrity check and the backup it makes as it closes were not made, and a row that "
       "was being typed and not yet saved then",
       "Look over the last entries, run Edit > Data Integrity Check and make a backup (File > Backup)"},
      {true, false, "So the data integrity check it makes as it closes was not made",
       "Look over the last entries and run Edit > Data Integrity Check"},
      {false, true, "So the backup it makes as it closes was not made",
       "Look over the last entries and make a backup (File > Backup)"},
      {false, false, "failed. A row that was being typed and not yet saved then",
       "is not in the books. Look over the "
       "last entries"},
  };
  for (const auto& r : rows) {
    const std::string text = LastRunEndedText(last, r.check, r.backup);
    EXPECT_NE(text.find("The program's last run ended without its exit steps"), std::string::npos) << text;
    EXPECT_NE(text.find(r.says), std::string::npos) << text;
    EXPECT_NE(text.find(r.advice), std::string::npos) << text;
  }
  last.started = 1700000000;
  EXPECT_NE(LastRunEndedText(last, true, true).find("The program's last run, begun on "), std::string::npos);
}

}  // namespace
