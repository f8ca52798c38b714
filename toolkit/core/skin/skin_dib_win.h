#pragma once
// The 32-bit picture behind a device context, for the part painters that write
// pixels or draw on a canvas. Win32 only.
#include <windows.h>

#include "raster/gdi_win.h"
#include "raster/picture.h"

namespace Skin {

// Runs draw(pictureDC, shift) on a picture device context holding the DC's pixels:
// the context itself (shift 0) when it is one, else a picture of the rectangle's size
// (the context's pixels copied in first and out afterwards) whose (0, 0) is the
// rectangle's corner (shift). The painter subtracts shift from every coordinate.
// Nothing for an empty rectangle or when no picture can be made.
template <typename Draw>
void WithPictureDC(GDI::cDC& dc, const cRect& rect, Draw draw) {
  if (auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc)) {
    if (pictureDC->picture.IsEmpty()) return;
    GdiFlush();
    draw(*pictureDC, cPoint{0, 0});
    GdiFlush();
    return;
  }
  const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || dc.hdc == nullptr) return;
  // Lent from the thread's set: every pixel is copied in, so its zeroing does not matter.
  const GDI::cScratchPictureDC scratch(SIZE{width, height});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return;
  BitBlt(picture->hdc, 0, 0, width, height, dc.hdc, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  draw(*picture, cPoint{rect.left, rect.top});
  GdiFlush();
  BitBlt(dc.hdc, rect.left, rect.top, width, height, picture->hdc, 0, 0, SRCCOPY);
}

inline cRect Shifted(const cRect& r, cPoint shift) {
  return cRect(r.left - shift.x, r.top - shift.y, r.right - shift.x, r.bottom - shift.y);
}

// Writes the colour into every pixel of the rectangle's overlap with the DIB (no
// blending); nothing when they do not overlap.
void WritePixels(GDI::cDC& dc, const cRect& rect, Painter::Color color);

}  // namespace Skin
