#include "store/CheckbookRun.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "store/AccountStore.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"

namespace {

// The answers as the record keeps them, in the two low bits; the bits
// above hold the id + 1 of the transaction whose check decided (0: not
// known, as in a record kept before the check was kept with it). A check
// kept without an answer is the year's first, which the decision waits on;
// earlier versions read such a record as not decided.
constexpr LONG kKeptWaiting = 0;
constexpr LONG kKeptRunsOn = 1;
constexpr LONG kKeptStartsAgain = 2;
constexpr LONG kAnswerBits = 3;
constexpr int kDeciderShift = 2;

int LoadedYear() { return std::atoi(CurrentFiscalYear); }

// The row of the loaded year's live record of `account`; -1 when none.
int AccountRow(LONG account) {
  int pos = -1;
  if (!FindAcctIndex(static_cast<int>(account), &pos)) return -1;
  return AcctTable.byNumber[static_cast<size_t>(pos)];
}

// The loaded year's account record at `row`, read and written; false
// after a failure (shown).
bool ReadAccount(int row, AccountRecord* record) {
  if (ReadRecord(AcctFile, *record, row) == 1) return true;
  ShowStoreError(ERR_READ, "account", MSG_FAILURE);
  return false;
}
bool WriteAccount(BooksChange& change, int row, const AccountRecord& record) {
  if (WriteRecord(change, AcctFile, record, row)) return true;
  ShowStoreError(ERR_WRITE, "account", MSG_FAILURE);
  return false;
}

}  // namespace

CheckbookRun RunOfFirstCheck(long first, const std::set<long>& before) {
  if (before.empty()) return CheckbookRun::kRunsOn;
  if (first == 1 || first <= *before.begin() || before.count(first) != 0) return CheckbookRun::kStartsAgain;
  return CheckbookRun::kRunsOn;
}

CheckbookRun RunOfYearsChecks(const std::set<long>& checks, const std::set<long>& before) {
  if (before.empty()) return CheckbookRun::kRunsOn;
  for (long n : checks)
    if (n > *before.begin() && before.count(n) != 0) return CheckbookRun::kStartsAgain;
  return CheckbookRun::kRunsOn;
}

CheckbookRun RunTakenBack(CheckbookRun kept, const std::set<long>& others, const std::set<long>* before) {
  if (others.empty()) return CheckbookRun::kNotDecided;
  if (kept == CheckbookRun::kRunsOn) return CheckbookRun::kRunsOn;
  if (before == nullptr) return CheckbookRun::kNotDecided;
  if (kept != CheckbookRun::kStartsAgain) return RunOfYearsChecks(others, *before);
  // A book begun again: each check left is of it, and could have begun it
  // as its first.
  for (long n : others)
    if (RunOfFirstCheck(n, *before) == CheckbookRun::kStartsAgain) return CheckbookRun::kStartsAgain;
  return CheckbookRun::kRunsOn;
}

CheckbookRun KeptCheckbookRun(const AccountRecord& record, int year) {
  if (record.checkbookYear != year || record.checkbookRun < 0) return CheckbookRun::kNotDecided;
  switch (record.checkbookRun & kAnswerBits) {
    case kKeptRunsOn: return CheckbookRun::kRunsOn;
    case kKeptStartsAgain: return CheckbookRun::kStartsAgain;
    default: return CheckbookRun::kNotDecided;
  }
}

LONG CheckbookRunDecidedBy(const AccountRecord& record, int year) {
  if (KeptCheckbookRun(record, year) == CheckbookRun::kNotDecided) return -1;
  return (record.checkbookRun >> kDeciderShift) - 1;
}

void KeepCheckbookRun(AccountRecord* record, int year, CheckbookRun run, LONG decidedBy) {
  record->checkbookYear = year;
  const LONG decider = decidedBy >= 0 && decidedBy <= kMaxTransId ? decidedBy + 1 : 0;
  record->checkbookRun = (run == CheckbookRun::kRunsOn ? kKeptRunsOn : kKeptStartsAgain) | (decider << kDeciderShift);
}

LONG CheckbookRunWaitsOn(const AccountRecord& record, int year) {
  if (record.checkbookYear != year || record.checkbookRun <= 0 || (record.checkbookRun & kAnswerBits) != kKeptWaiting)
    return -1;
  return (record.checkbookRun >> kDeciderShift) - 1;
}

void KeepCheckbookRunWaiting(AccountRecord* record, int year, LONG first) {
  record->checkbookYear = year;
  record->checkbookRun = first >= 0 && first <= kMaxTransId ? (first + 1) << kDeciderShift : 0;
}

namespace {

// The loaded year's record of `account`; false when there is none or it
// cannot be read (no year's books open: the window runs without a year).
bool LoadedAccountRecord(LONG account, AccountRecord* record) {
  const int row = AcctFile != nullptr ? AccountRow(account) : -1;
  return row >= 0 && ReadRecord(AcctFile, *record, row) == 1;
}

}  // namespace

CheckbookRun LoadedCheckbookRun(LONG account) {
  AccountRecord record;
  if (!LoadedAccountRecord(account, &record)) return CheckbookRun::kNotDecided;
  return KeptCheckbookRun(record, LoadedYear());
}

LONG LoadedCheckbookRunDecidedBy(LONG account) {
  AccountRecord record;
  if (!LoadedAccountRecord(account, &record)) return -1;
  return CheckbookRunDecidedBy(record, LoadedYear());
}

LONG LoadedCheckbookRunWaitsOn(LONG account) {
  AccountRecord record;
  if (!LoadedAccountRecord(account, &record)) return -1;
  return CheckbookRunWaitsOn(record, LoadedYear());
}

std::map<LONG, LONG> CheckbookWaitsInAccountBytes(const BYTE* bytes, std::size_t size, int year) {
  std::map<LONG, LONG> waits;
  AccountRecord r;
  for (std::size_t row = 0; (row + 1) * kAccountRecordSize <= size; ++row) {
    Unpack(bytes + row * kAccountRecordSize, r);
    if (r.status == kStatusDeleted) continue;
    if (const LONG first = CheckbookRunWaitsOn(r, year); first >= 0) waits[r.number] = first;
  }
  return waits;
}

std::map<LONG, CheckbookRun> CheckbookRunsInAccountBytes(const BYTE* bytes, std::size_t size, int year) {
  std::map<LONG, CheckbookRun> runs;
  AccountRecord r;
  for (std::size_t row = 0; (row + 1) * kAccountRecordSize <= size; ++row) {
    Unpack(bytes + row * kAccountRecordSize, r);
    if (r.status == kStatusDeleted) continue;
    if (const CheckbookRun run = KeptCheckbookRun(r, year); run != CheckbookRun::kNotDecided) runs[r.number] = run;
  }
  return runs;
}

int DecideCheckbookRun(BooksChange& change, const TransactionRecord& t) {
  if (!IsDigitNumber(t.number)) return 1;
  const int row = AccountRow(t.account);
  if (row < 0) return 1;
  AccountRecord record;
  if (!ReadAccount(row, &record)) return 0;
  const int year = LoadedYear();
  if (KeptCheckbookRun(record, year) != CheckbookRun::kNotDecided) return 1;
  const NumbersBefore before = NumbersBeforeLoadedYear(t.account);
  // A decision waiting on the year's first check is made from it as it
  // stands, once the books before can be read.
  if (const LONG first = CheckbookRunWaitsOn(record, year); first >= 0) {
    const std::optional<long> number =
        first == t.id ? std::optional<long>(std::atol(t.number)) : OwnCheckNumber(t.account, first);
    if (number) {
      if (!before.numbers) return 1;
      KeepCheckbookRun(&record, year, RunOfFirstCheck(*number, *before.numbers), first);
      return WriteAccount(change, row, record) ? 1 : 0;
    }
    // Its check is no longer one of the year's checks of the account: the
    // year is read from the checks it holds, and what is kept below
    // replaces the waiting decision whole.
  }
  // A year holding checks entered before any decided it is read from them,
  // as it was read until now; else this check is its first.
  const std::optional<OwnCheck> lowest = LowestOwnCheck(t.account, t.id);
  if (!before.numbers) {
    // Which book the first check begins or goes on with is not known
    // without the books before: the decision waits on it.
    if (lowest) return 1;
    KeepCheckbookRunWaiting(&record, year, t.id);
    return WriteAccount(change, row, record) ? 1 : 0;
  }
  const CheckbookRun run = lowest ? RunOfYearsChecks(OwnCheckNumbers(t.account, t.id), *before.numbers)
                                  : RunOfFirstCheck(std::atol(t.number), *before.numbers);
  KeepCheckbookRun(&record, year, run, lowest ? lowest->id : t.id);
  return WriteAccount(change, row, record) ? 1 : 0;
}

namespace {

// What a change of the check of `was` to `now` (null: its deletion) does
// to it, in the words of a refusal.
const char* ChangeOfCheck(const TransactionRecord& was, const TransactionRecord* now) {
  if (now == nullptr) return "deleted";
  return now->account != was.account ? "moved to another account" : "renumbered";
}

}  // namespace

int TakeBackCheckbookRun(BooksChange& change, const TransactionRecord& was, const TransactionRecord* now) {
  if (!IsDigitNumber(was.number)) return 1;
  if (now != nullptr && now->account == was.account && SameTransactionNumber(now->number, was.number)) return 1;
  const int row = AccountRow(was.account);
  if (row < 0) return 1;
  AccountRecord record;
  if (!ReadAccount(row, &record)) return 0;
  const int year = LoadedYear();
  // Only the decision this very check made, or waits on: one made from
  // another check stands while that check does.
  const bool waiting = CheckbookRunWaitsOn(record, year) == was.id;
  if (!waiting && CheckbookRunDecidedBy(record, year) != was.id) return 1;
  CheckbookRun kept = KeptCheckbookRun(record, year);
  record.checkbookYear = record.checkbookRun = 0;
  if (const std::optional<OwnCheck> lowest = LowestOwnCheck(was.account, was.id)) {
    // The books before are read only where the answer can hang on them.
    NumbersBefore before;
    if (kept != CheckbookRun::kRunsOn) {
      before = NumbersBeforeLoadedYear(was.account);
      if (!before.numbers) {
        char text[640];
        std::snprintf(text, sizeof text,
                      "Whether account %ld's checkbook of FY%d goes on from the checks before it or starts again "
                      "rests on check %.8s, and the checks of FY%s cannot be read now: %s.\n\n"
                      "Without them it cannot be decided again from the year's other checks, so check %.8s is not "
                      "%s. Nothing was changed: do it again once FY%s can be read.",
                      static_cast<long>(was.account), year, was.number, before.year.c_str(), before.why.c_str(),
                      was.number, ChangeOfCheck(was, now), before.year.c_str());
        DispMessage(text, MSG_WARNING);
        return 0;
      }
      // A decision that waited is first made as its check decides.
      if (waiting) kept = RunOfFirstCheck(std::atol(was.number), *before.numbers);
    }
    const CheckbookRun run =
        RunTakenBack(kept, OwnCheckNumbers(was.account, was.id), before.numbers ? &*before.numbers : nullptr);
    if (run != CheckbookRun::kNotDecided) KeepCheckbookRun(&record, year, run, lowest->id);
  }
  return WriteAccount(change, row, record) ? 1 : 0;
}
