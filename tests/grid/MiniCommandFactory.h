// The least command factory of the grid tests: set-style-range commands,
// the data object's undo information and the undo limit.
#pragma once

#include <utility>
#include <vector>

#include "grid/core/GXCommand.h"
#include "grid/core/GXGridCore.h"

namespace gridtest {

// Restores the cells of a range from the styles collected before a store.
class SetStyleRangeCommand : public CGXCommand {
 public:
  // Takes ownership of `styles` and of the objects in it: the array must come from new, must not
  // be null and must not be freed by the caller.
  SetStyleRangeCommand(const CGXRange& range, int kind, CObArray* styles) : range_(range), kind_(kind), styles_(styles) {}
  ~SetStyleRangeCommand() override {
    // The objects go first, since deleting the array frees only the pointers it holds.
    GXDeletePtrArrayObjects(*styles_);
    delete styles_;
  }
  BOOL Execute(CGXGridCore* grid, int commandMode) override {
    // No single style is passed, as the styles come from the array. The array is only lent to the
    // call: the destructor still frees it.
    return grid->ApplyStyleToRange(range_, nullptr, 2, kind_, styles_, 0, commandMode);
  }

 private:
  CGXRange range_;
  int kind_;
  CObArray* styles_;
};

// The least command factory: set-style-range commands and the undo limit.
class MiniFactory : public CGXAbstractCommandFactory {
 public:
  CGXCommand* CreateSetStyleRangeCmd(const CGXRange& range, int kind, CObArray* styles) override {
    return new SetStyleRangeCommand(range, kind, styles);
  }
  CGXCommand* CreateChangeStylesMapCmd(const CGXStylesMap&) override { return nullptr; }
  CGXCommand* CreateChangePropertiesCmd(const CGXProperties&) override { return nullptr; }
  CGXCommand* CreateChangeBaseStyleCmd(WORD, const CGXStyle&, LPCTSTR) override { return nullptr; }
  BOOL EnableDataUndoInfo(CGXGridCore* grid, BOOL enable) override {
    return grid->GetParam()->GetData()->EnableUndoInfo(enable);
  }
  CObject* TakeDataUndoInfo(CGXGridCore* grid) override { return grid->GetParam()->GetData()->GetAdvancedUndoInfo(); }
  BOOL ApplyDataUndoInfo(CGXGridCore* grid, CObject* info, BOOL createUndo, BOOL flag) override {
    return grid->GetParam()->GetData()->UndoAdvanced(info, createUndo, flag);
  }
  // Taking the information hands over the object, so discarding it means taking and then deleting
  // it; deleting a null result does nothing.
  void DiscardDataUndoInfo(CGXGridCore* grid) override { delete TakeDataUndoInfo(grid); }
  // Runs the command without deleting it, so whoever holds the command must still free it.
  BOOL ExecuteCommand(CGXGridCore* grid, CGXCommand* command, int mode) override { return command->Execute(grid, mode); }
  void RemoveCommand(CGXGridCore*, int) override {}
  BOOL Undo(CGXGridCore*) override { return FALSE; }
  BOOL Redo(CGXGridCore*) override { return FALSE; }
  void BeginTrans(CGXGridCore*, LPCTSTR) override {}
  void CommitTrans(CGXGridCore*) override {}
  void Rollback(CGXGridCore*) override {}
  void ShowUndoRedoPosition(CGXGridCore*, ROWCOL row, ROWCOL col, BOOL) override { shown.emplace_back(row, col); }
  BOOL OnUpdateEditUndo(CGXGridCore*, CCmdUI*) override { return FALSE; }
  BOOL OnUpdateEditRedo(CGXGridCore*, CCmdUI*) override { return FALSE; }
  std::vector<std::pair<ROWCOL, ROWCOL>> shown;
  void AddCommand(CGXGridCore* grid, CGXCommand* command, int mode) override {
    CGXGridParam* param = grid->GetParam();
    // A command recorded while undoing becomes a redo; the other modes go to the undo list.
    CObList& list = mode == CGXGridCore::kAsUndo ? param->GetRedoList() : param->GetUndoList();
    // A newly recorded edit makes the stored redo commands stale.
    if (mode == CGXGridCore::kRecordUndo) param->EmptyRedoList();
    // Commands are added at the head, so the tail is the oldest. It is deleted as well as unlinked
    // because the list holds bare pointers.
    if (list.GetCount() > param->m_nUndoLimit) delete list.RemoveTail();
    list.AddHead(command);
  }
};

}  // namespace gridtest
