#pragma once
// Device contexts of a window: released (or paint-ended) by the destructor, never
// deleted by the base, although the base's owns-DC byte is set: the handle is cleared
// before the base destructor runs.
#include <windows.h>

#include "raster/gdi_win.h"
#include "toolkit/core/window.h"

namespace GDI {

class cClientDC : public cDC {
 public:
  explicit cClientDC(Window::cWindow* window)
      : cDC(GetDC(window->GetHandle()), true), m_window(window) {}
  // Non-client painting: GetDCEx with the region and flags.
  cClientDC(Window::cWindow* window, HRGN region, DWORD flags)
      : cDC(GetDCEx(window->GetHandle(), region, flags), true), m_window(window) {}
  ~cClientDC() override {
    if (hdc) ReleaseDC(m_window->GetHandle(), hdc);
    hdc = nullptr;
  }
  Window::cWindow* GetWindow() const { return m_window; }

 private:
  Window::cWindow* m_window;
};

class cPaintDC : public cDC {
 public:
  explicit cPaintDC(Window::cWindow* window) : m_window(window) {
    hdc = BeginPaint(window->GetHandle(), &m_paint);
    ownsDC = 1;
  }
  ~cPaintDC() override {
    if (hdc) EndPaint(m_window->GetHandle(), &m_paint);
    hdc = nullptr;
  }
  const PAINTSTRUCT& GetPaintStruct() const { return m_paint; }
  Window::cWindow* GetWindow() const { return m_window; }

 private:
  Window::cWindow* m_window;
  PAINTSTRUCT m_paint{};
};

}  // namespace GDI
