/*
 * Edits the passbook shares in a working array, m_shares, seen through a window of eight amount
 * rows. Row i belongs to holder m_nPos + i: FillRows copies shares into the rows and StoreVisible
 * reads them back, so storing has to come before m_nPos moves or the dialog ends. The totals are
 * worked out from the array, not kept. The owner's pointers and shares must be set before the
 * dialog runs, because OnInitDialog already reads them.
 */
#include "records/InitResDlg.h"

#include <cstdio>
#include <cstdlib>

#include "common/DialogHelp.h"
#include "common/UnitIcon.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "common/UnitVocab.h"
#include "platform/controls/CtlScrollBar.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/CancelQuestion.h"
#include "records/LogDump.h"
#include "records/ScrollRows.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/MemberReserves.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

CInitResDlg::CInitResDlg(CWnd* parent) : CDialog(IDD_INITRES, parent) {
  // The flag is read once here and makes OnOK ask about a difference between the opening balance
  // and the passbooks; its default of 0 leaves that question out.
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN");
  m_carryBack = GetSettingFlag(s, 'C', 0) != 0;
  if (s) CloseSettingsSection(s);
}

BOOL CInitResDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowUnitIcon(this, IDC_INIT_ICON);
  if (CWnd* title = GetDlgItem(IDC_REC_TITLE)) SetLargeFont(title->GetSafeHwnd());
  for (int i = 0; i < kRows; ++i) {
    // The row controls need consecutive IDs, since OnCommand turns an ID back into a row by
    // subtracting IDC_INIT_AMOUNT0.
    m_amounts[i].SubclassDlgItem(IDC_INIT_AMOUNT0 + i, this);
    m_amounts[i].SetFormat(CAmountEdit::kDecimals, "-999.99", "9999.99", 2);
    // Seven characters is the length of both limits, "-999.99" and "9999.99".
    m_amounts[i].SetLimitText(7);
    m_amounts[i].SetChangeFlag(&m_bChanged);
  }
  char label[64];
  std::snprintf(label, sizeof label, "%s's Share:", UnitNoun);
  SetDlgItemText(IDC_INIT_UNIT_LABEL, label);
  // The bar counts holders, not pages: 20 holders give 0 to 19, so even the last holder can reach
  // the top row. No holders gives 0 to 0.
  HWND bar = ::GetDlgItem(GetSafeHwnd(), IDC_INIT_SCROLL);
  ::SetScrollRange(bar, SB_CTL, 0, HolderCount() > 0 ? HolderCount() - 1 : 0, TRUE);
  ::SetScrollPos(bar, SB_CTL, 0, TRUE);
  ShowTotals();
  CenterWindow();
  FillRows(0);
  if (CWnd* copy = GetDlgItem(IDC_REC_COPYALL)) copy->EnableWindow(FALSE);
  // Cleared last, because the amount fields were given this flag's address and loading them must
  // not count as a change by the user.
  m_bChanged = 0;
  return TRUE;
}

// Takes an index into m_pHolders, not a member row; the caller keeps it below the holder count.
bool CInitResDlg::HolderEditable(int holder) const {
  return MemberLive(m_pHolders[holder]);
}

long CInitResDlg::PassbookTotal() const {
  long total = 0;
  for (int i = 0; i < HolderCount() && i < kMemberSlots; ++i) total += m_shares[i];
  return total;
}

// The unit's share is whatever the holders leave: an opening balance of 50000 cents with 32000 in
// passbooks leaves 18000. It goes negative when the shares exceed the opening balance.
void CInitResDlg::ShowTotals() {
  const long opening = m_pOpening ? *m_pOpening : 0;
  const long passbooks = PassbookTotal();
  SetDlgItemText(IDC_INIT_RESERVE, FormatDollars(opening, 0));
  SetDlgItemText(IDC_INIT_PASSBOOKS, FormatDollars(passbooks, 0));
  SetDlgItemText(IDC_INIT_UNIT, FormatDollars(opening - passbooks, 0));
}

// While m_filling is set, OnCommand ignores the amount fields' focus messages. Without it, hiding
// or disabling a focused field could call StoreVisible halfway, with m_nPos still at the old
// position and some rows already showing new holders.
void CInitResDlg::FillRows(int position) {
  m_filling = true;
  const int count = HolderCount();
  for (int i = 0; i < kRows; ++i) {
    const int holder = position + i;
    // With 10 holders and position 5, rows 0 to 4 show holders 5 to 9 and rows 5 to 7 are hidden.
    const bool shown = holder < count && holder < kMemberSlots;
    CWnd* name = GetDlgItem(IDC_INIT_NAME0 + i);
    if (shown) {
      char text[80] = "";
      // A deleted member's reserve the books keep is shown as the member's.
      const MemberKey* k = KeyAt<MemberKey>(m_pHolders[holder]);
      if (k != nullptr && k->status == kStatusDeleted)
        std::snprintf(text, sizeof text, "%s", KeptReserveHolderName(m_pHolders[holder]).c_str());
      else if (k != nullptr)
        FormatPersonName("", 1, *k, "", text);
      if (name) name->SetWindowText(text);
      m_amounts[i].LoadValue(FormatCents(m_shares[holder]));
      // A holder whose member is no longer live still shows a share, which counts in the total but
      // cannot be typed over.
      const bool editable = HolderEditable(holder);
      m_amounts[i].EnableWindow(editable ? TRUE : FALSE);
      if (name) name->EnableWindow(editable ? TRUE : FALSE);
    }
    if (name) name->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_amounts[i].ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
  m_nPos = position;
  ::SetScrollPos(::GetDlgItem(GetSafeHwnd(), IDC_INIT_SCROLL), SB_CTL, position, TRUE);
  if (CWnd* log = GetDlgItem(IDC_REC_LOG)) {
    log->EnableWindow(FALSE);
    log->ShowWindow(SW_HIDE);
  }
  m_filling = false;
}

// Reads the rows by the current m_nPos and stops at the first row without a holder, so shares
// outside the window keep their values.
void CInitResDlg::StoreVisible() {
  const int count = HolderCount();
  for (int i = 0; i < kRows; ++i) {
    const int holder = m_nPos + i;
    if (holder >= count || holder >= kMemberSlots) break;
    CString text;
    m_amounts[i].SaveValue(text);
    m_shares[holder] = static_cast<int>(ParseDollars(text));
  }
  ShowTotals();
}

// Holds the target to the holders there are: with 12 of them, 40 becomes 11 and -3 becomes 0.
void CInitResDlg::ScrollTo(int position) {
  const int last = HolderCount() > 0 ? HolderCount() - 1 : 0;
  if (position < 0) position = 0;
  if (position > last) position = last;
  if (position == m_nPos) return;
  // The scroll bar takes the focus first, so that a field being edited
  // gives up its amount before the rows move.
  ::SetFocus(::GetDlgItem(GetSafeHwnd(), IDC_INIT_SCROLL));
  // Must precede FillRows, which overwrites the fields and moves m_nPos.
  StoreVisible();
  FillRows(position);
}

void CInitResDlg::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar) {
  int target = m_nPos;
  if (ScrollRowTarget(code, pos, m_nPos, kRows, HolderCount() - 1, &target))
    ScrollTo(target);
  else
    CDialog::OnVScroll(code, pos, scrollBar);
}

BOOL CInitResDlg::OnMouseWheel(UINT, short delta, CPoint) {
  // One line a notch: toward the user moves down.
  const int notches = delta / 120;
  // A delta of 240 gives 2 notches and moves two holders up; a delta smaller than 120 either way
  // divides to 0 and does nothing.
  if (notches != 0) ScrollTo(m_nPos - notches);
  return TRUE;
}

BOOL CInitResDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (DialogHelpCommand(wParam, DialogHelpContext(IDD_INITRES))) return TRUE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= IDC_INIT_AMOUNT0 && id < IDC_INIT_AMOUNT0 + kRows && !m_filling) {
    if (code == EN_SETFOCUS) {
      m_nFocusRow = id - IDC_INIT_AMOUNT0;
      if (CWnd* copy = GetDlgItem(IDC_REC_COPYALL)) copy->EnableWindow(TRUE);
    } else if (code == EN_KILLFOCUS) {
      StoreVisible();
      if (CWnd* copy = GetDlgItem(IDC_REC_COPYALL)) copy->EnableWindow(FALSE);
      m_nFocusRow = -1;
    }
  }
  if (code == BN_CLICKED && id == IDC_REC_COPYALL) {
    CopyToAll();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_REC_LOG) {
    RunLogDump("reslog.txt", "Reserves", WriteLog);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CInitResDlg::CopyToAll() {
  if (m_nFocusRow < 0) return;
  // The amount as the row shows it once left (held to the field's limits).
  CString taken;
  m_amounts[m_nFocusRow].SaveValue(taken);
  char amount[48];
  // The question and the stored value both come from this rounded text, so the user confirms
  // exactly what is set; an empty amount becomes 0.00.
  std::snprintf(amount, sizeof amount, "%.2f", std::atof(taken));
  char question[96];
  std::snprintf(question, sizeof question, "Set all amounts to $%s", amount);
  if (AskQuestion(question, ANSWER_YES, 0) == ANSWER_YES) {
    const int cents = static_cast<int>(ParseDollars(amount));
    bool any = false;
    for (int i = 0; i < HolderCount() && i < kMemberSlots; ++i) {
      // Holders who cannot be edited keep their shares, as they would in the rows.
      if (!HolderEditable(i)) continue;
      m_shares[i] = cents;
      any = true;
    }
    if (any) {
      m_bChanged = 1;
      ShowTotals();
    }
  }
  // Refilled whatever the answer, so the rows again show what m_shares holds.
  FillRows(m_nPos);
}

void CInitResDlg::OnOK() {
  // Pressing Enter can reach here without the focus leaving the field, so its last amount has to
  // be fetched now.
  StoreVisible();
  const long passbooks = PassbookTotal();
  const long opening = m_pOpening ? *m_pOpening : 0;
  // With an opening balance of 50000 and passbooks of 42000, Yes makes the opening balance 42000
  // and leaves the unit nothing; No keeps the 50000. Cancel returns before anything is written and
  // the dialog stays open.
  if (opening - passbooks != 0 && m_carryBack) {
    const int answer = AskQuestion("Carry passbooks' total back as opening balance", ANSWER_YES, ANSWER_CANCEL);
    if (answer == ANSWER_CANCEL) return;
    if (answer == ANSWER_YES && m_pOpening) {
      *m_pOpening = static_cast<int>(passbooks);
      // The owner's opening balance changed: its Cancel must ask.
      m_bChanged = 1;
    }
  }
  // Copies the whole array whatever the holder count, so the owner's array must have kMemberSlots
  // entries.
  if (m_pSharesOut)
    for (int i = 0; i < kMemberSlots; ++i) m_pSharesOut[i] = m_shares[i];
  // The owner's flag is only raised here, never cleared, so its own earlier changes still count.
  if (m_bChanged && m_pOwnerChanged) *m_pOwnerChanged = 1;
  EndDialog(IDOK);
}

// OnOK is handed over as the saving step, so saving from here passes through the same carry-back
// question.
void CInitResDlg::OnCancel() {
  CancelAskingToSave(*this, m_bChanged != 0, "Do you wish to save your changes", [this] { OnOK(); });
}

void CInitResDlg::WriteLog(FILE* out) {
  // Written before the checks, so a unit without reserve accounts still gets a dump with its
  // heading.
  LogLine(out, "Row  MemID  AcctID    OpenBal");
  if (!HasReserveAccounts() || !OpenReserveFile()) return;
  ReserveRecord rec;
  for (int row = 0; ReadRecord(ReserveFile, rec, row) == 1; ++row)
    LogLine(out, "%4d %5d  %5d  %9ld", row, static_cast<int>(rec.memberRow), static_cast<int>(rec.account),
            static_cast<long>(rec.amount));
  CloseReserveFile();
}
