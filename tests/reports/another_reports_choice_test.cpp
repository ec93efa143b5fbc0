// Every report dialog that starts from a choice kept in the records (the
// accounts' and members' marks, the profit centres') after other reports
// chose otherwise: what the report is built from, and what it prints, is
// what the dialog showed as chosen when OK was pressed, whatever ran before.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RptDialogTest.h"
#include "common/TempFolder.h"
#include "reports/RegisterReport.h"
#include "reports/RptDriver.h"
#include "reports/RptInstall.h"
#include "res/resource.h"
#include "store/AcctGroup.h"
#include "store/TableQueries.h"

namespace {

// What a build was handed and what it printed.
struct Built {
  std::vector<int> accounts, members;
  std::vector<std::string> centres;
  std::string printout;
};
std::vector<Built> built;
std::map<int, RptBuilder> builders;

std::string PrintoutOf(const RptContext* c) {
  std::string text;
  std::FILE* f = std::fopen(c->tempName, "rb");
  char record[256];
  while (f && std::fread(record, 256, 1, f) == 1) {
    CutRptRecord(record);
    text += std::string(record) + "\n";
  }
  if (f) std::fclose(f);
  return text;
}

int RecordingBuilder(RptContext* c) {
  Built b;
  b.accounts.assign(AcctList.begin(), AcctList.begin() + AcctCount);
  b.members.assign(ScoutList.begin(), ScoutList.begin() + ScoutListCount);
  b.centres = RptCategory1List;
  const int result = builders.at(c->reportId)(c);
  built.push_back(b);
  return result;
}

int RecordingPreview(RptContext* c, int*) {
  if (!built.empty()) built.back().printout = PrintoutOf(c);
  return 1;
}

class AnotherReportsChoiceTest : public RptDialogTest {
 protected:
  void SetUp() override {
    RptDialogTest::SetUp();
    std::snprintf(TempFolder, sizeof TempFolder, "%s", fy.home().c_str());
    built.clear();
    builders.clear();
    ClearRptRegistry();
    InstallReports();
    SetRptPreviewer(RecordingPreview);
    // A second profit centre, so that one of them can be chosen alone.
    CAcctGroup fund;
    fund.SetName("Fund");
    fund.AddAccount(520);
    ASSERT_EQ(TheAcctGroupDBase().Add(fund), 1) << TheAcctGroupDBase().GetErrorText().GetString();
  }
  void TearDown() override {
    TempFolder[0] = '\0';
    SetRptPreviewer(nullptr);
    ClearRptRegistry();
    RptDialogTest::TearDown();
  }
  // Builds of report `id` go through RecordingBuilder.
  static void Record(int id) {
    if (!builders.count(id)) builders[id] = FindRptBuilder(id);
    RegisterRptBuilder(id, RecordingBuilder);
  }
  // Runs report `id` from the menu: `script` drives its dialog once, and
  // the dialog shown again after the preview is cancelled.
  static void RunReport(int id, const std::string& caption, std::function<void(HWND)> script) {
    Record(id);
    automation::OnDialog(caption, std::move(script), IDABORT);
    automation::OnDialog(caption, [](HWND h) { Click(h, IDCANCEL); }, IDABORT);
    ReportDriver(id, nullptr);
  }
  // The numbers of the accounts chosen in a list of "%d/..." entries.
  static std::vector<int> ChosenNumbers(HWND h, int id) {
    std::vector<int> out;
    for (const std::string& entry : Selected(h, id)) out.push_back(std::atoi(entry.c_str()));
    return out;
  }
  // The member rows the chosen entries of a passbook list stand for.
  static std::vector<int> ChosenRows(HWND h, int id) {
    std::vector<int> out;
    HWND list = GetDlgItem(h, id);
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
        out.push_back(static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return out;
  }
  // Other reports choose every account, every member and every profit
  // centre, each choice kept in the records for the next report.
  void EverythingChosenElsewhere() {
    RunReport(30, "Account Summary Report", [](HWND h) {
      Click(h, IDC_RPT_ACCOUNTS);  // all
      Click(h, IDOK);
    });
    RunReport(29, "Member Reserve Totals Report", [](HWND h) {
      Click(h, IDC_RPT_HOLDERS);  // all
      Click(h, IDOK);
    });
    RunReport(34, "Profit Center Report", [](HWND h) {
      Click(h, IDC_RPT_CENTERS);  // all
      Click(h, IDOK);
    });
    for (int r = 0; r < AcctTable.rowCount; ++r)
      ASSERT_TRUE(AcctTable.keys[static_cast<size_t>(r)].selected || AcctTable.keys[static_cast<size_t>(r)].status != 0);
    built.clear();
  }
  // No account, member or profit centre is marked chosen.
  static void NothingChosen() {
    for (int r = 0; r < AcctTable.rowCount; ++r) MarkAccountChosen(r, false);
    for (int r = 0; r < MemberTable.rowCount; ++r) MarkMemberChosen(r, false);
    ASSERT_EQ(TheAcctGroupDBase().SelectGroups(GroupNameList{}), 1);
    built.clear();
  }
};

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Each dialog that reads a kept choice, run twice with the same choice: on
// books where nothing else is marked chosen, and after other reports chose
// every account, member and profit centre. Both times the report is built
// from what the dialog showed as chosen, and prints the same.
TEST_F(AnotherReportsChoiceTest, EachDialogPrintsWhatItShowedAsChosen) {
  const char* const anna = " Smith, Anna";
  struct Row {
    int report;
    const char* caption;
    int accounts;          // the account list or combo box, 0 for none
    const char* account;   // the entry chosen in it alone, by its start
    int members;           // the passbook list, 0 for none
    int centres;           // the profit centre list, 0 for none
    bool fromRegister;     // opened by the Print button of 101's register
  } rows[] = {
      {4, "Detail Report", IDC_RPT_ACCT_LIST, "520/", 0, 0, false},
      {6, "Annual Budget Report", IDC_RPT_ACCT_LIST, "620/", 0, 0, false},
      {7, "Budget Status Report", IDC_RPT_ACCT_LIST, "620/", 0, 0, false},
      {30, "Account Summary Report", IDC_RPT_ACCT_LIST, "710/", 0, 0, false},
      {31, "Account Register Report", IDC_RPT_ACCT_LIST, "101/", 0, 0, false},
      {31, "Account Register Report", IDC_RPT_ACCT_LIST, nullptr, 0, 0, true},
      {9, "Member Income/Expense Totals Report", IDC_RPT_STMT_ACCTS, "520/", IDC_RPT_MEMBERS, 0, false},
      {17, "Member Transaction Details Report", IDC_RPT_STMT_ACCTS, "520/", IDC_RPT_MEMBERS, 0, false},
      {20, "Member Payment Details Report", IDC_RPT_STMT_ACCTS, "599/", IDC_RPT_MEMBERS, 0, false},
      {29, "Member Reserve Totals Report", 0, nullptr, IDC_RPT_MEMBERS, 0, false},
      {11, "Income/Expense Comparisons Report", IDC_RPT_STMT_ACCTS, "710/", IDC_RPT_MEMBERS, 0, false},
      {22, "Payment Collection Form", IDC_RPT_SCHED_LIST, "599/", 0, 0, false},
      {33, "Personal Savings Cards", IDC_RPT_STMT_ACCTS, "599/", IDC_RPT_MEMBERS, 0, false},
      {21, "Scheduled Payment Status Report", IDC_RPT_ACCT_COMBO, "599/", 0, 0, false},
      {34, "Profit Center Report", 0, nullptr, 0, IDC_RPT_CENTER_LIST, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.caption) + (row.fromRegister ? ", from the register" : ""));
    std::vector<Built> runs;
    for (const bool elsewhere : {false, true}) {
      SCOPED_TRACE(elsewhere ? "after everything was chosen elsewhere" : "with nothing else chosen");
      if (elsewhere) EverythingChosenElsewhere();
      else NothingChosen();
      std::vector<int> accounts, members;
      std::vector<std::string> centres;
      const auto script = [&](HWND h) {
        if (row.accounts == IDC_RPT_ACCT_COMBO) {
          HWND box = GetDlgItem(h, row.accounts);
          const int at = static_cast<int>(SendMessage(box, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(row.account)));
          ASSERT_GE(at, 0) << row.account;
          EXPECT_TRUE(automation::ChooseItem(box, at));
          automation::PumpUntilIdle();
          accounts = {std::atoi(row.account)};
        } else if (row.accounts) {
          if (row.account) {
            std::vector<std::string> chosen;
            for (const std::string& entry : Entries(h, row.accounts))
              if (entry.rfind(row.account, 0) == 0) chosen.push_back(entry);
            ASSERT_EQ(chosen.size(), 1u) << row.account;
            Select(h, row.accounts, {});
            Select(h, row.accounts, chosen);
          }
          accounts = ChosenNumbers(h, row.accounts);
        }
        if (row.members) {
          Select(h, row.members, {});
          Select(h, row.members, {anna});
          members = ChosenRows(h, row.members);
        }
        if (row.centres) {
          Select(h, row.centres, {});
          Select(h, row.centres, {"Fund"});
          centres = Selected(h, row.centres);
        }
        Click(h, IDOK);
      };
      if (row.fromRegister) {
        Record(31);
        automation::OnDialog(row.caption, script, IDABORT);
        automation::OnDialog(row.caption, [](HWND h) { Click(h, IDCANCEL); }, IDABORT);
        PrintAccountRegister(101, '1');
        // The dialog showed the register's account alone.
        EXPECT_EQ(accounts, std::vector<int>{101});
      } else {
        RunReport(row.report, row.caption, script);
      }
      ASSERT_EQ(built.size(), 1u);
      const Built& b = built[0];
      if (row.accounts) {
        EXPECT_EQ(Sorted(b.accounts), Sorted(accounts));
      }
      if (row.members) {
        EXPECT_EQ(Sorted(b.members), Sorted(members));
      }
      if (row.centres) {
        EXPECT_EQ(b.centres, centres);
      }
      EXPECT_NE(b.printout, "");
      runs.push_back(b);
    }
    EXPECT_EQ(runs[1].printout, runs[0].printout);
  }
}

}  // namespace
