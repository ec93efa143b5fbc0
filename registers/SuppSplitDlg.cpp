/*
 * Edits the support lines of one register transaction through a list and a single set of entry
 * fields below it. LoadLine copies a slot of m_detail, or a blank line, into m_line, m_split and
 * m_shares; the field handlers and the passbook split dialog change these buffers, and SaveLine
 * checks them and writes them back to a slot. FillList then rebuilds the list from m_detail, so
 * the slots and not the rows hold the data. m_loading keeps the fields' own filling from counting
 * as typing, m_bChanged tells that the fields hold unsaved input, and m_bPosted decides between
 * IDOK and IDCANCEL. m_pAccount and the two account list pointers must be set before the dialog
 * opens, because the set-up reads through them.
 */
#include "registers/SuppSplitDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/DialogHelp.h"
#include "common/DlgUtil.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "registers/AccountChoices.h"
#include "registers/FormResize.h"
#include "registers/SplitDlg.h"
#include "registers/ReservePart.h"
#include "registers/TransRules.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/TransStore.h"
#include "store/TableQueries.h"
#include "store/SplitStore.h"
#include "store/YearFolder.h"

namespace {

// An account that is not in the key table gives an empty name, so its line still appears in the
// list, as "123/" for account 123.
CString AccountName(int number) {
  const AcctKey* k = AccountKeyOf(number);
  return k ? CString(k->name) : CString();
}

}  // namespace

CSuppSplitDlg::CSuppSplitDlg(TransactionDetail& detail, const TransactionDetail& held, CWnd* parent)
    : CTransEntryForm(IDD_SUPPSPLIT, parent),
      m_detail(detail),
      m_held(held),
      m_shares(std::make_unique<SubAccountRecord[]>(kMemberSlots)) {
  m_pSection = OpenSettingsSection(SettingsFileName, "MULTIACT");
  LoadFormPlacement(m_pSection, &m_cx, &m_cy);
  ResetSplitBuffers(&m_split, m_shares.get());
}

CSuppSplitDlg::~CSuppSplitDlg() {
  // The size written back is the one m_size holds at the end; m_cx and m_cy carry the stored size
  // into StartFormSize. The section must still be open here.
  SaveFormPlacement(m_pSection, m_size.lastCx, m_size.lastCy);
  if (m_pSection) CloseSettingsSection(m_pSection);
}

char CSuppSplitDlg::AccountLetter() const { return GetAcctClass(m_pAccount ? m_pAccount->number : 0); }

// An account number of 0 marks a slot as free. Used slots need not be adjacent, as a deletion can
// leave a gap, so the count says nothing about which slot is free.
int CSuppSplitDlg::UsedSlots() const {
  int used = 0;
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (m_detail.lines[i].account != 0) ++used;
  return used;
}

// Searching from -1 starts before the first row, and the result is -1 when no row is selected;
// callers test for a negative value.
int CSuppSplitDlg::SelectedRow() const {
  return static_cast<int>(::SendMessage(Item(IDC_TRN_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

BOOL CSuppSplitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* title = GetDlgItem(IDC_TRN_TITLE)) SetLargeFont(title->GetSafeHwnd());
  m_list.SubclassDlgItem(IDC_TRN_LIST, this);
  ::SendMessage(Item(IDC_TRN_LIST), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_supportField.Attach(IDC_TRN_SUPPORT, this, "Support Account");
  m_reserveField.Attach(IDC_TRN_RESERVE, this, "Reserve Account");
  FillAccountCombos(3);
  m_amount.SubclassDlgItem(IDC_TRN_AMOUNT, this);
  // Eight characters are just enough for either limit set on the next line, "-9999.99" and
  // "99999.99".
  m_amount.SetLimitText(8);
  m_amount.SetFormat(CAmountEdit::kDollars, "-9999.99", "99999.99", 2);
  m_amount.SetChangeFlag(&m_bChanged);
  ::SendMessage(Item(IDC_TRN_REMARKS), EM_LIMITTEXT, 40, 0);
  StartFormSize(this, m_size, m_cx, m_cy);

  RECT r{};
  ::GetClientRect(Item(IDC_TRN_LIST), &r);
  // Widths are shares of the list's width after StartFormSize: 39 + 15 + 34 + 7 = 95 percent, so
  // 400 pixels give 156, 60, 136 and 28 and leave 20 over.
  const int w = r.right - r.left;
  m_list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  m_list.InsertColumn(1, "Support Account", LVCFMT_LEFT, w * 39 / 100);
  m_list.InsertColumn(2, "Amt", LVCFMT_RIGHT, w * 15 / 100);
  m_list.InsertColumn(3, "Remarks", LVCFMT_LEFT, w * 34 / 100);
  m_list.InsertColumn(4, "M", LVCFMT_CENTER, w * 7 / 100);
  // A column of zero width that holds each row's slot number. LoadLine and OnDelete read it back
  // to find the line behind a row.
  m_list.InsertColumn(5, "", LVCFMT_LEFT, 0);
  FillList(true);
  LoadLine(false);
  m_bPosted = 0;
  m_bChanged = 0;
  CenterWindow();
  // LoadLine has already put the focus on the support field; TRUE would let the dialog manager
  // move it to its default control.
  return FALSE;
}

// Bit 1 of flags refreshes the support choices and bit 2 the reserve choices; 3 does both. The
// support choices draw on both account lists, so the lists are read before either combo box is
// filled.
void CSuppSplitDlg::FillAccountCombos(int flags) {
  if (flags & 1) GetListOfValues("NR-ACCT", 1, m_pNonReserveList);
  ReadReserveAccounts(flags, m_pAccount->number, *m_pReserveList);
  if (flags & 1)
    FillSupportChoices(Item(IDC_TRN_SUPPORT), *m_pNonReserveList, *m_pReserveList, m_pAccount->number, false);
  if (flags & 2) FillReserveChoices(Item(IDC_TRN_RESERVE), *m_pReserveList);
}

void CSuppSplitDlg::FillList(bool selectLast) {
  // View and selection are read before the rows go, since DeleteAllItems loses both.
  const int lastInView = m_list.GetTopIndex() + m_list.GetCountPerPage() - 1;
  const int selected = SelectedRow();
  m_list.DeleteAllItems();
  for (int slot = 0; slot < kLinesPerTransaction; ++slot) {
    const SupportLineRecord& l = m_detail.lines[slot];
    // Free slots get no row, so row and slot numbers can differ: with lines in slots 0 and 2 the
    // second row is row 1, and its hidden column says 2.
    if (l.account == 0) continue;
    const int item = m_list.InsertItem(m_list.GetItemCount(), "");
    char text[96];
    std::snprintf(text, sizeof text, "%d/%s", static_cast<int>(l.account),
                  static_cast<const char*>(AccountName(l.account)));
    m_list.SetItemText(item, 1, text);
    m_list.SetItemText(item, 2, FormatCents(l.amount));
    m_list.SetItemText(item, 3, l.remarks);
    m_list.SetItemText(item, 4, l.split ? "x" : "");
    std::snprintf(text, sizeof text, "%d", slot);
    m_list.SetItemText(item, 5, text);
  }
  const int count = m_list.GetItemCount();
  // Without selectLast the row that was last in view is shown again, held to the rows that exist:
  // if row 4 was the last in view and 3 rows remain, min(4, 2) shows row 2.
  if (count > 0) m_list.EnsureVisible(selectLast ? count - 1 : std::min(std::max(lastInView, 0), count - 1), FALSE);
  if (selectLast && count > 0) {
    m_list.SetItemState(count - 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else if (selected >= 0 && selected < count) {
    m_list.SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  UpdateTotals();
  const int used = UsedSlots();
  char title[64];
  std::snprintf(title, sizeof title, "Support Account Splits (%d account%s)", used, used == 1 ? "" : "s");
  SetWindowText(title);
  EnableListButtons();
}

// The variance is the transaction's amount less the lines' sum: 10000 cents against lines of 7500
// and 4000 gives -1500, so a negative figure means the lines exceed a positive transaction.
// OnCancel does the same comparison before it lets the dialog close.
void CSuppSplitDlg::UpdateTotals() {
  long sum = 0;
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (m_detail.lines[i].account != 0) sum += m_detail.lines[i].amount;
  SetDlgItemText(IDC_SSP_TRANS, FormatDollars(m_detail.transaction.amount, 0));
  SetDlgItemText(IDC_SSP_LINES, FormatDollars(sum, 0));
  SetDlgItemText(IDC_SSP_VARIANCE, FormatDollars(m_detail.transaction.amount - sum, 0));
}

// Fills buffers and fields from the selected row, or with a blank line when fromList is false or
// no row is selected. The buffers are copies: edits reach m_detail when SaveLine succeeds, and
// loading again drops them.
void CSuppSplitDlg::LoadLine(bool fromList) {
  SetWaitCursor(1);
  m_reserveProposed = false;
  // Setting the texts below can raise EN_CHANGE, which OnCommand would otherwise take for typing
  // and mark the fresh line as changed.
  m_loading = true;
  const int sel = fromList ? SelectedRow() : -1;
  if (sel >= 0) {
    const int slot = std::atoi(m_list.GetItemText(sel, 5));
    m_line = m_detail.lines[slot];
    m_split = m_detail.splits[slot];
    std::memcpy(m_shares.get(), m_detail.shares[slot], sizeof(ShareArray));
  } else {
    ResetSupportLine(-1, &m_line);
    m_line.id = m_detail.transaction.id;
    // A line number of -1 marks a line that has no slot yet. SaveLine and EnableControls tell a
    // new line from an edited one by it.
    m_line.line = -1;
    ResetSplitBuffers(&m_split, m_shares.get());
  }
  ComboSelectAccount(Item(IDC_TRN_SUPPORT), sel >= 0 ? m_line.account : 0);
  ComboSelectAccount(Item(IDC_TRN_RESERVE), sel >= 0 ? m_line.reserveAccount : 0);
  m_amount.LoadValue(FormatCents(m_line.amount));
  CheckDlgButton(IDC_TRN_PBCHECK, m_line.split ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(IDC_TRN_REMARKS, m_line.remarks);
  m_loading = false;
  // Cleared after the fields are filled, because the amount field was given a pointer to this
  // flag, and before EnableControls, which sets Post and the list buttons by it.
  m_bChanged = 0;
  SetWaitCursor(0);
  EnableControls();
  ::SetFocus(Item(IDC_TRN_SUPPORT));
}

void CSuppSplitDlg::MarkChanged() {
  if (m_loading) return;
  m_bChanged = 1;
  EnableControls();
}

// Takes the chosen account into m_line together with what depends on it, the reserve and the
// passbook split. The entry "New" goes to adding an account instead, and an empty text decides
// nothing. Choosing the line's present account again leaves its reserve and split alone and just
// marks the line changed.
void CSuppSplitDlg::OnSupportAccount() {
  CString text = ComboText(Item(IDC_TRN_SUPPORT));
  if (text == "New") {
    OnAddSupportAccount();
    return;
  }
  if (text.IsEmpty()) return;
  const int account = LeadingNumber(text);
  if (account == m_line.account) {
    MarkChanged();
    return;
  }
  // A reserve is proposed only from the one last posted with this very
  // support account.
  const int remembered = RememberedReserve(m_pSection, 'A', account);
  if (!TakeSupportAccount(m_line, m_split, m_shares.get(), account, m_pAccount->number, AccountLetter(),
                          m_detail.transaction.factor, remembered, &m_reserveProposed,
                          TakenForPost() ? SupportTakenAs::kAsShown : SupportTakenAs::kMovingOn)) {
    // The account was not taken, so the combo boxes and the check box go back to what m_line
    // holds, and the line is not marked changed on this account.
    ShowLineChoices();
    return;
  }
  ShowLineChoices();
  // Dues may not carry a unit share. A split that came along with the new account is therefore
  // shown again at once, so that the treasurer can rework it.
  if (m_line.account == kDuesAccount && m_line.split &&
      LineUnitShare(m_line, m_pAccount->number, m_detail.transaction.factor, m_shares.get()) != 0) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "There may not be a %s Share for dues", UnitNoun);
    DispMessage(msg, MSG_WARNING);
    OnPassbookSplit();
  }
  MarkChanged();
}

void CSuppSplitDlg::OnReserveAccount() {
  CString text = ComboText(Item(IDC_TRN_RESERVE));
  if (text == "New") {
    OnAddReserveAccount();
    return;
  }
  m_line.reserveAccount = LeadingNumber(text);
  m_line.reserveFactor =
      m_line.reserveAccount ? static_cast<LONG>(SignByAcctLetter(AccountLetter(), m_detail.transaction.factor)) : 0;
  // From here on the reserve is the treasurer's own choice, so SaveLine no longer passes it on as
  // one the dialog proposed.
  m_reserveProposed = false;
  MarkChanged();
}

void CSuppSplitDlg::ShowLineChoices() {
  // The former value is put back instead of false, so that a call made during a load does not end
  // that load's guard early.
  const bool wasLoading = m_loading;
  m_loading = true;
  ComboSelectAccount(Item(IDC_TRN_SUPPORT), m_line.account);
  ComboSelectAccount(Item(IDC_TRN_RESERVE), m_line.reserveAccount);
  CheckDlgButton(IDC_TRN_PBCHECK, m_line.split ? BST_CHECKED : BST_UNCHECKED);
  m_loading = wasLoading;
}

void CSuppSplitDlg::RestoreChoice(bool) { ShowLineChoices(); }

void CSuppSplitDlg::OnPost() { PostLine(); }

// A click may have chosen another row: Edit and Delete follow the choice.
void CSuppSplitDlg::OnListClick() { EnableListButtons(); }

void CSuppSplitDlg::OnListDblClk() { OnEdit(); }

void CSuppSplitDlg::OnAddSupportAccount() { AddAccount(true); }

void CSuppSplitDlg::OnAddReserveAccount() { AddAccount(false); }

// Brings m_line.amount up to the typed text and reopens the split if there is one, since its
// shares were made for the former amount. With 5000 cents in the line and 75.00 typed, 7500 is
// stored; a second call, as when SaveLine follows the field's own leave step, finds 7500 equal to
// 7500 and does nothing.
void CSuppSplitDlg::OnAmountKillFocus() {
  CString text;
  m_amount.GetText(text);
  const LONG value = static_cast<LONG>(ParseDollars(text.Left(15)));
  if (value == m_line.amount) return;
  m_line.amount = value;
  if (m_line.split) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "%s's sub-account share has changed", UnitNoun);
    DispMessage(msg, MSG_INFORMATION);
    OnPassbookSplit();
  }
}

// The split dialog works directly on the line's amount, split and shares through pointers. Whether
// it ends with OK or not, the split flag is then taken afresh from the shares, and buffers without
// any share are reset.
void CSuppSplitDlg::OnPassbookSplit() {
  CSplitDlg dlg(this);
  dlg.m_nFactor = m_detail.transaction.factor;
  dlg.m_nTransAccount = m_detail.transaction.account;
  dlg.m_nSupportAccount = m_line.account;
  dlg.m_pAmount = &m_line.amount;
  dlg.m_pSplit = &m_split;
  dlg.m_pShares = m_shares.get();
  dlg.m_pTransaction = &m_detail;
  dlg.m_nLineSlot = m_line.line;
  if (dlg.DoModal() == IDOK) {
    m_bChanged = 1;
    m_loading = true;
    // The dialog may have changed the amount. If the field kept its old text, the next
    // OnAmountKillFocus would read that and write it back over the new amount.
    m_amount.LoadValue(FormatCents(m_line.amount));
    m_loading = false;
  }
  m_line.split = AnyPassbookShare(m_shares.get()) ? 1 : 0;
  if (!m_line.split) ResetSplitBuffers(&m_split, m_shares.get());
  CheckDlgButton(IDC_TRN_PBCHECK, m_line.split ? BST_CHECKED : BST_UNCHECKED);
  EnableListButtons();
  EnableControls();
}

void CSuppSplitDlg::OnPassbookCheck() {
  // Without a split the check box serves as the split button; OnPassbookSplit then sets the box by
  // whether any share was entered.
  if (!m_line.split) {
    OnPassbookSplit();
    return;
  }
  // With a split the box only changes; the save takes its state.
  CheckDlgButton(IDC_TRN_PBCHECK, IsDlgButtonChecked(IDC_TRN_PBCHECK) ? BST_UNCHECKED : BST_CHECKED);
  MarkChanged();
}

// Reads the fields into the caller's copy of the line and stops at the first one refused, with the
// reason left in msg. The copy may then be half filled, but m_line is untouched.
bool CSuppSplitDlg::TakeLineFields(SupportLineRecord& line, char (&msg)[kMessageSize]) {
  char text[64] = "";
  // A line needs its support account (blanks before it do not count); its
  // sign follows that account's class and the transaction's side.
  CString support = ComboText(Item(IDC_TRN_SUPPORT));
  support.TrimLeft();
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(support));
  if (!ValidateDlgField("Support", text, 1, FIELD_TEXT, 0, nullptr, nullptr, Item(IDC_TRN_SUPPORT), msg)) return false;
  const char letter = AccountLetter();
  line.account = LeadingNumber(text);
  line.factor = static_cast<LONG>(SignedAmountByType(letter, m_detail.transaction.factor, line.account));
  // The amount is required and a number (the reserve amount follows it).
  CString amount;
  m_amount.GetText(amount);
  std::snprintf(text, sizeof text, "%s", static_cast<const char*>(amount));
  if (!ValidateDlgField("Amount", text, 1, FIELD_NUMBER, 0, nullptr, nullptr, Item(IDC_TRN_AMOUNT), msg)) return false;
  line.amount = static_cast<LONG>(ParseDollars(text));
  // Reserve account: the support account itself in the reserve
  // allocation register.
  CString reserve = ComboText(Item(IDC_TRN_RESERVE));
  reserve.TrimLeft();
  TakeLineReserve(line, m_pAccount->number, letter, m_detail.transaction.factor,
                  reserve.IsEmpty() ? 0 : LeadingNumber(reserve));
  // Passbook flag and remarks.
  CString remarks;
  GetDlgItemText(IDC_TRN_REMARKS, remarks);
  // A ticked box alone is not enough: with no passbook share entered the line is saved without a
  // split. An unticked box drops the split even though shares are still in the buffer.
  line.split = IsDlgButtonChecked(IDC_TRN_PBCHECK) && AnyPassbookShare(m_shares.get()) ? 1 : 0;
  // Forty characters, the same limit the remarks field was given in OnInitDialog.
  std::snprintf(line.remarks, sizeof line.remarks, "%.40s", static_cast<const char*>(remarks));
  return true;
}

// Returns 1 when the line is stored and 0 when it is refused or the treasurer backs out. The
// checks and questions run on a local copy, and the slot's line, split and shares are written
// together after the last of them, so a refusal leaves no slot with a line and shares that do not
// match.
int CSuppSplitDlg::SaveLine() {
  // A refusal of the books' folder on the way is told as the line's save
  // refused.
  const RefusedActWords act("The support line was not saved");
  // Enter and Alt+P post while the keys may still be in an account field:
  // what they name is taken first, as leaving the field takes it.
  if (!m_supportField.TakeTyped() || !m_reserveField.TakeTyped()) return 0;
  // Enter posts while the amount field still has the focus: its leave step
  // (which brings the line's passbook split to a changed amount) runs
  // first, so that no line is saved with shares made for another amount.
  OnAmountKillFocus();
  char msg[kMessageSize] = "";
  SupportLineRecord line = m_line;
  const bool isNew = m_line.line < 0;
  // The rules both support-line dialogs check: remarks on a purchase line,
  // room for the lines and for the equipment item a new purchase brings.
  PostingProblem problem;
  if (TakeLineFields(line, msg) &&
      !CheckLineBeforeSaving(m_detail, line, isNew, m_pLoadedLines ? *m_pLoadedLines : 0, "Remarks", &problem)) {
    std::snprintf(msg, sizeof msg, "%s", static_cast<const char*>(problem.message));
    if (problem.field == PostingField::kRemarks) ::SetFocus(Item(IDC_TRN_REMARKS));
    if (problem.field == PostingField::kSupport) ::SetFocus(Item(IDC_TRN_SUPPORT));
  }
  const int slot = SupportLineSlot(m_detail, m_line.line);
  // An earlier reason in msg is kept; the missing slot is reported when nothing else was wrong.
  if (!msg[0] && slot < 0) std::snprintf(msg, sizeof msg, "Maximum number of support accounts exceeded by 1");
  if (msg[0]) {
    DispMessage(msg, MSG_WARNING);
    return 0;
  }
  // The reserve part the books hold stays unless the amount changed, and
  // then as the treasurer says; Cancel goes back to the amount.
  if (!TakeReservePart(line, HeldLine(m_held, m_line.line), m_detail)) {
    ::SetFocus(Item(IDC_TRN_AMOUNT));
    return 0;
  }
  // The copy alone gets its slot here. m_line.line stays -1 for a new line until everything is
  // accepted, so a line refused by the question below counts as new again at the next attempt.
  line.line = slot;
  line.id = m_detail.transaction.id;
  FinishLineSplit(line, m_split, m_shares.get(), m_detail.transaction, &m_held, m_line.line);
  // A share taking a member's reserve below zero is asked about; No keeps
  // the line unsaved and returns to its passbook split; reserves that
  // could not be read (told) keep it unsaved, and nothing more opens.
  // A reserve the dialog filled in, not chosen, is named so, and No goes to
  // its list.
  const ProposedReserve proposed = ProposedReserveOf(line, slot, m_reserveProposed, "Reserve Account");
  bool aboutProposed = false;
  if (const ReservesAsked asked =
          AskLineReservesTakenBelowZero(m_detail, line, m_split, m_shares.get(), slot, &proposed, &aboutProposed);
      asked != ReservesAsked::kAllowed) {
    if (aboutProposed) ::SetFocus(Item(IDC_TRN_RESERVE));
    else if (asked == ReservesAsked::kDeclined) OnPassbookSplit();
    return 0;
  }
  m_detail.lines[slot] = line;
  m_detail.splits[slot] = m_split;
  std::memcpy(m_detail.shares[slot], m_shares.get(), sizeof(ShareArray));
  m_line = line;
  // After a new line the list moves to its last row and selects it; after an edited one it keeps
  // its view and selection.
  FillList(isNew);
  return 1;
}

// Saves the line and, if that succeeds, clears the fields for the next one. On 0 the input stays
// as it is, which OnCancel relies on to keep the dialog open.
int CSuppSplitDlg::PostLine() {
  // The amount field is left first, as a click on Post leaves it: an amount
  // typed past its limits is told and held to them however the line is
  // posted.
  if (::GetFocus() == Item(IDC_TRN_AMOUNT)) ::SetFocus(Item(IDC_TRN_POST));
  const PostRunning running(*this);
  if (!SaveLine()) return 0;
  m_bChanged = 0;
  m_bPosted = 1;
  char item[16], value[16];
  std::snprintf(item, sizeof item, "%d", static_cast<int>(m_line.account));
  std::snprintf(value, sizeof value, "%d", static_cast<int>(m_line.reserveAccount));
  // The pair is stored with the support account as key, such as 410 with reserve 620, and
  // OnSupportAccount looks it up when 410 is chosen again. This has to come before LoadLine, which
  // blanks m_line.
  PutSettingString(m_pSection, 'A', item, value);
  LoadLine(false);
  EnableListButtons();
  return 1;
}

int CSuppSplitDlg::AskSaveCurrent() {
  // With nothing changed the answer is No without a question, so callers go straight on as if the
  // treasurer had declined to save.
  if (!m_bChanged) return ANSWER_NO;
  return AskSaveChanges("Do you wish to save your changes");
}

void CSuppSplitDlg::OnEdit() {
  // A double click arrives here even while the Edit button is disabled, so unsaved input is
  // protected here too; loading the row would overwrite it.
  if (SelectedRow() < 0 || m_bChanged) return;
  LoadLine(true);
}

// Frees the slot in m_detail at once, without waiting for a post, and rebuilds the list and totals
// from what is left. EnableControls follows because a freed slot can make the entry fields usable
// again.
void CSuppSplitDlg::OnDelete() {
  const int sel = SelectedRow();
  if (sel < 0) return;
  const int slot = std::atoi(m_list.GetItemText(sel, 5));
  if (slot < 0 || slot >= kLinesPerTransaction) return;
  // A line whose passbook split gave a member's reserve is asked about as
  // its save would be: No keeps it.
  if (!AskSupportSlotDeletion(m_detail, slot)) return;
  FreeSupportSlot(m_detail, slot);
  m_list.DeleteItem(sel);
  m_bPosted = 1;
  FillList(false);
  EnableControls();
}

// Leads to a blank new line, not back to the stored state of the line being edited. Yes posts
// first, and if the post is refused the fields stay as they are; Cancel changes nothing.
void CSuppSplitDlg::OnReset() {
  switch (AskSaveCurrent()) {
    case ANSWER_YES: PostLine(); break;
    case ANSWER_NO: LoadLine(false); break;
    default: break;
  }
}

// Answering No drops the unsaved fields but not the lines already posted. The dialog then closes
// only if the lines add up to the transaction's amount or the treasurer lets their sum replace it:
// lines of 6000 and 3000 under a transaction of 10000 make it 9000. Any other answer keeps the
// dialog open.
void CSuppSplitDlg::OnCancel() {
  switch (AskSaveCurrent()) {
    case ANSWER_CANCEL: return;
    case ANSWER_YES:
      if (!PostLine()) return;
      break;
    default: break;
  }
  long sum = 0;
  for (int i = 0; i < kLinesPerTransaction; ++i)
    if (m_detail.lines[i].account != 0) sum += m_detail.lines[i].amount;
  if (sum != m_detail.transaction.amount) {
    if (AskQuestion("Do you want to carry accounts' total back as transaction total", ANSWER_YES, 0) != ANSWER_YES)
      return;
    m_detail.transaction.amount = static_cast<LONG>(sum);
    m_bPosted = 1;
  }
  EndDialog(m_bPosted ? IDOK : IDCANCEL);
}

void CSuppSplitDlg::EnableControls() {
  // Full concerns a new line alone: a line loaded from a slot keeps its slot, so it can still be
  // edited when all slots are used.
  const bool full = m_line.line < 0 && UsedSlots() >= kLinesPerTransaction;
  const bool slotFree = AccountSlotFree();
  for (int id : {IDC_TRN_SUPPORT, IDC_TRN_AMOUNT, IDC_TRN_REMARKS, IDC_TRN_RESET})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!full);
  if (CWnd* w = GetDlgItem(IDC_TRN_ADDSUPPORT)) w->EnableWindow(!full && slotFree);
  // Only which fields take input changes here: what the reserve and
  // passbook fields show is the line's (ShowLineChoices).
  const int support = m_line.account;
  const bool reserveOk = support != 0 && ReserveAllowed(support);
  for (int id : {IDC_TRN_RESERVE, IDC_TRN_RESERVE_LABEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(reserveOk && !full);
  if (CWnd* w = GetDlgItem(IDC_TRN_ADDRESERVE)) w->EnableWindow(reserveOk && !full && slotFree);
  const bool passbookOk = support != 0 && PassbookSplitAllowed(support);
  const bool members = GetPassbookMemberTotal() > 0;
  for (int id : {IDC_TRN_PBCHECK, IDC_TRN_PBSPLIT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(passbookOk && members && !full);
  const bool post = m_bChanged && !full;
  if (CWnd* w = GetDlgItem(IDC_TRN_POST)) w->EnableWindow(post);
  // Enter posts once there is something to post. The default button is not moved back here when
  // Post is disabled.
  if (post) ::SendMessage(GetSafeHwnd(), DM_SETDEFID, IDC_TRN_POST, 0);
  EnableListButtons();
}

void CSuppSplitDlg::EnableListButtons() {
  // Both buttons wait until the fields are posted or reset, since loading another row would
  // replace the input.
  const bool on = SelectedRow() >= 0 && !m_bChanged;
  for (int id : {IDC_TRN_EDIT, IDC_TRN_DELETE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CSuppSplitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_SUPPSPLIT))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Notifications raised while the dialog fills its own fields are ignored. The ones handled here
  // still go on to the base class.
  if (!m_loading) {
    if (id == IDC_TRN_AMOUNT && code == EN_CHANGE) MarkChanged();
    if (id == IDC_TRN_AMOUNT && code == EN_KILLFOCUS) OnAmountKillFocus();
    if (id == IDC_TRN_REMARKS && code == EN_CHANGE) MarkChanged();
    if (id == IDC_TRN_SUPPORT && code == CBN_SELCHANGE) OnSupportAccount();
    if (id == IDC_TRN_RESERVE && code == CBN_SELCHANGE) OnReserveAccount();
    // Typing in a combo box marks the line changed without taking the account yet, as the number
    // may be half typed; SaveLine has both fields take their typed text before it reads them.
    if ((id == IDC_TRN_SUPPORT || id == IDC_TRN_RESERVE) && code == CBN_EDITCHANGE) MarkChanged();
  }
  if (code == BN_CLICKED && RunSharedButton(id)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void CSuppSplitDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  ResizeForm(this, m_size, IDC_TRN_LIST, {IDC_TRN_EDIT, IDC_TRN_DELETE, IDCANCEL, IDC_SHELL_HELP});
}
