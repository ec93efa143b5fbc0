// A cell's contents stay inside its borders, grid lines and 3-D frame:
// the borders are painted after the contents and would cover them.
#include <gtest/gtest.h>

#include <utility>

#include "grid/PaintedGridTest.h"
#include "grid/cells/GXControl.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/core/GXProperties.h"

namespace {

class CellInset : public gridtest::PaintedGridTest {
 protected:
  void SetUp() override { MakePaintedGrid(4, 3); }
  CGXStyle Bordered(int width) {
    CGXStyle style;
    for (int side : {CGXStyle::kLeft, CGXStyle::kTop, CGXStyle::kRight, CGXStyle::kBottom})
      style.SetBorder(side, CGXStyleBorder(PS_SOLID, width, RGB(255, 0, 0)));
    return style;
  }
  // The cell's rectangle less its borders and grid lines.
  CRect Inside(ROWCOL row, ROWCOL col) {
    CRect inside;
    grid->GetCellInsideRect(inside, grid->CalcCellRect(row, col), &grid->GetCachedCellStyle(row, col), TRUE);
    return inside;
  }
  // Pixels of `colour` inside the cell's rectangle.
  int Count(ROWCOL row, ROWCOL col, COLORREF colour) {
    Paint();
    const CRect r = grid->CalcCellRect(row, col);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += automation::PixelAt(wnd.m_hWnd, x, y) == colour ? 1 : 0;
    return n;
  }
};

TEST_F(CellInset, TheTextRectangleKeepsInsideBordersLinesFramesAndTheFrozenLine) {
  CGXControl control(grid.get());
  const CRect cell(10, 20, 110, 40);
  CGXStyle nullBorder;
  nullBorder.SetBorder(CGXStyle::kLeft, CGXStyleBorder(5, 3, RGB(255, 0, 0)));
  CGXStyle raised;
  raised.SetDraw3dFrame(1);
  CGXStyle rightBorder;
  rightBorder.SetBorder(CGXStyle::kRight, CGXStyleBorder(PS_SOLID, 2, RGB(255, 0, 0)));
  CGXStyle bottomBorder;
  bottomBorder.SetBorder(CGXStyle::kBottom, CGXStyleBorder(PS_SOLID, 2, RGB(255, 0, 0)));
  struct Case {
    const char* what;
    CGXStyle style;
    ROWCOL row, col;
    bool linesAtRightBottom, horzLines;
    CRect expected;
  };
  const Case cases[] = {
      {"grid lines on the left and top", CGXStyle(), 3, 3, false, true, {11, 21, 110, 40}},
      {"4-pixel borders", Bordered(4), 3, 3, false, true, {14, 24, 106, 36}},
      {"a null pen is no border", nullBorder, 3, 3, false, true, {11, 21, 110, 40}},
      {"a 3-D frame", raised, 3, 3, false, true, {12, 22, 109, 39}},
      {"grid lines on the right and bottom", CGXStyle(), 3, 3, true, true, {10, 20, 109, 39}},
      {"last frozen column", CGXStyle(), 3, 2, false, true, {11, 21, 109, 40}},
      {"last frozen column, horizontal lines off", CGXStyle(), 3, 2, false, false, {11, 20, 110, 40}},
      {"last frozen column with a right border", rightBorder, 3, 2, false, true, {11, 21, 108, 40}},
      {"last frozen row", CGXStyle(), 2, 3, false, true, {11, 21, 110, 39}},
      {"last frozen row with a bottom border", bottomBorder, 2, 3, false, true, {11, 21, 110, 38}},
      {"frozen lines with lines at the right and bottom", CGXStyle(), 2, 2, true, true, {10, 20, 109, 39}},
  };
  grid->SetFrozenCols(2, 0, 0);
  grid->SetFrozenRows(2, 0, 0);
  CGXProperties* props = grid->GetParam()->GetProperties();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid->GetParam()->m_bLinesAtRightBottom = c.linesAtRightBottom;
    props->m_bHorzLines = c.horzLines;
    EXPECT_EQ(control.GetCellRect(c.row, c.col, &cell, &c.style), c.expected);
  }
}

// Text, a button face and a check box drawn in a cell with 4-pixel borders
// show whole: as much text as in a cell without borders, the button's
// raised edges just inside the border, the box clear of it.
TEST_F(CellInset, BorderedCellsShowTheirWholeContents) {
  grid->SetColWidth(1, 3, 90, nullptr, 0);
  grid->SetRowHeight(1, 4, 30, nullptr, 0);
  const COLORREF ink = RGB(0, 0, 255);
  grid->SetColWidth(1, 1, 110, nullptr, 0);
  const CGXStyle text = CGXStyle()
                            .SetValue("$ 1234.56")
                            .SetTextColor(ink)
                            .SetFont(CGXFont().SetSize(12))
                            .SetWrapText(FALSE)
                            .SetHorizontalAlignment(DT_RIGHT);
  grid->ApplyStyle(CGXRange(1, 1), CGXStyle(text).SetControl(GX_IDS_CTRL_STATIC), 0, 0);
  grid->ApplyStyle(CGXRange(2, 1), CGXStyle(text).SetControl(GX_IDS_CTRL_STATIC).ChangeStyle(Bordered(4), 0),
                      0, 0);
  const CGXStyle button = CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList("Go");
  grid->ApplyStyle(CGXRange(1, 2), button, 0, 0);
  grid->ApplyStyle(CGXRange(2, 2), CGXStyle(button).ChangeStyle(Bordered(4), 0), 0, 0);
  const CGXStyle box = CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("0");
  grid->ApplyStyle(CGXRange(3, 3), CGXStyle(box).ChangeStyle(Bordered(4), 0), 0, 0);

  const int whole = Count(1, 1, ink);
  ASSERT_GT(whole, 20);
  EXPECT_EQ(Count(2, 1, ink), whole) << "the borders hide none of the text";

  // The face's raised edge: its two outer pixels on each side, as a cell
  // without borders shows them.
  const CRect plain = Inside(1, 2), bordered = Inside(2, 2);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  struct Edge {
    const char* side;
    CPoint at, step;  // the outer pixel (relative to the inside rectangle's corner) and the way in
  };
  auto pixels = [&](const CRect& r, const Edge& e) {
    const CPoint p0(e.at.x < 0 ? r.right + e.at.x : r.left + e.at.x, e.at.y < 0 ? r.bottom + e.at.y : r.top + e.at.y);
    return std::make_pair(At(p0.x, p0.y), At(p0.x + e.step.x, p0.y + e.step.y));
  };
  const Edge edges[] = {{"left", {0, 10}, {1, 0}}, {"top", {20, 0}, {0, 1}}, {"right", {-1, 10}, {-1, 0}},
                        {"bottom", {20, -1}, {0, -1}}};
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.side);
    const auto expected = pixels(plain, e);
    ASSERT_TRUE(expected.first != face || expected.second != face);
    EXPECT_EQ(pixels(bordered, e), expected);
  }

  // The box's left side lies three pixels inside the border, not under it.
  const CRect boxCell = Inside(3, 3);
  const COLORREF paper = grid->GetStandardStyle().GetInterior().GetColor();
  Paint();
  int outline = 0;
  for (int y = boxCell.top; y < boxCell.bottom; ++y)
    outline += automation::PixelAt(wnd.m_hWnd, boxCell.left + 3, y) != paper ? 1 : 0;
  EXPECT_GE(outline, 10);
  EXPECT_EQ(At(boxCell.left + 2, boxCell.top + 8), paper);
}

}  // namespace
