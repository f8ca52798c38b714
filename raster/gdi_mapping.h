#pragma once
// The view mapping shared by GDI device contexts and the canvas: logical (window)
// coordinates to device (viewport) pixels. Kept free of <windows.h> so the
// platform-free core can carry it.

#include <cstdint>

namespace GDI {

struct cMapping {
  int32_t windowOrgX = 0;
  int32_t windowOrgY = 0;
  int32_t windowExtCx = 1;
  int32_t windowExtCy = 1;
  int32_t viewportOrgX = 0;
  int32_t viewportOrgY = 0;
  int32_t viewportExtCx = 1;
  int32_t viewportExtCy = 1;
};

}  // namespace GDI
