/*
 * Resamples a picture through a geometric mapping: for each target pixel a filter names the source
 * point to read, and the colour is interpolated there. Apply drives the run on a clone of the
 * filter, going from clamped parameters to bounds, Prepare and seeding, and then through the rows
 * with MapPoint and Sample. Mappings run backwards, from target to source, so a source point
 * farther from the centre makes the picture look smaller. During a parallel run the rows share the
 * clone, so a MapPoint that changes shared state, as the random draws of Diffuse do, has to report
 * MapsInOrder.
 */
#include "filters/transform_filters.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "filters/core/random.h"
#include "filters/core/row_loop.h"

namespace Morlaven {

namespace {

constexpr float kPi = 3.14159265f;

// memcpy makes no demand on the alignment of p. Apply stores pixels the same way, so the byte
// order survives the round trip.
inline std::uint32_t Load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Keeps a source coordinate where its floor converts to int32 and the wrap
// arithmetic stays in range; a mapping fed huge parameters from a damaged
// record (or one that is not a number) then reads an edge pixel.
inline float Tame(float v) {
  // Both tests are negated because every comparison with NaN is false: NaN fails the first one and
  // becomes -1e9. The limit also leaves room for the ix + 1 and iy + 1 in Sample.
  constexpr float kFar = 1.0e9f;
  if (!(v >= -kFar)) return -kFar;
  if (!(v <= kFar)) return kFar;
  return v;
}

// The % operator keeps the sign of v, so negative remainders are moved up by n: for n = 10, v = -1
// gives -1 and then 9. n must not be 0.
inline std::int32_t Wrap(std::int64_t v, std::int32_t n) {
  std::int64_t r = v % n;
  if (r < 0) r += n;
  return static_cast<std::int32_t>(r);
}

inline std::uint32_t Neighbour(const Painter::cPicture& s, std::int32_t x, std::int32_t y,
                               std::int32_t edgeMode) {
  const std::int32_t w = s.width, h = s.height;
  if (x >= 0 && x < w && y >= 0 && y < h) return Load(s.PixelAt(x, y));
  if (edgeMode == 0) return 0xFF000000u;
  if (edgeMode == 2) return Load(s.PixelAt(Wrap(x, w), Wrap(y, h)));
  return Load(s.PixelAt(x < 0 ? 0 : x >= w ? w - 1 : x, y < 0 ? 0 : y >= h ? h - 1 : y));
}

}  // namespace

std::uint32_t cTransformFilter::Sample(const Painter::cPicture& source, float sx, float sy,
                                       std::int32_t edgeMode) {
  sx = Tame(sx);
  sy = Tame(sy);
  // floor, not a plain cast, keeps the fractions in 0..1 left of and above the picture: -0.25
  // gives cell -1 and fraction 0.75, where a cast would give cell 0 and a negative weight.
  const std::int32_t ix = static_cast<std::int32_t>(std::floor(sx));
  const std::int32_t iy = static_cast<std::int32_t>(std::floor(sy));
  const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
  const std::uint32_t p00 = Neighbour(source, ix, iy, edgeMode);
  const std::uint32_t p10 = Neighbour(source, ix + 1, iy, edgeMode);
  const std::uint32_t p01 = Neighbour(source, ix, iy + 1, edgeMode);
  const std::uint32_t p11 = Neighbour(source, ix + 1, iy + 1, edgeMode);
  // The weights add up to 1. With fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125;
  // on a whole coordinate w00 is 1 and the pixel is copied unchanged.
  const float w00 = (1.0f - fy) * (1.0f - fx), w10 = (1.0f - fy) * fx, w01 = (1.0f - fx) * fy,
              w11 = fy * fx;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const float v = static_cast<float>((p00 >> shift) & 255) * w00 +
                    static_cast<float>((p10 >> shift) & 255) * w10 +
                    static_cast<float>((p01 >> shift) & 255) * w01 +
                    static_cast<float>((p11 >> shift) & 255) * w11;
    // The cast truncates, so an even mix of 10 and 11 (10.5) is stored as 10.
    out |= (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) & 255u) << shift;
  }
  return out;
}

bool cTransformFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  // Clamping and the tables built by Prepare change only this clone; the caller's parameters stay
  // as they were set.
  std::unique_ptr<cFilter> copy = Clone();
  auto& run = static_cast<cTransformFilter&>(*copy);
  run.ClampParameters();
  run.bounds = cRect(0, 0, source.width, source.height);
  // The only field that Apply writes on the filter itself.
  bounds = run.bounds;
  progress.Begin(source.height, 0);
  // Has to follow the clamping, since Diffuse builds its offset tables from the radius.
  run.Prepare();
  // The same seed on every run, so that repeating Diffuse scatters the pixels alike.
  SeedRandom(0);
  const std::int32_t mode = run.edgeMode;
  const auto body = [&](std::int32_t y) {
    std::uint8_t* t = target.Row(y);
    // Local to the row, so parallel rows do not overwrite each other's point.
    cPointF p;
    for (std::int32_t x = 0; x < source.width; ++x) {
      run.MapPoint(p, x, y);
      const std::uint32_t c = Sample(source, p.x, p.y, mode);
      std::memcpy(t + 4 * x, &c, 4);
    }
  };
  return run.MapsInOrder() ? SerialRows(progress, source.height, body)
                           : ParallelRows(progress, source.height, body);
}

// --- twirl ---

std::span<const cParam<cTwirlFilter>> cTwirlFilter::Parameters() {
  using F = cTwirlFilter;
  // Static, because the returned span refers to this array after the call ends.
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 100,
       50, 50},
      {"angle", ParamKind::Int, [](F& f, int) -> void* { return &f.angle; }, 0, 1, -720, 720, 0,
       50, 10},
      {"centerX", ParamKind::Int, [](F& f, int) -> void* { return &f.centerX; }, 0, 1, 1, 100, 50,
       50, 50},
      {"centerY", ParamKind::Int, [](F& f, int) -> void* { return &f.centerY; }, 0, 1, 1, 100, 50,
       50, 50},
  };
  return table;
}

// The twist can bring in colour from anywhere on a circle around the centre, so the whole picture
// is needed however small the request.
cRect& cTwirlFilter::RequiredArea(cRect& out, const cRect&, const cPictureSize& whole) const {
  out = cRect(0, 0, whole.width, whole.height);
  return out;
}

cPointF& cTwirlFilter::MapPoint(cPointF& out, std::int32_t x, std::int32_t y) {
  const std::int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  const float cx = static_cast<float>(centerX * w) / 100.0f;
  const float cy = static_cast<float>(centerY * h) / 100.0f;
  const std::int32_t r = (w > h ? w : h) * radius / 100;
  const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
  const float d2 = dx * dx + dy * dy;
  // A radius of 0 twists nothing (the centre would divide 0 by 0), nor does an
  // angle of 0, which the polar round trip would shift by float rounding.
  if (d2 > static_cast<float>(std::int64_t{r} * r) || r == 0 || angle == 0) {
    out = {static_cast<float>(x), static_cast<float>(y)};
    return out;
  }
  const float d = std::sqrt(d2);
  const float rf = static_cast<float>(r);
  // The turn fades to 0 at the radius, which joins up with the unmoved pixels outside. With r =
  // 100 and angle 90, a pixel 50 from the centre reads a point turned by 45 degrees at the same
  // distance.
  const float a = std::atan2(dy, dx) + (static_cast<float>(angle) * kPi / 180.0f) * (rf - d) / rf;
  out = {cx + d * std::cos(a), cy + d * std::sin(a)};
  return out;
}

// --- pinch ---

std::span<const cParam<cPinchFilter>> cPinchFilter::Parameters() {
  using F = cPinchFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 100,
       50, 50},
      {"angle", ParamKind::Int, [](F& f, int) -> void* { return &f.angle; }, 0, 1, kIntMin,
       kIntMax, 0, 0, 0},
      {"amount", ParamKind::Int, [](F& f, int) -> void* { return &f.amount; }, 0, 1, -100, 100, 0,
       50, 50},
      {"centerX", ParamKind::Int, [](F& f, int) -> void* { return &f.centerX; }, 0, 1, 1, 100, 50,
       kKeep, kKeep},
      {"centerY", ParamKind::Int, [](F& f, int) -> void* { return &f.centerY; }, 0, 1, 1, 100, 50,
       kKeep, kKeep},
  };
  return table;
}

cRect& cPinchFilter::RequiredArea(cRect& out, const cRect&, const cPictureSize& whole) const {
  out = cRect(0, 0, whole.width, whole.height);
  return out;
}

cPointF& cPinchFilter::MapPoint(cPointF& out, std::int32_t x, std::int32_t y) {
  const std::int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  const float cx = static_cast<float>(centerX * w) / 100.0f;
  const float cy = static_cast<float>(centerY * h) / 100.0f;
  const std::int32_t r = (w < h ? w : h) * radius / 100;
  const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
  const float d2 = dx * dx + dy * dy;
  const float r2 = static_cast<float>(std::int64_t{r} * r);
  // The centre must leave here: for a positive amount, pow of 0 would be infinite and its product
  // with dx = 0 not a number. The test also covers r = 0, so the division by r2 below never meets
  // a zero.
  if (d2 > r2 || d2 == 0.0f) {
    out = {static_cast<float>(x), static_cast<float>(y)};
    return out;
  }
  const float t = std::sqrt(d2 / r2);
  const float s = std::sin(t * kPi * 0.5f);
  // At the radius s is 1, so f is 1 and there is no seam. Halfway in, s is about 0.707: amount 100
  // gives f = 1.414, reading farther out, and amount -100 gives 0.707, reading nearer the centre.
  const float f = std::pow(s, static_cast<float>(-amount) / 100.0f);
  // The extra twist is the full angle at the centre and falls with the square of the distance
  // left: angle 90 at t = 0.5 turns by 22.5 degrees.
  const float w2 = (1.0f - t) * (1.0f - t) * static_cast<float>(angle) * kPi / 180.0f;
  const float ddx = dx * f, ddy = dy * f;
  const float c = std::cos(w2), sn = std::sin(w2);
  out = {cx + ddx * c - ddy * sn, cy + ddx * sn + ddy * c};
  return out;
}

// --- diffuse ---

std::span<const cParam<cDiffuseFilter>> cDiffuseFilter::Parameters() {
  using F = cDiffuseFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 3, 3,
       3},
  };
  return table;
}

cRect& cDiffuseFilter::RequiredArea(cRect& out, const cRect& request,
                                    const cPictureSize& whole) const {
  cFilter::RequiredArea(out, request, whole);
  // Uses the clamped radius, as Apply does. A pixel moves by up to radius and the bilinear read
  // needs one more, which twice the radius covers even at radius 1.
  const std::int32_t reach = 2 * Clamped().radius;
  out = cRect(out.left - reach, out.top - reach, out.right + reach, out.bottom + reach);
  return out;
}

void cDiffuseFilter::Prepare() {
  for (int k = 0; k < 256; ++k) {
    // Spreads the entries over half a turn; the sign of e in MapPoint supplies the opposite
    // directions. Entry 128 is a quarter turn, so radius 3 gives an offset of about (3, 0).
    const float theta = static_cast<float>(k) * 3.1415927f * 0.00390625f;
    xOffsets[k] = std::sin(theta) * static_cast<float>(radius);
    yOffsets[k] = std::cos(theta) * static_cast<float>(radius);
  }
}

cPointF& cDiffuseFilter::MapPoint(cPointF& out, std::int32_t x, std::int32_t y) {
  // A draw of 0 gives -1 and 32767 gives 1. The distance is drawn before the direction in separate
  // statements, which fixes the order of the two draws and so the result for a given seed.
  const float e = static_cast<float>(NextRandom()) / 32767.0f * 2.0f - 1.0f;
  const int k = NextRandom() % 255;
  out = {static_cast<float>(x) + e * xOffsets[k], static_cast<float>(y) + e * yOffsets[k]};
  return out;
}

// --- marble ---

std::span<const cParam<cMarbleFilter>> cMarbleFilter::Parameters() {
  using F = cMarbleFilter;
  static const cParam<F> table[] = {
      {"amplitude", ParamKind::Int, [](F& f, int) -> void* { return &f.amplitude; }, 0, 1, kIntMin,
       kIntMax, 3, 3, 3},
      {"frequency", ParamKind::Int, [](F& f, int) -> void* { return &f.frequency; }, 0, 1, kIntMin,
       kIntMax, 1, kKeep, kKeep},
      {"extra", ParamKind::Int, [](F& f, int) -> void* { return &f.extra; }, 0, 1, kIntMin, kIntMax,
       100, kKeep, kKeep},
  };
  return table;
}

void cMarbleFilter::Prepare() {
  for (int k = 0; k < 256; ++k) {
    // The 256 entries run through `frequency` full turns. With frequency 1 and amplitude 3, entry
    // 0 is (0, 3) and entry 64 about (3, 0).
    const float theta =
        static_cast<float>(k) * 6.2831855f * 0.00390625f * static_cast<float>(frequency);
    xOffsets[k] = std::sin(theta) * static_cast<float>(amplitude);
    yOffsets[k] = std::cos(theta) * static_cast<float>(amplitude);
  }
}

cPointF& cMarbleFilter::MapPoint(cPointF& out, std::int32_t x, std::int32_t y) {
  // Columns 0..255 use entry 0, columns 256..511 entry 1, and so on; the mask starts the table
  // again after 65536 pixels.
  out = {static_cast<float>(x) + xOffsets[(x / 256) & 255],
         static_cast<float>(y) + yOffsets[(y / 256) & 255]};
  return out;
}

// --- ripple ---

// A sine ripple in both directions: the wavelength is an eighth of the smaller
// side (at least 8 pixels) and the amplitude a quarter of the wavelength, so
// the waves look alike at every picture size. Columns sway with the row and
// rows with the column: source = (x + A sin(2 pi y / L), y + A sin(2 pi x / L)).
cPointF& cRippleFilter::MapPoint(cPointF& out, std::int32_t x, std::int32_t y) {
  const std::int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // An 800 by 600 picture gives a wavelength of 75 and an amplitude of 18.75; a 40 by 40 one gives
  // 5, raised to 8, with an amplitude of 2. The minimum also keeps the division for k away from 0.
  const std::int32_t side = (w < h ? w : h) / 8;
  const float wavelength = static_cast<float>(side < 8 ? 8 : side);
  const float amplitude = wavelength / 4.0f;
  const float k = 2.0f * kPi / wavelength;
  out = {static_cast<float>(x) + amplitude * std::sin(k * static_cast<float>(y)),
         static_cast<float>(y) + amplitude * std::sin(k * static_cast<float>(x))};
  return out;
}

}  // namespace Morlaven
