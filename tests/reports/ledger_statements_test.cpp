// Random books with equipment sold and taken out of service and a reserve
// closed out: each member's income/expense statement, read from its text
// export, shows the member's balance, reserve and available funds as the
// double-entry ledger of the books has them.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "RptTestSupport.h"
#include "reports/MemberStatements.h"
#include "reports/RptOptions.h"
#include "reports/RptRender.h"
#include "reports/RptSelection.h"
#include "store/RandomBooks.h"

namespace {

// The figure printed after `label` (and its dot leader) on a line of the
// exported text, in cents: "1,234.50" and "(   12.00)" are read, a mark
// after the figure is not.
long long FigureAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << label << "\" in\n" << text;
    return -1;
  }
  const std::string line = text.substr(at + label.size(), text.find('\n', at) - at - label.size());
  std::string digits;
  bool negative = false, seen = false;
  for (char ch : line) {
    if (ch == '(') negative = true;
    if ((ch >= '0' && ch <= '9') || (seen && ch == '.')) {
      digits += ch;
      seen = true;
    } else if (seen && ch != ',') {
      break;
    }
  }
  const long long cents = std::llround(std::strtod(digits.c_str(), nullptr) * 100);
  return negative ? -cents : cents;
}

class LedgerStatementsTest : public RptTest {
 protected:
  void TearDown() override {
    FreeRptTables();
    RptTest::TearDown();
  }
  // Member `member`'s statement (report 9) over the year with every income,
  // expense and reserve account chosen, as exported to text.
  std::string Statement(int member) {
    EXPECT_TRUE(AllocRptTables(9));
    ClearRptActivity();
    RptContext* c = Prepare(9, kRptPortraitWidth);
    ScoutListCount = 1;
    ScoutList[0] = member;
    AcctCount = 0;
    for (const books::Opening& o : books::kAccounts) {
      const char letter = books::ClassOf(o.number);
      if (letter == 'I' || letter == 'E' || letter == 'R') AcctList[static_cast<size_t>(AcctCount++)] = o.number;
    }
    RptOptionG = 3;
    RptOrder = 'N';
    RptOptionA = 0;
    RptOptionB = 1;
    RptOptionH = 0;
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "%s", FiscalStartDate);
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "%s", FiscalEndDate);
    EXPECT_EQ(BuildMemberStatements(c), 1);
    const std::string out = home_ + "/statement.txt";
    std::snprintf(c->saveAsName, sizeof c->saveAsName, "%s", out.c_str());
    EXPECT_EQ(ExportRptText(c), 1);
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    FreeRptTables();
    return text.str();
  }
};

TEST_F(LedgerStatementsTest, EachMembersStatementAgreesWithTheLedger) {
  books::Year year(0);
  books::Books b(31, 0);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
  ASSERT_TRUE(b.CloseOut(710));
  const books::Ledger& ledger = b.ledger();
  const std::string end = FiscalEndDate;
  for (int m = 0; m < books::kMembers; ++m) {
    SCOPED_TRACE("member " + std::to_string(m));
    const std::string text = Statement(m);
    long long reserve = 0;
    for (int r : books::kReserves) reserve += ledger.MemberReserve(m, r, end);
    const long long balance = ledger.Passbook(m, end);
    EXPECT_EQ(FigureAfter(text, "Current Balance"), balance) << text;
    EXPECT_EQ(FigureAfter(text, "Current Reserve Balance"), reserve) << text;
    EXPECT_EQ(FigureAfter(text, "Available Funds (Current Balance-Reserve Balance)"), balance - reserve) << text;
  }
}

}  // namespace
