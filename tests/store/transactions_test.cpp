// Transactions: posting on add, change and delete, splits and members,
// equipment purchases, and all-or-nothing behaviour on a failed write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;
using fixture::kAnna;
using fixture::kBen;

// A deposit to 101 from income 520 with two lines, the second split among
// Anna (25.00) and Ben (15.00) and posting to the camp reserve.
std::unique_ptr<TransactionDetail> Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 5, "20080601", 1, 10000, "DEP9").multiLine = 1;
  d->lines[2].account = 520;
  d->lines[2].amount = 6000;
  d->lines[2].factor = 1;
  fixture::SplitCampLine(*d, 5);
  return d;
}

// A snapshot of what a posting can touch: balances, usage counts, table counts, the next id and
// file sizes. Two snapshots are equal only if all of these agree.
struct Books {
  std::vector<int> balances, usages;
  int anna, annaCount, ben;
  int trans, transRows, lines, lineRows, splits, shares, items, nextId;
  std::vector<long> sizes;

  // The vectors follow the account list below, so balances[0] is 101, [1] 399, [2] 520, [3] 620
  // and [4] 710. The tests index them by position; a new account belongs at the end of the list.
  static Books Take(const FiscalYear& fy) {
    Books b;
    for (int n : {101, 399, 520, 620, 710}) {
      b.balances.push_back(FiscalYear::Balance(n));
      b.usages.push_back(FiscalYear::Usage(n));
    }
    b.anna = FiscalYear::MemberBalance(kAnna);
    b.annaCount = FiscalYear::MemberCount(kAnna);
    b.ben = FiscalYear::MemberBalance(kBen);
    b.trans = TransTable.liveCount;
    b.transRows = TransTable.rowCount;
    b.lines = SupportTable.liveCount;
    b.lineRows = SupportTable.rowCount;
    b.splits = SplitTable.liveCount;
    b.shares = SubAcctTable.liveCount;
    b.items = EquipTable.liveCount;
    b.nextId = NextTransId;
    // File sizes catch a row appended to a file and left there even when the tables in memory have
    // been put back.
    for (const char* stem : {"trans", "suppt", "split", "subac", "equip", "acct", "scout"})
      b.sizes.push_back(fixture::FileSize(fixture::FilePath(fy, stem)));
    return b;
  }
  // The defaulted comparison covers every member, so a field added to Books is at once part of
  // each whole comparison.
  bool operator==(const Books&) const = default;
};

TEST(Transactions, AddPostsEveryAmount) {
  FiscalYear fy;
  Books before = Books::Take(fy);
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(101), before.balances[0] + 10000);
  EXPECT_EQ(FiscalYear::Balance(520), before.balances[2] + 6000);
  EXPECT_EQ(FiscalYear::Balance(620), before.balances[3] - 4000);
  EXPECT_EQ(FiscalYear::Balance(710), before.balances[4] + 4000);
  EXPECT_EQ(FiscalYear::Usage(710), before.usages[4] + 1);
  // A share of an expense line paid in cash counts for the member.
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), before.anna + 2500);
  EXPECT_EQ(FiscalYear::MemberCount(kAnna), before.annaCount + 1);
  EXPECT_EQ(SupportTable.liveCount, before.lines + 2);
  SupportLineRecord line;
  // The deposit fills places 2 and 5 of the line array and leaves gaps. The saved line must keep
  // its place 5 as its number, not become the second of two, because its key is built from that
  // place.
  ASSERT_EQ(ReadSupportLine(LineKey(d->transaction.id, 5), &line), 1);
  EXPECT_EQ(line.line, 5);
  EXPECT_EQ(SubAcctTable.liveCount, before.shares + 2);
}

TEST(Transactions, DeleteReversesEverything) {
  FiscalYear fy;
  Books before = Books::Take(fy);
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(DeleteTransaction(d->transaction.id, 0), 1);
  // Compared field by field and not with ==, because the deposit used up an id, and a deleted
  // record keeps its row for reuse.
  Books after = Books::Take(fy);
  EXPECT_EQ(after.balances, before.balances);
  EXPECT_EQ(after.usages, before.usages);
  EXPECT_EQ(after.anna, before.anna);
  EXPECT_EQ(after.annaCount, before.annaCount);
  EXPECT_EQ(after.trans, before.trans);
  EXPECT_EQ(after.shares, before.shares);
}

TEST(Transactions, ModifyAmountFactorAndReserve) {
  FiscalYear fy;
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  int row;
  ASSERT_EQ(FindTransaction(d->transaction.id, &row), 1);
  // Taken after the add, so the figures below are differences between the old and the new version,
  // not whole amounts.
  Books before = Books::Take(fy);
  auto c = Deposit();
  // Gives back the id that the second Deposit() took; the changed record goes under the id of the
  // first.
  --NextTransId;
  c->transaction.id = d->transaction.id;
  c->transaction.amount = 12000;
  c->lines[2].amount = 8000;
  // The reserve posting keeps its amount but flips its factor: it moves.
  c->lines[5].reserveFactor = -1;
  c->shares[5][kAnna].cash = 3000;
  ASSERT_EQ(ModifyTransaction(row, &c->transaction, c->lines, c->splits, c->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(101), before.balances[0] + 2000);
  EXPECT_EQ(FiscalYear::Balance(520), before.balances[2] + 2000);
  // Undoing the old posting takes 4000 off 710 and the flipped factor takes off another 4000,
  // hence 8000.
  EXPECT_EQ(FiscalYear::Balance(710), before.balances[4] - 8000);
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), before.anna + 500);
  EXPECT_EQ(FiscalYear::MemberCount(kAnna), before.annaCount);

  // A changed factor deletes and adds again under the same id.
  c->transaction.factor = -1;
  ASSERT_EQ(ModifyTransaction(row, &c->transaction, c->lines, c->splits, c->shares), 1);
  // 101 held +12000 from this transaction and now holds -12000, a swing of 24000 on top of the
  // earlier 2000.
  EXPECT_EQ(FiscalYear::Balance(101), before.balances[0] + 2000 - 24000);
  int again;
  ASSERT_EQ(FindTransaction(d->transaction.id, &again), 1);
  EXPECT_EQ(again, row);  // the first deleted row is reused
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), before.anna + 500);
}

TEST(Transactions, ReservePostingOfAReserveLineFollowsAChange) {
  // A line on reserve account 710 that also posts to reserve account 720:
  // a changed reserve amount moves 720, as adding and deleting it do.
  FiscalYear fy;
  AccountRecord other;
  other.number = 720;
  SetText(other.name, "Trip Reserve");
  other.classRow = 7;
  ASSERT_EQ(AddAcct(&other, nullptr, 0, nullptr, nullptr), 1);
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 0, "20080601", 1, 1000);
  d->lines[0].account = 710;
  d->lines[0].amount = 1000;
  d->lines[0].factor = 1;
  d->lines[0].reserveAccount = 720;
  d->lines[0].reserveAmount = 300;
  d->lines[0].reserveFactor = 1;
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(720), 300);
  int row;
  ASSERT_EQ(FindTransaction(d->transaction.id, &row), 1);
  // The same record is changed in place and passed again. ModifyTransaction gets only the row and
  // the new values, so the old 300 has to come from the stored record.
  d->lines[0].reserveAmount = 500;
  ASSERT_EQ(ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(720), 500);
  // 710 moves by its own line of 1000 alone; the reserve amount on that line belongs to 720.
  EXPECT_EQ(FiscalYear::Balance(710), 6000 + 1000);
  // The reports' activity sums of both accounts agree with their balances.
  for (auto [number, balance] : {std::pair{710, 7000}, std::pair{720, 500}}) {
    int activity = 0;
    ASSERT_EQ(SumAcctActivity(number, 'R', 0, FiscalEndDate, nullptr, &activity), 1);
    // Activity is summed from the transactions while the balance is kept up to date by each
    // posting, so a reserve posting missed by either one shows up as a difference here.
    EXPECT_EQ(FiscalYear::Account(number).openingBalance + activity, balance) << number;
  }
  ASSERT_EQ(DeleteTransaction(d->transaction.id, 0), 1);
  EXPECT_EQ(FiscalYear::Balance(720), 0);
}

// Taking a share away changes the balance of a member already marked as left, and that brings the
// member back: the status returns to 0 and the leaving date is cleared, in the file and in the key
// table alike.
TEST(Transactions, RemovedShareReactivatesAMemberWhoLeft) {
  FiscalYear fy;
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  MemberRow ben;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 1, kBen), 1);
  ben.status = 1;
  SetText(ben.dateLeft, "20080701");
  ASSERT_EQ(ModifyMember(&ben, kBen), 1);
  int balance = FiscalYear::MemberBalance(kBen);
  int row;
  ASSERT_EQ(FindTransaction(d->transaction.id, &row), 1);
  auto c = Deposit();
  --NextTransId;
  c->transaction.id = d->transaction.id;
  c->shares[5][kBen].cash = 0;
  // The unit takes over Ben's 1500, so the split still adds up to the line: 2500 for Anna and 1500
  // for the unit make 4000.
  c->splits[5].unitShare = 1500;
  ASSERT_EQ(ModifyTransaction(row, &c->transaction, c->lines, c->splits, c->shares), 1);
  ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 1, kBen), 1);
  EXPECT_EQ(ben.status, 0);
  EXPECT_STREQ(ben.dateLeft, "");
  EXPECT_EQ(ben.currentBalance, balance - 1500);
  EXPECT_EQ(MemberTable.keys[kBen].status, 0);
}

TEST(Transactions, EquipmentPurchaseFollowsItsPosting) {
  FiscalYear fy;
  int row;
  ASSERT_EQ(FindTransaction(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  char message[256];
  ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1);
  int balance399 = FiscalYear::Balance(399);
  // A corrected price: the item still valued at its old price follows it.
  d->transaction.amount = 9000;
  d->lines[0].amount = 9000;
  ASSERT_EQ(ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(FiscalYear::Balance(399), balance399 + 1000);
  EquipmentRecord canoe;
  int pos;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  // FindEquipItem answers with a position in the description order, not a file row; byDescription
  // turns it into the row to read.
  ASSERT_EQ(ReadRecord(EquipFile, canoe, EquipTable.byDescription[pos]), 1);
  EXPECT_EQ(canoe.price, 9000);
  EXPECT_EQ(canoe.currentValue, 9000);
  // Deleting takes the item's current value off 399.
  canoe.currentValue = 7000;
  ASSERT_TRUE(WriteRecord(Apart(), EquipFile, canoe, EquipTable.byDescription[pos]));
  // The item lost 2000 of value, from 9000 to 7000, and 399 has to lose the same, or the account
  // and its items would disagree before the delete.
  ASSERT_EQ(UpdateAcctBalance(Apart(), 399, 0, -2000, "test"), 1);
  int items = EquipTable.liveCount;
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  // Up 1000 by the price change, down 2000 by the lost value, down 7000 by the delete: 8000 below
  // the start, which is the canoe's price before the correction.
  EXPECT_EQ(FiscalYear::Balance(399), balance399 + 1000 - 2000 - 7000);
  EXPECT_EQ(EquipTable.liveCount, items - 1);
}

TEST(Transactions, PurchaseWhoseItemIsGoneCanBeChangedAndDeleted) {
  // The canoe was made hand-entered (as an older integrity check did): the
  // transaction is changed and deleted, the item and account 399 stay.
  FiscalYear fy;
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  const int itemRow = EquipTable.byDescription[static_cast<size_t>(pos)];
  EquipmentRecord canoe;
  ASSERT_EQ(ReadRecord(EquipFile, canoe, itemRow), 1);
  // A line key of -1 ties the item to no transaction line, so transaction 3 no longer finds its
  // canoe.
  canoe.lineKey = -1;
  ASSERT_TRUE(WriteRecord(Apart(), EquipFile, canoe, itemRow));
  // Read after the item was detached, so any later movement of 399 comes from the change or the
  // delete.
  const AccountRecord before = FiscalYear::Account(399);

  int row = -1;
  ASSERT_EQ(FindTransaction(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  char message[256];
  ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1);
  d->transaction.amount = 9000;
  d->lines[0].amount = 9000;
  ASSERT_EQ(ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  EXPECT_EQ(FindTransaction(3, nullptr), 0);

  EquipmentRecord after;
  ASSERT_EQ(ReadRecord(EquipFile, after, itemRow), 1);
  EXPECT_EQ(after.status, canoe.status);
  EXPECT_EQ(after.price, canoe.price);
  EXPECT_EQ(FiscalYear::Balance(399), before.currentBalance);
  EXPECT_EQ(FiscalYear::Usage(399), before.usageCount);
}

TEST(Transactions, FailedWriteLeavesBooksUnchanged) {
  FiscalYear fy;
  Books before = Books::Take(fy);
  // Fail each write of an add in turn until the add gets through: the
  // books never keep half of it.
  int writes = 0;
  for (;; ++writes) {
    auto d = Deposit();
    automation::AlwaysAnswer("", "", IDOK);
    // The callback lets a write through while it returns true. With n = 2 it passes two writes,
    // fails the third, and passes again once n is negative, so exactly one write fails and those
    // that undo the add succeed.
    write_failures::Set([n = writes](FILE*, int) mutable { return n-- != 0; });
    int added = AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
    write_failures::Reset();
    if (added) break;
    // Deposit() took an id for the failed attempt. Without this reset the comparison would differ
    // in nextId alone.
    NextTransId = before.nextId;
    EXPECT_EQ(Books::Take(fy), before) << "failing write " << writes;
  }
  // Here writes is the number of writes a complete add makes. The bound guards the loop itself:
  // were the failures never triggered, the first add would succeed and nothing would have been
  // tested.
  EXPECT_GT(writes, 8);
  ASSERT_EQ(DeleteTransaction(NextTransId - 1, 0), 1);
  // The same for a delete.
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  Books added = Books::Take(fy);
  // Lets one to nine writes pass and fails the next. The delete must need more than nine writes,
  // or the last rounds would succeed and break the expected 0; a store that writes less needs a
  // lower bound here.
  for (int ok = 1; ok < 10; ++ok) {
    write_failures::Set([n = ok](FILE*, int) mutable { return n-- != 0; });
    EXPECT_EQ(DeleteTransaction(d->transaction.id, 0), 0) << ok;
    write_failures::Reset();
    EXPECT_EQ(Books::Take(fy), added) << "failing write " << ok;
  }
}

// A change names the live record of its own transaction: one deleted since
// it was loaded, or a row that now holds another transaction, is refused,
// told, and left as it is, with the books unchanged.
TEST(Transactions, ModifyRefusesADeletedRecordAndAnotherTransactionsRow) {
  FiscalYear fy;
  auto d = Deposit();
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);
  int row;
  ASSERT_EQ(FindTransaction(d->transaction.id, &row), 1);
  ASSERT_EQ(DeleteTransaction(d->transaction.id, 0), 1);
  const Books deleted = Books::Take(fy);
  TransactionRecord stored;
  auto c = Deposit();
  --NextTransId;
  c->transaction.id = d->transaction.id;
  // The expected box has to be registered before the call. The check for no pending expectations
  // afterwards proves it was really shown.
  automation::ExpectMessageBox("Error", "Could not find transaction", IDOK);
  EXPECT_EQ(ModifyTransaction(row, &c->transaction, c->lines, c->splits, c->shares), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(Books::Take(fy), deleted);
  ASSERT_EQ(ReadRecord(TransFile, stored, row), 1);
  EXPECT_EQ(stored.status, kStatusDeleted) << "the deleted record stays deleted";
  EXPECT_EQ(FindTransaction(d->transaction.id, &row), 0);

  // The fixture's check 1001 saved under the popcorn sale's row.
  int popcorn = -1, check = -1;
  // Rows are found by number in the stored records, deleted ones included; the deleted deposit is
  // numbered DEP9 and matches neither.
  for (int r = 0; r < TransTable.rowCount; ++r) {
    ASSERT_EQ(ReadRecord(TransFile, stored, r), 1);
    if (std::strcmp(stored.number, "DEP1") == 0) popcorn = r;
    if (std::strcmp(stored.number, "1001") == 0) check = r;
  }
  ASSERT_GE(popcorn, 0);
  ASSERT_GE(check, 0);
  auto other = std::make_unique<TransactionDetail>();
  char error[256] = "";
  ASSERT_EQ(LoadTransaction(check, &other->transaction, other->lines, other->splits, other->shares, error), 1);
  // The altered payee makes the record differ from what is stored. Books holds no payees, so the
  // popcorn row is read back separately below.
  std::snprintf(other->transaction.payee, sizeof other->transaction.payee, "Camp store X");
  automation::ExpectMessageBox("Error", "Could not find transaction", IDOK);
  EXPECT_EQ(ModifyTransaction(popcorn, &other->transaction, other->lines, other->splits, other->shares), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(Books::Take(fy), deleted);
  ASSERT_EQ(ReadRecord(TransFile, stored, popcorn), 1);
  EXPECT_STREQ(stored.payee, "Popcorn sale");
}

// The question before a deletion names the transaction, on every screen:
// by its number, or by its description when it has none, and its date.
TEST(Transactions, TheDeletionsQuestionNamesTheTransaction) {
  // The number wins when both are given. A payee that contains quotation marks is not quoted a
  // second time, and with neither number nor payee the date stands alone.
  const struct {
    const char* number;
    const char* payee;
    const char* named;
  } cases[] = {
      {"1001", "Camp store", "Transaction \"1001\", dated 03/05/08"},
      {"", "Popcorn sale", "Transaction \"Popcorn sale\", dated 03/05/08"},
      {"", "", "Transaction dated 03/05/08"},
      {"", "Say \"cheese\"", "Transaction Say \"cheese\", dated 03/05/08"},
  };
  for (const auto& c : cases) {
    TransactionRecord t;
    SetText(t.number, c.number);
    SetText(t.payee, c.payee);
    SetText(t.date, "20080305");
    EXPECT_EQ(TransactionToDelete(t), c.named);
  }
  // The form's deletion asks so.
  FiscalYear fy;
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 9, "20081008", 1, 2500, "", "Popcorn sale");
  d->lines[0].account = 520;
  d->lines[0].amount = 2500;
  d->lines[0].factor = 1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  // The question puts its own quotation marks around the whole name, so those around the payee are
  // nested. Answering no makes the delete return 0.
  automation::ExpectMessageBox("", "Do you really want to delete:  \"Transaction \"Popcorn sale\", dated 10/08/08\"",
                               ANSWER_NO);
  EXPECT_EQ(DeleteTransaction(static_cast<int>(t.id), 1), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(Transactions, NumbersAndLookups) {
  FiscalYear fy;
  EXPECT_EQ(IsTransactionNumberUsed(101, "1001"), 1);
  // Numbers are compared by value, so a leading zero makes no difference, while 10010 is not taken
  // for 1001 by its first digits. DEP1 is in the books but is not made of digits alone, so it
  // never counts as used.
  EXPECT_EQ(IsTransactionNumberUsed(101, "01001"), 1) << "the same number";
  EXPECT_EQ(IsTransactionNumberUsed(101, "10010"), 0);
  EXPECT_EQ(IsTransactionNumberUsed(101, "DEP1"), 0);
  char number[9] = "1000";
  // The buffer is both start and result: counting on from 1000 passes over the numbers in use and
  // stops at 1003. An empty buffer starts the count at 1.
  ASSERT_EQ(FindNextTransactionNumber(101, number), 1);
  EXPECT_STREQ(number, "1003");
  char empty[9] = "";
  ASSERT_EQ(FindNextTransactionNumber(101, empty), 1);
  EXPECT_STREQ(empty, "1");
}

TEST(Transactions, CapacityRefusal) {
  FiscalYear fy;
  // Setting the count of free rows to zero stands for a full table without filling one. The
  // deposit itself is valid, so lack of room is what refuses it.
  TransTable.freeCount = 0;
  auto d = Deposit();
  automation::ExpectMessageBox("Error", "The system now holds the maximum number of transactions", IDOK);
  EXPECT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace
