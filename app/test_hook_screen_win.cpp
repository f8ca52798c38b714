#include "app/test_hook_screen_win.h"

#include <cstring>

namespace TestHookScreen {

bool CopyScreen(int left, int top, int width, int height, DWORD rop, cScreenCopy& out) {
  out = cScreenCopy{};
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (bitmap && bits) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, width, height, screen, left, top, rop) != FALSE;
    GdiFlush();
    SelectObject(memory, old);
    if (ok) {
      out.width = width;
      out.height = height;
      out.bits.resize(std::size_t(width) * std::size_t(height) * 4);
      std::memcpy(out.bits.data(), bits, out.bits.size());
    }
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

bool WriteBmp(const std::u16string& path, const cScreenCopy& copy) {
  if (copy.bits.empty()) return false;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = copy.width;
  header.biHeight = -copy.height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  const DWORD pixels = DWORD(copy.bits.size());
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
                  WriteFile(out, copy.bits.data(), pixels, &written, nullptr) && written == pixels;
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
  GdiFlush();
}

}  // namespace TestHookScreen
