// Account Budget on the fixture year: the twelve rows in fiscal order with
// a year starting in July, saving back to calendar months, a budget made
// and removed, Alt+L copying a month to all, the capacity messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "platform/host/Keys.h"
#include "common/TempFolder.h"
#include "records/BudgetDlg.h"
#include "records/InitResDlg.h"
#include "records/LogDump.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"

namespace {

// Drives the account budget dialog through its window controls, then checks what reached the
// budget file, the account record and the key table. A test hands Run a script of clicks and
// typing; Run returns once the dialog has closed, and BudgetOf then reads the saved record back.
// Which month a row shows depends on the global FiscalFirstMonth, which the tests share.
class BudgetDlgTest : public RecordDialogTest {
 protected:
  // FiscalFirstMonth outlives the test, so a July start left in place would shift the rows of
  // whichever test runs next.
  void TearDown() override {
    FiscalFirstMonth = 0;
    RecordDialogTest::TearDown();
  }
  // The dialog keeps a pointer to pos, so pos must live until DoModal returns. A failed ASSERT
  // here leaves only Run or its lambda; the calling test carries on.
  void Run(int number, std::function<void(HWND)> script) {
    int pos = -1;
    ASSERT_EQ(FindAcctIndex(number, &pos), 1);
    Drive("Account Budget", std::move(script), [&] {
      CBudgetDlg dlg;
      dlg.m_pPos = &pos;
      ASSERT_EQ(dlg.LoadRecord(1), 1);
      dlg.DoModal();
    });
  }
  // Follows the account's budgetRow into the file. A negative row means no budget, and the default
  // record is returned. The read uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  static BudgetRecord BudgetOf(int number) {
    const AccountRecord a = fixture::FiscalYear::Account(number);
    BudgetRecord b;
    if (a.budgetRow >= 0) {
      EXPECT_EQ(ReadRecord(BudgetFile, b, a.budgetRow), 1);
    }
    return b;
  }
  fixture::FiscalYear fy;
};

TEST_F(BudgetDlgTest, RowsFollowTheFiscalYearAndSaveToTheirCalendarMonths) {
  FiscalFirstMonth = 6;  // July
  std::string group, first, last;
  Run(101, [&](HWND h) {
    group = FieldText(h, IDC_BUD_CAPTION);
    first = FieldText(h, IDC_BUD_LABEL0);
    last = FieldText(h, IDC_BUD_LABEL11);
    SetField(h, IDC_BUD_AMOUNT0, "15.00");    // July
    SetField(h, IDC_BUD_AMOUNT11, "-20.50");  // June
    Click(h, IDOK);
  });
  EXPECT_EQ(group, "101 - Checking (Checking)");
  EXPECT_EQ(first, "Jul&y:");
  EXPECT_EQ(last, "J&une:");
  const AccountRecord a = fixture::FiscalYear::Account(101);
  ASSERT_GE(a.budgetRow, 0);
  EXPECT_EQ(a.budgetRow, 1);  // after 620's budget at row 0
  const BudgetRecord b = BudgetOf(101);
  // Amounts are stored in cents by calendar month, counted from 0 for January: row r lands in (r +
  // 6) % 12, so row 0 goes to 6 and row 11 to 5.
  EXPECT_EQ(b.months[6], 1500);
  EXPECT_EQ(b.months[5], -2050);
  EXPECT_EQ(b.months[0], 0);

  // Twelve zeros remove 620's budget and unlink the account.
  FiscalFirstMonth = 0;
  Run(620, [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_BUD_AMOUNT3), "10.00");
    // Relies on the twelve amount fields having consecutive control ids.
    for (int i = 0; i < 12; ++i) SetField(h, IDC_BUD_AMOUNT0 + i, "0.00");
    Click(h, IDC_REC_APPLY);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::Account(620).budgetRow, -1);
  // The key stays in its place in the table, marked deleted.
  EXPECT_EQ(BudgetTable.keys[0].status, kStatusDeleted);
}

TEST_F(BudgetDlgTest, AltLCopiesTheFocusedMonthToAllAndDoesNothingWithoutOne) {
  std::vector<std::string> amounts;
  Run(101, [&](HWND h) {
    // No month field has the focus: nothing happens.
    SetFocus(GetDlgItem(h, IDOK));
    automation::PumpUntilIdle();
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDC_BUD_AMOUNT2));
    automation::PumpUntilIdle();
    automation::TypeText("12.5");
    automation::PumpUntilIdle();
    // The answer must be queued before the key press, since the question box is modal.
    automation::ExpectMessageBox("Question", "Set all months' amount to $12.50", ANSWER_YES);
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDOK));
    automation::PumpUntilIdle();
    for (int i = 0; i < 12; ++i) amounts.push_back(FieldText(h, IDC_BUD_AMOUNT0 + i));
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(amounts, std::vector<std::string>(12, "12.50"));
  // Answering No drops the copied amounts: Alt+L changes the fields, not the file.
  EXPECT_EQ(fixture::FiscalYear::Account(101).budgetRow, -1);
}

// An amount typed past the field's limits and entered with the keys still
// in the field is taken as the limit, as leaving the field shows it: the
// same amount an OK click (which leaves the field first) saves.
TEST_F(BudgetDlgTest, AmountsTypedPastTheLimitsAreSavedAsTheLimitsTheFieldShows) {
  // Each text is one cent past its limit: 99,999.99 upward, but only 9,999.99 downward.
  const struct {
    int row;
    const char* text;
    LONG saved;
  } cases[] = {
      {0, "100000.00", 9999999},
      {4, "-10000.00", -999999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Run(101, [&](HWND h) {
      Click(h, IDC_BUD_AMOUNT0 + c.row);
      // Selecting the whole text makes the typing replace the old amount instead of adding to it.
      SendDlgItemMessage(h, IDC_BUD_AMOUNT0 + c.row, EM_SETSEL, 0, -1);
      automation::TypeText(c.text);
      automation::PressKey(VK_RETURN);
      automation::PumpUntilIdle();
    });
    // With the year starting in January, the row number is also the calendar month index.
    EXPECT_EQ(BudgetOf(101).months[c.row], c.saved);
  }
}

TEST_F(BudgetDlgTest, PrevAndNextStepThroughEveryAccount) {
  std::vector<std::string> groups;
  Run(900, [&](HWND h) {
    EXPECT_TRUE(Enabled(h, IDC_REC_PREV));
    // Next from account 900 wraps round to the first account, and the message announces it.
    automation::ExpectMessageBox("Information", "Starting at first account", IDOK);
    Click(h, IDC_REC_NEXT);
    groups.push_back(FieldText(h, IDC_BUD_CAPTION));
    Click(h, IDC_REC_NEXT);
    groups.push_back(FieldText(h, IDC_BUD_CAPTION));
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(groups, (std::vector<std::string>{"1 - Petty Cash (Cash)", "101 - Checking (Checking)"}));
}

}  // namespace

namespace {

TEST_F(BudgetDlgTest, TheHiddenLogsOfBudgetsAndReservesListTheirFiles) {
  std::snprintf(TempFolder, sizeof TempFolder, "%s", fy.home().c_str());
  const struct {
    const char* caption;
    std::function<void(FILE*)> write;
    const char* file;
    const char* header;
    // 1000 cents a month is the 10.00 the dialog shows for account 620.
    const char* line;
  } dumps[] = {
      {"Budgets", CBudgetDlg::WriteLog, "budlog.txt",
       "Row  ID    Del         0         1         2         3         4         5         6         7         8         9"
       "        10        11 \r\n",
       "   0   620   0      1000      1000 "},
      {"Reserves", CInitResDlg::WriteLog, "reslog.txt", "Row  MemID  AcctID    OpenBal\r\n",
       "   0     0    710       3000\r\n"},
  };
  for (const auto& d : dumps) {
    std::string text;
    // The handler is registered first because it must read the text while the viewer is open;
    // IDCANCEL then closes it.
    automation::OnDialog(d.caption, [&](HWND viewer) { text = FieldText(viewer, IDC_TEXTVIEW_TEXT); }, IDCANCEL);
    RunLogDump(d.file, d.caption, d.write);
    // Searching backwards from position 0 can match only at the start, so the header must open the
    // text.
    EXPECT_EQ(text.rfind(d.header, 0), 0u) << d.file << "\n" << text;
    EXPECT_NE(text.find(d.line), std::string::npos) << d.file << "\n" << text;
    // The log file must be gone once the viewer has closed.
    EXPECT_FALSE(std::filesystem::exists(LogDumpPath(d.file)));
  }
}

}  // namespace
