// The mark a run keeps in its program folder: made on the disk before the
// run goes on and gone once it ends in order, so that whatever a power cut
// leaves tells the next start whether the run ended without its exit
// steps; only a file of the user's own with one name is taken for a mark,
// and whatever else stands under its name is named with the way out.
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
#include "common/OwnedFolder.h"
#include "store/PowerCut.h"
#include "support/LoopDrive.h"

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
      {"an earlier version's mark, named after the folder's identity",
       [](const std::string& home, const std::string&) {
         const std::string earlier = home + "/tornel.0123456789abcdef.run";
         std::ofstream(earlier).close();
         const struct timespec when[2] = {{1600000000, 0}, {1600000000, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, earlier.c_str(), when, 0), 0);
       },
       true, 1600000000},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempFolder home;
    const OwnedFolder program = OwnedFolder::Open(home.path());
    const std::string own = kRunMarkName;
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
  const std::string own = kRunMarkName;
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

// Only a regular file of the user's own with one name, never reached
// through a link, is a run's mark. Anything else a copy, an archive or
// another user left under its name is named, with where it lies and the
// way out, never taken for the last run's mark, never written or removed;
// the run goes on without a mark, and once it is moved away the next start
// makes its mark again.
TEST(RunMark, WhatIsNoMarkUnderItsNameIsNamedWithTheWayOut) {
  const struct {
    const char* what;
    std::function<void(const fs::path& mark, const fs::path& elsewhere)> lay;
    const char* named;  // what the words say stands there
  } rows[] = {
      {"a folder", [](const fs::path& mark, const fs::path&) { fs::create_directory(mark); }, "a folder"},
      {"a pipe", [](const fs::path& mark, const fs::path&) { ASSERT_EQ(::mkfifo(mark.c_str(), 0600), 0); },
       "a pipe"},
      {"a link to a file of the user's",
       [](const fs::path& mark, const fs::path& elsewhere) {
         std::ofstream(elsewhere).close();
         fs::create_symlink(elsewhere, mark);
       },
       "link"},
      {"a link to nothing", [](const fs::path& mark, const fs::path& elsewhere) { fs::create_symlink(elsewhere, mark); },
       "link"},
      {"a file with a second name",
       [](const fs::path& mark, const fs::path& elsewhere) {
         std::ofstream(elsewhere).close();
         fs::create_hard_link(elsewhere, mark);
       },
       "second name"},
      {"another user's file others may write",
       [](const fs::path& mark, const fs::path&) {
         std::ofstream(mark).close();
         ASSERT_EQ(::chmod(mark.c_str(), 0666), 0);
         ASSERT_EQ(::chown(mark.c_str(), ::geteuid() == 65534 ? 65533 : 65534, 65534), 0);
       },
       "another user"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempFolder home, away;
    if (std::string(r.what) == "another user's file others may write" && ::geteuid() != 0)
      GTEST_SKIP() << "only the administrator gives a file to another user";
    const OwnedFolder program = OwnedFolder::Open(home.path());
    const fs::path mark = home / kRunMarkName;
    r.lay(mark, away / "elsewhere");
    struct stat before {};
    ASSERT_EQ(::lstat(mark.c_str(), &before), 0);
    LastRun last;
    const Outcome made = BeginRunMark(program, &last);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.Error(), 0) << "a refusal, not a failed call: " << made.Text();
    for (const std::string& part : {mark.string(), std::string(r.named), "Move what stands there out of " + home.path()})
      EXPECT_NE(made.Text().find(part), std::string::npos) << part << " in " << made.Text();
    EXPECT_FALSE(last.endedWithoutExitSteps) << "taken for the last run's mark";
    struct stat after {};
    ASSERT_EQ(::lstat(mark.c_str(), &after), 0);
    EXPECT_TRUE(after.st_ino == before.st_ino && after.st_mode == before.st_mode && after.st_uid == before.st_uid &&
                after.st_size == before.st_size)
        << "changed";
    // The orderly end leaves it too.
    EXPECT_TRUE(EndRunMark(program));
    EXPECT_EQ(::lstat(mark.c_str(), &after), 0);
    // The way out: moved away, the next start makes its mark.
    fs::rename(mark, away / "moved");
    ASSERT_TRUE(BeginRunMark(program, &last));
    EXPECT_FALSE(last.endedWithoutExitSteps);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mark)));
  }
}

// The mark outlives its run: a program folder on a drive of each kind a
// treasurer carries, whose run ended without its exit steps and whose
// drive was pulled and put back (another device number, inode numbers
// made up anew on exFAT), finds its mark at the next start.
TEST(RunMark, TheMarkIsFoundOnEveryDrivePluggedInAgain) {
  for (const loop_drive::Kind kind : loop_drive::kEveryKind) {
    SCOPED_TRACE(loop_drive::Name(kind));
    loop_drive::Drive drive(kind);
    LOOP_DRIVE_READY(drive);
    const std::string home = drive.Path() + "/kestrova";
    fs::create_directory(home);
    LastRun last;
    {
      const OwnedFolder program = OwnedFolder::Open(home);
      ASSERT_TRUE(BeginRunMark(program, &last));
    }
    ASSERT_TRUE(drive.Replug()) << drive.Why();
    const OwnedFolder program = OwnedFolder::Open(home);
    ASSERT_TRUE(BeginRunMark(program, &last));
    EXPECT_TRUE(last.endedWithoutExitSteps);
    ASSERT_TRUE(EndRunMark(program));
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
      {false, false, "copied mid-run. A row that was being typed and not yet saved then",
       "is not in the books. Look over the "
       "last entries"},
  };
  for (const auto& r : rows) {
    const std::string text = LastRunEndedText(last, r.check, r.backup);
    EXPECT_NE(text.find("The program's last run ended without its exit steps"), std::string::npos) << text;
    // A copy of the program folder taken mid-run carries the mark too.
    EXPECT_NE(text.find("or this program folder is a copy taken while the program ran"), std::string::npos) << text;
    EXPECT_NE(text.find(r.says), std::string::npos) << text;
    EXPECT_NE(text.find(r.advice), std::string::npos) << text;
  }
  last.started = 1700000000;
  EXPECT_NE(LastRunEndedText(last, true, true).find("The program's last run, begun on "), std::string::npos);
}

}  // namespace
