// The SDL2 host on a real X server (Xvfb, skipped where there is none): a
// dialog becomes a real window showing the layer's pixels, and a mouse
// click delivered by SDL presses its button; a common dialog answers keys.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dlg_support.h"
#include "platform/commdlg/FindReplaceDialog.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/GdiObject.h"
#include "platform/gfx/SysColors.h"
#include "platform/host/sdl/SdlScreenPlace.h"
#include "platform/window/WindowImpl.h"
#include "support/Openbox.h"
#include "support/SdlDisplay.h"
#include "support/XServerTest.h"
#include "support/XdoTool.h"

namespace {

using sdl_display::PixelOf;
using sdl_display::PumpFor;

class ClickDialog : public CDialog {
 public:
  ClickDialog() : CDialog(7200) {}
  int clicks = 0;
  void OnPress() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ClickDialog, CDialog)
  ON_BN_CLICKED(101, OnPress)
END_MESSAGE_MAP()

class SizableDialog : public CDialog {
 public:
  SIZE lastSize{0, 0};

 protected:
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override { mmi->ptMinTrackSize = POINT{300, 150}; }
  void OnSize(UINT type, int cx, int cy) override {
    CDialog::OnSize(type, cx, cy);
    lastSize = SIZE{cx, cy};
  }
};

// Counts the find dialog's requests to find the next.
class FindOwner : public CWnd {
 public:
  int findNext = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == RegisterWindowMessage(FINDMSGSTRING)) {
      if (CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lParam); dlg && dlg->FindNext()) ++findNext;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A key pressed and released on a window, as SDL delivers it from the X server.
void pushKey(Uint32 windowId, SDL_Scancode scancode, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = windowId;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

class SdlHost : public sdl_display::XServerTest<false> {};

TEST_F(SdlHost, RealWindowsAnswerClicksKeysAndResizing) {
  {
    std::string error;
    ASSERT_TRUE(AddDialogTemplates(R"(
dialog 7200
  caption "On the display"
  rect 0 0 140 50
  control Button 101 "&Press" 45 18 50 14 WS_TABSTOP
end
)", "sdl", &error)) << error;
    ClickDialog d;
    ASSERT_TRUE(d.Create(7200));
    d.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    d.ShowWindow(SW_SHOW);
    PumpFor(300);
    SDL_Window* win = sdl->Window(wnd::Get(d.m_hWnd)->native);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN);

    // The window shows the layer's pixels: the caption bar's colour.
    SDL_Surface* shown = SDL_GetWindowSurface(win);
    ASSERT_NE(shown, nullptr);
    COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_EQ(PixelOf(shown, 10, 10), caption);

    // A click on the button, as SDL delivers it from the X server.
    RECT wr, br;
    GetWindowRect(d.m_hWnd, &wr);
    GetWindowRect(::GetDlgItem(d.m_hWnd, 101), &br);
    int x = (br.left + br.right) / 2 - wr.left, y = (br.top + br.bottom) / 2 - wr.top;
    Uint32 id = SDL_GetWindowID(win);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      e = SDL_Event{};
      e.type = type;
      e.button.windowID = id;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
    PumpFor(2000, [&] { return d.clicks > 0; });
    EXPECT_EQ(d.clicks, 1);

    // Keys too: the access key through the dialog manager.
    pushKey(id, SDL_SCANCODE_P, SDLK_p);
    PumpFor(2000, [&] { return d.clicks > 1; });
    EXPECT_EQ(d.clicks, 2);
    d.DestroyWindow();
  }
  {
    // A resizable dialog keeps the minimum size it asks for while the user
    // drags its frame, and hears of every new size.
    std::string error;
    ASSERT_TRUE(AddDialogTemplates(R"(
dialog 7201
  caption "Sizable"
  rect 0 0 140 50
  style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
end
)", "sdl", &error)) << error;
    SizableDialog d;
    ASSERT_TRUE(d.Create(7201));
    d.ShowWindow(SW_SHOW);
    PumpFor(200);
    SDL_Window* win = sdl->Window(wnd::Get(d.m_hWnd)->native);
    ASSERT_NE(win, nullptr);
    SDL_SetWindowSize(win, 100, 60);  // as a drag to below the minimum would
    PumpFor(1000, [&] { return d.lastSize.cx == 300 - 2 * GetSystemMetrics(SM_CXFRAME); });
    int w = 0, h = 0;
    SDL_GetWindowSize(win, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 150);
    RECT wr;
    GetWindowRect(d.m_hWnd, &wr);
    EXPECT_EQ(wr.right - wr.left, 300);
    EXPECT_EQ(d.lastSize.cx, 300 - 2 * GetSystemMetrics(SM_CXFRAME));
    d.DestroyWindow();
  }
  {
    // Without a window manager, the keyboard focus goes back to the owner
    // when an owned window closes, instead of to nowhere.
    ClickDialog owner;
    ASSERT_TRUE(owner.Create(7200));
    owner.ShowWindow(SW_SHOW);
    PumpFor(200);
    SDL_Window* ownerWin = sdl->Window(wnd::Get(owner.m_hWnd)->native);
    ClickDialog owned;
    ASSERT_TRUE(owned.Create(7200, &owner));
    owned.ShowWindow(SW_SHOW);
    PumpFor(200);
    SDL_Window* ownedWin = sdl->Window(wnd::Get(owned.m_hWnd)->native);
    ASSERT_NE(ownedWin, nullptr);
    SDL_SetWindowInputFocus(ownedWin);
    PumpFor(1000, [&] { return (SDL_GetWindowFlags(ownedWin) & SDL_WINDOW_INPUT_FOCUS) != 0; });
    ASSERT_TRUE(SDL_GetWindowFlags(ownedWin) & SDL_WINDOW_INPUT_FOCUS);
    owned.DestroyWindow();
    PumpFor(1000, [&] { return (SDL_GetWindowFlags(ownerWin) & SDL_WINDOW_INPUT_FOCUS) != 0; });
    EXPECT_TRUE(SDL_GetWindowFlags(ownerWin) & SDL_WINDOW_INPUT_FOCUS);
    owner.DestroyWindow();
  }
  {
    // A common dialog on the display: Enter in the find dialog, as SDL
    // delivers it, tells the owner to find the next.
    FindOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    auto* find = new CFindReplaceDialog;
    ASSERT_TRUE(find->Create(TRUE, "Dues", nullptr, FR_DOWN, &owner));
    SDL_Window* win = sdl->Window(wnd::Get(find->m_hWnd)->native);
    ASSERT_NE(win, nullptr);
    // The X server's focus events come late on a loaded machine: let it
    // settle on the find dialog first, so that no late focus-in of the
    // owner takes the activation back after the focus is set below.
    PumpFor(300);
    SDL_SetWindowInputFocus(win);
    PumpFor(2000, [&] { return (SDL_GetWindowFlags(win) & SDL_WINDOW_INPUT_FOCUS) != 0; });
    PumpFor(200);
    SetActiveWindow(find->m_hWnd);
    SetFocus(GetDlgItem(find->m_hWnd, edt1));
    PumpFor(100);
    ASSERT_EQ(GetFocus(), GetDlgItem(find->m_hWnd, edt1));
    pushKey(SDL_GetWindowID(win), SDL_SCANCODE_RETURN, SDLK_RETURN);
    PumpFor(2000, [&] { return owner.findNext > 0; });
    EXPECT_EQ(owner.findNext, 1);
    find->DestroyWindow();
    owner.DestroyWindow();
  }
}

}  // namespace

namespace {

// A window's move reported by the X server, as SDL delivers it.
void pushMoved(Uint32 windowId, int x, int y) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_MOVED;
  e.window.windowID = windowId;
  e.window.data1 = x;
  e.window.data2 = y;
  SDL_PushEvent(&e);
}

// Where the X server has the window of this caption: its top left corner on
// the screen and its size; empty when there is none.
RECT PlaceOnServer(const std::string& xdo, const std::string& caption) {
  RECT r{};
  const std::string command = xdo + " search --name '^" + caption + "$' getwindowgeometry --shell 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  int x = 0, y = 0, width = 0, height = 0;
  char line[128];
  while (std::fgets(line, sizeof line, p)) {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
    std::sscanf(line, "WIDTH=%d", &width);
    std::sscanf(line, "HEIGHT=%d", &height);
  }
  pclose(p);
  if (width > 0 && height > 0) r = RECT{x, y, x + width, y + height};
  return r;
}

// X reports the places a window passed through late, on a loaded machine
// after the program has placed it again: a window placed twice quickly
// stays where it was placed last, while a move the program never asked
// for (the user's, through the window manager) is still followed.
TEST_F(SdlHost, AWindowMovedTwiceQuicklyStaysAtItsLastPlace) {
  if (xdo.empty()) GTEST_SKIP() << "no xdotool";
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "Moved", WS_POPUP | WS_VISIBLE, 40, 40, 120, 80, nullptr, nullptr));
  PumpFor(300);
  SDL_Window* win = sdl->Window(wnd::Get(w.m_hWnd)->native);
  ASSERT_NE(win, nullptr);
  const Uint32 id = SDL_GetWindowID(win);
  auto placedAt = [&](int x, int y) {
    RECT r;
    GetWindowRect(w.m_hWnd, &r);
    const RECT server = PlaceOnServer(xdo, "Moved");
    return r.left == x && r.top == y && server.left == x && server.top == y;
  };
  const POINT places[] = {{60, 300}, {400, 90}, {220, 180}};
  for (const POINT& p : places) w.SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpFor(300);
  pushMoved(id, 60, 300);  // the late reports of the places replaced
  pushMoved(id, 400, 90);
  PumpFor(500);
  EXPECT_TRUE(placedAt(220, 180));
  // Dragged by the user.
  ASSERT_EQ(xdotool::RunWhilePumping({xdo, "search", "--name", "^Moved$", "windowmove", "500", "20"}), 0);
  PumpFor(1000, [&] { return placedAt(500, 20); });
  EXPECT_TRUE(placedAt(500, 20));
  w.DestroyWindow();
}

// A window manager that frames its windows (openbox) leads SDL to report a
// shown window at twice its place: the host asks the X server instead, so a
// window is known where it stands, and a box centred over it stands over it,
// on the screen.
TEST_F(SdlHost, AWindowShownUnderAFramingWindowManagerIsKnownWhereItStands) {
  if (xdo.empty()) GTEST_SKIP() << "no xdotool";
  const std::string binary = openbox::Find();
  if (binary.empty()) GTEST_SKIP() << "no openbox";
  openbox::WindowManager manager(binary);
  ASSERT_TRUE(manager.running()) << "openbox did not start";

  // Made, then placed and shown, as a dialog is.
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, "Framed", WS_POPUP | WS_CAPTION, 0, 0, 240, 160, nullptr, nullptr));
  dialog.SetWindowPos(nullptr, 280, 183, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  dialog.ShowWindow(SW_SHOW);
  RECT layer{}, server{};
  auto knownWhereItStands = [&] {
    GetWindowRect(dialog.m_hWnd, &layer);
    server = PlaceOnServer(xdo, "Framed");
    return server.right > 0 && layer.left == server.left && layer.top == server.top;
  };
  // SDL's reports of the frame taking the window come at any time within
  // moments: the place must hold through them, not merely be right once.
  PumpFor(1500);
  PumpFor(2000, knownWhereItStands);
  EXPECT_TRUE(knownWhereItStands()) << "the layer has it at " << layer.left << "," << layer.top << ", the X server at "
                                    << server.left << "," << server.top;
  EXPECT_EQ(server.left, 280);
  EXPECT_EQ(server.top, 183);

  CWnd box;
  ASSERT_TRUE(box.CreateEx(0, nullptr, "Centred", WS_POPUP | WS_CAPTION, 0, 0, 120, 60, dialog.m_hWnd, nullptr));
  box.CenterWindow(&dialog);
  box.ShowWindow(SW_SHOW);
  RECT shown{};
  PumpFor(2000, [&] { return (shown = PlaceOnServer(xdo, "Centred")).right > 0; });
  PumpFor(500);
  shown = PlaceOnServer(xdo, "Centred");
  EXPECT_EQ(shown.left, 280 + (240 - 120) / 2);
  EXPECT_EQ(shown.top, 183 + (160 - 60) / 2);
  box.DestroyWindow();
  dialog.DestroyWindow();
}

// Under a window manager that frames its windows (openbox), the manager
// drags our windows by the layer's caption: a dialog dragged by it follows
// the mouse from its first drag on (moved by as much as the mouse moved),
// and the layer knows where it stands.
TEST_F(SdlHost, ADialogDraggedByItsCaptionUnderAFramingWindowManagerFollowsTheMouse) {
  if (xdo.empty()) GTEST_SKIP() << "no xdotool";
  const std::string binary = openbox::Find();
  if (binary.empty()) GTEST_SKIP() << "no openbox";
  openbox::WindowManager manager(binary);
  ASSERT_TRUE(manager.running()) << "openbox did not start";

  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, "Dragged", WS_POPUP | WS_CAPTION, 0, 0, 240, 160, nullptr, nullptr));
  dialog.SetWindowPos(nullptr, 280, 183, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  dialog.ShowWindow(SW_SHOW);
  RECT server{};
  PumpFor(1500);
  PumpFor(2000, [&] { return (server = PlaceOnServer(xdo, "Dragged")).left == 280; });
  ASSERT_EQ(server.left, 280);
  ASSERT_EQ(server.top, 183);
  // Twice, the second from where the first left it: the mouse pressed on
  // the caption, moved by (+150,+100) in steps, let go.
  POINT at{280, 183};
  for (int drag = 1; drag <= 2; ++drag) {
    SCOPED_TRACE("drag " + std::to_string(drag));
    std::vector<std::string> args = {xdo, "mousemove", std::to_string(at.x + 60), std::to_string(at.y + 8),
                                     "sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
    for (int step = 0; step < 10; ++step)
      for (const char* a : {"mousemove_relative", "--", "15", "10", "sleep", "0.05"}) args.push_back(a);
    for (const char* a : {"sleep", "0.2", "mouseup", "1"}) args.push_back(a);
    ASSERT_EQ(xdotool::RunWhilePumping(args), 0);
    at = POINT{at.x + 150, at.y + 100};
    RECT layer{};
    auto followed = [&] {
      GetWindowRect(dialog.m_hWnd, &layer);
      server = PlaceOnServer(xdo, "Dragged");
      return server.left == at.x && server.top == at.y && layer.left == at.x && layer.top == at.y;
    };
    PumpFor(2000, followed);
    EXPECT_TRUE(followed()) << "the X server has it at " << server.left << "," << server.top << ", the layer at "
                            << layer.left << "," << layer.top << "; the mouse took it to " << at.x << "," << at.y;
    at = POINT{server.left, server.top};
  }
  dialog.DestroyWindow();
}

// The X server answers a question about a window it has destroyed with an
// error, and Xlib's own handler of errors ends the program: a move's news can
// come for a box destroyed a moment before. Its place is then not known, and
// the program goes on.
TEST_F(SdlHost, AWindowTheServerHasDestroyedIsNotKnownWhereItStandsAndTheProgramGoesOn) {
  if (xdo.empty()) GTEST_SKIP() << "no xdotool";
  SDL_Window* window = SDL_CreateWindow("Gone", 40, 40, 100, 80, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(window, nullptr);
  int x = -1, y = -1;
  PumpFor(2000, [&] { return PlaceOnServer(xdo, "Gone").right > 0; });
  ASSERT_TRUE(platform::sdl::PlaceOnScreen(window, &x, &y));
  EXPECT_EQ(x, 40);
  ASSERT_EQ(xdotool::RunWhilePumping({xdo, "search", "--name", "^Gone$", "windowclose"}), 0);
  PumpFor(2000, [&] { return PlaceOnServer(xdo, "Gone").right == 0; });
  ASSERT_EQ(PlaceOnServer(xdo, "Gone").right, 0) << "the server still has the window";
  x = y = -1;
  EXPECT_FALSE(platform::sdl::PlaceOnScreen(window, &x, &y));
  EXPECT_EQ(x, -1);
  // SDL's own calls on the window gone answer errors of their own; they are
  // no part of this test.
  using Handler = int (*)(void*, void*);
  const auto setHandler = reinterpret_cast<Handler (*)(Handler)>(::dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
  ASSERT_NE(setHandler, nullptr);
  const Handler previous = setHandler([](void*, void*) { return 0; });
  SDL_DestroyWindow(window);
  PumpFor(300);
  setHandler(previous);
}

}  // namespace

namespace {

constexpr COLORREF kGreen = RGB(0, 128, 0);

// A window that fills its client area with green.
class GreenWindow : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT r;
      ::GetClientRect(m_hWnd, &r);
      HBRUSH b = CreateSolidBrush(kGreen);
      FillRect(dc, &r, b);
      DeleteObject(b);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A window draws straight into the pixels SDL shows, with no copy at each
// present, and keeps doing so, its pixels whole, when the window is resized
// by the user or by the program (SDL then frees those pixels and makes new
// ones), and a device context held across the resize draws nothing.
TEST_F(SdlHost, AWindowDrawsInTheDisplaysOwnPixelsThroughResizes) {
  GreenWindow w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "Green", WS_POPUP | WS_VISIBLE, 60, 60, 200, 120, nullptr, nullptr));
  PumpFor(300);
  SDL_Window* win = sdl->Window(wnd::Get(w.m_hWnd)->native);
  ASSERT_NE(win, nullptr);
  // SDL frees the old pixels as it is asked for its surface after a resize:
  // it is asked only once the layer has taken the new ones.
  auto current = [&] {
    return platform::GetHost().NativeSurfaceCurrent(wnd::Get(w.m_hWnd)->native, wnd::Get(w.m_hWnd)->surface);
  };
  auto drawsInPlace = [&] {
    cairo_surface_t* layer = wnd::Get(w.m_hWnd)->surface;
    if (!current()) return false;
    SDL_Surface* shown = SDL_GetWindowSurface(win);
    return layer && shown && cairo_image_surface_get_data(layer) == shown->pixels;
  };
  auto showsGreenTo = [&](int width, int height) {
    if (!current()) return false;
    SDL_Surface* shown = SDL_GetWindowSurface(win);
    return shown && shown->w == width && shown->h == height && PixelOf(shown, 1, 1) == kGreen &&
           PixelOf(shown, width - 2, height - 2) == kGreen;
  };
  if (SDL_GetWindowSurface(win)->format->format != SDL_PIXELFORMAT_RGB888)
    GTEST_SKIP() << "the display's pixels are not 32-bit xRGB";
  EXPECT_TRUE(drawsInPlace());
  EXPECT_TRUE(showsGreenTo(200, 120));

  HDC held = ::GetDC(w.m_hWnd);
  struct Size {
    const char* by;
    int width, height;
  };
  for (const Size& s : {Size{"the user", 320, 200}, Size{"the program", 150, 90}, Size{"the user", 150, 90}}) {
    SCOPED_TRACE(s.by);
    if (std::string(s.by) == "the program") {
      w.SetWindowPos(nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER);
    } else {
      SDL_SetWindowSize(win, s.width, s.height);
    }
    PumpFor(2000, [&] {
      RECT r;
      GetWindowRect(w.m_hWnd, &r);
      return r.right - r.left == s.width && r.bottom - r.top == s.height && showsGreenTo(s.width, s.height);
    });
    EXPECT_TRUE(showsGreenTo(s.width, s.height));
    EXPECT_TRUE(drawsInPlace());
  }
  // The context taken before the first resize still draws (into nothing).
  RECT all{0, 0, 400, 400};
  FillRect(held, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ::ReleaseDC(w.m_hWnd, held);
  PumpFor(100);
  EXPECT_TRUE(showsGreenTo(150, 90));
  w.DestroyWindow();
}

}  // namespace
