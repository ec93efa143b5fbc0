/*
 * Records the grid's changes as commands and replays them for Undo, Redo and Rollback. AddCommand
 * files a command at the head of one of two lists in the parameter object, or inside the block
 * command at that head while a transaction or block replay runs. Undo and Redo take the head off,
 * run it through ExecuteCommand and let the commands filed meanwhile fill the opposite list. Each
 * BeginTrans needs its CommitTrans or Rollback, as only the outermost pair closes the block. The
 * rest words the menu items and gathers the styles that undoing a removal needs.
 */
#include "grid/features/GXCommandFactory.h"

#include <memory>

#include "grid/cells/GXControl.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXIndexMaps.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXFeatureTexts.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/menus/Menu.h"

// Gives null for a null grid as well as for a factory of another class, so callers have to test
// the result.
CGXCommandFactory* GXGetCommandFactory(CGXGridCore* grid) {
  return grid != nullptr ? dynamic_cast<CGXCommandFactory*>(grid->m_pCommandFactory) : nullptr;
}

// --------------------------------------------------------------- creation

CGXBlockCmd* CGXCommandFactory::CreateBlockCmd(LPCTSTR name) { return new CGXBlockCmd(name); }
CGXCommand* CGXCommandFactory::CreateSetRowHeightCmd(ROWCOL from, ROWCOL to, int* oldHeights) {
  return new CGXSetRowHeightCmd(from, to, oldHeights);
}
CGXCommand* CGXCommandFactory::CreateHideRowsCmd(ROWCOL from, ROWCOL to, BOOL* oldStates) {
  return new CGXHideRowsCmd(from, to, oldStates);
}
CGXCommand* CGXCommandFactory::CreateSetDefaultRowHeightCmd(int oldHeight) {
  return new CGXSetDefaultRowHeightCmd(oldHeight);
}
CGXCommand* CGXCommandFactory::CreateSetColWidthCmd(ROWCOL from, ROWCOL to, int* oldWidths) {
  return new CGXSetColWidthCmd(from, to, oldWidths);
}
CGXCommand* CGXCommandFactory::CreateHideColsCmd(ROWCOL from, ROWCOL to, BOOL* oldStates) {
  return new CGXHideColsCmd(from, to, oldStates);
}
CGXCommand* CGXCommandFactory::CreateSetDefaultColWidthCmd(int oldWidth) {
  return new CGXSetDefaultColWidthCmd(oldWidth);
}
CGXCommand* CGXCommandFactory::CreateMoveRowsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) {
  return new CGXMoveRowsCmd(first, last, dest);
}
CGXCommand* CGXCommandFactory::CreateMoveColsCmd(ROWCOL first, ROWCOL last, ROWCOL dest) {
  return new CGXMoveColsCmd(first, last, dest);
}
CGXCommand* CGXCommandFactory::CreateRemoveRowsCmd(ROWCOL from, ROWCOL to) { return new CGXRemoveRowsCmd(from, to); }
CGXCommand* CGXCommandFactory::CreateRemoveColsCmd(ROWCOL from, ROWCOL to) { return new CGXRemoveColsCmd(from, to); }
CGXCommand* CGXCommandFactory::CreateInsertRowsCmd(ROWCOL row, ROWCOL count, int* heights, CObArray* cellStyles,
                                                   CObArray* rowStyles, ROWCOL colCount) {
  return new CGXInsertRowsCmd(row, count, heights, cellStyles, rowStyles, colCount);
}
CGXCommand* CGXCommandFactory::CreateInsertColsCmd(ROWCOL col, ROWCOL count, int* widths, CObArray* cellStyles,
                                                   CObArray* colStyles, ROWCOL rowCount) {
  return new CGXInsertColsCmd(col, count, widths, cellStyles, colStyles, rowCount);
}
CGXCommand* CGXCommandFactory::CreateSetCoveredCellsCmd(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  return new CGXSetCoveredCellsCmd(top, left, bottom, right);
}
CGXCommand* CGXCommandFactory::CreateSetStyleRangeCmd(const CGXRange& range, int storeKind, CObArray* styles) {
  return new CGXSetStyleRangeCmd(range, storeKind, styles);
}
CGXCommand* CGXCommandFactory::CreateSetFrozenRowsCmd(ROWCOL oldFrozen, ROWCOL oldHeader) {
  return new CGXSetFrozenRowsCmd(oldFrozen, oldHeader);
}
CGXCommand* CGXCommandFactory::CreateSetFrozenColsCmd(ROWCOL oldFrozen, ROWCOL oldHeader) {
  return new CGXSetFrozenColsCmd(oldFrozen, oldHeader);
}
CGXCommand* CGXCommandFactory::CreateChangeStylesMapCmd(const CGXStylesMap& current) {
  return new CGXChangeStylesMapCmd(current);
}
CGXCommand* CGXCommandFactory::CreateChangePropertiesCmd(const CGXProperties& current) {
  return new CGXChangePropertiesCmd(current);
}
CGXCommand* CGXCommandFactory::CreateChangeBaseStyleCmd(WORD id, const CGXStyle& current, LPCTSTR name) {
  return new CGXChangeBaseStyleCmd(id, current, name);
}

// ------------------------------------------------------ data undo hooks

BOOL CGXCommandFactory::EnableDataUndoInfo(CGXGridCore* grid, BOOL enable) {
  // Without a parameter object or a data object the hooks do nothing and report FALSE or null, so
  // callers need no test of their own.
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  return data != nullptr ? data->EnableUndoInfo(enable) : FALSE;
}
CObject* CGXCommandFactory::TakeDataUndoInfo(CGXGridCore* grid) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  return data != nullptr ? data->GetAdvancedUndoInfo() : nullptr;
}
BOOL CGXCommandFactory::ApplyDataUndoInfo(CGXGridCore* grid, CObject* info, BOOL createUndo, BOOL flag) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  return data != nullptr && info != nullptr ? data->UndoAdvanced(info, createUndo, flag) : FALSE;
}
void CGXCommandFactory::DiscardDataUndoInfo(CGXGridCore* grid) { delete TakeDataUndoInfo(grid); }

// ------------------------------------------------------------ the lists

BOOL CGXCommandFactory::ExecuteCommand(CGXGridCore* grid, CGXCommand* command, int commandMode) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || command == nullptr) return FALSE;
  // A replay restores what was there even in a read-only grid.
  const BOOL oldGuard = param->m_bReadOnlyGuard;
  // The guard belongs to the parameter object, which other views share, so it has to be put back
  // on both ways out: after a normal return and in the catch block before the exception goes on.
  param->m_bReadOnlyGuard = FALSE;
  BOOL result = FALSE;
  try {
    // What the data object kept of the change goes back first.
    if (param->GetData() != nullptr && command->m_pDataUndoInfo != nullptr) {
      // The data object records the reverse of its own change unless the mode is kNoUndo. What
      // this call returns is set again once the information has been applied.
      const BOOL recording = EnableDataUndoInfo(grid, commandMode != CGXGridCore::kNoUndo);
      ApplyDataUndoInfo(grid, command->m_pDataUndoInfo, commandMode != CGXGridCore::kNoUndo, FALSE);
      EnableDataUndoInfo(grid, recording);
    }
    result = command->Execute(grid, commandMode);
  } catch (...) {
    param->m_bReadOnlyGuard = oldGuard;
    throw;
  }
  param->m_bReadOnlyGuard = oldGuard;
  return result;
}

namespace {

// The list a command of this mode goes to: the redo list for rollback and
// undo, the undo list otherwise.
CObList& TargetList(CGXGridParam& param, int commandMode) {
  // Commands filed while an undo runs are what a later Redo replays, hence the redo list for
  // kAsUndo. kRecordUndo and kAsRedo both lead to the undo list.
  return commandMode == CGXGridCore::kNoUndo || commandMode == CGXGridCore::kAsUndo ? param.GetRedoList()
                                                                                     : param.GetUndoList();
}

// New commands enter at the head, so the tail is the oldest. With a limit of 20, AddCommand leaves
// a list of 20 alone and makes it 21; the next call cuts it to 20 before it adds.
void DeleteOldest(CObList& list, int limit) {
  while (list.GetCount() > limit) delete list.RemoveTail();
}

}  // namespace

void CGXCommandFactory::AddCommand(CGXGridCore* grid, CGXCommand* command, int commandMode) {
  // The command belongs to this method from here on: the early return deletes it, and a caller
  // must not use the pointer afterwards.
  std::unique_ptr<CGXCommand> owned(command);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || command == nullptr) return;
  // After a new change the redo commands no longer fit the grid's state. A redo files with kAsRedo
  // and so keeps the commands still waiting in the redo list.
  if (commandMode == CGXGridCore::kRecordUndo) param->EmptyRedoList();
  // Information the command already carries is kept; otherwise it takes over what the data object
  // has gathered, and its replay hands that back before the command itself runs.
  if (command->m_pDataUndoInfo == nullptr) command->m_pDataUndoInfo = TakeDataUndoInfo(grid);
  CObList& list = TargetList(*param, commandMode);
  if (auto* recorded = dynamic_cast<CGXRecordedCommand*>(command)) {
    ROWCOL row = 0, col = 0;
    // The cell is the one current at filing time; Redo returns to it after replaying the command.
    recorded->m_bHasCurrentCell = grid->GetCurrentCell(row, col);
    recorded->m_nRow = row, recorded->m_nCol = col;
  }
  if (param->m_nUndoNesting > 0 || IsReplayingBlock()) {
    // BeginTrans has put the block at the head, so a transaction's commands collect there and
    // count as one entry. If no block is at the head, the command becomes an entry of its own,
    // without trimming the list.
    auto* block = list.IsEmpty() ? nullptr : dynamic_cast<CGXBlockCmd*>(list.GetHead());
    if (block != nullptr) {
      block->AddCommand(owned.release());
      return;
    }
  } else {
    // The oldest goes before the new one is added: the list may reach one
    // more than the limit.
    DeleteOldest(list, param->m_nUndoLimit);
  }
  list.AddHead(owned.release());
}

// Drops the newest command of the mode's list without replaying it.
void CGXCommandFactory::RemoveCommand(CGXGridCore* grid, int commandMode) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  CObList& list = TargetList(*param, commandMode);
  if (list.IsEmpty()) return;
  delete list.RemoveHead();
}

namespace {

// Takes the head command off a list, replays it and deletes it; a failed
// command goes back to the head so that the next try meets it again.
BOOL ReplayHead(CGXGridCore* grid, CObList& list, int commandMode, CGXRecordedCommand** done) {
  // While it runs the command is on neither list, so emptying or trimming them cannot delete it.
  auto* command = static_cast<CGXCommand*>(list.RemoveHead());
  const BOOL result = grid->ExecuteCommand(command, commandMode);
  if (!result) {
    list.AddHead(command);
    return FALSE;
  }
  auto* recorded = dynamic_cast<CGXRecordedCommand*>(command);
  // Here the command is handed over instead of deleted: the caller reads its cell and then has to
  // delete it. Undo passes null and leaves the deletion to this function.
  if (done != nullptr && recorded != nullptr && recorded->m_bHasCurrentCell) {
    *done = recorded;
    return TRUE;
  }
  delete command;
  return TRUE;
}

}  // namespace

BOOL CGXCommandFactory::Undo(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  // Re-entered through a long operation's message pump, an Undo would file
  // its commands into the transaction's or the replaying block's list.
  if (param == nullptr || param->m_nUndoNesting > 0 || IsReplayingBlock()) return FALSE;
  ROWCOL row = 0, col = 0;
  if (grid->GetCurrentCell(row, col)) {
    CGXControl* control = grid->GetCurrentCellControl();
    if (control != nullptr && control->IsActive()) {
      // An edit in progress is given up before the list is touched. A control that refuses ends
      // the undo, and an edit without changes is merely closed, after which the newest command is
      // undone as usual.
      if (!control->OnCancelEditing()) return FALSE;
      // Read before Init sets the control up for the cell again, since the answer decides whether
      // the undo is already done.
      const BOOL modified = control->GetModify();
      control->Init(row, col);
      control->Refresh();
      control->OnCanceledEditing();
      if (modified) return TRUE;  // the discarded edit was the undo
    }
  }
  if (param->GetUndoList().IsEmpty()) return FALSE;
  const BOOL result = ReplayHead(grid, param->GetUndoList(), CGXGridCore::kAsUndo, nullptr);
  // Runs after a failure too, as the command may have changed part of the grid before it gave up.
  grid->RecalcAndRedraw(TRUE, nullptr, TRUE);
  grid->UpdateScrollbars(FALSE, FALSE);
  return result;
}

BOOL CGXCommandFactory::Redo(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_nUndoNesting > 0 || IsReplayingBlock()) return FALSE;
  // An open edit has to be stored first; if it cannot be, nothing is redone. The list is tested
  // only afterwards because storing the edit may file a new command, which empties the redo list.
  if (grid->IsCurrentCellActive() && !grid->TransferCurrentCell(FALSE, 1, FALSE)) return FALSE;
  if (param->GetRedoList().IsEmpty()) return FALSE;
  CGXRecordedCommand* done = nullptr;
  const BOOL result = ReplayHead(grid, param->GetRedoList(), CGXGridCore::kAsRedo, &done);
  if (done != nullptr) {
    grid->SetCurrentCell(done->m_nRow, done->m_nCol, 10);
    delete done;
  }
  grid->RecalcAndRedraw(TRUE, nullptr, TRUE);
  grid->UpdateScrollbars(FALSE, FALSE);
  return result;
}

// ---------------------------------------------------------- transactions

void CGXCommandFactory::BeginTrans(CGXGridCore* grid, LPCTSTR name) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || !param->m_bUndoEnabled) return;
  // Inner transactions only count: their commands go into the outermost block, and the name they
  // were given is not used.
  if (param->m_nUndoNesting > 0) {
    ++param->m_nUndoNesting;
    return;
  }
  CGXBlockCmd* block = CreateBlockCmd(name);
  ROWCOL row = 0, col = 0;
  block->m_bHasCurrentCell = grid->GetCurrentCell(row, col);
  block->m_nRow = row, block->m_nCol = col;
  // The block goes in before the nesting count is raised, so that AddCommand finds it at the head
  // once the count says a transaction is open.
  param->GetUndoList().AddHead(block);
  param->m_nUndoNesting = 1;
}

void CGXCommandFactory::CommitTrans(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_nUndoNesting == 0 || !param->m_bUndoEnabled) return;
  if (--param->m_nUndoNesting > 0) return;
  CObList& list = param->GetUndoList();
  auto* block = list.IsEmpty() ? nullptr : dynamic_cast<CGXBlockCmd*>(list.GetHead());
  // A transaction that changed nothing leaves no entry, or the user would meet an undo without
  // effect.
  if (block != nullptr && block->IsEmpty()) {
    delete list.RemoveHead();
  } else {
    // AddCommand does not trim inside a transaction, so the limit is applied here, with the
    // finished block counted.
    DeleteOldest(list, param->m_nUndoLimit);
  }
}

void CGXCommandFactory::Rollback(CGXGridCore* grid) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || param->m_nUndoNesting == 0 || !param->m_bUndoEnabled) return;
  // Only the call that takes the count from 1 to 0 replays the block. At depth 2 a Rollback merely
  // lowers the count, and the outer CommitTrans or Rollback decides about all the changes.
  if (--param->m_nUndoNesting > 0) return;
  param->m_nUndoNesting = 0;
  CObList& list = param->GetUndoList();
  if (list.IsEmpty()) return;
  auto* command = static_cast<CGXCommand*>(list.RemoveHead());
  grid->ExecuteCommand(command, CGXGridCore::kNoUndo);
  // Unlike a failed undo, the block is deleted whatever the result; it does not go back to the
  // list.
  delete command;
  grid->RecalcAndRedraw(TRUE, nullptr, TRUE);
}

// --------------------------------------------------------- block replays

void CGXCommandFactory::BeginBlockReplay() {
  // Only the outermost block forgets an earlier position; blocks inside it share the one kept so
  // far.
  if (blockNesting_++ == 0) pendingShown_ = FALSE;
}

void CGXCommandFactory::EndBlockReplay(CGXGridCore* grid) {
  // The count reaches 0 before the position is shown, so the call below really shows it instead of
  // storing it again.
  if (--blockNesting_ > 0) return;
  if (pendingShown_) {
    pendingShown_ = FALSE;
    ShowUndoRedoPosition(grid, pendingRow_, pendingCol_, pendingMove_);
  }
}

void CGXCommandFactory::ShowUndoRedoPosition(CGXGridCore* grid, ROWCOL row, ROWCOL col, BOOL moveCurrent) {
  if (IsReplayingBlock()) {
    // Each call overwrites the one before: a block that changes rows 3, 7 and 9 in turn brings
    // only row 9 into view, after its last command.
    pendingShown_ = TRUE;
    pendingRow_ = row, pendingCol_ = col, pendingMove_ = moveCurrent;
    return;
  }
  // A cell that is already current is only scrolled to, just as when the current cell is not to
  // move.
  if (moveCurrent && !grid->IsCurrentCell(row, col)) {
    grid->SetCurrentCell(row, col, 10);
  } else {
    grid->ScrollCellInView(row, col, 2, FALSE);
  }
  // Paints at once instead of waiting for the next paint message; a grid without a window skips
  // this.
  if (grid->m_pGridWnd != nullptr && grid->m_pGridWnd->m_hWnd != nullptr) grid->m_pGridWnd->UpdateWindow();
}

// ------------------------------------------------------------ menu items

BOOL CGXCommandFactory::UpdateEditItem(CGXGridCore* grid, CCmdUI* item, BOOL undo) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) {
    if (item != nullptr) item->Enable(FALSE);
    return FALSE;
  }
  CObList& list = undo ? param->GetUndoList() : param->GetRedoList();
  CGXControl* control = grid->IsCurrentCellActive() ? grid->GetCurrentCellControl() : nullptr;
  const BOOL editModified = undo && control != nullptr && control->GetModify();
  // A changed edit can be undone even with an empty list, because Undo discards it first. Redo
  // looks at its list alone.
  const BOOL possible = !list.IsEmpty() || editModified;
  // A null item only asks whether the action is possible.
  if (item == nullptr) return possible;
  if (item->m_pMenu != nullptr) {
    CString& pattern = undo ? undoPattern_ : redoPattern_;
    // The pattern is found once and kept. After SetText the menu holds the finished wording, so a
    // second reading from it would find no %1 to replace.
    if (pattern.IsEmpty()) {
      CString resource;
      int first = -1, second = -1;
      // The pattern is the part after the second line break: "Take back\nUndo\nUndo %1" gives
      // "Undo %1". With fewer breaks, the menu's own text serves, cut to 255 characters.
      if (resource.LoadString(item->m_nID) && (first = resource.Find('\n')) >= 0 &&
          (second = resource.Find('\n', first + 1)) >= 0) {
        pattern = resource.Mid(second + 1);
      } else {
        item->m_pMenu->GetMenuString(item->m_nID, pattern, MF_BYCOMMAND);
        if (pattern.GetLength() > 255) pattern = pattern.Left(255);
      }
      if (pattern.IsEmpty()) pattern = undo ? "Undo %1" : "Redo %1";
    }
    CString argument;
    if (editModified) {
      argument = GXFeatureText(20174);
    } else if (!list.IsEmpty()) {
      if (auto* recorded = dynamic_cast<CGXRecordedCommand*>(list.GetHead())) argument = recorded->GetName();
    }
    CString text = pattern;
    // With nothing to name, the argument is empty and %1 simply disappears from the text.
    text.Replace("%1", argument);
    item->SetText(text);
  }
  item->Enable(possible);
  return possible;
}

BOOL CGXCommandFactory::OnUpdateEditUndo(CGXGridCore* grid, CCmdUI* item) { return UpdateEditItem(grid, item, TRUE); }
BOOL CGXCommandFactory::OnUpdateEditRedo(CGXGridCore* grid, CCmdUI* item) { return UpdateEditItem(grid, item, FALSE); }

// -------------------------------------------- what undoing a removal needs

BOOL CGXCommandFactory::CollectRemovedRows(CGXGridCore* grid, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                                           CObArray*& rowStyles) {
  return CollectRemoved(grid, TRUE, from, to, cellStyles, rowStyles);
}

BOOL CGXCommandFactory::CollectRemovedCols(CGXGridCore* grid, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                                           CObArray*& colStyles) {
  return CollectRemoved(grid, FALSE, from, to, cellStyles, colStyles);
}

BOOL CGXCommandFactory::CollectRemoved(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, CObArray*& cellStyles,
                                       CObArray*& baseStyles) {
  // Both results start as null, and TRUE with a null array means that those styles were not
  // collected. FALSE means that the user stopped the removal. Arrays that are returned belong to
  // the caller.
  cellStyles = baseStyles = nullptr;
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return TRUE;
  const WORD options = rows ? param->m_wUndoRemovedRows : param->m_wUndoRemovedCols;
  const ROWCOL count = to - from + 1;
  // One more than the count, since index 0, the header, is collected too.
  const ROWCOL cross = (rows ? grid->GetColCount() : grid->GetRowCount()) + 1;
  // Only OK goes on: a box nobody answered gives neither OK nor Cancel.
  auto ask = [] { return AfxMessageBox(GXFeatureText(20082), MB_OKCANCEL) == IDOK; };
  // The caller's pointers are set to null as well, so a cancelled collection leaves it nothing to
  // free or use.
  auto freeAll = [&] {
    for (CObArray** array : {&cellStyles, &baseStyles}) {
      if (*array == nullptr) continue;
      GXDeletePtrArrayObjects(**array);
      delete *array;
      *array = nullptr;
    }
  };
  bool wantCells = (options & 2) != 0;
  bool wantOwn = (options & 1) != 0;
  // The product is taken in 64 bits, as 32 could wrap and pass the test. Either side above 32767
  // is also too much, whatever the product.
  if (wantCells && (static_cast<unsigned long long>(count) * cross >= 0x7FFFFFFFull || count > 32767 || cross > 32767)) {
    if (!ask()) return FALSE;
    return TRUE;  // the removal goes on without undo information for its cells
  }
  if (wantOwn && count >= 32768) {
    if (!ask()) return FALSE;
    // Saying OK gives up only the styles of the rows or columns themselves; the cells are still
    // collected.
    wantOwn = false;
  }
  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(20141));
  const DWORD total = (wantCells ? count * cross : 0) + (wantOwn ? count : 0);
  DWORD collected = 0;
  auto fetch = [&](ROWCOL row, ROWCOL col, int kind) -> CGXStyle* {
    // A cell without a style becomes a null entry, and its scratch object goes back to the grid. A
    // style that was found stays in the array.
    CGXStyle* style = grid->CreateScratchStyle();
    if (grid->FetchCellStyle(row, col, *style, 2, kind)) return style;
    grid->RecycleScratchStyle(style);
    return nullptr;
  };
  auto poll = [&]() -> bool {
    ++collected;
    // Progress and abort are looked at only when CheckElapsed says so, but every entry is counted,
    // so the progress shown stays right.
    if (!scope.CheckElapsed()) return false;
    scope.SetProgress(collected, total);
    BOOL aborted = FALSE;
    scope.PollAbort(aborted);
    return aborted != FALSE;
  };
  try {
    if (wantCells) {
      cellStyles = new CObArray;
      cellStyles->SetSize(static_cast<int>(count * cross));
      for (ROWCOL i = 0; i < count; ++i) {
        for (ROWCOL c = 0; c < cross; ++c) {
          // The order is row by row in both cases. With rows 5 and 6 removed and cross 4, row 6,
          // column 1 gets 1 * 4 + 1 = 5; with columns 5 and 6 removed, row 1, column 6 gets 1 * 2
          // + 1 = 3.
          const DWORD index = rows ? i * cross + c : c * count + i;
          cellStyles->SetAt(static_cast<int>(index),
                            fetch(rows ? from + i : c, rows ? c : from + i, grid->m_nDefaultStoreKind));
          if (poll()) {
            freeAll();
            return FALSE;
          }
        }
      }
    }
    if (wantOwn) {
      baseStyles = new CObArray;
      baseStyles->SetSize(static_cast<int>(count));
      for (ROWCOL i = 0; i < count; ++i) {
        // The style of a whole row is fetched at column 0, that of a whole column at row 0.
        baseStyles->SetAt(static_cast<int>(i), fetch(rows ? from + i : 0, rows ? 0 : from + i, -1));
        if (poll()) {
          freeAll();
          return FALSE;
        }
      }
    }
  } catch (CMemoryException* e) {
    // Running out of memory drops even what was complete. If the user answers OK, the removal goes
    // on with both arrays null.
    e->Delete();
    freeAll();
    return ask();
  }
  return TRUE;
}
