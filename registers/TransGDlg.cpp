// The account register grid dialog: set-up, loading the rows with their
// balances, the buttons, the layout and the grid's row notifications.
#include "registers/TransGDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/LoadedYear.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/PrefValues.h"
#include "common/Settings.h"
#include "common/Trace.h"
#include "grid/cells/GXControl.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/AccountChoices.h"
#include "registers/GridCellTypes.h"
#include "registers/TransRules.h"
#include "registers/YearOpenedAgain.h"
#include "reports/RegisterReport.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/YearFolder.h"

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr UINT kPostedInsert = WM_USER + 0x1A0;

CString Cents(long cents) {
  CString text;
  text.Format("%ld", cents);
  return text;
}

}  // namespace

CTransGDlg::CTransGDlg(CWnd* parent)
    : CDialog(IDD_TRANSGRID, parent),
      m_edit(std::make_unique<RegisterTransactionBuffers>()),
      m_loaded(std::make_unique<RegisterTransactionBuffers>()) {
  ResetTransactionDetail(m_edit->lines, m_edit->splits, m_edit->shares);
  ResetTransactionDetail(m_loaded->lines, m_loaded->splits, m_loaded->shares);
  m_pGridSection = OpenSettingsSection(SettingsFileName, "TGRID");
  m_pTransSection = OpenSettingsSection(SettingsFileName, "TRANS");
  m_cx = GetSettingInt(m_pGridSection, 'X', 0);
  m_cy = GetSettingInt(m_pGridSection, 'Y', 0);
}

CTransGDlg::~CTransGDlg() {
  PutSettingInt(m_pGridSection, 'X', m_cx);
  PutSettingInt(m_pGridSection, 'Y', m_cy);
  CloseSettingsSection(m_pGridSection);
  CloseSettingsSection(m_pTransSection);
}

char CTransGDlg::ClassOf(int account) const { return GetAcctClass(account); }

ROWCOL CTransGDlg::CurrentRow() {
  ROWCOL row = 0, col = 0;
  return m_grid.GetCurrentCell(row, col) ? row : 0;
}

void CTransGDlg::SetCell(ROWCOL row, ROWCOL col, const CString& text) { m_grid.StoreShownCell(row, col, text); }

BOOL CTransGDlg::OnInitDialog() {
  SetWaitCursor(1);
  CDialog::OnInitDialog();
  m_cClass = ClassOf(m_account.number);
  CString title;
  title.Format("%d / %s", static_cast<int>(m_account.number), m_account.name);
  SetDlgItemText(IDC_TRG_TITLE, title);
  SetBoldFont(::GetDlgItem(GetSafeHwnd(), IDC_TRG_TITLE));
  SetDlgItemText(IDC_TRG_BALANCELABEL, m_cClass == 'S' ? "Net Allocated:" : "Balance:");
  m_grid.SubclassGridControl(IDC_TRG_GRID, this);
  LoadAccountLists(3);
  m_grid.SetSavePrompt("Do you wish to save your changes to the current transaction");
  m_grid.SetAccountKind(m_cClass == 'A' ? 0 : m_cClass == 'L' ? 1 : m_cClass == 'S' ? 2 : 0);
  m_grid.SetColorScheme(TransGridColors[0], TransGridColors[1], TransGridColors[2], TransGridColors[3], TransGridColors[4]);
  m_grid.EndLockedUpdate();
  StartFormSize(this, m_size, m_cx, m_cy);
  UpdateTotals();
  LoadRegister(true);
  SendMessage(DM_SETDEFID, IDC_TRG_SAVE);
  CenterWindow();
  m_bChanged = 0;
  SetWaitCursor(0);
  return TRUE;
}

void CTransGDlg::LoadAccountLists(int flags) {
  LoadGridChoices(flags, m_account.number, m_nonReserve, m_reserve, m_supportChoices, m_reserveChoices);
  if (flags & 1) {
    m_supportChoices.emplace_back("Split / Multiple Support Accounts");
    m_grid.SetSupportChoices(m_supportChoices);
  }
  if (flags & 2) m_grid.SetReserveChoices(m_reserveChoices);
}

namespace {

bool HasSplitLine(const TransactionDetail& t) {
  for (const SupportLineRecord& line : t.lines)
    if (line.account != 0 && line.split) return true;
  return false;
}

}  // namespace

void CTransGDlg::LoadRegister(bool first) {
  const ROWCOL top = m_grid.GetTopRow(), left = m_grid.GetLeftCol();
  m_grid.SetLockRedraw(TRUE);
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  m_grid.ResetCurrentCell(FALSE);
  if (m_grid.GetRowCount() > 0) m_grid.RemoveRows(1, m_grid.GetRowCount(), 0);
  ROWCOL row = 1;
  m_grid.SetRowCount(1, 0);
  m_grid.SetValueRange(CGXRange(1, kColDescription), "Opening Balance", 0, 0);
  m_grid.SetValueRange(CGXRange(1, kColBalance), Cents(m_account.openingBalance), 0, 0);
  m_grid.MarkRowReadOnly(1);
  char error[256] = "";
  TransactionDetail& t = *m_edit;
  const std::vector<int> indices = AccountTransactionsByDate(m_account.number);
  {
    // Hundreds of transactions and their lines: each file is read once,
    // whole, rather than a system call per record.
    RecordReadCache cache;
    for (size_t i = 0; i < indices.size(); ++i) {
      // The rows show no split or member share: those are read only where
      // a line has a split (its records must still be found), and for the
      // last transaction, which the edit buffers keep whole as they always
      // have.
      const bool whole = !LoadTransaction(indices[i], &t.transaction, t.lines, nullptr, nullptr, error) ||
                         i + 1 == indices.size() || HasSplitLine(t);
      if (whole && !LoadTransaction(indices[i], &t.transaction, t.lines, t.splits, t.shares, error)) break;
      row = PutTransactionRows(row, t);
    }
    if (m_account.number == kEquipmentAccount) row = PutEquipmentRows(row);
  }
  // Rows are added in blocks while filling; the spare ones go here.
  if (m_grid.GetRowCount() > row) m_grid.SetRowCount(row, 0);
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  m_grid.SetLockRedraw(FALSE);
  m_grid.Redraw(2, TRUE);
  RecomputeBalances(1);
  if (first) m_grid.SetTopLeftRowCol(std::max<ROWCOL>(1, m_grid.GetRowCount()), 0);
  else m_grid.SetTopLeftRowCol(std::min(top, m_grid.GetRowCount()), left);
  LoadDescriptionChoices();
  UpdateTotals();
  UpdateButtons();
  if (error[0]) DispMessage(error, MSG_FAILURE);
}

// Each insert of rows walks the grid's row maps: rows come in blocks, so a
// register of hundreds of rows is not inserted one row at a time.
void CTransGDlg::AddRow(ROWCOL row) {
  if (row > m_grid.GetRowCount()) m_grid.SetRowCount(row + 255, 0);
}

void CTransGDlg::PutCell(ROWCOL row, ROWCOL col, const CString& text) {
  m_grid.SetValueRange(CGXRange(row, col), text, 0, 0);
}

// One row's cells, from the transaction id to the notes, set in one pass.
struct CTransGDlg::RowValues {
  CString text[kColNotes];
  const char* value[kColNotes] = {};
  void Set(ROWCOL col, const CString& v) {
    text[col - 1] = v;
    value[col - 1] = text[col - 1];
  }
};

void CTransGDlg::PutRow(ROWCOL row, const RowValues& values) {
  m_grid.SetRowValues(row, kColId, values.value, kColNotes, 0, 0);
}

ROWCOL CTransGDlg::PutTransactionRows(ROWCOL row, const TransactionDetail& t) {
  const TransactionRecord& tr = t.transaction;
  const CString date = FormatDateShort(tr.date, DF_YYYYMMDD);
  if (tr.account == m_account.number) {
    AddRow(++row);
    RowValues v;
    v.Set(kColId, Cents(tr.id));
    v.Set(kColDate, date);
    v.Set(kColMonth, kMonthNames[std::clamp<int>(tr.month, 0, 11)]);
    v.Set(kColNumber, tr.number);
    v.Set(kColDescription, tr.payee);
    v.Set(tr.factor != -1 ? kColDeposit : kColWithdrawal, Cents(tr.amount));
    v.Set(kColCleared, tr.cleared ? "1" : "0");
    const bool single = !tr.multiLine;
    v.Set(kColSupport, single ? Cents(t.lines[0].account) : CString("Split"));
    if (single && t.lines[0].reserveAccount != 0 && ClassOf(t.lines[0].account) != 'R')
      v.Set(kColReserve, Cents(t.lines[0].reserveAccount));
    v.Set(kColPassbook, single && t.lines[0].split ? "1" : "0");
    v.Set(kColNotes, tr.remarks);
    PutRow(row, v);
    UpdateRowControls(row);
  }
  // A line of another register's transaction that names this account shows
  // read-only, with that register's account as its support.
  for (const SupportLineRecord& line : t.lines) {
    if (line.account != m_account.number || line.status == kStatusDeleted) continue;
    AddRow(++row);
    RowValues v;
    v.Set(kColDate, date);
    v.Set(kColDescription, tr.payee);
    v.Set(kColNotes, line.remarks);
    v.Set(line.factor != -1 ? kColDeposit : kColWithdrawal, Cents(line.amount));
    v.Set(kColCleared, tr.cleared ? "1" : "0");
    v.Set(kColSupport, Cents(tr.account));
    PutRow(row, v);
    m_grid.MarkRowReadOnly(row);
  }
  return row;
}

ROWCOL CTransGDlg::PutEquipmentRows(ROWCOL row) {
  const EquipmentRegisterChanges equipment = EquipmentRegisterFigures();
  if (equipment.manualItems != 0) {
    AddRow(++row);
    PutCell(row, kColNumber, "AutoPost");
    PutCell(row, kColDescription, "Manually Entered Items");
    PutCell(row, kColDeposit, Cents(equipment.manualItems));
    m_grid.MarkRowReadOnly(row);
  }
  if (equipment.depreciation != 0) {
    AddRow(++row);
    PutCell(row, kColNumber, "AutoPost");
    PutCell(row, kColDescription, "Depreciation");
    PutCell(row, kColWithdrawal, Cents(equipment.depreciation));
    m_grid.MarkRowReadOnly(row);
  }
  return row;
}

void CTransGDlg::RecomputeBalances(ROWCOL fromRow) {
  if (fromRow < 1) fromRow = 1;
  long balance = std::atol(m_grid.GetCellValue(fromRow <= 1 ? 1 : fromRow - 1, kColBalance));
  if (fromRow <= 1) fromRow = 2;
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  for (ROWCOL r = fromRow; r <= m_grid.GetRowCount(); ++r) {
    balance += std::atol(m_grid.GetCellText(r, kColDeposit)) - std::atol(m_grid.GetCellText(r, kColWithdrawal));
    const CString shown = Cents(balance);
    const char* value = shown;
    m_grid.SetRowValues(r, kColBalance, &value, 1, 0, 1);
  }
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  m_nRunningBalance = m_grid.GetRowCount() <= 1 ? m_account.openingBalance : balance;
}

void CTransGDlg::UpdateTotals() {
  CString count;
  count.Format("%d", static_cast<int>(m_grid.GetRowCount() > 0 ? m_grid.GetRowCount() - 1 : 0));
  SetDlgItemText(IDC_TRG_COUNT, count);
  SetDlgItemText(IDC_TRG_BALANCE, FormatDollars(m_nRunningBalance, 1));
}

void CTransGDlg::UpdateButtons() {
  auto enable = [&](int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  };
  enable(IDC_TRG_DELETE, m_grid.CanDeleteRow());
  enable(IDC_TRG_INSERT, m_grid.IsRowClean() && TransactionSlotFree());
  enable(IDC_TRG_RESET, m_grid.CanResetRow());
  enable(IDC_TRG_SAVE, m_grid.CanSaveRow());
  enable(IDC_TRG_SPLIT, m_grid.CanDeleteRow() || !m_grid.IsRowClean());
  // Printing needs the account register report and its dialog.
  enable(IDC_TRG_PRINT, m_grid.IsRowClean() && AccountRegisterReportReady());
}

void CTransGDlg::UpdateRowControls(ROWCOL row) {
  if (row < 2 || row > m_grid.GetRowCount()) return;
  // While the grid moves between cells (a cell filled in as another is
  // left) it has no current cell: the row in edit is the one it tracks.
  const ROWCOL editing = CurrentRow() > 0 ? CurrentRow() : m_grid.GetTrackedRow();
  if (m_grid.GetCellValue(row, kColId).IsEmpty() && !(row == editing && m_nCurrentIndex < 0 &&
                                                      m_grid.IsEditState(CZanthGrid::EditStateNewRow)))
    return;
  // Which cells the support account allows: the account the row in edit
  // took (never the text being typed into its cell), another row's stored
  // one. Only whether the cells take input changes here: what they hold is
  // the line's, shown by ShowLineCells.
  const bool single = editing == row ? IsSingleLine() : m_grid.GetCellValue(row, kColSupport) != "Split";
  const int support = editing == row ? m_edit->lines[0].account : std::atoi(m_grid.GetCellValue(row, kColSupport));
  const bool reserveAllowed = single && support != 0 && ReserveAllowed(support);
  const bool passbookOn = single && support != 0 && PassbookSplitAllowed(support) && GetPassbookMemberTotal() > 0;
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  // The reserve, the passbook check box and its button, set in one pass.
  const CGXStyle reserve = CGXStyle().SetEnabled(reserveAllowed).SetReadOnly(!reserveAllowed);
  const CGXStyle passbook = CGXStyle().SetEnabled(passbookOn).SetReadOnly(!passbookOn);
  static_assert(kColPassbook == kColReserve + 1 && kColPassbookButton == kColReserve + 2);
  const CGXStyle* const styles[] = {&reserve, &passbook, &passbook};
  m_grid.SetRowStyles(row, kColReserve, styles, 3, 0, 0);
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  m_grid.SetAllowNewAccount(AccountSlotFree());
  // Only this row's cells changed.
  m_grid.RedrawRange(CGXRange().SetRows(row, row), 1);
}

void CTransGDlg::LoadDescriptionChoices() {
  std::vector<CString> list;
  for (const std::string& payee : AccountPayees(m_account.number)) list.emplace_back(payee.c_str());
  m_grid.SetDescriptionChoices(list);
}

void CTransGDlg::OnLoadTrans() {
  CTraceScope scope("CTransGDlg::OnLoadTrans");
  m_nCurrentIndex = -1;
  int found = -1;
  if (const ROWCOL row = CurrentRow(); row > 0) {
    const CString id = m_grid.GetCellValue(row, kColId);
    if (!id.IsEmpty()) {
      found = LiveTransactionRow(std::atol(id));
    }
  }
  LoadTrans(found);
}

// The grid put the row's stored texts back: the buffers hold the stored
// transaction again.
void CTransGDlg::OnCancelEdit() {
  CTraceScope scope("CTransGDlg::OnCancelEdit");
  OnLoadTrans();
  // The amount typed over the saved one moved the balances below: they
  // follow the saved figure again.
  RecomputeBalances(std::max<ROWCOL>(CurrentRow(), 2));
  UpdateTotals();
}

// The new row is gone with its amount: the balances from its place on are
// worked out again, as after a deletion.
void CTransGDlg::OnDiscardNew() {
  RecomputeBalances(std::max<ROWCOL>(CurrentRow(), 2));
  UpdateTotals();
}

void CTransGDlg::OnAmountChanged() {
  ROWCOL row = 0, col = 0;
  if (m_grid.GetCurrentCell(row, col)) AmountChanged(row, col);
}

void CTransGDlg::OnReserveChanged() { ReserveChanged(CurrentRow()); }

void CTransGDlg::OnSupportChanged() { SupportChanged(CurrentRow()); }

void CTransGDlg::LoadTrans(int index) {
  CTraceScope scope("CTransGDlg::_LoadTrans");
  SetWaitCursor(1);
  m_nCurrentIndex = index;
  TransactionDetail& L = *m_loaded;
  m_reserveProposed = false;
  if (XferTransaction(0, m_account.number, index, 0, &L.transaction, L.lines, L.splits, L.shares)) {
    *m_edit = L;
    m_nLineCount = 0;
    for (const SupportLineRecord& line : L.lines)
      if (line.account != 0) ++m_nLineCount;
  }
  m_grid.SetOfferItemSold(index >= 0 && SellsOn399(L, m_account.number));
  SetWaitCursor(0);
}

void CTransGDlg::OnAskItemSold() {
  // Asked and saved at once; edits typed in the row meanwhile stay as they
  // are.
  if (AskAgainItemsSold(m_account.number, *m_loaded, *m_edit)) m_bChanged = 1;
  UpdateButtons();
}

void CTransGDlg::OnGridStateChanged() {
  UpdateButtons();
  if (const ROWCOL row = CurrentRow(); row > 0) UpdateRowControls(row);
  if (CWnd* log = GetDlgItem(IDC_TRG_LOG)) {
    log->EnableWindow(FALSE);
    log->ShowWindow(SW_HIDE);
  }
}

void CTransGDlg::OnInsert() {
  m_insertPosted = false;
  m_grid.TransferCurrentCell(TRUE, 2, TRUE);
  const ROWCOL row = m_grid.InsertNewRow();
  LoadTrans(-1);
  const TransactionRecord& t = m_edit->transaction;
  const BOOL guard = m_grid.GetParam()->m_bReadOnlyGuard;
  m_grid.GetParam()->SetReadOnlyGuard(FALSE);
  m_grid.SetValueRange(CGXRange(row, kColDate), FormatDateShort(t.date, DF_YYYYMMDD), 0, 1);
  m_grid.SetValueRange(CGXRange(row, kColMonth), kMonthNames[std::clamp<int>(t.month, 0, 11)], 0, 1);
  m_grid.SetValueRange(CGXRange(row, kColNumber), t.number, 0, 1);
  m_grid.GetParam()->SetReadOnlyGuard(guard);
  if (CGXControl* control = m_grid.GetCurrentCellControl()) {
    ROWCOL r = 0, c = 0;
    if (m_grid.GetCurrentCell(r, c)) control->Init(r, c);
  }
  m_grid.SetEditState(CZanthGrid::EditStateNewRow);
  UpdateRowControls(row);
}

void CTransGDlg::OnDelete() {
  const ROWCOL row = CurrentRow();
  if (row < 2) return;
  const CString id = m_grid.GetCellValue(row, kColId);
  if (id.IsEmpty()) return;
  // The store asks and deletes first (the question naming the transaction
  // as stored, and the members' reserves its deletion leaves below zero):
  // a refused or failed delete keeps the row.
  const RefusedActWords act("The transaction was not deleted");
  if (!DeleteTransaction(std::atoi(id), 1)) return;
  m_grid.RemoveCurrentRow();
  m_bChanged = 1;
  RecomputeBalances(std::min(row, m_grid.GetRowCount()));
  UpdateTotals();
  UpdateButtons();
}

void CTransGDlg::OnSave() {
  // The save, the row's place by date and the next new row are painted
  // once, when they are done.
  const CGXGridCore::DeferredUpdates defer(m_grid);
  const SaveThatMayOpenTheYearAgain save;
  const bool newRow = CurrentRow() > 1 && m_grid.GetCellValue(CurrentRow(), kColId).IsEmpty();
  if (!m_grid.TakeCurrentCellForSave()) {
    KeysBackToRefusedCell();
    m_grid.SetValidityFlag(2);
    return;
  }
  // The save takes the row as it shows: a payee typed for it brings in no
  // default, then or as the keys go on after a refusal.
  m_grid.ForgetDescriptionLeft();
  // The year's folder changed under the register (a disk mounted again):
  // asked first, the save's one box, since a save there could only be
  // refused; opened again from there where the treasurer says so, the row
  // is saved in those books as typed, and the register then shows them.
  const AskedBeforeSave asked = OfferYearOpenedAgainBeforeSave("the transaction");
  if (asked == AskedBeforeSave::kKeptHere) {
    m_grid.SetValidityFlag(2);
    return;
  }
  if (asked == AskedBeforeSave::kOpenedAgain) {
    m_reloadRows = true;
    // The members' reserves are asked about again, on the books now open.
    m_edit->reservesAllowed.clear();
  }
  bool saved = asked != AskedBeforeSave::kNotOpened && SaveRow();
  // Changed while the save ran: offered after its refusal.
  if (!saved && asked == AskedBeforeSave::kNotAsked && OfferYearOpenedAgain("the transaction")) {
    m_reloadRows = true;
    m_edit->reservesAllowed.clear();
    saved = SaveRow();
  }
  // A year that did not open again leaves no books to show or save into.
  if (!YearLoaded()) {
    EndDialog(m_bChanged ? IDOK : IDCANCEL);
    return;
  }
  if (saved && (m_grid.CommitRow() || m_grid.IsRowClean())) {
    m_reserveProposed = false;
    m_grid.SetValidityFlag(1);
    m_bChanged = 1;
    m_grid.SetOfferItemSold(SellsOn399(*m_edit, m_account.number));
    m_nCurrentIndex = LiveTransactionRow(m_edit->transaction.id);
    *m_loaded = *m_edit;
    m_grid.SaveRowCopy(CurrentRow());
    RecomputeBalances(std::max<ROWCOL>(CurrentRow(), 2));
    UpdateTotals();
    UpdateButtons();
    // The row takes its place by date, and the next new row follows, once
    // the grid has finished moving: rows are never moved or inserted in the
    // middle of a current-cell move.
    m_savedId = m_edit->transaction.id;
    m_savedNew = newRow;
    if (!m_insertPosted) {
      m_insertPosted = true;
      PostMessage(kPostedInsert);
    }
  } else {
    m_grid.SetValidityFlag(2);
  }
}

void CTransGDlg::AfterSave() {
  if (!m_grid.IsRowClean() || m_savedId == 0) return;
  if (m_reloadRows) ShowBooksOpenedAgain();
  const ROWCOL current = CurrentRow();
  // A save made on leaving the row for another one leaves the treasurer on
  // the row chosen: no new row takes them away from it.
  const bool stayed = current > 1 && std::atol(m_grid.GetCellValue(current, kColId)) == m_savedId;
  PlaceSavedRow(m_savedId);
  if (!stayed || !m_savedNew || !TransactionSlotFree()) return;
  // New transactions are entered at the end of the register.
  ROWCOL row = 0, col = 0;
  if (m_grid.GetCurrentCell(row, col) && row != m_grid.GetRowCount()) {
    m_grid.SetCurrentCell(m_grid.GetRowCount(), col);
    if (!m_grid.IsRowClean()) return;
  }
  OnInsert();
}

void CTransGDlg::ShowBooksOpenedAgain() {
  m_reloadRows = false;
  // Every row read from the books opened again, the saved one current.
  LoadAccountLists(3);
  LoadRegister(false);
  for (ROWCOL r = 2; r <= m_grid.GetRowCount(); ++r) {
    const CString id = m_grid.GetCellValue(r, kColId);
    if (!id.IsEmpty() && std::atol(id) == m_savedId) {
      m_grid.SetCurrentCell(r, kColNumber);
      break;
    }
  }
  OnLoadTrans();
}

void CTransGDlg::PlaceSavedRow(LONG id) {
  auto holds = [&](ROWCOL r) {
    const CString text = m_grid.GetCellValue(r, kColId);
    return !text.IsEmpty() && std::atol(text) == id;
  };
  // A row is saved where it is edited, so the current row is asked first:
  // the search through the register is left for a save made on leaving it.
  ROWCOL from = CurrentRow() >= 2 && holds(CurrentRow()) ? CurrentRow() : 0;
  for (ROWCOL r = 2; r <= m_grid.GetRowCount() && from == 0; ++r)
    if (holds(r)) from = r;
  if (from == 0) return;
  // The rows of the register that the transaction table's date order puts
  // before it, counted as the register loads them.
  const ROWCOL place =
      std::min<ROWCOL>(2 + static_cast<ROWCOL>(AccountEntriesBefore(m_account.number, id)), m_grid.GetRowCount());
  if (place == from || !m_grid.MoveRecordRow(from, place)) return;
  RecomputeBalances(std::min(from, place));
  UpdateTotals();
}

void CTransGDlg::OnPrint() { PrintAccountRegister(m_account.number, '1'); }

void CTransGDlg::KeysBackToRefusedCell() {
  // The cell has said why it refused its text: the keys go back to it.
  ROWCOL row = 0, col = 0;
  if (m_grid.GetCurrentCell(row, col) && row > 1) FocusCellAfterBox(row, col);
}

void CTransGDlg::OnCancel() {
  // The cell is left for the question, which shows the row it would save.
  if (!m_grid.TransferCurrentCell(TRUE, 2, TRUE)) {
    KeysBackToRefusedCell();
    return;
  }
  if (m_grid.CheckRowLeave(TRUE)) return;
  EndDialog(m_bChanged ? IDOK : IDCANCEL);
}

void CTransGDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (GetDlgItem(IDC_TRG_GRID) == nullptr) return;
  ResizeForm(this, m_size, IDC_TRG_GRID, {IDC_TRG_LOG, IDC_TRG_PRINT, IDCANCEL, IDC_SHELL_HELP});
  m_cx = m_size.lastCx;
  m_cy = m_size.lastCy;
}

BOOL CTransGDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_TRG_GRID && reinterpret_cast<HWND>(lParam) == m_grid.GetSafeHwnd()) {
    switch (code) {
      case GridNotifyCancelEdit: OnCancelEdit(); return TRUE;
      case GridNotifyDiscardNew: OnDiscardNew(); return TRUE;
      case GridNotifyRowChanged: OnLoadTrans(); return TRUE;
      case GridNotifySaveRow: OnSave(); return TRUE;
      case GridNotifyStateChanged: OnGridStateChanged(); return TRUE;
      case GridNotifyLeftEdited: OnLeftEdited(); return TRUE;
      case GridNotifyAmountChanged: OnAmountChanged(); return TRUE;
      case GridNotifyReserveChanged: OnReserveChanged(); return TRUE;
      case GridNotifySupportChanged: OnSupportChanged(); return TRUE;
      case GridNotifyPassbookButton: EditPassbookSplit(); return TRUE;
      case GridNotifyPassbookCheck: OnPassbookCheck(); return TRUE;
      default: return TRUE;
    }
  }
  if (id == IDC_TRG_GRID && code == GridNotifyNextNumber) {
    OnNextNumber(reinterpret_cast<HWND>(lParam));
    return TRUE;
  }
  if (id == IDC_TRG_GRID && code == GridNotifyAskItemSold) {
    OnAskItemSold();
    return TRUE;
  }
  if (id == IDC_TRG_GRID && code == GridNotifyNewAccount) {
    OnNewAccount(reinterpret_cast<HWND>(lParam));
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_TRG_INSERT: OnInsert(); return TRUE;
      case IDC_TRG_DELETE: OnDelete(); return TRUE;
      case IDC_TRG_RESET: m_grid.ResetRow(); return TRUE;
      case IDC_TRG_SAVE: OnSave(); return TRUE;
      case IDC_TRG_SPLIT:
        OnSupportGrid();
        // The row goes on in the grid: Enter must not press Split again.
        GotoDlgCtrl(&m_grid);
        return TRUE;
      case IDC_TRG_PRINT: OnPrint(); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

LRESULT CTransGDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPostedInsert) {
    m_insertPosted = false;
    const CGXGridCore::DeferredUpdates defer(m_grid);
    AfterSave();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void RunRegisterGrid(const AccountRecord& account) {
  CTransGDlg dlg;
  dlg.m_account = account;
  dlg.DoModal();
}
