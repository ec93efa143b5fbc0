// Static-text and header cells.
#include "grid/cells/GXStatic.h"

#include "grid/core/GXDIB.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXProperties.h"
#include "platform/gfx/GdiObject.h"

// Each record holds its class's name and the address of its base's record, so the chain runs from
// CGXHeader through CGXStatic to CGXControl.
const GXControlClass CGXStatic::CGXStaticRecord = {"CGXStatic", &CGXControl::CGXControlRecord};
const GXControlClass CGXHeader::CGXHeaderRecord = {"CGXHeader", &CGXStatic::CGXStaticRecord};

// User attribute choosing the overflow marks of a cut text.
static constexpr WORD kEllipsisAttribute = 52792;

// Works back from a text rectangle to the cell's right edge by adding `taken` and the right inset
// that CGXStatic::GetCellRect removed; the other three edges stay as passed. With an inset of 2, a
// right-aligned cell gets 3 pixels back and any other gets 1, so both functions must keep the same
// formula.
CRect GXWholeCellRect(CGXControl* control, CGXGridCore* grid, ROWCOL row, ROWCOL col, const CRect& text, int taken) {
  CGXStyle composed;
  const CGXStyle* style = &composed;
  // An initialised control already holds the cell's style; for any other cell the grid has to
  // compose it first.
  if (control->IsInitializedFor(row, col)) style = &control->GetStyle();
  else grid->ComposeStyleRowCol(row, col, composed);
  const int e = CGXStatic::TextInset();
  const BOOL right = style->GetIncludeHorizontalAlignment() && style->GetHorizontalAlignment() == DT_RIGHT;
  CRect whole = text;
  whole.right += taken + (right ? e + 1 : e / 2);
  return whole;
}

// Half the window frame width, but at least 2: a metric of 8 gives 4, while 5 halves to 2 and
// stays 2.
int CGXStatic::TextInset() {
  const int half = ::GetSystemMetrics(SM_CXFRAME) / 2;
  return half >= 3 ? half : 2;
}

// Right-aligned text keeps a wider gap at its right edge. With an inset of 2, a cell spanning 0 to
// 100 gives 2 to 97 when right-aligned and 2 to 99 otherwise. A null style counts as not
// right-aligned.
CRect CGXStatic::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  CRect rect = CGXControl::GetCellRect(row, col, cellRect, style);
  const int e = TextInset();
  rect.left += e;
  const BOOL right = style != nullptr && style->GetIncludeHorizontalAlignment() &&
                     style->GetHorizontalAlignment() == DT_RIGHT;
  rect.right -= right ? e + 1 : e / 2;
  return rect;
}

// Adds the widest pair of insets GetCellRect can take, e on the left and e + 1 on the right, so
// the text fits under either alignment; an inset of 2 adds 5 pixels.
CSize CGXStatic::CalcSize(int width, int height, const CGXStyle& style) {
  return CGXControl::CalcSize(width + 2 * TextInset() + 1, height, style);
}

// Measuring belongs to the grid's pluggable size calculator; without one the content size is zero
// by zero.
CSize CGXStatic::CalcContentSize(CDC* dc, ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL vertical, BOOL) {
  CGXAbstractCalcSizeImp* imp = m_pGrid->m_pCalcSizeImp;
  if (imp == nullptr) return CSize(0, 0);
  return imp->CalcSize(this, dc, row, col, style, &m_pGrid->GetStandardStyle(), vertical);
}

BOOL CGXStatic::CanFloatCell(ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL floats) {
  // Floating is the floating-cells feature's decision; without it no cell floats.
  CGXAbstractGridFloatCellsImp* imp = m_pGrid->m_pFloatCellsImp;
  return imp != nullptr && imp->CanStaticCellFloat(this, row, col, style, floats);
}

// The style's alignments are DT_ flags already and are merged as they stand. A missing one adds no
// bits, which means left or top, since DT_LEFT and DT_TOP are zero. DT_NOPREFIX keeps an ampersand
// as a plain character.
UINT CGXStatic::TextFormat(const CGXStyle& style) {
  UINT format = 0;
  if (style.GetIncludeHorizontalAlignment()) format |= style.GetHorizontalAlignment();
  if (style.GetIncludeVerticalAlignment()) format |= style.GetVerticalAlignment();
  format |= style.GetWrapText() ? DT_NOPREFIX | DT_WORDBREAK : DT_NOPREFIX | DT_SINGLELINE;
  return format;
}

void CGXStatic::DrawCellText(CDC* dc, const CRect& rect, const CString& text, const CGXStyle& style) {
  if (text.IsEmpty()) return;
  // The grid's zoom applies to the text as to the cell.
  CFont* oldFont = style.GetIncludeFont() ? m_pGrid->SelectZoomedFont(dc, style.GetFont()) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(style.GetIncludeTextColor() && !m_pGrid->PrintsBlackWhite() ? style.GetTextColor()
                                                                               : RGB(0, 0, 0));
  CGXDrawingAndFormatting* drawing = GXGetDrawingAndFormatting();
  const UINT format = TextFormat(style);
  const LONG escapement = style.GetIncludeFont() ? style.GetFont().GetLogFont().lfEscapement : 0;
  // Only a positive escapement takes the rotated path, and it wins over the overflow marks; zero
  // or negative angles fall through to the branches below.
  if (escapement > 0) {
    drawing->DrawRotatedText(dc, text, text.GetLength(), rect.left, rect.top, rect.right, rect.bottom, format,
                             escapement, &rect);
  } else if (style.HasUserAttribute(kEllipsisAttribute)) {
    drawing->DrawTextWithMarks(dc, text, text.GetLength(), rect.left, rect.top, rect.right, rect.bottom, format,
                               &rect, static_cast<int>(style.GetUserAttribute(kEllipsisAttribute).GetLongValue()));
  } else {
    drawing->DrawMultiLineText(dc, text, text.GetLength(), rect.left, rect.top, rect.right, rect.bottom, format,
                               &rect);
  }
  // The replaced font goes back into the device context; it is null when the style has no font of
  // its own.
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void CGXStatic::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                     const CGXStyle* baseStyle) {
  GXGetDrawingAndFormatting()->DrawCellText(this, dc, rect, row, col, style, baseStyle);
}

// A header is marked when the base class says so or when the selection touches it, the latter only
// with selection marking switched on. The corner, being both kinds of header, reacts to a selected
// row or column.
BOOL CGXHeader::MarkEditHeader(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  BOOL marked = CGXControl::MarkEditHeader(row, col, style);
  CGXGridParam* param = m_pGrid->GetParam();
  if (param != nullptr && param->m_bMarkSelectedHeaders) {
    // A column range spans the header row too, so a column header asks only
    // after its column and a row header only after its row.
    const BOOL columnHeader = row <= m_pGrid->GetHeaderRows(), rowHeader = col <= m_pGrid->GetHeaderCols();
    const BOOL touched = columnHeader && !rowHeader ? param->m_SelRects.TouchesCol(col)
                         : rowHeader && !columnHeader ? param->m_SelRects.TouchesRow(row)
                                                      : param->m_SelRects.TouchesRow(row) ||
                                                            param->m_SelRects.TouchesCol(col);
    marked = marked || touched;
  }
  return marked;
}

// DrawFocusRect works by XOR, so drawing the same rectangle a second time erases it.
void CGXHeader::DrawFrame(CDC* dc, const CRect& cellRect) { dc->DrawFocusRect(&cellRect); }

void CGXHeader::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                     const CGXStyle* baseStyle) {
  CRect text = GetCellRect(row, col, &rect, &style);
  // A cell with no room for text is left entirely unpainted, background included.
  if (text.Width() <= 1 || text.Height() <= 1) return;
  CGXGridParam* param = m_pGrid->GetParam();
  const BOOL markSelection = param != nullptr && param->m_bMarkSelectedHeaders;
  // From here on `marked` means drawn pressed. With selection marking on it is inverted below, so
  // a selected header ends up false, raised and with weight 700.
  BOOL marked = MarkEditHeader(row, col, style);
  CGXStyle look(style);
  if (markSelection) {
    // Selected headers are drawn bold and raised, the others normal and pressed.
    marked = !marked;
    CGXFont font(look.GetFont());
    font.SetWeight(marked ? 400 : 700);
    look.SetFont(font);
  }
  DrawBackground(dc, rect, look, FALSE);
  const CRect r = rect;
  CGXProperties* properties = param != nullptr ? param->GetProperties() : nullptr;
  const UINT own3d = look.GetIncludeDraw3dFrame() ? look.GetDraw3dFrame() : 0;
  const COLORREF shadow = markSelection ? RGB(0x80, 0x80, 0x80) : RGB(0, 0, 0);
  // A style with its own frame of kind 1 or 2, or a grid without 3D buttons, gets no button edges
  // here; a pressed header then shows only by its text moving one pixel right and down.
  if (own3d == 1 || own3d == 2 || properties == nullptr || !properties->GetDisplay3dButtons()) {
    if (marked) text.OffsetRect(1, 1);
  } else if (marked) {
    // The bottom line stops one pixel short because the right line, drawn at full height, covers
    // the corner.
    GXFillRect(dc, r.left, r.bottom - 1, r.Width() - 1, 1, shadow);
    GXFillRect(dc, r.right - 1, r.top, 1, r.Height(), shadow);
    if (markSelection) GXFillRect(dc, r.left, r.top, 1, r.Height(), RGB(255, 255, 255));
    text.OffsetRect(1, 1);
  } else {
    GXGetDrawingAndFormatting()->Draw3dRect(dc, r.left, r.top, r.right - 1, r.bottom - 1, 1,
                                            ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow);
    if (markSelection) {
      // Order matters: the black bottom line overwrites the lower end of the white left line. The
      // shadow lines then run one pixel inside the black ones, giving a two-pixel edge.
      GXFillRect(dc, r.left, r.top, 1, r.Height(), RGB(255, 255, 255));
      GXFillRect(dc, r.left, r.bottom - 1, r.Width(), 1, RGB(0, 0, 0));
      GXFillRect(dc, r.right - 1, r.top, 1, r.Height(), RGB(0, 0, 0));
      GXFillRect(dc, r.left + 1, r.bottom - 2, r.Width() - 2, 1, shadow);
      GXFillRect(dc, r.right - 2, r.top + 1, 1, r.Height() - 2, shadow);
    }
  }
  CString value;
  GetControlText(value, row, col, nullptr, look);
  // The cell's text doubles as the key into the bitmap pool; if a bitmap is found it replaces the
  // text. An empty value is never looked up.
  HGLOBAL dib = value.IsEmpty() ? nullptr : GXGetDIBPool()->GetBitmap(value);
  if (dib != nullptr) {
    // Translates the text alignment into bitmap flags; left and top have no DT_ bits to test and
    // leave the flags at zero. The bitmap is placed in the full cell rectangle, so the pressed
    // offset applied to `text` doesn't move it.
    const UINT format = TextFormat(look);
    UINT align = 0;
    if (format & DT_CENTER) align |= GX_DIB_HCENTER;
    if (format & DT_RIGHT) align |= GX_DIB_RIGHT;
    if (format & DT_VCENTER) align |= GX_DIB_VCENTER;
    if (format & DT_BOTTOM) align |= GX_DIB_BOTTOM;
    GXDrawDIB(dc, dib, rect, 0, align, nullptr);
  } else {
    DrawCellText(dc, text, value, look);
  }
  // The base class draws last, over the finished content, and gets `look` so that it sees the
  // adjusted font weight.
  CGXControl::Draw(dc, rect, row, col, look, baseStyle);
}
