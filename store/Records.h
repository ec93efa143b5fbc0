// Record layouts of a fiscal year's record files.
//
// Every record file holds fixed-size records, little-endian, without header.
// The structs below are the in-memory form; they are never written as they
// lie in memory: Pack/Unpack map each field to its byte offset, so that the
// files stay byte-exact whatever the compiler does with the structs. Padding
// and reserved bytes are carried through unchanged.
#pragma once

#include <cstdio>

#include "platform/base/types.h"

// Record sizes in bytes.
inline constexpr int kAccountRecordSize = 72;
inline constexpr int kBudgetRecordSize = 56;
inline constexpr int kEquipmentRecordSize = 344;
inline constexpr int kFriendRecordSize = 312;
inline constexpr int kScheduleRecordSize = 832;
inline constexpr int kParticipantRecordSize = 16;
inline constexpr int kReserveRecordSize = 12;
inline constexpr int kMemberRecordSize = 512;
inline constexpr int kTransactionRecordSize = 120;
inline constexpr int kSupportLineRecordSize = 96;
inline constexpr int kSplitRecordSize = 24;
inline constexpr int kSubAccountRecordSize = 24;
inline constexpr int kAcctGroupRecordSize = 48;
inline constexpr int kAcctGroupLinkRecordSize = 8;

// Status byte values; only 2 means deleted.
inline constexpr char kStatusLive = 0;
inline constexpr char kStatusMarked = 1;
inline constexpr char kStatusDeleted = 2;

struct AccountRecord {
  LONG number = 0;
  LONG selected = 0;
  char name[26] = {};
  char status = 0;
  BYTE pad35 = 0;
  BYTE reserved36[4] = {};
  LONG openingBalance = 0;
  LONG currentBalance = 0;
  LONG usageCount = 0;
  LONG budgetRow = -1;
  LONG classRow = -1;
  LONG memberReserves = 0;
  // Whether the year's checkbook of the account runs on from the year
  // before (store/CheckbookRun.h): the year it was decided for and the
  // answer with its check (or the first check the decision waits on), both
  // 0 in a record that keeps none.
  LONG checkbookYear = 0;
  LONG checkbookRun = 0;
};

struct BudgetRecord {
  LONG number = 0;
  char status = 0;
  BYTE pad5[3] = {};
  LONG months[12] = {};
};

struct EquipmentRecord {
  char inventoryId[7] = {};
  char description[21] = {};
  char purchaseDate[9] = {};
  char status = 0;
  BYTE pad38[2] = {};
  LONG openingValue = 0;
  LONG price = 0;
  LONG quantity = 0;
  LONG replacementCost = 0;
  LONG lineKey = -1;
  LONG currentValue = 0;
  LONG fiscalYear = 0;
  char condition = 0;
  char dateRemoved[9] = {};
  char remarks[201] = {};
  char category1[32] = {};
  char category2[33] = {};
};

struct PhoneEntry {
  LONG type = 0;
  char number[14] = {};
  char extension[6] = {};
};

struct FriendRecord {
  LONG total = 0;
  char firstName[12] = {};
  char lastName[16] = {};
  char status = 0;
  BYTE pad33[7] = {};
  LONG yearAmounts[4] = {};
  char address1[27] = {};
  char address2[27] = {};
  char city[18] = {};
  char state[3] = {};
  char zip[11] = {};
  char remarks[51] = {};
  char yearLabels[4][5] = {};
  BYTE pad213[3] = {};
  PhoneEntry phones[4] = {};
};

struct ScheduleRecord {
  LONG account = 0;
  char status = 0;
  char name[26] = {};
  BYTE pad31 = 0;
  LONG amounts[60] = {};
  char frequency = 0;
  char firstDate[9] = {};
  char secondDate[9] = {};
  char dueDates[60][9] = {};
  BYTE pad831 = 0;
};

struct ParticipantRecord {
  LONG scheduleRow = -1;
  LONG memberRow = -1;
  LONG initialOwed = 0;
  LONG initialPaid = 0;
};

struct ReserveRecord {
  LONG memberRow = -1;
  LONG account = -1;
  LONG amount = 0;
};

// The equipment item a sale on account 399 brings in, kept in the four
// bytes after the status byte that the sale's record leaves free (zero in
// every record written before, and in the previous version's books): the
// item's row in the equipment file + 1, or one of the answers below that
// name no row.
// Not named yet: the sale is asked about again when it is next saved (a
// converted year's sales, and sales whose item was deleted).
inline constexpr LONG kItemNotNamedYet = 0;
// The treasurer said the sale brings in no item: 399 goes down by it.
inline constexpr LONG kSaleOfNoItem = -1;
// The treasurer said the sale brings in an item these books no longer hold
// (removed in an earlier year): a gain, 399 stays.
inline constexpr LONG kSaleOfItemGone = -2;
// The sale named an item that can be its item no more (deleted, or its
// purchase moved after the sale) and has not been named since: 399 goes
// down by it, as by a sale not named yet, and the integrity check and the
// rollover name it until the treasurer does.
inline constexpr LONG kItemUntied = -3;
// No item, as kSaleOfNoItem, answered while an item the sale could bring
// in was dated after it and so was not offered: that item's purchase moved
// on or before the sale names the sale to the treasurer and asks about it
// again.
inline constexpr LONG kNoItemWhileOneDatedAfter = -4;
// No item, as kSaleOfNoItem, answered while an item the sale could bring
// in could not be offered, and untied since an item it could bring in
// became listable on its date: named, as kItemUntied, until the treasurer
// answers again, and the answer chosen at first when asked is "No item",
// the one the sale holds.
inline constexpr LONG kNoItemAskedAgain = -5;
// "No item", as kSaleOfNoItem and as kNoItemWhileOneDatedAfter, answered
// while the sale left 399 below zero, the question having said so: 399
// below zero by it is the treasurer's, until a change takes it below zero
// by it on a day it was not, or lower still on a day it was
// (store/EquipmentAccount.h, AnswerStands), which asks about it again. A
// "No item" answered otherwise is asked about again by the change after
// which it leaves 399 below zero.
inline constexpr LONG kNoItemBelowZero = -6;
inline constexpr LONG kNoItemWhileOneDatedAfterBelowZero = -7;
inline constexpr LONG ItemSoldCode(int equipmentRow) { return static_cast<LONG>(equipmentRow) + 1; }
// The equipment row a code names; -1 for none.
inline constexpr int ItemSoldRow(LONG code) { return code > 0 ? static_cast<int>(code - 1) : -1; }

// Two answers keep the row of the item the sale named while its purchase
// is dated after the sale, so that moving the purchase back on or before
// the sale undoes what moving it after did. Each counts as the answer it
// stands for; the rows kept lie far below the answers above, so that no
// code written before reads as one of them.
inline constexpr LONG kRowsKept = LONG{1} << 24;
// Untied, as kItemUntied, from the item at the row kept: the purchase moved
// back ties the sale to it again.
inline constexpr LONG UntiedFromCode(int equipmentRow) { return -kRowsKept - equipmentRow; }
// No item, as kSaleOfNoItem, answered while the item at the row kept could
// not be offered: the purchase moved back names the sale to the treasurer
// and asks about it again.
inline constexpr LONG NoItemUnofferedCode(int equipmentRow) { return -2 * kRowsKept - equipmentRow; }
// The row an untie kept; -1 for a code of another kind.
inline constexpr int UntiedFromRow(LONG code) {
  return code <= -kRowsKept && code > -2 * kRowsKept ? static_cast<int>(-kRowsKept - code) : -1;
}
// The row a "No item" answer kept; -1 for a code of another kind.
inline constexpr int NoItemUnofferedRow(LONG code) {
  return code <= -2 * kRowsKept && code > -3 * kRowsKept ? static_cast<int>(-2 * kRowsKept - code) : -1;
}
// Whether a sale is untied (with the row kept or not): named at every
// integrity check and asked about when next saved.
inline constexpr bool IsUntied(LONG code) {
  return code == kItemUntied || code == kNoItemAskedAgain || UntiedFromRow(code) >= 0;
}

struct TransactionRecord {
  LONG id = 0;
  LONG account = 0;
  LONG month = 0;
  char number[9] = {};
  char date[9] = {};
  char payee[26] = {};
  char remarks[41] = {};
  char status = 0;
  BYTE pad98[2] = {};
  // A sale on account 399 (factor -1): the equipment item it brings in.
  LONG itemSold = kItemNotNamedYet;
  LONG factor = 1;
  LONG amount = 0;
  LONG cleared = 0;
  LONG multiLine = 0;
};

struct SupportLineRecord {
  LONG id = -1;
  LONG line = 0;
  LONG account = 0;
  LONG reserveAccount = 0;
  char status = 0;
  BYTE pad17[3] = {};
  // A sale on account 399 (factor -1): the equipment item it brings in.
  LONG itemSold = kItemNotNamedYet;
  LONG amount = 0;
  LONG factor = 0;
  LONG reserveAmount = 0;
  LONG reserveFactor = 0;
  LONG cleared = 0;
  LONG split = 0;
  char remarks[48] = {};
};

struct SplitRecord {
  LONG lineKey = 0;
  LONG amountPerUnit = 0;
  LONG rounding = 1;
  LONG unitShare = 0;
  LONG factor = 0;
  LONG reserved = 0;
};

struct SubAccountRecord {
  LONG lineKey = 0;
  LONG units = 0;
  LONG cash = 0;
  LONG accountAmount = 0;
  LONG memberRow = 0;
  LONG reserved = 0;
};

// A member record's head is laid out by member type; it is handled as bytes
// and converted to and from MemberRow (store/MemberStore.h).
struct MemberRecord {
  BYTE bytes[kMemberRecordSize] = {};
};

struct AcctGroupRecord {
  LONG id = 0;
  LONG selected = 0;
  char name[40] = {};
};

struct AcctGroupLinkRecord {
  LONG groupId = 0;
  LONG account = 0;
};

// Line key of a support line: transaction id x 10 + line number 0-9. The
// ids of a damaged record may lie anywhere in the 32-bit range; their keys
// wrap as 32-bit keys do instead of overflowing.
inline constexpr LONG LineKey(LONG id, LONG line) {
  return static_cast<LONG>(static_cast<ULONG>(id) * 10u + static_cast<ULONG>(line));
}

// Every record type with its size; one list serves the declarations below
// and the codec definitions in store/Records.cpp.
#define KESTROVA_RECORD_TYPES(X)                        \
  X(AccountRecord, kAccountRecordSize)                  \
  X(BudgetRecord, kBudgetRecordSize)                    \
  X(EquipmentRecord, kEquipmentRecordSize)              \
  X(FriendRecord, kFriendRecordSize)                    \
  X(ScheduleRecord, kScheduleRecordSize)                \
  X(ParticipantRecord, kParticipantRecordSize)          \
  X(ReserveRecord, kReserveRecordSize)                  \
  X(MemberRecord, kMemberRecordSize)                    \
  X(TransactionRecord, kTransactionRecordSize)          \
  X(SupportLineRecord, kSupportLineRecordSize)          \
  X(SplitRecord, kSplitRecordSize)                      \
  X(SubAccountRecord, kSubAccountRecordSize)            \
  X(AcctGroupRecord, kAcctGroupRecordSize)              \
  X(AcctGroupLinkRecord, kAcctGroupLinkRecordSize)

// Field-by-field conversion between the in-memory form and the file bytes.
// `out` and `in` hold exactly the record's size. Unpacking terminates every
// text field within its width, whatever the file held.
#define KESTROVA_RECORD_CODEC(Rec, n)         \
  void Pack(const Rec& rec, BYTE* out);       \
  void Unpack(const BYTE* in, Rec& rec);
KESTROVA_RECORD_TYPES(KESTROVA_RECORD_CODEC)
#undef KESTROVA_RECORD_CODEC

template <class Rec> struct RecordSize;
#define KESTROVA_RECORD_SIZE(Rec, n) \
  template <> struct RecordSize<Rec> { static constexpr int value = n; };
KESTROVA_RECORD_TYPES(KESTROVA_RECORD_SIZE)
#undef KESTROVA_RECORD_SIZE

// What a rollover makes of a field of a year's record when it builds the
// next year out of a copy of the year's files. Each record's layout says
// it of every field, once, where it places the field (store/Records.cpp; a
// member's, store/MemberRecordCodec.cpp): which changes of a year move
// what a later year opened with, and what a later year holds that a
// rollover replacing it would not write again, are both read from there.
enum class FieldRole : unsigned char {
  kHeld,     // the next year opens with it, as the year holds it or as the rollover makes it from it
  kClosing,  // a closing figure the year's postings move (a balance): the next year opens with it
  kChosen,   // the next year opens with it as the year holds it only when the treasurer chose so at the
             // rollover (the budgets, kept; or made anew from the actual figures, or none)
  kDropped,  // left behind (a friend's gift of the oldest year kept): the next year opens without it
  kAnew,     // made anew by every rollover whatever the year held (a count of the year's postings)
  kOwn,      // the year's own: a report's choice, or a decision made for that year alone
};
using FieldRoles = unsigned;
constexpr FieldRoles RoleBit(FieldRole role) { return 1u << static_cast<unsigned>(role); }
// What a later year opens with: a change of one of these in the year it
// was made from moves its openings. A change of a kChosen field moves them
// only where the later year holds what it made of it as this year held it
// (store/LaterYearNotice.h).
inline constexpr FieldRoles kCarriedFields =
    RoleBit(FieldRole::kHeld) | RoleBit(FieldRole::kClosing);
// What a year holds of a record that its postings do not move and that is
// no report's choice: where a later year's record holds these otherwise
// than a rollover writes them, a rollover replacing it loses them.
inline constexpr FieldRoles kEnteredFields = RoleBit(FieldRole::kHeld) | RoleBit(FieldRole::kDropped);

// Whether the records `a` and `b` of type `Rec` (each its file bytes,
// RecordSize<Rec> of them) differ in a field of one of `roles`: a number
// or a mark by its bytes, a text as a read gives it (up to its end within
// its width), reserved bytes as they lie.
template <class Rec>
bool FieldsDiffer(const BYTE* a, const BYTE* b, FieldRoles roles);
#define KESTROVA_RECORD_DIFFER(Rec, n) \
  template <>                          \
  bool FieldsDiffer<Rec>(const BYTE* a, const BYTE* b, FieldRoles roles);
KESTROVA_RECORD_TYPES(KESTROVA_RECORD_DIFFER)
#undef KESTROVA_RECORD_DIFFER

// Little-endian field access in a byte buffer.
LONG GetI32(const BYTE* p);
void PutI32(BYTE* p, LONG v);
SHORT GetI16(const BYTE* p);
void PutI16(BYTE* p, SHORT v);
// Copies a text field of `width` bytes out of a record, terminated within
// the width; and into one, zero-filled after the text.
void GetText(const BYTE* p, int width, char* out);
void PutText(BYTE* p, int width, const char* text);
// Bounded copy between text fields: at most width-1 characters, terminated.
void CopyText(char* dst, int width, const char* src);
template <int N> void SetText(char (&dst)[N], const char* src) { CopyText(dst, N, src); }
