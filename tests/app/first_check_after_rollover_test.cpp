// The first check of a year rolled over from the fixture's 2008, whose
// checking account 101 ends at check 1002: the form and the register grid
// go on at 1003, as the treasurer's checkbook does, and not at 1. While the
// checkbook runs on, no later check of the new year, and no check of the
// old year opened again, is proposed a number another year used, and one
// typed is asked about naming that year; a treasurer who starts again at 1
// is not held to the old numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/TransRules.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/PreviousYearChecks.h"
#include "store/TransQueries.h"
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
  // A check of 10.00 for camping from `account` (checking unless said),
  // dated `date`.
  static void PostCheck(const char* number, const char* date, int account = 101) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, (date[4] - '0') * 10 + date[5] - '1', date, -1,
                                                     1000, number, "Outfitters");
    t.account = account;
    d->lines[0].account = 620;
    d->lines[0].amount = 1000;
    d->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  // What the form, the grid and the form's N propose for `account`, each
  // the first screen after a start.
  static std::vector<std::string> Proposals(int account = 101) {
    std::vector<std::string> shown;
    for (std::string (*screen)(int) : {FormProposes, GridProposes, FormNextCheckOnN}) {
      ResetXferDefaults();
      shown.push_back(screen(account));
    }
    return shown;
  }
  // A check of 10.00 for camping from `account` typed into the form as
  // `number`, dated `date`, and posted (what `boxes` expects seen first);
  // the number the form proposes next.
  static std::string FormPosts(int account, const char* number, const char* date,
                               const std::function<void()>& boxes = [] {}) {
    std::string next;
    RunFormOn(account, [&](HWND h) {
      TypeIntoField(h, IDC_TRN_NUMBER, number);
      TypeIntoField(h, IDC_TRN_DATE, date);
      TypeIntoField(h, IDC_TRN_DESCR, "Outfitters");
      if (IsWindowEnabled(GetDlgItem(h, IDC_TRN_TYPE))) Choose(h, IDC_TRN_TYPE, "Withdrawal");
      TypeIntoField(h, IDC_TRN_AMOUNT, "10.00");
      ClickOn(h, IDC_TRN_REMARKS);
      Choose(h, IDC_TRN_SUPPORT, "620 /");
      boxes();
      ClickOn(h, IDC_TRN_POST);
      next = FieldText(h, IDC_TRN_NUMBER);
    });
    return next;
  }
  // The same typed into a new row of the register grid and saved; the
  // number the row the grid then inserts proposes.
  static std::string GridSaves(int account, const char* number, const char* date,
                               const std::function<void()>& boxes = [] {}) {
    std::string next;
    RunGridOn(account, [&](HWND h) {
      CTransGrid* grid = GridOf(h);
      ClickOn(h, IDC_TRG_INSERT);
      const ROWCOL row = CurrentRowOf(grid);
      TypeIntoCell(grid, row, kColNumber, number);
      TypeIntoCell(grid, row, kColDate, date);
      TypeIntoCell(grid, row, kColDescription, "Outfitters");
      TypeIntoCell(grid, row, kColWithdrawal, "10.00");
      TypeIntoCell(grid, row, kColSupport, "620");
      boxes();
      ClickOn(h, IDC_TRG_SAVE);
      next = grid->GetCellText(CurrentRowOf(grid), kColNumber);
    });
    return next;
  }
  // The numbers of `account`'s live transactions in the loaded year.
  static std::vector<std::string> NumbersOf(int account) {
    std::vector<std::string> numbers;
    for (int r = 0; r < TransTable.rowCount; ++r) {
      const TransKey& k = TransTable.keys[static_cast<size_t>(r)];
      if (k.status != kStatusDeleted && k.account == account) numbers.emplace_back(k.number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  static std::vector<std::string> Thrice(const char* number) { return {number, number, number}; }
  // A check posted in 2008 opened again is told, once a run, to be missing
  // from 2009's openings: answered whenever it comes.
  static void TellOfChangesToTheYearBeforeUnasked() {
    automation::AlwaysAnswer("Information", "closing figures as they stood when", IDOK);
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

// 2008 wrote 1008 (12/10), 1009 (12/15), 1011 entered later dated 12/05,
// and 1014 torn from further on in the book, dated 12/08. 2009 goes on
// from 1009, its last in date order, past every number 2008 used, whichever
// screen posts; 2008 opened again goes on past the numbers 2009 used.
TEST_F(FirstCheckAfterRolloverTest, LaterChecksPassTheNumbersTheOtherYearUsed) {
  for (const auto& [number, date] :
       {std::pair{"1008", "20081210"}, {"1009", "20081215"}, {"1011", "20081205"}, {"1014", "20081208"}})
    PostCheck(number, date);
  RollOver();
  EXPECT_EQ(Proposals(), Thrice("1010"));
  EXPECT_EQ(FormPosts(101, "1010", "01/05/09"), "1012") << "the form's own next";
  EXPECT_EQ(Proposals(), Thrice("1012"));
  EXPECT_EQ(GridSaves(101, "1012", "01/06/09"), "1013") << "the grid's own next";
  EXPECT_EQ(GridSaves(101, "1013", "01/07/09"), "1015");
  EXPECT_EQ(Proposals(), Thrice("1015"));
  // A check entered out of date order in 2009 changes nothing of this.
  EXPECT_EQ(FormPosts(101, "1015", "01/02/09"), "1016");
  EXPECT_EQ(Proposals(), Thrice("1016"));

  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  automation::ClearResponder();
  // 2008's last in date order is 1009: 1010, 1012, 1013 and 1015 are
  // 2009's, 1011 and 1014 its own.
  EXPECT_EQ(Proposals(), Thrice("1016")) << "2008 opened again";
}

// A number typed that the other year used is asked about naming that year,
// in either screen: Yes takes the next number no year of the checkbook
// used, No keeps the number typed (it may be this year's check all the
// same); one the year's own books hold is a duplicate, refused on No. So
// in 2008 opened again for the numbers 2009 used.
TEST_F(FirstCheckAfterRolloverTest, ANumberTheOtherYearUsedIsAskedAboutNamingThatYear) {
  for (const auto& [number, date] : {std::pair{"1008", "20081210"}, {"1009", "20081215"}, {"1011", "20081205"}})
    PostCheck(number, date);
  RollOver();
  const auto asked = [](const char* question, int answer, bool refused) {
    return [=] {
      automation::ExpectMessageBox("", question, answer);
      if (!refused) return;
      automation::ExpectMessageBox("Warning", "Num:  Duplicate transaction number", IDOK);
      automation::ExpectMessageBox("", "Do you wish to save your changes", ANSWER_NO);
    };
  };
  const char* in2008 = "Num:  Transaction number is already used in FY2008.\n\nDo you want to find the next";
  const char* in2009 = "Num:  Transaction number is already used in FY2009.\n\nDo you want to find the next";
  const char* own = "Num:  Transaction number is already used.\n\nDo you want to find the next";
  // The year's first check typed as one 2008 used above its lowest: a slip.
  EXPECT_EQ(FormPosts(101, "1011", "01/05/09", asked(in2008, ANSWER_YES, false)), "1013") << "posted as 1012";
  EXPECT_EQ(NumbersOf(101), (std::vector<std::string>{"1012"}));
  EXPECT_EQ(GridSaves(101, "1009", "01/06/09", asked(in2008, ANSWER_NO, false)), "1010") << "kept as typed";
  EXPECT_EQ(GridSaves(101, "1008", "01/07/09", asked(in2008, ANSWER_YES, false)), "1013") << "saved as 1010";
  FormPosts(101, "1012", "01/08/09", asked(own, ANSWER_NO, true));
  GridSaves(101, "1009", "01/08/09", asked(own, ANSWER_NO, true));
  EXPECT_EQ(NumbersOf(101), (std::vector<std::string>{"1009", "1010", "1012"}));

  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  automation::ClearResponder();
  TellOfChangesToTheYearBeforeUnasked();
  EXPECT_EQ(FormPosts(101, "1012", "12/20/08", asked(in2009, ANSWER_YES, false)), "1014") << "posted as 1013";
  GridSaves(101, "1010", "12/21/08", asked(in2009, ANSWER_NO, false));
  GridSaves(101, "1011", "12/22/08", asked(own, ANSWER_NO, true));
  EXPECT_EQ(NumbersOf(101), (std::vector<std::string>{"1001", "1002", "1008", "1009", "1010", "1011", "1013", "DEP1"}))
      << "2008 opened again";
}

// 2008 opened again after 2009 wrote 1003 and 1004: its next check, dated
// 12/30/08, is 1005, past 2009's. Back in 2009 the checkbook still runs on:
// the proposal passes 1005, and 1005 typed is asked about; 2010 passes
// every number of both.
TEST_F(FirstCheckAfterRolloverTest, ACheckEnteredInTheYearBeforeOpenedAgainLeavesTheCheckbookRunningOn) {
  RollOver();
  EXPECT_EQ(GridSaves(101, "1003", "01/05/09"), "1004");
  EXPECT_EQ(FormPosts(101, "1004", "01/06/09"), "1005");
  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  automation::ClearResponder();
  TellOfChangesToTheYearBeforeUnasked();
  EXPECT_EQ(Proposals(), Thrice("1005"));
  EXPECT_EQ(FormPosts(101, "1005", "12/30/08"), "1006");
  EXPECT_EQ(GridSaves(101, "1014", "12/31/08"), "1015") << "torn from further on";
  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  automation::ClearResponder();
  EXPECT_EQ(Proposals(), Thrice("1006"));
  const char* in2008 = "Num:  Transaction number is already used in FY2008.";
  EXPECT_EQ(FormPosts(101, "1005", "01/07/09", [=] { automation::ExpectMessageBox("", in2008, ANSWER_YES); }),
            "1007")
      << "posted as 1006";
  AnswerEveryBox();
  ASSERT_EQ(DoRollover((fy.home() + "/fy2010").c_str(), "Jan", 2010, 2010, 0, 0, 2), 1);
  automation::ClearResponder();
  std::vector<std::string> proposed;
  for (const char* date :
       {"01/05/10", "01/06/10", "01/07/10", "01/08/10", "01/09/10", "01/10/10", "01/11/10", "01/12/10"}) {
    proposed.push_back(Proposals()[0]);
    FormPosts(101, proposed.back().c_str(), date);
  }
  EXPECT_EQ(proposed, (std::vector<std::string>{"1007", "1008", "1009", "1010", "1011", "1012", "1013", "1015"}))
      << "past 2008's 1014, two years back";
}

// A crew's treasurer types 2009's checks as they clear the bank: 7 first,
// then 3, 1 and 2, numbers petty cash wrote in 2008 (1 to 4). The first, 7,
// went on from 2008's book, and the year stays in it: each of the others
// is asked about naming 2008, and No keeps it.
TEST_F(FirstCheckAfterRolloverTest, ANumberOnlyTheYearBeforeUsedCanBeKept) {
  for (const auto& [number, date] :
       {std::pair{"1", "20081201"}, {"2", "20081202"}, {"3", "20081203"}, {"4", "20081204"}})
    PostCheck(number, date, 1);
  RollOver();
  const auto kept = [] {
    automation::ExpectMessageBox("", "Num:  Transaction number is already used in FY2008.", ANSWER_NO);
  };
  FormPosts(1, "7", "01/05/09");
  GridSaves(1, "3", "01/06/09", kept);
  FormPosts(1, "1", "01/07/09", kept);
  GridSaves(1, "2", "01/08/09", kept);
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"1", "2", "3", "7"}));
  EXPECT_EQ(Proposals(1), Thrice("5")) << "after the year's last check, 2, past its own 3 and 2008's 4";
}

// A year's first check decides whether its checkbook goes on from the
// year before, and nothing entered beside it changes that: not a number of
// the old book kept on No (2009's 1001 below), not a number Yes gave (2010's
// 4, below 2009's lowest). The first check deleted, the decision goes with
// it: 2010, without a check again, is decided by its next first check, 1,
// which starts again unasked.
TEST_F(FirstCheckAfterRolloverTest, NoAnswerAfterAYearsFirstCheckChangesItsBook) {
  for (const auto& [number, date] : {std::pair{"1", "20081201"}, {"2", "20081202"}, {"3", "20081203"},
                                     {"4", "20081204"}, {"5", "20081205"}, {"6", "20081206"}})
    PostCheck(number, date, 1);
  AnswerEveryBox();
  ASSERT_EQ(DeleteTransaction(NextTransId - 3, 0), 1) << "check 4";
  // Petty cash, spent to nothing, is kept for 2009.
  ASSERT_EQ(DoRollover((fy.home() + "/fy2009").c_str(), "Jan", 2009, 2009, 1, 0, 2), 1);
  automation::ClearResponder();
  const auto answered = [](const char* year, int answer) {
    return [=] {
      automation::ExpectMessageBox("", std::string("Num:  Transaction number is already used in FY") + year + ".",
                                   answer);
    };
  };
  EXPECT_EQ(FormPosts(101, "1003", "01/05/09"), "1004") << "2009 goes on";
  EXPECT_EQ(GridSaves(101, "1001", "01/06/09", answered("2008", ANSWER_NO)), "1004") << "kept on No";
  EXPECT_EQ(Proposals(), Thrice("1004"));
  GridSaves(101, "1002", "01/07/09", answered("2008", ANSWER_NO));
  for (const char* date : {"01/08/09", "01/09/09", "01/10/09"}) FormPosts(1, Proposals(1)[0].c_str(), date);
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"7", "8", "9"}));

  AnswerEveryBox();
  ASSERT_EQ(DoRollover((fy.home() + "/fy2010").c_str(), "Jan", 2010, 2010, 1, 0, 2), 1);
  automation::ClearResponder();
  EXPECT_EQ(FormPosts(1, "2", "01/05/10", answered("2008", ANSWER_YES)), "10") << "Yes gave 4, no year's number";
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Proposals(1), Thrice("10"));
  AnswerEveryBox();
  ASSERT_EQ(DeleteTransaction(NextTransId - 1, 0), 1) << "2010's first check";
  automation::ClearResponder();
  EXPECT_EQ(Proposals(1), Thrice("10"));
  EXPECT_EQ(FormPosts(1, "1", "01/06/10"), "2") << "the year's first check again";
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"1"}));
}

// Petty cash wrote no check in 2008 before its rollover; 2009 starts its
// book at 1. 2008 opened again goes on past 2009's numbers, and 2009 then
// passes the check entered there and asks about it.
TEST_F(FirstCheckAfterRolloverTest, AYearWithoutChecksAtItsRolloverOpenedAgainStaysInTheBook) {
  RollOver();
  for (const char* date : {"01/05/09", "01/06/09", "01/07/09"}) FormPosts(1, Proposals(1)[0].c_str(), date);
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"1", "2", "3"}));
  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  automation::ClearResponder();
  TellOfChangesToTheYearBeforeUnasked();
  // The form's N offers no number while petty cash has no check of its own
  // or in a year before.
  EXPECT_EQ(Proposals(1), (std::vector<std::string>{"4", "4", ""}));
  EXPECT_EQ(FormPosts(1, "4", "12/30/08"), "5");
  AnswerEveryBox();
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  automation::ClearResponder();
  EXPECT_EQ(Proposals(1), Thrice("5"));
  GridSaves(1, "4", "01/08/09", [] {
    automation::ExpectMessageBox("", "Num:  Transaction number is already used in FY2008.", ANSWER_NO);
  });
}

// A year's first check typed as the year before's lowest number is asked
// about naming that year: No keeps it and starts the year's own book (the
// next proposal follows it), Yes goes on past the old book; in either
// screen.
TEST_F(FirstCheckAfterRolloverTest, AFirstCheckTypedAsTheYearBeforesLowestIsAsked) {
  for (const auto& [number, date] : {std::pair{"501", "20081201"}, {"502", "20081202"}, {"503", "20081203"}})
    PostCheck(number, date, 1);
  RollOver();
  const auto answered = [](int answer) {
    return [=] { automation::ExpectMessageBox("", "Num:  Transaction number is already used in FY2008.", answer); };
  };
  EXPECT_EQ(FormPosts(101, "1001", "01/05/09", answered(ANSWER_NO)), "1002") << "101 starts again";
  EXPECT_EQ(Proposals(), Thrice("1002"));
  EXPECT_EQ(GridSaves(1, "501", "01/06/09", answered(ANSWER_YES)), "505") << "petty cash goes on, 501 saved as 504";
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"504"}));
}

// A treasurer who starts again at 1 each year: petty cash wrote 1 to 3 in
// 2008. 2009's first proposal goes on (4); the treasurer types 1 over it
// and is asked nothing, and the checks after it follow it, not the old
// year's numbers, in either screen.
TEST_F(FirstCheckAfterRolloverTest, ATreasurerWhoStartsAgainAtOneIsNotHeldToTheOldNumbers) {
  for (const auto& [number, date] : {std::pair{"1", "20081210"}, {"2", "20081215"}, {"3", "20081220"}})
    PostCheck(number, date, 1);
  RollOver();
  EXPECT_EQ(Proposals(1), Thrice("4"));
  EXPECT_EQ(FormPosts(1, "1", "01/05/09"), "2");
  EXPECT_EQ(Proposals(1), Thrice("2"));
  EXPECT_EQ(GridSaves(1, "2", "01/06/09"), "3");
  EXPECT_EQ(FormPosts(1, "3", "01/07/09"), "4");
  EXPECT_EQ(NumbersOf(1), (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace

namespace {

// Transaction `id`, a check of the loaded year, saved again as a screen
// saves an edit: renumbered `number` and on `account`, as `change` leaves
// it, through the rules both screens check (the questions they ask
// answered as `answers` says, each a text and the answer; any other box
// fails) and the store.
void SavedAs(LONG id, const char* number, int account, const std::vector<std::pair<std::string, int>>& answers = {},
             const std::function<void(TransactionDetail&)>& change = {}) {
  const int row = LiveTransactionRow(id);
  ASSERT_GE(row, 0);
  auto loaded = std::make_unique<TransactionDetail>();
  const int was = static_cast<int>(TransTable.keys[static_cast<size_t>(row)].account);
  ASSERT_EQ(XferTransaction(0, was, row, 0, &loaded->transaction, loaded->lines, loaded->splits, loaded->shares), 1);
  auto work = std::make_unique<TransactionDetail>(*loaded);
  SetText(work->transaction.number, number);
  work->transaction.account = account;
  if (change) change(*work);
  for (const auto& [text, answer] : answers) automation::ExpectMessageBox("", text.c_str(), answer);
  PostingProblem problem;
  ASSERT_TRUE(CheckBeforePosting(*work, *loaded, account, false, "Remarks", &problem)) << problem.message.GetString();
  ASSERT_EQ(XferTransaction(1, account, row, 0, &work->transaction, work->lines, work->splits, work->shares), 1);
  automation::ClearResponder();
}

void Deleted(LONG id) {
  AnswerEveryBox();
  ASSERT_EQ(DeleteTransaction(static_cast<int>(id), 0), 1);
  automation::ClearResponder();
}

}  // namespace

// 2008 used 1001 to 1003. 2009's first check of checking typed 1 starts
// the year's book again, and FY2008's 1002 is nobody's duplicate. The year's
// decision rests on that check while it stands as it was typed (voided, it
// still does); deleted, renumbered or moved, while it is the year's only
// check or beside others, the decision goes with it and is made again
// from the checks the year then holds, each of the book begun again: it
// stands while one of them could have begun it as its first (below every
// number of 2008's, or one 2008 used, never asked about it), and else the
// year goes on from 2008; with none, the year's next first check decides.
// A year going on from 2008 asks about 1002, and nothing the screens
// propose is a number of 2008's.
TEST_F(FirstCheckAfterRolloverTest, AYearsBookIsDecidedAgainWhenTheCheckThatDecidedItGoes) {
  const std::string in2008 = "Num:  Transaction number is already used in FY2008.";
  const auto one = [] {
    PostCheck("1", "20090105");
    return NextTransId - 1;
  };
  const struct {
    const char* what;
    std::function<void()> entered;
    bool asked;           // about 1002 afterwards
    const char* next;     // proposed then
    const char* afterNo;  // proposed after 1002, kept on No
  } cases[] = {
      {"1004 typed at once", [] { PostCheck("1004", "20090105"); }, true, "1005", "1005"},
      {"1 alone", [&] { one(); }, false, "2", "1003"},
      {"1 voided",
       [&] {
         SavedAs(one(), "1", 101, {}, [](TransactionDetail& t) { t.transaction.amount = t.lines[0].amount = 0; });
       },
       false, "2", "1003"},
      {"1 corrected to 1004", [&] { SavedAs(one(), "1004", 101); }, true, "1005", "1005"},
      {"1 moved to petty cash", [&] { SavedAs(one(), "1", 1); }, true, "1004", "1003"},
      {"1 deleted, then 1004",
       [&] {
         Deleted(one());
         PostCheck("1004", "20090106");
       },
       true, "1005", "1005"},
      {"1 and 1004, 1 deleted",
       [&] {
         const LONG first = one();
         PostCheck("1004", "20090106");
         Deleted(first);
       },
       true, "1005", "1005"},
      {"1 and 1004, 1 renumbered 1005",
       [&] {
         const LONG first = one();
         PostCheck("1004", "20090106");
         SavedAs(first, "1005", 101);
       },
       true, "1006", "1006"},
      {"1 and 1004, 1 renumbered 1003, asked as 2008's: Yes gives 1005",
       [&] {
         const LONG first = one();
         PostCheck("1004", "20090106");
         SavedAs(first, "1003", 101, {{in2008, ANSWER_YES}});
       },
       true, "1006", "1006"},
      {"1 and 1004, 1 moved to petty cash",
       [&] {
         const LONG first = one();
         PostCheck("1004", "20090106");
         SavedAs(first, "1", 1);
       },
       true, "1005", "1005"},
      {"1 and 2, 1 corrected to 1004: 2 keeps the book begun again",
       [&] {
         const LONG first = one();
         PostCheck("2", "20090106");
         SavedAs(first, "1004", 101);
       },
       false, "3", "1003"},
      {"1 and 2, 1 deleted: 2 keeps the book begun again",
       [&] {
         const LONG first = one();
         PostCheck("2", "20090106");
         Deleted(first);
       },
       false, "3", "1003"},
      {"1, 2 and 3, 1 deleted: the book begun again stands",
       [&] {
         const LONG first = one();
         PostCheck("2", "20090106");
         PostCheck("3", "20090107");
         Deleted(first);
       },
       false, "4", "1003"},
      {"1 and 1006, 1 deleted: 1006 goes on from 2008",
       [&] {
         const LONG first = one();
         PostCheck("1006", "20090106");
         Deleted(first);
       },
       true, "1007", "1004"},
      {"1, 1004 and 1003, 1 deleted: 1003 is 2008's",
       [&] {
         const LONG first = one();
         PostCheck("1004", "20090106");
         PostCheck("1003", "20090107");
         Deleted(first);
       },
       false, "1005", "1005"},
      {"1 deleted, 5 entered and corrected to 1004",
       [&] {
         Deleted(one());
         PostCheck("5", "20090106");
         SavedAs(NextTransId - 1, "1004", 101);
       },
       true, "1005", "1005"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear year;
    MakeYearCurrent(year);
    PostCheck("1003", "20081215");
    AnswerEveryBox();
    ASSERT_EQ(DoRollover((year.home() + "/fy2009").c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
    automation::ClearResponder();
    c.entered();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Proposals(), Thrice(c.next));
    const int row = NextTransId;
    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return static_cast<int>(ANSWER_NO);
    });
    auto work = std::make_unique<TransactionDetail>(), none = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*work, row, 0, "20090110", -1, 1000, "1002", "Outfitters");
    work->lines[0].account = 620;
    work->lines[0].amount = 1000;
    work->lines[0].factor = static_cast<int>(SignedAmountByType('A', -1, 620));
    PostingProblem problem;
    EXPECT_TRUE(CheckBeforePosting(*work, *none, 101, true, "Remarks", &problem)) << problem.message.GetString();
    automation::ClearResponder();
    EXPECT_EQ(shown.size(), c.asked ? 1u : 0u) << testing::PrintToString(shown);
    if (c.asked && !shown.empty()) {
      EXPECT_NE(shown[0].find(in2008), std::string::npos) << shown[0];
    }
    EXPECT_STREQ(t.number, "1002");
    // Kept as typed, and saved as the screens save it: their next proposal
    // passes every number of the year's book.
    AnswerEveryBox();
    ASSERT_EQ(XferTransaction(1, 101, -1, 0, &t, work->lines, work->splits, work->shares), 1);
    ASSERT_EQ(XferTransaction(0, 101, -1, 0, &none->transaction, none->lines, none->splits, none->shares), 1);
    EXPECT_STREQ(none->transaction.number, c.afterNo);
    CloseDataFiles();
    automation::ClearResponder();
    FreeYearList();
    ForgetPreviousYearChecks();
  }
}

// The two books of a pack whose checks after the year's first were never a
// first check. 2009 goes on from 2008 at its first check; then a stray
// number below every one of 2008's (500, a deposit slip's) or a number of
// 2008's kept on No (1002) is entered beside it, and the first check is
// deleted, or moved to savings. Neither decides the year: 2008's 1003 typed
// is asked about naming 2008 (No keeps it), and no screen proposes a
// number 2008 used.
TEST_F(FirstCheckAfterRolloverTest, AStrayNumberOrOneKeptOnNoNeverDecidesAYear) {
  const char* const in2008 = "Num:  Transaction number is already used in FY2008.";
  const auto keptOnNo = [=] { automation::ExpectMessageBox("", in2008, ANSWER_NO); };
  const struct {
    const char* what;
    std::vector<const char*> more2008;  // 2008's checks of checking after its 1001 and 1002
    const char* first;                  // 2009's, as proposed
    std::function<void()> beside;
    bool moved;  // the first check moved to savings, else deleted
    const char* next;  // proposed after 1003, kept on No
  } cases[] = {
      {"a stray 500, the first check deleted", {"1003", "1004", "1005", "1006"}, "1007",
       [] { GridSaves(101, "500", "01/06/09"); }, false, "1007"},
      {"a stray 500, the first check moved", {"1003", "1004", "1005", "1006"}, "1007",
       [] { GridSaves(101, "500", "01/06/09"); }, true, "1007"},
      {"1002 kept on No, the first check deleted", {"1003"}, "1004",
       [=] { GridSaves(101, "1002", "01/06/09", keptOnNo); }, false, "1004"},
      {"1002 kept on No, the first check moved", {"1003"}, "1004",
       [=] { GridSaves(101, "1002", "01/06/09", keptOnNo); }, true, "1004"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear year;
    MakeYearCurrent(year);
    for (const char* number : c.more2008) PostCheck(number, "20081215");
    AnswerEveryBox();
    ASSERT_EQ(DoRollover((year.home() + "/fy2009").c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
    automation::ClearResponder();
    ASSERT_EQ(Proposals(), Thrice(c.first));
    FormPosts(101, c.first, "01/05/09");
    const LONG first = NextTransId - 1;
    c.beside();
    if (c.moved)
      SavedAs(first, c.first, 201);
    else
      Deleted(first);
    EXPECT_EQ(FormPosts(101, "1003", "01/07/09", keptOnNo), c.next) << "1003 asked about, kept on No";
    EXPECT_EQ(Proposals(), Thrice(c.next));
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
    CloseDataFiles();
    FreeYearList();
    ForgetPreviousYearChecks();
  }
}
