/*
 * Joins a window to the grid engine: CGXGridWnd is both a CWnd and a CGXGridCore, and its message
 * handlers hand their work to the engine's OnGrid methods. Where such a method reports that it did
 * not handle a message, the handler falls back to CWnd or to Default. Painting is the exception
 * with logic of its own, since it splits a scattered update region into a few separately clipped
 * draws. The rest is the window class: its procedure makes a CGXGridWnd for a window created by
 * class name and notes it in a set, and membership in that set decides whether the object deletes
 * itself when its window goes.
 */
#include "grid/core/GXGridWnd.h"

#include <algorithm>
#include <vector>

#include "grid/core/GXFindReplaceState.h"
#include "platform/base/Exceptions.h"
#include "platform/controls/CtlControls.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/WindowDc.h"
#include "platform/gfx/Dc.h"
#include "platform/window/Painting.h"

namespace {

constexpr LPCTSTR kClassName = "CGXGridWnd";

// The library's private messages from its tab window and other windows.
constexpr UINT kCanRenameSheet = 0x790;
constexpr UINT kSheetRenamed = 0x791;
constexpr UINT kCanDeactivate = 0x792;
constexpr UINT kMoveCurrentCell = 0x7A3;
constexpr UINT kDeferSize = 0x7CB;

// The parts of an update region that lines of untouched pixels separate,
// each as its bounding rectangle: a cell left in one row and a header
// marked at the top are painted apart, without the rows between them.
// Empty when the region is one part or too scattered to be worth parting,
// and when the parts would pass over `keep`: the current cell's control
// lays itself out when it is drawn, so a paint that reaches around it
// draws it as the whole area would.
std::vector<CRect> SeparateParts(HWND wnd, const CRect& keep) {
  CRgn update;
  update.CreateRectRgn(0, 0, 0, 0);
  // Only a region of several rectangles can have gaps, so an empty, single-rectangle or failed
  // region ends here and the caller paints in one go.
  if (::GetUpdateRgn(wnd, update, FALSE) != COMPLEXREGION) return {};
  CRect box;
  update.GetRgnBox(&box);
  std::vector<CRect> parts;
  CRgn strip, inside;
  strip.CreateRectRgn(0, 0, 0, 0);
  inside.CreateRectRgn(0, 0, 0, 0);
  // Cuts the band of lines from top up to, but not including, bottom out of the region and keeps
  // the bounding box of what is left, so a part is only as wide as its touched pixels.
  auto close = [&](int top, int bottom) {
    strip.SetRectRgn(box.left, top, box.right, bottom);
    inside.CombineRgn(&update, &strip, RGN_AND);
    CRect part;
    inside.GetRgnBox(&part);
    parts.push_back(part);
  };
  int top = -1;
  for (int y = box.top; y < box.bottom; ++y) {
    const CRect line(box.left, y, box.right, y + 1);
    const bool touched = update.RectInRegion(&line) != FALSE;
    if (touched && top < 0) top = y;
    if (!touched && top >= 0) {
      close(top, y);
      top = -1;
    }
  }
  // A band that reaches the bottom of the box has no untouched line after it to close it, as with
  // (60, 80) in a box ending at 80.
  if (top >= 0) close(top, box.bottom);
  constexpr std::size_t kMostParts = 4;
  if (parts.size() < 2 || parts.size() > kMostParts) return {};
  CRect overlap;
  if (!keep.IsRectEmpty() && overlap.IntersectRect(&box, &keep) &&
      std::none_of(parts.begin(), parts.end(), [&](const CRect& part) { return overlap.IntersectRect(&part, &keep); }))
    return {};
  return parts;
}

}  // namespace

// The engine's mouse operation of a message, when the engine has it;
// otherwise the message is not handled.
#define op(flags, point)                                  \
  [&](auto& g) -> BOOL {                                                 \
    if constexpr (requires { g.op(flags, point); }) return g.op(flags, point); \
    return FALSE;                                                        \
  }(*this)

IMPLEMENT_DYNCREATE(CGXGridWnd, CWnd)

CGXGridWnd::CGXGridWnd() : CWnd(), CGXGridCore(nullptr, nullptr, FALSE) {
  // The engine reaches its window through this pointer and skips scrolling and scroll bars while
  // it is null.
  m_pGridWnd = this;
  m_pDocument = nullptr;
  m_bFurther = FALSE;
  m_bDraw3dFrame = FALSE;
}

// The object leaves the set before its window is destroyed. Otherwise PostNcDestroy, running
// inside DestroyWindow, would find it there and delete it a second time.
CGXGridWnd::~CGXGridWnd() {
  GXAutoCreatedGridWnds().erase(this);
  if (m_hWnd != nullptr) DestroyWindow();
}

// Derives the scroll bar modes from the window style, so the window should exist by now; without
// one both modes become 0 and the bars stay unmanaged. Mode 10 is 8 + 2: the bar shows only when
// there is something to scroll, and its range covers the full count with a page size. Mode 12 is 8
// + 4, for shared bars: range and position are set, but the bar is neither shown nor hidden. The
// modes are only stored here, not applied.
void CGXGridWnd::Initialize() {
  if (GetSharedScrollBarParent() == nullptr) {
    const DWORD style = GetSafeHwnd() != nullptr ? GetStyle() : 0;
    SetScrollBarMode(SB_VERT, (style & WS_VSCROLL) ? 10u : 0u, FALSE);
    SetScrollBarMode(SB_HORZ, (style & WS_HSCROLL) ? 10u : 0u, FALSE);
  } else {
    SetScrollBarMode(SB_BOTH, 12u, FALSE);
  }
  InitializeGrid();
}

void CGXGridWnd::InitializeGrid() { CGXGridCore::Initialize(); }

// A shared bar counts only if it really is a CScrollBar; otherwise the window's own lookup
// answers.
CScrollBar* CGXGridWnd::GetScrollBarCtrl(int bar) const {
  CWnd* shared = const_cast<CGXGridWnd*>(this)->CGXGridCore::GetScrollBarCtrl(bar);
  if (auto* control = dynamic_cast<CScrollBar*>(shared)) return control;
  return CWnd::GetScrollBarCtrl(bar);
}

BOOL CGXGridWnd::PreTranslateMessage(MSG* msg) {
  if (PreTranslateGridMessage(msg)) return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

void CGXGridWnd::ShowScrollBar(int bar, BOOL show) {
  if (GetSafeHwnd() != nullptr) CWnd::ShowScrollBar(static_cast<UINT>(bar), show);
}

// Plugins see each message first and can end its handling with their own result. Messages that are
// not picked out here go on to the CWnd dispatch, which calls the handlers below.
LRESULT CGXGridWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ProcessPluginMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case kCanRenameSheet:
      return CanRenameSheet(static_cast<int>(wParam));
    case kSheetRenamed:
      OnSheetRenamed(static_cast<int>(wParam));
      return 0;
    // The reply is inverted: 0 means the grid may be deactivated, 1 that it must stay active.
    case kCanDeactivate:
      return CanDeactivateGrid(static_cast<BOOL>(wParam)) ? 0 : 1;
    case kMoveCurrentCell:
      SetFocus();
      OnMoveCurrentCellCommand(static_cast<UINT>(wParam), lParam);
      return 0;
    case kDeferSize:
      SetDeferSize(static_cast<BOOL>(wParam));
      return 0;
    default:
      break;
  }
  // The number of this message is known only at run time, so it cannot be a case label above.
  if (message == GXFindReplaceMessage()) {
    OnFindReplace(wParam, lParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// Deletes only objects that GXGridWndProc created; any other grid belongs to whoever made it.
// Nothing may touch the object after the delete.
void CGXGridWnd::PostNcDestroy() {
  auto& autoCreated = GXAutoCreatedGridWnds();
  auto it = autoCreated.find(this);
  if (it == autoCreated.end()) return;
  autoCreated.erase(it);
  delete this;
}

BOOL CGXGridWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (OnGridCommand(wParam, lParam)) return TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

HBRUSH CGXGridWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) { return OnGridCtlColor(dc, wnd, type); }

void CGXGridWnd::OnDestroy() {
  if (!OnGridDestroy()) CWnd::OnDestroy();
}

// Reports the background as erased without painting it, which avoids flicker; OnDraw therefore has
// to cover the whole invalid area itself.
BOOL CGXGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGXGridWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!OnGridHScroll(code, pos, bar)) CWnd::OnHScroll(code, pos, bar);
}

void CGXGridWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!OnGridVScroll(code, pos, bar)) CWnd::OnVScroll(code, pos, bar);
}

// Default passes on the message as it was received, so changes to key, repeat or flags would not
// reach it.
void CGXGridWnd::KeyMessage(UINT message, UINT key, UINT repeat, UINT flags) {
  if (!ProcessKeys(this, message, key, repeat, flags)) Default();
}

void CGXGridWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_KEYDOWN, key, repeat, flags); }
void CGXGridWnd::OnKeyUp(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_KEYUP, key, repeat, flags); }
void CGXGridWnd::OnChar(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_CHAR, key, repeat, flags); }
void CGXGridWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_SYSKEYDOWN, key, repeat, flags); }
void CGXGridWnd::OnSysKeyUp(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_SYSKEYUP, key, repeat, flags); }
void CGXGridWnd::OnSysChar(UINT key, UINT repeat, UINT flags) { KeyMessage(WM_SYSCHAR, key, repeat, flags); }

// Focus already on a child, such as the window of a cell's control, is left alone; taking it would
// pull the user out of that control.
void CGXGridWnd::FocusForButton() {
  const HWND focus = ::GetFocus();
  if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) SetFocus();
}

// Focus is settled before the engine sees the press, so focus handlers have run by then. Releases
// and double clicks do not repeat this step.
void CGXGridWnd::OnLButtonDown(UINT flags, CPoint point) {
  FocusForButton();
  if (!OnGridLButtonDown(flags, point)) Default();
}
void CGXGridWnd::OnMButtonDown(UINT flags, CPoint point) {
  FocusForButton();
  if (!OnGridMButtonDown(flags, point)) Default();
}
void CGXGridWnd::OnRButtonDown(UINT flags, CPoint point) {
  FocusForButton();
  if (!OnGridRButtonDown(flags, point)) Default();
}
void CGXGridWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (!OnGridLButtonUp(flags, point)) Default();
}
void CGXGridWnd::OnMButtonUp(UINT flags, CPoint point) {
  if (!OnGridMButtonUp(flags, point)) Default();
}
void CGXGridWnd::OnRButtonUp(UINT flags, CPoint point) {
  if (!OnGridRButtonUp(flags, point)) Default();
}
void CGXGridWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!OnGridLButtonDblClk(flags, point)) Default();
}
void CGXGridWnd::OnMButtonDblClk(UINT flags, CPoint point) {
  if (!OnGridMButtonDblClk(flags, point)) Default();
}
void CGXGridWnd::OnRButtonDblClk(UINT flags, CPoint point) {
  if (!OnGridRButtonDblClk(flags, point)) Default();
}
void CGXGridWnd::OnMouseMove(UINT flags, CPoint point) {
  if (!OnGridMouseMove(flags, point)) Default();
}

void CGXGridWnd::OnPaint() {
  if (!IsInitialized()) {
    // The area is validated first, so that the report comes once and not
    // with every paint the queue would generate for the still-invalid area.
    ValidateRect(nullptr);
    AfxThrowNotSupportedException();
  }
  // The region must be read before CPaintDC is constructed, because BeginPaint validates the
  // window and leaves no update region to split.
  ROWCOL row = 0, col = 0;
  const CRect current = GetCurrentCell(row, col) ? CalcCellRect(row, col) : CRect(0, 0, 0, 0);
  const std::vector<CRect> parts = SeparateParts(m_hWnd, current);
  CPaintDC dc(this);
  PrepareDC(&dc, FALSE);
  if (parts.empty()) {
    OnDraw(&dc);
    return;
  }
  // Each part starts again from the saved clipping. Without the restore the clip rectangles would
  // intersect one another, and separate parts would leave nothing to draw after the first.
  for (const CRect& part : parts) {
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&part);
    OnDraw(&dc);
    dc.RestoreDC(saved);
  }
}

// The sunken edge lies outside this window, so it is drawn on the parent in the parent's client
// coordinates. A window at (10, 10, 110, 60) gets an edge at (8, 8, 113, 63).
void CGXGridWnd::OnNcPaint() {
  Default();
  if (!m_bDraw3dFrame) return;
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect rect;
  GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  rect.InflateRect(2, 2, 3, 3);
  CClientDC dc(parent);
  dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
}

BOOL CGXGridWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (OnGridSetCursor(wnd, hitTest, message)) return TRUE;
  return static_cast<BOOL>(Default());
}

void CGXGridWnd::OnSize(UINT type, int cx, int cy) {
  if (!OnGridSize(type, cx, cy)) CWnd::OnSize(type, cx, cy);
}

void CGXGridWnd::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  OnGridShowWindow(show, status);
}

// The base class handles the focus change first, so the engine acts on a window that has finished
// its own part.
void CGXGridWnd::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  OnGridSetFocus(oldWnd);
}

void CGXGridWnd::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  OnGridKillFocus(newWnd);
}

UINT CGXGridWnd::OnGetDlgCode() { return OnGridGetDlgCode(CWnd::OnGetDlgCode()); }

void CGXGridWnd::OnCancelMode() { OnGridCancelMode(); }

int CGXGridWnd::OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message) {
  int reply = 0;
  if (OnGridMouseActivate(desktop, hitTest, message, reply)) return reply;
  return CWnd::OnMouseActivate(desktop, hitTest, message);
}

void CGXGridWnd::OnWinIniChange(LPCTSTR section) {
  OnGridWinIniChange(section);
  CWnd::OnWinIniChange(section);
}

void CGXGridWnd::OnSettingChange(UINT flags, LPCTSTR section) {
  OnGridWinIniChange(section);
  CWnd::OnSettingChange(flags, section);
}

void CGXGridWnd::OnSysColorChange() {
  OnGridSysColorChange();
  CWnd::OnSysColorChange();
}

void CGXGridWnd::OnTimer(UINT_PTR id) {
  OnGridTimer(id);
  CWnd::OnTimer(id);
}

// ------------------------------------------------------------ window class

std::set<CGXGridWnd*>& GXAutoCreatedGridWnds() {
  // Built on first call, so it is ready no matter which source file's statics are initialised
  // first.
  static std::set<CGXGridWnd*> windows;
  return windows;
}

UINT GXFindReplaceMessage() {
  // Registering the same string gives the same number in every program of the session, so this
  // matches the message the common find and replace dialogs send.
  static const UINT message = ::RegisterWindowMessage("commdlg_FindReplace");
  return message;
}

// Serves a window of this class until an object is attached to it. It then redirects the window to
// AfxWndProc and forwards the current message, so that message is not lost. If attaching fails,
// the message gets default handling and the procedure stays in place, so the next message tries
// again.
LRESULT GXGridWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* grid = new CGXGridWnd;
  if (!grid->Attach(hwnd)) {
    delete grid;
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  // Entered before the message is forwarded, so that PostNcDestroy can find and free the object
  // however soon the window goes.
  GXAutoCreatedGridWnds().insert(grid);
  ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return AfxWndProc(hwnd, message, wParam, lParam);
}

// May be called repeatedly: a class that already exists is simply reported by name. CS_DBLCLKS is
// needed for the double-click handlers to be called at all, and CS_GLOBALCLASS lets other modules
// of the process create the window by name. A failed registration throws.
LPCTSTR GXRegisterGridWndClass(HINSTANCE instance) {
  WNDCLASS existing{};
  if (::GetClassInfo(instance, kClassName, &existing)) return kClassName;
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = &GXGridWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  if (!::RegisterClass(&wc)) AfxThrowResourceException();
  return kClassName;
}

void GXUnregisterGridWndClass(HINSTANCE instance) { ::UnregisterClass(kClassName, instance); }

// Acts only when data is being saved, not when a dialog is filled. PrepareCtrl comes first so that
// Fail knows which control to return the focus to; Fail throws, so the current cell is transferred
// only after the grid has agreed to deactivate.
void GXDDXGridWnd(CDataExchange* dx, CGXGridWnd* grid) {
  if (dx == nullptr || grid == nullptr || !dx->m_bSaveAndValidate) return;
  dx->PrepareCtrl(grid->GetDlgCtrlID());
  if (!grid->CanDeactivateGrid(FALSE)) dx->Fail();
  grid->TransferCurrentCell(TRUE, 2, TRUE);
}
