// The register grid's cells as the treasurer uses them: keys and mouse of
// the number, date, description, amount and account cells, the description
// that fills a row from the last transaction it named, and the passbook
// and dues paths with no passbook data left behind by a line that lost
// its split.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "app/AppTestUtil.h"
#include "common/AmountEdit.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransGDlg.h"
#include "registers/TransGrid.h"
#include "registers/TransRules.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/SplitStore.h"
#include "store/KeyTable.h"
#include "store/Xfer.h"
#include "store/XferDefaults.h"

namespace {

CTransGrid* GridOf(HWND dlg) {
  return dynamic_cast<CTransGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_TRG_GRID)));
}

std::string Text(CTransGrid* grid, ROWCOL row, ROWCOL col) { return std::string(grid->GetCellText(row, col)); }
std::string Value(CTransGrid* grid, ROWCOL row, ROWCOL col) { return std::string(grid->GetCellValue(row, col)); }

// The text of the current cell's edit window.
std::string Shown(CTransGrid* grid) {
  CString text;
  if (CGXControl* control = grid->GetCurrentCellControl()) control->GetValue(text);
  return std::string(text);
}

void RightClick(CTransGrid* grid, ROWCOL row, ROWCOL col) {
  automation::AdvanceClock(600);
  automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(row, col).CenterPoint(), 1);
  automation::PumpUntilIdle();
}

class RegisterCellsTest : public ScreenTest {
 protected:
  // Runs the register of 101 with a fresh row inserted; `script` gets the
  // dialog, the grid and the new row.
  int RunWithNewRow(std::function<void(HWND, CTransGrid*, ROWCOL)> script) {
    automation::OnDialog("Account Register", [&](HWND h) {
      ClickOn(h, IDC_TRG_INSERT);
      CTransGrid* grid = GridOf(h);
      ROWCOL row = 0, col = 0;
      grid->GetCurrentCell(row, col);
      script(h, grid, row);
    }, IDABORT);
    CTransGDlg dlg;
    dlg.m_account = fixture::FiscalYear::Account(101);
    return static_cast<int>(dlg.DoModal());
  }
  // Leaves the dialog, throwing the row away.
  static void CloseDiscarding(HWND h) {
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  }
  fixture::FiscalYear fy;
};

TEST_F(RegisterCellsTest, KeysOfTheNumberDateDescriptionAmountAndAccountCells) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    // N over the whole number asks for the next free one.
    TypeIntoCell(grid, row, kColNumber, "N");
    EXPECT_TRUE(AllDigits(Text(grid, row, kColNumber).c_str())) << Text(grid, row, kColNumber);
    EXPECT_NE(Text(grid, row, kColNumber), "");
    // + moves the date a day on, across the year's end.
    TypeIntoCell(grid, row, kColDate, "12/31/08");
    automation::TypeText("+");
    automation::PumpUntilIdle();
    EXPECT_EQ(Shown(grid), "01/01/09");
    // A month and day alone become a whole date on leaving the cell.
    TypeIntoCell(grid, row, kColDate, "3/15");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColDate), "03/15/08");
    EXPECT_EQ(Value(grid, row, kColMonth), "Mar");
    // The description completes from the register's earlier descriptions:
    // the rest stays selected, and the next key replaces it.
    TypeIntoCell(grid, row, kColDescription, "O");
    EXPECT_EQ(Shown(grid), "Outfitters");
    automation::TypeText("x");
    automation::PumpUntilIdle();
    EXPECT_EQ(Shown(grid), "Ox");
    // An amount is stored in cents and shown in dollars once left.
    TypeIntoCell(grid, row, kColDeposit, "12.5");
    EXPECT_EQ(Shown(grid), "12.5");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColDeposit), "1250");
    CString shown;
    if (CGXControl* amount = grid->GetRegisteredControl(kGridDollarId))
      amount->GetControlText(shown, row, kColDeposit, "1250", CGXStyle());
    EXPECT_EQ(std::string(shown), "$ 12.50");
    // L over the whole amount recalls the last amount entered anywhere.
    LastAmount = 7.25;
    TypeIntoCell(grid, row, kColDeposit, "L");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColDeposit), "725");
    // The account cell completes a typed number.
    TypeIntoCell(grid, row, kColSupport, "52");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColSupport), "520");
    CloseDiscarding(h);
  });
}

// A click that makes a filled cell current selects what it holds, whatever
// the kind of cell, so that what is typed next replaces it; so does the
// first click into a cell Tab made current; a click inside a cell already
// being edited places the caret and typing goes in there.
// In the cell being edited, with the caret inside, a double click selects
// the word and a triple click the whole line: what is typed next replaces
// it too, and the next click then goes where it falls.
TEST_F(RegisterCellsTest, AClickIntoAFilledCellLetsWhatIsTypedReplaceIt) {
  struct Case {
    ROWCOL col;
    const char* held;
    const char* typed;
    const char* stored;
    int clicks = 0;  // in the cell being edited, after the click into it
  };
  const Case cases[] = {
      {kColWithdrawal, "135.00", "99", "9900"},
      {kColWithdrawal, "120.00", "135.00", "13500"},
      {kColDeposit, "12.50", "7", "700"},
      {kColDate, "12/01/08", "12/12/08", "12/12/08"},
      {kColNumber, "102", "9", "9"},
      {kColDescription, "Zither", "Yarn", "Yarn"},
      {kColSupport, "620", "520", "520"},
      {kColNotes, "old note", "new", "new"},
      {kColWithdrawal, "1500.00", "25.00", "2500", 3},
      {kColDeposit, "1500.00", "25.00", "2500", 2},
      {kColDescription, "Petty Cash", "Cash Box", "Cash Box", 3},
      {kColNotes, "Petty Cash", "Cash Box", "Cash Box", 3},
      {kColDate, "12/01/08", "12/12/08", "12/12/08", 3},
      {kColSupport, "620", "520", "520", 3},
  };
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.held) + ", " + std::to_string(c.clicks) + " clicks");
      const ROWCOL other = c.col == kColNotes ? kColDescription : kColNotes;
      TypeIntoCell(grid, row, c.col, c.held);
      ClickCell(grid, row, other);
      ClickCell(grid, row, c.col);
      if (c.clicks > 0) {
        ClickCell(grid, row, c.col);  // the caret inside
        automation::AdvanceClock(600);
        const CPoint at = grid->CalcCellRect(row, c.col).CenterPoint();
        for (int i = 0; i < c.clicks; ++i) automation::Click(grid->GetSafeHwnd(), at);
        automation::PumpUntilIdle();
      }
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      EXPECT_EQ(Shown(grid), c.typed);
      ClickCell(grid, row, other);
      ROWCOL now = 0, col = 0;
      grid->GetCurrentCell(now, col);
      EXPECT_EQ(col, other) << "the click after went where it fell";
      EXPECT_EQ(Value(grid, row, c.col), c.stored);
    }
    // Entered by Tab, the first click keeps the account selected.
    TypeIntoCell(grid, row, kColCleared, "");
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    ClickCell(grid, row, kColSupport);
    automation::TypeText("399");
    automation::PumpUntilIdle();
    EXPECT_EQ(Shown(grid), "399");
    // The cell is being edited: a second click keeps the figure.
    TypeIntoCell(grid, row, kColWithdrawal, "135.00");
    ClickCell(grid, row, kColNotes);
    ClickCell(grid, row, kColWithdrawal);
    ClickCell(grid, row, kColWithdrawal);
    automation::TypeText("1");
    automation::PumpUntilIdle();
    EXPECT_EQ(Shown(grid).size(), std::string("135.00").size() + 1) << Shown(grid);
    CloseDiscarding(h);
  });
}

// A click that brings the focus back to the grid selects what its current
// cell holds, as the first click into any field does: after Reset and
// after Save the cell the keys were in stays current.
TEST_F(RegisterCellsTest, AClickThatBringsTheFocusBackSelectsTheCurrentCell) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL) {
    const ROWCOL row = typing::GridRowOf(grid, "Camp store");
    for (int button : {IDC_TRG_RESET, IDC_TRG_SAVE}) {
      SCOPED_TRACE(button);
      ClickCell(grid, row, kColNotes);
      ClickCell(grid, row, kColDate);
      automation::TypeText("03/07/08");
      automation::PumpUntilIdle();
      if (button == IDC_TRG_RESET)
        automation::ExpectMessageBox("", "Do you really wish to discard your new data", ANSWER_YES);
      ClickOn(h, button);
      ClickCell(grid, row, kColDate);
      automation::TypeText("03/09/08");
      automation::PumpUntilIdle();
      EXPECT_EQ(Shown(grid), "03/09/08");
    }
    CloseDiscarding(h);
  });
}

// A year that has not begun yet: a new row, in the grid and in the form,
// is dated its first day.
TEST_F(RegisterCellsTest, ANewRowInAYearNotBegunIsDatedItsFirstDay) {
  TodayVsFiscalYear = -1;
  TheXferDefaults().transDate[0] = '\0';
  std::string form;
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    EXPECT_EQ(Value(grid, row, kColDate), "01/01/08");
    CloseDiscarding(h);
  });
  TheXferDefaults().transDate[0] = '\0';
  typing::RunFormOn(101, [&](HWND h) { form = FieldText(h, IDC_TRN_DATE); });
  EXPECT_EQ(form, "01/01/08");
  TodayVsFiscalYear = 0;
}

TEST_F(RegisterCellsTest, MouseOpensTheCalculatorTheDateMenuAndTheAccountMenu) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    // The calculator from the amount cell: its result is the amount.
    grid->SetCurrentCell(row, kColWithdrawal);
    automation::PumpUntilIdle();
    RightClick(grid, row, kColWithdrawal);
    automation::TypeText("12+30=");
    automation::PumpUntilIdle();
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColWithdrawal), "4200");
    // The date menu: Copy Date in one row, Paste Date after changing it.
    TypeIntoCell(grid, row, kColDate, "04/01/08");
    automation::ExpectMessageBox("", "Copy Date|Paste Date|Calendar", 1);
    RightClick(grid, row, kColDate);
    TypeIntoCell(grid, row, kColDate, "05/02/08");
    automation::ExpectMessageBox("", "Copy Date|Paste Date|Calendar", 2);
    RightClick(grid, row, kColDate);
    EXPECT_EQ(Shown(grid), "04/01/08");
    // The account menu asks Account Information for a new account.
    grid->SetCurrentCell(row, kColSupport);
    automation::PumpUntilIdle();
    bool opened = false;
    automation::OnDialog("Account Information", [&](HWND a) {
      opened = true;
      ClickOn(a, IDCANCEL);
    }, IDCANCEL);
    automation::ExpectMessageBox("", "Create New Account", 1);
    RightClick(grid, row, kColSupport);
    EXPECT_TRUE(opened);
    // Without room for accounts the menu is not offered at all.
    const size_t menus = automation::ModalLog().size();
    grid->SetAllowNewAccount(FALSE);
    RightClick(grid, row, kColSupport);
    EXPECT_EQ(automation::ModalLog().size(), menus);
    CloseDiscarding(h);
  });
}

TEST_F(RegisterCellsTest, ADescriptionUsedBeforeFillsTheAmountAndSupportOfItsLastTransaction) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    TypeIntoCell(grid, row, kColDescription, "Camp s");
    ClickCell(grid, row, kColNotes);
    EXPECT_EQ(Value(grid, row, kColDescription), "Camp store");
    EXPECT_EQ(Value(grid, row, kColWithdrawal), "5000");
    EXPECT_EQ(Value(grid, row, kColDeposit), "");
    EXPECT_EQ(Value(grid, row, kColSupport), "620");
    EXPECT_TRUE(grid->CanSaveRow());
    // A row that has its amount already is left as typed.
    ClickOn(h, IDC_TRG_SAVE);
    ROWCOL next = 0, col = 0;
    grid->GetCurrentCell(next, col);
    TypeIntoCell(grid, next, kColDeposit, "3.00");
    TypeIntoCell(grid, next, kColDescription, "Outf");
    ClickCell(grid, next, kColNotes);
    EXPECT_EQ(Value(grid, next, kColDeposit), "300");
    EXPECT_EQ(Value(grid, next, kColSupport), "");
    CloseDiscarding(h);
  });
}

// Types a deposit of `amount` on `support` into the row and opens its
// passbook split with the "..." button, where Anna and Ben get `anna` and
// `ben` dollars in cash.
void DepositWithSplit(CTransGrid* grid, ROWCOL row, const char* amount, const char* support, const char* anna,
                      const char* ben) {
  TypeIntoCell(grid, row, kColDescription, "Troop night");
  TypeIntoCell(grid, row, kColDeposit, amount);
  TypeIntoCell(grid, row, kColSupport, support);
  automation::OnDialog("PassBook Split", [=](HWND p) {
    TypeIntoPassbookField(p, IDC_PBS_CASH0 + PassbookHolderRow(p, "Smith"), anna);
    if (ben != nullptr) TypeIntoPassbookField(p, IDC_PBS_CASH0 + PassbookHolderRow(p, "Jones"), ben);
    ClickOn(p, IDCANCEL);
  }, IDABORT);
  ClickCell(grid, row, kColPassbookButton);
}

TEST_F(RegisterCellsTest, PassbookAndDuesPathsMoveTheMembersAndLeaveNoStaleSplit) {
  const int anna = fixture::FiscalYear::MemberBalance(fixture::kAnna);
  const int ben = fixture::FiscalYear::MemberBalance(fixture::kBen);
  const int dues = fixture::FiscalYear::Balance(599), income = fixture::FiscalYear::Balance(520);
  const int splits = SplitTable.freeCount;
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    // Fundraising earned by Anna and Ben.
    DepositWithSplit(grid, row, "10.00", "520", "6", "4");
    EXPECT_EQ(Value(grid, row, kColPassbook), "1");
    ClickOn(h, IDC_TRG_SAVE);
    // Income shared out with 5.00 left to the unit, then moved to dues:
    // dues may not leave a unit share, and the split opens again.
    ROWCOL next = 0, col = 0;
    grid->GetCurrentCell(next, col);
    DepositWithSplit(grid, next, "8.00", "520", "5", nullptr);
    automation::ExpectMessageBox("Warning", "There may not be a", IDOK);
    automation::OnDialog("PassBook Split", [](HWND p) {
      automation::ExpectMessageBox("", "On a dues deposit (account #599)", ANSWER_YES);
      ClickOn(p, IDCANCEL);
    }, IDABORT);
    TypeIntoCell(grid, next, kColSupport, "599");
    ClickCell(grid, next, kColNotes);
    EXPECT_EQ(Value(grid, next, kColDeposit), "500") << "the amount follows the shares";
    ClickOn(h, IDC_TRG_SAVE);
    // A split dropped with its check box or lost to a support account that
    // cannot have one posts nothing to the passbooks.
    grid->GetCurrentCell(next, col);
    DepositWithSplit(grid, next, "7.00", "520", "7", nullptr);
    automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_YES);
    ClickCell(grid, next, kColPassbook);
    EXPECT_EQ(Value(grid, next, kColPassbook), "0");
    ClickOn(h, IDC_TRG_SAVE);
    grid->GetCurrentCell(next, col);
    DepositWithSplit(grid, next, "9.00", "520", "9", nullptr);
    automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_YES);
    TypeIntoCell(grid, next, kColSupport, "201");
    ClickCell(grid, next, kColNotes);
    EXPECT_EQ(Value(grid, next, kColPassbook), "0");
    TypeIntoCell(grid, next, kColSupport, "520");
    ClickCell(grid, next, kColNotes);
    EXPECT_EQ(Value(grid, next, kColPassbook), "0");
    ClickOn(h, IDC_TRG_SAVE);
    ClickOn(h, IDCANCEL);
  });
  // Dues paid out of a passbook split leave the passbook as it was.
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna) - anna, 600);
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kBen) - ben, 400);
  EXPECT_EQ(fixture::FiscalYear::Balance(599) - dues, 500);
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - income, 1000 + 700 + 900);
  EXPECT_EQ(SplitTable.freeCount, splits - 2) << "only the two kept splits are stored";
}

TEST_F(RegisterCellsTest, TabMovesThroughTheRowsCellsAsTheTreasurerTypes) {
  const int income = fixture::FiscalYear::Balance(520);
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    grid->SetFocus();
    automation::PumpUntilIdle();
    // Num, Description, Withdrawal, Deposit, C, Suppt, Resrv, PassB, "...", Notes.
    // Typed in one go, faster than the grid moves: nothing typed ahead is lost.
    automation::TypeText("1500\tCar wash\t\t25.00\t\t520\t\t\t\tfast");
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(grid, row, kColNumber), "1500");
    EXPECT_EQ(Text(grid, row, kColDescription), "Car wash");
    EXPECT_EQ(Text(grid, row, kColDeposit), "2500");
    EXPECT_EQ(Text(grid, row, kColSupport), "520");
    EXPECT_EQ(Text(grid, row, kColNotes), "fast");
    ClickOn(h, IDC_TRG_SAVE);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - income, 2500);
}

// A purchase of equipment typed in one go over the main window, which the
// register's modal run disables: the register keeps the keys from the
// support account's Tab to the Enter that saves the row with its notes,
// which describe the new item.
TEST_F(RegisterCellsTest, AnEquipmentPurchaseTypedAtFullSpeedKeepsTheKeysInTheRegister) {
  const int equipment = fixture::FiscalYear::Balance(399);
  const HWND main = CreateWindowEx(0, "Static", "Kestrova", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  SetActiveWindow(main);
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL) {
    ASSERT_FALSE(IsWindowEnabled(main));
    grid->SetFocus();
    automation::PumpUntilIdle();
    automation::TypeText("\tCanoe\t75.00\t\t\t399\tcanoe C-1\n");
    automation::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), h);
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == h || IsChild(h, focus)) << "the keys left the register";
    ROWCOL saved = 0;
    for (ROWCOL r = 1; r <= grid->GetRowCount(); ++r)
      if (Value(grid, r, kColDescription) == "Canoe" && !Value(grid, r, kColId).empty()) saved = r;
    ASSERT_NE(saved, 0u) << "Enter saved the row";
    EXPECT_EQ(Value(grid, saved, kColNotes), "canoe C-1");
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::Balance(399) - equipment, 7500);
  DestroyWindow(main);
}

TEST_F(RegisterCellsTest, TabAndShiftTabMoveBetweenCellsFromEveryCellType) {
  const int income = fixture::FiscalYear::Balance(520);
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    grid->SetFocus();
    ASSERT_TRUE(grid->SetCurrentCell(row, kColDate));
    automation::PumpUntilIdle();
    // From the date over the month's drop-down list on to the number, typed
    // at full speed: nothing lands on the dialog's buttons.
    automation::TypeText("12/20/08\t\t1501\tCar wash\t\t25.00\t\t520");
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(grid, row, kColNumber), "1501");
    EXPECT_EQ(Text(grid, row, kColDescription), "Car wash");
    EXPECT_EQ(Text(grid, row, kColDeposit), "2500");
    EXPECT_EQ(Text(grid, row, kColSupport), "520");
    EXPECT_FALSE(grid->IsRowClean()) << "the row is not saved by a key meant for a cell";
    // Every cell of the row in turn, by Tab and back by Shift+Tab.
    const ROWCOL cells[] = {kColDate,    kColMonth,   kColNumber,   kColDescription,    kColWithdrawal, kColDeposit,
                            kColCleared, kColSupport, kColReserve, kColPassbook, kColPassbookButton, kColNotes};
    auto expectAt = [&](ROWCOL want, const char* how) {
      automation::PumpUntilIdle();
      ROWCOL r = 0, c = 0;
      grid->GetCurrentCell(r, c);
      EXPECT_EQ(c, want) << how;
      EXPECT_EQ(r, row) << how;
      const HWND focus = GetFocus();
      EXPECT_TRUE(focus == grid->GetSafeHwnd() || IsChild(grid->GetSafeHwnd(), focus)) << how << " leaves the grid";
    };
    grid->SetCurrentCell(row, kColDate);
    expectAt(kColDate, "start");
    for (size_t i = 1; i < std::size(cells); ++i) {
      automation::PressKey(VK_TAB);
      expectAt(cells[i], "Tab");
    }
    for (size_t i = std::size(cells) - 1; i > 0; --i) {
      automation::PressKey(VK_TAB, true);
      expectAt(cells[i - 1], "Shift+Tab");
    }
    ClickOn(h, IDC_TRG_SAVE);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - income, 2500);
}

TEST_F(RegisterCellsTest, AnImpossibleDateIsRefusedWhenTheCellIsLeft) {
  for (const char* typed : {"02/31/08", "04/31/08", "13/01/08", "02/30/08"}) {
    SCOPED_TRACE(typed);
    RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
      const std::string month = Text(grid, row, kColMonth);
      TypeIntoCell(grid, row, kColDate, typed);
      automation::ExpectMessageBox("", "Date:  Invalid date.", IDOK);
      automation::PressKey(VK_TAB);
      automation::PumpUntilIdle();
      EXPECT_TRUE(automation::PendingExpectations().empty());
      ROWCOL r = 0, c = 0;
      grid->GetCurrentCell(r, c);
      EXPECT_EQ(c, static_cast<ROWCOL>(kColDate)) << "the date keeps the user";
      EXPECT_EQ(Text(grid, row, kColMonth), month) << "the month does not follow a date that is none";
      (void)h;  // the dialog is ended with the refused date still in its cell
    });
  }
  // A real date is taken, and the month follows it.
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    TypeIntoCell(grid, row, kColDate, "02/29/08");
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(grid, row, kColMonth), "Feb");
    CloseDiscarding(h);
  });
}

// A row filled in from an earlier description opens the cells its support
// account allows, as choosing that account does.
TEST_F(RegisterCellsTest, ARowFilledFromADescriptionEnablesTheCellsItsAccountAllows) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    TypeIntoCell(grid, row, kColDescription, "Camp s");
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    ASSERT_EQ(Value(grid, row, kColSupport), "620");
    for (ROWCOL col : {kColReserve, kColPassbook, kColPassbookButton}) {
      CGXStyle style;
      grid->ComposeStyleRowCol(row, col, style);
      EXPECT_TRUE(!style.GetIncludeEnabled() || style.GetEnabled()) << "column " << col;
      EXPECT_TRUE(!style.GetIncludeReadOnly() || !style.GetReadOnly()) << "column " << col;
    }
    // Tab from the support account goes on to the reserve account.
    grid->SetCurrentCell(row, kColSupport);
    automation::PumpUntilIdle();
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    ROWCOL r = 0, c = 0;
    grid->GetCurrentCell(r, c);
    EXPECT_EQ(c, static_cast<ROWCOL>(kColReserve));
    CloseDiscarding(h);
  });
}

// Answers "Create New Account" in an account cell with account 640.
void CreateAccount640(HWND grid, POINT cellCenter) {
  automation::OnDialog("Account Information", [](HWND info) {
    SetField(info, IDC_ACCT_NUMBER, "640");
    SetField(info, IDC_ACCT_NAME, "Supplies");
    ClickOn(info, IDOK);
  }, IDABORT);
  automation::ExpectMessageBox("", "Create New Account", 1);
  automation::AdvanceClock(600);
  automation::Click(grid, cellCenter, 1);
  automation::PumpUntilIdle();
}

// An account made from the account cell's menu is in the cell's list and
// in the cell, and the row goes on with Tab and is saved with it.
TEST_F(RegisterCellsTest, AnAccountCreatedFromTheSupportCellIsChosenAndTheRowGoesOn) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL row) {
    TypeIntoCell(grid, row, kColDescription, "Supplies refund");
    TypeIntoCell(grid, row, kColDeposit, "12.00");
    grid->SetCurrentCell(row, kColSupport);
    automation::PumpUntilIdle();
    CreateAccount640(grid->GetSafeHwnd(), grid->CalcCellRect(row, kColSupport).CenterPoint());
    EXPECT_EQ(Text(grid, row, kColSupport), "640");
    CGXStyle style;
    grid->ComposeStyleRowCol(row, kColSupport, style);
    EXPECT_NE(std::string(style.GetChoiceList()).find("640"), std::string::npos) << "the list holds the new account";
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    ROWCOL r = 0, c = 0;
    grid->GetCurrentCell(r, c);
    EXPECT_EQ(c, static_cast<ROWCOL>(kColReserve)) << "Tab leaves the cell";
    EXPECT_EQ(Value(grid, row, kColSupport), "640");
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_FALSE(grid->GetCellValue(row, kColId).IsEmpty()) << "the row is saved";
    ClickOn(h, IDCANCEL);
  });
  int pos = 0;
  ASSERT_EQ(FindAcctIndex(640, &pos), 1);
  EXPECT_EQ(std::abs(fixture::FiscalYear::Balance(640)), 1200) << "posted to the new account";
}

// An account cell whose text names no account of its list (a digit of
// "710" deleted) keeps the keys in it, and a box names it whichever way the
// row is left: Save, a click on another row.
TEST_F(RegisterCellsTest, AnAccountCellItsListRefusesIsNamedInABox) {
  const struct Case {
    ROWCOL col;
    const char* name;
    const char* held;
  } kCases[] = {{kColReserve, "Resrv", "710"}, {kColSupport, "Suppt", "620"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL) {
      const ROWCOL row = typing::GridRowOf(grid, "Camp store");
      ASSERT_EQ(Value(grid, row, c.col), c.held);
      ClickCell(grid, row, c.col);
      automation::PressKey(VK_END);
      automation::PressKey(VK_BACK);
      automation::PumpUntilIdle();
      ASSERT_EQ(Shown(grid), std::string(c.held).substr(0, 2));
      const std::string box = std::string(c.name) + ":  Invalid account (item must be from the given list)";
      automation::ExpectMessageBox("", box, IDOK);
      ClickOn(h, IDC_TRG_SAVE);
      EXPECT_TRUE(automation::PendingExpectations().empty()) << "Save names the cell";
      automation::ExpectMessageBox("", box, IDOK);
      ClickCell(grid, row - 1, kColDescription);
      EXPECT_TRUE(automation::PendingExpectations().empty()) << "a click on another row names the cell";
      EXPECT_EQ(typing::CurrentRowOf(grid), row) << "the row keeps the keys";
      // The keys went back into the cell: the account typed over its text
      // is taken.
      EXPECT_EQ(Shown(grid), std::string(c.held).substr(0, 2));
      automation::PressKey(VK_HOME);
      automation::PressKey(VK_END, true);
      automation::TypeText(c.held);
      automation::PumpUntilIdle();
      EXPECT_EQ(Shown(grid), c.held);
      ClickOn(h, IDC_TRG_SAVE);
      EXPECT_TRUE(grid->IsRowClean()) << "saved";
      EXPECT_EQ(Value(grid, row, c.col), c.held);
      CloseDiscarding(h);
    });
  }
}

// Tab past the row's last cell leaves the row as an arrow key does: the
// question about an edited row, then the next row's first cell; Shift+Tab
// before the first cell goes to the row before's last.
TEST_F(RegisterCellsTest, TabPastTheLastCellLeavesTheRowAsAnArrowDoes) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL) {
    const ROWCOL row = typing::GridRowOf(grid, "Camp store");
    TypeIntoCell(grid, row, kColNotes, "tabbed");
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_YES);
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    EXPECT_TRUE(automation::PendingExpectations().empty()) << "the question";
    EXPECT_TRUE(grid->IsRowClean());
    const ROWCOL now = typing::GridRowOf(grid, "Camp store");
    EXPECT_EQ(Value(grid, now, kColNotes), "tabbed");
    ROWCOL r = 0, c = 0;
    grid->GetCurrentCell(r, c);
    EXPECT_EQ(r, now + 1);
    EXPECT_EQ(c, static_cast<ROWCOL>(kColDate)) << "the next row's first cell";
    // Back: a clean row is left without a question.
    automation::PressKey(VK_TAB, true);
    automation::PumpUntilIdle();
    grid->GetCurrentCell(r, c);
    EXPECT_EQ(r, now);
    EXPECT_EQ(c, static_cast<ROWCOL>(kColNotes)) << "the row before's last cell";
    CloseDiscarding(h);
  });
}

// The month's list window takes the keys only once the cell is painted:
// a letter typed before that, with the grid holding the keys, chooses the
// month all the same.
TEST_F(RegisterCellsTest, ALetterForTheMonthIsTakenWhereverTheKeysWere) {
  RunWithNewRow([&](HWND h, CTransGrid* grid, ROWCOL) {
    const ROWCOL row = typing::GridRowOf(grid, "Camp store");
    ASSERT_EQ(Value(grid, row, kColMonth), "Mar");
    // The cell made current and painted while the keys are on a button.
    SetFocus(GetDlgItem(h, IDCANCEL));
    grid->SetCurrentCell(row, kColMonth, 0x20);
    automation::PumpUntilIdle();
    grid->SetFocus();
    automation::PumpUntilIdle();
    automation::AdvanceClock(1100);
    automation::TypeText("J");
    automation::PumpUntilIdle();
    EXPECT_EQ(Text(grid, row, kColMonth), "Jun");
    ClickOn(h, IDC_TRG_SAVE);
    EXPECT_EQ(Value(grid, typing::GridRowOf(grid, "Camp store"), kColMonth), "Jun");
    CloseDiscarding(h);
  });
}

}  // namespace
