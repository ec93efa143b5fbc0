// The posting rules the transaction form and the register grid share, and
// that their support-line dialogs share: each rule on its own, in tables
// with literal results, and the refusals as each screen shows them, so
// that a rule changed in one place or skipped by one screen fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/AppTestUtil.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "grid/cells/GXControlFactory.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "registers/EntryTyping.h"
#include "registers/RegistersTestUtil.h"
#include "registers/SuppGrid.h"
#include "registers/SuppGridDlg.h"
#include "registers/SuppSplitDlg.h"
#include "registers/TransRules.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/OtherStores.h"
#include "store/TransStore.h"
#include "store/KeyTable.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/SplitStore.h"
#include "store/Xfer.h"

namespace {

// The way to name a sale the notices give: one both screens offer on a
// stored sale, the grid too, where a row left as it was is not saved.
const char* const kHowToNameIt =
    "\"Item Sold...\" asks again which item it brings in: in the register of its account (Edit > Accounts..., the "
    "account, Register), a button of the transaction form once the sale is chosen, and on the menu of the sale's "
    "account cell in the register grid (a right click).";

using namespace typing;

// The refusal of a purchase on 399 saved without the words that name its
// item, at the field that takes them.
const char* const kNameTheItemRemarks =
    "Remarks:  Name the equipment item this purchase brings in. A purchase on account 399 makes an item of the "
    "equipment, named by its Remarks (their first 20 characters), which Edit > Equipment lists.";
const char* const kNameTheItemNotes =
    "Notes:  Name the equipment item this purchase brings in. A purchase on account 399 makes an item of the "
    "equipment, named by its Notes (their first 20 characters), which Edit > Equipment lists.";

class ScreenRulesTest : public ScreenTest {
 protected:
  fixture::FiscalYear fy;
};

// A new single-line transaction of register 101: `factor` x `amount` on
// support account `support` with its line's sign.
std::unique_ptr<TransactionDetail> NewEntry(int factor, LONG amount, int support) {
  auto d = NewSupportTransaction(amount);
  d->transaction.factor = factor;
  d->lines[0].account = support;
  d->lines[0].amount = amount;
  d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', factor, support));
  return d;
}

// The transaction saved last, with its lines.
void LoadLastSaved(TransactionRecord& t, SupportLineRecord (&stored)[kLinesPerTransaction]) {
  int row = -1;
  ASSERT_EQ(FindTransaction(static_cast<int>(NextTransId - 1), &row), 1);
  char error[256] = "";
  ASSERT_EQ(LoadTransaction(row, &t, stored, nullptr, nullptr, error), 1) << error;
}

// The code a sale names the item of that description by.
LONG ItemCode(const char* description) {
  int pos = -1;
  EXPECT_EQ(FindEquipItem(0, description, 1, &pos), 1) << description;
  return pos < 0 ? kItemNotNamedYet : ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(pos)]);
}

// Line 0 split in cash among Anna and Ben.
void SplitLineZero(TransactionDetail& d, LONG anna, LONG ben) {
  d.lines[0].split = 1;
  d.shares[0][fixture::kAnna].cash = anna;
  d.shares[0][fixture::kBen].cash = ben;
}

TEST_F(ScreenRulesTest, ChecksBeforePostingRefuseInOrder) {
  struct Case {
    const char* name;
    int registerAccount;
    bool isNew;
    std::function<void(TransactionDetail& work, TransactionDetail& loaded)> setup;
    int answer;             // to the number question; 0 when none is asked
    const char* message;    // the refusal; empty when the checks pass
    PostingField field;
    const char* number;     // the transaction's number afterwards
  } cases[] = {
      {"a deposit passes", 101, true, [](TransactionDetail&, TransactionDetail&) {}, 0, "", PostingField::kNone, ""},
      {"split lines off the amount", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         w.transaction.multiLine = 1;
         w.lines[1] = w.lines[0];
         w.lines[1].line = 1;
         w.lines[1].account = 201;
         w.lines[0].amount = 2000;
         w.lines[1].amount = 500;
       },
       0, "Support accounts are out of balance", PostingField::kAmount, ""},
      {"split lines on the amount", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         w.transaction.multiLine = 1;
         w.lines[1] = w.lines[0];
         w.lines[1].line = 1;
         w.lines[1].account = 201;
         w.lines[0].amount = 2000;
         w.lines[1].amount = 1000;
       },
       0, "", PostingField::kNone, ""},
      {"a purchase without remarks", 101, true,
       [](TransactionDetail& w, TransactionDetail&) { w.lines[0].factor = 1, w.lines[0].account = 399; }, 0,
       kNameTheItemRemarks, PostingField::kRemarks, ""},
      {"a purchase in the equipment register", 399, false,
       [](TransactionDetail& w, TransactionDetail&) { w.transaction.factor = 1; }, 0,
       kNameTheItemRemarks, PostingField::kRemarks, ""},
      // A sale leaves an item; it brings none.
      {"a sale in the equipment register", 399, true,
       [](TransactionDetail& w, TransactionDetail&) {
         w.transaction.factor = -1;
         EquipTable.freeCount = 0;
       },
       0, "", PostingField::kNone, ""},
      {"remarks come before the number", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         w.lines[0].factor = 1, w.lines[0].account = 399;
         std::strcpy(w.transaction.number, "1001");
       },
       0, kNameTheItemRemarks, PostingField::kRemarks, "1001"},
      {"a number in use kept", 101, true,
       [](TransactionDetail& w, TransactionDetail&) { std::strcpy(w.transaction.number, "1001"); }, ANSWER_NO,
       "Num:  Duplicate transaction number", PostingField::kNumber, "1001"},
      {"a number in use replaced", 101, true,
       [](TransactionDetail& w, TransactionDetail&) { std::strcpy(w.transaction.number, "1001"); }, ANSWER_YES, "",
       PostingField::kNone, "1003"},
      {"the loaded transaction's own number", 101, false,
       [](TransactionDetail& w, TransactionDetail& l) {
         std::strcpy(w.transaction.number, "1001");
         std::strcpy(l.transaction.number, "1001");
       },
       0, "", PostingField::kNone, "1001"},
      {"a number in use written with leading zeros", 101, true,
       [](TransactionDetail& w, TransactionDetail&) { std::strcpy(w.transaction.number, "01001"); }, ANSWER_NO,
       "Num:  Duplicate transaction number", PostingField::kNumber, "01001"},
      {"the loaded transaction's own number written with leading zeros", 101, false,
       [](TransactionDetail& w, TransactionDetail& l) {
         std::strcpy(w.transaction.number, "01001");
         std::strcpy(l.transaction.number, "1001");
       },
       0, "", PostingField::kNone, "01001"},
      {"a number not made of digits", 101, true,
       [](TransactionDetail& w, TransactionDetail&) { std::strcpy(w.transaction.number, "DEP1"); }, 0, "",
       PostingField::kNone, "DEP1"},
      {"no room for a new purchase's item", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         w.lines[0].factor = 1, w.lines[0].account = 399;
         std::strcpy(w.transaction.remarks, "Dining fly");
         EquipTable.freeCount = 0;
       },
       0, "The system now holds the maximum number of equipment items", PostingField::kSupport, ""},
      {"an edited purchase needs no new item", 101, false,
       [](TransactionDetail& w, TransactionDetail&) {
         w.lines[0].factor = 1, w.lines[0].account = 399;
         std::strcpy(w.transaction.remarks, "Dining fly");
         EquipTable.freeCount = 0;
       },
       0, "", PostingField::kNone, ""},
      {"no room for a passbook split", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         SplitLineZero(w, 1800, 1200);
         SplitTable.freeCount = 0;
       },
       0, "Maximum number of passbook splits exceeded by 1", PostingField::kNone, ""},
      {"the loaded split takes no new room", 101, false,
       [](TransactionDetail& w, TransactionDetail& l) {
         SplitLineZero(w, 1800, 1200);
         SplitLineZero(l, 1000, 2000);
         l.lines[0].account = 520;
         SplitTable.freeCount = 0;
         SubAcctTable.freeCount = 0;
       },
       0, "", PostingField::kNone, ""},
      {"no room for the split's entries", 101, true,
       [](TransactionDetail& w, TransactionDetail&) {
         SplitLineZero(w, 1800, 1200);
         SubAcctTable.freeCount = 1;
       },
       0, "Maximum number of passbook split entries exceeded by 1", PostingField::kNone, ""},
  };
  const int equipment = EquipTable.freeCount, splits = SplitTable.freeCount, entries = SubAcctTable.freeCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto work = NewEntry(1, 3000, 520);
    auto loaded = NewEntry(1, 0, 0);
    c.setup(*work, *loaded);
    if (c.answer != 0)
      automation::ExpectMessageBox("", "Num:  Transaction number is already used", c.answer);
    PostingProblem problem;
    const bool passed = CheckBeforePosting(*work, *loaded, c.registerAccount, c.isNew, "Remarks", &problem);
    EquipTable.freeCount = equipment;
    SplitTable.freeCount = splits;
    SubAcctTable.freeCount = entries;
    EXPECT_EQ(passed, c.message[0] == '\0');
    EXPECT_EQ(std::string(problem.message), c.message);
    EXPECT_EQ(problem.field, c.field);
    EXPECT_STREQ(work->transaction.number, c.number);
    for (const std::string& p : automation::PendingExpectations()) ADD_FAILURE() << "pending: " << p;
    automation::ResetWindows();
  }
}

TEST_F(ScreenRulesTest, ChecksBeforeSavingASupportLine) {
  struct Case {
    const char* name;
    int account, factor;
    const char* remarks;
    bool isNew;
    int loadedLines;
    int supportFree, equipmentFree;
    const char* message;
  } cases[] = {
      {"a line passes", 520, -1, "", true, 0, 5, 5, ""},
      {"a purchase line without remarks", 399, 1, "", true, 0, 5, 5, kNameTheItemNotes},
      {"a sale line needs none", 399, -1, "", true, 0, 5, 5, ""},
      {"no room for the lines", 520, -1, "", true, 0, 1, 5, "Maximum number of support accounts exceeded by 1"},
      {"the loaded lines take no new room", 520, -1, "", true, 1, 1, 5, ""},
      {"no room for a new purchase line's item", 399, 1, "Tent", true, 0, 5, 0,
       "The system now holds the maximum number of equipment items"},
      {"an edited purchase line needs no new item", 399, 1, "Tent", false, 0, 5, 0, ""},
  };
  const int support = SupportTable.freeCount, equipment = EquipTable.freeCount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One line already in the transaction.
    auto d = NewEntry(-1, 3000, 620);
    SupportLineRecord line;
    ResetSupportLine(1, &line);
    line.account = c.account;
    line.factor = c.factor;
    std::strcpy(line.remarks, c.remarks);
    SupportTable.freeCount = c.supportFree;
    EquipTable.freeCount = c.equipmentFree;
    PostingProblem problem;
    const bool passed = CheckLineBeforeSaving(*d, line, c.isNew, c.loadedLines, "Notes", &problem);
    SupportTable.freeCount = support;
    EquipTable.freeCount = equipment;
    EXPECT_EQ(passed, c.message[0] == '\0');
    EXPECT_EQ(std::string(problem.message), c.message);
  }
}

TEST_F(ScreenRulesTest, WhenATransactionNeedsSeveralLines) {
  struct Case {
    const char* name;
    int slots[3];          // accounts of lines 0, 1 and 2
    int remarksSlot;       // the line with remarks of its own, or -1
    bool multi;
    int used;
    int lineZero;          // line 0's account afterwards
  } cases[] = {
      {"no line", {0, 0, 0}, -1, false, 0, 0},
      {"one line", {520, 0, 0}, -1, false, 1, 520},
      {"one line further down moves up", {0, 0, 620}, -1, false, 1, 620},
      {"one line with remarks", {0, 620, 0}, 1, true, 1, 0},
      {"two lines", {520, 0, 201}, -1, true, 2, 520},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = NewSupportTransaction(3000);
    for (int i = 0; i < 3; ++i) {
      d->lines[i].account = c.slots[i];
      d->lines[i].line = i;
      d->lines[i].amount = c.slots[i] ? 3000 : 0;
    }
    if (c.remarksSlot >= 0) std::strcpy(d->lines[c.remarksSlot].remarks, "for the camp");
    bool multi = !c.multi;
    EXPECT_EQ(SettleSupportLines(*d, &multi), c.used);
    EXPECT_EQ(multi, c.multi);
    EXPECT_EQ(d->lines[0].account, c.lineZero);
    EXPECT_EQ(d->lines[0].line, 0);
    if (!c.multi && c.used == 1) {
      for (int i = 1; i < 3; ++i) EXPECT_EQ(d->lines[i].account, 0) << "line " << i;
    }
  }
}

TEST_F(ScreenRulesTest, WhichReserveALineMoves) {
  struct Case {
    const char* name;
    int registerAccount;
    char registerClass;
    int support, lineFactor, factor, chosen;
    int reserve, reserveFactor, reserveAmount;
  } cases[] = {
      // The reserve allocation register: the line's own account, sign and amount.
      {"allocation", 900, 'S', 710, 1, 1, 0, 710, 1, 1500},
      {"allocation taken back", 900, 'S', 710, -1, -1, 620, 710, -1, 1500},
      {"expense from a reserve", 101, 'A', 620, 1, -1, 710, 710, -1, 1500},
      {"income to a reserve", 101, 'A', 520, 1, 1, 710, 710, 1, 1500},
      {"no reserve", 101, 'A', 620, 1, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SupportLineRecord line;
    ResetSupportLine(0, &line);
    line.account = c.support;
    line.factor = c.lineFactor;
    line.amount = 1500;
    line.reserveAccount = 999, line.reserveFactor = 7, line.reserveAmount = 7;
    TakeLineReserve(line, c.registerAccount, c.registerClass, c.factor, c.chosen);
    EXPECT_EQ(line.reserveAccount, c.reserve);
    EXPECT_EQ(line.reserveFactor, c.reserveFactor);
    EXPECT_EQ(line.reserveAmount, c.reserveAmount);
  }
  // Line 0 of a transaction: the support account chosen, then the reserve.
  SupportLineRecord l;
  ResetSupportLine(0, &l);
  l.account = 710;
  EXPECT_TRUE(ReserveIsTheSupport(l, 900, -1));
  EXPECT_EQ(l.reserveAccount, 710);
  EXPECT_EQ(l.reserveFactor, -1);
  l.account = 201;
  EXPECT_FALSE(ReserveIsTheSupport(l, 101, -1));
  ChooseReserve(l, 710, 'A', 1, 2500);
  EXPECT_EQ(l.reserveFactor, 1);
  EXPECT_EQ(l.reserveAmount, 2500);
  ChooseReserve(l, 0, 'A', 1, 2500);
  EXPECT_EQ(l.reserveFactor, 0);
  EXPECT_EQ(l.reserveAmount, 0);
}

// A support line's account changed: what the new account allows of the
// line's reserve and passbook split stays without a word; what it does not
// allow goes only on Yes to each question, and No keeps the line whole.
TEST_F(ScreenRulesTest, ANewSupportAccountKeepsWhatItAllowsAndAsksBeforeTheRest) {
  const struct Case {
    int account, registerAccount;
    bool reserve, split;
    int splitAnswer, reserveAnswer;  // 0: not asked
    bool taken, reserveKept, splitKept;
  } kCases[] = {
      // Income and expense allow both; a reserve account a split only; an
      // asset or liability (a transfer) neither.
      {520, 101, true, true, 0, 0, true, true, true},
      {620, 101, true, true, 0, 0, true, true, true},
      {710, 101, false, true, 0, 0, true, false, true},
      {710, 101, true, false, 0, ANSWER_YES, true, false, false},
      {201, 101, true, true, ANSWER_YES, ANSWER_YES, true, false, false},
      {201, 101, true, true, ANSWER_NO, 0, false, true, true},
      {201, 101, true, true, ANSWER_YES, ANSWER_NO, false, true, true},
      {401, 101, false, true, ANSWER_YES, 0, true, false, false},
      {201, 101, false, false, 0, 0, true, false, false},
      // In the allocation register the reserve is the support itself.
      {201, 900, true, false, 0, 0, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.account) + " in " + std::to_string(c.registerAccount));
    auto d = NewEntry(-1, 1500, 620);
    if (c.reserve) ChooseReserve(d->lines[0], 710, 'A', -1, 1500);
    if (c.split) {
      d->lines[0].split = 1;
      d->shares[0][fixture::kAnna].accountAmount = 100;
    }
    if (c.splitAnswer) automation::ExpectMessageBox("", "Do you really want to discard the passbook split", c.splitAnswer);
    if (c.reserveAnswer)
      automation::ExpectMessageBox("", "Do you really want to discard the reserve account", c.reserveAnswer);
    const size_t asked = automation::ModalLog().size();
    EXPECT_EQ(KeepOrDiscardForAccount(d->lines[0], d->splits[0], d->shares[0], c.account, c.registerAccount),
              c.taken);
    EXPECT_EQ(automation::ModalLog().size() - asked, (c.splitAnswer ? 1u : 0u) + (c.reserveAnswer ? 1u : 0u));
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(d->lines[0].reserveAccount, c.reserveKept ? 710 : 0);
    EXPECT_EQ(d->lines[0].reserveAmount, c.reserveKept ? 1500 : 0);
    EXPECT_EQ(d->lines[0].split, c.splitKept ? 1 : 0);
    EXPECT_EQ(d->shares[0][fixture::kAnna].accountAmount, c.splitKept ? 100 : 0);
    EXPECT_EQ(d->lines[0].account, 620) << "the account is the screen's to take";
  }
}

// A support account taken by a line: a reserve only proposed goes with the
// account it was proposed for, one chosen or stored stays where the new
// account allows it, and a line left without one is proposed the reserve
// remembered for the new account; the line's sign follows the account.
// Taken by a save, the line keeps the reserve the screen showed, proposal
// or not, and is proposed none that nobody saw.
TEST_F(ScreenRulesTest, ASupportAccountTakenProposesOnlyItsOwnRememberedReserve) {
  constexpr SupportTakenAs kMovingOn = SupportTakenAs::kMovingOn, kAsShown = SupportTakenAs::kAsShown;
  const struct Case {
    const char* name;
    int reserve;      // the line's before
    bool proposed;    // that reserve only proposed
    int account, remembered, registerAccount;
    SupportTakenAs as;
    int reserveAfter;
    bool proposedAfter;
    int factor;
  } kCases[] = {
      {"chosen, kept", 710, false, 520, 0, 101, kMovingOn, 710, false, -1},
      {"proposed, gone", 710, true, 520, 0, 101, kMovingOn, 0, false, -1},
      {"proposed, the new account's own", 710, true, 520, 715, 101, kMovingOn, 715, true, -1},
      {"none, the new account's own", 0, false, 620, 715, 101, kMovingOn, 715, true, 1},
      {"none remembered for a transfer", 0, false, 201, 715, 101, kMovingOn, 0, false, 1},
      {"the allocation register's own", 0, false, 710, 715, 900, kMovingOn, 710, false, -1},
      {"saved: none shown, none proposed", 0, false, 620, 715, 101, kAsShown, 0, false, 1},
      {"saved: a proposal shown stands", 710, true, 520, 715, 101, kAsShown, 710, false, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto d = NewEntry(-1, 1500, 620);
    if (c.reserve) ChooseReserve(d->lines[0], c.reserve, 'A', -1, 1500);
    bool proposed = c.proposed;
    EXPECT_TRUE(TakeSupportAccount(d->lines[0], d->splits[0], d->shares[0], c.account, c.registerAccount,
                                   c.registerAccount == 900 ? 'S' : 'A', -1, c.remembered, &proposed, c.as));
    EXPECT_EQ(d->lines[0].account, c.account);
    EXPECT_EQ(d->lines[0].reserveAccount, c.reserveAfter);
    EXPECT_EQ(proposed, c.proposedAfter);
    EXPECT_EQ(d->lines[0].factor, c.factor);
  }
}

// A transaction of one line: the line takes its id, amount and cleared
// mark; its reserve moves by the part taken before the save, or by what
// the passbook split reserves, and nothing without a reserve.
TEST_F(ScreenRulesTest, TheSingleLineTakesTheTransactionsFigures) {
  const struct {
    const char* name;
    int reserve;
    bool split;
    LONG reserveAmount;
  } cases[] = {
      {"no reserve", 0, false, 0},
      {"a reserve: its part as taken before the save", 710, false, 1},
      {"a reserve and a split", 710, true, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = NewEntry(1, 3000, 520);
    d->transaction.id = 77;
    d->transaction.cleared = 1;
    d->lines[0].amount = 1;
    d->lines[0].reserveAmount = 1;
    d->lines[0].reserveAccount = c.reserve;
    if (c.split) SplitLineZero(*d, 1000, 500);
    PrepareSingleLine(*d, nullptr);
    EXPECT_EQ(d->lines[0].id, 77);
    EXPECT_EQ(d->lines[0].amount, 3000);
    EXPECT_EQ(d->lines[0].cleared, 1);
    EXPECT_EQ(d->lines[0].reserveAmount, c.reserveAmount);
    if (c.split) {
      EXPECT_EQ(d->splits[0].factor, 1) << "the passbooks take the deposit's side";
      EXPECT_EQ(d->splits[0].lineKey, LineKey(77, 0));
      EXPECT_EQ(d->shares[0][fixture::kBen].lineKey, LineKey(77, 0));
    }
  }
}

TEST_F(ScreenRulesTest, LinesFollowTheSideTheTransactionEndsOn) {
  // Lines made for a withdrawal (income, savings with a passbook split, a
  // reserve) while the amount was typed as a deposit.
  auto d = NewSupportTransaction(3000);
  d->transaction.multiLine = 1;
  const int accounts[] = {520, 201};
  for (int i = 0; i < 2; ++i) {
    d->lines[i].account = accounts[i];
    d->lines[i].line = i;
    d->lines[i].factor = static_cast<LONG>(SignedAmountByType('A', -1, accounts[i]));
  }
  d->lines[0].split = 1;
  d->splits[0].factor = -1;
  d->lines[0].reserveAccount = 710;
  d->lines[0].reserveFactor = -1;
  d->transaction.factor = 1;
  FollowTransactionSide(*d, 'A');
  EXPECT_EQ(d->lines[0].factor, 1) << "income rises";
  EXPECT_EQ(d->lines[1].factor, -1) << "savings fall";
  EXPECT_EQ(d->splits[0].factor, 1) << "the passbooks take the deposit's side";
  EXPECT_EQ(d->lines[0].reserveFactor, 1) << "the reserve rises";
  // Discarding the entries takes line 0 with its reserve and split too.
  SplitLineZero(*d, 1000, 500);
  DiscardSupportLines(*d);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(d->lines[i].account, 0);
    EXPECT_EQ(d->lines[i].reserveAccount, 0);
    EXPECT_EQ(d->lines[i].split, 0);
  }
  EXPECT_EQ(d->shares[0][fixture::kAnna].cash, 0);
  EXPECT_EQ(d->transaction.multiLine, 0);
}

// A row typed as a deposit, its support lines and a passbook split made
// for that side, then its amount moved to the withdrawal column: it posts
// what the same row typed as a withdrawal from the start posts, the split
// drawing on the passbook.
TEST_F(ScreenRulesTest, ASplitLineMadeForADepositPostsAsThePaymentTheRowBecame) {
  const std::vector<Line> lines = {{"620", "20.00", nullptr, {{"Smith", IDC_PBS_ACCT0, "20"}}}, {"201", "10.00"}};
  // The balances each way moves, and the split's factor.
  const auto post = [&](const char* type) {
    const int accounts[] = {101, 201, 620};
    std::vector<int> before = {fixture::FiscalYear::MemberBalance(fixture::kAnna)};
    for (int a : accounts) before.push_back(fixture::FiscalYear::Balance(a));
    const Entry entry{"Camp fee", 101, type, "30.00", "Split", nullptr, {}, "", lines};
    RunGridOn(101, [&](HWND h) {
      const ROWCOL row = GridType(h, entry, "");
      if (DepositSide(type)) {
        TypeIntoCell(GridOf(h), row, kColWithdrawal, "30.00");
        TypeIntoCell(GridOf(h), row, kColNotes, "");
        EXPECT_TRUE(GridOf(h)->GetCellValue(row, kColDeposit).IsEmpty());
      }
      ClickOn(h, IDC_TRG_SAVE);
    });
    std::vector<int> moved = {fixture::FiscalYear::MemberBalance(fixture::kAnna) - before[0]};
    for (std::size_t i = 0; i < std::size(accounts); ++i)
      moved.push_back(fixture::FiscalYear::Balance(accounts[i]) - before[i + 1]);
    int splitRow = -1;
    SplitRecord split;
    EXPECT_EQ(FindSplitRow(LineKey(static_cast<LONG>(NextTransId - 1), 0), &splitRow), 1);
    EXPECT_EQ(ReadRecord(SplitFile, split, splitRow), 1);
    moved.push_back(split.factor);
    return moved;
  };
  const std::vector<int> payment = post("Withdrawal");
  EXPECT_EQ(payment, (std::vector<int>{-2000, -3000, 1000, 2000, -1}));
  EXPECT_EQ(post("Deposit"), payment);
}

// The same refusals as each screen shows them: nothing is posted.
TEST_F(ScreenRulesTest, BothScreensRefuseWhatTheRulesRefuse) {
  struct Case {
    const char* name;
    Entry entry;
    const char* number;
    std::function<void()> before;  // once the entry is typed
    int numberAnswer;
    const char* formMessage;
    const char* gridMessage;
  } cases[] = {
      {"number in use", {"Number", 101, "Deposit", "5.00", "520"}, "1001", [] {}, ANSWER_NO,
       "Num:  Duplicate transaction number", "Num:  Duplicate transaction number"},
      {"notes on a purchase", {"Purchase", 101, "Withdrawal", "75.00", "399"}, "", [] {}, 0,
       kNameTheItemRemarks, kNameTheItemNotes},
      {"room for the equipment item", {"Purchase", 101, "Withdrawal", "75.00", "399", nullptr, {}, "Fly"}, "",
       [] { EquipTable.freeCount = 0; }, 0, "maximum number of equipment items",
       "maximum number of equipment items"},
      {"room for passbook splits",
       {"Split", 101, "Deposit", "10.00", "520", nullptr, {{"Smith", IDC_PBS_CASH0, "10"}}}, "",
       [] { SplitTable.freeCount = 0; }, 0, "Maximum number of passbook splits exceeded by 1",
       "Maximum number of passbook splits exceeded by 1"},
  };
  const int equipment = EquipTable.freeCount, splits = SplitTable.freeCount;
  for (const Case& c : cases) {
    for (bool form : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (form ? " in the form" : " in the grid"));
      const int live = TransTable.liveCount;
      auto script = [&](HWND h) {
        if (form)
          FormType(h, c.entry, c.number);
        else
          GridType(h, c.entry, c.number);
        c.before();
        if (c.numberAnswer != 0)
          automation::ExpectMessageBox("", "Num:  Transaction number is already used", c.numberAnswer);
        automation::ExpectMessageBox("Warning", form ? c.formMessage : c.gridMessage, IDOK);
        ClickOn(h, form ? IDC_TRN_POST : IDC_TRG_SAVE);
        EquipTable.freeCount = equipment;
        SplitTable.freeCount = splits;
        automation::AlwaysAnswer("", "", ANSWER_NO);
      };
      if (form)
        RunFormOn(101, script);
      else
        RunGridOn(101, script);
      automation::ClearResponder();
      EXPECT_EQ(TransTable.liveCount, live);
    }
  }
}

// Both screens' support-line dialogs and both screens' rows apply the same
// line rules: in the reserve allocation register the line's account is its
// reserve, and one line with remarks of its own keeps the row a split.
TEST_F(ScreenRulesTest, BothScreensKeepTheLineRules) {
  for (bool form : {true, false}) {
    SCOPED_TRACE(form ? "form" : "grid");
    const int live = TransTable.liveCount;
    auto d = NewSupportTransaction(2000);
    d->transaction.account = 900;
    d->transaction.factor = 1;
    const std::vector<Line> lines = {{"710", "20.00"}};
    AccountRecord account = fixture::FiscalYear::Account(900);
    int loaded = 0;
    if (form) {
      automation::OnDialog("Support Account Split", [&](HWND s) {
        FormTypeSupportLines(s, lines);
        ClickOn(s, IDCANCEL);
      }, IDABORT);
      ListOfValues reserve, nonReserve;
      CSuppSplitDlg dlg(*d, NoneHeld());
      dlg.m_pAccount = &account;
      dlg.m_pLoadedLines = &loaded;
      dlg.m_pReserveList = &reserve;
      dlg.m_pNonReserveList = &nonReserve;
      dlg.DoModal();
    } else {
      RunSupportGrid(*d, 900, [&](HWND s) {
        GridTypeSupportLines(s, lines);
        ClickOn(s, IDCANCEL);
      });
    }
    EXPECT_EQ(d->lines[0].account, 710);
    EXPECT_EQ(d->lines[0].reserveAccount, 710);
    EXPECT_EQ(d->lines[0].reserveFactor, d->lines[0].factor);
    EXPECT_EQ(d->lines[0].reserveAmount, 2000);

    // One line with remarks of its own: the row shows "Split" and the
    // transaction posts as a split.
    const Entry remarked{"Remarked", 101, "Deposit", "30.00", "Split", nullptr, {}, "",
                         {{"520", "30.00", nullptr, {}, "for the camp"}}};
    std::string shown;
    if (form) {
      RunFormOn(101, [&](HWND h) {
        FormType(h, remarked, "");
        char text[32] = "";
        GetWindowText(GetDlgItem(h, IDC_TRN_SUPPORT), text, sizeof text);
        shown = text;
        ClickOn(h, IDC_TRN_POST);
      });
    } else {
      RunGridOn(101, [&](HWND h) {
        const ROWCOL row = GridType(h, remarked, "");
        shown = GridOf(h)->GetCellValue(row, kColSupport);
        ClickOn(h, IDC_TRG_SAVE);
      });
    }
    EXPECT_EQ(shown, "Split");
    EXPECT_EQ(TransTable.liveCount, live + 1);
    TransactionRecord t;
    SupportLineRecord stored[kLinesPerTransaction];
    ASSERT_NO_FATAL_FAILURE(LoadLastSaved(t, stored));
    EXPECT_EQ(t.multiLine, 1);
    EXPECT_STREQ(stored[0].remarks, "for the camp");
  }
}

// A new entry of register 101 dated 1 June whose line 0 is on 399 with
// `factor`, naming `named`.
std::unique_ptr<TransactionDetail> EntryOn399(int factor, LONG named, LONG amount = 6000) {
  auto d = NewEntry(1, amount, kEquipmentAccount);
  SetText(d->transaction.date, "20080601");
  d->lines[0].factor = factor;
  d->lines[0].itemSold = named;
  return d;
}

// An item of `value` entered by hand, bought on `date`.
void EnterByHand(const char* description, const char* date, LONG value) {
  EquipmentRecord item;
  SetText(item.description, description);
  SetText(item.purchaseDate, date);
  item.price = item.currentValue = value;
  item.quantity = 1;
  ASSERT_EQ(AddEquipItem(&item, 0, nullptr), 1);
}

const char* const kNoItemLine = "No item (399 goes down by the sale)";
const char* const kItemGoneLine = "An item no longer in these books (a gain; 399 stays)";

// A sale on 399 saved naming no live item asks, in one question, which
// item it brings in; the line chosen is its link, and Cancel keeps the
// entry unsaved. A sale that names a live item or an answer, and a
// posting that is no sale, are not asked about.
TEST_F(ScreenRulesTest, ASaleOn399NamesTheItemItBringsIn) {
  const LONG canoe = ItemCode("Canoe"), tent = ItemCode("Tent");
  const struct {
    const char* what;
    int factor;          // of the line on 399
    LONG named;          // what the line names before
    const char* choose;  // the line chosen; "" cancels; null: not asked
    bool kept;
    LONG after;
  } cases[] = {
      {"the canoe chosen", -1, kItemNotNamedYet, "Canoe", true, canoe},
      {"no item chosen", -1, kItemNotNamedYet, kNoItemLine, true, kSaleOfNoItem},
      {"an item no longer in the books chosen", -1, kItemNotNamedYet, kItemGoneLine, true, kSaleOfItemGone},
      {"cancelled", -1, kItemNotNamedYet, "", false, kItemNotNamedYet},
      {"a link naming no live item", -1, ItemSoldCode(17), "Tent", true, tent},
      {"untied since", -1, kItemUntied, "Tent", true, tent},
      {"already the tent's", -1, tent, nullptr, true, tent},
      {"already no item's", -1, kSaleOfNoItem, nullptr, true, kSaleOfNoItem},
      {"already an item's no longer in the books", -1, kSaleOfItemGone, nullptr, true, kSaleOfItemGone},
      {"a purchase", 1, canoe, nullptr, true, kItemNotNamedYet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = EntryOn399(c.factor, c.named);
    if (c.choose) AnswerItemSold(c.choose);
    EXPECT_EQ(NameItemsSold(*d, 101), c.kept);
    if (c.kept) {
      EXPECT_EQ(d->lines[0].itemSold, c.after);
    }
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
  }
}

// The question names the sale and lists the items it could sell on its
// date (bought on or before it; held, or removed with no sale naming them)
// under column headings, each with what tells it apart (its inventory
// number, purchase date and price, and what it is held at on the sale's
// date), then the two answers that name no item: one line each, whatever
// the number of items, and asked even when no item could be sold. "No
// item" keeps whether an item not offered for its date was dated after the
// sale, and, told so in the question, whether it leaves 399 below zero.
// Each case builds on the books the one before left.
TEST_F(ScreenRulesTest, TheQuestionListsWhatTheSaleCouldBringInOnItsDate) {
  const std::string tent = "Tent\t12\t05/10/07\t$150.00\theld at $120.00";
  const std::string canoe = "Canoe\t13\t04/12/08\t$80.00\theld at $80.00";
  using Lines = std::vector<std::string>;
  const struct {
    const char* what;
    std::function<void()> before;
    const char* date;
    Lines lines;
    LONG noItem = kSaleOfNoItem;  // what "No item" is kept as
    const char* told = "";        // after the question
  } cases[] = {
      {"before the canoe was bought", [] {}, "20080310", {tent, kNoItemLine, kItemGoneLine}, kNoItemWhileOneDatedAfter},
      {"on the canoe's purchase day", [] {}, "20080412", {tent, canoe, kNoItemLine, kItemGoneLine}},
      {"the canoe sold in part after the sale's date: held at its value on that date",
       [] {
         auto later = EntryOn399(-1, ItemCode("Canoe"), 5000);
         SetText(later->transaction.date, "20080901");
         ASSERT_EQ(AddTransaction(&later->transaction, later->lines, later->splits, later->shares), 1);
       },
       "20080601",
       {tent, canoe, kNoItemLine, kItemGoneLine}},
      {"... and after it, at what is left",
       [] {},
       "20080902",
       {tent, "Canoe\t13\t04/12/08\t$80.00\theld at $30.00", kNoItemLine, kItemGoneLine}},
      {"the canoe removed",
       [] { EXPECT_TRUE(fixture::TakeOutOfService("Canoe", "20080501")); },
       "20080601",
       {tent, kNoItemLine, kItemGoneLine}},
      {"nothing it could sell",
       [] {
         auto sold = EntryOn399(-1, ItemCode("Tent"));
         ASSERT_EQ(AddTransaction(&sold->transaction, sold->lines, sold->splits, sold->shares), 1);
         EXPECT_TRUE(fixture::TakeOutOfService("Tent", "20080201"));
       },
       "20080310",
       {kNoItemLine, kItemGoneLine},
       kNoItemBelowZero,
       " \"No item\" leaves 399 below zero: ($60.00) on 03/10/08."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    auto d = EntryOn399(-1, kItemNotNamedYet);
    SetText(d->transaction.date, c.date);
    ItemSoldAsked asked;
    AnswerItemSold(kNoItemLine, &asked);
    EXPECT_TRUE(NameItemsSold(*d, 101));
    EXPECT_EQ(d->lines[0].itemSold, c.noItem);
    EXPECT_EQ(asked.lines, c.lines);
    EXPECT_EQ(asked.headings, (std::vector<std::string>{"Item", "Inv. No.", "Bought", "Price", "On the sale's date"}));
    char date[16] = "";
    FormatDate(c.date, DF_YYYYMMDD, DF_MM_DD_YY, date);
    EXPECT_EQ(asked.question,
              std::string("Which equipment item does the sale of $60.00 on ") + date + " bring in?" + c.told);
  }
}

// Two tents of one description bought on one check are told apart by
// their prices, and by the inventory numbers each was given in turn.
TEST_F(ScreenRulesTest, TwoItemsOfOneDescriptionOnOneCheckAreToldApart) {
  auto check = NewEntry(-1, 25000, kEquipmentAccount);
  SetText(check->transaction.date, "20080501");
  check->transaction.multiLine = 1;
  for (int i = 0; i < 2; ++i) {
    check->lines[i].account = kEquipmentAccount;
    check->lines[i].amount = i == 0 ? 10000 : 15000;
    check->lines[i].factor = 1;
    SetText(check->lines[i].remarks, "Tent");
  }
  ASSERT_EQ(AddTransaction(&check->transaction, check->lines, check->splits, check->shares), 1);
  auto d = EntryOn399(-1, kItemNotNamedYet);
  ItemSoldAsked asked;
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_TRUE(NameItemsSold(*d, 101));
  EXPECT_EQ(asked.lines, (std::vector<std::string>{"Tent\t12\t05/10/07\t$150.00\theld at $120.00",
                                                   "Canoe\t13\t04/12/08\t$80.00\theld at $80.00",
                                                   "Tent\t14\t05/01/08\t$100.00\theld at $100.00",
                                                   "Tent\t15\t05/01/08\t$150.00\theld at $150.00", kNoItemLine,
                                                   kItemGoneLine}));
}

// One removed item is brought in by one sale: a save with two sales offers
// it to the first and, once named there, not to the second.
TEST_F(ScreenRulesTest, ARemovedItemIsOfferedToOneSaleOfASave) {
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080501"));
  auto d = EntryOn399(-1, kItemNotNamedYet);
  d->transaction.multiLine = 1;
  d->lines[1] = d->lines[0];
  d->lines[1].line = 1;
  d->transaction.amount = 12000;
  ItemSoldAsked first, second;
  AnswerItemSold("Canoe\t", &first);
  AnswerItemSold(kNoItemLine, &second);
  ASSERT_TRUE(NameItemsSold(*d, 101));
  EXPECT_EQ(d->lines[0].itemSold, ItemCode("Canoe"));
  EXPECT_EQ(d->lines[1].itemSold, kSaleOfNoItem);
  const std::string canoe = "Canoe\t13\t04/12/08\t$80.00\tremoved 05/01/08";
  EXPECT_NE(std::find(first.lines.begin(), first.lines.end(), canoe), first.lines.end());
  EXPECT_EQ(std::find(second.lines.begin(), second.lines.end(), canoe), second.lines.end());
  EXPECT_EQ(second.lines.size(), first.lines.size() - 1);
}

// A sale whose date is moved before its item's purchase names no item it
// could bring in: saved again, it is asked about, and "No item" keeps that
// the canoe was dated after it.
TEST_F(ScreenRulesTest, ASaleMovedBeforeItsItemsPurchaseIsAskedAbout) {
  auto d = EntryOn399(-1, ItemCode("Canoe"));
  SetText(d->transaction.date, "20080310");
  ItemSoldAsked asked;
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_TRUE(NameItemsSold(*d, 101));
  EXPECT_EQ(d->lines[0].itemSold, kNoItemWhileOneDatedAfter);
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// A sale typed in 399's own register is asked about as a line is; a sale
// tied to an item since removed keeps it without a question.
TEST_F(ScreenRulesTest, SalesIn399sRegisterAndOfRemovedItemsAreAskedAsTheyNeed) {
  const LONG canoe = ItemCode("Canoe");
  auto own = NewEntry(-1, 6000, 101);
  own->transaction.account = kEquipmentAccount;
  SetText(own->transaction.date, "20080601");
  AnswerItemSold("Canoe");
  EXPECT_TRUE(NameItemsSold(*own, kEquipmentAccount));
  EXPECT_EQ(own->transaction.itemSold, canoe);
  EXPECT_EQ(own->lines[0].itemSold, kItemNotNamedYet);

  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  auto d = EntryOn399(-1, canoe);
  EXPECT_TRUE(NameItemsSold(*d, 101));
  EXPECT_EQ(d->lines[0].itemSold, canoe);
}

// The canoe's check turned into a deposit: its line on 399 becomes a sale,
// and the save deletes the canoe the check bought. The question does not
// offer the canoe (the one other item, the tent, is not named without
// asking); the sale saved as no item's leaves 399 at the tent less it,
// and the lantern entered next (in the canoe's row) is no part of it.
TEST_F(ScreenRulesTest, ACheckTurnedIntoASaleIsNotOfferedWhatItBought) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  d->transaction.factor = 1;
  d->lines[0].factor = -1;
  ItemSoldAsked asked;
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_TRUE(NameItemsSold(*d, 101));
  EXPECT_EQ(asked.lines,
            (std::vector<std::string>{"Tent\t12\t05/10/07\t$150.00\theld at $120.00", kNoItemLine, kItemGoneLine}));
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  EnterByHand("Lantern", "20080701", 3000);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 12000 + 3000 - 8000);
}

// The canoe's purchase deleted while a sale names the canoe: the treasurer
// is told, and the sale opened and saved again is asked about.
TEST_F(ScreenRulesTest, ASaleADeletionUntiedIsAskedAboutWhenSavedAgain) {
  auto sale = EntryOn399(-1, ItemCode("Canoe"));
  SetText(sale->transaction.number, "DEP9");
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  const LONG id = sale->transaction.id;
  automation::ExpectMessageBox("", "account 101, transaction \"DEP9\", dated 06/01/08, $60.00", IDOK);
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  int row = -1;
  ASSERT_EQ(FindTransactionRow(id, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  AnswerItemSold("Tent");
  ASSERT_TRUE(NameItemsSold(*d, 101));
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  TransactionRecord t;
  SupportLineRecord stored[kLinesPerTransaction];
  ASSERT_NO_FATAL_FAILURE(LoadLastSaved(t, stored));
  EXPECT_EQ(stored[0].itemSold, ItemCode("Tent"));
}

// Transaction `id` as register 101 loads it.
std::unique_ptr<TransactionDetail> Opened(LONG id) {
  int row = -1;
  EXPECT_EQ(FindTransactionRow(id, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  EXPECT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  return d;
}

// Transaction `id` opened in register 101 and saved again as the screens
// save it, the items of its sales named first.
void SaveAgain(LONG id) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(id, &row), 1);
  auto d = Opened(id);
  ASSERT_TRUE(NameItemsSold(*d, 101));
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// The canoe's check (transaction 3) dated `date`, saved in register 101;
// with `shown`, every box the save shows is answered OK and its words kept
// there.
void DateTheCanoesCheck(const char* date, std::vector<std::string>* shown = nullptr) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(3, &row), 1);
  auto d = Opened(3);
  SetText(d->transaction.date, date);
  d->transaction.month = (date[4] - '0') * 10 + date[5] - '1';
  if (shown != nullptr)
    automation::SetResponder([shown](const automation::ModalInfo& m) {
      shown->push_back(m.text);
      return IDOK;
    });
  const int saved = XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares);
  if (shown != nullptr) automation::ClearResponder();
  ASSERT_EQ(saved, 1);
}

// A sale untied by its item's purchase moved after it, saved again, can
// only be answered "No item": the canoe is not offered. When the purchase
// moves back, the treasurer is told which sales were answered so while
// their item could not be offered, and each is asked about again when next
// saved, the canoe offered now. A sale answered "No item" while the canoe
// could be offered is the treasurer's own answer: it is not named.
TEST_F(ScreenRulesTest, ASaleAnsweredNoItemWhileItsItemWasDatedAfterItIsNamedWhenThePurchaseMovesBack) {
  auto sale = EntryOn399(-1, ItemCode("Canoe"));
  SetText(sale->transaction.number, "DEP9");
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  const LONG id = sale->transaction.id;
  auto other = EntryOn399(-1, kSaleOfNoItem, 2000);
  SetText(other->transaction.number, "DEP10");
  SetText(other->transaction.date, "20080615");
  ASSERT_EQ(AddTransaction(&other->transaction, other->lines, other->splits, other->shares), 1);
  automation::ExpectMessageBox("", "bought after them", IDOK);
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheck("20080801"));
  ItemSoldAsked unoffered;
  AnswerItemSold(kNoItemLine, &unoffered);
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  EXPECT_EQ(unoffered.lines,
            (std::vector<std::string>{"Tent\t12\t05/10/07\t$150.00\theld at $120.00", kNoItemLine, kItemGoneLine}));
  // The answer stands while the canoe still cannot be offered.
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  std::vector<std::string> shown;
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheck("20080412", &shown));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("answered \"No item\" while the item they had named was dated after them"),
            std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("account 101, transaction \"DEP9\", dated 06/01/08, $60.00"), std::string::npos);
  EXPECT_EQ(shown[0].find("DEP10"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(kHowToNameIt), std::string::npos);
  ItemSoldAsked offered;
  AnswerItemSold("Canoe", &offered);
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  EXPECT_EQ(Opened(id)->lines[0].itemSold, ItemCode("Canoe"));
  EXPECT_EQ(Opened(other->transaction.id)->lines[0].itemSold, kSaleOfNoItem);
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// A sale of 150.00 on 06/01 answered "No item" while 399 held the tent
// (120.00) and the canoe (80.00): the canoe's check deleted leaves 399
// below zero by it, and its next save asks, saying so; "No item" again is
// kept as asked so, its save names nothing more, and the saves after it
// ask nothing. Raised to 160.00, its save asks again: 399 stands lower by
// it than it was asked at.
TEST_F(ScreenRulesTest, ANoItemSaleThatLeaves399BelowZeroIsAskedAgainAtItsNextSave) {
  auto sale = EntryOn399(-1, kSaleOfNoItem, 15000);
  SetText(sale->transaction.number, "DEP9");
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  const LONG id = sale->transaction.id;
  automation::ExpectMessageBox("", "since this change 399 stands below zero by them", IDOK);
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemAskedAgain);
  const std::string question = "Which equipment item does the sale of $150.00 on 06/01/08 bring in? ";
  ItemSoldAsked asked;
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  EXPECT_EQ(asked.question, question +
                                "It was answered \"No item\", and 399 stands below zero by it now. \"No item\" "
                                "leaves 399 below zero: ($30.00) on 06/01/08.");
  EXPECT_EQ(asked.selected.rfind(kNoItemLine, 0), 0u) << asked.selected;
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemBelowZero);
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});

  int row = -1;
  ASSERT_EQ(FindTransactionRow(id, &row), 1);
  auto raised = Opened(id);
  raised->transaction.amount = raised->lines[0].amount = 16000;
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_TRUE(NameItemsSold(*raised, 101));
  EXPECT_EQ(asked.question,
            "Which equipment item does the sale of $160.00 on 06/01/08 bring in? It was answered "
            "\"No item\" while 399 stood below zero by it; it stands lower by it now. \"No item\" "
            "leaves 399 below zero: ($40.00) on 06/01/08.");
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &raised->transaction, raised->lines, raised->splits, raised->shares), 1);
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemBelowZero);
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// A sale of 20.00 on 06/01 answered "No item" while every item was
// offered, saved again for 130.00 while the canoe (04/12) is dated after
// it: re-dated 03/01, before the canoe's purchase, or left on 06/01 after
// the canoe's check was dated 07/15. The tent alone holds less: its save
// asks, and "No item" is kept as given then, while the canoe was dated
// after it and 399 below zero by it. No notice of the save calls an item
// listable since, and the check names nothing.
TEST_F(ScreenTest, ANoItemAnswerGivenAtItsOwnSaveIsKeptAsGiven) {
  const struct {
    const char* what;
    const char* canoeDated;  // the canoe's check dated so first; null: left
    const char* date;        // the sale's date at its second save
  } cases[] = {
      {"re-dated before the canoe's purchase", nullptr, "20080301"},
      {"its amount raised, the canoe's check dated after it", "20080715", "20080601"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::FiscalYear fy;
    auto sale = EntryOn399(-1, kItemNotNamedYet, 2000);
    SetText(sale->transaction.number, "DEP9");
    AnswerItemSold(kNoItemLine);
    ASSERT_TRUE(NameItemsSold(*sale, 101));
    ASSERT_EQ(sale->lines[0].itemSold, kSaleOfNoItem);
    ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
    const LONG id = sale->transaction.id;
    if (c.canoeDated) {
      ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheck(c.canoeDated));
    }
    ASSERT_EQ(Opened(id)->lines[0].itemSold, kSaleOfNoItem);

    int row = -1;
    ASSERT_EQ(FindTransactionRow(id, &row), 1);
    auto saved = Opened(id);
    SetText(saved->transaction.date, c.date);
    saved->transaction.month = (c.date[4] - '0') * 10 + c.date[5] - '1';
    saved->transaction.amount = saved->lines[0].amount = 13000;
    ItemSoldAsked asked;
    AnswerItemSold(kNoItemLine, &asked);
    ASSERT_TRUE(NameItemsSold(*saved, 101));
    EXPECT_NE(asked.question, "") << "asked at its save";
    EXPECT_EQ(saved->lines[0].itemSold, kNoItemWhileOneDatedAfterBelowZero);
    std::vector<std::string> shown;
    // The boxes, each answered OK, the check's questions No; its progress
    // runs on.
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      if (m.caption == "Question") return static_cast<int>(ANSWER_NO);
      if (m.kind != "messagebox") return 0;
      shown.push_back(m.text);
      return IDOK;
    });
    EXPECT_EQ(XferTransaction(1, 101, row, 0, &saved->transaction, saved->lines, saved->splits, saved->shares), 1);
    EXPECT_EQ(shown, std::vector<std::string>{}) << "the save";
    EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemWhileOneDatedAfterBelowZero);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    automation::ClearResponder();
    std::erase_if(shown, [](const std::string& text) { return text.find("DEP9") == std::string::npos; });
    EXPECT_EQ(shown, std::vector<std::string>{}) << "the check names the sale";
    EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemWhileOneDatedAfterBelowZero);
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
  }
}

// A sale of 150.00 on 06/01 answered "No item" while it left 399 below
// zero (the canoe's check gone: the tent alone, 120.00), asked so: 399
// stands at (30.00) by it from 06/01. Dated earlier, 05/01, it takes 399
// no lower, but below zero for May, where 399 stood at 120.00: its save
// asks again, saying so; Cancel leaves every file of the year as it was,
// byte for byte; "No item" saves it, kept as asked so. Dated later again,
// 07/01, it asks nothing.
TEST_F(ScreenRulesTest, ASaleOfNoItemDatedEarlierIsAskedAgainForTheDaysItTakes399BelowZero) {
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  auto sale = EntryOn399(-1, kNoItemBelowZero, 15000);
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  const LONG id = sale->transaction.id;
  int row = -1;
  ASSERT_EQ(FindTransactionRow(id, &row), 1);
  const auto dated = [id](const char* date) {
    auto d = Opened(id);
    SetText(d->transaction.date, date);
    d->transaction.month = (date[4] - '0') * 10 + date[5] - '1';
    return d;
  };
  const file_tree::Tree files = file_tree::TreeOf(fy.folder());
  ItemSoldAsked asked;
  AnswerItemSold("", &asked);
  EXPECT_FALSE(NameItemsSold(*dated("20080501"), 101)) << "cancelled";
  EXPECT_EQ(asked.question, "Which equipment item does the sale of $150.00 on 05/01/08 bring in? It was answered "
                            "\"No item\" while 399 stood below zero by it; it stands below zero by it now on days it "
                            "did not. \"No item\" leaves 399 below zero: ($30.00) on 05/01/08.");
  EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == files) << "the year's files as they were";

  auto earlier = dated("20080501");
  AnswerItemSold(kNoItemLine, &asked);
  ASSERT_TRUE(NameItemsSold(*earlier, 101));
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &earlier->transaction, earlier->lines, earlier->splits, earlier->shares),
            1);
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemBelowZero);

  auto later = dated("20080701");
  ASSERT_TRUE(NameItemsSold(*later, 101));
  EXPECT_EQ(later->lines[0].itemSold, kNoItemBelowZero);
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// 399 at the end of `date`: as posted, and by its rule.
std::pair<long long, long long> EquipmentThrough(const char* date) {
  int activity = 0;
  EXPECT_EQ(SumAcctActivity(kEquipmentAccount, 'A', 0, date, nullptr, &activity), 1);
  long long rule = 0;
  EXPECT_EQ(EquipmentBalanceThrough(date, &rule), 1);
  return {fixture::FiscalYear::Account(kEquipmentAccount).openingBalance + activity, rule};
}

// The canoe (80.00, bought 04/12) sold on 06/01 for 60.00; its check
// dated 08/01, which unties that sale; a second sale of 20.00 on 07/01
// can then only be answered "No item", the canoe not offered. The check
// moved back ties the first sale again and names the second, which its
// next save asks about with the canoe offered. The canoe removed on 11/15:
// 399 at every month's end is what it would be had the check never moved
// (the canoe sold for 80.00 in all, nothing left to write off).
TEST_F(ScreenRulesTest, ANoItemAnswerGivenWhileAnItemWasDatedAfterTheSaleIsAskedAgainWhenItIsNot) {
  auto first = EntryOn399(-1, ItemCode("Canoe"));
  SetText(first->transaction.number, "DEP9");
  ASSERT_EQ(AddTransaction(&first->transaction, first->lines, first->splits, first->shares), 1);
  automation::ExpectMessageBox("", "bought after them", IDOK);
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheck("20080801"));
  auto second = EntryOn399(-1, kItemNotNamedYet, 2000);
  SetText(second->transaction.number, "DEP10");
  SetText(second->transaction.date, "20080701");
  second->transaction.month = 6;
  ItemSoldAsked unoffered;
  AnswerItemSold(kNoItemLine, &unoffered);
  ASSERT_TRUE(NameItemsSold(*second, 101));
  EXPECT_EQ(unoffered.lines,
            (std::vector<std::string>{"Tent\t12\t05/10/07\t$150.00\theld at $120.00", kNoItemLine, kItemGoneLine}));
  ASSERT_EQ(AddTransaction(&second->transaction, second->lines, second->splits, second->shares), 1);
  const LONG id = second->transaction.id;
  // The answer stands while the canoe is dated after the sale.
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  std::vector<std::string> shown;
  ASSERT_NO_FATAL_FAILURE(DateTheCanoesCheck("20080412", &shown));
  ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
  EXPECT_NE(shown[0].find("answered \"No item\" while an item they could bring in was dated after them"),
            std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("account 101, transaction \"DEP10\", dated 07/01/08, $20.00"), std::string::npos);
  EXPECT_EQ(shown[0].find("DEP9"), std::string::npos) << shown[0];
  ItemSoldAsked offered;
  AnswerItemSold("Canoe", &offered);
  ASSERT_NO_FATAL_FAILURE(SaveAgain(id));
  EXPECT_EQ(Opened(id)->lines[0].itemSold, ItemCode("Canoe"));
  EXPECT_EQ(Opened(first->transaction.id)->lines[0].itemSold, ItemCode("Canoe"));
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20081115"));
  const char* const monthEnds[12] = {"20080131", "20080229", "20080331", "20080430", "20080531", "20080630",
                                     "20080731", "20080831", "20080930", "20081031", "20081130", "20081231"};
  const long long ledger[12] = {12000, 12000, 12000, 20000, 20000, 14000, 12000, 12000, 12000, 12000, 12000, 12000};
  for (size_t i = 0; i < 12; ++i)
    EXPECT_EQ(EquipmentThrough(monthEnds[i]), std::make_pair(ledger[i], ledger[i])) << monthEnds[i];
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// "Item Sold..." on the stored sale described `payee`: the form's button
// (the sale opened first unless the form holds it already), or the menu of
// the sale's account cell in the grid (a right click).
void ItemSoldOn(HWND h, bool form, const char* payee, bool held = false) {
  if (form) {
    if (!held) EditFormRow(h, payee);
    ASSERT_TRUE(IsWindowEnabled(GetDlgItem(h, IDC_TRN_ITEMSOLD)));
    ClickOn(h, IDC_TRN_ITEMSOLD);
    return;
  }
  CTransGrid* grid = GridOf(h);
  const ROWCOL row = GridRowOf(grid, payee);
  grid->SetCurrentCell(row, kColSupport);
  automation::PumpUntilIdle();
  automation::ExpectMessageBox("", "Create New Account|Item Sold...", 2);
  automation::AdvanceClock(600);
  automation::Click(grid->GetSafeHwnd(), grid->CalcCellRect(row, kColSupport).CenterPoint(), 1);
  automation::PumpUntilIdle();
}

int RunOn(bool form, int account, std::function<void(HWND)> script) {
  return form ? RunFormOn(account, std::move(script)) : RunGridOn(account, std::move(script));
}

// A stored sale of `payee` naming `link`; its id.
LONG StoreASale(const char* payee, LONG link) {
  auto sale = EntryOn399(-1, link);
  SetText(sale->transaction.payee, payee);
  EXPECT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  return sale->transaction.id;
}

// "Item Sold..." on a stored sale asks at once, in the form as in the grid,
// and saves the answer given straight away: nothing is left to save (Post
// and Save stay off, Reset and Close ask nothing), and Cancel leaves the
// answer as it was. An edit typed before stays the screen's, unsaved, and
// its own save keeps the answer given without asking again.
TEST_F(ScreenRulesTest, ItemSoldAsksAtOnceAndSavesTheAnswer) {
  for (bool form : {true, false}) {
    SCOPED_TRACE(form ? "form" : "grid");
    const char* const payee = form ? "Tent sale F" : "Tent sale G";
    const LONG id = StoreASale(payee, ItemCode("Tent"));
    const int save = form ? IDC_TRN_POST : IDC_TRG_SAVE;
    ItemSoldAsked asked;
    RunOn(form, 101, [&](HWND h) {
      AnswerItemSold("Canoe", &asked);
      ItemSoldOn(h, form, payee);
      EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{}) << "the list showed at once";
      EXPECT_EQ(Opened(id)->lines[0].itemSold, ItemCode("Canoe"));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, save)));
      AnswerItemSold("");
      ItemSoldOn(h, form, payee, true);
      EXPECT_EQ(Opened(id)->lines[0].itemSold, ItemCode("Canoe"));
      ClickOn(h, form ? IDC_TRN_RESET : IDC_TRG_RESET);
    });
    EXPECT_EQ(asked.selected.rfind("Tent\t", 0), 0u) << asked.selected;
    RunOn(form, 101, [&](HWND h) {
      if (form) {
        EditFormRow(h, payee);
        SetField(h, IDC_TRN_REMARKS, "for the camp");
      } else {
        TypeIntoCell(GridOf(h), GridRowOf(GridOf(h), payee), kColNotes, "for the camp");
      }
      AnswerItemSold(kNoItemLine);
      ItemSoldOn(h, form, payee, true);
      EXPECT_EQ(Opened(id)->lines[0].itemSold, kSaleOfNoItem);
      EXPECT_EQ(std::string(Opened(id)->transaction.remarks), "");
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, save)));
      ClickOn(h, save);
    });
    EXPECT_EQ(std::string(Opened(id)->transaction.remarks), "for the camp");
    EXPECT_EQ(Opened(id)->lines[0].itemSold, kSaleOfNoItem);
    EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
  }
}

// A sale asked again shows the answer it holds chosen ("No item" too,
// asked again since an item became listable or not), and says why it asks
// when the answer no longer stands: in the form and the grid by "Item
// Sold...", and by the save of such a sale.
TEST_F(ScreenRulesTest, ASaleAskedAgainShowsItsAnswerAndWhy) {
  const std::string question = "Which equipment item does the sale of $60.00 on 06/01/08 bring in?";
  // A trailer holds 399 up through the sales of no item.
  EnterByHand("Trailer", "20070601", 500000);
  const struct {
    const char* what;
    LONG link;
    std::string chosen;  // the line chosen at first; empty for none
    std::string why;     // after the question; empty for none
  } cases[] = {
      {"an item", ItemCode("Tent"), "Tent\t", ""},
      {"no item", kSaleOfNoItem, kNoItemLine, ""},
      {"no item while an item was dated after it, none is now", kNoItemWhileOneDatedAfter, kNoItemLine,
       "It was answered \"No item\" while an item it could bring in was dated after it; what it could bring in has "
       "changed since."},
      {"no item, asked again since", kNoItemAskedAgain, kNoItemLine,
       "It was answered \"No item\", then left to be answered again, and has not been answered since."},
      {"untied from its item", kItemUntied, "",
       "It names no item since the item it named was deleted or dated after it."},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool form : {true, false}) {
      SCOPED_TRACE(form ? "form" : "grid");
      const std::string payee = "Sale " + std::to_string(++n);
      const LONG id = StoreASale(payee.c_str(), c.link);
      ItemSoldAsked asked;
      RunOn(form, 101, [&](HWND h) {
        AnswerItemSold("", &asked);
        ItemSoldOn(h, form, payee.c_str());
      });
      EXPECT_EQ(asked.selected.rfind(c.chosen, 0), 0u) << asked.selected;
      EXPECT_EQ(asked.selected.empty(), c.chosen.empty()) << asked.selected;
      EXPECT_EQ(asked.question, c.why.empty() ? question : question + " " + c.why);
      EXPECT_EQ(Opened(id)->lines[0].itemSold, c.link);
      if (c.why.empty()) continue;
      ItemSoldAsked saved;
      AnswerItemSold("", &saved);
      EXPECT_FALSE(NameItemsSold(*Opened(id), 101));
      EXPECT_EQ(saved.selected, asked.selected);
      EXPECT_EQ(saved.question, asked.question);
    }
  }
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// A sale its item's deletion untied: the notice names the way out that the
// grid offers too, where the sale's row left as it is cannot be saved: the
// account cell's "Item Sold...", which asks and saves the answer.
TEST_F(ScreenRulesTest, TheWayOutTheNoticeNamesIsTheGrids) {
  const LONG id = StoreASale("Tent sale", ItemCode("Tent"));
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    shown.push_back(m.text);
    return static_cast<int>(ANSWER_YES);
  });
  ASSERT_EQ(DeleteEquipItemAt(ItemSoldRow(ItemCode("Tent"))), 1);
  automation::ClearResponder();
  ASSERT_EQ(Opened(id)->lines[0].itemSold, kItemUntied);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("no longer name an equipment item"), std::string::npos) << shown.back();
  EXPECT_NE(shown.back().find(kHowToNameIt), std::string::npos) << shown.back();
  RunGridOn(101, [&](HWND h) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_TRG_SAVE)));
    AnswerItemSold("Canoe");
    ItemSoldOn(h, false, "Tent sale");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, IDC_TRG_SAVE)));
  });
  EXPECT_EQ(Opened(id)->lines[0].itemSold, ItemCode("Canoe"));
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// A sale of 150.00 on 06/01 answered "No item" while 399 held the tent
// (120.00) and the canoe (80.00); the canoe's check deleted in the register
// grid. The notice names the sale and says where it is answered again,
// and nothing claims it is asked: in the register of its account, the
// grid's account cell and the form's button "Item Sold..." each ask it,
// saying why; the answer given is the sale's.
TEST_F(ScreenRulesTest, TheNoticeAfterANoItemSalesPurchaseIsDeletedSaysWhereItIsAnswered) {
  auto sale = EntryOn399(-1, kSaleOfNoItem, 15000);
  SetText(sale->transaction.number, "DEP9");
  SetText(sale->transaction.payee, "Gear sale");
  ASSERT_EQ(AddTransaction(&sale->transaction, sale->lines, sale->splits, sale->shares), 1);
  const LONG id = sale->transaction.id;
  std::vector<std::string> shown;
  RunGridOn(101, [&](HWND h) {
    CTransGrid* grid = GridOf(h);
    ClickCell(grid, GridRowOf(grid, "Outfitters"), kColDescription);
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return static_cast<int>(ANSWER_YES);
    });
    ClickOn(h, IDC_TRG_DELETE);
    automation::ClearResponder();
  });
  const auto notice = std::find_if(shown.begin(), shown.end(), [](const std::string& text) {
    return text.find("since this change 399 stands below zero by them") != std::string::npos;
  });
  ASSERT_NE(notice, shown.end()) << testing::PrintToString(shown);
  EXPECT_NE(notice->find("so each is to be answered again, with \"Item Sold...\" (below)"), std::string::npos)
      << *notice;
  EXPECT_EQ(notice->find("asked again:"), std::string::npos) << *notice;
  EXPECT_NE(notice->find("account 101, transaction \"DEP9\", dated 06/01/08, $150.00"), std::string::npos) << *notice;
  EXPECT_NE(notice->find(kHowToNameIt), std::string::npos) << *notice;
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kNoItemAskedAgain);

  const std::string question =
      "Which equipment item does the sale of $150.00 on 06/01/08 bring in? It was answered \"No item\", and 399 "
      "stands below zero by it now. \"No item\" leaves 399 below zero: ($30.00) on 06/01/08.";
  for (const bool form : {false, true}) {
    SCOPED_TRACE(form ? "the form's button" : "the grid's account cell");
    ItemSoldAsked asked;
    RunOn(form, 101, [&](HWND h) {
      AnswerItemSold(form ? kItemGoneLine : "", &asked);
      ItemSoldOn(h, form, "Gear sale");
    });
    EXPECT_EQ(asked.question, question);
  }
  EXPECT_EQ(Opened(id)->lines[0].itemSold, kSaleOfItemGone);
  EXPECT_EQ(automation::PendingExpectations(), std::vector<std::string>{});
}

// Both screens ask which item a sale typed on 399 brings in, keep the
// entry open and unsaved when the question is cancelled, and save the
// item chosen.
TEST_F(ScreenRulesTest, BothScreensNameTheItemASaleBringsIn) {
  const LONG tent = ItemCode("Tent");
  const Entry sale{"Tent sale", 101, "Deposit", "60.00", "399"};
  for (bool form : {true, false}) {
    SCOPED_TRACE(form ? "form" : "grid");
    const int live = TransTable.liveCount;
    const int save = form ? IDC_TRN_POST : IDC_TRG_SAVE;
    auto script = [&](HWND h) {
      if (form) FormType(h, sale, "");
      else GridType(h, sale, "");
      AnswerItemSold("");
      ClickOn(h, save);
      EXPECT_EQ(TransTable.liveCount, live);
      AnswerItemSold("Tent");
      ClickOn(h, save);
      EXPECT_EQ(TransTable.liveCount, live + 1);
    };
    if (form) RunFormOn(101, script);
    else RunGridOn(101, script);
    TransactionRecord t;
    SupportLineRecord stored[kLinesPerTransaction];
    ASSERT_NO_FATAL_FAILURE(LoadLastSaved(t, stored));
    EXPECT_EQ(stored[0].account, kEquipmentAccount);
    EXPECT_EQ(stored[0].factor, -1);
    EXPECT_EQ(stored[0].itemSold, tent);
  }
}

}  // namespace
