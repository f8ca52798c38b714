/*
 * Builds contours of line, quadratic and cubic segments, turns them into polygons, computes
 * bounds, and derives smooth handles for anchor paths. LineTo, QuadTo and CubicTo append to the
 * last segment, or open a new one when the type changes. Walk follows the segments from the
 * contour's start and samples curves into points for a cMethod; GeneratePolygon runs it with a
 * cGenerator to collect them. CubicBezierPoint does the same sampling on integer points for glyph
 * outlines.
 */
#include "raster/outline.h"

#include <algorithm>
#include <cmath>

namespace Outline {

namespace {

// Float to int truncation that cannot leave the int range.
std::int32_t TruncToInt(float v) {
  // Written as a negated comparison so that NaN lands here too and becomes 0. 2147483520 is the
  // largest float below 2^31, so what passes both tests fits the int.
  if (!(v > -2147483520.0f)) return v != v ? 0 : INT32_MIN;
  if (v > 2147483520.0f) return INT32_MAX;
  return std::int32_t(v);
}

// Automatic step count for a control polygon of the given length.
std::int32_t AutoSteps(float length) { return TruncToInt(length) / 4 + 4; }

// Thins the walk: a point is kept when it lies at least 1/16 from the last kept one in x or y.
// Dropped points do not move that reference, so tiny steps in one direction still yield a point
// once they add up. Begin must come first, as AddPoint reads the last point.
class cGenerator final : public cContour::cMethod {
 public:
  explicit cGenerator(cPolygon2f& polygon) : out(polygon) {}
  void Begin(const cPointF& start, std::int32_t, std::uint8_t) override {
    out.points.push_back(start);
  }
  void AddPoint(const cPointF& p, std::uint8_t) override {
    const cPointF& last = out.points.back();
    if (std::fabs(p.x - last.x) >= 0.0625f || std::fabs(p.y - last.y) >= 0.0625f)
      out.points.push_back(p);
  }

 private:
  cPolygon2f& out;
};

void Grow(cRectF& r, const cPointF& p) {
  r.left = std::min(r.left, p.x);
  r.top = std::min(r.top, p.y);
  r.right = std::max(r.right, p.x);
  r.bottom = std::max(r.bottom, p.y);
}

bool HasArea(const cRectF& r) { return r.right != r.left && r.bottom != r.top; }

cPointF Minus(const cPointF& a, const cPointF& b) { return {a.x - b.x, a.y - b.y}; }

}  // namespace

float Distance(const cPointF& a, const cPointF& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  return float(std::sqrt(double(dy * dy) + double(dx) * double(dx)));
}

// The closing edge is not counted, even for a closed polygon.
float cPolygon2f::Length() const {
  float sum = 0;
  for (std::size_t i = 1; i < points.size(); ++i) sum += Distance(points[i - 1], points[i]);
  return sum;
}

cRectF cPolygon2f::ComputeBounds() const {
  if (points.empty()) return {};
  cRectF r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const cPointF& p : points) Grow(r, p);
  return r;
}

cRectF cPolygonList::ComputeBounds() const {
  if (polygons.empty()) return {};
  cRectF r = polygons[0]->ComputeBounds();
  for (std::size_t i = 1; i < polygons.size(); ++i) {
    const cRectF b = polygons[i]->ComputeBounds();
    if (!HasArea(b)) continue;
    // Flat polygons do not widen the result. A flat first one is replaced by the first with area;
    // if none has area, the first one's bounds are returned.
    if (!HasArea(r)) {
      r = b;
    } else {
      r.left = std::min(r.left, b.left);
      r.top = std::min(r.top, b.top);
      r.right = std::max(r.right, b.right);
      r.bottom = std::max(r.bottom, b.bottom);
    }
  }
  return r;
}

void cContour::LineTo(const cPointF& p) {
  if (segments.empty() || segments.back().type != Polyline) segments.push_back({Polyline, {}});
  segments.back().points.push_back(p);
}

void cContour::QuadTo(const cPointF& control, const cPointF& end) {
  if (segments.empty() || segments.back().type != Quadratic) segments.push_back({Quadratic, {}});
  segments.back().points.insert(segments.back().points.end(), {control, end});
}

void cContour::CubicTo(const cPointF& c1, const cPointF& c2, const cPointF& end) {
  if (segments.empty() || segments.back().type != Cubic) segments.push_back({Cubic, {}});
  segments.back().points.insert(segments.back().points.end(), {c1, c2, end});
}

void cContour::Walk(cMethod& m, std::int32_t steps, std::uint8_t flags) const {
  m.Begin(start, steps, flags);
  cPointF c = start;
  for (const cSegment& s : segments) {
    const std::vector<cPointF>& pts = s.points;
    if (s.type == Polyline) {
      for (const cPointF& p : pts) m.AddPoint(p, 0);
      if (!pts.empty()) c = pts.back();
    } else if (s.type == Cubic) {
      for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
        const cPointF &c1 = pts[i], &c2 = pts[i + 1], &e = pts[i + 2];
        // A control polygon 40 long gives 40 / 4 + 4 = 14 steps; a very short one still gets 4.
        const std::int32_t n =
            steps != 0 ? steps : AutoSteps(Distance(c2, e) + Distance(c1, c2) + Distance(c, c1));
        for (std::int32_t j = 1; j <= n; ++j) {
          cPointF p;
          BezierPoint(p, c, c1, c2, e, float(j) / float(n));
          m.AddPoint(p, 1);
        }
        c = e;
      }
    } else if (s.type == Quadratic) {
      // The points before the last are controls, and the curve passes through the midpoint of two
      // neighbouring ones. Four points thus give three curves, with c carrying each end over as
      // the next start.
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const cPointF& q = pts[i];
        const cPointF e = i + 2 < pts.size() ? cPointF{(pts[i].x + pts[i + 1].x) * 0.5f,
                                                       (pts[i].y + pts[i + 1].y) * 0.5f}
                                             : pts[i + 1];
        const std::int32_t n = steps != 0 ? steps : AutoSteps(Distance(q, e) + Distance(c, q));
        const cPointF a{c.x - 2 * q.x + e.x, c.y - 2 * q.y + e.y};
        const cPointF b{2 * q.x - 2 * c.x, 2 * q.y - 2 * c.y};
        for (std::int32_t j = 1; j <= n; ++j) {
          const float t = float(j) / float(n);
          m.AddPoint({a.x * t * t + b.x * t + c.x, a.y * t * t + b.y * t + c.y}, 1);
        }
        c = e;
      }
    }
  }
  // With flags 0 the start is not repeated, and the receiver has to know from closed that a last
  // edge is missing.
  if (closed != 0 && flags != 0) m.AddPoint(start, 0);
}

void cContour::GeneratePolygon(cPolygon2f& out) const {
  out.points.clear();
  cGenerator generator(out);
  Walk(generator, 0, 0);
  out.closed = std::uint8_t(closed);
  // A path that returns to its start would hold that point twice, so a last point within 1/16 of
  // the first in both axes is removed. This happens for open contours too; asking for three points
  // leaves at least two.
  if (out.points.size() >= 3) {
    const cPointF &first = out.points.front(), &last = out.points.back();
    if (std::fabs(last.x - first.x) < 0.0625f && std::fabs(last.y - first.y) < 0.0625f)
      out.points.pop_back();
  }
}

cContour& NewContour(std::vector<cContour>& contours, float x, float y, std::uint8_t closed) {
  // The reference points into the vector, so adding another contour can invalidate it: finish one
  // before starting the next. The same holds for cContourSet::NewContour.
  cContour& c = contours.emplace_back();
  c.start = {x, y};
  c.closed = closed;
  return c;
}

cContour& cContourSet::NewContour(const cPointF& start, std::int32_t closed) {
  cContour& c = contours.emplace_back();
  c.start = start;
  c.closed = closed;
  return c;
}

cRectF cContourSet::ComputeBounds() const {
  if (contours.empty()) return {};
  const cPointF s = contours[0].start;
  cRectF r{s.x, s.y, s.x, s.y};
  for (const cContour& c : contours) {
    Grow(r, c.start);
    // Control points are included, so the box encloses the curves but can be larger than they are.
    for (const cContour::cSegment& seg : c.segments)
      for (const cPointF& p : seg.points) Grow(r, p);
  }
  return r;
}

bool cContourSet::AddRect(const cRectF& rect) {
  bounds = {};
  cContour& c = NewContour({rect.left, rect.top}, 1);
  c.LineTo({rect.right, rect.top});
  c.LineTo({rect.right, rect.bottom});
  c.LineTo({rect.left, rect.bottom});
  UpdateBounds();
  return true;
}

bool cContourSet::AddRoundRect(const cRectF& rect, float r) {
  bounds = {};
  const float l = rect.left, t = rect.top, rt = rect.right, b = rect.bottom;
  // The lines between corners also separate the segments: two QuadTo calls in a row would share
  // one, and Walk would take the first corner's end as a control point. r is used as given; above
  // half a side the straight edges run backwards.
  cContour& c = NewContour({l, t + r}, 1);
  c.QuadTo({l, t}, {l + r, t});
  c.LineTo({rt - r, t});
  c.QuadTo({rt, t}, {rt, t + r});
  c.LineTo({rt, b - r});
  c.QuadTo({rt, b}, {rt - r, b});
  c.LineTo({l + r, b});
  c.QuadTo({l, b}, {l, b - r});
  UpdateBounds();
  return true;
}

// Handles are set as offsets from the anchor. An end anchor of an open path gets one handle, a
// third of the way to its neighbour, and its other handle stays as it was.
void cAnchorPath::SmoothHandles(std::size_t a) {
  const std::size_t n = anchors.size();
  if (a >= n) return;
  cAnchor& anchor = anchors[a];
  auto third = [&](std::size_t other) {
    const cPointF d = Minus({anchors[other].x, anchors[other].y}, {anchor.x, anchor.y});
    return cPointF{d.x / 3, d.y / 3};
  };
  if (!closed && a == 0) {
    if (n >= 2) anchor.outHandle = third(1);
    return;
  }
  const std::size_t prev = a == 0 ? n - 1 : a - 1;
  if (!closed && a == n - 1) {
    anchor.inHandle = third(prev);
    return;
  }
  const std::size_t next = a + 1 == n ? 0 : a + 1;
  const cPointF in = third(prev), out = third(next);
  const float inLength = Distance({0, 0}, in), outLength = Distance({0, 0}, out);
  // out - in is a third of the vector from prev to next, so both handles run parallel to that
  // line. With the anchor at (0, 0), prev at (-30, 0) and next at (0, 60), v is (5, 10) and the
  // lengths handed on are 10 and 20.
  const cPointF v{(out.x - in.x) * 0.5f, (out.y - in.y) * 0.5f};
  anchor.inHandle = {-v.x, -v.y};
  anchor.outHandle = v;
  VectorSetLength(anchor.inHandle, inLength);
  VectorSetLength(anchor.outHandle, outLength);
}

}  // namespace Outline

namespace Painter {

cPoint CubicBezierPoint(const cPoint& p0, const cPoint& p1, const cPoint& p2, const cPoint& p3,
                        float t) {
  // The polynomial gives a0 at t = 0 and, apart from rounding, a3 at t = 1.
  auto axis = [t](float a0, float a1, float a2, float a3) {
    const float v = a0 + (3 * a1 - 3 * a0) * t + (3 * a0 - 6 * a1 + 3 * a2) * t * t +
                    (-a0 + 3 * a1 - 3 * a2 + a3) * t * t * t;
    return Outline::TruncToInt(v);
  };
  return {axis(float(p0.x), float(p1.x), float(p2.x), float(p3.x)),
          axis(float(p0.y), float(p1.y), float(p2.y), float(p3.y))};
}

}  // namespace Painter
