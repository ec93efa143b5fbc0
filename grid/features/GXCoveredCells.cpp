/*
 * Keeps the blocks of covered cells in two forms that must agree: a list of extents in the
 * parameter object, and a pool that maps each cell to its block's list position for quick lookup.
 * A change goes through SetCoveredCells, which stores it by way of the grid, refreshes the old and
 * new extents together and files a command with the old extent. Blocks may not overlap, and a
 * one-cell extent stands for no block at all. Before rows or columns are removed, PrepareRemove
 * cuts or drops the blocks they touch inside one transaction.
 */
#include "grid/features/GXCoveredCells.h"

#include <algorithm>

#include "grid/core/GXGridCore.h"
#include "grid/features/GXCommandFactory.h"
#include "grid/features/GXFeatureTexts.h"

namespace {

// Rows and columns at or beyond this value are refused before the pool is asked or grown.
constexpr ROWCOL kLimit = 0x7FFFFFFF;

}  // namespace

// ------------------------------------------------------------------ pool

POSITION CGXCoveredCellPool::Lookup(ROWCOL row, ROWCOL col) const {
  // Lines grow only as far as blocks need, so a cell outside the stored sizes simply has no block.
  if (row >= lines_.size()) return nullptr;
  const std::vector<POSITION>& line = lines_[row];
  return col < line.size() ? line[col] : nullptr;
}

// Writes a block's position into its cells, or erases it when pos is null. The result tells
// whether any line was touched. A one-cell block is never entered, since it covers nothing.
BOOL CGXCoveredCellPool::Store(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, POSITION pos) {
  if (pos != nullptr && top == bottom && left == right) return FALSE;
  BOOL changed = FALSE;
  for (ROWCOL row = top; row <= bottom; ++row) {
    if (pos == nullptr) {
      // Lines are stored without gaps, so once one row is missing all later ones are too.
      if (row >= lines_.size()) break;
      std::vector<POSITION>& line = lines_[row];
      const POSITION old = left < line.size() ? line[left] : nullptr;
      if (old != nullptr) {
        // Erasing follows the run of equal positions from the left edge and does not consult
        // right, so a neighbouring block in the same line is left alone.
        for (ROWCOL col = left; col < line.size() && line[col] == old; ++col) line[col] = nullptr;
        changed = TRUE;
      }
    } else {
      if (row >= lines_.size()) lines_.resize(static_cast<std::size_t>(row) + 1);
      std::vector<POSITION>& line = lines_[row];
      const POSITION old = left < line.size() ? line[left] : nullptr;
      // Another block's first cell stops the write. StoreCoveredCells rules this out beforehand
      // with its overlap check.
      if (old != nullptr && old != pos) return changed;
      if (line.size() <= right) line.resize(static_cast<std::size_t>(right) + 1, nullptr);
      for (ROWCOL col = left; col <= right; ++col) line[col] = pos;
      // The old, wider extent of this block.
      for (ROWCOL col = right + 1; col < line.size() && line[col] == pos; ++col) line[col] = nullptr;
      changed = TRUE;
    }
    // Leaves before the increment, which could otherwise pass the largest ROWCOL value and keep
    // the loop going.
    if (row == bottom) break;
  }
  return changed;
}

CObject* CGXCoveredCellPoolImp::CreatePool(CGXGridParam&) { return new CGXCoveredCellPool; }

// Discards the pool's content and refills it from the list. The entries are list positions, so
// they hold only as long as those list nodes do.
void CGXCoveredCellPoolImp::RebuildPool(CObject* object, CGXRangeList& covered) {
  auto* pool = dynamic_cast<CGXCoveredCellPool*>(object);
  if (pool == nullptr) return;
  pool->RemoveAll();
  for (POSITION pos = covered.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on, so the position of the current block is saved first.
    const POSITION at = pos;
    const CGXRange* range = covered.GetNext(pos);
    pool->Store(range->top, range->left, range->bottom, range->right, at);
  }
}

// ------------------------------------------------------------ the feature

namespace {

CGXCoveredCellPool* PoolOf(CGXGridParam* param) {
  if (param == nullptr) return nullptr;
  // Has the parameter object provide the pool before it is read; callers still handle a null
  // result.
  param->EnsureCoveredCellPool();
  return dynamic_cast<CGXCoveredCellPool*>(param->m_pCoveredCellPool);
}

// Whether any block but `except` shares a cell with the rectangle.
BOOL OverlapsOtherBlock(const CGXRangeList& list, const CGXRange& rect, POSITION except) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const POSITION at = pos;
    const CGXRange* block = list.GetNext(pos);
    if (at == except) continue;
    // Edges are inclusive: rows 2 to 4 and rows 4 to 6 share row 4. Both directions must overlap
    // for the blocks to meet.
    if (block->top <= rect.bottom && rect.top <= block->bottom && block->left <= rect.right &&
        rect.left <= block->right)
      return TRUE;
  }
  return FALSE;
}

}  // namespace

// Copies the extent into the caller's range and returns its address, so the result stays valid
// when the list changes later. Null means the cell is in no block.
CGXRange* CGXGridCoveredCellsImp::GetCoveredCells(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXRange& range) {
  if (row >= kLimit || col >= kLimit) return nullptr;
  CGXGridParam* param = grid->GetParam();
  CGXCoveredCellPool* pool = PoolOf(param);
  if (pool == nullptr) return nullptr;
  const POSITION pos = pool->Lookup(row, col);
  if (pos == nullptr) return nullptr;
  range = *param->m_CoveredCellsList.GetAt(pos);
  return &range;
}

// Changes the list and the pool together, without repainting or recording undo. FALSE means
// nothing was stored: the cell is out of range, the grid is read-only, the block is unchanged or
// it would collide with another.
BOOL CGXGridCoveredCellsImp::StoreCoveredCells(CGXGridCore* grid, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                               BOOL set) {
  if (bottom >= kLimit || right >= kLimit) return FALSE;
  CGXGridParam* param = grid->GetParam();
  CGXCoveredCellPool* pool = PoolOf(param);
  if (pool == nullptr) return FALSE;
  const CGXStyle& standard = grid->GetStandardStyle();
  // While the guard is on, a read-only grid or a read-only standard style blocks both setting and
  // removing.
  if (param->m_bReadOnlyGuard &&
      (grid->IsReadOnly() || (standard.GetIncludeReadOnly() && standard.GetReadOnly())))
    return FALSE;
  CGXRangeList& list = param->m_CoveredCellsList;
  try {
    const POSITION pos = pool->Lookup(top, left);
    if (!set) {
      if (pos == nullptr) return FALSE;
      // Works on a copy, because the list entry goes away below. Only the block's top left cell
      // may be used to remove it.
      const CGXRange block = *list.GetAt(pos);
      if (block.top != top || block.left != left) return FALSE;
      // The pool is cleared while the list node still exists, so no cell is left pointing at a
      // deleted position.
      pool->Store(block.top, block.left, block.bottom, block.right, nullptr);
      list.DeleteAt(pos);
      return TRUE;
    }
    const CGXRange rect(std::min(top, bottom), std::min(left, right), std::max(top, bottom), std::max(left, right));
    if (pos != nullptr) {
      CGXRange* block = list.GetAt(pos);
      if (block->top != top || block->left != left) return FALSE;  // starts inside another block
      if (*block == rect) return FALSE;
      // Blocks never overlap: the whole new extent is checked before the
      // pool or the list change.
      if (OverlapsOtherBlock(list, rect, pos)) return FALSE;
      // The old extent must be erased before it is overwritten. If rows 2 to 5 shrank to 2 to 3
      // without this, rows 4 and 5 would still point at the block. The list position itself stays
      // the same.
      pool->Store(block->top, block->left, block->bottom, block->right, nullptr);
      *block = rect;
      pool->Store(rect.top, rect.left, rect.bottom, rect.right, pos);
      return TRUE;
    }
    if (OverlapsOtherBlock(list, rect, nullptr)) return FALSE;
    const POSITION added = list.AddTail(new CGXRange(rect));
    pool->Store(rect.top, rect.left, rect.bottom, rect.right, added);
    return TRUE;
  } catch (CMemoryException* e) {
    // An MFC exception caught by pointer is released through its own Delete.
    e->Delete();
    return FALSE;
  }
}

BOOL CGXGridCoveredCellsImp::SetCoveredCells(CGXGridCore* grid, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                             UINT flags, int commandMode) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  CGXRange old;
  // Without a block the old extent is the cell itself. Covering 2,3 to 4,5 then records 2,3 to
  // 2,3, which a replay reads as a removal.
  ROWCOL oldBottom = top, oldRight = left;
  if (grid->GetCoveredCellsRowCol(top, left, old) != nullptr) oldBottom = old.bottom, oldRight = old.right;
  const BOOL remove = top == bottom && left == right;
  if (!grid->StoreCoveredCellsRowCol(top, left, bottom, right, !remove)) return FALSE;
  // Spans both extents: shrinking 2,2 to 5,5 down to 2,2 to 3,3 still refreshes up to 5,5, where
  // cells have become visible again.
  CGXRange update(top, left, std::max(bottom, oldBottom), std::max(right, oldRight));
  grid->DelayFloatCells(update);
  grid->DelayMergeCells(update);
  grid->UpdateCoveredCellsRowCol(update.top, update.left, update.bottom, update.right, flags, TRUE);
  CGXCommandFactory* factory = GXGetCommandFactory(grid);
  // The command is filed only after the store succeeded, so a refused change leaves no undo step.
  if (factory != nullptr && commandMode != CGXGridCore::kNoUndo && param->m_bUndoEnabled) {
    grid->AddCommand(factory->CreateSetCoveredCellsCmd(top, left, oldBottom, oldRight), commandMode);
    if (commandMode == CGXGridCore::kAsUndo || commandMode == CGXGridCore::kAsRedo)
      grid->ShowUndoneCell(top, left, TRUE);
  }
  return TRUE;
}

void CGXGridCoveredCellsImp::RedrawCoveredCells(CGXGridCore* grid, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                                UINT flags, BOOL sendHint) {
  // Hints go out before the lock is checked, so a locked redraw here does not hold them back.
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawWithCoveredCells(grid, top, left, bottom, right, flags);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_bLockRedraw) return;
  CGXRange block;
  // The area grows to the block's far edges, since the block paints as one cell. A current cell
  // hidden inside it moves to the given corner.
  if (grid->GetCoveredCellsRowCol(top, left, block) != nullptr) {
    bottom = std::max(bottom, block.bottom);
    right = std::max(right, block.right);
    ROWCOL row = 0, col = 0;
    if (grid->GetCurrentCell(row, col) && block.IsCellInRange(row, col) && (row != top || col != left))
      grid->SetCurrentCell(top, left, flags | 8);
  }
  grid->RedrawRowCol(top, left, bottom, right, flags, FALSE);
}

// Widens the range until the blocks met on the walk fit in it. The loops read the live bounds, so
// added cells are visited too: 2,2 to 3,3 with a block 3,3 to 5,4 becomes 2,2 to 5,4, and the walk
// goes on to row 5.
void CGXGridCoveredCellsImp::ExpandRange(CGXGridCore* grid, CGXRange& range) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_CoveredCellsList.IsEmpty() || !range.IsValid()) return;
  CGXRange block;
  for (ROWCOL row = range.top; row <= range.bottom; ++row) {
    for (ROWCOL col = range.left; col <= range.right; ++col) {
      if (grid->GetCoveredCellsRowCol(row, col, block) != nullptr) {
        // SetUnion writes into range, so it is given a copy of range as its operand. The column
        // then jumps to the block's right edge.
        range.SetUnion(CGXRange(range), block);
        col = block.right;
      }
      if (col >= range.right) break;
    }
    if (row >= range.bottom) break;
  }
}

BOOL CGXGridCoveredCellsImp::PrepareRemoveRows(CGXGridCore* grid, ROWCOL from, ROWCOL to, UINT& flags,
                                               int commandMode) {
  return PrepareRemove(grid, TRUE, from, to, flags, commandMode);
}

BOOL CGXGridCoveredCellsImp::PrepareRemoveCols(CGXGridCore* grid, ROWCOL from, ROWCOL to, UINT& flags,
                                               int commandMode) {
  return PrepareRemove(grid, FALSE, from, to, flags, commandMode);
}

// Serves rows and columns alike; rows chooses which edges count. It acts only when a new change is
// being recorded, because a replay already has these block changes as commands of their own.
BOOL CGXGridCoveredCellsImp::PrepareRemove(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, UINT& flags,
                                           int commandMode) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || commandMode != CGXGridCore::kRecordUndo) return FALSE;
  const BOOL oldLock = param->m_bLockRedraw;
  // Each step below would repaint by itself; the lock holds that back until all blocks are
  // adjusted.
  param->m_bLockRedraw = TRUE;
  grid->BeginTrans(GXFeatureText(rows ? 20145 : 20146));
  // The blocks change while we go: work on a copy of their extents.
  std::vector<CGXRange> blocks;
  for (POSITION pos = param->m_CoveredCellsList.GetHeadPosition(); pos != nullptr;)
    blocks.push_back(*param->m_CoveredCellsList.GetNext(pos));
  BOOL changed = FALSE;
  for (const CGXRange& b : blocks) {
    const ROWCOL start = rows ? b.top : b.left, end = rows ? b.bottom : b.right;
    // The block starts before the removed part and ends inside it. Removing rows 5 to 8 turns a
    // block on rows 2 to 6 into rows 2 to 4. As start is below from, from - 1 never lies before
    // the block. If one cell remains, the second call leaves it uncovered.
    if (start < from && end >= from && end <= to) {
      grid->SetCoveredCellsRowCol(b.top, b.left, b.top, b.left, flags, CGXGridCore::kRecordUndo);
      if (rows) {
        grid->SetCoveredCellsRowCol(b.top, b.left, from - 1, b.right, flags, CGXGridCore::kRecordUndo);
      } else {
        grid->SetCoveredCellsRowCol(b.top, b.left, b.bottom, from - 1, flags, CGXGridCore::kRecordUndo);
      }
      changed = TRUE;
    } else if (start >= from && start <= to) {
      // A block that starts inside the removed part loses its cover entirely, even if it reaches
      // further. Blocks that span the whole part or lie outside it are not touched here.
      grid->SetCoveredCellsRowCol(b.top, b.left, b.top, b.left, flags, CGXGridCore::kRecordUndo);
      changed = TRUE;
    }
  }
  // The caller's update flags are replaced only if a block changed; otherwise they come back as
  // given.
  if (changed) flags = 1;
  param->m_bLockRedraw = oldLock;
  grid->CommitTrans();
  return changed;
}
