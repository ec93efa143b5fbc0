// Every box the program shows (a message, a question) sits over the main
// window it belongs to, wherever that window stands on the screen, and
// keeps its text inside its margins: a box is never wider than the main
// window (a long text wraps instead), lies on the screen, and no line of
// its text reaches its right edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/DialogPresenters.h"
#include "common/Question.h"
#include "platform/base/MessageBoxDefs.h"
#include "platform/dialogs/BoxPlacement.h"
#include "platform/dialogs/MessageBoxDlg.h"
#include "platform/gfx/SysColors.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"
#include "res/resource.h"

namespace {

constexpr int kStillOpen = 99;

// What is seen of a box: its rectangle on the screen, and the leftmost and
// rightmost columns of its client area holding a pixel of its icon or text
// (-1: none).
struct Seen {
  RECT box{};
  RECT client{};
  int inkLeft = -1, inkRight = -1;
};

// The first column, going from `from` by `step`, whose pixels between
// `top` and `bottom` are not all the box's face.
int InkColumn(HWND box, int from, int step, int top, int bottom) {
  RECT client;
  ::GetClientRect(box, &client);
  const COLORREF face = ::GetSysColor(COLOR_3DFACE);
  for (int x = from; x >= 0 && x < client.right; x += step)
    for (int y = std::max(0, top); y < std::min<int>(bottom, client.bottom); ++y)
      if (automation::PixelAt(box, x, y) != face) return x;
  return -1;
}

Seen Look(HWND box, HWND text) {
  automation::PumpUntilIdle();
  Seen s;
  ::GetWindowRect(box, &s.box);
  ::GetClientRect(box, &s.client);
  RECT t;
  ::GetWindowRect(text, &t);
  POINT topLeft{t.left, t.top}, bottomRight{t.right, t.bottom};
  ::ScreenToClient(box, &topLeft);
  ::ScreenToClient(box, &bottomRight);
  s.inkRight = InkColumn(box, s.client.right - 1, -1, topLeft.y, bottomRight.y);
  s.inkLeft = InkColumn(box, 0, 1, 0, bottomRight.y);
  return s;
}

// The message box, and the question box, shown over `main` with `text`.
const struct Kind {
  const char* what;
  std::function<Seen(HWND main, const std::string& text)> show;
} kKinds[] = {
    {"a message box",
     [](HWND main, const std::string& text) {
       HWND box = msgbox::Create(main, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
       const Seen s = Look(box, ::GetDlgItem(box, 0xFFFF));
       ::DestroyWindow(box);
       return s;
     }},
    {"a question box",
     [](HWND main, const std::string& text) {
       Seen s;
       ::SetActiveWindow(main);
       automation::OnDialog(
           "Question", [&](HWND box) { s = Look(box, automation::FindById(box, IDC_QUESTION_TEXT)); }, kStillOpen);
       AskQuestion(text.c_str(), ANSWER_YES, 0);
       return s;
     }},
};

TEST(BoxLayout, EveryBoxSitsOverTheMainWindowWithItsTextInsideItsMargins) {
  automation::ResetWindows();
  UseDialogPresenters(true);
  RECT screen{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
  std::string wide = "Saving this deposit takes the reserve of";
  while (wide.size() < 190) wide += " Anna Whitmore-Castellanos (710 Camp Reserve)";
  std::string long3 = wide + "\n" + wide + "\n" + wide;
  const struct {
    const char* what;
    std::string text;
  } texts[] = {
      {"a short text", "Folder does not exist.\n\nDo you wish to create it"},
      {"a line of 200 characters", wide},
      {"three such lines", long3},
      {"a line of one long word", "/home/treasurer/" + std::string(120, 'x') + "/fy2026"},
  };
  const struct {
    const char* what;
    RECT main;
  } mains[] = {
      {"a main window on the screen's right", {screen.right - 700, 60, screen.right - 20, 600}},
      {"a main window on the screen's left", {0, 0, 640, 480}},
      {"a main window in the middle", {150, 100, 900, 700}},
      {"a narrow main window", {100, 100, 480, 500}},
      {"a main window partly off the screen", {-200, 50, 500, 600}},
  };
  for (const auto& m : mains) {
    HWND main = ::CreateWindowEx(0, "STATIC", "Kestrova - FY2026", WS_OVERLAPPEDWINDOW | WS_VISIBLE, m.main.left,
                                 m.main.top, m.main.right - m.main.left, m.main.bottom - m.main.top, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    for (const Kind& kind : kKinds)
      for (const auto& t : texts) {
        SCOPED_TRACE(std::string(kind.what) + " with " + t.what + " over " + m.what);
        const Seen s = kind.show(main, t.text);
        ASSERT_GT(s.box.right, s.box.left) << "no box";
        // Over the main window: no wider than it, centred over it (the space
        // it leaves shared alike), and on the screen.
        const int width = s.box.right - s.box.left;
        EXPECT_LE(width, m.main.right - m.main.left);
        const int centred = (m.main.left + m.main.right - width) / 2;
        EXPECT_NEAR(s.box.left, std::clamp<int>(centred, screen.left, screen.right - width), 1);
        EXPECT_GE(s.box.left, screen.left);
        EXPECT_LE(s.box.right, screen.right);
        EXPECT_GE(s.box.top, screen.top);
        EXPECT_LE(s.box.bottom, screen.bottom);
        // The text keeps as wide a margin from the right edge as the box
        // keeps on its left (the icon's round edge a pixel in).
        ASSERT_GE(s.inkRight, 0) << "no text seen";
        EXPECT_GE(s.client.right - 1 - s.inkRight, s.inkLeft - 1) << "the text reaches the right edge";
      }
    ::DestroyWindow(main);
  }
  UseDialogPresenters(false);
  automation::ResetWindows();
}

// Before the main window shows (the boxes of the start), a box goes over
// the place the program announced for it, as wide at most as it, a long
// text wrapped.
TEST(BoxLayout, WithoutAMainWindowABoxSitsOverThePlaceOfTheOneToCome) {
  automation::ResetWindows();
  UseDialogPresenters(true);
  std::string wide = "The program's last run ended without its exit steps";
  while (wide.size() < 190) wide += " and a row that was being typed was not saved";
  const RECT toCome{420, 260, 980, 700};
  boxplace::SetMainWindowToCome(&toCome);
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.what);
    const Seen s = kind.show(nullptr, wide);
    ASSERT_GT(s.box.right, s.box.left) << "no box";
    EXPECT_LE(s.box.right - s.box.left, toCome.right - toCome.left);
    EXPECT_NEAR((s.box.left + s.box.right) / 2, (toCome.left + toCome.right) / 2, 1);
    EXPECT_NEAR((s.box.top + s.box.bottom) / 2, (toCome.top + toCome.bottom) / 2, 1);
  }
  boxplace::SetMainWindowToCome(nullptr);
  UseDialogPresenters(false);
  automation::ResetWindows();
}

}  // namespace
