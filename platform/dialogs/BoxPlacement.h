// Where a message box or a question box goes on the screen. A box belongs
// over the program's main window (the window its owner leads up to): it is
// never wider than that window, so that a long text wraps rather than
// stretching the box across the screen, and it is centred over the window
// that asks, kept inside the main window and on the screen. Inside, the
// text keeps as wide a margin on its right as the box keeps on its left.
// Before the main window shows (the boxes of a program's start), a box goes
// where the main window will: over the place the program announced for it.
// The centring and the hold on the work area are the rule every box
// follows (platform/window/BoxPlace.h).
#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/types.h"

namespace boxplace {

// The widest a box of `owner` may be, its frame included: as wide as the
// main window (the one to come while none is shown, the screen's work
// area without either), never wider than the work area, and never
// narrower than `least`.
int WidestBox(HWND owner, int least);
// Moves `box` (sized already) centred over `owner` (over the main window,
// or the work area, without one shown), then inside the main window where
// it fits there, and always inside the work area.
void PlaceBox(HWND box, HWND owner);
// The place on the screen where the program's main window will show, taken
// by the boxes shown while no main window is (null: none announced, the
// work area then).
void SetMainWindowToCome(const RECT* place);

}  // namespace boxplace
