// What clicks select in every kind of cell a treasurer types into, as on
// the desktop: a click places the caret, a double click selects the word,
// a triple click the whole line, and what is typed next replaces what is
// selected. The same whether the clicks enter the cell (the first lands on
// the grid, the rest on the editor it lays over the cell) or fall on a
// cell already being edited.
#include <gtest/gtest.h>

#include <string>

#include "grid/CellGrid.h"
#include "grid/cells/GXComboBox.h"
#include "grid/cells/GXControlFactory.h"
#include "grid/cells/GXCurrencyCell.h"
#include "grid/cells/GXDateTimeCell.h"
#include "platform/testing/Automation.h"
#include "platform/window/Window.h"

namespace {

class ClickSelection : public gridtest::CellGridTest {
 protected:
  // `clicks` presses in a row near the start of the cell's text, as quick
  // as a person's triple click.
  void ClickRun(ROWCOL row, ROWCOL col, int clicks) {
    automation::AdvanceClock(600);
    const CRect cell = grid.CalcCellRect(row, col);
    const CPoint at(cell.left + 8, cell.CenterPoint().y);
    for (int i = 0; i < clicks; ++i) {
      automation::Click(grid.m_hWnd, at);
      automation::AdvanceClock(60);
    }
    automation::PumpUntilIdle();
  }
};

TEST_F(ClickSelection, AClickPlacesTheCaretADoubleClickTakesTheWordATripleClickTheLine) {
  const char* const kChoices = "Petty Cash\nCash Box";
  const char* const kTabbed = "Petty Cash\tone\nCash Box\ttwo";
  // What the cell holds after typing over one, two and three clicks. The
  // combo cells keep only what fits a choice; the tabbed drop-down
  // completes what is typed whatever the clicks selected; the spin and
  // currency cells hold one number, the whole of which a double click
  // takes; a date cell's click takes the part under it (its month).
  struct Case {
    WORD control;
    const char* choices;
    const char* value;
    const char* typed;
    const char* afterClick;
    const char* afterDouble;
    const char* afterTriple;
  } cases[] = {
      {GX_IDS_CTRL_EDIT, nullptr, "Petty Cash", "25", "P25etty Cash", "25Cash", "25"},
      {GX_IDS_CTRL_SCROLLEDIT, nullptr, "Petty Cash", "25", "P25etty Cash", "25Cash", "25"},
      {GX_IDS_CTRL_HOTSPOT, nullptr, "Petty Cash", "25", "P25etty Cash", "25Cash", "25"},
      {GX_IDS_CTRL_MASKEDIT, nullptr, "Petty Cash", "25", "P25etty Cash", "25Cash", "25"},
      {GX_IDS_CTRL_PASSWORD, nullptr, "Petty Cash", "25", "P25etty Cash", "25Cash", "25"},
      {GX_IDS_CTRL_RICHEDIT, nullptr, "Petty Cash", "25", "P25etty Cash", "25 Cash", "25"},
      {GX_IDS_CTRL_SPINEDIT, nullptr, "1500", "25", "125500", "25", "25"},
      {GX_IDS_CTRL_CURRENCY, nullptr, "1500.00", "25", "251500.00", "25.00", "25.00"},
      {GX_IDS_CTRL_COMBOBOX, kChoices, "Petty Cash", "Cash Box", "PCash Boxetty Cash", "Cash BoxCash", "Cash Box"},
      {GX_IDS_CTRL_TEXTFIT, kChoices, "Petty Cash", "Cash Box", "Petty Cash", "Petty Cash", "Cash Box"},
      {GX_IDS_CTRL_CBS_DROPDOWN, kChoices, "Petty Cash", "Cash Box", "Cash BoxPetty Cash", "Cash BoxCash", "Cash Box"},
      {GX_IDS_CTRL_TABBED_COMBOBOX, kTabbed, "Petty Cash", "Cash Box", "Petty Cash", "Cash Box", "Cash Box"},
      {GX_IDS_CTRL_CBS_TABBED_DROPDOWN, kTabbed, "Petty Cash", "Cash Box", "Cash Box", "Cash Box", "Cash Box"},
      {GX_IDS_CTRL_DATETIME, nullptr, "36600", "12", "36875", "36875", "36875"},
      {GX_IDS_CTRL_DATETIMENOCAL, nullptr, "36600", "12", "36875", "36875", "36875"},
  };
  for (const Case& c : cases) {
    CGXStyle style;
    style.SetControl(c.control);
    if (c.choices) style.SetChoiceList(c.choices);
    Column(2, style);
    for (int clicks = 1; clicks <= 3; ++clicks) {
      const std::string want = clicks == 1 ? c.afterClick : clicks == 2 ? c.afterDouble : c.afterTriple;
      // A click that enters a cell is the cell's to answer (some select
      // what it holds): only more clicks are looked at there.
      for (const bool entering : {false, true}) {
        if (entering && clicks == 1) continue;
        grid.SetValueRange(CGXRange(1, 2), c.value);
        Current(1, 1);
        if (!entering) ClickRun(1, 2, 1);
        ClickRun(1, 2, clicks);
        Type(c.typed);
        Current(1, 3);
        // The rich text cell holds its text as rich text.
        const std::string got = c.control == GX_IDS_CTRL_RICHEDIT ? Shown(1, 2) : Value(1, 2);
        EXPECT_EQ(got, want) << "control " << c.control << ", " << clicks << " clicks"
                             << (entering ? " entering the cell" : " in the cell edited");
      }
    }
  }
}

TEST_F(ClickSelection, LaterClicksOfARunFallOnNoOtherCellWhenTheGridMovedItsRows) {
  // A row only partly in view: the first click makes its cell current and
  // scrolls it whole into view, so the rows move up under the pointer.
  grid.SetRowCount(100);
  Column(2, CGXStyle().SetControl(GX_IDS_CTRL_EDIT));
  for (ROWCOL r = 1; r <= 100; ++r) grid.SetValueRange(CGXRange(r, 2), ("Row " + std::to_string(r)).c_str());
  Current(1, 1);
  CRect client;
  grid.GetClientRect(&client);
  ROWCOL partly = 0;
  for (ROWCOL r = 1; r <= 100 && partly == 0; ++r)
    if (grid.CalcCellRect(r, 2).bottom > client.bottom) partly = r;
  ASSERT_GT(partly, 1u);
  const ROWCOL top = grid.GetTopRow();
  const CPoint at(grid.CalcCellRect(partly, 2).left + 8, client.bottom - 2);
  automation::AdvanceClock(600);
  automation::TripleClick(grid.m_hWnd, at);
  automation::PumpUntilIdle();
  ASSERT_NE(grid.GetTopRow(), top) << "the first click scrolled the row into view";
  ROWCOL row = 0, col = 0;
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(row, partly) << "the row the run began on stays current";
  Type("x");
  Current(1, 1);
  EXPECT_NE(Value(partly, 2).find('x'), std::string::npos) << Value(partly, 2);
  EXPECT_EQ(Value(partly + 1, 2), "Row " + std::to_string(partly + 1));
}

}  // namespace
