#include "store/TransQueries.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Messages.h"
#include "platform/base/CString.h"
#include "store/KeyTable.h"
#include "store/CheckbookRun.h"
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

// The value of a key's number that IsDigitNumber accepts (digits alone, at
// most eight of them), as std::atol reads it: the walks over the year's
// checks read hundreds of them, without atol's look for blanks and a sign.
long DigitValue(const char (&number)[9]) {
  long value = 0;
  for (const char* c = number; c < number + sizeof number && *c != 0; ++c) value = value * 10 + (*c - '0');
  return value;
}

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

std::optional<OwnCheck> LowestOwnCheck(LONG account, LONG except) {
  std::optional<OwnCheck> lowest;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = KeyAt(r);
    if (k.status == kStatusDeleted || k.account != account || k.id == except || !IsDigitNumber(k.number)) continue;
    const long value = DigitValue(k.number);
    if (!lowest || value < lowest->number) lowest = OwnCheck{value, k.id};
  }
  return lowest;
}

std::optional<long> OwnCheckNumber(LONG account, LONG id) {
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = KeyAt(r);
    if (k.status != kStatusDeleted && k.id == id && k.account == account && IsDigitNumber(k.number))
      return DigitValue(k.number);
  }
  return std::nullopt;
}

std::set<long> OwnCheckNumbers(LONG account, LONG except) {
  std::set<long> used;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = KeyAt(r);
    if (k.status != kStatusDeleted && k.account == account && k.id != except && IsDigitNumber(k.number))
      used.insert(DigitValue(k.number));
  }
  return used;
}

namespace {

// Every listed year as the checkbook of one account goes through it, in
// order, each with how it runs on from the one before (CheckbookRun.h):
// as its record keeps it; as its first check decides, for a year whose
// decision waits on that check; as the rule reads it from its checks
// (RunOfYearsChecks), for a year whose checks were entered before any
// decided it; and, for a year without a check of the account, as running
// on (its first check decides: until then nothing of it is in the way). A year whose books cannot be
// read now, and one whose reading needs such a year, are not known.
struct Books {
  struct Year {
    std::string name;
    bool loaded = false;
    const YearChecks* read = nullptr;  // another year's books
    std::set<long> used;               // the numbers of its checks of the account
    const AccountChecks* checks = nullptr;
    CheckbookRun kept = CheckbookRun::kNotDecided;  // as its record keeps it
    CheckbookRun run = CheckbookRun::kNotDecided;
    bool Readable() const { return loaded || read->read; }
  };
  std::vector<Year> years;
  std::size_t loaded = 0;
  // What the books before the loaded year hold for its first check to go
  // on from: the numbers of the years it would run on through; none when
  // one of them cannot be read now, named with why.
  NumbersBefore beforeLoaded;
};

// With `upToLoaded`, the years after the loaded one are left unread and the
// walk ends at the loaded year: enough for what its first check goes on
// from (`beforeLoaded`), which nothing later changes.
Books BooksOf(LONG account, LONG except, bool upToLoaded = false) {
  Books books;
  // The loaded year among the other listed ones, in order.
  const int current = std::atoi(CurrentFiscalYear);
  std::vector<std::pair<int, const FiscalYearNode*>> nodes{{current, nullptr}};
  for (const FiscalYearNode* n = YearList; n; n = n->next)
    if (std::atoi(n->year) != current && (!upToLoaded || std::atoi(n->year) < current))
      nodes.emplace_back(std::atoi(n->year), n);
  std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& node : nodes) {
    Books::Year& year = books.years.emplace_back();
    year.loaded = node.second == nullptr;
    year.name = year.loaded ? CurrentFiscalYear : node.second->year;
    if (!year.loaded) year.read = &ChecksOfYear(*node.second);
  }
  // The numbers the books hold through the year before the one at hand;
  // while they are not known, the year that cannot be read now.
  std::optional<std::set<long>> before = std::set<long>{};
  const Books::Year* unread = nullptr;
  for (std::size_t i = 0; i < books.years.size(); ++i) {
    Books::Year& year = books.years[i];
    // A decision waiting on the year's first check is what that check
    // decides as the books before are now, while they can be read.
    const auto waiting = [&](std::optional<long> first) {
      return first && before ? RunOfFirstCheck(*first, *before) : CheckbookRun::kNotDecided;
    };
    if (year.loaded) {
      books.loaded = i;
      books.beforeLoaded.numbers = before;
      if (!before && unread != nullptr) {
        books.beforeLoaded.year = unread->name;
        books.beforeLoaded.why = unread->read->why;
      }
      if (upToLoaded) break;
      year.used = OwnCheckNumbers(account, except);
      year.kept = LoadedCheckbookRun(account);
      LONG madeFrom = LoadedCheckbookRunDecidedBy(account);
      if (year.kept == CheckbookRun::kNotDecided) {
        madeFrom = LoadedCheckbookRunWaitsOn(account);
        year.kept = waiting(madeFrom >= 0 ? OwnCheckNumber(account, madeFrom) : std::nullopt);
      }
      // The check the decision was made from (or waits on), saved anew
      // with another number or on another account: the decision rests on
      // it no longer, and the year reads as it is made again without it (as
      // undecided as before its first check, with no other check).
      if (except >= 0 && madeFrom == except)
        year.kept = RunTakenBack(year.kept, year.used, before ? &*before : nullptr);
    } else if (year.read->read) {
      year.checks = year.read->Of(account);
      if (year.checks != nullptr) year.used = year.checks->used;
      year.kept = year.read->RunOf(account);
      if (year.kept == CheckbookRun::kNotDecided) year.kept = waiting(year.read->FirstWaitedOn(account));
    }
    if (!year.Readable()) year.run = CheckbookRun::kNotDecided;
    else if (year.kept != CheckbookRun::kNotDecided) year.run = year.kept;
    else if (year.used.empty()) year.run = CheckbookRun::kRunsOn;
    else if (before) year.run = RunOfYearsChecks(year.used, *before);
    if (!year.Readable() || year.run == CheckbookRun::kNotDecided) {
      if (!year.Readable()) unread = &year;
      before.reset();
      continue;
    }
    if (year.run == CheckbookRun::kStartsAgain) {
      before = std::set<long>{};
      unread = nullptr;
    }
    if (before) before->insert(year.used.begin(), year.used.end());
  }
  return books;
}

// The other listed years the checkbook of `account` runs on through, from
// the loaded year both ways while each year runs on from the one before,
// the loaded year's transaction `except` left out; a year whose run is not
// known is taken as running on (its numbers passed over and asked about:
// the cautious side), and the walk stops at a year that cannot be read
// now, which is told.
struct Checkbook {
  struct Year {
    std::string name;
    std::set<long> used;
    bool later = false;  // after the loaded year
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
  // Whether the loaded year's checkbook of the account is still to be
  // decided, by its first check.
  bool undecided = false;
  // The year of the chain whose checks used `value`; null when none did.
  // `laterOnly`: of the years after the loaded one.
  const Year* UsedIn(long value, bool laterOnly = false) const {
    for (const Year& y : years)
      if ((y.later || !laterOnly) && y.used.count(value) != 0) return &y;
    return nullptr;
  }
};

Checkbook CheckbookOf(LONG account, LONG except) {
  const Books books = BooksOf(account, except);
  Checkbook book;
  const Books::Year& loaded = books.years[books.loaded];
  book.undecided = loaded.used.empty() && loaded.kept == CheckbookRun::kNotDecided;
  for (std::size_t j = books.loaded; j > 0; --j) {
    if (books.years[j].run == CheckbookRun::kStartsAgain) break;
    const Books::Year& year = books.years[j - 1];
    if (!year.Readable()) {
      book.unreadBefore = Checkbook::Unread{year.name, year.read->why};
      break;
    }
    if (year.used.empty()) continue;
    book.years.push_back({year.name, year.used});
    if (book.before == nullptr) book.before = year.checks;
  }
  for (std::size_t k = books.loaded + 1; k < books.years.size(); ++k) {
    const Books::Year& year = books.years[k];
    if (!year.Readable()) {
      book.unreadAfter = Checkbook::Unread{year.name, year.read->why};
      break;
    }
    if (year.run == CheckbookRun::kStartsAgain) break;
    if (!year.used.empty()) book.years.push_back({year.name, year.used, true});
  }
  return book;
}

// Tells, once per year and account until a year opens, that a year `book`
// could not read holds checks the proposal was not checked against, nor
// will a number typed be; `none`: no number is proposed, as the year's
// first would follow the year before's last.
void TellUnread(LONG account, const Checkbook& book, bool none) {
  for (const bool before : {true, false}) {
    const std::optional<Checkbook::Unread>& unread = before ? book.unreadBefore : book.unreadAfter;
    if (!unread || !FirstTellingOfUnreadYear(unread->name, account)) continue;
    const std::string text =
        "The checks of FY" + unread->name + " cannot be read now: " + unread->why + ".\n\n" +
        (none && before ? "No check number is proposed, as the next one follows that year's last: type the number "
                          "of the check. "
                        : "The check number proposed may be one that year used. ") +
        "A number typed is not checked against that year's checks either.";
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

NumbersBefore NumbersBeforeLoadedYear(LONG account) { return BooksOf(account, -1, true).beforeLoaded; }

bool LastCheckNumber(LONG account, char (&number)[9]) {
  if (LatestDigitNumber(account, number)) return true;
  const Checkbook book = CheckbookOf(account, -1);
  if (book.before != nullptr) {
    std::snprintf(number, sizeof number, "%.8s", book.before->last.c_str());
    return true;
  }
  return book.unreadBefore.has_value();
}

bool NextCheckNumber(LONG account, long floor, char (&number)[9]) {
  long from = 0;
  const bool own = LatestDigitNumber(account, number);
  const Checkbook book = CheckbookOf(account, -1);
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

bool NextFreeCheckNumber(LONG account, char (&number)[9], LONG saving) {
  const Checkbook book = CheckbookOf(account, saving);
  TellUnread(account, book, false);
  return NextNumberPast(account, book, number);
}

CheckNumberUse CheckNumberInUse(LONG account, const char* number, LONG except) {
  if (!IsDigitNumber(number)) return {};
  const long value = std::atol(number);
  if (OwnCheckNumbers(account, except).count(value) != 0) return {true, ""};
  const Checkbook book = CheckbookOf(account, except);
  // The year's first check starting again at 1 repeats nothing of the
  // books before it; a later year going on from this one used it all the
  // same.
  if (const Checkbook::Year* year = book.UsedIn(value, book.undecided && value == 1)) return {true, year->name};
  return {};
}

CheckNumberUse NumberInUseOnSave(const TransactionRecord& saved, const TransactionRecord* stored) {
  if (!IsDigitNumber(saved.number)) return {};
  // The stored record's own number on its own account is in use by itself.
  if (stored != nullptr && saved.account == stored->account && SameTransactionNumber(saved.number, stored->number))
    return {};
  return CheckNumberInUse(saved.account, saved.number, stored != nullptr ? stored->id : -1);
}

int LatestTransactionWithPayee(LONG account, const char* payee) {
  // A payee is found whatever the case it is typed in ("fuel run" names the
  // "Fuel run" saved before), folded as the code page folds its letters.
  const CString typed(payee);
  const std::vector<int> rows = TransRowsByDate();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const TransKey& key = KeyAt(*it);
    if (key.status == kStatusDeleted || key.account != account) continue;
    if (CString(key.payee, static_cast<int>(sizeof key.payee)).CompareNoCase(typed) == 0) return *it;
  }
  return -1;
}

std::string PayeeAsSaved(LONG account, const char* payee) {
  const int row = LatestTransactionWithPayee(account, payee);
  if (row < 0) return std::string();
  const TransKey& key = KeyAt(row);
  return std::string(key.payee, strnlen(key.payee, sizeof key.payee));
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
