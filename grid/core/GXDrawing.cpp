/*
 * Breaks cell text into lines and paints it, next to helpers for edges, fills, colours and
 * tab-separated choice lists. DrawCellText is the top of the text path: it paints the background,
 * obtains the text and hands it on as a picture, rotated text, marked text or plain lines. The
 * plain and marked painters and the hit test share LayoutText, so they see the same line breaks,
 * held as offsets and lengths into the caller's text. Layout measures with whatever font the DC
 * holds, so the font has to be selected before these calls.
 */
#include "grid/core/GXDrawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/cells/GXEditControl.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXDIB.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXStyle.h"
#include "platform/window/Messages.h"

// The one shared object is built on the first call and lives until the program ends; callers must
// not delete it.
CGXDrawingAndFormatting* GXGetDrawingAndFormatting() {
  static CGXDrawingAndFormatting object;
  return &object;
}

HBITMAP CGXDrawingAndFormatting::GetPatternBitmap(int index) { return GXGetPatternBitmapHandle(index); }

namespace {

// A negative length means the text runs to its terminating null. A null text counts as empty
// whatever length is passed.
int TextLength(LPCTSTR text, int length) {
  if (text == nullptr) return 0;
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

int Width(CDC* dc, LPCTSTR text, int count) { return count <= 0 ? 0 : dc->GetTextExtent(text, count).cx; }

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

TEXTMETRIC Metrics(CDC* dc) {
  // Zeroed first, so a failed query yields zero heights, which the line-height tests in
  // LayoutLines and CharFromPoint catch before they divide.
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  return tm;
}

}  // namespace

// Fills starts and lengths, which need room for maxLines entries, and returns the number of lines.
// Of rect only top changes, to place the block vertically. Each pass of the outer loop emits one
// line, and the text itself is never copied.
int CGXDrawingAndFormatting::LayoutLines(CDC* dc, LPCTSTR text, int length, RECT& rect, UINT format, int* starts,
                                         int* lengths, int maxLines) {
  const int n = TextLength(text, length);
  const TEXTMETRIC tm = Metrics(dc);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  // A line may be one pixel wider than the rectangle: left 10 and right 60 give 51.
  const int avail = rect.right - rect.left + 1;
  const int height = rect.bottom - rect.top;
  // Whole lines that fit, or 0 unless the height exceeds a line by more than a third. With lines
  // of 16, a height of 40 gives 2 and a height of 20 gives 0. The loop stops after the line that
  // begins at this count, so 2 allows three lines, the last partly visible, and 0 still allows
  // one.
  const int fit = lineHeight > 0 && lineHeight < height - lineHeight / 3 ? height / lineHeight : 0;
  const bool wordBreak = (format & DT_WORDBREAK) != 0;
  int lines = 0;
  int used = 0;
  int pos = 0;

  // Callers make sure that lines is below maxLines. The height in used includes one pixel per
  // line, and an empty line counts with the font height; only the vertical alignment below reads
  // it.
  auto add = [&](int start, int count) {
    starts[lines] = start;
    lengths[lines] = count;
    ++lines;
    used += (count > 0 ? dc->GetTextExtent(text + start, count).cy : tm.tmHeight) + 1;
  };

  while (lines < maxLines) {
    const int linesBefore = lines;
    const int lineStart = pos;
    int lineEnd = pos;
    int words = 0;
    bool tooWide = false;
    int p = pos;
    // Extends the line word by word. The width is measured from the start of the line each time,
    // and p and lineEnd stay behind the last word that fitted.
    for (;;) {
      int q = p;
      while (q < n && text[q] == ' ') ++q;
      while (q < n && text[q] != ' ' && !IsBreak(text[q])) {
        ++q;  // single-byte text: one byte, one character
      }
      // No progress means the end of the text or a line break right here, which leaves an empty
      // line to add.
      if (q == p) break;
      if (Width(dc, text + lineStart, q - lineStart) > avail) {
        tooWide = true;
        break;
      }
      ++words;
      while (q < n && text[q] == ' ') ++q;
      // Spaces after a word are taken in without being measured, so they neither force a wrap nor
      // start the next line.
      p = lineEnd = q;
      if (q >= n || IsBreak(text[q])) break;
    }

    bool done = false;
    if (!tooWide) {
      if (p < n && IsBreak(text[p])) {
        add(lineStart, lineEnd - lineStart);
        // A CR LF pair is consumed as one break, a lone CR or LF as one each.
        p += (text[p] == '\r' && p + 1 < n && text[p + 1] == '\n') ? 2 : 1;
        pos = p;
        if (pos >= n) {
          // Wrapped text that ends in a break gets an empty last line if there is room: "ab\r\n"
          // yields (0,2) and (4,0).
          if (lines < maxLines && wordBreak && linesBefore < fit) add(pos, 0);
          done = true;
        }
      } else {
        add(lineStart, lineEnd - lineStart);
        done = true;
      }
    } else if (wordBreak && words >= 1 && maxLines > 1) {
      // Wraps after the last word that fitted. If "one two" fits but "one two three" does not, the
      // line is (0,8), trailing space included, and the next starts at 8.
      add(lineStart, lineEnd - lineStart);
      pos = lineEnd;
    } else {
      // One long word, or no word break: as many characters as fit, one at least.
      int k = 1;
      while (lineStart + k < n && !IsBreak(text[lineStart + k]) && Width(dc, text + lineStart, k + 1) <= avail) ++k;
      // k is at least 1, so the position advances even when the rectangle is narrower than a
      // character; otherwise the loop would emit empty lines up to maxLines.
      add(lineStart, k);
      pos = lineStart + k;
      if (pos >= n) done = true;
    }
    // Without DT_WORDBREAK this ends the layout after one line, so text behind a line break is not
    // laid out.
    if (done || linesBefore >= fit || !wordBreak) break;
  }

  // Text taller than the rectangle keeps its top, so the first line stays visible. Two lines of 16
  // use 34 of 40 pixels: bottom alignment moves top by 6, centring by 3 when there is no external
  // leading.
  if (used < height) {
    if (format & DT_VCENTER) {
      rect.top += (height + tm.tmExternalLeading - used) / 2;
    } else if (format & DT_BOTTOM) {
      rect.top += height - used;
    }
  }
  return lines;
}

// The coordinates are passed by reference: on return top is where the first line goes. Both arrays
// need kMaxLines entries.
int CGXDrawingAndFormatting::LayoutText(CDC* dc, LPCTSTR text, int length, int& left, int& top, int& right,
                                        int& bottom, UINT format, int* starts, int* lengths) {
  RECT r{left, top, right, bottom};
  const int lines = LayoutLines(dc, text, length, r, format, starts, lengths, kMaxLines);
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
  return lines;
}

namespace {

// Where a line of `width` pixels starts in [left, right].
int LineX(UINT format, int left, int right, int width) {
  // DT_RIGHT wins if both bits are set. A line too wide for the rectangle starts at left, so its
  // beginning shows. In 10 to 60, a width of 30 starts at 30 when right-aligned and at 20 when
  // centred.
  if (format & DT_RIGHT) return std::max(left, right - width);
  if (format & DT_CENTER) return std::max(left, left + (right - left - width) / 2);
  return left;
}

// Lines of 20 pixels or more are painted one pixel closer together: 20 becomes 19, while 19 stays
// 19.
int LineStep(const TEXTMETRIC& tm) {
  const int step = tm.tmHeight + tm.tmExternalLeading;
  return step > 19 ? step - 1 : step;
}

// Only a single character gets special treatment. If it is wider than the clip it is cut at the
// clip's edges; if it is only wider than the text area it moves left to end inside the clip. With
// a text area of 10 to 14, a clip ending at 16 and a width of 8, it starts at 8.
void OutputLine(CDC* dc, LPCTSTR text, int count, int x, int y, int left, int right, const RECT& clip) {
  const int width = Width(dc, text, count);
  if (count == 1 && width > clip.right - clip.left) {
    dc->ExtTextOut(clip.left, y, ETO_CLIPPED, &clip, text, 1, nullptr);
    return;
  }
  if (count == 1 && width > right - left) x = std::min(static_cast<int>(clip.right) - width, left);
  dc->TextOut(x, y, text, count);
}

}  // namespace

int CGXDrawingAndFormatting::DrawMultiLineText(CDC* dc, LPCTSTR text, int length, int left, int top, int right,
                                               int bottom, UINT format, LPCRECT clip) {
  if (text == nullptr || TextLength(text, length) == 0) return 0;
  // Without a clip the rectangle itself serves, and it has to be copied here because LayoutText
  // moves top. The return value is 0 in every case, not a line count.
  const RECT clipRect = clip ? *clip : RECT{left, top, right, bottom};
  int starts[kMaxLines], lengths[kMaxLines];
  const int lines = LayoutText(dc, text, length, left, top, right, bottom, format, starts, lengths);
  const int step = LineStep(Metrics(dc));
  int y = top;
  for (int i = 0; i < lines; ++i, y += step) {
    const int x = LineX(format, left, right, Width(dc, text + starts[i], lengths[i]));
    if (lengths[i] > 0) OutputLine(dc, text + starts[i], lengths[i], x, y, left, right, clipRect);
  }
  return 0;
}

// Mark type 1 ends cut text with dots; type 2 replaces a single line that does not fit with a row
// of "#". Other types, and type 2 without DT_SINGLELINE, draw the lines unmarked.
int CGXDrawingAndFormatting::DrawTextWithMarks(CDC* dc, LPCTSTR text, int length, int left, int top, int right,
                                               int bottom, UINT format, LPCRECT clip, int markType) {
  if (markType != 1 && markType != 2) return DrawMultiLineText(dc, text, length, left, top, right, bottom, format, clip);
  const int n = TextLength(text, length);
  if (n == 0) return 0;
  const RECT clipRect = clip ? *clip : RECT{left, top, right, bottom};
  int starts[kMaxLines], lengths[kMaxLines];
  const int cellBottom = bottom;
  const int lines = LayoutText(dc, text, length, left, top, right, bottom, format, starts, lengths);
  const TEXTMETRIC tm = Metrics(dc);
  const int step = LineStep(tm);
  const int width = right - left;
  int y = top;
  for (int i = 0; i < lines; ++i, y += step) {
    CString line(text + starts[i], lengths[i]);
    // Layout cuts an overlong line to the width, so text left over behind it is the sign that
    // something is hidden. Line break characters count as leftover too.
    const bool moreFollows = starts[i] + lengths[i] < n;
    if (markType == 2 && (format & DT_SINGLELINE)) {
      if (moreFollows || Width(dc, line, line.GetLength()) > width + 1) {
        // At least 1, since it is the divisor below. A width of 50 with marks of 8 gives six
        // marks.
        const int hash = std::max(1, Width(dc, "#", 1));
        const int count = std::max(1, width / hash);
        CString marks;
        for (int k = 0; k < count; ++k) marks += "#";
        if (width < hash) {
          dc->ExtTextOut(left, y, ETO_CLIPPED, &clipRect, "#", 1, nullptr);
        } else {
          dc->TextOut(LineX(format, left, right, Width(dc, marks, marks.GetLength())), y, marks);
        }
        continue;
      }
    }
    // A line is the last visible one if less than three quarters of the next line's ascent would
    // show. With top 0, step 16, ascent 12 and bottom 40, the second line qualifies, because 32 +
    // 9 exceeds 40.
    const bool lastVisible = i == lines - 1 || y + step + tm.tmAscent * 3 / 4 > cellBottom;
    if (markType == 1 && lastVisible && moreFollows && line.GetLength() >= 2) {
      CString dots = "...";
      CString cut = line;
      // Shortens the text down to one character first, then the dots down to one. One character
      // and one dot remain even if they are too wide, which ends the loop.
      while (Width(dc, cut + dots, cut.GetLength() + dots.GetLength()) > width + 1) {
        if (cut.GetLength() > 1) {
          cut = cut.Left(cut.GetLength() - 1);
        } else if (dots.GetLength() > 1) {
          dots = dots.Left(dots.GetLength() - 1);
        } else {
          break;
        }
      }
      line = cut + dots;
      dc->TextOut(LineX(format, left, right, Width(dc, line, line.GetLength())), y, line);
      break;
    }
    if (line.GetLength() > 0)
      OutputLine(dc, line, line.GetLength(), LineX(format, left, right, Width(dc, line, line.GetLength())), y, left,
                 right, clipRect);
    if (markType == 1 && lastVisible) break;
  }
  return 0;
}

int CGXDrawingAndFormatting::DrawRotatedText(CDC* dc, LPCTSTR text, int length, int left, int top, int right,
                                             int bottom, UINT format, LONG escapement, LPCRECT clip) {
  // Rotation belongs to the rotated-text feature; without it nothing is drawn.
  CGXAbstractDrawRotatedTextImp* imp = GXGetAppData()->m_pDrawRotatedTextImp;
  if (imp == nullptr) return 0;
  const RECT rect{left, top, right, bottom};
  return imp->DrawRotatedText(dc, text, length, rect, format, escapement, clip);
}

// Returns the offset into the whole text of the character at the point, or -1 if the point lies
// above, below or too far beside the lines.
int CGXDrawingAndFormatting::CharFromPoint(CDC* dc, LPCTSTR text, int length, int left, int top, int right,
                                           int bottom, UINT format, int x, int y) {
  int starts[kMaxLines], lengths[kMaxLines];
  const int lines = LayoutText(dc, text, length, left, top, right, bottom, format, starts, lengths);
  const TEXTMETRIC tm = Metrics(dc);
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  if (lineHeight <= 0 || y < top) return -1;
  const int index = (y - top) / lineHeight;
  if (index >= lines) return -1;
  const LPCTSTR line = text + starts[index];
  const int count = lengths[index];
  const int lineWidth = Width(dc, line, count);
  const int lineX = (format & DT_RTLREADING) ? right - lineWidth : LineX(format, left, right, lineWidth);
  // Points up to a third of the widest character beside the line still count as hits.
  const int slack = tm.tmMaxCharWidth / 3;
  if (x < lineX - slack || x >= lineX + lineWidth + slack) return -1;
  int i = 0;
  while (i < count && lineX + Width(dc, line, i + 1) <= x) ++i;
  // A hit in the right-hand slack has passed every character and is mapped back to the last one.
  // With a line at 10 and characters 8 wide, x = 20 gives index 1.
  if (i > 0 && i == count) i = count - 1;
  return starts[index] + i;
}

// An installed formatter decides the text; without one the given value is used, or the style's own
// value if that is null. The result is a reference to out.
CString& CGXDrawingAndFormatting::FormatValue(CString& out, const CGXStyle& style, LPCTSTR value, unsigned valueType,
                                              unsigned format, unsigned places) {
  if (CGXAbstractNumberFormattingImp* imp = GXGetAppData()->m_pNumberFormattingImp) {
    out = imp->FormatDisplayText(style, value, valueType, format, places);
  } else if (value != nullptr) {
    out = value;
  } else {
    out = style.GetValue();
  }
  return out;
}

// Fails without touching number when no number formatter is installed.
BOOL CGXDrawingAndFormatting::ParseValue(LPCTSTR text, double& number, BOOL mode1, BOOL mode2) {
  CGXAbstractNumberFormattingImp* imp = GXGetAppData()->m_pNumberFormattingImp;
  return imp != nullptr && imp->TextToNumber(text, number, mode1, mode2);
}

// Here right and bottom are inclusive: for 0 to 10 the right strip lies at x = 10 and the bottom
// strip is 11 pixels long. Each ring moves one pixel inwards. FillSolidRect changes the background
// colour, so it is restored at the end.
void CGXDrawingAndFormatting::Draw3dRect(CDC* dc, int left, int top, int right, int bottom, int thickness,
                                         COLORREF topLeft, COLORREF bottomRight) {
  const COLORREF old = dc->GetBkColor();
  for (int ring = 0; ring < thickness; ++ring) {
    const int w = right - left, h = bottom - top;
    dc->FillSolidRect(left, top, w, 1, topLeft);
    dc->FillSolidRect(left, top, 1, h, topLeft);
    dc->FillSolidRect(left, bottom, w + 1, 1, bottomRight);
    dc->FillSolidRect(right, top, 1, h + 1, bottomRight);
    ++left;
    ++top;
    --right;
    --bottom;
  }
  dc->SetBkColor(old);
}

void CGXDrawingAndFormatting::DrawButtonEdge(CDC* dc, const CRect& rect, BOOL drawEdge, BOOL pressed) {
  if (!drawEdge) return;
  // Works on a copy because BF_ADJUST shrinks the rectangle; for a pressed button the sunken edge
  // thus lands inside the first one.
  CRect r = rect;
  dc->DrawEdge(&r, pressed ? 12 : 3, pressed ? (BF_RECT | BF_ADJUST | BF_FLAT) : (BF_RECT | BF_ADJUST | BF_MONO));
  if (pressed) dc->DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
}

void CGXDrawingAndFormatting::DrawButtonText(CDC* dc, const CRect& rect, BOOL focus, LPCTSTR text, UINT format) {
  dc->SetBkMode(TRANSPARENT);
  const bool empty = text == nullptr || *text == '\0';
  CRect measured(0, 0, rect.Width(), rect.Height());
  // An empty caption is measured as "--" so that the focus frame still gets a size; the dashes
  // themselves are not drawn.
  dc->DrawText(empty ? "--" : text, -1, &measured, format | DT_CALCRECT);
  measured.left -= 3;
  measured.right += 3;
  CRect textRect = measured;
  // Subtracting measured.left undoes the margin shift. Text measured as 0 to 34 becomes -3 to 37,
  // and in a button from 0 to 100 it lands at 30 to 70.
  textRect.OffsetRect(rect.left + (rect.Width() - measured.Width()) / 2 - measured.left,
                      rect.top + (rect.Height() - measured.Height()) / 2 - measured.top);
  // Keeps the text and focus frame inside a button too small for them.
  textRect.IntersectRect(&textRect, &rect);
  if (!empty)
    DrawMultiLineText(dc, text, -1, textRect.left, textRect.top, textRect.right, textRect.bottom,
                      (format & ~(DT_LEFT | DT_RIGHT)) | DT_CENTER, nullptr);
  if (focus) {
    const COLORREF shadow = GXGetSysColor(COLOR_BTNSHADOW);
    const int l = textRect.left, t = textRect.top, r = textRect.right, b = textRect.bottom;
    // The four strips stop two pixels short of the corners, leaving them open: 30 to 70 is drawn
    // from 32 to 68.
    dc->FillSolidRect(l + 2, t, r - 2 - (l + 2) + 1, 1, shadow);
    dc->FillSolidRect(l + 2, b, r - 2 - (l + 2) + 1, 1, shadow);
    dc->FillSolidRect(l, t + 2, 1, b - 2 - (t + 2) + 1, shadow);
    dc->FillSolidRect(r, t + 2, 1, b - 2 - (t + 2) + 1, shadow);
  }
}

// ------------------------------------------------------------ free helpers

COLORREF GXResolveColor(COLORREF color) {
  // Values in this range carry a system colour index as 254 minus the top byte: 0xEF000000 is
  // index 15. Plain RGB values, whose top byte is 0, pass through unchanged.
  if (color > 0x40FFFFFFu && color < 0xFF000000u) return GXGetSysColor(static_cast<int>(254 - (color >> 24)));
  return color;
}

void GXFillRect(CDC* dc, int x, int y, int width, int height, COLORREF color) {
  const COLORREF old = dc->SetBkColor(GXResolveColor(color));
  const CRect r(x, y, x + width, y + height);
  // Opaque output of zero characters fills the rectangle with the background colour, so no brush
  // has to be created.
  dc->ExtTextOut(r.left, r.top, ETO_OPAQUE, &r, "", 0u, nullptr);
  dc->SetBkColor(old);
}

void GXFillSolidRect(CDC* dc, const CRect& rect, COLORREF color) {
  GXFillRect(dc, rect.left, rect.top, rect.Width(), rect.Height(), color);
}

// A null or empty clip means no clipping; a clip that misses the rectangle means nothing is
// inverted.
void GXInvertRect(CDC* dc, const CRect& rect, LPCRECT clip) {
  CRect r = rect;
  if (clip != nullptr && !::IsRectEmpty(clip)) {
    if (!r.IntersectRect(&r, clip)) return;
  }
  dc->InvertRect(&r);
}

// With adjust set, rect comes back shrunk to the area inside the edge.
void GXDrawEdge(CDC* dc, CRect& rect, UINT edge, BOOL adjust) {
  dc->DrawEdge(&rect, edge, BF_RECT | (adjust ? BF_ADJUST : 0));
}

// Cuts the first line off text and returns the index of the last character of its break, or -1 if
// there was none and text is now empty. "ab\r\ncd" gives "ab", leaves "cd" and returns 3. The two
// arguments must be different strings.
int GXExtractLine(CString& text, CString& line) {
  const char* s = text;
  const char* brk = std::strpbrk(s, "\r\n");
  if (brk == nullptr) {
    line = text;
    text.Empty();
    return -1;
  }
  const int at = static_cast<int>(brk - s);
  line = text.Left(at);
  int last = at;
  if (brk[0] == '\r' && brk[1] == '\n') last = at + 1;
  text = text.Mid(last + 1);
  return last;
}

// Fields count from 0. A missing field gives an empty string, and a long one is cut to size - 1
// characters: in "a\tb" field 1 is "b" and field 2 is empty.
void GXGetTabField(LPCTSTR line, int field, LPTSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (line == nullptr) return;
  const char* p = line;
  for (int i = 0; i < field; ++i) {
    p = std::strchr(p, '\t');
    if (p == nullptr) return;
    ++p;
  }
  int k = 0;
  while (p[k] != '\0' && p[k] != '\t' && k < size - 1) {
    buffer[k] = p[k];
    ++k;
  }
  buffer[k] = '\0';
}

// Returns the index of the matching choice and leaves its full line in line, or returns -1 with
// line empty. A skipped first line is not counted. Exact matching respects case; otherwise a
// prefix in any case is enough, so "ap" finds "Apple" and an empty text finds the first choice.
int GXFindChoice(LPCTSTR text, int field, LPCTSTR choices, BOOL skipFirst, CString& line, BOOL exact) {
  CString rest = choices != nullptr ? choices : "";
  const CString wanted = text != nullptr ? text : "";
  if (skipFirst) GXExtractLine(rest, line);
  int index = 0;
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    char value[128];
    GXGetTabField(line, field, value, sizeof value);
    if (exact) {
      if (wanted == value) return index;
    } else if (CString(value).Left(wanted.GetLength()).CompareNoCase(wanted) == 0 &&
               static_cast<int>(std::strlen(value)) >= wanted.GetLength()) {
      return index;
    }
    ++index;
  }
  line.Empty();
  return -1;
}

// Sorts without regard to case, and lines with equal keys keep their order. Field 0 compares whole
// lines, not just the first field. Each line is written back with CR LF, so "b\na" becomes
// "a\r\nb\r\n".
void GXSortChoiceList(CString& choices, int field, BOOL keepFirst) {
  CString rest = choices;
  CString first;
  if (keepFirst) GXExtractLine(rest, first);
  std::vector<CString> lines;
  CString line;
  while (!rest.IsEmpty()) {
    GXExtractLine(rest, line);
    lines.push_back(line);
  }
  auto key = [field](const CString& l) {
    if (field <= 0) return l;
    char value[129];
    GXGetTabField(l, field, value, sizeof value);
    return CString(value);
  };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const CString& a, const CString& b) { return key(a).CompareNoCase(key(b)) < 0; });
  CString out;
  if (keepFirst) out += first + "\r\n";
  for (const auto& l : lines) out += l + "\r\n";
  choices = out;
}

namespace {

// User attributes read by the cell text.
constexpr WORD kRtlReadingAttribute = 52570;
// Its value is the mark type handed to DrawTextWithMarks.
constexpr WORD kEllipsisAttribute = 52792;

// The masks keep only the bits the layout reads; an alignment the style does not include leaves
// zero bits, meaning left or top.
UINT AlignmentOf(const CGXStyle& style) {
  UINT format = 0;
  if (style.GetIncludeHorizontalAlignment()) format |= style.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT);
  if (style.GetIncludeVerticalAlignment()) format |= style.GetVerticalAlignment() & (DT_VCENTER | DT_BOTTOM);
  return format;
}

}  // namespace

// Each path ends in the base class's Draw, called by qualified name so that an override in the
// control is not run instead.
void CGXDrawingAndFormatting::DrawCellText(CGXControl* control, CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col,
                                           const CGXStyle& style, const CGXStyle* compare) {
  CGXGridCore* grid = control->GetGrid();
  control->DrawBackground(dc, rect, style, FALSE);
  CString text;
  CGXGridParam* param = grid->GetParam();
  if (param != nullptr && (param->m_wEditOptions & 2) != 0) {
    text = grid->GetStoredCellValue(row, col);
  } else {
    control->GetControlText(text, row, col, nullptr, style);
  }
  if (text.IsEmpty() || rect.Width() <= 1 || rect.Height() <= 1) {
    control->CGXControl::Draw(dc, rect, row, col, style, compare);
    return;
  }
  const CRect textRect = control->GetCellRect(row, col, &rect, &style);
  const UINT align = AlignmentOf(style);
  // Text for which the pool has a bitmap is drawn as that picture. Edit controls are excluded, so
  // their text stays text.
  if (!control->IsKindOfControl(&CGXEditControl::CGXEditControlRecord)) {
    if (HGLOBAL dib = GXGetDIBPool()->GetBitmap(text)) {
      GXDrawDIB(dc, dib, textRect, 0, align, nullptr);
      control->CGXControl::Draw(dc, rect, row, col, style, compare);
      return;
    }
  }
  CFont* oldFont = control->GetGridGdiObject(dc, style, compare);
  const BOOL blackWhite = grid->PrintsBlackWhite();
  // Black-and-white printing overrides the style's colours with black on white.
  const COLORREF textColor = blackWhite ? RGB(0, 0, 0)
                             : style.GetIncludeTextColor() ? GXResolveColor(style.GetTextColor())
                                                           : RGB(0, 0, 0);
  const COLORREF backColor = blackWhite ? RGB(255, 255, 255) : GXResolveColor(style.GetInterior().GetColor());
  const COLORREF oldText = dc->SetTextColor(textColor);
  const COLORREF oldBack = dc->SetBkColor(backColor);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Wrapped cells lack DT_SINGLELINE, so "#" marks can only appear in cells that do not wrap.
  UINT format = align | (style.GetIncludeWrapText() && style.GetWrapText() ? DT_NOPREFIX | DT_WORDBREAK
                                                                             : DT_NOPREFIX | DT_SINGLELINE);
  if (style.HasUserAttribute(kRtlReadingAttribute) &&
      style.GetUserAttribute(kRtlReadingAttribute).GetLongValue() != 0)
    format |= DT_RTLREADING;
  const LONG escapement = style.GetIncludeFont() ? style.GetFont().GetLogFont().lfEscapement : 0;
  const CRect& t = textRect;
  // Rotation comes first, so a rotated cell ignores its ellipsis attribute. The clip is the whole
  // cell, not the smaller text rectangle.
  if (escapement > 0) {
    DrawRotatedText(dc, text, text.GetLength(), t.left, t.top, t.right, t.bottom, format, escapement, &rect);
  } else if (style.HasUserAttribute(kEllipsisAttribute)) {
    DrawTextWithMarks(dc, text, text.GetLength(), t.left, t.top, t.right, t.bottom, format, &rect,
                      static_cast<int>(style.GetUserAttribute(kEllipsisAttribute).GetLongValue()));
  } else {
    DrawMultiLineText(dc, text, text.GetLength(), t.left, t.top, t.right, t.bottom, format, &rect);
  }
  dc->SetBkMode(oldMode);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
  control->CGXControl::Draw(dc, rect, row, col, style, compare);
  // The font is put back only after the base Draw, unlike the colours and mode, which are restored
  // before it.
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}
