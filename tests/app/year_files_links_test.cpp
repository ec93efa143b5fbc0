// The program's other opens and changes of a year's files never go through
// a link a folder copied in may hold: the backup's and the rollover's
// copies, the integrity mark, the start's tidy putting a kept-aside file
// back. What the link names stays byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "common/OwnedFolder.h"
#include "store/YearFolder.h"
#include "app/Rollover.h"
#include "common/CommonTestUtil.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/RecIO.h"
#include "store/YearOperation.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

class YearFilesLinksTest : public testing::Test {
 protected:
  void SetUp() override {
    texts = &StartYearWithProgramFiles(fy, &home);
    other = home + "/fy2007/trans407.dat";
    fs::create_directories(home + "/fy2007");
    WriteBytes(other, "2007's transactions");
    nowhere = home + "/made-there";
  }
  void TearDown() override { FreeYearList(); }

  static bool IsOwnFile(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
  }
  // Puts what each case lays under `path`: a symbolic link to another
  // year's books or to nowhere, or a second name of those books.
  void Lay(const std::string& path, int how) const {
    fs::remove(path);
    if (how == 0) fs::create_symlink(other, path);
    if (how == 1) fs::create_symlink(nowhere, path);
    if (how == 2) fs::create_hard_link(other, path);
  }
  static constexpr const char* kHow[] = {"a symbolic link to another year's books", "a symbolic link to nowhere",
                                         "a hard link of another year's books"};

  fixture::FiscalYear fy;
  std::string home, other, nowhere;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(YearFilesLinksTest, TheBackupsAndTheRolloversCopiesNeverGoThroughALink) {
  CloseDataFiles();
  const std::string source = fy.folder() + "/acct408.dat", books = FileBytes(source);
  const std::string target = home + "/backup/acct408.dat.part~";
  fs::create_directories(home + "/backup");
  for (int how = 0; how < 3; ++how) {
    // A copy's target: made afresh under the name, the link gone as a name.
    Lay(target, how);
    const OwnedFolder year = OwnedFolder::Open(fy.folder()), backup = OwnedFolder::Open(home + "/backup");
    EXPECT_TRUE(CopySyncedFile(year, "acct408.dat", backup, "acct408.dat.part~", home + "/backup/acct408.dat"))
        << kHow[how];
    EXPECT_TRUE(IsOwnFile(target)) << kHow[how];
    EXPECT_EQ(FileBytes(target), books) << kHow[how];
    // A copy's source: never what a link names.
    const std::string linked = home + "/backup/linked.dat";
    Lay(linked, how);
    if (how != 2) {
      EXPECT_FALSE(CopySyncedFile(backup, "linked.dat", backup, "acct408.dat.part~", home + "/backup/acct408.dat"))
          << kHow[how];
    }
    fs::remove(linked);
    // The rollover's copy of the old year's files into its working folder:
    // from a record file that is a link, or onto a link there, none.
    const std::string work = home + "/work";
    fs::create_directories(work);
    Lay(work + "/trans408.dat", how);
    EXPECT_FALSE(CopyYearFiles(YearFolder(fy.folder(), "08"), OwnedFolder::Open(work))) << kHow[how];
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string saved = home + "/trans408.saved";
    fs::rename(fy.folder() + "/trans408.dat", saved);
    Lay(fy.folder() + "/trans408.dat", how);
    if (how == 0) {
      EXPECT_FALSE(CopyYearFiles(YearFolder(fy.folder(), "08"), OwnedFolder::Open(work))) << kHow[how];
    }
    fs::remove(fy.folder() + "/trans408.dat");
    fs::rename(saved, fy.folder() + "/trans408.dat");
    fs::remove_all(work);
    EXPECT_EQ(FileBytes(other), "2007's transactions") << kHow[how];
    EXPECT_FALSE(fs::exists(nowhere)) << kHow[how];
  }
}

// The mark that asks for an integrity check: made as a file of its own,
// whatever lay under its name; anything there asks for the check; removed
// once the check ran, the removal on the disk with its folder.
TEST_F(YearFilesLinksTest, TheIntegrityMarkIsMadeLookedAtAndRemovedNeverThroughALink) {
  const std::string mark = fy.folder() + "/" + IntegrityMarkName();
  for (int how = 0; how < 3; ++how) {
    Lay(mark, how);
    ForgetIntegrityMark(DataFolder);
    EXPECT_EQ(YearMarkedForIntegrityCheck(), 1) << kHow[how];
    EXPECT_TRUE(MarkFolderForIntegrityCheck(fy.folder())) << kHow[how];
    EXPECT_TRUE(IsOwnFile(mark)) << kHow[how];
    EXPECT_EQ(FileBytes(other), "2007's transactions") << kHow[how];
    EXPECT_FALSE(fs::exists(nowhere)) << kHow[how];
  }
  ForgetIntegrityMark(DataFolder);
  FailingCalls calls;
  ASSERT_EQ(fy.Reopen(), 1);
  EXPECT_FALSE(fs::exists(mark));
  const std::vector<std::string>& log = calls.Log();
  const auto removed = std::find(log.begin(), log.end(), "Unlink " + mark);
  ASSERT_NE(removed, log.end());
  EXPECT_NE(std::find(removed, log.end(), "Sync " + fy.folder()), log.end());
}

// A file an earlier copy run kept aside in the program folder, its name
// free: the start puts it back, but a link under the kept name is never put
// in a program file's place. It stays, told.
TEST_F(YearFilesLinksTest, TheStartsTidyNeverPutsALinkBackInAFilesPlace) {
  const std::string worksheets = WorksheetFileName;
  for (int how = 0; how < 3; ++how) {
    fs::remove(worksheets);
    Lay(worksheets + ".old~", how);
    texts->clear();
    NextStart();
    EXPECT_FALSE(fs::exists(fs::symlink_status(worksheets))) << kHow[how];
    EXPECT_NE(::testing::PrintToString(*texts).find(worksheets + ".old~"), std::string::npos)
        << kHow[how] << ::testing::PrintToString(*texts);
    EXPECT_EQ(FileBytes(other), "2007's transactions") << kHow[how];
    fs::remove(worksheets + ".old~");
  }
  // One of its own goes back.
  WriteBytes(worksheets + ".old~", "kept aside");
  NextStart();
  EXPECT_EQ(FileBytes(worksheets), "kept aside");
  EXPECT_FALSE(fs::exists(worksheets + ".old~"));
}

// What the start's tidy takes for the leftovers of a stopped write (a
// whole write's temporary beside the year's journal, a copy "*.part~"): a
// link or a second name under such a name is none the program made. It
// stays, named, and what it leads to is untouched; one of its own goes.
TEST_F(YearFilesLinksTest, TheStartsTidyLeavesWhatItDidNotMakeUnderALeftoversName) {
  const std::string names[] = {fy.folder() + "/" + YearOperationName("08") + ".Ab12cD",
                               fy.folder() + "/acct408.dat.part~"};
  for (const std::string& name : names) {
    for (int how = 0; how < 3; ++how) {
      Lay(name, how);
      texts->clear();
      NextStart();
      EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name << ": " << kHow[how];
      EXPECT_NE(::testing::PrintToString(*texts).find(name), std::string::npos)
          << name << ": " << kHow[how] << ::testing::PrintToString(*texts);
      EXPECT_EQ(FileBytes(other), "2007's transactions") << kHow[how];
      EXPECT_FALSE(fs::exists(nowhere)) << kHow[how];
      fs::remove(name);
    }
    WriteBytes(name, "left by a stopped write");
    NextStart();
    EXPECT_FALSE(fs::exists(name)) << name;
  }
}

}  // namespace
