// Where a box goes on the screen: a dialog its template or its code asks to
// centre, a message box, a question. One rule for all of them, so that they
// agree: a box stands centred over the window it belongs to while that
// window is seen (shown and not minimized), and over the screen's work area
// otherwise. A top-level box lies wholly on the work area; one larger than
// the area starts at its top-left corner, so that its caption and, as far
// as can be, its buttons stay within reach. A child box is centred in its
// parent's client area and may reach beyond it.
//
// The message and question boxes add their own limits on top of this rule
// (platform/dialogs/BoxPlacement.h: PlaceBox, which places a box window).
#pragma once

#include <optional>

#include "platform/base/Geometry.h"
#include "platform/base/types.h"

namespace boxplace {

// The window a box belongs to, as its place needs it: its rectangle on the
// screen (for a child box, its parent's client area), and whether it is
// shown and whether minimized.
struct Owner {
  RECT rect{};
  bool shown = true;
  bool iconic = false;

  // Whether a box could be seen over it: shown and not minimized.
  bool Seen() const { return shown && !iconic; }
};

// The top-left corner, on the screen, of a box of `size` belonging to
// `owner` (none: it belongs to no window), on the screen's `work` area;
// `child`: the box is a child window, not held to the work area.
POINT Centred(SIZE size, const std::optional<Owner>& owner, const RECT& work, bool child);
// `at`, the top-left corner of a box of `size`, moved as little as puts the
// box wholly on `work`; a box wider or taller than the area starts at its
// left or top edge.
POINT KeepOnWorkArea(POINT at, SIZE size, const RECT& work);

// `window` as the owner of a box (none for none); `clientArea`: its client
// area, for a child box, rather than its whole rectangle.
std::optional<Owner> OwnerOf(HWND window, bool clientArea = false);
// The screen's work area.
RECT WorkArea();

}  // namespace boxplace
