/*
 * Paints the handle frame over the view with flat GDI+ calls. Draw takes every position from one
 * cGeometry, creates one pen and one white fill, and hands both to a cPainter together with the
 * surface's graphics. The flags then decide which parts follow: outline, resize squares, rotation
 * circles, skew parallelograms, centre cross. That order matters, since a later part covers an
 * earlier one where they overlap. Pen and fill last for one call only.
 */
#include <windows.h>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "editor/tools/gdiplus_ellipse_win.h"
#include "editor/tools/transform_box.h"
#include "editor/tools/transform_box_geometry.h"

namespace {

namespace Gp = Gdiplus::DllExports;
using TransformBoxDetail::cGeometry;

// Every call goes on after a failure; the last failing status stays in the surface.
struct cPainter {
  cGdiplusSurface& surface;
  Gdiplus::GpGraphics* graphics;
  Gdiplus::GpPen* pen = nullptr;
  Gdiplus::GpSolidFill* white = nullptr;

  void Check(Gdiplus::Status status) {
    if (status != Gdiplus::Ok) surface.status = status;
  }
  // A white-filled outlined polygon of points relative to (cx, cy) through shape.
  void Polygon(float cx, float cy, const cPointF* points, int count, const cMatrix3& shape) {
    Gdiplus::PointF p[4];
    for (int i = 0; i < count && i < 4; ++i) {
      // The shape acts on the offset before the centre is added, so a handle turns about its own
      // middle and not about the view origin.
      const cPointF q = shape.Transform(points[i].x, points[i].y);
      p[i] = Gdiplus::PointF(cx + q.x, cy + q.y);
    }
    if (white) Check(Gp::GdipFillPolygon(graphics, white, p, count, Gdiplus::FillModeAlternate));
    if (pen) Check(Gp::GdipDrawPolygon(graphics, pen, p, count));
  }
  void Circle(const cRect& r) {
    // A pen line along the far edge takes a pixel of its own, hence the 1 less. For left 10 and
    // right 18 the width is 7, and the outline runs from pixel 10 to 17, inside the half-open
    // rectangle.
    const INT w = r.right - r.left - 1, h = r.bottom - r.top - 1;
    if (white) Check(FillOverlayEllipse(graphics, white, float(r.left), float(r.top), float(w), float(h)));
    if (pen) Check(DrawOverlayEllipse(graphics, pen, float(r.left), float(r.top), float(w), float(h)));
  }
};

}  // namespace

void cTransformBox::Draw(cGdiplusSurface& surface, const cCoordMapping& mapping, std::uint32_t color,
                         cPoint metric) const {
  if (!surface.graphics) return;
  if (rect == cRect() && placement.position == cPoint()) return;
  cPainter paint{surface, static_cast<Gdiplus::GpGraphics*>(surface.graphics)};
  paint.Check(Gp::GdipSetSmoothingMode(paint.graphics, Gdiplus::SmoothingModeAntiAlias));
  paint.Check(Gp::GdipCreatePen1(color, 1.0f, Gdiplus::UnitPixel, &paint.pen));
  paint.Check(Gp::GdipCreateSolidFill(0xFFFFFFFFu, &paint.white));

  const cGeometry g(*this, mapping, metric);
  const float w = static_cast<float>(g.w), h = static_cast<float>(g.h);
  // Halved as integers: a metric of 7 gives 3, so the corners built from it stay on whole pixels.
  const float hw = static_cast<float>(g.w / 2), hh = static_cast<float>(g.h / 2);
  auto centre = [&](std::int32_t kind, float& cx, float& cy) {
    std::int64_t x = 0, y = 0;
    g.Centre(kind, x, y);
    cx = static_cast<float>(x), cy = static_cast<float>(y);
  };

  if ((flags & (kFlagOutline | kFlagBand)) && paint.pen) {
    Gdiplus::Point outline[4];
    for (int i = 0; i < 4; ++i) outline[i] = Gdiplus::Point(g.p[i].x, g.p[i].y);
    paint.Check(Gp::GdipDrawPolygonI(paint.graphics, paint.pen, outline, 4));
  }

  cMatrix3 rotation;
  rotation.SetRotation(placement.angle);
  if (flags & kFlagResize) {
    // Squares turned and sheared with the box but never scaled; unturned they
    // cover exactly the pixels of their hit rectangles.
    cMatrix3 skew;
    skew.m[1] = placement.skew.y;
    skew.m[3] = placement.skew.x;
    cMatrix3 shape;
    cMatrix3::Multiply(shape, skew, rotation);
    // With a metric of 8 the half is 4 and the corners run from -4 to 3, eight pixels. With 7 they
    // run from -3 to 3.
    const cPointF square[4] = {{-hw, -hh}, {w - 1 - hw, -hh}, {w - 1 - hw, h - 1 - hh}, {-hw, h - 1 - hh}};
    for (std::int32_t kind = kHandleLeft; kind <= kHandleBottomRight; ++kind) {
      float cx, cy;
      centre(kind, cx, cy);
      paint.Polygon(cx, cy, square, 4, shape);
    }
  }
  auto circles = [&](std::int32_t first, std::int32_t last) {
    for (std::int32_t kind = first; kind <= last; ++kind) {
      cRect r;
      g.HandleRect(kind, r);
      paint.Circle(r);
    }
  };
  if (flags & kFlagCornerRotate) circles(kHandleRotateTopLeft, kHandleRotateBottomRight);
  if (flags & kFlagEdgeRotate) circles(kHandleRotateLeft, kHandleRotateBottom);
  if (flags & kFlagSkew) {
    // For a metric of 8 by 8 the corners are (-3, -7), (4, -1), (4, 7), (-3, 1): two upright sides
    // 8 long, the left one 6 higher. slantedX is the same idea with level sides. Both are turned
    // with the box but not sheared.
    const cPointF slantedY[4] = {{1 - hw, 1 - h}, {hw, -1}, {hw, h - 1}, {1 - hw, 1}};
    const cPointF slantedX[4] = {{1 - w, 1 - hh}, {1, 1 - hh}, {w - 1, hh}, {-1, hh}};
    for (std::int32_t kind = kHandleSkewLeft; kind <= kHandleSkewBottom; ++kind) {
      float cx, cy;
      centre(kind, cx, cy);
      // The slanted shapes reach one pixel further right and down than left and up. The step back
      // mirrors this for the left and top handles: x from -3 to 4 becomes -4 to 3.
      if (kind == kHandleSkewLeft) cx -= 1;
      if (kind == kHandleSkewTop) cy -= 1;
      const bool vertical = kind == kHandleSkewLeft || kind == kHandleSkewRight;
      paint.Polygon(cx, cy, vertical ? slantedY : slantedX, 4, rotation);
    }
  }
  if ((flags & kFlagCentre) && paint.pen) {
    const INT x = static_cast<INT>(g.centreX), y = static_cast<INT>(g.centreY);
    const INT hx = static_cast<INT>(g.w / 2), hy = static_cast<INT>(g.h / 2);
    paint.Check(Gp::GdipDrawLineI(paint.graphics, paint.pen, x - hx - 1, y, x + hx + 2, y));
    paint.Check(Gp::GdipDrawLineI(paint.graphics, paint.pen, x, y - hy - 1, x, y + hy));
  }

  // Either object may be missing after a failed creation. The graphics belongs to the surface and
  // stays.
  if (paint.white) Gp::GdipDeleteBrush(paint.white);
  if (paint.pen) Gp::GdipDeletePen(paint.pen);
}
