// A change to the loaded year after a later year was rolled over from it:
// the treasurer is told, once per run, that the later year's openings do
// not include it, whatever made the change; a change the rollover does not
// carry, or one made to books that are not the loaded year's, tells
// nothing. An unanswered box fails the test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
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
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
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
  static void List(const char* year, const std::string& folder) {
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
        "FY09 was made from FY08 at the rollover: its openings (the balances, passbooks, equipment and other records "
        "carried over) do not include this change",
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
      ASSERT_EQ(RecIO(file, record.data(), kind.recordSize, 1, row), 1);
      ASSERT_EQ(undo.Keep(1), 1);
    }
    ExpectAllTold();
  }
  CloseScheduleFiles();
  CloseReserveFile();
  EXPECT_EQ(carried, 8);
  EXPECT_EQ(emptied, 4);
}

}  // namespace
