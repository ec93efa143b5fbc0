/*
 * Turns recorded changes back into grid calls: each command hands the values it kept to one grid
 * operation, along with the command mode, and returns that operation's result. A block runs its
 * members in stored order under one long-operation scope, collects their opposites in a new block
 * on the other list, and stops at the first failure. Arrays and objects passed to the grid are
 * only lent, since the commands keep ownership and release them on destruction. The two factory
 * methods at the end build the range name commands.
 */
#include "grid/features/GXCommands.h"

#include "grid/core/GXGridCore.h"
#include "grid/core/GXIndexMaps.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXCommandFactory.h"
#include "grid/features/GXFeatureTexts.h"
#include "grid/features/GXGridHideCellsImp.h"

namespace {

// A kind's display name: its text, or one space when the text is missing.
CString KindName(UINT id) {
  CString name = GXFeatureText(id);
  return name.IsEmpty() ? CString(" ") : name;
}

// Takes the pointer by reference so that the caller's member ends up null. The objects go first
// because CObArray does not delete what its elements point to. A null array is accepted.
void DeleteStyleArray(CObArray*& array) {
  if (array == nullptr) return;
  GXDeletePtrArrayObjects(*array);
  delete array;
  array = nullptr;
}

}  // namespace

// ------------------------------------------------------------------ block

CGXBlockCmd::CGXBlockCmd(LPCTSTR name) : name_(name != nullptr ? name : "Block") {}

// AddCommand hands ownership to the block, so a command added here must not be deleted elsewhere.
CGXBlockCmd::~CGXBlockCmd() {
  for (CGXCommand* command : commands_) delete command;
}

// Returns TRUE only if every member succeeded; an empty block succeeds too. After the replay has
// begun there must be no early return, because the redraw lock, the opposite block and the
// factory's replay state are all settled below the loop.
BOOL CGXBlockCmd::Execute(CGXGridCore* grid, int commandMode) {
  CGXLongOperation scope;
  CString text = commandMode == CGXGridCore::kAsRedo   ? GXFeatureText(20139)
                 : commandMode == CGXGridCore::kAsUndo ? GXFeatureText(20140)
                                                       : name_;
  // The undo and redo texts can carry a %1 placeholder, which the block's own name fills.
  text.Replace("%1", name_);
  scope.SetStatusText(text);

  CGXGridParam* param = grid->GetParam();
  CGXCommandFactory* factory = GXGetCommandFactory(grid);
  // The opposite commands of the replays go into a new block at the head of
  // the receiving list.
  CGXBlockCmd* opposite = nullptr;
  CObList* receiving = nullptr;
  // Other modes are not replays of a list, so both pointers stay null and no opposite block is
  // filed.
  if (param != nullptr && (commandMode == CGXGridCore::kAsUndo || commandMode == CGXGridCore::kAsRedo)) {
    // What is undone becomes redoable, and the other way round.
    receiving = commandMode == CGXGridCore::kAsUndo ? &param->GetRedoList() : &param->GetUndoList();
    opposite = new CGXBlockCmd(name_);
    // The opposite block takes over the recorded current cell, not the one the grid has now.
    opposite->m_nRow = m_nRow, opposite->m_nCol = m_nCol, opposite->m_bHasCurrentCell = m_bHasCurrentCell;
    receiving->AddHead(opposite);
  }
  if (factory != nullptr) factory->BeginBlockReplay();

  const bool many = commands_.size() > 1;
  BOOL oldLock = FALSE;
  // One lock covers several commands so that the grid repaints once. A single command is left to
  // paint for itself. The old value is kept because an outer caller may already hold the lock.
  if (many && param != nullptr) {
    oldLock = param->m_bLockRedraw;
    param->m_bLockRedraw = TRUE;
  }
  BOOL result = TRUE;
  DWORD done = 0;
  const DWORD total = static_cast<DWORD>(commands_.size());
  for (CGXCommand* command : commands_) {
    // A FALSE here ends the loop, so later members never run on a grid that lacks an earlier step.
    result = result && grid->ExecuteCommand(command, commandMode);
    if (!result) break;
    ++done;
    // Progress is shown only when the scope reports that enough time has passed. With 3 of 8
    // commands done, it receives 3 and 8.
    if (scope.CheckElapsed()) {
      scope.SetProgress(done, total);
      scope.PumpMessages();
    }
  }
  // The lock is put back before Redraw. This also runs after a failure, as the members that
  // succeeded have already changed the grid.
  if (many && param != nullptr) {
    param->m_bLockRedraw = oldLock;
    grid->Redraw(2, TRUE);
  }
  // A failed replay must not leave its partly filled opposite on the list. The block is unlinked
  // before it is deleted, so the list never holds a dead pointer.
  if (!result && opposite != nullptr) {
    if (POSITION pos = receiving->Find(opposite)) receiving->RemoveAt(pos);
    delete opposite;
  }
  // Pairs with BeginBlockReplay on success and failure alike, once the receiving list is settled.
  if (factory != nullptr) factory->EndBlockReplay(grid);
  return result;
}

// ---------------------------------------------------------- simple kinds

BOOL CGXSetRowHeightCmd::Execute(CGXGridCore* grid, int commandMode) {
  // The grid gets the raw array while heights_ keeps ownership and frees it with the command.
  return grid->SetRowHeight(from_, to_, 0, heights_.get(), 2, commandMode);
}
CString CGXSetRowHeightCmd::GetName() const { return KindName(20158); }

BOOL CGXSetColWidthCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetColWidth(from_, to_, 0, widths_.get(), 2, commandMode);
}
CString CGXSetColWidthCmd::GetName() const { return KindName(20159); }

namespace {

// Hidden states go back through the hiding feature, which takes one state
// per row or column.
BOOL RestoreHidden(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, BOOL* states, int commandMode) {
  // The cast gives null when the grid has no hiding feature or one of another class. The FALSE
  // then also stops a block that contains this command.
  auto* hide = dynamic_cast<CGXGridHideCellsImp*>(grid->m_pHideCellsImp);
  if (hide == nullptr) return FALSE;
  return hide->HideRange(grid, rows, from, to, FALSE, states, 2, commandMode);
}

}  // namespace

BOOL CGXHideRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return RestoreHidden(grid, TRUE, from_, to_, states_.get(), commandMode);
}
CString CGXHideRowsCmd::GetName() const { return KindName(20170); }

BOOL CGXHideColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return RestoreHidden(grid, FALSE, from_, to_, states_.get(), commandMode);
}
CString CGXHideColsCmd::GetName() const { return KindName(20171); }

BOOL CGXSetDefaultRowHeightCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetDefaultRowHeight(height_, 2, commandMode);
}
CString CGXSetDefaultRowHeightCmd::GetName() const { return KindName(20160); }

BOOL CGXSetDefaultColWidthCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetDefaultColWidth(width_, 2, commandMode);
}
CString CGXSetDefaultColWidthCmd::GetName() const { return KindName(20161); }

BOOL CGXMoveRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->MoveRows(first_, last_, dest_, 2, commandMode);
}
CString CGXMoveRowsCmd::GetName() const { return KindName(20162); }

BOOL CGXMoveColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->MoveCols(first_, last_, dest_, 2, commandMode);
}
CString CGXMoveColsCmd::GetName() const { return KindName(20163); }

BOOL CGXRemoveRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->RemoveRows(from_, to_, 2, commandMode);
}
CString CGXRemoveRowsCmd::GetName() const { return KindName(20164); }

BOOL CGXRemoveColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->RemoveCols(from_, to_, 2, commandMode);
}
CString CGXRemoveColsCmd::GetName() const { return KindName(20165); }

// These arrays are raw pointers, unlike heights_, so they and their styles need explicit release.
CGXInsertRowsCmd::~CGXInsertRowsCmd() {
  DeleteStyleArray(cellStyles_);
  DeleteStyleArray(rowStyles_);
}
BOOL CGXInsertRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  // The cell styles lie in one flat array that colCount_ divides into rows: with count_ 2 and
  // colCount_ 5, the first five belong to the first row.
  return grid->InsertRows(row_, count_, heights_.get(), cellStyles_, rowStyles_, colCount_, 2, commandMode);
}
CString CGXInsertRowsCmd::GetName() const { return KindName(20145); }

CGXInsertColsCmd::~CGXInsertColsCmd() {
  DeleteStyleArray(cellStyles_);
  DeleteStyleArray(colStyles_);
}
BOOL CGXInsertColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->InsertCols(col_, count_, widths_.get(), cellStyles_, colStyles_, rowCount_, 2, commandMode);
}
CString CGXInsertColsCmd::GetName() const { return KindName(20146); }

BOOL CGXSetCoveredCellsCmd::Execute(CGXGridCore* grid, int commandMode) {
  // A recorded range of one cell means that no block was there before, so the replay removes the
  // cover instead of setting one.
  return grid->SetCoveredCellsRowCol(top_, left_, bottom_, right_, 2, commandMode);
}
CString CGXSetCoveredCellsCmd::GetName() const { return KindName(20166); }

CGXSetStyleRangeCmd::~CGXSetStyleRangeCmd() { DeleteStyleArray(styles_); }

BOOL CGXSetStyleRangeCmd::Execute(CGXGridCore* grid, int commandMode) {
  // The single style is null because the old styles come from the array, one per cell.
  return grid->ApplyStyleToRange(range_, nullptr, 2, storeKind_, styles_, 2, commandMode);
}
CString CGXSetStyleRangeCmd::GetName() const { return KindName(20167); }

BOOL CGXSetFrozenRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetFrozenRows(frozen_, header_, 2, commandMode);
}
CString CGXSetFrozenRowsCmd::GetName() const { return KindName(20169); }

BOOL CGXSetFrozenColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetFrozenCols(frozen_, header_, 2, commandMode);
}
CString CGXSetFrozenColsCmd::GetName() const { return KindName(20168); }

// Keeps a copy, so later edits to the grid's map cannot alter what was recorded.
CGXChangeStylesMapCmd::CGXChangeStylesMapCmd(const CGXStylesMap& map) : map_(new CGXStylesMap(map)) {}
// Defined here because the header only forward declares CGXStylesMap, and unique_ptr needs the
// complete type to delete it.
CGXChangeStylesMapCmd::~CGXChangeStylesMapCmd() = default;
BOOL CGXChangeStylesMapCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->ChangeStylesMap(*map_, 2, commandMode);
}
CString CGXChangeStylesMapCmd::GetName() const { return KindName(20185); }

CGXChangePropertiesCmd::CGXChangePropertiesCmd(const CGXProperties& properties) : properties_(new CGXProperties) {
  *properties_ = properties;
}
CGXChangePropertiesCmd::~CGXChangePropertiesCmd() = default;
BOOL CGXChangePropertiesCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->ChangeProperties(*properties_, 2, commandMode);
}
CString CGXChangePropertiesCmd::GetName() const { return KindName(20186); }

BOOL CGXChangeBaseStyleCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->ChangeBaseStyle(id_, *style_, 2, 2, commandMode);
}

BOOL CGXSetRangeNameCmd::Execute(CGXGridCore* grid, int commandMode) {
  // Without a range the name did not exist before the change, so the replay deletes it and range_
  // is ignored.
  return hasRange_ ? grid->SetRangeName(name_, range_, nullptr, commandMode)
                   : grid->DeleteRangeName(name_, commandMode);
}
CString CGXSetRangeNameCmd::GetName() const { return KindName(20188); }

BOOL CGXDeleteRangeNameCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->SetRangeName(name_, range_, object_.get(), commandMode);
}
CString CGXDeleteRangeNameCmd::GetName() const { return KindName(20189); }

CGXCommand* CGXCommandFactory::CreateSetRangeNameCmd(LPCTSTR name, BOOL hasRange, const CGXRange& range) {
  return new CGXSetRangeNameCmd(name, hasRange, range);
}
// The new command takes ownership of the object; the caller receives ownership of the command.
CGXCommand* CGXCommandFactory::CreateDeleteRangeNameCmd(LPCTSTR name, const CGXRange& range, CObject* object) {
  return new CGXDeleteRangeNameCmd(name, range, object);
}
