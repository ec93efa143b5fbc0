// What the register grid shows never parts from the books: the running
// balance beyond the typed amounts' limits, amounts beyond their field's
// limits told before they are taken, rows in date order after a save,
// pastes and undo only through the row being edited, the row a click
// chose after a save, columns dragged to no width, the calculator and the
// column tips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/AppTestUtil.h"
#include "common/DateEdit.h"
#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/controls/GXPopupCalculator.h"
#include "grid/core/GXToolTipProxy.h"
#include "platform/host/Keys.h"
#include "platform/testing/Automation.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Window.h"
#include "registers/GridCellTypes.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "res/resource.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

std::string Value(CTransGrid* grid, ROWCOL row, ROWCOL col) { return std::string(grid->GetCellValue(row, col)); }

// The text a cell shows while it is not being edited.
std::string Shown(CTransGrid* grid, ROWCOL row, ROWCOL col) {
  CGXStyle style;
  grid->ComposeStyleRowCol(row, col, style);
  CString text;
  grid->GetRegisteredControl(style.GetControl())->GetControlText(text, row, col, nullptr, style);
  return std::string(text);
}

ROWCOL CurrentRow(CTransGrid* grid) {
  ROWCOL row = 0, col = 0;
  grid->GetCurrentCell(row, col);
  return row;
}

// The grid row of transaction `id`; 0 when none shows it.
ROWCOL RowOf(CTransGrid* grid, LONG id) {
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r)
    if (!grid->GetCellValue(r, kColId).IsEmpty() && std::atol(grid->GetCellValue(r, kColId)) == id) return r;
  return 0;
}

// The first transaction row of the register with an amount in `col`.
ROWCOL FirstRowWith(CTransGrid* grid, ROWCOL col) {
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r)
    if (!grid->GetCellValue(r, kColId).IsEmpty() && !grid->GetCellValue(r, col).IsEmpty()) return r;
  return 0;
}

void PutOnClipboard(HWND owner, const char* text) {
  ASSERT_TRUE(::OpenClipboard(owner));
  ::EmptyClipboard();
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
  std::strcpy(static_cast<char*>(::GlobalLock(mem)), text);
  ::GlobalUnlock(mem);
  ::SetClipboardData(CF_TEXT, mem);
  ::CloseClipboard();
}

// Every row after "Opening Balance" is in date order, and each balance is
// the one before it plus the row's deposit less its withdrawal.
void ExpectDateOrderAndBalances(CTransGrid* grid) {
  CDate8 dates;
  CString previous;
  for (ROWCOL r = 2; r <= grid->GetRowCount(); ++r) {
    const CString date = grid->GetCellValue(r, kColDate);
    // A fresh row not yet saved has no place of its own.
    if (date.IsEmpty() || grid->GetCellValue(r, kColBalance).IsEmpty()) continue;
    const CString stored = dates.ToStored(date);
    EXPECT_LE(std::strcmp(previous, stored), 0) << "row " << r << " dated " << date << " after " << previous;
    previous = stored;
    const long before = std::atol(grid->GetCellValue(r - 1, kColBalance));
    const long moved = std::atol(grid->GetCellValue(r, kColDeposit)) - std::atol(grid->GetCellValue(r, kColWithdrawal));
    EXPECT_EQ(std::atol(grid->GetCellValue(r, kColBalance)), before + moved) << "row " << r;
  }
}

class RegisterScreenTest : public ScreenTest {
 protected:
  void TearDown() override {
    automation::ClearResponder();
    ScreenTest::TearDown();
  }
  int Run(int number, std::function<void(HWND)> script) {
    automation::OnDialog("Account Register", std::move(script), IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(number);
    return static_cast<int>(dlg.DoModal());
  }
  // Leaves without saving whatever the script left in edit.
  static void CloseDiscarding(HWND h) {
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  }
  // Inserts a row and types a deposit into it, unsaved.
  static ROWCOL TypeDeposit(HWND h, const char* date, const char* amount) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    const ROWCOL row = CurrentRow(grid);
    if (date != nullptr) TypeIntoCell(grid, row, kColDate, date);
    TypeIntoCell(grid, row, kColDescription, "Entry");
    TypeIntoCell(grid, row, kColDeposit, amount);
    TypeIntoCell(grid, row, kColSupport, "520");
    TypeIntoCell(grid, row, kColNotes, "typed");
    return row;
  }
  fixture::FiscalYear fy;
};

TEST_F(RegisterScreenTest, TheBalanceColumnShowsBalancesBeyondTheTypedLimits) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    const ROWCOL row = CurrentRow(grid);
    TypeIntoCell(grid, row, kColWithdrawal, "99999.99");
    TypeIntoCell(grid, row, kColNotes, "x");
    const long balance = std::atol(grid->GetCellValue(row, kColBalance));
    ASSERT_LT(balance, -999999) << "the row's balance lies below the typed minimum";
    EXPECT_EQ(Shown(grid, row, kColBalance), std::string(FormatDollars(balance, 1)));
    CloseDiscarding(h);
  });
}

// An amount cell that is typed into shows its amount within the typed
// limits even when the books hold more (a year converted from an older
// version): a deposit of 123456.78 shows as 99999.99, while the balance
// beside it, a cell no one types into, shows what the books hold.
TEST_F(RegisterScreenTest, AnAmountCellShowsAStoredAmountWithinItsLimits) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 12345678, nullptr, "Legacy");
  d->lines[0].account = 520;
  d->lines[0].amount = 12345678;
  d->lines[0].factor = 1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  const LONG id = t.id;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = RowOf(grid, id);
    ASSERT_NE(row, 0u);
    ASSERT_NE(CurrentRow(grid), row);
    EXPECT_EQ(Value(grid, row, kColDeposit), "12345678");
    EXPECT_EQ(Shown(grid, row, kColDeposit), "$ 99999.99");
    const long balance = std::atol(grid->GetCellValue(row, kColBalance));
    ASSERT_GT(balance, 9999999);
    EXPECT_EQ(Shown(grid, row, kColBalance), std::string(FormatDollars(balance, 1)));
    ClickOn(h, IDCANCEL);
  });
}

// A typed amount beyond its field's limits is taken as the nearest limit
// only after the treasurer is told the range, naming the field.
TEST_F(RegisterScreenTest, AnAmountBeyondTheLimitsIsToldBeforeItIsTaken) {
  const struct {
    ROWCOL col;
    const char* typed;
    const char* message;  // empty: none
    const char* stored;
  } cases[] = {
      {kColDeposit, "123456.78", "Deposit:  Value out of range (-9999.99 - 99999.99)", "9999999"},
      {kColWithdrawal, "99999999999.99", "Withdrawal:  Value out of range (-9999.99 - 99999.99)", "9999999"},
      {kColDeposit, "-12345", "Deposit:  Value out of range (-9999.99 - 99999.99)", "-999999"},
      {kColWithdrawal, "99999.99", "", "9999999"},
  };
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickOn(h, IDC_TRG_INSERT);
    const ROWCOL row = CurrentRow(grid);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      if (*c.message != '\0') automation::ExpectMessageBox("Warning", c.message, IDOK);
      TypeIntoCell(grid, row, c.col, c.typed);
      TypeIntoCell(grid, row, kColNotes, "x");
      EXPECT_TRUE(automation::PendingExpectations().empty()) << "the range was told on leaving the cell";
      EXPECT_EQ(Value(grid, row, c.col), c.stored);
    }
    CloseDiscarding(h);
  });
}

TEST_F(RegisterScreenTest, TheFormsAmountBeyondItsLimitsIsToldBeforeItIsTaken) {
  RunTransactionFormOn(101, [](HWND h) {
    TypeIntoField(h, IDC_TRN_AMOUNT, "123456789.99");
    automation::ExpectMessageBox("Warning", "Amount:  Value out of range (-9999.99 - 99999.99)", IDOK);
    ClickOn(h, IDC_TRN_REMARKS);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(FieldText(h, IDC_TRN_AMOUNT), "$ 99999.99");
    automation::AlwaysAnswer("", "", ANSWER_NO);
    ClickOn(h, IDCANCEL);
  });
}

TEST_F(RegisterScreenTest, APassbookSplitAmountBeyondItsLimitsIsToldBeforeItIsTaken) {
  auto d = NewSupportTransaction(3500);
  automation::OnDialog("PassBook Split", [](HWND p) {
    const int holder = PassbookHolderRow(p, "Smith");
    ASSERT_GE(holder, 0);
    automation::ExpectMessageBox("Warning", "Cash:  Value out of range (-999.99 - 9999.99)", IDOK);
    TypeIntoPassbookField(p, IDC_PBS_CASH0 + holder, "12345.67");
    EXPECT_TRUE(automation::PendingExpectations().empty());
    ClickOn(p, IDCANCEL);
  }, IDABORT);
  RunPassbookSplit(-1, 101, 620, &d->transaction.amount, &d->splits[0], d->shares[0]);
}

// A saved row takes its place by date, and the running balances follow.
TEST_F(RegisterScreenTest, ASavedRowTakesItsPlaceByDate) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ASSERT_GE(grid->GetRowCount(), 3u) << "the fixture's register has transactions";
    // A new row dated on the year's first day goes to the top.
    const CString first = FormatDateShort(FiscalStartDate, DF_YYYYMMDD);
    TypeDeposit(h, first, "7.00");
    const LONG added = NextTransId;
    ClickOn(h, IDC_TRG_SAVE);
    ASSERT_EQ(NextTransId, added + 1) << "the row was saved";
    EXPECT_EQ(RowOf(grid, added), 2u);
    ExpectDateOrderAndBalances(grid);
    // The fresh row that followed is left untouched.
    ClickCell(grid, 2, kColNotes);
    // Its date changed to the year's last day: it goes to the bottom.
    TypeIntoCell(grid, 2, kColDate, FormatDateShort(FiscalEndDate, DF_YYYYMMDD));
    ClickOn(h, IDC_TRG_SAVE);
    ASSERT_TRUE(grid->IsRowClean());
    EXPECT_GT(RowOf(grid, added), 2u);
    ExpectDateOrderAndBalances(grid);
    EXPECT_EQ(std::atol(grid->GetCellValue(RowOf(grid, added), kColId)), added);
    EXPECT_EQ(CurrentRow(grid), RowOf(grid, added)) << "the treasurer stays on the saved transaction";
    CloseDiscarding(h);
  });
}

// Leaving a newly saved row by clicking another transaction lands there.
TEST_F(RegisterScreenTest, SavingOnTheWayToAnotherRowLandsOnThatRow) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL target = FirstRowWith(grid, kColWithdrawal);
    ASSERT_GT(target, 0u);
    const LONG chosen = std::atol(grid->GetCellValue(target, kColId));
    const ROWCOL rows = grid->GetRowCount();
    TypeDeposit(h, nullptr, "5.00");
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_YES);
    ClickCell(grid, target, kColDescription);
    EXPECT_EQ(grid->GetRowCount(), rows + 1) << "the saved row and no blank row";
    EXPECT_EQ(CurrentRow(grid), RowOf(grid, chosen));
    EXPECT_TRUE(grid->IsRowClean());
    CloseDiscarding(h);
  });
}

// A paste on a saved row goes through the cell's editing: the row becomes
// modified and the amount is read as typed; it never adds rows or columns.
// Cut and Delete likewise.
TEST_F(RegisterScreenTest, PasteCutAndDeleteOnASavedRowAreEditsOfTheRow) {
  const int transactions = TransTable.liveCount;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = FirstRowWith(grid, kColWithdrawal);
    ASSERT_GT(row, 0u);
    const ROWCOL rows = grid->GetRowCount(), cols = grid->GetColCount();
    PutOnClipboard(h, "12.34");
    grid->SetFocus();
    grid->SetCurrentCell(row, kColWithdrawal);
    automation::PumpUntilIdle();
    automation::PressKey('V', false, true);
    automation::PumpUntilIdle();
    EXPECT_TRUE(grid->CanSaveRow()) << "the row is modified";
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColWithdrawal), "1234");
    // Several lines on a cell: no rows or columns come of them.
    PutOnClipboard(h, "1\t2\t3\n4\t5\t6\n7\t8\t9\n");
    grid->SetCurrentCell(row, kColCleared);
    automation::PumpUntilIdle();
    automation::PressKey('V', false, true);
    automation::PumpUntilIdle();
    EXPECT_EQ(grid->GetRowCount(), rows);
    EXPECT_EQ(grid->GetColCount(), cols);
    // Leaving asks; No puts the saved amount back.
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_NO);
    grid->SetCurrentCell(1, kColDescription);
    automation::PumpUntilIdle();
    EXPECT_NE(Value(grid, row, kColWithdrawal), "1234");
    // Cutting or clearing a cell nobody is editing changes nothing of the
    // row: the grid never empties a cell behind the store's back.
    const struct {
      ROWCOL col;
      UINT key;
      bool ctrl;
    } keys[] = {{kColDescription, 'X', true}, {kColCleared, 'X', true}, {kColCleared, VK_DELETE, false},
                {kColSupport, VK_DELETE, false}};
    for (const auto& k : keys) {
      SCOPED_TRACE(k.col);
      const std::string before = Value(grid, row, k.col);
      grid->SetCurrentCell(row, k.col);
      automation::PumpUntilIdle();
      automation::PressKey(k.key, false, k.ctrl);
      automation::PumpUntilIdle();
      EXPECT_TRUE(Value(grid, row, k.col) == before || grid->CanSaveRow()) << "changed only as an edit of the row";
      if (grid->CanSaveRow()) automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
      grid->SetCurrentCell(1, kColDescription);
      automation::PumpUntilIdle();
      EXPECT_EQ(Value(grid, row, k.col), before);
    }
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(TransTable.liveCount, transactions);
}

// Undo never reaches past the row being edited: a deleted or saved
// transaction stays as the store has it.
TEST_F(RegisterScreenTest, UndoNeverBringsBackASavedOrDeletedTransaction) {
  const int transactions = TransTable.liveCount;
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    const ROWCOL row = FirstRowWith(grid, kColWithdrawal);
    ASSERT_GT(row, 0u);
    const LONG deleted = std::atol(grid->GetCellValue(row, kColId));
    grid->SetFocus();
    grid->SetCurrentCell(row, kColDescription);
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "Do you really want to delete", ANSWER_YES);
    ClickOn(h, IDC_TRG_DELETE);
    ASSERT_EQ(RowOf(grid, deleted), 0u);
    ASSERT_EQ(TransTable.liveCount, transactions - 1);
    const ROWCOL rows = grid->GetRowCount();
    const long balance = std::atol(grid->GetCellValue(rows, kColBalance));
    // On a cell no editor takes the key, Ctrl+Z is the grid's.
    grid->SetFocus();
    grid->SetCurrentCell(std::min(row, rows), kColCleared);
    automation::PumpUntilIdle();
    for (int i = 0; i < 10; ++i) {
      automation::PressKey('Z', false, true);
      automation::PumpUntilIdle();
    }
    EXPECT_EQ(grid->GetRowCount(), rows);
    EXPECT_EQ(RowOf(grid, deleted), 0u);
    EXPECT_EQ(std::atol(grid->GetCellValue(rows, kColBalance)), balance);
    EXPECT_TRUE(grid->IsRowClean());
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(TransTable.liveCount, transactions - 1);
}

// A column dragged to no width comes back with a double click on its
// boundary; the columns the register hides stay hidden.
TEST_F(RegisterScreenTest, AColumnDraggedToNoWidthComesBack) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ASSERT_NE(grid->m_pHideCellsImp, nullptr);
    // What dragging the Description column's edge onto its left edge leaves.
    grid->HideCols(kColDescription, kColDescription, TRUE);
    ASSERT_TRUE(grid->IsColHidden(kColDescription));
    const struct {
      ROWCOL after;   // the column whose left boundary is double-clicked
      ROWCOL hidden;  // the zero-width column there
      bool comesBack;
    } cases[] = {{kColWithdrawal, kColDescription, true}, {kColDate, kColId, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.hidden);
      const CRect header = grid->CalcCellRect(0, c.after);
      automation::AdvanceClock(600);
      automation::DoubleClick(grid->GetSafeHwnd(), CPoint(header.left + 3, header.CenterPoint().y));
      automation::PumpUntilIdle();
      EXPECT_EQ(!grid->IsColHidden(c.hidden), c.comesBack);
    }
    ClickOn(h, IDCANCEL);
  });
  // A system account's register has no Withdrawal column: a double click
  // on the edge before it brings none back.
  Run(900, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ASSERT_TRUE(grid->IsColHidden(kColWithdrawal));
    const CRect header = grid->CalcCellRect(0, kColDescription);
    automation::AdvanceClock(600);
    automation::DoubleClick(grid->GetSafeHwnd(), CPoint(header.right - 2, header.CenterPoint().y));
    automation::PumpUntilIdle();
    EXPECT_TRUE(grid->IsColHidden(kColWithdrawal));
    ClickOn(h, IDCANCEL);
  });
}

// The calculator of an amount cell goes with its window; the column tips
// wrap at their line breaks.
TEST_F(RegisterScreenTest, TheCalculatorOwnsItselfAndTipsWrap) {
  Run(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    auto* proxy = dynamic_cast<CGXToolTipCtrlProxy*>(grid->GetToolTipProxy());
    ASSERT_NE(proxy, nullptr);
    ASSERT_NE(proxy->GetToolTipCtrl(), nullptr);
    EXPECT_EQ(proxy->GetToolTipCtrl()->GetMaxTipWidth(), 32767);
    ClickOn(h, IDC_TRG_INSERT);
    const ROWCOL row = CurrentRow(grid);
    grid->SetCurrentCell(row, kColDeposit);
    automation::PumpUntilIdle();
    auto* cell = dynamic_cast<CGridDollar*>(grid->GetCurrentCellControl());
    ASSERT_NE(cell, nullptr);
    cell->OpenCalculator();
    automation::PumpUntilIdle();
    HWND popup = automation::FindByClass("GXBCalculator:800");
    ASSERT_NE(popup, nullptr);
    auto* calculator = dynamic_cast<CGXBPopupCalculator*>(CWnd::FromHandlePermanent(popup));
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(calculator->m_bAutoDelete);
    ::DestroyWindow(popup);
    automation::PumpUntilIdle();
    CloseDiscarding(h);
  });
}

}  // namespace
