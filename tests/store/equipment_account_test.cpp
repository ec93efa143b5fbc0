// Account 399's rule, line by line: the items held on a date, less the
// sales no removal has taken up; a removal writes off what 399 still
// carries for the item.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include <memory>

#include "common/Dates.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUtil.h"
#include "store/TransStore.h"

namespace {

using Item = EquipmentBook::Item;
using Sale = EquipmentBook::Sale;

// Items: purchased, removed, opening value, price, current value.
const Item kCanoeOld{"20070510", "", 10000, 10000, 10000};          // bought before the year
const Item kCanoeOldGone{"20070510", "20080701", 10000, 10000, 0};  // ... removed on July 1st
const Item kBoughtInMarch{"20080315", "", 0, 10000, 10000};
const Item kBoughtAndGone{"20080201", "20080601", 0, 10000, 0};
const Item kTroopCanoeGone{"20070510", "20080701", 45000, 45000, 0};
const Item kTroopRest{"20070510", "", 335000, 335000, 335000};
const Item kDepreciated{"20070510", "", 10000, 10000, 8000};
const Item kLamp{"20070510", "", 5000, 5000, 5000};

EquipmentBook Book(long long opening, std::vector<Item> items, std::vector<Sale> sales) {
  EquipmentBook book;
  book.start = "20080101";
  book.openingBalance = opening;
  book.items = std::move(items);
  book.sales = std::move(sales);
  return book;
}

TEST(EquipmentAccountRule, BalanceOnADate) {
  const struct {
    const char* what;
    EquipmentBook book;
    const char* date;
    long long balance;
  } cases[] = {
      {"before its purchase", Book(0, {kBoughtInMarch}, {}), "20080314", 0},
      {"from its purchase date", Book(0, {kBoughtInMarch}, {}), "20080315", 10000},
      {"a removal moves no month before it", Book(10000, {kCanoeOldGone}, {}), "20080331", 10000},
      {"a removal takes the item out", Book(10000, {kCanoeOldGone}, {}), "20080701", 0},
      {"an item bought in the year carries its price until removed", Book(0, {kBoughtAndGone}, {}), "20080531",
       10000},
      {"... and nothing after", Book(0, {kBoughtAndGone}, {}), "20080601", 0},
      {"a sale takes its amount out", Book(10000, {kCanoeOldGone}, {{"20080601", 6000}}), "20080630", 4000},
      {"the removal after it writes off the rest only", Book(10000, {kCanoeOldGone}, {{"20080601", 6000}}),
       "20080701", 0},
      {"a removal takes up a sale of its own day", Book(10000, {kCanoeOldGone}, {{"20080701", 6000}}),
       "20080701", 0},
      {"a sale above the value leaves a gain", Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000}}),
       "20080701", 335000},
      {"... and before the removal 399 is the sale's figure",
       Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000}}), "20080630", 330000},
      {"a sale after the removal is not taken up", Book(15000, {kCanoeOldGone, kLamp}, {{"20080801", 3000}}),
       "20080831", 2000},
      {"a sale the old year carried", Book(4000, {kCanoeOld}, {}), "20080601", 4000},
      {"... is taken up by the removal", Book(4000, {kCanoeOldGone}, {}), "20080701", 0},
      {"a held item's value change counts from the year's first day", Book(10000, {kDepreciated}, {}), "20080101",
       8000},
      {"a date before the year gives the opening balance", Book(10000, {kDepreciated}, {}), "20071231", 10000},
      {"... and before the item was bought, nothing", Book(10000, {kDepreciated}, {}), "20070509", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.book.BalanceThrough(c.date), c.balance) << c.what;
}

TEST(EquipmentAccountRule, WhatTheYearWroteOffAndCarries) {
  const struct {
    const char* what;
    EquipmentBook book;
    long long valueChange, now, carried;
  } cases[] = {
      {"a removal writes off the value", Book(10000, {kCanoeOldGone}, {}), 10000, 0, 0},
      {"after a sale, only what 399 still carries", Book(10000, {kCanoeOldGone}, {{"20080601", 6000}}), 4000, 0, 0},
      {"a sale above the value is a gain", Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000}}),
       -5000, 335000, 0},
      {"a sale without a removal writes nothing off", Book(10000, {kCanoeOld}, {{"20080601", 6000}}), 0, 4000, 0},
      {"a depreciation", Book(10000, {kDepreciated}, {}), 2000, 8000, 0},
      {"an item bought and removed in the year", Book(0, {kBoughtAndGone}, {}), 10000, 0, 0},
      {"a carried sale taken up", Book(4000, {kCanoeOldGone}, {}), 4000, 0, 6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.book.ValueChange("20080101", "20081231"), c.valueChange);
    EXPECT_EQ(c.book.BalanceNow(), c.now);
    EXPECT_EQ(c.book.CarriedSales(), c.carried);
  }
}

// The fixture's year holds the tent (bought in 2007 for 150.00, valued at
// 120.00) and the canoe bought on 12 April for 80.00: 399 stands at 200.00.
using fixture::FiscalYear;

// The canoe sold for 60.00 by a deposit on `date` whose line is 399.
void SellTheCanoe(const char* date) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, (date[4] - '0') * 10 + date[5] - '1', date, 1,
                                                   6000, "DEP9", "Canoe sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = 6000;
  d->lines[0].factor = -1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

long long BalanceThrough(const char* date) {
  int activity = 0;
  EXPECT_EQ(SumAcctActivity(kEquipmentAccount, 'A', 0, date, nullptr, &activity), 1);
  return FiscalYear::Account(kEquipmentAccount).openingBalance + static_cast<long long>(activity);
}

// Answers every question with `answer`, or with its default answer when
// that is 0, and keeps the questions about accounts.
class Answers : public QuestionPresenter {
 public:
  explicit Answers(int answer) : answer_(answer) { SetQuestionPresenter(this); }
  ~Answers() override { SetQuestionPresenter(nullptr); }
  int Ask(const QuestionLayout& layout) override {
    if (layout.text.rfind("Reset account", 0) == 0) asked.push_back(layout.text);
    return answer_ ? answer_ : layout.defaultAnswer;
  }
  std::vector<std::string> asked;

 private:
  int answer_;
};

// The check answering every question with `answer` (0: its default); the
// questions asked about accounts.
std::vector<std::string> Check(int answer) {
  Answers answers(answer);
  automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  automation::ClearResponder();
  return answers.asked;
}

TEST(EquipmentAccount, ASaleAndTheRemovalAfterItTakeTheItemOutOnce) {
  FiscalYear fy;
  SellTheCanoe("20080601");
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  // The removal writes off the 20.00 399 still carried for the canoe.
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  const struct {
    const char* date;
    long long balance;
  } months[] = {{"20080331", 12000}, {"20080531", 20000}, {"20080630", 14000}, {"20080731", 12000}};
  for (const auto& m : months) EXPECT_EQ(BalanceThrough(m.date), m.balance) << m.date;
  // The tent's 30.00 and the canoe's 20.00 are the year's loss of value.
  int change = 0;
  ASSERT_EQ(GetEquipValueChange(FiscalStartDate, FiscalEndDate, &change), 1);
  EXPECT_EQ(change, 5000);
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
}

TEST(EquipmentAccount, ARemovalMovesNoMonthBeforeIt) {
  FiscalYear fy;
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080630"), 20000);
  EXPECT_EQ(BalanceThrough("20080701"), 12000);
  std::map<int, std::array<int, 12>> months;
  ASSERT_EQ(SumActivityByMonth(&months), 1);
  EXPECT_EQ(months[kEquipmentAccount][3], 8000);   // April: the canoe bought
  EXPECT_EQ(months[kEquipmentAccount][5], 0);      // June: still held
  EXPECT_EQ(months[kEquipmentAccount][6], -8000);  // July: removed
}

TEST(EquipmentAccount, ASaleEnteredAfterTheRemovalItBelongsToKeepsTheAccountOnItsRule) {
  FiscalYear fy;
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  SellTheCanoe("20080615");  // dated before the removal, which takes it up
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080620"), 14000);
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  // Its deletion puts back the whole write-off.
  ASSERT_EQ(DeleteTransaction(NextTransId - 1, 0), 1);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080620"), 20000);
}

TEST(EquipmentAccount, TheCheckRebuildsTheAccountFromItsItemsAndOnlyAYesResetsIt) {
  FiscalYear fy;
  // The tent's value damaged in its file: 100.00 instead of 120.00.
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
  const int row = EquipTable.byDescription[static_cast<size_t>(pos)];
  EquipmentRecord tent;
  ASSERT_EQ(ReadRecord(EquipFile, tent, row), 1);
  tent.currentValue = 10000;
  ASSERT_EQ(WriteRecord(EquipFile, tent, row), 1);
  const std::string question = "Reset account 399/Equipment from $200.00 to $180.00";
  for (int answer : {0, static_cast<int>(ANSWER_YES)}) {
    const std::vector<std::string> asked = Check(answer);
    ASSERT_EQ(asked.size(), 1u) << answer;
    EXPECT_EQ(asked[0].rfind(question, 0), 0u) << asked[0];
    // The default answer keeps net worth as it stands.
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), answer ? 18000 : 20000) << answer;
  }
  EXPECT_EQ(FiscalYear::Account(kEquipmentAccount).openingBalance, 15000);
}

}  // namespace
