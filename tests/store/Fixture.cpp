/*
 * Builds a small fiscal year in a temporary home folder and gives tests ready-made postings,
 * lookups and faults to run against it. The FiscalYear constructor writes the empty files, opens
 * them and, if asked, fills them through the store's own Add calls; the destructor closes the
 * files and removes the folder. The open files, the tables and NextTransId are shared by the whole
 * program, so the helpers act on whichever year is open, and most rely on the accounts and member
 * rows that Populate laid down. Amounts are whole hundredths: 3000 is 30.00. The last function
 * writes the following year's files from the closing figures of the loaded one.
 */
#include "store/Fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "common/StopPoint.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/CarriedFigures.h"
#include "store/EquipmentAccount.h"
#include "store/FailingCalls.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/PostingJournal.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/YearFiles.h"
#include "store/Xfer.h"
#include "support/WrittenApart.h"

namespace fixture {

namespace {

// Each stem becomes a file name through FilePath. The group files and the unit file have names of
// another shape, so MakeEmptyYear makes those itself.
const char* const kStems[] = {"acct", "budge", "equip", "fos", "scout", "split", "subac",
                              "suppt", "trans", "sched", "part", "resrv"};

// Opening with "wb" also cuts a file that is already there to nothing. A failed ASSERT here leaves
// only this function; the caller goes on.
void Touch(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fclose(f);
}

// No posting stands behind a new account, so its current balance starts equal to its opening one.
// A budgetRow of -1 means no budget record. The class row comes from the number, and nothing is
// stored until AddAcct takes the record.
AccountRecord MakeAccount(int number, const char* name, int opening = 0, int budgetRow = -1) {
  AccountRecord a;
  a.number = number;
  SetText(a.name, name);
  a.openingBalance = opening;
  a.currentBalance = opening;
  a.budgetRow = budgetRow;
  a.classRow = GetAcctClassRow(number);
  return a;
}

// The type must suit the call that stores the row: Populate passes 0 to AddMember, 1 to AddAdult
// and 2 to AddSubunit. Clearing the whole row first leaves every field not set here at zero.
MemberRow MakeMember(int type, const char* last, const char* first, const char* subunit) {
  MemberRow m;
  std::memset(&m, 0, sizeof m);
  m.type = type;
  SetText(m.lastName, last);
  SetText(m.firstName, first);
  SetText(m.subunit, subunit);
  m.passbook = 1;
  SetText(m.dateJoined, "20070901");
  return m;
}

}  // namespace

std::string FilePath(const FiscalYear& fy, const char* stem) {
  return fy.folder() + "/" + stem + "408.dat";
}

// Tells a missing file (-1) from an empty one (0).
long FileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

FiscalYear::FiscalYear(bool populate, const char* base) {
  std::string tmpl = std::string(base) + "/kestrova-store-XXXXXX";
  // mkdtemp writes the name it chose over the X's in tmpl and returns a pointer into that same
  // buffer, so home_ takes a copy before tmpl goes out of scope.
  char* dir = ::mkdtemp(tmpl.data());
  EXPECT_NE(dir, nullptr);
  home_ = dir ? dir : base;
  ::setenv("KESTROVA_HOME", home_.c_str(), 1);
  folder_ = home_ + "/fy2008";
  std::filesystem::create_directories(folder_);
  // The program-wide names and dates are pinned before the stores open. Code that reads TodayDate
  // sees 15 June 2008 whatever the clock says.
  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", home_.c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20080615");
  // The files have to be in place before OpenDatabase, which is given their folder.
  MakeEmptyYear();
  SetCapacities();
  EXPECT_EQ(OpenDatabase(folder_.c_str(), "08", 1), 1);
  if (populate) Populate();
  // The year as one just opened: the journal its making left goes, so that
  // its folder holds the year's files only.
  ClosePostingJournal();
}

// The reserve and schedule files are closed apart from the data files, and all of them before the
// folder goes. The error_code overload of remove_all reports a failed removal without throwing,
// which a destructor must not do.
FiscalYear::~FiscalYear() {
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

// Closes and opens the same folder without making or filling anything, so the year comes back from
// what its files hold. The result is OpenDatabase's own and is not checked here; the caller has to
// look at it.
int FiscalYear::Reopen() {
  CloseDataFiles();
  return OpenDatabase(folder_.c_str(), "08", 0);
}

// All files start empty except two: the unit file, which is text, and the budget file, which gets
// one record.
void FiscalYear::MakeEmptyYear() {
  for (const char* stem : kStems) Touch(FilePath(*this, stem));
  Touch(folder_ + "/ag408_g.dat");
  Touch(folder_ + "/ag408_a.dat");
  FILE* f = std::fopen((folder_ + "/unit408.dat").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The place of the year in the last line matters: MakeYearRolledFrom skips the label and two
  // digits, then overwrites the four digits of 2008.
  std::fputs("Address     = 12 Oak Lane\r\nCity        = Springfield\r\nState       = IL\r\n"
             "Zip         = 62701\r\nFiscal Date = 002008\r\n", f);
  std::fclose(f);
  // One budget record for account 620, at row 0.
  FILE* b = std::fopen(FilePath(*this, "budge").c_str(), "r+b");
  ASSERT_NE(b, nullptr);
  BudgetRecord budget;
  budget.number = 620;
  // Twelve months of 10.00 each. Populate ties account 620 to this record by giving it budget row
  // 0.
  for (int m = 0; m < 12; ++m) budget.months[m] = 1000;
  ASSERT_TRUE(WriteRecord(Apart(), b, budget, 0));
  std::fclose(b);
}

// Everything goes in by the calls the store offers, so its tables and files grow together. The
// order counts: members, then accounts, then the schedule and postings that refer to both. The
// first failed ASSERT ends the filling and leaves the year partly made.
void FiscalYear::Populate() {
  // Members first: reserve shares and splits refer to their rows.
  MemberRow anna = MakeMember(0, "Smith", "Anna", "Eagles");
  MemberRow ben = MakeMember(0, "Jones", "Ben", "Eagles");
  MemberRow carl = MakeMember(1, "Brown", "Carl", "Adults");
  MemberRow eagles = MakeMember(2, "", "", "Eagles");
  int row;
  ASSERT_EQ(AddMember(&anna, &row), 1);
  // Tests use kAnna and kEagles as row numbers, so the rows handed out must match them. A member
  // added ahead of these would shift the rows.
  ASSERT_EQ(row, kAnna);
  ASSERT_EQ(AddMember(&ben, &row), 1);
  ASSERT_EQ(AddAdult(&carl, &row), 1);
  ASSERT_EQ(AddSubunit(&eagles, &row), 1);
  ASSERT_EQ(row, kEagles);

  struct {
    int number;
    const char* name;
    int opening;
    int budgetRow;
  } accounts[] = {{1, "Petty Cash", 5000, -1},   {101, "Checking", 100000, -1}, {201, "Savings", 20000, -1},
                  {399, "Equipment", 0, -1},      {401, "Loan", 0, -1},           {520, "Fundraising", 0, -1},
                  {599, "Dues", 0, -1},           {620, "Camping", 0, 0},         {900, "Reserve Allocation", 0, -1}};
  for (auto& a : accounts) {
    AccountRecord rec = MakeAccount(a.number, a.name, a.opening, a.budgetRow);
    ASSERT_EQ(AddAcct(&rec, nullptr, 0, nullptr, nullptr), 1) << a.number;
  }
  // A passbook reserve account with initial shares of 30.00 and 50.00.
  AccountRecord reserve = MakeAccount(710, "Camp Reserve", 8000);
  reserve.memberReserves = 1;
  int rows[] = {kAnna, kBen};
  // Goes in step with rows: Anna 3000, Ben 5000. Together they make the 8000 the account opens
  // with, so keep the sum equal when changing either.
  int shares[] = {3000, 5000};
  ASSERT_EQ(AddAcct(&reserve, rows, 2, shares, nullptr), 1);

  // A hand-entered tent bought before the year.
  EquipmentRecord tent;
  SetText(tent.inventoryId, "12");
  SetText(tent.description, "Tent");
  SetText(tent.purchaseDate, "20070510");
  tent.price = 15000;
  tent.currentValue = 12000;
  tent.quantity = 1;
  // No posting line stands behind an item entered by hand, unlike the canoe below, which is bought
  // through a line on 399.
  tent.lineKey = -1;
  tent.fiscalYear = 7;
  tent.condition = 'G';
  ASSERT_EQ(AddEquipItem(&tent, 0, nullptr), 1);

  FriendRecord f1, f2;
  SetText(f1.lastName, "Miller");
  SetText(f1.firstName, "Dana");
  f1.total = 7500;
  SetText(f2.lastName, "Adams");
  SetText(f2.firstName, "Eve");
  f2.total = 50000;
  ASSERT_EQ(AddFriend(&f1, nullptr), 1);
  ASSERT_EQ(AddFriend(&f2, nullptr), 1);

  // Dues schedule on 599 with both scouts.
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord dues;
  dues.account = 599;
  SetText(dues.name, "Monthly Dues");
  dues.frequency = 'M';
  for (int i = 0; i < 3; ++i) {
    dues.amounts[i] = 500;
    // Builds 20080101, 20080201 and 20080301: for i = 2, '1' + 2 is '3'. A single character holds
    // the month, so this works for the first nine months only.
    SetText(dues.dueDates[i], (std::string("20080") + char('1' + i) + "01").c_str());
  }
  // The array has one slot for each possible member row and is indexed by that row, not filled
  // from the front. Schedule row 0 is the schedule about to be added, the first of the year.
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  slots[kAnna].scheduleRow = 0;
  slots[kAnna].memberRow = kAnna;
  slots[kBen].scheduleRow = 0;
  slots[kBen].memberRow = kBen;
  ASSERT_EQ(AddSchedule(&dues, slots.get(), nullptr), 1);
  CloseScheduleFiles();

  // One detail serves all three postings. StartTransaction clears it each time, and t goes on
  // referring to the transaction inside it.
  auto d = std::make_unique<TransactionDetail>();
  // 1: a deposit of 100.00 from fundraising, split 40.00 / 60.00.
  TransactionRecord& t = StartTransaction(*d, NextTransId++, 1, "20080210", 1, 10000, "DEP1", "Popcorn sale");
  // The two shares add up to the deposit: 4000 + 6000 = 10000.
  SplitFundraisingLine(*d, 4000, 6000);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);

  // 2: a check of 50.00 for camping, 20.00 of it from the camp reserve.
  StartTransaction(*d, NextTransId++, 2, "20080305", -1, 5000, "1001", "Camp store");
  d->lines[0].account = 620;
  d->lines[0].amount = 5000;
  d->lines[0].factor = SignedAmountByType('A', -1, 620);
  d->lines[0].reserveAccount = 710;
  // Only 2000 of the line's 5000 touches account 710. The factor -1 takes it out of the reserve;
  // 1, as in SplitCampLine, puts money in.
  d->lines[0].reserveAmount = 2000;
  d->lines[0].reserveFactor = -1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);

  // 3: a canoe bought for 80.00 (a purchase posting on 399).
  StartTransaction(*d, NextTransId++, 3, "20080412", -1, 8000, "1002", "Outfitters");
  SetText(t.remarks, "Canoe");
  d->lines[0].account = 399;
  d->lines[0].amount = 8000;
  d->lines[0].factor = 1;
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);

  CAcctGroup camp;
  camp.SetName("Camp");
  camp.AddAccount(620);
  camp.AddAccount(710);
  ASSERT_EQ(TheAcctGroupDBase().Add(camp), 1) << TheAcctGroupDBase().GetErrorText().GetString();
}

// FindAcctIndex gives a place in the order by number, not a row of the file; byNumber turns that
// place into the row to read. An unknown number fails the test and gives back a default record, so
// that the caller can go on.
AccountRecord FiscalYear::Account(int number) {
  AccountRecord rec;
  int pos = -1;
  EXPECT_EQ(FindAcctIndex(number, &pos), 1) << number;
  if (pos < 0) return rec;
  EXPECT_EQ(ReadRecord(AcctFile, rec, AcctTable.byNumber[static_cast<size_t>(pos)]), 1);
  return rec;
}

// Reads the member's row straight from the member file, so the caller passes a row such as kAnna
// and no lookup by name is involved.
int FiscalYear::MemberBalance(int row) {
  MemberRow m;
  EXPECT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  return m.currentBalance;
}

int FiscalYear::MemberCount(int row) {
  MemberRow m;
  EXPECT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
  return m.transCount;
}

// Starts a posting on account 101 in d and returns a reference to the transaction inside d, good
// as long as d lives. The amount is given as a positive number, with the direction in factor: 1
// for a deposit, -1 for a check. Lines are left for the caller to fill.
TransactionRecord& StartTransaction(TransactionDetail& d, LONG id, int month, const char* date, int factor,
                                    int amount, const char* number, const char* payee) {
  // Without this, a detail used for a second posting would carry over the lines, splits and shares
  // of the first.
  ResetTransactionDetail(d.lines, d.splits, d.shares);
  TransactionRecord& t = d.transaction;
  t = TransactionRecord{};
  t.id = id;
  t.account = 101;
  // Not worked out from the date: the caller passes both, and the posting of 20080210 passes 1.
  t.month = month;
  SetText(t.number, number);
  SetText(t.date, date);
  SetText(t.payee, payee);
  t.factor = factor;
  t.amount = amount;
  return t;
}

// The line's amount is the sum of the two shares, so the caller picks shares that add up to the
// transaction's amount. Splits and shares use the line's index, here 0, and shares are then
// indexed by member row.
void SplitFundraisingLine(TransactionDetail& d, int anna, int ben) {
  d.lines[0].account = 520;
  d.lines[0].amount = anna + ben;
  d.lines[0].factor = SignedAmountByType('A', 1, 520);
  d.lines[0].split = 1;
  d.splits[0].factor = 1;
  d.shares[0][kAnna].cash = anna;
  d.shares[0][kBen].cash = ben;
}

// Fills any one line with a camp cost of 40.00 split 2500 + 1500, the whole of it also going into
// reserve 710. The transaction itself is not touched, so its amount must be made to fit by the
// caller.
void SplitCampLine(TransactionDetail& d, int line) {
  SupportLineRecord& l = d.lines[line];
  l.account = 620;
  l.amount = 4000;
  l.factor = -1;
  l.split = 1;
  l.reserveAccount = 710;
  l.reserveAmount = 4000;
  l.reserveFactor = 1;
  d.splits[line].factor = 1;
  d.shares[line][kAnna].cash = 2500;
  d.shares[line][kBen].cash = 1500;
}

// Opens with nothing in it, so there are no member rows or shares to hand over with it.
void AddReserveAccount(int number, const char* name) {
  AccountRecord reserve = MakeAccount(number, name);
  reserve.memberReserves = 1;
  ASSERT_EQ(AddAcct(&reserve, nullptr, 0, nullptr, nullptr), 1) << number;
}

// Posts a camp cost paid wholly from Anna's part of reserve 710. Her part is entered as
// accountAmount and not as cash, since the money comes from the reserve.
void SpendAnnaReserve(int annaSpent, LONG* idOut) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = StartTransaction(*d, NextTransId++, 4, "20080510", -1, annaSpent);
  d->lines[0].account = 620;
  d->lines[0].amount = annaSpent;
  d->lines[0].factor = 1;
  d->lines[0].reserveAccount = 710;
  d->lines[0].reserveAmount = annaSpent;
  d->lines[0].reserveFactor = -1;
  d->lines[0].split = 1;
  d->splits[0].factor = -1;
  d->shares[0][kAnna].accountAmount = annaSpent;
  // The amount may be more than she holds: from the opening share of 3000, spending 3500 would
  // leave -500. The reserve question is therefore answered beforehand.
  ASSERT_EQ(AddLettingReservesGo(*d), 1);
  // Reached only once the posting is stored; after a failure the caller's id keeps its old value.
  if (idOut) *idOut = t.id;
}

// The gift is both entered first and dated first, so the reserve holds the amount before it is
// spent and plain AddTransaction will do. The two cancel out: with an amount of 2000, a share of
// 3000 goes to 5000 and back to 3000.
void ReserveGivenAndSpent(int member, int amount) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& gift = StartTransaction(*d, NextTransId++, 5, "20080601", 1, amount, "DEP9", "Camp gift");
  SupportLineRecord& in = d->lines[0];
  in.account = 520;
  in.amount = amount;
  in.factor = static_cast<LONG>(SignedAmountByType('A', 1, 520));
  in.reserveAccount = 710;
  in.reserveAmount = amount;
  in.reserveFactor = 1;
  in.split = 1;
  d->splits[0].factor = 1;
  d->shares[0][member].cash = amount;
  ASSERT_EQ(AddTransaction(&gift, d->lines, d->splits, d->shares), 1);
  TransactionRecord& spent = StartTransaction(*d, NextTransId++, 8, "20080901", -1, amount, nullptr, "Camp fee");
  // This is the same line that "in" refers to, cleared by the StartTransaction just above, so
  // nothing of the gift may be read through "in" any more.
  SupportLineRecord& out = d->lines[0];
  out.account = 620;
  out.amount = amount;
  out.factor = 1;
  out.reserveAccount = 710;
  out.reserveAmount = amount;
  out.reserveFactor = -1;
  out.split = 1;
  d->splits[0].factor = -1;
  d->shares[0][member].accountAmount = amount;
  ASSERT_EQ(AddTransaction(&spent, d->lines, d->splits, d->shares), 1);
}

// Asks first which reserves the posting would take below zero, then hands that very list back with
// kSave as the answer, as a user who agrees to each would. The posting must be complete before
// this call, since the list is drawn from it.
int AddLettingReservesGo(TransactionDetail& d) {
  std::vector<ReserveTaken> answered;
  EXPECT_EQ(ReservesTakenBelowZero(&d, -1, &answered), 1);
  return AddTransaction(&d.transaction, d.lines, d.splits, d.shares, ReserveAnswers{ReserveChange::kSave, &answered});
}

// Returns what AddTransaction answers while writes to the support-line file fail with EIO. The
// failing stays armed after the return, so the caller must disarm it before relying on the disk
// again.
int PostDuesTheDiskDoesNotTake(const FiscalYear& fy, bool once, LONG* id) {
  auto d = std::make_unique<TransactionDetail>();
  // The id is read without being counted up, unlike in the other helpers, so this function does
  // not use up a number itself.
  StartTransaction(*d, NextTransId, 5, "20080601", 1, 2500, "D9", "Dues").multiLine = 1;
  d->lines[2].account = 520;
  d->lines[2].amount = 2500;
  d->lines[2].factor = 1;
  // Calls are matched by absolute path, and canonical also resolves any symbolic link on the way
  // to the folder.
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  // A count of 1 fails the first matching write only; 0 fails every one until disarmed.
  failing_calls::ArmOn("pwrite", "suppt408.dat", EIO, once ? 1 : 0);
  // Set before the attempt, so the caller knows the id even when the posting fails.
  if (id) *id = d->transaction.id;
  return AddTransaction(&d->transaction, d->lines, d->splits, d->shares);
}

// Reads the account, changes a copy by 0.01 and saves with both: the edited record and the one as
// it was read. Answers 0 if the account is not found or cannot be read, otherwise the result of
// the save.
int RaiseOpeningBalanceAsTheDialogSaves(int number) {
  int pos = -1;
  AccountRecord edited, stored;
  if (!FindAcctIndex(number, &pos) || !XferAccount(0, 0, &pos, &edited, &stored, nullptr, nullptr, nullptr)) return 0;
  edited = stored;
  edited.openingBalance += 1;
  return XferAccount(1, 0, &pos, &edited, &stored, nullptr, nullptr, nullptr);
}

// Opens and closes the schedule files itself, like Populate, so they are closed again when it
// returns. Gives the new schedule's row, or -1 if none was set.
int AddCampSchedule() {
  EXPECT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord camp;
  camp.account = 620;
  SetText(camp.name, "Summer Camp");
  camp.frequency = 'M';
  SetText(camp.dueDates[0], "20080601");
  camp.amounts[0] = 2000;
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  slots[kAnna].scheduleRow = 0;
  slots[kAnna].memberRow = kAnna;
  int row = -1;
  EXPECT_EQ(AddSchedule(&camp, slots.get(), &row), 1);
  CloseScheduleFiles();
  return row;
}

// Reads the whole item before changing its removal date, so the other fields are written back as
// they were. A failure is recorded for the test and answered with false, leaving the caller to
// decide whether to go on.
bool TakeOutOfService(const char* description, const char* date) {
  int pos = -1;
  EquipmentRecord item;
  if (FindEquipItem(0, description, 1, &pos) != 1 || XferEquipment(0, 0, &pos, nullptr, nullptr, &item) != 1) {
    ADD_FAILURE() << "finding " << description;
    return false;
  }
  SetText(item.dateRemoved, date);
  if (XferEquipment(1, 0, &pos, nullptr, nullptr, &item) != 1) {
    ADD_FAILURE() << "taking " << description << " out of service";
    return false;
  }
  return true;
}

void AddPassbookScouts(int count) {
  for (int i = 0; i < count; ++i) {
    MemberRow m;
    std::memset(&m, 0, sizeof m);
    // Two digits keep the names in number order up to Zz99, and "Zz" sorts them after the members
    // Populate made.
    std::snprintf(m.lastName, sizeof m.lastName, "Zz%02d", i);
    std::snprintf(m.firstName, sizeof m.firstName, "Kid");
    m.passbook = 1;
    int row = -1;
    ASSERT_EQ(AddMember(&m, &row), 1);
  }
}

// Works out the answer for the transaction as it stands in d, laid over the stored equipment book,
// so unsaved changes in d count. A negative line means the sale is on the transaction itself and
// not on one of its lines.
LONG KeptAnswer(const TransactionDetail& d, int line, LONG chosen) {
  EquipmentBook stored;
  EXPECT_EQ(ReadEquipmentBook(&stored), 1);
  const EquipmentBook book = BookToSave(stored, d.transaction, d.lines);
  const LONG before = line < 0 ? d.transaction.itemSold : d.lines[line].itemSold;
  return AnswerForSale(before, chosen, book, {d.transaction.id, line}, d.transaction.date);
}

// Unlike KeptAnswer, this judges by the stored book alone. A book that cannot be read counts as an
// answer that does not stand.
bool AnswerStandsAsStored(const EquipmentSettle::Posting& sale, LONG itemSold, const char* saleDate) {
  EquipmentBook book;
  return ReadEquipmentBook(&book) && AnswerStands(book, sale, itemSold, saleDate);
}

void CopyFolderInPlaceAt(const FiscalYear& fy, const char* step, bool* copied) {
  *copied = false;
  // Copies, because the hook runs after this function has returned. The flag is held by pointer,
  // so the caller must keep it alive for as long as the hook is set.
  const std::string folder = fy.folder(), what = step;
  SetStopPointHook([folder, what, copied](const char* reached) {
    // The swap happens once; the hook stays set, but reaching the step again does nothing.
    if (*copied || what != reached) return;
    *copied = true;
    // Files already open follow the rename and now belong to the ".old" folder, while the old path
    // leads to new files with the same bytes. Code that compares the two can tell the folder was
    // replaced.
    std::filesystem::rename(folder, folder + ".old");
    std::filesystem::copy(folder + ".old", folder, std::filesystem::copy_options::recursive);
  });
}

namespace {

// Unpacks whole records only; bytes left over at the end are dropped. With records of 100 bytes,
// 250 bytes give 2.
template <class Rec>
std::vector<Rec> RecordsIn(const std::string& bytes) {
  constexpr std::size_t size = RecordSize<Rec>::value;
  std::vector<Rec> out(bytes.size() / size);
  for (std::size_t i = 0; i < out.size(); ++i) Unpack(reinterpret_cast<const BYTE*>(bytes.data()) + i * size, out[i]);
  return out;
}

// The reverse of RecordsIn, keeping the order, so record i lands at i times the record size and
// rows keep their numbers.
template <class Rec>
std::string BytesOf(const std::vector<Rec>& records) {
  constexpr std::size_t size = RecordSize<Rec>::value;
  std::string out(records.size() * size, '\0');
  for (std::size_t i = 0; i < records.size(); ++i) Pack(records[i], reinterpret_cast<BYTE*>(out.data()) + i * size);
  return out;
}

// The figure of `key` the year closes with, or null.
const CarriedFigure* Closing(const CarriedFiguresOf& closings, FigureKind kind, LONG a, LONG b = 0) {
  // The pointer leads into closings and is good only while that lives unchanged. Null means the
  // year carries nothing for the key, which the callers take as a row to drop.
  const auto it = closings.figures.find({kind, a, b});
  return it == closings.figures.end() ? nullptr : &it->second;
}

}  // namespace

// A plain deposit on one line, with no split and no reserve.
void DepositCarWash(int amount) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = StartTransaction(*d, NextTransId++, 11, "20081220", 1, amount, "DEP9", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = amount;
  d->lines[0].factor = SignedAmountByType('A', 1, 520);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

// Changes members' parts of reserve 710 without moving money: the transaction's amount is 0. Each
// pair is a member row and an amount; a member listed twice keeps the last amount, since it is
// assigned and not added.
void AllocateReserve(const std::vector<std::pair<int, LONG>>& shares) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = StartTransaction(*d, NextTransId++, 6, "20080615", 1, 0, nullptr, "Allocation");
  // Replaces the checking account that StartTransaction put there.
  t.account = kReserveAllocationAccount;
  SupportLineRecord& l = d->lines[0];
  l.account = l.reserveAccount = 710;
  l.factor = l.reserveFactor = 1;
  l.split = 1;
  d->splits[0].factor = 1;
  for (const auto& [member, amount] : shares) d->shares[0][member].accountAmount = amount;
  ASSERT_EQ(AddLettingReservesGo(*d), 1);
}

// Writes the 2009 files one by one from the bytes in "from" and the figures of the loaded year.
// Both must be the same year, because the closings and the member table come from memory while the
// records come from disk. Kinds without a branch below are copied byte for byte, unless they are
// emptied.
void MakeYearRolledFrom(const std::string& from, const std::string& folder) {
  CarryChoices choices;
  choices.known = true;
  choices.keepAll = true;
  CarriedFiguresOf closings;
  ASSERT_TRUE(ClosingsOfLoadedYear("20090101", choices, &closings));
  std::filesystem::create_directories(folder);
  for (const YearFileKind& kind : kYearFiles) {
    std::string bytes;
    {
      std::ifstream in(from + "/" + YearFileName(kind, "08"), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (kind.rollover == RolloverUse::kEmptied) bytes.clear();
    if (kind.path == AcctPath) {
      std::vector<AccountRecord> accounts = RecordsIn<AccountRecord>(bytes);
      // Deleted accounts stay in place unrolled, so the rows after them keep their numbers.
      for (AccountRecord& a : accounts)
        if (a.status != kStatusDeleted) RollAccount(a, 1, 0);
      bytes = BytesOf(accounts);
    } else if (kind.path == MemberPath) {
      std::vector<MemberRecord> members = RecordsIn<MemberRecord>(bytes);
      for (std::size_t r = 0; r < members.size(); ++r) {
        MemberRow m;
        std::memset(&m, 0, sizeof m);
        // With a last argument of 1 the file record fills m; with 0, below, m goes back into the
        // record. Rolling happens in between, on m.
        ConvertMemberRecord(&m, 4, 0, &members[r], 1);
        // Taken by row from the loaded table, so the table must match the file row for row.
        const char status = MemberTable.keys[r].status;
        if (status != kStatusDeleted) RollMember(m, status);
        ConvertMemberRecord(&m, 0, 0, &members[r], 0);
      }
      bytes = BytesOf(members);
    } else if (kind.path == ReservePath) {
      // Built from the closing figures and not from the old records. A share that ends at 0 gets
      // no record, while one below zero does.
      std::vector<ReserveRecord> reserves;
      for (const auto& [key, figure] : closings.figures)
        if (std::get<0>(key) == FigureKind::kReserve && figure.values[0] != 0)
          reserves.push_back({std::get<1>(key), std::get<2>(key), static_cast<LONG>(figure.values[0])});
      bytes = BytesOf(reserves);
    } else if (kind.path == EquipPath) {
      std::vector<EquipmentRecord> items = RecordsIn<EquipmentRecord>(bytes);
      for (std::size_t r = 0; r < items.size(); ++r) {
        const CarriedFigure* f = Closing(closings, FigureKind::kItem, static_cast<LONG>(r));
        // The record is marked and not removed, because items are found by row and the later ones
        // must not move.
        if (f == nullptr) items[r].status = kStatusDeleted;
        else items[r].openingValue = items[r].currentValue = static_cast<LONG>(f->values[0]);
        // No item in the new year points at a posting line of the old one.
        items[r].lineKey = -1;
      }
      bytes = BytesOf(items);
    } else if (kind.path == ParticipantPath) {
      std::vector<ParticipantRecord> participants = RecordsIn<ParticipantRecord>(bytes);
      for (std::size_t r = 0; r < participants.size(); ++r) {
        ParticipantRecord& p = participants[r];
        // A free slot, which has nothing to carry.
        if (p.scheduleRow == -1) continue;
        if (const CarriedFigure* f = Closing(closings, FigureKind::kDues, static_cast<LONG>(r))) {
          // What was owed and paid at the close becomes the new year's starting point. A
          // participant without a figure has the slot freed instead, and the row stays.
          p.initialOwed = static_cast<LONG>(f->values[0]);
          p.initialPaid = static_cast<LONG>(f->values[1]);
        } else {
          p.scheduleRow = p.memberRow = -1;
        }
      }
      bytes = BytesOf(participants);
    } else if (kind.path == FriendPath) {
      std::vector<FriendRecord> friends = RecordsIn<FriendRecord>(bytes);
      for (FriendRecord& f : friends) RollFriend(f, 0, "2009");
      bytes = BytesOf(friends);
    } else if (kind.path == UnitPath) {
      const std::size_t at = bytes.find("Fiscal Date = ");
      ASSERT_NE(at, std::string::npos);
      // The label is 14 characters and the two zeros after it make 16, so 002008 becomes 002009.
      bytes.replace(at + 16, 4, "2009");
    }
    std::ofstream out(folder + "/" + YearFileName(kind, "09"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << YearFileName(kind, "09");
  }
}

}  // namespace fixture
