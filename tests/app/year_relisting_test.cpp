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
#include "common/Question.h"
#include "common/UnitSettings.h"
#include "platform/dialogs/MessageBox.h"
#include "res/resource.h"
#include "store/FileTree.h"
#include "store/Integrity.h"
#include "store/YearOperation.h"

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
      if (info.text.find("Do you want it listed again where its books lie") != std::string::npos) {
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
    EXPECT_NE(told.find("Do you want it listed again where its books lie"), std::string::npos) << told;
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
  EXPECT_NE(told.find("Fiscal year 2009 is listed again, where its books lie: " + next), std::string::npos) << told;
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

// What is not that year whole is never listed: the question answered No,
// books dated in another year, a folder that is listed already.
TEST_F(YearRelistingTest, OnlyThatYearWholeIsListedAgainAndOnlyWhenAsked) {
  const struct {
    const char* row;
    std::function<void()> lay;
    int answer;          // to the question (0: none asked)
    const char* told;    // in what is shown
  } rows[] = {
      {"answered No", [] {}, ANSWER_NO, "not a backup set"},
      {"its unit file dates its books in 2007",
       [&] {
         std::string unit = FileBytes(next + "/unit409.dat");
         const std::size_t date = unit.find("Fiscal Date = ");
         ASSERT_NE(date, std::string::npos);
         unit.replace(date + 16, 4, "2007");
         WriteBytes(next + "/unit409.dat", unit);
       },
       0, "holds the books of fiscal year 2007, not of fiscal year 2009"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    file_tree::LayTree(next, books);
    r.lay();
    const Tree laid = TreeOf(next);
    const std::string told = RestoreFrom(next, r.answer);
    EXPECT_NE(told.find(r.told), std::string::npos) << told;
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    EXPECT_EQ(TreeOf(next), laid);
  }
}

// A year's own folder given to File > Restore, whatever the list says of
// the year: offered to be listed where it lies, the question naming its
// year and months, its unit (or that it does not say), whose it is and who
// may write in it, and where the list has the year now. Another unit's
// folder, and one on a drive that cannot be written, are refused, saying
// so. Nothing of the books is changed.
TEST_F(YearRelistingTest, AYearsOwnFolderIsOfferedOrRefusedAsWhatItIs) {
  const std::string stick = home + "/stick", other = home + "/other", drive = home + "/drive";
  const auto copyBooks = [&](const std::string& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(next))
      if (e.is_regular_file()) fs::copy_file(e.path(), to + "/" + e.path().filename().string());
  };
  const struct {
    const char* what;
    std::function<std::string()> lay;  // the folder given; empty: it cannot be laid here
    int answer;                        // to the question (0: refused before it)
    std::vector<std::string> told;     // in what is shown, in order
    bool listed;                       // 2009 listed in the folder given after
  } rows[] = {
      {"in its program folder",
       [&] { return next; },
       ANSWER_NO,
       {next + " holds the books of fiscal year 2009 (Jan 2009 to Dec 2009)",
        "They are the books of Troop 123, this installation's unit, as the program folder it lies in, " + home + ", says",
        "It is yours, and only you may write in it", "Fiscal year 2009 is not in the list"},
       false},
      {"a listed year's folder moved onto a stick",
       [&] {
         List2009(next);
         fs::create_directories(stick);
         fs::rename(next, stick + "/fy2009");
         return stick + "/fy2009";
       },
       ANSWER_YES,
       {"does not say which unit it is of",
        "Fiscal year 2009 is listed in " + next + ", but it cannot be opened there now (Fiscal year 2009 cannot be "
        "opened: its folder " + next + " is not there",
        "in " + stick + "/fy2009 instead of " + next,
        "Fiscal year 2009 is listed again, where its books lie: " + stick + "/fy2009"},
       true},
      {"another unit's program folder",
       [&] {
         UnitSettings theirs;
         theirs.unitNumber = "777";
         fs::create_directories(other);
         EXPECT_EQ(WriteUnitSettings(UnitSettingsPath(other), theirs), 1);
         copyBooks(other + "/fy2009");
         return other + "/fy2009";
       },
       0,
       {"Fiscal year 2009 was not listed again: " + other + "/fy2009 is a fiscal year of Troop 777, as the program "
        "folder it lies in, " + other + ", says, not of Troop 123"},
       false},
      {"another user's folder anyone may write in",
       [&] {
         if (::chown(next.c_str(), 65534, 65534) != 0 || ::chmod(next.c_str(), 0777) != 0) return std::string();
         return next;
       },
       ANSWER_NO,
       {"It belongs to another user (nobody), and anyone may write in it (mode 0777): whoever can write there can "
        "change or replace the books"},
       false},
      {"a drive mounted read-only",
       [&] {
         fs::create_directories(drive);
         if (::mount("kestrova-test", drive.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0) return std::string();
         copyBooks(drive + "/fy2009");
         if (::mount(nullptr, drive.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return std::string();
         return drive + "/fy2009";
       },
       0,
       {"Fiscal year 2009 was not listed again: its folder " + drive + "/fy2009 lies on a drive that is read-only"},
       false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ::umount2(drive.c_str(), MNT_DETACH);
    for (const std::string& f : {stick, other, drive}) fs::remove_all(f);
    file_tree::LayTree(next, books);
    if (FindYearNode("2009", 0, &YearList)) {
      RemoveYearNode("2009");
      SortYearList();
      ASSERT_EQ(ReadWriteConfig(1), 1);
    }
    const std::string given = r.lay();
    if (given.empty()) {
      std::printf("[ skipped  ] %s: it cannot be laid here (%s)\n", r.what, std::strerror(errno));
      continue;
    }
    const Tree laid = TreeOf(given);
    const std::string told = RestoreFrom(given, r.answer);
    std::size_t at = 0;
    for (const std::string& words : r.told) {
      at = told.find(words, at);
      EXPECT_NE(at, std::string::npos) << words << "\n" << told;
      if (at == std::string::npos) break;
    }
    const FiscalYearNode* node = FindYearNode("2009", 0, &YearList);
    if (r.listed) {
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(std::string(node->folder), given);
      FreeYearList();
      ASSERT_EQ(ReadWriteConfig(0), 1);
      ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
      EXPECT_EQ(std::string(FindYearNode("2009", 0, &YearList)->folder), given);
    } else {
      EXPECT_TRUE(node == nullptr || std::string(node->folder) != given);
    }
    EXPECT_EQ(TreeOf(given), laid);
  }
  ::umount2(drive.c_str(), MNT_DETACH);
  ::chown(next.c_str(), 0, 0);
}

// The folder replaced by a copy of itself while its books are checked is
// not listed: the list names only the folder that opened and passed the
// check.
TEST_F(YearRelistingTest, AFolderReplacedWhileItsBooksAreCheckedIsNotListed) {
  // The swap comes with the check's first step shown.
  struct SwapAtFirstStep : ProgressPresenter {
    std::function<void()> swap;
    bool Create() override { return true; }
    void SetCaption(const char*) override {
      if (swap) std::exchange(swap, nullptr)();
    }
    void DrawBar(int, int, int) override {}
    int Destroy() override { return 0; }
  } window;
  window.swap = [&] {
    fs::copy(next, next + ".copy", fs::copy_options::recursive);
    fs::rename(next, next + ".checked");
    fs::rename(next + ".copy", next);
  };
  SetProgressPresenter(&window);
  const std::string told = RestoreFrom(next, ANSWER_YES);
  SetProgressPresenter(nullptr);
  EXPECT_FALSE(window.swap) << "the check showed no step";
  EXPECT_NE(told.find("Fiscal year 2009 was not listed again: " + next + " was moved or replaced while its books were "
                      "checked"),
            std::string::npos)
      << told;
  EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
  EXPECT_EQ(FileBytes(ConfigFileName).find("2009"), std::string::npos);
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
      EXPECT_NE(told.find("Do you want it listed again where its books lie"), std::string::npos) << told;
    }
    EXPECT_NE(told.find("Fiscal year 2009 is listed again, where its books lie: " + next), std::string::npos) << told;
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
