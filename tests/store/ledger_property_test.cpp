// Random books posted through the store as the screens post them agree
// with a double-entry ledger of their meaning: every account at every month
// end and in every month, the passbooks, the members' reserves, and the
// financial statement's totals, also after equipment sold and taken out of
// service and a reserve closed out; and the integrity check then finds
// nothing to repair.
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Automation.h"
#include "store/EquipmentAccount.h"
#include "store/LedgerAgreement.h"
#include "store/OtherStores.h"
#include "store/RandomBooks.h"

namespace {

TEST(LedgerProperty, RandomBooksAgreeWithADoubleEntryLedgerAndPassTheIntegrityCheck) {
  const struct {
    unsigned seed;
    int firstMonth;
  } runs[] = {{1, 0}, {2, 8}, {3, 3}};
  for (const auto& r : runs) {
    SCOPED_TRACE("seed " + std::to_string(r.seed) + ", first month " + std::to_string(r.firstMonth + 1));
    automation::ClearResponder();
    books::Year year(r.firstMonth);
    ASSERT_EQ(FiscalFirstMonth, r.firstMonth);
    books::Books b(r.seed, r.firstMonth);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
    ASSERT_TRUE(b.CloseOut(710));
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));

    // Nothing to repair, and the figures are checked again.
    books::ExpectNothingToRepair();
    ASSERT_NO_FATAL_FAILURE(books::ExpectStoreAgrees(b.ledger(), r.firstMonth));
  }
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
  // "No item", the one answer the canoe's sale was given the choice of.
  sold.lines[0].itemSold = AnswerForSale(kItemNotNamedYet, kSaleOfNoItem, "20080701", sale);
  ASSERT_EQ(sold.lines[0].itemSold, kNoItemWhileOneDatedAfter);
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
  EXPECT_FALSE(AnswerStands(line.itemSold, "20080701", sale));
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
// again exactly when no item stands dated after it any more: 399 is never
// below zero at a month's end with the sale neither asked again nor
// standing on an item dated after it. Answered as the ledger has it (the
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
         SetText(stove.purchaseDate, "20080901");
         stove.price = stove.currentValue = stove.replacementCost = 3000;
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
    sold.lines[0].itemSold = AnswerForSale(kItemNotNamedYet, kSaleOfNoItem, "20080701", b.sale);
    ASSERT_EQ(sold.lines[0].itemSold, kNoItemWhileOneDatedAfter);
    ASSERT_EQ(post(b, sold, false), b.sale);

    std::vector<std::string> shown;
    automation::SetResponder([&shown](const automation::ModalInfo& m) {
      shown.push_back(m.text);
      return static_cast<int>(ANSWER_YES);
    });
    c.change(b);
    automation::ClearResponder();
    if (testing::Test::HasFatalFailure()) return;

    // Asked again exactly when no item is dated after the sale now.
    EquipmentBook book;
    ASSERT_EQ(ReadEquipmentBook(&book), 1);
    bool itemAfter = false;
    for (const EquipmentBook::Item& item : book.items) itemAfter = itemAfter || item.purchased > "20080701";
    SupportLineRecord line;
    ASSERT_EQ(ReadSupportLine(LineKey(b.sale, 0), &line), 1);
    EXPECT_EQ(IsUntied(line.itemSold), !itemAfter) << testing::PrintToString(shown);
    if (!itemAfter) {
      EXPECT_NE(testing::PrintToString(shown).find("dated 07/01/08, $20.00"), std::string::npos)
          << "the sale named at the change: " << testing::PrintToString(shown);
    }
    for (int m = 0; m < 12; ++m) {
      long long balance = 0;
      const std::string end = books::MonthEnd(0, m);
      ASSERT_EQ(EquipmentBalanceThrough(end.c_str(), &balance), 1);
      EXPECT_TRUE(balance >= 0 || IsUntied(line.itemSold) || itemAfter) << "399 below zero unasked at " << end;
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

}  // namespace
