// Mouse actions: presses, moves, releases and double clicks classified by
// hit test, offered to the features that own a gesture, else turned into
// cell actions; the capture and auto-scroll while a button is held.
#include <algorithm>

#include "grid/cells/GXControl.h"
#include "grid/core/GXGridCore.h"
#include "platform/window/Window.h"

namespace {

// Each mask names the buttons other than the one being pressed. A left press that arrives with
// MK_RBUTTON still set in its flags gives a nonzero test against this mask, so BeginMouseDown ends
// the running action instead of starting a second one.
constexpr UINT kLeftMask = MK_MBUTTON | MK_RBUTTON;
constexpr UINT kMiddleMask = MK_LBUTTON | MK_RBUTTON;
constexpr UINT kRightMask = MK_LBUTTON | MK_MBUTTON;

}  // namespace

// Runs a mouse handler so that a framework exception cancels the action
// instead of leaving the handler.
template <class F>
BOOL GXGuardMouse(CGXGridCore& grid, BOOL onException, F&& body) {
  try {
    return body();
  } catch (CException* e) {
    // MFC exceptions are caught by pointer, and the catcher has to free them through Delete.
    e->Delete();
  } catch (const std::exception&) {
  }
  // The handler may have destroyed the window before it threw, so the handle is tested again.
  // SendMessage returns only once the window procedure has dealt with the cancel.
  if (grid.m_pGridWnd != nullptr && grid.m_pGridWnd->GetSafeHwnd() != nullptr)
    grid.m_pGridWnd->SendMessage(WM_CANCELMODE);
  // The caller picks this result: the left button and move handlers pass TRUE, the middle, right
  // and double click handlers FALSE.
  return onException;
}

namespace {

// GetCapture returns null when no window of the thread has the capture. Without the handle test, a
// grid with no window would compare null with null and seem to hold it.
bool HoldsCapture(CGXGridCore& g) {
  return g.m_pGridWnd != nullptr && g.m_pGridWnd->GetSafeHwnd() != nullptr && ::GetCapture() == g.m_pGridWnd->GetSafeHwnd();
}

void Cancel(CGXGridCore& g) {
  if (g.m_pGridWnd != nullptr && g.m_pGridWnd->GetSafeHwnd() != nullptr) g.m_pGridWnd->SendMessage(WM_CANCELMODE);
}

}  // namespace

// Common start of every button press and double click. TRUE means the press may go on, with hit,
// row and col filled in; FALSE means it was used up by a cancel, refused as part of a moved click
// run, or came before initialisation.
BOOL CGXGridCore::BeginMouseDown(UINT flags, int x, int y, UINT otherButtons, int& hit, ROWCOL& row, ROWCOL& col) {
  if (!m_bInitDone) return FALSE;
  m_bGridActive = TRUE;
  // Kept for the whole drag: OnGridMouseMove chooses the button's cell action from these flags,
  // not from those of the move message.
  m_nButtonFlags = flags;
  m_nPressClicks = ::GetMessageClickCount();
  if (HoldsCapture(*this) || (flags & otherButtons) != 0) {
    // Another button is down: the pressed action ends instead.
    Cancel(*this);
    // Cancel does nothing without a window handle, so the state is also reset by a direct call.
    OnGridCancelMode();
    return FALSE;
  }
  if (m_pGridWnd != nullptr && m_pGridWnd->GetSafeHwnd() != nullptr) m_pGridWnd->UpdateWindow();
  row = col = 0;
  hit = HitTest(CPoint(x, y), &row, &col);
  // The later presses of a run of clicks (a double or triple click) belong
  // to the cell the run began on. Where the press before moved what lies
  // under the pointer (the grid scrolled to show its cell, or a row went as
  // it left one nobody typed into), they would fall on another row: they
  // are taken by nobody instead.
  const PressPlace place{row, col, GetTopRow(), GetLeftCol(), GetRowCount(), GetColCount()};
  // A single click starts a new run and forgets that an earlier one had moved.
  if (m_nPressClicks <= 1) {
    m_bPressRunMoved = FALSE;
  } else if (m_bPressRunMoved || !(place == m_lastPressPlace)) {
    // The flag holds for the rest of the run. If the first click scrolls the top row from 1 to 3,
    // the second is refused, and so is a third, even if it finds the recorded place again.
    m_bPressRunMoved = TRUE;
    return FALSE;
  }
  m_lastPressPlace = place;
  return TRUE;
}

// Press setup for the middle and right buttons, which act only on cells and headers. On TRUE the
// pressed cell, the last hit cell and m_nMouseAction are set, and the caller runs its cell action
// next.
BOOL CGXGridCore::BeginCellButtonDown(UINT flags, int x, int y, UINT otherButtons) {
  int hit = 0;
  ROWCOL row = 0, col = 0;
  if (!BeginMouseDown(flags, x, y, otherButtons, hit, row, col)) return FALSE;
  if (hit != kHitCell && hit != kHitHeader) return FALSE;
  m_nPressedRow = m_nLastHitRow = row;
  m_nPressedCol = m_nLastHitCol = col;
  // A nonzero m_nMouseAction marks a button action in progress. Bit 0x100 records that the pressed
  // cell was current, and 0x80 that Ctrl was down: a Ctrl press on the current cell gives 0x181.
  m_nMouseAction = 1;
  if (IsCurrentCell(row, col)) m_nMouseAction |= 0x100;
  if (flags & MK_CONTROL) m_nMouseAction |= 0x80;
  return TRUE;
}

namespace {

// The point kept inside the grid rectangle, less the frame size at the
// right and bottom edges.
CPoint LimitPoint(CGXGridCore& g, CPoint p) {
  const CRect r = g.GetGridRect();
  // With left 0, right 400 and a frame of 1, x = 950 becomes 399 and x = -20 becomes 0. The lower
  // bound is applied last, so it wins in a rectangle narrower than the frame. The explicit int is
  // needed because LONG and int arguments would not deduce one type.
  p.x = std::max<int>(std::min<int>(p.x, r.right - g.m_nFrameSize), std::max<int>(r.left, 0));
  p.y = std::max<int>(std::min<int>(p.y, r.bottom - g.m_nFrameSize), std::max<int>(r.top, 0));
  return p;
}

// The phase bits of a move or release relative to the pressed cell.
UINT PhaseFlags(CGXGridCore& g, UINT phase, ROWCOL row, ROWCOL col) {
  // The phase is 0x08 for a move and 0x10 for a release. Bit 0x40 says the pointer is on the
  // pressed cell, 0x20 that it has just left it. With 0x101 pressed at (3,2), a move to (3,3)
  // gives 0x129 and the next one to (3,4) gives 0x109. This works only if the last hit cell is
  // updated after the call.
  UINT f = (g.m_nMouseAction & 0xFF) | phase | ((g.m_nMouseAction & 0xFF00));
  if (row == g.m_nPressedRow && col == g.m_nPressedCol) {
    f |= 0x40;
  } else if (g.m_nLastHitRow == g.m_nPressedRow && g.m_nLastHitCol == g.m_nPressedCol) {
    f |= 0x20;
  }
  return f;
}

}  // namespace

// Shared release step of the middle and right buttons. It leaves m_nMouseAction set, as the caller
// still has to run the cell action and clears it afterwards.
BOOL CGXGridCore::EndButtonUp(UINT, int x, int y, int& hit, ROWCOL& row, ROWCOL& col, UINT& actionFlags) {
  const CPoint p = LimitPoint(*this, CPoint(x, y));
  // A release with no press in progress is not ours, and the capture is left alone.
  if (m_nMouseAction == 0) return FALSE;
  if (HoldsCapture(*this)) ::ReleaseCapture();
  row = col = 0;
  hit = HitTest(p, &row, &col);
  actionFlags = PhaseFlags(*this, 0x10, row, col);
  return TRUE;
}

void CGXGridCore::StartAutoScroll(BOOL capture, BOOL vertical, BOOL horizontal) {
  m_bAutoScrollVert = vertical;
  m_bAutoScrollHorz = horizontal;
  m_bAutoScrollStart = TRUE;
  // OnGridLButtonUp and OnGridCancelMode set this flag to end the scrolling, so a new start has to
  // clear it.
  m_bAutoScrollStop = FALSE;
  if (m_pGridWnd == nullptr || m_pGridWnd->GetSafeHwnd() == nullptr) {
    m_bAutoScrollStart = FALSE;
    return;
  }
  if (capture) m_pGridWnd->SetCapture();
  m_nAutoScrollTimer = m_pGridWnd->SetTimer(kAutoScrollTimer, 10);
  // SetTimer returns 0 on failure; the start flag is then taken back, since no timer message would
  // follow.
  if (m_nAutoScrollTimer == 0) {
    m_bAutoScrollStart = FALSE;
    return;
  }
  // The first step comes at once, not after the first period.
  m_pGridWnd->PostMessage(WM_TIMER, kAutoScrollTimer, 0);
}

// The flags and index are copied out even when nothing is tracked, so they mean something only
// when the result is TRUE.
BOOL CGXGridCore::GetResizeTracking(UINT& flags, ROWCOL& index) {
  flags = m_nResizeTrackFlags;
  index = m_nResizeTrackIndex;
  return m_bResizeTracking;
}

namespace {

// After a press that left a button action in progress: capture the mouse,
// with auto-scroll (when available) in the directions the pressed cell
// allows.
void HoldButton(CGXGridCore& g, bool autoScroll) {
  // The cell action may already have taken the capture itself, or ended the action by clearing
  // m_nMouseAction; both leave nothing to hold.
  if (HoldsCapture(g) || g.m_nMouseAction == 0) return;
  if (autoScroll && g.m_bAutoScrollAvailable) {
    // A press in row 0 or a frozen row does not scroll vertically, and likewise for columns. From
    // row 0 and an unfrozen column 5, only horizontal scrolling starts.
    g.StartAutoScroll(FALSE, g.m_nPressedRow != 0 && !g.IsFrozenRow(g.m_nPressedRow),
                      g.m_nPressedCol != 0 && !g.IsFrozenCol(g.m_nPressedCol));
  }
  // The capture brings moves and the release here even outside the window. OnGridLButtonUp ignores
  // a release that comes without it.
  g.SetCapture();
}

}  // namespace

BOOL CGXGridCore::OnGridLButtonDown(UINT flags, CPoint point) {
  return GXGuardMouse(*this, TRUE, [&]() -> BOOL {
    int hit = 0;
    ROWCOL row = 0, col = 0;
    if (!BeginMouseDown(flags, point.x, point.y, kLeftMask, hit, row, col)) return FALSE;
    if (hit == kHitSelectionEdge) {
      if (m_bDragSelectionByEdge) {
        CGXRange block;
        // For a covered block the click is reported on the block's top left cell.
        if (GetCoveredCellsRowCol(row, col, block) != nullptr) row = block.top, col = block.left;
        if (OnSelectionEdgeClick(row, col)) return TRUE;
      }
      // An edge press that no one takes goes on as an ordinary cell press.
      hit = kHitCell;
    }
    if (hit == kHitFillHandle) {
      // The fill feature takes the drag from here; the core only keeps
      // the button held.
      m_nPressedRow = row;
      m_nPressedCol = col;
      // HoldButton takes the capture only while an action is set, and the release that ends the
      // fill needs that capture.
      m_nMouseAction = 1;
      if (m_pExcelLikeFillImp != nullptr && m_pParam != nullptr && m_pParam->m_bFillOption)
        m_pExcelLikeFillImp->OnStartFill(this, point, flags, hit, row, col);
      HoldButton(*this, true);
      return TRUE;
    }
    if ((hit == kHitCell || hit == kHitHeader) && (row != 0 || col != 0)) {
      if (m_pUserDragSelectRangeImp != nullptr &&
          m_pUserDragSelectRangeImp->OnLButtonDown(this, point, flags, hit, row, col))
        return TRUE;
      m_nPressedRow = row;
      m_nPressedCol = col;
      m_nMouseAction = 1;
      // The tested cell can differ from the pressed one. In a block covering rows 2 to 4, a click
      // on row 4 tests row 2 if the block's control handles covered clicks, while m_nPressedRow
      // stays 4.
      ROWCOL testRow = row, testCol = col;
      CGXRange block;
      if (GetCoveredCellsRowCol(row, col, block) != nullptr) {
        CGXControl* blockControl = GetControl(block.top, block.left);
        if (blockControl != nullptr && blockControl->HandlesCoveredClick()) testRow = block.top, testCol = block.left;
      }
      if (IsCurrentCell(testRow, testCol)) {
        CGXControl* control = GetControl(testRow, testCol);
        // Being current is not enough here: bit 0x100 also needs a control that is already
        // initialised.
        if (control != nullptr && control->IsInitialized()) m_nMouseAction |= 0x100;
      }
      if (flags & MK_CONTROL) m_nMouseAction |= 0x80;
      if (m_pUserSelectRangeImp != nullptr) m_pUserSelectRangeImp->OnLButtonDown(this, point, flags, hit, row, col);
      // Ctrl+click on the header of a row or column selected before takes
      // it out of the selection; the press ends there.
      if (hit == kHitHeader && (flags & MK_CONTROL) && OnCtrlClickSelectedHeader(row, col, flags, point)) {
        // With the action cleared and no capture taken, later moves do not turn into a drag.
        m_nMouseAction = 0;
        return TRUE;
      }
      m_nLastHitRow = m_nPressedRow;
      m_nLastHitCol = m_nPressedCol;
      // 0x44 joins the press phase 0x04 with 0x40 for being on the pressed cell, so a plain press
      // sends 0x45. A refusal cancels the action, yet the message still counts as handled.
      if (!OnLeftButtonCellAction(m_nPressedRow, m_nPressedCol, row, col, point.x, point.y, flags,
                                  (m_nMouseAction & 0xFF) | 0x44 | (m_nMouseAction & 0xFF00))) {
        Cancel(*this);
        return TRUE;
      }
      HoldButton(*this, true);
      return TRUE;
    }
    // Only the corner cell (0,0) gets this far, as the branch above takes all other cells and
    // headers. It is held without auto-scroll.
    if (hit == kHitCell || hit == kHitHeader) {
      m_nPressedRow = m_nPressedCol = 0;
      m_nMouseAction = 1;
      if (IsCurrentCell(0, 0)) m_nMouseAction |= 0x100;
      if (m_pUserSelectRangeImp != nullptr) m_pUserSelectRangeImp->OnLButtonDown(this, point, flags, hit, 0, 0);
      m_nLastHitRow = m_nLastHitCol = 0;
      if (!OnLeftButtonCellAction(0, 0, 0, 0, point.x, point.y, flags, (m_nMouseAction & 0xFF) | 0x44 | (m_nMouseAction & 0xFF00))) {
        Cancel(*this);
        return TRUE;
      }
      HoldButton(*this, false);
      return TRUE;
    }
    // Other hits are row and column edges: the resize feature tracks them
    // while the mouse is held.
    return m_pUserResizeCellsImp != nullptr && m_pUserResizeCellsImp->OnButtonDown(this, hit, row, col);
  });
}

// The order of the tests sets the priority: range drag, fill, button action, resize, and only then
// hovering.
BOOL CGXGridCore::OnGridMouseMove(UINT flags, CPoint point) {
  if (!m_bInitDone) return FALSE;
  return GXGuardMouse(*this, TRUE, [&]() -> BOOL {
    point = LimitPoint(*this, point);
    if (m_pUserDragSelectRangeImp != nullptr && m_pUserDragSelectRangeImp->OnMouseMove(this, point, flags)) return TRUE;
    if (m_bFillDragging && m_pExcelLikeFillImp != nullptr) {
      ROWCOL row = 0, col = 0;
      HitTest(point, &row, &col);
      m_pExcelLikeFillImp->OnTrackFill(this, point, flags, row, col);
      return TRUE;
    }
    if (m_nMouseAction != 0) {
      const HWND capture = ::GetCapture();
      // Another window has taken the capture, so the drag is not followed. No capture at all is
      // accepted.
      if (capture != nullptr && !HoldsCapture(*this)) return FALSE;
      ROWCOL row = 0, col = 0;
      HitTest(point, &row, &col);
      const ROWCOL firstRow = GetRowFromClientRow(GetHeaderRows() + 1);
      const ROWCOL firstCol = GetColFromClientCol(GetHeaderCols() + 1);
      // A drag stays out of the headers and within the grid. With a first row of 8 and 50 rows,
      // row 3 becomes 8 and row 60 becomes 50. The count is applied last, so an empty grid yields
      // 0.
      row = std::min(std::max(row, firstRow), GetRowCount());
      col = std::min(std::max(col, firstCol), GetColCount());
      const UINT action = PhaseFlags(*this, 0x08, row, col);
      if (m_nButtonFlags & MK_LBUTTON) {
        OnLeftButtonCellAction(m_nPressedRow, m_nPressedCol, row, col, point.x, point.y, flags, action);
      } else if (m_nButtonFlags & MK_MBUTTON) {
        OnMiddleButtonCellAction(m_nPressedRow, m_nPressedCol, row, col, point.x, point.y, flags, action);
      } else if (m_nButtonFlags & MK_RBUTTON) {
        OnRightButtonCellAction(m_nPressedRow, m_nPressedCol, row, col, point.x, point.y, flags, action);
      }
      // The selection feature hears only of a change of cell, while the cell action above runs on
      // every move. Updating the last hit cell before PhaseFlags would lose bit 0x20.
      if (row != m_nLastHitRow || col != m_nLastHitCol) {
        if (m_pUserSelectRangeImp != nullptr) m_pUserSelectRangeImp->OnMouseMove(this, point, flags, row, col);
        m_nLastHitRow = row;
        m_nLastHitCol = col;
      }
      return TRUE;
    }
    if (m_pUserResizeCellsImp != nullptr && m_bResizeTracking) {
      MoveResizeTracking(flags, point, 0, 0);
      return TRUE;
    }
    if (!GetGridRect().PtInRect(point) || m_bMouseOverCursorOnly) {
      UpdateCursor(point);
      return TRUE;
    }
    ROWCOL row = 0, col = 0;
    HitTest(point, &row, &col);
    CGXRange block;
    if (GetCoveredCellsRowCol(row, col, block) != nullptr) row = block.top, col = block.left;
    row = std::min(row, GetRowCount());
    col = std::min(col, GetColCount());
    CGXControl* control = GetControl(row, col);
    // The control under the pointer goes first; the general cursor update runs only if it
    // declines.
    if (control == nullptr || !control->MouseMoveOver(row, col, flags, point)) UpdateCursor(point);
    return TRUE;
  });
}

BOOL CGXGridCore::OnGridLButtonUp(UINT flags, CPoint point) {
  // Set before the capture test, so auto-scroll is told to stop even when the release is otherwise
  // ignored.
  m_bAutoScrollStop = TRUE;
  if (!HoldsCapture(*this)) return FALSE;
  return GXGuardMouse(*this, TRUE, [&]() -> BOOL {
    point = LimitPoint(*this, point);
    if (m_pUserDragSelectRangeImp != nullptr && m_pUserDragSelectRangeImp->OnLButtonUp(this, point, flags)) return TRUE;
    if (m_bFillDragging && m_pExcelLikeFillImp != nullptr) {
      ::ReleaseCapture();
      // Cleared before the feature finishes the fill, so the ordinary button action is already
      // over by then.
      m_nMouseAction = 0;
      m_pExcelLikeFillImp->OnEndFill(this, point, flags);
      return TRUE;
    }
    if (m_nMouseAction != 0) {
      ::ReleaseCapture();
      if (m_pUserSelectRangeImp != nullptr) m_pUserSelectRangeImp->OnLButtonUp(this, point, flags);
      ROWCOL row = 0, col = 0;
      HitTest(point, &row, &col);
      // Only the upper end is limited here, so unlike a move, a release can report a header cell.
      row = std::min(row, GetRowCount());
      col = std::min(col, GetColCount());
      // Must be computed while m_nMouseAction still holds the press bits. A plain press released
      // on its own cell gives 0x51.
      const UINT action = PhaseFlags(*this, 0x10, row, col);
      OnLeftButtonCellAction(m_nPressedRow, m_nPressedCol, row, col, point.x, point.y, flags, action);
      m_nMouseAction = 0;
    } else if (m_bResizeTracking && m_pUserResizeCellsImp != nullptr) {
      m_pUserResizeCellsImp->OnButtonUp(this, flags, point);
    }
    return TRUE;
  });
}

BOOL CGXGridCore::OnGridMButtonDown(UINT flags, CPoint point) {
  return GXGuardMouse(*this, FALSE, [&]() -> BOOL {
    if (!BeginCellButtonDown(flags, point.x, point.y, kMiddleMask)) return FALSE;
    if (!OnMiddleButtonCellAction(m_nPressedRow, m_nPressedCol, m_nPressedRow, m_nPressedCol, point.x, point.y, flags,
                                  (m_nMouseAction & 0xFF) | 0x44 | (m_nMouseAction & 0xFF00))) {
      Cancel(*this);
      return FALSE;
    }
    HoldButton(*this, false);
    return TRUE;
  });
}

BOOL CGXGridCore::OnGridRButtonDown(UINT flags, CPoint point) {
  return GXGuardMouse(*this, FALSE, [&]() -> BOOL {
    if (!BeginCellButtonDown(flags, point.x, point.y, kRightMask)) return FALSE;
    if (!OnRightButtonCellAction(m_nPressedRow, m_nPressedCol, m_nPressedRow, m_nPressedCol, point.x, point.y, flags,
                                 (m_nMouseAction & 0xFF) | 0x44 | (m_nMouseAction & 0xFF00))) {
      Cancel(*this);
      return FALSE;
    }
    HoldButton(*this, false);
    return TRUE;
  });
}

BOOL CGXGridCore::OnGridMButtonUp(UINT flags, CPoint point) {
  return GXGuardMouse(*this, FALSE, [&]() -> BOOL {
    int hit = 0;
    ROWCOL row = 0, col = 0;
    UINT action = 0;
    if (!EndButtonUp(flags, point.x, point.y, hit, row, col, action)) return FALSE;
    OnMiddleButtonCellAction(m_nPressedRow, m_nPressedCol, std::min(row, GetRowCount()), std::min(col, GetColCount()),
                             point.x, point.y, flags, action);
    m_nMouseAction = 0;
    return TRUE;
  });
}

BOOL CGXGridCore::OnGridRButtonUp(UINT flags, CPoint point) {
  return GXGuardMouse(*this, FALSE, [&]() -> BOOL {
    int hit = 0;
    ROWCOL row = 0, col = 0;
    UINT action = 0;
    if (!EndButtonUp(flags, point.x, point.y, hit, row, col, action)) return FALSE;
    OnRightButtonCellAction(m_nPressedRow, m_nPressedCol, std::min(row, GetRowCount()), std::min(col, GetColCount()),
                            point.x, point.y, flags, action);
    m_nMouseAction = 0;
    return TRUE;
  });
}

// The double clicks of the three buttons share one body.
BOOL CGXGridCore::OnGridDblClk(int button, UINT flags, CPoint point) {
  // The button number, 0 left, 1 middle, 2 right, indexes the mask table and must stay in that
  // range.
  return GXGuardMouse(*this, FALSE, [&]() -> BOOL {
    static constexpr UINT kMasks[3] = {kLeftMask, kMiddleMask, kRightMask};
    int hit = 0;
    ROWCOL row = 0, col = 0;
    if (!BeginMouseDown(flags, point.x, point.y, kMasks[button], hit, row, col)) return FALSE;
    if (hit == kHitCell || hit == kHitHeader) {
      CGXRange block;
      if (GetCoveredCellsRowCol(row, col, block) != nullptr) row = block.top, col = block.left;
      // Yields the control only if the cell is current and its control initialised. It is
      // evaluated again after SetCurrentCell, which can change both answers.
      auto bound = [&]() -> CGXControl* {
        if (!IsCurrentCell(row, col)) return nullptr;
        CGXControl* control = GetControl(row, col);
        return control != nullptr && control->IsInitialized() ? control : nullptr;
      };
      // A left double click leaves a cell with a live control undisturbed; the other buttons set
      // the current cell each time.
      if (button != 0 || bound() == nullptr) SetCurrentCell(row, col, 10);
      BOOL handled = FALSE;
      if (CGXControl* control = bound()) {
        handled = button == 0   ? control->LButtonDblClk(flags, point)
                  : button == 1 ? control->MButtonDblClk(flags, point)
                                : control->RButtonDblClk(flags, point);
      } else {
        handled = button == 0   ? OnLeftDblClkCell(row, col, flags, point)
                  : button == 1 ? OnMiddleDblClkCell(row, col, flags, point)
                                : OnRightDblClkCell(row, col, flags, point);
      }
      if (handled) return TRUE;
      // An unhandled double click counts as another press and passes through BeginMouseDown again.
      // If SetCurrentCell scrolled the grid in between, the place no longer matches and a press
      // counted as part of a run is refused.
      return button == 0 ? OnGridLButtonDown(flags, point)
             : button == 1 ? OnGridMButtonDown(flags, point)
                           : OnGridRButtonDown(flags, point);
    }
    // A double click on a row or column boundary resets or reveals it.
    if (button == 0 && m_pUserResizeCellsImp != nullptr &&
        (hit == kHitColEdge || hit == kHitRowEdge || hit == kHitHiddenCol || hit == kHitHiddenRow))
      return m_pUserResizeCellsImp->OnDoubleClick(this, hit, row, col);
    return FALSE;
  });
}

BOOL CGXGridCore::OnGridLButtonDblClk(UINT flags, CPoint point) { return OnGridDblClk(0, flags, point); }
BOOL CGXGridCore::OnGridMButtonDblClk(UINT flags, CPoint point) { return OnGridDblClk(1, flags, point); }
BOOL CGXGridCore::OnGridRButtonDblClk(UINT flags, CPoint point) { return OnGridDblClk(2, flags, point); }

BOOL CGXGridCore::OnGridCancelMode() {
  if (!m_bInitDone) return TRUE;
  if (m_bFillDragging) {
    // Cleared before the feature is called, so a nested cancel does not cancel the fill twice. A
    // fill press also sets m_nMouseAction, so the button branch below can run for the same cancel.
    m_bFillDragging = FALSE;
    if (m_pExcelLikeFillImp != nullptr) m_pExcelLikeFillImp->CancelFill(this);
  }
  if (m_bResizeTracking) {
    m_bResizeTracking = FALSE;
    CancelResizeTracking();
  } else if (m_nMouseAction != 0) {
    // A cancelled button action drops the selection, whichever button began it.
    SetSelection(nullptr);
    if (m_pParam != nullptr && m_pParam->TestSelectionFlags(3))
      SetCurrentCell(static_cast<ROWCOL>(-1), static_cast<ROWCOL>(-1), 10);
    m_nMouseAction = 0;
  } else if (m_bSelDragging) {
    OnSelDragCancel();
  }
  // A pending cut's marking ends with any cancelled action.
  if (m_pParam != nullptr && m_pParam->m_bCutPending) {
    m_pParam->m_bCutPending = FALSE;
    Redraw(1, TRUE);
  }
  SetGridCursor(0);
  // ReleaseCapture notifies the window at once through WM_CAPTURECHANGED, so it comes after the
  // drag and action state has been cleared.
  if (HoldsCapture(*this)) ::ReleaseCapture();
  m_bAutoScrollStop = TRUE;
  if (CGXControl* control = GetCurrentCellControl()) control->OnCancelMode();
  return TRUE;
}
