// The support lines of a register transaction as a grid on the fixture
// year: lines typed row by row into their slots, edits thrown away and
// saved again, the cells a support account allows, ten lines, deleting a
// line with its passbook split, the passbook check box, carrying the
// lines' total back, and a split deposit typed through the register.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXGridCombo.h"
#include "platform/host/HeadlessHost.h"
#include "platform/testing/Automation.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "platform/window/WindowImpl.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/SuppGridDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/SplitStore.h"
#include "store/Xfer.h"
#include "support/GoldenImage.h"

namespace {

// The cast gives null when the control has no permanent window object or that object is not a
// CSuppGrid. The scripts use the result directly, so they need the dialog's grid to exist already.
CSuppGrid* GridOf(HWND dlg) {
  return dynamic_cast<CSuppGrid*>(CWnd::FromHandlePermanent(GetDlgItem(dlg, IDC_SGR_GRID)));
}

// An amount cell reads back in cents here, without a decimal point: a line of 20.00 gives "2000".
std::string Value(CSuppGrid* grid, ROWCOL row, ROWCOL col) { return std::string(grid->GetCellValue(row, col)); }

// Asks the composed style, which merges the cell's own settings with those it inherits. A style
// that says nothing about enabling counts as enabled, so false means that something switched the
// cell off.
bool CellEnabled(CSuppGrid* grid, ROWCOL row, ROWCOL col) {
  CGXStyle style;
  grid->ComposeStyleRowCol(row, col, style);
  return style.GetIncludeEnabled() ? style.GetEnabled() != 0 : true;
}

// DM_GETDEFID puts a flag in the high word of its answer and the button's id in the low word, so
// the id has to be cut out before it is compared.
int DefaultButton(HWND h) { return LOWORD(SendMessage(h, DM_GETDEFID, 0, 0)); }

// A line of `d` in `slot`: `account` for `amount` cents.
void PutLine(TransactionDetail& d, int slot, int account, LONG amount) {
  // Writes straight into the caller's record, before the dialog reads it. Only these fields are
  // set; the reserve, remarks and split of the slot stay as they were. The slot counts from 0,
  // while the same line is row slot + 1 in the grid.
  SupportLineRecord& l = d.lines[slot];
  l.id = d.transaction.id;
  l.line = slot;
  l.account = account;
  l.amount = amount;
  l.factor = 1;
}

// Inserts a row and types a line into it; the row is left unsaved.
ROWCOL TypeLine(HWND h, const char* support, const char* amount, const char* notes = nullptr) {
  CSuppGrid* grid = GridOf(h);
  ClickOn(h, IDC_SGR_INSERT);
  ROWCOL row = 0, col = 0;
  // Insert has made the new row current, so its number is read from the grid instead of being
  // worked out from the row count. Callers get it back to check or edit the same row later.
  grid->GetCurrentCell(row, col);
  EXPECT_EQ(col, static_cast<ROWCOL>(kSuppColSupport)) << "a new row starts in the support account";
  TypeIntoCell(grid, row, kSuppColSupport, support);
  TypeIntoCell(grid, row, kSuppColAmount, amount);
  if (notes != nullptr) TypeIntoCell(grid, row, kSuppColNotes, notes);
  return row;
}

// Googletest builds a new fixture object for each test, so each one starts on its own year and no
// posting or saved line is handed on through it.
class SupportGridTest : public ScreenTest {
 protected:
  fixture::FiscalYear fy;
};

TEST_F(SupportGridTest, LinesTypedIntoRowsFillTheSlotsAndTheTotalIsCarriedBack) {
  auto d = NewSupportTransaction(3000);
  std::string remaining, caption;
  // The script runs while the dialog is open, and RunSupportGrid returns after it closes. What is
  // checked in the script is the screen; what is checked afterwards is what reached the
  // transaction.
  const int result = RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    const ROWCOL first = TypeLine(h, "620", "10.00", "tent pegs");
    ClickOn(h, IDC_SGR_SAVE);
    // The slot column counts from 0, so the first saved line shows "0" and goes to lines[0].
    EXPECT_EQ(Value(grid, first, kSuppColSlot), "0");
    EXPECT_TRUE(grid->IsRowClean());
    const ROWCOL second = TypeLine(h, "520", "25.00");
    ClickOn(h, IDC_SGR_SAVE);
    EXPECT_EQ(Value(grid, second, kSuppColSlot), "1");
    remaining = FieldText(h, IDC_SGR_REMAINING);
    char text[128] = "";
    GetWindowText(h, text, sizeof text);
    caption = text;
    // No keeps the dialog open; Yes carries the lines' total back.
    automation::ExpectMessageBox("", "Do you want to carry the support accounts' total back", ANSWER_NO);
    // The answer has to be registered before the click, because the question comes up while the
    // click is being handled.
    ClickOn(h, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(h));
    automation::ExpectMessageBox("", "Do you want to carry the support accounts' total back", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  });
  // The dialog was closed with IDCANCEL, yet the result is IDOK, because Yes carried the total
  // back.
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, "Support Account Splits (2 accounts)");
  // The lines add up to 10.00 + 25.00 = 35.00 against a transaction of 30.00, which leaves a
  // difference of 5.00. Only the figure is looked for, not its sign or the words around it.
  EXPECT_NE(remaining.find("5.00"), std::string::npos) << remaining;
  // Carrying back replaces the transaction's 3000 cents with the lines' total, 1000 + 2500 = 3500.
  EXPECT_EQ(d->transaction.amount, 3500);
  EXPECT_EQ(d->lines[0].account, 620);
  EXPECT_EQ(d->lines[0].amount, 1000);
  EXPECT_STREQ(d->lines[0].remarks, "tent pegs");
  EXPECT_EQ(d->lines[0].line, 0);
  EXPECT_EQ(d->lines[1].account, 520);
  EXPECT_EQ(d->lines[1].amount, 2500);
  // The expected sign comes from the store's own function, so this checks that the grid agrees
  // with the store and not that either gives a particular sign.
  EXPECT_EQ(d->lines[1].factor, SignedAmountByType('A', -1, 520));
}

TEST_F(SupportGridTest, DiscardedEditsReloadTheRowsLineAndSavingRewritesTheSameSlot) {
  auto d = NewSupportTransaction(3000);
  // The two lines add up to 1000 + 2000 = 3000, the transaction's own amount, so closing the
  // dialog at the end brings no question about the total.
  PutLine(*d, 0, 620, 1000);
  PutLine(*d, 1, 520, 2000);
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    // A failed ASSERT returns from the script only; the checks after RunSupportGrid still run.
    ASSERT_EQ(grid->GetRowCount(), 2u);
    TypeIntoCell(grid, 2, kSuppColAmount, "30.00");
    automation::ExpectMessageBox("", "Do you wish to save your changes to the current transaction", ANSWER_NO);
    // Going to another row is what ends the edit of row 2 and raises the save question. No must
    // restore both the cell and the record behind it.
    grid->SetCurrentCell(1, kSuppColAmount);
    automation::PumpUntilIdle();
    EXPECT_EQ(Value(grid, 2, kSuppColAmount), "2000");
    EXPECT_EQ(d->lines[1].amount, 2000);
    // Only the notes changed: the line keeps its slot and amount.
    TypeIntoCell(grid, 2, kSuppColNotes, "again");
    ClickOn(h, IDC_SGR_SAVE);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(d->lines[1].account, 520);
  EXPECT_EQ(d->lines[1].amount, 2000);
  EXPECT_STREQ(d->lines[1].remarks, "again");
  // Saving an edited row must not append: with slots 0 and 1 in use, an extra line would turn up
  // in slot 2.
  EXPECT_EQ(d->lines[2].account, 0) << "no new slot taken";
}

TEST_F(SupportGridTest, TheSupportAccountsClassGovernsTheReserveAndPassbookCells) {
  auto d = NewSupportTransaction(3000);
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    const ROWCOL row = TypeLine(h, "620", "10.00");
    TypeIntoCell(grid, row, kSuppColReserve, "710");
    EXPECT_TRUE(CellEnabled(grid, row, kSuppColReserve));
    EXPECT_TRUE(CellEnabled(grid, row, kSuppColPassbook));
    ClickOn(h, IDC_SGR_SAVE);
    EXPECT_EQ(d->lines[0].reserveAccount, 710);
    // The reserve takes the line's whole amount, 10.00 or 1000 cents, although only the account
    // was typed.
    EXPECT_EQ(d->lines[0].reserveAmount, 1000);
    // Savings (class A) allows neither: the reserve goes once the
    // treasurer says so.
    automation::ExpectMessageBox("", "Do you really want to discard the reserve account", ANSWER_YES);
    // Changing the account of a row that holds reserve 710 is what raises the question, so the
    // answer is registered first.
    TypeIntoCell(grid, row, kSuppColSupport, "201");
    TypeIntoCell(grid, row, kSuppColAmount, "10.00");
    EXPECT_EQ(Value(grid, row, kSuppColReserve), "");
    EXPECT_FALSE(CellEnabled(grid, row, kSuppColReserve));
    EXPECT_FALSE(CellEnabled(grid, row, kSuppColPassbook));
    EXPECT_FALSE(CellEnabled(grid, row, kSuppColPassbookButton));
    ClickOn(h, IDC_SGR_SAVE);
    // The reserve last saved with camping comes back with it.
    const ROWCOL next = TypeLine(h, "620", "5.00");
    // No reserve was typed in this row. The 710 comes from the earlier save with 620, even though
    // that line has since been changed to 201.
    EXPECT_EQ(Value(grid, next, kSuppColReserve), "710");
    ClickOn(h, IDC_SGR_SAVE);
    // The lines now hold 10.00 + 5.00 = 15.00 against 30.00, so closing asks about the total.
    automation::ExpectMessageBox("", "carry the support accounts' total back", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(d->lines[0].account, 201);
  EXPECT_EQ(d->lines[0].reserveAccount, 0);
  EXPECT_EQ(d->lines[0].reserveAmount, 0);
  EXPECT_EQ(d->lines[1].reserveAccount, 710);
}

TEST_F(SupportGridTest, WithTenLinesInsertIsOffAndSaveIsNotTheDefault) {
  auto d = NewSupportTransaction(10000);
  // Every slot is filled, and ten lines of 1000 make exactly the transaction's 10000, so closing
  // asks nothing.
  for (int slot = 0; slot < kLinesPerTransaction; ++slot) PutLine(*d, slot, 620, 1000);
  // Both results start at values that the checks below reject, so a script that never ran cannot
  // pass.
  bool insert = true;
  int defaultWhileEditing = 0;
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    EXPECT_EQ(grid->GetRowCount(), 10u);
    insert = IsWindowEnabled(GetDlgItem(h, IDC_SGR_INSERT)) != 0;
    TypeIntoCell(grid, 3, kSuppColNotes, "x");
    EXPECT_TRUE(grid->CanSaveRow());
    // This has to be read while the row still has its unsaved note; the state after the save is
    // not what the test is about.
    defaultWhileEditing = DefaultButton(h);
    ClickOn(h, IDC_SGR_SAVE);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_FALSE(insert);
  EXPECT_EQ(defaultWhileEditing, IDCANCEL);
  // Row 3 of the grid is slot 2.
  EXPECT_STREQ(d->lines[2].remarks, "x");
}

TEST_F(SupportGridTest, PassbookDataGoesWithItsFlagAndWithADeletedLine) {
  auto d = NewSupportTransaction(3000);
  d->transaction.factor = 1;
  fixture::SplitFundraisingLine(*d, 600, 400);
  // Slot 1 becomes a full copy of slot 0: line, split and shares, with only the line number
  // changed. Without real data there, finding the slot empty after the delete would prove nothing.
  // The shares are an array, which cannot be assigned, hence the memcpy.
  d->lines[1] = d->lines[0];
  d->lines[1].line = 1;
  d->splits[1] = d->splits[0];
  std::memcpy(d->shares[1], d->shares[0], sizeof(ShareArray));
  std::string afterNo;
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    ASSERT_EQ(Value(grid, 1, kSuppColPassbook), "1");
    ClickCell(grid, 1, kSuppColNotes);
    // Clicking the check box asks; No keeps the split.
    automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_NO);
    ClickCell(grid, 1, kSuppColPassbook);
    afterNo = Value(grid, 1, kSuppColPassbook);
    automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_YES);
    ClickCell(grid, 1, kSuppColPassbook);
    EXPECT_EQ(Value(grid, 1, kSuppColPassbook), "0");
    // Clearing the check box is an edit like any other: the row can now be saved, and the test
    // saves it before going to the next row.
    EXPECT_TRUE(grid->CanSaveRow());
    ClickOn(h, IDC_SGR_SAVE);
    // The second line goes, and its slot keeps nothing of its split.
    ClickCell(grid, 2, kSuppColNotes);
    ClickOn(h, IDC_SGR_DELETE);
    EXPECT_EQ(grid->GetRowCount(), 1u);
    automation::ExpectMessageBox("", "carry the support accounts' total back", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(afterNo, "1");
  EXPECT_EQ(d->lines[0].account, 520);
  EXPECT_EQ(d->lines[0].split, 0);
  EXPECT_FALSE(TakesPart(d->shares[0][fixture::kAnna]));
  EXPECT_EQ(d->lines[1].account, 0);
  EXPECT_EQ(d->lines[1].split, 0);
  EXPECT_FALSE(TakesPart(d->shares[1][fixture::kAnna]));
  EXPECT_EQ(d->splits[1].lineKey, 0);
  // Two lines of 1000 less the deleted one leave 1000, which replaces the original 3000.
  EXPECT_EQ(d->transaction.amount, 1000);
}

TEST_F(SupportGridTest, PictureOfTheSupportLines) {
  auto d = NewSupportTransaction(4500);
  d->transaction.factor = 1;
  fixture::SplitFundraisingLine(*d, 1200, 800);
  // The split line's 1200 + 800 and this 2500 make 4500, the transaction's amount, so the dialog
  // closes without a question.
  PutLine(*d, 1, 620, 2500);
  d->lines[1].reserveAccount = 710;
  std::strcpy(d->lines[1].remarks, "refund");
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    grid->SetFocus();
    // The focus and the current cell show in the picture, so both are set before it is taken.
    grid->SetCurrentCell(2, kSuppColAmount);
    automation::PumpUntilIdle();
    EXPECT_TRUE(golden::Matches("registers/support_grid.png",
                                [&](const std::string& path) { return automation::RenderToPng(h, path); }));
    ClickOn(h, IDCANCEL);
  });
}

TEST_F(SupportGridTest, TheGridGrowsWithTheDialogAndTheSizeComesBack) {
  auto d = NewSupportTransaction(0);
  auto widthOf = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r.right - r.left;
  };
  int gridBefore = 0, gridAfter = 0, closeMoved = 0, dialogWidth = 0, reopenedWidth = 0, reopenedGrid = 0;
  RunSupportGrid(*d, 101, [&](HWND h) {
    RECT dr, cr, cr2;
    GetWindowRect(h, &dr);
    GetWindowRect(GetDlgItem(h, IDCANCEL), &cr);
    gridBefore = widthOf(GetDlgItem(h, IDC_SGR_GRID));
    // SWP_NOMOVE makes the zero position ignored. The dialog grows by 120 by 60 from a fixed
    // corner, so screen positions before and after can be compared directly.
    SetWindowPos(h, nullptr, 0, 0, dr.right - dr.left + 120, dr.bottom - dr.top + 60, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    gridAfter = widthOf(GetDlgItem(h, IDC_SGR_GRID));
    GetWindowRect(GetDlgItem(h, IDCANCEL), &cr2);
    closeMoved = cr2.left - cr.left;
    dialogWidth = widthOf(h);
    ClickOn(h, IDCANCEL);
  });
  // The second run opens a new dialog on the same transaction, so a matching width must have been
  // remembered from the first.
  RunSupportGrid(*d, 101, [&](HWND h) {
    reopenedWidth = widthOf(h);
    reopenedGrid = widthOf(GetDlgItem(h, IDC_SGR_GRID));
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(gridAfter - gridBefore, 120);
  EXPECT_EQ(closeMoved, 120);
  EXPECT_EQ(reopenedWidth, dialogWidth);
  EXPECT_EQ(reopenedGrid, gridAfter);
}

TEST_F(SupportGridTest, TheAccountCellsMenuAsksAccountInformationForANewAccount) {
  auto d = NewSupportTransaction(0);
  bool opened = false;
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    ClickOn(h, IDC_SGR_INSERT);
    grid->SetCurrentCell(1, kSuppColSupport);
    automation::PumpUntilIdle();
    // The handler for the dialog and the answer for the menu are both in place before the click
    // that sets them off.
    automation::OnDialog("Account Information", [&](HWND a) {
      opened = true;
      ClickOn(a, IDCANCEL);
    }, IDCANCEL);
    automation::ExpectMessageBox("", "Create New Account", 1);
    automation::AdvanceClock(600);
    automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(1, kSuppColSupport).CenterPoint(), 1);
    automation::PumpUntilIdle();
    EXPECT_EQ(Value(grid, 1, kSuppColSupport), "");
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    // AlwaysAnswer stays in force until it is cleared, so it is removed once the dialog is closed.
    automation::ClearResponder();
  });
  EXPECT_TRUE(opened);
}

// An account made there is in the cell's list and in the cell, and Tab
// goes on from it.
TEST_F(SupportGridTest, AnAccountCreatedFromTheCellsMenuIsChosenAndTheRowGoesOn) {
  auto d = NewSupportTransaction(0);
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    ClickOn(h, IDC_SGR_INSERT);
    grid->SetFocus();
    grid->SetCurrentCell(1, kSuppColSupport);
    automation::PumpUntilIdle();
    automation::OnDialog("Account Information", [](HWND info) {
      SetField(info, IDC_ACCT_NUMBER, "640");
      SetField(info, IDC_ACCT_NAME, "Supplies");
      ClickOn(info, IDOK);
    }, IDABORT);
    automation::ExpectMessageBox("", "Create New Account", 1);
    automation::AdvanceClock(600);
    automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(1, kSuppColSupport).CenterPoint(), 1);
    automation::PumpUntilIdle();
    // The list is read from the cell's composed style, which shows that the new account reached
    // the choices and not only the cell's text.
    CGXStyle style;
    grid->ComposeStyleRowCol(1, kSuppColSupport, style);
    EXPECT_NE(std::string(style.GetChoiceList()).find("640"), std::string::npos) << "the list holds the new account";
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    ROWCOL r = 0, c = 0;
    grid->GetCurrentCell(r, c);
    EXPECT_EQ(c, static_cast<ROWCOL>(kSuppColAmount)) << "Tab leaves the cell";
    EXPECT_EQ(Value(grid, 1, kSuppColSupport), "640");
    automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    automation::ClearResponder();
  });
  int pos = 0;
  // The row is given up with No, but the account made from its cell stays in the store.
  EXPECT_EQ(FindAcctIndex(640, &pos), 1);
}

}  // namespace

namespace {

// The reserve account's dropped list holds the blank (no reserve) and the
// one reserve account: the pop-up ends with the list's border, also after
// the window system reports back the size the pop-up was given (smaller
// than a framed window's least size).
TEST_F(SupportGridTest, TheShortReserveListEndsAtItsBorder) {
  auto d = NewSupportTransaction(3000);
  PutLine(*d, 0, 620, 1000);
  RunSupportGrid(*d, 101, [&](HWND h) {
    CSuppGrid* grid = GridOf(h);
    grid->SetFocus();
    const DroppedCellList dropped = DropCellList(grid, 1, kSuppColReserve);
    ASSERT_NE(dropped.list, nullptr);
    HWND drop = dropped.popup, list = dropped.list;
    ASSERT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    // The window system's report of the size the pop-up was given.
    RECT popup, shown;
    ::GetWindowRect(drop, &popup);
    // The report repeats the size the pop-up already has, so any change in its bottom edge comes
    // from how the report is handled. Host events name the native window, hence the lookup from
    // the handle.
    platform::HostEvent report;
    report.kind = platform::HostEvent::Resized;
    report.window = wnd::Get(drop)->native;
    report.width = popup.right - popup.left;
    report.height = popup.bottom - popup.top;
    platform::GetHeadlessHost()->Inject(report);
    automation::PumpUntilIdle();
    ::GetWindowRect(drop, &popup);
    ::GetWindowRect(list, &shown);
    // Both rectangles are in screen coordinates, so equal bottoms mean that no empty strip is left
    // below the list.
    EXPECT_EQ(popup.bottom, shown.bottom) << "popup " << popup.top << ".." << popup.bottom << ", list " << shown.top
                                          << ".." << shown.bottom;
    // The list is closed before the dialog. The single line of 10.00 against 30.00 then makes
    // closing ask about the total.
    dropped.combo->ShowDropDown(FALSE);
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "Do you want to carry the support accounts' total back", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  });
}

}  // namespace
