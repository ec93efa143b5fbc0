/*
 * Carries cells to and from the clipboard and clears them. Copy and Cut record the selection in
 * the parameter object's m_PendingRanges and put text, styles and, for direct transfers, a marker
 * naming that object on the clipboard. Paste tries the current cell's control first, then a direct
 * move or copy of m_PendingRanges inside the grid, and last the clipboard's own data. The flag
 * m_bCutPending ties a deferred cut to the paste that completes it, and a new copy resets it.
 * Clearing works on blocks built from row and column intervals, inside one transaction.
 */
#include "grid/features/GXGridCutPasteImp.h"

#include <algorithm>
#include <cstring>

#include "grid/cells/GXControl.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXFeatureTexts.h"
#include "grid/features/GXGridTextDataExchangeImp.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/window/Clipboard.h"

namespace {

HWND GridWindow(CGXGridCore* grid) { return grid->m_pGridWnd != nullptr ? grid->m_pGridWnd->m_hWnd : nullptr; }

// Another window holds the clipboard open.
bool ClipboardBusy(CGXGridCore* grid) {
  // A null opener counts as free, and so does the grid's own window.
  const HWND opener = ::GetOpenClipboardWindow();
  return opener != nullptr && opener != GridWindow(grid);
}

// Empties the clipboard for the grid; FALSE when that failed.
BOOL EmptyForGrid(CGXGridCore* grid) {
  // EmptyClipboard makes the window that opened the clipboard its owner, which is why the grid's
  // window is passed here.
  if (!::OpenClipboard(GridWindow(grid))) return FALSE;
  const BOOL emptied = ::EmptyClipboard();
  ::CloseClipboard();
  return emptied && !ClipboardBusy(grid);
}

// Puts a block on the clipboard under a format; the clipboard takes it.
BOOL PutOnClipboard(CGXGridCore* grid, UINT format, HGLOBAL block) {
  if (block == nullptr) return FALSE;
  // If the clipboard cannot be opened the block still belongs to this function and is freed here.
  // Once SetClipboardData has succeeded the system owns it, and nobody here may free it.
  if (!::OpenClipboard(GridWindow(grid))) {
    ::GlobalFree(block);
    return FALSE;
  }
  const BOOL set = ::SetClipboardData(format, block) != nullptr;
  ::CloseClipboard();
  return set;
}

CGXControl* CurrentControl(CGXGridCore* grid) {
  ROWCOL row = 0, col = 0;
  return grid->GetCurrentCell(row, col) ? grid->GetCurrentCellControl() : nullptr;
}

// The format that names the parameter object whose cells were copied; its
// data means something only inside this running program. Registering a
// name again gives the same format.
UINT DirectCopyFormat() { return ::RegisterClipboardFormat("GX_DIRECTCOPY"); }

BOOL PutDirectCopy(CGXGridCore* grid, CGXGridParam* param) {
  // The size is that of the pointer, not of the object it points to: 8 bytes in a 64-bit program.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof param);
  if (block == nullptr) return FALSE;
  void* bytes = ::GlobalLock(block);
  if (bytes == nullptr) {
    ::GlobalFree(block);
    return FALSE;
  }
  // Only the address is stored. ClipboardNames compares it and never follows it, so a marker left
  // by an object that is gone does no harm there.
  std::memcpy(bytes, &param, sizeof param);
  ::GlobalUnlock(block);
  return PutOnClipboard(grid, DirectCopyFormat(), block);
}

// The clipboard holds "GX_DIRECTCOPY" naming this parameter object.
bool ClipboardNames(CGXGridCore* grid, const CGXGridParam* param) {
  // Opens and closes the clipboard itself, so it has to be called while the grid does not hold it
  // open; Paste asks before its own OpenClipboard.
  if (!::IsClipboardFormatAvailable(DirectCopyFormat()) || !::OpenClipboard(GridWindow(grid))) return false;
  bool names = false;
  if (HANDLE block = ::GetClipboardData(DirectCopyFormat())) {
    const void* bytes = ::GlobalLock(block);
    // A block too short to hold a pointer is not read and counts as naming another object.
    if (bytes != nullptr && ::GlobalSize(block) >= sizeof param) {
      const CGXGridParam* named = nullptr;
      std::memcpy(&named, bytes, sizeof named);
      names = named == param;
    }
    if (bytes != nullptr) ::GlobalUnlock(block);
  }
  ::CloseClipboard();
  return names;
}

// This test and the next exclude each other, since one needs m_bCutPending set and the other needs
// it clear. With both direct copy and deferred cut switched on, a paste after a cut moves, and a
// paste after a copy copies.
bool DirectMovePending(const CGXGridParam* param) { return param->m_bDeferredCut && param->m_bCutPending; }
bool DirectCopyPossible(const CGXGridParam* param) { return param->m_bDirectCopy && !param->m_bCutPending; }

}  // namespace

// Replaces the list with the selection, each range turned into real cell bounds from the first
// clipboard row and column on. Callers pass m_PendingRanges itself, so the previous pending ranges
// are lost even when this returns FALSE.
BOOL CGXGridCutPasteImp::PrepareRanges(CGXGridCore* grid, CGXRangeList& ranges) {
  ranges.DeleteAll();
  if (!grid->GetSelectedRanges(ranges, TRUE) || ranges.IsEmpty()) return FALSE;
  for (POSITION pos = ranges.GetHeadPosition(); pos != nullptr;) {
    ranges.GetNext(pos)->ExpandToCells(GXFirstClipboardRow(grid), GXFirstClipboardCol(grid), grid->GetRowCount(),
                                       grid->GetColCount());
  }
  return TRUE;
}

// ------------------------------------------------------------------ copy

BOOL CGXGridCutPasteImp::CanCopy(CGXGridCore* grid) {
  if (ClipboardBusy(grid)) return FALSE;
  CGXGridParam* param = grid->GetParam();
  if (param != nullptr && !param->m_SelRects.IsEmpty()) return TRUE;
  CGXControl* control = CurrentControl(grid);
  return control != nullptr && control->CanCopy();
}

BOOL CGXGridCutPasteImp::Copy(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  // The clipboard is emptied before anything is copied, so a failure further down leaves it empty
  // instead of holding the old contents.
  if (param == nullptr || !EmptyForGrid(grid)) return FALSE;
  // A copy in between forgets a pending cut.
  if (param->m_bCutPending) {
    param->m_bCutPending = FALSE;
    grid->Redraw(2, TRUE);
  }
  CGXControl* control = CurrentControl(grid);
  // The control copies when nothing is selected or when it is active; if it declines, the cells
  // are copied instead. After its success m_PendingRanges still holds an earlier copy, but
  // emptying the clipboard removed the marker, so Paste does not use those ranges for a direct
  // copy.
  if (control != nullptr && (param->m_SelRects.IsEmpty() || control->IsActive()) && control->Copy()) return TRUE;
  CGXLongOperation scope;
  if (!PrepareRanges(grid, param->m_PendingRanges)) return FALSE;
  return CopyRangeList(grid, param->m_PendingRanges, FALSE);
}

// Adds formats to whatever the clipboard already holds; Copy and Cut have emptied it beforehand.
// The result is TRUE as soon as one of text and styles got there, and textOnly leaves the styles
// out.
BOOL CGXGridCutPasteImp::CopyRangeList(CGXGridCore* grid, CGXRangeList& ranges, BOOL textOnly) {
  CGXLongOperation scope;
  BOOL result = FALSE;
  if (grid->m_nClipboardFlags & GX_CB_TEXT) result |= CopyTextToClipboard(grid, ranges);
  if (!textOnly && (grid->m_nClipboardFlags & GX_CB_STYLES))
    result |= CopyStylesToClipboard(grid, ranges, (grid->m_nClipboardFlags & GX_CB_COMPOSED) != 0);
  CGXGridParam* param = grid->GetParam();
  // The marker is an extra: failing to place it does not change the result, and a later paste of a
  // copy then goes through the clipboard data.
  if (param != nullptr && (param->m_bDirectCopy || param->m_bDeferredCut)) PutDirectCopy(grid, param);
  return result;
}

BOOL CGXGridCutPasteImp::CopyTextToClipboard(CGXGridCore* grid, CGXRangeList& ranges) {
  CString text;
  if (!grid->CopyTextToBuffer(text, ranges)) return FALSE;
  CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT);
  // The added 1 writes the terminator that CF_TEXT requires: a text of 3 characters puts 4 bytes
  // into the file.
  file.Write(static_cast<LPCTSTR>(text), static_cast<UINT>(text.GetLength()) + 1);
  // Detach takes the block away from the file, which would otherwise free it on leaving this
  // function.
  return PutOnClipboard(grid, CF_TEXT, file.Detach());
}

BOOL CGXGridCutPasteImp::CopyStylesToClipboard(CGXGridCore* grid, CGXRangeList& ranges, UINT flags) {
  // Without the style archive the styles would arrive empty.
  if (GXGetAppData()->m_pStyleSerializeImp == nullptr) return FALSE;
  const DWORD oldFlags = grid->m_nClipboardFlags;
  // The choice between composed and stored styles travels in the grid's own flags, so they are
  // changed for this one call and put back afterwards.
  grid->m_nClipboardFlags = flags ? (grid->m_nClipboardFlags | GX_CB_COMPOSED) : (grid->m_nClipboardFlags & ~GX_CB_COMPOSED);
  CSharedFile file;
  BOOL copied = FALSE;
  try {
    CArchive ar(&file, CArchive::store);
    copied = grid->CopyStylesToArchive(ar, ranges);
    // Closing flushes the archive's buffer into the file, so it must come before Detach. It stays
    // inside the try so that a failed flush also counts as not copied.
    ar.Close();
  } catch (CException* e) {
    e->Delete();
    copied = FALSE;
  }
  grid->m_nClipboardFlags = oldFlags;
  HGLOBAL block = file.Detach();
  // An unfinished block never reaches the clipboard: a paste would fail
  // half-way through it.
  if (!copied) {
    // After Detach the file no longer frees the block, so an unused one has to be freed by hand.
    if (block != nullptr) ::GlobalFree(block);
    return FALSE;
  }
  return PutOnClipboard(grid, GXGetAppData()->m_uiStylesClipboardFormat, block);
}

// ------------------------------------------------------------------- cut

BOOL CGXGridCutPasteImp::CanCut(CGXGridCore* grid) {
  if (ClipboardBusy(grid) || grid->IsReadOnly()) return FALSE;
  CGXGridParam* param = grid->GetParam();
  if (param != nullptr && !param->m_SelRects.IsEmpty()) return TRUE;
  CGXControl* control = CurrentControl(grid);
  return control != nullptr && control->CanCut();
}

BOOL CGXGridCutPasteImp::Cut(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  EmptyForGrid(grid);
  CGXControl* control = CurrentControl(grid);
  if (control != nullptr && (param->m_SelRects.IsEmpty() || control->IsActive()) && control->Cut()) return TRUE;
  if (param->m_bDeferredCut) {
    // The cells stay, marked, until they are pasted.
    if (!grid->Copy()) return FALSE;
    // Set only after the copy, because Copy resets this flag; in the other order the cut would be
    // forgotten at once.
    param->m_bCutPending = TRUE;
    grid->Redraw(2, TRUE);
    return TRUE;
  }
  if (!PrepareRanges(grid, param->m_PendingRanges)) return FALSE;
  // Styles are cleared only if the clipboard flags include them; a grid that copies text alone
  // keeps its formatting when cells are cut.
  return CutRangeList(grid, param->m_PendingRanges, (grid->m_nClipboardFlags & GX_CB_STYLES) != 0);
}

BOOL CGXGridCutPasteImp::CutRangeList(CGXGridCore* grid, CGXRangeList& ranges, BOOL clearStyles) {
  grid->BeginTrans(GXFeatureText(20150));
  // Copying comes first, so cells are cleared only after at least one format has reached the
  // clipboard. If either step fails, the transaction is rolled back.
  if (CopyRangeList(grid, ranges, FALSE) && grid->ClearCells(ranges, clearStyles)) {
    grid->CommitTrans();
    return TRUE;
  }
  grid->Rollback();
  return FALSE;
}

// ----------------------------------------------------------------- paste

BOOL CGXGridCutPasteImp::CanPaste(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  // A read-only grid refuses only while m_bReadOnlyGuard is set as well.
  if (param == nullptr || (grid->IsReadOnly() && param->m_bReadOnlyGuard)) return FALSE;
  // A direct transfer takes its cells from the grid, so this answer does not look at the clipboard
  // at all.
  if (param->m_bDirectPaste && (DirectMovePending(param) || DirectCopyPossible(param))) return TRUE;
  CGXControl* control = CurrentControl(grid);
  if (control != nullptr && control->CanPaste()) return TRUE;
  return CanPasteFromClipboard(grid);
}

BOOL CGXGridCutPasteImp::CanPasteFromClipboard(CGXGridCore*) {
  // Tests only which formats are present, which needs no open clipboard. The grid's clipboard
  // flags are not consulted, so PasteFromClipboard can still return FALSE: text is there, for
  // example, but GX_CB_TEXT is off.
  return ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_OEMTEXT) ||
         ::IsClipboardFormatAvailable(GXGetAppData()->m_uiStylesClipboardFormat);
}

BOOL CGXGridCutPasteImp::Paste(CGXGridCore* grid) {
  if (!CanPaste(grid)) return FALSE;
  CGXRangeList ranges;
  if (!grid->GetSelectedRanges(ranges, TRUE) || ranges.IsEmpty()) return FALSE;
  CGXControl* control = CurrentControl(grid);
  // The control has the first say, and only if it cannot or does not paste are the cells used.
  if (control != nullptr && control->CanPaste() && control->Paste()) return TRUE;
  if (ranges.GetCount() > 1) {
    AfxMessageBox(GXFeatureText(20153), MB_OK);
    return FALSE;
  }
  CGXRange target = *ranges.GetHead();
  target.ExpandToCells(GXFirstClipboardRow(grid), GXFirstClipboardCol(grid), grid->GetRowCount(),
                       grid->GetColCount());
  CGXGridParam* param = grid->GetParam();
  if (param->m_bDirectPaste) {
    // A pending cut needs no marker, but a copy does: if something else was copied since, the
    // marker is gone or names another object, and the paste goes on to the clipboard data.
    if (DirectMovePending(param)) return PasteDirect(grid, target);
    if (DirectCopyPossible(param) && ClipboardNames(grid, param)) return PasteDirect(grid, target);
  }
  if (!::OpenClipboard(GridWindow(grid))) return FALSE;
  BOOL result = FALSE;
  // The clipboard must be closed on every way out, or other programs could not open it; the
  // exception then travels on.
  try {
    result = PasteFromClipboard(grid, target);
  } catch (...) {
    ::CloseClipboard();
    throw;
  }
  ::CloseClipboard();
  return result;
}

// Expects the clipboard to be open already, as Paste arranges, since GetClipboardData works only
// then.
BOOL CGXGridCutPasteImp::PasteFromClipboard(CGXGridCore* grid, const CGXRange& range) {
  CGXRange at = range;
  // With a first clipboard row of 1, a range whose top is 0 is pasted from row 1.
  at.top = std::max(at.top, GXFirstClipboardRow(grid));
  at.left = std::max(at.left, GXFirstClipboardCol(grid));
  const UINT stylesFormat = GXGetAppData()->m_uiStylesClipboardFormat;
  // Styles win over text when both are present, and a failed style paste does not fall back to
  // text.
  if ((grid->m_nClipboardFlags & GX_CB_STYLES) && ::IsClipboardFormatAvailable(stylesFormat)) {
    HGLOBAL block = ::GetClipboardData(stylesFormat);
    if (block == nullptr) return FALSE;
    CSharedFile file;
    // The file reads the clipboard's block in place, and FALSE forbids growing it.
    file.SetHandle(block, FALSE);
    BOOL result = FALSE;
    try {
      CArchive ar(&file, CArchive::load);
      result = grid->PasteStylesFromArchive(ar, at);
      ar.Close();
    } catch (CException* e) {
      e->Delete();
      result = FALSE;
    }
    file.Detach();  // the block stays the clipboard's
    return result;
  }
  if (!(grid->m_nClipboardFlags & GX_CB_TEXT)) return FALSE;
  HGLOBAL block = ::GetClipboardData(CF_TEXT);
  if (block == nullptr) block = ::GetClipboardData(CF_OEMTEXT);
  if (block == nullptr) return FALSE;
  const auto* text = static_cast<LPCTSTR>(::GlobalLock(block));
  if (text == nullptr) return FALSE;
  // The block may be larger than the text in it, so this is an upper bound and not the text's
  // length.
  const std::size_t size = ::GlobalSize(block);
  BOOL result = FALSE;
  // The features' own exchange object takes the locked bytes together with their size. When the
  // slot is null or holds another class, the grid gets a bounded copy instead. Either way the
  // block stays locked until the paste is over.
  if (auto* exchange = dynamic_cast<CGXGridTextDataExchangeImp*>(grid->m_pTextDataExchangeImp)) {
    result = exchange->PasteText(grid, text, size, at);
  } else {
    // The buffer is bounded by its block, not by a terminator it may lack.
    const CString bounded(text, static_cast<int>(strnlen(text, size)));
    result = grid->PasteTextFromBuffer(bounded, at);
  }
  ::GlobalUnlock(block);
  return result;
}

// Moves or copies the pending ranges block by block, closing the gaps between them. Say the
// intervals are rows 1-2 and 5 and columns 1 and 3-4, pasted at row 10, column 10: columns 3-4
// land on 11-12 and row 5 on row 12. Nothing pending counts as success.
BOOL CGXGridCutPasteImp::PasteDirect(CGXGridCore* grid, const CGXRange& at) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  const bool move = DirectMovePending(param);
  if (param->m_PendingRanges.IsEmpty() || (!move && !DirectCopyPossible(param))) return TRUE;
  CDWordArray rowStarts, rowEnds, colStarts, colEnds;
  param->m_PendingRanges.GetRowIntervals(grid->GetRowCount(), rowStarts, rowEnds, FALSE);
  param->m_PendingRanges.GetColIntervals(grid->GetColCount(), colStarts, colEnds, FALSE);
  const CString name = GXFeatureText(move ? 20179 : 20178);
  CGXLongOperation scope;
  scope.SetStatusText(name);
  // One range makes one block and so one command; several are grouped so that they succeed or are
  // undone together.
  const bool several = param->m_PendingRanges.GetCount() > 1;
  if (several) grid->BeginTrans(name);
  const bool lock = move || several;
  const BOOL oldLock = lock ? grid->SetLockRedraw(TRUE) : FALSE;
  ROWCOL currentRow = 0, currentCol = 0;
  const BOOL hasCurrent = grid->GetCurrentCell(currentRow, currentCol);
  bool current = false, ok = true;
  try {
    ROWCOL destRow = at.top;
    for (int rb = 0; rb < rowStarts.GetSize() && ok; ++rb) {
      ROWCOL destCol = at.left;
      for (int cb = 0; cb < colStarts.GetSize() && ok; ++cb) {
        const CGXRange band(rowStarts[rb], colStarts[cb], rowEnds[rb], colEnds[cb]);
        ok = move ? grid->MoveCells(band, destRow, destCol, nullptr, 2, 0) != FALSE
                  : grid->CopyCells(band, destRow, destCol, 2) != FALSE;
        const CGXRange placed(destRow, destCol, destRow + band.GetHeight() - 1, destCol + band.GetWidth() - 1);
        // Remembers that a block landed on the current cell, which is then set again once all the
        // blocks are placed.
        if (hasCurrent && placed.IsCellInRange(currentRow, currentCol)) current = true;
        destCol += band.GetWidth();
      }
      destRow += rowEnds[rb] - rowStarts[rb] + 1;
    }
  } catch (CMemoryException* e) {
    // Running out of memory becomes an ordinary failure, so the rollback, the end of the cut and
    // the unlocking below still take place.
    e->Delete();
    ok = false;
    AfxMessageBox(GXFeatureText(20149), MB_OK);
  }
  if (several) {
    if (ok) grid->CommitTrans();
    else grid->Rollback();
  }
  if (move) {
    // A cut can be pasted once, and it ends here even if the move failed. A copy keeps its ranges
    // and can be pasted again.
    param->m_bCutPending = FALSE;
    param->m_PendingRanges.DeleteAll();
  }
  if (lock) {
    // The earlier lock state is restored, not simply switched off, so a caller that had locked
    // redrawing keeps its lock.
    grid->SetLockRedraw(oldLock);
    grid->Redraw(2, TRUE);
  }
  if (current) {
    grid->DelayFloatCells(CGXRange(currentRow, currentCol));
    grid->SetCurrentCell(currentRow, currentCol, 10);
  }
  return ok ? TRUE : FALSE;
}

BOOL CGXGridCutPasteImp::ConfirmPasteSize(CGXGridCore*) {
  return AfxMessageBox(GXFeatureText(20175), MB_OKCANCEL) == IDOK;
}

// ----------------------------------------------------------------- clear

BOOL CGXGridClearCellsImp::CanClear(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || grid->IsReadOnly()) return FALSE;
  if (!param->m_SelRects.IsEmpty()) return TRUE;
  ROWCOL row = 0, col = 0;
  return grid->GetCurrentCell(row, col);
}

BOOL CGXGridClearCellsImp::Clear(CGXGridCore* grid, BOOL clearStyles) {
  CGXRangeList ranges;
  if (!grid->GetSelectedRanges(ranges, TRUE) || ranges.IsEmpty()) return FALSE;
  return ClearCells(grid, ranges, clearStyles);
}

// Empties the cells in one of two ways: with clearStyles the whole style goes, a block at a time;
// otherwise only the text goes, cell by cell, and the user can interrupt. Returns FALSE when it
// stopped early, whether or not the work was kept.
BOOL CGXGridClearCellsImp::ClearCells(CGXGridCore* grid, CGXRangeList& ranges, BOOL clearStyles) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  grid->BeginTrans(GXFeatureText(20180));
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20180));
  // The long-operation object may be missing, hence the test. The flag tells it that an abort can
  // be rolled back; the answer is read from rollbackRequested at the end.
  if (CGXAbstractLongOperationImp* longOp = GXGetAppData()->m_pLongOperationImp) longOp->rollbackPossible = TRUE;
  // Whole rows, columns and the table start below the headers.
  CGXRangeList cells;
  for (POSITION pos = ranges.GetHeadPosition(); pos != nullptr;) {
    // A copy is expanded, since the caller's list may be m_PendingRanges and has to stay as it
    // was.
    CGXRange range = *ranges.GetNext(pos);
    range.ExpandToCells(grid->GetHeaderRows() + 1, grid->GetHeaderCols() + 1, grid->GetRowCount(),
                        grid->GetColCount());
    cells.AddTail(new CGXRange(range));
  }
  CDWordArray rowStarts, rowEnds, colStarts, colEnds;
  cells.GetRowIntervals(grid->GetRowCount(), rowStarts, rowEnds, FALSE);
  cells.GetColIntervals(grid->GetColCount(), colStarts, colEnds, FALSE);
  bool stopped = false, aborted = false;
  for (int rb = 0; rb < rowStarts.GetSize() && !stopped; ++rb) {
    for (int cb = 0; cb < colStarts.GetSize() && !stopped; ++cb) {
      // Each block is the crossing of one row interval with one column interval, so ranges that
      // overlap do not lead to a cell being cleared twice.
      const CGXRange block(rowStarts[rb], colStarts[cb], rowEnds[rb], colEnds[cb]);
      if (clearStyles) {
        // FALSE here also means there was nothing to remove.
        grid->ApplyStyleToRange(block, nullptr, CGXGridCore::kRemoveStyle, 0, nullptr, 2, 0);
        continue;
      }
      // Neither loop has an upper bound in its head; each leaves by the break after its last row
      // or column, so the counter never steps beyond the block's edge. This relies on top not
      // exceeding bottom and left not exceeding right.
      for (ROWCOL row = block.top; !stopped; ++row) {
        for (ROWCOL col = block.left; !stopped; ++col) {
          CGXStyle* style = grid->CreateScratchStyle();
          grid->ComposeStyleRowCol(row, col, *style);
          CString text;
          CGXControl* control = grid->GetRegisteredControl(style->GetControl());
          // A registered control decides what text the cell has; without one the value in the
          // composed style counts.
          const BOOL hasText = control != nullptr ? control->GetControlText(text, row, col, nullptr, *style) &&
                                                        !text.IsEmpty()
                                                  : !style->GetValue().IsEmpty();
          // Cells that show no text record no command.
          if (hasText) {
            const BOOL stored = control != nullptr ? control->SetControlText(row, col, "", 1, style)
                                                   : grid->SetValueRange(CGXRange(row, col), "", 0, 1);
            // A cell that refuses the change ends the whole run, but does not count as an abort by
            // the user.
            if (!stored) stopped = true;
          }
          // The scratch style is given back before the abort test, so stopping does not keep one
          // in use.
          grid->RecycleScratchStyle(style);
          if (scope.CheckElapsed()) {
            BOOL abort = FALSE;
            scope.PollAbort(abort);
            if (abort) stopped = aborted = true;
          }
          if (col == block.right) break;
        }
        if (row == block.bottom) break;
      }
    }
  }
  if (stopped) {
    CGXAbstractLongOperationImp* longOp = GXGetAppData()->m_pLongOperationImp;
    // Only a user abort that also asked for rollback undoes the work. A refused cell or a plain
    // abort commits what has been cleared so far: if the third of five cells refuses, the first
    // two stay empty.
    if (aborted && longOp != nullptr && longOp->rollbackRequested) {
      grid->Rollback();
    } else {
      grid->CommitTrans();
    }
    return FALSE;
  }
  grid->CommitTrans();
  grid->RecalcAndRedraw(TRUE, nullptr, TRUE);
  return TRUE;
}
