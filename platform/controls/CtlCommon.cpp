// Shared pieces of the standard controls.
#include "platform/controls/CtlCommon.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/FontEngine.h"

namespace ctl {

// GetWindowLong returns a signed LONG; the cast lets callers test style bits, including the top
// one, as unsigned.
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

std::string TextOf(HWND hwnd) {
  // The extra character leaves room for the terminator that GetWindowText writes. Clamping at 0
  // keeps a negative result from turning into a huge size_t.
  std::string text(static_cast<size_t>(std::max(0, GetWindowTextLength(hwnd))) + 1, '\0');
  // Trims to the count really copied, since the reported length may be larger than the text. For
  // "OK" the buffer holds 3 characters and shrinks to 2.
  text.resize(static_cast<size_t>(std::max(0, GetWindowText(hwnd, text.data(), static_cast<int>(text.size())))));
  return text;
}

// Returns whether the control still exists. SendMessage runs the parent's handler before
// returning, and that handler may destroy the control, so a caller that gets false must not touch
// the window or its state again.
bool Notify(HWND hwnd, int code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return IsWindow(hwnd) != FALSE;
  int id = GetDlgCtrlID(hwnd);
  // The low word carries the control id and the high word the code: id 5 with code 1 gives
  // 0x00010005.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
              reinterpret_cast<LPARAM>(hwnd));
  return IsWindow(hwnd) != FALSE;
}

// The parent gets the first say, and may also set the text and background colours on dc. Without a
// parent, or when it answers null, DefWindowProc supplies the default brush.
HBRUSH CtlColor(HWND hwnd, HDC dc, UINT msg) {
  HWND parent = GetParent(hwnd);
  HBRUSH brush = nullptr;
  if (parent) brush = reinterpret_cast<HBRUSH>(SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(hwnd)));
  if (!brush) brush = reinterpret_cast<HBRUSH>(DefWindowProc(hwnd, msg, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(hwnd)));
  return brush;
}

HFONT DefaultFont() {
  // Created on the first call and shared by every later one, so callers must not delete it.
  static HFONT font = [] {
    LOGFONT lf;
    lf.lfHeight = -11;  // 8 points at 96 dots per inch
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return CreateFontIndirect(&lf);
  }();
  return font;
}

FontInfo Measure(HFONT font) {
  LOGFONT lf;
  // Comparing the byte count also rejects handles that are not fonts, for which GetObject does not
  // fill a whole LOGFONT.
  if (!font || GetObject(font, sizeof lf, &lf) != static_cast<int>(sizeof lf)) {
    font = DefaultFont();
    GetObject(font, sizeof lf, &lf);
  }
  const fonts::RealizedFont& rf = fonts::Realize(lf);
  FontInfo fi;
  // The fallbacks here and for aveWidth keep both values positive for layout arithmetic.
  fi.height = rf.height > 0 ? rf.height : 13;
  fi.ascent = rf.ascent;
  fi.aveWidth = rf.aveCharWidth > 0 ? rf.aveCharWidth : 5;
  fi.externalLeading = rf.externalLeading;
  fi.advance = rf.advance;
  return fi;
}

int TextWidth(const FontInfo& f, const char* text, int count) {
  int w = 0;
  // The unsigned cast keeps bytes from 0x80 up from indexing before the table. Without a table
  // each character counts as aveWidth, so 4 characters at 5 give 20. A count of zero or less gives
  // 0.
  for (int i = 0; i < count; ++i) w += f.advance ? f.advance[static_cast<unsigned char>(text[i])] : f.aveWidth;
  return w;
}

bool IsWordChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Punctuation counts as part of a word; only control characters, the space, 0x7F and 0xA0
  // separate words.
  return u > ' ' && u != 0x7F && u != 0xA0;
}

void FillBrush(CDC* dc, const RECT& r, HBRUSH brush) {
  auto v = reinterpret_cast<std::uintptr_t>(brush);
  // Window classes may give a background as a system colour index plus one instead of a real
  // handle. COLOR_WINDOW is 5, so a value of 6 is turned back into index 5 here.
  if (v >= 1 && v <= COLOR_COUNT) brush = GetSysColorBrush(static_cast<int>(v - 1));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  dc->FillRect(&r, CBrush::FromHandle(brush));
}

// Direction 0 points up, 1 down, 2 left and anything else right. In a 16 by 16 rectangle size is
// 5, so the strips are 9, 7, 5, 3 and 1 pixels long, centred on the middle.
void DrawArrowGlyph(CDC* dc, const RECT& r, int direction, bool enabled) {
  int w = r.right - r.left, h = r.bottom - r.top;
  int size = std::max(2, std::min(w, h) / 4 + 1);  // half-width of the triangle's base
  int cx = r.left + w / 2, cy = r.top + h / 2;
  auto draw = [&](int ox, int oy, COLORREF color) {
    for (int i = 0; i < size; ++i) {
      int len = 2 * (size - i) - 1;
      // Row i is the triangle's base for i = 0, its tip for i = size - 1.
      switch (direction) {
        case 0: dc->FillSolidRect(ox + cx - (size - i) + 1, oy + cy + size / 2 - i, len, 1, color); break;
        case 1: dc->FillSolidRect(ox + cx - (size - i) + 1, oy + cy - size / 2 + i, len, 1, color); break;
        case 2: dc->FillSolidRect(ox + cx + size / 2 - i, oy + cy - (size - i) + 1, 1, len, color); break;
        default: dc->FillSolidRect(ox + cx - size / 2 + i, oy + cy - (size - i) + 1, 1, len, color); break;
      }
    }
  };
  if (enabled) {
    draw(0, 0, GetSysColor(COLOR_BTNTEXT));
  } else {
    // The highlight copy, shifted by one pixel, must go first so that the grey arrow covers it and
    // leaves just an etched edge.
    draw(1, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    draw(0, 0, GetSysColor(COLOR_GRAYTEXT));
  }
}

// Returns the area left for content. It is inset by 2 pixels a side whether pushed or raised, plus
// 1 for the default frame: 75 by 23 leaves 71 by 19, or 69 by 17 with the frame.
RECT DrawButtonFace(CDC* dc, const RECT& r0, bool pushed, bool defaultFrame) {
  RECT r = r0;
  if (defaultFrame) {
    dc->Draw3dRect(&r, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (pushed) {
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    InflateRect(&r, -1, -1);
    return r;
  }
  // Classic raised edge: light/highlight outside top-left, dark/shadow
  // bottom-right.
  dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  InflateRect(&r, -1, -1);
  dc->Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  InflateRect(&r, -1, -1);
  dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  return r;
}

void FillScrollTrack(CDC* dc, const RECT& r) {
  // The classic track: a checker of the highlight and the face colour.
  static HBRUSH checker = [] {
    const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    // CreateBitmap expects scan lines padded to 16 bits, so each 8-pixel row takes two bytes of
    // the array.
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, rows);
    return CreatePatternBrush(bmp);
  }();
  // A monochrome pattern brush draws its 0 bits in the text colour and its 1 bits in the
  // background colour, so both must be set before the fill. They are put back afterwards for the
  // caller.
  COLORREF text = dc->SetTextColor(GetSysColor(COLOR_BTNFACE));
  COLORREF back = dc->SetBkColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  // A fixed origin makes the pattern line up between separately filled pieces.
  CPoint org = dc->SetBrushOrg(0, 0);
  dc->FillRect(&r, CBrush::FromHandle(checker));
  dc->SetBrushOrg(org);
  dc->SetTextColor(text);
  dc->SetBkColor(back);
}

void BarsAskedFor(LPARAM createStruct, bool* wantV, bool* wantH) {
  auto* cs = reinterpret_cast<const CREATESTRUCT*>(createStruct);
  // A null pointer leaves both flags untouched, so the caller must initialise them beforehand.
  if (!cs) return;
  *wantV = (static_cast<DWORD>(cs->style) & WS_VSCROLL) != 0;
  *wantH = (static_cast<DWORD>(cs->style) & WS_HSCROLL) != 0;
}

}  // namespace ctl
