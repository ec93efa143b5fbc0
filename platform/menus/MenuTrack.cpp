// Showing menus: pop-up menus as owned top-level windows, the menu bar in a
// top-level window's frame, and the modal loop that tracks both with the
// mouse and the keyboard.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/HelpInfo.h"
#include "platform/gfx/Dc.h"
#include "platform/dialogs/DlgManager.h"
#include "platform/gfx/GdiObject.h"
#include "platform/host/Host.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuImpl.h"
#include "platform/gfx/SysColors.h"
#include "platform/window/WindowImpl.h"

namespace {

// This is the class name Windows itself uses for menu windows. registerPopupClass() registers it
// here with PopupProc as its window procedure.
constexpr const char* kPopupClass = "#32768";
constexpr int kBorder = 3;      // pop-up frame: raised edge and one pixel
constexpr int kCheckCol = 18;   // left column of check marks
constexpr int kArrowCol = 18;   // right column of sub-menu arrows
constexpr int kSeparator = 9;

HFONT menuFont() { return DialogFont("MS Sans Serif", 8); }

// Text without the access-key marks, as measured.
std::string plain(const std::string& s) {
  // Drops each mark and keeps the character after it: "E&xit" gives "Exit" and "A&&B" gives "A&B".
  // A lone "&" at the very end marks nothing and is kept.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// A memory DC with the menu font selected for as long as the object lives. The destructor puts the
// old font back before the dc member is destroyed.
struct Measure {
  CDC dc;
  CFont* old = nullptr;
  Measure() {
    dc.CreateCompatibleDC(nullptr);
    old = dc.SelectObject(CFont::FromHandle(menuFont()));
  }
  ~Measure() { dc.SelectObject(old); }
  int width(const std::string& s) {
    std::string p = plain(s);
    return dc.GetTextExtent(p.c_str(), static_cast<int>(p.size())).cx;
  }
  int height() {
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    return tm.tmHeight;
  }
};

// Measured on the first call and then kept for the life of the process, so a later font change has
// no effect. A font 12 pixels high gives the minimum of 17, one 16 pixels high gives 20.
int itemHeight() {
  static int h = [] {
    Measure m;
    return std::max(17, m.height() + 4);
  }();
  return h;
}

void splitTab(const std::string& text, std::string* left, std::string* right) {
  // Only the first tab splits: "&Open\tCtrl+O" gives "&Open" and "Ctrl+O". Without a tab the whole
  // text goes left and right is empty, which showPopup() and PopupProc() take to mean no
  // accelerator column.
  size_t tab = text.find('\t');
  *left = tab == std::string::npos ? text : text.substr(0, tab);
  *right = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// ---- Menu bar geometry ---------------------------------------------------------

RECT barRectInWindow(HWND h) {
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
  RECT wr;
  GetWindowRect(h, &wr);
  // Scroll bars and client edges are masked out because they lie inside the area below the bar and
  // must not shift it. The bar is then the SM_CYMENU strip ending at the frame's top inset: with
  // an inset of 42 and a menu height of 19 it runs from 23 to 42, relative to the window's corner.
  RECT f = wnd::FrameOf(style & ~(WS_VSCROLL | WS_HSCROLL), ex & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), true, true);
  return RECT{f.left, f.top - GetSystemMetrics(SM_CYMENU), (wr.right - wr.left) - f.right, f.top};
}

// Item rectangles of the bar in window coordinates.
std::vector<RECT> barItems(HWND h, HMENU menu) {
  // One rectangle for each menu item, in the same order, so an index here is also a position in
  // the menu. Items sit side by side in a single row with 14 pixels added to each text: starting
  // at x = 4, a text 20 wide takes 4 to 38 and the next item begins at 38.
  std::vector<RECT> out;
  MenuImpl* m = menus::Get(menu);
  if (!m) return out;
  RECT bar = barRectInWindow(h);
  Measure ms;
  int x = bar.left;
  for (const MenuItemRec& r : m->items) {
    int w = ms.width(r.text) + 14;
    out.push_back(RECT{x, bar.top + 1, x + w, bar.bottom - 1});
    x += w;
  }
  return out;
}

// ---- The tracker ---------------------------------------------------------------

struct Level {
  // One open menu in the chain being tracked. Level 0 is the bar or the first pop-up, and each
  // further level was opened from the selected item of the one before it. A sel of -1 means
  // nothing is selected; items runs parallel to the menu's own items, separators included.
  HMENU menu = nullptr;
  HWND wnd = nullptr;  // null: the menu bar
  int sel = -1;
  std::vector<RECT> items;  // screen coordinates
  RECT frame{0, 0, 0, 0};   // screen coordinates
};

class Tracker;
// Lets the painting code, which is handed just a window, find the selection to draw. Null while no
// menu is tracked.
Tracker* g_active = nullptr;

// Call StartPopup() or StartBar() first, then Run(), then AskHelp(). Run() needs a level to exist,
// because key() takes levels.size() - 1 as the current one. levels grows and shrinks as pop-ups
// open and close, and its last entry is the one that receives the keys.
class Tracker {
 public:
  // The tracker in use draws the selection of the bar and its pop-ups.
  Tracker(HWND owner, HWND bar, UINT flags) : owner_(owner), barWnd_(bar), flags_(flags), prev_(g_active) {
    g_active = this;
  }
  // Hands painting back to the tracker that was active before, so nested trackers must end in
  // reverse order of creation, as local objects do.
  ~Tracker() { g_active = prev_; }
  Tracker(const Tracker&) = delete;
  Tracker& operator=(const Tracker&) = delete;

  std::vector<Level> levels;

  // Starts on a pop-up at a screen point.
  void StartPopup(HMENU menu, int x, int y) {
    Level l;
    l.menu = menu;
    levels.push_back(l);
    showPopup(levels.size() - 1, POINT{x, y}, flags_, 0);
  }

  // Starts on the bar, with item `index` selected (its pop-up open when asked).
  void StartBar(HMENU menu, int index, bool open, bool selectFirst) {
    Level l;
    l.menu = menu;
    RECT wr;
    GetWindowRect(barWnd_, &wr);
    // Bar rectangles come in window coordinates but are stored in screen coordinates, since hit()
    // compares them with MSG::pt.
    for (RECT r : barItems(barWnd_, menu)) {
      OffsetRect(&r, wr.left, wr.top);
      l.items.push_back(r);
    }
    RECT bar = barRectInWindow(barWnd_);
    OffsetRect(&bar, wr.left, wr.top);
    l.frame = bar;
    levels.push_back(l);
    // The selection has to be made first: openSub() opens whatever item the level has selected.
    select(0, index);
    if (open) openSub(0, selectFirst);
  }

  UINT Run() {
    // wParam is TRUE for a free pop-up menu and FALSE for one tracked from a menu bar.
    SendMessage(owner_, WM_ENTERMENULOOP, barWnd_ == nullptr, 0);
    platform::Host& host = platform::GetHost();
    int idleRounds = 0;
    // The menu belongs to the window active as it opened. A box or dialog
    // that takes the activation meanwhile (opened by a message this loop
    // passes on, or another window the user went to) ends it: the bar
    // would else stay selected once the box has gone, taking the keys
    // meant for the window until a click.
    const unsigned activation = wnd::S().activationSerial;
    while (!done_) {
      if (wnd::S().activationSerial != activation) break;
      MSG m;
      // Looks without removing first, because a press that should reach the window below must
      // still be in the queue when the loop ends.
      if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && pressPassesThrough(m)) {
        // Left in the queue: the window under the pointer takes the click.
        done_ = true;
        break;
      }
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        idleRounds = 0;
        if (m.message == WM_QUIT) {
          // The quit message was taken from the queue here, so it is posted again for the outer
          // message loop, which would otherwise keep running.
          PostQuitMessage(static_cast<int>(m.wParam));
          done_ = true;
          break;
        }
        // Keys and mouse messages are used up here and never dispatched, so no window acts on them
        // while the menu is up. Other messages go on as usual, among them the WM_PAINT of the
        // pop-ups themselves.
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) key(m);
        else if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                 (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
          mouse(m);
        else DispatchMessage(&m);
        continue;
      }
      if (!IsWindow(owner_)) break;
      // With the queue empty, an interactive host sleeps until the next message. Any other host is
      // asked for the choice through respond(), which also ends the loop.
      if (host.Interactive()) {
        WaitMessage();
        continue;
      }
      if (++idleRounds > 3) break;
      respond();
    }
    while (!levels.empty()) closeLast();
    // Flags of 0xFFFF with a null menu are the standard signal that the menu has closed, on which
    // an owner can clear its status text.
    SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(owner_, WM_EXITMENULOOP, barWnd_ == nullptr, 0);
    // Redrawn after the levels are gone, so that IsBarSelected() returns false and the highlight
    // disappears.
    if (barWnd_ && IsWindow(barWnd_)) DrawMenuBar(barWnd_);
    return chosen_;
  }

  // F1 ended the menu over an item: the owner is sent WM_HELP naming it.
  void AskHelp() const {
    // F1 ends the loop without setting chosen_, so one run yields a help request or a command, not
    // both.
    if (!helpAsked_ || !IsWindow(owner_)) return;
    HELPINFO info;
    info.iContextType = HELPINFO_MENUITEM;
    info.iCtrlId = static_cast<int>(helpItem_);
    info.hItemHandle = helpMenu_;
    GetCursorPos(&info.MousePos);
    SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  }

  bool IsBarSelected(HWND h, size_t index) const {
    return barWnd_ == h && !levels.empty() && !levels[0].wnd && levels[0].sel == static_cast<int>(index);
  }

  // The pointer goes into levels and holds only until a level is opened or closed.
  const Level* LevelOf(HWND popup) const {
    for (const Level& l : levels)
      if (l.wnd == popup) return &l;
    return nullptr;
  }

 private:
  HWND owner_;
  HWND barWnd_;
  UINT flags_;
  Tracker* prev_;
  bool done_ = false;
  UINT chosen_ = 0;
  bool helpAsked_ = false;
  UINT helpItem_ = 0;
  HMENU helpMenu_ = nullptr;

  // Returns null for an index of -1, so callers can pass a level's sel without checking it first.
  MenuItemRec* item(size_t level, int index) {
    if (level >= levels.size() || index < 0) return nullptr;
    return menus::Find(levels[level].menu, static_cast<UINT>(index), MF_BYPOSITION);
  }

  void redraw(size_t level) {
    if (level >= levels.size()) return;
    if (levels[level].wnd) {
      InvalidateRect(levels[level].wnd, nullptr, FALSE);
      UpdateWindow(levels[level].wnd);
    } else if (barWnd_) {
      DrawMenuBar(barWnd_);
    }
  }

  void select(size_t level, int index) {
    // Stopping when nothing changes keeps mouse moves within one item from repainting and from
    // sending WM_MENUSELECT again.
    if (level >= levels.size() || levels[level].sel == index) return;
    levels[level].sel = index;
    redraw(level);
    if (MenuItemRec* r = item(level, index)) {
      // WM_MENUSELECT identifies an item that opens a pop-up by its position and any other item by
      // its command id.
      UINT id = (r->flags & MF_POPUP) ? static_cast<UINT>(index) : r->id;
      SendMessage(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(r->flags | MF_HILITE)),
                  reinterpret_cast<LPARAM>(levels[level].menu));
    }
  }

  void showPopup(size_t level, POINT at, UINT align, int parentIndex) {
    Level& l = levels[level];
    // Sent before anything is measured, since the owner may check, gray, rename, add or remove
    // items in response, and the size must fit the result.
    SendMessage(owner_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(l.menu),
                MAKELPARAM(static_cast<WORD>(parentIndex), FALSE));
    MenuImpl* m = menus::Get(l.menu);
    if (!m) return;
    Measure ms;
    int textW = 0, accelW = 0, height = 0;
    for (const MenuItemRec& r : m->items) {
      std::string left, right;
      splitTab(r.text, &left, &right);
      textW = std::max(textW, ms.width(left));
      if (!right.empty()) accelW = std::max(accelW, ms.width(right));
      height += (r.flags & MF_SEPARATOR) ? kSeparator : itemHeight();
    }
    // The 16 is the gap between text and accelerator, added only if some item has an accelerator.
    // With texts up to 60 wide and accelerators up to 40 the width is 6 + 18 + 60 + 56 + 18 = 158.
    int width = kBorder * 2 + kCheckCol + textW + (accelW ? 16 + accelW : 0) + kArrowCol;
    height += kBorder * 2;
    int x = at.x, y = at.y;
    // Left and top alignment are zero flags and therefore the fall-through case. For a width of
    // 158 at x = 500, centring gives 421 and right alignment 342.
    if (align & TPM_CENTERALIGN) x -= width / 2;
    else if (align & TPM_RIGHTALIGN) x -= width;
    if (align & TPM_VCENTERALIGN) y -= height / 2;
    else if (align & TPM_BOTTOMALIGN) y -= height;
    platform::Host& host = platform::GetHost();
    // A pop-up that would cross the screen's edge is pushed back rather than flipped: 158 wide at
    // x = 700 on a screen of 800 moves to 642. The outer max wins when the pop-up is larger than
    // the screen, which keeps its top left corner visible.
    x = std::max(0, std::min(x, host.ScreenWidth() - width));
    y = std::max(0, std::min(y, host.ScreenHeight() - height));
    l.frame = RECT{x, y, x + width, y + height};
    l.items.clear();
    int top = y + kBorder;
    for (const MenuItemRec& r : m->items) {
      int h = (r.flags & MF_SEPARATOR) ? kSeparator : itemHeight();
      l.items.push_back(RECT{x + kBorder, top, x + width - kBorder, top + h});
      top += h;
    }
    registerPopupClass();
    HWND root = GetAncestor(owner_, GA_ROOT);
    l.wnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, x, y, width, height, root,
                           nullptr, nullptr, nullptr);
    if (!l.wnd) return;
    // Shown without activation so that the owner stays the active window; a change of activation
    // makes Run() end the menu.
    ShowWindow(l.wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(l.wnd);
  }

  // Opens the pop-up of the selected item of a level.
  void openSub(size_t level, bool selectFirst) {
    while (levels.size() > level + 1) closeLast();
    MenuItemRec* r = item(level, levels[level].sel);
    if (!r || !(r->flags & MF_POPUP) || (r->flags & (MF_GRAYED | MF_DISABLED))) return;
    // This reference outlives the push_back below: Level moves without throwing, so when levels
    // reallocates, the items buffer is handed over and not copied. Giving Level its own copy
    // constructor or destructor would remove that move and leave the reference dangling.
    const RECT& it = levels[level].items[static_cast<size_t>(levels[level].sel)];
    Level l;
    l.menu = r->sub;
    levels.push_back(l);
    // A sub-menu overlaps its parent's frame by kBorder and starts kBorder above the item, which
    // puts its first item level with the parent item: for an item at 103 the pop-up starts at 100
    // and its first item at 103. From the bar, the pop-up hangs directly below it.
    POINT at = levels[level].wnd ? POINT{levels[level].frame.right - kBorder, it.top - kBorder}
                                 : POINT{it.left, it.bottom + 1};
    showPopup(levels.size() - 1, at, TPM_LEFTALIGN | TPM_TOPALIGN, levels[level].sel);
    if (selectFirst) moveSel(levels.size() - 1, +1);
  }

  void closeLast() {
    if (levels.empty()) return;
    // The window may already be gone, for instance destroyed along with its owner, so the handle
    // is tested first.
    if (levels.back().wnd && IsWindow(levels.back().wnd)) DestroyWindow(levels.back().wnd);
    levels.pop_back();
  }

  void moveSel(size_t level, int dir) {
    MenuImpl* m = menus::Get(levels[level].menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int i = levels[level].sel;
    for (int k = 0; k < n; ++k) {
      // Wraps at both ends; the extra + n keeps the remainder from going negative. With three
      // items, +1 from 2 gives 0 and -1 from 0 gives 2. With no selection, +1 starts at the first
      // item and -1 at the last. Separators are passed over but grayed items are not, and the loop
      // takes at most n steps.
      i = i < 0 ? (dir > 0 ? 0 : n - 1) : ((i + dir) % n + n) % n;
      if (!(m->items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) break;
    }
    select(level, i);
  }

  void choose(size_t level, int index) {
    // The common end of Enter, an access key and a mouse release. An item with a pop-up opens it,
    // a grayed item leaves the menu as it is, and any other item sets chosen_ and ends the loop.
    MenuItemRec* r = item(level, index);
    if (!r || (r->flags & MF_SEPARATOR)) return;
    if (r->flags & MF_POPUP) {
      select(level, index);
      openSub(level, true);
      return;
    }
    if (r->flags & (MF_GRAYED | MF_DISABLED)) return;
    chosen_ = r->id;
    done_ = true;
  }

  void barStep(int dir) {
    // Remembered before the pop-ups close, so that stepping along the bar opens the neighbour's
    // pop-up only if one was open already.
    bool wasOpen = levels.size() > 1;
    while (levels.size() > 1) closeLast();
    moveSel(0, dir);
    if (wasOpen) openSub(0, true);
  }

  void key(const MSG& m) {
    // Keys go to the deepest level. That is the bar only while no pop-up is open, because pop-ups
    // are stacked above it.
    size_t cur = levels.size() - 1;
    bool curIsBar = !levels[cur].wnd;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      switch (m.wParam) {
        case VK_UP:
        case VK_DOWN:
          if (curIsBar) {
            if (levels[cur].sel >= 0) openSub(cur, true);
          } else {
            moveSel(cur, m.wParam == VK_DOWN ? +1 : -1);
          }
          return;
        case VK_LEFT:
          if (curIsBar) barStep(-1);
          else if (levels.size() > (barWnd_ ? 2u : 1u)) closeLast();
          else if (barWnd_) barStep(-1);
          return;
        case VK_RIGHT: {
          MenuItemRec* r = curIsBar ? nullptr : item(cur, levels[cur].sel);
          if (curIsBar) barStep(+1);
          else if (r && (r->flags & MF_POPUP)) openSub(cur, true);
          else if (barWnd_) barStep(+1);
          return;
        }
        case VK_RETURN:
          if (curIsBar) openSub(cur, true);
          else choose(cur, levels[cur].sel);
          return;
        case VK_ESCAPE:
          // Escape goes back one level at a time. From a pop-up under the bar, the first press
          // leaves the bar selected and a second ends the menu.
          if (levels.size() == 1) done_ = true;
          else closeLast();
          return;
        case VK_MENU:
        case VK_F10:
          done_ = true;
          return;
        case VK_F1:
          // Help on the item highlighted, asked once the menu has closed
          // (a box the help shows would else end it under the user).
          if (MenuItemRec* r = curIsBar ? nullptr : item(cur, levels[cur].sel);
              r && !(r->flags & MF_SEPARATOR)) {
            helpAsked_ = true;
            helpItem_ = (r->flags & MF_POPUP) ? 0 : r->id;
            helpMenu_ = levels[cur].menu;
            done_ = true;
          }
          return;
        default: break;
      }
      // Posts the character for this key as WM_CHAR or WM_SYSCHAR, which Run() brings back to the
      // access-key search below. The navigation keys have returned before this point.
      TranslateMessage(&m);
      return;
    }
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      unsigned char ch = static_cast<unsigned char>(m.wParam);
      if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
      MenuImpl* menu = menus::Get(levels[cur].menu);
      if (!menu) return;
      // The first item with a matching access key wins, even if a later one shares the letter. On
      // the bar it opens the pop-up; in a pop-up it acts like Enter.
      for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menus::AccessKey(menu->items[i].text) != ch) continue;
        select(cur, static_cast<int>(i));
        if (curIsBar) openSub(cur, true);
        else choose(cur, static_cast<int>(i));
        return;
      }
      MessageBeep(0);
    }
  }

  // With no pop-up open (one closed by Escape, or the bar entered by Alt or
  // F10) nothing shows that a press could dismiss: a press outside the bar
  // ends the menu mode and still does what it points at, as a tool bar
  // button's click. With a pop-up open the press only closes the menu.
  bool pressPassesThrough(const MSG& m) {
    if (!barWnd_ || levels.size() != 1) return false;
    UINT msg = m.message;
    // Non-client mouse messages are numbered in the same order as the client ones, so a fixed
    // shift maps them: WM_NCLBUTTONDOWN, 0xA1, becomes 0x201, WM_LBUTTONDOWN. The position needs
    // no change, as MSG::pt is in screen coordinates for both.
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_LBUTTONDBLCLK && msg != WM_RBUTTONDBLCLK)
      return false;
    size_t level = 0;
    int index = -1;
    return !hit(m.pt, &level, &index);
  }

  // The level and item under a screen point; false when outside every level.
  bool hit(POINT pt, size_t* level, int* index) {
    // Searches from the deepest level back, so where pop-ups overlap the one opened last is found.
    // On a frame's border the result is true with an index of -1.
    for (size_t l = levels.size(); l-- > 0;) {
      if (!PtInRect(&levels[l].frame, pt)) continue;
      *level = l;
      *index = -1;
      for (size_t i = 0; i < levels[l].items.size(); ++i)
        if (PtInRect(&levels[l].items[i], pt)) *index = static_cast<int>(i);
      return true;
    }
    return false;
  }

  void mouse(const MSG& m) {
    POINT pt = m.pt;
    size_t level = 0;
    int index = -1;
    bool inside = hit(pt, &level, &index);
    UINT msg = m.message;
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    bool isBar = inside && !levels[level].wnd;
    switch (msg) {
      case WM_MOUSEMOVE:
        // Leaving the menu or crossing a border keeps the current selection, so the pointer can
        // travel to a sub-menu without losing it.
        if (!inside || index < 0) return;
        if (isBar) {
          // Moving along the bar switches pop-ups once one is open.
          if (levels.size() > 1 && levels[0].sel != index) {
            while (levels.size() > 1) closeLast();
            select(0, index);
            openSub(0, false);
          }
          return;
        }
        // Moving back onto the item whose sub-menu is open changes nothing. Any other item closes
        // the deeper levels, and its own sub-menu, if it has one, opens at once with nothing
        // selected.
        if (levels[level].sel != index) {
          while (levels.size() > level + 1) closeLast();
          select(level, index);
          if (MenuItemRec* r = item(level, index); r && (r->flags & MF_POPUP)) openSub(level, false);
        }
        return;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
        if (!inside) {
          done_ = true;  // a click elsewhere dismisses the menu
          return;
        }
        if (isBar && index >= 0) {
          // Pressing the bar item whose pop-up is open closes the menu. Presses inside a pop-up do
          // nothing, as the choice is made on release.
          if (levels.size() > 1 && levels[0].sel == index) {
            done_ = true;
            return;
          }
          while (levels.size() > 1) closeLast();
          select(0, index);
          openSub(0, false);
        }
        return;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        // In a free pop-up menu the right button chooses only with TPM_RIGHTBUTTON; under a bar
        // either button does.
        if (msg == WM_RBUTTONUP && barWnd_ == nullptr && !(flags_ & TPM_RIGHTBUTTON)) return;
        if (inside && !isBar && index >= 0) {
          MenuItemRec* r = item(level, index);
          // Releases over the bar are ignored, so its pop-up stays open after a click, while
          // pressing on the bar, dragging to an item and releasing there chooses it.
          if (r && !(r->flags & (MF_POPUP | MF_SEPARATOR))) choose(level, index);
        }
        return;
      default: return;
    }
  }

  std::string itemTexts(HMENU menu) {
    // Joins the raw texts, marks and tabs included: "&Open\tCtrl+O|E&xit". Separators are left
    // out.
    std::string out;
    if (MenuImpl* m = menus::Get(menu))
      for (const MenuItemRec& r : m->items) {
        if (r.flags & MF_SEPARATOR) continue;
        if (!out.empty()) out += "|";
        out += r.text;
      }
    return out;
  }

  void respond() {
    platform::ModalQuestion info;
    info.kind = "menu";
    char caption[256] = {};
    GetWindowText(GetAncestor(owner_, GA_ROOT), caption, sizeof caption);
    info.caption = caption;
    info.text = itemTexts(levels.empty() ? nullptr : levels.back().menu);
    int answer = platform::GetHost().Answer(info);
    // Set before the answer is examined, so the host is asked once and a reply of zero or less
    // closes the menu with no command.
    done_ = true;
    if (answer <= 0 || levels.empty()) return;
    // The answer is a command id, looked up from the root menu down, so it may name an item in a
    // sub-menu that was never opened. A grayed item is refused, as it is for the user.
    MenuItemRec* r = menus::Find(levels[0].menu, static_cast<UINT>(answer), MF_BYCOMMAND);
    if (r && !(r->flags & (MF_GRAYED | MF_DISABLED))) chosen_ = r->id;
  }

  static void registerPopupClass() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
  }

  static LRESULT PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
};

void drawCheck(CDC* dc, int x, int y, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  for (int k = 0; k < 3; ++k) {  // a three-pixel-thick tick
    dc->MoveTo(x, y + 2 + k);
    dc->LineTo(x + 2, y + 4 + k);
    dc->LineTo(x + 7, y - 1 + k);
  }
  // The old pen must go back before pen is destroyed, since GDI does not delete an object that is
  // still selected.
  dc->SelectObject(old);
}

void drawArrow(CDC* dc, int x, int y, COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc->SelectObject(&pen);
  // LineTo leaves out its end point, so the columns are 7, 5, 3 and 1 pixels high, forming a
  // triangle centred on y that points right.
  for (int k = 0; k < 4; ++k) {
    dc->MoveTo(x + k, y - 3 + k);
    dc->LineTo(x + k, y + 4 - k);
  }
  dc->SelectObject(old);
}

void drawText(CDC* dc, const std::string& s, RECT r, UINT format, bool grayed, bool selected) {
  // Grayed text gets a light copy one pixel down and to the right, drawn first so that the gray
  // text lies over it and looks engraved. On the selection colour the copy is left out.
  if (grayed && !selected) {
    RECT sh = r;
    OffsetRect(&sh, 1, 1);
    dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(s.c_str(), static_cast<int>(s.size()), &sh, format);
  }
  dc->SetTextColor(grayed ? GetSysColor(COLOR_GRAYTEXT)
                          : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
  dc->DrawText(s.c_str(), static_cast<int>(s.size()), &r, format);
}

LRESULT Tracker::PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // A click must not activate the pop-up, as the change of activation would end Run().
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Reports the background as erased, because WM_PAINT fills the whole client area and a
    // separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(h, &ps);
      CDC* dc = CDC::FromHandle(hdc);
      RECT rc;
      GetClientRect(h, &rc);
      CBrush face(GetSysColor(COLOR_MENU));
      dc->FillRect(&rc, &face);
      RECT edge = rc;
      dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT);
      const Level* l = g_active ? g_active->LevelOf(h) : nullptr;
      MenuImpl* m = l ? menus::Get(l->menu) : nullptr;
      if (m) {
        CFont* oldFont = dc->SelectObject(CFont::FromHandle(menuFont()));
        dc->SetBkMode(TRANSPARENT);
        // Bounded by both lists: the rectangles date from showPopup(), and a message dispatched
        // since then may have changed the number of items.
        for (size_t i = 0; i < m->items.size() && i < l->items.size(); ++i) {
          const MenuItemRec& r = m->items[i];
          RECT ir = l->items[i];
          // Item rectangles are in screen coordinates. The window has no system border, so
          // subtracting the frame's corner gives client coordinates.
          OffsetRect(&ir, -l->frame.left, -l->frame.top);
          if (r.flags & MF_SEPARATOR) {
            // Two one-pixel lines, dark above light, make an engraved rule. In a separator 9 high
            // they fall on rows 3 and 4.
            int y = (ir.top + ir.bottom) / 2 - 1;
            RECT a{ir.left + 1, y, ir.right - 1, y + 1}, b{ir.left + 1, y + 1, ir.right - 1, y + 2};
            CBrush shadow(GetSysColor(COLOR_BTNSHADOW)), light(GetSysColor(COLOR_BTNHIGHLIGHT));
            dc->FillRect(&a, &shadow);
            dc->FillRect(&b, &light);
            continue;
          }
          bool selected = l->sel == static_cast<int>(i);
          bool grayed = (r.flags & (MF_GRAYED | MF_DISABLED)) != 0;
          if (selected) {
            CBrush hi(GetSysColor(COLOR_HIGHLIGHT));
            dc->FillRect(&ir, &hi);
          }
          COLORREF fg = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
          if (r.flags & MF_CHECKED) drawCheck(dc, ir.left + 5, (ir.top + ir.bottom) / 2 - 2, fg);
          if (r.flags & MF_POPUP) drawArrow(dc, ir.right - 10, (ir.top + ir.bottom) / 2, fg);
          std::string left, right;
          splitTab(r.text, &left, &right);
          RECT tr{ir.left + kCheckCol, ir.top, ir.right - kArrowCol, ir.bottom};
          drawText(dc, left, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, grayed, selected);
          // Shares the label's rectangle but is aligned right. DT_NOPREFIX shows an "&" in the
          // accelerator text as it is.
          if (!right.empty()) drawText(dc, right, tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, grayed, selected);
        }
        dc->SelectObject(oldFont);
      }
      EndPaint(h, &ps);
      return 0;
    }
    default: return DefWindowProc(h, msg, wp, lp);
  }
}

// ---- The menu bar in a window's frame ---------------------------------------------

void paintBar(HWND h) {
  HMENU menu = GetMenu(h);
  MenuImpl* m = menus::Get(menu);
  if (!m) return;
  // The bar lies outside the client area, so the DC must cover the whole window; its origin is the
  // window's corner, which barRectInWindow() also measures from.
  HDC hdc = GetWindowDC(h);
  if (!hdc) return;
  CDC* dc = CDC::FromHandle(hdc);
  RECT bar = barRectInWindow(h);
  CBrush face(GetSysColor(COLOR_MENU));
  dc->FillRect(&bar, &face);
  CFont* oldFont = dc->SelectObject(CFont::FromHandle(menuFont()));
  dc->SetBkMode(TRANSPARENT);
  std::vector<RECT> items = barItems(h, menu);
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItemRec& r = m->items[i];
    bool selected = g_active && g_active->IsBarSelected(h, i);
    if (selected) {
      CBrush hi(GetSysColor(COLOR_HIGHLIGHT));
      dc->FillRect(&items[i], &hi);
    }
    drawText(dc, r.text, items[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE, (r.flags & (MF_GRAYED | MF_DISABLED)) != 0,
             selected);
  }
  dc->SelectObject(oldFont);
  ReleaseDC(h, hdc);
}

// A menu opened from the keyboard shows its first item selected, so that
// Enter chooses it; one opened by the mouse waits for the pointer.
UINT trackBar(HWND frame, int index, bool open, bool byKey) {
  HMENU menu = GetMenu(frame);
  if (!menus::Get(menu) || GetMenuItemCount(menu) <= 0) return 0;
  // Sent before StartBar() lays out the items, so changes the frame makes to them in response are
  // measured.
  SendMessage(frame, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  Tracker t(frame, frame, 0);
  t.StartBar(menu, index, open, byKey);
  UINT cmd = t.Run();
  // Posted, not sent, so the command runs from the caller's message loop after the tracker is
  // gone, and a dialog it opens does not run inside the menu loop.
  if (cmd) PostMessage(frame, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 0), 0);
  t.AskHelp();
  return cmd;
}

}  // namespace

// ---- Public functions ---------------------------------------------------------------

BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowImpl* w = wnd::Get(hwnd);
  // Child windows have no menu bar; in Win32 the same slot holds a child's control id. A null menu
  // is accepted and removes the bar. The previous menu is not destroyed here and stays with the
  // caller.
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (menu && !menus::Get(menu)) return FALSE;
  // The window layer's frame handling draws and tracks the bar.
  w->menu = menu;
  // Adding or removing the bar changes the height of the frame, and SWP_FRAMECHANGED has the
  // client area worked out again without moving or resizing the window.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  WindowImpl* w = wnd::Get(hwnd);
  return w && !(w->style & WS_CHILD) && menus::Get(w->menu) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!GetMenu(hwnd)) return FALSE;
  paintBar(hwnd);
  return TRUE;
}

namespace menus {

void PaintBar(HWND frame) { paintBar(frame); }

void ClickBar(HWND frame, POINT screen) {
  HMENU menu = GetMenu(frame);
  if (!menu) return;
  RECT wr;
  GetWindowRect(frame, &wr);
  std::vector<RECT> items = barItems(frame, menu);
  for (size_t i = 0; i < items.size(); ++i) {
    RECT r = items[i];
    OffsetRect(&r, wr.left, wr.top);
    if (PtInRect(&r, screen)) {
      // Returns only when the menu has closed. A press on the bar to the right of the last item
      // matches no rectangle and starts nothing.
      trackBar(frame, static_cast<int>(i), true, false);
      return;
    }
  }
}

bool KeyMenu(HWND frame, unsigned char ch) {
  if (!GetMenu(frame) || !IsWindowEnabled(frame)) return false;
  // A zero character selects the first bar item without opening it. Otherwise the character is
  // matched against the access keys, 'f' finding "&File", and that pop-up opens. The result tells
  // the caller whether the key was used.
  if (ch == 0) {
    trackBar(frame, 0, false, true);
    return true;
  }
  if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  MenuImpl* m = menus::Get(GetMenu(frame));
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    if (menus::AccessKey(m->items[i].text) == ch) {
      trackBar(frame, static_cast<int>(i), true, true);
      return true;
    }
  }
  return false;
}

}  // namespace menus

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (!menus::Get(menu) || !IsWindow(owner)) return FALSE;
  Tracker t(owner, nullptr, flags);
  t.StartPopup(menu, x, y);
  UINT cmd = t.Run();
  t.AskHelp();
  // With TPM_RETURNCMD the command id itself is returned and nothing is posted. Otherwise the
  // command goes to the owner and the result says just whether one was chosen. Either way,
  // dismissing the menu gives 0.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(cmd);
  if (cmd) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 0), 0);
  return cmd != 0;
}
