// What a rollover of the loaded year would lose of a later year it
// replaces: 2009 rolled over from the fixture's 2008, then each kind of
// record made or changed in 2009, 2008 loaded again and the losses read as
// the question before the replacement reads them. A year just rolled over,
// 2008 unchanged since, loses nothing whatever the rollover's options; each
// record 2009 holds that the rollover would not make again is named by its
// kind; what 2009 no longer holds is nothing lost. The dialog's question
// and the run's question asked again say the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "YearTestUtil.h"
#include "app/FiscalYearDlg.h"
#include "app/Rollover.h"
#include "app/RolloverDlg.h"
#include "app/RolloverLosses.h"
#include "common/ConfigFile.h"
#include "common/Question.h"
#include "platform/window/CtlDefs.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/AcctClass.h"
#include "store/AcctGroup.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/OtherStores.h"
#include "store/RecIO.h"
#include "store/StoreUndo.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"
#include "store/Xfer.h"
#include "store/YearBooks.h"
#include "store/YearFiles.h"
#include "store/YearFolder.h"
#include "support/WrittenApart.h"

namespace {

namespace fs = std::filesystem;
using Kind = RolloverLosses::Kind;

class RolloverLossesTest : public testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    MakeYearCurrent(fy);
    AnswerEveryBox();
    automation::AlwaysAnswer("Progress", "", IDOK);
    next = fy.home() + "/fy2009";
    // Books with something of every rule in them: Ben has left, his
    // reserve still held; the tent is removed; the loan, at nothing, has a
    // repayment schedule Anna takes part in.
    MemberRow ben;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
    ben.status = kStatusMarked;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
    for (int row = 0; row < EquipTable.rowCount; ++row) {
      EquipmentRecord e;
      ASSERT_EQ(ReadRecord(EquipFile, e, row), 1);
      if (std::strcmp(e.description, "Tent") != 0) continue;
      e.status = kStatusMarked;
      ASSERT_TRUE(WriteRecord(Apart(), EquipFile, e, row));
    }
    ASSERT_EQ(OpenScheduleFiles(), 1);
    ScheduleRecord repay;
    repay.account = 401;
    SetText(repay.name, "Loan Repayment");
    repay.frequency = 'M';
    SetText(repay.dueDates[0], "20080301");
    repay.amounts[0] = 1000;
    auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
    slots[fixture::kAnna].scheduleRow = 0;
    slots[fixture::kAnna].memberRow = fixture::kAnna;
    ASSERT_EQ(AddSchedule(&repay, slots.get(), nullptr), 1);
    CloseScheduleFiles();
    ASSERT_EQ(fy.Reopen(), 1);
  }
  void TearDown() override {
    automation::ClearResponder();
    automation::ResetWindows();
    FreeYearList();
  }
  // 2009 made from 2008 by a rollover with `o`, then 2008 loaded again.
  void RollOver(const RolloverOptions& o) {
    ASSERT_EQ(DoRollover(next.c_str(), o.firstMonth, o.firstMonthYear, 2009, o.keepAll, o.budgetMode, o.friendYears),
              1);
    Load("2008");
  }
  static void Load(const char* year) { ASSERT_EQ(SwitchFiscalYear(FindYearNode(year, 0, &YearList)), 1); }
  RolloverLosses Losses(const RolloverOptions& o) const {
    const YearFolder folder(next, "09");
    return LossesOfReplacing(YearBooks(folder), o);
  }

  fixture::FiscalYear fy;
  std::string next;
};

const RolloverOptions kKeepAll{"Jan", 2009, 1, 0, 0, "2009"};

// The rollover's own records, made again the same: nothing lost, for each
// way of rolling over (idle accounts dropped, budgets made from the actual
// figures or none, friends dropped, another first month).
TEST_F(RolloverLossesTest, AYearJustRolledOverLosesNothing) {
  const RolloverOptions rows[] = {
      kKeepAll,
      {"Jan", 2009, 0, 1, 1, "2009"},
      {"Feb", 2009, 0, 2, 3, "2009"},
  };
  for (const RolloverOptions& o : rows) {
    SCOPED_TRACE(std::string(o.firstMonth) + " keep " + std::to_string(o.keepAll) + " budgets " +
                 std::to_string(o.budgetMode));
    ASSERT_NO_FATAL_FAILURE(RollOver(o));
    const RolloverLosses losses = Losses(o);
    ASSERT_TRUE(losses.read);
    EXPECT_EQ(RolloverLossesText(losses, "FY09", "FY08"),
              "It holds no entries, and nothing that this rollover would not make again.");
  }
  // Rolled over keeping every account and the budgets, then asked of a
  // rollover that drops the idle accounts and makes no budgets: it makes
  // none of the loan (at nothing) nor of the camping budget.
  ASSERT_NO_FATAL_FAILURE(RollOver(kKeepAll));
  const RolloverLosses losses = Losses({"Jan", 2009, 0, 2, 0, "2009"});
  EXPECT_EQ(losses.none[Kind::kAccounts], 1);
  EXPECT_EQ(losses.none[Kind::kBudgets], 1);
}

// The store's writes of 2009's records, one change at a time.
template <class Rec>
void Rewrite(FILE* file, int row, const std::function<void(Rec&)>& change) {
  fixture::RewriteRecord<Rec>(file, row, change);
}

int AccountRow(int number) {
  int pos = -1;
  EXPECT_EQ(FindAcctIndex(number, &pos), 1) << number;
  return pos < 0 ? -1 : AcctTable.byNumber[static_cast<size_t>(pos)];
}

MemberRow Scout(const char* last, const char* first) {
  MemberRow m;
  std::memset(&m, 0, sizeof m);
  SetText(m.lastName, last);
  SetText(m.firstName, first);
  SetText(m.subunit, "Eagles");
  SetText(m.dateJoined, "20090915");
  m.passbook = 1;
  m.openingBalance = m.currentBalance = 1500;
  return m;
}

void EnrollScout() {
  MemberRow tom = Scout("Gray", "Tom");
  ASSERT_EQ(AddMember(&tom, nullptr), 1);
}

void Deposit() {
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 2, "20090210", 1, 1000, "DEP1", "Car wash");
  d->lines[0].account = 520;
  d->lines[0].amount = 1000;
  d->lines[0].factor = SignedAmountByType('A', 1, 520);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
}

// Each kind of record 2009 holds that a rollover of 2008 would not make
// again, alone: named by its kind, as one the rollover does not make, one
// it makes otherwise in what was entered, or one it makes again with other
// figures (brought up to date). A record 2009 deleted is nothing lost.
enum Way { kNone, kOtherwise, kUpdated };

TEST_F(RolloverLossesTest, EachKindOfRecordTheLaterYearHoldsIsNamed) {
  ASSERT_NO_FATAL_FAILURE(RollOver(kKeepAll));
  const std::map<std::string, std::string> rolled = Snapshot(next);
  const struct {
    const char* what;
    std::function<void()> change;
    int kind;  // -1: the entries; kKinds: nothing lost
    Way way;
    const char* words;
    int also = Kind::kKinds;  // a kind made with it, none made again
  } rows[] = {
      {"a scout enrolled with a passbook opening of 15.00, the dues schedule taking him in", EnrollScout,
       Kind::kMembers, kNone, "Overwriting it drops 1 member and 1 schedule participation that this rollover does not make again.",
       Kind::kDues},
      {"a deposit entered", Deposit, -1, kNone, "Overwriting it drops the 1 entry made in FY09."},
      {"a member's address mended",
       [] {
         MemberRow anna;
         ASSERT_EQ(ReadMemberRecord(MemberFile, &anna, 4, 0, fixture::kAnna), 1);
         SetText(anna.address1, "4 Elm Street");
         ASSERT_EQ(ModifyMember(&anna, fixture::kAnna), 1);
       },
       Kind::kMembers, kOtherwise,
       "Overwriting it drops 1 member that FY09 holds otherwise than this rollover makes it from FY08."},
      {"a friend of scouting added",
       [] {
         FriendRecord f;
         SetText(f.lastName, "Young");
         SetText(f.firstName, "Pat");
         f.yearAmounts[3] = f.total = 2500;
         ASSERT_EQ(AddFriend(&f, nullptr), 1);
       },
       Kind::kFriends, kNone, "1 friend of scouting that this rollover does not make again"},
      {"an equipment item entered",
       [] {
         EquipmentRecord stove;
         SetText(stove.description, "Stove");
         SetText(stove.purchaseDate, "20090301");
         stove.price = stove.currentValue = 5000;
         stove.quantity = 1;
         ASSERT_EQ(AddEquipItem(&stove, 1, nullptr), 1);
       },
       Kind::kItems, kNone, "1 equipment item that"},
      {"an account added",
       [] {
         AccountRecord a;
         a.number = 530;
         SetText(a.name, "Donations");
         a.budgetRow = -1;
         a.classRow = GetAcctClassRow(530);
         ASSERT_EQ(AddAcct(&a, nullptr, 0, nullptr, nullptr), 1);
       },
       Kind::kAccounts, kNone, "1 account that"},
      {"an account's opening corrected to another figure",
       [] { Rewrite<AccountRecord>(AcctFile, AccountRow(101), [](AccountRecord& a) { a.openingBalance += 100; }); },
       Kind::kAccounts, kUpdated,
       "Overwriting it drops nothing that this rollover does not make again: it brings 1 account up to date, made "
       "from FY08 as it stands now, where FY09 holds it with other figures."},
      {"a budget changed",
       [] {
         const int budget = fixture::FiscalYear::Account(620).budgetRow;
         Rewrite<BudgetRecord>(BudgetFile, budget, [](BudgetRecord& b) { b.months[2] += 500; });
       },
       Kind::kBudgets, kUpdated, "it brings 1 budget up to date"},
      {"a schedule added",
       [] {
         ASSERT_EQ(OpenScheduleFiles(), 1);
         ScheduleRecord s;
         s.account = 620;
         SetText(s.name, "Camp Fund");
         auto slots = std::make_unique<ParticipantRecord[]>(kMemberSlots);
         ASSERT_EQ(AddSchedule(&s, slots.get(), nullptr), 1);
         CloseScheduleFiles();
       },
       Kind::kSchedules, kNone, "1 schedule that"},
      {"a participation's opening owed changed",
       [] {
         ASSERT_EQ(OpenScheduleFiles(), 1);
         Rewrite<ParticipantRecord>(ParticipantFile, 0, [](ParticipantRecord& p) { p.initialOwed += 500; });
         CloseScheduleFiles();
       },
       Kind::kDues, kUpdated, "it brings 1 schedule participation up to date"},
      {"a member's opening reserve changed",
       [] {
         ASSERT_EQ(OpenReserveFile(), 1);
         Rewrite<ReserveRecord>(ReserveFile, 0, [](ReserveRecord& r) { r.amount += 500; });
         CloseReserveFile();
       },
       Kind::kReserves, kUpdated, "it brings 1 member's reserve up to date"},
      {"a member's reserve gone (the rollover makes it again)",
       [] {
         ASSERT_EQ(OpenReserveFile(), 1);
         Rewrite<ReserveRecord>(ReserveFile, 0, [](ReserveRecord& r) { r.account = -1; });
         CloseReserveFile();
       },
       Kind::kReserves, kUpdated, "it brings 1 member's reserve up to date"},
      {"a profit center added",
       [] {
         CAcctGroup loans;
         loans.SetName("Loans");
         loans.AddAccount(401);
         ASSERT_EQ(TheAcctGroupDBase().Add(loans), 1);
       },
       Kind::kProfitCenters, kNone, "1 profit center that"},
      {"the unit's address changed",
       [] {
         SetText(UnitAddress1, "9 Pine Road");
         ASSERT_EQ(XferUnitInfo(1), 1);
       },
       Kind::kUnit, kOtherwise, "the unit's information that FY09 holds otherwise than this rollover makes it from FY08"},
      {"a friend deleted", [] { ASSERT_EQ(DeleteFriend("Miller", "Dana"), 1); }, Kind::kKinds, kNone,
       "It holds no entries, and nothing that this rollover would not make again."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    Load("2009");
    r.change();
    Load("2008");
    const RolloverLosses losses = Losses(kKeepAll);
    ASSERT_TRUE(losses.read);
    RolloverLosses expected;
    if (r.kind == -1) expected.entries = 1;
    else if (r.kind != Kind::kKinds)
      (r.way == kNone ? expected.none : r.way == kOtherwise ? expected.otherwise : expected.updated)[r.kind] = 1;
    if (r.also != Kind::kKinds) expected.none[r.also] = 1;
    EXPECT_EQ(losses.entries, expected.entries);
    for (int k = 0; k < Kind::kKinds; ++k) {
      EXPECT_EQ(losses.none[k], expected.none[k]) << k;
      EXPECT_EQ(losses.otherwise[k], expected.otherwise[k]) << k;
      EXPECT_EQ(losses.updated[k], expected.updated[k]) << k;
    }
    const std::string text = RolloverLossesText(losses, "FY09", "FY08");
    EXPECT_NE(text.find(r.words), std::string::npos) << text;
    // 2009 as the rollover made it, for the next row.
    for (const auto& e : fs::directory_iterator(next))
      if (e.is_regular_file() && rolled.count(e.path().filename().string()) == 0) fs::remove(e.path());
    for (const auto& [name, bytes] : rolled)
      if (bytes != "<folder>") WriteBytes(next + "/" + name, bytes);
  }
}

// 2009 rolled over with its budgets made from the actual figures, then a
// deposit in 2008 that gives Anna's passbook her share, nothing entered in
// 2009: a rollover now makes again all that 2009 holds, Anna, the
// checking account and its budget and the fundraising budget with 2008's
// figures as they stand now. Nothing is dropped; those are named as brought up to date.
TEST_F(RolloverLossesTest, WhatTheLoadedYearChangedSinceIsBroughtUpToDateNotDropped) {
  const RolloverOptions fromActuals{"Jan", 2009, 1, 1, 0, "2009"};
  ASSERT_NO_FATAL_FAILURE(RollOver(fromActuals));
  auto d = std::make_unique<TransactionDetail>();
  TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 5, "20080610", 1, 1000, "DEP9", "Car wash");
  fixture::SplitFundraisingLine(*d, 1000, 0);
  ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  const RolloverLosses losses = Losses(fromActuals);
  ASSERT_TRUE(losses.read);
  EXPECT_EQ(losses.entries, 0);
  for (int k = 0; k < Kind::kKinds; ++k) {
    EXPECT_EQ(losses.none[k], 0) << k;
    EXPECT_EQ(losses.otherwise[k], 0) << k;
  }
  EXPECT_EQ(RolloverLossesText(losses, "FY09", "FY08"),
            "Overwriting it drops nothing that this rollover does not make again: it brings 1 member, 1 account and "
            "2 budgets up to date, made from FY08 as it stands now, where FY09 holds them with other figures.");
}

// The pack's case: a scout enrolled in 2009, no transaction yet, and 2009
// then replaced by File > New. The dialog names him with his schedule
// participation;
// answered Yes, and a deposit entered in 2009 while the question waits,
// the run asks again in the same words with the entry, and No keeps him.
TEST_F(RolloverLossesTest, TheQuestionAndItsRecheckNameTheScout) {
  ASSERT_NO_FATAL_FAILURE(RollOver(kKeepAll));
  Load("2009");
  EnrollScout();
  Load("2008");
  const std::string scouts = FileBytes(next + "/scout409.dat");
  std::vector<std::string> asked;
  automation::SetResponder([&](const automation::ModalInfo& info) {
    if (info.caption != "Question") return static_cast<int>(IDOK);
    asked.push_back(info.text);
    if (asked.size() > 1) return static_cast<int>(ANSWER_NO);
    // While the dialog's question waits, a deposit reaches 2009's books.
    Load("2009");
    Deposit();
    Load("2008");
    return static_cast<int>(ANSWER_YES);
  });
  automation::OnDialog("Fiscal Year Rollover", [&](HWND h) {
    ClickOn(h, IDC_RO_BUDGET_OLD);
    Press(h, IDOK);
  }, IDABORT);
  CRolloverDlg dlg;
  XferRollover(0, dlg.m_fields);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(XferRollover(1, dlg.m_fields), 0);
  automation::ClearResponder();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0],
            "FY09 already exists.  Overwriting it drops 1 member and 1 schedule participation that this rollover does "
            "not make again.\n\nDo you wish to overwrite it?");
  EXPECT_NE(asked[1].find(". It holds FY09 now. Overwriting it drops the 1 entry made in FY09, and 1 member and 1 "
                          "schedule participation that this rollover does not make again. The rollover replaces it with a new "
                          "fiscal year 2009.\n\nDo you want the rollover to replace it"),
            std::string::npos)
      << asked[1];
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  EXPECT_EQ(FileBytes(next + "/scout409.dat"), scouts);
}

}  // namespace
