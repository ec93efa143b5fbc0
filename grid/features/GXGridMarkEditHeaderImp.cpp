/*
 * Shows which row and column the current cell is in by way of their headers. InvalidateHeaders
 * asks the window to repaint the header cells that belong to a position, and IsHeaderMarked
 * answers whether a given header cell is drawn marked. They share no state of their own: both work
 * from the grid and its parameter object, and without a properties object both kinds of mark are
 * on.
 */
#include "grid/features/GXGridMarkEditHeaderImp.h"

#include "grid/core/GXGridCore.h"

void CGXGridMarkEditHeaderImp::InvalidateHeaders(CGXGridCore* grid, ROWCOL row, ROWCOL col, int hint, UINT flags) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_bLockRedraw || grid->m_pGridWnd == nullptr ||
      grid->m_pGridWnd->m_hWnd == nullptr)
    return;
  CGXProperties* props = param->GetProperties();
  const BOOL markRows = props == nullptr || props->m_bMarkRowHeader;
  const BOOL markCols = props == nullptr || props->m_bMarkColHeader;
  const ROWCOL bottom = grid->GetBottomRow(), right = grid->GetRightCol();
  // A row header is on screen only if its row is, either among the frozen rows or in the scrolled
  // part.
  const bool rowShown =
      row <= grid->GetFrozenRows() || (row >= grid->GetTopRow() && row <= grid->GetRowCount() && row <= bottom);
  const bool colShown =
      col <= grid->GetFrozenCols() || (col >= grid->GetLeftCol() && col <= grid->GetColCount() && col <= right);
  if (!rowShown && !colShown) return;
  if ((hint == 0 || hint == 2) && markRows && rowShown) {
    // Takes in all header columns of the row, from 0 to the last one.
    const CRect rect = grid->CalcRectFromRange(row, 0, row, grid->GetHeaderCols());
    // Areas less than two pixels wide or high, such as those of hidden rows, are passed over.
    if (rect.Width() > 1 && rect.Height() > 1) {
      grid->m_pGridWnd->InvalidateRect(&rect, TRUE);
    }
  }
  if ((hint == 0 || hint == 1) && markCols && colShown) {
    const CRect rect = grid->CalcRectFromRange(0, col, grid->GetHeaderRows(), col);
    if (rect.Width() >= 2 && rect.Height() >= 2) {
      grid->m_pGridWnd->InvalidateRect(&rect, TRUE);
    }
  }
  // The marked headers are painted with the rest of the move's changes.
  (void)flags;
}

// Does not test that (row, col) is a header: a data cell in the current row would come out marked
// too, so callers should ask for header cells.
BOOL CGXGridMarkEditHeaderImp::IsHeaderMarked(CGXGridCore* grid, ROWCOL row, ROWCOL col) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  CGXRange range(row, col);
  CGXRange block;
  // A header covering columns 2..4 is marked when the current cell is in column 3, hence the
  // comparison with the whole block.
  if (grid->GetCoveredCellsRowCol(row, col, block) != nullptr) range = block;
  CGXProperties* props = param->GetProperties();
  ROWCOL currentRow = 0, currentCol = 0;
  if (grid->GetCurrentCell(currentRow, currentCol) && currentRow > grid->GetHeaderRows() &&
      currentCol > grid->GetHeaderCols()) {
    // Row 0 is left out here and column 0 below, so the corner cell (0, 0) gets no mark from the
    // current cell.
    if (row != 0 && currentRow >= range.top && currentRow <= range.bottom &&
        (props == nullptr || props->m_bMarkRowHeader))
      return TRUE;
    if (col != 0 && currentCol >= range.left && currentCol <= range.right &&
        (props == nullptr || props->m_bMarkColHeader))
      return TRUE;
  }
  // A row or column being resized marks its header unless the option says
  // the header is not redrawn while tracking.
  UINT kind = 0;
  ROWCOL index = 0;
  if (grid->GetResizeTracking(kind, index)) {
    // Kind 2 compares the index with columns, kind 1 with rows. This also applies with no current
    // cell or with both mark options off.
    if (kind == 2 && !param->TestColResizeFlags(16) && index >= range.left && index <= range.right) return TRUE;
    if (kind == 1 && !param->TestRowResizeFlags(16) && index >= range.top && index <= range.bottom) return TRUE;
  }
  return FALSE;
}
