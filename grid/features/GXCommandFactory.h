// The grid's undo and redo machinery: makes the commands of the grid's
// changes, files them in the parameter object's undo and redo lists (shared
// by every view of the parameter object), groups them into transactions and
// runs Undo, Redo and Rollback. One object per grid; what it keeps for its
// grid is only the state of a block being replayed and the menu patterns.
#pragma once

#include "grid/core/GXFeatures.h"
#include "grid/features/GXCommands.h"

class CGXCommandFactory : public CGXAbstractCommandFactory {
 public:
  CGXBlockCmd* CreateBlockCmd(LPCTSTR name) override;
  CGXCommand* CreateSetRowHeightCmd(ROWCOL from, ROWCOL to, int* oldHeights) override;
  CGXCommand* CreateHideRowsCmd(ROWCOL from, ROWCOL to, BOOL* oldStates) override;
  CGXCommand* CreateSetDefaultRowHeightCmd(int oldHeight) override;
  CGXCommand* CreateSetColWidthCmd(ROWCOL from, ROWCOL to, int* oldWidths) override;
  CGXCommand* CreateHideColsCmd(ROWCOL from, ROWCOL to, BOOL* oldStates) override;
  CGXCommand* CreateSetDefaultColWidthCmd(int oldWidth) override;
  CGXCommand* CreateMoveRowsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) override;
  CGXCommand* CreateMoveColsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) override;
  CGXCommand* CreateRemoveRowsCmd(ROWCOL from, ROWCOL to) override;
  CGXCommand* CreateRemoveColsCmd(ROWCOL from, ROWCOL to) override;
  CGXCommand* CreateInsertRowsCmd(ROWCOL row, ROWCOL count, int* heights, CObArray* cellStyles, CObArray* rowStyles,
                                  ROWCOL colCount) override;
  CGXCommand* CreateInsertColsCmd(ROWCOL col, ROWCOL count, int* widths, CObArray* cellStyles, CObArray* colStyles,
                                  ROWCOL rowCount) override;
  CGXCommand* CreateSetCoveredCellsCmd(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) override;
  CGXCommand* CreateSetStyleRangeCmd(const CGXRange& range, int storeKind, CObArray* styles) override;
  CGXCommand* CreateSetFrozenRowsCmd(ROWCOL oldFrozen, ROWCOL oldHeader) override;
  CGXCommand* CreateSetFrozenColsCmd(ROWCOL oldFrozen, ROWCOL oldHeader) override;
  CGXCommand* CreateMoveDataRowsCmd(const CGXRange& range, CDWordArray* order) override;
  CGXCommand* CreateMoveDataColsCmd(const CGXRange& range, CDWordArray* order) override;
  CGXCommand* CreateChangeStylesMapCmd(const CGXStylesMap& current) override;
  CGXCommand* CreateChangePropertiesCmd(const CGXProperties& current) override;
  CGXCommand* CreateChangeBaseStyleCmd(WORD id, const CGXStyle& current, LPCTSTR name) override;
  CGXCommand* CreateMoveCellsCmd(const CGXRange& range, ROWCOL destRow, ROWCOL destCol, CObject* info) override;
  CGXCommand* CreateSetRangeNameCmd(LPCTSTR name, BOOL hasRange, const CGXRange& range) override;
  CGXCommand* CreateDeleteRangeNameCmd(LPCTSTR name, const CGXRange& range, CObject* object) override;
  BOOL CollectRemovedRows(CGXGridCore* grid, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                          CObArray*& rowStyles) override;
  BOOL CollectRemovedCols(CGXGridCore* grid, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                          CObArray*& colStyles) override;

  BOOL EnableDataUndoInfo(CGXGridCore* grid, BOOL enable) override;
  CObject* TakeDataUndoInfo(CGXGridCore* grid) override;
  BOOL ApplyDataUndoInfo(CGXGridCore* grid, CObject* info, BOOL createUndo, BOOL flag) override;
  void DiscardDataUndoInfo(CGXGridCore* grid) override;
  BOOL ExecuteCommand(CGXGridCore* grid, CGXCommand* command, int commandMode) override;
  void AddCommand(CGXGridCore* grid, CGXCommand* command, int commandMode) override;
  void RemoveCommand(CGXGridCore* grid, int commandMode) override;
  BOOL Undo(CGXGridCore* grid) override;
  BOOL Redo(CGXGridCore* grid) override;
  void BeginTrans(CGXGridCore* grid, LPCTSTR name) override;
  void CommitTrans(CGXGridCore* grid) override;
  void Rollback(CGXGridCore* grid) override;
  // Shows the cell an undo or redo changed (kept until a block ends).
  void ShowUndoRedoPosition(CGXGridCore* grid, ROWCOL row, ROWCOL col, BOOL moveCurrent) override;
  BOOL OnUpdateEditUndo(CGXGridCore* grid, CCmdUI* item) override;
  BOOL OnUpdateEditRedo(CGXGridCore* grid, CCmdUI* item) override;

  // A block replay brackets its commands with these.
  void BeginBlockReplay();
  void EndBlockReplay(CGXGridCore* grid);
  BOOL IsReplayingBlock() const { return blockNesting_ > 0; }

 private:
  BOOL UpdateEditItem(CGXGridCore* grid, CCmdUI* item, BOOL undo);
  // Both removals collect alike; `rows` FALSE: columns.
  BOOL CollectRemoved(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                      CObArray*& ownStyles);

  int blockNesting_ = 0;
  BOOL pendingShown_ = FALSE;
  ROWCOL pendingRow_ = 0, pendingCol_ = 0;
  BOOL pendingMove_ = FALSE;
  CString undoPattern_, redoPattern_;
};

// The factory of a grid when it is this one (null otherwise).
CGXCommandFactory* GXGetCommandFactory(CGXGridCore* grid);
