#include "app/RolloverRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/Rollover.h"
#include "common/Dates.h"
#include "common/ErrorText.h"
#include "common/Messages.h"
#include "store/AcctClass.h"
#include "store/CarriedShares.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"

std::string NewYearStart(const char* firstMonth, int year) {
  char start[40];
  std::snprintf(start, sizeof start, "%4.4d%2.2d01", year, MonthAbbrIndex(firstMonth) + 1);
  return std::string(start).substr(0, 8);
}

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

void RollItem(EquipmentRecord& e, bool leaving, long long carried) {
  e.lineKey = -1;
  if (leaving) e.status = kStatusDeleted;
  if (e.status == kStatusLive) e.currentValue = static_cast<LONG>(carried);
  e.openingValue = e.currentValue;
}

bool RollFriend(FriendRecord& f, int years, const char* newYearText) {
  LONG* c = f.yearAmounts;
  c[0] = c[1];
  c[1] = c[2];
  c[2] = c[3];
  c[3] = 0;
  const long long sum = static_cast<long long>(c[0]) + c[1] + c[2];
  f.total = static_cast<LONG>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
  std::memmove(f.yearLabels[0], f.yearLabels[1], 3 * sizeof f.yearLabels[0]);
  SetText(f.yearLabels[3], newYearText);
  int lapsed = 0;
  if (c[2] == 0) lapsed = c[1] != 0 ? 1 : (c[0] != 0 ? 2 : 3);
  if (years <= 0 || lapsed < years || f.status == kStatusDeleted) return false;
  f.status = kStatusDeleted;
  return true;
}

bool RollMember(MemberRow& m, char keyStatus) {
  const bool drop = m.type != 2 && keyStatus == kStatusMarked;
  if (drop) m.status = kStatusDeleted;
  m.openingBalance = m.currentBalance;
  m.transCount = 0;
  return drop;
}

bool RollParticipant(ParticipantRecord& p, int row, int scheduleRow, LONG account, const char* newStart,
                     bool* carried) {
  *carried = false;
  if (p.scheduleRow != scheduleRow || p.memberRow < 0 || p.memberRow >= MemberTable.rowCount) return true;
  MemberRow member;
  std::memset(&member, 0, sizeof member);
  if (ReadMemberRecord(MemberFile, &member, 4, 0, p.memberRow) != 1) {
    char text[256];
    FormatErrorText(text, ERR_READ, "member");
    DispMessage(text, MSG_FATAL);
    return false;
  }
  int owed = 0, paid = 0, found = 0;
  if (!GetParticipantDues(scheduleRow, row, p.memberRow, newStart, 1, 0, &member, nullptr, &owed, nullptr, &paid,
                          &found))
    return false;
  if (!found) return true;
  // Dues carry what is left to pay; another schedule what was owed and paid.
  if (account == kDuesAccount) {
    const long long left = static_cast<long long>(owed) - paid;
    if (left < INT_MIN || left > INT_MAX) {
      DispMessage("Participant dues beyond the amount range", MSG_FATAL);
      return false;
    }
    p.initialOwed = static_cast<LONG>(left);
    p.initialPaid = 0;
  } else {
    p.initialOwed = owed;
    p.initialPaid = paid;
  }
  *carried = true;
  return true;
}

bool MemberReservesCarried(LONG account, const std::vector<ReserveRecord>& records, std::vector<long long>* amounts,
                           std::vector<long long>* freed) {
  const int members = MemberTable.rowCount;
  amounts->assign(static_cast<size_t>(std::max(members, 0)), 0);
  if (freed) freed->assign(amounts->size(), 0);
  // Each member's opening reserve in the account: its first record there.
  std::vector<int> openings(amounts->size(), 0);
  std::vector<bool> seen(amounts->size(), false);
  for (const ReserveRecord& rec : records) {
    if (rec.account != account || rec.memberRow < 0 || rec.memberRow >= members) continue;
    if (seen[static_cast<size_t>(rec.memberRow)]) continue;
    seen[static_cast<size_t>(rec.memberRow)] = true;
    openings[static_cast<size_t>(rec.memberRow)] = rec.amount;
  }
  for (int m = 0; m < members; ++m) {
    const bool live = TakesIntoNextYear(m);
    if (!live && freed == nullptr) continue;
    int activity = 0;
    if (!SumSplitsForAcct(account, m, FiscalStartDate, FiscalEndDate, &activity)) return false;
    const long long amount = static_cast<long long>(openings[static_cast<size_t>(m)]) + activity;
    if (amount < INT_MIN || amount > INT_MAX) {
      DispMessage("Member reserve beyond the amount range", MSG_FATAL);
      return false;
    }
    (live ? *amounts : *freed)[static_cast<size_t>(m)] = amount;
  }
  return true;
}
