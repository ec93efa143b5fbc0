// Window classes, creation and destruction, the window tree, text, styles,
// window data, position and visibility.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/window/DefaultPlace.h"
#include "platform/window/CtlDefs.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/window/MenuBar.h"
#include "platform/window/Painting.h"
#include "platform/window/WindowImpl.h"

namespace wnd {
// Defined with CWnd: attaches the object being created, and forgets the
// C++ objects of a destroyed window.
void AttachCreating(HWND hwnd);
void ForgetObjects(HWND hwnd);
}  // namespace wnd

namespace wnd {

// The state is a function-local static, built on first use, so the live sets, class table, focus,
// capture and caret are the same for whoever calls.
State& S() {
  static State s;
  return s;
}

// A handle is the address of its record, so it is looked up among the live windows before anyone
// dereferences it. Null and destroyed windows both give null. A message handler may destroy the
// window it is called for, which is why so many functions here call Get again after SendMessage.
WindowImpl* Get(HWND hwnd) {
  if (!hwnd) return nullptr;
  return S().liveLookup.count(hwnd) ? hwnd : nullptr;
}

// Climbs parent links only, not owner links, so an owned dialog is its own root. A top-level
// window returns itself and a dead handle returns null.
HWND Root(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  while (w && !IsTop(w)) w = w->parent;
  return w;
}

// Gives the window's top-left corner within the surface of its top-level window. A child's rect is
// relative to its parent's client area, so each step adds the child's place and then the parent's
// client origin. A child at left 10 in a top-level window whose client area starts at 4 gives 14.
// A top-level window gives 0, 0.
POINT SurfaceOffset(HWND hwnd) {
  POINT p{0, 0};
  WindowImpl* w = Get(hwnd);
  while (w && !IsTop(w)) {
    p.x += w->rect.left;
    p.y += w->rect.top;
    w = w->parent;
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

// A window counts as shown only when it and each parent up to the top-level window have
// WS_VISIBLE. The owner is not consulted. For a dead handle the loop does not run at all, so the
// last line has to turn that case into false.
bool Shown(HWND hwnd) {
  for (WindowImpl* w = Get(hwnd); w; w = IsTop(w) ? nullptr : w->parent)
    if (!(w->style & WS_VISIBLE) || w->dead) return false;
  return Get(hwnd) != nullptr;
}

// The size comes from rect but the corner from SurfaceOffset, so a top-level window standing at
// 100, 50 on the screen with a size of 300 by 200 gives 0, 0, 300, 200.
RECT WindowRectInSurface(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  POINT o = SurfaceOffset(hwnd);
  return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
}

// Cuts the client area down by the client area of each parent in turn and at last by the top-level
// window's full size. Overlapping siblings are not subtracted. A hidden window, or one clipped
// away entirely, gives an empty rectangle at 0, 0.
RECT VisibleClientInSurface(HWND hwnd) {
  RECT none{0, 0, 0, 0};
  if (!Shown(hwnd)) return none;
  WindowImpl* w = Get(hwnd);
  POINT o = SurfaceOffset(hwnd);
  RECT r{o.x + w->client.left, o.y + w->client.top, o.x + w->client.right, o.y + w->client.bottom};
  for (WindowImpl* p = IsTop(w) ? nullptr : w->parent; p; p = IsTop(p) ? nullptr : p->parent) {
    POINT po = SurfaceOffset(p);
    RECT pc{po.x + p->client.left, po.y + p->client.top, po.x + p->client.right, po.y + p->client.bottom};
    if (!IntersectRect(&r, &r, &pc)) return none;
  }
  WindowImpl* top = Root(hwnd);
  RECT whole{0, 0, top->rect.right - top->rect.left, top->rect.bottom - top->rect.top};
  if (!IntersectRect(&r, &r, &whole)) return none;
  return r;
}

}  // namespace wnd

using namespace wnd;

namespace {

// Class names are compared without regard to case, and this makes the key for that. Null becomes
// an empty string. The cast to unsigned char matters because tolower is undefined for negative
// values, which plain char can hold.
std::string lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The standard control classes exist without anyone registering them: a
// lookup that misses registers them (idempotently) and looks again. The
// registration itself looks its names up, hence the guard.
const WindowClassRec* findClass(LPCSTR name) {
  static bool registering = false;
  if (!name) return nullptr;
  State& s = S();
  std::string key = lower(name);
  auto it = s.classes.find(key);
  if (it == s.classes.end() && !registering) {
    registering = true;
    RegisterControlClasses();
    registering = false;
    it = s.classes.find(key);
  }
  // The pointer aims at the record inside the class table, so it must not be kept past the
  // unregistering of that class.
  return it == s.classes.end() ? nullptr : &it->second;
}

// Menus, dropped lists and tips serve another window and must never take
// its focus; other pop-ups (dialogs, message boxes) are ordinary owned windows.
platform::NativeKind NativeKindOf(const std::string& className, DWORD style, DWORD exStyle) {
  std::string c = lower(className.c_str());
  if (c == "#32768" || c == lower(WC_COMBOLBOX) || c == "tooltips_class32") return platform::NativeKind::Transient;
  if (!(style & WS_POPUP)) return platform::NativeKind::Normal;
  // WS_CAPTION is made of two bits, one of them shared with WS_BORDER, so the whole mask is
  // compared: a tool window pop-up with a mere border is still transient, while one with a full
  // caption falls through to Dialog.
  if ((exStyle & WS_EX_TOOLWINDOW) && (style & WS_CAPTION) != WS_CAPTION) return platform::NativeKind::Transient;
  return platform::NativeKind::Dialog;
}

// Only the parent's list changes; w->parent keeps its value. Top-level windows stand in no child
// list, so there is nothing to remove for them.
void unlinkFromParent(WindowImpl* w) {
  if (w->parent && !IsTop(w)) {
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
  }
}

// The area a window covered in its parent (or nothing for a top-level
// window) must be repainted when it goes away or moves.
void exposeParentArea(WindowImpl* w, const RECT& windowRectInParent) {
  if (IsTop(w) || !w->parent) return;
  RECT r = windowRectInParent;
  InvalidateWindow(w->parent, RegionData(r), true, true);
}

// Tells the parent, then its parent, up to and including the top-level window. A window with
// WS_EX_NOPARENTNOTIFY sends nothing about itself; an ancestor with that style still hears the
// message but passes it no further. The handlers may destroy w, so callers check it again
// afterwards.
void sendParentNotify(WindowImpl* w, UINT event) {
  if (IsTop(w) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  for (WindowImpl* p = w->parent; p; p = IsTop(p) ? nullptr : p->parent) {
    SendMessage(p, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(w->id)),
                reinterpret_cast<LPARAM>(w));
    if (p->exStyle & WS_EX_NOPARENTNOTIFY) break;
  }
}


// WM_DESTROY goes to the parent before its children, so a parent's handler can still read its
// controls. The child list is copied because handlers may change it, and children that went
// meanwhile are skipped.
void sendDestroy(WindowImpl* w) {
  SendMessage(w, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    if (Get(c)) sendDestroy(c);
}

// Works in the opposite order to sendDestroy: the children are finished first, while the parent
// record they unlink themselves from still exists. Afterwards no shared state may point at w,
// since Release can free it at the end.
void ncDestroy(WindowImpl* w) {
  std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    if (Get(c)) ncDestroy(c);
  State& s = S();
  // Timers, capture, caret and queued messages of the window go with it.
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [w](const Timer& t) { return t.hwnd == w; }),
                 s.timers.end());
  if (s.capture == w) {
    s.capture = nullptr;
    platform::GetHost().CaptureMouse(false);
  }
  if (s.caret.owner == w) DestroyCaret();
  if (s.lastMouseWnd == w) s.lastMouseWnd = nullptr;
  if (s.lastDownWnd == w) s.lastDownWnd = nullptr;
  if (s.clickRun.top == w) s.clickRun = State::ClickRun{};
  // Sent while the window is still in the live sets and its C++ objects are still attached, so the
  // handler can use the handle as usual. ForgetObjects and the removal from the sets must come
  // after it.
  SendMessage(w, WM_NCDESTROY, 0, 0);
  // A top-level window's menu bar goes with it.
  if (IsTop(w) && w->menu) {
    DestroyMenu(w->menu);
    w->menu = nullptr;
  }
  ForgetObjects(w);
  s.live.erase(w);
  s.liveLookup.erase(w);
  // Release frees nothing that is not marked dead. If calls is not zero at that point the record
  // outlives this function, already unreachable through Get.
  w->dead = true;
  if (IsTop(w)) DropSurface(w);
  unlinkFromParent(w);
  w->children.clear();
  Release(w);
}

}  // namespace

namespace wnd {
// Finds the ordinary window a menu, list or tip works for: the first owner up the chain that is
// not transient itself, or else the window it was activated from. For a submenu owned by a menu
// owned by a frame the answer is the frame. A window that is not transient gets null.
HWND ServedBy(HWND popup) {
  WindowImpl* p = Get(popup);
  auto transient = [](WindowImpl* w) {
    return IsTop(w) && NativeKindOf(w->className, w->style, w->exStyle) == platform::NativeKind::Transient;
  };
  if (!p || !transient(p)) return nullptr;
  for (WindowImpl* o = Get(p->owner); o; o = Get(o->owner))
    if (!transient(o)) return o;
  WindowImpl* from = Get(p->activatedFrom);
  return from && !transient(from) ? from : nullptr;
}

// An enabled window is returned at once, and null stays null. The except window is passed over
// while searching, so that a window about to go is not picked. If a disabled window owns nothing
// suitable the result is null.
HWND KeyTaker(HWND window, HWND except) {
  // A window a modal loop disabled passes the keys up to the shown window
  // it owns, topmost first (never a menu, list or tip), until one can take
  // them: the modal box or dialog on top. The walk goes up the owner chain,
  // so it ends.
  HWND taker = Get(window);
  while (taker && !IsWindowEnabled(taker)) {
    HWND over = nullptr;
    for (HWND h : TopLevelOrder())
      if (h != except && h->owner == taker && Shown(h) && !h->destroying &&
          NativeKindOf(h->className, h->style, h->exStyle) != platform::NativeKind::Transient) {
        over = h;
        break;
      }
    taker = over;
  }
  return taker;
}

// Picks who becomes active when a window closes or hides: its owner, else the window it served,
// else the one it was activated from. The first that is live, shown and not the leaving window
// wins. KeyTaker then swaps a disabled heir for the modal window above it, so the result may be
// null even when an heir was found.
HWND ActivationHeir(HWND leaving) {
  WindowImpl* w = Get(leaving);
  if (!w) return nullptr;
  auto candidate = [w](HWND h) { return h && h != w && Get(h) && Shown(h); };
  HWND heir = nullptr;
  if (candidate(w->owner)) heir = w->owner;
  else if (HWND served = ServedBy(w); candidate(served)) heir = served;
  else if (candidate(w->activatedFrom)) heir = w->activatedFrom;
  return KeyTaker(heir, w);
}

// Reads the record directly and not through Get, because a dead window has already left the
// lookup. Both conditions are needed: deleting while calls is above zero would pull the record
// from under a call still using it.
void Release(HWND hwnd) {
  if (hwnd && hwnd->dead && hwnd->calls == 0) delete hwnd;
}
}  // namespace wnd

// ---- Classes ---------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  // Zero means failure: no name, an empty name, or a name already registered in any mix of upper
  // and lower case.
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
  std::string key = lower(wc->lpszClassName);
  State& s = S();
  if (s.classes.count(key)) return 0;
  WindowClassRec& rec = s.classes[key];
  rec.name = wc->lpszClassName;
  rec.wc = *wc;
  // The copied structure still points at the caller's string, which may not last, so it is turned
  // to the name the record owns.
  rec.wc.lpszClassName = rec.name.c_str();
  // With this default in place each window can take its procedure from the class without testing
  // for null.
  if (!rec.wc.lpfnWndProc) rec.wc.lpfnWndProc = DefWindowProc;
  rec.instance = wc->hInstance;
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

// Refuses while a live window of the class exists, because the class record would be gone for
// anything that looks it up by that window's class name. The instance plays no part in the match.
BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  std::string key = lower(className);
  State& s = S();
  auto it = s.classes.find(key);
  if (it == s.classes.end()) return FALSE;
  for (HWND h : s.live)
    if (lower(h->className.c_str()) == key) return FALSE;  // still in use
  s.classes.erase(it);
  return TRUE;
}

// A null out is allowed and merely asks whether the class exists. The lookup goes through
// findClass, so asking for a standard control registers those classes if needed.
BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
  const WindowClassRec* rec = findClass(className);
  if (!rec) return FALSE;
  if (out) *out = rec->wc;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
  WindowImpl* w = Get(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // maxCount includes the closing zero: a class named Button read with maxCount 4 leaves "But" in
  // the buffer and returns 3.
  int n = std::min<int>(static_cast<int>(w->className.size()), maxCount - 1);
  std::memcpy(buffer, w->className.data(), n);
  buffer[n] = 0;
  return n;
}

// Reads the copies the window took from its class at creation, not the class record, so the answer
// does not depend on the class still being registered. An index not handled here gives 0.
LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  WindowImpl* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCL_STYLE: return w->classStyle;
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(w->classCursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(w->classBrush);
    default: return 0;
  }
}

// The value has to go to two places: into each live window of the class, since each holds its own
// copy, and into the class record, from which later windows copy. The result is the value this
// window had before.
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowImpl* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetClassLongPtr(hwnd, index);
  // The class's windows share the change, as the class record is shared.
  auto it = S().classes.find(lower(w->className.c_str()));
  for (HWND h : S().live) {
    if (lower(h->className.c_str()) != lower(w->className.c_str())) continue;
    if (index == GCL_STYLE) h->classStyle = static_cast<UINT>(value);
    if (index == GCLP_HCURSOR) h->classCursor = reinterpret_cast<HCURSOR>(value);
    if (index == GCLP_HBRBACKGROUND) h->classBrush = reinterpret_cast<HBRUSH>(value);
  }
  if (it != S().classes.end()) {
    if (index == GCL_STYLE) it->second.wc.style = static_cast<UINT>(value);
    if (index == GCLP_HCURSOR) it->second.wc.hCursor = reinterpret_cast<HCURSOR>(value);
    if (index == GCLP_HBRBACKGROUND) it->second.wc.hbrBackground = reinterpret_cast<HBRUSH>(value);
  }
  return old;
}

// ---- Creation --------------------------------------------------------------

RECT DefaultWindowPlace() {
  platform::Host& host = platform::GetHost();
  // Three quarters of the screen from its top-left corner; 1920 by 1080 gives 1440 by 810.
  // Multiplying first matters, as 3 / 4 alone is 0 in integer arithmetic.
  return RECT{0, 0, host.ScreenWidth() * 3 / 4, host.ScreenHeight() * 3 / 4};
}

// Fills the record, puts it among the live windows, makes the native window for a top-level one,
// and only then sends messages: WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE and the parent's notice.
// Showing comes last. Null is returned for an unknown class, for a child without a live parent,
// and when a handler refuses or destroys the window.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  State& s = S();
  const WindowClassRec* cls = findClass(className);
  if (!cls) {
    // AttachCreating is not reached on this path, so the pending entry is cleared here; left set,
    // it would still be waiting when the next window is created.
    s.creating = nullptr;
    return nullptr;
  }
  WindowImpl* parentRec = Get(parent);
  if ((style & WS_CHILD) && !parentRec) {
    s.creating = nullptr;
    return nullptr;
  }
  platform::Host& host = platform::GetHost();
  auto* w = new WindowImpl;
  w->className = cls->name;
  w->classStyle = cls->wc.style;
  w->classBrush = cls->wc.hbrBackground;
  w->classCursor = cls->wc.hCursor;
  w->proc = cls->wc.lpfnWndProc;
  // WS_VISIBLE is held back until the end, so the creation messages run on a hidden window and
  // ShowWindow later sees a real change from hidden to shown.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->text = windowName ? windowName : "";
  w->instance = instance;
  // The extra bytes start as zero, and a negative count in the class is taken as none.
  w->extra.assign(static_cast<size_t>(std::max(0, cls->wc.cbWndExtra)), 0);
  if (style & WS_CHILD) {
    w->parent = parentRec;
    // For a child the menu argument carries the control's id, the number GetDlgItem searches for;
    // only a top-level window takes it as a menu.
    w->id = reinterpret_cast<UINT_PTR>(menu);
    parentRec->children.push_back(w);  // new children go to the bottom: tab order is creation order
  } else {
    // An owner is always stored as a top-level window: naming a button as the parent of a dialog
    // makes the button's top-level window the owner. The walks along owner links count on this.
    w->owner = parentRec ? Root(parentRec) : nullptr;
    w->menu = menu;
  }
  const RECT byDefault = DefaultWindowPlace();
  // CW_USEDEFAULT in x replaces y as well, whatever y holds, and below the same value in width
  // replaces the height.
  if (x == CW_USEDEFAULT) x = byDefault.left, y = byDefault.top;
  if (width == CW_USEDEFAULT) {
    width = byDefault.right - byDefault.left;
    height = byDefault.bottom - byDefault.top;
  }
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // A stand-by value covering the whole window; RecalcClient sets the real client area once
  // WM_NCCREATE has been accepted.
  w->client = RECT{0, 0, std::max(0, width), std::max(0, height)};
  // Must come before the first message: Get rejects a handle it does not find, so a handler
  // calling back with its own window would get nothing done.
  s.live.insert(w);
  s.liveLookup.insert(w);
  if (IsTop(w)) {
    platform::NativeWindowDesc d;
    d.x = x;
    d.y = y;
    // The native window is at least one pixel each way, while rect keeps the zero size that was
    // asked for.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.caption = w->text;
    d.kind = NativeKindOf(cls->name, style, exStyle);
    d.owner = w->owner ? w->owner->native : 0;
    host.SetClient(&HostClientOfLayer());
    w->native = host.CreateNativeWindow(d);
    EnsureSurface(w);
  }
  AttachCreating(w);

  // The members are filled by position, with height before width and y before x. Most of them are
  // plain integers, so a swapped pair would compile without complaint.
  CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                  windowName, cls->name.c_str(), exStyle};
  // The result is dropped on purpose: the call is made for its WM_GETMINMAXINFO, which a top-level
  // window receives ahead of WM_NCCREATE.
  if (IsTop(w)) MinMaxInfo(w);
  w->created = true;
  if (!SendMessage(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(w);
    return nullptr;
  }
  RecalcClient(w);
  // The two creation messages refuse in different ways: WM_NCCREATE by answering zero, WM_CREATE
  // by answering -1. A zero from WM_CREATE means go on.
  if (SendMessage(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  if (!Get(w)) return nullptr;
  SendMessage(w, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                         static_cast<WORD>(w->client.bottom - w->client.top)));
  SendMessage(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                                        static_cast<WORD>(w->rect.top + w->client.top)));
  if (!Get(w)) return nullptr;
  sendParentNotify(w, WM_CREATE);
  if (!Get(w)) return nullptr;
  // A top-level window goes through ShowWindow, which raises, shows and activates it. A child only
  // gets the style bit and a repaint, without WM_SHOWWINDOW.
  if (style & WS_VISIBLE) {
    if (IsTop(w)) ShowWindow(w, SW_SHOW);
    else {
      w->style |= WS_VISIBLE;
      InvalidateAll(w, true);
    }
  }
  if (style & WS_MAXIMIZE) w->maximized = true;
  return Get(w);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Takes a window down in a fixed order: owned windows, the parent's notice, hiding, focus,
// capture, activation, WM_DESTROY through the tree, the native window and lastly the records. The
// destroying flag makes a second call from one of the handlers return FALSE instead of starting
// over.
BOOL DestroyWindow(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  State& s = S();
  // Owned windows go first.
  if (IsTop(w)) {
    // Collected first and destroyed afterwards, because each DestroyWindow removes entries from
    // the live set being walked.
    std::vector<HWND> owned;
    for (HWND h : s.live)
      if (IsTop(h) && h->owner == w) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
  }
  sendParentNotify(w, WM_DESTROY);
  // A handler may have finished the window off already. That is what the caller wanted, so the
  // answer is TRUE.
  if (!Get(w)) return TRUE;
  if (w->style & WS_VISIBLE) {
    if (IsTop(w)) {
      platform::GetHost().ShowNativeWindow(w->native, false);
    } else {
      // The bit is cleared before the parent's area is invalidated, so the window is already
      // hidden when that area is painted again.
      w->style &= ~WS_VISIBLE;
      exposeParentArea(w, w->rect);
    }
  }
  // The focus leaves the dying windows; an active top-level window hands
  // activation to its owner.
  if (s.focus && (s.focus == w || IsChild(w, s.focus))) {
    HWND old = s.focus;
    // Cleared before WM_KILLFOCUS is sent, so that a handler asking for the focus does not find
    // the dying window.
    s.focus = nullptr;
    SendMessage(old, WM_KILLFOCUS, 0, 0);
  }
  if (s.capture && (s.capture == w || IsChild(w, s.capture))) ReleaseCapture();
  if (s.active == w) {
    // The heir is chosen before the messages because WM_ACTIVATE names it in lParam. The active
    // window is then cleared before the heir is activated, as the dying one has already been told
    // that it is inactive.
    HWND next = ActivationHeir(w);
    SendMessage(w, WM_NCACTIVATE, FALSE, 0);
    SendMessage(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(next));
    s.active = nullptr;
    if (next) SetActiveWindow(next);
  }
  if (!Get(w)) return TRUE;
  sendDestroy(w);
  if (!Get(w)) return TRUE;
  if (IsTop(w) && w->native) {
    // The surface may be over the native window's pixels, which go with it.
    DropSurface(w);
    platform::GetHost().DestroyNativeWindow(w->native);
    w->native = 0;
  }
  ncDestroy(w);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) != nullptr; }

// Follows parent links to any depth. A window is not its own child, and an owned pop-up is not a
// child of its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!Get(parent) || !w) return FALSE;
  for (WindowImpl* p = IsTop(w) ? nullptr : w->parent; p; p = IsTop(p) ? nullptr : p->parent)
    if (p == parent) return TRUE;
  return FALSE;
}

// A child gives its parent and a pop-up its owner. Any other top-level window gives null even if
// it has an owner, which GetWindow with GW_OWNER would still report.
HWND GetParent(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w) return nullptr;
  if (!IsTop(w)) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  WindowImpl* w = Get(hwnd);
  if (!w) return nullptr;
  WindowImpl* np = Get(newParent);
  HWND old = GetParent(hwnd);
  if (IsTop(w)) {
    if (!np) return old;
    // A top-level window cannot become a child here: its surface and native
    // window would have to go. Only the owner changes.
    w->owner = Root(np);
    return old;
  }
  // Moving a window below itself or one of its own descendants would close the parent links into a
  // ring, and the upward walks such as Root would never end.
  if (!np || np == w || IsChild(w, np)) return nullptr;
  bool vis = (w->style & WS_VISIBLE) != 0;
  if (vis) exposeParentArea(w, w->rect);
  unlinkFromParent(w);
  w->parent = np;
  // A moved child goes to the front, which is the top of the z-order, whereas a newly created one
  // is added at the bottom.
  np->children.insert(np->children.begin(), w);
  if (vis) InvalidateAll(w, true);
  return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowImpl* w = Get(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return IsTop(w) ? nullptr : w->parent;
    case GA_ROOT: return Root(w);
    // Goes on from the root along the owner links, so for a message box owned by a dialog owned by
    // the main frame the answer is the frame.
    case GA_ROOTOWNER: {
      HWND r = Root(w);
      while (r->owner) r = r->owner;
      return r;
    }
    default: return nullptr;
  }
}

namespace {
// Top-level windows in z-order (topmost first).
std::vector<HWND>& topLevels() {
  // This stored order may hold windows that are gone and lack ones just created. Read it through
  // topOrder, which puts both right.
  static std::vector<HWND> order;
  return order;
}
// Keeps the stored order without dead windows, adds live top-level windows it does not know yet at
// the bottom, and stores the result back. Callers get a copy, so they can run handlers that change
// the order while they walk it.
std::vector<HWND> topOrder() {
  auto& order = topLevels();
  std::vector<HWND> out;
  for (HWND h : order)
    if (Get(h)) out.push_back(h);
  for (HWND h : S().live)
    if (IsTop(h) && std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  order = out;
  return out;
}
// Calls itself for the owned windows, so that whole chains move together. With C, A, B from the
// top and B owned by A, raising A gives A, C, B, and raising B after it gives B, A, C.
void raiseTop(HWND h) {
  std::vector<HWND> order = topOrder();
  order.erase(std::remove(order.begin(), order.end(), h), order.end());
  // Owned windows stay above their owner: raise the owner, then them.
  order.insert(order.begin(), h);
  topLevels() = order;
  std::vector<HWND> owned;
  for (HWND o : order)
    if (o != h && o->owner == h) owned.push_back(o);
  for (HWND o : owned) raiseTop(o);
}
}  // namespace

namespace wnd {
std::vector<HWND> TopLevelOrder() { return topOrder(); }
void RaiseTopLevel(HWND h) { raiseTop(h); }
}  // namespace wnd

HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowImpl* w = Get(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return IsTop(w) ? w->owner : nullptr;
  // Both lists run from topmost to bottom, so GW_HWNDNEXT moves down and GW_HWNDPREV up. Either
  // gives null at its end.
  std::vector<HWND> sibs = IsTop(w) ? topOrder() : w->parent->children;
  auto it = std::find(sibs.begin(), sibs.end(), w);
  if (it == sibs.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return sibs.front();
    case GW_HWNDLAST: return sibs.back();
    case GW_HWNDNEXT: return it + 1 == sibs.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sibs.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) {
    auto order = topOrder();
    return order.empty() ? nullptr : order.front();
  }
  return GetWindow(hwnd, GW_CHILD);
}

// The desktop has no window record here; null stands for it, which is also how GetTopWindow and
// MapWindowPoints take a null handle.
HWND GetDesktopWindow() { return nullptr; }

// Looks at direct children only. If several share an id, the one highest in the z-order is found.
HWND GetDlgItem(HWND parent, int id) {
  WindowImpl* p = Get(parent);
  if (!p) return nullptr;
  for (HWND c : p->children)
    if (static_cast<int>(c->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  return w && !IsTop(w) ? static_cast<int>(w->id) : 0;
}

// A null argument matches anything. The class is compared without regard to case but the title
// exactly, against the stored text and without sending WM_GETTEXT. Of several matches the topmost
// wins.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (HWND h : topOrder()) {
    if (className && lower(className) != lower(h->className.c_str())) continue;
    if (windowName && h->text != windowName) continue;
    return h;
  }
  return nullptr;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  const auto order = topOrder();
  for (HWND w : order) {
    if (!Get(w)) continue;  // destroyed by an earlier callback
    if (!proc(w, lParam)) return FALSE;
  }
  return TRUE;
}

// Visits each child and then everything below it before going on to the next sibling, working on a
// copy of the list so that the callback may destroy windows.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  WindowImpl* p = Get(parent);
  if (!p || !proc) return FALSE;
  std::vector<HWND> kids = p->children;
  for (HWND c : kids) {
    if (!Get(c)) continue;
    if (!proc(c, lParam)) return FALSE;
    // The nested call also answers FALSE when the callback has destroyed c itself, which must not
    // end the walk. So only a c that is still alive and still has children stops it.
    if (!EnumChildWindows(c, proc, lParam) && Get(c) && !c->children.empty()) return FALSE;
  }
  return TRUE;
}

// ---- Text, styles, data ----------------------------------------------------

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!Get(hwnd)) return FALSE;
  // The text travels as a message, so a control with its own idea of text can handle it. Null is
  // sent as an empty string.
  return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!Get(hwnd) || !buffer || maxCount <= 0) return 0;
  // Emptied beforehand, so the caller has a terminated string even if the handler writes nothing.
  buffer[0] = 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                      reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace wnd {
std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  // One byte more than the length for the closing zero, which the resize below cuts off again: a
  // text of 5 characters is read through 6 bytes. A dead window gives an empty string.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowText(hwnd, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(0, n)));
  return s;
}
}  // namespace wnd

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  WindowImpl* w = Get(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(IsTop(w) ? w->owner : w->parent);
    // The cast to LONG keeps the sign, so a style with WS_POPUP, the top bit, comes back as a
    // negative number. Test its bits rather than its size.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    default:
      // An index from zero up is a byte offset into the extra bytes, and the whole value must fit:
      // with 16 bytes and an 8-byte LONG_PTR, offset 8 is the last that works and 9 gives 0.
      // memcpy is used because the offset need not be aligned.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowImpl* w = Get(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is ignored, so the window keeps one that messages can be sent to.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
      // Reduced to a top-level window, as at creation. For a child this index changes nothing;
      // SetParent moves children.
      if (IsTop(w)) w->owner = Root(Get(reinterpret_cast<HWND>(value)));
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // The handler of WM_STYLECHANGING gets a pointer to this record and may alter styleNew, so
      // the style is taken from it only after the message. Nothing here recomputes the client area
      // or repaints; a caller changing frame bits follows up with SetWindowPos and
      // SWP_FRAMECHANGED.
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      WPARAM which = static_cast<WPARAM>(static_cast<LONG>(index));
      SendMessage(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
      if (!Get(w)) return old;
      (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
      SendMessage(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
      break;
    }
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size())
        std::memcpy(w->extra.data() + index, &value, sizeof value);
      else
        return 0;
  }
  return old;
}

LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtr(hwnd, index)); }
// Styles pass through DWORD so that a set top bit is not spread over the upper half of a wider
// LONG_PTR. Other values keep their sign, so a negative number stays negative.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  WindowImpl* w = Get(hwnd);
  if (!w || !name) return FALSE;
  // Setting a name again replaces the old value. Only the handle is stored: neither replacing nor
  // RemoveProp frees what it refers to, so that remains the caller's business.
  w->props[name] = data;
  return TRUE;
}
HANDLE GetProp(HWND hwnd, LPCSTR name) {
  WindowImpl* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(name);
  return it == w->props.end() ? nullptr : it->second;
}
HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  WindowImpl* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(name);
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

// ---- Position and visibility -----------------------------------------------

BOOL ShowWindow(HWND hwnd, int cmd) {
  WindowImpl* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  bool show = cmd != SW_HIDE;
  // Activation is left alone only when hiding and for the three commands that show without
  // activating.
  bool activate = show && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
  if (IsTop(w)) {
    bool wasMax = w->maximized, wasMin = w->minimized;
    if (cmd == SW_SHOWMAXIMIZED) w->maximized = true, w->minimized = false;
    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) w->minimized = true;
    if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) w->maximized = w->minimized = false;
    if (w->maximized != wasMax || w->minimized != wasMin) {
      if (w->maximized) {
        platform::Host& host = platform::GetHost();
        SetWindowPos(w, nullptr, 0, 0, host.ScreenWidth(), host.ScreenHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
      }
      SendMessage(w, WM_SIZE, w->maximized ? SIZE_MAXIMIZED : (w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED),
                  MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                             static_cast<WORD>(w->client.bottom - w->client.top)));
      if (!Get(w)) return wasVisible;
    }
  }
  // Nothing to change: showing a visible top-level window still activates it, but WM_SHOWWINDOW is
  // not sent. The result tells whether the window was visible before, not whether the call worked.
  if (show == static_cast<bool>(wasVisible)) {
    if (show && activate && IsTop(w)) SetActiveWindow(w);
    return wasVisible;
  }
  SendMessage(w, WM_SHOWWINDOW, show, 0);
  if (!Get(w)) return wasVisible;
  if (show) {
    w->style |= WS_VISIBLE;
    if (IsTop(w)) {
      raiseTop(w);
      platform::GetHost().ShowNativeWindow(w->native, true);
    }
    InvalidateAll(w, true);
    if (activate && IsTop(w)) SetActiveWindow(w);
  } else {
    State& s = S();
    if (s.focus && (s.focus == w || IsChild(w, s.focus))) {
      // A hidden window keeps no focus: it goes to the parent.
      SetFocus(IsTop(w) ? nullptr : w->parent);
    }
    w->style &= ~WS_VISIBLE;
    if (IsTop(w)) {
      platform::GetHost().ShowNativeWindow(w->native, false);
      if (s.active == w) {
        // With an heir, activating it takes care of the change. Without one the window has to be
        // told here that it is inactive, and no window is active afterwards.
        if (HWND next = ActivationHeir(w)) SetActiveWindow(next);
        else {
          SendMessage(w, WM_NCACTIVATE, FALSE, 0);
          SendMessage(w, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
          s.active = nullptr;
        }
      }
    } else {
      exposeParentArea(w, w->rect);
    }
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return Shown(hwnd) ? TRUE : FALSE; }
BOOL IsIconic(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  return w && IsTop(w) && w->minimized;
}
BOOL IsZoomed(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  return w && IsTop(w) && w->maximized;
}

// Returns whether the window was disabled before the call, so enabling a disabled one gives TRUE.
// If the state is already as asked, no WM_ENABLE is sent and focus and capture stay as they are.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowImpl* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (static_cast<bool>(enable) == !wasDisabled) return wasDisabled;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    State& s = S();
    if (s.focus && (s.focus == w || IsChild(w, s.focus))) {
      // The keyboard must not die with the control: the focus goes to the
      // top-level window, whose handler (a dialog's) passes it on to the next
      // control that can take it; only a disabled top level keeps none.
      HWND root = Root(w);
      if (root && root != w && !(root->style & WS_DISABLED)) SetFocus(root);
      else SetFocus(nullptr);
    }
    // A press held in the window (a list tracking the mouse) cannot go on
    // while it takes no input: the owner of a modal dialog disabled as the
    // dialog starts leaves no capture to its controls.
    if (s.capture && (s.capture == w || IsChild(w, s.capture))) CancelCapture();
  }
  SendMessage(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  // Looks at the window's own bit only; a control in a disabled dialog still reports enabled.
  return w && !(w->style & WS_DISABLED);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Settles the wanted place, lets the window adjust it, then applies z-order, position, client
// area, repainting and visibility in that order, and finally reports the result. Coordinates are
// on the screen for a top-level window and in the parent's client area for a child.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowImpl* w = Get(hwnd);
  if (!w) return FALSE;
  WINDOWPOS pos{w, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) pos.x = w->rect.left, pos.y = w->rect.top;
  if (flags & SWP_NOSIZE) pos.cx = w->rect.right - w->rect.left, pos.cy = w->rect.bottom - w->rect.top;
  // A sizable frame keeps the limits its window sets, whoever sizes it.
  if (IsTop(w) && (w->style & WS_THICKFRAME) && !(flags & SWP_NOSIZE)) {
    // Done before WM_WINDOWPOSCHANGING, so that handler sees the limited size and has the last
    // word on it.
    SIZE limited = ClampTrackSize(w, pos.cx, pos.cy);
    if (!Get(w)) return FALSE;
    pos.cx = limited.cx;
    pos.cy = limited.cy;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    // The handler may write to pos, so place and size are read from pos, not from the arguments,
    // from here on.
    SendMessage(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!Get(w)) return FALSE;
  }
  pos.cx = std::max(0, pos.cx);
  pos.cy = std::max(0, pos.cy);
  RECT old = w->rect;
  RECT oldClient = w->client;
  RECT nr{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  bool moved = nr.left != old.left || nr.top != old.top;
  bool sized = (nr.right - nr.left) != (old.right - old.left) || (nr.bottom - nr.top) != (old.bottom - old.top);
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (!(flags & SWP_NOZORDER)) {
    if (IsTop(w)) {
      raiseTop(w);
    } else {
      auto& sib = w->parent->children;
      sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
      if (insertAfter == HWND_BOTTOM) sib.push_back(w);
      else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST || !insertAfter)
        sib.insert(sib.begin(), w);
      else {
        auto it = std::find(sib.begin(), sib.end(), insertAfter);
        // The window goes directly below insertAfter: with A, B, C from the top, placing C after A
        // gives A, C, B. If insertAfter is not a sibling, the window ends at the bottom.
        sib.insert(it == sib.end() ? sib.end() : it + 1, w);
      }
      if (visible && !(flags & SWP_NOREDRAW)) InvalidateAll(w, true);
    }
  }
  if (moved || sized) {
    if (visible && !(flags & SWP_NOREDRAW)) exposeParentArea(w, old);
    w->rect = nr;
    if (IsTop(w)) {
      platform::GetHost().MoveNativeWindow(w->native, nr.left, nr.top, std::max(1L, static_cast<long>(pos.cx)),
                                           std::max(1L, static_cast<long>(pos.cy)));
      // The surface depends on the size alone, so a mere move keeps it.
      if (sized) EnsureSurface(w);
    }
  }
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    RecalcClient(w);
    if (visible && !(flags & SWP_NOREDRAW)) {
      // A top-level window that only moved keeps its pixels, as its surface moves with it. A child
      // is drawn on the shared surface of its top-level window, so even a move means painting it
      // again at the new place.
      bool redrawAll = IsTop(w) ? sized : true;
      if ((w->classStyle & (CS_HREDRAW | CS_VREDRAW)) && sized) redrawAll = true;
      if (redrawAll || (flags & SWP_FRAMECHANGED)) InvalidateAll(w, true);
      else if (sized) {
        // Only what growing uncovered needs painting.
        RECT c{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
        RegionData grown = RegionData::Combine(
            RegionData(c), RegionData(RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top}),
            RGN_DIFF);
        if (!grown.IsEmpty()) InvalidateWindow(w, grown, true, true);
        w->ncPaint = true;
      }
    }
  }
  // Visibility changes last, so a window being shown appears at its new place and size.
  if (flags & SWP_SHOWWINDOW) ShowWindow(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(w, SW_HIDE);
  if (!Get(w)) return TRUE;
  if (moved || sized || !(flags & SWP_NOZORDER)) {
    // Read again from the window because the show and hide handlers may have moved it since; the
    // message then reports where it really is.
    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->rect.right - w->rect.left;
    pos.cy = w->rect.bottom - w->rect.top;
    SendMessage(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w) return FALSE;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // For a child the call above only puts it before its siblings; activation is for top-level
  // windows that are shown.
  if (IsTop(w) && Shown(w)) SetActiveWindow(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  WindowImpl* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

namespace {
// The top-level window's rect is in screen coordinates, so adding the offset within its surface
// gives the corner: a window at offset 14, 30 in a top-level one at 100, 50 starts at 114, 80. The
// window must be live, as Root is used unchecked.
POINT screenOrigin(WindowImpl* w) {  // window's top-left corner on the screen
  WindowImpl* top = Root(w);
  POINT o = SurfaceOffset(w);
  return POINT{top->rect.left + o.x, top->rect.top + o.y};
}
}  // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  WindowImpl* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  POINT o = screenOrigin(w);
  *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  WindowImpl* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = screenOrigin(w);
  pt->x += o.x + w->client.left;
  pt->y += o.y + w->client.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  WindowImpl* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = screenOrigin(w);
  pt->x -= o.x + w->client.left;
  pt->y -= o.y + w->client.top;
  return TRUE;
}

// Turns both client origins into screen points and adds their difference to each point; a null
// window means the screen itself. From an origin of 110, 80 to one of 100, 50 each point gains 10,
// 30. The same shift is returned with x in the low word, so 0 can mean either no shift or a dead
// window.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientToScreen(from, &a)) return 0;
  if (to && !ClientToScreen(to, &b)) return 0;
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; pts && i < count; ++i) pts[i].x += dx, pts[i].y += dy;
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The point is in the parent's client coordinates. Outside the client area the answer is null;
// inside it, the topmost direct child that the flags do not skip, or the parent itself if there is
// none.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  WindowImpl* p = Get(parent);
  if (!p) return nullptr;
  RECT c{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&c, pt)) return nullptr;
  for (HWND ch : p->children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(ch->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (ch->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (ch->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&ch->rect, pt)) return ch;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

namespace wnd {
// The deepest shown window under a point of a top-level window (window
// coordinates of that top-level window); disabled windows pass the point
// to their parent.
HWND DeepestAt(HWND top, POINT p) {
  WindowImpl* w = Get(top);
  if (!w) return nullptr;
  HWND found = w;
  POINT local{p.x - w->client.left, p.y - w->client.top};
  for (;;) {
    HWND next = nullptr;
    RECT c{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    // A point on the frame or scroll bars of w is outside its client area, so the search ends and
    // w itself is the answer.
    if (!PtInRect(&c, local)) break;
    for (HWND ch : w->children) {
      if (!(ch->style & WS_VISIBLE) || (ch->exStyle & WS_EX_TRANSPARENT)) continue;
      if (PtInRect(&ch->rect, local)) {
        next = ch;
        break;
      }
    }
    if (!next || (next->style & WS_DISABLED)) break;
    // Carries the point into the child's own client coordinates: 50, 40 with a child at 30, 20
    // whose client area starts at 2, 2 becomes 18, 18.
    local.x -= next->rect.left + next->client.left;
    local.y -= next->rect.top + next->client.top;
    w = next;
    found = next;
  }
  return found;
}

// Looks for what lies under a child that let the point through, among the siblings below it only,
// and falls back to the parent. The child must be live and not top-level, which RouteMouse checks
// before calling.
HWND UnderTransparent(HWND child, POINT screen) {
  WindowImpl* parent = Get(child)->parent;
  POINT local = screen;
  ScreenToClient(parent, &local);
  auto& kids = parent->children;
  auto it = std::find(kids.begin(), kids.end(), child);
  if (it == kids.end()) return parent;
  for (++it; it != kids.end(); ++it) {
    HWND ch = *it;
    if (!(ch->style & WS_VISIBLE) || (ch->exStyle & WS_EX_TRANSPARENT) || !PtInRect(&ch->rect, local)) continue;
    // A disabled window below stops the search as it would at the top: its
    // parent takes the click.
    if (ch->style & WS_DISABLED) return parent;
    // DeepestAt works from any window, given a point measured from that window's own corner, hence
    // the subtraction.
    return DeepestAt(ch, POINT{local.x - ch->rect.left, local.y - ch->rect.top});
  }
  return parent;
}
}  // namespace wnd

namespace wnd {
HWND RouteMouse(HWND top, POINT screen, LRESULT* hit) {
  HWND target = DeepestAt(top, POINT{screen.x - top->rect.left, screen.y - top->rect.top});
  LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  LRESULT h = target ? SendMessage(target, WM_NCHITTEST, 0, at) : HTNOWHERE;
  // A target answering HTTRANSPARENT passes the point to a sibling below it or to its parent. A
  // top-level window ends the search even if it answers the same.
  while (h == HTTRANSPARENT && Get(target) && !IsTop(target)) {
    target = UnderTransparent(target, screen);
    h = SendMessage(target, WM_NCHITTEST, 0, at);
  }
  if (hit) *hit = h;
  // The hit-test handler may have destroyed the target, and then the caller gets null.
  return Get(target);
}
}  // namespace wnd

HWND WindowFromPoint(POINT pt) {
  for (HWND top : topOrder()) {
    if (!Shown(top) || !PtInRect(&top->rect, pt)) continue;
    return RouteMouse(top, pt, nullptr);
  }
  return nullptr;
}

// ---- Non-client metrics ----------------------------------------------------

namespace wnd {
MINMAXINFO MinMaxInfo(HWND hwnd) {
  platform::Host& host = platform::GetHost();
  MINMAXINFO mmi{};
  // The defaults are filled in before the message, so a handler needs to change only the limits it
  // cares about and the rest stay usable. The handler may also destroy the window, which
  // ClampTrackSize's caller checks for.
  mmi.ptMaxSize = POINT{host.ScreenWidth(), host.ScreenHeight()};
  mmi.ptMaxPosition = POINT{0, 0};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{host.ScreenWidth(), host.ScreenHeight()};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  return mmi;
}

SIZE ClampTrackSize(HWND hwnd, int cx, int cy) {
  MINMAXINFO mmi = MinMaxInfo(hwnd);
  // The upper limit is lifted to at least the lower one, because std::clamp is undefined when they
  // cross. The minimum wins then: limits of 200 and 150 give 200.
  auto clamp = [](int v, LONG lo, LONG hi) { return static_cast<LONG>(std::clamp<LONG>(v, lo, std::max(lo, hi))); };
  return SIZE{clamp(cx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), clamp(cy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y)};
}

// The caption bar in window coordinates, without the line below it.
RECT CaptionRect(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w || (w->style & WS_CAPTION) != WS_CAPTION) return RECT{0, 0, 0, 0};
  // Scroll bars and edge styles are masked out so that the left width is the bare outer border,
  // which is where the caption starts on three sides.
  RECT f = FrameOf(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false,
                   false);
  int b = f.left;
  return RECT{b, b, std::max<int>(b, (w->rect.right - w->rect.left) - b), b + GetSystemMetrics(SM_CYCAPTION) - 1};
}

RECT CloseBoxRect(HWND hwnd) {
  WindowImpl* w = Get(hwnd);
  if (!w || !(w->style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
  RECT cap = CaptionRect(hwnd);
  if (IsRectEmpty(&cap)) return cap;
  // The box keeps two pixels from the top, bottom and right of the caption and is two wider than
  // high: a caption of 18 gives a box 16 wide and 14 high.
  int bh = cap.bottom - cap.top - 4;
  int bw = bh + 2;
  return RECT{cap.right - 2 - bw, cap.top + 2, cap.right - 2, cap.top + 2 + bh};
}

// Frame widths of a window of the given styles: left/top/right/bottom.
RECT FrameOf(DWORD style, DWORD exStyle, bool top, bool menu) {
  RECT f{0, 0, 0, 0};
  int b = 0;
  // Only one border kind counts, the heaviest first, while the edge styles add to it. WS_CAPTION
  // contains the WS_DLGFRAME bit, so a captioned window without a sizing frame gets the dialog
  // frame's width.
  if (style & WS_THICKFRAME) b = GetSystemMetrics(SM_CXFRAME);
  else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) b = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER) b = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) b += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) b += 1;
  f = RECT{b, b, b, b};
  if ((style & WS_CAPTION) == WS_CAPTION) f.top += GetSystemMetrics(SM_CYCAPTION);
  if (top && menu) f.top += GetSystemMetrics(SM_CYMENU);
  if (style & WS_VSCROLL) f.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) f.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return f;
}
}  // namespace wnd

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Scroll bars are left out, so a window that has them needs extra room from the caller, and a
  // menu counts only for a window without WS_CHILD. With frame widths of 4, 22, 4, 4 a client area
  // of 0, 0, 200, 100 becomes -4, -22, 204, 104.
  RECT f = FrameOf(style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, !(style & WS_CHILD), menu != 0);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
