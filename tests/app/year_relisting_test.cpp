// A year taken off the list while its drive was away had back once the
// drive returns: File > Restore given the year's own folder (or a rollover
// into it), for a year the list does not name, asks to list it again where
// its books lie, and does
// so only for a folder holding that year whole (its unit file dating the
// books in it, its records opening and passing the data integrity check).
// Nothing of the books is copied or replaced.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppTestUtil.h"
#include "PackedRecords.h"
#include "Purchase.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/RolloverDlg.h"
#include "app/YearJournal.h"
#include "common/FileCalls.h"
#include "common/LoadedYear.h"
#include "common/OwnedFolder.h"
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "platform/dialogs/MessageBox.h"
#include "res/resource.h"
#include "store/FileTree.h"
#include "store/Integrity.h"
#include "store/YearOperation.h"
#include "store/HalfDoneMark.h"
#include "store/MemberStore.h"
#include "store/PostingJournal.h"
#include "store/Records.h"
#include "store/TransStore.h"
#include "store/AcctClass.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

// The folders a captureless fault gate of the rollover reaches.
std::string& TheNext() {
  static std::string folder;
  return folder;
}
std::string& TheOther() {
  static std::string folder;
  return folder;
}

class YearRelistingTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    texts = &StartYearWithProgramFiles(fy, &home);
    next = MakeNextYear(home);
    // The books as the data integrity check leaves them (it runs before
    // the year is listed again, mending what it finds).
    ASSERT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
    ASSERT_EQ(CheckDataIntegrity(0), 1);
    CloseDataFiles();
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    // 2009's drive away while it is deleted: it only leaves the list.
    fs::rename(next, home + "/away");
    ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
    ASSERT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    fs::rename(home + "/away", next);
    books = TreeOf(next);
    texts->clear();
  }
  void TearDown() override {
    automation::ClearResponder();
    automation::ResetWindows();
    FreeYearList();
  }
  // File > Restore of 2009 from `folder`, the question to list it again
  // answered `answer` (0: none asked). The texts of the boxes shown.
  std::string RestoreFrom(const std::string& folder, int answer) {
    texts->clear();
    bool asked = false;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      if (info.text.find("Do you want fiscal year 2009 listed where these books lie") != std::string::npos ||
          info.text.find("Do you want the deletion of fiscal year 2009 finished") != std::string::npos) {
        asked = true;
        return answer;
      }
      return info.caption == "Question" ? ANSWER_YES : IDOK;
    });
    CRestoreDlg dlg;
    automation::OnDialog(
        "Restore",
        [&](HWND h) {
          SetField(h, IDC_RESTORE_YEAR, "2009");
          SetField(h, IDC_RESTORE_FOLDER, folder);
          Press(h, IDOK);
        },
        IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // never a restore of a set
    EXPECT_EQ(asked, answer != 0);
    return JoinedBoxTexts(*texts);
  }

  // File > Restore of `year` given `folder`, as the dialog's OK hands it
  // on: each question answered by `answer`, every other box OK. The texts of
  // the boxes shown.
  std::string XferRestoreAnswering(const char* year, const std::string& folder,
                                   const std::function<int(const std::string& question)>& answer) {
    texts->clear();
    automation::SetResponder([&](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      return info.caption == "Question" ? answer(info.text) : IDOK;
    });
    char given[8], picked[MAX_PATH];
    std::snprintf(given, sizeof given, "%s", year);
    std::snprintf(picked, sizeof picked, "%s", folder.c_str());
    int system = 0;
    XferRestore(1, given, picked, &system);
    return JoinedBoxTexts(*texts);
  }

  // Every question answered `answer` and kept in `asked`, every other box
  // OK; the texts of all of them kept in `texts`, cleared first.
  void AnswerQuestions(std::vector<std::string>* asked, int answer) {
    texts->clear();
    automation::SetResponder([this, asked, answer](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      if (info.caption != "Question") return IDOK;
      asked->push_back(info.text);
      return answer;
    });
  }

  // Asked, and 2009 listed in its own folder with nothing of it changed.
  void ExpectAskedAndListedWhereItsBooksLie() {
    const std::string told = JoinedBoxTexts(*texts);
    EXPECT_NE(told.find("Do you want fiscal year 2009 listed where these books lie"), std::string::npos) << told;
    const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
    ASSERT_NE(node, nullptr) << told;
    EXPECT_EQ(std::string(node->folder), next);
    EXPECT_EQ(TreeOf(next), books);
  }
  // Every question answered Yes, every other box OK; the texts kept.
  void AnswerEveryQuestionYes() {
    automation::SetResponder([this](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      return info.caption == "Question" ? ANSWER_YES : IDOK;
    });
  }

  // A deletion of 2009 stopped at its commit in 2009's folder: its journal
  // beside the books, whose next opener removes them.
  void StopDeletionAtItsCommit() {
    YearOperation op;
    op.operation = YearOperationKind::kDelete;
    op.state = YearOperationState::kCommit;
    op.year = "2009";
    for (const auto& [name, bytes] : books)
      if (name.find(".dat") != std::string::npos) op.names.push_back(name);
    ASSERT_TRUE(WriteYearOperation(next, "09", op));
  }

  // 2008 loaded and current, 2009 off the list, as the test began.
  void Make2008CurrentAgain() {
    CloseDataFiles();
    if (FindYearNode("2009", 0, &YearList)) RemoveYearNode("2009");
    ASSERT_NO_FATAL_FAILURE(MakeCurrentYear("2008"));
    ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
    SetYearLoaded(true);
  }

  // 2009's books laid afresh in `next`, and 2009 off the list.
  void Lay2009Unlisted() {
    fs::remove_all(next);
    file_tree::LayTree(next, books);
    if (FindYearNode("2009", 0, &YearList)) {
      RemoveYearNode("2009");
      SortYearList();
      ASSERT_EQ(ReadWriteConfig(1), 1);
    }
  }

  // 2009 listed in `folder`, as the configuration names it.
  static void List2009(const std::string& folder) {
    FiscalYearNode* node = FindYearNode("2009", 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
    SortYearList();
    ASSERT_EQ(ReadWriteConfig(1), 1);
  }
  // The test's words for what the folder of a row holds after: 2009's
  // record files as they were, but for the unit file, which may be either.
  void ExpectBooksWhole(const std::string& folder, const std::vector<std::string>& units) {
    const Tree now = TreeOf(folder);
    for (const auto& [name, bytes] : books) {
      if (name.find(".dat") == std::string::npos) continue;
      ASSERT_TRUE(now.count(name)) << name;
      if (name == "unit409.dat") {
        EXPECT_TRUE(std::find(units.begin(), units.end(), now.at(name)) != units.end()) << now.at(name);
      } else {
        EXPECT_EQ(now.at(name), bytes) << name;
      }
    }
  }

  fixture::FiscalYear fy;
  std::string home, next;
  Tree books;
  std::vector<std::string>* texts = nullptr;
};

TEST_F(YearRelistingTest, AYearsOwnFolderHoldingItWholeIsListedAgainWhereItsBooksLie) {
  const std::string told = RestoreFrom(next, ANSWER_YES);
  EXPECT_NE(told.find("Fiscal year 2009 is listed, where its books lie: " + next), std::string::npos) << told;
  const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(std::string(node->folder), next);
  // Written into the configuration, and nothing of the books copied or
  // replaced: they open where they lie.
  FreeYearList();
  ASSERT_EQ(ReadWriteConfig(0), 1);
  ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_EQ(TreeOf(next), books);
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  EXPECT_EQ(OpenDatabase(next.c_str(), "09", 0), 1);
}

// The restore itself, given the folder (as the dialog's OK hands it on),
// asks the same and lists it the same: the rule lives below the dialog.
TEST_F(YearRelistingTest, TheRestoreGivenTheYearsOwnFolderListsItAgainToo) {
  AnswerEveryQuestionYes();
  char year[8] = "2009", folder[MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s", next.c_str());
  int system = 0;
  XferRestore(1, year, folder, &system);
  ExpectAskedAndListedWhereItsBooksLie();
}

// A rollover into the year's own folder, for a year the list does not
// name, asks the same before it replaces anything, and on Yes lists the
// books where they lie instead: nothing is rolled over.
TEST_F(YearRelistingTest, ARolloverOntoTheYearsOwnFolderListsItAgainInsteadOfReplacingIt) {
  AnswerEveryQuestionYes();
  EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  ExpectAskedAndListedWhereItsBooksLie();
  EXPECT_STREQ(CurrentFiscalYear, "2008");
}

// The words after the listing say what was done to the books: nothing
// copied or replaced, and, when the data integrity check that runs before
// the listing repaired them (a balance of account 101 that its postings do
// not make), that it did, in which file; when the open itself did (the
// check a mark in the folder asks of it), that opening them did.
TEST_F(YearRelistingTest, TheWordsAfterTheListingSayWhatTheCheckRepaired) {
  const std::string listed = "Fiscal year 2009 is listed, where its books lie: " + next +
                             ". Nothing of them was copied or replaced";
  const struct {
    const char* what;
    bool damaged, marked;
    std::string said;  // after the words above
  } rows[] = {
      {"books the check leaves as they are", false, false, "."},
      {"a balance the check repairs", true, false,
       ", but before they were listed the data integrity check repaired them, as it told, in acct409.dat."},
      {"a balance the check the open runs repairs", true, true,
       ", but before they were listed opening them changed acct409.dat, as it told."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
    if (r.damaged) {
      std::string accounts = FileBytes(next + "/acct409.dat");
      bool found = false;
      for (std::size_t at = 0; at + kAccountRecordSize <= accounts.size(); at += kAccountRecordSize) {
        AccountRecord a;
        Unpack(reinterpret_cast<const BYTE*>(accounts.data() + at), a);
        if (a.number != 101) continue;
        a.currentBalance += 1000;
        Pack(a, reinterpret_cast<BYTE*>(accounts.data() + at));
        found = true;
      }
      ASSERT_TRUE(found);
      WriteBytes(next + "/acct409.dat", accounts);
    }
    if (r.marked) WriteBytes(next + "/" + IntegrityMarkName(), "");
    const std::string told = RestoreFrom(next, ANSWER_YES);
    ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr) << told;
    EXPECT_NE(told.find(listed + r.said), std::string::npos) << told;
    ASSERT_NO_FATAL_FAILURE(Make2008CurrentAgain());
  }
}

// Folders given to File > Restore for 2009, and the list's entry for 2009
// whose folder changed: each row is asked about, or refused before any
// question, as its own files and its place say, and both ways (Yes and No)
// the list names only a folder it was asked about. A refusal and No change
// nothing of the folder, nor the list; Yes lists the folder given (or, a
// deletion stopped there finishing, nothing). The restore's own question
// ("Unknown fiscal year") never comes before, nor after, for nothing is
// restored.
TEST_F(YearRelistingTest, EachFolderGivenIsAskedAboutOrRefusedAsItsOwnFilesSay) {
  const std::string stick = home + "/stick", other = home + "/other", drive = home + "/drive";
  const std::string laptop = home + "/laptop/fy2009", moved = next + "-new", copied = home + "/fy2009o";
  const auto copyBooks = [&](const std::string& from, const std::string& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
      if (e.is_regular_file()) fs::copy_file(e.path(), to + "/" + e.path().filename().string());
  };
  // The record files of `folder` last written a year before the others.
  const auto older = [](const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
      fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::hours(24 * 365));
  };
  const auto otherUnit = [&](const char* number) {
    UnitSettings theirs;
    theirs.unitNumber = number;
    fs::create_directories(other);
    EXPECT_EQ(WriteUnitSettings(UnitSettingsPath(other), theirs), 1);
  };
  const std::string opened = next + ", but it cannot be opened there now (Fiscal year 2009 cannot be opened: its folder " +
                             next + " is not there";
  const std::string ours = "Troop 123, this installation's unit";
  const struct {
    const char* what;
    std::function<std::string()> lay;  // the folder given; empty: it cannot be laid here
    std::vector<std::string> said;     // in the question, or in the refusal, in order
    bool asked;                        // else refused before any question
    bool listedOnYes = true;           // Yes lists 2009 in the folder given
    std::vector<std::string> toldOnYes = {};
  } rows[] = {
      {"a year's own folder in its program folder, not listed",
       [&] { return next; },
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)",
        "Nothing in the folder says which unit's books these are (it holds no copy of the unit settings): only the "
        "program folder it lies in, " + home + ", is of " + ours + ", and a year copied in there from another unit "
        "would lie there the same way",
        "It is yours, and only you may write in it", "Fiscal year 2009 is not in the list",
        "Do you want fiscal year 2009 listed where these books lie, in " + next + " (nothing"},
       true, true, {"Fiscal year 2009 is listed, where its books lie: " + next}},
      {"the listed year's folder moved onto a stick",
       [&] {
         List2009(next);
         fs::create_directories(stick);
         fs::rename(next, stick + "/fy2009");
         return stick + "/fy2009";
       },
       {"The folder does not say which unit it is of", "Fiscal year 2009 is listed in " + opened,
        "in " + stick + "/fy2009 instead of " + next},
       true, true, {"Fiscal year 2009 is listed again, where its books lie: " + stick + "/fy2009"}},
      {"the folder the year was opened from, an older copy put under the listed name",
       [&] {
         List2009(next);
         fs::rename(next, moved);
         copyBooks(moved, next);
         older(next);
         return moved;
       },
       {"Fiscal year 2009 is listed in " + next + ", whose books open there", "The books in " + moved + " and in " +
        next + " hold the same postings", "the books in " + next + " stay as they are, no longer listed",
        "in " + moved + " instead of " + next},
       true, true, {"Fiscal year 2009 is listed again, where its books lie: " + moved,
        "the books in " + next + " stay as they are, no longer listed"}},
      {"an old copy while the listed folder is there",
       [&] {
         List2009(next);
         copyBooks(next, laptop);
         older(laptop);
         return laptop;
       },
       {"Fiscal year 2009 is listed in " + next + ", whose books open there", "The books in " + laptop + " and in " +
        next + " hold the same postings", "in " + laptop + " instead of " + next},
       true, true, {"Fiscal year 2009 is listed again, where its books lie: " + laptop}},
      {"an old copy while the listed folder is not there",
       [&] {
         List2009(next);
         copyBooks(next, laptop);
         older(laptop);
         fs::rename(next, home + "/away");
         return laptop;
       },
       {"Fiscal year 2009 is listed in " + opened, "in " + laptop + " instead of " + next},
       true, true, {"Fiscal year 2009 is listed again, where its books lie: " + laptop}},
      {"another unit's program folder, no copy of the unit settings in the year's",
       [&] {
         otherUnit("777");
         copyBooks(next, other + "/fy2009");
         return other + "/fy2009";
       },
       {"Fiscal year 2009 was not listed in " + other + "/fy2009: " + other + "/fy2009 is a fiscal year of Troop 777, "
        "as the program folder it lies in, " + other + ", says, not of Troop 123"},
       false},
      {"another unit's year copied into this program folder with its copy of the unit settings",
       [&] {
         otherUnit("777");
         copyBooks(next, copied);
         fs::copy_file(UnitSettingsPath(other), copied + "/unitset4.bu");
         return copied;
       },
       {"Fiscal year 2009 was not listed in " + copied + ": " + copied + " is a fiscal year of Troop 777, as the copy "
        "of the unit settings in it, " + copied + "/unitset4.bu, says, not of Troop 123"},
       false},
      {"another unit's year carrying this unit's copy of the unit settings",
       [&] {
         otherUnit("777");
         copyBooks(next, other + "/fy2009");
         fs::copy_file(UnitSettingsPath(home), other + "/fy2009/unitset4.bu");
         return other + "/fy2009";
       },
       {"does not say one unit: the copy of the unit settings in it, " + other + "/fy2009/unitset4.bu, names Troop "
        "123, but the program folder it lies in, " + other + ", is Troop 777's"},
       false},
      {"this unit's copy of the unit settings and this program folder",
       [&] {
         fs::copy_file(UnitSettingsPath(home), next + "/unitset4.bu");
         return next;
       },
       {"They are the books of " + ours + ", as the copy of the unit settings in it, " + next + "/unitset4.bu, says, "
        "and so does the program folder it lies in, " + home},
       true},
      // A copy of the unit settings that is no whole copy says no unit (a
      // cut inside its number would name another): asked, saying so.
      {"its copy of the unit settings cut inside the unit's number",
       [&] {
         const std::string whole = FileBytes(UnitSettingsPath(home));
         WriteBytes(next + "/unitset4.bu", whole.substr(0, whole.find("123") + 2));
         return next;
       },
       {"Nothing in the folder says which unit's books these are (its copy of the unit settings, " + next +
        "/unitset4.bu, is damaged (cut short, or no copy the program writes) and says no unit): only the program "
        "folder it lies in, " + home + ", is of " + ours},
       true},
      {"garbage for its copy of the unit settings",
       [&] {
         WriteBytes(next + "/unitset4.bu", std::string("\x89PNG\r\n\x1a\n\0\0garbage = 7\r\n", 20));
         return next;
       },
       {"(its copy of the unit settings, " + next + "/unitset4.bu, is damaged"}, true},
      {"its copy of the unit settings without its last line",
       [&] {
         const std::string whole = FileBytes(UnitSettingsPath(home));
         WriteBytes(next + "/unitset4.bu", whole.substr(0, whole.find("Password Prompt")));
         return next;
       },
       {"(its copy of the unit settings, " + next + "/unitset4.bu, is damaged"}, true},
      // Who may write is read from every file the question speaks for.
      {"its record files open to anyone in a folder only you may write in",
       [&] {
         if (::chmod(next.c_str(), 0755) != 0) return std::string();
         for (const auto& e : fs::directory_iterator(next))
           if (::chmod(e.path().c_str(), 0666) != 0) return std::string();
         return next;
       },
       {"It is yours, and only you may write in the folder itself, but anyone may write in its file " + next + "/",
        " (mode 0666): whoever can write there can change or replace the books"},
       true},
      // What cannot be settled is refused before the question, never
      // promised to be finished or undone on Yes.
      {"a journal there this version does not act on",
       [&] {
         WriteBytes(YearOperationPath(next, "09"), "Operation = Rollover\r\nState = Sideways\r\nEnd = 1\r\n");
         return next;
       },
       {"Fiscal year 2009 was not listed in " + next + ": The fiscal year in " + next + " is not opened: an operation "
        "stopped part-way left its journal " + YearOperationPath(next, "09") + ", which this version of the program "
        "does not act on"},
       false},
      {"its unit file dates its books in 2007",
       [&] {
         std::string unit = FileBytes(next + "/unit409.dat");
         const std::size_t date = unit.find("Fiscal Date = ");
         unit.replace(date + 16, 4, "2007");
         WriteBytes(next + "/unit409.dat", unit);
         return next;
       },
       {"The folder " + next + " does not tell which months of fiscal year 2009 its books are: its unit file "
        "unit409.dat dates them Jan 2007 to Dec 2007, not as fiscal year 2009, and the books hold no transaction "
        "dated on a calendar day to tell. Nothing of it was changed. To have them taken as fiscal year 2009, give its "
        "unit file " + next + "/unit409.dat the line \"Fiscal Date = MMYYYY\"",
        "then give the folder to File > Restore again"},
       false},
      // The unit file says the year: a transaction dated outside it among
      // others is the books' own fault, never another year's books, and
      // named; every one dated outside it leaves the unit file or the
      // books at fault, refused as the restore refuses such a set.
      {"one of its transactions dated outside the year its unit file says",
       [&] {
         TransactionRecord t, late;
         t.id = 1;
         t.account = 101;
         SetText(t.number, "1001");
         SetText(t.payee, "Camp store");
         SetText(t.date, "20090305");
         late = t;
         late.id = 2;
         SetText(late.number, "1002");
         SetText(late.date, "20100305");
         WriteBytes(next + "/trans409.dat", PackedRecords(std::vector<TransactionRecord>{t, late}));
         return next;
       },
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)",
        "1 of their 2 transactions is dated outside those months (transaction \"1002\" (Camp store), account 101, "
        "03/05/10): each counts by date on the year's nearest day, and by month in the month it was posted to"},
       true},
      {"every transaction dated in the year after the one its unit file says",
       [&] {
         TransactionRecord t;
         t.id = 1;
         t.account = 101;
         SetText(t.number, "1001");
         SetText(t.payee, "Camp store");
         SetText(t.date, "20100305");
         WriteBytes(next + "/trans409.dat", PackedRecords(std::vector<TransactionRecord>{t}));
         return next;
       },
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)",
        "1 of their 1 transactions is dated outside those months (transaction \"1001\" (Camp store), account 101, "
        "03/05/10): each counts by date on the year's nearest day, and by month in the month it was posted to"},
       true},
      // A committed change in the folder's journal is part of the books:
      // the question judges them as the next open holds them, its date
      // among theirs.
      {"a change committed to its journal dating every transaction outside the year",
       [&] {
         TransactionRecord t;
         t.id = 1;
         t.account = 101;
         SetText(t.number, "1001");
         SetText(t.payee, "Camp store");
         SetText(t.date, "20090305");
         WriteBytes(next + "/trans409.dat", PackedRecords(std::vector<TransactionRecord>{t}));
         SetText(t.date, "20100305");
         const std::string moved = PackedRecords(std::vector<TransactionRecord>{t});
         WriteBytes(next + "/post409.jnl",
                    MakePostingJournal({{"trans409.dat", 0, std::vector<unsigned char>(moved.begin(), moved.end())}}));
         return next;
       },
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)",
        "1 of their 1 transactions is dated outside those months (transaction \"1001\" (Camp store), account 101, "
        "03/05/10)",
        "A change of these books waits in their journal"},
       true},
      // A deletion stopped before it took effect is undone on Yes, as its
      // journal says, and the question says so.
      {"a deletion stopped before it took effect there",
       [&] {
         YearOperation op;
         op.operation = YearOperationKind::kDelete;
         op.state = YearOperationState::kBuild;
         op.year = "2009";
         op.id = NewOperationId();
         if (!WriteYearOperation(next, "09", op)) return std::string();
         return next;
       },
       {"A deletion of fiscal year 2009 stopped part-way there before it took effect: on Yes it is undone first, as "
        "the year's next opener would, and its journal " + next + "/yearop409.jnl goes.",
        "Do you want fiscal year 2009 listed where these books lie, in " + next},
       true, true, {"Fiscal year 2009 is listed, where its books lie: " + next}},
      // A schedule's dates run wherever the schedule sheet lets them (a
      // camp paid off in the next January): they never tell the year.
      {"its schedules' dates in 2010",
       [&] {
         std::string sched = FileBytes(next + "/sched409.dat");
         for (std::size_t at = 0; (at = sched.find("2009", at)) != std::string::npos; at += 4) sched.replace(at, 4, "2010");
         WriteBytes(next + "/sched409.dat", sched);
         return next;
       },
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)"},
       true},
      {"a deletion stopped at its commit there",
       [&] {
         StopDeletionAtItsCommit();
         return next;
       },
       {"A deletion of fiscal year 2009 stopped part-way there after it had taken effect: its journal " + next +
            "/yearop409.jnl removes these books when it is finished",
        "Do you want the deletion of fiscal year 2009 finished, removing the books in " + next +
            "? No leaves the folder as it is, and fiscal year 2009 is not listed there"},
       true, false, {"Fiscal year 2009 was not listed in " + next + ": ", "A deletion of fiscal year 2009 was stopped "
        "part-way; it has been finished"}},
      // The same in a copy of that folder put in its place: its journal is
      // the deletion's as much as the folder's was.
      {"a copy of a folder where a deletion stopped at its commit",
       [&] {
         StopDeletionAtItsCommit();
         fs::rename(next, next + ".was");
         fs::copy(next + ".was", next, fs::copy_options::recursive);
         fs::remove_all(next + ".was");
         return next;
       },
       {"A deletion of fiscal year 2009 stopped part-way there after it had taken effect",
        "Do you want the deletion of fiscal year 2009 finished, removing the books in " + next},
       true, false, {"Fiscal year 2009 was not listed in " + next + ": ", "A deletion of fiscal year 2009 was stopped "
        "part-way; it has been finished"}},
      {"another user's record files in a folder anyone may write in",
       [&] {
         if (::chmod(next.c_str(), 0777) != 0) return std::string();
         for (const auto& e : fs::directory_iterator(next))
           if (::chown(e.path().c_str(), 65534, 65534) != 0) return std::string();
         return next;
       },
       {"Fiscal year 2009 was not listed in " + next + ": its record file " + next + "/",
        " belongs to another user (nobody), and the program opens only books whose files are yours"},
       false},
      {"another user's folder anyone may write in",
       [&] {
         if (::chown(next.c_str(), 65534, 65534) != 0 || ::chmod(next.c_str(), 0777) != 0) return std::string();
         return next;
       },
       {"It belongs to another user (nobody), and anyone may write in it (mode 0777): whoever can write there can "
        "change or replace the books"},
       true},
      {"a drive mounted read-only",
       [&] {
         fs::create_directories(drive);
         if (::mount("kestrova-test", drive.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0) return std::string();
         copyBooks(next, drive + "/fy2009");
         if (::mount(nullptr, drive.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return std::string();
         return drive + "/fy2009";
       },
       {"Fiscal year 2009 was not listed in " + drive + "/fy2009: its folder " + drive +
        "/fy2009 lies on a drive that is read-only"},
       false},
  };
  const auto lay = [&] {
    ::umount2(drive.c_str(), MNT_DETACH);
    for (const std::string& f : {stick, other, drive, home + "/laptop", moved, copied, home + "/away", next})
      fs::remove_all(f);
    ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
  };
  for (const auto& r : rows) {
    for (const int answer : r.asked ? std::vector<int>{ANSWER_NO, ANSWER_YES} : std::vector<int>{0}) {
      SCOPED_TRACE(std::string(r.what) + (answer == ANSWER_YES ? ", Yes" : answer == ANSWER_NO ? ", No" : ""));
      ASSERT_NO_FATAL_FAILURE(lay());
      const std::string given = r.lay();
      if (given.empty()) {
        std::printf("[ skipped  ] %s: it cannot be laid here (%s)\n", r.what, std::strerror(errno));
        break;
      }
      const Tree laid = TreeOf(given);
      const FiscalYearNode* before = FindYearNode("2009", 0, &YearList);
      const std::string listedBefore = before ? before->folder : "";
      const std::string config = FileBytes(ConfigFileName);
      const std::string told = RestoreFrom(given, answer);
      std::size_t at = 0;
      for (const std::string& words : r.said) {
        at = told.find(words, at);
        EXPECT_NE(at, std::string::npos) << words << "\n" << told;
        if (at == std::string::npos) break;
      }
      EXPECT_EQ(told.find("Unknown fiscal year"), std::string::npos) << told;
      const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
      const std::string listedNow = node ? node->folder : "";
      if (answer == ANSWER_YES) {
        for (const std::string& words : r.toldOnYes) EXPECT_NE(told.find(words), std::string::npos) << words << "\n" << told;
        EXPECT_EQ(listedNow, r.listedOnYes ? given : listedBefore);
        FreeYearList();
        ASSERT_EQ(ReadWriteConfig(0), 1);
        node = FindYearNode("2009", 0, &YearList);
        EXPECT_EQ(node ? std::string(node->folder) : std::string(), listedNow);
      } else {
        EXPECT_EQ(listedNow, listedBefore);
        EXPECT_EQ(FileBytes(ConfigFileName), config);
        EXPECT_TRUE(TreeOf(given) == laid) << testing::PrintToString(file_tree::Differing(TreeOf(given), laid));
      }
    }
  }
  ::umount2(drive.c_str(), MNT_DETACH);
  ::chown(next.c_str(), 0, 0);
}

// The loaded year's books in another folder (a copy on an old laptop, the
// drive's folder the one listed and open): offered in its place, the
// question saying the listed books are open now and which postings each
// holds. No keeps the year as it was, open; Yes lists the other folder
// and opens the year there.
TEST_F(YearRelistingTest, TheLoadedYearsOtherFolderIsOfferedInItsPlaceAndOpensThereOnYes) {
  const std::string laptop = home + "/laptop/fy2008";
  fs::create_directories(laptop);
  CloseDataFiles();
  for (const auto& e : fs::directory_iterator(fy.folder()))
    if (e.is_regular_file()) fs::copy_file(e.path(), laptop + "/" + e.path().filename().string());
  for (const auto& e : fs::directory_iterator(laptop))
    fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::hours(24));
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  const Tree copied = TreeOf(laptop);
  for (const int answer : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(answer == ANSWER_YES ? "Yes" : "No");
    std::vector<std::string> asked;
    AnswerQuestions(&asked, answer);
    char year[8] = "2008", folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", laptop.c_str());
    int system = 0;
    XferRestore(1, year, folder, &system);
    ASSERT_GE(asked.size(), 1u) << JoinedBoxTexts(*texts);
    for (const std::string& words :
         {"Fiscal year 2008 is listed in " + fy.folder() + ", whose books open there and are open now",
          "The books in " + laptop + " and in " + fy.folder() + " hold the same postings",
          "in " + laptop + " instead of " + fy.folder()})
      EXPECT_NE(asked[0].find(words), std::string::npos) << words << "\n" << asked[0];
    ASSERT_TRUE(YearLoaded());
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    const std::string listed = answer == ANSWER_YES ? laptop : fy.folder();
    EXPECT_EQ(std::string(FindYearNode("2008", 0, &YearList)->folder), listed);
    EXPECT_EQ(std::string(AcctPath), listed + "/acct408.dat");
    EXPECT_EQ(FileBytes(ConfigFileName).find(laptop) != std::string::npos, answer == ANSWER_YES);
  }
  // Nothing of the books was copied or replaced, but by the check's mends.
  EXPECT_EQ(TreeOf(laptop).size(), copied.size());
}

// The folder replaced by a copy of itself (or moved away) at any file call
// of its check after Yes, or with the check's first step shown, is not
// listed: the list names only the folder that opened and passed the check,
// and what is said names the move, never books that do not open, nor a
// way to open a year the list does not name.
TEST_F(YearRelistingTest, AFolderReplacedWhileItsBooksAreCheckedIsNotListedAndSaysSo) {
  // The swap with the check's first step shown, or at one of its calls.
  struct SwapAtFirstStep : ProgressPresenter {
    std::function<void()> swap;
    bool Create() override { return true; }
    void SetCaption(const char*) override {
      if (swap) std::exchange(swap, nullptr)();
    }
    void DrawBar(int, int, int) override {}
    int Destroy() override { return 0; }
  } window;
  int runs = 0;
  for (const bool copy : {true, false}) {
    for (int k = -1;; ++k) {
      SCOPED_TRACE(std::string(copy ? "replaced by a copy" : "moved away") +
                   (k < 0 ? std::string(" with the check's first step") : " at call " + std::to_string(k)));
      fs::remove_all(next + ".checked");
      ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
      bool swapped = false;
      const auto swap = [&] {
        swapped = true;
        if (copy) fs::copy(next, next + ".copy", fs::copy_options::recursive);
        fs::rename(next, next + ".checked");
        if (copy) fs::rename(next + ".copy", next);
      };
      int n = 0;
      bool agreed = false;
      if (k < 0) window.swap = swap;
      SetProgressPresenter(&window);
      // Up to the configuration's write, which lists the path: what is put
      // under it after is the next open's to find.
      bool listing = false;
      filecalls::SetFailureHook([&](filecalls::Call, const std::string& path) {
        agreed = agreed || texts->size() > 0;
        listing = listing || path.find(ConfigFileName) != std::string::npos;
        if (k >= 0 && agreed && !listing && !swapped && n++ == k) swap();
        return 0;
      });
      const std::string told = RestoreFrom(next, ANSWER_YES);
      filecalls::SetFailureHook(nullptr);
      SetProgressPresenter(nullptr);
      if (!swapped) break;
      ++runs;
      EXPECT_NE(told.find("Fiscal year 2009 was not listed in " + next + ": its folder " + next +
                          " is not the one whose books were asked about or checked"),
                std::string::npos)
          << told;
      EXPECT_EQ(told.find("do not open"), std::string::npos) << told;
      EXPECT_EQ(told.find("File > Open"), std::string::npos) << told;
      EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
      EXPECT_EQ(FileBytes(ConfigFileName).find("2009"), std::string::npos);
      if (k < 0) {
        EXPECT_FALSE(window.swap) << "the check showed no step";
      }
    }
  }
  EXPECT_GT(runs, 4);
}

// The folder replaced by a copy of itself while the question waits, an
// operation stopped part-way there (a deletion at its commit): Yes settles
// nothing in the folder asked about, nor in the copy, and lists neither.
TEST_F(YearRelistingTest, AFolderReplacedWhileItsQuestionWaitsIsNeitherSettledNorListed) {
  ASSERT_NO_FATAL_FAILURE(StopDeletionAtItsCommit());
  const Tree laid = TreeOf(next);
  const std::string told = XferRestoreAnswering("2009", next, [&](const std::string&) {
    fs::rename(next, next + ".asked");
    fs::copy(next + ".asked", next, fs::copy_options::recursive);
    return static_cast<int>(ANSWER_YES);
  });
  EXPECT_NE(told.find(next + " is not the one whose books were asked about or checked"), std::string::npos)
      << told;
  EXPECT_TRUE(TreeOf(next + ".asked") == laid);
  EXPECT_TRUE(TreeOf(next) == laid);
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
}

// A restore of 2009 stopped at each of its steps, then 2009's drive taken
// away and the year deleted as the deletion's words advise (it only leaves
// the list), then the drive back: File > Restore given the year's folder
// (or, every other step, a rollover into it) settles what the restore left
// there, as the year's next opener would, before it asks, and lists the
// year where it lies, its books whole (as before the restore or as
// restored, never a mix), never refusing it as a set without a manifest
// nor replacing it.
TEST_F(YearRelistingTest, AFolderWhereARestoreStoppedIsSettledAndListedAgain) {
  const std::string set = home + "/set09", away = home + "/away";
  const std::string before = books.at("unit409.dat");
  std::string restored = before;
  restored.replace(restored.find("Springfield"), 11, "Shelbyville");
  int stops = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("stopped at point " + std::to_string(k));
    fs::remove_all(away);
    fs::remove_all(set);
    file_tree::LayTree(next, books);
    // The set: 2009's books, its unit file of its own, the unit settings.
    file_tree::LayTree(set, books);
    WriteBytes(set + "/unit409.dat", restored);
    fs::copy_file(UnitSettingsPath(home), set + "/unitset4.bu");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(set)) names.push_back(e.path().filename().string());
    ASSERT_TRUE(WriteBackupManifest(set, "2009", names));
    List2009(next);
    AnswerEveryQuestionYes();
    if (!StoppedWhere(AtPoint(k),
                      [&] { RestoreData(next.c_str(), set.c_str(), "09", 0, BACKUP_RECORD_FILES); }))
      break;
    ++stops;
    fs::rename(next, away);
    ASSERT_NO_FATAL_FAILURE(NextStart());
    ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1) << JoinedBoxTexts(*texts);
    ASSERT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    fs::rename(away, next);
    std::string told;
    if (k % 2 == 0) {
      told = RestoreFrom(next, ANSWER_YES);
    } else {
      AnswerEveryQuestionYes();
      EXPECT_EQ(DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
      told = JoinedBoxTexts(*texts);
      EXPECT_NE(told.find("Do you want fiscal year 2009 listed where these books lie"), std::string::npos) << told;
    }
    EXPECT_NE(told.find("Fiscal year 2009 is listed, where its books lie: " + next), std::string::npos) << told;
    EXPECT_EQ(told.find("no manifest"), std::string::npos) << told;
    const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
    ASSERT_NE(node, nullptr) << told;
    EXPECT_EQ(std::string(node->folder), next);
    ExpectBooksWhole(next, {before, restored});
    EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
  }
  EXPECT_GT(stops, 10);
}

// A posting made in the books of `folder` (year `yy`, dated `date`, month
// `month` from January): a deposit of `amount` from fundraising, as the
// register saves one; then 2008 open again.
void PostIn(const std::string& folder, const char* yy, const char* date, int month, int amount, const char* number,
            const std::string& open2008) {
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(folder.c_str(), yy, 0), 1);
  ASSERT_EQ(PostPopcornSale(date, month, amount, number), 1);
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(open2008.c_str(), "08", 0), 1);
}

// A deposit as PostIn makes it in the books of `folder` (year 09), made
// final in their journal only: the record files as they were before it,
// the journal carrying it whole, as a copy taken between the journal's
// commit and the writes into the files holds it.
void PostInJournalOnly(const std::string& folder, const char* date, int month, int amount, const char* number,
                       const std::string& open2008) {
  const Tree before = TreeOf(folder);
  ASSERT_NO_FATAL_FAILURE(PostIn(folder, "09", date, month, amount, number, open2008));
  std::vector<PostingJournalEntry> entries;
  for (const auto& [name, bytes] : TreeOf(folder)) {
    if (name.find(".dat") == std::string::npos || (before.count(name) && before.at(name) == bytes)) continue;
    entries.push_back({name, 0, std::vector<unsigned char>(bytes.begin(), bytes.end())});
    if (before.count(name)) WriteBytes(folder + "/" + name, before.at(name));
  }
  ASSERT_FALSE(entries.empty());
  WriteBytes(folder + "/post409.jnl", MakePostingJournal(entries));
}

// An operation on year 09 in `folder` stopped at `state`, its working
// folder `work` holding the record files of `books`, each under its name
// and `suffix` (a rollover keeps the files it replaces aside as
// "<name>.old~"): its journal names them all.
YearOperation StopOperationThere(const std::string& folder, YearOperationKind kind, YearOperationState state,
                                 const std::string& work, const Tree& books, const std::string& suffix = "") {
  YearOperation op;
  op.operation = kind;
  op.state = state;
  op.year = "2009";
  op.work = work;
  Tree held;
  for (const auto& [name, bytes] : books)
    if (name.find(".dat") != std::string::npos) {
      held[name + suffix] = bytes;
      op.names.push_back(name);
    }
  file_tree::LayTree(folder + "/" + work, held);
  EXPECT_TRUE(WriteYearOperation(folder, "09", op));
  return op;
}

// Which folder holds which postings is read from the books, never from a
// file's time: a copy taken before two postings and touched since, a copy
// whose unit file (a scout's address, say) was written after the listed
// folder's last posting, and copies each posted into after they parted.
// The question names each posting one holds that the other lacks, says
// plainly when each holds some, and no time, and No changes nothing.
TEST_F(YearRelistingTest, WhichFolderHoldsWhichPostingsIsReadFromTheBooks) {
  const std::string copy = home + "/stick/fy2009-old";
  const std::string deposit = "03/14/09 DEP2 Popcorn sale, Dep 12.50 in account 101";
  const std::string second = "04/02/09 DEP3 Popcorn sale, Dep 30.00 in account 101";
  const std::string theirs = "05/20/09 DEP9 Popcorn sale, Dep 7.00 in account 101";
  const auto copyOf = [&] {
    fs::create_directories(copy);
    for (const auto& e : fs::directory_iterator(next))
      if (e.is_regular_file()) fs::copy_file(e.path(), copy + "/" + e.path().filename().string());
  };
  const auto touch = [&](const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
      fs::last_write_time(e.path(), fs::file_time_type::clock::now() + std::chrono::hours(1));
  };
  const struct {
    const char* what;
    std::function<void()> lay;
    std::vector<std::string> said;
  } rows[] = {
      {"a copy taken before two postings, touched since",
       [&] {
         copyOf();
         ASSERT_NO_FATAL_FAILURE(PostIn(next, "09", "20090314", 2, 1250, "DEP2", fy.folder()));
         ASSERT_NO_FATAL_FAILURE(PostIn(next, "09", "20090402", 3, 3000, "DEP3", fy.folder()));
         touch(copy);
       },
       {"The books in " + next + " hold 2 postings (" + deposit + "; " + second + ") that those in " + copy +
        " lack; those in " + copy + " hold none that " + next + " lacks"}},
      {"a copy whose address was changed after the listed folder's posting",
       [&] {
         copyOf();
         ASSERT_NO_FATAL_FAILURE(PostIn(next, "09", "20090314", 2, 1250, "DEP2", fy.folder()));
         std::string unit = FileBytes(copy + "/unit409.dat");
         unit.replace(unit.find("Springfield"), 11, "Shelbyville");
         WriteBytes(copy + "/unit409.dat", unit);
         touch(copy);
       },
       {"The books in " + next + " hold 1 posting (" + deposit + ") that those in " + copy + " lack"}},
      {"copies each posted into after they parted",
       [&] {
         copyOf();
         ASSERT_NO_FATAL_FAILURE(PostIn(next, "09", "20090314", 2, 1250, "DEP2", fy.folder()));
         ASSERT_NO_FATAL_FAILURE(PostIn(copy, "09", "20090520", 4, 700, "DEP9", fy.folder()));
       },
       {"Each holds postings the other lacks: the books in " + copy + " hold 1 posting (" + theirs +
        ") that those in " + next + " lack, and those in " + next + " hold 1 posting (" + deposit +
        ") that those in " + copy + " lack. Whichever is listed, the other's postings stay only in a folder no "
        "longer listed"}},
      // The books as the copy's next open holds them: a deposit made final
      // in its journal is one, which the question names.
      {"a copy holding a deposit made final in its journal",
       [&] {
         copyOf();
         ASSERT_NO_FATAL_FAILURE(PostInJournalOnly(copy, "20090315", 3, 1234, "DEP7", fy.folder()));
       },
       {"The books in " + copy + " hold 1 posting (03/15/09 DEP7 Popcorn sale, Dep 12.34 in account 101) that those "
        "in " + next + " lack",
        "A change of these books waits in their journal, and is part of them: a deposit on account 101 dated "
        "03/15/09, number DEP7, $12.34"}},
      // A restore stopped there after its commit is finished first: what
      // the copy holds is what the restore brings in, not its files now.
      {"a copy posted into, where a restore of the listed books stopped after its commit",
       [&] {
         copyOf();
         ASSERT_NO_FATAL_FAILURE(PostIn(copy, "09", "20090520", 4, 700, "DEP9", fy.folder()));
         StopOperationThere(copy, YearOperationKind::kRestore, YearOperationState::kCommit, ".restore-test-1", books);
       },
       {"The books in " + copy + " and in " + next + " hold the same postings",
        "A restore of fiscal year 2009 stopped part-way there after it took effect: on Yes it is finished first"}},
  };
  for (const auto& r : rows) {
    for (const int answer : {ANSWER_NO, ANSWER_YES}) {
      SCOPED_TRACE(std::string(r.what) + (answer == ANSWER_YES ? ", Yes" : ", No"));
      fs::remove_all(home + "/stick");
      fs::remove_all(next);
      file_tree::LayTree(next, books);
      List2009(next);
      ASSERT_NO_FATAL_FAILURE(r.lay());
      const Tree laid = TreeOf(copy), listed = TreeOf(next);
      const std::string told = RestoreFrom(copy, answer);
      for (const std::string& words : r.said) EXPECT_NE(told.find(words), std::string::npos) << words << "\n" << told;
      EXPECT_EQ(told.find("later"), std::string::npos) << told;
      EXPECT_EQ(told.find("written on"), std::string::npos) << told;
      const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(std::string(node->folder), answer == ANSWER_YES ? copy : next);
      if (answer == ANSWER_NO) {
        EXPECT_TRUE(TreeOf(copy) == laid);
        EXPECT_TRUE(TreeOf(next) == listed);
      }
    }
  }
}

// A rollover into the year stopped in a copy of its books before it took
// effect: what the copy holds is told only once the rollover is undone, so
// the question says that; once it is undone on Yes, every part of the
// question is judged again, and what changed (its months, its postings) is
// asked about again before the folder is listed. No to that lists nothing,
// the copy left as the undo made it.
TEST_F(YearRelistingTest, WhatSettlingChangesIsAskedAboutAgainBeforeTheFolderIsListed) {
  const std::string copy = home + "/stick/fy2009";
  for (const int second : {ANSWER_NO, ANSWER_YES}) {
    SCOPED_TRACE(second == ANSWER_YES ? "Yes to the question asked again" : "No to the question asked again");
    fs::remove_all(home + "/stick");
    fs::remove_all(next);
    file_tree::LayTree(next, books);
    List2009(next);
    file_tree::LayTree(copy, books);
    ASSERT_NO_FATAL_FAILURE(PostIn(copy, "09", "20090520", 4, 700, "DEP9", fy.folder()));
    // The old books kept aside in the rollover's working folder, the new
    // ones (the copy's, with the deposit) moved in.
    StopOperationThere(copy, YearOperationKind::kRollover, YearOperationState::kMove, ".rollover-test-1", books,
                       ".old~");
    ASSERT_TRUE(MarkRolloverMovingIn(OwnedFolder::Open(copy + "/.rollover-test-1")));
    std::vector<std::string> asked;
    texts->clear();
    automation::SetResponder([&](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      if (info.caption != "Question") return IDOK;
      asked.push_back(info.text);
      return asked.size() == 1 ? static_cast<int>(ANSWER_YES) : second;
    });
    char year[8] = "2009", folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", copy.c_str());
    int system = 0;
    XferRestore(1, year, folder, &system);
    ASSERT_EQ(asked.size(), 2u) << JoinedBoxTexts(*texts);
    EXPECT_NE(asked[0].find("A rollover into fiscal year 2009 stopped part-way there before it took effect: on Yes it "
                            "is undone first"),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[0].find("Which postings the books in " + copy + " hold is known only once a rollover into fiscal "
                            "year 2009 stopped there is undone"),
              std::string::npos)
        << asked[0];
    EXPECT_NE(asked[1].find("Now that what an operation stopped part-way left in " + copy + " is settled, what the "
                            "question said of the months its unit file dates the books in and which postings it "
                            "holds is no longer so"),
              std::string::npos)
        << asked[1];
    EXPECT_NE(asked[1].find("The books in " + copy + " and in " + next + " hold the same postings"), std::string::npos)
        << asked[1];
    EXPECT_EQ(std::string(FindYearNode("2009", 0, &YearList)->folder), second == ANSWER_YES ? copy : next);
    EXPECT_FALSE(fs::exists(YearOperationPath(copy, "09")));
    ExpectBooksWhole(copy, {books.at("unit409.dat")});
  }
}

// A deletion stopped before it took effect, in a folder given to File >
// Restore: Yes undoes it, as its journal says, and lists the year; the
// record of its outcome that the undo keeps for the program folder that
// began it is kept for nobody here (no journal of this program folder
// names it) and goes, so that a later deletion of the year leaves no
// folder behind holding only that record.
TEST_F(YearRelistingTest, ADeletionStoppedBeforeItTookEffectLeavesNothingOnceUndoneAndListed) {
  ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
  YearOperation op;
  op.operation = YearOperationKind::kDelete;
  op.state = YearOperationState::kBuild;
  op.year = "2009";
  op.id = NewOperationId();
  ASSERT_TRUE(WriteYearOperation(next, "09", op));
  const std::string told = RestoreFrom(next, ANSWER_YES);
  EXPECT_NE(told.find("on Yes it is undone first"), std::string::npos) << told;
  EXPECT_EQ(told.find("finished or undone"), std::string::npos) << told;
  ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr) << told;
  EXPECT_FALSE(fs::exists(YearOperationPath(next, "09")));
  EXPECT_FALSE(fs::exists(next + "/" + YearOperationOutcomeName("09", op.id))) << told;
  AnswerEveryQuestionYes();
  ASSERT_EQ(DeleteFiscalYear(FindYearNode("2009", 0, &YearList)), 1) << JoinedBoxTexts(*texts);
  EXPECT_FALSE(fs::exists(next)) << testing::PrintToString(TreeOf(next));
}

// A scout `first` `last` added to the books of `folder` (year 09) and a
// deposit of 25.00 from fundraising posted to that scout's passbook, as
// the register saves one; then 2008 open again.
void PostToNewScout(const std::string& folder, const char* first, const char* last, const std::string& open2008) {
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(folder.c_str(), "09", 0), 1);
  MemberRow scout{};
  SetText(scout.firstName, first);
  SetText(scout.lastName, last);
  SetText(scout.subunit, "Eagles");
  scout.passbook = 1;
  int row = -1;
  ASSERT_EQ(AddMember(&scout, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 2, "20090314", 1, 2500, "DEP5", "Dues");
  d->lines[0].account = 520;
  d->lines[0].amount = 2500;
  d->lines[0].factor = SignedAmountByType('A', 1, 520);
  d->lines[0].split = 1;
  d->splits[0].factor = 1;
  d->shares[0][row].cash = 2500;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  CloseDataFiles();
  ASSERT_EQ(OpenDatabase(open2008.c_str(), "08", 0), 1);
}

// Two copies of 2009 that parted: in one a scout Alice Smith was added and
// a deposit posted to her, in the other Bob Jones, at the same row of its
// roster, and the same deposit posted to him. Whichever is listed and the
// other given, the question says each holds a posting the other lacks,
// naming the member each was posted to, and the members each roster holds
// that the other lacks; No changes nothing.
TEST_F(YearRelistingTest, PartedCopiesAreToldApartByWhoEachPostedTo) {
  const std::string copy = home + "/stick/fy2009";
  const std::string deposit = "03/14/09 DEP5 Dues, Dep 25.00 in account 101 (with ";
  fs::remove_all(next);
  file_tree::LayTree(next, books);
  file_tree::LayTree(copy, books);
  ASSERT_NO_FATAL_FAILURE(PostToNewScout(next, "Alice", "Smith", fy.folder()));
  ASSERT_NO_FATAL_FAILURE(PostToNewScout(copy, "Bob", "Jones", fy.folder()));
  const Tree alice = TreeOf(next), bob = TreeOf(copy);
  for (const bool aliceListed : {true, false}) {
    SCOPED_TRACE(aliceListed ? "Alice's copy listed, Bob's given" : "Bob's copy listed, Alice's given");
    const std::string& listed = aliceListed ? next : copy;
    const std::string& given = aliceListed ? copy : next;
    const std::string givenName = aliceListed ? "Bob Jones" : "Alice Smith";
    const std::string listedName = aliceListed ? "Alice Smith" : "Bob Jones";
    ASSERT_NO_FATAL_FAILURE(List2009(listed));
    const std::string told = RestoreFrom(given, ANSWER_NO);
    const std::string expected =
        "Each holds postings the other lacks: the books in " + given + " hold 1 posting (" + deposit + givenName +
        "'s share: cash 25.00)) that those in " + listed + " lack, and those in " + listed +
        " hold 1 posting (" + deposit + listedName + "'s share: cash 25.00)) that those in " + given +
        " lack. Whichever is listed, the other's postings stay only in a folder no longer listed. Their rosters "
        "differ too: the one in " + given + " holds 1 member (" + givenName + ") that the one in " + listed +
        " lacks, and the one in " + listed + " holds 1 member (" + listedName + ") that the one in " + given +
        " lacks.";
    EXPECT_NE(told.find(expected), std::string::npos) << told;
    EXPECT_EQ(std::string(FindYearNode("2009", 0, &YearList)->folder), listed);
    EXPECT_TRUE(TreeOf(next) == alice);
    EXPECT_TRUE(TreeOf(copy) == bob);
  }
}

// The loaded year's plain copy on a stick, taken before two more postings
// and touched since, given to File > Restore: the question names the two
// postings only the listed books hold, which Yes would leave in a folder no
// longer listed; No keeps the year as it was.
TEST_F(YearRelistingTest, ASnapshotOfTheLoadedYearNamesThePostingsOnlyTheListedBooksHold) {
  const std::string stick = home + "/stick/fy2008-old";
  CloseDataFiles();
  fs::create_directories(stick);
  for (const auto& e : fs::directory_iterator(fy.folder()))
    if (e.is_regular_file()) fs::copy_file(e.path(), stick + "/" + e.path().filename().string());
  ASSERT_EQ(OpenDatabase(fy.folder().c_str(), "08", 0), 1);
  ASSERT_NO_FATAL_FAILURE(PostIn(fy.folder(), "08", "20080601", 5, 1500, "DEP7", fy.folder()));
  ASSERT_NO_FATAL_FAILURE(PostIn(fy.folder(), "08", "20080702", 6, 2500, "DEP8", fy.folder()));
  for (const auto& e : fs::directory_iterator(stick))
    fs::last_write_time(e.path(), fs::file_time_type::clock::now() + std::chrono::hours(1));
  const Tree copied = TreeOf(stick);
  std::vector<std::string> asked;
  const std::string told = XferRestoreAnswering("2008", stick, [&](const std::string& question) {
    asked.push_back(question);
    return static_cast<int>(ANSWER_NO);
  });
  ASSERT_EQ(asked.size(), 1u) << told;
  EXPECT_NE(asked[0].find("The books in " + fy.folder() + " hold 2 postings (06/01/08 DEP7 Popcorn sale, Dep 15.00 in "
                          "account 101; 07/02/08 DEP8 Popcorn sale, Dep 25.00 in account 101) that those in " + stick +
                          " lack"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(asked[0].find("later"), std::string::npos) << asked[0];
  EXPECT_EQ(std::string(FindYearNode("2008", 0, &YearList)->folder), fy.folder());
  ASSERT_TRUE(YearLoaded());
  EXPECT_TRUE(TreeOf(stick) == copied);
}

// What the question said of the folder is judged again after Yes, before
// anything of it changes: another unit's settings copy or books written in
// while it waits, a record file opened to anyone, an operation's journal
// put there, a transaction of another year. None is listed, and the folder
// is as it was made to be.
TEST_F(YearRelistingTest, WhatTheQuestionSaidIsJudgedAgainAfterYes) {
  const std::string other = home + "/other";
  UnitSettings theirs;
  theirs.unitNumber = "777";
  fs::create_directories(other);
  ASSERT_EQ(WriteUnitSettings(UnitSettingsPath(other), theirs), 1);
  const struct {
    const char* what;
    std::function<void()> change;  // while the question waits
    std::string told;
  } rows[] = {
      {"another unit's copy of the unit settings written in",
       [&] { fs::copy_file(UnitSettingsPath(other), next + "/unitset4.bu"); },
       next + " is a fiscal year of Troop 777, as the copy of the unit settings in it, " + next +
           "/unitset4.bu, says, not of Troop 123"},
      {"another unit's books and their copy of the unit settings written over",
       [&] {
         for (const auto& e : fs::directory_iterator(fy.folder()))
           if (e.path().filename().string().find("408.dat") != std::string::npos) {
             std::string name = e.path().filename().string();
             name.replace(name.find("408"), 3, "409");
             WriteBytes(next + "/" + name, FileBytes(e.path().string()));
           }
         fs::copy_file(UnitSettingsPath(other), next + "/unitset4.bu");
       },
       next + " is a fiscal year of Troop 777"},
      {"a record file opened to anyone",
       [&] { ::chmod((next + "/acct409.dat").c_str(), 0666); },
       "what the question said of " + next + " changed while it waited (who may write in the folder or its files)"},
      {"an operation's journal put there",
       [&] { StopDeletionAtItsCommit(); },
       "what the question said of " + next + " changed while it waited (what an operation stopped part-way left "
       "there)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
    ::chmod(next.c_str(), 0700);
    for (const auto& e : fs::directory_iterator(next)) ::chmod(e.path().c_str(), 0600);
    const std::string config = FileBytes(ConfigFileName);
    bool changed = false;
    const std::string told = XferRestoreAnswering("2009", next, [&](const std::string&) {
      if (!changed) r.change();
      changed = true;
      return static_cast<int>(ANSWER_YES);
    });
    ASSERT_TRUE(changed) << told;
    EXPECT_NE(told.find("Fiscal year 2009 was not listed in " + next + ": " + r.told), std::string::npos) << told;
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    EXPECT_EQ(FileBytes(ConfigFileName), config);
  }
}

// A rollover into the year's own folder off the list whose books may not be
// listed: the dialog's question names the folder as the year's own books
// and why they are not offered, and the rollover goes on over them only as
// agreed there; without that agreement (the run started on its own, or the
// books judged otherwise since) it asks, naming them and why, and No
// leaves them as they were. Every reason the relisting refuses, and a
// damaged copy of the unit settings, which refuses nothing: the books are
// offered to be listed instead.
TEST_F(YearRelistingTest, ARolloverOverAYearsOwnBooksItWillNotListSaysWhyWhereItAsks) {
  const std::string other = home + "/other";
  const auto otherUnit = [&] {
    UnitSettings theirs;
    theirs.unitNumber = "777";
    fs::create_directories(other);
    EXPECT_EQ(WriteUnitSettings(UnitSettingsPath(other), theirs), 1);
  };
  const std::string notOffered = next + " holds the books of fiscal year 2009 as a year's own folder does, not a "
                                 "backup set, but they are not offered to be listed where they lie: ";
  enum class Then { kAsked, kOffered, kRefused };
  const struct {
    const char* what;
    std::function<void()> lay;
    std::string why;  // in the question (or the refusal)
    Then then = Then::kAsked;
  } rows[] = {
      {"its record files read-only",
       [&] {
         for (const auto& e : fs::directory_iterator(next)) ::chmod(e.path().c_str(), 0444);
       },
       "its record file " + next + "/"},
      {"another unit's copy of the unit settings",
       [&] {
         otherUnit();
         fs::copy_file(UnitSettingsPath(other), next + "/unitset4.bu");
       },
       next + " is a fiscal year of Troop 777, as the copy of the unit settings in it"},
      {"its unit file dating it in 2007",
       [&] {
         std::string unit = FileBytes(next + "/unit409.dat");
         unit.replace(unit.find("Fiscal Date = ") + 16, 4, "2007");
         WriteBytes(next + "/unit409.dat", unit);
       },
       "The folder " + next + " does not tell which months of fiscal year 2009 its books are: its unit file "
       "unit409.dat dates them Jan 2007 to Dec 2007, not as fiscal year 2009, and the books hold no transaction"},
      {"its unit file dating nothing",
       [&] {
         std::string unit = FileBytes(next + "/unit409.dat");
         unit.replace(unit.find("Fiscal Date"), 11, "Fiscal Daze");
         WriteBytes(next + "/unit409.dat", unit);
       },
       "The folder " + next + " does not say which fiscal year its books are: its unit file " + next +
           "/unit409.dat gives no fiscal year the program reads"},
      // An earlier version's mark of a rollover its program folder never
      // settles: refused to the relisting, replaced by the rollover.
      {"an earlier version's mark of a rollover whose program folder is gone",
       [&] {
         WriteBytes(HalfDoneMarkPath(next, "09"),
                    FormatHalfDoneMark({"Rollover", "2009", home + "/gone", ProgramFolderTag(home + "/gone")}));
       },
       "Fiscal year 2009 in " + next + " is not opened: a rollover of fiscal year 2009 made by the program started "
       "from the program folder " + home + "/gone was stopped part-way"},
      // A journal it cannot act on refuses the rollover itself: nothing is
      // asked that would then be refused.
      {"a journal there this version does not act on",
       [&] { WriteBytes(YearOperationPath(next, "09"), "Operation = Rollover\r\nState = Sideways\r\nEnd = 1\r\n"); },
       "The fiscal year in " + next + " is not opened: an operation stopped part-way left its journal " +
           YearOperationPath(next, "09") + ", which this version of the program does not act on",
       Then::kRefused},
      {"a damaged copy of the unit settings", [&] { WriteBytes(next + "/unitset4.bu", "Unit Type\t= 0\r\nUnit Nu"); },
       "", Then::kOffered},
  };
  for (const auto& r : rows) {
    for (const bool dialog : {true, false}) {
      for (const int answer : {ANSWER_NO, ANSWER_YES}) {
        SCOPED_TRACE(std::string(r.what) + (dialog ? ", through the dialog" : ", the run alone") +
                     (answer == ANSWER_YES ? ", Yes" : ", No"));
        for (const auto& e : fs::directory_iterator(next)) ::chmod(e.path().c_str(), 0600);
        fs::remove_all(next);
        fs::remove_all(other);
        file_tree::LayTree(next, books);
        r.lay();
        const Tree laid = TreeOf(next);
        std::vector<std::string> asked;
        AnswerQuestions(&asked, answer);
        int result = 0;
        if (dialog) {
          automation::OnDialog("Fiscal Year Rollover", [&](HWND h) {
            SetField(h, IDC_RO_YEAR, "2009");
            SetField(h, IDC_RO_FOLDER, next);
            Press(h, IDOK);
          }, IDABORT);
          CRolloverDlg dlg;
          XferRollover(0, dlg.m_fields);
          const int ended = static_cast<int>(dlg.DoModal());
          if (ended == IDOK) result = XferRollover(1, dlg.m_fields);
        } else {
          result = DoRollover(next.c_str(), "Jan", 2009, 2009, 1, 0, 0);
        }
        const std::string told = JoinedBoxTexts(*texts);
        const bool kept = answer == ANSWER_NO || r.then == Then::kRefused;
        if (r.then == Then::kOffered) {
          // Offered to be listed instead, never refused: the dialog says
          // the run asks, and the run's question names the damaged copy.
          EXPECT_EQ(told.find("not offered"), std::string::npos) << told;
          if (!dialog || answer == ANSWER_YES)
            EXPECT_NE(told.find("Nothing in the folder says which unit's books these are (its copy of the unit "
                                "settings, " + next + "/unitset4.bu, is damaged"),
                      std::string::npos)
                << told;
          else
            EXPECT_NE(told.find("the rollover asks whether to list them where they lie instead"), std::string::npos)
                << told;
        } else if (r.then == Then::kRefused) {
          EXPECT_TRUE(asked.empty()) << told;
          EXPECT_NE(told.find(r.why), std::string::npos) << told;
        } else {
          // One question names the books and why, as the treasurer agrees
          // to their replacement, and the run asks nothing more.
          EXPECT_EQ(asked.size(), 1u) << told;
          EXPECT_NE(told.find(notOffered + r.why), std::string::npos) << told;
        }
        const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
        if (kept) {
          EXPECT_EQ(result, 0);
          EXPECT_TRUE(TreeOf(next) == laid) << testing::PrintToString(file_tree::Differing(TreeOf(next), laid));
          EXPECT_EQ(node, nullptr);
          EXPECT_STREQ(CurrentFiscalYear, "2008");
        } else if (r.then == Then::kOffered) {
          // Listed where its books lie instead: nothing rolled over.
          EXPECT_EQ(result, 0);
          ASSERT_NE(node, nullptr);
          EXPECT_EQ(std::string(node->folder), next);
        } else {
          EXPECT_EQ(result, 1) << told;
          EXPECT_STREQ(CurrentFiscalYear, "2009");
        }
        automation::ClearResponder();
        ASSERT_NO_FATAL_FAILURE(Make2008CurrentAgain());
      }
    }
  }
}


// The dialog's question about a year's own books it will not list (a
// record file read-only) is agreed to; then, while the question waits, the
// folder is replaced by another read-only copy holding 3 more postings, or
// the same folder's files are changed in place to hold them: the words
// said of it are the same, but the agreement held only for the folder and
// what it held, so the run asks again, saying what changed, and No keeps
// the 3 postings. A change while the new year is built is never replaced:
// the rollover is not made, told. So for the listed year's own folder,
// which the dialog asks about as the year.
TEST_F(YearRelistingTest, ARolloverReplacesOnlyTheFolderHoldingWhatItWasAgreedFor) {
  const std::string other = home + "/other2009", was = next + ".was";
  enum class Change { kNone, kReplaced, kInPlace, kWhileBuilt };
  const std::string since = "Since you agreed to the rollover's replacing them, ";
  const struct {
    const char* what;
    Change change;
    int answer;          // to the run's question
    std::string again;   // how the run's question begins; empty: none asked
    bool listed = false; // 2009 listed in the folder (its files all writable)
  } rows[] = {
      {"nothing changed", Change::kNone, ANSWER_YES, ""},
      {"another copy put in its place, answered No", Change::kReplaced, ANSWER_NO,
       since + "the folder under the name " + next + " is another one than it was (moved, or another put in its "
               "place). " + next + " holds the books of fiscal year 2009 as a year's own folder does"},
      {"another copy put in its place, answered Yes", Change::kReplaced, ANSWER_YES,
       since + "the folder under the name " + next + " is another one than it was"},
      {"its files changed in place, answered No", Change::kInPlace, ANSWER_NO,
       since + "what " + next + " holds changed (suppt409.dat, trans409.dat). " + next + " holds the books"},
      {"its files changed while the new year is built", Change::kWhileBuilt, ANSWER_YES, ""},
      {"the listed year's folder, another copy put in its place, answered No", Change::kReplaced, ANSWER_NO,
       "Since you agreed to the rollover's replacing what lay in " + next + ", the folder under the name " + next +
           " is another one than it was (moved, or another put in its place). It holds FY09 now. Overwriting it drops the 3 entries made in FY09",
       true},
      {"the listed year's folder changed in place, answered Yes", Change::kInPlace, ANSWER_YES,
       "Since you agreed to the rollover's replacing what lay in " + next + ", what " + next +
           " holds changed (suppt409.dat, trans409.dat). It holds FY09 now. Overwriting it drops the 3 entries made in FY09",
       true},
      {"the listed year's folder, nothing changed", Change::kNone, ANSWER_YES, "", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (const std::string& f : {next, was, other})
      if (fs::exists(f))
        for (const auto& e : fs::directory_iterator(f)) ::chmod(e.path().c_str(), 0600);
    fs::remove_all(was);
    fs::remove_all(other);
    ASSERT_NO_FATAL_FAILURE(Lay2009Unlisted());
    // Another copy of 2009, 3 postings on.
    file_tree::LayTree(other, books);
    ASSERT_NO_FATAL_FAILURE(PostIn(other, "09", "20090314", 2, 1250, "DEP2", fy.folder()));
    ASSERT_NO_FATAL_FAILURE(PostIn(other, "09", "20090402", 3, 3000, "DEP3", fy.folder()));
    ASSERT_NO_FATAL_FAILURE(PostIn(other, "09", "20090520", 4, 700, "DEP9", fy.folder()));
    if (r.listed) {
      ASSERT_NO_FATAL_FAILURE(List2009(next));
    }
    else
      for (const std::string& f : {next, other}) ::chmod((f + "/acct409.dat").c_str(), 0444);
    const auto changeInPlace = [&] {
      for (const char* name : {"/trans409.dat", "/suppt409.dat"}) WriteBytes(next + name, FileBytes(other + name));
    };
    Tree changed;
    std::vector<std::string> asked;
    texts->clear();
    automation::SetResponder([&](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      if (info.caption != "Question") return static_cast<int>(IDOK);
      asked.push_back(info.text);
      if (asked.size() > 1) return r.answer;
      // The dialog's question waits.
      if (r.change == Change::kReplaced) {
        fs::rename(next, was);
        fs::rename(other, next);
      } else if (r.change == Change::kInPlace) {
        changeInPlace();
      }
      changed = TreeOf(next);
      return static_cast<int>(ANSWER_YES);
    });
    // A step of the build changes the files in place.
    TheNext() = next;
    TheOther() = other;
    if (r.change == Change::kWhileBuilt)
      SetRolloverFaultGate([](int point) {
        if (point == 5)
          for (const char* name : {"/trans409.dat", "/suppt409.dat"})
            WriteBytes(TheNext() + name, FileBytes(TheOther() + name));
        return true;
      });
    automation::OnDialog("Fiscal Year Rollover", [&](HWND h) {
      SetField(h, IDC_RO_YEAR, "2009");
      SetField(h, IDC_RO_FOLDER, next);
      Press(h, IDOK);
    }, IDABORT);
    CRolloverDlg dlg;
    XferRollover(0, dlg.m_fields);
    int result = 0;
    if (dlg.DoModal() == IDOK) result = XferRollover(1, dlg.m_fields);
    SetRolloverFaultGate(nullptr);
    automation::ClearResponder();
    const std::string told = JoinedBoxTexts(*texts);
    ASSERT_EQ(asked.size(), r.again.empty() ? 1u : 2u) << told;
    EXPECT_NE(asked[0].find(r.listed ? std::string("FY09 already exists.")
                                     : "they are not offered to be listed where they lie: its record file " + next +
                                           "/acct409.dat cannot be written"),
              std::string::npos)
        << asked[0];
    if (!r.again.empty()) {
      EXPECT_EQ(asked[1].rfind(r.again, 0), 0u) << asked[1];
    }
    if (r.change == Change::kWhileBuilt) {
      EXPECT_NE(told.find("The rollover into fiscal year 2009 was not made: while it ran, what " + next +
                          " holds changed (suppt409.dat, trans409.dat), so nothing there was replaced"),
                std::string::npos)
          << told;
      changed = books;
      changed["trans409.dat"] = FileBytes(other + "/trans409.dat");
      changed["suppt409.dat"] = FileBytes(other + "/suppt409.dat");
    }
    if (r.answer == ANSWER_NO || r.change == Change::kWhileBuilt) {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(TreeOf(next) == changed) << testing::PrintToString(file_tree::Differing(TreeOf(next), changed));
      EXPECT_EQ(FindYearNode("2009", 0, &YearList) != nullptr, r.listed);
      EXPECT_STREQ(CurrentFiscalYear, "2008");
    } else {
      EXPECT_EQ(result, 1) << told;
      EXPECT_STREQ(CurrentFiscalYear, "2009");
    }
    ASSERT_NO_FATAL_FAILURE(Make2008CurrentAgain());
  }
}

}  // namespace
