// A change to the loaded year after a later year was rolled over from it:
// the treasurer is told, at each change, that the later year's openings do
// not include it, whatever made the change (a store operation, a dialog's
// save, the integrity check's repairs), and whether it moved a carried
// record or only what the year's members' shares carry; a change of
// nothing the later year opened with (a report's choice, a count of the
// year's postings, a transaction saved again carrying the same), or one
// made to books that are not the loaded year's, tells nothing. An
// unanswered box fails the test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/LaterYearNotice.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"
#include "support/WrittenApart.h"

namespace {

class LaterYearNoticeTest : public testing::Test {
 protected:
  void SetUp() override {
    List("2007", fy_.home() + "/fy2007");
    List("2008", fy_.folder());
  }
  void TearDown() override { FreeYearList(); }
  // Another year than the loaded one gets its folder and an empty
  // transaction file: a check number proposed reads it.
  void List(const char* year, const std::string& folder) {
    if (folder != fy_.folder()) {
      std::filesystem::create_directories(folder);
      std::ofstream(folder + "/" + YearFileName(*YearFileOfPath(TransPath), year + 2), std::ios::binary);
    }
    FiscalYearNode* node = FindYearNode(year, 1, &YearList);
    std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
    ASSERT_EQ(SortYearList(), 1);
  }
  // 2009 rolled over from the year as it stands now, and listed.
  void ListTheLaterYear() {
    fixture::MakeYearRolledFrom(fy_.folder(), fy_.home() + "/fy2009");
    List("2009", fy_.home() + "/fy2009");
  }
  // A deposit of 10.00 to checking from a car wash, dated December 20.
  static void Deposit() { fixture::DepositCarWash(1000); }
  // The first transaction with only its payee and cleared mark changed.
  static void RenamePayee(const char* payee) {
    auto d = std::make_unique<TransactionDetail>();
    char message[320] = "";
    ASSERT_EQ(LoadTransaction(0, &d->transaction, d->lines, d->splits, d->shares, message), 1) << message;
    SetText(d->transaction.payee, payee);
    d->transaction.cleared = 1;
    ASSERT_EQ(ModifyTransaction(0, &d->transaction, d->lines, d->splits, d->shares), 1);
  }
  // The notice, `part` of its words: by default the head every notice
  // starts with.
  static void ExpectTold(const std::string& part = "FY09 opens with FY08's closing figures as they stood when FY09 "
                                                   "was made from them (by a rollover, or for a year converted from "
                                                   "the previous version's books, by that version's rollover before "
                                                   "the conversion). ") {
    automation::ExpectMessageBox("Information", part, IDOK);
  }
  static void ExpectAllTold() { EXPECT_TRUE(automation::PendingExpectations().empty()); }

  fixture::FiscalYear fy_;
};

// Each change that moves what the later year opened with is told, the
// tenth as the first; the changes around them that move nothing of it
// tell nothing and use nothing up.
TEST_F(LaterYearNoticeTest, EveryChangeOfTheLaterYearsOpeningsIsTold) {
  // Only an earlier year is listed: nothing to tell.
  Deposit();
  ListTheLaterYear();
  ExpectTold();
  Deposit();
  ExpectAllTold();
  ExpectTold();
  Deposit();
  ExpectAllTold();
  // A payee and a cleared mark are not carried; a member's phone and
  // passbook opening are.
  RenamePayee("Car wash again");
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  SetText(anna.homePhone, "555-4321");
  ExpectTold();
  ASSERT_EQ(ModifyMember(&anna, fixture::kAnna), 1);
  ExpectAllTold();
  anna.openingBalance += 500;
  ExpectTold();
  ASSERT_EQ(ModifyMember(&anna, fixture::kAnna), 1);
  ExpectAllTold();

  // Books that are not the loaded year's (a rollover's working copy).
  std::snprintf(CurrentYearNode->folder, sizeof CurrentYearNode->folder, "%s", (fy_.home() + "/elsewhere").c_str());
  Deposit();
}

// The record of `number` of the accounts' file, its row in `row`.
AccountRecord AccountAt(int number, int* row) {
  *row = -1;
  for (int i = 0; i < AcctTable.rowCount; ++i)
    if (AcctTable.keys[static_cast<size_t>(i)].number == number) *row = i;
  AccountRecord a;
  EXPECT_EQ(ReadRecord(AcctFile, a, *row), 1);
  return a;
}

void ChangeAccount(const std::function<void(AccountRecord&)>& change) {
  int row = -1;
  (void)AccountAt(101, &row);
  fixture::RewriteRecord<AccountRecord>(AcctFile, row, change);
}

void ChangeMember(const std::function<void(MemberRow&)>& change) {
  MemberRow m;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, fixture::kAnna), 1);
  change(m);
  StoreUndo undo;
  ASSERT_TRUE(WriteMemberRecord(undo, MemberFile, &m, fixture::kAnna));
  ASSERT_EQ(undo.Keep(1), 1);
}

template <class Rec>
void ChangeFirst(FILE* file, const std::function<void(Rec&)>& change) {
  fixture::RewriteRecord<Rec>(file, 0, change);
}

// A record written with one field changed: told where the record's layout
// says the next year opens with that field, not for what every rollover
// makes anew (a count of the year's postings, its checkbook decision, the
// line a purchase was posted on, a friend's total), what it leaves behind
// (a friend's oldest year kept) or a report's choice (which a report
// writes every time it runs), nor for bytes past a text's end that no read
// gives.
TEST_F(LaterYearNoticeTest, EachFieldTellsAsItsLayoutSaysTheNextYearOpensWithIt) {
  ListTheLaterYear();
  // Anna's record as the previous version's books may keep it: old bytes
  // after the end of her remarks, which the program's own writes zero.
  {
    MemberRecord bytes;
    ASSERT_EQ(ReadRecord(MemberFile, bytes, fixture::kAnna), 1);
    std::memset(bytes.bytes + 354, 'x', 158);
    bytes.bytes[354 + 20] = 0;
    ASSERT_TRUE(WriteRecord(Apart(), MemberFile, bytes, fixture::kAnna));
  }
  const struct {
    const char* what;
    std::function<void()> change;
    bool told;
    const char* words = nullptr;  // told with these, beside what differed before
  } rows[] = {
      {"account: its selection for a report", [] { ChangeAccount([](AccountRecord& a) { a.selected = 1; }); }, false},
      {"account: its count of postings", [] { ChangeAccount([](AccountRecord& a) { a.usageCount += 3; }); }, false},
      // Each field of the checkbook decision moved on its own, to a value
      // it does not hold (the fixture decides 2008's already).
      {"account: the year its checkbook decision is for",
       [] { ChangeAccount([](AccountRecord& a) { a.checkbookYear += 1; }); }, false},
      {"account: its checkbook run", [] { ChangeAccount([](AccountRecord& a) { a.checkbookRun ^= 0x25; }); }, false},
      {"account: its balance", [] { ChangeAccount([](AccountRecord& a) { a.currentBalance += 100; }); }, true},
      {"account: its opening", [] { ChangeAccount([](AccountRecord& a) { a.openingBalance += 100; }); }, true},
      {"account: its name", [] { ChangeAccount([](AccountRecord& a) { SetText(a.name, "Old checking"); }); }, true,
       "\nThis change also moves details FY09 holds as FY08 held them when FY09 was made (a name, an address, a "
       "description, a schedule).\n\n"},
      // FY09 kept FY08's budgets: it holds none for checking.
      {"account: its budget, the camp's made checking's",
       [] { ChangeAccount([](AccountRecord& a) { a.budgetRow = 0; }); }, true,
       "\n- the budget of account 101 Old checking: FY09 holds none, FY08 now budgets 120.00\n"},
      {"member: its selection for a statement, its remarks' old tail zeroed",
       [] { ChangeMember([](MemberRow& m) { m.selected = 1; }); }, false},
      {"member: its count of postings", [] { ChangeMember([](MemberRow& m) { m.transCount += 2; }); }, false},
      {"member: its passbook balance", [] { ChangeMember([](MemberRow& m) { m.currentBalance += 100; }); }, true},
      {"member: its remarks", [] { ChangeMember([](MemberRow& m) { SetText(m.remarks, "Moved away"); }); }, true},
      {"friend: the oldest year's gift",
       [] { ChangeFirst<FriendRecord>(FriendFile, [](FriendRecord& f) { f.yearAmounts[0] += 100; }); }, false},
      {"friend: the total", [] { ChangeFirst<FriendRecord>(FriendFile, [](FriendRecord& f) { f.total += 100; }); },
       false},
      {"friend: this year's gift",
       [] { ChangeFirst<FriendRecord>(FriendFile, [](FriendRecord& f) { f.yearAmounts[3] += 100; }); }, true},
      {"item: the line it was posted on",
       [] { ChangeFirst<EquipmentRecord>(EquipFile, [](EquipmentRecord& e) { e.lineKey = 12340; }); }, false},
      {"item: its condition",
       [] { ChangeFirst<EquipmentRecord>(EquipFile, [](EquipmentRecord& e) { e.condition = 'P'; }); }, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.told) r.words ? ExpectTold(r.words) : ExpectTold();
    r.change();
    ExpectAllTold();
  }
}

// A record added to each file of a year, or a change of the account
// groups' and the unit's files by the screens that write them: told for a
// file the rollover carries into the next year, not for one the next year
// starts without (the table of a year's files says which).
TEST_F(LaterYearNoticeTest, WhatIsToldFollowsWhatTheRolloverCarries) {
  ListTheLaterYear();
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ASSERT_EQ(OpenReserveFile(), 1);
  int carried = 0, emptied = 0;
  for (const YearFileKind& kind : kYearFiles) {
    SCOPED_TRACE(YearFileName(kind, "08"));
    if (kind.rollover == RolloverUse::kCarried) {
      ExpectTold();
      ++carried;
    } else {
      ++emptied;
    }
    if (kind.handle) {
      FILE* file = *kind.handle;
      struct stat st;
      ASSERT_EQ(::fstat(fileno(file), &st), 0);
      const int row = static_cast<int>(st.st_size / kind.recordSize);
      std::vector<BYTE> record(static_cast<size_t>(kind.recordSize), 0x01);
      StoreUndo undo;
      ASSERT_TRUE(WriteRecordBytes(undo, file, record.data(), kind.recordSize, row));
      ASSERT_EQ(undo.Keep(1), 1);
    } else if (kind.path == UnitPath) {
      SetText(UnitCity, "Shelbyville");
      ASSERT_EQ(XferUnitInfo(1), 1);
    } else if (std::strcmp(kind.suffix, "_a") == 0) {
      // The camp's profit center loses an account: only its links change.
      ASSERT_EQ(TheAcctGroupDBase().RemoveAccount(620), 1);
    } else {
      // The camp's profit center under another name; and, told nothing, the
      // profit center chosen for a report.
      CAcctGroup camp;
      ASSERT_EQ(TheAcctGroupDBase().Get("Camp", &camp), 1);
      CAcctGroup renamed = camp;
      renamed.SetName("Summer Camp");
      ASSERT_EQ(TheAcctGroupDBase().Update(camp, renamed), 1);
      ExpectAllTold();
      ASSERT_EQ(TheAcctGroupDBase().SelectGroups(GroupNameList{CString("Summer Camp")}), 1);
    }
    ExpectAllTold();
  }
  CloseScheduleFiles();
  CloseReserveFile();
  EXPECT_EQ(carried, 11);
  EXPECT_EQ(emptied, 4);
  // The unit file written with its start alone changed: every rollover
  // sets the next year's.
  ++FiscalStartYear;
  ASSERT_EQ(XferUnitInfo(1), 1);
  --FiscalStartYear;
  ASSERT_EQ(XferUnitInfo(1), 1);
}

// The integrity check's repairs of the balances (each written on its own
// as it is answered) and of the schedule are one act of the treasurer's:
// told once, when the check is done; a check that repairs nothing tells
// nothing.
TEST_F(LaterYearNoticeTest, TheIntegrityChecksRepairsAreToldOnce) {
  const int balance = fixture::FiscalYear::Balance(101);
  int row = -1;
  AccountRecord a = AccountAt(101, &row);
  a.currentBalance += 100;
  ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, row));
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  anna.currentBalance += 100;
  ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &anna, fixture::kAnna));
  ListTheLaterYear();
  for (const int times : {1, 0}) {
    SCOPED_TRACE(times);
    int told = 0;
    automation::SetResponder([&](const automation::ModalInfo& info) {
      if (info.text.find("FY09 opens with FY08's closing figures") != std::string::npos) ++told;
      return info.caption == "Question" ? static_cast<int>(ANSWER_YESTOALL) : static_cast<int>(IDOK);
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    automation::ClearResponder();
    EXPECT_EQ(told, times);
  }
  EXPECT_EQ(fixture::FiscalYear::Balance(101), balance);
}

// The equipment row of the item of that description.
int ItemRow(const char* description) {
  int pos = -1;
  EXPECT_EQ(FindEquipItem(0, description, 1, &pos), 1) << description;
  return pos < 0 ? -1 : EquipTable.byDescription[static_cast<size_t>(pos)];
}

// The item of that description loaded in Equipment Information, changed by
// `change` and saved.
void EditItem(const char* description, const std::function<void(EquipmentRecord&)>& change) {
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, description, 1, &pos), 1);
  EquipmentRecord item;
  ASSERT_EQ(XferEquipment(0, 0, &pos, nullptr, nullptr, &item), 1);
  change(item);
  ASSERT_EQ(XferEquipment(1, 0, &pos, nullptr, nullptr, &item), 1);
}

// The tent sold for 20.00 on June 1st; its id.
LONG SellTheTent() {
  auto d = std::make_unique<TransactionDetail>();
  const LONG id = NextTransId++;
  TransactionRecord& t = fixture::StartTransaction(*d, id, 5, "20080601", 1, 2000, "DEP9", "Tent sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = 2000;
  d->lines[0].factor = -1;
  d->lines[0].itemSold = ItemSoldCode(ItemRow("Tent"));
  EXPECT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  return id;
}

// The sale of transaction `id` given `link`, as "Item Sold..." saves it.
void AnswerAgain(LONG id, LONG link) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(id), &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  d->lines[0].itemSold = link;
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// Each change the equipment screens make to a year a later one was rolled
// over from alters what the later year opens with (an item's value less
// its sales, 399): each is told, one after another. A sale's answer
// changed moves no balance and writes no record the rollover carries, yet
// moves what the items carry.
TEST_F(LaterYearNoticeTest, EveryEquipmentChangeOfTheOpeningsIsTold) {
  const LONG sale = SellTheTent();
  ListTheLaterYear();
  // What each step is told with (null: nothing, the figures in line again).
  const struct {
    const char* what;
    std::function<void()> change;
    const char* told;
  } steps[] = {
      {"\"Item Sold...\": the tent's sale made one of no item", [sale] { AnswerAgain(sale, kSaleOfNoItem); },
       "\n- the equipment item Tent: FY09 opens it at 100.00, FY08 now closes it at 120.00\n\n"},
      {"\"Item Sold...\": the sale made the canoe's", [sale] { AnswerAgain(sale, ItemSoldCode(ItemRow("Canoe"))); },
       "\n- the equipment item Canoe: FY09 opens it at"},
      {"\"Item Sold...\": the sale made the tent's again, as FY09 opened it",
       [sale] { AnswerAgain(sale, ItemSoldCode(ItemRow("Tent"))); }, nullptr},
      {"Equipment Information: the canoe's purchase moved",
       [] { EditItem("Canoe", [](EquipmentRecord& e) { SetText(e.purchaseDate, "20080501"); }); },
       "This change moves details FY09 holds as FY08 held them when FY09 was made"},
      {"Equipment Information: the tent's value changed",
       [] { EditItem("Tent", [](EquipmentRecord& e) { e.currentValue = 9000; }); },
       "\n- the equipment item Tent: FY09 opens it at"},
      {"Equipment Information: an item entered",
       [] {
         int pos = -1;
         EquipmentRecord stove;
         ASSERT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &stove), 1);
         SetText(stove.description, "Stove");
         SetText(stove.purchaseDate, "20080301");
         stove.price = stove.currentValue = 5000;
         ASSERT_EQ(XferEquipment(1, 1, &pos, nullptr, nullptr, &stove), 1);
       },
       "\n- the equipment item Stove: FY09 does not hold it, FY08 now closes it at 50.00"},
      {"Equipment Information: the tent taken out of service",
       [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080901")); },
       "\n- the equipment item Tent: FY09 opens it at 100.00, FY08 carries it no more"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.told) ExpectTold(step.told);
    step.change();
    ExpectAllTold();
  }
}

// A write of part of a record cannot be judged by its layout: it is taken
// as moving what the later year opened with, though the same bytes written
// as the whole record move only a count the next year starts again.
TEST_F(LaterYearNoticeTest, AWriteOfPartOfARecordIsTakenAsMovingTheOpenings) {
  int row = -1;
  const AccountRecord a = AccountAt(101, &row);
  AccountRecord used = a;
  used.usageCount += 3;
  std::vector<unsigned char> before(kAccountRecordSize), after(kAccountRecordSize);
  Pack(a, before.data());
  Pack(used, after.data());
  const YearFileKind& accounts = kAccountsFile;
  const long long at = static_cast<long long>(row) * kAccountRecordSize;
  EXPECT_FALSE(MovesWhatIsCarried(&accounts, at, before, after));
  // The count alone (4 bytes at 48), and the record from its count on.
  const std::vector<unsigned char> countWas(before.begin() + 48, before.begin() + 52),
      countNow(after.begin() + 48, after.begin() + 52);
  EXPECT_TRUE(MovesWhatIsCarried(&accounts, at + 48, countWas, countNow));
  EXPECT_TRUE(MovesWhatIsCarried(&accounts, at, before, std::vector<unsigned char>(after.begin(), after.begin() + 52)));
  EXPECT_FALSE(MovesWhatIsCarried(&accounts, at + 48, countWas, countWas));
}

// A reserve allocation of 0.00 (account 900) whose passbook split gives
// `annaGives` of Anna's camp reserve (710) to Ben (`toBen`) or to the
// unit's share.
void Allocate(LONG annaGives, bool toBen) {
  std::vector<std::pair<int, LONG>> shares{{fixture::kAnna, -annaGives}};
  if (toBen) shares.push_back({fixture::kBen, annaGives});
  fixture::AllocateReserve(shares);
}

// The allocation of `id`, changed by `change` and saved in its place.
void ChangeAllocation(LONG id, const std::function<void(TransactionDetail&)>& change) {
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(id), &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  char message[320] = "";
  ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1) << message;
  change(*d);
  ASSERT_EQ(ModifyTransaction(row, &d->transaction, d->lines, d->splits, d->shares), 1);
}

// What the members' shares carry is compared before and after each change
// of the transactions, whatever writes it: a reserve allocation that moves
// only members' reserves is told as one that moves a balance, naming each
// member's reserve FY09 opened otherwise than FY08 now closes it; one
// changed in its payee alone, or in shares that carry the same, is not.
TEST_F(LaterYearNoticeTest, AChangeOfTheMembersReservesAloneIsTold) {
  ListTheLaterYear();
  const LONG first = NextTransId;
  const struct {
    const char* what;
    std::function<void()> change;
    bool told;
    const char* words = nullptr;  // what the notice names, all FY09 opened otherwise
  } rows[] = {
      {"0.00: 10.00 of Anna's reserve to Ben's", [] { Allocate(1000, true); }, true,
       "\n- Anna Smith's reserve in 710: FY09 opens it at 30.00, FY08 now closes it at 20.00\n- Ben Jones's reserve "
       "in 710: FY09 opens it at 50.00, FY08 now closes it at 60.00\n\n"},
      {"0.00: 10.00 of Anna's reserve to the unit's share", [] { Allocate(1000, false); }, true,
       "\n- Anna Smith's reserve in 710: FY09 opens it at 30.00, FY08 now closes it at 10.00\n- Ben Jones's reserve "
       "in 710: FY09 opens it at 50.00, FY08 now closes it at 60.00\n\n"},
      {"the first's payee changed",
       [first] { ChangeAllocation(first, [](TransactionDetail& d) { SetText(d.transaction.payee, "Moved"); }); },
       false},
      {"the first's shares the other way round",
       [first] {
         ChangeAllocation(first, [](TransactionDetail& d) {
           d.shares[0][fixture::kAnna].accountAmount = 1000;
           d.shares[0][fixture::kBen].accountAmount = -1000;
         });
       },
       true,
       "\n- Ben Jones's reserve in 710: FY09 opens it at 50.00, FY08 now closes it at 40.00\n\n"},
      {"the second deleted", [first] { ASSERT_EQ(DeleteTransaction(static_cast<int>(first + 1), 0), 1); }, true,
       "\n- Anna Smith's reserve in 710: FY09 opens it at 30.00, FY08 now closes it at 40.00\n- Ben Jones's reserve "
       "in 710: FY09 opens it at 50.00, FY08 now closes it at 40.00\n\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const SharesCarried before = SharesCarriedNow();
    if (r.told) ExpectTold(r.words);
    r.change();
    ExpectAllTold();
    EXPECT_EQ(SharesCarriedNow() != before, r.told);
  }
}

// Account `number` loaded in Account Information, its record and its
// members' opening reserves changed by `change`, and saved.
void EditAccount(int number, const std::function<void(AccountRecord&, int* reserves, int holders)>& change) {
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(number, &pos), 1);
  AccountRecord edited, stored;
  std::vector<int> rows(kMemberSlots), reserves(kMemberSlots);
  int holders = 0;
  ASSERT_EQ(XferAccount(0, 0, &pos, &edited, &stored, rows.data(), &holders, reserves.data()), 1);
  edited = stored;
  change(edited, reserves.data(), holders);
  ASSERT_EQ(XferAccount(1, 0, &pos, &edited, &stored, rows.data(), &holders, reserves.data()), 1);
}

// Carl (the adult) loaded in Adult Information, changed and saved.
void EditCarl(const std::function<void(MemberRow&)>& change) {
  int pos = -1;
  for (int p = 0; p < MemberTable.rowCount; ++p)
    if (MemberTable.byTypeName[static_cast<size_t>(p)] == fixture::kCarl) pos = p;
  auto form = std::make_unique<MemberRow>(), stored = std::make_unique<MemberRow>();
  ASSERT_EQ(XferAdult(0, 1, &pos, form.get(), stored.get()), 1);
  *form = *stored;
  change(*form);
  ASSERT_EQ(XferAdult(1, 1, &pos, form.get(), stored.get()), 1);
}

// The first friend loaded in Friend Information, changed and saved.
void EditFriend(const std::function<void(FriendRecord&)>& change) {
  int pos = 0;
  FriendRecord f;
  ASSERT_EQ(XferFriend(0, 0, &pos, &f), 1);
  change(f);
  ASSERT_EQ(XferFriend(1, 0, &pos, &f), 1);
}

// Each dialog's save of a record the rollover carries, through the store
// call the dialog makes: told where it moves what the later year opened
// with, and not where it saves the record as it stood or changes only what
// the next year starts again.
TEST_F(LaterYearNoticeTest, EveryDialogsSaveOfACarriedRecordIsToldAsItMovesTheOpenings) {
  ListTheLaterYear();
  const struct {
    const char* what;
    std::function<void()> change;
    bool told;
  } rows[] = {
      {"Account Information: checking saved as it stood",
       [] { EditAccount(101, [](AccountRecord&, int*, int) {}); }, false},
      {"Account Information: checking's opening raised",
       [] { ASSERT_EQ(fixture::RaiseOpeningBalanceAsTheDialogSaves(101), 1); }, true},
      {"Account Information: the camp reserve's opening reserve of its first holder raised",
       [] {
         EditAccount(710, [](AccountRecord&, int* reserves, int holders) {
           ASSERT_GT(holders, 0);
           reserves[0] += 100;
         });
       },
       true},
      {"Adult Information: Carl saved as he stood", [] { EditCarl([](MemberRow&) {}); }, false},
      {"Adult Information: Carl's city", [] { EditCarl([](MemberRow& m) { SetText(m.city, "Ogdenville"); }); },
       true},
      {"Friend Information: this year's gift",
       [] { EditFriend([](FriendRecord& f) { f.yearAmounts[3] += 100; }); }, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.told) ExpectTold();
    r.change();
    ExpectAllTold();
  }
}

// A duplicate of a participant's share on a line of an account a schedule
// runs on, which the integrity check removes: the rollover counts every
// share of a participant toward what the participant paid there, so the
// repair moves what the participant still owes in the later year, and no
// record the rollover carries. Told once, as the check ends, naming it.
TEST_F(LaterYearNoticeTest, AnIntegrityRepairOfAShareIsToldAsItMovesWhatAParticipantPaid) {
  ASSERT_GE(fixture::AddCampSchedule(), 0);
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 7, "20080701", -1, 4000, "1009", "Camp");
  fixture::SplitCampLine(*d, 0);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  // The books as the check leaves them (the new schedule's own repairs
  // made), before any later year is listed.
  const auto check = [](int* told) {
    automation::SetResponder([told](const automation::ModalInfo& info) {
      if (info.text.find("FY09 opens with FY08's closing figures") != std::string::npos &&
          info.text.find("\n- Anna Smith's participation in the Summer Camp schedule: FY09 opens it at ") !=
              std::string::npos)
        ++*told;
      return info.caption == "Question" ? static_cast<int>(ANSWER_YESTOALL) : static_cast<int>(IDOK);
    });
    automation::AlwaysAnswer("Progress", "", IDOK);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    automation::ClearResponder();
  };
  int told = 0;
  check(&told);
  // Anna's share of the line twice: she takes part in the camp schedule.
  // (Ben pays on the line too, but takes part in no schedule: a duplicate
  // of his would move nothing the later year opens with.)
  SubAccountRecord share;
  int annas = -1;
  for (int a = 0; a < SubAcctTable.rowCount; ++a) {
    ASSERT_EQ(ReadRecord(SubAcctFile, share, a), 1);
    if (share.lineKey == LineKey(t.id, 0) && share.memberRow == fixture::kAnna) annas = a;
  }
  ASSERT_GE(annas, 0);
  ASSERT_EQ(ReadRecord(SubAcctFile, share, annas), 1);
  ASSERT_TRUE(WriteRecord(Apart(), SubAcctFile, share, SubAcctTable.rowCount));
  ASSERT_EQ(fy_.Reopen(), 1);
  ListTheLaterYear();
  const SharesCarried before = SharesCarriedNow();
  check(&told);
  EXPECT_NE(SharesCarriedNow(), before);
  EXPECT_EQ(told, 1);
}

}  // namespace
