/*
 * Edits one friend's name, address, phones and four yearly contributions, and lists the friends by
 * name. In the information dialog a record travels from XferFriend into m_loaded, through texts to
 * the controls, and back in Validate into m_edited, which is checked and stored. The list dialog
 * has no position attached to its lookups: it splits the selected row's text into last and first
 * name and searches by these, so it depends on names being unique, which Validate checks when a
 * name is new or changed. Fixed character fields pass through TakeText and Text in both
 * directions.
 */
#include "records/FriendDlg.h"

#include <strings.h>

#include <cstring>

#include "common/DlgUtil.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/PhoneTypes.h"
#include "common/StrUtil.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "records/LogDump.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/Xfer.h"
#include "store/TableQueries.h"

namespace {

// The trimmed text of a field into a record's fixed field.
template <size_t N>
void TakeText(char (&out)[N], const CString& text) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%s", static_cast<const char*>(text));
  TrimString(buf, 3);
  // Clearing the whole field first leaves no remains of a longer old text: "Li" stored over
  // "Lincoln" is followed by zeros only. At most N - 1 characters are then copied, so the last
  // byte stays NUL.
  std::memset(out, 0, N);
  std::memcpy(out, buf, std::min(std::strlen(buf), N - 1));
}

// The extra zero byte in the buffer ends the text even when the field is filled to its last byte
// and has no NUL of its own.
template <size_t N>
CString Text(const char (&field)[N]) {
  char buf[N + 1] = {};
  std::memcpy(buf, field, N);
  return CString(buf);
}

struct FieldLimit {
  int id;
  int limit;
};
// TakeText cuts a text to the size of the record's field without a word, so the limits on typing
// are what lets the user see how much fits. Keep them in step with the record.
const FieldLimit kLimits[] = {{IDC_FOS_LAST, 15},  {IDC_FOS_FIRST, 11}, {IDC_FOS_ADDR1, 26}, {IDC_FOS_ADDR2, 26},
                              {IDC_FOS_CITY, 17},  {IDC_FOS_STATE, 2},  {IDC_FOS_ZIP, 10},   {IDC_FOS_REMARKS, 50},
                              {IDC_FOS_PHONE0, 13}, {IDC_FOS_PHONE1, 13}, {IDC_FOS_PHONE2, 13}, {IDC_FOS_PHONE3, 13},
                              {IDC_FOS_EXT0, 4},   {IDC_FOS_EXT1, 4},   {IDC_FOS_EXT2, 4},   {IDC_FOS_EXT3, 4}};

}  // namespace

// ---- Friend-of-Scouting Information ----

CFriendDlg::CFriendDlg(CWnd* parent) : CRecordInfoDlg(IDD_FRIENDINFO, parent) {}

void CFriendDlg::DoDataExchange(CDataExchange* pDX) {
  CRecordInfoDlg::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FOS_LAST, m_strLast);
  DDX_Text(pDX, IDC_FOS_FIRST, m_strFirst);
  DDX_Text(pDX, IDC_FOS_ADDR1, m_strAddress1);
  DDX_Text(pDX, IDC_FOS_ADDR2, m_strAddress2);
  DDX_Text(pDX, IDC_FOS_CITY, m_strCity);
  DDX_Text(pDX, IDC_FOS_STATE, m_strState);
  DDX_Text(pDX, IDC_FOS_ZIP, m_strZip);
  DDX_Text(pDX, IDC_FOS_REMARKS, m_strRemarks);
  for (int i = 0; i < 4; ++i) {
    DDX_PickLabel(pDX, m_phoneTypes[i], m_strPhoneType[i]);
    DDX_Text(pDX, IDC_FOS_PHONE0 + i, m_strPhone[i]);
    DDX_Text(pDX, IDC_FOS_EXT0 + i, m_strExt[i]);
    DDX_Text(pDX, IDC_FOS_YEAR0 + i, m_strYear[i]);
    DDX_Amount(pDX, m_amounts[i], m_strAmount[i]);
  }
}

// The phone type labels and the amounts are given m_bChanged directly and mark a change
// themselves; that is why IsEditableField leaves the amounts out.
void CFriendDlg::SetupFields() {
  for (const FieldLimit& f : kLimits) SendDlgItemMessage(f.id, EM_LIMITTEXT, static_cast<WPARAM>(f.limit), 0);
  for (int i = 0; i < 4; ++i) {
    m_phoneTypes[i].SubclassDlgItem(IDC_FOS_PHONE_TYPE0 + i, this, &m_bChanged);
    m_phoneTypes[i].AddChoices(PhoneTypeList.GetNames());
    m_amounts[i].SubclassDlgItem(IDC_FOS_AMOUNT0 + i, this);
    // The upper bound equals the 999999 cents that Validate allows, and both bounds are seven
    // characters long.
    m_amounts[i].SetFormat(CAmountEdit::kDecimals, "-999.99", "9999.99", 2);
    m_amounts[i].SetLimitText(7);
    m_amounts[i].SetChangeFlag(&m_bChanged);
  }
}

// Returns 0 without touching the texts when the friend can't be read. m_edited starts as a full
// copy, so what has no editable field, such as the year labels, is saved unchanged.
int CFriendDlg::LoadFields() {
  if (!XferFriend(0, m_bNew, m_pPos, &m_loaded)) return 0;
  m_edited = m_loaded;
  m_strLast = Text(m_loaded.lastName);
  m_strFirst = Text(m_loaded.firstName);
  m_strAddress1 = Text(m_loaded.address1);
  m_strAddress2 = Text(m_loaded.address2);
  m_strCity = Text(m_loaded.city);
  m_strState = Text(m_loaded.state);
  m_strZip = Text(m_loaded.zip);
  m_strRemarks = Text(m_loaded.remarks);
  for (int i = 0; i < 4; ++i) {
    const PhoneEntry& p = m_loaded.phones[i];
    m_strPhone[i] = Text(p.number);
    m_strExt[i] = Text(p.extension);
    m_strPhoneType[i] = PhoneTypeList.GetNameByCode(p.type);
    // "2004" is shown as "200&4:": the last digit is the access key.
    const char* y = m_loaded.yearLabels[i];
    m_strYear[i].Format("%c%c%c&%c:", y[0], y[1], y[2], y[3]);
    m_strAmount[i] = FormatCents(m_loaded.yearAmounts[i]);
  }
  return 1;
}

bool CFriendDlg::TableFull() const { return FreeRecordCounts().friends <= 0; }
int CFriendDlg::LiveCount() const { return ::LiveCount(StoreTable::kFriends); }
int CFriendDlg::IndexSize() const { return RowCount(StoreTable::kFriends); }
// Positions here are those of the name order, which the list uses as well.
bool CFriendDlg::IsLiveAt(int pos) const { return ListedRowAt(KeyOrder::kFriendsByName, pos) >= 0; }

bool CFriendDlg::IsEditableField(int id) const {
  // The amounts report their own changes.
  return id < IDC_FOS_AMOUNT0 || id > IDC_FOS_AMOUNT3 ? CRecordInfoDlg::IsEditableField(id) : false;
}

// Copies the fields into m_edited first and checks them afterwards, so a refused save leaves
// m_edited changed but m_loaded as it was read. Each refusal shows a message and returns 0; after
// the last check the result is that of XferFriend.
int CFriendDlg::Validate() {
  if (!UpdateData(TRUE)) return 0;
  FriendRecord& r = m_edited;
  TakeText(r.lastName, m_strLast);
  TakeText(r.firstName, m_strFirst);
  TakeText(r.address1, m_strAddress1);
  TakeText(r.address2, m_strAddress2);
  TakeText(r.city, m_strCity);
  TakeText(r.state, m_strState);
  TakeText(r.zip, m_strZip);
  TakeText(r.remarks, m_strRemarks);
  long total = 0;
  for (int i = 0; i < 4; ++i) {
    TakeText(r.phones[i].number, m_strPhone[i]);
    TakeText(r.phones[i].extension, m_strExt[i]);
    r.phones[i].type = PhoneTypeList.CodeShownAs(m_strPhoneType[i], m_loaded.phones[i].type);
    r.yearAmounts[i] = static_cast<LONG>(ParseDollars(m_strAmount[i]));
    total += r.yearAmounts[i];
  }
  // The total is worked out anew from the four years and not typed: 25.00, 0, 10.50 and 0 give
  // 2500 + 1050 = 3550 cents. A negative amount may enter the sum here, but the check further down
  // then stops the save.
  r.total = static_cast<LONG>(total);

  char message[300];
  HWND lastField = ::GetDlgItem(GetSafeHwnd(), IDC_FOS_LAST);
  const struct {
    char* text;
    size_t size;
    int id;
  } names[2] = {{r.lastName, sizeof r.lastName, IDC_FOS_LAST}, {r.firstName, sizeof r.firstName, IDC_FOS_FIRST}};
  // Last and first name are checked separately, each with its own field's window, though both use
  // the same caption in the message.
  for (const auto& n : names) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(n.size - 1), n.text);
    if (!ValidateDlgField("Name (Last,First)", text, 1, FIELD_TEXT, 0, nullptr, nullptr,
                          ::GetDlgItem(GetSafeHwnd(), n.id), message)) {
      DispMessage(message, MSG_WARNING);
      return 0;
    }
  }
  // The search for a duplicate runs only when the name differs from the loaded one apart from
  // case. Without this test, saving a friend under an unchanged name would find that friend's own
  // record and be refused.
  const bool renamed = strcasecmp(Text(r.lastName), Text(m_loaded.lastName)) != 0 ||
                       strcasecmp(Text(r.firstName), Text(m_loaded.firstName)) != 0;
  if (renamed && FindFriend(0, Text(r.lastName), Text(r.firstName), nullptr)) {
    SetFocusHwnd(lastField);
    DispMessage("Name (Last,First):  A friend already exists with this name", MSG_WARNING);
    return 0;
  }
  // Amounts are cents, so 999999 passes as $9999.99 and 1000000 is refused. The year's label opens
  // the message, and the first bad year gets the focus.
  for (int i = 0; i < 4; ++i) {
    const char* problem = r.yearAmounts[i] < 0        ? "May not be less than zero"
                          : r.yearAmounts[i] > 999999 ? "Exceeds capacity ($9999.99)"
                                                      : nullptr;
    if (!problem) continue;
    std::snprintf(message, sizeof message, "%s Contribution:  %s", static_cast<const char*>(Text(r.yearLabels[i])),
                  problem);
    SetFocusHwnd(::GetDlgItem(GetSafeHwnd(), IDC_FOS_AMOUNT0 + i));
    DispMessage(message, MSG_WARNING);
    return 0;
  }
  return XferFriend(1, m_bNew, m_pPos, &m_edited);
}

// ---- Friend Management ----

CFriendListDlg::CFriendListDlg(CWnd* parent) : CRecordListDlg(IDD_FRIENDLIST, "FKEY", parent) {}

BOOL CFriendListDlg::OnInitDialog() {
  CRecordListDlg::OnInitDialog();
  // Makes Edit the default button, so Enter opens the selected friend.
  SetDefID(IDC_REC_EDIT);
  return TRUE;
}

void CFriendListDlg::SetupList() {
  // One tab stop, in dialog units, lines up the first names in a second column.
  const int stop = 80;
  ::SendMessage(List().Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

bool CFriendListDlg::FillRows() {
  for (const IndexPlace& place : FriendsByName()) {
    const FriendKey& k = *KeyAt<FriendKey>(place.row);
    CString text;
    // SelectedNames takes this text apart again, so the order of the names and the tab between
    // them must not change on one side alone.
    text.Format("%-s\t%-s", static_cast<const char*>(Text(k.lastName)), static_cast<const char*>(Text(k.firstName)));
    AddRow(text, place.pos);
  }
  return true;
}

CString CFriendListDlg::CaptionText() {
  CString s;
  const int n = ::LiveCount(StoreTable::kFriends);
  s.Format("Friend Management (%d friend%s)", n, n == 1 ? "" : "s");
  return s;
}

bool CFriendListDlg::CanAdd() { return FreeRecordCounts().friends > 0; }

// Splits at the first tab: "Smith\tAnn" gives "Smith" and "Ann", and a row without a tab is taken
// as a last name alone. With no row selected it returns false and leaves both results untouched.
bool CFriendListDlg::SelectedNames(CString* last, CString* first) {
  const int row = List().Selected();
  if (row < 0) return false;
  const CString text = List().Text(row);
  const int tab = text.Find('\t');
  *last = tab >= 0 ? text.Left(tab) : text;
  *first = tab >= 0 ? text.Mid(tab + 1) : CString();
  return true;
}

// Gives the friend's position as FindFriend reports it, or -1 when nothing is selected or the name
// isn't found.
int CFriendListDlg::LookupSelected() {
  CString last, first;
  int pos = -1;
  if (!SelectedNames(&last, &first) || !FindFriend(0, last, first, &pos)) return -1;
  return pos;
}

bool CFriendListDlg::OpenInfo(bool isNew) {
  CFriendDlg dlg;
  dlg.m_bNew = isNew ? 1 : 0;
  // The dialog works on the list's own current position through this pointer, so it has to be set
  // before LoadRecord.
  dlg.m_pPos = &m_nCurPos;
  if (!dlg.LoadRecord(1)) return false;
  dlg.DoModal();
  return true;
}

bool CFriendListDlg::DeleteSelected() {
  CString last, first;
  // The names are filled in before DeleteFriend runs, and without a selection it isn't called.
  // Only a result of 1 counts as deleted.
  return SelectedNames(&last, &first) && DeleteFriend(last, first) == 1;
}

// The row stays in the list until the deletion has succeeded, since DeleteSelected reads the names
// from it. The buttons and the count in the caption are refreshed after the row is gone.
void CFriendListDlg::OnDelete() {
  const int row = List().Selected();
  if (row < 0 || !DeleteSelected()) return;
  List().Remove(row);
  UpdateButtons();
  UpdateCaption();
}

// Dumps the friends table in row order, not by name, with amounts in cents. The column widths
// repeat those of the header, so change both together; a failed read ends the dump.
void CFriendListDlg::WriteFriendLog(FILE* out) {
  std::fputs("Row Contrib FName----- LName---------- D Year1-- Year2-- Year3-- Year4-- ", out);
  std::fputs("Address1------------------ Address2------------------ City------------- St Zip------- ", out);
  for (int i = 0; i < 4; ++i) std::fputs("Number------- Ext- Cod ", out);
  LogLine(out, "Remarks------------------------------------------- Yr1- Yr2- Yr3- Yr4-");
  FriendRecord r;
  for (int row = 0; row < RowCount(StoreTable::kFriends); ++row) {
    if (ReadRecord(FriendFile, r, row) != 1) return;
    // The CString that Text returns lives until the end of the whole statement, so its characters
    // can be passed to fprintf directly; a pointer kept for a later statement would dangle.
    std::fprintf(out, "%3d %7ld %-11s %-15s %c ", row, static_cast<long>(r.total), static_cast<const char*>(Text(r.firstName)),
                 static_cast<const char*>(Text(r.lastName)), r.status ? '0' + r.status : '0');
    for (int i = 0; i < 4; ++i) std::fprintf(out, "%7ld ", static_cast<long>(r.yearAmounts[i]));
    std::fprintf(out, "%-26s %-26s ", static_cast<const char*>(Text(r.address1)), static_cast<const char*>(Text(r.address2)));
    std::fprintf(out, "%-17s %2s %-10s ", static_cast<const char*>(Text(r.city)), static_cast<const char*>(Text(r.state)),
                 static_cast<const char*>(Text(r.zip)));
    for (int i = 0; i < 4; ++i)
      std::fprintf(out, "%-13s %-4s %3d ", static_cast<const char*>(Text(r.phones[i].number)),
                   static_cast<const char*>(Text(r.phones[i].extension)), static_cast<int>(r.phones[i].type));
    std::fprintf(out, "%-50s ", static_cast<const char*>(Text(r.remarks)));
    for (int i = 0; i < 4; ++i) std::fprintf(out, "%-4s ", static_cast<const char*>(Text(r.yearLabels[i])));
    LogLine(out, "%s", "");
  }
}
