// Text of CDC: output, measurement and DrawText layout. Text arrives as
// Windows-1252 bytes; each byte maps to one glyph of the realized font, and
// positions advance by the font's whole-pixel widths, so measuring and
// drawing always agree.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/Dc.h"
#include "platform/gfx/DcState.h"
#include "platform/gfx/FontEngine.h"

namespace {

// Realizes the DC's selected font at the current mapping scale. Callers ask afresh on each call,
// so a changed mapping mode or font takes effect at once. The reference stays good because
// realized fonts are kept for the life of the engine.
const fonts::RealizedFont& FontOf(DcImpl* d) {
  GdiObjectImpl* f = gdi::Lookup(d->st.font, OBJ_FONT);
  static const LOGFONT fallback = [] {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "System");
    return lf;
  }();
  return fonts::Realize(f ? f->font : fallback, dc::ScaleX(d->st), dc::ScaleY(d->st));
}

// A negative count means NUL-terminated text. Null text counts as empty whatever the count says,
// so the loops over the result never read through it.
int Len(LPCTSTR text, int count) {
  if (!text) return 0;
  return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

// Where char is signed, a byte such as 0xE9 would index the 256-entry tables at -23; the cast
// makes it 233.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

int ExtraPx(DcImpl* d) {
  return static_cast<int>(std::lround(d->st.charExtra * std::fabs(dc::ScaleX(d->st))));
}

// Device width of a run.
int RunWidth(DcImpl* d, const fonts::RealizedFont& f, const char* text, int n) {
  // The extra follows each character, the last one included, just as TextCore adds it up, so a
  // measured run and a drawn run have the same width.
  int w = 0;
  const int extra = ExtraPx(d);
  for (int i = 0; i < n; ++i) w += f.advance[Byte(text[i])] + extra;
  return w;
}

// Converts a length, not a position: origins play no part and the sign of the axis is dropped. A
// zero scale counts as 1 to avoid dividing by zero. At scale 1.5, 15 pixels give 10 units.
int ToLogicalX(DcImpl* d, int px) {
  const double s = std::fabs(dc::ScaleX(d->st));
  return static_cast<int>(std::lround(px / (s ? s : 1)));
}
int ToLogicalY(DcImpl* d, int px) {
  const double s = std::fabs(dc::ScaleY(d->st));
  return static_cast<int>(std::lround(px / (s ? s : 1)));
}

// Text up to this size in pixels (about 13 points at 96 dpi) is drawn as
// the classic desktop drew it: fully hinted and without smoothing, so that
// stems are whole black pixels. Larger text is hinted and smoothed in grey.
constexpr double kCrispTextPixels = 18;

// Both option sets are made once and shared, so callers must neither change nor destroy them. A
// monochrome target gets the unsmoothed set at any size, as it has no greys to smooth with.
cairo_font_options_t* FontOptions(bool mono, double em) {
  static cairo_font_options_t* gray = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  static cairo_font_options_t* none = [] {
    // Copied from gray, so metric hinting stays off here too; gray must therefore be initialized
    // first.
    cairo_font_options_t* o = cairo_font_options_copy(gray);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
    return o;
  }();
  return mono || em <= kCrispTextPixels ? none : gray;
}

// How far a glyph on a vector surface may stand from its whole-pixel place
// (device pixels): there each glyph follows the one before by the font's
// own unrounded advance, the advance a PDF or PostScript viewer applies
// unaided, and is set back only where the rounding of the run so far has
// drifted further than this. Every glyph stays within half a device pixel
// of where measuring put it, and the page names far fewer glyph positions
// of its own.
constexpr double kVectorGlyphStray = 0.5;

// Draws glyphs from surface point (x, baseline); `advances` gives each
// character's device advance; `ownAdvances` (null when the caller fixed the
// advances) the font's advances unrounded, for vector surfaces. `clip`
// (surface pixels) further limits it.
void DrawGlyphs(DcImpl* d, const fonts::RealizedFont& f, double x, double baseline, const char* text, int n,
                const std::vector<int>& advances, const double* ownAdvances, const RECT* clip) {
  // A font realized without a font file has advances but no face: its text takes up room and draws
  // no glyphs.
  if (!f.face || n <= 0) return;
  cairo_t* cr = dc::Cairo(d);
  if (!cr) return;
  // The context belongs to the DC and is reused by later drawing, so the clip, colour and font set
  // below must be undone by the restore at the end.
  cairo_save(cr);
  // cairo_clip intersects with the clip already in force, so this rectangle can narrow the DC's
  // effective clip but not widen it.
  if (clip) {
    cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr);
  }
  const std::uint32_t c = dc::Fit(d, d->st.textColor);
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
  cairo_set_font_face(cr, f.face);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, f.emX, f.emY);
  const double angle = f.escapement * M_PI / 180.0;
  // The escapement turns counter-clockwise while y grows downwards, hence the minus here and in
  // the glyph's y below. At 90 degrees a glyph 10 pixels along the run lands at (x, baseline -
  // 10).
  if (angle != 0) cairo_matrix_rotate(&m, -angle);
  cairo_set_font_matrix(cr, &m);
  cairo_set_font_options(cr, FontOptions(dc::MonoTarget(d), f.emY));
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(static_cast<std::size_t>(n));
  const double ca = std::cos(angle), sa = std::sin(angle);
  // An image surface places glyphs by the whole-pixel advances alone; dropping the unrounded ones
  // switches off the pen logic in the loop.
  if (cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) ownAdvances = nullptr;
  const double extra = ExtraPx(d);
  double along = 0, pen = 0;
  for (int i = 0; i < n; ++i) {
    const unsigned char ch = Byte(text[i]);
    double at = along;
    // With advances of 5 and own advances of 5.3, the second glyph goes to 5.3 (0.3 off). The
    // third would go to 10.6, which is 0.6 off, so it is set back to 10 and the pen carries on
    // from there.
    if (ownAdvances && std::fabs(pen - along) <= kVectorGlyphStray) at = pen;
    // Control characters, DEL, the space and characters the font has no glyph for (index 0) are
    // not drawn, but still move the position below.
    if (ch >= 32 && ch != 0x7F && f.glyph[ch] != 0 && ch != ' ')
      glyphs.push_back(cairo_glyph_t{f.glyph[ch], x + at * ca, baseline - at * sa});
    along += advances[static_cast<std::size_t>(i)];
    if (ownAdvances) pen = at + ownAdvances[ch] + extra;
  }
  if (!glyphs.empty()) cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  cairo_restore(cr);
  dc::Dirty(d);
}

// The defaults describe a plain TextOut. The pointers are borrowed from the caller and are read
// during the TextCore call.
struct TextOpts {
  UINT options = 0;            // ETO_*
  const RECT* rect = nullptr;  // logical
  const int* dx = nullptr;     // logical advances
  bool forceTransparent = false;
  bool useAlign = true;        // false: top-left, no current position
};

// The common text output. Returns the run's logical width.
int TextCore(DcImpl* d, int x, int y, const char* text, int n, const TextOpts& o) {
  const fonts::RealizedFont& f = FontOf(d);
  const UINT align = o.useAlign ? d->st.textAlign : (TA_LEFT | TA_TOP);
  const bool updateCp = align & TA_UPDATECP;
  // With TA_UPDATECP the current position replaces the x and y passed in.
  POINT ref = updateCp ? d->st.current : POINT{x, y};
  const POINT p = dc::ToSurface(d, dc::LpToDp(d->st, ref.x, ref.y));

  // The guard matters because a negative n converted to size_t would ask for an enormous vector;
  // the loop below then simply does not run.
  std::vector<int> adv(static_cast<std::size_t>(std::max(n, 0)));
  const int extra = ExtraPx(d);
  int width = 0;
  for (int i = 0; i < n; ++i) {
    int a;
    // Caller-given advances replace the font's and take no character extra. Each is rounded by
    // itself: at scale 1.5, two advances of 3 become 5 and 5, a width of 10 rather than 9.
    if (o.dx) a = static_cast<int>(std::lround(o.dx[i] * std::fabs(dc::ScaleX(d->st))));
    else a = f.advance[Byte(text[i])] + extra;
    adv[static_cast<std::size_t>(i)] = a;
    width += a;
  }
  int left = p.x;
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it serves as the mask and the whole field
  // is compared; testing the TA_RIGHT bit alone would catch centred text as well.
  switch (align & (TA_CENTER)) {
    case TA_RIGHT: left = p.x - width; break;
    case TA_CENTER: left = p.x - width / 2; break;
    default: break;
  }
  int baseline = p.y + f.ascent;
  // TA_BASELINE (24) contains the bit of TA_BOTTOM (8), so it has to be tested first and in full.
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = p.y;
  else if (align & TA_BOTTOM) baseline = p.y - f.descent;

  RECT clip{};
  const RECT* clipPtr = nullptr;
  // The opaque rectangle is filled before the text and even when n is 0, which lets ExtTextOut
  // serve as a plain rectangle fill.
  if (o.rect) {
    const RECT r = dc::ToSurface(d, dc::LpToDpRect(d->st, *o.rect));
    if (o.options & ETO_OPAQUE) dc::FillRect(d, r, dc::SolidPaint(dc::Fit(d, d->st.bkColor)));
    if (o.options & ETO_CLIPPED) {
      clip = r;
      clipPtr = &clip;
    }
  }
  const bool rotated = f.escapement != 0;
  // The background cell and the bars below are upright rectangles, so they are left out for
  // rotated text, which is drawn as glyphs alone.
  if (d->st.bkMode == OPAQUE && !o.forceTransparent && !rotated && n > 0) {
    RECT cell{left, baseline - f.ascent, left + width, baseline + f.descent};
    if (clipPtr) IntersectRect(&cell, &cell, clipPtr);
    dc::FillRect(d, cell, dc::SolidPaint(dc::Fit(d, d->st.bkColor)));
  }
  // The font's unrounded advances are withheld when the caller gave dx, so that a vector surface
  // keeps to the caller's spacing.
  DrawGlyphs(d, f, left, baseline, text, n, adv, o.dx ? nullptr : f.exactAdvance, clipPtr);
  if (!rotated && (f.underline || f.strikeOut) && n > 0) {
    const dc::Paint ink = dc::SolidPaint(dc::Fit(d, d->st.textColor));
    auto bar = [&](int top, int thickness) {
      RECT r{left, top, left + width, top + thickness};
      if (clipPtr) IntersectRect(&r, &r, clipPtr);
      dc::FillRect(d, r, ink);
    };
    if (f.underline) bar(baseline + f.underlinePos, f.underlineThickness);
    if (f.strikeOut) bar(baseline - f.strikePos, f.strikeThickness);
  }
  const int logical = ToLogicalX(d, width);
  // Left-aligned text moves the current position on by the run's width and right-aligned text
  // moves it back; centred text leaves it where it was.
  if (updateCp) {
    if ((align & TA_CENTER) == TA_LEFT) d->st.current.x += logical;
    else if ((align & TA_CENTER) == TA_RIGHT) d->st.current.x -= logical;
  }
  return logical;
}

// Tab stops: a list of positions (relative to the origin), one spacing, or
// eight average characters.
int NextTab(int pos, int count, const int* stops, int defaultSpacing) {
  // The comparison is strict, so a position already on a stop moves to the next: with stops 40 and
  // 80, 40 goes to 80. Beyond the last stop the default spacing takes over: 90 with a spacing of
  // 64 goes to 128.
  if (count > 1 && stops) {
    for (int i = 0; i < count; ++i)
      if (stops[i] > pos) return stops[i];
  } else if (count == 1 && stops && stops[0] > 0) {
    return (pos / stops[0] + 1) * stops[0];
  }
  // At least 1, since the next line divides by it.
  const int sp = std::max(1, defaultSpacing);
  return (pos / sp + 1) * sp;
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return FALSE;
  TextCore(d, x, y, text, Len(text, count), TextOpts{});
  return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return FALSE;
  TextOpts o;
  o.options = options;
  o.rect = rect;
  o.dx = dx;
  // Null text becomes an empty run, so a call made just for its rectangle still fills it.
  TextCore(d, x, y, text ? text : "", text ? static_cast<int>(count) : 0, o);
  return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CSize(0, 0);
  const fonts::RealizedFont& f = FontOf(d);
  // Pixels are summed first and converted once, so rounding to logical units does not build up
  // character by character.
  return CSize(ToLogicalX(d, RunWidth(d, f, text, Len(text, count))), ToLogicalY(d, f.height));
}

CSize CDC::GetTabbedTextExtent(LPCTSTR text, int count, int tabPositions, const int* tabStops) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CSize(0, 0);
  const fonts::RealizedFont& f = FontOf(d);
  const int n = Len(text, count);
  const int spacing = 8 * ToLogicalX(d, f.aveCharWidth);
  int pos = 0, start = 0;
  // The loop runs one past the end so that the piece after the last tab is counted too. Positions
  // and stops are in logical units here, and each piece is rounded separately, as TabbedTextOut
  // does when it draws.
  for (int i = 0; i <= n; ++i) {
    if (i < n && text[i] != '\t') continue;
    pos += ToLogicalX(d, RunWidth(d, f, text + start, i - start));
    if (i < n) pos = NextTab(pos, tabPositions, tabStops, spacing);
    start = i + 1;
  }
  return CSize(pos, ToLogicalY(d, f.height));
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR text, int count, int tabPositions, const int* tabStops,
                         int tabOrigin) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d) return CSize(0, 0);
  const fonts::RealizedFont& f = FontOf(d);
  const int n = Len(text, count);
  const CSize total = GetTabbedTextExtent(text, n, tabPositions, tabStops);
  // The whole background is painted at once, gaps between tabs included, and the pieces are then
  // drawn transparently; per-piece backgrounds would leave those gaps unpainted.
  if (d->st.bkMode == OPAQUE) {
    const RECT cell{x, y, x + total.cx, y + total.cy};
    dc::FillRect(d, dc::ToSurface(d, dc::LpToDpRect(d->st, cell)), dc::SolidPaint(dc::Fit(d, d->st.bkColor)));
  }
  const int spacing = 8 * ToLogicalX(d, f.aveCharWidth);
  TextOpts o;
  o.forceTransparent = true;
  o.useAlign = false;
  int pos = x, start = 0;
  for (int i = 0; i <= n; ++i) {
    if (i < n && text[i] != '\t') continue;
    pos += TextCore(d, pos, y, text + start, i - start, o);
    // Stops count from tabOrigin, not from x. With an origin of 10 and one spacing of 50, position
    // 30 is 20 from the origin and moves to 60.
    if (i < n) pos = tabOrigin + NextTab(pos - tabOrigin, tabPositions, tabStops, spacing);
    start = i + 1;
  }
  return total;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !tm) return FALSE;
  const fonts::RealizedFont& f = FontOf(d);
  *tm = TEXTMETRIC{};
  // Each metric is rounded on its own, so under a scaled mapping the parts may not add up: at
  // scale 1.5 an ascent of 10 and a descent of 4 give 7 and 3, while the height of 14 gives 9.
  tm->tmHeight = ToLogicalY(d, f.height);
  tm->tmAscent = ToLogicalY(d, f.ascent);
  tm->tmDescent = ToLogicalY(d, f.descent);
  tm->tmInternalLeading = ToLogicalY(d, f.internalLeading);
  tm->tmExternalLeading = ToLogicalY(d, f.externalLeading);
  tm->tmAveCharWidth = ToLogicalX(d, f.aveCharWidth);
  tm->tmMaxCharWidth = ToLogicalX(d, f.maxCharWidth);
  tm->tmWeight = f.weight;
  tm->tmDigitizedAspectX = d->dpiX;
  tm->tmDigitizedAspectY = d->dpiY;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f.italic;
  tm->tmUnderlined = f.underline;
  tm->tmStruckOut = f.strikeOut;
  // The classic bit reads the other way round: set for variable pitch.
  tm->tmPitchAndFamily =
      static_cast<BYTE>((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | f.family);
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const {
  DcImpl* d = dc::Lookup(m_hDC);
  // The advance table has 256 entries, hence the upper bound. The caller's array must hold last -
  // first + 1 values.
  if (!d || !widths || first > last || last > 0xFF) return FALSE;
  const fonts::RealizedFont& f = FontOf(d);
  // These are the font's bare widths: the character extra is not included.
  for (UINT c = first; c <= last; ++c) widths[c - first] = ToLogicalX(d, f.advance[c]);
  return TRUE;
}

int CDC::GetTextFace(int count, LPTSTR face) const {
  DcImpl* d = dc::Lookup(m_hDC);
  GdiObjectImpl* f = d ? gdi::Lookup(d->st.font, OBJ_FONT) : nullptr;
  // Reports the selected font object's name; the fallback that FontOf draws with when there is
  // none is not reported, and the result is 0.
  if (!f || !face || count <= 0) return 0;
  // The count includes the terminating NUL: "Arial" with a count of 4 gives "Ari" and returns 3.
  const int n = std::min(count - 1, static_cast<int>(strnlen(f->font.lfFaceName, LF_FACESIZE - 1)));
  std::memcpy(face, f->font.lfFaceName, static_cast<std::size_t>(n));
  face[n] = '\0';
  return n;
}

int CDC::GetTextFace(CString& face) const {
  // Zeroed so that the string comes out empty when the other overload returns 0 without writing.
  char buf[LF_FACESIZE] = {};
  const int n = GetTextFace(LF_FACESIZE, buf);
  face = buf;
  return n;
}

// ---- DrawText ----

namespace {

// The two members run in parallel, one mark per character. Code that shortens or extends the text
// must do the same to the marks, as DrawText indexes both together.
struct Line {
  std::string text;
  std::vector<char> mark;  // access-key underline per character
};

struct Layout {
  DcImpl* d;
  const fonts::RealizedFont& f;
  UINT format;
  int tabWidth;  // device pixels

  // The width `w` grows to after character `c` (a tab moves to the next stop).
  int Step(int w, char c, int extra) const {
    // A tab's width depends on how far along the line it stands: with stops of 40 pixels, both 40
    // and 45 move to 80. Without DT_EXPANDTABS it takes the control character's own advance.
    if (c == '\t' && (format & DT_EXPANDTABS)) return (w / tabWidth + 1) * tabWidth;
    return w + f.advance[Byte(c)] + extra;
  }
  // Measures as if `from` began a line, so text containing tabs must be measured from its line's
  // start, not piecewise and added up.
  int Width(const std::string& s, std::size_t from, std::size_t to) const {
    int w = 0;
    const int extra = ExtraPx(d);
    for (std::size_t i = from; i < to; ++i) w = Step(w, s[i], extra);
    return w;
  }
  int Width(const std::string& s) const { return Width(s, 0, s.size()); }
};

// Splits `in` into lines no wider than `max` pixels, between words where
// possible; a word wider than a line is broken between characters.
void WordBreak(const Layout& lay, const Line& in, int max, std::vector<Line>& out) {
  const std::string& s = in.text;
  std::size_t start = 0;
  const std::size_t n = s.size();
  // An empty line still yields one line, so blank lines keep their height.
  if (n == 0) {
    out.push_back(in);
    return;
  }
  while (start < n) {
    // `end` is the end of the last word that fitted; npos means none has yet.
    std::size_t end = std::string::npos, i = start;
    while (i < n) {
      std::size_t j = i;
      while (j < n && s[j] == ' ') ++j;
      while (j < n && s[j] != ' ') ++j;
      // Measured from the line's start each time, spaces before the word included, so that tabs
      // expand correctly.
      if (lay.Width(s, start, j) > max) break;
      end = i = j;
    }
    std::size_t next = end;
    // With 8-pixel characters and a limit of 20, "abcde" breaks into "ab", "cd" and "e". Taking at
    // least one character guarantees progress, even when the limit is zero.
    if (end == std::string::npos) {
      // The first word alone is too wide: as many characters as fit, at
      // least one.
      end = start + 1;
      while (end < n && s[end] != ' ' && lay.Width(s, start, end + 1) <= max) ++end;
      next = end;
    }
    Line l;
    l.text = s.substr(start, end - start);
    l.mark.assign(in.mark.begin() + static_cast<std::ptrdiff_t>(start), in.mark.begin() + static_cast<std::ptrdiff_t>(end));
    out.push_back(std::move(l));
    while (next < n && s[next] == ' ') ++next;
    // The spaces at a break have been skipped, so they appear neither at the end of this line nor
    // at the start of the next.
    start = next;
  }
}

void EndEllipsis(const Layout& lay, Line& l, int max) {
  if (lay.Width(l.text) <= max) return;
  std::string base = l.text;
  while (!base.empty() && lay.Width(base + "...") > max) base.pop_back();
  // Cuts back to the last space: "open fi" becomes "open...". A base without a space keeps its
  // partial word.
  if (lay.format & DT_WORD_ELLIPSIS) {
    const auto sp = base.find_last_of(' ');
    if (sp != std::string::npos && sp > 0) base.resize(sp);
  }
  // Shrinking to the base first drops the marks of removed characters; the later resize then gives
  // the dots unset marks.
  l.mark.resize(base.size());
  l.text = base + "...";
  l.mark.resize(l.text.size(), 0);
}

// Keeps the last path component and shortens what comes before it.
void PathEllipsis(const Layout& lay, Line& l, int max) {
  if (lay.Width(l.text) <= max) return;
  const auto slash = l.text.find_last_of("\\/");
  if (slash == std::string::npos) {
    EndEllipsis(lay, l, max);
    return;
  }
  // The separator stays with the tail, so "C:\work\data\a.txt" may become "C:\wo...\a.txt". The
  // tail is never shortened, and the line can stay wider than `max` once the head is used up.
  std::string head = l.text.substr(0, slash);
  const std::string tail = l.text.substr(slash);
  while (!head.empty() && lay.Width(head + "..." + tail) > max) head.pop_back();
  l.text = head + "..." + tail;
  // The characters have shifted, so the marks are cleared and a shortened path shows no access-key
  // underline.
  l.mark.assign(l.text.size(), 0);
}

}  // namespace

// Works in stages: strip the access-key prefixes, split into lines, shorten them, then either
// report the size or draw. Layout is done in surface pixels, and Layout::Step gives both the
// measured widths and the drawn positions, so the two agree.
int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
  DcImpl* d = dc::Lookup(m_hDC);
  if (!d || !rect) return 0;
  const int n = Len(text, count);
  const fonts::RealizedFont& f = FontOf(d);
  int tabChars = 8;
  if (format & DT_TABSTOP) tabChars = static_cast<int>((format >> 8) & 0xFF);
  // The tab width is at least one pixel because Step divides by it.
  const Layout lay{d, f, format, std::max(1, tabChars * f.aveCharWidth)};

  // Access-key marks: "&x" underlines x, "&&" is one "&".
  Line all;
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    bool mark = false;
    if (c == '&' && !(format & DT_NOPREFIX)) {
      // A lone "&" at the very end is dropped.
      if (i + 1 >= n) break;
      c = text[++i];
      mark = c != '&';
    }
    all.text += c;
    // DT_HIDEPREFIX still removes the "&" but leaves the character unmarked.
    all.mark.push_back(mark && !(format & DT_HIDEPREFIX));
  }

  std::vector<Line> lines;
  const RECT dev = dc::ToSurface(d, dc::LpToDpRect(d->st, *rect));
  const int maxWidth = dev.right - dev.left;
  // Line breaks are removed without a space in their place: "a\r\nb" is drawn as "ab".
  if (format & DT_SINGLELINE) {
    Line l;
    for (std::size_t i = 0; i < all.text.size(); ++i)
      if (all.text[i] != '\r' && all.text[i] != '\n') {
        l.text += all.text[i];
        l.mark.push_back(all.mark[i]);
      }
    lines.push_back(std::move(l));
  } else {
    Line cur;
    auto finish = [&]() {
      if (format & DT_WORDBREAK) WordBreak(lay, cur, maxWidth, lines);
      else lines.push_back(cur);
      cur = Line();
    };
    for (std::size_t i = 0; i < all.text.size(); ++i) {
      const char c = all.text[i];
      if (c == '\r' || c == '\n') {
        // A CR and LF pair counts as one break; either alone counts as one too.
        if (c == '\r' && i + 1 < all.text.size() && all.text[i + 1] == '\n') ++i;
        finish();
        continue;
      }
      cur.text += c;
      cur.mark.push_back(all.mark[i]);
    }
    // Closes the last line, so empty text gives one empty line and text ending in a break gives an
    // empty line after it.
    finish();
  }
  // Done before measuring, so alignment and DT_CALCRECT see the shortened text. DT_PATH_ELLIPSIS
  // wins over the other two.
  if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
    for (Line& l : lines) {
      if (format & DT_PATH_ELLIPSIS) PathEllipsis(lay, l, maxWidth);
      else EndEllipsis(lay, l, maxWidth);
    }
  }

  const int lineHeight = f.height + ((format & DT_EXTERNALLEADING) ? f.externalLeading : 0);
  const int totalHeight = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, lay.Width(l.text));

  if (format & DT_CALCRECT) {
    // The rectangle keeps its left and top and grows or shrinks to the text.
    const POINT lt = dc::ToSurface(d, dc::LpToDp(d->st, rect->left, rect->top));
    // DpToLp takes the DC's own pixels, so the surface origin is taken off again first.
    const POINT a = dc::DpToLp(d->st, lt.x - d->originX + widest, lt.y - d->originY + totalHeight);
    rect->right = a.x;
    rect->bottom = a.y;
    return ToLogicalY(d, totalHeight);
  }

  int top = dev.top;
  if (format & DT_SINGLELINE) {
    // A line of 13 pixels in a 20-pixel rectangle starts 3 pixels down. When the line is the
    // taller one, the offset is negative and the text overhangs above and below.
    if (format & DT_VCENTER) top = dev.top + (dev.bottom - dev.top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = dev.bottom - lineHeight;
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : &dev;
  const std::uint32_t ink = dc::Fit(d, d->st.textColor);
  for (const Line& l : lines) {
    const int w = lay.Width(l.text);
    int left = dev.left;
    if (format & DT_CENTER) left = dev.left + (maxWidth - w) / 2;
    else if (format & DT_RIGHT) left = dev.right - w;
    const int baseline = top + f.ascent;
    // Character positions, with tabs expanded.
    std::vector<int> adv(l.text.size());
    const int extra = ExtraPx(d);
    int x = 0;
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      const int next = lay.Step(x, l.text[i], extra);
      // A tab's advance is its gap to the next stop: with 8-pixel characters and 40-pixel tabs,
      // "ab\tc" has advances 8, 8, 24 and 8.
      adv[i] = next - x;
      x = next;
    }
    if (d->st.bkMode == OPAQUE && w > 0) {
      // The cell uses the font's height, not the line height, so external leading between lines
      // stays unpainted.
      RECT cell{left, top, left + w, top + f.height};
      if (clip) IntersectRect(&cell, &cell, clip);
      dc::FillRect(d, cell, dc::SolidPaint(dc::Fit(d, d->st.bkColor)));
    }
    // The room for a tab is already in `adv`, so a blank stands in for it when drawing. The change
    // is made on a copy because l.text is the text that was measured.
    std::string shown = l.text;
    for (char& c : shown)
      if (c == '\t') c = ' ';
    DrawGlyphs(d, f, left, baseline, shown.data(), static_cast<int>(shown.size()), adv, f.exactAdvance, clip);
    int cx = left;
    for (std::size_t i = 0; i < l.text.size(); ++i) {
      if (l.mark[i]) {
        RECT u{cx, baseline + 1, cx + adv[i], baseline + 2};
        if (clip) IntersectRect(&u, &u, clip);
        dc::FillRect(d, u, dc::SolidPaint(ink));
      }
      cx += adv[i];
    }
    // DrawGlyphs draws glyphs alone, so the font's own underline and strike-out are added here, as
    // TextCore does for its runs.
    if (f.underline || f.strikeOut) {
      auto bar = [&](int y0, int th) {
        RECT r{left, y0, left + w, y0 + th};
        if (clip) IntersectRect(&r, &r, clip);
        dc::FillRect(d, r, dc::SolidPaint(ink));
      };
      if (f.underline) bar(baseline + f.underlinePos, f.underlineThickness);
      if (f.strikeOut) bar(baseline - f.strikePos, f.strikeThickness);
    }
    top += lineHeight;
  }
  // The height counts from the rectangle's top, so it includes the offset of centred or
  // bottom-aligned text: the 13-pixel line placed 3 pixels down gives 16.
  return ToLogicalY(d, (top - dev.top));
}
