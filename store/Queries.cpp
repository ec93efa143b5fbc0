/*
 * Answers questions about the loaded year by walking the in-memory key tables, where a row number
 * is also the record's row in the matching file, and reading just the records a question needs.
 * Member shares run from LiveTransactionDates through SumSplits, which gathers a line's
 * sub-accounts, picks the member's part and adds it up. Dues combine a participant's opening
 * figures, the schedule's due dates and the payments found in the split lines. Sums are held in
 * AmountSum and checked against the amount range before they are handed out as int. Participant
 * rows are freed by marking them -1, so adding and deleting must agree on that mark.
 */
#include "store/Queries.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>

#include "common/Address.h"
#include "common/Dates.h"
#include "common/SubunitTitle.h"
#include "common/UnitVocab.h"
#include "store/AcctClass.h"
#include "store/AccountStore.h"
#include "store/CarriedShares.h"
#include "store/DayCounted.h"
#include "store/EquipmentAccount.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/StoreUtil.h"
#include "store/UnitInfo.h"

char MemberTypeMark(LONG type) {
  if (type == 1) return '*';
  if (type == 2) return static_cast<char>(0xBB);
  return ' ';
}

namespace {

// The wrap lets a month one step outside the year be asked for: month 0 reads entry 11 (December)
// and month 13 reads entry 0 (January). February is settled before the table is used, because its
// length depends on the year.
int MonthLength(int month, int year) {
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return MonthLengths[(month - 1 + 12) % 12];
}

// The shares of a member in an account's split lines dated within the range.
int SumSplits(const TransactionDates& dates, int account, int memberRow, const char* fromDate, const char* toDate,
              int* sumOut);

}  // namespace

// Builds the map in one pass so that a caller with many accounts or members can look up days
// without scanning the table again. The values can point into TransTable, so the map must not be
// kept across a change to that table. A transaction absent from it is not live, which SumSplits
// and AddPaymentsOf rely on.
TransactionDates LiveTransactionDates() {
  TransactionDates dates;
  for (int r = 0; r < TransTable.rowCount; ++r) {
    const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
    if (k.status == 0) dates.emplace(k.id, DayCounted(k.date));
  }
  return dates;
}

void FormatPersonName(const char* prefix, int withMark, const MemberKey& k, const char* suffix, char* out,
                      size_t size) {
  // Without withMark the first character is the terminator, so the mark adds nothing. With it, a
  // member type that has no sign still yields a blank, which keeps names in a list aligned.
  char mark[2] = {withMark == 1 ? MemberTypeMark(k.type) : '\0', 0};
  const char* p = prefix ? prefix : "";
  const char* s = suffix ? suffix : "";
  // A type 2 row stands for a subunit, not a person, so its title is built from the subunit and
  // the unit's noun instead of "last, first". Text longer than the buffer is cut by snprintf.
  if (k.type == 2)
    std::snprintf(out, size, "%s%s%s%s", p, mark, SubunitTitle(k.subunit, SubunitNoun ? SubunitNoun : "").c_str(), s);
  else
    std::snprintf(out, size, "%s%s%s, %s%s", p, mark, k.lastName, k.firstName, s);
}

// Moves the date on in whole weeks, so the weekday is kept: 7 days, or for 'M' to the given week
// of the next month.
void NextScheduleDate(char letter, int weekOfMonth, int* day, int* month, int* year) {
  int length = MonthLength(*month, *year);
  bool monthly = letter == 'M';
  if (!monthly) *day += 7;
  else *day += (length >= *day + 28) ? 35 : 28;
  if (*day > length) {
    *day -= length;
    // The next month and its year are worked out before the caller's values change, since the
    // length of that month is needed below and December moves into another year.
    int nextMonth = *month == 12 ? 1 : *month + 1;
    int nextYear = *month == 12 ? *year + 1 : *year;
    if (monthly) {
      // The day's week is (day + 6) / 7, so days 1 to 7 are week 1. Day 10 of a 31-day month
      // becomes 38, then 7, which is week 1; if week 2 is wanted, seven more days give 14.
      if ((*day + 6) / 7 != weekOfMonth) *day += 7;
      // A fifth week is missing from some months, and the date then falls back to the last such
      // weekday: day 29 of a 31-day month becomes 26, then 33, and in a 30-day month returns to
      // 26. The following call tries for week 5 again.
      if (*day > MonthLength(nextMonth, nextYear)) *day -= 7;
    }
    *month = nextMonth;
    *year = nextYear;
  }
}

int AddParticipant(BooksChange& change, ParticipantRecord participant) {
  // With no participant file open there is nothing to add to, and this counts as done, not as a
  // failure.
  if (ParticipantFile == nullptr) return 1;
  int row = 0;
  for (;; ++row) {
    ParticipantRecord p;
    int r = ReadRecord(ParticipantFile, p, row);
    // At the end of the file `row` equals the number of records, so the write below appends when
    // no freed row was met.
    if (r == -1) break;
    if (r == 0) {
      ShowStoreError(ERR_READ, "new part", MSG_FAILURE);
      return 0;
    }
    if (p.scheduleRow == -1) break;
  }
  if (!WriteRecord(change, ParticipantFile, participant, row)) {
    ShowStoreError(ERR_WRITE, "new part", MSG_FAILURE);
    return 0;
  }
  return 1;
}

// With no live schedule on the dues account, or with several, nothing is added and 1 is still
// returned: the choice is then left open, and 0 is kept for failures.
int AddParticipantToSchedules(BooksChange& change, int memberRow) {
  int found = -1, count = 0;
  for (int r = 0; r < ScheduleTable.rowCount; ++r) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(r)];
    if (k.status == 0 && k.account == kDuesAccount) {
      found = r;
      ++count;
    }
  }
  return count == 1 ? AddParticipant(change, ParticipantRecord{found, memberRow, 0, 0}) : 1;
}

// Rows are blanked in place and not removed, so the other participants keep their row numbers and
// AddParticipant can fill the gaps. The scan goes to the end of the file, since several rows can
// match.
int DeleteParticipants(BooksChange& change, int scheduleRow, int memberRow) {
  for (int row = 0;; ++row) {
    ParticipantRecord p;
    int r = ReadRecord(ParticipantFile, p, row);
    if (r == -1) return 1;
    if (r == 0) {
      ShowStoreError(ERR_READ, "participant", MSG_FAILURE);
      return 0;
    }
    // Without this skip, a call with -1 for both arguments would match rows already free and write
    // them again.
    if (p.scheduleRow == -1) continue;
    if ((scheduleRow == -1 || p.scheduleRow == scheduleRow) && (memberRow == -1 || p.memberRow == memberRow)) {
      p.scheduleRow = -1;
      p.memberRow = -1;
      if (!WriteRecord(change, ParticipantFile, p, row)) {
        ShowStoreError(ERR_WRITE, "participant", MSG_FAILURE);
        return 0;
      }
    }
  }
}

// Returns 1 whether or not a record exists; a member without one has the amount 0. The first
// matching record decides, and 0 is returned for a failed read alone.
int FindReserveRecord(int account, int memberRow, int* amountOut) {
  if (amountOut) *amountOut = 0;
  for (int row = 0;; ++row) {
    ReserveRecord rec;
    int r = ReadRecord(ReserveFile, rec, row);
    if (r == -1) return 1;
    if (r == 0) {
      ShowStoreError(ERR_READ, "reserve", MSG_FAILURE);
      return 0;
    }
    if (rec.account == account && rec.memberRow == memberRow) {
      if (amountOut) *amountOut = rec.amount;
      return 1;
    }
  }
}

int SumMemberReserves(int account, int memberRow, int* initialOut, int* sharesOut, int* totalOut) {
  AmountSum initial, shares;
  // Gathered once for all the accounts and members below, and not at all when just the opening
  // amounts are wanted.
  const TransactionDates dates = sharesOut || totalOut ? LiveTransactionDates() : TransactionDates();
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || GetAcctClass(k.number) != 'R') continue;
    if (account != -1 && k.number != account) continue;
    if (initialOut || totalOut) {
      // For one member the opening amount comes from the reserve file. For all members together it
      // is the account's own opening balance, so it does not depend on the members' records adding
      // up to it.
      if (memberRow != -1) {
        int amount = 0;
        if (!FindReserveRecord(k.number, memberRow, &amount)) return 0;
        initial += amount;
      } else {
        AccountRecord rec;
        if (ReadRecord(AcctFile, rec, r) != 1) {
          ShowStoreError(ERR_READ, "account", MSG_FAILURE);
          return 0;
        }
        initial += rec.openingBalance;
      }
    }
    if (sharesOut || totalOut) {
      // The lines are scanned anew for each member, so the cost grows with members times lines.
      // Deleted members are left out of the shares even when memberRow names one.
      for (int m = 0; m < MemberTable.rowCount; ++m) {
        if (memberRow != -1 && m != memberRow) continue;
        if (MemberTable.keys[static_cast<size_t>(m)].status == kStatusDeleted) continue;
        int sum = 0;
        if (!SumSplits(dates, k.number, m, FiscalStartDate, FiscalEndDate, &sum)) return 0;
        shares += sum;
      }
    }
  }
  // A given totalOut makes both parts be gathered above, so the total is complete whenever it is
  // asked for.
  AmountSum total = initial;
  total += shares;
  if (!StoreTotals("member reserves (beyond the amount range)",
                   {{initialOut, &initial}, {sharesOut, &shares}, {totalOut, &total}}))
    return 0;
  return 1;
}

int SumSplitsForAcct(int account, int memberRow, const char* fromDate, const char* toDate, int* sumOut) {
  return SumSplits(LiveTransactionDates(), account, memberRow, fromDate, toDate, sumOut);
}

namespace {

// The shares of the line `key` (its sub-accounts in row order), and
// whether one names `memberRow`. False after a failure (shown).
bool SharesOfLine(LONG key, int memberRow, std::vector<SubAccountRecord>* shares, bool* names) {
  // The list is emptied first so that callers can reuse one vector from line to line.
  shares->clear();
  *names = false;
  for (int a = 0; a < SubAcctTable.rowCount; ++a) {
    if (SubAcctTable.keys[static_cast<size_t>(a)] != key) continue;
    SubAccountRecord share;
    if (ReadRecord(SubAcctFile, share, a) != 1) {
      ShowStoreError(ERR_READ, "sub-account", MSG_FAILURE);
      return false;
    }
    // Row order is kept because MemberShareOfLine takes the first share naming the member in
    // accounts that are not reserves.
    shares->push_back(share);
    *names = *names || share.memberRow == memberRow;
  }
  return true;
}

// What the member's share of a line on `account` moves there: in a reserve
// account what the rollover carries (store/CarriedShares.h), in any other
// the first share naming the member, the passbook's way.
long long MemberShareOfLine(int account, int memberRow, const SupportKey& lk, const SplitRecord& split,
                            const std::vector<SubAccountRecord>& shares) {
  if (GetAcctClass(account) == 'R') {
    // A member may have several carried shares in one line, so they are added up. The carried
    // factor is left out here because SumSplits multiplies the result by the split's factor.
    long long moved = 0;
    for (const CarriedShare& c :
         CarriedSharesOfLine(lk.account, lk.reserveAccount, split, shares.data(), shares.size(), nullptr))
      if (c.kind == 'R' && c.memberRow == memberRow) moved += c.amount;
    return moved;
  }
  for (const SubAccountRecord& share : shares)
    if (share.memberRow == memberRow)
      return SignedAmount(account, lk.account, split.factor, share.cash, share.accountAmount);
  return 0;
}

int SumSplits(const TransactionDates& dates, int account, int memberRow, const char* fromDate, const char* toDate,
              int* sumOut) {
  // A reserve account is named in a line's reserveAccount and other accounts in its account, so
  // the class decides which field is compared.
  const bool reserve = GetAcctClass(account) == 'R';
  AmountSum sum;
  std::vector<SubAccountRecord> shares;
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& lk = SupportTable.keys[static_cast<size_t>(s)];
    if ((reserve ? lk.reserveAccount : lk.account) != account) continue;
    // A transaction that is not live has no day it counts on.
    const auto d = dates.find(lk.id);
    const bool live = d != dates.end();
    if (!LineCarriesShares(lk.status, live) || !live || !DateInRange(fromDate, toDate, d->second, DF_YYYYMMDD))
      continue;
    const LONG key = LineKey(lk.id, lk.line);
    bool names = false;
    if (!SharesOfLine(key, memberRow, &shares, &names)) return 0;
    // Lines that do not name the member are dropped before the split is looked up, which spares a
    // read for most callers' lines.
    if (!names) continue;
    int splitRow;
    SplitRecord split;
    if (!FindSplitRow(key, &splitRow) || ReadRecord(SplitFile, split, splitRow) != 1) {
      ShowStoreError(ERR_READ, "split", MSG_FAILURE);
      return 0;
    }
    sum.AddTimes(MemberShareOfLine(account, memberRow, lk, split, shares), split.factor);
  }
  // The range is checked before sumOut is written, so a failed call leaves the caller's value as
  // it was.
  if (!TotalsFit("member shares (beyond the amount range)", {sum})) return 0;
  if (sumOut) *sumOut = sum.Value();
  return 1;
}

// Adds to `paid` what the member at `memberRow` paid on `account`, which
// a schedule runs on, by the shares of the lines dated from the year's
// opening through `to` (store/CarriedShares.h). False after a failure
// (shown).
bool AddPaymentsOf(LONG account, int memberRow, const char* to, AmountSum* paid) {
  // The transactions' dates are gathered only once a line of the
  // schedule's account is met: a rollover asks for every participant.
  TransactionDates dates;
  // Kept as a flag because an empty map is also a valid result and could not show whether the
  // dates were gathered.
  bool gathered = false;
  std::vector<SubAccountRecord> shares;
  // Whom the figure is carried for does not matter here: the member's own
  // payments are counted.
  const std::set<LONG> anyone;
  for (int s = 0; s < SupportTable.rowCount; ++s) {
    const SupportKey& lk = SupportTable.keys[static_cast<size_t>(s)];
    if (lk.account != account) continue;
    if (!gathered) {
      dates = LiveTransactionDates();
      gathered = true;
    }
    const auto d = dates.find(lk.id);
    const bool live = d != dates.end();
    if (!LineCarriesShares(lk.status, live) || !live || !DateInRange(FiscalStartDate, to, d->second, DF_YYYYMMDD))
      continue;
    const LONG key = LineKey(lk.id, lk.line);
    shares.clear();
    SplitRecord split;
    // The callback runs once per share and copies the split along with it. If it does not run,
    // `split` was not filled in, so the line must be skipped before `split` is used.
    bool divided = false;
    if (!ForEachShareOfLine(key, [&](const SplitRecord& sp, const SubAccountRecord& share) {
          split = sp;
          divided = true;
          shares.push_back(share);
        }))
      return false;
    if (!divided) continue;
    for (const CarriedShare& c :
         CarriedSharesOfLine(lk.account, lk.reserveAccount, split, shares.data(), shares.size(), &anyone))
      if (c.kind == 'P' && c.memberRow == memberRow) paid->AddTimes(c.amount, c.factor);
  }
  return true;
}

}  // namespace

// Adds one participation to the caller's running totals. A member without one leaves the totals
// unchanged and still returns 1; a null `member` gives the opening figures and the found mark
// without any calculation.
int GetParticipantDues(int scheduleRow, int startSlot, int memberRow, const char* date, int countPayments,
                       int paidToDate, const MemberRow* member, int* initialOwedOut, int* owedInOut,
                       int* initialPaidOut, int* paidInOut, int* foundOut) {
  ParticipantRecord part;
  bool found = false;
  // startSlot lets a caller begin at a known row; a participation in an earlier row is not found.
  // A negative value starts at the first row.
  for (int row = startSlot < 0 ? 0 : startSlot;; ++row) {
    int r = ReadRecord(ParticipantFile, part, row);
    if (r == -1) break;
    if (r == 0) {
      ShowStoreError(ERR_READ, "participant", MSG_FAILURE);
      return 0;
    }
    if (part.scheduleRow == scheduleRow && part.memberRow == memberRow) {
      found = true;
      break;
    }
  }
  AmountSum owed, paid;
  if (found && member) {
    ScheduleRecord sched;
    if (ReadRecord(ScheduleFile, sched, scheduleRow) != 1) {
      ShowStoreError(ERR_READ, "schedule", MSG_FAILURE);
      return 0;
    }
    owed = AmountSum(part.initialOwed);
    paid = AmountSum(part.initialPaid);
    // Dues count from the day the member joined, or from the year's start when no joining date is
    // set, through `date` or the leaving date if that is earlier. Both ends are included.
    const char* start = member->dateJoined[0] ? member->dateJoined : FiscalStartDate;
    const char* end = date;
    if (member->dateLeft[0] && CompareDates(member->dateLeft, date, DF_YYYYMMDD) < 0) end = member->dateLeft;
    for (int i = 0; i < 60; ++i) {
      // The due dates must be in ascending order with no gaps, as the first empty or later one
      // ends the loop. With a joining date of 20240301 and `date` 20240430, amounts of 500 due on
      // 20240201, 20240301, 20240401 and 20240501 add 1000: the first is passed over and the last
      // stops the count.
      if (!sched.dueDates[i][0] || CompareDates(sched.dueDates[i], end, DF_YYYYMMDD) > 0) break;
      if (CompareDates(sched.dueDates[i], start, DF_YYYYMMDD) >= 0) owed += sched.amounts[i];
    }
    // Payments are counted through `date` or through the year's end, as paidToDate chooses. The
    // leaving date does not limit them, so a payment made after leaving still counts.
    if (countPayments == 1 && !AddPaymentsOf(sched.account, memberRow, paidToDate == 1 ? date : FiscalEndDate, &paid))
      return 0;
  }
  if (initialOwedOut) *initialOwedOut = found ? part.initialOwed : 0;
  if (initialPaidOut) *initialPaidOut = found ? part.initialPaid : 0;
  // The in-out totals run over several schedules: they take the same check.
  AmountSum owedTotal(owedInOut ? *owedInOut : 0), paidTotal(paidInOut ? *paidInOut : 0);
  owedTotal += owed;
  paidTotal += paid;
  // Both totals are checked together before either is stored, so a failure does not leave one of
  // them advanced without the other.
  if (!TotalsFit("participant dues (beyond the amount range)", {owedTotal, paidTotal})) return 0;
  if (owedInOut) *owedInOut = owedTotal.Value();
  if (paidInOut) *paidInOut = paidTotal.Value();
  // Set but not cleared here, so that one mark can serve a run over several schedules; the caller
  // must set it to 0 beforehand.
  if (foundOut && found) *foundOut = 1;
  return 1;
}

namespace {

// The account's only live schedule when it has one (-1 for none), or -2
// when several share it and the participants decide.
int OnlyScheduleOf(int account) {
  int live = 0, only = -1;
  // The scan ends at the second live schedule, since from then on the answer is -2 whatever
  // follows.
  for (int r = 0; r < ScheduleTable.rowCount && live < 2; ++r) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusLive && k.account == account) {
      ++live;
      only = r;
    }
  }
  return live < 2 ? only : -2;
}

}  // namespace

int PaymentScheduleOf(int account, const std::function<bool(int)>& takesPart) {
  const int only = OnlyScheduleOf(account);
  // A sole schedule, or none, is returned without calling takesPart, so payments by someone who
  // takes no part still have a schedule to count with.
  if (only != -2) return only;
  for (int r = 0; r < ScheduleTable.rowCount; ++r) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusLive && k.account == account && takesPart(r)) return r;
  }
  return -1;
}

int PaymentScheduleOf(int account, int memberRow, int* scheduleRowOut) {
  // The usual account has one schedule: the participants need no reading
  // (statements ask for every member and schedule).
  *scheduleRowOut = OnlyScheduleOf(account);
  if (*scheduleRowOut != -2) return 1;
  *scheduleRowOut = -1;
  ParticipantRecord part;
  for (int row = 0;; ++row) {
    const int r = ReadRecord(ParticipantFile, part, row);
    if (r == -1) return 1;
    if (r == 0) {
      ShowStoreError(ERR_READ, "participant", MSG_FAILURE);
      return 0;
    }
    // The range test must come before the table is indexed; it also drops freed rows, whose
    // scheduleRow is -1.
    if (part.memberRow != memberRow || part.scheduleRow < 0 || part.scheduleRow >= ScheduleTable.rowCount) continue;
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(part.scheduleRow)];
    if (k.status != kStatusLive || k.account != account) continue;
    // Participant records are in no particular schedule order, so the lowest row is kept: records
    // naming schedules 7 and then 3 give 3. This matches the other overload, which walks the table
    // upward and stops at the first.
    if (*scheduleRowOut < 0 || part.scheduleRow < *scheduleRowOut) *scheduleRowOut = part.scheduleRow;
  }
}

namespace {

constexpr const char* kEquipValuesBeyond = "equipment values (beyond the amount range)";

// Hands every live equipment item to f. A failed read shows `readFailure`
// as it is, or the read failure of "equipment item" when it is null.
template <class F>
int ForEachLiveItem(const char* readFailure, F f) {
  // A failed read ends the walk after `f` has already seen the earlier items, so a caller must
  // discard what it gathered when 0 is returned.
  for (int r = 0; r < EquipTable.rowCount; ++r) {
    if (EquipTable.keys[static_cast<size_t>(r)].status == kStatusDeleted) continue;
    EquipmentRecord item;
    if (ReadRecord(EquipFile, item, r) != 1) {
      if (readFailure) DispMessage(readFailure, MSG_FAILURE);
      else ShowStoreError(ERR_READ, "equipment item", MSG_FAILURE);
      return 0;
    }
    f(item);
  }
  return 1;
}

}  // namespace

int GetEquipValueChange(const char* fromDate, const char* toDate, int* sumOut) {
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  AmountSum sum(book.ValueChange(fromDate, toDate));
  if (!TotalsFit(kEquipValuesBeyond, {sum})) return 0;
  if (sumOut) *sumOut = sum.Value();
  return 1;
}

int GetEquipValueAt(const char* fromDate, const char* toDate, int* sumOut) {
  AmountSum sum;
  int ok = ForEachLiveItem(nullptr, [&](const EquipmentRecord& item) {
    // Just the items whose lineKey is -1 are added, at their price and by purchase date; other
    // items are passed over.
    if (item.lineKey == -1 && DateInRange(fromDate, toDate, item.purchaseDate, DF_YYYYMMDD)) sum += item.price;
  });
  if (!ok || !TotalsFit(kEquipValuesBeyond, {sum})) return 0;
  if (sumOut) *sumOut = sum.Value();
  return 1;
}

int GetEquipOriginalValue(const char* date, int* valueOut) {
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return 0;
  AmountSum sum(book.BalanceBefore(date));
  if (!TotalsFit(kEquipValuesBeyond, {sum})) return 0;
  if (valueOut) *valueOut = sum.Value();
  return 1;
}

void GetReturnAddress(CStringArray& lines) {
  lines.RemoveAll();
  char city[48];
  FormatCityLine(UnitCity, UnitState, UnitZip, static_cast<int>(sizeof city), city);
  // The casts give the braced list a single element type, which the loop needs because `city` is a
  // char array.
  for (const char* line : {static_cast<const char*>(UnitName), static_cast<const char*>(UnitAddress1),
                           static_cast<const char*>(UnitAddress2), static_cast<const char*>(city)}) {
    if (line[0] != '\0') lines.Add(line);
  }
}
