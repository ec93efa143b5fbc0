// Account Information on the fixture year: the checks in their order with
// their exact messages, the number's class (Browse, income and expense,
// 399), the passbook split of a reserve account, Prev and Next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "records/AcctDlg.h"
#include "records/InitResDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "support/WrittenApart.h"

namespace {

// Drives the account dialog through scripted input and checks its messages, its control states and
// what reaches the store. Run turns an account number into a key position and hands it to
// RunRecordDlg, which loads and shows the dialog while the script acts on it. The scripts mostly
// copy control values into locals, which are compared after the dialog has closed. The position is
// passed by pointer, so the dialog can report where it ended. Expected boxes must be queued before
// the input that raises them, because a modal box holds the script until it is answered.
class AcctDlgTest : public RecordDialogTest {
 protected:
  // Runs Account Information adding (pos -1) or editing account `number`.
  int Run(int number, std::function<void(HWND)> script, int* posOut = nullptr) {
    // Position -1 goes with adding. An edit replaces it with the account's key position, and
    // number 0 is reserved here to mean "add".
    int pos = -1;
    if (number) {
      EXPECT_EQ(FindAcctIndex(number, &pos), 1);
    }
    const int result = RunRecordDlg<CAcctDlg>("Account Information", &pos, number == 0, std::move(script));
    if (posOut) *posOut = pos;
    return result;
  }
  fixture::FiscalYear fy;
};

TEST_F(AcctDlgTest, ChecksInOrderWithTheirMessagesAndSavesATrimmedName) {
  // Each row passes the checks of the rows before it and fails the next one. For example, 95 is
  // numeric but lies just past the Cash range 001-094, and 102 is a good number whose name is only
  // blanks and a tab.
  const struct {
    const char* number;
    const char* name;
    const char* message;
  } cases[] = {
      {"", "Bank", "Number:  A value must be supplied"},
      {"1x", "Bank", "Number:  Invalid number"},
      {"95", "Bank", "Number:  Invalid account"},
      {"795", "Bank", "Number:  Invalid account"},
      {"101", "Bank", "Number:  An account already exists with this number"},
      {"102", "  \t ", "Name:  A value must be supplied"},
  };
  for (const auto& c : cases) {
    int focus = 0;
    // A refusal leaves the dialog open with the typed values, so Cancel then asks about saving.
    // Answering No ends the run with IDCANCEL.
    const int result = Run(0, [&](HWND h) {
      SetField(h, IDC_ACCT_NUMBER, c.number);
      SetField(h, IDC_ACCT_NAME, c.name);
      automation::ExpectMessageBox("Warning", c.message, IDOK);
      Click(h, IDOK);
      // Read before Cancel is clicked, while the focus is still where the refusal put it.
      focus = GetDlgCtrlID(GetFocus());
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL) << c.message;
    // The message's first word names the field at fault: a text starting with "Name" expects the
    // name field, any other the number field.
    EXPECT_EQ(focus, std::string(c.message).rfind("Name", 0) == 0 ? IDC_ACCT_NAME : IDC_ACCT_NUMBER) << c.message;
  }
  // Counted after the refused attempts, so the rise of one below belongs to the accepted account
  // alone.
  const int live = AcctTable.liveCount;
  int pos = -1;
  EXPECT_EQ(Run(0, [&](HWND h) {
              SetField(h, IDC_ACCT_NUMBER, "102");
              SetField(h, IDC_ACCT_NAME, "  Second Bank\t");
              Click(h, IDOK);
            }, &pos),
            IDOK);
  EXPECT_EQ(AcctTable.liveCount, live + 1);
  const AccountRecord saved = fixture::FiscalYear::Account(102);
  EXPECT_STREQ(saved.name, "Second Bank");
  EXPECT_EQ(saved.classRow, 1);
  // The dialog must replace the -1 it was given with the new account's key position.
  int expected = -1;
  FindAcctIndex(102, &expected);
  EXPECT_EQ(pos, expected);
}

TEST_F(AcctDlgTest, TheNumbersClassDecidesTheOpeningBalanceAndTheSplit) {
  struct Seen {
    std::string number, classText, opening;
    bool openingEnabled, split;
  };
  // One entry for each look: 0 is 530, 1 is 399, 2 is 720, 3 is 110 and 4 is the number Browse
  // gave.
  std::vector<Seen> seen;
  auto look = [&](HWND h) {
    seen.push_back({FieldText(h, IDC_ACCT_NUMBER), FieldText(h, IDC_ACCT_CLASS), FieldText(h, IDC_ACCT_OPENING), Enabled(h, IDC_ACCT_OPENING),
                    Enabled(h, IDC_ACCT_SPLIT_CHECK)});
  };
  Run(0, [&](HWND h) {
    // Typed before there is a number, so the 0.00 seen at 530 shows that an income account drops
    // an amount already entered.
    SetField(h, IDC_ACCT_OPENING, "25.00");
    for (const char* number : {"530", "399", "720", "110"}) {
      SetField(h, IDC_ACCT_NUMBER, number);
      // The focus leaves the number field before the look, so whatever the dialog does on leaving
      // it has been done.
      FocusThrough(h, IDC_ACCT_NUMBER, IDC_ACCT_NAME);
      look(h);
    }
    // Browse: the Reserve line gives the class's next free number.
    automation::OnDialog("Account Types", [](HWND types) {
      HWND list = GetDlgItem(types, IDC_TYPES_LIST);
      EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 8);
      char first[64] = "";
      SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
      EXPECT_STREQ(first, "001-094\tCash");
      ClickRow(types, IDC_TYPES_LIST, 7);
      Click(types, IDOK);
    }, IDABORT);
    Click(h, IDC_ACCT_BROWSE);
    look(h);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  // Guards the fixed indexes used below.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].classText, "(Income)");
  EXPECT_EQ(seen[0].opening, "0.00");
  EXPECT_FALSE(seen[0].openingEnabled);
  EXPECT_FALSE(seen[1].openingEnabled);  // 399
  EXPECT_EQ(seen[2].classText, "(Reserve)");
  EXPECT_TRUE(seen[2].openingEnabled);
  EXPECT_TRUE(seen[2].split);
  EXPECT_EQ(seen[3].classText, "(Checking)");
  EXPECT_FALSE(seen[3].split);
  char next[8];
  // Taken from the class table rather than written out, so the check holds whatever 7xx numbers
  // the fixture uses. The run was cancelled, so the number was not used up.
  std::snprintf(next, sizeof next, "%d", static_cast<int>(AcctClassTable[7].nextFree));
  EXPECT_EQ(seen[4].number, next);
  EXPECT_EQ(seen[4].classText, "(Reserve)");
}

TEST_F(AcctDlgTest, AChangedReserveOpeningReopensTheSplitAndDiscardingItAsks) {
  bool splitShown = false;
  std::string unitShare;
  Run(710, [&](HWND h) {
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_ACCT_SPLIT_CHECK), 1u);
    // The amount is typed by key into the focused field, so the dialog meets the change as a
    // person would make it, and the focus is then moved away.
    SetFocus(GetDlgItem(h, IDC_ACCT_OPENING));
    automation::PumpUntilIdle();
    SetField(h, IDC_ACCT_OPENING, "");
    automation::TypeText("100");
    automation::PumpUntilIdle();
    // The box and the split dialog are both prepared before the focus leaves the amount, since
    // leaving it is what raises them.
    automation::ExpectMessageBox("Information", "Troop's initial share has changed", IDOK);
    automation::OnDialog("Initial Passbook Reserves", [&](HWND split) {
      splitShown = true;
      unitShare = FieldText(split, IDC_INIT_UNIT);
      Click(split, IDOK);
    }, IDABORT);
    SetFocus(GetDlgItem(h, IDC_ACCT_NAME));
    automation::PumpUntilIdle();
    // Unchecking the split and answering Cancel keeps it and saves nothing.
    Click(h, IDC_ACCT_SPLIT_CHECK);
    // Queued after the click on the check box: the question belongs to OK, not to the unchecking.
    // Cancel must put the check back and keep the dialog open.
    automation::ExpectMessageBox("Question", "Do you really wish to discard the passbook split", ANSWER_CANCEL);
    Click(h, IDOK);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_ACCT_SPLIT_CHECK), 1u);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDCANCEL);
  });
  EXPECT_TRUE(splitShown);
  EXPECT_EQ(unitShare, "$20.00");  // 100.00 less the shares of 30.00 and 50.00
  // Amounts are stored in cents: 8000 is the fixture's 80.00, so the typed 100.00 was not saved.
  EXPECT_EQ(fixture::FiscalYear::Account(710).openingBalance, 8000);
}

// Ben deleted while the books keep his 50.00 in the camp reserve (the
// previous version's books may): the passbook split of 710 shows it as
// his, apart from the unit's share, and a save of the account keeps it.
TEST_F(AcctDlgTest, ADeletedMembersKeptReserveIsShownAsHisAndASaveKeepsIt) {
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
  // Only the status changes. Ben's 50.00 stays in the reserve file, which is the state under test.
  ben.status = kStatusDeleted;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
  // The member row was written straight to the file, so the year is reopened before the dialog
  // works on it.
  ASSERT_EQ(fy.Reopen(), 1);
  std::vector<std::string> rows;
  std::string unit;
  Run(710, [&](HWND h) {
    automation::OnDialog("Initial Passbook Reserves", [&](HWND split) {
      // Name and amount controls have consecutive ids, so i pairs them. Rows not on view are left
      // out.
      for (int i = 0; i < CInitResDlg::kRows; ++i)
        if (Visible(split, IDC_INIT_NAME0 + i))
          rows.push_back(FieldText(split, IDC_INIT_NAME0 + i) + " " + FieldText(split, IDC_INIT_AMOUNT0 + i) +
                         (Enabled(split, IDC_INIT_AMOUNT0 + i) ? "" : " (not editable)"));
      unit = FieldText(split, IDC_INIT_UNIT);
      Click(split, IDOK);
    }, IDABORT);
    Click(h, IDC_ACCT_SPLIT);
    // The changed name gives OK something to save, so the kept reserve is tested against a real
    // write of the account.
    SetField(h, IDC_ACCT_NAME, "Summer Reserve");
    Click(h, IDOK);
  });
  EXPECT_EQ(unit, "$0.00");  // 80.00 less Anna's 30.00 and Ben's 50.00
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Jones, Ben (deleted) 50.00 (not editable)"), rows.end())
      << testing::PrintToString(rows);
  EXPECT_STREQ(fixture::FiscalYear::Account(710).name, "Summer Reserve");
  int kept = 0;
  // The reserve file must be open for the lookup and is closed straight after it.
  ASSERT_EQ(OpenReserveFile(), 1);
  EXPECT_EQ(FindReserveRecord(710, fixture::kBen, &kept), 1);
  CloseReserveFile();
  EXPECT_EQ(kept, 5000);
}

TEST_F(AcctDlgTest, PrevAndNextStepThroughTheAccountsWithTheirMessages) {
  std::vector<std::string> numbers;
  int pos = 0;
  // Account 1 is the first in key order, so Prev wraps to 900 and Next wraps back to 1. The second
  // Next is an ordinary step to 101.
  Run(1, [&](HWND h) {
    EXPECT_FALSE(Enabled(h, IDC_ACCT_NUMBER));
    EXPECT_FALSE(Enabled(h, IDC_ACCT_BROWSE));
    automation::ExpectMessageBox("Information", "Going to last accoumt", IDOK);
    Click(h, IDC_REC_PREV);
    numbers.push_back(FieldText(h, IDC_ACCT_NUMBER));
    automation::ExpectMessageBox("Information", "Starting at first account", IDOK);
    Click(h, IDC_REC_NEXT);
    numbers.push_back(FieldText(h, IDC_ACCT_NUMBER));
    Click(h, IDC_REC_NEXT);
    numbers.push_back(FieldText(h, IDC_ACCT_NUMBER));
    Click(h, IDCANCEL);
  }, &pos);
  EXPECT_EQ(numbers, (std::vector<std::string>{"900", "1", "101"}));
  int expected = -1;
  FindAcctIndex(101, &expected);
  // The position follows the account last shown, even though the dialog ended with Cancel.
  EXPECT_EQ(pos, expected);
}

}  // namespace

namespace {

TEST_F(AcctDlgTest, AnApplyThatFillsTheLastFreeSlotClosesTheDialog) {
  const int savedFree = AcctTable.freeCount;
  // Room for two accounts: the first Apply must leave the dialog ready for another, and the second
  // takes the last slot.
  AcctTable.freeCount = 2;
  std::vector<std::string> afterApply;
  const int result = Run(0, [&](HWND h) {
    EXPECT_TRUE(Enabled(h, IDC_REC_APPLY));
    EXPECT_FALSE(Enabled(h, IDC_REC_NEXT));
    SetField(h, IDC_ACCT_NUMBER, "102");
    SetField(h, IDC_ACCT_NAME, "Second Bank");
    Click(h, IDC_REC_APPLY);
    // After a successful Apply both fields must be empty, ready for the next account.
    afterApply = {FieldText(h, IDC_ACCT_NUMBER), FieldText(h, IDC_ACCT_NAME)};
    SetField(h, IDC_ACCT_NUMBER, "103");
    SetField(h, IDC_ACCT_NAME, "Third Bank");
    automation::ExpectMessageBox("Information", "maximum number of accounts", IDOK);
    Click(h, IDC_REC_APPLY);
  });
  // The table is shared by the tests, so the count is put back.
  AcctTable.freeCount = savedFree;
  // The script never closes the dialog. One left open would end with IDABORT, so IDCANCEL shows
  // that it closed itself, and the check below that 103 was saved all the same.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(afterApply, (std::vector<std::string>{"", ""}));
  EXPECT_STREQ(fixture::FiscalYear::Account(103).name, "Third Bank");
}

}  // namespace
