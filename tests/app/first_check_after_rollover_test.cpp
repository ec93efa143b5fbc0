// The first check of a year rolled over from the fixture's 2008, whose
// checking account 101 ends at check 1002: the form and the register grid
// go on at 1003, as the treasurer's checkbook does, and not at 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

using namespace typing;

class FirstCheckAfterRolloverTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeYearCurrent(fy);
  }
  void RollOver() {
    AnswerEveryBox();
    ASSERT_EQ(DoRollover((fy.home() + "/fy2009").c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
    automation::ClearResponder();
    ASSERT_STREQ(CurrentFiscalYear, "2009");
  }
  // A check of 10.00 for camping from checking, dated `date`.
  static void PostCheck(const char* number, const char* date) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, (date[4] - '0') * 10 + date[5] - '1', date, -1,
                                                     1000, number, "Outfitters");
    d->lines[0].account = 620;
    d->lines[0].amount = 1000;
    d->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  // What the form, the grid and the form's N propose for checking, each
  // the first screen after a start.
  static std::vector<std::string> Proposals() {
    std::vector<std::string> shown;
    for (std::string (*screen)(int) : {FormProposes, GridProposes, FormNextCheckOnN}) {
      ResetXferDefaults();
      shown.push_back(screen(101));
    }
    return shown;
  }
  fixture::FiscalYear fy;
};

TEST_F(FirstCheckAfterRolloverTest, TheFormAndTheGridFollowTheLastCheckOfTheYearBefore) {
  RollOver();
  EXPECT_EQ(Proposals(), (std::vector<std::string>{"1003", "1003", "1003"}));
  // Petty cash wrote no check in either year.
  EXPECT_EQ(FormProposes(1), "1");
  EXPECT_EQ(FormNextCheckOnN(1), "");
}

// The year before's last check in date order is not its highest: checks
// entered later with earlier dates. The new year goes on as that year
// would, past them, and File > Open of that year and back changes nothing.
TEST_F(FirstCheckAfterRolloverTest, ChecksEnteredOutOfDateOrderAreNotProposedAgain) {
  for (const auto& [number, date] : {std::pair{"0100", "20081213"},
                                     {"1003", "20081213"},
                                     {"1004", "20081213"},
                                     {"1005", "20081010"},
                                     {"1006", "20081125"}})
    PostCheck(number, date);
  const std::vector<std::string> next = {"1007", "1007", "1007"};
  EXPECT_EQ(Proposals(), next) << "2008 itself";
  RollOver();
  EXPECT_EQ(Proposals(), next) << "2009 after the rollover";
  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  EXPECT_EQ(Proposals(), next) << "2008 opened again";
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  automation::ClearResponder();
  EXPECT_EQ(Proposals(), next) << "2009 opened again";
}

}  // namespace
