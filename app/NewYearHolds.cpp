/*
 * Composes the message on what a newly opened year holds. It walks the key tables in memory, reads
 * the records behind the rows it needs, adds up their amounts and only then builds the text. The
 * tables must already be those of the new year, since its figures come from them; the old year
 * enters only by its name and the caller's list of freed reserves. When a file cannot be opened or
 * read the result is an empty string, not a text with totals that fall short.
 */
#include "app/NewYearHolds.h"

#include <string>
#include <vector>

#include "app/Rollover.h"
#include "common/ConfigFile.h"
#include "common/Messages.h"
#include "common/Money.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"

namespace {

std::string Dollars(long long cents) { return static_cast<const char*>(FormatDollars(static_cast<long>(cents), 0)); }

std::string Counted(long long n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

// Counts the rows marked live, while the account and passbook loops below pass over the rows
// marked deleted.
template <class Table>
int LiveRows(const Table& t) {
  int live = 0;
  for (int r = 0; r < ReadableRows(t); ++r) live += t.keys[static_cast<size_t>(r)].status == kStatusLive ? 1 : 0;
  return live;
}

// What becomes of the reserves the old year held for members the new
// year holds none for: held for no member now, what of each the account
// still holds beyond its members' reserves the unit's own; where the
// account closed with less than that, the words say what it holds.
std::string FreedText(const std::string& old, const std::vector<FreedReserve>& freed) {
  std::vector<std::string> whole;
  std::string partly;
  for (const FreedReserve& r : freed) {
    const std::string held = r.member + "'s " + Dollars(r.amount) + " in " + std::to_string(r.account);
    // Reserves that stay whole are gathered for one shared sentence; one that stays in part or not
    // at all gets a sentence of its own, because it needs its account's figures to explain it.
    if (r.stays == r.amount) {
      whole.push_back(held);
      continue;
    }
    const std::string account = std::to_string(r.account);
    // Where its other members' reserves add up to more than it closed
    // with, it holds less than they do.
    const std::string forOthers = r.heldForMembers <= r.closing
                                      ? Dollars(r.heldForMembers) + " of it held for its other members."
                                      : "less than its other members' reserves, which add up to " +
                                            Dollars(r.heldForMembers) + ".";
    // With a reserve of $50.00 of which $20.00 stays, a closing balance of $120.00 and $100.00
    // held for others, this reads: $20.00 stays as the unit's own, the account closed at $120.00,
    // $100.00 of it held for its other members.
    partly += " Of " + held + ", " +
              (r.stays == 0 ? std::string("nothing stays") : Dollars(r.stays) + " stays as the unit's own") + ": " +
              account + " closed at " + Dollars(r.closing) + ", " + forOthers;
  }
  std::string text = "\n\nWhat fiscal year " + old +
                     " held in reserve for members it no longer counts (who left, or were deleted while the books "
                     "kept their reserve) ";
  if (whole.empty()) {
    text += "is held for no member from now on.";
  } else {
    text += "stays in the reserve accounts as the unit's own, held for no member: ";
    // Three entries read "a, b and c"; testing for the first entry before the last keeps a single
    // one free of "and".
    for (std::size_t i = 0; i < whole.size(); ++i)
      text += (i == 0 ? "" : i + 1 == whole.size() ? " and " : ", ") + whole[i];
    text += ".";
  }
  return text + partly;
}

}  // namespace

// oldYear must not be null, as it is made into a string; freed may be null or empty, and the
// closing paragraph on freed reserves is then left out.
std::string NewYearHoldsText(const char* oldYear, int budgetMode, const std::vector<FreedReserve>* freed) {
  // The accounts, by what a rollover makes of each kind: the income and
  // expense accounts start again at nothing, every other carries its
  // closing balance.
  int accounts = 0;
  AmountSum assets, liabilities, reserves, equipment;
  for (int r = 0; r < ReadableRows(AcctTable); ++r) {
    // The row number is also the record number in the file, so deleted rows are skipped in place
    // and the count is kept apart from r.
    if (AcctTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    AccountRecord a;
    if (ReadRecord(AcctFile, a, r) != 1) {
      ShowStoreError(ERR_READ, "account", MSG_FAILURE);
      return "";
    }
    ++accounts;
    const char letter = GetAcctClass(a.number);
    if (letter == 'A') assets += a.openingBalance;
    if (letter == 'L') liabilities += a.openingBalance;
    if (letter == 'R') reserves += a.openingBalance;
    // Tested apart from the class letter: the equipment balance is shown by itself in parentheses,
    // besides counting in the total its letter gives.
    if (a.number == kEquipmentAccount) equipment += a.openingBalance;
  }
  // The passbooks, and what the reserve accounts hold for their members.
  int passbooks = 0;
  AmountSum inPassbooks, heldForMembers;
  for (int r = 0; r < ReadableRows(MemberTable); ++r) {
    const MemberKey& k = MemberTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || !k.passbook) continue;
    MemberRow m;
    if (ReadMemberRecord(MemberFile, &m, 4, 0, r) != 1) {
      ShowStoreError(ERR_READ, "member", MSG_FAILURE);
      return "";
    }
    ++passbooks;
    inPassbooks += m.openingBalance;
  }
  if (!OpenReserveFile()) return "";
  std::vector<ReserveRecord> held;
  // The outcome is kept so that the file is closed on both paths before a failure is reported. No
  // records at all is a success, and leaves the sum at zero.
  const bool read = ReadAllRecords(ReserveFile, held) >= 0;
  CloseReserveFile();
  if (!read) {
    ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
    return "";
  }
  for (const ReserveRecord& rec : held) {
    const LONG row = MemberRowNamedBy(rec);
    // The range tests come first because they guard the index into the keys. A reserve counts only
    // when its member's row is not deleted and its account is of class R.
    if (row >= 0 && row < MemberTable.rowCount && MemberTable.keys[static_cast<size_t>(row)].status != kStatusDeleted &&
        GetAcctClass(rec.account) == 'R')
      heldForMembers += rec.amount;
  }
  const std::string old = oldYear;
  const int items = LiveRows(EquipTable), schedules = LiveRows(ScheduleTable), friends = LiveRows(FriendTable);
  const int transactions = TransTable.liveCount;
  std::string text = "Fiscal year " + std::string(CurrentFiscalYear) + " is open, made from what fiscal year " + old +
                     " closed with. It holds:\n\n" + Counted(accounts, " account", " accounts") +
                     ": the cash, bank and other asset accounts open at " + Dollars(assets.Wide()) +
                     " (the equipment on account " + std::to_string(kEquipmentAccount) + " at " +
                     Dollars(equipment.Wide()) + ", " + Counted(items, " item", " items") +
                     "), the liability accounts at " + Dollars(liabilities.Wide()) + " and the reserve accounts at " +
                     Dollars(reserves.Wide()) + "; the income and expense accounts open at $0.00.\n\n" +
                     Counted(passbooks, " passbook", " passbooks") + " opening at " + Dollars(inPassbooks.Wide()) +
                     " in all, and " + Dollars(heldForMembers.Wide()) +
                     " of the reserves held for their members.\n\n" + Counted(schedules, " schedule", " schedules") +
                     " and " + Counted(friends, " friend", " friends") + " of scouting; ";
  text += budgetMode == 0   ? "the budgets of " + old + "."
          : budgetMode == 1 ? "budgets made from " + old + "'s actual figures."
                            : "no budgets.";
  text += transactions == 0 ? "\n\nIt holds no transactions yet." : "\n\n" + Counted(transactions, " transaction", " transactions") + " so far.";
  if (freed != nullptr && !freed->empty()) text += FreedText(old, *freed);
  return text;
}
