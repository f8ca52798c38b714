#pragma once
// Small drawing helpers the flat skin's painters share. Win32 build only (with the
// skin), though nothing here calls Win32 itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "foundation/rect.h"
#include "raster/canvas.h"
#include "raster/color.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/stroke.h"

namespace Skin {

inline Painter::cHueSatColor HslOf(Painter::Color color) {
  Painter::cHueSatColor hsl;
  return Painter::RGBToHSL(hsl, Painter::ColorRed(color), Painter::ColorGreen(color), Painter::ColorBlue(color));
}

// Opaque.
inline Painter::Color ColorOfHsl(const Painter::cHueSatColor& hsl) {
  std::uint8_t pixel[4];
  Painter::HSLToRGB(hsl, pixel, 255);
  return Painter::LoadPixel(pixel);
}

inline cRect Inset(const cRect& r, std::int32_t d) {
  return cRect(r.left + d, r.top + d, r.right - d, r.bottom - d);
}

inline Painter::cStrokeStyle OnePixelStroke(Painter::Color color) {
  Painter::cStrokeStyle stroke;
  stroke.color = color;
  stroke.width = 1.0f;
  return stroke;
}

// Solid colour written over the rectangle, clipped to the canvas.
inline void FillArea(Painter::cCanvas& canvas, const cRect& rect, Painter::Color color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  cRect area = rect;
  canvas.FillRect(area, color);
}

// The one-pixel outline on the rectangle's outermost pixels.
inline void OutlineRect(Painter::cCanvas& canvas, const cRect& rect, Painter::Color color) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  canvas.FrameRect(rect, color, color);
}

// The outline without its right side: bottom, left and top, open towards a joined
// button.
inline void OpenRightFrame(Painter::cCanvas& canvas, const cRect& rect, Painter::Color color) {
  const cRect& r = rect;
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillArea(canvas, cRect(r.left, r.bottom - 1, r.right, r.bottom), color);
  FillArea(canvas, cRect(r.left, r.top, r.left + 1, r.bottom), color);
  FillArea(canvas, cRect(r.left, r.top, r.right, r.top + 1), color);
}

// A rectangle as a contour of its integer corners: its fill and one-pixel stroke (a
// whole-pixel stroke lands inside a clockwise contour) cover exactly its pixels, the
// stroke on the outermost ring.
inline Outline::cContourSet PixelContour(const cRect& r) {
  Outline::cContourSet contours;
  contours.AddRect(Outline::cRectF{float(r.left), float(r.top), float(r.right), float(r.bottom)});
  return contours;
}

// The six corners of the flat check mark in the rectangle.
std::vector<cPoint> FlatCheckMark(const cRect& rect);

}  // namespace Skin
