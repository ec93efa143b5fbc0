// Account Management on the fixture year: its list (columns, empty balance
// and count cells), the buttons each class of account enables, the
// register seam, the picture buttons' moves, Add and Delete with the
// store's refusal, the hidden Log dump, and its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/CommandIds.h"
#include "common/CommandRegistry.h"
#include "common/PrefValues.h"
#include "common/TempFolder.h"
#include "common/Question.h"
#include "platform/host/Keys.h"
#include "platform/window/CommCtrlDefs.h"
#include "records/AccountCommands.h"
#include "records/AccountRegisterSeam.h"
#include "records/AcctMgmtDlg.h"
#include "records/LogDump.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/RecIO.h"
#include "support/GoldenImage.h"
#include "support/WrittenApart.h"

namespace {

// Opens the account list dialog on a fresh fixture year and checks its cells, buttons, sizes, tips
// and commands. Each Run builds a new dialog object, so what carries over between two runs in a
// test comes from stored settings or globals, not from the object. Scripts address rows by account
// number through RowOf, which reads the number back from the first column. Register openers are
// installed as hooks: RecordOpen only notes the number, so no register is needed. SetUp puts the
// shared globals in a known state and TearDown removes the hooks.
int RowOf(HWND list, int number) {
  const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  // The first cell reads like "  1-Petty Cash": atoi skips the blanks and stops at the dash,
  // giving 1.
  for (int i = 0; i < n; ++i)
    if (std::atoi(ListCell(list, i, 0).c_str()) == number) return i;
  // Callers use the result unchecked, so they must ask for accounts the list holds.
  return -1;
}

// Kept at namespace scope because RecordOpen is a plain function and can capture nothing. SetUp
// empties it.
std::vector<int> opened;
void RecordOpen(const AccountRecord& a) { opened.push_back(a.number); }

class AcctMgmtTest : public RecordDialogTest {
 protected:
  // The fixture year is a member and so already exists here, which lets its home folder be used
  // before a dialog runs.
  void SetUp() override {
    RecordDialogTest::SetUp();
    std::snprintf(TempFolder, sizeof TempFolder, "%s", fy.home().c_str());
    opened.clear();
    // Set for every test, because one of them switches it to 0.
    UseGridEntry = 1;
  }
  // The hooks outlive a dialog, so they are removed here to keep them from reaching the next test.
  void TearDown() override {
    SetAccountGridOpener(nullptr);
    SetAccountFormOpener(nullptr);
    RecordDialogTest::TearDown();
  }
  void Run(std::function<void(HWND)> script) {
    Drive("Account Management", std::move(script), [] {
      CAcctMgmtDlg dlg;
      dlg.DoModal();
    });
  }
  fixture::FiscalYear fy;
};

TEST_F(AcctMgmtTest, ListsTheAccountsWithTheirClassBalanceAndCount) {
  std::string caption;
  std::vector<std::vector<std::string>> rows;
  Run([&](HWND h) {
    caption = Caption(h);
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    // The rows are collected in this order, not the list's, so rows[3] below is account 710.
    for (int number : {1, 520, 900, 710})
      rows.push_back({ListCell(list, RowOf(list, number), 0), ListCell(list, RowOf(list, number), 1),
                      ListCell(list, RowOf(list, number), 2), ListCell(list, RowOf(list, number), 3)});
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(caption, "Account Management (10 accounts)");
  ASSERT_EQ(rows.size(), 4u);
  // The number is padded to three places, and an account without transactions has an empty count
  // rather than 0.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"  1-Petty Cash", "Cash", "$50.00", ""}));
  EXPECT_EQ(rows[1][1], "Income");
  EXPECT_NE(rows[1][3], "");
  EXPECT_EQ(rows[2][2], "");  // 900 never shows a balance
  EXPECT_EQ(rows[3][0], "710-Camp Reserve");
}

// Account 399's stored count takes in its equipment items (after a rollover
// it is the items alone); the list shows its transactions: the canoe's.
// The widest balance shows whole (a cut one reads "($2,200...."): its
// column takes the room it needs from the accounts' names, and the four
// columns still fit the list.
TEST_F(AcctMgmtTest, TheBalanceColumnShowsTheWidestBalanceWhole) {
  // r is a row of the account file, not a line of the list, so the accounts are picked by the
  // number read.
  for (int r = 0; r < AcctTable.rowCount; ++r) {
    AccountRecord a;
    ASSERT_EQ(ReadRecord(AcctFile, a, r), 1);
    if (a.number != 401 && a.number != 201) continue;
    // Cents: -220000 shows as ($2,200.00) and 1234567 as $12,345.67, so both a bracketed and a
    // long positive amount are measured.
    a.currentBalance = a.number == 401 ? -220000 : 1234567;
    ASSERT_TRUE(WriteRecord(Apart(), AcctFile, a, r));
  }
  Run([&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    const int balanceWidth = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 2, 0));
    for (int number : {401, 201}) {
      const std::string text = ListCell(list, RowOf(list, number), 2);
      // The list measures the text in its own font and adds no margin, hence the 12 added below.
      const int needed =
          static_cast<int>(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>(text.c_str())));
      // A cell's text stands 6 pixels in from either side.
      EXPECT_GE(balanceWidth, needed + 12) << text;
    }
    RECT client{};
    GetClientRect(list, &client);
    // The sum must stay within the client width, so room given to the balance has to come from
    // another column.
    int total = 0;
    for (int c = 0; c < 4; ++c) total += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
    EXPECT_LE(total, client.right - client.left);
    Click(h, IDCANCEL);
  });
}

TEST_F(AcctMgmtTest, TheEquipmentAccountShowsItsTransactionsNotItsItems) {
  // The stored count has to differ from the one shown, or the "1" below would prove nothing.
  ASSERT_EQ(fixture::FiscalYear::Account(399).usageCount, 2) << "the tent entered by hand and the canoe's posting";
  std::string count;
  Run([&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    count = ListCell(list, RowOf(list, 399), 3);
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(count, "1");
}

TEST_F(AcctMgmtTest, TheSelectedAccountsClassDecidesItsButtons) {
  struct Case {
    int number;
    bool registerOn, balance, budget, autoClear;
  };
  // registerOn holds for an installed opener. Without one the register must be off for every
  // class, so it is combined with seam below: 101 gives true in the second pass only.
  const Case withSeam[] = {
      {101, true, true, true, false}, {401, true, true, true, false}, {520, false, false, true, false},
      {620, false, false, true, false}, {710, false, false, true, true}, {900, true, false, true, false},
  };
  for (bool seam : {false, true}) {
    // Set before the dialog is made, once without an opener and once with it.
    SetAccountGridOpener(seam ? RecordOpen : nullptr);
    Run([&](HWND h) {
      HWND list = GetDlgItem(h, IDC_REC_LIST);
      for (const Case& c : withSeam) {
        ClickListViewRow(list, RowOf(list, c.number));
        EXPECT_EQ(Enabled(h, IDC_ACCT_REGISTER), c.registerOn && seam) << c.number;
        EXPECT_EQ(Enabled(h, IDC_ACCT_REGISTER_KEY), c.registerOn && seam) << c.number;
        EXPECT_EQ(Enabled(h, IDC_ACCT_BALANCE), c.balance) << c.number;
        EXPECT_EQ(Enabled(h, IDC_ACCT_BUDGET), c.budget) << c.number;
        EXPECT_EQ(Enabled(h, IDC_ACCT_AUTOCLEAR), c.autoClear) << c.number;
        EXPECT_TRUE(Enabled(h, IDC_REC_EDIT));
        EXPECT_FALSE(Visible(h, IDC_REC_LOG));
      }
      Click(h, IDCANCEL);
    });
  }
  // The preference chooses the form while only the grid is installed: off.
  UseGridEntry = 0;
  bool formOff = true;
  Run([&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    ClickListViewRow(list, RowOf(list, 101));
    formOff = !Enabled(h, IDC_ACCT_REGISTER);
    Click(h, IDCANCEL);
  });
  EXPECT_TRUE(formOff);
}

TEST_F(AcctMgmtTest, DoubleClickAndEnterOpenTheRegisterOfAssetAccountsOnly) {
  SetAccountGridOpener(RecordOpen);
  Run([&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    RECT item{};
    // Income account 520 comes first and must open nothing. Account 101 opens on the double click
    // and stays selected, so Enter opens it again: 101 twice.
    for (int number : {520, 101}) {
      const int row = RowOf(list, number);
      // The message takes the wanted part in left and overwrites it with the answer, so it is set
      // anew for each row.
      item.left = LVIR_BOUNDS;
      SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      automation::DoubleClick(list, POINT{item.left + 4, (item.top + item.bottom) / 2});
      automation::PumpUntilIdle();
    }
    // Keys go to the window with the focus, so the list must have it before Enter is pressed.
    SetFocus(list);
    automation::PressKey(VK_RETURN);
    automation::PumpUntilIdle();
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(opened, (std::vector<int>{101, 101}));
}

TEST_F(AcctMgmtTest, AddAndDeleteRefillTheListAndTheStoreRefusesInUseAccounts) {
  std::vector<std::string> captions;
  Run([&](HWND h) {
    automation::OnDialog("Account Information", [](HWND info) {
      SetField(info, IDC_ACCT_NUMBER, "202");
      SetField(info, IDC_ACCT_NAME, "Savings Two");
      Click(info, IDOK);
    }, IDABORT);
    Click(h, IDC_REC_ADD);
    captions.push_back(Caption(h));
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    // Searching from -1 finds the first selected row. The new account must be selected, because
    // the Delete below acts on it without another click.
    EXPECT_EQ(ListCell(list, static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)), 0),
              "202-Savings Two");
    automation::ExpectMessageBox("Question", "Savings Two", ANSWER_YES);
    Click(h, IDC_REC_DELETE);
    captions.push_back(Caption(h));
    ClickListViewRow(list, RowOf(list, 101));
    // Two boxes in a row: the user confirms with Yes, then the store refuses. The list must still
    // hold 10 accounts afterwards.
    automation::ExpectMessageBox("Question", "Checking", ANSWER_YES);
    automation::ExpectMessageBox("Warning", "Account is involved in transactions - cannot delete", IDOK);
    Click(h, IDC_REC_DELETE);
    captions.push_back(Caption(h));
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(captions, (std::vector<std::string>{"Account Management (11 accounts)", "Account Management (10 accounts)",
                                                "Account Management (10 accounts)"}));
}

TEST_F(AcctMgmtTest, PictureButtonsFollowTheWindowsSizeWhichKeepsItsMinimumAndIsRemembered) {
  // Kept outside the scripts so that the second run can compare with the first run's opening size.
  int firstWidth = 0, firstHeight = 0;
  Run([&](HWND h) {
    const int ids[4] = {IDC_ACCT_REGISTER, IDC_ACCT_BALANCE, IDC_ACCT_BUDGET, IDC_ACCT_AUTOCLEAR};
    RECT before[4], after[4], r{};
    for (int i = 0; i < 4; ++i) GetWindowRect(GetDlgItem(h, ids[i]), &before[i]);
    GetWindowRect(h, &r);
    firstWidth = r.right - r.left;
    firstHeight = r.bottom - r.top;
    // SWP_NOMOVE keeps the window's corner in place, so differences between the buttons' screen
    // positions are moves within the dialog.
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left + 41, r.bottom - r.top + 10, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    for (int i = 0; i < 4; ++i) GetWindowRect(GetDlgItem(h, ids[i]), &after[i]);
    // Of the 41 extra pixels each button in turn moves 10 further than the one before it, and the
    // odd pixel moves none. All four move down by the full 10.
    const int expectedDx[4] = {0, 10, 20, 30};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(after[i].left - before[i].left, expectedDx[i]) << i;
      EXPECT_EQ(after[i].top - before[i].top, 10) << i;
    }
    // Below its first size it snaps back to that size.
    SetWindowPos(h, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    RECT small{};
    GetWindowRect(h, &small);
    EXPECT_EQ(small.right - small.left, r.right - r.left);
    EXPECT_EQ(small.bottom - small.top, r.bottom - r.top);
    // Enlarged again before closing: the minimum equals the first size, so closing at it would not
    // show whether the size was remembered.
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left + 41, r.bottom - r.top + 10, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    Click(h, IDCANCEL);
  });
  // It reopens at its last size.
  Run([&](HWND h) {
    RECT again{};
    GetWindowRect(h, &again);
    EXPECT_EQ(again.right - again.left, firstWidth + 41);
    EXPECT_EQ(again.bottom - again.top, firstHeight + 10);
    Click(h, IDCANCEL);
  });
}

// Resting the mouse on a picture button shows its command and access key
// (with an account selected that enables the button).
TEST_F(AcctMgmtTest, PictureButtonsHaveTips) {
  const struct {
    int id;
    const char* tip;
    int account;
  } cases[] = {{IDC_ACCT_REGISTER, "Account Register  (Alt-R)", 101},
               {IDC_ACCT_BALANCE, "Balance Account  (Alt-B)", 101},
               {IDC_ACCT_BUDGET, "Account Budget  (Alt-U)", 101},
               {IDC_ACCT_AUTOCLEAR, "Clear Reserve Account  (Alt-L)", 710}};
  // Without an opener the register button stays disabled, and the check that each button is
  // enabled would fail.
  SetAccountGridOpener(RecordOpen);
  Run([&](HWND h) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tip);
      HWND list = GetDlgItem(h, IDC_REC_LIST);
      ClickListViewRow(list, RowOf(list, c.account));
      HWND button = GetDlgItem(h, c.id);
      ASSERT_TRUE(IsWindowEnabled(button));
      automation::MouseMove(button, POINT{5, 5});
      automation::PumpUntilIdle();
      // The tip appears only after the mouse has rested, so the test clock is moved on instead of
      // waiting in real time.
      automation::AdvanceClock(600);
      HWND tips = automation::FindByClass("tooltips_class32");
      ASSERT_NE(tips, nullptr);
      EXPECT_TRUE(IsWindowVisible(tips));
      char text[80] = "";
      TOOLINFO ti{};
      ti.hwnd = h;
      ti.uId = reinterpret_cast<UINT_PTR>(button);
      // With this flag uId is read as the control's window handle, so the tool is found by the
      // button itself.
      ti.uFlags = TTF_IDISHWND;
      ti.lpszText = text;
      SendMessage(tips, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&ti));
      EXPECT_STREQ(text, c.tip);
      // Away from the pictures the tip goes.
      automation::MouseMove(GetDlgItem(h, IDC_REC_LIST), POINT{5, 5});
      automation::PumpUntilIdle();
      EXPECT_FALSE(IsWindowVisible(tips));
    }
    Click(h, IDCANCEL);
  });
}

TEST_F(AcctMgmtTest, TheHiddenLogShowsEveryRowOfTheAccountFileAndRemovesTheDump) {
  std::string text;
  Run([&](HWND h) {
    automation::OnDialog("Accounts", [&](HWND viewer) {
      // Copied while the viewer is open. The script leaves it open, so IDCANCEL closes it.
      text = FieldText(viewer, IDC_TEXTVIEW_TEXT);
    }, IDCANCEL);
    Press(h, IDC_REC_LOG);  // hidden and disabled: only its command reaches the dump
    Click(h, IDCANCEL);
  });
  // Position 0 means the text starts with this heading, not merely contains it.
  EXPECT_EQ(text.rfind("Row  ID    Sel Del Name                      OpenBal   CurrBal   TCnt BRec Type Multi\r\n", 0), 0u);
  // The dump gives amounts in cents: 5000 is the $50.00 the list shows for Petty Cash.
  EXPECT_NE(text.find("   0     1   0   0 Petty Cash                     5000      5000"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(LogDumpPath("acctlog.txt")));
}

TEST_F(AcctMgmtTest, TheMenuCommandOpensItOnceInstalled) {
  // Emptied first, so the command found below can only come from InstallAccountDialogs.
  ClearCommands();
  EXPECT_EQ(FindCommand(ID_EDIT_ACCOUNTS), nullptr);
  InstallAccountDialogs();
  ASSERT_NE(FindCommand(ID_EDIT_ACCOUNTS), nullptr);
  bool shown = false;
  // Prepared before the command is run, because the command shows a modal dialog and returns only
  // when it closes.
  automation::OnDialog("Account Management", [&](HWND) { shown = true; }, IDCANCEL);
  FindCommand(ID_EDIT_ACCOUNTS)();
  EXPECT_TRUE(shown);
  // The registry is shared, so the commands are removed again for later tests.
  ClearCommands();
}

TEST_F(AcctMgmtTest, Picture) {
  Run([&](HWND h) {
    // The picture is taken inside the script, while the window still exists.
    EXPECT_TRUE(golden::Matches("records/account_management.png",
                                [&](const std::string& path) { return automation::RenderToPng(h, path); }));
    Click(h, IDCANCEL);
  });
}

}  // namespace
