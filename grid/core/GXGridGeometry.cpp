// Row heights and column widths in pixels, the character size and zoom they
// follow, and the conversions between cells and client rectangles.
#include <algorithm>
#include <memory>

#include "grid/core/GXGridAxis.h"
#include "grid/core/GXGridCore.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/GdiObject.h"

namespace {

// Reads, stores and adds up row heights and column widths through one axis object whose rows flag
// picks the direction; many CGXGridCore methods simply wrap it. Sizes are kept multiplied by
// Factor() and divided again on reading, and ForgetSizes follows a change of size, zoom or
// character size. Setters read the old sizes, store the new, refresh the view and then file a
// command with the old values. Conversions between cells and coordinates walk from the grid's near
// edge through client positions, adding sizes as they go. kNone marks a position that does not
// exist or a last visible index that is not known.
constexpr ROWCOL kNone = static_cast<ROWCOL>(-1);

}  // namespace

// ------------------------------------------------------------------ sizes

int GXGridAxis::GetSize(ROWCOL index) {
  // A hidden index or a grid without parameters measures 0, so the walks below pass it without
  // moving.
  if (Hidden(index) || g.m_pParam == nullptr) return 0;
  LONG stored = 0;
  const int size = SizeMap().Lookup(index, stored) ? static_cast<int>(stored / Factor())
                                                   : (rows ? g.GetDefaultRowHeight() : g.GetDefaultColWidth());
  // Frozen indexes return before Room is asked, because Room itself sums them; capping them too
  // would make the two depend on each other.
  if (!CapToView() || index <= Frozen()) return size;
  int available = 0;
  if (!Room(available)) return size;
  // With 400 pixels of view, 100 of them frozen, a 500-pixel column comes back as 300. If the
  // frozen part alone overflows the view, the negative room becomes 0.
  return size >= available ? std::max(available, 0) : size;
}

bool GXGridAxis::Room(int& available) {
  CGXGridCore::SizeCap& cap = g.m_sizeCap;
  const int axis = rows ? 1 : 0;
  // The answer is reused only while depth is above 0, with one slot per axis. Otherwise a walk
  // over 1000 columns could sum the frozen ones 1000 times.
  if (cap.depth > 0 && cap.known[axis]) {
    available = cap.available[axis];
    return cap.capped[axis];
  }
  // Without a visible window there is no view to fit, and FALSE tells GetSize to leave the size
  // uncapped.
  const bool capped = g.m_pGridWnd != nullptr && g.m_pGridWnd->m_hWnd != nullptr && g.m_pGridWnd->IsWindowVisible();
  available = 0;
  if (capped) {
    const CRect rect = g.GetGridRect();
    available = Far(rect) - Near(rect) - Sum(0, Frozen(), 0);
  }
  if (cap.depth > 0) {
    cap.known[axis] = true;
    cap.capped[axis] = capped;
    cap.available[axis] = available;
  }
  return capped;
}

// A negative size removes the entry, so the index follows the default again, while 0 is stored as
// a real size. With a Factor() of 20, 30 pixels are kept as 600; at a factor of 10 the same entry
// would read as 60.
BOOL GXGridAxis::StoreSizeOf(ROWCOL index, int pixels) {
  if (g.m_pParam == nullptr) return FALSE;
  if (pixels < 0) {
    SizeMap().RemoveKey(index);
  } else {
    SizeMap().SetAt(index, static_cast<LONG>(pixels) * Factor());
  }
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  return TRUE;
}

// Unlike StoreSizeOf, this refuses 0 and negative sizes and keeps the old default.
BOOL GXGridAxis::StoreDefault(int size) {
  if (size <= 0 || g.m_pParam == nullptr) return FALSE;
  DefaultSize() = static_cast<LONG>(size) * Factor();
  g.ForgetSizes();
  g.SetModifiedFlag(TRUE);
  return TRUE;
}

// The array needs to - from + 1 places, the first for from. If to lies before from, only from is
// read.
void GXGridAxis::GetSizes(ROWCOL from, ROWCOL to, int* sizes) {
  const CGXGridCore::SizeCapScope caps(g);
  const ROWCOL last = std::max(from, to);
  // Testing the end before the increment stops a range at the largest ROWCOL, which would
  // otherwise wrap to 0 and run on.
  for (ROWCOL i = from;; ++i) {
    sizes[i - from] = Size(i);
    if (i == last) break;
  }
}

// A sizes array, if given, overrides size and is indexed from the lower end of the range, after
// any swap.
BOOL GXGridAxis::SetSizes(ROWCOL from, ROWCOL to, int size, int* sizes, UINT flags, int commandMode) {
  // A to of 0 means the single index from. This has to be settled before the swap, or (5, 0) would
  // become 0 to 5.
  if (to == 0) to = from;
  if (to < from) std::swap(from, to);
  // Sizes beyond the last row or column have nothing to show; a range up to
  // the largest index would also wrap its length to 0 or ask for gigabytes.
  to = std::max(from, std::min(to, Count()));
  if (to - from + 1 == 0) return FALSE;
  CGXLongOperation scope;
  std::unique_ptr<int[]> old(new int[to - from + 1]);
  // Read before the loop stores over them, as both the refresh and the command need the old sizes.
  GetSizes(from, to, old.get());
  BOOL changed = FALSE;
  for (ROWCOL i = from;; ++i) {
    changed |= StoreSize(i, sizes != nullptr ? sizes[i - from] : size);
    scope.CheckElapsed();
    if (i == to) break;
  }
  if (!changed) return FALSE;
  if (g.GetFloatCellsMode() != 0) g.DelayFloatCells(rows ? CGXRange().SetRows(from, to) : CGXRange().SetCols(from, to));
  UpdateChanged(from, to, old.get(), flags, TRUE);
  if (Records(commandMode)) {
    CGXCommand* command = rows ? g.m_pCommandFactory->CreateSetRowHeightCmd(from, to, old.get())
                                  : g.m_pCommandFactory->CreateSetColWidthCmd(from, to, old.get());
    // A command that was created takes over the array; without one, old still owns it and frees it
    // on return.
    if (command != nullptr) old.release();
    File(command, commandMode, rows ? from : g.m_nTopRow, rows ? g.m_nLeftCol : from);
  }
  return TRUE;
}

BOOL GXGridAxis::SetDefault(int size, UINT flags, int commandMode) {
  const int old = rows ? g.GetDefaultRowHeight() : g.GetDefaultColWidth();
  if (!(rows ? g.StoreDefaultRowHeight(size) : g.StoreDefaultColWidth(size))) return FALSE;
  if (g.GetMergeCellsMode() != 0) g.DelayMergeCells(CGXRange().SetTable());
  if (g.GetFloatCellsMode() != 0) g.DelayFloatCells(CGXRange().SetTable());
  // There is no list of old sizes for a new default, so the receivers get null in its place.
  UpdateChanged(1, Count(), nullptr, flags, TRUE);
  if (Records(commandMode))
    File(rows ? g.m_pCommandFactory->CreateSetDefaultRowHeightCmd(old) : g.m_pCommandFactory->CreateSetDefaultColWidthCmd(old),
         commandMode, g.m_nTopRow, g.m_nLeftCol);
  return TRUE;
}

void GXGridAxis::UpdateChangedSizes(ROWCOL from, ROWCOL to, int* oldSizes, UINT flags) {
  // Done even while redrawing is locked, because what is visible last depends on the sizes.
  g.ResetLastVisible();
  // Only the first index is measured: if it is now 0, a current cell anywhere in the range is
  // reset.
  if (g.m_bCurrentCell && Size(from) == 0 && CurrentIndex() >= from && CurrentIndex() <= to) g.ResetCurrentCell(TRUE);
  if (g.m_pParam == nullptr || g.m_pParam->m_bLockRedraw) return;
  if (CGXAbstractGridOptimizedUpdateImp* optimized = g.m_pOptimizedUpdateImp) {
    if (rows) {
      optimized->ChangedRowHeights(&g, &from, &to, oldSizes, &flags);
    } else {
      optimized->ChangedColWidths(&g, &from, &to, oldSizes, &flags);
    }
  } else {
    g.Redraw(flags, TRUE);
  }
}

// Adds from to to inclusive; a reversed range gives 0. A limit other than 0 ends the walk once
// exceeded, with the crossing size included: 40, 40, 40 with a limit of 50 gives 80.
int GXGridAxis::Sum(ROWCOL from, ROWCOL to, int limit) {
  const CGXGridCore::SizeCapScope caps(g);
  int sum = 0;
  if (to < from) return 0;
  for (ROWCOL i = from;; ++i) {
    sum += Size(i);
    if (limit != 0 && sum > limit) break;
    if (i == to) break;
  }
  return sum;
}

// Works like Sum, but on client positions, which FromClient turns into the indexes shown there.
int GXGridAxis::SumClient(ROWCOL from, ROWCOL to, int limit) {
  const CGXGridCore::SizeCapScope caps(g);
  int sum = 0;
  if (to < from) return 0;
  for (ROWCOL i = from;; ++i) {
    sum += Size(FromClient(i));
    if (limit != 0 && sum > limit) break;
    if (i == to) break;
  }
  return sum;
}

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height, int* heights, UINT flags, int commandMode) {
  return GXGridAxis{*this, true}.SetSizes(from, to, height, heights, flags, commandMode);
}
BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width, int* widths, UINT flags, int commandMode) {
  return GXGridAxis{*this, false}.SetSizes(from, to, width, widths, flags, commandMode);
}
BOOL CGXGridCore::SetDefaultRowHeight(int height, UINT flags, int commandMode) {
  return GXGridAxis{*this, true}.SetDefault(height, flags, commandMode);
}
BOOL CGXGridCore::SetDefaultColWidth(int width, UINT flags, int commandMode) {
  return GXGridAxis{*this, false}.SetDefault(width, flags, commandMode);
}
int CGXGridCore::GetRowHeight(ROWCOL row) { return GXGridAxis{*this, true}.GetSize(row); }
int CGXGridCore::GetColWidth(ROWCOL col) { return GXGridAxis{*this, false}.GetSize(col); }
int CGXGridCore::GetDefaultRowHeight() {
  return m_pParam ? static_cast<int>(m_pParam->m_nDefaultRowHeight / GXGridAxis{*this, true}.Factor()) : 0;
}
int CGXGridCore::GetDefaultColWidth() {
  return m_pParam ? static_cast<int>(m_pParam->m_nDefaultColWidth / GXGridAxis{*this, false}.Factor()) : 0;
}
BOOL CGXGridCore::StoreDefaultRowHeight(int height) { return GXGridAxis{*this, true}.StoreDefault(height); }
BOOL CGXGridCore::StoreDefaultColWidth(int width) { return GXGridAxis{*this, false}.StoreDefault(width); }
BOOL CGXGridCore::StoreColWidth(ROWCOL col, int width) { return GXGridAxis{*this, false}.StoreSizeOf(col, width); }
BOOL CGXGridCore::StoreRowHeight(ROWCOL row, int height) { return GXGridAxis{*this, true}.StoreSizeOf(row, height); }
// Refreshes this grid first, then passes the change on if HintSender yields a sender.
void CGXGridCore::UpdateChangedColWidths(ROWCOL from, ROWCOL to, int* old, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, false}.UpdateChangedSizes(from, to, old, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateChangedColWidths(this, from, to, old, flags);
}
void CGXGridCore::UpdateChangedRowHeights(ROWCOL from, ROWCOL to, int* old, UINT flags, BOOL sendHint) {
  GXGridAxis{*this, true}.UpdateChangedSizes(from, to, old, flags);
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateChangedRowHeights(this, from, to, old, flags);
}

void CGXGridCore::GetRowHeights(ROWCOL from, ROWCOL to, int* heights) {
  GXGridAxis{*this, true}.GetSizes(from, to, heights);
}
void CGXGridCore::GetColWidths(ROWCOL from, ROWCOL to, int* widths) {
  GXGridAxis{*this, false}.GetSizes(from, to, widths);
}
int CGXGridCore::SumRowHeights(ROWCOL from, ROWCOL to, int limit) { return GXGridAxis{*this, true}.Sum(from, to, limit); }
int CGXGridCore::SumColWidths(ROWCOL from, ROWCOL to, int limit) { return GXGridAxis{*this, false}.Sum(from, to, limit); }
int CGXGridCore::SumClientRowHeights(ROWCOL from, ROWCOL to, int limit) {
  return GXGridAxis{*this, true}.SumClient(from, to, limit);
}
int CGXGridCore::SumClientColWidths(ROWCOL from, ROWCOL to, int limit) {
  return GXGridAxis{*this, false}.SumClient(from, to, limit);
}
// Position 0 is handled apart because clientCol - 1 would wrap. With widths 30, 80, 80 and a grid
// starting at 0, position 2 begins at 110.
int CGXGridCore::GetClientColLeft(ROWCOL clientCol) {
  return GetGridRect().left + (clientCol == 0 ? 0 : SumClientColWidths(0, clientCol - 1));
}
int CGXGridCore::GetClientRowTop(ROWCOL clientRow) {
  return GetGridRect().top + (clientRow == 0 ? 0 : SumClientRowHeights(0, clientRow - 1));
}

// ------------------------------------------------------ character and zoom

int CGXGridCore::GetFontHeight() { return m_bPrinting ? m_dyPrintHeight : m_dyHeight; }
int CGXGridCore::GetFontWidth() { return m_bPrinting ? m_dxPrintWidth : m_dxWidth; }

// Printing and m_bPrinterZoom override the stored percentage, so m_nZoom can change without this
// result changing.
int CGXGridCore::GetZoom() {
  if (m_bPrinting || (m_pParam != nullptr && m_pParam->m_bPrinterZoom)) return 100;
  return m_nZoom;
}

// The old zoom has to be read before StoreZoom replaces it; UpdateZoom redraws only if the two
// differ.
void CGXGridCore::SetZoom(int percent, UINT flags) {
  const int old = GetZoom();
  StoreZoom(percent, TRUE);
  UpdateZoom(old, flags, TRUE);
}

BOOL CGXGridCore::StoreZoom(int percent, BOOL sendHint) {
  m_nZoom = percent;
  ForgetSizes();
  if (m_pParam != nullptr && m_pParam->GetProperties() != nullptr) m_pParam->GetProperties()->m_nZoom = percent;
  if (auto* hints = HintSender(sendHint)) hints->HintStoreZoom(this, percent);
  return TRUE;
}

void CGXGridCore::UpdateZoom(int oldPercent, UINT flags, BOOL sendHint) {
  if (auto* hints = HintSender(sendHint)) hints->HintUpdateZoom(this, oldPercent, flags);
  // The character size has to be measured at the new zoom before the redraw at the end.
  RecalcCharSize();
  ResetLastVisible();
  if (GetFloatCellsMode() != 0) DelayFloatCells(CGXRange().SetTable());
  if (m_pParam != nullptr && !m_pParam->m_bLockRedraw && oldPercent != GetZoom()) Redraw(flags, FALSE);
}

// An average width of 7 gives 10 for a variable-pitch font (21 / 2, rounded down) and 7 for a
// fixed-pitch one.
void CGXGridCore::GetFontMetrics(CDC* dc, int& width, int& height) {
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  height = tm.tmHeight + tm.tmExternalLeading;
  // The pitch bit set marks a variable-pitch font, whose average width
  // undersells its wider letters.
  width = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 3 * tm.tmAveCharWidth / 2 : tm.tmAveCharWidth;
}

void CGXGridCore::RecalcCharSize() { MeasureStandardFont(); }

// Takes the screen character size from the standard style's font at the current zoom. If the style
// is missing or its font cannot be created, the previous size stays; a style without a font gives
// a fixed size at any zoom.
void CGXGridCore::MeasureStandardFont() {
  CGXStylesMap* map = m_pParam ? m_pParam->GetStylesMap() : nullptr;
  const CGXStyle* standard = nullptr;
  if (map == nullptr || !map->LookupEntry(map->m_wStyleStandard, standard) || standard == nullptr) return;
  if (!standard->GetIncludeFont()) {
    m_dxWidth = 10;
    m_dyHeight = 15;
    ForgetSizes();
    return;
  }
  const LOGFONT lf = standard->GetFont().GetZoomedLogFont(GetZoom());
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  CClientDC dc(m_pGridWnd != nullptr && m_pGridWnd->m_hWnd != nullptr ? m_pGridWnd : nullptr);
  CFont* old = dc.SelectObject(&font);
  int width = 0, height = 0;
  GetFontMetrics(&dc, width, height);
  // The font has to leave the device context before it is destroyed, since GDI objects must not be
  // deleted while selected.
  dc.SelectObject(old);
  // The metrics start zeroed, so a failed measurement shows as 0 and must not replace a usable
  // size.
  if (width > 0) m_dxWidth = width;
  if (height > 0) m_dyHeight = height;
  ForgetSizes();
}

// ------------------------------------------------------- point to position

ROWCOL GXGridAxis::ClientFromCoord(int coord, int* start) {
  // In the walk, x is the far edge of the last position passed and out its start. With widths 30,
  // 50, 50 from 0, coordinate 60 stops at x = 80 and yields position 1 with start 30. A position
  // of size 0 is passed over when a visible one follows.
  const CGXGridCore::SizeCapScope caps(g);
  const CRect rect = g.GetGridRect();
  const int near = Near(rect);
  int x = near, out = near;
  const ROWCOL count = Count();
  ROWCOL client = 0;
  while (x <= coord) {
    const ROWCOL index = FromClient(client);
    if (index > count) break;
    out = x;
    x += Size(index);
    ++client;
  }
  if (start != nullptr) *start = out;
  // x has not moved if the coordinate lies before the near edge, where client - 1 would wrap, or
  // if the sizes passed are all 0.
  if (x == near && FromClient(0) <= count) return 0;
  // A coordinate exactly on the last far edge still belongs to the last position: in the example
  // 130 gives 2, and 131 gives kNone.
  if (x < coord) return kNone;
  return client - 1;
}

// When the grid ends before the rectangle's far edge, ended is TRUE and the last index is returned
// in place of kNone.
ROWCOL GXGridAxis::LastFromRect(const CRect& rect, BOOL& ended) {
  const ROWCOL client = ClientFromCoord(Far(rect), nullptr);
  ended = client == kNone;
  return ended ? Count() : FromClient(client);
}

ROWCOL CGXGridCore::CalcClientColFromX(int x, int* left) { return GXGridAxis{*this, false}.ClientFromCoord(x, left); }
ROWCOL CGXGridCore::CalcClientRowFromY(int y, int* top) { return GXGridAxis{*this, true}.ClientFromCoord(y, top); }

ROWCOL CGXGridCore::CalcRightColFromRectEx(const CRect& rect, BOOL& ended) {
  return GXGridAxis{*this, false}.LastFromRect(rect, ended);
}
ROWCOL CGXGridCore::CalcBottomRowFromRectEx(const CRect& rect, BOOL& ended) {
  return GXGridAxis{*this, true}.LastFromRect(rect, ended);
}
ROWCOL CGXGridCore::CalcRightColFromRect(const CRect& rect) {
  BOOL ended = FALSE;
  return CalcRightColFromRectEx(rect, ended);
}
ROWCOL CGXGridCore::CalcBottomRowFromRect(const CRect& rect) {
  BOOL ended = FALSE;
  return CalcBottomRowFromRectEx(rect, ended);
}
void CGXGridCore::CalcBottomRightFromRect(const CRect& rect, ROWCOL& bottom, ROWCOL& right) {
  bottom = CalcBottomRowFromRect(rect);
  right = CalcRightColFromRect(rect);
}

// The two directions are looked up separately, so on FALSE one may hold a real position while the
// other is kNone. A negative point gives 0 for both. rect is written only when a cell was found.
BOOL CGXGridCore::CalcClientCellFromPoint(CPoint point, ROWCOL& clientRow, ROWCOL& clientCol, CRect* rect) {
  if (point.x < 0 || point.y < 0) {
    clientRow = clientCol = 0;
    return FALSE;
  }
  int left = 0, top = 0;
  clientCol = CalcClientColFromX(point.x, &left);
  clientRow = CalcClientRowFromY(point.y, &top);
  const BOOL found = clientRow != kNone && clientCol != kNone;
  if (found && rect != nullptr)
    rect->SetRect(left, top, left + GetColWidth(GetColFromClientCol(clientCol)),
                  top + GetRowHeight(GetRowFromClientRow(clientRow)));
  return found;
}

// The result can be ignored, since a direction past the end is moved to the last row or column.
void CGXGridCore::CalcClientCellFromPointClamped(CPoint point, ROWCOL& clientRow, ROWCOL& clientCol) {
  CalcClientCellFromPoint(point, clientRow, clientCol);
  if (clientRow == kNone) clientRow = GetClientRowFromRow(GetRowCount());
  if (clientCol == kNone) clientCol = GetClientColFromCol(GetColCount());
}

// --------------------------------------------------------- rectangles

CRect CGXGridCore::CalcRectFromRange(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, BOOL noLimit) {
  if (bottom < top) std::swap(top, bottom);
  if (right < left) std::swap(left, right);
  const ROWCOL frozenRows = GetFrozenRows(), frozenCols = GetFrozenCols();
  const ROWCOL firstRow = m_bPrinting ? m_nPrintTopRow : m_nTopRow;
  const ROWCOL firstCol = m_bPrinting ? m_nPrintLeftCol : m_nLeftCol;
  // With 2 frozen columns and column 10 first in view, a block wholly within columns 3 to 9 is
  // scrolled away and has no rectangle.
  if ((left > frozenCols && right < firstCol) || (top > frozenRows && bottom < firstRow)) return CRect(0, 0, 0, 0);
  // While a last visible index is kNone, its half of this shortcut is skipped.
  if (!m_bPrinting && ((m_nLastVisibleRow != kNone && top > m_nLastVisibleRow) ||
                       (m_nLastVisibleCol != kNone && left > m_nLastVisibleCol)))
    return CRect(0, 0, 0, 0);
  if (noLimit) {
    // Without the walk's bound a block reaching past the grid's end is
    // measured only up to its last row and column.
    bottom = std::max(top, std::min(bottom, GetRowCount()));
    right = std::max(left, std::min(right, GetColCount()));
  }
  auto client = [](ROWCOL index, ROWCOL frozen, ROWCOL first, ROWCOL shownFirst) {
    // A block starting or ending in the scrolled-away part starts (ends)
    // at the frozen boundary.
    if (index > frozen && index < first) return shownFirst;
    // With frozen 2 and first 10, index 2 stays 2, 10 becomes 3 and 12 becomes 5. A block from 5
    // to 12 thus covers 3 to 5, and one from 1 to 5 covers 1 to 2.
    return index <= frozen ? index : index + frozen - first + 1;
  };
  const ROWCOL r1 = client(top, frozenRows, firstRow, frozenRows + 1);
  const ROWCOL c1 = client(left, frozenCols, firstCol, frozenCols + 1);
  const ROWCOL r2 = client(bottom, frozenRows, firstRow, frozenRows);
  const ROWCOL c2 = client(right, frozenCols, firstCol, frozenCols);

  const SizeCapScope caps(*this);
  const CRect grid = GetGridRect();
  auto walk = [noLimit](int start, int farEdge, ROWCOL from, ROWCOL to, auto size) {
    int x = start;
    // Past twice the far edge the exact coordinate no longer matters, so a limited walk stops
    // there. The wider type keeps the doubling from overflowing.
    const long long bound = 2LL * farEdge;
    for (ROWCOL i = from; i < to; ++i) {
      x += size(i);
      if (!noLimit && x > bound) break;
    }
    return x;
  };
  GXGridAxis cols{*this, false}, rowsAxis{*this, true};
  auto colSize = [&cols](ROWCOL c) { return cols.Size(cols.FromClient(c)); };
  auto rowSize = [&rowsAxis](ROWCOL r) { return rowsAxis.Size(rowsAxis.FromClient(r)); };
  const int x1 = walk(grid.left, grid.right, 0, c1, colSize);
  // The block's end is inclusive, hence the + 1, and the walk goes on from x1 to avoid adding the
  // earlier sizes again.
  const int x2 = c2 < c1 ? x1 : walk(x1, grid.right, c1, c2 + 1, colSize);
  const int y1 = walk(grid.top, grid.bottom, 0, r1, rowSize);
  const int y2 = r2 < r1 ? y1 : walk(y1, grid.bottom, r1, r2 + 1, rowSize);
  return CRect(x1, y1, x2, y2);
}

CRect CGXGridCore::CalcRectFromRowColCovered(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  CGXRange range(top, left, bottom, right);
  ExpandToCoveredCells(range);
  return CalcRectFromRange(range.top, range.left, range.bottom, range.right, FALSE);
}

CRect CGXGridCore::CalcRectFromRowColSpanned(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
  CGXRange range(top, left, bottom, right);
  CGXRange span;
  if (GetMergeCellsMode() != 0 || GetFloatCellsMode() != 0) {
    // Only the two given corners are looked up for spans. The copy of range keeps the operand
    // apart from the result being written.
    for (const auto& [r, c] : {std::pair{top, left}, std::pair{bottom, right}}) {
      if (GetCellSpanRange(r, c, span) != nullptr) range.SetUnion(CGXRange(range), span);
    }
  }
  return CalcRectFromRowColCovered(range.top, range.left, range.bottom, range.right);
}

CRect CGXGridCore::CalcCellRect(ROWCOL row, ROWCOL col) { return CalcRectFromRowColCovered(row, col, row, col); }
CRect CGXGridCore::CalcCellRectSpanned(ROWCOL row, ROWCOL col) {
  return CalcRectFromRowColSpanned(row, col, row, col);
}

CRect CGXGridCore::CalcRectRightOfCol(ROWCOL col) {
  CRect rect = GetGridRect();
  if (col == 0) {
    rect.left += GetColWidth(0);
  } else {
    // Taking the larger value keeps the frozen columns out of the result when col is scrolled
    // away: with 2 frozen, column 5 counts as at least position 2.
    const ROWCOL client = std::max(GetClientColFromCol(col), col > GetFrozenCols() ? GetFrozenCols() : col);
    rect.left += SumClientColWidths(0, client);
  }
  if (rect.left > rect.right) rect.left = rect.right;
  return rect;
}

CRect CGXGridCore::CalcRectBelowRow(ROWCOL row) {
  CRect rect = GetGridRect();
  if (row == 0) {
    rect.top += GetRowHeight(0);
  } else {
    const ROWCOL client = std::max(GetClientRowFromRow(row), row > GetFrozenRows() ? GetFrozenRows() : row);
    rect.top += SumClientRowHeights(0, client);
  }
  if (rect.top > rect.bottom) rect.top = rect.bottom;
  return rect;
}

// Drops the remembered walk, so the result holds even if sizes or the scroll position changed
// since the last request.
CRect CGXGridCore::CalcClientCellRect(ROWCOL clientRow, ROWCOL clientCol) {
  m_bWalkValid = FALSE;
  return CalcClientCellRectCached(clientRow, clientCol);
}

// Continues from the previous request: asking for row 4 after row 3 adds one height, while an
// earlier row restarts from the top. The remembered walk holds only as long as sizes, scroll
// position and grid rectangle stay the same.
CRect CGXGridCore::CalcClientCellRectCached(ROWCOL clientRow, ROWCOL clientCol) {
  const CRect grid = GetGridRect();
  if (!m_bWalkValid) {
    m_nWalkRow = m_nWalkCol = 0;
    m_nWalkTop = grid.top;
    m_nWalkLeft = grid.left;
    m_bWalkValid = TRUE;
  }
  if (clientRow < m_nWalkRow) {
    m_nWalkRow = 0;
    m_nWalkTop = grid.top;
  }
  if (clientCol < m_nWalkCol) {
    m_nWalkCol = 0;
    m_nWalkLeft = grid.left;
  }
  const long long bottomBound = 2LL * grid.bottom, rightBound = 2LL * grid.right;
  while (m_nWalkRow < clientRow && m_nWalkTop <= bottomBound)
    m_nWalkTop += GetRowHeight(GetRowFromClientRow(m_nWalkRow++));
  while (m_nWalkCol < clientCol && m_nWalkLeft <= rightBound)
    m_nWalkLeft += GetColWidth(GetColFromClientCol(m_nWalkCol++));
  // A walk cut short by the bound keeps its place so the next request
  // continues from a coordinate already off the window.
  m_nWalkRow = std::max(m_nWalkRow, clientRow);
  m_nWalkCol = std::max(m_nWalkCol, clientCol);
  m_nWalkRight = m_nWalkLeft + GetColWidth(GetColFromClientCol(clientCol));
  m_nWalkBottom = m_nWalkTop + GetRowHeight(GetRowFromClientRow(clientRow));
  return CRect(m_nWalkLeft, m_nWalkTop, m_nWalkRight, m_nWalkBottom);
}
