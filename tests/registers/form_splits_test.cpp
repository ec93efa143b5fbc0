// The transaction form with its split dialogs on the fixture year: passbook
// splits that move member balances, dues, the description memory, Set all,
// ten support lines, the Register button's opener, and the form's picture
// with a split transaction.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/AppTestUtil.h"
#include "common/PrefValues.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/CommCtrlDefs.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/Window.h"
#include "records/AccountRegisterSeam.h"
#include "registers/RegisterCommands.h"
#include "registers/TransGDlg.h"
#include "registers/SplitDlg.h"
#include "registers/SuppSplitDlg.h"
#include "registers/TransDlg.h"
#include "registers/RegistersTestUtil.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "support/GoldenImage.h"

namespace {

int HolderRow(HWND h, const char* name) { return PassbookHolderRow(h, name); }
void TypeInto(HWND h, int id, const char* text) { TypeIntoPassbookField(h, id, text); }

// A check of 25.00 on 101 with two support lines, camping 10.00 (with 10.00
// of it from the camp reserve when `reserve`) and fundraising 15.00; its
// payee names it in the register.
LONG AddTwoLineCheck(const char* payee, bool reserve) {
  // Amounts are in cents, so 1000 + 1500 makes the 25.00 check. The callback edits the detail's
  // first line, the camping one, and leaves the fundraising line without a reserve. The returned
  // id is what StoredTransaction takes to read the check back.
  return AddCheckOfLines(payee, {{620, 1000}, {520, 1500}}, [reserve](TransactionDetail& d) {
    if (!reserve) return;
    d.lines[0].reserveAccount = 710;
    d.lines[0].reserveAmount = 1000;
    d.lines[0].reserveFactor = -1;
  });
}

// Types a new amount and posts with the focus still in the amount field,
// as Enter and Alt+P do.
void PostNewAmount(HWND h, const char* amount) {
  // The amount field still has the focus when Alt+P arrives, so no focus change has yet compared
  // the amount with its shares or lines. Posting itself has to run that comparison, which is why
  // callers queue the expected boxes and dialogs before calling this.
  TypeIntoField(h, IDC_TRN_AMOUNT, amount);
  automation::PressKey('P', false, false, true);
  automation::PumpUntilIdle();
}

// Scripts run inside the form and talk to its controls, while the expectations after Run read the
// store. What a script learns about the controls is either checked on the spot or carried out
// through captured locals.
class FormSplitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    ResetXferDefaults();
  }
  void TearDown() override {
    // An expected box or dialog that never appeared fails the test here. Each ExpectMessageBox in
    // a script is therefore an assertion that the question is asked, not just a prepared answer.
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
  int Run(int number, std::function<void(HWND)> script) { return RunTransactionFormOn(number, std::move(script)); }
  // Fills in one entry without posting it. The order matters: leaving the description can bring in
  // a remembered type and support account, so both are chosen after it. The click on the remarks
  // takes the focus out of the amount, so that the amount is settled before a support account is
  // picked. A null support leaves that list alone, for callers that choose it themselves.
  void Enter(HWND h, const char* type, const char* amount, const char* support, const char* description = "Entry") {
    TypeIntoField(h, IDC_TRN_NUMBER, "");
    TypeIntoField(h, IDC_TRN_DATE, "04/02/08");
    TypeIntoField(h, IDC_TRN_DESCR, description);
    Choose(h, IDC_TRN_TYPE, type);
    TypeIntoField(h, IDC_TRN_AMOUNT, amount);
    ClickOn(h, IDC_TRN_REMARKS);
    if (support) Choose(h, IDC_TRN_SUPPORT, support);
  }
  // A member rather than a local, so the year exists before SetUp resets the defaults and outlasts
  // TearDown. Googletest builds a new fixture object per test, so postings do not carry over from
  // one test to the next.
  fixture::FiscalYear fy;
};

// Balances are compared as differences in cents from the figures read first, so the fixture's
// opening balances do not matter. Anna ends 600 up, not 1100: her 5.00 of dues raises account 599
// but not her passbook.
TEST_F(FormSplitsTest, PassbookSplitsMoveMemberBalancesAndDuesMustBalance) {
  const int anna = fixture::FiscalYear::MemberBalance(fixture::kAnna);
  const int ben = fixture::FiscalYear::MemberBalance(fixture::kBen);
  const int income = fixture::FiscalYear::Balance(520), dues = fixture::FiscalYear::Balance(599);
  Run(101, [&](HWND h) {
    // Fundraising income earned by Anna (6.00) and Ben (4.00) in cash.
    Enter(h, "Deposit", "10.00", "520 /");
    // The handler is registered before the click that opens the dialog. HolderRow turns a name
    // into a row, and the row added to IDC_PBS_CASH0 gives that holder's cash field. Here 6.00 +
    // 4.00 uses up the 10.00, so the unit is left with $0.00.
    automation::OnDialog("PassBook Split", [](HWND s) {
      TypeInto(s, IDC_PBS_CASH0 + HolderRow(s, "Smith"), "6");
      TypeInto(s, IDC_PBS_CASH0 + HolderRow(s, "Jones"), "4");
      EXPECT_EQ(FieldText(s, IDC_PBS_UNIT), "$0.00");
      // In the split dialogs IDCANCEL closes and keeps what was typed: the passbook box on the
      // form is checked afterwards.
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    ClickOn(h, IDC_TRN_PBSPLIT);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_TRN_PBCHECK), BST_CHECKED);
    ClickOn(h, IDC_TRN_POST);
    // Dues of 5.00 that leave a unit share: the amount follows the shares.
    Enter(h, "Deposit", "8.00", "599 /");
    automation::OnDialog("PassBook Split", [](HWND s) {
      TypeInto(s, IDC_PBS_CASH0 + HolderRow(s, "Smith"), "5");
      // Smith's 5.00 leaves 3.00 of the 8.00 for the unit, which dues do not allow. The question
      // comes up as the dialog closes, so it is expected just before that click. Yes cuts the
      // transaction to 5.00, the figure later found on account 599.
      automation::ExpectMessageBox("", "On a dues deposit (account #599)", ANSWER_YES);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    ClickOn(h, IDC_TRN_PBSPLIT);
    EXPECT_NE(FieldText(h, IDC_TRN_AMOUNT).find("5.00"), std::string::npos);
    ClickOn(h, IDC_TRN_POST);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna) - anna, 600);
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kBen) - ben, 400);
  EXPECT_EQ(fixture::FiscalYear::Balance(520) - income, 1000);
  EXPECT_EQ(fixture::FiscalYear::Balance(599) - dues, 500);
}

TEST_F(FormSplitsTest, ALineThatCanNoLongerSplitKeepsNoPassbookData) {
  const int anna = fixture::FiscalYear::MemberBalance(fixture::kAnna);
  const int splits = SplitTable.freeCount;
  // Starts as true so that the check after Run fails if the script never ran.
  bool printEnabled = true;
  Run(101, [&](HWND h) {
    printEnabled = IsWindowEnabled(GetDlgItem(h, IDC_TRN_PRINT)) != 0;
    Enter(h, "Deposit", "10.00", "520 /");
    automation::OnDialog("PassBook Split", [](HWND s) {
      TypeInto(s, IDC_PBS_CASH0 + HolderRow(s, "Smith"), "6");
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    ClickOn(h, IDC_TRN_PBSPLIT);
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_TRN_PBCHECK), BST_CHECKED);
    // Savings cannot be split among passbooks: the split goes with it,
    // once the treasurer says so.
    automation::ExpectMessageBox("", "Do you really want to discard the passbook split", ANSWER_YES);
    Choose(h, IDC_TRN_SUPPORT, "201 /");
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_TRN_PBCHECK), BST_UNCHECKED);
    // Going back to an account that can be split must not revive the discarded shares. The post
    // that follows therefore books plain income: Anna's balance stays put and no slot of
    // SplitTable is used up.
    Choose(h, IDC_TRN_SUPPORT, "520 /");
    EXPECT_EQ(IsDlgButtonChecked(h, IDC_TRN_PBCHECK), BST_UNCHECKED);
    ClickOn(h, IDC_TRN_POST);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_FALSE(printEnabled);
  EXPECT_EQ(fixture::FiscalYear::MemberBalance(fixture::kAnna), anna);
  EXPECT_EQ(SplitTable.freeCount, splits);
}

// Posting is what stores the memory, so the first entry is posted before the description is typed
// again. The second time nothing else is filled in, and the type and support read back can only
// have come from leaving the field.
TEST_F(FormSplitsTest, ADescriptionRemembersItsTypeAndSupport) {
  std::string type, support;
  Run(101, [&](HWND h) {
    Enter(h, "Withdrawal", "3.00", "620 /", "Camp fee");
    ClickOn(h, IDC_TRN_POST);
    // The description typed again and left with Tab.
    ClickOn(h, IDC_TRN_DESCR);
    automation::TypeText("Camp fee");
    automation::PressKey(VK_TAB);
    automation::PumpUntilIdle();
    type = ComboSelection(h, IDC_TRN_TYPE);
    support = ComboSelection(h, IDC_TRN_SUPPORT);
    // The recalled values leave an unposted entry in the form, so closing asks about saving. No
    // keeps a second transaction out of the books.
    automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_EQ(type, "Withdrawal");
  // The list text goes on after the slash, so rfind from position 0 is used as a test that it
  // starts with the account number.
  EXPECT_EQ(support.rfind("620 /", 0), 0u) << support;
}

// Runs the passbook dialog directly, without the form, so the results are read from the split and
// shares buffers rather than from the store.
TEST_F(FormSplitsTest, SetAllCopiesTheFocusedAmountToEveryHolder) {
  LONG amount = 4000;
  SplitRecord split;
  auto d = std::make_unique<TransactionDetail>();
  SubAccountRecord* shares = d->shares[0];
  ResetSplitBuffers(&split, shares);
  automation::OnDialog("PassBook Split", [&](HWND s) {
    SetFocus(GetDlgItem(s, IDC_PBS_CASH0));
    automation::PumpUntilIdle();
    automation::TypeText("2.5");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("", "Set all cash amounts to $2.50", ANSWER_YES);
    // Alt+L presses the button without moving the focus, which matters because the focused field
    // decides what is copied: cash here, units further down.
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    // Units at 2.35 rounded to the nearest 0.25 below.
    ClickOn(s, IDC_PBS_UNITS_RADIO);
    for (const auto& [id, typed] : {std::pair{IDC_PBS_RATE, "2.35"}, std::pair{IDC_PBS_INCR, "0.25"}}) {
      SetFocus(GetDlgItem(s, id));
      automation::PumpUntilIdle();
      // Selects the whole field first, so that the typed figure replaces the old text instead of
      // being added to it.
      SendMessage(GetDlgItem(s, id), EM_SETSEL, 0, -1);
      automation::TypeText(typed);
      automation::PumpUntilIdle();
    }
    SetFocus(GetDlgItem(s, IDC_PBS_UNITS0));
    automation::PumpUntilIdle();
    automation::TypeText("1.55");
    automation::PumpUntilIdle();
    // Units are kept to one decimal, so 1.55 becomes 1.6, stored as 160 hundredths. The cash
    // worked out from them replaces the 2.50 set earlier.
    automation::ExpectMessageBox("", "Set all units to 1.6", ANSWER_YES);
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    ClickOn(s, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunPassbookSplit(1, 101, 520, &amount, &split, shares), IDOK);
  for (int row : {fixture::kAnna, fixture::kBen, fixture::kCarl, fixture::kEagles}) {
    EXPECT_EQ(shares[row].units, 160) << row;
    EXPECT_EQ(shares[row].cash, 375) << row;  // 1.6 x 2.35 = 3.76, cut to 3.75
  }
  // Four holders at 3.75 take 15.00 of the 40.00, which leaves the unit 25.00.
  EXPECT_EQ(split.unitShare, 4000 - 4 * 375);
}

// Ten lines of 1.00 add up to the 10.00 of the transaction, so closing raises no question about
// the total. After the tenth line the account list and the Post button are both disabled, and the
// lines are numbered 0 to 9 in the order entered.
TEST_F(FormSplitsTest, TenSupportLinesFillTheSplits) {
  auto d = NewSupportTransaction(1000);
  bool fullDisabled = false;
  automation::OnDialog("Support Account Split", [&](HWND h) {
    for (int i = 0; i < 10; ++i) {
      Choose(h, IDC_TRN_SUPPORT, "620 /");
      SetField(h, IDC_TRN_AMOUNT, "1.00");
      ClickOn(h, IDC_TRN_POST);
    }
    fullDisabled = !IsWindowEnabled(GetDlgItem(h, IDC_TRN_SUPPORT)) && !IsWindowEnabled(GetDlgItem(h, IDC_TRN_POST));
    ClickOn(h, IDCANCEL);
  }, IDABORT);
  EXPECT_EQ(RunSupportSplits(*d), IDOK);
  EXPECT_TRUE(fullDisabled);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(d->lines[i].account, 620);
    EXPECT_EQ(d->lines[i].line, i);
  }
}

TEST_F(FormSplitsTest, APostedAmountNeverLeavesItsSharesOrLinesBehind) {
  // The popcorn sale: 100.00 split 40.00 / 60.00 among the passbooks.
  Run(101, [&](HWND h) {
    EditFormRow(h, "Popcorn sale");
    automation::ExpectMessageBox("Information", "Troop's sub-account share has changed", IDOK);
    automation::OnDialog("PassBook Split", [](HWND s) { ClickOn(s, IDCANCEL); }, IDABORT);
    // The holders keep their shares, 100.00 in all, and the unit takes the rest: 150.00 - 100.00
    // gives the unitShare of 5000 checked below.
    PostNewAmount(h, "150.00");
    ClickOn(h, IDCANCEL);
  });
  auto popcorn = StoredTransaction(1);
  EXPECT_EQ(popcorn->transaction.amount, 15000);
  EXPECT_EQ(popcorn->lines[0].amount, 15000);
  EXPECT_EQ(popcorn->splits[0].unitShare, 5000);

  // Two support lines of 25.00: the splits open, and their total carried
  // back is what is posted.
  const LONG id = AddTwoLineCheck("Two lines", false);
  Run(101, [&](HWND h) {
    EditFormRow(h, "Two lines");
    automation::ExpectMessageBox("Information", "Support accounts are out of balance", IDOK);
    automation::OnDialog("Support Account Split", [](HWND s) {
      // Expected from inside the dialog's handler because it is asked while the splits close,
      // after the out-of-balance notice. The lines still total 25.00, so Yes overrides the 40.00
      // just typed and 2500 is stored.
      automation::ExpectMessageBox("", "Do you want to carry accounts' total back as transaction total", ANSWER_YES);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    PostNewAmount(h, "40.00");
    ClickOn(h, IDCANCEL);
  });
  auto two = StoredTransaction(id);
  EXPECT_EQ(two->transaction.amount, 2500);
  EXPECT_EQ(two->lines[0].amount + two->lines[1].amount, 2500);
}

TEST_F(FormSplitsTest, DiscardingTheSupportLinesDropsTheFirstLinesReserve) {
  const int reserve = fixture::FiscalYear::Balance(710);
  const LONG id = AddTwoLineCheck("Two lines", true);
  // Proves that the check really moved the reserve. Otherwise the last expectation, that 710 is
  // back at its first figure, would hold even if nothing had been undone.
  ASSERT_NE(fixture::FiscalYear::Balance(710), reserve);
  Run(101, [&](HWND h) {
    EditFormRow(h, "Two lines");
    automation::ExpectMessageBox("Question", "Do you really want to discard the multiple-account entries",
                                 ANSWER_YES);
    // The account chosen is the one the first line already had, so the reserve has to go because
    // the lines were discarded, not because the account changed.
    Choose(h, IDC_TRN_SUPPORT, "620 /");
    EXPECT_EQ(ComboSelection(h, IDC_TRN_RESERVE), "");
    ClickOn(h, IDC_TRN_POST);
    ClickOn(h, IDCANCEL);
  });
  auto d = StoredTransaction(id);
  EXPECT_EQ(d->transaction.multiLine, 0);
  EXPECT_EQ(d->lines[0].account, 620);
  EXPECT_EQ(d->lines[0].reserveAccount, 0);
  EXPECT_EQ(d->lines[0].split, 0);
  // Account 0 marks the second line as unused in the stored transaction.
  EXPECT_EQ(d->lines[1].account, 0);
  EXPECT_EQ(fixture::FiscalYear::Balance(710), reserve);
}

TEST_F(FormSplitsTest, RegisterButtonOpensTheFormOrTheGridByThePreference) {
  InstallRegisterDialogs();
  const int saved = UseGridEntry;
  // The dialogs are installed once and the preference is changed afterwards, so the opener must be
  // picked at the time of the call. The preference and both openers are global, hence the
  // restoring at the end.
  UseGridEntry = 0;
  EXPECT_EQ(GetAccountRegisterOpener(), &RunTransactionForm);
  UseGridEntry = 1;
  EXPECT_EQ(GetAccountRegisterOpener(), &RunRegisterGrid);
  UseGridEntry = saved;
  SetAccountFormOpener(nullptr);
  SetAccountGridOpener(nullptr);
}

TEST_F(FormSplitsTest, NewOpensAccountInformationAndNothingAddedClearsTheChoice) {
  bool opened = false;
  // Starts as a text the list does not give, so the empty result can only come from the read after
  // the cancelled dialog.
  std::string support = "unset";
  Run(101, [&](HWND h) {
    automation::OnDialog("Account Information", [&](HWND a) {
      opened = true;
      ClickOn(a, IDCANCEL);
    }, IDCANCEL);
    Choose(h, IDC_TRN_SUPPORT, "New");
    support = ComboSelection(h, IDC_TRN_SUPPORT);
    ClickOn(h, IDCANCEL);
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(support, "");
}

// The Add button and the list's "New" both make the account and leave it
// chosen in the support list.
TEST_F(FormSplitsTest, AnAccountAddedFromTheFormIsChosenInTheSupportList) {
  // Both passes work on the same year, and the account added in the first is still there in the
  // second, so the numbers and names differ.
  const struct {
    const char* how;
    int number;
    const char* name;
  } cases[] = {{"button", 640, "Supplies"}, {"New", 641, "Badges"}};
  for (const auto& c : cases) {
    std::string support;
    Run(101, [&](HWND h) {
      automation::OnDialog("Account Information", [&](HWND info) {
        SetField(info, IDC_ACCT_NUMBER, std::to_string(c.number).c_str());
        SetField(info, IDC_ACCT_NAME, c.name);
        ClickOn(info, IDOK);
      }, IDABORT);
      if (std::string(c.how) == "New")
        Choose(h, IDC_TRN_SUPPORT, "New");
      else
        ClickOn(h, IDC_TRN_ADDSUPPORT);
      support = ComboSelection(h, IDC_TRN_SUPPORT);
      // A standing answer, taken away again after the form closes so that it does not reach into
      // the next pass.
      automation::AlwaysAnswer("", "Do you wish to save your changes", ANSWER_NO);
      ClickOn(h, IDCANCEL);
      automation::ClearResponder();
    });
    EXPECT_EQ(support.rfind(std::to_string(c.number) + " /", 0), 0u) << c.how << ": " << support;
  }
}

TEST_F(FormSplitsTest, PictureWithASplitTransaction) {
  Run(101, [&](HWND h) {
    Enter(h, "Deposit", "25.00", nullptr, "Car wash");
    // Set after Enter, which empties the number. The row is found by this number once the
    // transaction is posted.
    SetField(h, IDC_TRN_NUMBER, "1010");
    automation::OnDialog("Support Account Split", [](HWND s) {
      Choose(s, IDC_TRN_SUPPORT, "520 /");
      SetField(s, IDC_TRN_AMOUNT, "15.00");
      ClickOn(s, IDC_TRN_POST);
      Choose(s, IDC_TRN_SUPPORT, "201 /");
      SetField(s, IDC_TRN_AMOUNT, "10.00");
      ClickOn(s, IDC_TRN_POST);
      ClickOn(s, IDCANCEL);
    }, IDABORT);
    // Choosing Split opens the dialog handled above. Its lines, 15.00 and 10.00, match the 25.00
    // already entered, so no carry-back question is expected.
    Choose(h, IDC_TRN_SUPPORT, "Split");
    EXPECT_EQ(ComboSelection(h, IDC_TRN_SUPPORT), "Split");
    ClickOn(h, IDC_TRN_POST);
    HWND list = GetDlgItem(h, IDC_TRN_LIST);
    const int numbered = FormRowWith(list, 1, "1010");
    // The row must be valid before it is sent on: LVM_SETITEMSTATE takes an index of -1 to mean
    // all items, which would select the whole list.
    ASSERT_GE(numbered, 0);
    LVITEM set{};
    set.state = set.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(numbered), reinterpret_cast<LPARAM>(&set));
    automation::PumpUntilIdle();
    ClickOn(h, IDC_TRN_EDIT);
    EXPECT_EQ(ComboSelection(h, IDC_TRN_SUPPORT), "Split");
    // The picture is taken after the posted row has been loaded back for editing, so it shows the
    // split as read from the store rather than as typed.
    EXPECT_TRUE(golden::Matches("registers/transaction_form_split.png",
                                [&](const std::string& path) { return automation::RenderToPng(h, path); }));
    ClickOn(h, IDCANCEL);
  });
}

}  // namespace
