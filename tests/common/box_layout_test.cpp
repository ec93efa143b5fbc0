// Every box the program shows (a message, a question) sits over the main
// window it belongs to, wherever that window stands on the screen, and
// keeps its text inside its margins: a box is never wider than the main
// window (a long text wraps instead), lies on the screen, no line of its
// text reaches its right edge, and its whole text shows, however long (a
// text taller than the screen scrolls).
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
#include "platform/framework/CWnd.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/Dc.h"
#include "platform/window/CtlDefs.h"
#include "WindowTestUtil.h"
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


// The question the File > Restore of a year's own folder asks, at its
// longest: long paths, the books listed in another folder with postings
// apart, and an operation stopped part-way in the folder.
std::string RelistingQuestion() {
  const std::string folder = "/media/treasurer/SCOUTS-STICK/Pack 3141 Treasurer/kestrova books/fiscal years/fy2026";
  const std::string listed = "/home/treasurer/.local/share/kestrova/Cub Scout Pack 3141 of Riverside/fy2026";
  return folder + " holds the books of fiscal year 2026 (Sep 2025 to Aug 2026) as a year's own folder does, not a "
         "backup set. Its copy of the unit settings names Cub Scout Pack 3141, as this program folder does, though "
         "a year copied in there from another unit would lie there the same way. It is yours, and only you may "
         "write in it, but other users may read its files. Fiscal year 2026 is listed in " + listed + ", whose "
         "books open there and are open now. The books in " + folder + " hold 4 postings the listed books do not "
         "hold (the last of 06/14/2026), and the listed books hold 2 postings they do not hold (the last of "
         "06/20/2026). Listed in " + folder + ", the books in " + listed + " stay as they are, no longer listed. "
         "A restore made by the program started from the program folder /home/treasurer/.local/share/kestrova "
         "was stopped part-way in this folder: it is finished first, as the year's next open would finish it, "
         "before anything else is done there.\n\nDo you want fiscal year 2026 listed where these books lie, in " +
         folder + " instead of " + listed + " (nothing of them is copied or replaced)";
}

// Every box shows its whole text, whatever its length: the last words of
// a long text (and the question's mark) are drawn inside the box, above
// its buttons, and the box lies on the screen.
TEST(BoxLayout, EveryBoxShowsItsWholeTextInsideIt) {
  automation::ResetWindows();
  UseDialogPresenters(true);
  std::string many;
  for (int i = 1; many.size() < 3000; ++i)
    many += "The record file trans" + std::to_string(i) + "26.dat of fiscal year 2026 is a link to another file. ";
  std::string lines;
  for (int i = 1; i <= 80; ++i) lines += "Line " + std::to_string(i) + " of a list of what was repaired\n";
  const struct {
    const char* what;
    std::string text;
  } texts[] = {
      {"the relisting's longest question", RelistingQuestion()},
      {"a text of 3000 characters", many},
      {"80 lines, taller than the screen", lines + "The end of the list"},
  };
  RECT screen{};
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
  HWND main = ::CreateWindowEx(0, "STATIC", "Kestrova - FY2026", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 20, 960, 700,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(main, nullptr);
  struct Shown {
    RECT box{}, client{}, text{};
    int buttonsTop = 0;
    std::string held;  // the text control's text
    int needed = 0;    // the height the whole text takes at the control's width
    int line = 0;      // one line's height
    int lowestInk = -1;
    bool scrolls = false;        // the text scrolls in a box as tall as the screen
    bool lastLineShown = false;  // ... and its end comes into view
  };
  auto look = [](HWND box, HWND text) {
    automation::PumpUntilIdle();
    Shown s;
    ::GetWindowRect(box, &s.box);
    ::GetClientRect(box, &s.client);
    s.text = RectInClient(box, text);
    s.buttonsTop = s.client.bottom;
    for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
      if (::IsWindowVisible(c) && c != text && (::GetWindowLong(c, GWL_STYLE) & 0xF) <= BS_DEFPUSHBUTTON) {
        char cls[32] = "";
        ::GetClassName(c, cls, sizeof cls);
        if (std::string(cls) == "Button") s.buttonsTop = std::min<int>(s.buttonsTop, RectInClient(box, c).top);
      }
    s.held.assign(static_cast<size_t>(::GetWindowTextLength(text)) + 1, '\0');
    s.held.resize(static_cast<size_t>(::GetWindowText(text, s.held.data(), static_cast<int>(s.held.size()))));
    s.held.erase(std::remove(s.held.begin(), s.held.end(), '\r'), s.held.end());
    s.scrolls = (::GetWindowLong(text, GWL_STYLE) & WS_VSCROLL) != 0;
    CClientDC dc(CWnd::FromHandle(text));
    dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(text, WM_GETFONT, 0, 0))));
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    s.line = tm.tmHeight;
    RECT need{0, 0, s.text.right - s.text.left, 0};
    dc.DrawText(s.held.c_str(), -1, &need, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    s.needed = need.bottom - need.top;
    if (s.scrolls) {
      // Scrolled to its end by the keys, as a reader would.
      ::SetFocus(text);
      automation::PressKey(VK_END, false, true);
      automation::PumpUntilIdle();
      RECT inside;
      ::GetClientRect(text, &inside);
      s.lastLineShown = ::SendMessage(text, EM_GETFIRSTVISIBLELINE, 0, 0) + inside.bottom / s.line >=
                        ::SendMessage(text, EM_GETLINECOUNT, 0, 0);
    }
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    for (int y = s.text.bottom - 1; y >= s.text.top && s.lowestInk < 0; --y)
      for (int x = s.text.left; x < s.text.right; ++x)
        if (automation::PixelAt(box, x, y) != face) {
          s.lowestInk = y - s.text.top;
          break;
        }
    return s;
  };
  const struct {
    const char* what;
    std::function<Shown(const std::string&)> show;
  } kinds[] = {
      {"a message box",
       [&](const std::string& text) {
         HWND box = msgbox::Create(main, text.c_str(), "Error", MB_OK | MB_ICONEXCLAMATION);
         const Shown s = look(box, ::GetDlgItem(box, 0xFFFF));
         ::DestroyWindow(box);
         return s;
       }},
      {"a question box",
       [&](const std::string& text) {
         Shown s;
         ::SetActiveWindow(main);
         automation::OnDialog(
             "Question", [&](HWND box) { s = look(box, automation::FindById(box, IDC_QUESTION_TEXT)); }, kStillOpen);
         AskQuestion(text.c_str(), ANSWER_NO, 0);
         return s;
       }},
  };
  for (const auto& kind : kinds)
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(kind.what) + " with " + t.what);
      const Shown s = kind.show(t.text);
      ASSERT_GT(s.box.right, s.box.left) << "no box";
      EXPECT_GE(s.box.top, screen.top);
      EXPECT_LE(s.box.bottom, screen.bottom) << "the box reaches below the screen";
      EXPECT_EQ(s.held.substr(0, t.text.size()), t.text) << "the box holds the whole text";
      EXPECT_LE(s.text.right, s.client.right);
      EXPECT_LE(s.text.bottom, s.buttonsTop) << "the text runs under the buttons";
      if (s.scrolls) {
        EXPECT_TRUE(s.lastLineShown) << "the text's end cannot be scrolled to";
        continue;
      }
      EXPECT_LE(s.needed, s.text.bottom - s.text.top) << "the whole text does not fit its place";
      // The last line of the whole text is drawn: ink in its row.
      EXPECT_GE(s.lowestInk, s.needed - s.line) << "the text's last words are not drawn";
    }
  ::DestroyWindow(main);
  UseDialogPresenters(false);
  automation::ResetWindows();
}

}  // namespace
