/*
 * Turns paths into filled outlines, so that a stroke of a given width, offset, join, caps, dashes
 * and end anchors becomes a list of closed polygons. StrokePolygons is the widest entry: it passes
 * each solid path straight to StrokePolyline, or first cuts it into dashes and strokes each drawn
 * piece as a small open path. StrokePolyline shortens the path where a cap or anchor will take up
 * room, then walks along one side and back along the other, adding corners and caps. Anchors are
 * separate polygons built from the untrimmed path, so trimming the line never moves them. Results
 * are appended to the caller's list.
 */
#include "raster/stroke.h"

#include <cmath>
#include <numbers>

namespace Painter {

using Outline::cPolygon2f;
using Outline::cPolygonList;
using Outline::Distance;

namespace {

// Round joins, round caps and round anchors never need more points than this
// for any picture size; a damaged width must not make them loop for ever.
constexpr std::int64_t kMaxCurvePoints = std::int64_t(1) << 17;
// A dash walk that would cut a path into more pieces than this strokes it solid.
constexpr std::int64_t kMaxDashCuts = std::int64_t(1) << 20;

cPointF operator+(const cPointF& a, const cPointF& b) { return {a.x + b.x, a.y + b.y}; }
cPointF operator-(const cPointF& a, const cPointF& b) { return {a.x - b.x, a.y - b.y}; }
cPointF operator*(const cPointF& a, float s) { return {a.x * s, a.y * s}; }
cPointF operator/(const cPointF& a, float s) { return {a.x / s, a.y / s}; }
float DotProduct(const cPointF& a, const cPointF& b) { return a.x * b.x + a.y * b.y; }
float Length(const cPointF& v) { return Distance(cPointF{}, v); }

cPointF Scaled(cPointF v, float length) {
  VectorSetLength(v, length);  // the zero vector stays
  return v;
}

// Floors to sixteenths of a pixel, so it rounds down for negative values too: 1.1 gives 1.0625 and
// -1.1 gives -1.125.
float Snap(float v) { return std::floor(v * 16.0f) * 0.0625f; }
cPointF Snap(const cPointF& p) { return {Snap(p.x), Snap(p.y)}; }

// Truncation that stays defined for any float.
std::int64_t Trunc(float v) {
  // Only NaN differs from itself. The two limits below lie just inside the int64 range, so the
  // cast is reached only by values that fit.
  if (!(v == v)) return 0;
  if (v >= 9.0e18f) return INT64_MAX;
  if (v <= -9.0e18f) return INT64_MIN;
  return std::int64_t(v);
}

// Caps only the upper end. Zero and negative counts pass through, so a caller that divides by the
// result has to rule them out.
std::int64_t CurvePoints(float v) {
  const std::int64_t n = Trunc(v);
  return n > kMaxCurvePoints ? kMaxCurvePoints : n;
}

// trunc(width) mod 2, with the sign of the width.
float OddPart(float width) { return std::fmod(std::trunc(width), 2.0f); }

struct cGrid {
  std::int64_t x, y;
  bool operator==(const cGrid&) const = default;
};
// Cell of a sixteenth of a pixel, used to tell whether two points are distinct enough to keep
// both. It truncates towards zero, where Snap floors.
cGrid GridOf(const cPointF& p) { return {Trunc(p.x * 16.0f), Trunc(p.y * 16.0f)}; }

// The point `over` before n on the segment p -> n.
cPointF CutPoint(const cPointF& p, const cPointF& n, float over) {
  // With p = (0,0), n = (10,0) and over = 3 the result is (7,0). A segment without length has no
  // direction, so its end is returned instead of dividing by zero.
  const float length = Distance(p, n);
  if (length == 0.0f) return n;
  return n - (n - p) * over / length;
}

// Lengths in stroke widths, drawn and skipped in turn. The dash walk tells a dash from a gap by
// the parity of the index, so each pattern needs an even number of entries.
const float kDash[] = {2, 2};
const float kDot[] = {1, 1};
const float kDashDot[] = {4, 1, 1, 1};
const float kDashDotDot[] = {4, 1, 1, 1, 1, 1};

bool IsAnchorTrim(std::int32_t cap) { return cap >= 20 && cap <= 22; }
bool IsCapTrim(std::int32_t cap) { return cap >= 1 && cap <= 15; }

}  // namespace

// Cuts a from the start and b from the end, measured along the path. For (0,0), (10,0), (10,10)
// with a = 2 and b = 3, the result is (2,0), (10,0), (10,7). False means nothing was cut and dir
// was not written; true can come with an empty result when the path is too short.
bool cStrokeStyle::TrimPolyline(cPolygon2f& out, const cPolygon2f& in, float a, float b,
                                cPointF* dir) {
  out.points.clear();
  out.closed = in.closed;
  if (a == 0.0f && b == 0.0f) {
    out.points = in.points;
    return false;
  }
  const float length = in.Length();
  if (length + 1.0f < a + b) return true;
  const auto& p = in.points;
  float sum = 0.0f;
  std::size_t i = 1;
  for (; i < p.size(); ++i) {
    sum += Distance(p[i - 1], p[i]);
    if (sum >= a) break;
  }
  if (i >= p.size()) return true;
  out.points.push_back(CutPoint(p[i - 1], p[i], sum - a));
  // Direction of the segment holding the start cut. It is written whenever a point is produced
  // here, which lets StrokePolyline orient caps on a path trimmed down to one point.
  if (dir) *dir = p[i] - p[i - 1];
  cGrid last = GridOf(out.points.back());
  auto add = [&](const cPointF& q) {
    const cGrid g = GridOf(q);
    if (g == last) return;
    out.points.push_back(q);
    last = g;
  };
  const float g = length - b;
  // When the two cuts meet or cross, only the start point remains.
  if (a < g) {
    for (;;) {
      if (sum >= g) {
        add(CutPoint(p[i - 1], p[i], sum - g));
        break;
      }
      add(p[i]);
      // Rounding can leave sum just short of g at the last point; the walk then ends there instead
      // of reading past the array.
      if (++i >= p.size()) break;
      sum += Distance(p[i - 1], p[i]);
    }
  }
  return true;
}

// A dash end is pulled in by half the width, the distance by which square and triangular caps
// reach out again, so the dash keeps its length. Other ends are shortened only for anchors, by
// half the anchor length. Closed paths have no ends and are copied.
void cStrokeStyle::TrimForCaps(cPolygon2f& out, const cPolygon2f& in, bool dashStart,
                               bool dashEnd, cPointF* dir) const {
  if (in.closed) {
    out = in;
    return;
  }
  out.points.clear();
  out.closed = in.closed;
  const auto& p = in.points;
  if (p.size() < 2) return;
  const float anchorTrim = anchorLength * width * 0.5f;
  float a = 0.0f, b = 0.0f;
  // Without a direction at the end no cap or anchor can be oriented, so nothing is trimmed for it.
  if (p[0] != p[1]) {
    if (dashStart ? IsCapTrim(startCap) : IsAnchorTrim(startCap))
      a = dashStart ? width * 0.5f : anchorTrim;
  }
  const std::size_t n = p.size();
  if (p[n - 1] != p[n - 2]) {
    if (dashEnd ? IsCapTrim(endCap) : IsAnchorTrim(endCap)) b = dashEnd ? width * 0.5f : anchorTrim;
  }
  TrimPolyline(out, in, a, b, dir);
}

// Makes room for the anchors before dashing, so the pattern starts at the shortened end.
// StrokePolygons then swaps the anchor codes for the dash cap, which keeps the pieces from being
// trimmed for an anchor again.
void cStrokeStyle::TrimForAnchors(cPolygon2f& out, const cPolygon2f& in) const {
  if (in.closed) {
    out = in;
    return;
  }
  out.points.clear();
  out.closed = in.closed;
  const auto& p = in.points;
  if (p.size() < 2) return;
  const float anchorTrim = anchorLength * width * 0.5f;
  const std::size_t n = p.size();
  const float a = p[0] != p[1] && IsAnchorTrim(startCap) ? anchorTrim : 0.0f;
  const float b = p[n - 1] != p[n - 2] && IsAnchorTrim(endCap) ? anchorTrim : 0.0f;
  TrimPolyline(out, in, a, b, nullptr);
}

// Adds the corner at b for the edge running at distance d beside a, b, c. Positive d lies on the
// (dy, -dx) side of the direction of travel, so walking the path backwards gives the other side
// with the same formula.
void cStrokeStyle::AddOffsetJoin(cPolygon2f& out, const cPointF& a, const cPointF& b,
                                 const cPointF& c, float d) const {
  if (a == b) return;
  const cPointF e1 = Scaled({b.y - a.y, -(b.x - a.x)}, d);
  const cPointF a1 = Snap(a + e1), b1 = Snap(b + e1);
  if (c == b) {
    out.points.push_back(b1);
    return;
  }
  const cPointF e2 = Scaled({c.y - b.y, -(c.x - b.x)}, d);
  const cPointF b2 = Snap(b + e2), c2 = Snap(c + e2);
  // After snapping, a nearly straight corner has a single offset point and needs no join.
  if (b1 == b2) {
    out.points.push_back(b1);
    return;
  }
  cPointF x;
  // For a = (0,0), b = (10,0), c = (10,10) and d = 2, b1 is (10,-2), b2 is (12,0) and the lines
  // cross at (12,-2). That is ahead of a1 but behind b2, so the two dot products, 120 and -20,
  // differ in sign and mark an outer corner.
  const bool crossing = LineIntersection(x, a1, b1, b2, c2);
  switch (join) {
    case Miter:
      // The miter point only at an outer corner and within twice the width.
      if (crossing && Distance(x, b) <= 2.0f * width &&
          DotProduct(x - a1, b1 - a1) * DotProduct(x - b2, c2 - b2) < 0.0f) {
        out.points.push_back(x);
      } else {
        out.points.push_back(b1);
        out.points.push_back(b2);
      }
      break;
    case Bevel:
      out.points.push_back(b1);
      out.points.push_back(b2);
      break;
    case Round: {
      const std::int64_t k = CurvePoints(std::ceil(Distance(b1, b2) * 0.5f));
      // Different finite points give at least one step, so this catches a NaN distance and keeps
      // the loop below from dividing by zero.
      if (k <= 0) {
        out.points.push_back(b1);
        break;
      }
      // Middle of the curve, at distance |d| from the corner. The direction towards the midpoint
      // already picks the side, so the sign of d must not count twice.
      const cPointF m = b + Scaled((b1 + b2) / 2.0f - b, std::fabs(d));
      // The quadratic through b1 (t = 0), m (t = 0.5) and b2 (t = 1).
      const cPointF g = b1 * 2.0f - m * 4.0f + b2 * 2.0f;
      const cPointF h = m * 4.0f - b1 * 3.0f - b2;
      for (std::int64_t i = 0; i <= k; ++i) {
        const float t = float(i) / float(k);
        out.points.push_back({g.x * t * t + h.x * t + b1.x, g.y * t * t + h.y * t + b1.y});
      }
      break;
    }
    default:
      break;
  }
}

// Adds the end at p for a line heading towards q, from s2 (c to one side) to s1 (b to the other).
// This order lets the outline continue along the b side, so the far end is called with p, q and
// the two distances swapped.
void cStrokeStyle::AddCap(cPolygon2f& out, const cPointF& p, const cPointF& q, float b, float c,
                          std::int32_t cap) {
  const cPointF v = q - p;
  const float length = Length(v);
  cPointF s1 = p, s2 = p;
  if (length != 0.0f) {
    const cPointF n{v.y / length, -v.x / length};
    if (b != 0.0f) s1 = p + n * b;
    if (c != 0.0f) s2 = p - n * c;
  }
  // Half the full width, pointing along the line; subtracting it reaches outwards beyond p.
  const cPointF u = Scaled(v, (b + c) * 0.5f);
  switch (cap) {
    case CapSquare:
      out.points.push_back(s2 - u);
      out.points.push_back(s1 - u);
      break;
    case CapRound: {
      const cPointF w = Scaled(v, (b + c) / 1.41f);
      const cPointF c1 = s2 - w, c2 = s1 - w;
      // The added 4 keeps m above zero for the division and gives thin lines a few points: a width
      // of 10 makes m = 9, so ten points.
      const std::int64_t m = CurvePoints(std::trunc(Distance(s1, s2))) / 2 + 4;
      for (std::int64_t i = 0; i <= m; ++i) {
        cPointF point;
        out.points.push_back(BezierPoint(point, s2, c1, c2, s1, float(i) / float(m)));
      }
      break;
    }
    case CapTriangle:
      out.points.push_back(s2);
      out.points.push_back(p - u);
      out.points.push_back(s1);
      break;
    default:
      out.points.push_back(s2);
      out.points.push_back(s1);
      break;
  }
}

// Builds one anchor around or behind tip, pointing away from base. With width 2 and both anchor
// factors 3, an arrow from (0,0) to (10,0) has the corners (4,-3), (10,0), (4,3). Callers make
// sure base and tip differ.
void cStrokeStyle::MakeAnchorShape(cPolygonList& out, const cPointF& base, const cPointF& tip,
                                   std::int32_t anchor) const {
  const cPointF v = tip - base;
  const float f = width * anchorLength, w = width * anchorWidth;
  const cPointF s = Scaled(v, f);
  const cPointF q = Scaled({-v.y, v.x}, w);
  cPolygon2f shape;
  shape.closed = 1;
  auto& pts = shape.points;
  switch (anchor) {
    case SquareAnchor: {
      const float k = 0.5f / std::numbers::sqrt2_v<float>;
      const cPointF s2 = s * k, q2 = q * k;
      pts = {tip - s2 - q2, tip + s2 - q2, tip + s2 + q2, tip - s2 + q2};
      break;
    }
    case RoundAnchor: {
      const std::int64_t n = CurvePoints(std::ceil(w + f)) + 16;
      const float k = std::sqrt(std::numbers::pi_v<float>) / 2.0f;
      // Stops before n because the shape is closed; a point at the full turn would repeat the
      // first.
      for (std::int64_t i = 0; i < n; ++i) {
        const float theta = float(i) / float(n) * 2.0f * std::numbers::pi_v<float>;
        pts.push_back({tip.x + std::cos(theta) * k * f / 2.0f, tip.y + std::sin(theta) * k * w / 2.0f});
      }
      break;
    }
    case DiamondAnchor:
      pts = {tip - s / 2.0f, tip - q / 2.0f, tip + s / 2.0f, tip + q / 2.0f};
      break;
    case ArrowAnchor:
      pts = {tip - s - q / 2.0f, tip, tip - s + q / 2.0f};
      break;
    case WedgeArrowAnchor:
      pts = {tip - s / 2.0f, tip - s - q / 2.0f, tip, tip - s + q / 2.0f};
      break;
    default:
      break;
  }
  // An unknown anchor code leaves no points and adds no polygon.
  if (!pts.empty()) out.Add() = std::move(shape);
}

void cStrokeStyle::MakeEndShapes(cPolygonList& out, const cPolygon2f& polyline) const {
  const auto& p = polyline.points;
  if (polyline.closed || p.size() < 2) return;
  // The stroke's centre line, half a pixel off the path for odd widths.
  const float e = offset - OddPart(width) * 0.5f;
  if (startCap >= SquareAnchor && p[0] != p[1]) {
    const cPointF m = Scaled({p[1].y - p[0].y, -(p[1].x - p[0].x)}, e);
    MakeAnchorShape(out, p[1] + m, p[0] + m, startCap);
  }
  const std::size_t n = p.size();
  if (endCap >= SquareAnchor && p[n - 1] != p[n - 2]) {
    const cPointF m = Scaled({p[n - 1].y - p[n - 2].y, -(p[n - 1].x - p[n - 2].x)}, e);
    MakeAnchorShape(out, p[n - 2] + m, p[n - 1] + m, endCap);
  }
}

// Strokes one path without dashes; dashStart and dashEnd mark ends cut by a dash pattern. False
// means fewer than two points, while true does not promise that a polygon was added.
bool cStrokeStyle::StrokePolyline(cPolygonList& out, const cPolygon2f& polyline, bool dashStart,
                                  bool dashEnd) const {
  if (polyline.points.size() < 2) return false;
  const float h = width * 0.5f;
  // Distances from the path to its two edges; their sum stays equal to the width. For odd whole
  // widths the split is uneven: width 3 with offset 0 gives 1 and 2.
  float l = offset + h, o = h - offset;
  if (OddPart(width) != 0.0f) {
    l -= 0.5f;
    o += 0.5f;
  }
  cPolygon2f t;
  cPointF v;
  TrimForCaps(t, polyline, dashStart, dashEnd, &v);
  const auto& tp = t.points;
  const std::size_t n = tp.size();
  if (n < 2) {
    // Trimming left a single point, so both caps are placed on it, back to back along the saved
    // direction v.
    if (!polyline.closed && n == 1) {
      cPolygon2f& outline = out.Add();
      outline.closed = 1;
      AddCap(outline, tp[0], tp[0] + v, l, o, startCap);
      AddCap(outline, tp[0], tp[0] - v, o, l, endCap);
    }
  } else if (!polyline.closed) {
    cPolygon2f outline;
    outline.closed = 1;
    outline.points.reserve(4 * n);
    AddCap(outline, tp[0], tp[1], l, o, startCap);
    cPointF a = tp[0];
    for (std::size_t i = 1; i + 1 < n; ++i) {
      // Here the edge is the path itself, as for width 1 with offset 0, so its points are used as
      // they are, without snapping.
      if (l == 0.0f)
        outline.points.push_back(tp[i]);
      else
        AddOffsetJoin(outline, a, tp[i], tp[i + 1], l);
      a = tp[i];
    }
    AddCap(outline, tp[n - 1], tp[n - 2], o, l, endCap);
    a = tp[n - 1];
    // Runs back along the other side. Both ends are left to the caps, and stopping at 1 keeps the
    // unsigned index from wrapping.
    for (std::size_t i = n - 2; i >= 1; --i) {
      if (o == 0.0f)
        outline.points.push_back(tp[i]);
      else
        AddOffsetJoin(outline, a, tp[i], tp[i - 1], o);
      a = tp[i];
    }
    out.Add() = std::move(outline);
  } else {
    // Two loops in opposite directions: the non-zero rule leaves the inner one empty.
    cPolygon2f outer, inner;
    outer.closed = inner.closed = 1;
    outer.points.reserve(4 * n);
    inner.points.reserve(4 * n);
    cPointF a = tp[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
      AddOffsetJoin(outer, a, tp[i], tp[(i + 1) % n], l);
      a = tp[i];
    }
    a = tp[0];
    for (std::size_t i = n; i-- > 0;) {
      AddOffsetJoin(inner, a, tp[i], tp[(i + n - 1) % n], o);
      a = tp[i];
    }
    if (!outer.points.empty()) out.Add() = std::move(outer);
    if (!inner.points.empty()) out.Add() = std::move(inner);
  }
  // Uses the untrimmed path, so the anchor tip stays at the real end of the line.
  if (!polyline.closed) MakeEndShapes(out, polyline);
  return true;
}

// Strokes every path in the list, dashed if the style asks for it. The result tells whether out
// holds any polygon, including those present before the call.
bool cStrokeStyle::StrokePolygons(cPolygonList& out, const cPolygonList& polygons) const {
  const float* pattern = nullptr;
  std::size_t size = 0;
  switch (dashStyle) {
    case Dash: pattern = kDash, size = 2; break;
    case Dot: pattern = kDot, size = 2; break;
    case DashDot: pattern = kDashDot, size = 4; break;
    case DashDotDot: pattern = kDashDotDot, size = 6; break;
    default: break;
  }
  cStrokeStyle solid = *this;
  solid.dashStyle = Solid;
  for (const auto& polygon : polygons.polygons) {
    if (polygon->points.empty()) continue;
    // A width that is not positive would never move along the path.
    if (!pattern || !(width > 0.0f)) {
      solid.StrokePolyline(out, *polygon, false, false);
      continue;
    }
    cPolygon2f q;
    TrimForAnchors(q, *polygon);
    const bool closed = polygon->closed != 0;
    if (!q.points.empty()) {
      // Size of the list before this path, so its dashes can be dropped if the walk is given up.
      const std::size_t mark = out.polygons.size();
      // Each polygon starts from the style's own caps.
      cStrokeStyle work = solid;
      // Anchors are drawn once for the whole path at the end, so the pieces carry the dash cap in
      // their place.
      if (work.startCap >= NoAnchor) work.startCap = dashCap;
      work.endCap = dashCap;
      const auto& pts = q.points;
      const std::size_t count = pts.size();
      // A closed path has one more segment, back to its first point; the modulo below supplies
      // that point.
      const std::size_t segments = closed ? count : count - 1;
      std::size_t k = 0;
      float d = pattern[0] * width, s = 0.0f;
      cPolygon2f piece;
      piece.points.push_back(pts[0]);
      cPointF u = pts[0];
      bool first = true;
      // Spares the walk when the length alone shows too many dashes; the cut counter catches the
      // rest.
      bool tooFine = Trunc(q.Length() / width) > kMaxDashCuts;
      std::int64_t cuts = 0;
      for (std::size_t seg = 1; seg <= segments && !tooFine; ++seg) {
        const cPointF hp = pts[seg % count];
        float m = Distance(u, hp);
        while (d <= s + m) {
          if (++cuts > kMaxDashCuts) {
            tooFine = true;
            break;
          }
          const cPointF x = u + (hp - u) * (d - s) / Distance(u, hp);
          piece.points.push_back(x);
          if (k % 2 == 0) {
            // Only the first piece of an open path can start at a real end. It counts as a dash
            // end too when the style has NoAnchor there.
            work.StrokePolyline(out, piece, !(first && !closed && startCap != NoAnchor), true);
            if (first) work.startCap = dashCap;
            first = false;
          }
          // The next piece starts exactly at the cut, with its length counted from zero.
          piece.points.assign(1, x);
          k = (k + 1) % size;
          d = pattern[k] * width;
          s = 0.0f;
          u = x;
          m = Distance(u, hp);
        }
        s += m;
        piece.points.push_back(hp);
        u = hp;
      }
      if (tooFine) {
        // Dashes finer than the arithmetic can place: drawn solid instead.
        out.polygons.resize(mark);
        // The solid stroke adds the anchors itself, so continuing here avoids a second set.
        solid.StrokePolyline(out, *polygon, false, false);
        continue;
      }
      // The path ended inside a dash. This piece reaches the real end, so it takes the style's own
      // end cap if that is a plain one.
      if (k % 2 == 0 && piece.points.size() >= 2) {
        if (endCap < NoAnchor) work.endCap = endCap;
        work.StrokePolyline(out, piece, !(first && !closed && startCap != NoAnchor),
                            endCap == NoAnchor || closed);
      }
    }
    // Runs even if trimming left nothing to dash, so a very short line still shows its anchors.
    if (!closed) MakeEndShapes(out, *polygon);
  }
  return !out.polygons.empty();
}

}  // namespace Painter
