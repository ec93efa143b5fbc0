// Compiles on its own, outside the batches of the full build (see
// CMakeLists.txt): SDL_syswm.h brings in Xlib, whose macros (FocusIn,
// Expose, None, ...) would rename the host's own names in any file batched
// after it.
#include "platform/host/sdl/SdlScreenPlace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform::sdl {

namespace {

// The calls asked of the libraries SDL has already loaded: nothing is loaded
// for them, and this build links neither (SDL is opened at the first window,
// Xlib is SDL's own business). Where SDL runs on X, both are there by the
// time a window exists to ask about.
struct Calls {
  decltype(&::SDL_GetWindowWMInfo) windowInfo = nullptr;
  decltype(&::XDefaultRootWindow) rootWindow = nullptr;
  decltype(&::XTranslateCoordinates) translate = nullptr;
};

Calls Bind() {
  Calls calls;
  // Both handles stay open: the calls bound are used for the program's life.
  void* sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!sdl || !x11) {
    if (sdl) ::dlclose(sdl);
    if (x11) ::dlclose(x11);
    return calls;
  }
  calls.windowInfo = reinterpret_cast<decltype(calls.windowInfo)>(::dlsym(sdl, "SDL_GetWindowWMInfo"));
  calls.rootWindow = reinterpret_cast<decltype(calls.rootWindow)>(::dlsym(x11, "XDefaultRootWindow"));
  calls.translate = reinterpret_cast<decltype(calls.translate)>(::dlsym(x11, "XTranslateCoordinates"));
  return calls;
}

const Calls& TheCalls() {
  // Asked again until both libraries are found: a first question may come
  // before SDL's X driver has started (and then gets no answer).
  static Calls calls;
  if (!calls.windowInfo || !calls.rootWindow || !calls.translate) calls = Bind();
  return calls;
}

}  // namespace

bool PlaceOnScreen(SDL_Window* window, int* x, int* y) {
  if (!window) return false;
  const Calls& calls = TheCalls();
  if (!calls.windowInfo || !calls.rootWindow || !calls.translate) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (calls.windowInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return false;
  // The window's own corner, carried to the root window through whatever
  // frames hold it (one round trip to the server). A window the server has
  // already destroyed answers nothing: its error is dropped by the host's
  // filter of errors about windows gone (SdlHost.cpp).
  Display* display = info.info.x11.display;
  int rootX = 0, rootY = 0;
  ::Window child = 0;
  if (!calls.translate(display, info.info.x11.window, calls.rootWindow(display), 0, 0, &rootX, &rootY, &child))
    return false;
  *x = rootX;
  *y = rootY;
  return true;
}

}  // namespace platform::sdl
