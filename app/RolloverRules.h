// What the rollover makes of each record of the loaded year when it builds
// the next year out of a copy of its files: the one statement of each
// rule, which the rollover's steps (app/RolloverSteps.cpp) write and which
// the question before a year is replaced (app/RolloverLosses.h) reads to
// tell what the replaced year holds that the rollover would not make
// again.
#pragma once

#include <string>
#include <vector>

#include "store/MemberStore.h"
#include "store/Records.h"

// The treasurer's choices for a rollover, as DoRollover takes them.
struct RolloverOptions {
  const char* firstMonth;  // "Jan" to "Dec" (any case)
  int firstMonthYear;
  int keepAll;      // keep the accounts whose balance is zero
  int budgetMode;   // 0 keep the old budgets, 1 made from the actual figures, 2 none
  int friendYears;  // 0 drops no friend, else the years without a gift that drop one
  const char* yearText;  // the new year, four digits
};

// The new year's first day (yyyymmdd) for its first month `firstMonth` of
// `year`.
std::string NewYearStart(const char* firstMonth, int year);

// The account record `a` of the loaded year (not deleted) as the new year
// holds it; true when the rollover drops it (its balance nothing, idle
// accounts not kept, none of 399, 599 and 900): its status then deleted.
// `liveItems`: the equipment items held, which account 399 counts.
bool RollAccount(AccountRecord& a, int keepAll, int liveItems);
// The equipment item `e` as the new year holds it: `leaving`, an item the
// key table marks removed, goes; a held one carries `carried` (what 399
// holds for it at the year's end, EquipmentBook::ItemNow).
void RollItem(EquipmentRecord& e, bool leaving, long long carried);
// The friend `f` as the new year holds it: each year's gift a place back,
// `newYearText` the newest year's label; true when dropped for `years`
// years without a gift (0: none is).
bool RollFriend(FriendRecord& f, int years, const char* newYearText);
// The member `m` whose key row has `keyStatus` (not deleted) as the new
// year holds it; true when dropped (one who left, not a subunit).
bool RollMember(MemberRow& m, char keyStatus);
// The participant `p` at `row` of the participants' file, of the live
// schedule at `scheduleRow` on `account`, as the new year holds it: what
// the member still owes and has paid at `newStart` by the loaded year's
// schedule and postings. `carried` false when it is no participant of
// that schedule (the record stays as it is). False after a failure
// (shown).
bool RollParticipant(ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                     bool* carried);
// What each member row (`amounts`, by row) holds in the live reserve
// account `account` as the new year opens: its opening reserve (the first
// of `records` naming it) and the year's activity, both counted by the
// one rule of what a line's shares carry (store/CarriedShares.h). A member
// who is not live (left, or deleted while the books still keep a reserve
// for the member, as the previous version's books may) holds nothing
// there in the new year: what the year closed with for the member (`freed`, by row,
// when not null) stays in the account as the unit's. False after a failure
// (shown).
bool MemberReservesCarried(LONG account, const std::vector<ReserveRecord>& records, std::vector<long long>* amounts,
                           std::vector<long long>* freed = nullptr);
