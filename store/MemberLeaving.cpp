#include "store/MemberLeaving.h"

#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/PassbookColumn.h"

namespace {

std::string Dollars(long cents) { return static_cast<const char*>(FormatDollars(cents, 0)); }

// The question a passbook split asks at its close, with the carry-back
// preference on, when the unit keeps a share: its default, Yes, would make
// the passbooks' share the line's whole amount, so the steps that leave
// the unit's share taking or giving the money say to answer No.
std::string AnswerCarryBackNo() {
  return std::string("If the Passbook Split asks at Close \"") + kCarryBackQuestion + "?\", answer No";
}

// The money in the passbook, with the steps that bring it to nothing as the
// treasurer types them: the register, the type and amount, the support
// account and the signed amounts of the passbook split. The money goes to
// or comes from the member (a refund, a payment; a subunit has no one to
// refund), or moves between this passbook and the scout's subunit's (when
// that keeps one; a subunit is made without one) or the unit's share. A
// move passes no money through a bank: a deposit of 0.00 whose split gives
// one passbook what it takes from the other, the unit's share taking or
// giving what no passbook does. A split moves a passbook by its amounts as
// typed in a deposit (the Cash column) and by their opposite in a
// withdrawal (the Account column); dues count a split their own way and a
// reserve's split moves no balance, so the support account is any other
// income or expense account. Its line keeps no reserve: the split would
// move the member's reserve there by the same amounts (and a register
// fills in the reserve last saved with the support account).
std::string PassbookSteps(long balance, bool toSubunit, const std::string& onMember, bool subunit) {
  const long cents = balance < 0 ? -balance : balance;
  const std::string amount = Dollars(cents);
  const std::string typed = FormatCents(cents), negated = FormatCents(-cents);
  const std::string support = " whose Support Account is an income or expense account other than dues (" +
                              std::to_string(kDuesAccount) + ") and whose Reserve Account is left empty, with ";
  const std::string subunitLine = std::string(" on the ") + SubunitWord + "'s line";
  const std::string unitShare = std::string("the ") + UnitNoun + "'s Share";
  const std::string others = (toSubunit ? std::string("the ") + SubunitWord + " or the " : std::string("the ")) + UnitWord;
  const bool holds = balance > 0;
  const std::string state = holds ? "The passbook holds " + amount : "The passbook is " + amount + " short";
  std::string ways = holds ? "move it to " + others : "move the money from " + others;
  if (!subunit) ways = (holds ? "refund it to the member, or " : "take a payment from the member, or ") + ways;
  const std::string direct = holds ? "To refund it: in a bank account's register, a Withdrawal of " + typed
                                   : "To take a payment: in a bank account's register, a Deposit of " + typed;
  const std::string toShare = holds ? "goes to " + unitShare : "comes out of " + unitShare;
  std::string move = "To move it: in any bank account's register, a Deposit of 0.00" + support +
                     (holds ? negated : typed) + onMember;
  if (toSubunit)
    move += " and " + (holds ? typed : negated) + subunitLine + "; with nothing" + subunitLine + ", the " + typed +
            " " + toShare;
  else
    move += ": the " + typed + " " + toShare;
  return state + ".  To bring it to $0.00, " + ways + ".\n\n" + (subunit ? "" : direct + support + typed + onMember + ".\n\n") +
         move + ".  " + AnswerCarryBackNo() + ".";
}

// "The reserve in account 710 (Camp Reserve) holds $30.00 for the member."
std::string ReserveHeld(const MemberReserve& r) {
  const std::string amount = Dollars(static_cast<long>(r.amount));
  return "The reserve in account " + ReserveAccountNamed(r.account) +
         (r.amount > 0 ? " holds " + amount + " for the member." : " is below zero for the member: " + amount + ".");
}

// What a reserve account holds for the member, with the steps that clear
// it in the reserve allocation register (900), whose passbook split moves
// the reserves by its Account column: the member's share given back to
// the unit's share of the same reserve (an allocation of 0.00), or taken
// out of the reserve with it.
std::string ReserveSteps(const MemberReserve& r, const std::string& onMember) {
  const std::string account = std::to_string(r.account);
  const std::string typed = FormatCents(static_cast<long>(r.amount)), negated = FormatCents(-static_cast<long>(r.amount));
  return ReserveHeld(r) + "  To clear it: in the Reserve Allocation register (account " +
         std::to_string(kReserveAllocationAccount) + "), an Allocation of 0.00 whose Support Account is " + account +
         ", with " + negated + onMember + ": the " + typed + " stays in account " + account + " as the " + UnitNoun +
         "'s Share (an Allocation of " + negated + " takes it out of the reserve instead).  " + AnswerCarryBackNo() +
         ".";
}

std::string OnMembersLine(bool subunit) {
  return subunit ? std::string(" on this ") + SubunitWord + "'s line of its Passbook Split"
                 : std::string(" on this member's line of its Passbook Split");
}

}  // namespace

int MemberHoldingsOf(const MemberRow& member, int row, MemberHoldings* out) {
  *out = MemberHoldings{};
  out->balance = member.currentBalance;
  out->entries = member.transCount;
  return row < 0 || MemberReservesOf(row, &out->reserves) ? 1 : 0;
}

std::string LeavingRefusal(const char* field, const char* who, int row, bool toSubunit, bool subunit,
                           const MemberHoldings& held) {
  const std::string onMember = OnMembersLine(subunit);
  const std::string entering = std::string("Must be $0.00 before entering a '") + field + "'";
  std::string passbook, reserved;
  if (held.balance != 0)
    passbook = "Current Balance:  " + entering + "\n\n" + PassbookSteps(held.balance, toSubunit, onMember, subunit);
  for (const MemberReserve& r : held.reserves)
    if (r.amount > 0) reserved += (reserved.empty() ? "" : "\n\n") + ReserveSteps(r, onMember);
  // A reserve below zero is no fund reserved: the member was paid more than
  // was held, and is told so with what to mend.
  const std::string below = ReserveBelowZeroText(who, row, held.reserves);
  if (passbook.empty() && reserved.empty() && below.empty()) return "";
  std::string text = passbook;
  if (!reserved.empty() || (!passbook.empty() && !below.empty()))
    text += (text.empty() ? "" : "\n\n") + std::string("Reserves:  ") + entering + "\n\n" + reserved +
            (reserved.empty() || below.empty() ? "" : "\n\n") + below;
  else if (!below.empty())
    text = std::string(field) + ":  " + below;
  return text + "\n\nThen enter the " + field + " again.";
}

std::vector<std::string> HoldingsGrounds(const MemberHoldings& held) {
  std::vector<std::string> grounds;
  if (held.balance > 0) grounds.push_back("The passbook holds " + Dollars(held.balance) + ".");
  if (held.balance < 0) grounds.push_back("The passbook is " + Dollars(-held.balance) + " short.");
  if (held.entries != 0)
    grounds.push_back(std::to_string(held.entries) + (held.entries == 1 ? " passbook entry names" : " passbook entries name") +
                      " the member.");
  for (const MemberReserve& r : held.reserves) grounds.push_back(ReserveHeld(r));
  return grounds;
}

std::string DeletionRefusal(const MemberRow& member, const char* screen, const MemberHoldings& held) {
  const std::vector<std::string> grounds = HoldingsGrounds(held);
  if (grounds.empty()) return "";
  const bool subunit = member.type == 2;
  const std::string name = subunit ? std::string(member.subunit) : std::string(member.firstName) + " " + member.lastName;
  const std::string field = subunit ? "Date Closed" : "Date Left";
  std::string text = name + " cannot be deleted while the books hold these for the member:";
  for (const std::string& g : grounds) text += "\n\n" + g;
  if (!member.dateLeft[0])
    return text + "\n\nA member the books hold money or entries for stays in them: enter a " + field + " in " +
           screen + " instead, which says how to bring the passbook and each reserve to $0.00.";
  // The member has left already: the date is there, and entering it is no
  // way on.
  char date[32];
  FormatDate(member.dateLeft, DF_YYYYMMDD, ShownDateCode(DF_YYYYMMDD), date);
  text += "\n\n" + name + (subunit ? " has closed" : " has left") + " (" + field + " " + date + " in " + screen + ")";
  if (held.balance == 0 && !held.Reserved())
    return text + " and stays in the books, as " + (subunit ? "closed" : "a member who left") +
           ", while they hold passbook entries for the member: nothing more needs doing.";
  return text + ", but not all the books hold for the member is at $0.00: OK in " + screen + ", with the " + field +
         " as it stands, says how to bring the passbook and each reserve to $0.00.";
}
