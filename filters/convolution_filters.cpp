/*
 * Weighted 3x3 sums over the colour bytes of four-byte pixels, with alpha copied from the centre
 * pixel. cSpatialFilter holds the general form: SetKernel stores weights, divisor and scale
 * together, and Run turns them into 16.16 integers and works through the rows in parallel. Blur
 * and the two sharpen filters hand constant kernels to Run through RunFixed, while the edge filter
 * has its own loop over two kernels. Inner pixels may take an SSE2 path that must give the same
 * bytes as SpatialPixel, which handles borders, leftovers and very large weights.
 */
#include "filters/convolution_filters.h"

#include <algorithm>
#include <cmath>

#include "filters/core/pixel_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Morlaven {

namespace {

// The nine neighbours of (x, y) row by row; outside the picture, the centre.
inline void Neighbours(const Painter::cPicture& p, std::int32_t x, std::int32_t y,
                       const std::uint8_t* n[9]) {
  // The slot is 3 x row + column, so n[4] is the pixel itself and callers rely on that for the
  // centre and its alpha. At (0, 0) slots 0, 1, 2, 3 and 6 fall outside and point to the centre.
  const std::uint8_t* centre = p.PixelAt(x, y);
  for (int k = 0; k < 3; ++k) {
    const std::int32_t ny = y + k - 1;
    for (int l = 0; l < 3; ++l) {
      const std::int32_t nx = x + l - 1;
      n[3 * k + l] = nx >= 0 && ny >= 0 && nx < p.width && ny < p.height ? p.PixelAt(nx, ny)
                                                                          : centre;
    }
  }
}

inline std::uint8_t Limit(std::int64_t v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Each weight is divided as an integer before summing, so small weights vanish. Nine ones with
// divisor 9 give quotients of 0 and a scale of 1.0; with divisor 1 they sum to 9 and give 1/9. Run
// divides by the divisor as well, so both cases end at 1/9 per weight. The 64-bit quotient keeps
// the lowest int divided by -1 from overflowing.
double ScaleOf(const std::int32_t weights[9], std::int32_t divisor) {
  if (divisor == 0) return 1.0;
  std::int64_t sum = 0;
  for (int i = 0; i < 9; ++i) sum += std::int64_t{weights[i]} / divisor;
  return sum != 0 ? 1.0 / static_cast<double>(sum) : 1.0;
}

// How the weighted sum is combined with the centre byte. Subtract wins when minusResult is also
// set, and add is applied afterwards. With a sum of 140 and a centre of 100, subtract gives 40,
// minusResult gives -40, stored as 0, and minusResult with add gives 60.
struct cSpatialOptions {
  bool subtract, minusResult, add;
};

// One pixel by the rule, neighbours outside the picture repeating the centre.
inline void SpatialPixel(const Painter::cPicture& source, std::int32_t x, std::int32_t y,
                         const std::int64_t w[9], cSpatialOptions o, std::uint8_t* out) {
  const std::uint8_t* n[9];
  Neighbours(source, x, y, n);
  const std::uint8_t* centre = n[4];
  for (int c = 0; c < 3; ++c) {
    std::int64_t sum = 0;
    for (int i = 0; i < 9; ++i) sum += w[i] * n[i][c];
    // Integer division drops the fraction towards zero, for negative sums too; the SSE2 path has
    // to round the same way. Limiting waits until the options are applied, so an intermediate
    // value may leave 0..255.
    std::int64_t v = sum / 65536;
    if (o.subtract)
      v -= centre[c];
    else if (o.minusResult)
      v = centre[c] - v;
    if (o.add) v += centre[c];
    out[c] = Limit(v);
  }
  out[3] = centre[3];
}

#if defined(__SSE2__)

// The inner pixels x = 1 .. of row y (0 < y < height - 1), four at a time,
// with exact 32-bit sums: every |weight| sum is below 2^23, so no sum of
// weight x byte leaves int32. pmaddwd multiplies 16-bit pairs: the weights
// pair the row above with the centre row at each column offset, the row below
// at offsets -1 and 0, and offset +1 with a zero. When a weight does not fit
// 16 bits it is split into (w >> 8) x 256 + (w & 255). Answers the first x
// left to the caller.
template <bool kSplit>
std::int32_t SpatialInner(const Painter::cPicture& source, std::int32_t y, const std::int64_t w[9],
                          cSpatialOptions o, std::uint8_t* out) {
  const std::uint8_t* up = source.Row(y - 1);
  const std::uint8_t* mid = source.Row(y);
  const std::uint8_t* down = source.Row(y + 1);
  // One 32-bit lane holds a in its low half and b in its high half. Masking a stops the sign bits
  // of a negative weight from spilling into b.
  auto pack = [](std::int64_t a, std::int64_t b) {
    return _mm_set1_epi32(static_cast<std::int32_t>((static_cast<std::uint32_t>(a) & 0xFFFFu) |
                                                     static_cast<std::uint32_t>(b) << 16));
  };
  // Pairs: (up, mid) at offsets -1, 0, +1; (down -1, down 0); (down +1, 0).
  __m128i hi[5], lo[5];
  const std::int64_t first[5] = {w[0], w[1], w[2], w[6], w[8]};
  const std::int64_t second[5] = {w[3], w[4], w[5], w[7], 0};
  for (int p = 0; p < 5; ++p) {
    if (kSplit) {
      // The right shift rounds down, so the low part is never negative: -13107 becomes -52 x 256 +
      // 205. With the weights below 2^23 in magnitude, the high part fits a signed 16-bit half.
      hi[p] = pack(first[p] >> 8, second[p] >> 8);
      lo[p] = pack(first[p] & 255, second[p] & 255);
    } else {
      hi[p] = pack(first[p], second[p]);
    }
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<std::int32_t>(0xFF000000u));
  const __m128i round = _mm_set1_epi32(0xFFFF);
  std::int32_t x = 1;
  // The loads at offset +1 reach pixel x + 4, which must still lie in the row. A row of 6 pixels
  // does x = 1..4 here and returns 5; a row of 5 returns 1 at once.
  for (; x + 4 < source.width; x += 4) {
    __m128i sum[4], low[4];
    for (int i = 0; i < 4; ++i) sum[i] = low[i] = zero;
    // Interleaving a with b puts the same channel of both rows side by side, matching the weight
    // order in pack. After widening, words[i] holds the four channel pairs of pixel x + i, so
    // sum[i] collects one pixel.
    auto add = [&](int p, __m128i a, __m128i b) {
      const __m128i il = _mm_unpacklo_epi8(a, b), ih = _mm_unpackhi_epi8(a, b);
      const __m128i words[4] = {_mm_unpacklo_epi8(il, zero), _mm_unpackhi_epi8(il, zero),
                                _mm_unpacklo_epi8(ih, zero), _mm_unpackhi_epi8(ih, zero)};
      for (int i = 0; i < 4; ++i) {
        sum[i] = _mm_add_epi32(sum[i], _mm_madd_epi16(words[i], hi[p]));
        if (kSplit) low[i] = _mm_add_epi32(low[i], _mm_madd_epi16(words[i], lo[p]));
      }
    };
    auto at = [x](const std::uint8_t* row, int dx) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * (x + dx)));
    };
    add(0, at(up, -1), at(mid, -1));
    add(1, at(up, 0), at(mid, 0));
    add(2, at(up, 1), at(mid, 1));
    add(3, at(down, -1), at(down, 0));
    add(4, at(down, 1), zero);
    const __m128i centre = at(mid, 0);
    const __m128i cl = _mm_unpacklo_epi8(centre, zero), ch = _mm_unpackhi_epi8(centre, zero);
    const __m128i centres[4] = {_mm_unpacklo_epi16(cl, zero), _mm_unpackhi_epi16(cl, zero),
                                _mm_unpacklo_epi16(ch, zero), _mm_unpackhi_epi16(ch, zero)};
    __m128i v[4];
    for (int i = 0; i < 4; ++i) {
      __m128i total = sum[i];
      if (kSplit) total = _mm_add_epi32(_mm_slli_epi32(total, 8), low[i]);
      // Division by 65536 truncating towards zero.
      total = _mm_add_epi32(total, _mm_and_si128(_mm_srai_epi32(total, 31), round));
      v[i] = _mm_srai_epi32(total, 16);
      if (o.subtract)
        v[i] = _mm_sub_epi32(v[i], centres[i]);
      else if (o.minusResult)
        v[i] = _mm_sub_epi32(centres[i], v[i]);
      if (o.add) v[i] = _mm_add_epi32(v[i], centres[i]);
    }
    // Saturating packs limit to 0..255 exactly; alpha is the centre's.
    const __m128i bytes =
        _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
    // Alpha went through the sums like a colour, so its byte is masked out and replaced here.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x),
                     _mm_or_si128(_mm_andnot_si128(alpha, bytes), _mm_and_si128(alpha, centre)));
  }
  return x;
}

#endif

}  // namespace

// --- spatial ---

cSpatialFilter::cSpatialFilter() {
  WriteParameters(Preset::Constructed);
  const std::int32_t k[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
  kernel.assign(k, k + 9);
  // Needs the divisor that WriteParameters has just stored, so it cannot move above that call.
  scale = ScaleOf(k, divisor);
}

// The weights and the scale have no entry here, which is why the constructor and both preset
// methods set them after WriteParameters.
std::span<const cParam<cSpatialFilter>> cSpatialFilter::Parameters() {
  using F = cSpatialFilter;
  static const cParam<F> table[] = {
      {"divisor", ParamKind::Int, [](F& f, int) -> void* { return &f.divisor; }, 0, 1, 1, 20, 9, 9,
       9},
      {"additionalOperation", ParamKind::Bool,
       [](F& f, int) -> void* { return &f.additionalOperation; }, 0, 1, 0, 0, 0, 0, 0},
      {"subtractSource", ParamKind::Bool, [](F& f, int) -> void* { return &f.subtractSource; }, 0,
       1, 0, 0, 0, 0, 0},
      {"sourceMinusResult", ParamKind::Bool,
       [](F& f, int) -> void* { return &f.sourceMinusResult; }, 0, 1, 0, 0, 0, 0, 0},
      {"addSource", ParamKind::Bool, [](F& f, int) -> void* { return &f.addSource; }, 0, 1, 0, 0,
       0, 0, 0},
  };
  return table;
}

// SetKernel runs last, so its divisor of 9 and cleared flags replace what the table wrote. Each
// weight becomes trunc(65536 / 9) = 7281 in Run.
void cSpatialFilter::SetSampleParameters() {
  WriteParameters(Preset::Sample);
  const std::int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  SetKernel(ones, 9, false, false, false);
}

void cSpatialFilter::ResetParameters() {
  WriteParameters(Preset::Reset);
  const std::int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  SetKernel(ones, 9, false, false, false);
}

// Weights, divisor and scale belong together: Run uses the stored scale as it is and does not
// derive it again from the divisor. Exactly nine weights are read, and the divisor is not limited
// here.
void cSpatialFilter::SetKernel(const std::int32_t weights[9], std::int32_t d, bool subtract,
                               bool minusResult, bool add) {
  subtractSource = subtract;
  sourceMinusResult = minusResult;
  addSource = add;
  size = 3;
  offset = 1;
  divisor = d;
  kernel.assign(weights, weights + 9);
  scale = ScaleOf(weights, d);
}

// Changes no member and takes the parameters as they stand; limiting them is left to Apply.
// Returns false before progress begins if the pictures do not fit.
bool cSpatialFilter::Run(Painter::cPicture& target, const Painter::cPicture& source,
                         Pattern::cProgress& progress) const {
  if (!PicturesFit(target, source)) return false;
  // Only the weights that exist; a short kernel from a damaged record reads 0
  // for the rest.
  const double s = std::isfinite(scale) && scale != 0.0 ? scale : 1.0;
  // A zero divisor counts as 1, in step with ScaleOf, which then answers 1.0.
  const std::int32_t d = divisor != 0 ? divisor : 1;
  std::int64_t w[9];
  for (int i = 0; i < 9; ++i) {
    const double weight = i < static_cast<int>(kernel.size()) ? kernel[i] : 0;
    const double fixed = std::trunc(weight * s / d * 65536.0);
    // The bound keeps the nine products with a byte inside int64: 9 x 255 x 1e15 is about 2.3e18.
    // It also catches an infinite product from a huge scale.
    w[i] = static_cast<std::int64_t>(std::clamp(fixed, -1.0e15, 1.0e15));
  }
  const cSpatialOptions options{subtractSource, sourceMinusResult, addSource};
  // Exact in 32 bits when the weights' magnitudes sum below 2^23; 16-bit
  // weights need no split.
  std::int64_t magnitude = 0, largest = 0;
  for (std::int64_t v : w) {
    magnitude += v < 0 ? -v : v;
    largest = std::max(largest, v < 0 ? -v : v);
  }
  // Below this limit a sum stays under 2^23 x 255 = 2139095040, which fits int32. Anything larger
  // goes through the 64-bit scalar path.
  const bool narrow = magnitude < (std::int64_t{1} << 23);
  const bool split = largest > 32767;
  (void)narrow;
  (void)split;
  progress.Begin(source.height, 0);
  // Rows can run in any order, since each writes only its own target row and reads only the
  // source.
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    std::int32_t x = 0;
#if defined(__SSE2__)
    // The fast path reads the rows above and below without bounds checks, so the first and last
    // rows stay scalar. Pixel 0 has no left neighbour and is done separately before SpatialInner
    // starts at 1.
    if (narrow && y > 0 && y + 1 < source.height && source.width > 2) {
      SpatialPixel(source, 0, y, w, options, out);
      x = split ? SpatialInner<true>(source, y, w, options, out)
                : SpatialInner<false>(source, y, w, options, out);
    }
#endif
    for (; x < source.width; ++x) SpatialPixel(source, x, y, w, options, out + 4 * x);
  });
}

bool cSpatialFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return Clamped().Run(target, source, progress);
}

// --- fixed kernels ---

namespace {

// Calls Run directly on a temporary filter, so the constants are used exactly as given. SetKernel
// must come first, because it replaces the constructor's kernel and scale.
bool RunFixed(const std::int32_t weights[9], std::int32_t divisor, bool subtract, bool add,
              Painter::cPicture& target, const Painter::cPicture& source,
              Pattern::cProgress& progress) {
  cSpatialFilter spatial;
  spatial.SetKernel(weights, divisor, subtract, false, add);
  return spatial.Run(target, source, progress);
}

// The weights sum to 10, the divisor its users pass. In 16.16 they become 117964 and four times
// -13107, together exactly 65536, so flat areas keep their level. 117964 does not fit 16 bits, so
// the split form runs.
const std::int32_t kSharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};

}  // namespace

// One pixel more on every side, the reach of a 3x3 kernel. The result is not cut to the picture,
// so a request starting at 0 gives -1. The new rectangle is complete before it is assigned, so out
// may be the request itself.
cRect& cBlurFilter::RequiredArea(cRect& out, const cRect& request, const cPictureSize&) const {
  out = cRect(request.left - 1, request.top - 1, request.right + 1, request.bottom + 1);
  return out;
}

bool cBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                        const cRect&, Pattern::cProgress& progress) {
  // The sum is 14, matching the divisor. The largest 16.16 weight is 9362, so no split is needed.
  static const std::int32_t kBlur[9] = {1, 2, 1, 2, 2, 2, 1, 2, 1};
  return RunFixed(kBlur, 14, false, false, target, source, progress);
}

bool cSharpenFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunFixed(kSharpen, 10, false, false, target, source, progress);
}

bool cSharpenEdgeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunFixed(kSharpen, 10, true, true, target, source, progress);
}

// --- Sobel edge ---

std::span<const cParam<cEdgeFilter>> cEdgeFilter::Parameters() {
  using F = cEdgeFilter;
  static const cParam<F> table[] = {
      {"bias", ParamKind::Int, [](F& f, int) -> void* { return &f.bias; }, 0, 1, kIntMin, kIntMax,
       0, 5, 5},
      {"extra", ParamKind::Int, [](F& f, int) -> void* { return &f.extra; }, 0, 1, kIntMin,
       kIntMax, 0, 1, 1},
  };
  return table;
}

bool cEdgeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                        const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  // The rows read this copy, so every row uses the same kernels and bias even if the filter's
  // members change during the run.
  const cEdgeFilter p = *this;
  progress.Begin(source.height, 0);
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    const std::uint8_t* n[9];
    for (std::int32_t x = 0; x < source.width; ++x) {
      Neighbours(source, x, y, n);
      for (int c = 0; c < 3; ++c) {
        std::int64_t gx = 0, gy = 0;
        for (int i = 0; i < 9; ++i) {
          gx += std::int64_t{p.horizontalKernel[i]} * n[i][c];
          gy += std::int64_t{p.verticalKernel[i]} * n[i][c];
        }
        // The strength is the sum of both magnitudes, with no square root: gx = -120, gy = 90 and
        // bias 5 give 215. The bias may be any int, so the sum stays in 64 bits until Limit; a
        // strongly negative one turns weak edges to 0.
        out[4 * x + c] = Limit((gx < 0 ? -gx : gx) + (gy < 0 ? -gy : gy) + p.bias);
      }
      out[4 * x + 3] = n[4][3];
    }
  });
}

}  // namespace Morlaven
