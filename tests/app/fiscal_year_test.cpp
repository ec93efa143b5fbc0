// Opening another fiscal year (and falling back to the old one), deleting a
// year, and the selection dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/SetAsideRecovery.h"
#include "app/YearJournal.h"
#include "app/YearJournalParts.h"
#include "app/YearLoad.h"
#include "common/CommonTestUtil.h"
#include "common/ConfigFile.h"
#include "common/FileCalls.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "platform/base/DiskName.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "store/DataFiles.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OpenYear.h"
#include "store/RecIO.h"
#include "store/FileTree.h"
#include "store/YearOperation.h"
#include "support/FailingCalls.h"

namespace {

namespace fs = std::filesystem;

class FiscalYearTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    MakeYearCurrent(fy);
    AddYear("2007");
    AddYear("2009");
  }
  void TearDown() override {
    EXPECT_TRUE(automation::PendingExpectations().empty());
    automation::ClearResponder();
    automation::ResetWindows();
  }
  // A copy of the fixture's files under another year's names and folder,
  // its unit file and its transactions dating them as that year.
  std::string AddYear(const char* year) {
    const std::string folder = fy.home() + "/fy" + year;
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(fy.folder())) {
      std::string name = e.path().filename().string();
      const size_t at = name.find("408");
      if (at == std::string::npos) continue;
      name.replace(at, 3, std::string("4") + (year + 2));
      fs::copy_file(e.path(), folder + "/" + name);
    }
    const std::string unit = folder + "/unit4" + std::string(year + 2) + ".dat";
    std::string dated = FileBytes(unit);
    dated.replace(dated.find("Fiscal Date = 002008"), 20, std::string("Fiscal Date = 00") + year);
    WriteBytes(unit, dated);
    // And its transactions dated in it.
    const std::string trans = folder + "/trans4" + std::string(year + 2) + ".dat";
    std::string moved = FileBytes(trans);
    for (std::size_t at = 0; (at = moved.find("2008", at)) != std::string::npos; at += 4) moved.replace(at, 4, year);
    WriteBytes(trans, moved);
    FiscalYearNode* node = FindYearNode(year, 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
    SortYearList();
    EXPECT_EQ(ReadWriteConfig(1), 1);
    return folder;
  }
  static bool Lists(const std::string& config, const char* year) {
    return config.find(std::string("Data Folder\t= ") + year + "/") != std::string::npos;
  }
  // The next start, the configuration read again: whether 2009 is listed
  // (in the list and the configuration alike).
  static bool NextStartLists2009() {
    FreeYearList();
    EXPECT_EQ(ReadWriteConfig(0), 1);
    RecoverYearOperations();
    const bool listed = FindYearNode("2009", 0, &YearList) != nullptr;
    EXPECT_EQ(Lists(FileBytes(ConfigFileName), "2009"), listed);
    return listed;
  }
  fixture::FiscalYear fy;
};

TEST_F(FiscalYearTest, OpensAnotherYearAndFallsBackWhenItCannotBeOpened) {
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_STREQ(FiscalYearYY, "09");
  EXPECT_STREQ(CurrentYearNode->year, "2009");
  EXPECT_EQ(std::string(DataFolder), fy.home() + "/fy2009");
  EXPECT_NE(FileBytes(ConfigFileName).find("Fiscal Year\t= 2009\r\n"), std::string::npos);

  // 2007 has lost its account file: 2009 comes back, the configuration
  // still names it.
  fs::remove(fy.home() + "/fy2007/acct407.dat");
  const std::string config = FileBytes(ConfigFileName);
  std::vector<std::string>& shown = AnswerEveryBox();
  EXPECT_EQ(SwitchFiscalYear(FindYearNode("2007", 0, &YearList)), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Original year is now loaded.");
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_STREQ(CurrentYearNode->year, "2009");
  EXPECT_EQ(std::string(DataFolder), fy.home() + "/fy2009");
  EXPECT_NE(AcctFile, nullptr);
  EXPECT_EQ(FileBytes(ConfigFileName), config);

  // Neither opens: the program quits.
  fs::remove(fy.home() + "/fy2009/acct409.dat");
  EXPECT_EQ(SwitchFiscalYear(FindYearNode("2007", 0, &YearList)), -1);
  EXPECT_EQ(shown.back(), "No database loaded... shutting application down.");
}

// Every refusal of a listed year whose folder was moved (onto a stick,
// say) names the way that works, File > Restore given the folder where it
// lies, which lists it there: File > Open (then back to the year it left),
// the window without a year opening it, the backup of the loaded year, a
// restore's question over it, balancing's look at the year before.
TEST_F(FiscalYearTest, EveryRefusalOfAYearWhoseFolderWasMovedNamesTheRestoreThatListsItWhereItLies) {
  const std::string way =
      "If it was moved elsewhere, give the folder where it lies now to File > Restore, which lists the year there";
  const struct {
    const char* what;
    const char* year;  // whose folder is moved away
    std::function<std::string()> act;  // the words the act shows
  } rows[] = {
      {"File > Open", "2009",
       [] {
         std::vector<std::string>& shown = AnswerEveryBox();
         EXPECT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 0);
         EXPECT_NE(JoinedBoxTexts(shown).find("Original year is now loaded."), std::string::npos);
         return JoinedBoxTexts(shown);
       }},
      {"the window without a year", "2009",
       [] {
         std::vector<std::string>& shown = AnswerEveryBox();
         CloseDataFiles();
         SetYearLoaded(false);
         EXPECT_FALSE(LoadListedYear(FindYearNode("2009", 0, &YearList), true));
         return JoinedBoxTexts(shown);
       }},
      {"File > Backup", "2008",
       [this] {
         std::vector<std::string>& shown = AnswerEveryBox();
         EXPECT_FALSE(BackupData((fy.home() + "/backup").c_str()));
         return JoinedBoxTexts(shown);
       }},
      {"File > Restore's question", "2009",
       [this] {
         std::string replaces;
         return RestoreOverYearQuestion("2009", (fy.home() + "/fy2009").c_str(), (fy.home() + "/backup").c_str(),
                                        &replaces);
       }},
      {"balancing's look at the year before", "2007",
       [this] {
         YearFolderHold beside;
         return AdmitYearBooks((fy.home() + "/fy2007").c_str(), "07", &beside).Text();
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::string folder = fy.home() + "/fy" + r.year, stick = folder + ".stick";
    fs::rename(folder, stick);
    const std::string said = r.act();
    fs::rename(stick, folder);
    EXPECT_NE(said.find(way), std::string::npos) << said;
    automation::ClearResponder();
    CloseDataFiles();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    SetYearLoaded(true);
  }
}

TEST_F(FiscalYearTest, DeletesEveryFileOfTheYearAndDropsIt) {
  const std::string folder = fy.home() + "/fy2009";
  std::FILE* bu = std::fopen((folder + "/cnfg4.bu").c_str(), "w");
  ASSERT_NE(bu, nullptr);
  std::fclose(bu);
  const auto before = Snapshot(fy.folder());
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_EQ(YearCount, 2);
  const std::string config = FileBytes(ConfigFileName);
  EXPECT_FALSE(Lists(config, "2009"));
  EXPECT_TRUE(Lists(config, "2007"));
  // The loaded year is untouched and still open under its own names.
  EXPECT_EQ(Snapshot(fy.folder()), before);
  EXPECT_EQ(std::string(AcctPath), fy.folder() + "/acct408.dat");
  EXPECT_STREQ(CurrentYearNode->year, "2008");
}

// The journals and the mark speak for the deleted year's books: left in a
// folder that stays (it holds something else), they would be written into
// a year made there later.
TEST_F(FiscalYearTest, TheDeletedYearsJournalsAndMarkGoEvenWhenItsFolderStays) {
  const std::string folder = fy.home() + "/fy2009";
  for (const char* name : {"post409.jnl", "undo409.jnl", "integrity.chk", "notes.txt"})
    WriteBytes(folder + "/" + name, name);
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  for (const char* name : {"post409.jnl", "undo409.jnl", "integrity.chk", "acct409.dat"})
    EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(folder + "/notes.txt"));
}

// The deletion's question names the folder it removes the books from;
// what is no file of the year (a journal an earlier version set aside, say)
// stays, and with it the folder, while the year's own files go.
TEST_F(FiscalYearTest, TheDeletionsQuestionNamesItsFolderAndWhatIsNoFileOfTheYearStays) {
  const std::string folder = fy.home() + "/fy2009";
  const std::vector<std::string> others = {"post409.jnl.declined", "post409.jnl.declined.2"};
  for (const std::string& name : others) WriteBytes(folder + "/" + name, name);
  std::vector<std::string> asked;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.caption == "Question") asked.push_back(info.text);
    return info.caption == "Question" ? static_cast<int>(ANSWER_YES) : IDOK;
  });
  automation::OnDialog("Fiscal Year Selection", [&](HWND h) { Press(h, IDOK); }, IDABORT);
  RunFiscalYearCommand(1, nullptr);
  automation::ClearResponder();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("the books of FY09 in " + folder + " are removed"), std::string::npos) << asked[0];
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_TRUE(RecordFilesIn(folder, "09").empty());
  for (const std::string& name : others) EXPECT_EQ(FileBytes(folder + "/" + name), name);
}

// Books a conversion over a listed year left set aside when it was stopped
// are put back at the start, and the treasurer is told.
TEST_F(FiscalYearTest, TheStartPutsBackBooksAStoppedConversionSetAside) {
  const std::string folder = fy.home() + "/fy2009";
  const auto books = Snapshot(folder);
  WriteBytes(folder + "/movrane409.run", "");
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != "movrane409.run") fs::rename(e.path(), e.path().string() + ".kept");
  WriteBytes(folder + "/acct409.dat", "half converted");
  std::vector<std::string>& shown = AnswerEveryBox();
  RecoverSetAsideYears();
  EXPECT_EQ(Snapshot(folder), books);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("put back"), std::string::npos) << shown[0];
  // Nothing left set aside: nothing to say.
  RecoverSetAsideYears();
  EXPECT_EQ(shown.size(), 1u);
}

// Another program folder's restore of 2009 stopped after its commit (its
// journal beside 2009's books, the restored files in its working folder):
// the deletion finishes it before it looks at the year's files, and leaves
// nothing of the year or of the restore behind.
TEST_F(FiscalYearTest, TheDeletionFinishesAnotherProgramFoldersHalfDoneOperationFirst) {
  const std::string folder = fy.home() + "/fy2009";
  const std::string work = folder + "/.restore-77.88-99";
  fs::create_directories(work);
  fs::copy_file(folder + "/acct409.dat", work + "/acct409.dat");
  YearOperation restore;
  restore.operation = YearOperationKind::kRestore;
  restore.state = YearOperationState::kCommit;
  restore.year = "2009";
  restore.work = ".restore-77.88-99";
  restore.names = {"acct409.dat"};
  ASSERT_TRUE(WriteYearOperation(folder, "09", restore));
  std::vector<std::string>& shown = AnswerEveryBox();
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("restore of fiscal year 2009 was stopped part-way; it has been finished"), std::string::npos)
      << shown[0];
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
}

// Another program folder's deletion of 2009 stopped after its commit: the
// start of this one, which still lists the year, carries it out there (the
// start's recovery and the recovery of years set aside alike) and says so,
// for the year's open that follows finds nothing to open.
TEST_F(FiscalYearTest, AYearAnotherFoldersDeletionRemovesAtTheStartIsTold) {
  const std::string folder = fy.home() + "/fy2009";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  const file_tree::Tree year = file_tree::TreeOf(folder);
  const std::string config = FileBytes(ConfigFileName);
  const std::function<void()> starts[] = {[] { RecoverSetAsideYears(); }, [] { NextStart(); }};
  for (const auto& start : starts) {
    fs::create_directories(folder);
    file_tree::LayTree(folder, year);
    WriteBytes(ConfigFileName, config);
    YearOperation deletion;
    deletion.operation = YearOperationKind::kDelete;
    deletion.state = YearOperationState::kCommit;
    deletion.year = "2009";
    deletion.names = names;
    ASSERT_TRUE(WriteYearOperation(folder, "09", deletion));
    std::vector<std::string>& shown = AnswerEveryBox();
    start();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("deletion of fiscal year 2009 was stopped part-way; it has been finished. Restore it "
                            "from a backup to have it again"),
              std::string::npos)
        << shown[0];
    EXPECT_FALSE(fs::exists(folder + "/acct409.dat"));
  }
}

// Another program folder, which still lists 2009, opens it as this
// deletion's configuration leaves it out, before its journal beside the
// books turned to "Commit": that opener undoes the deletion there, and the
// year's files stay. The year is out of this folder's list, and the
// treasurer is told the files were not removed and where they lie.
TEST_F(FiscalYearTest, ADeletionAnotherFolderUndidBeforeItsCommitSaysTheYearsFilesStayed) {
  const std::string folder = fy.home() + "/fy2009";
  bool undone = false;
  SetStopPointHook([&](const char* what) {
    if (undone || std::string(what) != ConfigFileName) return;
    undone = true;
    std::string told;
    EXPECT_TRUE(FinishOrUndoHalfDoneOperation(folder, "09", &told));
  });
  std::vector<std::string>& shown = AnswerEveryBox();
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  SetStopPointHook(nullptr);
  ASSERT_TRUE(undone);
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_FALSE(Lists(FileBytes(ConfigFileName), "2009"));
  EXPECT_TRUE(fs::exists(folder + "/acct409.dat"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("FY09 is no longer in the list, but its files were not removed"), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("opened from another program folder"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(folder), std::string::npos) << shown[0];
  // Nothing of the deletion is left for the next start to tell again.
  EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
  EXPECT_EQ(std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                          [](const fs::directory_entry& e) { return e.path().extension() == ".done"; }),
            0);
}

TEST_F(FiscalYearTest, AnotherYearsBackupKeptInTheFolderStays) {
  const std::string folder = fy.home() + "/fy2009";
  // The set of a backup of 2008 made into 2009's folder: its manifest says
  // whose copies they are.
  for (const char* name : {"cnfg4.bu", "udata4.bu", "unitset4.bu"}) WriteBytes(folder + "/" + name, name);
  ASSERT_TRUE(WriteBackupManifest(folder, "2008", {"cnfg4.bu", "udata4.bu", "unitset4.bu"}));
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  for (const char* name : {"cnfg4.bu", "udata4.bu", "unitset4.bu", "manifest4.bu"})
    EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
  EXPECT_FALSE(fs::exists(folder + "/acct409.dat"));
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
}

TEST_F(FiscalYearTest, AManifestThatIsAFifoNeitherBlocksTheDeletionNorVouchesForTheCopies) {
  const std::string folder = fy.home() + "/fy2009";
  WriteBytes(folder + "/udata4.bu", "someone's copy");
  ASSERT_EQ(::mkfifo((folder + "/manifest4.bu").c_str(), 0600), 0);
  // In a child, so that a deletion that waits for ever fails here.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    AnswerEveryBox();
    const bool deleted = DeleteFiscalYear(FindYearNode("2009", 0, &YearList)) == 1;
    ::_exit(deleted && fs::exists(folder + "/udata4.bu") && !fs::exists(folder + "/acct409.dat") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the deletion did not end";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FiscalYearTest, AFileOfADeletedYearThatCannotBeRemovedIsReportedAndRemovedAtTheNextStart) {
  const std::string folder = fy.home() + "/fy2007";
  // A "file" that unlink cannot remove: a folder of that name with content.
  fs::remove(folder + "/part407.dat");
  fs::create_directories(folder + "/part407.dat/keep");
  std::vector<std::string>& shown = AnswerEveryBox();
  // The year leaves the list first: never a listed year with files missing.
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2007", 0, &YearList)), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(folder + "/part407.dat"), std::string::npos) << shown[0];
  EXPECT_EQ(FindYearNode("2007", 0, &YearList), nullptr);
  EXPECT_EQ(YearCount, 2);
  EXPECT_FALSE(Lists(FileBytes(ConfigFileName), "2007"));
  // The other files went.
  EXPECT_FALSE(fs::exists(folder + "/acct407.dat"));
  EXPECT_FALSE(fs::exists(folder + "/ag407_g.dat"));
  // Once it can be, the next start removes the rest and says so.
  fs::remove_all(folder + "/part407.dat");
  WriteBytes(folder + "/part407.dat", "left");
  shown.clear();
  RecoverYearOperations();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("deletion of fiscal year 2007"), std::string::npos) << shown[0];
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(FiscalYearTest, ABackupCopyThatCannotBeRemovedIsNamedAndItsJournalStaysUntilItIsGone) {
  const std::string folder = fy.home() + "/fy2007";
  // A backup of 2007 made into its own folder: its copies go with the year.
  for (const char* name : {"cnfg4.bu", "udata4.bu", "unitset4.bu"}) WriteBytes(folder + "/" + name, name);
  ASSERT_TRUE(WriteBackupManifest(folder, "2007", {"cnfg4.bu", "udata4.bu", "unitset4.bu"}));
  const std::string stuck = folder + "/udata4.bu", journal = YearJournalPath(ProgramFolder);
  FailingCalls calls;
  calls.FailOn(filecalls::Call::Unlink, "udata4.bu", EIO);
  std::vector<std::string>& shown = AnswerEveryBox();
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2007", 0, &YearList)), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(stuck + " (Input/output error)"), std::string::npos) << shown[0];
  EXPECT_FALSE(Lists(FileBytes(ConfigFileName), "2007"));
  // Starts while it still cannot be removed say so and keep the journal.
  for (int start = 0; start < 2; ++start) {
    shown.clear();
    RecoverYearOperations();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(stuck), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("tried again at the next start"), std::string::npos) << shown[0];
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_TRUE(fs::exists(stuck));
  }
  // Once it can be, the next start finishes and the journal goes.
  calls.Reset();
  shown.clear();
  RecoverYearOperations();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("it has been finished"), std::string::npos) << shown[0];
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(journal));
}

// Each file-system call of a year deletion failing in turn: the user is
// told, and after the next start the year is either listed with every file
// or gone with every file.
TEST_F(FiscalYearTest, EveryFailedCallOfAYearDeletionIsToldAndLeavesTheYearWholeOrGone) {
  const std::string folder = fy.home() + "/fy2009";
  const auto whole = Snapshot(folder);
  std::vector<std::string>& shown = AnswerEveryBox();
  FailingCalls calls;
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  ASSERT_TRUE(shown.empty());
  const int count = calls.Count();
  std::map<std::string, int> outcomes;
  for (const int error : {EIO, ENOSPC, EROFS}) {
    for (int n = 0; n < count; ++n) {
      if (error != EIO && n % 3 != 0) continue;  // the others for a sample
      fs::remove_all(folder);
      AddYear("2009");
      shown.clear();
      calls.Reset();
      calls.Fail(n, error, error == EROFS);
      DeleteFiscalYear(FindYearNode("2009", 0, &YearList));
      SCOPED_TRACE(std::to_string(error) + " at " + calls.Log().at(static_cast<std::size_t>(n)));
      const bool told = !shown.empty();
      const bool journalLeft = fs::exists(YearJournalPath(ProgramFolder));
      calls.Reset();
      const bool listed = NextStartLists2009();
      if (listed) {
        EXPECT_EQ(Snapshot(folder), whole);
      } else {
        EXPECT_FALSE(fs::exists(folder));
      }
      EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
      // Not told only when the year was deleted whole (a failure after it,
      // in removing the journal, has the next start remove it).
      EXPECT_TRUE(told || !listed);
      ++outcomes[!told         ? "deleted whole"
                 : listed      ? "told, the year kept whole"
                 : journalLeft ? "told, the files removed at the next start"
                               : "told, the year deleted"];
    }
  }
  for (const auto& [what, n] : outcomes) std::printf("year deletion: %d %s\n", n, what.c_str());
}

// A year whose folder is not there (removed by hand, or on a drive not
// connected) still leaves the list when it is deleted: nothing is made or
// removed where its folder was, and its books, once the folder is back,
// are as they were. Each failed call leaves it listed or left out, told,
// and the journal gone after the next start.
TEST_F(FiscalYearTest, AYearWhoseFolderIsNotThereLeavesTheListAndKeepsItsBooks) {
  const std::string folder = fy.home() + "/fy2009", away = fy.home() + "/drive/fy2009";
  const auto whole = Snapshot(folder);
  fs::create_directories(fy.home() + "/drive");
  std::vector<std::string>& shown = AnswerEveryBox();
  FailingCalls calls;
  int total = 0;
  for (int n = -1; n < total; ++n) {
    fs::remove_all(folder);
    fs::remove_all(away);
    AddYear("2009");
    fs::rename(folder, away);
    shown.clear();
    calls.Reset();
    if (n >= 0) calls.Fail(n, EIO);
    const int deleted = DeleteFiscalYear(FindYearNode("2009", 0, &YearList));
    SCOPED_TRACE(n < 0 ? std::string("no failure") : "EIO at call " + std::to_string(n));
    if (n < 0) total = calls.Count();
    calls.Reset();
    const bool listed = NextStartLists2009();
    EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
    EXPECT_FALSE(fs::exists(folder)) << "nothing is made where the folder was";
    fs::rename(away, folder);
    EXPECT_EQ(Snapshot(folder), whole);
    ASSERT_FALSE(shown.empty());
    if (n < 0) {
      EXPECT_EQ(deleted, 1);
      EXPECT_FALSE(listed);
      EXPECT_NE(shown.back().find("Its folder " + folder + " is not there now"), std::string::npos) << shown.back();
      // Asked first, and told plainly: its own folder, once back, lists it
      // again through File > Restore; a backup brings it back too.
      EXPECT_NE(JoinedBoxTexts(shown).find("Do you want to take FY09 off the list"), std::string::npos)
          << JoinedBoxTexts(shown);
      EXPECT_NE(shown.back().find("File > Restore given that folder lists FY09 again where they lie"),
                std::string::npos)
          << shown.back();
    }
  }
  EXPECT_GT(total, 2);
  // Answered No: it stays listed, nothing written.
  fs::remove_all(folder);
  fs::remove_all(away);
  AddYear("2009");
  fs::rename(folder, away);
  automation::AlwaysAnswer("", "take FY09 off the list", ANSWER_NO);
  EXPECT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 0);
  EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
  EXPECT_TRUE(NextStartLists2009());
  automation::ClearResponder();
}

// The deletion waits at each write that must reach the disk (its journals'
// flush, the configuration's write, its commit beside the books): the
// year's folder replaced by a copy of itself, or moved away, at any of its
// file calls before the first file goes is looked at before it goes on. It
// is refused before the configuration's write (the year stays listed), and
// removes nothing after it, told so either way: neither the folder held nor
// the one under the year's name loses a file, the one listed opens whole,
// and no commit is written beside the books of the folder held once the
// wait before it showed it moved.
TEST_F(FiscalYearTest, ADeletionWhoseFolderIsReplacedWhileItWaitsRemovesNothingAndSaysSo) {
  const std::string folder = fy.home() + "/fy2009", held = folder + ".held";
  const auto records = [](const std::string& f) {
    std::map<std::string, std::string> dat;
    for (const auto& [name, bytes] : Snapshot(f))
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0) dat[name] = bytes;
    return dat;
  };
  const auto wholeRecords = records(folder);
  std::vector<std::string>& shown = AnswerEveryBox();
  int runs = 0;
  for (const bool copy : {true, false}) {
    for (int k = 0;; ++k) {
      fs::remove_all(folder);
      fs::remove_all(held);
      AddYear("2009");
      shown.clear();
      int n = 0;
      bool swapped = false, listOut = false, commitBegun = false, committedThere = false;
      filecalls::SetFailureHook([&](filecalls::Call call, const std::string& path) {
        const bool config = path.find(ConfigFileName) != std::string::npos;
        const bool mark = path.find("yearop409.jnl") != std::string::npos;
        if (swapped) {
          // A commit beside the books of the folder held, once moved, has
          // whoever opens them there remove them.
          if (!commitBegun)
            committedThere = committedThere || FileBytes(held + "/yearop409.jnl").find("State = Commit") != std::string::npos;
          return 0;
        }
        listOut = listOut || config;
        commitBegun = commitBegun || (listOut && mark);
        // From the first file's removal on, the deletion is under way.
        if (n++ != k || (call == filecalls::Call::Unlink && path.find(".dat") != std::string::npos)) return 0;
        swapped = true;
        fs::rename(folder, held);
        if (copy) fs::copy(held, folder, fs::copy_options::recursive);
        return 0;
      });
      DeleteFiscalYear(FindYearNode("2009", 0, &YearList));
      filecalls::SetFailureHook(nullptr);
      if (!swapped) break;
      ++runs;
      SCOPED_TRACE(std::string(copy ? "replaced by a copy" : "moved away") + " at call " + std::to_string(k));
      const std::string told = JoinedBoxTexts(shown);
      EXPECT_NE(told.find(" is not the one the deletion "), std::string::npos) << told;
      EXPECT_NE(told.find(": the system finds another folder under that name now"), std::string::npos) << told;
      EXPECT_TRUE(records(held) == wholeRecords);
      EXPECT_FALSE(fs::exists(held + "/yearop409.jnl"));
      EXPECT_FALSE(committedThere);
      if (copy) {
        EXPECT_TRUE(records(folder) == wholeRecords);
      }
      EXPECT_FALSE(fs::exists(YearJournalPath(ProgramFolder)));
      // Before the configuration's write, it is refused: the year stays
      // listed.
      const bool listed = NextStartLists2009();
      EXPECT_EQ(listed, !listOut);
      if (copy) {
        // The copy, listed still or listed again where it lies, holds the
        // deletion's journal as it stood when it was taken, and its open
        // acts on it as its state says, as in the folder itself: a deletion
        // not yet committed is undone and the books open whole; one the
        // copy holds committed is finished there.
        const std::string carried = fs::exists(folder + "/yearop409.jnl") ? FileBytes(folder + "/yearop409.jnl") : "";
        const bool committed = carried.find("State = Commit") != std::string::npos;
        EXPECT_TRUE(!committed || listOut) << "committed before the year left the list";
        shown.clear();
        ASSERT_EQ(OpenDatabase(folder.c_str(), "09", 0), committed ? 0 : 1);
        CloseDataFiles();
        const std::string opened = JoinedBoxTexts(shown);
        if (carried.empty()) {
          EXPECT_EQ(opened.find("stopped part-way"), std::string::npos) << opened;
        } else {
          EXPECT_NE(opened.find(committed ? "stopped part-way; it has been finished"
                                          : "stopped part-way; it has been undone"),
                    std::string::npos)
              << opened;
        }
        EXPECT_TRUE(committed ? records(folder).empty() : records(folder) == wholeRecords);
        EXPECT_FALSE(fs::exists(folder + "/yearop409.jnl"));
        ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
      }
      fs::remove_all(held);
    }
  }
  EXPECT_GE(runs, 20);
}

// A deletion that took effect and removed part of the year's files before
// it stopped (a file that could not be removed) is finished by the next
// try. Its folder moved away while that try holds it: nothing more goes,
// and the commit beside the books stays in the folder moved, so that
// whoever opens the books there finishes their removal, never takes what
// is left of them for a whole year.
TEST_F(FiscalYearTest, ADeletionFinishedLaterKeepsItsCommitInAFolderMovedMeanwhile) {
  const std::string folder = fy.home() + "/fy2009", held = folder + ".held";
  std::vector<std::string>& shown = AnswerEveryBox();
  int removals = 0;
  filecalls::SetFailureHook([&](filecalls::Call call, const std::string& path) {
    const bool dat = call == filecalls::Call::Unlink && path.find(".dat") != std::string::npos;
    return dat && ++removals == 2 ? EIO : 0;
  });
  DeleteFiscalYear(FindYearNode("2009", 0, &YearList));
  filecalls::SetFailureHook(nullptr);
  ASSERT_NE(JoinedBoxTexts(shown).find("could not be removed"), std::string::npos) << JoinedBoxTexts(shown);
  const std::string commit = FileBytes(folder + "/yearop409.jnl");
  ASSERT_NE(commit.find("State = Commit"), std::string::npos);
  const std::size_t left = Snapshot(folder).size();

  YearJournal j;
  ASSERT_TRUE(ReadYearJournal(ProgramFolder, &j));
  ASSERT_EQ(j.operation, JournalOperation::kDelete);
  OperationFolders f;
  f.program = OwnedFolder::Open(ProgramFolder);
  f.year = HeldYearFolder::Open(folder, "09");
  fs::rename(folder, held);
  LeadAnswer lead = LeadAnswer::kHeld;
  EXPECT_FALSE(FinishYearDeletion(j, f, &lead));
  EXPECT_EQ(lead, LeadAnswer::kMoved);
  EXPECT_EQ(FileBytes(held + "/yearop409.jnl"), commit);
  EXPECT_EQ(Snapshot(held).size(), left);
  fs::remove_all(held);
}

// A damaged journal names folders and files the operations never made: the
// start acts on none of them and says it cannot use it; declined, the way
// out leaves the journal as it is.
TEST_F(FiscalYearTest, AJournalNamingFilesOutsideTheProgramsOwnIsNotActedOn) {
  const std::string by = fy.home() + "-bystander";
  fs::create_directories(by + "/.rollover-1");
  struct Cleanup {
    std::string path;
    ~Cleanup() { fs::remove_all(path); }
  } cleanup{by};
  for (const char* name : {"keep.txt", "notes.dat", "acct4.bu", ".rollover-1/acct409.dat"})
    WriteBytes(by + "/" + name, name);
  WriteBytes(by + "/keep.txt.part~", "replacement");
  const auto snapshot = [&] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(by))
      files.emplace_back(e.path().string(), e.is_regular_file() ? FileBytes(e.path().string()) : "<folder>");
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = snapshot();
  const std::string fy09 = fy.home() + "/fy2009";
  const std::string cases[] = {
      // A rollover's working folder that is not inside its folder.
      "Operation = Rollover\nState = Build\nYear = 2009\nFolder = " + fy09 + "\nWork = " + by + "/.rollover-1\n",
      // A rollover whose names are no record files of its year.
      "Operation = Rollover\nState = Move\nYear = 2009\nFolder = " + by + "\nWork = " + by +
          "/.rollover-1\nName = notes.dat\nName = keep.txt\n",
      // A restore without a working folder in a folder it did not make.
      "Operation = Restore\nState = Build\nYear = 2009\nFolder = " + by + "\n",
      // A restore putting a file in place that is no program file.
      "Operation = Restore\nState = Commit\nYear = 2009\nFolder = " + fy09 + "\nOld Folder = " + fy09 +
          "\nPlaced = " + by + "/keep.txt\n",
      // A deletion in a folder that is no year's, of files that are not the year's.
      "Operation = Delete\nState = Commit\nYear = 2006\nFolder = " + by + "\nName = notes.dat\nName = acct4.bu\n",
      // A backup whose working folder lies elsewhere, and names with paths.
      "Operation = Backup\nState = Build\nYear = 2008\nFolder = " + fy09 + "\nWork = " + by + "\n",
      "Operation = Rollover\nState = Move\nYear = 2009\nFolder = " + fy09 + "\nWork = " + fy09 +
          "/.rollover-2\nName = ../../" + fs::path(by).filename().string() + "/notes.dat\n",
  };
  const std::string journal = YearJournalPath(ProgramFolder);
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& info) {
    shown.push_back(info.text);
    return info.caption == "Question" ? ANSWER_NO : IDOK;
  });
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    WriteBytes(journal, text);
    shown.clear();
    RecoverYearOperations();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(FileBytes(journal), text);
    ASSERT_EQ(shown.size(), 2u) << "the way out, declined";
    EXPECT_NE(shown[0].find(journal), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("cannot be used"), std::string::npos) << shown[0];
  }
  fs::remove(journal);
  EXPECT_EQ(FindYearNode("2009", 0, &YearList) != nullptr, true);
}

// A deletion's journal names the year's files and a backup's copies of
// the program files, letters in any case, and nothing else: the rule the
// year's own journal of the deletion holds to.
TEST(YearJournalReading, ADeletionsJournalReadsNamingTheYearsFilesAndABackupsCopiesAlone) {
  const std::string v = DataFormatMajor();
  const struct {
    std::string name;
    bool reads;
  } cases[] = {
      {"acct408.dat", true},          {"AG408_G.DAT", true},       {"manifest" + v + ".bu", true},
      {"Cnfg" + v + ".BU", true},     {"acct409.dat", false},      {"notes.dat", false},
      {"labels" + v + ".bu", false},  {"integrity.chk", false},
  };
  for (const auto& c : cases) {
    const std::string text =
        "Operation = Delete\r\nState = Commit\r\nYear = 2008\r\nFolder = /books/fy2008\r\nName = " + c.name + "\r\n";
    YearJournal journal;
    EXPECT_EQ(static_cast<bool>(ParseYearJournal(text, &journal)), c.reads) << c.name;
  }
}

// The program folder's journal names its folders as the disk's bytes, as
// the last version wrote them too: this version's journal of a folder named
// beyond ASCII reads back the folders it named, and so does the last
// version's, with a folder it took typed in Windows-1252 carried whole.
TEST(YearJournalReading, AJournalNamesItsFoldersAsTheDiskDoes) {
  YearJournal j;
  j.operation = JournalOperation::kBackup;
  j.state = JournalState::kBuild;
  j.year = "2026";
  j.folder = "/media/Stick \xDCmlaut/backup26";
  j.work = j.folder + "/.backup-1";
  j.programFolder = "/home/t/Tr\xE9sor";
  const std::string written = yearjournal::YearJournalText(j);
  EXPECT_NE(written.find("Folder = /media/Stick \xC3\x9Cmlaut/backup26\r\n"), std::string::npos) << written;
  YearJournal read;
  ASSERT_TRUE(ParseYearJournal(written, &read));
  EXPECT_EQ(read.folder, j.folder);
  EXPECT_EQ(read.work, j.work);
  EXPECT_EQ(read.programFolder, j.programFolder);
  // The last version's: the bytes it held, the same as this one's, and a
  // folder typed in Windows-1252 as that byte.
  const std::string last = "Operation = Restore\r\nState = Commit\r\nYear = 2026\r\nFolder = /m/Kassenb\xFC" "cher/fy2026\r\n"
                           "Old Folder = /m/Kassenb\xFC" "cher/fy2026\r\n";
  ASSERT_TRUE(ParseYearJournal(last, &read));
  EXPECT_EQ(read.folder, "/m/Kassenb\x81" "FCcher/fy2026");
  EXPECT_EQ(DiskBytesOf(read.folder), "/m/Kassenb\xFC" "cher/fy2026");
}

TEST_F(FiscalYearTest, TheDialogListsTheOtherYearsAndAsksBeforeActing) {
  const std::string deletion = "Deleting a fiscal year is irreversible: the books of FY09 in " + fy.home() +
                               "/fy2009 are removed, and the folder with them once nothing else is left in it.\n\n"
                               "Do you really want to delete FY09?";
  struct Case {
    int mode;
    int answer;
    int result;
    std::string question;
  } cases[] = {
      {0, ANSWER_YES, IDOK, "Do you really want to open FY09?"},
      {1, ANSWER_NO, IDCANCEL, deletion},
      {1, ANSWER_CANCEL, IDABORT, deletion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.answer);
    std::vector<std::string> items;
    std::string label, selected;
    automation::ExpectMessageBox("Question", "", c.answer);
    automation::OnDialog("Fiscal Year Selection", [&](HWND h) {
      HWND combo = GetDlgItem(h, IDC_FY_COMBO);
      const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        char text[16] = "";
        SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
      }
      label = FieldText(h, IDC_FY_LABEL);
      selected = FieldText(h, IDC_FY_COMBO);
      Press(h, IDOK);
    }, IDABORT);
    CFiscalYearDlg dlg;
    dlg.m_nMode = c.mode;
    dlg.m_pNode = CurrentYearNode;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(items, (std::vector<std::string>{"2007", "2009"}));
    EXPECT_EQ(selected, "2009");
    EXPECT_EQ(label, c.mode == 0 ? "files you wish to open:" : "files you wish to delete:");
    ASSERT_FALSE(automation::ModalLog().empty());
    bool asked = false;
    for (const automation::ModalInfo& box : automation::ModalLog()) asked = asked || box.text == c.question;
    EXPECT_TRUE(asked);
    if (c.result == IDOK) {
      EXPECT_STREQ(dlg.m_pNode->year, "2009");
    }
    automation::ClearResponder();
  }
}

// File > Delete asks what the deletion will do as the year's folder looks:
// a year whose folder is not there is asked only whether it leaves the
// list (its books stay where they are), never first told that its deletion
// is irreversible. What was agreed to holds only while the folder still
// looks as it did when asked: else the question for what it is now comes.
TEST_F(FiscalYearTest, TheDeletionAsksWhatItWillDoAsTheYearsFolderLooks) {
  const std::string folder09 = fy.home() + "/fy2009", away = fy.home() + "/away2009";
  const std::string whole = "Deleting a fiscal year is irreversible: the books of FY09 in " + folder09 +
                            " are removed, and the folder with them once nothing else is left in it.\n\nDo you "
                            "really want to delete FY09";
  const char* const kWhole = whole.c_str();
  const char* const kListOnly = "is not there now (removed, moved, or on a drive not connected), so nothing of it can "
                                "be removed: its books there stay as they are. Once they are back there, File > "
                                "Restore given that folder lists FY09 again where they lie";
  const struct {
    const char* what;
    bool awayWhenAsked, awayAtDeletion;
    std::vector<const char*> asked;  // the questions, in order
  } rows[] = {
      {"its folder there", false, false, {kWhole}},
      {"its folder not there", true, true, {kListOnly}},
      {"its folder gone after the question", false, true, {kWhole, kListOnly}},
      {"its folder back after the question", true, false, {kListOnly, kWhole}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(away);
    if (!FindYearNode("2009", 0, &YearList)) {
      fs::remove_all(folder09);
      AddYear("2009");
    }
    if (r.awayWhenAsked) fs::rename(folder09, away);
    std::vector<std::string> asked;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption != "Question") return info.kind == "messagebox" ? IDOK : 0;
      asked.push_back(info.text);
      // Between the dialog's question and the deletion, the drive comes
      // and goes.
      if (asked.size() == 1 && r.awayWhenAsked != r.awayAtDeletion)
        r.awayAtDeletion ? fs::rename(folder09, away) : fs::rename(away, folder09);
      return static_cast<int>(ANSWER_YES);
    });
    automation::OnDialog("Fiscal Year Selection", [&](HWND h) { Press(h, IDOK); }, IDABORT);
    RunFiscalYearCommand(1, nullptr);
    ASSERT_EQ(asked.size(), r.asked.size()) << JoinedBoxTexts(asked);
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_NE(asked[i].find(r.asked[i]), std::string::npos) << asked[i];
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    // Books whose folder was not there at the deletion stay whole there.
    if (r.awayAtDeletion) {
      EXPECT_TRUE(fs::exists(away + "/acct409.dat"));
    }
    automation::ClearResponder();
  }
}

// The answer to the deletion's question holds for the folder asked about
// holding what it held then: a folder put in its place (a copy of the very
// same books too), or a file of it changed, while the question waits is
// asked about again once the deletion holds it, saying what changed; No
// keeps the year listed and its books whole, Yes deletes it.
TEST_F(FiscalYearTest, TheDeletionsAnswerHoldsForTheFolderAndWhatItHeldWhenAsked) {
  const std::string folder09 = fy.home() + "/fy2009", away = fy.home() + "/away2009";
  const std::string whole = "Deleting a fiscal year is irreversible: the books of FY09 in " + folder09 +
                            " are removed";
  const std::string since = "Since you agreed to the deletion of FY09, ";
  const struct {
    const char* what;
    std::function<void()> meanwhile;  // while the dialog's question waits
    std::string again;                // the second question; empty: none
    int answer;                       // to it
  } rows[] = {
      {"nothing changed", [] {}, "", ANSWER_YES},
      {"a copy put in its place, answered No",
       [&] {
         fs::rename(folder09, away);
         fs::copy(away, folder09, fs::copy_options::recursive);
       },
       since + "the folder under the name " + folder09 + " is another one than it was (moved, or another put in its "
               "place). " + whole,
       ANSWER_NO},
      {"a copy put in its place, answered Yes",
       [&] {
         fs::rename(folder09, away);
         fs::copy(away, folder09, fs::copy_options::recursive);
       },
       since + "the folder under the name " + folder09 + " is another one than it was", ANSWER_YES},
      {"a file of it changed, answered No",
       [&] { WriteBytes(folder09 + "/trans409.dat", FileBytes(folder09 + "/trans409.dat") + std::string(120, '\0')); },
       since + "what " + folder09 + " holds changed (trans409.dat). " + whole, ANSWER_NO},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(away);
    if (!FindYearNode("2009", 0, &YearList)) {
      fs::remove_all(folder09);
      AddYear("2009");
    }
    std::vector<std::string> asked;
    decltype(Snapshot(folder09)) asked09;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.caption != "Question") return info.kind == "messagebox" ? IDOK : 0;
      asked.push_back(info.text);
      if (asked.size() == 1) {
        r.meanwhile();
        asked09 = Snapshot(folder09);
        return static_cast<int>(ANSWER_YES);
      }
      return r.answer;
    });
    automation::OnDialog("Fiscal Year Selection", [&](HWND h) { Press(h, IDOK); }, IDABORT);
    RunFiscalYearCommand(1, nullptr);
    automation::ClearResponder();
    ASSERT_EQ(asked.size(), r.again.empty() ? 1u : 2u) << JoinedBoxTexts(asked);
    EXPECT_NE(asked[0].find(whole), std::string::npos) << asked[0];
    if (!r.again.empty()) {
      EXPECT_EQ(asked[1].rfind(r.again, 0), 0u) << asked[1];
    }
    if (r.answer == ANSWER_NO) {
      ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
      EXPECT_TRUE(Snapshot(folder09) == asked09);
    } else {
      EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
      EXPECT_FALSE(fs::exists(folder09 + "/acct409.dat"));
    }
  }
}

TEST_F(FiscalYearTest, WithOneYearThereIsNothingToChoose) {
  RemoveYearNode("2007");
  RemoveYearNode("2009");
  SortYearList();
  automation::ExpectMessageBox("Warning", "The current year is the only one available", IDOK);
  RunFiscalYearCommand(0, nullptr);
  automation::ExpectMessageBox("Warning", "The current year is the only one available", IDOK);
  RunFiscalYearCommand(1, nullptr);
}

}  // namespace
