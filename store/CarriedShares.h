// What one line of a year's transactions moves of the figures its members'
// shares carry into the next year, which no record of the year holds: a
// member's reserve in a reserve account (its opening is a reserve record)
// and what a participant paid on an account a schedule runs on (what the
// participant still owes there opens the next year). The one rule the
// rollover counts by (the members' reserves and the participants' dues it
// works out, store/CarriedFigures.h, through SumSplitsForAcct and
// GetParticipantDues, store/Queries.h) and the later year's notice compares
// before and after a change (store/LaterYearNotice.h), so that a change
// is told as moving the later year's openings exactly when a rollover
// would have opened it otherwise.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "store/Records.h"

// Whether a line counts at all: a live line of a live transaction (a line
// the books left live under a deleted transaction counts nothing).
bool LineCarriesShares(char lineStatus, bool transactionLive);

// Whether the member at `memberRow` takes what the shares moved into the
// next year: a live member. One who left, or was deleted while the books
// keep a reserve for the member, takes nothing there (what the year moved
// of such a member's reserve stays in the account as the unit's).
bool TakesIntoNextYear(LONG memberRow);

// One figure a line's shares move.
struct CarriedShare {
  char kind = 0;      // 'R': the member's reserve in `account`; 'P': what the member paid on `account`
  LONG account = 0;
  LONG memberRow = -1;
  long long amount = 0;  // signed by the account's class and the split's direction
  LONG factor = 0;       // the split's factor: the figure moves by amount times factor
  bool carried = false;  // the member takes it into the next year (TakesIntoNextYear)
  bool operator==(const CarriedShare&) const = default;
};

// What the shares `shares` (`count` of them, as the books hold them in
// row order) of the split `split` of a counted line on `lineAccount`
// whose reserve account is `reserveAccount` (0: none) move:
// - in a reserve account (class R) the line names, each member's reserve
//   once, by the first share naming the member (a member's further shares
//   of the line move nothing there), by its SignedAmount (store/AcctClass.h);
// - on `lineAccount` when a live schedule runs on it (`participants` not
//   null), what each share paid (cash and passbook alike), turned on an
//   expense account: carried for a member in `participants`, the member
//   rows whose participation in a live schedule on the account the next
//   year holds with its dues (ParticipationCarried, store/CarriedFigures.h);
//   a payment of anyone else opens nothing there.
// Members who do not take the figure into the next year are handed too,
// `carried` false: the year's own figures count them.
std::vector<CarriedShare> CarriedSharesOfLine(LONG lineAccount, LONG reserveAccount, const SplitRecord& split,
                                              const SubAccountRecord* shares, std::size_t count,
                                              const std::set<LONG>* participants);
