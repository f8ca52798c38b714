#pragma once
// What the screen shows, read back for tests that compare pixels.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/picture_manager.h"
#include "raster/picture.h"

namespace {

// The screen's pixels in the rectangle, rows top down, 0x00RRGGBB (the unused top byte
// cleared); empty for an empty rectangle or a refused copy.
inline std::vector<std::uint32_t> ScreenPixels(RECT rect) {
  Painter::cPicture copy;
  if (!PictureFile::CaptureScreenRect(PictureFile::cScreenRect{rect.left, rect.top, rect.right, rect.bottom}, copy))
    return {};
  std::vector<std::uint32_t> pixels(std::size_t(copy.width) * std::size_t(copy.height));
  for (std::int32_t y = 0; y < copy.height; ++y) {
    std::uint32_t* to = pixels.data() + std::size_t(y) * std::size_t(copy.width);
    std::memcpy(to, copy.Row(y), std::size_t(copy.width) * 4);
    for (std::int32_t x = 0; x < copy.width; ++x) to[x] &= 0xFFFFFFu;
  }
  return pixels;
}

}  // namespace
