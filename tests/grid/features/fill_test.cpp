/*
 * Drags the fill handle at a selected block's lower right corner and checks which cells are
 * filled, cleared or left alone. Dragging outwards repeats the block over the new range, while
 * dragging back inside clears the part left out. The parameter object's m_bFillOption decides the
 * extent: 1 fills texts, 2 whole styles, and 0 turns filling off. FillDrag plays the complete
 * gesture for most tests, and the last one asks the fill object directly for its target range.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid/features/GXGridExcelLikeFillImp.h"
#include "grid/features/HostedFeatureGrid.h"

namespace {

// The texts name their origin, a to c for the column and 1 to 8 for the row, so a copied cell
// shows its source. Columns 4 to 6 and rows 9 to 20 start empty and give room to fill into.
class Fill : public gridtest::HostedFeatureGridTest<> {
 protected:
  void SetUp() override {
    MakeHostedGrid(20, 6);
    grid->GetParam()->m_bFillOption = 1;
    for (ROWCOL r = 1; r <= 8; ++r)
      for (ROWCOL c = 1; c <= 3; ++c)
        grid->SetValueRange(CGXRange(r, c), (std::string(1, static_cast<char>('a' + c - 1)) + std::to_string(r)).c_str());
  }
  // An empty cell adds just its trailing space, so two cleared cells between a3 and a6 appear as
  // three spaces in a row.
  std::string Column(ROWCOL col, ROWCOL from = 1, ROWCOL to = 8) {
    std::string out;
    for (ROWCOL r = from; r <= to; ++r) out += std::string(grid->GetCellValue(r, col)) + " ";
    return out;
  }
  CPoint Handle(ROWCOL row, ROWCOL col) {
    const CRect cell = grid->CalcCellRect(row, col);
    return CPoint(cell.right - 2, cell.bottom - 2);
  }
  // Selects the block and drags its handle to the cell (row, col).
  void FillDrag(const CGXRange& block, ROWCOL row, ROWCOL col) {
    Drag(At(block.top, block.left), At(block.bottom, block.right));
    // Checked before the press, so a handle in the wrong place is reported as such. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(grid->HitTest(Handle(block.bottom, block.right)), CGXGridCore::kHitFillHandle);
    Down(Handle(block.bottom, block.right));
    ASSERT_TRUE(grid->m_bFillDragging);
    Move(At(row, col));
    Up(At(row, col));
    EXPECT_FALSE(grid->m_bFillDragging);
  }
};

TEST_F(Fill, DraggingDownRepeatsTheBlockAsOneUndoStep) {
  const int undo = grid->GetParam()->GetUndoList().GetCount();
  FillDrag(CGXRange(2, 1, 3, 2), 7, 2);
  // The cycle of two rows runs on from the block: rows 4 and 6 take a2, rows 5 and 7 take a3, and
  // row 8 lies beyond the drag.
  EXPECT_EQ(Column(1), "a1 a2 a3 a2 a3 a2 a3 a8 ");
  EXPECT_EQ(Column(2), "b1 b2 b3 b2 b3 b2 b3 b8 ");
  EXPECT_EQ(Column(3), "c1 c2 c3 c4 c5 c6 c7 c8 ") << "only the block's columns";
  EXPECT_EQ(*Selection().GetTail(), CGXRange(2, 1, 7, 2)) << "the filled range is selected";
  EXPECT_EQ(grid->GetParam()->GetUndoList().GetCount(), undo + 1);
  ASSERT_TRUE(grid->Undo());
  EXPECT_EQ(Column(1), "a1 a2 a3 a4 a5 a6 a7 a8 ");
}

TEST_F(Fill, UpwardsAndSidewaysTheCycleStartsAtTheBlocksStart) {
  FillDrag(CGXRange(2, 1, 3, 1), 1, 1);
  // Row 1 gets a2, the block's first row, and not a3, which carrying the pattern on upwards would
  // give.
  EXPECT_EQ(Column(1, 1, 3), "a2 a2 a3 ");
  FillDrag(CGXRange(5, 1, 6, 2), 5, 4);
  // A block two columns wide dragged two columns to the right repeats once, so column 3 takes the
  // a texts and column 4 the b texts.
  EXPECT_EQ(std::string(grid->GetCellValue(5, 3)) + " " + std::string(grid->GetCellValue(5, 4)), "a5 b5");
  EXPECT_EQ(std::string(grid->GetCellValue(6, 3)), "a6");
}

TEST_F(Fill, DraggingBackInsideClearsWhatIsLeftOut) {
  grid->ApplyStyle(CGXRange(4, 1), CGXStyle().SetFont(CGXFont().SetBold(TRUE)));
  FillDrag(CGXRange(2, 1, 5, 2), 3, 2);
  // The block of rows 2 to 5 shrinks to 2 to 3, so rows 4 and 5 lose their texts in both selected
  // columns.
  EXPECT_EQ(Column(1), "a1 a2 a3   a6 a7 a8 ");
  EXPECT_EQ(Column(2), "b1 b2 b3   b6 b7 b8 ");
  EXPECT_EQ(Column(3), "c1 c2 c3 c4 c5 c6 c7 c8 ");
  EXPECT_TRUE(grid->GetCachedCellStyle(4, 1).GetFont().GetBold()) << "a texts fill clears texts only";

  // A style fill clears the whole styles left out.
  grid->GetParam()->m_bFillOption = 2;
  // The first fill emptied this cell; it needs a text again so that the style fill has both text
  // and font to clear.
  grid->SetValueRange(CGXRange(4, 1), "a4");
  FillDrag(CGXRange(2, 1, 5, 1), 3, 1);
  EXPECT_EQ(Column(1), "a1 a2 a3   a6 a7 a8 ");
  EXPECT_FALSE(grid->GetCachedCellStyle(4, 1).GetFont().GetBold());
}

TEST_F(Fill, TheOptionSaysWhetherTextsOrWholeStylesFill) {
  grid->ApplyStyle(CGXRange(2, 1), CGXStyle().SetFont(CGXFont().SetBold(TRUE)));
  FillDrag(CGXRange(2, 1), 3, 1);
  EXPECT_EQ(grid->GetCellValue(3, 1), "a2");
  EXPECT_FALSE(grid->GetCachedCellStyle(3, 1).GetFont().GetBold()) << "texts only";
  grid->GetParam()->m_bFillOption = 2;
  FillDrag(CGXRange(2, 1), 4, 1);
  EXPECT_EQ(grid->GetCellValue(4, 1), "a2");
  EXPECT_TRUE(grid->GetCachedCellStyle(4, 1).GetFont().GetBold()) << "whole styles";
}

TEST_F(Fill, NoFillFromWholeRowsOrWithTheOptionOff) {
  Drag(At(2, 0), At(3, 0));
  // Column 6 is the last, so this is where the handle would be for whole selected rows; the press
  // must not start a fill.
  Down(Handle(3, 6));
  EXPECT_FALSE(grid->m_bFillDragging);
  Up(Handle(3, 6));
  grid->GetParam()->m_bFillOption = 0;
  // Called directly with the range to fill first and the source block second, so the option is
  // tested without the mouse.
  EXPECT_FALSE(grid->FillCells(CGXRange(2, 1, 6, 1), CGXRange(2, 1, 3, 1)));
  EXPECT_EQ(Column(1), "a1 a2 a3 a4 a5 a6 a7 a8 ");
}

}  // namespace

namespace {

TEST_F(Fill, TheDragsDirectionFollowsTheFartherDistance) {
  Drag(At(5, 2), At(6, 3));
  auto* fill = dynamic_cast<CGXGridExcelLikeFillImp*>(grid->m_pExcelLikeFillImp);
  ASSERT_NE(fill, nullptr);
  // Starts the fill without a mouse press, with block rows 5 to 6 and columns 2 to 3 selected, so
  // that TargetFor can be asked about many points within one drag.
  ASSERT_TRUE(fill->OnStartFill(grid.get(), Handle(6, 3), 0, CGXGridCore::kHitFillHandle, 6, 3));
  struct Case {
    const char* what;
    ROWCOL row, col;
    CGXRange target;
  } cases[] = {
      {"right on the block's rows", 6, 5, CGXRange(5, 2, 6, 5)},
      {"a row up but far right", 4, 6, CGXRange(5, 2, 6, 6)},
      {"far up, a column right", 1, 4, CGXRange(1, 2, 6, 3)},
      {"below, a column left", 9, 1, CGXRange(5, 2, 9, 3)},
      {"left on the block's rows", 5, 1, CGXRange(5, 1, 6, 3)},
      {"inside shrinks to the nearer side", 5, 2, CGXRange(5, 2, 6, 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(fill->TargetFor(grid.get(), At(c.row, c.col), c.row, c.col), c.target) << c.what;
  // No button is released in this test, so the fill has to be ended by cancelling it.
  grid->OnGridCancelMode();
  EXPECT_FALSE(grid->m_bFillDragging);
}

}  // namespace
