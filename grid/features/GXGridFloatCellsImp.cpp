/*
 * Works out how far the text of a cell spills over the empty cells to its right and keeps each
 * result as a span in a pool. EvalFloatCells chooses delayed or immediate evaluation by the grid's
 * mode; both walk the rows and call EvalCell, which lets EvalFloatStart measure the spans a cell
 * takes part in. New spans go through SetFloatedCellsRange into the pool, from where
 * GetFloatedCellsRange serves redrawing, range expansion and the next evaluation. In delayed mode
 * DelayFloatCells has to queue an area first, or it is not evaluated. Screen and printing use
 * separate pools.
 */
#include "grid/features/GXGridFloatCellsImp.h"

#include <algorithm>
#include <vector>

#include "grid/cells/GXControl.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXGridCore.h"
#include "grid/features/GXDelayedRangePool.h"
#include "grid/features/GXFeatureRegistrars.h"
#include "grid/features/GXDrawSpannedCellsImp.h"
#include "grid/features/GXSpanCellPool.h"
#include "grid/features/GXSpanPoolAdjust.h"
#include "grid/features/GXSpanRowCache.h"

namespace {

// Null without a parameter object or before the pool is created, so callers test the result. While
// printing, the printing pool is used and the screen's spans stay untouched.
CGXSpanCellPool* SpanPool(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return nullptr;
  return static_cast<CGXSpanCellPool*>(grid->IsPrinting() ? param->m_pPrintFloatSpanPool : param->m_pFloatSpanPool);
}

// Chosen like the span pool. A null result makes EvalDelayed do nothing.
CGXDelayedRangePool* DelayedPool(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return nullptr;
  return static_cast<CGXDelayedRangePool*>(grid->IsPrinting() ? param->m_pPrintFloatDelayedPool
                                                              : param->m_pFloatDelayedPool);
}

// The cells of a range below and right of the headers; FALSE when none.
BOOL BodyCells(CGXGridCore* grid, const CGXRange& range, CGXRange& cells) {
  cells = range;
  const ROWCOL hr = grid->GetHeaderRows(), hc = grid->GetHeaderCols();
  cells.ExpandToCells(hr + 1, hc + 1, grid->GetRowCount(), grid->GetColCount());
  // A range may begin inside the headers: with one header row, a top of 0 or 1 becomes 2. A range
  // wholly inside the headers ends up with top beyond bottom and gives FALSE.
  cells.top = std::max(cells.top, hr + 1);
  cells.left = std::max(cells.left, hc + 1);
  return cells.top <= cells.bottom && cells.left <= cells.right;
}

// Collects the changed area for the caller, who may pass null. An invalid range counts as empty
// and takes the first area as it is. Adding row 5, columns 1 to 2 to row 3, columns 2 to 4 gives
// rows 3 to 5, columns 1 to 4.
void Widen(CGXRange* changed, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  if (changed == nullptr) return;
  if (!changed->IsValid()) {
    changed->SetCells(top, left, bottom, right);
    return;
  }
  changed->top = std::min(changed->top, top);
  changed->left = std::min(changed->left, left);
  changed->bottom = std::max(changed->bottom, bottom);
  changed->right = std::max(changed->right, right);
}

// Sets the parameter object's redraw lock for the time of an evaluation
// unless the caller wants every span change shown at once.
struct RedrawLock {
  // Has to stay declared before saved: members are initialized in this order, and saved reads
  // through param. The grid must have a parameter object.
  CGXGridParam* param;
  BOOL saved;
  RedrawLock(CGXGridCore* grid, BOOL redrawAtOnce) : param(grid->GetParam()), saved(param->m_bLockRedraw) {
    if (!redrawAtOnce) param->m_bLockRedraw = TRUE;
  }
  // Restores the former value rather than FALSE, so a lock set by an outer caller survives.
  ~RedrawLock() { param->m_bLockRedraw = saved; }
};

}  // namespace

BOOL CGXGridFloatCellsImp::CanStaticCellFloat(CGXControl*, ROWCOL, ROWCOL, const CGXStyle& style, BOOL floats) {
  // With floats FALSE the question is whether a neighbour's text may run over this cell, which
  // needs it to be empty; with TRUE, whether its own text may run out.
  if (!floats) return style.GetValue().IsEmpty();
  // Turned text would leave its cell sideways.
  const CGXFont& font = style.GetFont();
  if (style.GetIncludeFont() && font.GetIncludeOrientation() && font.GetOrientationDegrees() != 0) return FALSE;
  return !style.GetValue().IsEmpty();
}

BOOL CGXGridFloatCellsImp::CanFloatCell(CGXGridCore* grid, ROWCOL row, ROWCOL col, const CGXStyle& style,
                                        BOOL floats) {
  if (grid->GetFloatCellsMode() == 0) return FALSE;
  CGXRange block;
  // Covered and merged cells already belong to a block of their own and neither spill nor get
  // spilled over.
  if (grid->GetCoveredCellsRowCol(row, col, block) != nullptr) return FALSE;
  if (grid->GetMergedCellsRange(row, col, block, -1)) return FALSE;
  CGXControl* control = grid->GetRegisteredControl(style.GetControl());
  if (control == nullptr) return FALSE;
  if (floats) return style.GetIncludeFloatCell() && style.GetFloatCell() && control->CanFloatCell(row, col, style, TRUE);
  // Text of a frozen column never reaches into the scrolling part.
  if (col == grid->GetFrozenCols() + 1) return FALSE;
  return style.GetIncludeFloodCell() && style.GetFloodCell() && control->CanFloatCell(row, col, style, FALSE);
}

BOOL CGXGridFloatCellsImp::EvalFloatStart(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange* changed,
                                          BOOL useGridStyles, CGXSpanRowCache& cache) {
  CGXRange span(row, col);
  grid->GetFloatedCellsRange(row, col, span);
  // If the cell lies inside a stored span, the evaluation starts from that span's first cell, not
  // from the cell itself.
  const ROWCOL q = span.left;
  CGXControl* control = nullptr;
  const CGXStyle& style = cache.Get(grid, row, q, control, useGridStyles);
  // Stays at the first cell when its text may not float, which removes a wider stored span below.
  ROWCOL last = q;
  if (control != nullptr && grid->CanFloatCell(row, q, style, TRUE)) {
    // Stays with the grid until ReleaseClientDC, which EvalImmediate and EvalDelayed call when
    // they are done.
    CDC* dc = grid->GetClientDC();
    int remaining = control->CalcContentSize(dc, row, q, style, FALSE, FALSE).cx;
    const ROWCOL colCount = grid->GetColCount();
    ROWCOL c = q;
    // Text of 150 over columns of 60, 50 and 70 leaves 90, then 40, which fits into the third
    // column, so the span has three cells. An exact fit also stops. The first neighbour that may
    // not be spilled over ends the span even if text remains.
    while (c < colCount) {
      const int width = grid->GetColWidth(c);
      if (width >= remaining) break;
      CGXControl* nextControl = nullptr;
      const CGXStyle& next = cache.Get(grid, row, c + 1, nextControl, useGridStyles);
      if (nextControl == nullptr || !grid->CanFloatCell(row, c + 1, next, FALSE)) break;
      remaining -= width;
      ++c;
    }
    last = c;
  }
  // An unchanged right end means nothing to store or redraw, and FALSE tells the caller so.
  if (last == span.right) return FALSE;
  const BOOL stored = grid->SetFloatedCellsRange(row, q, row, last, 1);
  // Reaches to the farther of the old and new right ends: a span shrinking from columns 2 to 5 to
  // columns 2 to 3 also uncovers 4 and 5, which have to be redrawn.
  if (stored) Widen(changed, row, q, row, std::max(span.right, last));
  return stored;
}

BOOL CGXGridFloatCellsImp::EvalCell(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange* changed,
                                    BOOL useGridStyles, CGXSpanRowCache& cache) {
  const ROWCOL hc = grid->GetHeaderCols();
  if (grid->GetFloatCellsMode() == 0 || row <= grid->GetHeaderRows() || col <= hc) return FALSE;
  CGXControl* control = nullptr;
  const CGXStyle& style = cache.Get(grid, row, col, control, useGridStyles);
  const BOOL floats = control != nullptr && grid->CanFloatCell(row, col, style, TRUE);
  // The text to the left may begin several columns away, so a stored span leads back to its first
  // cell. In the first body column this is a header column, which is left out below.
  ROWCOL start = col - 1;
  CGXRange left(row, start);
  if (grid->GetFloatedCellsRange(row, start, left)) start = left.left;
  // Header cells never float.
  const bool startFloats = start > hc;
  BOOL any = FALSE;
  // The order matters because EvalFloatStart follows stored spans. If a span over columns 2 to 5
  // still covered column 4 when text was entered there, evaluating column 4 first would lead back
  // to column 2, and the new text's own span would be missed.
  if (floats) {
    // The neighbour's text now stops before this cell, then this one flows.
    if (startFloats) any = EvalFloatStart(grid, row, start, changed, useGridStyles, cache);
    // The call stands before "|| any" so that it runs even if the neighbour's span has already
    // changed.
    any = EvalFloatStart(grid, row, col, changed, useGridStyles, cache) || any;
  } else {
    // This cell's own span goes first, so that the neighbour may flow over it.
    any = EvalFloatStart(grid, row, col, changed, useGridStyles, cache);
    if (startFloats) any = EvalFloatStart(grid, row, start, changed, useGridStyles, cache) || any;
  }
  return any;
}

BOOL CGXGridFloatCellsImp::EvalImmediate(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                         CGXRange* changed, BOOL useGridStyles) {
  CGXRange cells;
  BOOL any = FALSE;
  if (BodyCells(grid, range, cells)) {
    RedrawLock lock(grid, redrawAtOnce);
    CGXSpanRowCache cache;
    for (ROWCOL row = cells.top; row <= cells.bottom; ++row) {
      if (!grid->IsRowHidden(row)) {
        for (ROWCOL col = cells.left; col <= cells.right; ++col)
          if (!grid->IsColHidden(col)) any = EvalCell(grid, row, col, changed, useGridStyles, cache) || any;
        // The cache serves one row at a time and is emptied before the next row's styles are read.
        cache.Release();
      }
      // Leaving before the increment keeps an unsigned row at its largest value from wrapping to 0
      // and looping without end.
      if (row == cells.bottom) break;
    }
  }
  // Also runs when the range holds no body cells, so each way out gives the device context back.
  grid->ReleaseClientDC();
  return any;
}

BOOL CGXGridFloatCellsImp::EvalDelayed(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                       CGXRange* changed, BOOL useGridStyles) {
  CGXRange cells;
  CGXDelayedRangePool* pool = DelayedPool(grid);
  std::vector<DWORD> first, last;
  if (pool == nullptr || !BodyCells(grid, range, cells) || !pool->GetRowsToEvaluate(cells, first, last)) {
    grid->ReleaseClientDC();
    return FALSE;
  }
  BOOL any = FALSE;
  {
    RedrawLock lock(grid, redrawAtOnce);
    CGXSpanRowCache cache;
    const ROWCOL colCount = grid->GetColCount();
    for (ROWCOL row = cells.top; row <= cells.bottom; ++row) {
      // The lists are indexed from the top of the range: with top 10, row 12 is entry 2. A last
      // column of 0 marks a row with nothing to evaluate.
      const std::size_t i = row - cells.top;
      if (last[i] != 0 && !grid->IsRowHidden(row)) {
        // Queued columns may reach beyond the grid's present width, so they are cut to it.
        const ROWCOL to = std::min<ROWCOL>(last[i], colCount);
        for (ROWCOL col = first[i]; col <= to; ++col)
          if (!grid->IsColHidden(col)) any = EvalCell(grid, row, col, changed, useGridStyles, cache) || any;
        cache.Release();
      }
      if (row == cells.bottom) break;
    }
  }
  grid->ReleaseClientDC();
  return any;
}

BOOL CGXGridFloatCellsImp::EvalFloatCells(CGXGridCore* grid, const CGXRange& range, BOOL redrawAtOnce,
                                          CGXRange* changed, BOOL useGridStyles) {
  // While locked, nothing is taken up here, and in delayed mode the queued areas stay for a later
  // call.
  if (grid->m_bLockEvalFloatCells) return FALSE;
  switch (grid->GetFloatCellsMode()) {
    case 1: return EvalDelayed(grid, range, redrawAtOnce, changed, useGridStyles);
    case 2: return EvalImmediate(grid, range, redrawAtOnce, changed, useGridStyles);
    default: return FALSE;
  }
}

void CGXGridFloatCellsImp::DelayFloatCells(CGXGridCore* grid, const CGXRange& range, ROWCOL colLimit) {
  if (grid->GetFloatCellsMode() != 1) return;
  CGXRange cells;
  if (!BodyCells(grid, range, cells)) return;
  CGXGridParam* param = grid->GetParam();
  auto queue = [&](CObject* object) {
    auto* pool = static_cast<CGXDelayedRangePool*>(object);
    if (pool == nullptr) return;
    pool->AddRange(cells);
    // A limit of -1 means none. Otherwise the clamp is applied to the pool after the range has
    // been added.
    if (colLimit != static_cast<ROWCOL>(-1)) pool->ClampCols(colLimit);
  };
  // A change made outside printing is queued for both outputs, one made while printing only for
  // the printing pool. A pool that does not exist is passed over.
  if (!grid->IsPrinting()) queue(param->m_pFloatDelayedPool);
  queue(param->m_pPrintFloatDelayedPool);
}

BOOL CGXGridFloatCellsImp::GetFloatedCellsRange(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange& range) {
  // Set even when FALSE is returned, so a caller can go on with the single cell without testing
  // the result, as EvalFloatStart does.
  range.SetCells(row, col);
  if (grid->GetFloatCellsMode() == 0) return FALSE;
  CGXSpanCellPool* pool = SpanPool(grid);
  return pool != nullptr && pool->LookupSpan(row, col, range);
}

BOOL CGXGridFloatCellsImp::StoreFloatedCells(CGXGridCore* grid, ROWCOL top, ROWCOL left, ROWCOL bottom,
                                             ROWCOL right, BOOL set) {
  if (grid->GetFloatCellsMode() == 0) return FALSE;
  CGXSpanCellPool* pool = SpanPool(grid);
  return pool != nullptr && pool->StoreSpan(top, left, bottom, right, set);
}

BOOL CGXGridFloatCellsImp::SetFloatedCellsRange(CGXGridCore* grid, ROWCOL top, ROWCOL left, ROWCOL bottom,
                                                ROWCOL right, UINT flags) {
  CGXRange old(top, left);
  grid->GetFloatedCellsRange(top, left, old);
  // A single cell stands for "no span" and removes the stored one.
  const BOOL set = top != bottom || left != right;
  // Removing takes the old span's bounds, so that the whole of it goes.
  if (!(set ? StoreFloatedCells(grid, top, left, bottom, right, TRUE)
            : StoreFloatedCells(grid, old.top, old.left, old.bottom, old.right, FALSE)))
    return FALSE;
  // Delayed spans are evaluated while drawing, and asking for a redraw from there would start
  // another paint. Outside painting, the area covers the old and the new extent.
  if (grid->GetPaintContext() == nullptr)
    grid->RedrawWithFloatCells(CGXRange(top, left, std::max(old.bottom, bottom), std::max(old.right, right)), flags,
                               TRUE);
  return TRUE;
}

void CGXGridFloatCellsImp::RedrawWithFloatCells(CGXGridCore* grid, const CGXRange& range, UINT flags,
                                                BOOL sendHint) {
  // Sent before the lock is tested, so a locked redraw holds back only this grid's own drawing.
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawWithFloatCells(grid, range, flags);
  if (grid->GetParam() == nullptr || grid->GetParam()->m_bLockRedraw) return;
  CGXRange span(range.top, range.left);
  grid->GetFloatedCellsRange(range.top, range.left, span);
  grid->RedrawRowCol(range.top, range.left, std::max(range.bottom, span.bottom), std::max(range.right, span.right),
                     flags, FALSE);
}

void CGXGridFloatCellsImp::ExpandRange(CGXGridCore* grid, CGXRange& range) {
  if (grid->GetFloatCellsMode() == 0 || !range.IsCells() || !range.IsValid()) return;
  // The loops run over a copy because range grows while they work; cells gained through a span are
  // not walked in turn.
  const CGXRange walk = range;
  for (ROWCOL row = walk.top; row <= walk.bottom; ++row) {
    for (ROWCOL col = walk.left; col <= walk.right; ++col) {
      CGXRange span;
      if (!grid->GetFloatedCellsRange(row, col, span)) continue;
      CGXRange both;
      both.SetUnion(range, span);
      range = both;
      // Continues behind the span, since its other cells would give the same result. For columns 3
      // to 4 and a span from 2 to 6, the range becomes 2 to 6 and this row is finished.
      col = span.right;
      if (col == walk.right) break;
    }
    if (row == walk.bottom) break;
  }
}

// The screen's and the printing pool alike.
void CGXGridFloatCellsImp::AdjustAfterInsert(CGXGridCore* grid, BOOL rows, ROWCOL at, ROWCOL count) {
  CGXGridParam* param = grid->GetParam();
  if (grid->GetFloatCellsMode() == 0 || param == nullptr) return;
  for (CObject* pool : {param->m_pFloatSpanPool, param->m_pPrintFloatSpanPool})
    GXAdjustSpansAfterInsert(static_cast<CGXSpanCellPool*>(pool), TRUE, rows, at, count);
}

void CGXGridFloatCellsImp::AdjustAfterRemove(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to) {
  CGXGridParam* param = grid->GetParam();
  if (grid->GetFloatCellsMode() == 0 || param == nullptr) return;
  for (CObject* pool : {param->m_pFloatSpanPool, param->m_pPrintFloatSpanPool})
    GXAdjustSpansAfterRemove(static_cast<CGXSpanCellPool*>(pool), TRUE, rows, from, to);
}

void CGXGridFloatCellsImp::SetFloatCellsMode(CGXGridCore* grid, WORD mode, BOOL redraw) {
  CGXGridParam* param = grid->GetParam();
  // Setting the same mode again keeps the pools and their spans.
  if (param != nullptr && mode != param->m_wFloatCellsMode) {
    param->m_wFloatCellsMode = mode;
    // Spans and queued areas of the former mode are dropped and computed anew. Deleting a null
    // pool does no harm.
    delete param->m_pFloatSpanPool;
    delete param->m_pFloatDelayedPool;
    param->m_pFloatSpanPool = param->m_pFloatDelayedPool = nullptr;
    CGXAppData* app = GXGetAppData();
    if ((mode == 1 || mode == 2) && app->m_pSpanCellPoolImp != nullptr)
      param->m_pFloatSpanPool = app->m_pSpanCellPoolImp->Create();
    if (mode == 1 && app->m_pDelayedRangePoolImp != nullptr) {
      param->m_pFloatDelayedPool = app->m_pDelayedRangePoolImp->Create();
      // The new pool knows no spans yet, so the whole table is queued. This has to follow the
      // storing of mode and pool, as DelayFloatCells checks the mode and skips a missing pool.
      // Immediate mode gets its spans from later EvalFloatCells calls.
      grid->DelayFloatCells(CGXRange().SetTable());
    }
  }
  if (redraw) grid->Redraw(2, TRUE);
}

void CGXGridCore::EnableFloatCells() {
  // Repeated calls keep the first object, which is handed to the grid's automatic deletion.
  if (m_pFloatCellsImp == nullptr) {
    auto* object = new CGXGridFloatCellsImp;
    m_pFloatCellsImp = object;
    AddAutoDelete(object);
  }
  // SetFloatCellsMode creates its pools through factories in the application data and leaves the
  // pointers null without them, so this belongs before the mode is set.
  GXEnableSpanCellPool();
  GXEnableDelayedRangePool();
  EnableDrawSpannedCells();
  // Floating needs the text widths.
  EnableCalcSize();
}
