/*
 * Divides a support line's amount among the passbook holders and leaves the rest to the unit.
 * OnInitDialog lists the holders in m_holders, and eight rows of edits show a window of that list
 * starting at m_nPos. Typed text reaches the caller's records when its field loses the focus:
 * OnCommand calls a handler that stores the value and has UpdateTotals refigure balances and the
 * unit's share. The focus must therefore leave a field before rows are reloaded or the dialog
 * closes. m_filling mutes the handlers while the program fills fields.
 */
#include "registers/SplitDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/DialogHelp.h"
#include "common/OptWarnDlg.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/Trace.h"
#include "common/UnitVocab.h"
#include "platform/host/Keys.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/ScrollRows.h"
#include "registers/PassbookPreview.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/TableQueries.h"
#include "store/MemberStore.h"
#include "store/PassbookColumn.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"

namespace {

const int kBalanceIds[CSplitDlg::kRows] = {IDC_PBS_BAL0, IDC_PBS_BAL1, IDC_PBS_BAL2, IDC_PBS_BAL3,
                                           IDC_PBS_BAL4, IDC_PBS_BAL5, IDC_PBS_BAL6, IDC_PBS_BAL7};

const char kNonStandardWarning[] =
    "You have activated the non-standard column.\n\n"
    "The program initially activates the appropriate column based on "
    "the account register being updated and the transaction type.  "
    "You should only use both columns when contributions to a transaction "
    "involve both cash and funds from the passbook account.\n\n"
    "Please read the online help for more details.";

constexpr DWORD kNonStandardHelp = 131311;

bool InRange(int id, int first) { return id >= first && id < first + CSplitDlg::kRows; }

// Units are shown with one decimal: the cents form without its last digit.
CString UnitsText(long units) {
  CString text = FormatCents(units);
  // The last digit is cut, not rounded: 275 hundredths show as 2.7, so reading the text back would
  // lose the 5.
  if (text.GetLength() > 0) text = text.Left(text.GetLength() - 1);
  return text;
}

}  // namespace

CSplitDlg::CSplitDlg(CWnd* parent) : CDialog(IDD_PASSBOOKSPLIT, parent) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN");
  m_bCarryBack = GetSettingFlag(s, 'C', 0) ? 1 : 0;
  if (s) CloseSettingsSection(s);
}

// Units alone do not count: a holder whose units work out to a share of zero leaves the split as
// empty as one with no units.
bool AnyPassbookShare(const SubAccountRecord* shares) {
  for (int i = 0; i < kMemberSlots; ++i)
    if (shares[i].cash != 0 || shares[i].accountAmount != 0) return true;
  return false;
}

long CSplitDlg::ComputeShare(long perUnit, long increment, long units) {
  long long x = static_cast<long long>(units) * perUnit;
  // Half a cent is 50 here. A product of zero takes the minus branch, and the step below, at least
  // 100, cuts that -50 back to 0.
  x += x > 0 ? 50 : -50;
  TheTraceLog().Write("Earn/Min/Max: %lld/%ld/%ld", x, -99999L, 999999L);
  // The bounds are -999.99 and 9999.99 in hundredths of a cent, the same limits the cash and
  // account fields are given, so a computed share fits its field.
  x = std::clamp(x, -9999900LL, 99999900LL);
  TheTraceLog().Write("\t\t\t%lld", x);
  // Counting an increment of 0 as one cent keeps the remainder below from dividing by zero.
  const long long step = (increment == 0 ? 1LL : static_cast<long long>(increment)) * 100;
  x -= x % step;
  return static_cast<long>(x / 100);
}

bool CSplitDlg::HolderActive(int holder) const {
  const int row = m_holders[static_cast<size_t>(holder)].row;
  return MemberLive(row);
}

// Gives a share as the change it makes to the holder's balance, so that UpdateTotals can add it
// directly.
long CSplitDlg::SignedShare(const SubAccountRecord& s) const {
  return static_cast<long>(SignedAmount(m_nSupportAccount, 0, m_nSplitFactor, s.cash, s.accountAmount) *
                           m_nSplitFactor);
}

BOOL CSplitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The split factor comes first because the changes beside the line, SignedShare and the choice
  // of the standard column all depend on it.
  m_nSplitFactor = PassbookSplitFactor(m_nTransAccount, m_nFactor);
  if (m_pSplit) m_pSplit->factor = m_nSplitFactor;

  // Every live passbook holder, scouts, adults and subunits, by name, over
  // the balance the line's transaction leaves beside the line.
  std::vector<long long> beside;
  if (m_pTransaction != nullptr) beside = PassbookChangesBesideLine(*m_pTransaction, m_nLineSlot, m_nSplitFactor);
  m_holders.clear();
  for (const int row : PassbookHolderRows()) {
    Holder h;
    h.row = row;
    MemberRow member{};
    if (ReadMemberRecord(MemberFile, &member, 4, 1, row)) h.current = member.currentBalance;
    if (static_cast<size_t>(row) < beside.size()) h.current += static_cast<long>(beside[static_cast<size_t>(row)]);
    h.projected = h.current;
    // With a transaction, `beside` has already accounted for what the line moved as stored, so
    // nothing is taken off later. Without one, the share as given is part of the balance read, and
    // UpdateTotals must take it off before adding the new one.
    h.contribution = m_pTransaction != nullptr ? 0 : SignedShare(m_pShares[row]);
    m_holders.push_back(h);
  }

  if (CWnd* title = GetDlgItem(IDC_TRN_TITLE)) SetLargeFont(title->GetSafeHwnd());
  char caption[96] = "Passbook Split";
  if (const AcctKey* k = AccountKeyOf(m_nSupportAccount))
    std::snprintf(caption, sizeof caption, "PassBook Split  (%d / %s)", m_nSupportAccount, k->name);
  SetWindowText(caption);

  HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_PBS_SCROLL);
  ::SetScrollRange(bar, SB_CTL, 0, std::max(HolderCount() - 1, 0), TRUE);
  ::SetScrollPos(bar, SB_CTL, 0, TRUE);
  for (int i = 0; i < kRows; ++i) {
    m_units[i].SubclassDlgItem(IDC_PBS_UNITS0 + i, this);
    m_units[i].SetFormat(CAmountEdit::kDecimals, "-999.99", "9999.99", 2);
    m_cash[i].SubclassDlgItem(IDC_PBS_CASH0 + i, this);
    m_cash[i].SetFormat(CAmountEdit::kDollars, "-999.99", "9999.99", 2);
    m_account[i].SubclassDlgItem(IDC_PBS_ACCT0 + i, this);
    m_account[i].SetFormat(CAmountEdit::kDollars, "-999.99", "9999.99", 2);
    for (CAmountEdit* e : {&m_units[i], &m_cash[i], &m_account[i]}) e->SetLimitText(7);
    m_units[i].SetFieldName("Units");
    m_cash[i].SetFieldName("Cash");
    m_account[i].SetFieldName("Account");
    // Typing in units sets a flag of the row, not m_bChanged; OnUnitsKillFocus turns it into a
    // change when it stores the value. Typing cash or account marks the split changed directly.
    m_units[i].SetChangeFlag(&m_unitsTyped[i]);
    m_cash[i].SetChangeFlag(&m_bChanged);
    m_account[i].SetChangeFlag(&m_bChanged);
  }
  m_rate.SubclassDlgItem(IDC_PBS_RATE, this);
  m_rate.SetFormat(CAmountEdit::kDollars, "-9.99", "99.99", 2);
  m_rate.SetLimitText(5);
  m_rate.SetChangeFlag(&m_bChanged);
  m_increment.SubclassDlgItem(IDC_PBS_INCR, this);
  m_increment.SetFormat(CAmountEdit::kDollars, "0.00", "99.99", 2);
  m_increment.SetLimitText(5);
  m_increment.SetChangeFlag(&m_bChanged);
  char label[64];
  std::snprintf(label, sizeof label, "%s's Share:", UnitNoun);
  SetDlgItemText(IDC_PBS_UNIT_LABEL, label);

  m_bCashStandard = PassbookCashIsStandard(m_nSplitFactor, m_nTransAccount) ? 1 : 0;
  // The three headings' ids are not in order: each is set on its own.
  CheckDlgButton(IDC_PBS_UNITS_RADIO, BST_UNCHECKED);
  CheckDlgButton(IDC_PBS_CASH_RADIO, m_bCashStandard ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PBS_ACCOUNT_RADIO, m_bCashStandard ? BST_UNCHECKED : BST_CHECKED);
  m_bWarned = 1;  // the first choice is the program's, not the user's
  OnColumnChoice();
  m_bWarned = 0;
  ShowRows(0);
  UpdateTotals();
  m_bChanged = 0;
  CenterWindow();
  return TRUE;
}

void CSplitDlg::OnColumnChoice() {
  const int mode = IsDlgButtonChecked(IDC_PBS_UNITS_RADIO) ? 0 : IsDlgButtonChecked(IDC_PBS_CASH_RADIO) ? 1 : 2;
  m_nMode = mode;
  // The chosen column opens first: the keys typed behind the choice go on
  // into it once the caution is answered.
  EnableRows();
  // Units mode brings no caution, as its shares go to the standard column. The caution comes at
  // most once after set-up, since m_bWarned then stays set.
  const bool nonStandard = (mode == 2 && m_bCashStandard) || (mode == 1 && !m_bCashStandard);
  if (nonStandard && !m_bWarned) {
    m_bWarned = 1;
    COptWarnDlg warn(this, 'A', kNonStandardWarning, kNonStandardHelp);
    warn.KeepTypingFor(::GetFocus());
    warn.DoModal();
  }
}

// Loads the eight rows from the share records, with `position` the holder in the top row. Text not
// yet stored is overwritten, so the focused field must have been stored first.
void CSplitDlg::ShowRows(int position) {
  m_filling = true;
  const int count = HolderCount();
  for (int i = 0; i < kRows; ++i) {
    const int holder = position + i;
    const bool shown = holder < count;
    CWnd* name = GetDlgItem(IDC_PBS_NAME0 + i);
    CWnd* balance = GetDlgItem(kBalanceIds[i]);
    if (shown) {
      const Holder& h = m_holders[static_cast<size_t>(holder)];
      const SubAccountRecord& s = m_pShares[h.row];
      char text[80] = "";
      if (const MemberKey* k = KeyAt<MemberKey>(h.row)) FormatPersonName("", 1, *k, "", text);
      if (name) name->SetWindowText(text);
      if (balance) balance->SetWindowText(FormatDollars(h.projected, 0));
      m_units[i].LoadValue(s.units ? UnitsText(s.units) : CString());
      m_cash[i].LoadValue(s.cash ? CString(FormatCents(s.cash)) : CString());
      m_account[i].LoadValue(s.accountAmount ? CString(FormatCents(s.accountAmount)) : CString());
    }
    for (CWnd* w : {name, balance, static_cast<CWnd*>(&m_units[i]), static_cast<CWnd*>(&m_cash[i]),
                    static_cast<CWnd*>(&m_account[i])})
      if (w) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
  m_nPos = position;
  ::SetScrollPos(::GetDlgItem(GetSafeHwnd(), IDC_PBS_SCROLL), SB_CTL, position, TRUE);
  if (m_pSplit) {
    m_rate.LoadValue(FormatCents(m_pSplit->amountPerUnit));
    m_increment.LoadValue(FormatCents(m_pSplit->rounding));
  }
  m_filling = false;
  EnableRows();
}

void CSplitDlg::EnableRows() {
  if (CWnd* cash = GetDlgItem(IDC_PBS_CASH_RADIO))
    cash->EnableWindow(m_nTransAccount == kReserveAllocationAccount ? FALSE : TRUE);
  for (int i = 0; i < kRows; ++i) {
    const int holder = m_nPos + i;
    if (holder >= HolderCount()) break;
    const bool active = HolderActive(holder);
    if (CWnd* name = GetDlgItem(IDC_PBS_NAME0 + i)) name->EnableWindow(active);
    m_units[i].EnableWindow(active && m_nMode == 0);
    m_cash[i].EnableWindow(active && m_nMode == 1);
    m_account[i].EnableWindow(active && m_nMode == 2);
  }
  for (int id : {IDC_PBS_RATE, IDC_PBS_RATE_LABEL, IDC_PBS_INCR, IDC_PBS_INCR_LABEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nMode == 0);
}

long CSplitDlg::PassbooksTotal() const {
  // Every share of the split counts, as every figure of a split counts it,
  // a share of a member no longer listed too.
  return static_cast<long>(SplitMembersPart(m_nTransAccount, m_nFactor, m_nSupportAccount, m_pShares, kMemberSlots));
}

// Brings the figures shown in line with the share records. A holder read at 5000, of which 1000 is
// this split's stored share, shows 5500 once the share is 1500: 5000 - 1000 + 1500. Starting from
// `current` gives repeated calls the same result.
void CSplitDlg::UpdateTotals() {
  // On a support account of class R the shares leave the passbook balances shown as they were.
  const bool reserveSupport = GetAcctClass(m_nSupportAccount) == 'R';
  for (int i = 0; i < HolderCount(); ++i) {
    if (!HolderActive(i) || reserveSupport) continue;
    Holder& h = m_holders[static_cast<size_t>(i)];
    h.projected = h.current - h.contribution + SignedShare(m_pShares[h.row]);
  }
  for (int i = 0; i < kRows && m_nPos + i < HolderCount(); ++i)
    SetDlgItemText(kBalanceIds[i], FormatDollars(m_holders[static_cast<size_t>(m_nPos + i)].projected, 0));
  const long amount = m_pAmount ? *m_pAmount : 0;
  const long total = PassbooksTotal();
  const long unitShare = static_cast<long>(SplitUnitShare(amount, total));
  if (m_pSplit) m_pSplit->unitShare = unitShare;
  SetDlgItemText(IDC_PBS_TRANS, FormatDollars(amount, 0));
  SetDlgItemText(IDC_PBS_TOTAL, FormatDollars(total, 0));
  SetDlgItemText(IDC_PBS_UNIT, FormatDollars(unitShare, 0));
}

// Works the shares out again after the rate, the increment or all units changed. Only active
// holders with units are touched, and only in their standard column, so an amount typed by hand
// for a holder without units stays.
void CSplitDlg::RecomputeShares() {
  if (!m_pSplit) return;
  for (int i = 0; i < HolderCount(); ++i) {
    SubAccountRecord& s = ShareOf(i);
    if (!HolderActive(i) || s.units == 0) continue;
    SetStandardValue(s, ComputeShare(m_pSplit->amountPerUnit, m_pSplit->rounding, s.units));
  }
  ShowRows(m_nPos);
  UpdateTotals();
}

// m_nFocusPos is the place in the whole list: with m_nPos 5, row 2 notes holder 7. The note tells
// the kill-focus handlers and OnSetAll whose share the text belongs to.
void CSplitDlg::OnFieldSetFocus(int id) {
  int row = -1;
  for (int first : {IDC_PBS_UNITS0, IDC_PBS_CASH0, IDC_PBS_ACCT0})
    if (InRange(id, first)) row = id - first;
  m_nFocusRow = row;
  m_nFocusPos = m_nPos + row;
  if (row >= 0) m_unitsTyped[row] = 0;
}

bool CSplitDlg::TakeNotedRow(CAmountEdit (&edits)[kRows], int* row, CString& text) {
  if (m_nFocusRow < 0 || m_nFocusPos >= HolderCount()) return false;
  *row = m_nFocusRow;
  edits[*row].GetText(text);
  // Clearing the row makes a second loss of focus store nothing; m_nFocusPos stays, as the callers
  // use it for ShareOf straight after.
  m_nFocusRow = -1;
  return true;
}

void CSplitDlg::OnUnitsKillFocus() {
  int row = -1;
  CString text;
  if (!TakeNotedRow(m_units, &row, text)) return;
  SubAccountRecord& s = ShareOf(m_nFocusPos);
  if (!m_unitsTyped[row]) {
    UpdateTotals();
    return;
  }
  m_unitsTyped[row] = 0;
  m_bChanged = 1;
  // Parsing as dollars gives hundredths, the scale of units: 2.5 becomes 250.
  s.units = static_cast<LONG>(ParseDollars(text));
  // An emptied field changes the units but leaves the amount that stands in the share.
  if (!text.IsEmpty() && m_pSplit) {
    const long share = ComputeShare(m_pSplit->amountPerUnit, m_pSplit->rounding, s.units);
    SetStandardValue(s, share);
    CAmountEdit& shown = m_bCashStandard ? m_cash[row] : m_account[row];
    m_filling = true;
    shown.LoadValue(share ? CString(FormatCents(share)) : CString());
    m_filling = false;
  }
  UpdateTotals();
}

void CSplitDlg::OnCashKillFocus() {
  int row = -1;
  CString text;
  if (!TakeNotedRow(m_cash, &row, text)) return;
  ShareOf(m_nFocusPos).cash = static_cast<LONG>(ParseDollars(text));
  UpdateTotals();
}

void CSplitDlg::OnAccountKillFocus() {
  int row = -1;
  CString text;
  if (!TakeNotedRow(m_account, &row, text)) return;
  ShareOf(m_nFocusPos).accountAmount = static_cast<LONG>(ParseDollars(text));
  UpdateTotals();
}

void CSplitDlg::OnUnitRateKillFocus() {
  // Only a rate typed in this visit works the shares out again: the focus
  // passing through keeps a share typed by hand.
  if (!m_rate.TypedThisVisit()) return;
  CString text;
  m_rate.GetText(text);
  // m_pSplit is not tested here or in OnIncrementKillFocus: OnCommand calls them only with a
  // split.
  m_pSplit->amountPerUnit = static_cast<LONG>(ParseDollars(text.Left(7)));
  RecomputeShares();
}

void CSplitDlg::OnIncrementKillFocus() {
  if (!m_increment.TypedThisVisit()) return;
  CString text;
  m_increment.GetText(text);
  m_pSplit->rounding = static_cast<LONG>(ParseDollars(text.Left(7)));
  RecomputeShares();
}

// Copies the value of the focused field to all active holders, after asking. It relies on the row
// noted by OnFieldSetFocus, which leaving the field clears; without a noted row it does nothing.
void CSplitDlg::OnSetAll() {
  if (m_nFocusRow < 0 || m_nFocusPos >= HolderCount()) return;
  CAmountEdit& edit = m_nMode == 0 ? m_units[m_nFocusRow] : m_nMode == 1 ? m_cash[m_nFocusRow] : m_account[m_nFocusRow];
  CString text;
  edit.GetText(text);
  const char* raw = text;
  char value[48], question[96];
  if (m_nMode == 0) {
    std::snprintf(value, sizeof value, "%.1f", std::atof(raw));
    std::snprintf(question, sizeof question, "Set all units to %s", value);
  } else {
    std::snprintf(value, sizeof value, "%.2f", std::atof(raw));
    std::snprintf(question, sizeof question, "Set all %s amounts to $%s", m_nMode == 1 ? "cash" : "account", value);
  }
  if (AskQuestion(question, ANSWER_YES, 0) == ANSWER_YES) {
    // The value is parsed from the text the question showed, so what is stored is what was agreed
    // to: 1.26 units are asked for as 1.3 and stored as 130.
    const LONG v = static_cast<LONG>(ParseDollars(value));
    bool any = false;
    for (int i = 0; i < HolderCount(); ++i) {
      if (!HolderActive(i)) continue;
      SubAccountRecord& s = ShareOf(i);
      (m_nMode == 0 ? s.units : m_nMode == 1 ? s.cash : s.accountAmount) = v;
      any = true;
    }
    if (any) {
      m_bChanged = 1;
      if (m_nMode == 0)
        RecomputeShares();
      else
        UpdateTotals();
    }
  }
  // What the focused field held is now stored; leaving it changes nothing.
  m_nFocusRow = -1;
  ShowRows(m_nPos);
  CautionNegativeUnitShare();
}

void CSplitDlg::CautionNegativeUnitShare() {
  const long amount = m_pAmount ? *m_pAmount : 0;
  const long unitShare = static_cast<long>(SplitUnitShare(amount, PassbooksTotal()));
  if (unitShare >= 0) return;
  char text[256];
  std::snprintf(text, sizeof text,
                "%s's Share is now %s:  the Passbooks' Share comes to more than the Transaction amount of %s.",
                UnitNoun, static_cast<LPCTSTR>(FormatDollars(unitShare, 0)),
                static_cast<LPCTSTR>(FormatDollars(amount, 0)));
  DispMessage(text, MSG_WARNING);
}

// Catches Tab before the dialog's own tab order sees it; with Ctrl or Alt held, or nowhere to go,
// the key goes on as usual.
BOOL CSplitDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
      ::GetKeyState(VK_MENU) >= 0 && TabToHolder(::GetKeyState(VK_SHIFT) < 0))
    return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

bool CSplitDlg::TabToHolder(bool back) {
  const int id = ::GetDlgCtrlID(::GetFocus());
  int first = 0;
  for (int f : {IDC_PBS_UNITS0, IDC_PBS_CASH0, IDC_PBS_ACCT0})
    if (InRange(id, f)) first = f;
  if (first == 0 || id - first + m_nPos >= HolderCount()) return false;
  int holder = m_nPos + id - first;
  do holder += back ? -1 : 1;
  while (holder >= 0 && holder < HolderCount() && !HolderActive(holder));
  if (holder < 0 || holder >= HolderCount()) return false;
  // The list scrolls just far enough: from position 0, going to holder 8 scrolls to 1 and puts it
  // in the last row, 7. The field is looked up after that, with the new m_nPos.
  if (holder < m_nPos)
    ScrollTo(holder);
  else if (holder >= m_nPos + kRows)
    ScrollTo(holder - kRows + 1);
  if (CWnd* field = GetDlgItem(first + holder - m_nPos)) field->SetFocus();
  return true;
}

void CSplitDlg::ScrollTo(int position) {
  position = std::clamp(position, 0, std::max(HolderCount() - 1, 0));
  if (position == m_nPos) return;
  ::SetFocus(::GetDlgItem(GetSafeHwnd(), IDC_PBS_SCROLL));
  // The focus has gone to the scroll bar first, so the field's handler has stored its text;
  // reloading the rows before that would lose it.
  ShowRows(position);
}

void CSplitDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  int target = m_nPos;
  if (ScrollRowTarget(code, pos, m_nPos, kRows, HolderCount() - 1, &target))
    ScrollTo(target);
  else
    CDialog::OnVScroll(code, pos, bar);
}

BOOL CSplitDlg::OnMouseWheel(UINT, short delta, CPoint) {
  ScrollTo(delta <= 0 ? m_nPos + 1 : m_nPos - 1);
  return TRUE;
}

BOOL CSplitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_PASSBOOKSPLIT))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  const bool rowField = InRange(id, IDC_PBS_UNITS0) || InRange(id, IDC_PBS_CASH0) || InRange(id, IDC_PBS_ACCT0);
  if (rowField && !m_filling) {
    if (code == EN_SETFOCUS) OnFieldSetFocus(id);
    if (code == EN_KILLFOCUS && InRange(id, IDC_PBS_UNITS0)) OnUnitsKillFocus();
    if (code == EN_KILLFOCUS && InRange(id, IDC_PBS_CASH0)) OnCashKillFocus();
    if (code == EN_KILLFOCUS && InRange(id, IDC_PBS_ACCT0)) OnAccountKillFocus();
  }
  if (code == EN_KILLFOCUS && !m_filling && m_pSplit) {
    if (id == IDC_PBS_RATE) OnUnitRateKillFocus();
    if (id == IDC_PBS_INCR) OnIncrementKillFocus();
  }
  if (code == BN_CLICKED) {
    if (id == IDC_PBS_UNITS_RADIO || id == IDC_PBS_CASH_RADIO || id == IDC_PBS_ACCOUNT_RADIO) {
      OnColumnChoice();
      return TRUE;
    }
    if (id == IDC_PBS_SETALL) {
      OnSetAll();
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// This is the way out of the dialog, as OnOK does nothing. No edit is undone: the records changed
// in place as fields lost the focus.
void CSplitDlg::OnCancel() {
  // The field being edited gives up its value first.
  ::SetFocus(::GetDlgItem(GetSafeHwnd(), IDCANCEL));
  UpdateTotals();
  const long total = PassbooksTotal();
  long unitShare = static_cast<long>(SplitUnitShare(m_pAmount ? *m_pAmount : 0, total));
  if (unitShare != 0) {
    if (m_nSupportAccount == kDuesAccount) {
      char question[300];
      std::snprintf(question, sizeof question,
                    "On a dues deposit (account #%d), the Passbooks' Share must match the Transaction amount."
                    "\n\nDo you want to change the dues Transaction amount to equal the Passbooks' Share total",
                    static_cast<int>(kDuesAccount));
      // Any answer but yes goes back to the dialog, so a dues line is not closed with a unit share
      // left over.
      if (AskQuestion(question, ANSWER_NO, 0) != ANSWER_YES) return;
      unitShare = 0;
      if (m_pAmount) *m_pAmount = static_cast<LONG>(total);
      m_bChanged = 1;
    } else if (m_bCarryBack) {
      const int answer = AskQuestion(kCarryBackQuestion, ANSWER_YES, ANSWER_CANCEL);
      if (answer == ANSWER_CANCEL) return;
      // An answer that is neither cancel nor yes closes the dialog with the amount as it was and
      // the unit keeping its share.
      if (answer == ANSWER_YES) {
        unitShare = 0;
        if (m_pAmount) *m_pAmount = static_cast<LONG>(total);
        m_bChanged = 1;
      }
    }
  }
  // Stored again because UpdateTotals wrote the share before the question: an amount of 10000
  // against passbooks of 8000 becomes 8000 on a yes, with a unit share of 0.
  if (m_pSplit) m_pSplit->unitShare = static_cast<LONG>(unitShare);
  // IDCANCEL tells the caller that nothing was changed, not that changes were dropped.
  EndDialog(m_bChanged ? IDOK : IDCANCEL);
}
