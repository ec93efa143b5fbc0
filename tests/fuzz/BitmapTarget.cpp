// BMP files as the program reads them: its own pictures and the user's
// background picture (a bitmap, and the same loaded as an image mapped to
// the 3-D colours and stretched).
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/gfx/GdiApi.h"
#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/GdiObject.h"

namespace fuzz {

void BitmapFile(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/picture.bmp";
  WriteWhole(path, data, size);
  ReachedReader();
  if (HBITMAP bitmap = LoadBitmapFile(path.c_str())) {
    BITMAP bm{};
    FuzzCheck(::GetObject(bitmap, sizeof bm, &bm) != 0, "a loaded bitmap describes itself");
    FuzzCheck(bm.bmWidth > 0 && bm.bmHeight > 0, "a loaded bitmap has pixels");
    ::DeleteObject(bitmap);
  }
  if (HANDLE image = ::LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 37, 23, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS))
    ::DeleteObject(static_cast<HBITMAP>(image));
}

}  // namespace fuzz
