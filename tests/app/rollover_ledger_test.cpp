// A rollover of random books keeps what the old year closed with: every
// asset, card, loan and reserve opens at its closing balance, every
// passbook at its own, and so net worth is the same on both sides.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "YearTestUtil.h"
#include "app/Rollover.h"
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
    automation::ClearResponder();
  }
}

}  // namespace
