/*
 * Builds the member statements of reports 9, 17, 20 and 29 through one registered builder.
 * BuildMemberStatements gathers the splits, shares, schedules and participants a report needs into
 * a StatementRecords, then writes a statement for each chosen member: head, body, balances and,
 * for a negative reserve, footnotes. The accounts, members and options come from shared variables
 * that must be set before the build, and amounts are whole cents. One 320-byte error buffer runs
 * through the functions: empty means go on, a single blank means the failure has been shown, and
 * other text is shown at the end.
 */
#include "reports/MemberStatements.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "platform/base/Collections.h"
#include "reports/MemberHead.h"
#include "reports/RptDriver.h"
#include "reports/RptFormat.h"
#include "reports/RptMarkup.h"
#include "reports/RptMembers.h"
#include "reports/RptPaging.h"
#include "reports/RptSelection.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/MemberReserves.h"
#include "store/ReserveAudit.h"
#include "store/SplitStore.h"
#include "store/TableQueries.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"

namespace {

std::string F(const char* format, auto... args) {
  char text[512];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Amount(long long cents) { return FormatRptAmount(cents, 8); }

// The first failure is the one kept: a later one finds the buffer filled and changes nothing. The
// size 320 is fixed here, so a caller's buffer must be that large.
void Fail(char* error, ErrorTextIndex index, const char* item) {
  if (!error[0]) FormatErrorText(error, 320, index, item);
}

// A failure its function has shown already.
void Shown(char* error) {
  // Puts a single blank in the buffer, which stops the loops that test error[0] and which
  // BuildMemberStatements knows not to display.
  if (!error[0]) std::snprintf(error, 320, " ");
}

// Makes room for n lines; a page end that failed has shown its message, and
// the statements stop.
bool Room(RptContext* c, int n, char* error) {
  if (NeedRptLines(c, n)) return true;
  Shown(error);
  return false;
}

// Whether a statement shows reserve columns: a reserve account was chosen.
bool ReserveChosen() {
  for (int i = 0; i < AcctCount; ++i)
    if (GetAcctClass(AcctList[static_cast<std::size_t>(i)]) == 'R') return true;
  return false;
}

bool Chosen(int account) {
  for (int i = 0; i < AcctCount; ++i)
    if (AcctList[static_cast<std::size_t>(i)] == account) return true;
  return false;
}

std::string AccountName(int number) {
  const AcctKey* k = AccountKeyOf(number);
  return k ? k->name : "";
}

// The live accounts in number order, or by name for order 'A'.
std::vector<int> AccountsInOrder() {
  std::vector<int> numbers;
  for (int row : ListedRows(RptOrder == 'A' ? KeyOrder::kAccountsByName : KeyOrder::kAccountsByNumber))
    numbers.push_back(KeyAt<AcctKey>(row)->number);
  return numbers;
}

// Every passbook split of the year with its members' sub-accounts, read
// once for a build from copies of their files read whole.
class LineShares {
 public:
  // Copies both files whole and files the records under their line's key, so the lookups below
  // need no reads. Returns false with error set if a file cannot be read or the index names a row
  // outside it.
  bool Load(const char* shareItem, const char* splitItem, char* error) {
    std::vector<SplitRecord> splits;
    if (ReadAllRecords(SplitFile, splits) < 0) {
      Fail(error, ERR_READ, splitItem);
      return false;
    }
    for (const auto& [key, r] : SplitRowsByKey()) {
      if (r < 0 || static_cast<std::size_t>(r) >= splits.size()) {
        Fail(error, ERR_READ, splitItem);
        return false;
      }
      splits_.emplace(key, splits[static_cast<std::size_t>(r)]);
    }
    std::vector<SubAccountRecord> subs;
    if (ReadAllRecords(SubAcctFile, subs) < 0) {
      Fail(error, ERR_READ, shareItem);
      return false;
    }
    for (const auto& [key, rows] : ShareRowsByKey())
      for (int r : rows) {
        if (r < 0 || static_cast<std::size_t>(r) >= subs.size()) {
          Fail(error, ERR_READ, shareItem);
          return false;
        }
        // Records are added in the order the index lists them. Of returns the first match, so this
        // order decides which record counts if a member occurs twice.
        shares_[key].push_back(subs[static_cast<std::size_t>(r)]);
      }
    return true;
  }
  // Calls `each(member)` once for every member with a share of the line.
  template <class Each>
  void ForEachMember(const SupportKey& line, Each each) const {
    auto it = shares_.find(LineKey(line.id, line.line));
    if (it == shares_.end()) return;
    const std::vector<SubAccountRecord>& of = it->second;
    // Compares each share with the ones before it, so a member with two sub-accounts on the line
    // is passed once: rows 5, 7, 5 call each(5) and each(7). Without this the line would be
    // gathered twice for member 5 and its share added twice.
    for (std::size_t i = 0; i < of.size(); ++i) {
      bool seen = false;
      for (std::size_t j = 0; j < i && !seen; ++j) seen = of[j].memberRow == of[i].memberRow;
      if (!seen) each(static_cast<int>(of[i].memberRow));
    }
  }
  const SplitRecord* Split(const SupportKey& line) const {
    auto it = splits_.find(LineKey(line.id, line.line));
    return it == splits_.end() ? nullptr : &it->second;
  }
  const SubAccountRecord* Of(const SupportKey& line, int member) const {
    auto it = shares_.find(LineKey(line.id, line.line));
    if (it == shares_.end()) return nullptr;
    for (const SubAccountRecord& s : it->second)
      if (s.memberRow == member) return &s;
    return nullptr;
  }
  // The member's share of the line on `account`; false when the member has
  // no part in the line.
  bool Share(const SupportKey& line, int account, int member, long long* out) const {
    // Needs both the split, for its factor, and the member's sub-account; with either missing,
    // *out is left unchanged. A true result may still carry 0, so callers that care test the
    // amount too.
    const SplitRecord* split = Split(line);
    const SubAccountRecord* s = split ? Of(line, member) : nullptr;
    if (s == nullptr) return false;
    *out = SignedAmount(account, line.account, split->factor, s->cash, s->accountAmount) * split->factor;
    return true;
  }

 private:
  std::unordered_map<LONG, SplitRecord> splits_;
  std::unordered_map<LONG, std::vector<SubAccountRecord>> shares_;
};

// The live support lines of live transactions.
std::vector<const SupportKey*> LiveLines(const TransactionDates& dates) {
  std::vector<const SupportKey*> lines;
  for (int r : RowsInUse(StoreTable::kSupportLines)) {
    const SupportKey& k = *KeyAt<SupportKey>(r);
    if (k.status == kStatusLive && k.id >= 0 && dates.count(k.id)) lines.push_back(&k);
  }
  return lines;
}

}  // namespace

// The records every member's statement reads, gathered once for a build:
// the passbook splits with their shares, the live support lines by
// member, and the schedules with their participant records.
struct StatementRecords {
  LineShares shares;
  std::unordered_map<unsigned long long, ParticipantRecord> participants;
  std::vector<ScheduleRecord> schedules;  // by row
  // A support line of a transaction that is not deleted.
  struct LineOf {
    // Points to the store's key and is not owned; the keys must stay in place while the statements
    // are written.
    const TransKey* transaction;
    int row;
    LONG account;  // the line's
  };
  // What each member has a share in, gathered in one pass over the lines
  // so that no member's statement walks every line of the year.
  struct MemberLines {
    std::vector<const SupportKey*> live;  // of live transactions (totals)
    // Lines in the transactions' date order, each transaction's lines in
    // row order (details; for payments, of live transactions only).
    std::vector<LineOf> dated;
  };
  std::unordered_map<int, MemberLines> byMember;
  // Each member's opening reserves: its first reserve record of every live
  // reserve account, as the store reads them for one member.
  std::unordered_map<int, long long> openingReserves;

  // Puts the schedule row in the upper 32 bits and the member row in the lower: schedule 2 and
  // member 5 give 2 * 4294967296 + 5 = 8589934597. The casts through unsigned keep a negative
  // member row from spreading its sign into the upper half.
  static unsigned long long ParticipantKey(int schedule, int member) {
    return static_cast<unsigned long long>(static_cast<unsigned>(schedule)) << 32 | static_cast<unsigned>(member);
  }
  bool LoadReserves(char* error) {
    std::map<std::pair<LONG, LONG>, int> first;  // (account, member) -> amount
    std::vector<ReserveRecord> reserves;
    if (ReadAllRecords(ReserveFile, reserves) < 0) {
      Fail(error, ERR_READ, "reserve");
      return false;
    }
    // emplace leaves an existing entry alone, so a second record for the same account and member
    // is ignored: amounts of 500 and then 300 count as 500.
    for (const ReserveRecord& rec : reserves) first.emplace(std::make_pair(rec.account, rec.memberRow), rec.amount);
    for (int r : AccountsOfClass("R")) {
      const AcctKey& k = *KeyAt<AcctKey>(r);
      // The map is sorted by account and then member, so one account's members form a single run,
      // from the smallest possible member value until the account number changes. A member with
      // 500 in one reserve account and 200 in another ends with 700.
      for (auto it = first.lower_bound({k.number, std::numeric_limits<LONG>::min()});
           it != first.end() && it->first.first == k.number; ++it)
        openingReserves[static_cast<int>(it->first.second)] += it->second;
    }
    return true;
  }
  // What a statement's body reads of the members' lines.
  enum class Body { kTotals, kDetails, kPayments };
  // Gathers what one kind of body needs: live lines for totals, dated lines for details and
  // payments, and for payments the schedules and participants too. The shares must come first,
  // because each line is handed out to the members found in them.
  bool Load(const char* shareItem, const char* splitItem, Body body, char* error) {
    if (!shares.Load(shareItem, splitItem, error)) return false;
    if (body == Body::kTotals) {
      for (const SupportKey* line : LiveLines(LiveTransactionDates()))
        shares.ForEachMember(*line, [&](int member) { byMember[member].live.push_back(line); });
    } else {
      // Grouping the lines by transaction first lets the walk below follow the transactions' date
      // order while the lines of one transaction stay in row order.
      std::unordered_map<LONG, std::vector<int>> linesById;  // live lines, in row order
      for (int r : RowsInUse(StoreTable::kSupportLines))
        if (const SupportKey& k = *KeyAt<SupportKey>(r); k.status == kStatusLive) linesById[k.id].push_back(r);
      for (int row : TransRowsByDate()) {
        const TransKey& t = *KeyAt<TransKey>(row);
        // Details take any transaction that is not deleted, while payments, like the totals, take
        // live ones alone.
        if (t.status == kStatusDeleted || (body == Body::kPayments && t.status != kStatusLive)) continue;
        const auto lines = linesById.find(t.id);
        if (lines == linesById.end()) continue;
        for (int r : lines->second) {
          const SupportKey& line = *KeyAt<SupportKey>(r);
          shares.ForEachMember(line, [&](int member) { byMember[member].dated.push_back({&t, r, line.account}); });
        }
      }
    }
    if (body != Body::kPayments) return true;
    if (ReadAllRecords(ScheduleFile, schedules) < 0) {
      Fail(error, ERR_READ, "schedule");
      return false;
    }
    std::vector<ParticipantRecord> parts;
    if (ReadAllRecords(ParticipantFile, parts) < 0) {
      Fail(error, ERR_READ, "participant");
      return false;
    }
    // The first record of a member in a schedule is the one that counts.
    for (const ParticipantRecord& part : parts)
      participants.emplace(ParticipantKey(part.scheduleRow, part.memberRow), part);
    return true;
  }
  const MemberLines& LinesOfMember(int member) const {
    // One shared empty entry serves the members without lines, so the caller gets a valid
    // reference and its loop runs zero times.
    static const MemberLines none;
    const auto it = byMember.find(member);
    return it == byMember.end() ? none : it->second;
  }
};

namespace {

// The records given, or gathered here for a call of its own.
const StatementRecords* Gathered(const StatementRecords* given, StatementRecords& own, StatementRecords::Body body,
                                 const char* shareItem, const char* splitItem, char* error) {
  // own belongs to the caller because the returned pointer may lead into it. Null comes back after
  // a failed load, with error set.
  if (given != nullptr) return given;
  return own.Load(shareItem, splitItem, body, error) ? &own : nullptr;
}

std::string DateMdy(const char* date) {
  // Picks the digits by position from YYYYMMDD: 20240315 becomes 03/15/24. The array has no
  // terminator, so its size is passed on, and the date must have eight characters.
  const char mdy[8] = {date[4], date[5], '/', date[6], date[7], '/', date[2], date[3]};
  return std::string(mdy, sizeof mdy);
}

// Report 20's state for one build.
struct PaymentRun {
  const char* limit;
  std::string priorYear;
  // False once a member's page has been started; the next member must then end that page first.
  bool firstMember = true;
  int progress = 0;
  int total = 1;
  std::vector<std::string> heads;  // each schedule's heading, by row; made once
};

// Sets schedule s's heading over the payment columns.
void SetScheduleHeaders(RptContext* c, PaymentRun& run, int s, const char* headerText) {
  // The list grows to the highest schedule row used so far, and an empty string marks a heading
  // not made yet. s must be a valid row, as it serves as an index and to fetch the key.
  if (static_cast<std::size_t>(s) >= run.heads.size()) run.heads.resize(static_cast<std::size_t>(s) + 1);
  std::string& head = run.heads[static_cast<std::size_t>(s)];
  if (head.empty()) {
    const ScheduleKey& k = *KeyAt<ScheduleKey>(s);
    head = F("{%d=}%s (%d - %s)", c->lineWidth, RptEscape(k.name).c_str(), static_cast<int>(k.account),
             RptEscape(AccountName(k.account)).c_str());
  }
  SetRptColumnHeaders(c, {head.c_str(), headerText});
}

// Writes one due date with the payments made from it up to end or, with due null, the payments
// before the first due date. The end day itself counts only with endIncluded: with due dates
// 20240901 and 20241001, a payment on 20241001 belongs to the second. An account of -1 matches no
// line, so the row shows what was due and no payments. The amounts found are added to *paid, and 0
// is returned once error is set.
int WritePaymentDueRow(RptContext* c, const StatementRecords& records, int member, int account, const char* due,
                       const char* end, bool endIncluded, long long amountDue, long long* paid, char* error) {
  // Thousands of rows: put together by hand, not through printf.
  std::string start = due ? "{8}" + DateMdy(due) + "{1} {8r}" + Amount(amountDue) + "{3} " : "{20} ";
  bool any = false;
  for (const StatementRecords::LineOf& of : records.LinesOfMember(member).dated) {
    if (error[0]) break;
    if (of.account != account) continue;
    const TransKey& t = *of.transaction;
    const char* day = DayCounted(t.date);
    if (due && CompareDates(day, due, DF_YYYYMMDD) < 0) continue;
    const int toEnd = CompareDates(day, end, DF_YYYYMMDD);
    if (toEnd > 0 || (toEnd == 0 && !endIncluded)) continue;
    const SupportKey& line = *KeyAt<SupportKey>(of.row);
    const SubAccountRecord* found = records.shares.Of(line, member);
    if (found == nullptr) continue;
    const SubAccountRecord& share = *found;
    const SplitRecord* splitFound = records.shares.Split(line);
    // The failure is shown here at once, so the blank put in error afterwards stops the build
    // without a second message.
    if (splitFound == nullptr) {
      FormatErrorText(error, 320, ERR_UNMATCHED, "split");
      DispMessage(error, MSG_ERROR);
      std::snprintf(error, 320, " ");
      break;
    }
    const SplitRecord& split = *splitFound;
    const struct {
      long long amount;
      const char* label;
    } amounts[] = {{split.factor == 0 ? share.accountAmount : share.cash, "Cash"},
                   {share.accountAmount, "From account"}};
    for (const auto& a : amounts) {
      if (a.amount == 0) continue;
      *paid += a.amount;
      if (!Room(c, 1, error)) break;
      const std::string row = start + "{8}" + DateMdy(t.date) + "{1} {8r}" + Amount(a.amount) + "{3} {12}" + a.label;
      if (!WriteRptText(c, row.c_str())) {
        Fail(error, ERR_WRITE, "R20 sched details");
        break;
      }
      // The due date and its amount stand on the first payment's row only. Later rows get blank
      // space of the same width, 8 + 1 + 8 + 3 = 20.
      start = "{20} ";
      any = true;
    }
  }
  // A due date without a payment still needs its row, so start is written alone.
  if (!error[0] && !any && Room(c, 1, error) && !WriteRptText(c, start.c_str()))
    Fail(error, ERR_WRITE, "R20 sched details");
  return error[0] ? 0 : 1;
}

// One schedule's rows for a member: what was paid before the first due
// date of the member's time in the unit, each due date with the payments
// up to the next, and the schedule's totals. `scheduled` and `paid` start
// at the initial amounts. False after a failure.
bool WriteSchedulePayments(RptContext* c, const StatementRecords& records, const MemberRow& m, int member, int s,
                           const ParticipantRecord& part, const PaymentRun& run, long long* scheduledOut,
                           long long* paidOut, char* error) {
  long long& scheduled = *scheduledOut;
  long long& paid = *paidOut;
  if (s < 0 || static_cast<std::size_t>(s) >= records.schedules.size()) {
    Fail(error, ERR_READ, "schedule");
    return false;
  }
  const ScheduleRecord& sched = records.schedules[static_cast<std::size_t>(s)];
  if (!(RptPageFull(c, 4) ? NeedRptLines(c, 4) : WriteRptBlock(c, RPT_BLOCK_HEADERS))) {
    Shown(error);
    return false;
  }
  // Payments to the account count once, under the schedule they count
  // with; under the account's other schedules the rows show what was due.
  // The participants are gathered already: no reading of their file per
  // member and schedule.
  const int paymentSchedule = PaymentScheduleOf(static_cast<int>(sched.account), [&](int row) {
    return records.participants.count(StatementRecords::ParticipantKey(row, member)) != 0;
  });
  // -1 makes the rows below show the due amounts without payments. If schedules 2 and 4 share an
  // account and its payments count under 2, schedule 4 gets -1.
  const int paidTo = paymentSchedule == s ? static_cast<int>(sched.account) : -1;
  int n = 0;
  while (n < 60 && sched.dueDates[n][0]) ++n;
  // The first due date on or after the day the member joined. Due dates 20240901 and 20241001 with
  // a joining date of 20240915 give 20241001. Null means there is none, and the opening row then
  // takes the payments up to and including the limit.
  const char* startDate = nullptr;
  for (int d = 0; d < n && startDate == nullptr; ++d)
    if (!m.dateJoined[0] || CompareDates(sched.dueDates[d], m.dateJoined, DF_YYYYMMDD) >= 0)
      startDate = sched.dueDates[d];
  if (!WritePaymentDueRow(c, records, member, paidTo, nullptr, startDate ? startDate : run.limit, startDate == nullptr,
                          0, &paid, error))
    return false;
  // Relies on the due dates being in ascending order: the loop ends at the first one past the
  // limit.
  for (int d = 0; d < n && CompareDates(sched.dueDates[d], run.limit, DF_YYYYMMDD) <= 0; ++d) {
    const char* due = sched.dueDates[d];
    // Both ends are inclusive: an amount due on the day of joining or of leaving is still owed. An
    // empty date sets no bound.
    const bool joined = !m.dateJoined[0] || CompareDates(due, m.dateJoined, DF_YYYYMMDD) >= 0;
    const bool stayed = !m.dateLeft[0] || CompareDates(due, m.dateLeft, DF_YYYYMMDD) <= 0;
    if (!joined || !stayed) continue;
    scheduled += sched.amounts[d];
    // The last due date has no next one to end its span, so it runs through the limit. The test
    // also keeps d + 1 within the entries that are filled.
    const bool last = d + 1 >= n;
    if (!WritePaymentDueRow(c, records, member, paidTo, due, last ? run.limit : sched.dueDates[d + 1], last,
                            sched.amounts[d], &paid, error))
      return false;
  }
  // The totals take at most five lines, the prior year's line being optional, and are kept
  // together on one page.
  if (!Room(c, 5, error)) return false;
  {
    std::vector<std::string> lines;
    if (part.initialOwed != 0 || part.initialPaid != 0)
      lines.push_back(F("{9}%s Total:{8r}%s{12} {8r}%s", run.priorYear.c_str(), Amount(part.initialOwed).c_str(),
                        Amount(part.initialPaid).c_str()));
    lines.push_back("{9} {8-}{12} {8-}");
    lines.push_back(F("{9.}Total{8r}%s{12} {8r}%s", Amount(scheduled).c_str(), Amount(paid).c_str()));
    lines.push_back(F("{27.}Amount Due{2} {8r}%s", Amount(scheduled - paid).c_str()));
    lines.push_back(" ");
    for (const std::string& l : lines)
      if (!WriteRptText(c, l.c_str())) {
        Fail(error, ERR_WRITE, "R20 sched totals");
        return false;
      }
  }
  return true;
}

// Report 20's body for one member: each chosen schedule the member takes
// part in. Returns false after a failure.
bool WriteMemberPaymentDetails(RptContext* c, const StatementRecords& records, const char* headerText,
                               const MemberRow& m, int member, PaymentRun& run, long long* scheduledSum,
                               long long* paidSum, int* printed, char* error) {
  // A schedule's heading is set where the member's rows under it are
  // written, and after the member's last schedule (the totals below may
  // start a page under it): not for every member and schedule.
  int headed = -1, last = -1;
  for (int s : RowsInOrder(KeyOrder::kSchedulesByAccount)) {
    if (error[0]) break;
    const ScheduleKey& k = *KeyAt<ScheduleKey>(s);
    if (k.status != kStatusLive || !Chosen(k.account)) continue;
    // Counts a chosen schedule even when the member takes no part in it, since run.total was
    // figured from members and live schedules without looking at participants.
    ReportProgress(nullptr, ++run.progress, run.total);
    last = s;
    const auto taking = records.participants.find(StatementRecords::ParticipantKey(s, member));
    if (taking == records.participants.end()) continue;
    SetScheduleHeaders(c, run, s, headerText);
    headed = s;
    const ParticipantRecord& part = taking->second;
    long long scheduled = part.initialOwed, paid = part.initialPaid;
    // The head waits for the first schedule the member takes part in, so a member in none gets no
    // page. For the same reason the previous member's page is ended here and not in the main loop.
    if (*printed == 0) {
      if (!run.firstMember) {
        if (!EndRptPage(c, 0)) {
          Shown(error);
          return false;
        }
      }
      // The statement numbers its own pages from its first one.
      c->pageNumber = 1;
      run.firstMember = false;
      if (!WriteMemberAddressBlock(c, m, RptOptionG)) {
        Fail(error, ERR_WRITE, "Member Information R20");
        return false;
      }
    }
    if (!WriteSchedulePayments(c, records, m, member, s, part, run, &scheduled, &paid, error)) return false;
    *scheduledSum += scheduled;
    *paidSum += paid;
    ++*printed;
  }
  // Both are -1 when no schedule was chosen, so the call is not made with an invalid row.
  if (!error[0] && last != headed) SetScheduleHeaders(c, run, last, headerText);
  return !error[0];
}

}  // namespace

namespace {

// The member's share of every live income, expense and reserve account in
// Type1Acts, Type1Activ[0] and Type1Used (an activity in it); the map
// gives each account's entry.
std::unordered_map<int, int> GatherMemberAcctSums(const StatementRecords& records, int member) {
  // Maps an account number to its place in the Type1 arrays. Those are shared and refilled for
  // each member, so the sums must be used before the next call.
  std::unordered_map<int, int> candidate;
  Type1Count = 0;
  for (int row : AccountsOfClassByNumber("IER")) {
    const AcctKey& k = *KeyAt<AcctKey>(row);
    if (Type1Count >= static_cast<int>(Type1Acts.size())) break;
    Type1Acts[static_cast<std::size_t>(Type1Count)] = k.number;
    Type1Used[static_cast<std::size_t>(Type1Count)] = 0;
    Type1Activ[0][static_cast<std::size_t>(Type1Count)] = 0;
    candidate[k.number] = Type1Count++;
  }
  const LineShares& shares = records.shares;
  for (const SupportKey* line : records.LinesOfMember(member).live) {
    const int accounts[2] = {static_cast<int>(line->account), static_cast<int>(line->reserveAccount)};
    for (int side = 0; side < 2; ++side) {
      const int account = accounts[side];
      // A line whose reserve is its own account (a close-out, a line of the
      // reserve allocation register) counts once on it.
      if (side == 1 && account == accounts[0]) continue;
      auto it = candidate.find(account);
      if (it == candidate.end()) continue;
      // A reserve account counts through a line's reserve side, any other
      // through the line's own account.
      const bool reserve = GetAcctClass(account) == 'R';
      // A line on expense account 40 with reserve 90 adds to 40 through its own side and to 90
      // through its reserve side. A reserve account met on the own side is dropped unless it is
      // also the line's reserve.
      if (reserve ? line->reserveAccount != account : line->account != account) continue;
      long long share = 0;
      if (!shares.Share(*line, account, member, &share)) continue;
      Type1Activ[0][static_cast<std::size_t>(it->second)] += share;
      // Noted apart from the sum because shares of 500 and -500 leave 0, yet the account did have
      // activity and gets its row.
      if (share != 0) Type1Used[static_cast<std::size_t>(it->second)] = 1;
    }
  }
  return candidate;
}

}  // namespace

// Writes the report 9 body. Chosen accounts can get a row and count in income, expense or
// reserves; the others are summed into otherNet and otherReserves, so that the balances under the
// body take them in as well. The two reserve pointers may be null. Without given records it
// gathers its own for this one call.
int WriteMemberAcctTotals(RptContext* c, int member, long long* income, long long* expense, long long* otherNet,
                          long long* reserves, long long* otherReserves, char* error,
                          const StatementRecords* given) {
  const bool reserveColumns = ReserveChosen();
  *income = *expense = *otherNet = 0;
  if (reserves) *reserves = 0;
  if (otherReserves) *otherReserves = 0;
  StatementRecords own;
  const StatementRecords* records = Gathered(given, own, StatementRecords::Body::kTotals, "R9 sub-acct", "R9 split", error);
  if (records == nullptr) return 0;
  const std::unordered_map<int, int> candidate = GatherMemberAcctSums(*records, member);
  if (!WriteRptBlock(c, RPT_BLOCK_HEADERS)) {
    Fail(error, ERR_WRITE, "T9 accounts");
    return 0;
  }
  long long reserveTotal = 0;
  int lines = 0;
  for (int number : AccountsInOrder()) {
    auto it = candidate.find(number);
    if (it == candidate.end()) continue;
    const long long sum = Type1Activ[0][static_cast<std::size_t>(it->second)];
    const char cls = GetAcctClass(number);
    if (!Chosen(number)) {
      if (cls == 'R') {
        if (otherReserves) *otherReserves += sum;
      } else {
        *otherNet += sum;
      }
      continue;
    }
    // An account without activity is listed only when RptOptionA asks for it. Its sum is 0, so
    // leaving it out changes no total.
    if (!Type1Used[static_cast<std::size_t>(it->second)] && !RptOptionA) continue;
    std::string in = " ", out = " ", res = reserveColumns ? " " : "";
    if (cls == 'I') {
      in = Amount(sum);
      *income += sum;
    } else if (cls == 'E') {
      // The sign is turned for the expense column: a sum of -2500 prints as 2500 and adds 2500 to
      // *expense, which the current balance later subtracts.
      out = Amount(-sum);
      *expense += -sum;
    } else if (reserveColumns) {
      res = Amount(sum);
      reserveTotal += sum;
    }
    if (!Room(c, 1, error)) return 0;
    const std::string line = F("{4}%3.3d{26}%s{3} {8r}%s{3} {8r}%s{3} {8r}%s", number,
                               RptEscape(AccountName(number)).c_str(), in.c_str(), out.c_str(), res.c_str());
    if (!WriteRptText(c, line.c_str())) {
      Fail(error, ERR_WRITE, "T9 accounts");
      return 0;
    }
    ++lines;
  }
  if (reserves) *reserves = reserveTotal;
  if (Room(c, 2, error)) {
    if (lines > 0) {
      const std::string rules = std::string("{33} {8-}{3} {8-}") + (reserveColumns ? "{3} {8-}" : "");
      const std::string totals = F("{33} {8r}%s{3} {8r}%s{3} {8r}%s", Amount(*income).c_str(), Amount(*expense).c_str(),
                                   reserveColumns ? Amount(reserveTotal).c_str() : "");
      if (!WriteRptLines(c, {rules.c_str(), totals.c_str()})) Fail(error, ERR_WRITE, "R9 net totals");
    } else if (!WriteRptText(c, "*** No activity was found for selected accounts ***")) {
      Fail(error, ERR_WRITE, "R9 warning");
    }
  }
  return error[0] ? 0 : 1;
}

namespace {

// One share of the member in a chosen account, with the remarks under it
// when asked; the share is added to its column's sum. False when the
// report stops.
bool WriteTransDetailLine(RptContext* c, const TransKey& t, int r, int account, long long share, long long* income,
                          long long* expense, long long* reserveSum, char* error) {
  // Asks for both lines at once so that a row and its remarks are not parted by a page end.
  if (!Room(c, RptOptionH ? 2 : 1, error)) return false;
  SupportLineRecord record;
  if (ReadRecord(SupportFile, record, r) != 1) {
    Fail(error, ERR_READ, "R17 supt acct");
    return false;
  }
  std::string in = "        ", out = "        ", res = "        ";
  const char cls = GetAcctClass(account);
  if (cls == 'I') {
    in = Amount(share);
    *income += share;
  } else if (cls == 'E') {
    out = Amount(-share);
    *expense += -share;
  } else {
    res = Amount(share);
    *reserveSum += share;
  }
  std::vector<std::string> text{F("{9}%s{1} {4}%3.3d{26}%s{3} {8r}%s{3} {8r}%s{3} {8r}%s",
                                  FormatDateShort(t.date, DF_YYYYMMDD), account,
                                  RptEscape(AccountName(account)).c_str(), in.c_str(), out.c_str(), res.c_str())};
  if (RptOptionH) {
    // The line's own remarks go first; the transaction's stand in when the line has none, and with
    // neither no second line is written.
    const char* remarks = record.remarks[0] ? record.remarks : t.remarks;
    if (remarks[0]) text.push_back(F("{14} {40}%s", RptEscape(remarks).c_str()));
  }
  for (const std::string& l : text)
    if (!WriteRptText(c, l.c_str())) {
      Fail(error, ERR_WRITE, "R17 trans");
      break;
    }
  return true;
}

}  // namespace

// Writes the report 17 body. Shares inside the period are listed or summed with the other
// accounts; shares from the fiscal year's start to the day before the period go into opening and
// openingReserve. Those two are added to and not reset here, so the caller must first set them to
// the balances at the start of the year.
int WriteMemberTransDetails(RptContext* c, int member, long long* opening, long long* income, long long* expense,
                            long long* otherNet, long long* openingReserve, long long* reserves,
                            long long* otherReserves, char* error, const StatementRecords* given) {
  const bool reserveColumns = ReserveChosen();
  *income = *expense = *otherNet = 0;
  if (reserves) *reserves = 0;
  if (otherReserves) *otherReserves = 0;
  auto candidate = [](int account) {
    const char cls = GetAcctClass(account);
    return (cls == 'I' || cls == 'E' || cls == 'R') && Chosen(account);
  };
  StatementRecords own;
  const StatementRecords* records = Gathered(given, own, StatementRecords::Body::kDetails, "R17 sub-account", "R17 split", error);
  if (records == nullptr) return 0;
  const LineShares& shares = records->shares;
  if (!WriteRptBlock(c, RPT_BLOCK_HEADERS)) {
    Fail(error, ERR_WRITE, "R17 trans");
    return 0;
  }
  char dayBefore[9];
  // The opening span ends the day before the period, so no day counts twice: a period from
  // 20240301 leaves the span ending at 20240229.
  AddToDate(RptFirstDate, 0, 0, -1, dayBefore);
  long long reserveSum = 0;
  int lines = 0;
  for (const StatementRecords::LineOf& of : records->LinesOfMember(member).dated) {
    if (error[0]) break;
    const TransKey& t = *of.transaction;
    const int r = of.row;
    const char* day = DayCounted(t.date);
    const bool inPeriod = DateInRange(RptFirstDate, RptSecondDate, day, DF_YYYYMMDD);
    const bool before = !inPeriod && DateInRange(FiscalStartDate, dayBefore, day, DF_YYYYMMDD);
    if (!inPeriod && !before) continue;
    const SupportKey& line = *KeyAt<SupportKey>(r);
    // A line can touch two accounts. A reserve of 0 means none, and one equal to the line's own
    // account would count the same share twice.
    std::vector<int> accounts{static_cast<int>(line.account)};
    if (line.reserveAccount != 0 && line.reserveAccount != line.account) accounts.push_back(line.reserveAccount);
    for (int account : accounts) {
      long long share = 0;
      if (!shares.Share(line, account, member, &share)) continue;
      const bool reserve = GetAcctClass(account) == 'R';
      // Opening shares take no notice of which accounts were chosen, since the opening balance
      // covers them all. This test must therefore stay ahead of the one for chosen accounts.
      if (before) {
        if (reserve) {
          if (openingReserve) *openingReserve += share;
        } else {
          *opening += share;
        }
        continue;
      }
      // Not listed but still summed, so the current balance is complete with a partial selection
      // too.
      if (!candidate(account)) {
        if (reserve) {
          if (otherReserves) *otherReserves += share;
        } else {
          *otherNet += share;
        }
        continue;
      }
      if (share == 0) continue;
      if (!WriteTransDetailLine(c, t, r, account, share, income, expense, &reserveSum, error)) break;
      ++lines;
    }
  }
  if (error[0]) return 0;
  if (reserves) *reserves = reserveSum;
  if (Room(c, 2, error)) {
    if (lines > 0) {
      const std::string rules = F("{43} %s{3} %s{3} %s", "{8-}", "{8-}", reserveColumns ? "{8-}" : "");
      const std::string totals = F("{10} {30.}Totals{3} {8r}%s{3} {8r}%s{3} {8r}%s", Amount(*income).c_str(),
                                   Amount(*expense).c_str(), reserveColumns ? Amount(reserveSum).c_str() : "");
      if (!WriteRptLines(c, {rules.c_str(), totals.c_str()})) Fail(error, ERR_WRITE, "R17 net totals");
    } else if (!WriteRptLines(c, {" ", "*** No activity was found for selected accounts ***"})) {
      Fail(error, ERR_WRITE, "R17 warning");
    }
  }
  return error[0] ? 0 : 1;
}

// Writes the report 29 body for one member from SumPassbook over the fiscal year, going through
// the live reserve accounts whether chosen or not. It serves the members' statements and the
// deleted members on the last page. *reserveTotal becomes the closing total, and *negative is set
// when a listed account closes below 0.
int WriteMemberReserveTotals(RptContext* c, int member, long long* reserveTotal, bool* negative, char* error) {
  *reserveTotal = 0;
  *negative = false;
  if (!WriteRptBlock(c, RPT_BLOCK_HEADERS)) {
    Fail(error, ERR_WRITE, "R29 accounts");
    return 0;
  }
  long long openingSum = 0, activitySum = 0;
  int lines = 0;
  for (int number : AccountsInOrder()) {
    if (GetAcctClass(number) != 'R') continue;
    int opening = 0, current = 0, postings = 0;
    if (!SumPassbook(member, number, FiscalStartDate, FiscalEndDate, &opening, &current, nullptr, &postings)) {
      Shown(error);
      return 0;
    }
    // Widened before the subtraction so that large values of opposite sign cannot overflow an int.
    // An opening of 5000 and a current 3000 give an activity of -2000.
    const long long activity = static_cast<long long>(current) - opening;
    openingSum += opening;
    activitySum += activity;
    // A reserve given and spent again had activity, though it nets to 0.
    if (opening == 0 && postings == 0) continue;
    if (current < 0) *negative = true;
    if (!Room(c, 1, error)) return 0;
    const std::string line = F("{4}%3.3d{26}%s{3} {8r}%s{3} {8r}%s{3} {8r}%s{1}%c", number,
                               RptEscape(AccountName(number)).c_str(), Amount(opening).c_str(),
                               Amount(activity).c_str(), Amount(current).c_str(), current < 0 ? '*' : ' ');
    if (!WriteRptText(c, line.c_str())) {
      Fail(error, ERR_WRITE, "R29 accounts");
      return 0;
    }
    ++lines;
  }
  if (Room(c, 2, error)) {
    if (lines > 0) {
      // The last total is worked out from the other two. It equals the sum of the current balances
      // because each activity is current less opening.
      const std::string totals = F("{33} {8r}%s{3} {8r}%s{3} {8r}%s", Amount(openingSum).c_str(),
                                   Amount(activitySum).c_str(), Amount(openingSum + activitySum).c_str());
      if (!WriteRptLines(c, {"{33} {8-}{3} {8-}{3} {8-}", totals.c_str()})) Fail(error, ERR_WRITE, "R29 totals");
    } else if (!WriteRptLines(c, {" ", "*** No activity was found for reserve accounts ***"})) {
      Fail(error, ERR_WRITE, "R29 warning");
    }
  }
  *reserveTotal = openingSum + activitySum;
  return error[0] ? 0 : 1;
}

namespace {

// A member's balances on reports 9 and 17 (cents).
struct StatementFigures {
  // expense is held with its sign turned and is subtracted; otherNet and the reserve changes keep
  // their signs and are added.
  long long opening, income, expense, otherNet;
  long long openingReserve, reserves, otherReserves;
};

// The balance summary under reports 9 and 17, and with reserve columns the
// reserve summary; true when the member's reserve is below 0 (asked of the
// audit only when the reserve summary is written).
bool WriteStatementBalances(RptContext* c, int id, const StatementFigures& f, bool reserveColumns,
                            const CResAudit& audit, int row, char* error) {
  if (!Room(c, 6, error)) return false;
  // The label width that makes the amounts end under the expense column. In report 9 a row's 4 +
  // 26 + 3 + 8 makes 41, and 3 + 8 more end at 52. Report 17 has the date and a gap in front, 9 +
  // 1, which gives 51.
  const int w = id == 9 ? 41 : 51;
  // For example 10000 opening, 5000 income, 3000 expense and an otherNet of -500 give 10000 + 5000
  // - 3000 - 500 = 11500.
  const long long current = f.opening + f.income - f.expense + f.otherNet;
  const std::vector<std::string> lines{
      " ",
      F("{%d.}Opening Balance{3} {%dr}%s", w, 8, Amount(f.opening).c_str()),
      F("{%d.}Net Income/(Loss) - Selected Accounts{3} {%dr}%s", w, 8, Amount(f.income - f.expense).c_str()),
      F("{%d.}Net Income/(Loss) - Other Accounts{3} {%dr}%s", w, 8, Amount(f.otherNet).c_str()),
      F("{%d} {%d-}", w + 3, 8),
      F("{%d.}Current Balance{3} {%dr}%s", w, 8, Amount(current).c_str())};
  for (const std::string& l : lines)
    if (!WriteRptText(c, l.c_str())) Fail(error, ERR_WRITE, "total R9");
  if (!reserveColumns || error[0] || !Room(c, 8, error)) return false;
  // One money column further right: 52 + 3 + 8 = 63 is where report 9's reserve column ends, and
  // 62 leads to 73 in report 17.
  const int v = id == 9 ? 52 : 62;
  const long long currentReserve = f.openingReserve + f.reserves + f.otherReserves;
  // The mark and the result come from the audit of the member's row, not from the sign of the
  // totals printed here.
  const bool negative = audit.IsNegative(row) != 0;
  const char mark = negative ? '*' : ' ';
  const std::string rule = F("{%d} {%d-}", v + 3, 8);
  const std::vector<std::string> more{
      " ",
      F("{%d.}Opening Reserve Balance{3} {%dr}%s", v, 8, Amount(f.openingReserve).c_str()),
      F("{%d.}Net Incr/(Decr) - Selected Reserves{3} {%dr}%s", v, 8, Amount(f.reserves).c_str()),
      F("{%d.}Net Incr/(Decr) - Other Reserves{3} {%dr}%s", v, 8, Amount(f.otherReserves).c_str()),
      rule,
      F("{%d.}Current Reserve Balance{3} {%dr}%s{1}%c", v, 8, Amount(currentReserve).c_str(), mark),
      rule,
      F("{%d.}Available Funds (Current Balance-Reserve Balance){3} {%dr}%s{1}%c", v, 8,
        Amount(current - currentReserve).c_str(), mark)};
  for (const std::string& l : more)
    if (!WriteRptText(c, l.c_str())) Fail(error, ERR_WRITE, "Grand Total");
  return negative;
}

// Report 20's totals over the member's schedules.
void WritePaymentTotals(RptContext* c, long long scheduledSum, long long paidSum, char* error) {
  if (!Room(c, 5, error)) return;
  const std::vector<std::string> lines{
      " ", "{37-}Selected Accounts", "{17-}Scheduled Payment{3} {17-}Actual Payments",
      F("{9.}Total{%dr}%s{12} {%dr}%s", 8, Amount(scheduledSum).c_str(), 8, Amount(paidSum).c_str()),
      F("{%d.}Total Due{2} {%dr}%s", 27, 8, Amount(scheduledSum - paidSum).c_str())};
  for (const std::string& l : lines)
    if (!WriteRptText(c, l.c_str())) Fail(error, ERR_WRITE, "total R20");
}

// Report 29's balance, reserved and available funds.
void WriteReserveBalances(RptContext* c, long long currentBalance, long long reserveTotal, char* error) {
  if (!Room(c, 5, error)) return;
  const std::vector<std::string> lines{
      " ", F("{52.}Current Balance{3} {8r}%s", Amount(currentBalance).c_str()),
      F("{52.}Reserved Funds{3} {8r}%s", Amount(reserveTotal).c_str()), "{55} {8-}",
      F("{52.}Available Funds{3} {8r}%s", Amount(currentBalance - reserveTotal).c_str())};
  for (const std::string& l : lines)
    if (!WriteRptText(c, l.c_str())) Fail(error, ERR_WRITE, "total R9");
}

// One member's statement of report id: the title and address, the body,
// the balances and the reserve footnotes. False when the run stops.
bool WriteMemberStatement(RptContext* c, int id, int row, const MemberRow& m, const StatementRecords& records,
                          PaymentRun& run, const CResAudit* audit, char* error) {
  const bool reserveColumns = (id == 9 || id == 17) && ReserveChosen();
  // Start values for the year; report 17 adds what came before its period to both of them in the
  // body.
  long long opening = m.openingBalance, openingReserve = 0;
  if (id == 9 || id == 17) {
    const auto reserved = records.openingReserves.find(row);
    if (reserved != records.openingReserves.end()) openingReserve = reserved->second;
  }
  const char* word = MemberTypeWords(m.type);
  if (id == 9) SetRptTitle(c, F("%s Income/Expense Totals", word).c_str(), 0);
  if (id == 17) SetRptTitle(c, F("%s Transaction Details", word).c_str(), 0);
  if (id == 29) SetRptTitle(c, F("%s Reserve Totals", word).c_str(), 0);
  if (id == 20) SetRptTitle(c, "Member Payment Details", 0);
  // Report 20 writes its head inside the body, once a schedule of the member is found.
  if (id != 20 && !WriteMemberAddressBlock(c, m, RptOptionG)) {
    Shown(error);
    return false;
  }
  long long income = 0, expense = 0, otherNet = 0, reserves = 0, otherReserves = 0, reserveTotal = 0;
  bool negative = false;
  long long scheduledSum = 0, paidSum = 0;
  int printed = 0;
  int ok = 1;
  if (id == 9) {
    SetRptColumnHeaders(c, {(std::string("{30-}Account{3} {8-}Income{3} {8-}Expense") +
                             (reserveColumns ? "{3} {8-}Reserve" : ""))
                                .c_str()});
    ok = WriteMemberAcctTotals(c, row, &income, &expense, &otherNet, &reserves, &otherReserves, error, &records);
  } else if (id == 17) {
    SetRptColumnHeaders(c, {(std::string("{9-}Date{1} {30-}") + (RptOptionH ? "Account/Remarks" : "Account") +
                             "{3} {8-}Income{3} {8-}Expense{3} " + (reserveColumns ? "{8-}Reserve" : ""))
                                .c_str()});
    ok = WriteMemberTransDetails(c, row, &opening, &income, &expense, &otherNet, &openingReserve, &reserves,
                                 &otherReserves, error, &records);
  } else if (id == 20) {
    ok = WriteMemberPaymentDetails(c, records, "{17-}Scheduled Payment{3} {17-}Actual Payments{3} {17-}Payment Type",
                                   m, row, run, &scheduledSum, &paidSum, &printed, error);
  } else {
    SetRptColumnHeaders(c, {"{33}            {8}Opening{3}  {8}Net{3}       {8}Current",
                            "{30-}Account{3} {8-}Balance{3} {8-}Activity{3} {8-}Balance"});
    ok = WriteMemberReserveTotals(c, row, &reserveTotal, &negative, error);
  }
  // Makes sure a failed body leaves something in error, since the build's result is taken from it.
  if (!ok) {
    Shown(error);
    return false;
  }
  if (id == 9 || id == 17) {
    const StatementFigures figures{opening, income, expense, otherNet, openingReserve, reserves, otherReserves};
    negative = WriteStatementBalances(c, id, figures, reserveColumns, *audit, row, error);
  }
  // With a single schedule its own totals already say the same, so the sums need two or more.
  if (id == 20 && printed > 1 && !error[0]) WritePaymentTotals(c, scheduledSum, paidSum, error);
  if (id == 29 && !error[0]) WriteReserveBalances(c, m.currentBalance, reserveTotal, error);
  // negative comes from the audit in reports 9 and 17 and from the accounts' closing balances in
  // report 29.
  if (id != 20 && negative && !error[0] && Room(c, 4, error)) {
    CStringArray notes;
    GetReserveFootnotes(id == 29 ? 1 : 0, &notes);
    for (int n = 0; n < notes.GetSize(); ++n)
      if (!WriteRptText(c, notes[n].IsEmpty() ? " " : RptEscape(static_cast<const char*>(notes[n])).c_str()))
        Fail(error, ERR_WRITE, "Footnote");
  }
  return true;
}

// Report 29's last page, after the members' statements: each deleted
// member whose reserve the books keep (the member's still in this year,
// apart from the unit's share), with the reserve accounts' lines as a
// member's statement has them. No page when there is none. False when
// the run stops.
bool WriteKeptReserveTotals(RptContext* c, bool pageBefore, char* error) {
  std::vector<int> kept;
  if (!DeletedMembersKeepingReserve(-1, &kept)) {
    Shown(error);
    return false;
  }
  if (kept.empty()) return true;
  if (pageBefore && !EndRptPage(c, 0)) {
    Shown(error);
    return false;
  }
  c->pageNumber = 1;
  SetRptTitle(c, "Reserves Kept for Deleted Members", 0);
  SetRptColumnHeaders(c, {"{33}            {8}Opening{3}  {8}Net{3}       {8}Current",
                          "{30-}Account{3} {8-}Balance{3} {8-}Activity{3} {8-}Balance"});
  const std::string note = F("Kept as the deleted member's: held for the member, not the %s's Share.", UnitNoun);
  if (!WriteRptBlock(c, RPT_BLOCK_TITLE) || !WriteRptLines(c, {RptEscape(note.c_str()).c_str(), " "})) {
    Fail(error, ERR_WRITE, "R29 deleted members");
    return false;
  }
  for (int row : kept) {
    // Room for four lines keeps a name from standing alone at the foot of a page.
    if (!Room(c, 4, error)) return false;
    const std::string name = F("{F1}%s{F4}", RptEscape(KeptReserveHolderName(row).c_str()).c_str());
    if (!WriteRptText(c, name.c_str())) {
      Fail(error, ERR_WRITE, "R29 deleted members");
      return false;
    }
    long long total = 0;
    bool negative = false;
    if (!WriteMemberReserveTotals(c, row, &total, &negative, error)) return false;
    if (!WriteRptText(c, " ")) {
      Fail(error, ERR_WRITE, "R29 deleted members");
      return false;
    }
  }
  return !error[0];
}

}  // namespace

// Runs one of the four reports from start to end and returns 1, or 0 after a failure. The schedule
// files of report 20 are opened first, then the reserve file and the report, so each way out has
// to close what was opened before it.
int BuildMemberStatements(RptContext* c) {
  const int id = c->reportId;
  // Every member's statement reads records of the same files: each from a
  // copy of its file read whole, not one system call per record.
  RecordReadCache cache;
  // Report 20 shows no reserves: it needs no audit.
  std::optional<CResAudit> audit;
  if (id != 20) audit.emplace();
  if (id == 17)
    SetRptSubtitle(c, F("%s - %s", FormatDateLong(RptFirstDate, DF_YYYYMMDD), FormatDateLong(RptSecondDate, DF_YYYYMMDD))
                          .c_str());
  PaymentRun run;
  // 99999999 sorts after any YYYYMMDD date, so with RptOptionB no due date is too late; otherwise
  // today is the limit.
  run.limit = RptOptionB ? "99999999" : TodayDate;
  // The remainder keeps two digits: fiscal year 2024 gives FY23 and 2000 gives FY99.
  run.priorYear = F("FY%2.2d", (std::atoi(CurrentFiscalYear) - 1) % 100);
  int liveSchedules = 0;
  for (int s : RowsInUse(StoreTable::kSchedules))
    if (KeyAt<ScheduleKey>(s)->status == kStatusLive) ++liveSchedules;
  // Report 20 counts a step for each live schedule and one for the member itself: 10 members and 3
  // schedules give 40. Schedules that were not chosen are passed over without a step, so the count
  // may end below the total.
  run.total = ScoutListCount * (id == 20 ? liveSchedules + 1 : 1);
  if (run.total <= 0) run.total = 1;

  if (id == 20 && !OpenScheduleFiles()) return 0;
  if (!OpenReserveFile() || !OpenRpt(c)) {
    CloseReserveFile();
    if (id == 20) CloseScheduleFiles();
    return 0;
  }
  char error[320] = "";
  StatementRecords records;
  // Report 29 takes its figures from SumPassbook and leaves records empty. The opening reserves
  // are loaded for 9 and 17, and only after Load has succeeded.
  if (id == 9 || id == 17 || id == 20)
    if (records.Load(id == 9 ? "R9 sub-acct" : id == 17 ? "R17 sub-account" : "sub-account",
                     id == 9 ? "R9 split" : id == 17 ? "R17 split" : "split",
                     id == 9    ? StatementRecords::Body::kTotals
                     : id == 17 ? StatementRecords::Body::kDetails
                                : StatementRecords::Body::kPayments,
                     error) &&
        id != 20)
      records.LoadReserves(error);
  for (int i = 0; i < ScoutListCount && !error[0]; ++i) {
    const int row = ScoutList[static_cast<std::size_t>(i)];
    // Each statement numbers its pages from 1; report 20 sets this when it starts a member's first
    // page.
    if (id != 20) c->pageNumber = 1;
    MemberRow m;
    if (!ReadReportMember(row, &m)) {
      Fail(error, ERR_READ, "detail scout data");
      break;
    }
    if (!WriteMemberStatement(c, id, row, m, records, run, audit ? &*audit : nullptr, error)) break;
    // Ends the page between members but not after the last, whose page stays open for
    // WriteKeptReserveTotals or CloseRpt. Report 20 is left out because it ends the pages itself.
    if (!error[0] && id != 20 && i + 1 < ScoutListCount && !EndRptPage(c, 0)) Shown(error);
    ReportProgress(nullptr, ++run.progress, run.total);
  }
  // Only a report of every member names the deleted members' money.
  if (id == 29 && !error[0] && EveryHolderChosen(ScoutList, ScoutListCount))
    WriteKeptReserveTotals(c, ScoutListCount > 0, error);
  CloseRpt(c);
  if (id == 20) CloseScheduleFiles();
  CloseReserveFile();
  // A single blank means the message has been shown already, yet the result below is still 0.
  if (error[0] && std::strcmp(error, " ") != 0) DispMessage(error, MSG_FATAL);
  return error[0] ? 0 : 1;
}

void InstallMemberStatements() {
  for (int id : {9, 17, 20, 29}) RegisterRptBuilder(id, BuildMemberStatements);
}
