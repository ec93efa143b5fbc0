// A grid cell's bitmap read from a file and drawn into cells of every mode
// and alignment.
#include <string>

#include "fuzz/FuzzTargets.h"
#include "grid/core/GXDIB.h"
#include "platform/gfx/Dc.h"

namespace fuzz {

void GridBitmapCell(const std::uint8_t* data, std::size_t size) {
  PrepareRun();
  const std::string path = WorkFolder() + "/cell.bmp";
  WriteWhole(path, data, size);
  ReachedReader();
  HGLOBAL dib = GXReadBitmapFile(path);
  if (!dib) return;
  CGXDIB wrapper;
  if (wrapper.Attach(dib)) {
    FuzzCheck(wrapper.GetHeight() >= 0, "an attached bitmap has no negative height");
    // Detached because dib is still drawn below and freed at the end of the function.
    wrapper.Detach();
  }
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap canvas;
  canvas.CreateBitmap(40, 30, 1, 32, nullptr);
  CBitmap* old = screen.SelectObject(&canvas);
  const CRect cell(2, 3, 38, 27);
  const CRect part(1, 1, 5, 5);
  // Nine draws: three modes by three alignments, with the part rectangle passed only in mode 0.
  // The cell measures 36 by 24 and lies inside the 40 by 30 canvas.
  for (int mode = 0; mode < 3; ++mode)
    for (UINT align : {0u, GX_DIB_HCENTER | GX_DIB_VCENTER, GX_DIB_RIGHT | GX_DIB_BOTTOM})
      GXDrawDIB(&screen, dib, cell, mode, align, mode == 0 ? &part : nullptr);
  // canvas is destroyed before screen, being declared later, so it must be deselected first.
  screen.SelectObject(old);
  ::GlobalFree(dib);
}

}  // namespace fuzz
