// The "Edit" control: keyboard editing, selection, clipboard and undo,
// styles, the text limit, line messages, mouse selection and the order of
// its notifications.
#include <cstring>

#include "ctl_support.h"
#include "platform/host/Host.h"

using namespace ctltest;

namespace {

// One step of a keyboard script. run() looks at text first: a step with text types it and ignores
// vk, shift and ctrl, and a step with empty text is a single key press with those modifiers.
struct Act {
  std::string text;  // typed when not empty
  UINT vk = 0;
  bool shift = false, ctrl = false;
};
// These helpers fill Act by position (text, vk, shift, ctrl), so swapping the two flags in the
// struct would still compile but would turn S into a Ctrl press and C into a Shift press.
Act T(const char* s) { return Act{s}; }
Act K(UINT vk) { return Act{"", vk}; }
Act S(UINT vk) { return Act{"", vk, true}; }
Act C(UINT vk) { return Act{"", vk, false, true}; }
Act CS(UINT vk) { return Act{"", vk, true, true}; }

// Plays the steps in order and pumps after each one, so a step acts on the text, caret and
// selection that the step before it left behind.
void run(const std::vector<Act>& acts) {
  for (const Act& a : acts) {
    if (!a.text.empty()) automation::TypeText(a.text);
    else automation::PressKey(a.vk, a.shift, a.ctrl);
    automation::PumpUntilIdle();
  }
}

class Edit : public ControlTest {
 protected:
  // Makes an edit with control id 100, gives it the focus and empties the log last. Notifications
  // caused by the creation and by the focus are thereby dropped, and a test's log starts with its
  // own first action.
  HWND edit(DWORD style = ES_AUTOHSCROLL, const char* initial = "", RECT r = RECT{10, 10, 210, 33}) {
    HWND e = make(WC_EDIT, style, r, initial, 100, WS_EX_CLIENTEDGE);
    SetFocus(e);
    pump();
    log().clear();
    return e;
  }
};

TEST_F(Edit, KeyboardEditingAndSelection) {
  // The expected selection is given in character offsets, with a hard line break counting as two.
  // "ab\r\ncd" is therefore 6 long and its second line starts at 4, which is why Home and then
  // Shift+End there give 4 to 6.
  struct Case {
    const char* name;
    DWORD style;
    std::vector<Act> acts;
    const char* text;
    // The lower offset comes first, whichever way the selection was made: Ctrl+Shift+Home from
    // offset 6 moves the caret to 0 and is still expected as 0 to 6.
    int selStart, selEnd;
  } cases[] = {
      {"backspace after arrows", ES_AUTOHSCROLL, {T("abcd"), K(VK_LEFT), K(VK_LEFT), K(VK_BACK)}, "acd", 1, 1},
      {"delete at home", ES_AUTOHSCROLL, {T("abcd"), K(VK_HOME), K(VK_DELETE)}, "bcd", 0, 0},
      {"ctrl+left then shift+end", ES_AUTOHSCROLL, {T("hello world"), C(VK_LEFT), S(VK_END)}, "hello world", 6, 11},
      {"ctrl+right skips word and spaces", ES_AUTOHSCROLL, {T("hello world"), K(VK_HOME), C(VK_RIGHT), CS(VK_RIGHT)},
       "hello world", 6, 11},
      {"typing replaces the selection", ES_AUTOHSCROLL, {T("abc"), S(VK_LEFT), S(VK_LEFT), T("X")}, "aX", 2, 2},
      {"left collapses a selection to its start", ES_AUTOHSCROLL, {T("abc"), S(VK_HOME), K(VK_LEFT)}, "abc", 0, 0},
      {"copy and paste", ES_AUTOHSCROLL, {T("abc"), S(VK_HOME), C('C'), K(VK_END), C('V')}, "abcabc", 6, 6},
      {"ctrl+a selects the whole text", ES_AUTOHSCROLL, {T("abc"), K(VK_HOME), C('A')}, "abc", 0, 3},
      {"typing after ctrl+a replaces the text", ES_AUTOHSCROLL, {T("abc"), K(VK_LEFT), C('A'), T("X")}, "X", 1, 1},
      {"ctrl+a takes every line", ES_MULTILINE | ES_AUTOVSCROLL, {T("ab"), K(VK_RETURN), T("cd"), C('A')}, "ab\r\ncd",
       0, 6},
      {"cut", ES_AUTOHSCROLL, {T("abc"), S(VK_LEFT), C('X')}, "ab", 2, 2},
      {"cut then paste back", ES_AUTOHSCROLL, {T("abc"), S(VK_LEFT), C('X'), K(VK_HOME), C('V')}, "cab", 1, 1},
      {"undo removes the typing run", ES_AUTOHSCROLL, {T("abc"), C('Z')}, "", 0, 0},
      {"undo twice restores it", ES_AUTOHSCROLL, {T("abc"), C('Z'), C('Z')}, "abc", 3, 3},
      {"upper case", ES_AUTOHSCROLL | ES_UPPERCASE, {T("ab\xE9")}, "AB\xC9", 3, 3},
      {"lower case", ES_AUTOHSCROLL | ES_LOWERCASE, {T("AbC")}, "abc", 3, 3},
      {"number refuses letters", ES_AUTOHSCROLL | ES_NUMBER, {T("1a2")}, "12", 2, 2},
      {"read-only refuses typing", ES_AUTOHSCROLL | ES_READONLY, {T("x"), K(VK_BACK), K(VK_DELETE)}, "", 0, 0},
      {"single line ignores Enter", ES_AUTOHSCROLL, {T("a"), K(VK_RETURN), T("b")}, "ab", 2, 2},
      {"Enter makes a new line", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, {T("ab"), K(VK_RETURN), T("cd")},
       "ab\r\ncd", 6, 6},
      {"backspace joins lines", ES_MULTILINE | ES_AUTOVSCROLL, {T("ab"), K(VK_RETURN), K(VK_BACK)}, "ab", 2, 2},
      {"up keeps the column", ES_MULTILINE | ES_AUTOVSCROLL, {T("ab"), K(VK_RETURN), T("ab"), K(VK_UP), T("X")},
       "abX\r\nab", 3, 3},
      {"home and end work per line", ES_MULTILINE | ES_AUTOVSCROLL,
       {T("ab"), K(VK_RETURN), T("cd"), K(VK_HOME), S(VK_END)}, "ab\r\ncd", 4, 6},
      {"ctrl+home goes to the start", ES_MULTILINE | ES_AUTOVSCROLL, {T("ab"), K(VK_RETURN), T("cd"), CS(VK_HOME)},
       "ab\r\ncd", 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multi-line cases get a field 100 pixels high instead of 23, which leaves room for their
    // second line.
    RECT r = (c.style & ES_MULTILINE) ? RECT{10, 10, 210, 110} : RECT{10, 10, 210, 33};
    HWND e = edit(c.style, "", r);
    // The clipboard outlives the edit, so it is emptied here. Otherwise a paste could pick up what
    // an earlier case copied or cut.
    platform::GetHost().SetClipboardText("");
    run(c.acts);
    EXPECT_EQ(text(e), c.text);
    auto s = sel(e);
    EXPECT_EQ(s.first, c.selStart);
    EXPECT_EQ(s.second, c.selEnd);
    DestroyWindow(e);
  }
}

TEST_F(Edit, NotificationsComeInTheFrameworkOrder) {
  // The button exists to take the focus away from the edit later. It is made first, because edit()
  // sets the focus and then empties the log.
  HWND other = make(WC_BUTTON, BS_PUSHBUTTON, RECT{10, 50, 90, 75}, "B", 200);
  HWND e = edit();
  automation::TypeText("a");
  pump();
  // One typed character gives the pair once, EN_UPDATE before EN_CHANGE. The checks below expect
  // just what was logged since the previous taken().
  EXPECT_EQ(taken(), (Log{"EN_UPDATE", "EN_CHANGE"}));
  SetWindowText(e, "xyz");
  EXPECT_EQ(taken(), (Log{"EN_UPDATE", "EN_CHANGE"}));
  // The typed "a" came before this, so FALSE shows that SetWindowText leaves the modify flag
  // cleared even after user input.
  EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE) << "setting the text is not a modification";
  // The focus goes away and comes back with no pump in between, so both notifications must be sent
  // during the SetFocus calls themselves.
  SetFocus(other);
  SetFocus(e);
  EXPECT_EQ(taken(), (Log{"EN_KILLFOCUS", "EN_SETFOCUS"}));
  // Moving the caret changes nothing.
  automation::PressKey(VK_LEFT);
  // The pump lets the key press arrive before the log is looked at; without it an empty log would
  // prove nothing.
  pump();
  EXPECT_TRUE(taken().empty());
}

TEST_F(Edit, TextLimitTruncatesAndReportsMaxText) {
  HWND e = edit();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  // Seven characters against a limit of 5: the first five are inserted with one EN_CHANGE each,
  // and "f" and "g" are refused with one EN_MAXTEXT each.
  automation::TypeText("abcdefg");
  pump();
  EXPECT_EQ(text(e), "abcde");
  Log l = taken();
  EXPECT_EQ(std::count(l.begin(), l.end(), "EN_MAXTEXT"), 2);
  EXPECT_EQ(std::count(l.begin(), l.end(), "EN_CHANGE"), 5);
  // A replacement keeps what fits; setting the text ignores the limit.
  SendMessage(e, EM_SETSEL, 1, 3);
  // The selection 1 to 3 is "bc". Taking it out of "abcde" leaves three characters and so room for
  // two, hence "XY" goes in, "ZW" is dropped and the result is "aXYde".
  SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZW"));
  EXPECT_EQ(text(e), "aXYde");
  // The refusal is expected ahead of the update and change notifications of the part that did fit.
  EXPECT_EQ(taken().front(), "EN_MAXTEXT");
  SetWindowText(e, "0123456789");
  EXPECT_EQ(text(e), "0123456789");
}

TEST_F(Edit, WithoutAutoScrollTheTextMustFitTheField) {
  // Style 0 leaves out ES_AUTOHSCROLL, so the width of this 50 pixel field limits the text,
  // although no text limit was set.
  HWND e = edit(0, "", RECT{10, 10, 60, 33});
  automation::TypeText("WWWWWWWWWWWWWWWWWWWW");
  pump();
  std::string t = text(e);
  // The test asks for some but not all of the twenty letters. The exact number depends on the
  // font's width, so it is left open.
  EXPECT_GT(t.size(), 0u);
  EXPECT_LT(t.size(), 20u);
  Log l = taken();
  EXPECT_NE(std::find(l.begin(), l.end(), "EN_MAXTEXT"), l.end());
}

TEST_F(Edit, MessagesOfSelectionLinesAndState) {
  HWND e = edit(ES_MULTILINE | ES_AUTOVSCROLL, "", RECT{10, 10, 210, 110});
  SetWindowText(e, "one\r\ntwo two\r\n\r\nfour");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
  // Offsets in the whole text, with two characters per break: "one" starts at 0, "two two" at 3 +
  // 2 = 5, the empty line at 5 + 7 + 2 = 14 and "four" at 14 + 0 + 2 = 16, which puts the end of
  // the text at 20.
  struct Line {
    int line, index, length;
  } lines[] = {{0, 0, 3}, {1, 5, 7}, {2, 14, 0}, {3, 16, 4}};
  for (const Line& l : lines) {
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, l.line, 0), l.index) << l.line;
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, l.index, 0), l.length) << l.line;
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, l.index, 0), l.line) << l.line;
  }
  // Four lines are numbered 0 to 3, so 4 is the first index without a line.
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
  char buf[16];
  // EM_GETLINE reads the buffer's capacity from its first WORD, so the size must be stored there
  // before the call. memcpy writes it without assuming that a char array is aligned for a WORD.
  WORD size = sizeof buf;
  std::memcpy(buf, &size, sizeof size);
  LRESULT n = SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf));
  // The line is copied without a terminating null, so the string is built from the returned count.
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "two two");
  // Selection: -1 as the end means the end of the text; the return packs both.
  SendMessage(e, EM_SETSEL, 5, -1);
  EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(5, 20));
  // A start of -1 removes the selection and leaves the caret at its end, here 20.
  SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(sel(e), (std::pair<int, int>{20, 20}));
  // A line index of -1 asks for the line with the caret. The caret is at 20, in the line that
  // starts at 16, so this relies on the EM_SETSEL just before.
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 16) << "the caret's line";
  // Read-only and modify flags, password character.
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLong(e, GWL_STYLE) & ES_READONLY);
  SendMessage(e, EM_SETMODIFY, TRUE, 0);
  EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
  HWND pw = make(WC_EDIT, ES_PASSWORD | ES_AUTOHSCROLL, RECT{10, 150, 100, 170}, "secret", 101);
  // No character was set, so the asterisk comes from ES_PASSWORD alone.
  EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
  // The clipboard is filled beforehand so that a refused copy can be told from one that empties it
  // or puts asterisks there.
  platform::GetHost().SetClipboardText("keep");
  SendMessage(pw, EM_SETSEL, 0, -1);
  SendMessage(pw, WM_COPY, 0, 0);
  EXPECT_EQ(platform::GetHost().GetClipboardText(), "keep") << "a password is never copied";
}

TEST_F(Edit, LongLinesWrapAtWordsUnlessTheEditScrollsSideways) {
  const char* words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  // Both edits are 100 pixels wide and hold the same words. The styles alone decide between
  // wrapping and one long line.
  HWND wrap = make(WC_EDIT, ES_MULTILINE | ES_AUTOVSCROLL, RECT{10, 10, 110, 200}, words, 101);
  HWND nowrap = make(WC_EDIT, ES_MULTILINE | ES_AUTOHSCROLL, RECT{120, 10, 220, 200}, words, 102);
  int n = static_cast<int>(SendMessage(wrap, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(n, 2);
  EXPECT_EQ(SendMessage(nowrap, EM_GETLINECOUNT, 0, 0), 1);
  // Every wrapped line starts a word.
  for (int i = 1; i < n; ++i) {
    int at = static_cast<int>(SendMessage(wrap, EM_LINEINDEX, i, 0));
    EXPECT_EQ(words[at - 1], ' ') << i;
  }
  EXPECT_EQ(text(wrap), words) << "soft breaks add nothing to the text";
}

TEST_F(Edit, MouseSetsCaretDragsSelectionAndDoubleClickSelectsAWord) {
  HWND e = edit(ES_AUTOHSCROLL, "hello big world");
  // Gives a point to click for a character offset. EM_POSFROMCHAR packs two signed 16-bit values,
  // so the casts to short keep a scrolled-out position negative, and the added 3 pixels move from
  // the top edge into the row.
  auto pos = [&](int i) {
    LRESULT r = SendMessage(e, EM_POSFROMCHAR, i, 0);
    return POINT{static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)) + 3};
  };
  automation::Click(e, pos(6));
  pump();
  EXPECT_EQ(sel(e), (std::pair<int, int>{6, 6}));
  automation::MouseDown(e, pos(1));
  // The drag starts before character 1 and ends before character 4, so it selects 1 to 4. The
  // button is down during the move, which is what makes it a selection.
  automation::MouseMove(e, pos(4));
  automation::MouseUp(e, pos(4));
  pump();
  EXPECT_EQ(sel(e), (std::pair<int, int>{1, 4}));
  // The edit holds the mouse during a drag and must have let go of it by the time the button is
  // up.
  EXPECT_EQ(GetCapture(), nullptr);
  // Time has to pass here, or the press of the drag could count towards the double click that
  // follows.
  automation::AdvanceClock(1000);
  // Character 7 is the "i" of "big", which covers 6 to 9; with the space after it the selection
  // ends at 10.
  automation::DoubleClick(e, pos(7));
  pump();
  EXPECT_EQ(sel(e), (std::pair<int, int>{6, 10})) << "the word and its trailing space";
  // Character from a point agrees with the point of a character.
  POINT p = pos(9);
  EXPECT_EQ(LOWORD(SendMessage(e, EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y))), 9);
}

// What clicks in a row select in every text control, as on the desktop:
// one places the caret, two take the word, three (and a fourth) the whole
// line it lies on, whatever wraps it on the screen; a drag held after them
// goes on a word or a line at a time, and a jitter of the hand keeps what
// they took. The combo box's field is an edit of its own.
TEST_F(Edit, ClicksInARowSelectTheCaretTheWordOrTheLineAndADragGoesOnByThem) {
  // Offsets again. In the multi-line edit "first line\r\n" takes 12, so "hello big world" is 12 to
  // 27, the clicked "i" is 12 + 7 = 19 and "last" ends at 33. In the rich edit a break counts one,
  // which gives 11 to 26, 18 and 31. Its word also stops before the trailing space, 17 to 20,
  // where the edit takes 18 to 22.
  struct Case {
    const char* name;
    const char* cls;
    DWORD style;
    const char* text;
    int at;  // the character clicked
    std::pair<int, int> afterOne, afterTwo, afterThree;
    std::pair<int, int> draggedToTheLastLine;  // after three
  } cases[] = {
      {"single-line edit", WC_EDIT, ES_AUTOHSCROLL, "hello big world", 7, {7, 7}, {6, 10}, {0, 15}, {0, 15}},
      {"multi-line edit", WC_EDIT, ES_MULTILINE, "first line\r\nhello big world\r\nlast", 19, {19, 19}, {18, 22},
       {12, 27}, {12, 33}},
      {"combo box field", WC_COMBOBOX, CBS_DROPDOWN | CBS_AUTOHSCROLL, "hello big world", 7, {7, 7}, {6, 10}, {0, 15},
       {0, 15}},
      // A paragraph end counts as one character.
      {"rich edit", RICHEDIT_CLASS, ES_MULTILINE, "first line\r\nhello big world\r\nlast", 18, {18, 18},
       {17, 20}, {11, 26}, {11, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND made = make(c.cls, c.style | WS_BORDER, RECT{10, 10, 260, 90}, c.text);
    // For the combo box the clicks go to the edit inside it, while made stays the window to
    // destroy. For the others the two are the same.
    HWND e = std::string(c.cls) == WC_COMBOBOX ? GetDlgItem(made, IDC_COMBOEDIT) : made;
    ASSERT_NE(e, nullptr);
    SetWindowText(e, c.text);
    pump();
    auto pos = [&](int i) {
      const LRESULT r = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
      return POINT{static_cast<short>(LOWORD(r)), static_cast<short>(HIWORD(r)) + 3};
    };
    for (int clicks = 1; clicks <= 4; ++clicks) {
      // The long pause ends the previous run of clicks and the 60 ms steps keep the clicks of this
      // run together, so each round counts from one again.
      automation::AdvanceClock(1000);
      for (int i = 0; i < clicks; ++i) {
        automation::AdvanceClock(60);
        automation::Click(e, pos(c.at));
      }
      pump();
      // Four clicks fall through to afterThree: a fourth click keeps the line and does not start
      // over with the caret.
      EXPECT_EQ(sel(e), clicks == 1 ? c.afterOne : clicks == 2 ? c.afterTwo : c.afterThree) << clicks << " clicks";
    }
    // A triple click held and dragged: a pixel's jitter keeps the line, a
    // drag to the last line takes it too.
    automation::AdvanceClock(1000);
    // Two full clicks and then a press without a release make the third click, so that the moves
    // below happen while the line selection is being dragged.
    automation::Click(e, pos(c.at));
    automation::AdvanceClock(60);
    automation::Click(e, pos(c.at));
    automation::AdvanceClock(60);
    POINT held = pos(c.at);
    automation::MouseDown(e, held);
    held.x += 1;
    automation::MouseMove(e, held);
    pump();
    EXPECT_EQ(sel(e), c.afterThree) << "a jitter";
    // Two before the end by byte count. In the edit texts that is inside the last line; in the
    // rich edit, whose offsets run two shorter after two breaks, 33 - 2 = 31 is just the end of
    // the text.
    const int last = static_cast<int>(std::strlen(c.text)) - 2;
    automation::MouseMove(e, pos(last));
    automation::MouseUp(e, pos(last));
    pump();
    EXPECT_EQ(sel(e), c.draggedToTheLastLine) << "dragged";
    DestroyWindow(made);
  }
}

// A click whose focus change shows a dialog (the field left checks its
// value): the button is released while the dialog runs, so neither an edit
// nor a button may keep the mouse afterwards, or the next click is lost.
TEST_F(Edit, AClickReleasedDuringTheDialogItsFocusChangeShowedKeepsNoMouse) {
  for (const char* cls : {WC_EDIT, WC_BUTTON}) {
    SCOPED_TRACE(cls);
    HWND left = make(WC_EDIT, ES_AUTOHSCROLL | WS_BORDER, RECT{10, 10, 150, 32}, "", 100);
    HWND clicked = make(cls, WS_BORDER, RECT{10, 50, 150, 72}, "Go", 101);
    SetFocus(left);
    pump();
    // The press on clicked moves the focus, so this runs inside the handling of that press, when
    // left sends EN_KILLFOCUS. Other commands return at once.
    replies().onCommand = [&](UINT, WPARAM w, LPARAM) {
      if (LOWORD(w) != 100 || HIWORD(w) != EN_KILLFOCUS) return;
      // The dialog's loop, its owner disabled, takes the release.
      EnableWindow(parent, FALSE);
      // This pump stands for the dialog's message loop: it takes the release of the button before
      // the handling of the press has finished.
      automation::PumpUntilIdle();
      EnableWindow(parent, TRUE);
      SetFocus(clicked);  // as the dialog's end gives it back
    };
    automation::Click(clicked, POINT{20, 10});
    pump();
    // The handler refers to this pass's local variables, so it is removed before the windows are
    // destroyed and the pass ends.
    replies().onCommand = nullptr;
    EXPECT_EQ(GetFocus(), clicked);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(left);
    DestroyWindow(clicked);
    pump();
  }
}

TEST_F(Edit, LongTextScrollsToKeepTheCaretVisible) {
  HWND e = edit(ES_AUTOHSCROLL, "", RECT{10, 10, 80, 33});
  automation::TypeText("the quick brown fox jumps");
  pump();
  RECT r;
  SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  // The text has 25 characters, so 24 is the last one. The caret stands just after it, and its
  // position shows how far the field has scrolled.
  LRESULT caret = SendMessage(e, EM_POSFROMCHAR, 24, 0);
  int x = static_cast<short>(LOWORD(caret));
  EXPECT_GE(x, r.left);
  EXPECT_LE(x, r.right);
  LRESULT first = SendMessage(e, EM_POSFROMCHAR, 0, 0);
  EXPECT_LT(static_cast<short>(LOWORD(first)), r.left) << "the start scrolled out on the left";
}

// A text scrolled while its window was narrow comes back whole once the
// window is wide enough (a grid's cell editor is often sized after its text
// is selected).
TEST_F(Edit, AScrolledTextShowsWholeOnceTheWindowIsWideEnough) {
  for (DWORD style : {DWORD{ES_AUTOHSCROLL}, DWORD{ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL}}) {
    SCOPED_TRACE(style);
    // A field 20 pixels wide is too narrow for "1003", and selecting everything puts the caret at
    // the end, which scrolls the start out to the left.
    HWND e = edit(style, "", RECT{10, 10, 30, 33});
    SetWindowText(e, "1003");
    SendMessage(e, EM_SETSEL, 0, -1);
    pump();
    // This has to hold before the window is widened; if the text had not scrolled, the check at
    // the end would pass without testing anything.
    ASSERT_LT(static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0))), 0) << "scrolled while narrow";
    MoveWindow(e, 10, 10, 200, 23, TRUE);
    pump();
    RECT r;
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    // Character 0 back at the left edge of the text area means that the scroll offset has returned
    // to nothing, not merely become smaller.
    EXPECT_EQ(static_cast<short>(LOWORD(SendMessage(e, EM_POSFROMCHAR, 0, 0))), r.left);
    DestroyWindow(e);
  }
}

TEST_F(Edit, DialogCodesFollowTheStyles) {
  // ES_MULTILINE alone asks for the same keys as a single line. It takes ES_WANTRETURN as well to
  // add DLGC_WANTALLKEYS, with which Enter goes to the edit and not to the dialog's default
  // button.
  struct {
    DWORD style;
    LRESULT code;
  } cases[] = {
      {ES_AUTOHSCROLL, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
      {ES_MULTILINE, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
      {ES_MULTILINE | ES_WANTRETURN, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS},
  };
  for (const auto& c : cases) {
    HWND e = make(WC_EDIT, c.style, RECT{10, 10, 100, 60});
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), c.code) << std::hex << c.style;
    DestroyWindow(e);
  }
}

TEST_F(Edit, ParentColourPaintsTheBackgroundAndFontsAreKept) {
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  replies().ctlColorBrush = green;
  HWND e = edit(ES_AUTOHSCROLL, "");
  InvalidateRect(e, nullptr, TRUE);
  pump();
  RECT c;
  GetClientRect(e, &c);
  // The edit is empty and the point lies near its lower right corner, so neither text nor caret
  // covers the parent's brush there.
  EXPECT_EQ(automation::PixelAt(e, c.right - 3, c.bottom - 3), RGB(0, 160, 0));
  EXPECT_NE(SendMessage(e, WM_GETFONT, 0, 0), 0) << "the dialog font by default";
  HFONT f = reinterpret_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  SendMessage(e, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(e, WM_GETFONT, 0, 0)), f);
  // The edit goes first and the reply is cleared next, so that nothing can paint with the brush
  // once it is deleted.
  DestroyWindow(e);
  replies().ctlColorBrush = nullptr;
  DeleteObject(green);
}

}  // namespace

namespace {

// A multi-line edit with WS_VSCROLL shows its bar even while all the text
// fits: disabled then, enabled once there is something to scroll.
TEST_F(Edit, AMultiLineEditShowsItsVerticalBarAlways) {
  HWND e = edit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "one line", RECT{10, 10, 210, 90});
  RECT c;
  GetClientRect(e, &c);
  // The window is 200 wide. WS_EX_CLIENTEDGE takes 2 pixels on either side, hence 4, and the rest
  // of the difference is the bar.
  EXPECT_EQ(c.right, 200 - 4 - GetSystemMetrics(SM_CXVSCROLL)) << "the bar takes its room";
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  // nMax - nMin + 1 is the number of scroll units. A page at least that large covers them all.
  EXPECT_LE(si.nMax - si.nMin + 1, static_cast<int>(si.nPage)) << "nothing to scroll yet";
  SetWindowText(e, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10");
  GetClientRect(e, &c);
  // Ten lines are more than the field shows, yet its width stays the same, so the text is not laid
  // out anew when scrolling becomes possible.
  EXPECT_EQ(c.right, 200 - 4 - GetSystemMetrics(SM_CXVSCROLL));
}

}  // namespace
