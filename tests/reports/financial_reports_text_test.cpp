// The financial reports saved as plain text: every amount keeps both its
// brackets, however close the next amount stands.
#include <fstream>
#include <functional>
#include <sstream>

#include "FinReportTestSupport.h"
#include "reports/RptRender.h"

namespace {

using FinancialReportsTextTest = FinReportTest;

// Whether every "(" of the row is closed by a ")" before the next one opens.
bool BracketsPair(const std::string& row) {
  bool open = false;
  for (char ch : row) {
    if (ch == '(') {
      if (open) return false;
      open = true;
    } else if (ch == ')') {
      if (!open) return false;
      open = false;
    }
  }
  return !open;
}

TEST_F(FinancialReportsTextTest, EveryAmountKeepsItsBrackets) {
  struct Case {
    int id;
    RptBuilder builder;
    int width;
    std::function<void()> choose;
    const char* line;  // a line with negative amounts side by side
  };
  const Case cases[] = {
      // March: the net's month budget and actual are both losses.
      {1, BuildMonthlyIncExpReport, kRptPortraitWidth, [] { SelectByClass(1); RptMonth = 2; RptOptionC = 1; },
       "Net Income/(Loss) ......(   10.00)(  50.00)  500%(   30.00)   50.00  -166%"},
      {2, BuildFinancialStatement, kRptPortraitWidth,
       [] { SelectByClass(2); std::snprintf(RptSecondDate, 9, "20081231"); RptOptionA = RptOptionD = 1; }, nullptr},
      {3, BuildAnnualIncExpSummary, kRptLandscapeWidth, [] { SelectByClass(1); }, nullptr},
      // Every column of the net is a loss.
      {7, BuildBudgetStatusReport, kRptLandscapeWidth, [] { ChooseAll(); RptMonth = 2; },
       "(    50.00)(    10.00)(    40.00)  (    50.00)(    30.00)(    20.00)  (   120.00) (    70.00)"},
      {30, BuildAccountSummaryReport, kRptPortraitWidth,
       [] {
         ChooseAll();
         std::snprintf(RptFirstDate, 9, "20080301");
         std::snprintf(RptSecondDate, 9, "20081231");
         RptOptionE = 'Y';
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ClearRptActivity();
    c.choose();
    RptContext* ctx = Prepare(c.id, c.width);
    ASSERT_EQ(c.builder(ctx), 1);
    const std::string out = home_ + "/report" + std::to_string(c.id) + ".txt";
    std::snprintf(ctx->saveAsName, sizeof ctx->saveAsName, "%s", out.c_str());
    ASSERT_EQ(ExportRptText(ctx), 1);
    std::ifstream in(out, std::ios::binary);
    bool found = c.line == nullptr;
    int amounts = 0;
    for (std::string row; std::getline(in, row);) {
      EXPECT_TRUE(BracketsPair(row)) << row;
      if (c.line != nullptr && row.find(c.line) != std::string::npos) found = true;
      if (row.find('.') != std::string::npos) ++amounts;
    }
    EXPECT_TRUE(found) << c.line;
    EXPECT_GT(amounts, 0);
  }
}

}  // namespace
