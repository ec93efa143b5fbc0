// A share that takes a member's reserve below zero is asked about at the
// save, in every screen that saves a transaction or one of its lines (the
// form, the register grid, the support grid, the support split), through
// one table: the question names the member, the reserve and the amounts;
// Yes saves the share as typed; No saves nothing and returns to the
// passbook split, where a smaller share then saves without a question. A
// share within what the reserve holds for the member asks nothing. The
// fixture's Anna holds 30.00 in the camp reserve (710).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/TransStore.h"

namespace {

using namespace typing;

using ReserveQuestionTest = ScreenTest;

const char* const kQuestion =
    "Passbook split:  Smith, Anna's share takes $40.00 from reserve account 710 (Camp Reserve), which holds $30.00 "
    "for Smith, Anna: the reserve would stand below zero, at ($10.00).";

// The screens, each typing a check of 101 whose line on camping (620)
// draws 40.00 on the camp reserve, Anna's share of it `share` typed into
// its passbook split, and saving it: the question's answers are set up by
// `expect` just before the save; after No (`again`) the save is clicked
// once more. In the support lines' screens the check holds a second line
// of 10.00, and the first is saved in the support lines' own screen.
struct Screen {
  const char* name;
  std::function<void(const char* share, const std::function<void()>& expect, bool again)> enter;
};

// Anna's share of `share` typed into the passbook split that `open`
// opens.
void SplitTyped(const char* share, const std::function<void()>& open) {
  automation::OnDialog("PassBook Split", FillPassbook({{"Smith", IDC_PBS_ACCT0, share}}), IDABORT);
  open();
}

std::vector<Screen> Screens() {
  const Entry single{"Camp store", 101, "Withdrawal", "40.00", "620", "710"};
  return {
      {"the form",
       [single](const char* share, const std::function<void()>& expect, bool again) {
         RunFormOn(101, [&](HWND h) {
           FormType(h, single, "103");
           SplitTyped(share, [h] { ClickOn(h, IDC_TRN_PBSPLIT); });
           expect();
           ClickOn(h, IDC_TRN_POST);
           if (again) ClickOn(h, IDC_TRN_POST);
         });
       }},
      {"the register grid",
       [single](const char* share, const std::function<void()>& expect, bool again) {
         RunGridOn(101, [&](HWND h) {
           const ROWCOL row = GridType(h, single, "103");
           SplitTyped(share, [h, row] { ClickCell(GridOf(h), row, kColPassbookButton); });
           expect();
           ClickOn(h, IDC_TRG_SAVE);
           if (again) ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support grid",
       [](const char* share, const std::function<void()>& expect, bool again) {
         RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = GridOf(h);
           ClickOn(h, IDC_TRG_INSERT);
           const ROWCOL row = CurrentRowOf(grid);
           TypeIntoCell(grid, row, kColNumber, "103");
           TypeIntoCell(grid, row, kColDate, "03/15/08");
           TypeIntoCell(grid, row, kColDescription, "Camp supplies");
           TypeIntoCell(grid, row, kColWithdrawal, "50.00");
           automation::OnDialog(
               "Support Account",
               [&](HWND s) {
                 auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(s, IDC_SGR_GRID)));
                 ASSERT_NE(lines, nullptr);
                 const auto line = [&](const char* amount, bool drawn) {
                   ClickOn(s, IDC_SGR_INSERT);
                   ROWCOL r = 0, c = 0;
                   lines->GetCurrentCell(r, c);
                   TypeIntoCell(lines, r, kSuppColSupport, "620");
                   TypeIntoCell(lines, r, kSuppColAmount, amount);
                   if (drawn) {
                     TypeIntoCell(lines, r, kSuppColReserve, "710");
                     SplitTyped(share, [lines, r] { ClickCell(lines, r, kSuppColPassbookButton); });
                   }
                   TypeIntoCell(lines, r, kSuppColNotes, "");
                   if (drawn) expect();
                   ClickOn(s, IDC_SGR_SAVE);
                   if (drawn && again) ClickOn(s, IDC_SGR_SAVE);
                 };
                 line("40.00", true);
                 line("10.00", false);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           TypeIntoCell(grid, row, kColSupport, "Split");
           TypeIntoCell(grid, row, kColNotes, "");
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
      {"the support split",
       [](const char* share, const std::function<void()>& expect, bool again) {
         RunFormOn(101, [&](HWND h) {
           TypeIntoField(h, IDC_TRN_NUMBER, "103");
           TypeIntoField(h, IDC_TRN_DATE, "03/15/08");
           TypeIntoField(h, IDC_TRN_DESCR, "Camp supplies");
           Choose(h, IDC_TRN_TYPE, "Withdrawal");
           TypeIntoField(h, IDC_TRN_AMOUNT, "50.00");
           ClickOn(h, IDC_TRN_REMARKS);
           automation::OnDialog(
               "Support Account Split",
               [&](HWND s) {
                 const auto line = [&](const char* amount, bool drawn) {
                   Choose(s, IDC_TRN_SUPPORT, "620 /");
                   TypeIntoField(s, IDC_TRN_AMOUNT, amount);
                   ClickOn(s, IDC_TRN_REMARKS);
                   if (drawn) {
                     Choose(s, IDC_TRN_RESERVE, "710 /");
                     SplitTyped(share, [s] { ClickOn(s, IDC_TRN_PBSPLIT); });
                     expect();
                   }
                   ClickOn(s, IDC_TRN_POST);
                   if (drawn && again) ClickOn(s, IDC_TRN_POST);
                 };
                 line("40.00", true);
                 line("10.00", false);
                 ClickOn(s, IDCANCEL);
               },
               IDABORT);
           Choose(h, IDC_TRN_SUPPORT, "Split");
           ClickOn(h, IDC_TRN_POST);
         });
       }},
  };
}

// The passbook split the question returns to, its share made 30.00.
void ReturnsToTheSplit() {
  automation::OnDialog(
      "PassBook Split",
      [](HWND p) {
        const int row = PassbookHolderRow(p, "Smith");
        ASSERT_GE(row, 0);
        TypeIntoPassbookField(p, IDC_PBS_ACCT0 + row, "30");
        ClickOn(p, IDCANCEL);
      },
      IDABORT);
}

// What the camp reserve holds for Anna.
long long AnnasReserve() {
  std::vector<MemberReserve> reserves;
  EXPECT_EQ(MemberReservesOf(fixture::kAnna, &reserves), 1);
  for (const MemberReserve& r : reserves)
    if (r.account == 710) return r.amount;
  return 0;
}

TEST_F(ReserveQuestionTest, EveryScreenAsksAboutAShareThatTakesAReserveBelowZero) {
  const struct {
    const char* what;
    const char* share;
    int answer;         // 0: not asked
    long long reserve;  // Anna's, after the save
  } cases[] = {
      {"within what Anna holds", "30", 0, 0},
      {"beyond it, kept", "40", ANSWER_YES, -1000},
      {"beyond it, taken back to the split", "40", ANSWER_NO, 0},
  };
  for (const Screen& screen : Screens()) {
    SCOPED_TRACE(screen.name);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      fixture::FiscalYear year;
      // What a split shorter than its line asks at its Close.
      automation::AlwaysAnswer("Question", "carry", ANSWER_NO);
      screen.enter(
          c.share,
          [&c] {
            if (c.answer != 0) automation::ExpectMessageBox("Question", kQuestion, c.answer);
            if (c.answer == ANSWER_NO) ReturnsToTheSplit();
          },
          c.answer == ANSWER_NO);
      automation::ClearResponder();
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
      EXPECT_EQ(AnnasReserve(), c.reserve);
      int row = -1;
      EXPECT_EQ(FindTransaction(static_cast<int>(NextTransId - 1), &row), 1) << "saved";
    }
  }
}

}  // namespace
