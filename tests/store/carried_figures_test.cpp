// The one comparison of what a later year opened with against what the
// year it was made from now closes with: 2009 made from the fixture's
// 2008 as a rollover makes it, then one change at a time made to 2008, and
// the figures that differ named by the lines the notice, the restore's
// words and the overwrite question all read. A year just made differs in
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Dates.h"
#include "common/Money.h"
#include "store/AcctClass.h"
#include "store/CarriedFigureWords.h"
#include "store/CarriedFigures.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/YearBooks.h"
#include "store/YearFolder.h"

namespace {

using fixture::kAnna;
using fixture::kBen;
using fixture::kCarl;

// The lines of every figure 2009 (in `folder`) opened with otherwise than
// the loaded 2008 now closes with, the rollover's choices as given.
std::vector<std::string> Differing(const std::string& folder, const CarryChoices& choices = CarryChoices()) {
  const YearFolder later(folder, "09");
  CarriedFiguresOf openings, closings;
  std::string start;
  EXPECT_TRUE(OpeningsOf(YearBooks(later), &openings, &start));
  EXPECT_EQ(start, "20090101");
  EXPECT_TRUE(ClosingsOfLoadedYear(start.c_str(), choices, &closings));
  std::vector<std::string> lines;
  for (const FigureDifference& d : FiguresThatDiffer(openings, closings, choices))
    lines.push_back(FigureDifferenceLine(d, "FY09", "FY08"));
  return lines;
}

void Allocate(const std::vector<std::pair<int, LONG>>& shares) { fixture::AllocateReserve(shares); }

template <class Rec>
void Rewrite(FILE* file, int row, const std::function<void(Rec&)>& change) {
  fixture::RewriteRecord<Rec>(file, row, change);
}

void ChangeMember(int row, const std::function<void(MemberRow&)>& change) {
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  change(m);
  StoreUndo undo;
  ASSERT_TRUE(WriteMemberRecord(undo, MemberFile, &m, row));
  ASSERT_EQ(undo.Keep(1), 1);
}

std::string Cents(long long amount) { return FormatCents(static_cast<long>(amount)); }

// What `member` holds in the camp reserve 710 at the year's end.
int ReserveOf(int member) {
  int amount = 0, activity = 0;
  EXPECT_EQ(OpenReserveFile(), 1);
  EXPECT_EQ(FindReserveRecord(710, member, &amount), 1);
  CloseReserveFile();
  EXPECT_EQ(SumSplitsForAcct(710, member, FiscalStartDate, FiscalEndDate, &activity), 1);
  return amount + activity;
}

TEST(CarriedFigures, EachFigureThatMovedIsNamedWithBothYearsFigures) {
  const struct {
    const char* what;
    std::function<std::vector<std::string>()> change;  // makes it, answers the lines expected
  } rows[] = {
      {"nothing changed", [] { return std::vector<std::string>{}; }},
      {"a deposit of 10.00 to checking from fundraising (an income opens at nothing)",
       [] {
         const int was = fixture::FiscalYear::Balance(101);
         fixture::DepositCarWash(1000);
         return std::vector<std::string>{"account 101 Checking: FY09 opens it at " + Cents(was) +
                                         ", FY08 now closes it at " + Cents(was + 1000)};
       }},
      {"10.00 of Anna's reserve moved to Ben's by an allocation of 0.00",
       [] {
         const int anna = ReserveOf(kAnna), ben = ReserveOf(kBen);
         Allocate({{kAnna, -1000}, {kBen, 1000}});
         return std::vector<std::string>{
             "Anna Smith's reserve in 710: FY09 opens it at " + Cents(anna) + ", FY08 now closes it at " +
                 Cents(anna - 1000),
             "Ben Jones's reserve in 710: FY09 opens it at " + Cents(ben) + ", FY08 now closes it at " +
                 Cents(ben + 1000)};
       }},
      {"a new reserve of 10.00 for Carl, who held none",
       [] {
         Allocate({{kCarl, 1000}, {kAnna, -1000}});
         const int anna = ReserveOf(kAnna);
         return std::vector<std::string>{
             "Anna Smith's reserve in 710: FY09 opens it at " + Cents(anna + 1000) + ", FY08 now closes it at " +
                 Cents(anna),
             "Carl Brown's reserve in 710: FY09 opens it at 0.00, FY08 now closes it at 10.00"};
       }},
      {"the camp budget raised in March alone",
       [] {
         Rewrite<BudgetRecord>(BudgetFile, 0, [](BudgetRecord& b) { b.months[2] += 500; });
         return std::vector<std::string>{"the budget of account 620 Camping for March: FY09 holds 10.00, FY08 now "
                                         "budgets 15.00"};
       }},
      {"Anna's passbook opening corrected",
       [] {
         const int closes = fixture::FiscalYear::MemberBalance(kAnna);
         ChangeMember(kAnna, [](MemberRow& m) {
           m.openingBalance += 250;
           m.currentBalance += 250;
         });
         return std::vector<std::string>{"Anna Smith's passbook: FY09 opens it at " + Cents(closes) +
                                         ", FY08 now closes it at " + Cents(closes + 250)};
       }},
      {"Ben marked as left: the rollover drops him with his passbook, reserve and participation",
       [] {
         const int passbook = fixture::FiscalYear::MemberBalance(kBen), reserve = ReserveOf(kBen);
         ChangeMember(kBen, [](MemberRow& m) { m.status = kStatusMarked; });
         MemberTable.keys[static_cast<size_t>(kBen)].status = kStatusMarked;
         return std::vector<std::string>{
             "Ben Jones's passbook: FY09 opens it at " + Cents(passbook) + ", FY08 carries it no more",
             "Ben Jones's reserve in 710: FY09 opens it at " + Cents(reserve) + ", FY08 now closes it at 0.00",
             "Ben Jones's participation in the Monthly Dues schedule: FY09 opens it at 15.00 owed and 0.00 paid, "
             "FY08 carries it no more"};
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    fixture::FiscalYear fy;
    const std::string later = fy.home() + "/fy2009";
    fixture::MakeYearRolledFrom(fy.folder(), later);
    const std::vector<std::string> expected = r.change();
    EXPECT_EQ(Differing(later), expected);
  }
}

// The budgets: without the rollover's choices, as the later year's own
// show the way they were made (kept, or made from the actual figures);
// with them, as the choice makes them.
TEST(CarriedFigures, TheBudgetsAreComparedAsTheyWereMade) {
  fixture::FiscalYear fy;
  const std::string later = fy.home() + "/fy2009";
  fixture::MakeYearRolledFrom(fy.folder(), later);
  // 2009 kept 2008's budget of 620: its actual figures differ from it.
  EXPECT_EQ(Differing(later), std::vector<std::string>{});
  CarryChoices choices;
  choices.known = true;
  choices.keepAll = true;
  choices.budgetMode = 1;
  const std::vector<std::string> actual = Differing(later, choices);
  ASSERT_FALSE(actual.empty());
  EXPECT_EQ(actual[0].rfind("the budget of account ", 0), 0u) << actual[0];
  EXPECT_NE(actual[0].find("FY08's actual figures now come to "), std::string::npos) << actual[0];
  choices.budgetMode = 2;
  EXPECT_EQ(Differing(later, choices),
            std::vector<std::string>{"the budget of account 620 Camping: FY09 holds 120.00 for the year, FY08 now "
                                     "budgets nothing"});
}

}  // namespace
