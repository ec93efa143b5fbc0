// The report file on a full disk (a file size limit): whatever record the
// writes fail at, every builder stops there. When a page end failed first,
// the engine has shown its "Flushing page" and the builder adds no write
// failure of its own.
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "RptYear.h"
#include "reports/MemberStatements.h"
#include "reports/ProfitCenterReport.h"
#include "reports/RegisterReport.h"
#include "reports/RosterReport.h"
#include "reports/RptAddress.h"
#include "reports/RptFonts.h"
#include "reports/ScheduleReports.h"
#include "store/AcctGroup.h"

namespace {

// Runs the report builders against a file size limit. SetUp fills the books and answers message
// boxes, BuildLimited runs one builder under a limit and returns the boxes it showed, and the test
// judges a builder by the order and text of those boxes.
class RptWriteFailureTest : public RptYearTest {
 protected:
  void SetUp() override {
    RptYearTest::SetUp();
    AddDuesYear();
    // One group for each account. The profit center case below picks its groups by these four
    // names, so the two lists must agree.
    for (auto [name, account] : {std::pair{"Fundraiser", 520}, std::pair{"Dues", 599}, std::pair{"Camping", 620},
                                 std::pair{"Idle", 201}}) {
      // A new object on each pass, so that every group holds just its own account.
      CAcctGroup group;
      group.SetName(name);
      group.AddAccount(account);
      ASSERT_EQ(TheAcctGroupDBase().Add(group), 1);
    }
    // Writes past the limit fail instead of ending the program.
    ::signal(SIGXFSZ, SIG_IGN);
    // Every failing build shows a box, and no one is there to press OK.
    automation::AlwaysAnswer("", "", IDOK);
  }
  void TearDown() override {
    automation::ClearResponder();
    RptYearTest::TearDown();
  }
  // Builds with the report file limited to `bytes`; the boxes shown.
  std::vector<std::string> BuildLimited(RptBuilder builder, RptContext* c, rlim_t bytes, int* result) {
    // The log keeps the boxes of earlier builds too; only entries from this index on belong to
    // this one.
    const std::size_t before = automation::ModalLog().size();
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays, as a process without privileges could
    // not raise it again to restore the old one. The limit holds for the whole process, so it is
    // put back right after the builder returns.
    rlimit limited = old;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    *result = builder(c);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::vector<std::string> shown;
    const auto& log = automation::ModalLog();
    // Log order is kept, so the first element is the failure that was reported first.
    for (std::size_t i = before; i < log.size(); ++i)
      if (log[i].kind == "messagebox") shown.push_back(log[i].text);
    return shown;
  }
  // Chooses every row of the member table, starting the list afresh on each call.
  void Everyone() {
    ScoutListCount = 0;
    for (int row = 0; row < MemberTable.rowCount; ++row) ScoutList[static_cast<std::size_t>(ScoutListCount++)] = row;
  }
  void Year() {
    std::snprintf(RptFirstDate, sizeof RptFirstDate, "20080101");
    std::snprintf(RptSecondDate, sizeof RptSecondDate, "20081231");
  }
};

// Each report is built at 11 page heights (1.2 to 2.2) with 4 limits, 44 builds in all, since the
// record at which a write fails depends on both.
TEST_F(RptWriteFailureTest, ABuilderStopsAtAFailedPageEnd) {
  struct Case {
    int id, width;
    RptBuilder builder;
    std::function<void()> setup;
  };
  // The setups are stored here and run later, once for each build, after Run has made the context.
  const std::vector<Case> cases = {
      {31, kRptPortraitWidth, BuildAccountRegisterReport,
       [&] {
         ChooseAccounts({101, 201, 520, 599, 620});
         Year();
         RptOrder = 'N';
         RptTransOrder = 'D';
         RptOptionB = 1;
         RptOptionG = 0;
         RptOptionH = 1;
       }},
      {34, kRptLandscapeWidth, BuildProfitCenterReport,
       [&] {
         RptCategory1List = {"Fundraiser", "Dues", "Camping", "Idle"};
         Year();
         RptOptionC = 1;
         RptOptionH = 7;
         RptOptionG = 0;
       }},
      {21, kRptPortraitWidth, BuildPaymentStatusReport,
       [&] {
         ChooseAccounts({599});
         std::snprintf(RptSecondDate, sizeof RptSecondDate, "20080331");
         RptOptionD = 1 | 2;
         RptOrder = 'Y';
         RptOptionG = 0;
       }},
      {32, kRptLandscapeWidth, BuildScheduleTrackerReport,
       [&] {
         ChooseAccounts({599});
         std::snprintf(RptSecondDate, sizeof RptSecondDate, "20080331");
         RptOptionD = 1 | 2;
         RptOrder = 'Y';
         RptOptionG = 0;
       }},
      {28, kRptPortraitWidth, BuildScheduleListReport,
       [&] {
         RptOrder = 'A';
         RptOptionE = 'Y';
         RptOptionG = 0;
       }},
      {8, kRptPortraitWidth, BuildRosterReport,
       [&] {
         RptOptionD = 1 | 2;
         RptOrder = 'Y';
         RptOptionG = 0;
         RptOptionH = 0;
       }},
      {10, kRptPortraitWidth, BuildPassbookBalancesReport,
       [&] {
         RptOptionD = 1 | 2 | 4;
         RptOrder = 'Y';
         RptOptionG = 0;
         Year();
       }},
  };
  std::vector<Case> statements;
  // The four statements share a builder and differ only in the id given to Run. The setup does not
  // use the loop's id, which is gone by the time it runs.
  for (int id : {9, 17, 20, 29})
    statements.push_back({id, kRptPortraitWidth, BuildMemberStatements, [&] {
                            Everyone();
                            ChooseAccounts({520, 599, 620, 710});
                            Year();
                            std::memset(RptAddressLines, 0, sizeof RptAddressLines);
                            RptOptionG = 3;
                            RptOrder = 'N';
                            RptOptionA = 1;
                            RptOptionB = 1;
                            RptOptionH = 1;
                          }});
  std::vector<Case> all = cases;
  all.insert(all.end(), statements.begin(), statements.end());
  for (const Case& k : all) {
    SCOPED_TRACE("report " + std::to_string(k.id));
    bool pageEndFailed = false;
    // Short pages, so that page ends come often; the writes fail at one of
    // the first four flushes of the file's buffer.
    for (float page = 1.2f; page < 2.25f; page += 0.1f)
      for (rlim_t blocks : {0, 1, 2, 3}) {
        RptContext* c = Run(k.id, k.width);
        k.setup();
        // Makes the space between the margins equal to page: with a paper height of 11 and a top
        // margin of 1, a page of 1.2 gives a bottom margin of 8.8.
        c->bottomMargin = c->paperHeight - c->topMargin - page;
        ASSERT_TRUE(CreateRptFonts(c, 100));
        int result = 1;
        const auto shown = BuildLimited(k.builder, c, blocks * 4096, &result);
        if (shown.empty()) continue;  // the report fitted under the limit
        // When another box came first, a record's write failed before any page end, and the
        // builder's own message is right.
        if (shown.front().find("Flushing page") == std::string::npos) continue;
        pageEndFailed = true;
        for (const std::string& text : shown)
          EXPECT_EQ(text.find("Failed"), std::string::npos) << text << " (page " << page << ", " << blocks << ")";
      }
    // Without this, a report whose page ends never failed first would pass with nothing checked.
    EXPECT_TRUE(pageEndFailed);
  }
}

}  // namespace
