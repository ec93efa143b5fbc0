#include "store/TransQueries.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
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

namespace {

// The lowest number of `account`'s live checks in the loaded year, but that
// of transaction `except`; none when it has no other check.
std::optional<long> LowestOwnCheck(LONG account, LONG except) {
  std::optional<long> lowest;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = KeyAt(r);
    if (k.status == kStatusDeleted || k.account != account || k.id == except || !IsDigitNumber(k.number)) continue;
    const long value = std::atol(k.number);
    if (!lowest || value < *lowest) lowest = value;
  }
  return lowest;
}

// The checks of the years beside the loaded one whose numbers `account`'s
// checkbook runs on through, the loaded year's lowest check being `lowest`
// (none when it has none yet).
//
// A checkbook runs on across a year-end when the later year's checks go on
// from the earlier year's: the later year's lowest check lies above the
// earlier year's last in date order, the one the later year's first
// proposal went on from. A treasurer who starts again at 1 each year has
// the later year's lowest at or below it (1 again), and the two years'
// numbers are then each their own: neither is passed over nor asked about
// in the other. The lowest rather than the first in date order, so that a
// check entered out of date order, or one torn from further on in the
// book, does not turn a year that starts again into one that runs on; the
// earlier year's last rather than its lowest, so that the first checks of
// a year that starts again, typed in any order, are never taken for the
// old year's (the question would refuse them unless renumbered). A year
// opened again after its rollover is the earlier one, and may have
// written checks since past the year after's numbers: there the year after
// runs on when its lowest lies above the loaded year's lowest. A year
// without a check of the account yet goes on from the other: its first
// proposal follows the year before's last check.
struct CheckbookBeside {
  const AccountChecks* before = nullptr;
  const AccountChecks* after = nullptr;
  bool Used(long value) const {
    return (before != nullptr && before->used.count(value) != 0) || (after != nullptr && after->used.count(value) != 0);
  }
};
CheckbookBeside CheckbookOf(LONG account, std::optional<long> lowest) {
  CheckbookBeside beside;
  const AccountChecks* before = YearBesideChecks(YearBeside::kBefore, account);
  if (before != nullptr && (!lowest || *lowest > std::atol(before->last.c_str()))) beside.before = before;
  const AccountChecks* after = YearBesideChecks(YearBeside::kAfter, account);
  if (after != nullptr && (!lowest || after->lowest > *lowest)) beside.after = after;
  return beside;
}

// The next number above `number` neither the loaded year nor `beside` used
// on `account`; false, `number` empty, when no number of eight digits is
// left.
bool NextNumberPast(LONG account, const CheckbookBeside& beside, char (&number)[9]) {
  while (FindNextTransactionNumber(account, number))
    if (!beside.Used(std::atol(number))) return true;
  number[0] = '\0';
  return false;
}

}  // namespace

bool NextCheckNumber(LONG account, long floor, char (&number)[9]) {
  long from = 0;
  const bool own = LatestDigitNumber(account, number);
  const CheckbookBeside beside = CheckbookOf(account, LowestOwnCheck(account, -1));
  // The first check of the year goes on from the year before as that year
  // would, past every number its checkbook used there.
  if (own) from = std::atol(number);
  else if (beside.before != nullptr) from = std::atol(beside.before->last.c_str());
  // Eight digits at most, as the number field holds.
  std::snprintf(number, sizeof number, "%ld", std::clamp(std::max(from, floor), 0L, 99999999L));
  return NextNumberPast(account, beside, number);
}

bool NextFreeCheckNumber(LONG account, char (&number)[9], bool saving) {
  std::optional<long> lowest = LowestOwnCheck(account, -1);
  if (saving && IsDigitNumber(number) && (!lowest || std::atol(number) < *lowest)) lowest = std::atol(number);
  return NextNumberPast(account, CheckbookOf(account, lowest), number);
}

bool CheckNumberInUse(LONG account, const char* number, LONG except) {
  if (!IsDigitNumber(number)) return false;
  if (IsTransactionNumberUsed(account, number)) return true;
  // The year's first check, typed, tells by itself whether the year starts
  // again or runs on.
  const long value = std::atol(number);
  return CheckbookOf(account, LowestOwnCheck(account, except).value_or(value)).Used(value);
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
