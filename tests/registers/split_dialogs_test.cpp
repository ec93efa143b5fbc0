// The passbook split's share rounding, dues rule and units left alone when
// only passed through, and the support-account splits with the lines'
// total carried back on Close.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "app/AppTestUtil.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "registers/SplitDlg.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppSplitDlg.h"
#include "res/resource.h"
#include "common/Settings.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/SplitStore.h"
#include "store/TransStore.h"

namespace {

TEST(ComputeShare, RoundsHalfACentAwayFromZeroThenCutsToTheIncrement) {
  const struct {
    long perUnit, increment, units, share;
  } cases[] = {
      {235, 0, 150, 353},  {235, 25, 150, 350},   {235, 0, -150, -353}, {235, 25, -150, -350},
      {0, 0, 150, 0},      {235, 1, 150, 353},    {9999, 0, 999999, 999999},  // bounded, no wrap
      {9999, 0, -99999, -99999},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CSplitDlg::ComputeShare(c.perUnit, c.increment, c.units), c.share)
        << c.perUnit << " x " << c.units << " by " << c.increment;
}

class SplitDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { automation::ResetWindows(); }
  void TearDown() override {
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
  fixture::FiscalYear fy;
};

TEST_F(SplitDialogsTest, ADuesSplitMustMatchTheAmountAndUnitsPassedThroughStay) {
  LONG amount = 2000;
  SplitRecord split;
  auto holder = std::make_unique<TransactionDetail>();
  ShareArray* shares = &holder->shares[0];
  ResetSplitBuffers(&split, *shares);
  (*shares)[fixture::kAnna].units = 155;
  automation::OnDialog("PassBook Split", [&](HWND h) {
    // Tabbing through Anna's units leaves the two decimals kept.
    ClickOn(h, IDC_PBS_UNITS_RADIO);
    SetFocus(GetDlgItem(h, IDC_PBS_UNITS0));
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDC_PBS_RATE));
    automation::PumpUntilIdle();
    ClickOn(h, IDC_PBS_CASH_RADIO);
    SetFocus(GetDlgItem(h, IDC_PBS_CASH0));
    automation::PumpUntilIdle();
    automation::TypeText("5");
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDC_PBS_SCROLL));
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "On a dues deposit (account #599)", ANSWER_NO);
    ClickOn(h, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(h));
    automation::ExpectMessageBox("", "On a dues deposit (account #599)", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunPassbookSplit(1, 101, 599, &amount, &split, *shares), IDOK);
  EXPECT_EQ((*shares)[fixture::kAnna].units, 155);
  EXPECT_EQ(amount, 500);
  EXPECT_EQ(split.unitShare, 0);
}

// The focus passing through the rate and the rounding moves no share: a
// share typed by hand over what the units made stays.
TEST_F(SplitDialogsTest, PassingThroughTheRateAndTheRoundingKeepsTheShares) {
  LONG amount = 2000;
  SplitRecord split;
  auto holder = std::make_unique<TransactionDetail>();
  ShareArray* shares = &holder->shares[0];
  ResetSplitBuffers(&split, *shares);
  split.amountPerUnit = 500;
  (*shares)[fixture::kAnna].units = 200;
  (*shares)[fixture::kAnna].cash = 700;
  automation::OnDialog("PassBook Split", [&](HWND h) {
    for (int id : {IDC_PBS_RATE, IDC_PBS_INCR, IDC_PBS_SCROLL}) {
      SetFocus(GetDlgItem(h, id));
      automation::PumpUntilIdle();
    }
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  RunPassbookSplit(1, 101, 520, &amount, &split, *shares);
  EXPECT_EQ((*shares)[fixture::kAnna].cash, 700);
  EXPECT_EQ(split.amountPerUnit, 500);
}

TEST_F(SplitDialogsTest, AMemberWhoHasLeftTakesNoShare) {
  MemberTable.keys[fixture::kBen].status = kStatusMarked;
  LONG amount = 2000;
  SplitRecord split;
  auto holder = std::make_unique<TransactionDetail>();
  ShareArray* shares = &holder->shares[0];
  ResetSplitBuffers(&split, *shares);
  std::vector<std::pair<std::string, bool>> rows;
  automation::OnDialog("PassBook Split", [&](HWND h) {
    ClickOn(h, IDC_PBS_CASH_RADIO);
    for (int i = 0; i < 4; ++i)
      rows.emplace_back(FieldText(h, IDC_PBS_NAME0 + i), IsWindowEnabled(GetDlgItem(h, IDC_PBS_CASH0 + i)) != 0);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  RunPassbookSplit(1, 101, 520, &amount, &split, *shares);
  // Ben has left: his row stays, but takes nothing.
  const std::vector<std::pair<std::string, bool>> expected = {
      {" Jones, Ben", false}, {" Smith, Anna", true}, {"*Brown, Carl", true}, {"\xBB" "Eagles Patrol", true}};
  EXPECT_EQ(rows, expected);
}

TEST_F(SplitDialogsTest, SupportLinesTotalIsCarriedBackOnClose) {
  auto d = NewSupportTransaction(3000);
  std::string variance;
  automation::OnDialog("Support Account Split", [&](HWND h) {
    const struct {
      const char* account;
      const char* amount;
    } lines[] = {{"620 /", "10.00"}, {"520 /", "20.00"}, {"201 /", "5.00"}};
    for (const auto& l : lines) {
      Choose(h, IDC_TRN_SUPPORT, l.account);
      SetField(h, IDC_TRN_AMOUNT, l.amount);
      ClickOn(h, IDC_TRN_POST);
    }
    variance = FieldText(h, IDC_SSP_VARIANCE);
    automation::ExpectMessageBox("", "Do you want to carry accounts' total back as transaction total", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunSupportSplits(*d), IDOK);
  EXPECT_NE(variance.find("5.00"), std::string::npos) << variance;
  EXPECT_EQ(d->transaction.amount, 3500);
  EXPECT_EQ(d->lines[0].account, 620);
  EXPECT_EQ(d->lines[2].amount, 500);
}

// A click that leaves a field whose leaving step opens a box or a dialog
// (the passbook split of a line whose amount changed, after the box that
// says so) still does what it was for once they are answered: the box
// comes before the click's action, never in place of it. On a display the
// box's own loop takes the button's release; here the passbook split's
// loop takes it.
TEST_F(SplitDialogsTest, AClickThatLeavesAFieldIntoABoxStillActsOnceItIsAnswered) {
  auto d = NewSupportTransaction(3000);
  d->lines[0].account = 620;
  d->lines[0].amount = 3000;
  d->lines[0].factor = 1;
  d->lines[0].split = 1;
  d->shares[0][fixture::kAnna].accountAmount = 1000;
  std::string amount;
  int newLine = -1;
  automation::OnDialog("Support Account Split", [&](HWND h) {
    ClickListRow(GetDlgItem(h, IDC_TRN_LIST), 0);
    ClickOn(h, IDC_TRN_EDIT);
    TypeIntoField(h, IDC_TRN_AMOUNT, "35.00");
    automation::ExpectMessageBox("", "'s sub-account share has changed", IDOK);
    automation::OnDialog("PassBook Split", [](HWND p) { ClickOn(p, IDCANCEL); }, IDABORT);
    ClickOn(h, IDC_TRN_POST);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    amount = ListCell(GetDlgItem(h, IDC_TRN_LIST), 0, 2);
    newLine = static_cast<int>(SendMessage(GetDlgItem(h, IDC_TRN_SUPPORT), CB_GETCURSEL, 0, 0));
    automation::ExpectMessageBox("", "Do you want to carry accounts' total back as transaction total", ANSWER_YES);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunSupportSplits(*d), IDOK);
  EXPECT_EQ(amount, "35.00") << "Post posted the line";
  EXPECT_EQ(newLine, -1) << "a new line waits in the edit area";
  EXPECT_EQ(d->lines[0].amount, 3500);
}

}  // namespace

namespace {

TEST_F(SplitDialogsTest, CarryBackMakesThePassbooksShareTheLineAmount) {
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN");
  PutSettingFlag(s, 'C', 1);
  CloseSettingsSection(s);
  LONG amount = 1000;
  auto holder = std::make_unique<TransactionDetail>();
  SplitRecord split;
  ResetSplitBuffers(&split, holder->shares[0]);
  automation::OnDialog("PassBook Split", [&](HWND h) {
    SetFocus(GetDlgItem(h, IDC_PBS_CASH0));
    automation::PumpUntilIdle();
    automation::TypeText("4");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "Do you want to carry the Passbooks' Share back as the new support total",
                                 ANSWER_YES);
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunPassbookSplit(1, 101, 520, &amount, &split, holder->shares[0]), IDOK);
  EXPECT_EQ(amount, 400);
  EXPECT_EQ(split.unitShare, 0);
}

// Choosing the Account column where Cash is the standard raises the
// caution; the keys typed behind the choice (Tab to the first account
// amount and the amount) go on once it is answered.
TEST_F(SplitDialogsTest, TheColumnCautionKeepsTheKeysTypedBehindTheChoice) {
  LONG amount = 1000;
  auto holder = std::make_unique<TransactionDetail>();
  SplitRecord split;
  ResetSplitBuffers(&split, holder->shares[0]);
  int cautions = 0;
  std::string typed, focus;
  automation::OnDialog("One Moment", [&](HWND) { ++cautions; }, IDOK);
  automation::OnDialog("PassBook Split", [&](HWND h) {
    SetFocus(GetDlgItem(h, IDC_PBS_CASH_RADIO));
    automation::PumpUntilIdle();
    automation::PressKey('A', false, false, true);
    automation::PressKey(VK_TAB);
    automation::TypeText("4.00");
    automation::PumpUntilIdle();
    typed = FieldText(h, IDC_PBS_ACCT0);
    EXPECT_EQ(GetFocus(), GetDlgItem(h, IDC_PBS_ACCT0));
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  RunPassbookSplit(1, 101, 520, &amount, &split, holder->shares[0]);
  EXPECT_EQ(cautions, 1);
  EXPECT_EQ(typed, "4.00");
}

// Tab from a holder's Cash goes to the next holder's Cash, the list
// scrolling past its last row, so that every key typed after it lands in a
// holder's field.
TEST_F(SplitDialogsTest, TabGoesOnToTheNextHoldersFieldScrollingTheList) {
  ASSERT_NO_FATAL_FAILURE(fixture::AddPassbookScouts(8));
  LONG amount = 20000;
  auto holder = std::make_unique<TransactionDetail>();
  SplitRecord split;
  ResetSplitBuffers(&split, holder->shares[0]);
  std::string total, lastShown;
  automation::OnDialog("PassBook Split", [&](HWND h) {
    ClickOn(h, IDC_PBS_CASH0 + 6);
    automation::TypeText("25");
    for (int i = 0; i < 3; ++i) {
      automation::PressKey(VK_TAB);
      automation::TypeText("l");
    }
    automation::PumpUntilIdle();
    lastShown = FieldText(h, IDC_PBS_NAME0 + CSplitDlg::kRows - 1);
    // Shift+Tab from the first row shown goes back up the list.
    SetFocus(GetDlgItem(h, IDC_PBS_CASH0));
    automation::PumpUntilIdle();
    automation::PressKey(VK_TAB, true);
    automation::TypeText("5");
    automation::PumpUntilIdle();
    ClickOn(h, IDCANCEL);
    total = FieldText(h, IDC_PBS_TOTAL);
  }, IDABORT);
  EXPECT_EQ(RunPassbookSplit(1, 101, 520, &amount, &split, holder->shares[0]), IDOK);
  std::vector<LONG> cash;
  for (const SubAccountRecord& s : holder->shares[0])
    if (s.cash != 0) cash.push_back(s.cash);
  // Anna (reached by Shift+Tab) and the fifth to eighth of the new scouts.
  EXPECT_EQ(cash, (std::vector<LONG>{500, 2500, 2500, 2500, 2500})) << total;
  EXPECT_NE(lastShown.find("Zz07"), std::string::npos) << lastShown << ": the list scrolled to the fourth holder";
}

// Copying an amount to every holder that leaves the unit's own share below
// zero is made with a caution naming the share.
TEST_F(SplitDialogsTest, CopyingToAllCautionsWhenTheUnitsShareGoesBelowZero) {
  const struct {
    LONG amount;
    const char* caution;  // none when null
  } cases[] = {{2000, "'s Share is now ($20.00)"}, {4000, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    LONG amount = c.amount;
    auto holder = std::make_unique<TransactionDetail>();
    SplitRecord split;
    ResetSplitBuffers(&split, holder->shares[0]);
    automation::OnDialog("PassBook Split", [&](HWND h) {
      ClickOn(h, IDC_PBS_CASH0);
      automation::TypeText("10");
      automation::ExpectMessageBox("", "Set all cash amounts to $10.00", ANSWER_YES);
      if (c.caution != nullptr) automation::ExpectMessageBox("", c.caution, IDOK);
      automation::PressKey('L', false, false, true);
      automation::PumpUntilIdle();
      EXPECT_TRUE(automation::PendingExpectations().empty());
      ClickOn(h, IDCANCEL);
    }, IDABORT);
    EXPECT_EQ(RunPassbookSplit(1, 101, 520, &amount, &split, holder->shares[0]), IDOK);
    LONG cash = 0;
    for (const SubAccountRecord& s : holder->shares[0]) cash += s.cash;
    EXPECT_EQ(cash, 4000) << "the copy is made";
    EXPECT_EQ(split.unitShare, c.amount - 4000);
  }
}

}  // namespace

namespace {

// The column the dialog offers first, and so the unit's share it leaves,
// follow the line's split factor: a charge on a card or loan takes the
// members' part from their passbooks as a cheque does, a refund on it is
// brought in cash as a deposit is.
TEST_F(SplitDialogsTest, TheStandardColumnFollowsTheLinesFactor) {
  const struct {
    int factor, account;
    bool cash;
    LONG splitFactor;
  } cases[] = {
      {1, 101, true, 1},  {-1, 101, false, -1},  // deposit, cheque
      {1, 401, false, -1}, {-1, 401, true, 1},   // charge, refund on the loan
      {1, 900, false, 1},  {-1, 900, false, -1}, // reserve allocation: passbooks only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.account) + " by " + std::to_string(c.factor));
    LONG amount = 10000;
    auto holder = std::make_unique<TransactionDetail>();
    SplitRecord split;
    ResetSplitBuffers(&split, holder->shares[0]);
    bool cashChecked = false;
    automation::OnDialog("PassBook Split", [&](HWND h) {
      cashChecked = IsDlgButtonChecked(h, IDC_PBS_CASH_RADIO) == BST_CHECKED;
      SetFocus(GetDlgItem(h, c.cash ? IDC_PBS_CASH0 : IDC_PBS_ACCT0));
      automation::PumpUntilIdle();
      automation::TypeText("40");
      automation::PumpUntilIdle();
      ClickOn(h, IDCANCEL);
    }, IDABORT);
    EXPECT_EQ(RunPassbookSplit(c.factor, c.account, 620, &amount, &split, holder->shares[0]), IDOK);
    EXPECT_EQ(cashChecked, c.cash);
    EXPECT_EQ(split.factor, c.splitFactor);
    LONG cash = 0, account = 0;
    for (const SubAccountRecord& s : holder->shares[0]) {
      cash += s.cash;
      account += s.accountAmount;
    }
    EXPECT_EQ(c.cash ? cash : account, 4000);
    EXPECT_EQ(split.unitShare, 6000);
  }
}

}  // namespace
