/*
 * Drives column resizing of a live grid with simulated mouse input and checks widths, hidden
 * columns, undo entries and visual feedback. The fixture builds the window first and the grid on
 * top of it, then tells the window which grid to serve. Tests locate a boundary pixel with ColEdge
 * and pass it to Drag or DoubleClick, which pump the message queue until idle, so the grid has
 * settled before it is read again. The tracking test sends its own press, move and release,
 * because it must look at the window while the button is still down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "grid/GridHost.h"
#include "grid/core/GXAppData.h"
#include "grid/features/FeatureGrid.h"

namespace {

// A grid with every feature in a host window, driven by real mouse messages.
class UserResize : public ::testing::Test {
 protected:
  // The window comes first because the grid takes its address. The 8 by 16 cell metrics are set by
  // hand, and DoubleClickResetsToTheDefaultWidth depends on the 8 for its 80 pixels.
  void SetUp() override {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Grid", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    grid = std::make_unique<CGXGridCore>(&wnd);
    grid->Initialize();
    grid->GetParam()->GetData()->StoreRowCount(30);
    grid->GetParam()->GetData()->StoreColCount(5);
    grid->m_dxWidth = 8;
    grid->m_dyHeight = 16;
    grid->ResetLastVisible();
    wnd.grid = grid.get();
  }
  // The window must lose its pointer before the grid dies, since DestroyWindow sends messages at
  // once. The grid goes before the window it was built on.
  void TearDown() override {
    wnd.grid = nullptr;
    grid.reset();
    wnd.DestroyWindow();
  }
  HWND Hwnd() { return wnd.GetSafeHwnd(); }
  // Row 0 holds the headers. CRect's right side is exclusive, so a header from 80 to 160 gives x =
  // 159, the last pixel inside the column. The point holds only for the current layout and must be
  // asked for again after a width change.
  CPoint ColEdge(ROWCOL col) {
    const CRect header = grid->CalcCellRect(0, col);
    return CPoint(header.right - 1, header.CenterPoint().y);
  }
  // Moving the clock on keeps this press from pairing with an earlier one as a double click.
  // Pumping after each message lets the grid begin tracking before the move arrives and finish the
  // move before the release.
  void Drag(CPoint from, CPoint to) {
    automation::AdvanceClock(1000);
    automation::MouseDown(Hwnd(), from, 0);
    automation::PumpUntilIdle();
    automation::MouseMove(Hwnd(), to);
    automation::PumpUntilIdle();
    automation::MouseUp(Hwnd(), to, 0);
    automation::PumpUntilIdle();
  }
  // The clock stands still between the two presses, so they count as one double click, while the
  // advance at the start separates them from earlier clicks.
  void DoubleClick(CPoint at) {
    automation::AdvanceClock(1000);
    automation::MouseDown(Hwnd(), at, 0);
    automation::MouseUp(Hwnd(), at, 0);
    automation::MouseDown(Hwnd(), at, 0);
    automation::MouseUp(Hwnd(), at, 0);
    automation::PumpUntilIdle();
  }

  gridtest::FeatureLibrary library;
  gridtest::GridHostWnd wnd;
  std::unique_ptr<CGXGridCore> grid;
};

TEST_F(UserResize, DraggingABoundaryWidensTheColumnWithUndo) {
  const int width = grid->GetColWidth(2);
  const int undo = grid->GetParam()->GetUndoList().GetCount();
  const CPoint edge = ColEdge(2);
  ASSERT_EQ(grid->HitTest(edge), CGXGridCore::kHitColEdge);
  Drag(edge, CPoint(edge.x + 30, edge.y));
  // The press lies at right - 1, so the drop is at left + width + 29; the tolerance of 1 covers
  // that pixel.
  EXPECT_NEAR(grid->GetColWidth(2), width + 30, 1);
  EXPECT_EQ(grid->GetParam()->GetUndoList().GetCount(), undo + 1) << "one undoable change";
  EXPECT_EQ(::GetCapture(), nullptr);
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(grid->GetColWidth(2), width);

  // From right - 1, one pixel further is left + width, which is just the old width.
  Drag(ColEdge(2), CPoint(ColEdge(2).x + 1, edge.y));
  EXPECT_EQ(grid->GetColWidth(2), width) << "a 1-pixel drag changes nothing";
}

TEST_F(UserResize, ASizeOnePixelOffIsNoResize) {
  // The drag ends where the column would be width + change wide.
  const struct {
    int change;
    bool resizes;
  } cases[] = {{1, false}, {-1, false}, {2, true}, {-2, true}};
  const int width = grid->GetColWidth(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    // Counted afresh for each case, so the check does not depend on what Undo does to the count.
    const int undo = grid->GetParam()->GetUndoList().GetCount();
    const CPoint edge = ColEdge(2);
    // The drop is measured from the column's left side and not from the press point, which makes
    // the result exact: with a width of 80 and a change of 2 it falls at left + 82.
    Drag(edge, CPoint(grid->CalcCellRect(0, 2).left + width + c.change, edge.y));
    EXPECT_EQ(grid->GetColWidth(2), c.resizes ? width + c.change : width);
    EXPECT_EQ(grid->GetParam()->GetUndoList().GetCount(), undo + (c.resizes ? 1 : 0));
    if (c.resizes) {
      ASSERT_TRUE(grid->Undo());
    }
    // Each case must start from the same width, so a failed restore ends the test here.
    ASSERT_EQ(grid->GetColWidth(2), width);
  }
}

TEST_F(UserResize, DraggingBelowOnePixelHidesAndADoubleClickShowsAgain) {
  const int width = grid->GetColWidth(3);
  const CPoint edge = ColEdge(3);
  const int left = grid->CalcCellRect(0, 3).left;
  // Dropping on the column's own left side asks for a width of 0.
  Drag(edge, CPoint(left, edge.y));
  EXPECT_TRUE(grid->IsColHidden(3));
  EXPECT_EQ(grid->GetColWidth(3), 0);
  // The boundary of the hidden column sits on the previous column's edge.
  const CPoint hiddenEdge = ColEdge(2);
  // One pixel past the last pixel of column 2. The edge of column 2 and the hidden column 3 meet
  // here, so either hit code is accepted.
  const int hit = grid->HitTest(CPoint(hiddenEdge.x + 1, hiddenEdge.y));
  EXPECT_TRUE(hit == CGXGridCore::kHitHiddenCol || hit == CGXGridCore::kHitColEdge) << hit;
  DoubleClick(CPoint(hiddenEdge.x + 1, hiddenEdge.y));
  EXPECT_FALSE(grid->IsColHidden(3));
  EXPECT_EQ(grid->GetColWidth(3), width);
}

TEST_F(UserResize, DoubleClickResetsToTheDefaultWidth) {
  // A width away from the default, so that the reset can be seen.
  grid->SetColWidth(2, 2, 150);
  ASSERT_EQ(grid->GetColWidth(2), 150);
  DoubleClick(ColEdge(2));
  // The grid's default width for the fixture's 8-pixel font.
  EXPECT_EQ(grid->GetColWidth(2), 80);
}

TEST_F(UserResize, SelectedColumnsAllTakeTheNewWidth) {
  // Puts columns 1 to 3 into the selection directly, without mouse input. The dragged boundary
  // belongs to column 2, inside the selection, and column 4 outside it serves as the control.
  grid->GetParam()->m_SelRects.AddTail(new CGXRange(CGXRange().SetCols(1, 3)));
  const CPoint edge = ColEdge(2);
  const int width = grid->GetColWidth(2);
  Drag(edge, CPoint(edge.x + 20, edge.y));
  for (ROWCOL c : {1u, 2u, 3u}) EXPECT_NEAR(grid->GetColWidth(c), width + 20, 1) << c;
  EXPECT_EQ(grid->GetColWidth(4), width);
}

TEST_F(UserResize, OptionBitOneChangesTheDefaultWidth) {
  grid->GetParam()->m_wColResize |= 1;
  const CPoint edge = ColEdge(2);
  const int width = grid->GetDefaultColWidth();
  Drag(edge, CPoint(edge.x + 24, edge.y));
  EXPECT_NEAR(grid->GetDefaultColWidth(), width + 24, 1);
  // Column 4 was never dragged or sized, so it shows that columns without a width of their own
  // follow the default.
  EXPECT_NEAR(grid->GetColWidth(4), width + 24, 1);
}

TEST_F(UserResize, UndoingADragThatRevealedAHiddenColumnHidesItAgain) {
  grid->HideCols(3, 3);
  ASSERT_TRUE(grid->IsColHidden(3));
  // The hidden column's boundary lies on the previous column's edge.
  const CPoint edge = ColEdge(2);
  // Scans from 4 pixels before the edge to 3 after it for the spot that answers as a hidden
  // column. If there is none the loop ends at edge.x + 4, and the assertion below reports it.
  CPoint hiddenEdge(edge.x - 4, edge.y);
  while (hiddenEdge.x < edge.x + 4 && grid->HitTest(hiddenEdge) != CGXGridCore::kHitHiddenCol) ++hiddenEdge.x;
  ASSERT_EQ(grid->HitTest(hiddenEdge), CGXGridCore::kHitHiddenCol);
  Drag(hiddenEdge, CPoint(hiddenEdge.x + 30, edge.y));
  EXPECT_FALSE(grid->IsColHidden(3));
  // A hidden column starts from width 0, so a 30-pixel drag gives about 30; the bound of 20 leaves
  // room for where the scan found the boundary.
  EXPECT_GT(grid->GetColWidth(3), 20);
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(grid->GetColWidth(3), 0) << "as invisible as before the drag";
}

// While the boundary is dragged: the line where it would go is inverted
// (default option word), shown as a line window unless bit 32 says no, and
// with bit 256 the width changes at every move. Bit 16 clear redraws the
// header cell when tracking starts.
TEST_F(UserResize, TrackingFeedbackFollowsTheOptionWord) {
  // 0xB2 is 128 + 32 + 16 + 2, so bit 32 leaves out the window and bit 16 the header redraw. 0x62
  // is 64 + 32 + 2 and expects neither inversion nor window, but does expect the redraw. 0x102
  // expects only the immediate width change, although bits 32 and 16 are both clear.
  const struct {
    WORD options;
    bool inverted, window, immediate, headerRedraw;
  } cases[] = {
      {0xB2, true, false, false, false},
      {0x02, true, true, false, true},
      {0x62, false, false, false, true},
      {0x102, false, false, true, false},
  };
  const std::string lineClass = static_cast<LPCTSTR>(GXGetAppData()->m_texts[30]);
  for (const auto& c : cases) {
    grid->GetParam()->m_wColResize = c.options;
    // Paints the state left by the previous case's undo, so that the pixel sampled below is a
    // settled background.
    grid->Redraw(1, FALSE);
    automation::PumpUntilIdle();
    const int width = grid->GetColWidth(2);
    const CPoint edge = ColEdge(2);
    const CPoint to(edge.x + 30, edge.y);
    // The middle of row 5, well below the headers, where the tracking line crosses the cells at
    // the drop position.
    const int y = grid->CalcCellRect(5, 3).CenterPoint().y;
    const COLORREF before = automation::PixelAt(Hwnd(), to.x, y);
    const CRect header = grid->CalcCellRect(0, 2);
    // Cleared after the redraw and before the press, so the records looked at come from the start
    // of tracking, not from painting or the move.
    automation::ClearInvalidationLog();
    automation::AdvanceClock(1000);
    automation::MouseDown(Hwnd(), edge, 0);
    automation::PumpUntilIdle();
    bool headerInvalidated = false;
    for (const auto& record : automation::InvalidationLog(Hwnd()))
      if (!record.painted && header == record.rect) headerInvalidated = true;
    automation::MouseMove(Hwnd(), to);
    automation::PumpUntilIdle();
    // Pixel, window and width are read before the release, which takes the feedback away.
    const COLORREF during = automation::PixelAt(Hwnd(), to.x, y);
    const bool window = automation::FindByClass(lineClass, Hwnd()) != nullptr;
    const int widthDuring = grid->GetColWidth(2);
    automation::MouseUp(Hwnd(), to, 0);
    automation::PumpUntilIdle();
    // A COLORREF keeps its colour in the low 24 bits, so the mask drops the high byte that ~ sets:
    // white 0xFFFFFF inverts to 0.
    EXPECT_EQ(during == (~before & 0xFFFFFFu), c.inverted) << c.options;
    EXPECT_EQ(window, c.window) << c.options;
    EXPECT_EQ(widthDuring != width, c.immediate) << c.options;
    EXPECT_EQ(headerInvalidated, c.headerRedraw) << c.options;
    EXPECT_EQ(automation::FindByClass(lineClass, Hwnd()), nullptr) << c.options;
    EXPECT_NEAR(grid->GetColWidth(2), width + 30, 1) << c.options;
    // A single Undo must restore the width even when it already changed during the move; it also
    // resets the column for the next case.
    ASSERT_TRUE(grid->Undo()) << "one change, whatever the feedback";
    EXPECT_EQ(grid->GetColWidth(2), width) << c.options;
  }
}

}  // namespace
