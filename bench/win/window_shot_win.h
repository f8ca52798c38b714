#pragma once
// A window's pixels as the screen shows them, written as a PPM file, so a bench run can
// leave pictures of what it timed for a before/after comparison (ImageMagick `compare`).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_manager.h"
#include "raster/picture.h"

namespace WindowShot {

inline bool Save(HWND window, const std::string& path) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  Painter::cPicture shot;
  if (!PictureFile::CaptureScreenRect(PictureFile::cScreenRect{r.left, r.top, r.right, r.bottom}, shot)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", int(shot.width), int(shot.height));
  std::vector<unsigned char> row(std::size_t(shot.width) * 3);
  for (std::int32_t y = 0; y < shot.height; ++y) {
    const unsigned char* p = shot.Row(y);
    for (std::int32_t x = 0; x < shot.width; ++x, p += 4)
      row[x * 3] = p[2], row[x * 3 + 1] = p[1], row[x * 3 + 2] = p[0];
    std::fwrite(row.data(), 1, row.size(), file);
  }
  return std::fclose(file) == 0;
}

}  // namespace WindowShot
