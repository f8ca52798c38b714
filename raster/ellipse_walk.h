#pragma once
// The ellipses shared by pictures, channels and device contexts: the filled
// anti-aliased walk along the boundary at 16 sub-samples per pixel, the
// one-pixel-thin cases, the exact inside test that the other ellipse kinds share,
// and the plain outline and line walks of device contexts. Internal to the raster
// library.
//
// The picture walks take the rectangle in which their output can be seen and visit
// only what lands there, so their cost follows the visible part rather than the
// ellipse's size; what they emit there is exactly what the whole walk emits.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {

// x^2 b^2 + y^2 a^2 <= a^2 b^2 for half-axes a, b up to 2^40, exactly: the
// products need up to 160 bits for the largest rectangles.
class cEllipseTest {
 public:
  cEllipseTest(std::int64_t a, std::int64_t b) : a_(a), b_(b), small_(a < (1 << 28) && b < (1 << 28)) {}

  bool Inside(std::int64_t x, std::int64_t y) const {
    if (small_) {
      using Wide = __int128;
      const Wide A = Wide(a_) * a_, B = Wide(b_) * b_;
      return Wide(x) * x * B + Wide(y) * y * A <= A * B;
    }
    using U = unsigned __int128;
    const U p = U(x < 0 ? -x : x) * U(b_), q = U(y < 0 ? -y : y) * U(a_), r = U(a_) * U(b_);
    U ph, pl, qh, ql, rh, rl;
    Square(p, ph, pl);
    Square(q, qh, ql);
    Square(r, rh, rl);
    const U sl = pl + ql, sh = ph + qh + (sl < pl ? 1 : 0);
    return sh < rh || (sh == rh && sl <= rl);
  }

  // Largest y >= 0 with Inside(x, y); -1 when there is none.
  std::int64_t MaxY(std::int64_t x) const {
    if (!Inside(x, 0)) return -1;
    const long double f = 1.0L - (static_cast<long double>(x) / a_) * (static_cast<long double>(x) / a_);
    std::int64_t y = static_cast<std::int64_t>(b_ * std::sqrt(std::max(0.0L, f)));
    y = std::clamp<std::int64_t>(y, 0, b_);
    while (y > 0 && !Inside(x, y)) --y;
    while (Inside(x, y + 1)) ++y;
    return y;
  }

  // Smallest x >= 1 with !Inside(x, y).
  std::int64_t FirstXOutside(std::int64_t y) const {
    const long double f = 1.0L - (static_cast<long double>(y) / b_) * (static_cast<long double>(y) / b_);
    std::int64_t x = static_cast<std::int64_t>(a_ * std::sqrt(std::max(0.0L, f))) + 1;
    x = std::clamp<std::int64_t>(x, 1, a_ + 1);
    while (x > 1 && !Inside(x - 1, y)) --x;
    while (Inside(x, y)) ++x;
    return x;
  }

 private:
  using U128 = unsigned __int128;
  static void Square(U128 v, U128& hi, U128& lo) {
    const std::uint64_t v0 = static_cast<std::uint64_t>(v), v1 = static_cast<std::uint64_t>(v >> 64);
    const U128 p00 = U128(v0) * v0, p01 = U128(v0) * v1, p11 = U128(v1) * v1;
    // v^2 = p11 2^128 + 2 p01 2^64 + p00
    const U128 mid = (p00 >> 64) + 2 * U128(static_cast<std::uint64_t>(p01));
    lo = (mid << 64) | static_cast<std::uint64_t>(p00);
    hi = p11 + 2 * (p01 >> 64) + (mid >> 64);
  }

  std::int64_t a_, b_;
  bool small_;
};

// Indices t of a mirrored pair of positions lo0 - t and lo1 + t that land in
// [from, to): the set of t is the union of two intervals.
struct cMirrorRange {
  std::int64_t lo[2], hi[2];  // inclusive; empty when lo > hi
  cMirrorRange(std::int64_t down, std::int64_t up, std::int64_t from, std::int64_t to) {
    lo[0] = down - (to - 1);  // down - t in [from, to)
    hi[0] = down - from;
    lo[1] = from - up;  // up + t in [from, to)
    hi[1] = to - 1 - up;
  }
  bool Contains(std::int64_t t) const {
    return (t >= lo[0] && t <= hi[0]) || (t >= lo[1] && t <= hi[1]);
  }
  // Smallest t' >= t that is contained; INT64_MAX when none.
  std::int64_t NextFrom(std::int64_t t) const {
    std::int64_t best = INT64_MAX;
    for (int k = 0; k < 2; ++k)
      if (lo[k] <= hi[k] && hi[k] >= t) best = std::min(best, std::max(lo[k], t));
    return best;
  }
  // Largest t' <= t that is contained; -1 when none at or above 0.
  std::int64_t PreviousFrom(std::int64_t t) const {
    std::int64_t best = -1;
    for (int k = 0; k < 2; ++k)
      if (lo[k] <= hi[k] && lo[k] <= t) best = std::max(best, std::min(hi[k], t));
    return best < 0 ? -1 : best;
  }
};

// Coverage of pixel i of a one-pixel-thin ellipse n pixels long.
inline std::uint8_t HalfCosine(std::int64_t i, std::int64_t n) {
  float t = (static_cast<float>(i) - static_cast<float>(n) * 0.5f) * 3.1415927f /
            static_cast<float>(n);
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::cos(t) * 255.0f) & 255);
}

// The pixels of a normalised rectangle one pixel high or wide (and longer than
// one) that lie in visible, each with its half-cosine coverage:
// cover(x, y, coverage).
template <typename Cover>
void WalkThinEllipse(const cRect& r, const cRect& visible, Cover cover) {
  const std::int64_t w = r.Width64(), h = r.Height64();
  const bool row = h == 1;
  const std::int64_t n = row ? w : h;
  const std::int64_t across = row ? r.top : r.left;
  if (row ? (across < visible.top || across >= visible.bottom)
          : (across < visible.left || across >= visible.right))
    return;
  const std::int64_t start = row ? r.left : r.top;
  const std::int64_t first = std::max<std::int64_t>(0, (row ? visible.left : visible.top) - start);
  const std::int64_t last = std::min<std::int64_t>(n, (row ? visible.right : visible.bottom) - start);
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t x = row ? start + i : across;
    const std::int64_t y = row ? across : start + i;
    cover(x, y, HalfCosine(i, n));
  }
}

// The ellipse inscribed in a normalised rectangle at least 2 x 2: whole rows
// inside come as span(x0, y, x1) ([x0, x1) of row y), each edge pixel as
// edge(x, y, count) with count its sub-samples inside minus one (0..255). An
// odd height first gives the middle row as a span; an odd width then gives the
// two tips of the middle column as tip(x, y). Output wholly outside visible may
// be skipped; spans and mirrored edges may still reach outside it, so the
// callbacks clip.
template <typename Tip, typename Edge, typename Span>
void WalkFilledEllipse(const cRect& R, const cRect& visible, Tip tip, Edge edge, Span span) {
  const std::int64_t rx = R.Width64() / 2, ry = R.Height64() / 2;
  if (R.Height64() & 1) span(R.left, std::int64_t(R.top) + ry, R.right);
  if (R.Width64() & 1) {
    tip(std::int64_t(R.left) + rx, R.top);
    tip(std::int64_t(R.left) + rx, std::int64_t(R.bottom) - 1);
  }
  // u counts sub-columns outwards from the centre, v sub-rows upwards.
  const cEllipseTest test(16 * rx, 16 * ry);
  auto inside = [&](std::int64_t x, std::int64_t y) { return test.Inside(x, y); };
  auto xl = [&](std::int64_t px) { return std::int64_t(R.left) - 1 + rx - px; };
  auto xr = [&](std::int64_t px) { return std::int64_t(R.right) - rx + px; };
  auto yt = [&](std::int64_t py) { return std::int64_t(R.top) + ry - 1 - py; };
  auto yb = [&](std::int64_t py) { return std::int64_t(R.bottom) - ry + py; };
  auto edge4 = [&](std::int64_t px, std::int64_t py, std::int64_t count) {
    edge(xl(px), yt(py), count);
    edge(xr(px), yt(py), count);
    edge(xl(px), yb(py), count);
    edge(xr(px), yb(py), count);
  };
  // Pixel rows (py) and columns (px) whose mirrored pixels can be seen.
  const cMirrorRange rows(std::int64_t(R.top) + ry - 1, std::int64_t(R.bottom) - ry, visible.top,
                          visible.bottom);
  const cMirrorRange cols(std::int64_t(R.left) - 1 + rx, std::int64_t(R.right) - rx, visible.left,
                          visible.right);
  // The walk leaves pixel row p (at sub-row 16 p) at the first sub-column whose
  // sample below it lies outside: U(16 p). Its state there does not depend on
  // anything the walk emitted in the rows before, so rows that cannot be seen are
  // crossed in one step. False when nothing visible is left.
  std::int64_t u = 0, v = 16 * ry - 1, acc = 0;
  auto skipHiddenRows = [&]() {
    const std::int64_t q = rows.PreviousFrom(v / 16 - 1);
    if (q < 0) return false;
    u = std::max(u, test.FirstXOutside(16 * (q + 1) - 1));
    v = 16 * (q + 1);
    acc = 0;  // its last edge pixel lies in a hidden row
    return true;
  };
  std::int64_t stopRow = -1, stopColumn = 0;  // last pixel column walked wholly in a row
  bool atTransition = false;
  for (;;) {
    if (!rows.Contains(v / 16)) {
      if (!skipHiddenRows()) return;
      atTransition = true;
    } else if (u % 16 == 0 && !cols.Contains(u / 16)) {
      // Columns that cannot be seen: jump to the start of the next visible one,
      // at most to the start of the column where the walk leaves this row. At a
      // column's start acc is 0, and v is wherever the boundary puts it.
      const std::int64_t py = v / 16;
      if (py != stopRow) {
        stopRow = py;
        stopColumn = (test.FirstXOutside(std::max<std::int64_t>(16 * py, 1) - 1) - 1) / 16;
      }
      const std::int64_t next = std::min(cols.NextFrom(u / 16), stopColumn);
      if (next > u / 16) {
        u = 16 * next;
        v = std::min(v, test.MaxY(u) + 1);
      }
    }
    if (!atTransition) {
      acc += (v % 16) + 1;
      if (u % 16 == 15 && acc > 0) {
        edge4(u / 16, v / 16, acc - 1);
        acc = 0;
      }
      ++u;
    }
    atTransition = false;
    while (!inside(u, v - 1)) {
      if (v % 16 == 0) {
        const std::int64_t px = u / 16, py = v / 16;
        if (acc > 0) edge4(px, py, acc - 1);
        span(xl(px) + 1, yt(py - 1), xr(px));
        span(xl(px) + 1, yb(py - 1), xr(px));
        acc = (u % 16) * 16;
      }
      if (--v <= 0) return;
      if (v % 16 == 15 && !rows.Contains(v / 16) && !skipHiddenRows()) return;
    }
    if (v <= 0) return;
  }
}

// The plain outline of the ellipse with centre (cx, cy) and radii rx, ry (both at
// least 1): the four extreme points, then the walk over the four mirror points,
// each pixel given to set(x, y). Points may repeat.
template <typename Set>
void WalkEllipseOutline(std::int64_t cx, std::int64_t cy, std::int64_t rx, std::int64_t ry, Set set) {
  using Wide = __int128;
  const Wide A = Wide(rx) * rx, B = Wide(ry) * ry;
  auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
  auto mirrors = [&](std::int64_t X, std::int64_t Y) {
    set(cx + X, cy + Y);
    set(cx - X, cy + Y);
    set(cx + X, cy - Y);
    set(cx - X, cy - Y);
  };
  set(cx, cy - ry);
  set(cx, cy + ry);
  set(cx - rx, cy);
  set(cx + rx, cy);
  std::int64_t X = 0, Y = ry;
  while (Y > 0) {
    mirrors(X, Y);
    ++X;
    if (inside(X, Y - 1)) continue;
    bool done = false;
    for (;;) {
      if (--Y <= 0) { done = true; break; }
      if (inside(X, Y - 1)) break;
      mirrors(X, Y);
    }
    if (done) break;
  }
}

// The Bresenham line from (x1, y1) to (x2, y2), both ends included: plot(x, y).
template <typename Plot>
void WalkBresenhamLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Plot plot) {
  const std::int64_t dx2 = 2 * (x2 > x1 ? x2 - x1 : x1 - x2), dy2 = 2 * (y2 > y1 ? y2 - y1 : y1 - y2);
  const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  std::int64_t x = x1, y = y1;
  plot(x, y);
  if (dy2 < dx2) {
    std::int64_t err = dy2 - dx2 / 2;
    while (x != x2) {
      x += sx;
      if (err >= 0) { y += sy; err -= dx2; }
      err += dy2;
      plot(x, y);
    }
  } else {
    std::int64_t err = dx2 - dy2 / 2;
    while (y != y2) {
      y += sy;
      if (err >= 0) { x += sx; err -= dy2; }
      err += dx2;
      plot(x, y);
    }
  }
}

}  // namespace Painter
