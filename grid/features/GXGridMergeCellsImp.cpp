/*
 * Joins alike neighbouring cells into blocks, kept in one pool for horizontal and one for vertical
 * blocks. In immediate mode EvalMergeCells evaluates the cells it is given; in delayed mode it
 * evaluates what DelayMergeCells queued within them. EvalCell compares a cell with its neighbours
 * through the pair methods, which join or split blocks by SetMergedCellsRange. That call leaves
 * the block it wrote in the grid's m_rgLastMergedBlock, from which EvalCell tells where to walk
 * on. SetMergeCellsMode creates the pools, so it must run before anything can merge.
 */
#include "grid/features/GXGridMergeCellsImp.h"

#include <algorithm>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXGridCore.h"
#include "grid/features/GXDelayedRangePool.h"
#include "grid/features/GXDrawSpannedCellsImp.h"
#include "grid/features/GXFeatureRegistrars.h"
#include "grid/features/GXSpanCellPool.h"
#include "grid/features/GXSpanPoolAdjust.h"
#include "grid/features/GXSpanRowCache.h"

namespace {

// Bits of the mode word that switch one direction off. The constants on the next line are bits of
// a style's own merge setting.
constexpr WORD kNoVertical = 4, kNoHorizontal = 8;
constexpr UINT kMergeHorz = 1, kMergeVert = 2, kCompareValues = 4;

// 1 delayed, 2 immediate, else off (a mode of 3 has no pools and is
// treated as off).
WORD Mode(CGXGridCore* grid) {
  const WORD mode = grid->GetMergeCellsMode();
  return mode == 3 ? 0 : mode;
}
// The stored word with its direction bits, for testing kNoVertical and kNoHorizontal.
WORD Word(CGXGridCore* grid) { return grid->GetParam() != nullptr ? grid->GetParam()->m_wMergeCellsMode : 0; }
bool Delayed(CGXGridCore* grid) { return Mode(grid) == 1; }

// Direction 1 is vertical, anything else horizontal. The result is null without a parameter object
// and also when the mode is off, as its pools are then deleted.
CGXSpanCellPool* Pool(CGXGridCore* grid, int direction) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return nullptr;
  return static_cast<CGXSpanCellPool*>(direction == 1 ? param->m_pMergeVertPool : param->m_pMergeHorzPool);
}

bool IsBlock(const CGXRange& r) { return r.top != r.bottom || r.left != r.right; }

void Widen(CGXRange* changed, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, ROWCOL startRow,
           ROWCOL startCol) {
  if (changed == nullptr) return;
  // An area still invalid starts as one cell, so that its unset coordinates do not enter the
  // minimum and maximum.
  if (!changed->IsValid()) changed->SetCells(startRow, startCol);
  changed->top = std::min(changed->top, top);
  changed->left = std::min(changed->left, left);
  changed->bottom = std::max(changed->bottom, bottom);
  changed->right = std::max(changed->right, right);
}

// With redrawAtOnce the lock is left as found, not opened: a lock set further out still holds. The
// grid must have a parameter object, as the constructor reads it directly.
struct RedrawLock {
  CGXGridParam* param;
  BOOL saved;
  RedrawLock(CGXGridCore* grid, BOOL redrawAtOnce) : param(grid->GetParam()), saved(param->m_bLockRedraw) {
    if (!redrawAtOnce) param->m_bLockRedraw = TRUE;
  }
  ~RedrawLock() { param->m_bLockRedraw = saved; }
};

// Turns whole rows, columns or the table into cell coordinates of the present grid, headers
// included, so that loops over the result have real ends.
CGXRange TableCells(CGXGridCore* grid, const CGXRange& range) {
  CGXRange cells = range;
  cells.ExpandToCells(0, 0, grid->GetRowCount(), grid->GetColCount());
  return cells;
}

}  // namespace

BOOL CGXGridMergeCellsImp::CanMergeCell(CGXGridCore* grid, ROWCOL row, ROWCOL col, const CGXStyle& style,
                                        int direction) {
  // Delayed mode walks over hidden cells as if they merged.
  if (Delayed(grid) && (grid->IsRowHidden(row) || grid->IsColHidden(col))) return TRUE;
  if (Mode(grid) == 0 || !style.GetIncludeMergeCell()) return FALSE;
  const WORD word = Word(grid);
  const UINT bits = style.GetMergeCell();
  const bool wanted = (direction == 0 && (bits & kMergeHorz) && !(word & kNoHorizontal)) ||
                      (direction == 1 && (bits & kMergeVert) && !(word & kNoVertical));
  if (!wanted) return FALSE;
  // A cell inside a covered block already belongs to that block and cannot merge as well.
  CGXRange covered;
  if (grid->GetCoveredCellsRowCol(row, col, covered) != nullptr) return FALSE;
  // The cell's control has the last word; a style naming an unregistered control does not merge.
  CGXControl* control = grid->GetRegisteredControl(style.GetControl());
  return control != nullptr && control->CanMergeCell(row, col, style, direction);
}

BOOL CGXGridMergeCellsImp::CanMergeStyles(CGXGridCore*, const CGXStyle& a, const CGXStyle& b) {
  if (!a.GetIncludeMergeCell() || !b.GetIncludeMergeCell()) return FALSE;
  // When both styles carry kCompareValues, equal values suffice and the other settings may differ.
  // Otherwise the styles must contain each other: containment one way would also accept a style
  // that merely has more settings.
  if ((a.GetMergeCell() & kCompareValues) && (b.GetMergeCell() & kCompareValues)) return a.GetValue() == b.GetValue();
  return a.IsSubSet(b) && b.IsSubSet(a);
}

// Brings the stored blocks of two neighbours in line with their styles: alike cells end up in one
// block, unlike cells in separate ones. c1 is the left cell, c2 the right one; they may have
// hidden columns between them.
BOOL CGXGridMergeCellsImp::EvalHorzPair(CGXGridCore* grid, ROWCOL row, ROWCOL c1, ROWCOL c2, CGXRange* changed,
                                        BOOL useGridStyles, CGXSpanRowCache& cache) {
  CGXRange a(row, c1), b(row, c2);
  grid->GetMergedCellsRange(row, c1, a, 0);
  grid->GetMergedCellsRange(row, c2, b, 0);
  CGXControl* control = nullptr;
  // s1 is a reference that is still used after the second Get, so the cache must keep the first
  // style in place until then.
  const CGXStyle& s1 = cache.Get(grid, row, c1, control, useGridStyles);
  const BOOL m1 = grid->CanMergeCell(row, c1, s1, 0);
  const CGXStyle& s2 = cache.Get(grid, row, c2, control, useGridStyles);
  // Returns TRUE without storing anything, which lets the walk in EvalCell carry on across hidden
  // columns. That is why EvalCell also checks that m_rgLastMergedBlock is valid.
  if (Delayed(grid) && (grid->IsRowHidden(row) || grid->IsColHidden(c2))) return TRUE;
  const BOOL m2 = grid->CanMergeCell(row, c2, s2, 0);
  BOOL result = FALSE;
  if (m1 && m2 && grid->CanMergeStyles(s1, s2)) {
    // Equal right ends mean that the two are in one block already.
    if (a.right == b.right) return FALSE;
    // The right block is dissolved before the joined one is stored. With blocks 2..3 and 4..6 and
    // the pair 3, 4, the block at 4 goes and 2..6 is written; b still holds the old bounds.
    if (IsBlock(b)) result = grid->SetMergedCellsRange(0, b.top, b.left, b.top, b.left, 2);
    result = grid->SetMergedCellsRange(0, a.top, a.left, a.bottom, b.right, 2) || result;
  } else {
    // Splits a block that spans the pair: for 2..6 and the pair 3, 4, the whole is dissolved at 2,
    // then 2..3 is stored here and 4..6 below. A left part of one cell needs no entry.
    if (IsBlock(a) && a.right >= c2) {
      result = grid->SetMergedCellsRange(0, a.top, a.left, a.top, a.left, 2);
      if (a.left < c1) result = grid->SetMergedCellsRange(0, a.top, a.left, a.top, c1, 2) || result;
    }
    if (IsBlock(b) && b.left <= c1) {
      // Usually b is the same block as a and has been dissolved already; only one starting
      // elsewhere is dissolved here.
      if (b.left != a.left) result = grid->SetMergedCellsRange(0, b.top, b.left, b.top, b.left, 2) || result;
      if (b.right > c2) result = grid->SetMergedCellsRange(0, row, c2, row, b.right, 2) || result;
    }
  }
  if (result) Widen(changed, a.top, a.left, b.bottom, b.right, row, c2);
  return result;
}

// The vertical counterpart of EvalHorzPair, with r1 above r2. The styles are composed afresh here,
// since the cache serves cells along one row.
BOOL CGXGridMergeCellsImp::EvalVertPair(CGXGridCore* grid, ROWCOL col, ROWCOL r1, ROWCOL r2, CGXRange* changed) {
  CGXRange a(r1, col), b(r2, col);
  grid->GetMergedCellsRange(r1, col, a, 1);
  grid->GetMergedCellsRange(r2, col, b, 1);
  CGXStyle s1, s2;
  CGXControl* control = nullptr;
  GXComposeSpanStyle(grid, r1, col, s1, control);
  GXComposeSpanStyle(grid, r2, col, s2, control);
  const BOOL m1 = grid->CanMergeCell(r1, col, s1, 1);
  const BOOL m2 = grid->CanMergeCell(r2, col, s2, 1);
  BOOL result = FALSE;
  if (m1 && m2 && grid->CanMergeStyles(s1, s2)) {
    if (a.bottom == b.bottom) return FALSE;
    // With rows 2..3 and 4..6 alike, the lower block is dissolved and 2..6 stored, in the same
    // order as for columns.
    if (IsBlock(b)) result = grid->SetMergedCellsRange(1, b.top, b.left, b.top, b.left, 2);
    result = grid->SetMergedCellsRange(1, a.top, a.left, b.bottom, a.right, 2) || result;
  } else {
    // Rows 2..6 parting between 3 and 4 become 2..3 here and 4..6 below.
    if (IsBlock(a) && a.bottom >= r2) {
      result = grid->SetMergedCellsRange(1, a.top, a.left, a.top, a.left, 2);
      if (a.top < r1) result = grid->SetMergedCellsRange(1, a.top, a.left, r1, a.left, 2) || result;
    }
    if (IsBlock(b) && b.top <= r1) {
      if (b.top != a.top) result = grid->SetMergedCellsRange(1, b.top, b.left, b.top, b.left, 2) || result;
      if (b.bottom > r2) result = grid->SetMergedCellsRange(1, r2, col, b.bottom, col, 2) || result;
    }
  }
  if (result) Widen(changed, a.top, a.left, b.bottom, b.right, r2, col);
  return result;
}

BOOL CGXGridMergeCellsImp::EvalCell(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange* changed,
                                    BOOL useGridStyles, CGXSpanRowCache& cache) {
  if (Mode(grid) == 0) return FALSE;
  const ROWCOL n = grid->GetRowCount(), m = grid->GetColCount();
  const bool delayed = Delayed(grid);
  const WORD word = Word(grid);
  const CGXRange none;
  BOOL any = FALSE;
  if (!(word & kNoHorizontal)) {
    if (col != 0 && col <= m) {
      // Cleared before each pair, so that a valid value afterwards proves that this pair wrote a
      // block.
      grid->m_rgLastMergedBlock = none;
      ROWCOL c1 = col - 1;
      while (delayed && c1 > 0 && grid->IsColHidden(c1)) --c1;
      BOOL stored = EvalHorzPair(grid, row, c1, col, changed, useGridStyles, cache);
      any = stored || any;
      if (stored && grid->m_rgLastMergedBlock.IsValid()) {
        // A change may affect what lies further left, so pairs are compared from the block's left
        // edge outward until one reports no change. The edge is copied to l because the shared
        // block is cleared on each turn.
        ROWCOL l = grid->m_rgLastMergedBlock.left;
        while (l != 0 && stored) {
          grid->m_rgLastMergedBlock = none;
          stored = EvalHorzPair(grid, row, l - 1, l, changed, useGridStyles, cache);
          any = stored || any;
          --l;
        }
      }
    }
    // The same to the right, starting from the right edge of the block last written.
    if (col < m) {
      grid->m_rgLastMergedBlock = none;
      ROWCOL c2 = col + 1;
      while (delayed && c2 < m && grid->IsColHidden(c2)) ++c2;
      BOOL stored = EvalHorzPair(grid, row, col, c2, changed, useGridStyles, cache);
      any = stored || any;
      if (stored && grid->m_rgLastMergedBlock.IsValid()) {
        ROWCOL k = grid->m_rgLastMergedBlock.right;
        while (k < m && stored) {
          grid->m_rgLastMergedBlock = none;
          stored = EvalHorzPair(grid, row, k, k + 1, changed, useGridStyles, cache);
          any = stored || any;
          ++k;
        }
      }
    }
  }
  if (!(word & kNoVertical)) {
    if (row != 0 && row <= n) {
      grid->m_rgLastMergedBlock = none;
      ROWCOL r1 = row - 1;
      while (delayed && r1 > 0 && grid->IsRowHidden(r1)) --r1;
      BOOL stored = EvalVertPair(grid, col, r1, row, changed);
      any = stored || any;
      if (stored && grid->m_rgLastMergedBlock.IsValid()) {
        // Upward the walk continues row by row from the top edge, like the one to the left.
        ROWCOL t = grid->m_rgLastMergedBlock.top;
        while (t != 0 && stored) {
          grid->m_rgLastMergedBlock = none;
          stored = EvalVertPair(grid, col, t - 1, t, changed);
          any = stored || any;
          --t;
        }
      }
    }
    if (row < n) {
      grid->m_rgLastMergedBlock = none;
      ROWCOL r2 = row + 1;
      while (delayed && r2 < n && grid->IsRowHidden(r2)) ++r2;
      // Downward just this pair is compared, without walking on. A block already starting at r2
      // still joins whole, as EvalVertPair uses its stored bottom. The call stands left of || so
      // that it runs even when any is already TRUE.
      any = EvalVertPair(grid, col, row, r2, changed) || any;
    }
  }
  return any;
}

BOOL CGXGridMergeCellsImp::EvalImmediate(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                         CGXRange* changed, BOOL useGridStyles) {
  const CGXRange cells = TableCells(grid, range);
  if (cells.top > cells.bottom || cells.left > cells.right) return FALSE;
  RedrawLock lock(grid, redrawAtOnce);
  CGXSpanRowCache cache;
  BOOL any = FALSE;
  // Hidden rows and columns are not evaluated themselves in this mode. The cache holds styles of
  // one row and is released before the next.
  for (ROWCOL row = cells.top; row <= cells.bottom; ++row) {
    if (!grid->IsRowHidden(row)) {
      for (ROWCOL col = cells.left; col <= cells.right; ++col)
        if (!grid->IsColHidden(col)) any = EvalCell(grid, row, col, changed, useGridStyles, cache) || any;
      cache.Release();
    }
    // Leaving before ++row keeps the loop from wrapping round should bottom be the largest ROWCOL.
    if (row == cells.bottom) break;
  }
  return any;
}

BOOL CGXGridMergeCellsImp::EvalDelayed(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                       CGXRange* changed, BOOL useGridStyles) {
  const CGXRange cells = TableCells(grid, range);
  auto* pool = static_cast<CGXDelayedRangePool*>(grid->GetParam()->m_pMergeDelayedPool);
  std::vector<DWORD> first, last;
  // Without queued cells inside the range there is nothing to do, and the redraw lock is not even
  // taken.
  if (pool == nullptr || cells.top > cells.bottom || cells.left > cells.right ||
      !pool->GetRowsToEvaluate(cells, first, last))
    return FALSE;
  RedrawLock lock(grid, redrawAtOnce);
  CGXSpanRowCache cache;
  BOOL any = FALSE;
  const ROWCOL colCount = grid->GetColCount();
  for (ROWCOL row = cells.top; row <= cells.bottom; ++row) {
    // first and last run parallel to the rows of the range: for a range starting at row 10, entry
    // 2 belongs to row 12. kNone marks a row with nothing queued.
    const std::size_t i = row - cells.top;
    if (first[i] != CGXDWordArrayPtrArray::kNone) {
      // The queued end can lie past the last column, so it is cut to the present count. Hidden
      // cells are not skipped here, unlike in immediate mode.
      const ROWCOL to = std::min<ROWCOL>(last[i], colCount);
      for (ROWCOL col = first[i]; col <= to; ++col) any = EvalCell(grid, row, col, changed, useGridStyles, cache) || any;
      cache.Release();
    }
    if (row == cells.bottom) break;
  }
  return any;
}

BOOL CGXGridMergeCellsImp::EvalMergeCells(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                          CGXRange* changed, BOOL useGridStyles) {
  // While this lock is set, queued areas stay in the pool, as evaluation does not reach it.
  if (grid->m_bLockEvalMergeCells) return FALSE;
  switch (Mode(grid)) {
    case 1: return EvalDelayed(grid, range, redrawAtOnce, changed, useGridStyles);
    case 2: return EvalImmediate(grid, range, redrawAtOnce, changed, useGridStyles);
    default: return FALSE;
  }
}

void CGXGridMergeCellsImp::DelayMergeCells(CGXGridCore* grid, const CGXRange& range, ROWCOL rowLimit,
                                           ROWCOL colLimit) {
  // Immediate mode keeps no queue, so a call there has no effect.
  if (Mode(grid) != 1) return;
  auto* pool = static_cast<CGXDelayedRangePool*>(grid->GetParam()->m_pMergeDelayedPool);
  if (pool == nullptr) return;
  CGXRange cells = TableCells(grid, range);
  if (cells.top > cells.bottom || cells.left > cells.right) return;
  // Hidden rows and columns next to the area join it: a block may run
  // over them.
  const ROWCOL n = grid->GetRowCount(), m = grid->GetColCount();
  while (cells.top > 0 && grid->IsRowHidden(cells.top)) --cells.top;
  while (cells.bottom < n && grid->IsRowHidden(cells.bottom)) ++cells.bottom;
  while (cells.left > 0 && grid->IsColHidden(cells.left)) --cells.left;
  while (cells.right < m && grid->IsColHidden(cells.right)) ++cells.right;
  pool->AddRange(cells);
  // The limits come after AddRange so that they bind the new area too; -1 means no limit.
  if (rowLimit != static_cast<ROWCOL>(-1)) pool->ClampRows(rowLimit);
  if (colLimit != static_cast<ROWCOL>(-1)) pool->ClampCols(colLimit);
}

BOOL CGXGridMergeCellsImp::GetMergedCellsRange(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange& range,
                                               int direction) {
  // With merging off, range is left untouched. Callers that read it regardless, such as the pair
  // methods, therefore set it to the single cell beforehand.
  if (Mode(grid) == 0) return FALSE;
  range.SetCells(row, col);
  BOOL found = FALSE;
  // Direction 0 asks the horizontal pool, 1 the vertical one, and -1 both, with the vertical
  // lookup last and into the same range.
  if (direction != 1) {
    CGXSpanCellPool* pool = Pool(grid, 0);
    found = pool != nullptr && pool->LookupSpan(row, col, range);
  }
  if (direction != 0) {
    CGXSpanCellPool* pool = Pool(grid, 1);
    found = (pool != nullptr && pool->LookupSpan(row, col, range)) || found;
  }
  return found;
}

// Changes the pool alone; floating cells and drawing are left to SetMergedCellsRange. A FALSE
// `set` takes the block away.
BOOL CGXGridMergeCellsImp::StoreMergedCells(CGXGridCore* grid, int direction, ROWCOL top, ROWCOL left,
                                            ROWCOL bottom, ROWCOL right, BOOL set) {
  if (Mode(grid) == 0) return FALSE;
  CGXSpanCellPool* pool = Pool(grid, direction == 1 ? 1 : 0);
  return pool != nullptr && pool->StoreSpan(top, left, bottom, right, set);
}

BOOL CGXGridMergeCellsImp::SetMergedCellsRange(CGXGridCore* grid, int direction, ROWCOL top, ROWCOL left,
                                               ROWCOL bottom, ROWCOL right, UINT flags) {
  // The old block is looked up before the store, because a shrinking block must be redrawn at its
  // former size: cutting columns 2..6 down to 2 still gives an area of 2..6.
  CGXRange old(top, left);
  grid->GetMergedCellsRange(top, left, old, direction == 1 ? 1 : 0);
  // A range of one cell is the request to dissolve the block starting there.
  const BOOL set = top != bottom || left != right;
  if (!StoreMergedCells(grid, direction, top, left, bottom, right, set)) return FALSE;
  grid->m_rgLastMergedBlock.SetCells(top, left, bottom, right);
  // Merged cells neither float nor are flooded: the area floats afresh.
  const CGXRange area(top, left, std::max(old.bottom, bottom), std::max(old.right, right));
  grid->DelayFloatCells(area);
  // While a paint context is set the grid is drawing already, so no further redraw is asked for.
  if (grid->GetPaintContext() == nullptr) grid->RedrawWithMergeCells(area, flags, TRUE);
  return TRUE;
}

void CGXGridMergeCellsImp::RedrawWithMergeCells(CGXGridCore* grid, const CGXRange& range, UINT flags,
                                                BOOL sendHint) {
  // The hint goes out before the lock is tested, so a locked view still passes the change on.
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawWithMergeCells(grid, range, flags);
  if (grid->GetParam() == nullptr || grid->GetParam()->m_bLockRedraw) return;
  CGXRange block(range.top, range.left);
  // A block starting at the top left cell may reach beyond the range, so the area is stretched to
  // its end.
  grid->GetMergedCellsRange(range.top, range.left, block, -1);
  grid->RedrawRowCol(range.top, range.left, std::max(range.bottom, block.bottom), std::max(range.right, block.right),
                     flags, FALSE);
}

void CGXGridMergeCellsImp::ExpandRange(CGXGridCore* grid, CGXRange& range) {
  if (Mode(grid) == 0 || !range.IsCells() || !range.IsValid()) return;
  // The loops keep to the range as it was given while `range` itself grows. Blocks touching only
  // the added cells are therefore not looked for.
  const CGXRange walk = range;
  auto widen = [&](const CGXRange& block) {
    CGXRange both;
    both.SetUnion(range, block);
    range = both;
  };
  for (ROWCOL row = walk.top; row <= walk.bottom; ++row) {
    for (ROWCOL col = walk.left; col <= walk.right; ++col) {
      CGXRange block;
      if (!grid->GetMergedCellsRange(row, col, block, 0)) continue;
      widen(block);
      // Jumps to the end of the block found. With columns 4..5 given and a block of 3..7, the
      // range becomes 3..7 and the row is finished.
      col = block.right;
      if (col >= walk.right) break;
    }
    if (row == walk.bottom) break;
  }
  for (ROWCOL col = walk.left; col <= walk.right; ++col) {
    for (ROWCOL row = walk.top; row <= walk.bottom; ++row) {
      CGXRange block;
      if (!grid->GetMergedCellsRange(row, col, block, 1)) continue;
      widen(block);
      row = block.bottom;
      if (row >= walk.bottom) break;
    }
    if (col == walk.right) break;
  }
}

// Both pools are adjusted whichever axis grew, since a block has a row and a column position. The
// TRUE or FALSE after the pool tells the helper whether it holds horizontal blocks. No cell is
// evaluated again here.
void CGXGridMergeCellsImp::AdjustAfterInsert(CGXGridCore* grid, BOOL rows, ROWCOL at, ROWCOL count) {
  if (Mode(grid) == 0) return;
  GXAdjustSpansAfterInsert(Pool(grid, 0), TRUE, rows, at, count);
  GXAdjustSpansAfterInsert(Pool(grid, 1), FALSE, rows, at, count);
}

void CGXGridMergeCellsImp::AdjustAfterRemove(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to) {
  if (Mode(grid) == 0) return;
  GXAdjustSpansAfterRemove(Pool(grid, 0), TRUE, rows, from, to);
  GXAdjustSpansAfterRemove(Pool(grid, 1), FALSE, rows, from, to);
}

void CGXGridMergeCellsImp::SetMergeCellsMode(CGXGridCore* grid, WORD mode, BOOL redraw) {
  CGXGridParam* param = grid->GetParam();
  // A mode of 3 would count as on without any pool: refused.
  if (param == nullptr || (mode & 3) == 3) return;
  if (mode != param->m_wMergeCellsMode) {
    // Stored before the queueing below, because DelayMergeCells returns at once unless the mode is
    // already 1.
    param->m_wMergeCellsMode = mode;
    delete param->m_pMergeDelayedPool;
    delete param->m_pMergeHorzPool;
    delete param->m_pMergeVertPool;
    // Set to null first, as the new pools are created only under conditions. Any change of the
    // word drops the blocks found so far, even a change of a direction bit alone.
    param->m_pMergeDelayedPool = param->m_pMergeHorzPool = param->m_pMergeVertPool = nullptr;
    CGXAppData* app = GXGetAppData();
    // The low two bits are the mode: a word of 5 is delayed mode (1) with vertical merging off
    // (4).
    const WORD low = mode & 3;
    if ((low == 1 || low == 2) && app->m_pSpanCellPoolImp != nullptr) {
      param->m_pMergeHorzPool = app->m_pSpanCellPoolImp->Create();
      param->m_pMergeVertPool = app->m_pSpanCellPoolImp->Create();
    }
    if (low == 1 && app->m_pDelayedRangePoolImp != nullptr) {
      param->m_pMergeDelayedPool = app->m_pDelayedRangePoolImp->Create();
      // The fresh pools are empty, so the whole table is queued for evaluation.
      grid->DelayMergeCells(CGXRange().SetTable());
    }
  }
  if (redraw) grid->Redraw(2, TRUE);
}

// May be called repeatedly: the object is made once and handed to AddAutoDelete to be freed. This
// belongs before SetMergeCellsMode, which creates its pools only if their factories are
// registered.
void CGXGridCore::EnableMergeCells() {
  if (m_pMergeCellsImp == nullptr) {
    auto* object = new CGXGridMergeCellsImp;
    m_pMergeCellsImp = object;
    AddAutoDelete(object);
  }
  EnableDrawSpannedCells();
  GXEnableSpanCellPool();
  GXEnableDelayedRangePool();
  GXEnableStyleCompareSubset();  // alike neighbours are found by style containment
}
