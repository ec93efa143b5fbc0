// Reports 18 and 30 on the fixture year.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "FinReportTestSupport.h"
#include "store/AccountStore.h"
#include "store/RecIO.h"
#include "support/WrittenApart.h"

namespace {

using AccountReportsTest = FinReportTest;

TEST_F(AccountReportsTest, AccountListByNumberPartsTheClasses) {
  RptOrder = 'N';
  const std::vector<std::string> expected = {"{F1}{5-}Num{3} {11-}Type{3} {25-}Name{F4}",
                                             "{5}001{3} {11}Cash{3} {25}Petty Cash",
                                             " ",
                                             "{5}101{3} {11}Checking{3} {25}Checking",
                                             " ",
                                             "{5}201{3} {11}Savings{3} {25}Savings",
                                             " ",
                                             "{5}399{3} {11}Other Asset{3} {25}Equipment",
                                             " ",
                                             "{5}401{3} {11}Liability{3} {25}Loan",
                                             " ",
                                             "{5}520{3} {11}Income{3} {25}Fundraising",
                                             "{5}599{3} {11}Income{3} {25}Dues",
                                             " ",
                                             "{5}620{3} {11}Expense{3} {25}Camping",
                                             " ",
                                             "{5}710{3} {11}Reserve{3} {25}Camp Reserve",
                                             " ",
                                             "{5}900{3} {11}System{3} {25}Reserve Allocation"};
  EXPECT_EQ(Build(18, BuildAccountListReport), expected);
}

TEST_F(AccountReportsTest, AccountListByNameShowsTheRecordsClassRow) {
  // The record's class row names the type, whatever the number's range.
  AccountRecord savings = fixture::FiscalYear::Account(201);
  savings.classRow = 3;
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(201, &pos), 1);
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, savings, AcctTable.byNumber[static_cast<size_t>(pos)]));
  RptOrder = 'A';
  const std::vector<std::string> expected = {"{F1}{5-}Num{3} {11-}Type{3} {25-}Name{F4}",
                                             "{5}710{3} {11}Reserve{3} {25}Camp Reserve",
                                             "{5}620{3} {11}Expense{3} {25}Camping",
                                             "{5}101{3} {11}Checking{3} {25}Checking",
                                             "{5}599{3} {11}Income{3} {25}Dues",
                                             "{5}399{3} {11}Other Asset{3} {25}Equipment",
                                             "{5}520{3} {11}Income{3} {25}Fundraising",
                                             "{5}401{3} {11}Liability{3} {25}Loan",
                                             "{5}001{3} {11}Cash{3} {25}Petty Cash",
                                             "{5}900{3} {11}System{3} {25}Reserve Allocation",
                                             "{5}201{3} {11}Other Asset{3} {25}Savings"};
  EXPECT_EQ(Build(18, BuildAccountListReport), expected);
}

std::string Figures(long long opening, long long net) {
  return "{3} {9r}" + FormatRptAmount(opening, 9) + "{3} {9r}" + FormatRptAmount(net, 9) + "{3} {9r}" +
         FormatRptAmount(opening + net, 9);
}

TEST_F(AccountReportsTest, AccountSummaryWithReserveShares) {
  // Anna spends 40.00 of the camp reserve in May, 10.00 more than was held.
  fixture::SpendAnnaReserve(4000);
  Choose({101, 399, 710});
  std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080301");
  std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  RptOptionE = 'Y';
  const auto body = Build(30, BuildAccountSummaryReport);
  const std::string head1 = "{F1}{30} {3} {9}Opening{3} {9}Net{3} {9}Current{F4}";
  const std::string rules = "{30} {3} {9-}{3} {9-}{3} {9-}";
  const std::vector<std::string> expected = {
      head1,
      "{F1}{30-}Assets{3} {9-}Balance{3} {9-}Activity{3} {9-}Balance{F4}",
      // February's deposit is before the range; the check, the canoe and
      // Anna's camp expense within it.
      "{3r}101{1} {26}Checking" + Figures(110000, -17000),
      "{3r}399{1} {26}Equipment" + Figures(12000, 8000),
      rules,
      "{30.}Total" + Figures(122000, -9000),
      " ",
      head1,
      "{F1}{30-}Reserves{3} {9-}Balance{3} {9-}Activity{3} {9-}Balance{F4}",
      "{3r}710{1} {26}Camp Reserve" + Figures(8000, -6000),
      "{3} {27} Jones, Ben" + Figures(5000, 0) + "{1} ",
      "{3} {27} Smith, Anna" + Figures(3000, -4000) + "{1}*",
      // What is left is the unit's: the 20.00 spent in March.
      "{3} {27}Troop Share" + Figures(0, -2000),
      " ",
      rules,
      "{30.}Total" + Figures(8000, -6000),
      " ",
      "{F2} ",
      "{F2}(*) A negative reserve balance is unusual, indicating the member has spent more reserves than were",
      "{F2}actually held.  This causes the member's Available Funds to appear greater than they actually are.",
      "{F2}"};
  EXPECT_EQ(body, expected);
}

// A member whose reserve was given and spent within the range had activity
// there: the member's line stands, its net 0.00.
TEST_F(AccountReportsTest, AReserveGivenAndSpentInTheRangeHasItsMembersLine) {
  fixture::ReserveGivenAndSpent(fixture::kCarl, 5000);
  Choose({710});
  std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080301");
  std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  RptOptionE = 'Y';
  const auto body = Build(30, BuildAccountSummaryReport);
  const std::string carl = "{3} {27}*Brown, Carl" + Figures(0, 0) + "{1} ";
  EXPECT_NE(std::find(body.begin(), body.end(), carl), body.end()) << testing::PrintToString(body);
}

// Printed, the reserve's member and unit share lines put their three
// amounts under the reserve account's own.
TEST_F(AccountReportsTest, ReserveSharesPrintUnderTheAccountsColumns) {
  if (!HavePdfTools()) GTEST_SKIP() << "no PDF tools";
  fixture::SpendAnnaReserve(4000);
  Choose({710});
  std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080301");
  std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  RptOptionE = 'Y';
  Build(30, BuildAccountSummaryReport);
  const auto pages = PrintedWords();
  ASSERT_FALSE(pages.empty());
  // The amounts on the line of the word `on`, left to right. A positive
  // amount keeps a blank where a negative one closes its parenthesis, so
  // only amounts of the same sign end at the same place.
  auto amounts = [&](const std::string& on) {
    std::vector<PdfWord> found;
    double y = -1;
    for (const PdfWord& w : pages[0].words)
      if (w.text == on) y = w.yMin;
    for (const PdfWord& w : pages[0].words)
      if (y >= 0 && std::abs(w.yMin - y) < 1 && w.text.find('.') != std::string::npos &&
          std::any_of(w.text.begin(), w.text.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        found.push_back(w);
    std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return found;
  };
  const std::vector<PdfWord> account = amounts("710");
  ASSERT_EQ(account.size(), 3u);
  int compared = 0;
  for (const char* on : {"Jones,", "Smith,", "Share"}) {
    SCOPED_TRACE(on);
    const std::vector<PdfWord> line = amounts(on);
    ASSERT_EQ(line.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      // A member's negative reserve has its mark printed right after it.
      if (line[i].text.back() == '*' || (line[i].text.back() == ')') != (account[i].text.back() == ')')) continue;
      EXPECT_NEAR(line[i].xMax, account[i].xMax, 0.5) << "column " << i << ": " << line[i].text;
      ++compared;
    }
  }
  EXPECT_GE(compared, 4);
}

// Adjoining ranges add up on 399: a range opens at the value the statement
// gives for the day before it. Last year's tent (150.00) is worth 120.00
// from the year's first day on; the canoe brings 200.00 at the end.
TEST_F(AccountReportsTest, EquipmentRangesOpenWhereTheDayBeforeClosed) {
  const struct {
    const char* first;
    const char* dayBefore;  // null: the day before the year
    long long opening;
  } cases[] = {{"20080101", nullptr, 15000}, {"20080102", "20080101", 12000}, {"20080301", "20080229", 12000}};
  const auto has = [](const std::vector<std::string>& body, const std::string& line) {
    return std::find(body.begin(), body.end(), line) != body.end();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Choose({399});
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "%s", c.first);
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    RptOptionE = 'N';
    EXPECT_TRUE(has(Build(30, BuildAccountSummaryReport), "{3r}399{1} {26}Equipment" + Figures(c.opening, 20000 - c.opening)));
    if (c.dayBefore == nullptr) continue;
    SelectByClass(2);
    ClearRptActivity();
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "%s", c.dayBefore);
    RptOptionA = 1;
    RptOptionB = 0;
    RptOptionD = 0;
    const auto statement = Build(2, BuildFinancialStatement);
    EXPECT_TRUE(has(statement, "{13} {16}Other Asset{1} {4}399{26}Equipment                {1} {9r}" +
                                   FormatRptAmount(c.opening, 9)));
  }
}

TEST_F(AccountReportsTest, AccountSummaryFromTheYearsFirstDay) {
  Choose({101, 201, 399});
  std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
  std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  const auto body = Build(30, BuildAccountSummaryReport);
  // Openings are the records' (399's the equipment's value that day: the
  // tent bought for 150.00); an account without activity keeps its balance.
  const std::vector<std::string> lines(body.begin() + 2, body.begin() + 5);
  EXPECT_EQ(lines, (std::vector<std::string>{"{3r}101{1} {26}Checking" + Figures(100000, -3000),
                                             "{3r}201{1} {26}Savings" + Figures(20000, 0),
                                             "{3r}399{1} {26}Equipment" + Figures(15000, 5000)}));
  // One class: one header and one total block.
  EXPECT_EQ(std::count(body.begin(), body.end(), "{30} {3} {9-}{3} {9-}{3} {9-}"), 1);
}

}  // namespace
