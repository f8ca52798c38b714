#pragma once
// A deterministic skin and a pixel reader shared by the toolkit's window tests: every
// part painter a test looks at fills plain colours, so painted rectangles can be read
// back from the screen through a DIB.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/gdi_win.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/skin/skin.h"

namespace TestSkin {

// Scroll bars: the bar in kBar, the thumb (from ComputeScrollBarParts with the
// system's metrics) in kThumb, or kPressedThumb while the bar is dragged; a size box
// in kSizeBox. The colour tip fills its colour. Each bar call is recorded.
class cTestSkin : public Skin::cSkin {
 public:
  static constexpr Painter::Color kBar = 0x00203040;
  static constexpr Painter::Color kThumb = 0x00A0B0C0;
  static constexpr Painter::Color kPressedThumb = 0x00E0A000;
  static constexpr Painter::Color kSizeBox = 0x00405060;

  void DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                     std::int32_t state) override {
    states.push_back(state);
    if (flags & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
      dc.FillSolidRect(rect, kSizeBox);
      return;
    }
    dc.FillSolidRect(rect, kBar);
    Skin::cScrollValues values{info.nMin, info.nMax, info.nPage, info.nPos, info.nTrackPos};
    Skin::cScrollBarParts parts;
    const bool dragging = (state & Skin::kScrollBarDragging) != 0;
    Skin::ComputeScrollBarParts(parts, rect, values, dragging, flags & SBS_VERT, Metrics());
    const cRect& thumb = parts[Skin::ScrollPartThumb];
    if (thumb.right > thumb.left && thumb.bottom > thumb.top) dc.FillSolidRect(thumb, dragging ? kPressedThumb : kThumb);
  }
  void DrawColorTip(GDI::cDC& dc, const cRect& rect, Painter::Color color) override { dc.FillSolidRect(rect, color); }

  static Skin::cScrollBarMetrics Metrics() {
    return Skin::cScrollBarMetrics{GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CYVTHUMB),
                                   GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHTHUMB)};
  }

  std::vector<std::int32_t> states;
};

// The client area of a window as shown on the screen, as 0xRRGGBB.
class cClientPixels {
 public:
  explicit cClientPixels(HWND window) {
    RECT rect;
    GetClientRect(window, &rect);
    width = rect.right;
    height = rect.bottom;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels.assign(p, p + std::size_t(width) * height);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
  }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x] & 0xFFFFFF; }
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// Installs a skin as the current one for a test's lifetime.
class cSkinScope {
 public:
  explicit cSkinScope(Skin::cSkin* skin) : m_previous(Skin::GetCurrentSkin()) { Skin::SetCurrentSkin(skin); }
  ~cSkinScope() { Skin::SetCurrentSkin(m_previous); }

 private:
  Skin::cSkin* m_previous;
};

// Delivers what is posted and pending for the thread's windows.
inline void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace TestSkin
