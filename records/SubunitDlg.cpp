/*
 * Runs the dialog for one subunit, which is kept as a member record of type 2. LoadFields fills
 * m_stored, the working copy m_form and the dialog texts; OnCommand then keeps the change flag,
 * the enabled controls and the Current Balance in step with the typing. Validate first finishes
 * pending field work, then gathers the texts into m_form, checks the name, the passbook and its
 * dates in that order, and saves only when all of them pass. The checks return 0 to stop the save,
 * mostly through Warn.
 */
#include "records/SubunitDlg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/StrUtil.h"
#include "common/UnitVocab.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "records/FieldChange.h"
#include "store/MemberLeaving.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Xfer.h"
#include "store/TableQueries.h"

namespace {

// Subunits share the member table, so a new one needs both a free member record and room under
// SubunitCapacity; running out of either makes the table full.
bool SubunitsFull() { return FreeRecordCounts().members <= 0 || SubunitCount >= SubunitCapacity; }

}  // namespace

// The texts depend on SubunitWord and are handed out as plain pointers, so they are built once
// into member buffers that live as long as the dialog.
CSubunitDlg::CSubunitDlg(CWnd* parent) : CRecordInfoDlg(IDD_SUBUNIT, parent) {
  std::snprintf(m_wrapLast, sizeof m_wrapLast, "Going to last %s", SubunitWord);
  std::snprintf(m_wrapFirst, sizeof m_wrapFirst, "Starting at first %s", SubunitWord);
}

const char* CSubunitDlg::RecordWord() const { return SubunitWord; }
const char* CSubunitDlg::WrapToLastText() const { return m_wrapLast; }
const char* CSubunitDlg::WrapToFirstText() const { return m_wrapFirst; }

void CSubunitDlg::DoDataExchange(CDataExchange* pDX) {
  CRecordInfoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SUB_NAME, m_strName);
  DDX_Text(pDX, IDC_SUB_REMARKS, m_strRemarks);
  DDX_Check(pDX, IDC_SUB_PASSBOOK, m_bPassbook);
  DDX_Date(pDX, m_opened, m_strOpened);
  DDX_Date(pDX, m_closed, m_strClosed);
  DDX_Amount(pDX, m_opening, m_strOpening);
  DDX_Text(pDX, IDC_SUB_CURRENT, m_strCurrent);
}

void CSubunitDlg::SetupFields() {
  char text[96];
  std::snprintf(text, sizeof text, "%s Information", SubunitNoun);
  SetWindowText(text);
  SetDlgItemText(IDC_REC_TITLE, text);
  SetDlgItemText(IDC_MEM_INFO_GROUP, text);
  LimitEdits({{IDC_SUB_NAME, 29}, {IDC_SUB_REMARKS, 40}});
  m_opened.SubclassEdit(IDC_SUB_OPENED, this, CString(), 0);
  m_closed.SubclassEdit(IDC_SUB_CLOSED, this, CString(), 0);
  m_opening.SubclassDlgItem(IDC_SUB_OBAL, this);
  m_opening.SetFormat(CAmountEdit::kDollars, "-999.99", "9999.99", 2);
  m_opening.SetChangeFlag(&m_bChanged);
  // Seven characters are just enough for both "-999.99" and "9999.99".
  m_opening.LimitText(7);
}

int CSubunitDlg::LoadFields() {
  if (!XferSubunit(0, m_bNew, m_pPos, &m_form, &m_stored)) return 0;
  // Starting from the stored record lets the fields this dialog does not show go back unchanged
  // when m_form is saved.
  m_form = m_stored;
  m_strName = m_stored.subunit;
  m_strRemarks = m_stored.remarks;
  m_bPassbook = m_stored.passbook ? 1 : 0;
  // The shown copies remember the dates as loaded, so OnCommand can tell a real edit from a
  // notification that leaves the date the same.
  m_strOpened = m_shownOpened = m_stored.dateJoined;
  m_strClosed = m_shownClosed = m_stored.dateLeft;
  m_strOpening = FormatCents(m_stored.openingBalance);
  m_strCurrent = FormatDollars(m_stored.currentBalance, 1);
  return 1;
}

void CSubunitDlg::ShowFields() {
  CRecordInfoDlg::ShowFields();
  if (CWnd* name = GetDlgItem(IDC_SUB_NAME)) SetFocusHwnd(name->GetSafeHwnd());
}

bool CSubunitDlg::TableFull() const { return SubunitsFull(); }
int CSubunitDlg::LiveCount() const { return SubunitCount; }
int CSubunitDlg::IndexSize() const { return RowCount(StoreTable::kMembers); }

// IndexSize covers the whole member table, so a position can belong to another kind of member or
// have no key; both are passed over.
bool CSubunitDlg::IsLiveAt(int pos) const {
  const MemberKey* k = KeyAt<MemberKey>(ListedRowAt(KeyOrder::kMembersByTypeName, pos));
  return k && k->type == 2;
}

void CSubunitDlg::UpdateEntityControls() {
  const bool uses = IsDlgButtonChecked(IDC_SUB_PASSBOOK) == BST_CHECKED;
  CString closed;
  if (CWnd* e = GetDlgItem(IDC_SUB_CLOSED)) e->GetWindowText(closed);
  for (int id : {IDC_SUB_DATES_GROUP, IDC_SUB_BAL_GROUP, IDC_SUB_OPENED_LABEL, IDC_SUB_OPENED, IDC_SUB_CLOSED_LABEL,
                 IDC_SUB_CLOSED, IDC_SUB_CURRENT_LABEL, IDC_SUB_CURRENT})
    EnableItem(id, uses);
  // The opening balance has a stricter rule than the rest of the passbook fields: it also closes
  // once a Date Closed is entered.
  EnableItem(IDC_SUB_OBAL_LABEL, uses && closed.IsEmpty());
  EnableItem(IDC_SUB_OBAL, uses && closed.IsEmpty());
}

void CSubunitDlg::OpeningChanged() {
  // Only an opening balance typed in this visit moves the Current Balance.
  if (!m_opening.TypedThisVisit()) return;
  CString opening;
  m_opening.SaveValue(opening);
  m_form.openingBalance = ParseDollars(opening);
  // The movement since opening is kept. With a stored opening of 100.00 and current of 130.00,
  // typing 120.00 gives 120.00 + 30.00 = 150.00. Working from m_stored rather than m_form keeps a
  // second edit from adding the difference twice.
  m_form.currentBalance = m_form.openingBalance + (m_stored.currentBalance - m_stored.openingBalance);
  m_strCurrent = FormatDollars(m_form.currentBalance, 1);
  SetDlgItemText(IDC_SUB_CURRENT, m_strCurrent);
}

// These three report their changes by other routes: the opening balance through SetChangeFlag, the
// two dates through the comparison in OnCommand.
bool CSubunitDlg::IsEditableField(int id) const {
  if (id == IDC_SUB_OBAL || id == IDC_SUB_OPENED || id == IDC_SUB_CLOSED) return false;
  return CRecordInfoDlg::IsEditableField(id);
}

BOOL CSubunitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Filling the controls also sends change notifications, so nothing is acted on while the record
  // is loading. The message still goes on to the base class in every case.
  if (GetSafeHwnd() && !Loading()) {
    if (code == EN_CHANGE && ((id == IDC_SUB_OPENED && DateFieldDiffers(m_opened, m_shownOpened)) ||
                              (id == IDC_SUB_CLOSED && DateFieldDiffers(m_closed, m_shownClosed))))
      m_bChanged = 1;
    if (id == IDC_SUB_PASSBOOK && code == BN_CLICKED) {
      m_bChanged = 1;
      UpdateEntityControls();
    }
    // Unlike the passbook box, the Date Closed takes effect on the opening balance when the user
    // leaves the field, not at each key.
    if (id == IDC_SUB_CLOSED && code == EN_KILLFOCUS) UpdateEntityControls();
    if (id == IDC_SUB_OBAL && code == EN_KILLFOCUS) {
      OpeningChanged();
      UpdateEntityControls();
    }
  }
  return CRecordInfoDlg::OnCommand(wParam, lParam);
}

// Returns 0 so that a check can report and fail in one statement. A focusId of 0 leaves the focus
// alone, as for messages from ValidateDlgField, which is given the edit's window itself.
int CSubunitDlg::Warn(const char* text, int focusId) {
  if (focusId)
    if (CWnd* item = GetDlgItem(focusId)) SetFocusHwnd(item->GetSafeHwnd());
  DispMessage(text, MSG_WARNING);
  return 0;
}

int CSubunitDlg::Validate() {
  // Saved with the keys still in the opening balance or the Date Closed:
  // what leaving them does is done first (the Current Balance, which the
  // Date Closed is checked against, follows the opening balance).
  if (KeysIn(IDC_SUB_OBAL)) OpeningChanged();
  if (KeysIn(IDC_SUB_OBAL) || KeysIn(IDC_SUB_CLOSED)) UpdateEntityControls();
  if (!UpdateData(TRUE)) return 0;
  Trimmed(m_form.subunit, m_strName);
  Trimmed(m_form.remarks, m_strRemarks);
  m_form.passbook = m_bPassbook;
  std::snprintf(m_form.dateJoined, sizeof m_form.dateJoined, "%s", static_cast<const char*>(m_strOpened));
  std::snprintf(m_form.dateLeft, sizeof m_form.dateLeft, "%s", static_cast<const char*>(m_strClosed));
  m_form.openingBalance = ParseDollars(m_strOpening);
  // The current balance comes back from the control's text, including what OpeningChanged wrote
  // there. That step must therefore come before UpdateData, or the old balance would be saved.
  m_form.currentBalance = ParseDollars(m_strCurrent);

  if (!ValidateName()) return 0;
  // A new subunit has no place in the index yet, so the checks below receive row -1.
  const int row = !m_bNew && m_pPos ? RowAt(KeyOrder::kMembersByTypeName, *m_pPos) : -1;
  if (!KeepsPassbookWhileHeld(row)) return 0;
  if (!m_bPassbook) {
    // Without a passbook no dates are kept. They are cleared in the form, the strings and the
    // controls alike, and only after KeepsPassbookWhileHeld has agreed, so a refusal leaves the
    // typed dates standing.
    m_form.dateJoined[0] = m_form.dateLeft[0] = '\0';
    m_strOpened.Empty();
    m_strClosed.Empty();
    SetDlgItemText(IDC_SUB_OPENED, "");
    SetDlgItemText(IDC_SUB_CLOSED, "");
  } else if (!ValidatePassbookDates(row)) {
    return 0;
  }
  return XferSubunit(1, m_bNew, m_pPos, &m_form, &m_stored);
}

// The name is given and no other subunit bears it.
int CSubunitDlg::ValidateName() {
  char message[512] = "";
  CWnd* nameEdit = GetDlgItem(IDC_SUB_NAME);
  if (!ValidateDlgField("Name", m_form.subunit, 1, FIELD_TEXT, 0, nullptr, nullptr,
                        nameEdit ? nameEdit->GetSafeHwnd() : nullptr, message))
    return Warn(message, 0);
  int found = -1;
  // The search is skipped when the name differs from the stored one at most in case; otherwise a
  // subunit going from "Red" to "RED" could find itself and be refused.
  if (CompareNoCase(m_form.subunit, m_stored.subunit) != 0 && FindMember(0, 4, m_form.subunit, "", &found)) {
    std::snprintf(message, sizeof message, "Name:  A %s already exists with this name", SubunitWord);
    return Warn(message, IDC_SUB_NAME);
  }
  return 1;
}

// Passbook use is turned off only while the books hold nothing for it;
// otherwise the box is ticked again and every ground is said at once: the
// passbook's money, its entries, its reserves.
int CSubunitDlg::KeepsPassbookWhileHeld(int row) {
  // Only a change from on to off needs the check. It goes by the stored record, so edits made in
  // this visit do not affect the answer.
  if (!m_stored.passbook || m_bPassbook) return 1;
  MemberHoldings held;
  if (!MemberHoldingsOf(m_stored, row, &held)) return 0;
  const std::vector<std::string> grounds = HoldingsGrounds(held);
  if (grounds.empty()) return 1;
  std::string why = std::string("Uses Passbook:  ") + SubunitNoun + " keeps its passbook while the books hold "
                    "money or entries for it:";
  for (const std::string& g : grounds) why += "\n\n" + g;
  // Setting the check mark from code sends no click, so the variable and the dependent controls
  // have to be brought back here as well.
  m_bPassbook = 1;
  CheckDlgButton(IDC_SUB_PASSBOOK, BST_CHECKED);
  UpdateEntityControls();
  return Warn((why + "\n\nSo you may not turn off passbook use.").c_str(), IDC_SUB_PASSBOOK);
}

// The passbook's Date Opened, and its Date Closed when one is given: a
// subunit closes only once nothing keeps it (said in one box: its passbook
// and each reserve, with the way to clear each), on a day past its opening
// and not in the future.
int CSubunitDlg::ValidatePassbookDates(int row) {
  char message[512] = "";
  if (!m_opened.Validate("Date Opened")) return 0;
  CWnd* opened = GetDlgItem(IDC_SUB_OPENED);
  if (!ValidateDlgField("Date Opened", m_form.dateJoined, 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                        opened ? opened->GetSafeHwnd() : nullptr, message))
    return Warn(message, 0);
  // An open subunit is done at this point; what follows applies only when a closing date is given.
  if (!m_form.dateLeft[0]) return 1;
  if (!m_closed.Validate("Date Closed")) return 0;
  CWnd* closed = GetDlgItem(IDC_SUB_CLOSED);
  if (!ValidateDlgField("Date Closed", m_form.dateLeft, 0, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                        closed ? closed->GetSafeHwnd() : nullptr, message))
    return Warn(message, 0);
  MemberHoldings held;
  // Here the holdings are taken from m_form, not m_stored, so an opening balance changed in this
  // visit counts towards what blocks the closing.
  if (!MemberHoldingsOf(m_form, row, &held)) return 0;
  const std::string closing = LeavingRefusal("Date Closed", SubunitNoun, row, false, true, held);
  if (!closing.empty()) {
    // With money still in the passbook the typed date is taken out again; when the balance is zero
    // and something else blocks the closing, the date stays for another try.
    if (m_form.currentBalance != 0) {
      m_strClosed.Empty();
      SetDlgItemText(IDC_SUB_CLOSED, "");
      m_form.dateLeft[0] = '\0';
    }
    return Warn(closing.c_str(), IDC_SUB_CLOSED);
  }
  if (CompareDates(m_form.dateLeft, TodayDate, DF_YYYYMMDD) > 0)
    return Warn("Date Closed:  May not be a future date", IDC_SUB_CLOSED);
  // Equal dates are refused too: a subunit opened on 20240301 can close on 20240302 at the
  // earliest. Today itself passes the test above.
  if (CompareDates(m_form.dateLeft, m_form.dateJoined, DF_YYYYMMDD) <= 0)
    return Warn("Date Closed:  Must be later than Date Opened", IDC_SUB_CLOSED);
  return 1;
}
