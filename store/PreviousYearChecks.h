// The checks of the year the loaded one was rolled over from: the first
// check of an account in a new year follows its last one in the year
// before, as the treasurer's checkbook does.
//
// That year's transaction file is only read, never written or locked, and
// only when nothing may be changing it: a year another program holds, one
// with a journal of a change not yet finished or a year operation left
// half-done, and a file that is gone, unreadable or cut inside a record
// give no answer (and no box), so the proposal goes on as if that year had
// no check.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "platform/base/types.h"

// The number of `account`'s latest check (a live transaction whose number is
// digits only), in date order, in the books of the year the loaded one
// follows (PreviousYearNode); false, `number` empty, when there is none or
// those books cannot be read now. The file is read once for every account
// and the answer kept for the run: a proposal asks at every new row.
bool PreviousYearLastCheck(LONG account, char (&number)[9]);

// Whether a live check of `account` in those books has the number `value`
// (leading zeros or not), so that a proposal that goes on from them never
// offers a number the checkbook used already. False when they cannot be
// read now, as above.
bool PreviousYearUsedCheck(LONG account, long value);

// Forgets what was read: a year is opened.
void ForgetPreviousYearChecks();

// The checks of one account in a transaction file: the number of its latest
// in date order, and the value of every number its live checks have.
struct AccountChecks {
  std::string last;
  std::set<long> used;
};

// The checks of each account in the bytes of a transaction file of whole
// records (a last record cut short is left out).
std::map<LONG, AccountChecks> ChecksInTransactionBytes(const BYTE* bytes, std::size_t size);
