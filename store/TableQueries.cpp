#include "store/TableQueries.h"

#include <algorithm>

#include "store/AccountStore.h"

namespace {

bool InTable(int row, int rowCount) { return row >= 0 && row < rowCount; }

// The first rowCount entries of `index` whose row is in the table and not
// deleted.
template <class Table>
std::vector<IndexPlace> LivePlaces(const Table& table, const std::vector<int>& index) {
  std::vector<IndexPlace> places;
  const int rows = std::min(table.rowCount, static_cast<int>(table.keys.size()));
  const int count = std::min(table.rowCount, static_cast<int>(index.size()));
  for (int pos = 0; pos < count; ++pos) {
    const int row = index[static_cast<size_t>(pos)];
    if (!InTable(row, rows) || table.keys[static_cast<size_t>(row)].status == kStatusDeleted) continue;
    places.push_back({pos, row});
  }
  return places;
}

}  // namespace

std::vector<IndexPlace> AccountsByNumber() { return LivePlaces(AcctTable, AcctTable.byNumber); }

std::vector<IndexPlace> EquipmentByDescription() { return LivePlaces(EquipTable, EquipTable.byDescription); }

std::vector<IndexPlace> SchedulesByName() { return LivePlaces(ScheduleTable, ScheduleTable.byName); }

int LiveAccountCount() { return AcctTable.liveCount; }

int AccountRowAt(int pos) {
  if (pos < 0 || pos >= static_cast<int>(AcctTable.byNumber.size())) return -1;
  const int row = AcctTable.byNumber[static_cast<size_t>(pos)];
  return InTable(row, std::min(AcctTable.rowCount, static_cast<int>(AcctTable.keys.size()))) ? row : -1;
}

const AcctKey* AccountKeyAt(int pos) {
  const int row = AccountRowAt(pos);
  return row < 0 ? nullptr : &AcctTable.keys[static_cast<size_t>(row)];
}

const AcctKey* AccountKeyOf(int number) {
  int pos = -1;
  return FindAcctIndex(number, &pos) ? AccountKeyAt(pos) : nullptr;
}

int AccountRowCount() { return AcctTable.rowCount; }

const MemberKey* MemberKeyAt(int row) {
  if (!InTable(row, std::min(MemberTable.rowCount, static_cast<int>(MemberTable.keys.size())))) return nullptr;
  return &MemberTable.keys[static_cast<size_t>(row)];
}

bool MemberLive(int row) {
  const MemberKey* k = MemberKeyAt(row);
  return k && k->status == kStatusLive;
}

std::vector<int> PassbookHolderRows() {
  std::vector<int> rows;
  const int indexed = std::min(MemberTable.rowCount, static_cast<int>(MemberTable.byTypeName.size()));
  for (int pos = 0; pos < indexed; ++pos) {
    const int row = MemberTable.byTypeName[static_cast<size_t>(pos)];
    if (row >= kMemberSlots) continue;
    const MemberKey* k = MemberKeyAt(row);
    if (!k || k->status == kStatusDeleted || !k->passbook) continue;
    rows.push_back(row);
  }
  return rows;
}

FreeRecords FreeRecordCounts() {
  FreeRecords free;
  free.accounts = AcctTable.freeCount;
  free.transactions = TransTable.freeCount;
  free.supportLines = SupportTable.freeCount;
  free.passbookSplits = SplitTable.freeCount;
  free.splitShares = SubAcctTable.freeCount;
  free.equipment = EquipTable.freeCount;
  free.schedules = ScheduleTable.freeCount;
  return free;
}
