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
  decltype(&::XSetErrorHandler) setErrorHandler = nullptr;

  bool Bound() const { return windowInfo && rootWindow && translate && setErrorHandler; }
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
  calls.setErrorHandler = reinterpret_cast<decltype(calls.setErrorHandler)>(::dlsym(x11, "XSetErrorHandler"));
  return calls;
}

const Calls& TheCalls() {
  // Asked again until both libraries are found: a first question may come
  // before SDL's X driver has started (and then gets no answer).
  static Calls calls;
  if (!calls.Bound()) calls = Bind();
  return calls;
}

// The server's answer to a window that is already gone is an error, and
// Xlib's own handler of errors ends the program: a move's news can come for
// a box the server has destroyed a moment before. While the place is asked,
// an error of that question only says the place is not known; any other
// error goes on to the handler that was there.
constexpr unsigned char kTranslateCoordsRequest = 40;
XErrorHandler previousHandler = nullptr;
bool questionFailed = false;

int NoteError(Display* display, XErrorEvent* error) {
  if (error->request_code == kTranslateCoordsRequest) {
    questionFailed = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

bool PlaceOnScreen(SDL_Window* window, int* x, int* y) {
  if (!window) return false;
  const Calls& calls = TheCalls();
  if (!calls.Bound()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (calls.windowInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return false;
  // The window's own corner, carried to the root window through whatever
  // frames hold it (one round trip to the server).
  Display* display = info.info.x11.display;
  int rootX = 0, rootY = 0;
  ::Window child = 0;
  questionFailed = false;
  previousHandler = calls.setErrorHandler(NoteError);
  const bool answered =
      calls.translate(display, info.info.x11.window, calls.rootWindow(display), 0, 0, &rootX, &rootY, &child);
  calls.setErrorHandler(previousHandler);
  previousHandler = nullptr;
  if (!answered || questionFailed) return false;
  *x = rootX;
  *y = rootY;
  return true;
}

}  // namespace platform::sdl
