// Random books posted through the store as the screens post them agree
// with a double-entry ledger of their meaning: every account at every month
// end and in every month, the passbooks, the members' reserves, and the
// financial statement's totals, also after equipment sold and taken out of
// service and a reserve closed out, and after changes that took a member's
// reserve below zero, asked about as the ledger has them, were now and then
// refused; and the integrity check then finds nothing to repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/testing/Automation.h"
#include "store/EquipmentAccount.h"
#include "store/Integrity.h"
#include "store/LedgerAgreement.h"
#include "store/OtherStores.h"
#include "store/RandomBooks.h"
#include "support/WrittenApart.h"

namespace {

// The sale `s` of transaction `id` answered "No item", as the screens keep
// that answer.
LONG NoItemAsKept(const books::Plan& s, LONG id) {
  auto d = std::make_unique<TransactionDetail>();
  EXPECT_TRUE(books::FillDetail(s, id, *d));
  return fixture::KeptAnswer(*d, 0, kSaleOfNoItem);
}

TEST(LedgerProperty, RandomBooksAgreeWithADoubleEntryLedgerAndPassTheIntegrityCheck) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{1, 0}, {2, 8}, {3, 3}};
  int questions = 0, refused = 0;
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed) + ", first month " + std::to_string(r.firstMonth + 1));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    ASSERT_EQ(FiscalFirstMonth, r.firstMonth);
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    questions += b.ReserveQuestions();
    refused += b.ChangesRefused();
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
    ASSERT_TRUE(b.CloseOut(710));
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));

    // Nothing to repair, and the figures are checked again.
    books::ExpectNothingToRepair();
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
  }
  // Changes that took a member's reserve below zero were asked about, and
  // some answered No: those are in neither the books nor the ledger.
  EXPECT_GT(questions, 0);
  EXPECT_GT(refused, 0);
}

// A canoe's check typed dated 08/01; its 20.00 sale of 07/01 could only be
// answered "No item" then. The check entered again dated 03/10 names the
// sale to the treasurer, to be asked again; the mistyped check deleted,
// the sale asked names the canoe, and the canoe removed on 11/15: every
// account at every month's end is the ledger's (399 at nothing from
// November on), and the check finds nothing to repair.
TEST(LedgerProperty, ASaleAnsweredNoItemIsAskedAgainWhenItsPurchaseIsEnteredAgainBeforeIt) {
  automation::ClearResponder();
  books::Year year(0);
  books::Ledger ledger;
  const auto post = [&ledger](const books::Plan& s, bool purchase) {
    const LONG id = NextTransId;
    auto d = std::make_unique<TransactionDetail>();
    EXPECT_TRUE(books::FillDetail(s, id, *d));
    EXPECT_EQ(XferTransaction(1, s.reg, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    ledger.Post(id, s);
    if (purchase) ledger.Bought(id);
    return id;
  };
  // A line on 399 of `amount`.
  const auto on399 = [](LONG amount) {
    books::Line l;
    l.account = kEquipmentAccount;
    l.amount = amount;
    return l;
  };
  const auto check = [&on399](const char* date, int month) {
    return books::Plan{101, -1, date, month, {on399(5000)}, "Canoe"};
  };
  const LONG mistyped = post(check("20080801", 7), true);
  books::Plan sold{101, 1, "20080701", 6, {on399(2000)}, "Canoe sale"};
  const LONG sale = NextTransId;
  // "No item", the one answer the canoe's sale was given the choice of,
  // told that it leaves 399 below zero.
  sold.lines[0].itemSold = NoItemAsKept(sold, sale);
  ASSERT_EQ(sold.lines[0].itemSold, kNoItemWhileOneDatedAfterBelowZero);
  ASSERT_EQ(post(sold, false), sale);

  std::vector<std::string> shown;
  automation::SetResponder([&shown](const automation::ModalInfo& m) {
    shown.push_back(m.text);
    return static_cast<int>(ANSWER_YES);
  });
  const LONG canoe = post(check("20080310", 2), true);
  ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
  EXPECT_NE(shown[0].find("answered \"No item\" while an item they could bring in was dated after them"),
            std::string::npos)
      << shown[0];
  EXPECT_NE(shown[0].find("dated 07/01/08, $20.00"), std::string::npos) << shown[0];
  shown.clear();
  ASSERT_EQ(DeleteTransaction(static_cast<int>(mistyped), 0), 1);
  ledger.Remove(mistyped);
  automation::ClearResponder();

  // Asked again, as its next save asks: the canoe is offered.
  SupportLineRecord line;
  ASSERT_EQ(ReadSupportLine(LineKey(sale, 0), &line), 1);
  EXPECT_FALSE(fixture::AnswerStandsAsStored({sale, 0}, line.itemSold, "20080701"));
  std::vector<ItemForSale> items;
  ASSERT_EQ(ItemsASaleMayBringIn("20080701", sale, &items), 1);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].description, "Canoe");
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(sale), &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  d->lines[0].itemSold = ItemSoldCode(items[0].row);
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  ledger.TieSale(sale, canoe);

  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20081115"));
  ledger.RemoveItem(canoe, "20081115", 10);
  EXPECT_EQ(ledger.Balance(kEquipmentAccount, "20081130"), 0);
  ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(ledger, 0));
  books::ExpectNothingToRepair();
}

// A canoe's check typed dated 08/01 (50.00), and a 20.00 sale of 07/01
// answered "No item", the one answer it could be given then. Whatever then
// takes the canoe out of the books, moves or re-dates it, the sale is asked
// again exactly when no item stands dated after it any more, or when 399
// stands below zero by it, as the ledger has 399, on a day it did not: 399
// is never below zero at a month's end with the sale neither asked again
// nor answered while the question said it left 399 below zero. Answered as the ledger has it (the
// canoe where it can be its item, an item no longer in these books where
// the canoe is gone), every account at every month's end is the ledger's,
// and the integrity check finds nothing to repair or name.
TEST(LedgerProperty, ANoItemSaleIsAskedAgainWheneverNoItemStandsDatedAfterIt) {
  const auto on399 = [](LONG amount) {
    books::Line l;
    l.account = kEquipmentAccount;
    l.amount = amount;
    return l;
  };
  struct Books {
    books::Ledger ledger;
    LONG check = 0, sale = 0;
    int stove = -1;
  };
  const auto post = [](Books& b, const books::Plan& s, bool purchase) {
    const LONG id = NextTransId;
    auto d = std::make_unique<TransactionDetail>();
    EXPECT_TRUE(books::FillDetail(s, id, *d));
    EXPECT_EQ(XferTransaction(1, s.reg, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    b.ledger.Post(id, s);
    if (purchase) b.ledger.Bought(id);
    return id;
  };
  const auto canoe = [&on399](int reg, const char* date, int month, int account = kEquipmentAccount) {
    books::Plan p{reg, -1, date, month, {on399(5000)}, "Canoe"};
    p.lines[0].account = account;
    return p;
  };
  // The canoe's check saved again as `plan` (its id kept), as a screen saves
  // an edit; the ledger follows.
  const auto resave = [](Books& b, const books::Plan& plan, bool purchase) {
    int row = -1;
    ASSERT_EQ(FindTransactionRow(static_cast<int>(b.check), &row), 1);
    auto d = std::make_unique<TransactionDetail>();
    ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    auto planned = std::make_unique<TransactionDetail>();
    ASSERT_TRUE(books::FillDetail(plan, b.check, *planned));
    planned->transaction.cleared = d->transaction.cleared;
    ASSERT_EQ(XferTransaction(1, plan.reg, row, 0, &planned->transaction, planned->lines, planned->splits,
                              planned->shares),
              1);
    b.ledger.Remove(b.check);
    b.ledger.Post(b.check, plan);
    if (purchase) b.ledger.Bought(b.check);
  };
  const auto deleted = [](Books& b) {
    ASSERT_EQ(DeleteTransaction(static_cast<int>(b.check), 0), 1);
    b.ledger.Remove(b.check);
  };
  const struct {
    const char* what;
    std::function<void(Books&)> change;
  } cases[] = {
      {"its check deleted", deleted},
      {"its check turned into an expense", [&](Books& b) { resave(b, canoe(101, "20080801", 7, 620), false); }},
      {"its check moved to savings", [&](Books& b) { resave(b, canoe(201, "20080801", 7), true); }},
      {"its check dated later still", [&](Books& b) { resave(b, canoe(101, "20080915", 8), true); }},
      {"its check dated before the sale", [&](Books& b) { resave(b, canoe(101, "20080615", 5), true); }},
      {"a stove entered by hand after the sale, its check deleted, then the stove",
       [&](Books& b) {
         EquipmentRecord stove;
         SetText(stove.description, "Stove");
         SetText(stove.purchaseDate, "20080801");
         stove.price = stove.currentValue = stove.replacementCost = 5000;
         stove.quantity = 1;
         ASSERT_EQ(AddEquipItem(&stove, 0, &b.stove), 1);
         deleted(b);
         SupportLineRecord line;
         ASSERT_EQ(ReadSupportLine(LineKey(b.sale, 0), &line), 1);
         EXPECT_FALSE(IsUntied(line.itemSold)) << "the stove stands after the sale";
         ASSERT_EQ(DeleteEquipItemAt(b.stove), 1);
       }},
      {"its check deleted and entered again before the sale",
       [&](Books& b) {
         deleted(b);
         b.check = post(b, canoe(101, "20080615", 5), true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    automation::ClearResponder();
    books::Year year(0);
    Books b;
    b.check = post(b, canoe(101, "20080801", 7), true);
    books::Plan sold{101, 1, "20080701", 6, {on399(2000)}, "Canoe sale"};
    b.sale = NextTransId;
    sold.lines[0].itemSold = NoItemAsKept(sold, b.sale);
    ASSERT_EQ(sold.lines[0].itemSold, kNoItemWhileOneDatedAfterBelowZero);
    ASSERT_EQ(post(b, sold, false), b.sale);

    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return static_cast<int>(ANSWER_YES);
    });
    const books::Ledger before = b.ledger;
    c.change(b);
    automation::ClearResponder();
    if (testing::Test::HasFatalFailure()) return;

    // Asked again exactly when no item is dated after the sale now, or 399
    // (the sale the one of no item) stands below zero on a day from the
    // sale's on where it did not, or lower than it stood: on the days the
    // canoe's check may be dated, and each month's end.
    EquipmentBook book;
    ASSERT_EQ(ReadEquipmentBook(&book), 1);
    bool itemAfter = false;
    for (const EquipmentBook::Item& item : book.items) itemAfter = itemAfter || item.purchased > "20080701";
    bool lowered = false;
    std::set<std::string> days{"20080701", "20080801", "20080915"};
    for (int m = 6; m < 12; ++m) days.insert(books::MonthEnd(0, m));
    for (const std::string& day : days) {
      const long long was = before.Balance(kEquipmentAccount, day), is = b.ledger.Balance(kEquipmentAccount, day);
      lowered = lowered || is < std::min(0LL, was);
    }
    SupportLineRecord line;
    ASSERT_EQ(ReadSupportLine(LineKey(b.sale, 0), &line), 1);
    EXPECT_EQ(IsUntied(line.itemSold), !itemAfter || lowered) << testing::PrintToString(shown);
    if (!itemAfter || lowered) {
      EXPECT_NE(testing::PrintToString(shown).find("dated 07/01/08, $20.00"), std::string::npos)
          << "the sale named at the change: " << testing::PrintToString(shown);
    }
    for (int m = 0; m < 12; ++m) {
      long long balance = 0;
      const std::string end = books::MonthEnd(0, m);
      ASSERT_EQ(EquipmentBalanceThrough(end.c_str(), &balance), 1);
      EXPECT_TRUE(balance >= 0 || IsUntied(line.itemSold) || line.itemSold == kNoItemWhileOneDatedAfterBelowZero)
          << "399 below zero unasked at " << end;
    }

    // Answered again as the ledger has it.
    if (IsUntied(line.itemSold)) {
      std::vector<ItemForSale> items;
      ASSERT_EQ(ItemsASaleMayBringIn("20080701", b.sale, &items), 1);
      int row = -1;
      ASSERT_EQ(FindTransactionRow(static_cast<int>(b.sale), &row), 1);
      auto d = std::make_unique<TransactionDetail>();
      ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
      const auto canoeItem = std::find_if(items.begin(), items.end(),
                                          [](const ItemForSale& i) { return i.description == "Canoe"; });
      if (canoeItem != items.end()) {
        d->lines[0].itemSold = ItemSoldCode(canoeItem->row);
        b.ledger.TieSale(b.sale, b.check);
      } else {
        d->lines[0].itemSold = kSaleOfItemGone;
        b.ledger.SaleOfAnItemGone(b.sale);
      }
      ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
    }
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger, 0));
    books::ExpectNothingToRepair();
  }
}

// The link each sale on 399 holds, as stored.
LONG LinkOf(const EquipmentBook::Sale& sale) {
  if (sale.line < 0) {
    TransactionRecord t;
    EXPECT_EQ(ReadTransactionById(static_cast<int>(sale.id), &t), 1);
    return t.itemSold;
  }
  SupportLineRecord l;
  EXPECT_EQ(ReadSupportLine(LineKey(sale.id, sale.line), &l), 1);
  return l.itemSold;
}

// On no day of the year does 399 stand below zero but through a sale on or
// before it that is asked about (named, and asked again at its next save)
// or was answered "No item" while the question said it left 399 below
// zero; `what` names the change just made.
void Expect399NeverBelowZeroUnasked(int firstMonth, const std::string& what) {
  EquipmentBook book;
  ASSERT_EQ(ReadEquipmentBook(&book), 1);
  std::vector<std::pair<std::string, LONG>> links;
  // 399 moves only on the days something happens: those, and each month's
  // end.
  std::set<std::string> days;
  for (const EquipmentBook::Sale& sale : book.sales) {
    links.emplace_back(sale.date, LinkOf(sale));
    days.insert(sale.date);
  }
  for (const EquipmentBook::Item& item : book.items) days.insert({item.purchased, item.removed});
  for (int m = 0; m < 12; ++m) days.insert(books::MonthEnd(firstMonth, m));
  for (const std::string& date : days) {
    if (date.empty() || book.BalanceThrough(date) >= 0) continue;
    const bool asked = std::any_of(links.begin(), links.end(), [&date](const auto& link) {
      return link.first <= date &&
             (link.second == kItemNotNamedYet || IsUntied(link.second) || link.second == kNoItemBelowZero ||
              link.second == kNoItemWhileOneDatedAfterBelowZero);
    });
    ASSERT_TRUE(asked) << "399 at " << book.BalanceThrough(date) << " on " << date << " unasked, after " << what;
  }
}

// A crew: a tent of 180.00 bought 11/12 and a stove of 45.00 on 11/20; the
// stove sold for 30.00 on 01/15, named; a 10.00 sale of 02/12 answered "No
// item". The stove's purchase deleted names the stove's sale only: 399
// stays above zero by the other. The tent's deleted names the 02/12 sale,
// which 399 now stands below zero by: its answer no longer stands, for its
// next save and the check alike. Left so by an earlier run, the check
// names it.
TEST(LedgerProperty, ANoItemSaleAfterWhichADeletionLeaves399BelowZeroIsNamedAndAskedAgain) {
  for (const bool byTheCheck : {false, true}) {
    SCOPED_TRACE(byTheCheck ? "left so by an earlier run" : "named by the deletion");
    automation::ClearResponder();
    books::Year year(8);
    const auto on399 = [](LONG amount, LONG link) {
      books::Line l;
      l.account = kEquipmentAccount;
      l.amount = amount;
      l.itemSold = link;
      return l;
    };
    const auto post = [](books::Plan s) {
      const LONG id = NextTransId;
      auto d = std::make_unique<TransactionDetail>();
      EXPECT_TRUE(books::FillDetail(s, id, *d));
      if (d->lines[0].itemSold == kSaleOfNoItem) d->lines[0].itemSold = fixture::KeptAnswer(*d, 0, kSaleOfNoItem);
      EXPECT_EQ(XferTransaction(1, s.reg, -1, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
      return id;
    };
    const LONG tent = post({101, -1, "20081112", 10, {on399(18000, 0)}, "Tent"});
    const LONG stove = post({101, -1, "20081120", 10, {on399(4500, 0)}, "Stove A"});
    int pos = -1;
    ASSERT_EQ(FindEquipItem(0, "Stove A", 1, &pos), 1);
    post({101,
          1,
          "20090115",
          0,
          {on399(3000, ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(pos)]))},
          "Stove sold"});
    const LONG sale = post({101, 1, "20090212", 1, {on399(1000, kSaleOfNoItem)}, "Sale"});
    SupportLineRecord line;
    ASSERT_EQ(ReadSupportLine(LineKey(sale, 0), &line), 1);
    ASSERT_EQ(line.itemSold, kSaleOfNoItem) << "399 holds the tent and what is left of the stove";

    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return IDOK;
    });
    ASSERT_EQ(DeleteTransaction(static_cast<int>(stove), 0), 1);
    ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("dated 01/15/09, $30.00"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("02/12/09"), std::string::npos) << shown[0];
    ASSERT_NO_FATAL_FAILURE(Expect399NeverBelowZeroUnasked(8, "the stove's purchase deleted"));
    shown.clear();

    if (byTheCheck) {
      // An earlier run deleted the tent and kept the answer.
      ASSERT_EQ(DeleteTransaction(static_cast<int>(tent), 0), 1);
      ASSERT_EQ(ReadSupportLine(LineKey(sale, 0), &line), 1);
      const int row = FindLiveLineRow(static_cast<int>(sale), 0);
      line.itemSold = kSaleOfNoItem;
      ASSERT_TRUE(WriteRecord(Apart(), SupportFile, line, row));
      shown.clear();
      automation::AlwaysAnswer("Progress", "", IDOK);
      automation::AlwaysAnswer("Question", "", ANSWER_NO);
      EXPECT_EQ(CheckDataIntegrity(0), 1);
    } else {
      ASSERT_EQ(DeleteTransaction(static_cast<int>(tent), 0), 1);
    }
    automation::ClearResponder();
    const std::string all = testing::PrintToString(shown);
    EXPECT_NE(all.find("dated 02/12/09, $10.00"), std::string::npos) << all;
    EXPECT_NE(all.find(byTheCheck ? "399 stands below zero by it" : "399 stands below zero by them"), std::string::npos)
        << all;
    ASSERT_EQ(ReadSupportLine(LineKey(sale, 0), &line), 1);
    EXPECT_EQ(line.itemSold, kNoItemAskedAgain);
    EXPECT_FALSE(fixture::AnswerStandsAsStored({sale, 0}, kSaleOfNoItem, "20090212")) << "its next save asks";
    ASSERT_NO_FATAL_FAILURE(Expect399NeverBelowZeroUnasked(8, "the tent's purchase deleted"));
  }
}

// Random books with sales answered "No item" among the others, then every
// purchase of equipment deleted, one at a time in a random order, each
// sale a deletion names answered "No item" again: after each deletion 399
// stands below zero on no day but through a sale asked about; at the end
// every account at every month's end is the ledger's, and the check finds
// nothing to repair or name that the deletions did not.
TEST(LedgerProperty, NoDeletionOfAPurchaseLeaves399BelowZeroUnasked) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{7, 0}, {8, 8}, {9, 3}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 150; ++i) {
      ASSERT_TRUE(b.Step()) << "step " << i;
      if (i % 4 == 0) {
        ASSERT_TRUE(b.SellAsNoItem()) << "step " << i;
      }
    }
    ASSERT_NO_FATAL_FAILURE(Expect399NeverBelowZeroUnasked(r.firstMonth, "the random steps"));
    std::vector<LONG> purchases = b.Purchases();
    std::shuffle(purchases.begin(), purchases.end(), std::mt19937(r.seed));
    for (const LONG id : purchases) {
      ASSERT_TRUE(b.DeletePurchase(id));
      ASSERT_NO_FATAL_FAILURE(
          Expect399NeverBelowZeroUnasked(r.firstMonth, "purchase " + std::to_string(id) + " deleted"));
    }
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
    books::ExpectNothingToRepair();
  }
}

// 399 by the sale `k` of `book` (read from the store: its sales, and which
// are of no item) at the end of `day`, as `ledger` has 399: the sales of no
// item after it (by date, then transaction and line) left out.
long long ByTheLedger(const books::Ledger& ledger, const EquipmentBook& book, size_t k, const std::string& day) {
  const EquipmentBook::Sale& sale = book.sales[k];
  const auto after = [&sale](const EquipmentBook::Sale& s) {
    return std::tie(s.date, s.id, s.line) > std::tie(sale.date, sale.id, sale.line);
  };
  long long balance = ledger.Balance(kEquipmentAccount, day);
  for (const EquipmentBook::Sale& s : book.sales)
    if (book.OfNoItem(s) && after(s) && s.date <= day) balance += s.amount;
  return balance;
}

// The days 399 may move on in `book`, and each month's end.
std::set<std::string> DaysOf(const EquipmentBook& book, int firstMonth) {
  std::set<std::string> days;
  for (const EquipmentBook::Sale& s : book.sales) days.insert(s.date);
  for (const EquipmentBook::Item& item : book.items) days.insert({item.purchased, item.removed});
  for (int m = 0; m < 12; ++m) days.insert(books::MonthEnd(firstMonth, m));
  days.erase("");
  return days;
}

// What the sale `k` of `book` leaves 399 at as `ledger` has 399: the
// lowest it stands at by the sale from the end of the sale's day on.
long long LeftByTheLedger(const books::Ledger& ledger, const EquipmentBook& book, size_t k, int firstMonth) {
  long long lowest = LLONG_MAX;
  for (const std::string& day : DaysOf(book, firstMonth))
    if (day >= book.sales[k].date) lowest = std::min(lowest, ByTheLedger(ledger, book, k, day));
  return lowest;
}

// Random books with sales answered "No item" among the others, then every
// purchase of equipment deleted, one at a time in a random order, the
// sales each deletion names left as they are, asked again: each deletion
// names every "No item" sale (asked again or not) that it leaves 399 below
// zero by on a day from the sale's on that it stood at or above zero, or
// lower below zero than it stood that day, day by day by the ledger's 399,
// and names no other for that; and what each such sale leaves 399 at is
// the ledger's.
TEST(LedgerProperty, EveryDeletionThatTakes399LowerByANoItemSaleNamesIt) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{11, 0}, {12, 8}, {13, 3}, {14, 5}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 100; ++i) {
      ASSERT_TRUE(b.Step()) << "step " << i;
      if (i % 3 == 0) {
        ASSERT_TRUE(b.SellAsNoItem()) << "step " << i;
      }
    }
    std::vector<LONG> purchases = b.Purchases();
    std::shuffle(purchases.begin(), purchases.end(), std::mt19937(r.seed));
    int lowered = 0;
    for (const LONG id : purchases) {
      SCOPED_TRACE("purchase " + std::to_string(id) + " deleted");
      EquipmentBook before;
      ASSERT_EQ(ReadEquipmentBook(&before), 1);
      const books::Ledger ledgerBefore = b.ledger();
      // Each "No item" sale's place in the books before.
      std::map<std::pair<long, int>, size_t> placeBefore;
      for (size_t k = 0; k < before.sales.size(); ++k) {
        const EquipmentBook::Sale& s = before.sales[k];
        if (IsNoItemAnswer(LinkOf(s))) placeBefore[{s.id, s.line}] = k;
      }
      // The notices are answered by the books' standing rules; each shown is
      // logged.
      const size_t logged = automation::ModalLog().size();
      ASSERT_TRUE(b.DeletePurchase(id, false));
      std::vector<std::string> shown;
      for (size_t i = logged; i < automation::ModalLog().size(); ++i) shown.push_back(automation::ModalLog()[i].text);
      EquipmentBook after;
      ASSERT_EQ(ReadEquipmentBook(&after), 1);
      // The notices naming sales for 399 below zero, and how many sales
      // they name (a long list is cut).
      std::vector<std::string> forBalance;
      size_t namedForBalance = 0;
      for (const std::string& text : shown) {
        if (text.find("399 stands below zero by them") == std::string::npos &&
            text.find("399 stood below zero by them already") == std::string::npos)
          continue;
        forBalance.push_back(text);
        const size_t list = text.find(":\n") + 2, end = text.find("\n\n", list);
        namedForBalance += static_cast<size_t>(std::count(text.begin() + list, text.begin() + end, '\n')) + 1;
        if (const size_t more = text.find("\n(and ", list); more < end) namedForBalance += std::stoul(text.substr(more + 6)) - 1;
      }
      std::set<std::string> days = DaysOf(before, r.firstMonth);
      days.merge(DaysOf(after, r.firstMonth));
      size_t lowerHere = 0;
      for (size_t k = 0; k < after.sales.size(); ++k) {
        const EquipmentBook::Sale& s = after.sales[k];
        const auto was = placeBefore.find({s.id, s.line});
        if (was == placeBefore.end() || !IsNoItemAnswer(LinkOf(s))) continue;
        const long long left = LeftByTheLedger(b.ledger(), after, k, r.firstMonth);
        const EquipmentSettle::Posting posting{static_cast<LONG>(s.id), s.line};
        EXPECT_EQ(NoItemLeaves(after, posting).balance, left) << "the rule's figure";
        const std::string described = DescribeSale(posting);
        const auto names = [&described](const std::string& text) { return text.find(described) != std::string::npos; };
        // Day by day from the sale's day on: below zero where it stood at or
        // above zero, or lower where it stood below zero.
        bool lower = false;
        for (const std::string& day : days)
          if (day >= s.date)
            lower = lower || ByTheLedger(b.ledger(), after, k, day) <
                                 std::min(0LL, ByTheLedger(ledgerBefore, before, was->second, day));
        // One the deletion names for another reason is told once, for that.
        if (lower && std::none_of(shown.begin(), shown.end(), [&](const std::string& text) {
              return names(text) && std::find(forBalance.begin(), forBalance.end(), text) == forBalance.end();
            }))
          ++lowerHere;
        EXPECT_TRUE(lower || std::none_of(forBalance.begin(), forBalance.end(), names))
            << described << " left 399 at " << LeftByTheLedger(ledgerBefore, before, was->second, r.firstMonth)
            << ", now " << left;
      }
      EXPECT_EQ(namedForBalance, lowerHere) << testing::PrintToString(shown);
      lowered += static_cast<int>(lowerHere);
    }
    EXPECT_GT(lowered, 1) << "deletions that took 399 lower by a sale of no item";
  }
}

}  // namespace
