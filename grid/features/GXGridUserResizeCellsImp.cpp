/*
 * Turns a press on a row or column edge into a tracked resize, and a double click there into a
 * reset or a reveal. BeginTracking checks permissions and records the starting size, edge and
 * feedback modes; MoveTracking turns mouse points into sizes and shows them; EndTracking or
 * CancelTracking takes the feedback away. Sizes stored during a drag are temporary: RestoreStart
 * puts the starting state back, so that Apply can make the final change in one step. Apply then
 * picks what gets the size: the default, the one index or the selected intervals. The members
 * describe a single drag.
 */
#include "grid/features/GXGridUserResizeCellsImp.h"

#include <algorithm>
#include <cstdlib>

#include "grid/core/GXDragLineWnd.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXProperties.h"
#include "platform/framework/WindowDc.h"

namespace {

// Without parameters the word is 0, so callers can test bits without a null check; OnDoubleClick
// then finds neither bit 1 nor bit 2 and declines.
WORD Options(CGXGridCore* grid, BOOL rows) {
  CGXGridParam* param = grid->GetParam();
  return param == nullptr ? 0 : rows ? param->m_wRowResize : param->m_wColResize;
}

// A negative configured minimum counts as 0, so that SizeAt, which raises its result to this
// value, cannot return a negative size.
int Minimum(CGXGridCore* grid, BOOL rows) {
  CGXGridParam* param = grid->GetParam();
  return param == nullptr ? 0 : std::max(0, rows ? param->m_nMinRowEnd : param->m_nMinColEnd);
}

// Whether an index lies in a whole-row (column) range of the selection;
// the intervals of those ranges come back in `starts` and `ends`.
bool InSelectedIntervals(CGXGridCore* grid, BOOL rows, ROWCOL index, CDWordArray& starts, CDWordArray& ends) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return false;
  // The arrays run in parallel: interval i is starts[i]..ends[i], both ends included. They may be
  // filled even when the index lies in none of the intervals, so callers use them only after a
  // true result.
  const BOOL any = rows ? param->m_SelRects.GetRowIntervals(grid->GetRowCount(), starts, ends, TRUE)
                        : param->m_SelRects.GetColIntervals(grid->GetColCount(), starts, ends, TRUE);
  if (!any) return false;
  for (int i = 0; i < starts.GetSize(); ++i)
    if (index >= starts[i] && index <= ends[i]) return true;
  return false;
}

// Apply answers a range over the whole table by changing the default size instead of sizing
// interval by interval.
bool TableSelected(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return false;
  for (POSITION pos = param->m_SelRects.GetHeadPosition(); pos != nullptr;)
    if (param->m_SelRects.GetNext(pos)->IsTable()) return true;
  return false;
}

BOOL Hidden(CGXGridCore* grid, BOOL rows, ROWCOL i) { return rows ? grid->IsRowHidden(i) : grid->IsColHidden(i); }

// Sets or hides one interval (a size below 1 hides it).
void SizeInterval(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, int size) {
  // With a minimum of 0, dragging an edge back to or past its start gives size 0, which ends up
  // here as hiding.
  if (size < 1) {
    if (rows) {
      grid->HideRows(from, to, TRUE, 2);
    } else {
      grid->HideCols(from, to, TRUE, 2);
    }
    return;
  }
  // A hidden one is shown at size 0 first, so that undoing the new size
  // leaves it at 0, as invisible as it was.
  CGXGridParam* param = grid->GetParam();
  for (ROWCOL i = from; i <= to; ++i) {
    if (Hidden(grid, rows, i)) {
      if (rows) {
        grid->StoreRowHeight(i, 0);
        grid->StoreHideRow(i, FALSE);
      } else {
        grid->StoreColWidth(i, 0);
        if (param != nullptr && param->m_wMergeCellsMode != 0) {
          grid->HideCols(i, i, FALSE);
        } else {
          grid->StoreHideCol(i, FALSE);
        }
      }
    }
    // Leaving at `to` keeps the loop finite even for the largest index, where ++i would wrap to 0
    // and i <= to would hold again.
    if (i == to) break;
  }
  if (rows) {
    grid->SetRowHeight(from, to, size, nullptr, 2);
  } else {
    grid->SetColWidth(from, to, size, nullptr, 2);
  }
}

}  // namespace

CGXGridUserResizeCellsImp::~CGXGridUserResizeCellsImp() = default;

// Translates the hit into a kind, 1 for rows and 2 for columns; a hidden row or column can be
// grabbed like an edge. The grid's tracking state and the mouse capture are set only once
// StartResizeTracking has agreed, so a refusal leaves nothing to undo.
BOOL CGXAbstractGridUserResizeCellsImp::OnButtonDown(CGXGridCore* grid, int hit, ROWCOL row, ROWCOL col) {
  if (hit != CGXGridCore::kHitRowEdge && hit != CGXGridCore::kHitColEdge && hit != CGXGridCore::kHitHiddenRow &&
      hit != CGXGridCore::kHitHiddenCol)
    return FALSE;
  const int kind = hit == CGXGridCore::kHitRowEdge || hit == CGXGridCore::kHitHiddenRow ? 1 : 2;
  if (!grid->StartResizeTracking(row, col, kind)) return FALSE;
  grid->m_bResizeTracking = TRUE;
  grid->m_nResizeTrackFlags = static_cast<UINT>(kind);
  grid->m_nResizeTrackIndex = kind == 1 ? row : col;
  grid->SetCapture();
  return TRUE;
}

BOOL CGXAbstractGridUserResizeCellsImp::OnButtonUp(CGXGridCore* grid, UINT keyFlags, CPoint point) {
  if (!grid->m_bResizeTracking) return FALSE;
  // The flag goes down before the capture does: ReleaseCapture sends WM_CAPTURECHANGED before it
  // returns, and a handler testing the flag must find the drag over.
  grid->m_bResizeTracking = FALSE;
  ::ReleaseCapture();
  grid->EndResizeTracking(keyFlags, point, 0, 0);
  return TRUE;
}

// The checks come before the first member is written, so a refused start changes nothing. From
// there on the members hold what the later calls need, and tracking_ is what lets those calls act.
BOOL CGXGridUserResizeCellsImp::BeginTracking(CGXGridCore* grid, ROWCOL row, ROWCOL col, int kind) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  const BOOL rows = kind == 1;
  const ROWCOL index = rows ? row : col;
  const WORD options = Options(grid, rows);
  const ROWCOL headers = rows ? grid->GetHeaderRows() : grid->GetHeaderCols();
  // Bit 8 keeps the headers, index 0 included, at their size.
  if ((options & 8) && index <= headers) return FALSE;
  if (rows ? !grid->CanResizeRows(row) || !grid->IsRowResizable(row)
           : !grid->CanResizeCols(col) || !grid->IsColResizable(col))
    return FALSE;
  rows_ = rows;
  index_ = index;
  const CRect rect = grid->CalcRectFromRange(rows ? row : 0, rows ? 0 : col, rows ? row : 0, rows ? 0 : col);
  // Sizes are measured from this top or left edge of the header cell, which stays put while the
  // opposite edge is dragged.
  startEdge_ = rows ? rect.top : rect.left;
  startSize_ = lastSize_ = rows ? grid->GetRowHeight(index) : grid->GetColWidth(index);
  // Remembers whether a size was stored at all, so that RestoreStart can remove the entry again
  // instead of turning a default size into a stored one.
  hadStoredSize_ = (rows ? param->m_RowHeights : param->m_ColWidths).Lookup(index, storedValue_);
  wasHidden_ = Hidden(grid, rows, index);

  // The feedback the option word asks for; immediate sizing needs none.
  immediate_ = (options & 0x100) != 0;
  // Bit 0x100 wins over the others: 0x180 gives immediate sizing without live feedback. Bits 0x10,
  // 0x20 and 0x40 switch feedback off, so a word of 0 redraws the header, inverts a line and, if
  // grid lines are shown, uses the line window.
  live_ = (options & 0x80) != 0 && !immediate_;
  const CGXProperties* properties = param->GetProperties();
  const BOOL linesShown =
      properties == nullptr || (rows ? properties->GetDisplayHorzLines() : properties->GetDisplayVertLines());
  lineWindow_ = linesShown && !(options & 0x20) && !immediate_;
  inverted_ = !(options & 0x40) && !immediate_;
  headerRedraw_ = !(options & 0x10) && !immediate_;

  // The lines run across the grid up to the last visible row (column); in
  // live mode they stay out of the headers, which are redrawn meanwhile.
  const CRect gridRect = grid->GetGridRect();
  if (rows) {
    const ROWCOL last = grid->CalcRightColFromRect(gridRect);
    lineFrom_ = live_ ? grid->CalcRectFromRange(0, 0, 0, grid->GetHeaderCols()).right : gridRect.left;
    lineTo_ = std::min<int>(gridRect.right, grid->CalcRectFromRange(0, last, 0, last).right);
  } else {
    const ROWCOL last = grid->CalcBottomRowFromRect(gridRect);
    lineFrom_ = live_ ? grid->CalcRectFromRange(0, 0, grid->GetHeaderRows(), 0).bottom : gridRect.top;
    lineTo_ = std::min<int>(gridRect.bottom, grid->CalcRectFromRange(last, 0, last, 0).bottom);
  }
  // An edge at 20 and a size of 18 put the line at 38. While currentLine_ equals initialLine_, no
  // line is inverted on the screen; MoveTracking and EndFeedback rely on that.
  initialLine_ = currentLine_ = LineAt(startEdge_ + startSize_);

  CWnd* wnd = grid->m_pGridWnd;
  const bool window = wnd != nullptr && wnd->m_hWnd != nullptr;
  if (lineWindow_ && window) {
    if (lineWnd_ == nullptr) {
      auto line = std::make_unique<CGXDragLineWnd>(grid);
      CGXProperties* props = param->GetProperties();
      line->m_pen.SetColor(props != nullptr ? props->GetColor(3) : RGB(0, 0, 0));
      // If the window cannot be created, lineWnd_ stays null and the drag goes on without it.
      if (line->Create(wnd)) lineWnd_ = std::move(line);
    }
    if (lineWnd_ != nullptr) {
      lineWnd_->MoveWindow(&currentLine_, FALSE);
      lineWnd_->ShowWindow(SW_SHOWNA);
      lineWnd_->UpdateWindow();
    }
  }
  moved_ = FALSE;
  tracking_ = TRUE;
  if (headerRedraw_ && window) {
    CRect header = rect;
    wnd->InvalidateRect(&header, FALSE);
  }
  return TRUE;
}

// The line is one pixel thick across the resized axis.
CRect CGXGridUserResizeCellsImp::LineAt(int position) const {
  return rows_ ? CRect(lineFrom_, position, lineTo_, position + 1) : CRect(position, lineFrom_, position + 1, lineTo_);
}

// Inverting the same rectangle twice restores the pixels, so each line drawn needs exactly one
// more call with the same rectangle to vanish.
void CGXGridUserResizeCellsImp::InvertLine(CGXGridCore* grid, const CRect& line) {
  CWnd* wnd = grid->m_pGridWnd;
  if (wnd == nullptr || wnd->m_hWnd == nullptr || line.IsRectEmpty()) return;
  CClientDC dc(wnd);
  dc.InvertRect(&line);
}

// Takes the feedback away: the line window goes and an inverted line is
// inverted back.
void CGXGridUserResizeCellsImp::EndFeedback(CGXGridCore* grid) {
  if (lineWnd_ != nullptr) {
    lineWnd_->DestroyWindow();
    lineWnd_.reset();
  }
  if (inverted_ && !currentLine_.EqualRect(&initialLine_)) InvertLine(grid, currentLine_);
  // With the line back at its start, a second call has nothing left to invert.
  currentLine_ = initialLine_;
}

void CGXGridUserResizeCellsImp::InvalidateHeaders(CGXGridCore* grid, bool headerCellOnly) {
  CWnd* wnd = grid->m_pGridWnd;
  if (wnd == nullptr || wnd->m_hWnd == nullptr) return;
  const CRect gridRect = grid->GetGridRect();
  CRect area = grid->CalcRectFromRange(rows_ ? index_ : 0, rows_ ? 0 : index_, rows_ ? index_ : 0, rows_ ? 0 : index_);
  if (!headerCellOnly) {
    // A new size shifts the headers that follow as well, so the area reaches to the grid's edge.
    if (rows_) {
      area.bottom = gridRect.bottom;
    } else {
      area.right = gridRect.right;
    }
  }
  wnd->InvalidateRect(&area, FALSE);
}

// With an edge at 40, a point at 65 gives 25; a point at 30 gives -10, which is raised to the
// minimum.
int CGXGridUserResizeCellsImp::SizeAt(CGXGridCore* grid, CPoint point) const {
  const int size = (rows_ ? point.y : point.x) - startEdge_;
  return std::max(size, Minimum(grid, rows_));
}

// Shows a hidden row or column first, since its size would not be visible otherwise; size 0 leaves
// it hidden. RestoreStart undoes both steps.
void CGXGridUserResizeCellsImp::StoreTemporarily(CGXGridCore* grid, int size) {
  if (size > 0 && Hidden(grid, rows_, index_)) rows_ ? grid->StoreHideRow(index_, FALSE) : grid->StoreHideCol(index_, FALSE);
  if (rows_) {
    grid->StoreRowHeight(index_, size);
  } else {
    grid->StoreColWidth(index_, size);
  }
}

void CGXGridUserResizeCellsImp::RestoreStart(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  if (hadStoredSize_) {
    (rows_ ? param->m_RowHeights : param->m_ColWidths).SetAt(index_, storedValue_);
  } else {
    (rows_ ? param->m_RowHeights : param->m_ColWidths).RemoveKey(index_);
  }
  // Only hiding needs putting back, because StoreTemporarily reveals but never hides.
  if (wasHidden_) rows_ ? grid->StoreHideRow(index_, TRUE) : grid->StoreHideCol(index_, TRUE);
  grid->ResetLastVisible();
}

void CGXGridUserResizeCellsImp::MoveTracking(CGXGridCore* grid, UINT, CPoint point, ROWCOL, ROWCOL) {
  if (!tracking_) return;
  const int size = SizeAt(grid, point);
  // A size the hook refuses changes neither moved_ nor lastSize_, so the last accepted size
  // remains the one EndTracking starts from.
  if (rows_ ? !grid->OnTrackRowHeight(index_, size) : !grid->OnTrackColWidth(index_, size)) return;
  moved_ = TRUE;
  const int previous = lastSize_;
  lastSize_ = size;

  // The line stays clear of the grid's right (bottom) border by more than
  // a sizing frame; beyond, it goes back to its place.
  const CRect gridRect = grid->GetGridRect();
  const int position = startEdge_ + std::max(size, 0);
  const int frame = ::GetSystemMetrics(rows_ ? SM_CYFRAME : SM_CXFRAME) + 1;
  // With the grid's bottom at 300 and frame 5, a line at 294 leaves 6 and is shown; at 295 it
  // leaves 5 and returns to initialLine_.
  const CRect line = (rows_ ? gridRect.bottom : gridRect.right) - position > frame ? LineAt(position) : initialLine_;
  // An unchanged line is left alone. Otherwise the old one is inverted away and the new one drawn,
  // skipping initialLine_ in both steps because it is never inverted.
  if (inverted_ && !line.EqualRect(&currentLine_)) {
    if (!currentLine_.EqualRect(&initialLine_)) InvertLine(grid, currentLine_);
    if (!line.EqualRect(&initialLine_)) InvertLine(grid, line);
  }
  currentLine_ = line;
  if (lineWnd_ != nullptr) {
    lineWnd_->MoveWindow(&currentLine_, FALSE);
    lineWnd_->UpdateWindow();
  }

  if (immediate_) {
    // Immediate sizing: the size is stored at every move.
    const int oldMode = grid->SetDrawMode(1);
    StoreTemporarily(grid, size);
    grid->ResetLastVisible();
    // One row or column changes, so a single old size is enough: that of the previous move, not of
    // the start of the drag.
    int old = previous;
    rows_ ? grid->UpdateChangedRowHeights(index_, index_, &old, 2, FALSE)
          : grid->UpdateChangedColWidths(index_, index_, &old, 2, FALSE);
    grid->SetDrawMode(oldMode);
  } else if (live_) {
    // Live feedback: the headers are shown with the new size, which is then
    // put back until the button is released.
    const int oldMode = grid->SetDrawMode(1);
    StoreTemporarily(grid, size);
    grid->ResetLastVisible();
    InvalidateHeaders(grid, false);
    // The paint has to happen now, while the temporary size is stored; left to the message queue,
    // it would come after RestoreStart and show the old size.
    if (grid->m_pGridWnd != nullptr && grid->m_pGridWnd->m_hWnd != nullptr) grid->m_pGridWnd->UpdateWindow();
    RestoreStart(grid);
    grid->SetDrawMode(oldMode);
  }
}

// Live sizes were already put back after each move, so only the headers need repainting; immediate
// ones are still stored and must be restored first.
void CGXGridUserResizeCellsImp::CancelTracking(CGXGridCore* grid) {
  if (!tracking_) return;
  tracking_ = FALSE;
  EndFeedback(grid);
  if (immediate_) {
    RestoreStart(grid);
    grid->Redraw(1, FALSE);
  } else if (live_ && moved_) {
    InvalidateHeaders(grid, false);
  }
  if (headerRedraw_) InvalidateHeaders(grid, true);
}

void CGXGridUserResizeCellsImp::EndTracking(CGXGridCore* grid, UINT keyFlags, CPoint point, ROWCOL row, ROWCOL col) {
  if (!tracking_) return;
  // The release point counts only after an accepted move. A plain click a few pixels off the edge
  // therefore does not change the size.
  if (moved_) MoveTracking(grid, keyFlags, point, row, col);
  tracking_ = FALSE;
  EndFeedback(grid);
  const int size = std::max(lastSize_, Minimum(grid, rows_));
  // What immediate sizing stored goes back first, so that the change is
  // made (and undone) as one.
  if (immediate_) RestoreStart(grid);
  if (live_) InvalidateHeaders(grid, false);
  const BOOL agreed = rows_ ? grid->OnTrackRowHeightEnd(index_, size) : grid->OnTrackColWidthEnd(index_, size);
  // One pixel of difference is taken as no change: from 18, sizes 17 to 19 are dropped while 16
  // and 20 are applied.
  if (agreed && moved_ && std::abs(size - startSize_) > 1) {
    Apply(grid, size);
  } else {
    if (headerRedraw_) InvalidateHeaders(grid, true);
    if (live_ || immediate_) grid->Redraw(1, FALSE);
  }
  grid->UpdateScrollbars(FALSE, FALSE);
}

void CGXGridUserResizeCellsImp::Apply(CGXGridCore* grid, int size) {
  const WORD options = Options(grid, rows_);
  // Bit 1 makes a drag set the default size for the whole axis, except on index 0, which is sized
  // alone.
  if ((options & 1) && index_ != 0) {
    rows_ ? grid->SetDefaultRowHeight(size, 2) : grid->SetDefaultColWidth(size, 2);
    return;
  }
  CDWordArray starts, ends;
  if (index_ == 0 || !InSelectedIntervals(grid, rows_, index_, starts, ends)) {
    SizeInterval(grid, rows_, index_, index_, size);
    return;
  }
  if (TableSelected(grid)) {
    rows_ ? grid->SetDefaultRowHeight(size, 2) : grid->SetDefaultColWidth(size, 2);
    return;
  }
  // An interval starting at 0 is cut to start at 1, so that sizing a selection leaves the header
  // at index 0 alone.
  for (int i = starts.GetSize() - 1; i >= 0; --i)
    SizeInterval(grid, rows_, std::max<ROWCOL>(1, starts[i]), ends[i], size);
}

// Returns TRUE when the double click is used up, which needs option bit 1 or 2. Hidden neighbours
// are looked at before a reset is considered.
BOOL CGXGridUserResizeCellsImp::OnDoubleClick(CGXGridCore* grid, int hit, ROWCOL row, ROWCOL col) {
  const BOOL rows = hit == CGXGridCore::kHitRowEdge || hit == CGXGridCore::kHitHiddenRow;
  const ROWCOL index = rows ? row : col;
  if (rows ? !grid->CanResizeRows(row) : !grid->CanResizeCols(col)) return FALSE;
  const WORD options = Options(grid, rows);
  if (!(options & 3)) return FALSE;
  if ((options & 1) && index != 0) return TRUE;
  const ROWCOL count = rows ? grid->GetRowCount() : grid->GetColCount();
  auto resizable = [&](ROWCOL i) { return rows ? grid->IsRowResizable(i) : grid->IsColResizable(i); };
  // The edge of a visible row or column also stands for a hidden one right after it. Testing index
  // < count first avoids asking beyond the last one.
  const bool nextHidden = index < count && Hidden(grid, rows, index + 1) && (!rows || resizable(index + 1));
  if (Hidden(grid, rows, index) || nextHidden) {
    // Widens the reveal to the whole hidden run. With rows 4 to 6 hidden, a double click on the
    // edge of row 3 starts at 4 and grows to 4..6, provided those rows are resizable.
    ROWCOL first = Hidden(grid, rows, index) ? index : index + 1, last = first;
    while (first > 1 && Hidden(grid, rows, first - 1) && resizable(first - 1)) --first;
    while (last < count && Hidden(grid, rows, last + 1) && resizable(last + 1)) ++last;
    rows ? grid->HideRows(first, last, FALSE, 2) : grid->HideCols(first, last, FALSE, 2);
    return TRUE;
  }
  CDWordArray starts, ends;
  // The first entry decides for the whole interval: hidden, the interval is shown; visible, it
  // gets size -1, the reset value.
  auto reset = [&](ROWCOL from, ROWCOL to) {
    if (Hidden(grid, rows, from)) {
      rows ? grid->HideRows(from, to, FALSE, 2) : grid->HideCols(from, to, FALSE, 2);
    } else {
      rows ? grid->SetRowHeight(from, to, -1, nullptr, 2) : grid->SetColWidth(from, to, -1, nullptr, 2);
    }
  };
  if (index == 0 || !InSelectedIntervals(grid, rows, index, starts, ends)) {
    reset(index, index);
  } else if (!TableSelected(grid)) {
    for (int i = starts.GetSize() - 1; i >= 0; --i) reset(std::max<ROWCOL>(1, starts[i]), ends[i]);
  }
  return TRUE;
}
