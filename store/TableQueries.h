// Questions the record and transaction screens and the report builders ask
// about the loaded year's accounts, members and free records, answered from
// the key tables, so that no screen or report walks a table or its indexes
// itself.
#pragma once

#include <vector>

#include "store/KeyTable.h"

// The key tables the screens and reports count in.
enum class StoreTable {
  kAccounts,
  kBudgets,
  kEquipment,
  kFriends,
  kMembers,
  kSchedules,
  kTransactions,
  kSupportLines,
  kPassbookSplits,  // line tables: a free row holds no line key
  kSplitShares,
};
// How many rows `table` has, free and deleted ones included.
int RowCount(StoreTable table);
// How many of them are in use.
int LiveCount(StoreTable table);
// The rows of `table` in table order, deleted ones left out (marked ones
// kept): what a report that follows the files' order lists.
std::vector<int> RowsInUse(StoreTable table);
// Whether `table` has a row that is not deleted.
bool AnyInUse(StoreTable table);

// The key of the record at `row` of its table (AcctKey, EquipKey, FriendKey,
// MemberKey, ScheduleKey, TransKey or SupportKey); nullptr outside the table.
template <class Key>
const Key* KeyAt(int row);

// The indexes the record screens and the reports list and step through.
enum class KeyOrder {
  kAccountsByNumber,
  kAccountsByName,
  kEquipmentByDescription,
  kEquipmentByDateDescription,
  kEquipmentByInventory,
  kFriendsByName,
  kFriendsByContribution,
  kMembersByTypeName,
  kMembersByTypeSubunitName,
  kSchedulesByName,
  kSchedulesByAccount,
};
// The row at `pos` of `order`; -1 when `pos` or its entry lies outside the
// index or the table.
int RowAt(KeyOrder order, int pos);
// That row when its record is not deleted (the lists below show it), else -1.
int ListedRowAt(KeyOrder order, int pos);
// The rows of `order`, deleted ones included: its places that RowAt gives a
// row for, in order. A report that counts its progress per record walks these.
std::vector<int> RowsInOrder(KeyOrder order);
// The rows of `order` whose records are not deleted.
std::vector<int> ListedRows(KeyOrder order);

// A record's place in one of its table's orders (its index) and its row.
struct IndexPlace {
  int pos = -1;
  int row = -1;
};
// The records of a table in the order of one of its indexes, deleted ones
// left out; an index entry outside the table is skipped. The management
// lists show these, each row standing for its place.
std::vector<IndexPlace> AccountsByNumber();
std::vector<IndexPlace> EquipmentByDescription();
std::vector<IndexPlace> FriendsByName();
std::vector<IndexPlace> SchedulesByName();
// The members of kind `type` (0 scout, 1 adult, 2 subunit) by the same rule,
// in type and name order.
std::vector<IndexPlace> MembersOfKind(LONG type);
// The key of the account at `pos` of the number order; nullptr where
// RowAt gives -1.
const AcctKey* AccountKeyAt(int pos);
// The key of account `number`; nullptr when there is none.
const AcctKey* AccountKeyOf(int number);
// The row of account `number` (its record's place in the file); -1 when
// there is none.
int AccountRowOf(int number);
// The rows of the accounts whose class is one of `classes` ("R", "IE"), in
// table order, deleted ones left out.
std::vector<int> AccountsOfClass(const char* classes);
// The same in number order.
std::vector<int> AccountsOfClassByNumber(const char* classes);

// The report pickers keep their choice in the keys' `selected`: marks the
// account or member at `row` chosen or not; a row outside the table is
// passed over.
void MarkAccountChosen(int row, bool chosen);
void MarkMemberChosen(int row, bool chosen);

// The member at `row` has the live status (neither marked nor deleted).
bool MemberLive(int row);
// The members who hold a passbook (scouts, adults and subunits), by type
// and name, deleted ones left out; only rows a split share can stand for.
std::vector<int> PassbookHolderRows();
// The rows of the members of kind `type` named so (case ignored), in table
// order, deleted ones left out.
std::vector<int> MembersNamed(LONG type, const char* last, const char* first);
// A subunit named so (case ignored) is there, deleted ones left out.
bool SubunitNamed(const char* name);
// A subunit named so (case ignored) keeps a passbook, deleted ones left out.
bool SubunitKeepsPassbook(const char* name);
// A member record is free for a new member: the table counts a free record
// and the row an add takes lies within it.
bool MemberSlotFree();

// The rows of the live schedules (neither marked nor deleted) on `account`,
// in table order.
std::vector<int> LiveSchedulesOn(LONG account);

// The free records each table has left for new ones.
struct FreeRecords {
  int accounts = 0;
  int transactions = 0;
  int supportLines = 0;
  int passbookSplits = 0;
  int splitShares = 0;
  int equipment = 0;
  int schedules = 0;
  int members = 0;
  int friends = 0;
};
FreeRecords FreeRecordCounts();
