/*
 * Runs the register form of one account: the list of its transactions with a running balance, and
 * one transaction edited beside it. LoadTrans reads a transaction into m_loaded and copies it to
 * m_work; the field handlers and the split dialogs change m_work, while m_loaded stays as the
 * comparison copy. FillList builds the whole list, and RefreshTransaction replaces one
 * transaction's rows after a save. m_rows mirrors the list control row for row, so both are
 * changed together. m_loading mutes the field notifications while code fills the form, and
 * m_bChanged locks the list while edits are pending.
 */
#include "registers/TransDlg.h"
#include "registers/TransRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/DialogHelp.h"
#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/AccountChoices.h"
#include "registers/FormResize.h"
#include "registers/SplitDlg.h"
#include "registers/SuppSplitDlg.h"
#include "reports/RegisterReport.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/TransQueries.h"
#include "store/SplitStore.h"
#include "store/Xfer.h"

namespace {

// The position in this table is the month number the transaction holds, 0 to 11, and also the
// combo index that LoadTrans and OnDateChange select, so the entries must stay in calendar order.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

CTransDlg::CTransDlg(CWnd* parent)
    : CTransEntryForm(IDD_TRANSFORM, parent),
      m_work(std::make_unique<TransactionDetail>()),
      m_loaded(std::make_unique<TransactionDetail>()) {
  // The section stays open for the life of the dialog, since the payee and reserve memories are
  // read from it as well as the form's size.
  m_pSection = OpenSettingsSection(SettingsFileName, "TRANS");
  LoadFormPlacement(m_pSection, &m_cx, &m_cy);
  ResetTransactionDetail(m_work->lines, m_work->splits, m_work->shares);
  ResetTransactionDetail(m_loaded->lines, m_loaded->splits, m_loaded->shares);
}

CTransDlg::~CTransDlg() {
  // The size is written while the section is still open; closing comes last.
  SaveFormPlacement(m_pSection, m_size.lastCx, m_size.lastCy);
  if (m_pSection) CloseSettingsSection(m_pSection);
}

// Turns a type's name into the sign of its effect on the balance, by the first letter alone.
// Deposit, Charge and Allocation give 1, Withdrawal and Payment give -1, and a null or empty text
// counts as 1.
int CTransDlg::FactorOfType(const char* type) {
  if (!type || !type[0]) return 1;
  return std::strchr("DCA", type[0]) ? 1 : -1;
}

int CTransDlg::SelectedRow() const {
  return static_cast<int>(::SendMessage(Item(IDC_TRN_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Column 6 is the zero-width one that holds the transaction id. RowsOf fills it just for this
// register's own transactions, so the opening balance, the bracketed rows and the equipment's
// closing rows answer false and cannot be edited or deleted from here.
bool CTransDlg::SelectedIsTransaction() const {
  const int sel = SelectedRow();
  return sel >= 0 && !m_list.GetItemText(sel, 6).IsEmpty();
}

BOOL CTransDlg::OnInitDialog() {
  m_descr.SubclassDlgItem(IDC_TRN_DESCR, this);
  CDialog::OnInitDialog();
  // Filling the combos and fields sends change notifications; this keeps OnCommand from taking
  // them for edits until the form is ready.
  m_loading = true;
  // The class letter is needed before the type combo is filled and before LoadTrans picks a type,
  // as both depend on it.
  m_cClass = GetAcctClass(m_account.number);
  if (CWnd* title = GetDlgItem(IDC_TRN_TITLE)) SetBoldFont(title->GetSafeHwnd());
  m_list.SubclassDlgItem(IDC_TRN_LIST, this);
  ::SendMessage(Item(IDC_TRN_LIST), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  ::SendMessage(Item(IDC_TRN_NUMBER), EM_LIMITTEXT, 8, 0);
  m_date.SubclassEdit(IDC_TRN_DATE, this, CString(), 0);
  ::SendMessage(Item(IDC_TRN_DESCR), CB_LIMITTEXT, 25, 0);
  HWND type = Item(IDC_TRN_TYPE);
  // The initials matter: LoadTrans selects an entry by its first letter and FactorOfType reads the
  // sign from it, so a new type name needs a letter both of them know.
  if (m_cClass == 'L') {
    ComboAdd(type, "Payment");
    ComboAdd(type, "Charge");
  } else if (m_cClass == 'S') {
    ComboAdd(type, "Allocation");
  } else {
    ComboAdd(type, "Deposit");
    ComboAdd(type, "Withdrawal");
  }
  for (const char* m : kMonths) ComboAdd(Item(IDC_TRN_MONTH), m);
  m_amount.SubclassDlgItem(IDC_TRN_AMOUNT, this);
  m_amount.SetLimitText(8);
  m_amount.SetChangeFlag(&m_bChanged);
  // Both limits are eight characters long, matching the text limit set above, so the widest amount
  // of either sign can just be typed.
  m_amount.SetFormat(CAmountEdit::kDollars, "-9999.99", "99999.99", 2);
  m_amount.SetFieldName("Amount");
  m_supportField.Attach(IDC_TRN_SUPPORT, this, "Support Account");
  m_reserveField.Attach(IDC_TRN_RESERVE, this, "Reserve Account");
  FillAccountCombos(3);
  ::SendMessage(Item(IDC_TRN_REMARKS), EM_LIMITTEXT, 40, 0);
  StartFormSize(this, m_size, m_cx, m_cy);
  // Printing needs the account register report and its dialog.
  if (CWnd* print = GetDlgItem(IDC_TRN_PRINT)) print->EnableWindow(AccountRegisterReportReady() ? TRUE : FALSE);
  // The columns must exist before FillList writes texts into them.
  SetListColumns();
  FillList(true);
  m_bPosted = 0;
  m_bChanged = 0;
  m_loading = false;
  // Without a list selection to load, this opens the form on a new, blank transaction; it sets and
  // clears m_loading itself.
  LoadTrans(false);
  CenterWindow();
  // FALSE tells the dialog manager to leave the focus alone, because LoadTrans has already put it
  // on the number field.
  return FALSE;
}

// Bit 1 of `flags` refills the support choices and bit 2 the reserve choices; 3 does both. The
// reserve accounts are read before either combo is filled, since the support choices are built
// from them too. Refilling can lose what a combo showed, so OnSplit calls ShowLineChoices
// afterwards.
void CTransDlg::FillAccountCombos(int flags) {
  if (flags & 1) GetListOfValues("NR-ACCT", 1, &m_nonReserve);
  ReadReserveAccounts(flags, m_account.number, m_reserve);
  if (flags & 1) FillSupportChoices(Item(IDC_TRN_SUPPORT), m_nonReserve, m_reserve, m_account.number, true);
  if (flags & 2) FillReserveChoices(Item(IDC_TRN_RESERVE), m_reserve);
}

void CTransDlg::SetListColumns() {
  RECT r{};
  ::GetClientRect(Item(IDC_TRN_LIST), &r);
  // Widths are percentages of the list's inner width: at 600 pixels the description gets 600 * 24
  // / 100 = 144. The percentages add up to 97, which leaves a small margin.
  const int w = r.right - r.left;
  char minus[32] = "", plus[32] = "";
  GetAmountColumnLabel(m_account.number, -1, 0, minus);
  GetAmountColumnLabel(m_account.number, 1, 0, plus);
  struct Column {
    const char* heading;
    int percent;
    int format;
  };
  // The column order is a contract with RowsOf and InsertListRow: 4 takes amounts with factor -1,
  // 5 the others, 6 the hidden id and 10 the balance. The headings of 4 and 5 depend on the
  // account.
  const Column columns[11] = {
      {"", 0, LVCFMT_LEFT},          {"Num", 8, LVCFMT_LEFT},        {"Date", 11, LVCFMT_LEFT},
      {"Description", 24, LVCFMT_LEFT}, {minus, 12, LVCFMT_RIGHT},  {plus, 12, LVCFMT_RIGHT},
      {"", 0, LVCFMT_LEFT},          {"Clr", 5, LVCFMT_CENTER},      {"Sup", 8, LVCFMT_LEFT},
      {"M", 5, LVCFMT_CENTER},
      {m_account.number == kReserveAllocationAccount ? "Net Alloc" : "Balance", 12, LVCFMT_RIGHT},
  };
  for (int i = 0; i < 11; ++i) m_list.InsertColumn(i, columns[i].heading, columns[i].format, w * columns[i].percent / 100);
}

// Appends the rows one transaction makes in this register: one if the transaction belongs to the
// account, and one more for each support line that names the account. A transaction that does
// neither adds nothing, and `rows` is not cleared here.
void CTransDlg::RowsOf(const TransactionRecord& t, const SupportLineRecord* lines,
                       std::vector<RegisterRow>& rows) const {
  const char* date = FormatDateShort(t.date, DF_YYYYMMDD);
  const std::string dateText = date ? date : "";
  if (t.account == m_account.number) {
    // The support column shows the account number when one slot is used, "<split>" when several
    // are, and stays blank when none is. The used slot need not be the first, hence the search for
    // `first`.
    int used = 0, first = -1;
    for (int i = 0; i < kLinesPerTransaction; ++i)
      if (lines[i].account != 0) {
        ++used;
        if (first < 0) first = i;
      }
    char sup[16] = "", id[16];
    if (used > 1)
      std::snprintf(sup, sizeof sup, "<split>");
    else if (first >= 0)
      std::snprintf(sup, sizeof sup, "%d", static_cast<int>(lines[first].account));
    std::snprintf(id, sizeof id, "%ld", static_cast<long>(t.id));
    RegisterRow row;
    row.id = t.id;
    // The stored amount is unsigned in meaning: the factor carries the direction. An amount of
    // 2500 with factor -1 gives a delta of -2500 but is printed as a plain 2500 cents in column 4.
    row.delta = t.factor == -1 ? -t.amount : t.amount;
    row.texts[1] = t.number;
    row.texts[2] = dateText;
    row.texts[3] = t.payee;
    row.texts[t.factor == -1 ? 4 : 5] = static_cast<const char*>(FormatDollars(t.amount, 0));
    row.texts[6] = id;
    row.texts[7] = t.cleared ? "x" : "";
    row.texts[8] = sup;
    // With several lines the mark would not say which line has the passbook split, so it is shown
    // for a single line alone.
    row.texts[9] = used == 1 && lines[first].split ? "x" : "";
    rows.push_back(std::move(row));
  }
  // A line of another register's transaction that names this account shows
  // in brackets, with that register's account.
  for (int i = 0; i < kLinesPerTransaction; ++i) {
    const SupportLineRecord& l = lines[i];
    if (l.account != m_account.number) continue;
    char descr[40], amount[24], primary[16];
    std::snprintf(descr, sizeof descr, "[%s]", t.payee);
    std::snprintf(amount, sizeof amount, "[%s]", static_cast<const char*>(FormatDollars(l.amount, 0)));
    std::snprintf(primary, sizeof primary, "[%d]", static_cast<int>(t.account));
    RegisterRow row;
    // The id is kept in the row but not put in column 6. RefreshTransaction can therefore find and
    // replace the row, while the list does not offer it for editing.
    row.id = t.id;
    // The line's own factor decides the sign here, not the transaction's, as the line is what
    // moves this account.
    row.delta = l.factor == -1 ? -l.amount : l.amount;
    row.texts[2] = dateText;
    row.texts[3] = descr;
    row.texts[l.factor == -1 ? 4 : 5] = amount;
    row.texts[7] = t.cleared ? "x" : "";
    row.texts[8] = primary;
    rows.push_back(std::move(row));
  }
}

// Puts one row into the control and into m_rows at the same index. kBalanceToCome leaves the
// balance cell blank for a caller that works the balances out afterwards, as RefreshTransaction
// does.
void CTransDlg::InsertListRow(int at, RegisterRow row, long balance) {
  row.balance = balance;
  const int item = m_list.InsertItem(at, "");
  for (int c = 1; c < 10; ++c)
    if (!row.texts[c].empty()) m_list.SetItemText(item, c, row.texts[c].c_str());
  if (balance != kBalanceToCome) m_list.SetItemText(item, 10, FormatDollars(balance, 0));
  // This comes last because it moves the row away; its texts are read above.
  m_rows.insert(m_rows.begin() + at, std::move(row));
}

// Rebuilds the list and m_rows from the store. With `selectLast` the view goes to the end;
// otherwise the former bottom row is brought back into view and the former selection restored,
// both by position and not by transaction.
void CTransDlg::FillList(bool selectLast) {
  // Position and selection must be taken before the rows are deleted. With top row 20 and 10 rows
  // to a page, the last row in view is 29.
  const int lastInView = m_list.GetTopIndex() + m_list.GetCountPerPage() - 1;
  const int selected = SelectedRow();
  m_list.DeleteAllItems();
  m_rows.clear();
  long balance = m_account.openingBalance;
  // Each row's balance includes its own delta, so rows must be appended in display order: from
  // 10000, deltas of -2500 and 400 show 7500 and then 7900.
  auto append = [&](RegisterRow row) {
    balance += row.delta;
    InsertListRow(static_cast<int>(m_rows.size()), std::move(row), balance);
  };
  {
    RegisterRow opening;
    // This is row 0. RefreshTransaction leaves it in place and starts its running balance from it.
    opening.texts[3] = "Opening Balance ";
    append(std::move(opening));
  }
  // Only transactions of this account and those with a line naming it are read.
  char error[256] = "";
  TransactionRecord t;
  SupportLineRecord lines[kLinesPerTransaction];
  std::vector<RegisterRow> rows;
  for (int row : AccountTransactionsByDate(m_account.number)) {
    // A failed read ends the walk but keeps the rows gathered so far; the message waits until the
    // list and buttons are consistent again.
    if (!LoadTransaction(row, &t, lines, nullptr, nullptr, error)) break;
    rows.clear();
    RowsOf(t, lines, rows);
    for (RegisterRow& r : rows) {
      r.transRow = row;
      append(std::move(r));
    }
  }
  // The equipment register closes with up to two figures that belong to no transaction. Their
  // transRow is not set from a key row, and a figure of zero gets no row.
  if (m_account.number == kEquipmentAccount) {
    const EquipmentRegisterChanges equipment = EquipmentRegisterFigures();
    if (equipment.manualItems != 0) {
      RegisterRow manual;
      manual.delta = equipment.manualItems;
      manual.texts[3] = "Manually Entered Items ";
      manual.texts[5] = static_cast<const char*>(FormatDollars(equipment.manualItems, 0));
      append(std::move(manual));
    }
    if (equipment.depreciation != 0) {
      RegisterRow depreciation;
      // Depreciation lowers the balance, so the delta is negated while the text in the minus
      // column keeps the positive figure.
      depreciation.delta = -equipment.depreciation;
      depreciation.texts[3] = "Depreciation ";
      depreciation.texts[4] = static_cast<const char*>(FormatDollars(equipment.depreciation, 0));
      append(std::move(depreciation));
    }
  }
  const int count = m_list.GetItemCount();
  // The clamp covers a list that became shorter: a former bottom row of 29 in a list of 25 becomes
  // 24.
  if (count > 0) m_list.EnsureVisible(selectLast ? count - 1 : std::clamp(lastInView, 0, count - 1), FALSE);
  if (!selectLast && selected >= 0 && selected < count)
    m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  FillDescriptions();
  UpdateTitle();
  EnableListButtons();
  if (error[0]) DispMessage(error, MSG_FAILURE);
}

// Brings the list up to date after one transaction was saved, by taking out its old rows,
// inserting the new ones in order and correcting the balances below. Where that cannot be done, it
// falls back on FillList.
void CTransDlg::RefreshTransaction(LONG id, bool added) {
  // The equipment register ends in rows the items make: it is built anew.
  if (m_account.number == kEquipmentAccount) {
    FillList(added);
    return;
  }
  // Only the saved transaction is read again: a register at capacity would
  // otherwise read every transaction after every posting.
  int row = -1;
  char error[256] = "";
  TransactionRecord t;
  SupportLineRecord lines[kLinesPerTransaction];
  if (!FindTransaction(static_cast<int>(id), &row) ||
      !LoadTransaction(row, &t, lines, nullptr, nullptr, error)) {
    // If the transaction cannot be found or read, the list is rebuilt from the store instead of
    // being patched.
    FillList(added);
    return;
  }
  std::vector<RegisterRow> rows;
  RowsOf(t, lines, rows);

  // Its old rows go; `from` is the first row whose balance may change.
  int from = static_cast<int>(m_rows.size());
  // Going from the end keeps the indexes still to be visited valid after an erase, and leaves
  // `from` at the lowest row removed. Stopping at 1 spares the opening balance. Bracketed rows
  // carry the id too, so they go as well.
  for (int i = static_cast<int>(m_rows.size()) - 1; i >= 1; --i)
    if (m_rows[static_cast<size_t>(i)].id == id) {
      m_list.DeleteItem(i);
      m_rows.erase(m_rows.begin() + i);
      from = i;
    }
  // Its new rows go where the register's order puts them: before the first
  // row of a transaction that sorts after it (the rows of no transaction,
  // the equipment's, come last).
  if (!rows.empty()) {
    // Each transaction's place in the register's order, by its key row; the
    // list's rows are in that order, so the place is found by halving.
    const std::vector<int> rank = TransDateRanks();
    // New rows need their key row before they enter m_rows, because later searches rank them by
    // it.
    for (RegisterRow& r : rows) r.transRow = row;
    const int mine = rank[static_cast<size_t>(row)];
    // Rows without a transaction rank as INT_MAX, so the new rows land ahead of them.
    auto rankOf = [&rank](const RegisterRow& r) {
      return r.transRow >= 0 && static_cast<size_t>(r.transRow) < rank.size() ? rank[static_cast<size_t>(r.transRow)]
                                                                              : INT_MAX;
    };
    // The halving search relies on m_rows being sorted by rank, and starts behind the opening
    // balance. With ranks 0, 1 and 3 in the list and 2 to place, it stops at the row ranked 3 and
    // the new rows go before it.
    const auto place = std::upper_bound(m_rows.begin() + 1, m_rows.end(), mine,
                                        [&rankOf](int value, const RegisterRow& r) { return value < rankOf(r); });
    int at = static_cast<int>(place - m_rows.begin());
    // A transaction may have moved up: removed at row 9 and inserted at row 4, its balances must
    // be redone from 4.
    from = std::min(from, at);
    for (RegisterRow& r : rows) InsertListRow(at++, std::move(r), kBalanceToCome);
  }
  // The running balance from there on; unchanged texts are left alone.
  for (int i = std::max(from, 1); i < static_cast<int>(m_rows.size()); ++i) {
    RegisterRow& r = m_rows[static_cast<size_t>(i)];
    // Row i - 1 is already correct when row i is reached, so the order of the loop matters. With
    // row 0 at 100 and deltas 50 and 20, changing the 50 to 60 turns 150 and 170 into 160 and 180.
    const long balance = m_rows[static_cast<size_t>(i - 1)].balance + r.delta;
    // An equal balance skips just this row, not the rest: rows further down may still differ or be
    // waiting for their first balance.
    if (balance == r.balance) continue;
    r.balance = balance;
    m_list.SetItemText(i, 10, FormatDollars(balance, 0));
  }
  const int count = m_list.GetItemCount();
  if (added && count > 0) m_list.EnsureVisible(count - 1, FALSE);
  AddDescription(t.payee, t.account);
  UpdateTitle();
  EnableListButtons();
}

// Adds a payee to the description list without rereading them all. The scan depends on the entries
// being in strcmp order: it returns on an exact match and otherwise stops at the first greater
// entry, where the new one is inserted. Names that differ in case count as different.
void CTransDlg::AddDescription(const char* payee, LONG account) {
  // The list holds this register's payees once each, in the index's order.
  if (account != m_account.number || !payee[0]) return;
  HWND combo = Item(IDC_TRN_DESCR);
  const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
  int at = 0;
  for (; at < count; ++at) {
    char text[64] = "";
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    const int order = std::strcmp(text, payee);
    if (order == 0) return;
    if (order > 0) break;
  }
  // The earlier value is restored instead of plain false, so a caller that is itself loading stays
  // muted afterwards.
  const bool wasLoading = m_loading;
  m_loading = true;
  ::SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(payee));
  m_loading = wasLoading;
}

// Refills the payee list but keeps what stands in the edit part, which is saved before the list is
// cleared and written back after.
void CTransDlg::FillDescriptions() {
  const bool wasLoading = m_loading;
  m_loading = true;
  CString text;
  ::GetWindowText(Item(IDC_TRN_DESCR), text.GetBuffer(64), 64);
  text.ReleaseBuffer();
  ComboClear(Item(IDC_TRN_DESCR));
  for (const std::string& payee : AccountPayees(m_account.number)) ComboAdd(Item(IDC_TRN_DESCR), payee.c_str());
  ::SetWindowText(Item(IDC_TRN_DESCR), text);
  m_loading = wasLoading;
}

void CTransDlg::UpdateTitle() {
  // The count comes from the store, not from the list, whose rows also include the opening
  // balance.
  const int count = AccountEntryCount(m_account.number);
  char caption[96];
  std::snprintf(caption, sizeof caption, "%d / %s (%d transaction%s)", static_cast<int>(m_account.number),
                m_account.name, count, count == 1 ? "" : "s");
  SetWindowText(caption);
}

void CTransDlg::ShowAmount(long cents) {
  const bool wasLoading = m_loading;
  m_loading = true;
  m_amount.LoadValue(FormatCents(cents));
  m_loading = wasLoading;
}

// Fills the form from the selected transaction, or with a blank one when `fromList` is false or
// nothing was found (row -1). If the transfer fails it returns 0 before the fields and m_work are
// touched; otherwise any edits in the form are replaced.
int CTransDlg::LoadTrans(bool fromList) {
  SetWaitCursor(1);
  int row = -1;
  if (fromList) {
    const int sel = SelectedRow();
    if (sel >= 0) FindTransaction(std::atoi(m_list.GetItemText(sel, 6)), &row);
  }
  TransactionDetail& L = *m_loaded;
  const int ok = XferTransaction(0, m_account.number, row, 0, &L.transaction, L.lines, L.splits, L.shares);
  if (!ok) {
    SetWaitCursor(0);
    return 0;
  }
  // From here m_nRow tells a stored transaction from a new one (-1). The whole detail is then
  // copied to m_work, so edits leave m_loaded as it was read.
  m_nRow = row;
  *m_work = L;
  m_reserveProposed = false;
  const TransactionRecord& t = L.transaction;
  m_loading = true;
  SetDlgItemText(IDC_TRN_NUMBER, t.number);
  m_date.LoadValue(CString(t.date));
  ::SendMessage(Item(IDC_TRN_MONTH), CB_SETCURSEL, static_cast<WPARAM>(t.month >= 0 && t.month < 12 ? t.month : -1), 0);
  ::SetWindowText(Item(IDC_TRN_DESCR), t.payee);
  // Leaving the description unchanged must not bring in the remembered type and support account;
  // OnDescriptionKillFocus compares against this.
  m_strPrevDescription = t.payee;
  char letter[2] = "A";
  // Factor -1 selects P for class L and W for the others; any other factor selects C or D. Class S
  // has the single type A.
  if (m_cClass != 'S') letter[0] = t.factor == -1 ? (m_cClass == 'L' ? 'P' : 'W') : (m_cClass == 'L' ? 'C' : 'D');
  ComboSelectPrefix(Item(IDC_TRN_TYPE), letter);
  ShowAmount(row >= 0 ? t.amount : 0);
  CheckDlgButton(IDC_TRN_CLEAR, t.cleared ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_TRN_REMARKS, t.remarks);
  int used = 0;
  for (const SupportLineRecord& l : L.lines)
    if (l.account != 0) ++used;
  // A transaction flagged multiLine is shown as split even when it uses one line, so the count
  // alone does not decide.
  m_bMulti = row >= 0 && (used > 1 || t.multiLine) ? 1 : 0;
  if (row >= 0 && m_bMulti) {
    ComboSelectPrefix(Item(IDC_TRN_SUPPORT), "Split");
    ComboSelectPrefix(Item(IDC_TRN_RESERVE), nullptr);
    CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
  } else if (row >= 0) {
    // A transaction with a single line is read from slot 0 here and edited there by the other
    // handlers.
    ComboSelectAccount(Item(IDC_TRN_SUPPORT), L.lines[0].account);
    ComboSelectAccount(Item(IDC_TRN_RESERVE), L.lines[0].reserveAccount);
    CheckDlgButton(IDC_TRN_PBCHECK, L.lines[0].split ? BST_CHECKED : BST_UNCHECKED);
  } else {
    ComboSelectPrefix(Item(IDC_TRN_SUPPORT), nullptr);
    ComboSelectPrefix(Item(IDC_TRN_RESERVE), nullptr);
    CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
  }
  m_nLoadedLines = row >= 0 ? used : 0;
  // The focus moves while loading: the field it leaves (the amount, after
  // Enter posted from it) formats its text anew, which is no edit.
  ::SetFocus(Item(IDC_TRN_NUMBER));
  ::SendMessage(Item(IDC_TRN_NUMBER), EM_SETSEL, 0, -1);
  m_loading = false;
  // Cleared after all fields are filled, since the amount field was given a pointer to this flag
  // and can reach it past m_loading. EnableControls reads the flag and so comes later.
  m_bChanged = 0;
  SetWaitCursor(0);
  EnableControls();
  return ok;
}

void CTransDlg::OnAskItemSold() {
  if (m_nRow < 0 || !SellsOn399(*m_loaded, m_account.number)) return;
  // Asked and saved at once; edits typed meanwhile stay as they are.
  if (AskAgainItemsSold(m_account.number, *m_loaded, *m_work)) m_bPosted = 1;
  EnableControls();
}

// The common end of an edit. Through EnableControls the first change locks the list and, if the
// transaction has a slot to go to, enables Post.
void CTransDlg::MarkChanged() {
  if (m_loading) return;
  m_bChanged = 1;
  EnableControls();
}

void CTransDlg::OnDateChange() {
  if (m_loading) return;
  MarkChanged();
  CString stored;
  m_date.SaveValue(stored);
  char msg[128];
  // While the date is being typed it is incomplete or invalid, and the month is left alone. Once
  // valid, the fifth and sixth characters give the month: 03 becomes index 2, Mar.
  if (stored.GetLength() == 8 && ValidateDateTimeField(stored, DF_YYYYMMDD, nullptr, nullptr, msg)) {
    const int month = std::atoi(stored.Mid(4, 2)) - 1;
    if (month >= 0 && month < 12) ::SendMessage(Item(IDC_TRN_MONTH), CB_SETCURSEL, static_cast<WPARAM>(month), 0);
  }
}

// Typing a lone N, in either case, asks for the next check number. The upper-casing is done on a
// copy for the comparison, so other numbers stay as typed.
void CTransDlg::OnNumberChange() {
  if (m_loading) return;
  MarkChanged();
  char number[16] = "";
  ::GetWindowText(Item(IDC_TRN_NUMBER), number, sizeof number);
  for (char* p = number; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  if (std::strcmp(number, "N") != 0) return;
  // An account without a check yet (in this year or the one before) gets
  // no number from N.
  char next[9] = "";
  if (LastCheckNumber(m_account.number, next)) NextCheckNumber(m_account.number, 0, next);
  // Writing the number would send another EN_CHANGE and enter this handler again; m_loading stops
  // that. When there was no last check, `next` is still empty and the field is cleared.
  m_loading = true;
  ::SetWindowText(Item(IDC_TRN_NUMBER), next);
  m_loading = false;
  ::SendMessage(Item(IDC_TRN_NUMBER), EM_SETSEL, 0, -1);
}

void CTransDlg::OnDescriptionKillFocus() {
  char descr[32] = "";
  ::GetWindowText(Item(IDC_TRN_DESCR), descr, sizeof descr);
  CString amount;
  m_amount.GetText(amount);
  // The remembered type and support fill the form as the treasurer moves
  // on from the description, never as a post takes it: what is posted is
  // what the form showed.
  if (m_strPrevDescription == descr || !ComboText(Item(IDC_TRN_SUPPORT)).IsEmpty() || ParseDollars(amount) != 0 ||
      TakenForPost())
    return;
  // Noted before the lookup, so the same description is not looked up again at the next focus
  // change.
  m_strPrevDescription = descr;
  char type[32] = "", support[40] = "";
  // The memory has one entry for each letter and payee: B holds the type, C the support account.
  // An empty result means nothing is remembered.
  GetSettingString(m_pSection, 'B', descr, "", "%s", type);
  GetSettingString(m_pSection, 'C', descr, "", "%s", support);
  // A description typed in another case than it was saved in names that
  // payee all the same: its memory is the saved payee's.
  if (!type[0] && !support[0]) {
    const std::string saved = PayeeAsSaved(m_account.number, descr);
    if (!saved.empty() && saved != descr) {
      GetSettingString(m_pSection, 'B', saved.c_str(), "", "%s", type);
      GetSettingString(m_pSection, 'C', saved.c_str(), "", "%s", support);
    }
  }
  // The type goes first because taking the support account depends on the transaction's side. The
  // handlers are called directly, as a selection made by code does not count as the user's choice.
  if (type[0]) {
    ComboSelectPrefix(Item(IDC_TRN_TYPE), type);
    OnTypeKillFocus();
  }
  if (support[0]) {
    ComboSelectPrefix(Item(IDC_TRN_SUPPORT), support);
    OnSupportAccount();
  }
}

// Stores the sign of the chosen type in the working transaction, then lets the lines follow the
// new side.
void CTransDlg::OnTypeKillFocus() {
  TransactionDetail& W = *m_work;
  W.transaction.factor = FactorOfType(ComboText(Item(IDC_TRN_TYPE)));
  FollowTransactionSide(W, m_cClass);
}

// Carries a new amount into the working transaction. A single line takes the same amount; several
// lines cannot be divided here, so the split dialog opens. A single line with a passbook split
// opens that dialog, because its shares were made for the old amount.
void CTransDlg::OnAmountKillFocus() {
  TransactionDetail& W = *m_work;
  CString text;
  m_amount.GetText(text);
  const LONG value = static_cast<LONG>(ParseDollars(text.Left(15)));
  // Passing through the field without a change must not reopen the dialogs below.
  if (value == W.transaction.amount) return;
  W.transaction.amount = value;
  if (!IsMulti()) W.lines[0].amount = value;
  if (IsMulti()) {
    DispMessage("Support accounts are out of balance", MSG_INFORMATION);
    OnSplit();
  } else if (W.lines[0].split) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "%s's sub-account share has changed", UnitNoun);
    DispMessage(msg, MSG_INFORMATION);
    OnPassbookSplit();
  }
}

void CTransDlg::OnSupportAccount() {
  TransactionDetail& W = *m_work;
  CString text = ComboText(Item(IDC_TRN_SUPPORT));
  if (text == "New") {
    OnAddSupportAccount();
    return;
  }
  if (IsMulti() && text != "Split") {
    if (AskQuestion("Do you really want to discard the multiple-account entries", ANSWER_NO, 0) != ANSWER_YES) {
      // The combo already shows the new choice; a refusal puts "Split" back from the lines, which
      // are still whole.
      ShowLineChoices();
      return;
    }
    DiscardSupportLines();
  }
  if (text.IsEmpty()) {
    MarkChanged();
    return;
  }
  if (text == "Split") {
    // Set for the time the dialog is open; OnSplit settles it anew from the lines that remain.
    m_bMulti = 1;
    EnableControls();
    OnSplit();
    MarkChanged();
    return;
  }
  SupportLineRecord& l = W.lines[0];
  const int account = LeadingNumber(text);
  // Choosing the same account again keeps the line's reserve and passbook split, which taking the
  // account anew could change.
  if (!IsMulti() && account == l.account) {
    MarkChanged();
    return;
  }
  // A reserve is proposed only from the one last posted with this very
  // support account.
  const int remembered = RememberedReserve(m_pSection, 'A', account);
  // A single line carries the whole amount, and it is given that before the account is taken.
  l.line = 0;
  l.amount = W.transaction.amount;
  if (!TakeSupportAccount(l, W.splits[0], W.shares[0], account, m_account.number, m_cClass, Factor(), remembered,
                          &m_reserveProposed, TakenForPost() ? SupportTakenAs::kAsShown : SupportTakenAs::kMovingOn)) {
    // The account was not taken, so the combos go back to what the line holds.
    ShowLineChoices();
    return;
  }
  m_bMulti = 0;
  // Slots 1 and up are emptied with their splits and shares, so no remains of a former split are
  // counted as used lines.
  for (int i = 1; i < kLinesPerTransaction; ++i) {
    ResetSupportLine(i, &W.lines[i]);
    ResetSplitBuffers(&W.splits[i], W.shares[i]);
  }
  ShowLineChoices();
  // This comes after the choices are shown, so the form behind the warning already has the dues
  // account. The passbook dialog then opens for the share to be changed.
  if (l.account == kDuesAccount && l.split && LineUnitShare(l, m_account.number, Factor(), W.shares[0]) != 0) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "There may not be a %s Share for dues", UnitNoun);
    DispMessage(msg, MSG_WARNING);
    OnPassbookSplit();
  }
  EnableControls();
  MarkChanged();
}

// Makes the support, reserve and passbook fields match m_work. Handlers call it after a refused
// choice or a closed dialog, so the line and not the combo decides what is shown.
void CTransDlg::ShowLineChoices() {
  const TransactionDetail& W = *m_work;
  const bool wasLoading = m_loading;
  m_loading = true;
  if (IsMulti()) {
    ComboSelectPrefix(Item(IDC_TRN_SUPPORT), "Split");
    ComboSelectPrefix(Item(IDC_TRN_RESERVE), nullptr);
    CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
  } else {
    ComboSelectAccount(Item(IDC_TRN_SUPPORT), W.lines[0].account);
    ComboSelectAccount(Item(IDC_TRN_RESERVE), W.lines[0].reserveAccount);
    CheckDlgButton(IDC_TRN_PBCHECK, W.lines[0].split ? BST_CHECKED : BST_UNCHECKED);
  }
  m_loading = wasLoading;
}

// The leading :: calls the free function of the same name, which empties the lines; without it
// this method would call itself. The form's flag and fields follow.
void CTransDlg::DiscardSupportLines() {
  ::DiscardSupportLines(*m_work);
  m_bMulti = 0;
  ComboSelectPrefix(Item(IDC_TRN_RESERVE), nullptr);
  CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
}

// Both combos are redrawn from the line, so it makes no difference which of them is to be
// restored.
void CTransDlg::RestoreChoice(bool) { ShowLineChoices(); }

void CTransDlg::OnReserveAccount() {
  CString text = ComboText(Item(IDC_TRN_RESERVE));
  if (text == "New") {
    OnAddReserveAccount();
    return;
  }
  ChooseReserve(m_work->lines[0], LeadingNumber(text), m_cClass, Factor(), m_work->transaction.amount);
  // The reserve now counts as the user's own choice, no longer as one the form proposed.
  m_reserveProposed = false;
  MarkChanged();
}

void CTransDlg::OnPost() { PostTrans(); }

// A click may have chosen another row: Edit and Delete follow the choice.
void CTransDlg::OnListClick() { EnableListButtons(); }

void CTransDlg::OnListDblClk() { OnEdit(); }

void CTransDlg::OnAddSupportAccount() { AddAccount(true); }

void CTransDlg::OnAddReserveAccount() { AddAccount(false); }

// Each path sets the box itself, because the click may have toggled it before the outcome is
// known. Without a split, OnPassbookSplit sets it from the resulting shares; with one, it is
// cleared only if the user agrees to discard the split.
void CTransDlg::OnPassbookCheck() {
  if (IsMulti()) {
    CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
    return;
  }
  TransactionDetail& W = *m_work;
  if (!W.lines[0].split) {
    OnPassbookSplit();
    return;
  }
  if (AskDiscardPassbookSplit(W)) {
    CheckDlgButton(IDC_TRN_PBCHECK, BST_UNCHECKED);
    MarkChanged();
  } else {
    CheckDlgButton(IDC_TRN_PBCHECK, BST_CHECKED);
  }
}

// Lets the passbook dialog edit slot 0 in place through pointers into m_work. The header must be
// taken over from the fields first, as the dialog works on the transaction's amount and sign.
void CTransDlg::OnPassbookSplit() {
  TransactionDetail& W = *m_work;
  if (!HeaderAsTyped()) return;
  CSplitDlg dlg(this);
  dlg.m_nFactor = Factor();
  dlg.m_nTransAccount = m_account.number;
  dlg.m_nSupportAccount = W.lines[0].account;
  dlg.m_pAmount = &W.transaction.amount;
  dlg.m_pSplit = &W.splits[0];
  dlg.m_pShares = W.shares[0];
  dlg.m_pTransaction = &W;
  dlg.m_nLineSlot = 0;
  if (dlg.DoModal() == IDOK) {
    m_bChanged = 1;
    W.lines[0].amount = W.transaction.amount;
    ShowAmount(W.transaction.amount);
  }
  // The flag is derived from the shares whether or not the dialog ended with IDOK. With no share
  // left the split buffers are reset too, so flag, shares and check box agree.
  W.lines[0].split = AnyPassbookShare(W.shares[0]) ? 1 : 0;
  if (!W.lines[0].split) ResetSplitBuffers(&W.splits[0], W.shares[0]);
  CheckDlgButton(IDC_TRN_PBCHECK, W.lines[0].split ? BST_CHECKED : BST_UNCHECKED);
  EnableListButtons();
  EnableControls();
}

// Opens the dialog for several support lines on m_work, with m_loaded as the transaction the books
// hold. Afterwards the form is rebuilt from the lines, also on a cancel, since the dialog edits
// them in place.
void CTransDlg::OnSplit() {
  TransactionDetail& W = *m_work;
  if (!HeaderAsTyped()) return;
  W.lines[0].id = W.transaction.id;
  CSuppSplitDlg dlg(W, *m_loaded, this);
  dlg.m_pAccount = &m_account;
  dlg.m_pLoadedLines = &m_nLoadedLines;
  dlg.m_pReserveList = &m_reserve;
  dlg.m_pNonReserveList = &m_nonReserve;
  if (dlg.DoModal() == IDOK) {
    m_bChanged = 1;
    ShowAmount(W.transaction.amount);
  }
  // Accounts can be added inside the dialog, so the choices are read again before ShowLineChoices
  // selects among them.
  FillAccountCombos(3);
  bool multi = false;
  // The remaining lines decide whether the form returns to single-line editing or stays on
  // "Split".
  SettleSupportLines(W, &multi);
  m_bMulti = multi ? 1 : 0;
  ShowLineChoices();
  EnableListButtons();
  EnableControls();
}

void CTransDlg::EnableControls() {
  // Only which fields take input changes here: what the reserve and
  // passbook fields show is the line's (ShowLineChoices).
  TransactionDetail& W = *m_work;
  // Reserve and passbook belong to one line, so they are open just when a single support account
  // is chosen, and then as far as that account permits them.
  const bool single = !IsMulti() && W.lines[0].account != 0;
  const bool passbookOk = single && PassbookSplitAllowed(W.lines[0].account);
  const bool members = GetPassbookMemberTotal() > 0;
  for (int id : {IDC_TRN_PBCHECK, IDC_TRN_PBSPLIT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(passbookOk && members);
  const bool reserveOk = single && ReserveAllowed(W.lines[0].account);
  for (int id : {IDC_TRN_RESERVE, IDC_TRN_RESERVE_LABEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(reserveOk);
  if (CWnd* w = GetDlgItem(IDC_TRN_ADDRESERVE)) w->EnableWindow(reserveOk && AccountSlotFree());
  if (CWnd* w = GetDlgItem(IDC_TRN_ADDSUPPORT)) w->EnableWindow(AccountSlotFree());
  // With edits pending no other row can be chosen, which would otherwise load over them.
  if (CWnd* w = GetDlgItem(IDC_TRN_LIST)) w->EnableWindow(!m_bChanged);
  // A stored transaction can be saved in its own place; a new one also needs a free slot in the
  // store.
  const bool post = m_bChanged && (m_nRow >= 0 || TransactionSlotFree());
  if (CWnd* w = GetDlgItem(IDC_TRN_POST)) w->EnableWindow(post);
  // A stored sale on 399 may be asked about again; a new one is asked at
  // its save.
  if (CWnd* w = GetDlgItem(IDC_TRN_ITEMSOLD))
    w->EnableWindow(m_nRow >= 0 && SellsOn399(*m_loaded, m_account.number));
  // Makes Enter post once something was changed.
  if (m_bChanged) ::SendMessage(GetSafeHwnd(), DM_SETDEFID, IDC_TRN_POST, 0);
  if (CWnd* w = GetDlgItem(IDC_TRN_TYPE)) w->EnableWindow(m_cClass != 'S');
  EnableListButtons();
}

void CTransDlg::EnableListButtons() {
  // Pending edits switch Edit and Delete off along with the list itself.
  const bool on = !m_bChanged && SelectedIsTransaction();
  for (int id : {IDC_TRN_EDIT, IDC_TRN_DELETE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CTransDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_TRANSFORM))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // m_loading mutes the field notifications alone; the buttons below are still served.
  if (!m_loading) {
    switch (id) {
      case IDC_TRN_AMOUNT:
        if (code == EN_CHANGE) MarkChanged();
        if (code == EN_KILLFOCUS) OnAmountKillFocus();
        break;
      case IDC_TRN_DATE:
        if (code == EN_CHANGE) OnDateChange();
        break;
      case IDC_TRN_NUMBER:
        if (code == EN_CHANGE) OnNumberChange();
        break;
      case IDC_TRN_REMARKS:
        if (code == EN_CHANGE) MarkChanged();
        break;
      case IDC_TRN_DESCR:
        if (code == CBN_KILLFOCUS) OnDescriptionKillFocus();
        if (code == CBN_EDITUPDATE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE) MarkChanged();
        break;
      case IDC_TRN_TYPE:
        if (code == CBN_KILLFOCUS) OnTypeKillFocus();
        if (code == CBN_SELCHANGE) MarkChanged();
        break;
      case IDC_TRN_MONTH:
        if (code == CBN_SELCHANGE) MarkChanged();
        break;
      case IDC_TRN_SUPPORT:
        // Choosing from the list takes the account at once. Typing in the combo just marks the
        // form changed, as the text may be incomplete.
        if (code == CBN_SELCHANGE) OnSupportAccount();
        if (code == CBN_EDITCHANGE) MarkChanged();
        break;
      case IDC_TRN_RESERVE:
        if (code == CBN_SELCHANGE) OnReserveAccount();
        if (code == CBN_EDITCHANGE) MarkChanged();
        break;
      case IDC_TRN_CLEAR:
        if (code == BN_CLICKED) MarkChanged();
        break;
      default:
        break;
    }
  }
  // Buttons shared with the other entry form are tried first; those left over are this form's own.
  if (code == BN_CLICKED && RunSharedButton(id)) return TRUE;
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_TRN_SPLIT: OnSplit(); return TRUE;
      case IDC_TRN_ITEMSOLD: OnAskItemSold(); return TRUE;
      case IDC_TRN_PRINT: PrintAccountRegister(m_account.number, '1'); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTransDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // The list takes the changed size, and the buttons named here are handed over to be moved with
  // it.
  ResizeForm(this, m_size, IDC_TRN_LIST,
             {IDC_TRN_EDIT, IDC_TRN_DELETE, IDC_TRN_PRINT, IDC_TRN_ITEMSOLD, IDCANCEL, IDC_SHELL_HELP});
}

void RunTransactionForm(const AccountRecord& account) {
  CTransDlg dlg;
  // The account must be set before DoModal, because OnInitDialog takes the class, the headings and
  // the rows from it. The form gets its own copy.
  dlg.m_account = account;
  dlg.DoModal();
}
