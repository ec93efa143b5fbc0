/*
 * Drives a hosted grid with simulated mouse and key input and checks the current cell, the mouse
 * capture, the pending action in m_nMouseAction and the log of calls that reach the cell's
 * control. Down, Move and Up send input to the host window and pump until idle, so the effects can
 * be read as soon as they return. A few tests call the grid's handlers directly to pass chosen key
 * flags or to read the release flags. Press and release are a pair: a press leaves an action and
 * the capture behind, which a release, a cancel or Esc has to end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "grid/GridHost.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DlgTemplate.h"

namespace {

class MouseGrid : public CGXGridCore {
 public:
  using CGXGridCore::CGXGridCore;
  BOOL OnLeftDblClkCell(ROWCOL row, ROWCOL col, UINT, CPoint) override {
    dblClicks.emplace_back(row, col);
    return TRUE;
  }
  // A cell's action on the press, after the grid's own.
  BOOL OnLeftButtonCellAction(ROWCOL row, ROWCOL col, ROWCOL startRow, ROWCOL startCol, int x, int y, UINT keys,
                              UINT action) override {
    const BOOL result = CGXGridCore::OnLeftButtonCellAction(row, col, startRow, startCol, x, y, keys, action);
    // The hook runs after the base class has handled the press, and only when bit 4 is set, so
    // releases do not fire it. An empty std::function would throw if called, hence the test for
    // tests that set no hook.
    if ((action & 4) && onPress) onPress();
    return result;
  }
  std::vector<std::pair<ROWCOL, ROWCOL>> dblClicks;
  std::function<void()> onPress;
};

class GridMouse : public gridtest::GridHostTest<MouseGrid> {
 protected:
  void SetUp() override { MakeHostedGrid(30, 5); }
  // Client coordinates taken from the grid's present layout, so compute the point again after
  // anything that scrolls or resizes.
  CPoint At(ROWCOL row, ROWCOL col) { return grid->CalcCellRect(row, col).CenterPoint(); }
  HWND Hwnd() { return wnd.GetSafeHwnd(); }
  void Down(CPoint p, int button = 0) {
    automation::AdvanceClock(1000);  // never a double click
    automation::MouseDown(Hwnd(), p, button);
    automation::PumpUntilIdle();
  }
  void Up(CPoint p, int button = 0) {
    automation::MouseUp(Hwnd(), p, button);
    automation::PumpUntilIdle();
  }
  void Move(CPoint p) {
    automation::MouseMove(Hwnd(), p);
    automation::PumpUntilIdle();
  }
};

TEST_F(GridMouse, AClickMakesTheCellCurrentAndReachesItsControl) {
  Down(At(3, 2));
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2}));
  EXPECT_EQ(::GetCapture(), Hwnd()) << "the mouse is held from press to release";
  Up(At(3, 2));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(grid->m_nMouseAction, 0u);
  // Press 0x44 with the action bit; release 0x10 over the pressed cell (0x40).
  EXPECT_EQ(cell->log, (std::vector<std::string>{"init 3,2", "down 69", "up 81"}));

  // A press on the current cell goes straight to its control (0x100).
  cell->log.clear();
  Down(At(3, 2));
  Up(At(3, 2));
  // 325 is 0x145 and 337 is 0x151: the earlier two values plus 0x100. There is no "init" because
  // the cell was already current.
  EXPECT_EQ(cell->log, (std::vector<std::string>{"down 325", "up 337"}));
}

TEST_F(GridMouse, ReleaseFlagsTellWhereTheMouseWas) {
  // Released elsewhere while the last reported cell was the pressed one: 0x20.
  Down(At(3, 2));
  cell->log.clear();
  Up(At(6, 2));
  // 49 is 0x31: release 0x10, 0x20 for the pressed cell being the last one reported, and 1. With
  // no Move in between, the grid still has row 3 as its last hit.
  EXPECT_EQ(cell->log, std::vector<std::string>{"up 49"}) << "the pressed cell's control gets the release (0x20)";
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2}));

  // A drag reports the moves to the control of the pressed current cell.
  Down(At(3, 2));
  Move(At(5, 2));
  EXPECT_EQ(grid->m_nLastHitRow, 5u);
  Up(At(5, 2));
  EXPECT_EQ(grid->m_nMouseAction, 0u);
}

TEST_F(GridMouse, ReleaseFlagsBits) {
  struct Case {
    bool moveFirst;
    ROWCOL releaseRow;
    // Pressed at row 3 each time. Released at 3, the cell matches: 0x40. Released at 6 without a
    // move, the last hit is still row 3: 0x20. With a move to row 5 first, neither the release
    // cell nor the last hit is the pressed one, so both bits stay clear.
    UINT bits;  // of 0x60
  } cases[] = {{false, 3, 0x40}, {false, 6, 0x20}, {true, 6, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releaseRow);
    // Starts each case from another cell, so that the press on row 3 is never a press on the
    // current cell, which takes a different path.
    ASSERT_TRUE(grid->SetCurrentCell(1, 1, 0));
    Down(At(3, 2));
    if (c.moveFirst) Move(At(5, 2));
    UINT flags = 0;
    int hit = 0;
    ROWCOL row = 0, col = 0;
    const CPoint p = At(c.releaseRow, 2);
    // Called in place of Up because the flags are an output argument here and can be read before a
    // control gets them.
    ASSERT_TRUE(grid->EndButtonUp(0, p.x, p.y, hit, row, col, flags));
    EXPECT_EQ(flags & 0x60, c.bits);
    EXPECT_EQ(flags & 0x10, 0x10u);
    // The full release handling was bypassed, so the action is cleared by hand before the next
    // case presses again.
    grid->m_nMouseAction = 0;
  }
}

TEST_F(GridMouse, APressWithAnotherButtonHeldCancels) {
  ASSERT_TRUE(grid->SetCurrentCell(1, 1, 0));
  const CPoint p = At(3, 2);
  // Called directly so that both button flags arrive in one press. It must return FALSE before the
  // current cell moves from 1,1 and before the capture is taken.
  EXPECT_FALSE(grid->OnGridLButtonDown(MK_LBUTTON | MK_RBUTTON, p));
  EXPECT_EQ(grid->m_nMouseAction, 0u);
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{1}, ROWCOL{1}));
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(GridMouse, DraggingStartsAutoScrollUnlessTheRowIsFrozen) {
  grid->m_bAutoScrollAvailable = TRUE;
  Down(At(3, 2));
  EXPECT_TRUE(grid->m_bAutoScrollStart);
  EXPECT_TRUE(grid->m_bAutoScrollVert);
  EXPECT_TRUE(grid->m_bAutoScrollHorz);
  EXPECT_EQ(grid->m_nAutoScrollTimer, CGXGridCore::kAutoScrollTimer);
  // Below the grid the last row shown is reported.
  const CRect rect = grid->GetGridRect();
  // The point is 40 pixels below the grid, where there is no row to hit. The reported row has to
  // lie past the pressed row 3 but not past the row count of 30.
  Move(CPoint(At(3, 2).x, rect.bottom + 40));
  EXPECT_LE(grid->m_nLastHitRow, grid->GetRowCount());
  EXPECT_GT(grid->m_nLastHitRow, 3u);
  Up(CPoint(At(3, 2).x, rect.bottom + 40));
  EXPECT_TRUE(grid->m_bAutoScrollStop);

  grid->SetFrozenRows(2, 0);
  // Cleared because the first press left it set; otherwise the check after the next press would
  // pass without that press doing anything.
  grid->m_bAutoScrollStart = FALSE;
  Down(At(1, 2));
  EXPECT_TRUE(grid->m_bAutoScrollStart);
  EXPECT_FALSE(grid->m_bAutoScrollVert) << "a frozen row does not scroll";
  EXPECT_TRUE(grid->m_bAutoScrollHorz);
  Up(At(1, 2));
}

TEST_F(GridMouse, DoubleClickMakesTheCellCurrentThenAsksItsControl) {
  ASSERT_TRUE(grid->SetCurrentCell(1, 1, 0));
  cell->log.clear();
  const CPoint p = At(4, 3);
  EXPECT_TRUE(grid->OnGridLButtonDblClk(MK_LBUTTON, p));
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{4}, ROWCOL{3}));
  EXPECT_EQ(cell->log, (std::vector<std::string>{"init 4,3", "dblclk"}));

  // Not handled by the control: taken as a press.
  cell->dblClkHandled = FALSE;
  cell->log.clear();
  EXPECT_TRUE(grid->OnGridLButtonDblClk(MK_LBUTTON, p));
  // The cell is already current, so there is no "init". The fallback press is logged as 325, or
  // 0x145, the same value as an ordinary press on the current cell.
  EXPECT_EQ(cell->log, (std::vector<std::string>{"dblclk", "down 325"}));
  // The fallback press has no release in this test, so its action is ended here.
  grid->OnGridCancelMode();
}

TEST_F(GridMouse, CancelModeEndsTheActionAndReleasesTheMouse) {
  Down(At(3, 2));
  ASSERT_NE(grid->m_nMouseAction, 0u);
  cell->log.clear();
  wnd.SendMessage(WM_CANCELMODE);
  EXPECT_EQ(grid->m_nMouseAction, 0u);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(cell->log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2})) << "selection flags 0 keep the current cell";
}

TEST_F(GridMouse, KeysWhileTheMouseIsHeldAreSwallowedAndEscCancels) {
  Down(At(3, 2));
  // Without the held button this key would move the current cell from row 3 to row 4.
  automation::PressKey(VK_DOWN);
  automation::PumpUntilIdle();
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2}));
  automation::PressKey(VK_ESCAPE);
  automation::PumpUntilIdle();
  EXPECT_EQ(grid->m_nMouseAction, 0u);
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Records the tracking of an edge.
class RecordingResize : public CGXAbstractGridUserResizeCellsImp {
 public:
  BOOL BeginTracking(CGXGridCore*, ROWCOL, ROWCOL col, int kind) override {
    // push_back returns void, so the comma operator supplies the TRUE that accepts the tracking.
    // The row is left out of the log: "start 2 2" is kind 2, column 2.
    return log.push_back("start " + std::to_string(kind) + " " + std::to_string(col)), TRUE;
  }
  void MoveTracking(CGXGridCore*, UINT, CPoint, ROWCOL, ROWCOL) override { log.push_back("move"); }
  void CancelTracking(CGXGridCore*) override { log.push_back("cancel"); }
  void EndTracking(CGXGridCore*, UINT, CPoint, ROWCOL, ROWCOL) override { log.push_back("end"); }
  std::vector<std::string> log;
};

TEST_F(GridMouse, APressOnAColumnEdgeIsTrackedByTheResizeFeature) {
  RecordingResize resize;
  // The grid gets a plain pointer to a local object and outlives it, so the pointer must be reset
  // before the test body ends.
  grid->m_pUserResizeCellsImp = &resize;
  const CRect header = grid->CalcCellRect(0, 2);
  // A rectangle's right is exclusive, so right - 1 is the last pixel inside column 2 and the edge
  // hit belongs to that column.
  const CPoint edge(header.right - 1, header.CenterPoint().y);
  ASSERT_EQ(grid->HitTest(edge), CGXGridCore::kHitColEdge);
  Down(edge);
  Move(CPoint(edge.x + 20, edge.y));
  Up(CPoint(edge.x + 20, edge.y));
  EXPECT_EQ(resize.log, (std::vector<std::string>{"start 2 2", "move", "end"}));
  EXPECT_EQ(::GetCapture(), nullptr);
  grid->m_pUserResizeCellsImp = nullptr;
}

// A cell whose press opens a dialog: the press's release arrives while the
// dialog is open, and the grid's capture, taken as the action returns, would
// take the next click for the press's end.
TEST_F(GridMouse, APressWhoseActionOpensADialogEndsWithTheDialog) {
  std::string error;
  ASSERT_TRUE(AddDialogTemplates(R"(
dialog 7701
  caption "Note"
  rect 0 0 100 40
  control Button IDCANCEL "Cancel" 25 20 50 14 WS_TABSTOP
end
)", "mouse", &error)) << error;
  int opened = 0;
  grid->onPress = [&] {
    ++opened;
    // The answer to the dialog is registered before DoModal, which does not return until the
    // dialog closes.
    automation::OnDialog("Note", [](HWND note) {
      EXPECT_TRUE(automation::ClickControl(note, IDCANCEL));
      automation::PumpUntilIdle();
    }, IDABORT);
    CDialog note(7701, &wnd);
    note.DoModal();
  };
  automation::AdvanceClock(1000);
  automation::Click(Hwnd(), At(3, 2));
  automation::PumpUntilIdle();
  // Removed before the later clicks, which would otherwise open the dialog again.
  grid->onPress = nullptr;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2}));
  EXPECT_EQ(::GetCapture(), nullptr) << "the press ended while the dialog was open";
  EXPECT_EQ(grid->m_nMouseAction, 0u);
  // If the press were still pending, this move would count as a drag.
  Move(At(6, 2));
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{3}, ROWCOL{2}));
  Down(At(5, 3));
  Up(At(5, 3));
  EXPECT_EQ(Current(), std::make_pair(ROWCOL{5}, ROWCOL{3})) << "the first click after the dialog is a click";
}

}  // namespace
