/*
 * Keeps one report run's selections and amounts in program-wide tables. AllocRptTables gives each
 * vector its full length, resets the counts and loads the live member and equipment rows;
 * ClearRptActivity then zeroes amounts without changing a length, and FreeRptTables ends the run
 * by giving the memory back. A table's length is its capacity, so readers have to stop at the
 * matching count, such as AcctCount for AcctList.
 */
#include "reports/RptSelection.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/ErrorText.h"
#include "common/Messages.h"
#include "store/TableQueries.h"

std::vector<int> AcctList;
int AcctCount = 0;
std::vector<int> Type1Acts;
int Type1Count = 0;
std::vector<int> Type1Used;
std::vector<int> Type2Acts;
int Type2Count = 0;
std::vector<int> Type2Used;
std::vector<int> ScoutList;
int ScoutListCount = 0;
std::vector<int> ScoutActiv;
std::vector<int> EquipList;
int EquipCount = 0;
int RptConditionList[4] = {0, 1, 2, 3};
std::vector<long long> Type1Activ[13];
std::vector<long long> Type2Activ[13];
std::vector<std::string> RptCategory1List;
std::vector<std::string> RptCategory2List;
long long Type1Totals[13] = {};
long long Type2Totals[13] = {};

namespace {

// Replaces whatever the table held with zeroed entries, so a second run needs no freeing first. A
// negative size gives an empty table.
template <typename T>
bool Allocate(std::vector<T>& table, int size, const char* name) {
  try {
    table.assign(size > 0 ? size : 0, T{});
    return true;
  } catch (const std::bad_alloc&) {
    char text[128];
    FormatErrorText(text, sizeof text, ERR_ALLOC, name);
    DispMessage(text, MSG_FATAL);
    return false;
  }
}

}  // namespace

int AllocRptTables(int reportId) {
  // Takes the larger of the capacity and the present row count, so a table has an entry for each
  // row even where rows outnumber the capacity.
  const int accounts = std::max(AcctCapacity, RowCount(StoreTable::kAccounts));
  const int members = std::max(MemberCapacity, RowCount(StoreTable::kMembers));
  const int equipment = std::max(EquipCapacity, RowCount(StoreTable::kEquipment));
  // The first failure ends the chain and returns 0, with the tables made before it left for
  // FreeRptTables to release.
  if (!Allocate(AcctList, accounts, "MemErr AcctList") || !Allocate(Type2Acts, accounts, "MemErr Type2Acts") ||
      !Allocate(Type2Used, accounts, "MemErr Type2Used") || !Allocate(Type1Acts, accounts, "MemErr Type1Acts") ||
      !Allocate(Type1Used, accounts, "MemErr Type1Used") || !Allocate(ScoutList, members, "MemErr ScoutList") ||
      !Allocate(ScoutActiv, members, "MemErr ScoutActiv") || !Allocate(EquipList, equipment, "MemErr EquipList"))
    return 0;
  for (int i = 0; i < 13; ++i)
    if (!Allocate(Type2Activ[i], accounts, "MemErr Type2Activ") ||
        !Allocate(Type1Activ[i], accounts, "MemErr Type1Activ"))
      return 0;
  AcctCount = Type1Count = Type2Count = 0;
  for (int i = 0; i < 4; ++i) RptConditionList[i] = i;

  EquipCount = 0;
  // In service: live, not marked removed.
  for (int row : ListedRows(KeyOrder::kEquipmentByDescription))
    if (KeyAt<EquipKey>(row)->status == kStatusLive && EquipCount < static_cast<int>(EquipList.size()))
      EquipList[static_cast<std::size_t>(EquipCount++)] = row;
  // Report 5 gets the count of RptConditionList entries here; the equipment rows loaded above stay
  // in EquipList.
  if (reportId == 5) EquipCount = 4;

  ScoutListCount = 0;
  for (int row : ListedRows(KeyOrder::kMembersByTypeName))
    if (MemberLive(row) && ScoutListCount < static_cast<int>(ScoutList.size()))
      ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;

  RptFirstDate[0] = RptSecondDate[0] = '\0';
  RptCategory1List.clear();
  RptCategory2List.clear();
  return 1;
}

void FreeRptTables() {
  // Swapping with an empty temporary releases the storage, which clear() would keep.
  for (auto* table : {&AcctList, &Type1Acts, &Type1Used, &Type2Acts, &Type2Used, &ScoutList, &ScoutActiv, &EquipList})
    std::vector<int>().swap(*table);
  for (int i = 0; i < 13; ++i) {
    std::vector<long long>().swap(Type1Activ[i]);
    std::vector<long long>().swap(Type2Activ[i]);
  }
  AcctCount = Type1Count = Type2Count = ScoutListCount = EquipCount = 0;
  RptCategory1List.clear();
  RptCategory2List.clear();
}

void ClearRptActivity() {
  for (int i = 0; i < 13; ++i) {
    std::fill(Type1Activ[i].begin(), Type1Activ[i].end(), 0);
    std::fill(Type2Activ[i].begin(), Type2Activ[i].end(), 0);
  }
  std::memset(Type1Totals, 0, sizeof Type1Totals);
  std::memset(Type2Totals, 0, sizeof Type2Totals);
}
