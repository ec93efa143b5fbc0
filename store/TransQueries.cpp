#include "store/TransQueries.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Messages.h"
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

// The other listed years the checkbook of `account` runs on through, the
// loaded year's lowest check being `lowest` (none when it has none yet).
//
// A checkbook runs on from one year into the next when the later year's
// lowest check lies above the earlier year's lowest; a treasurer who
// starts again (at 1, or at any number at or below where the earlier year
// began) has it at or below, and the years' numbers are then each their
// own: neither is passed over nor asked about in the other. The lowest of
// both years, because it is what entering checks later leaves alone: a
// proposal, a number torn from further on in the book and a check entered
// in an earlier year opened again (proposed past every number of the
// chain) all lie above a year's lowest and never move it; only a number
// typed below every check a year holds does, and that is a book begun
// again, not a check written in the old one. A year without a check of the
// account runs on: its first check follows the year before's last. The
// chain goes on, both ways, while each year runs on from the one before,
// so that a number used two years back is no more proposed than one of
// the year beside.
struct Checkbook {
  struct Year {
    std::string name;
    const AccountChecks* checks;
  };
  // The years of the chain holding checks of the account, the earlier
  // nearest first, then the later.
  std::vector<Year> years;
  // The nearest earlier year of the chain with a check of the account.
  const AccountChecks* before = nullptr;
  // The nearest year before and after the loaded one that the walk could
  // not read now, and why: whether the checkbook runs on through it, and
  // which numbers it used, are not known.
  struct Unread {
    std::string name, why;
  };
  std::optional<Unread> unreadBefore, unreadAfter;
  // The year of the chain whose checks used `value`; null when none did.
  const Year* UsedIn(long value) const {
    for (const Year& y : years)
      if (y.checks->used.count(value) != 0) return &y;
    return nullptr;
  }
};

// The other listed years nearest first: those before the loaded year with
// `earlier`, else those after.
std::vector<const FiscalYearNode*> OtherYears(bool earlier) {
  const int current = std::atoi(CurrentFiscalYear);
  std::vector<const FiscalYearNode*> years;
  for (const FiscalYearNode* n = YearList; n; n = n->next) {
    const int y = std::atoi(n->year);
    if (earlier ? y < current : y > current) years.push_back(n);
  }
  std::sort(years.begin(), years.end(), [&](const FiscalYearNode* a, const FiscalYearNode* b) {
    return earlier ? std::atoi(a->year) > std::atoi(b->year) : std::atoi(a->year) < std::atoi(b->year);
  });
  return years;
}

Checkbook CheckbookOf(LONG account, std::optional<long> lowest) {
  Checkbook book;
  // Back: each year runs on into the next when the next one's lowest lies
  // above its own.
  std::optional<long> later = lowest;
  for (const FiscalYearNode* node : OtherYears(true)) {
    const YearChecks& year = ChecksOfYear(*node);
    if (!year.read) {
      book.unreadBefore = Checkbook::Unread{node->year, year.why};
      break;
    }
    const AccountChecks* checks = year.Of(account);
    if (checks == nullptr) continue;
    if (later && *later <= checks->lowest) break;
    book.years.push_back({node->year, checks});
    if (book.before == nullptr) book.before = checks;
    later = checks->lowest;
  }
  // On: the loaded year, or the nearest earlier one with a check when it
  // has none, is where the years after go on from.
  std::optional<long> earlier = lowest;
  if (!earlier && book.before != nullptr) earlier = book.before->lowest;
  for (const FiscalYearNode* node : OtherYears(false)) {
    const YearChecks& year = ChecksOfYear(*node);
    if (!year.read) {
      book.unreadAfter = Checkbook::Unread{node->year, year.why};
      break;
    }
    const AccountChecks* checks = year.Of(account);
    if (checks == nullptr) continue;
    if (earlier && checks->lowest <= *earlier) break;
    book.years.push_back({node->year, checks});
    earlier = checks->lowest;
  }
  return book;
}

// Tells, once per year and account until a year opens, that a year `book`
// could not read holds checks the proposal was not checked against;
// `none`: no number is proposed, as the year's first would follow the year
// before's last.
void TellUnread(LONG account, const Checkbook& book, bool none) {
  for (const bool before : {true, false}) {
    const std::optional<Checkbook::Unread>& unread = before ? book.unreadBefore : book.unreadAfter;
    if (!unread || !FirstTellingOfUnreadYear(unread->name, account)) continue;
    const std::string text =
        "The checks of FY" + unread->name + " cannot be read now: " + unread->why + ".\n\n" +
        (none && before ? "No check number is proposed, as the next one follows that year's last: type the number "
                          "of the check."
                        : "The check number proposed may be one that year used.");
    DispMessage(text.c_str(), MSG_WARNING);
  }
}

// The next number above `number` neither the loaded year nor `book` used
// on `account`; false, `number` empty, when no number of eight digits is
// left.
bool NextNumberPast(LONG account, const Checkbook& book, char (&number)[9]) {
  while (FindNextTransactionNumber(account, number))
    if (book.UsedIn(std::atol(number)) == nullptr) return true;
  number[0] = '\0';
  return false;
}

}  // namespace

bool LastCheckNumber(LONG account, char (&number)[9]) {
  if (LatestDigitNumber(account, number)) return true;
  const Checkbook book = CheckbookOf(account, std::nullopt);
  if (book.before != nullptr) {
    std::snprintf(number, sizeof number, "%.8s", book.before->last.c_str());
    return true;
  }
  return book.unreadBefore.has_value();
}

bool NextCheckNumber(LONG account, long floor, char (&number)[9]) {
  long from = 0;
  const bool own = LatestDigitNumber(account, number);
  const Checkbook book = CheckbookOf(account, LowestOwnCheck(account, -1));
  // The first check of the year goes on from the year before as that year
  // would, past every number its checkbook used there. With that year not
  // to be read now, where it would go on from is not known: 1, or the
  // number after a later year's, would be a guess the treasurer might
  // take without a look.
  const bool unknown = !own && book.before == nullptr && book.unreadBefore.has_value() && floor <= 0;
  TellUnread(account, book, unknown);
  if (unknown) {
    number[0] = '\0';
    return true;
  }
  if (own) from = std::atol(number);
  else if (book.before != nullptr) from = std::atol(book.before->last.c_str());
  // Eight digits at most, as the number field holds.
  std::snprintf(number, sizeof number, "%ld", std::clamp(std::max(from, floor), 0L, 99999999L));
  return NextNumberPast(account, book, number);
}

bool NextFreeCheckNumber(LONG account, char (&number)[9], bool saving) {
  std::optional<long> lowest = LowestOwnCheck(account, -1);
  if (saving && IsDigitNumber(number) && (!lowest || std::atol(number) < *lowest)) lowest = std::atol(number);
  const Checkbook book = CheckbookOf(account, lowest);
  TellUnread(account, book, false);
  return NextNumberPast(account, book, number);
}

CheckNumberUse CheckNumberInUse(LONG account, const char* number, LONG except) {
  if (!IsDigitNumber(number)) return {};
  if (IsTransactionNumberUsed(account, number)) return {true, ""};
  // The year's first check, typed, tells by itself whether the year starts
  // again or runs on; a later one is asked about by what the year's checks
  // already tell, so that a number of the old book typed in error among
  // the new year's is asked about rather than taken for a new start.
  const long value = std::atol(number);
  const Checkbook book = CheckbookOf(account, LowestOwnCheck(account, except).value_or(value));
  if (const Checkbook::Year* year = book.UsedIn(value)) return {true, year->name};
  return {};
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
