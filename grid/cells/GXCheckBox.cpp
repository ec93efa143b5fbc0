// Check-box cells.
#include "grid/cells/GXCheckBox.h"

#include <algorithm>
#include <cstdlib>

#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXLibraryBitmaps.h"
#include "grid/core/GXStylesMap.h"
#include "platform/window/Messages.h"

// Draws a cell as a box with an optional label and turns clicks and the space bar into value
// changes. For painting, GetState reduces the style to state bits and DrawCheckBox maps these to
// one image of a bitmap strip. The mouse handlers share m_rectBox, measured at the press with the
// same CalcBoxRect that places the drawn box, and m_bPressed for the pressed look. Mouse and
// keyboard both end in OnClickedButton: the plain class stores the toggled value there, while the
// Ex class changes its kept style and writes it in Store.
const GXControlClass CGXCheckBox::CGXCheckBoxRecord = {"CGXCheckBox", &CGXControl::CGXControlRecord};
// The record tree is the controls' own: the Ex cell counts as a control of
// its own kind, not as a plain check box.
const GXControlClass CGXCheckBoxEx::CGXCheckBoxExRecord = {"CGXCheckBoxEx", &CGXControl::CGXControlRecord};

CGXCheckBox::CGXCheckBox(CGXGridCore* grid, BOOL draw3d, UINT screenBitmap, UINT printBitmap)
    : CGXControl(grid), m_bDraw3d(draw3d) {
  // An id of 0 picks a default. Nothing is loaded here; DrawCheckBox loads the bitmaps when it
  // first needs them.
  m_nScreenBitmapId = screenBitmap != 0 ? screenBitmap : !draw3d ? 20026 : GXGetAppData()->m_bBelowVersion4 ? 20025 : 20024;
  m_nPrintBitmapId = printBitmap != 0 ? printBitmap : 20026;
}

CGXCheckBox::~CGXCheckBox() = default;

void CGXCheckBox::AddUserAttributes(CGXStylesMap* map) {
  map->AddUserAttribute(GX_IDS_UA_CHECKBOX_CHECKED);
  map->AddUserAttribute(GX_IDS_UA_CHECKBOX_UNCHECKED);
}

CString CGXCheckBox::CheckedValue(const CGXStyle& style) {
  return style.HasUserAttribute(GX_IDS_UA_CHECKBOX_CHECKED) ? style.GetUserAttribute(GX_IDS_UA_CHECKBOX_CHECKED).GetValue()
                                                            : CString("1");
}

CString CGXCheckBox::UncheckedValue(const CGXStyle& style) {
  return style.HasUserAttribute(GX_IDS_UA_CHECKBOX_UNCHECKED)
             ? style.GetUserAttribute(GX_IDS_UA_CHECKBOX_UNCHECKED).GetValue()
             : CString("0");
}

// Steps through the values by exact text comparison. With the defaults a TriState cell goes "1",
// "0", empty and back to "1"; a plain one swaps "1" and "0". A value that matches neither, such as
// "5", becomes checked.
CString CGXCheckBox::ToggledValue(const CString& value, const CGXStyle& style) {
  const CString checked = CheckedValue(style), unchecked = UncheckedValue(style);
  if (value == checked) return unchecked;
  if (style.GetIncludeTriState() && style.GetTriState() && value == unchecked) return CString();
  return checked;
}

BOOL CGXCheckBox::LoadBitmaps() {
  m_screenBitmap.DeleteObject();
  m_printBitmap.DeleteObject();
  // Both loads are tried even if the first fails, so one missing bitmap does not cost the other.
  const BOOL screen = GXLoadResourceBitmap(m_screenBitmap, m_nScreenBitmapId);
  const BOOL print = GXLoadResourceBitmap(m_printBitmap, m_nPrintBitmapId);
  return screen && print;
}

COLORREF CGXCheckBox::MapColor(COLORREF color, BOOL forPrint) {
  switch (color) {
    case RGB(0, 0, 0): return forPrint ? RGB(0, 0, 0) : ::GetSysColor(COLOR_WINDOWTEXT);
    case RGB(255, 0, 0): return forPrint ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOW);
    case RGB(0, 255, 0): return ::GetSysColor(COLOR_WINDOWFRAME);
    case RGB(192, 192, 192): return ::GetSysColor(COLOR_BTNFACE);
    default: return color;
  }
}

// Neither kChecked nor kUnchecked means undetermined, which needs TriState: the value "5" sets no
// bit there but kUnchecked in a plain cell.
UINT CGXCheckBox::GetState(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  UINT state = 0;
  if (IsInitializedFor(row, col) && IsCurrentCell()) state |= kBound;
  // m_bPressed belongs to the control, not to a cell; without the kBound test other cells painted
  // during a press would look pressed too.
  if ((style.GetIncludeEnabled() && !style.GetEnabled()) || (m_bPressed && (state & kBound) != 0)) state |= kDimmed;
  const CString value = style.GetIncludeValue() ? style.GetValue() : CString();
  if (value == CheckedValue(style)) state |= kChecked;
  else if (value == UncheckedValue(style) || !(style.GetIncludeTriState() && style.GetTriState())) state |= kUnchecked;
  return state;
}

// Box and label are aligned as one block: with s = 13 and a label 40 pixels wide, width is 19 + 40
// = 59, and right alignment in a 100 pixel cell starts at left + 41. The label is measured in the
// font selected in dc, so callers must select the cell's font first.
void CGXCheckBox::CalcBoxRect(CRect& out, CDC* dc, const CRect& rect, LPCTSTR label, UINT align) {
  const int s = m_nCheckBoxSize;
  const BOOL hasLabel = label != nullptr && *label != '\0';
  int width = s, e = s;
  if (hasLabel) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    width = s * 3 / 2 + dc->GetTextExtent(label).cx;
    e = std::min<int>(tm.tmHeight + tm.tmInternalLeading, s);
  }
  // d is the spare height and m the top margin, at most 3. For a height of 20 without a label d is
  // 7: the box starts 3 down when top-aligned or centred, and 7 down when bottom-aligned.
  const int d = rect.Height() - e;
  const int m = d <= 3 ? std::max(d, 0) : 3;
  int x = rect.left + 3;
  if ((align & DT_CENTER) != 0) x = rect.left + std::max<int>((rect.Width() - width) / 2, 0);
  else if ((align & DT_RIGHT) != 0) x = rect.left + std::max<int>(rect.Width() - width, 0);
  int y = rect.top + m;
  if ((align & DT_VCENTER) != 0) y = rect.top + std::abs(d) / 2;
  else if ((align & DT_BOTTOM) != 0) y = rect.top + std::max(d, 0);
  // Clipping can leave a width or height of zero or less in a tiny cell; DrawCheckBox tests for
  // that before it paints.
  out = CRect(x, y, std::min<int>(rect.right, x + s), std::min<int>(rect.bottom, y + s));
}

void CGXCheckBox::DrawCheckBox(CDC* dc, const CRect& rect, UINT state, UINT align, LPCTSTR label) {
  CRect box;
  CalcBoxRect(box, dc, rect, label, align);
  // The bits give the image number directly: 0 unchecked, 1 checked, and kDimmed, whose value is
  // 2, shifts these to 2 and 3. Image 4 is undetermined and has no dimmed form. Another value for
  // kDimmed would select wrong images.
  const int image = (state & (kChecked | kUnchecked)) == 0 ? 4 : static_cast<int>(state & kDimmed) + ((state & kChecked) ? 1 : 0);
  if (m_screenBitmap.GetSafeHandle() == nullptr) LoadBitmaps();
  CBitmap& bitmap = dc->IsPrinting() ? m_printBitmap : m_screenBitmap;
  if (bitmap.GetSafeHandle() != nullptr && box.Width() > 0 && box.Height() > 0) {
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      CBitmap* old = memory.SelectObject(&bitmap);
      // Source and target sizes are equal, so a clipped box shows a cut image, not a shrunken one.
      // The images sit 13 pixels apart: a dimmed checked box is read from x = 39.
      dc->StretchBlt(box.left, box.top, box.Width(), box.Height(), &memory, image * 13, 0, box.Width(), box.Height(),
                     SRCCOPY);
      memory.SelectObject(old);
    }
  }
  const int s = m_nCheckBoxSize;
  if (label != nullptr && *label != '\0' && box.left + s * 3 / 2 < rect.right) {
    const UINT format = DT_NOPREFIX | (align & DT_WORDBREAK ? DT_WORDBREAK : DT_SINGLELINE) |
                        (align & (DT_VCENTER | DT_BOTTOM));
    CRect text(box.left + s * 3 / 2, rect.top, rect.right, rect.bottom);
    GXGetDrawingAndFormatting()->DrawMultiLineText(dc, label, -1, text.left, text.top, text.right, text.bottom,
                                                   format, &text);
  }
}

void CGXCheckBox::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                       const CGXStyle* baseStyle) {
  const UINT state = GetState(row, col, style);
  UINT align = 0;
  if (style.GetIncludeHorizontalAlignment()) align |= style.GetHorizontalAlignment();
  if (style.GetIncludeVerticalAlignment()) align |= style.GetVerticalAlignment();
  if (style.GetIncludeWrapText() && style.GetWrapText()) align |= DT_WORDBREAK;
  // Selected before DrawCheckBox because CalcBoxRect measures the label with it, and put back
  // before the base class draws.
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  DrawBackground(dc, rect, style, FALSE);
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(style.GetIncludeInterior() ? style.GetInterior().GetColor() : RGB(255, 255, 255));
  dc->SetTextColor(style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0));
  const CRect inner = GetCellRect(row, col, &rect, &style);
  DrawCheckBox(dc, inner, state, align, style.GetIncludeChoiceList() ? static_cast<LPCTSTR>(style.GetChoiceList()) : "");
  if (old != nullptr) dc->SelectObject(old);
  CGXControl::Draw(dc, rect, row, col, style, baseStyle);
}

CSize CGXCheckBox::CalcContentSize(CDC* dc, ROWCOL, ROWCOL, const CGXStyle& style, BOOL, BOOL) {
  const int half = ::GetSystemMetrics(SM_CXFRAME) / 2;
  const int inset = half >= 4 ? half : 3;
  CFont* old = m_pGrid->SelectStyleFont(dc, style, nullptr);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  int width = tm.tmMaxCharWidth + 2 * inset, height = tm.tmHeight + tm.tmExternalLeading + 1;
  if (style.GetIncludeChoiceList() && !style.GetChoiceList().IsEmpty()) {
    CString rest = style.GetChoiceList(), line;
    width = height = 0;
    while (!rest.IsEmpty()) {
      GXExtractLine(rest, line);
      const CSize extent = dc->GetTextExtent(line);
      width = std::max<int>(width, extent.cx + 2 * inset);
      height += extent.cy;
    }
  }
  if (old != nullptr) dc->SelectObject(old);
  const int s = m_nCheckBoxSize;
  return CalcSize(s + width + 6, std::max(s + 4, height), style);
}

BOOL CGXCheckBox::ConvertControlTextToValue(CString& text, ROWCOL row, ROWCOL col, const CGXStyle* style) {
  CGXStyle composed;
  if (style == nullptr) {
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  // With TriState, text that is neither value, ignoring case, becomes empty, which is the
  // undetermined value. Other cells keep the text unchanged.
  if (style->GetIncludeTriState() && style->GetTriState() && text.CompareNoCase(CheckedValue(*style)) != 0 &&
      text.CompareNoCase(UncheckedValue(*style)) != 0)
    text.Empty();
  return TRUE;
}

// Must use the same font, alignment and rectangle as Draw, or clicks would miss the visible box.
// Without a grid window m_rectBox keeps its last value.
void CGXCheckBox::ComputeBoxForCell() {
  const CGXStyle& style = ShownStyle();
  CWnd* wnd = GetGridWnd();
  if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return;
  CClientDC dc(wnd);
  CFont* old = m_pGrid->SelectStyleFont(&dc, style, nullptr);
  const CRect cell = m_pGrid->CalcCellRect(m_nRow, m_nCol);
  UINT align = 0;
  if (style.GetIncludeHorizontalAlignment()) align |= style.GetHorizontalAlignment();
  if (style.GetIncludeVerticalAlignment()) align |= style.GetVerticalAlignment();
  CalcBoxRect(m_rectBox, &dc, GetCellRect(m_nRow, m_nCol, &cell, &style), style.GetChoiceList(), align);
  if (old != nullptr) dc.SelectObject(old);
}

BOOL CGXCheckBox::LButtonDown(UINT flags, CPoint point, UINT hit) {
  if (IsReadOnly() || GetStyle().GetReadOnly()) return CGXControl::LButtonDown(flags, point, hit);
  ComputeBoxForCell();
  if (m_rectBox.PtInRect(point)) {
    m_bPressed = TRUE;
    Refresh();
  }
  return CGXControl::LButtonDown(flags, point, hit);
}

BOOL CGXCheckBox::MouseMove(UINT flags, CPoint point, UINT hit) {
  const BOOL pressed = (hit & 0x40) != 0 && m_rectBox.PtInRect(point);
  if (pressed != m_bPressed && !m_rectBox.IsRectEmpty()) {
    m_bPressed = pressed;
    Refresh();
  }
  return CGXControl::MouseMove(flags, point, hit);
}

// The pressed look is cleared before anything else runs. The toggle depends on where the mouse
// button is released, not on m_bPressed, and is skipped when the base class reports the message as
// handled.
BOOL CGXCheckBox::LButtonUp(UINT flags, CPoint point, UINT hit) {
  const BOOL wasPressed = m_bPressed;
  m_bPressed = FALSE;
  if (wasPressed) Refresh();
  const BOOL base = CGXControl::LButtonUp(flags, point, hit);
  if (base) return TRUE;
  if ((hit & 0x40) != 0 && m_rectBox.PtInRect(point)) OnClickedButton(nullptr);
  return TRUE;
}

BOOL CGXCheckBox::LButtonDblClk(UINT flags, CPoint point) {
  m_bPressed = FALSE;
  if (CGXControl::LButtonDblClk(flags, point)) return TRUE;
  if (m_rectBox.PtInRect(point)) OnClickedButton(nullptr);
  return TRUE;
}

BOOL CGXCheckBox::ProcessKeys(UINT message, UINT key, UINT repeat, UINT flags) {
  if (CGXControl::ProcessKeys(message, key, repeat, flags)) return TRUE;
  if (message == WM_CHAR && key == ' ') {
    OnClickedButton(nullptr);
    return TRUE;
  }
  return FALSE;
}

void CGXCheckBox::OnCancelMode() {
  if (m_bPressed) {
    m_bPressed = FALSE;
    Refresh();
  }
  CGXControl::OnCancelMode();
}

void CGXCheckBox::OnClickedButton(CGXChild* child) {
  // OnStartEditing can refuse the change. Read-only is tested again here because the space bar
  // arrives without passing LButtonDown.
  if (!m_bInit || !OnStartEditing() || IsReadOnly() || GetStyle().GetReadOnly()) return;
  // The value as stored now: a store since binding leaves the kept style behind.
  FreeStyle(TRUE);
  const CGXStyle& style = GetStyle();
  const CString next = ToggledValue(style.GetIncludeValue() ? style.GetValue() : CString(), style);
  m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), next, 0, 2);
  CGXControl::OnClickedButton(child);
}

// ------------------------------------------------------ the Ex variant

void CGXCheckBoxEx::SetActive(BOOL on) {
  // Only the change from inactive to active drops the kept style and fetches a new one; a second
  // call with TRUE must not, or it would lose the toggles made so far.
  if (on && !m_bActive) {
    FreeStyle(FALSE);
    GetStyle();
  }
  m_bActive = on;
}

void CGXCheckBoxEx::Init(ROWCOL row, ROWCOL col) {
  CGXCheckBox::Init(row, col);
  GetStyle();
  m_bModified = FALSE;
}

// Nothing modified counts as success. The value is copied out first, and the cell leaves edit mode
// before the grid is written, so Draw no longer substitutes the kept value by then.
BOOL CGXCheckBoxEx::Store() {
  if (m_pStyle == nullptr || !m_bModified) return TRUE;
  const CString value = m_pStyle->GetValue();
  SetActive(FALSE);
  m_bModified = FALSE;
  return m_pGrid->SetValueRangeFromString(CGXRange(m_nRow, m_nCol), value, 0, 1);
}

void CGXCheckBoxEx::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                         const CGXStyle* baseStyle) {
  if (IsInitializedFor(row, col) && m_bActive && m_pStyle != nullptr) {
    // The grid still holds the old value, so the kept one goes into a copy of the caller's const
    // style, whose other attributes still apply.
    CGXStyle shown(style);
    shown.SetValue(m_pStyle->GetValue());
    CGXCheckBox::Draw(dc, rect, row, col, shown, baseStyle);
    return;
  }
  CGXCheckBox::Draw(dc, rect, row, col, style, baseStyle);
}

BOOL CGXCheckBoxEx::ProcessKeys(UINT message, UINT key, UINT repeat, UINT flags) {
  if (message == WM_KEYDOWN && key == VK_DELETE && m_bActive) {
    GetStyle().SetValue("");
    m_pGrid->RedrawRowCol(m_nRow, m_nCol, m_nRow, m_nCol, 2, TRUE);
    m_bModified = TRUE;
    OnModifyCell();
    return TRUE;
  }
  return CGXCheckBox::ProcessKeys(message, key, repeat, flags);
}

// Does not call CGXCheckBox::OnClickedButton, which would store at once. From a stored "0", one
// click shows "1" and the next "0", while the grid keeps its value until Store.
void CGXCheckBoxEx::OnClickedButton(CGXChild* child) {
  if (!m_bInit || IsReadOnly() || GetStyle().GetReadOnly()) return;
  if (!m_bActive) {
    if (!OnStartEditing()) return;
    SetActive(TRUE);
  }
  CGXStyle& style = GetStyle();
  style.SetValue(ToggledValue(style.GetIncludeValue() ? style.GetValue() : CString(), style));
  m_pGrid->RedrawRowCol(m_nRow, m_nCol, m_nRow, m_nCol, 2, TRUE);
  m_bModified = TRUE;
  OnModifyCell();
  CGXControl::OnClickedButton(child);
}
