// The core's operations that hand work to the feature objects: with a
// feature present its operation runs with the grid first; without it the
// core answers 0 (or nothing), so a grid without features still runs.
#include "grid/cells/GXControl.h"
#include "grid/core/GXCommand.h"
#include "grid/core/GXGridCore.h"
#include "platform/framework/Document.h"
#include "platform/framework/View.h"
#include "platform/menus/Menu.h"
#include "platform/window/Window.h"

// Gives the grid one set of operations for editing, layout, printing, sorting, searching and
// selection, while the work is done in separate feature objects reached through member pointers. A
// few methods add logic of their own: the span lookup asks the covered, merged and floated
// features in turn, and copying or cutting one range wraps it in a list and uses the list version.
// AddCommand and MoveCells delete the object handed to them when no feature can take it. The frame
// saver switches the selection frame off for a scope and puts it back, and hints reach the
// document only when the grid is attached and hints are enabled.
#define GX_FORWARD(feature, call, absent) return (feature) != nullptr ? (feature)->call : (absent)
// The feature argument appears twice in the expansion, so pass a plain member and not an
// expression with side effects. Commas inside the call's parentheses do not split the macro's
// arguments.
#define GX_FORWARD_VOID(feature, call) \
  if ((feature) != nullptr) (feature)->call

// ---------------------------------------------------------- drag and drop

BOOL CGXGridCore::CanSelDragRows() { return ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0; }
// GetKeyState is negative while a key is held, so both tests pass only with Ctrl and Shift up. A
// toggled but released key gives 1, which still passes.
BOOL CGXGridCore::CanSelDragCols() { return ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0; }
BOOL CGXGridCore::CanSelDragMoveRows() { return TRUE; }
BOOL CGXGridCore::CanSelDragMoveCols() { return TRUE; }
BOOL CGXGridCore::CanSelDropRows() { return TRUE; }
BOOL CGXGridCore::CanSelDropCols() { return TRUE; }
BOOL CGXGridCore::OnStartDragRows(ROWCOL, ROWCOL) { return CanSelDragRows(); }
// The column range is ignored, so only the modifier keys decide whether the drag may start.
BOOL CGXGridCore::OnStartDragCols(ROWCOL, ROWCOL) { return CanSelDragCols(); }
BOOL CGXGridCore::CanDropRows(ROWCOL, ROWCOL, ROWCOL) { return CanSelDropRows(); }
BOOL CGXGridCore::CanDropCols(ROWCOL, ROWCOL, ROWCOL) { return CanSelDropCols(); }
// The final drop follows CanSelDragMoveRows, while the earlier CanDropRows follows CanSelDropRows.
// Both answer TRUE here, so the difference shows only once one of them answers otherwise.
BOOL CGXGridCore::OnDropRows(ROWCOL, ROWCOL, ROWCOL) { return CanSelDragMoveRows(); }
BOOL CGXGridCore::OnDropCols(ROWCOL, ROWCOL, ROWCOL) { return CanSelDragMoveCols(); }

// ----------------------------------------------------------------- hiding

BOOL CGXGridCore::HideRows(ROWCOL from, ROWCOL to, BOOL hide, UINT flags, int commandMode) {
  GX_FORWARD(m_pHideCellsImp, HideRows(this, from, to, hide, flags, commandMode), FALSE);
}
BOOL CGXGridCore::HideCols(ROWCOL from, ROWCOL to, BOOL hide, UINT flags, int commandMode) {
  GX_FORWARD(m_pHideCellsImp, HideCols(this, from, to, hide, flags, commandMode), FALSE);
}
// Without the hiding feature no row counts as hidden, so callers can ask without testing for the
// feature.
BOOL CGXGridCore::IsRowHidden(ROWCOL row) { GX_FORWARD(m_pHideCellsImp, IsRowHidden(this, row), FALSE); }
BOOL CGXGridCore::IsColHidden(ROWCOL col) { GX_FORWARD(m_pHideCellsImp, IsColHidden(this, col), FALSE); }
BOOL CGXGridCore::StoreHideRow(ROWCOL row, BOOL hide) { GX_FORWARD(m_pHideCellsImp, StoreHideRow(this, row, hide), FALSE); }
BOOL CGXGridCore::StoreHideCol(ROWCOL col, BOOL hide) { GX_FORWARD(m_pHideCellsImp, StoreHideCol(this, col, hide), FALSE); }

// ---------------------------------------------------------- covered cells

BOOL CGXGridCore::SetCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, UINT flags,
                                        int commandMode) {
  GX_FORWARD(m_pCoveredCellsImp, SetCoveredCells(this, top, left, bottom, right, flags, commandMode), FALSE);
}
CGXRange* CGXGridCore::GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, CGXRange& range) {
  // Null means the cell is in no covered range. GetCellSpanRange tests only for null and then
  // returns its caller's range, so the feature has to have filled range whenever it answers with a
  // pointer.
  GX_FORWARD(m_pCoveredCellsImp, GetCoveredCells(this, row, col, range), nullptr);
}
BOOL CGXGridCore::StoreCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, BOOL set) {
  GX_FORWARD(m_pCoveredCellsImp, StoreCoveredCells(this, top, left, bottom, right, set), FALSE);
}
void CGXGridCore::UpdateCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, UINT flags,
                                           BOOL sendHint) {
  GX_FORWARD_VOID(m_pCoveredCellsImp, RedrawCoveredCells(this, top, left, bottom, right, flags, sendHint));
}
void CGXGridCore::ExpandToCoveredCells(CGXRange& range) {
  // Without the feature the range stays as it was passed.
  GX_FORWARD_VOID(m_pCoveredCellsImp, ExpandRange(this, range));
}

BOOL CGXGridCore::EvalVisibleSpans(CGXRange& range, ROWCOL frozenRows, ROWCOL frozenCols, ROWCOL topRow,
                                   ROWCOL leftCol, ROWCOL lastRow, ROWCOL lastCol, BOOL flag1, BOOL flag2, BOOL flag3) {
  GX_FORWARD(m_pDrawSpannedCellsImp,
             EvalSpannedCellsInView(this, range, frozenRows, frozenCols, topRow, leftCol, lastRow, lastCol, flag1,
                                    flag2, flag3),
             FALSE);
}

// Asks EvalVisibleSpans about the current view: the frozen rows and columns, the scroll position
// in m_nTopRow and m_nLeftCol, and the full row and column counts as the far limits. The range
// goes by non-const reference, so pass a copy if the original must stay unchanged.
BOOL CGXGridCore::TouchesSpannedCells(CGXRange& range, BOOL flag1, BOOL flag2, BOOL flag3) {
  // Without a parameter object the grid is treated as having no frozen rows or columns.
  const ROWCOL frozenRows = m_pParam ? m_pParam->m_nFrozenRows : 0;
  const ROWCOL frozenCols = m_pParam ? m_pParam->m_nFrozenCols : 0;
  return EvalVisibleSpans(range, frozenRows, frozenCols, m_nTopRow, m_nLeftCol, GetRowCount(), GetColCount(), flag1,
                          flag2, flag3);
}

CWnd* CGXGridCore::SetCapture() {
  // Both the window object and its handle are tested, because the object can exist before its
  // window is created or after it is destroyed. SetCapture returns the window that held the
  // capture before, so a null result can also mean that there was none.
  if (m_pGridWnd == nullptr || m_pGridWnd->m_hWnd == nullptr) return nullptr;
  return m_pGridWnd->SetCapture();
}

// The search text is ignored; a failed search is reported by sound alone.
void CGXGridCore::OnTextNotFound(LPCTSTR) { ::MessageBeep(0); }
void CGXGridCore::OnSearchRow(ROWCOL, int) {}

// ------------------------------------------------------------- undo, redo

BOOL CGXGridCore::Undo() { GX_FORWARD(m_pCommandFactory, Undo(this), FALSE); }
BOOL CGXGridCore::Redo() { GX_FORWARD(m_pCommandFactory, Redo(this), FALSE); }
// Without a command factory the transaction calls do nothing, so callers can bracket their work
// without testing for undo support.
void CGXGridCore::BeginTrans(LPCTSTR name) { GX_FORWARD_VOID(m_pCommandFactory, BeginTrans(this, name)); }
void CGXGridCore::CommitTrans() { GX_FORWARD_VOID(m_pCommandFactory, CommitTrans(this)); }
void CGXGridCore::Rollback() { GX_FORWARD_VOID(m_pCommandFactory, Rollback(this)); }

BOOL CGXGridCore::OnUpdateEditUndo(CCmdUI* item) {
  if (m_pCommandFactory != nullptr) return m_pCommandFactory->OnUpdateEditUndo(this, item);
  // With no command factory there is nothing to undo, so the menu item is greyed out. A null item
  // is accepted on this path, and the answer is FALSE either way.
  if (item != nullptr) item->Enable(FALSE);
  return FALSE;
}

BOOL CGXGridCore::OnUpdateEditRedo(CCmdUI* item) {
  if (m_pCommandFactory != nullptr) return m_pCommandFactory->OnUpdateEditRedo(this, item);
  if (item != nullptr) item->Enable(FALSE);
  return FALSE;
}

// The caller gives the command away. Without a command factory it is already deleted on return, so
// do not touch the pointer after this call.
void CGXGridCore::AddCommand(CGXCommand* command, int commandMode) {
  if (m_pCommandFactory != nullptr) {
    m_pCommandFactory->AddCommand(this, command, commandMode);
  } else {
    delete command;  // nobody would ever own it
  }
}

void CGXGridCore::RemoveCommand(int commandMode) { GX_FORWARD_VOID(m_pCommandFactory, RemoveCommand(this, commandMode)); }
void CGXGridCore::ShowUndoneCell(ROWCOL row, ROWCOL col, BOOL redraw) {
  GX_FORWARD_VOID(m_pCommandFactory, ShowUndoRedoPosition(this, row, col, redraw));
}
BOOL CGXGridCore::EnableDataUndo(BOOL enable) {
  // FALSE without a command factory, whatever value was asked for, so the result does not show
  // that data undo was switched off.
  GX_FORWARD(m_pCommandFactory, EnableDataUndoInfo(this, enable), FALSE);
}
CObject* CGXGridCore::GetDataUndoInfo() { GX_FORWARD(m_pCommandFactory, TakeDataUndoInfo(this), nullptr); }
BOOL CGXGridCore::ApplyDataUndoInfo(CObject* info, BOOL createUndo, BOOL flag) {
  GX_FORWARD(m_pCommandFactory, ApplyDataUndoInfo(this, info, createUndo, flag), FALSE);
}
void CGXGridCore::DiscardDataUndoInfo() { GX_FORWARD_VOID(m_pCommandFactory, DiscardDataUndoInfo(this)); }
// Unlike AddCommand, this does not delete the command when there is no command factory; it then
// still belongs to the caller.
BOOL CGXGridCore::ExecuteCommand(CGXCommand* command, int commandMode) {
  GX_FORWARD(m_pCommandFactory, ExecuteCommand(this, command, commandMode), FALSE);
}

// ------------------------------------------------------------- range names

// This system has no range-name feature: named ranges are never kept.
BOOL CGXGridCore::SetRangeName(LPCTSTR, const CGXRange&, CObject*, int) { return FALSE; }
// The range is left unwritten, so check the result before reading it.
BOOL CGXGridCore::GetRangeName(LPCTSTR, CGXRange&) { return FALSE; }
BOOL CGXGridCore::DeleteRangeName(LPCTSTR, int) { return FALSE; }

// --------------------------------------------------------------- clipboard

BOOL CGXGridCore::CopyRangeList(CGXRangeList& ranges, BOOL textOnly) {
  GX_FORWARD(m_pCutPasteImp, CopyRangeList(this, ranges, textOnly), FALSE);
}

BOOL CGXGridCore::CopyRange(const CGXRange& range) {
  CGXRangeList list;
  // The list holds pointers and CopyRangeList takes it as changeable, so the caller's const range
  // is copied instead of being lent out.
  list.AddTail(new CGXRange(range));
  return CopyRangeList(list, FALSE);
}

BOOL CGXGridCore::CutRange(const CGXRange& range) {
  CGXRangeList list;
  list.AddTail(new CGXRange(range));
  // textOnly is FALSE here; a caller that wants a text-only cut has to build a list and call
  // CutRangeList itself.
  return CutRangeList(list, FALSE);
}

BOOL CGXGridCore::CopyTextToBuffer(CString& buffer, const CGXRangeList& ranges) {
  // The feature's method is called CopyTextToFile, but the target handed to it is the CString
  // buffer.
  GX_FORWARD(m_pTextDataExchangeImp, CopyTextToFile(this, buffer, ranges), FALSE);
}
BOOL CGXGridCore::CopyStylesToArchive(CArchive& ar, const CGXRangeList& ranges) {
  GX_FORWARD(m_pStyleDataExchangeImp, CopyStylesToArchive(this, ar, ranges), FALSE);
}
BOOL CGXGridCore::GetCopyStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
  GX_FORWARD(m_pStyleDataExchangeImp, GetStyleForCopy(this, row, col, style), FALSE);
}
CString CGXGridCore::GetCopyTextRowCol(ROWCOL row, ROWCOL col) {
  // Both arms of the conditional must have one type, hence CString() and not a null pointer. A
  // caller cannot tell the missing feature from a cell whose copy text is empty.
  GX_FORWARD(m_pTextDataExchangeImp, GetCopyTextRowCol(this, row, col), CString());
}
BOOL CGXGridCore::CutRangeList(CGXRangeList& ranges, BOOL textOnly) {
  GX_FORWARD(m_pCutPasteImp, CutRangeList(this, ranges, textOnly), FALSE);
}
BOOL CGXGridCore::ClearCells(CGXRangeList& ranges, BOOL clearStyles) {
  // Clearing belongs to a different feature object from cut and paste, so a grid can have one
  // without the other. CanClear asks this same object, while CanCut asks the cut and paste
  // feature.
  GX_FORWARD(m_pClearCellsImp, ClearCells(this, ranges, clearStyles), FALSE);
}
BOOL CGXGridCore::PasteStylesFromArchive(CArchive& ar, const CGXRange& at) {
  GX_FORWARD(m_pStyleDataExchangeImp, PasteStylesFromArchive(this, ar, at), FALSE);
}
BOOL CGXGridCore::PasteTextFromBuffer(LPCTSTR buffer, const CGXRange& at) {
  GX_FORWARD(m_pTextDataExchangeImp, PasteTextFromBuffer(this, buffer, at), FALSE);
}
BOOL CGXGridCore::CalcTextBufferDimension(LPCTSTR buffer, ROWCOL& rows, ROWCOL& cols) {
  // Without the feature rows and cols keep whatever the caller put in them, so use them only after
  // a nonzero answer.
  GX_FORWARD(m_pTextDataExchangeImp, CalcBufferDimension(this, buffer, rows, cols), FALSE);
}
BOOL CGXGridCore::PasteTextRowCol(ROWCOL row, ROWCOL col, const CString& text) {
  GX_FORWARD(m_pTextDataExchangeImp, PasteTextRowCol(this, row, col, text), FALSE);
}
BOOL CGXGridCore::PasteDirect(const CGXRange& at) { GX_FORWARD(m_pCutPasteImp, PasteDirect(this, at), FALSE); }
BOOL CGXGridCore::PasteFromClipboard(const CGXRange& at) {
  GX_FORWARD(m_pCutPasteImp, PasteFromClipboard(this, at), FALSE);
}
BOOL CGXGridCore::CanPasteFromClipboard() { GX_FORWARD(m_pCutPasteImp, CanPasteFromClipboard(this), FALSE); }
BOOL CGXGridCore::ConfirmPasteSize() { GX_FORWARD(m_pCutPasteImp, ConfirmPasteSize(this), FALSE); }
BOOL CGXGridCore::CopyTextToClipboard(CGXRangeList& ranges) {
  GX_FORWARD(m_pCutPasteImp, CopyTextToClipboard(this, ranges), FALSE);
}
BOOL CGXGridCore::CopyStylesToClipboard(CGXRangeList& ranges, UINT flags) {
  GX_FORWARD(m_pCutPasteImp, CopyStylesToClipboard(this, ranges, flags), FALSE);
}
// Copy, Paste and Cut take no range, so the feature has to work out from the grid what to act on.
// Use CopyRange, CutRange or PasteFromClipboard when the range is already known.
BOOL CGXGridCore::Copy() { GX_FORWARD(m_pCutPasteImp, Copy(this), FALSE); }
BOOL CGXGridCore::Paste() { GX_FORWARD(m_pCutPasteImp, Paste(this), FALSE); }
BOOL CGXGridCore::Cut() { GX_FORWARD(m_pCutPasteImp, Cut(this), FALSE); }
BOOL CGXGridCore::Clear(BOOL clearStyles) { GX_FORWARD(m_pClearCellsImp, Clear(this, clearStyles), FALSE); }
BOOL CGXGridCore::CanCopy() { GX_FORWARD(m_pCutPasteImp, CanCopy(this), FALSE); }
BOOL CGXGridCore::CanCut() { GX_FORWARD(m_pCutPasteImp, CanCut(this), FALSE); }
BOOL CGXGridCore::CanPaste() { GX_FORWARD(m_pCutPasteImp, CanPaste(this), FALSE); }
BOOL CGXGridCore::CanClear() { GX_FORWARD(m_pClearCellsImp, CanClear(this), FALSE); }

// ---------------------------------------------------------------- freezing

void CGXGridCore::FreezeCols() { GX_FORWARD_VOID(m_pFreezeMenuHelperImp, FreezeCols(this)); }
// The Can questions go to the same object as the actions, so without it they answer FALSE and the
// matching actions do nothing.
BOOL CGXGridCore::CanFreezeCols() { GX_FORWARD(m_pFreezeMenuHelperImp, CanFreezeCols(this), FALSE); }
void CGXGridCore::UnfreezeCols() { GX_FORWARD_VOID(m_pFreezeMenuHelperImp, UnfreezeCols(this)); }
BOOL CGXGridCore::CanUnfreezeCols() { GX_FORWARD(m_pFreezeMenuHelperImp, CanUnfreezeCols(this), FALSE); }
void CGXGridCore::FreezeRows() { GX_FORWARD_VOID(m_pFreezeMenuHelperImp, FreezeRows(this)); }
BOOL CGXGridCore::CanFreezeRows() { GX_FORWARD(m_pFreezeMenuHelperImp, CanFreezeRows(this), FALSE); }
void CGXGridCore::UnfreezeRows() { GX_FORWARD_VOID(m_pFreezeMenuHelperImp, UnfreezeRows(this)); }
BOOL CGXGridCore::CanUnfreezeRows() { GX_FORWARD(m_pFreezeMenuHelperImp, CanUnfreezeRows(this), FALSE); }

// ---------------------------------------------------------------- printing

void CGXGridCore::OnBeginPrinting(CDC* dc, void* info) { GX_FORWARD_VOID(m_pPrintImp, OnBeginPrinting(this, dc, info)); }
void CGXGridCore::OnEndPrinting(CDC* dc, void* info) { GX_FORWARD_VOID(m_pPrintImp, OnEndPrinting(this, dc, info)); }
// info is an untyped pointer passed through unchanged, so whoever calls this and the printing
// feature must agree on its real type.
void CGXGridCore::OnPrint(CDC* dc, void* info) { GX_FORWARD_VOID(m_pPrintImp, OnPrint(this, dc, info)); }

// ------------------------------------------------------- moving and sorting

BOOL CGXGridCore::MoveRows(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, int commandMode) {
  // The move, store and update steps for rows and columns all go to one feature object, so they
  // are present or absent together. A grid without it answers FALSE and moves nothing.
  GX_FORWARD(m_pMoveRowsColsImp, MoveRows(this, from, to, dest, flags, commandMode), FALSE);
}
BOOL CGXGridCore::MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, int commandMode) {
  GX_FORWARD(m_pMoveRowsColsImp, MoveCols(this, from, to, dest, flags, commandMode), FALSE);
}
BOOL CGXGridCore::StoreMoveRows(ROWCOL from, ROWCOL to, ROWCOL dest, int commandMode) {
  GX_FORWARD(m_pMoveRowsColsImp, StoreMoveRows(this, from, to, dest, commandMode), FALSE);
}
BOOL CGXGridCore::StoreMoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, int commandMode) {
  GX_FORWARD(m_pMoveRowsColsImp, StoreMoveCols(this, from, to, dest, commandMode), FALSE);
}
void CGXGridCore::UpdateMoveRows(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, BOOL sendHint) {
  GX_FORWARD_VOID(m_pMoveRowsColsImp, UpdateMoveRows(this, from, to, dest, flags, sendHint));
}
void CGXGridCore::UpdateMoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags, BOOL sendHint) {
  GX_FORWARD_VOID(m_pMoveRowsColsImp, UpdateMoveCols(this, from, to, dest, flags, sendHint));
}

void CGXGridCore::SortRows(CGXRange range, CGXSortInfoArray& keys, UINT flags) {
  // The range is this method's own copy, so nothing the feature does to it reaches the caller. The
  // keys are a non-const reference, so changes to them do.
  GX_FORWARD_VOID(m_pSortImp, SortRows(this, range, keys, flags));
}
BOOL CGXGridCore::MoveDataRows(const CGXRange& range, const CDWordArray& order, UINT flags, int commandMode) {
  GX_FORWARD(m_pSortImp, MoveDataRows(this, range, order, flags, commandMode), FALSE);
}
BOOL CGXGridCore::StoreMoveDataRows(const CGXRange& range, const CDWordArray& order) {
  GX_FORWARD(m_pSortImp, StoreMoveDataRows(this, range, order), FALSE);
}
void CGXGridCore::UpdateMoveDataRows(const CGXRange& range, UINT flags, BOOL sendHint) {
  GX_FORWARD_VOID(m_pSortImp, UpdateMoveDataRows(this, range, flags, sendHint));
}
void CGXGridCore::GetSortRowKeys(ROWCOL row, const CGXSortInfoArray& keys, std::vector<CString>& texts) {
  // Without the sorting feature texts is not emptied; it keeps whatever the caller had in it.
  GX_FORWARD_VOID(m_pSortImp, GetSortKeyRow(this, row, keys, texts));
}
void CGXGridCore::SortCols(CGXRange range, CGXSortInfoArray& keys, UINT flags) {
  GX_FORWARD_VOID(m_pSortImp, SortCols(this, range, keys, flags));
}
BOOL CGXGridCore::MoveDataCols(const CGXRange& range, const CDWordArray& order, UINT flags, int commandMode) {
  GX_FORWARD(m_pSortImp, MoveDataCols(this, range, order, flags, commandMode), FALSE);
}
BOOL CGXGridCore::StoreMoveDataCols(const CGXRange& range, const CDWordArray& order) {
  GX_FORWARD(m_pSortImp, StoreMoveDataCols(this, range, order), FALSE);
}
void CGXGridCore::UpdateMoveDataCols(const CGXRange& range, UINT flags, BOOL sendHint) {
  GX_FORWARD_VOID(m_pSortImp, UpdateMoveDataCols(this, range, flags, sendHint));
}
void CGXGridCore::GetSortColKeys(ROWCOL col, const CGXSortInfoArray& keys, std::vector<CString>& texts) {
  GX_FORWARD_VOID(m_pSortImp, GetSortKeyCol(this, col, keys, texts));
}
void CGXGridCore::SortKeys(std::vector<CGXSortRecord>& records, const CGXSortInfoArray& keys) {
  // Without the sorting feature the records stay in the order they were given.
  GX_FORWARD_VOID(m_pSortImp, SortKeyArray(this, records, keys));
}

BOOL CGXGridCore::OnSelDragStart(ROWCOL row, ROWCOL col) {
  // This needs the drag feature, while CanSelDragRows and its relatives do not. A grid without the
  // feature can therefore answer TRUE there and FALSE here.
  GX_FORWARD(m_pUserDragSelectRangeImp, OnSelDragStart(this, row, col), FALSE);
}
BOOL CGXGridCore::OnSelDragMove(ROWCOL from, ROWCOL to, ROWCOL dest) {
  GX_FORWARD(m_pUserDragSelectRangeImp, OnSelDragMove(this, from, to, dest), FALSE);
}
BOOL CGXGridCore::OnSelDragDrop(ROWCOL from, ROWCOL to, ROWCOL dest) {
  GX_FORWARD(m_pUserDragSelectRangeImp, OnSelDragDrop(this, from, to, dest), FALSE);
}
void CGXGridCore::OnSelDragCancel() { GX_FORWARD_VOID(m_pUserDragSelectRangeImp, OnSelDragCancel(this)); }

BOOL CGXGridCore::ResizeRowHeightsToFit(const CGXRange& range, BOOL growOnly, UINT flags) {
  GX_FORWARD(m_pResizeToFitImp, ResizeRowHeightsToFit(this, range, growOnly, flags), FALSE);
}
BOOL CGXGridCore::ResizeColWidthsToFit(const CGXRange& range, BOOL growOnly, UINT flags) {
  GX_FORWARD(m_pResizeToFitImp, ResizeColWidthsToFit(this, range, growOnly, flags), FALSE);
}

// ------------------------------------------------------ floating and merged

BOOL CGXGridCore::CanFloatCell(ROWCOL row, ROWCOL col, const CGXStyle& style, BOOL floats) {
  GX_FORWARD(m_pFloatCellsImp, CanFloatCell(this, row, col, style, floats), FALSE);
}
BOOL CGXGridCore::CanMergeCell(ROWCOL row, ROWCOL col, const CGXStyle& style, int direction) {
  GX_FORWARD(m_pMergeCellsImp, CanMergeCell(this, row, col, style, direction), FALSE);
}
BOOL CGXGridCore::CanMergeStyles(const CGXStyle& a, const CGXStyle& b) {
  GX_FORWARD(m_pMergeCellsImp, CanMergeStyles(this, a, b), FALSE);
}

// The first hit wins: covered cells, then merged, then floated. A cell that is both covered and
// floated gives its covered range, and with only the merge feature present the covered step
// answers null and the merged step decides. The result points at the caller's own range object, so
// it lives only as long as that object. When the answer is null, do not rely on what range holds.
CGXRange* CGXGridCore::GetCellSpanRange(ROWCOL row, ROWCOL col, CGXRange& range) {
  if (GetCoveredCellsRowCol(row, col, range) != nullptr) return &range;
  if (GetMergedCellsRange(row, col, range, -1)) return &range;
  if (GetFloatedCellsRange(row, col, range)) return &range;
  return nullptr;
}

void CGXGridCore::DelayFloatCells(const CGXRange& range, ROWCOL colLimit) {
  GX_FORWARD_VOID(m_pFloatCellsImp, DelayFloatCells(this, range, colLimit));
}
BOOL CGXGridCore::EvalFloatCells(const CGXRange& range, BOOL redrawAtOnce, CGXRange* changed, BOOL useGridStyles) {
  // Without the feature changed is not written, so the caller must set it up first if it reads it
  // regardless of the answer.
  GX_FORWARD(m_pFloatCellsImp, EvalFloatCells(this, range, redrawAtOnce, changed, useGridStyles), FALSE);
}
BOOL CGXGridCore::GetFloatedCellsRange(ROWCOL row, ROWCOL col, CGXRange& range) {
  // FALSE means the cell is not floated, which is the last thing GetCellSpanRange checks before it
  // gives up.
  GX_FORWARD(m_pFloatCellsImp, GetFloatedCellsRange(this, row, col, range), FALSE);
}
BOOL CGXGridCore::SetFloatedCellsRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, UINT flags) {
  GX_FORWARD(m_pFloatCellsImp, SetFloatedCellsRange(this, top, left, bottom, right, flags), FALSE);
}
void CGXGridCore::RedrawWithFloatCells(const CGXRange& range, UINT flags, BOOL sendHint) {
  // Without the float feature nothing is redrawn here, so this cannot serve as a general repaint.
  GX_FORWARD_VOID(m_pFloatCellsImp, RedrawWithFloatCells(this, range, flags, sendHint));
}
void CGXGridCore::ExpandRangeToFloatedCells(CGXRange& range) {
  // Covered, merged and floated cells each have their own expand method, and none calls the
  // others. A caller that wants whole cells of all three kinds has to call all three.
  GX_FORWARD_VOID(m_pFloatCellsImp, ExpandRange(this, range));
}
void CGXGridCore::DelayMergeCells(const CGXRange& range, ROWCOL rowLimit, ROWCOL colLimit) {
  GX_FORWARD_VOID(m_pMergeCellsImp, DelayMergeCells(this, range, rowLimit, colLimit));
}
BOOL CGXGridCore::EvalMergeCells(const CGXRange& range, BOOL redrawAtOnce, CGXRange* changed, BOOL useGridStyles) {
  GX_FORWARD(m_pMergeCellsImp, EvalMergeCells(this, range, redrawAtOnce, changed, useGridStyles), FALSE);
}
BOOL CGXGridCore::GetMergedCellsRange(ROWCOL row, ROWCOL col, CGXRange& range, int direction) {
  // direction comes last here but first in SetMergedCellsRange. Check the order when copying a
  // call from one to the other.
  GX_FORWARD(m_pMergeCellsImp, GetMergedCellsRange(this, row, col, range, direction), FALSE);
}
BOOL CGXGridCore::SetMergedCellsRange(int direction, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                      UINT flags) {
  GX_FORWARD(m_pMergeCellsImp, SetMergedCellsRange(this, direction, top, left, bottom, right, flags), FALSE);
}
void CGXGridCore::RedrawWithMergeCells(const CGXRange& range, UINT flags, BOOL sendHint) {
  GX_FORWARD_VOID(m_pMergeCellsImp, RedrawWithMergeCells(this, range, flags, sendHint));
}
void CGXGridCore::ExpandRangeToMergedCells(CGXRange& range) {
  GX_FORWARD_VOID(m_pMergeCellsImp, ExpandRange(this, range));
}

// --------------------------------------------------------- find and replace

void CGXGridCore::OnFindNext(LPCTSTR text, BOOL down, BOOL matchCase) {
  // This text form ends in the feature's FindNextText. FindNext, which takes only flags, goes to a
  // different feature method.
  GX_FORWARD_VOID(m_pFindReplaceImp, FindNextText(this, text, down, matchCase));
}
void CGXGridCore::OnReplaceSel(LPCTSTR find, BOOL down, BOOL matchCase, LPCTSTR replace) {
  GX_FORWARD_VOID(m_pFindReplaceImp, OnReplaceSel(this, find, down, matchCase, replace));
}
// The replacement text comes second here but last in OnReplaceSel, and there is no direction
// argument.
void CGXGridCore::OnReplaceAll(LPCTSTR find, LPCTSTR replace, BOOL matchCase) {
  GX_FORWARD_VOID(m_pFindReplaceImp, OnReplaceAll(this, find, replace, matchCase));
}
void CGXGridCore::OnShowFindReplaceDialog(BOOL findOnly) {
  GX_FORWARD_VOID(m_pFindReplaceImp, OnShowFindReplaceDialog(this, findOnly));
}
LRESULT CGXGridCore::OnFindReplace(WPARAM wParam, LPARAM lParam) {
  // The answer is 0 without the feature, as for a message that was not dealt with further.
  GX_FORWARD(m_pFindReplaceImp, OnFindReplace(this, wParam, lParam), 0);
}
BOOL CGXGridCore::FindInCells(ROWCOL row, ROWCOL col, UINT flags) {
  // Without the find feature this reports no match, so a search loop built on it simply finds
  // nothing.
  GX_FORWARD(m_pFindReplaceImp, FindInCells(this, row, col, flags), FALSE);
}
BOOL CGXGridCore::FindNext(UINT flags) { GX_FORWARD(m_pFindReplaceImp, FindNext(this, flags), FALSE); }

// ---------------------------------------------------- direct copy and move

BOOL CGXGridCore::StoreCopyCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol) {
  GX_FORWARD(m_pDirectCopyMoveCellsImp, StoreCopyCells(this, range, destRow, destCol), FALSE);
}
// undoInfo is a reference to a pointer so that the feature can hand an object back. Without the
// feature it is not written, so set it to null before the call.
BOOL CGXGridCore::StoreMoveCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject*& undoInfo,
                                 BOOL createUndo, int commandMode) {
  GX_FORWARD(m_pDirectCopyMoveCellsImp, StoreMoveCells(this, range, destRow, destCol, undoInfo, createUndo, commandMode),
             FALSE);
}
BOOL CGXGridCore::CopyCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, UINT flags) {
  GX_FORWARD(m_pDirectCopyMoveCellsImp, CopyCells(this, range, destRow, destCol, flags), FALSE);
}
BOOL CGXGridCore::MoveCells(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject* undoInfo, UINT flags,
                            int commandMode) {
  // The forwarding macro does not fit here, because the absent path has to free undoInfo before it
  // answers. On that path the caller's pointer is dead on return, so drop it after the call; a
  // null undoInfo does no harm, since deleting null does nothing.
  if (m_pDirectCopyMoveCellsImp == nullptr) {
    delete undoInfo;  // nobody else would free it
    return FALSE;
  }
  return m_pDirectCopyMoveCellsImp->MoveCells(this, range, destRow, destCol, undoInfo, flags, commandMode);
}

// The edge-drag and reserved features have no implementation in this
// system; their operations answer as if absent.
BOOL CGXGridCore::OnSelectionEdgeClick(ROWCOL, ROWCOL) { return FALSE; }
BOOL CGXGridCore::EdgeDragOp5() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp0() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp1() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp2() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp3() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp4() { return FALSE; }
void CGXGridCore::ReservedFeatureOp5() {}
BOOL CGXGridCore::ReservedFeatureOp6() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp7() { return FALSE; }
BOOL CGXGridCore::ReservedFeatureOp8() { return FALSE; }
// Nothing is held back in this class, so there is nothing to flush before drawing.
void CGXGridCore::FlushBeforeDraw() {}

// ------------------------------------------------- spreadsheet-like frame

void CGXGridCore::TrackSelectionFrame(CDC* dc, const CGXRange& range, int v1, int v2) {
  GX_FORWARD_VOID(m_pExcelLikeFrameImp, TrackFrame(this, dc, range, v1, v2));
}
void CGXGridCore::DrawSelectionFrame(CDC* dc, BOOL flag, const CGXRange& range) {
  GX_FORWARD_VOID(m_pExcelLikeFrameImp, DrawSelectionFrame(this, dc, flag, range));
}
// The call that runs is the feature's RedrawHandle; no state is kept or changed in this method.
void CGXGridCore::ToggleSelectionFrame() { GX_FORWARD_VOID(m_pExcelLikeFrameImp, RedrawHandle(this)); }
BOOL CGXGridCore::SetFrameState(BOOL state, BOOL flag) {
  // CGXFrameStateSaver stores this answer as the state to go back to, so the feature should return
  // the earlier state and not the new one.
  GX_FORWARD(m_pExcelLikeFrameImp, SetFrameState(this, state, flag), FALSE);
}

// Every view hides its own frame around its own update step, so the saver
// tells no other view.
CGXFrameStateSaver::CGXFrameStateSaver(CGXGridCore* grid) : grid_(grid), oldState_(grid->SetFrameState(FALSE, FALSE)) {}
// Puts back the state the constructor saved, so the grid must outlive the saver. Savers nest: if
// the outer one saved TRUE and the inner one FALSE, the inner one ends by setting FALSE, and the
// frame returns only when the outer one ends.
CGXFrameStateSaver::~CGXFrameStateSaver() { grid_->SetFrameState(oldState_, FALSE); }

// ------------------------------------------------------------ update hints

void CGXGridCore::SendHintToDocument(CWnd* sender, LPARAM hintId, CObject* hint) {
  // The sending view is left out: it has done the work already.
  CView* view = sender != nullptr && sender->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(sender) : nullptr;
  // All three conditions must hold, otherwise the hint is dropped without a report. If the sender
  // is null or not a view, view is null and UpdateAllViews leaves nobody out, so a sending window
  // that sits inside a view has that view updated as well.
  if (m_bHintsEnabled && m_bAttachedToDocument && m_pDocument != nullptr)
    m_pDocument->UpdateAllViews(view, hintId, hint);
}

void CGXGridCore::ReceiveHint(CWnd*, LPARAM, CObject* hint) {
  // The sender and the hint id are ignored; the feature gets only the hint object and has to find
  // everything it needs there.
  GX_FORWARD_VOID(m_pUpdateHintImp, OnHint(this, hint));
}

// ---------------------------------------------------------------- sorting

void CGXGridCore::GetSortKey(CGXControl* control, ROWCOL row, ROWCOL col, void* sortInfo, const CGXStyle& style,
                             CString& key) {
  // With no control the key keeps the text it came in with.
  if (control != nullptr) control->GetSortKey(row, col, sortInfo, style, key);
}

// -------------------------------------------------------------- selection

void CGXGridCore::DrawFrameOutline(CDC* dc, const CRect& clip, const CRect& frame, BOOL topVisible,
                                   BOOL leftVisible, int handle, BOOL handleOnly) {
  GX_FORWARD_VOID(m_pExcelLikeFrameImp, DrawFrame(this, dc, clip, frame, topVisible, leftVisible, handle, handleOnly));
}
BOOL CGXGridCore::StoreSelectRange(const CGXRange& range, BOOL select) {
  GX_FORWARD(m_pUserSelectRangeImp, StoreSelectRange(this, range, select), FALSE);
}
void CGXGridCore::UpdateSelectRange(const CGXRange& range, const CGXRangeList* oldList, BOOL sendHint) {
  // Without the selection feature a changed selection is not redrawn, and StoreSelectRange answers
  // FALSE.
  GX_FORWARD_VOID(m_pUserSelectRangeImp, RedrawSelectionChange(this, range, oldList, sendHint));
}
void CGXGridCore::UpdateChangedSelection(POSITION pos, ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right,
                                         BOOL sendHint) {
  GX_FORWARD_VOID(m_pUserSelectRangeImp, RedrawRangeChange(this, pos, top, left, bottom, right, sendHint));
}
void CGXGridCore::RedrawSelection(BOOL sendHint) {
  GX_FORWARD_VOID(m_pUserSelectRangeImp, RedrawSelection(this, sendHint));
}

// ------------------------------------------------------------ fill handle

// The fill feature takes the source first.
BOOL CGXGridCore::FillCells(const CGXRange& target, const CGXRange& source) {
  // Both arguments have the same type, so the compiler would not notice a swap; the fill would
  // then run from the target to the source.
  GX_FORWARD(m_pExcelLikeFillImp, FillRange(this, source, target), FALSE);
}
void CGXGridCore::SelectFilledRange(const CGXRange& range) {
  GX_FORWARD_VOID(m_pExcelLikeFillImp, SelectFilledRange(this, range));
}
// Replaces the fill feature without deleting the one before. With autoDelete the new object is
// also put on the grid's auto-delete list; without it the caller must keep the object alive while
// the grid uses it. Passing null turns the feature off, and FillCells then answers FALSE.
void CGXGridCore::SetFillHandleImp(CGXAbstractGridExcelLikeFillImp* fill, BOOL autoDelete) {
  m_pExcelLikeFillImp = fill;
  if (autoDelete && fill != nullptr) AddAutoDelete(fill);
}

// ------------------------------------------------------------- span pools

CObject* CGXGridCore::GetSpanCellPool() const {
  if (m_pParam == nullptr) return nullptr;
  // Printing has a pool of its own, so spans worked out for the page stay apart from those of the
  // screen. The result therefore depends on m_bPrinting at the time of the call, so do not keep
  // the pointer across the start or end of printing.
  return m_bPrinting ? m_pParam->m_pPrintFloatSpanPool : m_pParam->m_pFloatSpanPool;
}

// ----------------------------------------------------------- current cell

CString CGXGridCore::GetCurrentCellText() {
  CString text;
  ROWCOL row = 0, col = 0;
  // Without a current cell the result is an empty string, the same as when the cell has no
  // control.
  if (!GetCurrentCell(row, col)) return text;
  // The text comes from the control and not from the stored cell, so the control decides what
  // counts as selected.
  if (CGXControl* control = GetControl(row, col)) control->GetSelectedText(text);
  return text;
}
