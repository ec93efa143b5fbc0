// The account, member, equipment, friend and schedule stores: reuse of
// deleted rows, refusals with their messages, and what each keeps in step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Dates.h"
#include "common/Question.h"
#include "common/UnitVocab.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/FileTree.h"
#include "store/Fixture.h"
#include "store/MemberReserves.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/WriteFailures.h"
#include "support/WrittenApart.h"

namespace {

using fixture::FiscalYear;
using fixture::kAnna;
using fixture::kBen;

// Reads the reserve file from row 0 until a read fails and counts the records of one account. It
// opens and closes the file itself, so a caller must not be holding it open.
int CountReserveRecords(int account) {
  EXPECT_EQ(OpenReserveFile(), 1);
  int n = 0;
  ReserveRecord r;
  for (int row = 0; ReadRecord(ReserveFile, r, row) == 1; ++row)
    if (r.account == account) ++n;
  CloseReserveFile();
  return n;
}

// A number that is not found still yields a position, that of the next higher account: 150 leads
// to 201. Past the last account there is none, and the position is -1.
TEST(AccountStore, FindAcctIndexPositions) {
  FiscalYear fy;
  int pos;
  EXPECT_EQ(FindAcctIndex(150, &pos), 0);
  EXPECT_EQ(AcctTable.keys[AcctTable.byNumber[pos]].number, 201);
  EXPECT_EQ(FindAcctIndex(950, &pos), 0);
  EXPECT_EQ(pos, -1);
  char label[64];
  GetAcctLabel(520, label);
  EXPECT_STREQ(label, "520 - Fundraising");
  GetAcctLabel(521, label);
  EXPECT_STREQ(label, "Unknown account");
}

// The user is asked to confirm first, and the reasons against a delete are checked after a Yes. An
// unknown number such as 777 gets the error without any question.
TEST(AccountStore, DeleteRefusalsAndWhatADeleteTakesAlong) {
  FiscalYear fy;
  automation::ExpectMessageBox("Question", "599 - Dues", ANSWER_YES);
  automation::ExpectMessageBox("Warning", "You may not delete a reserved system account", IDOK);
  EXPECT_EQ(DeleteAcct(599), 0);
  automation::ExpectMessageBox("Question", "", ANSWER_YES);
  automation::ExpectMessageBox("Warning", "Account is involved in transactions - cannot delete", IDOK);
  EXPECT_EQ(DeleteAcct(620), 0);
  automation::ExpectMessageBox("Error", "Could not find 777", IDOK);
  EXPECT_EQ(DeleteAcct(777), 0);
  // Declined: nothing happens.
  automation::ExpectMessageBox("Question", "401 - Loan", ANSWER_NO);
  EXPECT_EQ(DeleteAcct(401), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());

  // An unused account with a budget, a schedule and a group membership.
  AccountRecord tours;
  tours.number = 630;
  SetText(tours.name, "Tours");
  // Points at budget row 0 so that the delete has a budget to free.
  tours.budgetRow = 0;
  int row;
  ASSERT_EQ(AddAcct(&tours, nullptr, 0, nullptr, &row), 1);
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord s;
  s.account = 630;
  SetText(s.name, "Tour fees");
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  // The slots are left as constructed, so the schedule has no participants. It becomes row 1,
  // after the fixture's own schedule in row 0.
  ASSERT_EQ(AddSchedule(&s, slots.get(), nullptr), 1);
  CloseScheduleFiles();
  CAcctGroup g;
  g.SetName("Trips");
  g.AddAccount(630);
  ASSERT_EQ(TheAcctGroupDBase().Add(g), 1);
  int live = AcctTable.liveCount;
  automation::ExpectMessageBox("Question", "630 - Tours", ANSWER_YES);
  ASSERT_EQ(DeleteAcct(630), 1);
  EXPECT_EQ(AcctTable.liveCount, live - 1);
  // A delete has to free what refers to the account: the budget, the schedule on it and its group
  // membership. Otherwise a later account with the same number would inherit them.
  EXPECT_EQ(BudgetTable.keys[0].status, kStatusDeleted);
  EXPECT_EQ(ScheduleTable.keys[1].status, kStatusDeleted);
  CAcctGroup back;
  ASSERT_EQ(TheAcctGroupDBase().Get("Trips", &back), 1);
  AcctNumberList accounts;
  // The group itself stays, now without accounts: CopyAccounts returns how many it copied.
  EXPECT_EQ(back.CopyAccounts(&accounts), 0);
  // The next add reuses the deleted row.
  AccountRecord again;
  again.number = 640;
  int reused;
  ASSERT_EQ(AddAcct(&again, nullptr, 0, nullptr, &reused), 1);
  EXPECT_EQ(reused, row);
}

TEST(AccountStore, AccountStaysWhenItsGroupLinksCannotBeRemoved) {
  FiscalYear fy;
  CAcctGroup loans;
  loans.SetName("Loans");
  loans.AddAccount(401);
  loans.AddAccount(620);
  ASSERT_EQ(TheAcctGroupDBase().Add(loans), 1);
  // Renaming the file that holds the group links makes opening it fail, so the delete cannot
  // finish.
  const std::string links = fy.folder() + "/ag408_a.dat";
  ASSERT_EQ(std::rename(links.c_str(), (links + ".away").c_str()), 0);
  automation::ExpectMessageBox("Question", "401 - Loan", ANSWER_YES);
  automation::ExpectMessageBox("Error", "Could not open", IDOK);
  EXPECT_EQ(DeleteAcct(401), 0);
  // Put back before the checks, so that the reopening below finds complete books.
  ASSERT_EQ(std::rename((links + ".away").c_str(), links.c_str()), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
  EXPECT_EQ(FiscalYear::Account(401).status, kStatusLive);
  ASSERT_EQ(fy.Reopen(), 1);
  // The position pointer may be null when only the existence of the account matters.
  EXPECT_EQ(FindAcctIndex(401, nullptr), 1);

  // Group links written within an operation that fails are put back with
  // its records.
  {
    // Going out of scope without being completed, the undo puts back what was written since it was
    // made, the group links included.
    StoreUndo undo;
    ASSERT_EQ(TheAcctGroupDBase().RemoveAccount(401), 1);
  }
  CAcctGroup back;
  ASSERT_EQ(TheAcctGroupDBase().Get("Loans", &back), 1);
  AcctNumberList accounts;
  back.CopyAccounts(&accounts);
  EXPECT_EQ(accounts, (AcctNumberList{401, 620}));
}

// ModifyAcct brings the reserve records in line with the shares passed: it adds, changes or
// removes records as the amounts require.
TEST(AccountStore, ReserveSharesFollowTheAccount) {
  FiscalYear fy;
  AccountRecord rec = FiscalYear::Account(710);
  AccountRecord old = rec;
  int pos;
  ASSERT_EQ(FindAcctIndex(710, &pos), 1);
  int row = AcctTable.byNumber[pos];
  int rows[] = {kAnna, kBen, fixture::kCarl};
  int three[] = {1000, 2000, 3000};
  ASSERT_EQ(ModifyAcct(&rec, &old, rows, 3, three, row), 1);
  EXPECT_EQ(CountReserveRecords(710), 3);
  // An amount of 0 removes the record instead of storing a zero, so Ben's goes and two are left.
  int two[] = {1000, 0, 3000};
  ASSERT_EQ(ModifyAcct(&rec, &old, rows, 3, two, row), 1);
  EXPECT_EQ(CountReserveRecords(710), 2);
  ASSERT_EQ(OpenReserveFile(), 1);
  int amount = -1;
  ASSERT_EQ(FindReserveRecord(710, fixture::kCarl, &amount), 1);
  EXPECT_EQ(amount, 3000);
  CloseReserveFile();
  // Switching the account from holding member reserves to not holding them removes all its shares,
  // even though nonzero amounts are still passed.
  rec.memberReserves = 0;
  old.memberReserves = 1;
  ASSERT_EQ(ModifyAcct(&rec, &old, rows, 3, two, row), 1);
  EXPECT_EQ(CountReserveRecords(710), 0);
}

// Closing posts one transaction that brings the reserve account to 0 and turns each member's
// reserve back to zero.
TEST(AccountStore, AutoCloseReservesEmptiesTheAccount) {
  FiscalYear fy;
  ASSERT_EQ(FiscalYear::Balance(710), 6000);
  // Noted beforehand, since the closing should raise Anna's usage count but leave her balance as
  // it is.
  int annaCount = FiscalYear::MemberCount(kAnna);
  int annaBalance = FiscalYear::MemberBalance(kAnna);
  int id = NextTransId;
  char message[256];
  ASSERT_EQ(AutoCloseReserves(710, "20081231", message), 1);
  EXPECT_STREQ(message, "Transaction \"AutoPost\", dated 12/31/08, has been posted to\nthe Reserve Allocation register.");
  EXPECT_EQ(FiscalYear::Balance(710), 0);
  EXPECT_EQ(NextTransId, id + 1);
  TransactionRecord t;
  ASSERT_EQ(ReadTransactionById(id, &t), 1);
  EXPECT_EQ(t.account, 900);
  // The posting cancels the balance of 6000 exactly.
  EXPECT_EQ(t.amount, -6000);
  EXPECT_EQ(t.month, 11);
  EXPECT_STREQ(t.payee, "Close out 710 reserves");
  int row;
  ASSERT_EQ(FindTransaction(id, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1);
  // The parts make up the amount: -3000 for Anna, -5000 for Ben and 2000 for the unit give -6000.
  EXPECT_EQ(d->shares[0][kAnna].accountAmount, -3000);
  EXPECT_EQ(d->shares[0][kBen].accountAmount, -5000);
  EXPECT_EQ(d->splits[0].unitShare, 2000);
  // Reserve shares touch only the member's count.
  EXPECT_EQ(FiscalYear::MemberBalance(kAnna), annaBalance);
  EXPECT_EQ(FiscalYear::MemberCount(kAnna), annaCount + 1);
  ASSERT_EQ(OpenReserveFile(), 1);
  int opening, closing;
  // Read through the passbook, Ben's 5000 from the opening is closed out to 0 by the posting on
  // the year's last day.
  ASSERT_EQ(SumPassbook(kBen, 710, FiscalStartDate, "20081231", &opening, &closing, nullptr), 1);
  CloseReserveFile();
  EXPECT_EQ(opening, 5000);
  EXPECT_EQ(closing, 0);
}

TEST(Splits, PassbookSums) {
  FiscalYear fy;
  int opening, closing;
  // One member's passbook reads the member's initial reserves.
  ASSERT_EQ(OpenReserveFile(), 1);
  // Account -1 takes in the member's passbook as a whole. The reserve file must be open during the
  // call.
  ASSERT_EQ(SumPassbook(kAnna, -1, FiscalStartDate, FiscalEndDate, &opening, &closing, nullptr), 1);
  CloseReserveFile();
  EXPECT_EQ(opening, 0);
  EXPECT_EQ(closing, 4000);
  // Shares before `from` make the opening value.
  ASSERT_EQ(SumPassbook(-1, 520, "20080301", FiscalEndDate, &opening, &closing, nullptr), 1);
  EXPECT_EQ(opening, 10000);
  EXPECT_EQ(closing, 10000);
  SplitRecord split;
  split.unitShare = 700;
  split.factor = 1;
  ShareArray shares = {};
  shares[3].cash = 100;
  EXPECT_EQ(SumPassbookSplit(0, &split, shares), 0);
  // For the split's own account the unit's part and the member's cash are added, 700 + 100 = 800,
  // while account 0 above yields nothing for the same split.
  EXPECT_EQ(SumPassbookSplit(620, &split, shares), 800);
}

// The postings of a range are the shares dated in it that move what is
// summed, counted one by one: Carl's reserve given 50.00 in June and spent
// in September had two there, though it ends the year where it began.
TEST(Splits, ThePostingsOfARangeAreCountedNotNetted) {
  FiscalYear fy;
  fixture::ReserveGivenAndSpent(fixture::kCarl, 5000);
  ASSERT_EQ(OpenReserveFile(), 1);
  // The second case shows the rule: from July on, the June gift is part of the opening 5000, and
  // only the September spending counts as a posting, leaving 0.
  const struct {
    const char* what;
    int member, account;
    const char* from;
    const char* to;
    int opening, closing, postings;
  } cases[] = {
      {"given and spent in the year", fixture::kCarl, 710, "20080101", "20081231", 0, 0, 2},
      {"spent in the range, given before it", fixture::kCarl, 710, "20080701", "20081231", 5000, 0, 1},
      {"given in the range, spent after it", fixture::kCarl, 710, "20080101", "20080630", 0, 5000, 1},
      {"neither in the range", fixture::kCarl, 710, "20080101", "20080531", 0, 0, 0},
      {"a reserve held from the opening, never moved", kBen, 710, "20080101", "20081231", 5000, 5000, 0},
      {"a cash share on the income account", kAnna, 520, "20080101", "20081231", 0, 4000, 1},
      {"the reserve's shares are not another member's", kAnna, 710, "20080601", "20081231", 3000, 3000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from -1 makes an output that was never written fail, because most of the expected
    // values are 0.
    int opening = -1, closing = -1, postings = -1;
    ASSERT_EQ(SumPassbook(c.member, c.account, c.from, c.to, &opening, &closing, nullptr, &postings), 1);
    EXPECT_EQ(opening, c.opening);
    EXPECT_EQ(closing, c.closing);
    EXPECT_EQ(postings, c.postings);
  }
  CloseReserveFile();
}

// A split without any member shares takes a split row but no sub-account rows, and a deleted
// split's row is used again by the next add.
TEST(Splits, EmptySplitAndSlotReuse) {
  FiscalYear fy;
  SplitRecord split;
  split.lineKey = 991;
  split.factor = 1;
  auto shares = std::make_unique<SubAccountRecord[]>(kMemberSlots);
  // Null for the first buffer clears the shares alone.
  ResetSplitBuffers(nullptr, shares.get());
  int splitRows = SplitTable.rowCount, subRows = SubAcctTable.rowCount;
  ASSERT_EQ(AddSplit(620, &split, shares.get()), 1);
  EXPECT_EQ(SplitTable.rowCount, splitRows + 1);
  EXPECT_EQ(SubAcctTable.rowCount, subRows);
  ASSERT_EQ(DeleteSplit(620, splitRows), 1);
  split.lineKey = 992;
  ASSERT_EQ(AddSplit(620, &split, shares.get()), 1);
  // The key 992 stands where 991 was, and the row count has not grown further.
  EXPECT_EQ(SplitTable.keys[splitRows], 992);
  EXPECT_EQ(SplitTable.rowCount, splitRows + 1);
}

TEST(Members, FindMemberModes) {
  FiscalYear fy;
  int pos;
  // A first argument of 1 accepts the beginning of a name, 0 wants the whole name; case is ignored
  // in both. So "sm" finds Smith here and nothing in the next lookup.
  EXPECT_EQ(FindMember(1, 1, "sm", "", &pos), 1);
  EXPECT_EQ(MemberTable.byTypeName[pos], kAnna);
  EXPECT_EQ(FindMember(0, 1, "sm", "", &pos), 0);
  EXPECT_EQ(FindMember(0, 1, "SMITH", "anna", &pos), 1);
  // The second argument limits the kind of member searched, so Anna, a scout, is not found among
  // the adults.
  EXPECT_EQ(FindMember(0, 2, "Smith", "Anna", &pos), 0);
  // Mode 4 looks for a subunit by its name, with no first name.
  EXPECT_EQ(FindMember(0, 4, "eagles", "", &pos), 1);
  EXPECT_EQ(MemberTable.byTypeName[pos], fixture::kEagles);
}

TEST(Members, KeyRowHoldsWhatTheRecordReadsBack) {
  // Forms carrying fields their record type does not store: the key rows
  // after an add and a change equal those of a fresh load.
  FiscalYear fy;
  MemberRow adult;
  // Clears the whole record first, so that no field is left with an undefined value.
  std::memset(&adult, 0, sizeof adult);
  adult.type = 1;
  SetText(adult.lastName, "Gray");
  SetText(adult.firstName, "Dora");
  // An adult's record does not keep a subunit of its own. The key row must not keep this text
  // either, but show "Adults" as a reload does.
  SetText(adult.subunit, "Eagles");
  MemberRow unit;
  std::memset(&unit, 0, sizeof unit);
  unit.type = 2;
  SetText(unit.lastName, "Stray");
  SetText(unit.subunit, "Owls-with-a-very-long-subunit-name");
  int adultRow, unitRow;
  ASSERT_EQ(AddAdult(&adult, &adultRow), 1);
  ASSERT_EQ(AddSubunit(&unit, &unitRow), 1);
  SetText(adult.subunit, "Owls");
  ASSERT_EQ(ModifyAdult(&adult, adultRow), 1);
  // Copied before the reopening, which fills the table again from disk.
  std::vector<MemberKey> added(MemberTable.keys.begin(), MemberTable.keys.begin() + MemberTable.rowCount);
  ASSERT_EQ(fy.Reopen(), 1);
  // A difference here would mean that lists change after a restart although nobody edited the
  // books.
  for (int r = 0; r < MemberTable.rowCount; ++r) {
    const MemberKey& a = added[static_cast<size_t>(r)];
    const MemberKey& b = MemberTable.keys[static_cast<size_t>(r)];
    EXPECT_STREQ(a.subunit, b.subunit) << r;
    EXPECT_STREQ(a.lastName, b.lastName) << r;
    EXPECT_STREQ(a.firstName, b.firstName) << r;
  }
  EXPECT_STREQ(MemberTable.keys[static_cast<size_t>(adultRow)].subunit, "Adults");
}

TEST(Members, DeleteRefusalsInOrder) {
  FiscalYear fy;
  // Everything that keeps Anna in the books, in the one box.
  automation::ExpectMessageBox("Question", "Anna Smith", ANSWER_YES);
  // All reasons are gathered into one box, each with its amount, so the user need not try again to
  // learn the next one.
  automation::ExpectMessageBox(
      "Warning",
      "Anna Smith cannot be deleted while the books hold these for the member:\n\nThe passbook holds $40.00.\n\n"
      "1 passbook entry names the member.\n\nThe reserve in account 710 (Camp Reserve) holds $30.00 for the "
      "member.\n\nA member the books hold money or entries for stays in them: enter a Date Left in Scout Information "
      "instead, which says how to bring the passbook and each reserve to $0.00.",
      IDOK);
  EXPECT_EQ(DeleteScout("Smith", "Anna"), 0);
  // Carl: no balance and no postings, but the subunit still has scouts.
  automation::ExpectMessageBox("Question", "Eagles", ANSWER_YES);
  automation::ExpectMessageBox("Warning", "There are members currently assigned to this patrol - cannot delete", IDOK);
  // Sets the word that the refusal uses for a subunit; with type 0 it is "patrol".
  SetUnitType(0);
  EXPECT_EQ(DeleteSubunit("Eagles"), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());

  int adults = AdultCount, live = MemberTable.liveCount;
  automation::ExpectMessageBox("Question", "Carl Brown", ANSWER_YES);
  ASSERT_EQ(DeleteAdult("Brown", "Carl"), 1);
  // The number of adults and the number of live members are kept separately, so a delete must
  // lower both.
  EXPECT_EQ(AdultCount, adults - 1);
  EXPECT_EQ(MemberTable.liveCount, live - 1);
  // The second try finds nobody and reports that directly, without asking for confirmation.
  automation::ExpectMessageBox("Error", "Could not find Carl Brown", IDOK);
  EXPECT_EQ(DeleteAdult("Brown", "Carl"), 0);
}

// The reserve records that name a member row, as {account, amount}.
std::vector<std::pair<int, int>> ReservesOf(int memberRow) {
  std::vector<std::pair<int, int>> out;
  // Freed records keep their place in the file with account -1, so they are passed over while
  // reading goes on to the end.
  EXPECT_EQ(OpenReserveFile(), 1);
  ReserveRecord rec;
  for (int r = 0; ReadRecord(ReserveFile, rec, r) == 1; ++r)
    if (rec.memberRow == memberRow && rec.account != -1) out.emplace_back(rec.account, rec.amount);
  CloseReserveFile();
  return out;
}

TEST(Members, ReservesOfOppositeSignsRefuseTheDeleteAndADeleteFreesThem) {
  FiscalYear fy;
  MemberRow dora;
  std::memset(&dora, 0, sizeof dora);
  SetText(dora.lastName, "Gray");
  SetText(dora.firstName, "Dora");
  dora.passbook = 1;
  int doraRow = -1;
  ASSERT_EQ(AddMember(&dora, &doraRow), 1);
  // The two reserves cancel out to 0, so a check of the member's total would let the delete
  // through. Each account has to be looked at by itself.
  for (auto [number, share] : {std::pair{720, 5000}, std::pair{730, -5000}}) {
    AccountRecord reserve;
    reserve.number = number;
    SetText(reserve.name, "Trip Reserve");
    reserve.memberReserves = 1;
    // Below zero on purpose, answered Yes.
    if (share < 0) automation::ExpectMessageBox("Question", "Passbook split:  Gray, Dora's reserve", ANSWER_YES);
    ASSERT_EQ(AddAcct(&reserve, &doraRow, 1, &share, nullptr), 1);
  }
  automation::ExpectMessageBox("Question", "Dora Gray", ANSWER_YES);
  // Both accounts are listed with their own amounts, the negative one in brackets.
  automation::ExpectMessageBox("Warning",
                               "Dora Gray cannot be deleted while the books hold these for the member:\n\nThe reserve "
                               "in account 720 (Trip Reserve) holds $50.00 for the member.\n\nThe reserve in account "
                               "730 (Trip Reserve) is below zero for the member: ($50.00).\n\n",
                               IDOK);
  EXPECT_EQ(DeleteScout("Gray", "Dora"), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());

  // With nothing reserved on either account the delete frees her records:
  // the next member in her row starts without them.
  ASSERT_EQ(OpenReserveFile(), 1);
  ReserveRecord rec;
  for (int r = 0; ReadRecord(ReserveFile, rec, r) == 1; ++r)
    if (rec.memberRow == doraRow) {
      // Set to zero directly in the file, which leaves the records themselves in place. The delete
      // then has to free two records that hold nothing.
      rec.amount = 0;
      ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, rec, r));
    }
  CloseReserveFile();
  ASSERT_EQ(ReservesOf(doraRow).size(), 2u);
  automation::ExpectMessageBox("Question", "Dora Gray", ANSWER_YES);
  ASSERT_EQ(DeleteScout("Gray", "Dora"), 1);
  EXPECT_TRUE(ReservesOf(doraRow).empty());
  // The reserves of other members must come through the delete unchanged.
  EXPECT_EQ(ReservesOf(kAnna), (std::vector<std::pair<int, int>>{{710, 3000}}));

  // A failed write keeps the member and her reserves.
  ASSERT_EQ(AddMember(&dora, &doraRow), 1);
  ASSERT_EQ(OpenReserveFile(), 1);
  // Looks for the first freed record, so that the new reserve reuses a hole or goes to the end of
  // the file.
  int freeRow = 0;
  while (ReadRecord(ReserveFile, rec, freeRow) == 1 && rec.account != -1) ++freeRow;
  // An amount of 0 does not refuse the delete but still gives it a reserve record to free, which
  // is the write that fails below.
  ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, ReserveRecord{doraRow, 720, 0}, freeRow));
  CloseReserveFile();
  automation::ExpectMessageBox("Question", "Dora Gray", ANSWER_YES);
  automation::ExpectMessageBox("Error", "Failed write: reserve", IDOK);
  // One write goes through and the next, that of the reserve, fails. The first one has to be
  // undone for the member to stay.
  write_failures::FailAfter(1);
  EXPECT_EQ(DeleteScout("Gray", "Dora"), 0);
  write_failures::Reset();
  EXPECT_EQ(MemberTable.keys[static_cast<size_t>(doraRow)].status, kStatusLive);
  EXPECT_EQ(ReservesOf(doraRow).size(), 1u);
  // The member must be found after a reload too, so the undo has reached the file.
  ASSERT_EQ(fy.Reopen(), 1);
  EXPECT_EQ(FindMember(0, 1, "Gray", "Dora", nullptr), 1);
}

// The participations naming a member row, as {schedule row, initial owed}.
std::vector<std::pair<int, int>> ParticipationsOf(int memberRow) {
  std::vector<std::pair<int, int>> out;
  // Opens the file by its path with a handle of its own, so it works whether or not the store has
  // the schedule files open. If it cannot be opened, the test fails and the list is empty.
  std::FILE* f = std::fopen(ParticipantPath, "rb");
  EXPECT_NE(f, nullptr);
  ParticipantRecord p;
  for (int r = 0; f && ReadRecord(f, p, r) == 1; ++r)
    if (p.scheduleRow != -1 && p.memberRow == memberRow) out.emplace_back(p.scheduleRow, p.initialOwed);
  if (f) std::fclose(f);
  return out;
}

// The delete also frees the member's participations. If that step fails, the member, the counts
// and the participations must all be as before.
TEST(Members, ADeleteWhoseParticipationsStayIsUndone) {
  FiscalYear fy;
  MemberRow dora;
  std::memset(&dora, 0, sizeof dora);
  SetText(dora.lastName, "Gray");
  SetText(dora.firstName, "Dora");
  dora.passbook = 1;
  int doraRow = -1;
  ASSERT_EQ(AddMember(&dora, &doraRow), 1);
  const std::vector<std::pair<int, int>> joined = ParticipationsOf(doraRow);
  ASSERT_EQ(joined.size(), 1u);  // the dues schedule
  // The first case overwrites the global path, so a copy is kept to restore it from.
  const std::string kept = ParticipantPath;
  // The function given to Set answers whether a write may go ahead, so the second case refuses
  // writes to the participant file and lets the others pass.
  const struct {
    const char* what;
    void (*fail)();
    const char* message;
  } cases[] = {
      {"the participant file cannot be opened",
       [] { std::snprintf(ParticipantPath, sizeof ParticipantPath, "/nonexistent/part.dat"); },
       "Failed open: participant"},
      {"a participation cannot be freed",
       [] { write_failures::Set([](FILE* file, int) { return file != ParticipantFile; }); }, "Failed write: participant"},
  };
  const int scouts = ScoutCount;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.fail();
    automation::ExpectMessageBox("Question", "Dora Gray", ANSWER_YES);
    automation::ExpectMessageBox("Error", c.message, IDOK);
    EXPECT_EQ(DeleteScout("Gray", "Dora"), 0);
    write_failures::Reset();
    // Has to be restored before the checks, because ParticipationsOf opens the file by this path.
    std::snprintf(ParticipantPath, sizeof ParticipantPath, "%s", kept.c_str());
    EXPECT_TRUE(automation::PendingExpectations().empty());
    EXPECT_EQ(MemberTable.keys[static_cast<size_t>(doraRow)].status, kStatusLive);
    MemberRow onDisk;
    // The status is read from the file as well as from the key table, to show that both were put
    // back.
    ASSERT_EQ(ReadMemberRecord(MemberFile, &onDisk, 4, 1, doraRow), 1);
    EXPECT_EQ(onDisk.status, kStatusLive);
    EXPECT_EQ(ScoutCount, scouts);
    // The next case uses the same member in the same books, which works only if this failure
    // changed nothing.
    EXPECT_EQ(ParticipationsOf(doraRow), joined);
  }
}

// The passbook shares naming a member row.
int SharesOf(int memberRow) {
  // Reads through the store's own SubAcctFile, so the books must be open. A lineKey of -1 marks a
  // freed record.
  int n = 0;
  SubAccountRecord share;
  for (int r = 0; ReadRecord(SubAcctFile, share, r) == 1; ++r)
    if (share.lineKey != -1 && share.memberRow == memberRow) ++n;
  return n;
}

// A deleted member's row that a record of the year still names (the
// previous version's books keep a deleted member's reserve, shares and
// participations; a year damaged so) stays the deleted member's: the next
// member added takes another row and starts with none of them, and the
// record keeps naming the deleted member. A row nothing names is taken.
TEST(Members, ANewMemberTakesNoRowThatARecordOfTheYearStillNames) {
  // Each case plants one record naming the deleted member's row; the first plants none and shows
  // that a row nobody names is used again.
  const struct {
    const char* names;
    void (*name)(int row, int dues);
  } cases[] = {
      {"nothing", nullptr},
      {"a reserve",
       [](int row, int) {
         ASSERT_EQ(OpenReserveFile(), 1);
         ReserveRecord rec;
         // Walks to the first freed reserve record, or to the end of the file if there is none.
         int free = 0;
         while (ReadRecord(ReserveFile, rec, free) == 1 && rec.account != -1) ++free;
         ASSERT_TRUE(WriteRecord(Apart(), ReserveFile, ReserveRecord{row, 710, 10000}, free));
         CloseReserveFile();
       }},
      {"a passbook share",
       [](int row, int) {
         // Finds a split that is in use, so that the planted share belongs to an existing line
         // instead of a freed one.
         int split = 0;
         while (split < SplitTable.rowCount && SplitTable.keys[static_cast<size_t>(split)] == -1) ++split;
         ASSERT_LT(split, SplitTable.rowCount);
         SubAccountRecord share{SplitTable.keys[static_cast<size_t>(split)], 10, 0, 0, row, 0};
         // Goes behind the last known row and leaves the table in memory unaware of it until the
         // books are reopened below.
         ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, share, SubAcctTable.rowCount));
       }},
      {"a participation",
       [](int row, int dues) {
         ASSERT_EQ(OpenScheduleFiles(), 1);
         ASSERT_EQ(AddParticipant(Apart(), ParticipantRecord{dues, row, 2500, 0}), 1);
         CloseScheduleFiles();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("named by ") + c.names);
    FiscalYear fy;
    MemberRow dora;
    std::memset(&dora, 0, sizeof dora);
    SetText(dora.lastName, "Gray");
    SetText(dora.firstName, "Dora");
    dora.passbook = 1;
    int doraRow = -1;
    ASSERT_EQ(AddMember(&dora, &doraRow), 1);
    // A new scout joins the dues schedule on being added, so the first participation gives that
    // schedule's row.
    const int dues = ParticipationsOf(doraRow).at(0).first;
    automation::ExpectMessageBox("Question", "Dora Gray", ANSWER_YES);
    ASSERT_EQ(DeleteScout("Gray", "Dora"), 1);
    if (c.name) c.name(doraRow, dues);
    // Loads the year again, so the planted record is met as part of the books, the way it would be
    // in a damaged year.
    ASSERT_EQ(fy.Reopen(), 1);
    // Taken before Eve is added, to compare with what the old row holds afterwards.
    const auto reserves = ReservesOf(doraRow);
    const auto participations = ParticipationsOf(doraRow);
    const int shares = SharesOf(doraRow);

    MemberRow eve = dora;
    SetText(eve.firstName, "Eve");
    int eveRow = -1;
    ASSERT_EQ(AddMember(&eve, &eveRow), 1);
    // With nothing planted, Eve must get the old row; otherwise a free row would be lost with each
    // delete.
    if (!c.name) {
      EXPECT_EQ(eveRow, doraRow);
    } else {
      EXPECT_NE(eveRow, doraRow);
      EXPECT_EQ(ReservesOf(doraRow), reserves);
      EXPECT_EQ(ParticipationsOf(doraRow), participations);
      EXPECT_EQ(SharesOf(doraRow), shares);
    }
    EXPECT_TRUE(ReservesOf(eveRow).empty());
    EXPECT_EQ(SharesOf(eveRow), 0);
    // Eve has just her own new participation in the dues, with nothing owed from before. The
    // planted one with 2500 must not show up as hers.
    EXPECT_EQ(ParticipationsOf(eveRow), (std::vector<std::pair<int, int>>{{dues, 0}}));
    std::vector<MemberReserve> held;
    ASSERT_EQ(MemberReservesOf(eveRow, &held), 1);
    EXPECT_TRUE(held.empty());
  }
}

TEST(Members, RenameAndSubunitDelete) {
  FiscalYear fy;
  // The old name is matched without regard to case, so "EAGLES" reaches the scouts of "Eagles".
  // Adults keep their fixed "Adults".
  ASSERT_EQ(RenameMembersSubunit("EAGLES", "Hawks"), 1);
  EXPECT_STREQ(MemberTable.keys[kAnna].subunit, "Hawks");
  EXPECT_STREQ(MemberTable.keys[fixture::kCarl].subunit, "Adults");
  MemberRow anna;
  // The new name must be in the record too, not only in the key table.
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 1, kAnna), 1);
  EXPECT_STREQ(anna.subunit, "Hawks");
  // A scout whose subunit differs only in case does not block the delete
  // and loses the subunit.
  ASSERT_EQ(RenameMembersSubunit("Hawks", "eagles"), 1);
  automation::ExpectMessageBox("Question", "Eagles", ANSWER_YES);
  ASSERT_EQ(DeleteSubunit("Eagles"), 1);
  // Ben is left without a subunit, since the one he named no longer exists.
  EXPECT_STREQ(MemberTable.keys[kBen].subunit, "");
}

// A subunit's deletion takes the subunit away from its scouts (those whose
// subunit differs from its name in case only) in the same change: a scout
// whose record cannot be read, or cannot be written, ends it, told once,
// and the books are as they were, on the disk and in memory.
TEST(Members, ASubunitsDeletionWhoseScoutCannotBeReadOrWrittenIsNotMade) {
  for (const char* fails : {"Ben's write", "Dan's read"}) {
    SCOPED_TRACE(fails);
    FiscalYear fy;
    // Lower case makes the scouts differ from the subunit's name in case only, so the deletion is
    // not refused and has to change their records.
    ASSERT_EQ(RenameMembersSubunit("Eagles", "eagles"), 1);
    MemberRow dan{};
    SetText(dan.lastName, "Doe");
    SetText(dan.firstName, "Dan");
    SetText(dan.subunit, "eagles");
    int danRow = -1;
    ASSERT_EQ(AddMember(&dan, &danRow), 1);
    // Dan must come last in the file, so that cutting it at his row removes his record alone.
    ASSERT_GT(danRow, fixture::kEagles);
    if (std::string(fails) == "Dan's read") {
      // Dan's record, the last of the file, cut off: it cannot be read.
      ASSERT_EQ(::ftruncate(fileno(MemberFile), static_cast<off_t>(danRow) * kMemberRecordSize), 0);
      StoreUndoForgetStreams();
    } else {
      // Refuses the write of Ben's row and nothing else. Writes made before it go through and have
      // to be undone.
      write_failures::Set([](FILE* file, int row) { return !(file == MemberFile && row == kBen); });
    }
    // Taken after the damage is set up, so the comparison shows what the deletion itself left
    // behind.
    const file_tree::Tree before = file_tree::TreeOf(fy.folder());
    const int subunits = SubunitCount, live = MemberTable.liveCount;
    std::vector<std::string> told;
    // Answers Yes to the question and collects the other boxes, so that the test can demand
    // exactly one message.
    automation::SetResponder([&told](const automation::ModalInfo& info) {
      if (info.caption == "Question") return static_cast<int>(ANSWER_YES);
      told.push_back(info.text);
      return IDOK;
    });
    EXPECT_EQ(DeleteSubunit("Eagles"), 0);
    automation::ClearResponder();
    write_failures::Reset();
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
    EXPECT_NE(told[0].find("scout"), std::string::npos) << told[0];
    // Compares the whole folder, so a change left in any of the year's files is noticed.
    EXPECT_TRUE(file_tree::TreeOf(fy.folder()) == before);
    EXPECT_EQ(SubunitCount, subunits);
    EXPECT_EQ(MemberTable.liveCount, live);
    EXPECT_EQ(MemberTable.keys[fixture::kEagles].status, kStatusLive);
    // All three scouts still have the subunit in memory, including those whose records could be
    // read and written.
    for (int row : {kAnna, kBen, danRow}) EXPECT_STREQ(MemberTable.keys[static_cast<size_t>(row)].subunit, "eagles");
  }
}

// An item entered by hand affects account 399 directly: its price goes into the opening balance if
// it was bought before the year began, and its present value into the current balance.
TEST(Equipment, HandEnteredItemsMoveAccount399) {
  FiscalYear fy;
  AccountRecord before = FiscalYear::Account(399);
  EquipmentRecord lamp;
  SetText(lamp.description, "Lantern");
  // Bought a month before the year starts, so the price of 3000 counts as opening value while the
  // current balance rises by 2500.
  SetText(lamp.purchaseDate, "20071201");
  lamp.price = 3000;
  lamp.currentValue = 2500;
  lamp.fiscalYear = 8;
  int row;
  ASSERT_EQ(AddEquipItem(&lamp, 0, &row), 1);
  AccountRecord after = FiscalYear::Account(399);
  EXPECT_EQ(after.openingBalance, before.openingBalance + 3000);
  EXPECT_EQ(after.currentBalance, before.currentBalance + 2500);
  EXPECT_EQ(after.usageCount, before.usageCount + 1);
  // Moved to after the year's start: the opening value goes.
  EquipmentRecord moved = lamp;
  SetText(moved.purchaseDate, "20080201");
  // The old date, price and value are passed so that their effect can be taken out before that of
  // the new ones is put in.
  ASSERT_EQ(PostEquipToAccount(&moved, lamp.purchaseDate, lamp.price, lamp.currentValue, row), 1);
  EXPECT_EQ(moved.openingValue, 0);
  EXPECT_EQ(FiscalYear::Account(399).openingBalance, before.openingBalance);
  // And back.
  EquipmentRecord back = moved;
  SetText(back.purchaseDate, "20071201");
  ASSERT_EQ(PostEquipToAccount(&back, moved.purchaseDate, moved.price, moved.currentValue, row), 1);
  EXPECT_EQ(back.openingValue, 3000);
  EXPECT_EQ(FiscalYear::Account(399).openingBalance, before.openingBalance + 3000);

  automation::ExpectMessageBox("Question", "Canoe", ANSWER_YES);
  automation::ExpectMessageBox("Warning", "Equipment is involved in transactions - cannot delete", IDOK);
  // The canoe came from a transaction, so deleting it here would leave that posting without its
  // item.
  EXPECT_EQ(DeleteEquipItem("Canoe"), 0);
  // An item without an inventory number is named by its description alone.
  automation::ExpectMessageBox("Question", "Do you really want to delete:  \"Lantern\"?", ANSWER_YES);
  ASSERT_EQ(DeleteEquipItem("Lantern"), 1);
  // Deleting the item takes its value out again, which brings the account back to where it
  // started.
  EXPECT_EQ(FiscalYear::Account(399).currentBalance, before.currentBalance);
  automation::ExpectMessageBox("Error", "Unmatched equip trans for delete", IDOK);
  EXPECT_EQ(DeleteEquipByTrans(12345, nullptr), 0);
}

// Inventory numbers are compared as text and in full: "12" finds the tent and not "12A", and "7"
// does not find "0007".
TEST(Equipment, FindByInventoryNumber) {
  FiscalYear fy;
  EquipmentRecord a, b;
  SetText(a.inventoryId, "12A");
  SetText(a.description, "Axe");
  SetText(b.inventoryId, "0007");
  SetText(b.description, "Saw");
  ASSERT_EQ(AddEquipItem(&a, 1, nullptr), 1);
  ASSERT_EQ(AddEquipItem(&b, 1, nullptr), 1);
  int pos;
  EXPECT_EQ(FindEquipItem(0, "12", 0, &pos), 1);
  EXPECT_STREQ(EquipTable.keys[EquipTable.byInventory[pos]].description, "Tent");
  EXPECT_EQ(FindEquipItem(0, "7", 0, &pos), 0);
  // The third argument switches the search to descriptions. The first allows a beginning, so "te"
  // finds the tent while "Ten" as a whole description finds nothing.
  EXPECT_EQ(FindEquipItem(1, "te", 1, &pos), 1);
  EXPECT_EQ(FindEquipItem(0, "Ten", 1, &pos), 0);
}

TEST(Schedules, ParticipantsReuseTheirRecords) {
  FiscalYear fy;
  ASSERT_EQ(OpenScheduleFiles(), 1);
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  ScheduleRecord s;
  ASSERT_EQ(ReadRecord(ScheduleFile, s, 0), 1);
  for (int i : {0, 1, 2}) {
    slots[i].scheduleRow = 0;
    slots[i].memberRow = i;
  }
  // The slots hold the complete list of participants, and the save makes the file agree with it.
  ASSERT_EQ(ModifySchedule(&s, slots.get(), 0), 1);
  // Returns two numbers: the records that belong to the schedule and all records in the file,
  // freed ones included.
  auto count = [](int schedule) {
    int n = 0, rows = 0;
    ParticipantRecord p;
    for (; ReadRecord(ParticipantFile, p, rows) == 1; ++rows)
      if (p.scheduleRow == schedule) ++n;
    return std::make_pair(n, rows);
  };
  EXPECT_EQ(count(0), std::make_pair(3, 3));
  slots[1].scheduleRow = -1;
  slots[2].scheduleRow = -1;
  ASSERT_EQ(ModifySchedule(&s, slots.get(), 0), 1);
  // Two participants were taken out, yet the file keeps its 3 records; the freed ones wait to be
  // used again.
  EXPECT_EQ(count(0), std::make_pair(1, 3));
  // A second dues schedule on 599: a new scout joins neither.
  ScheduleRecord other;
  other.account = 599;
  SetText(other.name, "Camp dues");
  auto none = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  ASSERT_EQ(AddSchedule(&other, none.get(), nullptr), 1);
  CloseScheduleFiles();
  MemberRow dan;
  std::memset(&dan, 0, sizeof dan);
  SetText(dan.lastName, "Doe");
  ASSERT_EQ(AddMember(&dan, nullptr), 1);
  ASSERT_EQ(OpenScheduleFiles(), 1);
  // The one left is the participant in slot 0. With two schedules on the dues account the new
  // scout is put into neither.
  EXPECT_EQ(count(0).first + count(1).first, 1);
  CloseScheduleFiles();
  ASSERT_EQ(OpenScheduleFiles(), 1);
  // Without a name the schedules are chosen by account, so both schedules on 599 go, with their
  // participants.
  EXPECT_EQ(DeleteSchedule(nullptr, 599, 1), 1);
  EXPECT_EQ(ScheduleTable.liveCount, 0);
  EXPECT_EQ(count(0).first, 0);
  CloseScheduleFiles();
  automation::ExpectMessageBox("Question", "Nothing", ANSWER_NO);
  EXPECT_EQ(DeleteSchedule("Nothing", 0, 0), 0);
}

TEST(Queries, NextScheduleDate) {
  struct {
    char letter;
    // The starting day, month and year are followed by the day, month and year expected.
    int week, d, m, y, nd, nm, ny;
  } cases[] = {{'W', 0, 28, 2, 2009, 7, 3, 2009},  {'W', 0, 28, 2, 2008, 6, 3, 2008},
               {'M', 2, 13, 1, 2009, 10, 2, 2009},  // 2nd Tuesday to 2nd Tuesday
               {'M', 2, 10, 2, 2009, 10, 3, 2009},  {'W', 0, 28, 12, 2008, 4, 1, 2009},
               // Four weeks on would be the 1st Thursday: a week more keeps the 2nd.
               {'M', 2, 8, 1, 2009, 12, 2, 2009},
               // Five weeks on where the month has room: the 1st Thursday.
               {'M', 1, 1, 1, 2009, 5, 2, 2009},
               // A 5th Thursday the next month lacks: its 4th.
               {'M', 5, 29, 1, 2009, 26, 2, 2009},
               // 1 February: five weeks on in a leap year's 29 days, four in 28.
               {'M', 1, 1, 2, 2008, 7, 3, 2008},    {'M', 1, 1, 2, 2009, 1, 3, 2009}};
  // The weekly cases show the leap year: seven days after 28 February is 7 March in 2009 but 6
  // March in 2008.
  for (auto& c : cases) {
    int d = c.d, m = c.m, y = c.y;
    // The date is passed by pointer and replaced in place, so copies are used and the table stays
    // usable for the messages.
    NextScheduleDate(c.letter, c.week, &d, &m, &y);
    EXPECT_EQ(d, c.nd) << c.letter << c.d << "/" << c.m;
    EXPECT_EQ(m, c.nm);
    EXPECT_EQ(y, c.ny);
  }
}

TEST(Queries, PersonNames) {
  FiscalYear fy;
  // Sets the word used for a subunit, here "Den", which is added to the names below.
  SetUnitType(1);
  char out[80];
  FormatPersonName(nullptr, 1, MemberTable.keys[fixture::kCarl], nullptr, out);
  EXPECT_STREQ(out, "*Brown, Carl");
  // The text before and after is put around the finished name; null adds nothing.
  FormatPersonName("[", 0, MemberTable.keys[fixture::kEagles], "]", out);
  EXPECT_STREQ(out, "[Eagles Den]");
  // A subunit whose name already ends with the word is not named twice.
  MemberKey named = MemberTable.keys[fixture::kEagles];
  std::snprintf(named.subunit, sizeof named.subunit, "%s", "Wolf Den");
  FormatPersonName(nullptr, 0, named, nullptr, out);
  EXPECT_STREQ(out, "Wolf Den");
}

// When a store is full, its add must refuse with its own message and return 0 before it changes
// anything.
TEST(Capacity, StoresRefuseWhenFull) {
  FiscalYear fy;
  struct {
    int* freeCount;
    const char* text;
  } cases[] = {{&AcctTable.freeCount, "The system now holds the maximum number of accounts"},
               {&FriendTable.freeCount, "The system now holds the maximum number of friends"},
               {&MemberTable.freeCount, "The system now holds the maximum number of members"},
               {&EquipTable.freeCount, "The system now holds the maximum number of equipment items"}};
  for (auto& c : cases) {
    // The counter is global and belongs to the open books, so its real value is kept and put back
    // after the attempt.
    int saved = *c.freeCount;
    *c.freeCount = 0;
    automation::ExpectMessageBox("Error", c.text, IDOK);
    AccountRecord a;
    a.number = 650;
    FriendRecord f;
    MemberRow m;
    std::memset(&m, 0, sizeof m);
    EquipmentRecord e;
    // The counter under test decides which add is called, so each refusal is provoked by exactly
    // the table that is full.
    int r = c.freeCount == &AcctTable.freeCount     ? AddAcct(&a, nullptr, 0, nullptr, nullptr)
            : c.freeCount == &FriendTable.freeCount ? AddFriend(&f, nullptr)
            : c.freeCount == &MemberTable.freeCount ? AddAdult(&m, nullptr)
                                                    : AddEquipItem(&e, 1, nullptr);
    EXPECT_EQ(r, 0) << c.text;
    *c.freeCount = saved;
  }
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

}  // namespace

namespace {

// The ids differ by list: member lists give the member's row, account lists the account number. A
// caller must know which list it asked for before using them.
TEST(Queries, ListsOfValues) {
  FiscalYear fy;
  struct {
    const char* type;
    int count;
    const char* first;
    int firstId;
  } cases[] = {{"IE-ACCT", 3, "520 / Fundraising", 520}, {"R-ACCT", 1, "710 / Camp Reserve", 710},
               {"ACCTTYPE", 8, "  1- 94 Cash", 0},          {"SCOUT", 2, "Jones, Ben", kBen},
               {"PASSBOOK", 4, " Jones, Ben", kBen},        {"EQUIP", 2, "Canoe\\13", 1},
               {"FRIEND", 2, "Adams, Eve", 1},              {"SCH-ACCT", 1, "599/Dues", 599},
               {"ECOND", 4, "Excellent", 0}};
  for (auto& c : cases) {
    ListOfValues list;
    // The second argument asks for a message when there is nothing to list.
    ASSERT_EQ(GetListOfValues(c.type, 1, &list), 1) << c.type;
    EXPECT_EQ(list.Count(), c.count) << c.type;
    EXPECT_STREQ(list.texts[0].data(), c.first) << c.type;
    EXPECT_EQ(list.ids[0], c.firstId) << c.type;
  }
  ListOfValues list;
  ASSERT_EQ(GetListOfValues("EQUIP", 1, &list), 1);
  EXPECT_STREQ(list.texts[1].data(), "Tent\\12");
  // Only the arrays asked for are handed over; a failed list empties them.
  std::vector<std::array<char, 32>> texts;
  std::vector<int> ids{7};
  ASSERT_EQ(GetListOfValues("EQUIP", 1, &texts, nullptr), 1);
  EXPECT_STREQ(texts[1].data(), "Tent\\12");
  EXPECT_EQ(ids, std::vector<int>{7});
  ASSERT_EQ(GetListOfValues("R-ACCT", 1, nullptr, &ids), 1);
  EXPECT_EQ(ids[0], 710);
  // The texts were not asked for in the last call, so they still hold the equipment list.
  EXPECT_STREQ(texts[0].data(), "Canoe\\13");
  automation::ExpectMessageBox("Error", "Unknown LOV type: NONE", IDOK);
  EXPECT_EQ(GetListOfValues("NONE", 1, &texts, &ids), 0);
  // A failed call empties what it was given, so a caller cannot mistake the previous list for the
  // new one.
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(ids.empty());
  // Nothing to list: the message only when asked for.
  automation::ExpectMessageBox("Warning", "No adults are defined yet", IDOK);
  automation::ExpectMessageBox("Question", "Carl Brown", ANSWER_YES);
  ASSERT_EQ(DeleteAdult("Brown", "Carl"), 1);
  // Silent with 0. The call after it, with 1, is the one that shows the warning expected above.
  EXPECT_EQ(GetListOfValues("ADULT", 0, &list), 0);
  EXPECT_EQ(GetListOfValues("ADULT", 1, &list), 0);
  automation::ExpectMessageBox("Error", "Unknown LOV type: NOPE", IDOK);
  EXPECT_EQ(GetListOfValues("NOPE", 1, &list), 0);
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

TEST(Queries, CategoriesAreDistinctExactlyAndSortedIgnoringCase) {
  FiscalYear fy;
  // Four items give three categories: the repeated "camping" is listed once, while "Camping"
  // counts as a category of its own.
  for (const char* cat : {"camping", "Cooking", "Camping", "camping"}) {
    EquipmentRecord e;
    SetText(e.description, "Item");
    SetText(e.category1, cat);
    ASSERT_EQ(AddEquipItem(&e, 1, nullptr), 1);
  }
  ListOfValues list;
  ASSERT_EQ(GetListOfValues("ECAT1", 1, &list), 1);
  ASSERT_EQ(list.Count(), 3);
  // Ignoring case, both spellings of camping come before "Cooking"; sorted by character code, the
  // capital letters would have come first.
  EXPECT_STREQ(list.texts[0].data(), "camping");
  EXPECT_STREQ(list.texts[1].data(), "Camping");
  EXPECT_STREQ(list.texts[2].data(), "Cooking");
}

}  // namespace

namespace {

TEST(Queries, DuesOwedAndMemberReserves) {
  FiscalYear fy;
  ASSERT_EQ(OpenScheduleFiles(), 1);
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 1, kAnna), 1);
  int initialOwed = -1, owed = 0, initialPaid = -1, paid = 0, found = 0;
  // Counts the dues dated up to the given day, here two of 500 each. owed and paid start at 0
  // because the caller sets them, not the call.
  ASSERT_EQ(GetParticipantDues(0, 0, kAnna, "20080215", 1, 1, &anna, &initialOwed, &owed, &initialPaid, &paid,
                               &found),
            1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(owed, 1000);  // January and February
  EXPECT_EQ(paid, 0);
  // A member who is not a participant: nothing found, nothing added.
  found = 0;
  ASSERT_EQ(GetParticipantDues(0, 0, fixture::kCarl, "20081231", 1, 1, &anna, &initialOwed, &owed, &initialPaid,
                               &paid, &found),
            1);
  EXPECT_EQ(found, 0);
  // Carl's lookup leaves the 1000 from Anna's in place, so a caller can tell a non-participant by
  // found alone.
  EXPECT_EQ(owed, 1000);
  CloseScheduleFiles();

  ASSERT_EQ(OpenReserveFile(), 1);
  int initial = 0, shares = 0, total = 0;
  // Account -1 covers all the member's reserve accounts. The total is what was there at the
  // opening plus the shares posted since.
  ASSERT_EQ(SumMemberReserves(-1, kBen, &initial, &shares, &total), 1);
  CloseReserveFile();
  EXPECT_EQ(initial, 5000);
  EXPECT_EQ(total, 5000 + shares);
  ASSERT_EQ(SumMemberReserves(710, -1, &initial, nullptr, nullptr), 1);
  EXPECT_EQ(initial, 8000);  // all members: the account's opening balance
}

// A member's payments are the member's shares of the lines on the
// schedule's account: dues paid in by a deposit, and a camp fee (an
// expense) drawn from the member's passbook by a cheque, each count as
// paid, not as owed more.
TEST(Queries, PaymentsToAScheduleAreTheMembersSharesWhateverTheAccountsClass) {
  FiscalYear fy;
  const int campRow = fixture::AddCampSchedule();
  ASSERT_GE(campRow, 0);
  // The two payments run in opposite directions: dues come in with factor 1, the camp fee goes out
  // with -1.
  const struct {
    int account, factor, splitFactor, cash, month;
    const char* date;
  } payments[] = {{599, 1, 1, 700, 1, "20080215"}, {620, -1, -1, 1500, 5, "20080610"}};
  for (const auto& p : payments) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, p.month, p.date, p.factor, p.cash);
    d->lines[0].account = p.account;
    d->lines[0].amount = p.cash;
    // The sign of a line depends on the account it posts to as well as on the transaction, so it
    // is derived instead of copied.
    d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', p.factor, p.account));
    d->lines[0].split = 1;
    d->splits[0].factor = p.splitFactor;
    // Anna's cash share covers the whole amount, leaving nothing to the unit.
    d->shares[0][kAnna].cash = p.cash;
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 1, kAnna), 1);
  const struct {
    int scheduleRow, owed, paid;
  } expected[] = {{0, 1500, 700}, {campRow, 2000, 1500}};
  ASSERT_EQ(OpenScheduleFiles(), 1);
  // The camp fee must show as 1500 paid although its split has factor -1; with the sign carried
  // over it would raise the debt instead.
  for (const auto& e : expected) {
    SCOPED_TRACE(e.scheduleRow);
    int owed = 0, paid = 0, found = 0;
    // The two initial amounts are passed as null, since this test has no use for them.
    ASSERT_EQ(GetParticipantDues(e.scheduleRow, 0, kAnna, "20081231", 1, 1, &anna, nullptr, &owed, nullptr, &paid,
                                 &found),
              1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(owed, e.owed);
    EXPECT_EQ(paid, e.paid);
  }
  CloseScheduleFiles();
}

TEST(Queries, EquipmentValues) {
  // The fixture's tent: entered by hand, bought 2007-05-10 for 150.00,
  // opening value 150.00, now worth 120.00. The canoe: bought 2008-04-12
  // by a posting of 80.00, now worth 60.00 after a hand correction.
  FiscalYear fy;
  int pos;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  int canoeRow = EquipTable.byDescription[static_cast<size_t>(pos)];
  EquipmentRecord canoe;
  ASSERT_EQ(ReadRecord(EquipFile, canoe, canoeRow), 1);
  // Lowered from 8000 directly in the file, so there is a loss of 2000 that no transaction
  // explains.
  canoe.currentValue = 6000;
  ASSERT_TRUE(WriteRecord(Apart(), EquipFile, canoe, canoeRow));
  // A sale of 5.00 of equipment on 2008-04-20: a posting with factor -1.
  auto d = std::make_unique<TransactionDetail>();
  fixture::StartTransaction(*d, NextTransId++, 3, "20080420", 1, 500);
  d->lines[0].account = 399;
  d->lines[0].amount = 500;
  d->lines[0].factor = -1;
  ASSERT_EQ(AddTransaction(&d->transaction, d->lines, d->splits, d->shares), 1);

  // The change is counted as a loss, so a fall in value is positive. Over the whole year it is
  // 3000 for the tent and 2000 for the canoe, 5000 together.
  struct {
    const char* from;
    const char* to;
    int change, at;
  } ranges[] = {
      {"20080101", "20081231", (15000 - 12000) + (8000 - 6000), 0},
      {"20080501", "20081231", 0, 0},             // after the start: items bought before do not count
      {"20080301", "20080430", 8000 - 6000, 0},   // only the canoe, bought in the range
      // The tent by its price, entered by hand; its loss of value belongs
      // to the year it is valued in.
      {"20070101", "20071231", 0, 15000},
  };
  for (auto& r : ranges) {
    // Set to -1, as several of the expected results are 0 and an untouched variable would
    // otherwise pass.
    int change = -1, at = -1;
    ASSERT_EQ(GetEquipValueChange(r.from, r.to, &change), 1);
    ASSERT_EQ(GetEquipValueAt(r.from, r.to, &at), 1);
    EXPECT_EQ(change, r.change) << r.from;
    EXPECT_EQ(at, r.at) << r.from;
  }
  // The value is built up by date: 15000 at the start of the year, 18000 once the canoe is bought,
  // and 17500 after the sale of 500.
  struct {
    const char* date;
    int value;
  } dates[] = {
      {"20080101", 15000},               // the year's start: the tent's opening value
      {"20080415", 12000 + 6000},        // the canoe is in, the sale not yet
      {"20080501", 12000 + 6000 - 500},  // less the sale
      {"20070101", 0},
  };
  for (auto& c : dates) {
    int value = -1;
    ASSERT_EQ(GetEquipOriginalValue(c.date, &value), 1);
    EXPECT_EQ(value, c.value) << c.date;
  }
}

}  // namespace

// Empty parts leave no blank line, and city, state and zip share one line, so a full address here
// comes to three lines.
TEST(Queries, ReturnAddressHasOnlyItsFilledLinesInOrder) {
  struct Case {
    const char* name;
    const char* address1;
    const char* address2;
    const char* city;
    const char* state;
    const char* zip;
    std::vector<std::string> lines;
  } cases[] = {
      {"Troop 12", "1 Main St", "", "Springfield", "IL", "62701",
       {"Troop 12", "1 Main St", "Springfield, IL 62701"}},
      {"", "", "PO Box 5", "", "", "", {"PO Box 5"}},
      {"Pack 7", "", "", "", "", "", {"Pack 7"}},
      {"", "", "", "", "", "", {}},
  };
  for (const Case& c : cases) {
    std::snprintf(UnitName, sizeof UnitName, "%s", c.name);
    std::snprintf(UnitAddress1, sizeof UnitAddress1, "%s", c.address1);
    std::snprintf(UnitAddress2, sizeof UnitAddress2, "%s", c.address2);
    std::snprintf(UnitCity, sizeof UnitCity, "%s", c.city);
    std::snprintf(UnitState, sizeof UnitState, "%s", c.state);
    std::snprintf(UnitZip, sizeof UnitZip, "%s", c.zip);
    CStringArray lines;
    // Put in beforehand to show that the list is cleared and not added to.
    lines.Add("left over");
    GetReturnAddress(lines);
    // Stops the test on a wrong count, so the loop below cannot read past the end of the list.
    ASSERT_EQ(lines.GetSize(), static_cast<INT_PTR>(c.lines.size())) << c.name << c.address2;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(std::string(lines[static_cast<INT_PTR>(i)]), c.lines[i]);
  }
  // These are globals and no fixture resets them here, so they are emptied for the tests that
  // follow.
  UnitName[0] = UnitAddress1[0] = UnitAddress2[0] = UnitCity[0] = UnitState[0] = UnitZip[0] = '\0';
}
