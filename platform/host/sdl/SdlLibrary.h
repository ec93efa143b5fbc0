// SDL2, opened when a program first shows its windows on a real display
// rather than linked: a start without one (headless, the tests' and the
// benchmarks' programs) maps none of the forty-odd libraries SDL brings.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// The calls the host makes, each through a pointer of the library's own
// type.
// clang-format off
#define KESTROVA_SDL_CALLS(X) \
  X(AddEventWatch) X(CaptureMouse) X(ConvertPixels) X(CreateSystemCursor) X(CreateWindow) X(DelEventWatch) \
  X(DestroyWindow) X(free) X(FreeCursor) X(GetClipboardText) X(GetDesktopDisplayMode) X(GetKeyboardFocus) \
  X(GetKeyboardState) X(GetMouseState) X(GetTicks) X(GetWindowFlags) X(GetWindowID) X(GetWindowPosition) \
  X(GetWindowSize) X(GetWindowSurface) X(HasEvent) X(HideWindow) X(InitSubSystem) X(LockSurface) \
  X(PeepEvents) X(PollEvent) X(PumpEvents) X(QuitSubSystem) X(RaiseWindow) X(SetClipboardText) X(SetCursor) \
  X(SetHint) \
  X(SetWindowHitTest) X(SetWindowInputFocus) X(SetWindowModalFor) X(SetWindowPosition) X(SetWindowSize) \
  X(SetWindowTitle) X(ShowWindow) X(StartTextInput) X(UnlockSurface) X(UpdateWindowSurfaceRects) X(WaitEvent) \
  X(WaitEventTimeout) X(WasInit)
// clang-format on

struct Library {
#define KESTROVA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  KESTROVA_SDL_CALLS(KESTROVA_SDL_POINTER)
#undef KESTROVA_SDL_POINTER
};

// Opens the library at the first call; false (the reason told on the
// standard error once) when it cannot be opened or lacks a call.
bool Open();
// The library's calls; only after Open() returned true.
const Library& Sdl();

}  // namespace platform::sdl
