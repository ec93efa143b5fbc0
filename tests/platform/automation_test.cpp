#include <gtest/gtest.h>

#include <vector>

#include "ctl_support.h"
#include "dlg_support.h"
#include "platform_support.h"
#include "platform/host/HeadlessHost.h"
#include "platform/testing/Automation.h"
#include "platform/dialogs/MessageBox.h"

TEST(Responder, RulesAnswerInOrderAndOneShotRulesAreUsedOnce) {
  automation::ExpectMessageBox("Error", "disk", IDRETRY);
  automation::AlwaysAnswer("", "", IDOK);
  EXPECT_EQ(MessageBox(nullptr, "The disk is full", "Error", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(MessageBox(nullptr, "The disk is full", "Error", MB_RETRYCANCEL), IDOK);
  ASSERT_EQ(automation::ModalLog().size(), 2u);
  EXPECT_EQ(automation::ModalLog()[0].caption, "Error");
  EXPECT_TRUE(automation::PendingExpectations().empty());
}

namespace {

constexpr UINT kRepost = WM_USER + 7;

LRESULT RepostingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRepost) {
    PostMessage(hwnd, kRepost, 0, 0);  // never lets the queue run dry
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window that keeps re-posting to itself, and the waits reported.
class BoundedWait : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    platformtest::registerClassOnce("BoundedWaitTest", RepostingProc, COLOR_WINDOW);
    window = platformtest::createAt(0, "BoundedWaitTest", "Waiter", WS_POPUP, RECT{0, 0, 50, 50});
    ASSERT_NE(window, nullptr);
    // A responder that answers everything cannot end a wait.
    automation::SetResponder([](const automation::ModalInfo&) { return IDOK; });
    automation::SetUnansweredHandler([this](const automation::ModalInfo& info) {
      waits.push_back(info);
      return IDCANCEL;
    });
  }
  void TearDown() override { automation::ResetWindows(); }
  HWND window = nullptr;
  std::vector<automation::ModalInfo> waits;
};

TEST_F(BoundedWait, AMessageLoopLeftWithOnlyATimerEndsNamingTheTimer) {
  ASSERT_NE(SetTimer(window, 7, 250, nullptr), 0u);
  const DWORD start = automation::Now();
  MSG msg;
  int timers = 0;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) ++timers;
    DispatchMessage(&msg);
  }
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].kind, "wait");
  EXPECT_NE(waits[0].text.find("timer 7 every 250 ms (BoundedWaitTest 'Waiter')"), std::string::npos)
      << waits[0].text;
  const DWORD waited = automation::Now() - start;
  EXPECT_GT(waited, platform::HeadlessHost::kIdleBoundMs);
  EXPECT_LE(waited, platform::HeadlessHost::kIdleBoundMs + 250);
  EXPECT_GT(timers, 0);
  // Input starts the count again: the next wait runs its whole bound.
  automation::KeyDown(VK_SHIFT);
  automation::KeyUp(VK_SHIFT);
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  EXPECT_EQ(waits.size(), 2u);
  EXPECT_GT(automation::Now() - start, 2 * platform::HeadlessHost::kIdleBoundMs);
}

TEST_F(BoundedWait, APumpThatNeverRunsDryStopsNamingTheWindow) {
  ASSERT_TRUE(PostMessage(window, kRepost, 0, 0));
  EXPECT_EQ(automation::PumpUntilIdle(), automation::kPumpBound);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].caption, "PumpUntilIdle");
  EXPECT_NE(waits[0].text.find("BoundedWaitTest 'Waiter'"), std::string::npos) << waits[0].text;
}

// A click on a control named by its id arrives through the queue as a
// person's click: the button takes the focus and reports the click; a
// disabled one reports nothing; one not on view is not clicked at all.
class ClickControl : public dlgtest::DialogTest {};

TEST_F(ClickControl, PressesAButtonOnView) {
  dlgtest::TestDialog* d = open();
  const auto click = [&](int id) {
    const bool clicked = automation::ClickControl(d->m_hWnd, id);
    automation::PumpUntilIdle();
    return clicked;
  };
  EXPECT_TRUE(click(dlgtest::kApply));
  EXPECT_EQ(d->commands, std::vector<int>{dlgtest::kApply});
  EXPECT_EQ(GetFocus(), item(dlgtest::kApply));
  EnableWindow(item(dlgtest::kApply), FALSE);
  EXPECT_TRUE(click(dlgtest::kApply));
  EXPECT_FALSE(click(dlgtest::kHidden));
  EXPECT_FALSE(click(999));
  EXPECT_EQ(d->commands, std::vector<int>{dlgtest::kApply});
}

// Controls clicked by their id and items chosen from a dropped list, by
// the mouse as a person would.
class ClickingControls : public ctltest::ControlTest {};

TEST_F(ClickingControls, AClickByIdGoesWhereTheMouseWouldGo) {
  HWND ok = make(WC_BUTTON, BS_PUSHBUTTON, RECT{10, 10, 90, 35}, "OK", 10);
  HWND off = make(WC_BUTTON, BS_PUSHBUTTON, RECT{100, 10, 180, 35}, "Off", 11);
  HWND hidden = make(WC_BUTTON, BS_PUSHBUTTON, RECT{190, 10, 270, 35}, "Hidden", 12);
  make(WC_BUTTON, BS_RADIOBUTTON, RECT{10, 50, 90, 70}, "One", 13);
  EnableWindow(off, FALSE);
  ShowWindow(hidden, SW_HIDE);
  pump();
  taken();
  EXPECT_TRUE(automation::ClickControl(parent, 10));
  pump();
  EXPECT_EQ(taken(), (ctltest::Log{"BN_CLICKED"}));
  EXPECT_EQ(GetFocus(), ok);
  // A disabled control takes the click and does nothing; a hidden or
  // missing one is not clicked at all.
  EXPECT_TRUE(automation::ClickControl(parent, 11));
  EXPECT_FALSE(automation::ClickControl(parent, 12));
  EXPECT_FALSE(automation::ClickControl(parent, 99));
  pump();
  EXPECT_EQ(taken(), ctltest::Log{});
  // Two clicks on one control are two clicks, not a double click.
  EXPECT_TRUE(automation::ClickControl(parent, 13));
  EXPECT_TRUE(automation::ClickControl(parent, 13));
  pump();
  EXPECT_EQ(taken(), (ctltest::Log{"BN_CLICKED", "BN_CLICKED"}));
}

TEST_F(ClickingControls, AnItemIsChosenFromTheDroppedListEvenOutOfView) {
  HWND c = make(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_VSCROLL, RECT{10, 10, 160, 120}, "", 20);
  for (int i = 0; i < 30; ++i) {
    const std::string item = "Item " + std::to_string(i);
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  pump();
  taken();
  ASSERT_TRUE(automation::ChooseItem(c, 25));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 25);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(taken(), (ctltest::Log{"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  ASSERT_TRUE(automation::ChooseItem(c, 2));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(taken(), (ctltest::Log{"CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP", "CBN_SELCHANGE"}));
  EXPECT_FALSE(automation::ChooseItem(c, 30));
  EXPECT_EQ(taken(), ctltest::Log{});
  ShowWindow(c, SW_HIDE);
  EXPECT_FALSE(automation::ChooseItem(c, 1));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
}

}  // namespace
