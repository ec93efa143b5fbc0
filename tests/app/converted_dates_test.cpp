// Two years converted from the same old books, FY2008 and FY2009, FY2008's
// camp fee check dated after the year's end (01/06/09), as the previous
// version's books may hold one. The treasurer gives it the day of the year
// it should count on in checking's register, as the conversion's status
// page and the integrity check say: the register takes it, and FY2009,
// whose openings the date moves nothing of, is told nothing. A change that
// does move FY2008's closing figures is told, with how FY2009 came to open
// with them and what a new rollover would replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"
#include "wizard/Conversion.h"
#include "wizard/OldInstall.h"
#include "wizard/WizardTestUtil.h"

namespace {

using typing::CurrentRowOf;
using typing::GridOf;
using typing::GridRowOf;
using typing::RunGridOn;

// The old books of FY2008 and FY2009, each a standard year of its own
// dates, FY2008's check 1002 (Camp fee, 30.00) dated 01/06/09; converted
// and opened with FY2008 loaded.
void ConvertAndOpen(oldinst::OldInstall& inst) {
  inst.WriteConfig({"08", "09"});
  inst.WriteStandardYear("08");
  inst.WriteStandardYear("09");
  ASSERT_TRUE(inst.DateStandardYearAs("09", 2009));
  ASSERT_TRUE(inst.RedateTransaction("08", 1, "20090106"));
  {
    CConversion job;
    ASSERT_NO_FATAL_FAILURE(PrepareJob(job, inst));
    AnswerEveryBox();
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    automation::ClearResponder();
  }
  ASSERT_NO_FATAL_FAILURE(OpenInstallation(inst.NewFolder(), "2008"));
  ASSERT_NE(FindYearNode("2009", 0, &YearList), nullptr);
}

TransactionRecord CampFee() {
  TransactionRecord t;
  int row = -1;
  EXPECT_EQ(FindTransactionRow(2, &row), 1);
  EXPECT_EQ(ReadRecord(TransFile, t, row), 1);
  return t;
}

class ConvertedDatesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
  }
  void TearDown() override {
    automation::ClearResponder();
    CloseDataFiles();
    FreeYearList();
    ScreenTest::TearDown();
  }
  // Types `text` into the camp fee's `col` in checking's register and saves
  // the row; the boxes shown meanwhile.
  static std::vector<std::string> SaveInRegister(ROWCOL col, const char* text) {
    std::vector<std::string>& boxes = AnswerEveryBox();
    RunGridOn(101, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      const ROWCOL row = GridRowOf(grid, "Camp fee");
      TypeIntoCell(grid, row, col, text);
      ClickOn(h, IDC_TRG_SAVE);
      EXPECT_FALSE(grid->CanSaveRow()) << "the row is saved";
    });
    std::vector<std::string> shown = boxes;
    automation::ClearResponder();
    return shown;
  }
};

TEST_F(ConvertedDatesTest, ADateMendedInTheRegisterCountsThereAndTellsTheLaterYearOnlyWhatMovesItsOpenings) {
  oldinst::OldInstall inst(2);
  ASSERT_NO_FATAL_FAILURE(ConvertAndOpen(inst));
  ASSERT_STREQ(CampFee().date, "20090106");
  const int checking = fixture::FiscalYear::Account(101).currentBalance;

  // The day the check should count on, the year's last: taken, and FY2009
  // told nothing, since no figure it opened with moves.
  EXPECT_EQ(SaveInRegister(kColDate, "12/31/08"), std::vector<std::string>{});
  const TransactionRecord mended = CampFee();
  EXPECT_STREQ(mended.date, "20081231");
  EXPECT_EQ(mended.amount, 3000);
  EXPECT_EQ(fixture::FiscalYear::Account(101).currentBalance, checking);

  // Its amount changed moves checking's closing balance: told, once, how
  // FY2009 came to open with FY2008's figures and what a new rollover
  // would replace.
  const std::vector<std::string> told = SaveInRegister(kColWithdrawal, "35.00");
  EXPECT_EQ(fixture::FiscalYear::Account(101).currentBalance, checking - 500);
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  for (const char* words : {"FY09 opens with FY08's closing figures as they stood when FY09 was made from them (by a "
                            "rollover, or for a year converted from the previous version's books, by that version's "
                            "rollover before the conversion)",
                            "These of FY09's figures differ from what FY08 now closes with:\n- account 101 ",
                            "\n\nTo bring them in line, correct them in FY09 by hand.",
                            "it replaces FY09's books whole: every transaction entered in FY09"})
    EXPECT_NE(told[0].find(words), std::string::npos) << words << "\n" << told[0];
}

}  // namespace
