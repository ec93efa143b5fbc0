// Which amount of a member's share makes up the members' part of a passbook
// split, and so what the unit keeps of the line. The split dialog offers
// this column first and the integrity check recomputes the unit's share by
// it: both must agree with what the posting moves.
#pragma once

#include "store/Records.h"

// The factor of a line's split: the transaction's factor seen from the
// register's class (+1 when money comes in to the unit, -1 when it goes out).
int PassbookSplitFactor(int registerAccount, int transactionFactor);

// Money coming in is brought by the members in cash; money going out is
// taken from their passbooks. The reserve allocation register moves
// passbook amounts only.
bool PassbookCashIsStandard(int splitFactor, int registerAccount);

// The member's part of a share in the standard column.
inline long StandardShare(const SubAccountRecord& share, bool cashStandard) {
  return cashStandard ? share.cash : share.accountAmount;
}
