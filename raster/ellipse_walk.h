#pragma once
// The ellipses shared by pictures, channels and device contexts: the filled
// anti-aliased walk along the boundary at 16 sub-samples per pixel, the
// one-pixel-thin cases and the plain outline walk. Internal to the raster library.
#include <cmath>
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {

// Coverage of pixel i of a one-pixel-thin ellipse n pixels long.
inline std::uint8_t HalfCosine(std::int32_t i, std::int32_t n) {
  float t = (static_cast<float>(i) - static_cast<float>(n) * 0.5f) * 3.1415927f /
            static_cast<float>(n);
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(std::cos(t) * 255.0f) & 255);
}

// The pixels of a normalised rectangle one pixel high or wide (and longer than
// one), each with its half-cosine coverage: cover(x, y, coverage).
template <typename Cover>
void WalkThinEllipse(const cRect& r, Cover cover) {
  const std::int32_t w = r.Width(), h = r.Height();
  const std::int32_t n = h == 1 ? w : h;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int64_t x = h == 1 ? std::int64_t(r.left) + i : r.left;
    const std::int64_t y = h == 1 ? std::int64_t(r.top) : std::int64_t(r.top) + i;
    cover(x, y, HalfCosine(i, n));
  }
}

// The ellipse inscribed in a normalised rectangle at least 2 x 2: whole rows
// inside come as span(x0, y, x1) ([x0, x1) of row y), each edge pixel as
// edge(x, y, count) with count its sub-samples inside minus one (0..255). An
// odd height first gives the middle row as a span; an odd width then gives the
// two tips of the middle column as tip(x, y).
template <typename Tip, typename Edge, typename Span>
void WalkFilledEllipse(const cRect& R, Tip tip, Edge edge, Span span) {
  const std::int64_t rx = R.Width() / 2, ry = R.Height() / 2;
  if (R.Height() & 1) span(R.left, std::int64_t(R.top) + ry, R.right);
  if (R.Width() & 1) {
    tip(std::int64_t(R.left) + rx, R.top);
    tip(std::int64_t(R.left) + rx, std::int64_t(R.bottom) - 1);
  }
  // u counts sub-columns outwards from the centre, v sub-rows upwards. The
  // products reach about 2^72 for the largest pictures, hence 128 bits.
  using Wide = __int128;
  const Wide A = Wide(16 * rx) * (16 * rx), B = Wide(16 * ry) * (16 * ry);
  auto inside = [&](std::int64_t x, std::int64_t y) { return Wide(x) * x * B + Wide(y) * y * A <= A * B; };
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
  std::int64_t u = 0, v = 16 * ry - 1, acc = 0;
  while (v > 0) {
    acc += (v % 16) + 1;
    if (u % 16 == 15 && acc > 0) {
      edge4(u / 16, v / 16, acc - 1);
      acc = 0;
    }
    ++u;
    while (!inside(u, v - 1)) {
      if (v % 16 == 0) {
        const std::int64_t px = u / 16, py = v / 16;
        if (acc > 0) edge4(px, py, acc - 1);
        span(xl(px) + 1, yt(py - 1), xr(px));
        span(xl(px) + 1, yb(py - 1), xr(px));
        acc = (u % 16) * 16;
      }
      if (--v <= 0) return;
    }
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
