/*
 * Copies or moves a block of cells by handling the style objects in the data object's cell arrays
 * directly. The data class does the storing: a copy clones the styles, a move passes the pointers
 * on. The grid class wraps this with read-only checks, undo commands, the queueing of changed
 * blocks for floating and merged cells, and the redraw, and reaches the data through the Store
 * calls. Styles are owned by the cell or undo entry that holds them, so each hand-over must empty
 * the old place.
 */
#include "grid/features/GXDirectCopyMoveCellsImp.h"

#include <memory>

#include "grid/core/GXData.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXFeatureTexts.h"
#include "platform/dialogs/MessageBox.h"

IMPLEMENT_DYNAMIC(CGXDataUndoMoveCellsInfo, CObject)

CGXDataUndoMoveCellsInfo::~CGXDataUndoMoveCellsInfo() {
  // The entries own their styles. MoveCells clears the list after putting them back into cells, so
  // that they are not deleted twice.
  for (Entry& e : entries) delete e.style;
}

namespace {

// The block a range stands for: whole rows, columns or the table reach to
// the data object's last row and column.
CGXRange CellBlock(const CGXData& data, const CGXRange& range) {
  CGXRange block(range);
  // The lower limit of 1 keeps a block of at least one cell when the data object has no rows or
  // columns.
  block.ExpandToCells(1, 1, std::max<ROWCOL>(data.GetRowCount(), 1), std::max<ROWCOL>(data.GetColCount(), 1));
  return block;
}

CGXRange TargetOf(const CGXRange& block, ROWCOL destRow, ROWCOL destCol) {
  // Bounds are inclusive, hence the - 1: a block three rows high placed at row 5 covers 5..7.
  return CGXRange(destRow, destCol, destRow + block.GetHeight() - 1, destCol + block.GetWidth() - 1);
}

// The row array at a position, made when missing.
CGXStylePtrArray& RowArray(CGXStylePtrArrayPtrArray& cells, ROWCOL row) {
  CGXStylePtrArray* array = cells.RowAt(static_cast<int>(row));
  if (array == nullptr) {
    array = new CGXStylePtrArray;
    cells.SetAtGrow(static_cast<int>(row), array);
  }
  return *array;
}

// Takes the style out of a cell, leaving it empty.
CGXStyle* Detach(CGXStylePtrArrayPtrArray& cells, ROWCOL row, ROWCOL col) {
  CGXStylePtrArray* array = cells.RowAt(static_cast<int>(row));
  CGXStyle* style = array != nullptr ? array->StyleAt(static_cast<int>(col)) : nullptr;
  // The cell must forget the pointer, because the caller now owns the style.
  if (style != nullptr) array->SetAt(static_cast<int>(col), nullptr);
  return style;
}

void Put(CGXStylePtrArrayPtrArray& cells, ROWCOL row, ROWCOL col, CGXStyle* style) {
  CGXStylePtrArray& array = RowArray(cells, row);
  // The cell takes ownership of the new style, so the one it held is freed first.
  delete array.StyleAt(static_cast<int>(col));
  array.SetAtGrow(static_cast<int>(col), style);
}

BOOL RecordsUndo(CGXGridCore* grid) {
  // Reads the parameter object unchecked; both callers have made sure that it exists.
  return grid->m_pCommandFactory != nullptr && grid->GetParam()->m_bUndoEnabled;
}

}  // namespace

// ------------------------------------------------------------- the data

// A block copied onto an overlapping place reads its cells as they were
// before the copy, as a paste of the same block does: the source is taken
// whole before anything is written.
BOOL CGXDataCopyMoveCellsImp::CopyCells(CGXData& data, const CGXRange& range, DWORD destRow, DWORD destCol) {
  const CGXRange block = CellBlock(data, range);
  // A copy onto itself changes nothing and counts as done.
  if (destRow == block.top && destCol == block.left) return TRUE;
  CGXStylePtrArrayPtrArray& cells = data.CellsRef();
  const ROWCOL height = block.GetHeight(), width = block.GetWidth();
  std::vector<std::unique_ptr<CGXStyle>> copies(static_cast<std::size_t>(height) * width);
  std::vector<bool> hasRow(height);
  for (ROWCOL i = 0; i < height; ++i) {
    const CGXStylePtrArray* source = cells.RowAt(static_cast<int>(block.top + i));
    hasRow[i] = source != nullptr;
    if (source == nullptr) continue;
    for (ROWCOL j = 0; j < width; ++j)
      if (const CGXStyle* style = source->StyleAt(static_cast<int>(block.left + j)))
        copies[i * width + j].reset(style->Clone());
  }
  for (ROWCOL i = 0; i < height; ++i) {
    const ROWCOL row = destRow + i;
    // Neither side has a row here, so there is nothing to copy or clear and no row array needs to
    // be made.
    if (row >= static_cast<ROWCOL>(cells.GetSize()) && !hasRow[i]) continue;
    CGXStylePtrArray& target = RowArray(cells, row);
    for (ROWCOL j = 0; j < width; ++j) {
      const int col = static_cast<int>(destCol + j);
      std::unique_ptr<CGXStyle>& copy = copies[i * width + j];
      if (copy == nullptr && col >= target.GetSize()) continue;  // empty stays empty
      // An empty source cell gets this far when the target row reaches the column; its null
      // pointer then clears the target cell.
      delete target.StyleAt(col);
      target.SetAtGrow(col, copy.release());
    }
  }
  return TRUE;
}

BOOL CGXDataCopyMoveCellsImp::MoveCells(CGXData& data, const CGXRange& range, DWORD destRow, DWORD destCol,
                                        CObject*& undo, BOOL createUndo, int) {
  const CGXRange block = CellBlock(data, range);
  CGXStylePtrArrayPtrArray& cells = data.CellsRef();
  const ROWCOL height = block.GetHeight(), width = block.GetWidth();
  // 1: the moved styles leave their cells.
  std::vector<CGXDataUndoMoveCellsInfo::Entry> moved;
  // Detaching first matters when the places overlap: moving rows 1..3 to row 2, the styles of rows
  // 2 and 3 have already left, so step 2 does not take them for overwritten ones.
  for (ROWCOL i = 0; i < height; ++i)
    for (ROWCOL j = 0; j < width; ++j)
      if (CGXStyle* style = Detach(cells, block.top + i, block.left + j))
        moved.push_back({destRow + i, destCol + j, style});
  // 2: what lay at the target is kept for undo or dropped.
  std::vector<CGXDataUndoMoveCellsInfo::Entry> overwritten;
  for (ROWCOL i = 0; i < height; ++i) {
    // The target row is made even when no style arrives in it.
    RowArray(cells, destRow + i);
    for (ROWCOL j = 0; j < width; ++j) {
      CGXStyle* style = Detach(cells, destRow + i, destCol + j);
      if (style == nullptr) continue;
      if (createUndo) overwritten.push_back({destRow + i, destCol + j, style});
      else delete style;
    }
  }
  // 3: the moved styles arrive.
  for (const auto& e : moved) Put(cells, e.row, e.col, e.style);
  // 4: undoing a move puts back what that move had overwritten.
  auto* info = dynamic_cast<CGXDataUndoMoveCellsInfo*>(undo);
  if (info != nullptr) {
    // Must follow step 3: the block has gone back by now, and the cells it vacated get their
    // former styles.
    for (const auto& e : info->entries) Put(cells, e.row, e.col, e.style);
    info->entries.clear();
  }
  // 5
  if (createUndo) {
    if (info == nullptr) {
      delete undo;  // an object of another kind carries nothing for us
      info = new CGXDataUndoMoveCellsInfo;
      undo = info;
    }
    // What this move overwrote replaces the entries just used, so the same object can serve the
    // opposite move.
    info->entries = std::move(overwritten);
  }
  return TRUE;
}

// ------------------------------------------------------------- the grid

BOOL CGXGridDirectCopyMoveCellsImp::StoreCopyCells(CGXGridCore* grid, const CGXRange& range, ROWCOL destRow,
                                                   ROWCOL destCol) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  // Without a data object there is nothing to store, which counts as success.
  return data == nullptr || data->StoreCopyCells(range, destRow, destCol);
}

BOOL CGXGridDirectCopyMoveCellsImp::StoreMoveCells(CGXGridCore* grid, const CGXRange& range, ROWCOL destRow,
                                                   ROWCOL destCol, CObject*& undoInfo, BOOL createUndo,
                                                   int commandMode) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  return data == nullptr || data->StoreMoveCells(range, destRow, destCol, undoInfo, createUndo, commandMode);
}

BOOL CGXGridDirectCopyMoveCellsImp::CopyCells(CGXGridCore* grid, const CGXRange& range, ROWCOL destRow,
                                              ROWCOL destCol, UINT flags) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || grid->IsReadOnly()) return FALSE;
  CGXData* data = param->GetData();
  const CGXRange block = data != nullptr ? CellBlock(*data, range) : range;
  const CGXRange target = TargetOf(block, destRow, destCol);

  // From here on, each early exit must roll back the transaction.
  grid->BeginTrans(GXFeatureText(20178));
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20178));
  CGXAbstractLongOperationImp* longOp = GXGetAppData()->m_pLongOperationImp;
  if (longOp != nullptr) longOp->rollbackPossible = TRUE;

  const BOOL undo = RecordsUndo(grid);
  CObArray* styles = nullptr;
  // Only OK goes on: a box nobody answered gives neither OK nor Cancel.
  auto tooLarge = [] { return AfxMessageBox(GXFeatureText(20082), MB_OKCANCEL) == IDOK; };
  if (undo) {
    // Undo needs the target's old styles, collected before the copy. A target over 32767 rows or
    // columns is not collected, so 40000 rows of one column already bring up the question; OK
    // continues without undo. The product is formed in 64 bits because 70000 by 70000 would wrap
    // in 32.
    const ROWCOL h = target.GetHeight(), w = target.GetWidth();
    if (static_cast<unsigned long long>(h) * w >= 0x7FFFFFFFull || h > 32767 || w > 32767) {
      if (!tooLarge()) {
        grid->Rollback();
        return FALSE;
      }
    } else {
      try {
        styles = grid->CollectRangeStyles(target, grid->m_nDefaultStoreKind, &scope);
      } catch (CMemoryException* e) {
        // Running out of memory asks the same question as a target that is too large; OK leaves
        // `styles` null.
        e->Delete();
        if (!tooLarge()) {
          grid->Rollback();
          return FALSE;
        }
      } catch (CUserException* e) {
        // A user exception ends the copy before any cell was changed.
        e->Delete();
        grid->Rollback();
        return FALSE;
      }
    }
  }

  grid->FreeObjectCache();
  grid->PrepareChangeRange(target);
  // The old setting is put back right after the store, whether or not it succeeded.
  const BOOL oldDataUndo = grid->EnableDataUndo(undo);
  const BOOL copied = grid->StoreCopyCells(block, destRow, destCol);
  grid->EnableDataUndo(oldDataUndo);

  if (copied) {
    grid->CommitTrans();
    grid->DelayFloatCells(target);
    grid->DelayMergeCells(target);
    grid->SetModifiedFlag(TRUE);
    CObject* dataUndo = grid->GetDataUndoInfo();
    if (styles != nullptr) {
      // The data object's undo information rides along behind the cell slots: for a target of 2 by
      // 3 cells it goes to index 6.
      if (dataUndo != nullptr) styles->SetAtGrow(static_cast<int>(target.GetHeight() * target.GetWidth()), dataUndo);
      grid->AddCommand(grid->m_pCommandFactory->CreateSetStyleRangeCmd(target, grid->m_nDefaultStoreKind, styles),
                       CGXGridCore::kRecordUndo);
    } else {
      // With no command to carry it, the information is freed here.
      delete dataUndo;
    }
  } else {
    // No command took the collected styles, so both the objects and their array are freed.
    if (styles != nullptr) {
      GXDeletePtrArrayObjects(*styles);
      delete styles;
    }
    grid->DiscardDataUndoInfo();
    grid->Rollback();
  }
  // Runs after a failed store too, so that the screen matches the data again.
  grid->RunDataRecalc(FALSE);
  grid->Redraw(flags);
  return copied;
}

BOOL CGXGridDirectCopyMoveCellsImp::MoveCells(CGXGridCore* grid, const CGXRange& range, ROWCOL destRow,
                                              ROWCOL destCol, CObject* undoInfo, UINT flags, int commandMode) {
  // This method owns the undo information it is given, so the early return below frees it.
  std::unique_ptr<CObject> owned(undoInfo);
  CGXGridParam* param = grid->GetParam();
  CGXData* data = param != nullptr ? param->GetData() : nullptr;
  if (data == nullptr || grid->IsReadOnly()) return FALSE;
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20179));
  const CGXRange block = CellBlock(*data, range);
  const CGXRange target = TargetOf(block, destRow, destCol);
  grid->FreeObjectCache();
  // Both blocks are prepared, since the move empties one and fills the other.
  grid->PrepareChangeRange(target);
  grid->PrepareChangeRange(block);
  const BOOL createUndo = RecordsUndo(grid) && commandMode != CGXGridCore::kNoUndo;
  // The store call may replace or free the object through its reference parameter, so a smart
  // pointer must not hold it meanwhile.
  CObject* info = owned.release();
  const BOOL moved = grid->StoreMoveCells(block, destRow, destCol, info, createUndo, commandMode);
  if (moved) {
    grid->DelayFloatCells(target);
    grid->DelayMergeCells(target);
    // The vacated cells are queued as well, since losing their content can change how cells float
    // or merge there.
    grid->DelayFloatCells(block);
    grid->DelayMergeCells(block);
    grid->SetModifiedFlag(TRUE);
    if (createUndo) {
      grid->AddCommand(grid->m_pCommandFactory->CreateMoveCellsCmd(block, destRow, destCol, info), commandMode);
      // The command has the information now; null makes the delete below do nothing.
      info = nullptr;
    }
  }
  // Information no command took (a rollback, or undo switched off) is freed.
  delete info;
  grid->RunDataRecalc(FALSE);
  grid->Redraw(flags);
  return moved;
}
