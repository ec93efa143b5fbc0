/*
 * Shows the accounts in a four-column list and runs the actions on the selected one. A row's text
 * begins with the account number, and SelectedAccount reads it back from there; LookupSelected
 * finds its position in the number index, and ReadSelected goes from that position to the stored
 * record. UpdateEntityButtons enables the picture buttons by the account's class letter, and
 * OnCommand sends a button and its key twin to the same handler. Returning from the register, or a
 * close-out that succeeds, refills the list so that it shows the new figures.
 */
#include "records/AcctMgmtDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/AccountRegisterSeam.h"
#include "records/AcctDlg.h"
#include "records/BalanceDlg.h"
#include "records/BudgetDlg.h"
#include "records/LogDump.h"
#include "records/ResClearDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"
#include "store/RecIO.h"
#include "store/YearFolder.h"

namespace {

// The picture buttons and their hidden access-key twins.
struct PictureButton {
  // The two ids are enabled and disabled together and lead to the same handler.
  int id, keyId;
  const char* bitmap;
  const char* tip;
};
// The order here is shared with m_pictures and with the states array in UpdateEntityButtons, which
// are matched by index; a button moved or added must change in all of them.
const PictureButton kPictures[4] = {
    {IDC_ACCT_REGISTER, IDC_ACCT_REGISTER_KEY, "ACCTREG", "Account Register  (Alt-R)"},
    {IDC_ACCT_BALANCE, IDC_ACCT_BALANCE_KEY, "ACCTBAL", "Balance Account  (Alt-B)"},
    {IDC_ACCT_BUDGET, IDC_ACCT_BUDGET_KEY, "ACCTBUD", "Account Budget  (Alt-U)"},
    {IDC_ACCT_AUTOCLEAR, IDC_ACCT_AUTOCLEAR_KEY, "ACCTCLR", "Clear Reserve Account  (Alt-L)"},
};

void ShowError(ErrorTextIndex index, int kind) {
  char text[300];
  FormatErrorText(text, index, "account");
  DispMessage(text, kind);
}

}  // namespace

CAcctMgmtDlg::CAcctMgmtDlg(CWnd* parent) : CRecordListDlg(IDD_ACCTMGMT, "ACCTK", parent) {}

BOOL CAcctMgmtDlg::OnInitDialog() {
  for (int i = 0; i < 4; ++i) {
    m_pictures[i].SubclassDlgItem(kPictures[i].id, this);
    m_pictures[i].SetBitmapNames(kPictures[i].bitmap, nullptr, nullptr, nullptr);
  }
  CRecordListDlg::OnInitDialog();
  // Without a tooltip window the buttons go without tips and the dialog opens all the same.
  if (m_tips.Create(this, TTS_ALWAYSTIP))
    for (int i = 0; i < 4; ++i) m_tips.AddTool(&m_pictures[i], kPictures[i].tip);
  // Enter opens the register.
  SetDefID(IDC_ACCT_REGISTER);
  return TRUE;
}

BOOL CAcctMgmtDlg::PreTranslateMessage(MSG* msg) {
  // The tooltip sees the mouse over the buttons only if the messages are relayed to it. The handle
  // is tested first because messages can arrive before the tips are created.
  if (m_tips.GetSafeHwnd() && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) m_tips.RelayEvent(msg);
  return CRecordListDlg::PreTranslateMessage(msg);
}

void CAcctMgmtDlg::SetupList() {
  HWND list = List().Handle();
  ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const struct {
    const char* heading;
    int format;
  } columns[4] = {{"Account", LVCFMT_LEFT}, {"Type", LVCFMT_LEFT}, {"Balance", LVCFMT_RIGHT}, {"Num Trans", LVCFMT_RIGHT}};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMN c{};
    c.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    c.fmt = columns[i].format;
    // A provisional width, replaced by SizeColumns below.
    c.cx = 50;
    // LVCOLUMN declares the text as writable because it also serves for reading a heading back;
    // inserting a column does not write to it.
    c.pszText = const_cast<char*>(columns[i].heading);
    c.iSubItem = i;
    ::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
  }
  SizeColumns();
}

// Shares the width out by percentages, then lets the balance column grow at the cost of the names.
// At 400 pixels the columns get 180, 68, 68 and 68; if the widest balance needs 90, the names give
// up 22 and the widths become 158, 68, 90 and 68.
void CAcctMgmtDlg::SizeColumns() {
  HWND list = List().Handle();
  RECT r{};
  ::GetClientRect(list, &r);
  const int width = r.right - r.left;
  const int percent[4] = {45, 17, 17, 17};
  int widths[4];
  for (int i = 0; i < 4; ++i) widths[i] = width * percent[i] / 100;
  // The widest balance shows whole, not cut to "($2,200....": its column
  // takes the room it needs from the accounts' names.
  constexpr int kBalance = 2;
  ::SendMessage(list, LVM_SETCOLUMNWIDTH, kBalance, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
  // The autosize message above really sets the column's width, so the width needed can be read
  // back; the loop at the end then sets the final widths.
  const int needed = static_cast<int>(::SendMessage(list, LVM_GETCOLUMNWIDTH, kBalance, 0));
  if (needed > widths[kBalance]) {
    // In a very narrow list the names shrink to 0 at the least, not to a negative width.
    widths[0] = std::max(0, widths[0] - (needed - widths[kBalance]));
    widths[kBalance] = needed;
  }
  for (int i = 0; i < 4; ++i)
    ::SendMessage(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(widths[i], 0));
}

// One unreadable record ends the filling with false; rows added before it are not taken back here.
bool CAcctMgmtDlg::FillRows() {
  for (const IndexPlace& place : AccountsByNumber()) {
    AccountRecord rec;
    if (ReadRecord(AcctFile, rec, place.row) != 1) return false;
    // A class row outside 0 to 8 gives an empty type instead of reading beyond the table.
    const char* className = rec.classRow >= 0 && rec.classRow < 9 ? AcctClassTable[rec.classRow].name : "";
    CString balance, count;
    // The equipment account's stored count takes in its items too (a new
    // year starts it at the items carried over): the list shows the
    // transactions, as the account's register does.
    const int transactions =
        rec.number == kEquipmentAccount ? CountAccountPostings(rec.number) : static_cast<int>(rec.usageCount);
    // The balance stays blank for the reserve allocation account and for an account with neither
    // balance nor transactions; a zero balance that has transactions behind it is shown.
    if (rec.number != kReserveAllocationAccount && (rec.currentBalance != 0 || transactions != 0))
      balance = FormatDollars(rec.currentBalance, 0);
    if (transactions != 0) count.Format("%d", transactions);
    CString text;
    // The tabs separate the columns. The number must stay at the front of the first one, since
    // SelectedAccount gets it from there: atoi skips the padding of " 42-Cash" and stops at the
    // hyphen, giving 42.
    text.Format("%3d-%-s\t%s\t%s\t%s", static_cast<int>(rec.number), rec.name, className,
                static_cast<const char*>(balance), static_cast<const char*>(count));
    AddRow(text, place.pos);
  }
  // Sized again now, because the width the balances need depends on the rows just added.
  SizeColumns();
  return true;
}

void CAcctMgmtDlg::OnFillFailed() { ShowError(ERR_READ, MSG_FAILURE); }

CString CAcctMgmtDlg::CaptionText() {
  CString s;
  const int n = LiveCount(StoreTable::kAccounts);
  s.Format("Account Management (%d account%s)", n, n == 1 ? "" : "s");
  return s;
}

bool CAcctMgmtDlg::CanAdd() { return FreeRecordCounts().accounts > 0; }

// Returns 0 when no row is selected. The casts are there because List() is not const, though
// nothing is changed through it.
int CAcctMgmtDlg::SelectedAccount() const {
  const int row = const_cast<CAcctMgmtDlg*>(this)->List().Selected();
  if (row < 0) return 0;
  return std::atoi(const_cast<CAcctMgmtDlg*>(this)->List().Text(row, 0));
}

void CAcctMgmtDlg::UpdateEntityButtons() {
  const int number = SelectedAccount();
  // With no selection the letter is 0, which matches no class, so all four buttons end up
  // disabled.
  const char letter = number ? GetAcctClass(number) : 0;
  const bool states[4] = {
      (letter == 'A' || letter == 'L' || letter == 'S') && GetAccountRegisterOpener() != nullptr,
      letter == 'A' || letter == 'L',
      number != 0,
      letter == 'R' && TransactionSlotFree(),
  };
  for (int i = 0; i < 4; ++i) {
    EnableItem(kPictures[i].id, states[i]);
    EnableItem(kPictures[i].keyId, states[i]);
  }
}

// The result is a position in the order by number, not a row of the account file; RowAt turns one
// into the other. It is -1 when the account is not found, for instance if it is gone since the
// list was filled.
int CAcctMgmtDlg::LookupSelected() {
  int pos = -1;
  return FindAcctIndex(SelectedAccount(), &pos) ? pos : -1;
}

bool CAcctMgmtDlg::OpenInfo(bool isNew) {
  CAcctDlg dlg;
  dlg.m_bNew = isNew ? 1 : 0;
  // The dialog works on this list's own current position, so after an add m_nCurPos designates the
  // new account.
  dlg.m_pPos = &m_nCurPos;
  if (!dlg.LoadRecord(1)) return false;
  dlg.DoModal();
  return true;
}

bool CAcctMgmtDlg::DeleteSelected() { return DeleteAcct(SelectedAccount()) == 1; }

void CAcctMgmtDlg::MoveControls(int dx, int dy) {
  CRecordListDlg::MoveControls(dx, dy);
  // The buttons spread over the added width by quarters: with dx = 40 they move right by 0, 10, 20
  // and 30, and all go down by dy.
  MoveItem(IDC_ACCT_REGISTER, 0, dy, true);
  MoveItem(IDC_ACCT_BALANCE, dx / 4, dy, true);
  MoveItem(IDC_ACCT_BUDGET, 2 * dx / 4, dy, true);
  MoveItem(IDC_ACCT_AUTOCLEAR, 3 * dx / 4, dy, true);
  SizeColumns();
}

// Reports its own errors, so callers just return on false. The record in out may be used only
// after true.
bool CAcctMgmtDlg::ReadSelected(AccountRecord* out) {
  const int pos = LookupSelected();
  if (pos < 0) {
    ShowError(ERR_NOT_FOUND, MSG_ERROR);
    return false;
  }
  m_nCurPos = pos;
  if (ReadRecord(AcctFile, *out, RowAt(KeyOrder::kAccountsByNumber, pos)) != 1) {
    ShowError(ERR_READ, MSG_FAILURE);
    return false;
  }
  return true;
}

void CAcctMgmtDlg::OnDoubleClick() { OnRegister(); }

void CAcctMgmtDlg::OnRegister() {
  const char letter = GetAcctClass(SelectedAccount());
  // The class is tested here too, because a double-click comes straight to this method whatever
  // the state of the button.
  if (letter != 'A' && letter != 'L' && letter != 'S') return;
  AccountRegisterOpener open = GetAccountRegisterOpener();
  if (!open) return;
  AccountRecord rec;
  if (!ReadSelected(&rec)) return;
  open(rec);
  // The register may have changed balances and transaction counts, so the rows are read anew.
  Refill();
}

void CAcctMgmtDlg::OnBalance() {
  const char letter = GetAcctClass(SelectedAccount());
  if (letter != 'A' && letter != 'L') return;
  CBalanceDlg dlg;
  // The record is read straight into the dialog, and this must happen before DoModal; on failure
  // the dialog does not open.
  if (!ReadSelected(&dlg.m_account)) return;
  dlg.DoModal();
}

void CAcctMgmtDlg::OnBudget() {
  if (SelectedAccount() == 0) return;
  const int pos = LookupSelected();
  if (pos < 0) {
    ShowError(ERR_NOT_FOUND, MSG_ERROR);
    return;
  }
  m_nCurPos = pos;
  CBudgetDlg dlg;
  dlg.m_bNew = 0;
  dlg.m_pPos = &m_nCurPos;
  if (dlg.LoadRecord(1)) dlg.DoModal();
}

void CAcctMgmtDlg::OnAutoClear() {
  const int number = SelectedAccount();
  if (GetAcctClass(number) != 'R' || !TransactionSlotFree()) return;
  const int pos = LookupSelected();
  if (pos < 0) {
    ShowError(ERR_NOT_FOUND, MSG_ERROR);
    return;
  }
  m_nCurPos = pos;
  CResClearDlg dlg;
  dlg.m_strNumber.Format("%d", number);
  if (const AcctKey* k = AccountKeyAt(pos)) dlg.m_strName = k->name;
  // The date proposed is today's, or the end of the fiscal year when TodayVsFiscalYear is not 0.
  // The close-out uses what m_strDate holds after the dialog was accepted.
  dlg.m_strDate = TodayVsFiscalYear != 0 ? FiscalEndDate : TodayDate;
  if (dlg.DoModal() != IDOK) return;
  SetWaitCursor(1);
  char message[512] = "";
  // A refusal of the books is told as the close-out not saved.
  const RefusedActWords act("The reserve close-out was not saved");
  const int ok = AutoCloseReserves(number, dlg.m_strDate, message);
  // The cursor is put back before the list is refilled and the message box waits for the user.
  SetWaitCursor(0);
  if (ok) Refill();
  // The buffer starts out empty, so no box appears when the close-out leaves no text in it.
  if (message[0]) DispMessage(message, ok ? MSG_INFORMATION : MSG_ERROR);
}

BOOL CAcctMgmtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    CWnd* button = GetDlgItem(id);
    // A click sent for a disabled button does nothing but still counts as handled. An id without a
    // control passes as enabled.
    const bool enabled = !button || button->IsWindowEnabled();
    switch (id) {
      case IDC_ACCT_REGISTER:
      case IDC_ACCT_REGISTER_KEY:
        if (enabled) OnRegister();
        return TRUE;
      case IDC_ACCT_BALANCE:
      case IDC_ACCT_BALANCE_KEY:
        if (enabled) OnBalance();
        return TRUE;
      case IDC_ACCT_BUDGET:
      case IDC_ACCT_BUDGET_KEY:
        if (enabled) OnBudget();
        return TRUE;
      case IDC_ACCT_AUTOCLEAR:
      case IDC_ACCT_AUTOCLEAR_KEY:
        if (enabled) OnAutoClear();
        return TRUE;
      default:
        break;
    }
  }
  return CRecordListDlg::OnCommand(wParam, lParam);
}

// Goes through the file by row, not by number, and prints the status without testing it. The field
// widths line up with the heading, so the two must be changed together. The first record that
// cannot be read ends the log.
void CAcctMgmtDlg::WriteAccountLog(FILE* out) {
  LogLine(out, "Row  ID    Sel Del Name                      OpenBal   CurrBal   TCnt BRec Type Multi");
  AccountRecord rec;
  for (int row = 0; row < RowCount(StoreTable::kAccounts); ++row) {
    if (ReadRecord(AcctFile, rec, row) != 1) return;
    // The casts make each argument the exact type its format expects, int for %d and long for %ld,
    // which a variable argument list does not convert by itself.
    LogLine(out, "%4d %5d %3d %3d %-25.25s %9ld %9ld %4d %4d %4d %5d", row, static_cast<int>(rec.number),
            static_cast<int>(rec.selected), static_cast<int>(rec.status), rec.name, static_cast<long>(rec.openingBalance),
            static_cast<long>(rec.currentBalance), static_cast<int>(rec.usageCount), static_cast<int>(rec.budgetRow),
            static_cast<int>(rec.classRow), static_cast<int>(rec.memberReserves));
  }
}
