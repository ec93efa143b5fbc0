#include "store/TransQueries.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "common/Dates.h"
#include "store/KeyTable.h"
#include "store/PreviousYearChecks.h"
#include "store/Queries.h"
#include "store/StoreUtil.h"
#include "store/TransStore.h"

namespace {

// The first rowCount entries of an index that point inside the table: the
// rest of the index is unused room, and a damaged entry is no row.
std::vector<int> RowsOf(const std::vector<int>& index) {
  const int count = std::min(TransTable.rowCount, static_cast<int>(index.size()));
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const int row = index[static_cast<size_t>(i)];
    if (row >= 0 && row < TransTable.rowCount) rows.push_back(row);
  }
  return rows;
}

const TransKey& KeyAt(int row) { return TransTable.keys[static_cast<size_t>(row)]; }

// How many support lines on `account` each transaction has (only those
// with one are listed).
std::unordered_map<LONG, int> LinesOnPerTransaction(LONG account) {
  std::unordered_map<LONG, int> lines;
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.account == account) ++lines[k.id];
  }
  return lines;
}

}  // namespace

std::vector<int> TransRowsByDate() { return RowsOf(TransTable.byDateAcctNumber); }

std::vector<int> TransRowsInOrder(TransOrder order) {
  switch (order) {
    case TransOrder::kByAccountNumberDate: return RowsOf(TransTable.byAcctNumberDate);
    case TransOrder::kByDateAccountNumber: return RowsOf(TransTable.byDateAcctNumber);
    case TransOrder::kByAccountPayeeDate: return RowsOf(TransTable.byAcctPayeeDate);
  }
  return {};
}

std::unordered_map<LONG, int> TransactionRowsById() {
  std::unordered_map<LONG, int> rows;
  rows.reserve(static_cast<size_t>(std::max(TransTable.rowCount, 0)));
  for (int r = ReadableRows(TransTable) - 1; r >= 0; --r)
    rows[KeyAt(r).id] = r;
  return rows;
}

std::unordered_map<LONG, int> LiveTransactionRowsById() {
  std::unordered_map<LONG, int> rows;
  for (int pos = 0; pos < TransTable.rowCount; ++pos) {
    const int row = TransTable.byAcctNumberDate[static_cast<size_t>(pos)];
    const TransKey& k = TransTable.keys[static_cast<size_t>(row)];
    if (k.status != kStatusDeleted) rows.emplace(k.id, row);
  }
  return rows;
}

std::unordered_map<LONG, std::vector<int>> SupportLinesById() {
  std::unordered_map<LONG, std::vector<int>> lines;
  for (int r = 0; r < ReadableRows(SupportTable); ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted) lines[k.id].push_back(r);
  }
  return lines;
}

std::unordered_set<LONG> TransactionsWithLinesOn(LONG account) {
  std::unordered_set<LONG> ids;
  for (int r = 0; r < ReadableRows(SupportTable); ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.account == account) ids.insert(k.id);
  }
  return ids;
}

std::unordered_map<LONG, int> SupportLineByKey() {
  std::unordered_map<LONG, int> rows;
  for (int r = ReadableRows(SupportTable) - 1; r >= 0; --r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted) rows[k.id * 10 + k.line] = r;
  }
  return rows;
}

std::unordered_map<LONG, std::vector<SplitPlace>> SplitsByTransaction() {
  std::unordered_map<LONG, std::vector<SplitPlace>> splits;
  for (int r = 0; r < ReadableRows(SplitTable); ++r)
    if (const LONG key = SplitTable.keys[static_cast<size_t>(r)]; key >= 0) splits[key / 10].push_back({key, r});
  return splits;
}

std::unordered_map<LONG, int> SplitRowsByKey() {
  std::unordered_map<LONG, int> rows;
  for (int r = ReadableRows(SplitTable) - 1; r >= 0; --r)
    if (const LONG key = SplitTable.keys[static_cast<size_t>(r)]; key != -1) rows[key] = r;
  return rows;
}

std::unordered_map<LONG, std::vector<int>> ShareRowsByKey() {
  std::unordered_map<LONG, std::vector<int>> rows;
  for (int r = 0; r < ReadableRows(SubAcctTable); ++r)
    if (const LONG key = SubAcctTable.keys[static_cast<size_t>(r)]; key != -1) rows[key].push_back(r);
  return rows;
}

std::vector<int> TransDateRanks() {
  std::vector<int> rank(static_cast<size_t>(std::max(TransTable.rowCount, 0)), INT_MAX);
  int next = 0;
  for (int row : TransRowsByDate()) rank[static_cast<size_t>(row)] = next++;
  return rank;
}

std::vector<int> AccountTransactionsByDate(LONG account) {
  const std::unordered_set<LONG> withLines = TransactionsWithLinesOn(account);
  std::vector<int> rows;
  for (int row : TransRowsByDate()) {
    const TransKey& key = KeyAt(row);
    if (key.status == kStatusDeleted) continue;
    if (key.account == account || withLines.count(key.id)) rows.push_back(row);
  }
  return rows;
}

int AccountEntryCount(LONG account) {
  int count = 0;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = KeyAt(r);
    if (k.status != kStatusDeleted && k.account == account) ++count;
  }
  for (int r = 0; r < SupportTable.rowCount; ++r) {
    const SupportKey& k = SupportTable.keys[static_cast<size_t>(r)];
    if (k.status != kStatusDeleted && k.account == account) ++count;
  }
  return count;
}

int AccountEntriesBefore(LONG account, LONG id) {
  // The lines on the account counted per transaction once, so that the
  // walk in date order stays one pass over each table: the grid asks this
  // after every row it saves.
  const std::unordered_map<LONG, int> lines = LinesOnPerTransaction(account);
  int before = 0;
  for (int row : TransRowsByDate()) {
    const TransKey& key = KeyAt(row);
    if (key.status == kStatusDeleted) continue;
    if (key.id == id) break;
    if (key.account == account) ++before;
    if (auto it = lines.find(key.id); it != lines.end()) before += it->second;
  }
  return before;
}

int LiveTransactionRow(LONG id) {
  for (int r = 0; r < TransTable.rowCount; ++r)
    if (KeyAt(r).id == id && KeyAt(r).status != kStatusDeleted) return r;
  return -1;
}

bool TransactionSlotFree() { return TransTable.freeCount > 0; }

bool LatestDigitNumber(LONG account, char (&number)[9]) {
  number[0] = '\0';
  const std::vector<int> rows = TransRowsByDate();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const TransKey& key = KeyAt(*it);
    if (key.status == kStatusDeleted || key.account != account || !IsDigitNumber(key.number)) continue;
    std::snprintf(number, sizeof number, "%.8s", key.number);
    return true;
  }
  return false;
}

bool LastCheckNumber(LONG account, char (&number)[9]) {
  return LatestDigitNumber(account, number) || PreviousYearLastCheck(account, number);
}

bool NextCheckNumber(LONG account, long floor, char (&number)[9]) {
  long from = 0;
  const bool own = LatestDigitNumber(account, number);
  // The first check of the year goes on from the year before as that year
  // would, past every number its checkbook used there.
  const bool yearBefore = !own && PreviousYearLastCheck(account, number);
  if (own || yearBefore) from = std::atol(number);
  // Eight digits at most, as the number field holds.
  std::snprintf(number, sizeof number, "%ld", std::clamp(std::max(from, floor), 0L, 99999999L));
  while (FindNextTransactionNumber(account, number))
    if (!yearBefore || !PreviousYearUsedCheck(account, std::atol(number))) return true;
  number[0] = '\0';
  return false;
}

int LatestTransactionWithPayee(LONG account, const char* payee) {
  const std::vector<int> rows = TransRowsByDate();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const TransKey& key = KeyAt(*it);
    if (key.status != kStatusDeleted && key.account == account && std::strcmp(key.payee, payee) == 0) return *it;
  }
  return -1;
}

std::vector<std::string> AccountPayees(LONG account) {
  std::vector<std::string> payees;
  for (int row : RowsOf(TransTable.byAcctPayeeDate)) {
    const TransKey& key = KeyAt(row);
    if (key.status == kStatusDeleted || key.account != account || !key.payee[0]) continue;
    if (!payees.empty() && payees.back() == key.payee) continue;
    payees.emplace_back(key.payee);
  }
  return payees;
}

EquipmentRegisterChanges EquipmentRegisterFigures() {
  EquipmentRegisterChanges figures;
  GetEquipValueAt(FiscalStartDate, TodayDate, &figures.manualItems);
  const bool inside = std::strcmp(TodayDate, FiscalStartDate) >= 0 && std::strcmp(TodayDate, FiscalEndDate) <= 0;
  GetEquipValueChange(FiscalStartDate, inside ? TodayDate : FiscalEndDate, &figures.depreciation);
  return figures;
}
