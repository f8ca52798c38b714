#include "raster/region_mask.h"

#include <algorithm>

namespace Painter {

void cRegionMask::HandBufferTo(cChannel& temp) {
  temp.Share(*this, owns);
  Forget();
}

void cRegionMask::MoveFrom(cRegionMask& other) {
  if (&other == this) return;
  x = other.x;
  y = other.y;
  empty = other.empty;
  Share(other, other.owns);
  other.Forget();
  other.empty = true;
}

std::uint8_t cRegionMask::ValueAt(std::int32_t cx, std::int32_t cy) const {
  std::int64_t jx = static_cast<std::int64_t>(cx) - x, jy = static_cast<std::int64_t>(cy) - y;
  if (!data || jx < 0 || jy < 0 || jx >= width || jy >= height) return 0;
  return At(static_cast<std::int32_t>(jx), static_cast<std::int32_t>(jy));
}

namespace {

std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// rect moved by (-x, -y), each edge clamped to the range that matters for a
// channel of w x h (one unit beyond it on each side keeps empty and reversed
// rectangles as they were).
cRect ShiftedInto(const cRect& rect, std::int32_t x, std::int32_t y, std::int32_t w,
                  std::int32_t h) {
  auto along = [](std::int32_t edge, std::int32_t at, std::int32_t size) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t(edge) - at, -1, std::int64_t(size) + 1));
  };
  return {along(rect.left, x, w), along(rect.top, y, h), along(rect.right, x, w),
          along(rect.bottom, y, h)};
}

}  // namespace

cRect cRegionMask::PlacedBounds() const {
  cRect b = GetBounds();
  if (RectIsEmpty(b)) return {};
  // Canvas coordinates beyond the int32 range cannot be named: the bounds stop at
  // its edge (all zeros when nothing is left inside it).
  cRect placed{ClampToInt32(std::int64_t(b.left) + x), ClampToInt32(std::int64_t(b.top) + y),
               ClampToInt32(std::int64_t(b.right) + x), ClampToInt32(std::int64_t(b.bottom) + y)};
  if (placed.left >= placed.right || placed.top >= placed.bottom) return {};
  return placed;
}

bool cRegionMask::GrowFrom(cChannel& old, std::int32_t n) {
  x -= n;
  y -= n;
  HandBufferTo(old);
  if (!CreateFilled(old.width + 2 * n, old.height + 2 * n, 0)) return false;
  DilateFrom({n, n}, old, n);
  return true;
}

void cRegionMask::Grow(std::int32_t n) {
  if (n <= 0) return;
  cChannel old;
  GrowFrom(old, n);
  empty = IsEmpty();
}

void cRegionMask::Shrink(std::int32_t n) {
  if (n <= 0) return;
  x += n;
  y += n;
  if (width - 2 * n < 1 || height - 2 * n < 1) {
    Release();
    empty = true;
    return;
  }
  cChannel temp;
  HandBufferTo(temp);
  if (Create(temp.width - 2 * n, temp.height - 2 * n)) ErodeFrom({-n, -n}, temp, n);
  empty = IsEmpty();
}

void cRegionMask::Border(std::int32_t t) {
  if (t < 0) return;
  const std::int32_t b = t / 2, g = t - b;
  cChannel old;
  if (GrowFrom(old, g)) SubtractEroded(old, b, t);
  empty = IsEmpty();
}

void cRegionMask::SubtractEroded(const cChannel& original, std::int32_t b, std::int32_t at) {
  const std::int32_t ew = original.width - 2 * b, eh = original.height - 2 * b;
  if (ew <= 0 || eh <= 0 || !original.data) return;
  cChannel eroded;
  if (!eroded.Create(ew, eh)) return;
  eroded.ErodeFrom({-b, -b}, original, b);
  for (std::int32_t i = 0; i < eh; ++i) {
    std::uint8_t* d = Row(at + i) + at;
    const std::uint8_t* e = eroded.Row(i);
    for (std::int32_t j = 0; j < ew; ++j) d[j] = static_cast<std::uint8_t>(d[j] > e[j] ? d[j] - e[j] : 0);
  }
}

void cRegionMask::CropToRect(const cRect& rect) {
  if (!data) return;
  // The rectangle in channel coordinates, in 64 bits: canvas and mask positions
  // span the whole int32 range, so their differences do not fit in 32 bits.
  cRect r;
  RectIntersect(ShiftedInto(rect, x, y, width, height), r, cRect{0, 0, width, height});
  // New position, relative to the rectangle's top-left. A byte whose new position
  // would lie beyond the int32 range cannot be placed: it is cropped away.
  const std::int64_t nx = std::int64_t(x) + r.left - rect.left;
  const std::int64_t ny = std::int64_t(y) + r.top - rect.top;
  if (!RectIsEmpty(r)) {
    r.right = static_cast<std::int32_t>(std::min<std::int64_t>(r.right, r.left + (INT32_MAX - nx)));
    r.bottom = static_cast<std::int32_t>(std::min<std::int64_t>(r.bottom, r.top + (INT32_MAX - ny)));
    if (r.right <= r.left || r.bottom <= r.top) r = cRect();
  }
  CreateFromRect(*this, r);
  x = ClampToInt32(nx);
  y = ClampToInt32(ny);
}

namespace {

// Builds the result in a fresh mask placed at area, so that result may be one
// of the operands.
template <typename Combine>
bool BuildResult(cRegionMask& result, const cRect& area, const cRegionMask& a, Combine combine) {
  cRegionMask out;
  out.x = area.left;
  out.y = area.top;
  if (!RectIsEmpty(area) && out.CreateFilled(area.Width(), area.Height(), 0)) {
    cRect ab = a.GetBounds();
    if (!RectIsEmpty(ab)) out.CopyRectFrom({ab.left + a.x - out.x, ab.top + a.y - out.y}, a, ab);
    combine(out);
  }
  out.empty = out.IsEmpty();
  result.MoveFrom(out);
  return result.empty;
}

// Combines b's non-zero bounds into out with op.
template <typename Op>
void CombineBounds(cRegionMask& out, const cRegionMask& b, Op op) {
  cRect bb = b.GetBounds();
  if (RectIsEmpty(bb)) return;
  (out.*op)({bb.left + b.x - out.x, bb.top + b.y - out.y}, b, bb);
}

}  // namespace

bool cRegionMask::Union(cRegionMask& result, const cRegionMask& a, const cRegionMask& b) {
  cRect area;
  RectUnion(a.PlacedBounds(), area, b.PlacedBounds());
  return BuildResult(result, area, a, [&](cRegionMask& out) { CombineBounds(out, b, &cChannel::UnionFrom); });
}

bool cRegionMask::Subtract(cRegionMask& result, const cRegionMask& a, const cRegionMask& b) {
  return BuildResult(result, a.PlacedBounds(), a,
                     [&](cRegionMask& out) { CombineBounds(out, b, &cChannel::SubtractFrom); });
}

bool cRegionMask::Intersect(cRegionMask& result, const cRegionMask& a, const cRegionMask& b) {
  cRect area;
  RectIntersect(a.PlacedBounds(), area, b.PlacedBounds());
  return BuildResult(result, area, a,
                     [&](cRegionMask& out) { CombineBounds(out, b, &cChannel::IntersectFrom); });
}

}  // namespace Painter
