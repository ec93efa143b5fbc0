// The member lookup, passbook counts and the scout store.
#include "store/MemberStore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/AcctClass.h"
#include "store/MemberLeaving.h"
#include "store/MemberReserves.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/StoreUtil.h"
#include "store/YearFolder.h"

namespace {

bool StartsWithNoCase(const char* text, const char* prefix) {
  return CompareNoCaseN(text, prefix, std::strlen(prefix)) == 0;
}

int* TypeCounter(LONG type) {
  if (type == 0) return &ScoutCount;
  if (type == 1) return &AdultCount;
  if (type == 2) return &SubunitCount;
  return nullptr;
}

}  // namespace

int FindMember(int prefixMode, int typeMask, const char* lastName, const char* firstName, int* posOut) {
  if (posOut) *posOut = -1;
  const char* last = lastName ? lastName : "";
  const char* first = firstName ? firstName : "";
  for (int pos = 0; pos < MemberTable.rowCount; ++pos) {
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(MemberTable.byTypeName[static_cast<size_t>(pos)])];
    if (k.status == kStatusDeleted) continue;
    if (k.type < 0 || k.type > 30 || !(typeMask & (1 << k.type))) continue;
    const char* compared = typeMask == 4 ? k.subunit : k.lastName;
    if (!StartsWithNoCase(compared, last)) continue;
    if (*first && !StartsWithNoCase(k.firstName, first)) continue;
    if (prefixMode != 1 && (CompareNoCase(compared, last) != 0 || CompareNoCase(k.firstName, first) != 0)) continue;
    if (posOut) *posOut = pos;
    return 1;
  }
  return 0;
}

void CountPassbookMembers() {
  PassbookCount[0] = PassbookCount[1] = PassbookCount[2] = 0;
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.passbook && k.type >= 0 && k.type <= 2) ++PassbookCount[k.type];
  }
}

int GetPassbookMemberTotal() { return PassbookCount[0] + PassbookCount[1] + PassbookCount[2]; }

namespace {

// The participant file for one member operation. A caller that holds it
// open (the member import) keeps its handle; otherwise it is opened here and
// closed again at the end.
class ParticipantFileUse {
 public:
  ParticipantFileUse() : opened_(ParticipantFile == nullptr) {
    if (opened_) ParticipantFile = OpenRecordFile(&BooksFolderHeld(), NameIn(ParticipantPath));
    if (ParticipantFile == nullptr) ShowRecordFileOpenFailure("participant");
  }
  ~ParticipantFileUse() {
    if (opened_ && ParticipantFile != nullptr) {
      std::fclose(ParticipantFile);
      ParticipantFile = nullptr;
    }
  }
  ParticipantFileUse(const ParticipantFileUse&) = delete;
  ParticipantFileUse& operator=(const ParticipantFileUse&) = delete;
  bool Ok() const { return ParticipantFile != nullptr; }

 private:
  bool opened_;
};

// Frees every schedule participation of the member row in `change`; false
// after a failure it has shown.
bool FreeParticipations(BooksChange& change, int row) {
  ParticipantFileUse participants;
  return participants.Ok() && DeleteParticipants(change, -1, row) == 1;
}

// Notes in `named` the member row each record names; false when a record
// could not be read.
template <class Rec>
bool NoteNamedRows(FILE* file, std::vector<bool>* named) {
  std::vector<Rec> records;
  if (ReadAllRecords(file, records) < 0) return false;
  for (const Rec& rec : records)
    if (const LONG row = MemberRowNamedBy(rec); row >= 0 && static_cast<size_t>(row) < named->size())
      (*named)[static_cast<size_t>(row)] = true;
  return true;
}

// The row an addition takes: the first deleted row that no record of the
// year names, else the row after the last. -1 after a failure (shown).
int RowForNewMember() {
  const MemberKeyTable& t = MemberTable;
  const int first = FirstFreeRow(t);
  if (first >= t.rowCount) return first;
  std::vector<bool> named;
  if (!MemberRowsNamed(&named)) return -1;
  for (int r = first; r < t.rowCount; ++r)
    if (t.keys[static_cast<size_t>(r)].status == kStatusDeleted && !named[static_cast<size_t>(r)]) return r;
  return t.rowCount;
}

}  // namespace

int MemberRowsNamed(std::vector<bool>* named) {
  named->assign(static_cast<size_t>(MemberTable.rowCount > 0 ? MemberTable.rowCount : 0), false);
  if (!OpenReserveFile()) return 0;
  const bool reserves = NoteNamedRows<ReserveRecord>(ReserveFile, named);
  CloseReserveFile();
  if (!reserves) {
    ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
    return 0;
  }
  if (!NoteNamedRows<SubAccountRecord>(SubAcctFile, named)) {
    ShowStoreError(ERR_READ, "sub-account", MSG_FAILURE);
    return 0;
  }
  ParticipantFileUse participants;
  if (!participants.Ok()) return 0;
  if (!NoteNamedRows<ParticipantRecord>(ParticipantFile, named)) {
    ShowStoreError(ERR_READ, "participant", MSG_FAILURE);
    return 0;
  }
  return 1;
}

int AddMemberRecord(MemberRow* form, int* rowOut, const char* word) {
  StoreUndo undo;
  MemberKeyTable& t = MemberTable;
  // A deleted member's row still named by a record of the year (the
  // previous version's books keep a deleted member's reserves, shares and
  // participations) is the deleted member's: a newcomer in it would take
  // them over, his reserve counted as the newcomer's.
  const int row = RowForNewMember();
  if (row < 0) return 0;
  if (RefuseWhenFull(t, row, "member")) return 0;
  if (!WriteMemberRecord(undo, MemberFile, form, row)) {
    ShowStoreError(ERR_WRITE, word, MSG_FAILURE);
    return 0;
  }
  // The table follows the disk only once the record is there.
  PutLiveKeyRow(t, row, KeyOf(*form));
  if (int* counter = TypeCounter(form->type)) ++*counter;
  CountPassbookMembers();
  SortMembers();
  if (rowOut) *rowOut = row;
  return undo.Keep(1);
}

int AddScoutRecord(MemberRow* form, int* rowOut, const char* word) {
  StoreUndo undo;
  int row = -1;
  if (!AddMemberRecord(form, &row, word)) return 0;
  // A scout that cannot join the dues schedule is not added: nothing would
  // ever join it later.
  ParticipantFileUse participants;
  if (!participants.Ok() || !AddParticipantToSchedules(undo, row)) return 0;
  if (rowOut) *rowOut = row;
  return undo.Keep(1);
}

int AddMember(MemberRow* form, int* rowOut) { return AddScoutRecord(form, rowOut, "scout"); }

int ModifyMemberKeyed(MemberRow* form, int row, const char* word, bool names, LONG keyType) {
  StoreUndo undo;
  if (!WriteMemberRecord(undo, MemberFile, form, row)) {
    ShowStoreError(ERR_WRITE, word, MSG_FAILURE);
    return 0;
  }
  MemberKey& k = MemberTable.keys[static_cast<size_t>(row)];
  MemberKey now = KeyOf(*form);
  if (names) {
    std::memcpy(k.lastName, now.lastName, sizeof k.lastName);
    std::memcpy(k.firstName, now.firstName, sizeof k.firstName);
  }
  std::memcpy(k.subunit, now.subunit, sizeof k.subunit);
  if (keyType != -1) k.type = keyType;
  k.status = form->status;
  k.passbook = form->passbook;
  CountPassbookMembers();
  SortMembers();
  return undo.Keep(1);
}

int ModifyMember(MemberRow* form, int row) { return ModifyMemberKeyed(form, row, "scout", true); }

// The checks and the delete shared by scouts and adults.
int DeletePersonMember(int typeMask, const char* lastName, const char* firstName, const char* word,
                       const char* screen) {
  char label[64];
  std::snprintf(label, sizeof label, "%s %s", firstName ? firstName : "", lastName ? lastName : "");
  int pos = -1;
  if (!FindMember(0, typeMask, lastName, firstName, &pos)) {
    ShowStoreError(ERR_NOT_FOUND, label, MSG_ERROR);
    return 0;
  }
  if (!ConfirmDelete(label)) return 0;
  int row = MemberTable.byTypeName[static_cast<size_t>(pos)];
  MemberRow form;
  if (ReadMemberRecord(MemberFile, &form, 4, 1, row) != 1) {
    ShowStoreError(ERR_READ, word, MSG_FAILURE);
    return 0;
  }
  if (!MayDeleteMember(form, row, screen)) return 0;
  return MarkMemberDeleted(&form, row, word, TypeCounter(form.type));
}

int MayDeleteMember(const MemberRow& form, int row, const char* screen) {
  // Reserves of opposite signs on two accounts are still held for the
  // member: each account stands on its own.
  MemberHoldings held;
  if (!MemberHoldingsOf(form, row, &held)) return 0;
  const std::string refusal = DeletionRefusal(form, screen, held);
  if (refusal.empty()) return 1;
  DispMessage(refusal.c_str(), MSG_WARNING);
  return 0;
}

int MemberHoldsReserves(int row, bool* reserved) {
  // Each account on its own: reserves of opposite signs on two accounts
  // are still reserved funds.
  std::vector<MemberReserve> reserves;
  *reserved = false;
  if (!MemberReservesOf(row, &reserves)) return 0;
  *reserved = !reserves.empty();
  return 1;
}

namespace {

// Frees every reserve record of the member at `row` in `change`, so that
// the next member added in that row starts without reserves.
bool FreeMemberReserves(BooksChange& change, int row) {
  if (!OpenReserveFile()) return false;
  bool ok = true;
  for (int r = 0; ok; ++r) {
    ReserveRecord rec;
    int got = ReadRecord(ReserveFile, rec, r);
    if (got == -1) break;
    if (got != 1) {
      ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
      ok = false;
    } else if (rec.memberRow == row && rec.account != -1 && !WriteRecord(change, ReserveFile, ReserveRecord{}, r)) {
      ShowStoreError(ERR_WRITE, "reserve", MSG_FAILURE);
      ok = false;
    }
  }
  CloseReserveFile();
  return ok;
}

}  // namespace

int MarkMemberDeleted(MemberRow* form, int row, const char* word, int* counter) {
  StoreUndo undo;
  form->status = kStatusDeleted;
  if (!WriteMemberRecord(undo, MemberFile, form, row)) {
    ShowStoreError(ERR_WRITE, word, MSG_FAILURE);
    return 0;
  }
  // The row is the next addition's: a delete whose reserves or
  // participations stay would pass them, and their dues, to the newcomer.
  if (!FreeMemberReserves(undo, row) || !FreeParticipations(undo, row)) return 0;
  MarkKeyRowDeleted(MemberTable, row);
  if (counter) --*counter;
  CountPassbookMembers();
  return undo.Keep(1);
}

int DeleteScout(const char* lastName, const char* firstName) {
  return DeletePersonMember(1, lastName, firstName, "scout", "Scout Information");
}

int ReadMemberRecord(FILE* file, MemberRow* form, int type, int requireMarker, int row) {
  MemberRecord rec;
  int r = ReadRecord(file, rec, row);
  if (r == 1) ConvertMemberRecord(form, type, requireMarker, &rec, 1);
  return r;
}

Written WriteMemberRecord(BooksChange& change, FILE* file, MemberRow* form, int row) {
  MemberRecord rec;
  ConvertMemberRecord(form, 0, 0, &rec, 0);
  return WriteRecord(change, file, rec, row);
}
