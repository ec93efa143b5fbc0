// A transaction dated outside its fiscal year (a converted year may hold
// one) counts in every figure as on the year's nearest day: the one rule
// (store/DayCounted.h) as a table, and every figure of the store, by date,
// by month and in the records, agreeing for such a transaction.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "platform/base/Collections.h"
#include "store/AcctClass.h"
#include "store/DayCounted.h"
#include "store/FiltSplits.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"

namespace {

using fixture::FiscalYear;

TEST(DayCounted, EachDateCountsOnItsOwnDayWithinTheYearAndOnItsNearestEndOutside) {
  const struct {
    const char* date;
    const char* counted;
  } rows[] = {
      {"20080101", "20080101"},  // the first day
      {"20080615", "20080615"},
      {"20081231", "20081231"},  // the last day
      {"20071231", "20080101"},  // a day before
      {"20070305", "20080101"},  // a year early
      {"00000101", "20080101"},
      {"20090101", "20081231"},  // a day after
      {"99991231", "20081231"},
      {"20080230", "20080230"},  // no calendar day, yet within: where it sorts
      {"", "20081231"},          // no date at all: with the year's last
      {"2008XX01", "20081231"},
      {"200801", "20081231"},
      {"200801011", "20081231"},
  };
  for (const auto& r : rows) EXPECT_STREQ(DayCounted(r.date, "20080101", "20081231"), r.counted) << r.date;
  // A year from September, and no year at all (nothing loaded): as dated.
  EXPECT_STREQ(DayCounted("20080831", "20080901", "20090831"), "20080901");
  EXPECT_STREQ(DayCounted("20090901", "20080901", "20090831"), "20090831");
  EXPECT_STREQ(DayCounted("20070305", "", ""), "20070305");
}

// By month, a transaction counts on a day of the month it was posted to:
// the day it counts on when that lies in the month, else the month's
// nearest day, in the year the month lies in.
TEST(DayCounted, ByMonthATransactionCountsOnADayOfTheMonthItWasPostedTo) {
  const struct {
    const char* start;  // the loaded year's first day; it ends a year later
    int firstMonth;
    const char* date;
    int month;
    const char* counted;
  } rows[] = {
      {"20080101", 0, "20080305", 2, "20080305"},   // within its month
      {"20080101", 0, "20080305", 1, "20080229"},   // posted to February: its last day, of a leap year
      {"20080101", 0, "20080305", 5, "20080601"},   // posted to June: its first
      {"20080101", 0, "20070305", 2, "20080301"},   // dated a year early
      {"20080101", 0, "20090106", 11, "20081231"},  // dated after the year, posted to its last month
      {"20080101", 0, "20090106", 1, "20080229"},
      {"20080101", 0, "", 0, "20080131"},           // no date
      {"20080101", 0, "20080305", 12, "20080305"},  // a month of none of the twelve
      {"20080101", 0, "20080305", -1, "20080305"},
      {"20080901", 8, "20080915", 1, "20090201"},   // from September: February of the next year
      {"20080901", 8, "20090815", 8, "20080930"},   // posted to its first month: that month's last day
  };
  char start[9], end[9];
  std::snprintf(start, sizeof start, "%s", FiscalStartDate);
  std::snprintf(end, sizeof end, "%s", FiscalEndDate);
  const int firstMonth = FiscalFirstMonth;
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.date) + " in month " + std::to_string(r.month + 1));
    std::snprintf(FiscalStartDate, sizeof FiscalStartDate, "%s", r.start);
    AddToDate(r.start, 1, 0, -1, FiscalEndDate);
    FiscalFirstMonth = r.firstMonth;
    EXPECT_EQ(DayCountedInMonth(r.date, r.month), r.counted);
  }
  std::snprintf(FiscalStartDate, sizeof FiscalStartDate, "%s", start);
  std::snprintf(FiscalEndDate, sizeof FiscalEndDate, "%s", end);
  FiscalFirstMonth = firstMonth;
}

// The transactions dated outside a year the integrity check and the
// conversion wizard name: the books' own only (a deleted one is not), each
// dated outside as DayCounted tells it, the first five named as they were
// met.
TEST(DayCounted, TheTransactionsDatedOutsideAYearAreTheBooksOwnItsRuleMoves) {
  auto t = [](const char* number, const char* date, char status = kStatusLive) {
    TransactionRecord r;
    r.account = 101;
    SetText(r.number, number);
    SetText(r.payee, "Camp store");
    SetText(r.date, date);
    r.status = status;
    return r;
  };
  const struct {
    const char* what;
    std::vector<TransactionRecord> transactions;
    int count;
    std::string named;
  } rows[] = {
      {"none", {}, 0, ""},
      {"both ends of the year", {t("1", "20080101"), t("2", "20081231")}, 0, ""},
      {"a day before and a day after",
       {t("1", "20071231"), t("2", "20080615"), t("3", "20090101")},
       2,
       "transaction \"1\" (Camp store), account 101, 12/31/07; transaction \"3\" (Camp store), account "
       "101, 01/01/09"},
      {"a deleted transaction is not the books'", {t("1", "20090301", kStatusDeleted)}, 0, ""},
      {"no date at all", {t("1", ""), t("", "2008XX01")}, 2,
       "transaction \"1\" (Camp store), account 101, no date; \"Camp store\", account 101, "
       "\"2008XX01\""},
      {"the sixth and later counted, not named",
       {t("1", "20070101"), t("2", "20070102"), t("3", "20070103"), t("4", "20070104"), t("5", "20070105"),
        t("6", "20070106"), t("7", "20070107")},
       7,
       "transaction \"1\" (Camp store), account 101, 01/01/07; transaction \"2\" (Camp store), account "
       "101, 01/02/07; transaction \"3\" (Camp store), account 101, 01/03/07; transaction \"4\" (Camp "
       "store), account 101, 01/04/07; transaction \"5\" (Camp store), account 101, 01/05/07; and 2 "
       "more"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    DatedOutsideYear outside("20080101", "20081231");
    for (const TransactionRecord& rec : r.transactions) outside.Note(rec);
    EXPECT_EQ(outside.Count(), r.count);
    EXPECT_EQ(outside.Named(), r.named);
  }
}

// Every figure the store gives of the loaded year, by name: each account
// by date to every month's end, by month (each month and the months
// through it, and the year's buckets all at once) and in its record; each
// member's passbook and reserves to every month's end and in the member's
// record; the members' shares in each account, the dues paid, the
// profit centres' splits.
std::map<std::string, long long> Figures(const FiscalYear& fy) {
  std::map<std::string, long long> f;
  std::vector<std::string> ends;
  for (int i = 0; i < 12; ++i) {
    char first[9], last[9];
    std::snprintf(first, sizeof first, "2008%02d01", i + 1);
    AddToDate(first, 0, 1, -1, last);
    ends.push_back(last);
  }
  std::map<int, std::array<int, 12>> buckets;
  EXPECT_EQ(SumActivityByMonth(&buckets), 1);
  std::vector<int> accounts;
  for (int r = 0; r < AcctTable.rowCount; ++r)
    if (AcctTable.keys[static_cast<size_t>(r)].status != kStatusDeleted)
      accounts.push_back(AcctTable.keys[static_cast<size_t>(r)].number);
  for (int a : accounts) {
    const std::string n = "account " + std::to_string(a);
    const char letter = GetAcctClass(a);
    for (int m = 0; m < 12; ++m) {
      int total = 0, month = 0, through = 0;
      EXPECT_EQ(SumAcctActivity(a, letter, 0, ends[static_cast<size_t>(m)].c_str(), nullptr, &total), 1);
      f[n + " to " + ends[static_cast<size_t>(m)]] = total;
      EXPECT_EQ(SumAcctActivity(a, letter, m, "", &month, &through), 1);
      f[n + " in month " + std::to_string(m + 1)] = month;
      f[n + " through month " + std::to_string(m + 1)] = through;
      f[n + " bucket " + std::to_string(m + 1)] = buckets.count(a) ? buckets[a][static_cast<size_t>(m)] : 0;
    }
    const AccountRecord rec = FiscalYear::Account(a);
    f[n + " record"] = static_cast<long long>(rec.currentBalance) - rec.openingBalance;
  }
  EXPECT_EQ(OpenReserveFile(), 1);
  EXPECT_EQ(OpenScheduleFiles(), 1);
  for (int member = 0; member < MemberTable.rowCount; ++member) {
    if (MemberTable.keys[static_cast<size_t>(member)].status == kStatusDeleted) continue;
    const std::string n = "member " + std::to_string(member);
    for (const std::string& end : ends) {
      int opening = 0, closing = 0, reserve = 0;
      EXPECT_EQ(SumPassbook(member, -1, FiscalStartDate, end.c_str(), &opening, &closing, &reserve), 1);
      f[n + " passbook to " + end] = closing;
      f[n + " reserves to " + end] = reserve;
    }
    f[n + " record"] = FiscalYear::MemberBalance(member);
    int initial = 0, shares = 0, total = 0;
    EXPECT_EQ(SumMemberReserves(-1, member, &initial, &shares, &total), 1);
    f[n + " reserve shares"] = shares;
    for (int a : accounts) {
      int sum = 0;
      EXPECT_EQ(SumSplitsForAcct(a, member, FiscalStartDate, FiscalEndDate, &sum), 1);
      f[n + " shares in " + std::to_string(a)] = sum;
    }
    MemberRow row;
    EXPECT_EQ(ReadMemberRecord(MemberFile, &row, 4, 1, member), 1);
    for (const std::string& end : {ends[0], ends[11]}) {
      int owed = 0, paid = 0, found = 0;
      EXPECT_EQ(GetParticipantDues(0, 0, member, end.c_str(), 1, 1, &row, nullptr, &owed, nullptr, &paid, &found),
                1);
      f[n + " dues paid to " + end] = paid;
    }
  }
  CloseScheduleFiles();
  CloseReserveFile();
  for (const std::string& end : {ends[0], ends[11]}) {
    CFiltSplits splits;
    CUIntArray all, none;
    for (int a : accounts) all.Add(static_cast<UINT>(a));
    EXPECT_EQ(splits.Initialize(CString(fy.home().c_str()), CString(FiscalStartDate), CString(end.c_str()), all), 1)
        << splits.GetErrorText().GetString();
    int unit = 0, members = 0;
    EXPECT_EQ(splits.Sum(1, none, none, &unit, &members), 1);
    f["profit centres to " + end] = unit * 1000003LL + members;
  }
  return f;
}

// Adds the transaction `d` as a converted year holds it: the store takes
// any date (the screens take only the year's).
void Add(TransactionDetail& d) { ASSERT_EQ(fixture::AddLettingReservesGo(d), 1); }

// A check of 40.00 for camping split among Anna and Ben and put into the
// camp reserve, posted to December; a deposit of 20.00 of dues of Anna and
// Ben posted to January; a deposit of 30.00 from fundraising.
void CampCheck(TransactionDetail& d, const char* date) {
  fixture::StartTransaction(d, NextTransId++, 11, date, -1, 4000, "1010", "Camp fee");
  fixture::SplitCampLine(d, 0);
}
void DuesDeposit(TransactionDetail& d, const char* date) {
  fixture::StartTransaction(d, NextTransId++, 0, date, 1, 2000, "DEP9", "Dues");
  d.lines[0].account = 599;
  d.lines[0].amount = 2000;
  d.lines[0].factor = SignedAmountByType('A', 1, 599);
  d.lines[0].split = 1;
  d.splits[0].factor = 1;
  d.shares[0][fixture::kAnna].cash = 1200;
  d.shares[0][fixture::kBen].cash = 800;
}
void FundraisingDeposit(TransactionDetail& d, const char* date) {
  fixture::StartTransaction(d, NextTransId++, 5, date, 1, 3000, "DEP8", "Car wash");
  fixture::SplitFundraisingLine(d, 1000, 2000);
}

std::string Differences(const std::map<std::string, long long>& a, const std::map<std::string, long long>& b) {
  std::ostringstream out;
  for (const auto& [name, value] : a)
    if (b.count(name) == 0 || b.at(name) != value)
      out << name << ": " << value << " against " << (b.count(name) ? std::to_string(b.at(name)) : "none") << "\n";
  for (const auto& [name, value] : b)
    if (a.count(name) == 0) out << name << ": none against " << value << "\n";
  return out.str();
}

// Each such transaction gives every figure what the same transaction
// dated on the year's nearest day gives (posted in the same month), and by
// date to the year's end, by month and in the account's record every
// account counts it once.
TEST(DayCounted, ATransactionDatedOutsideTheYearCountsInEveryFigureAsOnItsNearestDay) {
  const struct {
    const char* what;
    void (*make)(TransactionDetail&, const char*);
    const char* outside;
    const char* nearest;
  } rows[] = {
      {"a camp check dated a year early", CampCheck, "20070305", "20080101"},
      {"a camp check dated the day before the year", CampCheck, "20071231", "20080101"},
      {"dues deposited after the year", DuesDeposit, "20090105", "20081231"},
      {"a deposit with no date", FundraisingDeposit, "", "20081231"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::map<std::string, long long> dated[2];
    for (int outside = 0; outside < 2; ++outside) {
      FiscalYear fy;
      auto d = std::make_unique<TransactionDetail>();
      r.make(*d, outside ? r.outside : r.nearest);
      ASSERT_NO_FATAL_FAILURE(Add(*d));
      ASSERT_EQ(fy.Reopen(), 1);
      dated[outside] = Figures(fy);
      for (int a : {101, 520, 599, 620, 710}) {
        const std::string n = "account " + std::to_string(a);
        long long months = 0;
        for (int m = 1; m <= 12; ++m) months += dated[outside][n + " bucket " + std::to_string(m)];
        EXPECT_EQ(dated[outside][n + " to 20081231"], dated[outside][n + " record"]) << n;
        EXPECT_EQ(dated[outside][n + " through month 12"], dated[outside][n + " record"]) << n;
        EXPECT_EQ(months, dated[outside][n + " record"]) << n;
      }
    }
    EXPECT_EQ(Differences(dated[0], dated[1]), "");
  }
}

}  // namespace
