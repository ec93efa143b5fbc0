// The rich edit control: a multi-line edit whose characters carry their own
// format and whose paragraphs carry an alignment. It lays its text out in
// lines wrapped at words (at the window, or at the line width its target
// device asked for), draws it on its own window or on any device through
// EM_FORMATRANGE, and exchanges text through the rich text subset.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Kernel.h"
#include "platform/controls/CtlCommon.h"
#include "platform/controls/TextMouse.h"
#include "platform/controls/CtlRichEdit.h"
#include "platform/controls/RichText.h"
#include "platform/gfx/GdiObject.h"
#include "platform/host/Keys.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Dispatch.h"

using namespace ctl;

// Keeps one Rich record for a window from WM_NCCREATE to WM_NCDESTROY and answers the window's
// messages from a handler table. Text and format edits end in changed(), which lays the text out
// again, clamps the selection, repaints and notifies the parent. The resulting lines are shared
// state: painting, caret placement, hit testing and the line messages read them, so they must be
// rebuilt before any of these run. Positions are indexes into the control's own characters, where
// a single '\r' ends a paragraph; plain text handed out can be longer. Printing runs the same
// layout and drawing code on another device.
UINT RichTextClipboardFormat() {
  // Programs that register the same name get the same number, which is how rich text passes
  // between them, so the string must stay exactly as it is.
  static const UINT format = ::RegisterClipboardFormat("Rich Text Format");
  return format;
}

namespace {

// Taken off twice when relayout finds the wrap width, added when painting and placing the caret,
// and subtracted in charFromPoint. These must agree, or clicks and the caret drift away from the
// text.
constexpr int kMarginX = 1;
constexpr long kDefaultLimit = 32767;  // typing stops here unless told otherwise
constexpr const char* kDefaultFace = "Arial";
constexpr int kDefaultHalfPoints = 20;

// Fonts of one drawing or measuring pass, made for a resolution (logical
// units per inch) and deleted with the pass.
class Fonts {
 public:
  Fonts(CDC* dc, int res) : dc_(dc), res_(std::max(res, 1)) {}
  // A font must not be deleted while it is selected into a DC. The users of this class therefore
  // save the DC before the pass and restore it before the object goes out of scope.
  ~Fonts() {
    for (auto& [key, font] : fonts_) DeleteObject(font.handle);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  struct Font {
    HFONT handle = nullptr;
    int height = 0, ascent = 0;
  };
  // Selects the font of a (resolved) format into the DC.
  const Font& Select(const RtfCharFormat& f) {
    // The digit packs the three style flags and the size follows it: bold underlined Arial of 20
    // half-points gives "Arial520", from 1 + 4 and then 20. Colour is left out because it does not
    // change the font.
    std::string key = f.face;
    key += static_cast<char>('0' + (f.bold ? 1 : 0) + (f.italic ? 2 : 0) + (f.underline ? 4 : 0));
    key += std::to_string(f.halfPoints);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      LOGFONT lf;
      // A point is 1/72 inch, so half-points times resolution is divided by 144: 20 half-points at
      // 96 units per inch give 13. The minus sign asks for the height of the characters instead of
      // the whole cell.
      lf.lfHeight = -MulDiv(f.halfPoints, res_, 144);
      lf.lfWeight = f.bold ? 700 : 400;
      lf.lfItalic = f.italic ? 1 : 0;
      lf.lfUnderline = f.underline ? 1 : 0;
      std::strncpy(lf.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
      Font font;
      font.handle = CreateFontIndirect(&lf);
      dc_->SelectObject(static_cast<HGDIOBJ>(font.handle));
      TEXTMETRIC tm{};
      dc_->GetTextMetrics(&tm);
      font.height = tm.tmHeight;
      font.ascent = tm.tmAscent;
      it = fonts_.emplace(key, font).first;
    }
    // Skips the call when the font is already in the DC. This holds as long as nothing else
    // selects a font into the DC during the pass.
    if (current_ != it->second.handle) dc_->SelectObject(static_cast<HGDIOBJ>(it->second.handle));
    current_ = it->second.handle;
    // The reference stays good while more fonts are added, since a std::map does not move its
    // elements.
    return it->second;
  }
  int Res() const { return res_; }
  CDC* Dc() const { return dc_; }

 private:
  CDC* dc_;
  int res_;
  HFONT current_ = nullptr;
  std::map<std::string, Font> fonts_;
};

// One laid-out row of text. edges has end - start + 1 entries counted from the line's own left
// side, so two characters 6 and 7 wide give 0, 6, 13; x is added on top by xOf. y counts from the
// top of the whole text, before scrolling.
struct Line {
  int start = 0, end = 0;  // end excludes the paragraph end
  int y = 0, height = 0, ascent = 0;
  int x = 0;               // alignment offset
  std::vector<int> edges;  // x of each character's left edge, and of the end
};

// The state of one control. anchor is the end of the selection that stays put and caret the end
// that moves, so either may be the larger; selMin and selMax put them in order. lines and
// contentHeight are derived from the text, the defaults and the width, and go stale when one of
// these changes until relayout runs.
struct Rich {
  HWND hwnd = nullptr;
  RichText text;
  RtfCharFormat defaults{false, false, false, kDefaultFace, kDefaultHalfPoints, RtfCharFormat::kAutoColour};
  std::optional<RtfCharFormat> typingFormat;  // set on an empty selection, until the caret moves
  int anchor = 0, caret = 0;
  bool modified = false;
  long limit = kDefaultLimit;
  DWORD events = ENM_NONE, options = 0;
  // While this is true, background is ignored and the current system window colour is looked up at
  // each paint.
  bool sysBackground = true;
  COLORREF background = 0;
  long lineWidth = 0;  // twips; 0 wraps at the window
  int scrollY = 0;
  bool focus = false, tracking = false, caretMade = false;
  ClickUnit clickUnit = ClickUnit::kCaret;  // of the press a drag goes on from
  TextSpan clickSpan;                       // the word or paragraph it selected
  bool swallowChar = false;  // the character of a Ctrl shortcut the window took
  int caretHeight = 0;
  std::vector<Line> lines;
  int contentHeight = 0;
  // No text has this height, so the first request after a layout is not mistaken for a repeat.
  int requestedHeight = -1;
};

StateMap<Rich> g_riches;

int selMin(const Rich* r) { return std::min(r->anchor, r->caret); }
int selMax(const Rich* r) { return std::max(r->anchor, r->caret); }
bool readOnly(const Rich* r) { return (StyleOf(r->hwnd) & ES_READONLY) != 0; }

// Fills in what a format leaves open: an empty face, a size of 0 or less, or the automatic colour.
// Bold, italic and underline have no unset value and pass through unchanged. Font selection needs
// this step first, since a stored format may lack a face or size. The colour can still be
// automatic afterwards, when the default is too.
RtfCharFormat resolved(const Rich* r, RtfCharFormat f) {
  if (f.face.empty()) f.face = r->defaults.face;
  if (f.halfPoints <= 0) f.halfPoints = r->defaults.halfPoints;
  if (f.colour == RtfCharFormat::kAutoColour) f.colour = r->defaults.colour;
  return f;
}

// Lays the text out `width` units wide with fonts at the pass's resolution.
std::vector<Line> layout(const Rich* r, Fonts& fonts, int width) {
  std::vector<Line> lines;
  const std::string& chars = r->text.Chars();
  const int n = r->text.Length();
  // Tab stops lie half an inch apart: 48 units at a resolution of 96. The lower bound of 1 keeps
  // the remainder below from dividing by zero.
  const int tabStop = std::max(fonts.Res() / 2, 1);
  CDC* dc = fonts.Dc();
  int y = 0;
  int ps = 0;
  for (int p = 0; p < r->text.ParagraphCount(); ++p) {
    int pe = ps;
    while (pe < n && chars[static_cast<size_t>(pe)] != '\r') ++pe;
    std::vector<int> adv(static_cast<size_t>(pe - ps));
    int i = ps;
    // Runs at least once, so an empty paragraph still gets a line of its own for the caret to
    // stand on.
    do {
      Line line;
      line.start = i;
      int x = 0, breakAt = -1;
      std::vector<int> edges{0};
      while (i < pe) {
        const char c = chars[static_cast<size_t>(i)];
        int w = 0;
        if (c == '\t') {
          // Advances to the next stop, never by zero: with stops 48 apart, a tab at x = 50 is 46
          // wide and ends at 96, and one exactly on a stop takes the full 48.
          w = tabStop - x % tabStop;
        } else {
          fonts.Select(resolved(r, r->text.FormatAt(i)));
          w = dc->GetTextExtent(&c, 1).cx;
        }
        // Spaces do not wrap but hang over the right edge. The test against line.start lets a line
        // take at least one character however narrow the width is; without it the outer loop would
        // not advance.
        if (c != ' ' && x + w > width && i > line.start) {
          // Goes back to just after the last space and cuts edges to match. With characters 10
          // wide and a width of 50, "abc defg" overflows at 'e'; breakAt is 4, so the line keeps
          // "abc " with five edges and the next starts at 'd'. With no space in the line it breaks
          // right before the character that did not fit.
          if (breakAt > line.start) {
            i = breakAt;
            edges.resize(static_cast<size_t>(i - line.start) + 1);
          }
          break;
        }
        x += w;
        edges.push_back(x);
        ++i;
        if (c == ' ') breakAt = i;
      }
      line.end = i;
      line.edges = std::move(edges);
      // The line is as high as its tallest font; an empty one as its end's.
      for (int k = line.start; k < std::max(line.end, line.start + 1) && k <= std::max(n - 1, 0); ++k) {
        const int at = n == 0 ? -1 : std::min(k, n - 1);
        const Fonts::Font& f = fonts.Select(resolved(r, at < 0 ? RtfCharFormat() : r->text.FormatAt(at)));
        line.height = std::max(line.height, f.height);
        line.ascent = std::max(line.ascent, f.ascent);
      }
      // Reached by an empty line behind the last character, such as the one after a final '\r'. It
      // has no character to take a font from, so the default font sets its height.
      if (line.height == 0) {
        const Fonts::Font& f = fonts.Select(resolved(r, RtfCharFormat()));
        line.height = f.height;
        line.ascent = f.ascent;
      }
      // Trailing spaces do not count for the alignment.
      int used = line.edges.back();
      for (int k = line.end; k > line.start && chars[static_cast<size_t>(k - 1)] == ' '; --k)
        used = line.edges[static_cast<size_t>(k - 1 - line.start)];
      // With a width of 200 and 150 used, a right-aligned line starts at 50 and a centred one at
      // 25; left keeps 0. The lower bound holds a line wider than the width at the left side
      // instead of pushing it out of view.
      const RtfAlign align = r->text.AlignOf(p);
      if (align == RtfAlign::kRight) line.x = std::max(0, width - used);
      if (align == RtfAlign::kCenter) line.x = std::max(0, (width - used) / 2);
      line.y = y;
      y += line.height;
      lines.push_back(std::move(line));
    } while (i < pe);
    // Steps over the '\r' that ended this paragraph.
    ps = pe + 1;
  }
  return lines;
}

int lineOf(const std::vector<Line>& lines, int pos) {
  int found = 0;
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k].start <= pos) found = static_cast<int>(k);
  return found;
}

// A position outside the line is taken to its nearer end. The result includes the alignment offset
// but not the window margin, which callers add.
int xOf(const Line& line, int pos) {
  const int k = std::clamp(pos - line.start, 0, static_cast<int>(line.edges.size()) - 1);
  return line.x + line.edges[static_cast<size_t>(k)];
}

// Picks the character boundary nearest to x by comparing with the middle of each character. With
// edges 0, 10, 20 and no offset, 4 gives the first position, 5 to 14 the second, and 15 or more
// the line's end.
int posAtX(const Line& line, int x) {
  for (size_t k = 0; k + 1 < line.edges.size(); ++k)
    if (x < line.x + (line.edges[k] + line.edges[k + 1]) / 2) return line.start + static_cast<int>(k);
  return line.end;
}

// Draws lines [first, last) with their tops at `top` + line.y - shift.
void drawLines(const Rich* r, Fonts& fonts, const std::vector<Line>& lines, size_t first, size_t last, int left,
               int top, int shift, bool showSel) {
  CDC* dc = fonts.Dc();
  // Keeps TextOut from painting over the highlight that is filled in just before it.
  dc->SetBkMode(TRANSPARENT);
  const std::string& chars = r->text.Chars();
  const int sa = selMin(r), sb = selMax(r);
  for (size_t li = first; li < last; ++li) {
    const Line& line = lines[li];
    const int y = top + line.y - shift;
    int i = line.start;
    while (i < line.end) {
      // One segment: equal format and equal selection state.
      const bool selected = showSel && i >= sa && i < sb;
      // A tab always forms a segment by itself, because its width comes from the layout and not
      // from a glyph: "ab", tab, "c" is drawn in three steps.
      int j = i + 1;
      while (j < line.end && r->text.FormatAt(j) == r->text.FormatAt(i) && (showSel && j >= sa && j < sb) == selected &&
             chars[static_cast<size_t>(j)] != '\t' && chars[static_cast<size_t>(i)] != '\t')
        ++j;
      const RtfCharFormat f = resolved(r, r->text.FormatAt(i));
      const Fonts::Font& font = fonts.Select(f);
      const int x = left + xOf(line, i);
      if (selected) {
        dc->FillSolidRect(x, y, xOf(line, j) - xOf(line, i), line.height, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        dc->SetTextColor(f.colour == RtfCharFormat::kAutoColour ? GetSysColor(COLOR_WINDOWTEXT) : f.colour);
      }
      // A tab shows nothing but its highlight, if selected. Other text is lowered by the
      // difference of the ascents so that mixed sizes share a baseline: a font of ascent 12 on a
      // line of ascent 20 starts 8 units further down.
      if (chars[static_cast<size_t>(i)] != '\t')
        dc->TextOut(x, y + line.ascent - font.ascent, chars.data() + i, j - i);
      i = j;
    }
  }
}

// Holds a window's DC for one scope and gives it back with the same window it came from. dc must
// be tested before use, as relayout does.
struct WindowDC {
  explicit WindowDC(HWND h) : hwnd(h), hdc(GetDC(h)), dc(CDC::FromHandle(hdc)) {}
  ~WindowDC() { ReleaseDC(hwnd, hdc); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HWND hwnd;
  HDC hdc;
  CDC* dc;
};

RECT clientOf(const Rich* r) {
  RECT c;
  GetClientRect(r->hwnd, &c);
  return c;
}

// Rebuilds lines and contentHeight for the present width. It neither repaints nor moves the caret,
// which is left to refresh. If no DC can be had, the old lines stay as they are.
void relayout(Rich* r) {
  WindowDC w(r->hwnd);
  if (!w.dc) return;
  const int saved = w.dc->SaveDC();
  Fonts fonts(w.dc, w.dc->GetDeviceCaps(LOGPIXELSY));
  const RECT c = clientOf(r);
  // A set line width is in twips, 1440 to the inch: 8640 twips at 96 pixels per inch wrap at 576
  // pixels, whatever the window's size. Otherwise the client width less both margins counts, and
  // at least 1.
  const int width = r->lineWidth > 0 ? MulDiv(r->lineWidth, w.dc->GetDeviceCaps(LOGPIXELSX), 1440)
                                     : std::max<int>(c.right - c.left - 2 * kMarginX, 1);
  r->lines = layout(r, fonts, width);
  r->contentHeight = r->lines.empty() ? 0 : r->lines.back().y + r->lines.back().height;
  w.dc->RestoreDC(saved);
}

// header is the first member of a larger record such as REQRESIZE or SELCHANGE, so the parent can
// cast the pointer to the full type. SendMessage returns after the parent is done, which is why
// callers can keep the record on the stack.
void notifyParent(Rich* r, NMHDR& header, UINT code) {
  HWND parent = GetParent(r->hwnd);
  if (!parent) return;
  header.hwndFrom = r->hwnd;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(r->hwnd));
  header.code = code;
  SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Tells the parent how high the whole text is, if it asked for such events. The same height is not
// reported twice in a row unless `always` is set, as EM_REQUESTRESIZE does.
void requestResize(Rich* r, bool always) {
  if (!(r->events & ENM_REQUESTRESIZE)) return;
  if (!always && r->contentHeight == r->requestedHeight) return;
  // Stored before the parent is told, so if its handler edits the text without altering the
  // height, it is not asked again from inside itself.
  r->requestedHeight = r->contentHeight;
  const RECT c = clientOf(r);
  REQRESIZE request{};
  request.rc = RECT{c.left, c.top, c.right, c.top + r->contentHeight};
  notifyParent(r, request.nmhdr, EN_REQUESTRESIZE);
}

void placeCaret(Rich* r) {
  if (!r->focus || r->lines.empty()) return;
  const Line& line = r->lines[static_cast<size_t>(lineOf(r->lines, r->caret))];
  // A caret's size is fixed when it is created, so moving to a line of another height needs a new
  // one.
  if (!r->caretMade || r->caretHeight != line.height) {
    CreateCaret(r->hwnd, nullptr, 1, line.height);
    ShowCaret(r->hwnd);
    r->caretMade = true;
    r->caretHeight = line.height;
  }
  SetCaretPos(kMarginX + xOf(line, r->caret), line.y - r->scrollY);
}

// Scrolls by the least amount that brings the caret's line into view. With a window 100 high,
// scrollY 50 and a line from 180 to 200, the bottom of the view at 150 is too high, so scrollY
// becomes 100.
void scrollToCaret(Rich* r) {
  if (r->lines.empty()) return;
  const Line& line = r->lines[static_cast<size_t>(lineOf(r->lines, r->caret))];
  const RECT c = clientOf(r);
  const int h = c.bottom - c.top;
  if (line.y < r->scrollY) r->scrollY = line.y;
  else if (line.y + line.height > r->scrollY + h) r->scrollY = std::max(0, line.y + line.height - h);
}

// The scrolling comes first because the caret's window position is worked out from scrollY. The
// lines must already match the text.
void refresh(Rich* r) {
  scrollToCaret(r);
  placeCaret(r);
  InvalidateRect(r->hwnd, nullptr, TRUE);
}

void setSel(Rich* r, int anchor, int caret) {
  const int n = r->text.Length();
  const int oldMin = selMin(r), oldMax = selMax(r);
  r->anchor = std::clamp(anchor, 0, n);
  r->caret = std::clamp(caret, 0, n);
  r->typingFormat.reset();
  refresh(r);
  if ((r->events & ENM_SELCHANGE) && (selMin(r) != oldMin || selMax(r) != oldMax)) {
    SELCHANGE change{};
    change.chrg = CHARRANGE{selMin(r), selMax(r)};
    change.seltyp = selMin(r) == selMax(r) ? 0 : 1;
    notifyParent(r, change.nmhdr, EN_SELCHANGE);
  }
}

// After the text or its formats changed.
void changed(Rich* r, bool byUser) {
  if (byUser) r->modified = true;
  relayout(r);
  // An edit may have shortened the text. Both ends are brought back inside it before refresh looks
  // up the caret's line.
  r->anchor = std::min(r->anchor, r->text.Length());
  r->caret = std::min(r->caret, r->text.Length());
  refresh(r);
  if (r->events & ENM_UPDATE) Notify(r->hwnd, EN_UPDATE);
  if (IsWindow(r->hwnd) && (r->events & ENM_CHANGE)) Notify(r->hwnd, EN_CHANGE);
  if (IsWindow(r->hwnd)) requestResize(r, false);
}

// The format typed text takes: the one set on the empty selection, else
// that of the first selected character (typing over a word keeps its look),
// else that of the character before the caret, else the one after it.
RtfCharFormat typingFormat(const Rich* r) {
  if (r->typingFormat) return *r->typingFormat;
  const int at = selMin(r);
  if (at < selMax(r)) return r->text.FormatAt(at);
  if (at > 0) return r->text.FormatAt(at - 1);
  if (r->text.Length() > 0) return r->text.FormatAt(0);
  return RtfCharFormat();
}

// Counts "\r\n" as one character, since the control keeps a single '\r' there: "a\r\nb" counts 3.
// The limit check and the caret position after an insertion rest on this count.
int plainLength(const std::string& text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++n;
  return n;
}

// Replaces the selection with typed or given text; false when the limit
// leaves no room.
bool replaceSel(Rich* r, const std::string& text) {
  const int a = selMin(r), b = selMax(r);
  // The selection about to be replaced counts as free room: at a limit of 10, a full text with 3
  // characters selected still takes 3 new ones.
  if (r->text.Length() - (b - a) + plainLength(text) > r->limit) {
    MessageBeep(0);
    return false;
  }
  // Must be read before Replace, while the selected characters that decide the format still exist.
  const RtfCharFormat format = typingFormat(r);
  r->text.Replace(a, b, text, format);
  // Set directly instead of through setSel, which would scroll and place the caret by lines that
  // do not yet match the new text.
  r->anchor = r->caret = a + plainLength(text);
  r->typingFormat.reset();
  changed(r, true);
  return true;
}

void insertDocument(Rich* r, const RtfDocument& doc) {
  const int a = selMin(r), b = selMax(r);
  const int added = r->text.Insert(a, b, doc);
  r->anchor = r->caret = a + added;
  changed(r, true);
}

// Offers the selection both as plain text and as rich text, so the receiving program can choose.
// With nothing selected it returns before emptying the clipboard, which keeps its former contents.
void copySel(Rich* r) {
  const int a = selMin(r), b = selMax(r);
  if (a == b || !OpenClipboard(r->hwnd)) return;
  EmptyClipboard();
  auto put = [](UINT format, const std::string& data) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, data.size() + 1);
    if (!block) return;
    std::memcpy(GlobalLock(block), data.c_str(), data.size() + 1);
    GlobalUnlock(block);
    // Once SetClipboardData succeeds the block belongs to the system and must not be freed here;
    // only a refused block is still ours.
    if (!SetClipboardData(format, block)) GlobalFree(block);
  };
  put(CF_TEXT, r->text.Plain(a, b));
  put(RichTextClipboardFormat(), WriteRtf(r->text.ToDocument(a, b)));
  CloseClipboard();
}

void paste(Rich* r) {
  if (readOnly(r) || !OpenClipboard(r->hwnd)) return;
  std::string data;
  bool rich = false;
  // The order is the preference: rich text is tried first and plain text serves if there is none.
  for (UINT format : {RichTextClipboardFormat(), static_cast<UINT>(CF_TEXT)}) {
    HANDLE block = IsClipboardFormatAvailable(format) ? GetClipboardData(format) : nullptr;
    if (!block) continue;
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
      // A clipboard block may be larger than its text and need not end in a zero, so the search
      // for the end stops at the block's size.
      data.assign(bytes, strnlen(bytes, GlobalSize(block)));
      GlobalUnlock(block);
      rich = format != CF_TEXT;
      break;
    }
  }
  // Closed before the text changes, because the change notifies the parent, whose handler may want
  // the clipboard itself.
  CloseClipboard();
  if (rich) insertDocument(r, ReadRtf(data));
  else if (!data.empty()) replaceSel(r, data);
}

// Switches the one attribute named by `part`. All three are inverted in f, but ApplyFormat gets
// `part` as its mask and the other two are not applied. With no selection the text stays untouched
// and the result waits in typingFormat for the next typed character.
void toggle(Rich* r, unsigned part) {
  RtfCharFormat now = typingFormat(r);
  const int a = selMin(r), b = selMax(r);
  if (a != b) r->text.CommonFormat(a, b, now);
  RtfCharFormat f;
  f.bold = !now.bold;
  f.italic = !now.italic;
  f.underline = !now.underline;
  if (a == b) {
    RtfCharFormat typing = typingFormat(r);
    if (part == RTF_BOLD) typing.bold = f.bold;
    if (part == RTF_ITALIC) typing.italic = f.italic;
    if (part == RTF_UNDERLINE) typing.underline = f.underline;
    r->typingFormat = typing;
    return;
  }
  r->text.ApplyFormat(a, b, f, part);
  changed(r, true);
}

bool isWord(char c) { return IsWordChar(c); }

// Skips what is not a word first, then the word, and so ends at a word's start: in "foo bar" from
// 7 to 4, and from 4 to 0.
int wordLeft(const Rich* r, int i) {
  const std::string& s = r->text.Chars();
  while (i > 0 && !isWord(s[static_cast<size_t>(i - 1)])) --i;
  while (i > 0 && isWord(s[static_cast<size_t>(i - 1)])) --i;
  return i;
}

// Goes the other way round, word first and then the gap, so it too ends at the start of a word or
// at the end of the text: in "foo bar" from 0 to 4.
int wordRight(const Rich* r, int i) {
  const std::string& s = r->text.Chars();
  const int n = r->text.Length();
  while (i < n && isWord(s[static_cast<size_t>(i)])) ++i;
  while (i < n && !isWord(s[static_cast<size_t>(i)])) ++i;
  return i;
}

// Extends to both sides of i as far as word characters reach. In "foo bar", position 3 gives 0..3;
// between two characters that are not part of a word the span is empty.
TextSpan wordSpanAt(const Rich* r, int i) {
  const std::string& s = r->text.Chars();
  const int n = r->text.Length();
  int a = i, b = i;
  while (a > 0 && isWord(s[static_cast<size_t>(a - 1)])) --a;
  while (b < n && isWord(s[static_cast<size_t>(b)])) ++b;
  return TextSpan{a, b};
}

// The word or the paragraph at `i`, as the press's unit asks.
TextSpan unitSpanAt(const Rich* r, ClickUnit unit, int i) {
  return unit == ClickUnit::kLine ? LineSpanAt(r->text.Chars(), i) : wordSpanAt(r, i);
}

// Keeps the horizontal place by turning the position into x on its own line and back into a
// position on the target line. Up from the first line goes to the start of the text, down from the
// last to its end. x is taken from the present position each time, so passing through a short line
// loses the old column.
int lineMove(const Rich* r, int pos, int delta) {
  if (r->lines.empty()) return pos;
  const int li = lineOf(r->lines, pos);
  const int target = std::clamp(li + delta, 0, static_cast<int>(r->lines.size()) - 1);
  if (target == li) return delta < 0 ? 0 : r->text.Length();
  return posAtX(r->lines[static_cast<size_t>(target)], xOf(r->lines[static_cast<size_t>(li)], pos));
}

bool held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Without a selection it first selects the one neighbouring character by moving the anchor: Delete
// at 5 makes the anchor 6, Backspace makes it 4. Both cases then share replaceSel. At the end of
// the text in that direction nothing happens.
void deleteSelOrChar(Rich* r, bool forward) {
  if (readOnly(r)) return;
  if (selMin(r) == selMax(r)) {
    const int at = r->caret;
    if (forward ? at >= r->text.Length() : at == 0) return;
    r->anchor = forward ? at + 1 : at - 1;
  }
  // Read after the anchor has moved and before the deletion, so it is the format of the text being
  // removed.
  const RtfCharFormat keep = typingFormat(r);
  replaceSel(r, "");
  if (r->text.Length() == 0) r->typingFormat = keep;  // an emptied text keeps typing as it was
}

LRESULT onKeyDown(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  const bool shift = held(VK_SHIFT), ctrl = held(VK_CONTROL);
  const int n = r->text.Length();
  int to = -1;
  switch (wParam) {
    // With a selection and no Shift, the arrow drops the selection and goes to its edge instead of
    // moving by one: for 3..7, Left gives 3 and Right gives 7.
    case VK_LEFT: to = selMin(r) != selMax(r) && !shift ? selMin(r) : ctrl ? wordLeft(r, r->caret) : std::max(r->caret - 1, 0); break;
    case VK_RIGHT: to = selMin(r) != selMax(r) && !shift ? selMax(r) : ctrl ? wordRight(r, r->caret) : std::min(r->caret + 1, n); break;
    case VK_UP: to = lineMove(r, r->caret, -1); break;
    case VK_DOWN: to = lineMove(r, r->caret, 1); break;
    case VK_HOME:
      to = ctrl || r->lines.empty() ? 0 : r->lines[static_cast<size_t>(lineOf(r->lines, r->caret))].start;
      break;
    case VK_END:
      to = ctrl || r->lines.empty() ? n : r->lines[static_cast<size_t>(lineOf(r->lines, r->caret))].end;
      break;
    case VK_DELETE:
      if (shift) copySel(r);
      deleteSelOrChar(r, true);
      return 0;
    case VK_INSERT:
      if (shift) paste(r);
      else if (ctrl) copySel(r);
      return 0;
    default:
      if (ctrl) {
        r->swallowChar = wParam == 'A' || wParam == 'B' || wParam == 'I' || wParam == 'U' || wParam == 'L' ||
                         wParam == 'E' || wParam == 'R';
        switch (wParam) {
          case 'A': setSel(r, 0, n); break;
          case 'B': if (!readOnly(r)) toggle(r, RTF_BOLD); break;
          case 'I': if (!readOnly(r)) toggle(r, RTF_ITALIC); break;
          case 'U': if (!readOnly(r)) toggle(r, RTF_UNDERLINE); break;
          case 'L': case 'E': case 'R':
            if (!readOnly(r)) {
              // Alignment belongs to whole paragraphs, so all from the one holding the selection's
              // start to the one holding its end are set, even if they are selected in part.
              r->text.SetAlign(r->text.ParagraphOf(selMin(r)), r->text.ParagraphOf(selMax(r)),
                               wParam == 'L' ? RtfAlign::kLeft : wParam == 'E' ? RtfAlign::kCenter : RtfAlign::kRight);
              changed(r, true);
            }
            break;
        }
      }
      return 0;
  }
  // Shift keeps the anchor and so stretches the selection; otherwise both ends go to the new
  // place.
  setSel(r, shift ? r->anchor : to, to);
  return 0;
}

LRESULT onChar(Rich* r, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  const auto ch = static_cast<unsigned char>(wParam);
  // The flag is cleared whatever comes, and just control characters are dropped, so a flag left
  // over from a shortcut cannot swallow an ordinary letter.
  if (r->swallowChar) {
    r->swallowChar = false;
    if (ch < 32) return 0;
  }
  switch (ch) {
    // Control codes of Ctrl+C, Ctrl+V and Ctrl+X, with 8 for Backspace below. They are handled
    // before the read-only test so that copying works in a read-only control; paste and
    // deleteSelOrChar make that test themselves.
    case 3: copySel(r); return 0;
    case 22: paste(r); return 0;
    case 24:
      copySel(r);
      deleteSelOrChar(r, true);
      return 0;
    case 8: deleteSelOrChar(r, false); return 0;
    default: break;
  }
  if (readOnly(r)) return 0;
  if (ch == '\r' || ch == '\n') {
    // Either line-end character is stored as the one '\r' that ends a paragraph. A control without
    // ES_MULTILINE ignores the key.
    if (StyleOf(hwnd) & ES_MULTILINE) replaceSel(r, "\r");
    return 0;
  }
  if (ch < 32 && ch != '\t') return 0;
  replaceSel(r, std::string(1, static_cast<char>(ch)));
  return 0;
}

// Takes a point in window coordinates. One above the text falls on the first line and one below it
// on the last, so a drag outside the window still gets a valid position.
int charFromPoint(Rich* r, POINT p) {
  if (r->lines.empty()) return 0;
  const int y = p.y + r->scrollY;
  size_t li = 0;
  while (li + 1 < r->lines.size() && y >= r->lines[li + 1].y) ++li;
  return posAtX(r->lines[li], p.x - kMarginX);
}

LRESULT onLButtonDown(Rich* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Read first: a focus change may run a loop that dispatches other presses.
  const ClickUnit unit = UnitOfPress(msg);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Setting the focus sends messages whose handlers may destroy this window. The state is looked
  // up again by its handle before r is used.
  if (!g_riches.Get(hwnd)) return 0;
  SelectByPress(r, unit, charFromPoint(r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), (wParam & MK_SHIFT) != 0,
                [r](ClickUnit u, int at) { return unitSpanAt(r, u, at); },
                [r](int anchor, int caret) { setSel(r, anchor, caret); });
  // Capture keeps the mouse moves coming while a drag leaves the window.
  SetCapture(hwnd);
  r->tracking = true;
  return 0;
}

// During a drag the point can lie left of or above the window. The GET_ macros keep the sign,
// which casting the words to unsigned would lose.
LRESULT onMouseMove(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  if (r->tracking)
    SelectByDrag(r, charFromPoint(r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                 [r](ClickUnit u, int at) { return unitSpanAt(r, u, at); },
                 [r](int anchor, int caret) { setSel(r, anchor, caret); });
  return 0;
}

LRESULT onPaint(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  PaintScope painting(r->hwnd);
  if (!painting.dc) return 0;
  CDC* dc = painting.dc;
  const RECT c = clientOf(r);
  // Fills the whole client area, because onEraseBkgnd leaves it unpainted.
  dc->FillSolidRect(&c, r->sysBackground ? GetSysColor(COLOR_WINDOW) : r->background);
  const int saved = dc->SaveDC();
  Fonts fonts(dc, dc->GetDeviceCaps(LOGPIXELSY));
  const bool showSel = r->focus || (r->options & ECO_NOHIDESEL);
  drawLines(r, fonts, r->lines, 0, r->lines.size(), kMarginX, 0, r->scrollY, showSel);
  dc->RestoreDC(saved);
  return 0;
}

// A nonzero answer says the background is dealt with, so it is not erased apart from the text and
// does not flicker.
LRESULT onEraseBkgnd(Rich*, HWND, UINT, WPARAM, LPARAM) { return 1; }

LRESULT onSetFocus(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  r->focus = true;
  // Windows of a thread share a single caret, so one made during an earlier focus cannot be relied
  // on. Clearing the flag makes placeCaret create it anew.
  r->caretMade = false;
  placeCaret(r);
  // The highlight normally shows with the focus, so gaining or losing it needs a repaint.
  InvalidateRect(r->hwnd, nullptr, TRUE);
  return 0;
}

LRESULT onKillFocus(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  r->focus = false;
  if (r->caretMade) DestroyCaret();
  r->caretMade = false;
  InvalidateRect(r->hwnd, nullptr, TRUE);
  return 0;
}

LRESULT onSize(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  relayout(r);
  refresh(r);
  return 0;
}

// The answer tells a dialog which keys to leave to the control. A multi-line one takes all of
// them, Enter and Tab included; otherwise those stay with the dialog. DLGC_HASSETSEL marks the
// control as one whose text a dialog may select with EM_SETSEL.
LRESULT onGetDlgCode(Rich*, HWND hwnd, UINT, WPARAM, LPARAM) {
  LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
  if (StyleOf(hwnd) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
  return code;
}

// Replaces everything and puts the caret and the view at the top. It passes through changed() as
// an edit not made by the user, so the modified flag is not set here, while the events the parent
// asked for are still sent.
void setWholeText(Rich* r, const RtfDocument& doc) {
  r->text.Clear();
  r->text.Insert(0, 0, doc);
  r->anchor = r->caret = 0;
  r->scrollY = 0;
  r->typingFormat.reset();
  changed(r, false);
}

// Looks at the very first characters, so a leading blank makes the text count as plain.
bool looksRich(const std::string& s) { return s.rfind("{\\rtf", 0) == 0; }

LRESULT onSetText(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  const std::string s = lParam ? reinterpret_cast<const char*>(lParam) : "";
  setWholeText(r, looksRich(s) ? ReadRtf(s) : RtfDocument::FromPlainText(s));
  r->modified = false;
  return TRUE;
}

// wParam is the buffer's size with the closing zero included: "hello" with a size of 4 gives
// "hel", a zero, and the result 3. The text is cut without an error.
LRESULT onGetText(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  if (!lParam || wParam == 0) return 0;
  const std::string s = r->text.Plain(0, r->text.Length());
  const size_t n = std::min(s.size(), static_cast<size_t>(wParam) - 1);
  std::memcpy(reinterpret_cast<char*>(lParam), s.data(), n);
  reinterpret_cast<char*>(lParam)[n] = 0;
  return static_cast<LRESULT>(n);
}

// Measures the same plain text that onGetText copies, so this length plus 1 is a sufficient
// buffer.
LRESULT onGetTextLength(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(r->text.Plain(0, r->text.Length()).size());
}

LRESULT emGetTextLengthEx(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  const auto* how = reinterpret_cast<const GETTEXTLENGTHEX*>(wParam);
  // With line ends to be counted in full, the length of the plain text is given. Otherwise the
  // result is the count of the control's own characters, the one that fits selection positions.
  if (how && (how->flags & GTL_USECRLF)) return static_cast<LRESULT>(r->text.Plain(0, r->text.Length()).size());
  return r->text.Length();
}

LRESULT onSetFont(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  LOGFONT lf{};
  if (wParam && GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof lf, &lf)) {
    if (lf.lfFaceName[0]) r->defaults.face = lf.lfFaceName;
    // Turns pixels at 96 to the inch into half-points: a height of -16 becomes 24, which is 12
    // points. The sign is dropped, so cell and character heights are treated alike.
    if (lf.lfHeight != 0) r->defaults.halfPoints = std::max(1, MulDiv(std::abs(lf.lfHeight), 144, 96));
    relayout(r);
    if (lParam) refresh(r);
  }
  return 0;
}

LRESULT onCut(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  copySel(r);
  // The test matters: with no selection deleteSelOrChar would remove the next character. onClear
  // has it for the same reason.
  if (selMin(r) != selMax(r)) deleteSelOrChar(r, true);
  return 0;
}
LRESULT onCopy(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  copySel(r);
  return 0;
}
LRESULT onPaste(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  paste(r);
  return 0;
}
LRESULT onClear(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  if (selMin(r) != selMax(r)) deleteSelOrChar(r, true);
  return 0;
}

LRESULT emGetSel(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(selMin(r));
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(selMax(r));
  // The packed result has 16 bits for each end and stops at 65535, so a selection at 70000 can be
  // read in full just through the two pointers.
  return MAKELONG(static_cast<WORD>(std::min(selMin(r), 0xFFFF)), static_cast<WORD>(std::min(selMax(r), 0xFFFF)));
}

// -1 as the start keeps the caret and drops the selection; -1 as the end
// (or a start of 0 and an end of -1) reaches the end of the text.
void selectRange(Rich* r, long start, long end) {
  const int n = r->text.Length();
  if (start < 0) {
    setSel(r, r->caret, r->caret);
    return;
  }
  setSel(r, static_cast<int>(start), end < 0 ? n : static_cast<int>(end));
}

LRESULT emSetSel(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // Going through int turns a 32-bit -1 that arrived without sign extension back into -1, as
  // selectRange expects.
  selectRange(r, static_cast<long>(static_cast<int>(wParam)), static_cast<long>(lParam));
  return 0;
}

LRESULT emExGetSel(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  if (auto* range = reinterpret_cast<CHARRANGE*>(lParam)) *range = CHARRANGE{selMin(r), selMax(r)};
  return 0;
}

LRESULT emExSetSel(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  if (const auto* range = reinterpret_cast<const CHARRANGE*>(lParam)) selectRange(r, range->cpMin, range->cpMax);
  return selMax(r);
}

// A null text deletes the selection. The read-only style is not consulted here, so a program can
// still change text that the user cannot.
LRESULT emReplaceSel(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  replaceSel(r, lParam ? reinterpret_cast<const char*>(lParam) : "");
  return 0;
}

// The message carries no buffer size; the caller must have room for the selection's plain text and
// a zero. A null pointer yields the length alone.
LRESULT emGetSelText(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  const std::string s = r->text.Plain(selMin(r), selMax(r));
  if (lParam) std::memcpy(reinterpret_cast<char*>(lParam), s.c_str(), s.size() + 1);
  return static_cast<LRESULT>(s.size());
}

// Copies the control's own characters, so the length matches the positions asked for and a
// paragraph end is one '\r'. The buffer needs cpMax - cpMin + 1 bytes. A negative cpMax means the
// end of the text, and one before cpMin gives an empty string.
LRESULT emGetTextRange(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  auto* range = reinterpret_cast<TEXTRANGE*>(lParam);
  if (!range || !range->lpstrText) return 0;
  const int a = std::clamp<int>(range->chrg.cpMin, 0, r->text.Length());
  const int b = range->chrg.cpMax < 0 ? r->text.Length() : std::clamp<int>(range->chrg.cpMax, a, r->text.Length());
  const std::string s = r->text.Chars().substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  std::memcpy(range->lpstrText, s.c_str(), s.size() + 1);
  return static_cast<LRESULT>(s.size());
}

// Serves two messages that carry the limit in different parameters. A value of 0 or less sets
// 65535. Text already present is not cut.
LRESULT emLimitText(Rich* r, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  const long limit = msg == EM_EXLIMITTEXT ? static_cast<long>(lParam) : static_cast<long>(wParam);
  r->limit = limit <= 0 ? 0xFFFF : limit;
  return 0;
}
LRESULT emGetLimitText(Rich* r, HWND, UINT, WPARAM, LPARAM) { return r->limit; }

LRESULT emGetModify(Rich* r, HWND, UINT, WPARAM, LPARAM) { return r->modified ? TRUE : FALSE; }
LRESULT emSetModify(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  r->modified = wParam != 0;
  return 0;
}

// The state is held twice: readOnly() looks at the window style, EM_GETOPTIONS reports the option
// bit. Both are changed here, and emSetOptions does the same from its side.
LRESULT emSetReadOnly(Rich* r, HWND hwnd, UINT, WPARAM wParam, LPARAM) {
  const DWORD st = StyleOf(hwnd);
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (st | ES_READONLY) : (st & ~ES_READONLY)));
  r->options = wParam ? (r->options | ECO_READONLY) : (r->options & ~ECO_READONLY);
  return TRUE;
}

// A negative position asks for the caret's line. EM_EXLINEFROMCHAR has its position in lParam,
// which leaves room for larger values than a 16-bit one.
LRESULT emLineFromChar(Rich* r, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  const long pos = msg == EM_EXLINEFROMCHAR ? static_cast<long>(lParam) : static_cast<long>(static_cast<int>(wParam));
  return lineOf(r->lines, pos < 0 ? r->caret : static_cast<int>(pos));
}

// A negative line number means the caret's line, and one past the last gives -1.
LRESULT emLineIndex(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  const int line = static_cast<int>(wParam);
  const int li = line < 0 ? lineOf(r->lines, r->caret) : line;
  if (li >= static_cast<int>(r->lines.size())) return -1;
  return r->lines[static_cast<size_t>(li)].start;
}

// wParam is a character position here, not a line number as in emLineIndex. The paragraph end is
// not counted, though trailing spaces are.
LRESULT emLineLength(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  const int pos = static_cast<int>(wParam);
  const Line& line = r->lines[static_cast<size_t>(lineOf(r->lines, pos < 0 ? r->caret : pos))];
  return line.end - line.start;
}

LRESULT emGetLineCount(Rich* r, HWND, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(r->lines.size()); }

// Moves by the window's height and stops at the ends: with 500 of content in a window of 200, a
// page down from 250 stops at 300. Other scroll codes leave the position alone. The selection
// stays where it is, so the caret may end up out of view.
LRESULT emScroll(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  const RECT c = clientOf(r);
  const int page = std::max<int>(c.bottom - c.top, 1);
  const int maxScroll = std::max(0, r->contentHeight - page);
  if (wParam == SB_PAGEUP) r->scrollY = std::max(0, r->scrollY - page);
  if (wParam == SB_PAGEDOWN) r->scrollY = std::min(maxScroll, r->scrollY + page);
  placeCaret(r);
  InvalidateRect(r->hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT emScrollCaret(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  refresh(r);
  return 0;
}

// Gives window coordinates in two 16-bit words. A line scrolled off the top has a negative y, so
// the caller must read the words as signed.
LRESULT emPosFromChar(Rich* r, HWND, UINT, WPARAM wParam, LPARAM) {
  if (r->lines.empty()) return 0;
  const int pos = static_cast<int>(wParam);
  const Line& line = r->lines[static_cast<size_t>(lineOf(r->lines, pos))];
  return MAKELONG(static_cast<WORD>(kMarginX + xOf(line, pos)), static_cast<WORD>(line.y - r->scrollY));
}

LRESULT emCharFromPos(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  return charFromPoint(r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// CHARFORMAT to the subset's format and mask.
unsigned fromCharFormat(const CHARFORMAT& cf, RtfCharFormat& f) {
  // Collects the parts that were both asked for and usable; an empty face name or a height of 0 is
  // left out, and ApplyFormat then does not touch that part.
  unsigned mask = 0;
  if (cf.dwMask & CFM_BOLD) f.bold = (cf.dwEffects & CFE_BOLD) != 0, mask |= RTF_BOLD;
  if (cf.dwMask & CFM_ITALIC) f.italic = (cf.dwEffects & CFE_ITALIC) != 0, mask |= RTF_ITALIC;
  if (cf.dwMask & CFM_UNDERLINE) f.underline = (cf.dwEffects & CFE_UNDERLINE) != 0, mask |= RTF_UNDERLINE;
  if ((cf.dwMask & CFM_FACE) && cf.szFaceName[0]) {
    f.face.assign(cf.szFaceName, strnlen(cf.szFaceName, sizeof cf.szFaceName));
    mask |= RTF_FACE;
  }
  // yHeight is in twips, 20 to the point and so 10 to the half-point: 240 becomes 24, which is 12
  // points.
  if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) f.halfPoints = std::max(1, static_cast<int>(cf.yHeight / 10)), mask |= RTF_SIZE;
  if (cf.dwMask & CFM_COLOR)
    f.colour = (cf.dwEffects & CFE_AUTOCOLOR) ? RtfCharFormat::kAutoColour : cf.crTextColor, mask |= RTF_COLOUR;
  return mask;
}

void toCharFormat(const RtfCharFormat& f, unsigned mask, CHARFORMAT& cf) {
  // The mask is built from nothing, whatever the caller had in it. A bit missing afterwards means
  // the selection has no common value for that part.
  cf.dwMask = 0;
  cf.dwEffects = 0;
  if (mask & RTF_BOLD) cf.dwMask |= CFM_BOLD, cf.dwEffects |= f.bold ? CFE_BOLD : 0;
  if (mask & RTF_ITALIC) cf.dwMask |= CFM_ITALIC, cf.dwEffects |= f.italic ? CFE_ITALIC : 0;
  if (mask & RTF_UNDERLINE) cf.dwMask |= CFM_UNDERLINE, cf.dwEffects |= f.underline ? CFE_UNDERLINE : 0;
  // Strikeout is not among the formats kept, so it is always reported as known and off.
  cf.dwMask |= CFM_STRIKEOUT;
  if (mask & RTF_FACE) {
    cf.dwMask |= CFM_FACE;
    std::strncpy(cf.szFaceName, f.face.c_str(), sizeof cf.szFaceName - 1);
  }
  if (mask & RTF_SIZE) cf.dwMask |= CFM_SIZE, cf.yHeight = f.halfPoints * 10;
  if (mask & RTF_COLOUR) {
    cf.dwMask |= CFM_COLOR;
    if (f.colour == RtfCharFormat::kAutoColour) cf.dwEffects |= CFE_AUTOCOLOR;
    else cf.crTextColor = f.colour;
  }
}

constexpr unsigned kAllParts = RTF_BOLD | RTF_ITALIC | RTF_UNDERLINE | RTF_FACE | RTF_SIZE | RTF_COLOUR;

LRESULT emGetCharFormat(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  auto* cf = reinterpret_cast<CHARFORMAT*>(lParam);
  if (!cf) return 0;
  RtfCharFormat f = r->defaults;
  unsigned mask = kAllParts;
  if (wParam & SCF_SELECTION) {
    // A bare caret has one definite format, so all parts are valid. A selection reports just the
    // parts its characters share.
    if (selMin(r) == selMax(r)) f = typingFormat(r);
    else mask = r->text.CommonFormat(selMin(r), selMax(r), f);
    // Lets the caller see the face and size really used where the stored format leaves them to the
    // defaults.
    f = resolved(r, f);
  }
  toCharFormat(f, mask, *cf);
  return cf->dwMask;
}

LRESULT emSetCharFormat(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  const auto* cf = reinterpret_cast<const CHARFORMAT*>(lParam);
  if (!cf) return FALSE;
  RtfCharFormat f;
  const unsigned mask = fromCharFormat(*cf, f);
  // SCF_DEFAULT is zero and cannot be tested as a bit, hence the comparison of the whole value.
  if (wParam == SCF_DEFAULT) {
    RtfCharFormat d = r->defaults;
    if (mask & RTF_BOLD) d.bold = f.bold;
    if (mask & RTF_ITALIC) d.italic = f.italic;
    if (mask & RTF_UNDERLINE) d.underline = f.underline;
    if (mask & RTF_FACE) d.face = f.face;
    if (mask & RTF_SIZE) d.halfPoints = f.halfPoints;
    if (mask & RTF_COLOUR) d.colour = f.colour;
    r->defaults = d;
    // Characters with parts left open take them from the defaults, so new defaults can alter line
    // breaks and heights and the text must be laid out again. The user changed nothing, so the
    // modified flag stays.
    changed(r, false);
    return TRUE;
  }
  int a = selMin(r), b = selMax(r);
  // In an empty text SCF_ALL still gives an empty range, and the format goes to the next typed
  // text below.
  if (wParam & SCF_ALL) a = 0, b = r->text.Length();
  else if (a == b && (wParam & SCF_WORD)) {
    const std::string& s = r->text.Chars();
    while (a > 0 && isWord(s[static_cast<size_t>(a - 1)])) --a;
    while (b < r->text.Length() && isWord(s[static_cast<size_t>(b)])) ++b;
  }
  if (a == b) {
    // Nothing selected: the format waits for the next typed text.
    RtfCharFormat typing = typingFormat(r);
    // A one-character text serves to merge the masked parts into the typing format, so the same
    // ApplyFormat rules hold here as for real text.
    RichText scratch;
    scratch.Replace(0, 0, "x", typing);
    scratch.ApplyFormat(0, 1, f, mask);
    r->typingFormat = scratch.FormatAt(0);
    return TRUE;
  }
  r->text.ApplyFormat(a, b, f, mask);
  changed(r, true);
  return TRUE;
}

LRESULT emGetParaFormat(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  auto* pf = reinterpret_cast<PARAFORMAT*>(lParam);
  if (!pf) return 0;
  // If the selection spans several paragraphs, the first one answers for all.
  const RtfAlign align = r->text.AlignOf(r->text.ParagraphOf(selMin(r)));
  pf->dwMask = PFM_ALIGNMENT;
  pf->wAlignment = align == RtfAlign::kCenter ? PFA_CENTER : align == RtfAlign::kRight ? PFA_RIGHT : PFA_LEFT;
  return pf->dwMask;
}

LRESULT emSetParaFormat(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  const auto* pf = reinterpret_cast<const PARAFORMAT*>(lParam);
  if (!pf || !(pf->dwMask & PFM_ALIGNMENT)) return FALSE;
  // An alignment other than centre or right is taken as left.
  const RtfAlign align =
      pf->wAlignment == PFA_CENTER ? RtfAlign::kCenter : pf->wAlignment == PFA_RIGHT ? RtfAlign::kRight : RtfAlign::kLeft;
  r->text.SetAlign(r->text.ParagraphOf(selMin(r)), r->text.ParagraphOf(selMax(r)), align);
  changed(r, true);
  return TRUE;
}

// Collects all data from the callback before parsing, so it does not matter where a block happens
// to cut a control word. Data received before an error is still put in, and the callback's code
// remains in dwError for the caller. With SFF_SELECTION the data counts as an edit; otherwise it
// replaces the whole text and leaves it unmodified.
LRESULT emStreamIn(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
  if (!stream || !stream->pfnCallback) return 0;
  std::string data;
  BYTE buffer[4096];
  for (;;) {
    LONG got = 0;
    stream->dwError = stream->pfnCallback(stream->dwCookie, buffer, sizeof buffer, &got);
    if (stream->dwError != 0 || got <= 0) break;
    // The count comes from the callback, so it is held to the buffer's size.
    data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::min<LONG>(got, sizeof buffer)));
  }
  const bool rtf = (wParam & SF_RTF) != 0;
  if (wParam & SFF_SELECTION) {
    if (rtf) insertDocument(r, ReadRtf(data));
    else replaceSel(r, data);
  } else {
    setWholeText(r, rtf ? ReadRtf(data) : RtfDocument::FromPlainText(data));
    r->modified = false;
  }
  return static_cast<LRESULT>(data.size());
}

// Hands the text out in blocks of up to 4096 bytes: 10000 bytes go as 4096, 4096 and 1808. The
// result is the number of bytes taken, which is less than the whole if the callback reports an
// error or takes nothing.
LRESULT emStreamOut(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  auto* stream = reinterpret_cast<EDITSTREAM*>(lParam);
  if (!stream || !stream->pfnCallback) return 0;
  const bool part = (wParam & SFF_SELECTION) != 0;
  const int a = part ? selMin(r) : 0, b = part ? selMax(r) : r->text.Length();
  const std::string data = (wParam & SF_RTF) ? WriteRtf(r->text.ToDocument(a, b)) : r->text.Plain(a, b);
  size_t done = 0;
  stream->dwError = 0;
  while (done < data.size()) {
    std::string piece = data.substr(done, 4096);
    LONG taken = 0;
    stream->dwError = stream->pfnCallback(stream->dwCookie, reinterpret_cast<LPBYTE>(piece.data()),
                                          static_cast<LONG>(piece.size()), &taken);
    if (stream->dwError != 0 || taken <= 0) break;
    // Advances by what the callback took, so a rest it left is offered again at the start of the
    // next block.
    done += static_cast<size_t>(taken);
  }
  return static_cast<LRESULT>(done);
}

LRESULT emFindText(Rich* r, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* find = reinterpret_cast<FINDTEXTEX*>(lParam);  // EM_FINDTEXT's record is its first part
  if (!find || !find->lpstrText) return -1;
  const int n = r->text.Length();
  const int from = std::clamp<int>(find->chrg.cpMin, 0, n);
  const int to = find->chrg.cpMax < 0 ? n : std::clamp<int>(find->chrg.cpMax, 0, n);
  const bool matchCase = (wParam & FR_MATCHCASE) != 0, whole = (wParam & FR_WHOLEWORD) != 0;
  const std::string what = find->lpstrText;
  int hit = -1;
  // With cpMin 50 and cpMax 10 the branch below searches 10 to 50 forwards and keeps the last hit.
  // It goes on from one character after each hit, so overlapping matches count too.
  if (to >= from) {
    hit = r->text.Find(what, from, to, matchCase, whole);
  } else {
    // An end before the start searches backwards: the last match.
    for (int at = r->text.Find(what, to, from, matchCase, whole); at >= 0;
         at = r->text.Find(what, at + 1, from, matchCase, whole))
      hit = at;
  }
  // The shorter record of EM_FINDTEXT has no chrgText, so writing it there would run past the
  // caller's memory.
  if (msg == EM_FINDTEXTEX)
    find->chrgText = hit < 0 ? CHARRANGE{-1, -1} : CHARRANGE{hit, hit + plainLength(what)};
  return hit;
}

// Draws or measures one page of the text on another device and returns the position where the next
// page begins. The whole text is laid out at each call, so nothing about earlier pages has to be
// remembered; the caller passes the result as the next cpMin.
LRESULT emFormatRange(Rich* r, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  auto* range = reinterpret_cast<FORMATRANGE*>(lParam);
  if (!range || !range->hdc) return 0;  // nothing is kept between calls
  CDC* dc = CDC::FromHandle(range->hdc);
  if (!dc) return 0;
  const int resX = dc->GetDeviceCaps(LOGPIXELSX), resY = dc->GetDeviceCaps(LOGPIXELSY);
  // Twips become device pixels and then, below, the DC's logical units: 8640 twips on a 600 dpi
  // printer are 3600 pixels.
  RECT area{MulDiv(range->rc.left, resX, 1440), MulDiv(range->rc.top, resY, 1440),
            MulDiv(range->rc.right, resX, 1440), MulDiv(range->rc.bottom, resY, 1440)};
  dc->DPtoLP(&area);
  // One inch in logical units gives the resolution for the fonts, so text keeps its true size
  // under the DC's mapping mode. A mode whose y axis points up can make it negative, hence abs.
  SIZE inch{resX, resY};
  dc->DPtoLP(&inch);
  const int saved = dc->SaveDC();
  Fonts fonts(dc, std::abs(inch.cy));
  const std::vector<Line> lines = layout(r, fonts, std::max<int>(area.right - area.left, 1));
  const int n = r->text.Length();
  const int from = std::clamp<int>(range->chrg.cpMin, 0, n);
  const int to = range->chrg.cpMax < 0 ? n : std::clamp<int>(range->chrg.cpMax, from, n);
  size_t first = static_cast<size_t>(lineOf(lines, from));
  size_t last = first;
  // Subtracted from the lines' y so that the first line of this page lands at the top of the area.
  const int top = first < lines.size() ? lines[first].y : 0;
  while (last < lines.size() && lines[last].start <= to && lines[last].y - top + lines[last].height <= area.bottom - area.top)
    ++last;
  // With wParam 0 the page is measured without drawing, and the result is the same. The selection
  // is never highlighted on this path.
  if (wParam) drawLines(r, fonts, lines, first, last, area.left, area.top, top, false);
  dc->RestoreDC(saved);
  if (last >= lines.size()) return to;
  // If three lines fit, starting at 0, 40 and 80, and the fourth starts at 120, the result is 120,
  // unless the requested range ends sooner.
  return std::min(lines[last].start, to);
}

LRESULT emRequestResize(Rich* r, HWND, UINT, WPARAM, LPARAM) {
  requestResize(r, true);
  return 0;
}

// Replaces the whole mask and returns the old one, so a caller can switch events off for a while
// and restore them.
LRESULT emSetEventMask(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  const DWORD old = r->events;
  r->events = static_cast<DWORD>(lParam);
  return old;
}
LRESULT emGetEventMask(Rich* r, HWND, UINT, WPARAM, LPARAM) { return r->events; }

LRESULT emSetOptions(Rich* r, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  const auto value = static_cast<DWORD>(lParam);
  switch (wParam) {
    case ECOOP_SET: r->options = value; break;
    case ECOOP_OR: r->options |= value; break;
    case ECOOP_AND: r->options &= value; break;
    case ECOOP_XOR: r->options ^= value; break;
    default: break;
  }
  const DWORD st = StyleOf(hwnd);
  // Read-only and want-return are also window styles, and readOnly() looks at the style, so the
  // new option bits are copied there. The style is written just when it differs.
  DWORD want = (r->options & ECO_READONLY) ? (st | ES_READONLY) : (st & ~ES_READONLY);
  want = (r->options & ECO_WANTRETURN) ? (want | ES_WANTRETURN) : (want & ~ES_WANTRETURN);
  if (want != st) SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(want));
  InvalidateRect(hwnd, nullptr, TRUE);
  return r->options;
}
LRESULT emGetOptions(Rich* r, HWND, UINT, WPARAM, LPARAM) { return r->options; }

// Returns the colour that was in effect, which is the system's while sysBackground is set. A
// nonzero wParam goes back to the system colour and lParam is then stored without being shown.
LRESULT emSetBkgndColor(Rich* r, HWND hwnd, UINT, WPARAM wParam, LPARAM lParam) {
  const COLORREF old = r->sysBackground ? GetSysColor(COLOR_WINDOW) : r->background;
  r->sysBackground = wParam != 0;
  r->background = static_cast<COLORREF>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT emSetTargetDevice(Rich* r, HWND, UINT, WPARAM, LPARAM lParam) {
  // Just the width in lParam is used; the device in wParam is not looked at. A width of 0 returns
  // to wrapping at the window.
  r->lineWidth = std::max<long>(0, static_cast<long>(lParam));
  relayout(r);
  refresh(r);
  return TRUE;
}

LRESULT emCanPaste(Rich*, HWND, UINT, WPARAM, LPARAM) {
  return IsClipboardFormatAvailable(RichTextClipboardFormat()) || IsClipboardFormatAvailable(CF_TEXT);
}

// The state holds no undo record, so there is nothing to empty.
LRESULT emEmpty(Rich*, HWND, UINT, WPARAM, LPARAM) { return 0; }

// After Drop the window has no state, and richProc sends any later message to the default
// procedure. r is not used past that point.
LRESULT onNcDestroy(Rich* r, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (r->caretMade) DestroyCaret();
  g_riches.Drop(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Maps messages to handlers and is built once, on first use. Some handlers stand for two messages
// and tell them apart by the msg they are given, as emLimitText and emFindText do.
const wnd::HandlerTable<Rich>& richHandlers() {
  static const wnd::HandlerTable<Rich> table = {
      {WM_NCDESTROY, &onNcDestroy},
      {WM_GETDLGCODE, &onGetDlgCode},
      {WM_SETTEXT, &onSetText},
      {WM_GETTEXT, &onGetText},
      {WM_GETTEXTLENGTH, &onGetTextLength},
      {EM_GETTEXTLENGTHEX, &emGetTextLengthEx},
      {WM_SETFONT, &onSetFont},
      {WM_SIZE, &onSize},
      {WM_ERASEBKGND, &onEraseBkgnd},
      {WM_PAINT, &onPaint},
      {WM_SETFOCUS, &onSetFocus},
      {WM_KILLFOCUS, &onKillFocus},
      {WM_KEYDOWN, &onKeyDown},
      {WM_CHAR, &onChar},
      {WM_LBUTTONDOWN, &onLButtonDown},
      {WM_LBUTTONDBLCLK, &onLButtonDown},
      {WM_MOUSEMOVE, &onMouseMove},
      {WM_LBUTTONUP, &OnTextLButtonUp<Rich>},
      {WM_CAPTURECHANGED, &OnTextCaptureChanged<Rich>},
      {WM_SETCURSOR, &OnTextSetCursor<Rich>},
      {WM_CUT, &onCut},
      {WM_COPY, &onCopy},
      {WM_PASTE, &onPaste},
      {WM_CLEAR, &onClear},
      {EM_GETSEL, &emGetSel},
      {EM_SETSEL, &emSetSel},
      {EM_EXGETSEL, &emExGetSel},
      {EM_EXSETSEL, &emExSetSel},
      {EM_REPLACESEL, &emReplaceSel},
      {EM_GETSELTEXT, &emGetSelText},
      {EM_GETTEXTRANGE, &emGetTextRange},
      {EM_LIMITTEXT, &emLimitText},
      {EM_EXLIMITTEXT, &emLimitText},
      {EM_GETLIMITTEXT, &emGetLimitText},
      {EM_GETMODIFY, &emGetModify},
      {EM_SETMODIFY, &emSetModify},
      {EM_SETREADONLY, &emSetReadOnly},
      {EM_LINEFROMCHAR, &emLineFromChar},
      {EM_EXLINEFROMCHAR, &emLineFromChar},
      {EM_LINEINDEX, &emLineIndex},
      {EM_LINELENGTH, &emLineLength},
      {EM_GETLINECOUNT, &emGetLineCount},
      {EM_SCROLL, &emScroll},
      {EM_SCROLLCARET, &emScrollCaret},
      {EM_POSFROMCHAR, &emPosFromChar},
      {EM_CHARFROMPOS, &emCharFromPos},
      {EM_GETCHARFORMAT, &emGetCharFormat},
      {EM_SETCHARFORMAT, &emSetCharFormat},
      {EM_GETPARAFORMAT, &emGetParaFormat},
      {EM_SETPARAFORMAT, &emSetParaFormat},
      {EM_STREAMIN, &emStreamIn},
      {EM_STREAMOUT, &emStreamOut},
      {EM_FINDTEXT, &emFindText},
      {EM_FINDTEXTEX, &emFindText},
      {EM_FORMATRANGE, &emFormatRange},
      {EM_REQUESTRESIZE, &emRequestResize},
      {EM_SETEVENTMASK, &emSetEventMask},
      {EM_GETEVENTMASK, &emGetEventMask},
      {EM_SETOPTIONS, &emSetOptions},
      {EM_GETOPTIONS, &emGetOptions},
      {EM_SETBKGNDCOLOR, &emSetBkgndColor},
      {EM_SETTARGETDEVICE, &emSetTargetDevice},
      {EM_CANPASTE, &emCanPaste},
      {EM_EMPTYUNDOBUFFER, &emEmpty},
  };
  return table;
}

// WM_NCCREATE is where the state comes into being; a message that arrives before it finds none and
// gets default handling. Messages absent from the table also go to DefWindowProc.
LRESULT richProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Rich* r = g_riches.Get(hwnd);
  if (msg == WM_NCCREATE) {
    r = g_riches.Make(hwnd);
    r->hwnd = hwnd;
    r->background = GetSysColor(COLOR_WINDOW);
    if (StyleOf(hwnd) & ES_READONLY) r->options |= ECO_READONLY;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (!r) return DefWindowProc(hwnd, msg, wParam, lParam);
  // Gives the control its first lines, even for an empty text, before the handlers that read them
  // are called on.
  if (msg == WM_CREATE) relayout(r);
  if (LRESULT res = 0; wnd::Dispatch(richHandlers(), r, hwnd, msg, wParam, lParam, &res)) return res;
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

WNDPROC RichEditWindowProc() { return &richProc; }
