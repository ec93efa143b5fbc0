// Account 399's rule, line by line: each item counts at its value less the
// sales tied to it until its removal, which writes off what is left; a sale
// tied to no item lowers 399 for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <memory>

#include "common/Dates.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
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
#include "store/WriteFailures.h"
#include "store/Xfer.h"
#include "store/StoreUndo.h"
#include "support/WrittenApart.h"

namespace {

// The way to name a sale the notices give: one both screens offer on a
// stored sale, the grid too, where a row left as it was is not saved.
const char* const kHowToNameIt =
    "\"Item Sold...\" asks again which item it brings in: in the register of its account (Edit > Accounts..., the "
    "account, Register), a button of the transaction form once the sale is chosen, and on the menu of the sale's "
    "account cell in the register grid (a right click).";

using Item = EquipmentBook::Item;
using Sale = EquipmentBook::Sale;

// Items: purchased, removed, opening value, price, current value, row.
const Item kCanoeOld{"20070510", "", 10000, 10000, 10000, 0};          // bought before the year
const Item kCanoeOldGone{"20070510", "20080701", 10000, 10000, 10000, 0};  // ... removed on July 1st
const Item kBoughtInMarch{"20080315", "", 0, 10000, 10000, 0};
const Item kBoughtAndGone{"20080201", "20080601", 0, 10000, 10000, 0};
const Item kTroopCanoeGone{"20070510", "20080701", 45000, 45000, 45000, 0};
const Item kTroopRest{"20070510", "", 335000, 335000, 335000, 1};
const Item kDepreciated{"20070510", "", 10000, 10000, 8000, 0};
const Item kDepreciatedGone{"20070510", "20081101", 10000, 10000, 8000, 0};  // changed, then removed
const Item kLamp{"20070510", "", 5000, 5000, 5000, 1};
const Item kTentGone{"20070510", "20080701", 10000, 10000, 10000, 1};
// Removed before the removal kept the value: its value read 0.
const Item kZeroedGone{"20070510", "20080701", 10000, 10000, 0, 0};
// Bought on the year's first day; an opening value the previous version
// may have left.
const Item kFirstDayGone{"20080101", "20080601", 12000, 10000, 0, 0};
// An opening value below zero (a damaged or hand-mended file) opens the
// item at nothing.
const Item kNegativeOpening{"20070510", "", -5000, 10000, 10000, 0};
constexpr int kNoItem = EquipmentBook::kNoItem;
constexpr int kItemGone = EquipmentBook::kItemGone;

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
      {"an item bought in the year carries its value until removed", Book(0, {kBoughtAndGone}, {}), "20080531",
       10000},
      {"... and nothing after", Book(0, {kBoughtAndGone}, {}), "20080601", 0},
      {"a sale tied to the item takes its amount out", Book(10000, {kCanoeOldGone}, {{"20080601", 6000, 0}}),
       "20080630", 4000},
      {"the removal after it writes off the rest only", Book(10000, {kCanoeOldGone}, {{"20080601", 6000, 0}}),
       "20080701", 0},
      {"a sale on the removal's day", Book(10000, {kCanoeOldGone}, {{"20080701", 6000, 0}}), "20080701", 0},
      {"a sale above the value leaves a gain",
       Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000, 0}}), "20080701", 335000},
      {"... and before the removal the item's share stops at zero",
       Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000, 0}}), "20080630", 335000},
      {"a sale above the value, kept in service, leaves a share of zero",
       Book(10000, {kCanoeOld}, {{"20080601", 12000, 0}}), "20080601", 0},
      {"... and a share held before the sale", Book(10000, {kCanoeOld}, {{"20080601", 12000, 0}}), "20080531",
       10000},
      {"a sale of an item no longer in the books leaves 399 alone",
       Book(10000, {kCanoeOld}, {{"20080601", 6000, kItemGone}}), "20080601", 10000},
      {"a sale tied to an item after its removal is a gain and leaves 399 alone",
       Book(15000, {kCanoeOldGone, kLamp}, {{"20080801", 3000, 0}}), "20080831", 5000},
      {"a sale of no item lowers 399 for good", Book(15000, {kCanoeOldGone, kLamp}, {{"20080801", 3000, kNoItem}}),
       "20081231", 2000},
      {"one item's sale is not taken by another's removal",
       Book(20000, {kCanoeOld, kTentGone}, {{"20080601", 6000, 0}}), "20080731", 4000},
      {"a sale of an item the year does not hold lowers 399", Book(10000, {kCanoeOld}, {{"20080601", 6000, 7}}),
       "20080601", 4000},
      {"a sale of no item carried from an earlier year", Book(4000, {kCanoeOld}, {}), "20080601", 4000},
      {"... stays after the removal", Book(4000, {kCanoeOldGone}, {}), "20080701", -6000},
      {"a held item's value change counts from the year's first day", Book(10000, {kDepreciated}, {}), "20080101",
       8000},
      {"a removal after a change of value moves no month before it", Book(10000, {kDepreciatedGone}, {}),
       "20080331", 8000},
      {"an item removed with its value read 0 counts its opening value", Book(10000, {kZeroedGone}, {}),
       "20080630", 10000},
      {"an item bought on the year's first day carries its price", Book(0, {kFirstDayGone}, {}), "20080301",
       10000},
      {"a date before the year gives the opening balance", Book(10000, {kDepreciated}, {}), "20071231", 10000},
      {"an opening value below zero holds nothing before the year", Book(0, {kNegativeOpening}, {}), "20071231", 0},
      {"a sale tied to an item bought after it lowers 399 on its date",
       Book(0, {kBoughtInMarch}, {{"20080301", 6000, 0}}), "20080310", -6000},
      {"... and the item counts its whole value from its purchase",
       Book(0, {kBoughtInMarch}, {{"20080301", 6000, 0}}), "20080315", 4000},
      {"... and before the item was bought, nothing", Book(10000, {kDepreciated}, {}), "20070509", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.book.BalanceThrough(c.date), c.balance) << c.what;
}

// A lantern bought 05/15/06 and removed 06/10/07, before the year began,
// as a converted year may still hold it, beside the canoe: it counts in no
// figure of the year (its opening, any day, the year's value change), so
// the book reads as the canoe's alone. One removed on the year's first day
// opens the year and is written off on that day.
TEST(EquipmentAccountRule, AnItemRemovedBeforeTheYearCountsInNoFigureOfIt) {
  const EquipmentBook alone = Book(10000, {kCanoeOldGone}, {});
  const struct {
    const char* what;
    const char* removed;
    long long opening;    // what the lantern adds to the opening
    long long firstDay;   // 399 at the end of the first day
    long long lostValue;  // over the year
  } cases[] = {
      {"removed before the year", "20070610", 0, 10000, 10000},
      {"removed the day before it began", "20071231", 0, 10000, 10000},
      {"removed on its first day", "20080101", 4000, 10000, 14000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Item lantern{"20060515", c.removed, 4000, 5000, 0, 1};
    const EquipmentBook book = Book(10000 + c.opening, {kCanoeOldGone, lantern}, {});
    EXPECT_EQ(book.OpeningValues(), 10000 + c.opening);
    EXPECT_EQ(book.CarriedSales(), 0);
    EXPECT_EQ(book.BalanceBefore("20080101"), 10000 + c.opening) << "the year's eve";
    EXPECT_EQ(book.BalanceThrough("20080101"), c.firstDay);
    for (const char* date : {"20070601", "20080630", "20080701", "20081231"})
      EXPECT_EQ(book.BalanceThrough(date), alone.BalanceThrough(date) + (date < std::string("20080101") ? c.opening : 0))
          << date;
    EXPECT_EQ(book.ValueChange("20080101", "20081231"), c.lostValue);
    EXPECT_EQ(book.ItemThrough(1, "20071231"), c.opening);
  }
}

// A range's first day opens before what happens on it, and its last day
// closes after: a purchase or a sale on either end falls inside it.
TEST(EquipmentAccountRule, WhatARangeHoldsOnItsEnds) {
  const struct {
    const char* what;
    EquipmentBook book;
    const char* from;
    const char* to;
    long long before, purchases, sales, valueChange;
  } cases[] = {
      {"bought on the last day", Book(0, {kBoughtInMarch}, {}), "20080301", "20080315", 0, 10000, 0, 0},
      {"bought on the first day", Book(0, {kBoughtInMarch}, {}), "20080315", "20080331", 0, 10000, 0, 0},
      {"sold on the last day", Book(10000, {kCanoeOld}, {{"20080601", 6000, 0}}), "20080501", "20080601", 10000, 0,
       6000, 0},
      {"sold on the first day", Book(10000, {kCanoeOld}, {{"20080601", 6000, 0}}), "20080601", "20080630", 10000, 0,
       6000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.book.BalanceBefore(c.from), c.before);
    EXPECT_EQ(c.book.Purchases(c.from, c.to), c.purchases);
    EXPECT_EQ(c.book.Sales(c.from, c.to), c.sales);
    EXPECT_EQ(c.book.ValueChange(c.from, c.to), c.valueChange);
  }
}

TEST(EquipmentAccountRule, WhatTheYearWroteOffAndCarries) {
  const struct {
    const char* what;
    EquipmentBook book;
    long long valueChange, now, carried;
  } cases[] = {
      {"a removal writes off the value", Book(10000, {kCanoeOldGone}, {}), 10000, 0, 0},
      {"after a sale, only what 399 still carries", Book(10000, {kCanoeOldGone}, {{"20080601", 6000, 0}}), 4000, 0,
       0},
      {"a sale above the value is a gain", Book(380000, {kTroopCanoeGone, kTroopRest}, {{"20080601", 50000, 0}}),
       -5000, 335000, 0},
      {"a sale without a removal writes nothing off", Book(10000, {kCanoeOld}, {{"20080601", 6000, 0}}), 0, 4000, 0},
      {"a sale after the removal is a gain", Book(10000, {kCanoeOldGone}, {{"20080801", 3000, 0}}), 7000, 0, 0},
      {"a depreciation", Book(10000, {kDepreciated}, {}), 2000, 8000, 0},
      {"an item bought and removed in the year", Book(0, {kBoughtAndGone}, {}), 10000, 0, 0},
      {"a carried sale of no item", Book(4000, {kCanoeOldGone}, {}), 10000, -6000, 6000},
      {"a sale above the value kept in service: the excess a gain", Book(10000, {kCanoeOld}, {{"20080601", 12000, 0}}),
       -2000, 0, 0},
      {"a sale of an item no longer in the books is a gain",
       Book(10000, {kCanoeOld}, {{"20080601", 6000, kItemGone}}), -6000, 10000, 0},
      {"an opening value below zero carries no sale", Book(0, {kNegativeOpening}, {}), -10000, 10000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.book.ValueChange("20080101", "20081231"), c.valueChange);
    EXPECT_EQ(c.book.BalanceNow(), c.now);
    EXPECT_EQ(c.book.CarriedSales(), c.carried);
  }
}

// What each item counts for, as the Equipment Inventory lists it: the
// items add up to 399 when every sale names its item.
TEST(EquipmentAccountRule, EachItemsShareAddsUpTo399) {
  const EquipmentBook book =
      Book(20000, {kCanoeOld, kTentGone}, {{"20080601", 6000, 0}, {"20080801", 2500, 1}});
  EXPECT_EQ(book.ItemNow(0), 4000);
  EXPECT_EQ(book.ItemNow(1), 0);
  EXPECT_EQ(book.ItemThrough(1, "20080630"), 10000);
  EXPECT_EQ(book.ItemSales(0, "20080531"), 0);
  EXPECT_EQ(book.ItemSales(0, "20081231"), 6000);
  EXPECT_EQ(book.ItemNow(0) + book.ItemNow(1), book.BalanceNow());
  // Sold above its value and kept: its share stays at zero, never below.
  const EquipmentBook above = Book(20000, {kCanoeOld, kTentGone}, {{"20080601", 14000, 0}});
  EXPECT_EQ(above.ItemNow(0), 0);
  EXPECT_EQ(above.ItemNow(0) + above.ItemNow(1), above.BalanceNow());
}

// What a sale, counted as one of no item, leaves 399 at: the lowest 399
// stands at from its day on, the sales of no item after it (by date, then
// transaction and line) left out, and the day it stands so. The canoe
// (100.00, bought before the year) held or removed on July 1st, or sold in
// part on 06/15; the sales of no item of 30.00 (02/01, transaction 1) and
// 80.00 (03/01, transaction 2).
TEST(EquipmentAccountRule, WhatASaleOfNoItemLeaves399At) {
  const Sale a{"20080201", 3000, kNoItem, 1}, b{"20080301", 8000, kNoItem, 2};
  const struct {
    const char* what;
    EquipmentBook book;
    size_t sale;
    long long left;
    const char* day;
  } cases[] = {
      {"the first, the canoe held", Book(10000, {kCanoeOld}, {a, b}), 0, 7000, "20080201"},
      {"the second, the first before it", Book(10000, {kCanoeOld}, {a, b}), 1, -1000, "20080301"},
      {"the first, whatever comes after it", Book(10000, {kCanoeOld}, {b, a}), 1, 7000, "20080201"},
      {"the first, the canoe removed after it", Book(10000, {kCanoeOldGone}, {a, b}), 0, -3000, "20080701"},
      {"the first, the canoe sold in part after it", Book(10000, {kCanoeOld}, {a, {"20080615", 6000, 0, 3}}), 0, 1000,
       "20080615"},
      {"a sale of the canoe, counted as of no item", Book(10000, {kCanoeOld}, {a, {"20080615", 6000, 0, 3}}), 1, 1000,
       "20080615"},
      {"two on one day, by transaction", Book(10000, {kCanoeOld}, {{"20080201", 6000, kNoItem, 5}, {a}}), 1, 7000,
       "20080201"},
      {"a line of the same transaction after its own posting",
       Book(10000, {kCanoeOld}, {{"20080201", 6000, kNoItem, 1, 2}, {"20080201", 5000, kNoItem, 1, -1}}), 0, -1000,
       "20080201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const EquipmentBook::Low low = c.book.LeftBy(c.sale);
    EXPECT_EQ(low.balance, c.left);
    EXPECT_EQ(low.day, c.day);
  }
}

// 399 by a sale on each day it moves (the year's opening first): the sales
// of no item after it left out, and it from its day on, counted as one of
// no item. The book's own sale is taken out first: the sale as the book
// holds it, moved, and one the book does not hold, for nothing, are read
// in the same books. Its lowest from its day on is what it leaves 399 at.
// The canoe (100.00, bought before the year) held, removed on July 1st or
// sold in part on 06/15; the sales of no item of 30.00 (02/01, transaction
// 1) and 80.00 (03/01, transaction 2).
TEST(EquipmentAccountRule, WhatASaleLeaves399AtOnEachDay) {
  const Sale a{"20080201", 3000, kNoItem, 1}, b{"20080301", 8000, kNoItem, 2};
  const Sale canoeSale{"20080615", 6000, 0, 3};
  const struct {
    const char* what;
    EquipmentBook book;
    Sale sale;
    DayBalances days;
    bool held;  // the book holds the sale as given: what it leaves 399 at is the lowest from its day on
  } cases[] = {
      {"the first, the second after it left out", Book(10000, {kCanoeOld}, {a, b}), a,
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080301", 7000}}, true},
      {"the second, the first before it", Book(10000, {kCanoeOld}, {a, b}), b,
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080301", -1000}}, true},
      {"the first, the canoe removed after it", Book(10000, {kCanoeOldGone}, {a, b}), a,
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080301", 7000}, {"20080701", -3000}}, true},
      {"the first moved after the second: the second before it",
       Book(10000, {kCanoeOld}, {a, b}), Sale{"20080401", 3000, kNoItem, 1},
       {{"", 0}, {"20070510", 10000}, {"20080201", 10000}, {"20080301", 2000}, {"20080401", -1000}}, false},
      {"a sale the book does not hold, for nothing at its place", Book(10000, {kCanoeOld}, {a, b}),
       Sale{"20080215", 0, kNoItem, 9},
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080215", 7000}, {"20080301", 7000}}, false},
      {"moved to before the canoe's removal", Book(10000, {kCanoeOldGone}, {a, b}), Sale{"20080620", 3000, kNoItem, 1},
       {{"", 0},
        {"20070510", 10000},
        {"20080201", 10000},
        {"20080301", 2000},
        {"20080620", -1000},
        {"20080701", -11000}},
       false},
      {"a third, the two before it listed out of their order",
       Book(10000, {kCanoeOld}, {b, a, {"20080401", 1000, kNoItem, 3}}), Sale{"20080401", 1000, kNoItem, 3},
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080301", -1000}, {"20080401", -2000}}, true},
      {"after a sale of the canoe, which counts in the canoe's value",
       Book(10000, {kCanoeOld}, {canoeSale, {"20080701", 1000, kNoItem, 4}}), Sale{"20080701", 1000, kNoItem, 4},
       {{"", 0}, {"20070510", 10000}, {"20080615", 4000}, {"20080701", 3000}}, true},
      {"a sale of the canoe, counted as of no item, the canoe held at its whole value",
       Book(10000, {kCanoeOld}, {a, canoeSale}), canoeSale,
       {{"", 0}, {"20070510", 10000}, {"20080201", 7000}, {"20080615", 1000}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DayBalances days = c.book.ByEachDay(c.sale);
    EXPECT_EQ(days, c.days);
    if (!c.held) continue;
    long long lowest = LLONG_MAX;
    for (const auto& [day, balance] : days)
      if (day >= c.sale.date) lowest = std::min(lowest, balance);
    for (size_t k = 0; k < c.book.sales.size(); ++k) {
      if (c.book.sales[k].id == c.sale.id) {
        EXPECT_EQ(c.book.LeftBy(k).balance, lowest) << "what it leaves 399 at";
      }
    }
  }
}

// The fixture's year holds the tent (bought in 2007 for 150.00, valued at
// 120.00, entered by hand) and the canoe bought on 12 April for 80.00: 399
// stands at 200.00.
using fixture::FiscalYear;

int ItemRow(const char* description) {
  int pos = -1;
  EXPECT_EQ(FindEquipItem(0, description, 1, &pos), 1) << description;
  return pos < 0 ? -1 : EquipTable.byDescription[static_cast<size_t>(pos)];
}

// The canoe sold for 60.00 (or `amount`) by a deposit on `date` whose line
// is 399, tied to the item `sold` names (the canoe unless said otherwise);
// its id.
// A deposit of transaction `id` whose line sells on 399 for `amount` on
// `date`, naming `sold`.
std::unique_ptr<TransactionDetail> SaleOn399(LONG id, const char* date, LONG sold, LONG amount,
                                             const char* number = "DEP9", const char* description = "Canoe sale") {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, id, (date[4] - '0') * 10 + date[5] - '1', date, 1, amount, number, description);
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = amount;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = sold;
  return d;
}

LONG SellTheCanoe(const char* date, LONG sold = 0, LONG amount = 6000, const char* number = "DEP9",
                  const char* description = "Canoe sale") {
  const LONG id = NextTransId++;
  auto d = SaleOn399(id, date, sold ? sold : ItemSoldCode(ItemRow("Canoe")), amount, number, description);
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  return id;
}

long long BalanceThrough(const char* date) {
  int activity = 0;
  EXPECT_EQ(SumAcctActivity(kEquipmentAccount, 'A', 0, date, nullptr, &activity), 1);
  return FiscalYear::Account(kEquipmentAccount).openingBalance + static_cast<long long>(activity);
}

// Answers each question with what `answer` says of it (0: its default
// answer), and keeps the questions about accounts.
class Answers : public QuestionPresenter {
 public:
  explicit Answers(std::function<int(const std::string&)> answer) : answer_(std::move(answer)) {
    SetQuestionPresenter(this);
  }
  ~Answers() override { SetQuestionPresenter(nullptr); }
  int Ask(const QuestionLayout& layout) override {
    if (layout.text.rfind("Reset account", 0) == 0) asked.push_back(layout.text);
    const int answer = answer_(layout.text);
    return answer ? answer : layout.defaultAnswer;
  }
  std::vector<std::string> asked;

 private:
  std::function<int(const std::string&)> answer_;
};

// The check answering each question as `answer` says; the questions asked
// about accounts. `shown` (when given) gets the text of each box it showed.
std::vector<std::string> Check(std::function<int(const std::string&)> answer,
                               std::vector<std::string>* shown = nullptr) {
  Answers answers(std::move(answer));
  automation::SetResponder([shown](const automation::ModalInfo& m) {
    if (shown) shown->push_back(m.text);
    return IDOK;
  });
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  automation::ClearResponder();
  return answers.asked;
}
std::vector<std::string> Check(int answer, std::vector<std::string>* shown = nullptr) {
  return Check([answer](const std::string&) { return answer; }, shown);
}

// The canoe sold for 60.00 before, on and after its removal (the buyer's
// money deposited the day after it was handed over): it leaves 399 once,
// and the year's loss of value is the tent's 30.00 and the canoe's 80.00
// less the 60.00 its sale brought, whatever the order.
TEST(EquipmentAccount, ASaleAndTheRemovalTakeTheItemOutOnceInEitherOrder) {
  struct MonthEnd {
    const char* date;
    long long balance;
  };
  const struct {
    const char* what;
    const char* sale;
    const char* removal;
    std::vector<MonthEnd> balances;
  } cases[] = {
      {"sold before", "20080601", "20080701",
       {{"20080331", 12000}, {"20080531", 20000}, {"20080630", 14000}, {"20080731", 12000}}},
      {"sold on the day", "20080701", "20080701", {{"20080630", 20000}, {"20080701", 12000}}},
      {"sold after", "20080615", "20080614", {{"20080613", 20000}, {"20080614", 12000}, {"20080615", 12000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const bool saleFirst = std::string(c.sale) <= c.removal;
    if (saleFirst) {
      SellTheCanoe(c.sale);
      EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);
    }
    ASSERT_TRUE(fixture::TakeOutOfService("Canoe", c.removal));
    if (!saleFirst) SellTheCanoe(c.sale);
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
    for (const MonthEnd& m : c.balances) EXPECT_EQ(BalanceThrough(m.date), m.balance) << m.date;
    int change = 0;
    ASSERT_EQ(GetEquipValueChange(FiscalStartDate, FiscalEndDate, &change), 1);
    EXPECT_EQ(change, 5000);
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  }
}

TEST(EquipmentAccount, OneItemsSaleIsNotTakenByAnothersRemoval) {
  FiscalYear fy;
  SellTheCanoe("20080601");
  ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080701"));
  // The canoe held at 80.00 less its 60.00; the tent gone.
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 2000);
  EXPECT_EQ(BalanceThrough("20080731"), 2000);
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
  const LONG id = SellTheCanoe("20080615");  // dated before the removal, which takes it up
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080620"), 14000);
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  // Changed as the screens change it, loaded and saved, it stays the
  // canoe's: 50.00 brought in, 30.00 written off.
  int row = -1;
  ASSERT_EQ(FindTransactionRow(id, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  d->transaction.amount = d->lines[0].amount = 5000;
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080620"), 15000);
  // Its deletion puts back the whole write-off.
  ASSERT_EQ(DeleteTransaction(id, 0), 1);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080620"), 20000);
}

// A deleted item's row may serve another item later: its sales name none.
TEST(EquipmentAccount, ADeletedItemLeavesNoSaleTiedToItsRow) {
  FiscalYear fy;
  const int tent = ItemRow("Tent");
  const LONG id = SellTheCanoe("20080601", ItemSoldCode(tent));
  automation::SetResponder([](const automation::ModalInfo&) { return static_cast<int>(ANSWER_YES); });
  ASSERT_EQ(DeleteEquipItemAt(tent), 1);
  automation::ClearResponder();
  SupportLineRecord line;
  ASSERT_EQ(ReadSupportLine(LineKey(id, 0), &line), 1);
  EXPECT_EQ(line.itemSold, kItemUntied);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 2000);  // the canoe, less a sale of no item
}

// A lantern entered in Equipment Information bought and removed before
// the year (then deleted), and the tent (opening 150.00, valued at 120.00)
// given a removal date before the year or on its first day: 399 opens with
// what the items count for in the year, an item removed before it nothing,
// and the check finds nothing to ask. The year's value change is the
// register's depreciation row.
TEST(EquipmentAccount, AnItemRemovedBeforeTheYearMoves399sOpeningByWhatItCountedFor) {
  const auto enterLantern = [] {
    int pos = -1;
    EquipmentRecord lantern;
    ASSERT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &lantern), 1);
    SetText(lantern.description, "Lantern");
    SetText(lantern.purchaseDate, "20060515");
    SetText(lantern.dateRemoved, "20070610");
    lantern.price = lantern.replacementCost = 4000;
    ASSERT_EQ(XferEquipment(1, 1, &pos, nullptr, nullptr, &lantern), 1);
  };
  const struct {
    const char* what;
    std::function<void()> change;
    long long opening, current, lostValue;
  } cases[] = {
      {"nothing", [] {}, 15000, 20000, 3000},
      {"a lantern bought and removed before the year", enterLantern, 15000, 20000, 3000},
      {"the same, deleted",
       [&enterLantern] {
         enterLantern();
         automation::SetResponder([](const automation::ModalInfo&) { return static_cast<int>(ANSWER_YES); });
         ASSERT_EQ(DeleteEquipItemAt(ItemRow("Lantern")), 1);
         automation::ClearResponder();
       },
       15000, 20000, 3000},
      {"the tent removed before the year", [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20071215")); }, 0,
       8000, 0},
      {"the tent removed on its first day", [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080101")); },
       15000, 8000, 15000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    c.change();
    EXPECT_EQ(FiscalYear::Account(kEquipmentAccount).openingBalance, c.opening);
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), c.current);
    int lost = 0;
    ASSERT_EQ(GetEquipValueChange(FiscalStartDate, FiscalEndDate, &lost), 1);
    EXPECT_EQ(lost, c.lostValue);
    EXPECT_EQ(Check(static_cast<int>(ANSWER_NO)), std::vector<std::string>{});
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), c.current);
  }
}

// A sale entered on account 399 itself (factor -1) and a line whose
// transaction is gone: each lowers 399 by its amount, from its date or the
// year's first day, and the check rebuilds the same figure without asking.
TEST(EquipmentAccount, SalesOn399ItselfAndOrphanLinesLowerItByTheirAmount) {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", -1, 6000, "DEP9", "Sale");
  t.account = kEquipmentAccount;
  t.itemSold = kSaleOfNoItem;
  d->lines[0].account = 101;
  d->lines[0].amount = 6000;
  d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 101));
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(BalanceThrough("20080531"), 20000);
  EXPECT_EQ(BalanceThrough("20080601"), 14000);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);

  // A second sale, of no item, whose transaction record is lost.
  const LONG orphan = SellTheCanoe("20080901", kSaleOfNoItem);
  int row = -1;
  ASSERT_EQ(FindTransactionRow(orphan, &row), 1);
  TransactionRecord lost;
  ASSERT_EQ(ReadRecord(TransFile, lost, row), 1);
  lost.status = kStatusDeleted;
  ASSERT_TRUE(WriteRecord(Apart(), TransFile, lost, row));
  TransTable.keys[static_cast<size_t>(row)].status = kStatusDeleted;
  // January: the tent at 120.00, less the orphan's 60.00.
  EXPECT_EQ(BalanceThrough("20080131"), 6000);
}

// The tent's value damaged in its file: 100.00 instead of 120.00.
void DamageTheTentsValue() {
  const int row = ItemRow("Tent");
  EquipmentRecord tent;
  ASSERT_EQ(ReadRecord(EquipFile, tent, row), 1);
  tent.currentValue = 10000;
  ASSERT_TRUE(WriteRecord(Apart(), EquipFile, tent, row));
}

TEST(EquipmentAccount, TheCheckRebuildsTheAccountFromItsItemsAndOnlyAYesResetsIt) {
  FiscalYear fy;
  ASSERT_NO_FATAL_FAILURE(DamageTheTentsValue());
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

// Yes To All said to an earlier account does not reach 399: its question
// is asked on its own, and its default keeps net worth.
TEST(EquipmentAccount, YesToAllLeaves399ToItsOwnQuestion) {
  FiscalYear fy;
  ASSERT_NO_FATAL_FAILURE(DamageTheTentsValue());
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(101, &pos), 1);
  const int acctRow = AcctTable.byNumber[static_cast<size_t>(pos)];
  AccountRecord checking;
  ASSERT_EQ(ReadRecord(AcctFile, checking, acctRow), 1);
  const LONG right = checking.currentBalance;
  checking.currentBalance += 100;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, checking, acctRow));
  const std::vector<std::string> asked = Check([](const std::string& q) {
    return q.rfind("Reset account 101", 0) == 0 ? static_cast<int>(ANSWER_YESTOALL) : 0;
  });
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].rfind("Reset account 399/Equipment from $200.00 to $180.00", 0), 0u) << asked[1];
  EXPECT_EQ(FiscalYear::Balance(101), right);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 20000);
}

// The canoe's check (transaction 3: its line on 399 buys the canoe)
// turned into a deposit, as the form or the grid save it with the line
// naming `sold`: the line is a sale now, and the save deletes the canoe.
void TurnTheCanoesCheckIntoASale(LONG sold) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(d->lines[0].account, kEquipmentAccount);
  d->transaction.factor = 1;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = sold;
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// A lantern of 30.00 entered by hand; its equipment row.
int EnterALantern() {
  EquipmentRecord lantern;
  SetText(lantern.description, "Lantern");
  SetText(lantern.purchaseDate, "20080701");
  lantern.price = lantern.currentValue = 3000;
  lantern.quantity = 1;
  int row = -1;
  EXPECT_EQ(AddEquipItem(&lantern, 0, &row), 1);
  return row;
}

// The link the store wrote for the sale line of transaction `id`.
LONG StoredLink(LONG id) {
  SupportLineRecord line;
  EXPECT_EQ(ReadSupportLine(LineKey(id, 0), &line), 1);
  return line.itemSold;
}

// Whatever link a caller hands the store with a posting, the store writes
// one that names an item the sale could bring in on its date, or an answer
// that names none.
TEST(EquipmentAccount, TheStoreWritesNoLinkNamingNoLiveItem) {
  const struct {
    const char* what;
    std::function<void()> before;
    const char* date;
    int factor;  // of the line on 399
    LONG handed;
    bool kept;  // else written as not named yet
  } cases[] = {
      {"the tent, held", [] {}, "20080601", -1, ItemSoldCode(0), true},
      {"no item", [] {}, "20080601", -1, kSaleOfNoItem, true},
      {"an item no longer in the books", [] {}, "20080601", -1, kSaleOfItemGone, true},
      {"untied since", [] {}, "20080601", -1, kItemUntied, true},
      {"a row no item ever took", [] {}, "20080601", -1, ItemSoldCode(17), false},
      {"a deleted row inside the file",
       [] {
         automation::SetResponder([](const automation::ModalInfo&) { return static_cast<int>(ANSWER_YES); });
         EXPECT_EQ(DeleteEquipItemAt(0), 1);
         automation::ClearResponder();
       },
       "20080601", -1, ItemSoldCode(0), false},
      {"the canoe, bought after the sale", [] {}, "20080310", -1, ItemSoldCode(1), false},
      {"the canoe, on its purchase day", [] {}, "20080412", -1, ItemSoldCode(1), true},
      {"a code no answer has", [] {}, "20080601", -1, -8, false},
      {"a purchase names no item", [] {}, "20080601", 1, ItemSoldCode(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    ASSERT_EQ(ItemRow("Tent"), 0);
    ASSERT_EQ(ItemRow("Canoe"), 1);
    c.before();
    auto d = std::make_unique<TransactionDetail>();
    const LONG id = NextTransId++;
    TransactionRecord& t = fixture::StartTransaction(*d, id, c.date[5] - '1', c.date, -c.factor, 6000, "DEP9", "Sale");
    SetText(t.remarks, "Stove");
    d->lines[0].account = kEquipmentAccount;
    d->lines[0].amount = 6000;
    d->lines[0].factor = c.factor;
    d->lines[0].itemSold = c.handed;
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
    EXPECT_EQ(StoredLink(id), c.kept ? c.handed : kItemNotNamedYet);
  }
  {
    // A check whose line 0 buys a stove and whose line 1 names the row the
    // stove takes: what the transaction itself bought is no item it sells.
    FiscalYear fy;
    auto d = std::make_unique<TransactionDetail>();
    const LONG id = NextTransId++;
    TransactionRecord& t = fixture::StartTransaction(*d, id, 5, "20080601", -1, 2000, "1234", "Camp store");
    t.multiLine = 1;
    for (int i = 0; i < 2; ++i) {
      d->lines[i].account = kEquipmentAccount;
      d->lines[i].amount = i == 0 ? 5000 : 3000;
      d->lines[i].factor = i == 0 ? 1 : -1;
      SetText(d->lines[i].remarks, "Stove");
    }
    d->lines[1].itemSold = ItemSoldCode(2);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
    ASSERT_EQ(ItemRow("Stove"), 2);
    SupportLineRecord line;
    ASSERT_EQ(ReadSupportLine(LineKey(id, 1), &line), 1);
    EXPECT_EQ(line.itemSold, kItemNotNamedYet);
  }
  // The sale's own save deletes the canoe: the canoe's link would name
  // the lantern entered next, in the canoe's row.
  FiscalYear fy;
  const int canoe = ItemRow("Canoe");
  ASSERT_NO_FATAL_FAILURE(TurnTheCanoesCheckIntoASale(ItemSoldCode(canoe)));
  EXPECT_EQ(StoredLink(3), kItemNotNamedYet);
  EXPECT_EQ(EnterALantern(), canoe);
  // The tent 120.00 and the lantern 30.00, less the sale of no item.
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 7000);
  EXPECT_EQ(BalanceThrough("20080331"), 12000);
  EXPECT_EQ(BalanceThrough(FiscalEndDate), 7000);
}

// What a sale dated `date` of transaction `id` may bring in, by
// description.
std::vector<std::string> Candidates(const char* date, LONG id) {
  std::vector<ItemForSale> items;
  EXPECT_EQ(ItemsASaleMayBringIn(date, id, &items), 1);
  std::vector<std::string> out;
  for (const ItemForSale& i : items) out.push_back(i.description);
  return out;
}

// The items a sale may bring in: bought on or before its date, held or
// removed with no sale naming them, and none its own transaction bought.
TEST(EquipmentAccount, ASaleMayBringInWhatCouldBeSoldOnItsDate) {
  using Names = std::vector<std::string>;
  const LONG another = 99;  // a transaction that bought nothing
  const struct {
    const char* what;
    std::function<void()> before;
    const char* date;
    LONG id;
    Names items;
  } cases[] = {
      {"before the canoe was bought", [] {}, "20080310", another, {"Tent"}},
      {"on the day the canoe was bought", [] {}, "20080412", another, {"Tent", "Canoe"}},
      {"the canoe's own transaction", [] {}, "20080601", 3, {"Tent"}},
      {"the canoe sold in part, still held", [] { SellTheCanoe("20080501"); }, "20080601", another,
       {"Tent", "Canoe"}},
      {"the canoe removed with no sale", [] { EXPECT_TRUE(fixture::TakeOutOfService("Canoe", "20080501")); },
       "20080601", another, {"Tent", "Canoe"}},
      {"the canoe removed after a sale named it",
       [] {
         SellTheCanoe("20080501");
         EXPECT_TRUE(fixture::TakeOutOfService("Canoe", "20080515"));
       },
       "20080601", another, {"Tent"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    c.before();
    EXPECT_EQ(Candidates(c.date, c.id), c.items);
  }
}

// Asked again what a stored sale brings in, the items stand as they would
// without it: the canoe it sold is held at its whole value on its date, and
// still offered once removed, the sale naming it being this very one.
TEST(EquipmentAccount, ASaleAskedAgainIsOfferedTheItemsAsTheyStoodWithoutIt) {
  FiscalYear fy;
  const LONG sale = SellTheCanoe("20080501");
  std::vector<ItemForSale> items;
  ASSERT_EQ(ItemsASaleMayBringIn("20080501", sale, &items), 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].description, "Canoe");
  EXPECT_EQ(items[1].counts, 8000);
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080515"));
  EXPECT_EQ(Candidates("20080501", sale), (std::vector<std::string>{"Tent", "Canoe"}));
  EXPECT_EQ(Candidates("20080601", 99), (std::vector<std::string>{"Tent"}));
}

// A sale typed in 399's own register names its item as a line does: it
// takes the canoe's 60.00 out, and the canoe's removal writes off the rest.
TEST(EquipmentAccount, ASaleInTheEquipmentRegisterCountsAgainstTheItemItNames) {
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", -1, 6000, "DEP9", "Sale");
  t.account = kEquipmentAccount;
  t.itemSold = ItemSoldCode(ItemRow("Canoe"));
  d->lines[0].account = 101;
  d->lines[0].amount = 6000;
  d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 101));
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  EXPECT_EQ(BalanceThrough("20080630"), 14000);
  EXPECT_EQ(BalanceThrough("20080701"), 12000);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
}

// The canoe (80.00) sold for 90.00 and kept: it counts for nothing, never
// less, and the 10.00 beyond its value is a gain; the check agrees.
TEST(EquipmentAccount, AnItemSoldAboveItsValueCountsForNothingAndTheRestIsAGain) {
  FiscalYear fy;
  const int canoe = ItemRow("Canoe");
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 9000, "DEP9", "Canoe sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = 9000;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = ItemSoldCode(canoe);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080531"), 20000);
  EXPECT_EQ(BalanceThrough("20080601"), 12000);
  EquipmentBook book;
  ASSERT_EQ(ReadEquipmentBook(&book), 1);
  EXPECT_EQ(book.ItemNow(canoe), 0);
  int change = 0;
  ASSERT_EQ(GetEquipValueChange(FiscalStartDate, FiscalEndDate, &change), 1);
  EXPECT_EQ(change, 3000 - 1000);  // the tent's 30.00 lost, the canoe's 10.00 gained
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
}

// The texts of `shown` that hold `part`.
std::vector<std::string> With(const std::vector<std::string>& shown, const std::string& part);

const char* const kMonthEnds[12] = {"20080131", "20080229", "20080331", "20080430", "20080531", "20080630",
                                    "20080731", "20080831", "20080930", "20081031", "20081130", "20081231"};

// Net worth at the end of `date` as the balance sheet reads the accounts:
// the assets less the card and loan accounts and the reserves.
long long NetWorthThrough(const char* date) {
  long long worth = 0;
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    const AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    const char letter = GetAcctClass(k.number);
    if (k.status == kStatusDeleted || (letter != 'A' && letter != 'L' && letter != 'R')) continue;
    int activity = 0;
    EXPECT_EQ(SumAcctActivity(k.number, letter, 0, date, nullptr, &activity), 1);
    const long long balance = FiscalYear::Account(k.number).openingBalance + static_cast<long long>(activity);
    worth += letter == 'A' ? balance : -balance;
  }
  return worth;
}

// 399 and net worth at every month's end, and 399's activity in each month.
struct MonthEnds {
  std::array<long long, 12> equipment{}, worth{}, activity{};
};
MonthEnds AtMonthEnds() {
  MonthEnds m;
  std::map<int, std::array<int, 12>> months;
  EXPECT_EQ(SumActivityByMonth(&months), 1);
  for (size_t i = 0; i < 12; ++i) {
    m.equipment[i] = BalanceThrough(kMonthEnds[i]);
    m.worth[i] = NetWorthThrough(kMonthEnds[i]);
    m.activity[i] = months[kEquipmentAccount][i];
  }
  return m;
}

// A stove of 50.00 entered by hand in Equipment Information, bought on
// `date`; its row.
int EnterAStove(const char* date) {
  int pos = -1;
  EquipmentRecord stove;
  EXPECT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &stove), 1);
  SetText(stove.description, "Stove");
  SetText(stove.purchaseDate, date);
  stove.price = stove.currentValue = stove.replacementCost = 5000;
  EXPECT_EQ(XferEquipment(1, 1, &pos, nullptr, nullptr, &stove), 1);
  return ItemRow("Stove");
}

// The item of that description loaded in Equipment Information, changed by
// `change` and saved.
void EditItem(const char* description, const std::function<void(EquipmentRecord&)>& change) {
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, description, 1, &pos), 1);
  EquipmentRecord item;
  ASSERT_EQ(XferEquipment(0, 0, &pos, nullptr, nullptr, &item), 1);
  change(item);
  ASSERT_EQ(XferEquipment(1, 0, &pos, nullptr, nullptr, &item), 1);
}

// Transaction `id` loaded as the screens load it, changed by `change` and
// saved in the register of `account`.
void EditTransaction(LONG id, int account, const std::function<void(TransactionDetail&)>& change) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(id), &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  change(*d);
  ASSERT_EQ(XferTransaction(1, account, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// A purchase moved after a sale of its item, in Equipment Information (a
// stove entered by hand, bought 03/01, sold 06/01 for 30.00, its purchase
// moved to 07/01) or by the purchase check's date in a register (the canoe
// bought 04/12, sold 06/01 for 60.00, its check dated 07/15): the sale
// counts on its date as a sale of no item, in 399 and net worth at every
// month's end and in 399's June, and the treasurer is told it is untied.
// The figures are the fixture's own, moved by what the case does.
TEST(EquipmentAccount, APurchaseMovedAfterItsSaleUntiesItAndTheSaleCountsOnItsDate) {
  using Months = std::array<long long, 12>;
  const struct {
    const char* what;
    std::function<LONG()> sell;  // the sale's id
    std::function<void()> move;
    Months equipment, worth;  // what the case moves at each month's end
    long long june;           // what it moves 399's June by
  } cases[] = {
      {"in Equipment Information",
       [] { return SellTheCanoe("20080601", ItemSoldCode(EnterAStove("20080301")), 3000, ""); },
       [] { EditItem("Stove", [](EquipmentRecord& e) { SetText(e.purchaseDate, "20080701"); }); },
       {0, 0, 0, 0, 0, -3000, 2000, 2000, 2000, 2000, 2000, 2000},
       {0, 0, 0, 0, 0, 0, 5000, 5000, 5000, 5000, 5000, 5000},
       -3000},
      {"by the check's date in a register", [] { return SellTheCanoe("20080601"); },
       [] {
         EditTransaction(3, 101, [](TransactionDetail& d) {
           SetText(d.transaction.date, "20080715");
           d.transaction.month = 6;
         });
       },
       {0, 0, 0, -8000, -8000, -14000, -6000, -6000, -6000, -6000, -6000, -6000},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       -6000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const MonthEnds before = AtMonthEnds();
    const LONG sale = c.sell();
    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return IDOK;
    });
    c.move();
    automation::ClearResponder();
    const MonthEnds after = AtMonthEnds();
    for (size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(after.equipment[i] - before.equipment[i], c.equipment[i]) << "399 at " << kMonthEnds[i];
      EXPECT_EQ(after.worth[i] - before.worth[i], c.worth[i]) << "net worth at " << kMonthEnds[i];
    }
    EXPECT_EQ(after.activity[5] - before.activity[5], c.june);
    const std::vector<std::string> told = With(shown, "bought after them");
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(shown);
    EXPECT_NE(told[0].find("dated 06/01/08"), std::string::npos) << told[0];
    EXPECT_TRUE(IsUntied(StoredLink(sale)));
    // The check agrees with the figures, and names the sale.
    shown.clear();
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES), &shown), std::vector<std::string>{});
    EXPECT_EQ(With(shown, "name no equipment item since").size(), 1u);
  }
}

// The canoe's check moved from checking to savings after the canoe's sale:
// the store posts it anew under its id, and the canoe stays what it was
// (with the inventory number given it), its sale still its, and no one is
// told the canoe was deleted. Its removal then writes off only what 399
// still holds for it.
TEST(EquipmentAccount, ACheckMovedToAnotherAccountKeepsItsItemAndItsSales) {
  FiscalYear fy;
  EditItem("Canoe", [](EquipmentRecord& e) { SetText(e.inventoryId, "C-7"); });
  const LONG sale = SellTheCanoe("20080601");
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    shown.push_back(m.text);
    return IDOK;
  });
  EditTransaction(3, 201, [](TransactionDetail& d) { d.transaction.account = 201; });
  automation::ClearResponder();
  EXPECT_EQ(With(shown, "no longer name an equipment item"), std::vector<std::string>{});
  const int canoe = ItemRow("Canoe");
  EXPECT_EQ(StoredLink(sale), ItemSoldCode(canoe));
  EquipmentRecord item;
  ASSERT_EQ(ReadRecord(EquipFile, item, canoe), 1);
  EXPECT_STREQ(item.inventoryId, "C-7");
  EXPECT_EQ(item.lineKey, LineKey(3, 0));
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000 + 8000 - 6000);
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080701"));
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
  EXPECT_EQ(BalanceThrough("20080630"), 14000);
  EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
  EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 12000);
}

// The canoe's check dated `date` (its month following) and saved in the
// register of `account`, which it moves to: to savings, the store posts it
// anew under its id.
void DateTheCanoesCheck(const char* date, int account = 101) {
  EditTransaction(3, account, [date, account](TransactionDetail& d) {
    SetText(d.transaction.date, date);
    d.transaction.month = (date[4] - '0') * 10 + date[5] - '1';
    d.transaction.account = account;
  });
}

// A sale on 06/01 of an item whose purchase a case moves, each way the
// treasurer can move it.
struct PurchaseMove {
  const char* what;
  const char* item;
  const char* bought;          // the item's purchase date
  std::function<LONG()> sell;  // the sale's id
  std::function<void(const char*)> move;
  long long held;  // 399 at the year's end, the item removed: what is still held
};
std::vector<PurchaseMove> PurchaseMoves() {
  return {
      {"in Equipment Information", "Stove", "20080301",
       [] { return SellTheCanoe("20080601", ItemSoldCode(EnterAStove("20080301")), 3000, ""); },
       [](const char* date) { EditItem("Stove", [date](EquipmentRecord& e) { SetText(e.purchaseDate, date); }); },
       20000},
      {"by the check's date in a register", "Canoe", "20080412", [] { return SellTheCanoe("20080601"); },
       [](const char* date) { DateTheCanoesCheck(date); }, 12000},
      // Moved to savings with its new date in one save, and back to checking
      // with the old one: posted anew each time.
      {"by the check's date, the check moved to another account with it", "Canoe", "20080412",
       [] { return SellTheCanoe("20080601"); },
       [](const char* date) { DateTheCanoesCheck(date, std::string(date) == "20080412" ? 101 : 201); }, 12000},
  };
}

// Whether the sale of transaction `id` is among those an untie left naming
// no item.
bool Untied(LONG id) {
  std::vector<EquipmentSettle::Posting> untied;
  EXPECT_EQ(SalesUntiedSince(&untied), 1);
  return std::any_of(untied.begin(), untied.end(), [id](const EquipmentSettle::Posting& s) { return s.id == id; });
}

// A purchase moved after a sale of its item unties the sale; moved back,
// the move is undone: the sale names the item again, untold, and the
// item's removal on 11/15 writes off only what 399 still holds for it. 399,
// net worth and 399's activity at every month's end are the ledger's: those
// of the same books whose purchase never moved (at the year's end 399 holds
// what is still held: the tent, and the canoe when the stove was sold), and
// the check finds nothing to mend or name.
TEST(EquipmentAccount, APurchaseMovedAfterItsSaleAndBackTiesTheSaleAgain) {
  for (const PurchaseMove& c : PurchaseMoves()) {
    SCOPED_TRACE(c.what);
    MonthEnds ledger;
    {
      FiscalYear fy;
      c.sell();
      ASSERT_TRUE(fixture::TakeOutOfService(c.item, "20081115"));
      ledger = AtMonthEnds();
    }
    EXPECT_EQ(ledger.equipment[11], c.held);
    FiscalYear fy;
    const LONG sale = c.sell();
    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return IDOK;
    });
    c.move("20080801");
    EXPECT_EQ(With(shown, "bought after them").size(), 1u) << testing::PrintToString(shown);
    EXPECT_TRUE(Untied(sale));
    shown.clear();
    c.move(c.bought);
    automation::ClearResponder();
    EXPECT_EQ(shown, std::vector<std::string>{});
    EXPECT_FALSE(Untied(sale));
    EXPECT_EQ(StoredLink(sale), ItemSoldCode(ItemRow(c.item)));
    ASSERT_TRUE(fixture::TakeOutOfService(c.item, "20081115"));
    const MonthEnds after = AtMonthEnds();
    for (size_t i = 0; i < 12; ++i) {
      EXPECT_EQ(after.equipment[i], ledger.equipment[i]) << "399 at " << kMonthEnds[i];
      EXPECT_EQ(after.worth[i], ledger.worth[i]) << "net worth at " << kMonthEnds[i];
      EXPECT_EQ(after.activity[i], ledger.activity[i]) << "399's activity in month " << i + 1;
    }
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES), &shown), std::vector<std::string>{});
    EXPECT_EQ(With(shown, "399"), std::vector<std::string>{});
  }
}

// A purchase moved onto its sale's own date is still what the sale may
// bring in: the sale stays tied, untold. Moved after it and then back onto
// that date, the sale is tied again.
TEST(EquipmentAccount, APurchaseOnItsSalesOwnDateKeepsTheSaleTied) {
  for (const PurchaseMove& c : PurchaseMoves()) {
    for (const bool afterFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (afterFirst ? ", moved after the sale first" : ""));
      FiscalYear fy;
      const LONG sale = c.sell();
      std::vector<std::string> shown;
      automation::SetResponder([&shown](const automation::ModalInfo& m) {
        shown.push_back(m.text);
        return IDOK;
      });
      if (afterFirst) c.move("20080602");
      c.move("20080601");
      automation::ClearResponder();
      EXPECT_EQ(With(shown, "bought after them").size(), afterFirst ? 1u : 0u);
      EXPECT_EQ(StoredLink(sale), ItemSoldCode(ItemRow(c.item)));
    }
  }
}

// A sale is named with its number and description as the screens show
// them: a text holding a double quote is not put between quotes, which
// would read as a quote doubled.
TEST(EquipmentAccount, ASaleIsNamedWithItsWordsAsTheScreensShowThem) {
  const struct {
    const char* number;
    const char* description;
    const char* named;
  } cases[] = {
      {"DEP9", "Canoe sale", "account 101, transaction \"DEP9\", dated 06/01/08, $60.00, \"Canoe sale\""},
      {"DEP9", "\"Big\" canoe", "account 101, transaction \"DEP9\", dated 06/01/08, $60.00, \"Big\" canoe"},
      {"DEP9", "Canoe \"Big\"", "account 101, transaction \"DEP9\", dated 06/01/08, $60.00, Canoe \"Big\""},
      {"\"9\"", "Canoe sale", "account 101, transaction \"9\", dated 06/01/08, $60.00, \"Canoe sale\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    FiscalYear fy;
    const LONG id = SellTheCanoe("20080601", 0, 6000, c.number, c.description);
    EXPECT_EQ(DescribeSale({id, 0}), c.named);
  }
}

// A sale without a number is told by its date, amount and description.
TEST(EquipmentAccount, ASaleWithoutANumberIsToldByItsDateAmountAndDescription) {
  FiscalYear fy;
  SellTheCanoe("20080601", 0, 6000, "");
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    shown.push_back(m.text);
    return IDOK;
  });
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  automation::ClearResponder();
  const std::vector<std::string> told = With(shown, "no longer name an equipment item");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("account 101, dated 06/01/08, $60.00, \"Canoe sale\""), std::string::npos) << told[0];
  EXPECT_EQ(told[0].find("transaction \"\""), std::string::npos) << told[0];
}

// The texts of `shown` that hold `part`.
std::vector<std::string> With(const std::vector<std::string>& shown, const std::string& part) {
  std::vector<std::string> out;
  for (const std::string& text : shown)
    if (text.find(part) != std::string::npos) out.push_back(text);
  return out;
}

// A deletion that unties sales tells which sales no longer name an item,
// and that "Item Sold..." in either screen asks again; one that unties none
// tells nothing.
TEST(EquipmentAccount, ADeletionThatUntiesSalesTellsWhichOnes) {
  const std::string sale = "account 101, transaction \"DEP9\", dated 06/01/08, $60.00";
  const struct {
    const char* what;
    const char* sold;  // the item the sale names; null: no sale
    std::function<int()> remove;
  } cases[] = {
      {"the canoe's purchase deleted", "Canoe", [] { return DeleteTransaction(3, 0); }},
      {"the tent deleted", "Tent", [] { return DeleteEquipItemAt(ItemRow("Tent")); }},
      {"the canoe's purchase changed into a sale", "Canoe",
       [] {
         TurnTheCanoesCheckIntoASale(kSaleOfNoItem);
         return 1;
       }},
      {"the tent deleted, no sale named it", nullptr, [] { return DeleteEquipItemAt(ItemRow("Tent")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const LONG id = c.sold ? SellTheCanoe("20080601", ItemSoldCode(ItemRow(c.sold))) : 0;
    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return static_cast<int>(ANSWER_YES);
    });
    ASSERT_EQ(c.remove(), 1);
    automation::ClearResponder();
    const std::vector<std::string> told = With(shown, "no longer name an equipment item");
    if (!c.sold) {
      EXPECT_EQ(told, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(sale), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(kHowToNameIt), std::string::npos)
        << told[0];
    EXPECT_EQ(StoredLink(id), kItemUntied);
  }
}

// A link the store would not write (naming no live item, written before
// the store kept links sound, or an item bought after the sale) is untied
// by the check, which tells of it; 399 keeps its figure. The next checks
// name the sale, untied and not named since, with the way to name it.
TEST(EquipmentAccount, TheCheckUntiesALinkTheStoreWouldNotWriteAndNamesItUntilNamed) {
  const struct {
    LONG stale;
    const char* date;
    const char* told;
  } cases[] = {
      {ItemSoldCode(17), "20080601", "named an equipment item no longer in these books"},
      {-8, "20080601", "named an equipment item no longer in these books"},
      {ItemSoldCode(1), "20080310", "named an equipment item bought after it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stale);
    FiscalYear fy;
    const LONG id = SellTheCanoe(c.date);
    SupportLineRecord line;
    int row = -1;
    for (int r = 0; r < SupportTable.rowCount && row < 0; ++r)
      if (SupportTable.keys[static_cast<size_t>(r)].id == id) row = r;
    ASSERT_GE(row, 0);
    ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
    line.itemSold = c.stale;
    ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
    // A sale of no item lowers 399 by its 60.00: no reset is asked.
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);
    std::vector<std::string> shown;
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES), &shown), std::vector<std::string>{});
    const std::string sale = std::string("account 101, transaction \"DEP9\", dated ") + c.date[4] + c.date[5] + "/" +
                             c.date[6] + c.date[7] + "/08, $60.00";
    const std::vector<std::string> told = With(shown, c.told);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(sale), std::string::npos) << told[0];
    EXPECT_EQ(With(shown, "name no equipment item since"), std::vector<std::string>{});
    EXPECT_EQ(StoredLink(id), kItemUntied);
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 14000);
    // Nothing is left to untie; the sale is named until the treasurer
    // names its item.
    shown.clear();
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES), &shown), std::vector<std::string>{});
    EXPECT_EQ(With(shown, c.told), std::vector<std::string>{});
    const std::vector<std::string> named = With(shown, "name no equipment item since");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find(sale), std::string::npos) << named[0];
    EXPECT_NE(named[0].find("On each, \"Item Sold...\" asks again which item it brings in"), std::string::npos);
  }
}

// The sales the check unties are one repair, asked nothing: a write that
// fails at the second leaves the first as it was too, names neither as
// untied and is told once.
TEST(EquipmentAccount, TheCheckUntiesItsSalesAllOrNone) {
  FiscalYear fy;
  LONG ids[2];
  for (LONG& id : ids) {
    id = SellTheCanoe("20080601");
    const int row = FindLiveLineRow(static_cast<int>(id), 0);
    SupportLineRecord line;
    ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
    line.itemSold = ItemSoldCode(17);
    ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
  }
  write_failures::Set([lines = 0](FILE* file, int) mutable { return file != SupportFile || lines++ < 1; });
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    if (m.caption != "Progress") shown.push_back(m.text);
    return IDOK;
  });
  EXPECT_EQ(CheckDataIntegrity(0), 0);
  automation::ClearResponder();
  write_failures::Reset();
  for (LONG id : ids) EXPECT_EQ(StoredLink(id), ItemSoldCode(17));
  EXPECT_EQ(With(shown, "It names none now"), std::vector<std::string>{});
  EXPECT_EQ(With(shown, "equipment support").size(), 1u);
}

// "No item" answered while an item the sale could bring in was bought
// after it (and so not offered) is kept as such: with the row of the item
// the sale was untied from, or as one given while an item was dated after
// it. Given while every item it could bring in was offered, or for a sale
// of the canoe's own check, it is the plain answer; any other answer is
// kept as chosen. Given while the sale leaves 399 below zero (the tent
// held at 120.00, the canoe at 80.00 from 04/12), the question said so:
// it is kept as asked so, the row of an item not offered forgotten.
TEST(EquipmentAccount, ANoItemAnswerKeepsWhetherAnItemWasDatedAfterTheSaleAndWhether399WentBelowZero) {
  FiscalYear fy;
  const int canoe = ItemRow("Canoe");  // bought on 04/12 by transaction 3
  const LONG another = 99;
  const struct {
    const char* what;
    LONG before, chosen;
    const char* date;
    LONG id;
    LONG kept;
    LONG amount = 2000;
  } cases[] = {
      {"untied from the canoe, bought after the sale", UntiedFromCode(canoe), kSaleOfNoItem, "20080310", another,
       NoItemUnofferedCode(canoe)},
      {"untied from the canoe, offered", UntiedFromCode(canoe), kSaleOfNoItem, "20080601", another, kSaleOfNoItem},
      {"untied from a row no item holds", UntiedFromCode(17), kSaleOfNoItem, "20080601", another, kSaleOfNoItem},
      {"not named yet, the canoe bought after the sale", kItemNotNamedYet, kSaleOfNoItem, "20080310", another,
       kNoItemWhileOneDatedAfter},
      {"not named yet, every item offered", kItemNotNamedYet, kSaleOfNoItem, "20080601", another, kSaleOfNoItem},
      {"the canoe's own check", kItemNotNamedYet, kSaleOfNoItem, "20080310", 3, kSaleOfNoItem},
      {"the tent chosen", UntiedFromCode(canoe), ItemSoldCode(0), "20080310", another, ItemSoldCode(0)},
      {"an item no longer in the books chosen", kItemNotNamedYet, kSaleOfItemGone, "20080310", another,
       kSaleOfItemGone},
      {"every item offered, all 399 holds", kItemNotNamedYet, kSaleOfNoItem, "20080601", another, kSaleOfNoItem, 20000},
      {"every item offered, more than 399 holds", kItemNotNamedYet, kSaleOfNoItem, "20080601", another,
       kNoItemBelowZero, 20001},
      {"the canoe bought after the sale, more than the tent", kItemNotNamedYet, kSaleOfNoItem, "20080310", another,
       kNoItemWhileOneDatedAfterBelowZero, 12001},
      {"untied from the canoe bought after it, more than the tent", UntiedFromCode(canoe), kSaleOfNoItem, "20080310",
       another, kNoItemWhileOneDatedAfterBelowZero, 12001},
      {"an item no longer in the books, more than 399 holds", kItemNotNamedYet, kSaleOfItemGone, "20080601", another,
       kSaleOfItemGone, 90000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fixture::KeptAnswer(*SaleOn399(c.id, c.date, c.before, c.amount), 0, c.chosen), c.kept);
  }
}

// A stove of 50.00 named `description` entered by hand, bought on `date`;
// its row.
int EnterAnItem(const char* description, const char* date) {
  EquipmentRecord item;
  SetText(item.description, description);
  SetText(item.purchaseDate, date);
  item.price = item.currentValue = item.replacementCost = 5000;
  item.quantity = 1;
  int row = -1;
  EXPECT_EQ(AddEquipItem(&item, 0, &row), 1);
  return row;
}

// The sale line of transaction `id`, loaded as the screens load it, given
// `link` and saved.
void RelinkTheSale(LONG id, LONG link) {
  EditTransaction(id, 101, [link](TransactionDetail& d) { d.lines[0].itemSold = link; });
}

// A sale tied to the stove whose stove is deleted and taken back into its
// row (as a purchase posted anew takes its item back) is tied to it again;
// one the treasurer answered anew in between keeps that answer.
TEST(EquipmentAccount, AnItemTakenBackTiesAgainOnlyTheSalesItsDeletionLeftUntied) {
  const struct {
    const char* what;
    LONG answered;  // given after the deletion; 0: none
    bool tiedAgain;
  } cases[] = {
      {"left untied", 0, true},
      {"answered \"No item\"", kSaleOfNoItem, false},
      {"answered the tent", ItemSoldCode(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const int stove = EnterAnItem("Stove", "20080301");
    const LONG sale = SellTheCanoe("20080601", ItemSoldCode(stove), 3000, "");
    std::vector<SaleLink> links;
    ASSERT_EQ(SalesNaming(stove, &links), 1);
    ASSERT_EQ(links.size(), 1u);
    automation::SetResponder([](const automation::ModalInfo&) { return static_cast<int>(ANSWER_YES); });
    ASSERT_EQ(DeleteEquipItemAt(stove), 1);
    automation::ClearResponder();
    ASSERT_EQ(StoredLink(sale), kItemUntied);
    if (c.answered) RelinkTheSale(sale, c.answered);
    ASSERT_EQ(EnterAnItem("Stove", "20080301"), stove);
    {
      StoreUndo undo;
      ASSERT_EQ(undo.Keep(TieAgain(undo, links, stove)), 1);
    }
    EXPECT_EQ(StoredLink(sale), c.tiedAgain ? ItemSoldCode(stove) : c.answered);
  }
}

// A sale untied from the stove (its purchase moved after the sale) keeps
// the stove's row only while the stove lives: once it is deleted, a save
// of the sale from a screen opened before (the link still keeping the row)
// and the check forget the row. Another item entered into that row and
// moved before the sale is a stranger to it: the sale stays untied.
TEST(EquipmentAccount, ARowKeptForADeletedItemIsForgottenAndNamesNoStrangerInIt) {
  for (const bool byTheCheck : {false, true}) {
    SCOPED_TRACE(byTheCheck ? "the check" : "a save from a screen opened before the deletion");
    FiscalYear fy;
    const int stove = EnterAnItem("Stove", "20080301");
    const LONG sale = SellTheCanoe("20080601", ItemSoldCode(stove), 3000, "");
    automation::SetResponder([](const automation::ModalInfo&) { return static_cast<int>(ANSWER_YES); });
    EditItem("Stove", [](EquipmentRecord& e) { SetText(e.purchaseDate, "20080701"); });
    ASSERT_EQ(StoredLink(sale), UntiedFromCode(stove));
    ASSERT_EQ(DeleteEquipItemAt(stove), 1);
    // What the deletion itself would have forgotten, as a screen opened
    // before it or a file of an older run still holds it.
    RelinkTheSale(sale, UntiedFromCode(stove));
    if (byTheCheck) {
      SupportLineRecord line;
      const int row = FindLiveLineRow(static_cast<int>(sale), 0);
      ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
      line.itemSold = UntiedFromCode(stove);
      ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
      EXPECT_EQ(Check(static_cast<int>(ANSWER_YES)), std::vector<std::string>{});
    }
    ASSERT_EQ(EnterAnItem("Lantern", "20080801"), stove);
    EditItem("Lantern", [](EquipmentRecord& e) { SetText(e.purchaseDate, "20080301"); });
    automation::ClearResponder();
    EXPECT_EQ(StoredLink(sale), kItemUntied);
  }
}

}  // namespace

namespace {

// A deposit of 20.00 on `date` whose line sells on 399, answered "No item"
// as the screens keep that answer (AnswerForSale); its id.
LONG SellAnsweredNoItem(const char* date) {
  return SellTheCanoe(date,
                      fixture::KeptAnswer(*SaleOn399(NextTransId, date, kItemNotNamedYet, 2000), 0, kSaleOfNoItem),
                      2000, "DEP10", "Sale");
}

// The boxes `change` shows, each answered OK or Yes.
std::vector<std::string> Shown(const std::function<void()>& change) {
  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    shown.push_back(m.text);
    return static_cast<int>(ANSWER_YES);
  });
  change();
  automation::ClearResponder();
  return shown;
}

constexpr const char* kChangedSince = "what they could bring in has changed since";
// The words of the notice of a sale asked again since, which keeps no
// reason for that, when an item it could bring in becomes listable.
constexpr const char* kListableSince = "then left to be answered again, and have not been answered since";

// A check of `amount` on `date` buying `description` on 399; its id.
LONG BuyByCheck(const char* description, const char* date, LONG amount = 3000) {
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  TransactionRecord& t = fixture::StartTransaction(*d, id, (date[4] - '0') * 10 + date[5] - '1', date, -1, amount,
                                                   "1200", "Store");
  SetText(t.remarks, description);
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = amount;
  d->lines[0].factor = 1;
  EXPECT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  return id;
}

// A sale of 03/01 answered "No item" while the canoe (04/12) was dated
// after it. Whatever makes an item it could bring in listable on its date
// names it to the treasurer and leaves it to be asked again. A change that
// makes no item listable on its date and leaves an item dated after it (an
// item bought after it, the canoe's check posted anew on its own date or
// dated later) leaves it as it is; one that leaves none dated after it is
// TheSaveTheOperationsAndTheCheckAgreeWhetherAnAnswerStands's.
TEST(EquipmentAccount, ANoItemAnswerGivenWhileAnItemWasDatedAfterIsAskedAgainWhenAnItemBecomesListable) {
  const struct {
    const char* what;
    std::function<void()> change;
    bool asked;
  } cases[] = {
      {"a check buying a lantern before the sale", [] { BuyByCheck("Lantern", "20080210"); }, true},
      {"a stove entered in Equipment Information on the sale's date", [] { EnterAStove("20080301"); }, true},
      {"the canoe's check dated before the sale", [] { DateTheCanoesCheck("20080220"); }, true},
      {"the canoe's check moved to savings, dated before the sale", [] { DateTheCanoesCheck("20080220", 201); },
       true},
      {"a stove entered after the sale", [] { EnterAStove("20080302"); }, false},
      {"the canoe's check moved to savings on its own date", [] { DateTheCanoesCheck("20080412", 201); }, false},
      {"the canoe's check dated later", [] { DateTheCanoesCheck("20080501"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const LONG sale = SellAnsweredNoItem("20080301");
    ASSERT_EQ(StoredLink(sale), kNoItemWhileOneDatedAfter);
    const std::vector<std::string> told = With(Shown(c.change), kChangedSince);
    if (!c.asked) {
      EXPECT_EQ(told, std::vector<std::string>{});
      EXPECT_EQ(StoredLink(sale), kNoItemWhileOneDatedAfter);
      continue;
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("account 101, transaction \"DEP10\", dated 03/01/08, $20.00"), std::string::npos)
        << told[0];
    EXPECT_NE(told[0].find(kHowToNameIt), std::string::npos) << told[0];
    EXPECT_EQ(StoredLink(sale), kNoItemAskedAgain);
    EXPECT_TRUE(Untied(sale));
    EXPECT_FALSE(fixture::AnswerStandsAsStored({sale, 0}, StoredLink(sale), "20080301"));
  }
}

// The canoe's check deleted and entered again before a sale answered "No
// item" while the canoe was dated after it: the deletion names it (no item
// stands dated after it any more) and leaves it to be asked again, but for
// one asked again already; the check entered again on or before the sale
// names it again, and one entered after it again does not. So for one
// answered while the canoe it had named was dated after it.
TEST(EquipmentAccount, APurchaseDeletedAndEnteredAgainNamesTheNoItemAnswerWhenItBecomesListable) {
  constexpr LONG kTheCanoeItHadNamed = 1;  // stands for NoItemUnofferedCode(the canoe's row)
  const struct {
    const char* what;
    LONG before;          // the sale's link before the deletion
    const char* entered;  // the date the check is entered again on
    bool named;           // at the entry
  } cases[] = {
      {"entered again before the sale", kNoItemWhileOneDatedAfter, "20080220", true},
      {"entered again on the sale's date", kNoItemWhileOneDatedAfter, "20080301", true},
      {"entered again after the sale", kNoItemWhileOneDatedAfter, "20080412", false},
      {"named before, entered again before the sale", kNoItemAskedAgain, "20080220", true},
      {"named before, entered again after the sale", kNoItemAskedAgain, "20080412", false},
      {"answered while the canoe it had named was dated after it", kTheCanoeItHadNamed, "20080220", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const LONG sale = SellAnsweredNoItem("20080301");
    const LONG before = c.before == kTheCanoeItHadNamed ? NoItemUnofferedCode(ItemRow("Canoe")) : c.before;
    if (before != kNoItemWhileOneDatedAfter) RelinkTheSale(sale, before);
    ASSERT_EQ(StoredLink(sale), before);
    const std::vector<std::string> deleted =
        With(Shown([] { ASSERT_EQ(DeleteTransaction(3, 0), 1); }), "no such item is dated after them now");
    EXPECT_EQ(deleted.size(), c.before == kNoItemAskedAgain ? 0u : 1u) << testing::PrintToString(deleted);
    // Asked again, it keeps that its answer was "No item".
    const LONG kept = kNoItemAskedAgain;
    EXPECT_EQ(StoredLink(sale), kept);
    const std::vector<std::string> told = Shown([&c] { BuyByCheck("Canoe", c.entered, 8000); });
    if (!c.named) {
      EXPECT_EQ(told, std::vector<std::string>{});
      EXPECT_EQ(StoredLink(sale), kept);
      continue;
    }
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
    EXPECT_NE(told[0].find(kListableSince), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find("was dated after them"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("account 101, transaction \"DEP10\", dated 03/01/08, $20.00"), std::string::npos)
        << told[0];
    EXPECT_EQ(StoredLink(sale), kNoItemAskedAgain);
  }
}

// The stove entered by hand on 09/01 and the lantern on 10/01, so that an
// item stays dated after each sale; sales answered "No item" on either
// side of the stove's purchase moved back to 06/01. Those the stove can be
// now and could not be before (dated from its new date up to the day
// before its old one) are asked again; one dated on its old purchase day
// could have named it already. Moved later, it makes none listable.
TEST(EquipmentAccount, APurchaseMovedBackAsksAgainTheNoItemAnswersOfTheDaysItReachesNow) {
  const struct {
    const char* sale;
    bool asked;
  } cases[] = {
      {"20080531", false}, {"20080601", true}, {"20080715", true}, {"20080831", true}, {"20080901", false},
  };
  for (const char* moved : {"20080601", "20080915"}) {
    SCOPED_TRACE(moved);
    FiscalYear fy;
    EnterAStove("20080901");
    EnterAnItem("Lantern", "20081001");
    std::vector<LONG> sales;
    for (const auto& c : cases) {
      sales.push_back(SellAnsweredNoItem(c.sale));
      ASSERT_EQ(StoredLink(sales.back()), kNoItemWhileOneDatedAfter) << c.sale;
    }
    Shown([moved] { EditItem("Stove", [moved](EquipmentRecord& e) { SetText(e.purchaseDate, moved); }); });
    for (size_t i = 0; i < std::size(cases); ++i)
      EXPECT_EQ(StoredLink(sales[i]),
                cases[i].asked && std::string(moved) == "20080601" ? kNoItemAskedAgain : kNoItemWhileOneDatedAfter)
          << cases[i].sale;
  }
}

// A "No item" answer given while an item was dated after the sale, left by
// an earlier run of the program with no item dated after it any more: the
// check names it and leaves it to be asked again; with an item still
// dated after it, the answer stands untold.
TEST(EquipmentAccount, TheCheckNamesANoItemAnswerNoItemDatedAfterStandsBehind) {
  const struct {
    const char* date;
    bool named;
  } cases[] = {{"20080301", false}, {"20080601", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    FiscalYear fy;
    const LONG sale = SellTheCanoe(c.date, kSaleOfNoItem, 2000, "DEP10", "Sale");
    // Written as a run that kept no such answer in line would have left it.
    SupportLineRecord line;
    const int row = FindLiveLineRow(static_cast<int>(sale), 0);
    ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
    line.itemSold = kNoItemWhileOneDatedAfter;
    ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
    std::vector<std::string> shown;
    EXPECT_EQ(Check(static_cast<int>(ANSWER_YES), &shown), std::vector<std::string>{});
    const std::vector<std::string> named = With(shown, "was answered \"No item\" while an item it could bring in");
    EXPECT_EQ(StoredLink(sale), c.named ? kNoItemAskedAgain : kNoItemWhileOneDatedAfter);
    ASSERT_EQ(named.size(), c.named ? 1u : 0u) << testing::PrintToString(shown);
    if (!c.named) continue;
    EXPECT_NE(named[0].find("dated 06/01/08, $20.00"), std::string::npos) << named[0];
    EXPECT_NE(named[0].find(kHowToNameIt), std::string::npos) << named[0];
    EXPECT_EQ(FiscalYear::Balance(kEquipmentAccount), 18000);
  }
}

// A sale answered "No item" while an item it could bring in was dated
// after it, as the screens keep that answer, named by a change for what it
// could bring in: the canoe's check (04/12) deleted after a sale of 03/01,
// so that no item is dated after it any more; the stove entered on 09/01,
// moved to 05/01 at 10.00 after a sale of 06/01, so that an item can be
// chosen now. Where the change takes 399 below zero by the sale on days it
// stood at or above zero, or lower than it stood below zero, the one
// notice naming the sale tells that too: the sale of 20.00 stays above
// zero; of 130.00 the tent alone leaves it at (10.00) until the canoe's
// purchase, at 70.00 after; of 250.00, at (130.00), then (50.00), and on
// 06/01 at (50.00) until the stove's 50.00, then (40.00) all along.
TEST(EquipmentAccount, ANoItemSaleNamedForWhatItCouldBringInIsToldWhen399GoesBelowZeroByItToo) {
  const char* const kNoneAfter = "no such item is dated after them now";
  const char* const kBelow = "Also, since this change 399 stands below zero by them on days it did not";
  const char* const kLower = "Also, 399 stood below zero by them already, and this change took it lower still";
  const auto deleteTheCanoe = [] { ASSERT_EQ(DeleteTransaction(3, 0), 1); };
  const auto moveTheStove = [] {
    EditItem("Stove", [](EquipmentRecord& e) {
      SetText(e.purchaseDate, "20080501");
      e.currentValue = 1000;
    });
  };
  const struct {
    const char* what;
    bool stove;  // entered on 09/01 before the sale
    const char* date;
    LONG amount;
    std::function<void()> change;
    const char* why;
    const char* also;  // null: nothing more
  } cases[] = {
      {"the canoe deleted, 20.00", false, "20080301", 2000, deleteTheCanoe, kNoneAfter, nullptr},
      {"the canoe deleted, 130.00", false, "20080301", 13000, deleteTheCanoe, kNoneAfter, kBelow},
      {"the canoe deleted, 250.00", false, "20080301", 25000, deleteTheCanoe, kNoneAfter, kLower},
      {"the stove moved before it at less, 250.00", true, "20080601", 25000, moveTheStove, kChangedSince, kBelow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    if (c.stove) EnterAStove("20080901");
    const LONG kept = fixture::KeptAnswer(*SaleOn399(NextTransId, c.date, kItemNotNamedYet, c.amount), 0, kSaleOfNoItem);
    ASSERT_EQ(kept, c.amount == 2000 ? kNoItemWhileOneDatedAfter : kNoItemWhileOneDatedAfterBelowZero);
    const LONG sale = SellTheCanoe(c.date, kept, c.amount, "DEP10", "Sale");
    const std::vector<std::string> told = Shown(c.change);
    const std::vector<std::string> naming = With(told, "transaction \"DEP10\"");
    ASSERT_EQ(naming.size(), 1u) << testing::PrintToString(told);
    EXPECT_NE(naming[0].find(c.why), std::string::npos) << naming[0];
    if (c.also) {
      EXPECT_NE(naming[0].find(c.also), std::string::npos) << naming[0];
    } else {
      EXPECT_EQ(naming[0].find("Also,"), std::string::npos) << naming[0];
    }
    EXPECT_EQ(StoredLink(sale), kNoItemAskedAgain);
  }
}

}  // namespace

namespace {

// The link of the sale line of transaction `id` written as it stands, as a
// run of the program that kept no such answer in line would have left it.
void WriteLinkAsLeft(LONG id, LONG link) {
  SupportLineRecord line;
  const int row = FindLiveLineRow(static_cast<int>(id), 0);
  ASSERT_GE(row, 0);
  ASSERT_EQ(ReadRecord(SupportFile, line, row), 1);
  line.itemSold = link;
  ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
}

// Whether a sale's answer stands is one rule for the save (which asks
// about one that does not: AnswerStands), the store operations on 399
// (which name one they leave not standing and leave it to be asked again)
// and the integrity check (which does the same for books left so). A sale
// of 03/01 given each answer, and each change of the items after it: the
// canoe (bought 04/12 by check 3) deleted, turned into an expense, dated
// later still, a stove entered by hand after the sale and deleted. Given
// before the change, the change's own operation leaves it untied exactly
// when it no longer stands, naming it; written after the change as an
// earlier run left it, the check does.
TEST(EquipmentAccount, TheSaveTheOperationsAndTheCheckAgreeWhetherAnAnswerStands) {
  constexpr LONG kTheCanoeUnoffered = 1, kTheTent = 2;  // stand for codes of rows known in each year
  const auto link = [](LONG code) {
    return code == kTheCanoeUnoffered ? NoItemUnofferedCode(ItemRow("Canoe"))
           : code == kTheTent         ? ItemSoldCode(ItemRow("Tent"))
                                      : code;
  };
  const auto deleteTheCanoe = [] { ASSERT_EQ(DeleteTransaction(3, 0), 1); };
  const auto canoeAsExpense = [] {
    EditTransaction(3, 101, [](TransactionDetail& d) {
      d.lines[0].account = 620;
      d.lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
    });
  };
  const auto stoveComesAndGoes = [] {
    const int stove = EnterAStove("20080601");
    ASSERT_EQ(DeleteTransaction(3, 0), 1);
    ASSERT_EQ(DeleteEquipItemAt(stove), 1);
  };
  const auto stoveStaysAfter = [] {
    EnterAStove("20080601");
    ASSERT_EQ(DeleteTransaction(3, 0), 1);
  };
  const struct {
    const char* what;
    LONG code;
    std::function<void()> change;
    bool stands;
  } cases[] = {
      {"no item", kSaleOfNoItem, deleteTheCanoe, true},
      {"an item no longer in these books", kSaleOfItemGone, deleteTheCanoe, true},
      {"the tent, bought before it", kTheTent, deleteTheCanoe, true},
      {"no item while the canoe was dated after it", kNoItemWhileOneDatedAfter, [] {}, true},
      {"the same, the canoe's check deleted", kNoItemWhileOneDatedAfter, deleteTheCanoe, false},
      {"the same, the canoe's check turned into an expense", kNoItemWhileOneDatedAfter, canoeAsExpense, false},
      {"the same, the canoe's check dated later still", kNoItemWhileOneDatedAfter,
       [] { DateTheCanoesCheck("20080501"); }, true},
      {"the same, a stove entered after it and deleted, the canoe gone", kNoItemWhileOneDatedAfter,
       stoveComesAndGoes, false},
      {"the same, the canoe gone, a stove dated after it", kNoItemWhileOneDatedAfter, stoveStaysAfter, true},
      {"no item while the canoe it named was dated after it", kTheCanoeUnoffered, [] {}, true},
      {"the same, the canoe's check deleted", kTheCanoeUnoffered, deleteTheCanoe, false},
      {"the same, the canoe gone, a stove dated after it", kTheCanoeUnoffered, stoveStaysAfter, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool givenFirst : {true, false}) {
      SCOPED_TRACE(givenFirst ? "answered before the change" : "left so by an earlier run");
      FiscalYear fy;
      std::vector<std::string> told;
      LONG sale = 0;
      if (givenFirst) {
        sale = SellTheCanoe("20080301", link(c.code), 2000, "DEP10", "Sale");
        told = Shown(c.change);
      } else {
        const LONG code = link(c.code);  // the canoe's row while it is there
        Shown(c.change);
        sale = SellTheCanoe("20080301", kSaleOfNoItem, 2000, "DEP10", "Sale");
        WriteLinkAsLeft(sale, code);
        EXPECT_EQ(fixture::AnswerStandsAsStored({sale, 0}, code, "20080301"), c.stands) << "the save's rule";
        std::vector<std::string> shown;
        Check(static_cast<int>(ANSWER_YES), &shown);
        told = shown;
      }
      EXPECT_EQ(IsUntied(StoredLink(sale)), !c.stands) << testing::PrintToString(told);
      EXPECT_EQ(With(told, "dated 03/01/08, $20.00").empty(), c.stands) << testing::PrintToString(told);
      if (c.stands) {
        EXPECT_TRUE(fixture::AnswerStandsAsStored({sale, 0}, StoredLink(sale), "20080301"));
      }
    }
  }
}

}  // namespace

namespace {

// A sale of 06/01 answered "No item" as the screens keep that answer: of
// 150.00, which leaves 399 at 50.00 (the tent held at 120.00, the canoe at
// 80.00 from 04/12), kept as plain "No item"; of 250.00, which leaves it
// at (50.00), kept as asked so. Each change to the books after it: one
// that leaves it standing as it stood names nothing; one after which the
// plain answer leaves 399 below zero, or the other leaves it lower than it
// stood, names that sale and leaves it to be asked again; nothing else
// names it; and the check then finds nothing more to name. The sales of
// no item of the change itself are asked about at their own save.
TEST(EquipmentAccount, AChangeAfterWhichANoItemSaleLeaves399BelowZeroNamesIt) {
  const auto sellNoItem = [](const char* date, LONG amount) {
    const LONG kept = fixture::KeptAnswer(*SaleOn399(NextTransId, date, kItemNotNamedYet, amount), 0, kSaleOfNoItem);
    return SellTheCanoe(date, kept, amount, "DEP11", "Sale");
  };
  const struct {
    const char* what;
    std::function<void()> change;
    bool plainNamed, askedNamed;
  } cases[] = {
      {"nothing", [] {}, false, false},
      {"a lantern entered before it", [] { EnterAnItem("Lantern", "20080501"); }, false, false},
      {"the canoe's check deleted", [] { ASSERT_EQ(DeleteTransaction(3, 0), 1); }, true, true},
      {"the canoe's check dated after it", [] { DateTheCanoesCheck("20080901"); }, true, true},
      {"the canoe's check turned into an expense",
       [] {
         EditTransaction(3, 101, [](TransactionDetail& d) {
           d.lines[0].account = 620;
           d.lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
         });
       },
       true, true},
      {"the tent taken out of service after it", [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080801")); },
       true, true},
      {"a sale of no item after it", [&] { sellNoItem("20080701", 4000); }, false, false},
      {"a sale of no item before it", [&] { sellNoItem("20080501", 6000); }, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const LONG amount : {15000, 25000}) {
      SCOPED_TRACE(amount);
      FiscalYear fy;
      const LONG sale = SellTheCanoe(
          "20080601",
          fixture::KeptAnswer(*SaleOn399(NextTransId, "20080601", kItemNotNamedYet, amount), 0, kSaleOfNoItem), amount);
      const LONG answer = amount == 15000 ? kSaleOfNoItem : kNoItemBelowZero;
      ASSERT_EQ(StoredLink(sale), answer);
      const std::vector<std::string> told = Shown(c.change);
      const bool named = amount == 15000 ? c.plainNamed : c.askedNamed;
      const std::vector<std::string> naming = With(told, "dated 06/01/08");
      EXPECT_EQ(naming.size(), named ? 1u : 0u) << testing::PrintToString(told);
      // The words follow the reason: below zero since the change, or lower
      // still than it stood below zero before it.
      if (named && !naming.empty()) {
        EXPECT_NE(naming[0].find(amount == 15000 ? "since this change 399 stands below zero by them"
                                                 : "399 stood below zero by them already; this change took it lower"),
                  std::string::npos)
            << naming[0];
      }
      EXPECT_EQ(StoredLink(sale), named ? kNoItemAskedAgain : answer);
      std::vector<std::string> checked;
      Check(static_cast<int>(ANSWER_YES), &checked);
      EXPECT_EQ(With(checked, "It names none now"), std::vector<std::string>{}) << "the check names nothing more";
    }
  }
}

// A sale asked so while it left 399 below zero stands for the check and
// for a save that takes 399 no lower by it; a save of its own that takes
// 399 lower by it (its amount raised) asks again, as does one of a plain
// "No item" that leaves 399 below zero.
TEST(EquipmentAccount, TheSaveOfASaleAsksAgainWhenItTakes399LowerThanItWasAsked) {
  const struct {
    const char* what;
    LONG answer, amount, savedAs;
    bool stands;
  } cases[] = {
      {"asked so, saved as it was", kNoItemBelowZero, 25000, 25000, true},
      {"asked so, for less", kNoItemBelowZero, 25000, 21000, true},
      {"asked so, for more", kNoItemBelowZero, 25000, 26000, false},
      {"plain, saved as it was", kSaleOfNoItem, 15000, 15000, true},
      {"plain, for more than 399 holds", kSaleOfNoItem, 15000, 20100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const LONG sale = SellTheCanoe("20080601", c.answer, c.amount);
    EquipmentBook stored;
    ASSERT_EQ(ReadEquipmentBook(&stored), 1);
    auto d = SaleOn399(sale, "20080601", c.answer, c.savedAs);
    const EquipmentBook saved = BookToSave(stored, d->transaction, d->lines);
    EXPECT_EQ(AnswerStands(saved, {sale, 0}, c.answer, "20080601", &stored), c.stands) << "the save";
    EXPECT_TRUE(fixture::AnswerStandsAsStored({sale, 0}, c.answer, "20080601")) << "the check, as stored";
  }
}

// A lamp bought for 50.00 on 05/01, and a sale of 240.00 on 06/01 answered
// "No item" while 399 held the tent (120.00), the canoe (80.00) and the
// lamp: it leaves 399 at 10.00. Changes in a row, the sale never answered
// again: each that leaves 399 below zero by it, or lower below zero than
// it stood, names it in the words of that reason; one that leaves 399
// where it stood by it names it for nothing of that; an item it could
// bring in entered says so in words that claim no reason it was asked
// again for. After each, what it leaves 399 at is the rule's, and its next
// save asks.
TEST(EquipmentAccount, EveryChangeThatTakes399LowerByANoItemSaleNamesIt) {
  const char* const kBelow = "since this change 399 stands below zero by them";
  const char* const kLower = "399 stood below zero by them already; this change took it lower still";
  const char* const kListable = "then left to be answered again";
  const auto sellNoItem = [](const char* date, LONG amount) {
    const LONG kept = fixture::KeptAnswer(*SaleOn399(NextTransId, date, kItemNotNamedYet, amount), 0, kSaleOfNoItem);
    return SellTheCanoe(date, kept, amount, "DEP11", "Sale");
  };
  const auto deleted = [](const LONG* id) { return [id] { ASSERT_EQ(DeleteTransaction(static_cast<int>(*id), 0), 1); }; };
  LONG canoe = 3, lamp = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
    long long left;     // what the sale leaves 399 at after it
    const char* words;  // of the notice naming the sale; null: none names it
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } sequences[] = {
      {"each change taking 399 lower",
       {{"the canoe's check deleted", deleted(&canoe), -7000, kBelow},
        {"the lamp's check deleted", deleted(&lamp), -12000, kLower},
        {"a lantern entered after it", [] { EnterAnItem("Lantern", "20080901"); }, -12000, nullptr},
        {"the tent taken out of service after it",
         [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080801")); }, -24000, kLower},
        {"a sale of no item before it", [&] { sellNoItem("20080515", 1000); }, -25000, kLower}}},
      {"back above zero, then below again",
       {{"the canoe's check deleted", deleted(&canoe), -7000, kBelow},
        {"a stove bought before it for 85.00", [] { BuyByCheck("Stove", "20080515", 8500); }, 1500, kListable},
        {"the lamp's check deleted", deleted(&lamp), -3500, kBelow}}},
  };
  for (const auto& q : sequences) {
    SCOPED_TRACE(q.what);
    FiscalYear fy;
    lamp = BuyByCheck("Lamp", "20080501", 5000);
    const LONG sale = sellNoItem("20080601", 24000);
    ASSERT_EQ(StoredLink(sale), kSaleOfNoItem);
    for (const Step& step : q.steps) {
      SCOPED_TRACE(step.what);
      const std::vector<std::string> naming = With(Shown(step.change), "dated 06/01/08, $240.00");
      if (step.words == nullptr) {
        EXPECT_EQ(naming, std::vector<std::string>{});
      } else {
        ASSERT_EQ(naming.size(), 1u) << testing::PrintToString(naming);
        EXPECT_NE(naming[0].find(step.words), std::string::npos) << naming[0];
      }
      EquipmentBook book;
      ASSERT_EQ(ReadEquipmentBook(&book), 1);
      EXPECT_EQ(NoItemLeaves(book, {sale, 0}).balance, step.left);
      EXPECT_EQ(StoredLink(sale), kNoItemAskedAgain);
      EXPECT_FALSE(fixture::AnswerStandsAsStored({sale, 0}, StoredLink(sale), "20080601")) << "its next save asks";
    }
  }
}


// A sale of 250.00 on 06/01 answered "No item" while it left 399 below zero
// (the tent held at 120.00, the canoe at 80.00 from 04/12): 399 stands at
// (50.00) by it from 06/01 until a stove bought for 100.00 on 09/01 brings
// it to 50.00. 399 is judged by the sale day by day: a change that leaves
// it below zero on days it stood at or above zero by the sale names the
// sale for that, though it takes 399 no lower than (50.00); one that only
// takes it lower on days it stood below zero names it for that; one that
// leaves each of its days as it stood, or raises them, names nothing. The
// save of the sale itself, dated otherwise, asks again by the same rule.
TEST(EquipmentAccount, AChangeThatLeaves399BelowZeroOnDaysItWasNotNamesTheSale) {
  const char* const kBelow = "since this change 399 stands below zero by them on days it did not";
  const char* const kLower = "399 stood below zero by them already; this change took it lower still";
  LONG stove = 0;
  const auto dateTheCheck = [](const LONG* id, const char* date) {
    return [id, date] {
      EditTransaction(*id, 101, [date](TransactionDetail& d) {
        SetText(d.transaction.date, date);
        d.transaction.month = (date[4] - '0') * 10 + date[5] - '1';
      });
    };
  };
  const auto sellNoItem = [](const char* date, LONG amount) {
    return [date, amount] {
      const LONG kept =
          fixture::KeptAnswer(*SaleOn399(NextTransId, date, kItemNotNamedYet, amount), 0, kSaleOfNoItem);
      SellTheCanoe(date, kept, amount, "DEP11", "Sale");
    };
  };
  const struct {
    const char* what;
    std::function<void()> change;
    const char* words;  // of the notice naming the sale; null: none names it
  } cases[] = {
      {"the stove's check dated later, 11/01", dateTheCheck(&stove, "20081101"), kBelow},
      {"the stove's check deleted", [&stove] { ASSERT_EQ(DeleteTransaction(static_cast<int>(stove), 0), 1); },
       kBelow},
      {"the stove's check turned into an expense",
       [&stove] {
         EditTransaction(stove, 101, [](TransactionDetail& d) {
           d.lines[0].account = 620;
           d.lines[0].factor = static_cast<LONG>(SignedAmountByType('A', -1, 620));
         });
       },
       kBelow},
      {"the canoe's check dated 10/01: lower until 09/01, below zero from then", [] { DateTheCanoesCheck("20081001"); },
       kBelow},
      {"the tent taken out of service on 07/01", [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080701")); },
       kBelow},
      {"a sale of no item of 20.00 before it: lower while below zero only", sellNoItem("20080501", 2000), kLower},
      {"the stove's check dated earlier, 08/01", dateTheCheck(&stove, "20080801"), nullptr},
      {"a sale of no item of 20.00 after it", sellNoItem("20081001", 2000), nullptr},
      {"nothing", [] {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FiscalYear fy;
    const LONG sale = SellTheCanoe(
        "20080601", fixture::KeptAnswer(*SaleOn399(NextTransId, "20080601", kItemNotNamedYet, 25000), 0, kSaleOfNoItem),
        25000);
    ASSERT_EQ(StoredLink(sale), kNoItemBelowZero);
    stove = BuyByCheck("Stove", "20080901", 10000);
    ASSERT_EQ(StoredLink(sale), kNoItemBelowZero);
    const std::vector<std::string> naming = With(Shown(c.change), "dated 06/01/08, $250.00");
    EXPECT_EQ(naming.size(), c.words ? 1u : 0u) << testing::PrintToString(naming);
    if (c.words != nullptr && naming.size() == 1) {
      EXPECT_NE(naming[0].find(c.words), std::string::npos) << naming[0];
    }
    EXPECT_EQ(StoredLink(sale), c.words ? kNoItemAskedAgain : kNoItemBelowZero);
    std::vector<std::string> checked;
    Check(static_cast<int>(ANSWER_YES), &checked);
    EXPECT_EQ(With(checked, "It names none now"), std::vector<std::string>{}) << "the check names nothing more";
  }
}

// The same sale saved dated otherwise, or for less: its save asks again
// when 399 would stand below zero by it on a day it stood at or above zero
// by it, or lower on a day it stood below zero (on a day before its date,
// 399 stood as the sales before it left it).
TEST(EquipmentAccount, TheSaveOfASaleDatedOtherwiseAsksAgainDayByDay) {
  const struct {
    const char* date;
    LONG amount;
    bool stands;
  } cases[] = {
      {"20080501", 25000, false},  // 05/01 to 05/31 at (50.00), where it stood at 200.00
      {"20080415", 24000, false},  // from 04/15 at (40.00)
      {"20080301", 25000, false},  // before the canoe too: at (130.00)
      {"20080701", 25000, true},   // later: (50.00) from 07/01, as it stood
      {"20080601", 24000, true},   // for less
      {"20081001", 25000, true},   // after the stove: 50.00
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + std::to_string(c.amount));
    FiscalYear fy;
    const LONG sale = SellTheCanoe(
        "20080601", fixture::KeptAnswer(*SaleOn399(NextTransId, "20080601", kItemNotNamedYet, 25000), 0, kSaleOfNoItem),
        25000);
    BuyByCheck("Stove", "20080901", 10000);
    EquipmentBook stored;
    ASSERT_EQ(ReadEquipmentBook(&stored), 1);
    auto d = SaleOn399(sale, c.date, kNoItemBelowZero, c.amount);
    const EquipmentBook saved = BookToSave(stored, d->transaction, d->lines);
    EXPECT_EQ(AnswerStands(saved, {sale, 0}, kNoItemBelowZero, c.date, &stored), c.stands);
  }
}

}  // namespace
