#include "store/PreviousYearChecks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "common/ConfigFile.h"
#include "common/FileUtil.h"
#include "store/KeyTable.h"
#include "store/Records.h"
#include "store/RecIO.h"
#include "store/YearFiles.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"
#include "store/YearOperation.h"
#include "store/YearOperationFolder.h"
#include "store/TransStore.h"

namespace {

// Where a check stands in date order: by date, then by number (the
// register's order), then by its place in the file.
struct CheckPlace {
  std::string date;
  long value = 0;
  std::size_t row = 0;
  std::string number;
  bool After(const CheckPlace& other) const {
    if (date != other.date) return date > other.date;
    if (value != other.value) return value > other.value;
    return row > other.row;
  }
};

// The date as the date index compares it: right-aligned in eight places.
std::string DateKey(const char* date) {
  const std::size_t n = std::strlen(date);
  return n >= 8 ? std::string(date, 8) : std::string(8 - n, ' ') + date;
}

// What was read of each year, by its name and folder.
std::map<std::pair<std::string, std::string>, YearChecks>& TheReads() {
  static std::map<std::pair<std::string, std::string>, YearChecks> reads;
  return reads;
}

// The years the treasurer was told could not be read now, and in which
// account's register.
std::set<std::pair<std::string, LONG>>& TheTold() {
  static std::set<std::pair<std::string, LONG>> told;
  return told;
}

// The whole record file of `kind` of the year's books as their next open
// leaves them (a change committed to their journal laid over it), when it
// lies in their folder (its name as listed, older data in another case), is
// of whole records and reads to its end; none otherwise.
std::optional<std::string> WholeRecords(const YearBooks& books, const YearFileKind& kind) {
  std::vector<OwnedFolder::Entry> entries;
  (void)books.Year().Owner().List(&entries);
  const std::string name = YearFolder::NameAsListed(entries, YearFileName(kind, books.Year().YY()));
  std::string bytes;
  if (books.Year().Owner().LookAt(name, LookFor::kFile).NotThere() || !books.ReadFile(kind, &bytes) ||
      bytes.size() % static_cast<std::size_t>(kind.recordSize) != 0)
    return std::nullopt;
  return bytes;
}

}  // namespace

std::map<LONG, AccountChecks> ChecksInTransactionBytes(const BYTE* bytes, std::size_t size) {
  std::map<LONG, CheckPlace> latest;
  std::map<LONG, AccountChecks> checks;
  TransactionRecord r;
  for (std::size_t row = 0; (row + 1) * kTransactionRecordSize <= size; ++row) {
    Unpack(bytes + row * kTransactionRecordSize, r);
    if (r.status == kStatusDeleted || !IsDigitNumber(r.number)) continue;
    CheckPlace place{DateKey(r.date), std::atol(r.number), row, r.number};
    AccountChecks& account = checks[r.account];
    if (account.used.empty() || place.value < account.lowest) account.lowest = place.value;
    account.used.insert(place.value);
    auto it = latest.find(r.account);
    if (it == latest.end()) latest.emplace(r.account, std::move(place));
    else if (place.After(it->second)) it->second = std::move(place);
  }
  for (const auto& [account, place] : latest) checks[account].last = place.number;
  return checks;
}

std::map<LONG, long> FirstChecksWaitedOn(const BYTE* bytes, std::size_t size, const std::map<LONG, LONG>& waits) {
  std::map<LONG, long> firsts;
  if (waits.empty()) return firsts;
  TransactionRecord r;
  for (std::size_t row = 0; (row + 1) * kTransactionRecordSize <= size; ++row) {
    Unpack(bytes + row * kTransactionRecordSize, r);
    if (r.status == kStatusDeleted || !IsDigitNumber(r.number)) continue;
    const auto it = waits.find(r.account);
    // The first live record of the transaction, as the key table finds it.
    if (it != waits.end() && it->second == r.id) firsts.emplace(r.account, std::atol(r.number));
  }
  return firsts;
}

const AccountChecks* YearChecks::Of(LONG account) const {
  const auto it = accounts.find(account);
  return it == accounts.end() ? nullptr : &it->second;
}

CheckbookRun YearChecks::RunOf(LONG account) const {
  const auto it = runs.find(account);
  return it == runs.end() ? CheckbookRun::kNotDecided : it->second;
}

std::optional<long> YearChecks::FirstWaitedOn(LONG account) const {
  const auto it = waiting.find(account);
  return it == waiting.end() ? std::nullopt : std::optional<long>(it->second);
}

const YearChecks& ChecksOfYear(const FiscalYearNode& year) {
  YearChecks& read = TheReads()[{year.year, year.folder}];
  if (read.read) return read;
  const std::string name = year.year;
  const std::string yy = name.size() >= 2 ? name.substr(name.size() - 2) : name;
  // The year's folder is this program's from the look for an unfinished
  // change to the last byte read, beside the loaded year's: no other
  // program's posting, restore, rollover or deletion there begins in
  // between and leaves a file read half old, half new. The read is short;
  // another program's open of that year at the same moment is refused as
  // in use, to be tried again, and loses nothing.
  // The folder opened once and held on that descriptor; every look and
  // read through it.
  HeldYearFolder held = year.folder[0] ? HeldYearFolder::Open(year.folder, yy) : HeldYearFolder();
  read = YearChecks{};
  const Outcome taken = year.folder[0] ? held.Hold() : Outcome::Failed(std::string(), EWOULDBLOCK);
  if (year.folder[0] && !held.IsOpen() && !held.Opened().NotThere()) {
    read.why = "its folder cannot be read now";
  } else if (!taken) {
    read.why = taken.Error() == EWOULDBLOCK ? "another program is using that year" : taken.Text();
  } else if (std::string change; HalfDoneOperationLeft(held.Year()) || !YearBooks(held.Year()).Waiting(&change)) {
    // A year operation stopped there is settled by whoever opens the year;
    // a journal that cannot be read may hold any change.
    read.why = "a change of its books was not finished";
  } else {
    // Read as the year's next open leaves them: a change committed to
    // their journal is part of them.
    const YearBooks books(held.Year());
    if (const auto bytes = WholeRecords(books, *YearFileOfPath(TransPath))) {
      // Whether a checkbook ran on into the year or started again is kept
      // in its accounts: without them the year's checks alone would decide
      // it, a guess that can end the chain early and propose a number an
      // older year used. Such a year cannot be read now, as one whose
      // checks cannot be.
      if (const auto records = WholeRecords(books, kAccountsFile)) {
        const auto* trans = reinterpret_cast<const BYTE*>(bytes->data());
        const auto* accounts = reinterpret_cast<const BYTE*>(records->data());
        read.accounts = ChecksInTransactionBytes(trans, bytes->size());
        read.runs = CheckbookRunsInAccountBytes(accounts, records->size(), std::atoi(name.c_str()));
        read.waiting = FirstChecksWaitedOn(
            trans, bytes->size(), CheckbookWaitsInAccountBytes(accounts, records->size(), std::atoi(name.c_str())));
        read.read = true;
      } else {
        read.why = "its accounts file is missing or damaged";
      }
    } else {
      read.why = "its transaction file is missing or damaged";
    }
  }
  return read;
}

const AccountChecks* YearBesideChecks(YearBeside which, LONG account) {
  const FiscalYearNode* year = which == YearBeside::kBefore ? PreviousYearNode() : NextYearNode();
  if (year == nullptr) return nullptr;
  const YearChecks& checks = ChecksOfYear(*year);
  return checks.read ? checks.Of(account) : nullptr;
}

bool FirstTellingOfUnreadYear(const std::string& year, LONG account) {
  return TheTold().insert({year, account}).second;
}

void ForgetPreviousYearChecks() {
  TheReads().clear();
  TheTold().clear();
}
