// The reserve dialogs: Reserve Clearance's proposed date and its check
// against the fiscal year (through Account Management's auto-clear), and
// Initial Passbook Reserves' rows over twenty holders with the scroll bar
// and the wheel, inactive holders, copy to all, totals and carrying back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Dates.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/host/Keys.h"
#include "platform/window/CommCtrlDefs.h"
#include "records/AcctMgmtDlg.h"
#include "records/InitResDlg.h"
#include "res/resource.h"
#include "store/AccountStore.h"
#include "store/Fixture.h"
#include "store/KeyTable.h"
#include "store/MemberStore.h"
#include "store/Queries.h"

namespace {

// The day comparison is a global that a test may set, so it goes back to 0 before the base class
// tears down. The year in fy outlives TearDown, since members are destroyed after it.
class ReservesTest : public RecordDialogTest {
 protected:
  void TearDown() override {
    TodayVsFiscalYear = 0;
    RecordDialogTest::TearDown();
  }
  fixture::FiscalYear fy;
};

TEST_F(ReservesTest, ClearanceProposesTheYearsLastDayAndRefusesDatesOutsideTheYear) {
  TodayVsFiscalYear = 1;  // today lies after the loaded year
  std::string proposed, text;
  // Taken before the clearance so that the check at the end measures the rise and does not depend
  // on the fixture's own count.
  const int usage = fixture::FiscalYear::Usage(710);
  Drive("Account Management", [&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    // Finds the account by the number its first column begins with; atoi stops at the first
    // character that is not a digit. The click selects the row before the auto-clear button is
    // pressed.
    for (int row = 0; row < SendMessage(list, LVM_GETITEMCOUNT, 0, 0); ++row) {
      char cell[64] = "";
      LVITEM item{};
      item.pszText = cell;
      item.cchTextMax = sizeof cell;
      SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
      if (std::atoi(cell) == 710) ClickListViewRow(list, row);
    }
    // Set up before the auto-clear click, because the dialog that click opens is modal. The
    // proposed date and the text are read before the script types over the date.
    automation::OnDialog("Reserve Clearance", [&](HWND clear) {
      proposed = FieldText(clear, IDC_RES_DATE);
      text = FieldText(clear, IDC_RES_TEXT);
      // 01/15/09 falls after the year's last day, 12/31/08, so it brings the warning and the
      // dialog stays open. The same dialog then takes 06/30/08.
      SetField(clear, IDC_RES_DATE, "01/15/09");
      automation::ExpectMessageBox("Warning", "Clearance Date:  ", IDOK);
      Click(clear, IDOK);
      SetField(clear, IDC_RES_DATE, "06/30/08");
      automation::ExpectMessageBox("Information", "", IDOK);
      Click(clear, IDOK);
    }, IDABORT);
    Click(h, IDC_ACCT_AUTOCLEAR);
    Click(h, IDCANCEL);
  }, [] {
    CAcctMgmtDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(proposed, "12/31/08");
  EXPECT_EQ(text.rfind("You have elected to automatically clear reserve account 710 - Camp Reserve.  A transaction will "
                       "be generated for the 900 - Reserve Allocation account.",
                       0),
            0u);
  EXPECT_NE(text.find("date will remain reserved.\n\nThis action applies to the reserves of the troop as well as all "
                      "passbook holders."),
            std::string::npos);
  // One more use, not two: the refused date generated no transaction.
  EXPECT_EQ(fixture::FiscalYear::Usage(710), usage + 1);
}

class InitResTest : public ReservesTest {
 protected:
  void SetUp() override {
    ReservesTest::SetUp();
    // Twenty passbook holders: the fixture's four and sixteen more scouts.
    ASSERT_NO_FATAL_FAILURE(fixture::AddPassbookScouts(16));
    holderCount = 0;
    // Walks the members in type and name order and keeps the passbook holders. Each entry is a row
    // of MemberTable.keys, not a position in the sorted order.
    for (int p = 0; p < MemberTable.rowCount; ++p) {
      const int row = MemberTable.byTypeName[static_cast<size_t>(p)];
      if (MemberTable.keys[static_cast<size_t>(row)].passbook) holders[holderCount++] = row;
    }
    ASSERT_EQ(holderCount, 20);
  }
  // Runs the dialog on the fixture's own variables and returns how it ended. The dialog edits a
  // copy of the shares in m_shares; its pointers lead back to the fixture, where a test sees what
  // was carried out.
  int Run(std::function<void(HWND)> script) {
    int result = 0;
    Drive("Initial Passbook Reserves", std::move(script), [&] {
      CInitResDlg dlg;
      dlg.m_pOpening = &opening;
      dlg.m_pOwnerChanged = &ownerChanged;
      dlg.m_pHolderCount = &holderCount;
      dlg.m_pHolders = holders;
      dlg.m_pSharesOut = shares;
      std::memcpy(dlg.m_shares, shares, sizeof shares);
      result = static_cast<int>(dlg.DoModal());
    });
    return result;
  }
  // The name in each row on screen, with "-" for a hidden row, so the list has kRows entries
  // wherever the dialog is scrolled.
  static std::vector<std::string> Names(HWND h) {
    std::vector<std::string> names;
    for (int i = 0; i < CInitResDlg::kRows; ++i)
      names.push_back(Visible(h, IDC_INIT_NAME0 + i) ? FieldText(h, IDC_INIT_NAME0 + i) : "-");
    return names;
  }
  // Amounts are in cents: an opening of 10000 is $100.00.
  int opening = 10000, ownerChanged = 0, holderCount = 0;
  int holders[kMemberSlots] = {}, shares[kMemberSlots] = {};
};

TEST_F(InitResTest, EightRowsScrollThroughTheHoldersByBarAndWheel) {
  std::vector<std::vector<std::string>> seen;
  int rangeMax = 0;
  Run([&](HWND h) {
    HWND bar = GetDlgItem(h, IDC_INIT_SCROLL);
    int lo = 0;
    GetScrollRange(bar, SB_CTL, &lo, &rangeMax);
    seen.push_back(Names(h));
    // A click in the trough below the thumb pages down; End and Home on the
    // bar the click gave the focus go to the bottom and the top.
    RECT r;
    GetClientRect(bar, &r);
    // Aims 4 pixels above the bottom arrow, taken to be as tall as the bar is wide. In a bar 16
    // wide and 200 high that is y = 180, with the arrow starting at 184.
    automation::Click(bar, POINT{r.right / 2, r.bottom - r.right - 4});
    automation::PumpUntilIdle();
    seen.push_back(Names(h));
    // The keys pressed next go to the window with the focus, so End and Home depend on this.
    EXPECT_EQ(GetFocus(), bar);
    automation::PressKey(VK_END);
    automation::PumpUntilIdle();
    seen.push_back(Names(h));
    // Home is checked through the wheel: from the top, one line down puts holder 1 first.
    automation::PressKey(VK_HOME);
    automation::PumpUntilIdle();
    automation::Wheel(h, POINT{20, 60}, -120);  // toward the user: down a line
    automation::PumpUntilIdle();
    seen.push_back(Names(h));
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(rangeMax, 19);
  ASSERT_EQ(seen.size(), 4u);
  // Page down from 0 shows holders 8 to 15; the bottom only holder 19.
  char name[80];
  FormatPersonName("", 1, MemberTable.keys[static_cast<size_t>(holders[8])], "", name);
  EXPECT_EQ(seen[1][0], name);
  FormatPersonName("", 1, MemberTable.keys[static_cast<size_t>(holders[19])], "", name);
  EXPECT_EQ(seen[2][0], name);
  EXPECT_EQ(std::vector<std::string>(seen[2].begin() + 1, seen[2].end()), std::vector<std::string>(7, "-"));
  FormatPersonName("", 1, MemberTable.keys[static_cast<size_t>(holders[1])], "", name);
  EXPECT_EQ(seen[3][0], name);
}

TEST_F(InitResTest, CopyToAllSkipsInactiveHoldersAndOkCarriesTheShares) {
  // Set before the dialog opens, and put back after it closes because the table is shared.
  MemberTable.keys[static_cast<size_t>(holders[1])].status = 1;  // left the unit
  bool secondEnabled = true;
  std::string passbooks, unit;
  const int result = Run([&](HWND h) {
    secondEnabled = Enabled(h, IDC_INIT_AMOUNT1);
    // The amount typed here is the one offered to all, so the key that copies it is pressed while
    // this field has the focus.
    SetFocus(GetDlgItem(h, IDC_INIT_AMOUNT0));
    automation::PumpUntilIdle();
    automation::TypeText("2");
    automation::PumpUntilIdle();
    automation::ExpectMessageBox("Question", "Set all amounts to $2.00", ANSWER_YES);
    automation::PressKey('L', false, false, true);
    automation::PumpUntilIdle();
    SetFocus(GetDlgItem(h, IDOK));
    automation::PumpUntilIdle();
    passbooks = FieldText(h, IDC_INIT_PASSBOOKS);
    unit = FieldText(h, IDC_INIT_UNIT);
    Click(h, IDOK);
  });
  MemberTable.keys[static_cast<size_t>(holders[1])].status = 0;
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(secondEnabled);
  EXPECT_EQ(shares[0], 200);
  EXPECT_EQ(shares[1], 0);
  EXPECT_EQ(shares[19], 200);
  // Nineteen active holders at $2.00 make $38.00, which leaves the unit $62.00 of the $100.00
  // opening.
  EXPECT_EQ(passbooks, "$38.00");
  EXPECT_EQ(unit, "$62.00");
  EXPECT_EQ(ownerChanged, 1);
  EXPECT_EQ(opening, 10000);  // no carry-back prompt by default
}

TEST_F(InitResTest, CarryingBackMakesThePassbooksTotalTheOpeningBalance) {
  // Turns on the carry-back question, which is not asked by default.
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "OPTWARN");
  PutSettingFlag(s, 'C', 1);
  CloseSettingsSection(s);
  shares[0] = 3000;
  shares[1] = 2000;
  std::string passbooks, unit;
  // A carried-back total is a change of the owner's form (Cancel there
  // must ask before dropping it), even when no share was typed.
  const struct {
    int answer;
    int result;
    int opening;
    int ownerChanged;
  } cases[] = {{ANSWER_CANCEL, IDABORT, 10000, 0}, {ANSWER_NO, IDOK, 10000, 0}, {ANSWER_YES, IDOK, 5000, 1}};
  // Opening and the changed mark are reset because a Yes writes both through the dialog's
  // pointers. Yes makes the opening 3000 + 2000 = 5000; No and Cancel leave it at 10000.
  for (const auto& c : cases) {
    opening = 10000;
    ownerChanged = 0;
    const int result = Run([&](HWND h) {
      passbooks = FieldText(h, IDC_INIT_PASSBOOKS);
      unit = FieldText(h, IDC_INIT_UNIT);
      automation::ExpectMessageBox("Question", "Carry passbooks' total back as opening balance", c.answer);
      Click(h, IDOK);
    });
    EXPECT_EQ(result, c.result) << c.answer;
    EXPECT_EQ(opening, c.opening) << c.answer;
    EXPECT_EQ(ownerChanged, c.ownerChanged) << c.answer;
  }
  // Read before the question is answered, so the unit's part is still 10000 - 5000 cents.
  EXPECT_EQ(passbooks, "$50.00");
  EXPECT_EQ(unit, "$50.00");
}

}  // namespace
