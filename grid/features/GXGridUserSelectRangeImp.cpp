/*
 * Selects cells, rows, columns or the whole table by keyboard and mouse, and paints the changes. A
 * press adds a range to the list and sets the anchor, moves stretch that range from the anchor,
 * and the release settles or discards it; KeyboardMove does the same around the current cell. The
 * parties share the grid's m_posCurrentSelection, anchor and last cell, and the mouse action bits.
 * OnChangingSelection is asked before a user's change and OnChangedSelection told afterwards.
 * Painting works by inverting cells whose selected state flips, so the order of painting and
 * storing matters in the methods below.
 */
#include "grid/features/GXGridUserSelectRangeImp.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "grid/core/GXGridCore.h"
#include "grid/core/GXMoveDirection.h"
#include "platform/window/Window.h"

// Zero stands for a whole axis, and it is tested after sorting, so a 0 at either end counts. (5,
// 0, 2, 0) gives rows 2..5, (0, 3, 0, 1) gives columns 1..3, and four zeros give the table.
CGXRange GXSelectionRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  CGXRange range;
  if (top == 0 && left == 0) return range.SetTable();
  if (top == 0) return range.SetCols(left, right);
  if (left == 0) return range.SetRows(top, bottom);
  return range.SetCells(top, left, bottom, right);
}

namespace {

// Set in m_nMouseAction by a press that starts a range, required by moves and cleared on release.
constexpr UINT kMouseSelecting = 0x02;
// Read on release, where it decides whether a clicked cell stays as a range of its own.
constexpr UINT kCtrlAtPress = 0x80;

// The high bit of GetKeyState means the key is down; the low bit is the toggle state and must not
// count.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// This and the next two helpers dereference the parameters unchecked, so the methods below test
// GetParam() before using them.
CGXRangeList& List(CGXGridCore* grid) { return grid->GetParam()->m_SelRects; }
// As used below, bit 1 permits rows, 2 columns, 4 the table, 8 cells, 16 adding with Ctrl, 32
// extending with Shift and the mouse, and 64 extending with Shift and the keyboard.
bool Allowed(CGXGridCore* grid, WORD bits) { return grid->GetParam()->TestSelectionAllowed(bits) != FALSE; }
// Bit 1 is the mode in which one row follows the current cell; bit 2 selects whole rows too, but
// lets them be extended and added to.
bool RowMode(CGXGridCore* grid, WORD bits) { return grid->GetParam()->TestSelectionFlags(bits) != FALSE; }

// The position must still be in the list when this is called; CurrentRangeVanished is the test for
// that.
const CGXRange* CurrentRange(CGXGridCore* grid) {
  return grid->m_posCurrentSelection != nullptr ? List(grid).GetAt(grid->m_posCurrentSelection) : nullptr;
}
void ClearSelection(CGXGridCore* grid) {
  grid->SetSelection(nullptr);
  grid->OnChangedSelection(nullptr, TRUE, FALSE);
}
// A new, still empty range at the end of the list becomes the current one.
void StartRange(CGXGridCore* grid) { grid->m_posCurrentSelection = List(grid).AddTail(new CGXRange()); }
// Compares positions by walking the list instead of looking into the range, because a position
// whose range was deleted must not be dereferenced. No position at all counts as vanished.
bool CurrentRangeVanished(CGXGridCore* grid) {
  if (grid->m_posCurrentSelection == nullptr) return true;
  for (POSITION pos = List(grid).GetHeadPosition(); pos != nullptr; List(grid).GetNext(pos))
    if (pos == grid->m_posCurrentSelection) return false;
  return true;
}

// Inverts every visible cell (headers included when asked) of `area` whose
// selected state `changed` reports changed, with the frame hidden around it.
// Headers whose state changed are left to the paint, which draws their
// marks and inversion together.
// The frame goes around `frame` afterwards (the list's last range when not
// given).
void PaintChanges(CGXGridCore* grid, const CGXRange& area, bool headers,
                  const std::function<bool(ROWCOL, ROWCOL)>& changed, const CGXRange* frame = nullptr) {
  CGXGridParam* param = grid->GetParam();
  // With redrawing locked nothing is painted, and the remembered frame becomes invalid so that it
  // is not taken for one on the screen.
  if (param->m_bLockRedraw) {
    grid->m_rgFrame.m_bValid = FALSE;
    return;
  }
  CWnd* wnd = grid->m_pGridWnd;
  if (wnd == nullptr || wnd->m_hWnd == nullptr || !wnd->IsWindowVisible() || grid->IsPrinting()) return;
  const ROWCOL rowCount = grid->GetRowCount(), colCount = grid->GetColCount();
  CGXRange cells = area;
  cells.ExpandToCells(headers ? 0 : 1, headers ? 0 : 1, rowCount, colCount);
  // The visible rows and columns: the frozen ones, then the scrolled ones.
  auto visible = [](ROWCOL frozen, ROWCOL first, ROWCOL last, ROWCOL lo, ROWCOL hi) {
    std::vector<ROWCOL> out;
    for (ROWCOL i = lo; i <= std::min(frozen, hi); ++i) out.push_back(i);
    // Starting after the frozen part keeps an index from being listed twice, which would invert
    // its cells back. Frozen 2, first 10, last 20 and the limits 0..12 give 0, 1, 2, 10, 11, 12.
    for (ROWCOL i = std::max(std::max(first, frozen + 1), lo); i <= std::min(last, hi); ++i) out.push_back(i);
    return out;
  };
  const std::vector<ROWCOL> rows =
      visible(grid->GetFrozenRows(), grid->GetTopRow(), grid->GetBottomRow(), cells.top, std::min(cells.bottom, rowCount));
  const std::vector<ROWCOL> cols =
      visible(grid->GetFrozenCols(), grid->GetLeftCol(), grid->GetRightCol(), cells.left, std::min(cells.right, colCount));
  // Both flags hold for the duration of the painting and are cleared together at the end.
  grid->m_bPaintingSelection = grid->m_bPaintingDrag = TRUE;
  CDC* dc = grid->GetClientDC();
  // The frame must be gone before cells are inverted, or its pixels would be inverted along with
  // them.
  grid->DrawSelectionFrame(dc, TRUE, CGXRange());
  const ROWCOL headerRows = grid->GetHeaderRows(), headerCols = grid->GetHeaderCols();
  CRect headerArea;
  for (ROWCOL r : rows) {
    for (ROWCOL c : cols) {
      if (!changed(r, c)) continue;
      const CRect rect = grid->CalcClientCellRect(grid->GetClientRowFromRow(r), grid->GetClientColFromCol(c));
      if (rect.IsRectEmpty()) continue;
      if (r <= headerRows || c <= headerCols) {
        // Header changes are gathered into one bounding rectangle, which may take in unchanged
        // headers too; repainting those does no harm, unlike inverting them.
        headerArea.UnionRect(&headerArea, &rect);
      } else {
        grid->DrawInvertCell(dc, r, c, rect);
      }
    }
  }
  // Header cells draw their own marks for selected rows and columns; the
  // paint draws them whole.
  if (!headerArea.IsRectEmpty()) wnd->InvalidateRect(&headerArea, FALSE);
  // An empty list leaves `frame` null, and then no frame is drawn.
  if (frame == nullptr && !param->m_SelRects.IsEmpty()) frame = param->m_SelRects.GetTail();
  if (frame != nullptr && frame->IsValid()) grid->DrawSelectionFrame(dc, FALSE, *frame);
  grid->ReleaseClientDC();
  grid->m_bPaintingSelection = grid->m_bPaintingDrag = FALSE;
}

}  // namespace

// ------------------------------------------------------------- keyboard

BOOL CGXGridUserSelectRangeImp::KeyboardMove(CGXGridCore* grid, int direction, ROWCOL count) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return grid->DoMoveCurrentCell(direction, count, TRUE);
  // Shift extends only when bit 64 permits it; otherwise the key moves as if Shift were up.
  const bool extend = KeyDown(VK_SHIFT) && Allowed(grid, 64);
  ROWCOL row = 0, col = 0;
  if (RowMode(grid, 2)) {
    if (!grid->GetCurrentCell(row, col)) return FALSE;
    // Without Shift the old selection is dropped and a new range begins at the current row, which
    // becomes the anchor.
    if (grid->m_posCurrentSelection == nullptr || !extend) {
      if (!grid->OnChangingSelection(nullptr, TRUE, FALSE)) return FALSE;
      grid->SetSelection(nullptr);
      StartRange(grid);
      grid->m_nSelAnchorRow = row, grid->m_nSelAnchorCol = col;
    }
    // The hook is asked before the cell moves, so a refusal leaves the current cell where it was.
    if (!grid->OnChangingSelection(CurrentRange(grid), FALSE, TRUE)) return FALSE;
    grid->DoMoveCurrentCell(direction, count, TRUE);
    grid->GetCurrentCell(row, col);
    // Moving the current cell may have changed the list, so the position is checked again before
    // SetSelection writes through it.
    if (CurrentRangeVanished(grid)) StartRange(grid);
    // Columns of 0 make these whole rows. With the anchor at row 3, Shift and two steps down give
    // rows 3..5; without Shift only row 5 is selected.
    grid->SetSelection(grid->m_posCurrentSelection, extend ? grid->m_nSelAnchorRow : row, 0, row, 0);
    grid->m_nSelLastRow = row, grid->m_nSelLastCol = col;
    grid->OnChangedSelection(CurrentRange(grid), FALSE, TRUE);
    // The anchor follows a plain move, so that a later Shift+arrow extends from the row just
    // reached.
    if (!extend) grid->m_nSelAnchorRow = row, grid->m_nSelAnchorCol = col;
    return TRUE;
  }
  if (RowMode(grid, 1)) {
    if (!grid->GetCurrentCell(row, col)) return FALSE;
    // This mode ignores Shift and keeps rewriting a single range; a fresh one is started only when
    // there is none to reuse.
    if (grid->m_posCurrentSelection == nullptr || CurrentRangeVanished(grid)) {
      if (!grid->OnChangingSelection(nullptr, TRUE, FALSE)) return FALSE;
      grid->SetSelection(nullptr);
      StartRange(grid);
      grid->OnChangedSelection(nullptr, TRUE, FALSE);
    }
    if (!grid->OnChangingSelection(CurrentRange(grid), FALSE, TRUE)) return FALSE;
    grid->DoMoveCurrentCell(direction, count, TRUE);
    grid->GetCurrentCell(row, col);
    if (CurrentRangeVanished(grid)) StartRange(grid);
    grid->SetSelection(grid->m_posCurrentSelection, row, 0, row, 0);
    grid->m_nSelAnchorRow = grid->m_nSelLastRow = row;
    grid->m_nSelAnchorCol = grid->m_nSelLastCol = col;
    grid->OnChangedSelection(CurrentRange(grid), FALSE, TRUE);
    return TRUE;
  }
  if (!extend) {
    const BOOL moved = grid->DoMoveCurrentCell(direction, count, TRUE);
    // Forgetting the position makes the next Shift+arrow start a new range at the cell reached
    // here.
    grid->m_posCurrentSelection = nullptr;
    return moved;
  }
  if (!grid->GetCurrentCell(row, col)) return FALSE;
  if (grid->m_posCurrentSelection == nullptr || CurrentRangeVanished(grid)) {
    if (!grid->OnStartSelection(row, col, 0, 0, 0) || !grid->OnChangingSelection(nullptr, TRUE, FALSE)) return FALSE;
    grid->SetSelection(nullptr);
    StartRange(grid);
    grid->m_nSelAnchorRow = row, grid->m_nSelAnchorCol = col;
  }
  if (!grid->OnChangingSelection(CurrentRange(grid), FALSE, TRUE)) return FALSE;
  // A move that fails returns before the range is touched, so the selection does not run ahead of
  // the current cell.
  if (!grid->DoMoveCurrentCell(direction, count, FALSE)) return FALSE;
  grid->GetCurrentCell(row, col);
  if (CurrentRangeVanished(grid)) StartRange(grid);
  // From an anchor at (2, 2), a step down to (3, 2) selects rows 2 to 3 of column 2; a further
  // step right widens that to columns 2 and 3.
  grid->SetSelection(grid->m_posCurrentSelection, grid->m_nSelAnchorRow, grid->m_nSelAnchorCol, row, col);
  grid->m_nSelLastRow = row, grid->m_nSelLastCol = col;
  grid->OnChangedSelection(CurrentRange(grid), FALSE, TRUE);
  return TRUE;
}

// ---------------------------------------------------------------- mouse

BOOL CGXGridUserSelectRangeImp::OnLButtonDown(CGXGridCore* grid, POINT point, UINT keys, int, ROWCOL row,
                                              ROWCOL col) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  CGXRangeList& list = List(grid);
  if (row == 0 && col == 0) {
    // The corner toggles the whole table.
    if (!Allowed(grid, 4) || !grid->OnStartSelection(0, 0, keys, point.x, point.y)) return FALSE;
    // Must be read before ClearSelection, which would make the corner look unselected and turn the
    // toggle into a plain select.
    const bool selected = list.IsCellInListExcept(0, 0, nullptr) != FALSE;
    if (grid->OnChangingSelection(nullptr, TRUE, FALSE) && !selected) ClearSelection(grid);
    grid->SelectRange(CGXRange().SetTable(), !selected, TRUE);
    return TRUE;
  }
  const ROWCOL headerRows = grid->GetHeaderRows(), headerCols = grid->GetHeaderCols();
  // The three cases exclude each other. A cell in both header zones is none of them, so a press
  // there starts no range and ends at the `starts` test.
  const bool colHeader = row <= headerRows && col > headerCols;
  const bool rowHeader = col <= headerCols && row > headerRows;
  const bool dataCell = row > headerRows && col > headerCols;
  bool multi = (keys & MK_CONTROL) && Allowed(grid, 16);
  bool shiftExt = (keys & MK_SHIFT) && Allowed(grid, 32);
  const bool rowMode1 = RowMode(grid, 1), rowMode2 = RowMode(grid, 2);
  // Row mode 2 honours Ctrl and Shift whatever bits 16 and 32 say; row mode 1 honours neither, as
  // it has one row to offer.
  if (rowMode2) {
    multi = (keys & MK_CONTROL) != 0;
    shiftExt = (keys & MK_SHIFT) != 0;
  } else if (rowMode1) {
    multi = shiftExt = false;
  }
  if (!Allowed(grid, 0xFF) || !grid->OnStartSelection(row, col, keys, point.x, point.y)) return FALSE;
  // If the hook refuses the clearing, the old ranges stay and the new one is added behind them.
  if (!shiftExt && !multi && grid->OnChangingSelection(nullptr, TRUE, FALSE)) ClearSelection(grid);
  ROWCOL curRow = 0, curCol = 0;
  const bool hasCurrent = grid->GetCurrentCell(curRow, curCol) != FALSE;
  // Pressing the current cell itself is left out, since the range started below will cover it
  // anyway. With (2, 2) current, Ctrl+click on (5, 5) first stores (2, 2) and then starts the new
  // range.
  if (multi && !shiftExt && list.IsEmpty() && hasCurrent && !(curRow == row && curCol == col) && !rowMode1 &&
      !rowMode2) {
    // Ctrl+click keeps the cell that was current as the first range.
    const CGXRange cell(curRow, curCol);
    if (grid->OnChangingSelection(&cell, TRUE, FALSE)) {
      grid->SelectRange(cell, TRUE, TRUE);
      grid->OnChangedSelection(&cell, TRUE, FALSE);
    }
  }
  const bool starts = (rowHeader && Allowed(grid, 1)) || (colHeader && Allowed(grid, 2)) || (dataCell && Allowed(grid, 8));
  if (!starts) return FALSE;
  if (shiftExt) {
    // With no range to extend, the anchor is the current cell, or (1, 1) without one. Otherwise
    // the last range in the list is stretched from the stored anchor.
    if (list.IsEmpty()) {
      StartRange(grid);
      grid->m_nSelAnchorRow = hasCurrent ? curRow : 1;
      grid->m_nSelAnchorCol = hasCurrent ? curCol : 1;
    } else {
      grid->m_posCurrentSelection = list.GetTailPosition();
    }
    // Zeros turn a press on a header into whole rows or columns: with the anchor at (3, 2),
    // Shift+click on the header of column 5 selects columns 2..5.
    const ROWCOL top = colHeader ? 0 : grid->m_nSelAnchorRow, left = rowHeader ? 0 : grid->m_nSelAnchorCol;
    const CGXRange range = GXSelectionRange(top, left, colHeader ? 0 : row, rowHeader ? 0 : col);
    if (grid->OnChangingSelection(&range, TRUE, FALSE)) {
      grid->SetSelection(grid->m_posCurrentSelection, top, left, colHeader ? 0 : row, rowHeader ? 0 : col);
      grid->OnChangedSelection(CurrentRange(grid), TRUE, FALSE);
    }
    grid->m_nSelLastRow = row, grid->m_nSelLastCol = col;
    grid->m_nMouseAction |= kMouseSelecting;
    return TRUE;
  }
  StartRange(grid);
  // Anchor and last cell start out equal; the release takes them still being equal as a click
  // without a drag.
  grid->m_nSelAnchorRow = grid->m_nSelLastRow = row;
  grid->m_nSelAnchorCol = grid->m_nSelLastCol = col;
  grid->m_nMouseAction |= kMouseSelecting;
  CGXRange range;
  if (rowMode1) {
    range.SetRows(row, row);
  } else if (colHeader) {
    range.SetCols(col, col);
  } else if (rowHeader) {
    range.SetRows(row, row);
  } else if (rowMode2) {
    range.SetRows(row, row);
  } else {
    return TRUE;  // a plain press on a cell: the range grows as the mouse moves
  }
  // If the hook refuses, the range added by StartRange stays empty, and the release deletes it
  // unless a move has filled it.
  if (grid->OnChangingSelection(&range, TRUE, FALSE)) {
    grid->SetSelection(grid->m_posCurrentSelection, range.top, range.left, range.bottom, range.right);
    grid->OnChangedSelection(CurrentRange(grid), TRUE, FALSE);
  }
  return TRUE;
}

BOOL CGXGridUserSelectRangeImp::OnMouseMove(CGXGridCore* grid, POINT, UINT, ROWCOL row, ROWCOL col) {
  if (grid->GetParam() == nullptr || !(grid->m_nMouseAction & kMouseSelecting) || !Allowed(grid, 0xFF)) return FALSE;
  const ROWCOL headerRows = grid->GetHeaderRows(), headerCols = grid->GetHeaderCols();
  const ROWCOL anchorRow = grid->m_nSelAnchorRow, anchorCol = grid->m_nSelAnchorCol;
  CGXRange range;
  if (RowMode(grid, 1)) {
    // In this mode the anchor plays no part: the one row under the mouse replaces the previous
    // one.
    range.SetRows(std::max(row, headerRows + 1), std::max(row, headerRows + 1));
  } else if (anchorRow <= headerRows) {
    // The anchor's place fixes the shape for the whole drag. A drag from the header of column 3 to
    // column 6 selects columns 3..6 wherever the mouse is vertically, and over the row headers the
    // end stops at the first column after them.
    range.SetCols(anchorCol, std::max(col, headerCols + 1));
  } else if (anchorCol <= headerCols) {
    range.SetRows(anchorRow, std::max(row, headerRows + 1));
  } else {
    // A block dragged from a cell never reaches into the headers.
    row = std::max(row, headerRows + 1);
    col = std::max(col, headerCols + 1);
    if (RowMode(grid, 2)) {
      range.SetRows(anchorRow, row);
    } else {
      range.SetCells(anchorRow, anchorCol, row, col);
    }
  }
  // Recorded even when the hook refuses the range, because the release compares this cell with the
  // anchor. For a drag from a cell, the values are already kept out of the headers.
  grid->m_nSelLastRow = row, grid->m_nSelLastCol = col;
  if (grid->m_posCurrentSelection != nullptr && !CurrentRangeVanished(grid) &&
      grid->OnChangingSelection(&range, TRUE, FALSE)) {
    // Puts whole rows and columns back into the zero form that SetSelection expects.
    const ROWCOL top = range.IsCols() ? 0 : range.top, bottom = range.IsCols() ? 0 : range.bottom;
    const ROWCOL left = range.IsRows() ? 0 : range.left, right = range.IsRows() ? 0 : range.right;
    grid->SetSelection(grid->m_posCurrentSelection, top, left, bottom, right);
    grid->OnChangedSelection(CurrentRange(grid), TRUE, FALSE);
  }
  return TRUE;
}

BOOL CGXGridUserSelectRangeImp::OnLButtonUp(CGXGridCore* grid, POINT, UINT) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || !(grid->m_nMouseAction & kMouseSelecting)) return FALSE;
  const ROWCOL row = grid->m_nSelAnchorRow, col = grid->m_nSelAnchorCol;
  if (row == 0 && col == 0) return FALSE;
  grid->m_nMouseAction &= ~kMouseSelecting;
  // Recognises a click without a drag on a data cell, outside the row modes; here the press has
  // left only an empty range.
  if (!RowMode(grid, 1 | 2) && row == grid->m_nSelLastRow && col == grid->m_nSelLastCol && row != 0 && col != 0 &&
      row > grid->GetHeaderRows() && col > grid->GetHeaderCols()) {
    // With Ctrl, that empty range takes the clicked cell, so that separate cells can be collected
    // one by one.
    if (grid->m_nMouseAction & kCtrlAtPress) {
      const CGXRange cell(row, col);
      if (grid->m_posCurrentSelection != nullptr && !CurrentRangeVanished(grid) &&
          grid->OnChangingSelection(&cell, FALSE, FALSE)) {
        grid->SetSelection(grid->m_posCurrentSelection, row, col, row, col);
        grid->OnChangedSelection(CurrentRange(grid), FALSE, FALSE);
      }
      return TRUE;
    }
    // A simple click leaves only the current cell behind.
    if (!param->m_bCurrentCellSelected) grid->SetSelection(nullptr);
  }
  // A press that never grew a range leaves no empty range behind.
  if (!CurrentRangeVanished(grid) && !CurrentRange(grid)->IsValid()) {
    // The position is forgotten along with the range, as it would otherwise point at a deleted
    // entry.
    List(grid).DeleteAt(grid->m_posCurrentSelection);
    grid->m_posCurrentSelection = nullptr;
  }
  // After a simple click or a discarded range there is no current range, and the hook is told
  // nullptr.
  grid->OnChangedSelection(CurrentRangeVanished(grid) ? nullptr : CurrentRange(grid), FALSE, FALSE);
  return TRUE;
}

BOOL CGXGridUserSelectRangeImp::OnLButtonClickedRowCol(CGXGridCore*, ROWCOL, ROWCOL, UINT, POINT) { return FALSE; }

// Deselects a row or column on a Ctrl+click on its header, if it is selected already. FALSE means
// there was nothing to deselect, so a range added by the press stays.
BOOL CGXGridUserSelectRangeImp::CtrlClickHeader(CGXGridCore* grid, ROWCOL row, ROWCOL col, UINT, POINT) {
  if (grid->GetParam() == nullptr || !KeyDown(VK_CONTROL)) return FALSE;
  CGXRangeList& list = List(grid);
  // The current range is left out of the search, because the Ctrl press may just have added it and
  // would make any header look selected before.
  const POSITION except = CurrentRangeVanished(grid) ? nullptr : grid->m_posCurrentSelection;
  CGXRange range;
  if (col <= grid->GetHeaderCols() && row > grid->GetHeaderRows() && list.IsCellInListExcept(row, 0, except)) {
    range.SetRows(row, row);
  } else if (row <= grid->GetHeaderRows() && col > grid->GetHeaderCols() && list.IsCellInListExcept(0, col, except)) {
    range.SetCols(col, col);
  } else {
    return FALSE;
  }
  // Cuts the row or column out of all ranges, the one just added included. With rows 2..6
  // selected, Ctrl+click on the header of row 4 leaves 2..3 and 5..6.
  grid->SelectRange(range, FALSE, TRUE);
  grid->m_posCurrentSelection = nullptr;
  return TRUE;
}

// ------------------------------------------------------------ the list

void CGXGridUserSelectRangeImp::SelectRange(CGXGridCore* grid, const CGXRange& range, BOOL select, BOOL update) {
  if (grid->GetParam() == nullptr) return;
  // The copy has to be taken before the list changes; the repaint compares it with the new list to
  // find the cells that flipped.
  const CGXRangeList old(List(grid));
  if (!grid->StoreSelectRange(range, select)) return;
  grid->OnChangedSelection(&range, FALSE, FALSE);
  if (update) grid->UpdateSelectRange(range, &old, TRUE);
}

BOOL CGXGridUserSelectRangeImp::StoreSelectRange(CGXGridCore* grid, const CGXRange& range, BOOL select) {
  if (grid->GetParam() == nullptr) return FALSE;
  CGXRangeList& list = List(grid);
  if (select) {
    // Ranges are appended without merging, so overlaps and duplicates can occur; a cell counts as
    // selected if at least one range holds it.
    list.AddTail(new CGXRange(range));
    return TRUE;
  }
  const ROWCOL rows = grid->GetRowCount(), cols = grid->GetColCount();
  CGXRange gone = range;
  // Whole rows, columns and the table become plain cell blocks from 1 on, so that they can be
  // intersected with one another.
  gone.ExpandToCells(1, 1, rows, cols);
  std::vector<CGXRange> kept;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const CGXRange r = *list.GetNext(pos);
    CGXRange rc = r;
    rc.ExpandToCells(1, 1, rows, cols);
    CGXRange in;
    if (!r.IsValid() || !in.IntersectWith(rc, gone)) {
      // A range the deselection does not touch is kept in its own form, not in the expanded one.
      kept.push_back(r);
      continue;
    }
    // What is left of r around the deselected part: full-width bands above
    // and below, full-height bands left and right.
    const bool bandsAsRows = range.IsRows() && (r.IsRows() || r.IsTable());
    const bool sidesAsCols = range.IsCols() && (r.IsCols() || r.IsTable());
    auto band = [&](ROWCOL top, ROWCOL bottom) {
      kept.push_back(bandsAsRows ? CGXRange().SetRows(top, bottom) : CGXRange(top, rc.left, bottom, rc.right));
    };
    auto side = [&](ROWCOL left, ROWCOL right) {
      kept.push_back(sidesAsCols ? CGXRange().SetCols(left, right) : CGXRange(rc.top, left, rc.bottom, right));
    };
    // Taking cells 4..5 by 4..5 out of 2..8 by 2..8 leaves rows 2..3 and 6..8 at full width and
    // columns 2..3 and 6..8 at full height. These overlap in the corners, which is harmless as
    // overlaps are allowed.
    if (in.top > rc.top) band(rc.top, in.top - 1);
    if (in.bottom < rc.bottom) band(in.bottom + 1, rc.bottom);
    if (in.left > rc.left) side(rc.left, in.left - 1);
    if (in.right < rc.right) side(in.right + 1, rc.right);
  }
  list.DeleteAll();
  for (const CGXRange& r : kept) list.AddTail(new CGXRange(r));
  // Rebuilding the list made every earlier position invalid, this one included.
  grid->m_posCurrentSelection = nullptr;
  return TRUE;
}

void CGXGridUserSelectRangeImp::SetSelection(CGXGridCore* grid, POSITION pos, ROWCOL top, ROWCOL left,
                                             ROWCOL bottom, ROWCOL right) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  CGXRangeList& list = List(grid);
  if (pos == nullptr) {
    // Runs before the list is emptied, because RedrawSelection finds the cells to invert back by
    // looking at the ranges still in it.
    if (!list.IsEmpty()) grid->RedrawSelection(TRUE);
    list.DeleteAll();
    grid->m_posCurrentSelection = nullptr;
    // The frame goes with the ranges it marked.
    if (grid->m_rgFrame.IsValid() && grid->m_pGridWnd != nullptr && grid->m_pGridWnd->m_hWnd != nullptr) {
      grid->DrawSelectionFrame(grid->GetClientDC(), TRUE, CGXRange());
      grid->ReleaseClientDC();
    }
    return;
  }
  // In both row modes the columns given do not matter: the range becomes whole rows.
  if (RowMode(grid, 1 | 2)) left = right = 0;
  // Pending paints are carried out while the list still holds the old range, so that the inversion
  // that follows meets pixels showing the old state.
  if (grid->m_pGridWnd != nullptr && grid->m_pGridWnd->m_hWnd != nullptr) grid->m_pGridWnd->UpdateWindow();
  if (top > bottom) std::swap(top, bottom);
  if (left > right) std::swap(left, right);
  // The repaint comes before the range is overwritten, since the old range is needed to tell which
  // cells change.
  grid->UpdateChangedSelection(pos, top, left, bottom, right, TRUE);
  *list.GetAt(pos) = GXSelectionRange(top, left, bottom, right);
}

// ------------------------------------------------------------- painting

void CGXGridUserSelectRangeImp::RedrawSelectionChange(CGXGridCore* grid, const CGXRange& range,
                                                      const CGXRangeList* oldList, BOOL sendHint) {
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawSelectionChange(grid, range, oldList);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  const CGXRangeList& now = param->m_SelRects;
  // Here the list has already changed, and `oldList` supplies the earlier state; a null one means
  // that nothing was selected before.
  PaintChanges(grid, range, true, [&](ROWCOL r, ROWCOL c) {
    const bool was = oldList != nullptr && oldList->IsCellInListExcept(r, c, nullptr);
    return was != (now.IsCellInListExcept(r, c, nullptr) != FALSE);
  });
  // The last range becomes the current one and its top left the anchor, so a following extension
  // starts from there; an empty list resets them all.
  grid->m_posCurrentSelection = now.IsEmpty() ? nullptr : now.GetTailPosition();
  if (const CGXRange* last = CurrentRange(grid)) {
    grid->m_nSelAnchorRow = grid->m_nSelLastRow = last->top;
    grid->m_nSelAnchorCol = grid->m_nSelLastCol = last->left;
  } else {
    grid->m_nSelAnchorRow = grid->m_nSelLastRow = grid->m_nSelAnchorCol = grid->m_nSelLastCol = 0;
  }
}

void CGXGridUserSelectRangeImp::RedrawRangeChange(CGXGridCore* grid, POSITION pos, ROWCOL top, ROWCOL left,
                                                  ROWCOL bottom, ROWCOL right, BOOL sendHint) {
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawRangeChange(grid, pos, top, left, bottom, right);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || pos == nullptr) return;
  const CGXRangeList& list = param->m_SelRects;
  const CGXRange wanted = GXSelectionRange(top, left, bottom, right);
  const CGXRange& fresh = wanted;
  CGXRange area = fresh;
  // The union takes in cells that leave the range as well as those that join it. An old range that
  // is still empty adds nothing.
  if (const CGXRange* old = list.GetAt(pos); old != nullptr && old->IsValid()) area.SetUnion(*old, fresh);
  PaintChanges(grid, area, true, [&](ROWCOL r, ROWCOL c) {
    // Other ranges count too: when rows 2..3 grow to 2..5 and another range holds row 4, only row
    // 5 flips.
    const bool will = fresh.IsCellInRange(r, c) || list.IsCellInListExcept(r, c, pos);
    return will != (list.IsCellInListExcept(r, c, nullptr) != FALSE);
  }, pos == list.GetTailPosition() ? &wanted : nullptr);
}

void CGXGridUserSelectRangeImp::RedrawSelection(CGXGridCore* grid, BOOL sendHint) {
  if (auto* hints = grid->HintSender(sendHint)) hints->HintRedrawSelection(grid);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  const CGXRangeList& list = param->m_SelRects;
  // Flips each visible selected cell, so on data cells a second call would bring the marking back.
  // SetSelection uses it to remove the marking before it deletes the ranges.
  PaintChanges(grid, CGXRange().SetTable(), true,
               [&](ROWCOL r, ROWCOL c) { return list.IsCellInListExcept(r, c, nullptr) != FALSE; });
}
