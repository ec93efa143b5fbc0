// The default window procedure: the frame (size, hit test, painting, clicks
// on the close box, the menu bar and the scroll bars), text and font,
// closing, system keys and commands, cursors and control colours. Each
// message has its own handler; the procedure looks it up in a table.
#include <algorithm>
#include <cstring>

#include "platform/gfx/Dc.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/SysColors.h"
#include "platform/host/Host.h"
#include "platform/window/CtlDefs.h"
#include "platform/window/MenuBar.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowImpl.h"
#include "platform/window/Dispatch.h"

using namespace wnd;

namespace {

// Reduces a brush to one plain colour. A handle from 1 to COLOR_COUNT is a system colour index
// plus one, so a class brush of 6 means colour 5. *ok turns false for a null brush, a hollow one,
// or a handle GetObject cannot describe, and the 0 returned then is no colour.
COLORREF brushColor(HBRUSH brush, bool* ok) {
  auto v = reinterpret_cast<std::uintptr_t>(brush);
  *ok = true;
  if (v >= 1 && v <= COLOR_COUNT) return GetSysColor(static_cast<int>(v - 1));
  LOGBRUSH lb;
  if (brush && GetObject(brush, sizeof lb, &lb) == sizeof lb && lb.lbStyle != BS_NULL) return lb.lbColor;
  *ok = false;
  return 0;
}

// Tests from the inside out: client area, scroll bars, caption and menu bar, then the border. The
// screen point is first made relative to the window's corner, because w->client is kept in those
// coordinates.
LRESULT hitTest(WindowImpl* w, POINT screen) {
  RECT wr{};
  if (!GetWindowRect(w, &wr) || !PtInRect(&wr, screen)) return HTNOWHERE;
  POINT p{screen.x - wr.left, screen.y - wr.top};
  if (PtInRect(&w->client, p)) return HTCLIENT;
  // Inside the border ring lie the caption, the menu bar, the edges and the bars.
  int b = FrameOf(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false,
                  false).left;
  // The bars and sunken edges were masked out of the styles, so b is the border alone. With b at
  // 4, a window of 200 by 100 has an inner rectangle from 4,4 to 196,96.
  RECT inner{b, b, (wr.right - wr.left) - b, (wr.bottom - wr.top) - b};
  // The bar takes the strip between the client area and the border, but just over the client's
  // height. The corner where two bars meet belongs to neither and ends as HTNOWHERE.
  if ((w->style & WS_VSCROLL) && p.x >= w->client.right && p.x < inner.right && p.y >= w->client.top &&
      p.y < w->client.bottom)
    return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && p.y >= w->client.bottom && p.y < inner.bottom && p.x >= w->client.left &&
      p.x < w->client.right)
    return HTHSCROLL;
  if (PtInRect(&inner, p)) {
    int below = inner.top;
    // WS_CAPTION consists of two style bits, so the whole mask is compared; a window with a thin
    // border alone has no caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
      below += GetSystemMetrics(SM_CYCAPTION);
      if (p.y < below) {
        RECT box = CloseBoxRect(w);
        return PtInRect(&box, p) ? HTCLOSE : HTCAPTION;
      }
    }
    // Caption points have returned by now, so a lower limit is enough. With a border of 4 and both
    // metrics at 19, the caption covers rows 4 to 22 and the menu bar rows 23 to 41.
    if (IsTop(w) && w->menu && p.y < below + GetSystemMetrics(SM_CYMENU)) return HTMENU;
    return HTNOWHERE;
  }
  if (w->style & WS_THICKFRAME) {
    // The point lies outside the inner rectangle, so at least one of the four flags is set.
    // Corners are tested first because a corner point sets two of them; whatever passes the other
    // tests is the bottom edge.
    bool l = p.x < inner.left, r = p.x >= inner.right, t = p.y < inner.top, b = p.y >= inner.bottom;
    if (t && l) return HTTOPLEFT;
    if (t && r) return HTTOPRIGHT;
    if (b && l) return HTBOTTOMLEFT;
    if (b && r) return HTBOTTOMRIGHT;
    if (l) return HTLEFT;
    if (r) return HTRIGHT;
    if (t) return HTTOP;
    return HTBOTTOM;
  }
  return HTBORDER;
}

// A menu key that arrived at a top-level window: Alt pressed and released
// alone or F10 opens the menu bar, Alt+letter opens the item with that
// access key, Alt+F4 closes the window.
LRESULT systemKey(WindowImpl* w, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Bit 29 says that Alt is down. It has to be tested because keyEvent also sends plain keys as
  // system keys when no window has the focus, and F4 alone must not close the window.
  bool alt = (static_cast<std::uintptr_t>(lParam) & (1u << 29)) != 0;
  switch (msg) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && alt) SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP: {
      bool shiftOrCtrl = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
      // UpdateKeyState sets altAlone when Alt goes down and clears it on another key or a mouse
      // button. It is read here before being reset, so one press of Alt opens the menu bar at most
      // once.
      bool altAlone = wParam == VK_MENU && S().altAlone;
      S().altAlone = false;
      if ((wParam == VK_F10 && !shiftOrCtrl) || altAlone) SendMessage(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    case WM_SYSCHAR:
      // Without Alt a WM_SYSCHAR only means that no window had the focus.
      if (alt && wParam != ' ') SendMessage(w, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
      return 0;
    default: return 0;
  }
}

}  // namespace

namespace wnd {
void DefaultNcPaint(HWND hwnd);  // Paint.cpp
void FillDcRect(HDC dc, const RECT& r, COLORREF color);
}  // namespace wnd

namespace {

// A result of zero would make the creation of the window fail.
LRESULT onNcCreate(WindowImpl*, HWND, UINT, WPARAM, LPARAM) {
  return TRUE;
}

// Turns the window rectangle in rgrc[0] into the client rectangle, in place. Menu bar space is
// taken under the same condition by which hitTest reports HTMENU; the two must stay in step.
LRESULT onNcCalcSize(WindowImpl* w, HWND, UINT, WPARAM, LPARAM lParam) {
  auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
  if (!p) return 0;
  RECT f = FrameOf(w->style, w->exStyle, IsTop(w), IsTop(w) && w->menu);
  RECT& r = p->rgrc[0];
  r.left += f.left;
  r.top += f.top;
  // A window smaller than its frame gets an empty client area, not an inverted one: from 0 to 6
  // with 4 on both sides, left becomes 4 and right stays at 4 instead of 2.
  r.right = std::max(r.left, r.right - f.right);
  r.bottom = std::max(r.top, r.bottom - f.bottom);
  return 0;
}

LRESULT onNcHitTest(WindowImpl* w, HWND, UINT, WPARAM, LPARAM lParam) {
  // The macros read signed 16-bit halves, so points left of or above the screen's origin stay
  // negative.
  return hitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT onSetText(WindowImpl* w, HWND, UINT, WPARAM, LPARAM lParam) {
  const char* t = reinterpret_cast<const char*>(lParam);
  w->text = t ? t : "";
  if (IsTop(w) && w->native) platform::GetHost().SetNativeCaption(w->native, w->text);
  // The caption is just marked here; nothing is drawn during the call.
  if ((w->style & WS_CAPTION) == WS_CAPTION) w->ncPaint = true;
  return TRUE;
}

LRESULT onGetText(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  char* buf = reinterpret_cast<char*>(lParam);
  int max = static_cast<int>(wParam);
  if (!buf || max <= 0) return 0;
  // One byte is kept for the terminator, which the result does not count: "Hello" into a buffer of
  // 4 gives "Hel" and returns 3.
  int n = std::min<int>(static_cast<int>(w->text.size()), max - 1);
  std::memcpy(buf, w->text.data(), n);
  buf[n] = 0;
  return n;
}

// Counts bytes without the terminator, so a buffer for WM_GETTEXT needs one more.
LRESULT onGetTextLength(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(w->text.size());
}

LRESULT onSetFont(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // The handle alone is stored, and replacing it deletes nothing; the font remains the sender's to
  // manage.
  w->font = reinterpret_cast<HFONT>(wParam);
  if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(w, nullptr, TRUE);
  return 0;
}

LRESULT onGetFont(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(w->font);
}

LRESULT onSetRedraw(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM) {
  // Switching drawing back on invalidates nothing here, so the sender has to ask for the repaint.
  w->redraw = wParam != 0;
  return 0;
}

LRESULT onClose(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  // The window is being destroyed, so w must not be touched after this call.
  DestroyWindow(w);
  return 0;
}

LRESULT onSysCommand(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // The low four bits of a system command are reserved for the system and are masked off before
  // comparing: 0xF063 still counts as SC_CLOSE, 0xF060.
  switch (wParam & 0xFFF0) {
    // Closing goes through WM_CLOSE and not straight to DestroyWindow, so that the window's own
    // procedure can ask the user or refuse.
    case SC_CLOSE: SendMessage(w, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(w, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(w, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(w, SW_RESTORE); break;
    // lParam is the access key from systemKey, or 0 when Alt alone or F10 asked for the bar.
    case SC_KEYMENU: menus::KeyMenu(Root(w), static_cast<unsigned char>(lParam)); break;
    default: break;
  }
  return 0;
}

LRESULT onPaint(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  // The empty pair validates the update region; without it the window would stay due for painting
  // and WM_PAINT would keep coming.
  BeginPaint(w, &ps);
  EndPaint(w, &ps);
  return 0;
}

LRESULT onEraseBkgnd(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM) {
  bool ok = false;
  COLORREF c = brushColor(w->classBrush, &ok);
  // Zero tells the sender that the background has not been erased.
  if (!w->classBrush || !wParam) return 0;
  RECT r;
  GetClientRect(w, &r);
  if (ok) FillDcRect(reinterpret_cast<HDC>(wParam), r, c);
  else if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)))
    dc->FillRect(&r, CBrush::FromHandle(w->classBrush));
  return 1;
}

LRESULT onNcPaint(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  DefaultNcPaint(w);
  // Every window's WS_VSCROLL/WS_HSCROLL bars are real ones.
  ctl::PaintWindowScrollBars(w);
  return 0;
}

LRESULT onNcLButtonDown(WindowImpl* w, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The scroll bars get presses and double clicks first. The close box and menu bar below answer
  // the single press alone, so a double click does not send a second close.
  if (LRESULT r = 0; ctl::HandleScrollBarFrame(w, msg, wParam, lParam, &r)) return r;
  if (msg == WM_NCLBUTTONDOWN && wParam == HTCLOSE) SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
  if (msg == WM_NCLBUTTONDOWN && wParam == HTMENU && IsTop(w))
    menus::ClickBar(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return 0;
}

// The menu keys reach the top-level window from whichever window has
// the focus: each window passes them to its parent unless it takes them.
LRESULT onSysKeyDown(WindowImpl* w, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsTop(w)) return SendMessage(w->parent, msg, wParam, lParam);
  return systemKey(w, msg, wParam, lParam);
}

LRESULT onNcActivate(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  // Activate sends this to the old window while that one is still recorded as active, so the
  // caption is marked for painting and not drawn on the spot.
  if ((w->style & WS_CAPTION) == WS_CAPTION) w->ncPaint = true;
  return TRUE;
}

LRESULT onActivate(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM) {
  // The high word carries the minimized flag, so just the low word is compared.
  if (LOWORD(wParam) != WA_INACTIVE && !w->minimized) {
    HWND f = GetFocus();
    // A focus already inside the window stays where it is. Activate records the new active window
    // before sending WM_ACTIVATE, so SetFocus finds it active and does not activate it again.
    if (f != w && !IsChild(w, f)) SetFocus(w);
  }
  return 0;
}

LRESULT onMouseActivate(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  if (!IsTop(w)) {
    // The parent's nonzero answer stands, so a parent can keep a click on its child from
    // activating the window.
    LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
    if (r) return r;
  }
  return MA_ACTIVATE;
}

LRESULT onSetCursor(WindowImpl* w, HWND, UINT, WPARAM wParam, LPARAM lParam) {
  // Parents go first, and TRUE from one of them ends the search. The default returns FALSE even
  // after setting a cursor; otherwise a parent's class cursor would keep the child from setting
  // its own.
  if (!IsTop(w) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
    if (w->classCursor) SetCursor(w->classCursor);
  } else {
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
  return FALSE;
}

LRESULT onMouseWheel(WindowImpl* w, HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Wheel and context menu messages climb from parent to parent until a procedure takes them; at
  // the top-level window they end with 0.
  if (!IsTop(w)) return SendMessage(w->parent, msg, wParam, lParam);
  return 0;
}

LRESULT onCancelMode(WindowImpl* w, HWND, UINT, WPARAM, LPARAM) {
  // The check keeps a window from releasing a capture that another one holds.
  if (GetCapture() == w) ReleaseCapture();
  return 0;
}

LRESULT onWindowPosChanged(WindowImpl* w, HWND, UINT, WPARAM, LPARAM lParam) {
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (!pos) return 0;
  // WM_SIZE and WM_MOVE are derived here, so a procedure that keeps WM_WINDOWPOSCHANGED to itself
  // gets neither from this handler.
  if (!(pos->flags & SWP_NOSIZE))
    SendMessage(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                           static_cast<WORD>(w->client.bottom - w->client.top)));
  // The WM_SIZE handler may have destroyed the window, so it is looked up again before its fields
  // are read. WM_MOVE reports the client area's corner: a window at 100 whose client area starts
  // at 4 sends 104.
  if (Get(w) && !(pos->flags & SWP_NOMOVE))
    SendMessage(w, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                           static_cast<WORD>(w->rect.top + w->client.top)));
  return 0;
}

LRESULT onGetMinMaxInfo(WindowImpl*, HWND, UINT, WPARAM, LPARAM) {
  // the layer fills in the defaults before asking
  return 0;
}

// The handler of each message the procedure answers itself.
const wnd::HandlerTable<WindowImpl>& defWindowProcHandlers() {
  // Built once, on the first message, and shared by all windows. Related messages share a handler,
  // which tells them apart by msg where it matters.
  static const wnd::HandlerTable<WindowImpl> table = {
      {WM_NCCREATE, &onNcCreate},
      {WM_NCCALCSIZE, &onNcCalcSize},
      {WM_NCHITTEST, &onNcHitTest},
      {WM_SETTEXT, &onSetText},
      {WM_GETTEXT, &onGetText},
      {WM_GETTEXTLENGTH, &onGetTextLength},
      {WM_SETFONT, &onSetFont},
      {WM_GETFONT, &onGetFont},
      {WM_SETREDRAW, &onSetRedraw},
      {WM_CLOSE, &onClose},
      {WM_SYSCOMMAND, &onSysCommand},
      {WM_PAINT, &onPaint},
      {WM_ERASEBKGND, &onEraseBkgnd},
      {WM_NCPAINT, &onNcPaint},
      {WM_NCLBUTTONDOWN, &onNcLButtonDown},
      {WM_NCLBUTTONDBLCLK, &onNcLButtonDown},
      {WM_SYSKEYDOWN, &onSysKeyDown},
      {WM_SYSKEYUP, &onSysKeyDown},
      {WM_SYSCHAR, &onSysKeyDown},
      {WM_NCACTIVATE, &onNcActivate},
      {WM_ACTIVATE, &onActivate},
      {WM_MOUSEACTIVATE, &onMouseActivate},
      {WM_SETCURSOR, &onSetCursor},
      {WM_MOUSEWHEEL, &onMouseWheel},
      {WM_CONTEXTMENU, &onMouseWheel},
      {WM_CANCELMODE, &onCancelMode},
      {WM_WINDOWPOSCHANGED, &onWindowPosChanged},
      {WM_GETMINMAXINFO, &onGetMinMaxInfo},
  };
  return table;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowImpl* w = Get(hwnd);
  if (!w) return 0;
  // The presence of a handler decides, not its answer: a handler's 0 is returned as it is.
  if (LRESULT r = 0; wnd::Dispatch(defWindowProcHandlers(), w, hwnd, msg, wParam, lParam, &r)) return r;
  if (!IsCtlColorMessage(msg)) return 0;
  // Edit fields and list boxes get the window colour, the other controls the button face. The text
  // background set on the DC matches the returned brush, so text does not stand in a box of
  // another colour.
  bool windowLike = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) {
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(windowLike ? COLOR_WINDOW : COLOR_BTNFACE));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(windowLike ? COLOR_WINDOW : COLOR_BTNFACE));
}

