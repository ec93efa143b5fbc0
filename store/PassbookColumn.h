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

// What the passbook split asks at its close, with the carry-back preference
// on, when the unit keeps a share (the question box adds the question
// mark): Yes makes the passbooks' share the line's whole amount. The steps
// that move a leaving member's money to or from the unit's share quote it,
// since there the answer must be No.
inline constexpr char kCarryBackQuestion[] = "Do you want to carry the Passbooks' Share back as the new support total";
