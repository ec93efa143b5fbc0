// The rich edit cell.
#include "grid/cells/GXRichEditCtrl.h"

#include <algorithm>
#include <cstring>

#include "grid/core/GXFindReplaceState.h"
#include "grid/core/GXFont.h"
#include "grid/core/GXScreenPpi.h"
#include "platform/host/Keys.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CtlDefs.h"

// Loading and saving both use RTF, the form in which the cell keeps its value.
void CGXRichEditCtrl::StreamInRtf(HWND window, const std::string& text) { RichEditStreamIn(window, text, SF_RTF); }
std::string CGXRichEditCtrl::StreamOutRtf(HWND window) { return RichEditStreamOut(window, SF_RTF); }

const GXControlClass CGXRichEditCtrl::CGXRichEditCtrlRecord = {"CGXRichEditCtrl", &CGXControl::CGXControlRecord};

UINT GXRichTextClipboardFormat() { return RichTextClipboardFormat(); }

namespace {

// Changes, selection moves, resize requests (and protected text, which
// this system never marks) are what the editing window reports.
constexpr DWORD kEventMask = ENM_CHANGE | ENM_UPDATE | ENM_REQUESTRESIZE | ENM_SELCHANGE | ENM_PROTECTED;
// ECO_NOHIDESEL keeps the selection visible while another window has the focus. ECO_WANTRETURN is
// not among these, because Draw adds it according to the cell's style.
constexpr DWORD kEditOptions = ECO_AUTOWORDSELECTION | ECO_AUTOVSCROLL | ECO_AUTOHSCROLL | ECO_NOHIDESEL | ECO_SAVESEL;
constexpr UINT kLastFunctionKey = 0x87;  // F24
// An offset that keeps the hidden window out of sight even while CalcContentSize shows it for a
// moment.
constexpr int kOffscreen = 30000;

// Raised while the cell itself moves or fills the editing window, so that
// the size the window then asks for does not resize the row.
bool g_resizeLock = false;

// The destructor puts back the earlier state instead of false, so a lock taken inside another one
// does not open the outer one.
struct ResizeLock {
  ResizeLock() : was(g_resizeLock) { g_resizeLock = true; }
  ~ResizeLock() { g_resizeLock = was; }
  ResizeLock(const ResizeLock&) = delete;
  ResizeLock& operator=(const ResizeLock&) = delete;
  bool was;
};

// The high bit says the key is down; the low bit is the toggle state and must not count.
BOOL KeyHeld(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// An attribute outside `mask` gets no CFM_ bit, so the window leaves it as it is. One in the mask
// but off gets its mask bit without the effect bit, which switches it off. Heights are in twips:
// 12 points are 24 half points and give 240.
CHARFORMAT ToCharFormat(const RtfCharFormat& f, unsigned mask) {
  CHARFORMAT cf;
  if (mask & RTF_BOLD) cf.dwMask |= CFM_BOLD, cf.dwEffects |= f.bold ? CFE_BOLD : 0;
  if (mask & RTF_ITALIC) cf.dwMask |= CFM_ITALIC, cf.dwEffects |= f.italic ? CFE_ITALIC : 0;
  if (mask & RTF_UNDERLINE) cf.dwMask |= CFM_UNDERLINE, cf.dwEffects |= f.underline ? CFE_UNDERLINE : 0;
  if (mask & RTF_FACE) cf.dwMask |= CFM_FACE, std::strncpy(cf.szFaceName, f.face.c_str(), sizeof cf.szFaceName - 1);
  if (mask & RTF_SIZE) cf.dwMask |= CFM_SIZE, cf.yHeight = f.halfPoints * 10;
  if (mask & RTF_COLOUR) cf.dwMask |= CFM_COLOR, cf.crTextColor = f.colour;
  return cf;
}

PARAFORMAT ToParaFormat(RtfAlign align) {
  PARAFORMAT pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = align == RtfAlign::kCenter ? PFA_CENTER : align == RtfAlign::kRight ? PFA_RIGHT : PFA_LEFT;
  return pf;
}

// The side margin of the text, shared by GetCellRect and CalcSize: a frame of 8 pixels gives 4,
// and a thin one still gives 2.
int HalfFrame() { return std::max(2, ::GetSystemMetrics(SM_CXFRAME) / 2); }

}  // namespace

CGXRichEditCtrl::CGXRichEditCtrl(CGXGridCore* grid, UINT id) : CGXEditControl(grid, id) {
  GXRichTextClipboardFormat();
}

// Fills the fields the style sets and names them in the returned mask. The others keep what the
// caller put there, and so does `align` when setsAlign comes back false, so callers initialise
// both. Alignment has a flag of its own because it belongs to the paragraph, not to the
// characters.
unsigned CGXRichEditCtrl::StyleToFormat(const CGXStyle& style, RtfCharFormat& f, bool& setsAlign, RtfAlign& align) {
  unsigned mask = 0;
  setsAlign = style.GetIncludeHorizontalAlignment() != FALSE;
  if (setsAlign) {
    const UINT h = style.GetHorizontalAlignment();
    align = h == DT_CENTER ? RtfAlign::kCenter : h == DT_RIGHT ? RtfAlign::kRight : RtfAlign::kLeft;
  }
  if (style.GetIncludeFont()) {
    const CGXFont& font = style.GetFont();
    if (font.GetIncludeWeight()) f.bold = font.GetBold() != FALSE, mask |= RTF_BOLD;
    if (font.GetIncludeItalic()) f.italic = font.GetItalic() != FALSE, mask |= RTF_ITALIC;
    if (font.GetIncludeUnderline()) f.underline = font.GetUnderline() != FALSE, mask |= RTF_UNDERLINE;
    if (font.GetIncludeFaceName()) f.face = std::string(font.GetFaceName()), mask |= RTF_FACE;
    // Rounded to the nearest half point: 10.5 gives 21, and 9.3 gives 19.
    if (font.GetIncludeSize()) f.halfPoints = static_cast<int>(font.GetSize() * 2 + 0.5), mask |= RTF_SIZE;
  }
  if (style.GetIncludeTextColor()) f.colour = style.GetTextColor(), mask |= RTF_COLOUR;
  return mask;
}

// Bold, italic, underline and alignment are set whether on or off. An empty face, a size of 0 and
// the automatic colour mean that the text names none, so the style leaves them unset.
void CGXRichEditCtrl::FormatToStyle(const RtfCharFormat& f, RtfAlign align, CGXStyle& style) {
  style.SetHorizontalAlignment(align == RtfAlign::kCenter ? DT_CENTER : align == RtfAlign::kRight ? DT_RIGHT : DT_LEFT);
  CGXFont font;
  font.SetBold(f.bold).SetItalic(f.italic).SetUnderline(f.underline);
  if (!f.face.empty()) font.SetFaceName(f.face.c_str());
  if (f.halfPoints > 0) font.SetSize(f.halfPoints / 2.0);
  style.SetFont(font);
  if (f.colour != RtfCharFormat::kAutoColour) style.SetTextColor(f.colour);
}

BOOL CGXRichEditCtrl::CreateControl(DWORD style, const RECT* rect) {
  // The window starts hidden and without a border; Draw shows it once it lies on the cell.
  style &= ~static_cast<DWORD>(WS_VISIBLE | WS_BORDER);
  style |= ES_MULTILINE | ES_NOHIDESEL;
  if (m_bAllowEnter) style |= ES_WANTRETURN;
  m_dwEditStyle = style;
  const CRect place = rect != nullptr ? CRect(*rect) : CRect(0, 0, 10, 10);
  if (!CreateEx(0, RICHEDIT_CLASS, nullptr, style | WS_CHILD, place, GetGridWnd(), m_nID)) return FALSE;
  // The new hidden window holds no text, so a value remembered from an earlier one must not count
  // as loaded.
  m_helperLoaded = false;
  // A second rich edit that draws and measures values which are not being edited. As a child of
  // this window it sends its size answers to WindowProc here.
  return m_helper.Create(WS_CHILD | ES_MULTILINE,
                         CRect(kOffscreen, kOffscreen, kOffscreen + 100, kOffscreen + 100), this, 0);
}

// Face, size and colour become the window's defaults. Bold, italic and underline are masked out
// and the alignment is not used.
void CGXRichEditCtrl::SetDefaultsFromStyle(HWND window, const CGXStyle& style) {
  RtfCharFormat f;
  bool setsAlign = false;
  RtfAlign align = RtfAlign::kLeft;
  const unsigned mask = StyleToFormat(style, f, setsAlign, align);
  CHARFORMAT cf = ToCharFormat(f, mask & (RTF_FACE | RTF_SIZE | RTF_COLOUR));
  ::SendMessage(window, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

void CGXRichEditCtrl::Init(ROWCOL row, ROWCOL col) {
  // Filling the window is not the user's typing: no row resizing.
  ResizeLock lock;
  CGXEditControl::Init(row, col);
  if (m_hWnd != nullptr) SetDefaultsFromStyle(m_hWnd, CGXControl::GetStyle());
  // With shrinking on, the height at entry is the floor for OnRequestResize, so deleting text does
  // not make the row lower than it was found.
  m_nMinRowHeight = m_bShrink ? m_pGrid->GetRowHeight(row) : 0;
}

BOOL CGXRichEditCtrl::Store() {
  CString text;
  if (m_pStyle == nullptr || !GetModify() || !GetCurrentText(text)) return TRUE;
  // The text is already fetched at this point, and it has to be: GetCurrentText reads the window
  // only while the cell is active, and afterwards it would give the stored value.
  SetActive(FALSE);
  FreeStyle(TRUE);
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), text, 0, 1);
}

CRect CGXRichEditCtrl::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  CRect r = CGXControl::GetCellRect(row, col, cellRect, style);
  r.left += HalfFrame();
  r.right -= HalfFrame() / 2;
  return r;
}

CSize CGXRichEditCtrl::CalcSize(int width, int height, const CGXStyle& style) {
  // Adds what GetCellRect takes off, so the two must change together: with a half frame of 4, a
  // text 100 wide asks for 106.
  return CGXControl::CalcSize(width + HalfFrame() + HalfFrame() / 2, height, style);
}

// Streams the value into the hidden window unless it holds the same text already, so that
// measuring and then drawing a cell parses it once. Code that alters the window's text must clear
// m_helperLoaded. The defaults are set before the test, since two cells may share a value and
// differ in style.
void CGXRichEditCtrl::LoadHelper(const CString& value, const CGXStyle& style) {
  SetDefaultsFromStyle(m_helper.m_hWnd, style);
  const std::string wanted(value);
  if (m_helperLoaded && wanted == m_helperValue && !wanted.empty()) return;
  StreamInRtf(m_helper.m_hWnd, wanted);
  m_helperValue = wanted;
  m_helperLoaded = true;
}

void CGXRichEditCtrl::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                           const CGXStyle* baseStyle) {
  // The cell being edited is shown by the live window. Other cells, and this one on a printer, are
  // rendered from the hidden window further down.
  if (IsInitializedFor(row, col) && IsActive() && !m_pGrid->IsPrinting() && m_hWnd != nullptr) {
    ResizeLock lock;
    DrawBackground(dc, rect, style, TRUE);
    const CRect text = GetCellRect(row, col, &rect, &style);
    m_pGrid->m_bControlMovesWindows = TRUE;
    MoveWindow(text, FALSE);
    const COLORREF background = style.GetInterior().GetColor();
    SendMessage(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
    SendMessage(EM_SETTARGETDEVICE, 0, 0);  // wrap at the window
    m_bAutoGrow = style.GetIncludeAutoSize() && style.GetAutoSize();
    // Read at each drawing and not just at creation, so that the Return key follows the style of
    // the cell now edited.
    m_bAllowEnter = style.GetIncludeAllowEnter() && style.GetAllowEnter();
    SendMessage(EM_SETEVENTMASK, 0, kEventMask);
    SendMessage(EM_SETOPTIONS, ECOOP_SET, kEditOptions | (m_bAllowEnter ? ECO_WANTRETURN : 0));
    SendMessage(EM_SETREADONLY, static_cast<WPARAM>(CGXControl::IsReadOnly()));
    SetActive(TRUE);
    // The focus moves on only if the grid has it; a repaint must not take it from some other
    // window.
    if (CWnd* grid = GetGridWnd(); grid != nullptr && ::GetFocus() == grid->GetSafeHwnd()) SetFocus();
    // Up a page first, then back just as far as the caret needs, so the text does not stay
    // scrolled up without cause.
    SendMessage(EM_SCROLL, SB_PAGEUP);
    SendMessage(EM_SCROLLCARET);
    SendMessage(EM_EXLIMITTEXT, 0, m_nMaxLength);
    ShowWindow(SW_SHOW);
    m_pGrid->m_bControlMovesWindows = FALSE;
    const CRect visible = PaintWindowInViewOnly(this, dc, text, row, col);
    UpdateWindow();
    CGXControl::Draw(dc, rect, row, col, style, baseStyle);
    // Only the visible part: the frozen cells under the rest must still
    // reach the screen when the paint goes through a buffer.
    AddExcludeRect(visible);
    return;
  }
  DrawBackground(dc, rect, style, FALSE);
  const CRect text = GetCellRect(row, col, &rect, &style);
  if (text.Width() < 2 || text.Height() < 2) return;
  const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
  // An empty value draws nothing but the background.
  if (!value.IsEmpty() && m_helper.m_hWnd != nullptr) {
    LoadHelper(value, style);
    if (m_pGrid->IsPrinting() && m_pGrid->PrintsBlackWhite()) {
      // Black on white: the hidden window's copy loses its colours.
      CHARFORMAT black;
      black.dwMask = CFM_COLOR;
      black.crTextColor = RGB(0, 0, 0);
      m_helper.SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&black));
      // The text in the hidden window is black now, so the next LoadHelper must stream it in again
      // even for an equal value.
      m_helperLoaded = false;
    }
    if (m_helper.GetTextLength() > 0) {
      // On a printer the grid maps screen pixels onto the device, so the
      // cell's rectangle is in screen units there.
      const CSize res = m_pGrid->IsPrinting() ? GXScreenPixelsPerInch()
                                              : CSize(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
      // Rich edit formats in twips, 1440 to the inch: at 96 pixels per inch, 48 pixels are 720
      // twips. The lower limit of 1 keeps the divisor from being 0.
      const auto twipsX = [&](LONG v) { return MulDiv(v, 1440, std::max<int>(res.cx, 1)); };
      const auto twipsY = [&](LONG v) { return MulDiv(v, 1440, std::max<int>(res.cy, 1)); };
      const CRect grid = m_pGrid->GetGridRect();
      // The formatting area ends one font height below the cell, so that a last line which fits
      // only in part is still drawn; the clip set below cuts it at the cell's edge.
      FORMATRANGE range{dc->GetSafeHdc(), dc->GetSafeHdc(),
                        RECT{twipsX(text.left), twipsY(text.top), twipsX(text.right),
                             twipsY(text.bottom + m_pGrid->GetFontHeight())},
                        RECT{twipsX(grid.left), twipsY(grid.top), twipsX(grid.right), twipsY(grid.bottom)},
                        CHARRANGE{0, -1}};
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(&text);
      // A null range frees what the window has cached for a device. Doing so before and after the
      // drawing keeps the measurements of one DC from being used on another.
      m_helper.FormatRange(nullptr, FALSE);
      m_helper.FormatRange(&range, TRUE);
      m_helper.FormatRange(nullptr, FALSE);
      dc->RestoreDC(saved);
    }
  }
  CGXControl::Draw(dc, rect, row, col, style, baseStyle);
}

// Lets the hidden window do the measuring. It gets the cell's width and the value, and
// RequestResize makes it send EN_REQUESTRESIZE, which WindowProc notes in m_rcRequested before the
// call returns. The event mask must be set before the request, or no answer comes.
CSize CGXRichEditCtrl::CalcContentSize(CDC*, ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL, BOOL) {
  if (m_helper.m_hWnd == nullptr) return CSize(0, 0);
  CGXRange block(row, col);
  // A cell that covers others is measured at the width of its whole block.
  m_pGrid->GetCoveredCellsRowCol(row, col, block);
  const CRect whole = m_pGrid->CalcRectFromRowColCovered(block.top, block.left, block.bottom, block.right);
  const CRect cell = GetCellRect(row, col, &whole, &style);
  // WindowProc drops the hidden window's answer while the lock is raised, so it has to be open
  // here.
  g_resizeLock = false;
  m_helper.MoveWindow(CRect(cell.left + kOffscreen, cell.top + kOffscreen, cell.right + kOffscreen,
                            cell.bottom + kOffscreen), FALSE);
  m_helper.SetTargetDevice(nullptr, 0);
  m_helper.SetEventMask(ENM_REQUESTRESIZE);
  LoadHelper(style.GetIncludeValue() ? style.GetValue() : CString(), style);
  m_bMeasuring = TRUE;
  // This stands if no answer arrives: the cell's width and no height.
  m_rcRequested = CRect(0, 0, cell.Width(), 0);
  // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
  m_helper.ShowWindow(SW_SHOWNA);
  m_helper.RequestResize();
  m_helper.ShowWindow(SW_HIDE);
  m_bMeasuring = FALSE;
  m_helper.SetEventMask(ENM_NONE);
  // OnRequestResize adds the same extra pixel, so measuring a cell and typing in it agree on the
  // height.
  return CalcSize(m_rcRequested.Width(), m_rcRequested.Height() + 1, style);
}

// Takes plain text and loads it as RTF. The cell becomes active first, because GetCurrentText, and
// through it Store, reads the window only then. Text that ValidateString refuses leaves the
// window's content as it was.
void CGXRichEditCtrl::SetValue(LPCTSTR text) {
  if (!m_bInit || m_hWnd == nullptr) return;
  if (!IsActive()) SetActive(TRUE);
  if (!ValidateString(CString(text))) return;
  SetCurrentText(CString(RtfFromPlainText(text != nullptr ? text : "").c_str()));
  SetModify(TRUE);
  OnModifyCell();
}

void CGXRichEditCtrl::SetCurrentText(const CString& text) {
  if (m_hWnd == nullptr) return;
  ResizeLock lock;
  StreamInRtf(m_hWnd, std::string(text));
}

// Gives RTF either way: the window's content while the cell is edited, otherwise the value in the
// style, which is empty when the style has none. FALSE means the control is on no cell.
BOOL CGXRichEditCtrl::GetCurrentText(CString& text) {
  if (!m_bInit) return FALSE;
  if (!IsActive() || m_hWnd == nullptr) {
    text = CGXControl::GetStyle().GetIncludeValue() ? CGXControl::GetStyle().GetValue() : CString();
    return TRUE;
  }
  text = CString(StreamOutRtf(m_hWnd).c_str());
  return TRUE;
}

// A value passed in goes before the style's. Either is parsed as RTF and comes back as plain text;
// with neither, the answer is FALSE and `text` is untouched.
BOOL CGXRichEditCtrl::GetControlText(CString& text, ROWCOL, ROWCOL, LPCTSTR value, const CGXStyle& style) {
  if (value == nullptr && !style.GetIncludeValue()) return FALSE;
  const CString source = value != nullptr ? CString(value) : style.GetValue();
  text = CString(ReadRtf(std::string(source)).PlainText().c_str());
  return TRUE;
}

BOOL CGXRichEditCtrl::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  CGXStyle composed;
  // A caller without a style at hand still gets the cell's length limit, from the composed style.
  if (style == nullptr) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  // The limit is on the text the user sees, never on the stream.
  if (style->GetIncludeMaxLength() && style->GetMaxLength() > 0 &&
      text.GetLength() > static_cast<int>(style->GetMaxLength()))
    text = text.Left(static_cast<int>(style->GetMaxLength()));
  text = CString(RtfFromPlainText(std::string(text)).c_str());
  return TRUE;
}

// Moves font, colour and alignment out of the style and into the RTF text. In the cell being
// edited they go to the window's selection, unless the style brings a value; otherwise the value
// is parsed, formatted and written back. A style with nothing to convert goes to the base class
// unchanged.
const CGXStyle* CGXRichEditCtrl::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode,
                                                  int storeKind, const CGXStyle* currentStyle) {
  if (style == nullptr || mode == 2 || mode == CGXGridCore::kRemoveStyle)
    return CGXEditControl::StoreStyleRowCol(row, col, style, mode, storeKind, currentStyle);
  RtfCharFormat format;
  bool setsAlign = false;
  RtfAlign align = RtfAlign::kLeft;
  const unsigned mask = StyleToFormat(*style, format, setsAlign, align);
  // A plain text given as the value is stored as the stream it reads as.
  const bool plainValue = style->GetIncludeValue() && !style->GetValue().IsEmpty() && style->GetValue()[0] != '{';
  // A leading "{" marks a value as RTF already; "12" has none and is converted even when no format
  // comes with it.
  if (mask == 0 && !setsAlign && !plainValue)
    return CGXEditControl::StoreStyleRowCol(row, col, style, mode, storeKind, currentStyle);
  // The formats go into the stream; the style keeps none of them.
  CGXStyle* copy = style->Clone();
  // These are cleared on a clone, because the caller's style is const and is handed back at the
  // end.
  copy->SetIncludeHorizontalAlignment(FALSE);
  copy->SetIncludeTextColor(FALSE);
  copy->SetIncludeFont(FALSE);
  if (IsInitializedFor(row, col) && IsActive() && m_hWnd != nullptr && !style->GetIncludeValue()) {
    // While editing, the formats go to what the user selected.
    if (mask != 0) {
      CHARFORMAT cf = ToCharFormat(format, mask);
      // With SCF_WORD an empty selection inside a word formats that word. The second message,
      // without it, sets the format at the caret for what is typed next.
      SendMessage(EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&cf));
      SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    }
    if (setsAlign) {
      PARAFORMAT pf = ToParaFormat(align);
      SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    }
    SetModify(TRUE);
    OnModifyCell();
    Refresh();
  } else {
    // A style that brings formats but no value applies them to the text the cell already has.
    const CString value = style->GetIncludeValue() ? style->GetValue() : m_pGrid->GetStoredCellValue(row, col);
    RtfDocument doc = ReadRtf(std::string(value));
    doc.ApplyFormat(format, mask, setsAlign, align);
    // An empty cell that is given only formats gets no value, or it would come to hold a stream
    // without text.
    if (!value.IsEmpty() || style->GetIncludeValue()) copy->SetValue(CString(WriteRtf(doc).c_str()));
  }
  const CGXStyle* stored = CGXEditControl::StoreStyleRowCol(row, col, copy, mode, storeKind, currentStyle);
  delete copy;
  // What the base class returns may point to the deleted copy, so only its being null or not
  // counts, and the caller's own style stands in for it.
  return stored != nullptr ? style : nullptr;
}

// Reads the formats back for the caller: those of the selection while editing, otherwise those of
// the stored text. It returns 1 when `target` was filled and 0 when the value is empty or has no
// run of text.
int CGXRichEditCtrl::GetCurrentStyleValue(ROWCOL row, ROWCOL col, CGXStyle& target) {
  if (IsInitializedFor(row, col) && IsActive() && m_hWnd != nullptr) {
    // The formats of what is selected in the editing window.
    CHARFORMAT cf;
    SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    PARAFORMAT pf;
    SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    CGXFont font;
    // The window sets a mask bit only for what is the same throughout the selection. A selection
    // half bold and half not leaves bold unset in the target.
    if (cf.dwMask & CFM_BOLD) font.SetBold((cf.dwEffects & CFE_BOLD) != 0);
    if (cf.dwMask & CFM_ITALIC) font.SetItalic((cf.dwEffects & CFE_ITALIC) != 0);
    if (cf.dwMask & CFM_UNDERLINE) font.SetUnderline((cf.dwEffects & CFE_UNDERLINE) != 0);
    if (cf.dwMask & CFM_FACE) font.SetFaceName(cf.szFaceName);
    // From twips to points: 240 gives 12.
    if (cf.dwMask & CFM_SIZE) font.SetSize(cf.yHeight / 20.0);
    target.SetFont(font);
    if ((cf.dwMask & CFM_COLOR) && !(cf.dwEffects & CFE_AUTOCOLOR)) target.SetTextColor(cf.crTextColor);
    if (pf.dwMask & PFM_ALIGNMENT)
      target.SetHorizontalAlignment(pf.wAlignment == PFA_CENTER ? DT_CENTER
                                    : pf.wAlignment == PFA_RIGHT ? DT_RIGHT
                                                                 : DT_LEFT);
    return 1;
  }
  CGXStyle composed;
  m_pGrid->ComposeStyleRowCol(row, col, composed);
  const CString value = composed.GetIncludeValue() ? composed.GetValue() : CString();
  if (value.IsEmpty()) return 0;
  const RtfDocument doc = ReadRtf(std::string(value));
  // The first paragraph that has a run speaks for the whole cell; empty ones before it are passed
  // over.
  for (const RtfParagraph& p : doc.paragraphs)
    if (!p.runs.empty()) {
      FormatToStyle(p.runs.front().format, p.align, target);
      return 1;
    }
  return 0;
}

// Fits the row to the size the window asks for. While CalcContentSize is measuring, the size is
// just noted and no row changes.
void CGXRichEditCtrl::OnRequestResize(const RECT& requested) {
  if (m_bMeasuring) {
    m_rcRequested = requested;
    return;
  }
  if (g_resizeLock || !m_bInit || !IsActive() || !m_pGrid->IsCurrentCell(m_nRow, m_nCol) || !m_bAutoGrow) return;
  ResizeLock lock;
  CGXRange block(m_nRow, m_nCol);
  m_pGrid->GetCoveredCellsRowCol(m_nRow, m_nCol, block);
  const CRect wanted(requested);
  // The bottom row of a covered block takes the whole change, so the rows above it are subtracted:
  // 70 needed over two rows of 20 leaves 30 for the bottom one.
  int needed = CalcSize(wanted.Width(), wanted.Height() + 1, CGXControl::GetStyle()).cy;
  for (ROWCOL r = block.top; r < block.bottom; ++r) needed -= m_pGrid->GetRowHeight(r);
  const ROWCOL bottom = block.bottom;
  const int current = m_pGrid->GetRowHeight(bottom);
  if (needed > current) {
    // Never taller than the part of the grid below the frozen rows.
    const ROWCOL frozen = m_pGrid->GetFrozenRows();
    // With two frozen rows and the cell in row 6, rows 0 to 2 come off the grid's height. A cell
    // within the frozen rows loses only the rows above its own.
    const ROWCOL above = bottom <= frozen ? bottom : frozen + 1;
    int limit = m_pGrid->GetGridRect().Height() - 1;
    if (bottom > 0)
      for (ROWCOL r = 0; r < above; ++r) limit -= m_pGrid->GetRowHeight(r);
    limit = std::max(limit, 0);
    if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
    // A row already at the limit stays as it is, and the text scrolls inside the window.
    if (current < limit) {
      m_pGrid->SetRowHeight(bottom, bottom, std::min(needed, limit));
      m_pGrid->ScrollCellInView(m_nRow, m_nCol);
    }
  } else if (needed < current && m_bShrink) {
    // With a floor of 20, a row of 35 that needs 12 goes down to 20.
    const int height = std::max(needed, m_nMinRowHeight);
    if (height < current) m_pGrid->SetRowHeight(bottom, bottom, height);
  }
}

// Handles the size requests of the editing window, which its parent passes back here. Those of the
// hidden window arrive in WindowProc instead.
BOOL CGXRichEditCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_NOTIFY && lParam != 0) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == EN_REQUESTRESIZE) {
      OnRequestResize(reinterpret_cast<const REQRESIZE*>(lParam)->rc);
      if (pResult != nullptr) *pResult = 0;
      return TRUE;
    }
  }
  return CGXEditControl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CGXRichEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      // The hidden window's size answers come to its parent, this window.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header != nullptr && header->hwndFrom == m_helper.m_hWnd && header->code == EN_REQUESTRESIZE) {
        if (!g_resizeLock) m_rcRequested = reinterpret_cast<const REQRESIZE*>(lParam)->rc;
        return 0;
      }
      break;
    }
    // The grid is asked first, and the window's default handling gets what the grid leaves.
    // WM_KEYDOWN and WM_CHAR are absent because OnKeyDown and OnChar decide on them case by case.
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      if (m_pGrid->ProcessKeys(this, message, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam))) return 0;
      return DefWindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN: {
      // Row resizing is held off while the window handles the click, so the cell does not change
      // height under the mouse.
      ResizeLock lock;
      return CGXEditControl::WindowProc(message, wParam, lParam);
    }
    default: break;
  }
  return CGXEditControl::WindowProc(message, wParam, lParam);
}

// A change is an edit of the cell; the row follows the window's own resize
// requests, so the edit cell's sizing to the text stays out of it.
BOOL CGXRichEditCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (IsActive() && HIWORD(wParam) == EN_CHANGE && reinterpret_cast<HWND>(lParam) == m_hWnd) {
    OnModifyCell();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

// Without a window this is an empty selection at position 0.
CHARRANGE CGXRichEditCtrl::Selection() {
  CHARRANGE range{0, 0};
  if (m_hWnd != nullptr) SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range;
}

// Splits the keys between the grid and the window. An arrow leaves the cell only from the edge it
// points to, and with Ctrl held it stays in the text. An inactive cell sends its keys to the grid.
void CGXRichEditCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  g_resizeLock = false;
  const LPARAM lp = MAKELPARAM(repeat, flags);
  // Ctrl and Shift alone go to the window without scrolling the cell into view.
  if (!IsActive() || key == VK_CONTROL || key == VK_SHIFT) {
    if (!IsActive()) m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, repeat, flags);
    else DefWindowProc(WM_KEYDOWN, key, lp);
    return;
  }
  m_pGrid->ScrollCellInView(m_nRow, m_nCol);
  const BOOL ctrl = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
  const CHARRANGE sel = Selection();
  BOOL toGrid = FALSE;
  switch (key) {
    case VK_ESCAPE: case VK_TAB: case VK_PRIOR: case VK_NEXT: toGrid = TRUE; break;
    // Return breaks the line where the window accepts it; elsewhere it is the grid's key.
    // Ctrl+Return stays with the window.
    case VK_RETURN: toGrid = !ctrl && (CWnd::GetStyle() & ES_WANTRETURN) == 0; break;
    case VK_LEFT: toGrid = !ctrl && sel.cpMin == 0; break;  // as Right: a selection at the edge counts
    case VK_UP: toGrid = !ctrl && SendMessage(EM_EXLINEFROMCHAR, 0, sel.cpMin) == 0; break;
    case VK_RIGHT: {
      GETTEXTLENGTHEX count{GTL_NUMCHARS, 0};
      const auto last = static_cast<LONG>(SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&count)));
      // With five characters, a selection ending at 5 hands Right to the grid, and one ending at 4
      // stays in the text.
      toGrid = !ctrl && sel.cpMax >= last;
      break;
    }
    case VK_DOWN:
      // Line indices start at 0, so the last of three lines has index 2.
      toGrid = !ctrl && SendMessage(EM_EXLINEFROMCHAR, 0, sel.cpMax) >= SendMessage(EM_GETLINECOUNT) - 1;
      break;
    case VK_INSERT:
      if (shift) {
        Paste();
        return;
      }
      if (ctrl && sel.cpMin != sel.cpMax) {
        Copy();
        return;
      }
      break;
    case VK_DELETE:
      if (shift && sel.cpMin != sel.cpMax) {
        Cut();
        return;
      }
      break;
    case 'C': case 'V': case 'X': toGrid = ctrl; break;
    default: toGrid = key >= VK_F1 && key <= kLastFunctionKey; break;
  }
  if (toGrid) m_pGrid->ProcessKeys(this, WM_KEYDOWN, key, repeat, flags);
  else DefWindowProc(WM_KEYDOWN, key, lp);
}

void CGXRichEditCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (!m_bInit || !IsActive() || (CWnd::GetStyle() & ES_READONLY) != 0 || (ch == VK_BACK && repeat == 0)) return;
  // 3, 22 and 24 are the characters that Ctrl+C, Ctrl+V and Ctrl+X produce.
  switch (ch) {
    case 3: Copy(); return;
    case 22: Paste(); return;
    case 24: Cut(); return;
    default: break;
  }
  // Control characters such as Backspace and Return skip the validation below.
  if (ch >= 32) {
    CString window;
    GetWindowText(window);
    // The text as it would read, selection replaced: paragraph ends are one
    // position in the window and two characters in its text.
    const CHARRANGE sel = Selection();
    const std::string plain(window);
    // Turns a window position into an index of the text: in "ab", line break, "cd", position 3 is
    // the "c" at index 4.
    auto toText = [&](LONG pos) {
      size_t i = 0;
      for (LONG p = 0; p < pos && i < plain.size(); ++p) i += plain.compare(i, 2, "\r\n") == 0 ? 2 : 1;
      return static_cast<int>(i);
    };
    const int a = toText(sel.cpMin), b = toText(sel.cpMax);
    // The whole text is checked as it would be after the key, and a refused character does not
    // reach the window.
    const CString next = window.Left(a) + CString(static_cast<char>(ch)) + window.Mid(b);
    if (!ValidateString(next)) {
      OnInvalidKeyPressed(ch & 0xFF);
      return;
    }
  }
  DefWindowProc(WM_CHAR, ch, MAKELPARAM(repeat, flags));
  m_pGrid->ProcessKeys(this, WM_CHAR, ch, repeat, flags);
}

BOOL CGXRichEditCtrl::KeyDown(UINT key, UINT repeat, UINT flags) {
  g_resizeLock = false;
  return CGXEditControl::KeyDown(key, repeat, flags);
}

// Starts editing on a click when one of the lowest three bits of m_wActivateCell is set, then
// replays the click inside the window. If OnStartEditing refuses, the click is left to the base
// class.
BOOL CGXRichEditCtrl::LButtonUp(UINT flags, CPoint point, UINT hit) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  if (m_hWnd == nullptr || !m_bInit || (mode & 7) == 0 || (hit & 2) != 0) return CGXControl::LButtonUp(flags, point, hit);
  if (!IsActive()) {
    if (!OnStartEditing()) return CGXControl::LButtonUp(flags, point, hit);
    SetActive(TRUE);
    Refresh();
  }
  // The base class sees the click before the caret moves. If it takes the click, the caret stays
  // put, and the result is TRUE either way.
  const BOOL taken = CGXControl::LButtonUp(flags, point, hit);
  if (!taken) {
    // The caret lands where the user clicked.
    SendMessage(EM_SETSEL, 0, 0);
    if (CWnd* grid = GetGridWnd()) {
      grid->UpdateWindow();
      CPoint at = point;
      // The point is relative to the grid's window, and going through screen coordinates makes it
      // relative to the editing window.
      grid->ClientToScreen(&at);
      ScreenToClient(&at);
      SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
      // The release follows at once, so the window does not stay in a mouse selection.
      SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
  }
  return TRUE;
}

BOOL CGXRichEditCtrl::LButtonDblClk(UINT flags, CPoint point) {
  const WORD mode = m_pGrid->GetParam() != nullptr ? m_pGrid->GetParam()->m_wActivateCell : 0;
  // The bit of value 8 lets a double click start editing; LButtonUp then applies its own test of
  // the mode.
  if (m_hWnd != nullptr && m_bInit && !IsActive() && (mode & 8) != 0) return LButtonUp(flags, point, 0);
  return CGXControl::LButtonDblClk(flags, point);
}

BOOL CGXRichEditCtrl::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr) return FALSE;
  // Only the cell being edited is searched in its window; for others the edit cell's search is
  // used.
  if (!(IsInitializedFor(row, col) && IsActive() && m_hWnd != nullptr))
    return CGXEditControl::FindText(request, row, col, fromCurrent, select);
  const CHARRANGE sel = Selection();
  // To find the next match the search starts one past the selection's start: with a match selected
  // at 4 it goes on from 5 and does not find the same one again. -1 means up to the end.
  FINDTEXTEX search{{fromCurrent ? sel.cpMin : sel.cpMin + 1, -1}, find->strFind, {0, 0}};
  const DWORD how = FR_DOWN | (find->bCase ? FR_MATCHCASE : 0);
  if (SendMessage(EM_FINDTEXTEX, how, reinterpret_cast<LPARAM>(&search)) < 0) return FALSE;
  if (select) {
    m_pGrid->ScrollCellInView(row, col);
    SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&search.chrgText));
  }
  return TRUE;
}

// Replaces in the editing window while the cell is edited, otherwise in the hidden window loaded
// with the cell's value. The first case ends in Store, the second streams the text out and writes
// it to the grid. Without a match nothing is written and the result is FALSE.
BOOL CGXRichEditCtrl::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  const auto* find = static_cast<const GXFindReplaceState*>(request);
  if (find == nullptr || find->strFind.IsEmpty()) return FALSE;
  const bool editing = IsInitializedFor(row, col) && IsActive() && m_hWnd != nullptr;
  HWND window = editing ? m_hWnd : m_helper.m_hWnd;
  if (window == nullptr) return FALSE;
  LONG from = 0;
  if (editing) {
    // While editing, replacing begins at the selection's start, so the text before it stays as it
    // is.
    from = Selection().cpMin;
  } else {
    CGXStyle composed;
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    LoadHelper(composed.GetIncludeValue() ? composed.GetValue() : CString(), composed);
  }
  // Each replacement keeps the format of the text it replaces.
  const DWORD how = FR_DOWN | (find->bCase ? FR_MATCHCASE : 0);
  // The replacement's length in positions: a line break is one.
  const std::string replacement(find->strReplace);
  // "a", carriage return, line feed, "b" counts as 3, since the carriage return of a pair is left
  // out.
  LONG added = 0;
  for (size_t i = 0; i < replacement.size(); ++i)
    if (!(replacement[i] == '\r' && i + 1 < replacement.size() && replacement[i + 1] == '\n')) ++added;
  int replaced = 0;
  for (;;) {
    FINDTEXTEX search{{from, -1}, find->strFind, {0, 0}};
    if (::SendMessage(window, EM_FINDTEXTEX, how, reinterpret_cast<LPARAM>(&search)) < 0) break;
    ::SendMessage(window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&search.chrgText));
    ::SendMessage(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(find->strReplace)));
    // Goes on behind the inserted text: a match at 5 with two positions added resumes at 7.
    // Otherwise replacing "a" with "aa" would keep finding its own result and not end.
    from = search.chrgText.cpMin + added;
    ++replaced;
  }
  if (replaced == 0) return FALSE;
  if (editing) {
    SetModify(TRUE);
    OnModifyCell();
    Store();
    return TRUE;
  }
  const std::string rtf = StreamOutRtf(window);
  m_helperLoaded = false;  // the hidden window no longer holds the stored value
  m_pGrid->SetValueRangeFromString(CGXRange(row, col), rtf.c_str(), 2);
  return TRUE;
}

// TRUE means `text` is a real selection. With FALSE it holds the cell's value or, while editing
// without a selection, the window's whole text.
int CGXRichEditCtrl::GetSelectedText(CString& text) {
  if (!IsActive() || m_hWnd == nullptr) {
    GetValue(text);
    return FALSE;
  }
  const CHARRANGE sel = Selection();
  if (sel.cpMin == sel.cpMax) {
    GetWindowText(text);
    return FALSE;
  }
  // Two bytes for each position and one for the closing null: four positions get 9 bytes. The
  // message returns the count it copied, and the buffer is cut to that.
  std::string buffer(static_cast<size_t>(sel.cpMax - sel.cpMin) * 2 + 1, '\0');
  buffer.resize(static_cast<size_t>(SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()))));
  text = CString(buffer.c_str());
  return TRUE;
}

BOOL CGXRichEditCtrl::Copy() {
  if (m_bInit && IsActive() && m_hWnd != nullptr) {
    const CHARRANGE sel = Selection();
    if (sel.cpMin != sel.cpMax) {
      // The selection goes as text and as rich text.
      SendMessage(WM_COPY);
      return TRUE;
    }
  }
  CString rtf;
  if (!m_bInit || !GetCurrentText(rtf)) return CGXControl::Copy();
  CString plain;
  GetControlText(plain, m_nRow, m_nCol, rtf, CGXControl::GetStyle());
  // The text first (it empties the clipboard), then the stream beside it.
  const BOOL copied = CGXControl::Copy();
  CWnd* grid = GetGridWnd();
  // EmptyClipboard must not be called here, since it would remove the text the base class has just
  // put there.
  if (::OpenClipboard(grid != nullptr ? grid->GetSafeHwnd() : nullptr)) {
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(rtf.GetLength()) + 1);
    if (block != nullptr) {
      std::memcpy(::GlobalLock(block), static_cast<LPCTSTR>(rtf), static_cast<std::size_t>(rtf.GetLength()) + 1);
      ::GlobalUnlock(block);
      // Once this succeeds the block belongs to the system; only a refused one is freed here.
      if (::SetClipboardData(GXRichTextClipboardFormat(), block) == nullptr) ::GlobalFree(block);
    }
    ::CloseClipboard();
  }
  return copied || !plain.IsEmpty();
}

// Only a selection in a writable cell being edited is cut by the window; the other cases go to the
// base class.
BOOL CGXRichEditCtrl::Cut() {
  if (m_bInit && IsActive() && m_hWnd != nullptr && !CGXControl::IsReadOnly()) {
    const CHARRANGE sel = Selection();
    if (sel.cpMin != sel.cpMax) {
      SendMessage(WM_CUT);
      return TRUE;
    }
  }
  return CGXControl::Cut();
}

BOOL CGXRichEditCtrl::CanPaste() {
  if (m_bInit && !CGXControl::IsReadOnly() && ::IsClipboardFormatAvailable(GXRichTextClipboardFormat())) return TRUE;
  return CGXControl::CanPaste();
}

BOOL CGXRichEditCtrl::Paste() {
  // The base class pastes when there is no rich text to take, or while some window holds the
  // clipboard open.
  if (!m_bInit || m_hWnd == nullptr || CGXControl::IsReadOnly() ||
      !::IsClipboardFormatAvailable(GXRichTextClipboardFormat()) || ::GetOpenClipboardWindow() != nullptr)
    return CGXControl::Paste();
  if (!IsActive()) {
    if (!OnStartEditing()) return FALSE;
    SetActive(TRUE);
    // In a cell that was not being edited, the paste replaces the whole content.
    SendMessage(EM_SETSEL, 0, -1);
  }
  {
    // The lock covers the paste alone. It has to be released before EM_REQUESTRESIZE below, or
    // OnRequestResize would ignore the request.
    ResizeLock lock;
    SendMessage(WM_PASTE);
  }
  SetModify(TRUE);
  OnModifyCell();
  Refresh();
  if (CWnd* grid = GetGridWnd()) grid->UpdateWindow();
  SendMessage(EM_REQUESTRESIZE);  // the row may grow for what came in
  return TRUE;
}
