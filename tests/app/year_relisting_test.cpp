// A year taken off the list while its drive was away had back once the
// drive returns: File > Restore given the year's own folder (or a rollover
// into it), for a year the list does not name, asks to list it again where
// its books lie, and does
// so only for a folder holding that year whole (its unit file dating the
// books in it, its records opening and passing the data integrity check).
// Nothing of the books is copied or replaced.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "YearTestUtil.h"
#include "app/Backup.h"
#include "app/BackupDlg.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "common/Question.h"
#include "platform/dialogs/MessageBox.h"
#include "res/resource.h"
#include "store/FileTree.h"
#include "store/Integrity.h"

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
       ANSWER_YES, "holds the books of fiscal year 2007, not of fiscal year 2009"},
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

}  // namespace
