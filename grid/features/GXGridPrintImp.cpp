/*
 * Prints a grid page by page, with a header and a footer. OnBeginPrinting cuts the columns and the
 * rows separately into strips and stores their starts in the grid; a page is one row strip
 * combined with one column strip. OnPrint turns the page number back into such a pair, measures
 * and places the table, and draws header, footer, frame and cells. OnEndPrinting frees the pools
 * made for the job. Header and footer texts come from a small table of cells whose tokens are
 * replaced while drawing. OnPrint draws nothing until OnBeginPrinting has stored the page starts.
 */
#include "grid/features/GXGridPrintImp.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "grid/core/GXAppData.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXProperties.h"
#include "grid/core/GXStylesMap.h"
#include "platform/commdlg/PrintDlg.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/Document.h"
#include "platform/framework/PrintInfo.h"
#include "platform/gfx/Dc.h"

namespace {

// These are positions in the token list and in m_tokenValues, so their order must match the token
// list. kDate gets no stored value, because GetTokenValue formats the time when the token is met.
enum Token { kTitle = 0, kApplication = 1, kPage = 2, kPageCount = 3, kDate = 4, kGridTitle = 5 };

CPrintInfo* Info(void* info) { return static_cast<CPrintInfo*>(info); }

// The whole page in the grid's logical units.
CRect PageRect(CDC* dc) {
  // The size in device units is converted with the mapping the device context has at this moment,
  // so the mapping must be set before the call.
  CRect page(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  dc->DPtoLP(&page);
  return page;
}

// Missing print information or a missing print dialog counts as printing the whole table.
BOOL PrintsSelection(CPrintInfo* info) {
  return info != nullptr && info->m_pPD != nullptr && info->m_pPD->PrintSelection();
}

// Restores the font and leaves printing state however the step ends.
class PrintingScope {
 public:
  PrintingScope(CGXGridCore* grid, CDC* dc) : grid_(grid), dc_(dc) {
    grid->SetPrintDC(dc, TRUE);
    grid->FreeObjectCache();
    // The standard font stays selected for the whole scope. SelectCellFont relies on that when it
    // skips cells that use the standard font.
    oldFont_ = grid->SelectStyleFont(dc, grid->GetStandardStyle(), nullptr);
  }
  ~PrintingScope() {
    if (oldFont_ != nullptr) dc_->SelectObject(oldFont_);
    grid_->SetPrintDC(nullptr, FALSE);
  }
  PrintingScope(const PrintingScope&) = delete;
  PrintingScope& operator=(const PrintingScope&) = delete;

 private:
  CGXGridCore* grid_;
  CDC* dc_;
  CFont* oldFont_ = nullptr;
};

}  // namespace

// --------------------------------------------------------------- pages

namespace {

// Cuts one direction into pages. `lastFitting(start)` is the column (row)
// that holds the print rectangle's far edge when the cells are laid out
// from `start`, or last + 1 when everything from there fits.
template <class LastFitting>
void CutPages(CDWordArray& starts, ROWCOL first, ROWCOL last, const CDWordArray& breaks, ROWCOL screenFirst,
              DWORD& startPage, LastFitting lastFitting) {
  // The result holds the start of each page and one closing entry, so n pages give n + 1 entries.
  // With first 1, last 25 and far edges in 11 and 21, the starts become 1, 11, 21, 26: three
  // pages. The cell that holds the far edge is cut off on its page and therefore starts the next
  // one.
  starts.RemoveAll();
  starts.Add(first);
  startPage = 0;
  int nextBreak = 0;
  ROWCOL start = first;
  for (;;) {
    // At least one column or row goes on each page. Without the start + 1, a column wider than the
    // paper would give its own number again and the loop would not end.
    ROWCOL next = std::max<ROWCOL>(start + 1, lastFitting(start));
    // Breaks at or before this page's start cannot start a later page.
    while (nextBreak < breaks.GetSize() && breaks.GetAt(nextBreak) <= start) ++nextBreak;
    // A break inside the page ends it early: with start 1, next 11 and a break at 6, the page
    // holds 1 to 5 and the next starts at 6. A later break waits for its page. The list is walked
    // once, so it must be in ascending order.
    if (nextBreak < breaks.GetSize() && breaks.GetAt(nextBreak) <= next) next = breaks.GetAt(nextBreak++);
    // The next start is not added yet, so size - 1 is the zero-based number of the current page.
    // If the screen's first cell is outside the printed range, startPage stays 0.
    if (screenFirst >= start && screenFirst < next) startPage = static_cast<DWORD>(starts.GetSize() - 1);
    starts.Add(next);
    start = next;
    if (next > last) break;
  }
  // This matters when first is already past last, as with 5 rows that are all frozen: first is 6,
  // the loop adds 7, and the closing entry becomes 6. That leaves one page without scrolling rows.
  starts.SetAt(starts.GetSize() - 1, last + 1);
}

}  // namespace

void CGXGridPrintImp::OnBeginPrinting(CGXGridCore* grid, CDC* dc, void* pInfo) {
  CPrintInfo* info = Info(pInfo);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || info == nullptr) return;
  grid->PrepareDC(dc, TRUE);
  grid->m_awColPageStarts.RemoveAll();
  grid->m_awRowPageStarts.RemoveAll();
  grid->m_bRepaintAfterPrinting = FALSE;

  CGXAppData* app = GXGetAppData();
  // The print pools are made only when both features are present and neither pool exists yet;
  // OnEndPrinting deletes them and resets the pointers, so the next job starts with new ones.
  if (app->m_pSpanCellPoolImp != nullptr && app->m_pDelayedRangePoolImp != nullptr &&
      param->m_pPrintFloatSpanPool == nullptr && param->m_pPrintFloatDelayedPool == nullptr) {
    param->m_pPrintFloatSpanPool = reinterpret_cast<CObject*>(app->m_pSpanCellPoolImp->Create());
    param->m_pPrintFloatDelayedPool = reinterpret_cast<CObject*>(app->m_pDelayedRangePoolImp->Create());
  }
  grid->DelayFloatCells(CGXRange().SetTable());

  // Measuring needs the print device context and the standard font in place. The scope ends when
  // this method returns, so OnPrint opens its own.
  PrintingScope printing(grid, dc);
  CRect page = PageRect(dc);
  info->m_rectDraw = page;
  grid->ApplyPrintMargins(dc, info);
  grid->m_rectPrint = info->m_rectDraw;
  grid->ResetLastVisible();

  const ROWCOL rowCount = grid->GetRowCount(), colCount = grid->GetColCount();
  const ROWCOL frozenRows = grid->GetFrozenRows(), frozenCols = grid->GetFrozenCols();
  CGXProperties* props = param->GetProperties();
  DWORD colStartPage = 0, rowStartPage = 0;
  if (PrintsSelection(info) && param->m_SelRects.IsEmpty()) {
    // What the screen shows, on one page.
    const ROWCOL left = grid->GetLeftCol(), top = grid->GetTopRow();
    grid->m_nPrintLeftCol = left;
    grid->m_nPrintTopRow = top;
    grid->ResetLastVisible();
    BOOL ended = FALSE;
    const ROWCOL right = grid->CalcRightColFromRectEx(grid->m_rectPrint, ended);
    const ROWCOL bottom = grid->CalcBottomRowFromRectEx(grid->m_rectPrint, ended);
    grid->m_awColPageStarts.Add(left);
    // Unlike in CutPages, the column that holds the far edge is included here: with left 3 and
    // right 8 the entries are 3 and 9, so the page shows 3 to 8.
    grid->m_awColPageStarts.Add(std::min(right, colCount) + 1);
    grid->m_awRowPageStarts.Add(top);
    grid->m_awRowPageStarts.Add(std::min(bottom, rowCount) + 1);
  } else {
    CGXRange range;
    if (PrintsSelection(info)) {
      // With several selected ranges only the last one in the list is printed. The list cannot be
      // empty here, since the branch above took that case.
      range = *param->m_SelRects.GetTail();
    } else {
      range.SetTable();
    }
    range.ExpandToCells(frozenRows + 1, frozenCols + 1, rowCount, colCount);
    // Strips begin after the frozen rows and columns. OnPrint draws each page from client row 0
    // and client column 0, so these need no page of their own.
    const ROWCOL firstRow = std::max(range.top, frozenRows + 1);
    const ROWCOL firstCol = std::max(range.left, frozenCols + 1);
    CDWordArray noBreaks;
    CutPages(grid->m_awColPageStarts, firstCol, range.right, props ? props->m_awColBreaks : noBreaks,
             grid->GetLeftCol(), colStartPage, [grid, &range](ROWCOL start) {
               // The measurement starts at the print column, so it has to be set, and
               // ResetLastVisible called, before each calculation.
               grid->m_nPrintLeftCol = start;
               grid->ResetLastVisible();
               BOOL ended = FALSE;
               const ROWCOL col = grid->CalcRightColFromRectEx(grid->m_rectPrint, ended);
               // Results beyond the range are cut to its end: if the range ends at 20 and the page
               // edge falls in column 23, the answer is 21 and CutPages stops.
               return ended || col > range.right ? range.right + 1 : col;
             });
    CutPages(grid->m_awRowPageStarts, firstRow, range.bottom, props ? props->m_awRowBreaks : noBreaks,
             grid->GetTopRow(), rowStartPage, [grid, &range](ROWCOL start) {
               grid->m_nPrintTopRow = start;
               grid->ResetLastVisible();
               BOOL ended = FALSE;
               const ROWCOL row = grid->CalcBottomRowFromRectEx(grid->m_rectPrint, ended);
               return ended || row > range.bottom ? range.bottom + 1 : row;
             });
  }
  // Both entries are zero-based strip numbers, the column strip first and the row strip second.
  grid->m_awStartPages.RemoveAll();
  grid->m_awStartPages.Add(colStartPage);
  grid->m_awStartPages.Add(rowStartPage);

  const UINT colPages = static_cast<UINT>(grid->m_awColPageStarts.GetSize() - 1);
  const UINT rowPages = static_cast<UINT>(grid->m_awRowPageStarts.GetSize() - 1);
  const UINT pages = colPages * rowPages;
  info->SetMaxPage(pages);
  CString count;
  count.Format(" / %u", pages);
  info->m_strPageDesc += count;
  if (info->m_bPreview) {
    const BOOL down = props != nullptr && props->m_nPageOrder == 1;
    // The preview opens on the page that holds the screen's top left cell. With 3 column strips, 4
    // row strips, column strip 1 and row strip 2, this is page 1 * 4 + 2 + 1 = 7 when going down
    // first, and page 2 * 3 + 1 + 1 = 8 when going across first.
    info->m_nCurPage = down ? colStartPage * rowPages + rowStartPage + 1 : rowStartPage * colPages + colStartPage + 1;
  }
}

void CGXGridPrintImp::OnPrint(CGXGridCore* grid, CDC* dc, void* pInfo) {
  CPrintInfo* info = Info(pInfo);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr || info == nullptr || grid->m_awColPageStarts.GetSize() < 2 ||
      grid->m_awRowPageStarts.GetSize() < 2)
    return;
  grid->PrepareDC(dc, TRUE);
  // Both flags are cleared before drawing and tested at the end, so a repaint request raised
  // during this page is carried out after it.
  grid->m_bRepaintAfterPrinting = FALSE;
  grid->m_bPaintWhilePrinting = FALSE;
  {
    // The inner block ends this scope before Redraw is called below, so the screen is not painted
    // while the grid is still in printing state.
    PrintingScope printing(grid, dc);
    grid->ApplyPrintMargins(dc, info);
    grid->m_rectPrint = info->m_rectDraw;
    CGXProperties* props = param->GetProperties();
    const BOOL down = props != nullptr && props->m_nPageOrder == 1;
    const ROWCOL rowCount = grid->GetRowCount(), colCount = grid->GetColCount();

    // Reverses the page formula of OnBeginPrinting: page 8 with 3 column strips across is index 7,
    // thus row strip 7 / 3 = 2 and column strip 7 % 3 = 1. Page 0 counts as page 1, and numbers
    // that are too high end on the last strip. The strip counts are read on each call because the
    // lists may grow between two calls.
    auto pageStarts = [&](UINT page, ROWCOL& rowPage, ROWCOL& colPage) {
      const UINT rowPages = static_cast<UINT>(grid->m_awRowPageStarts.GetSize() - 1);
      const UINT colPages = static_cast<UINT>(grid->m_awColPageStarts.GetSize() - 1);
      const UINT index = page > 0 ? page - 1 : 0;
      rowPage = down ? index % rowPages : index / colPages;
      colPage = down ? index / rowPages : index % colPages;
      rowPage = std::min<ROWCOL>(rowPage, rowPages - 1);
      colPage = std::min<ROWCOL>(colPage, colPages - 1);
      grid->m_nPrintTopRow = grid->m_awRowPageStarts.GetAt(static_cast<int>(rowPage));
      grid->m_nPrintLeftCol = grid->m_awColPageStarts.GetAt(static_cast<int>(colPage));
      grid->ResetLastVisible();
    };
    ROWCOL rowPage = 0, colPage = 0;
    pageStarts(info->m_nCurPage, rowPage, colPage);

    // A grid that grew since the pages were cut gets more pages.
    if (!PrintsSelection(info)) {
      bool extended = false;
      for (bool rows : {true, false}) {
        CDWordArray& starts = rows ? grid->m_awRowPageStarts : grid->m_awColPageStarts;
        const ROWCOL count = rows ? rowCount : colCount;
        // A closing entry above the count means the strips already reach the end. With pages cut
        // for 20 rows it is 21, so a grid of 30 rows goes on below.
        if (starts.GetSize() < 2 || starts.GetAt(starts.GetSize() - 1) > count) continue;
        // Page on from the next-to-last start until the last row or column.
        ROWCOL start = starts.GetAt(starts.GetSize() - 2);
        // The last page may have had room left, so it is measured again after the closing entry is
        // dropped. With 1, 11, 21 and 30 rows, 1 and 11 stay; if 22 is the next start, the list
        // becomes 1, 11, 22, 31.
        starts.SetSize(starts.GetSize() - 1);
        // Measuring moves the print origin. It is put back so that the column pass does not start
        // from the last row tried here.
        const ROWCOL savedTop = grid->m_nPrintTopRow, savedLeft = grid->m_nPrintLeftCol;
        while (start <= count) {
          (rows ? grid->m_nPrintTopRow : grid->m_nPrintLeftCol) = start;
          grid->ResetLastVisible();
          BOOL ended = FALSE;
          const ROWCOL lastFitting = rows ? grid->CalcBottomRowFromRectEx(grid->m_rectPrint, ended)
                                          : grid->CalcRightColFromRectEx(grid->m_rectPrint, ended);
          ROWCOL next = ended ? count + 1 : std::max(start + 1, lastFitting);
          next = std::min(next, count + 1);
          starts.Add(next);
          start = next;
        }
        grid->m_nPrintTopRow = savedTop;
        grid->m_nPrintLeftCol = savedLeft;
        extended = true;
      }
      if (extended) {
        info->SetMaxPage(static_cast<UINT>((grid->m_awColPageStarts.GetSize() - 1) *
                                           (grid->m_awRowPageStarts.GetSize() - 1)));
        // More column strips change what a page number means when going across: index 7 is row 2,
        // column 1 with 3 strips, but row 1, column 3 with 4. The pair must therefore be worked
        // out again.
        pageStarts(info->m_nCurPage, rowPage, colPage);
      }
    }

    // The final entry only closes the list, so the last real strip is at size - 2.
    const int lastRowPage = grid->m_awRowPageStarts.GetSize() - 2;
    const int lastColPage = grid->m_awColPageStarts.GetSize() - 2;
    const ROWCOL nextRow = grid->m_awRowPageStarts.GetAt(static_cast<int>(rowPage) + 1);
    const ROWCOL nextCol = grid->m_awColPageStarts.GetAt(static_cast<int>(colPage) + 1);
    // The last page of the whole table runs to the last row (the grid may
    // have grown); a printed selection ends where it ends.
    const bool toEnd = !PrintsSelection(info);
    // Drawing and summing count in client rows, so the row number is converted. The limit of
    // rowCount + 1 covers a grid that has become smaller since the pages were cut.
    const ROWCOL lastRow = toEnd && static_cast<int>(rowPage) == lastRowPage
                               ? grid->GetClientRowFromRow(rowCount)
                               : grid->GetClientRowFromRow(std::min(rowCount + 1, nextRow)) - 1;
    const ROWCOL lastCol = toEnd && static_cast<int>(colPage) == lastColPage
                               ? grid->GetClientColFromCol(colCount)
                               : grid->GetClientColFromCol(std::min(colCount + 1, nextCol)) - 1;
    const int width = grid->SumClientColWidths(0, lastCol);
    const int height = grid->SumClientRowHeights(0, lastRow);

    CRect& rect = grid->m_rectPrint;
    // Without properties the table is centred horizontally but not vertically. A table 400 wide in
    // a rectangle 600 wide moves right by 100.
    if (props == nullptr || props->m_bCenterHorizontal) rect.left += (rect.Width() - width) / 2;
    if (props != nullptr && props->m_bCenterVertical) rect.top += (rect.Height() - height) / 2;
    // The rectangle shrinks to the table itself. This must happen before the header, footer, frame
    // and clipping below, which all take their position from it.
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    info->m_rectDraw = rect;
    grid->ResetLastVisible();

    grid->PrintHeaderFooter(dc, info);

    if (props == nullptr || props->m_bPrintFrame) {
      // The frame lies just outside the cells. When the grid has lines at its right and bottom,
      // the far sides move in by one: for width 400 the right line is at left + 399 instead of
      // left + 400.
      const int w = param->m_bLinesAtRightBottom ? width - 1 : width;
      const int h = param->m_bLinesAtRightBottom ? height - 1 : height;
      grid->DrawGridLine(dc, rect.left - 1, rect.top - 1, w + 3, 2, 2, 0, 0);
      grid->DrawGridLine(dc, rect.left - 1, rect.top + h, w + 3, 2, 2, 0, 0);
      grid->DrawGridLine(dc, rect.left - 1, rect.top - 1, 2, h + 3, 1, 0, 0);
      grid->DrawGridLine(dc, rect.left + w, rect.top - 1, 2, h + 3, 1, 0, 0);
    }

    // The clipping must not outlast the cells or begin earlier, because the frame is drawn partly
    // outside this rectangle.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&rect);
    grid->DrawCellRange(0, 0, lastRow, lastCol, dc);
    dc->RestoreDC(saved);

    // The last row strip together with the last column strip is the final page in either page
    // order, so one test serves both.
    info->m_bContinuePrinting = !(static_cast<int>(rowPage) == lastRowPage && static_cast<int>(colPage) == lastColPage);
  }
  if (grid->m_bPaintWhilePrinting || grid->m_bRepaintAfterPrinting) grid->Redraw();
}

void CGXGridPrintImp::OnEndPrinting(CGXGridCore* grid, CDC*, void*) {
  if (CWnd* wnd = grid->m_pGridWnd; wnd != nullptr && wnd->GetSafeHwnd() != nullptr) wnd->Invalidate(FALSE);
  CGXGridParam* param = grid->GetParam();
  if (param == nullptr) return;
  delete param->m_pPrintFloatSpanPool;
  delete param->m_pPrintFloatDelayedPool;
  param->m_pPrintFloatSpanPool = nullptr;
  param->m_pPrintFloatDelayedPool = nullptr;
}

// ------------------------------------------------- header and footer

void CGXGridPrintImp::PrintHeaderFooter(CGXProperties& p, CDC* dc, void* pInfo, CDocument* document,
                                        CGXGridParam* param) {
  CPrintInfo* info = Info(pInfo);
  std::vector<CString>& values = p.m_tokenValues;
  // Values of the previous page are cleared, and there are at least six slots even if the token
  // list is shorter, so the fixed positions below stay in range.
  values.assign(std::max<std::size_t>(p.GetTokens().size(), 6), CString());
  if (document != nullptr) values[kTitle] = document->GetTitle();
  if (LPCTSTR name = AfxGetAppName()) values[kApplication] = name;
  if (info != nullptr) {
    values[kPageCount].Format("%d", static_cast<int>(info->GetMaxPage()));
    // -1 keeps the printer's page number. Otherwise counting starts at m_nFirstPage: with 5, a
    // lowest page of 1 and current page 3, the printed number is 7.
    const int page = p.m_nFirstPage == -1
                         ? static_cast<int>(info->m_nCurPage)
                         : p.m_nFirstPage + static_cast<int>(info->m_nCurPage) - static_cast<int>(info->GetMinPage());
    values[kPage].Format("%d", page);
  }
  if (param != nullptr) values[kGridTitle] = param->m_sTitle;

  CGXStylesMap* map = param != nullptr ? param->GetStylesMap() : nullptr;
  const CRect page = PageRect(dc);
  CRect header = page, footer = page;
  if (info != nullptr) {
    const CRect& draw = info->m_rectDraw;
    header.SetRect(draw.left, p.m_nDistances[0], draw.right, draw.top);
    footer.bottom = page.bottom - p.m_nDistances[1];
    // The footer grows upwards from its distance to the paper edge but does not start above the
    // table's end: with bottom 950, height 60 and a table ending at 900, its top is 900 and not
    // 890.
    footer.top = std::max<int>(footer.bottom - CalcHeaderFooterHeight(p, dc, &p.GetDataFooter(), map), draw.bottom);
    footer.left = draw.left;
    footer.right = draw.right;
  }
  DrawHeaderFooter(p, dc, info, header, &p.GetDataHeader(), map);
  DrawHeaderFooter(p, dc, info, footer, &p.GetDataFooter(), map);
}

namespace {

// The cell's style completed by the standard style; false without a value.
bool HeaderCell(CGXData* data, CGXStylesMap* map, ROWCOL row, ROWCOL col, CGXStyle& style) {
  // An empty cell takes no line. Measuring and drawing both skip it through this function, which
  // keeps their heights equal.
  if (!data->GetStyleRowCol(row, col, style, 2, 0) || !style.GetIncludeValue() || style.GetValue().IsEmpty())
    return false;
  const CGXStyle* standard = nullptr;
  if (map != nullptr && map->LookupEntry(map->m_wStyleStandard, standard) && standard != nullptr)
    style.ChangeStyle(*standard, 1);
  return true;
}

// Selects the cell's font unless it is the standard one the device
// context already holds; the font to select back, or null.
CFont* SelectCellFont(CGXGridCore* grid, CDC* dc, const CGXStyle& style, CGXStylesMap* map) {
  if (grid == nullptr || !style.GetIncludeFont()) return nullptr;
  const CGXStyle* standard = nullptr;
  if (map != nullptr && map->LookupEntry(map->m_wStyleStandard, standard) && standard != nullptr &&
      standard->GetIncludeFont() && standard->GetFont() == style.GetFont())
    return nullptr;
  return grid->SelectStyleFont(dc, style, nullptr);
}

// The height depends on the font selected now, so the cell's font must be selected first. The text
// itself does not matter, as each cell prints on one line.
int LineHeight(CDC* dc) { return dc->GetTextExtent("X", 1).cy; }

}  // namespace

// Adds up the filled lines of each of the three columns and returns the highest sum: 1, 3 and 2
// lines of height 20 give 60. The walk must match DrawHeaderFooter, or the footer would be placed
// by a wrong height.
int CGXGridPrintImp::CalcHeaderFooterHeight(CGXProperties& p, CDC* dc, CGXData* data, CGXStylesMap* map) {
  if (dc == nullptr || data == nullptr) return 0;
  CGXGridCore* grid = p.GetPrintGrid();
  int tallest = 0;
  for (ROWCOL col = 1; col <= 3; ++col) {
    int sum = 0;
    for (ROWCOL row = 1; row <= 10; ++row) {
      CGXStyle style;
      if (!HeaderCell(data, map, row, col, style)) continue;
      CFont* old = SelectCellFont(grid, dc, style, map);
      sum += LineHeight(dc);
      if (old != nullptr) dc->SelectObject(old);
    }
    tallest = std::max(tallest, sum);
  }
  return tallest;
}

void CGXGridPrintImp::DrawHeaderFooter(CGXProperties& p, CDC* dc, void*, const RECT& rect, CGXData* data,
                                       CGXStylesMap* map) {
  if (dc == nullptr || data == nullptr) return;
  CGXGridCore* grid = p.GetPrintGrid();
  const UINT alignments[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (ROWCOL col = 1; col <= 3; ++col) {
    int top = rect.top;
    for (ROWCOL row = 1; row <= 10; ++row) {
      CGXStyle style;
      if (!HeaderCell(data, map, row, col, style)) continue;
      CFont* old = SelectCellFont(grid, dc, style, map);
      const int height = LineHeight(dc);
      const CString text = SubstTokens(p, style.GetValue());
      // The three columns share the full width and differ only in alignment, so long texts can
      // overlap. Each side keeps an inset of 8 units.
      CRect line(rect.left + 8, top, rect.right - 8, top + height);
      // DT_NOPREFIX prints an ampersand as it stands, and DT_SINGLELINE keeps a text with line
      // breaks to the one line that was measured.
      dc->DrawText(text, text.GetLength(), &line, alignments[col - 1] | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
      if (old != nullptr) dc->SelectObject(old);
      top += height;
    }
  }
  dc->SetBkMode(oldMode);
}

// -------------------------------------------------------------- tokens

CString CGXGridPrintImp::SubstTokens(CGXProperties& p, LPCTSTR text) {
  CString rest = text != nullptr ? text : "";
  std::string result;
  const std::vector<CString>& tokens = p.GetTokens();
  while (!rest.IsEmpty()) {
    bool matched = false;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const int length = tokens[i].GetLength();
      // An empty token would match without using up any text and keep the loop running for ever.
      // The first match in list order wins, so a token that begins with another one has to come
      // before it.
      if (length == 0 || rest.GetLength() < length || rest.Left(length).CompareNoCase(tokens[i]) != 0) continue;
      rest = rest.Mid(length);
      // The token is already cut off, so the date can take its arguments from the start of rest.
      // The value goes straight to the result and is not searched again, so a title that contains
      // a token prints unchanged.
      result += static_cast<LPCTSTR>(GetTokenValue(p, static_cast<int>(i), rest));
      matched = true;
      break;
    }
    if (!matched) {
      result += rest[0];
      rest = rest.Mid(1);
    }
  }
  return CString(result.c_str());
}

CString CGXGridPrintImp::GetTokenValue(CGXProperties& p, int index, CString& rest) {
  if (index == kDate) {
    // Only the date token reads arguments; after another token an opening brace remains in the
    // text and is printed.
    CString format = GetTokenArgs(p, rest);
    if (format.IsEmpty()) format = "%c";
    const std::time_t now = std::time(nullptr);
    struct tm local{};
    localtime_r(&now, &local);
    return GXFormatHeaderDate(format, local);
  }
  return p.GetPrintText(index);
}

CString CGXGridPrintImp::GetTokenArgs(CGXProperties&, CString& rest) {
  if (rest.IsEmpty() || rest[0] != '{') return CString();
  // From "{%d.%m} x" this returns "%d.%m" and leaves " x". Without a closing brace nothing is
  // removed and the brace prints as text; "{}" is removed and gives an empty format, for which the
  // caller uses "%c".
  const int close = rest.Find('}');
  if (close < 0) return CString();
  const CString args = rest.Mid(1, close - 1);
  rest = rest.Mid(close + 1);
  return args;
}

CString GXFormatHeaderDate(LPCTSTR format, const struct tm& time) {
  // The conversions every formatter knows; others are not passed on.
  static const char kKnown[] = "aAbBcdHIjmMpSUwWxXyYZ%";
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    // An unknown conversion such as "%Q" and a single percent sign at the end are copied as plain
    // text.
    if (p[0] == '%' && p[1] != '\0' && std::strchr(kKnown, p[1]) != nullptr) {
      const char conversion[3] = {'%', p[1], '\0'};
      char buffer[256];
      const std::size_t n = std::strftime(buffer, sizeof buffer, conversion, &time);
      out.append(buffer, n);
      ++p;
    } else {
      out += *p;
    }
    // A result longer than 255 characters is dropped as a whole, not cut off.
    if (out.size() > 255) return CString();
  }
  return CString(out.c_str());
}
