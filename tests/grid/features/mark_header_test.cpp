/*
 * Checks that the row and column headers of the current cell are marked, and that a change of
 * marking repaints just the headers concerned. IsHeaderMarked answers from the current cell and
 * the grid's properties, while InvalidateHeaders adds to the window's update region, which the
 * tests read back. A real window is therefore needed.
 */
#include <gtest/gtest.h>

#include "grid/features/FeatureGrid.h"
#include "grid/features/GXGridMarkEditHeaderImp.h"
#include "platform/window/Window.h"

namespace {

class MarkHeader : public gridtest::FeatureGridTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Grid", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    MakeGrid(20, 10, &wnd);
    mark = dynamic_cast<CGXGridMarkEditHeaderImp*>(grid->m_pMarkEditHeaderImp);
  }
  void TearDown() override {
    // The grid uses the window, so it goes first.
    grid.reset();
    wnd.DestroyWindow();
  }
  CWnd wnd;
  CGXGridMarkEditHeaderImp* mark = nullptr;
};

TEST_F(MarkHeader, HeadersOfTheCurrentCellAreMarked) {
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(grid->SetCurrentCell(5, 3));
  const struct {
    // With 5,3 as current cell, 5,0 and 0,3 are its headers. The corner 0,0 belongs to neither.
    ROWCOL row, col;
    BOOL marked;
  } cases[] = {{5, 0, TRUE}, {6, 0, FALSE}, {0, 3, TRUE}, {0, 4, FALSE}, {0, 0, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(mark->IsHeaderMarked(grid.get(), c.row, c.col), c.marked) << c.row << "," << c.col;
  grid->GetParam()->GetProperties()->m_bMarkRowHeader = FALSE;
  EXPECT_FALSE(mark->IsHeaderMarked(grid.get(), 5, 0));
  EXPECT_TRUE(mark->IsHeaderMarked(grid.get(), 0, 3));
}

TEST_F(MarkHeader, MarkingRepaintsOnlyTheHeadersAsked) {
  // Emptying the update region first makes sure that what is read afterwards comes from this call
  // alone.
  wnd.ValidateRect(nullptr);
  mark->InvalidateHeaders(grid.get(), 5, 3, 1, 0);
  RECT update{};
  ASSERT_TRUE(wnd.GetUpdateRect(&update, FALSE));
  const CRect colHeader = grid->CalcRectFromRange(0, 3, 0, 3);
  EXPECT_EQ(CRect(update), colHeader) << "only the column header";
  wnd.ValidateRect(nullptr);
  // With 1 as the first flag the row header was left out; with 0 for both flags the two headers
  // are repainted.
  mark->InvalidateHeaders(grid.get(), 5, 3, 0, 0);
  ASSERT_TRUE(wnd.GetUpdateRect(&update, FALSE));
  const CRect rowHeader = grid->CalcRectFromRange(5, 0, 5, 0);
  CRect both;
  // GetUpdateRect reports the bounding rectangle of the region, so two separate headers are
  // compared with their union.
  both.UnionRect(&colHeader, &rowHeader);
  EXPECT_EQ(CRect(update), both);
}

TEST(MarkHeaderAbsent, NothingIsMarked) {
  gridtest::FeatureLibrary library;
  GXInitLibrary();
  CGXGridCore grid;
  grid.Initialize();
  EXPECT_EQ(grid.m_pMarkEditHeaderImp, nullptr);
  grid.MarkEditHeader(1, 1, 0, 0);  // nothing to do, nothing breaks
}

}  // namespace
