// What the window layer asks of the host beyond windows and events: the
// mouse capture, idle waits, and answers when no user is present.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/MessageBoxDefs.h"
#include "platform/host/HeadlessHost.h"
#include "wnd_support.h"

namespace {

using wndtest::WindowTest;

class HostSeam : public WindowTest {};

TEST_F(HostSeam, TheHostHoldsTheMouseWhileAWindowHasTheCapture) {
  platform::HeadlessHost* host = platform::GetHeadlessHost();
  ASSERT_NE(host, nullptr);
  HWND a = top("a");
  SetCapture(a);
  EXPECT_TRUE(host->MouseCaptured());
  ReleaseCapture();
  EXPECT_FALSE(host->MouseCaptured());
  // A captured window that goes away takes the capture with it.
  SetCapture(a);
  DestroyWindow(a);
  EXPECT_FALSE(host->MouseCaptured());
}

TEST_F(HostSeam, KeysTypedAheadAreSeenWaitingWithoutBeingTaken) {
  // A press the host still holds counts as a key waiting; asking takes
  // nothing, so the press still comes after what was posted before it. A
  // release alone is no key typed ahead.
  platform::HeadlessHost* host = platform::GetHeadlessHost();
  ASSERT_NE(host, nullptr);
  HWND a = top("a");
  SetFocus(a);
  EXPECT_EQ(GetQueueStatus(QS_KEY), 0u);
  platform::HostEvent key;
  key.kind = platform::HostEvent::KeyUp;
  key.key = 'A';
  host->Inject(key);
  EXPECT_EQ(GetQueueStatus(QS_KEY), 0u);
  key.kind = platform::HostEvent::KeyDown;
  host->Inject(key);
  PostMessage(a, WM_USER, 0, 0);
  EXPECT_NE(GetQueueStatus(QS_KEY) & QS_KEY, 0u);
  EXPECT_TRUE(host->HasEvents());
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_USER || m.message == WM_KEYDOWN) order.push_back(m.message);
    DispatchMessage(&m);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN}));
  EXPECT_EQ(GetQueueStatus(QS_KEY), 0u);
}

TEST(HeadlessHostAlone, IdleWaitsMoveTheClockToTheDeadlineUnlessInputWaits) {
  platform::HeadlessHost host;
  EXPECT_FALSE(host.IdleUntil(std::nullopt));  // nothing could ever arrive
  DWORD start = host.Now();
  EXPECT_TRUE(host.IdleUntil(start + 250));
  EXPECT_EQ(host.Now(), start + 250);
  EXPECT_TRUE(host.IdleUntil(start + 100));  // a deadline already passed
  EXPECT_EQ(host.Now(), start + 250);
  platform::HostEvent key;
  key.kind = platform::HostEvent::KeyDown;
  host.Inject(key);
  EXPECT_TRUE(host.IdleUntil(start + 900));
  EXPECT_EQ(host.Now(), start + 250);
}

// Without a responder (a program run headless by a harness), a box that
// only tells is answered OK, with a line on stderr; a question of any kind
// fails the run that asked it at once: told on stderr, and the program
// ends with its own status, nothing answered (no guess acted on).
TEST(HeadlessHostAlone, WithoutAResponderAQuestionFailsTheRunAndAMessageIsAnsweredOk) {
  platform::HeadlessHost host;
  platform::ModalQuestion told;
  told.kind = "messagebox";
  told.caption = "Kestrova";
  told.text = "The books were saved.";
  told.type = MB_OK | MB_ICONINFORMATION;
  testing::internal::CaptureStderr();
  EXPECT_EQ(host.Answer(told), IDOK);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "unanswered messagebox in the headless host: [Kestrova] The books were saved."),
            std::string::npos);
  EXPECT_EQ(host.Observe(told), 0);

  auto box = [](UINT type) {
    platform::ModalQuestion q;
    q.kind = "messagebox";
    q.caption = "Kestrova";
    q.text = "Delete the account?";
    q.type = type;
    return q;
  };
  platform::ModalQuestion question;
  question.kind = "dialog";
  question.caption = "Question";
  question.text = "Do you want the rollover to replace them?";
  platform::ModalQuestion menu;
  menu.kind = "menu";
  menu.caption = "Kestrova - FY2026";
  menu.text = "&New|&Open...";
  platform::ModalLoop loop;
  loop.caption = "Restore";
  loop.shows = "IDD_RESTORE";
  bool ended = false;
  loop.running = [&] { return !ended; };
  loop.end = [&](int) { ended = true; };
  const struct {
    const char* what;
    std::function<void()> ask;
    const char* said;  // a regular expression of what stderr tells
  } cases[] = {
      {"a Yes/No box", [&] { host.Answer(box(MB_YESNO | MB_ICONQUESTION)); },
       "unanswered messagebox in the headless host: \\[Kestrova\\] Delete the account\\?"},
      {"an OK/Cancel box", [&] { host.Answer(box(MB_OKCANCEL)); }, "unanswered messagebox .*Delete the account"},
      {"a Yes/No/Cancel box", [&] { host.Answer(box(MB_YESNOCANCEL)); }, "unanswered messagebox"},
      {"a question", [&] { host.Answer(question); },
       "unanswered dialog in the headless host: \\[Question\\] Do you want the rollover"},
      {"a menu", [&] { host.Answer(menu); }, "unanswered menu in the headless host: \\[Kestrova - FY2026\\] &New"},
      {"a modal dialog", [&] { host.AnswerModalLoop(loop); },
       "unanswered dialog in the headless host: \\[Restore\\] IDD_RESTORE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(c.ask(), testing::ExitedWithCode(platform::kUnansweredExitCode),
                std::string(c.said) + ".*the run that asked it fails");
  }
  EXPECT_FALSE(ended) << "the loop was ended with an answer";
}

}  // namespace
