// A whole year of each old version converted, then opened by the record
// store and put through the integrity check with recalculation: nothing
// to repair, and every balance as the old data held it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OldInstall.h"
#include "WizardTestUtil.h"
#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/LabelStocks.h"
#include "common/Settings.h"
#include "common/UnitSettings.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/testing/Automation.h"
#include "store/AcctClass.h"
#include "store/EquipmentAccount.h"
#include "store/Integrity.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/Xfer.h"

namespace {

using oldinst::OldInstall;

class EndToEnd : public testing::TestWithParam<int> {};

AccountRecord AccountByNumber(int number) {
  AccountRecord a;
  for (int r = 0; ReadRecord(AcctFile, a, r) == 1; ++r)
    if (a.number == number) return a;
  ADD_FAILURE() << "no account " << number;
  return AccountRecord();
}

TEST_P(EndToEnd, ConvertedYearOpensAndNeedsNoRepair) {
  OldInstall inst(GetParam());
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08");
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  EXPECT_EQ(job.GetResult(), kStatusSuccessful);
  EXPECT_EQ(job.GetStatusLines(),
            (std::vector<std::string>{"Preferences:\tSuccessful", "Worksheets:\tSuccessful", "2008:\t\tSuccessful",
                                      "Unit Settings:\tSuccessful", "Mailing Labels:\tSuccessful",
                                      "User Manual:\tSuccessful", "Configuration:\tSuccessful"}));
  // The installation has the predefined label stocks, the default among them.
  const std::vector<MailLabelDef> stocks = PredefinedLabelStocks();
  EXPECT_EQ(oldinst::ReadFile(inst.NewFolder() + "/labels4.dat"),
            std::vector<BYTE>(reinterpret_cast<const BYTE*>(stocks.data()),
                              reinterpret_cast<const BYTE*>(stocks.data() + stocks.size())));

  // The configuration as the main program reads it.
  const std::string folder = inst.NewFolder() + "/fy2008";
  std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s/config4.sl", inst.NewFolder().c_str());
  ASSERT_EQ(ReadWriteConfig(0), 1);
  EXPECT_STREQ(CurrentFiscalYear, "2008");
  ASSERT_NE(CurrentYearNode, nullptr);
  EXPECT_EQ(std::string(CurrentYearNode->folder), folder);
  FreeYearList();

  UnitSettings unit;
  std::string error;
  ASSERT_EQ(ReadUnitSettings(UnitSettingsPath(inst.NewFolder()), &unit, &error), 1) << error;
  EXPECT_EQ(unit.unitType, 0);
  EXPECT_EQ(unit.unitNumber, "123");
  EXPECT_EQ(unit.passwordHash, "");

  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20080615");
  SetCapacities();
  ASSERT_EQ(OpenDatabase(folder.c_str(), "08", 1), 1);
  // Any repair would show a message, which fails the test unanswered.
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;

  EXPECT_EQ(AccountByNumber(101).currentBalance, 102000);
  EXPECT_EQ(AccountByNumber(520).currentBalance, 5000);
  EXPECT_EQ(AccountByNumber(620).currentBalance, 3000);
  EXPECT_EQ(AccountByNumber(900).classRow, 8);
  const LONG expected[][3] = {{0, 3000, 0}, {1, 3000, 0}, {2, 500, 1}};  // row, balance, type
  for (const auto& e : expected) {
    MemberRow m;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 0, static_cast<int>(e[0])), 1);
    EXPECT_EQ(m.currentBalance, e[1]) << e[0];
    EXPECT_EQ(m.type, e[2]) << e[0];
  }
  MemberRow eagle, hawk;
  ASSERT_EQ(ReadMemberRecord(MemberFile, &eagle, 4, 0, 4), 1);
  EXPECT_EQ(eagle.type, 2);
  EXPECT_STREQ(eagle.subunit, "Eagle");
  ASSERT_EQ(ReadMemberRecord(MemberFile, &hawk, 4, 0, 5), 1);
  EXPECT_EQ(hawk.type, 2);
  EXPECT_STREQ(hawk.subunit, "Hawk");
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

// The old program read account 399 as its items' current values, the
// removed ones too, less the sales posted on it, and opened each year at
// its items' values whatever 399's opening balance said. Converted, the year
// carries no sales, and its sales name no item: the tent's sale lowers 399
// for good, as the old program had it. Once the sale names the tent, 399
// holds what the unit holds: nothing, the tent out of service with its
// value less the sale written off.
TEST_P(EndToEnd, AConvertedSaleNamesNoItemUntilTheTreasurerSaysWhich) {
  OldInstall inst(GetParam());
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08", true);
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  ASSERT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusSuccessful});

  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20081215");
  SetCapacities();
  ASSERT_EQ(OpenDatabase((inst.NewFolder() + "/fy2008").c_str(), "08", 1), 1);
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;
  const AccountRecord equipment = AccountByNumber(399);
  EXPECT_EQ(equipment.openingBalance, 13000);
  EXPECT_EQ(equipment.currentBalance, -6000);
  long long june = 0;
  ASSERT_EQ(EquipmentBalanceThrough("20080630", &june), 1);
  EXPECT_EQ(june, 7000) << "the tent, less the sale";
  EXPECT_EQ(AccountByNumber(101).currentBalance, 108000);

  int row = -1;
  ASSERT_EQ(FindTransactionRow(3, &row), 1);
  auto d = std::make_unique<TransactionDetail>();
  ASSERT_EQ(XferTransaction(0, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  ASSERT_EQ(d->lines[0].itemSold, kItemNotNamedYet);
  d->lines[0].itemSold = ItemSoldCode(0);  // the tent
  ASSERT_EQ(XferTransaction(1, 101, row, 0, &d->transaction, d->lines, d->splits, d->shares), 1);
  EXPECT_EQ(AccountByNumber(399).currentBalance, 0);
  ASSERT_EQ(EquipmentBalanceThrough("20080630", &june), 1);
  EXPECT_EQ(june, 7000);
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

// The previous version kept an item removed in an earlier year in the
// next year's equipment file: here a lantern bought 05/15/06 and removed
// 06/10/07 (opening 40.00, no value left) beside the tent. It counts in no
// figure of 2008: 399 opens at the tent's 130.00 as the old books did, the
// year's value change is the tent's 10.00 in the register's depreciation
// row and month by month, and the check finds nothing to ask.
TEST_P(EndToEnd, AnItemRemovedBeforeTheYearCountsInNoFigureOfIt) {
  OldInstall inst(GetParam());
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08", false, {{"L-2", "Lantern", "20060515", "20070610", 4000, 4000, 0}});
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  ASSERT_EQ(job.GetYearStatus(), std::vector<unsigned>{kStatusSuccessful});

  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20081215");
  SetCapacities();
  ASSERT_EQ(OpenDatabase((inst.NewFolder() + "/fy2008").c_str(), "08", 1), 1);
  const AccountRecord equipment = AccountByNumber(399);
  EXPECT_EQ(equipment.openingBalance, 13000);
  EXPECT_EQ(equipment.currentBalance, 12000);
  int lost = 0;
  ASSERT_EQ(GetEquipValueChange(FiscalStartDate, FiscalEndDate, &lost), 1);
  EXPECT_EQ(lost, 1000);
  long long months = 0;
  for (int m = 0; m < 12; ++m) {
    int month = 0, through = 0;
    ASSERT_EQ(SumAcctActivity(399, 'A', m, "", &month, &through), 1);
    months += month;
  }
  EXPECT_EQ(months, -1000);
  EXPECT_EQ(CheckDataIntegrity(0), 1);
  for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;
  EXPECT_EQ(AccountByNumber(399).currentBalance, 12000);
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

// An old year's books may hold transactions dated outside it: here the
// camp fee dated a year early (03/05/07 in FY2008) and the tent sold after
// the year's end. The conversion names them where it says how the year
// went, never a plain "Successful" over them, and every figure counts each
// once in the year: checking +80.00 (50.00 of popcorn, less the camp fee's
// 30.00, and the tent's 60.00), camping 30.00, 399 down by the tent's
// value and its sale, by date to the year's end, by month and in the
// accounts' records alike.
TEST_P(EndToEnd, TransactionsDatedOutsideTheYearAreNamedAndCountedOnceInIt) {
  OldInstall inst(GetParam());
  inst.WriteConfig({"08"});
  inst.WriteStandardYear("08", true);
  ASSERT_TRUE(inst.RedateTransaction("08", 1, "20070305"));
  ASSERT_TRUE(inst.RedateTransaction("08", 2, "20090105"));
  CConversion job;
  PrepareJob(job, inst);
  ASSERT_EQ(job.ConvertAll(), 1) << job.GetErrorText();
  EXPECT_EQ(job.GetStatusLines(),
            (std::vector<std::string>{
                "Preferences:\tSuccessful", "Worksheets:\tSuccessful",
                "2008 dates:\t2 outside the fiscal year, Jan 2008 to Dec 2008:",
                "\t\ttransaction \"1002\" (Camp fee), account 101, 03/05/07",
                "\t\ttransaction \"1003\" (Tent sale), account 101, 01/05/09",
                "\t\tEach counts by date on the year's nearest", "\t\tday, and by month in the month it was posted",
                "\t\tto, until its date is mended in the", "\t\tregister.",
                "2008:\t\tSuccessful (2 dates outside the year, above)", "Unit Settings:\tSuccessful",
                "Mailing Labels:\tSuccessful", "User Manual:\tSuccessful", "Configuration:\tSuccessful"}));

  std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
  std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
  std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
  std::snprintf(TodayDate, sizeof TodayDate, "20081215");
  SetCapacities();
  ASSERT_EQ(OpenDatabase((inst.NewFolder() + "/fy2008").c_str(), "08", 1), 1);
  const struct {
    int number;
    long long moved;  // over the year, by hand
  } accounts[] = {{101, 8000}, {520, 5000}, {620, 3000}, {399, -13000 - 6000}};
  for (const auto& a : accounts) {
    SCOPED_TRACE(a.number);
    const char letter = GetAcctClass(a.number);
    int total = 0, month = 0, through = 0;
    long long months = 0;
    ASSERT_EQ(SumAcctActivity(a.number, letter, 0, "20081231", nullptr, &total), 1);
    EXPECT_EQ(total, a.moved) << "by date";
    for (int m = 0; m < 12; ++m) {
      ASSERT_EQ(SumAcctActivity(a.number, letter, m, "", &month, &through), 1);
      months += month;
    }
    EXPECT_EQ(months, a.moved) << "by month";
    const AccountRecord record = AccountByNumber(a.number);
    EXPECT_EQ(static_cast<long long>(record.currentBalance) - record.openingBalance, a.moved) << "in its record";
  }
  // By month, the tent's sale counts on 399 in the month it was posted to
  // (February, as every old transaction here), as it does on checking; 399
  // moves there and in July, by the tent's removal, alike in each month's
  // figure (the budget status report's) and in the year's at once (the
  // budgets a rollover makes).
  std::map<int, std::array<int, 12>> buckets;
  ASSERT_EQ(SumActivityByMonth(&buckets), 1);
  for (int m = 0; m < 12; ++m) {
    SCOPED_TRACE("month " + std::to_string(m + 1));
    int equipment = 0, checking = 0, through = 0;
    ASSERT_EQ(SumAcctActivity(399, 'A', m, "", &equipment, &through), 1);
    ASSERT_EQ(SumAcctActivity(101, 'A', m, "", &checking, &through), 1);
    EXPECT_EQ(equipment, m == 1 ? -6000 : m == 6 ? -13000 : 0);
    EXPECT_EQ(checking, m == 1 ? 8000 : 0);
    EXPECT_EQ(buckets[399][static_cast<size_t>(m)], equipment);
  }
  CloseDataFiles();
  CloseReserveFile();
  CloseScheduleFiles();
}

INSTANTIATE_TEST_SUITE_P(Versions, EndToEnd, testing::Values(1, 2, 3));

// A year the wizard reports successful from damaged or partial old data is
// one the integrity check finds nothing to repair in; a year it cannot
// vouch for is reported as an error.
TEST(EndToEndDamaged, AYearReportedSuccessfulNeedsNoRepair) {
  const struct {
    const char* stem;
    int version;
  } emptied[] = {{"scout", 1}, {"scout", 2}, {"scout", 3}, {"trans", 1}, {"trans", 2}, {"trans", 3},
                 {"suppt", 2}, {"suppt", 3}, {"acct", 2},  {"acct", 3},  {"split", 3}, {"subac", 2},
                 {"part", 2},  {"sched", 3}, {"resrv", 3}, {"budge", 2}, {"equip", 3}, {"fos", 1}};
  for (const auto& c : emptied) {
    SCOPED_TRACE(std::string(c.stem) + " emptied, version " + std::to_string(c.version));
    OldInstall inst(c.version);
    inst.WriteConfig({"08"});
    inst.WriteStandardYear("08");
    CConversion job;
    PrepareJob(job, inst);
    inst.WriteText(inst.OldPath(c.stem, "08"), "");
    automation::AlwaysAnswer("Error", "", IDOK);
    job.ConvertAll();
    automation::ClearResponder();
    if (job.GetYearStatus() != std::vector<unsigned>{kStatusSuccessful}) continue;
    const std::string folder = inst.NewFolder() + "/fy2008";
    std::snprintf(SettingsFileName, MAX_PATH, "%s/udata4.dat", inst.NewFolder().c_str());
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2008");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "08");
    std::snprintf(TodayDate, sizeof TodayDate, "20080615");
    SetCapacities();
    ASSERT_EQ(OpenDatabase(folder.c_str(), "08", 1), 1);
    // Without its equipment file the year keeps account 399's balance and
    // no items: the check asks before it moves 399 to the items' value.
    const bool equipment = std::string(c.stem) == "equip";
    if (equipment) automation::ExpectMessageBox("Question", "Reset account 399/Equipment from $120.00 to $0.00", 2);
    EXPECT_EQ(CheckDataIntegrity(0), 1);
    for (const auto& box : automation::ModalLog()) EXPECT_NE(box.kind, "messagebox") << box.caption << ": " << box.text;
    EXPECT_TRUE(automation::PendingExpectations().empty());
    if (equipment) {
      EXPECT_EQ(AccountByNumber(399).currentBalance, 0);
    }
    CloseDataFiles();
    CloseReserveFile();
    CloseScheduleFiles();
    automation::ClearResponder();
  }
}

}  // namespace
