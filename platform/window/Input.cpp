// Input: host events become queued keyboard and mouse messages; the key
// state, focus, activation, capture, cursors, system metrics and beeps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/host/Host.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowImpl.h"

using namespace wnd;

namespace {

// The generic shift keys follow their left/right variants (down while either
// is), keeping their own toggle bit.
void syncGenericKey(BYTE* keys, UINT vk) {
  static const UINT kSided[][3] = {
      {VK_LSHIFT, VK_RSHIFT, VK_SHIFT}, {VK_LCONTROL, VK_RCONTROL, VK_CONTROL}, {VK_LMENU, VK_RMENU, VK_MENU}};
  for (const auto& [a, b, g] : kSided)
    if (vk == a || vk == b) keys[g] = static_cast<BYTE>(((keys[a] | keys[b]) & 0x80) | (keys[g] & 1));
}

WPARAM mouseKeys(const BYTE* keys) {
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD time, POINT pt, int clicks = 0) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = time;
  m.pt = pt;
  m.clicks = clicks;
  S().queue.push_back(m);
}

void keyEvent(const platform::HostEvent& e, DWORD now) {
  State& s = S();
  UINT vk = e.key & 0xFF;
  bool down = e.kind == platform::HostEvent::KeyDown;
  bool wasDown = (s.asyncKeys[vk] & 0x80) != 0;
  // A key found held as the window got the keyboard was pressed before,
  // elsewhere: it reads as down, but as a key already down, and toggles
  // nothing.
  const bool pressed = down && !wasDown && !e.held;
  if (down) {
    if (pressed) s.asyncKeys[vk] ^= 1;  // toggle state (caps lock and friends)
    s.asyncKeys[vk] |= 0x80;
  } else {
    s.asyncKeys[vk] &= ~0x80;
  }
  syncGenericKey(s.asyncKeys, vk);
  bool alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
  bool ctrl = (s.asyncKeys[VK_CONTROL] & 0x80) != 0;
  HWND target = Get(s.focus) ? s.focus : nullptr;
  bool sys = (alt && !ctrl) || vk == VK_F10 || (!down && vk == VK_MENU);
  if (!target) {
    target = Get(s.active);
    sys = true;
  }
  if (!target) {
    // A key let go with no window to get it (the box its press answered
    // has closed) is let go all the same, as a button is: else it reads as
    // held for whatever comes next (Alt held makes F1 no Help).
    if (!down) {
      s.keys[vk] &= ~0x80;
      syncGenericKey(s.keys, vk);
    }
    return;
  }
  LPARAM lp = 1 | (static_cast<LPARAM>(e.ch) << 16);
  if (e.extended) lp |= 1L << 24;
  if (alt) lp |= 1L << 29;
  if (!pressed) lp |= 1L << 30;  // the key was down before this message
  if (!down) lp |= static_cast<LPARAM>(1UL << 31);
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  post(target, msg, vk, lp, now, s.cursorPos);
}

void charEvent(const platform::HostEvent& e, DWORD now) {
  State& s = S();
  HWND target = Get(s.focus) ? s.focus : Get(s.active);
  if (!target || e.ch == 0) return;
  post(target, WM_CHAR, e.ch, 1, now, s.cursorPos);
}

const UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// A button-up that no window gets (its window is disabled under a modal
// dialog, or gone) still ends the press: the button reads as up as if the
// message had been taken, and a capture taken for the press later is known
// to hold none.
void dropMouseEvent(const platform::HostEvent& e, int button) {
  if (e.kind == platform::HostEvent::ButtonUp) S().keys[kButtonVk[button]] &= ~0x80;
  // A press nothing took ends the run of clicks.
  if (e.kind == platform::HostEvent::ButtonDown) S().clickRun = State::ClickRun{};
}

void wheelEvent(const platform::HostEvent& e, DWORD now, POINT screen) {
  State& s = S();
  HWND target = Get(s.focus) ? s.focus : Get(s.active);
  if (!target) return;
  post(target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(mouseKeys(s.asyncKeys)), static_cast<WORD>(e.delta)),
       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), now, screen);
}

// The window under the point of a mouse event no window captures, after
// a press has activated its top-level window and the window has set its
// cursor; null when none takes the event (a disabled owner of a modal
// dialog, a window gone meanwhile, a press the activation ate).
HWND routeFreeMouse(const platform::HostEvent& e, HWND top, POINT screen, UINT base, LRESULT* hit) {
  using K = platform::HostEvent;
  State& s = S();
  // A window disabled as a whole (the owner of a modal dialog) gets no mouse input.
  if (!IsWindowEnabled(top)) return nullptr;
  HWND target = RouteMouse(top, screen, hit);
  if (!target) return nullptr;
  const LPARAM where = MAKELPARAM(static_cast<WORD>(*hit), static_cast<WORD>(base));
  if (e.kind == K::ButtonDown) {
    HWND root = Root(target);
    if (root != s.active || !IsTop(target)) {
      LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), where);
      if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && root != s.active && Get(root)) {
        Activate(root, WA_CLICKACTIVE);
      }
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return nullptr;
    }
  }
  if (!Get(target)) return nullptr;
  if (e.kind != K::ButtonUp) SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), where);
  return Get(target) ? target : nullptr;
}

// Whether a press at `screen` lies within the double-click distance of
// `before`.
bool nearPress(POINT screen, POINT before) {
  return std::abs(screen.x - before.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(screen.y - before.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// The message of a press: a second press close in time and place is a
// double click for classes that ask for them.
UINT pressMessage(HWND target, UINT base, POINT screen, DWORD now) {
  State& s = S();
  DWORD dt = now - s.lastDownTime;
  bool dbl = s.lastDownWnd == target && s.lastDownMsg == base && dt <= GetDoubleClickTime() &&
             nearPress(screen, s.lastDownPt);
  if (dbl && (target->classStyle & CS_DBLCLKS)) {
    s.lastDownWnd = nullptr;
    return base + 2;
  }
  s.lastDownWnd = target;
  s.lastDownMsg = base;
  s.lastDownTime = now;
  s.lastDownPt = screen;
  return base;
}

// The press's place in its run of clicks: the run goes on while presses of
// one button follow each other closely in time and place in one top-level
// window, whichever of its windows each went to.
int clickCount(HWND target, UINT base, POINT screen, DWORD now) {
  State::ClickRun& run = S().clickRun;
  const HWND top = Root(target);
  const bool goesOn = run.count > 0 && run.top == top && run.base == base &&
                      now - run.time <= GetDoubleClickTime() && nearPress(screen, run.pt);
  run.count = goesOn ? run.count + 1 : 1;
  run.top = top;
  run.base = base;
  run.time = now;
  run.pt = screen;
  return run.count;
}

// Queues the client message, or its non-client form outside the client area.
void postMouse(HWND target, UINT msg, LRESULT hit, POINT screen, DWORD now, int clicks) {
  if (hit == HTCLIENT) {
    POINT c = screen;
    ScreenToClient(target, &c);
    post(target, msg, mouseKeys(S().asyncKeys), MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y)), now,
         screen, clicks);
  } else {
    post(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
         MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), now, screen, clicks);
  }
}

void mouseEvent(const platform::HostEvent& e, DWORD now) {
  State& s = S();
  using K = platform::HostEvent;
  static const UINT downMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  int button = std::clamp(e.button, 0, 2);
  if (e.kind == K::ButtonDown) s.asyncKeys[kButtonVk[button]] |= 0x80;
  if (e.kind == K::ButtonUp) s.asyncKeys[kButtonVk[button]] &= ~0x80;
  HWND top = TopLevelOfNative(e.window);
  if (!top) return dropMouseEvent(e, button);
  POINT screen{top->rect.left + e.x, top->rect.top + e.y};
  s.cursorPos = screen;
  if (e.kind == K::Wheel) return wheelEvent(e, now, screen);

  LRESULT hit = HTCLIENT;
  UINT base = e.kind == K::MouseMove ? WM_MOUSEMOVE
              : e.kind == K::ButtonDown ? downMsg[button]
                                        : downMsg[button] + 1;
  HWND target = Get(s.capture) ? s.capture : routeFreeMouse(e, top, screen, base, &hit);
  if (!target) return dropMouseEvent(e, button);
  UINT msg = e.kind == K::ButtonDown ? pressMessage(target, base, screen, now) : base;
  const int clicks = e.kind == K::ButtonDown ? clickCount(target, base, screen, now) : 0;
  s.lastMouseWnd = target;
  postMouse(target, msg, hit, screen, now, clicks);
}

}  // namespace

namespace wnd {

bool PumpHostEvent(int timeoutMs) {
  platform::Host& host = platform::GetHost();
  platform::HostEvent e;
  if (!host.WaitEvent(e, timeoutMs)) return false;
  DWORD now = host.Now();
  using K = platform::HostEvent;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: keyEvent(e, now); break;
    case K::Char: charEvent(e, now); break;
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp:
    case K::Wheel: mouseEvent(e, now); break;
    case K::CloseRequest:
      if (HWND top = TopLevelOfNative(e.window)) PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case K::Moved:
      if (HWND top = TopLevelOfNative(e.window))
        SetWindowPos(top, nullptr, e.x, e.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case K::Resized:
      if (HWND top = TopLevelOfNative(e.window)) {
        // A framed window's limits hold however the host sized it; a size
        // outside them is sent back to the host. A pop-up without a frame
        // (a dropped list, a tip; a thin border is no frame) is sized to its
        // contents and has none.
        SIZE limited{e.width, e.height};
        if (top->style & (WS_DLGFRAME | WS_THICKFRAME)) limited = ClampTrackSize(top, e.width, e.height);
        if (!Get(top)) break;
        SetWindowPos(top, nullptr, 0, 0, limited.cx, limited.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (Get(top) && (limited.cx != e.width || limited.cy != e.height))
          host.MoveNativeWindow(top->native, top->rect.left, top->rect.top, top->rect.right - top->rect.left,
                                top->rect.bottom - top->rect.top);
      }
      break;
    case K::FocusIn:
      if (HWND top = TopLevelOfNative(e.window))
        if (IsWindowEnabled(top)) SetActiveWindow(top);
      break;
    case K::Expose:
      if (HWND top = TopLevelOfNative(e.window))
        MarkDirty(top, RECT{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top});
      break;
    case K::Quit: PostQuitMessage(0); break;
    default: break;
  }
  return true;
}

void UpdateKeyState(const MSG& m) {
  State& s = S();
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
    UINT vk = static_cast<UINT>(m.wParam) & 0xFF;
    bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    bool was = (s.keys[vk] & 0x80) != 0;
    // Pressed now, not down before: a key held as the window got the
    // keyboard comes with its previous state down (bit 30). Alt found held
    // so, its release is no Alt pressed alone: the user pressed it in
    // another window (a box that just closed, one that took the keyboard
    // as it showed) and the menu bar was never his aim.
    const bool pressed = down && !was && !(static_cast<std::uintptr_t>(m.lParam) & (1u << 30));
    if (down && vk == VK_MENU) {
      if (!was) s.altAlone = pressed;
    } else if (down) {
      s.altAlone = false;
    }
    if (down) {
      if (pressed) s.keys[vk] ^= 1;
      s.keys[vk] |= 0x80;
    } else {
      s.keys[vk] &= ~0x80;
    }
    syncGenericKey(s.keys, vk);
  } else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MBUTTONDBLCLK) {
    if (m.message != WM_MOUSEMOVE) s.altAlone = false;
    WPARAM mk = m.wParam;
    auto set = [&](int vk, bool on) { s.keys[vk] = static_cast<BYTE>((on ? 0x80 : 0) | (s.keys[vk] & 1)); };
    set(VK_LBUTTON, mk & MK_LBUTTON);
    set(VK_RBUTTON, mk & MK_RBUTTON);
    set(VK_MBUTTON, mk & MK_MBUTTON);
  }
}

}  // namespace wnd

SHORT GetKeyState(int vk) {
  BYTE k = S().keys[vk & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk) {
  BYTE k = S().asyncKeys[vk & 0xFF];
  return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keys) {
  if (!keys) return FALSE;
  std::copy(std::begin(S().keys), std::end(S().keys), keys);
  return TRUE;
}

// ---- Focus and activation --------------------------------------------------

HWND GetFocus() { return Get(S().focus); }
HWND GetActiveWindow() { return Get(S().active); }
HWND GetForegroundWindow() { return Get(S().active); }
BOOL SetForegroundWindow(HWND hwnd) {
  HWND top = Root(hwnd);
  if (!top) return FALSE;
  // A window a modal loop disabled takes no keys: a box or dialog open
  // over it is what the user meets, so it is the one activated and handed
  // the keyboard, over the window it belongs to.
  HWND taker = KeyTaker(top);
  if (!taker) taker = top;
  const BOOL active = SetActiveWindow(taker) != nullptr || GetActiveWindow() == taker;
  platform::Host& host = platform::GetHost();
  if (Get(top) && top != taker && top->native) host.RaiseNativeWindow(top->native, false);
  if (Get(taker) && taker->native) host.RaiseNativeWindow(taker->native, true);
  return active;
}

// Order of messages when the active window changes: the old window gets
// WM_NCACTIVATE(FALSE) and WM_ACTIVATE(WA_INACTIVE), the focus inside it
// WM_KILLFOCUS; then the new window WM_NCACTIVATE(TRUE) and
// WM_ACTIVATE(WA_ACTIVE), whose default processing gives it the focus.
namespace wnd {
HWND Activate(HWND hwnd, WORD how) {
  State& s = S();
  WindowImpl* w = Get(hwnd);
  HWND old = Get(s.active);
  if (hwnd && !w) return nullptr;
  if (w) w = Root(w);
  if (w == old) return old;
  // Alt pressed while another window was active and let go in this one is
  // no request for this one's menu bar.
  s.altAlone = false;
  ++s.activationSerial;
  // A menu or dropped list serves its window: that window keeps its active
  // caption while the list has the keyboard, and loses it once a third
  // window takes over from the list.
  HWND servedByOld = ServedBy(old);
  if (w) w->activatedFrom = servedByOld ? servedByOld : old;
  HWND servedByNew = ServedBy(w);  // after activatedFrom, which it may read
  if (old) {
    if (servedByOld && servedByOld != w && servedByNew != servedByOld && Get(servedByOld))
      SendMessage(servedByOld, WM_NCACTIVATE, FALSE, 0);
    if (w == nullptr || servedByNew != old) SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->minimized ? 1 : 0), reinterpret_cast<LPARAM>(w));
    HWND f = Get(s.focus);
    if (f && (f == old || IsChild(old, f))) {
      s.focus = nullptr;
      SendMessage(f, WM_KILLFOCUS, 0, 0);
    }
  }
  s.active = w;
  if (w && Get(w)) {
    RaiseTopLevel(w);
    SendMessage(w, WM_NCACTIVATE, TRUE, 0);
    if (Get(w)) SendMessage(w, WM_ACTIVATE, MAKEWPARAM(how, w->minimized ? 1 : 0), reinterpret_cast<LPARAM>(old));
  }
  return old;
}
}  // namespace wnd

HWND SetActiveWindow(HWND hwnd) { return Activate(hwnd, WA_ACTIVE); }

// WM_KILLFOCUS goes to the old window (wParam: the new one) before
// WM_SETFOCUS goes to the new one (wParam: the old one). A window of an
// inactive top-level window activates it first.
HWND SetFocus(HWND hwnd) {
  State& s = S();
  HWND old = Get(s.focus);
  if (!hwnd) {
    if (old) {
      s.focus = nullptr;
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  WindowImpl* w = Get(hwnd);
  if (!w || w->destroying) return nullptr;
  if (w == old) return old;
  HWND root = Root(w);
  if (root != Get(s.active)) {
    SetActiveWindow(root);
    if (!Get(w)) return nullptr;
    old = Get(s.focus);
    if (old == w) return old;
  }
  s.focus = w;
  // Each window holding it remembers where its keyboard was as the focus
  // moves, so that it can give it back after a modal window over it or
  // when a hidden page comes back, however the focus left (disabling the
  // window, say, takes the focus before it is deactivated).
  for (HWND p = w->parent; p; p = p->parent) p->lastFocus = w;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w), 0);
  // The old window's handler may have moved the focus elsewhere already.
  if (Get(w) && s.focus == w) SendMessage(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// ---- Capture ---------------------------------------------------------------

HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = Get(s.capture);
  if (!Get(hwnd)) return old;
  s.capture = hwnd;
  ++s.captureSerial;
  platform::GetHost().CaptureMouse(true);
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  State& s = S();
  HWND old = Get(s.capture);
  s.capture = nullptr;
  platform::GetHost().CaptureMouse(false);
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return Get(S().capture); }

namespace wnd {

void CancelCapture() {
  HWND holder = Get(S().capture);
  if (!holder) return;
  // The default answer releases the capture; a control that tracks the
  // mouse drops what it was tracking.
  SendMessage(holder, WM_CANCELMODE, 0, 0);
  if (Get(S().capture) == holder) ReleaseCapture();
}

// A capture belongs to one press, from its button-down to its button-up.
// A press's handler may open a dialog (a list's double click opens the
// record) and take the capture only once the dialog has closed, when the
// press's button-up has gone by: that capture would wait for a button-up
// that never comes and take the next click meant for another window.
LRESULT DispatchToProc(HWND hwnd, const MSG& msg) {
  UINT vk = 0;
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: vk = VK_LBUTTON; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: vk = VK_RBUTTON; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: vk = VK_MBUTTON; break;
    default: break;
  }
  State& s = S();
  const unsigned taken = s.captureSerial;
  LRESULT r = CallProc(hwnd->proc, hwnd, msg.message, msg.wParam, msg.lParam);
  // The key state follows the messages taken (a dropped button-up counts):
  // a press made of posted messages holds its capture like a real one.
  if (vk && s.captureSerial != taken && Get(s.capture) && !(s.keys[vk] & 0x80)) CancelCapture();
  return r;
}

}  // namespace wnd

// ---- Cursors ---------------------------------------------------------------

namespace {
struct StockCursor {
  WORD id;
  platform::CursorShape shape;
};
const StockCursor kCursors[] = {
    {32512, platform::CursorShape::Arrow},    {32513, platform::CursorShape::IBeam},
    {32514, platform::CursorShape::Wait},     {32515, platform::CursorShape::Cross},
    {32516, platform::CursorShape::UpArrow},  {32642, platform::CursorShape::SizeNWSE},
    {32643, platform::CursorShape::SizeNESW}, {32644, platform::CursorShape::SizeWE},
    {32645, platform::CursorShape::SizeNS},   {32646, platform::CursorShape::SizeAll},
    {32648, platform::CursorShape::No},       {32649, platform::CursorShape::Hand},
    {32650, platform::CursorShape::AppStarting},
};
}  // namespace

// Stock cursors are handles 1..13 (index + 1); others are not known.
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
  for (size_t i = 0; i < std::size(kCursors); ++i)
    if (kCursors[i].id == id) return reinterpret_cast<HCURSOR>(i + 1);
  return nullptr;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x100 + reinterpret_cast<std::uintptr_t>(name) % 0x100));
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.cursor;
  s.cursor = cursor;
  auto i = reinterpret_cast<std::uintptr_t>(cursor);
  if (i >= 1 && i <= std::size(kCursors)) platform::GetHost().SetCursor(kCursors[i - 1].shape);
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

BOOL GetCursorPos(LPPOINT pt) {
  if (!pt) return FALSE;
  *pt = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  S().cursorPos = POINT{x, y};
  return TRUE;
}

int ShowCursor(BOOL show) { return show ? ++S().cursorShow : --S().cursorShow; }

// ---- System ----------------------------------------------------------------

int GetSystemMetrics(int index) {
  platform::Host& host = platform::GetHost();
  int w = host.ScreenWidth(), h = host.ScreenHeight();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return w;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return h;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CYMENU: return 19;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXFULLSCREEN: return w;
    case SM_CYFULLSCREEN: return h - 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXIMIZED: return w + 8;
    case SM_CYMAXIMIZED: return h + 8;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMONITORS: return 1;
    case SM_DBCSENABLED:
    case SM_MENUDROPALIGNMENT:
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT, LPVOID pv, UINT) {
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pv) return FALSE;
      *static_cast<RECT*>(pv) = RECT{0, 0, platform::GetHost().ScreenWidth(), platform::GetHost().ScreenHeight()};
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 3;
      return TRUE;
    default: return FALSE;
  }
}

UINT GetDoubleClickTime() { return 500; }

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (!platform::SetSysColorTable(count, indices, colors)) return FALSE;
  for (HWND top : wnd::TopLevelOrder()) SendMessage(top, WM_SYSCOLORCHANGE, 0, 0);
  InvalidateRect(nullptr, nullptr, TRUE);
  return TRUE;
}

BOOL MessageBeep(UINT type) {
  platform::GetHost().Beep(type);
  return TRUE;
}

void Beep(DWORD, DWORD) { platform::GetHost().Beep(0xFFFFFFFFu); }
