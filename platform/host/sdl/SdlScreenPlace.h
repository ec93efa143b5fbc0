// Where a shown window stands on the screen, as the X server has it.
//
// SDL 2 follows a window's place from the X server's news of it, and that
// reading goes wrong once a window manager puts the window into a frame of
// its own (openbox does, even for our undecorated windows): the place SDL
// reports, in its move events and through SDL_GetWindowPosition, is then
// twice the real one. A box centred over a dialog the program believes at
// twice its place lands off the screen. The X server itself knows where the
// window's pixels stand on the root window, whatever frame holds it.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Sets *x, *y to the place of the window's top left corner on the screen, as
// the X server has it, and answers true. False, *x and *y untouched, where
// the window is not on an X server (Wayland) or the server cannot say: the
// caller keeps SDL's numbers, right wherever no window manager reframes the
// window.
bool PlaceOnScreen(SDL_Window* window, int* x, int* y);

}  // namespace platform::sdl
