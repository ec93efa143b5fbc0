/*
 * Sorts a grid's rows by key columns, or its columns by key rows, with one code path serving both
 * directions through a `rows` switch. Sort reads the key texts of each row or column into records,
 * settles the autodetected key types, turns date and number texts into values and has the records
 * ordered. The result is a permutation in which order[i] is the old offset, from the range's
 * start, of what ends up at offset i. MoveData has the stored styles rearranged by it, refreshes
 * the grid and records the inverse for undo. Steps are called through the grid object rather than
 * directly on this class.
 */
#include "grid/features/GXGridSortImp.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "grid/cells/GXControl.h"
#include "grid/core/GXData.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXLongOperation.h"
#include "grid/features/GXFeatureTexts.h"
#include "platform/base/CTime.h"
#include "platform/dialogs/MessageBox.h"

namespace {

// The characters a number's text may hold.
constexpr const char* kNumberChars = "0123456789,.-e ";

// A text that does not parse counts as 0; one that parses but leaves a status other than valid
// counts as -1 and so sorts just before those.
double DateValue(const CString& text) {
  COleDateTime date;
  if (!date.ParseDateTime(text)) return 0;
  return date.GetStatus() == COleDateTime::valid ? static_cast<double>(static_cast<DATE>(date)) : -1;
}

// Moves the elements top..top+n-1 of a pointer array into the order given;
// elements below top are never dropped, and a tail emptied by the move is
// cut off.
void Permute(CPtrArray& array, DWORD top, const CDWordArray& order) {
  const DWORD n = static_cast<DWORD>(order.GetSize());
  // All pointers are read before one is written, because a target slot may be the source of a
  // later one. With top 5 and order {2, 0, 1}, old element 7 lands at 5, old 5 at 6 and old 6 at
  // 7.
  std::vector<void*> taken(n);
  for (DWORD i = 0; i < n; ++i) {
    const DWORD from = top + order[static_cast<int>(i)];
    // The array may be shorter than the range; a position past its end counts as an empty slot.
    taken[i] = from < static_cast<DWORD>(array.GetSize()) ? array.GetAt(static_cast<int>(from)) : nullptr;
  }
  if (static_cast<DWORD>(array.GetSize()) < top + n) array.SetSize(static_cast<int>(top + n));
  for (DWORD i = 0; i < n; ++i) array.SetAt(static_cast<int>(top + i), taken[i]);
  // Trimming is allowed only when the array ends exactly with the range, since anything behind it
  // must keep its index. With top 1 and n 3, the result {a, b, null, null} is cut to size 2.
  if (static_cast<DWORD>(array.GetSize()) == top + n) {
    int last = array.GetSize() - 1;
    while (last >= static_cast<int>(top) && array.GetAt(last) == nullptr) --last;
    if (last < static_cast<int>(top + n) - 1) array.SetSize(last + 1);
  }
}

}  // namespace

double GXSortNumber(const CString& text) {
  // The text as the locale writes numbers: thousands separators dropped,
  // blanks around it allowed. Grows with the text, whatever its length.
  std::string plain;
  plain.reserve(static_cast<std::size_t>(text.GetLength()));
  // "1,234.5" becomes "1234.5"; a comma is dropped wherever it stands.
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != ',') plain.push_back(text[i]);
  const char* begin = plain.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return 0;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
  // would reject a good number.
  errno = 0;
  const double value = std::strtod(begin, &end);
  while (end != nullptr && *end == ' ') ++end;
  // The whole text must be used up: "12 " gives 12, but "12 kg" gives 0, and so does a number
  // outside the range of double.
  if (end == begin || end == nullptr || *end != '\0' || errno == ERANGE) return 0;
  return value;
}

// ----------------------------------------------------------------- data

// A block of cells sorts only its own cells: the cells beside it in the
// same rows (columns) stay where they are, and so do the rows' own styles.
// Whole rows (columns) move as whole arrays.
BOOL CGXGridSortMoveDataImp::MoveDataRows(CGXData& data, const CGXRange& range, const CDWordArray& order) {
  CGXStylePtrArrayPtrArray& cells = data.CellsRef();
  if (range.IsCells()) {
    const DWORD n = static_cast<DWORD>(order.GetSize());
    for (ROWCOL col = range.left; col <= range.right; ++col) {
      // Each column of the block is moved by itself: first all its styles are lifted out, then
      // they are put down in the new order. Pointers move, the styles are not copied.
      std::vector<CGXStyle*> taken(n);
      for (DWORD i = 0; i < n; ++i) {
        CGXStylePtrArray* row = cells.RowAt(static_cast<int>(range.top + order[static_cast<int>(i)]));
        taken[i] = row != nullptr ? row->StyleAt(static_cast<int>(col)) : nullptr;
        // Emptying the slot keeps a style from being held in two rows, and leaves it right for a
        // target row that receives nothing, which the second loop skips.
        if (taken[i] != nullptr) row->SetAt(static_cast<int>(col), nullptr);
      }
      for (DWORD i = 0; i < n; ++i) {
        if (taken[i] == nullptr) continue;
        CGXStylePtrArray* row = cells.RowAt(static_cast<int>(range.top + i));
        // A row without stored styles has no array, so one is made only when a style really
        // arrives there.
        if (row == nullptr) {
          row = new CGXStylePtrArray;
          cells.SetAtGrow(static_cast<int>(range.top + i), row);
        }
        row->SetAtGrow(static_cast<int>(col), taken[i]);
      }
    }
    return TRUE;
  }
  Permute(cells, range.top, order);
  // The row styles take the same order as the cells, so that each row keeps its own style.
  Permute(data.RowStylesRef(), range.top, order);
  return TRUE;
}

BOOL CGXGridSortMoveDataImp::MoveDataCols(CGXData& data, const CGXRange& range, const CDWordArray& order) {
  CGXStylePtrArrayPtrArray& cells = data.CellsRef();
  if (range.IsCells()) {
    for (ROWCOL r = range.top; r <= range.bottom; ++r) {
      CGXStylePtrArray* row = cells.RowAt(static_cast<int>(r));
      // A row without an array holds no styles, so there is nothing to reorder in it.
      if (row == nullptr) continue;
      // Only the block's part of the row moves.
      const DWORD n = static_cast<DWORD>(order.GetSize());
      std::vector<void*> taken(n);
      for (DWORD i = 0; i < n; ++i) {
        const int from = static_cast<int>(range.left + order[static_cast<int>(i)]);
        taken[i] = from < row->GetSize() ? row->GetAt(from) : nullptr;
      }
      // The row is lengthened to cover the block before writing, as a style may move to a column
      // beyond its old end.
      if (static_cast<DWORD>(row->GetSize()) < range.left + n) row->SetSize(static_cast<int>(range.left + n));
      for (DWORD i = 0; i < n; ++i) row->SetAt(static_cast<int>(range.left + i), taken[i]);
    }
    return TRUE;
  }
  // Columns are not stored as units, so the same order is applied inside each row array and then
  // to the column styles.
  for (int r = 0; r < cells.GetSize(); ++r)
    if (CGXStylePtrArray* row = cells.RowAt(r)) Permute(*row, range.left, order);
  Permute(data.ColStylesRef(), range.left, order);
  return TRUE;
}

// ----------------------------------------------------------------- grid

void CGXGridSortImp::SortKeyArray(CGXGridCore*, std::vector<CGXSortRecord>& records, const CGXSortInfoArray& keys) {
  // Keys are tried in order and the first one that differs decides. Texts are compared for
  // alphanumeric keys, the values converted beforehand for the others; two NaN values tie and
  // leave the decision to the next key.
  auto compare = [&keys](const CGXSortRecord& a, const CGXSortRecord& b) {
    for (int k = 0; k < keys.GetSize(); ++k) {
      const CGXSortInfo& key = keys[k];
      const std::size_t i = static_cast<std::size_t>(k);
      int result = 0;
      if (key.sortType == CGXSortInfo::alphanumeric) {
        result = key.bCase ? a.texts[i].Collate(b.texts[i]) : a.texts[i].CollateNoCase(b.texts[i]);
      } else if (std::isnan(a.values[i]) || std::isnan(b.values[i])) {
        // "NaN" converts but compares with nothing: it goes after every
        // number in both directions, so the order stays strict and weak.
        if (std::isnan(a.values[i]) != std::isnan(b.values[i])) return std::isnan(b.values[i]);
      } else if (a.values[i] != b.values[i]) {
        result = a.values[i] < b.values[i] ? -1 : 1;
      }
      // Descending swaps the outcome of this key only; the tie-break below stays the same in both
      // directions.
      if (result != 0) return key.sortOrder != CGXSortInfo::ascending ? result > 0 : result < 0;
    }
    // std::sort is not stable by itself. Falling back on the original offset keeps equal elements
    // in their old order and makes no two records compare equal.
    return a.index < b.index;
  };
  std::sort(records.begin(), records.end(), compare);
}

void CGXGridSortImp::GetSortKeys(CGXGridCore* grid, BOOL rows, ROWCOL at, const CGXSortInfoArray& keys,
                                 std::vector<CString>& texts) {
  texts.assign(static_cast<std::size_t>(keys.GetSize()), CString());
  for (int k = 0; k < keys.GetSize(); ++k) {
    // nRC is a column when rows are sorted and a row when columns are sorted; `at` is the element
    // being read.
    const ROWCOL row = rows ? at : keys[k].nRC, col = rows ? keys[k].nRC : at;
    CGXStyle style;
    grid->ComposeStyleRowCol(row, col, style);
    CGXControl* control = grid->GetRegisteredControl(style.GetControl());
    // The key text comes from the control registered for the cell's composed style, so the control
    // type can decide what is sorted on.
    grid->GetSortKey(control, row, col, const_cast<CGXSortInfoArray*>(&keys), style, texts[static_cast<std::size_t>(k)]);
  }
}

void CGXGridSortImp::GetSortKeyRow(CGXGridCore* grid, ROWCOL row, const CGXSortInfoArray& keys,
                                   std::vector<CString>& texts) {
  GetSortKeys(grid, TRUE, row, keys, texts);
}

void CGXGridSortImp::GetSortKeyCol(CGXGridCore* grid, ROWCOL col, const CGXSortInfoArray& keys,
                                   std::vector<CString>& texts) {
  GetSortKeys(grid, FALSE, col, keys, texts);
}

void CGXGridSortImp::SortRows(CGXGridCore* grid, CGXRange range, CGXSortInfoArray& keys, UINT flags) {
  Sort(grid, TRUE, range, keys, flags);
}

void CGXGridSortImp::SortCols(CGXGridCore* grid, CGXRange range, CGXSortInfoArray& keys, UINT flags) {
  Sort(grid, FALSE, range, keys, flags);
}

void CGXGridSortImp::Sort(CGXGridCore* grid, BOOL rows, CGXRange range, CGXSortInfoArray& keys, UINT flags) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || keys.GetSize() == 0) return;
  const ROWCOL count = rows ? grid->GetRowCount() : grid->GetColCount();
  if (count < 2) return;
  if (range.IsTable()) {
    // Sorting the whole table leaves the header rows or columns in place: with m_nHeaderRows 1,
    // sorting starts at row 2.
    if (rows) range.SetRows(param->m_nHeaderRows + 1, count);
    else range.SetCols(param->m_nHeaderCols + 1, count);
  }
  const ROWCOL first = rows ? range.top : range.left, last = std::min(rows ? range.bottom : range.right, count);
  // Index 0 is the header line and is not sorted. Checking last < first also keeps the unsigned
  // size computed further down from wrapping.
  if (first == 0 || last < first) return;

  // The current cell is handled before any key is read, so that whatever this stores already
  // counts in the sort.
  grid->MoveCurrentCell(rows ? kMoveFirstRow : kMoveLeft, 1);
  grid->TransferCurrentCell(TRUE);

  CGXLongOperation scope;
  scope.SetStatusText(GXFeatureText(rows ? 20181 : 20182));
  // Both guesses start as true and are withdrawn by the first text that does not fit.
  for (int k = 0; k < keys.GetSize(); ++k) keys[k].bMayBeNumber = keys[k].bMayBeDate = 1;

  const std::size_t keyCount = static_cast<std::size_t>(keys.GetSize());
  std::vector<CGXSortRecord> records;
  try {
    records.reserve(last - first + 1);
    for (ROWCOL at = first; at <= last; ++at) {
      CGXSortRecord record;
      // The offset serves twice: as tie-break in the comparison and as the entry of the final
      // order.
      record.index = at - first;
      GetSortKeys(grid, rows, at, keys, record.texts);
      for (std::size_t k = 0; k < keyCount; ++k) {
        CGXSortInfo& key = keys[static_cast<int>(k)];
        CString& text = record.texts[k];
        // An empty cell says nothing about the type, so blanks in a number column do not turn it
        // into text.
        if (key.sortType != CGXSortInfo::autodetect || text.IsEmpty()) continue;
        if (key.bMayBeDate) {
          COleDateTime date;
          if (!date.ParseDateTime(text)) key.bMayBeDate = 0;
        }
        if (key.bMayBeNumber) {
          text.TrimLeft(' ');
          // A minus is accepted only in front: "-5" still counts as a number, "1-2" does not.
          // Leading blanks are trimmed first so that the sign of " -5" stands at position 0.
          if (text.SpanIncluding(kNumberChars).GetLength() != text.GetLength() || text.Find('-', 1) >= 0)
            key.bMayBeNumber = 0;
        }
      }
      record.values.assign(keyCount, 0.0);
      records.push_back(std::move(record));
      if (scope.CheckElapsed()) {
        BOOL aborted = FALSE;
        scope.PollAbort(aborted);
        // The exception ends in the handler just below. No styles have been moved at this point,
        // so an abort needs no rollback.
        if (aborted) AfxThrowUserException();
      }
    }
  } catch (CUserException* e) {
    e->Delete();
    scope.SetStatusText("Canceled");
    return;
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory");
    return;
  } catch (CMemoryException* e) {
    e->Delete();
    AfxMessageBox("Not enough memory");
    return;
  }

  for (std::size_t k = 0; k < keyCount; ++k) {
    CGXSortInfo& key = keys[static_cast<int>(k)];
    // Date is asked before number, so a key whose texts pass both tests is compared as dates.
    if (key.sortType == CGXSortInfo::autodetect)
      key.sortType = key.bMayBeDate ? CGXSortInfo::date : key.bMayBeNumber ? CGXSortInfo::numeric
                                                                          : CGXSortInfo::alphanumeric;
    if (key.sortType == CGXSortInfo::alphanumeric) continue;
    for (CGXSortRecord& record : records) {
      CString& text = record.texts[k];
      record.values[k] = key.sortType == CGXSortInfo::date ? DateValue(text) : GXSortNumber(text);
      // From here on only the value is compared, so the text's memory can go before the sort.
      text.Empty();
    }
  }

  grid->SortKeys(records, keys);

  CDWordArray order;
  order.SetSize(static_cast<int>(records.size()));
  // The records now stand in their new order; the offset each one carries tells where its row or
  // column comes from.
  for (std::size_t i = 0; i < records.size(); ++i) order[static_cast<int>(i)] = records[i].index;

  if (rows) {
    // The largest ROWCOL marks that no row was the last key, so a later click on a row header
    // starts ascending. The column branch does the reverse.
    param->m_nLastSortRow = static_cast<ROWCOL>(-1);
    param->m_nLastSortCol = keys[0].nRC;
  } else {
    param->m_nLastSortCol = static_cast<ROWCOL>(-1);
    param->m_nLastSortRow = keys[0].nRC;
  }
  param->m_bReverseNextSort = keys[0].sortOrder == CGXSortInfo::ascending;

  CGXRange sorted(range);
  if (rows) {
    // The range is narrowed to what was really read, because the offsets in `order` count from its
    // start.
    sorted.top = first, sorted.bottom = last;
  } else {
    sorted.left = first, sorted.right = last;
  }
  if (rows) grid->MoveDataRows(sorted, order, flags, CGXGridCore::kRecordUndo);
  else grid->MoveDataCols(sorted, order, flags, CGXGridCore::kRecordUndo);
}

BOOL CGXGridSortImp::MoveDataRows(CGXGridCore* grid, const CGXRange& range, const CDWordArray& order, UINT flags,
                                  int commandMode) {
  return MoveData(grid, TRUE, range, order, flags, commandMode);
}

BOOL CGXGridSortImp::MoveDataCols(CGXGridCore* grid, const CGXRange& range, const CDWordArray& order, UINT flags,
                                  int commandMode) {
  return MoveData(grid, FALSE, range, order, flags, commandMode);
}

BOOL CGXGridSortImp::MoveData(CGXGridCore* grid, BOOL rows, const CGXRange& range, const CDWordArray& order,
                              UINT flags, int commandMode) {
  // Storing comes first; if it fails, the method returns before touching caches, selection or
  // undo.
  if (!(rows ? grid->StoreMoveDataRows(range, order) : grid->StoreMoveDataCols(range, order))) return FALSE;
  grid->FreeObjectCache();
  grid->SetSelection(nullptr);
  CGXRange table;
  table.SetTable();
  grid->DelayFloatCells(table);
  grid->DelayMergeCells(table);
  grid->RunDataRecalc(TRUE);
  if (rows) grid->UpdateMoveDataRows(range, flags, TRUE);
  else grid->UpdateMoveDataCols(range, flags, TRUE);
  CGXGridParam* param = grid->GetParam();
  if (grid->m_pCommandFactory != nullptr && param->m_bUndoEnabled && commandMode != CGXGridCore::kNoUndo) {
    auto* inverse = new CDWordArray;
    inverse->SetSize(order.GetSize());
    // Undo needs the opposite mapping: order {2, 0, 1} gives the inverse {1, 2, 0}. The array is
    // handed to the command and not freed here.
    for (int i = 0; i < order.GetSize(); ++i) (*inverse)[static_cast<int>(order[i])] = static_cast<DWORD>(i);
    grid->AddCommand(rows ? grid->m_pCommandFactory->CreateMoveDataRowsCmd(range, inverse)
                          : grid->m_pCommandFactory->CreateMoveDataColsCmd(range, inverse),
                     commandMode);
  }
  grid->SetModifiedFlag(TRUE);
  return TRUE;
}

BOOL CGXGridSortImp::StoreMoveDataRows(CGXGridCore* grid, const CGXRange& range, const CDWordArray& order) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  // Without a parameter object or data this returns FALSE, and MoveData then stops with nothing
  // changed.
  return data != nullptr && data->StoreMoveDataRows(range, order);
}

BOOL CGXGridSortImp::StoreMoveDataCols(CGXGridCore* grid, const CGXRange& range, const CDWordArray& order) {
  CGXData* data = grid->GetParam() != nullptr ? grid->GetParam()->GetData() : nullptr;
  return data != nullptr && data->StoreMoveDataCols(range, order);
}

void CGXGridSortImp::UpdateMoveDataRows(CGXGridCore* grid, const CGXRange& range, UINT flags, BOOL sendHint) {
  UpdateMoveData(grid, TRUE, range, flags, sendHint);
}

void CGXGridSortImp::UpdateMoveDataCols(CGXGridCore* grid, const CGXRange& range, UINT flags, BOOL sendHint) {
  UpdateMoveData(grid, FALSE, range, flags, sendHint);
}

void CGXGridSortImp::UpdateMoveData(CGXGridCore* grid, BOOL rows, const CGXRange& range, UINT flags, BOOL sendHint) {
  // The current cell shows what now lies under it; every view replays this
  // step itself, so the discard is not broadcast on its own.
  grid->TransferCurrentCell(FALSE, 6, FALSE);
  if (!grid->GetParam()->m_bLockRedraw) grid->Redraw(flags, FALSE);
  if (auto* hints = grid->HintSender(sendHint)) {
    if (rows) hints->HintUpdateMoveDataRows(grid, range, flags); else hints->HintUpdateMoveDataCols(grid, range, flags);
  }
}

BOOL CGXGridSortImp::OnLButtonDblClkRowCol(CGXGridCore* grid, ROWCOL row, ROWCOL col, UINT, POINT) {
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return FALSE;
  // Only header cells count, each direction having its own switch; the corner cell 0,0 is neither
  // and leaves the click unhandled.
  const bool rowHeader = row > 0 && col == 0 && param->m_bSortColsByRowHeader;
  const bool colHeader = row == 0 && col > 0 && param->m_bSortRowsByColHeader;
  if (!rowHeader && !colHeader) return FALSE;
  CGXSortInfoArray keys;
  CGXSortInfo key;
  key.nRC = rowHeader ? row : col;
  key.sortType = CGXSortInfo::autodetect;
  const ROWCOL last = rowHeader ? param->m_nLastSortRow : param->m_nLastSortCol;
  // Repeated double clicks on one header alternate: the first sorts ascending and sets
  // m_bReverseNextSort, the second sorts descending and clears it, the third is ascending again.
  // Another header starts ascending.
  key.sortOrder = last == key.nRC && param->m_bReverseNextSort ? CGXSortInfo::descending : CGXSortInfo::ascending;
  keys.Add(key);
  CGXRange table;
  table.SetTable();
  if (rowHeader) {
    grid->SortCols(table, keys);
    grid->MoveCurrentCell(kMoveLeft, 1);
  } else {
    grid->SortRows(table, keys);
    grid->MoveCurrentCell(kMoveFirstRow, 1);
  }
  // TRUE says the click was used, even if the sort was aborted or found too little to sort.
  return TRUE;
}
