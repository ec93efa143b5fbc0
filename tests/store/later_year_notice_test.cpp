// A change to the loaded year after a later year was rolled over from it:
// the treasurer is told, once per run, that the later year's openings do
// not include it, whatever made the change; a change the rollover does not
// carry, or one made to books that are not the loaded year's, tells
// nothing. An unanswered box fails the test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/AcctClass.h"
#include "store/Fixture.h"
#include "store/LaterYearNotice.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/Xfer.h"
#include "store/YearFiles.h"

namespace {

class LaterYearNoticeTest : public testing::Test {
 protected:
  void SetUp() override {
    later_year_test::Reset();
    List("2007", fy_.home() + "/fy2007");
    List("2008", fy_.folder());
  }
  void TearDown() override {
    FreeYearList();
    later_year_test::Reset();
  }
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
  // A deposit of 10.00 to checking from a car wash, dated December 20.
  static void Deposit() {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 11, "20081220", 1, 1000, "DEP9", "Car wash");
    d->lines[0].account = 520;
    d->lines[0].amount = 1000;
    d->lines[0].factor = SignedAmountByType('A', 1, 520);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  // The first transaction with only its payee and cleared mark changed.
  static void RenamePayee(const char* payee) {
    auto d = std::make_unique<TransactionDetail>();
    char message[320] = "";
    ASSERT_EQ(LoadTransaction(0, &d->transaction, d->lines, d->splits, d->shares, message), 1) << message;
    SetText(d->transaction.payee, payee);
    d->transaction.cleared = 1;
    ASSERT_EQ(ModifyTransaction(0, &d->transaction, d->lines, d->splits, d->shares), 1);
  }
  static void ExpectTold() {
    automation::ExpectMessageBox(
        "Information",
        "FY09 opens with FY08's closing figures as they stood when FY09 was made from them (by a rollover, or for a "
        "year converted from the previous version's books, by that version's rollover before the conversion). This "
        "change moves those figures, and FY09's openings (the balances, passbooks, equipment and other records "
        "carried over) do not include this change, nor any later such change made in FY08.\n\nTo bring them in "
        "line, correct FY09's openings by hand to match FY08's closing figures. Rolling FY08 over into FY09 again "
        "would bring them in too, but it replaces FY09's books whole: every transaction entered in FY09, and every "
        "change made there to its accounts, members, equipment and other records, would be gone.",
        IDOK);
  }
  static void ExpectAllTold() { EXPECT_TRUE(automation::PendingExpectations().empty()); }

  fixture::FiscalYear fy_;
};

TEST_F(LaterYearNoticeTest, AChangeBeforeALaterYearsOpeningsIsToldOncePerRun) {
  // Only an earlier year is listed: nothing to tell.
  Deposit();
  List("2009", fy_.home() + "/fy2009");
  // The first posting tells, the later ones of the run do not.
  ExpectTold();
  Deposit();
  ExpectAllTold();
  Deposit();
  MemberRow anna;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  SetText(anna.homePhone, "555-4321");
  ASSERT_EQ(ModifyMember(&anna, fixture::kAnna), 1);

  // A new run: a payee and a cleared mark are not carried; a member's
  // passbook opening is.
  later_year_test::Reset();
  RenamePayee("Car wash again");
  ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
  anna.openingBalance += 500;
  ExpectTold();
  ASSERT_EQ(ModifyMember(&anna, fixture::kAnna), 1);
  ExpectAllTold();

  // Books that are not the loaded year's (a rollover's working copy).
  later_year_test::Reset();
  std::snprintf(CurrentYearNode->folder, sizeof CurrentYearNode->folder, "%s", (fy_.home() + "/elsewhere").c_str());
  Deposit();
}

// A record added to each file the store writes through a stream of its
// own: told for a file the rollover carries into the next year, not for
// one the next year starts without (the table of a year's files says
// which).
TEST_F(LaterYearNoticeTest, WhatIsToldFollowsWhatTheRolloverCarries) {
  List("2009", fy_.home() + "/fy2009");
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ASSERT_EQ(OpenReserveFile(), 1);
  int carried = 0, emptied = 0;
  for (const YearFileKind& kind : kYearFiles) {
    if (!kind.handle) continue;
    SCOPED_TRACE(kind.stem);
    later_year_test::Reset();
    FILE* file = *kind.handle;
    struct stat st;
    ASSERT_EQ(::fstat(fileno(file), &st), 0);
    const int row = static_cast<int>(st.st_size / kind.recordSize);
    std::vector<BYTE> record(static_cast<size_t>(kind.recordSize), 0x01);
    if (kind.rollover == RolloverUse::kCarried) {
      ExpectTold();
      ++carried;
    } else {
      ++emptied;
    }
    {
      StoreUndo undo;
      ASSERT_TRUE(WriteRecordBytes(undo, file, record.data(), kind.recordSize, row));
      ASSERT_EQ(undo.Keep(1), 1);
    }
    ExpectAllTold();
  }
  CloseScheduleFiles();
  CloseReserveFile();
  EXPECT_EQ(carried, 8);
  EXPECT_EQ(emptied, 4);
}

// An account's record written with one part changed: told where the
// rollover carries that part into the next year, not for what every
// rollover makes anew (its count of postings, its year's checkbook
// decision, which a check re-dated or renumbered may write).
TEST_F(LaterYearNoticeTest, AnAccountsRecordTellsOnlyWhatTheRolloverCarriesOfIt) {
  List("2009", fy_.home() + "/fy2009");
  const struct {
    const char* what;
    void (*change)(AccountRecord&);
    bool told;
  } rows[] = {
      {"its checkbook decision",
       [](AccountRecord& a) {
         a.checkbookYear = 2008;
         a.checkbookRun = 0x25;
       },
       false},
      {"its count of postings", [](AccountRecord& a) { a.usageCount += 3; }, false},
      {"its balance", [](AccountRecord& a) { a.currentBalance += 100; }, true},
      {"its name", [](AccountRecord& a) { SetText(a.name, "Old checking"); }, true},
      {"its budget", [](AccountRecord& a) { a.budgetRow = 4; }, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    later_year_test::Reset();
    int row = -1;
    for (int i = 0; i < AcctTable.rowCount; ++i)
      if (AcctTable.keys[static_cast<size_t>(i)].number == 101) row = i;
    ASSERT_GE(row, 0);
    AccountRecord a;
    ASSERT_EQ(ReadRecord(AcctFile, a, row), 1);
    r.change(a);
    if (r.told) ExpectTold();
    {
      StoreUndo undo;
      ASSERT_TRUE(WriteRecord(undo, AcctFile, a, row));
      ASSERT_EQ(undo.Keep(1), 1);
    }
    ExpectAllTold();
  }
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
// its sales, 399): each is told, one after another as new runs. A sale's
// answer changed moves no balance and writes no record the rollover
// carries, yet moves what the items carry.
TEST_F(LaterYearNoticeTest, EveryEquipmentChangeOfTheOpeningsIsTold) {
  const LONG sale = SellTheTent();
  List("2009", fy_.home() + "/fy2009");
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"\"Item Sold...\": the tent's sale made one of no item", [sale] { AnswerAgain(sale, kSaleOfNoItem); }},
      {"\"Item Sold...\": the sale made the canoe's", [sale] { AnswerAgain(sale, ItemSoldCode(ItemRow("Canoe"))); }},
      {"\"Item Sold...\": the sale made the tent's again", [sale] { AnswerAgain(sale, ItemSoldCode(ItemRow("Tent"))); }},
      {"Equipment Information: the canoe's purchase moved",
       [] { EditItem("Canoe", [](EquipmentRecord& e) { SetText(e.purchaseDate, "20080501"); }); }},
      {"Equipment Information: the tent's value changed",
       [] { EditItem("Tent", [](EquipmentRecord& e) { e.currentValue = 9000; }); }},
      {"Equipment Information: an item entered",
       [] {
         int pos = -1;
         EquipmentRecord stove;
         ASSERT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &stove), 1);
         SetText(stove.description, "Stove");
         SetText(stove.purchaseDate, "20080301");
         stove.price = stove.currentValue = 5000;
         ASSERT_EQ(XferEquipment(1, 1, &pos, nullptr, nullptr, &stove), 1);
       }},
      {"Equipment Information: the tent taken out of service",
       [] { ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20080901")); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    later_year_test::Reset();
    ExpectTold();
    step.change();
    ExpectAllTold();
  }
}

}  // namespace
