// A save refused because the books cannot be reached stops the save: the
// treasurer pressed Save (or Post), and is told once that the transaction
// was not saved and why, in words that say only what the program knows (the
// folder the year was opened from is not the one under its name now: a
// stick pulled and plugged back looks so), and nothing opens after the box
// as if a question had been answered. Every screen that saves a
// transaction or one of its support lines, where the save first reads the
// members' reserves: the form, the register grid, the support grid and the
// support split.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "res/resource.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"

namespace {

namespace fs = std::filesystem;
using namespace typing;

using RefusedSaveTest = ScreenTest;

// Anna's share of `share` typed into the passbook split that `open` opens.
void SplitTyped(const char* share, const std::function<void()>& open) {
  automation::OnDialog("PassBook Split", FillPassbook({{"Smith", IDC_PBS_ACCT0, share}}), IDABORT);
  open();
}

// The stick with the year's folder pulled and plugged back: under its name
// the system finds another folder than the one the year was opened from,
// and what the program holds of the old one no longer reads (the members'
// reserves, which the save reads first).
void StickPulledAndPluggedBack(const std::string& folder) {
  fs::rename(folder, folder + ".before");
  fs::copy(folder + ".before", folder, fs::copy_options::recursive);
  failing_calls::ArmOn("openat", fs::path(ReservePath).filename().string(), EIO, 0);
}

// The screens, each typing a check of 101 whose line on camping (620)
// draws 40.00 on the camp reserve, Anna's share of 40.00 typed into its
// passbook split, and saving it once `before` has run.
struct Screen {
  const char* name;
  const char* act;  // what the box says was not done
  std::function<void(const std::function<void()>& before)> enter;
};

std::vector<Screen> Screens() {
  const Entry single{"Camp store", 101, "Withdrawal", "40.00", "620", "710"};
  return {
      {"the form", "The transaction was not saved",
       [single](const std::function<void()>& before) {
         RunFormOn(101, [&](HWND h) {
           FormType(h, single, "103");
           SplitTyped("40", [h] { ClickOn(h, IDC_TRN_PBSPLIT); });
           before();
           ClickOn(h, IDC_TRN_POST);
           automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the form unsaved
         });
       }},
      {"the register grid", "The transaction was not saved",
       [single](const std::function<void()>& before) {
         RunGridOn(101, [&](HWND h) {
           const ROWCOL row = GridType(h, single, "103");
           SplitTyped("40", [h, row] { ClickCell(GridOf(h), row, kColPassbookButton); });
           before();
           ClickOn(h, IDC_TRG_SAVE);
           automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the row unsaved
         });
       }},
      {"the support grid", "The support line was not saved",
       [](const std::function<void()>& before) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           TypeIntoCell(grid, row, kColNumber, "103");
           TypeIntoCell(grid, row, kColDate, "03/15/08");
           TypeIntoCell(grid, row, kColDescription, "Camp supplies");
           TypeIntoCell(grid, row, kColWithdrawal, "40.00");
           automation::OnDialog(
               "Support Account",
               [&](HWND s) {
                 auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
                 ASSERT_NE(lines, nullptr);
                 ClickOn(s, IDC_SGR_INSERT);
                 ROWCOL r = 0, c = 0;
                 lines->GetCurrentCell(r, c);
                 TypeIntoCell(lines, r, kSuppColSupport, "620");
                 TypeIntoCell(lines, r, kSuppColAmount, "40.00");
                 TypeIntoCell(lines, r, kSuppColReserve, "710");
                 SplitTyped("40", [lines, r] { ClickCell(lines, r, kSuppColPassbookButton); });
                 TypeIntoCell(lines, r, kSuppColNotes, "");
                 before();
                 ClickOn(s, IDC_SGR_SAVE);
                 automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the lines unsaved
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           TypeIntoCell(grid, row, kColSupport, "Split");
           automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the row unsaved
         });
       }},
      {"the support split", "The support line was not saved",
       [](const std::function<void()>& before) {
         RunFormOn(101, [&](HWND h) {
           TypeIntoField(h, IDC_TRN_NUMBER, "103");
           TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
           TypeIntoField(h, IDC_TRN_DESCR, "Camp supplies");
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "40.00");
           ClickOn(h, IDC_TRN_REMARKS);
           automation::OnDialog(
               "Support Account Split",
               [&](HWND s) {
                 Choose(s, IDC_TRN_SUPPORT, "620 /");
                 TypeIntoField(s, IDC_TRN_AMOUNT, "40.00");
                 ClickOn(s, IDC_TRN_REMARKS);
                 Choose(s, IDC_TRN_RESERVE, "710 /");
                 SplitTyped("40", [s] { ClickOn(s, IDC_TRN_PBSPLIT); });
                 before();
                 ClickOn(s, IDC_TRN_POST);
                 automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the lines unsaved
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           Choose(h, IDC_TRN_SUPPORT, "Split");
           automation::AlwaysAnswer("Question", "", ANSWER_NO);  // leaving the form unsaved
         });
       }},
  };
}

TEST_F(RefusedSaveTest, ASaveRefusedForTheBooksFolderStopsAndSaysSoOnce) {
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    fixture::FiscalYear year;
    failing_calls::Watch(fs::path(year.folder()).parent_path().string());
    const LONG next = NextTransId;
    automation::AlwaysAnswer("Question", "carry", ANSWER_NO);
    automation::AlwaysAnswer("Error", "", IDOK);
    std::size_t before = 0;
    screen.enter([&] {
      StickPulledAndPluggedBack(year.folder());
      before = automation::ModalLog().size();
    });
    failing_calls::Disarm();
    failing_calls::Watch("");
    std::vector<std::string> boxes;
    for (std::size_t i = before; i < automation::ModalLog().size(); ++i)
      if (automation::ModalLog()[i].kind == "messagebox") boxes.push_back(automation::ModalLog()[i].text);
    ASSERT_FALSE(boxes.empty()) << "not told";
    const std::string& told = boxes.front();
    EXPECT_EQ(told.rfind(screen.act + std::string(": its folder ") + year.folder() +
                             " is not the one the year was opened from",
                         0),
              0u)
        << told;
    EXPECT_EQ(told.find("cannot be opened"), std::string::npos) << told;
    EXPECT_EQ(told.find("copy"), std::string::npos) << told;
    EXPECT_EQ(told.find("moved or replaced"), std::string::npos) << told;
    EXPECT_EQ(boxes.size(), 1u) << "told more than once: " << boxes.back();
    automation::ClearResponder();
    int row = -1;
    EXPECT_NE(FindTransaction(static_cast<int>(next), &row), 1) << "saved";
    fs::remove_all(year.folder() + ".before");
  }
}

}  // namespace
