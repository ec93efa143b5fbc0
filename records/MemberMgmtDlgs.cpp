/*
 * Fills the scout, adult and subunit lists from the member index and acts on the selected row. A
 * row's text doubles as its key: SelectedName splits it at the tabs, and both the lookup and the
 * delete find the member by those names. RowText must therefore keep the last name first and the
 * first name second. The place found is shared with the information dialogs through the address of
 * m_nCurPos.
 */
#include "records/MemberMgmtDlgs.h"

#include <cstdio>
#include <cstring>

#include "common/UnitVocab.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Messages.h"
#include "records/AdultDlg.h"
#include "records/LogDump.h"
#include "records/ScoutDlg.h"
#include "records/SubunitDlg.h"
#include "res/resource.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TableQueries.h"

namespace {

// The member at `pos` of the type and name order (an empty key where the
// place holds none).
const MemberKey& MemberAtPlace(int pos) {
  // Static because the function returns a reference, which must outlive the call.
  static const MemberKey kNone;
  const MemberKey* k = KeyAt<MemberKey>(RowAt(KeyOrder::kMembersByTypeName, pos));
  return k ? *k : kNone;
}

const char* Plural(int count) { return count == 1 ? "" : "s"; }

// The list box takes the stops in dialog units, as a count and an array.
void SetTabStops(CWnd* dlg, std::initializer_list<int> stops) {
  std::vector<int> values(stops);
  dlg->SendDlgItemMessage(IDC_REC_LIST, LB_SETTABSTOPS, static_cast<WPARAM>(values.size()),
                          reinterpret_cast<LPARAM>(values.data()));
}

}  // namespace

// The member type is 0 for scouts, 1 for adults and 2 for subunits; it selects the rows and, as a
// bit, limits the lookup.
CMemberMgmtDlg::CMemberMgmtDlg(UINT templateId, const char* section, int memberType)
    : CRecordListDlg(templateId, section), m_memberType(memberType) {}

bool CMemberMgmtDlg::FillRows() {
  for (const IndexPlace& place : MembersOfKind(m_memberType)) AddRow(RowText(place.pos), place.pos);
  return true;
}

// "Smith", tab, "John", tab and a subunit give "Smith" and "John". A row without a tab goes whole
// into last and leaves first empty, which is how subunits work; no selection leaves both empty.
// Text too long for a buffer is cut.
void CMemberMgmtDlg::SelectedName(char* last, size_t lastSize, char* first, size_t firstSize) {
  const int row = List().Selected();
  CString text = row >= 0 ? List().Text(row) : CString();
  const char* s = text;
  const char* tab = std::strchr(s, '\t');
  const size_t lastLen = tab ? static_cast<size_t>(tab - s) : std::strlen(s);
  std::snprintf(last, lastSize, "%.*s", static_cast<int>(lastLen), s);
  first[0] = '\0';
  if (tab) {
    const char* f = tab + 1;
    const char* tab2 = std::strchr(f, '\t');
    const size_t firstLen = tab2 ? static_cast<size_t>(tab2 - f) : std::strlen(f);
    std::snprintf(first, firstSize, "%.*s", static_cast<int>(firstLen), f);
  }
}

int CMemberMgmtDlg::LookupSelected() {
  char last[64], first[64];
  SelectedName(last, sizeof last, first, sizeof first);
  int pos = -1;
  // The type becomes a mask, so adults search with 1 << 1 = 2 and a scout of the same name is not
  // matched. Returns the index place, or -1 when there is none.
  return FindMember(0, 1 << m_memberType, last, first, &pos) ? pos : -1;
}

void CMemberMgmtDlg::OnDelete() {
  const int row = List().Selected();
  if (row < 0) return;
  char last[64], first[64];
  // The names come from the row's text, so they are copied out before the row is removed.
  SelectedName(last, sizeof last, first, sizeof first);
  // When the store does not delete the member, the row and the selection stay as they are.
  if (!DeleteMember(last, first)) return;
  // The row goes without a refill; nothing is selected afterwards.
  List().Remove(row);
  List().Select(-1);
  m_nCurPos = -1;
  UpdateCaption();
  UpdateButtons();
}

void CMemberMgmtDlg::MoveControls(int dx, int dy) {
  CRecordListDlg::MoveControls(dx, dy);
  // The hidden Log button stays where it was.
  MoveItem(IDC_REC_LOG, -dx, 0, true);
}

// ---- scouts ----

CScoutMgmtDlg::CScoutMgmtDlg() : CMemberMgmtDlg(IDD_SCOUT_MGMT, "SKEY", 0) {}

void CScoutMgmtDlg::SetupList() {
  // Two stops for the three columns: the first name starts at 80 and the subunit at 140.
  SetTabStops(this, {80, 140});
  SetDlgItemText(IDC_MEM_HEAD3, SubunitNoun);
}

CString CScoutMgmtDlg::RowText(int pos) const {
  const MemberKey& k = MemberAtPlace(pos);
  char text[128];
  std::snprintf(text, sizeof text, "%-s\t%-s\t%s", k.lastName, k.firstName, k.subunit);
  return text;
}

CString CScoutMgmtDlg::CaptionText() {
  char text[96];
  std::snprintf(text, sizeof text, "Scout Information (%d scout%s)", ScoutCount, Plural(ScoutCount));
  return text;
}

// Scouts, adults and subunits all draw on the same count of free member records, so adding one
// kind leaves less room for the others.
bool CScoutMgmtDlg::CanAdd() { return FreeRecordCounts().members > 0; }

// The dialog works on this list's own m_nCurPos through the pointer, which must be set before
// LoadRecord. If loading fails, no dialog opens and the caller gets false.
bool CScoutMgmtDlg::OpenInfo(bool isNew) {
  CScoutDlg dlg;
  dlg.m_bNew = isNew ? 1 : 0;
  dlg.m_pPos = &m_nCurPos;
  if (!dlg.LoadRecord(1)) return false;
  dlg.DoModal();
  return true;
}

bool CScoutMgmtDlg::DeleteMember(const char* last, const char* first) { return DeleteScout(last, first) == 1; }

// Goes through the member table in row order with no filter on type or status, so adults, subunits
// and deleted records are listed too.
void CScoutMgmtDlg::WriteLog(FILE* out) {
  std::fputs("Row  Del Typ Pbk Sel FName       LName           Subunit                        ", out);
  std::fputs("Phone         Cell          DateJoin DateQuit DadFName    DadLName        MomFName    MomLName        ",
             out);
  std::fputs("OpenBal  CurrBal  TranCnt EMail                                 Remarks\r\n", out);
  for (int row = 0; row < RowCount(StoreTable::kMembers); ++row) {
    MemberRow m;
    // The first record that cannot be read ends the dump; the lines before it stay.
    if (ReadMemberRecord(MemberFile, &m, 4, 0, row) != 1) return;
    // A width with an equal precision, as in %-11.11s, both pads and cuts, so a long name cannot
    // push the later columns out from under the heading.
    std::fprintf(out, "%4d %3d %3d %3d %3d %-11.11s %-15.15s %-30.30s ", row, m.status, static_cast<int>(m.type),
                 static_cast<int>(m.passbook), static_cast<int>(m.selected), m.firstName, m.lastName, m.subunit);
    std::fprintf(out, "%-13.13s %-13.13s %-8.8s %-8.8s %-11.11s %-15.15s %-11.11s %-15.15s ", m.homePhone,
                 m.cellPhone, m.dateJoined, m.dateLeft, m.fatherFirst, m.fatherLast, m.motherFirst, m.motherLast);
    std::fprintf(out, "%8ld %8ld %7d %-37.37s %-40.40s\r\n", static_cast<long>(m.openingBalance),
                 static_cast<long>(m.currentBalance), static_cast<int>(m.transCount), m.email, m.remarks);
  }
}

// ---- adults ----

CAdultMgmtDlg::CAdultMgmtDlg() : CMemberMgmtDlg(IDD_ADULT_MGMT, "AKEY", 1) {}

void CAdultMgmtDlg::SetupList() { SetTabStops(this, {80}); }

CString CAdultMgmtDlg::RowText(int pos) const {
  const MemberKey& k = MemberAtPlace(pos);
  char text[96];
  std::snprintf(text, sizeof text, "%-s\t%-s", k.lastName, k.firstName);
  return text;
}

CString CAdultMgmtDlg::CaptionText() {
  char text[96];
  std::snprintf(text, sizeof text, "Adult Management (%d adult%s)", AdultCount, Plural(AdultCount));
  return text;
}

bool CAdultMgmtDlg::CanAdd() { return FreeRecordCounts().members > 0; }

bool CAdultMgmtDlg::OpenInfo(bool isNew) {
  CAdultDlg dlg;
  // The opposite sense of m_bNew in the other two dialogs: here 0 means a new record and 1 an
  // existing one.
  dlg.m_nMode = isNew ? 0 : 1;
  dlg.m_pPos = &m_nCurPos;
  if (!dlg.LoadRecord(1)) return false;
  dlg.DoModal();
  return true;
}

bool CAdultMgmtDlg::DeleteMember(const char* last, const char* first) { return DeleteAdult(last, first) == 1; }

// ---- subunits ----

CSubunitMgmtDlg::CSubunitMgmtDlg() : CMemberMgmtDlg(IDD_SUBUNIT_MGMT, "SUBKEY", 2) {}

// No tab stops are set, since a subunit row is a single column.
void CSubunitMgmtDlg::SetupList() {
  char text[96];
  std::snprintf(text, sizeof text, "%s Management", SubunitNoun);
  SetDlgItemText(IDC_REC_TITLE, text);
}

CString CSubunitMgmtDlg::RowText(int pos) const { return MemberAtPlace(pos).subunit; }

CString CSubunitMgmtDlg::CaptionText() {
  char text[128];
  std::snprintf(text, sizeof text, "%s Management (%d %s%s)", SubunitNoun, SubunitCount, SubunitWord,
                Plural(SubunitCount));
  return text;
}

// A subunit needs a free member record and also has a limit of its own, so either one can stop an
// addition.
bool CSubunitMgmtDlg::CanAdd() { return FreeRecordCounts().members > 0 && SubunitCount < SubunitCapacity; }

bool CSubunitMgmtDlg::OpenInfo(bool isNew) {
  CSubunitDlg dlg;
  dlg.m_bNew = isNew ? 1 : 0;
  dlg.m_pPos = &m_nCurPos;
  if (!dlg.LoadRecord(1)) return false;
  dlg.DoModal();
  return true;
}

// The whole row text arrives as last, and that is the subunit's name.
bool CSubunitMgmtDlg::DeleteMember(const char* last, const char* /*first*/) { return DeleteSubunit(last) == 1; }
