#include "platform/dialogs/BoxPlacement.h"

#include <algorithm>

#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace boxplace {

namespace {

RECT WorkArea() {
  RECT area{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The rectangle of `window` on the screen when it is shown and not
// minimized; false otherwise.
bool ShownRect(HWND window, RECT* rect) {
  if (!window || !IsWindowVisible(window) || IsIconic(window)) return false;
  return GetWindowRect(window, rect) != FALSE;
}

// `from` .. `from + size` moved inside `low` .. `high` where it fits there.
int Inside(int from, int size, int low, int high) {
  if (size > high - low) return from;
  return std::clamp(from, low, high - size);
}

}  // namespace

int WidestBox(HWND owner, int least) {
  const RECT work = WorkArea();
  RECT main{};
  const int room = ShownRect(owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr, &main) ? main.right - main.left
                                                                                        : work.right - work.left;
  return std::max(least, std::min<int>(room, work.right - work.left));
}

void PlaceBox(HWND box, HWND owner) {
  RECT me{};
  GetWindowRect(box, &me);
  const int width = me.right - me.left, height = me.bottom - me.top;
  const RECT work = WorkArea();
  RECT over = work;
  if (!ShownRect(owner, &over)) over = work;
  int x = over.left + (over.right - over.left - width) / 2;
  int y = over.top + (over.bottom - over.top - height) / 2;
  RECT main{};
  if (ShownRect(owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr, &main)) {
    x = Inside(x, width, main.left, main.right);
    y = Inside(y, height, main.top, main.bottom);
  }
  x = Inside(x, width, work.left, work.right);
  y = Inside(y, height, work.top, work.bottom);
  // A box wider or taller than the screen starts at its left or top edge.
  x = std::max<int>(x, work.left);
  y = std::max<int>(y, work.top);
  SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace boxplace
