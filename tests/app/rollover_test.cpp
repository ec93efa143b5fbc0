// The rollover of the fixture year 2008 into 2009: every carried value, the
// budget modes and schedule shifts, the refusals, and a failure at every
// step and every record write, after which the old year is intact and
// current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/YearLoad.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/LoadedYear.h"
#include "common/Question.h"
#include "common/StopPoint.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/WriteFailures.h"
#include "store/Xfer.h"
#include "support/WrittenApart.h"

namespace {

using fixture::kAnna;
using fixture::kBen;

template <class Rec>
std::vector<Rec> ReadAll(FILE* file) {
  std::vector<Rec> all;
  for (int row = 0;; ++row) {
    Rec rec;
    if (ReadRecord(file, rec, row) != 1) break;
    all.push_back(rec);
  }
  return all;
}

struct OldYear {
  std::vector<AccountRecord> accounts;
  std::map<int, std::vector<int>> activity;  // account -> twelve month totals
  int liveItemsValue = 0;
  int liveItems = 0;
  std::vector<MemberRow> members;
  int annaReserve = 0;
  int annaOwed = 0, annaPaid = 0;
};

class RolloverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeYearCurrent(fy);
    newFolder = fy.home() + "/fy2009";
    // Friends with a history: Dana gave only two years ago (lapses two
    // years at the rollover), Eve gave this year.
    for (int row = 0; row < FriendTable.rowCount; ++row) {
      FriendRecord f;
      ASSERT_EQ(ReadRecord(FriendFile, f, row), 1);
      const bool dana = std::strcmp(f.firstName, "Dana") == 0;
      const LONG amounts[4] = {0, dana ? 7500 : 0, 0, dana ? 0 : 50000};
      const char* labels[4] = {"2005", "2006", "2007", "2008"};
      for (int i = 0; i < 4; ++i) {
        f.yearAmounts[i] = amounts[i];
        SetText(f.yearLabels[i], labels[i]);
      }
      ASSERT_TRUE(WriteRecord(Apart(), FriendFile, f, row));
    }
    // Ben has left; the tent is removed; the loan (a zero balance) belongs
    // to a profit centre.
    MemberRow ben;
    std::memset(&ben, 0, sizeof ben);
    ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, kBen), 1);
    ben.status = kStatusMarked;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, kBen));
    for (int row = 0; row < EquipTable.rowCount; ++row) {
      EquipmentRecord e;
      ASSERT_EQ(ReadRecord(EquipFile, e, row), 1);
      if (std::strcmp(e.description, "Tent") != 0) continue;
      e.status = kStatusMarked;
      ASSERT_TRUE(WriteRecord(Apart(), EquipFile, e, row));
    }
    // The loan has a repayment schedule that Anna takes part in.
    ASSERT_EQ(OpenScheduleFiles(), 1);
    ScheduleRecord repay;
    repay.account = 401;
    SetText(repay.name, "Loan Repayment");
    repay.frequency = 'M';
    SetText(repay.dueDates[0], "20080301");
    repay.amounts[0] = 1000;
    auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
    slots[kAnna].scheduleRow = 0;
    slots[kAnna].memberRow = kAnna;
    ASSERT_EQ(AddSchedule(&repay, slots.get(), &loanSchedule), 1);
    CloseScheduleFiles();
    CAcctGroup loans;
    loans.SetName("Loans");
    loans.AddAccount(401);
    ASSERT_EQ(TheAcctGroupDBase().Add(loans), 1);
    ASSERT_EQ(fy.Reopen(), 1);
    oldFiles = Snapshot(fy.folder());
    oldConfig = FileBytes(ConfigFileName);
  }

  OldYear Remember() {
    OldYear old;
    old.accounts = ReadAll<AccountRecord>(AcctFile);
    for (const AccountRecord& a : old.accounts) {
      std::vector<int> months(12);
      for (int m = 0; m < 12; ++m) {
        int total = 0;
        EXPECT_EQ(SumAcctActivity(a.number, GetAcctClass(a.number), m, "", &months[m], &total), 1);
      }
      old.activity[a.number] = months;
    }
    for (const EquipmentRecord& e : ReadAll<EquipmentRecord>(EquipFile))
      if (e.status == kStatusLive) {
        old.liveItemsValue += e.currentValue;
        ++old.liveItems;
      }
    for (int row = 0; row < MemberTable.rowCount; ++row) {
      MemberRow m;
      EXPECT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
      old.members.push_back(m);
    }
    EXPECT_EQ(OpenReserveFile(), 1);
    int opening = 0, activity = 0;
    EXPECT_EQ(FindReserveRecord(710, kAnna, &opening), 1);
    EXPECT_EQ(SumSplitsForAcct(710, kAnna, FiscalStartDate, FiscalEndDate, &activity), 1);
    old.annaReserve = opening + activity;
    CloseReserveFile();
    EXPECT_EQ(OpenScheduleFiles(), 1);
    int found = 0;
    EXPECT_EQ(GetParticipantDues(0, 0, kAnna, "20090101", 1, 0, &old.members[kAnna], nullptr, &old.annaOwed, nullptr,
                                 &old.annaPaid, &found),
              1);
    CloseScheduleFiles();
    return old;
  }

  // The old year is loaded and current, its files and the configuration as
  // they were, and nothing of the new year is left listed.
  void ExpectOldYearIntact(const std::string& label) {
    SCOPED_TRACE(label);
    EXPECT_STREQ(CurrentFiscalYear, "2008");
    EXPECT_STREQ(FiscalYearYY, "08");
    ASSERT_NE(CurrentYearNode, nullptr);
    EXPECT_EQ(std::string(CurrentYearNode->folder), fy.folder());
    EXPECT_EQ(YearCount, 1);
    EXPECT_EQ(FindYearNode("2009", 0, &YearList), nullptr);
    EXPECT_EQ(std::string(DataFolder), fy.folder());
    EXPECT_NE(AcctFile, nullptr);
    EXPECT_EQ(fixture::FiscalYear::Balance(101), fixture::FiscalYear::Account(101).currentBalance);
    EXPECT_STREQ(FiscalStartDate, "20080101");
    EXPECT_EQ(Snapshot(fy.folder()), oldFiles);
    EXPECT_EQ(FileBytes(ConfigFileName), oldConfig);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(newFolder, ec))
      EXPECT_EQ(e.path().filename().string().rfind(".rollover", 0), std::string::npos) << e.path();
  }

  fixture::FiscalYear fy;
  int loanSchedule = -1;
  std::string newFolder;
  std::map<std::string, std::string> oldFiles;
  std::string oldConfig;
};

TEST_F(RolloverTest, CarriesEveryValueIntoTheNewYear) {
  // The report pickers' marks: some accounts chosen, some not.
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    AccountRecord a;
    ASSERT_EQ(ReadRecord(AcctFile, a, r), 1);
    a.selected = r % 2;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, r));
  }
  oldFiles = Snapshot(fy.folder());
  const OldYear old = Remember();
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);

  // The new year is loaded, current and listed; the old one untouched.
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_STREQ(FiscalYearYY, "09");
  ASSERT_NE(CurrentYearNode, nullptr);
  EXPECT_EQ(std::string(CurrentYearNode->folder), newFolder);
  EXPECT_EQ(YearCount, 2);
  EXPECT_EQ(std::string(DataFolder), newFolder);
  const std::string config = FileBytes(ConfigFileName);
  EXPECT_NE(config.find("Fiscal Year\t= 2009\r\n"), std::string::npos) << config;
  EXPECT_NE(config.find("Data Folder\t= 2008/" + fy.folder() + "\r\n"), std::string::npos);
  EXPECT_NE(config.find("Data Folder\t= 2009/" + newFolder + "\r\n"), std::string::npos);
  EXPECT_EQ(Snapshot(fy.folder()), oldFiles);
  // The unit file's first month.
  EXPECT_STREQ(FiscalStartDate, "20090101");
  EXPECT_EQ(FiscalFirstMonth, 0);
  EXPECT_EQ(FiscalStartYear, 2009);

  // Accounts: idle ones dropped (never 399, 599, 900), income and expense
  // at 0, the rest (399 too) opening at their closing balance.
  for (const AccountRecord& was : old.accounts) {
    SCOPED_TRACE(was.number);
    const bool fixed = was.number == 399 || was.number == 599 || was.number == 900;
    int pos = -1;
    const bool found = FindAcctIndex(was.number, &pos) == 1 && pos >= 0;
    if (was.currentBalance == 0 && !fixed) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    const AccountRecord now = fixture::FiscalYear::Account(was.number);
    const char letter = GetAcctClass(was.number);
    int expected = letter == 'E' || letter == 'I' ? 0 : was.currentBalance;
    EXPECT_EQ(now.openingBalance, expected);
    EXPECT_EQ(now.currentBalance, expected);
    EXPECT_EQ(now.usageCount, was.number == 399 ? old.liveItems : 0);
    EXPECT_EQ(now.budgetRow, was.budgetRow);
    EXPECT_EQ(now.selected, was.selected);
  }
  EXPECT_TRUE(std::any_of(old.accounts.begin(), old.accounts.end(),
                          [](const AccountRecord& a) { return a.number == 401 && a.currentBalance == 0; }));
  // The dropped loan has left its profit centre; the kept budget stays.
  CAcctGroup loans;
  ASSERT_EQ(TheAcctGroupDBase().Get("Loans", &loans), 1);
  AcctNumberList numbers;
  loans.CopyAccounts(&numbers);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 401u), 0);
  BudgetRecord budget;
  ASSERT_EQ(ReadRecord(BudgetFile, budget, fixture::FiscalYear::Account(620).budgetRow), 1);
  EXPECT_EQ(budget.months[5], 1000);

  // Equipment: the removed tent is gone, the canoe opens at its value.
  for (const EquipmentRecord& e : ReadAll<EquipmentRecord>(EquipFile)) {
    EXPECT_EQ(e.lineKey, -1);
    EXPECT_EQ(e.openingValue, e.currentValue);
    EXPECT_EQ(e.status, std::strcmp(e.description, "Tent") == 0 ? kStatusDeleted : kStatusLive) << e.description;
  }

  // Friends: years shifted, the lapsed one dropped.
  for (const FriendRecord& f : ReadAll<FriendRecord>(FriendFile)) {
    SCOPED_TRACE(f.firstName);
    EXPECT_STREQ(f.yearLabels[0], "2006");
    EXPECT_STREQ(f.yearLabels[3], "2009");
    EXPECT_EQ(f.yearAmounts[3], 0);
    const bool dana = std::strcmp(f.firstName, "Dana") == 0;
    EXPECT_EQ(f.status, dana ? kStatusDeleted : kStatusLive);
    EXPECT_EQ(f.yearAmounts[dana ? 0 : 2], dana ? 7500 : 50000);
    EXPECT_EQ(f.total, dana ? 7500 : 50000);
  }

  // Members: Ben, who left, is dropped with his participation; every
  // passbook opens at its closing balance.
  for (int row = 0; row < static_cast<int>(old.members.size()); ++row) {
    MemberRow m;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, row), 1);
    EXPECT_EQ(m.status, row == kBen ? kStatusDeleted : kStatusLive) << row;
    EXPECT_EQ(m.openingBalance, old.members[static_cast<size_t>(row)].currentBalance) << row;
    EXPECT_EQ(m.currentBalance, old.members[static_cast<size_t>(row)].currentBalance) << row;
    EXPECT_EQ(m.transCount, 0) << row;
  }
  ASSERT_EQ(OpenScheduleFiles(), 1);
  std::vector<ParticipantRecord> parts = ReadAll<ParticipantRecord>(ParticipantFile);
  ScheduleRecord dues, repay;
  ASSERT_EQ(ReadRecord(ScheduleFile, dues, 0), 1);
  ASSERT_EQ(ReadRecord(ScheduleFile, repay, loanSchedule), 1);
  CloseScheduleFiles();
  // The dropped loan's schedule went with it, and its participation.
  EXPECT_EQ(repay.status, kStatusDeleted);
  for (const ParticipantRecord& p : parts) EXPECT_NE(p.scheduleRow, loanSchedule);
  int annaParts = 0;
  for (const ParticipantRecord& p : parts) {
    EXPECT_NE(p.memberRow, kBen);
    if (p.memberRow != kAnna) continue;
    ++annaParts;
    // A dues schedule carries what is left owing.
    EXPECT_EQ(p.initialOwed, old.annaOwed - old.annaPaid);
    EXPECT_EQ(p.initialPaid, 0);
  }
  EXPECT_EQ(annaParts, 1);
  EXPECT_EQ(old.annaOwed, 1500);
  // A monthly date keeps its weekday and week of the month: the first
  // Tuesday (1 Jan 2008) and the first Saturday (1 Mar 2008) a year on.
  EXPECT_STREQ(dues.dueDates[0], "20090106");
  EXPECT_STREQ(dues.dueDates[2], "20090307");
  EXPECT_EQ(dues.dueDates[3][0], 0);

  // Reserves: Anna's carried, Ben's slot freed.
  ASSERT_EQ(OpenReserveFile(), 1);
  int anna = 0, ben = 0;
  EXPECT_EQ(FindReserveRecord(710, kAnna, &anna), 1);
  EXPECT_EQ(FindReserveRecord(710, kBen, &ben), 1);
  CloseReserveFile();
  EXPECT_EQ(anna, old.annaReserve);
  EXPECT_EQ(ben, 0);
  EXPECT_EQ(fixture::FiscalYear::Account(710).memberReserves, 1);

  // The transaction files are empty.
  for (const char* stem : {"trans", "suppt", "split", "subac"})
    EXPECT_EQ(fixture::FileSize(newFolder + "/" + stem + "409.dat"), 0) << stem;
  EXPECT_EQ(TransTable.rowCount, 0);
}

// The canoe (80.00) sold for `amount` (60.00 unless said otherwise) by a
// deposit whose support line is 399, tied to the canoe.
void SellTheCanoe(LONG amount = 6000) {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t =
      fixture::StartTransaction(*d, NextTransId++, 10, "20081105", 1, amount, "DEP9", "Canoe sale");
  d->lines[0].account = kEquipmentAccount;
  d->lines[0].amount = amount;
  d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', 1, kEquipmentAccount));
  ASSERT_EQ(d->lines[0].factor, -1);
  SetText(d->lines[0].remarks, "Canoe");
  int pos = -1;
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  d->lines[0].itemSold = ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(pos)]);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

long long NetWorth(bool opening) {
  long long worth = 0;
  for (const AccountRecord& a : ReadAll<AccountRecord>(AcctFile)) {
    if (a.status == kStatusDeleted) continue;
    const char letter = GetAcctClass(a.number);
    const long long balance = opening ? a.openingBalance : a.currentBalance;
    if (letter == 'A') worth += balance;
    if (letter == 'L') worth -= balance;
  }
  return worth;
}

// Runs the integrity check answering No to every question; the questions.
std::vector<std::string> CheckDecliningEveryQuestion() {
  std::vector<std::string> questions;
  automation::SetResponder([&questions](const automation::ModalInfo& info) {
    if (info.caption != "Question") return IDOK;
    questions.push_back(info.text);
    return static_cast<int>(ANSWER_NO);
  });
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  automation::ClearResponder();
  return questions;
}

// The canoe sold and kept: the new year keeps the old year's net worth,
// 399 opening at its closing balance, and the canoe goes into it at what
// 399 held for it, its 80.00 less its 60.00, so that nothing needs a word.
TEST_F(RolloverTest, EquipmentSoldDuringTheYearKeepsNetWorth) {
  SellTheCanoe();
  const long long closing = NetWorth(false);
  const int closing399 = fixture::FiscalYear::Balance(kEquipmentAccount);
  EXPECT_EQ(closing399, 12000 + 8000 - 6000);
  std::vector<std::string>& boxes = AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(NetWorth(true), closing);
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, closing399);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), closing399);
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::string& b) { return b.find("399") != std::string::npos; }),
            0)
      << testing::PrintToString(boxes);
  int canoes = 0;
  for (const EquipmentRecord& e : ReadAll<EquipmentRecord>(EquipFile))
    if (e.status == kStatusLive && std::strcmp(e.description, "Canoe") == 0 && e.currentValue == 2000 &&
        e.openingValue == 2000)
      ++canoes;
  EXPECT_EQ(canoes, 1);
}

// The canoe sold for 90.00 and kept: 399 held nothing for it after the
// sale (the 10.00 beyond was a gain), and the new year takes it at
// nothing, never below: an item the equipment dialog can still edit.
TEST_F(RolloverTest, AnItemSoldAboveItsValueGoesIntoTheNewYearAtNothing) {
  SellTheCanoe(9000);
  const long long closing = NetWorth(false);
  ASSERT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 12000);
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(NetWorth(true), closing);
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, 12000);
  int canoes = 0;
  for (const EquipmentRecord& e : ReadAll<EquipmentRecord>(EquipFile))
    if (e.status == kStatusLive && std::strcmp(e.description, "Canoe") == 0) {
      ++canoes;
      EXPECT_EQ(e.currentValue, 0);
      EXPECT_EQ(e.openingValue, 0);
    }
  EXPECT_EQ(canoes, 1);
}

TEST_F(RolloverTest, ARemovalAfterASaleWritesOffOnlyWhatTheEquipmentAccountStillCarries) {
  // The tent removed as the dialog removes it, the canoe sold but kept:
  // 399 closes at 0.00 + 80.00 - 60.00.
  ASSERT_TRUE(fixture::TakeOutOfService("Tent", "20081001"));
  SellTheCanoe();
  ASSERT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 2000);
  EXPECT_EQ(CheckDecliningEveryQuestion(), std::vector<std::string>{});
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  const long long worth = NetWorth(true);
  const AccountRecord opened = fixture::FiscalYear::Account(kEquipmentAccount);
  ASSERT_EQ(opened.openingBalance, 2000);

  // The canoe goes in at the 20.00 399 held for it: the check asks
  // nothing, at this check or the next.
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(CheckDecliningEveryQuestion(), std::vector<std::string>{});
    const AccountRecord now = fixture::FiscalYear::Account(kEquipmentAccount);
    EXPECT_EQ(now.openingBalance, opened.openingBalance);
    EXPECT_EQ(now.currentBalance, opened.currentBalance);
    EXPECT_EQ(NetWorth(false), worth);
  }

  // The canoe given its removal date: 399 writes off the 20.00 it still
  // carried for it, not the canoe's 80.00.
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20090110"));
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 0);
  EXPECT_EQ(NetWorth(false), worth - 2000);
  EXPECT_EQ(CheckDecliningEveryQuestion(), std::vector<std::string>{});
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 0);
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, 2000);
}

// A lantern bought 05/15/06 and removed 06/10/07, before the year began,
// left in the year as a converted year holds one, 399 opening without it:
// it counts in no figure of the year, so 399 closes at what the tent and
// the canoe hold, 200.00; the new year opens there without the lantern,
// keeps net worth and asks nothing.
TEST_F(RolloverTest, AnItemRemovedBeforeTheYearGoesIntoNoFigureOfTheNext) {
  EquipmentRecord lantern;
  SetText(lantern.description, "Lantern");
  SetText(lantern.purchaseDate, "20060515");
  SetText(lantern.dateRemoved, "20070610");
  lantern.quantity = 1;
  lantern.price = 4000;
  lantern.status = kStatusMarked;
  ASSERT_EQ(AddEquipItem(&lantern, 1, nullptr), 1);
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, 15000);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 20000);
  EXPECT_EQ(CheckDecliningEveryQuestion(), std::vector<std::string>{});
  const long long worth = NetWorth(false);
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, 20000);
  EXPECT_EQ(NetWorth(true), worth);
  for (const EquipmentRecord& e : ReadAll<EquipmentRecord>(EquipFile))
    EXPECT_FALSE(e.status != kStatusDeleted && std::strcmp(e.description, "Lantern") == 0) << "carried";
  EXPECT_EQ(CheckDecliningEveryQuestion(), std::vector<std::string>{});
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 20000);
}

// The canoe's purchase deleted after its sale (the treasurer told), the
// canoe entered again by hand and removed in August, the sale not opened
// again: the rollover names the sale, untied since, before it carries 399,
// and a No stops it. The sale named the canoe's, 399 closes at the tent's
// 120.00 and the new year opens there, asking nothing.
TEST_F(RolloverTest, ASaleADeletionLeftUntiedIsNamedBeforeTheNewYearCarriesIt) {
  SellTheCanoe();
  const LONG sale = NextTransId - 1;
  AnswerEveryBox();
  ASSERT_EQ(DeleteTransaction(3, 0), 1);
  int pos = -1;
  EquipmentRecord canoe;
  ASSERT_EQ(XferEquipment(0, 1, &pos, nullptr, nullptr, &canoe), 1);
  SetText(canoe.description, "Canoe");
  SetText(canoe.purchaseDate, "20080412");
  canoe.price = canoe.currentValue = canoe.replacementCost = 8000;
  ASSERT_EQ(XferEquipment(1, 1, &pos, nullptr, nullptr, &canoe), 1);
  ASSERT_TRUE(fixture::TakeOutOfService("Canoe", "20080815"));
  ASSERT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 12000 - 6000);

  std::vector<std::string> asked;
  automation::SetResponder([&asked](const automation::ModalInfo& info) {
    if (info.caption != "Question") return IDOK;
    asked.push_back(info.text);
    return static_cast<int>(ANSWER_NO);
  });
  EXPECT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 0);
  automation::ClearResponder();
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  ASSERT_EQ(asked.size(), 1u) << testing::PrintToString(asked);
  EXPECT_NE(asked[0].find("account 101, transaction \"DEP9\", dated 11/05/08, $60.00, \"Canoe sale\""),
            std::string::npos)
      << asked[0];
  EXPECT_NE(asked[0].find("On each, \"Item Sold...\" asks again which item it brings in"), std::string::npos)
      << asked[0];
  EXPECT_NE(asked[0].find("Roll over now, carrying them into the new year as sales of no item?"),
            std::string::npos)
      << asked[0];

  // Named the canoe's (removed before it: a gain, 399 stays).
  int row = -1;
  ASSERT_EQ(FindTransactionRow(static_cast<int>(sale), &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(FindEquipItem(0, "Canoe", 1, &pos), 1);
  d->lines[0].itemSold = ItemSoldCode(EquipTable.byDescription[static_cast<size_t>(pos)]);
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(fixture::FiscalYear::Balance(kEquipmentAccount), 12000);
  std::vector<std::string>& boxes = AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  ASSERT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::string& b) { return b.find("399") != std::string::npos; }),
            0)
      << testing::PrintToString(boxes);
  EXPECT_EQ(fixture::FiscalYear::Account(kEquipmentAccount).openingBalance, 12000);
}

// A posting made in the old year after the rollover (dated December 20)
// never reaches the new year's openings: the treasurer is told so at each
// one, and the openings stay as the rollover carried them.
TEST_F(RolloverTest, EachPostingInTheOldYearAfterTheRolloverIsTold) {
  std::vector<std::string>& boxes = AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  const int opening = fixture::FiscalYear::Account(101).openingBalance;
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  boxes.clear();
  auto d = std::make_unique<TransactionDetail>();
  for (int i = 0; i < 2; ++i) {
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 11, "20081220", 1, 1000, "DEP9", "Car wash");
    d->lines[0].account = 520;
    d->lines[0].amount = 1000;
    d->lines[0].factor = SignedAmountByType('A', 1, 520);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::string& b) {
                            return b.find("FY09 opens with FY08's closing figures") != std::string::npos &&
                                   b.find("Rolling FY08 over into FY09 again") != std::string::npos;
                          }),
            2)
      << testing::PrintToString(boxes);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_EQ(fixture::FiscalYear::Account(101).openingBalance, opening);
  automation::ClearResponder();
}

// 620's budget as Budget Information saves it with its June raised by 1.00.
void RaiseJunesCampBudget() {
  int pos = -1;
  ASSERT_EQ(FindAcctIndex(620, &pos), 1);
  AccountRecord a;
  BudgetRecord b;
  ASSERT_EQ(XferBudget(0, 0, &pos, &a, &b), 1);
  b.months[5] += 100;
  ASSERT_EQ(XferBudget(1, 0, &pos, &a, &b), 1);
}

// After a rollover into `folder` with budget mode `mode`, back in the old
// year: how many of two raises of 620's June budget told that the new
// year's openings do not include them.
int BudgetRaisesTold(const std::string& folder, int mode) {
  std::vector<std::string>& boxes = AnswerEveryBox();
  EXPECT_EQ(DoRollover(folder.c_str(), "Jan", 2009, 2009, 0, mode, 2), 1);
  EXPECT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  boxes.clear();
  RaiseJunesCampBudget();
  RaiseJunesCampBudget();
  const auto told = std::count_if(boxes.begin(), boxes.end(), [](const std::string& b) {
    return b.find("FY09 opens with FY08's closing figures") != std::string::npos;
  });
  automation::ClearResponder();
  return static_cast<int>(told);
}

// A rollover that kept the old year's budgets opened the new year with
// them: a budget changed in the old year after it is told, each time. One
// that made them from the actual figures (the default), or made none,
// opened it with none of the old year's budgets: nothing to tell.
TEST_F(RolloverTest, ABudgetChangedInTheOldYearIsToldWhereTheRolloverKeptTheBudgets) {
  EXPECT_EQ(BudgetRaisesTold(newFolder, 0), 2);
}

TEST_F(RolloverTest, ABudgetChangedInTheOldYearIsNotToldWhereTheRolloverMadeThemFromTheActualFigures) {
  EXPECT_EQ(BudgetRaisesTold(newFolder, 1), 0);
}

TEST_F(RolloverTest, ABudgetChangedInTheOldYearIsNotToldWhereTheRolloverMadeNone) {
  EXPECT_EQ(BudgetRaisesTold(newFolder, 2), 0);
}

// A reserve allocation of 0.00 in the old year after the rollover, giving
// Anna's camp reserve to the unit's share, moves no balance: told all the
// same, and the new year still opens her reserve where the rollover put it.
TEST_F(RolloverTest, AnAllocationOfTheOldYearMovingOnlyAMembersReserveIsTold) {
  std::vector<std::string>& boxes = AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 1, 2), 1);
  const auto annasOpening = [] {
    int amount = 0;
    EXPECT_EQ(OpenReserveFile(), 1);
    EXPECT_EQ(FindReserveRecord(710, kAnna, &amount), 1);
    CloseReserveFile();
    return amount;
  };
  const int opening = annasOpening();
  ASSERT_NE(opening, 0);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2008", 0, &YearList)), 1);
  const int balance = fixture::FiscalYear::Balance(710);
  boxes.clear();
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 12, "20081215", 1, 0, nullptr, "Allocation");
  t.account = kReserveAllocationAccount;
  d->lines[0].account = d->lines[0].reserveAccount = 710;
  d->lines[0].factor = d->lines[0].reserveFactor = 1;
  d->lines[0].split = 1;
  d->splits[0].factor = 1;
  d->shares[0][kAnna].accountAmount = -opening;
  ASSERT_EQ(fixture::AddLettingReservesGo(*d), 1);
  EXPECT_EQ(fixture::FiscalYear::Balance(710), balance);
  EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                          [](const std::string& b) {
                            return b.find("FY09 opens with FY08's closing figures") != std::string::npos;
                          }),
            1)
      << testing::PrintToString(boxes);
  ASSERT_EQ(SwitchFiscalYear(FindYearNode("2009", 0, &YearList)), 1);
  EXPECT_EQ(annasOpening(), opening);
  automation::ClearResponder();
}

TEST_F(RolloverTest, BudgetModesAndScheduleShifts) {
  // A weekly schedule over a range, regenerated; the others shifted.
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord weekly;
  weekly.account = 620;
  SetText(weekly.name, "Weekly Camp");
  weekly.frequency = 'W';
  SetText(weekly.firstDate, "20080902");
  SetText(weekly.secondDate, "20080916");
  weekly.amounts[0] = 300;
  auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
  int weeklyRow = -1;
  ASSERT_EQ(AddSchedule(&weekly, slots.get(), &weeklyRow), 1);
  CloseScheduleFiles();
  const OldYear old = Remember();
  AnswerEveryBox();
  // A first month moved from January to February: a 13-month shift.
  ASSERT_EQ(DoRollover(newFolder.c_str(), "feb", 2009, 2009, 1, 1, 0), 1);
  EXPECT_STREQ(FiscalStartDate, "20090201");
  ASSERT_EQ(OpenScheduleFiles(), 1);
  ScheduleRecord dues, week;
  ASSERT_EQ(ReadRecord(ScheduleFile, dues, 0), 1);
  ASSERT_EQ(ReadRecord(ScheduleFile, week, weeklyRow), 1);
  CloseScheduleFiles();
  EXPECT_STREQ(dues.dueDates[0], "20090203");
  EXPECT_STREQ(dues.dueDates[2], "20090404");
  EXPECT_STREQ(week.firstDate, "20091006");  // first Tuesday, 13 months on
  EXPECT_STREQ(week.dueDates[0], "20091006");
  EXPECT_STREQ(week.dueDates[2], "20091020");
  EXPECT_EQ(week.dueDates[3][0], 0);
  EXPECT_EQ(week.amounts[2], 300);
  // Every account kept, each with a budget of its actual figures.
  for (const AccountRecord& was : old.accounts) {
    SCOPED_TRACE(was.number);
    const AccountRecord now = fixture::FiscalYear::Account(was.number);
    ASSERT_GE(now.budgetRow, 0);
    BudgetRecord b;
    ASSERT_EQ(ReadRecord(BudgetFile, b, now.budgetRow), 1);
    EXPECT_EQ(b.number, was.number);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(b.months[m], old.activity.at(was.number)[static_cast<size_t>(m)]) << m;
  }
}

// What a participant owes and has paid goes into the new year: a dues
// schedule carries what is left owing, any other schedule its amounts owed
// and paid as they stand. Anna paid 7.00 of her 15.00 dues, and 15.00 of a
// 20.00 camp fee (an expense account) from her passbook.
TEST_F(RolloverTest, ParticipantsCarryWhatTheyOweAndHavePaid) {
  const int campRow = fixture::AddCampSchedule();
  ASSERT_GE(campRow, 0);
  const struct {
    int account, factor, cash, month;
    const char* date;
  } payments[] = {{599, 1, 700, 1, "20080215"}, {620, -1, 1500, 5, "20080610"}};
  for (const auto& p : payments) {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, p.month, p.date, p.factor, p.cash);
    d->lines[0].account = p.account;
    d->lines[0].amount = p.cash;
    d->lines[0].factor = static_cast<LONG>(SignedAmountByType('A', p.factor, p.account));
    d->lines[0].split = 1;
    d->splits[0].factor = p.factor;
    d->shares[0][kAnna].cash = p.cash;
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 0, 2), 1);
  ASSERT_EQ(OpenScheduleFiles(), 1);
  std::map<int, std::pair<int, int>> anna;  // schedule row -> initial owed and paid
  for (const ParticipantRecord& p : ReadAll<ParticipantRecord>(ParticipantFile))
    if (p.memberRow == kAnna) anna[p.scheduleRow] = {p.initialOwed, p.initialPaid};
  CloseScheduleFiles();
  const std::map<int, std::pair<int, int>> expected = {{0, {1500 - 700, 0}}, {campRow, {2000, 1500}}};
  EXPECT_EQ(anna, expected);
}

TEST_F(RolloverTest, ExcludedBudgetsLeaveNoBudgetRecord) {
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 1, 2, 0), 1);
  for (const AccountRecord& a : ReadAll<AccountRecord>(AcctFile)) EXPECT_EQ(a.budgetRow, -1) << a.number;
  EXPECT_EQ(fixture::FileSize(newFolder + "/budge409.dat"), 0);
}

// The budgets are emptied in the year's folder as it is held, whatever
// the path kept for the file leads to by then.
TEST_F(RolloverTest, TheBudgetsAreEmptiedInTheFolderHeldNeverByTheirPath) {
  const std::string decoy = fy.home() + "/elsewhere";
  std::filesystem::create_directories(decoy);
  const std::string kept = BudgetPath, name = kept.substr(kept.find_last_of('/') + 1);
  std::ofstream(decoy + "/" + name, std::ios::binary) << "not the books";
  std::snprintf(BudgetPath, sizeof BudgetPath, "%s/%s", decoy.c_str(), name.c_str());
  AnswerEveryBox();
  const bool done = RolloverBudgets(2);
  std::snprintf(BudgetPath, sizeof BudgetPath, "%s", kept.c_str());
  EXPECT_TRUE(done);
  EXPECT_EQ(fixture::FileSize(decoy + "/" + name), 13) << "a file elsewhere was emptied";
  EXPECT_EQ(fixture::FileSize(kept), 0);
}

// The budgets emptied do not read again (a disk whose reads fail): one box
// says so, with what failed and the system's words for it, and the
// rollover goes on.
TEST_F(RolloverTest, BudgetsThatDoNotReadAgainAreToldInOneBox) {
  std::vector<std::string>& shown = AnswerEveryBox();
  const std::string budgets = BudgetPath;
  failing_calls::Unreadable(budgets, EIO, failing_calls::ReadFails::kAtRead);
  const bool done = RolloverBudgets(2);
  failing_calls::Unreadable("", 0);
  EXPECT_TRUE(done);
  ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? "" : shown.front());
  EXPECT_NE(shown[0].find("Failed read: " + budgets + ". Could not re-open budgets"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find(std::strerror(EIO)), std::string::npos) << shown[0];
}

TEST_F(RolloverTest, RefusesTheLoadedYearsFolderAndYear) {
  std::vector<std::string>& shown = AnswerEveryBox();
  const std::string sameByAnotherPath = fy.home() + "/./fy2008";
  EXPECT_EQ(DoRollover(sameByAnotherPath.c_str(), "Jan", 2009, 2009, 1, 0, 0), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown.back().find("folder of the loaded year"), std::string::npos) << shown.back();
  EXPECT_EQ(DoRollover(newFolder.c_str(), "Jan", 2008, 2008, 1, 0, 0), 0);
  EXPECT_NE(shown.back().find("You may not rollover to the current year"), std::string::npos);
  newFolder = fy.home() + "/none";
  ExpectOldYearIntact("refused");
}

// A first month the new year's open would refuse (fiscal year 2009 may
// start from Feb 2008 to Dec 2009), or one that shares months with the
// loaded year and is not agreed to, is refused by the rollover's own
// check before anything is changed. One it takes makes a year that opens,
// and the next start finds nothing stopped.
TEST_F(RolloverTest, AFirstMonthTheNewYearsOpenWouldRefuseIsRefusedBeforeAnythingChanges) {
  std::vector<std::string>& shown = AnswerEveryBox();
  const struct {
    const char* month;
    int year;
    const char* told;
  } refused[] = {
      {"Jan", 2010, "Fiscal year 2009 cannot start in Jan 2010"},
      {"Sep", 2010, "Fiscal year 2009 cannot start in Sep 2010"},
      {"Jan", 2008, "Fiscal year 2009 cannot start in Jan 2008"},
      {"Jun", 2008, "would share Jun 2008 to Dec 2008 with fiscal year 2008"},
  };
  for (const auto& r : refused) {
    shown.clear();
    const bool asked = std::string(r.told).find("would share") != std::string::npos;
    if (asked) automation::ExpectMessageBox("Question", r.told, ANSWER_NO);
    EXPECT_EQ(DoRollover(newFolder.c_str(), r.month, r.year, 2009, 1, 0, 0), 0);
    if (asked) EXPECT_TRUE(automation::PendingExpectations().empty());
    else EXPECT_NE(JoinedBoxTexts(shown).find(r.told), std::string::npos) << JoinedBoxTexts(shown);
    ExpectOldYearIntact(std::string(r.month) + " " + std::to_string(r.year));
  }
  automation::ClearResponder();
  AnswerEveryBox();
  ASSERT_EQ(DoRollover(newFolder.c_str(), "Dec", 2009, 2009, 1, 0, 0), 1);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_STREQ(FiscalStartDate, "20091201");
  shown.clear();
  ASSERT_NO_FATAL_FAILURE(NextStart());
  EXPECT_EQ(JoinedBoxTexts(shown).find("stopped part-way"), std::string::npos) << JoinedBoxTexts(shown);
  EXPECT_TRUE(LoadListedYear(FindYearNode("2009", 0, &YearList), true)) << JoinedBoxTexts(shown);
}

// A rollover that took effect and whose new year then would not open is
// finished all the same: the next start does not tell it as stopped
// part-way.
TEST_F(RolloverTest, ARolloverWhoseYearWouldNotOpenIsNotToldAsStoppedAtTheNextStart) {
  std::vector<std::string>& shown = AnswerEveryBox();
  const std::string config = ConfigFileName;
  // Its unit file spoilt as the configuration first names it: its open
  // refuses it.
  SetStopPointHook([&](const char* what) {
    if (config == what) WriteBytes(newFolder + "/unit409.dat", "Fiscal Date = 002030\n");
  });
  (void)DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 1, 0, 0);
  SetStopPointHook(nullptr);
  EXPECT_NE(JoinedBoxTexts(shown).find("has taken effect"), std::string::npos) << JoinedBoxTexts(shown);
  shown.clear();
  ASSERT_NO_FATAL_FAILURE(NextStart());
  EXPECT_EQ(JoinedBoxTexts(shown).find("stopped part-way"), std::string::npos) << JoinedBoxTexts(shown);
}

// A rollover that took effect and whose new year's folder then does not
// answer (moved away before it is opened) leaves the window without a year,
// and still says the rollover is done, with the way to open it.
TEST_F(RolloverTest, ARolloverWhoseFolderWentAwayAfterItTookEffectIsToldDone) {
  std::vector<std::string>& shown = AnswerEveryBox();
  const std::string config = ConfigFileName;
  const std::string away = newFolder + ".away";
  SetStopPointHook([&](const char* what) {
    if (config == what && !std::filesystem::exists(away)) std::filesystem::rename(newFolder, away);
  });
  (void)DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 1, 0, 0);
  SetStopPointHook(nullptr);
  const std::string all = JoinedBoxTexts(shown);
  EXPECT_NE(all.find("rollover into fiscal year 2009 has taken effect"), std::string::npos) << all;
  EXPECT_NE(all.find("open it with File > Open"), std::string::npos) << all;
  EXPECT_EQ(all.find("shutting application down"), std::string::npos) << all;
  EXPECT_FALSE(YearLoaded());
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  SetYearLoaded(true);
}

RolloverFaultGate MakeGate(int failing) {
  static int point;
  point = failing;
  return [](int p) { return p != point; };
}

TEST_F(RolloverTest, AFailureAtAnyStepLeavesTheOldYearLoadedAndCurrent) {
  std::vector<std::string>& shown = AnswerEveryBox();
  for (int point = -2; point <= 13; ++point) {
    shown.clear();
    SetRolloverFaultGate(MakeGate(point));
    EXPECT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 1, 2), 0) << point;
    SetRolloverFaultGate(nullptr);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Rollover Cancelled."), shown.end()) << point;
    ExpectOldYearIntact("step " + std::to_string(point));
  }
}

TEST_F(RolloverTest, AFailedRecordWriteAnywhereLeavesTheOldYearLoadedAndCurrent) {
  AnswerEveryBox();
  // Count the record writes of a whole rollover, in a copy of the fixture
  // that is thrown away after.
  int writes = 0;
  {
    const std::string spare = fy.home() + "/spare";
    std::filesystem::copy(fy.folder(), spare);
    FiscalYearNode* node = CurrentYearNode;
    std::snprintf(node->folder, sizeof node->folder, "%s", spare.c_str());
    ASSERT_EQ(OpenDatabase(spare.c_str(), "08", 0), 1);
    write_failures::Set([&](FILE*, int) {
      ++writes;
      return true;
    });
    ASSERT_EQ(DoRollover((fy.home() + "/counted").c_str(), "Jan", 2009, 2009, 0, 1, 2), 1);
    write_failures::Reset();
    // Back to the fixture's year as it was.
    MakeYearCurrent(fy);
    ASSERT_EQ(fy.Reopen(), 1);
    oldConfig = FileBytes(ConfigFileName);
  }
  ASSERT_GT(writes, 20);
  for (int k = 0; k < writes; ++k) {
    write_failures::Set([k, n = 0](FILE*, int) mutable { return n++ != k; });
    EXPECT_EQ(DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 0, 1, 2), 0) << k;
    write_failures::Reset();
    ExpectOldYearIntact("write " + std::to_string(k));
  }
}

TEST_F(RolloverTest, ARolloverThatTookEffectSaysSoAndNeverThatItWasCancelled) {
  std::vector<std::string>& shown = AnswerEveryBox();
  // The new year is recorded, then fails to open, and the disk takes no
  // further write: the configuration cannot be put back.
  const std::string config = ConfigFileName;
  int configWrites = 0;
  SetStopPointHook([&](const char* what) {
    if (config == what && ++configWrites == 2)
      std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", (fy.home() + "/gone/config4.sl").c_str());
  });
  SetRolloverFaultGate(MakeGate(13));
  const int result = DoRollover(newFolder.c_str(), "Jan", 2009, 2009, 1, 0, 0);
  SetRolloverFaultGate(nullptr);
  SetStopPointHook(nullptr);
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", config.c_str());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Rollover Cancelled."), shown.end());
  ASSERT_FALSE(shown.empty());
  std::string all;
  for (const std::string& t : shown) all += t + "|";
  EXPECT_NE(all.find("rollover into fiscal year 2009 has taken effect"), std::string::npos) << all;
  // What the disk says is what the program runs on: the new year.
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(CurrentFiscalYear, "2009");
  EXPECT_NE(FileBytes(ConfigFileName).find("Fiscal Year\t= 2009"), std::string::npos);
  EXPECT_NE(AcctFile, nullptr);
  EXPECT_EQ(Snapshot(fy.folder()), oldFiles);
}

}  // namespace
