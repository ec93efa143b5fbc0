// Random books posted through the store as the screens post them agree
// with a double-entry ledger of their meaning: every account at every month
// end and in every month, the passbooks, the members' reserves, and the
// financial statement's totals, also after equipment sold and taken out of
// service and a reserve closed out; and the integrity check then finds
// nothing to repair.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/Automation.h"
#include "store/EquipmentAccount.h"
#include "store/LedgerAgreement.h"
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

}  // namespace
