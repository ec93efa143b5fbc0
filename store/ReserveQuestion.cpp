#include "store/ReserveQuestion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "common/Question.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/TableQueries.h"
#include "store/TransStore.h"

namespace {

std::string MemberNamed(int row) {
  if (row < 0 || row >= MemberTable.rowCount) return "A member";
  char name[96] = "";
  FormatPersonName("", 0, MemberTable.keys[static_cast<size_t>(row)], "", name);
  return name;
}

// "700 (Summer Camp)".
std::string AccountNamed(int account) {
  const AcctKey* k = AccountKeyOf(account);
  if (k == nullptr) return std::to_string(account);
  return std::to_string(account) + " (" + std::string(k->name, strnlen(k->name, sizeof k->name)) + ")";
}

std::string Dollars(long long cents) { return FormatDollars(static_cast<long>(cents), 0).GetString(); }

bool SameFigures(const ReserveTaken& a, const ReserveTaken& b) {
  return a.memberRow == b.memberRow && a.account == b.account && a.reserved == b.reserved && a.taken == b.taken &&
         a.stored == b.stored && a.date == b.date && a.low.balance == b.low.balance && a.low.day == b.low.day &&
         a.low.until == b.low.until && a.held == b.held;
}

// A day as the questions tell it, the year's opening as its first day.
std::string Day(const std::string& day) {
  return FormatDateShort(day.empty() ? FiscalStartDate : day.c_str(), DF_YYYYMMDD);
}

// What the transaction does to the reserve once changed: "takes $5.00
// from it on 03/15/08", "gives it $5.00 on 05/01/08", "gives it nothing".
std::string MoveAfter(const ReserveTaken& t) {
  if (t.taken > 0) return "takes " + Dollars(t.taken) + " from it on " + Day(t.date);
  return t.taken < 0 ? "gives it " + Dollars(-t.taken) + " on " + Day(t.date) : std::string("gives it nothing");
}

// Where the reserve would stand lowest, and how long: ": the reserve
// would stand below zero, at ($8.00) from 04/01/09 until 05/01/09".
std::string LowAfter(const ReserveTaken& t) {
  return ": the reserve would stand below zero, at " + Dollars(t.low.balance) + " from " + Day(t.low.day) +
         (t.low.until.empty() ? std::string(" on") : " until " + Day(t.low.until));
}

// Where the reserve is one a screen filled in for the line, nobody having
// chosen it there: that, and the way to take nothing from it.
std::string ProposedAside(const ReserveTaken& t, const ProposedReserve* proposed) {
  if (proposed == nullptr || proposed->line != t.line || proposed->account != t.account) return std::string();
  const std::string account = std::to_string(t.account);
  return "\n\nReserve account " + account + " was filled in on the line of support account " +
         AccountNamed(proposed->support) + " as the reserve last saved with that account; nobody chose it for this "
         "line.  To take nothing from account " + account + ", answer No and choose the blank at the top of " +
         proposed->field + "'s list.";
}

}  // namespace

std::string ReserveQuestion(const ReserveTaken& t, ReserveChange change, const ProposedReserve* proposed) {
  const std::string member = MemberNamed(t.memberRow);
  const std::string after = LowAfter(t) + "." + ProposedAside(t, proposed) + "\n\nDo you want to ";
  if (change == ReserveChange::kOpening)
    return "Passbook split:  " + member + "'s reserve in account " + AccountNamed(t.account) + " holds " +
           Dollars(t.Now()) + ", with an opening reserve of " + Dollars(-t.stored) + "; saved with " +
           (t.taken == 0 ? std::string("none") : "an opening reserve of " + Dollars(-t.taken)) + after +
           "save the account so";
  if (change == ReserveChange::kRemoved)
    return "Passbook split:  " + member + "'s reserve in account " + AccountNamed(t.account) + " holds " +
           Dollars(t.Now()) + ", with an opening reserve of " + Dollars(-t.stored) +
           " that the account keeps without a passbook split; removed" + after + "remove it";
  const char* const ask = change == ReserveChange::kDelete       ? "delete the transaction"
                          : change == ReserveChange::kDeleteLine ? "delete the line"
                          : change == ReserveChange::kCloseOut   ? "close out the reserve so"
                                                                 : nullptr;
  // A share that takes of the reserve where the transaction as stored gave
  // it nothing: what the reserve holds without it on the day it would
  // stand lowest.
  if (t.stored >= 0)
    return "Passbook split:  " + member + "'s share takes " + Dollars(t.taken) + " from reserve account " +
           AccountNamed(t.account) + ", which holds " + Dollars(t.held) + " for " + member + " on " + Day(t.low.day) +
           after + (ask ? ask : "save the share as it is");
  // The transaction as stored gave the reserve what the change takes back,
  // or gives it later.
  const char* const how = change == ReserveChange::kDelete       ? "deleted"
                          : change == ReserveChange::kDeleteLine ? "with the line deleted"
                                                                 : "saved so";
  return "Passbook split:  " + member + "'s reserve in account " + AccountNamed(t.account) + " holds " +
         Dollars(t.Now()) + ", with the " + Dollars(-t.stored) + " this transaction gave it; " + how +
         ", the transaction " + MoveAfter(t) + after + (ask ? ask : "save it so");
}

namespace {

// Asks about each of `taken` not answered in `allowed` (may be null); the
// first refused goes to `refused`. True when all are answered Yes.
bool AskEach(const std::vector<ReserveTaken>& taken, ReserveChange change, const std::vector<ReserveTaken>* allowed,
             const ReserveTaken** refused, const ProposedReserve* proposed = nullptr) {
  for (const ReserveTaken& t : taken) {
    const bool answered = allowed != nullptr && std::any_of(allowed->begin(), allowed->end(),
                                                            [&t](const ReserveTaken& a) { return SameFigures(a, t); });
    if (!answered && AskQuestion(ReserveQuestion(t, change, proposed).c_str(), ANSWER_NO, 0) != ANSWER_YES) {
      *refused = &t;
      return false;
    }
  }
  return true;
}

}  // namespace

ReservesAsked AskReservesTakenBelowZero(TransactionDetail* work, LONG storedId, ReserveChange change, int* line,
                                        const ProposedReserve* proposed) {
  std::vector<ReserveTaken> taken;
  if (!ReservesTakenBelowZero(work, storedId, &taken)) return ReservesAsked::kNotRead;
  const ReserveTaken* refused = nullptr;
  if (!AskEach(taken, change, work != nullptr ? &work->reservesAllowed : nullptr, &refused, proposed)) {
    if (line != nullptr) *line = refused->line;
    return ReservesAsked::kDeclined;
  }
  if (work != nullptr) work->reservesAllowed = std::move(taken);
  return ReservesAsked::kAllowed;
}

bool AskReservesOfSave(const TransactionArrays& work, const TransactionArrays* stored, const ReserveAnswers& answers) {
  std::vector<ReserveTaken> taken;
  if (!ReservesTakenBelowZero(&work, stored, &taken)) return false;
  const ReserveTaken* refused = nullptr;
  return AskEach(taken, answers.change, answers.given, &refused);
}

bool AskOpeningReserveRemoved(int account, int memberRow) {
  std::vector<ReserveTaken> taken;
  const ReserveTaken* refused = nullptr;
  return OpeningReserveTakenBelowZero(account, memberRow, 0, &taken) &&
         AskEach(taken, ReserveChange::kRemoved, nullptr, &refused);
}

bool AskOpeningReservesTakenBelowZero(int account, const int* memberRows, int count, const int* shares) {
  std::vector<ReserveTaken> taken;
  const ReserveTaken* refused = nullptr;
  return OpeningReservesTakenBelowZero(account, memberRows, count, shares, &taken) &&
         AskEach(taken, ReserveChange::kOpening, nullptr, &refused);
}
