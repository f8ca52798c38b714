/*
 * Turns an outline buffer into MoveTo and LineTo calls on a pen, and feeds a cRasterizer that way.
 * FlattenGlyphOutline scales the origin first, then lets WalkGlyphOutline drive a cFlattener,
 * whose current point carries over from one record to the next because a record stores no start of
 * its own. cRasterizerPen passes the moves on to the rasterizer.
 */
#include "raster/glyph_rasterize.h"

#include "raster/glyph_outline.h"
#include "raster/outline.h"
#include "raster/rasterizer.h"

namespace Painter {

namespace {

class cFlattener final : public cGlyphOutlineVisitor {
 public:
  cFlattener(const std::uint8_t* buffer, const cPoint& origin, cGlyphPen& pen)
      : buffer(buffer), origin(origin), pen(pen) {}

  void BeginPolygon(std::size_t, GlyphFixedPoint start) override {
    current = Convert(start);
    pen.MoveTo(current);
  }
  void Curve(std::uint16_t type, std::size_t offset, std::uint16_t count) override {
    auto point = [&](std::size_t i) { return Convert(ReadGlyphPoint(buffer, offset, i)); };
    if (type == kGlyphLine) {
      for (std::size_t i = 0; i < count; ++i) {
        current = point(i);
        pen.LineTo(current);
      }
    } else if (type == kGlyphQSpline) {
      // The last point ends the spline and those before it are controls, with a curve end implied
      // halfway between two neighbouring controls. With points A, B, C the first curve is bent by
      // A and ends midway between A and B, the second is bent by B and ends at C. The 64-bit sum
      // keeps the midpoint from overflowing.
      for (std::size_t i = 0; i + 1 < count; ++i) {
        const cPoint b = point(i), n = point(i + 1);
        const cPoint end = i + 2 == count ? n : cPoint{std::int32_t((std::int64_t(b.x) + n.x) / 2), std::int32_t((std::int64_t(b.y) + n.y) / 2)};
        const cPoint e = current;
        const float gx = float(e.x) - 2.0f * float(b.x) + float(end.x);
        const float gy = float(e.y) - 2.0f * float(b.y) + float(end.y);
        const float kx = 2.0f * float(b.x) - 2.0f * float(e.x);
        const float ky = 2.0f * float(b.y) - 2.0f * float(e.y);
        for (int j = 1; j <= 16; ++j) {
          const float s = float(j) * 0.0625f;
          current = {std::int32_t(gx * s * s + kx * s + float(e.x)),
                     std::int32_t(gy * s * s + ky * s + float(e.y))};
          pen.LineTo(current);
        }
      }
    } else if (type == kGlyphCSpline && count > 2) {
      // One or two points left over after the last full triple are ignored.
      for (std::size_t i = 0; i + 2 < count; i += 3) {
        const cPoint c1 = point(i), c2 = point(i + 1), end = point(i + 2);
        const cPoint e = current;
        for (int j = 1; j <= 16; ++j) {
          current = CubicBezierPoint(e, c1, c2, end, float(j) * 0.0625f);
          pen.LineTo(current);
        }
      }
    }
  }
  void EndPolygon(GlyphFixedPoint start) override { pen.LineTo(Convert(start)); }

 private:
  // 16.16 to 26.6, fractions towards minus infinity. The origin is whole
  // pixels times 64; 64-bit sums wrap like the 32-bit ones would, without
  // being undefined.
  cPoint Convert(GlyphFixedPoint p) const {
    return {std::int32_t(std::uint32_t(p.x >> 10) + std::uint32_t(origin.x)),
            std::int32_t(std::uint32_t(p.y >> 10) + std::uint32_t(origin.y))};
  }

  const std::uint8_t* buffer;
  const cPoint& origin;
  cGlyphPen& pen;
  cPoint current;
};

class cRasterizerPen final : public cGlyphPen {
 public:
  explicit cRasterizerPen(cRasterizer& r) : r(r) {}
  void MoveTo(const cPoint& p) override { r.MoveTo(p); }
  void LineTo(const cPoint& p) override { r.LineTo(p); }

 private:
  cRasterizer& r;
};

}  // namespace

bool FlattenGlyphOutline(const std::uint8_t* buffer, std::size_t size, cPoint& origin, cGlyphPen& pen) {
  // The caller's origin is changed: x = 3 becomes 192, and passing the same object again would
  // give 12288. This must precede the walk, as cFlattener reads the origin by reference.
  origin.x = std::int32_t(std::uint32_t(origin.x) * 64u);
  origin.y = std::int32_t(std::uint32_t(origin.y) * 64u);
  cFlattener flattener(buffer, origin, pen);
  return WalkGlyphOutline(buffer, size, flattener);
}

void cRasterizer::AddGlyphOutline(const std::uint8_t* buffer, std::size_t size, cPoint& origin) {
  cRasterizerPen pen(*this);
  // The result is dropped, so contours delivered before a bad record stay in the rasterizer.
  FlattenGlyphOutline(buffer, size, origin, pen);
}

}  // namespace Painter
