/*
 * Exercises the Xfer functions that fill a dialog's buffers from the store and write them back.
 * With a first argument of 0 such a function loads, with 1 it saves, and the second argument
 * chooses a new record, an existing one or a conversion. Positions passed in and out are places in
 * a table's sorted index, not row numbers, so a row is reached through that index. New records
 * start from defaults remembered by earlier saves, which is why the fixture resets them before
 * each test. The transaction tests follow the proposed date and check number through sequences of
 * loads and saves, and several tests make writes fail to show that tables, files and caller
 * buffers still agree afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;
using fixture::kAnna;

// Turns a row number into its position in a sorted index by linear search. The result is what the
// Xfer functions take as position; -1 means the row is not in the index.
int PosOf(const std::vector<int>& index, int row) {
  for (size_t p = 0; p < index.size(); ++p)
    if (index[p] == row) return static_cast<int>(p);
  return -1;
}

// Gives every test its own books in fy. The remembered defaults live outside this object, so a new
// fixture alone would not clear them.
class XferTest : public testing::Test {
 protected:
  // Runs after fy has been constructed, so the defaults are reset with the year's books already in
  // place.
  void SetUp() override { ResetXferDefaults(); }
  // A blank member as a new record loads it (adults: mode 0).
  MemberRow NewForm(int (*xfer)(int, int, int*, MemberRow*, MemberRow*), int* pos) {
    MemberRow stored;
    // Adults use mode 0 for a new record where scouts and subunits use mode 1. The form pointer is
    // null because a load fills only the stored record. EXPECT is needed here, as ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_EQ(xfer(0, xfer == XferAdult ? 0 : 1, pos, nullptr, &stored), 1);
    return stored;
  }
  FiscalYear fy;
};

// What one adult is saved with becomes the start of the next adult form, while scout and friend
// forms keep their own defaults.
TEST_F(XferTest, AddressDefaultsAreRememberedPerKind) {
  int pos = -1;
  MemberRow adult = NewForm(XferAdult, &pos);
  EXPECT_STREQ(adult.city, "Springfield");
  EXPECT_STREQ(adult.subunit, "Adults");
  EXPECT_EQ(adult.type, 1);
  EXPECT_EQ(adult.passbook, 1);
  EXPECT_STREQ(adult.dateJoined, "20080615");  // today lies within the year

  // Keeps the record as it was loaded, since a save takes both the edited form and the record the
  // form started from.
  MemberRow blank = adult;
  SetText(adult.lastName, "Clark");
  SetText(adult.firstName, "Dora");
  SetText(adult.city, "Shelbyville");
  SetText(adult.zip, "62565");
  SetText(adult.dateJoined, "20080301");
  ASSERT_EQ(XferAdult(1, 0, &pos, &adult, &blank), 1);
  // pos was -1 for the unsaved record; the save sets it to the new record's place in byTypeName,
  // and the row is then read from there.
  ASSERT_GE(pos, 0);
  int row = MemberTable.byTypeName[static_cast<size_t>(pos)];
  EXPECT_STREQ(MemberTable.keys[static_cast<size_t>(row)].lastName, "Clark");

  MemberRow next = NewForm(XferAdult, &pos);
  EXPECT_STREQ(next.city, "Shelbyville");
  EXPECT_STREQ(next.zip, "62565");
  // The joining date is carried over as well: 20080301 from Clark's form replaces today's
  // 20080615.
  EXPECT_STREQ(next.dateJoined, "20080301");
  MemberRow scout = NewForm(XferScout, &pos);
  EXPECT_STREQ(scout.city, "Springfield");
  EXPECT_STREQ(scout.dateJoined, "20080615");
  FriendRecord friendRec;
  ASSERT_EQ(XferFriend(0, 1, &pos, &friendRec), 1);
  EXPECT_STREQ(friendRec.city, "Springfield");
  EXPECT_EQ(friendRec.phones[0].type, 10);
  EXPECT_EQ(friendRec.phones[3].type, 80);
  // The labels run from the oldest year to the loaded one, so slot 0 holds 2005 and slot 3 holds
  // 2008.
  EXPECT_STREQ(friendRec.yearLabels[0], "2005");
  EXPECT_STREQ(friendRec.yearLabels[3], "2008");
}

// A new member saved with a leaving date is stored with kStatusMarked, and the caller's position
// stays at 2 instead of moving to the new record.
TEST_F(XferTest, NewMemberWhoHasLeftKeepsThePosition) {
  int pos = 2;
  MemberRow stored = NewForm(XferScout, &pos);
  MemberRow form = stored;
  SetText(form.lastName, "Young");
  SetText(form.firstName, "Finn");
  SetText(form.dateLeft, "20080401");
  ASSERT_EQ(XferScout(1, 1, &pos, &form, &stored), 1);
  EXPECT_EQ(pos, 2);
  // With pos unchanged, the new record has to be looked up as the last row of the key table.
  EXPECT_STREQ(MemberTable.keys[static_cast<size_t>(MemberTable.rowCount - 1)].lastName, "Young");
  EXPECT_EQ(MemberTable.keys[static_cast<size_t>(MemberTable.rowCount - 1)].status, kStatusMarked);
}

// Mode 2 turns a scout into an adult in the same row: the leaving date goes, while name, email and
// balance stay.
TEST_F(XferTest, ConvertingAScoutIntoAnAdultKeepsTheRecord) {
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, kAnna), 1);
  SetText(anna.dateLeft, "20080501");
  SetText(anna.email, "anna@example.org");
  // Written straight to the file, so that the conversion has a leaving date to clear and an email
  // to carry over.
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &anna, kAnna));
  const int balance = anna.currentBalance;

  int pos = PosOf(MemberTable.byTypeName, kAnna);
  MemberRow stored;
  // The load already presents the scout as an adult, before anything is saved: type 1, subunit
  // "Adults" and an empty leaving date.
  ASSERT_EQ(XferAdult(0, 2, &pos, nullptr, &stored), 1);
  EXPECT_EQ(stored.type, 1);
  EXPECT_STREQ(stored.subunit, "Adults");
  EXPECT_STREQ(stored.dateLeft, "");
  EXPECT_STREQ(stored.spouse, "");
  EXPECT_STREQ(stored.fax, "");
  EXPECT_STREQ(stored.email, "anna@example.org");
  MemberRow form = stored;
  ASSERT_EQ(XferAdult(1, 2, &pos, &form, &stored), 1);

  MemberRow back;
  // Read back from Anna's old row: a conversion that added a new record and left the old one would
  // fail here.
  ASSERT_EQ(ReadMemberRecord(MemberFile, &back, 4, 0, kAnna), 1);
  EXPECT_EQ(back.type, 1);
  EXPECT_STREQ(back.firstName, "Anna");
  EXPECT_STREQ(back.email, "anna@example.org");
  EXPECT_EQ(back.currentBalance, balance);
  EXPECT_EQ(back.status, kStatusLive);
  // The key table has to change together with the record on disk, or lists built from it would
  // still show a scout.
  EXPECT_EQ(MemberTable.keys[kAnna].type, 1);
}

TEST_F(XferTest, ScoutWhoseConversionFailsStaysAScoutInTheTable) {
  int pos = PosOf(MemberTable.byTypeName, kAnna);
  MemberRow stored;
  ASSERT_EQ(XferAdult(0, 2, &pos, nullptr, &stored), 1);
  MemberRow form = stored;
  automation::ExpectMessageBox("Error", "Failed write: adult", IDOK);
  // FailAfter(n) lets n writes through and fails the ones after, so with 0 the adult record itself
  // cannot be written.
  write_failures::FailAfter(0);
  EXPECT_EQ(XferAdult(1, 2, &pos, &form, &stored), 0);
  write_failures::Reset();
  // Neither the type in the key table nor the index order may change before the write has
  // succeeded; otherwise memory would show an adult where the disk holds a scout.
  EXPECT_EQ(MemberTable.keys[kAnna].type, 0);
  EXPECT_EQ(PosOf(MemberTable.byTypeName, kAnna), pos);
}

TEST_F(XferTest, TwentyFifthSubunitShowsTheCapacityWithTheSubunitWord) {
  SetUnitType(0);
  // One below capacity, so that the single save below fills the last place without adding real
  // subunits.
  SubunitCount = SubunitCapacity - 1;
  int pos = -1;
  MemberRow stored = NewForm(XferSubunit, &pos);
  MemberRow form = stored;
  SetText(form.subunit, "Hawks");
  // The box is only information: the save that takes the last place still returns 1. The word
  // "patrols" comes from unit type 0 set above.
  automation::ExpectMessageBox("Information", "The system now holds the maximum number of patrols.", IDOK);
  ASSERT_EQ(XferSubunit(1, 1, &pos, &form, &stored), 1);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_GE(pos, 0);
}

TEST_F(XferTest, AccountLoadsHoldersAndReservesAndMovesTheBalance) {
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  AccountRecord stored, edited;
  // rows and amounts run in parallel, one entry for each holder, and have room for all member
  // slots; holders says how many entries are filled.
  int rows[kMemberSlots], amounts[kMemberSlots], holders = 0;
  ASSERT_EQ(XferAccount(0, 0, &pos, nullptr, &stored, rows, &holders, amounts), 1);
  // Holders in member-index order: Ben, Anna, the adult, the subunit.
  ASSERT_EQ(holders, 4);
  EXPECT_EQ(rows[0], fixture::kBen);
  EXPECT_EQ(rows[1], kAnna);
  EXPECT_EQ(amounts[0], 5000);
  EXPECT_EQ(amounts[1], 3000);
  EXPECT_EQ(amounts[2], 0);

  edited = stored;
  // stored stays untouched as the baseline. The opening balance rises by 1500 and Ben's reserve by
  // the same amount, 5000 to 6500, so the two changes match.
  edited.openingBalance = stored.openingBalance + 1500;
  amounts[0] = 6500;
  ASSERT_EQ(XferAccount(1, 0, &pos, &edited, &stored, rows, &holders, amounts), 1);
  // The current balance moves by the difference between the edited and the stored opening balance,
  // not to the new opening balance.
  EXPECT_EQ(FiscalYear::Balance(710), stored.currentBalance + 1500);

  AccountRecord fresh;
  ASSERT_EQ(XferAccount(0, 1, &pos, nullptr, &fresh, rows, &holders, amounts), 1);
  // -1 marks a link that is not set: a new account has neither a budget nor a class until it is
  // saved.
  EXPECT_EQ(fresh.budgetRow, -1);
  EXPECT_EQ(fresh.classRow, -1);
  edited = fresh;
  edited.number = 640;
  SetText(edited.name, "Uniforms");
  edited.openingBalance = 700;
  ASSERT_EQ(XferAccount(1, 1, &pos, &edited, &fresh, rows, &holders, amounts), 1);
  EXPECT_EQ(AcctTable.keys[static_cast<size_t>(AcctTable.byNumber[static_cast<size_t>(pos)])].number, 640);
  AccountRecord uniforms = FiscalYear::Account(640);
  EXPECT_EQ(uniforms.currentBalance, 700);
  // The form still had classRow -1; the save works out the class for number 640 and stores its
  // row.
  EXPECT_EQ(uniforms.classRow, 6);
}

// A budget whose months are all zero is deleted on save: the account loses its link and the budget
// row becomes free for another account.
TEST_F(XferTest, ZeroBudgetFreesItsRowForTheNextBudget) {
  int pos620 = -1, pos520 = -1;
  ASSERT_EQ(FindAcctIndex(620, &pos620), 1);
  ASSERT_EQ(FindAcctIndex(520, &pos520), 1);
  AccountRecord acct;
  BudgetRecord budget;
  ASSERT_EQ(XferBudget(0, 0, &pos620, &acct, &budget), 1);
  EXPECT_EQ(budget.months[5], 1000);
  for (LONG& m : budget.months) m = 0;
  ASSERT_EQ(XferBudget(1, 0, &pos620, &acct, &budget), 1);
  EXPECT_EQ(FiscalYear::Account(620).budgetRow, -1);
  EXPECT_EQ(BudgetTable.keys[0].status, kStatusDeleted);
  // The deletion mark is checked on disk too, since the row would come back to life at the next
  // load if only the key table had changed.
  BudgetRecord onDisk;
  ASSERT_EQ(ReadRecord(BudgetFile, onDisk, 0), 1);
  EXPECT_EQ(onDisk.status, kStatusDeleted);

  // Account 520 has no budget yet, so the load hands back one that is already numbered for it and
  // ready to be filled in.
  ASSERT_EQ(XferBudget(0, 0, &pos520, &acct, &budget), 1);
  EXPECT_EQ(budget.number, 520);
  budget.months[2] = 2500;
  ASSERT_EQ(XferBudget(1, 0, &pos520, &acct, &budget), 1);
  EXPECT_EQ(FiscalYear::Account(520).budgetRow, 0);  // the freed row again
  // Still one row: the new budget took the freed row 0 and nothing was appended.
  EXPECT_EQ(BudgetTable.rowCount, 1);
  ASSERT_EQ(ReadRecord(BudgetFile, onDisk, 0), 1);
  EXPECT_EQ(onDisk.number, 520);
  EXPECT_EQ(onDisk.status, kStatusLive);
  EXPECT_EQ(onDisk.months[2], 2500);
}

// Loads the budget of `account` as the budget dialog does.
void LoadBudget(int account, int* pos, AccountRecord* acct, BudgetRecord* budget) {
  // A failed ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_EQ(FindAcctIndex(account, pos), 1);
  ASSERT_EQ(XferBudget(0, 0, pos, acct, budget), 1);
}

TEST(XferBudgetSave, FailedWriteKeepsAccountAndBudgetTogether) {
  // The first save of a budget writes the account's link, then the budget;
  // whichever write fails, neither stays, and saving again works.
  for (int okWrites : {0, 1}) {
    SCOPED_TRACE(okWrites);
    // Fresh books for each round, because a round ends with a saved budget for 520 and the next
    // must again start without one.
    FiscalYear year;
    int pos = -1;
    AccountRecord acct;
    BudgetRecord budget;
    ASSERT_NO_FATAL_FAILURE(LoadBudget(520, &pos, &acct, &budget));
    ASSERT_EQ(acct.budgetRow, -1);
    const int rows = BudgetTable.rowCount;
    // The file size is compared along with the row count, to catch a record left at the end of the
    // file that the table does not know of.
    const long size = fixture::FileSize(fixture::FilePath(year, "budge"));
    budget.months[4] = 3000;
    // Matches any failed write, since the record named in the box depends on which of the two
    // writes fails.
    automation::AlwaysAnswer("", "Failed write", IDOK);
    // With 0 the account's link fails. With 1 the link is already written when the budget fails,
    // so the link has to be taken back.
    write_failures::FailAfter(okWrites);
    EXPECT_EQ(XferBudget(1, 0, &pos, &acct, &budget), 0);
    write_failures::Reset();
    automation::ClearResponder();
    EXPECT_EQ(FiscalYear::Account(520).budgetRow, -1);
    EXPECT_EQ(BudgetTable.rowCount, rows);
    EXPECT_EQ(fixture::FileSize(fixture::FilePath(year, "budge")), size);
    // The caller's copy must lose the link as well; with a row number left in it, the second save
    // would act on a budget that does not exist.
    EXPECT_EQ(acct.budgetRow, -1);
    // Reloading from disk shows that the files were put back, not only the tables in memory.
    ASSERT_EQ(year.Reopen(), 1);

    ASSERT_EQ(FindAcctIndex(520, &pos), 1);
    // Saves from the same buffers as the failed attempt, so what was typed, 3000 in month 4,
    // survives the failure.
    ASSERT_EQ(XferBudget(1, 0, &pos, &acct, &budget), 1);
    ASSERT_EQ(year.Reopen(), 1);
    ASSERT_EQ(XferBudget(0, 0, &pos, &acct, &budget), 1);
    EXPECT_NE(acct.budgetRow, -1);
    EXPECT_EQ(budget.number, 520);
    EXPECT_EQ(budget.months[4], 3000);
  }
  // Zeroing a budget: a failed account write keeps the budget live.
  FiscalYear year;
  int pos = -1;
  AccountRecord acct;
  BudgetRecord budget;
  ASSERT_NO_FATAL_FAILURE(LoadBudget(620, &pos, &acct, &budget));
  for (LONG& m : budget.months) m = 0;
  // When a budget is removed, the account's link is the first write, so failing at 0 must leave
  // the budget row live.
  automation::ExpectMessageBox("Error", "Failed write: account", IDOK);
  write_failures::FailAfter(0);
  EXPECT_EQ(XferBudget(1, 0, &pos, &acct, &budget), 0);
  write_failures::Reset();
  EXPECT_EQ(BudgetTable.keys[0].status, kStatusLive);
  EXPECT_EQ(FiscalYear::Account(620).budgetRow, 0);
  EXPECT_EQ(acct.budgetRow, 0);
}

TEST_F(XferTest, ScheduleIsStoredWithCompleteFrequencyAndSortedDueDates) {
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  // Slots are indexed by member row, so each one carries its own index as memberRow.
  for (int i = 0; i < kMemberSlots; ++i) slots[i].memberRow = i;
  int pos = -1;
  AccountRecord acct;
  ScheduleRecord rec;
  ASSERT_EQ(XferSchedule(0, 1, &pos, &acct, &rec, slots.get()), 1);
  EXPECT_EQ(rec.frequency, 'W');
  SetText(rec.name, "Camp Fees");
  rec.account = 620;
  // Monthly with a first date but no second one is incomplete; the save then blanks both the
  // frequency and the first date.
  rec.frequency = 'M';
  SetText(rec.firstDate, "20080101");
  const char* dates[] = {"20080401", "", "20080201", "", "", "20080301"};
  for (int i = 0; i < 6; ++i) {
    SetText(rec.dueDates[i], dates[i]);
    // Amounts follow the slot number, so the dated slots 0, 2 and 5 hold 100, 300 and 600. After
    // sorting by date they must read 300, 600, 100, each amount still beside its own date.
    rec.amounts[i] = (i + 1) * 100;
  }
  // Any row other than -1 marks Ben as a participant. The new schedule's real row is not known
  // before the save.
  slots[fixture::kBen].scheduleRow = 0;
  slots[fixture::kBen].initialOwed = 1200;
  ASSERT_EQ(XferSchedule(1, 1, &pos, &acct, &rec, slots.get()), 1);
  EXPECT_EQ(rec.frequency, ' ');  // the second date was missing
  EXPECT_STREQ(rec.firstDate, "");

  ASSERT_GE(pos, 0);
  ScheduleRecord back;
  ASSERT_EQ(XferSchedule(0, 0, &pos, &acct, &back, slots.get()), 1);
  EXPECT_STREQ(back.name, "Camp Fees");
  EXPECT_EQ(back.frequency, ' ');
  const char* sorted[] = {"20080201", "20080301", "20080401", ""};
  const LONG amounts[] = {300, 600, 100, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(back.dueDates[i], sorted[i]) << i;
    EXPECT_EQ(back.amounts[i], amounts[i]) << i;
  }
  EXPECT_EQ(acct.number, 620);
  EXPECT_EQ(slots[fixture::kBen].initialOwed, 1200);
  EXPECT_NE(slots[fixture::kBen].scheduleRow, -1);
  EXPECT_EQ(slots[kAnna].scheduleRow, -1);
}

// Each save posts the change in value since the previous save to account 399, so the baseline has
// to move along with every save.
TEST_F(XferTest, EquipmentChangesPostTheDifferenceEachTime) {
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &pos), 1);
  EquipmentRecord item;
  ListOfValues cat1, cat2;
  ASSERT_EQ(XferEquipment(0, 0, &pos, &cat1, &cat2, &item), 1);
  EXPECT_EQ(cat1.Count(), 0);  // no item has a category yet
  const int before = FiscalYear::Balance(399);
  item.currentValue = 10000;
  ASSERT_EQ(XferEquipment(1, 0, &pos, &cat1, &cat2, &item), 1);
  // The tent stood at 12000, so a value of 10000 posts -2000.
  EXPECT_EQ(FiscalYear::Balance(399), before - 2000);
  item.currentValue = 9000;  // saved again without loading
  ASSERT_EQ(XferEquipment(1, 0, &pos, &cat1, &cat2, &item), 1);
  // Only the step from 10000 to 9000 is posted, -1000 more. Measured from the value first loaded,
  // it would have posted -3000 again and ended at before - 5000.
  EXPECT_EQ(FiscalYear::Balance(399), before - 3000);

  EquipmentRecord fresh;
  ASSERT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &fresh), 1);
  EXPECT_STREQ(fresh.purchaseDate, "20080615");
  EXPECT_EQ(fresh.condition, 'E');
  EXPECT_EQ(fresh.quantity, 1);
  // -1 stands for an item that no transaction line is tied to.
  EXPECT_EQ(fresh.lineKey, -1);
  EXPECT_EQ(fresh.fiscalYear, 8);
}

// A saved rename re-sorts the index; the caller's position must follow the
// record, or its next save writes over whichever record now sits there.
TEST_F(XferTest, ARenamedRecordKeepsItsPositionInTheResortedIndex) {
  ListOfValues cat1, cat2;
  int friendPos = -1, tentPos = -1;
  ASSERT_EQ(FindFriend(0, "Miller", "Dana", &friendPos), 1);
  ASSERT_EQ(FindEquipItem(0, "Tent", 1, &tentPos), 1);
  // index refers to the live vector in the table, so it shows the order after the save, while row
  // stays the same throughout and identifies the record.
  const struct {
    const char* what;
    const std::vector<int>& index;
    int row;
    std::function<int(int*)> renameAndSave;  // loads at *pos, renames so it sorts first, saves
  } cases[] = {
      {"scout", MemberTable.byTypeName, kAnna,
       [](int* pos) {
         MemberRow stored;
         // The lambdas return an int, so a failed load is reported as 0 and caught by the ASSERT
         // in the loop.
         if (XferScout(0, 0, pos, nullptr, &stored) != 1) return 0;
         MemberRow form = stored;
         SetText(form.lastName, "Aaron");
         return XferScout(1, 0, pos, &form, &stored);
       }},
      {"friend", FriendTable.byName, FriendTable.byName[static_cast<size_t>(friendPos)],
       [](int* pos) {
         FriendRecord rec;
         if (XferFriend(0, 0, pos, &rec) != 1) return 0;
         SetText(rec.lastName, "Aaa");
         return XferFriend(1, 0, pos, &rec);
       }},
      {"equipment item", EquipTable.byDescription, EquipTable.byDescription[static_cast<size_t>(tentPos)],
       [&](int* pos) {
         EquipmentRecord item;
         if (XferEquipment(0, 0, pos, &cat1, &cat2, &item) != 1) return 0;
         SetText(item.description, "Axe");
         return XferEquipment(1, 0, pos, &cat1, &cat2, &item);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int pos = PosOf(c.index, c.row);
    const int before = pos;
    ASSERT_EQ(c.renameAndSave(&pos), 1);
    // Guards the test itself: if the rename did not change the order, the check below would pass
    // even with a position that is never updated.
    ASSERT_NE(PosOf(c.index, c.row), before) << "the rename must move the record in its index";
    EXPECT_EQ(pos, PosOf(c.index, c.row));
  }
}

// Load fills d with a proposal and SaveNew completes and saves that same d, so a Load must come
// before each SaveNew; it sets the account and the id.
class XferTransactionTest : public XferTest {
 protected:
  std::unique_ptr<TransactionDetail> d = std::make_unique<TransactionDetail>();
  int Load(int account, int lastNumber) {
    // Row -1 asks for a new transaction. lastNumber is the number after which the proposal starts
    // when the account has no check to follow.
    return XferTransaction(0, account, -1, lastNumber, &d->transaction, d->lines, d->splits, d->shares);
  }
  int SaveNew(const char* number, const char* date, int month) {
    SetText(d->transaction.number, number);
    SetText(d->transaction.date, date);
    d->transaction.month = month;
    d->transaction.amount = 1234;
    // One line takes the whole 1234, so the lines add up to the transaction's amount.
    d->lines[0].account = 620;
    d->lines[0].amount = 1234;
    d->lines[0].factor = 1;
    return XferTransaction(1, d->transaction.account, -1, 0, &d->transaction, d->lines, d->splits, d->shares);
  }
};

TEST_F(XferTransactionTest, ProposesDateMonthAndNextNumber) {
  TodayVsFiscalYear = 1;  // a past year is loaded
  ASSERT_EQ(Load(101, 1000), 1);
  // With a past year loaded, today lies outside it and the year's last day is proposed. Months
  // count from 0, so December is 11.
  EXPECT_STREQ(d->transaction.date, "20081231");
  EXPECT_EQ(d->transaction.month, 11);
  EXPECT_STREQ(d->transaction.number, "1003");  // 1001 and 1002 are used
  EXPECT_EQ(d->transaction.factor, 1);
  EXPECT_EQ(d->transaction.id, NextTransId);

  // The sign is remembered too: after a save with -1 the next form for account 101 starts with -1.
  d->transaction.factor = -1;
  ASSERT_EQ(SaveNew("1003", "20080315", 2), 1);
  ASSERT_EQ(Load(101, 1000), 1);
  EXPECT_STREQ(d->transaction.date, "20080315");
  EXPECT_EQ(d->transaction.month, 2);
  EXPECT_STREQ(d->transaction.number, "1004");
  EXPECT_EQ(d->transaction.factor, -1);

  // A number not made of digits is not proposed again: the next free one
  // after the account's latest number of digits is.
  ASSERT_EQ(SaveNew("ATM", "20080316", 2), 1);
  ASSERT_EQ(Load(101, 1000), 1);
  EXPECT_STREQ(d->transaction.number, "1004");

  ASSERT_EQ(Load(1, 7), 1);  // another account: factor 1, its own numbers
  EXPECT_EQ(d->transaction.factor, 1);
  EXPECT_STREQ(d->transaction.number, "8");
  // The date is shared by the accounts, unlike the sign and the number: account 1 gets the date of
  // the last save on account 101.
  EXPECT_STREQ(d->transaction.date, "20080316");
}

// The checks go on from the last one whatever rows lie between: a deposit
// or a transfer (numbered otherwise, or not at all) leaves the next check
// number where it was, also where the proposal started above the account's
// last check (here an account without one, from the start number 1012).
TEST_F(XferTransactionTest, TheNextCheckNumberGoesOnPastRowsBetweenChecks) {
  TodayVsFiscalYear = 1;
  ASSERT_EQ(Load(1, 1012), 1);  // account 1 has no numbered transaction yet
  ASSERT_STREQ(d->transaction.number, "1013");
  const struct {
    const char* saved;
    const char* next;
  } rows[] = {{"DEP", "1013"}, {"", "1013"}, {"1013", "1014"}, {"T1", "1014"}, {"DEP2", "1014"}, {"1014", "1015"}};
  // The rows build on each other in the same books, so their order matters. The proposal stays
  // 1013 through "DEP" and the empty number, and moves to 1014 only once 1013 itself is saved.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.saved);
    ASSERT_EQ(SaveNew(r.saved, "20080315", 2), 1);
    ASSERT_EQ(Load(1, 1012), 1);
    EXPECT_STREQ(d->transaction.number, r.next);
  }
}

// The check typed last leads, wherever it lies among the others: the next
// proposal follows it, not the latest check in date order nor the highest.
TEST_F(XferTransactionTest, TheNextNumberFollowsTheCheckTypedLast) {
  TodayVsFiscalYear = 1;
  ASSERT_EQ(Load(101, 0), 1);
  ASSERT_STREQ(d->transaction.number, "1003");  // after the fixture's 1002
  const struct {
    const char* saved;
    const char* date;  // before 1002's 20080412
    const char* next;
  } checks[] = {{"5000", "20080301", "5001"}, {"700", "20080102", "701"}};
  // After 5000 the proposal is 5001. After 700, dated earlier, it is 701, although 5000 is higher
  // and 1002 has a later date.
  for (const auto& c : checks) {
    SCOPED_TRACE(c.saved);
    ASSERT_EQ(SaveNew(c.saved, c.date, 0), 1);
    ASSERT_EQ(Load(101, 0), 1);
    EXPECT_STREQ(d->transaction.number, c.next);
  }
}

// The proposal rests on the check whose add set it, as that check stands
// when the next transaction is loaded, whatever changed it: renumbered, it
// sets the proposal again as its add would have; voided or joined by a
// deposit, it leaves it; deleted, moved to petty cash or numbered otherwise,
// it sets nothing, and the proposal follows the account's last check as
// the first proposal does; a number another check took since is passed.
TEST_F(XferTransactionTest, TheNextNumberRestsOnTheCheckThatSetItAsItStands) {
  TodayVsFiscalYear = 1;
  // Loads a saved transaction by its id and returns its row with the details; the row is needed to
  // save it again as a change.
  const auto stored = [](LONG id) {
    auto s = std::make_unique<TransactionDetail>();
    const int row = LiveTransactionRow(id);
    EXPECT_GE(row, 0);
    EXPECT_EQ(XferTransaction(0, 101, row, 0, &s->transaction, s->lines, s->splits, s->shares), 1);
    return std::make_pair(row, std::move(s));
  };
  // Transaction `id` saved again through the screens' entry point, as
  // `change` leaves it.
  const auto saved = [&](LONG id, const std::function<void(TransactionDetail&)>& change) {
    auto [row, s] = stored(id);
    change(*s);
    // Passing the row instead of -1 makes this a change of the existing transaction rather than an
    // add.
    ASSERT_EQ(XferTransaction(1, 101, row, 0, &s->transaction, s->lines, s->splits, s->shares), 1);
  };
  const auto renumbered = [&](LONG id, const char* number) {
    saved(id, [number](TransactionDetail& t) { SetText(t.transaction.number, number); });
  };
  // Every case starts with check 1003 just added, so "nothing" gives 1004. Where 1003 no longer
  // counts, as after its deletion, the proposal goes back to following 1002 and is 1003 again.
  const struct {
    const char* what;
    std::function<void(LONG added)> change;
    const char* next;
  } cases[] = {
      {"nothing", [](LONG) {}, "1004"},
      {"renumbered 1010", [&](LONG added) { renumbered(added, "1010"); }, "1011"},
      {"renumbered 999", [&](LONG added) { renumbered(added, "999"); }, "1000"},
      {"renumbered DEP", [&](LONG added) { renumbered(added, "DEP"); }, "1003"},
      {"voided",
       [&](LONG added) { saved(added, [](TransactionDetail& t) { t.transaction.amount = t.lines[0].amount = 0; }); },
       "1004"},
      {"a deposit added after it",
       [&](LONG) {
         ASSERT_EQ(Load(101, 0), 1);
         ASSERT_EQ(SaveNew("DEP2", "20080320", 2), 1);
       },
       "1004"},
      {"1001 renumbered 1004",
       [&](LONG) {
         // The number has to be turned into an id first. With 1004 now taken, the proposal after
         // 1003 skips to 1005.
         for (int r = 0; r < TransTable.rowCount; ++r)
           if (std::strcmp(TransTable.keys[static_cast<size_t>(r)].number, "1001") == 0)
             renumbered(TransTable.keys[static_cast<size_t>(r)].id, "1004");
       },
       "1005"},
      {"deleted",
       [](LONG added) {
         automation::AlwaysAnswer("", "", IDOK);
         ASSERT_EQ(DeleteTransaction(static_cast<int>(added), 0), 1);
         automation::ClearResponder();
       },
       "1003"},
      {"moved to petty cash",
       [&](LONG added) {
         auto [row, s] = stored(added);
         s->transaction.account = 1;
         ASSERT_EQ(ModifyTransaction(row, &s->transaction, s->lines, s->splits, s->shares), 1);
       },
       "1003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables and files are shared by all books in the process, so the ones open now are closed
    // before new ones are built for the next case.
    CloseDataFiles();
    FiscalYear books;
    ResetXferDefaults();
    ASSERT_EQ(Load(101, 0), 1);
    ASSERT_STREQ(d->transaction.number, "1003");
    // The proposal already carries the id the save will use, so it is noted here for the change
    // that follows.
    const LONG added = d->transaction.id;
    ASSERT_EQ(SaveNew("1003", "20080315", 2), 1);
    c.change(added);
    ASSERT_EQ(Load(101, 0), 1);
    EXPECT_STREQ(d->transaction.number, c.next);
  }
}

TEST_F(XferTransactionTest, ADateRememberedFromAnotherYearGivesWayToTheLoadedYears) {
  TodayVsFiscalYear = 1;
  ASSERT_EQ(Load(101, 1000), 1);
  ASSERT_EQ(SaveNew("1003", "20080315", 2), 1);
  // The next year loaded in the same run, as after a rollover.
  char start[9], end[9];
  // Only the two global dates are moved to the next year, so they are copied here and put back at
  // the end.
  SetText(start, FiscalStartDate);
  SetText(end, FiscalEndDate);
  SetText(FiscalStartDate, "20090101");
  SetText(FiscalEndDate, "20091231");
  // The remembered 20080315 lies before 20090101, so it is dropped and the last day of the year
  // set above is proposed.
  ASSERT_EQ(Load(101, 1000), 1);
  EXPECT_STREQ(d->transaction.date, "20091231");
  EXPECT_EQ(d->transaction.month, 11);
  SetText(FiscalStartDate, start);
  SetText(FiscalEndDate, end);
}

TEST_F(XferTransactionTest, FullTableRefusesTheNewTransactionAndKeepsTheEntry) {
  ASSERT_EQ(Load(101, 0), 1);
  const int rows = TransTable.rowCount;
  const int nextId = NextTransId;
  // A free count of 0 makes the table count as full without thousands of adds.
  TransTable.freeCount = 0;
  automation::ExpectMessageBox("Information", "The system now holds the maximum number of transactions.", IDOK);
  EXPECT_EQ(SaveNew("77", "20080401", 3), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(TransTable.rowCount, rows);
  // The refusal must not use up an id, or the numbering would have a gap.
  EXPECT_EQ(NextTransId, nextId);
}

// The result points to the first character that is not in the set, or is null when the text ends
// first, so an empty text gives null. In "12a" the digits 1 and 2 are passed and the result points
// at offset 2.
TEST(SkipChars, FindsTheFirstCharacterOutsideTheSet) {
  struct {
    const char* text;
    int offset;  // -1: null
  } cases[] = {{"", -1}, {"123", -1}, {"12a", 2}, {"a12", 0}, {"1 2", 1}};
  for (auto& c : cases) {
    const char* p = SkipChars(c.text, "0123456789");
    if (c.offset < 0)
      EXPECT_EQ(p, nullptr) << c.text;
    else
      EXPECT_EQ(p, c.text + c.offset) << c.text;
  }
}

}  // namespace
