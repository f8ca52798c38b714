#pragma once
// A GDI+ surface on a device context for the length of one overlay paint, with
// anti-aliased smoothing. GDI+ is started once for the process on first use.
#include <windows.h>

#include "editor/tools/gdiplus_surface.h"

class cGdiplusSurfaceOnDC {
 public:
  // When GDI+ cannot start or make a graphics object on the context, the surface
  // has no graphics (overlays then draw nothing) and its status says why.
  explicit cGdiplusSurfaceOnDC(HDC dc);
  ~cGdiplusSurfaceOnDC();
  cGdiplusSurfaceOnDC(const cGdiplusSurfaceOnDC&) = delete;
  cGdiplusSurfaceOnDC& operator=(const cGdiplusSurfaceOnDC&) = delete;

  cGdiplusSurface surface;
};
