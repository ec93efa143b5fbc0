// Helpers of the transaction screens' tests: choosing from a drop list, the
// form run on a fixture account with a script, and the split dialogs run on
// a caller's buffers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppTestUtil.h"
#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXGridCombo.h"
#include "grid/core/GXAppData.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/SplitDlg.h"
#include "registers/SuppGridDlg.h"
#include "registers/SuppSplitDlg.h"
#include "registers/TransDlg.h"
#include "registers/ZanthGrid.h"
#include "reports/RegisterReport.h"
#include "reports/RptDriver.h"
#include "reports/RptOptions.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

// Chooses the first item of a drop list that begins with `prefix` with the
// mouse: the list is dropped and the item clicked.
inline void Choose(HWND dlg, int id, const std::string& prefix) {
  HWND combo = GetDlgItem(dlg, id);
  const int index = static_cast<int>(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(prefix.c_str())));
  ASSERT_GE(index, 0) << prefix;
  ASSERT_TRUE(automation::ChooseItem(combo, index)) << prefix;
}

// The item chosen in the dialog's drop list `id`; empty for none.
inline std::string ComboSelection(HWND dlg, int id) {
  HWND combo = GetDlgItem(dlg, id);
  const int sel = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) return "";
  char text[128] = "";
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  return text;
}

// Types `text` into the dialog's field `id` as the treasurer does: a click
// in it, what it holds selected by keys and typed over. The field is left
// by the next click or key that moves the focus.
inline void TypeIntoField(HWND dlg, int id, const std::string& text) {
  ClickOn(dlg, id);
  automation::PressKey(VK_HOME, false, true);
  automation::PressKey(VK_END, true, true);
  if (text.empty()) automation::PressKey(VK_DELETE);
  automation::TypeText(text);
  automation::PumpUntilIdle();
}

// Clicks row `row` of a report list, scrolled into view first.
inline void ClickListRow(HWND list, int row) {
  SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  automation::PumpUntilIdle();
  RECT r{};
  r.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r))) << row;
  automation::AdvanceClock(600);  // apart from the last click: no double click
  automation::Click(list, POINT{r.left + 4, (r.top + r.bottom) / 2});
  automation::PumpUntilIdle();
}

// The form's register row whose `column` reads `text`; -1 when none does.
inline int FormRowWith(HWND list, int column, const char* text) {
  const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < rows; ++i)
    if (ListCell(list, i, column) == text) return i;
  return -1;
}

// Selects the form's register row whose description is `payee` and loads
// it with Edit.
inline void EditFormRow(HWND h, const char* payee) {
  HWND list = GetDlgItem(h, IDC_TRN_LIST);
  const int row = FormRowWith(list, 3, payee);
  ASSERT_GE(row, 0) << "no form row " << payee;
  ClickListRow(list, row);
  ClickOn(h, IDC_TRN_EDIT);
}

// The preset the register report's parameter dialog was opened with.
struct RegisterPreset {
  int account = 0;
  char display = 0;
};

// Print of a register screen (`run` opens it on an account and runs a
// script in it; `printId` is its Print button): off while the register
// report has no parameter dialog; then, with a dialog that records its
// preset and cancels, `script` is run on account 401 and the preset it
// printed with is returned.
inline RegisterPreset PrintFromRegisterScreen(const std::function<void(int, std::function<void(HWND)>)>& run,
                                              int printId, std::function<void(HWND)> script) {
  ClearRptRegistry();
  InstallRegisterReports();
  run(101, [printId](HWND h) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, printId))) << "Print without the report's dialog";
    ClickOn(h, IDCANCEL);
  });
  static RegisterPreset seen;
  seen = RegisterPreset();
  RegisterRptLauncher(31, [](RptContext*) {
    seen = RegisterPreset{RptOptionB, RptOrder};
    return 0;
  });
  run(401, std::move(script));
  ClearRptRegistry();
  return seen;
}

// Runs the transaction form on the fixture account `number`; the script
// drives it (the loop ends with IDABORT when the script left it open).
inline int RunTransactionFormOn(int number, std::function<void(HWND)> script) {
  char caption[16];
  std::snprintf(caption, sizeof caption, "%d / ", number);
  automation::OnDialog(caption, std::move(script), IDABORT);
  CTransDlg dlg;
  dlg.m_account = fixture::FiscalYear::Account(number);
  return static_cast<int>(dlg.DoModal());
}

// A new transaction of register 101 with a factor of -1 and `amount`, its
// lines, splits and shares cleared.
inline std::unique_ptr<TransactionDetail> NewSupportTransaction(LONG amount) {
  auto d = std::make_unique<TransactionDetail>();
  ResetTransactionDetail(d->lines, d->splits, d->shares);
  d->transaction.id = NextTransId;
  d->transaction.account = 101;
  d->transaction.factor = -1;
  d->transaction.amount = amount;
  return d;
}

// A check on 101 of 04/10/08 (number 1500) in several support lines of
// `lines` (account, amount), its total their sum, its payee naming it in
// the register; `adjust` changes the detail before it is stored. Its id.
inline LONG AddCheckOfLines(const char* payee, const std::vector<std::pair<int, LONG>>& lines,
                            const std::function<void(TransactionDetail&)>& adjust = nullptr) {
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  LONG total = 0;
  for (const auto& line : lines) total += line.second;
  TransactionRecord& t = fixture::StartTransaction(*d, id, 4, "20080410", -1, total, "1500", payee);
  t.multiLine = 1;
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kLinesPerTransaction); ++i) {
    d->lines[i].account = lines[i].first;
    d->lines[i].amount = lines[i].second;
    d->lines[i].line = static_cast<LONG>(i);
    d->lines[i].factor = static_cast<LONG>(SignedAmountByType('A', -1, lines[i].first));
  }
  if (adjust) adjust(*d);
  EXPECT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  return id;
}

// The transaction `id` as the store now holds it.
inline std::unique_ptr<TransactionDetail> StoredTransaction(LONG id) {
  auto d = std::make_unique<TransactionDetail>();
  int row = -1;
  EXPECT_EQ(FindTransaction(static_cast<int>(id), &row), 1);
  char error[256] = "";
  EXPECT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, error), 1) << error;
  return d;
}

// A transaction the books do not hold: what a new one is saved over.
inline const TransactionDetail& NoneHeld() {
  static const TransactionDetail none = [] {
    TransactionDetail d;
    ResetTransactionDetail(d.lines, d.splits, d.shares);
    return d;
  }();
  return none;
}

// Runs the support-account splits of `d` from register 101 with no lines
// loaded before, over `held` as the books hold it.
inline int RunSupportSplits(TransactionDetail& d, const TransactionDetail& held = NoneHeld()) {
  AccountRecord account = fixture::FiscalYear::Account(101);
  ListOfValues reserve, nonReserve;
  int loaded = 0;
  CSuppSplitDlg dlg(d, held);
  dlg.m_pAccount = &account;
  dlg.m_pLoadedLines = &loaded;
  dlg.m_pReserveList = &reserve;
  dlg.m_pNonReserveList = &nonReserve;
  return static_cast<int>(dlg.DoModal());
}

// Runs the passbook split of a support line of `supportAccount` in register
// `transAccount` on the caller's amount, split and shares.
inline int RunPassbookSplit(int factor, int transAccount, int supportAccount, LONG* amount, SplitRecord* split,
                            SubAccountRecord* shares) {
  CSplitDlg dlg;
  dlg.m_nFactor = factor;
  dlg.m_nTransAccount = transAccount;
  dlg.m_nSupportAccount = supportAccount;
  dlg.m_pAmount = amount;
  dlg.m_pSplit = split;
  dlg.m_pShares = shares;
  return static_cast<int>(dlg.DoModal());
}

// Types `text` into a grid cell as the user would: the cell is made current
// and the keys go to the grid.
inline void TypeIntoCell(CZanthGrid* grid, ROWCOL row, ROWCOL col, const std::string& text) {
  grid->SetFocus();
  ASSERT_TRUE(grid->SetCurrentCell(row, col)) << "cell " << row << "," << col;
  automation::PumpUntilIdle();
  automation::TypeText(text);
  automation::PumpUntilIdle();
}

// A click in the middle of a grid cell, far enough in time from the last
// one not to make a double click.
inline void ClickCell(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  automation::AdvanceClock(600);
  automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(row, col).CenterPoint());
  automation::PumpUntilIdle();
}

// The combo cell at (row, col) made current with its list dropped: the
// cell's control, the pop-up and the list inside it (null where missing).
struct DroppedCellList {
  CGXComboBox* combo = nullptr;
  HWND popup = nullptr;
  HWND list = nullptr;
};
inline DroppedCellList DropCellList(CZanthGrid* grid, ROWCOL row, ROWCOL col) {
  DroppedCellList d;
  grid->SetCurrentCell(row, col);
  automation::PumpUntilIdle();
  d.combo = dynamic_cast<CGXComboBox*>(grid->GetCurrentCellControl());
  if (d.combo == nullptr) return d;
  d.combo->ShowDropDown(TRUE);
  automation::PumpUntilIdle();
  d.popup = automation::FindByClass(GXGetPopupWndClassName());
  if (d.popup != nullptr) d.list = ::GetWindow(d.popup, GW_CHILD);
  return d;
}

// Chooses entry `index` of the combo cell (row, col)'s list with the
// mouse, the list dropped first.
inline void ChooseFromCellList(CZanthGrid* grid, ROWCOL row, ROWCOL col, int index) {
  const DroppedCellList dropped = DropCellList(grid, row, col);
  ASSERT_NE(dropped.list, nullptr);
  RECT item{};
  ::SendMessage(dropped.list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  automation::AdvanceClock(600);
  automation::Click(dropped.list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  automation::PumpUntilIdle();
}

// Runs the support grid of `d` from register `account` with no lines loaded
// before, over `held` as the books hold it; the script drives it.
inline int RunSupportGrid(TransactionDetail& d, int account, std::function<void(HWND)> script,
                          const TransactionDetail& held = NoneHeld()) {
  automation::OnDialog("Support Account", std::move(script), IDABORT);
  AccountRecord record = fixture::FiscalYear::Account(account);
  int loaded = 0;
  CSuppGridDlg dlg(d, held);
  dlg.m_pAccount = &record;
  dlg.m_pLoadedLines = &loaded;
  return static_cast<int>(dlg.DoModal());
}

// The visible passbook row of the passbook split whose name contains `name`.
inline int PassbookHolderRow(HWND h, const char* name) {
  for (int i = 0; i < CSplitDlg::kRows; ++i) {
    char text[128] = "";
    GetWindowText(GetDlgItem(h, IDC_PBS_NAME0 + i), text, sizeof text);
    if (std::string(text).find(name) != std::string::npos) return i;
  }
  return -1;
}

// Types an amount into a passbook row field and leaves it.
inline void TypeIntoPassbookField(HWND h, int id, const char* text) {
  SetFocus(GetDlgItem(h, id));
  automation::PumpUntilIdle();
  automation::TypeText(text);
  automation::PumpUntilIdle();
  SetFocus(GetDlgItem(h, IDC_PBS_SCROLL));
  automation::PumpUntilIdle();
}

// What the question about a sale on 399 showed: its question and its
// list's lines, in order.
struct ItemSoldAsked {
  std::string question;
  std::string selected;  // the line chosen when it showed; empty for none
  std::vector<std::string> headings;  // over the list's columns
  std::vector<std::string> lines;
};

// Answers the next "Equipment Sold" question: the line that begins with
// `choice` is clicked (scrolled into view first) and OK pressed; an empty
// `choice` presses Cancel. `asked` (when given) gets what it showed.
// OK is off until a line is chosen, by the treasurer or at first.
inline void AnswerItemSold(const std::string& choice, ItemSoldAsked* asked = nullptr) {
  automation::OnDialog("Equipment Sold", [choice, asked](HWND h) {
    HWND list = GetDlgItem(h, IDC_ITS_LIST);
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    if (asked) {
      char text[512] = "";
      GetWindowText(GetDlgItem(h, IDC_ITS_QUESTION), text, sizeof text);
      asked->question = text;
      asked->headings.clear();
      for (int id : {IDC_ITS_HEAD_ITEM, IDC_ITS_HEAD_INVENTORY, IDC_ITS_HEAD_BOUGHT, IDC_ITS_HEAD_PRICE,
                     IDC_ITS_HEAD_VALUE}) {
        GetWindowText(GetDlgItem(h, id), text, sizeof text);
        asked->headings.push_back(text);
      }
      asked->lines.clear();
      for (int i = 0; i < count; ++i) {
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        asked->lines.push_back(text);
      }
    }
    // OK is on only with a line chosen: the answer a sale asked again holds.
    char selected[256] = "";
    const LRESULT current = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (current >= 0) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(current), reinterpret_cast<LPARAM>(selected));
    if (asked) asked->selected = selected;
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(h, IDOK)) != FALSE, current >= 0) << "OK and the line chosen";
    if (choice.empty()) {
      ClickOn(h, IDCANCEL);
      return;
    }
    const int index = static_cast<int>(
        SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(choice.c_str())));
    ASSERT_GE(index, 0) << "no line " << choice;
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    automation::PumpUntilIdle();
    RECT item{}, client{};
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)), LB_ERR);
    GetClientRect(list, &client);
    const POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ASSERT_TRUE(PtInRect(&client, at)) << "line " << index << " is scrolled out of view";
    automation::AdvanceClock(600);  // apart from the last click: no double click
    automation::Click(list, at);
    automation::PumpUntilIdle();
    ClickOn(h, IDOK);
  }, IDCANCEL);
}

// A screen test starts with no window, the store's remembered defaults of a
// new transaction forgotten and the grid library's cells, and ends with no
// window left and every expected box seen.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    ResetXferDefaults();
    GXInitLibrary(new CGXControlFactory);
  }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
};
