// The member statements 9, 17, 20 and 29 with their head (window envelope
// or plain) and the label name lines, on the fixture year with dues
// (RptYearTest::AddDuesYear).
#include "RptYear.h"
#include "store/AccountStore.h"
#include "reports/LabelNames.h"
#include "reports/MemberHead.h"
#include "reports/MemberStatements.h"
#include "reports/RptFonts.h"
#include "reports/RptPaging.h"

namespace {

std::string At(const char* format, double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, format, x, y);
  return text;
}

class MemberStatementsTest : public RptYearTest {
 protected:
  void SetUp() override {
    RptYearTest::SetUp();
    AddDuesYear();
    MemberRow m;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, fixture::kAnna), 1);
    SetText(m.address1, "12 Oak Lane");
    SetText(m.city, "Springfield");
    SetText(m.state, "IL");
    SetText(m.zip, "62701");
    SetText(m.homePhone, "555-1234");
    SetText(m.email, "anna.smith.of.the.eagles@example.org");
    ASSERT_EQ(ModifyMember(&m, fixture::kAnna), 1);
  }
  RptContext* Statement(int id, std::initializer_list<int> members, std::initializer_list<int> accounts,
                        int format = 0) {
    RptContext* c = Run(id);
    ScoutListCount = 0;
    for (int row : members) ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;
    ChooseAccounts(accounts);
    std::memset(RptAddressLines, 0, sizeof RptAddressLines);
    const char* lines[] = {"Troop 123", "12 Oak Lane", "Springfield, IL 62701", "troop123@example.org"};
    for (int i = 0; i < 4; ++i) std::snprintf(RptAddressLines[i], sizeof RptAddressLines[i], "%s", lines[i]);
    RptOptionG = format;
    RptOrder = 'N';
    RptOptionA = 0;
    RptOptionB = 1;
    RptOptionH = 0;
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
    return c;
  }
  double H(int font) const { return ctx_->fontHeight[font] / 100.0; }
};

TEST_F(MemberStatementsTest, IncomeExpenseTotalsWithTheWindowEnvelopeHead) {
  RptContext* c = Statement(9, {fixture::kAnna, fixture::kBen}, {520, 710});
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(c->pageCount, 2);
  EXPECT_EQ(RecordsWith("r}Page 1").size(), 2u);  // each statement numbers its own pages
  const double L = c->leftMargin, T = c->topMargin;
  // Frames and items stay at their places on the paper whatever the margins.
  EXPECT_EQ(RecordsWith(At("{+%f,%f}{34,3-}", 0.7 - L, 0.7 - T)).size(), 2u);
  EXPECT_EQ(RecordsWith(At("{+%f,%f}{94.}", 0 - L, 3.667 - T)).size(), 2u);
  EXPECT_EQ(RecordsWith("{F0}" + At("{+%f,%f}", 0.7 - L + 0.125, 0.7 - T + 4 * H(0)) + "troop123@example.org").size(),
            2u);
  EXPECT_EQ(RecordsWith("{F4}" + At("{+%f,%f}", 1.025 - L, 2.25 - T + 1 * H(4)) + "Smith, Anna").size(), 1u);
  EXPECT_EQ(RecordsWith("{F4}" + At("{+%f,%f}", 1.025 - L, 2.25 - T + 3 * H(4)) + "Springfield, IL 62701").size(), 1u);
  // The e-mail wraps at 28 characters below "Email:".
  EXPECT_EQ(RecordsWith("{8}Email:{F4}{30}anna.smith.of.the.eagles@exa ").size(), 1u);
  EXPECT_EQ(RecordsWith("{8} {30}mple.org ").size(), 1u);
  EXPECT_EQ(RecordsWith("{4}520{26}Fundraising{3} {8r}    40.00 {3} {8r} {3} {8r} ").size(), 1u);
  EXPECT_EQ(RecordsWith("{4}520{26}Fundraising{3} {8r}    60.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{41.}Current Balance{3} {8r}    40.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{52.}Opening Reserve Balance{3} {8r}    30.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("Available Funds (Current Balance-Reserve Balance){3} {8r}    10.00 {1} ").size(), 2u);

  const auto pages = PrintedPages();
  if (!pages.empty()) {
    ASSERT_EQ(pages.size(), 2u);
    for (const char* text : {"Scout Income/Expense Totals", "Troop 123", "Smith, Anna", "Springfield, IL 62701",
                             "Joined:", "Fundraising", "Current Balance", "Page 1"})
      EXPECT_NE(pages[0].find(text), std::string::npos) << text;
    EXPECT_NE(pages[1].find("Jones, Ben"), std::string::npos);
    EXPECT_NE(pages[1].find("Page 1"), std::string::npos);
  }
}

// A member who left shows the date beside the date joined, in the window
// envelope's frame and in the plain head; one still in the unit has no
// such line.
TEST_F(MemberStatementsTest, TheHeadShowsTheDateAMemberLeft) {
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  SetText(ben.dateLeft, "20081115");
  ben.status = kStatusMarked;
  ASSERT_EQ(ModifyMember(&ben, fixture::kBen), 1);
  for (int format : {0, 3}) {
    SCOPED_TRACE(format);
    RptContext* c = Statement(9, {fixture::kAnna, fixture::kBen}, {520}, format);
    ASSERT_EQ(BuildMemberStatements(c), 1);
    const std::string left = format == 0 ? At("{+%f,%f}", 4.5 - c->leftMargin + 0.125, 0.7 - c->topMargin + 3 * H(4)) +
                                               "{F1}{8}Left:{F4} {30}November 15, 2008 "
                                         : "{9} {31} {F1}{10}Left:{F4}{25}November 15, 2008";
    EXPECT_EQ(RecordsWith(left).size(), 1u);  // Ben's head only
    EXPECT_EQ(RecordsWith("Left:").size(), 1u);
    if (format == 3) {
      EXPECT_EQ(RecordsWith("{77,6=}").size(), 1u);  // the frame takes the line
      EXPECT_EQ(RecordsWith("{77,5=}").size(), 1u);
    }
  }
}

// A close-out line carries the reserve as its account and as its reserve:
// it counts once, and the member's reserve is gone.
TEST_F(MemberStatementsTest, AClosedOutReserveCountsOnce) {
  char message[256];
  ASSERT_EQ(AutoCloseReserves(710, "20081231", message), 1);
  RptContext* c = Statement(9, {fixture::kAnna}, {520, 710});
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(RecordsWith("{4}710{26}Camp Reserve{3} {8r} {3} {8r} {3} {8r}(   30.00)").size(), 1u);
  EXPECT_EQ(RecordsWith("{52.}Current Reserve Balance{3} {8r}     0.00 {1} ").size(), 1u);
  EXPECT_EQ(RecordsWith("Available Funds (Current Balance-Reserve Balance){3} {8r}    40.00 {1} ").size(), 1u);
}

TEST_F(MemberStatementsTest, SharesOnlyOnOtherAccounts) {
  RptContext* c = Statement(9, {fixture::kBen}, {620}, 3);
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(RecordsWith("*** No activity was found for selected accounts ***").size(), 1u);
  EXPECT_EQ(RecordsWith("{41.}Net Income/(Loss) - Other Accounts{3} {8r}    60.00 ").size(), 1u);
  EXPECT_TRUE(RecordsWith("Reserve").empty());  // no reserve account chosen
  EXPECT_EQ(RecordsWith("{F1}{1} {8}Scout:{F4}{31}Jones, Ben {F1}{6}Phone{4}(h):{F4}{25}").size(), 1u);
}

TEST_F(MemberStatementsTest, TransactionDetailsOfAPeriodWithReserves) {
  fixture::SpendAnnaReserve(5000);
  RptContext* c = Statement(17, {fixture::kAnna}, {520, 620, 710}, 3);
  std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080211");  // the popcorn sale is before it
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_TRUE(RecordsWith("Fundraising").empty());
  EXPECT_EQ(RecordsWith("{9}05/10/08{1} {4}620{26}Camping{3} {8r}        {3} {8r}    50.00 {3} {8r}        ").size(),
            1u);
  EXPECT_EQ(RecordsWith("{9}05/10/08{1} {4}710{26}Camp Reserve{3} {8r}        {3} {8r}        {3} {8r}(   50.00)")
                .size(),
            1u);
  EXPECT_EQ(RecordsWith("{51.}Opening Balance{3} {8r}    40.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{62.}Current Reserve Balance{3} {8r}(   20.00){1}*").size(), 1u);
  EXPECT_EQ(RecordsWith("(*) For at least one reserve account").size(), 1u);
  const auto pages = PrintedPages();
  if (!pages.empty()) {
    for (const char* text : {"Scout Transaction Details", "February 11, 2008 - December 31, 2008", "Camp Reserve",
                             "Current Reserve Balance", "Totals"})
      EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
}

TEST_F(MemberStatementsTest, ReserveTotalsMarkANegativeReserve) {
  fixture::SpendAnnaReserve(5000);
  RptContext* c = Statement(29, {fixture::kAnna, fixture::kCarl}, {}, 3);
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(RecordsWith("{4}710{26}Camp Reserve{3} {8r}    30.00 {3} {8r}(   50.00){3} {8r}(   20.00){1}*").size(),
            1u);
  EXPECT_EQ(RecordsWith("(*) A negative reserve balance is unusual").size(), 1u);
  EXPECT_EQ(RecordsWith("*** No activity was found for reserve accounts ***").size(), 1u);  // Carl
  EXPECT_EQ(RecordsWith("{F3}{77=}Adult Reserve Totals").size(), 1u);
  const auto pages = PrintedPages();
  if (!pages.empty()) {
    ASSERT_EQ(pages.size(), 2u);
    for (const char* text : {"Scout Reserve Totals", "Camp Reserve", "Reserved Funds", "Available Funds",
                             "A negative reserve balance is unusual"})
      EXPECT_NE(pages[0].find(text), std::string::npos) << text;
    EXPECT_NE(pages[1].find("No activity was found for reserve accounts"), std::string::npos);
  }
}

// A reserve given and spent in the year had activity, though it nets to
// 0.00: its line stands, never "No activity".
TEST_F(MemberStatementsTest, AReserveGivenAndSpentHadActivity) {
  fixture::ReserveGivenAndSpent(fixture::kCarl, 5000);
  RptContext* c = Statement(29, {fixture::kCarl}, {}, 3);
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(RecordsWith("{4}710{26}Camp Reserve{3} {8r}     0.00 {3} {8r}     0.00 {3} {8r}     0.00 {1} ").size(), 1u);
  EXPECT_TRUE(RecordsWith("No activity was found").empty());
}

TEST_F(MemberStatementsTest, PaymentDetailsPerScheduleWithTheirPayments) {
  RptContext* c = Statement(20, {fixture::kAnna, fixture::kBen, evan_}, {599});
  ASSERT_EQ(BuildMemberStatements(c), 1);
  EXPECT_EQ(c->pageCount, 3);
  EXPECT_EQ(RecordsWith("r}Page 1").size(), 3u);
  EXPECT_EQ(RecordsWith("{8}01/01/08{1} {8r}     5.00 {3} {8}01/20/08{1} {8r}    10.00 {3} {12}Cash").size(), 1u);
  // Evan joined on February 15: his statement starts with the March dues.
  const auto r = Records();
  auto evan = std::find_if(r.begin(), r.end(), [](const std::string& s) { return s.find("Kim, Evan") != s.npos; });
  ASSERT_NE(evan, r.end());
  EXPECT_EQ(std::count_if(evan, r.end(), [](const std::string& s) { return s.find("{8}0") == 0; }), 1);
  EXPECT_EQ(RecordsWith("{37-}Selected Accounts").size(), 1u);  // only Anna is in two schedules
  // Her one payment of 10.00 to 599 counts once, under the dues it counts
  // with, though the camp fee's rows run over its date too: 15.00 + 35.00
  // scheduled, 10.00 paid, as report 21 has it.
  EXPECT_EQ(RecordsWith("{8}01/20/08").size(), 1u);
  EXPECT_EQ(RecordsWith("{9.}Total{8r}    50.00 {12} {8r}    10.00 ").size(), 1u);
  EXPECT_EQ(RecordsWith("{27.}Total Due{2} {8r}    40.00 ").size(), 1u);

  const auto pages = PrintedPages();
  if (!pages.empty()) {
    ASSERT_EQ(pages.size(), 3u);
    for (const char* text : {"Member Payment Details", "Monthly Dues (599 - Dues)", "Scheduled Payment", "Cash",
                             "Amount Due"})
      EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
}

TEST_F(MemberStatementsTest, FiveMailingLinesUseTheSmallFontRaised) {
  RptContext* c = Run(9);
  SetRptTitle(c, "Head", 0);
  ASSERT_TRUE(OpenRpt(c));
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, fixture::kAnna), 1);
  SetText(m.address2, "Apt 4");
  ASSERT_EQ(WriteMemberAddressBlock(c, m, 2), 1);
  CloseRpt(c);
  const double L = c->leftMargin, T = c->topMargin;
  EXPECT_EQ(RecordsWith("{F0}" + At("{+%f,%f}", 1.025 - L, 2.15 - T + H(4)) + "Parents/Guardians of").size(), 1u);
  EXPECT_EQ(RecordsWith("{F0}" + At("{+%f,%f}", 1.025 - L, 2.15 - T + 5 * H(4)) + "Springfield, IL 62701").size(), 1u);
}

// The envelope's windows are at fixed places on the paper: whatever margins
// the page setup allows, the printed return address, mailing address and
// member information start there, one line below the other.
TEST_F(MemberStatementsTest, TheWindowEnvelopeHeadPrintsAtTheWindowsForAnyMargins) {
  if (!HavePdfTools()) GTEST_SKIP() << "no PDF tools";
  for (float margin : {0.25f, 0.7f, 0.75f, 1.0f, 1.5f}) {
    SCOPED_TRACE(margin);
    RptContext* c = Statement(9, {fixture::kAnna}, {520, 710});
    c->leftMargin = c->topMargin = c->rightMargin = margin;
    ASSERT_TRUE(CreateRptFonts(c, 100));
    ASSERT_EQ(BuildMemberStatements(c), 1);
    const auto pages = PrintedWords();
    ASSERT_FALSE(pages.empty());
    // The leftmost printing of a word (the name shows in both frames).
    auto word = [&](const char* text) {
      PdfWord found;
      found.xMin = 1e9;
      for (const PdfWord& w : pages[0].words)
        if (w.text == text && w.xMin < found.xMin) found = w;
      EXPECT_LT(found.xMin, 1e9) << text << " not printed";
      return found;
    };
    // The text of line n stands on n lines of its font below the frame's
    // top; a point of slack covers the rounding to device units.
    const double h0 = H(0) * 72, h4 = H(4) * 72;
    struct Expected {
      const char* text;
      double x, bottom, line;
    } expected[] = {
        {"Troop", 0.825 * 72, 0.7 * 72 + 1 * h0, h0},
        {"Oak", 0.825 * 72, 0.7 * 72 + 2 * h0, h0},
        {"troop123@example.org", 0.825 * 72, 0.7 * 72 + 4 * h0, h0},
        {"Smith,", 1.025 * 72, 2.25 * 72 + 1 * h4, h4},
        {"Scout:", 4.625 * 72, 0.7 * 72 + 1 * h4, h4},
    };
    for (const Expected& e : expected) {
      const PdfWord w = word(e.text);
      if (std::string(e.text) != "Oak") {
        EXPECT_NEAR(w.xMin, e.x, 1.5) << e.text;
      }
      EXPECT_LE(w.yMax, e.bottom + 0.5 * e.line) << e.text;
      EXPECT_GE(w.yMax, e.bottom - 0.5 * e.line) << e.text;
    }
  }
}

// Each member's statement numbers its own pages, from 1 on its first page
// and on through its pages: a statement that runs over a page end goes on
// with page 2, and the next member's starts again at 1. On pages a few
// lines high every statement of the four runs over page ends.
TEST_F(MemberStatementsTest, EachStatementNumbersItsOwnPagesOnThroughItsPageEnds) {
  fixture::SpendAnnaReserve(5000);
  const struct {
    int report;
    std::initializer_list<int> accounts;
  } statements[] = {{9, {520, 620, 710}}, {17, {520, 620, 710}}, {20, {599}}, {29, {}}};
  for (const auto& s : statements) {
    SCOPED_TRACE(s.report);
    RptContext* c = Statement(s.report, {fixture::kAnna, fixture::kBen}, s.accounts, 3);
    c->topMargin = 4.0f;
    c->bottomMargin = 4.5f;
    ASSERT_EQ(CreateRptFonts(c, 100), 1);
    ASSERT_EQ(BuildMemberStatements(c), 1);
    // The footers in page order.
    std::vector<int> numbers;
    for (const std::string& footer : RecordsWith("}Page "))
      numbers.push_back(std::atoi(footer.c_str() + footer.rfind("Page ") + 5));
    ASSERT_EQ(static_cast<int>(numbers.size()), c->pageCount);
    int firsts = 0;
    for (std::size_t p = 0; p < numbers.size(); ++p) {
      if (numbers[p] == 1) ++firsts;
      else EXPECT_EQ(numbers[p], numbers[p - 1] + 1) << "page " << p + 1;
    }
    EXPECT_EQ(firsts, 2) << "one first page per statement";
    EXPECT_GT(c->pageCount, 2) << "no statement ran over a page end";
  }
}

TEST(LabelNamesTest, NameLinesByModeThenTheAddress) {
  struct Case {
    int type, mode;
    const char *fatherFirst, *fatherLast, *motherFirst, *motherLast;
    std::vector<std::string> names;
  } cases[] = {
      {0, 0, "", "", "", "", {"Smith, Anna"}},
      {0, 2, "", "", "", "", {"Parents/Guardians of", "Smith, Anna"}},
      {0, 3, "", "", "", "", {}},
      {0, 1, "Tom", "", "Mary", "Smith", {"Tom & Mary Smith"}},
      {0, 1, "Tom", "Smith", "", "", {"Tom Smith"}},
      {0, 1, "", "", "", "", {"Smith"}},
      {0, 1, "Tom", "Smith", "Mary", "Jones", {"Tom Smith &", "Mary Jones"}},
      {0, 1, "", "Brown", "", "Jones", {"Brown & Jones"}},
      {1, 1, "Tom", "Smith", "", "", {"Smith, Anna"}},  // only scouts have parents
  };
  for (const Case& k : cases) {
    MemberRow m;
    std::memset(&m, 0, sizeof m);
    m.type = k.type;
    SetText(m.firstName, "Anna");
    SetText(m.lastName, "Smith");
    SetText(m.fatherFirst, k.fatherFirst);
    SetText(m.fatherLast, k.fatherLast);
    SetText(m.motherFirst, k.motherFirst);
    SetText(m.motherLast, k.motherLast);
    SetText(m.address2, "PO Box 7");
    SetText(m.city, "Springfield");
    std::vector<std::string> lines{"stale"};
    BuildLabelNames(m, k.mode, lines);
    std::vector<std::string> expected = k.names;
    expected.push_back("PO Box 7");
    expected.push_back("Springfield");
    EXPECT_EQ(lines, expected) << k.mode << " " << k.fatherFirst << k.fatherLast;
  }
}

}  // namespace
