/*
 * Keeps a free path's editable Bezier anchors and the outline built from them in step.
 * BuildOutline turns the sub-paths into contours and ends in UpdatePathBounds, which flattens
 * those contours to find the local rectangle and the size. ScaleAnchors touches the anchors alone,
 * so the outline does not follow until it is rebuilt. GetPathBounds reads the anchors directly and
 * needs no outline.
 */
#include "document/path.h"

#include <algorithm>
#include <cmath>

namespace Morlaven {

namespace {

// NaN is the one value unequal to itself and gives 0. The limits are tested before the cast
// because converting an out-of-range double to an integer is undefined.
std::int32_t SaturateToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// Rounds away from the middle so that partly covered pixels count: (1.2, -0.5, 3.1, 4.0) becomes
// (1, -1, 4, 4).
cRect RoundOut(const Outline::cRectF& r) {
  return {SaturateToInt(std::floor(r.left)), SaturateToInt(std::floor(r.top)),
          SaturateToInt(std::ceil(r.right)), SaturateToInt(std::ceil(r.bottom))};
}

bool IsZero(const cPointF& v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

void ClearSubPathList(tSubPathList& list) { tSubPathList().swap(list); }

void CopySubPathList(tSubPathList& destination, const tSubPathList& source) {
  // Building aside and swapping last is what keeps destination intact on a throw and lets both
  // arguments be one list. Entries are dereferenced, so source must hold no null pointer.
  tSubPathList copy;
  copy.reserve(source.size());
  for (const auto& subPath : source)
    copy.push_back(std::make_unique<Outline::cAnchorPath>(*subPath));
  destination.swap(copy);
}

// --- cMvPath ---

cMvPath::cMvPath(const cMvPath& other) : cMvShape(other), pathBounds(other.pathBounds) {
  CopySubPathList(subPaths, other.subPaths);
}

// The sub-paths are copied before anything is assigned, so running out of memory there leaves this
// path as it was.
cMvPath& cMvPath::operator=(const cMvPath& other) {
  if (this == &other) return *this;
  tSubPathList copy;
  CopySubPathList(copy, other.subPaths);
  cMvShape::operator=(other);
  subPaths.swap(copy);
  pathBounds = other.pathBounds;
  return *this;
}

std::unique_ptr<cMvObject> cMvPath::Clone() const { return std::make_unique<cMvPath>(*this); }

cRect cMvPath::GetBounds(bool) { return GetTransformedBounds(layerStyle.GetBounds(pathBounds)); }

void cMvPath::ScaleAnchors(float sx, float sy, float cx, float cy) {
  for (auto& subPath : subPaths) {
    for (Outline::cAnchor& a : subPath->anchors) {
      a.x = (a.x - cx) * sx + cx;
      a.y = (a.y - cy) * sy + cy;
      // Handles are offsets from their anchor, so they scale without the centre. With sx 2 and cx
      // 4, an anchor at x 10 moves to 16 while a handle of 3 becomes 6.
      a.inHandle = {a.inHandle.x * sx, a.inHandle.y * sy};
      a.outHandle = {a.outHandle.x * sx, a.outHandle.y * sy};
    }
  }
}

void cMvPath::BakeTransform(std::uint32_t color) {
  // Scale and pivot must be read before the base call, since a bake such as cMvPicture's resets
  // the scale to 1.
  ScaleAnchors(std::fabs(transform.scale.x), std::fabs(transform.scale.y), transform.pivot.x,
               transform.pivot.y);
  cMvShape::BakeTransform(color);
}

void cMvPath::Resize(cPoint n, cPoint o, int quality) {
  if (ResizeGraphicAndSize(n, o, quality)) {
    // Casting before dividing keeps the fraction: a canvas going from 100 to 150 wide moves an
    // anchor at x 40 to 60.
    ScaleAnchors(static_cast<float>(n.x) / static_cast<float>(o.x),
                 static_cast<float>(n.y) / static_cast<float>(o.y), 0.0f, 0.0f);
    UpdatePathBounds();
  }
  Invalidate();
}

void cMvPath::BuildOutline() {
  outline.Clear();
  for (const auto& subPath : subPaths) {
    const std::vector<Outline::cAnchor>& anchors = subPath->anchors;
    if (anchors.empty()) continue;
    Outline::cContour& contour =
        outline.NewContour({anchors[0].x, anchors[0].y}, subPath->closed);
    auto segment = [&contour](const Outline::cAnchor& p, const Outline::cAnchor& c) {
      // One nonzero facing handle is enough for a cubic. Control points are anchor plus handle: an
      // anchor at x 30 with inHandle.x -5 gives a control point at x 25.
      if (IsZero(p.outHandle) && IsZero(c.inHandle)) {
        contour.LineTo({c.x, c.y});
      } else {
        contour.CubicTo({p.x + p.outHandle.x, p.y + p.outHandle.y},
                        {c.x + c.inHandle.x, c.y + c.inHandle.y}, {c.x, c.y});
      }
    };
    for (std::size_t i = 1; i < anchors.size(); ++i) segment(anchors[i - 1], anchors[i]);
    if (subPath->closed) segment(anchors.back(), anchors.front());
  }
  outline.UpdateBounds();
  UpdatePathBounds();
}

void cMvPath::UpdatePathBounds() {
  Outline::cPolygonList polygons;
  for (const Outline::cContour& contour : outline.contours) contour.GeneratePolygon(polygons.Add());
  pathBounds = RoundOut(polygons.ComputeBounds());
  // Taken before the stroke is added, so size covers the fill only. The subtraction is 64-bit
  // because saturated sides can lie further apart than an int32 can hold.
  size = {static_cast<float>(std::int64_t(pathBounds.right) - pathBounds.left),
          static_cast<float>(std::int64_t(pathBounds.bottom) - pathBounds.top)};
  if (strokeEnabled) {
    Outline::cPolygonList stroked;
    if (stroke.StrokePolygons(stroked, polygons)) {
      const cRect strokeBounds = RoundOut(stroked.ComputeBounds());
      // A level line at y 5 has floor and ceiling both 5, so its fill rectangle has no height and
      // the stroke's rectangle replaces it.
      if (RectIsEmpty(pathBounds))
        pathBounds = strokeBounds;
      else
        RectUnionInPlace(pathBounds, strokeBounds);
    }
  }
}

cRect cMvPath::GetPathBounds() const {
  bool any = false;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  for (const auto& subPath : subPaths) {
    for (const Outline::cAnchor& a : subPath->anchors) {
      const float xs[3] = {a.x, a.x + a.inHandle.x, a.x + a.outHandle.x};
      const float ys[3] = {a.y, a.y + a.inHandle.y, a.y + a.outHandle.y};
      for (int k = 0; k < 3; ++k) {
        const std::int32_t x = SaturateToInt(std::floor(xs[k]));
        const std::int32_t y = SaturateToInt(std::floor(ys[k]));
        // The first point seeds all four sides; starting from the zeros would pull the origin into
        // the rectangle.
        if (!any) {
          left = right = x;
          top = bottom = y;
          any = true;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  cRect local;
  // The largest floors plus 1; a floor at the int32 limit stays there.
  if (any) {
    local = {left, top, right == INT32_MAX ? right : right + 1,
             bottom == INT32_MAX ? bottom : bottom + 1};
  }
  return GetTransformedBounds(local);
}

}  // namespace Morlaven
