/*
 * Screen capture for the test steps, in three stages that meet only in the picture passed between
 * them. A caller repaints the thread's windows first, so that the copy doesn't show stale content,
 * then copies a rectangle and writes the result to disk. No state is kept between calls.
 */
#include "app/test_hook_screen_win.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "fileformats/pictures/picture_manager.h"

namespace TestHookScreen {

bool CopyScreen(int left, int top, int width, int height, bool layeredWindows, Painter::cPicture& out) {
  out.Free();
  // The rectangle takes edges, not sizes: left 10 with width 5 gives right 15.
  return PictureFile::CaptureScreenRect(PictureFile::cScreenRect{left, top, left + width, top + height}, out,
                                        layeredWindows);
}

bool WriteBmp(const std::u16string& path, const Painter::cPicture& copy) {
  if (copy.IsEmpty() || copy.format != Painter::Argb32) return false;
  const int width = copy.width, height = copy.height;
  // Four-byte pixels already meet the BMP rule of rows in multiples of four bytes, so no padding
  // is needed: 3 by 2 pixels take 24 bytes.
  std::vector<std::uint8_t> bits(std::size_t(width) * std::size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* to = bits.data() + std::ptrdiff_t(y) * width * 4;
    std::memcpy(to, copy.Row(y), std::size_t(width) * 4);
    for (int x = 0; x < width; ++x) to[x * 4 + 3] = 0;
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  // A negative height marks the top row as first, matching the loop above; a positive one would
  // show the picture upside down.
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const DWORD pixels = DWORD(bits.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + pixels;
  HANDLE out = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
                  WriteFile(out, &header, sizeof header, &written, nullptr) &&
                  WriteFile(out, bits.data(), pixels, &written, nullptr) && written == pixels;
  CloseHandle(out);
  return ok;
}

void RepaintThreadWindows() {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) {
        if (IsWindowVisible(window))
          RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
      },
      0);
  // GDI batches drawing calls per thread; flushing completes them before a copy follows.
  GdiFlush();
}

}  // namespace TestHookScreen
