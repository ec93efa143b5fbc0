// The checks of the other listed years: the years before the loaded one
// and, when it was opened again after its rollover, the years after it. A
// checkbook that runs on across year-ends writes its numbers in several of
// them, and a number one of them used is not another's to propose again
// (the rule is NextCheckNumber's, in store/TransQueries.h).
//
// Such a year's transaction file, and its accounts file for whether each
// checkbook runs on into it, are only read, never written, and only under
// its folder's lock, so that no other program's change or year
// operation on it begins while it is read; they are read as the year's
// next open leaves them (store/YearBooks.h), a change committed to its
// journal with them. A year another program holds, one with a year
// operation left half-done or a journal that cannot be read, and a file
// that is gone, unreadable or cut inside a record give no checks but the
// reason they cannot be read now: the proposal then tells it rather than
// going on as if that year had no check.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "common/ConfigFile.h"
#include "platform/base/types.h"
#include "store/CheckbookRun.h"

// The checks of one account in a transaction file: the number of its latest
// in date order, the lowest value a number of its has, and the value of
// every number its live checks have.
struct AccountChecks {
  std::string last;
  long lowest = 0;
  std::set<long> used;
};

// What one year's books hold of checks, when they could be read.
struct YearChecks {
  bool read = false;
  // Why they cannot be read now, when not `read`: words that follow "The
  // checks of FY2008 cannot be read now: ".
  std::string why;
  std::map<LONG, AccountChecks> accounts;
  // Whether each account's checkbook runs on into that year, as its record
  // there keeps it (store/CheckbookRun.h); an accounts file that cannot be
  // read keeps none, and the rule then reads the year from its checks.
  std::map<LONG, CheckbookRun> runs;
  // The number of the first check each account's decision there waits on
  // (saved while the books before that year could not be read).
  std::map<LONG, long> waiting;
  // The checks of `account`; null when it has none there.
  const AccountChecks* Of(LONG account) const;
  CheckbookRun RunOf(LONG account) const;
  std::optional<long> FirstWaitedOn(LONG account) const;
};

// The checks in the books of the listed year `year`. Books read are kept
// for the run until a year opens: a proposal asks at every new row. Books
// that cannot be read now are looked at again at the next ask: another
// program may have let go, a change there been finished.
const YearChecks& ChecksOfYear(const FiscalYearNode& year);

// Which year beside the loaded one: the year it follows (PreviousYearNode)
// or the one that follows it (NextYearNode).
enum class YearBeside { kBefore, kAfter };

// The checks of `account` in the year `which`; null when it has none there,
// there is no such year, or those books cannot be read now.
const AccountChecks* YearBesideChecks(YearBeside which, LONG account);

// Whether the treasurer is still to be told, in the register of `account`,
// that the books of `year` cannot be read now: true once per year and
// account until a year is opened.
bool FirstTellingOfUnreadYear(const std::string& year, LONG account);

// Forgets what was read of the other years, and what was told: a year is
// opened.
void ForgetPreviousYearChecks();

// The checks of each account in the bytes of a transaction file of whole
// records (a last record cut short is left out).
std::map<LONG, AccountChecks> ChecksInTransactionBytes(const BYTE* bytes, std::size_t size);
// The number of each account's first check its decision waits on, `waits`
// giving the transaction of each (CheckbookWaitsInAccountBytes), in the
// bytes of a transaction file as above: a live check of that account;
// an account whose transaction is none is left out.
std::map<LONG, long> FirstChecksWaitedOn(const BYTE* bytes, std::size_t size, const std::map<LONG, LONG>& waits);
