// The shared behaviour of the management and information dialogs on a small
// made-up entity (names in a table with deleted rows): caption counts,
// refill and selection, button states, the remembered and minimum size,
// Previous and Next with their wrap messages, Apply, Cancel's question.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RecordsTestUtil.h"
#include "app/AppTestUtil.h"
#include "common/CommonTestUtil.h"
#include "common/DialogSizer.h"
#include "common/Messages.h"
#include "common/Question.h"
#include "common/Settings.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/host/Keys.h"
#include "platform/window/Window.h"
#include "records/RecordInfoDlg.h"
#include "records/RecordListDlg.h"
#include "res/resource.h"

namespace {

// The template text below spells this id as the number 3990, so the two must change together.
constexpr int kNameId = 3990;

// The ids 3901 and 3902 are the ones the dialog classes below pass to their bases, and the
// captions are what the tests' scripts wait for. Only 3901 has WS_THICKFRAME, as only the
// management window is resized here.
const char* const kTemplates = R"(
dialog 3901
  caption "Thing Management"
  rect 0 0 200 120
  style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
  control Static IDC_REC_TITLE "Thing Management" 6 4 120 14
  control Static IDC_REC_SEPARATOR "" 6 20 188 1 SS_ETCHEDHORZ
  control ListBox IDC_REC_LIST "" 6 24 130 90 LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP
  control Button IDC_REC_ADD "&Add..." 144 24 50 14 WS_TABSTOP
  control Button IDC_REC_EDIT "&Edit..." 144 40 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
  control Button IDC_REC_DELETE "&Delete" 144 56 50 14 WS_TABSTOP
  control Button IDC_REC_LOG "&Log" 144 72 50 14 WS_TABSTOP
  control Button IDCANCEL "Close" 144 88 50 14 WS_TABSTOP
  control Button IDC_SHELL_HELP "&Help" 144 104 50 14 WS_TABSTOP
end
dialog 3902
  caption "Thing Information"
  rect 0 0 200 80
  control Static IDC_REC_TITLE "Thing Information" 6 4 120 14
  control Edit 3990 "" 6 24 120 12 WS_BORDER | WS_TABSTOP
  control Button IDOK "OK" 6 60 36 14 BS_DEFPUSHBUTTON | WS_TABSTOP
  control Button IDCANCEL "Cancel" 44 60 36 14 WS_TABSTOP
  control Button IDC_REC_APPLY "&Apply" 82 60 36 14 WS_TABSTOP
  control Button IDC_REC_PREV "<< &Prev" 120 40 36 14 WS_TABSTOP
  control Button IDC_REC_NEXT "&Next  >>" 158 40 36 14 WS_TABSTOP
  control Button IDC_SHELL_HELP "&Help" 158 60 36 14 WS_TABSTOP
end
)";

// The made-up entity: a table of names with a capacity, "" for a deleted row.
struct Things {
  // The index in this table is the record's position. A deletion empties the text and keeps the
  // row, so the positions of the other records stay valid.
  std::vector<std::string> rows;
  int capacity = 3;  // live records
  // Counts rows that hold a name: {"apple", "", "cherry"} gives 2, so with a capacity of 3 one
  // slot is free although the table already has three rows.
  int Live() const {
    int n = 0;
    for (const auto& r : rows) n += !r.empty();
    return n;
  }
};
// Shared by both dialogs and the tests; SetUp puts a fresh one here before each test.
Things things;

// The information dialog on one row of things. m_pPos points at a position the caller owns: an
// edit reads it to find the row, and an add writes the new row's index back through it.
class CThingDlg : public CRecordInfoDlg {
 public:
  CThingDlg() : CRecordInfoDlg(3902) {}
  // Checks and also stores: UpdateData(TRUE) first brings the edit control's text into m_name
  // through DoDataExchange. An empty name gives one warning and returns 0 with the table
  // untouched; 1 means the row has been written.
  int Validate() override {
    UpdateData(TRUE);
    if (m_name.IsEmpty()) {
      DispMessage("Name:  A value must be supplied", MSG_WARNING);
      return 0;
    }
    if (m_bNew) {
      // An add appends and does not reuse a deleted row. With three rows the new one gets index 3,
      // which the caller then finds in its position.
      things.rows.push_back(static_cast<const char*>(m_name));
      *m_pPos = static_cast<int>(things.rows.size()) - 1;
    } else {
      things.rows[static_cast<size_t>(*m_pPos)] = static_cast<const char*>(m_name);
    }
    return 1;
  }
  CString m_name;

 protected:
  const char* RecordWord() const override { return "thing"; }
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kNameId, m_name); }
  // Fills m_name only; 0 reports a failed load. A new record returns before the table is indexed,
  // because its position may be -1.
  int LoadFields() override {
    if (m_bNew) {
      m_name = "";
      return 1;
    }
    // A row named "!" cannot be read: the load fails part-way, as a damaged
    // record does, and leaves its garbage behind.
    if (things.rows[static_cast<size_t>(*m_pPos)] == "!") {
      // Set before the failure is reported, so that a test can tell whether a half-loaded value
      // reaches the form or the table.
      m_name = "garbage";
      DispMessage("Failed read: thing", MSG_FATAL);
      return 0;
    }
    m_name = things.rows[static_cast<size_t>(*m_pPos)].c_str();
    return 1;
  }
  bool TableFull() const override { return things.Live() >= things.capacity; }
  int LiveCount() const override { return things.Live(); }
  // Counts deleted rows too, unlike LiveCount: 3 against 2 for the starting table. Stepping needs
  // the full range and uses IsLiveAt to pass over the gaps.
  int IndexSize() const override { return static_cast<int>(things.rows.size()); }
  // Indexes without a check, so pos must lie between 0 and IndexSize() - 1.
  bool IsLiveAt(int pos) const override { return !things.rows[static_cast<size_t>(pos)].empty(); }
  const char* WrapToLastText() const override { return "Going to last thing"; }
  const char* WrapToFirstText() const override { return "Starting at first thing"; }
  std::vector<int> IdentityControls() const override { return {}; }
};

class CThingListDlg : public CRecordListDlg {
 public:
  // The second argument names the settings section that holds the window's size; the size test
  // opens it by the same name.
  CThingListDlg() : CRecordListDlg(3901, "THINGK") {}

 protected:
  bool FillRows() override {
    for (size_t i = 0; i < things.rows.size(); ++i)
      if (!things.rows[i].empty()) AddRow(things.rows[i].c_str(), static_cast<int>(i));
    return true;
  }
  CString CaptionText() override {
    CString s;
    const int n = things.Live();
    s.Format("Thing Management (%d thing%s)", n, n == 1 ? "" : "s");
    return s;
  }
  bool CanAdd() override { return things.Live() < things.capacity; }
  const char* EntityWord() const override { return "thing"; }
  int LookupSelected() override { return SelectedData(); }
  // False means the record could not be loaded and no dialog was shown; how a shown dialog ended
  // makes no difference to the result. The dialog works on m_nCurPos itself, so an add leaves the
  // new row's index there.
  bool OpenInfo(bool isNew) override {
    CThingDlg dlg;
    dlg.m_bNew = isNew;
    dlg.m_pPos = &m_nCurPos;
    if (!dlg.LoadRecord(1)) return false;
    dlg.DoModal();
    return true;
  }
  bool DeleteSelected() override {
    things.rows[static_cast<size_t>(SelectedData())].clear();
    return true;
  }
};

class RecordBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A function-local static, so the templates are registered once for the whole test program,
    // while later tests still check the result.
    static const bool added = AddDialogTemplates(kTemplates, "record_base_test", nullptr);
    ASSERT_TRUE(added);
    automation::ResetWindows();
    // Points the settings at this test's own folder, so a remembered window size does not carry
    // over from another test.
    std::snprintf(SettingsFileName, sizeof SettingsFileName, "%s", (dir / "udata4.dat").c_str());
    // Restores the capacity as well as the rows, because one test raises it to 4.
    things = Things{};
    things.rows = {"apple", "", "cherry"};
  }
  void TearDown() override {
    // A box that was expected but did not appear is still pending here and fails the test.
    EXPECT_TRUE(automation::PendingExpectations().empty());
    automation::ResetWindows();
  }
  TempFolder dir;
};

// Takes three snapshots while the dialog is up (at opening, after an add, after a deletion) and
// compares them once DoModal has returned.
TEST_F(RecordBaseTest, ManagementListCountsSelectsAndEnablesItsButtons) {
  struct Seen {
    std::string caption;
    int count;
    int selected;
    bool add, edit, del, logVisible;
  };
  std::vector<Seen> seen;
  auto look = [&](HWND h) {
    HWND list = GetDlgItem(h, IDC_REC_LIST);
    seen.push_back({Caption(h), static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0)),
                    static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)), Enabled(h, IDC_REC_ADD),
                    Enabled(h, IDC_REC_EDIT), Enabled(h, IDC_REC_DELETE),
                    IsWindowVisible(GetDlgItem(h, IDC_REC_LOG)) != 0});
  };
  // Scripts are registered before DoModal, which blocks while they run. The last argument is the
  // result given to a dialog that its script leaves open; IDABORT thus marks a dialog that should
  // have ended by itself.
  automation::OnDialog("Thing Management", [&](HWND h) {
    look(h);
    // Add fills the last free slot: the new row is selected, Add disabled.
    automation::OnDialog("Thing Information", [](HWND info) {
      SetField(info, kNameId, "banana");
      Click(info, IDOK);
    }, IDABORT);
    Click(h, IDC_REC_ADD);
    look(h);
    // Deleting the current record leaves no row selected.
    Click(h, IDC_REC_DELETE);
    look(h);
  }, IDCANCEL);
  CThingListDlg dlg;
  dlg.DoModal();
  // An ASSERT, since the lines below index all three snapshots.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, "Thing Management (2 things)");
  EXPECT_EQ(seen[0].count, 2);
  EXPECT_EQ(seen[0].selected, 0);
  EXPECT_TRUE(seen[0].add && seen[0].edit && seen[0].del);
  EXPECT_FALSE(seen[0].logVisible);
  EXPECT_EQ(seen[1].caption, "Thing Management (3 things)");
  EXPECT_EQ(seen[1].selected, 2);
  EXPECT_FALSE(seen[1].add);
  EXPECT_EQ(seen[2].caption, "Thing Management (2 things)");
  // LB_GETCURSEL gives -1 (LB_ERR) when no line is selected.
  EXPECT_EQ(seen[2].selected, -1);
  EXPECT_FALSE(seen[2].edit || seen[2].del);
  EXPECT_TRUE(seen[2].add);
}

TEST_F(RecordBaseTest, ManagementWindowKeepsItsMinimumAndRemembersItsSize) {
  // Measured in the first script, then used to check the stored size and the second opening.
  int minW = 0, minH = 0;
  automation::OnDialog("Thing Management", [&](HWND h) {
    RECT r{}, list0{}, list1{}, add0{}, add1{};
    GetWindowRect(h, &r);
    minW = r.right - r.left;
    minH = r.bottom - r.top;
    GetWindowRect(GetDlgItem(h, IDC_REC_LIST), &list0);
    GetWindowRect(GetDlgItem(h, IDC_REC_ADD), &add0);
    SetWindowPos(h, nullptr, 0, 0, minW + 40, minH + 30, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    GetWindowRect(GetDlgItem(h, IDC_REC_LIST), &list1);
    GetWindowRect(GetDlgItem(h, IDC_REC_ADD), &add1);
    // The list takes up all the growth, 40 across and 30 down, while the Add button moves right by
    // 40 and keeps its height.
    EXPECT_EQ(list1.right - list1.left, list0.right - list0.left + 40);
    EXPECT_EQ(list1.bottom - list1.top, list0.bottom - list0.top + 30);
    EXPECT_EQ(add1.left - add0.left, 40);
    EXPECT_EQ(add1.top - add0.top, 0);
    // Smaller than the first size snaps back to it.
    SetWindowPos(h, nullptr, 0, 0, minW - 50, minH - 50, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, minW);
    EXPECT_EQ(r.bottom - r.top, minH);
    // The last size before closing differs from both the minimum and the earlier enlargement, so
    // the stored figures can only come from this one.
    SetWindowPos(h, nullptr, 0, 0, minW + 10, minH + 20, SWP_NOMOVE | SWP_NOZORDER);
    automation::PumpUntilIdle();
  }, IDCANCEL);
  {
    // The inner scope ends the dialog object's life before the settings are read back.
    CThingListDlg dlg;
    dlg.DoModal();
  }
  SettingsSection* s = OpenSettingsSection(SettingsFileName, "THINGK");
  EXPECT_EQ(ReadDialogSize(s, 'X'), minW + 10);
  EXPECT_EQ(ReadDialogSize(s, 'Y'), minH + 20);
  CloseSettingsSection(s);
  // Opened again at that size.
  automation::OnDialog("Thing Management", [&](HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, minW + 10);
    EXPECT_EQ(r.bottom - r.top, minH + 20);
  }, IDCANCEL);
  CThingListDlg again;
  again.DoModal();
}

// Starting at row 0, Next passes deleted row 1 to reach row 2, Next wraps to 0, and Previous wraps
// back to 2.
TEST_F(RecordBaseTest, PrevAndNextSkipDeletedRowsAndWrapWithAMessage) {
  int pos = 0;
  std::vector<std::string> names;
  automation::OnDialog("Thing Information", [&](HWND h) {
    EXPECT_TRUE(Enabled(h, IDC_REC_PREV));
    names.push_back(FieldText(h, kNameId));
    Click(h, IDC_REC_NEXT);  // row 1 is deleted
    names.push_back(FieldText(h, kNameId));
    // Queued before the click, because the box opens while the click is being handled.
    automation::ExpectMessageBox("Information", "Starting at first thing", IDOK);
    Click(h, IDC_REC_NEXT);
    names.push_back(FieldText(h, kNameId));
    automation::ExpectMessageBox("Information", "Going to last thing", IDOK);
    Click(h, IDC_REC_PREV);
    names.push_back(FieldText(h, kNameId));
    Click(h, IDCANCEL);
  }, IDABORT);
  CThingDlg dlg;
  dlg.m_pPos = &pos;
  ASSERT_EQ(dlg.LoadRecord(1), 1);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(names, (std::vector<std::string>{"apple", "cherry", "apple", "cherry"}));
  EXPECT_EQ(pos, 2);

  // With one live record both are disabled, and adding disables them too.
  things.rows = {"apple"};
  // The position was left at 2, which is outside the table now that it has one row.
  pos = 0;
  // Starts as the opposite of the expected value, so a script that did not run fails the check.
  bool prev = true;
  automation::OnDialog("Thing Information", [&](HWND h) { prev = Enabled(h, IDC_REC_PREV); }, IDCANCEL);
  CThingDlg one;
  one.m_pPos = &pos;
  one.LoadRecord(1);
  one.DoModal();
  EXPECT_FALSE(prev);
}

TEST_F(RecordBaseTest, CancelAsksOnlyAfterAChangeAndItsAnswersDecide) {
  const struct {
    int answer;
    int result;  // IDABORT: still open
    const char* stored;
  } cases[] = {
      {ANSWER_YES, IDOK, "apricot"},
      {ANSWER_NO, IDCANCEL, "apple"},
      {ANSWER_CANCEL, IDABORT, "apple"},
  };
  for (const auto& c : cases) {
    // Reset for each answer, since the Yes case overwrites row 0.
    things.rows = {"apple", "cherry"};
    int pos = 0;
    automation::OnDialog("Thing Information", [&](HWND h) {
      Click(h, IDCANCEL);  // unchanged: no question
    }, IDABORT);
    CThingDlg plain;
    plain.m_pPos = &pos;
    plain.LoadRecord(1);
    EXPECT_EQ(plain.DoModal(), IDCANCEL);

    automation::OnDialog("Thing Information", [&](HWND h) {
      SetField(h, kNameId, "apricot");
      automation::ExpectMessageBox("Question", "Do you wish to save your changes", c.answer);
      Click(h, IDCANCEL);
    }, IDABORT);
    CThingDlg dlg;
    dlg.m_pPos = &pos;
    dlg.LoadRecord(1);
    // The answer is streamed so that a failure tells which case it came from.
    EXPECT_EQ(dlg.DoModal(), c.result) << c.answer;
    EXPECT_EQ(things.rows[0], c.stored) << c.answer;
  }
}

TEST_F(RecordBaseTest, ApplyWhileAddingClearsTheFormAndClosesWhenTheTableIsFull) {
  // Two records are live, so this leaves two slots: "damson" makes three and the form stays open,
  // "elder" makes four and fills the table.
  things.capacity = 4;
  int pos = -1;
  std::vector<std::string> afterApply;
  bool okEnabled = false;
  automation::OnDialog("Thing Information", [&](HWND h) {
    okEnabled = Enabled(h, IDOK);
    // Apply is the default button while adding: Enter saves.
    SetField(h, kNameId, "damson");
    SetFocus(GetDlgItem(h, kNameId));
    automation::PressKey(VK_RETURN);
    automation::PumpUntilIdle();
    afterApply.push_back(FieldText(h, kNameId));
    // An empty name is refused with one warning; nothing saved.
    automation::ExpectMessageBox("Warning", "Name:  A value must be supplied", IDOK);
    Click(h, IDC_REC_APPLY);
    SetField(h, kNameId, "elder");
    Click(h, IDC_REC_APPLY);  // fills the last slot: the dialog ends
  }, IDABORT);
  CThingDlg dlg;
  dlg.m_bNew = 1;
  dlg.m_pPos = &pos;
  ASSERT_EQ(dlg.LoadRecord(1), 1);
  // The result is IDCANCEL even though two records were saved, so a caller cannot take it to mean
  // that nothing changed.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(okEnabled);
  EXPECT_EQ(afterApply, std::vector<std::string>{""});
  // Both adds went to the end and the deleted row 1 stayed empty, which puts the last position at
  // 4.
  EXPECT_EQ(things.rows, (std::vector<std::string>{"apple", "", "cherry", "damson", "elder"}));
  EXPECT_EQ(pos, 4);
}

}  // namespace

TEST_F(RecordBaseTest, AFailedLoadOnPrevNextGoesBackAndSavesNothing) {
  // "!" is not empty, so it counts as live and Next tries to load it.
  things.rows = {"apple", "!", "cherry"};
  int pos = 0;
  // Each flag starts opposite to what is expected below, so the checks also show that the script
  // ran.
  bool okEnabled = true, applyEnabled = true, nextEnabled = false;
  std::string shown;
  automation::OnDialog("Thing Information", [&](HWND h) {
    SetField(h, kNameId, "apricot");
    // The boxes come in this order: the question about the typed change first, then the error from
    // loading row 1.
    automation::ExpectMessageBox("Question", "Do you wish to save your changes", ANSWER_NO);
    automation::ExpectMessageBox("Error", "Failed read: thing", IDOK);
    Click(h, IDC_REC_NEXT);
    okEnabled = Enabled(h, IDOK);
    applyEnabled = Enabled(h, IDC_REC_APPLY);
    nextEnabled = Enabled(h, IDC_REC_NEXT);
    shown = FieldText(h, kNameId);
    // Neither OK nor Enter saves what the failed load left behind.
    Click(h, IDOK);
    SetFocus(GetDlgItem(h, kNameId));
    automation::PressKey(VK_RETURN);
    automation::PumpUntilIdle();
    // Stepping the other way loads a readable record and saving works again.
    automation::ExpectMessageBox("Information", "Going to last thing", IDOK);
    // The wrap message shows that the failed step went back to row 0: from row 1, Previous would
    // have reached "apple" without a box.
    Click(h, IDC_REC_PREV);
    SetField(h, kNameId, "cranberry");
    Click(h, IDOK);
  }, IDABORT);
  CThingDlg dlg;
  dlg.m_pPos = &pos;
  ASSERT_EQ(dlg.LoadRecord(1), 1);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(okEnabled);
  EXPECT_FALSE(applyEnabled);
  EXPECT_TRUE(nextEnabled);
  // The form keeps the typed text; neither "garbage" nor a reloaded "apple" replaces it.
  EXPECT_EQ(shown, "apricot");
  // Row 0 keeps "apple" because the question was answered No, and the later OK changes only row 2.
  EXPECT_EQ(things.rows, (std::vector<std::string>{"apple", "!", "cranberry"}));
  EXPECT_EQ(pos, 2);
}
