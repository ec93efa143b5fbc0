// What a line's members' shares carry into the next year: the one rule
// (store/CarriedShares.h) as a table, and the two that count by it (the
// rollover's sums of a member's reserve and of what a participant paid,
// and the later year's notice) agreeing on the fixture year. Ben is
// deleted and Carl left where a case says so.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "common/Dates.h"
#include "store/AcctClass.h"
#include "store/CarriedFigures.h"
#include "store/CarriedShares.h"
#include "store/Fixture.h"
#include "store/LaterYearNotice.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "support/WrittenApart.h"

void PrintTo(const CarriedShare& c, std::ostream* os) {
  *os << "{'" << c.kind << "', " << c.account << ", member " << c.memberRow << ", " << c.amount << " x " << c.factor
      << (c.carried ? ", carried}" : ", not carried}");
}

namespace {

using fixture::kAnna;
using fixture::kBen;
using fixture::kCarl;

SubAccountRecord Share(LONG member, LONG cash, LONG accountAmount) {
  SubAccountRecord s;
  s.memberRow = member;
  s.cash = cash;
  s.accountAmount = accountAmount;
  return s;
}

TEST(CarriedShares, WhatEachLineCarriesIntoTheNextYear) {
  fixture::FiscalYear fy;
  MemberTable.keys[static_cast<size_t>(kCarl)].status = kStatusMarked;  // left
  const struct {
    const char* what;
    LONG account, reserve;  // the line's account and reserve account (0: none)
    LONG factor;            // the split's
    std::vector<SubAccountRecord> shares;
    bool scheduled;                // a live schedule runs on the line's account
    std::set<LONG> participants;   // whose dues there the next year holds
    bool benDeleted;
    std::vector<CarriedShare> carried;
  } cases[] = {
      {"a line with no reserve, no schedule on its account", 520, 0, 1, {Share(kAnna, 4000, 0)}, false, {}, false, {}},
      {"a line naming a reserve of no reserve account", 520, 101, 1, {Share(kAnna, 4000, 0)}, false, {}, false, {}},
      {"a reserve given on a deposit: cash and passbook alike",
       520,
       710,
       1,
       {Share(kAnna, 2500, 100), Share(kBen, 1500, 0)},
       false,
       {},
       false,
       {{'R', 710, kAnna, 2600, 1, true}, {'R', 710, kBen, 1500, 1, true}}},
      {"a reserve spent on a check (split factor -1): the passbook amount alone",
       620,
       710,
       -1,
       {Share(kAnna, 700, 2500)},
       false,
       {},
       false,
       {{'R', 710, kAnna, 2500, -1, true}}},
      {"several shares of one member: the first alone moves the reserve",
       620,
       710,
       -1,
       {Share(kAnna, 0, 1000), Share(kBen, 0, 500), Share(kAnna, 0, 700)},
       false,
       {},
       false,
       {{'R', 710, kAnna, 1000, -1, true}, {'R', 710, kBen, 500, -1, true}}},
      {"a deleted member and one who left take nothing into the next year",
       620,
       710,
       -1,
       {Share(kBen, 0, 500), Share(kCarl, 0, 300), Share(kAnna, 0, 100)},
       false,
       {},
       true,
       {{'R', 710, kBen, 500, -1, false}, {'R', 710, kCarl, 300, -1, false}, {'R', 710, kAnna, 100, -1, true}}},
      {"a dues line moves no reserve", kDuesAccount, 710, 1, {Share(kAnna, 1500, 0)}, false, {}, false,
       {{'R', 710, kAnna, 0, 1, true}}},
      {"an expense a schedule runs on: each share paid, turned",
       620,
       0,
       -1,
       {Share(kAnna, 1500, 500), Share(kAnna, 200, 0)},
       true,
       {kAnna},
       false,
       {{'P', 620, kAnna, -2000, -1, true}, {'P', 620, kAnna, -200, -1, true}}},
      {"an income a schedule runs on: each share paid as it is, carried for its participants alone",
       520,
       0,
       1,
       {Share(kAnna, 1500, 500), Share(kBen, 300, 0)},
       true,
       {kAnna},
       false,
       {{'P', 520, kAnna, 2000, 1, true}, {'P', 520, kBen, 300, 1, false}}},
      {"a deleted member's payment, the participation still held, is carried",
       520,
       0,
       1,
       {Share(kBen, 300, 0)},
       true,
       {kBen},
       true,
       {{'P', 520, kBen, 300, 1, true}}},
      {"a scheduled line with a reserve: both",
       620,
       710,
       -1,
       {Share(kAnna, 1000, 400), Share(kAnna, 0, 100)},
       true,
       {kAnna},
       false,
       {{'R', 710, kAnna, 400, -1, true}, {'P', 620, kAnna, -1400, -1, true}, {'P', 620, kAnna, -100, -1, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberTable.keys[static_cast<size_t>(kBen)].status = c.benDeleted ? kStatusDeleted : kStatusLive;
    SplitRecord split;
    split.factor = c.factor;
    EXPECT_EQ(CarriedSharesOfLine(c.account, c.reserve, split, c.shares.data(), c.shares.size(),
                                  c.scheduled ? &c.participants : nullptr),
              c.carried);
  }
  // Which lines count: a live line of a live transaction, and no other.
  EXPECT_TRUE(LineCarriesShares(kStatusLive, true));
  EXPECT_FALSE(LineCarriesShares(kStatusLive, false));  // its transaction deleted
  EXPECT_FALSE(LineCarriesShares(kStatusDeleted, true));
  EXPECT_FALSE(TakesIntoNextYear(-1));
  EXPECT_FALSE(TakesIntoNextYear(MemberTable.rowCount));
}

// Whose participation the next year holds with its dues: the rollover
// carries every participation of a live schedule and then drops a member
// who left with all of them, unless a subunit; a deleted member's the
// books still hold goes on as it stands. The notice counts the payments
// of these participants alone (ParticipantsCarried).
TEST(CarriedShares, TheParticipationsTheNextYearHolds) {
  fixture::FiscalYear fy;
  const int camp = fixture::AddCampSchedule();
  ASSERT_GE(camp, 0);
  const struct {
    const char* what;
    LONG schedule, member;
    char status;  // the member's key status
    LONG type;    // the member's type (2: a subunit)
    bool carried;
  } cases[] = {
      {"a live scout", camp, kAnna, kStatusLive, 0, true},
      {"a scout who left", camp, kAnna, kStatusMarked, 0, false},
      {"a subunit that left", camp, kAnna, kStatusMarked, 2, true},
      {"a deleted member", camp, kAnna, kStatusDeleted, 0, true},
      {"a free record", -1, -1, kStatusLive, 0, false},
      {"a member row past the year's", camp, 999, kStatusLive, 0, false},
      {"a schedule row past the year's", 999, kAnna, kStatusLive, 0, false},
  };
  const MemberKey anna = MemberTable.keys[static_cast<size_t>(kAnna)];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberKey& key = MemberTable.keys[static_cast<size_t>(kAnna)];
    key.status = c.status;
    key.type = c.type;
    ParticipantRecord p;
    p.scheduleRow = c.schedule;
    p.memberRow = c.member;
    EXPECT_EQ(ParticipationCarried(p), c.carried);
    // Anna's participation as the file holds it, read the same way.
    if (c.schedule == camp && c.member == kAnna) {
      EXPECT_EQ(ParticipantsCarried()[620].count(kAnna) != 0, c.carried);
    }
  }
  MemberTable.keys[static_cast<size_t>(kAnna)] = anna;
  // A deleted schedule carries none of its participations.
  ParticipantRecord p;
  p.scheduleRow = camp;
  p.memberRow = kAnna;
  ScheduleTable.keys[static_cast<size_t>(camp)].status = kStatusDeleted;
  EXPECT_FALSE(ParticipationCarried(p));
  EXPECT_TRUE(ParticipantsCarried()[620].empty());
}

// The later year's notice counts what the rollover's sums count: each live
// member's reserve activity in 710 (SumSplitsForAcct) and what Anna paid
// on the camp schedule (GetParticipantDues), on books with a duplicate
// share of Anna's on the camp line, Ben deleted and a transaction deleted
// with its line left live.
TEST(CarriedShares, TheNoticeCountsWhatTheRolloversSumsCount) {
  fixture::FiscalYear fy;
  const int camp = fixture::AddCampSchedule();
  ASSERT_GE(camp, 0);
  int annasBefore = 0;
  ASSERT_EQ(SumSplitsForAcct(710, kAnna, FiscalStartDate, FiscalEndDate, &annasBefore), 1);
  std::vector<LONG> ids;
  for (const char* date : {"20080701", "20080801"}) {
    auto d = std::make_unique<TransactionDetail>();
    ids.push_back(NextTransId++);
    TransactionRecord& t = fixture::StartTransaction(*d, ids.back(), 7, date, -1, 4000, "1009", "Camp");
    fixture::SplitCampLine(*d, 0);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  fixture::ReserveGivenAndSpent(kCarl, 5000);
  // The second deleted as damaged books may hold it: its line left live.
  int row = -1;
  ASSERT_EQ(FindTransaction(static_cast<int>(ids[1]), &row), 1);
  TransactionRecord second;
  ASSERT_EQ(ReadRecord(TransFile, second, row), 1);
  second.status = kStatusDeleted;
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, second, row));
  // Anna's share of the first's line twice, the second 3.00 more.
  for (int a = 0; a < SubAcctTable.rowCount; ++a) {
    SubAccountRecord share;
    ASSERT_EQ(ReadRecord(SubAcctFile, share, a), 1);
    if (share.lineKey != LineKey(ids[0], 0) || share.memberRow != kAnna) continue;
    share.cash += 300;
    ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, share, SubAcctTable.rowCount));
    break;
  }
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, kBen), 1);
  ben.status = kStatusDeleted;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, kBen));
  ASSERT_EQ(fy.Reopen(), 1);

  const SharesCarried figures = SharesCarriedNow();
  const auto figure = [&](char kind, LONG account, LONG member) {
    const auto it = figures.find({kind, account, member});
    return it == figures.end() ? 0LL : it->second;
  };
  for (int m = 0; m < MemberTable.rowCount; ++m) {
    SCOPED_TRACE(m);
    int activity = 0;
    ASSERT_EQ(SumSplitsForAcct(710, m, FiscalStartDate, FiscalEndDate, &activity), 1);
    EXPECT_EQ(figure('R', 710, m), TakesIntoNextYear(m) ? activity : 0);
  }
  EXPECT_EQ(figure('R', 710, kBen), 0);
  // Anna's reserve moved by the first camp line's 25.00 alone: her second
  // share of it, and the deleted transaction's line, move nothing.
  int annas = 0;
  ASSERT_EQ(SumSplitsForAcct(710, kAnna, FiscalStartDate, FiscalEndDate, &annas), 1);
  EXPECT_EQ(annas, annasBefore + 2500);
  ASSERT_EQ(OpenScheduleFiles(), 1);
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, kAnna), 1);
  int initialPaid = 0, paid = 0, found = 0;
  ASSERT_EQ(GetParticipantDues(camp, 0, kAnna, "20090101", 1, 0, &anna, nullptr, nullptr, &initialPaid, &paid,
                               &found),
            1);
  CloseScheduleFiles();
  ASSERT_EQ(found, 1);
  EXPECT_EQ(figure('P', 620, kAnna), paid - initialPaid);
  EXPECT_NE(paid - initialPaid, 0);
}

}  // namespace
