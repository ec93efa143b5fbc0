#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
