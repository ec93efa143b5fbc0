// The one question about the members' reserves that every change of them
// asks before it is made: a save of a transaction or of one of its lines
// on any screen, the deletion of one of its lines, the deletion of the
// transaction, a reserve's close-out, and the save of a reserve account's
// opening reserves. Each member's reserve the change takes below zero on
// some day, lower than it stands there now (judged by date:
// ReservesTakenBelowZero and OpeningReservesTakenBelowZero,
// store/MemberReserves.h), is asked about naming the member, the reserve,
// the amounts, and where and from when until when it would stand lowest.
#pragma once

#include <string>

#include "store/MemberReserves.h"
#include "store/TransStore.h"

// What is done to the transaction, for the words of the question.
enum class ReserveChange {
  kSave,        // the transaction, or one of its lines, saved
  kDeleteLine,  // one of its lines deleted on the screen
  kDelete,      // the transaction deleted
  kCloseOut,    // a reserve's close-out posted
  kOpening,     // a reserve account's opening reserves saved
};

// The question about `taken`, made by `change`: what the share takes, or
// what the transaction gave the reserve and gives it now, and on which
// day; what the reserve holds; where it would stand lowest, from which day
// until which. Without the "?".
std::string ReserveQuestion(const ReserveTaken& taken, ReserveChange change);

// Asks about each member's reserve that `work`, saved in place of the
// stored transaction `storedId` (-1: none), or the deletion of that
// transaction (`work` null, `change` kDelete), takes below zero. An answer
// given for the same figures earlier in the edit (`work->reservesAllowed`)
// stands. True when each is answered Yes (kept in `work->reservesAllowed`);
// false on No, `line` (may be null) getting the line whose passbook split
// moves the reserve refused, for the screen to return to; false after a
// failure (shown).
bool AskReservesTakenBelowZero(TransactionDetail* work, LONG storedId, ReserveChange change, int* line);

// Asks about each member's reserve in the reserve account `account` that
// its opening reserves saved as `shares` for the members at `memberRows`
// (`count`; none: its passbook split discarded) take below zero. True
// when each is answered Yes; false on No or after a failure (shown).
bool AskOpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares);
