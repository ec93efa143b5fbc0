// The support lines of a register transaction as a grid: set-up, the rows
// and their line buffers, the single cells' effects on the line, saving a
// line into its slot, the buttons and the layout.
#include "registers/SuppGridDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "grid/cells/GXControl.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/LogDump.h"
#include "registers/AccountChoices.h"
#include "registers/GridCellTypes.h"
#include "registers/SplitDlg.h"
#include "registers/ReservePart.h"
#include "registers/TransRules.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/SplitStore.h"
#include "store/YearFolder.h"

namespace {

CString Number(long value) {
  CString text;
  text.Format("%ld", value);
  return text;
}

bool AccountExists(int number) {
  int pos = -1;
  return number != 0 && FindAcctIndex(number, &pos);
}

// The text up to its first blank.
CString FirstWord(const CString& text) {
  CString word = text;
  word.TrimLeft();
  const int blank = word.Find(' ');
  return blank >= 0 ? word.Left(blank) : word;
}

}  // namespace

CSuppGridDlg::CSuppGridDlg(TransactionDetail& detail, const TransactionDetail& held, CWnd* parent)
    : CDialog(IDD_SUPPGRID, parent), m_detail(detail), m_held(held), m_shares(std::make_unique<SubAccountRecord[]>(kMemberSlots)) {
  ResetSplitBuffers(&m_split, m_shares.get());
  m_pGridSection = OpenSettingsSection(SettingsFileName, "SGRID");
  m_pTransSection = OpenSettingsSection(SettingsFileName, "TRANS");
  m_cx = GetSettingInt(m_pGridSection, 'X', 0);
  m_cy = GetSettingInt(m_pGridSection, 'Y', 0);
}

CSuppGridDlg::~CSuppGridDlg() {
  PutSettingInt(m_pGridSection, 'X', m_cx);
  PutSettingInt(m_pGridSection, 'Y', m_cy);
  CloseSettingsSection(m_pGridSection);
  CloseSettingsSection(m_pTransSection);
}

char CSuppGridDlg::AccountLetter() const { return GetAcctClass(m_pAccount ? m_pAccount->number : 0); }

int CSuppGridDlg::UsedSlots() const {
  int used = 0;
  for (const SupportLineRecord& line : m_detail.lines)
    if (line.account != 0) ++used;
  return used;
}

ROWCOL CSuppGridDlg::CurrentRow() {
  ROWCOL row = 0, col = 0;
  return m_grid.GetCurrentCell(row, col) ? row : 0;
}

int CSuppGridDlg::SlotOfRow(ROWCOL row) {
  if (row < 1 || row > m_grid.GetRowCount()) return -1;
  const CString text = m_grid.GetCellValue(row, kSuppColSlot);
  if (text.IsEmpty()) return -1;
  const int slot = std::atoi(text);
  return slot >= 0 && slot < kLinesPerTransaction ? slot : -1;
}

void CSuppGridDlg::SetCell(ROWCOL row, ROWCOL col, const CString& text) { m_grid.StoreShownCell(row, col, text); }

BOOL CSuppGridDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(Item(IDC_SGR_TITLE));
  m_grid.SubclassGridControl(IDC_SGR_GRID, this);
  FillAccountLists(3);
  m_grid.SetSavePrompt("Do you wish to save your changes to the current transaction");
  m_grid.SetColorScheme(TransGridColors[0], TransGridColors[1], TransGridColors[2], TransGridColors[3], TransGridColors[4]);
  m_grid.EndLockedUpdate();
  StartFormSize(this, m_size, m_cx, m_cy);
  UpdateTotals();
  FillGrid(true);
  LoadLine(-1);
  SendMessage(DM_SETDEFID, IDC_SGR_SAVE);
  CenterWindow();
  m_bPosted = 0;
  if (CWnd* log = GetDlgItem(IDC_SGR_LOG)) {
    log->EnableWindow(FALSE);
    log->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CSuppGridDlg::FillAccountLists(int flags) {
  const int own = m_pAccount ? m_pAccount->number : 0;
  LoadGridChoices(flags, own, m_nonReserve, m_reserve, m_supportChoices, m_reserveChoices);
  if (flags & 1) m_grid.SetSupportChoices(m_supportChoices);
  if (flags & 2) m_grid.SetReserveChoices(m_reserveChoices);
}

void CSuppGridDlg::FillGrid(bool selectLast) {
  const ROWCOL top = m_grid.GetTopRow(), left = m_grid.GetLeftCol();
  m_grid.SetLockRedraw(TRUE);
  m_grid.ResetCurrentCell(FALSE);
  if (m_grid.GetRowCount() > 0) m_grid.RemoveRows(1, m_grid.GetRowCount(), 0);
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  auto put = [&](ROWCOL r, ROWCOL c, const CString& text) { m_grid.SetValueRange(CGXRange(r, c), text, 0, 0); };
  ROWCOL row = 0;
  for (int slot = 0; slot < kLinesPerTransaction; ++slot) {
    const SupportLineRecord& l = m_detail.lines[slot];
    if (l.account == 0) continue;
    m_grid.SetRowCount(++row, 0);
    put(row, kSuppColSlot, Number(slot));
    if (AccountExists(l.account)) put(row, kSuppColSupport, Number(l.account));
    put(row, kSuppColAmount, Number(l.amount));
    if (AccountExists(l.reserveAccount)) put(row, kSuppColReserve, Number(l.reserveAccount));
    put(row, kSuppColPassbook, l.split ? "1" : "0");
    put(row, kSuppColNotes, l.remarks);
    EnableRowCells(row);
  }
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  m_grid.SetLockRedraw(FALSE);
  m_grid.Redraw(2, TRUE);
  if (selectLast) m_grid.SetTopLeftRowCol(std::max<ROWCOL>(1, m_grid.GetRowCount()), 0);
  else m_grid.SetTopLeftRowCol(std::max<ROWCOL>(1, std::min(top, m_grid.GetRowCount())), left);
  UpdateTotals();
  EnableButtons();
}

void CSuppGridDlg::UpdateTotals() {
  long sum = 0;
  int used = 0;
  for (const SupportLineRecord& line : m_detail.lines) {
    if (line.account == 0) continue;
    ++used;
    sum += line.amount;
  }
  CString caption;
  caption.Format("Support Account Splits (%d account%s)", used, used == 1 ? "" : "s");
  SetWindowText(caption);
  SetDlgItemText(IDC_SGR_TRANS, FormatDollars(m_detail.transaction.amount, 0));
  SetDlgItemText(IDC_SGR_LINES, FormatDollars(sum, 0));
  SetDlgItemText(IDC_SGR_REMAINING, FormatDollars(m_detail.transaction.amount - sum, 0));
}

void CSuppGridDlg::LoadLine(int slot) {
  m_reserveProposed = false;
  if (slot < 0 || slot >= kLinesPerTransaction) {
    ResetSupportLine(-1, &m_line);
    m_line.id = m_detail.transaction.id;
    m_line.line = -1;
    ResetSplitBuffers(&m_split, m_shares.get());
    return;
  }
  m_line = m_detail.lines[slot];
  m_split = m_detail.splits[slot];
  std::memcpy(m_shares.get(), m_detail.shares[slot], sizeof(ShareArray));
}

void CSuppGridDlg::EnableButtons() {
  auto enable = [&](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  enable(IDC_SGR_DELETE, m_grid.CanDeleteRow());
  enable(IDC_SGR_INSERT, m_grid.IsRowClean() && UsedSlots() < kLinesPerTransaction);
  enable(IDC_SGR_RESET, m_grid.CanResetRow());
  enable(IDC_SGR_SAVE, m_grid.CanSaveRow());
}

void CSuppGridDlg::EnableRowCells(ROWCOL row) {
  if (row < 1 || row > m_grid.GetRowCount()) return;
  const bool current = row == CurrentRow();
  // The cells the line's account allows: the account the current row's
  // line took (never the text being typed into its cell), another row's
  // stored one. What the cells hold is the line's (ShowLineCells).
  const int support = current ? m_line.account : std::atoi(FirstWord(m_grid.GetCellValue(row, kSuppColSupport)));
  const bool reserveAllowed = support != 0 && ReserveAllowed(support);
  const bool passbookOn = support != 0 && PassbookSplitAllowed(support) && GetPassbookMemberTotal() > 0;
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  m_grid.ApplyStyle(CGXRange(row, kSuppColReserve),
                    CGXStyle().SetEnabled(reserveAllowed).SetReadOnly(!reserveAllowed), 0, 0);
  for (ROWCOL c : {kSuppColPassbook, kSuppColPassbookButton})
    m_grid.ApplyStyle(CGXRange(row, c), CGXStyle().SetEnabled(passbookOn).SetReadOnly(!passbookOn), 0, 0);
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  m_grid.SetAllowNewAccount(AccountSlotFree());
  if (current) {
    const bool save = !m_grid.IsRowClean() && UsedSlots() < kLinesPerTransaction;
    SendMessage(DM_SETDEFID, save ? IDC_SGR_SAVE : IDCANCEL);
  }
  m_grid.Invalidate(FALSE);
}

void CSuppGridDlg::ShowLineCells(ROWCOL row) {
  SetCell(row, kSuppColSupport, m_line.account != 0 ? Number(m_line.account) : CString());
  SetCell(row, kSuppColReserve, AccountExists(m_line.reserveAccount) ? Number(m_line.reserveAccount) : CString());
  SetCell(row, kSuppColPassbook, m_line.split ? "1" : "0");
  EnableRowCells(row);
}

void CSuppGridDlg::OnRowChanged() { LoadLine(SlotOfRow(CurrentRow())); }

// The grid put the row's stored texts back: the line buffer follows them.
void CSuppGridDlg::OnCancelEdit() { OnRowChanged(); }

void CSuppGridDlg::OnGridState() {
  EnableButtons();
  EnableRowCells(CurrentRow());
}

void CSuppGridDlg::OnResetRow() { m_grid.ResetRow(); }

void CSuppGridDlg::OnSupportCell() { SupportChosen(); }

// A modified support cell was left: the choice counts as made there.
void CSuppGridDlg::OnSupportCellLeft() { SupportChosen(); }

void CSuppGridDlg::OnReserveCell() { ReserveChosen(CurrentRow()); }

void CSuppGridDlg::OnAmountCell() { AmountChanged(); }

// The account cell asks for a new account with its edit window; the new
// account goes into the current cell, whichever window asked.
void CSuppGridDlg::OnCreateAccount(HWND) { CreateAccountInCell(); }

void CSuppGridDlg::OnInsertRow() {
  m_grid.InsertNewRow();
  LoadLine(-1);
  EnableRowCells(CurrentRow());
}

void CSuppGridDlg::OnDeleteRow() {
  const ROWCOL row = CurrentRow();
  const int slot = SlotOfRow(row);
  // A row without a saved line has no slot to free.
  if (slot < 0) return;
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->SetFocus();
  // A line whose passbook split gave a member's reserve is asked about as
  // its save would be: No keeps it.
  if (!AskSupportSlotDeletion(m_detail, slot) || !m_grid.DeleteCurrentRow()) return;
  FreeSupportSlot(m_detail, slot);
  m_bPosted = 1;
  LoadLine(SlotOfRow(CurrentRow()));
  UpdateTotals();
  EnableButtons();
}

void CSuppGridDlg::OnSaveRow() {
  if (m_grid.TakeCurrentCellForSave() && SaveRow() && (m_grid.CommitRow() || m_grid.IsRowClean())) {
    SetCell(CurrentRow(), kSuppColSlot, Number(m_line.line));
    m_reserveProposed = false;
    m_grid.SaveRowCopy(CurrentRow());
    m_grid.SetValidityFlag(1);
    m_bPosted = 1;
    EnableButtons();
  } else {
    m_grid.SetValidityFlag(2);
  }
}

bool CSuppGridDlg::SaveRow() {
  // A refusal of the books' folder on the way is told as the line's save
  // refused.
  const RefusedActWords act("The support line was not saved");
  const ROWCOL row = CurrentRow();
  if (row == 0) return false;
  const TransactionRecord& t = m_detail.transaction;
  const char letter = AccountLetter();
  const int own = m_pAccount ? m_pAccount->number : 0;
  char msg[256] = "";
  char text[64] = "";
  auto cell = [&](ROWCOL col, bool firstWord) {
    const CString value = m_grid.GetCellText(row, col);
    std::snprintf(text, sizeof text, "%s", static_cast<const char*>(firstWord ? FirstWord(value) : value));
    return text;
  };
  SupportLineRecord line = m_line;
  // A line needs its support account; its sign follows that account's
  // class and the transaction's side.
  if (ValidateField("Support", cell(kSuppColSupport, true), 1, FIELD_TEXT, 0, nullptr, nullptr, msg)) {
    line.account = std::atoi(text);
    line.factor = static_cast<LONG>(SignedAmountByType(letter, t.factor, line.account));
  }
  // The amount is required and a number (cents).
  if (!msg[0] && ValidateField("Amount", cell(kSuppColAmount, false), 1, FIELD_NUMBER, 0, nullptr, nullptr, msg))
    line.amount = std::atol(text);
  // Reserve account: the support account itself in the reserve allocation register.
  if (!msg[0]) TakeLineReserve(line, own, letter, t.factor, std::atoi(cell(kSuppColReserve, true)));
  if (!msg[0]) std::snprintf(line.remarks, sizeof line.remarks, "%.40s", cell(kSuppColNotes, false));
  const bool isNew = m_line.line < 0;
  // The rules both support-line dialogs check: notes on a purchase line,
  // room for the lines and for the equipment item a new purchase brings.
  PostingProblem problem;
  if (!msg[0] && !CheckLineBeforeSaving(m_detail, line, isNew, m_pLoadedLines ? *m_pLoadedLines : 0, "Notes", &problem))
    std::snprintf(msg, sizeof msg, "%s", static_cast<const char*>(problem.message));
  // A new line takes the first free slot; an edited one keeps its own.
  const int slot = SupportLineSlot(m_detail, m_line.line);
  if (!msg[0] && slot < 0) std::snprintf(msg, sizeof msg, "Maximum number of support accounts exceeded by 1");
  // A refused line stays in edit with the reason shown.
  if (msg[0]) {
    DispMessage(msg, MSG_WARNING);
    return false;
  }
  // The passbook split is kept as its cell shows it.
  line.split = Number(1) == m_grid.GetCellText(row, kSuppColPassbook) && AnyPassbookShare(m_shares.get()) ? 1 : 0;
  // The reserve part the books hold stays unless the amount changed, and
  // then as the treasurer says; Cancel goes back to the amount.
  if (!TakeReservePart(line, HeldLine(m_held, m_line.line), m_detail)) {
    m_grid.KeysToCellAfterBox(row, kSuppColAmount);
    return false;
  }
  line.line = slot;
  line.id = t.id;
  FinishLineSplit(line, m_split, m_shares.get(), t, &m_held, m_line.line);
  // A share taking a member's reserve below zero is asked about; No keeps
  // the line in edit and returns to its passbook split; reserves that
  // could not be read (told) keep it in edit, and nothing more opens.
  // A reserve the grid filled in, not chosen, is named so, and No goes to
  // its cell.
  const ProposedReserve proposed = ProposedReserveOf(line, slot, m_reserveProposed, "Reserve Account");
  bool aboutProposed = false;
  if (const ReservesAsked asked =
          AskLineReservesTakenBelowZero(m_detail, line, m_split, m_shares.get(), slot, &proposed, &aboutProposed);
      asked != ReservesAsked::kAllowed) {
    if (aboutProposed) m_grid.KeysToCellAfterBox(row, kSuppColReserve);
    else if (asked == ReservesAsked::kDeclined) OnPassbookSplit();
    return false;
  }
  m_detail.lines[slot] = line;
  m_detail.splits[slot] = m_split;
  std::memcpy(m_detail.shares[slot], m_shares.get(), sizeof(ShareArray));
  m_line = line;
  UpdateTotals();
  PutSettingString(m_pTransSection, 'R', Number(line.account), Number(line.reserveAccount));
  return true;
}

void CSuppGridDlg::SupportChosen() {
  const ROWCOL row = CurrentRow();
  if (row == 0) return;
  const TransactionRecord& t = m_detail.transaction;
  const int own = m_pAccount ? m_pAccount->number : 0;
  const int account = std::atoi(FirstWord(m_grid.GetCellText(row, kSuppColSupport)));
  // An emptied cell decides nothing yet (the save asks for an account); the
  // same account typed again changes nothing.
  if (account == 0 || account == m_line.account) return;
  // A reserve is proposed only from the one last saved with this very
  // support account.
  if (!TakeSupportAccount(m_line, m_split, m_shares.get(), account, own, AccountLetter(), t.factor,
                          RememberedReserve(m_pTransSection, 'R', account), &m_reserveProposed,
                          m_grid.FillsDefaults() ? SupportTakenAs::kMovingOn : SupportTakenAs::kAsShown)) {
    ShowLineCells(row);
    return;
  }
  ShowLineCells(row);
  if (m_line.account == kDuesAccount && m_line.split && LineUnitShare(m_line, own, t.factor, m_shares.get()) != 0) {
    DispMessage(CString("There may not be a ") + UnitNoun + " Share for dues", MSG_WARNING);
    OnPassbookSplit();
  }
}

void CSuppGridDlg::ReserveChosen(ROWCOL row) {
  m_reserveProposed = false;
  m_line.reserveAccount = std::atoi(FirstWord(m_grid.GetCellText(row, kSuppColReserve)));
  m_line.reserveFactor = static_cast<LONG>(SignByAcctLetter(AccountLetter(), m_detail.transaction.factor));
}

void CSuppGridDlg::AmountChanged() {
  const ROWCOL row = CurrentRow();
  if (row == 0) return;
  const LONG amount = std::atol(m_grid.GetCellText(row, kSuppColAmount));
  if (amount == m_line.amount) return;
  m_line.amount = amount;
  if (m_line.split) {
    DispMessage(CString(UnitNoun) + "'s passbook share has changed", MSG_INFORMATION);
    OnPassbookSplit();
  }
}

void CSuppGridDlg::OnPassbookCheck() {
  if (!m_line.split) {
    OnPassbookSplit();
    return;
  }
  if (AskQuestion("Do you really want to discard the passbook split", ANSWER_NO, 0) == ANSWER_YES) {
    m_line.split = 0;
    ResetSplitBuffers(&m_split, m_shares.get());
  }
  ShowLineCells(CurrentRow());
}

void CSuppGridDlg::OnPassbookSplit() {
  const ROWCOL row = CurrentRow();
  if (row == 0) return;
  const TransactionRecord& t = m_detail.transaction;
  CSplitDlg dlg(this);
  dlg.m_nFactor = t.factor;
  dlg.m_nTransAccount = t.account != 0 ? t.account : (m_pAccount ? m_pAccount->number : 0);
  dlg.m_nSupportAccount = m_line.account;
  dlg.m_pAmount = &m_line.amount;
  dlg.m_pSplit = &m_split;
  dlg.m_pShares = m_shares.get();
  dlg.m_pTransaction = &m_detail;
  dlg.m_nLineSlot = m_line.line;
  const bool ok = dlg.DoModal() == IDOK;
  if (ok) SetCell(row, kSuppColAmount, Number(m_line.amount));
  m_line.split = AnyPassbookShare(m_shares.get()) ? 1 : 0;
  if (!m_line.split) ResetSplitBuffers(&m_split, m_shares.get());
  ShowLineCells(row);
  EnableButtons();
  if (ok) m_grid.MarkRowModified();
}

void CSuppGridDlg::CreateAccountInCell() {
  AddAccountInGridCell(this, m_grid, CurrentCellInColumn(m_grid, kSuppColSupport),
                       [this](int flags) { FillAccountLists(flags); });
}

void CSuppGridDlg::OnLog() {
  // The lines' amounts and remarks.
  RunLogDump("supptlog.txt", "Current Split Supports", [this](FILE* f) {
    std::fputs("Slot  ID     SubID  SupptID  ResID  Del  Amount   Fact RAmount  RFact  C  Multi  Remarks\n", f);
    for (int i = 0; i < kLinesPerTransaction; ++i) {
      const SupportLineRecord& l = m_detail.lines[i];
      std::fprintf(f, "%-4d  %-5d  %5d  %7d  %5d  %3d  %7ld  %4d  %7ld  %4d  %1d  %5d  %s\n", i,
                   static_cast<int>(l.id), static_cast<int>(l.line), static_cast<int>(l.account),
                   static_cast<int>(l.reserveAccount), static_cast<int>(l.status), static_cast<long>(l.amount),
                   static_cast<int>(l.factor), static_cast<long>(l.reserveAmount), static_cast<int>(l.reserveFactor),
                   static_cast<int>(l.cleared), static_cast<int>(l.split), l.remarks);
    }
  });
}

void CSuppGridDlg::OnCancel() {
  if (!m_grid.TransferCurrentCell(TRUE, 2, TRUE)) return;
  if (m_grid.CheckRowLeave(TRUE)) return;
  long sum = 0;
  for (const SupportLineRecord& line : m_detail.lines)
    if (line.account != 0) sum += line.amount;
  if (sum != m_detail.transaction.amount) {
    if (AskQuestion("Do you want to carry the support accounts' total back\nas the new transaction total", ANSWER_YES,
                    0) != ANSWER_YES)
      return;
    m_detail.transaction.amount = static_cast<LONG>(sum);
    m_bPosted = 1;
  }
  EndDialog(m_bPosted ? IDOK : IDCANCEL);
}

void CSuppGridDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (GetDlgItem(IDC_SGR_GRID) == nullptr) return;
  ResizeForm(this, m_size, IDC_SGR_GRID, {IDC_SGR_LOG, IDCANCEL, IDC_SHELL_HELP});
  m_cx = m_size.lastCx;
  m_cy = m_size.lastCy;
}

BOOL CSuppGridDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_SUPPGRID))) return TRUE;
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_SGR_GRID && code == GridNotifyNewAccount) {
    OnCreateAccount(reinterpret_cast<HWND>(lParam));
    return TRUE;
  }
  if (id == IDC_SGR_GRID && reinterpret_cast<HWND>(lParam) == m_grid.GetSafeHwnd()) {
    switch (code) {
      case GridNotifyCancelEdit: OnCancelEdit(); return TRUE;
      case GridNotifyRowChanged: OnRowChanged(); return TRUE;
      case GridNotifySaveRow: OnSaveRow(); return TRUE;
      case GridNotifyStateChanged: OnGridState(); return TRUE;
      case SuppNotifySupportLeft: OnSupportCellLeft(); return TRUE;
      case SuppNotifySupportChanged: OnSupportCell(); return TRUE;
      case SuppNotifyReserveChanged: OnReserveCell(); return TRUE;
      case SuppNotifyAmountChanged: OnAmountCell(); return TRUE;
      case SuppNotifyPassbookButton: OnPassbookSplit(); return TRUE;
      case SuppNotifyPassbookCheck: OnPassbookCheck(); return TRUE;
      default: return TRUE;
    }
  }
  if (code == BN_CLICKED) {
    CWnd* button = GetDlgItem(static_cast<int>(id));
    if (button && !button->IsWindowEnabled() && id != IDCANCEL) return TRUE;
    switch (id) {
      case IDC_SGR_INSERT: OnInsertRow(); return TRUE;
      case IDC_SGR_DELETE: OnDeleteRow(); return TRUE;
      case IDC_SGR_RESET: OnResetRow(); return TRUE;
      case IDC_SGR_SAVE: OnSaveRow(); return TRUE;
      case IDC_SGR_LOG: OnLog(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}
