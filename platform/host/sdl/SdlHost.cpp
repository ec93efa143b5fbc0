#include "platform/host/sdl/SdlHost.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Codepage.h"
#include "platform/base/Pages.h"
#include "platform/host/Keys.h"
#include "platform/host/sdl/SdlLibrary.h"
#include "platform/host/sdl/SdlScreenPlace.h"

namespace platform {

using sdl::Sdl;

namespace {

struct KeyMap {
  SDL_Scancode sc;
  UINT vk;
  bool extended;
};

const KeyMap kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},   {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},      {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},  {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false}, {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},  {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},      {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false}, {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false}, {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false}, {SDL_SCANCODE_PAUSE, VK_PAUSE, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},     {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},      {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},           {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},       {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},         {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, true}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},      {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false}, {SDL_SCANCODE_APPLICATION, VK_APPS, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},     {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},        {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, true},         {SDL_SCANCODE_RGUI, VK_RWIN, true},
};

UINT virtualKey(SDL_Scancode sc, bool* extended) {
  *extended = false;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VK_F1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return VK_NUMPAD1 + (sc - SDL_SCANCODE_KP_1);
  if (sc == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
  for (const KeyMap& k : kKeys)
    if (k.sc == sc) {
      *extended = k.extended;
      return k.vk;
    }
  return 0;
}

SDL_SystemCursor systemCursor(CursorShape s) {
  switch (s) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::UpArrow: return SDL_SYSTEM_CURSOR_ARROW;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Where a window stands on the screen, given the place SDL says: the X
// server's answer wherever it gives one. SDL's own reading is twice the real
// place once a window manager has put the window into a frame of its own.
std::pair<int, int> placeOnScreen(SDL_Window* win, int sdlX, int sdlY) {
  int x = sdlX, y = sdlY;
  if (win) sdl::PlaceOnScreen(win, &x, &y);
  return {x, y};
}

// The window manager moves and sizes our undecorated windows by the layer's
// own hit test of the frame.
SDL_HitTestResult SDLCALL hitTest(SDL_Window* win, const SDL_Point* pt, void* data) {
  auto* host = static_cast<SdlHost*>(data);
  HostClient* client = host->Client();
  if (!client) return SDL_HITTEST_NORMAL;
  int sx = 0, sy = 0;
  Sdl().GetWindowPosition(win, &sx, &sy);
  const auto [wx, wy] = placeOnScreen(win, sx, sy);
  SDL_HitTestResult result = SDL_HITTEST_NORMAL;
  switch (client->HitTest(host->NativeOf(Sdl().GetWindowID(win)), wx + pt->x, wy + pt->y)) {
    case HitArea::Caption: result = SDL_HITTEST_DRAGGABLE; break;
    case HitArea::Left: result = SDL_HITTEST_RESIZE_LEFT; break;
    case HitArea::Right: result = SDL_HITTEST_RESIZE_RIGHT; break;
    case HitArea::Top: result = SDL_HITTEST_RESIZE_TOP; break;
    case HitArea::Bottom: result = SDL_HITTEST_RESIZE_BOTTOM; break;
    case HitArea::TopLeft: result = SDL_HITTEST_RESIZE_TOPLEFT; break;
    case HitArea::TopRight: result = SDL_HITTEST_RESIZE_TOPRIGHT; break;
    case HitArea::BottomLeft: result = SDL_HITTEST_RESIZE_BOTTOMLEFT; break;
    case HitArea::BottomRight: result = SDL_HITTEST_RESIZE_BOTTOMRIGHT; break;
    default: break;
  }
  // The window manager drags or sizes the window from the place of the
  // press on the screen that SDL tells it: where SDL believes the window
  // stands, plus the press. Under a framing manager SDL believes it at
  // twice its place until the manager has moved it once, and the first
  // drag would take the window off by that much (from 280,183, dragged
  // +150,+100, to 150,100). SDL is told the place the X server gives
  // first: the window stays where it is, and the drag starts from it.
  if (result != SDL_HITTEST_NORMAL && (sx != wx || sy != wy)) Sdl().SetWindowPosition(win, wx, wy);
  return result;
}

// X reports a failed request as an error event, and Xlib's default answer
// ends the program. A request about a window the server has just destroyed
// fails so, harmlessly, and comes in the ordinary course of things: SDL
// wakes its event wait by sending a message to the window made last, over a
// second connection, when that window (a tip, a menu) was just destroyed on
// the main connection; under a window manager that frames its windows, SDL
// asks where a window hidden a moment ago stands through the frame the
// manager has just destroyed; the layer asks the server where a window
// stands as a move's news comes for a box just closed. Ended there, the
// program would stop in the middle of the user's work (a rollover between
// its files). So an error that only says a window or a drawable is gone is
// dropped, whatever the request: the request answers nothing, as a window
// gone does. Every other error goes on to the handler installed before
// (Xlib's, which ends the program). Xlib is reached through the copy SDL
// loads.
struct XErrorView {  // the head of Xlib's XErrorEvent
  int type;
  void* display;
  unsigned long resource;
  unsigned long serial;
  unsigned char errorCode;
  unsigned char requestCode;
  unsigned char minorCode;
};
using XErrorHandlerFn = int (*)(void* display, XErrorView* error);
XErrorHandlerFn previousXErrorHandler = nullptr;

int DropErrorsOfGoneWindows(void* display, XErrorView* error) {
  constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;
  if (error && (error->errorCode == kBadWindow || error->errorCode == kBadDrawable)) return 0;
  return previousXErrorHandler ? previousXErrorHandler(display, error) : 0;
}

// Installed before SDL starts its video: SDL puts its own handler in front
// (which passes errors on to ours) and, when it stops, puts ours back
// before it closes its connections, where a failed wake-up may still wait
// to be reported.
void InstallXErrorFilter() {
  static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);  // the copy SDL will use; kept loaded
  if (!x11) return;
  using SetHandler = XErrorHandlerFn (*)(XErrorHandlerFn);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) {
    XErrorHandlerFn before = set(DropErrorsOfGoneWindows);
    if (before != DropErrorsOfGoneWindows) previousXErrorHandler = before;
  }
}

// The connection to the X server is gone: the treasurer logged out, or the
// server stopped. Nothing can be shown or answered any more, and Xlib's own
// answer calls exit(), whose clean-up closes the SDL windows over the dead
// connection and waits there for a reply that never comes: the program
// would spin for ever, and every later start would find it still holding
// the books. So the program ends here, at once, as a stop does: a change of
// the books under way is either whole in its journal (the year's next open
// writes it) or not begun in any file, nothing half written; the locks of
// the program folder and the year go with the process, and what the
// program still held in memory to write is on its way to the files (the
// buffered writes flushed). Changes typed but not saved are not kept.
[[noreturn]] int EndWithTheDisplay(void*) {
  const char* display = std::getenv("DISPLAY");
  std::fprintf(stderr,
               "%s: the connection to the display %s was lost; the program ends. Changes not saved were not kept.\n",
               program_invocation_short_name, display ? display : "");
  std::fflush(nullptr);
  std::_Exit(kDisplayLostExitCode);
}

// Installed once SDL's video has started, over any handler it installed.
void InstallDisplayLostEnd() {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using IoHandler = int (*)(void*);
  using SetIoHandler = IoHandler (*)(IoHandler);
  if (auto set = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(EndWithTheDisplay);
  dlclose(x11);
}

// The per-user session bus socket of a desktop session.
bool SessionBusAtUsualPlace() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0;
}

// A timing run of the program's start ends once the first pixels are on
// the X server (the update waits for it), at once and with success.
void endAtFirstPresent(SDL_Window* win) {
  static const bool end = std::getenv("KESTROVA_EXIT_AT_FIRST_PRESENT") != nullptr;
  if (end && (Sdl().GetWindowFlags(win) & SDL_WINDOW_SHOWN)) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Open() {
  if (!sdl::Open()) return nullptr;
  if (std::getenv("DISPLAY")) Sdl().SetHint(SDL_HINT_VIDEODRIVER, "x11");
  Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Our windows are undecorated and drawn by us; the compositor must not
  // be turned off for them.
  Sdl().SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // We draw with cairo into the window surface: an accelerated framebuffer
  // would load the OpenGL stack at start and make every window twice.
  Sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A click that brings a window the keyboard acts on it too, as the layer
  // expects. Without a window manager every window SDL shows takes the
  // keyboard (a menu's pop-up, a new dialog), and SDL would drop a click
  // read within a few milliseconds of that focus news: on a busy program
  // the click on a submenu's item or a just-shown dialog's button.
  Sdl().SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (std::getenv("DISPLAY") && !Sdl().WasInit(SDL_INIT_VIDEO)) InstallXErrorFilter();
  // SDL asks the session bus for an input method as its video starts. With
  // no bus named and none at the usual place, the bus library would start a
  // helper program to look for one and wait for it on every start; there is
  // nothing to find, so SDL is pointed at no bus at all, for its start only
  // (programs the user starts from ours see the environment unchanged).
  bool noBus = !std::getenv("DBUS_SESSION_BUS_ADDRESS") && !SessionBusAtUsualPlace();
  if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
  const int started = Sdl().InitSubSystem(SDL_INIT_VIDEO);
  if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  if (started != 0) return nullptr;
  if (std::getenv("DISPLAY")) InstallDisplayLostEnd();
  std::unique_ptr<SdlHost> host(new SdlHost);
  SDL_DisplayMode mode;
  if (Sdl().GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    host->screenW_ = mode.w;
    host->screenH_ = mode.h;
  }
  Sdl().StartTextInput();
  Sdl().AddEventWatch(watchSizes, host.get());
  return host;
}

SdlHost::~SdlHost() {
  Sdl().DelEventWatch(watchSizes, this);
  while (!given_.empty()) retire(given_.begin()->first);
  for (auto& [id, w] : windows_) Sdl().DestroyWindow(w);
  for (auto& [shape, c] : cursors_) Sdl().FreeCursor(c);
  Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* SdlHost::Window(NativeWindow w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? nullptr : it->second;
}

NativeWindow SdlHost::NativeOf(unsigned sdlWindowId) const {
  return sdlWindowId == 0 ? 0 : static_cast<NativeWindow>(sdlWindowId);
}

NativeWindow SdlHost::CreateNativeWindow(const NativeWindowDesc& desc) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  // Menus, dropped lists and tips are placed by the layer and never focused.
  bool transient = desc.kind == NativeKind::Transient;
  if (transient) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
  std::string title = Cp1252ToUtf8(desc.caption);
  SDL_Window* win = Sdl().CreateWindow(title.c_str(), desc.x, desc.y, std::max(1, desc.width),
                                     std::max(1, desc.height), flags);
  if (!win) return 0;
  // SDL's window id is ours too: events name windows by it.
  NativeWindow id = Sdl().GetWindowID(win);
  windows_[id] = win;
  if (transient) popups_.insert(id);
  if (desc.owner) owners_[id] = desc.owner;
  if (!transient) Sdl().SetWindowHitTest(win, hitTest, this);
  if (desc.owner && !transient)
    if (SDL_Window* owner = Window(desc.owner)) Sdl().SetWindowModalFor(win, owner);
  return id;
}

void SdlHost::focusOwnerOf(NativeWindow w) {
  auto o = owners_.find(w);
  NativeWindow target = o != owners_.end() ? o->second : 0;
  if (auto r = returnFocus_.find(w); r != returnFocus_.end()) {
    if (target == 0) target = r->second;
    returnFocus_.erase(r);
  }
  SDL_Window* owner = target != 0 ? Window(target) : nullptr;
  if (owner && (Sdl().GetWindowFlags(owner) & SDL_WINDOW_SHOWN)) Sdl().SetWindowInputFocus(owner);
}

void SdlHost::DestroyNativeWindow(NativeWindow w) {
  auto it = windows_.find(w);
  if (it == windows_.end()) return;
  bool shown = (Sdl().GetWindowFlags(it->second) & SDL_WINDOW_SHOWN) != 0;
  if (shown) takeOffScreen(it->second);
  retire(w);
  stale_.erase(w);
  Sdl().DestroyWindow(it->second);
  windows_.erase(it);
  popups_.erase(w);
  placed_.erase(w);
  if (shown) focusOwnerOf(w);
  owners_.erase(w);
  returnFocus_.erase(w);
}

void SdlHost::MoveNativeWindow(NativeWindow w, int x, int y, int width, int height) {
  SDL_Window* win = Window(w);
  if (!win) return;
  Placed& p = placed_[w];
  std::erase(p.places, std::pair{x, y});
  // A handful of places is plenty: X reports them within moments.
  if (p.places.size() >= 8) p.places.erase(p.places.begin());
  p.places.emplace_back(x, y);
  p.at = Sdl().GetTicks();
  Sdl().SetWindowPosition(win, x, y);
  int cw = 0, ch = 0;
  Sdl().GetWindowSize(win, &cw, &ch);
  if (cw != width || ch != height) Sdl().SetWindowSize(win, std::max(1, width), std::max(1, height));
}

void SdlHost::ShowNativeWindow(NativeWindow w, bool show) {
  SDL_Window* win = Window(w);
  if (!win) return;
  if (show) {
    if (popups_.count(w))
      if (SDL_Window* focused = Sdl().GetKeyboardFocus(); focused != nullptr && focused != win)
        returnFocus_[w] = Sdl().GetWindowID(focused);
    Sdl().ShowWindow(win);
  } else if (Sdl().GetWindowFlags(win) & SDL_WINDOW_SHOWN) {
    takeOffScreen(win);
    focusOwnerOf(w);
  }
}

void SdlHost::RaiseNativeWindow(NativeWindow w, bool keyboard) {
  SDL_Window* win = Window(w);
  if (!win || popups_.count(w) || !(Sdl().GetWindowFlags(win) & SDL_WINDOW_SHOWN)) return;
  Sdl().RaiseWindow(win);
  // A window manager may keep the keyboard where the user last was, and
  // without one a raise moves no keyboard at all: it is given here, as a
  // click gives it.
  if (keyboard) Sdl().SetWindowInputFocus(win);
}

// A window a press closes (a pick list's double click) may have the press's
// release still on its way: X sends it to the window pressed. Read after
// the window is gone, SDL would drop it and hold the button down for good,
// then take the next press, in any window, for no change and lose it. Once
// the window is off the screen a later release goes to the window beneath;
// one sent before is read now, while SDL still knows the window.
void SdlHost::takeOffScreen(SDL_Window* win) {
  Sdl().HideWindow(win);
  Sdl().PumpEvents();
}

void SdlHost::SetNativeCaption(NativeWindow w, const std::string& caption) {
  if (SDL_Window* win = Window(w)) Sdl().SetWindowTitle(win, Cp1252ToUtf8(caption).c_str());
}

// SDL replaces a window's surface, freeing its pixels, at the first
// SDL_GetWindowSurface after the window's size changed (the user's resize
// or ours); it tells of that change by this event, as it happens.
int SdlHost::watchSizes(void* host, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    static_cast<SdlHost*>(host)->stale_.insert(static_cast<NativeWindow>(e->window.windowID));
  return 0;
}

void SdlHost::retire(NativeWindow w) {
  auto it = given_.find(w);
  if (it == given_.end()) return;
  // A finished surface ignores drawing: a device context still holding it
  // draws nothing instead of writing into freed pixels.
  cairo_surface_finish(it->second.cairo);
  cairo_surface_destroy(it->second.cairo);
  given_.erase(it);
}

cairo_surface_t* SdlHost::NativeSurface(NativeWindow w, int width, int height) {
  SDL_Window* win = Window(w);
  if (!win) return nullptr;
  retire(w);
  // Not before the window shows: a window is often sized again between
  // its creation and its showing, and each surface SDL makes costs a round
  // trip to the X server. The layer asks again as it first draws.
  if (!(Sdl().GetWindowFlags(win) & SDL_WINDOW_SHOWN)) return nullptr;
  SDL_Surface* s = Sdl().GetWindowSurface(win);
  stale_.erase(w);
  // cairo's RGB24 is SDL's RGB888 (32-bit xRGB in native order); any other
  // format, or a size the window has not taken yet, is drawn apart and
  // copied at Present.
  if (!s || s->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(s) || s->w != width || s->h != height ||
      s->pitch % 4 != 0 || s->pitch < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width))
    return nullptr;
  // The layer writes every pixel at once (a new window is white where
  // nothing drew).
  PreparePagesForWriting(s->pixels, static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(height));
  cairo_surface_t* c = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels),
                                                          CAIRO_FORMAT_RGB24, width, height, s->pitch);
  if (cairo_surface_status(c) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(c);
    return nullptr;
  }
  given_[w] = Given{cairo_surface_reference(c), s};
  return c;
}

bool SdlHost::NativeSurfaceCurrent(NativeWindow w, cairo_surface_t* surface) const {
  auto it = given_.find(w);
  return it != given_.end() && it->second.cairo == surface && !stale_.count(w);
}

void SdlHost::Present(NativeWindow w, cairo_surface_t* surface, int x, int y, int width, int height) {
  SDL_Window* win = Window(w);
  if (!win || !surface) return;
  // The layer drew in the window's own pixels: only the update is left.
  if (auto it = given_.find(w); it != given_.end() && it->second.cairo == surface) {
    if (stale_.count(w)) return;  // the layer takes new pixels before it presents again
    cairo_surface_flush(surface);
    SDL_Surface* own = it->second.sdl;
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(x + width, own->w), y1 = std::min(y + height, own->h);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    Sdl().UpdateWindowSurfaceRects(win, &r, 1);
    endAtFirstPresent(win);
    return;
  }
  // A surface of the layer's own: SDL may replace the window's pixels here.
  retire(w);
  SDL_Surface* target = Sdl().GetWindowSurface(win);
  stale_.erase(w);
  if (!target) return;
  cairo_surface_flush(surface);
  const unsigned char* src = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
  // The changed part, within both the surface and the window.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min({x + width, sw, target->w}), y1 = std::min({y + height, sh, target->h});
  if (!src || x1 <= x0 || y1 <= y0) return;
  if (SDL_MUSTLOCK(target)) Sdl().LockSurface(target);
  // cairo's RGB24 is 32-bit xRGB in native order, SDL's RGB888.
  Sdl().ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB888, src + y0 * stride + x0 * 4, stride,
                    target->format->format,
                    static_cast<unsigned char*>(target->pixels) + y0 * target->pitch +
                        x0 * target->format->BytesPerPixel,
                    target->pitch);
  if (SDL_MUSTLOCK(target)) Sdl().UnlockSurface(target);
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  Sdl().UpdateWindowSurfaceRects(win, &r, 1);
  endAtFirstPresent(win);
}

DWORD SdlHost::Now() const { return static_cast<DWORD>(Sdl().GetTicks()); }

bool SdlHost::IdleUntil(std::optional<DWORD> deadline) {
  if (!deadline) return Sdl().WaitEvent(nullptr) == 1;
  LONG wait = static_cast<LONG>(*deadline - Now());
  if (wait > 0) Sdl().WaitEventTimeout(nullptr, static_cast<int>(wait));
  return true;
}

// SDL2 has no system beep; the refused key or click shows itself.
void SdlHost::Beep(UINT) {}

void SdlHost::syncCapture() {
  // The layer's capture holds the pointer even outside our windows.
  bool want = wantCapture_;
  if (want != captured_) {
    Sdl().CaptureMouse(want ? SDL_TRUE : SDL_FALSE);
    captured_ = want;
  }
}

bool SdlHost::KeyWaiting() {
  Sdl().PumpEvents();
  return Sdl().HasEvent(SDL_KEYDOWN) == SDL_TRUE || Sdl().HasEvent(SDL_TEXTINPUT) == SDL_TRUE;
}

bool SdlHost::WaitEvent(HostEvent& out, int timeoutMs) {
  syncCapture();
  SDL_Event e;
  for (;;) {
    int got = timeoutMs > 0 ? Sdl().WaitEventTimeout(&e, timeoutMs) : Sdl().PollEvent(&e);
    if (!got) return false;
    if (translate(e, out)) {
      static const bool trace = std::getenv("KESTROVA_SDL_TRACE") != nullptr;
      if (trace)
        std::fprintf(stderr, "host event %d window %lu at %d,%d size %d,%d key %u char %u%s\n", out.kind,
                     static_cast<unsigned long>(out.window), out.x, out.y, out.width, out.height, out.key,
                     static_cast<unsigned>(out.ch), out.repeat ? " repeat" : "");
      return true;
    }
    timeoutMs = 0;  // an event we skip does not restart the wait
  }
}

// The character a key typed is the text input event queued right behind its
// key press; it travels with the key so that the layer's translation gives
// exactly one character for one press. Only the very next event is looked
// at: text further down the queue belongs to a later key (the letter after
// a Shift or a Tab), and taking it early would put it before that key.
// With Ctrl or Alt held the layer makes the control or menu character from
// the key itself, so the text that comes with such a press is dropped.
void SdlHost::takeTypedText(unsigned mods, HostEvent& out) {
  SDL_Event next;
  if (Sdl().PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
    return;
  std::string text = Utf8ToCp1252(next.text.text);
  // The right Alt of many keyboards is AltGr, which types characters.
  bool chord = (mods & (KMOD_CTRL | KMOD_LALT)) != 0 && !(mods & (KMOD_MODE | KMOD_RALT));
  if (!chord && text.size() != 1) return;  // composed text: its own events
  Sdl().PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  if (!chord) out.ch = static_cast<unsigned char>(text[0]);
}

// SDL forgets the keys held when the keyboard focus leaves a window (each
// one released right before the window hears it lost the focus) and, when
// the focus arrives at another window, presses again those the X server
// says are down. Without a window manager every window SDL shows takes the
// focus, a menu's pop-up too: holding Alt, H opens the Help menu, the
// pop-up takes the focus, and the layer would see Alt released and pressed
// alone, which leaves menu mode and then selects the menu bar. While the
// focus only moves between our own windows no key was let go, so the pair
// is dropped; when it leaves the program, or the key was let go meanwhile,
// the release is real for us.
bool SdlHost::releasedByFocusMove(const SDL_Event& e) {
  SDL_Event ahead[16];
  int n = Sdl().PeepEvents(ahead, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  int i = 0;
  while (i < n && ahead[i].type == SDL_KEYUP) ++i;
  if (i == n || ahead[i].type != SDL_WINDOWEVENT || ahead[i].window.event != SDL_WINDOWEVENT_FOCUS_LOST ||
      ahead[i].window.windowID != e.key.windowID)
    return false;
  // Where the focus went and whether the key is still down are known once
  // SDL has read the X server's news.
  Sdl().PumpEvents();
  SDL_Window* now = Sdl().GetKeyboardFocus();
  if (!now || Sdl().GetWindowID(now) == e.key.windowID) return false;
  return Sdl().GetKeyboardState(nullptr)[e.key.keysym.scancode] != 0;
}

// As the keyboard focus arrives at a window SDL asks the X server which
// keys are down and presses, right behind the news of the arrival, the
// shift keys it had not known down: the Alt of an Alt+Y that closed a box,
// still held as the window under it gets the keyboard back, or the Alt
// held as a window the program shows (a progress window) takes it. The
// user pressed them before, in another window or while the focus was
// nowhere (SDL let them go as it left), and the layer hears them as keys
// held, not pressed now: else the release of that Alt would count as Alt
// pressed and released alone and put the menu bar into its keyboard mode.
void SdlHost::noteKeysHeldAtArrival(const SDL_Event& e) {
  SDL_Event ahead[16];
  const int n = Sdl().PeepEvents(ahead, 16, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < n && ahead[i].type == SDL_KEYDOWN && ahead[i].key.windowID == e.window.windowID &&
                  !ahead[i].key.repeat;
       ++i)
    heldAtArrival_.insert(ahead[i].key.keysym.scancode);
}

bool SdlHost::translate(const SDL_Event& e, HostEvent& out) {
  out = HostEvent{};
  switch (e.type) {
    case SDL_QUIT:
      out.kind = HostEvent::Quit;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool extended = false;
      UINT vk = virtualKey(e.key.keysym.scancode, &extended);
      if (!vk) return false;
      int scancode = e.key.keysym.scancode;
      const bool heldAtArrival = heldAtArrival_.erase(scancode) > 0;
      if (e.type == SDL_KEYUP && releasedByFocusMove(e)) {
        heldAcrossFocus_.insert(scancode);
        return false;
      }
      if (heldAcrossFocus_.erase(scancode) && e.type == SDL_KEYDOWN) return false;  // still held, as the layer knows
      out.kind = e.type == SDL_KEYDOWN ? HostEvent::KeyDown : HostEvent::KeyUp;
      out.window = e.key.windowID;
      out.key = vk;
      out.repeat = e.key.repeat != 0;
      out.held = e.type == SDL_KEYDOWN && heldAtArrival;
      out.extended = extended;
      if (e.type == SDL_KEYDOWN) takeTypedText(e.key.keysym.mod, out);
      return true;
    }
    case SDL_TEXTINPUT: {
      // Text not tied to a key press (composed characters): the first
      // character now, the rest as further events.
      std::string text = Utf8ToCp1252(e.text.text);
      if (text.empty()) return false;
      out.kind = HostEvent::Char;
      out.window = e.text.windowID;
      out.ch = static_cast<unsigned char>(text[0]);
      for (size_t i = 1; i < text.size(); ++i) {
        SDL_Event more{};
        more.type = SDL_TEXTINPUT;
        more.text.windowID = e.text.windowID;
        more.text.text[0] = 0;
        std::string one = Cp1252ToUtf8(text.substr(i, 1));
        std::strncpy(more.text.text, one.c_str(), sizeof more.text.text - 1);
        Sdl().PeepEvents(&more, 1, SDL_ADDEVENT, 0, 0);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      out.kind = HostEvent::MouseMove;
      out.window = e.motion.windowID;
      out.x = e.motion.x;
      out.y = e.motion.y;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      if (b < 0) return false;
      // A click gives the keyboard focus to the window clicked (pop-ups
      // never take it), as a window manager would.
      if (e.type == SDL_MOUSEBUTTONDOWN && !popups_.count(e.button.windowID))
        if (SDL_Window* win = Window(e.button.windowID); win && !(Sdl().GetWindowFlags(win) & SDL_WINDOW_INPUT_FOCUS))
          Sdl().SetWindowInputFocus(win);
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? HostEvent::ButtonDown : HostEvent::ButtonUp;
      out.window = e.button.windowID;
      out.button = b;
      out.x = e.button.x;
      out.y = e.button.y;
      return true;
    }
    case SDL_MOUSEWHEEL: {
      out.kind = HostEvent::Wheel;
      out.window = e.wheel.windowID;
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      out.delta = y * WHEEL_DELTA;
      Sdl().GetMouseState(&out.x, &out.y);
      return y != 0;
    }
    case SDL_WINDOWEVENT:
      out.window = e.window.windowID;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.kind = HostEvent::CloseRequest; return true;
        case SDL_WINDOWEVENT_MOVED: {
          const auto [x, y] = placeOnScreen(Window(out.window), e.window.data1, e.window.data2);
          if (!currentPlace(out.window, x, y)) return false;
          out.kind = HostEvent::Moved;
          out.x = x;
          out.y = y;
          return true;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.kind = HostEvent::Resized;
          out.width = e.window.data1;
          out.height = e.window.data2;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          noteKeysHeldAtArrival(e);
          // A pop-up never takes the activation from the window it serves.
          if (popups_.count(out.window)) return false;
          out.kind = HostEvent::FocusIn;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          if (popups_.count(out.window)) return false;
          Sdl().PumpEvents();
          SDL_Window* now = Sdl().GetKeyboardFocus();
          if (now && popups_.count(Sdl().GetWindowID(now))) return false;  // it went to one of our pop-ups
          out.kind = HostEvent::FocusOut;
          return true;
        }
        case SDL_WINDOWEVENT_EXPOSED: out.kind = HostEvent::Expose; return true;
        default: return false;
      }
    default: return false;
  }
}

bool SdlHost::currentPlace(NativeWindow w, int x, int y) {
  auto it = placed_.find(w);
  if (it == placed_.end()) return true;
  std::vector<std::pair<int, int>>& places = it->second.places;
  const auto here = std::find(places.begin(), places.end(), std::pair{x, y});
  if (here == places.end()) {
    // A place nobody here asked for: the window manager's, the user dragging.
    places.clear();
    return true;
  }
  // Reports of the places replaced come within moments of the last move
  // (even after the report of the last place: SDL drops reports of the
  // place it thinks the window is at); later, the user may well drag the
  // window back to one of them.
  return here + 1 == places.end() || Sdl().GetTicks() - it->second.at >= 2000;
}

void SdlHost::SetCursor(CursorShape shape) {
  SDL_Cursor*& c = cursors_[shape];
  if (!c) c = Sdl().CreateSystemCursor(systemCursor(shape));
  if (c) Sdl().SetCursor(c);
}

std::string SdlHost::GetClipboardText() {
  char* text = Sdl().GetClipboardText();
  if (!text) return {};
  std::string out = Utf8ToCp1252(text);
  Sdl().free(text);
  // Line ends as the programs expect them in text.
  std::string crlf;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) crlf += '\r';
    crlf += out[i];
  }
  return crlf;
}

void SdlHost::SetClipboardText(const std::string& text) { Sdl().SetClipboardText(Cp1252ToUtf8(text).c_str()); }

bool HeadlessRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::strcmp(argv[i], "--headless") == 0) return true;
  const char* env = std::getenv("KESTROVA_HEADLESS");
  return env && *env && std::strcmp(env, "0") != 0;
}

bool SelectHost(int argc, char** argv) {
  if (HeadlessRequested(argc, argv)) return false;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
  std::unique_ptr<SdlHost> host = SdlHost::Open();
  if (!host) return false;
  SetHost(std::move(host));
  return true;
}

}  // namespace platform
