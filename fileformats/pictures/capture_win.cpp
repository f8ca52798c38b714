/*
 * Copies a rectangle of the screen into a 32-bit picture by way of a temporary GDI bitmap, and
 * releases the GDI objects whether or not that works. The picture takes its size from the bitmap,
 * and the result is false when the copy or the read-back fails.
 */
#include <windows.h>

#include "fileformats/pictures/picture_manager.h"

namespace PictureFile {

bool CaptureScreenRect(const cScreenRect& rect, Painter::cPicture& picture, bool layeredWindows) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return false;
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, w, h) : nullptr;
  bool ok = false;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // A failed copy leaves the bitmap black: no picture rather than a black one.
    const BOOL copied =
        BitBlt(memory, 0, 0, w, h, screen, rect.left, rect.top, layeredWindows ? SRCCOPY | CAPTUREBLT : SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);
    BITMAP description;
    if (copied && GetObjectW(bitmap, sizeof description, &description) &&
        picture.Create32(description.bmWidth, description.bmHeight)) {
      BITMAPINFO info = {};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = description.bmWidth;
      info.bmiHeader.biHeight = -description.bmHeight;  // top-down
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      if (GetDIBits(memory, bitmap, 0, UINT(description.bmHeight), picture.pixels, &info,
                    DIB_RGB_COLORS) == description.bmHeight) {
        // The screen copy brings no meaningful alpha, so the fourth bytes cannot be kept as read.
        picture.SetOpaque();
        ok = true;
      }
    }
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace PictureFile
