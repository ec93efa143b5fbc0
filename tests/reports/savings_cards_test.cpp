// Report 33 on the dues year of RptYearTest::AddDuesYear: monthly dues of
// 5.00 on January 1, February 1 and March 1 (Anna, who paid 10.00, Ben,
// Dana and Evan, who joined February 15) and the camp fee of 10.00 and
// 25.00 (Anna and Carl) on 599.
#include <algorithm>
#include <cstdio>
#include <string>

#include "RptYear.h"
#include "common/UnitVocab.h"
#include "reports/RptFonts.h"
#include "reports/SavingsCards.h"
#include "store/Records.h"

namespace {

class SavingsCardsTest : public RptYearTest {
 protected:
  void SetUp() override {
    RptYearTest::SetUp();
    AddDuesYear();
  }
  RptContext* Cards(int classic, int unitCards) {
    RptContext* c = Run(33);
    ChooseAccounts({599});
    ScoutListCount = 0;
    for (int row = 0; row < MemberTable.rowCount; ++row) ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;
    RptOptionG = classic;
    RptOptionB = unitCards;
    RptOrder = 'N';
    return c;
  }
};

TEST_F(SavingsCardsTest, ClassicCardsPairAcrossSchedulesWithNumberedBoxes) {
  RptContext* c = Cards(1, 0);
  ASSERT_EQ(BuildSavingsCards(c), 1);
  // Anna's one payment of 10.00 to 599 counts once, with the dues: her camp
  // fee card beside Carl's (whose old debt leaves his boxes unmarked) has no
  // box punched. Monthly dues: Evan joined after two due dates, so box 3
  // keeps its number; Anna's 10.00 marks two boxes.
  EXPECT_EQ(RecordsWith("{1} {3}01{3}02{3}..{3}..{3}..{3}..{3}..{3}..{3}..{3}..{3}..{3}..{3} {1} {3}01{3}02{3}..").size(),
            1u);
  EXPECT_EQ(RecordsWith("{1} {3}..{3}..{3}03{3}..").size(), 1u);
  EXPECT_EQ(RecordsWith("{1} {3}p {3}p {3}03{3}..").size(), 1u);
  // Six cards, two to a row.
  EXPECT_EQ(RecordsWith("{F4}{37,20=}{3} {F4}{37,20=}{3} ").size(), 3u);
  EXPECT_EQ(RecordsWith("punched is a varied amount.  Bring").size(), 1u);
  EXPECT_EQ(RecordsWith("punched amounts to $5.00.  Bring").size(), 2u);
  EXPECT_EQ(RecordsWith("{1} {3}..{30c}{F1}{30c}Anna Smith{F4} {2}..{4} ").size(), 2u);
  const auto pages = PrintedPages();
  if (!pages.empty()) {
    EXPECT_NE(pages[0].find("Personal Savings Card"), std::string::npos);
    EXPECT_NE(pages[0].find("Anna Smith"), std::string::npos);
  }
}

TEST_F(SavingsCardsTest, DatedCardsBesideTheUnitsRecord) {
  RptContext* c = Cards(0, 1);
  ASSERT_EQ(BuildSavingsCards(c), 1);
  // Varying amounts up to 25.00: boxes of the amount's width, three to a
  // row; Anna's payment counts with her dues, not here too.
  EXPECT_EQ(RecordsWith("{1} {12}01/15 $10.00__ {12}04/15 $25.00__ {15} {1} {12}01/15 $10.00__ {12}04/15 $25.00__ {15} ")
                .size(),
            2u);
  EXPECT_EQ(RecordsWith("{1} {7}01/01p  {7}02/01p  {7}03/01__ {18} ").size(), 1u);
  // Equal amounts: 6 wide with a gap of 1.
  EXPECT_EQ(RecordsWith("{1} {7}.. {7}.. {7}03/01__ {18} ").size(), 1u);
  EXPECT_EQ(RecordsWith("{F1}{8}Amount:{F4}{27}$5.00 (1 @ $5.00){4} ").size(), 1u);
  EXPECT_EQ(RecordsWith("{1} {F1}{35c}Personal Savings Card{F4}{4} {1} {F1}{35c}Troop Savings Record{F4}{4} ").size(),
            6u);
}

TEST_F(SavingsCardsTest, BoxesHoldLargeAmountsAndOneBoxPerRow) {
  // A schedule whose amounts reach thousands of dollars: one box to a row,
  // with no gap, and the whole amount in the box.
  ASSERT_EQ(OpenScheduleFiles(), 1);
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  ScheduleRecord trip;
  trip.account = 599;
  SetText(trip.name, "Trip");
  trip.amounts[0] = 1234567890;
  SetText(trip.dueDates[0], "20080301");
  trip.amounts[1] = 100;
  SetText(trip.dueDates[1], "20080401");
  slots[fixture::kBen].scheduleRow = 3;
  slots[fixture::kBen].memberRow = fixture::kBen;
  ASSERT_EQ(AddSchedule(&trip, slots.get(), nullptr), 1);
  CloseScheduleFiles();
  RptContext* c = Cards(0, 0);
  ASSERT_EQ(BuildSavingsCards(c), 1);
  EXPECT_EQ(RecordsWith("{1} {17}03/01 $12345678.90__ {22} ").size(), 1u);
  EXPECT_EQ(RecordsWith("{1} {17}04/01 $1.00__ {22} ").size(), 1u);
}

TEST_F(SavingsCardsTest, ASubunitsClassicCardNamesTheSubunit) {
  ASSERT_EQ(OpenScheduleFiles(), 1);
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  ScheduleRecord flag;
  flag.account = 599;
  SetText(flag.name, "Flag");
  flag.amounts[0] = 500;
  SetText(flag.dueDates[0], "20080301");
  slots[fixture::kEagles].scheduleRow = 3;
  slots[fixture::kEagles].memberRow = fixture::kEagles;
  ASSERT_EQ(AddSchedule(&flag, slots.get(), nullptr), 1);
  CloseScheduleFiles();
  RptContext* c = Cards(1, 1);
  ASSERT_EQ(BuildSavingsCards(c), 1);
  // Both the subunit's card and the unit's record card: the title, a blank
  // name line, then the quoted subunit.
  const auto r = Records();
  const auto title = std::find_if(r.begin(), r.end(), [](const std::string& line) {
    return line.find("{F1}{30c}" + std::string(SubunitNoun) + " Savings Card{F4} ") != std::string::npos;
  });
  ASSERT_LT(title + 4, r.end());
  EXPECT_NE(title[3].find("{30c}{F1}{30c}{F4} {2}..{4} {1} {3}..{30c}{F1}{30c}{F4} "), std::string::npos) << title[3];
  EXPECT_NE(title[4].find("{30c}\"Eagles\" {2}..{4} {1} {3}..{30c}\"Eagles\" "), std::string::npos) << title[4];
}

// Pages with room for a card with its blank lines above and below, and
// for just its own lines again: on the printed pages every card stays above
// the footer, in both styles.
TEST_F(SavingsCardsTest, CardsStayAboveTheFooterOnEveryPage) {
  if (!HavePdfTools()) GTEST_SKIP() << "no PDF tools";
  for (int classic : {1, 0}) {
    SCOPED_TRACE(classic ? "classic" : "dated");
    RptContext* c = Cards(classic, 1);
    ASSERT_EQ(BuildSavingsCards(c), 1);
    const auto r = Records();
    ASSERT_EQ(r.at(0), " ");
    const auto lines = static_cast<float>(std::find(r.begin() + 1, r.end(), " ") - r.begin() - 1);
    c = Cards(classic, 1);
    const float page = (2 * lines + 2.1f) * c->fontHeight[RPT_FONT_BODY] + 2 * c->fontHeight[RPT_FONT_FOOTER];
    c->bottomMargin = c->paperHeight - c->topMargin - page / 100;
    ASSERT_TRUE(CreateRptFonts(c, 100));
    ASSERT_EQ(BuildSavingsCards(c), 1);
    ASSERT_GT(c->pageCount, 2);
    ExpectInsidePages(PrintedWords());
  }
}

}  // namespace

// The boxes a member's card gives to the member: a due date on the day of
// joining or of leaving is the member's, and the credit covers whole
// amounts in date order only.
TEST(CardPaymentsTest, JoiningLeavingAndCreditPlaceTheBoxes) {
  ScheduleRecord s;
  const char* dates[] = {"20080101", "20080201", "20080301", "20080401"};
  const LONG amounts[] = {500, 700, 500, 900};
  for (int i = 0; i < 4; ++i) {
    std::snprintf(s.dueDates[i], sizeof s.dueDates[i], "%s", dates[i]);
    s.amounts[i] = amounts[i];
  }
  struct Case {
    const char* joined;
    const char* left;
    long long credit;
    int before, inRange, covered;
    long long sum;
  } cases[] = {
      {"", "", 0, 0, 4, 0, 2600},
      {"", "", 1199, 0, 4, 1, 2600},  // 1.99 short of the second amount
      {"", "", 1200, 0, 4, 2, 2600},
      {"20080201", "", 2100, 1, 3, 3, 2100},  // joined on a due date
      {"20080115", "20080301", 5000, 1, 2, 2, 1200},  // left on a due date
      {"20080115", "20080131", 5000, 1, 0, 0, 0},
      {"", "", -500, 0, 4, 0, 2600},  // owing: nothing covered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.joined) + "/" + c.left + "/" + std::to_string(c.credit));
    const CardPayments p = CountCardPayments(s, 4, c.joined, c.left, c.credit);
    EXPECT_EQ(p.before, c.before);
    EXPECT_EQ(p.inRange, c.inRange);
    EXPECT_EQ(p.covered, c.covered);
    EXPECT_EQ(p.sum, c.sum);
  }
}
