/*
 * Blurs a picture by averaging, for each pixel, samples taken along a path: towards a centre,
 * around it, or along a straight line. Each Apply works out the steps of the path once, then runs
 * over the rows in parallel, feeding the samples that fall inside the source to a cAverage and
 * storing its result. RequiredArea answers how much source a requested rectangle needs, and its
 * growth must cover the farthest sample Apply can take. The zoom and radial filters compute
 * positions relative to the whole picture and subtract the area's offset only to reach a source
 * pixel.
 */
#include "filters/path_blur_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "filters/core/row_loop.h"

namespace Morlaven {

namespace {

constexpr float kPi = 3.1415927f;

// Single-precision results of the double functions: the nearest float on every
// C library, so both builds sample the same points.
inline float CosF(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float SinF(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float Atan2F(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// The sums of the common averaging rule for one pixel.
struct cAverage {
  // The pixel's own colour goes into the sums unweighted and its alpha is left out of weight,
  // though it does go into alpha and count. With own red 100 and one opaque sample of red 100, the
  // sum is 100 + 25500 and 25600 / 255 gives 100.
  std::int64_t alpha, count, red, green, blue, weight;

  // Pixels are stored as blue, green, red, alpha.
  explicit cAverage(const std::uint8_t* own)
      : alpha(own[3]), count(1), red(own[2]), green(own[1]), blue(own[0]), weight(0) {}

  void Add(const std::uint8_t* p) {
    const std::int64_t a = p[3];
    alpha += a;
    weight += a;
    ++count;
    red += p[2] * a;
    green += p[1] * a;
    blue += p[0] * a;
  }

  // Colour averages can pass 255 (the own colour enters unweighted while the
  // weight starts at 0); they are clamped rather than wrapped.
  void Store(std::uint8_t* out) const {
    auto colour = [this](std::int64_t sum) {
      // A weight of 0 means that no sample was added or all were fully transparent; the sum is
      // then just the pixel's own colour.
      const std::int64_t v = weight != 0 ? sum / weight : sum;
      return static_cast<std::uint8_t>(std::min<std::int64_t>(v, 255));
    };
    out[0] = colour(blue);
    out[1] = colour(green);
    out[2] = colour(red);
    // count starts at 1, so this never divides by zero.
    out[3] = static_cast<std::uint8_t>(alpha / count);
  }
};

// A centre in percent as whole-picture pixels, relative to the whole
// rectangle's corner: truncate(percent x side / 100) in single precision.
inline std::int32_t CentrePixels(std::int32_t percent, std::int32_t side) {
  // 50 percent of 333 gives 166. The product is formed in 64 bits, so a long side cannot overflow
  // it.
  return static_cast<std::int32_t>(static_cast<float>(std::int64_t{percent} * side) / 100.0f);
}

inline std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Works in 64 bits and saturates, so a large growth stops at the int32 limits instead of wrapping
// round.
cRect Grow(const cRect& r, std::int64_t by) {
  return cRect(Saturate(r.left - by), Saturate(r.top - by), Saturate(r.right + by),
               Saturate(r.bottom + by));
}

// The distance from the request's middle to the centre, truncated, and the
// request's half perimeter: every pixel of the request lies within d + half of
// the centre.
struct cReach {
  std::int64_t d, half;
};
// For the request 0,0..100,50 in a 400 x 300 picture with the centre at 50 percent, the middle is
// (50, 25) and the centre (200, 150), so d is 195 and half is 76. Half the width plus half the
// height is never less than half the diagonal, and the added 1 allows for truncation.
cReach ReachOf(const cRect& request, std::int32_t centerX, std::int32_t centerY,
               const cPictureSize& whole) {
  const std::int64_t dx = (std::int64_t{request.left} + request.right) / 2 -
                          CentrePixels(centerX, whole.width);
  const std::int64_t dy = (std::int64_t{request.top} + request.bottom) / 2 -
                          CentrePixels(centerY, whole.height);
  const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  const std::int64_t w = std::int64_t{request.right} - request.left;
  const std::int64_t h = std::int64_t{request.bottom} - request.top;
  return {static_cast<std::int64_t>(d), (std::abs(w) + std::abs(h)) / 2 + 1};
}

// Where the source lies in the whole picture and the centre in both.
struct cCentre {
  std::int32_t offsetX, offsetY;  // area corner minus whole corner
  std::int32_t x, y;              // centre, whole-relative pixels
  std::int32_t wholeW, wholeH;
};
// The centre is taken from the whole rectangle, not from the area, so a run on a part aims at the
// same point as a run on the whole.
cCentre CentreOf(std::int32_t centerX, std::int32_t centerY, const cRect& area,
                 const cRect& whole) {
  cCentre c;
  c.wholeW = whole.right - whole.left;
  c.wholeH = whole.bottom - whole.top;
  c.offsetX = area.left - whole.left;
  c.offsetY = area.top - whole.top;
  c.x = CentrePixels(centerX, c.wholeW);
  c.y = CentrePixels(centerY, c.wholeH);
  return c;
}

}  // namespace

// --- zoom blur ---

std::span<const cParam<cZoomBlurFilter>> cZoomBlurFilter::Parameters() {
  using F = cZoomBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 10,
       50, 20},
      {"centerX", ParamKind::Int, [](F& f, int) -> void* { return &f.centerX; }, 0, 1, 1, 100, 50,
       50, 50},
      {"centerY", ParamKind::Int, [](F& f, int) -> void* { return &f.centerY; }, 0, 1, 1, 100, 50,
       50, 50},
  };
  return table;
}

// With d = 195, half = 76, radius 10 and a request 100 wide, grow is 195 * 10 / 10 = 195 and
// needed is 271 * 10 / 200 + 2 = 15, so 195 is used. At d = 0 grow is 0 and needed alone provides
// the margin, here 5. The result is not cut to the picture and may reach past its edges.
cRect& cZoomBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                     const cPictureSize& whole) const {
  const auto p = Clamped();
  const cReach reach = ReachOf(request, p.centerX, p.centerY, whole);
  const std::int64_t m = std::max(std::int64_t{request.right} - request.left,
                                  std::int64_t{request.bottom} - request.top);
  const std::int64_t grow = reach.d * (m * p.radius / 100) / 10;
  // Samples move towards the centre by at most radius / 200 of a pixel's
  // distance to it; the growth above misses that for requests near the centre.
  const std::int64_t needed = (reach.d + reach.half) * p.radius / 200 + 2;
  out = Grow(request, std::max(grow, needed));
  return out;
}

bool cZoomBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  const cCentre c = CentreOf(p.centerX, p.centerY, area, whole);
  const std::int32_t m = std::max(c.wholeW, c.wholeH);
  // The number of samples depends on the whole picture, so it is the same for a part. A 400 x 300
  // picture with radius 10 gives n = 200 * 10 / 100 = 20. With n = 0 each pixel is stored
  // unchanged, as cAverage then holds only the pixel itself.
  const std::int32_t n = m > 0 ? (m / 2) * p.radius / 100 : 0;
  std::vector<float> scale(n), ox(n), oy(n);
  const float cx = static_cast<float>(c.x), cy = static_cast<float>(c.y);
  for (std::int32_t i = 0; i < n; ++i) {
    // Step 0 has scale 1 and samples the pixel itself; later steps shrink its distance to the
    // centre by 1/m each. Since n is at most half of m, no sample passes the halfway point.
    scale[i] = static_cast<float>(m - i) / static_cast<float>(m);
    // The point cx + (x - cx) * scale is split into x * scale and this fixed part, so the inner
    // loop needs one multiplication and one addition. With cx = 200 and scale 0.9525, x = 0
    // samples 9.5, which truncates to 9.
    ox[i] = cx - cx * scale[i];
    oy[i] = cy - cy * scale[i];
  }
  const std::int32_t w = source.width, h = source.height;
  progress.Begin(h, 0);
  return ParallelRows(progress, h, [&](std::int32_t y) {
    // The sample rows of this row, -1 where they fall outside.
    std::vector<std::int32_t> rows(n);
    // The sample rows depend only on y, so they are worked out once per row; the vector is local
    // because rows run in parallel.
    const float fy = static_cast<float>(y + c.offsetY);
    for (std::int32_t i = 0; i < n; ++i) {
      // Truncation happens in whole-picture coordinates and the offset is subtracted afterwards.
      // Subtracting first could make the value negative, where the cast rounds the other way, and
      // a part would then differ from the whole.
      const std::int32_t sy = static_cast<std::int32_t>(fy * scale[i] + oy[i]) - c.offsetY;
      rows[i] = sy >= 0 && sy < h ? sy : -1;
    }
    std::uint8_t* out = target.Row(y);
    // The third argument tells how many samples a pixel costs.
    RowInPieces(progress, w, n, [&](std::int32_t x0, std::int32_t x1) {
      for (std::int32_t x = x0; x < x1; ++x) {
        cAverage sum(source.PixelAt(x, y));
        const float fx = static_cast<float>(x + c.offsetX);
        for (std::int32_t i = 0; i < n; ++i) {
          if (rows[i] < 0) continue;
          const std::int32_t sx = static_cast<std::int32_t>(fx * scale[i] + ox[i]) - c.offsetX;
          if (sx >= 0 && sx < w) sum.Add(source.PixelAt(sx, rows[i]));
        }
        sum.Store(out + 4 * x);
      }
    });
  });
}

// --- radial blur ---

std::span<const cParam<cRadialBlurFilter>> cRadialBlurFilter::Parameters() {
  using F = cRadialBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 10,
       20, 10},
      {"centerX", ParamKind::Int, [](F& f, int) -> void* { return &f.centerX; }, 0, 1, 1, 100, 50,
       50, 50},
      {"centerY", ParamKind::Int, [](F& f, int) -> void* { return &f.centerY; }, 0, 1, 1, 100, 50,
       50, 50},
  };
  return table;
}

// The bound holds for a full turn, so it does not depend on the radius: d = 195 and half = 76 give
// 2 * 195 + 76 + 2 = 468.
cRect& cRadialBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                       const cPictureSize& whole) const {
  const auto p = Clamped();
  const cReach reach = ReachOf(request, p.centerX, p.centerY, whole);
  // Samples stay on the circle through their pixel, within d + half of the
  // centre, so within 2 d + half of the request's middle.
  const std::int64_t needed = 2 * reach.d + reach.half + 2;
  out = Grow(request, std::max(reach.d + p.radius, needed));
  return out;
}

bool cRadialBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                              const cRect& area, const cRect& whole,
                              Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  const cCentre c = CentreOf(p.centerX, p.centerY, area, whole);
  const std::int32_t half = p.radius / 2;
  std::vector<float> turn;
  // The angle found per pixel below points from the pixel to the centre, and the added 180 degrees
  // turn it round to point from the centre to the pixel, so o = 0 lands on the pixel itself.
  // Radius 10 gives the ten steps -5..4, one degree apart; an odd radius loses its last degree, so
  // 11 gives the same ten.
  for (std::int32_t o = -half; o < half; ++o)
    turn.push_back(static_cast<float>(o + 180) * kPi / 180.0f);
  const std::int32_t w = source.width, h = source.height;
  const float cx = static_cast<float>(c.x), cy = static_cast<float>(c.y);
  progress.Begin(h, 0);
  return ParallelRows(progress, h, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    // Radius 1 halves to 0 and leaves no steps, so the row is copied as it is.
    if (half == 0) {
      std::memcpy(out, source.Row(y), std::size_t(w) * 4);
      return;
    }
    const float dy = static_cast<float>(c.y - (y + c.offsetY));
    // A turn (a sine and a cosine) costs about as much as 16 plain samples.
    RowInPieces(progress, w, 16 * std::int64_t(turn.size()), [&](std::int32_t x0, std::int32_t x1) {
      for (std::int32_t x = x0; x < x1; ++x) {
        cAverage sum(source.PixelAt(x, y));
        const float dx = static_cast<float>(c.x - (x + c.offsetX));
        // At the centre itself r is 0 and atan2(0, 0) is 0, so every sample falls on the centre
        // pixel.
        const float r = std::sqrt(dx * dx + dy * dy);
        const float theta = Atan2F(dy, dx);
        for (const float t : turn) {
          const float phi = t + theta;
          const std::int32_t sx = static_cast<std::int32_t>(CosF(phi) * r + cx) - c.offsetX;
          const std::int32_t sy = static_cast<std::int32_t>(SinF(phi) * r + cy) - c.offsetY;
          // Both coordinates change with every step here, so the row cannot be looked up ahead as
          // in the other two blurs.
          if (sx >= 0 && sx < w && sy >= 0 && sy < h) sum.Add(source.PixelAt(sx, sy));
        }
        sum.Store(out + 4 * x);
      }
    });
  });
}

// --- motion blur ---

std::span<const cParam<cMotionBlurFilter>> cMotionBlurFilter::Parameters() {
  using F = cMotionBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 500, 10,
       10, 10},
      {"angle", ParamKind::Int, [](F& f, int) -> void* { return &f.angle; }, 0, 1, 0, 360, 0, 20,
       0},
      {"distance", ParamKind::Int, [](F& f, int) -> void* { return &f.distance; }, 0, 1, 1, 300, 1,
       1, 1},
  };
  return table;
}

// The growth is the same on all sides whatever the angle, since neither the sine nor the cosine
// exceeds 1. Constraining comes last, so that the grown rectangle is what gets fitted into the
// picture.
cRect& cMotionBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                       const cPictureSize& whole) const {
  const auto p = Clamped();
  out = Grow(request, std::int64_t{p.distance} * p.radius);
  RectConstrainInside(cRect(0, 0, whole.width, whole.height), out);
  return out;
}

// Every pixel has the same offsets and there is no centre, so the area and whole rectangles are
// not needed.
bool cMotionBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                              const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  const float theta = static_cast<float>(p.angle) * kPi / 180.0f;
  const float cosT = CosF(theta), sinT = SinF(theta);
  const float dist = static_cast<float>(p.distance);
  // The path runs to both sides of the pixel, and the middle step has offset 0: radius 2 with
  // distance 3 at angle 0 gives x offsets of -6, -3, 0, 3 and 6. The pixel is therefore sampled
  // once with its alpha as weight, besides starting the sums.
  const std::int32_t taps = 2 * p.radius + 1;
  std::vector<float> dx(taps), dy(taps);
  for (std::int32_t i = 0; i < taps; ++i) {
    dx[i] = static_cast<float>(i - p.radius) * cosT * dist;
    // At 90 degrees, positive steps go towards higher row numbers.
    dy[i] = static_cast<float>(i - p.radius) * sinT * dist;
  }
  const std::int32_t w = source.width, h = source.height;
  progress.Begin(h, 0);
  return ParallelRows(progress, h, [&](std::int32_t y) {
    std::vector<std::int32_t> rows(taps);
    for (std::int32_t i = 0; i < taps; ++i) {
      // dy does not depend on x, so one row lookup per step serves the whole row; -1 marks steps
      // that leave the picture.
      const std::int32_t sy = static_cast<std::int32_t>(static_cast<float>(y) + dy[i]);
      rows[i] = sy >= 0 && sy < h ? sy : -1;
    }
    std::uint8_t* out = target.Row(y);
    RowInPieces(progress, w, taps, [&](std::int32_t x0, std::int32_t x1) {
      for (std::int32_t x = x0; x < x1; ++x) {
        cAverage sum(source.PixelAt(x, y));
        const float fx = static_cast<float>(x);
        for (std::int32_t i = 0; i < taps; ++i) {
          if (rows[i] < 0) continue;
          const std::int32_t sx = static_cast<std::int32_t>(fx + dx[i]);
          if (sx >= 0 && sx < w) sum.Add(source.PixelAt(sx, rows[i]));
        }
        sum.Store(out + 4 * x);
      }
    });
  });
}

}  // namespace Morlaven
