// Members (scouts, adults and subunits) in one in-memory form, MemberRow,
// the packing between that form and the 512-byte member record, and the
// scout store.
#pragma once

#include <cstdio>
#include <vector>

#include "platform/base/types.h"
#include "store/RecordWrites.h"
#include "store/KeyTable.h"
#include "store/Records.h"

struct MemberRow {
  char firstName[12];
  char lastName[16];
  char subunit[32];
  LONG type;  // 0 scout, 1 adult, 2 subunit
  char status;  // 0 active, 1 left, 2 deleted
  LONG passbook;
  LONG selected;
  char address1[27];
  char address2[27];
  char city[18];
  char state[3];
  char zip[11];
  char homePhone[14];
  char cellPhone[14];
  char email[38];
  char dateJoined[9];
  char dateLeft[9];
  // Scout: father's and mother's names. Adult: work phone, extension,
  // spouse, fax.
  char fatherFirst[12];
  char fatherLast[16];
  char motherFirst[12];
  char motherLast[16];
  char workPhone[14];
  char workExt[5];
  char spouse[12];
  char fax[14];
  LONG openingBalance;
  LONG currentBalance;
  LONG transCount;
  char remarks[44];
};

MemberKey KeyOf(const MemberRow& form);
// The key row of a record as read in its own layout with the adult marker
// required (what KeyOf gives after ConvertMemberRecord with type 4 and
// requireMarker 1), reading only the key's fields.
MemberKey KeyOfRecord(const MemberRecord& record);
// The same from a record's bytes as they lie in the file.
MemberKey KeyOfRecordBytes(const BYTE* bytes);
// Whether the record's head carries an adult's marker as this system
// writes it (a 16-bit 1). A scout's head keeps its father's first name
// there: text, never a 1 and a zero byte.
bool CarriesAdultMarker(const MemberRecord& record);
// The member type that the record's tail holds (0 scout, 1 adult, 2
// subunit; another value is none).
LONG RecordTypeWord(const MemberRecord& record);

// Direction 1 unpacks `record` into `form`, 0 packs `form` into `record`.
// `type` (unpack): 0, 1, 2 forces that layout, 4 takes the record's own.
void ConvertMemberRecord(MemberRow* form, int type, int requireMarker, MemberRecord* record, int direction);
// FieldsDiffer (store/Records.h) of two member records' bytes: each field
// of the record's own layout, its texts as a read gives them.
bool MemberFieldsDiffer(const BYTE* a, const BYTE* b, FieldRoles roles);
int ReadMemberRecord(FILE* file, MemberRow* form, int type, int requireMarker, int row);
// What reading the record `in` into the form in its own layout (type 4,
// the adult marker not required) and writing that form back makes of it,
// byte for byte (kMemberRecordSize of them), without the form: a posting
// moves a member's balance and count at every share, and none of the
// texts need taking apart for it.
void RepackMemberRecord(const BYTE* in, BYTE* out);
// One of the form's numbers (`&MemberRow::currentBalance`, ...) as the
// record's bytes hold it, and put into them.
LONG MemberRecordNumber(const BYTE* record, LONG MemberRow::*field);
void PutMemberRecordNumber(BYTE* record, LONG MemberRow::*field, LONG value);
// The form's status as the record holds it (0 active, 1 left, 2 deleted).
char MemberRecordStatus(const BYTE* record);
// The record as the form written back active, without a date left, makes
// it (of a record RepackMemberRecord made).
void MarkMemberRecordActive(BYTE* record);
// Writes the member in `form` at `row` in the change `change`, as
// WriteRecord writes a record (store/RecIO.h).
Written WriteMemberRecord(BooksChange& change, FILE* file, MemberRow* form, int row);

int FindMember(int prefixMode, int typeMask, const char* lastName, const char* firstName, int* posOut);
void CountPassbookMembers();
int GetPassbookMemberTotal();
[[nodiscard]] int AddMember(MemberRow* form, int* rowOut);
[[nodiscard]] int ModifyMember(MemberRow* form, int row);
[[nodiscard]] int DeleteScout(const char* lastName, const char* firstName);

// The member row a record of the year names, -1 when it names none (a
// free record). These are every table keyed by a member's row: the
// member's reserves, its passbook shares and its schedule participations.
inline LONG MemberRowNamedBy(const ReserveRecord& r) { return r.account != -1 ? r.memberRow : -1; }
inline LONG MemberRowNamedBy(const SubAccountRecord& s) { return s.lineKey != -1 ? s.memberRow : -1; }
inline LONG MemberRowNamedBy(const ParticipantRecord& p) { return p.scheduleRow != -1 ? p.memberRow : -1; }
// Whether a record of the year names each member row (MemberRowNamedBy),
// one entry per row of the member table. 1, or 0 after a failure (shown).
[[nodiscard]] int MemberRowsNamed(std::vector<bool>* named);

// Shared by the member stores: adds a member of any type at the first
// deleted row that no record of the year names (or the end), keeping
// table, counters and indexes in step with the disk. All or nothing.
// `word` names the kind in a failed write.
[[nodiscard]] int AddMemberRecord(MemberRow* form, int* rowOut, const char* word);
// Adds a scout and joins it to the dues schedule, all or nothing (AddMember
// with its own word for a failed write).
[[nodiscard]] int AddScoutRecord(MemberRow* form, int* rowOut, const char* word);
// Shared by the member stores: writes a changed member and brings its key
// row up to date (the names only when `names`; the member type when
// `keyType` is not -1).
[[nodiscard]] int ModifyMemberKeyed(MemberRow* form, int row, const char* word, bool names, LONG keyType = -1);
// `screen` names the member's dialog ("Scout Information"), whose date
// takes the member out of the books instead, as MayDeleteMember says it.
[[nodiscard]] int DeletePersonMember(int typeMask, const char* lastName, const char* firstName, const char* word,
                                     const char* screen);
// Shared by the member deletes. MayDeleteMember refuses, in one box naming
// every ground (store/MemberLeaving.h, DeletionRefusal), a member that
// still has a balance, passbook entries or anything held on any one
// reserve account. MarkMemberDeleted marks the member at `row` deleted on
// disk and in the table, takes it off `counter` (may be null) and the live
// count, and frees its reserve and participant records: the mark and the
// clean-up go together or not at all. `word` names the kind in a failed
// write.
[[nodiscard]] int MayDeleteMember(const MemberRow& form, int row, const char* screen);
// Whether the member at `row` holds reserved funds on any one reserve
// account, without a message; 0 when the reserve file cannot be read.
[[nodiscard]] int MemberHoldsReserves(int row, bool* reserved);
[[nodiscard]] int MarkMemberDeleted(MemberRow* form, int row, const char* word, int* counter);
