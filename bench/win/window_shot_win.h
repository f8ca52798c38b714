#pragma once
// A window's pixels as the screen shows them, written as a PPM file, so a bench run can
// leave pictures of what it timed for a before/after comparison (ImageMagick `compare`).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace WindowShot {

inline bool Save(HWND window, const std::string& path) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  bool ok = false;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = pixels + (std::size_t(y) * width + x) * 4;
        row[x * 3] = p[2], row[x * 3 + 1] = p[1], row[x * 3 + 2] = p[0];
      }
      std::fwrite(row.data(), 1, row.size(), file);
    }
    ok = std::fclose(file) == 0;
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace WindowShot
