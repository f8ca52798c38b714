// Transformed compositing, the transformed copy and the per-pixel callback
// form. Every target pixel of the transformed rectangle's box is mapped back
// through the inverse matrix in single precision, in a fixed order of
// operations, and sampled with 4-bit bilinear weights; everything after the
// weights is integer. Each pixel depends only on its own position, so rows
// run in parallel and give the same bytes at any thread count.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "foundation/matrix.h"
#include "foundation/parallel.h"
#include "raster/blend/blend_modes.h"
#include "raster/blend/blend_pixel.h"
#include "raster/blend/blend_walk.h"
#include "raster/canvas.h"
#include "raster/picture.h"

namespace Painter {
namespace {

namespace BP = BlendPixel;
using BlendWalk::Is32;

// Float to int32 towards zero; NaN and values beyond the range saturate (NaN
// to the lowest value, as the processor's own conversion gives).
std::int32_t TruncInt32(float v) {
  if (!(v > -2147483648.0f)) return INT32_MIN;
  if (v >= 2147483648.0f) return INT32_MAX;
  return std::int32_t(v);
}

struct cBox {
  std::int32_t x0, y0, x1, y1;
  float r00, r01, r10, r11, r20, r21;
};

// The box of the four corners (u, v) through M, clipped, and the inverse.
// False when nothing is to be drawn.
bool TargetBoxIn(const cRect& clip, const cRect& limit, const cMatrix3& M, float u0, float v0, float u1,
                 float v1, cBox& box);

bool TargetBox(const cCanvas& canvas, const cMatrix3& M, float u0, float v0, float u1, float v1,
               cBox& box) {
  // Keep inside the target even when a caller's clip is not.
  const cPicture& target = *canvas.picture;
  const cRect limit{std::max(0, target.rect.left), std::max(0, target.rect.top),
                    std::min(target.width, target.rect.right), std::min(target.height, target.rect.bottom)};
  return TargetBoxIn(canvas.clip, limit, M, u0, v0, u1, v1, box);
}

// The same box clipped to `clip` and then held inside `limit`.
bool TargetBoxIn(const cRect& clip, const cRect& limit, const cMatrix3& M, float u0, float v0, float u1,
                 float v1, cBox& box) {
  const float* m = M.m;
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int k = 0; k < 4; ++k) {
    const float X = (us[k] * m[0] + vs[k] * m[3]) + m[6];
    const float Y = (us[k] * m[1] + vs[k] * m[4]) + m[7];
    if (!std::isfinite(X) || !std::isfinite(Y)) return false;
    if (k == 0 || X < minX) minX = X;
    if (k == 0 || X > maxX) maxX = X;
    if (k == 0 || Y < minY) minY = Y;
    if (k == 0 || Y > maxY) maxY = Y;
  }
  std::int32_t x0 = TruncInt32(std::floor(minX)), y0 = TruncInt32(std::floor(minY));
  std::int32_t x1 = TruncInt32(std::ceil(maxX)), y1 = TruncInt32(std::ceil(maxY));
  if (clip.right == clip.left || clip.bottom == clip.top || x1 == x0 || y1 == y0 ||
      clip.left >= x1 || clip.top >= y1 || clip.right <= x0 || clip.bottom <= y0)
    return false;
  x0 = std::max(x0, clip.left), y0 = std::max(y0, clip.top);
  x1 = std::min(x1, clip.right), y1 = std::min(y1, clip.bottom);
  x0 = std::max(x0, limit.left), y0 = std::max(y0, limit.top);
  x1 = std::min(x1, limit.right), y1 = std::min(y1, limit.bottom);
  if (x1 <= x0 || y1 <= y0) return false;
  cMatrix3 r;
  if (!cMatrix3::Invert(r, M)) return false;
  // A determinant so small that the inverse overflows is singular too: its
  // positions would all be infinite or NaN.
  for (int k : {0, 1, 3, 4, 6, 7})
    if (!std::isfinite(r.m[k])) return false;
  box = {x0, y0, x1, y1, r.m[0], r.m[1], r.m[3], r.m[4], r.m[6], r.m[7]};
  return true;
}

// Rows y0..y1 - 1 of the box, each pixel handed to pixel(d, sx, sy), in
// parallel ranges unless serial is asked for. The pixel function reads a
// source that is not the target's memory (see BlendWalk::Readable).
template <class Pixel>
void WalkBox(cPicture& target, const cBox& b, float offsetX, float offsetY, float ox, float oy,
             bool serial, const Pixel& pixel) {
  target.MakeWritable();
  auto rows = [&](std::int64_t ja, std::int64_t jb) {
    for (std::int64_t j = ja; j < jb; ++j) {
      const float fj = float(std::int32_t(j));
      const float jr10 = fj * b.r10, jr11 = fj * b.r11;
      std::uint8_t* d = target.PixelAt(b.x0, std::int32_t(j));
      for (std::int32_t i = b.x0; i < b.x1; ++i, d += 4) {
        const float fi = float(i);
        const float sx = ((((fi * b.r00) + offsetX) + jr10) + b.r20) + ox;
        const float sy = ((((fi * b.r01) + offsetY) + jr11) + b.r21) + oy;
        pixel(d, sx, sy);
      }
    }
  };
  if (serial) {
    rows(b.y0, b.y1);
    return;
  }
  const std::int64_t grain = std::max<std::int64_t>(1, BlendWalk::kChunkPixels / (b.x1 - b.x0));
  Parallel::ForRanges(b.y0, b.y1, grain, rows);
}

// The four neighbours of a position with −1 < sx < W and −1 < sy < H (or −1
// itself), their corner weights (summing to 256) and which lie inside.
struct cNeighbours {
  const std::uint8_t* p[4];  // top-left, top-right, bottom-left, bottom-right; null outside
  int w[4];
};

inline void Neighbours(const cPicture& src, float sx, float sy, cNeighbours& n) {
  const std::int32_t fx = std::int32_t(std::floor(sx)), fy = std::int32_t(std::floor(sy));
  const bool left = !(sx < 0.0f), right = sx < float(src.width - 1);
  const bool top = !(sy < 0.0f), bottom = sy < float(src.height - 1);
  const int wx = int((float(std::int32_t(sx + 1.0f)) - sx) * 16.0f);
  const int wy = int((float(std::int32_t(sy + 1.0f)) - sy) * 16.0f);
  n.w[0] = wx * wy;
  n.w[1] = (16 - wx) * wy;
  n.w[2] = wx * (16 - wy);
  n.w[3] = 256 - n.w[0] - n.w[1] - n.w[2];
  const std::uint8_t* row0 = top ? src.Row(fy) : nullptr;
  const std::uint8_t* row1 = bottom ? src.Row(fy + 1) : nullptr;
  n.p[0] = row0 && left ? row0 + std::ptrdiff_t(fx) * 4 : nullptr;
  n.p[1] = row0 && right ? row0 + std::ptrdiff_t(fx + 1) * 4 : nullptr;
  n.p[2] = row1 && left ? row1 + std::ptrdiff_t(fx) * 4 : nullptr;
  n.p[3] = row1 && right ? row1 + std::ptrdiff_t(fx + 1) * 4 : nullptr;
}

// The blending sample: alpha from all four weights, colour weighted by each
// neighbour's alpha; outside neighbours count as transparent.
inline void SampleWeighted(const cPicture& src, float sx, float sy, std::uint8_t* out) {
  cNeighbours n;
  Neighbours(src, sx, sy, n);
  int alpha = 0, total = 0, c[4];
  for (int k = 0; k < 4; ++k) {
    const int a = n.p[k] ? n.p[k][3] : 0;
    alpha += n.w[k] * a;
    c[k] = n.w[k] * a / 255;
    total += c[k];
  }
  out[3] = std::uint8_t(alpha / 256);
  for (int ch = 0; ch < 3; ++ch) {
    if (total == 0) {
      out[ch] = 0;
      continue;
    }
    int sum = 0;
    for (int k = 0; k < 4; ++k)
      if (c[k]) sum += c[k] * n.p[k][ch];
    out[ch] = std::uint8_t(sum / total);
  }
}

// The callback form's sample: plain weights on the stored bytes; an outside
// neighbour has alpha 0 and the colour of the first inside one.
inline Color SamplePlain(const cPicture& src, float sx, float sy) {
  cNeighbours n;
  Neighbours(src, sx, sy, n);
  const std::uint8_t* first = nullptr;
  for (int k = 0; k < 4 && !first; ++k) first = n.p[k];
  if (!first) return 0;  // cannot happen for a position in range
  int sum[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t* p = n.p[k] ? n.p[k] : first;
    for (int ch = 0; ch < 3; ++ch) sum[ch] += n.w[k] * p[ch];
    sum[3] += n.w[k] * (n.p[k] ? p[3] : 0);
  }
  return MakeColor(sum[2] / 256, sum[1] / 256, sum[0] / 256, sum[3] / 256);
}

// The first i in [a, b) where pred holds, for a predicate that is false and
// then true along i; b when it never holds.
template <class Pred>
std::int64_t FirstTrue(std::int64_t a, std::int64_t b, const Pred& pred) {
  while (a < b) {
    const std::int64_t m = a + (b - a) / 2;
    if (pred(m))
      b = m;
    else
      a = m + 1;
  }
  return a;
}

// Narrows [lo, hi) of [a, b) to where pred holds. pred compares a position
// that is monotonic along the row, so it holds on a prefix or on a suffix
// (which one is given), and the ends are found by bisection.
template <class Pred>
void Narrow(std::int64_t a, std::int64_t b, bool suffix, std::int64_t& lo, std::int64_t& hi,
            const Pred& pred) {
  if (suffix)
    lo = std::max(lo, FirstTrue(a, b, pred));
  else
    hi = std::min(hi, FirstTrue(a, b, [&](std::int64_t i) { return !pred(i); }));
}

// SampleWeighted for a position whose four neighbours all lie inside the
// picture (0 <= sx < W - 1, 0 <= sy < H - 1), with SSE2. Every product and
// sum fits 16 bits: w × a <= 65280, c = ⌊w × a / 255⌋ <= 256 and Σ c × ch <=
// 255 × Σ c. The colour quotient is taken in single precision, where it
// truncates exactly (at most 255 and at least 1 / C >= 2^-8 from the next
// whole number; the operands are exact).
inline std::uint32_t SampleInside(const std::uint8_t* p, std::ptrdiff_t stride, int wx, int wy) {
  const int w0 = wx * wy, w1 = (16 - wx) * wy, w2 = wx * (16 - wy);
  const int w3 = 256 - w0 - w1 - w2;
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i one = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
  const __m128i by255 = _mm_set1_epi16(short(0x8081));
  auto load = [](const std::uint8_t* q) {
    std::int32_t v;
    std::memcpy(&v, q, 4);
    return _mm_cvtsi32_si128(v);
  };
  __m128i sum, total;
  {
    auto pair = [&](const std::uint8_t* a, const std::uint8_t* b, int wa, int wb, __m128i& c) {
      __m128i v = _mm_unpacklo_epi8(_mm_unpacklo_epi32(load(a), load(b)), zero);
      const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
      const __m128i w = _mm_set_epi16(short(wb), short(wb), short(wb), short(wb), short(wa),
                                      short(wa), short(wa), short(wa));
      const __m128i W = _mm_mullo_epi16(alpha, w);
      c = _mm_srli_epi16(_mm_mulhi_epu16(W, by255), 7);  // ⌊W / 255⌋, exact below 2^16
      // Colour lanes weigh c, the alpha lane takes W itself (times 1).
      const __m128i k = _mm_or_si128(_mm_and_si128(c, colour), _mm_and_si128(W, alphaLane));
      v = _mm_or_si128(_mm_and_si128(v, colour), one);
      return _mm_mullo_epi16(k, v);
    };
    __m128i c01, c23;
    sum = _mm_add_epi16(pair(p, p + 4, w0, w1, c01), pair(p + stride, p + stride + 4, w2, w3, c23));
    sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
    total = _mm_add_epi16(c01, c23);
    total = _mm_add_epi16(total, _mm_srli_si128(total, 8));
  }
  const int alpha = _mm_extract_epi16(sum, 3) >> 8;
  const int C = _mm_extract_epi16(total, 0);
  if (C == 0) return std::uint32_t(alpha) << 24;
  const __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(sum, zero));
  __m128i q = _mm_cvttps_epi32(_mm_div_ps(f, _mm_set1_ps(float(C))));
  q = _mm_packs_epi32(q, q);
  q = _mm_packus_epi16(q, q);
  return (std::uint32_t(_mm_cvtsi128_si32(q)) & 0x00FFFFFFu) | (std::uint32_t(alpha) << 24);
}

// The corner weights wTL, wTR, wBL, wBR of four positions as 16-bit lanes,
// one position per 64 bits: lanes 0-3 of lo are the first, 4-7 the second,
// those of hi the third and fourth.
inline void CornerWeights(__m128i wx, __m128i wy, __m128i& lo, __m128i& hi) {
  const __m128i sixteen = _mm_set1_epi16(16), full = _mm_set1_epi16(256);
  wx = _mm_packs_epi32(wx, wx);
  wy = _mm_packs_epi32(wy, wy);
  const __m128i tl = _mm_mullo_epi16(wx, wy);
  const __m128i tr = _mm_mullo_epi16(_mm_sub_epi16(sixteen, wx), wy);
  const __m128i bl = _mm_mullo_epi16(wx, _mm_sub_epi16(sixteen, wy));
  const __m128i br = _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(full, tl), tr), bl);
  const __m128i top = _mm_unpacklo_epi16(tl, tr), bottom = _mm_unpacklo_epi16(bl, br);
  lo = _mm_unpacklo_epi32(top, bottom);
  hi = _mm_unpackhi_epi32(top, bottom);
}

// Four source positions (each at least 0): their whole-pixel corners into fx and fy,
// and each one's corner weights (in sixteenths of the fraction, as the scalar path).
inline void FourCorners(__m128 sx, __m128 sy, std::int32_t* fx, std::int32_t* fy, __m128i weights[4]) {
  const __m128 one = _mm_set1_ps(1.0f), sixteen = _mm_set1_ps(16.0f);
  // Both are at least 0 here: truncation is the floor.
  _mm_store_si128(reinterpret_cast<__m128i*>(fx), _mm_cvttps_epi32(sx));
  _mm_store_si128(reinterpret_cast<__m128i*>(fy), _mm_cvttps_epi32(sy));
  const __m128 ux = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_add_ps(sx, one)));
  const __m128 uy = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_add_ps(sy, one)));
  __m128i w01, w23;
  CornerWeights(_mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(ux, sx), sixteen)),
                _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(uy, sy), sixteen)), w01, w23);
  weights[0] = w01;
  weights[1] = _mm_srli_si128(w01, 8);
  weights[2] = w23;
  weights[3] = _mm_srli_si128(w23, 8);
}

// SampleWeighted where all four neighbours lie inside (0 <= sx < W - 1,
// 0 <= sy < H - 1), p the top-left one, with the corner weights in the low
// 64 bits of weights. The arithmetic is SampleInside's, without its branch:
// a sum of colour weights of 0 divides by 1 (its colour sums are 0 too). The
// two neighbourhoods that fill most of a soft tip are taken first: alpha 0
// throughout (the rim) gives (0, 0, 0, 0) at once, alpha 255 throughout (the
// core) needs no division.
inline std::uint32_t SampleCopy(const std::uint8_t* p, std::ptrdiff_t stride, __m128i weights) {
  std::uint64_t top, bottom;
  std::memcpy(&top, p, 8);
  std::memcpy(&bottom, p + stride, 8);
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
  if (((top | bottom) & kAlphas) == 0) return 0;
  const __m128i zero = _mm_setzero_si128();
  const __m128i w = _mm_unpacklo_epi16(weights, weights);
  if ((top & bottom & kAlphas) == kAlphas) {
    // All four opaque: every colour weight is its corner weight (⌊w × 255 /
    // 255⌋ = w, C = 256), so each channel is the plain weighted sum shifted
    // by 8, alpha included (255 × 256 / 256).
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(top)), zero);
    const __m128i u = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(bottom)), zero);
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(t, _mm_unpacklo_epi32(w, w)),
                                _mm_mullo_epi16(u, _mm_unpackhi_epi32(w, w)));
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
  }
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i one = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
  const __m128i by255 = _mm_set1_epi16(short(0x8081));
  // One neighbour pair: colour lanes c × channel, the alpha lane W = w × a;
  // c = ⌊W / 255⌋ in every lane of its neighbour.
  auto pair = [&](std::uint64_t bytes, __m128i wpair, __m128i& c) {
    const __m128i v = _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(bytes)), zero);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i W = _mm_mullo_epi16(alpha, wpair);
    c = _mm_srli_epi16(_mm_mulhi_epu16(W, by255), 7);
    const __m128i k = _mm_or_si128(_mm_and_si128(c, colour), _mm_andnot_si128(colour, W));
    return _mm_mullo_epi16(k, _mm_or_si128(_mm_and_si128(v, colour), one));
  };
  __m128i cTop, cBottom;
  __m128i sum = _mm_add_epi16(pair(top, _mm_unpacklo_epi32(w, w), cTop),
                              pair(bottom, _mm_unpackhi_epi32(w, w), cBottom));
  sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
  __m128i total = _mm_add_epi16(cTop, cBottom);
  total = _mm_add_epi16(total, _mm_srli_si128(total, 8));
  total = _mm_max_epi16(total, _mm_set1_epi16(1));
  // Quotients below 256 of exact operands below 2^16: single precision
  // truncates them exactly (see SampleInside).
  const __m128 f = _mm_cvtepi32_ps(_mm_unpacklo_epi16(sum, zero));
  const __m128 C = _mm_cvtepi32_ps(_mm_unpacklo_epi16(total, zero));
  const __m128i q = _mm_cvttps_epi32(_mm_div_ps(f, C));
  const __m128i alpha = _mm_unpacklo_epi16(_mm_srli_epi16(sum, 8), zero);
  const __m128i low3 = _mm_set_epi32(0, -1, -1, -1);
  __m128i out = _mm_or_si128(_mm_and_si128(q, low3), _mm_andnot_si128(low3, alpha));
  out = _mm_packs_epi32(out, out);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

// The copy's walk (smooth or nearest) over the box. A position is monotonic
// along a row (each step of its sum is), so the pixels that are written, and
// those whose four neighbours lie inside, form one run each, found by
// bisection; only the run's ends take the checked sample. Inside the run the
// positions are computed four at a time with the same single-precision
// operations in the same order as one at a time, so every pixel gets the
// bytes of its own position.
void TransformedCopy(cPicture& target, const cBox& b, const cPicture& source, bool smooth) {
  target.MakeWritable();
  const float W = float(source.width), H = float(source.height);
  const float W1 = float(source.width - 1), H1 = float(source.height - 1);
  const float low = smooth ? -1.0f : 0.0f;
  const std::ptrdiff_t stride = source.stride;
  // Runs need finite positions: far beyond any picture every pixel is checked.
  const double reach = std::max(std::fabs(double(b.x0)), std::fabs(double(b.x1))) +
                       std::max(std::fabs(double(b.y0)), std::fabs(double(b.y1)));
  const double bound = reach * (std::fabs(double(b.r00)) + std::fabs(double(b.r01)) +
                                std::fabs(double(b.r10)) + std::fabs(double(b.r11))) +
                       std::fabs(double(b.r20)) + std::fabs(double(b.r21)) + 2.0;
  const bool runs = bound < 1.0e30;
  const bool rightward = !(b.r00 < 0.0f), downward = !(b.r01 < 0.0f);

  auto row = [&](std::int32_t j) {
    const float fj = float(j);
    const float jx = fj * b.r10, jy = fj * b.r11;
    std::uint8_t* pixels = target.Row(j);
    auto SX = [&](std::int64_t i) { return ((float(std::int32_t(i)) * b.r00) + jx) + b.r20; };
    auto SY = [&](std::int64_t i) { return ((float(std::int32_t(i)) * b.r01) + jy) + b.r21; };
    auto checked = [&](std::int64_t i) {
      const float sx = SX(i), sy = SY(i);
      if (!(sx >= low) || !(sy >= low) || !(sx < W) || !(sy < H)) return;
      std::uint8_t* d = pixels + std::ptrdiff_t(i) * 4;
      if (smooth) {
        SampleWeighted(source, sx, sy, d);
      } else {
        std::memcpy(d, source.PixelAt(std::int32_t(sx), std::int32_t(sy)), 4);
      }
    };
    if (!runs) {
      for (std::int64_t i = b.x0; i < b.x1; ++i) checked(i);
      return;
    }
    std::int64_t va = b.x0, vb = b.x1;
    Narrow(b.x0, b.x1, rightward, va, vb, [&](std::int64_t i) { return SX(i) >= low; });
    Narrow(b.x0, b.x1, !rightward, va, vb, [&](std::int64_t i) { return SX(i) < W; });
    Narrow(b.x0, b.x1, downward, va, vb, [&](std::int64_t i) { return SY(i) >= low; });
    Narrow(b.x0, b.x1, !downward, va, vb, [&](std::int64_t i) { return SY(i) < H; });
    if (va >= vb) return;
    if (!smooth) {
      // Both positions are at least 0 here: truncation is the floor.
      for (std::int64_t i = va; i < vb; ++i)
        std::memcpy(pixels + std::ptrdiff_t(i) * 4,
                    source.PixelAt(std::int32_t(SX(i)), std::int32_t(SY(i))), 4);
      return;
    }
    std::int64_t ia = va, ib = vb;
    Narrow(va, vb, rightward, ia, ib, [&](std::int64_t i) { return SX(i) >= 0.0f; });
    Narrow(va, vb, !rightward, ia, ib, [&](std::int64_t i) { return SX(i) < W1; });
    Narrow(va, vb, downward, ia, ib, [&](std::int64_t i) { return SY(i) >= 0.0f; });
    Narrow(va, vb, !downward, ia, ib, [&](std::int64_t i) { return SY(i) < H1; });
    if (ia >= ib) ia = ib = vb;
    for (std::int64_t i = va; i < ia; ++i) checked(i);
    // Inside: 0 <= sx < W - 1 and 0 <= sy < H - 1, so truncation is the floor.
    std::int64_t i = ia;
    {
      const __m128 r00 = _mm_set1_ps(b.r00), r01 = _mm_set1_ps(b.r01);
      const __m128 ax = _mm_set1_ps(jx), ay = _mm_set1_ps(jy);
      const __m128 r20 = _mm_set1_ps(b.r20), r21 = _mm_set1_ps(b.r21);
      const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
      alignas(16) std::int32_t fx[4], fy[4];
      for (; i + 4 <= ib; i += 4) {
        const __m128 fi = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(std::int32_t(i)), steps));
        const __m128 sx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(fi, r00), ax), r20);
        const __m128 sy = _mm_add_ps(_mm_add_ps(_mm_mul_ps(fi, r01), ay), r21);
        __m128i weights[4];
        FourCorners(sx, sy, fx, fy, weights);
        std::uint8_t* d = pixels + std::ptrdiff_t(i) * 4;
        for (int k = 0; k < 4; ++k) {
          const std::uint32_t s = SampleCopy(
              source.pixels + std::ptrdiff_t(fy[k]) * stride + std::ptrdiff_t(fx[k]) * 4, stride,
              weights[k]);
          std::memcpy(d + 4 * k, &s, 4);
        }
      }
    }
    for (; i < ib; ++i) {
      const float sx = SX(i), sy = SY(i);
      const std::int32_t fx = std::int32_t(sx), fy = std::int32_t(sy);
      const int wx = int((float(std::int32_t(sx + 1.0f)) - sx) * 16.0f);
      const int wy = int((float(std::int32_t(sy + 1.0f)) - sy) * 16.0f);
      __m128i w01, w23;
      CornerWeights(_mm_cvtsi32_si128(wx), _mm_cvtsi32_si128(wy), w01, w23);
      const std::uint32_t s = SampleCopy(
          source.pixels + std::ptrdiff_t(fy) * stride + std::ptrdiff_t(fx) * 4, stride, w01);
      std::memcpy(pixels + std::ptrdiff_t(i) * 4, &s, 4);
    }
    for (std::int64_t k = ib; k < vb; ++k) checked(k);
  };
  const std::int64_t grain = std::max<std::int64_t>(1, BlendWalk::kChunkPixels / (b.x1 - b.x0));
  Parallel::ForRanges(b.y0, b.y1, grain, [&](std::int64_t ja, std::int64_t jb) {
    for (std::int64_t j = ja; j < jb; ++j) row(std::int32_t(j));
  });
}

cRect WholeOf(const cPicture& p) { return cRect(0, 0, p.width, p.height); }

// With `area`, the target picture stands for that rectangle of the target
// coordinates (its pixel (0, 0) at the area's corner): positions, and so the
// samples, are those of the same walk over a target that holds the area.
template <class Rule>
void TransformedWalk(cCanvas& canvas, const cMatrix3& M, const cPicture& given, const cRect& S,
                     std::uint8_t opacity, const cRect* area = nullptr) {
  if (!canvas.picture || !Is32(*canvas.picture) || !Is32(given)) return;
  canvas.picture->MakeWritable();  // before the overlap test and the bands on other threads
  const float w = float(std::int32_t(std::int64_t(S.right) - S.left));
  const float h = float(std::int32_t(std::int64_t(S.bottom) - S.top));
  cBox b;
  if (area) {
    const cRect within{area->left, area->top, area->left + std::min(canvas.picture->width, area->right - area->left),
                       area->top + std::min(canvas.picture->height, area->bottom - area->top)};
    if (!TargetBoxIn(within, within, M, 0.0f, 0.0f, w, h, b)) return;
  } else if (!TargetBox(canvas, M, 0.0f, 0.0f, w, h, b)) {
    return;
  }
  const std::int64_t originX = area ? area->left : 0, originY = area ? area->top : 0;
  cPicture copy;
  const cPicture* from = BlendWalk::Readable(*canvas.picture, given, WholeOf(given), copy);
  if (!from) return;
  const cPicture& source = *from;
  const float* m = M.m;
  const float eps = -0.00001f;
  const float ox = (m[0] < eps || m[1] < eps) ? -1.0f : 0.0f;
  const float oy = (m[4] < eps || m[3] < eps) ? -1.0f : 0.0f;
  const float W = float(source.width), H = float(source.height);
  const float W1 = float(source.width - 1), H1 = float(source.height - 1);
  const float offsetX = float(S.left), offsetY = float(S.top);
  const int op = opacity;
  cPicture& target = *canvas.picture;
  const std::ptrdiff_t stride = source.stride;

  // Each pixel's position is its own product plus the same sums in the same
  // order; a position is monotonic along a row (rounding is monotonic), so the
  // pixels that are drawn, and those whose four neighbours lie inside, form
  // one run each, found by bisection. That needs finite positions: with
  // positions far beyond any picture every pixel takes the checked path.
  const double reach = std::max(std::fabs(double(b.x0)), std::fabs(double(b.x1))) +
                       std::max(std::fabs(double(b.y0)), std::fabs(double(b.y1)));
  const double bound = reach * (std::fabs(double(b.r00)) + std::fabs(double(b.r01)) +
                                std::fabs(double(b.r10)) + std::fabs(double(b.r11))) +
                       std::fabs(double(b.r20)) + std::fabs(double(b.r21)) +
                       std::fabs(double(offsetX)) + std::fabs(double(offsetY)) + 2.0;
  const bool runs = bound < 1.0e30;
  const bool rightward = !(b.r00 < 0.0f), downward = !(b.r01 < 0.0f);

  // One row's positions, in the fixed order of operations.
  struct cRow {
    float jr10, jr11;
    std::uint8_t* pixels;
    std::int64_t va, ia, ib, vb;  // drawn: [va, vb); four neighbours inside: [ia, ib)
  };
  auto SX = [&](const cRow& r, std::int64_t i) {
    return ((((float(std::int32_t(i)) * b.r00) + offsetX) + r.jr10) + b.r20) + ox;
  };
  auto SY = [&](const cRow& r, std::int64_t i) {
    return ((((float(std::int32_t(i)) * b.r01) + offsetY) + r.jr11) + b.r21) + oy;
  };
  auto checked = [&](const cRow& r, std::int64_t i) {
    const float sx = SX(r, i), sy = SY(r, i);
    // Skip where sx or sy truncates to a negative number (or is NaN).
    if (!(sx > -1.0f) || !(sy > -1.0f) || !(sx < W) || !(sy < H)) return;
    std::uint8_t s[4];
    SampleWeighted(source, sx, sy, s);
    Rule::Lay(r.pixels + std::ptrdiff_t(i - originX) * 4, s, op);
  };
  // Four positions at a time, each with the same single-precision operations
  // in the same order as SX and SY; the sample is SampleCopy's (the
  // blending sample's arithmetic for four neighbours inside).
  const __m128 r00 = _mm_set1_ps(b.r00), r01 = _mm_set1_ps(b.r01);
  const __m128 offX = _mm_set1_ps(offsetX), offY = _mm_set1_ps(offsetY);
  const __m128 r20 = _mm_set1_ps(b.r20), r21 = _mm_set1_ps(b.r21);
  const __m128 oxs = _mm_set1_ps(ox), oys = _mm_set1_ps(oy);
  auto inside = [&](const cRow& r, std::int64_t a, std::int64_t e) {
    std::uint8_t* d = r.pixels + std::ptrdiff_t(a - originX) * 4;
    const __m128 jx = _mm_set1_ps(r.jr10), jy = _mm_set1_ps(r.jr11);
    const __m128i steps = _mm_set_epi32(3, 2, 1, 0);
    alignas(16) std::int32_t fx[4], fy[4];
    std::int64_t i = a;
    for (; i + 4 <= e; i += 4, d += 16) {
      const __m128 fi = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(std::int32_t(i)), steps));
      const __m128 sx =
          _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(fi, r00), offX), jx), r20), oxs);
      const __m128 sy =
          _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(fi, r01), offY), jy), r21), oys);
      __m128i weights[4];
      FourCorners(sx, sy, fx, fy, weights);
      for (int k = 0; k < 4; ++k) {
        const std::uint32_t sample = SampleCopy(
            source.pixels + std::ptrdiff_t(fy[k]) * stride + std::ptrdiff_t(fx[k]) * 4, stride,
            weights[k]);
        std::uint8_t px[4];
        std::memcpy(px, &sample, 4);
        Rule::Lay(d + 4 * k, px, op);
      }
    }
    for (; i < e; ++i, d += 4) {
      const float sx = SX(r, i), sy = SY(r, i);
      const std::int32_t fx1 = std::int32_t(sx), fy1 = std::int32_t(sy);
      const int wx = int((float(std::int32_t(sx + 1.0f)) - sx) * 16.0f);
      const int wy = int((float(std::int32_t(sy + 1.0f)) - sy) * 16.0f);
      const std::uint32_t sample =
          SampleInside(source.pixels + fy1 * stride + std::ptrdiff_t(fx1) * 4, stride, wx, wy);
      std::uint8_t px[4];
      std::memcpy(px, &sample, 4);
      Rule::Lay(d, px, op);
    }
  };
  // Rows go in bands and each band in tiles of columns, so that a turned
  // source is read from a small patch at a time; every pixel is computed
  // from its own position alone and the source is never the target's memory,
  // so the order of the walk changes nothing.
  constexpr std::int64_t kBand = 32, kTile = 64;
  const std::int64_t bandRows = kBand;
  auto rows = [&](std::int64_t ja, std::int64_t jb) {
    cRow band[kBand];
    for (std::int64_t j0 = ja; j0 < jb; j0 += bandRows) {
      const std::int64_t n = std::min(bandRows, jb - j0);
      std::int64_t lo = b.x1, hi = b.x0;
      for (std::int64_t k = 0; k < n; ++k) {
        cRow& r = band[k];
        const float fj = float(std::int32_t(j0 + k));
        r.jr10 = fj * b.r10, r.jr11 = fj * b.r11;
        r.pixels = target.Row(std::int32_t(j0 + k - originY));
        if (!runs) {
          for (std::int64_t i = b.x0; i < b.x1; ++i) checked(r, i);
          r.va = r.vb = r.ia = r.ib = b.x1;
          continue;
        }
        std::int64_t va = b.x0, vb = b.x1;
        Narrow(b.x0, b.x1, rightward, va, vb, [&](std::int64_t i) { return SX(r, i) > -1.0f; });
        Narrow(b.x0, b.x1, !rightward, va, vb, [&](std::int64_t i) { return SX(r, i) < W; });
        Narrow(b.x0, b.x1, downward, va, vb, [&](std::int64_t i) { return SY(r, i) > -1.0f; });
        Narrow(b.x0, b.x1, !downward, va, vb, [&](std::int64_t i) { return SY(r, i) < H; });
        if (va >= vb) va = vb = b.x1;
        std::int64_t ia = va, ib = vb;
        Narrow(va, vb, rightward, ia, ib, [&](std::int64_t i) { return SX(r, i) >= 0.0f; });
        Narrow(va, vb, !rightward, ia, ib, [&](std::int64_t i) { return SX(r, i) < W1; });
        Narrow(va, vb, downward, ia, ib, [&](std::int64_t i) { return SY(r, i) >= 0.0f; });
        Narrow(va, vb, !downward, ia, ib, [&](std::int64_t i) { return SY(r, i) < H1; });
        if (ia >= ib) ia = ib = vb;
        r.va = va, r.ia = ia, r.ib = ib, r.vb = vb;
        if (va < vb) lo = std::min(lo, va), hi = std::max(hi, vb);
      }
      for (std::int64_t c0 = lo; c0 < hi; c0 += kTile) {
        const std::int64_t c1 = std::min(hi, c0 + kTile);
        for (std::int64_t k = 0; k < n; ++k) {
          const cRow& r = band[k];
          for (std::int64_t i = std::max(c0, r.va), e = std::min(c1, r.ia); i < e; ++i) checked(r, i);
          inside(r, std::max(c0, r.ia), std::min(c1, r.ib));
          for (std::int64_t i = std::max(c0, r.ib), e = std::min(c1, r.vb); i < e; ++i) checked(r, i);
        }
      }
    }
  };
  const std::int64_t grain = std::max<std::int64_t>(1, BlendWalk::kChunkPixels / (b.x1 - b.x0));
  Parallel::ForRanges(b.y0, b.y1, grain, rows);
}

bool IdentityRows(const cMatrix3& M) {
  const float* m = M.m;
  return m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 1.0f &&
         m[5] == 0.0f;
}

}  // namespace

#define MV_TRANSFORMED_KERNEL(name, rule)                                                    \
  void cCanvas::name(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,       \
                     std::uint8_t opacity) {                                                 \
    TransformedWalk<rule>(*this, matrix, source, sourceRect, opacity);                       \
  }

MV_TRANSFORMED_KERNEL(BlendTransformedNormal, BP::General<BP::Normal>)
MV_TRANSFORMED_KERNEL(BlendTransformedAdd, BP::General<BP::PerChannel<BP::Add>>)
MV_TRANSFORMED_KERNEL(BlendTransformedAverage, BP::General<BP::PerChannel<BP::Average>>)
MV_TRANSFORMED_KERNEL(BlendTransformedLinearBurn, BP::General<BP::PerChannel<BP::LinearBurn>>)
MV_TRANSFORMED_KERNEL(BlendTransformedColorBurn, BP::General<BP::PerChannel<BP::ColorBurn>>)
MV_TRANSFORMED_KERNEL(BlendTransformedColor, BP::General<BP::HslColor>)
MV_TRANSFORMED_KERNEL(BlendTransformedColorDodge, BP::General<BP::PerChannel<BP::ColorDodge>>)
MV_TRANSFORMED_KERNEL(BlendTransformedDarken, BP::General<BP::PerChannel<BP::Darken>>)
MV_TRANSFORMED_KERNEL(BlendTransformedDifference, BP::General<BP::PerChannel<BP::Difference>>)
MV_TRANSFORMED_KERNEL(BlendTransformedExclusion, BP::General<BP::PerChannel<BP::Exclusion>>)
MV_TRANSFORMED_KERNEL(BlendTransformedHardLight, BP::General<BP::PerChannel<BP::HardLight>>)
MV_TRANSFORMED_KERNEL(BlendTransformedHue, BP::General<BP::HslHue>)
MV_TRANSFORMED_KERNEL(BlendTransformedLighten, BP::General<BP::PerChannel<BP::Lighten>>)
MV_TRANSFORMED_KERNEL(BlendTransformedMultiply, BP::General<BP::PerChannel<BP::Multiply>>)
MV_TRANSFORMED_KERNEL(BlendTransformedNegation, BP::General<BP::PerChannel<BP::Negation>>)
MV_TRANSFORMED_KERNEL(BlendTransformedOverlay, BP::General<BP::PerChannel<BP::Overlay>>)
MV_TRANSFORMED_KERNEL(BlendTransformedPinLight, BP::General<BP::PerChannel<BP::PinLight>>)
MV_TRANSFORMED_KERNEL(BlendTransformedSaturation, BP::General<BP::HslSaturation>)
MV_TRANSFORMED_KERNEL(BlendTransformedScreen, BP::General<BP::PerChannel<BP::Screen>>)
MV_TRANSFORMED_KERNEL(BlendTransformedSoftLight, BP::General<BP::PerChannel<BP::SoftLight>>)
MV_TRANSFORMED_KERNEL(BlendTransformedValue, BP::General<BP::HslValue>)
MV_TRANSFORMED_KERNEL(BlendTransformedErase, BP::Erase)
MV_TRANSFORMED_KERNEL(BlendTransformedReplace, BP::Replace)
MV_TRANSFORMED_KERNEL(BlendTransformedMix, BP::Mix)
MV_TRANSFORMED_KERNEL(BlendTransformedMaskAlpha, BP::MaskAlpha)

#undef MV_TRANSFORMED_KERNEL

void cCanvas::BlendTransformed(const cMatrix3& matrix, const cPicture& source, cRect sourceRect,
                               std::int32_t mode, std::uint8_t opacity) {
  if (IdentityRows(matrix)) {
    Blend(cPoint{TruncInt32(matrix.m[6]), TruncInt32(matrix.m[7])}, source, sourceRect, mode,
          opacity);
    return;
  }
  using Kernel = void (cCanvas::*)(const cMatrix3&, const cPicture&, cRect, std::uint8_t);
  static constexpr Kernel kKernels[kBlendModeCount] = {
      &cCanvas::BlendTransformedNormal,     &cCanvas::BlendTransformedAdd,
      &cCanvas::BlendTransformedAverage,    &cCanvas::BlendTransformedLinearBurn,
      &cCanvas::BlendTransformedColorBurn,  &cCanvas::BlendTransformedColor,
      &cCanvas::BlendTransformedColorDodge, &cCanvas::BlendTransformedDarken,
      &cCanvas::BlendTransformedDifference, &cCanvas::BlendTransformedAdd,
      &cCanvas::BlendTransformedExclusion,  &cCanvas::BlendTransformedHardLight,
      &cCanvas::BlendTransformedHue,        &cCanvas::BlendTransformedLighten,
      &cCanvas::BlendTransformedMultiply,   &cCanvas::BlendTransformedNegation,
      &cCanvas::BlendTransformedOverlay,    &cCanvas::BlendTransformedPinLight,
      &cCanvas::BlendTransformedSaturation, &cCanvas::BlendTransformedScreen,
      &cCanvas::BlendTransformedSoftLight,  &cCanvas::BlendTransformedLinearBurn,
      &cCanvas::BlendTransformedValue,      nullptr,
      &cCanvas::BlendTransformedErase,      nullptr,
      nullptr,                              nullptr,
      &cCanvas::BlendTransformedReplace,    &cCanvas::BlendTransformedMix,
      &cCanvas::BlendTransformedMaskAlpha,
  };
  if (std::uint32_t(mode) >= std::uint32_t(kBlendModeCount)) return;
  if (const Kernel k = kKernels[mode]) (this->*k)(matrix, source, sourceRect, opacity);
}

bool SampleTransformed(cPicture& out, const cRect& area, const cMatrix3& matrix, const cPicture& source,
                       cRect sourceRect) {
  if (area.right <= area.left || area.bottom <= area.top || !Is32(source)) return false;
  if (!out.Create32(area.right - area.left, area.bottom - area.top)) return false;
  out.Fill(0);
  cCanvas canvas(out);
  // Replace at full opacity stores each sample as it is.
  TransformedWalk<BP::Replace>(canvas, matrix, source, sourceRect, 255, &area);
  return true;
}

void cCanvas::CopyTransformed(const cMatrix3& matrix, const cPicture& given, cRect sourceRect,
                              std::int32_t smooth) {
  if (!picture || !Is32(*picture) || !Is32(given)) return;
  // A picture copied at its own place onto the buffer it shares (a composite that
  // holds its lone background's pixels) would get the very same bytes: nothing is
  // written, so the buffer stays shared instead of being copied whole.
  if (IdentityRows(matrix) && given.Buffer() && given.Buffer() == picture->Buffer() &&
      given.pixels == picture->pixels && given.stride == picture->stride && TruncInt32(matrix.m[6]) == 0 &&
      TruncInt32(matrix.m[7]) == 0)
    return;
  picture->MakeWritable();
  if (IdentityRows(matrix)) {
    // CopyRect orders its rows for a source on the same buffer start; a view
    // into the target's memory from elsewhere is read from a copy.
    cPicture copy;
    const cPicture* from = &given;
    if (given.pixels != picture->pixels) {
      from = BlendWalk::Readable(*picture, given, WholeOf(given), copy);
      if (!from) return;
    }
    picture->CopyRect(cPoint{TruncInt32(matrix.m[6]), TruncInt32(matrix.m[7])}, *from, sourceRect);
    return;
  }
  const cRect& S = sourceRect;
  cBox b;
  if (!TargetBox(*this, matrix, float(S.left), float(S.top), float(S.right), float(S.bottom), b))
    return;
  cPicture copy;
  const cPicture* from = BlendWalk::Readable(*picture, given, WholeOf(given), copy);
  if (!from) return;
  TransformedCopy(*picture, b, *from, smooth != 0);
}

void cCanvas::TransformWithCallback(const cMatrix3& matrix, const cPicture& given,
                                    cRect sourceRect, PixelCallback callback, void* data) {
  if (!picture || !Is32(*picture) || !Is32(given) || !callback) return;
  const cRect& S = sourceRect;
  cBox b;
  if (!TargetBox(*this, matrix, float(S.left), float(S.top), float(S.right), float(S.bottom), b))
    return;
  cPicture copy;
  const cPicture* from = BlendWalk::Readable(*picture, given, WholeOf(given), copy);
  if (!from) return;
  const cPicture& source = *from;
  const float W = float(source.width), H = float(source.height);
  // The callback sees pixels in walk order, so one thread walks.
  WalkBox(*picture, b, 0.0f, 0.0f, 0.0f, 0.0f, true,
          [&](std::uint8_t* d, float sx, float sy) {
            if (!(sx >= -1.0f) || !(sy >= -1.0f) || !(sx < W) || !(sy < H)) return;
            callback(d, SamplePlain(source, sx, sy), data);
          });
}

}  // namespace Painter
