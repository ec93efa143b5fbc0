/*
 * Works in two passes over the same shares, reserve figures first and payments after, appending
 * both to one list. Either pass can be skipped, so the result may be empty.
 */
#include "store/CarriedShares.h"

#include <algorithm>

#include "store/AcctClass.h"
#include "store/KeyTable.h"

bool LineCarriesShares(char lineStatus, bool transactionLive) { return lineStatus == kStatusLive && transactionLive; }

bool TakesIntoNextYear(LONG memberRow) {
  // The range tests must come first: a row of -1 cast to size_t would index far outside the keys.
  return memberRow >= 0 && memberRow < MemberTable.rowCount &&
         MemberTable.keys[static_cast<std::size_t>(memberRow)].status == kStatusLive;
}

std::vector<CarriedShare> CarriedSharesOfLine(LONG lineAccount, LONG reserveAccount, const SplitRecord& split,
                                              const SubAccountRecord* shares, std::size_t count,
                                              const std::set<LONG>* participants) {
  std::vector<CarriedShare> out;
  if (reserveAccount != 0 && GetAcctClass(reserveAccount) == 'R') {
    for (std::size_t i = 0; i < count; ++i) {
      const SubAccountRecord& s = shares[i];
      // Matching on the row alone suffices because only 'R' entries exist yet; rows 4, 7, 4 give
      // two.
      const bool counted = std::any_of(out.begin(), out.end(), [&](const CarriedShare& c) {
        return c.memberRow == s.memberRow;
      });
      if (counted) continue;
      out.push_back({'R', reserveAccount, s.memberRow,
                     SignedAmount(reserveAccount, lineAccount, split.factor, s.cash, s.accountAmount), split.factor,
                     TakesIntoNextYear(s.memberRow)});
    }
  }
  // An empty set differs from null: payments are still listed, none carried.
  if (participants == nullptr) return out;
  const bool expense = GetAcctClass(lineAccount) == 'E';
  for (std::size_t i = 0; i < count; ++i) {
    const SubAccountRecord& s = shares[i];
    const long long paid = static_cast<long long>(s.cash) + s.accountAmount;
    // Repeated members are not merged: expense payments of 30 and 20 give -30 and -20.
    out.push_back({'P', lineAccount, s.memberRow, expense ? -paid : paid, split.factor,
                   participants->count(s.memberRow) != 0});
  }
  return out;
}
