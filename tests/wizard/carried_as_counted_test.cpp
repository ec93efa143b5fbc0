// What a converted year carries of the previous version's books that this
// version reads by other rules, opened by the store afterwards: a split
// whose stored troop's share is not what its line leaves the members, and a
// deleted member whose reserve and participation the year still holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/Settings.h"
#include "platform/base/Collections.h"
#include "platform/testing/Automation.h"
#include "store/FiltSplits.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberReserves.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransQueries.h"
#include "store/TransStore.h"
#include "store/UnitInfo.h"

namespace {

using oldinst::OldInstall;

class CarriedAsCounted : public testing::TestWithParam<int> {
 protected:
  // Converts year 08 of the shape given into `inst` and opens it as the
  // program would.
  static void ConvertAndOpen(OldInstall& inst, CConversion& job, const OldInstall::Shape& shape) {
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08", shape);
    PrepareJob(job, inst);
    ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
    std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    std::snprintf(TodayDate, sizeof TodayDate, "20080615");
    SetCapacities();
    ASSERT_EQ(OpenDatabase((inst.NewFolder() + "/fy2008").c_str(), "08", 1), 1);
  }
  void ConvertAndOpen(const OldInstall::Shape& shape) { ConvertAndOpen(inst_, job_, shape); }
  static void CloseYear() {
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
  }
  void TearDown() override { CloseYear(); }
  // The status page's lines from the one starting `first` on, `count` of
  // them; none when no line starts so.
  static std::vector<std::string> StatusFrom(const CConversion& job, const std::string& first, size_t count) {
    const std::vector<std::string>& lines = job.GetStatusLines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(first, 0) == 0)
        return std::vector<std::string>(lines.begin() + static_cast<long>(i),
                                        lines.begin() + static_cast<long>(std::min(lines.size(), i + count)));
    return {};
  }
  std::vector<std::string> StatusFrom(const std::string& first, size_t count) const {
    return StatusFrom(job_, first, count);
  }
  static bool StatusHas(const CConversion& job, const std::string& line) {
    const std::vector<std::string>& lines = job.GetStatusLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool StatusHas(const std::string& line) const { return StatusHas(job_, line); }

  OldInstall inst_{GetParam()};
  CConversion job_;
};

AccountRecord Account(int number) {
  AccountRecord a;
  for (int r = 0; ReadRecord(AcctFile, a, r) == 1; ++r)
    if (a.number == number && a.status == kStatusLive) return a;
  ADD_FAILURE() << "no account " << number;
  return AccountRecord();
}

// The popcorn sale brought in 320.00, of which the old books put the
// members' 50.00 into the camp reserve and the troop kept 270.00, its split
// keeping a troop's share of 0.00. Converted, every figure is where the old
// books had it (the accounts, the reserve, each member), the profit
// centre's rows add up to 520's activity, the integrity check finds
// nothing to ask, and the status page says what became of the split.
TEST_P(CarriedAsCounted, ASplitWhoseTroopShareIsNotTheRestKeepsEveryFigureOfTheOldBooks) {
  OldInstall::Shape shape;
  shape.troopKeeps = 27000;
  ConvertAndOpen(shape);
  EXPECT_EQ(StatusFrom("2008 splits:", 5),
            (std::vector<std::string>{"2008 splits:\t1 whose figures disagreed:",
                                      "\t\ttransaction \"1001\" (Popcorn sale), 02/10/08, account 520:",
                                      "\t\t320.00, of it 50.00 into reserve 710, is now",
                                      "\t\ta line of 50.00, reserved and split,",
                                      "\t\tand one of 270.00, the Troop's own"}))
      << ::testing::PrintToString(job_.GetStatusLines());
  EXPECT_TRUE(StatusHas("2008:\t\tSuccessful (1 split carried, above)"))
      << ::testing::PrintToString(job_.GetStatusLines());

  // Nothing to repair: any box shown unanswered fails the test.
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;
  EXPECT_EQ(Account(101).currentBalance, 129000);
  EXPECT_EQ(Account(520).currentBalance, 32000);
  EXPECT_EQ(Account(520).usageCount, 2);
  EXPECT_EQ(Account(710).currentBalance, 6500);
  std::vector<MemberReserve> anna;
  ASSERT_EQ(MemberReservesOf(0, &anna), 1);
  EXPECT_EQ(anna.size(), 1u);
  if (!anna.empty()) {
    EXPECT_EQ(anna[0].amount, 3500);
  }

  // The transaction's two lines: the reserved and split one, the troop's own.
  const int row = LiveTransactionRow(1);
  ASSERT_GE(row, 0);
  auto d = std::make_unique<TransactionDetail>();
  char message[256] = "";
  ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1) << message;
  EXPECT_EQ(d->transaction.amount, 32000);
  EXPECT_EQ(d->transaction.multiLine, 1);
  EXPECT_EQ(d->lines[0].amount, 5000);
  EXPECT_EQ(d->lines[0].reserveAccount, 710);
  EXPECT_EQ(d->lines[0].reserveAmount, 5000);
  EXPECT_EQ(d->splits[0].unitShare, 0);
  EXPECT_EQ(d->lines[1].account, 520);
  EXPECT_EQ(d->lines[1].amount, 27000);
  EXPECT_EQ(d->lines[1].reserveAccount, 0);
  EXPECT_EQ(d->lines[1].split, 0);

  // The profit centre: the troop's rows and the members' add up to 520.
  CUIntArray accounts, passbooks;
  accounts.Add(520);
  CFiltSplits splits;
  ASSERT_EQ(splits.Initialize((inst_.NewFolder() + "/fy2008").c_str(), "", "", accounts), 1);
  int unit = 0, members = 0;
  splits.Sum(1, accounts, passbooks, &unit, &members);
  EXPECT_EQ(unit, 27000);
  EXPECT_EQ(members, 5000);
}

// The popcorn sale of 320.00, the members' 50.00 and the troop's 270.00,
// as the old books may hold it. A split is carried exactly when a figure
// the old books counted would move under the rule (the split's share is
// what its line leaves the members; its line's reserve is that share and
// what the members' shares put there): then its share is set, or its line
// parted; otherwise it is left as it is and named nowhere. Either way the
// accounts, the reserve and Anna stand where the old books had them, and
// the integrity check finds nothing to ask.
TEST_P(CarriedAsCounted, ASplitIsCarriedExactlyWhereAFigureTheOldBooksCountedWouldMove) {
  const std::string parted = "\t\ta line of 50.00, reserved and split,";
  const struct {
    const char* what;
    long storedShare, lineReserves, annaReservePart;
    std::vector<std::string> said;  // below the transaction's line; none: not carried
    long firstLine, firstLineShare;  // the split line's amount and its share, converted
    bool lineWithoutReserve = false;  // the line names no reserve: Anna's share reserves nothing
  } cases[] = {
      {"the share right, the reserve only the members' part", 27000, 5000, 0,
       {"\t\t320.00, of it 50.00 into reserve 710, is now", parted, "\t\tand one of 270.00, the Troop's own"},
       5000, 0},
      {"the share right, the reserve all of it", 27000, 32000, 0, {}, 32000, 27000},
      {"the share right, the reserve the share and the members' reserve part", 27000, 32500, 500, {}, 32000, 27000},
      {"the share not the rest, the reserve the rule's with the members' reserve part", 0, 32500, 500,
       {"\t\tTroop's Share of 0.00 set to 270.00,", "\t\twhat its 320.00 leaves the members' 50.00"}, 32000, 27000},
      {"the share right, the reserve only the members' reserve part", 27000, 5500, 500,
       {"\t\t320.00, of it 55.00 into reserve 710, is now", parted, "\t\tand one of 270.00, the Troop's own"},
       5000, 0},
      // No reserve to keep where it was: the share alone is set, the line
      // whole.
      {"the share not the rest, the line with no reserve", 0, 0, 0,
       {"\t\tTroop's Share of 0.00 set to 270.00,", "\t\twhat its 320.00 leaves the members' 50.00"}, 32000, 27000,
       true},
      {"the share right, the line with no reserve", 27000, 0, 0, {}, 32000, 27000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OldInstall inst(GetParam());
    CConversion job;
    OldInstall::Shape shape;
    shape.troopKeeps = 27000;
    shape.storedTroopShare = c.storedShare;
    shape.lineReserves = c.lineReserves;
    shape.annaReservePart = c.annaReservePart;
    shape.lineWithoutReserve = c.lineWithoutReserve;
    ConvertAndOpen(inst, job, shape);
    std::vector<std::string> said;
    if (!c.said.empty()) {
      said = {"2008 splits:\t1 whose figures disagreed:",
              "\t\ttransaction \"1001\" (Popcorn sale), 02/10/08, account 520:"};
      said.insert(said.end(), c.said.begin(), c.said.end());
      said.push_back("2008:\t\tSuccessful (1 split carried, above)");
    }
    EXPECT_EQ(StatusFrom(job, "2008 splits:", std::max<size_t>(said.size(), 1)), said)
        << ::testing::PrintToString(job.GetStatusLines());
    if (said.empty()) {
      EXPECT_TRUE(StatusHas(job, "2008:\t\tSuccessful"));
    }

    automation::ClearResponder();
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;
    EXPECT_EQ(Account(101).currentBalance, 129000);
    EXPECT_EQ(Account(520).currentBalance, 32000);
    EXPECT_EQ(Account(710).currentBalance, 1500 + c.lineReserves);
    std::vector<MemberReserve> anna;
    ASSERT_EQ(MemberReservesOf(0, &anna), 1);
    ASSERT_EQ(anna.size(), 1u);
    EXPECT_EQ(anna[0].amount, c.lineWithoutReserve ? 1500 : 3500 + c.annaReservePart);
    const int row = LiveTransactionRow(1);
    ASSERT_GE(row, 0);
    auto d = std::make_unique<TransactionDetail>();
    char message[256] = "";
    ASSERT_EQ(LoadTransaction(row, &d->transaction, d->lines, d->splits, d->shares, message), 1) << message;
    EXPECT_EQ(d->lines[0].amount, c.firstLine);
    EXPECT_EQ(d->lines[0].reserveAmount, c.lineReserves);
    EXPECT_EQ(d->splits[0].unitShare, c.firstLineShare);
    EXPECT_EQ(d->lines[1].amount, 32000 - c.firstLine);
    CloseYear();
  }
}

// The deleted Dan still holds a reserve of 100.00 and a schedule
// participation: the status page names them, they stay his, and a scout
// added afterwards takes another row and holds none of them.
TEST_P(CarriedAsCounted, ADeletedMembersRecordsAreNamedAndStayHis) {
  OldInstall::Shape shape;
  shape.deletedKeepsRecords = true;
  ConvertAndOpen(shape);
  EXPECT_EQ(StatusFrom("2008 members:", 4),
            (std::vector<std::string>{"2008 members:\t1 deleted, whose records stay:",
                                      "\t\tGone, Dan: reserve 710 100.00, 1 schedule participation",
                                      "\t\tKept as the deleted member's: a member",
                                      "\t\tadded later takes another row."}))
      << ::testing::PrintToString(job_.GetStatusLines());
  EXPECT_TRUE(StatusHas("2008:\t\tSuccessful (1 deleted member's records, above)"))
      << ::testing::PrintToString(job_.GetStatusLines());

  MemberRow patel;
  std::memset(&patel, 0, sizeof patel);
  SetText(patel.lastName, "Patel");
  SetText(patel.firstName, "Jordan");
  SetText(patel.dateJoined, "20080601");
  patel.passbook = 1;
  int row = -1;
  ASSERT_EQ(AddMember(&patel, &row), 1);
  EXPECT_NE(row, 3);
  std::vector<MemberReserve> held;
  ASSERT_EQ(MemberReservesOf(row, &held), 1);
  EXPECT_TRUE(held.empty());
  ASSERT_EQ(OpenReserveFile(), 1);
  int dans = -1;
  EXPECT_EQ(FindReserveRecord(710, 3, &dans), 1);
  CloseReserveFile();
  EXPECT_EQ(dans, 10000);
}

INSTANTIATE_TEST_SUITE_P(Versions, CarriedAsCounted, testing::Values(2, 3));

}  // namespace
