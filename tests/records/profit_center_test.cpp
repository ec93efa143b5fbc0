// Profit centres on the fixture year (one centre, "Camp", of 620 and 710):
// the lists with multiple selection and the move buttons, the checks and
// their messages, renaming, Prev and Next, and the management dialog's
// fixed width.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "common/Question.h"
#include "records/ProfitCenterDlg.h"
#include "res/resource.h"
#include "store/AcctGroup.h"
#include "store/FailingCalls.h"
#include "store/Fixture.h"
#include "store/RecIO.h"

namespace {

std::vector<std::string> Items(HWND dlg, int id) {
  std::vector<std::string> out;
  HWND list = GetDlgItem(dlg, id);
  const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[64] = "";
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

// Clicks the rows in order in a list where a click adds a row to the choice.
void SelectItems(HWND dlg, int id, std::initializer_list<int> items) {
  EXPECT_EQ(SendDlgItemMessage(dlg, id, LB_GETSELCOUNT, 0, 0), 0) << "a row is chosen already";
  for (int i : items) ClickRow(dlg, id, i);
}

// A double click on row `row` of the list box `id`, apart in time from any
// click before it.
void DoubleClickRow(HWND dlg, int id, int row) {
  HWND list = GetDlgItem(dlg, id);
  RECT item{};
  ASSERT_NE(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)), LB_ERR);
  automation::AdvanceClock(1000);
  automation::DoubleClick(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  automation::PumpUntilIdle();
}

class ProfitCenterTest : public RecordDialogTest {
 protected:
  int RunInfo(bool isNew, const char* name, std::function<void(HWND)> script, CString* endedOn = nullptr) {
    int result = 0;
    Drive("Profit Center Information", std::move(script), [&] {
      CProfitCenterDlg dlg;
      dlg.m_bNew = isNew;
      dlg.m_name = name;
      result = static_cast<int>(dlg.DoModal());
      if (endedOn) *endedOn = dlg.m_name;
    });
    return result;
  }
  static AcctNumberList AccountsOf(const char* name) {
    CAcctGroup g;
    EXPECT_EQ(TheAcctGroupDBase().Get(name, &g), 1) << name;
    AcctNumberList a;
    g.CopyAccounts(&a);
    return a;
  }
  fixture::FiscalYear fy;
};

TEST_F(ProfitCenterTest, AccountsMoveBetweenTheListsInTheOrderOfTheMoves) {
  std::vector<std::string> avail, incl, captions;
  std::vector<bool> buttons;
  RunInfo(false, "Camp", [&](HWND h) {
    avail = Items(h, IDC_PC_AVAIL);
    incl = Items(h, IDC_PC_INCL);
    captions = {FieldText(h, IDC_PC_AVAIL_LABEL), FieldText(h, IDC_PC_INCL_LABEL)};
    buttons = {Enabled(h, IDC_PC_ADD), Enabled(h, IDC_PC_ADDALL), Enabled(h, IDC_PC_REMOVE),
               Enabled(h, IDC_PC_REMOVEALL), Enabled(h, IDC_REC_PREV)};
    Click(h, IDC_PC_REMOVEALL);
    EXPECT_EQ(Items(h, IDC_PC_INCL).size(), 0u);
    EXPECT_FALSE(Enabled(h, IDC_PC_REMOVEALL));
    SelectItems(h, IDC_PC_AVAIL, {1, 0});
    Click(h, IDC_PC_ADD);
    EXPECT_EQ(Items(h, IDC_PC_AVAIL).size(), 0u);  // both chosen rows moved
    Click(h, IDC_PC_ADDALL);
    incl = Items(h, IDC_PC_INCL);
    EXPECT_EQ(FieldText(h, IDC_PC_AVAIL_LABEL), "A&vailable Accounts (0):");
    Click(h, IDOK);
  });
  // 599 "Dues" is never offered; 710 is a reserve, not income or expense,
  // and stays in the centre, which no list offers to take it out of.
  EXPECT_EQ(avail, (std::vector<std::string>{"520 / Fundraising"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"A&vailable Accounts (1):", "&Included Accounts (1):"}));
  EXPECT_EQ(buttons, (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(incl, (std::vector<std::string>{"520 / Fundraising", "620 / Camping"}));
  EXPECT_EQ(AccountsOf("Camp"), (AcctNumberList{620, 710, 520}));
}

// A click marks or unmarks an account, so the second press of a double
// click undoes the first: the account double clicked moves all the same,
// whether it was marked before or not.
TEST_F(ProfitCenterTest, ADoubleClickMovesTheAccountDoubleClicked) {
  std::vector<std::string> includedAfter, availableAfter;
  RunInfo(false, "Camp", [&](HWND h) {
    DoubleClickRow(h, IDC_PC_AVAIL, 0);
    includedAfter = Items(h, IDC_PC_INCL);
    ClickRow(h, IDC_PC_INCL, 0);
    DoubleClickRow(h, IDC_PC_INCL, 0);
    availableAfter = Items(h, IDC_PC_AVAIL);
    Click(h, IDOK);
  });
  EXPECT_EQ(includedAfter, (std::vector<std::string>{"620 / Camping", "520 / Fundraising"}));
  EXPECT_EQ(availableAfter, (std::vector<std::string>{"620 / Camping"}));
  EXPECT_EQ(AccountsOf("Camp"), (AcctNumberList{710, 520}));
}

// A centre saved unchanged or only renamed keeps every account it holds,
// in its order, the ones its lists do not offer too: the reserve 710, and
// 599 added while it had another name and named "Dues" since.
TEST_F(ProfitCenterTest, ASaveKeepsTheAccountsTheListsDoNotOffer) {
  CAcctGroup held, with599;
  ASSERT_EQ(TheAcctGroupDBase().Get("Camp", &held), 1);
  with599 = held;
  with599.AddAccount(599);
  ASSERT_EQ(TheAcctGroupDBase().Update(held, with599), 1);
  const struct {
    const char* name;  // typed, or null for none
    const char* savedAs;
  } kCases[] = {{nullptr, "Camp"}, {"Camp Fund", "Camp Fund"}};
  const char* name = "Camp";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.savedAs);
    std::vector<std::string> incl;
    RunInfo(false, name, [&](HWND h) {
      incl = Items(h, IDC_PC_INCL);
      if (c.name) SetField(h, IDC_PC_NAME, c.name);
      Click(h, IDOK);
    });
    EXPECT_EQ(incl, (std::vector<std::string>{"620 / Camping"}));
    EXPECT_EQ(AccountsOf(c.savedAs), (AcctNumberList{620, 710, 599}));
    name = c.savedAs;
  }
}

TEST_F(ProfitCenterTest, NamesAndAccountsAreCheckedWithTheirMessages) {
  const struct {
    const char* name;
    bool withAccount;
    const char* message;
  } cases[] = {
      {"", true, "A name is mandatory"},
      {"Dinner", false, "At least one account must be identified"},
      {"Camp", true, "Name:  A Profit Center already exists with this name"},
  };
  for (const auto& c : cases) {
    RunInfo(true, "", [&](HWND h) {
      SetField(h, IDC_PC_NAME, c.name);
      if (c.withAccount) Click(h, IDC_PC_ADDALL);
      automation::ExpectMessageBox("Warning", c.message, IDOK);
      Click(h, IDOK);
      EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PC_NAME);
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
      Click(h, IDCANCEL);
    });
  }
  // A name differing only in case is accepted; Apply then offers a blank one.
  CString endedOn;
  std::string after;
  RunInfo(true, "", [&](HWND h) {
    SetField(h, IDC_PC_NAME, "camp");
    Click(h, IDC_PC_ADDALL);
    Click(h, IDC_REC_APPLY);
    after = FieldText(h, IDC_PC_NAME);
    Click(h, IDCANCEL);
  }, &endedOn);
  EXPECT_EQ(after, "");
  EXPECT_EQ(TheAcctGroupDBase().CountNames(), 2);
}

TEST_F(ProfitCenterTest, RenamingTwiceInOneRunAndStepping) {
  CAcctGroup dinner;
  dinner.SetName("Dinner");
  dinner.AddAccount(520);
  ASSERT_EQ(TheAcctGroupDBase().Add(dinner), 1);
  std::vector<std::string> names;
  RunInfo(false, "Camp", [&](HWND h) {
    EXPECT_TRUE(Enabled(h, IDC_REC_NEXT));
    // Its own unchanged name is accepted; a rename applied twice replaces
    // the group as it then is.
    Click(h, IDC_REC_APPLY);
    SetField(h, IDC_PC_NAME, "Camping");
    Click(h, IDC_REC_APPLY);
    SetField(h, IDC_PC_NAME, "Camps");
    Click(h, IDC_REC_APPLY);
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    Click(h, IDC_REC_NEXT);
    names.push_back(FieldText(h, IDC_PC_NAME));
    automation::ExpectMessageBox("Information", "Starting at first center", IDOK);
    Click(h, IDC_REC_NEXT);
    names.push_back(FieldText(h, IDC_PC_NAME));
    Click(h, IDCANCEL);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Dinner", "Camps"}));
  GroupNameList all;
  TheAcctGroupDBase().GetNames(&all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(std::string(all[0]), "Camps");
}

TEST_F(ProfitCenterTest, ManagementListsByNameDeletesAndOnlyGrowsTaller) {
  std::string caption, afterDelete;
  int minW = 0;
  Drive("Profit Center Management", [&](HWND h) {
    caption = Caption(h);
    EXPECT_FALSE(Visible(h, IDC_PC_RESET));
    EXPECT_FALSE(Visible(h, IDC_REC_LOG));
    RECT r{};
    GetWindowRect(h, &r);
    minW = r.right - r.left;
    SetWindowPos(h, nullptr, 0, 0, minW + 60, r.bottom - r.top + 30, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, minW);
    automation::ExpectMessageBox("Question", "Camp", ANSWER_YES);
    Click(h, IDC_REC_DELETE);
    afterDelete = Caption(h);
    EXPECT_FALSE(Enabled(h, IDC_REC_EDIT));
    EXPECT_TRUE(Enabled(h, IDC_REC_ADD));
    Click(h, IDCANCEL);
  }, [] {
    CProfitCenterListDlg dlg;
    dlg.DoModal();
  });
  EXPECT_EQ(caption, "Profit Center Management (1 center)");
  EXPECT_EQ(afterDelete, "Profit Center Management (0 centers)");
}

// A deletion and the (hidden) drop of the database whose change cannot be
// made final on the disk (the flush of its journal's commit fails): told
// once, and the centre stays, listed and in the files, with all its
// accounts.
TEST_F(ProfitCenterTest, ADeletionOrADropThatCannotBeMadeFinalIsToldOnceAndChangesNothing) {
  const auto stays = [&] {
    GroupNameList names;
    TheAcctGroupDBase().GetNames(&names);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0], "Camp");
    EXPECT_EQ(AccountsOf("Camp"), (AcctNumberList{620, 710}));
  };
  failing_calls::Watch(std::filesystem::canonical(fy.folder()).string());
  std::string caption;
  Drive("Profit Center Management", [&](HWND h) {
    automation::ExpectMessageBox("Question", "Camp", ANSWER_YES);
    automation::ExpectMessageBox("Error", "could not be made final", IDOK);
    failing_calls::ArmOn("fdatasync", ".jnl", EIO);
    Click(h, IDC_REC_DELETE);
    caption = Caption(h);
    automation::ExpectMessageBox("Question", "drop the Profit Center database", ANSWER_YES);
    automation::ExpectMessageBox("Error", "could not be made final", IDOK);
    failing_calls::ArmOn("fdatasync", ".jnl", EIO);
    SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_PC_RESET, BN_CLICKED), 0);
    automation::PumpUntilIdle();
    Click(h, IDCANCEL);
  }, [] {
    CProfitCenterListDlg dlg;
    dlg.DoModal();
  });
  failing_calls::Disarm();
  failing_calls::Watch("");
  EXPECT_EQ(caption, "Profit Center Management (1 center)");
  stays();
  ASSERT_EQ(fy.Reopen(), 1);
  stays();
}

}  // namespace
