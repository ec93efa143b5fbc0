// The question box and the progress window as real windows, driven headless
// through the automation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WindowTestUtil.h"
#include "common/DialogPresenters.h"
#include "common/ProgressDlg.h"
#include "common/Question.h"
#include "platform/testing/Automation.h"
#include "platform/window/CtlDefs.h"
#include "platform/gfx/Dc.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/gfx/SysColors.h"
#include "platform/framework/WindowDc.h"
#include "res/resource.h"

namespace {

// The five answers are bits that add up to 31, so 99 cannot be mistaken for one of them.
constexpr int kStillOpen = 99;  // what the box ends with when nothing answered it

// Gives each test the real dialogs and a clean set of windows, and switches the dialogs off again
// afterwards, so that tests outside this fixture still run without them.
class QuestionDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::ResetWindows();
    UseDialogPresenters(true);
  }
  void TearDown() override {
    UseDialogPresenters(false);
    automation::ResetWindows();
  }

  // Asks with the real box; `act` runs inside its modal loop.
  int Ask(const char* text, int defaultAnswer, int extra, std::function<void(HWND)> act) {
    // The handler has to be registered first, because AskQuestion returns only when the box has
    // closed. For the same reason the handler may hold `act` by reference.
    automation::OnDialog(
        "Question",
        [&](HWND h) {
          act(h);
          // Lets messages that `act` left in the queue take effect before the box falls back to
          // kStillOpen.
          automation::PumpUntilIdle();
        },
        kStillOpen);
    return AskQuestion(text, defaultAnswer, extra);
  }
};

RECT RectIn(HWND dialog, HWND child) { return RectInClient(dialog, child); }

// Reads at most 511 characters; a longer text comes back cut. The buffer starts empty, so a window
// without text gives an empty string.
std::string TextOf(HWND h) {
  char buf[512] = "";
  GetWindowText(h, buf, sizeof buf);
  return buf;
}

// A new device context starts with the system font, so the dialog's own font is selected before
// measuring. Otherwise the height would not be that of the lines the box shows.
int LineHeight(HWND dialog) {
  CClientDC dc(CWnd::FromHandle(dialog));
  dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0))));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  return tm.tmHeight;
}

TEST_F(QuestionDlgTest, AnswersEachButtonByClickKeyAndAccessKey) {
  const int all = ANSWER_YESTOALL | ANSWER_NOTOALL | ANSWER_CANCEL;
  struct Case {
    const char* what;
    int defaultAnswer;
    int extra;
    std::function<void(HWND)> act;
    int answer;
  };
  // The button is looked up when the action runs, since no box exists yet while the table is
  // built. The id is captured by value because it has to outlive this call.
  auto click = [](int id) { return [id](HWND h) { automation::Click(automation::FindById(h, id), POINT{6, 6}); }; };
  auto key = [](UINT vk, bool alt = false) { return [vk, alt](HWND) { automation::PressKey(vk, false, false, alt); }; };
  // Apart from the Enter rows, a row that expects an answer has a different default, so falling
  // back to the default cannot pass for the press. The access keys are tried both bare and with
  // Alt. The stray WM_COMMAND rows go past the hidden button straight to the dialog, which has to
  // check for itself whether the answer is offered.
  const Case cases[] = {
      {"click Yes", ANSWER_NO, all, click(IDC_QUESTION_YES), ANSWER_YES},
      {"click Yes To All", ANSWER_NO, all, click(IDC_QUESTION_YESTOALL), ANSWER_YESTOALL},
      {"click No", ANSWER_YES, all, click(IDC_QUESTION_NO), ANSWER_NO},
      {"click No To All", ANSWER_YES, all, click(IDC_QUESTION_NOTOALL), ANSWER_NOTOALL},
      {"click Cancel", ANSWER_YES, all, click(IDCANCEL), ANSWER_CANCEL},
      {"Enter gives the default No", ANSWER_NO, 0, key(VK_RETURN), ANSWER_NO},
      {"Enter gives the default Yes", ANSWER_YES, ANSWER_CANCEL, key(VK_RETURN), ANSWER_YES},
      {"Enter gives the default Cancel", ANSWER_CANCEL, all, key(VK_RETURN), ANSWER_CANCEL},
      {"Esc with Cancel offered", ANSWER_YES, ANSWER_CANCEL, key(VK_ESCAPE), ANSWER_CANCEL},
      {"Esc without Cancel does nothing", ANSWER_NO, 0, key(VK_ESCAPE), kStillOpen},
      {"close box without Cancel does nothing", ANSWER_NO, ANSWER_YESTOALL,
       [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); }, kStillOpen},
      {"close box with Cancel", ANSWER_NO, ANSWER_CANCEL, [](HWND h) { SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); },
       ANSWER_CANCEL},
      {"access key Y", ANSWER_NO, all, key('Y'), ANSWER_YES},
      {"access key E", ANSWER_NO, all, key('E', true), ANSWER_YESTOALL},
      {"access key N", ANSWER_YES, all, key('N', true), ANSWER_NO},
      {"access key O", ANSWER_YES, all, key('O'), ANSWER_NOTOALL},
      {"hidden Yes To All ignores its access key", ANSWER_NO, 0, key('E', true), kStillOpen},
      {"hidden No To All ignores its access key", ANSWER_NO, ANSWER_CANCEL, key('O'), kStillOpen},
      {"hidden Cancel ignores a stray command", ANSWER_NO, ANSWER_YESTOALL,
       [](HWND h) { SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, kStillOpen},
      {"hidden No To All ignores a stray command", ANSWER_NO, 0,
       [](HWND h) { SendMessage(h, WM_COMMAND, MAKEWPARAM(IDC_QUESTION_NOTOALL, BN_CLICKED), 0); }, kStillOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Ask("Delete the entry", c.defaultAnswer, c.extra, c.act), c.answer);
    EXPECT_EQ(automation::FindByCaption("Question"), nullptr);  // the box is gone either way
  }
}

TEST_F(QuestionDlgTest, ShowsTheOfferedButtonsOnOneCentredRowBelowTheQuestion) {
  // Every button is visited in this order, not just the shown ones, so that a hidden button is
  // checked as well and the collected row runs from left to right.
  const int order[] = {IDC_QUESTION_YES, IDC_QUESTION_YESTOALL, IDC_QUESTION_NO, IDC_QUESTION_NOTOALL, IDCANCEL};
  struct Case {
    int defaultAnswer;
    int extra;
    std::vector<int> shown;
    int defaultId;
  } cases[] = {
      {ANSWER_NO, 0, {IDC_QUESTION_YES, IDC_QUESTION_NO}, IDC_QUESTION_NO},
      {ANSWER_YES, ANSWER_CANCEL, {IDC_QUESTION_YES, IDC_QUESTION_NO, IDCANCEL}, IDC_QUESTION_YES},
      {ANSWER_NOTOALL, ANSWER_YESTOALL | ANSWER_NOTOALL | ANSWER_CANCEL,
       {IDC_QUESTION_YES, IDC_QUESTION_YESTOALL, IDC_QUESTION_NO, IDC_QUESTION_NOTOALL, IDCANCEL}, IDC_QUESTION_NOTOALL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.size());
    Ask("Keep the changes", c.defaultAnswer, c.extra, [&](HWND h) {
      EXPECT_EQ(TextOf(automation::FindById(h, IDC_QUESTION_TEXT)), "Keep the changes?");
      RECT client;
      GetClientRect(h, &client);
      RECT text = RectIn(h, automation::FindById(h, IDC_QUESTION_TEXT));
      RECT icon = RectIn(h, automation::FindById(h, IDC_QUESTION_ICON));
      std::vector<RECT> row;
      for (int id : order) {
        HWND b = automation::FindById(h, id);
        bool offered = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
        EXPECT_EQ(IsWindowVisible(b) != FALSE, offered) << id;
        if (offered) row.push_back(RectIn(h, b));
      }
      // Stops this handler before front() and back() are used on a row that could be empty.
      ASSERT_EQ(row.size(), c.shown.size());
      for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i].top, row[0].top);
        EXPECT_GT(row[i].left, row[i - 1].right);  // in order, apart
      }
      // The two margins may differ by one pixel, because an odd remainder cannot be halved: 101
      // spare pixels give 50 and 51.
      EXPECT_NEAR(row.front().left - client.left, client.right - row.back().right, 1);
      EXPECT_GE(row[0].top, std::max(text.bottom, icon.bottom));
      EXPECT_LE(row[0].bottom, client.bottom);
      // The default answer's button is the default one and has the focus.
      EXPECT_EQ(LOWORD(SendMessage(h, DM_GETDEFID, 0, 0)), c.defaultId);
      // Enter presses the focused button, so the focus has to agree with the default id.
      EXPECT_EQ(GetFocus(), automation::FindById(h, c.defaultId));
    });
  }
}

TEST_F(QuestionDlgTest, SizesItselfSoThatEveryLineOfTheQuestionShows) {
  const std::string longLine(150, 'W');
  struct Shown {
    int windowHeight, windowWidth, textHeight, textWidth, textRight, clientRight, lineHeight;
  };
  // The sizes are copied out because the window is gone once Ask returns. Nothing is pressed here,
  // so the box ends with kStillOpen and that result is ignored.
  auto measure = [&](const std::string& text) {
    Shown s{};
    Ask(text.c_str(), ANSWER_YES, 0, [&](HWND h) {
      RECT wr, client;
      GetWindowRect(h, &wr);
      GetClientRect(h, &client);
      RECT t = RectIn(h, automation::FindById(h, IDC_QUESTION_TEXT));
      s = Shown{wr.bottom - wr.top, wr.right - wr.left, t.bottom - t.top, t.right - t.left, t.right, client.right,
                LineHeight(h)};
    });
    return s;
  };
  Shown three = measure("First line\nSecond line\nThird line");
  Shown four = measure("First line\nSecond line\nThird line\nFourth line");
  EXPECT_GE(three.textHeight, 3 * three.lineHeight);
  // One more line adds exactly one line height, so the rest of the box keeps its size.
  EXPECT_EQ(four.windowHeight - three.windowHeight, three.lineHeight);
  // A long line widens the box; the text keeps its width inside it.
  Shown wide = measure(longLine);
  EXPECT_GT(wide.windowWidth, three.windowWidth);
  EXPECT_LE(wide.textRight, wide.clientRight);
  EXPECT_GE(wide.textHeight, wide.lineHeight);
}

// A question whose lines, wrapped at 200 characters, are wider than the
// screen is wrapped at the room the screen leaves: the box fits the
// screen, every line shows, and the box grows taller instead.
TEST_F(QuestionDlgTest, AQuestionWiderThanTheScreenIsWrappedToIt) {
  std::string wide = "Saving this deposit takes the reserve of";
  // The start has 40 characters and each round adds 58, so seven rounds give 446. Wrapped at 200,
  // that needs at least three lines.
  for (int i = 0; wide.size() < 400; ++i) wide += " Anna Whitmore-Castellanos (710 Camp Reserve) to ($ 15.00)";
  RECT screen{};
  // The work area leaves out the taskbar and need not start at 0, so both edges are compared below
  // as well as the width.
  SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
  Ask(wide.c_str(), ANSWER_YES, ANSWER_CANCEL, [&](HWND h) {
    RECT wr, client;
    GetWindowRect(h, &wr);
    GetClientRect(h, &client);
    const RECT t = RectIn(h, automation::FindById(h, IDC_QUESTION_TEXT));
    EXPECT_LE(wr.right - wr.left, screen.right - screen.left) << "the box is no wider than the screen";
    EXPECT_GE(wr.left, screen.left);
    EXPECT_LE(wr.right, screen.right);
    EXPECT_LE(t.right, client.right) << "the text keeps inside the box";
    // Wrapped at the text's own width, the question fills its lines.
    CClientDC dc(CWnd::FromHandle(h));
    dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0))));
    // With DT_CALCRECT nothing is drawn: the given width is kept for the word breaks and only the
    // bottom is moved down to the height needed. The question mark is added because the box shows
    // it too.
    RECT need{0, 0, t.right - t.left, 0};
    dc.DrawText((wide + "?").c_str(), -1, &need, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_GE(t.bottom - t.top, need.bottom - need.top) << "every line shows";
    EXPECT_GE(t.bottom - t.top, 3 * LineHeight(h));
  });
}

// ---- Progress window ---------------------------------------------------------

// The bar's pixels: where the fill ends, and the columns of the percentage
// (pixels that differ from the part they lie in: light on the fill, dark on
// the rest).
struct BarPicture {
  int fillEnd = 0;  // first column (from the bar's left) that is not filled
  // -1 means that no text was found. textRight is one past the last text column, so the difference
  // of the two is the width.
  int textLeft = -1, textRight = -1;
  bool textOnFill = false, textOnRest = false;
};

// The end of the fill has to be found first, because it decides which background colour a column
// is compared with. A pixel of another colour counts as text.
BarPicture Picture(HWND h, const RECT& bar) {
  BarPicture p;
  const COLORREF fill = GetSysColor(COLOR_ACTIVECAPTION), light = RGB(192, 192, 192);
  int row = bar.top + 1;  // above the text
  while (p.fillEnd < bar.right - bar.left && automation::PixelAt(h, bar.left + p.fillEnd, row) == fill) ++p.fillEnd;
  // Going from left to right, the first differing column stays as textLeft, while textRight moves
  // on with each later one.
  for (int x = bar.left; x < bar.right; ++x) {
    bool onFill = x < bar.left + p.fillEnd;
    for (int y = bar.top; y < bar.bottom; ++y) {
      if (automation::PixelAt(h, x, y) == (onFill ? fill : light)) continue;
      if (p.textLeft < 0) p.textLeft = x;
      p.textRight = x + 1;
      (onFill ? p.textOnFill : p.textOnRest) = true;
    }
  }
  return p;
}

// Measured in the dialog's font. This is the advance width, which can differ slightly from the
// pixels actually coloured, so the caller allows a tolerance.
int TextWidth(HWND h, const char* text) {
  CClientDC dc(CWnd::FromHandle(h));
  dc.SelectObject(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0))));
  return dc.GetTextExtent(text, static_cast<int>(std::char_traits<char>::length(text))).cx;
}

TEST_F(QuestionDlgTest, ProgressWindowOpensAdvancesWithThePercentageDrawnAndCloses) {
  EXPECT_EQ(automation::FindByCaption("Progress"), nullptr);
  EXPECT_EQ(ReportProgress("Copying files", 0, 4), 0);
  HWND h = automation::FindByCaption("Progress");
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_FALSE(IsWindowVisible(automation::FindById(h, IDC_PROGRESS_HELP)));
  const RECT bar = ProgressWindow().BarRect();
  const int width = bar.right - bar.left;
  // With more than 100 columns, each percent is worth at least one column of fill.
  ASSERT_GT(width, 100);

  // Position 0 was already drawn by the opening call, so the first row only looks. The third row
  // changes the caption at an unchanged percentage, and the bar has to stay as it was.
  struct Step {
    const char* caption;
    int position;
    const char* percent;
    const char* captionShown;
  } steps[] = {
      {nullptr, 0, "0%", "Copying files"},
      {nullptr, 1, "25%", "Copying files"},
      {"Checking files", 1, "25%", "Checking files"},
      {nullptr, 2, "50%", "Checking files"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.percent);
    if (s.position) {
      EXPECT_EQ(ReportProgress(s.caption, s.position, 4), s.position);
    }
    EXPECT_EQ(TextOf(automation::FindById(h, IDC_PROGRESS_CAPTION)), s.captionShown);
    BarPicture p = Picture(h, bar);
    // The division cuts off the fraction: a bar 201 wide is filled to column 50 at 1 of 4.
    EXPECT_EQ(p.fillEnd, width * s.position / 4);
    EXPECT_NEAR(p.textRight - p.textLeft, TextWidth(h, s.percent), 2);
    EXPECT_NEAR((p.textLeft + p.textRight) / 2, bar.left + width / 2, 2);
    EXPECT_TRUE(p.textOnRest);
    // The percentage is centred, so at 25% the fill ends before the text and at 50% it runs
    // through the middle of it.
    EXPECT_EQ(p.textOnFill, s.position == 2);  // where the fill reaches the text
  }
  // A repaint shows the last step again.
  InvalidateRect(h, nullptr, TRUE);
  // InvalidateRect only marks the window as needing paint; the painting happens while the messages
  // are pumped.
  automation::PumpUntilIdle();
  EXPECT_EQ(Picture(h, bar).fillEnd, width / 2);

  EXPECT_EQ(ReportProgress(nullptr, 4, 4), 1);
  // The old handle is tested because the window has to be destroyed, not merely hidden.
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(IsCancelRequested(), 0);
  // The next piece of work opens a fresh window.
  ReportProgress("Again", 0, 2);
  HWND again = automation::FindByCaption("Progress");
  ASSERT_NE(again, nullptr);
  // The bar's place is read again from the new window, and its fill starts at 0 instead of the 50%
  // last drawn.
  EXPECT_EQ(Picture(again, ProgressWindow().BarRect()).fillEnd, 0);
  // Reaching the total closes this window too, so none is left open for the next test.
  ReportProgress(nullptr, 2, 2);
  EXPECT_EQ(automation::FindByCaption("Progress"), nullptr);
}

}  // namespace
