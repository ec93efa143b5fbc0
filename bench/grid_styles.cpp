// Grid library costs: composing the style of every cell of a 1,000 x 20
// range with row, column and base styles (time per cell), and drawing 455
// cells of text (a register's 35 rows of 13 columns) into an image surface.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>

#include "grid/core/GXDrawing.h"
#include "grid/core/GXGridCore.h"
#include "platform/gfx/Dc.h"
#include "platform/gfx/DcImpl.h"

namespace {

// Cells are addressed from 1 up to and including these bounds; index 0 is where the row and column
// styles are stored.
constexpr ROWCOL kRows = 1000, kCols = 20;

// Layers the styles once, outside the timed loop: column styles at row 0, row styles at column 0,
// then cell styles. The loop composes all 20,000 cells from them.
void BM_ComposeCells(benchmark::State& state) {
  GXInitLibrary();
  CGXGridCore grid;
  grid.Initialize();
  CGXData* data = grid.GetParam()->GetData();
  data->StoreRowCount(kRows);
  data->StoreColCount(kCols);
  CGXStylesMap* map = grid.GetParam()->GetStylesMap();
  CGXStyle amount;
  amount.SetHorizontalAlignment(DT_RIGHT).SetFont(CGXFont().SetFaceName("Courier New"));
  const WORD amountId = map->RegisterStyleByName("Amount", amount, FALSE);
  for (ROWCOL c = 1; c <= kCols; ++c) {
    CGXStyle col;
    // Columns 3, 6, 9, 12, 15 and 18 refer to the registered base style, so its id must exist
    // before this loop.
    if (c % 3 == 0) col.SetBaseStyle(amountId);
    col.SetMaxLength(static_cast<WORD>(c));
    data->StoreStyleRowCol(0, c, &col, 0, -1);
  }
  for (ROWCOL r = 1; r <= kRows; ++r) {
    CGXStyle row;
    if (r % 2 == 0) row.SetInteriorColor(RGB(240, 240, 255));
    row.SetReadOnly(r % 7 == 0);
    data->StoreStyleRowCol(r, 0, &row, 0, -1);
    // Just the odd columns get a cell style, so half of the cells compose from row, column and
    // base styles alone.
    for (ROWCOL c = 1; c <= kCols; c += 2) {
      char text[32];
      // Row 12, column 3 gives "36.03".
      std::snprintf(text, sizeof text, "%u.%02u", static_cast<unsigned>(r * c), static_cast<unsigned>(c));
      CGXStyle cell(text);
      data->StoreStyleRowCol(r, c, &cell, 0, 0);
    }
  }
  CGXStyle s;
  for (auto _ : state) {
    for (ROWCOL r = 1; r <= kRows; ++r) {
      for (ROWCOL c = 1; c <= kCols; ++c) {
        // One style object serves every cell, so it is emptied first; otherwise the previous
        // cell's attributes could carry over.
        s.Free();
        grid.ComposeStyleRowCol(r, c, s, TRUE);
        benchmark::DoNotOptimize(s.GetValue().GetLength());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  // Cells divided by time, then inverted: 20,000 cells in 10 ms are 2,000,000 a second, or 5e-7
  // seconds a cell.
  state.counters["ns/cell"] = benchmark::Counter(static_cast<double>(state.iterations() * kRows * kCols),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                 benchmark::Counter::kIs1000);
  // The figure is in seconds a cell: 500 ns, a grid of 20,000 cells composed within 10 ms.
  state.counters["goal_ns/cell"] = 500e-9;
}
BENCHMARK(BM_ComposeCells)->Unit(benchmark::kMillisecond);

void BM_DrawCellText(benchmark::State& state) {
  constexpr int kCellW = 70, kCellH = 18, kColsDrawn = 13, kRowsDrawn = 35;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCellW * kColsDrawn, kCellH * kRowsDrawn);
  CDC dc;
  dc.Attach(CreateSurfaceDC(surface, 0, 0, RECT{0, 0, kCellW * kColsDrawn, kCellH * kRowsDrawn}));
  CFont font;
  font.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  // The previous font is kept because the new one has to be deselected before it is destroyed at
  // the end of the function.
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  CGXDrawingAndFormatting* draw = GXGetDrawingAndFormatting();
  char text[32];
  for (auto _ : state) {
    for (int r = 0; r < kRowsDrawn; ++r) {
      for (int c = 0; c < kColsDrawn; ++c) {
        // Odd columns show amounts, even ones names: row 2 gives "77.03" in column 3 and "Payee
        // 78" in column 4, where the format ignores the last argument.
        std::snprintf(text, sizeof text, c % 2 ? "%d.%02d" : "Payee %d", r * 37 + c, c);
        const int x = c * kCellW, y = r * kCellH;
        draw->DrawTextWithMarks(&dc, text, -1, x + 2, y + 1, x + kCellW - 3, y + kCellH - 2,
                                (c % 2 ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE, nullptr, c % 2 ? 2 : 1);
      }
    }
    // Flushed in each iteration, so that pending drawing counts towards the frame that caused it.
    FlushDC(dc.m_hDC);
  }
  state.counters["cells/frame"] = kRowsDrawn * kColsDrawn;
  // Teardown runs in reverse: the font, the DC, then the surface the DC draws on.
  dc.SelectObject(old);
  DeleteSurfaceDC(dc.Detach());
  cairo_surface_destroy(surface);
  state.counters["goal_real_time"] = 4;  // ms: a register's cells within the grid repaint's 4 ms
}
BENCHMARK(BM_DrawCellText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
