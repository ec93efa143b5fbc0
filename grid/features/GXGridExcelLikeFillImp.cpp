/*
 * Runs a fill drag in steps: OnStartFill fixes the source block, OnTrackFill turns the pointer
 * into a target range and hands it to DrawFillFrame, and OnEndFill passes the last accepted target
 * on to the grid. The members source_, target_ and drawn_ carry the drag between these calls,
 * while the grid's m_bFillDragging says whether one is under way. The frame is drawn by inversion,
 * so drawn_ has to keep the exact rectangle until it is erased. FillRange uses none of this state
 * and works only from the two ranges it is given.
 */
#include "grid/features/GXGridExcelLikeFillImp.h"

#include <algorithm>

#include "grid/core/GXGridCore.h"
#include "grid/core/GXProperties.h"

namespace {

constexpr UINT kFillTexts = 1, kFillStyles = 2;

// Gives 0 without a parameter object, which the callers treat like a fill that is switched off.
UINT FillOptions(CGXGridCore* grid) {
  return grid->GetParam() != nullptr ? static_cast<UINT>(grid->GetParam()->m_bFillOption) : 0;
}

// The position of a row's (column's) near edge on screen, also for rows
// scrolled out above the top row (negative distances from the scrolled
// area), so that a block partly out of view keeps its true extent.
int EdgeOf(CGXGridCore* grid, bool rows, ROWCOL index) {
  const CRect area = grid->GetGridRect();
  auto sum = [&](ROWCOL from, ROWCOL to) {
    // For index 0 the caller's index - 1 wraps round to the largest ROWCOL; that value counts as
    // an empty span instead of a sum over the whole grid.
    if (to < from || to == static_cast<ROWCOL>(-1)) return 0;
    return rows ? grid->SumRowHeights(from, to) : grid->SumColWidths(from, to);
  };
  const int origin = rows ? area.top : area.left;
  const ROWCOL frozen = rows ? grid->GetFrozenRows() : grid->GetFrozenCols();
  if (index <= frozen + 1) return origin + sum(0, index - 1);
  const ROWCOL first = std::max(rows ? grid->GetTopRow() : grid->GetLeftCol(), frozen + 1);
  const int scrolled = origin + sum(0, frozen);
  // With one frozen row and row 10 on top, row 12 starts below the frozen part by the heights of
  // rows 10 and 11, and row 8 starts above that line by the heights of rows 8 and 9.
  return index >= first ? scrolled + sum(first, index - 1) : scrolled - sum(index, first - 1);
}

// Right and bottom are the near edges of the next column and row, so both are exclusive, as CRect
// expects.
CRect RectOf(CGXGridCore* grid, const CGXRange& r) {
  return CRect(EdgeOf(grid, false, r.left), EdgeOf(grid, true, r.top), EdgeOf(grid, false, r.right + 1),
               EdgeOf(grid, true, r.bottom + 1));
}

}  // namespace

BOOL CGXGridExcelLikeFillImp::OnStartFill(CGXGridCore* grid, POINT point, UINT keys, int, ROWCOL row, ROWCOL col) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || FillOptions(grid) == 0) return FALSE;
  CGXRange source;
  if (POSITION pos = param->m_SelRects.FindRangeWithCell(row, col)) {
    source = *param->m_SelRects.GetAt(pos);
  } else {
    // Without a selection the handle belongs to the current cell.
    ROWCOL r = 0, c = 0;
    // A selection that does not contain the hit cell refuses the drag; the current cell stands in
    // only when nothing is selected.
    if (!param->m_SelRects.IsEmpty() || !grid->GetCurrentCell(r, c)) return FALSE;
    CGXRange covered;
    source = grid->GetCoveredCellsRowCol(r, c, covered) != nullptr ? covered : CGXRange(r, c);
    if (!source.IsCellInRange(row, col)) return FALSE;
  }
  // Only blocks of cells fill, never from the frozen part.
  if (grid->IsFrozenRow(row) || grid->IsFrozenCol(col) || !source.IsCells()) return FALSE;
  if (!grid->CanApplyFill(source, static_cast<BOOL>(keys), FALSE)) return FALSE;
  // Everything that can refuse comes before the first change of drag state, so a refused start
  // leaves no half-begun drag.
  if (!grid->TransferCurrentCell(TRUE, 2, TRUE)) return FALSE;
  (void)point;
  grid->m_bFillDragging = TRUE;
  source_ = source;
  drawn_.SetRectEmpty();
  // An empty range means that no target has been accepted yet; OnEndFill then fills nothing.
  target_ = CGXRange();
  return TRUE;
}

// Picks one direction from pixel distances, then converts the pointer's cell into a range that
// differs from source_ on one side at most.
CGXRange CGXGridExcelLikeFillImp::TargetFor(CGXGridCore* grid, POINT point, ROWCOL row, ROWCOL col) {
  const CRect block = RectOf(grid, source_);
  const CPoint mid = block.CenterPoint();
  enum { kInside, kUp, kDown, kLeft, kRight } direction = kInside;
  // Distance past the nearer side, negative while the pointer is still within the block's width;
  // beyondEnd is the same for the height.
  const int beyondSide = point.x > mid.x ? point.x - block.right : block.left - point.x;
  const int beyondEnd = point.y > mid.y ? point.y - block.bottom : block.top - point.y;
  if (point.y < block.top) direction = beyondSide >= block.top - point.y ? (point.x > mid.x ? kRight : kLeft) : kUp;
  if (point.y >= block.bottom)
    direction = beyondSide >= point.y - block.bottom ? (point.x > mid.x ? kRight : kLeft) : kDown;
  // The horizontal tests run last and override the vertical ones, which settles the corners. For a
  // block from 100 to 200 both ways, the point (230, 220) is 30 past the side and 20 past the end
  // and gives kRight; at (220, 220) the distances tie and kDown wins.
  if (point.x >= block.right) direction = beyondEnd >= point.x - block.right ? (point.y > mid.y ? kDown : kUp) : kRight;
  if (point.x < block.left) direction = beyondEnd >= block.left - point.x ? (point.y > mid.y ? kDown : kUp) : kLeft;

  const ROWCOL firstRow = grid->GetHeaderRows() + 1, firstCol = grid->GetHeaderCols() + 1;
  // The inner max keeps the upper bound from falling below the lower one in a grid without rows,
  // since std::clamp is undefined for such bounds.
  row = std::clamp<ROWCOL>(row, firstRow, std::max(firstRow, grid->GetRowCount()));
  col = std::clamp<ROWCOL>(col, firstCol, std::max(firstCol, grid->GetColCount()));
  const int rowMid = (EdgeOf(grid, true, row) + EdgeOf(grid, true, row + 1)) / 2;
  const int colMid = (EdgeOf(grid, false, col) + EdgeOf(grid, false, col + 1)) / 2;
  CGXRange target = source_;
  switch (direction) {
    case kUp:
      // A row joins only once the pointer has reached its middle. With the source starting at row
      // 5 and the pointer over row 3, the top becomes 4 in the lower half of that row and 3 in the
      // upper half.
      target.top = point.y > rowMid && row < source_.top ? row + 1 : std::min(row, source_.top);
      break;
    case kDown:
      target.bottom = point.y < rowMid && row > source_.bottom ? row - 1 : std::max(row, source_.bottom);
      break;
    case kLeft:
      target.left = point.x > colMid && col < source_.left ? col + 1 : std::min(col, source_.left);
      break;
    case kRight:
      target.right = point.x < colMid && col > source_.right ? col - 1 : std::max(col, source_.right);
      break;
    case kInside:
      row = std::clamp(row, source_.top, source_.bottom);
      col = std::clamp(col, source_.left, source_.right);
      // Compares the cells left out on the right with those left out below. For rows 1 to 5 and
      // columns 1 to 3, cell (4, 3) gives 0 < 1 and cuts the bottom to row 4, while (5, 2) cuts
      // the right to column 2. The last cell gives the source itself, which FillRange ignores.
      if (source_.right - col < source_.bottom - row) {
        target.bottom = row;
      } else {
        target.right = col;
      }
      break;
  }
  return target;
}

BOOL CGXGridExcelLikeFillImp::OnTrackFill(CGXGridCore* grid, POINT point, UINT, ROWCOL row, ROWCOL col) {
  if (!grid->m_bFillDragging) return FALSE;
  DrawFillFrame(grid, TargetFor(grid, point, row, col), TRUE, TRUE);
  return FALSE;
}

void CGXGridExcelLikeFillImp::DrawFillFrame(CGXGridCore* grid, const CGXRange& target, BOOL erase, BOOL draw) {
  if (erase && draw && target == target_) return;
  // A refused target still lets the old frame be erased, which empties target_, so letting go
  // there fills nothing.
  if (draw && !grid->CanChangeFillRange(source_, target)) draw = FALSE;
  CWnd* wnd = grid->m_pGridWnd;
  const bool shown = wnd != nullptr && wnd->m_hWnd != nullptr && wnd->IsWindowVisible();
  CDC* dc = shown ? grid->GetClientDC() : nullptr;
  int saved = 0;
  if (dc != nullptr) {
    saved = dc->SaveDC();
    // Clips to the cells so that the frame never paints over the headers; RestoreDC below removes
    // the clip again.
    CRect cells = grid->GetGridRect();
    cells.left += grid->SumColWidths(0, grid->GetHeaderCols());
    cells.top += grid->SumRowHeights(0, grid->GetHeaderRows());
    dc->IntersectClipRect(&cells);
  }
  if (erase) {
    if (!drawn_.IsRectEmpty() && dc != nullptr) {
      CRect inner = drawn_;
      inner.DeflateRect(1, 1);
      // DrawFocusRect inverts, so drawing the same two rectangles a second time removes them.
      dc->DrawFocusRect(&drawn_);
      dc->DrawFocusRect(&inner);
    }
    drawn_.SetRectEmpty();
    target_ = CGXRange();
  }
  if (draw) {
    // Recorded even when no window is visible or the rectangle turns out empty, because OnEndFill
    // depends on it and not on what was painted.
    target_ = target;
    CRect rect = grid->CalcRectFromRange(target.top, target.left, target.bottom, target.right);
    CGXProperties* props = grid->GetParam() != nullptr ? grid->GetParam()->GetProperties() : nullptr;
    const bool atRightBottom = grid->GetParam() != nullptr && grid->GetParam()->m_bLinesAtRightBottom;
    // Moves the frame off the grid line: with lines at the right and bottom a right edge of 160
    // becomes 159, otherwise a left edge of 100 becomes 101.
    if (props == nullptr || props->GetDisplayVertLines()) (atRightBottom ? rect.right : rect.left) += atRightBottom ? -1 : 1;
    if (props == nullptr || props->GetDisplayHorzLines()) (atRightBottom ? rect.bottom : rect.top) += atRightBottom ? -1 : 1;
    if (!rect.IsRectEmpty()) {
      drawn_ = rect;
      if (dc != nullptr) {
        CRect inner = rect;
        inner.DeflateRect(1, 1);
        dc->DrawFocusRect(&rect);
        dc->DrawFocusRect(&inner);
      }
    }
  }
  if (dc != nullptr) {
    dc->RestoreDC(saved);
    grid->ReleaseClientDC();
  }
}

BOOL CGXGridExcelLikeFillImp::OnEndFill(CGXGridCore* grid, POINT, UINT) {
  if (!grid->m_bFillDragging) return FALSE;
  // Copied first, since erasing the frame resets target_.
  const CGXRange target = target_;
  DrawFillFrame(grid, CGXRange(), TRUE, FALSE);
  grid->m_bFillDragging = FALSE;
  if (!target.IsValid()) return TRUE;
  grid->SetSelection(nullptr);
  // FillCells takes the target first, the reverse of FillRange's order.
  grid->FillCells(target, source_);
  grid->SelectFilledRange(target);
  return TRUE;
}

// Erasing also empties target_, so an OnEndFill that follows fills nothing.
void CGXGridExcelLikeFillImp::CancelFill(CGXGridCore* grid) { DrawFillFrame(grid, CGXRange(), TRUE, FALSE); }

void CGXGridExcelLikeFillImp::SelectFilledRange(CGXGridCore* grid, const CGXRange& target) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  // The range goes in empty at the tail, and SetSelection gives it its bounds through the
  // position.
  const POSITION pos = param->m_SelRects.AddTail(new CGXRange());
  grid->SetSelection(pos, target.top, target.left, target.bottom, target.right);
}

// Expects a target that differs from the source in one direction only, as TargetFor builds it. A
// smaller target clears cells, a larger one copies them.
BOOL CGXGridExcelLikeFillImp::FillRange(CGXGridCore* grid, const CGXRange& source, const CGXRange& target) {
  const UINT options = FillOptions(grid);
  // Leaves before BeginTrans, so a fill that changes nothing adds no transaction.
  if (source == target || options == 0 || grid->GetParam() == nullptr) return FALSE;
  const BOOL styles = (options & kFillStyles) != 0;
  // One Undo takes back the whole fill.
  grid->BeginTrans(nullptr);
  auto clear = [&](const CGXRange& range) {
    CGXRangeList list;
    list.AddTail(new CGXRange(range));
    grid->ClearCells(list, styles);
  };
  if (target.GetHeight() < source.GetHeight()) {
    // Source rows 1 to 5 with a target of rows 1 to 3 clear rows 4 and 5; this relies on both
    // ranges sharing their top row.
    clear(CGXRange(target.bottom + 1, target.left, source.bottom, target.right));
  } else if (target.GetWidth() < source.GetWidth()) {
    clear(CGXRange(source.top, target.right + 1, source.bottom, source.right));
  } else {
    CGXStyle* scratch = grid->CreateScratchStyle();
    auto fillCell = [&](ROWCOL fromRow, ROWCOL fromCol, ROWCOL row, ROWCOL col) {
      if (styles) {
        // One scratch style serves every cell, so it is emptied first to keep the previous cell's
        // attributes out of the next. With both option bits set only this branch runs.
        scratch->Free();
        grid->ComposeStyleRowCol(fromRow, fromCol, *scratch);
        grid->ApplyStyleToRange(CGXRange(row, col), scratch, 0, CGXGridCore::kStoreCell, nullptr, 2,
                                CGXGridCore::kRecordUndo);
      } else if (options & kFillTexts) {
        grid->SetControlTextRowCol(row, col, grid->GetCopyTextRowCol(fromRow, fromCol), 2);
      }
    };
    if (target.GetWidth() == source.GetWidth()) {
      // Vertical: the source rows repeat from the source's top, also upwards.
      const bool below = target.bottom > source.bottom;
      const ROWCOL first = below ? source.bottom + 1 : target.top, last = below ? target.bottom : source.top - 1;
      ROWCOL from = source.top;
      // Source rows 2 to 4 filled down to row 9 give rows 5 to 9 the rows 2, 3, 4, 2, 3. Source
      // rows 5 to 7 filled up to row 1 give rows 1 to 4 the rows 5, 6, 7, 5.
      for (ROWCOL row = first; row <= last; ++row) {
        for (ROWCOL col = source.left; col <= source.right; ++col) fillCell(from, col, row, col);
        from = from == source.bottom ? source.top : from + 1;
      }
    } else {
      const bool right = target.right > source.right;
      const ROWCOL first = right ? source.right + 1 : target.left, last = right ? target.right : source.left - 1;
      ROWCOL from = source.left;
      for (ROWCOL col = first; col <= last; ++col) {
        for (ROWCOL row = source.top; row <= source.bottom; ++row) fillCell(row, from, row, col);
        from = from == source.right ? source.left : from + 1;
      }
    }
    grid->RecycleScratchStyle(scratch);
  }
  grid->CommitTrans();
  return TRUE;
}
