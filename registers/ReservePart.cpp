/*
 * Decides how many cents a support line moves its reserve by, which may differ from the line's
 * amount. For an unsplit line TakeReservePart writes reserveAmount, carrying over a held part or
 * asking when the amount has changed. For a split line SplitReservePart returns either the
 * caller's figure or the held one, found through HeldLine. Answers are kept in the edited
 * transaction, so the same question is not put twice.
 */
#include "registers/ReservePart.h"

#include <string>

#include "common/Money.h"
#include "common/Question.h"
#include "store/MemberReserves.h"

// The result points into `held`, so it lives no longer than that and its offset gives the slot.
const SupportLineRecord* HeldLine(const TransactionDetail& held, LONG lineNumber) {
  if (lineNumber < 0) return nullptr;
  for (const SupportLineRecord& l : held.lines)
    if (l.account != 0 && l.status == kStatusLive && l.line == lineNumber) return &l;
  return nullptr;
}

// With 10000 held and 4000 on the reserve this is true; with 10000 on the reserve the whole moved,
// so there is no part.
bool HoldsReservePart(const SupportLineRecord& held) {
  return held.reserveAccount != 0 && held.reserveAccount != held.account && !held.split &&
         held.reserveAmount != held.amount;
}

// The held figure stands only while the amount, reserve account, split terms and every member's
// share are unchanged; one difference returns `reserved`.
LONG SplitReservePart(const SupportLineRecord& line, const SplitRecord& split, const SubAccountRecord* shares,
                      LONG reserved, const TransactionDetail* held, LONG lineNumber) {
  const SupportLineRecord* h = held != nullptr ? HeldLine(*held, lineNumber) : nullptr;
  if (h == nullptr || !h->split || h->reserveAmount == reserved || h->reserveAccount != line.reserveAccount ||
      h->amount != line.amount)
    return reserved;
  // Splits and shares are indexed by the line's slot, not by its line number.
  const size_t slot = static_cast<size_t>(h - held->lines);
  const SplitRecord& s = held->splits[slot];
  if (s.amountPerUnit != split.amountPerUnit || s.rounding != split.rounding || s.unitShare != split.unitShare ||
      s.factor != split.factor)
    return reserved;
  for (int m = 0; m < kMemberSlots; ++m) {
    const SubAccountRecord& a = held->shares[slot][m];
    const SubAccountRecord& b = shares[m];
    if (a.units != b.units || a.cash != b.cash || a.accountAmount != b.accountAmount || a.memberRow != b.memberRow)
      return reserved;
  }
  return h->reserveAmount;
}

namespace {

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

// Yes keeps the part, No moves the reserve by the whole amount, Cancel
// saves nothing.
int AskPartKept(const SupportLineRecord& line, const SupportLineRecord& held) {
  const std::string text = "Amount:  This line moved reserve " + ReserveAccountNamed(static_cast<int>(held.reserveAccount)) +
                           " by " + Dollars(held.reserveAmount) + " of its " + Dollars(held.amount) +
                           ". Its amount is now " + Dollars(line.amount) + ".\n\nYes keeps " +
                           Dollars(held.reserveAmount) + " on the reserve, No moves it by the whole " +
                           Dollars(line.amount) + ", Cancel goes back to the amount.";
  return AskQuestion(text.c_str(), ANSWER_YES, ANSWER_CANCEL);
}

}  // namespace

bool TakeReservePart(SupportLineRecord& line, const SupportLineRecord* held, TransactionDetail& edit) {
  if (line.split) return true;
  if (line.reserveAccount == 0) {
    line.reserveAmount = 0;
    return true;
  }
  // The whole amount is the default that the early returns and a No answer leave in place.
  line.reserveAmount = line.amount;
  if (line.reserveAccount == line.account || held == nullptr || held->reserveAccount != line.reserveAccount ||
      !HoldsReservePart(*held))
    return true;
  if (line.amount == held->amount) {
    line.reserveAmount = held->reserveAmount;
    return true;
  }
  // A part the new amount no longer holds leaves nothing to ask: the
  // reserve moves by what the line now moves.
  if (held->reserveAmount >= 0 && line.amount >= 0 && held->reserveAmount >= line.amount) return true;
  // Holding 4000 of 10000, a new amount of 3000 never gets here, while 6000 asks: Yes gives 4000,
  // No 6000. The trailing 0 is the part, filled in after the answer and not compared.
  const TransactionDetail::ReservePartChosen asked{held->id,     held->line,          held->amount, held->reserveAmount,
                                                   line.amount, line.reserveAccount, 0};
  const auto same = [&](const TransactionDetail::ReservePartChosen& c) {
    return c.id == asked.id && c.line == asked.line && c.heldAmount == asked.heldAmount &&
           c.heldPart == asked.heldPart && c.amount == asked.amount && c.reserveAccount == asked.reserveAccount;
  };
  for (const auto& chosen : edit.reservePartsChosen)
    if (same(chosen)) {
      line.reserveAmount = chosen.part;
      return true;
    }
  switch (AskPartKept(line, *held)) {
    case ANSWER_YES: line.reserveAmount = held->reserveAmount; break;
    case ANSWER_NO: break;
    // Cancel records nothing and leaves the whole amount in the line, so the caller must stop on
    // false.
    default: return false;
  }
  edit.reservePartsChosen.push_back(asked);
  edit.reservePartsChosen.back().part = line.reserveAmount;
  return true;
}
