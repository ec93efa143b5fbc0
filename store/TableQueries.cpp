/*
 * Answers read questions about the in-memory key tables: which rows exist, in what order, and
 * which match a class, type or name. A StoreTable or KeyOrder value is turned into the actual
 * table or index by one switch each, which hands it to a generic lambda. Two numbers travel
 * through the code: a row is a slot in a table's keys, a place is a position in a sorted index
 * whose entry is a row. Rows are checked against ReadableRows before a key is read, so a damaged
 * count or index entry yields no row. Apart from the two functions that set a key's selected flag,
 * nothing here changes a table.
 */
#include "store/TableQueries.h"

#include <algorithm>
#include <cstring>

#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/StoreUtil.h"

namespace {

bool InTable(int row, int rowCount) { return row >= 0 && row < rowCount; }

// A row holds a record in use: a key that is not deleted, or a line key
// where a free line row holds -1.
template <class Key>
bool InUse(const Key& k) {
  // Every status but deleted counts as in use, which is wider than the test for kStatusLive that
  // MemberLive and LiveSchedulesOn make.
  return k.status != kStatusDeleted;
}
// Overload resolution prefers this non-template for LONG keys; the template could not compile for
// them, as a line key has no status field.
bool InUse(LONG lineKey) { return lineKey != -1; }


// Calls f with the table the value names. f is instantiated for every table, so its body must
// compile for record keys and LONG line keys alike, and must return int.
template <class F>
int WithTable(StoreTable table, F&& f) {
  switch (table) {
    case StoreTable::kAccounts: return f(AcctTable);
    case StoreTable::kBudgets: return f(BudgetTable);
    case StoreTable::kEquipment: return f(EquipTable);
    case StoreTable::kFriends: return f(FriendTable);
    case StoreTable::kMembers: return f(MemberTable);
    case StoreTable::kSchedules: return f(ScheduleTable);
    case StoreTable::kTransactions: return f(TransTable);
    case StoreTable::kSupportLines: return f(SupportTable);
    case StoreTable::kPassbookSplits: return f(SplitTable);
    case StoreTable::kSplitShares: return f(SubAcctTable);
  }
  // A value outside the enumeration reads as an empty table: a count of 0, no rows.
  return 0;
}

// As WithTable, but f also receives the index to walk. All the tables listed here have keys with a
// status, which ListedRowAt relies on.
template <class F>
int WithOrder(KeyOrder order, F&& f) {
  switch (order) {
    case KeyOrder::kAccountsByNumber: return f(AcctTable, AcctTable.byNumber);
    case KeyOrder::kAccountsByName: return f(AcctTable, AcctTable.byName);
    case KeyOrder::kEquipmentByDescription: return f(EquipTable, EquipTable.byDescription);
    case KeyOrder::kEquipmentByDateDescription: return f(EquipTable, EquipTable.byDateDescription);
    case KeyOrder::kEquipmentByInventory: return f(EquipTable, EquipTable.byInventory);
    case KeyOrder::kFriendsByName: return f(FriendTable, FriendTable.byName);
    case KeyOrder::kFriendsByContribution: return f(FriendTable, FriendTable.byContribution);
    case KeyOrder::kMembersByTypeName: return f(MemberTable, MemberTable.byTypeName);
    case KeyOrder::kMembersByTypeSubunitName: return f(MemberTable, MemberTable.byTypeSubunitName);
    case KeyOrder::kSchedulesByName: return f(ScheduleTable, ScheduleTable.byName);
    case KeyOrder::kSchedulesByAccount: return f(ScheduleTable, ScheduleTable.byAccount);
  }
  // Serves both uses of f: as a row it means none, and as the count in PlacesOf it keeps the loop
  // from running.
  return -1;
}

// Checks the place against the index, then the row found there against the table. With index {2,
// 0, 7} and 3 readable rows, place 0 gives row 2, while place 2 (row 7) and place 3 (past the end)
// both give -1.
template <class Table>
int RowOfPlace(const Table& table, const std::vector<int>& index, int pos) {
  if (pos < 0 || pos >= static_cast<int>(index.size())) return -1;
  const int row = index[static_cast<size_t>(pos)];
  return InTable(row, ReadableRows(table)) ? row : -1;
}

// The places of `order` whose row `rowAt` gives.
std::vector<IndexPlace> PlacesOf(KeyOrder order, int (*rowAt)(KeyOrder, int)) {
  std::vector<IndexPlace> places;
  // The index may be longer than the rows counted, or shorter; only places within both are looked
  // at.
  const int count = WithOrder(order, [](const auto& table, const std::vector<int>& index) {
    return std::min(table.rowCount, static_cast<int>(index.size()));
  });
  for (int pos = 0; pos < count; ++pos) {
    const int row = rowAt(order, pos);
    // A skipped place leaves a gap and the others keep their numbers: if place 1 of three is
    // dropped, the result holds places 0 and 2.
    if (row >= 0) places.push_back({pos, row});
  }
  return places;
}

std::vector<IndexPlace> ListedPlaces(KeyOrder order) { return PlacesOf(order, &ListedRowAt); }

std::vector<int> RowsOfPlaces(const std::vector<IndexPlace>& places) {
  std::vector<int> rows;
  rows.reserve(places.size());
  for (const IndexPlace& p : places) rows.push_back(p.row);
  return rows;
}

// The pointer is just a tag that selects the overload by key type; it is never dereferenced, so
// KeyAt can pass null.
const AcctKeyTable& TableOf(const AcctKey*) { return AcctTable; }
const EquipKeyTable& TableOf(const EquipKey*) { return EquipTable; }
const FriendKeyTable& TableOf(const FriendKey*) { return FriendTable; }
const MemberKeyTable& TableOf(const MemberKey*) { return MemberTable; }
const ScheduleKeyTable& TableOf(const ScheduleKey*) { return ScheduleTable; }
const TransKeyTable& TableOf(const TransKey*) { return TransTable; }
const SupportKeyTable& TableOf(const SupportKey*) { return SupportTable; }

// Each member row in the table that is not deleted, in table order, with its key.
template <class F>
void ForEachMember(F&& f) {
  for (int row = 0; row < ReadableRows(MemberTable); ++row) {
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(row)];
    if (k.status != kStatusDeleted) f(row, k);
  }
}

}  // namespace

// The raw count, deleted rows included. It is not cut to the keys' end as ReadableRows is, so a
// row below it may still have no key.
int RowCount(StoreTable table) {
  return WithTable(table, [](const auto& t) { return t.rowCount; });
}

int LiveCount(StoreTable table) {
  return WithTable(table, [](const auto& t) { return t.liveCount; });
}

std::vector<int> RowsInUse(StoreTable table) {
  std::vector<int> rows;
  WithTable(table, [&rows](const auto& t) {
    for (int row = 0; row < ReadableRows(t); ++row)
      if (InUse(t.keys[static_cast<size_t>(row)])) rows.push_back(row);
    // Satisfies WithTable's int result; the rows leave through the captured vector.
    return 0;
  });
  return rows;
}

bool AnyInUse(StoreTable table) {
  return WithTable(table, [](const auto& t) {
    for (int row = 0; row < ReadableRows(t); ++row)
      if (InUse(t.keys[static_cast<size_t>(row)])) return 1;
    return 0;
  }) != 0;
}

// Null for a row outside the table, but a deleted row still gives its key. The pointer leads into
// the table itself, so later changes to that row show through it.
template <class Key>
const Key* KeyAt(int row) {
  const auto& table = TableOf(static_cast<const Key*>(nullptr));
  return InTable(row, ReadableRows(table)) ? &table.keys[static_cast<size_t>(row)] : nullptr;
}
// The template's body is in this source file, so other sources can link only to the key types
// instantiated here. A further type needs its line here and a TableOf overload.
template const AcctKey* KeyAt<AcctKey>(int);
template const EquipKey* KeyAt<EquipKey>(int);
template const FriendKey* KeyAt<FriendKey>(int);
template const MemberKey* KeyAt<MemberKey>(int);
template const ScheduleKey* KeyAt<ScheduleKey>(int);
template const TransKey* KeyAt<TransKey>(int);
template const SupportKey* KeyAt<SupportKey>(int);

// A deleted row is returned like any other; ListedRowAt is the variant that gives -1 for it.
int RowAt(KeyOrder order, int pos) {
  return WithOrder(order, [pos](const auto& table, const std::vector<int>& index) {
    return RowOfPlace(table, index, pos);
  });
}

int ListedRowAt(KeyOrder order, int pos) {
  return WithOrder(order, [pos](const auto& table, const std::vector<int>& index) {
    const int row = RowOfPlace(table, index, pos);
    // The sign test must come first, since -1 would index far outside the keys.
    return row >= 0 && table.keys[static_cast<size_t>(row)].status != kStatusDeleted ? row : -1;
  });
}

std::vector<int> RowsInOrder(KeyOrder order) { return RowsOfPlaces(PlacesOf(order, &RowAt)); }

std::vector<int> ListedRows(KeyOrder order) { return RowsOfPlaces(ListedPlaces(order)); }

std::vector<IndexPlace> AccountsByNumber() { return ListedPlaces(KeyOrder::kAccountsByNumber); }

std::vector<IndexPlace> EquipmentByDescription() { return ListedPlaces(KeyOrder::kEquipmentByDescription); }

std::vector<IndexPlace> FriendsByName() { return ListedPlaces(KeyOrder::kFriendsByName); }

std::vector<IndexPlace> SchedulesByName() { return ListedPlaces(KeyOrder::kSchedulesByName); }

// The places returned are those in the whole type-and-name index, not positions in the returned
// list. KeyAt cannot be null here, as ListedRowAt has already checked each row.
std::vector<IndexPlace> MembersOfKind(LONG type) {
  std::vector<IndexPlace> places = ListedPlaces(KeyOrder::kMembersByTypeName);
  std::erase_if(places, [type](const IndexPlace& p) { return KeyAt<MemberKey>(p.row)->type != type; });
  return places;
}

const AcctKey* AccountKeyAt(int pos) { return KeyAt<AcctKey>(RowAt(KeyOrder::kAccountsByNumber, pos)); }

// FindAcctIndex supplies a place in the by-number order, not a row, so it still goes through the
// index. Null when the number is not found or its place leads to no readable row.
const AcctKey* AccountKeyOf(int number) {
  int pos = -1;
  return FindAcctIndex(number, &pos) ? AccountKeyAt(pos) : nullptr;
}

int AccountRowOf(int number) {
  int pos = -1;
  return FindAcctIndex(number, &pos) ? RowAt(KeyOrder::kAccountsByNumber, pos) : -1;
}

namespace {

// The caller must pass a row inside the table; it is not checked here.
bool OfClass(int row, const char* classes) {
  const AcctKey& k = AcctTable.keys[static_cast<size_t>(row)];
  const char cls = k.status == kStatusDeleted ? '\0' : GetAcctClass(k.number);
  // strchr also finds the terminating zero of its string, so without the first test a deleted
  // account would match every class list, even an empty one.
  return cls != '\0' && std::strchr(classes, cls);
}

}  // namespace

std::vector<int> AccountsOfClass(const char* classes) {
  std::vector<int> rows;
  for (int row = 0; row < ReadableRows(AcctTable); ++row)
    if (OfClass(row, classes)) rows.push_back(row);
  return rows;
}

// RowsInOrder still holds deleted rows; OfClass drops them along with the other classes.
std::vector<int> AccountsOfClassByNumber(const char* classes) {
  std::vector<int> rows = RowsInOrder(KeyOrder::kAccountsByNumber);
  std::erase_if(rows, [classes](int row) { return !OfClass(row, classes); });
  return rows;
}

// Changes the flag in the key table in memory and writes no record. A row outside the table is
// ignored.
void MarkAccountChosen(int row, bool chosen) {
  if (InTable(row, ReadableRows(AcctTable))) AcctTable.keys[static_cast<size_t>(row)].selected = chosen ? 1 : 0;
}

void MarkMemberChosen(int row, bool chosen) {
  if (InTable(row, ReadableRows(MemberTable))) MemberTable.keys[static_cast<size_t>(row)].selected = chosen ? 1 : 0;
}

bool MemberLive(int row) {
  const MemberKey* k = KeyAt<MemberKey>(row);
  return k && k->status == kStatusLive;
}

std::vector<int> PassbookHolderRows() {
  std::vector<int> rows;
  // Rows at or past kMemberSlots are left out even when their passbook flag is set. The result
  // follows the type-and-name index, not row order.
  for (const IndexPlace& p : ListedPlaces(KeyOrder::kMembersByTypeName))
    if (p.row < kMemberSlots && KeyAt<MemberKey>(p.row)->passbook) rows.push_back(p.row);
  return rows;
}

// Returns every match in table order, so members who share both names all appear.
std::vector<int> MembersNamed(LONG type, const char* last, const char* first) {
  std::vector<int> rows;
  ForEachMember([&](int row, const MemberKey& k) {
    if (k.type == type && CompareNoCase(k.lastName, last) == 0 && CompareNoCase(k.firstName, first) == 0)
      rows.push_back(row);
  });
  return rows;
}

bool SubunitNamed(const char* name) {
  bool named = false;
  // ForEachMember has no early exit; once named is true, the short circuit merely spares the
  // remaining comparisons.
  ForEachMember([&](int, const MemberKey& k) { named = named || (k.type == 2 && CompareNoCase(k.subunit, name) == 0); });
  return named;
}

bool SubunitKeepsPassbook(const char* name) {
  bool keeps = false;
  ForEachMember([&](int, const MemberKey& k) {
    keeps = keeps || (k.type == 2 && k.passbook != 0 && CompareNoCase(k.subunit, name) == 0);
  });
  return keeps;
}

// The same two conditions as RefuseWhenFull, without its message. The count alone is not enough:
// with 50 keys, all counted and live, FirstFreeRow gives row 50, which HasRoomFor refuses whatever
// freeCount says.
bool MemberSlotFree() { return MemberTable.freeCount > 0 && HasRoomFor(MemberTable, FirstFreeRow(MemberTable)); }

std::vector<int> LiveSchedulesOn(LONG account) {
  std::vector<int> rows;
  for (int row = 0; row < ReadableRows(ScheduleTable); ++row) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(row)];
    if (k.status == kStatusLive && k.account == account) rows.push_back(row);
  }
  return rows;
}

// A copy of the counters at this moment; later adds and deletions do not reach it.
FreeRecords FreeRecordCounts() {
  FreeRecords free;
  free.accounts = AcctTable.freeCount;
  free.transactions = TransTable.freeCount;
  free.supportLines = SupportTable.freeCount;
  free.passbookSplits = SplitTable.freeCount;
  free.splitShares = SubAcctTable.freeCount;
  free.equipment = EquipTable.freeCount;
  free.schedules = ScheduleTable.freeCount;
  free.members = MemberTable.freeCount;
  free.friends = FriendTable.freeCount;
  return free;
}
