#include "foundation/rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

bool RectIsEmpty(const cRect& r) { return r.left == r.right || r.top == r.bottom; }

void RectNormalize(cRect& r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
}

void RectIntersectInPlace(cRect& a, const cRect& b) {
  a.left = std::max(a.left, b.left);
  a.top = std::max(a.top, b.top);
  a.right = std::min(a.right, b.right);
  a.bottom = std::min(a.bottom, b.bottom);
  if (a.left >= a.right || a.top >= a.bottom) a = cRect();
}

cRect& RectIntersect(const cRect& a, cRect& out, const cRect& b) {
  cRect na = a, nb = b;
  RectNormalize(na);
  RectNormalize(nb);
  RectIntersectInPlace(na, nb);
  out = na;
  return out;
}

cRect& RectUnion(const cRect& a, cRect& out, const cRect& b) {
  if (RectIsEmpty(b)) {
    out = a;
  } else if (RectIsEmpty(a)) {
    out = b;
  } else {
    out = cRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
  }
  return out;
}

void RectUnionInPlace(cRect& a, const cRect& b) {
  cRect u;
  RectUnion(a, u, b);
  a = u;
}

namespace {

// One axis of a rectangle: its low and high edge.
struct cAxis {
  std::int32_t cRect::*lo;
  std::int32_t cRect::*hi;
};
constexpr cAxis kAxisX{&cRect::left, &cRect::right};
constexpr cAxis kAxisY{&cRect::top, &cRect::bottom};

std::int64_t Extent(const cRect& r, cAxis a) { return std::int64_t(r.*a.hi) - r.*a.lo; }

// Places size centred in frame along `a` at the given extent.
void CentreAlong(const cRect& frame, cRect& out, cAxis a, std::int64_t extent) {
  const std::int64_t lo = (std::int64_t(frame.*a.lo) + frame.*a.hi - extent) / 2;
  out.*a.lo = static_cast<std::int32_t>(lo);
  out.*a.hi = static_cast<std::int32_t>(lo + extent);
}

// Fills frame along `full` and scales size along `cross` to keep its
// proportions, or keeps size's natural extent when asked and it fits along
// `full`. Products in 64 bits so that large frames cannot overflow; divisions
// truncate.
cRect FitAlong(const cRect& frame, const cRect& size, bool keepSize, cAxis full, cAxis cross) {
  const std::int64_t frameFull = Extent(frame, full);
  const std::int64_t sizeFull = Extent(size, full), sizeCross = Extent(size, cross);
  cRect out;
  if (sizeFull < frameFull && keepSize) {
    CentreAlong(frame, out, full, sizeFull);
    CentreAlong(frame, out, cross, sizeCross);
    return out;
  }
  std::int64_t t = sizeFull == 0 ? 0 : frameFull * sizeCross / sizeFull;
  if (t == 0) t = 1;
  const std::int64_t lo = (std::int64_t(frame.*cross.lo) + frame.*cross.hi) / 2 - t / 2;
  out.*full.lo = frame.*full.lo;
  out.*full.hi = frame.*full.hi;
  out.*cross.lo = static_cast<std::int32_t>(lo);
  out.*cross.hi = static_cast<std::int32_t>(lo + t);
  return out;
}

}  // namespace

cRect& RectFitAspect(const cRect& frame, cRect& out, const cRect& size, bool keepSize) {
  // The frame is narrower than the size's proportions: fill its width.
  if (Extent(frame, kAxisX) * Extent(size, kAxisY) < Extent(size, kAxisX) * Extent(frame, kAxisY))
    out = FitAlong(frame, size, keepSize, kAxisX, kAxisY);
  else
    out = FitAlong(frame, size, keepSize, kAxisY, kAxisX);
  return out;
}

namespace {

// Moves the span [lo, hi) by the least amount that puts it inside [frameLo, frameHi),
// preferring the low edge when it cannot fit.
void ShiftInside(std::int32_t frameLo, std::int32_t frameHi, std::int32_t& lo, std::int32_t& hi) {
  // The distance may exceed the int32 range; the moved edges land inside the frame.
  std::int64_t d = 0;
  if (lo < frameLo)
    d = std::int64_t(frameLo) - lo;
  else if (hi > frameHi)
    d = std::int64_t(frameHi) - hi;
  lo = static_cast<std::int32_t>(lo + d);
  hi = static_cast<std::int32_t>(hi + d);
}

}  // namespace

void RectConstrainInside(const cRect& frame, cRect& r) {
  // 64-bit sizes; the shortened edge lies inside r, so it fits.
  if (r.Width64() > frame.Width64()) r.right = static_cast<std::int32_t>(r.left + frame.Width64());
  if (r.Height64() > frame.Height64()) r.bottom = static_cast<std::int32_t>(r.top + frame.Height64());
  ShiftInside(frame.left, frame.right, r.left, r.right);
  ShiftInside(frame.top, frame.bottom, r.top, r.bottom);
}

bool RectIntersectPair(const cRect& clip, cPoint& dst, cRect& src) {
  // In 64 bits: positions and sizes near the int32 limits must not wrap. Every
  // edge written back lies between the source's own edges, so it fits.
  const std::int64_t dstRight = std::int64_t(dst.x) + src.Width64();
  const std::int64_t dstBottom = std::int64_t(dst.y) + src.Height64();
  if (dst.x >= clip.right || dst.y >= clip.bottom || dstRight <= clip.left ||
      dstBottom <= clip.top)
    return false;
  std::int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
  if (dst.x < clip.left) {
    sl += std::int64_t(clip.left) - dst.x;
    dst.x = clip.left;
  }
  if (dst.y < clip.top) {
    st += std::int64_t(clip.top) - dst.y;
    dst.y = clip.top;
  }
  if (dstRight > clip.right) sr -= dstRight - clip.right;
  if (dstBottom > clip.bottom) sb -= dstBottom - clip.bottom;
  src = cRect(static_cast<std::int32_t>(sl), static_cast<std::int32_t>(st),
              static_cast<std::int32_t>(sr), static_cast<std::int32_t>(sb));
  return sr > sl && sb > st;
}

bool RectClipToRect(const cRect& clip, cRect& r) {
  cRect clipped = r;
  RectIntersectInPlace(clipped, clip);
  // All zeros when either is empty or they do not overlap; r stays as it was.
  if (RectIsEmpty(clipped)) return false;
  r = clipped;
  return true;
}

namespace {

// Moves (ax, ay) along the segment to the line a == edge, adjusting b. 64-bit
// products: coordinates are full int32.
void MoveToEdge(std::int64_t& a1, std::int64_t& b1, std::int64_t a2, std::int64_t b2,
                std::int64_t edge) {
  b1 += (b2 - b1) * (edge - a1) / (a2 - a1);
  a1 = edge;
}

// Clips one axis (a) of the segment to [lo, hi - 1].
void ClipAxis(std::int64_t& a1, std::int64_t& b1, std::int64_t& a2, std::int64_t& b2,
              std::int64_t lo, std::int64_t hi) {
  if (a1 == a2) return;
  if (a1 < lo)
    MoveToEdge(a1, b1, a2, b2, lo);
  else if (a2 < lo)
    MoveToEdge(a2, b2, a1, b1, lo);
  if (a1 == a2) return;
  if (a1 >= hi)
    MoveToEdge(a1, b1, a2, b2, hi - 1);
  else if (a2 >= hi)
    MoveToEdge(a2, b2, a1, b1, hi - 1);
}

bool TriviallyOutside(const cRect& r, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                      std::int64_t y2) {
  return (x1 < r.left && x2 < r.left) || (x1 >= r.right && x2 >= r.right) ||
         (y1 < r.top && y2 < r.top) || (y1 >= r.bottom && y2 >= r.bottom);
}

}  // namespace

bool ClipLineToRect(const cRect& r, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                    std::int32_t& y2) {
  if (r.right <= r.left || r.bottom <= r.top) return false;
  std::int64_t ax = x1, ay = y1, bx = x2, by = y2;
  if (TriviallyOutside(r, ax, ay, bx, by)) return false;
  ClipAxis(ax, ay, bx, by, r.left, r.right);
  // After the x clip both x are inside; a segment that passes beside a corner is
  // now wholly above or below and must be rejected before the y clip, or the y clip
  // would extrapolate an end point outside the rectangle.
  if (TriviallyOutside(r, ax, ay, bx, by)) return false;
  ClipAxis(ay, ax, by, bx, r.top, r.bottom);
  // The y clip interpolates between two x values that are both inside, so the x
  // stay inside.
  if (!r.Contains(static_cast<std::int32_t>(ax), static_cast<std::int32_t>(ay)) ||
      !r.Contains(static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by)))
    return false;
  x1 = static_cast<std::int32_t>(ax);
  y1 = static_cast<std::int32_t>(ay);
  x2 = static_cast<std::int32_t>(bx);
  y2 = static_cast<std::int32_t>(by);
  return true;
}

namespace {
constexpr float kTwoPi = 6.2831855f;

// The cosine of the direction, clamped: beyond 2^24 the rounded coordinate may exceed
// the rounded length by an ulp, and acos would give NaN.
float DirectionCosine(float x, float length) {
  return std::clamp(x / length, -1.0f, 1.0f);
}

}  // namespace

int VectorAngleDegrees(const cPoint& v) {
  // The squared length in 64 bits: 32 bits wrap beyond 46340.
  const std::uint64_t sq = static_cast<std::uint64_t>(std::int64_t{v.x} * v.x) +
                           static_cast<std::uint64_t>(std::int64_t{v.y} * v.y);
  const float length = std::sqrt(static_cast<float>(sq));
  if (length == 0.0f) return 0;
  float a = std::acos(DirectionCosine(static_cast<float>(v.x), length));
  if (v.y < 0) a = kTwoPi - a;
  return static_cast<int>(std::floor(static_cast<double>(a) * 180.0 / 3.141592653589793 + 0.5));
}

bool VectorSetLength(cPointF& v, float length) {
  const float current = static_cast<float>(
      std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y));
  if (current == 0.0f) return false;
  v.x = v.x * length / current;
  v.y = v.y * length / current;
  return true;
}

bool VectorSnapAngle(cPointF& v, float step) {
  // Squares in double: a float square overflows for coordinates above about 1e19.
  const float length = static_cast<float>(
      std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y));
  if (length == 0.0f) return false;
  float a = std::acos(DirectionCosine(v.x, length));
  if (v.y < 0) a = kTwoPi - a;
  const float snapped = std::floor((a + step / 2.0f) / step) * step;
  v.x = std::cos(snapped) * length;
  v.y = std::sin(snapped) * length;
  return true;
}

bool LineIntersection(cPointF& out, const cPointF& p1, const cPointF& p2, const cPointF& p3,
                      const cPointF& p4) {
  const float d = (p3.y - p4.y) * (p1.x - p2.x) - (p1.y - p2.y) * (p3.x - p4.x);
  if (d == 0.0f) return false;
  const float a = p1.x * p2.y - p1.y * p2.x;
  const float b = p3.x * p4.y - p3.y * p4.x;
  out.x = (a * (p3.x - p4.x) - b * (p1.x - p2.x)) / d;
  out.y = (a * (p3.y - p4.y) - b * (p1.y - p2.y)) / d;
  return true;
}

bool PointNearSegment(float x1, float y1, float x2, float y2, const cPointF& pt, float width) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const float length = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  if (length == 0.0f) return false;
  const float ux = (x2 - x1) / length, uy = (y2 - y1) / length;
  const float vx = pt.x - x1, vy = pt.y - y1;
  const float e = ux * vx + uy * vy;
  if (e < 0.0f || e > length) return false;
  // Signed distance from the line; the band is the full width, half on each side.
  const float c = ux * vy - vx * uy;
  return std::fabs(c) <= width / 2.0f;
}

cPointF& BezierPoint(cPointF& out, const cPointF& p0, const cPointF& p1, const cPointF& p2,
                     const cPointF& p3, float t) {
  auto axis = [t](float a0, float a1, float a2, float a3) {
    return a0 + (3 * a1 - 3 * a0) * t + (3 * a0 - 6 * a1 + 3 * a2) * t * t +
           (3 * a1 - a0 - 3 * a2 + a3) * t * t * t;
  };
  out.x = axis(p0.x, p1.x, p2.x, p3.x);
  out.y = axis(p0.y, p1.y, p2.y, p3.y);
  return out;
}

bool RectClipBlit(const cRect& dstClip, cPoint& dst, const cRect& srcBounds, cRect& src) {
  std::int64_t sl = src.left, st = src.top, sr = src.right, sb = src.bottom;
  std::int64_t dx = dst.x, dy = dst.y;
  // Into the source, moving the destination point with the top-left corner.
  if (sl < srcBounds.left) {
    dx += srcBounds.left - sl;
    sl = srcBounds.left;
  }
  if (st < srcBounds.top) {
    dy += srcBounds.top - st;
    st = srcBounds.top;
  }
  sr = std::min<std::int64_t>(sr, srcBounds.right);
  sb = std::min<std::int64_t>(sb, srcBounds.bottom);
  // Then into the destination.
  if (dx < dstClip.left) {
    sl += dstClip.left - dx;
    dx = dstClip.left;
  }
  if (dy < dstClip.top) {
    st += dstClip.top - dy;
    dy = dstClip.top;
  }
  sr = std::min<std::int64_t>(sr, sl + (std::int64_t(dstClip.right) - dx));
  sb = std::min<std::int64_t>(sb, st + (std::int64_t(dstClip.bottom) - dy));
  if (sl >= sr || st >= sb) return false;
  src = cRect(std::int32_t(sl), std::int32_t(st), std::int32_t(sr), std::int32_t(sb));
  dst = cPoint{std::int32_t(dx), std::int32_t(dy)};
  return true;
}
