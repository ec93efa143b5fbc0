// What the two text controls (edit and rich edit) do alike with the mouse:
// what a press selects by its place in a run of clicks, and how a drag
// after it goes on; a drag that selects text ends when the button comes up
// or the capture is lost, and over the client area the pointer is the
// I-beam. Internal to the controls; `State` is a control's state record
// with its `tracking` flag.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace ctl {

// What a press selects, as on the desktop: the first click of a run places
// the caret, the second selects the word under the pointer, the third (and
// any after it) the whole line, so that what is typed next replaces it.
enum class ClickUnit { kCaret, kWord, kLine };

inline ClickUnit UnitOfClicks(int clicks) {
  return clicks >= 3 ? ClickUnit::kLine : clicks == 2 ? ClickUnit::kWord : ClickUnit::kCaret;
}

// The unit of the press being handled: its count in the run of clicks, or
// for a press the program sent itself, the message's own word.
inline ClickUnit UnitOfPress(UINT msg) {
  const int clicks = GetMessageClickCount();
  return UnitOfClicks(clicks > 0 ? clicks : msg == WM_LBUTTONDBLCLK ? 2 : 1);
}

struct TextSpan {
  int start = 0, end = 0;
};

// The line holding `index`: the text between the line breaks around it
// (CR or LF), however it wraps on the screen, without the breaks.
inline TextSpan LineSpanAt(const std::string& text, int index) {
  const int n = static_cast<int>(text.size());
  int a = std::clamp(index, 0, n), b = a;
  while (a > 0 && text[static_cast<size_t>(a - 1)] != '\r' && text[static_cast<size_t>(a - 1)] != '\n') --a;
  while (b < n && text[static_cast<size_t>(b)] != '\r' && text[static_cast<size_t>(b)] != '\n') ++b;
  return TextSpan{a, b};
}

// A drag after a double or triple click goes on a word or a line at a
// time: the selection is the unit first selected joined with the unit under
// the pointer, its anchor at the far end. Answers {anchor, caret}.
inline TextSpan DragByUnit(const TextSpan& first, const TextSpan& under) {
  if (under.start < first.start) return TextSpan{first.end, under.start};
  return TextSpan{first.start, std::max(first.end, under.end)};
}

// Selects what a press of `unit` at character `i` selects; Shift extends a
// click's selection from the anchor. `spanAt(unit, i)` is the control's
// word or line at `i`, `select(anchor, caret)` sets its selection; the
// state keeps the unit and its span for a drag.
template <class State, class SpanAt, class Select>
void SelectByPress(State* s, ClickUnit unit, int i, bool shift, SpanAt spanAt, Select select) {
  s->clickUnit = unit;
  if (unit == ClickUnit::kCaret) {
    select(shift ? s->anchor : i, i);
    return;
  }
  s->clickSpan = spanAt(unit, i);
  select(s->clickSpan.start, s->clickSpan.end);
}

// What a drag to character `i` selects: from the anchor after a click, a
// word or a line at a time after a double or triple click.
template <class State, class SpanAt, class Select>
void SelectByDrag(State* s, int i, SpanAt spanAt, Select select) {
  if (s->clickUnit == ClickUnit::kCaret) {
    select(s->anchor, i);
    return;
  }
  const TextSpan sel = DragByUnit(s->clickSpan, spanAt(s->clickUnit, i));
  select(sel.start, sel.end);
}

template <class State>
LRESULT OnTextLButtonUp(State* s, HWND hwnd, UINT, WPARAM, LPARAM) {
  if (s->tracking) {
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  return 0;
}

template <class State>
LRESULT OnTextCaptureChanged(State* s, HWND, UINT, WPARAM, LPARAM) {
  s->tracking = false;
  return 0;
}

template <class State>
LRESULT OnTextSetCursor(State*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace ctl
