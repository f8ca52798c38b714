/*
 * Turns vector outlines into pictures. Rendering has the concrete shape build its contours, turns
 * them into polygons, grows their box by the stroke, and paints fill and stroke into a fresh
 * picture whose corner is kept as the picture offset. Changes of size and scale go through the
 * same path, either at once by Invalidate or later through the needsRender mark. The stock shape
 * supplies the contours from its kind and parameters, inside a box that starts at (0, 0).
 */
#include "document/shape.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "raster/canvas.h"

namespace Morlaven {

namespace {

// Conversions to int32 that stay defined for any float: NaN gives 0, values
// beyond the range saturate.
std::int32_t SaturateToInt(double v) {
  if (!(v == v)) return 0;
  // Both limits are exact as doubles, so the cast below sees only values that fit.
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// The float rectangle rounded outwards: floor of left and top, ceiling of
// right and bottom.
cRect RoundOut(const Outline::cRectF& r) {
  // A box from -0.5 to 10.1 becomes -1 to 11, so partly covered edge pixels stay inside the
  // picture.
  return {SaturateToInt(std::floor(r.left)), SaturateToInt(std::floor(r.top)),
          SaturateToInt(std::ceil(r.right)), SaturateToInt(std::ceil(r.bottom))};
}

void AddPolygons(Outline::cPolygonList& out, const Outline::cContourSet& set) {
  for (const Outline::cContour& contour : set.contours) contour.GeneratePolygon(out.Add());
}

}  // namespace

// --- cMvShape ---

cMvShape::cMvShape() {
  fill.fillRule = 0;
  fill.color = 0xFFFFFFFFu;
  stroke.color = 0xFF000000u;
  stroke.width = 1.0f;
  stroke.dashStyle = Painter::cStrokeStyle::Solid;
  stroke.startCap = Painter::cStrokeStyle::CapFlat;
  stroke.anchorLength = 3.0f;
  stroke.anchorWidth = 3.0f;
  stroke.dashCap = 0;
  // Documents and presets store these too, so a new shape gives them values.
  stroke.offset = 0.0f;
  stroke.join = Painter::cStrokeStyle::Miter;
  stroke.endCap = Painter::cStrokeStyle::CapFlat;
  stroke.extra = 0.0f;
}

cMvShape::cMvShape(const cMvShape& other) : cMvGraphic(other), outline(other.outline) {
  CopyShapeValues(other);
}

// Leaves out the outline, which both the copy constructor and the assignment copy themselves; the
// assignment needs that copy made before it changes any member.
void cMvShape::CopyShapeValues(const cMvShape& other) {
  outlineFlag = other.outlineFlag;
  size = other.size;
  fillEnabled = other.fillEnabled;
  fill.fillRule = other.fill.fillRule;
  fill.color = other.fill.color;
  strokeEnabled = other.strokeEnabled;
  stroke = other.stroke;
}

cMvShape& cMvShape::operator=(const cMvShape& other) {
  if (this == &other) return *this;
  // Every copy that can fail is made before anything is replaced.
  Painter::cPicture newPicture, newCache;
  // An empty source is left out of the test, so a failed copy is not confused with a picture that
  // has no pixels.
  if (!other.picture.IsEmpty() && !newPicture.CreateCopy(other.picture)) throw std::bad_alloc();
  if (!other.renderCache.IsEmpty() && !newCache.CreateCopy(other.renderCache))
    throw std::bad_alloc();
  std::unique_ptr<cMvLayerMask> newMask;
  if (other.layerMask) newMask = std::make_unique<cMvLayerMask>(*other.layerMask);
  Outline::cContourSet newOutline(other.outline);
  Container::cWideString newName(other.name);
  layerStyle = other.layerStyle;  // leaves the style as it was when it throws

  // The object part; parent and children are this object's place in its tree.
  name = std::move(newName);
  visible = other.visible;
  locked = other.locked;
  rowColor = other.rowColor;
  transform = other.transform;
  matrix = other.matrix;
  expanded = other.expanded;
  dropMark = other.dropMark;
  tagHue = other.tagHue;
  boldName = other.boldName;
  italicName = other.italicName;
  // The graphic part.
  picture = std::move(newPicture);
  opacity = other.opacity;
  needsRender = other.needsRender;
  blendMode = other.blendMode;
  styleCacheDirty = other.styleCacheDirty;
  layerMask = std::move(newMask);
  layerMaskEnabled = other.layerMaskEnabled;
  pictureOffset = other.pictureOffset;
  renderCache = std::move(newCache);
  // The shape part.
  outline = std::move(newOutline);
  CopyShapeValues(other);
  return *this;
}

cPoint cMvShape::GetPictureSize() const {
  return {SaturateToInt(std::floor(size.x)), SaturateToInt(std::floor(size.y))};
}

void cMvShape::BakeTransform(std::uint32_t) {
  const cPointF before = size;
  // Size 100 with scale -1.5 becomes size 150 with scale -1: the extent moves into the outline box
  // and the mirroring stays in the transform.
  size.x *= std::fabs(transform.scale.x);
  size.y *= std::fabs(transform.scale.y);
  transform.scale = {transform.scale.x < 0 ? -1.0f : 1.0f, transform.scale.y < 0 ? -1.0f : 1.0f};
  UpdateMatrix();
  if (!(size == before) || needsRender) Invalidate();
}

bool cMvShape::ResizeGraphicAndSize(cPoint n, cPoint o, int quality) {
  cMvGraphic::Resize(n, o, quality);
  // One zero side skips the scaling of both axes, which also avoids dividing by zero. Otherwise a
  // canvas going from 200 to 300 wide takes a size of 50 to 75.
  const bool scaled = o.x != 0 && o.y != 0;
  if (scaled) {
    size.x = static_cast<float>(n.x) * size.x / static_cast<float>(o.x);
    size.y = static_cast<float>(n.y) * size.y / static_cast<float>(o.y);
  }
  UpdateMatrix();
  return scaled;
}

void cMvShape::Resize(cPoint n, cPoint o, int quality) {
  // The result is ignored: the shape is rendered again even when its size was not scaled.
  ResizeGraphicAndSize(n, o, quality);
  Invalidate();
}

void cMvShape::SetSize(std::int32_t width, std::int32_t height) {
  // Compares whole pixels, so asking for 100 keeps a size of 100.7 with its fraction. A negative
  // side cannot match a positive size, so asking for -80 on a shape 80 wide keeps the size and
  // flips the scale sign.
  if (width == SaturateToInt(size.x) && height == SaturateToInt(size.y)) return;
  // In 64 bits: the most negative int32 has no positive twin.
  std::int64_t w = width, h = height;
  if (w < 0) {
    w = -w;
    transform.scale.x = -transform.scale.x;
  }
  if (h < 0) {
    h = -h;
    transform.scale.y = -transform.scale.y;
  }
  size = {static_cast<float>(w), static_cast<float>(h)};
  UpdateMatrix();
  // Only marks the picture, unlike Resize, which renders at once.
  needsRender = 1;
}

cRect cMvShape::ComputeRenderBox() {
  Outline::cPolygonList polygons;
  // The polygons are thrown away, but the call still rebuilds the outline member and its bounds.
  return BuildRenderPolygons(polygons);
}

cRect cMvShape::BuildRenderPolygons(Outline::cPolygonList& polygons) {
  // Must come first, since both the bounds and the polygons below are read from the outline it
  // fills.
  BuildOutline();
  cRect box = RoundOut(outline.bounds);
  AddPolygons(polygons, outline);
  if (strokeEnabled) {
    // The stroked polygons serve only to measure the box. The caller's list keeps the plain
    // outline, from which the canvas draws both fill and stroke. An outline without area, such as
    // a flat line, can still get a box from its stroke.
    Outline::cPolygonList stroked;
    stroke.StrokePolygons(stroked, polygons);
    const cRect strokeBox = RoundOut(stroked.ComputeBounds());
    if (!RectIsEmpty(strokeBox)) {
      if (RectIsEmpty(box))
        box = strokeBox;
      else
        RectUnionInPlace(box, strokeBox);
    }
  }
  return box;
}

void cMvShape::RenderShape() {
  Outline::cPolygonList polygons;
  const cRect box = BuildRenderPolygons(polygons);
  if (RectIsEmpty(box)) {
    picture.Free();
  } else {
    // 64-bit sides: a box across the whole int32 range is simply too large.
    const std::int64_t w = std::int64_t(box.right) - box.left;
    const std::int64_t h = std::int64_t(box.bottom) - box.top;
    Painter::cPicture made;
    if (w > 0 && h > 0 && w <= INT32_MAX && h <= INT32_MAX &&
        made.Create32(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h))) {
      made.Fill(0);
      // Moves the polygons so that the box corner falls on pixel (0, 0): with a left edge of -2, a
      // point at x 0 lands at x 2. The offset stored below undoes this shift when the picture is
      // placed.
      const float dx = static_cast<float>(box.left), dy = static_cast<float>(box.top);
      for (auto& polygon : polygons.polygons)
        for (cPointF& p : polygon->points) p = {p.x - dx, p.y - dy};
      Painter::cCanvas canvas(made);
      canvas.FillPolygons(polygons, fillEnabled ? &fill : nullptr,
                          strokeEnabled ? &stroke : nullptr);
      picture = std::move(made);
    } else {
      picture.Free();
    }
    pictureOffset = {box.left, box.top};
  }
  MarkStyleDirty();
  needsRender = 0;
}

// --- cMvStockShape ---

cMvStockShape& cMvStockShape::operator=(const cMvStockShape& other) {
  if (this == &other) return *this;
  // The base part goes first because it can throw; the kind and its parameters are then still
  // untouched.
  cMvShape::operator=(other);
  shapeKind = other.shapeKind;
  cornerCount = other.cornerCount;
  innerRatio = other.innerRatio;
  cornerRadius = other.cornerRadius;
  relativeCorners = other.relativeCorners;
  return *this;
}

std::unique_ptr<cMvObject> cMvStockShape::Clone() const {
  return std::make_unique<cMvStockShape>(*this);
}

cRect cMvStockShape::GetLocalRect() const {
  const cPoint s = GetPictureSize();
  return {0, 0, s.x, s.y};
}

void cMvStockShape::BuildOutline() {
  outline.Clear();
  outline.bounds = {};
  const float w = size.x, h = size.y;
  constexpr double kPi = std::numbers::pi;
  switch (shapeKind) {
    case Rectangle: {
      // The rectangle rounds its sides to whole pixels, 10.4 to 10 and 10.5 to 11, so its edges
      // fall on pixel borders.
      const float a = std::floor(w + 0.5f), b = std::floor(h + 0.5f);
      Outline::cContour& c = outline.NewContour({0, 0}, 1);
      c.LineTo({a, 0});
      c.LineTo({a, b});
      c.LineTo({0, b});
      break;
    }
    case Ellipse: {
      Outline::cContour& c = outline.NewContour({w, h / 2}, 1);
      // The contour starts at angle 0, on the right, and adds a point per degree; closing it
      // supplies the last of the 360 edges.
      for (int i = 1; i <= 359; ++i) {
        const double t = i * kPi / 180;
        c.LineTo({static_cast<float>(std::cos(t) * (w / 2) + w / 2),
                  static_cast<float>(std::sin(t) * (h / 2) + h / 2)});
      }
      break;
    }
    case RoundedRectangle: {
      const float s = std::min(w, h);
      float rx, ry;
      if (relativeCorners) {
        // With 50 percent on a 200 by 100 box this gives 50 / 100 * 100 / 2 = 25 pixels.
        rx = cornerRadius.x / 100 * s / 2;
        ry = cornerRadius.y / 100 * s / 2;
      } else {
        // The limit of half the shorter side keeps two corners from overlapping: a radius of 80 on
        // a 200 by 100 box becomes 50.
        rx = ry = std::min(cornerRadius.x, s / 2);
      }
      Outline::cContour& c = outline.NewContour({0, ry}, 1);
      // The box corner is the control point, so the curve leaves one side and meets the next along
      // their directions.
      c.QuadTo({0, 0}, {rx, 0});
      c.LineTo({w - rx, 0});
      c.QuadTo({w, 0}, {w, ry});
      c.LineTo({w, h - ry});
      c.QuadTo({w, h}, {w - rx, h});
      c.LineTo({rx, h});
      c.QuadTo({0, h}, {0, h - ry});
      break;
    }
    case RegularPolygon: {
      Outline::cContour& c = outline.NewContour({w / 2, 0}, 1);
      // Corner 0 is the starting point at the top centre and the others follow clockwise. With 4
      // corners, the first step is 90 degrees and lands on (w, h / 2).
      for (std::int64_t i = 1; i < cornerCount; ++i) {
        const double t = static_cast<double>(i) * 2 * kPi / cornerCount;
        c.LineTo({static_cast<float>(std::sin(t) * (w / 2) + w / 2),
                  static_cast<float>(h / 2 - std::cos(t) * (h / 2))});
      }
      break;
    }
    case Star: {
      Outline::cContour& c = outline.NewContour({w / 2, 0}, 1);
      // 2 x cornerCount in 64 bits: a stored count near the int32 limit must
      // not wrap.
      const std::int64_t last = 2 * std::int64_t(cornerCount) - 1;
      for (std::int64_t i = 1; i <= last; ++i) {
        const double t = static_cast<double>(i) * kPi / cornerCount;
        // Odd steps are the notches and even steps the tips. Five points give steps 1 to 9 after
        // the starting tip, ten vertices at 36 degrees apart.
        const double r = (i % 2 == 1) ? innerRatio : 1.0;
        c.LineTo({static_cast<float>(std::sin(t) * r * w / 2 + w / 2),
                  static_cast<float>(h / 2 - std::cos(t) * r * h / 2)});
      }
      break;
    }
    case Arrow: {
      // Depth of the arrow head: the full width if the box is taller than wide in whole pixels,
      // else half the height, and at least 10. A 40 by 100 box gives 40, a 100 by 60 box gives 30.
      const float reach = SaturateToInt(w) < SaturateToInt(h) ? w : h / 2;
      const float d = std::trunc(std::max(10.0f, reach));
      Outline::cContour& c = outline.NewContour({w / 2, 0}, 1);
      c.LineTo({0, d});
      c.LineTo({w / 3, d});
      c.LineTo({w / 3, h});
      c.LineTo({2 * w / 3, h});
      c.LineTo({2 * w / 3, d});
      c.LineTo({w, d});
      break;
    }
    default:
      break;
  }
  // The render box is taken from these bounds, so they must be refreshed after the last point.
  outline.UpdateBounds();
}

}  // namespace Morlaven
