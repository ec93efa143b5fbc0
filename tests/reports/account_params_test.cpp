// The account, register, profit centre and schedule reports' dialogs on the
// fixture year: remembered choices, enabling rules, the register's preset,
// the checks in order, the slots set on OK and the resizing rules.
#include "RptDialogTest.h"
#include "common/Dates.h"
#include "common/UnitVocab.h"
#include "reports/AccountParams.h"
#include "reports/RegisterReport.h"
#include "reports/RptDriver.h"
#include "reports/RptParams.h"
#include "res/resource.h"
#include "store/AcctGroup.h"
#include "store/KeyTable.h"

namespace {

// Both helpers take the live dialog's handle, so they are called from inside the handler given to
// Run or OnDialog, while the window still exists.
class AccountParamsTest : public RptDialogTest {
 protected:
  // An empty result means that no entry is selected: CB_GETCURSEL then gives -1 and the text is
  // not fetched. CB_GETLBTEXT takes no buffer size, so the entries read here must stay under 64
  // characters.
  static std::string ComboText(HWND h, int id) {
    HWND combo = GetDlgItem(h, id);
    const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    char text[64] = "";
    if (at >= 0) SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The entry that begins with `prefix` chosen from the list by the mouse.
  static void Choose(HWND h, int id, const std::string& prefix) {
    HWND combo = GetDlgItem(h, id);
    // The start index -1 makes CB_FINDSTRING search from the first entry. It matches beginnings
    // only, so the prefix needs its separator: "1/" finds "1/Petty Cash" but not "101/Checking",
    // which a bare "1" would also match.
    const int at = static_cast<int>(
        SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str())));
    // A failed ASSERT leaves only this helper; the calling handler goes on with its next step.
    ASSERT_GE(at, 0) << prefix;
    EXPECT_TRUE(automation::ChooseItem(combo, at)) << prefix;
    automation::PumpUntilIdle();
  }
};

// Three openings of one dialog: the first stores All with the support location, the second
// Non-Dues with both, and the third checks that going back to All brings support back.
TEST_F(AccountParamsTest, DetailReportRemembersALocationPerSplitsChoice) {
  std::string caption;
  // The caption is copied out of the handler because the window is gone by the time Run returns
  // its result, here 1 for OK.
  EXPECT_EQ(Run(4, "Detail Report", [&](HWND h) {
    char text[128] = "";
    GetWindowText(h, text, sizeof text);
    caption = text;
    // Defaults: "None" greys the three location radios.
    EXPECT_TRUE(Checked(h, IDC_RPT_SPLITS_NONE));
    EXPECT_FALSE(Enabled(h, IDC_RPT_LOC_SUPPORT));
    EXPECT_TRUE(Checked(h, IDC_RPT_LOC_PRIMARY));
    EXPECT_TRUE(Checked(h, IDC_RPT_NO_TRANS));
    EXPECT_TRUE(Checked(h, IDC_RPT_PAGE));
    EXPECT_TRUE(Checked(h, IDC_RPT_ACCT_BY_NUMBER));
    EXPECT_TRUE(Checked(h, IDC_RPT_TRANS_BY_DATE));
    Click(h, IDC_RPT_SPLITS_ALL);
    EXPECT_TRUE(Enabled(h, IDC_RPT_LOC_SUPPORT));
    Click(h, IDC_RPT_LOC_SUPPORT);
    // The account check comes before the date checks.
    Select(h, IDC_RPT_ACCT_LIST, {});
    SetField(h, IDC_RPT_FROM, "99/99/99");
    // The expected box is set up before the click that raises it. The dialog stays open after the
    // warning, so the same handler can correct the fields and press OK again.
    automation::ExpectMessageBox("Warning", "Accounts:  No accounts were selected", IDOK);
    Click(h, IDOK);
    Select(h, IDC_RPT_ACCT_LIST, {"101/Checking", "520/Fundraising"});
    SetField(h, IDC_RPT_FROM, "02/01/08");
    SetField(h, IDC_RPT_TO, "03/31/08");
    Click(h, IDC_RPT_ACCT_BY_NAME);
    Click(h, IDC_RPT_TRANS_BY_NUMBER);
    Click(h, IDOK);
  }, GetRpt4Params), 1);
  EXPECT_NE(caption.find(" Detail Report"), std::string::npos);
  EXPECT_STREQ(RptFirstDate, "20080201");
  EXPECT_STREQ(RptSecondDate, "20080331");
  EXPECT_EQ(RptOrder, 'A');
  EXPECT_EQ(RptTransOrder, 'N');
  EXPECT_EQ(RptOptionE, 'A');
  EXPECT_EQ(RptOptionF, 'S');
  // Neither box was touched in the dialog, so these two slots show that defaults reach the report
  // just as clicked choices do.
  EXPECT_EQ(RptOptionB, 1);
  EXPECT_EQ(RptOptionG, 1);
  EXPECT_EQ(ctx_.lineWidth, kRptLandscapeWidth);
  ASSERT_EQ(AcctCount, 2);
  EXPECT_EQ(AcctList[0], 101);
  EXPECT_EQ(AcctList[1], 520);
  // The splits choice is stored under 'E'. The location is stored under 'J' together with that
  // choice, so each choice can have its own.
  EXPECT_EQ(Key("RPT4", 'E'), "A");
  EXPECT_EQ(Key("RPT4", 'J', "A"), "S");

  // Non-Dues keeps a location of its own.
  Run(4, "Detail Report", [&](HWND h) {
    EXPECT_TRUE(Checked(h, IDC_RPT_SPLITS_ALL));
    EXPECT_TRUE(Checked(h, IDC_RPT_LOC_SUPPORT));
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), (std::vector<std::string>{"101/Checking", "520/Fundraising"}));
    Click(h, IDC_RPT_SPLITS_NONDUES);
    Click(h, IDC_RPT_LOC_BOTH);
    Click(h, IDOK);
  }, GetRpt4Params);
  EXPECT_EQ(Key("RPT4", 'J', "N"), "B");
  EXPECT_EQ(Key("RPT4", 'J', "A"), "S");
  // Only the stored splits choice is put back to All. The dialog must then take the location from
  // All's entry, "S", and not the "B" that was chosen last.
  PutKey("RPT4", 'E', "A");
  Run(4, "Detail Report", [&](HWND h) {
    EXPECT_TRUE(Checked(h, IDC_RPT_LOC_SUPPORT));
    Click(h, IDCANCEL);
  }, GetRpt4Params);
}

// The list holds the accounts from 1 to 401 and leaves out the fixture's income, expense, reserve
// and system accounts (520, 599, 620, 710, 900).
TEST_F(AccountParamsTest, RegisterReportListsBalanceSheetAccountsAndTakesTheRegistersPreset) {
  const std::vector<std::string> listed = {"1/Petty Cash", "101/Checking", "201/Savings", "399/Equipment", "401/Loan"};
  // From a register showing 201 with the two-line display.
  RptOptionB = 201;
  // The two slots are input here: RptOptionB carries the account number to preselect and RptOrder
  // the display, '2' for two lines.
  RptOrder = '2';
  EXPECT_EQ(Run(31, "Account Register Report", [&](HWND h) {
    EXPECT_EQ(Entries(h, IDC_RPT_ACCT_LIST), listed);
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), (std::vector<std::string>{"201/Savings"}));
    EXPECT_TRUE(Checked(h, IDC_RPT_TWO_LINE));
    EXPECT_TRUE(Checked(h, IDC_RPT_TRANS_BY_DATE));
    Click(h, IDC_RPT_TRANS_BY_DESC);
    Click(h, IDOK);
  }, GetRpt31Params), 1);
  EXPECT_EQ(RptTransOrder, 'P');
  EXPECT_EQ(RptOptionH, 1);
  // The preset is used up by the dialog. Left at 201, the slot would still carry an account number
  // when the launcher returns.
  EXPECT_EQ(RptOptionB, 0);
  EXPECT_EQ(ctx_.lineWidth, kRptPortraitWidth);
  ASSERT_EQ(AcctCount, 1);
  EXPECT_EQ(AcctList[0], 201);
  EXPECT_EQ(Key("RPT31", 'C'), "Y");
  EXPECT_EQ(Key("RPT31", 'E'), "P");

  // From the menu (no preset): the stored selection and display.
  RptOptionB = 0;
  // Zero in both slots means no preset, so what the dialog shows now can only come from the stored
  // choices of the run above.
  RptOrder = 0;
  RECT opened{}, grown{};
  Run(31, "Account Register Report", [&](HWND h) {
    EXPECT_EQ(Selected(h, IDC_RPT_ACCT_LIST), (std::vector<std::string>{"201/Savings"}));
    EXPECT_TRUE(Checked(h, IDC_RPT_TWO_LINE));
    // Resized, then cancelled: the next opening has the old size.
    opened = WindowSize(h);
    // Asks for 50 pixels more width and 40 more height; the checks after the run expect only the
    // height to be granted.
    SetWindowPos(h, nullptr, 0, 0, opened.right - opened.left + 50, opened.bottom - opened.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    grown = WindowSize(h);
    Click(h, IDCANCEL);
  }, GetRpt31Params);
  EXPECT_EQ(grown.right - grown.left, opened.right - opened.left);  // the width stays
  EXPECT_EQ(grown.bottom - grown.top, opened.bottom - opened.top + 40);
  Run(31, "Account Register Report", [&](HWND h) {
    const RECT again = WindowSize(h);
    EXPECT_EQ(again.bottom - again.top, opened.bottom - opened.top);
    Click(h, IDCANCEL);
  }, GetRpt31Params);
}

TEST_F(AccountParamsTest, RegisterFormNeedsATitleButNoAccount) {
  AcctCount = 0;  // as a run starts: no account chosen yet
  EXPECT_EQ(Run(23, "Transaction Register Form", [&](HWND h) {
    EXPECT_EQ(FieldText(h, IDC_RPT_TITLE), "Transaction Register");
    EXPECT_EQ(ComboText(h, IDC_RPT_ACCT_COMBO), "");
    SetField(h, IDC_RPT_TITLE, "");
    // Only the missing title is refused. The account is still empty at the second OK, which goes
    // through.
    automation::ExpectMessageBox("Warning", "Register Title", IDOK);
    Click(h, IDOK);
    SetField(h, IDC_RPT_TITLE, "Camp Float");
    Click(h, IDOK);
  }, GetRpt23Params), 1);
  EXPECT_STREQ(RptUserTitle, "Camp Float");
  // Zero in the first entry stands for no account.
  EXPECT_EQ(AcctList[0], 0);
  EXPECT_EQ(Key("RPT23", 'A'), "Camp Float");
  EXPECT_EQ(Run(23, "Transaction Register Form", [&](HWND h) {
    // This combo writes its entries as "201 / Savings", with a space before the slash, so the
    // prefix ends in a space and not in "/".
    Choose(h, IDC_RPT_ACCT_COMBO, "201 ");
    Click(h, IDOK);
  }, GetRpt23Params), 1);
  EXPECT_EQ(AcctList[0], 201);
}

// The form comes back after each preview with the account chosen in it; a
// new run starts without one.
TEST_F(AccountParamsTest, RegisterFormComesBackAfterItsPreviewWithItsAccount) {
  RegisterRptLauncher(23, GetRpt23Params);
  // The builder and previewer are stubs that report success, which lets ReportDriver go round from
  // dialog to preview and back until a dialog is cancelled.
  RegisterRptBuilder(23, [](RptContext*) { return 1; });
  SetRptPreviewer([](RptContext*, int*) { return 1; });
  std::vector<std::string> shown;
  // Queues the answer to one dialog: null cancels it, an empty string presses OK without touching
  // the account, and other text chooses that entry first.
  const auto form = [&](const char* choose) {
    // The choice is captured by value because the handler runs later, inside ReportDriver, when
    // this call of form has already returned.
    automation::OnDialog("Transaction Register Form", [&, choose](HWND h) {
      shown.push_back(ComboText(h, IDC_RPT_ACCT_COMBO));
      if (choose == nullptr) {
        Click(h, IDCANCEL);
        return;
      }
      if (*choose != '\0') Choose(h, IDC_RPT_ACCT_COMBO, choose);
      Click(h, IDOK);
    }, IDABORT);
  };
  form("201 ");
  form("");  // kept as it came back
  form(nullptr);
  ReportDriver(23, nullptr);
  form(nullptr);
  ReportDriver(23, nullptr);
  // The registry and the previewer are not local to this test, so the stubs are taken out before
  // it ends.
  ClearRptRegistry();
  SetRptPreviewer(nullptr);
  // One entry per dialog opened: empty at the start, 201 after each of the two previews, and empty
  // again in the second run.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "201 / Savings", "201 / Savings", ""}));
}

// Report 31 from a register screen showing 201: the user adds 101 and asks
// for accounts without transactions. After each preview the dialog comes
// back with the user's choice, and OK prints it again; the next run from
// the menu starts from it too.
TEST_F(AccountParamsTest, RegisterReportComesBackAfterItsPreviewWithTheUsersChoice) {
  RegisterRptLauncher(31, GetRpt31Params);
  // Static so that the builder's lambda can use it without a capture, and cleared because it
  // outlives a single run of the test.
  static std::vector<std::vector<int>> printed;
  printed.clear();
  RegisterRptBuilder(31, [](RptContext*) {
    // Only the first AcctCount entries of AcctList belong to the choice, so only those are copied.
    printed.emplace_back(AcctList.begin(), AcctList.begin() + AcctCount);
    return 1;
  });
  SetRptPreviewer([](RptContext*, int*) { return 1; });
  const std::vector<std::string> chosen = {"101/Checking", "201/Savings"};
  std::vector<std::vector<std::string>> shown;
  std::vector<bool> idle;
  const auto dialog = [&](int button, bool choose) {
    automation::OnDialog("Account Register Report", [&, button, choose](HWND h) {
      shown.push_back(Selected(h, IDC_RPT_ACCT_LIST));
      idle.push_back(Checked(h, IDC_RPT_NO_TRANS));
      if (choose) {
        Select(h, IDC_RPT_ACCT_LIST, chosen);
        Check(h, IDC_RPT_NO_TRANS, true);
      }
      Click(h, button);
    }, IDABORT);
  };
  // Only the first dialog changes anything. The second presses OK on what came back, and the third
  // ends the run.
  dialog(IDOK, true);
  dialog(IDOK, false);
  dialog(IDCANCEL, false);
  PrintAccountRegister(201, '1');
  dialog(IDCANCEL, false);
  ReportDriver(31, nullptr);
  ClearRptRegistry();
  SetRptPreviewer(nullptr);
  // Only the first dialog shows the preset 201. If the preset were applied again after a preview,
  // the second entry would be 201 alone and the user's 101 would be lost.
  EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"201/Savings"}, chosen, chosen, chosen}));
  EXPECT_EQ(idle, (std::vector<bool>{false, true, true, true}));
  // Four dialogs open but only two are left with OK, so two choices are printed, both with the
  // added 101.
  EXPECT_EQ(printed, (std::vector<std::vector<int>>{{101, 201}, {101, 201}}));
}

TEST_F(AccountParamsTest, ProfitCenterReport) {
  RECT opened{};
  EXPECT_EQ(Run(34, "Profit Center Report", [&](HWND h) {
    EXPECT_EQ(Entries(h, IDC_RPT_CENTER_LIST), (std::vector<std::string>{"Camp"}));
    // Defaults: no details, so the detail options are greyed.
    EXPECT_FALSE(Enabled(h, IDC_RPT_PAGE));
    EXPECT_FALSE(Enabled(h, IDC_RPT_ZERO_ACCTS));
    EXPECT_TRUE(Checked(h, IDC_RPT_ZERO_CENTERS));
    Click(h, IDC_RPT_ACCT_DETAIL);
    EXPECT_TRUE(Enabled(h, IDC_RPT_PAGE));
    EXPECT_TRUE(Enabled(h, IDC_RPT_ZERO_ACCTS));
    EXPECT_FALSE(Enabled(h, IDC_RPT_ZERO_PASSBOOKS));
    Check(h, IDC_RPT_PAGE, true);
    // Two presses: all, then none.
    Click(h, IDC_RPT_CENTERS);
    // The fixture has a single centre, so selecting all gives one entry.
    EXPECT_EQ(Selected(h, IDC_RPT_CENTER_LIST).size(), 1u);
    Click(h, IDC_RPT_CENTERS);
    automation::ExpectMessageBox("Warning", "Profit Centers:  No centers were selected", IDOK);
    Click(h, IDOK);
    // A third press selects everything again, so that the next OK passes the check on centres.
    Click(h, IDC_RPT_CENTERS);
    Check(h, IDC_RPT_ZERO_ACCTS, false);
    opened = WindowSize(h);
    Click(h, IDOK);
  }, GetRpt34Params), 1);
  EXPECT_EQ(RptCategory1List, (std::vector<std::string>{"Camp"}));
  EXPECT_EQ(RptOptionC, 2);
  // The slot is a sum of flags: 1 and 4 are set, while 2 is absent after the box for zero accounts
  // was cleared.
  EXPECT_EQ(RptOptionH, 1 + 4);
  EXPECT_EQ(RptOptionG, 1);
  EXPECT_EQ(ctx_.lineWidth, kRptLandscapeWidth);
  GroupNameList selected;
  // The chosen centres are also marked in the group database, not just listed in RptCategory1List.
  TheAcctGroupDBase().GetSelectedNames(&selected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(std::string(selected[0]), "Camp");

  // Resized and cancelled: the size is remembered all the same.
  RECT grown{};
  Run(34, "Profit Center Report", [&](HWND h) {
    EXPECT_EQ(Selected(h, IDC_RPT_CENTER_LIST), (std::vector<std::string>{"Camp"}));
    // A width of 10 is far below the dialog's own and must be ignored, while the 30 extra pixels
    // of height are accepted.
    SetWindowPos(h, nullptr, 0, 0, 10, opened.bottom - opened.top + 30, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    grown = WindowSize(h);
    Click(h, IDCANCEL);
  }, GetRpt34Params);
  EXPECT_EQ(grown.right - grown.left, opened.right - opened.left);
  // The height is stored even though the dialog was cancelled, unlike the register report's
  // dialog, which reopens at its old size.
  EXPECT_EQ(Key("RPT34", 'Y'), std::to_string(opened.bottom - opened.top + 30));
}

TEST_F(AccountParamsTest, ScheduleReportsShareOneDialog) {
  struct Case {
    int report;
    const char* caption;
    bool fixed;
    int width;
  } cases[] = {{14, "Dues Status Report", true, kRptPortraitWidth},
               {21, "Scheduled Payment Status Report", false, kRptPortraitWidth},
               {32, "Schedule Tracker Report", false, kRptLandscapeWidth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(Run(c.report, c.caption, [&](HWND h) {
      EXPECT_EQ(FieldText(h, IDC_RPT_SUBUNITS), std::string(SubunitMenuWord) + "s");
      EXPECT_EQ(FieldText(h, IDC_RPT_GROUP_BY), std::string("&Group Members by ") + SubunitNoun);
      // A nonzero account passed to GetRpt21Params, 599 for report 14, fixes the account and greys
      // the combo. With 0 the user chooses, as in the other two reports.
      EXPECT_EQ(Enabled(h, IDC_RPT_ACCT_COMBO), !c.fixed);
      if (!c.fixed) Choose(h, IDC_RPT_ACCT_COMBO, "599/");
      EXPECT_EQ(ComboText(h, IDC_RPT_ACCT_COMBO), "599/Dues");
      SetField(h, IDC_RPT_ASOF, "04/30/08");
      Check(h, IDC_RPT_GROUP_BY, true);
      EXPECT_TRUE(Enabled(h, IDC_RPT_PAGE));
      Check(h, IDC_RPT_PAGE, true);
      // Without scouts the format checks grey out and grouping is off.
      Check(h, IDC_RPT_SCOUTS, false);
      EXPECT_FALSE(Enabled(h, IDC_RPT_GROUP_BY));
      EXPECT_FALSE(Enabled(h, IDC_RPT_PAGE));
      // Scouts were just switched off and adults are not yet on, so no type of participant is
      // left.
      automation::ExpectMessageBox("Warning", "At least one type of Participants must be included", IDOK);
      Click(h, IDOK);
      Check(h, IDC_RPT_ADULTS, true);
      Click(h, IDOK);
    }, [&](RptContext* ctx) { return GetRpt21Params(ctx, c.report == 14 ? 599 : 0); }), 1);
    EXPECT_EQ(AcctList[0], 599);
    EXPECT_STREQ(RptSecondDate, "20080430");
    EXPECT_EQ(RptOptionD, 2);
    // Grouping was checked earlier but does not count without scouts, so the order falls back to
    // 'N'. The page check made at the same time still arrives in RptOptionG.
    EXPECT_EQ(RptOrder, 'N');
    EXPECT_EQ(RptOptionG, 1);
    EXPECT_EQ(ctx_.lineWidth, c.width);
    EXPECT_EQ(fixture::FiscalYear::Account(599).selected, 1);
    EXPECT_EQ(Key("RPT21", 'E'), "Y");
    // Back to scouts for the next report.
    PutKey("RPT21", 'B', "Y");
    // The three reports share the RPT21 keys. Adults left on would let the next report's first OK
    // pass without the expected warning.
    PutKey("RPT21", 'C', "N");
  }
}

TEST_F(AccountParamsTest, ScheduleChecksComeInOrder) {
  Run(21, "Scheduled Payment Status Report", [&](HWND h) {
    // Index -1 clears the combo's selection, which is how a missing account is produced.
    SendMessage(GetDlgItem(h, IDC_RPT_ACCT_COMBO), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    automation::ExpectMessageBox("Warning", "Account", IDOK);
    Click(h, IDOK);
    Choose(h, IDC_RPT_ACCT_COMBO, "599/");
    // A date in 2009 lies outside the fixture year 2008. The account is chosen by now, so the date
    // check is the one that answers.
    SetField(h, IDC_RPT_ASOF, "04/30/09");
    automation::ExpectMessageBox("Warning", "As of Date", IDOK);
    Click(h, IDOK);
    // An account below 100 (as a schedule on it would list it) is read
    // up to its "/".
    SendMessage(GetDlgItem(h, IDC_RPT_ACCT_COMBO), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("1/Petty Cash"));
    Choose(h, IDC_RPT_ACCT_COMBO, "1/");
    SetField(h, IDC_RPT_ASOF, "04/30/08");
    Click(h, IDOK);
  }, [](RptContext* ctx) { return GetRpt21Params(ctx, 0); });
  // Three characters taken from "1/Petty Cash" would be "1/P"; reading up to the slash gives 1.
  EXPECT_EQ(AcctList[0], 1);
  // Without schedules the launcher warns and opens nothing.
  for (int r = 0; r < ScheduleTable.rowCount; ++r) ScheduleTable.keys[static_cast<size_t>(r)].status = 2;
  // Clears the rules set up so far, so that none of them can answer a dialog that should not open
  // here.
  automation::ClearDialogRules();
  automation::ExpectMessageBox("Warning", "No schedules are defined yet", IDOK);
  // Called directly and not through Run, since no dialog is expected; 0 tells the caller that
  // there is nothing to build.
  EXPECT_EQ(GetRpt21Params(&ctx_, 0), 0);
  automation::ExpectMessageBox("Warning", "No schedules are defined yet", IDOK);
  EXPECT_EQ(GetRpt28Params(&ctx_), 0);
}

TEST_F(AccountParamsTest, ScheduleListDefaultsToNameOrder) {
  EXPECT_EQ(Run(28, "Schedule List Report", [&](HWND h) {
    EXPECT_TRUE(Checked(h, IDC_RPT_BY_NAME));
    Check(h, IDC_RPT_PARTICIPANTS, true);
    Click(h, IDOK);
  }, GetRpt28Params), 1);
  // The name order was never clicked, so 'A' comes from the default.
  EXPECT_EQ(RptOrder, 'A');
  EXPECT_EQ(RptOptionE, 'Y');
  EXPECT_EQ(RptOptionG, 0);
  EXPECT_EQ(Key("RPT28", 'B'), "Y");
}

}  // namespace
