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

bool toCome = false;
RECT placeToCome{};

// The rectangle of the main window above `owner` when it is shown, or else
// the main window's announced place; false without either.
bool MainRect(HWND owner, RECT* rect) {
  if (ShownRect(owner ? GetAncestor(owner, GA_ROOTOWNER) : nullptr, rect)) return true;
  if (!toCome) return false;
  *rect = placeToCome;
  return true;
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
  const int room = MainRect(owner, &main) ? main.right - main.left : work.right - work.left;
  return std::max(least, std::min<int>(room, work.right - work.left));
}

void PlaceBox(HWND box, HWND owner) {
  RECT me{};
  GetWindowRect(box, &me);
  const int width = me.right - me.left, height = me.bottom - me.top;
  const RECT work = WorkArea();
  RECT main{};
  const bool inMain = MainRect(owner, &main);
  RECT over = work;
  if (!ShownRect(owner, &over)) over = inMain ? main : work;
  int x = over.left + (over.right - over.left - width) / 2;
  int y = over.top + (over.bottom - over.top - height) / 2;
  if (inMain) {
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

void SetMainWindowToCome(const RECT* place) {
  toCome = place != nullptr;
  placeToCome = place ? *place : RECT{};
}

}  // namespace boxplace
