// A member deleted while the books keep the member's reserve (converted
// books keep so Ben's 50.00 in the camp reserve 710): every report that
// parts a reserve account among its members and the unit's share (the
// account summary, the income/expense comparisons), and the report of the
// members' reserves, names that reserve as the deleted member's, never as
// the unit's own.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FinReportTestSupport.h"
#include "reports/ComparisonsReport.h"
#include "reports/MemberStatements.h"
#include "store/MemberStore.h"
#include "store/RecIO.h"
#include "support/WrittenApart.h"

namespace {

class KeptReservesTest : public FinReportTest {
 protected:
  void SetUp() override {
    FinReportTest::SetUp();
    MemberRow ben;
    ASSERT_EQ(ReadMemberRecord(MemberFile, &ben, 4, 0, fixture::kBen), 1);
    ben.status = kStatusDeleted;
    ASSERT_TRUE(WriteMemberRecord(Apart(), MemberFile, &ben, fixture::kBen));
    ASSERT_EQ(year_->Reopen(), 1);
    ASSERT_EQ(AllocRptTables(1), 1);
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  }
};

std::string Figures(long long opening, long long net) {
  return "{3} {9r}" + FormatRptAmount(opening, 9) + "{3} {9r}" + FormatRptAmount(net, 9) + "{3} {9r}" +
         FormatRptAmount(opening + net, 9);
}

std::string Figures8(long long opening, long long net) {
  return "{3} {8r}" + FormatRptAmount(opening, 8) + "{3} {8r}" + FormatRptAmount(net, 8) + "{3} {8r}" +
         FormatRptAmount(opening + net, 8);
}

TEST_F(KeptReservesTest, EveryReportOfTheReservesNamesTheDeletedMembersOwn) {
  const struct {
    const char* report;
    std::function<void()> build;
    std::vector<std::string> lines;  // each printed once
  } rows[] = {
      {"the account summary with the passbook reserve details",
       [this] {
         Choose({710});
         RptOptionE = 'Y';
         Build(30, BuildAccountSummaryReport);
       },
       // The unit's share is what is left of 710's 80.00 and its 20.00
       // spent once Anna's and Ben's are taken.
       {"{3} {27} Smith, Anna" + Figures(3000, 0) + "{1} ", "{3} {27}Jones, Ben (deleted)" + Figures(5000, 0) + "{1} ",
        "{3} {27}Troop Share" + Figures(0, -2000)}},
      {"the member reserve totals, Anna's asked for",
       [this] {
         RptContext* c = Run(29);
         ScoutListCount = 1;
         ScoutList[0] = fixture::kAnna;
         RptOptionG = 3;
         RptOptionB = 1;
         ASSERT_EQ(BuildMemberStatements(c), 1);
       },
       {"{F1}Jones, Ben (deleted){F4}", "{4}710{26}Camp Reserve" + Figures8(5000, 0) + "{1} ",
        "Kept as the deleted member's: held for the member, not the Troop's Share."}},
      {"the income/expense comparisons of the camp reserve, Anna's asked for",
       [this] {
         Choose({710});
         ScoutListCount = 1;
         ScoutList[0] = fixture::kAnna;
         RptOptionD = 1;
         RptOrder = 'N';
         RptOptionE = 'N';
         RptOptionG = 0;
         std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
         std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
         Build(11, BuildIncExpComparisonsReport);
       },
       // The unit's net is 710's 20.00 spent less Anna's and Ben's
       // reserves, as it was while Ben was a member.
       {"Kept as the deleted member's: held for the member, not the Troop's Share.",
        "{28}Jones, Ben (deleted) {2} {8r}" + FormatRptAmount(5000, 8) + "{1} ",
        "{28r}Passbook Totals: {2} {8r}" + FormatRptAmount(8000, 8) + "{1} ",
        "{28r}Net Troop Activity:{2} {8r}" + FormatRptAmount(-10000, 8) + "{1} "}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.report);
    r.build();
    for (const std::string& line : r.lines) EXPECT_EQ(RecordsWith(line).size(), 1u) << line << "\n"
                                                                                  << testing::PrintToString(Records());
  }
}

}  // namespace
