// What the report pickers keep of the treasurer's choice, in a year a later
// one was rolled over from: the accounts, members and profit centres
// chosen are where the next report starts, no figure the later year opened
// with, so keeping them tells the later year nothing, and a change of the
// books made after them in the same run is told as ever.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "RptDialogTest.h"
#include "common/ConfigFile.h"
#include "reports/AccountParams.h"
#include "reports/MemberParams.h"
#include "res/resource.h"
#include "store/AcctClass.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "store/TransStore.h"
#include "store/YearFiles.h"

namespace {

class RptPickersTest : public RptDialogTest {
 protected:
  void SetUp() override {
    RptDialogTest::SetUp();
    // FY2009 was rolled over from the loaded FY2008.
    const std::string later = fy.home() + "/fy2009";
    std::filesystem::create_directories(later);
    std::ofstream(later + "/" + YearFileName(*YearFileOfPath(TransPath), "09"), std::ios::binary);
    for (const auto& [year, folder] : {std::pair<const char*, std::string>{"2008", fy.folder()},
                                       std::pair<const char*, std::string>{"2009", later}}) {
      FiscalYearNode* node = FindYearNode(year, 1, &YearList);
      std::snprintf(node->folder, sizeof node->folder, "%s", folder.c_str());
    }
    ASSERT_EQ(SortYearList(), 1);
  }
  void TearDown() override {
    FreeYearList();
    RptDialogTest::TearDown();
  }
  // A refund of 40.00 from checking to fundraising, dated December 20.
  static void Refund() {
    auto d = std::make_unique<TransactionDetail>();
    TransactionRecord& t = fixture::StartTransaction(*d, NextTransId++, 11, "20081220", -1, 4000, "1003", "Refund");
    d->lines[0].account = 520;
    d->lines[0].amount = 4000;
    d->lines[0].factor = SignedAmountByType('A', -1, 520);
    ASSERT_EQ(AddTransaction(&t, d->lines, d->splits, d->shares), 1);
  }
};

TEST_F(RptPickersTest, AReportsChoiceTellsTheLaterYearNothingAndTheNextChangeIsTold) {
  // Dues Status with nothing typed, Member Transaction Details and the
  // Profit Center Report, each choice kept for the next report.
  EXPECT_EQ(Run(14, "Dues Status Report", [&](HWND h) { Click(h, IDOK); },
                [](RptContext* ctx) { return GetRpt21Params(ctx, 599); }),
            1);
  EXPECT_EQ(fixture::FiscalYear::Account(599).selected, 1);
  EXPECT_EQ(Run(17, "Member Transaction Details Report", [&](HWND h) {
    Select(h, IDC_RPT_MEMBERS, {" Smith, Anna"});
    Select(h, IDC_RPT_STMT_ACCTS, {"520/Fundraising"});
    Click(h, IDOK);
  }, GetRpt17Params), 1);
  EXPECT_EQ(Run(34, "Profit Center Report", [&](HWND h) {
    Select(h, IDC_RPT_CENTER_LIST, {"Camp"});
    Click(h, IDOK);
  }, GetRpt34Params), 1);
  EXPECT_TRUE(automation::PendingExpectations().empty());

  // Then the books change: told, and told again at the next change.
  for (int i = 0; i < 2; ++i) {
    automation::ExpectMessageBox("Information", "FY09 opens with FY08's closing figures", IDOK);
    Refund();
    EXPECT_TRUE(automation::PendingExpectations().empty()) << i;
  }
}

}  // namespace
