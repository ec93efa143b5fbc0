// The first check of a year rolled over from the fixture's 2008, whose
// checking account 101 ends at check 1002: the form and the register grid
// go on at 1003, as the treasurer's checkbook does, and not at 1.
#include <gtest/gtest.h>

#include <string>

#include "YearTestUtil.h"
#include "app/Rollover.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "store/Fixture.h"
#include "store/Xfer.h"

namespace {

using namespace typing;

class FirstCheckAfterRolloverTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeYearCurrent(fy);
    AnswerEveryBox();
    ASSERT_EQ(DoRollover((fy.home() + "/fy2009").c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
    automation::ClearResponder();
    ASSERT_STREQ(CurrentFiscalYear, "2009");
  }
  fixture::FiscalYear fy;
};

TEST_F(FirstCheckAfterRolloverTest, TheFormAndTheGridFollowTheLastCheckOfTheYearBefore) {
  const struct {
    const char* name;
    std::string (*shown)(int account);
  } screens[] = {
      {"the form", FormProposes},
      {"the grid", GridProposes},
      {"the form's N", FormNextCheckOnN},
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    ResetXferDefaults();  // each the first screen after a start
    EXPECT_EQ(screen.shown(101), "1003");
  }
  // Petty cash wrote no check in either year.
  EXPECT_EQ(FormProposes(1), "1");
  EXPECT_EQ(FormNextCheckOnN(1), "");
}

}  // namespace
