// Each financial report printed once (to the PDF printer) and read back:
// the figures that matter reach the page.
#include <functional>

#include "FinReportTestSupport.h"
#include "store/ReconState.h"

namespace {

using FinancialReportsPdfTest = FinReportTest;

// Each table row drives one builder through the same path: set the selection and options, prepare
// a context, build, then join the text of the printed pages and search it. Only presence is
// checked, not order or position.
TEST_F(FinancialReportsPdfTest, EveryReportPrintsItsFigures) {
  if (!HavePdfTools()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  AccountRecord checking = fixture::FiscalYear::Account(101);
  ReconList items(2);
  items[0].amount = 5000;
  items[0].factor = -1;
  items[0].row = 1;
  std::snprintf(items[0].description, sizeof items[0].description, "Camp store");
  ReconContext recon;
  // The context keeps bare pointers to checking and items, so both locals must outlive the builder
  // call in the loop below.
  recon.BalanceAccount = &checking;
  // Month, day, two-digit year here, while the Rpt dates put a four-digit year first.
  std::snprintf(recon.BalanceStatementDate, sizeof recon.BalanceStatementDate, "033108");
  recon.BalanceStatementBalance = 102000;
  recon.BalanceItems = &items;
  struct Case {
    int id;
    RptBuilder builder;
    int width;
    std::function<void()> choose;
    std::vector<std::string> texts;
  };
  // RptMonth counts from zero, so 2 prints as March. Amounts are in hundredths. In report 2 the
  // net worth 1340.00 is assets of 1420.00 less liabilities of 80.00.
  const Case cases[] = {
      {1, BuildMonthlyIncExpReport, kRptPortraitWidth, [] { SelectByClass(1); RptMonth = 2; RptOptionC = 1; },
       {"Monthly Income/Expense Report", "March 2008", "Fundraising", "500%", "166%", "Net Income/(Loss)"}},
      {2, BuildFinancialStatement, kRptPortraitWidth,
       [] { SelectByClass(2); std::snprintf(RptSecondDate, 9, "20081231"); RptOptionA = RptOptionD = 1; },
       {"Financial Statement", "As of December 31, 2008", "Total Assets", "1420.00", "Net Worth", "1340.00",
        "Passbook Balance Attachment", "Smith, Anna"}},
      {3, BuildAnnualIncExpSummary, kRptLandscapeWidth, [] { SelectByClass(1); },
       {"Annual Income/Expense Summary", "Total Expense", "Net Income/(Loss)"}},
      {4, BuildAccountDetailReport, kRptLandscapeWidth,
       [] {
         Choose({101});
         // Size 9 holds the eight digits and the terminator.
         std::snprintf(RptFirstDate, 9, "20080101");
         std::snprintf(RptSecondDate, 9, "20081231");
       },
       {"101 Checking (Checking)", "Opening Balance", "Popcorn sale", "Closing Balance", "970.00"}},
      {6, BuildAnnualBudgetReport, kRptLandscapeWidth, [] { ChooseAll(); },
       {"Annual Budget", "Tot Budgeted Exp Activity", "120"}},
      {7, BuildBudgetStatusReport, kRptLandscapeWidth, [] { ChooseAll(); RptMonth = 2; },
       {"Budget Status", "Total Expense Activity", "70.00"}},
      {16, BuildReconciliationStatement, kRptPortraitWidth, [] {},
       {"Reconciliation Statement", "Out-of-Balance Amount", "Camp store", "Uncleared Withdrawals"}},
      {18, BuildAccountListReport, kRptPortraitWidth, [] {}, {"Account List", "Other Asset", "Reserve Allocation"}},
      {30, BuildAccountSummaryReport, kRptPortraitWidth,
       [] {
         ChooseAll();
         std::snprintf(RptFirstDate, 9, "20080301");
         std::snprintf(RptSecondDate, 9, "20081231");
         RptOptionE = 'Y';
       },
       {"Account Summary", "Troop Share", "Camp Reserve", "Liabilities"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ClearRptActivity();
    c.choose();
    RptContext* ctx = Prepare(c.id, c.width);
    // Report 16 gets its input through owner, which must be set after Prepare returns the context
    // and before the builder reads it.
    if (c.id == 16) ctx->owner = &recon;
    // A failed build ends the whole test, whereas a missing text below is reported and the search
    // goes on.
    ASSERT_EQ(c.builder(ctx), 1);
    std::string text;
    // Joining the pages lets a text match wherever it falls, such as the passbook attachment,
    // which starts a new page.
    for (const std::string& page : PrintedPages()) text += page;
    for (const std::string& expected : c.texts) EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
