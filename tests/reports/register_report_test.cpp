// Report 31 (account register) and report 23 (transaction register form)
// on the fixture year.
#include <filesystem>
#include <fstream>
#include <memory>

#include "RptYear.h"
#include "reports/RegisterExport.h"
#include "reports/RegisterReport.h"
#include "reports/RptPaging.h"

namespace {

// Builds the account register and the blank register form and checks the records they write, plus
// the printed text where there is any. Register starts report 31 and then sets the global options
// the builder works from, so a test only has to build and search the records. AddCheck1003 posts
// one more check to the fixture year and must run before the build that is to show it. Tests that
// build more than once free the report tables after each pass.
class RegisterReportTest : public RptYearTest {
 protected:
  // The flags travel in lettered globals: idle in RptOptionA, perPage in RptOptionG and twoLine in
  // RptOptionH. The dates cover the whole of 2008, so the opening balance is the one before the
  // year's first posting.
  RptContext* Register(std::initializer_list<int> accounts, int twoLine = 0, int idle = 0, int perPage = 0) {
    RptContext* c = Run(31);
    ChooseAccounts(accounts);
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    RptOrder = 'N';
    RptTransOrder = 'D';
    RptOptionA = idle;
    RptOptionG = perPage;
    RptOptionH = twoLine;
    return c;
  }
  // Check 1003 of $25.00 on 06/15/08 from 101 to 620, with its payee and remarks.
  static void AddCheck1003(const char* payee, const char* remarks) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 6, "20080615", -1, 2500, "1003", payee);
    SetText(t.remarks, remarks);
    d->lines[0].account = 620;
    d->lines[0].amount = 2500;
    d->lines[0].factor = SignedAmountByType('A', -1, 620);
    // A failed ASSERT leaves only this helper, not the test that called it, so callers look at
    // HasFatalFailure before they go on.
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
};

TEST_F(RegisterReportTest, OneLinePerPostingUnderTheAccountsHeader) {
  RptContext* c = Register({101});
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  // The report works through a temporary export file, which must be gone once the build is done.
  EXPECT_FALSE(std::filesystem::exists(home_ + "/export.tmp"));
  const auto head = RecordsWith("{77=}101  Checking");
  ASSERT_EQ(head.size(), 1u);
  ASSERT_EQ(RecordsWith("W/D(-)").size(), 1u);
  EXPECT_NE(FirstRecordWith("W/D(-)").find("{8}W/D(-){1} {8}Dep(+){1} {1}C{1} {3}Sup{1}"), std::string::npos);
  const auto opening = RecordsWith("Opening Balance");
  ASSERT_EQ(opening.size(), 1u);
  // The opening line leaves the number, date and both amount columns blank and fills only the
  // description and the balance. The deposit then takes 1000.00 to 1100.00, and the checks of
  // 50.00 and 80.00 bring it down to the 970.00 sought below.
  EXPECT_EQ(opening[0], "{8} {1} {8}  {1} {24}Opening Balance {1} {8r} {1} {8r} {1} {1} {1} {3}  {1} {2} {1} {8r}  1000.00 ");
  const auto deposit = RecordsWith("Popcorn sale");
  ASSERT_EQ(deposit.size(), 1u);
  EXPECT_EQ(deposit[0], "{8}DEP1{1} {8}02/10/08 {1} {24}Popcorn sale {1} {8r} {1} {8r}   100.00 {1} {1} {1} {3}520 {1} "
                        "{2}X{1} {8r}  1100.00 ");
  EXPECT_EQ(RecordsWith("{8r}   970.00 ").size(), 1u);

  const auto pages = PrintedPages();
  // Without printed pages the checks on the records above stand alone.
  if (!pages.empty()) {
    ASSERT_EQ(pages.size(), 1u);
    for (const char* text : {"Account Register", "January 01, 2008 - December 31, 2008", "101 Checking", "W/D(-)",
                             "Dep(+)", "Opening Balance", "Popcorn sale", "Camp store", "970.00"})
      EXPECT_NE(pages[0].find(text), std::string::npos) << text << "\n" << pages[0];
  }
}

// Money paid from another account: the Sup column of the paying account's
// line names the expense, and the expense account's line names the account
// the money came from, as the transaction form shows it.
TEST_F(RegisterReportTest, SupColumnNamesTheOtherSideOfEachPosting) {
  RptContext* c = Register({101, 620});
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  const auto lines = RecordsWith("Camp store");
  // One posting gives two lines, in the order of the accounts: first under 101 with its check
  // number, then under 620 with <sup> in place of the number.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("{8}1001{1} "), std::string::npos);
  EXPECT_NE(lines[0].find("{3}620 {1}"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("{8}<sup>{1} "), std::string::npos);
  EXPECT_NE(lines[1].find("{3}101 {1}"), std::string::npos) << lines[1];
}

TEST_F(RegisterReportTest, TwoLineDisplayAddsRemarksReserveAndBlankLine) {
  RptContext* c = Register({101}, 1);
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  EXPECT_EQ(RecordsWith("{24}Description/Remarks").size(), 1u);
  EXPECT_EQ(RecordsWith("{3}S/R{1}").size(), 1u);
  const auto r = Records();
  auto at = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.find("Camp store") != s.npos; });
  ASSERT_NE(at, r.end());
  // Both following records are read below, so they must exist before the iterator is moved.
  ASSERT_LT(at + 2, r.end());
  // Camp store has no remarks but a reserve account, 710; the Canoe line further down is the
  // reverse, with remarks and a blank reserve.
  EXPECT_EQ(*(at + 1), "{18} {24}  {21} {3}710 ");
  EXPECT_EQ(*(at + 2), " ");
  EXPECT_EQ(RecordsWith("{18} {24}Canoe {21} {3}  ").size(), 1u);
}

TEST_F(RegisterReportTest, BracesInAPayeeAndRemarksPrintAsTyped) {
  // The payee and remarks hold text that looks like layout codes. Were {ff} obeyed as a page
  // break, the page count would rise above 1.
  AddCheck1003("Pack {ff}{F0} }", "{Tarp} {24r}");
  if (HasFatalFailure()) return;
  RptContext* c = Register({101}, 1);
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  EXPECT_EQ(c->pageCount, 1) << "no page break out of the payee";
  const std::string out = home_ + "/register.txt";
  std::snprintf(c->saveAsName, sizeof c->saveAsName, "%s", out.c_str());
  ASSERT_EQ(ExportRptText(c), 1);
  std::ifstream in(out, std::ios::binary);
  std::string payee, remarks;
  // The payee's row is known by the check number and the remarks' row by a word of their own, so a
  // mangled brace shows up in the comparison and not as a row that can't be found.
  for (std::string row; std::getline(in, row);) {
    if (row.find("1003") != std::string::npos) payee = row;
    if (row.find("Tarp") != std::string::npos) remarks = row;
  }
  EXPECT_NE(payee.find("Pack {ff}{F0} }"), std::string::npos) << payee;
  // The amount stands after the payee on the same row, so finding it shows that the braces
  // swallowed none of the columns behind them.
  EXPECT_NE(payee.find("25.00"), std::string::npos) << payee;
  EXPECT_NE(remarks.find("{Tarp} {24r}"), std::string::npos) << remarks;
}

// A tab, a comma and quotes in a payee and in the remarks: the export puts
// such a value between quotes, and the report reads it back by the same
// rule, every value in its own column.
TEST_F(RegisterReportTest, DelimitersAndQuotesInAPayeeAndRemarksKeepEveryColumn) {
  // The payee opens with a quote and also holds a tab, a comma and a last quote, so both the
  // quoting and the doubling of quotes are put to use.
  const std::string payee = "\"Big\" Pack\tTarp, 7\"", remarks = "Tarp\t\"blue\", 7\" x 9\"";
  AddCheck1003(payee.c_str(), remarks.c_str());
  if (HasFatalFailure()) return;
  RptContext* c = Register({101}, 1);
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  const auto r = Records();
  auto at = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.find("{8}1003{1}") == 0; });
  ASSERT_NE(at, r.end());
  ASSERT_LT(at + 1, r.end());
  // The balance is 97000 - 2500 = 94500 cents, as the check comes after all the fixture's postings
  // to checking.
  EXPECT_EQ(*at, "{8}1003{1} {8}06/15/08 {1} {24}" + payee + " {1} {8r}" + FormatRegisterAmount(2500) +
                     "{1} {8r} {1} {1} {1} {3}620 {1} {2} {1} {8r}" + FormatRegisterAmount(94500));
  EXPECT_EQ(*(at + 1), "{18} {24}" + remarks + " {21} {3}  ");
}

TEST_F(RegisterReportTest, LabelsFollowEachAccountAndPagesFollowTheOption) {
  struct Case {
    int perPage;
    // Account 401 has no postings and appears only because idle is 1. Two accounts then share one
    // page, or take two when perPage is set.
    int pages;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.perPage);
    RptContext* c = Register({101, 401}, 0, 1, k.perPage);
    ASSERT_EQ(BuildAccountRegisterReport(c), 1);
    EXPECT_EQ(c->pageCount, k.pages);
    EXPECT_EQ(RecordsWith("{77=}401  Loan").size(), 1u);
    ASSERT_EQ(RecordsWith("Pmt(-)").size(), 1u);
    // The loan's columns are headed Pmt and Chg where checking has W/D and Dep, so the labels must
    // be chosen anew for each account.
    EXPECT_NE(FirstRecordWith("Pmt(-)").find("{8}Pmt(-){1} {8}Chg(+){1}"), std::string::npos);
    FreeRptTables();
  }
}

TEST_F(RegisterReportTest, NoMatchingAccountGivesTheNoAccountsLine) {
  // With idle left at 0, the loan without postings drops out and no account remains.
  RptContext* c = Register({401});
  ASSERT_EQ(BuildAccountRegisterReport(c), 1);
  EXPECT_EQ(RecordsWith("{63}*** No accounts were found which matched report parameters ***").size(), 1u);
  EXPECT_TRUE(RecordsWith("Checking").empty());
  EXPECT_TRUE(RecordsWith("Loan").empty());
}

TEST_F(RegisterReportTest, TransactionRegisterFormFillsExactlyOnePage) {
  struct Case {
    int account;
    const char* accountLine;
    const char* labels;
  } cases[] = {{101, "{77-}101 Checking", "{8}W/D(-){2} {8}Dep(+){2}"}, {0, nullptr, "{8}(-){2} {8}(+){2}"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.account);
    RptContext* c = Run(23);
    ChooseAccounts({k.account});
    // The braces in the title must reach the page as typed, which the printed text confirms after
    // the loop.
    std::snprintf(RptUserTitle, sizeof RptUserTitle, "Checkbook {1}");
    ASSERT_EQ(BuildTransactionRegisterForm(c), 1);
    EXPECT_EQ(c->pageCount, 1);
    EXPECT_EQ(RecordsWith(k.labels).size(), 1u);
    EXPECT_EQ(RecordsWith("Checking").size(), k.accountLine ? 1u : 0u);
    if (k.accountLine) {
      EXPECT_EQ(RecordsWith(k.accountLine).size(), 1u);
    }
    EXPECT_GT(RecordsWith("{4-}{2} {9-}{2} {23-}").size(), 20u);
    FreeRptTables();
  }
  const auto pages = PrintedPages();
  if (!pages.empty()) {
    // Two forms were built, yet a single page is expected here.
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Checkbook {1}"), std::string::npos);
    EXPECT_NE(pages[0].find("Description"), std::string::npos);
  }
}

}  // namespace
