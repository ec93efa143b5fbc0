// Report 11 on the fixture year: the popcorn sale split 40.00 / 60.00 to
// Anna and Ben on 520, camping on 620 and the camp reserve 710.
#include "RptYear.h"
#include "reports/ComparisonsReport.h"

namespace {

class ComparisonsReportTest : public RptYearTest {
 protected:
  RptContext* Compare(std::initializer_list<int> accounts, int types, char order, char inactive) {
    RptContext* c = Run(11, accounts.size() > 2 ? kRptLandscapeWidth : kRptPortraitWidth);
    ChooseAccounts(accounts);
    ScoutListCount = 0;
    for (int row = 0; row < MemberTable.rowCount; ++row) ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;
    RptOptionD = types;
    RptOrder = order;
    RptOptionE = inactive;
    RptOptionG = 0;
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    return c;
  }
};

TEST_F(ComparisonsReportTest, ColumnsTotalsActualsAndTheReserveMark) {
  fixture::SpendAnnaReserve(9000, nullptr);  // Anna's camp reserve goes below 0
  RptContext* c = Compare({520, 620, 710}, 1 | 2, 'Y', 'Y');
  ASSERT_EQ(BuildIncExpComparisonsReport(c), 1);
  EXPECT_EQ(RecordsWith("{28} {2} {8}Inc Act{2} {8}Exp Act{2} {8}Net{2} {8}Res Act{1} ").size(), 2u);
  EXPECT_EQ(RecordsWith("{28}Scout {2} {8}520{2} {8}620{2} {8}Inc/(Exp){2} {8}710    {1} ").size(), 1u);
  // An expense is shown with its sign turned; the net adds the values as
  // they came, and the negative reserve is marked.
  EXPECT_EQ(FirstRecordWith("{28}Smith, Anna "),
            "{28}Smith, Anna {2} {8r}    40.00 {2} {8r}    90.00 {2} {8r}(   50.00){2} {8r}(   60.00){1}*");
  EXPECT_EQ(FirstRecordWith("{28r}Patrol Total: "),
            "{28r}Patrol Total: {2} {8r}   100.00 {2} {8r}    90.00 {2} {8r}    10.00 {2} {8r}(   10.00){1} ");
  // Carl has no activity: listed only because inactive passbooks were asked for.
  EXPECT_EQ(RecordsWith("{28}Brown, Carl {2} {8r}     0.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{28r}Passbook Totals: {2} {8r}   100.00 {2} {8r}    90.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{28r}Troop Actuals: {2} {8r}   100.00 {2} {8r}   140.00 {2} {8r}(   40.00){2} {8r}(  110.00)")
                .size(),
            1u);
  EXPECT_EQ(RecordsWith("{28r}Net Troop Activity:{2} {8r}     0.00 {2} {8r}    50.00 {2} {8r}(   50.00)").size(), 1u);
  EXPECT_EQ(RecordsWith("{4} {4}710{1} {25}Camp Reserve").size(), 1u);
  EXPECT_EQ(RecordsWith("(*) A negative reserve balance is unusual").size(), 1u);

  const auto pages = PrintedPages();
  if (!pages.empty()) {
    EXPECT_NE(pages[0].find("Income/Expense Comparisons"), std::string::npos);
    EXPECT_NE(pages[0].find("Smith, Anna"), std::string::npos);
    EXPECT_NE(pages[0].find("Account Definitions:"), std::string::npos);
  }
}

// Carl's reserve given and spent within the range nets to 0.00, but moved:
// he is listed though passbooks without activity are not asked for.
TEST_F(ComparisonsReportTest, PostingsThatNetToNothingAreActivity) {
  fixture::ReserveGivenAndSpent(fixture::kCarl, 5000);
  RptContext* c = Compare({710}, 2, 'N', 'N');
  ASSERT_EQ(BuildIncExpComparisonsReport(c), 1);
  EXPECT_EQ(RecordsWith("{28}Brown, Carl {2} {8r}     0.00 ").size(), 1u);
  EXPECT_TRUE(RecordsWith("No activity was found").empty());
}

TEST_F(ComparisonsReportTest, OneAccountNoNetColumnAndTypesWithoutActivity) {
  RptContext* c = Compare({520}, 1 | 4, 'N', 'N');
  ASSERT_EQ(BuildIncExpComparisonsReport(c), 1);
  EXPECT_EQ(RecordsWith("{F1}{28} {2} {8}Inc Act{F4}").size(), 2u);  // no Net column
  EXPECT_TRUE(RecordsWith("Inc/(Exp)").empty());
  EXPECT_EQ(RecordsWith("{28}Jones, Ben {2} {8r}    60.00 ").size(), 1u);
  EXPECT_TRUE(RecordsWith("Patrol Total").empty());  // no grouping
  EXPECT_EQ(RecordsWith("{46}*** No activity was found for selected Patrols ***").size(), 1u);
  EXPECT_EQ(RecordsWith("Passbook Totals").size(), 1u);  // two types asked for
  EXPECT_TRUE(RecordsWith("(*)").empty());
}

// Anna gives her 40.00 of the popcorn sale back in June: over March to
// December her passbook ends at 0.00 on 520, yet it moved by (40.00). Her
// line counts in every total it is printed above, whether passbooks without
// activity are asked for or not, and the totals meet the actuals.
TEST_F(ComparisonsReportTest, ActivityThatCancelsEarlierActivityCountsInEveryTotal) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 6, "20080601", -1, 4000, "1003", "Refund");
  d->lines[0].account = 520;
  d->lines[0].amount = 4000;
  d->lines[0].factor = SignedAmountByType('A', -1, 520);
  d->lines[0].split = 1;
  d->splits[0].factor = -1;
  d->shares[0][fixture::kAnna].accountAmount = 4000;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  for (char inactive : {'Y', 'N'}) {
    SCOPED_TRACE(inactive);
    RptContext* c = Compare({520}, 1, 'Y', inactive);
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080301");
    ASSERT_EQ(BuildIncExpComparisonsReport(c), 1);
    EXPECT_EQ(RecordsWith("{28}Smith, Anna {2} {8r}(   40.00)").size(), 1u);
    EXPECT_EQ(RecordsWith("{28}Jones, Ben {2} {8r}     0.00 ").size(), 1u);
    EXPECT_EQ(RecordsWith("{28r}Patrol Total: {2} {8r}(   40.00)").size(), 1u);
    EXPECT_EQ(RecordsWith("{28r}Scout Total: {2} {8r}(   40.00)").size(), 1u);
    EXPECT_EQ(RecordsWith("{28r}Troop Actuals: {2} {8r}(   40.00)").size(), 1u);
    EXPECT_EQ(RecordsWith("{28r}Net Troop Activity:{2} {8r}     0.00 ").size(), 1u);
    FreeRptTables();
  }
}

TEST_F(ComparisonsReportTest, AMissingAccountIsAnErrorAndTheRunGoesOn) {
  RptContext* c = Compare({520, 655}, 1, 'N', 'N');
  automation::ExpectMessageBox("Error", "Failed find: R11 acct", IDOK);
  EXPECT_EQ(BuildIncExpComparisonsReport(c), 0);
  EXPECT_EQ(RecordsWith("{28r}Troop Actuals: {2} {8r}   100.00 {2} {8r}     0.00 ").size(), 1u);
  EXPECT_TRUE(RecordsWith("Account Definitions").empty());
  EXPECT_TRUE(RecordsWith("Passbook Totals").empty());  // one type asked for
}

// The figures alone, before any mark-up: Anna has 40.00 of the popcorn sale
// and her initial 30.00 camp reserve, Ben 60.00 and 50.00, Carl nothing;
// the unit took in 100.00, paid 50.00 for camping (shown turned: an expense)
// and drew 20.00 from the reserve. Anna then spends 90.00 out of reserve.
TEST_F(ComparisonsReportTest, TheGatheredFiguresOfTheYear) {
  const std::vector<int> accounts = {520, 620, 710, 655};
  ASSERT_NE(OpenReserveFile(), 0);
  struct Case {
    int row;
    std::vector<long long> values;
    const char* markers;
    bool active;
  };
  const auto expectMembers = [&](const std::vector<Case>& cases) {
    for (const Case& k : cases) {
      MemberComparison m;
      ASSERT_TRUE(GatherMemberComparison(k.row, accounts, "20080101", "20081231", &m)) << k.row;
      EXPECT_EQ(m.values, k.values) << k.row;
      EXPECT_EQ(m.markers, k.markers) << k.row;
      EXPECT_EQ(m.active, k.active) << k.row;
    }
  };
  expectMembers({{fixture::kAnna, {4000, 0, 3000, 0}, "    ", true},
                 {fixture::kBen, {6000, 0, 5000, 0}, "    ", true},
                 {fixture::kCarl, {0, 0, 0, 0}, "    ", false}});
  std::vector<long long> actuals;
  std::vector<std::string> names;
  RptFailure lookup;
  ASSERT_TRUE(GatherComparisonActuals(accounts, "20071231", "20081231", &actuals, &names, &lookup));
  EXPECT_EQ(actuals, (std::vector<long long>{10000, -5000, -2000, 0}));
  EXPECT_EQ(names, (std::vector<std::string>{"Fundraising", "Camping", "Camp Reserve", "...unknown"}));
  EXPECT_TRUE(lookup.Failed());  // 655 is not an account
  lookup = RptFailure{};
  CloseReserveFile();

  fixture::SpendAnnaReserve(9000, nullptr);
  ASSERT_NE(OpenReserveFile(), 0);
  expectMembers({{fixture::kAnna, {4000, -9000, -6000, 0}, "  * ", true}});
  ASSERT_TRUE(GatherComparisonActuals(accounts, "20071231", "20081231", &actuals, &names, &lookup));
  EXPECT_EQ(actuals, (std::vector<long long>{10000, -14000, -11000, 0}));
  lookup = RptFailure{};
  CloseReserveFile();
}

}  // namespace
