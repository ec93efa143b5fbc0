// Steps that rename or remove a year's files, or files of the program
// folder another program may be writing, hold the folder's lock from their
// look at the files to their last change: another program (a copy started
// from another program folder naming the same year folder, the conversion
// wizard) that tries to take the folder at any of their stop points is
// refused. And the wizard and the program agree on the program folder's
// lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/OneInst.h"
#include "app/SetAsideRecovery.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/ProgramFolderLock.h"
#include "common/StopPoint.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/YearFiles.h"
#include "support/HeldElsewhere.h"

namespace fs = std::filesystem;

namespace {

// Whether another program could take `path` now: a child process tries
// with nothing of this one's, as that program would (the year folder's
// lock, or the program folder's lock file).
bool AnotherProgramTakes(const std::string& path, bool yearFolder) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (yearFolder) ::_exit(HeldElsewhere(path).Held() ? 0 : 1);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FolderHoldsTest : public testing::Test {
 public:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    next = home + "/fy2009";
    // 2009: the fixture's books under its names, listed.
    fs::remove_all(next);
    fs::create_directories(next);
    for (const std::string& name : YearFileNames("08")) {
      std::string renamed = name;
      renamed.replace(renamed.find("408"), 3, "409");
      if (fs::exists(fy.folder() + "/" + name)) fs::copy_file(fy.folder() + "/" + name, next + "/" + renamed);
    }
    FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", next.c_str());
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
    texts = &AnswerEveryBox();
  }
  void TearDown() override {
    SetStopPointHook(nullptr);
    automation::ClearResponder();
    FreeYearList();
  }

  fixture::FiscalYear fy;
  std::string home, next;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(FolderHoldsTest, NoOtherProgramTakesTheFolderBetweenAStepsLookAndItsLastChange) {
  const struct {
    const char* what;
    std::function<void(FolderHoldsTest&)> lay;
    std::function<void(FolderHoldsTest&)> run;
    bool yearFolder;  // else the program folder
  } cases[] = {
      {"the deletion of a year", [](FolderHoldsTest&) {},
       [](FolderHoldsTest&) { EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1); }, true},
      {"the start's put-back of books a stopped conversion set aside",
       [](FolderHoldsTest& t) {
         for (const auto& e : fs::directory_iterator(t.next)) fs::rename(e.path(), e.path().string() + ".kept");
         WriteBytes(t.next + "/movrane409.run", "");
         WriteBytes(t.next + "/acct409.dat", "half converted");
       },
       [](FolderHoldsTest&) { RecoverSetAsideYears(); }, true},
      {"the start's tidy of a year folder",
       [](FolderHoldsTest& t) { WriteBytes(t.next + "/acct409.dat.part~", "a copy cut short"); },
       [](FolderHoldsTest&) { NextStart(); }, true},
      {"the start's tidy of the program folder",
       [](FolderHoldsTest& t) {
         WriteBytes(t.home + "/config4.sl.Ab12Cd", "Fiscal Year\t= 2009\r\n");
         // As the start's one-copy guard makes it: the user's own, private.
         WriteBytes(ProgramFolderLockPath(t.home), "");
         fs::permissions(ProgramFolderLockPath(t.home), fs::perms::owner_read | fs::perms::owner_write);
       },
       [](FolderHoldsTest&) { NextStart(); }, false},
      {"the start's finish of a deletion stopped after it took effect",
       [](FolderHoldsTest& t) {
         YearJournal deletion;
         deletion.operation = JournalOperation::kDelete;
         deletion.state = JournalState::kCommit;
         deletion.year = "2009";
         deletion.folder = t.next;
         deletion.names = YearFileNames("09");
         ASSERT_TRUE(WriteYearJournal(OwnedFolder::Open(t.home), deletion));
         RemoveYearNode("2009");
         ASSERT_EQ(ReadWriteConfig(1), 1);
       },
       [](FolderHoldsTest&) { NextStart(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.lay(*this);
    const std::string taken = c.yearFolder ? next : ProgramFolderLockPath(home);
    std::vector<std::string> stops, free;
    SetStopPointHook([&](const char* what) {
      stops.push_back(what);
      if (AnotherProgramTakes(taken, c.yearFolder)) free.push_back(what);
    });
    c.run(*this);
    SetStopPointHook(nullptr);
    EXPECT_FALSE(stops.empty()) << "the step changed nothing: " << ::testing::PrintToString(*texts);
    EXPECT_EQ(free, std::vector<std::string>{}) << "taken by another program at these stops";
  }
}

// The wizard holds the program folder while it writes the folder's files:
// the program's start, which tidies what a stopped run left there, is not
// made on a folder the wizard writes, and says why.
TEST_F(FolderHoldsTest, AStartOnAProgramFolderTheWizardHoldsSaysSoAndOpensNothing) {
  ProgramFolderHold wizard;
  ASSERT_EQ(wizard.Take(home), ProgramFolderHold::Result::kHeld);
  ASSERT_TRUE(wizard.Announce(kConversionHoldsProgramFolder));
  COneInst start;
  start.SetName(ProgramTitle);
  start.SetFolder(home.c_str());
  EXPECT_EQ(start.Check(1), 0);
  ASSERT_EQ(texts->size(), 1u) << ::testing::PrintToString(*texts);
  EXPECT_NE(texts->front().find("The conversion wizard is converting into the program folder " + home),
            std::string::npos)
      << texts->front();
}

}  // namespace
