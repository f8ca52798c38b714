#include "filters/blur_filters.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "filters/core/pixel_rows.h"
#include "filters/core/row_loop.h"
#include "foundation/parallel.h"
#include "foundation/scratch_lease.h"
#include "raster/exact_divide.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Morlaven {

namespace {

inline std::int32_t ClampIndex(std::int64_t i, std::int32_t n) {
  return static_cast<std::int32_t>(i < 0 ? 0 : i >= n ? n - 1 : i);
}

// Single-precision exp through the double one: the float nearest the true value
// on every C library, so kernels agree between the builds.
inline float ExpF(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }

}  // namespace

// --- box blur ---

std::span<const cParam<cBoxBlurFilter>> cBoxBlurFilter::Parameters() {
  using F = cBoxBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 1, 2,
       1},
  };
  return table;
}

cRect& cBoxBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                    const cPictureSize& whole) const {
  const std::int32_t r = Clamped().radius;
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

namespace {

// The running-sum window over one line of w samples, `step` bytes apart, all
// four bytes at once. Positions outside the line read the nearest end sample,
// which is the first/last-sample rule of the running sum and keeps short lines
// in bounds.
void BoxLine(const std::uint8_t* in, std::ptrdiff_t inStep, std::uint8_t* out,
             std::ptrdiff_t outStep, std::int32_t w, std::int32_t r, const std::uint8_t* rounded) {
  auto at = [&](std::int64_t i) { return in + ClampIndex(i, w) * inStep; };
  std::int32_t sum[4];
  for (int c = 0; c < 4; ++c) sum[c] = (r + 1) * in[c];
  for (std::int32_t i = 0; i < r; ++i) {
    const std::uint8_t* p = at(i);
    for (int c = 0; c < 4; ++c) sum[c] += p[c];
  }
  auto step = [&](std::int32_t x, const std::uint8_t* add, const std::uint8_t* sub) {
    std::uint8_t* o = out + x * outStep;
    for (int c = 0; c < 4; ++c) {
      sum[c] += add[c] - sub[c];
      o[c] = rounded[sum[c]];
    }
  };
  // Only the ends clamp; in between both samples lie inside the line.
  const std::int32_t lo = std::min(w, r + 1), hi = std::max(lo, w - r);
  std::int32_t x = 0;
  for (; x < lo; ++x) step(x, at(std::int64_t{x} + r), at(std::int64_t{x} - r - 1));
  for (const std::uint8_t* add = in + std::ptrdiff_t(x + r) * inStep; x < hi; ++x, add += inStep)
    step(x, add, add - std::ptrdiff_t(2 * r + 1) * inStep);
  for (; x < w; ++x) step(x, at(std::int64_t{x} + r), at(std::int64_t{x} - r - 1));
}

// body(x0, cols) over strips of `strip` columns of a picture `w` wide, in
// parallel; the progress moves from where it stands by `steps` in all, by each
// finished strip's share of the columns. False when cancelled.
template <class Body>
bool ColumnStrips(Pattern::cProgress& progress, std::int32_t w, std::int32_t strip,
                  std::int32_t steps, Body body) {
  const std::int32_t strips = (w + strip - 1) / strip;
  const std::int32_t start = progress.GetPos();
  std::atomic<std::int64_t> done{0};
  std::mutex report;
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
  Parallel::For(
      0, strips,
      [&](std::int64_t s) {
        if (progress.IsCancelled()) {
          stop.store(true, std::memory_order_relaxed);
          return;
        }
        const std::int32_t x0 = static_cast<std::int32_t>(s) * strip;
        const std::int32_t cols = std::min(strip, w - x0);
        body(x0, cols);
        std::lock_guard<std::mutex> lock(report);  // reports rise, the last is the end
        const std::int64_t finished = done.fetch_add(cols) + cols;
        progress.SetPos(start + static_cast<std::int32_t>(steps * finished / w));
      },
      options);
  return !progress.IsCancelled();
}

// The vertical pass of BoxLine for a strip of columns at once: the same
// running sums, kept for every byte of the strip and moved down row by row,
// so each step reads two whole row pieces instead of striding down a column.
// The running sums of a strip of columns, kept between strips.
struct cBoxColumnSums {
  std::vector<std::int32_t> sum;
};

void BoxColumns(const Painter::cPicture& in, Painter::cPicture& out, std::int32_t x0,
                std::int32_t cols, std::int32_t r, const std::uint8_t* rounded,
                std::vector<std::int32_t>& sum) {
  const std::int32_t h = in.height;
  const std::size_t n = 4 * std::size_t(cols);
  auto row = [&](std::int64_t y) { return in.PixelAt(x0, ClampIndex(y, h)); };
  sum.assign(n, 0);
  const std::uint8_t* first = row(0);
  for (std::size_t i = 0; i < n; ++i) sum[i] = (r + 1) * first[i];
  for (std::int32_t y = 0; y < r; ++y) {
    const std::uint8_t* p = row(y);
    for (std::size_t i = 0; i < n; ++i) sum[i] += p[i];
  }
  std::int32_t* s = sum.data();
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint8_t* add = row(std::int64_t{y} + r);
    const std::uint8_t* sub = row(std::int64_t{y} - r - 1);
    std::uint8_t* o = out.PixelAt(x0, y);
    for (std::size_t i = 0; i < n; ++i) {
      s[i] += add[i] - sub[i];
      o[i] = rounded[s[i]];
    }
  }
}

}  // namespace

bool cBoxBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const std::int32_t r = Clamped().radius;
  const std::int32_t w = source.width, h = source.height;
  // sum x 1/(2r + 1) in single precision, rounded half away from zero, for
  // every sum a window can reach.
  const float s = 1.0f / static_cast<float>(2 * r + 1);
  std::vector<std::uint8_t> rounded(255 * (2 * r + 1) + 1);
  for (std::size_t sum = 0; sum < rounded.size(); ++sum)
    rounded[sum] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * s));
  const std::uint8_t* table = rounded.data();

  // The rows go straight into the temporary picture the columns read (the
  // same bytes as blurring into the target and copying it), and the columns
  // go in strips; each column still counts one progress step.
  Painter::cPicture temp;
  if (!temp.Create32(w, h)) return false;
  progress.Begin(h + w, 0);
  if (!ParallelRows(progress, h, [&](std::int32_t y) {
        BoxLine(source.Row(y), 4, temp.Row(y), 4, w, r, table);
      }))
    return false;
  // The strips write a few bytes of every row: a fresh target's pages are
  // touched first, in bands of rows (the source is no longer read).
  if (!TouchRowsHeedingCancel(target, progress)) return false;
  return ColumnStrips(progress, w, 64, w, [&](std::int32_t x0, std::int32_t cols) {
    Scratch::cLease<cBoxColumnSums> scratch;
    BoxColumns(temp, target, x0, cols, r, table, scratch->sum);
  });
}

// --- Gaussian blur ---

std::span<const cParam<cGaussianBlurFilter>> cGaussianBlurFilter::Parameters() {
  using F = cGaussianBlurFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 0.1, 250,
       3.0, 3.0, 2.0},
  };
  return table;
}

void cGaussianBlurFilter::SetSampleParameters() {
  WriteParameters(Preset::Sample);
  BuildKernel();
}

void cGaussianBlurFilter::ResetParameters() {
  WriteParameters(Preset::Reset);
  BuildKernel();
}

std::vector<std::int32_t> cGaussianBlurFilter::Kernel(float sigma) {
  if (!(sigma > 0.0f)) return {65536};
  const std::int32_t n = static_cast<std::int32_t>(std::ceil(3.0f * sigma));
  std::vector<float> g(2 * std::size_t(n) + 1);
  const float s2 = sigma * sigma;
  const float norm = std::sqrt(2.0f * 3.1415927f * sigma);
  float total = 0.0f;
  for (std::int32_t i = -n; i <= n; ++i) {
    const float i2 = static_cast<float>(i) * static_cast<float>(i);
    const float v = i2 > 9.0f * s2 ? 0.0f : ExpF(-i2 / (2.0f * s2)) / norm;
    g[i + n] = v;
    total += v;
  }
  std::vector<std::int32_t> k(g.size());
  for (std::size_t i = 0; i < g.size(); ++i)
    k[i] = static_cast<std::int32_t>((g[i] / total) * 65536.0f);
  return k;
}

void cGaussianBlurFilter::BuildKernel() {
  kernel = Kernel(radius);
  kernelSize = static_cast<std::int32_t>(kernel.size());
}

cRect& cGaussianBlurFilter::RequiredArea(cRect& out, const cRect& request,
                                         const cPictureSize&) const {
  const std::int32_t r = 3 * static_cast<std::int32_t>(Clamped().radius);
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

namespace {

struct cPassBuffers {
  std::vector<float> acc;                          // opaque path: 4 sums per pixel
  std::vector<float> line;                         // opaque path: padded row as floats
  std::vector<std::int32_t> a, r, g, b;            // general path: padded planes
  std::vector<std::int32_t> sa, st, sr, sg, sb;    // general path sums
};

// Output of the general rule from its five sums.
inline void StorePixelFromSums(std::uint8_t* o, std::int32_t sa, std::int32_t st, std::int32_t sr,
                              std::int32_t sg, std::int32_t sb, std::int32_t ksum) {
  if (st == 0) {
    o[0] = o[1] = o[2] = o[3] = 0;
    return;
  }
  o[0] = static_cast<std::uint8_t>(sb / st);
  o[1] = static_cast<std::uint8_t>(sg / st);
  o[2] = static_cast<std::uint8_t>(sr / st);
  o[3] = static_cast<std::uint8_t>(sa / ksum);
}

// An opaque row's four sums per pixel.
struct cOpaqueSums {
  std::vector<float> acc;
};

// Every tap opaque: t_j = k_j, so each colour is sum(k_j X_j) / sum(k); the
// sums are integers below 2^24 and therefore exact in floats, which vectorise
// on plain SSE2. `taps[j]` is the row of samples for weight j, read 4 bytes per
// pixel from `offset[j]` pixels on.
template <class TapRow>
void OpaqueRow(std::uint8_t* out, std::int32_t w, const std::vector<std::int32_t>& kernel,
               std::int32_t ksum, const Painter::cExactDivisor& divide, TapRow tapRow) {
  Scratch::cLease<cOpaqueSums> scratch;
  std::vector<float>& acc = scratch->acc;
  acc.assign(std::size_t(w) * 4, 0.0f);
  float* sum = acc.data();
  const std::int32_t n4 = w * 4;
  for (std::size_t j = 0; j < kernel.size(); ++j) {
    if (kernel[j] == 0) continue;
    const float k = static_cast<float>(kernel[j]);
    tapRow(j, [&](const std::uint8_t* p) {
      for (std::int32_t i = 0; i < n4; ++i) sum[i] += k * static_cast<float>(p[i]);
    });
  }
  for (std::int32_t x = 0; x < w; ++x) {
    std::uint8_t* o = out + 4 * x;
    const float* s = sum + 4 * x;
    o[0] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[0])));
    o[1] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[1])));
    o[2] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[2])));
    o[3] = 255;
  }
  (void)ksum;
}

// The kernel as a sum of centred boxes: weight[d] over |j| <= half[d]. Every
// symmetric kernel that never grows away from its centre (each Gaussian one)
// has this form, with one box per distinct weight; at large sigma the weights
// repeat (sigma 490 has some fifty distinct ones over 2,941 taps), and a box
// costs two reads of a running sum instead of one product per tap.
struct cBoxLevels {
  std::vector<float> weight;
  std::vector<std::int32_t> half;
};

// True when the kernel takes the box form and it is worth taking: fewer than
// half as many boxes as non-zero taps, and lines whose running sums stay below
// 2^24 (exact in floats) for `longest` samples.
bool MakeBoxLevels(const std::vector<std::int32_t>& k, std::int64_t longest, cBoxLevels& out) {
  const std::int64_t n = static_cast<std::int64_t>(k.size() / 2);
  if (k.size() % 2 == 0 || (longest + 2 * n + 1) * 255 >= (std::int64_t(1) << 24)) return false;
  std::int64_t taps = 0;
  for (std::int64_t j = 0; j <= n; ++j) {
    if (k[n + j] != k[n - j] || k[n + j] < 0) return false;
    if (j > 0 && k[n + j] > k[n + j - 1]) return false;
    if (k[n + j] != 0) taps += j == 0 ? 1 : 2;
  }
  out.weight.clear();
  out.half.clear();
  std::int32_t below = 0;
  for (std::int64_t j = n; j >= 0; --j)
    if (k[n + j] > below) {
      out.weight.push_back(static_cast<float>(k[n + j] - below));
      out.half.push_back(static_cast<std::int32_t>(j));
      below = k[n + j];
    }
  return 2 * static_cast<std::int64_t>(out.weight.size()) < taps;
}

// The box sums of `len` samples (4 floats each) of a line whose running sums
// `prefix` cover the line with n samples repeated on either side, prefix[0] = 0.
// Every term is an integer below 2^24 and all are non-negative, so the float
// sums are exact and equal the direct sums of k_j X_j. Each box sweeps the
// whole line: three sequential streams that stay in the cache.
void BoxSums(const float* prefix, std::int32_t len, std::int32_t n, const cBoxLevels& levels,
             float* sum) {
  const std::int32_t count = 4 * len;
  std::fill(sum, sum + count, 0.0f);
  for (std::size_t d = 0; d < levels.weight.size(); ++d) {
    const float k = levels.weight[d];
    const float* hi = prefix + 4 * std::ptrdiff_t(n + levels.half[d] + 1);
    const float* lo = prefix + 4 * std::ptrdiff_t(n - levels.half[d]);
    for (std::int32_t i = 0; i < count; ++i) sum[i] += k * (hi[i] - lo[i]);
  }
}

// One opaque pixel from its three colour sums.
inline void StoreOpaque(std::uint8_t* o, const float* s, const Painter::cExactDivisor& divide) {
  o[0] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[0])));
  o[1] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[1])));
  o[2] = static_cast<std::uint8_t>(divide.Divide(static_cast<std::uint32_t>(s[2])));
  o[3] = 255;
}

// The running sums of a padded line of `len` pixels read `step` bytes apart.
void LinePrefix(const std::uint8_t* first, std::ptrdiff_t step, std::int32_t len, std::int32_t n,
                float* prefix) {
  prefix[0] = prefix[1] = prefix[2] = prefix[3] = 0.0f;
  const std::int64_t padded = std::int64_t(len) + 2 * std::int64_t(n);
  for (std::int64_t i = 0; i < padded; ++i) {
    const std::uint8_t* px = first + ClampIndex(i - n, len) * step;
    for (int c = 0; c < 4; ++c) prefix[4 * i + 4 + c] = prefix[4 * i + c] + static_cast<float>(px[c]);
  }
}

// A strip's output columns, laid out as rows of the strip.
struct cStripBytes {
  std::vector<std::uint8_t> bytes;
};

// column(x, out, outStep) writes column x's h output pixels `outStep` bytes
// apart, in parallel strips of 16 columns so that reading them shares cache
// lines; each strip's output goes into the target a row piece at a time.
// Progress moves by each strip's share of the rows, ending where a row loop
// ends. False when cancelled.
template <class Column>
bool ColumnsInStrips(Painter::cPicture& target, const Painter::cPicture& source,
                     Pattern::cProgress& progress, Column column) {
  const std::int32_t w = source.width, h = source.height;
  constexpr std::int32_t kStrip = 16;
  // The strips write a few bytes of every row: a fresh target's pages are
  // touched first, in bands of rows (a strip reads its columns whole before it
  // writes them, so a target that is the source is left alone).
  if (static_cast<const Painter::cPicture&>(target).Row(0) != source.Row(0) &&
      !TouchRowsHeedingCancel(target, progress))
    return false;
  return ColumnStrips(progress, w, kStrip, h, [&](std::int32_t x0, std::int32_t cols) {
    Scratch::cLease<cStripBytes> scratch;
    std::vector<std::uint8_t>& bytes = scratch->bytes;
    bytes.resize(std::size_t(h) * 4 * kStrip);
    for (std::int32_t c = 0; c < cols; ++c) {
      // A column of a large kernel over a tall picture takes a millisecond or
      // more: a strip asks between its columns and, cancelled, writes nothing.
      if (c != 0 && progress.IsCancelled()) return;
      column(x0 + c, &bytes[4 * std::size_t(c)], std::ptrdiff_t(4 * kStrip));
    }
    for (std::int32_t y = 0; y < h; ++y)
      std::memcpy(target.PixelAt(x0, y), &bytes[std::size_t(y) * kStrip * 4], 4 * std::size_t(cols));
  });
}

// A column's running sums and their box sums.
struct cColumnLines {
  std::vector<float> prefix, sums;
};

// The vertical pass of an all-opaque picture through the boxes, column by
// column: each column's running sums lie in one line, as a row's do.
bool BoxLevelColumns(Painter::cPicture& target, const Painter::cPicture& source,
                     std::int32_t n, const cBoxLevels& levels,
                     const Painter::cExactDivisor& divide, Pattern::cProgress& progress) {
  const std::int32_t h = source.height;
  auto column = [&](std::int32_t x, std::uint8_t* out, std::ptrdiff_t outStep) {
    Scratch::cLease<cColumnLines> scratch;
    std::vector<float>& prefix = scratch->prefix;
    std::vector<float>& sums = scratch->sums;
    prefix.resize(4 * (std::size_t(h) + 2 * std::size_t(n) + 1));
    sums.resize(4 * std::size_t(h));
    LinePrefix(source.PixelAt(x, 0), source.stride, h, n, prefix.data());
    BoxSums(prefix.data(), h, n, levels, sums.data());
    for (std::int32_t y = 0; y < h; ++y)
      StoreOpaque(out + y * outStep, &sums[4 * std::size_t(y)], divide);
  };
  return ColumnsInStrips(target, source, progress, column);
}

#if defined(__SSE2__)

// n / d truncated for sums below 2^24, four at a time: the float quotient is
// within one of the true one, and the remainder n - q d (exact in floats, as
// every term is an integer below 2^24) puts it right.
inline __m128i DivideSums(__m128i sum, __m128 inverse, __m128 divisor) {
  const __m128 n = _mm_cvtepi32_ps(sum);
  __m128i q = _mm_cvttps_epi32(_mm_mul_ps(n, inverse));
  const __m128 rest = _mm_sub_ps(n, _mm_mul_ps(_mm_cvtepi32_ps(q), divisor));
  q = _mm_add_epi32(q, _mm_castps_si128(_mm_cmplt_ps(rest, _mm_setzero_ps())));
  return _mm_sub_epi32(q, _mm_castps_si128(_mm_cmpge_ps(rest, divisor)));
}

// Byte i of the output is sum_j k_j tap_j[i] / ksum (truncated) for i in
// [0, bytes): taps come in pairs, each pair multiplied and added at once
// (pmaddwd) with its two weights packed in `pairWeights`. Every weight is below
// 2^15 and every sum below 2^24, so 32-bit lanes hold them exactly. 32 bytes
// are summed in registers over all taps before they are stored.
void WeightedBytes(std::uint8_t* out, std::int32_t bytes, const std::uint8_t* const* taps,
                   const std::int32_t* pairWeights, std::size_t pairs, std::int32_t ksum,
                   const Painter::cExactDivisor& divide, const std::int32_t* weights) {
  const __m128i zero = _mm_setzero_si128();
  const __m128 divisor = _mm_set1_ps(static_cast<float>(ksum));
  const __m128 inverse = _mm_set1_ps(1.0f / static_cast<float>(ksum));
  std::int32_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    __m128i acc[8];
    for (auto& a : acc) a = zero;
    for (std::size_t m = 0; m < pairs; ++m) {
      const std::uint8_t* pa = taps[2 * m] + i;
      const std::uint8_t* pb = taps[2 * m + 1] + i;
      const __m128i k = _mm_set1_epi32(pairWeights[m]);
      for (int half = 0; half < 2; ++half) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + 16 * half));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + 16 * half));
        const __m128i lo = _mm_unpacklo_epi8(a, b);
        const __m128i hi = _mm_unpackhi_epi8(a, b);
        __m128i* s = acc + 4 * half;
        s[0] = _mm_add_epi32(s[0], _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), k));
        s[1] = _mm_add_epi32(s[1], _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), k));
        s[2] = _mm_add_epi32(s[2], _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), k));
        s[3] = _mm_add_epi32(s[3], _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), k));
      }
    }
    for (int half = 0; half < 2; ++half) {
      const __m128i* s = acc + 4 * half;
      const __m128i q01 = _mm_packs_epi32(DivideSums(s[0], inverse, divisor),
                                          DivideSums(s[1], inverse, divisor));
      const __m128i q23 = _mm_packs_epi32(DivideSums(s[2], inverse, divisor),
                                          DivideSums(s[3], inverse, divisor));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 16 * half),
                       _mm_packus_epi16(q01, q23));
    }
  }
  for (; i < bytes; ++i) {
    std::uint32_t sum = 0;
    for (std::size_t j = 0; j < 2 * pairs; ++j)
      sum += static_cast<std::uint32_t>(weights[j]) * taps[j][i];
    out[i] = static_cast<std::uint8_t>(divide.Divide(sum));
  }
}

// DivideSums eight at a time: the same float steps in wider registers, so the
// same quotients.
__attribute__((target("avx2"))) inline __m256i DivideSums8(__m256i sum, __m256 inverse, __m256 divisor) {
  const __m256 n = _mm256_cvtepi32_ps(sum);
  __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(n, inverse));
  const __m256 rest = _mm256_sub_ps(n, _mm256_mul_ps(_mm256_cvtepi32_ps(q), divisor));
  q = _mm256_add_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, _mm256_setzero_ps(), _CMP_LT_OQ)));
  return _mm256_sub_epi32(q, _mm256_castps_si256(_mm256_cmp_ps(rest, divisor, _CMP_GE_OQ)));
}

// WeightedBytes with 32 bytes of each tap in one register: half the shuffles
// per pair. The unpacks work inside 128-bit lanes, and the packs put the
// lanes back in byte order (low lane bytes 0-15, high lane 16-31).
__attribute__((target("avx2"))) void WeightedBytesAvx2From(std::int32_t i, std::uint8_t* out, std::int32_t bytes,
                                                           const std::uint8_t* const* taps,
                                                           const std::int32_t* pairWeights, std::size_t pairs,
                                                           std::int32_t ksum, const Painter::cExactDivisor& divide,
                                                           const std::int32_t* weights) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256 divisor = _mm256_set1_ps(static_cast<float>(ksum));
  const __m256 inverse = _mm256_set1_ps(1.0f / static_cast<float>(ksum));
  for (; i + 32 <= bytes; i += 32) {
    __m256i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
    for (std::size_t m = 0; m < pairs; ++m) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[2 * m] + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[2 * m + 1] + i));
      const __m256i k = _mm256_set1_epi32(pairWeights[m]);
      const __m256i lo = _mm256_unpacklo_epi8(a, b);  // bytes 0-7 | 16-23, a and b alternating
      const __m256i hi = _mm256_unpackhi_epi8(a, b);  // bytes 8-15 | 24-31
      s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), k));  // 0-3 | 16-19
      s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), k));  // 4-7 | 20-23
      s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), k));  // 8-11 | 24-27
      s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), k));  // 12-15 | 28-31
    }
    const __m256i low = _mm256_packs_epi32(DivideSums8(s0, inverse, divisor), DivideSums8(s1, inverse, divisor));
    const __m256i high = _mm256_packs_epi32(DivideSums8(s2, inverse, divisor), DivideSums8(s3, inverse, divisor));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  for (; i < bytes; ++i) {
    std::uint32_t sum = 0;
    for (std::size_t j = 0; j < 2 * pairs; ++j)
      sum += static_cast<std::uint32_t>(weights[j]) * taps[j][i];
    out[i] = static_cast<std::uint8_t>(divide.Divide(sum));
  }
}

void WeightedBytesAvx2(std::uint8_t* out, std::int32_t bytes, const std::uint8_t* const* taps,
                       const std::int32_t* pairWeights, std::size_t pairs, std::int32_t ksum,
                       const Painter::cExactDivisor& divide, const std::int32_t* weights) {
  WeightedBytesAvx2From(0, out, bytes, taps, pairWeights, pairs, ksum, divide, weights);
}

#define MV_AVX512 __attribute__((target("avx512f,avx512bw,avx512vnni")))

// DivideSums sixteen at a time: the same float steps, so the same quotients.
MV_AVX512 inline __m512i DivideSums16(__m512i sum, __m512 inverse, __m512 divisor) {
  // The zero-masked conversions (all lanes kept) spare GCC's warning about the
  // unmasked ones' undefined filler.
  const __mmask16 all = 0xFFFF;
  const __m512 n = _mm512_maskz_cvtepi32_ps(all, sum);
  __m512i q = _mm512_maskz_cvttps_epi32(all, _mm512_mul_ps(n, inverse));
  const __m512 rest = _mm512_sub_ps(n, _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(all, q), divisor));
  const __m512i one = _mm512_set1_epi32(1);
  q = _mm512_mask_sub_epi32(q, _mm512_cmp_ps_mask(rest, _mm512_setzero_ps(), _CMP_LT_OQ), q, one);
  return _mm512_mask_add_epi32(q, _mm512_cmp_ps_mask(rest, divisor, _CMP_GE_OQ), q, one);
}

// WeightedBytesAvx2 with 64 bytes of each tap in one register, and each pair's
// products added into the sums in one instruction (vpdpwssd wraps as the
// separate multiply-add and add do). The unpacks and packs work inside 128-bit
// lanes as there, so lane L holds bytes 16L to 16L + 15. The last 32-byte block
// and the tail go to the AVX2 form.
MV_AVX512 void WeightedBytesAvx512(std::uint8_t* out, std::int32_t bytes, const std::uint8_t* const* taps,
                                   const std::int32_t* pairWeights, std::size_t pairs, std::int32_t ksum,
                                   const Painter::cExactDivisor& divide, const std::int32_t* weights) {
  const __m512i zero = _mm512_setzero_si512();
  const __m512 divisor = _mm512_set1_ps(static_cast<float>(ksum));
  const __m512 inverse = _mm512_set1_ps(1.0f / static_cast<float>(ksum));
  std::int32_t i = 0;
  for (; i + 64 <= bytes; i += 64) {
    __m512i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
    for (std::size_t m = 0; m < pairs; ++m) {
      const __m512i a = _mm512_loadu_si512(taps[2 * m] + i);
      const __m512i b = _mm512_loadu_si512(taps[2 * m + 1] + i);
      const __m512i k = _mm512_set1_epi32(pairWeights[m]);
      const __m512i lo = _mm512_unpacklo_epi8(a, b);
      const __m512i hi = _mm512_unpackhi_epi8(a, b);
      s0 = _mm512_dpwssd_epi32(s0, _mm512_unpacklo_epi8(lo, zero), k);
      s1 = _mm512_dpwssd_epi32(s1, _mm512_unpackhi_epi8(lo, zero), k);
      s2 = _mm512_dpwssd_epi32(s2, _mm512_unpacklo_epi8(hi, zero), k);
      s3 = _mm512_dpwssd_epi32(s3, _mm512_unpackhi_epi8(hi, zero), k);
    }
    const __m512i low = _mm512_packs_epi32(DivideSums16(s0, inverse, divisor), DivideSums16(s1, inverse, divisor));
    const __m512i high = _mm512_packs_epi32(DivideSums16(s2, inverse, divisor), DivideSums16(s3, inverse, divisor));
    _mm512_storeu_si512(out + i, _mm512_packus_epi16(low, high));
  }
  WeightedBytesAvx2From(i, out, bytes, taps, pairWeights, pairs, ksum, divide, weights);
}

#undef MV_AVX512

// The taps of one output row with a weight other than 0, in pairs (an odd
// one out pairs with a zero weight); false when a weight does not fit the
// 16-bit multiplier (sigma below about 0.8), which leaves the float path.
struct cTapPairs {
  std::vector<const std::uint8_t*> taps;
  std::vector<std::int32_t> weights, pairWeights;
};

// A row's tap pairs and its copy with the edge pixels repeated.
struct cPairScratch {
  cTapPairs pairs;
  std::vector<std::uint8_t> padded;
};

template <class Tap>
bool PairTaps(const std::vector<std::int32_t>& kernel, std::int32_t firstTap,
              std::int32_t lastTap, Tap tap, cTapPairs& out) {
  out.taps.clear();
  out.weights.clear();
  out.pairWeights.clear();
  for (std::int32_t j = firstTap; j <= lastTap; ++j) {
    if (kernel[j] > 32767) return false;
    out.taps.push_back(tap(static_cast<std::size_t>(j)));
    out.weights.push_back(kernel[j]);
  }
  if (out.taps.size() % 2) {
    out.taps.push_back(out.taps.front());
    out.weights.push_back(0);
  }
  for (std::size_t m = 0; m < out.taps.size() / 2; ++m)
    out.pairWeights.push_back(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(out.weights[2 * m]) |
        static_cast<std::uint32_t>(out.weights[2 * m + 1]) << 16));
  return true;
}

#endif

bool RowOpaque(const std::uint8_t* row, std::int32_t w) {
  for (std::int32_t x = 0; x < w; ++x)
    if (row[4 * x + 3] != 255) return false;
  return true;
}

}  // namespace

// The kernel as runs of equal weight: each distinct non-zero weight with the
// tap ranges [first, last) that carry it. In the general rule the terms
// t_j = A_j k_j / 255 (truncated), t_j times each colour and A_j k_j depend
// only on the sample once the weight is fixed, so the share of a run in each
// sum is the difference of two running sums of those terms: per weight one
// pass over the line builds them, per output a run costs two reads. Sums wrap
// in 32 bits; a run's share is part of a sum that fits, so it comes out exact
// and the totals equal the direct ones.
struct cWeightRuns {
  struct cWeight {
    std::int32_t weight;
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
  };
  std::vector<cWeight> weights;
  std::size_t runCount = 0;
};

// True when the runs are worth taking: fewer than a quarter as many runs as
// non-zero taps (from about sigma 40 on; below, most weights are distinct).
bool MakeWeightRuns(const std::vector<std::int32_t>& k, cWeightRuns& out) {
  out.weights.clear();
  out.runCount = 0;
  std::size_t taps = 0;
  for (std::size_t j = 0; j < k.size();) {
    if (k[j] == 0) {
      ++j;
      continue;
    }
    if (k[j] < 0) return false;
    std::size_t e = j + 1;
    while (e < k.size() && k[e] == k[j]) ++e;
    taps += e - j;
    auto it = std::find_if(out.weights.begin(), out.weights.end(),
                           [&](const cWeightRuns::cWeight& w) { return w.weight == k[j]; });
    if (it == out.weights.end()) it = out.weights.insert(out.weights.end(), {k[j], {}});
    it->runs.emplace_back(static_cast<std::int32_t>(j), static_cast<std::int32_t>(e));
    ++out.runCount;
    j = e;
  }
  return 4 * out.runCount < taps;
}

// The five planes' running sums of one line, end to end.
struct cRunPrefixes {
  std::vector<std::uint32_t> prefix;
};

// The general rule's five sums for `w` outputs of one line of planes a, r, g,
// b (output x reads samples x .. x + 2n), through the weight runs.
void RunSums(const cWeightRuns& runs, std::int32_t w, std::size_t samples, const std::int32_t* pa,
             const std::int32_t* pr, const std::int32_t* pg, const std::int32_t* pb, std::int32_t* sa,
             std::int32_t* st, std::int32_t* sr, std::int32_t* sg, std::int32_t* sb) {
  Scratch::cLease<cRunPrefixes> scratch;
  std::vector<std::uint32_t>& prefix = scratch->prefix;
  prefix.resize(5 * (samples + 1));
  std::uint32_t* PA = prefix.data();
  std::uint32_t* PT = PA + (samples + 1);
  std::uint32_t* PR = PT + (samples + 1);
  std::uint32_t* PG = PR + (samples + 1);
  std::uint32_t* PB = PG + (samples + 1);
  PA[0] = 0;
  for (std::size_t i = 0; i < samples; ++i) PA[i + 1] = PA[i] + static_cast<std::uint32_t>(pa[i]);
  std::vector<std::uint32_t> ua(w, 0), ut(w, 0), ur(w, 0), ug(w, 0), ub(w, 0);
  for (const auto& level : runs.weights) {
    const std::uint32_t v = static_cast<std::uint32_t>(level.weight);
    PT[0] = PR[0] = PG[0] = PB[0] = 0;
    for (std::size_t i = 0; i < samples; ++i) {
      const std::uint32_t t = static_cast<std::uint32_t>(pa[i]) * v / 255u;
      PT[i + 1] = PT[i] + t;
      PR[i + 1] = PR[i] + t * static_cast<std::uint32_t>(pr[i]);
      PG[i + 1] = PG[i] + t * static_cast<std::uint32_t>(pg[i]);
      PB[i + 1] = PB[i] + t * static_cast<std::uint32_t>(pb[i]);
    }
    for (const auto& [j0, j1] : level.runs)
      for (std::int32_t x = 0; x < w; ++x) {
        ua[x] += v * (PA[x + j1] - PA[x + j0]);
        ut[x] += PT[x + j1] - PT[x + j0];
        ur[x] += PR[x + j1] - PR[x + j0];
        ug[x] += PG[x + j1] - PG[x + j0];
        ub[x] += PB[x + j1] - PB[x + j0];
      }
  }
  for (std::int32_t x = 0; x < w; ++x) {
    sa[x] = static_cast<std::int32_t>(ua[x]);
    st[x] = static_cast<std::int32_t>(ut[x]);
    sr[x] = static_cast<std::int32_t>(ur[x]);
    sg[x] = static_cast<std::int32_t>(ug[x]);
    sb[x] = static_cast<std::int32_t>(ub[x]);
  }
}

// The taps firstTap .. lastTap in pairs (an odd one out pairs with a weight of
// 0) for the general rule in 16-bit lanes: per pair its two weights k and
// their parts k = 255 m + c, the first tap's in the low 16 bits. False when a
// weight does not fit a signed 16-bit lane (sigma below about 0.8).
struct cGeneralPairs {
  std::vector<std::int32_t> k, m, c;
  bool anyM = false;
};

bool MakeGeneralPairs(const std::vector<std::int32_t>& kernel, std::int32_t firstTap,
                      std::int32_t lastTap, cGeneralPairs& out) {
#if defined(__SSE2__)
  out = cGeneralPairs();
  auto weight = [&](std::int32_t j) { return j <= lastTap ? kernel[std::size_t(j)] : 0; };
  for (std::int32_t j = firstTap; j <= lastTap; j += 2) {
    const std::int32_t k0 = weight(j), k1 = weight(j + 1);
    if (k0 < 0 || k1 < 0 || k0 > 32767 || k1 > 32767) return false;
    auto both = [](std::int32_t low, std::int32_t high) {
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) |
                                       static_cast<std::uint32_t>(high) << 16);
    };
    out.k.push_back(both(k0, k1));
    out.m.push_back(both(k0 / 255, k1 / 255));
    out.c.push_back(both(k0 % 255, k1 % 255));
    out.anyM = out.anyM || k0 >= 255 || k1 >= 255;
  }
  return true;
#else
  (void)kernel, (void)firstTap, (void)lastTap, (void)out;
  return false;
#endif
}

struct cGaussianSetup {
  const std::vector<std::int32_t>& kernel;
  std::int32_t w, h, n, ksum;
  Painter::cExactDivisor divide;
  std::int32_t firstTap, lastTap;  // taps outside weigh 0 (the ends of small sigmas)

  explicit cGaussianSetup(const std::vector<std::int32_t>& k, std::int32_t width,
                          std::int32_t height)
      : kernel(k), w(width), h(height), n(static_cast<std::int32_t>(k.size() / 2)), ksum(0) {
    for (std::int32_t v : kernel) ksum += v;
    divide = Painter::cExactDivisor(static_cast<std::uint32_t>(ksum));
    firstTap = 0;
    lastTap = static_cast<std::int32_t>(kernel.size()) - 1;
    while (firstTap < lastTap && kernel[firstTap] == 0) ++firstTap;
    while (lastTap > firstTap && kernel[lastTap] == 0) --lastTap;
    rowBoxes = ksum > 0 && MakeBoxLevels(kernel, w, rowLevels);
    weightRuns = ksum > 0 && MakeWeightRuns(kernel, runs);
    generalPairs = ksum > 0 && MakeGeneralPairs(kernel, firstTap, lastTap, pairs);
  }
  // The kernel as boxes for rows (false when not worth it or not exact).
  cBoxLevels rowLevels;
  bool rowBoxes = false;
  // The kernel as runs of equal weight for the general rule.
  cWeightRuns runs;
  bool weightRuns = false;
  // The taps in pairs for the general rule's 16-bit lanes.
  cGeneralPairs pairs;
  bool generalPairs = false;
};

#if defined(__SSE2__)

// A line's samples as planes of overlapping pairs: entry i of a plane holds
// sample i in its low 16 bits and sample i + 1 in its high ones, so that four
// outputs' pair of taps is one unaligned load. One per running task.
struct cGeneralLine {
  std::vector<std::uint16_t> a, r, g, b;
  std::vector<std::uint32_t> aa, rr, gg, bb;
};

// The general rule's sums of four outputs (SSE2) or eight (AVX2) from their
// pairs of taps p0 .. p1 - 1, entry i the first sample of the first output's
// first pair, into sums[0..4]: A k, t, t R, t G, t B. With k = 255 m + c:
// t = A m + floor(A c / 255), each product below 2^16, and floor(x / 255) for
// x <= 255 x 254 is (x 0x8081) >> 23, exact in 16-bit lanes. Integer sums, so
// their order does not matter. One body for both widths: `W` is the
// intrinsics' prefix (empty or 256), `B` the register's bits.
#define MV_GENERAL_BLOCK(Name, Attr, W, B)                                              \
  template <bool kWithM>                                                                \
  Attr void Name(const cGeneralLine& line, const cGeneralPairs& pairs, std::size_t i,   \
                 std::int32_t p0, std::int32_t p1, std::int32_t sums[5][8]) {           \
    using V = __m##B##i;                                                                \
    const V ones = _mm##W##_set1_epi16(1);                                              \
    const V magic = _mm##W##_set1_epi16(static_cast<short>(0x8081));                    \
    V sa = _mm##W##_setzero_si##B(), st = sa, sr = sa, sg = sa, sb = sa;                \
    const std::uint32_t* pa = line.aa.data() + i;                                       \
    const std::uint32_t* pr = line.rr.data() + i;                                       \
    const std::uint32_t* pg = line.gg.data() + i;                                       \
    const std::uint32_t* pb = line.bb.data() + i;                                       \
    for (std::int32_t p = p0; p < p1; ++p) {                                            \
      const V a = _mm##W##_loadu_si##B(reinterpret_cast<const V*>(pa + 2 * p));         \
      const V c = _mm##W##_mullo_epi16(a, _mm##W##_set1_epi32(pairs.c[p]));             \
      V t = _mm##W##_srli_epi16(_mm##W##_mulhi_epu16(c, magic), 7);                     \
      if (kWithM)                                                                       \
        t = _mm##W##_add_epi16(t, _mm##W##_mullo_epi16(a, _mm##W##_set1_epi32(pairs.m[p]))); \
      sa = _mm##W##_add_epi32(sa, _mm##W##_madd_epi16(a, _mm##W##_set1_epi32(pairs.k[p]))); \
      st = _mm##W##_add_epi32(st, _mm##W##_madd_epi16(t, ones));                        \
      MV_GENERAL_SUM(W, B, sr, pr);                                                     \
      MV_GENERAL_SUM(W, B, sg, pg);                                                     \
      MV_GENERAL_SUM(W, B, sb, pb);                                                     \
    }                                                                                   \
    /* No arrays of vectors: MinGW does not align the stack for AVX */                  \
    _mm##W##_storeu_si##B(reinterpret_cast<V*>(sums[0]), sa);                           \
    _mm##W##_storeu_si##B(reinterpret_cast<V*>(sums[1]), st);                           \
    _mm##W##_storeu_si##B(reinterpret_cast<V*>(sums[2]), sr);                           \
    _mm##W##_storeu_si##B(reinterpret_cast<V*>(sums[3]), sg);                           \
    _mm##W##_storeu_si##B(reinterpret_cast<V*>(sums[4]), sb);                           \
  }
// sum += t times the colour pairs of `plane` at pair p.
#define MV_GENERAL_SUM(W, B, sum, plane)                                                \
  sum = _mm##W##_add_epi32(                                                             \
      sum, _mm##W##_madd_epi16(t, _mm##W##_loadu_si##B(reinterpret_cast<const V*>(plane + 2 * p))))

MV_GENERAL_BLOCK(GeneralBlock, inline, , 128)
MV_GENERAL_BLOCK(GeneralBlockAvx2, __attribute__((target("avx2"))), 256, 256)
#undef MV_GENERAL_BLOCK
#undef MV_GENERAL_SUM

// Outputs q .. q + count - 1 of a block's sums (count at most 4) as
// StorePixelFromSums makes them, the quotients four at a time: every sum is
// below 2^24 (t R <= 255 t, A k <= 255 k) and DivideSums is exact there.
inline void StoreFour(std::uint8_t* out, std::ptrdiff_t outStep, std::int64_t count,
                      const std::int32_t sums[5][8], std::int64_t q, __m128 ksumInverse,
                      __m128 ksum) {
  auto at = [&](int c) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums[c] + q)); };
  const __m128i t = at(1);
  const __m128i none = _mm_cmpeq_epi32(t, _mm_setzero_si128());
  // A sum of t of 0 gives 0 in all four bytes; its lanes divide by 1 meanwhile.
  const __m128 divisor = _mm_cvtepi32_ps(_mm_or_si128(t, _mm_and_si128(none, _mm_set1_epi32(1))));
  const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), divisor);
  alignas(16) std::int32_t bgra[4][4];
  const __m128i quotients[4] = {
      DivideSums(at(4), inverse, divisor), DivideSums(at(3), inverse, divisor),
      DivideSums(at(2), inverse, divisor), DivideSums(at(0), ksumInverse, ksum)};
  for (int c = 0; c < 4; ++c)
    _mm_store_si128(reinterpret_cast<__m128i*>(bgra[c]), _mm_andnot_si128(none, quotients[c]));
  for (std::int64_t i = 0; i < count; ++i, out += outStep)
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(bgra[c][i]);
}

// One line of the general rule: `len` samples `step` bytes apart from `first`
// (positions outside repeat the end samples) into `len` outputs `outStep`
// bytes apart. Samples of alpha 0 add nothing to any sum, so the pairs of taps
// that reach only such samples are left out.
void GeneralLine(const cGaussianSetup& g, const std::uint8_t* first, std::ptrdiff_t step,
                 std::int32_t len, std::uint8_t* out, std::ptrdiff_t outStep) {
  const std::int32_t n = g.n, pairCount = static_cast<std::int32_t>(g.pairs.k.size());
  const bool avx2 = UseAvx2();
  const std::int64_t width = avx2 ? 8 : 4;  // outputs a block
  const std::int64_t blocks = (std::int64_t(len) + width - 1) / width;
  // Samples the last block's last pair reads, and one more for the pairs' high halves.
  const std::size_t samples = std::size_t(len) + 2 * std::size_t(n);
  const std::size_t entries =
      std::size_t(width * blocks) + std::size_t(g.firstTap) + 2 * std::size_t(pairCount) + 4;
  Scratch::cLease<cGeneralLine> lease;
  cGeneralLine& line = *lease;
  line.a.assign(entries + 1, 0);
  line.r.assign(entries + 1, 0);
  line.g.assign(entries + 1, 0);
  line.b.assign(entries + 1, 0);
  std::int64_t lo = -1, hi = -1;  // the samples of alpha other than 0: [lo, hi)
  for (std::size_t i = 0; i < samples && i < entries; ++i) {
    const std::uint8_t* px = first + ClampIndex(std::int64_t(i) - n, len) * step;
    line.b[i] = px[0];
    line.g[i] = px[1];
    line.r[i] = px[2];
    line.a[i] = px[3];
    if (px[3] != 0) {
      if (lo < 0) lo = std::int64_t(i);
      hi = std::int64_t(i) + 1;
    }
  }
  auto pair = [](const std::vector<std::uint16_t>& plane, std::vector<std::uint32_t>& pairs) {
    pairs.resize(plane.size() - 1);
    for (std::size_t i = 0; i + 1 < plane.size(); ++i)
      pairs[i] = plane[i] | static_cast<std::uint32_t>(plane[i + 1]) << 16;
  };
  if (lo >= 0) {
    pair(line.a, line.aa);
    pair(line.r, line.rr);
    pair(line.g, line.gg);
    pair(line.b, line.bb);
  }
  std::int32_t sums[5][8];
  const __m128 ksum = _mm_set1_ps(static_cast<float>(g.ksum));
  const __m128 ksumInverse = _mm_div_ps(_mm_set1_ps(1.0f), ksum);
  const auto sum = avx2 ? (g.pairs.anyM ? GeneralBlockAvx2<true> : GeneralBlockAvx2<false>)
                        : (g.pairs.anyM ? GeneralBlock<true> : GeneralBlock<false>);
  for (std::int64_t block = 0; block < blocks; ++block) {
    const std::int64_t x0 = width * block;
    // Pair p reads samples x0 + firstTap + 2p .. that + width.
    const std::int64_t base = x0 + g.firstTap;
    std::int64_t p0 = 0, p1 = 0;
    if (lo >= 0) {
      p0 = std::max<std::int64_t>(0, (lo - width - base + 1) / 2);
      p1 = hi - 1 - base < 0 ? 0 : std::min<std::int64_t>(pairCount, (hi - 1 - base) / 2 + 1);
    }
    if (p0 < p1)
      sum(line, g.pairs, std::size_t(base), std::int32_t(p0), std::int32_t(p1), sums);
    else
      std::memset(sums, 0, sizeof sums);
    for (std::int64_t q = 0; q < width && x0 + q < len; q += 4)
      StoreFour(out + (x0 + q) * outStep, outStep, std::min<std::int64_t>(4, len - x0 - q), sums, q,
                ksumInverse, ksum);
  }
}

#endif

// Output row y of one pass: along the row `rowOf(y)` (vertical false) or down
// the rows `rowOf(y + j - n)`, clamped to 0 .. h - 1 (vertical true). `opaque`
// says that every sample the row reads has alpha 255.
template <class RowOf>
void GaussianRow(const cGaussianSetup& g, std::uint8_t* out, std::int32_t y, bool vertical,
                 bool opaque, RowOf rowOf) {
  const std::vector<std::int32_t>& kernel = g.kernel;
  const std::int32_t w = g.w, h = g.h, n = g.n, ksum = g.ksum;
  const std::int32_t firstTap = g.firstTap, lastTap = g.lastTap;
  const Painter::cExactDivisor& divide = g.divide;
  (void)firstTap;
  (void)lastTap;
    Scratch::cLease<cPassBuffers> lease;
    cPassBuffers& buf = *lease;
    if (opaque && ksum > 0 && !vertical && g.rowBoxes) {
      // Few distinct weights over many taps (large sigma): the box sums of a
      // running total beat any per-tap form.
      const std::size_t padded = std::size_t(w) + 2 * std::size_t(n);
      buf.line.resize((padded + 1) * 4);
      buf.acc.resize(std::size_t(w) * 4);
      LinePrefix(rowOf(y), 4, w, n, buf.line.data());
      BoxSums(buf.line.data(), w, n, g.rowLevels, buf.acc.data());
      for (std::int32_t x = 0; x < w; ++x) StoreOpaque(out + 4 * x, &buf.acc[4 * std::size_t(x)], divide);
      return;
    }
#if defined(__SSE2__)
    if (opaque && ksum > 0) {
      Scratch::cLease<cPairScratch> scratch;
      cTapPairs& pairs = scratch->pairs;
      std::vector<std::uint8_t>& padded = scratch->padded;
      bool paired;
      if (vertical) {
        paired = PairTaps(kernel, firstTap, lastTap, [&](std::size_t j) {
          return rowOf(ClampIndex(std::int64_t{y} + std::int64_t(j) - n, h));
        }, pairs);
      } else {
        // The row with n edge pixels repeated on either side; tap j of
        // output x is padded pixel x + j.
        const std::uint8_t* row = rowOf(y);
        padded.resize((std::size_t(w) + 2 * std::size_t(n)) * 4);
        for (std::size_t i = 0; i < padded.size() / 4; ++i)
          std::memcpy(&padded[4 * i], row + 4 * ClampIndex(std::int64_t(i) - n, w), 4);
        paired = PairTaps(kernel, firstTap, lastTap,
                          [&](std::size_t j) { return padded.data() + 4 * j; }, pairs);
      }
      if (paired) {
        (UseAvx512() ? WeightedBytesAvx512 : UseAvx2() ? WeightedBytesAvx2 : WeightedBytes)(out, 4 * w, pairs.taps.data(), pairs.pairWeights.data(),
                                                         pairs.pairWeights.size(), ksum, divide,
                                                         pairs.weights.data());
        return;
      }
    }
#endif
    if (opaque && ksum > 0) {
      if (vertical) {
        OpaqueRow(out, w, kernel, ksum, divide, [&](std::size_t j, auto&& run) {
          run(rowOf(ClampIndex(std::int64_t{y} + std::int64_t(j) - n, h)));
        });
      } else {
        // The row with n edge pixels repeated on either side.
        const std::size_t padded = std::size_t(w) + 2 * std::size_t(n);
        std::vector<std::uint8_t> bytes(padded * 4);
        const std::uint8_t* row = rowOf(y);
        for (std::size_t i = 0; i < padded; ++i)
          std::memcpy(&bytes[4 * i], row + 4 * ClampIndex(std::int64_t(i) - n, w), 4);
        OpaqueRow(out, w, kernel, ksum, divide,
                  [&](std::size_t j, auto&& run) { run(bytes.data() + 4 * j); });
      }
      return;
    }
#if defined(__SSE2__)
    if (!vertical && !g.weightRuns && g.generalPairs) {
      GeneralLine(g, rowOf(y), 4, w, out, 4);
      return;
    }
#endif
    // The general rule: a_j = A_j k_j, t_j = a_j / 255, colours weighted by t.
    buf.sa.assign(w, 0);
    buf.st.assign(w, 0);
    buf.sr.assign(w, 0);
    buf.sg.assign(w, 0);
    buf.sb.assign(w, 0);
    std::int32_t* sa = buf.sa.data();
    std::int32_t* st = buf.st.data();
    std::int32_t* sr = buf.sr.data();
    std::int32_t* sg = buf.sg.data();
    std::int32_t* sb = buf.sb.data();
    auto accumulate = [&](std::int32_t k, const std::int32_t* pa, const std::int32_t* pr,
                          const std::int32_t* pg, const std::int32_t* pb) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::uint32_t a = static_cast<std::uint32_t>(pa[x] * k);
        const std::int32_t t = static_cast<std::int32_t>(a / 255u);
        sa[x] += static_cast<std::int32_t>(a);
        st[x] += t;
        sr[x] += t * pr[x];
        sg[x] += t * pg[x];
        sb[x] += t * pb[x];
      }
    };
    auto split = [&](const std::uint8_t* px, std::size_t count) {
      buf.a.resize(count);
      buf.r.resize(count);
      buf.g.resize(count);
      buf.b.resize(count);
      for (std::size_t i = 0; i < count; ++i) {
        buf.b[i] = px[4 * i];
        buf.g[i] = px[4 * i + 1];
        buf.r[i] = px[4 * i + 2];
        buf.a[i] = px[4 * i + 3];
      }
    };
    if (vertical) {
      for (std::size_t j = 0; j < kernel.size(); ++j) {
        if (kernel[j] == 0) continue;
        split(rowOf(ClampIndex(std::int64_t{y} + std::int64_t(j) - n, h)), w);
        accumulate(kernel[j], buf.a.data(), buf.r.data(), buf.g.data(), buf.b.data());
      }
    } else {
      const std::size_t padded = std::size_t(w) + 2 * std::size_t(n);
      std::vector<std::uint8_t> bytes(padded * 4);
      const std::uint8_t* row = rowOf(y);
      for (std::size_t i = 0; i < padded; ++i)
        std::memcpy(&bytes[4 * i], row + 4 * ClampIndex(std::int64_t(i) - n, w), 4);
      split(bytes.data(), padded);
      if (g.weightRuns) {
        RunSums(g.runs, w, padded, buf.a.data(), buf.r.data(), buf.g.data(), buf.b.data(), sa, st, sr, sg, sb);
        for (std::int32_t x = 0; x < w; ++x)
          StorePixelFromSums(out + 4 * x, sa[x], st[x], sr[x], sg[x], sb[x], ksum);
        return;
      }
      for (std::size_t j = 0; j < kernel.size(); ++j) {
        if (kernel[j] == 0) continue;
        accumulate(kernel[j], buf.a.data() + j, buf.r.data() + j, buf.g.data() + j,
                   buf.b.data() + j);
      }
    }
    for (std::int32_t x = 0; x < w; ++x)
      StorePixelFromSums(out + 4 * x, sa[x], st[x], sr[x], sg[x], sb[x], ksum);
}

// The vertical pass of the general rule through the weight runs: bands of
// output rows, each sliding every run's window down a row at a time (the row
// entering at its bottom added, the row leaving at its top taken away), per
// weight the five sums of its runs together. One progress step per row.
bool RunColumns(Painter::cPicture& target, const Painter::cPicture& source, const cGaussianSetup& g,
                Pattern::cProgress& progress) {
  const std::int32_t w = g.w, h = g.h, n = g.n;
  const auto& levels = g.runs.weights;
  const std::size_t weights = levels.size(), width = static_cast<std::size_t>(w);
  const std::int32_t bands = std::max<std::int32_t>(1, std::min<std::int32_t>(h, 4 * Parallel::ThreadCount()));
  const std::int32_t bandRows = (h + bands - 1) / bands;
  std::atomic<std::int32_t> step{progress.GetPos() + 1};
  std::mutex report;
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
  Parallel::For(
      0, bands,
      [&](std::int64_t b) {
        const std::int32_t y0 = static_cast<std::int32_t>(b) * bandRows;
        const std::int32_t y1 = std::min(h, y0 + bandRows);
        if (y0 >= y1) return;
        // Per weight: the sums of A, t, t R, t G and t B over its runs' windows.
        std::vector<std::uint32_t> acc(weights * 5 * width, 0);
        auto slide = [&](std::size_t d, std::int32_t row, bool add) {
          std::uint32_t* A = acc.data() + d * 5 * width;
          std::uint32_t *T = A + width, *R = T + width, *G = R + width, *B = G + width;
          const std::uint32_t v = static_cast<std::uint32_t>(levels[d].weight);
          const std::uint8_t* p = source.Row(row);
          if (add) {
            for (std::size_t x = 0; x < width; ++x, p += 4) {
              const std::uint32_t t = p[3] * v / 255u;
              A[x] += p[3], T[x] += t, R[x] += t * p[2], G[x] += t * p[1], B[x] += t * p[0];
            }
          } else {
            for (std::size_t x = 0; x < width; ++x, p += 4) {
              const std::uint32_t t = p[3] * v / 255u;
              A[x] -= p[3], T[x] -= t, R[x] -= t * p[2], G[x] -= t * p[1], B[x] -= t * p[0];
            }
          }
        };
        for (std::size_t d = 0; d < weights; ++d)
          for (const auto& [j0, j1] : levels[d].runs)
            for (std::int32_t j = j0; j < j1; ++j) slide(d, ClampIndex(std::int64_t{y0} + j - n, h), true);
        for (std::int32_t y = y0; y < y1; ++y) {
          if (progress.IsCancelled()) {
            stop.store(true, std::memory_order_relaxed);
            return;
          }
          {
            std::lock_guard<std::mutex> lock(report);
            progress.SetPos(step.fetch_add(1));
          }
          std::uint8_t* out = target.Row(y);
          for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t sa = 0, st = 0, sr = 0, sg = 0, sb = 0;
            for (std::size_t d = 0; d < weights; ++d) {
              const std::uint32_t* A = acc.data() + d * 5 * width + x;
              sa += static_cast<std::uint32_t>(levels[d].weight) * A[0];
              st += A[width], sr += A[2 * width], sg += A[3 * width], sb += A[4 * width];
            }
            StorePixelFromSums(out + 4 * x, static_cast<std::int32_t>(sa), static_cast<std::int32_t>(st),
                               static_cast<std::int32_t>(sr), static_cast<std::int32_t>(sg),
                               static_cast<std::int32_t>(sb), g.ksum);
          }
          if (y + 1 == y1) break;
          for (std::size_t d = 0; d < weights; ++d)
            for (const auto& [j0, j1] : levels[d].runs) {
              slide(d, ClampIndex(std::int64_t{y} + j0 - n, h), false);
              slide(d, ClampIndex(std::int64_t{y} + j1 - n, h), true);
            }
        }
      },
      options);
  return !progress.IsCancelled();
}

#if defined(__SSE2__)
// The vertical pass of the general rule column by column, GeneralLine down each.
bool GeneralColumns(Painter::cPicture& target, const Painter::cPicture& source,
                    const cGaussianSetup& g, Pattern::cProgress& progress) {
  auto column = [&](std::int32_t x, std::uint8_t* out, std::ptrdiff_t outStep) {
    GeneralLine(g, source.PixelAt(x, 0), source.stride, source.height, out, outStep);
  };
  return ColumnsInStrips(target, source, progress, column);
}
#endif

bool GaussianPass(Painter::cPicture& target, const Painter::cPicture& source,
                  const std::vector<std::int32_t>& kernel, bool vertical,
                  Pattern::cProgress& progress) {
  const std::int32_t w = source.width, h = source.height;
  const cGaussianSetup g(kernel, w, h);
  const std::int32_t n = g.n;

  // Per source row: opaque or not, and how many rows up to it are not.
  std::vector<std::int32_t> translucentBefore;
  if (vertical) {
    // A look at the whole picture (tens of milliseconds for a photo on one
    // thread): a cancel is heard between its rows.
    std::vector<std::uint8_t> opaque(h);
    Parallel::cLoopOptions options;
    options.cancelled = [&progress] { return progress.IsCancelled(); };
    if (!Parallel::For(
            0, h,
            [&](std::int64_t y) { opaque[y] = RowOpaque(source.Row(static_cast<std::int32_t>(y)), w); },
            options))
      return false;
    translucentBefore.assign(std::size_t(h) + 1, 0);
    for (std::int32_t y = 0; y < h; ++y) translucentBefore[y + 1] = translucentBefore[y] + !opaque[y];
    cBoxLevels levels;
    if (translucentBefore[h] == 0 && g.ksum > 0 && MakeBoxLevels(kernel, h, levels))
      return BoxLevelColumns(target, source, n, levels, g.divide, progress);
    if (g.weightRuns) return RunColumns(target, source, g, progress);
#if defined(__SSE2__)
    // Where many output rows reach a translucent one, every column takes the
    // general rule in vector lanes, down the column as along a row (the same
    // bytes for the opaque windows too).
    std::int64_t translucentRows = 0;
    for (std::int32_t y = 0; y < h; ++y)
      translucentRows += translucentBefore[ClampIndex(std::int64_t{y} + n, h) + 1] !=
                         translucentBefore[ClampIndex(std::int64_t{y} - n, h)];
    if (g.generalPairs && 4 * translucentRows >= h)
      return GeneralColumns(target, source, g, progress);
#endif
  }

  return ParallelRows(progress, h, [&](std::int32_t y) {
    bool opaque;
    if (vertical) {
      const std::int32_t lo = ClampIndex(std::int64_t{y} - n, h);
      const std::int32_t hi = ClampIndex(std::int64_t{y} + n, h);
      opaque = translucentBefore[hi + 1] == translucentBefore[lo];
    } else {
      opaque = RowOpaque(source.Row(y), w);
    }
    GaussianRow(g, target.Row(y), y, vertical, opaque,
                [&source](std::int32_t r) { return source.Row(r); });
  });
}

namespace {

// Both passes at once over bands of output rows: each band walks down its
// rows keeping the 2n + 1 rows of the first pass that the second pass needs
// next in a ring, so no picture-sized intermediate is written and read back
// (a band recomputes the n first-pass rows above it and below it). Every
// output row reads exactly the first-pass rows that the two-pass form gives
// it, so any banding gives the same bytes. Two progress steps per row.
bool FusedGaussian(Painter::cPicture& target, const Painter::cPicture& source,
                   const std::vector<std::int32_t>& kernel, std::int32_t band,
                   Pattern::cProgress& progress) {
  const std::int32_t w = source.width, h = source.height;
  const cGaussianSetup g(kernel, w, h);
  const std::int32_t n = g.n, ring = 2 * n + 1;
  const std::size_t rowBytes = std::size_t(w) * 4;
  std::atomic<std::int32_t> step{progress.GetPos() + 1};
  std::mutex report;  // steps taken and reported together, so reports rise
  auto reportStep = [&] {
    std::lock_guard<std::mutex> lock(report);
    progress.SetPos(step.fetch_add(1));
  };
  std::atomic<bool> stop{false};
  Parallel::cLoopOptions options;
  options.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
  const std::int32_t bands = (h + band - 1) / band;
  Parallel::For(
      0, bands,
      [&](std::int64_t b) {
        const std::int32_t y0 = static_cast<std::int32_t>(b) * band;
        const std::int32_t y1 = std::min(h, y0 + band);
        // Per band, not per thread: a ring of a wide picture with a large
        // kernel should not stay allocated in every worker after the run. Left
        // uninitialised: each row is made before it is read, and zeroing the
        // whole ring (megabytes of fresh pages for a large kernel) would be a
        // long stretch before the band's first look at the cancel flag.
        std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[rowBytes * ring]);
        std::vector<std::uint8_t> opaque(ring);
        auto slot = [&](std::int32_t r) { return std::size_t(r % ring); };
        std::int32_t next = std::max(0, y0 - n);  // first-pass row to make next
        for (std::int32_t y = y0; y < y1; ++y) {
          if (progress.IsCancelled()) {
            stop.store(true, std::memory_order_relaxed);
            return;
          }
          reportStep();
          for (; next <= std::min(h - 1, y + n); ++next) {
            // A band's start makes n + 1 rows at once: a large kernel asks in between.
            if (progress.IsCancelled()) {
              stop.store(true, std::memory_order_relaxed);
              return;
            }
            const std::uint8_t* in = source.Row(next);
            std::uint8_t* first = rows.get() + slot(next) * rowBytes;
            GaussianRow(g, first, next, false, RowOpaque(in, w),
                        [in](std::int32_t) { return in; });
            opaque[slot(next)] = RowOpaque(first, w);
          }
          bool allOpaque = true;
          for (std::int32_t r = std::max(0, y - n); r <= std::min(h - 1, y + n); ++r)
            allOpaque = allOpaque && opaque[slot(r)];
          reportStep();
          GaussianRow(g, target.Row(y), y, true, allOpaque, [&](std::int32_t r) {
            return static_cast<const std::uint8_t*>(rows.get() + slot(r) * rowBytes);
          });
        }
      },
      options);
  return !progress.IsCancelled();
}

}  // namespace

bool cGaussianBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  // The kernel of the current radius, clamped to its range (a damaged record
  // may hold 0, a negative or a huge radius).
  return Convolve(target, source, Kernel(Clamped().radius), progress);
}

bool cGaussianBlurFilter::ApplyBuiltKernel(Painter::cPicture& target,
                                           const Painter::cPicture& source,
                                           Pattern::cProgress& progress) const {
  if (kernel.empty()) return false;
  return Convolve(target, source, kernel, progress);
}

bool cGaussianBlurFilter::Convolve(Painter::cPicture& target, const Painter::cPicture& source,
                                   const std::vector<std::int32_t>& k,
                                   Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  // Bands of at least 8n rows keep the recomputed rows below a quarter; a
  // picture too short for a few such bands per thread takes the two passes.
  const std::int32_t n = static_cast<std::int32_t>(k.size() / 2);
  const std::int32_t threads = Parallel::ThreadCount();
  const std::int32_t shortest = std::max<std::int32_t>(32, 8 * n);
  // In place (the sketches blur their own working picture) the fused form
  // would read rows it has already written; the two passes go through a
  // temporary picture and are safe.
  const bool inPlace = source.height > 0 && target.Row(0) == source.Row(0);
  if (!inPlace && source.height >= 2 * std::int64_t{shortest} * threads) {
    const std::int32_t band = std::max(shortest, source.height / (4 * threads));
    progress.Begin(2 * source.height, 0);
    return FusedGaussian(target, source, k, band, progress);
  }
  Painter::cPicture temp;
  if (!temp.Create32(source.width, source.height)) return false;
  progress.Begin(2 * source.height, 0);
  if (!GaussianPass(temp, source, k, false, progress)) return false;
  return GaussianPass(target, temp, k, true, progress);
}

// --- high pass ---

std::span<const cParam<cHighPassFilter>> cHighPassFilter::Parameters() {
  using F = cHighPassFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 0.1, 250,
       1.0, 2.0, 1.0},
  };
  return table;
}

bool cHighPassFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                            const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  Pattern::cSlaveProgress stage(&progress);
  Painter::cPicture blurred;
  if (!CopyRowsHeedingCancel(blurred, source, progress)) return false;
  cGaussianBlurFilter gaussian(Clamped().radius);
  if (!gaussian.Apply(blurred, source, area, whole, stage)) return false;
  const std::int32_t w = source.width;
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    const std::uint8_t* s = source.Row(y);
    const std::uint8_t* b = blurred.Row(y);
    std::uint8_t* t = target.Row(y);
    for (std::int32_t i = 0; i < 4 * w; i += 4) {
      for (int c = 0; c < 3; ++c) t[i + c] = static_cast<std::uint8_t>((s[i + c] - b[i + c] + 255) >> 1);
      t[i + 3] = s[i + 3];
    }
  });
}

}  // namespace Morlaven
