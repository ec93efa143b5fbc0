// The cell control's default behaviour: binding to a cell, values,
// validation, choice lists, key and mouse dispatch to children, clipboard.
#include "grid/cells/GXControl.h"
#include "grid/cells/GXKeyRouting.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "grid/core/GXAppData.h"
#include "grid/core/GXDrawing.h"
#include "grid/core/GXProperties.h"
#include "grid/core/GXStylesMap.h"
#include "platform/base/Kernel.h"
#include "platform/gfx/GdiObject.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Messages.h"

// Binds one control object to a cell with Init and releases it with Reset, while drawing, sizing
// and text conversion take row, column and style as arguments and so also work for cells that are
// not bound. Bound calls share the position, the m_bInit flag and a style composed on first use.
// Edited text goes through SetControlText, which converts it, checks the read-only guard, limits
// its length and hands it to the grid. Mouse handlers first lay the children out again for the
// bound cell, then hit-test them, and a pressed child is remembered for later moves, releases and
// keys.
const GXControlClass CGXControl::CGXControlRecord = {"CGXControl", nullptr};

CGXControl::CGXControl(CGXGridCore* grid) : m_pGrid(grid) {}

CGXControl::~CGXControl() {
  delete m_pStyle;
  // The control owns the children still in its list. One taken out with RemoveChild is not deleted
  // here, so whoever removed it has to free it.
  if (m_pChildList != nullptr) {
    for (int i = 0; i < m_pChildList->GetSize(); ++i) delete static_cast<CGXChild*>(m_pChildList->GetAt(i));
    delete m_pChildList;
  }
  delete m_pCellTip;
}

// Walks from the control's own class record up through its bases. Records also match by name, so
// two separate records with the same name count as one class. A null record gives FALSE.
BOOL CGXControl::IsKindOfControl(const GXControlClass* record) {
  for (const GXControlClass* r = GetControlClass(); r != nullptr; r = r->base) {
    if (r == record || (record != nullptr && std::strcmp(r->name, record->name) == 0)) return TRUE;
  }
  return FALSE;
}

BOOL CGXControl::IsWndKindOf(CRuntimeClass* runtimeClass) {
  CWnd* wnd = GetWnd();
  return wnd != nullptr && wnd->IsKindOf(runtimeClass);
}

// The style is composed on the first call and kept until FreeStyle, so the returned reference must
// not be held across Init, Reset or StoreStyleRowCol. The unique_ptr frees the half-built style if
// composing throws, and m_pStyle stays null then.
CGXStyle& CGXControl::GetStyle() {
  if (m_pStyle == nullptr) {
    auto composed = std::make_unique<CGXStyle>();
    m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, *composed);
    m_pStyle = composed.release();
  }
  return *m_pStyle;
}

// With alsoCurrent set, the grid's own copy of the current cell's style is emptied too. Init drops
// just the control's copy, while Reset and a style change drop both.
void CGXControl::FreeStyle(BOOL alsoCurrent) {
  delete m_pStyle;
  m_pStyle = nullptr;
  if (alsoCurrent) m_pGrid->EmptyCurrentCellStyle();
}

// Being bound is not enough: the grid must name the same cell as its current one. A control still
// bound to a cell the grid has left gives FALSE.
BOOL CGXControl::IsCurrentCell() const {
  ROWCOL row = 0, col = 0;
  return m_bInit && m_pGrid->GetCurrentCell(row, col) && row == m_nRow && col == m_nCol;
}

BOOL CGXControl::ReadOnlyByGuard(const CGXStyle& style) {
  CGXGridParam* param = m_pGrid->GetParam();
  // While the guard is off, a style marked read-only does not block storing. With it on, either
  // the grid-wide setting or the cell's style is enough to block.
  if (param == nullptr || !param->m_bReadOnlyGuard) return FALSE;
  return m_pGrid->IsReadOnly() || style.GetReadOnly();
}

void CGXControl::ForwardKillFocus(CWnd* newFocus) {
  CWnd* gridWnd = GetGridWnd();
  if (gridWnd == nullptr || m_pGrid->m_bControlMovesWindows) return;
  // A null newFocus still counts as a loss and is passed on as a null handle. Focus that returns
  // to the grid window itself is not reported, nor are changes that happen while the grid is
  // moving the control's windows.
  const HWND next = newFocus != nullptr ? newFocus->GetSafeHwnd() : nullptr;
  if (next == gridWnd->GetSafeHwnd()) return;
  gridWnd->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next));
}

void CGXControl::SetActive(BOOL) {}
void CGXControl::SetModify(BOOL) {}

// The new position is set first because the virtual calls below work on the bound cell. The old
// cell's style and pressed child are dropped before the children are laid out, and m_bInit must be
// TRUE by the time OnStartEditing runs, since that refuses an unbound control.
void CGXControl::Init(ROWCOL row, ROWCOL col) {
  m_nRow = row;
  m_nCol = col;
  m_bInit = TRUE;
  SetActive(FALSE);
  SetModify(FALSE);
  FreeStyle(FALSE);
  SetCapturedChild(nullptr);
  OnInitChildren(row, col, GetCellRect(row, col));
  // Binding is how the grid learns that its current cell reached a new
  // place, whichever way it got there.
  m_pGrid->CheckMovedCurrentCell(row, col);
  CGXGridParam* param = m_pGrid->GetParam();
  // Bit 4 opens the cell for editing as soon as it is bound, but only if the grid agrees in
  // OnStartEditing. The control is activated after that call, so the refresh inside it still
  // treats the cell as inactive.
  if (param != nullptr && (param->m_wActivateCell & 4) != 0 && OnStartEditing()) SetActive(TRUE);
}

void CGXControl::Reset() {
  // This test has to come before the flags are cleared below. Only a cell that was edited or
  // active can have changed in a way that affects how texts float over their neighbours.
  if (GetModify() || IsActive()) m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  Hide();
  SetModify(FALSE);
  SetActive(FALSE);
  FreeStyle(TRUE);
  m_bInit = FALSE;
}

// The limits and ValidateString apply only to an active, modified cell, but the grid's
// OnValidateCell is asked in the other cases too. Empty text skips the limits and still goes to
// ValidateString.
BOOL CGXControl::OnValidate() {
  if (IsActive() && GetModify()) {
    CString text;
    GetValue(text);
    if (!text.IsEmpty()) {
      CGXStyle composed;
      m_pGrid->ComposeStyleRowCol(m_nRow, m_nCol, composed);
      const CString minText = composed.HasUserAttribute(GX_IDS_UA_VALID_MIN)
                                  ? composed.GetUserAttribute(GX_IDS_UA_VALID_MIN).GetValue()
                                  : CString();
      const CString maxText = composed.HasUserAttribute(GX_IDS_UA_VALID_MAX)
                                  ? composed.GetUserAttribute(GX_IDS_UA_VALID_MAX).GetValue()
                                  : CString();
      // A text that does not start with a number counts as 0.
      const double value = std::atof(text);
      // Both limits are inclusive: with a minimum of 1 and a maximum of 10, "10" passes and "10.5"
      // fails, and "abc" fails because 0 is below 1. Writing the minimum test as a negated >= also
      // refuses a value that is not a number.
      if ((!minText.IsEmpty() && !(value >= std::atof(minText))) ||
          (!maxText.IsEmpty() && value > std::atof(maxText))) {
        // A cell without its own message sets an empty warning text, so a message from an earlier
        // failure does not stay behind.
        m_pGrid->SetWarningText(composed.HasUserAttribute(GX_IDS_UA_VALID_MSG)
                                    ? composed.GetUserAttribute(GX_IDS_UA_VALID_MSG).GetValue()
                                    : CString());
        return FALSE;
      }
    }
    if (!ValidateString(text)) return FALSE;
  }
  return m_pGrid->OnValidateCell(m_nRow, m_nCol);
}

BOOL CGXControl::OnStartEditing() {
  if (!m_bInit || !m_pGrid->OnStartEditing(m_nRow, m_nCol)) return FALSE;
  Refresh();
  return TRUE;
}

BOOL CGXControl::OnModifyCell() { return GetModify() ? m_pGrid->OnModifiedCell(m_nRow, m_nCol) : FALSE; }

// Cancelling has two halves. This one asks the grid for permission and marks the cell's floating
// state for later; OnCanceledEditing reports the finished cancel and then works that state out.
BOOL CGXControl::OnCancelEditing() {
  if (!m_pGrid->OnCancelEditing(m_nRow, m_nCol)) return FALSE;
  m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  return TRUE;
}

BOOL CGXControl::OnCanceledEditing() {
  m_pGrid->OnCanceledEditing(m_nRow, m_nCol);
  return m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0);
}

BOOL CGXControl::OnEndEditing() { return m_pGrid->OnEndEditing(m_nRow, m_nCol); }
BOOL CGXControl::NotifyLeftCell(ROWCOL newRow, ROWCOL newCol) {
  return m_pGrid->OnLeftCell(m_nRow, m_nCol, newRow, newCol);
}
BOOL CGXControl::OnDeleteCell() { return m_pGrid->OnDeleteCell(m_nRow, m_nCol); }

// Returns the area left for contents, in the coordinates of the given rectangle or else of the
// grid window. An index of -1 means no cell: without a rectangle the result is empty, and with one
// but no style the rectangle comes back unchanged, as there is nothing to compose a style from.
CRect CGXControl::GetCellRect(ROWCOL row, ROWCOL col, const CRect* cellRect, const CGXStyle* style) {
  CRect whole;
  if (cellRect != nullptr) {
    whole = *cellRect;
  } else {
    // Without a given rectangle the cell's place in the grid window, so that
    // the children of a bound cell are where the mouse finds them.
    if (m_pGrid->m_pGridWnd == nullptr || m_pGrid->m_pGridWnd->GetSafeHwnd() == nullptr ||
        row == static_cast<ROWCOL>(-1) || col == static_cast<ROWCOL>(-1))
      return CRect(0, 0, 0, 0);
    whole = m_pGrid->CalcCellRect(row, col);
  }
  CGXStyle composed;
  if (style == nullptr) {
    if (row == static_cast<ROWCOL>(-1) || col == static_cast<ROWCOL>(-1)) return whole;
    m_pGrid->ComposeStyleRowCol(row, col, composed);
    style = &composed;
  }
  // The borders and the current-cell frame are painted after the contents;
  // text, buttons and check boxes keep clear of them.
  CRect inside;
  m_pGrid->GetCellInsideRect(inside, whole, style, TRUE);
  CGXGridParam* param = m_pGrid->GetParam();
  if (param == nullptr || param->m_bLinesAtRightBottom) return inside;
  // The line that ends the frozen columns or rows is drawn on the last
  // frozen cell's own right or bottom pixel. The right edge follows the
  // horizontal lines setting and the bottom edge the vertical one.
  CGXProperties* props = param->GetProperties();
  // A cell with its own included border on that side is left out of the one-pixel correction
  // below.
  auto bordered = [style](int side) {
    if (!style->GetIncludeBorders() || !style->HasBorder(side)) return false;
    const CGXStyleBorder& b = style->GetBorders(side);
    return b.GetInclude() && b.style != 5;
  };
  // Only the last frozen column is affected, and not when it is a header column. With 3 frozen and
  // 0 header columns, column 3 gives up one pixel, so a right edge of 100 becomes 99, while
  // columns 2 and 4 keep theirs.
  if (props != nullptr && col == m_pGrid->GetFrozenCols() && col > m_pGrid->GetHeaderCols() &&
      props->GetDisplayHorzLines() && !bordered(CGXStyle::kRight))
    inside.right -= 1;
  if (props != nullptr && row == m_pGrid->GetFrozenRows() && row > m_pGrid->GetHeaderRows() &&
      props->GetDisplayVertLines() && !bordered(CGXStyle::kBottom))
    inside.bottom -= 1;
  return inside;
}

// A cell needs room for its borders, grid lines and 3-D frame besides its
// contents.
CSize CGXControl::CalcSize(int width, int height, const CGXStyle& style) {
  CSize size;
  return m_pGrid->AddCellFrameSize(size, width, height, &style);
}
CSize CGXControl::CalcContentSize(CDC*, ROWCOL, ROWCOL, const CGXStyle&, BOOL, BOOL) { return CSize(0, 0); }
BOOL CGXControl::CanFloatCell(ROWCOL, ROWCOL, const CGXStyle&, BOOL) { return FALSE; }
// Empty cells do not merge, so a run of blank neighbours stays as separate cells.
BOOL CGXControl::CanMergeCell(ROWCOL, ROWCOL, const CGXStyle& style, int) { return !style.GetValue().IsEmpty(); }

void CGXControl::DrawFrame(CDC* dc, const CRect& cellRect) {
  CGXGridParam* param = m_pGrid->GetParam();
  if (param == nullptr || param->m_bCurrentCellSelected || (param->m_wActivateCell == 4 && GetWnd() != nullptr))
    return;
  // Frame setting 0 draws whatever has the focus, 2 draws only while the grid or one of its child
  // windows has it, and other values draw nothing.
  if (param->m_wCurrentCellFrame == 2) {
    CWnd* gridWnd = GetGridWnd();
    const HWND focus = ::GetFocus();
    const HWND grid = gridWnd != nullptr ? gridWnd->GetSafeHwnd() : nullptr;
    if (grid == nullptr || focus == nullptr || (focus != grid && !::IsChild(grid, focus))) return;
  } else if (param->m_wCurrentCellFrame != 0) {
    return;
  }
  CGXProperties* properties = param->GetProperties();
  // The frame's look is chosen by comparing this property with resource strings. A text that
  // matches none of them, including an empty one, ends in the one-pixel inverted frame below.
  const CString kind = properties != nullptr ? properties->GetUserProperty(51005).GetValue() : CString();
  const CRect& r = cellRect;
  if (kind == GXGetString(20059)) return;
  if (kind == GXGetString(51008) || kind == GXGetString(51009)) {
    const int w = kind == GXGetString(51009) ? 2 : 1;
    const COLORREF black = RGB(0, 0, 0);
    GXFillRect(dc, r.left, r.top, r.Width(), w, black);
    GXFillRect(dc, r.left, r.bottom - w, r.Width(), w, black);
    GXFillRect(dc, r.left, r.top, w, r.Height(), black);
    GXFillRect(dc, r.right - w, r.top, w, r.Height(), black);
    return;
  }
  const int w = kind == GXGetString(51007) ? 2 : 1;
  // The four strips must not overlap, because inverting a pixel twice restores it and would leave
  // holes at the corners. For a cell from x 0 to 100 with w 2, the sides cover 0 to 2 and 98 to
  // 100 at full height, and the top and bottom run only from 2 to 98.
  GXInvertRect(dc, CRect(r.left, r.top, r.left + w, r.bottom), nullptr);
  GXInvertRect(dc, CRect(r.right - w, r.top, r.right, r.bottom), nullptr);
  GXInvertRect(dc, CRect(r.left + w, r.top, r.right - w, r.top + w), nullptr);
  GXInvertRect(dc, CRect(r.left + w, r.bottom - w, r.right - w, r.bottom), nullptr);
}

// Draws the children only; background and text are left to derived controls. The same child
// objects are moved to whichever cell is being painted, so afterwards their rectangles belong to
// the last painted cell and not necessarily to the bound one.
void CGXControl::Draw(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*) {
  const CRect cellRect = GetCellRect(row, col, &rect, &style);
  OnInitChildren(row, col, cellRect);
  // The children count as active only when the grid window itself has the focus, not when one of
  // its child windows does.
  const BOOL active = IsCurrentCell() && m_pGrid->m_pGridWnd != nullptr &&
                      ::GetFocus() == m_pGrid->m_pGridWnd->GetSafeHwnd();
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->Draw(dc, active, style);
}

void CGXControl::GetValue(CString& text) {
  text.Empty();
  if (!m_bInit) return;
  CGXStyle& style = GetStyle();
  if (style.GetIncludeValue()) {
    text = style.GetValue();
    return;
  }
  // With no stored value the base GetControlText fails and the text stays empty, but an override
  // may supply one.
  GetControlText(text, m_nRow, m_nCol, nullptr, style);
}

void CGXControl::SetValue(LPCTSTR text) {
  if (m_bInit) SetControlText(m_nRow, m_nCol, CString(text), 2, &GetStyle());
}

BOOL CGXControl::GetCurrentText(CString& text) {
  if (!m_bInit || !GetStyle().GetIncludeValue()) return FALSE;
  text = GetStyle().GetValue();
  return TRUE;
}

// Puts text that is still being edited into a style, so the caller sees what the user sees. If the
// control is inactive or bound to another cell, the style keeps its stored value.
void CGXControl::LoadEditedValue(ROWCOL row, ROWCOL col, CGXStyle& style) {
  if (!m_pGrid->IsCurrentCell(row, col) || !IsInitializedFor(row, col) || !IsActive()) return;
  CString text;
  if (GetCurrentText(text)) style.SetValue(text);
}

// Changes only the cached style, not the grid's data; SetControlText does the storing. Floating is
// evaluated again at once because a longer or shorter text may need a different number of cells.
void CGXControl::SetCurrentText(const CString& text) {
  if (!m_bInit) return;
  GetStyle().SetValue(text);
  m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  m_pGrid->EvalFloatCells(CGXRange(m_nRow, m_nCol), 1, 0, 0);
}

BOOL CGXControl::GetControlText(CString& text, ROWCOL, ROWCOL, LPCTSTR value, const CGXStyle& style) {
  // A given value takes precedence over the one in the style. With neither, the call fails and
  // leaves the text untouched.
  if (value == nullptr && !style.GetIncludeValue()) return FALSE;
  const CString source = value != nullptr ? CString(value) : style.GetValue();
  if (style.GetIncludeFormat() && style.GetFormat() != 0) {
    GXGetDrawingAndFormatting()->FormatValue(text, style, source, style.GetValueType(), style.GetFormat(),
                                             style.GetPlaces());
  } else {
    text = source;
  }
  return TRUE;
}

BOOL CGXControl::SetControlText(ROWCOL row, ROWCOL col, const CString& text, UINT flags, const CGXStyle* style) {
  CGXStyle* scratch = nullptr;
  if (style == nullptr) {
    scratch = m_pGrid->CreateScratchStyle();
    m_pGrid->ComposeStyleRowCol(row, col, *scratch);
    style = scratch;
  }
  // The grid can look at this style while the value is converted and stored. The pointer is
  // cleared before returning because the style belongs to the caller or is a scratch one handed
  // back to the grid.
  m_pGrid->m_pStyleBeingStored = style;
  CString value = text;
  BOOL result = FALSE;
  // Conversion comes before the length limit, so the limit applies to the value that is stored and
  // not to the text that was typed. A refused conversion or a read-only cell stores nothing and
  // returns FALSE.
  if (ConvertControlTextToValue(value, row, col, style) && !ReadOnlyByGuard(*style)) {
    LimitConvertedValue(value, *style);
    result = m_pGrid->SetValueRangeFromString(CGXRange(row, col), value, 0, flags);
  }
  if (scratch != nullptr) m_pGrid->RecycleScratchStyle(scratch);
  m_pGrid->m_pStyleBeingStored = nullptr;
  return result;
}

BOOL CGXControl::ConvertControlTextToValue(CString&, ROWCOL, ROWCOL, const CGXStyle*) { return TRUE; }

void CGXControl::LimitConvertedValue(CString& value, const CGXStyle& style) {
  // A maximum length of 0 sets no limit.
  if (style.GetIncludeMaxLength() && style.GetMaxLength() > 0 && style.GetMaxLength() < value.GetLength())
    value = value.Left(style.GetMaxLength());
}

const CGXStyle* CGXControl::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, int mode, int storeKind,
                                             const CGXStyle* currentStyle) {
  if (currentStyle != nullptr && ReadOnlyByGuard(*currentStyle)) return nullptr;
  // Without a current style an empty one is tested instead, so that the grid-wide read-only
  // setting still blocks the store.
  if (currentStyle == nullptr && ReadOnlyByGuard(CGXStyle())) return nullptr;
  if (!m_pGrid->StoreStyleRowCol(row, col, style, mode, storeKind)) return nullptr;
  ROWCOL curRow = 0, curCol = 0;
  if (m_pGrid->GetCurrentCell(curRow, curCol) && curRow == row && curCol == col) {
    // A bound cell keeps its editing state: the style is composed anew and a stored value is
    // copied into the control. Removing a style, or changing a current cell that is not bound yet,
    // goes through Init, which clears the active and modified states.
    if (IsInitializedFor(row, col) && mode != CGXGridCore::kRemoveStyle) {
      FreeStyle(TRUE);
      GetStyle();
      // Read before SetCurrentText, which derived controls override and which may change the flag.
      // It is put back after the refresh, except in mode 2, which leaves the cell unmodified.
      const BOOL modified = GetModify();
      if (style != nullptr && style->GetIncludeValue()) SetCurrentText(style->GetValue());
      Refresh();
      SetModify(mode == 2 ? FALSE : modified);
    } else {
      Init(row, col);
    }
  }
  // Non-null means stored: a removal (no style) succeeded as well.
  if (style != nullptr) return style;
  return currentStyle != nullptr ? currentStyle : &m_pGrid->GetStandardStyle();
}

int CGXControl::GetCurrentStyleValue(ROWCOL row, ROWCOL col, CGXStyle& target) {
  CString text;
  // Unlike LoadEditedValue this does not need the control to be active; being bound to the grid's
  // current cell is enough.
  if (IsInitializedFor(row, col) && IsCurrentCell() && GetCurrentText(text)) target.SetValue(text);
  return 0;
}

// Walks the lines of a choice list ("\r\n" or "\n" between them).
template <class Visit>
static void ForEachChoice(LPCTSTR choices, Visit visit) {
  // "A\r\n\r\nB" visits 0 "A", 1 "" and 2 "B". A line break at the very end adds no empty last
  // line, and an empty list visits nothing. The pointer must not be null, which both callers check
  // first.
  const char* p = choices;
  for (int index = 0; *p != '\0'; ++index) {
    const char* end = p;
    while (*end != '\0' && *end != '\n' && *end != '\r') ++end;
    if (!visit(index, CString(p, static_cast<int>(end - p)))) return;
    if (*end == '\r') ++end;
    if (*end == '\n') ++end;
    p = end;
  }
}

BOOL CGXControl::GetChoiceListItem(CString& text, LPCTSTR choices, int index) {
  text.Empty();
  if (choices == nullptr || index < 0) return FALSE;
  // The flag tells an empty line, which is a valid item, from an index past the end, as both leave
  // the text empty.
  BOOL found = FALSE;
  ForEachChoice(choices, [&](int i, const CString& line) {
    if (i != index) return true;
    text = line;
    found = TRUE;
    return false;
  });
  return found;
}

// Ignores case and returns the item in the list's own spelling. In "Redwood\nRed", searching "red"
// notes index 0 as a prefix match but returns 1, because a full match wins even when it comes
// later. Searching "re" returns 0, or -1 when exact is set. Empty search text matches nothing.
int CGXControl::FindStringInChoiceList(CString& text, LPCTSTR find, LPCTSTR choices, BOOL exact) {
  text.Empty();
  const CString wanted(find != nullptr ? find : "");
  if (wanted.IsEmpty() || choices == nullptr) return -1;
  int exactIndex = -1, prefixIndex = -1;
  CString prefixLine;
  ForEachChoice(choices, [&](int i, const CString& line) {
    if (line.CompareNoCase(wanted) == 0) {
      exactIndex = i;
      text = line;
      return false;
    }
    if (prefixIndex < 0 && line.GetLength() >= wanted.GetLength() &&
        line.Left(wanted.GetLength()).CompareNoCase(wanted) == 0) {
      prefixIndex = i;
      prefixLine = line;
    }
    return true;
  });
  if (exactIndex >= 0) return exactIndex;
  if (exact || prefixIndex < 0) return -1;
  text = prefixLine;
  return prefixIndex;
}

void CGXControl::Refresh() {
  if (!m_bInit) return;
  if (GetModify() || IsActive()) m_pGrid->DelayFloatCells(CGXRange(m_nRow, m_nCol));
  // The control's window is hidden before the cell is invalidated, so the cell can be painted
  // where the window stood. This happens even if the grid window does not exist.
  Hide();
  CWnd* grid = m_pGrid->m_pGridWnd;
  if (grid == nullptr || grid->GetSafeHwnd() == nullptr) return;
  // Only the cell changes: an active cell is drawn over its covered block,
  // an inactive one with whatever spans it.
  const CRect cell = IsActive() ? m_pGrid->CalcCellRect(m_nRow, m_nCol) : m_pGrid->CalcCellRectSpanned(m_nRow, m_nCol);
  if (!cell.IsRectEmpty()) grid->InvalidateRect(&cell, TRUE);
}

// Painting moves the shared children from cell to cell, so each mouse handler has to bring them
// back to the bound cell before it tests a point. The returned cell rectangle lets the button-up
// handlers check where the release happened.
CRect CGXControl::PrepareChildren() {
  const CRect cell = GetCellRect(m_nRow, m_nCol);
  OnInitChildren(m_nRow, m_nCol, cell);
  return cell;
}

BOOL CGXControl::MouseMove(UINT flags, CPoint point, UINT) {
  PrepareChildren();
  // Moves go to the pressed child even when the pointer has left its rectangle, so the child can
  // follow the drag.
  return m_pChildFocus != nullptr ? m_pChildFocus->MouseMove(flags, point) : FALSE;
}

BOOL CGXControl::MouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint point) {
  PrepareChildren();
  BOOL handled = FALSE;
  for (int i = 0; i < GetChildCount() && !handled; ++i) {
    if (GetChild(i)->GetRect().PtInRect(point)) handled = GetChild(i)->MouseMoveOver(row, col, flags, point);
  }
  // The grid is called first so that the || cannot skip it when a child has already handled the
  // move.
  return m_pGrid->OnMouseOverCell(row, col, flags, point) || handled;
}

// Button-down: the first child under the point takes the press and the
// following moves and release.
BOOL CGXControl::LButtonDown(UINT flags, CPoint point, UINT) {
  PrepareChildren();
  for (int i = 0; i < GetChildCount(); ++i) {
    if (GetChild(i)->GetRect().PtInRect(point)) {
      m_pChildFocus = GetChild(i);
      return m_pChildFocus->LButtonDown(flags, point);
    }
  }
  return FALSE;
}
// Only the left button presses a cell's buttons: the other buttons open
// menus and calculators over the cell.
BOOL CGXControl::MButtonDown(UINT, CPoint, UINT) { return FALSE; }
BOOL CGXControl::RButtonDown(UINT, CPoint, UINT) { return FALSE; }

BOOL CGXControl::LButtonUp(UINT flags, CPoint point, UINT) {
  const CRect cell = PrepareChildren();
  // The pressed child gets the release wherever it happens, but the grid hears of a click only if
  // the point is inside the cell. The child stays remembered afterwards, so ProcessKeys offers it
  // keys first.
  BOOL result = m_pChildFocus != nullptr ? m_pChildFocus->LButtonUp(flags, point) : FALSE;
  if (cell.PtInRect(point)) result = m_pGrid->OnLeftClickedCell(m_nRow, m_nCol, flags, point) || result;
  return result;
}
BOOL CGXControl::MButtonUp(UINT flags, CPoint point, UINT) {
  const CRect cell = PrepareChildren();
  return cell.PtInRect(point) && m_pGrid->OnMiddleClickedCell(m_nRow, m_nCol, flags, point);
}
BOOL CGXControl::RButtonUp(UINT flags, CPoint point, UINT) {
  const CRect cell = PrepareChildren();
  return cell.PtInRect(point) && m_pGrid->OnRightClickedCell(m_nRow, m_nCol, flags, point);
}

// Double clicks: each child under the point in turn until one takes it;
// the grid hears of the double click either way.
static BOOL ChildrenDblClk(CGXControl& control, UINT flags, CPoint point) {
  for (int i = 0; i < control.GetChildCount(); ++i) {
    CGXChild* child = control.GetChild(i);
    if (!child->GetRect().PtInRect(point)) continue;
    // The child is remembered before it is asked, so the moves and release after the double click
    // reach it. If it declines, the next child under the point takes its place.
    control.SetCapturedChild(child);
    if (child->LButtonDblClk(flags, point)) return TRUE;
  }
  return FALSE;
}
BOOL CGXControl::LButtonDblClk(UINT flags, CPoint point) {
  PrepareChildren();
  const BOOL handled = ChildrenDblClk(*this, flags, point);
  return m_pGrid->OnLeftDblClkCell(m_nRow, m_nCol, flags, point) || handled;
}
BOOL CGXControl::MButtonDblClk(UINT flags, CPoint point) {
  PrepareChildren();
  const BOOL handled = ChildrenDblClk(*this, flags, point);
  return m_pGrid->OnMiddleDblClkCell(m_nRow, m_nCol, flags, point) || handled;
}
BOOL CGXControl::RButtonDblClk(UINT flags, CPoint point) {
  PrepareChildren();
  const BOOL handled = ChildrenDblClk(*this, flags, point);
  return m_pGrid->OnRightDblClkCell(m_nRow, m_nCol, flags, point) || handled;
}

BOOL CGXControl::OnMouseActivate(CWnd*, UINT, UINT, int&) { return FALSE; }

BOOL CGXControl::ProcessKeys(UINT message, UINT key, UINT repeat, UINT flags) {
  if (m_pChildFocus != nullptr && m_pChildFocus->ProcessKeys(message, key, repeat, flags)) return TRUE;
  // The lead-byte state lives in the control because the two bytes of a double-byte character
  // arrive in separate messages.
  return GXRouteKeyMessage(*this, message, key, repeat, flags, m_bDbcsLeadPending, m_cDbcsLead);
}

BOOL CGXControl::KeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::KeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::HandleChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::InsertText(LPCTSTR) { return FALSE; }
BOOL CGXControl::DeadChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::SysKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::SysKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::SysChar(UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::SysDeadChar(UINT, UINT, UINT) { return FALSE; }

BOOL CGXControl::Copy() {
  // An inactive current cell is copied by the grid as a cell range; an active one puts only its
  // selected text on the clipboard.
  if (!IsActive()) return IsCurrentCell() ? m_pGrid->CopyRange(CGXRange(m_nRow, m_nCol)) : FALSE;
  CString text;
  GetSelectedText(text);
  if (text.IsEmpty()) return FALSE;
  // One extra byte for the terminating zero that CF_TEXT requires.
  const int size = text.GetLength() + 1;
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, static_cast<SIZE_T>(size));
  if (mem == nullptr) return FALSE;
  char* data = static_cast<char*>(::GlobalLock(mem));
  std::memcpy(data, static_cast<LPCTSTR>(text), static_cast<size_t>(size));
  ::GlobalUnlock(mem);
  CWnd* wnd = GetGridWnd();
  if (!::OpenClipboard(wnd != nullptr ? wnd->GetSafeHwnd() : nullptr)) {
    ::GlobalFree(mem);
    return FALSE;
  }
  ::EmptyClipboard();
  const BOOL set = ::SetClipboardData(CF_TEXT, mem) != nullptr;
  ::CloseClipboard();
  // Once SetClipboardData succeeds the system owns the block and it must not be freed here. On
  // failure it is still ours.
  if (!set) ::GlobalFree(mem);
  return set;
}

// Whether the cell may take text from the clipboard: the grid's own styles
// with a selection are the grid's to paste, and only an active, writable
// cell takes text.
BOOL CGXControl::MayPasteText() {
  CGXGridParam* param = m_pGrid->GetParam();
  const UINT stylesFormat = GXGetAppData()->m_uiStylesClipboardFormat;
  if (stylesFormat != 0 && ::IsClipboardFormatAvailable(stylesFormat) && param != nullptr &&
      param->m_SelRects.GetCount() > 0)
    return FALSE;
  return m_bInit && IsActive() && !GetStyle().GetReadOnly();
}

BOOL CGXControl::CanPaste() {
  if (!MayPasteText()) return FALSE;
  return ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_OEMTEXT);
}

BOOL CGXControl::Paste() {
  if (!MayPasteText()) return FALSE;
  CWnd* wnd = GetGridWnd();
  // If a window already has the clipboard open, it is neither opened nor closed here, so an outer
  // caller that opened it keeps it open.
  const BOOL opened = ::GetOpenClipboardWindow() == nullptr &&
                      ::OpenClipboard(wnd != nullptr ? wnd->GetSafeHwnd() : nullptr);
  HANDLE data = ::GetClipboardData(CF_TEXT);
  if (data == nullptr) data = ::GetClipboardData(CF_OEMTEXT);
  if (data != nullptr) {
    const char* bytes = static_cast<const char*>(::GlobalLock(data));
    const SIZE_T size = ::GlobalSize(data);
    // The clipboard's text need not end within its block.
    const CString text(bytes, static_cast<int>(strnlen(bytes, size)));
    ::GlobalUnlock(data);
    if (ValidateInsertion(text)) ReplaceSel(text);
  }
  if (opened) ::CloseClipboard();
  // TRUE means that text was found on the clipboard, even if ValidateInsertion then refused it.
  return data != nullptr;
}

BOOL CGXControl::Cut() {
  if (IsActive()) {
    Copy();
    ReplaceSel("");
    return TRUE;
  }
  if (IsCurrentCell()) return m_pGrid->CutRange(CGXRange(m_nRow, m_nCol));
  return FALSE;
}

BOOL CGXControl::CanCut() { return m_bInit && !GetStyle().GetReadOnly(); }

void CGXControl::GetSortKey(ROWCOL, ROWCOL, void*, const CGXStyle& style, CString& key) { key = style.GetValue(); }

BOOL CGXControl::FindText(void* request, ROWCOL row, ROWCOL col, BOOL fromCurrent, BOOL select) {
  if (m_pGrid->m_pFindReplaceImp == nullptr) return FALSE;
  return m_pGrid->m_pFindReplaceImp->FindTextInCell(this, request, row, col, fromCurrent, select);
}

// The base control has no partial selection, so the new text replaces the whole value.
// GetSelectedText matches this by returning the whole value.
void CGXControl::ReplaceSel(LPCTSTR text) {
  if (IsCurrentCell()) SetControlText(m_nRow, m_nCol, CString(text), 2, &GetStyle());
}

BOOL CGXControl::ReplaceAll(void* request, ROWCOL row, ROWCOL col) {
  if (m_pGrid->m_pFindReplaceImp == nullptr) return FALSE;
  return m_pGrid->m_pFindReplaceImp->ReplaceAllInCell(this, request, row, col);
}

int CGXControl::GetSelectedText(CString& text) {
  GetValue(text);
  return 0;
}

void CGXControl::OnClickedButton(CGXChild*) { m_pGrid->OnCellButtonClicked(m_nRow, m_nCol); }
BOOL CGXControl::OnCommand(WPARAM, LPARAM) { return FALSE; }
void CGXControl::OnGridScroll(MSG*) {
  CGXRange block;
  CGXGridParam* param = m_pGrid->GetParam();
  if (!IsActive() || param == nullptr || m_pGrid->GetCoveredCellsRowCol(m_nRow, m_nCol, block) == nullptr) return;
  // A block cut by the frozen boundary would scroll apart from its editor.
  const ROWCOL frozenRows = param->m_nFrozenRows, frozenCols = param->m_nFrozenCols;
  // A block over columns 2 to 4 is cut when 3 columns are frozen, since 2 <= 3 and 3 < 4. With 4
  // frozen it lies wholly in the frozen part and is not cut.
  const BOOL cut = (block.left <= frozenCols && frozenCols < block.right) ||
                   (block.top <= frozenRows && frozenRows < block.bottom);
  if (!cut) return;
  // The edit is stored while the control is still active, and the refresh comes last so that it
  // repaints the cell as an inactive one.
  if (GetModify()) Store();
  SetActive(FALSE);
  Refresh();
}
BOOL CGXControl::OnCtlColor(CDC*, CWnd*, UINT) { return FALSE; }

void CGXControl::OnWinIniChange(LPCTSTR section) {
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->OnWinIniChange(section);
}
void CGXControl::OnSysColorChange() {
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->OnSysColorChange();
}
void CGXControl::OnCancelMode() {
  for (int i = 0; i < GetChildCount(); ++i) GetChild(i)->OnCancelMode();
}

BOOL CGXControl::IsReadOnly() {
  if (!m_bInit) return FALSE;
  return ReadOnlyByGuard(GetStyle());
}

UINT CGXControl::NeedsCellTip(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  return m_pCellTip != nullptr ? m_pCellTip->NeedsCellTip(row, col, style) : 0;
}
int CGXControl::GetCellTipKind(ROWCOL row, ROWCOL col, const CGXStyle& style) {
  return m_pCellTip != nullptr ? m_pCellTip->GetCellTipKind(row, col, style) : 0x7FFFFFFF;
}
void CGXControl::InitCellTipWnd(ROWCOL row, ROWCOL col, const CGXStyle& style, CWnd* tipWnd) {
  if (m_pCellTip != nullptr) m_pCellTip->InitCellTipWnd(row, col, style, tipWnd);
}

// The list is created with the first child, so controls without children never allocate one. From
// here on the control owns the child.
void CGXControl::AddChild(CGXChild* child) {
  if (m_pChildList == nullptr) {
    m_pChildList = new CPtrArray;
    m_pChildList->SetSize(0, 10);
  }
  m_pChildList->Add(child);
}

void CGXControl::RemoveChild(CGXChild* child) {
  if (m_pChildList == nullptr) return;
  for (int i = 0; i < m_pChildList->GetSize(); ++i) {
    if (m_pChildList->GetAt(i) == child) {
      m_pChildList->RemoveAt(i);
      // Forgetting a removed child keeps later moves and keys from reaching an object that its new
      // owner may delete.
      if (m_pChildFocus == child) m_pChildFocus = nullptr;
      return;
    }
  }
}

// The index must be below GetChildCount. With no children there is no list to read from.
CGXChild* CGXControl::GetChild(int index) { return static_cast<CGXChild*>(m_pChildList->GetAt(index)); }
int CGXControl::GetChildCount() { return m_pChildList != nullptr ? m_pChildList->GetSize() : 0; }
void CGXControl::OnInitChildren(ROWCOL, ROWCOL, const CRect&) {}

void CGXControl::DrawBackground(CDC* dc, const CRect& rect, const CGXStyle& style, BOOL erase) {
  CGXGridParam* param = m_pGrid->GetParam();
  // The cell fills its own background when the caller asks for it, or when the grid uses a
  // background pass and has marked this cell as still to be filled. The 3-D frame at the end is
  // drawn in both cases and also when nothing is filled.
  const BOOL ownPass = param != nullptr && !param->m_bNoBackgroundPass && m_pGrid->m_bCellBackgroundToFill;
  if (erase || ownPass) {
    const CGXStyleInterior& interior = style.GetInterior();
    // Printed in black and white, a colour is white and a pattern black on white.
    const BOOL blackWhite = m_pGrid->PrintsBlackWhite();
    if (interior.brushStyle == BS_SOLID || !style.GetIncludeInterior()) {
      GXFillSolidRect(dc, rect,
                      style.GetIncludeInterior() && !blackWhite ? interior.GetColor() : RGB(255, 255, 255));
    } else {
      // A pattern draws its set bits in the fill colour over the back colour.
      const LOGBRUSH lb = interior.GetLogBrushCopy();
      CBrush brush;
      if (brush.CreateBrushIndirect(&lb)) {
        // A monochrome pattern brush takes its colours from the device context, so they are set
        // before the fill and put back after it to keep later text in its own colours. If the
        // brush cannot be created, the background is left as it was.
        const COLORREF oldText = dc->SetTextColor(blackWhite ? RGB(0, 0, 0) : interior.GetColor());
        const COLORREF oldBack = dc->SetBkColor(blackWhite ? RGB(255, 255, 255) : interior.GetBackColor());
        dc->FillRect(&rect, &brush);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
      }
    }
  }
  Draw3dFrame(dc, rect, style);
}

void CGXControl::Draw3dFrame(CDC* dc, const CRect& rect, const CGXStyle& style) {
  const UINT kind = style.GetIncludeDraw3dFrame() ? style.GetDraw3dFrame() : 0;
  if ((kind != 1 && kind != 2) || m_pGrid->PrintsBlackWhite()) return;
  const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = RGB(0, 0, 0);
  const COLORREF topLeft = kind == 1 ? light : dark, bottomRight = kind == 1 ? dark : light;
  // The frame starts one pixel above and to the left of the rectangle. For 10,10 to 50,30 the
  // lines lie at x 9 and 49 and at y 9 and 29. The bottom and right lines are drawn last and so
  // take the top-right and bottom-left corners.
  const CRect r(rect.left - 1, rect.top - 1, rect.right, rect.bottom);
  GXFillRect(dc, r.left, r.top, r.Width(), 1, topLeft);
  GXFillRect(dc, r.left, r.top, 1, r.Height(), topLeft);
  GXFillRect(dc, r.left, r.bottom - 1, r.Width(), 1, bottomRight);
  GXFillRect(dc, r.right - 1, r.top, 1, r.Height(), bottomRight);
}

// The default checks accept everything. ValidateString sees the whole text before it is accepted,
// while ValidateInsertion sees only the piece that Paste is about to insert.
BOOL CGXControl::ValidateString(const CString&) { return TRUE; }
BOOL CGXControl::ValidateInsertion(const CString&) { return TRUE; }
void CGXControl::OnInvalidKeyPressed(UINT) {}

BOOL CGXControl::MarkEditHeader(ROWCOL row, ROWCOL col, const CGXStyle&) {
  (void)row;
  (void)col;
  return FALSE;
}

// Registers the limit and message attributes that OnValidate reads, plus the reading-order one,
// each with a style. Both limits share the same style.
void CGXControl::AddUserAttributes(CGXStylesMap* map) {
  CGXStyle message;
  message.SetWrapText(TRUE).SetAutoSize(TRUE);
  map->AddUserAttribute(GX_IDS_UA_VALID_MSG, &message);
  CGXStyle bound;
  bound.SetControl(52519).SetWrapText(FALSE);
  map->AddUserAttribute(GX_IDS_UA_VALID_MAX, &bound);
  map->AddUserAttribute(GX_IDS_UA_VALID_MIN, &bound);
  CGXStyle rtl;
  rtl.SetControl(52523).SetHorizontalAlignment(DT_CENTER).SetVerticalAlignment(DT_VCENTER);
  map->AddUserAttribute(GX_IDS_UA_RTLREADING, &rtl);
}

CFont* CGXControl::GetGridGdiObject(CDC* dc, const CGXStyle& style, const CGXStyle* standard) {
  return m_pGrid->SelectStyleFont(dc, style, standard);
}

void CGXControl::AddExcludeRect(const CRect& rect) { m_pGrid->m_ExcludedRects.push_back(rect); }

CRect CGXControl::PaintWindowInViewOnly(CWnd* window, CDC* dc, const CRect& place, ROWCOL row, ROWCOL col) {
  // With 2 frozen rows and row 10 at the top of the scrolled part, rows 3 to 9 have scrolled out
  // of view; rows 2 and 10 have not. Columns work the same way.
  const bool underFrozen = (row > m_pGrid->GetFrozenRows() && row < m_pGrid->GetTopRow()) ||
                           (col > m_pGrid->GetFrozenCols() && col < m_pGrid->GetLeftCol());
  CRect clip;
  CRect visible = place;
  if (underFrozen && dc->GetClipBox(&clip) != NULLREGION && visible.IntersectRect(&place, &clip)) {
    // The visible part is converted from grid to window coordinates. Validating the whole window
    // first and then invalidating just this part keeps its next paint off the frozen cells.
    CRect part = visible;
    if (CWnd* grid = GetGridWnd()) grid->MapWindowPoints(window, &part);
    window->ValidateRect(nullptr);
    window->InvalidateRect(&part, FALSE);
    // The caret could blink over the frozen cells.
    if (!m_bCaretHiddenInView) m_bCaretHiddenInView = ::HideCaret(window->GetSafeHwnd());
  } else if (m_bCaretHiddenInView) {
    ::ShowCaret(window->GetSafeHwnd());
    m_bCaretHiddenInView = FALSE;
  }
  return visible;
}
