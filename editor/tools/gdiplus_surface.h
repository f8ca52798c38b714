#pragma once
// The GDI+ drawing surface a view hands to a tool's overlay: the graphics object
// made on the view's device context and the status of the last GDI+ call that
// failed. Overlay drawing never stops at a failure; it notes it here and goes on.
#include <cstdint>

struct cGdiplusSurface {
  void* graphics = nullptr;  // a Gdiplus::GpGraphics*; null draws nothing
  std::int32_t status = 0;   // Gdiplus::Ok (0) until a call fails
};
