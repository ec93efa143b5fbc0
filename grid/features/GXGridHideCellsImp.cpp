/*
 * Keeps the hidden state of rows and columns as bits, one array per axis, and changes it on
 * request. The free functions work on a bare array: they test and set single bits, and renumber
 * the set bits when rows or columns are inserted, removed or moved. The class finds the right
 * array in the parameter object and passes it to them. HideRange is the full command: it notes old
 * sizes and states, stores the new bits through the grid, then updates the display and records the
 * undo step.
 */
#include "grid/features/GXGridHideCellsImp.h"

#include <memory>
#include <vector>

#include "grid/core/GXGridCore.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXCommandFactory.h"

// ------------------------------------------------------------ bit arrays

BOOL GXTestHiddenBit(const CByteArray& bits, ROWCOL index) {
  // Index 10 lies in byte 1, bit 2. The array may be shorter than the grid: an index past its end
  // counts as shown, so an empty array hides nothing.
  const ROWCOL byte = index / 8;
  if (byte >= static_cast<ROWCOL>(bits.GetSize())) return FALSE;
  return (bits.GetAt(static_cast<int>(byte)) >> (index % 8)) & 1;
}

void GXSetHiddenBit(CByteArray& bits, ROWCOL index, BOOL set) {
  const ROWCOL byte = index / 8;
  if (byte >= static_cast<ROWCOL>(bits.GetSize())) {
    // Past the end everything already reads as shown, so clearing a bit there need not grow the
    // array.
    if (!set) return;
    const int old = bits.GetSize();
    bits.SetSize(static_cast<int>(byte) + 1);
    // The gap between the old end and the new byte is zeroed, otherwise rows never hidden could
    // read as hidden.
    for (int i = old; i < bits.GetSize(); ++i) bits.SetAt(i, 0);
  }
  BYTE value = bits.GetAt(static_cast<int>(byte));
  const BYTE mask = static_cast<BYTE>(1u << (index % 8));
  value = set ? static_cast<BYTE>(value | mask) : static_cast<BYTE>(value & ~mask);
  bits.SetAt(static_cast<int>(byte), value);
}

namespace {

// The hidden indexes of an array (its set bits), as a list.
std::vector<ROWCOL> SetBits(const CByteArray& bits) {
  std::vector<ROWCOL> out;
  for (int b = 0; b < bits.GetSize(); ++b) {
    const BYTE value = bits.GetAt(b);
    // A zero byte ends the inner loop at once, which keeps sparse arrays quick to scan.
    for (int i = 0; value != 0 && i < 8; ++i)
      if ((value >> i) & 1) out.push_back(static_cast<ROWCOL>(b) * 8 + static_cast<ROWCOL>(i));
  }
  return out;
}

// Clears the array and sets the listed bits again. The list has to be a separate copy, since the
// old bits are gone by then. minBytes is a starting size; a higher index still grows the array.
void Rebuild(CByteArray& bits, const std::vector<ROWCOL>& hidden, int minBytes) {
  bits.SetSize(minBytes);
  for (int i = 0; i < minBytes; ++i) bits.SetAt(i, 0);
  for (ROWCOL index : hidden) GXSetHiddenBit(bits, index, TRUE);
}

// The number of indexes the bytes have room for, not the number of rows or columns in the grid.
ROWCOL BitCount(const CByteArray& bits) { return static_cast<ROWCOL>(bits.GetSize()) * 8; }

}  // namespace

void GXInsertHiddenBits(CByteArray& bits, ROWCOL at, ROWCOL count) {
  // Behind the last byte there is no set bit to shift, so nothing needs doing.
  if (count == 0 || at >= BitCount(bits)) return;
  // Indexes from the insertion point on move up and the new ones start out shown: with 3 and 10
  // hidden, inserting 2 at 5 leaves 3 and turns 10 into 12. Rounding the growth up to whole bytes
  // makes room for the highest shifted index.
  std::vector<ROWCOL> hidden = SetBits(bits);
  for (ROWCOL& index : hidden)
    if (index >= at) index += count;
  Rebuild(bits, hidden, bits.GetSize() + static_cast<int>((count + 7) / 8));
}

void GXRemoveHiddenBits(CByteArray& bits, ROWCOL from, ROWCOL to) {
  if (to < from || from >= BitCount(bits)) return;
  std::vector<ROWCOL> kept;
  // Both ends are included. With 2, 5 and 9 hidden, removing 4..6 keeps 2, drops 5 and turns 9
  // into 6. The array keeps its size, and the freed bits at the end read as shown.
  for (ROWCOL index : SetBits(bits)) {
    if (index < from) {
      kept.push_back(index);
    } else if (index > to) {
      kept.push_back(index - (to - from + 1));
    }
  }
  Rebuild(bits, kept, bits.GetSize());
}

void GXMoveHiddenBits(CByteArray& bits, ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (from == dest || to < from) return;
  const ROWCOL n = to - from + 1;
  // Every index keeps its state: the block lands at dest, the rows between
  // shift by the block's size.
  std::vector<ROWCOL> moved;
  for (ROWCOL index : SetBits(bits)) {
    if (index >= from && index <= to) {
      moved.push_back(index - from + dest);
    } else if (dest < from && index >= dest && index < from) {
      moved.push_back(index + n);
    } else if (dest > from && index > to && index < dest + n) {
      moved.push_back(index - n);
    } else {
      moved.push_back(index);
    }
  }
  // A move may carry a bit past the old end of the array; setting it then grows the array.
  Rebuild(bits, moved, bits.GetSize());
}

// ------------------------------------------------------------- the feature

namespace {

// Null without a parameter object, in which case the six methods below do nothing.
CByteArray* Bits(CGXGridCore* grid, BOOL rows) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return nullptr;
  return rows ? &param->m_abHiddenRows : &param->m_abHiddenCols;
}

}  // namespace

void CGXGridHideCellsImp::InsertRowBits(CGXGridCore* grid, ROWCOL at, ROWCOL count) {
  if (CByteArray* bits = Bits(grid, TRUE)) GXInsertHiddenBits(*bits, at, count);
}
void CGXGridHideCellsImp::InsertColBits(CGXGridCore* grid, ROWCOL at, ROWCOL count) {
  if (CByteArray* bits = Bits(grid, FALSE)) GXInsertHiddenBits(*bits, at, count);
}
void CGXGridHideCellsImp::RemoveRowBits(CGXGridCore* grid, ROWCOL from, ROWCOL to) {
  if (CByteArray* bits = Bits(grid, TRUE)) GXRemoveHiddenBits(*bits, from, to);
}
void CGXGridHideCellsImp::RemoveColBits(CGXGridCore* grid, ROWCOL from, ROWCOL to) {
  if (CByteArray* bits = Bits(grid, FALSE)) GXRemoveHiddenBits(*bits, from, to);
}
void CGXGridHideCellsImp::MoveRowBits(CGXGridCore* grid, ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (CByteArray* bits = Bits(grid, TRUE)) GXMoveHiddenBits(*bits, from, to, dest);
}
void CGXGridHideCellsImp::MoveColBits(CGXGridCore* grid, ROWCOL from, ROWCOL to, ROWCOL dest) {
  if (CByteArray* bits = Bits(grid, FALSE)) GXMoveHiddenBits(*bits, from, to, dest);
}

BOOL CGXGridHideCellsImp::IsRowHidden(CGXGridCore* grid, ROWCOL row) {
  // The column headers print only when the print settings ask for them.
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  // Row 0 holds the column headers. While printing, the setting can hide it whatever its bit says;
  // without a properties object the bit alone decides.
  if (row == 0 && grid->IsPrinting() && param->GetProperties() != nullptr &&
      !param->GetProperties()->m_bPrintColHeaders)
    return TRUE;
  return GXTestHiddenBit(param->m_abHiddenRows, row);
}

BOOL CGXGridHideCellsImp::IsColHidden(CGXGridCore* grid, ROWCOL col) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  // Column 0 holds the row headers, hence the row header setting here.
  if (col == 0 && grid->IsPrinting() && param->GetProperties() != nullptr &&
      !param->GetProperties()->m_bPrintRowHeaders)
    return TRUE;
  return GXTestHiddenBit(param->m_abHiddenCols, col);
}

// Writes the bit alone, with no undo step and no redraw; HideRange adds those. The grid's
// remembered sizes depend on the hidden state and so are dropped here. TRUE also comes back when
// the bit already had that value.
BOOL CGXGridHideCellsImp::StoreHideRow(CGXGridCore* grid, ROWCOL row, BOOL hide) {
  CByteArray* bits = Bits(grid, TRUE);
  if (bits == nullptr) return FALSE;
  GXSetHiddenBit(*bits, row, hide);
  grid->ForgetSizes();
  return TRUE;
}

BOOL CGXGridHideCellsImp::StoreHideCol(CGXGridCore* grid, ROWCOL col, BOOL hide) {
  CByteArray* bits = Bits(grid, FALSE);
  if (bits == nullptr) return FALSE;
  GXSetHiddenBit(*bits, col, hide);
  grid->ForgetSizes();
  return TRUE;
}

BOOL CGXGridHideCellsImp::HideRows(CGXGridCore* grid, ROWCOL from, ROWCOL to, BOOL hide, UINT flags,
                                   int commandMode) {
  return HideRange(grid, TRUE, from, to, hide, nullptr, flags, commandMode);
}

BOOL CGXGridHideCellsImp::HideCols(CGXGridCore* grid, ROWCOL from, ROWCOL to, BOOL hide, UINT flags,
                                   int commandMode) {
  return HideRange(grid, FALSE, from, to, hide, nullptr, flags, commandMode);
}

BOOL CGXGridHideCellsImp::HideRange(CGXGridCore* grid, BOOL rows, ROWCOL from, ROWCOL to, BOOL hide,
                                    const BOOL* states, UINT flags, int commandMode) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  // A `to` of 0 stands for the single row or column `from`.
  if (to == 0) to = from;
  if (to < from) return FALSE;
  CGXLongOperation scope;
  const ROWCOL count = to - from + 1;
  // The sizes must be read before any bit changes, because the update further down needs those
  // from before.
  std::unique_ptr<int[]> sizes(new int[count]);
  if (rows) {
    grid->GetRowHeights(from, to, sizes.get());
  } else {
    grid->GetColWidths(from, to, sizes.get());
  }
  std::unique_ptr<BOOL[]> old(new BOOL[count]);
  BOOL changed = FALSE;
  for (ROWCOL i = 0; i < count; ++i) {
    const ROWCOL index = from + i;
    // Read before the store on the next lines, which overwrites it. Undo needs a state per index:
    // hiding 2..4 with 3 already hidden must bring back 2 and 4 but not 3.
    old[i] = rows ? grid->IsRowHidden(index) : grid->IsColHidden(index);
    const BOOL want = states != nullptr ? states[i] : hide;
    changed |= rows ? grid->StoreHideRow(index, want) : grid->StoreHideCol(index, want);
    scope.CheckElapsed();
  }
  if (!changed) return FALSE;
  const CGXRange range = rows ? CGXRange().SetRows(from, to) : CGXRange().SetCols(from, to);
  // Hiding changes which cells are visible neighbours, so merged and floating cells of the range
  // are queued for a new evaluation.
  grid->DelayMergeCells(range);
  grid->DelayFloatCells(range);
  if (rows) {
    grid->UpdateChangedRowHeights(from, to, sizes.get(), flags, TRUE);
  } else {
    grid->UpdateChangedColWidths(from, to, sizes.get(), flags, TRUE);
  }
  CGXCommandFactory* factory = GXGetCommandFactory(grid);
  if (factory != nullptr && commandMode != CGXGridCore::kNoUndo && param->m_bUndoEnabled) {
    // release() hands the array of old states to the command; when no command is made, the
    // unique_ptr frees it.
    grid->AddCommand(rows ? factory->CreateHideRowsCmd(from, to, old.release())
                          : factory->CreateHideColsCmd(from, to, old.release()),
                     commandMode);
    // Undo and redo bring the changed place into view. On the other axis the present top row or
    // left column is passed.
    if (commandMode == CGXGridCore::kAsUndo || commandMode == CGXGridCore::kAsRedo)
      grid->ShowUndoneCell(rows ? from : grid->GetTopRow(), rows ? grid->GetLeftCol() : from, FALSE);
  }
  return TRUE;
}
