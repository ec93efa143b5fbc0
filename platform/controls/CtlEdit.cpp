// The "Edit" control: single- and multi-line text editing driven wholly by
// messages. Text is Windows-1252; lines of a multi-line edit end in CR LF
// and wrap at word boundaries unless the edit scrolls horizontally.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/CtlCommon.h"
#include "platform/controls/CtlEdit.h"
#include "platform/controls/TextMouse.h"
#include "platform/host/Host.h"
#include "platform/window/Dispatch.h"

using namespace ctl;

namespace {

// A row of text as half-open offsets into Edit::text. A hard CR LF leaves a gap of two before the
// next row's start; a soft wrap leaves none, so next.start == end is how charFromPos recognises a
// wrapped row.
struct Line {
  int start = 0;
  int end = 0;  // excludes the line break
};

// State of one edit window. `text` is the master copy and `lines` is derived from it, so a change
// of text, font, width or wrapping style must be followed by relayout before positions are
// computed. Key, character and message handlers funnel edits into replaceSel, and selection
// changes go through setSel, which also scrolls and places the caret. Functions that notify the
// parent may return with this record already freed.
struct Edit {
  HWND hwnd = nullptr;
  std::string text;
  // Byte offsets into `text`. The caret is the moving end and may lie before the anchor; equal
  // values mean no selection. selMin and selMax give them in order.
  int anchor = 0, caret = 0;
  int limit = 30000;
  bool modified = false;
  char passwordChar = 0;
  // One level of undo: the text and selection as they stood before the last step. undo() swaps
  // them with the current ones, so undoing twice restores the edit.
  std::string undoText;
  int undoAnchor = 0, undoCaret = 0;
  bool canUndo = false;
  bool typing = false;  // consecutive typing forms one undo step
  int marginL = 1, marginR = 1;
  // Formatting rectangle set by EM_SETRECT; it replaces the client area less margins while fmtSet
  // is true.
  RECT fmt{0, 0, 0, 0};
  bool fmtSet = false;
  int xOff = 0;       // pixels scrolled to the left
  int firstLine = 0;  // first visible line
  HFONT font = nullptr;
  FontInfo fi;
  bool focus = false;
  bool tracking = false;
  ClickUnit clickUnit = ClickUnit::kCaret;  // of the press a drag goes on from
  TextSpan clickSpan;                       // the word or line it selected
  // True while this window owns a system caret. It is created lazily by placeCaret and must be
  // destroyed when focus goes or the font height changes.
  bool caretMade = false;
  // Holds at least one row even for empty text, so lineOf and code indexing its result need no
  // empty check.
  std::vector<Line> lines{Line{}};
  bool wantV = false, wantH = false;  // bars asked for at creation
};

// Owns the records. A pointer from Get dies with WM_NCDESTROY, so a handler that has called out to
// other windows must look it up again or stop using it.
StateMap<Edit> g_edits;

DWORD styleOf(Edit* e) { return StyleOf(e->hwnd); }
bool multi(Edit* e) { return (styleOf(e) & ES_MULTILINE) != 0; }
// A horizontal scroll bar asked for at creation turns wrapping off just as ES_AUTOHSCROLL does,
// since rows may then run past the right edge.
bool wraps(Edit* e) {
  DWORD s = styleOf(e);
  return (s & ES_MULTILINE) && !(s & ES_AUTOHSCROLL) && !e->wantH;
}
int selMin(Edit* e) { return std::min(e->anchor, e->caret); }
int selMax(Edit* e) { return std::max(e->anchor, e->caret); }

// The character to draw at `i`. Masking applies to single-line edits; `text` itself keeps the real
// characters.
char shown(Edit* e, int i) { return e->passwordChar && !multi(e) ? e->passwordChar : e->text[i]; }

// Pixel width of [from, to). A masked field multiplies the mask's advance by the count: four
// characters at 6 pixels give 24, whatever was typed. An empty or reversed range gives 0.
int widthOf(Edit* e, int from, int to) {
  if (to <= from) return 0;
  if (e->passwordChar && !multi(e))
    return (to - from) * (e->fi.advance ? e->fi.advance[static_cast<unsigned char>(e->passwordChar)] : e->fi.aveWidth);
  return TextWidth(e->fi, e->text.data() + from, to - from);
}

RECT formatRect(Edit* e) {
  if (e->fmtSet) return e->fmt;
  RECT r;
  GetClientRect(e->hwnd, &r);
  r.left += e->marginL;
  r.right -= e->marginR;
  // A single-line field drops its text by one pixel when there is room. With a 13-pixel font, a
  // client 20 high starts at 1, while one 14 high starts at 0 so the row is not clipped.
  if (!multi(e) && r.bottom - r.top > e->fi.height + 1) r.top += 1;
  // Margins wider than the client would give a negative width; this makes it zero.
  if (r.right < r.left) r.right = r.left;
  return r;
}

// Whole rows that fit, and at least one, so paging always moves. 60 pixels at 13 per row give 4;
// the partial fifth row is counted separately by paint.
int visibleLines(Edit* e) {
  RECT f = formatRect(e);
  return std::max(1, (f.bottom - f.top) / std::max(1, e->fi.height));
}

// Splits `text` into rows without touching the edit's own. The text is a parameter so that
// replaceSel can measure a candidate before accepting it. Lone CR or LF characters are not breaks.
// A trailing CR LF yields an empty last row: "ab\r\n" gives {0,2} and {4,4}, which lets the caret
// stand on the new line.
std::vector<Line> layout(Edit* e, const std::string& text) {
  std::vector<Line> out;
  int n = static_cast<int>(text.size());
  if (!multi(e)) {
    out.push_back(Line{0, n});
    return out;
  }
  bool wrap = wraps(e);
  RECT f = formatRect(e);
  int width = std::max(1, static_cast<int>(f.right - f.left));
  int start = 0;
  while (true) {
    int brk = start;
    while (brk < n && !(text[brk] == '\r' && brk + 1 < n && text[brk + 1] == '\n')) ++brk;
    // Paragraph [start, brk): wrap into lines.
    int s = start;
    if (wrap) {
      while (true) {
        // Greedy wrap. With 5-pixel characters and a width of 25, "aaa bbb" overflows at index 5;
        // the last blank is at 3, so the rows are {0,4} and {4,7}. Blanks never overflow but hang
        // past the edge, keeping the next row from starting with one. The `i > s` test takes at
        // least one character per row, without which a very narrow window would loop forever.
        int w = 0, i = s, lastSpace = -1;
        while (i < brk) {
          int a = e->fi.advance ? e->fi.advance[static_cast<unsigned char>(text[i])] : e->fi.aveWidth;
          if (text[i] == ' ') lastSpace = i;
          if (w + a > width && text[i] != ' ' && i > s) break;
          w += a;
          ++i;
        }
        if (i >= brk) break;
        // Break after the last blank, or in the middle of a word that is longer than the row.
        int cut = lastSpace >= s ? lastSpace + 1 : i;
        out.push_back(Line{s, cut});
        s = cut;
      }
    }
    out.push_back(Line{s, brk});
    if (brk >= n) break;
    // Step over the CR LF pair.
    start = brk + 2;
  }
  return out;
}

// Row holding `index`: the last one whose start is not beyond it. At a soft wrap the offset
// belongs to the later row, so with {0,4} and {4,7} index 4 is on row 1. An offset inside a CR LF
// stays on the row before it, and the clamp sends negative input to row 0.
int lineOf(Edit* e, int index) {
  auto it = std::upper_bound(e->lines.begin(), e->lines.end(), index,
                             [](int v, const Line& l) { return v < l.start; });
  int li = static_cast<int>(it - e->lines.begin()) - 1;
  return std::clamp(li, 0, static_cast<int>(e->lines.size()) - 1);
}

// Left indent of a centred or right-aligned row. In a width of 100, a 40-pixel row starts at 30 or
// 60. A row too wide for the rectangle starts at 0, so its beginning is what shows.
int alignOffset(Edit* e, int li) {
  DWORD s = styleOf(e);
  if (!(s & (ES_CENTER | ES_RIGHT))) return 0;
  RECT f = formatRect(e);
  int room = (f.right - f.left) - widthOf(e, e->lines[li].start, e->lines[li].end);
  if (room <= 0) return 0;
  return (s & ES_CENTER) ? room / 2 : room;
}

// Client position of a character's top left corner, with scrolling applied; it can lie outside the
// window. An offset within a line break is drawn at the end of its row.
POINT posFromChar(Edit* e, int index) {
  index = std::clamp(index, 0, static_cast<int>(e->text.size()));
  int li = lineOf(e, index);
  const Line& l = e->lines[li];
  RECT f = formatRect(e);
  int x = f.left + alignOffset(e, li) + widthOf(e, l.start, std::min(index, l.end)) - e->xOff;
  int y = f.top + (li - e->firstLine) * e->fi.height;
  return POINT{x, y};
}

// Inverse of posFromChar. A point counts as before a character up to the middle of its advance:
// with an advance of 6, the first 3 pixels choose that character and the rest move on to the next.
int charFromPos(Edit* e, POINT p) {
  RECT f = formatRect(e);
  // Points above the rectangle are handled apart because integer division rounds toward zero: -5 /
  // 13 would give the first visible row instead of the one above it, and dragging upward relies on
  // reaching that one.
  int li = e->firstLine + (p.y >= f.top ? (p.y - f.top) / std::max(1, e->fi.height) : -1);
  li = std::clamp(li, 0, static_cast<int>(e->lines.size()) - 1);
  const Line& l = e->lines[li];
  int x = f.left + alignOffset(e, li) - e->xOff;
  for (int i = l.start; i < l.end; ++i) {
    int a = widthOf(e, i, i + 1);
    if (p.x < x + (a + 1) / 2) return i;
    x += a;
  }
  // Past the end of a soft-wrapped line the caret goes before its last
  // space, so that it stays on this line.
  if (li + 1 < static_cast<int>(e->lines.size()) && e->lines[li + 1].start == l.end && l.end > l.start)
    return l.end - 1;
  return l.end;
}

// Publishes the scroll position to the window's bars. Units are rows vertically and pixels
// horizontally. Bars not asked for at creation are left alone.
void updateScrollBars(Edit* e) {
  if (e->wantV) {
    // A multi-line edit keeps its vertical bar, disabled while all the text
    // fits.
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (multi(e) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = static_cast<int>(e->lines.size()) - 1;
    si.nPage = static_cast<UINT>(visibleLines(e));
    si.nPos = e->firstLine;
    SetScrollInfo(e->hwnd, SB_VERT, &si, TRUE);
  }
  if (e->wantH) {
    int widest = 0;
    // The horizontal range follows the widest row of the whole text, not just the visible ones, so
    // its cost grows with the text.
    for (const Line& l : e->lines) widest = std::max(widest, widthOf(e, l.start, l.end));
    RECT f = formatRect(e);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = widest;
    si.nPage = static_cast<UINT>(std::max(1, static_cast<int>(f.right - f.left)));
    si.nPos = e->xOff;
    SetScrollInfo(e->hwnd, SB_HORZ, &si, TRUE);
  }
}

// Moves the system caret to the caret offset, creating it on first use after focus arrives.
// Without focus it does nothing, because the caret is shared between windows and may belong to
// another one.
void placeCaret(Edit* e) {
  if (!e->focus) return;
  if (!e->caretMade) {
    CreateCaret(e->hwnd, nullptr, 1, e->fi.height);
    e->caretMade = true;
    ShowCaret(e->hwnd);
  }
  POINT p = posFromChar(e, e->caret);
  SetCaretPos(p.x, p.y);
}

// Brings the caret into view; true when anything scrolled.
bool scrollToCaret(Edit* e) {
  bool moved = false;
  RECT f = formatRect(e);
  int width = f.right - f.left;
  int li = lineOf(e, e->caret);
  DWORD s = styleOf(e);
  if (multi(e)) {
    int vis = visibleLines(e);
    // Scroll by the least that shows the caret's row. With 4 rows visible from row 0, a caret on
    // row 6 makes row 3 the first.
    if (li < e->firstLine) { e->firstLine = li; moved = true; }
    else if (li >= e->firstLine + vis) { e->firstLine = li - vis + 1; moved = true; }
  }
  if ((s & ES_AUTOHSCROLL) || e->wantH) {
    const Line& l = e->lines[li];
    int x = alignOffset(e, li) + widthOf(e, l.start, std::min(e->caret, l.end));
    int old = e->xOff;
    // Horizontal scrolling overshoots by a quarter of the width so that typing or moving on does
    // not scroll at each character. With width 100 and offset 60, a caret at x 40 gives offset 15.
    if (x - e->xOff < 0) e->xOff = std::max(0, x - width / 4);
    else if (x - e->xOff > width - 1) e->xOff = x - width + 1 + width / 4;
    // Never leave empty room at the right when the text is scrolled: once
    // the window has grown or the text has shrunk, the end of the text (of
    // its widest line) comes to the right edge at the most.
    if (e->xOff > 0) {
      int widest = 0;
      if (multi(e)) {
        for (const Line& each : e->lines) widest = std::max(widest, widthOf(e, each.start, each.end));
      } else {
        widest = widthOf(e, l.start, l.end);
      }
      // The right-hand overshoot is taken back when no text lies there. With width 100, a caret at
      // the end of a 130-pixel row first gets offset 56; only 74 pixels would remain, so the
      // offset becomes 31 and the caret sits at 99.
      if (widest - e->xOff < width - 1) e->xOff = std::max(0, widest - width + 1);
    }
    if (old != e->xOff) moved = true;
  } else if (e->xOff) {
    // An edit that does not scroll sideways returns to offset 0, for instance after its style
    // changed.
    e->xOff = 0;
    moved = true;
  }
  if (moved) {
    InvalidateRect(e->hwnd, nullptr, FALSE);
    updateScrollBars(e);
  }
  return moved;
}

// The one route for moving the caret or selection. Out-of-range offsets are clamped. The window is
// redrawn only if a highlight existed or now exists, since a bare caret move changes no pixels of
// the text.
void setSel(Edit* e, int anchor, int caret, bool scroll = true) {
  int n = static_cast<int>(e->text.size());
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  if (anchor != e->anchor || caret != e->caret) {
    bool hadSel = e->anchor != e->caret, hasSel = anchor != caret;
    e->anchor = anchor;
    e->caret = caret;
    if (hadSel || hasSel) InvalidateRect(e->hwnd, nullptr, FALSE);
  }
  if (scroll) scrollToCaret(e);
  placeCaret(e);
}

// Rebuilds `lines` and keeps firstLine within them before the bars are told of it. The anchor and
// caret are not adjusted here: a caller that shortens the text must bring them into range.
void relayout(Edit* e) {
  e->lines = layout(e, e->text);
  int maxFirst = std::max(0, static_cast<int>(e->lines.size()) - 1);
  e->firstLine = std::clamp(e->firstLine, 0, maxFirst);
  updateScrollBars(e);
}

// Maps byte for byte, so the length and the offsets into the string stay the same. If both styles
// are set, uppercase wins.
std::string convertCase(Edit* e, std::string s) {
  DWORD st = styleOf(e);
  if (st & ES_UPPERCASE) for (char& c : s) c = Cp1252ToUpper(c);
  else if (st & ES_LOWERCASE) for (char& c : s) c = Cp1252ToLower(c);
  return s;
}

// Keeps the window's own stored text equal to `text`. It calls DefWindowProc directly, because
// sending WM_SETTEXT would come back to onSetText and reset the caret, undo and modified flag.
void syncWindowText(Edit* e) { DefWindowProc(e->hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e->text.c_str())); }

// Replaces the selection with `ins`. Applies the case style, the text limit
// and, without automatic scrolling, the room of the formatting rectangle.
// Sends EN_MAXTEXT when not all fitted, then EN_UPDATE and EN_CHANGE.
// Returns false when nothing changed.
bool replaceSel(Edit* e, std::string ins, bool undoable, bool typed) {
  DWORD st = styleOf(e);
  if (!multi(e)) {
    // A single-line edit takes the text up to the first line break and drops the rest.
    size_t brk = ins.find_first_of("\r\n");
    if (brk != std::string::npos) ins.resize(brk);
  }
  ins = convertCase(e, ins);
  int a = selMin(e), b = selMax(e);
  // The selected characters are about to go, so they count as room: limit 10, length 8 and 3
  // selected leave 5. Room can be negative when text set by the program exceeds the limit, hence
  // the clamp to 0 below.
  int room = e->limit - (static_cast<int>(e->text.size()) - (b - a));
  bool truncated = false;
  if (static_cast<int>(ins.size()) > std::max(0, room)) {
    ins.resize(static_cast<size_t>(std::max(0, room)));
    // If the cut fell inside a CR LF, drop the CR as well so that no half break stays behind.
    if (ins.size() >= 2 && ins[ins.size() - 1] == '\r') ins.pop_back();
    truncated = true;
  }
  std::string next = e->text.substr(0, a) + ins + e->text.substr(b);
  // Without automatic scrolling the text must fit the formatting rectangle.
  if (!multi(e) && !(st & ES_AUTOHSCROLL) && !ins.empty()) {
    RECT f = formatRect(e);
    int width = f.right - f.left;
    auto fits = [&](const std::string& t) {
      int w = e->passwordChar
                  ? static_cast<int>(t.size()) *
                        (e->fi.advance ? e->fi.advance[static_cast<unsigned char>(e->passwordChar)] : e->fi.aveWidth)
                  : TextWidth(e->fi, t.data(), static_cast<int>(t.size()));
      return w <= width;
    };
    // Give up characters from the end of the insertion until the whole line fits; the text already
    // present is never shortened.
    while (!ins.empty() && !fits(next)) {
      ins.pop_back();
      next = e->text.substr(0, a) + ins + e->text.substr(b);
      truncated = true;
    }
  } else if (multi(e) && !(st & ES_AUTOVSCROLL) && !e->wantV && !ins.empty()) {
    int vis = visibleLines(e);
    // Whether the rows fit depends on wrapping around the insertion, so each attempt lays out the
    // full candidate text. Half a CR LF is removed along with its other half.
    while (!ins.empty() && static_cast<int>(layout(e, next).size()) > vis) {
      ins.pop_back();
      if (!ins.empty() && ins.back() == '\r') ins.pop_back();
      next = e->text.substr(0, a) + ins + e->text.substr(b);
      truncated = true;
    }
  }
  // Nothing has been changed yet. If the parent destroyed the control while handling this, `e` is
  // gone and must not be touched.
  if (truncated && !Notify(e->hwnd, EN_MAXTEXT)) return false;
  if (ins.empty() && a == b) return false;
  if (undoable) {
    // A run of typing keeps the snapshot taken at its first character: typing "abc" after "x"
    // leaves "x" saved, and one undo removes all three. An untyped edit takes its own snapshot
    // each time.
    if (!typed || !e->typing) {
      e->undoText = e->text;
      e->undoAnchor = e->anchor;
      e->undoCaret = e->caret;
      e->canUndo = true;
    }
    e->typing = typed;
  }
  e->text = std::move(next);
  e->anchor = e->caret = a + static_cast<int>(ins.size());
  e->modified = true;
  // The order matters. Rows are rebuilt before scrolling and caret placement, which look positions
  // up in them, and the state is complete before the parent is notified, as its handler may query,
  // edit or destroy this control.
  relayout(e);
  syncWindowText(e);
  scrollToCaret(e);
  InvalidateRect(e->hwnd, nullptr, FALSE);
  placeCaret(e);
  // The text did change, so the result is true even if the control died here; `e` is not used
  // after that.
  if (!Notify(e->hwnd, EN_UPDATE)) return true;
  Notify(e->hwnd, EN_CHANGE);
  return true;
}

bool readOnly(Edit* e) { return (styleOf(e) & ES_READONLY) != 0; }

// An empty selection leaves the clipboard as it was. A masked field refuses, since copying would
// reveal what the mask hides.
void copySel(Edit* e) {
  if (selMin(e) == selMax(e) || (e->passwordChar && !multi(e))) return;
  platform::GetHost().SetClipboardText(e->text.substr(selMin(e), selMax(e) - selMin(e)));
}

void clearSel(Edit* e) {
  if (readOnly(e) || selMin(e) == selMax(e)) return;
  replaceSel(e, "", true, false);
}

void paste(Edit* e) {
  if (readOnly(e)) return;
  std::string t = platform::GetHost().GetClipboardText();
  if (t.empty()) return;
  // Lone line feeds from the desktop become CR LF.
  std::string fixed;
  // "a\nb" becomes "a\r\nb", while an existing CR LF passes unchanged. layout recognises only the
  // pair as a break, so bare line feeds would otherwise run lines together.
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\n' && (i == 0 || t[i - 1] != '\r')) fixed += '\r';
    fixed += t[i];
  }
  e->typing = false;
  replaceSel(e, fixed, true, false);
}

// Exchanges the current text and selection with the saved ones. canUndo stays set, so the next
// call acts as redo.
void undo(Edit* e) {
  if (!e->canUndo) return;
  std::string cur = e->text;
  int ca = e->anchor, cc = e->caret;
  int ua = e->undoAnchor, uc = e->undoCaret;
  e->text = e->undoText;
  e->undoText = cur;
  e->undoAnchor = ca;
  e->undoCaret = cc;
  e->typing = false;
  e->modified = true;
  relayout(e);
  syncWindowText(e);
  int n = static_cast<int>(e->text.size());
  // The old offsets may lie beyond the restored text: a caret at 3 becomes 1 when "abc" returns to
  // "x". They are brought into range before setSel, then replaced by the saved selection.
  e->anchor = std::min(e->anchor, n);
  e->caret = std::min(e->caret, n);
  setSel(e, std::min(ua, n), std::min(uc, n));
  InvalidateRect(e->hwnd, nullptr, FALSE);
  if (!Notify(e->hwnd, EN_UPDATE)) return;
  Notify(e->hwnd, EN_CHANGE);
}

// prevPos and nextPos treat CR LF as one step, so the caret does not stop between the two. In
// "a\r\nb" they go from 3 to 1 and from 1 to 3.
int prevPos(Edit* e, int i) {
  if (i <= 0) return 0;
  if (i >= 2 && e->text[i - 1] == '\n' && e->text[i - 2] == '\r') return i - 2;
  return i - 1;
}
int nextPos(Edit* e, int i) {
  int n = static_cast<int>(e->text.size());
  if (i >= n) return n;
  if (i + 1 < n && e->text[i] == '\r' && e->text[i + 1] == '\n') return i + 2;
  return i + 1;
}
// Steps back at least one position, skips what is not a word, then runs to the word's start. In
// "foo bar" the end, 7, leads to 4, and 4 leads to 0.
int wordLeft(Edit* e, int i) {
  i = prevPos(e, i);
  while (i > 0 && !IsWordChar(e->text[i])) i = prevPos(e, i);
  while (i > 0 && IsWordChar(e->text[i - 1])) --i;
  return i;
}
// Goes past the rest of the current word and the gap after it, to the next word's start: in "foo
// bar", 0 leads to 4.
int wordRight(Edit* e, int i) {
  int n = static_cast<int>(e->text.size());
  while (i < n && IsWordChar(e->text[i])) ++i;
  while (i < n && !IsWordChar(e->text[i])) i = nextPos(e, i);
  return i;
}

// Moves by rows while keeping the pixel column, so with proportional fonts the caret lands under
// the same place and not at the same character count. Moves past either end stop at the first or
// last row; if that is the current row, the index is returned unchanged.
int lineMove(Edit* e, int index, int delta) {
  int li = lineOf(e, index);
  int target = std::clamp(li + delta, 0, static_cast<int>(e->lines.size()) - 1);
  if (target == li) return delta < 0 ? (li == 0 ? index : index) : index;
  POINT p = posFromChar(e, index);
  RECT f = formatRect(e);
  p.y = f.top + (target - e->firstLine) * e->fi.height;
  // charFromPos works on visible rows; step the view if needed.
  int saved = e->firstLine;
  if (target < e->firstLine || target >= e->firstLine + visibleLines(e)) {
    e->firstLine = target;
    p.y = f.top;
  }
  int r = charFromPos(e, p);
  // The view was shifted just for the lookup. Real scrolling is left to setSel, which can then
  // tell whether the view moved and redraw it.
  e->firstLine = saved;
  return r;
}

// Computes a new caret for movement keys and applies it once at the end; editing keys act at once
// and skip that step. Shift keeps the anchor where it is, which extends the selection.
void keyDown(Edit* e, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  int caret = e->caret;
  bool move = true;
  int n = static_cast<int>(e->text.size());
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      // Up and Down act as Left and Right in a single-line edit. A plain arrow with a selection
      // collapses it to the edge on that side instead of moving a character.
      if (vk == VK_UP && multi(e)) caret = lineMove(e, caret, -1);
      else if (ctrl) caret = wordLeft(e, caret);
      else if (!shift && e->anchor != e->caret) caret = selMin(e);
      else caret = prevPos(e, caret);
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (vk == VK_DOWN && multi(e)) caret = lineMove(e, caret, 1);
      else if (ctrl) caret = wordRight(e, caret);
      else if (!shift && e->anchor != e->caret) caret = selMax(e);
      else caret = nextPos(e, caret);
      break;
    case VK_HOME: caret = ctrl ? 0 : e->lines[lineOf(e, caret)].start; break;
    case VK_END: caret = ctrl ? n : e->lines[lineOf(e, caret)].end; break;
    case VK_PRIOR:
    case VK_NEXT:
      if (!multi(e)) return;
      caret = lineMove(e, caret, (vk == VK_PRIOR ? -1 : 1) * visibleLines(e));
      break;
    case VK_DELETE:
      move = false;
      if (readOnly(e)) break;
      // Shift+Delete cuts a selection; without one it deletes as Delete does.
      if (shift && e->anchor != e->caret) {
        copySel(e);
        clearSel(e);
      } else if (e->anchor == e->caret) {
        if (e->caret < n) {
          // Delete is done by selecting the next character, a CR LF counting as one, and replacing
          // it with nothing. Undo therefore restores that selection too.
          e->anchor = nextPos(e, e->caret);
          replaceSel(e, "", true, false);
        }
      } else {
        replaceSel(e, "", true, false);
      }
      break;
    case VK_INSERT:
      move = false;
      if (ctrl) copySel(e);
      else if (shift) paste(e);
      break;
    default: return;
  }
  // Editing keys have already placed the caret through replaceSel, and their notifications may
  // have destroyed the edit, so `e` is left alone from here.
  if (!move) return;
  // Moving the caret ends the typing run; the next character starts a new undo step.
  e->typing = false;
  setSel(e, shift ? e->anchor : caret, caret);
}

// Handles WM_CHAR codes, where Ctrl+letter arrives as 1 to 26. Editing shortcuts share the helpers
// used by the clipboard messages; other printable characters become a one-character insertion.
void typeChar(Edit* e, unsigned char ch) {
  DWORD st = styleOf(e);
  switch (ch) {
    case 1: setSel(e, 0, static_cast<int>(e->text.size())); return;  // Ctrl+A: the whole text
    case 3: copySel(e); return;                               // Ctrl+C
    case 24: copySel(e); clearSel(e); return;                 // Ctrl+X
    case 22: paste(e); return;                                // Ctrl+V
    case 26: if (!readOnly(e)) undo(e); return;               // Ctrl+Z
    case 8:                                                   // Backspace
      if (readOnly(e)) { MessageBeep(0); return; }
      if (e->anchor == e->caret) {
        if (e->caret == 0) return;
        // Backspace selects the character before the caret and deletes that. It is passed as
        // typed, so corrections made while typing belong to the same undo step.
        e->anchor = prevPos(e, e->caret);
      }
      replaceSel(e, "", true, true);
      return;
    case '\r':
    case '\n':
      if (!multi(e)) return;
      if (readOnly(e)) { MessageBeep(0); return; }
      replaceSel(e, "\r\n", true, true);
      return;
    case '\t':
      if (!multi(e)) return;
      if (readOnly(e)) { MessageBeep(0); return; }
      replaceSel(e, "\t", true, true);
      return;
    default: break;
  }
  if (ch < 32 || ch == 127) return;
  // The digits-only style is enforced here, on typed characters. Text arriving through replaceSel
  // from a paste or a message does not pass this test.
  if (readOnly(e) || ((st & ES_NUMBER) && !(ch >= '0' && ch <= '9'))) {
    MessageBeep(0);
    return;
  }
  // A key the field has no room for (its limit reached, no selection to
  // replace) is refused aloud, never dropped unheard.
  const HWND hwnd = e->hwnd;
  if (!replaceSel(e, std::string(1, static_cast<char>(ch)), true, true) && IsWindow(hwnd)) MessageBeep(0);
}

// The word at `i` with the blanks after it (the blanks alone between words).
TextSpan wordSpanAt(Edit* e, int i) {
  int n = static_cast<int>(e->text.size());
  int a = i, b = i;
  // In "foo bar", index 1 gives {0,4}: the word plus its trailing blank. Index 3, just after the
  // word, takes the next branch and gives the same span, so a click on the word's right edge still
  // selects it. Only spaces are added, so the span does not cross a line break.
  if (i < n && IsWordChar(e->text[i])) {
    while (a > 0 && IsWordChar(e->text[a - 1])) --a;
    while (b < n && IsWordChar(e->text[b])) ++b;
  } else if (i > 0 && IsWordChar(e->text[i - 1])) {
    a = b = i - 1;
    while (a > 0 && IsWordChar(e->text[a - 1])) --a;
    while (b < n && IsWordChar(e->text[b])) ++b;
  }
  while (b < n && e->text[b] == ' ') ++b;
  return TextSpan{a, b};
}

// The word or the line at `i`, as the press's unit asks.
TextSpan unitSpanAt(Edit* e, ClickUnit unit, int i) {
  return unit == ClickUnit::kLine ? LineSpanAt(e->text, i) : wordSpanAt(e, i);
}

// Draws the visible rows in full on each paint: background first, then up to three runs per row.
// Character cells come from the same widths as posFromChar, so text, caret and hit-testing agree.
void paint(Edit* e) {
  PaintScope painting(e->hwnd);
  HDC hdc = painting.hdc;
  CDC* dc = painting.dc;
  if (!dc) return;
  DWORD st = styleOf(e);
  bool enabled = IsWindowEnabled(e->hwnd) != FALSE;
  // Disabled and read-only edits ask the parent for static colours, which gives them the look of a
  // label.
  UINT colorMsg = (!enabled || (st & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  dc->SelectObject(e->font ? e->font : DefaultFont());
  HBRUSH brush = CtlColor(e->hwnd, hdc, colorMsg);
  RECT client;
  GetClientRect(e->hwnd, &client);
  FillBrush(dc, client, brush);
  // Read after CtlColor, because the parent sets its text colour on this DC while answering. A
  // disabled edit ignores that choice and uses grey.
  COLORREF textColor = enabled ? dc->GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
  RECT f = formatRect(e);
  int saved = dc->SaveDC();
  dc->IntersectClipRect(&f);
  dc->SetBkMode(TRANSPARENT);
  // Without focus the selection is hidden unless ES_NOHIDESEL asks for it; this is why gaining or
  // losing focus redraws when something is selected.
  bool showSel = (e->focus || (st & ES_NOHIDESEL)) && e->anchor != e->caret;
  int sa = selMin(e), sb = selMax(e);
  // One row more than fits whole, so that a partly visible bottom row is drawn; the clip rectangle
  // trims it.
  int vis = visibleLines(e) + 1;
  int last = std::min(static_cast<int>(e->lines.size()), e->firstLine + vis);
  std::string buf;
  for (int li = e->firstLine; li < last; ++li) {
    const Line& l = e->lines[li];
    int y = f.top + (li - e->firstLine) * e->fi.height;
    int x = f.left + alignOffset(e, li) - e->xOff;
    // Skip the characters left of the view.
    int i = l.start;
    while (i < l.end) {
      int a = widthOf(e, i, i + 1);
      if (x + a >= f.left) break;
      x += a;
      ++i;
    }
    // Collect characters until the right edge is passed, so a long row costs no more than its
    // visible part to draw.
    int j = i, xe = x;
    while (j < l.end && xe <= f.right) {
      xe += widthOf(e, j, j + 1);
      ++j;
    }
    // Runs: before, inside and after the selection.
    int cuts[4] = {i, std::clamp(showSel ? sa : j, i, j), std::clamp(showSel ? sb : j, i, j), j};
    int cx = x;
    // Characters 0 to 10 with 3 to 6 selected give cuts {0,3,6,10}, and run 1 is the highlighted
    // one. Without a visible selection the cuts are {0,10,10,10}: one plain run and two empty
    // ones.
    for (int k = 0; k < 3; ++k) {
      int from = cuts[k], to = std::max(cuts[k], cuts[k + 1]);
      if (k == 2) from = std::max(from, cuts[2]);
      if (to <= from) continue;
      int w = widthOf(e, from, to);
      bool selected = k == 1;
      if (selected) {
        RECT sr{cx, y, cx + w, y + e->fi.height};
        dc->FillSolidRect(&sr, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        dc->SetTextColor(textColor);
      }
      buf.clear();
      // A tab is drawn as a blank.
      for (int c = from; c < to; ++c) buf += (e->text[c] == '\t') ? ' ' : shown(e, c);
      dc->TextOut(cx, y, buf.c_str(), static_cast<int>(buf.size()));
      cx += w;
    }
    // A selected line break shows as a small highlighted cell.
    if (showSel && sa <= l.end && sb > l.end && li + 1 < static_cast<int>(e->lines.size())) {
      RECT sr{cx, y, cx + e->fi.aveWidth / 2 + 1, y + e->fi.height};
      dc->FillSolidRect(&sr, GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  dc->RestoreDC(saved);
}

// Moves the view by rows and pixels without moving the caret offset. The last row may become the
// top one, and a single-line edit stays at row 0. The system caret is moved along, since it sits
// at a window position.
void scrollLines(Edit* e, int dLines, int dPixels) {
  int maxFirst = std::max(0, static_cast<int>(e->lines.size()) - 1);
  int nf = multi(e) ? std::clamp(e->firstLine + dLines, 0, maxFirst) : 0;
  int nx = std::max(0, e->xOff + dPixels);
  if (nf == e->firstLine && nx == e->xOff) return;
  e->firstLine = nf;
  e->xOff = nx;
  InvalidateRect(e->hwnd, nullptr, FALSE);
  updateScrollBars(e);
  placeCaret(e);
}

LRESULT onCreate(Edit* e, HWND, UINT, WPARAM, LPARAM lParam) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  // The name may be a resource ordinal instead of a string pointer, and reading it as text would
  // crash. Initial text sends no notifications and leaves the modified flag clear.
  if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
    e->text = convertCase(e, cs->lpszName);
    syncWindowText(e);
  }
  relayout(e);
  return 0;
}

LRESULT onNcDestroy(Edit* e, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (e->caretMade) DestroyCaret();
  // Frees `e`, so the caret is dealt with first and what follows uses only the window handle.
  g_edits.Drop(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT onGetDlgCode(Edit*, HWND hwnd, UINT, WPARAM, LPARAM) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  DWORD st = StyleOf(hwnd);
  // Asking for all keys keeps the dialog from taking Enter for its default button. A dropped combo
  // list needs the same for Enter and Escape, which close the list.
  if ((st & ES_MULTILINE) && (st & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  if (HWND combo = ComboOfEdit(hwnd); combo && ComboDropped(combo)) code |= DLGC_WANTALLKEYS;
  return code;
}

// Text set by the program starts afresh: caret at 0, view at the top, unmodified and with nothing
// to undo. The length limit is not applied, as it governs only what goes through replaceSel.
LRESULT onSetText(Edit* e, HWND hwnd, UINT, WPARAM, LPARAM lParam) {
  const char* t = reinterpret_cast<const char*>(lParam);
  e->text = convertCase(e, t ? t : "");
  e->anchor = e->caret = 0;
  e->xOff = 0;
  e->firstLine = 0;
  e->modified = false;
  e->canUndo = false;
  e->typing = false;
  relayout(e);
  syncWindowText(e);
  InvalidateRect(hwnd, nullptr, FALSE);
  placeCaret(e);
  if (Notify(hwnd, EN_UPDATE)) Notify(hwnd, EN_CHANGE);
  return TRUE;
}

// Copies at most max - 1 characters and terminates them; the count returned excludes the
// terminator. "hello" into a buffer of 4 gives "hel" and 3.
LRESULT onGetText(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  char* buf = reinterpret_cast<char*>(lParam);
  int max = static_cast<int>(wParam);
  if (!buf || max <= 0) return 0;
  int n = std::min(static_cast<int>(e->text.size()), max - 1);
  std::memcpy(buf, e->text.data(), static_cast<size_t>(n));
  buf[n] = 0;
  return n;
}

LRESULT onGetTextLength(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(e->text.size());
}

LRESULT onSetFont(Edit* e, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  e->font = reinterpret_cast<HFONT>(wParam);
  e->fi = Measure(e->font);
  relayout(e);
  // The caret's height was fixed when it was created, so it is made again at the new font's
  // height.
  if (e->caretMade) {
    DestroyCaret();
    e->caretMade = false;
    placeCaret(e);
  }
  if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT onGetFont(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(e->font ? e->font : DefaultFont());
}

// The width decides wrapping, alignment and how far the text may stay scrolled, so rows, view and
// caret are all recomputed.
LRESULT onSize(Edit* e, HWND hwnd, UINT, WPARAM, LPARAM) {
  relayout(e);
  scrollToCaret(e);
  placeCaret(e);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// Serves WM_ENABLE too. Styles are read from the window whenever needed, so no cached copy has to
// be updated, just the rows and the picture.
LRESULT onStyleChanged(Edit* e, HWND hwnd, UINT, WPARAM, LPARAM) {
  relayout(e);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// Claims the background as erased. paint fills the whole client area itself, and erasing first
// would flicker.
LRESULT onEraseBkgnd(Edit*, HWND, UINT, WPARAM, LPARAM) {
  return 1;
}

LRESULT onPaint(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  paint(e);
  return 0;
}

LRESULT onSetFocus(Edit* e, HWND hwnd, UINT, WPARAM, LPARAM) {
  // Must be set before placeCaret, which does nothing without focus.
  e->focus = true;
  placeCaret(e);
  if (e->anchor != e->caret) InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, EN_SETFOCUS);
  return 0;
}

LRESULT onKillFocus(Edit* e, HWND hwnd, UINT, WPARAM, LPARAM) {
  e->focus = false;
  // A drag does not go on once the focus has left.
  e->tracking = false;
  if (e->caretMade) {
    DestroyCaret();
    e->caretMade = false;
  }
  if (e->anchor != e->caret) InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, EN_KILLFOCUS);
  return 0;
}

LRESULT onKeyDown(Edit* e, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HWND combo = ComboOfEdit(hwnd)) {
    // The combo sees the key first. It may consume it, or its handling may destroy this edit, in
    // which case `e` is no longer valid.
    if (ComboEditKey(combo, msg, static_cast<UINT>(wParam)) || !g_edits.Get(hwnd)) return 0;
  }
  // Alt combinations reach here once the combo has declined them; default processing keeps menu
  // keys working.
  if (msg == WM_SYSKEYDOWN) return DefWindowProc(hwnd, msg, wParam, lParam);
  keyDown(e, static_cast<UINT>(wParam));
  return 0;
}

LRESULT onChar(Edit* e, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  // Enter and Escape that closed a dropped list are not typed.
  if ((wParam == '\r' || wParam == 27) && ComboOfEdit(hwnd)) return 0;
  typeChar(e, static_cast<unsigned char>(wParam)); return 0;
}

// Shared by real presses and SelectAsClicked. The helper gets two callbacks: one turns an offset
// into a word or line span, the other applies the resulting selection.
void selectAsClicked(Edit* e, ClickUnit unit, int i, bool shift) {
  e->typing = false;
  SelectByPress(e, unit, i, shift, [e](ClickUnit u, int at) { return unitSpanAt(e, u, at); },
                [e](int anchor, int caret) { setSel(e, anchor, caret); });
}

LRESULT onLButtonDown(Edit* e, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Read first: a focus change may run a loop that dispatches other presses.
  const ClickUnit unit = UnitOfPress(msg);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Focus handlers in other windows have run by now and may have destroyed this edit.
  if (!g_edits.Get(hwnd)) return 0;
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  selectAsClicked(e, unit, charFromPos(e, p), (wParam & MK_SHIFT) != 0);
  // A button released meanwhile (a dialog the focus change showed took
  // the release) drags nothing.
  if (GetAsyncKeyState(VK_LBUTTON) >= 0) return 0;
  // With capture, moves outside the window still arrive, which onMouseMove needs to scroll while
  // selecting.
  SetCapture(hwnd);
  e->tracking = true;
  return 0;
}

LRESULT onMouseMove(Edit* e, HWND, UINT, WPARAM, LPARAM lParam) {
  if (e->tracking) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT f = formatRect(e);
    // Dragging above or below scrolls one row for each move message. It happens before charFromPos
    // so that the selection reaches the row just revealed.
    if (multi(e) && p.y < f.top) scrollLines(e, -1, 0);
    else if (multi(e) && p.y >= f.bottom) scrollLines(e, 1, 0);
    SelectByDrag(e, charFromPos(e, p), [e](ClickUnit u, int at) { return unitSpanAt(e, u, at); },
                 [e](int anchor, int caret) { setSel(e, anchor, caret); });
  }
  return 0;
}

// Serves both bars: rows for the vertical one, pixels for the horizontal. Each code is turned into
// a distance from the current position for scrollLines.
LRESULT onVScroll(Edit* e, HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  bool vert = msg == WM_VSCROLL;
  int code = LOWORD(wParam);
  int page = vert ? visibleLines(e) : std::max(1, static_cast<int>(formatRect(e).right - formatRect(e).left));
  int step = vert ? 1 : e->fi.aveWidth;
  int d = 0;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  // Thumb positions come from the scroll info because the message carries just 16 bits, too few
  // for long texts.
  GetScrollInfo(hwnd, vert ? SB_VERT : SB_HORZ, &si);
  int cur = vert ? e->firstLine : e->xOff;
  switch (code) {
    case SB_LINEUP: d = -step; break;
    case SB_LINEDOWN: d = step; break;
    case SB_PAGEUP: d = -page; break;
    case SB_PAGEDOWN: d = page; break;
    case SB_TOP: d = -cur; break;
    case SB_BOTTOM: d = vert ? static_cast<int>(e->lines.size()) : 1 << 20; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: d = si.nTrackPos - cur; break;
    default: return 0;
  }
  if (vert) scrollLines(e, d, 0);
  else scrollLines(e, 0, d);
  if (vert && !e->lines.empty()) {
    // scrollLines lets the last row reach the top, but the bar stops at a full last page. With 10
    // rows and 4 visible, the bottom command first reaches row 9 and is then pulled back to 6.
    int maxFirst = std::max(0, static_cast<int>(e->lines.size()) - visibleLines(e));
    if (e->firstLine > maxFirst) scrollLines(e, maxFirst - e->firstLine, 0);
  }
  Notify(hwnd, vert ? EN_VSCROLL : EN_HSCROLL);
  return 0;
}

LRESULT onMouseWheel(Edit* e, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!multi(e)) return DefWindowProc(hwnd, msg, wParam, lParam);
  int delta = static_cast<short>(HIWORD(wParam));
  // A positive delta means the wheel turned away from the user, which scrolls up; one notch of
  // WHEEL_DELTA moves three rows.
  scrollLines(e, -(delta / WHEEL_DELTA) * 3, 0);
  return 0;
}

LRESULT onCut(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  copySel(e);
  clearSel(e);
  return 0;
}

LRESULT onCopy(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  copySel(e);
  return 0;
}

LRESULT onPaste(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  paste(e);
  return 0;
}

LRESULT onClear(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  clearSel(e);
  return 0;
}

LRESULT onUndo(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  // Read before undoing, because the notifications in undo may free `e`.
  bool could = e->canUndo;
  undo(e);
  return could;
}

// ---- EM_ messages ----
LRESULT emGetSel(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // The pointers receive full offsets. The packed result has 16 bits for each and stops at 65535,
  // so an offset of 70000 is exact only through the pointers.
  DWORD a = static_cast<DWORD>(selMin(e)), b = static_cast<DWORD>(selMax(e));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)),
                                       static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
}

LRESULT emSetSel(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  int a = static_cast<int>(static_cast<LONG>(wParam)), b = static_cast<int>(static_cast<LONG>(lParam));
  int n = static_cast<int>(e->text.size());
  e->typing = false;
  // A start of -1 drops the selection and keeps the caret. Otherwise a negative or too large value
  // means the end of the text, so 0 and -1 select everything. The second value becomes the caret
  // and is scrolled into view.
  if (a == -1) {
    setSel(e, e->caret, e->caret);
    return 0;
  }
  if (b < 0 || b > n) b = n;
  if (a < 0 || a > n) a = n;
  setSel(e, a, b);
  return 0;
}

// Works on a read-only edit too: that style restrains the user, not the program. wParam says
// whether the change can be undone.
LRESULT emReplaceSel(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  const char* t = reinterpret_cast<const char*>(lParam);
  e->typing = false;
  replaceSel(e, t ? t : "", wParam != 0, false);
  return 0;
}

LRESULT emLimitText(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int v = static_cast<int>(static_cast<LONG>(wParam));
  // Zero or less means practically no limit. Text already longer than a new limit is kept; the
  // limit is consulted at the next insertion.
  e->limit = v <= 0 ? (multi(e) ? 0x7FFFFFFE : 0x7FFFFFFE) : v;
  return 0;
}

LRESULT emGetLimitText(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return e->limit;
}

LRESULT emGetRect(Edit* e, HWND, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<RECT*>(lParam) = formatRect(e);
  return 0;
}

LRESULT emSetRect(Edit* e, HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
  if (lParam) {
    e->fmt = *reinterpret_cast<const RECT*>(lParam);
    e->fmtSet = true;
  } else {
    // A null rectangle returns to the client area less margins.
    e->fmtSet = false;
  }
  relayout(e);
  scrollToCaret(e);
  placeCaret(e);
  // EM_SETRECTNP shares this handler and differs in not asking for this redraw.
  if (msg == EM_SETRECT) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT emSetMargins(Edit* e, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  // wParam tells which margins to set; the left is in the low word of lParam and the right in the
  // high word. EC_USEFONTINFO gives the default of one pixel.
  if (wParam & EC_LEFTMARGIN) e->marginL = LOWORD(static_cast<std::uintptr_t>(lParam)) == EC_USEFONTINFO ? 1 : LOWORD(static_cast<std::uintptr_t>(lParam));
  if (wParam & EC_RIGHTMARGIN) e->marginR = HIWORD(static_cast<std::uintptr_t>(lParam)) == EC_USEFONTINFO ? 1 : HIWORD(static_cast<std::uintptr_t>(lParam));
  relayout(e);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT emGetMargins(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return MAKELONG(static_cast<WORD>(e->marginL), static_cast<WORD>(e->marginR));
}

LRESULT emGetLineCount(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(e->lines.size());
}

LRESULT emLineIndex(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int li = static_cast<int>(static_cast<LONG>(wParam));
  // -1 asks for the caret's row. Rows that do not exist answer -1, which no real start offset can
  // be.
  if (li == -1) li = lineOf(e, e->caret);
  if (li < 0 || li >= static_cast<int>(e->lines.size())) return -1;
  return e->lines[li].start;
}

LRESULT emLineFromChar(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int i = static_cast<int>(static_cast<LONG>(wParam));
  // A negative index stands for the start of the selection.
  if (i < 0) i = selMin(e);
  return lineOf(e, i);
}

LRESULT emLineLength(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int i = static_cast<int>(static_cast<LONG>(wParam));
  if (i < 0) {
    // The characters of the selected lines that are not selected.
    int la = lineOf(e, selMin(e)), lb = lineOf(e, selMax(e));
    // For "hello\r\nworld" with 2 to 9 selected, 2 characters lie before the selection on its
    // first row and 3 after it on the last, giving 5. The min keeps a selection that ends inside a
    // line break from counting below zero.
    return (selMin(e) - e->lines[la].start) + (e->lines[lb].end - std::min(selMax(e), e->lines[lb].end));
  }
  // The argument is a character offset, not a row number; the row containing it is measured.
  const Line& l = e->lines[lineOf(e, i)];
  return l.end - l.start;
}

LRESULT emGetLine(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  int li = static_cast<int>(static_cast<LONG>(wParam));
  char* buf = reinterpret_cast<char*>(lParam);
  if (!buf || li < 0 || li >= static_cast<int>(e->lines.size())) return 0;
  WORD max;
  // The caller passes the buffer's size in its first two bytes. It is read before the text
  // overwrites it, and through memcpy because the buffer need not be aligned.
  std::memcpy(&max, buf, sizeof max);
  const Line& l = e->lines[li];
  int n = std::min(l.end - l.start, static_cast<int>(max));
  std::memcpy(buf, e->text.data() + l.start, static_cast<size_t>(n));
  // The terminator is written only if there is room, so callers must rely on the returned count.
  if (n < max) buf[n] = 0;
  return n;
}

LRESULT emLineScroll(Edit* e, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // wParam counts columns of average character width and lParam counts rows.
  scrollLines(e, static_cast<int>(static_cast<LONG>(lParam)), static_cast<int>(static_cast<LONG>(wParam)) * e->fi.aveWidth);
  return multi(e) ? TRUE : FALSE;
}

LRESULT emScroll(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int d = 0;
  switch (wParam) {
    case SB_LINEUP: d = -1; break;
    case SB_LINEDOWN: d = 1; break;
    case SB_PAGEUP: d = -visibleLines(e); break;
    case SB_PAGEDOWN: d = visibleLines(e); break;
    default: return FALSE;
  }
  int before = e->firstLine;
  scrollLines(e, d, 0);
  // The low word is the distance really moved, which is less than asked near either end and 0 when
  // already there.
  return MAKELONG(static_cast<WORD>(e->firstLine - before), 1);
}

LRESULT emGetFirstVisibleLine(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return multi(e) ? e->firstLine : 0;
}

LRESULT emScrollCaret(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  scrollToCaret(e);
  placeCaret(e);
  return TRUE;
}

LRESULT emGetModify(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return e->modified;
}

LRESULT emSetModify(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  e->modified = wParam != 0;
  return 0;
}

LRESULT emCanUndo(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return e->canUndo;
}

LRESULT emEmptyUndoBuffer(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  e->canUndo = false;
  // Ends the typing run as well. Otherwise the next typed character would join it, take no
  // snapshot and leave nothing to undo.
  e->typing = false;
  e->undoText.clear();
  return 0;
}

LRESULT emSetReadOnly(Edit*, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  DWORD st = StyleOf(hwnd);
  // The window style is the one place this state is kept; readOnly and paint look it up there.
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (st | ES_READONLY) : (st & ~ES_READONLY)));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT emSetPasswordChar(Edit* e, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  if (multi(e)) return 0;
  e->passwordChar = static_cast<char>(wParam);
  {
    DWORD st = StyleOf(hwnd);
    // Keeps ES_PASSWORD in step with the mask, so code looking at the style sees the same state. A
    // mask of 0 shows the text again, and since widths change with the mask, rows and caret are
    // recomputed below.
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (st | ES_PASSWORD) : (st & ~ES_PASSWORD)));
  }
  relayout(e);
  scrollToCaret(e);
  placeCaret(e);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

LRESULT emGetPasswordChar(Edit* e, HWND, UINT, WPARAM, LPARAM) {
  return static_cast<unsigned char>(e->passwordChar);
}

LRESULT emPosFromChar(Edit* e, HWND, UINT, WPARAM wParam, LPARAM) {
  int i = static_cast<int>(static_cast<LONG>(wParam));
  // The offset just past the last character is accepted: it is where the caret stands at the end.
  if (i < 0 || i > static_cast<int>(e->text.size())) return -1;
  POINT p = posFromChar(e, i);
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LRESULT emCharFromPos(Edit* e, HWND, UINT, WPARAM, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int i = charFromPos(e, p);
  return MAKELONG(static_cast<WORD>(i), static_cast<WORD>(lineOf(e, i)));
}

LRESULT emSetTabStops(Edit*, HWND, UINT, WPARAM, LPARAM) {
  return TRUE;
}

LRESULT emFmtLines(Edit*, HWND, UINT, WPARAM wParam, LPARAM) {
  return wParam != 0;
}

// The handler of each message the procedure answers itself.
const wnd::HandlerTable<Edit>& editProcHandlers() {
  // Built on first use and shared by all edits. Messages that differ in little, such as the two
  // scroll messages, map to one handler that looks at `msg`.
  static const wnd::HandlerTable<Edit> table = {
      {WM_CREATE, &onCreate},
      {WM_NCDESTROY, &onNcDestroy},
      {WM_GETDLGCODE, &onGetDlgCode},
      {WM_SETTEXT, &onSetText},
      {WM_GETTEXT, &onGetText},
      {WM_GETTEXTLENGTH, &onGetTextLength},
      {WM_SETFONT, &onSetFont},
      {WM_GETFONT, &onGetFont},
      {WM_SIZE, &onSize},
      {WM_STYLECHANGED, &onStyleChanged},
      {WM_ENABLE, &onStyleChanged},
      {WM_ERASEBKGND, &onEraseBkgnd},
      {WM_PAINT, &onPaint},
      {WM_SETFOCUS, &onSetFocus},
      {WM_KILLFOCUS, &onKillFocus},
      {WM_KEYDOWN, &onKeyDown},
      {WM_SYSKEYDOWN, &onKeyDown},
      {WM_CHAR, &onChar},
      {WM_LBUTTONDOWN, &onLButtonDown},
      {WM_LBUTTONDBLCLK, &onLButtonDown},
      {WM_MOUSEMOVE, &onMouseMove},
      {WM_LBUTTONUP, &OnTextLButtonUp<Edit>},
      {WM_CAPTURECHANGED, &OnTextCaptureChanged<Edit>},
      {WM_SETCURSOR, &OnTextSetCursor<Edit>},
      {WM_VSCROLL, &onVScroll},
      {WM_HSCROLL, &onVScroll},
      {WM_MOUSEWHEEL, &onMouseWheel},
      {WM_CUT, &onCut},
      {WM_COPY, &onCopy},
      {WM_PASTE, &onPaste},
      {WM_CLEAR, &onClear},
      {WM_UNDO, &onUndo},
      {EM_UNDO, &onUndo},
      {EM_GETSEL, &emGetSel},
      {EM_SETSEL, &emSetSel},
      {EM_REPLACESEL, &emReplaceSel},
      {EM_LIMITTEXT, &emLimitText},
      {EM_GETLIMITTEXT, &emGetLimitText},
      {EM_GETRECT, &emGetRect},
      {EM_SETRECT, &emSetRect},
      {EM_SETRECTNP, &emSetRect},
      {EM_SETMARGINS, &emSetMargins},
      {EM_GETMARGINS, &emGetMargins},
      {EM_GETLINECOUNT, &emGetLineCount},
      {EM_LINEINDEX, &emLineIndex},
      {EM_LINEFROMCHAR, &emLineFromChar},
      {EM_LINELENGTH, &emLineLength},
      {EM_GETLINE, &emGetLine},
      {EM_LINESCROLL, &emLineScroll},
      {EM_SCROLL, &emScroll},
      {EM_GETFIRSTVISIBLELINE, &emGetFirstVisibleLine},
      {EM_SCROLLCARET, &emScrollCaret},
      {EM_GETMODIFY, &emGetModify},
      {EM_SETMODIFY, &emSetModify},
      {EM_CANUNDO, &emCanUndo},
      {EM_EMPTYUNDOBUFFER, &emEmptyUndoBuffer},
      {EM_SETREADONLY, &emSetReadOnly},
      {EM_SETPASSWORDCHAR, &emSetPasswordChar},
      {EM_GETPASSWORDCHAR, &emGetPasswordChar},
      {EM_POSFROMCHAR, &emPosFromChar},
      {EM_CHARFROMPOS, &emCharFromPos},
      {EM_SETTABSTOPS, &emSetTabStops},
      {EM_FMTLINES, &emFmtLines},
  };
  return table;
}

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Edit* e = g_edits.Get(hwnd);
  if (msg == WM_NCCREATE) {
    // The record is made at WM_NCCREATE so that it exists for the messages that follow, WM_CREATE
    // among them. Default font metrics are measured at once because layout needs them even if no
    // WM_SETFONT comes.
    e = g_edits.Make(hwnd);
    e->hwnd = hwnd;
    e->fi = Measure(nullptr);
    if (StyleOf(hwnd) & ES_PASSWORD) e->passwordChar = '*';
    if (StyleOf(hwnd) & ES_MULTILINE) e->limit = 0x7FFFFFFE;
    BarsAskedFor(lParam, &e->wantV, &e->wantH);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // Messages before WM_NCCREATE or after WM_NCDESTROY find no record and get default handling.
  if (!e) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Scroll bar frame handling has first claim on a message; what it leaves goes to the table, and
  // the rest to default processing.
  if (LRESULT r = 0; HandleScrollBarFrame(hwnd, msg, wParam, lParam, &r)) return r;
  if (LRESULT r = 0; wnd::Dispatch(editProcHandlers(), e, hwnd, msg, wParam, lParam, &r)) return r;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC EditWindowProc() { return &editProc; }

// Lets other code select as a click at offset `at` would, with `clicks` choosing the unit. The
// offset is clamped to the text, and a window that is not an edit is ignored.
void SelectAsClicked(HWND edit, int at, int clicks) {
  Edit* e = g_edits.Get(edit);
  if (!e) return;
  selectAsClicked(e, UnitOfClicks(clicks), std::clamp(at, 0, static_cast<int>(e->text.size())), false);
}
