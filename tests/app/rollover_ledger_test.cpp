// A rollover of random books, with equipment sold and taken out of service
// and a reserve closed out, keeps what the old year closed with: every
// asset, card, loan and reserve opens at its closing balance, every
// passbook at its own, every member's reserve at what the year closed it
// with, and so net worth is the same on both sides; and the
// new year passes the integrity check as it stands. An item sold and kept
// goes across one and two rollovers at its value less its sales.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <string>

#include "YearTestUtil.h"
#include "app/Rollover.h"
#include "store/LedgerAgreement.h"
#include "store/Queries.h"
#include "store/RandomBooks.h"

namespace {

TEST(RolloverLedger, ARolloverOfRandomBooksKeepsNetWorth) {
  for (unsigned seed : {11u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    automation::ClearResponder();
    books::Year year(0);
    MakeYearCurrent(year.fy());
    books::Books b(seed, 0);
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(b.Step()) << "step " << i;
    ASSERT_TRUE(b.CloseOut(720));
    // An item sold on the year's last day and kept in service into the new
    // year, as a treasurer who forgot its removal date leaves it.
    const auto [sold, carried] = b.SellKeepingInService();
    ASSERT_FALSE(sold.empty());
    const books::Ledger& ledger = b.ledger();
    long long worth = 0;
    for (const books::Opening& o : books::kAccounts) {
      const char letter = books::ClassOf(o.number);
      if (letter == 'A') worth += ledger.Balance(o.number, "99999999");
      if (letter == 'L' || letter == 'R') worth -= ledger.Balance(o.number, "99999999");
    }
    AnswerEveryBox();
    const std::string folder = year.fy().home() + "/fy2009";
    ASSERT_EQ(DoRollover(folder.c_str(), "Jan", 2009, 2009, 1, 0, 0), 1);
    ASSERT_STREQ(CurrentFiscalYear, "2009");
    long long opened = 0;
    for (const books::Opening& o : books::kAccounts) {
      const char letter = books::ClassOf(o.number);
      if (letter != 'A' && letter != 'L' && letter != 'R') continue;
      const long long opening = fixture::FiscalYear::Account(o.number).openingBalance;
      EXPECT_EQ(opening, ledger.Balance(o.number, "99999999")) << o.number;
      opened += letter == 'A' ? opening : -opening;
    }
    EXPECT_EQ(opened, worth);
    for (int m = 0; m < books::kMembers; ++m) {
      MemberRow row;
      ASSERT_EQ(ReadMemberRecord(MemberFile, &row, 4, 0, m), 1);
      EXPECT_EQ(row.openingBalance, ledger.Passbook(m, "99999999")) << "member " << m;
    }
    // Each member's reserve opens at what the ledger closed it with.
    ASSERT_EQ(OpenReserveFile(), 1);
    for (int reserve : books::kReserves)
      for (int m = 0; m < books::kMembers; ++m) {
        int amount = 0;
        EXPECT_EQ(FindReserveRecord(reserve, m, &amount), 1);
        EXPECT_EQ(amount, ledger.MemberReserve(m, reserve, "99999999")) << "member " << m << " in " << reserve;
      }
    CloseReserveFile();
    books::ExpectNothingToRepair();
    for (const books::Opening& o : books::kAccounts) {
      if (books::ClassOf(o.number) == 'I' || books::ClassOf(o.number) == 'E') continue;
      EXPECT_EQ(fixture::FiscalYear::Balance(o.number), ledger.Balance(o.number, "99999999")) << o.number;
    }

    // The item went into the new year at what 399 held for it: its value
    // less its sales.
    int pos = -1;
    ASSERT_EQ(FindEquipItem(0, sold.c_str(), 1, &pos), 1);
    const int row = EquipTable.byDescription[static_cast<size_t>(pos)];
    EquipmentRecord item;
    ASSERT_EQ(ReadRecord(EquipFile, item, row), 1);
    EXPECT_EQ(item.openingValue, carried);
    EXPECT_EQ(item.currentValue, carried);

    // Sold again in the new year for 10.00 and kept, and carried across a
    // second rollover: it goes in at what is left, never below nothing.
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 2, "20090310", 1, 1000, "DEP", "Sale");
    d->lines[0].account = kEquipmentAccount;
    d->lines[0].amount = 1000;
    d->lines[0].factor = -1;
    d->lines[0].itemSold = ItemSoldCode(row);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
    const long long left = std::max(0LL, carried - 1000);
    const long long closing = ledger.Balance(kEquipmentAccount, "99999999") - (carried - left);
    EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), closing);
    AnswerEveryBox();
    const std::string third = year.fy().home() + "/fy2010";
    ASSERT_EQ(DoRollover(third.c_str(), "Jan", 2010, 2010, 1, 0, 0), 1);
    EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, closing);
    ASSERT_EQ(ReadRecord(EquipFile, item, row), 1);
    EXPECT_STREQ(item.description, sold.c_str());
    EXPECT_EQ(item.currentValue, left);
    books::ExpectNothingToRepair();

    // Its removal date writes off what 399 still carries for it: its value
    // less its two sales.
    ASSERT_TRUE(fixture::TakeOutOfService(sold.c_str(), "20100115"));
    EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), closing - left);
    books::ExpectNothingToRepair();
  }
}

}  // namespace
