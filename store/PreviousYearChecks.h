// The checks of the years beside the loaded one: the year it was rolled
// over from and, when it was opened again after its rollover, the year it
// was rolled over into. A checkbook that runs on across the year-end
// writes its numbers in both, and a number one of them used is not the
// other's to propose again (the rule is NextCheckNumber's, in
// store/TransQueries.h).
//
// Such a year's transaction file is only read, never written, and only
// under its folder's lock, so that no other program's change or year
// operation on it begins while it is read: a year another program holds,
// one with a journal of a change not yet finished or a year operation left
// half-done, and a file that is gone, unreadable or cut inside a record
// give no answer (and no box), so the proposal goes on as if that year had
// no check.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/base/types.h"

// The checks of one account in a transaction file: the number of its latest
// in date order, the lowest value a number of its has, and the value of
// every number its live checks have.
struct AccountChecks {
  std::string last;
  long lowest = 0;
  std::set<long> used;
};

// Which year beside the loaded one: the year it follows (PreviousYearNode)
// or the one that follows it (NextYearNode).
enum class YearBeside { kBefore, kAfter };

// The checks of `account` (live transactions whose numbers are digits only)
// in the books of the year `which`; null when it has none there, there is
// no such year, or those books cannot be read now. The file is read once
// for every account and the answer kept for the run: a proposal asks at
// every new row.
const AccountChecks* YearBesideChecks(YearBeside which, LONG account);

// The number of `account`'s latest check, in date order, in the books of
// the year the loaded one follows; false, `number` empty, when there is
// none or those books cannot be read now.
bool PreviousYearLastCheck(LONG account, char (&number)[9]);

// Forgets what was read of either year: a year is opened.
void ForgetPreviousYearChecks();

// The checks of each account in the bytes of a transaction file of whole
// records (a last record cut short is left out).
std::map<LONG, AccountChecks> ChecksInTransactionBytes(const BYTE* bytes, std::size_t size);
