#include "platform/dialogs/BoxPlacement.h"

#include <algorithm>
#include <optional>

#include "platform/window/BoxPlace.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace boxplace {

namespace {

// The rectangle of `window` on the screen when a box could be seen over
// it; false otherwise.
bool ShownRect(HWND window, RECT* rect) {
  const std::optional<Owner> o = OwnerOf(window);
  if (!o || !o->Seen()) return false;
  *rect = o->rect;
  return true;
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
  const SIZE size{me.right - me.left, me.bottom - me.top};
  const RECT work = WorkArea();
  RECT main{};
  const bool inMain = MainRect(owner, &main);
  // Over the window that asks while it is seen, else over the main window
  // (or the place of the one to come).
  std::optional<Owner> over = OwnerOf(owner);
  if (!over || !over->Seen()) over = inMain ? std::optional<Owner>(Owner{main}) : std::nullopt;
  POINT at = Centred(size, over, work, false);
  if (inMain) {
    at.x = Inside(at.x, size.cx, main.left, main.right);
    at.y = Inside(at.y, size.cy, main.top, main.bottom);
    at = KeepOnWorkArea(at, size, work);
  }
  SetWindowPos(box, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetMainWindowToCome(const RECT* place) {
  toCome = place != nullptr;
  placeToCome = place ? *place : RECT{};
}

}  // namespace boxplace
