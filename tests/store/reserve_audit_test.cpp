/*
 * Checks that the reserve audit flags a member once any one reserve account holds less than
 * nothing for them. The tests open a fixture year, change its reserve records, splits or accounts,
 * and only then build an audit, so that its answers cover the change. Amounts are in cents, and an
 * initial reserve plus or minus the member's later shares decides the flag. The footnote test
 * stands apart and needs no year.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Collections.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/ReserveAudit.h"
#include "store/TransStore.h"
#include "support/WrittenApart.h"

namespace {

using fixture::kAnna;
using fixture::kBen;

// The row comes from the length of the file: 36 bytes at 12 a record make the next row 3. An
// ASSERT that fails here leaves only this helper, and the calling test goes on.
void AppendReserve(int member, int account, int amount) {
  ASSERT_EQ(OpenReserveFile(), 1);
  std::fseek(ReserveFile, 0, SEEK_END);
  int row = static_cast<int>(std::ftell(ReserveFile) / kReserveRecordSize);
  ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, ReserveRecord{member, account, amount}, row));
  CloseReserveFile();
}

// A row just past the table or below it answers 0 like a member in order, and an unknown account
// gives the index -1.
TEST(ReserveAudit, FixtureHasNoOverspentMember) {
  fixture::FiscalYear fy;
  CResAudit audit;
  for (int m = 0; m < MemberTable.rowCount; ++m) EXPECT_EQ(audit.IsNegative(m), 0) << m;
  EXPECT_EQ(audit.IsNegative(MemberTable.rowCount), 0);
  EXPECT_EQ(audit.IsNegative(-1), 0);
  EXPECT_EQ(audit.BalanceIndex(kBen, 9999), -1);
}

TEST(ReserveAudit, SharesBeyondTheInitialReserveFlagTheMember) {
  fixture::FiscalYear fy;
  fixture::SpendAnnaReserve(2500);  // Anna held 30.00
  {
    CResAudit audit;
    EXPECT_EQ(audit.IsNegative(kAnna), 0);
  }
  fixture::SpendAnnaReserve(1000);  // 30.00 - 25.00 - 10.00
  // A new audit for the new spending: the first left 5.00 held, this one makes it -5.00.
  CResAudit audit;
  EXPECT_EQ(audit.IsNegative(kAnna), 1);
  EXPECT_EQ(audit.IsNegative(kBen), 0);
}

// The second case rules out adding the records up: 100 and -100 would give 0 and no flag. In the
// third, both accounts together would come to 75.00, yet the -25.00 in 710 flags him.
TEST(ReserveAudit, TheLaterInitialReserveCountsAndEachAccountOnItsOwn) {
  struct {
    int first, second, otherAccount;
    int flagged;
  } cases[] = {
      {-100, 100, 0, 0},     // the later record replaces the earlier one
      {100, -100, 0, 1},
      {-2500, -2500, 10000, 1},  // +100.00 elsewhere does not make up for it
  };
  for (auto& c : cases) {
    fixture::FiscalYear fy;
    AccountRecord other{};
    other.number = 720;
    SetText(other.name, "Trip Reserve");
    other.memberReserves = 1;
    ASSERT_EQ(AddAcct(&other, nullptr, 0, nullptr, nullptr), 1);
    AppendReserve(kBen, 710, c.first);
    AppendReserve(kBen, 710, c.second);
    AppendReserve(kBen, 720, c.otherAccount);
    CResAudit audit;
    EXPECT_EQ(audit.IsNegative(kBen), c.flagged) << c.first << " " << c.second;
  }
}

// A line whose split was written twice counts by its last split record:
// Anna's 40.00 from the camp reserve (30.00 held for her) overspends it as
// a spending (factor -1) and not as money put into the reserve (factor 1).
TEST(ReserveAudit, ALineCountsByItsLastSplitRecord) {
  struct {
    int first, last;
    int flagged;
  } cases[] = {{1, -1, 1}, {-1, 1, 0}};
  // Counted as a spending the line leaves 30.00 - 40.00 = -10.00, as money put in 70.00.
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.last));
    fixture::FiscalYear fy;
    LONG id = 0;
    fixture::SpendAnnaReserve(4000, &id);
    int row = -1;
    // A split's key is the transaction's id times ten plus a line digit, so dividing by ten finds
    // the row by its transaction.
    for (int r = 0; r < SplitTable.rowCount; ++r)
      if (SplitTable.keys[static_cast<size_t>(r)] / 10 == id) row = r;
    ASSERT_GE(row, 0);
    SplitRecord split;
    ASSERT_EQ(ReadRecord(SplitFile, split, row), 1);
    split.factor = c.first;
    ASSERT_TRUE(WriteRecord(Apart(), SplitFile, split, row));
    std::fseek(SplitFile, 0, SEEK_END);
    const int end = static_cast<int>(std::ftell(SplitFile) / kSplitRecordSize);
    ASSERT_GT(end, row);
    split.factor = c.last;
    ASSERT_TRUE(WriteRecord(Apart(), SplitFile, split, end));
    // Both records were written straight to the file; reopening makes the year take its splits
    // from there.
    ASSERT_EQ(fy.Reopen(), 1);
    CResAudit audit;
    EXPECT_EQ(audit.IsNegative(kAnna), c.flagged);
  }
}

TEST(ReserveAudit, WithoutLiveReserveAccountNothingIsRead) {
  fixture::FiscalYear fy;
  AppendReserve(kBen, 710, -500);
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  // The position found is one in the order by number, and byNumber turns it into the row of keys.
  // Ben's -5.00 would flag him if the account were live.
  AcctTable.keys[static_cast<size_t>(AcctTable.byNumber[static_cast<size_t>(pos)])].status = kStatusDeleted;
  CResAudit audit;
  EXPECT_EQ(audit.IsNegative(kBen), 0);
}

TEST(ReserveAudit, Footnotes) {
  CStringArray lines;
  GetReserveFootnotes(1, &lines);
  ASSERT_EQ(lines.GetSize(), 4);
  EXPECT_STREQ(lines[0], " ");
  EXPECT_STREQ(lines[2],
               "actually held.  This causes the member's Available Funds to appear greater than they actually are.");
  EXPECT_STREQ(lines[3], "");
  // The same array is passed again and still holds four lines, so the call replaces what was
  // there.
  GetReserveFootnotes(0, &lines);
  ASSERT_EQ(lines.GetSize(), 4);
  EXPECT_STREQ(lines[3], "report to determine which reserve account has been overspent.");
}

}  // namespace
