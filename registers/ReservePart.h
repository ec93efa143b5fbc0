// A support line's reserve part: what of its amount moves its reserve
// account. A line the screens make draws its whole amount from the reserve
// chosen for it, but the books may hold a line that draws only a part
// (books of earlier versions, the sample unit's camp-store check): that
// part is the treasurer's, shown on no screen, and a save keeps it unless
// the treasurer changed what it rests on. The transaction form, the
// register grid and both support-line dialogs take a line's part here.
#pragma once

#include "store/TransStore.h"

// The line numbered `lineNumber` as `held` (the transaction as the books
// hold it, loaded by the screen) holds it; nullptr for a new line, or one
// the books do not hold.
const SupportLineRecord* HeldLine(const TransactionDetail& held, LONG lineNumber);

// Whether `held` moves its reserve by less or more than its whole amount,
// on a reserve other than its own account and without a passbook split
// (whose part its split gives).
bool HoldsReservePart(const SupportLineRecord& held);

// Sets the reserve part of `line` (its reserve account and amount as they
// are to be saved; a line with a passbook split is its split's, and left
// alone): none without a reserve; the whole amount for a reserve that is
// its own account, for a line the books do not hold (`held` null), one
// they hold on another reserve, or one whose whole amount they move; the
// part the books hold while its amount stays theirs. Where the amount
// changed on a line whose part the books hold, the treasurer is asked,
// naming the line's amount then and now and the part, whether the part
// stays (the default) or the whole new amount moves the reserve; a part
// that the new amount no longer holds becomes that amount. The answer
// stays with `edit` (`reservePartsChosen`) for the same figures. False
// when the treasurer cancels: nothing is saved, and the screen goes back
// to the amount.
bool TakeReservePart(SupportLineRecord& line, const SupportLineRecord* held, TransactionDetail& edit);

// The reserve part of a line with a passbook split: what its split
// reserves (`reserved`, SumPassbookSplit of `split` and `shares`). The
// books may hold one that moves its reserve otherwise (books an earlier
// version converted without parting the line, which the integrity check
// asks about): while its amount, its reserve and its split are as `held`
// (the transaction as the books hold it; null for a new one) holds the
// line numbered `lineNumber`, it keeps the part the books hold, as the
// check does until the treasurer says otherwise.
LONG SplitReservePart(const SupportLineRecord& line, const SplitRecord& split, const SubAccountRecord* shares,
                      LONG reserved, const TransactionDetail* held, LONG lineNumber);
