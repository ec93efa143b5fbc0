// The mouse capture of a press, with clicks arriving through the headless
// host as a person's do: a list whose double click opens a record dialog
// holds no capture once the record has closed (however it closed), keeps
// the row it opened, and the first click on Close closes; the button reads
// as up although its release went by while the record was open; and a
// record opening while a press is held in its owner's list cancels that
// press.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/commctrl/ListView.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DlgTemplate.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"

namespace {

enum : int { kList = 301, kView = 302, kRecordTimer = 7 };

const char* kTemplates = R"(
dialog 7601
  caption "Members"
  rect 0 0 230 130
  control ListBox 301 "" 7 7 100 90 LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP
  control SysListView32 302 "" 115 7 100 90 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP
  control Button IDCANCEL "Close" 165 106 50 14 WS_TABSTOP
end
dialog 7602
  caption "Record"
  rect 0 0 120 50
  control Button IDOK "OK" 7 28 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
  control Button IDCANCEL "Cancel" 63 28 50 14 WS_TABSTOP
end
)";

// A list of members: a double click on a row (list box or list view) opens
// the member's record, as does a timer of the owner; Close ends it and
// remembers the row each list had then.
class Members : public CDialog {
 public:
  Members() : CDialog(7601) {}
  int records = 0;
  int listAtClose = -2, viewAtClose = -2;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, kList);
    for (const char* name : {"Abel", "Baker", "Cole", "Dunn", "Ellis", "Frost"})
      ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    view.SubclassDlgItem(kView, this);
    view.InsertColumn(0, "Name", LVCFMT_LEFT, 90);
    for (int i = 0; i < 6; ++i) view.InsertItem(i, std::string(1, static_cast<char>('A' + i)).c_str());
    return TRUE;
  }
  void openRecord() {
    ++records;
    CDialog record(7602, this);
    record.DoModal();
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK) {
      openRecord();
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (reinterpret_cast<NMHDR*>(lParam)->code == NM_DBLCLK) {
      openRecord();
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
  void OnTimer(UINT_PTR id) override {
    if (id != kRecordTimer) return CDialog::OnTimer(id);
    KillTimer(id);
    openRecord();
  }
  void OnCancel() override {
    listAtClose = static_cast<int>(::SendDlgItemMessage(m_hWnd, kList, LB_GETCURSEL, 0, 0));
    viewAtClose = view.GetNextItem(-1, LVNI_SELECTED);
    CDialog::OnCancel();
  }
  CListCtrl view;
};

class PressCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    std::string error;
    ASSERT_TRUE(AddDialogTemplates(kTemplates, "capture", &error)) << error;
  }
  void TearDown() override { automation::ResetWindows(); }

  // Runs the members' dialog with `script` inside it; the result is how it
  // ended (IDABORT: the script left it open).
  static INT_PTR run(Members& members, const std::function<void(HWND)>& script) {
    automation::OnDialog("Members", script, IDABORT);
    return members.DoModal();
  }
  static POINT listRow(HWND list, int row) {
    RECT r{};
    ::SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 5, (r.top + r.bottom) / 2};
  }
  static POINT viewRow(HWND view, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(view, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return POINT{r.left + 5, (r.top + r.bottom) / 2};
  }
};

// How the record opened by the double click is closed.
enum class CloseBy { CancelClick, EscapeKey, Program };

void closeRecord(HWND record, CloseBy how) {
  if (how == CloseBy::CancelClick) {
    EXPECT_TRUE(automation::ClickControl(record, IDCANCEL));
  } else if (how == CloseBy::EscapeKey) {
    automation::PressKey(VK_ESCAPE);
  } else {
    ::EndDialog(record, IDCANCEL);
  }
  automation::PumpUntilIdle();
}

TEST_F(PressCapture, AListBoxReleasesTheMouseAfterTheRecordItsDoubleClickOpened) {
  for (CloseBy how : {CloseBy::CancelClick, CloseBy::EscapeKey, CloseBy::Program}) {
    SCOPED_TRACE(static_cast<int>(how));
    automation::ResetWindows();
    Members members;
    HWND capture = reinterpret_cast<HWND>(1);
    int afterMove = -2;
    const INT_PTR result = run(members, [&](HWND h) {
      HWND list = ::GetDlgItem(h, kList);
      automation::OnDialog("Record", [how](HWND record) { closeRecord(record, how); }, IDABORT);
      automation::DoubleClick(list, listRow(list, 2));
      automation::PumpUntilIdle();
      capture = ::GetCapture();
      // On the way to Close the mouse crosses the rows below.
      automation::MouseMove(list, listRow(list, 5));
      automation::PumpUntilIdle();
      afterMove = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
      EXPECT_TRUE(automation::ClickControl(h, IDCANCEL));
      automation::PumpUntilIdle();
    });
    EXPECT_EQ(members.records, 1);
    EXPECT_EQ(capture, nullptr) << "the press ended while the record was open";
    EXPECT_EQ(afterMove, 2) << "a move is no drag";
    EXPECT_EQ(result, IDCANCEL) << "the first click on Close closes";
    EXPECT_EQ(members.listAtClose, 2);
  }
}

TEST_F(PressCapture, AListViewsButtonReadsAsUpAfterTheRecordItsDoubleClickOpened) {
  Members members;
  bool downAfter = true;
  HWND capture = reinterpret_cast<HWND>(1);
  const INT_PTR result = run(members, [&](HWND h) {
    HWND view = ::GetDlgItem(h, kView);
    automation::OnDialog("Record", [](HWND record) { closeRecord(record, CloseBy::EscapeKey); }, IDABORT);
    automation::DoubleClick(view, viewRow(view, 3));
    automation::PumpUntilIdle();
    downAfter = ::GetKeyState(VK_LBUTTON) < 0;
    capture = ::GetCapture();
    EXPECT_TRUE(automation::ClickControl(h, IDCANCEL));
    automation::PumpUntilIdle();
  });
  EXPECT_EQ(members.records, 1);
  EXPECT_FALSE(downAfter) << "the double click's release went by while the record was open";
  EXPECT_EQ(capture, nullptr);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(members.viewAtClose, 3);
}

TEST_F(PressCapture, ARecordOpeningWhileAPressIsHeldInTheListCancelsThePress) {
  Members members;
  HWND captureInRecord = reinterpret_cast<HWND>(1);
  int rowInRecord = -2;
  bool recordClosedByClick = false;
  const INT_PTR result = run(members, [&](HWND h) {
    HWND list = ::GetDlgItem(h, kList);
    automation::OnDialog("Record", [&](HWND record) {
      captureInRecord = ::GetCapture();
      // The held button moves over the list behind the record, is let go,
      // and the next click is the record's.
      automation::MouseMove(list, listRow(list, 4));
      automation::MouseUp(list, listRow(list, 4));
      automation::PumpUntilIdle();
      rowInRecord = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
      EXPECT_TRUE(automation::ClickControl(record, IDCANCEL));
      automation::PumpUntilIdle();
      recordClosedByClick = !::IsWindowVisible(record);
    }, IDABORT);
    automation::MouseMove(list, listRow(list, 1));
    automation::MouseDown(list, listRow(list, 1));
    automation::PumpUntilIdle();
    ASSERT_EQ(::GetCapture(), list) << "the list tracks the held press";
    ::SetTimer(h, kRecordTimer, 100, nullptr);
    automation::AdvanceClock(150);
    automation::PumpUntilIdle();
    EXPECT_TRUE(automation::ClickControl(h, IDCANCEL));
    automation::PumpUntilIdle();
  });
  EXPECT_EQ(members.records, 1);
  EXPECT_EQ(captureInRecord, nullptr) << "the record's start cancelled the list's press";
  EXPECT_EQ(rowInRecord, 1) << "nothing behind the record follows the mouse";
  EXPECT_TRUE(recordClosedByClick);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(members.listAtClose, 1);
}

}  // namespace
