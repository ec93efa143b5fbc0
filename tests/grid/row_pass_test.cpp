// A row's cells set in one pass hold what setting them one by one holds:
// straight into the data while the grid is filled, through the cells'
// controls otherwise (the current cell's editor follows its new value).
#include <gtest/gtest.h>

#include <string>

#include "grid/CellGrid.h"
#include "grid/cells/GXControl.h"
#include "grid/core/GXGridCore.h"
#include "platform/testing/Automation.h"

namespace {

class RowPassTest : public gridtest::CellGridTest {
 protected:
  // What a cell holds: its value, enabled and read-only.
  std::string Held(ROWCOL row, ROWCOL col) {
    CGXStyle style;
    grid.ComposeStyleRowCol(row, col, style);
    return std::string(style.GetIncludeValue() ? style.GetValue() : CString("-")) + "|" +
           (style.GetEnabled() ? "on" : "off") + "|" + (style.GetReadOnly() ? "ro" : "rw");
  }
};

TEST_F(RowPassTest, ARowSetInOnePassHoldsWhatCellByCellHolds) {
  struct Case {
    const char* name;
    BOOL guard;
    bool currentInRow;
  } cases[] = {
      {"grid being filled", FALSE, false},
      {"read-only guard on", TRUE, false},
      {"current cell in the row", FALSE, true},
  };
  const CGXStyle value = CGXStyle().SetValue("a");
  const CGXStyle disabled = CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetValue("b");
  const CGXStyle readOnly = CGXStyle().SetReadOnly(TRUE);
  const CGXStyle* const styles[] = {&value, &disabled, nullptr, &readOnly};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid.SetRowCount(0);
    grid.SetRowCount(4);
    grid.GetParam()->SetReadOnlyGuard(c.guard);
    grid.GetParam()->EnableUndo(FALSE);
    if (c.currentInRow) {
      ASSERT_TRUE(grid.SetCurrentCell(2, 1));
      ASSERT_TRUE(grid.SetCurrentCell(4, 1));
    } else {
      grid.ResetCurrentCell(FALSE);
    }
    for (ROWCOL col = 1; col <= 4; ++col)
      if (styles[col - 1] != nullptr) grid.ApplyStyle(CGXRange(2, col), *styles[col - 1]);
    EXPECT_TRUE(grid.SetRowStyles(4, 1, styles, 4));
    for (ROWCOL col = 1; col <= 4; ++col) EXPECT_EQ(Held(4, col), Held(2, col)) << "column " << col;
    const LPCTSTR values[] = {"x", nullptr, "z", ""};
    for (ROWCOL col = 1; col <= 4; ++col)
      if (values[col - 1] != nullptr) grid.SetValueRange(CGXRange(2, col), values[col - 1]);
    EXPECT_TRUE(grid.SetRowValues(4, 1, values, 4));
    for (ROWCOL col = 1; col <= 4; ++col) EXPECT_EQ(Held(4, col), Held(2, col)) << "column " << col;
    if (c.currentInRow) {
      CString shown;
      grid.GetCurrentCellControl()->GetValue(shown);
      EXPECT_EQ(std::string(shown), "x") << "the current cell's control follows its new value";
    }
  }
  grid.GetParam()->SetReadOnlyGuard(TRUE);
}

}  // namespace
