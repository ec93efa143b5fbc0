// Menu keys through the SDL2 host on a real X server (skipped where Xvfb,
// or xdotool for the test that types, is missing): the keyboard focus
// moving to a menu's pop-up while Alt is still held does not make the layer
// see Alt let go and pressed again, which would leave the menu and select
// the menu bar instead; an Alt SDL presses again as the focus arrives
// through nobody is a key found held, whose release enters no menu bar.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/menus/Menu.h"
#include "platform/testing/Automation.h"
#include "platform/window/WindowImpl.h"
#include "support/SdlDisplay.h"
#include "support/XServerTest.h"
#include "support/XdoTool.h"

namespace {

using sdl_display::PumpFor;

std::vector<UINT>& commands() {
  static std::vector<UINT> seen;
  return seen;
}

LRESULT MenuFrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND) commands().push_back(LOWORD(w));
  return DefWindowProc(h, m, w, l);
}

}  // namespace

class SdlMenuKeys : public sdl_display::XServerTest<true> {};

TEST_F(SdlMenuKeys, AltHeldWhileTheMenuOpensKeepsItOpen) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MenuFrameProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SdlMenuKeysFrame";
  RegisterClass(&wc);
  HWND frame = CreateWindowEx(0, "SdlMenuKeysFrame", "Menus", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                              60, 60, 400, 250, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 1, "E&xit");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, 2, "&About");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  ASSERT_TRUE(SetMenu(frame, bar));
  SDL_Window* win = sdl->Window(wnd::Get(frame)->native);
  ASSERT_NE(win, nullptr);
  SDL_SetWindowInputFocus(win);
  PumpFor(1500, [&] { return (SDL_GetWindowFlags(win) & SDL_WINDOW_INPUT_FOCUS) != 0; });
  ASSERT_TRUE(SDL_GetWindowFlags(win) & SDL_WINDOW_INPUT_FOCUS);

  // As a person types it: Alt is let go only after the pop-up is shown.
  // Enter then chooses the Help menu's item; the Escapes end whatever
  // menu mode a fault left behind.
  commands().clear();
  ASSERT_EQ(xdotool::RunWhilePumping({xdo, "keydown", "alt", "sleep", "0.3", "key", "h", "sleep", "0.6", "keyup",
                                      "alt", "sleep", "0.3", "key", "Return", "sleep", "0.3", "key", "Escape",
                                      "sleep", "0.2", "key", "Escape"}),
            0);
  EXPECT_EQ(commands(), std::vector<UINT>{2});
  EXPECT_EQ(automation::FindByClass("#32768"), nullptr);

  DestroyWindow(frame);
  UnregisterClass("SdlMenuKeysFrame", nullptr);
}

namespace {

int& menuLoops() {
  static int n = 0;
  return n;
}

LRESULT CountingFrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ENTERMENULOOP) ++menuLoops();
  return DefWindowProc(h, m, w, l);
}

// What SDL queues, pushed as it would: a key of the test's two windows, or
// the keyboard focus leaving or reaching one; a read lets the host take
// what was pushed before the next is pushed.
struct Told {
  enum Kind { Press, Release, FocusLost, FocusGained, Read } kind;
  int window = 0;  // 0: the frame, 1: the other window
  SDL_Scancode key = SDL_SCANCODE_LALT;
};

void push(const Told& t, const Uint32 ids[2]) {
  SDL_Event e{};
  if (t.kind == Told::Press || t.kind == Told::Release) {
    e.type = t.kind == Told::Press ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = ids[t.window];
    e.key.state = t.kind == Told::Press ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = t.key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(t.key);
  } else {
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = ids[t.window];
    e.window.event = t.kind == Told::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  }
  SDL_PushEvent(&e);
}

}  // namespace

class SdlHeldKeys : public sdl_display::XServerTest<false> {};

// SDL lets the keys go as the keyboard focus leaves a window for nobody,
// and as it reaches a window presses again, right behind that news, the
// shift keys the X server says are down. A window manager moves the focus
// so, through nobody: Alt of an Alt+Y that closed a box comes back to the
// window under it as a press, and so does the Alt held as the program
// shows a window that takes the keyboard (the rollover's progress window).
// Its release is no Alt pressed alone: the menu bar is not entered. Alt
// pressed after the focus came still enters it, and a held Alt is Alt.
TEST_F(SdlHeldKeys, AltFoundHeldAsTheFocusArrivesDoesNotEnterTheMenuBar) {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingFrameProc;
  wc.lpszClassName = "SdlHeldKeysFrame";
  RegisterClass(&wc);
  HWND windows[2];
  Uint32 ids[2];
  for (int i = 0; i < 2; ++i) {
    windows[i] = CreateWindowEx(0, "SdlHeldKeysFrame", i ? "Box" : "Books", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                40 + 420 * i, 60, 400, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(windows[i], nullptr);
    ids[i] = static_cast<Uint32>(wnd::Get(windows[i])->native);
  }
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 1, "E&xit");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  ASSERT_TRUE(SetMenu(windows[0], bar));
  SDL_Window* frame = sdl->Window(ids[0]);
  SDL_SetWindowInputFocus(frame);
  PumpFor(1500, [&] { return (SDL_GetWindowFlags(frame) & SDL_WINDOW_INPUT_FOCUS) != 0; });
  PumpFor(300);  // what the X server tells of the windows shown is read

  using T = Told;
  const T escape[] = {{T::Press, 0, SDL_SCANCODE_ESCAPE}, {T::Release, 0, SDL_SCANCODE_ESCAPE}};
  struct Case {
    const char* what;
    std::vector<Told> told;
    int menuLoops;
  } cases[] = {
      {"a box answered with Alt+Y, the keyboard back through nobody",
       {{T::FocusGained, 1}, {T::Read}, {T::Press, 1}, {T::Press, 1, SDL_SCANCODE_Y}, {T::Release, 1, SDL_SCANCODE_Y},
        {T::Read}, {T::Release, 1}, {T::FocusLost, 1}, {T::Read}, {T::FocusGained, 0}, {T::Press, 0}, {T::Read},
        {T::Release, 0}},
       0},
      {"a window shown with Alt held takes the keyboard through nobody, and goes",
       {{T::FocusGained, 0}, {T::Read}, {T::Press, 0}, {T::Press, 0, SDL_SCANCODE_Y}, {T::Release, 0, SDL_SCANCODE_Y},
        {T::Read}, {T::Release, 0}, {T::FocusLost, 0}, {T::Read}, {T::FocusGained, 1}, {T::Press, 1}, {T::Read},
        {T::FocusLost, 1}, {T::FocusGained, 0}, {T::Read}, {T::Release, 0}},
       0},
      {"Alt pressed and let go once the keyboard came",
       {{T::FocusGained, 0}, {T::Read}, {T::Press, 0}, {T::Read}, {T::Release, 0}},
       1},
      {"Alt held as the keyboard came, with F",
       {{T::FocusLost, 0}, {T::Read}, {T::FocusGained, 0}, {T::Press, 0}, {T::Read}, {T::Press, 0, SDL_SCANCODE_F},
        {T::Release, 0, SDL_SCANCODE_F}, {T::Release, 0}, {T::Press, 0, SDL_SCANCODE_ESCAPE},
        {T::Release, 0, SDL_SCANCODE_ESCAPE}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menuLoops() = 0;
    for (const Told& t : c.told) {
      if (t.kind == T::Read) PumpFor(150);
      else push(t, ids);
    }
    // Escape ends a menu mode the keys began (else it goes to the frame).
    for (const Told& t : escape) push(t, ids);
    PumpFor(500);
    EXPECT_EQ(menuLoops(), c.menuLoops);
    EXPECT_EQ(automation::FindByClass("#32768"), nullptr);
  }
  for (HWND w : windows) DestroyWindow(w);
  UnregisterClass("SdlHeldKeysFrame", nullptr);
}
