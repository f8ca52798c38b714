/*
 * The constructor goes through startup, creation and smoothing in that order, and a failure in
 * either of the first two leaves early with its status noted. The destructor deletes the graphics
 * object if one was made.
 */
#include "editor/tools/gdiplus_surface_win.h"

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

namespace {

namespace Gp = Gdiplus::DllExports;

Gdiplus::Status StartGdiplus() {
  // A function-local static runs the startup call once, so a failed start is reported again to
  // each later surface without another try.
  static const Gdiplus::Status status = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr);
  }();
  return status;
}

}  // namespace

cGdiplusSurfaceOnDC::cGdiplusSurfaceOnDC(HDC dc) {
  if (const Gdiplus::Status started = StartGdiplus(); started != Gdiplus::Ok) {
    surface.status = started;
    return;
  }
  Gdiplus::GpGraphics* graphics = nullptr;
  if (const Gdiplus::Status made = Gp::GdipCreateFromHDC(dc, &graphics); made != Gdiplus::Ok) {
    surface.status = made;
    return;
  }
  // A refused smoothing mode is only noted; the graphics object is still handed over and overlays
  // draw without it.
  if (const Gdiplus::Status smooth = Gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
      smooth != Gdiplus::Ok)
    surface.status = smooth;
  surface.graphics = graphics;
}

cGdiplusSurfaceOnDC::~cGdiplusSurfaceOnDC() {
  if (surface.graphics) Gp::GdipDeleteGraphics(static_cast<Gdiplus::GpGraphics*>(surface.graphics));
}
