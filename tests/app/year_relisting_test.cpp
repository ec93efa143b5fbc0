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
#include <string>
#include <utility>
#include <vector>

#include "AppTestUtil.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/BackupManifest.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "common/FileCalls.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "platform/dialogs/MessageBox.h"
#include "res/resource.h"
#include "store/FileTree.h"
#include "store/Integrity.h"
#include "store/YearOperation.h"
#include "store/Records.h"

namespace fs = std::filesystem;

namespace {

using file_tree::Tree;
using file_tree::TreeOf;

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
      if (info.text.find("Do you want fiscal year 2009 listed where these books lie") != std::string::npos) {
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
       {"Fiscal year 2009 is listed in " + next + ", whose books open there", "The books in " + moved +
        " were last written on", moved + " holds the later postings", "the books in " + next + " stay as they are, "
        "no longer listed", "in " + moved + " instead of " + next},
       true, true, {"Fiscal year 2009 is listed again, where its books lie: " + moved,
        "the books in " + next + " stay as they are, no longer listed"}},
      {"an old copy while the listed folder is there",
       [&] {
         List2009(next);
         copyBooks(next, laptop);
         older(laptop);
         return laptop;
       },
       {"Fiscal year 2009 is listed in " + next + ", whose books open there", next + " holds the later postings",
        "in " + laptop + " instead of " + next},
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
      {"its unit file dates its books in 2007",
       [&] {
         std::string unit = FileBytes(next + "/unit409.dat");
         const std::size_t date = unit.find("Fiscal Date = ");
         unit.replace(date + 16, 4, "2007");
         WriteBytes(next + "/unit409.dat", unit);
         return next;
       },
       {"The folder " + next + " holds the books of fiscal year 2007, not of fiscal year 2009"},
       false},
      {"its unit file and its transactions disagree on the year",
       [&] {
         TransactionRecord t;
         t.id = 1;
         t.account = 101;
         SetText(t.number, "1001");
         SetText(t.payee, "Camp store");
         SetText(t.date, "20100305");
         BYTE bytes[kTransactionRecordSize];
         Pack(t, bytes);
         WriteBytes(next + "/trans409.dat", std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));
         return next;
       },
       {"The folder " + next + " holds the books of fiscal year 2010, not of fiscal year 2009: its unit file "
        "unit409.dat dates them Jan 2009 to Dec 2009, but its transactions are dated in fiscal year 2010: 1 of "
        "their 1 dates lie outside those months, the first March 05, 2010, of its transaction 1001 (Camp store)"},
       false},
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
       {"A deletion of fiscal year 2009 stopped part-way there: on Yes it is finished or undone first",
        "finishing it removes these books, and then nothing is listed"},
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
    file_tree::LayTree(next, books);
    if (FindYearNode("2009", 0, &YearList)) {
      RemoveYearNode("2009");
      SortYearList();
      ASSERT_EQ(ReadWriteConfig(1), 1);
    }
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
// question saying the listed books are open now and which holds the later
// postings. No keeps the year as it was, open; Yes lists the other folder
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
    texts->clear();
    automation::SetResponder([&](const automation::ModalInfo& info) {
      texts->push_back(info.text);
      if (info.caption != "Question") return IDOK;
      asked.push_back(info.text);
      return answer;
    });
    char year[8] = "2008", folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s", laptop.c_str());
    int system = 0;
    XferRestore(1, year, folder, &system);
    ASSERT_GE(asked.size(), 1u) << JoinedBoxTexts(*texts);
    for (const std::string& words :
         {"Fiscal year 2008 is listed in " + fy.folder() + ", whose books open there and are open now",
          fy.folder() + " holds the later postings", "in " + laptop + " instead of " + fy.folder()})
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
      fs::remove_all(next);
      file_tree::LayTree(next, books);
      if (FindYearNode("2009", 0, &YearList)) {
        RemoveYearNode("2009");
        SortYearList();
        ASSERT_EQ(ReadWriteConfig(1), 1);
      }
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
      EXPECT_NE(told.find("Fiscal year 2009 was not listed in " + next + ": " + next +
                          " was moved or replaced while its books were asked about or checked"),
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
  texts->clear();
  automation::SetResponder([&](const automation::ModalInfo& info) {
    texts->push_back(info.text);
    if (info.caption != "Question") return IDOK;
    fs::rename(next, next + ".asked");
    fs::copy(next + ".asked", next, fs::copy_options::recursive);
    return static_cast<int>(ANSWER_YES);
  });
  char year[8] = "2009", folder[MAX_PATH];
  std::snprintf(folder, sizeof folder, "%s", next.c_str());
  int system = 0;
  XferRestore(1, year, folder, &system);
  const std::string told = JoinedBoxTexts(*texts);
  EXPECT_NE(told.find(next + " was moved or replaced while its books were asked about or checked"), std::string::npos)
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

}  // namespace
