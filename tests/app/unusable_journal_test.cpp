// A year operation's journal the start cannot use is no dead end: the start
// offers to have every year checked, keeps the journal aside and allows the
// year operations again; a backup then works.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/TornelApp.h"
#include "app/YearJournal.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "store/Fixture.h"
#include "store/YearOperation.h"
#include "store/HalfDoneMark.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "support/FailingCalls.h"

namespace fs = std::filesystem;

namespace {

class UnusableJournalTest : public testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    home = fy.home();
    journal = YearJournalPath(home.c_str());
    MakeProgramFiles(home);
  }
  void TearDown() override {
    automation::ClearResponder();
    FreeYearList();
  }
  // Answers every question `answer`, every box OK; keeps the texts.
  void Answer(int answer) {
    shown.clear();
    automation::SetResponder([this, answer](const automation::ModalInfo& info) {
      shown.push_back(info.text);
      return info.caption == "Question" ? answer : IDOK;
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
  }
  std::string All() const { return JoinedBoxTexts(shown); }
  // The year open again (its pending check run), then backed up.
  Outcome OpenAndBackUp(const std::string& backup) {
    EXPECT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    BackupData(backup.c_str());
    BackupManifest manifest;
    return CheckBackupSet(backup, "2008", "408", &manifest);
  }

  fixture::FiscalYear fy;
  std::string home, journal;
  std::vector<std::string> shown;
};

TEST_F(UnusableJournalTest, EachKindOfUnusableJournalIsKeptAsideAfterTheYearsAreMarkedAndABackupWorksAgain) {
  const char garbled[] = "\x93\xff\0Op\x01 ration \x7f\xfe";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", "Operation = Rollover\r\nState = Mo"},
      {"garbled", std::string(garbled, sizeof garbled - 1)},
      {"empty", ""},
      {"of an unknown operation", "Operation = Merge\r\nState = Commit\r\nYear = 2008\r\nFolder = /tmp\r\n"},
      {"naming a folder its operation could not have made",
       "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nFolder = fy2008\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home + "/backup");
    for (const auto& e : fs::directory_iterator(home))
      if (e.path().filename().string().rfind("yearop4.jnl", 0) == 0) fs::remove(e.path());
    // A working folder of this program folder's that the journal may have
    // named: it may hold the only copy of files its operation replaced.
    const std::string work = fy.folder() + "/" + NewWorkFolderName(".rollover-", NewOperationId()) + "-0";
    fs::create_directories(work);
    WriteBytes(work + "/acct408.dat.old~", "the only copy");
    WriteBytes(journal, c.bytes);
    Answer(ANSWER_YES);
    NextStart();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.front().find(journal), std::string::npos) << shown.front();
    EXPECT_NE(shown.front().find("data integrity check"), std::string::npos) << shown.front();
    EXPECT_NE(All().find("make a backup of each year"), std::string::npos) << All();
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(FileBytes(journal + ".unreadable"), c.bytes);
    EXPECT_TRUE(fs::exists(fy.folder() + "/integrity.chk")) << "the year's next open checks it";
    // Kept by this start's tidy and the next one's.
    NextStart();
    EXPECT_EQ(FileBytes(work + "/acct408.dat.old~"), "the only copy");
    const Outcome backedUp = OpenAndBackUp(home + "/backup");
    EXPECT_TRUE(backedUp) << backedUp.Text() << "\n" << All();
    EXPECT_FALSE(fs::exists(fy.folder() + "/integrity.chk")) << "the check ran at the open";
    CloseDataFiles();
    fs::remove_all(work);
  }
}

// Two unusable journals, one after the other, each set aside by the way
// out: the second takes a name of its own, and the first stays as it was,
// under its own, also when a name it would have taken is held by a folder.
TEST_F(UnusableJournalTest, EachJournalSetAsideKeepsANameOfItsOwn) {
  for (const bool folderThere : {false, true}) {
    SCOPED_TRACE(folderThere ? "a folder under the first name" : "nothing under the names");
    for (const auto& e : fs::directory_iterator(home))
      if (e.path().filename().string().rfind("yearop4.jnl", 0) == 0) fs::remove_all(e.path());
    if (folderThere) fs::create_directory(journal + ".unreadable");
    const std::vector<std::string> bytes = {"Operation = Rollover\r\nState = Mo", "\x93\xff garbage"};
    for (const std::string& b : bytes) {
      WriteBytes(journal, b);
      Answer(ANSWER_YES);
      NextStart();
      EXPECT_FALSE(fs::exists(journal)) << All();
    }
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(home)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("yearop4.jnl.unreadable", 0) == 0 && fs::is_regular_file(fs::symlink_status(e.path())))
        kept.push_back(FileBytes(e.path().string()));
    }
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> want = bytes;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kept, want);
    if (folderThere) {
      EXPECT_TRUE(fs::is_directory(journal + ".unreadable"));
    }
  }
  for (const auto& e : fs::directory_iterator(home))
    if (e.path().filename().string().rfind("yearop4.jnl", 0) == 0) fs::remove_all(e.path());
}

// The first free name, offered in the question, taken while the question
// is asked: the journal goes under the next, and the words name that one.
TEST_F(UnusableJournalTest, TheWordsNameTheNameTheJournalWasKeptAsideUnder) {
  WriteBytes(journal, "Operation = Rollover\r\nState = Mo");
  Answer(ANSWER_YES);
  automation::SetResponder([this](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    if (info.caption != "Question") return IDOK;
    WriteBytes(journal + ".unreadable", "taken since");
    return static_cast<int>(ANSWER_YES);
  });
  NextStart();
  EXPECT_EQ(FileBytes(journal + ".unreadable"), "taken since");
  EXPECT_EQ(FileBytes(journal + ".unreadable-2"), "Operation = Rollover\r\nState = Mo");
  ASSERT_GE(shown.size(), 2u);
  EXPECT_NE(shown[1].find("kept aside as " + journal + ".unreadable-2."), std::string::npos) << All();
  EXPECT_EQ(shown[1].find(journal + ".unreadable "), std::string::npos) << All();
  for (const auto& e : fs::directory_iterator(home))
    if (e.path().filename().string().rfind("yearop4.jnl", 0) == 0) fs::remove_all(e.path());
}

// A folder named like a journal set aside is not one: the start's tidy
// still removes this program folder's leftovers.
TEST_F(UnusableJournalTest, AFolderNamedLikeAJournalSetAsideDoesNotStopTheTidy) {
  fs::create_directory(journal + ".unreadable");
  const std::string work = fy.folder() + "/" + NewWorkFolderName(".rollover-", NewOperationId()) + "-0";
  fs::create_directories(work);
  Answer(ANSWER_YES);
  NextStart();
  EXPECT_FALSE(fs::exists(work)) << All();
  EXPECT_TRUE(fs::is_directory(journal + ".unreadable"));
  fs::remove_all(journal + ".unreadable");
}

// The operation whose journal cannot be used left its year half-moved (a
// rollover onto the year stopped while it moved in: the year's account file
// aside in the working folder, the new one not yet in place): the year's own
// journal, beside the books, has the year's open undo it after the way out,
// so that the year opens whole.
TEST_F(UnusableJournalTest, AfterTheWayOutAYearLeftHalfMovedIsMadeWholeAtItsOpen) {
  CloseDataFiles();
  const std::string acct = fixture::FilePath(fy, "acct");
  const std::string books = FileBytes(acct);
  const std::string workName = NewWorkFolderName(".rollover-", NewOperationId()) + "-0";
  const std::string work = fy.folder() + "/" + workName;
  fs::create_directories(work);
  fs::rename(acct, work + "/acct408.dat.old~");
  WriteBytes(work + "/acct408.dat", "the new year's, not whole");
  WriteBytes(work + "/moving-in.mark", "");
  YearOperation op;
  op.operation = YearOperationKind::kRollover;
  op.state = YearOperationState::kMove;
  op.year = "2008";
  op.work = workName;
  op.names = {"acct408.dat"};
  ASSERT_TRUE(WriteYearOperation(fy.folder(), "08", op));
  WriteBytes(journal, "Operation = Rollover\r\nState = Mo");
  Answer(ANSWER_YES);
  NextStart();
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(FileBytes(acct), books) << All();
  EXPECT_FALSE(fs::exists(work));
  EXPECT_FALSE(fs::exists(YearOperationPath(fy.folder(), "08")));
  const Outcome backedUp = OpenAndBackUp(home + "/backup");
  EXPECT_TRUE(backedUp) << backedUp.Text() << "\n" << All();
  CloseDataFiles();
}

// Declined, the journal stays, and the refusal of an operation says what
// leads out.
TEST_F(UnusableJournalTest, DeclinedTheJournalStaysAndTheRefusalSaysWhatLeadsOut) {
  WriteBytes(journal, "Operation = Rollover\r\nState = Mo");
  Answer(ANSWER_NO);
  NextStart();
  EXPECT_EQ(FileBytes(journal), "Operation = Rollover\r\nState = Mo");
  EXPECT_FALSE(fs::exists(journal + ".unreadable"));
  EXPECT_FALSE(fs::exists(fy.folder() + "/integrity.chk"));
  Answer(ANSWER_YES);
  EXPECT_FALSE(OpenAndBackUp(home + "/backup"));
  EXPECT_NE(All().find("its start offers to check the years and keep that journal aside"), std::string::npos)
      << All();
  CloseDataFiles();
}

// An earlier version's mark of this very program folder beside 2009's
// books, left after the way out of the journal that named its operation:
// the start that finishes it has run, so a rollover into 2009 is refused
// in words that name the restore alone, never with the start that was
// done; and that restore is done.
TEST_F(UnusableJournalTest, AfterTheWayOutAnEarlierVersionsMarkOfThisFolderNamesTheRestoreAlone) {
  const std::string next = MakeNextYear(home);
  const std::string backup = home + "/backup2009";
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  BackupData(backup.c_str());
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  CloseDataFiles();
  ASSERT_TRUE(WriteHalfDoneMark(next, "09", {"Rollover", "2009", home, ProgramFolderTag(home)}));
  WriteBytes(journal, "Operation = Rollover\r\nState = Mo");
  Answer(ANSWER_YES);
  NextStart();
  ASSERT_FALSE(fs::exists(journal));
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  Answer(ANSWER_YES);
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  EXPECT_EQ(All().find("Start the program from"), std::string::npos) << All();
  EXPECT_NE(All().find("restore the year from a backup"), std::string::npos) << All();
  Answer(ANSWER_YES);
  RestoreData(next.c_str(), backup.c_str(), "09", 0, BACKUP_RECORD_FILES);
  EXPECT_NE(All().find("Fiscal year 2009 has been restored"), std::string::npos) << All();
  EXPECT_FALSE(fs::exists(HalfDoneMarkPath(next, "09")));
  CloseDataFiles();
}

// A listed year that cannot take the check's mark (its folder not there
// now, a folder under the mark's name, a folder that cannot be written)
// never holds the way out back: that year is named with why and how its
// check is run, the others are marked, the journal goes aside, and a
// backup works again. A year whose folder comes back in the same run is
// checked at its open.
TEST_F(UnusableJournalTest, AYearThatCannotTakeTheMarkIsToldAndTheWayOutGoesThrough) {
  const std::string next = MakeNextYear(home);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  CloseDataFiles();
  const std::string aside = home + "/fy2009-aside";
  enum Case { kGone, kFolderUnderTheMark, kReadOnly };
  for (const Case c : {kGone, kFolderUnderTheMark, kReadOnly}) {
    SCOPED_TRACE(c);
    fs::remove_all(home + "/backup");
    for (const auto& e : fs::directory_iterator(home))
      if (e.path().filename().string().rfind("yearop4.jnl", 0) == 0) fs::remove(e.path());
    fs::remove(fy.folder() + "/integrity.chk");
    if (c == kGone) fs::rename(next, aside);
    if (c == kFolderUnderTheMark) fs::create_directories(next + "/integrity.chk/inside");
    WriteBytes(journal, "Operation = Rollover\r\nState = Mo");
    Answer(ANSWER_YES);
    {
      FailingCalls calls;
      if (c == kReadOnly) calls.FailOn(filecalls::Call::Open, next + "/integrity.chk", EROFS);
      NextStart();
    }
    EXPECT_FALSE(fs::exists(journal)) << All();
    EXPECT_TRUE(fs::exists(journal + ".unreadable")) << All();
    EXPECT_TRUE(fs::exists(fy.folder() + "/integrity.chk")) << "the other years are marked";
    EXPECT_NE(All().find("FY2009: "), std::string::npos) << All();
    EXPECT_NE(All().find(c == kGone                 ? "its folder " + next + " is not there now"
                         : c == kFolderUnderTheMark ? "a folder stands under " + next + "/integrity.chk"
                                                    : "it cannot be written"),
              std::string::npos)
        << All();
    EXPECT_EQ(All().find("could not be asked for in " + next + ";"), std::string::npos) << All();
    EXPECT_EQ(All().find("the next start asks again"), std::string::npos) << All();
    const Outcome backedUp = OpenAndBackUp(home + "/backup");
    EXPECT_TRUE(backedUp) << backedUp.Text() << "\n" << All();
    CloseDataFiles();
    if (c == kGone) fs::rename(aside, next);
    if (c == kFolderUnderTheMark) fs::remove_all(next + "/integrity.chk");
    if (c != kFolderUnderTheMark) {
      // Marked for the rest of the run: its open checks it.
      std::snprintf(DataFolder, sizeof DataFolder, "%s", next.c_str());
      EXPECT_EQ(YearMarkedForIntegrityCheck(), 1);
      EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
      EXPECT_EQ(YearMarkedForIntegrityCheck(), 0) << "the check ran at the open";
      CloseDataFiles();
    }
  }
}

}  // namespace
