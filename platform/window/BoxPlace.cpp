#include "platform/window/BoxPlace.h"

#include <algorithm>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace boxplace {

POINT Centred(SIZE size, const std::optional<Owner>& owner, const RECT& work, bool child) {
  // A hidden or minimized window has no place a box could be seen over:
  // the box goes where the user looks for it, the middle of the screen.
  const RECT over = owner && owner->Seen() ? owner->rect : work;
  const POINT at{over.left + (over.right - over.left - size.cx) / 2, over.top + (over.bottom - over.top - size.cy) / 2};
  return child ? at : KeepOnWorkArea(at, size, work);
}

POINT KeepOnWorkArea(POINT at, SIZE size, const RECT& work) {
  // The far edge first, then the near one: a box too large for the area
  // gives up its right and bottom, never its caption.
  at.x = std::max<LONG>(std::min<LONG>(at.x, work.right - size.cx), work.left);
  at.y = std::max<LONG>(std::min<LONG>(at.y, work.bottom - size.cy), work.top);
  return at;
}

std::optional<Owner> OwnerOf(HWND window, bool clientArea) {
  if (!window || !IsWindow(window)) return std::nullopt;
  Owner o;
  o.shown = IsWindowVisible(window) != FALSE;
  o.iconic = IsIconic(window) != FALSE;
  if (clientArea) {
    GetClientRect(window, &o.rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<LPPOINT>(&o.rect), 2);
  } else {
    GetWindowRect(window, &o.rect);
  }
  return o;
}

RECT WorkArea() {
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace boxplace
