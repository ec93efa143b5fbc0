// The balances a passbook split shows are the ones its transaction's save
// stores: the lines changed beside the line being split and what the
// transaction moved as stored are taken in, on every screen that opens it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Money.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/PassbookPreview.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/PassbookColumn.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

// The first test calls PassbookChangesBesideLine directly on altered copies of a stored check, and
// the second drives four screens and compares the balance on show with the stored one after the
// save. Both start from AddTwoLineCheck, and each needs a fiscal year set up before it.
class PassbookPreviewTest : public ScreenTest {};

// A check of 35.00 on 101 in two lines: camping 25.00 taken from Anna's
// passbook, fundraising 10.00 without a split. Its id.
LONG AddTwoLineCheck() {
  return AddCheckOfLines("Troop trip", {{620, 2500}, {520, 1000}}, [](TransactionDetail& d) {
    // Splits and shares go by the line's index, so index 0 throughout ties Anna's 2500 cents to
    // the camping line, which they cover in full.
    d.lines[0].split = 1;
    d.splits[0].factor = PassbookSplitFactor(101, -1);
    d.shares[0][fixture::kAnna].accountAmount = 2500;
  });
}

TEST_F(PassbookPreviewTest, WhatTheSaveMovesBesideALineIsTheOtherLinesLessTheStoredTransaction) {
  fixture::FiscalYear fy;
  const LONG id = AddTwoLineCheck();
  const int factor = PassbookSplitFactor(101, -1);
  const struct Case {
    const char* name;
    std::function<void(TransactionDetail&)> change;
    int slot;
    // Only members with a nonzero move are listed. The stored check moved Anna by -2500, so
    // undoing it gives +2500. With slot 0 that is all that counts; with slot 1 the camping line's
    // own -2500 joins it and the two cancel to nothing.
    std::map<int, long long> moves;  // member row -> what the save moves beyond the store
  } cases[] = {
      {"the stored line split again", [](TransactionDetail&) {}, 0, {{fixture::kAnna, 2500}}},
      {"a line beside the stored split", [](TransactionDetail&) {}, 1, {}},
      {"a line beside the split taken away", [](TransactionDetail& d) { d.lines[0].split = 0; }, 1,
       {{fixture::kAnna, 2500}}},
      {"a new line beside the split moved to Ben",
       [](TransactionDetail& d) {
         // Slot -1 leaves out no line: undoing the stored check gives Anna +2500, and the changed
         // split takes 2500 from Ben.
         d.shares[0][fixture::kAnna].accountAmount = 0;
         d.shares[0][fixture::kBen].accountAmount = 2500;
       },
       -1, {{fixture::kAnna, 2500}, {fixture::kBen, -2500}}},
      {"a line beside a split on a reserve",
       [](TransactionDetail& d) {
         // Ben's 900 must not show up in the moves: with the line on 710 its shares are not
         // counted as passbook moves, and just the undoing of Anna's stored 2500 is left.
         d.lines[0].account = 710;
         d.shares[0][fixture::kBen].accountAmount = 900;
       },
       1, {{fixture::kAnna, 2500}}},
      {"a transaction not stored yet",
       [](TransactionDetail& d) { d.transaction.id = NextTransId + 50; }, 1, {{fixture::kAnna, -2500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded anew for each case, so one case's change doesn't reach the next; the store itself
    // keeps the check as first added.
    auto working = StoredTransaction(id);
    c.change(*working);
    const std::vector<long long> moves = PassbookChangesBesideLine(*working, c.slot, factor);
    ASSERT_EQ(moves.size(), static_cast<size_t>(kMemberSlots));
    for (int m = 0; m < kMemberSlots; ++m) {
      const auto it = c.moves.find(m);
      // A member the case doesn't list must come out as zero, so a move put on the wrong member
      // fails too.
      EXPECT_EQ(moves[static_cast<size_t>(m)], it == c.moves.end() ? 0 : it->second) << "member " << m;
    }
  }
}

// Balance fields by the row a holder has in the split, the same row that is added to IDC_PBS_ACCT0
// for the share.
const int kBalances[] = {IDC_PBS_BAL0, IDC_PBS_BAL1, IDC_PBS_BAL2, IDC_PBS_BAL3};

// The passbook split that opens next: Anna's share typed as 5.00 (the
// passbooks' column of a check), her balance as it then shows into
// `shown`, closed.
void SplitAnna(std::string* shown) {
  // This only sets up the answer, so it has to be called before the click that opens the split,
  // and `shown` must live until then.
  automation::OnDialog("PassBook Split", [shown](HWND p) {
    const int row = PassbookHolderRow(p, "Smith");
    // A failure here leaves only this callback, with `shown` still empty; the check for an empty
    // text after the screen has run catches that as well.
    ASSERT_GE(row, 0);
    TypeIntoPassbookField(p, IDC_PBS_ACCT0 + row, "5");
    *shown = FieldText(p, kBalances[row]);
    ClickOn(p, IDCANCEL);
  }, IDABORT);
}

// Every screen that splits a line among passbooks, the two lines' check
// loaded: the camping line's split is taken away, then fundraising's split
// gives Anna 5.00. What the split shows for her is what the save stores.
TEST_F(PassbookPreviewTest, TheBalanceASplitShowsIsTheOneTheSaveStores) {
  // With B as Anna's balance before the check, the store holds B - 25.00 when the split opens.
  // Taking camping's split away and giving 5.00 must show B - 5.00; a preview blind to the removed
  // split would show B - 30.00.
  const struct Screen {
    const char* name;
    std::function<void(LONG id, std::string* shown)> run;
  } kScreens[] = {
      {"support grid",
       [](LONG id, std::string* shown) {
         auto d = StoredTransaction(id);
         RunSupportGrid(*d, 101, [&](HWND h) {
           auto* lines = dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(h, IDC_SGR_GRID)));
           ClickCell(lines, 1, kSuppColNotes);
           automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_YES);
           ClickCell(lines, 1, kSuppColPassbook);
           // Camping's row is saved before fundraising's split opens, so that the split's balance
           // can take its removal in.
           ClickOn(h, IDC_SGR_SAVE);
           ClickCell(lines, 2, kSuppColNotes);
           SplitAnna(shown);
           ClickCell(lines, 2, kSuppColPassbookButton);
           ClickOn(h, IDC_SGR_SAVE);
           ClickOn(h, IDCANCEL);
         });
         int row = -1;
         // The support grid works on the test's own copy `d`, so the test stores it here itself;
         // the other screens store through their own buttons.
         FindTransaction(static_cast<int>(id), &row);
         EXPECT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
       }},
      {"support splits",
       [](LONG id, std::string* shown) {
         RunTransactionFormOn(101, [&](HWND h) {
           EditFormRow(h, "Troop trip");
           automation::OnDialog("Support Account Split", [&](HWND s) {
             HWND list = GetDlgItem(s, IDC_TRN_LIST);
             ClickListRow(list, 0);
             ClickOn(s, IDC_TRN_EDIT);
             ClickOn(s, IDC_TRN_PBCHECK);
             // Post on `s` enters the line in the support split; the transaction is stored by the
             // later Post on `h`.
             ClickOn(s, IDC_TRN_POST);
             ClickListRow(list, 1);
             ClickOn(s, IDC_TRN_EDIT);
             SplitAnna(shown);
             ClickOn(s, IDC_TRN_PBSPLIT);
             ClickOn(s, IDC_TRN_POST);
             ClickOn(s, IDCANCEL);
           }, IDABORT);
           ClickOn(h, IDC_TRN_SPLIT);
           ClickOn(h, IDC_TRN_POST);
           ClickOn(h, IDCANCEL);
         });
         (void)id;
       }},
      {"form",
       [](LONG, std::string* shown) {
         RunTransactionFormOn(101, [&](HWND h) {
           EditFormRow(h, "Troop trip");
           automation::ExpectMessageBox("", "Do you really want to discard the multiple-account entries", ANSWER_YES);
           // Choosing one account drops both lines and camping's split with them, so Anna's 5.00
           // is then split from a check wholly on 520.
           Choose(h, IDC_TRN_SUPPORT, "520 /");
           SplitAnna(shown);
           ClickOn(h, IDC_TRN_PBSPLIT);
           ClickOn(h, IDC_TRN_POST);
           ClickOn(h, IDCANCEL);
         });
       }},
      {"register grid",
       [](LONG, std::string* shown) {
         typing::RunGridOn(101, [&](HWND h) {
           CTransGrid* grid = typing::GridOf(h);
           const ROWCOL row = typing::GridRowOf(grid, "Troop trip");
           automation::ExpectMessageBox("", "Do you really want to discard the multiple-account entries", ANSWER_YES);
           ClickCell(grid, row, kColSupport);
           automation::TypeText("520");
           // Leaving the support cell ends the typing of 520, before the passbook button is
           // clicked.
           ClickCell(grid, row, kColNotes);
           SplitAnna(shown);
           ClickCell(grid, row, kColPassbookButton);
           ClickOn(h, IDC_TRG_SAVE);
         });
       }},
  };
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    // All the screens run within one test, so windows, transfer defaults and the year are set up
    // again for each; otherwise one screen's save would change the next one's starting balance.
    automation::ResetWindows();
    ResetXferDefaults();
    fixture::FiscalYear fy;
    const LONG id = AddTwoLineCheck();
    std::string shown;
    screen.run(id, &shown);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown, std::string(FormatDollars(fixture::FiscalYear::MemberBalance(fixture::kAnna), 0)));
  }
}

}  // namespace
