/*
 * Carries a person's record between the stored row, the dialog's texts and the form that gets
 * saved. TextsFromStored copies m_stored into m_form and the texts, and DoDataExchange moves the
 * texts to and from the controls. Validate pulls them back, fills m_form, checks it in a fixed
 * order and saves once every check has passed. m_stored stays the yardstick for renames, for the
 * shift of the balance and for whether anything changed. The derived dialog supplies the member
 * type, its own fields and the save.
 */
#include "records/PersonDlg.h"

#include <cstdio>
#include <cstring>
#include <string>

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
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberLeaving.h"
#include "store/PassbookColumn.h"
#include "store/TableQueries.h"

namespace {

// Whether two forms hold the same member record: each packed as the file
// keeps it, so that only what is stored counts.
bool SameRecord(const MemberRow& a, const MemberRow& b) {
  // Copies go to the converter, so the caller's two rows stay as they are.
  MemberRow x = a, y = b;
  MemberRecord packedX, packedY;
  ConvertMemberRecord(&x, x.type, 0, &packedX, 0);
  ConvertMemberRecord(&y, y.type, 0, &packedY, 0);
  return std::memcmp(packedX.bytes, packedY.bytes, sizeof packedX.bytes) == 0;
}

}  // namespace

CPersonDlg::CPersonDlg(UINT templateId, CWnd* parent) : CRecordInfoDlg(templateId, parent) {}

void CPersonDlg::DoDataExchange(CDataExchange* pDX) {
  CRecordInfoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MEM_LAST, m_strLast);
  DDX_Text(pDX, IDC_MEM_FIRST, m_strFirst);
  DDX_Text(pDX, IDC_MEM_ADDRESS1, m_strAddress1);
  DDX_Text(pDX, IDC_MEM_ADDRESS2, m_strAddress2);
  DDX_Text(pDX, IDC_MEM_CITY, m_strCity);
  DDX_Text(pDX, IDC_MEM_STATE, m_strState);
  DDX_Text(pDX, IDC_MEM_ZIP, m_strZip);
  DDX_Text(pDX, IDC_MEM_HOMEPHONE, m_strHomePhone);
  DDX_Text(pDX, IDC_MEM_CELL, m_strCellPhone);
  DDX_Text(pDX, IDC_MEM_EMAIL, m_strEmail);
  DDX_Text(pDX, IDC_MEM_REMARKS, m_strRemarks);
  DDX_Date(pDX, m_joined, m_strJoined);
  DDX_Date(pDX, m_left, m_strLeft);
  DDX_Amount(pDX, m_opening, m_strOpening);
  DDX_Text(pDX, IDC_MEM_CURRENT, m_strCurrent);
}

void CPersonDlg::SetupFields() {
  m_joined.SubclassEdit(IDC_MEM_JOINED, this, CString(), 0);
  m_left.SubclassEdit(IDC_MEM_LEFT, this, CString(), 0);
  m_opening.SubclassDlgItem(IDC_MEM_OBAL, this);
  m_opening.SetFormat(CAmountEdit::kDollars, "-999.99", "9999.99", 2);
  // The amount edit is given the address of m_bChanged to mark the record itself, because
  // IsEditableField leaves this field out of the general rule.
  m_opening.SetChangeFlag(&m_bChanged);
  // The limits count characters: "-999.99" and "9999.99" are both seven long, hence 7 for the
  // opening balance.
  LimitEdits({{IDC_MEM_LAST, 15},
              {IDC_MEM_FIRST, 11},
              {IDC_MEM_ADDRESS1, 26},
              {IDC_MEM_ADDRESS2, 26},
              {IDC_MEM_CITY, 17},
              {IDC_MEM_STATE, 2},
              {IDC_MEM_ZIP, 10},
              {IDC_MEM_HOMEPHONE, 13},
              {IDC_MEM_CELL, 13},
              {IDC_MEM_EMAIL, 37},
              {IDC_MEM_REMARKS, 40},
              {IDC_MEM_OBAL, 7}});
}

// With no free member record left, the base class disables OK and Apply while adding, and closes
// the dialog after the save that used the last one.
bool CPersonDlg::TableFull() const { return FreeRecordCounts().members <= 0; }
int CPersonDlg::IndexSize() const { return RowCount(StoreTable::kMembers); }

// The base class's Step walks this index; a position without a key, or with a key of the other
// member type, is passed over.
bool CPersonDlg::IsLiveAt(int pos) const {
  const MemberKey* k = KeyAt<MemberKey>(ListedRowAt(KeyOrder::kMembersByTypeName, pos));
  return k && k->type == MemberType();
}

void CPersonDlg::TextsFromStored() {
  // The form starts as a full copy, so whatever no text overwrites keeps its stored value when the
  // form is saved.
  m_form = m_stored;
  m_strLast = m_stored.lastName;
  m_strFirst = m_stored.firstName;
  m_strAddress1 = m_stored.address1;
  m_strAddress2 = m_stored.address2;
  m_strCity = m_stored.city;
  m_strState = m_stored.state;
  m_strZip = m_stored.zip;
  m_strHomePhone = m_stored.homePhone;
  m_strCellPhone = m_stored.cellPhone;
  m_strEmail = m_stored.email;
  m_strRemarks = m_stored.remarks;
  // The shown copies are what OnCommand compares the date edits with.
  m_strJoined = m_shownJoined = m_stored.dateJoined;
  m_strLeft = m_shownLeft = m_stored.dateLeft;
  m_strOpening = FormatCents(m_stored.openingBalance);
  m_strCurrent = FormatDollars(m_stored.currentBalance, 1);
  GiveOwnFields();
}

void CPersonDlg::OnKillfocusObal() {
  // Only an opening balance typed in this visit moves the Current Balance.
  if (!m_opening.TypedThisVisit()) return;
  CString opening;
  m_opening.SaveValue(opening);
  // Shifts the stored balance by the change of the opening one: stored opening 10.00 and current
  // 25.00, with 12.00 typed, give 12.00 + 15.00 = 27.00. Starting from m_stored and not from the
  // figure on display keeps a second visit from adding the change twice.
  const long now = ParseDollars(opening) + (m_stored.currentBalance - m_stored.openingBalance);
  m_strCurrent = FormatDollars(now, 1);
  SetDlgItemText(IDC_MEM_CURRENT, m_strCurrent);
}

bool CPersonDlg::IsEditableField(int id) const {
  // These three stay out of the base class's rule that any EN_CHANGE marks the record: the amount
  // edit sets the flag itself, and OnCommand sets it for the dates.
  if (id == IDC_MEM_OBAL || id == IDC_MEM_JOINED || id == IDC_MEM_LEFT) return false;
  return CRecordInfoDlg::IsEditableField(id);
}

BOOL CPersonDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_MEM_OBAL && code == EN_KILLFOCUS && !Loading()) OnKillfocusObal();
  if (code == EN_CHANGE && !Loading() && GetSafeHwnd()) {
    // A date counts as a change only when it differs from the one shown. Typing the old date back
    // does not clear a flag already set.
    if ((id == IDC_MEM_JOINED && DateFieldDiffers(m_joined, m_shownJoined)) ||
        (id == IDC_MEM_LEFT && DateFieldDiffers(m_left, m_shownLeft)))
      m_bChanged = 1;
  }
  return CRecordInfoDlg::OnCommand(wParam, lParam);
}

// Returns false so that Validate can hand it on as 0. A focusId of 0 leaves the focus alone; the
// callers that pass it have already given the field's window to ValidateDlgField.
bool CPersonDlg::Warn(const char* text, int focusId) {
  if (focusId)
    if (CWnd* item = GetDlgItem(focusId)) SetFocusHwnd(item->GetSafeHwnd());
  DispMessage(text, MSG_WARNING);
  return false;
}

int CPersonDlg::Validate() {
  // Saved with the keys still in the opening balance (Enter, the save
  // question): the Current Balance follows it first, as leaving it does,
  // since the Date Left is checked against it.
  if (KeysIn(IDC_MEM_OBAL)) OnKillfocusObal();
  // Must follow the balance update above, since it reads m_strCurrent back from the control which
  // that update has just written.
  if (!UpdateData(TRUE)) return 0;
  Trimmed(m_form.lastName, m_strLast);
  Trimmed(m_form.firstName, m_strFirst);
  Trimmed(m_form.address1, m_strAddress1);
  Trimmed(m_form.address2, m_strAddress2);
  Trimmed(m_form.city, m_strCity);
  Trimmed(m_form.state, m_strState);
  Trimmed(m_form.zip, m_strZip);
  Trimmed(m_form.homePhone, m_strHomePhone);
  Trimmed(m_form.cellPhone, m_strCellPhone);
  Trimmed(m_form.email, m_strEmail);
  Trimmed(m_form.remarks, m_strRemarks);
  TakeOwnFields();
  std::snprintf(m_form.dateJoined, sizeof m_form.dateJoined, "%s", static_cast<const char*>(m_strJoined));
  std::snprintf(m_form.dateLeft, sizeof m_form.dateLeft, "%s", static_cast<const char*>(m_strLeft));
  m_form.openingBalance = ParseDollars(m_strOpening);
  m_form.currentBalance = ParseDollars(m_strCurrent);

  char message[512] = "";
  auto focus = [this](int id) { return GetDlgItem(id) ? GetDlgItem(id)->GetSafeHwnd() : nullptr; };
  // The test stops at the first field that fails, so the message belongs to that field alone.
  if (!ValidateDlgField("Name (Last)", m_form.lastName, 1, FIELD_TEXT, 0, nullptr, nullptr, focus(IDC_MEM_LAST),
                        message) ||
      !ValidateDlgField("Name (First)", m_form.firstName, 1, FIELD_TEXT, 0, nullptr, nullptr,
                        focus(IDC_MEM_FIRST), message))
    return Warn(message, 0);
  // Only a changed name is looked up, ignoring case; otherwise an existing record would be found
  // as its own duplicate.
  const bool renamed = CompareNoCase(m_form.lastName, m_stored.lastName) != 0 ||
                       CompareNoCase(m_form.firstName, m_stored.firstName) != 0;
  int found = -1;
  // The type is passed as a bit: 1 for a scout (type 0), 2 for an adult (type 1).
  if (renamed && FindMember(0, 1 << MemberType(), m_form.lastName, m_form.firstName, &found))
    return Warn(DuplicateText(), IDC_MEM_LAST);

  // The date edits check their own text first and show their own message.
  if (!m_joined.Validate("Date Joined")) return 0;
  if (!ValidateDlgField("Date Joined", m_form.dateJoined, 1, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                        focus(IDC_MEM_JOINED), message))
    return Warn(message, 0);
  if (m_form.dateLeft[0]) {
    if (!m_left.Validate("Date Quit")) return 0;
    if (!ValidateDlgField("Date Quit", m_form.dateLeft, 0, FIELD_DATE, DF_YYYYMMDD, nullptr, nullptr,
                          focus(IDC_MEM_LEFT), message))
      return Warn(message, 0);
    const char* problem = nullptr;
    // Everything that keeps the member from leaving is said in one box: the
    // passbook and each reserve, with the way to clear each.
    const int row = m_pPos && ChecksReserves() ? RowAt(KeyOrder::kMembersByTypeName, *m_pPos) : -1;
    MemberHoldings held;
    // If the holdings cannot be read, nobody can say whether the member may leave, so nothing is
    // saved.
    if (!MemberHoldingsOf(m_form, row, &held)) return 0;
    const std::string leaving =
        LeavingRefusal("Date Left", MemberType() == 0 ? "Scout" : "Adult", row,
                       MemberType() == 0 && SubunitKeepsPassbook(m_form.subunit), false, held);
    if (!leaving.empty()) {
      // This points into the text of leaving, which has to live until Warn has shown it.
      problem = leaving.c_str();
      // Only a balance that is not zero takes the date out of the field. When reserves alone stand
      // in the way, the typed date stays.
      if (m_form.currentBalance != 0) {
        m_strLeft.Empty();
        SetDlgItemText(IDC_MEM_LEFT, "");
        m_form.dateLeft[0] = '\0';
        // With the date gone the record may be as loaded again: leaving it
        // then asks nothing.
        m_bChanged = SameRecord(m_form, m_stored) ? 0 : 1;
      }
    }
    // The dates are compared only when nothing holds the member back; after a refusal dateLeft may
    // already be empty.
    if (!problem) {
      // Today is the latest date accepted, and leaving on the very day of joining is refused.
      if (CompareDates(m_form.dateLeft, TodayDate, DF_YYYYMMDD) > 0)
        problem = "Date Left:  May not be a future date";
      else if (CompareDates(m_form.dateLeft, m_form.dateJoined, DF_YYYYMMDD) <= 0)
        problem = "Date Left:  Must be later than Date Joined";
    }
    if (problem) return Warn(problem, IDC_MEM_LEFT);
  }
  return Save() ? 1 : 0;
}
