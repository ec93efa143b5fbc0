// Row and column counts, inserting and removing rows and columns, frozen
// and header rows and columns, the first scrolling row and column and the
// mapping between absolute and on-screen positions.
#include <algorithm>

#include "grid/cells/GXControl.h"
#include "grid/core/GXGridAxis.h"
#include "grid/core/GXGridFeatures.h"
#include "grid/core/GXToolTipProxy.h"
#include "grid/core/GXGridCore.h"

namespace {

// The largest index serves as a marker: in LastVisible it means that the value must be worked out
// again, and the client mappings hand it back unchanged.
constexpr ROWCOL kNone = static_cast<ROWCOL>(-1);

}  // namespace

// ------------------------------------------------------------------ counts

BOOL GXGridAxis::SetCount(ROWCOL n, UINT flags) {
  const ROWCOL c = Count();
  // The count changes at the end only: going from 10 to 7 removes 8 to 10, and going from 7 to 10
  // inserts 3 at 8. An equal count succeeds without touching anything.
  if (n < c) return rows ? g.RemoveRows(n + 1, c, flags, 0) : g.RemoveCols(n + 1, c, flags, 0);
  if (n > c) {
    return rows ? g.InsertRows(c + 1, n - c, nullptr, nullptr, nullptr, 0, flags, 0)
                : g.InsertCols(c + 1, n - c, nullptr, nullptr, nullptr, 0, flags, 0);
  }
  return TRUE;
}

// Only the data and the remembered sizes are dealt with here. Unlike StoreInsert and StoreRemove,
// nothing shifts the selection, covered cells, hidden bits or size keys, and the view waits for
// UpdateCount.
BOOL GXGridAxis::StoreCount(ROWCOL n) {
  CGXData* data = g.m_pParam ? g.m_pParam->GetData() : nullptr;
  if (g.Guarded() || data == nullptr) return FALSE;
  if (!(rows ? data->StoreRowCount(n) : data->StoreColCount(n))) return FALSE;
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  return TRUE;
}

void GXGridAxis::UpdateCount(ROWCOL oldCount, UINT flags) {
  // A current cell beyond the new end is given up before the redraw lock is tested, so it never
  // outlives its row or column while drawing is locked.
  if (g.m_bCurrentCell && CurrentIndex() > Count()) g.ResetCurrentCell(FALSE);
  if (g.m_pParam == nullptr || g.m_pParam->m_bLockRedraw) return;
  // Everything up to the smaller count is unchanged. Going from 10 rows to 7 gives 7, and only the
  // area below row 7 needs painting.
  const ROWCOL first = std::min(oldCount, Count());
  g.ResetLastVisible();
  if (g.m_pTooltipProxy != nullptr) g.m_pTooltipProxy->Reset();
  if ((flags & 7) == 0) return;
  g.UpdateScrollbars();
  if (!g.m_bInitDone || g.m_pGridWnd == nullptr || g.m_pGridWnd->m_hWnd == nullptr) return;
  BOOL lastShown = FALSE;
  // When the last index in view lies before the first change, the change is off screen and nothing
  // is invalidated.
  if (LastInView(&lastShown) < first) return;
  const CRect rect = rows ? g.CalcRectBelowRow(first) : g.CalcRectRightOfCol(first);
  g.m_pGridWnd->InvalidateRect(&rect, TRUE);
  if (flags & 2) g.UpdateUnlessKeysWait();
}

// Row and column methods share one body in GXGridAxis; true selects rows and false columns.
BOOL CGXGridCore::SetRowCount(ROWCOL count, UINT flags) { return GXGridAxis{*this, true}.SetCount(count, flags); }
BOOL CGXGridCore::SetColCount(ROWCOL count, UINT flags) { return GXGridAxis{*this, false}.SetCount(count, flags); }
BOOL CGXGridCore::StoreRowCount(ROWCOL count) { return GXGridAxis{*this, true}.StoreCount(count); }
BOOL CGXGridCore::StoreColCount(ROWCOL count) { return GXGridAxis{*this, false}.StoreCount(count); }
void CGXGridCore::UpdateRowCount(ROWCOL oldCount, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.UpdateCount(oldCount, flags);
  // This grid is brought up to date first. The hint follows even if a redraw lock or missing
  // window kept this one from painting.
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateChangedRowCount(this, oldCount, flags);
}
void CGXGridCore::UpdateColCount(ROWCOL oldCount, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.UpdateCount(oldCount, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateChangedColCount(this, oldCount, flags);
}

// -------------------------------------------------------- insert and remove

// A control bound to the current cell still names the cell's old position:
// bind it to the new one, so that an edit goes where the cell went.
void GXGridAxis::RebindCurrentCellControl() {
  CGXControl* control = g.GetCurrentCellControl();
  // An uninitialized control is bound to no cell, so there is nothing to move.
  if (control == nullptr || !control->IsInitialized()) return;
  // The callers must have shifted the current index already, since the new binding is read from
  // these members.
  control->Init(g.m_nCurrentRow, g.m_nCurrentCol);
}

// Order matters here: the pending edit is stored, undo material is collected while the old
// contents still exist, covered cells are cut back, and only then does the data change. The view
// update follows, and the undo command is filed last. FALSE means that the removal did not take
// place.
BOOL GXGridAxis::Remove(ROWCOL from, ROWCOL to, UINT flags, int commandMode) {
  if (g.m_pParam == nullptr) return FALSE;
  // A pending edit goes into its own cell before the rows move under it.
  if (!g.TransferCurrentCell(TRUE, 2, TRUE)) return FALSE;
  CGXFrameStateSaver frame(&g);
  CGXLongOperation scope;
  scope.SetStatusText(g.m_pAppData->m_texts[rows ? 6 : 7]);
  // The bounds may come in either order and are clipped to the count. With 10 rows, 12 to 5
  // becomes 5 to 10, while 11 to 12 leaves nothing and fails.
  if (to < from) std::swap(from, to);
  to = std::min(to, Count());
  if (to < from) return FALSE;
  const bool records = Records(commandMode);
  CObArray* cellStyles = nullptr;
  CObArray* baseStyles = nullptr;
  // The removed styles must be read now, since they go with the data. The arrays belong to this
  // method until an undo command takes them over.
  if (records && !(rows ? g.m_pCommandFactory->CollectRemovedRows(&g, from, to, cellStyles, baseStyles)
                         : g.m_pCommandFactory->CollectRemovedCols(&g, from, to, cellStyles, baseStyles)))
    return FALSE;
  // The extra one counts header index 0, so five columns make a cross count of 6.
  const ROWCOL count = to - from + 1, cross = CrossCount() + 1;
  // No return follows from here on, so the transaction opened here always reaches CommitTrans at
  // the end.
  if (commandMode == CGXGridCore::kRecordUndo) g.BeginTrans(g.m_pAppData->m_texts[rows ? 6 : 7]);
  // Covered blocks reaching into the removed rows are cut back first.
  if (g.m_pCoveredCellsImp != nullptr) {
    if (rows) {
      g.m_pCoveredCellsImp->PrepareRemoveRows(&g, from, to, flags, commandMode);
    } else {
      g.m_pCoveredCellsImp->PrepareRemoveCols(&g, from, to, flags, commandMode);
    }
  }
  // The sizes of the removed rows travel with the undo command, and let the
  // optimized update move what stays instead of repainting it.
  int* sizes = nullptr;
  // Without undo the sizes are saved only for flags of exactly 2, with redraw unlocked and at
  // least two indexes left after the block: with 10 rows it must end at row 8 or before. Otherwise
  // the pointer stays null.
  if (records || (flags == 2 && !g.m_pParam->m_bLockRedraw && to + 1 < Count())) {
    sizes = new int[count];
    GetSizes(from, to, sizes);
  }
  // This runs only when no command was made. A command receives these pointers, so freeing them
  // here as well would delete them twice.
  auto freeUndo = [&] {
    delete[] sizes;
    for (CObArray* array : {cellStyles, baseStyles}) {
      if (array == nullptr) continue;
      GXDeletePtrArrayObjects(*array);
      delete array;
    }
  };
  // The data source collects undo information just for the store call, and the earlier setting is
  // restored at once whether or not the store succeeds.
  const BOOL oldDataUndo = g.EnableDataUndo(g.m_pParam->m_bUndoEnabled && commandMode != CGXGridCore::kNoUndo);
  const BOOL stored = rows ? g.StoreRemoveRows(from, to, FALSE) : g.StoreRemoveCols(from, to, FALSE);
  g.EnableDataUndo(oldDataUndo);
  if (stored) {
    if (rows) {
      g.UpdateRemoveRows(from, to, sizes, flags, TRUE);
    } else {
      g.UpdateRemoveCols(from, to, sizes, flags, TRUE);
    }
    CGXCommand* command = nullptr;
    if (records) {
      if (CObject* info = g.GetDataUndoInfo()) {
        if (cellStyles != nullptr) {
          // The undo information of the data sits just past the styles. Two rows with a cross
          // count of 6 use indexes 0 to 11, so it goes to 12, where Insert looks for it.
          cellStyles->SetAtGrow(static_cast<int>(count * cross), info);
        } else {
          // Without a style array nothing can carry the information to the command, so it is
          // deleted here.
          delete info;
        }
      }
      command = rows ? g.m_pCommandFactory->CreateInsertRowsCmd(from, count, sizes, cellStyles, baseStyles, cross)
                     : g.m_pCommandFactory->CreateInsertColsCmd(from, count, sizes, cellStyles, baseStyles, cross);
    } else {
      g.DiscardDataUndoInfo();
    }
    if (command != nullptr) {
      // The command now holds the sizes and styles, which is why freeUndo is skipped on this
      // branch.
      File(command, commandMode, rows ? from : g.m_nTopRow, rows ? g.m_nLeftCol : from);
    } else {
      freeUndo();
    }
    g.m_pParam->m_SelRects.DeleteAll();
    g.RecalcAndRedraw(TRUE, nullptr, TRUE);
  } else {
    g.DiscardDataUndoInfo();
    freeUndo();
  }
  if (commandMode == CGXGridCore::kRecordUndo) g.CommitTrans();
  return stored;
}

BOOL GXGridAxis::Insert(ROWCOL at, ROWCOL count, int* sizes, CObArray* cellStyles, CObArray* baseStyles,
                        ROWCOL cross, UINT flags, int commandMode) {
  // The sizes and style arrays may be null, and this method does not free them. They usually come
  // from a removal being undone, laid out as Remove left them.
  if (g.m_pParam == nullptr) return FALSE;
  CGXLongOperation scope;
  scope.SetStatusText(g.m_pAppData->m_texts[rows ? 10 : 11]);
  // The pending edit is stored while the cell still has its old position. A refusal ends the
  // insert before a transaction is opened.
  if (!g.TransferCurrentCell(TRUE, 2, TRUE)) return FALSE;
  CGXFrameStateSaver frame(&g);
  if (commandMode == CGXGridCore::kRecordUndo) g.BeginTrans(g.m_pAppData->m_texts[rows ? 10 : 11]);
  CObject* dataUndo = nullptr;
  const DWORD undoIndex = count * cross;
  // An array longer than count times cross carries the data's own undo information at that index,
  // as written by Remove.
  if (cellStyles != nullptr && static_cast<DWORD>(cellStyles->GetSize()) > undoIndex)
    dataUndo = cellStyles->GetAt(static_cast<int>(undoIndex));
  // The undo information is applied in two steps, with TRUE before the insert and with FALSE after
  // the sizes, styles and view update are done.
  if (dataUndo != nullptr) g.ApplyDataUndoInfo(dataUndo, commandMode != CGXGridCore::kNoUndo, TRUE);

  const BOOL oldDataUndo = g.EnableDataUndo(g.m_pParam->m_bUndoEnabled && commandMode != CGXGridCore::kNoUndo);
  const BOOL stored = rows ? g.StoreInsertRows(at, count, FALSE) : g.StoreInsertCols(at, count, FALSE);
  g.EnableDataUndo(oldDataUndo);
  if (stored) {
    // Sizes are written only after the store, because StoreInsert moves the existing size keys;
    // written earlier, they would be moved along with the rest.
    for (ROWCOL i = 0; sizes != nullptr && i < count; ++i) StoreSize(at + i, sizes[i]);
    if (cellStyles != nullptr) {
      for (ROWCOL i = 0; i < count; ++i) {
        for (ROWCOL c = 0; c < cross; ++c) {
          // Both arrays run row by row: for rows across all columns, for
          // columns across the inserted columns.
          const DWORD index = rows ? i * cross + c : c * count + i;
          // With a cross count of 6, the second inserted row and column 2 give 1 * 6 + 2 = 8. With
          // two inserted columns, row 3 and the second column give 3 * 2 + 1 = 7. A short array or
          // null entry leaves the cell without a stored style.
          if (index >= static_cast<DWORD>(cellStyles->GetSize())) continue;
          const auto* style = static_cast<const CGXStyle*>(cellStyles->GetAt(static_cast<int>(index)));
          if (style != nullptr)
            g.StoreStyleRowCol(rows ? at + i : c, rows ? c : at + i, style, 2, g.m_nDefaultStoreKind);
          scope.CheckElapsed();
        }
      }
    }
    for (ROWCOL i = 0; baseStyles != nullptr && i < count && i < static_cast<ROWCOL>(baseStyles->GetSize()); ++i) {
      const auto* style = static_cast<const CGXStyle*>(baseStyles->GetAt(static_cast<int>(i)));
      // Base styles go to the header position: column 0 for an inserted row, row 0 for an inserted
      // column.
      if (style != nullptr) g.StoreStyleRowCol(rows ? at + i : 0, rows ? 0 : at + i, style, 2, -1);
      scope.CheckElapsed();
    }
    // The view is updated after sizes and styles are in place, so the repaint already shows them.
    if (rows) {
      g.UpdateInsertRows(at, count, flags, TRUE);
    } else {
      g.UpdateInsertCols(at, count, flags, TRUE);
    }
    // The opposite command is filed: inserting 3 at 5 records a removal of 5 to 7.
    if (Records(commandMode))
      File(rows ? g.m_pCommandFactory->CreateRemoveRowsCmd(at, at + count - 1)
                : g.m_pCommandFactory->CreateRemoveColsCmd(at, at + count - 1),
           commandMode,
           rows ? at : g.m_nTopRow, rows ? g.m_nLeftCol : at);
    if (dataUndo != nullptr) {
      g.ApplyDataUndoInfo(dataUndo, commandMode != CGXGridCore::kNoUndo, FALSE);
      g.RecalcAndRedraw(TRUE, nullptr, TRUE);
    }
  } else {
    g.DiscardDataUndoInfo();
  }
  if (commandMode == CGXGridCore::kRecordUndo) g.CommitTrans();
  return stored;
}

BOOL GXGridAxis::StoreInsert(ROWCOL at, ROWCOL count, BOOL force) {
  CGXData* data = g.m_pParam ? g.m_pParam->GetData() : nullptr;
  // A guarded grid or one without data refuses before anything has moved, so data and positions
  // stay in step.
  if (g.Guarded() || data == nullptr) return FALSE;
  // The data source is always asked first. With force set, the bookkeeping below goes ahead even
  // if it declines.
  const BOOL done = (rows ? data->StoreInsertRows(at, count) : data->StoreInsertCols(at, count)) || force;
  if (!done) return FALSE;
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  if (g.m_pHideCellsImp != nullptr) {
    if (rows) {
      g.m_pHideCellsImp->InsertRowBits(&g, at, count);
    } else {
      g.m_pHideCellsImp->InsertColBits(&g, at, count);
    }
  }
  // Whatever is keyed by position must shift together with the data: hidden bits, sizes,
  // selection, covered, floating and merged cells. A new position-based store belongs in this
  // sequence and in StoreRemove.
  SizeMap().InsertKeys(at, count);
  CGXGridParam& p = *g.m_pParam;
  if (rows) {
    p.m_SelRects.AdjustAfterInsertRows(at, count);
    p.m_CoveredCellsList.AdjustAfterInsertRows(at, count);
  } else {
    p.m_SelRects.AdjustAfterInsertCols(at, count);
    p.m_CoveredCellsList.AdjustAfterInsertCols(at, count);
  }
  // The pool is updated after the covered list has shifted, so that it is built from the new
  // positions.
  p.UpdateCoveredCellPool();
  if (g.m_pFloatCellsImp != nullptr) g.m_pFloatCellsImp->AdjustAfterInsert(&g, rows, at, count);
  if (g.m_pMergeCellsImp != nullptr) g.m_pMergeCellsImp->AdjustAfterInsert(&g, rows, at, count);
  // Count already includes the inserted part, so the range runs from the first inserted index to
  // the new end and takes in everything that moved.
  const CGXRange rest = rows ? CGXRange().SetRows(at, Count()) : CGXRange().SetCols(at, Count());
  if (g.GetFloatCellsMode() != 0) g.DelayFloatCells(rest);
  if (g.GetMergeCellsMode() != 0) g.DelayMergeCells(rest);
  return TRUE;
}

BOOL GXGridAxis::StoreRemove(ROWCOL from, ROWCOL to, BOOL force) {
  CGXData* data = g.m_pParam ? g.m_pParam->GetData() : nullptr;
  if (g.Guarded() || data == nullptr) return FALSE;
  // The count is taken before the data shrinks, because the selection and covered list are
  // adjusted against the old size.
  const ROWCOL oldCount = Count();
  // As with inserting, force lets the positions shift although the data declined the removal.
  const BOOL done = (rows ? data->StoreRemoveRows(from, to) : data->StoreRemoveCols(from, to)) || force;
  if (!done) return FALSE;
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  if (g.m_pHideCellsImp != nullptr) {
    if (rows) {
      g.m_pHideCellsImp->RemoveRowBits(&g, from, to);
    } else {
      g.m_pHideCellsImp->RemoveColBits(&g, from, to);
    }
  }
  SizeMap().RemoveKeys(from, to);
  CGXGridParam& p = *g.m_pParam;
  // The covered blocks follow the data only once the data has changed.
  if (rows) {
    p.m_SelRects.AdjustAfterRemoveRows(from, to, oldCount);
    p.m_CoveredCellsList.AdjustAfterRemoveRows(from, to, oldCount);
  } else {
    p.m_SelRects.AdjustAfterRemoveCols(from, to, oldCount);
    p.m_CoveredCellsList.AdjustAfterRemoveCols(from, to, oldCount);
  }
  p.UpdateCoveredCellPool();
  if (g.m_pFloatCellsImp != nullptr) g.m_pFloatCellsImp->AdjustAfterRemove(&g, rows, from, to);
  if (g.m_pMergeCellsImp != nullptr) g.m_pMergeCellsImp->AdjustAfterRemove(&g, rows, from, to);
  // Removing 8 to 10 of 10 rows leaves a count of 7. Taking the larger value keeps the range at 8
  // to 8 instead of ending before it starts.
  const ROWCOL count = std::max<ROWCOL>(Count(), from);
  const CGXRange rest = rows ? CGXRange().SetRows(from, count) : CGXRange().SetCols(from, count);
  if (g.GetFloatCellsMode() != 0) g.DelayFloatCells(rest);
  if (g.GetMergeCellsMode() != 0) g.DelayMergeCells(rest);
  return TRUE;
}

// The frame shown for the selection's old place is stale once rows or
// columns moved under it; it is drawn around where the selection went.
void GXGridAxis::RedrawSelectionFrame() {
  g.m_rgFrame = CGXRange();
  if (g.m_pParam == nullptr) return;
  CGXRangeList& selection = g.m_pParam->m_SelRects;
  // Only the last range of the selection gets a frame.
  if (!selection.IsEmpty()) g.DrawSelectionFrame(nullptr, FALSE, *selection.GetTail());
}

void GXGridAxis::UpdateInsert(ROWCOL at, ROWCOL count, UINT flags) {
  // Clearing this makes LastInView measure again, since the rows or columns in view may have
  // changed.
  LastVisible() = kNone;
  // Cached styles are keyed by position, and the positions just moved.
  g.FreeObjectCache();
  // The cell at the insert position moves too: with the current index 5, inserting 2 at 5 gives 7.
  // The style is forgotten and the control rebound only after the index has changed.
  if (g.m_bCurrentCell && CurrentIndex() >= at) {
    CurrentIndex() += count;
    g.ForgetCurrentCellStyle();
    RebindCurrentCellControl();
  }
  // The first scrolling index must lie past the frozen ones, so a value equal to the frozen count
  // is moved up by one.
  if (First() == Frozen()) First() = Frozen() + 1;
  RedrawSelectionFrame();
  if (!g.m_bLockUpdate) {
    // The scroll bars are held while the rows or columns are redrawn, and refreshed once after the
    // former lock state is back.
    const BOOL oldLock = g.LockScrollbars(TRUE);
    if (CGXAbstractGridOptimizedUpdateImp* optimized = g.m_pOptimizedUpdateImp) {
      if (rows) {
        optimized->InsertedRows(&g, at, count, flags);
      } else {
        optimized->InsertedCols(&g, at, count, flags);
      }
    } else {
      // No hint is sent from this redraw, because the calling UpdateInsertRows or UpdateInsertCols
      // sends its own.
      g.Redraw(flags, FALSE);
    }
    g.LockScrollbars(oldLock);
    if (flags & 6) g.UpdateScrollbars();
  }
  if (g.m_pTooltipProxy != nullptr) g.m_pTooltipProxy->Reset();
}

// oldSizes may be null, as Remove saves the sizes only in some cases. It is passed on to the
// optimized update as it is.
void GXGridAxis::UpdateRemove(ROWCOL from, ROWCOL to, int* oldSizes, UINT flags) {
  LastVisible() = kNone;
  g.FreeObjectCache();
  if (g.m_bCurrentCell) {
    // A current cell after the block moves up: index 9 becomes 6 when 3 to 5 are removed. One
    // inside the block has lost its cell and is reset.
    if (CurrentIndex() > to) {
      CurrentIndex() -= to - from + 1;
      g.ForgetCurrentCellStyle();
      RebindCurrentCellControl();
    } else if (CurrentIndex() >= from) {
      g.ResetCurrentCell(FALSE);
    }
  }
  RedrawSelectionFrame();
  if (!g.m_bLockUpdate) {
    const BOOL oldLock = g.LockScrollbars(TRUE);
    if (CGXAbstractGridOptimizedUpdateImp* optimized = g.m_pOptimizedUpdateImp) {
      if (rows) {
        optimized->RemovedRows(&g, from, to, oldSizes, flags);
      } else {
        optimized->RemovedCols(&g, from, to, oldSizes, flags);
      }
    } else {
      g.Redraw(flags, FALSE);
    }
    g.LockScrollbars(oldLock);
  }
  if (g.m_pTooltipProxy != nullptr) g.m_pTooltipProxy->Reset();
  // This runs for nonzero flags even while m_bLockUpdate is set, unlike the drawing above.
  if (flags != 0) g.UpdateScrollbars(!(flags & 2), FALSE);
}

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to, UINT flags, int commandMode) {
  return GXGridAxis{*this, true}.Remove(from, to, flags, commandMode);
}
BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to, UINT flags, int commandMode) {
  return GXGridAxis{*this, false}.Remove(from, to, flags, commandMode);
}
BOOL CGXGridCore::InsertRows(ROWCOL at, ROWCOL count, int* sizes, CObArray* cellStyles, CObArray* baseStyles,
                             ROWCOL crossCount, UINT flags, int commandMode) {
  return GXGridAxis{*this, true}.Insert(at, count, sizes, cellStyles, baseStyles, crossCount, flags, commandMode);
}
BOOL CGXGridCore::InsertCols(ROWCOL at, ROWCOL count, int* sizes, CObArray* cellStyles, CObArray* baseStyles,
                             ROWCOL crossCount, UINT flags, int commandMode) {
  return GXGridAxis{*this, false}.Insert(at, count, sizes, cellStyles, baseStyles, crossCount, flags, commandMode);
}
// GXGridAxis::Insert comes back through this method for the data step and through UpdateInsertRows
// for the view step, so direct callers must run the second step themselves.
BOOL CGXGridCore::StoreInsertRows(ROWCOL at, ROWCOL count, BOOL force) {
  return GXGridAxis{*this, true}.StoreInsert(at, count, force);
}
BOOL CGXGridCore::StoreInsertCols(ROWCOL at, ROWCOL count, BOOL force) {
  return GXGridAxis{*this, false}.StoreInsert(at, count, force);
}
BOOL CGXGridCore::StoreRemoveRows(ROWCOL from, ROWCOL to, BOOL force) {
  return GXGridAxis{*this, true}.StoreRemove(from, to, force);
}
BOOL CGXGridCore::StoreRemoveCols(ROWCOL from, ROWCOL to, BOOL force) {
  return GXGridAxis{*this, false}.StoreRemove(from, to, force);
}
void CGXGridCore::UpdateInsertRows(ROWCOL at, ROWCOL count, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.UpdateInsert(at, count, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateInsertRows(this, at, count, flags);
}
void CGXGridCore::UpdateInsertCols(ROWCOL at, ROWCOL count, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.UpdateInsert(at, count, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateInsertCols(this, at, count, flags);
}
void CGXGridCore::UpdateRemoveRows(ROWCOL from, ROWCOL to, int* oldHeights, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.UpdateRemove(from, to, oldHeights, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateRemoveRows(this, from, to, oldHeights, flags);
}
void CGXGridCore::UpdateRemoveCols(ROWCOL from, ROWCOL to, int* oldWidths, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.UpdateRemove(from, to, oldWidths, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateRemoveCols(this, from, to, oldWidths, flags);
}


// -------------------------------------------------------- frozen and header

BOOL GXGridAxis::SetFrozen(ROWCOL frozen, ROWCOL header, UINT flags, int commandMode) {
  // The old values are read before the store, since both the update and the undo command need
  // them.
  const ROWCOL oldFrozen = Frozen(), oldHeader = Header();
  if (!(rows ? g.StoreFrozenRows(frozen, header) : g.StoreFrozenCols(frozen, header))) return FALSE;
  if (rows) {
    g.UpdateFrozenRows(oldFrozen, oldHeader, flags, TRUE);
  } else {
    g.UpdateFrozenCols(oldFrozen, oldHeader, flags, TRUE);
  }
  // The command filed sets the old values again: going from 1 frozen row to 3 records a return to
  // 1.
  if (Records(commandMode))
    File(rows ? g.m_pCommandFactory->CreateSetFrozenRowsCmd(oldFrozen, oldHeader)
              : g.m_pCommandFactory->CreateSetFrozenColsCmd(oldFrozen, oldHeader),
         commandMode, g.m_nTopRow, g.m_nLeftCol);
  return TRUE;
}

BOOL GXGridAxis::StoreFrozen(ROWCOL frozen, ROWCOL header) {
  if (g.m_pParam == nullptr || g.Guarded()) return FALSE;
  (rows ? g.m_pParam->m_nFrozenRows : g.m_pParam->m_nFrozenCols) = frozen;
  (rows ? g.m_pParam->m_nHeaderRows : g.m_pParam->m_nHeaderCols) = header;
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  return TRUE;
}

void GXGridAxis::UpdateFrozen(ROWCOL oldFrozen, ROWCOL, UINT flags) {
  // Freezing more pushes the first scrolling index on: with 4 frozen, a first index of 2 becomes
  // 5. Freezing less leaves it where it is.
  First() = std::max(First(), Frozen() + 1);
  LastVisible() = kNone;
  // The range covers the old and new boundary and one index past the higher: a change from 2 to 5
  // gives 2 to 6.
  const ROWCOL lo = std::min(oldFrozen, Frozen()), hi = std::max(oldFrozen, Frozen()) + 1;
  if (g.GetMergeCellsMode() != 0)
    g.DelayMergeCells(rows ? CGXRange().SetRows(lo, hi) : CGXRange().SetCols(lo, hi));
  if (!rows && g.GetFloatCellsMode() != 0) g.DelayFloatCells(CGXRange().SetCols(lo, hi));
  if (g.m_pParam != nullptr && !g.m_pParam->m_bLockRedraw) g.Redraw(flags, FALSE);
}

BOOL CGXGridCore::SetFrozenRows(ROWCOL frozen, ROWCOL header, UINT flags, int commandMode) {
  return GXGridAxis{*this, true}.SetFrozen(frozen, header, flags, commandMode);
}
BOOL CGXGridCore::SetFrozenCols(ROWCOL frozen, ROWCOL header, UINT flags, int commandMode) {
  return GXGridAxis{*this, false}.SetFrozen(frozen, header, flags, commandMode);
}
ROWCOL CGXGridCore::GetFrozenRows() {
  // Hidden frozen rows count as none on screen, but printing still sees the stored number.
  if (m_pParam == nullptr || (m_bHideFrozenRows && !m_bPrinting)) return 0;
  return m_pParam->m_nFrozenRows;
}
ROWCOL CGXGridCore::GetFrozenCols() {
  if (m_pParam == nullptr || (m_bHideFrozenCols && !m_bPrinting)) return 0;
  return m_pParam->m_nFrozenCols;
}
BOOL CGXGridCore::StoreFrozenRows(ROWCOL frozen, ROWCOL header) {
  return GXGridAxis{*this, true}.StoreFrozen(frozen, header);
}
BOOL CGXGridCore::StoreFrozenCols(ROWCOL frozen, ROWCOL header) {
  return GXGridAxis{*this, false}.StoreFrozen(frozen, header);
}
void CGXGridCore::UpdateFrozenRows(ROWCOL oldFrozen, ROWCOL oldHeader, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.UpdateFrozen(oldFrozen, oldHeader, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateFrozenRows(this, oldFrozen, oldHeader, flags);
}
void CGXGridCore::UpdateFrozenCols(ROWCOL oldFrozen, ROWCOL oldHeader, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.UpdateFrozen(oldFrozen, oldHeader, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateFrozenCols(this, oldFrozen, oldHeader, flags);
}

// Index 0 is never reported as frozen, even though it lies below the frozen count.
BOOL CGXGridCore::IsFrozenRow(ROWCOL row) { return row != 0 && row <= GetFrozenRows(); }
BOOL CGXGridCore::IsFrozenCol(ROWCOL col) { return col != 0 && col <= GetFrozenCols(); }

// ------------------------------------------------------ top row, left column

void GXGridAxis::SetFirst(ROWCOL index, UINT flags) {
  // The clamp to the count comes first, so an empty grid yields 0 and is then raised to 1.
  index = std::min(index, Count());
  if (index == 0) index = 1;
  g.ResetLastVisible();
  // Printing keeps a first index of its own, so the on-screen position is untouched and neither
  // scrolling nor notification takes place.
  if (g.m_bPrinting) {
    PrintFirst() = index;
    return;
  }
  // This runs after the clamp to the count, so with all 3 of 3 rows frozen the result is 4, past
  // the end.
  index = std::max(index, Frozen() + 1);
  if (!g.m_bLockUpdate && (flags & 6) != 0 && g.m_pGridWnd != nullptr && g.m_pGridWnd->GetSafeHwnd() != nullptr) {
    // Scrolling moves the pixels already shown and paints only the rows
    // that come in; the scroll also moves the thumb and tells the hooks.
    const ROWCOL old = First();
    // Moving from 10 to 7 scrolls back by 3. An unchanged index scrolls nothing, though bit 2
    // still asks for an update.
    if (index < old) g.DoScroll(rows ? 1 : 2, old - index);
    if (index > old) g.DoScroll(rows ? 3 : 4, index - old);
    if (flags & 2) g.UpdateUnlessKeysWait();
    return;
  }
  // Reached when updates are locked, no window exists or neither bit 2 nor bit 4 is set. The
  // position is then assigned directly, and the hook may refuse it before anything changes.
  if (!(rows ? g.CanChangeTopRow(index) : g.CanChangeLeftCol(index))) return;
  const bool changed = First() != index;
  First() = index;
  g.m_bWalkValid = FALSE;
  if (changed) HideControlScrolledAway();
  // Flags of 1 end up here: the whole window is invalidated instead of moving the pixels already
  // shown.
  if (!g.m_bLockUpdate && (flags & 7) != 0 && changed && g.m_pGridWnd != nullptr && g.m_pGridWnd->m_hWnd != nullptr) {
    // The thumb follows the new position.
    const int bar = rows ? SB_VERT : SB_HORZ;
    if (g.GetScrollBarMode(bar) != 0) g.SetScrollPos(bar, index, TRUE);
    g.m_pGridWnd->Invalidate(TRUE);
    if (flags & 2) g.UpdateUnlessKeysWait();
  }
  // On this path the hook is called even if the index stayed the same or updates are locked.
  if (rows) {
    g.OnTopRowChanged();
  } else {
    g.OnLeftColChanged();
  }
}

// The pane beside this one in a splitter scrolls with it (the sender finds
// that pane; outside a splitter nothing is sent).
void CGXGridCore::SetTopRow(ROWCOL row, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.SetFirst(row, flags);
  // The hint carries the row as it was asked for, not the value that SetFirst clamped.
  if (auto* hints = HintSender(sendHint)) hints->HintSetTopRow(this, row, flags);
}
void CGXGridCore::SetLeftCol(ROWCOL col, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.SetFirst(col, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintSetLeftCol(this, col, flags);
}
BOOL CGXGridCore::CanChangeTopRow(ROWCOL) { return TRUE; }
BOOL CGXGridCore::CanChangeLeftCol(ROWCOL) { return TRUE; }
void CGXGridCore::OnTopRowChanged() {}
void CGXGridCore::OnLeftColChanged() {}

void CGXGridCore::SetTopLeftRowCol(ROWCOL row, ROWCOL col, UINT flags) {
  SetTopRow(row, flags, TRUE);
  SetLeftCol(col, flags, TRUE);
}

// ------------------------------------------------ client and absolute index

ROWCOL GXGridAxis::ClientFromIndex(ROWCOL index) {
  const ROWCOL frozen = Frozen();
  // Header and frozen indexes stay in place on screen, so they map to themselves.
  if (index <= frozen || index == kNone) return index;
  const ROWCOL first = ShownFirst();
  // Scrolled-out indexes give 0, the same value as the header, so callers must tell the two apart
  // by the index they passed.
  if (index < first) return 0;
  // With 2 frozen and a first index of 10, index 10 becomes 3 and index 12 becomes 12 + 2 - 10 + 1
  // = 5.
  return index + frozen - first + 1;
}

ROWCOL GXGridAxis::IndexFromClient(ROWCOL client) {
  const ROWCOL frozen = Frozen();
  if (client <= frozen || client == kNone) return client;
  // This undoes ClientFromIndex: position 5 gives 10 + 5 - 2 - 1 = 12 for the same example. The
  // result is not limited to the count, so a position past the last row or column gives an index
  // that does not exist.
  return ShownFirst() + client - frozen - 1;
}

ROWCOL CGXGridCore::GetClientRowFromRow(ROWCOL row) { return GXGridAxis{*this, true}.ClientFromIndex(row); }
ROWCOL CGXGridCore::GetClientColFromCol(ROWCOL col) { return GXGridAxis{*this, false}.ClientFromIndex(col); }
ROWCOL CGXGridCore::GetRowFromClientRow(ROWCOL row) { return GXGridAxis{*this, true}.IndexFromClient(row); }
ROWCOL CGXGridCore::GetColFromClientCol(ROWCOL col) { return GXGridAxis{*this, false}.IndexFromClient(col); }

ROWCOL GXGridAxis::LastInView(BOOL* lastShown) {
  const CRect grid = g.GetGridRect();
  // The remembered answer holds for one first index and one far edge of the grid rectangle. Sizes
  // are not part of the test, so code that changes them without moving either must reset the value
  // itself.
  if (LastVisible() == kNone || LastVisibleFor() != First() || LastVisibleForEdge() != Far(grid)) {
    BOOL ended = FALSE;
    LastVisible() = LastFromRect(grid, ended);
    LastShown() = ended;
    LastVisibleFor() = First();
    LastVisibleForEdge() = Far(grid);
  }
  if (lastShown != nullptr) *lastShown = LastShown();
  return LastVisible();
}

ROWCOL CGXGridCore::GetBottomRow(BOOL* lastVisible) { return GXGridAxis{*this, true}.LastInView(lastVisible); }
ROWCOL CGXGridCore::GetRightCol(BOOL* lastVisible) { return GXGridAxis{*this, false}.LastInView(lastVisible); }
