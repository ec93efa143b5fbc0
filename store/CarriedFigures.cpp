/*
 * Works out what the loaded year would hand to the next one and compares it with what an existing
 * later year opened with. The Roll functions hold the rules for one record; ClosingsOfLoadedYear
 * applies them to copies of the year's records, and OpeningsOf takes the matching values from the
 * later year's file bytes. Both fill a CarriedFiguresOf under the same keys, account numbers or
 * row numbers, so FiguresThatDiffer can pair them; this rests on rows keeping their place from
 * year to year. The closings read global tables and files, so their year must be the one loaded.
 */
#include "store/CarriedFigures.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "store/AcctClass.h"
#include "store/CarriedShares.h"
#include "store/EquipmentAccount.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"

// Turns `a` into next year's record, or marks it deleted and returns true. An account is dropped
// at a zero closing balance unless `keepAll` is set or it is one of the three fixed accounts. The
// balance is tested before income and expense are reset: an expense account closing at 50.00 is
// kept and opens at 0.00, while one closing at 0.00 is dropped.
bool RollAccount(AccountRecord& a, int keepAll, int liveItems) {
  const bool fixed = a.number == kDuesAccount || a.number == kEquipmentAccount || a.number == kReserveAllocationAccount;
  const bool drop = a.currentBalance == 0 && !keepAll && !fixed;
  if (drop) {
    a.status = kStatusDeleted;
  } else {
    // The income and expense accounts start again at nothing; every other
    // opens at its closing balance.
    const char letter = GetAcctClass(a.number);
    if (letter == 'E' || letter == 'I') a.openingBalance = a.currentBalance = 0;
    else a.openingBalance = a.currentBalance;
  }
  a.usageCount = a.number == kEquipmentAccount ? liveItems : 0;
  return drop;
}

// A leaving item is marked deleted first, so `carried` is not written to it; a live one takes
// `carried` as both its current and its opening value.
void RollItem(EquipmentRecord& e, bool leaving, long long carried) {
  e.lineKey = -1;
  if (leaving) e.status = kStatusDeleted;
  if (e.status == kStatusLive) e.currentValue = static_cast<LONG>(carried);
  e.openingValue = e.currentValue;
}

// Shifts the yearly amounts one place back, leaves the last empty for the new year, and drops the
// friend when the gifts have lapsed for `years` years or longer. {10, 20, 0, 0} becomes {20, 0, 0,
// 0}: the two latest years kept are empty, so `lapsed` is 2, which drops the friend at `years` 2
// and keeps it at 3. A `years` of 0 or less drops no one. The result is true only when this call
// drops the friend, not when it was deleted already.
bool RollFriend(FriendRecord& f, int years, const char* newYearText) {
  LONG* c = f.yearAmounts;
  c[0] = c[1];
  c[1] = c[2];
  c[2] = c[3];
  c[3] = 0;
  const long long sum = static_cast<long long>(c[0]) + c[1] + c[2];
  // The sum is taken in 64 bits and clamped, as three amounts can add up past what the total field
  // holds.
  f.total = static_cast<LONG>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  // The two label ranges overlap, which memcpy does not allow.
  std::memmove(f.yearLabels[0], f.yearLabels[1], 3 * sizeof f.yearLabels[0]);
  SetText(f.yearLabels[3], newYearText);
  int lapsed = 0;
  // The count stops at 3, the number of past years still kept, so a `years` above 3 drops no one.
  if (c[2] == 0) lapsed = c[1] != 0 ? 1 : (c[0] != 0 ? 2 : 3);
  if (years <= 0 || lapsed < years || f.status == kStatusDeleted) return false;
  f.status = kStatusDeleted;
  return true;
}

// A member of type 2 stays even when marked. RollMember and ParticipationCarried share this test,
// so a member's passbook and participations are dropped by the same rule.
bool DroppedAtRollover(LONG type, char keyStatus) { return type != 2 && keyStatus == kStatusMarked; }

// The mark comes from the key table's status, which the caller passes in, not from the row. The
// opening balance is set for a dropped member too, so a caller must look at the result before
// using it.
bool RollMember(MemberRow& m, char keyStatus) {
  const bool drop = DroppedAtRollover(m.type, keyStatus);
  if (drop) m.status = kStatusDeleted;
  m.openingBalance = m.currentBalance;
  m.transCount = 0;
  return drop;
}

// Both row numbers are checked against their tables before use, so a participation that points at
// no row is simply not carried. ParticipantsCarried relies on this when it indexes the schedule
// table without a check of its own.
bool ParticipationCarried(const ParticipantRecord& p) {
  if (p.scheduleRow < 0 || p.scheduleRow >= ScheduleTable.rowCount ||
      ScheduleTable.keys[static_cast<size_t>(p.scheduleRow)].status != kStatusLive)
    return false;
  if (p.memberRow < 0 || p.memberRow >= MemberTable.rowCount) return false;
  const MemberKey& k = MemberTable.keys[static_cast<size_t>(p.memberRow)];
  return !DroppedAtRollover(k.type, k.status);
}

// Fills `amounts`, one per member row, with the opening reserve plus the fiscal year's splits: an
// opening of 20.00 and splits of -5.00 give 15.00. Members who take nothing into the next year
// stay at 0 there, and their sums go to `freed` when it is given. False means a sum failed or left
// the amount range, and the vectors may then be only partly filled.
bool MemberReservesCarried(LONG account, const std::vector<ReserveRecord>& records, std::vector<long long>* amounts,
                           std::vector<long long>* freed) {
  const int members = MemberTable.rowCount;
  amounts->assign(static_cast<size_t>(std::max(members, 0)), 0);
  if (freed) freed->assign(amounts->size(), 0);
  // Each member's opening reserve in the account: its first record there.
  std::vector<int> openings(amounts->size(), 0);
  // An opening of 0 cannot tell a first record from none, so the rows already met are tracked
  // apart; later records of the same member in the account are passed over.
  std::vector<bool> seen(amounts->size(), false);
  for (const ReserveRecord& rec : records) {
    if (rec.account != account || rec.memberRow < 0 || rec.memberRow >= members) continue;
    if (seen[static_cast<size_t>(rec.memberRow)]) continue;
    seen[static_cast<size_t>(rec.memberRow)] = true;
    openings[static_cast<size_t>(rec.memberRow)] = rec.amount;
  }
  for (int m = 0; m < members; ++m) {
    const bool live = TakesIntoNextYear(m);
    // With no `freed` to fill, this member's sum would go nowhere, so the splits are not read.
    if (!live && freed == nullptr) continue;
    int activity = 0;
    if (!SumSplitsForAcct(account, m, FiscalStartDate, FiscalEndDate, &activity)) return false;
    // Added in 64 bits so that the range test sees the true sum and not one that has already
    // overflowed.
    const long long amount = static_cast<long long>(openings[static_cast<size_t>(m)]) + activity;
    if (amount < INT_MIN || amount > INT_MAX) {
      DispMessage("Member reserve beyond the amount range", MSG_FATAL);
      return false;
    }
    (live ? *amounts : *freed)[static_cast<size_t>(m)] = amount;
  }
  return true;
}

// The return value tells only whether the work succeeded; `carried` tells whether the
// participation goes on. A row of another schedule, one that is not carried and one without dues
// found all return true with `carried` false, and `owed` and `paid` untouched. With 100.00 owed
// and 40.00 paid, the dues account carries 60.00 and 0.00, another account 100.00 and 40.00.
bool DuesCarried(const ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                 LONG* owed, LONG* paid, bool* carried) {
  *carried = false;
  if (p.scheduleRow != scheduleRow || !ParticipationCarried(p)) return true;
  MemberRow member;
  std::memset(&member, 0, sizeof member);
  if (ReadMemberRecord(MemberFile, &member, 4, 0, p.memberRow) != 1) {
    char text[256];
    FormatErrorText(text, ERR_READ, "member");
    DispMessage(text, MSG_FATAL);
    return false;
  }
  int owedNow = 0, paidNow = 0, found = 0;
  if (!GetParticipantDues(scheduleRow, row, p.memberRow, newStart, 1, 0, &member, nullptr, &owedNow, nullptr,
                          &paidNow, &found))
    return false;
  if (!found) return true;
  // Dues carry what is left to pay; another schedule what was owed and paid.
  if (account == kDuesAccount) {
    const long long left = static_cast<long long>(owedNow) - paidNow;
    if (left < INT_MIN || left > INT_MAX) {
      DispMessage("Participant dues beyond the amount range", MSG_FATAL);
      return false;
    }
    *owed = static_cast<LONG>(left);
    *paid = 0;
  } else {
    *owed = owedNow;
    *paid = paidNow;
  }
  *carried = true;
  return true;
}

// The TakeFigures overloads copy the money figures of one record into another of its type;
// everything else in `to` stays as it was.
void TakeFigures(const AccountRecord& from, AccountRecord& to) {
  to.openingBalance = from.openingBalance;
  to.currentBalance = from.currentBalance;
  to.memberReserves = from.memberReserves;
}
// The balances are reached through a MemberRow: the last argument 1 converts a record to a row, 0
// a row back to a record. `from` is const and the conversion takes a pointer to a record it could
// write to, hence the copy.
void TakeFigures(const MemberRecord& from, MemberRecord& to) {
  MemberRow source, target;
  std::memset(&source, 0, sizeof source);
  std::memset(&target, 0, sizeof target);
  MemberRecord copy = from;
  ConvertMemberRecord(&source, 4, 0, &copy, 1);
  ConvertMemberRecord(&target, 4, 0, &to, 1);
  target.openingBalance = source.openingBalance;
  target.currentBalance = source.currentBalance;
  ConvertMemberRecord(&target, 0, 0, &to, 0);
}
void TakeFigures(const EquipmentRecord& from, EquipmentRecord& to) {
  to.openingValue = from.openingValue;
  to.currentValue = from.currentValue;
}
void TakeFigures(const FriendRecord& from, FriendRecord& to) {
  std::copy(std::begin(from.yearAmounts), std::end(from.yearAmounts), std::begin(to.yearAmounts));
}
void TakeFigures(const ParticipantRecord& from, ParticipantRecord& to) {
  to.initialOwed = from.initialOwed;
  to.initialPaid = from.initialPaid;
}
// A schedule record has no figure to take over, so this overload leaves `to` alone.
void TakeFigures(const ScheduleRecord&, ScheduleRecord&) {}

namespace {

// Opens the files opened for each use that a caller has not opened, and
// closes only those at its end: a caller's open files stay as it left them.
class OpenForUse {
 public:
  // `file` refers to the caller's own handle, so the test after `openFiles` sees what that call
  // set. `opened_` stays false when the handle was open before or the opening failed, and the
  // destructor then closes nothing.
  OpenForUse(FILE*& file, int (*openFiles)(), void (*closeFiles)()) : close_(closeFiles) {
    if (file == nullptr) opened_ = openFiles() == 1;
    ok_ = file != nullptr;
  }
  ~OpenForUse() {
    if (opened_) close_();
  }
  // A copy would close the same files a second time.
  OpenForUse(const OpenForUse&) = delete;
  OpenForUse& operator=(const OpenForUse&) = delete;
  bool Ok() const { return ok_; }

 private:
  void (*close_)();
  bool opened_ = false;
  bool ok_ = false;
};

// A record of the year the rollover makes no more, named.
void Gone(CarriedFiguresOf* out, const FigureKey& key, const std::string& name, LONG row) {
  // The emplace below does not replace a figure already stored under the key, so carried records
  // must be entered before gone ones that may share it.
  CarriedFigure f;
  f.name = name;
  f.row = row;
  f.gone = true;
  out->figures.emplace(key, f);
}

Outcome ReadFailed(const char* what) {
  return Outcome::Failed(std::string("The ") + what + " could not be read");
}

// A row outside the table is named by its number counted from 1, so row 4 gives "member 5". For
// the rest, the space goes in only where both names are present.
std::string MemberNameOf(LONG row) {
  if (row < 0 || row >= MemberTable.rowCount) return "member " + std::to_string(row + 1);
  const MemberKey& k = MemberTable.keys[static_cast<size_t>(row)];
  if (k.type == 2) return k.subunit;
  return std::string(k.firstName) + (k.firstName[0] && k.lastName[0] ? " " : "") + k.lastName;
}

std::string AccountNameOf(const AccountRecord& a) {
  // The name may fill its field with no terminator; the extra zeroed byte ends the string.
  char name[sizeof a.name + 1] = {};
  std::memcpy(name, a.name, sizeof a.name);
  return "account " + std::to_string(a.number) + (name[0] ? std::string(" ") + name : std::string());
}

std::array<long long, 12> MonthsOf(const BudgetRecord& b) {
  std::array<long long, 12> months{};
  for (int m = 0; m < 12; ++m) months[static_cast<size_t>(m)] = b.months[m];
  return months;
}

// The accounts the rollover makes again, with their openings and budgets;
// the numbers of those it drops in `dropped`.
Outcome AccountClosings(const CarryChoices& choices, CarriedFiguresOf* out, std::set<LONG>* dropped) {
  std::vector<AccountRecord> accounts;
  std::vector<BudgetRecord> budgets;
  if (ReadAllRecords(AcctFile, accounts) < 0) return ReadFailed("accounts");
  if (ReadAllRecords(BudgetFile, budgets) < 0) return ReadFailed("budgets");
  std::map<int, std::array<int, 12>> activity;
  if (!SumActivityByMonth(&activity)) return ReadFailed("year's activity");
  // Rows to report as gone wait here until the loop has entered the carried accounts, since a
  // deleted account may share its number with a live one further on.
  std::vector<std::size_t> gone;
  for (std::size_t r = 0; r < accounts.size(); ++r) {
    AccountRecord a = accounts[r];
    if (a.status == kStatusDeleted) {
      gone.push_back(r);
      continue;
    }
    const AccountRecord held = a;
    // Without the choices an account closing at nothing may or may not be
    // made again: it is compared where the later year holds it.
    if (!choices.known) {
      // RollAccount changes the record it is given, so this trial with `keepAll` 0 runs on a copy.
      AccountRecord dropping = a;
      if (RollAccount(dropping, 0, 0)) out->droppable.insert(a.number);
    }
    // With unknown choices `keepAll` is taken as 1, so no account is dropped here and `droppable`
    // alone marks the doubtful ones.
    if (RollAccount(a, choices.known ? choices.keepAll : 1, 0)) {
      dropped->insert(a.number);
      gone.push_back(r);
      continue;
    }
    out->figures[{FigureKind::kAccount, a.number, 0}] = {AccountNameOf(held), {a.openingBalance}, static_cast<LONG>(r)};
    out->accountNames[a.number] = AccountNameOf(held);
    // The budget row comes from the file, so it is checked against the budgets read; a row out of
    // range or a deleted budget counts as no budget.
    if (held.budgetRow >= 0 && static_cast<std::size_t>(held.budgetRow) < budgets.size() &&
        budgets[static_cast<size_t>(held.budgetRow)].status != kStatusDeleted)
      out->budgets[a.number] = MonthsOf(budgets[static_cast<size_t>(held.budgetRow)]);
    // This makes an entry of twelve zeros even for an account without activity. CompareBudgets
    // reads it with at(), which would throw if the entry were absent.
    std::array<long long, 12>& months = out->actual[a.number];
    if (const auto it = activity.find(a.number); it != activity.end())
      for (int m = 0; m < 12; ++m) months[static_cast<size_t>(m)] = it->second[static_cast<size_t>(m)];
  }
  // A number a live account holds is that account's.
  for (std::size_t r : gone)
    Gone(out, {FigureKind::kAccount, accounts[r].number, 0}, AccountNameOf(accounts[r]), static_cast<LONG>(r));
  return Outcome();
}

// Each passbook the rollover carries.
Outcome PassbookClosings(CarriedFiguresOf* out) {
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    // The key table's status decides both cases below: members already deleted, and marked ones
    // that RollMember drops.
    const char status = MemberTable.keys[static_cast<size_t>(r)].status;
    const FigureKey key{FigureKind::kPassbook, r, 0};
    if (status == kStatusDeleted) {
      Gone(out, key, MemberNameOf(r), r);
      continue;
    }
    MemberRow m;
    std::memset(&m, 0, sizeof m);
    if (ReadMemberRecord(MemberFile, &m, 4, 0, r) != 1) return ReadFailed("members");
    if (RollMember(m, status)) {
      Gone(out, key, MemberNameOf(r), r);
      continue;
    }
    out->figures[{FigureKind::kPassbook, r, 0}] = {MemberNameOf(r), {m.openingBalance}, r};
  }
  return Outcome();
}

// Each member's reserve in each reserve account the rollover makes again
// (nothing where the member holds none, or is not live), and every other
// reserve record as it stands.
Outcome ReserveClosings(const std::set<LONG>& dropped, CarriedFiguresOf* out) {
  // `dropped` must come from AccountClosings: without it, reserves of accounts the rollover leaves
  // behind would be entered as carried.
  const OpenForUse files(ReserveFile, &OpenReserveFile, &CloseReserveFile);
  std::vector<ReserveRecord> records;
  if (!files.Ok() || ReadAllRecords(ReserveFile, records) < 0) return ReadFailed("reserves");
  std::set<LONG> rolled;
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.status == kStatusDeleted || GetAcctClass(k.number) != 'R' || dropped.count(k.number) != 0) continue;
    std::vector<long long> amounts;
    if (!MemberReservesCarried(k.number, records, &amounts)) return ReadFailed("members' reserves");
    // Every member of the year is named, one who takes nothing into the
    // next year at nothing: a reserve the later year holds for the member
    // differs.
    for (int m = 0; m < static_cast<int>(amounts.size()); ++m)
      if (MemberTable.keys[static_cast<size_t>(m)].status != kStatusDeleted)
        out->figures[{FigureKind::kReserve, m, k.number}] = {MemberNameOf(m) + "'s reserve in " + std::to_string(k.number),
                                                            {amounts[static_cast<size_t>(m)]}, m};
    rolled.insert(k.number);
  }
  // This pass takes the records whose account was not worked out above. Account -1 is an unused
  // record, and a dropped reserve account takes its records with it. With duplicates, emplace
  // keeps the first, as MemberReservesCarried and OpeningsOf do.
  for (const ReserveRecord& rec : records) {
    if (rec.account == -1 || rolled.count(rec.account) != 0) continue;
    if (dropped.count(rec.account) != 0 && GetAcctClass(rec.account) == 'R') continue;
    out->figures.emplace(FigureKey{FigureKind::kReserve, rec.memberRow, rec.account},
                         CarriedFigure{MemberNameOf(rec.memberRow) + "'s reserve in " + std::to_string(rec.account),
                                       {rec.amount}, rec.memberRow});
  }
  return Outcome();
}

// Each item the rollover carries, at what 399 holds for it.
Outcome ItemClosings(CarriedFiguresOf* out) {
  EquipmentBook book;
  if (!ReadEquipmentBook(&book)) return ReadFailed("equipment");
  std::vector<EquipmentRecord> items;
  if (ReadAllRecords(EquipFile, items) < 0) return ReadFailed("equipment");
  // File and key table are walked together by row, so the loop ends at the shorter of the two.
  for (int r = 0; r < static_cast<int>(items.size()) && r < EquipTable.rowCount; ++r) {
    EquipmentRecord e = items[static_cast<size_t>(r)];
    const std::string name = std::string("the equipment item ") + e.description;
    // RollItem marks a leaving item deleted, so the test after it catches items deleted earlier
    // and those leaving now alike.
    if (e.status != kStatusDeleted)
      RollItem(e, EquipTable.keys[static_cast<size_t>(r)].status == kStatusMarked, book.ItemNow(r));
    if (e.status == kStatusDeleted) Gone(out, {FigureKind::kItem, r, 0}, name, r);
    else out->figures[{FigureKind::kItem, r, 0}] = {name, {e.openingValue}, r};
  }
  return Outcome();
}

// Each participation the rollover carries, with what is owed and paid.
Outcome DuesClosings(const char* newStart, const std::set<LONG>& dropped, CarriedFiguresOf* out) {
  const OpenForUse files(ScheduleFile, &OpenScheduleFiles, &CloseScheduleFiles);
  std::vector<ParticipantRecord> participants;
  // OpenForUse looks at ScheduleFile only, so the participants' handle needs its own check.
  if (!files.Ok() || ParticipantFile == nullptr || ReadAllRecords(ParticipantFile, participants) < 0)
    return ReadFailed("schedules' participants");
  const auto nameOf = [](const ParticipantRecord& p) {
    const std::string schedule = p.scheduleRow >= 0 && p.scheduleRow < ScheduleTable.rowCount
                                     ? ScheduleTable.keys[static_cast<size_t>(p.scheduleRow)].name
                                     : std::string();
    return MemberNameOf(p.memberRow) + "'s participation in the " + schedule + " schedule";
  };
  for (int s = 0; s < ScheduleTable.rowCount; ++s) {
    const ScheduleKey& k = ScheduleTable.keys[static_cast<size_t>(s)];
    if (k.status != kStatusLive || dropped.count(k.account) != 0) continue;
    // Each schedule goes through all the participants, and DuesCarried turns away those of another
    // schedule, so a row is entered at most once.
    for (int row = 0; row < static_cast<int>(participants.size()); ++row) {
      const ParticipantRecord& p = participants[static_cast<size_t>(row)];
      LONG owed = 0, paid = 0;
      bool carried = false;
      if (!DuesCarried(p, row, s, k.account, newStart, &owed, &paid, &carried)) return ReadFailed("members' dues");
      if (!carried) continue;
      CarriedFigure& f = out->figures[{FigureKind::kDues, row, 0}];
      f = {nameOf(p), {owed, paid}, row};
      // Schedule and member are kept beside the values so that FiguresThatDiffer can tell whether
      // the later year's row of the same number is the same participation. The account lets it
      // pass over schedules whose account may have been dropped.
      f.schedule = s;
      f.member = p.memberRow;
      f.account = k.account;
    }
  }
  // Every other participation the year holds goes.
  for (int row = 0; row < static_cast<int>(participants.size()); ++row) {
    const ParticipantRecord& p = participants[static_cast<size_t>(row)];
    const FigureKey key{FigureKind::kDues, row, 0};
    // A schedule row of -1 is an unused record; the count leaves alone the rows the first pass
    // entered.
    if (p.scheduleRow == -1 || out->figures.count(key) != 0) continue;
    Gone(out, key, nameOf(p), row);
    CarriedFigure& f = out->figures[key];
    f.schedule = p.scheduleRow;
    f.member = p.memberRow;
  }
  return Outcome();
}

std::string FriendNameOf(const FriendRecord& f) {
  return std::string("the friend of scouting ") + f.firstName + (f.firstName[0] && f.lastName[0] ? " " : "") +
         f.lastName;
}

// Each friend's gifts of the years the next year keeps.
Outcome FriendClosings(const CarryChoices& choices, CarriedFiguresOf* out) {
  std::vector<FriendRecord> friends;
  if (ReadAllRecords(FriendFile, friends) < 0) return ReadFailed("friends of scouting");
  for (int r = 0; r < static_cast<int>(friends.size()); ++r) {
    FriendRecord f = friends[static_cast<size_t>(r)];
    // The roll works on a copy whose labels are not compared, so an empty label will do. With
    // unknown choices, 0 years drops no friend.
    if (f.status == kStatusDeleted || RollFriend(f, choices.known ? choices.friendYears : 0, "")) {
      Gone(out, {FigureKind::kFriend, r, 0}, FriendNameOf(f), r);
      continue;
    }
    // After the roll, places 0 to 2 hold the years that have ended. Place 3 belongs to the new
    // year and is zero, so it is left out.
    out->figures[{FigureKind::kFriend, r, 0}] = {FriendNameOf(f), {f.yearAmounts[0], f.yearAmounts[1], f.yearAmounts[2]},
                                                r};
  }
  return Outcome();
}

// The records of type Rec in `bytes`; a part record at the end is none.
template <class Rec>
std::vector<Rec> RecordsOf(const std::string& bytes) {
  // The step through the bytes is the record's size in the file, which need not be the size of the
  // struct in memory.
  constexpr std::size_t size = RecordSize<Rec>::value;
  std::vector<Rec> out(bytes.size() / size);
  for (std::size_t i = 0; i < out.size(); ++i) Unpack(reinterpret_cast<const BYTE*>(bytes.data()) + i * size, out[i]);
  return out;
}

}  // namespace

// Collects, by account, the member rows whose participation goes on; a member in two schedules of
// one account appears once. When the files cannot be opened or read, the map comes back empty.
std::map<LONG, std::set<LONG>> ParticipantsCarried() {
  std::map<LONG, std::set<LONG>> out;
  const OpenForUse files(ScheduleFile, &OpenScheduleFiles, &CloseScheduleFiles);
  std::vector<ParticipantRecord> participants;
  if (!files.Ok() || ParticipantFile == nullptr || ReadAllRecords(ParticipantFile, participants) < 0) return out;
  for (const ParticipantRecord& p : participants)
    if (ParticipationCarried(p)) out[ScheduleTable.keys[static_cast<size_t>(p.scheduleRow)].account].insert(p.memberRow);
  return out;
}

// AccountClosings runs first because it fills `dropped`, which the reserves and the dues need. The
// first failure skips the remaining steps and is returned; `closings` then holds only a part of
// the year and must not be compared.
Outcome ClosingsOfLoadedYear(const char* newStart, const CarryChoices& choices, CarriedFiguresOf* closings) {
  *closings = CarriedFiguresOf();
  std::set<LONG> dropped;
  Outcome read = AccountClosings(choices, closings, &dropped);
  if (read) read = PassbookClosings(closings);
  if (read) read = ReserveClosings(dropped, closings);
  if (read) read = ItemClosings(closings);
  if (read) read = DuesClosings(newStart, dropped, closings);
  if (read) read = FriendClosings(choices, closings);
  return read;
}

// Works from the bytes of the later year's files, not from the global tables. Opening values are
// taken and not current ones, since the later year's own entries move the latter. `newStart`
// receives that year's first day, or is left empty when the unit file does not date it.
Outcome OpeningsOf(const YearBooks& later, CarriedFiguresOf* openings, std::string* newStart) {
  *openings = CarriedFiguresOf();
  std::string accounts, budgets, members, reserves, items, participants, friends;
  for (const auto& [path, bytes] : {std::pair<const char*, std::string*>{AcctPath, &accounts},
                                    {BudgetPath, &budgets},
                                    {MemberPath, &members},
                                    {ReservePath, &reserves},
                                    {EquipPath, &items},
                                    {ParticipantPath, &participants},
                                    {FriendPath, &friends}})
    if (Outcome read = later.ReadFile(*YearFileOfPath(path), bytes); !read) return read;
  UnitFileLines unit;
  if (Outcome read = later.Unit(&unit); !read) return read;
  char start[9] = {}, end[9] = {};
  newStart->clear();
  if (unit.dated && FiscalYearDatesOf(unit.firstMonth, unit.startYear, start, end)) *newStart = start;
  const std::vector<BudgetRecord> budgetRecords = RecordsOf<BudgetRecord>(budgets);
  for (const AccountRecord& a : RecordsOf<AccountRecord>(accounts)) {
    if (a.status == kStatusDeleted) continue;
    openings->figures[{FigureKind::kAccount, a.number, 0}] = {AccountNameOf(a), {a.openingBalance}};
    if (a.budgetRow >= 0 && static_cast<std::size_t>(a.budgetRow) < budgetRecords.size() &&
        budgetRecords[static_cast<size_t>(a.budgetRow)].status != kStatusDeleted)
      openings->budgets[a.number] = MonthsOf(budgetRecords[static_cast<size_t>(a.budgetRow)]);
  }
  const std::vector<MemberRecord> memberRecords = RecordsOf<MemberRecord>(members);
  for (std::size_t r = 0; r < memberRecords.size(); ++r) {
    MemberRecord record = memberRecords[r];
    // A deleted member is skipped but still counts as a row, so the members after it keep the row
    // numbers that pair them with the closings.
    if (KeyOfRecord(record).status == kStatusDeleted) continue;
    MemberRow m;
    std::memset(&m, 0, sizeof m);
    ConvertMemberRecord(&m, 4, 0, &record, 1);
    // The name stays empty here and for the kinds below: FiguresThatDiffer names a difference from
    // the closings.
    openings->figures[{FigureKind::kPassbook, static_cast<LONG>(r), 0}] = {"", {m.openingBalance}};
  }
  for (const ReserveRecord& rec : RecordsOf<ReserveRecord>(reserves))
    if (rec.account != -1) openings->figures.emplace(FigureKey{FigureKind::kReserve, rec.memberRow, rec.account},
                                                     CarriedFigure{"", {rec.amount}});
  const std::vector<EquipmentRecord> itemRecords = RecordsOf<EquipmentRecord>(items);
  for (std::size_t r = 0; r < itemRecords.size(); ++r)
    if (itemRecords[r].status != kStatusDeleted)
      openings->figures[{FigureKind::kItem, static_cast<LONG>(r), 0}] = {"", {itemRecords[r].openingValue}};
  const std::vector<ParticipantRecord> participantRecords = RecordsOf<ParticipantRecord>(participants);
  for (std::size_t r = 0; r < participantRecords.size(); ++r) {
    const ParticipantRecord& p = participantRecords[r];
    if (p.scheduleRow == -1) continue;
    CarriedFigure& f = openings->figures[{FigureKind::kDues, static_cast<LONG>(r), 0}];
    // Owed comes before paid, as in DuesClosings; the lists are compared whole, so another order
    // would report a difference where there is none.
    f.values = {p.initialOwed, p.initialPaid};
    f.schedule = p.scheduleRow;
    f.member = p.memberRow;
  }
  const std::vector<FriendRecord> friendRecords = RecordsOf<FriendRecord>(friends);
  // The fourth amount is left out, as it is the later year's own gifts and nothing carried into
  // it.
  for (std::size_t r = 0; r < friendRecords.size(); ++r)
    if (friendRecords[r].status != kStatusDeleted)
      openings->figures[{FigureKind::kFriend, static_cast<LONG>(r), 0}] = {
          "", {friendRecords[r].yearAmounts[0], friendRecords[r].yearAmounts[1], friendRecords[r].yearAmounts[2]}};
  return Outcome();
}

namespace {

// An empty list counts as nothing too.
bool Nothing(const std::vector<long long>& values) {
  return std::all_of(values.begin(), values.end(), [](long long v) { return v == 0; });
}

// The one month `a` and `b` differ in, or -1.
int OnlyMonthDiffering(const std::array<long long, 12>& a, const std::array<long long, 12>& b) {
  // Equal budgets and budgets that differ in two or more months both give -1; a difference at
  // index 2 alone gives 2.
  int month = -1;
  for (int m = 0; m < 12; ++m) {
    if (a[static_cast<size_t>(m)] == b[static_cast<size_t>(m)]) continue;
    if (month >= 0) return -1;
    month = m;
  }
  return month;
}

std::vector<long long> Values(const std::array<long long, 12>& months) { return {months.begin(), months.end()}; }

// The budget of `account` the later year holds (`held`, null: none)
// against the one the year now makes of it (`made`, null: none).
void CompareBudget(LONG account, const std::string& name, const std::array<long long, 12>* held,
                   const std::array<long long, 12>* made, bool actual, std::vector<FigureDifference>* out) {
  // Two missing budgets or two equal ones are no difference. Where one is missing, its list stays
  // empty and no month is looked for, which is what the words go by.
  if (held == nullptr && made == nullptr) return;
  if (held != nullptr && made != nullptr && *held == *made) return;
  FigureDifference d;
  d.kind = FigureKind::kBudget;
  d.key = {FigureKind::kBudget, account, 0};
  d.name = "the budget of " + name;
  d.held = held != nullptr;
  if (held) d.opens = Values(*held);
  if (made) d.closes = Values(*made);
  d.actual = actual;
  if (held && made) d.month = OnlyMonthDiffering(*held, *made);
  out->push_back(std::move(d));
}

// Which way the later year's budgets were made, as they show it: kept
// (0) where some account's is the year's own and none is the year's
// actual figures otherwise, made from the actual figures (1) the other way
// round; -1 when they do not tell.
int BudgetsShown(const CarriedFiguresOf& openings, const CarriedFiguresOf& closings) {
  // A budget equal to both the year's own and its actual figures proves nothing, so only one that
  // matches a single side sets a flag. If one account shows kept and another shows actual, the
  // flags are equal and the answer is -1.
  bool kept = false, actual = false;
  for (const auto& [account, held] : openings.budgets) {
    const auto own = closings.budgets.find(account);
    const auto made = closings.actual.find(account);
    const bool isOwn = own != closings.budgets.end() && own->second == held;
    const bool isActual = made != closings.actual.end() && made->second == held;
    if (isOwn && !isActual) kept = true;
    if (isActual && !isOwn) actual = true;
  }
  return kept == actual ? -1 : kept ? 0 : 1;
}

void CompareBudgets(const CarriedFiguresOf& openings, const CarriedFiguresOf& closings, const CarryChoices& choices,
                    std::vector<FigureDifference>* out) {
  // 0 compares with the year's own budgets, 1 with its actual figures, and 2 with no budget, so
  // that a budget the later year holds is itself a difference.
  const int shown = choices.known ? choices.budgetMode : BudgetsShown(openings, closings);
  for (const auto& [account, name] : closings.accountNames) {
    const auto held = openings.budgets.find(account);
    const std::array<long long, 12>* heldMonths = held == openings.budgets.end() ? nullptr : &held->second;
    const auto own = closings.budgets.find(account);
    const std::array<long long, 12>* ownMonths = own == closings.budgets.end() ? nullptr : &own->second;
    const std::array<long long, 12>& actual = closings.actual.at(account);
    // With unknown choices and `someBudgets` set, accounts outside `budgets` are passed over, and
    // nothing is claimed about them.
    if (!choices.known && choices.someBudgets && choices.budgets.count(account) == 0) continue;
    if (shown == 0) CompareBudget(account, name, heldMonths, ownMonths, false, out);
    else if (shown == 1) CompareBudget(account, name, heldMonths, &actual, true, out);
    else if (shown == 2) CompareBudget(account, name, heldMonths, nullptr, false, out);
    if (shown >= 0) continue;
    // Which way the later year's budgets were made its budgets do not
    // tell: one that is neither the year's own nor its actual figures
    // differs from either, named against the year's own where it holds one.
    if (heldMonths == nullptr || *heldMonths == actual || (ownMonths != nullptr && *heldMonths == *ownMonths)) continue;
    CompareBudget(account, name, heldMonths, ownMonths ? ownMonths : &actual, ownMonths == nullptr, out);
  }
}

}  // namespace

// Walks the closings and looks each key up in the openings, so a record that only the later year
// has is not reported; records this year has given up are found through their gone entries. An
// account closing at 150.00 that the later year opened at 120.00 gives `opens` {12000} and
// `closes` {15000}.
std::vector<FigureDifference> FiguresThatDiffer(const CarriedFiguresOf& openings, const CarriedFiguresOf& closings,
                                                const CarryChoices& choices) {
  std::vector<FigureDifference> out;
  bool budgetsDone = false;
  for (const auto& [key, figure] : closings.figures) {
    const FigureKind kind = std::get<0>(key);
    // The map is sorted by kind, so the budgets are placed ahead of the first kind that sorts
    // after kBudget. The call after the loop serves closings that hold no such kind.
    if (kind > FigureKind::kBudget && !budgetsDone) {
      CompareBudgets(openings, closings, choices, &out);
      budgetsDone = true;
    }
    // An account the later year lacks that the rollover may have dropped
    // took its reserves and schedules with it.
    const LONG of = kind == FigureKind::kReserve ? std::get<2>(key) : kind == FigureKind::kDues ? figure.account : 0;
    // AccountClosings fills `droppable` only when the choices are unknown; with known choices the
    // dropped accounts are already settled and nothing is skipped here.
    if (of != 0 && closings.droppable.count(of) != 0 && openings.figures.count({FigureKind::kAccount, of, 0}) == 0)
      continue;
    const auto held = openings.figures.find(key);
    bool there = held != openings.figures.end();
    // The same row number may hold a different participation in the later year; with another
    // schedule or member it counts as not held.
    if (there && kind == FigureKind::kDues)
      there = held->second.schedule == figure.schedule && held->second.member == figure.member;
    FigureDifference d;
    d.kind = kind;
    d.key = key;
    d.name = figure.name;
    d.row = figure.row;
    d.closes = figure.values;
    if (figure.gone) {
      // Carried no more: the later year differs where it holds it.
      if (!there) continue;
      d.opens = held->second.values;
    } else if (there) {
      if (held->second.values == figure.values) continue;
      d.opens = held->second.values;
    } else if (kind == FigureKind::kReserve) {
      // A reserve the later year holds no record of is one of nothing.
      if (Nothing(figure.values)) continue;
      // Zeros stand for the absent record, so the line says the later year opens the reserve at
      // 0.00 and not that it lacks it.
      d.opens.assign(figure.values.size(), 0);
    } else {
      // A friend without gifts for years may have been dropped by the
      // rollover's choice; anything else the year carries is missing.
      if (Nothing(figure.values) || (kind == FigureKind::kFriend && !choices.known)) continue;
      d.held = false;
    }
    out.push_back(std::move(d));
  }
  if (!budgetsDone) CompareBudgets(openings, closings, choices, &out);
  return out;
}
