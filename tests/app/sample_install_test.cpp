// The sample installation scripts/run makes, opened as the program opens it:
// its postings fall in the months their dates name, and its people carry the
// dates the member dialogs require.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "common/Dates.h"
#include "common/OwnedFolder.h"
#include "common/Settings.h"
#include "common/TempFolder.h"
#include "platform/gfx/Dc.h"
#include "records/AdultDlg.h"
#include "records/RecordsTestUtil.h"
#include "records/ScoutDlg.h"
#include "records/SubunitDlg.h"
#include "reports/FinancialReports.h"
#include "reports/RptContext.h"
#include "reports/RptDriver.h"
#include "reports/RptParams.h"
#include "reports/RptSelection.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "store/UnitInfo.h"
#include "res/resource.h"
#include "tools/sampleinst/SampleInstall.h"

namespace {

class SampleInstallTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kestrova-sample-XXXXXX";
    home_ = ::mkdtemp(tmpl);
    InstallOptions o;
    o.folder = home_;
    o.year = 2026;
    ASSERT_TRUE(MakeInstallation(o));
    // The year opened as the start-up opens it.
    const std::string folder = home_ + "/fy2026";
    std::snprintf(ProgramFolder, sizeof ProgramFolder, "%s", home_.c_str());
    std::snprintf(TempFolder, sizeof TempFolder, "%s", home_.c_str());
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s/udata4.dat", home_.c_str());
    std::snprintf(CurrentFiscalYear, sizeof CurrentFiscalYear, "2026");
    std::snprintf(FiscalYearYY, sizeof FiscalYearYY, "26");
    BuildDataFileNames(folder.c_str(), "26");
    ASSERT_EQ(ReadWriteUnitInfo(0), 1);
    ASSERT_EQ(OpenDatabase(folder.c_str(), "26", 1), 1);
  }
  void TearDown() override {
    FreeRpt(&ctx_);
    FreeRptTables();
    CloseDataFiles();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  // The records of the monthly income and expense report for `month`.
  std::vector<std::string> MonthReport(int month) {
    EXPECT_TRUE(AllocRptTables(1));
    ClearRptActivity();
    EXPECT_TRUE(SelectAcctsByClass(1));
    RptFirstMonth = FiscalFirstMonth;
    RptMonth = month;
    RptOrder = 'N';
    RptOptionA = RptOptionB = RptOptionC = RptOptionD = 0;
    FreeRpt(&ctx_);
    EXPECT_TRUE(InitRpt(&ctx_));
    ctx_->reportId = 1;
    ctx_->lineWidth = kRptPortraitWidth;
    EXPECT_TRUE(PrepareRptBuild(ctx_));
    EXPECT_EQ(BuildMonthlyIncExpReport(ctx_), 1);
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(ctx_->tempName, "rb");
    char record[256];
    while (f && std::fread(record, 256, 1, f) == 1) {
      CutRptRecord(record);
      lines.emplace_back(record);
    }
    if (f) std::fclose(f);
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const std::string& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::string home_;
  RptContext* ctx_ = nullptr;
};

// A configuration whose look does not answer is no configuration not
// there: the installation stops, saying why, rather than write a new one
// over what may be the treasurer's.
TEST_F(SampleInstallTest, AConfigurationThatCannotBeLookedAtStopsIt) {
  const std::string config = ConfigFileName;
  std::filesystem::remove(config);
  SetLookFailureHook([&](const std::string& looked) { return looked == config ? EIO : 0; });
  InstallOptions o;
  o.folder = home_;
  o.year = 2026;
  testing::internal::CaptureStderr();
  const bool made = MakeInstallation(o);
  const std::string told = testing::internal::GetCapturedStderr();
  SetLookFailureHook(nullptr);
  EXPECT_FALSE(made);
  EXPECT_NE(told.find(config + " cannot be looked at"), std::string::npos) << told;
  EXPECT_FALSE(std::filesystem::exists(config));
}

TEST_F(SampleInstallTest, EachMonthsReportShowsThePostingsDatedInIt) {
  // The popcorn sale of January 20 is January's income; the camp store
  // check of February 5 is February's expense.
  const auto january = MonthReport(0);
  EXPECT_TRUE(Has(january, "}January 2026{", "")) << testing::PrintToString(january);
  EXPECT_TRUE(Has(january, "Fundraising", "   100.00 ")) << testing::PrintToString(january);
  EXPECT_FALSE(Has(january, "Camping", "    50.00 ")) << testing::PrintToString(january);
  const auto february = MonthReport(1);
  EXPECT_TRUE(Has(february, "Camping", "    50.00 ")) << testing::PrintToString(february);
}

TEST_F(SampleInstallTest, ScoutsAndAdultsHaveValidJoinedDates) {
  int people = 0;
  for (int row = 0; row < MemberTable.rowCount; ++row) {
    MemberRow m{};
    ASSERT_EQ(ReadMemberRecord(MemberFile, &m, 4, 1, row), 1);
    if (m.type == 2) continue;
    ++people;
    // Joined before the year's first postings, in the stored date form.
    EXPECT_EQ(std::string(m.dateJoined).size(), 8u) << m.lastName;
    EXPECT_LT(CompareDates(m.dateJoined, "20260101", DF_YYYYMMDD), 0) << m.lastName;
  }
  EXPECT_EQ(people, 3);
}

// Every member the sample holds saves again in its own dialog with only
// its remarks changed: the sample makes what its dialogs accept (a patrol
// with a passbook carries the date it was opened), and nothing else of the
// record moves.
TEST_F(SampleInstallTest, EachMemberSavesAgainInItsOwnDialog) {
  automation::ResetWindows();
  int saved = 0;
  for (int p = 0; p < MemberTable.rowCount; ++p) {
    const int row = MemberTable.byTypeName[static_cast<size_t>(p)];
    MemberRow before{};
    ASSERT_EQ(ReadMemberRecord(MemberFile, &before, 4, 1, row), 1);
    SCOPED_TRACE(std::string(before.lastName) + " " + before.subunit);
    int pos = p;
    const int remarksField = before.type == 2 ? IDC_SUB_REMARKS : IDC_MEM_REMARKS;
    const auto script = [&](HWND h) {
      SetField(h, remarksField, "typed");
      Click(h, IDOK);
    };
    if (before.type == 2)
      RunRecordDlg<CSubunitDlg>("Information", &pos, false, script);
    else if (before.type == 1)
      RunRecordDlg<CAdultDlg>("Information", &pos, false, script, [](CAdultDlg& d) { d.m_nMode = 1; });
    else
      RunRecordDlg<CScoutDlg>("Information", &pos, false, script);
    EXPECT_TRUE(automation::PendingExpectations().empty());
    MemberRow after{};
    ASSERT_EQ(ReadMemberRecord(MemberFile, &after, 4, 1, row), 1);
    EXPECT_STREQ(after.remarks, "typed") << "saved";
    std::memcpy(after.remarks, before.remarks, sizeof after.remarks);
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0) << "only the remarks changed";
    ++saved;
  }
  EXPECT_EQ(saved, 5);
  automation::ResetWindows();
}

// The year's folder holds its files and nothing else the program would
// not remove with the year: no folder of its own (the program's scratch
// folder is the program folder's), so that a deletion of the year leaves
// nothing behind.
TEST_F(SampleInstallTest, TheYearsFolderHoldsNoFolder) {
  for (const auto& e : std::filesystem::directory_iterator(home_ + "/fy2026"))
    EXPECT_FALSE(e.is_directory()) << e.path();
}

// A program folder given relative to the working folder is written into
// the configuration by its full path: a start from another working folder
// finds the year.
TEST(SampleInstall, ARelativeFolderIsConfiguredByItsFullPath) {
  char tmpl[] = "/tmp/kestrova-sample-XXXXXX";
  const std::string base = ::mkdtemp(tmpl);
  const std::filesystem::path kept = std::filesystem::current_path();
  std::filesystem::current_path(base);
  InstallOptions o;
  o.folder = "./books/";
  o.year = 2026;
  o.empty = true;
  const bool made = MakeInstallation(o);
  std::filesystem::current_path(kept);
  ASSERT_TRUE(made);
  std::ifstream in(base + "/books/config4.sl", std::ios::binary);
  const std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(config.find("Data Folder\t= 2026/" + base + "/books/fy2026\r\n"), std::string::npos) << config;
  EXPECT_EQ(config.find("./books"), std::string::npos) << config;
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

}  // namespace
