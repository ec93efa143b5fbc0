/*
 * Copies the styles of a range list to an archive and pastes such a block back. The block is the
 * row count, the column count and one array of styles, row by row, with a null entry where a cell
 * supplied none; both methods rely on this layout. Pasting checks the block, grows the grid or
 * clips the block to fit, and applies it inside a transaction that ends in a commit or a rollback.
 * While either method runs, the archive's document pointer stands for the grid's styles map.
 */
#include "grid/features/GXGridStyleDataExchangeImp.h"

#include <memory>

#include "grid/core/GXGridCore.h"
#include "grid/core/GXIndexMaps.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXClipboardOptions.h"
#include "grid/features/GXFeatureTexts.h"
#include "platform/base/Exceptions.h"
#include "platform/dialogs/MessageBox.h"

namespace {

// Points the archive's document at the grid's styles map for the styles'
// base-style names, and back afterwards.
class StylesMapOnArchive {
 public:
  // The field merely carries the pointer: while this object lives, it must be read back as the
  // CObject of the styles map and not used as a document.
  StylesMapOnArchive(CArchive& ar, CGXGridCore* grid) : ar_(ar), old_(ar.m_pDocument) {
    if (grid->GetParam() != nullptr)
      ar.m_pDocument = reinterpret_cast<CDocument*>(static_cast<CObject*>(grid->GetParam()->GetStylesMap()));
  }
  // Restoring in the destructor covers the early returns and exceptions of both callers.
  ~StylesMapOnArchive() { ar_.m_pDocument = old_; }
  StylesMapOnArchive(const StylesMapOnArchive&) = delete;
  StylesMapOnArchive& operator=(const StylesMapOnArchive&) = delete;

 private:
  CArchive& ar_;
  CDocument* old_;
};

void DeleteArray(CObArray* array) {
  if (array == nullptr) return;
  // CObArray does not delete the objects it points to, so they have to go before the array.
  GXDeletePtrArrayObjects(*array);
  delete array;
}

}  // namespace

BOOL CGXGridStyleDataExchangeImp::GetStyleForCopy(CGXGridCore* grid, ROWCOL row, ROWCOL col, CGXStyle& style) {
  // A composed style exists for each cell, hence TRUE at once. Otherwise the result of the fetch
  // decides whether the cell gets an entry or stays null.
  if (grid->m_nClipboardFlags & GX_CB_COMPOSED) {
    grid->ComposeStyleRowCol(row, col, style);
    return TRUE;
  }
  return grid->FetchCellStyle(row, col, style, 2, (grid->m_nClipboardFlags & GX_CB_STYLETYPE) ? grid->m_nCopyStyleType : 0);
}

BOOL CGXGridStyleDataExchangeImp::CopyStylesToArchive(CGXGridCore* grid, CArchive& ar, const CGXRangeList& ranges) {
  GXBands bands;
  if (!GXSplitBands(grid, ranges, bands)) return FALSE;
  StylesMapOnArchive map(ar, grid);
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20148));
  const ROWCOL rows = bands.Rows(), cols = bands.Cols();
  ar << static_cast<DWORD>(rows) << static_cast<DWORD>(cols);
  // The product is formed in 64 bits: 70000 by 70000 would no longer fit in 32.
  const unsigned long long cells = static_cast<unsigned long long>(rows) * cols;
  if (cells > 0x3FFFFFFEull || rows > 32767 || cols > 32767) {
    AfxMessageBox(GXFeatureText(20149));
    return FALSE;
  }
  // The array owns the styles put into it, so they are freed on each way out, an abort included.
  std::unique_ptr<CObArray, void (*)(CObArray*)> array(new CObArray, DeleteArray);
  BOOL aborted = FALSE;
  try {
    array->SetSize(static_cast<int>(cells));
    DWORD index = 0;
    for (int rb = 0; rb < bands.rowStarts.GetSize() && !aborted; ++rb) {
      for (ROWCOL row = bands.rowStarts[rb]; !aborted; ++row) {
        for (int cb = 0; cb < bands.colStarts.GetSize() && !aborted; ++cb) {
          for (ROWCOL col = bands.colStarts[cb]; !aborted; ++col) {
            CGXStyle* style = grid->CreateScratchStyle();
            if (GetStyleForCopy(grid, row, col, *style)) {
              // The style now belongs to the array; one that was not filled goes back to the grid
              // instead.
              array->SetAt(static_cast<int>(index), style);
            } else {
              grid->RecycleScratchStyle(style);
            }
            // The index also advances for cells without a style, so that position keeps its
            // meaning: with 3 columns, the second row starts at 3.
            ++index;
            if (scope.CheckElapsed()) {
              scope.SetProgress(index, static_cast<DWORD>(cells));
              scope.PollAbort(aborted);
            }
            if (col == bands.colEnds[cb]) break;
          }
        }
        // Leaving after the last row, rather than testing before each one, lets a band end at the
        // largest ROWCOL without the counter wrapping.
        if (row == bands.rowEnds[rb]) break;
      }
    }
    BOOL lastAbort = FALSE;
    // One more poll catches an abort requested since the last timed check, before the array is
    // written.
    scope.PollAbort(lastAbort);
    aborted = aborted || lastAbort;
    if (!aborted) ar.WriteObject(array.get());
  } catch (CMemoryException* e) {
    e->Delete();
    AfxMessageBox(GXFeatureText(20149));
    aborted = TRUE;
  }
  grid->m_nCopiedRows = rows;
  grid->m_nCopiedCols = cols;
  return !aborted;
}

BOOL CGXGridStyleDataExchangeImp::PasteStylesFromArchive(CGXGridCore* grid, CArchive& ar, const CGXRange& at) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  StylesMapOnArchive map(ar, grid);
  DWORD rows = 0, cols = 0;
  try {
    ar >> rows >> cols;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  if (rows == 0 || cols == 0 || static_cast<unsigned long long>(rows) * cols > 0x3FFFFFFEull) return FALSE;
  // Only the upper left corner of `at` places the block; its size comes from the archive. Three
  // rows pasted at row 5 end at row 7.
  CGXRange target(at.top, at.left, at.top + rows - 1, at.left + cols - 1);
  if ((grid->m_nClipboardFlags & GX_CB_ASKSIZE) && (target.bottom != at.bottom || target.right != at.right) &&
      !grid->ConfirmPasteSize())
    return FALSE;

  // The transaction opens after the checks and the question to the user, so the returns above need
  // no rollback.
  grid->BeginTrans(GXFeatureText(20154));
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20152));
  // Announces that this operation can be undone as a whole; the user's choice is read back from
  // rollbackRequested at the end.
  if (CGXAbstractLongOperationImp* longOp = GXGetAppData()->m_pLongOperationImp) longOp->rollbackPossible = TRUE;
  grid->TransferCurrentCell(TRUE, 2, TRUE);

  BOOL ok = FALSE;
  CObArray* array = nullptr;
  try {
    array = dynamic_cast<CObArray*>(ar.ReadObject(RUNTIME_CLASS(CObArray)));
    // The count must match exactly, as the entries are later addressed as r * cols + c.
    ok = array != nullptr && static_cast<unsigned long long>(array->GetSize()) == static_cast<unsigned long long>(rows) * cols;
  } catch (CException* e) {
    // A damaged block: nothing of it is pasted.
    e->Delete();
    ok = FALSE;
  }
  if (ok) {
    for (int i = 0; i < array->GetSize(); ++i) {
      // Null entries are valid and mean a cell without a style; any other object that is not a
      // CGXStyle rejects the whole block.
      if (array->GetAt(i) != nullptr && dynamic_cast<CGXStyle*>(array->GetAt(i)) == nullptr) ok = FALSE;
    }
  }
  std::unique_ptr<CObArray, void (*)(CObArray*)> owned(array, DeleteArray);
  // This array only borrows pointers from `owned`, so it is deleted without its elements; freeing
  // them here too would delete them twice.
  std::unique_ptr<CObArray> narrowed;
  CObArray* source = array;
  if (ok && target.bottom > grid->GetRowCount()) {
    if (!(grid->m_nClipboardFlags & GX_CB_NOADDROWS)) grid->SetRowCount(target.bottom, 2);
    // Clipping rows needs no new array, because the surplus rows lie at the end of it.
    if (target.bottom > grid->GetRowCount()) target.bottom = grid->GetRowCount();
  }
  if (ok && target.right > grid->GetColCount()) {
    if (!(grid->m_nClipboardFlags & GX_CB_NOADDCOLS)) grid->SetColCount(target.right, 2);
    if (target.right > grid->GetColCount()) {
      // Keep, row by row, only the columns up to the last one.
      const ROWCOL keep = grid->GetColCount() >= target.left ? grid->GetColCount() - target.left + 1 : 0;
      // With 4 columns pasted at column 3 of a 5-column grid, 3 are kept: entries 0, 1, 2, then 4,
      // 5, 6 and so on.
      narrowed = std::make_unique<CObArray>();
      for (DWORD r = 0; r < rows; ++r)
        for (ROWCOL c = 0; c < keep; ++c) narrowed->Add(array->GetAt(static_cast<int>(r * cols + c)));
      target.right = grid->GetColCount();
      source = narrowed.get();
    }
  }
  // Also catches a block lying wholly outside a grid that did not grow, where clipping has left
  // the end before the start.
  if (ok && target.top <= grid->GetRowCount() && target.left <= grid->GetColCount() && target.top <= target.bottom &&
      target.left <= target.right) {
    ok = grid->ApplyStyleToRange(target, nullptr, 2, grid->m_nCopyStyleType, source, 2, CGXGridCore::kRecordUndo);
  } else {
    ok = FALSE;
  }
  CGXAbstractLongOperationImp* longOp = GXGetAppData()->m_pLongOperationImp;
  // An abort by the user is treated like a failure, even if the styles were applied.
  if (!ok || (longOp != nullptr && longOp->rollbackRequested)) {
    grid->Rollback();
    return FALSE;
  }
  grid->CommitTrans();
  return TRUE;
}
