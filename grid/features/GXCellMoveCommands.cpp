/*
 * Turns sorts and block moves back by calling the grid's own move methods with what the command
 * recorded, passing on the mode of the replay. The factory methods at the end make the commands,
 * which own the order array or saved information given to them.
 */
#include "grid/features/GXCellMoveCommands.h"

#include "grid/core/GXGridCore.h"
#include "grid/features/GXCommandFactory.h"
#include "grid/features/GXFeatureTexts.h"

namespace {

// A text that is missing becomes one blank, so GetName never returns an empty string here.
CString KindName(UINT id) {
  CString name = GXFeatureText(id);
  return name.IsEmpty() ? CString(" ") : name;
}

}  // namespace

BOOL CGXMoveDataRowsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->MoveDataRows(range_, *order_, 2, commandMode);
}
CString CGXMoveDataRowsCmd::GetName() const { return KindName(20181); }

BOOL CGXMoveDataColsCmd::Execute(CGXGridCore* grid, int commandMode) {
  return grid->MoveDataCols(range_, *order_, 2, commandMode);
}
CString CGXMoveDataColsCmd::GetName() const { return KindName(20182); }

BOOL CGXMoveCellsCmd::Execute(CGXGridCore* grid, int commandMode) {
  // The cells lie at the destination now; they go back to the source.
  const CGXRange now(destRow_, destCol_, source_.bottom + destRow_ - source_.top,
                     source_.right + destCol_ - source_.left);
  // Source rows 2 to 4 moved to row 10 lie at 10 to 12 now (4 + 10 - 2). The release hands the
  // saved information to MoveCells; the command holds none afterwards.
  return grid->MoveCells(now, source_.top, source_.left, info_.release(), 2, commandMode);
}
CString CGXMoveCellsCmd::GetName() const { return KindName(20179); }

CGXCommand* CGXCommandFactory::CreateMoveDataRowsCmd(const CGXRange& range, CDWordArray* order) {
  return new CGXMoveDataRowsCmd(range, order);
}
CGXCommand* CGXCommandFactory::CreateMoveDataColsCmd(const CGXRange& range, CDWordArray* order) {
  return new CGXMoveDataColsCmd(range, order);
}
CGXCommand* CGXCommandFactory::CreateMoveCellsCmd(const CGXRange& range, ROWCOL destRow, ROWCOL destCol,
                                                  CObject* info) {
  return new CGXMoveCellsCmd(range, destRow, destCol, info);
}
