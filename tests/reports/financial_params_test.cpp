// The financial reports' parameter dialogs on the fixture year: defaults and
// remembered keys, the slots set on OK, the checks in order with their
// texts, the month field, resizing, and the account picker's cycle and its
// flags in the account records.
#include <cstdlib>

#include "RptDialogTest.h"
#include "common/Dates.h"
#include "reports/AccountParams.h"
#include "reports/FinancialParams.h"
#include "reports/MemberParams.h"
#include "reports/RptParams.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"

namespace {

class FinancialParamsTest : public RptDialogTest {};

TEST_F(FinancialParamsTest, DefaultsSlotsAndRememberedKeys) {
  // Report 1 opens with its defaults and hands the choices to the builder.
  std::string month;
  RptOptionA = RptOptionB = RptOptionC = 9;
  EXPECT_EQ(Run(1, "Monthly Income/Expense Report", [&](HWND h) {
    month = FieldText(h, IDC_RPT_MONTH);
    EXPECT_TRUE(Checked(h, IDC_RPT_NO_TRANS));
    EXPECT_FALSE(Checked(h, IDC_RPT_ZERO_NET));
    EXPECT_FALSE(Checked(h, IDC_RPT_BUDGETS));
    EXPECT_TRUE(Checked(h, IDC_RPT_BY_NUMBER));
    SetField(h, IDC_RPT_MONTH, "mar");
    FocusThrough(h, IDC_RPT_MONTH, IDC_RPT_NO_TRANS);
    Check(h, IDC_RPT_BUDGETS, true);
    Click(h, IDC_RPT_BY_NAME);
    Click(h, IDOK);
  }, GetRpt1Params), 1);
  EXPECT_EQ(month.size(), 3u);
  EXPECT_EQ(RptMonth, 2);
  EXPECT_EQ(RptFirstMonth, FiscalFirstMonth);
  EXPECT_EQ(RptOrder, 'A');
  EXPECT_EQ(RptOptionA, 1);
  EXPECT_EQ(RptOptionB, 0);
  EXPECT_EQ(RptOptionC, 1);
  EXPECT_EQ(ctx_.lineWidth, kRptPortraitWidth);
  EXPECT_EQ(Key("RPT1", 'B'), "Y");
  EXPECT_EQ(Key("RPT1", 'C'), "A");
  EXPECT_EQ(Key("RPT1", 'E'), "Y");
  EXPECT_EQ(std::string(RptDates.GetSecondDate(DF_YYYYMMDD)), "20080331");

  // Reopened: the remembered values; Cancel stores nothing.
  EXPECT_EQ(Run(1, "Monthly Income/Expense Report", [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_RPT_MONTH), "Mar");
    EXPECT_TRUE(Checked(h, IDC_RPT_BUDGETS));
    EXPECT_TRUE(Checked(h, IDC_RPT_BY_NAME));
    Check(h, IDC_RPT_BUDGETS, false);
    Click(h, IDCANCEL);
  }, GetRpt1Params), 0);
  EXPECT_EQ(Key("RPT1", 'E'), "Y");

  // Report 3 is always wide; report 18 takes any letter but 'A' as by number.
  EXPECT_EQ(Run(3, "Annual Income/Expense Report", [&](HWND h) { Click(h, IDOK); }, GetRpt3Params), 1);
  EXPECT_EQ(ctx_.lineWidth, kRptLandscapeWidth);
  EXPECT_EQ(RptOrder, 'N');
  EXPECT_EQ(Key("RPT3", 'A'), "Y");
  PutKey("RPT18", 'A', "Q");
  EXPECT_EQ(Run(18, "Account List Report", [&](HWND h) {
    EXPECT_TRUE(Checked(h, IDC_RPT_BY_NUMBER));
    Click(h, IDOK);
  }, GetRpt18Params), 1);
  EXPECT_EQ(Key("RPT18", 'A'), "N");
  EXPECT_EQ(ctx_.lineWidth, kRptPortraitWidth);
}

TEST_F(FinancialParamsTest, MonthFieldNumbersCaseAndSpinner) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {{"12", "Dec"}, {"3", "Mar"}, {"jan", "Jan"}, {"13", "13"}, {"0", "0"}};
  Run(1, "Monthly Income/Expense Report", [&](HWND h) {
    for (const Case& c : cases) {
      SetField(h, IDC_RPT_MONTH, c.typed);
      FocusThrough(h, IDC_RPT_MONTH, IDC_RPT_NO_TRANS);
      EXPECT_EQ(FieldText(h, IDC_RPT_MONTH), c.shown) << c.typed;
    }
    // Up from December wraps to January, down from January to December.
    HWND spin = GetDlgItem(h, IDC_RPT_MONTH_SPIN);
    SetField(h, IDC_RPT_MONTH, "Dec");
    FocusThrough(h, IDC_RPT_MONTH, IDC_RPT_NO_TRANS);
    RECT arrows;
    GetClientRect(spin, &arrows);
    automation::Click(spin, POINT{arrows.right / 2, 2});  // the upper arrow
    automation::PumpUntilIdle();
    EXPECT_EQ(FieldText(h, IDC_RPT_MONTH), "Jan");
    automation::Click(spin, POINT{arrows.right / 2, arrows.bottom - 3});  // the lower arrow
    automation::PumpUntilIdle();
    EXPECT_EQ(FieldText(h, IDC_RPT_MONTH), "Dec");
    // The bar takes no focus, so no key gives its end: the message stands in.
    SendMessage(h, WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(spin));
    EXPECT_EQ(FieldText(h, IDC_RPT_MONTH), "Jan");
    // "13" fails the month check and the dialog stays.
    SetField(h, IDC_RPT_MONTH, "13");
    automation::ExpectMessageBox("", "Accounting Month", IDOK);
    Click(h, IDOK);
    EXPECT_TRUE(IsWindow(h));
    Click(h, IDCANCEL);
  }, GetRpt1Params);
}

// Enter confirms with the focus still in the month field: a month typed in
// lower case is taken there as the mouse's OK takes it.
TEST_F(FinancialParamsTest, ALowerCaseMonthIsTakenWithEnter) {
  for (const char* typed : {"mar", "MAR", "3"}) {
    RptMonth = -1;
    EXPECT_EQ(Run(1, "Monthly Income/Expense Report", [&](HWND h) {
      SetField(h, IDC_RPT_MONTH, typed);
      SetFocus(GetDlgItem(h, IDC_RPT_MONTH));
      automation::PumpUntilIdle();
      automation::PressKey(VK_RETURN);
      automation::PumpUntilIdle();
    }, GetRpt1Params), 1) << typed;
    EXPECT_EQ(RptMonth, 2) << typed;
  }
}

// The month typed key by key over the selected text, then one Enter: the
// dialog takes it and closes, whatever the letter case.
TEST_F(FinancialParamsTest, AMonthTypedAsKeysIsTakenWithOneEnter) {
  struct Case {
    const char* typed;
    int month;
  } cases[] = {{"mar", 2}, {"MAR", 2}, {"jAn", 0}, {"12", 11}};
  for (const Case& c : cases) {
    RptMonth = -1;
    std::string shown;
    EXPECT_EQ(Run(1, "Monthly Income/Expense Report", [&](HWND h) {
      SetFocus(GetDlgItem(h, IDC_RPT_MONTH));
      automation::PumpUntilIdle();
      automation::PressKey(VK_HOME);
      automation::PressKey(VK_END, true);
      automation::TypeText(c.typed);
      automation::PressKey(VK_RETURN);
      automation::PumpUntilIdle();
      if (IsWindow(h)) shown = FieldText(h, IDC_RPT_MONTH);  // still open: what it shows
    }, GetRpt1Params), 1) << c.typed << " left the dialog open showing " << shown;
    EXPECT_EQ(RptMonth, c.month) << c.typed;
  }
}

TEST_F(FinancialParamsTest, StatementAndSummaryDateChecks) {
  // An "As of" date outside the year is refused; inside it is the slot.
  EXPECT_EQ(Run(2, "Financial Statement", [&](HWND h) {
    SetField(h, IDC_RPT_ASOF, "01/15/09");
    automation::ExpectMessageBox("Warning", "As of Date", IDOK);
    Click(h, IDOK);
    SetField(h, IDC_RPT_ASOF, "06/30/08");
    Click(h, IDOK);
  }, GetRpt2Params), 1);
  EXPECT_STREQ(RptSecondDate, "20080630");
  EXPECT_EQ(RptOptionB, 1);
  EXPECT_EQ(RptOptionA, 0);

  // Report 30: the account check comes before the dates; a second date
  // before the first is refused.
  EXPECT_EQ(Run(30, "Account Summary Report", [&](HWND h) {
    Select(h, IDC_RPT_ACCT_LIST, {});
    SetField(h, IDC_RPT_FROM, "13/45/08");
    automation::ExpectMessageBox("Warning", "Accounts:  No accounts were selected", IDOK);
    Click(h, IDOK);
    Select(h, IDC_RPT_ACCT_LIST, {"101/Checking"});
    SetField(h, IDC_RPT_FROM, "05/01/08");
    SetField(h, IDC_RPT_TO, "04/01/08");
    automation::ExpectMessageBox("Warning", "Second Date", IDOK);
    Click(h, IDOK);
    SetField(h, IDC_RPT_TO, "05/31/08");
    Check(h, IDC_RPT_RES_DETAIL, true);
    Click(h, IDOK);
  }, GetRpt30Params), 1);
  EXPECT_STREQ(RptFirstDate, "20080501");
  EXPECT_STREQ(RptSecondDate, "20080531");
  EXPECT_EQ(RptOptionE, 'Y');
  ASSERT_EQ(AcctCount, 1);
  EXPECT_EQ(AcctList[0], 101);
}

// A report's filled date clicked once and typed over takes the date typed,
// a four-digit year whole: the statement's "As of" and a summary's range.
TEST_F(FinancialParamsTest, ADateTypedOverAFilledFieldAfterOneClickIsTheDateTaken) {
  const struct {
    int report;
    const char* caption;
    int (*launcher)(RptContext*);
    int field;
    const char* typed;
    const char* taken;
    const char* kept;  // the first or the second date
  } cases[] = {
      {2, "Financial Statement", GetRpt2Params, IDC_RPT_ASOF, "05/31/08", "20080531", RptSecondDate},
      {2, "Financial Statement", GetRpt2Params, IDC_RPT_ASOF, "4/30/2008", "20080430", RptSecondDate},
      {30, "Account Summary Report", GetRpt30Params, IDC_RPT_FROM, "02/01/2008", "20080201", RptFirstDate},
      {30, "Account Summary Report", GetRpt30Params, IDC_RPT_TO, "3/1/08", "20080301", RptSecondDate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Run(c.report, c.caption, [&](HWND h) {
      if (c.report == 30) Select(h, IDC_RPT_ACCT_LIST, {"101/Checking"});
      EXPECT_FALSE(FieldText(h, c.field).empty()) << "a filled date";
      Click(h, c.field);
      automation::TypeText(c.typed);
      automation::PumpUntilIdle();
      Click(h, IDOK);
    }, c.launcher), 1);
    EXPECT_STREQ(c.kept, c.taken);
  }
}

TEST_F(FinancialParamsTest, MissingDataWarnsWithoutADialog) {
  // Only deleted budgets: reports 6 and 7 have nothing to show.
  for (int r = 0; r < BudgetTable.rowCount; ++r) BudgetTable.keys[static_cast<size_t>(r)].status = 2;
  automation::ExpectMessageBox("Warning", "No budgets are defined yet", IDOK);
  EXPECT_EQ(Run(6, "Annual Budget Report", [](HWND) { ADD_FAILURE() << "dialog shown"; }, GetRpt6Params), 0);
  automation::ExpectMessageBox("Warning", "No budgets are defined yet", IDOK);
  EXPECT_EQ(GetRpt7Params(&ctx_), 0);
  // Without income and expense accounts reports 1 and 3 warn; an income
  // account alone is enough.
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    AcctKey& k = AcctTable.keys[static_cast<size_t>(r)];
    if (k.number == 520 || k.number == 599 || k.number == 620) k.status = 2;
  }
  automation::ExpectMessageBox("Warning", "No income/expense accounts are defined yet", IDOK);
  EXPECT_EQ(GetRpt1Params(&ctx_), 0);
  automation::ExpectMessageBox("Warning", "No income/expense accounts are defined yet", IDOK);
  EXPECT_EQ(GetRpt3Params(&ctx_), 0);
  automation::ClearDialogRules();
  for (int r = 0; r < AcctTable.rowCount; ++r)
    if (AcctTable.keys[static_cast<size_t>(r)].number == 520) AcctTable.keys[static_cast<size_t>(r)].status = 0;
  EXPECT_TRUE(SelectAcctsByClass(1));
  EXPECT_EQ(Type1Count, 1);
  EXPECT_EQ(Type2Count, 0);
}

TEST_F(FinancialParamsTest, CandidateGroupsFollowTheClassTable) {
  ASSERT_TRUE(SelectAcctsByClass(2));
  // Assets in class order (cash, checking, savings, other asset), then the
  // liabilities; reserve and system accounts never count.
  std::vector<int> assets(Type1Acts.begin(), Type1Acts.begin() + Type1Count);
  std::vector<int> liabilities(Type2Acts.begin(), Type2Acts.begin() + Type2Count);
  EXPECT_EQ(assets, (std::vector<int>{1, 101, 201, 399}));
  EXPECT_EQ(liabilities, (std::vector<int>{401}));
  ASSERT_TRUE(SelectAcctsByClass(1));
  EXPECT_EQ(std::vector<int>(Type1Acts.begin(), Type1Acts.begin() + Type1Count), (std::vector<int>{520, 599}));
  EXPECT_EQ(std::vector<int>(Type2Acts.begin(), Type2Acts.begin() + Type2Count), (std::vector<int>{620}));
}

TEST_F(FinancialParamsTest, AccountPickerCyclesAndStoresFlags) {
  // Account 10 beside account 1: the "%d/" prefix keeps them apart.
  AccountRecord ten;
  ten.number = 10;
  std::snprintf(ten.name, sizeof ten.name, "Cash Box");
  ASSERT_EQ(AddAcct(&ten, nullptr, 0, nullptr, nullptr), 1);
  const std::vector<std::string> none;
  std::vector<std::string> all;
  EXPECT_EQ(Run(6, "Annual Budget Report", [&](HWND h) {
    all = Entries(h, IDC_RPT_ACCT_LIST);
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), none);  // no stored flags yet
    Click(h, IDC_RPT_ACCOUNTS);
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), all);
    Click(h, IDC_RPT_ACCOUNTS);
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), none);
    automation::ExpectMessageBox("Warning", "Accounts:  No accounts were selected", IDOK);
    Click(h, IDOK);
    Select(h, IDC_RPT_ACCT_LIST, {"1/Petty Cash", "620/Camping"});
    Click(h, IDOK);
  }, GetRpt6Params), 1);
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], "1/Petty Cash");
  EXPECT_EQ(all[1], "10/Cash Box");
  EXPECT_EQ(ctx_.lineWidth, kRptLandscapeWidth);
  ASSERT_EQ(AcctCount, 2);
  EXPECT_EQ(AcctList[0], 1);
  EXPECT_EQ(AcctList[1], 620);
  EXPECT_EQ(fixture::FiscalYear::Account(1).selected, 1);
  EXPECT_EQ(fixture::FiscalYear::Account(10).selected, 0);
  EXPECT_EQ(fixture::FiscalYear::Account(620).selected, 1);

  // Another report's list starts from the stored selection; the third
  // press gives it back.
  Run(7, "Budget Status Report", [&](HWND h) {
    const std::vector<std::string> stored = {"1/Petty Cash", "620/Camping"};
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), stored);
    Click(h, IDC_RPT_ACCOUNTS);
    Click(h, IDC_RPT_ACCOUNTS);
    Click(h, IDC_RPT_ACCOUNTS);
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), stored);
    Click(h, IDCANCEL);
  }, GetRpt7Params);
}

// The marks go into the account records, which a rollover carries into
// the next year. A dialog that lists some accounts (Dues Status its one
// scheduled account, the member statements the income, expense and reserve
// ones) changes the marks of those alone and takes no other as its choice:
// every account chosen for Budget Status stays chosen, in the records too.
TEST_F(FinancialParamsTest, APickerOfSomeAccountsLeavesTheOthersMarks) {
  std::vector<std::string> all;
  EXPECT_EQ(Run(7, "Budget Status Report", [&](HWND h) {
    Click(h, IDC_RPT_ACCOUNTS);  // all
    all = Selected(h, IDC_RPT_ACCT_LIST);
    Click(h, IDOK);
  }, GetRpt7Params), 1);
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(Run(14, "Dues Status Report", [&](HWND h) { Click(h, IDOK); },
                [](RptContext* ctx) { return GetRpt21Params(ctx, 599); }), 1);
  EXPECT_EQ(AcctList[0], 599);

  std::vector<std::string> listed, chosen;
  EXPECT_EQ(Run(17, "Member Transaction Details Report", [&](HWND h) {
    listed = Entries(h, IDC_RPT_STMT_ACCTS);
    chosen = Selected(h, IDC_RPT_STMT_ACCTS);
    Select(h, IDC_RPT_MEMBERS, {Entries(h, IDC_RPT_MEMBERS).front()});
    Click(h, IDOK);
  }, GetRpt17Params), 1);
  EXPECT_EQ(chosen, listed);
  // The statement covers what it listed, not every account Budget Status chose.
  std::vector<std::string> covered;
  for (int i = 0; i < AcctCount; ++i)
    for (const std::string& entry : listed)
      if (std::atoi(entry.c_str()) == AcctList[static_cast<size_t>(i)]) covered.push_back(entry);
  EXPECT_EQ(AcctCount, static_cast<int>(listed.size()));
  EXPECT_EQ(covered, listed);

  std::vector<std::string> reopened;
  Run(7, "Budget Status Report", [&](HWND h) {
    reopened = Selected(h, IDC_RPT_ACCT_LIST);
    Click(h, IDCANCEL);
  }, GetRpt7Params);
  EXPECT_EQ(reopened, all);
  for (const std::string& entry : all)
    EXPECT_EQ(fixture::FiscalYear::Account(std::atoi(entry.c_str())).selected, 1) << entry;
}

TEST_F(FinancialParamsTest, PickerWriteFailureIsShownOnceAndTheReportStillRuns) {
  // The account file is read-only: the flags cannot be stored.
  std::FILE* saved = AcctFile;
  AcctFile = std::fopen(AcctPath, "rb");
  automation::ExpectMessageBox("Warning", "account", IDOK);
  EXPECT_EQ(Run(6, "Annual Budget Report", [&](HWND h) {
    Select(h, IDC_RPT_ACCT_LIST, {"101/Checking"});
    Click(h, IDOK);
  }, GetRpt6Params), 1);
  std::fclose(AcctFile);
  AcctFile = saved;
  EXPECT_EQ(AcctCount, 1);
}

TEST_F(FinancialParamsTest, ResizingKeepsTheMinimumAndIsRememberedOnOk) {
  RECT opened{}, grown{}, shrunk{};
  RECT listOpened{}, listGrown{};
  Run(6, "Annual Budget Report", [&](HWND h) {
    opened = WindowSize(h);
    listOpened = WindowSize(GetDlgItem(h, IDC_RPT_ACCT_LIST));
    SetWindowPos(h, nullptr, 0, 0, opened.right - opened.left + 40, opened.bottom - opened.top + 60,
                 SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    grown = WindowSize(h);
    listGrown = WindowSize(GetDlgItem(h, IDC_RPT_ACCT_LIST));
    Select(h, IDC_RPT_ACCT_LIST, {"101/Checking"});
    Click(h, IDOK);
  }, GetRpt6Params);
  EXPECT_EQ(grown.right - grown.left, opened.right - opened.left + 40);
  EXPECT_EQ((listGrown.bottom - listGrown.top) - (listOpened.bottom - listOpened.top), 60);
  EXPECT_EQ((listGrown.right - listGrown.left) - (listOpened.right - listOpened.left), 40);
  EXPECT_EQ(Key("RPT6", 'X'), std::to_string(grown.right - grown.left));
  EXPECT_EQ(Key("RPT6", 'Y'), std::to_string(grown.bottom - grown.top));

  // Reopened at the remembered size; smaller than the template snaps back.
  Run(6, "Annual Budget Report", [&](HWND h) {
    const RECT again = WindowSize(h);
    EXPECT_EQ(again.bottom - again.top, grown.bottom - grown.top);
    SetWindowPos(h, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    shrunk = WindowSize(h);
    Click(h, IDCANCEL);
  }, GetRpt6Params);
  EXPECT_EQ(shrunk.right - shrunk.left, opened.right - opened.left);
  EXPECT_EQ(shrunk.bottom - shrunk.top, opened.bottom - opened.top);
  EXPECT_EQ(Key("RPT6", 'Y'), std::to_string(grown.bottom - grown.top));  // Cancel kept it
}

}  // namespace
