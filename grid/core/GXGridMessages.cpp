// The grid's reactions to the messages of the window that hosts it:
// scrolling, sizing, showing, focus and activation, control windows,
// settings and colours, pre-translation, plug-ins, the private messages of
// the library's windows, and the preparation of device contexts.
#include <algorithm>

#include "grid/cells/GXControl.h"
#include "grid/core/GXAppData.h"
#include "grid/core/GXFindReplaceState.h"
#include "grid/core/GXGridParam.h"
#include "grid/core/GXGridCore.h"
#include "grid/core/GXPluginComponent.h"
#include "grid/core/GXScreenPpi.h"
#include "grid/core/GXToolTipProxy.h"
#include "grid/features/GXGridPrintPreview.h"
#include "platform/framework/FrameDefs.h"
#include "platform/framework/View.h"
#include "platform/gfx/Dc.h"

namespace {

// A window object can exist without a window behind it, before creation or after destruction, so
// both the pointer and the handle are tested.
bool HasWindow(CWnd* wnd) { return wnd != nullptr && wnd->GetSafeHwnd() != nullptr; }

// Whether `other` is the grid window or one of its children.
bool InsideGrid(CWnd* gridWnd, HWND other) {
  // GetFocus can yield null when no window of the thread has the focus; that counts as outside the
  // grid.
  if (!HasWindow(gridWnd) || other == nullptr) return false;
  return other == gridWnd->GetSafeHwnd() || ::IsChild(gridWnd->GetSafeHwnd(), other);
}


}  // namespace

// ------------------------------------------------------------------ scrolling

namespace {

// The scroll-bar message of one axis; the vertical and horizontal handlers
// differ only in their axis.
BOOL OnAxisScroll(CGXGridCore& g, bool rows, UINT code, UINT pos) {
  // While the scroll lock is held the message is reported as unhandled and the current cell's
  // control does not hear of it.
  if (!g.IsInitialized() || g.m_nScrollLock >= 1) return FALSE;
  // The control is told before the range check and before the view moves, so it also hears of
  // messages that end up scrolling nothing. Only the window, message and wParam are filled in; the
  // other MSG fields stay zero.
  if (CGXControl* control = g.GetCurrentCellControl()) {
    MSG msg{};
    msg.hwnd = g.m_pGridWnd != nullptr ? g.m_pGridWnd->GetSafeHwnd() : nullptr;
    msg.message = rows ? WM_VSCROLL : WM_HSCROLL;
    msg.wParam = MAKEWPARAM(code, pos);
    control->OnGridScroll(&msg);
  }
  const ROWCOL count = rows ? g.GetRowCount() : g.GetColCount();
  const ROWCOL frozen = rows ? g.GetFrozenRows() : g.GetFrozenCols();
  // At least two scrolling rows or columns are needed. With 2 frozen rows, 3 rows in all stop here
  // (2 + 1 >= 3), while 4 rows go on.
  if (count == 0 || frozen + 1 >= count) return FALSE;
  // DoScroll takes its direction as a number: 1 and 3 are back and forward for rows, 2 and 4 the
  // same for columns.
  const int back = rows ? 1 : 2, forward = rows ? 3 : 4;
  const ROWCOL top = rows ? g.GetTopRow() : g.GetLeftCol();
  auto size = [&](ROWCOL i) { return rows ? g.GetRowHeight(i) : g.GetColWidth(i); };
  auto sum = [&](ROWCOL from, ROWCOL to) { return rows ? g.SumRowHeights(from, to) : g.SumColWidths(from, to); };
  const ROWCOL first = frozen + 1;
  const int bar = rows ? SB_VERT : SB_HORZ;

  switch (code) {
    case SB_LINEUP:
      g.DoScroll(back, 1);
      break;
    case SB_LINEDOWN:
      g.DoScroll(forward, 1);
      break;
    case SB_PAGEUP: {
      if (top < 2) break;
      const CRect grid = g.GetGridRect();
      const int page = (rows ? grid.Height() : grid.Width()) - sum(0, frozen);
      // The page is filled backwards, starting with the present top row itself. With a page of
      // 100, rows of 20 and top row 30, the total runs 20, 40, 60, 80, 100 and k ends at 4: the
      // view starts at row 26, with row 30 now last.
      int total = size(top);
      ROWCOL k = 0;
      // Stopping at index 1 keeps the unsigned subtraction from wrapping and leaves out row or
      // column 0.
      while (total < page && top - k > 1) {
        ++k;
        total += size(top - k);
      }
      // A top row as tall as the page leaves k at 0; one step is still made, or the view could not
      // get past it.
      g.DoScroll(back, k == 0 ? 1 : k);
      break;
    }
    case SB_PAGEDOWN: {
      if (top >= count) break;
      const CRect grid = g.GetGridRect();
      const ROWCOL last = rows ? g.CalcBottomRowFromRect(grid) : g.CalcRightColFromRect(grid);
      if (last < top) break;
      // The last row shown becomes the top one, so it stays in sight: top 5 and last 14 scroll by
      // 9. When a single row fills the view, the step is 1 instead of 0.
      g.DoScroll(forward, last == top ? 1 : last - top);
      break;
    }
    case SB_THUMBTRACK:
      // Without live tracking the view stands still during the drag and moves on the
      // SB_THUMBPOSITION sent when the thumb is released.
      if (g.GetParam() == nullptr || !g.GetParam()->m_bThumbTrack) break;
      [[fallthrough]];
    case SB_THUMBPOSITION: {
      // Bar positions fit the message's 16 bits: the divisor scales them.
      const ROWCOL p = pos;
      // A position below the first scrolling row is raised to it before the unsigned subtraction,
      // which would wrap otherwise. With first 3, divisor 10 and position 8 the target is 3 + 5 *
      // 10 = 53.
      const ROWCOL target = first + (std::max(p, first) - first) * g.GetScrollDivisor(bar);
      // A stretch made up of hidden rows or columns has size 0, and crossing it would change
      // nothing on screen, so no scroll is made.
      if (target < top && sum(target, top - 1) > 0) {
        g.DoScroll(back, top - target);
      } else if (target > top && sum(top, target - 1) > 0) {
        g.DoScroll(forward, target - top);
      }
      break;
    }
    case SB_TOP:  // SB_LEFT
      if (top != 1) g.DoScroll(back, top - 1);
      break;
    case SB_BOTTOM:  // SB_RIGHT
      if (top != count) g.DoScroll(forward, count - top);
      break;
    case SB_ENDSCROLL:
      // Only a flag is raised here; -1 means that no scroll-bar auto-scroll is running, and then
      // there is nothing to stop.
      if (g.m_nAutoScrollSBCode != -1) g.m_bAutoScrollStop = TRUE;
      break;
    default:
      break;
  }
  return TRUE;
}

}  // namespace

BOOL CGXGridCore::OnGridVScroll(UINT code, UINT pos, CScrollBar*) { return OnAxisScroll(*this, true, code, pos); }
BOOL CGXGridCore::OnGridHScroll(UINT code, UINT pos, CScrollBar*) { return OnAxisScroll(*this, false, code, pos); }

// --------------------------------------------------------------------- sizing

BOOL CGXGridCore::OnGridSize(UINT type, int cx, int cy) {
  // The new size is compared with the client size and window rectangle kept from the previous
  // call. Those are renewed only near the end, so steps that need the old size must stay above
  // that point.
  ResetLastVisible();
  if (type == SIZE_MAXIMIZED) UpdateScrollbars(TRUE, FALSE);
  CWnd* frame = HasWindow(m_pGridWnd) ? CWnd::FromHandle(::GetParent(m_pGridWnd->GetSafeHwnd())) : nullptr;
  const BOOL zoomed = frame != nullptr && frame->IsZoomed();
  // Minimising, maximising and the like only record the parent's zoom state; the partial repaint
  // below is for plain resizing.
  if (type != SIZE_RESTORED) {
    m_bParentZoomed = zoomed;
    return FALSE;
  }
  if (m_bDeferSize) {
    // Validating drops the pending paint while sizing is deferred; SetDeferSize(FALSE) makes up
    // for it by invalidating the whole window. A change of the zoom state keeps its paint.
    if (zoomed == m_bParentZoomed && HasWindow(m_pGridWnd)) m_pGridWnd->ValidateRect(nullptr);
    return TRUE;
  }
  ResetLastVisible();
  // Partial painting needs a known old size. Hiding the window or a completed activation change
  // sets the kept size to 0, which sends the next resize past this block.
  if (HasWindow(m_pGridWnd) && m_pParam != nullptr && m_pParam->m_bMinimalRepaint && frame != nullptr &&
      m_nClientWidth > 0 && m_nClientHeight > 0 && !m_bUpdateScrollbar) {
    CRect now;
    m_pGridWnd->GetWindowRect(&now);
    // With the top-left corner unmoved, the size changed at the right or bottom edge, so what is
    // already painted still lies in the right place.
    if (now.TopLeft() == static_cast<POINT>(m_rcWindow.TopLeft())) {
      if (zoomed != m_bParentZoomed) {
        m_pGridWnd->Invalidate(TRUE);
        m_pGridWnd->UpdateWindow();
      } else {
        // Only what growing uncovered is painted, with the column and row
        // that were cut off at the old edges.
        m_pGridWnd->ValidateRect(nullptr);
        const int oldWidth = m_nClientWidth, oldHeight = m_nClientHeight;
        int xs = oldWidth, ys = oldHeight;
        int edge = 0;
        // The strip starts where the cut-off column starts: with an old width of 300 and an edge
        // at 280, it runs from 280. With no column there (-1) it starts at the old width.
        if (CalcClientColFromX(oldWidth, &edge) != static_cast<ROWCOL>(-1)) xs = edge;
        if (CalcClientRowFromY(oldHeight, &edge) != static_cast<ROWCOL>(-1)) ys = edge;
        if (xs < cx && cx != oldWidth) {
          // This strip ends where the lower one begins. The lower strip spans the full width and
          // so takes the corner, which is not painted twice.
          CRect strip(xs, 0, cx, std::min(oldHeight, ys));
          m_pGridWnd->InvalidateRect(&strip, TRUE);
          // Each strip is painted before the next is invalidated. Pending together, they would
          // give a paint rectangle enclosing both, close to the whole window.
          m_pGridWnd->UpdateWindow();
        }
        if (ys < cy && cy != oldHeight) {
          CRect strip(0, ys, cx, cy);
          m_pGridWnd->InvalidateRect(&strip, TRUE);
          m_pGridWnd->UpdateWindow();
        }
      }
    }
  }
  if (m_bInitDone) {
    if (m_bTtnIsEnabled && m_pTooltipProxy != nullptr) m_pTooltipProxy->OnSize();
    // With this flag set the scroll bars are left alone, so a size message arriving then does not
    // start another update of them.
    if (!m_bUpdateScrollbar) {
      RecalcCharSize();
      if (m_pParam != nullptr && m_pParam->m_bMinimalRepaint && HasWindow(m_pGridWnd)) m_pGridWnd->UpdateWindow();
      UpdateScrollbars(TRUE, FALSE);
    }
  }
  if (HasWindow(m_pGridWnd) && m_pGridWnd->IsWindowVisible()) {
    CRect client;
    m_pGridWnd->GetClientRect(&client);
    const DWORD style = m_pGridWnd->GetStyle();
    m_nClientWidth = client.Width() - ((style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    m_nClientHeight = client.Height() - ((style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    m_pGridWnd->GetWindowRect(&m_rcWindow);
  } else {
    m_nClientWidth = m_nClientHeight = 0;
  }
  m_bParentZoomed = zoomed;
  return TRUE;
}

void CGXGridCore::SetDeferSize(BOOL defer) {
  m_bDeferSize = defer;
  if (!defer && HasWindow(m_pGridWnd)) m_pGridWnd->Invalidate(TRUE);
}

BOOL CGXGridCore::OnGridShowWindow(BOOL show, UINT) {
  if (!show) {
    ResetLastVisible();
    m_nClientWidth = m_nClientHeight = 0;
  }
  return TRUE;
}

// ---------------------------------------------------------------------- focus

BOOL CGXGridCore::OnGridSetFocus(CWnd* previous) {
  if (m_bIgnoreFocus) return FALSE;
  const HWND prev = previous != nullptr ? previous->GetSafeHwnd() : nullptr;
  // Focus coming back from a child, such as a cell's edit window, is no activation: the grid
  // counted as active all along.
  if (prev == nullptr || !HasWindow(m_pGridWnd) || !::IsChild(m_pGridWnd->GetSafeHwnd(), prev)) OnActivateGrid(TRUE);
  m_hWndPrevFocus = prev;
  // After CanDeactivateGrid refused to let the user leave, the control is redrawn once when the
  // focus returns.
  if (m_bRefusedLeave) {
    if (CGXControl* control = GetCurrentCellControl()) control->Refresh();
  }
  m_bRefusedLeave = FALSE;
  return TRUE;
}

BOOL CGXGridCore::OnGridKillFocus(CWnd* next) {
  // The loss is noted even when focus changes are being ignored, so this line has to stay ahead of
  // the test below.
  m_bFocusLost = TRUE;
  if (m_bIgnoreFocus) return FALSE;
  if (next != nullptr && InsideGrid(m_pGridWnd, next->GetSafeHwnd())) return FALSE;
  OnActivateGrid(FALSE);
  return TRUE;
}

BOOL CGXGridCore::OnActivateGrid(BOOL activate) {
  // WM_CANCELMODE ends a mouse capture or tracking in progress before the active state changes.
  if (HasWindow(m_pGridWnd)) m_pGridWnd->SendMessage(WM_CANCELMODE);
  // CanDeactivateGrid holds m_bValidating while it validates and shows its warning. If the focus
  // goes to another window meanwhile, deactivation stops here with the focus flags unchanged; an
  // activation still updates them but leaves the cell alone.
  if (activate) {
    GXGetFindReplaceState().m_pActiveGrid = this;
  } else if (m_bValidating) {
    return FALSE;
  }
  m_bHasFocus = activate;
  m_bGridActive = activate;
  if (m_bValidating || !m_bInitDone || m_pParam == nullptr) return FALSE;
  if (!activate && HasWindow(m_pGridWnd)) m_pGridWnd->SendMessage(WM_CANCELMODE);
  BOOL result = TRUE;
  if (IsCurrentCell() && !GXGetActivationLock()) {
    CGXControl* control = GetCurrentCellControl();
    // A control not yet set up for the cell has no editing state to open or close, so the cell is
    // just redrawn.
    if (control == nullptr || !control->IsInitialized()) {
      RedrawRowCol(m_nCurrentRow, m_nCurrentCol, m_nCurrentRow, m_nCurrentCol, 1, FALSE);
    } else if (activate) {
      if ((m_pParam->m_wActivateCell & 4) != 0) control->SetActive(TRUE);
      control->Refresh();
    } else if (!CanSelectCell(FALSE, m_nCurrentRow, m_nCurrentCol, m_nCurrentRow, m_nCurrentCol)) {
      result = FALSE;
    } else {
      // Read now because SetModify(FALSE) below clears it, while the recalculation afterwards
      // depends on it.
      const BOOL modified = control->GetModify();
      // An unmodified cell skips Store. When Store fails or OnEndEditing objects, the control
      // stays active and keeps its modified mark, so the input is not lost.
      if (!modified || control->Store()) {
        if (control->OnEndEditing()) {
          control->SetActive(FALSE);
          control->SetModify(FALSE);
          control->Refresh();
        }
      }
      if (modified) {
        RunDataRecalc(FALSE);
        RecalcAndRedraw(FALSE, nullptr, TRUE);
      }
    }
  }
  if (activate) {
    RecalcCharSize();
    UpdateScrollbars();
  }
  m_nClientWidth = m_nClientHeight = 0;
  // The two application-wide grid listeners would be told here; no window
  // of this system installs one.
  return result;
}

BOOL CGXGridCore::CanDeactivateGrid(BOOL flag) {
  if (flag) return TRUE;
  // The flag stays set through the warning below, and OnActivateGrid relies on that; every path
  // must reach the line that clears it.
  m_bValidating = TRUE;
  BOOL result = TRUE;
  CGXControl* control = IsCurrentCell() ? GetCurrentCellControl() : nullptr;
  if (control != nullptr && control->IsActive()) {
    const HWND focus = ::GetFocus();
    const HWND before = focus;
    if (InsideGrid(m_pGridWnd, focus)) {
      // Keys typed ahead must not reach the edit after the refusal.
      MSG msg;
      // The empty loop discards the queued key messages of the focused window. It runs before the
      // outcome is known, so keys typed ahead are dropped even when validation succeeds.
      while (::PeekMessage(&msg, focus, WM_KEYFIRST, 0x108, PM_REMOVE)) {
      }
    }
    if (!control->OnValidate()) {
      // OnValidate may have moved the focus or destroyed the window that had it, hence the checks
      // on the handle. With a warning text waiting, the focus is not put back here.
      if (GetWarningText().IsEmpty() && control->IsActive() && before != nullptr && ::IsWindow(before) &&
          ::IsWindowVisible(before)) {
        ::SetFocus(before);
        // Focus given to a child does not pass through the grid window's own focus handling, so
        // the flag is set by hand.
        if (InsideGrid(m_pGridWnd, before)) m_bHasFocus = TRUE;
      }
      ShowWarningText();
      m_bRefusedLeave = TRUE;
      result = FALSE;
    }
  }
  m_bValidating = FALSE;
  return result;
}

BOOL CGXGridCore::OnGridMouseActivate(CWnd* desktop, UINT hitTest, UINT message, int& reply) {
  // Only a click in the client area of a grid that is itself a view can be used up for activation;
  // other cases go to the current cell's control.
  if (m_pParam != nullptr && m_pParam->m_bActivateView && hitTest == HTCLIENT && HasWindow(m_pGridWnd) &&
      m_pGridWnd->IsKindOf(RUNTIME_CLASS(CView))) {
    const HWND grid = m_pGridWnd->GetSafeHwnd();
    const HWND focus = ::GetFocus();
    const bool focusElsewhere =
        focus == nullptr || (focus != grid && !::IsChild(grid, focus)) || ::GetAncestor(focus, GA_ROOT) != ::GetAncestor(grid, GA_ROOT);
    if (m_hWndPrevFocus != grid && focusElsewhere) {
      m_pGridWnd->SetFocus();
      // This must follow SetFocus, since OnGridSetFocus writes the previous focus window to the
      // same member. The value keeps the next click from being swallowed as well.
      m_hWndPrevFocus = grid;
      // The click activates the window and is then discarded, so it does not also move the current
      // cell.
      reply = MA_ACTIVATEANDEAT;
      return TRUE;
    }
  }
  CGXControl* control = GetCurrentCellControl();
  if (control == nullptr) return FALSE;
  return control->OnMouseActivate(desktop, hitTest, message, reply);
}

BOOL CGXGridCore::OnGridSetCursor(CWnd* wnd, UINT hitTest, UINT) {
  // TRUE is meant for the grid's own client area only; child windows, borders and scroll bars give
  // FALSE.
  return m_bInitDone && wnd != nullptr && HasWindow(m_pGridWnd) && wnd->GetSafeHwnd() == m_pGridWnd->GetSafeHwnd() &&
         hitTest == HTCLIENT;
}

// ------------------------------------------------------------ control windows

HBRUSH CGXGridCore::OnGridCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (!IsCurrentCell()) return nullptr;
  const CGXStyle& style = GetCachedCellStyle(m_nCurrentRow, m_nCurrentCol);
  CGXControl* control = GetRegisteredControl(style.GetIncludeControl() ? style.GetControl() : 0);
  // Null here means that the control has set the colours itself, so the style's colours must not
  // overwrite them.
  if (control != nullptr && control->OnCtlColor(dc, wnd, type)) return nullptr;
  if (style.GetIncludeTextColor()) dc->SetTextColor(style.GetTextColor());
  const CGXStyleInterior& interior = style.GetInterior();
  // Text gets the colour it stands on: the fill colour of a solid interior, or the background
  // colour of a patterned one.
  dc->SetBkColor(interior.brushStyle == BS_SOLID ? interior.GetColor() : interior.GetBackColor());
  CBrush* brush = LookupOrCreateBrush(interior);
  return brush != nullptr ? static_cast<HBRUSH>(brush->GetSafeHandle()) : nullptr;
}

BOOL CGXGridCore::OnGridCommand(WPARAM wParam, LPARAM lParam) {
  // Print Preview from a menu or key: a grid that prints shows its pages
  // in the window the program installed for grid previews.
  if (lParam == 0 && LOWORD(wParam) == ID_FILE_PRINT_PREVIEW && m_pPrintImp != nullptr)
    return GXShowGridPreview(this);
  // A child window's notification carries its handle in lParam, so it comes here even if its id
  // equals that of the preview command.
  CGXControl* control = GetCurrentCellControl();
  return control != nullptr && control->OnCommand(wParam, lParam);
}

// In a dialog, arrows and Tab would otherwise move between the dialog's controls and not reach
// ProcessKeys.
UINT CGXGridCore::OnGridGetDlgCode(UINT code) { return code | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS; }

CWnd* CGXGridCore::GetScrollBarCtrl(int bar) {
  if (!HasWindow(m_pGridWnd)) return nullptr;
  const DWORD style = m_pGridWnd->GetStyle();
  // A bar that the grid window has itself takes precedence; a shared bar is looked up only when
  // the style bit is missing.
  if ((bar == SB_VERT && (style & WS_VSCROLL)) || (bar == SB_HORZ && (style & WS_HSCROLL))) return nullptr;
  CWnd* parent = GetSharedScrollBarParent();
  if (parent == nullptr) return nullptr;
  return parent->GetDlgItem(bar == SB_VERT ? 59920 : 59904);
}

CWnd* CGXGridCore::GetSharedScrollBarParent() {
  if (!HasWindow(m_pGridWnd)) return nullptr;
  const HWND parent = ::GetParent(m_pGridWnd->GetSafeHwnd());
  if (parent == nullptr) return nullptr;
  char name[64] = {};
  ::GetClassName(parent, name, sizeof name);
  for (HWND owner : m_pAppData->GetRegisteredWindows()) {
    char ownerName[64] = {};
    ::GetClassName(owner, ownerName, sizeof ownerName);
    // The match is by window class, not by handle: a parent qualifies when it has the same class
    // as a registered window, ignoring case.
    if (owner != nullptr && CString(name).CompareNoCase(ownerName) == 0) return CWnd::FromHandle(parent);
  }
  return nullptr;
}

// ------------------------------------------------------- settings and colours

BOOL CGXGridCore::OnGridWinIniChange(LPCTSTR section) {
  GXNotifyDateTimeImp();
  for (CGXControl* control : RegisteredControls()) control->OnWinIniChange(section);
  if (HasWindow(m_pGridWnd)) m_pGridWnd->Invalidate(TRUE);
  return TRUE;
}

BOOL CGXGridCore::OnGridSysColorChange() {
  // The cache is renewed first, so a control that reads it while handling the change finds the new
  // colours.
  GXGetSysColorCache().Refresh();
  for (CGXControl* control : RegisteredControls()) control->OnSysColorChange();
  return TRUE;
}

BOOL CGXGridCore::OnGridDestroy() {
  GXFindReplaceState& state = GXGetFindReplaceState();
  // The dialog is shared by the whole application, so it is closed only if this grid's window owns
  // it.
  if (state.m_pFindReplaceDlg != nullptr && HasWindow(m_pGridWnd) &&
      state.m_hwndOwner == m_pGridWnd->GetSafeHwnd()) {
    ::SendMessage(state.m_pFindReplaceDlg, WM_CLOSE, 0, 0);
    state.m_pFindReplaceDlg = nullptr;
  }
  // The shared state would otherwise keep a pointer to a grid whose window is gone.
  if (state.m_pActiveGrid == this) state.m_pActiveGrid = nullptr;
  return FALSE;
}

// ----------------------------------------------- pre-translation and plug-ins

BOOL CGXGridCore::PreTranslateGridMessage(MSG* msg) {
  if (!m_bInitDone || !HasWindow(m_pGridWnd) || !m_pGridWnd->IsWindowVisible()) return FALSE;
  // Tooltips see the message before the control does, because the control may consume it.
  if (m_bTtnIsEnabled && m_pTooltipProxy != nullptr) m_pTooltipProxy->RelayEvent(msg);
  CGXControl* control = GetCurrentCellControl();
  return control != nullptr && control->PreTranslateCellMessage(msg) != 0;
}

void CGXGridCore::AddPlugin(CGXPluginComponent* plugin) {
  if (plugin != nullptr) m_Plugins.push_back(plugin);
}

BOOL CGXGridCore::ProcessPluginMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (!m_bInitDone) return FALSE;
  for (CGXPluginComponent* plugin : m_Plugins) {
    // Both flags are cleared before each call, or a value left from an earlier message would end
    // the loop. Handlers must not add plug-ins, as the list must not grow while it is being
    // walked.
    plugin->m_bExitMessage = FALSE;
    plugin->m_bSkipOtherPlugins = FALSE;
    plugin->HandleMessage(message, wParam, lParam, &result);
    // The two flags differ in the answer: this one reports the message as finished, with `result`
    // as its value, while the other spares the remaining plug-ins but returns FALSE.
    if (plugin->m_bExitMessage) return TRUE;
    if (plugin->m_bSkipOtherPlugins) return FALSE;
  }
  return FALSE;
}

BOOL CGXGridCore::OnGridTimer(UINT_PTR) { return FALSE; }

// ------------------------------------------------------------ private messages

void CGXGridCore::OnMoveCurrentCellCommand(UINT command, LPARAM value) {
  static constexpr int kDirections[4] = {kMoveFirstRow, kMoveUp, kMoveDown, kMoveLastRow};
  // Commands 0 to 3 index the table directly, so its order is part of the message's meaning.
  if (command <= 3) {
    MoveCurrentCell(kDirections[command], 1);
  } else if (command == 4) {
    // The value counts data rows from 1: with 2 header rows, 5 means row 7.
    const ROWCOL row = static_cast<ROWCOL>(value) + GetHeaderRows();
    OnBeforeReach(row, GetRowCount());
    // Rows past the end are cut to the last one, so 500 in a grid of 20 rows gives 20. The column
    // is the first after the headers, or the last column if there is none beyond them.
    SetCurrentCell(std::min(row, GetRowCount()), std::min(GetHeaderCols() + 1, GetColCount()), 10);
    if (HasWindow(m_pGridWnd)) m_pGridWnd->SetFocus();
  }
}

BOOL CGXGridCore::CanRenameSheet(int) { return m_pParam != nullptr ? m_pParam->m_bRenameOption : TRUE; }

void CGXGridCore::OnSheetRenamed(int tab) {
  // The tab window holding this grid knows the new name; the parameter
  // object keeps it, and the other views of the document follow.
  CGXAbstractTabWndInterface* tabs = GXGetAppData()->m_pTabWndInt;
  if (tabs == nullptr || m_pParam == nullptr) return;
  // Working on a copy keeps m_sSheetName as it was for the comparison below.
  CString stored = m_pParam->m_sSheetName;
  tabs->GetSetSheetName(m_pGridWnd, stored, FALSE);
  const CString name = tabs->GetSheetName(m_pGridWnd, tab);
  // A view renaming its tab after another view's rename hears the name the
  // parameter object already has; telling the views again would never end.
  if (name == m_pParam->m_sSheetName) return;
  // The name is stored before the other views are told; a view that reports back then finds equal
  // names and stops at the check above.
  m_pParam->m_sSheetName = name;
  UpdateTabName(TRUE);
}

void CGXGridCore::NotifyCellListeners() {
  // The application-wide grid listeners are not installed in this system.
}

// ------------------------------------------------------------ device contexts

void CGXGridCore::PrepareDC(CDC* dc, BOOL printing) {
  if (dc == nullptr) return;
  if (printing) {
    const CSize screen = GXScreenPixelsPerInch();
    // The mapping mode comes first because Windows ignores window and viewport extents in the
    // fixed modes.
    dc->SetMapMode(MM_ANISOTROPIC);
    // One inch of screen pixels is mapped to one inch of device dots. With a 96 dpi screen and a
    // 600 dpi printer, 48 units become 300 dots, half an inch on both.
    dc->SetWindowExt(screen.cx, screen.cy);
    dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
  }
  // Called after the mapping is set, for screen and printer alike, so OnPrepareDC can still adjust
  // it.
  OnPrepareDC(dc);
}

void CGXGridCore::SetPrintDC(CDC* dc, BOOL recalc) {
  CGXControl* control = IsCurrentCell() ? GetCurrentCellControl() : nullptr;
  // An open edit is transferred and closed while the grid is still in screen mode, before the
  // printer context takes over.
  if (dc != nullptr && control != nullptr && control->IsActive()) {
    TransferCurrentCell(TRUE, 2, TRUE);
    control->SetActive(FALSE);
  }
  m_pPrintDC = dc;
  m_bPrinting = dc != nullptr;
  // Sizes measured for one device do not hold for the other, so they are dropped both on entering
  // and on leaving print mode.
  ForgetSizes();
  // Pages start at the first cell beyond the frozen rows and columns. The font is measured only
  // now, once the print context is in place.
  if (dc != nullptr && recalc) {
    MeasureStandardFont();
    m_nPrintLeftCol = GetFrozenCols() + 1;
    m_nPrintTopRow = GetFrozenRows() + 1;
  }
  if (m_pParam != nullptr && m_pParam->GetProperties() != nullptr)
    m_pParam->GetProperties()->SetPrintState(dc);
}

// -------------------------------------------------------------- cell tips

BOOL CGXGridCore::EnableCellTips(BOOL enable) {
  if (enable) {
    CreateToolTips();
  } else {
    // Only the flag is cleared. The proxy is kept, and its users test the flag as well as the
    // pointer.
    m_bTtnIsEnabled = FALSE;
  }
  return TRUE;
}

void CGXGridCore::CreateToolTips() {
  // Created on first use, so switching tips off and on again reuses the same proxy.
  if (m_pTooltipProxy == nullptr) m_pTooltipProxy = new CGXToolTipCtrlProxy(this, m_pGridWnd);
  m_bTtnIsEnabled = TRUE;
}
