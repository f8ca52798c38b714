// Gaussian blur, disc dilation and square erosion of 8-bit channels.
//
// Dilation and erosion cost O(radius) per pixel rather than O(radius^2): a
// disc is a stack of horizontal runs, and the maximum over a run of any length
// is two look-ups in a per-row sparse table of maxima over power-of-two
// lengths; the square erosion is separable into two running minima of fixed
// length (van Herk / Gil-Werman, O(1) per pixel).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/parallel.h"
#include "raster/channel.h"

namespace Painter {

void GaussianKernel(std::int32_t r, std::uint16_t* weights) {
  const float c = static_cast<float>((r + r) * r);
  const float d = std::sqrt(static_cast<float>(r) * 6.2831855f);
  std::vector<float> w(static_cast<size_t>(2 * r + 1));
  float sum = 0.0f;
  for (std::int32_t i = -r; i <= r; ++i) {
    w[static_cast<size_t>(i + r)] = std::exp(-(static_cast<float>(i * i) / c)) / d;
    sum += w[static_cast<size_t>(i + r)];
  }
  for (std::int32_t k = 0; k <= 2 * r; ++k)
    weights[k] = static_cast<std::uint16_t>(static_cast<std::int32_t>(w[static_cast<size_t>(k)] / sum * 65536.0f));
}

std::int32_t DiscRowHalfWidth(std::int32_t r, std::int32_t k) {
  k = k < 0 ? -k : k;
  if (k > r) return -1;
  std::int32_t m = r;
  // The rim is included: a sample belongs when trunc(sqrt(m^2 + k^2)) <= r.
  while (m > 0 && static_cast<std::int32_t>(std::sqrt(static_cast<float>(m * m + k * k))) > r) --m;
  return m;
}

namespace {

// Columns are processed in tiles so that the per-thread tables stay small.
constexpr std::int32_t kTile = 1024;

// Rows per parallel task. Each task also reads r rows above and below its
// band, so bands grow with the radius; enough of them remain to share out.
std::int32_t BandRows(std::int32_t r, std::int64_t rows) {
  const std::int64_t most = std::max<std::int64_t>(32, rows / 32);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(4 * static_cast<std::int64_t>(r), 32, most));
}

// Calls body(a0, a1) for bands of rows [a0, a1) covering [aLo, aHi), in
// parallel; each band allocates its own scratch, so none outlives the call.
template <typename Body>
void ForEachBand(std::int64_t aLo, std::int64_t aHi, std::int32_t r, const Body& body) {
  const std::int32_t band = BandRows(r, aHi - aLo);
  const std::int64_t bands = (aHi - aLo + band - 1) / band;
  Parallel::For(0, bands, [&](std::int64_t b) {
    const std::int32_t a0 = static_cast<std::int32_t>(aLo + b * band);
    const std::int32_t a1 = static_cast<std::int32_t>(std::min<std::int64_t>(aHi, a0 + static_cast<std::int64_t>(band)));
    body(a0, a1);
  });
}

// Source rows [aLo, aHi) and columns [iLo, iHi), the source grown by g on every
// side, whose destination (at offset) lies inside dst; false when none does.
struct cSourceRange {
  std::int64_t aLo, aHi, iLo, iHi;
};

bool RangeInDestination(const cChannel& dst, const cPoint& offset, const cChannel& src, std::int32_t g,
                        cSourceRange& out) {
  out.aLo = std::max<std::int64_t>(-g, -static_cast<std::int64_t>(offset.y));
  out.aHi = std::min<std::int64_t>(static_cast<std::int64_t>(src.height) + g,
                                   static_cast<std::int64_t>(dst.height) - offset.y);
  out.iLo = std::max<std::int64_t>(-g, -static_cast<std::int64_t>(offset.x));
  out.iHi = std::min<std::int64_t>(static_cast<std::int64_t>(src.width) + g,
                                   static_cast<std::int64_t>(dst.width) - offset.x);
  return out.aLo < out.aHi && out.iLo < out.iHi;
}

enum class Extreme { Max, Min };

// Byte-wise maxima or minima of whole rows, 16 bytes at a time.
template <Extreme kind>
inline void Extreme2(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::int32_t n) {
  std::int32_t x = 0;
#if defined(__SSE2__)
  for (; x + 16 <= n; x += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     kind == Extreme::Max ? _mm_max_epu8(va, vb) : _mm_min_epu8(va, vb));
  }
#endif
  for (; x < n; ++x) out[x] = kind == Extreme::Max ? std::max(a[x], b[x]) : std::min(a[x], b[x]);
}

inline void Max2(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::int32_t n) {
  Extreme2<Extreme::Max>(out, a, b, n);
}
inline void Min2(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, std::int32_t n) {
  Extreme2<Extreme::Min>(out, a, b, n);
}

// m = max(m, a, b)
inline void MaxInto(std::uint8_t* m, const std::uint8_t* a, const std::uint8_t* b, std::int32_t n) {
  std::int32_t x = 0;
#if defined(__SSE2__)
  for (; x + 16 <= n; x += 16) {
    const __m128i ab = _mm_max_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x)));
    __m128i* mp = reinterpret_cast<__m128i*>(m + x);
    _mm_storeu_si128(mp, _mm_max_epu8(_mm_loadu_si128(mp), ab));
  }
#endif
  for (; x < n; ++x) m[x] = std::max(m[x], std::max(a[x], b[x]));
}

// m[j] = max over q of max(lo[q][j], hi[q][j]), 64 columns at a time kept in
// registers across all q.
inline void MaxOfWindows(std::uint8_t* m, const std::uint8_t* const* lo, const std::uint8_t* const* hi,
                         std::int32_t count, std::int32_t n) {
  std::int32_t x = 0;
#if defined(__SSE2__)
  for (; x + 64 <= n; x += 64) {
    __m128i m0 = _mm_setzero_si128(), m1 = m0, m2 = m0, m3 = m0;
    for (std::int32_t q = 0; q < count; ++q) {
      const std::uint8_t* a = lo[q] + x;
      const std::uint8_t* b = hi[q] + x;
      auto ld = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
      m0 = _mm_max_epu8(m0, _mm_max_epu8(ld(a), ld(b)));
      m1 = _mm_max_epu8(m1, _mm_max_epu8(ld(a + 16), ld(b + 16)));
      m2 = _mm_max_epu8(m2, _mm_max_epu8(ld(a + 32), ld(b + 32)));
      m3 = _mm_max_epu8(m3, _mm_max_epu8(ld(a + 48), ld(b + 48)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + x), m0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + x + 16), m1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + x + 32), m2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + x + 48), m3);
  }
#endif
  if (x == n) return;
  std::memset(m + x, 0, static_cast<size_t>(n - x));
  for (std::int32_t q = 0; q < count; ++q) MaxInto(m + x, lo[q] + x, hi[q] + x, n - x);
}

// out[x] = (sum over k of w_k * rows[k][x]) >> 16 for x in [0, n). The sums
// stay below 2^24, so 32-bit lanes hold them; SSE2 multiplies two taps per
// instruction (weights are below 2^15 for every radius >= 1).
void ConvolveTaps(std::uint8_t* out, const std::uint8_t* const* rows, const std::uint16_t* kernel,
                  std::int32_t taps, std::int32_t n) {
  std::int32_t x = 0;
#if defined(__SSE2__)
  bool fits = true;
  for (std::int32_t k = 0; k < taps; ++k) fits &= kernel[k] < 32768;
  const __m128i zero = _mm_setzero_si128();
  for (; fits && x + 16 <= n; x += 16) {
    __m128i acc0 = zero, acc1 = zero, acc2 = zero, acc3 = zero;
    for (std::int32_t k = 0; k < taps; k += 2) {
      const bool pair = k + 1 < taps;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k] + x));
      const __m128i b = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[k + 1] + x)) : zero;
      const std::int32_t w = kernel[k] | (pair ? static_cast<std::int32_t>(kernel[k + 1]) << 16 : 0);
      const __m128i wv = _mm_set1_epi32(w);
      const __m128i alo = _mm_unpacklo_epi8(a, zero), ahi = _mm_unpackhi_epi8(a, zero);
      const __m128i blo = _mm_unpacklo_epi8(b, zero), bhi = _mm_unpackhi_epi8(b, zero);
      acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), wv));
      acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), wv));
      acc2 = _mm_add_epi32(acc2, _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), wv));
      acc3 = _mm_add_epi32(acc3, _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), wv));
    }
    const __m128i lo = _mm_packs_epi32(_mm_srli_epi32(acc0, 16), _mm_srli_epi32(acc1, 16));
    const __m128i hi = _mm_packs_epi32(_mm_srli_epi32(acc2, 16), _mm_srli_epi32(acc3, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < n; ++x) {
    std::uint32_t sum = 0;
    for (std::int32_t k = 0; k < taps; ++k) sum += static_cast<std::uint32_t>(kernel[k]) * rows[k][x];
    out[x] = static_cast<std::uint8_t>(sum >> 16);
  }
}

// Columns [x0, x0 + n) of one row of the horizontal pass:
// T(x) = sum_k w_k S(x - r - ox + k) / 65536, zeros outside the source row.
void BlurRowPassH(std::uint8_t* out, std::int32_t x0, std::int32_t n, const std::uint8_t* src,
                  std::int32_t srcWidth, std::int32_t ox, const std::uint16_t* kernel,
                  std::int32_t r, std::vector<std::uint8_t>& padded,
                  std::vector<const std::uint8_t*>& rows) {
  const std::int32_t padN = n + 2 * r;
  padded.assign(static_cast<size_t>(padN), 0);
  // padded[j] = S(x0 + j - r - ox)
  const std::int64_t shift = static_cast<std::int64_t>(x0) - r - ox;
  const std::int64_t j0 = std::max<std::int64_t>(0, -shift);
  const std::int64_t j1 = std::min<std::int64_t>(padN, static_cast<std::int64_t>(srcWidth) - shift);
  if (j0 < j1) std::memcpy(padded.data() + j0, src + (j0 + shift), static_cast<size_t>(j1 - j0));
  rows.resize(static_cast<size_t>(2 * r + 1));
  for (std::int32_t k = 0; k <= 2 * r; ++k) rows[static_cast<size_t>(k)] = padded.data() + k;
  ConvolveTaps(out, rows.data(), kernel, 2 * r + 1, n);
}

// Columns [x0, x0 + n) of row y of the vertical pass, edge rows of T repeated;
// tRow(t) gives row t of the intermediate at column x0.
template <typename TRow>
void BlurRowPassV(std::uint8_t* out, std::int32_t n, std::int32_t y, std::int32_t height,
                  const TRow& tRow, const std::uint16_t* kernel, std::int32_t r,
                  std::vector<const std::uint8_t*>& rows) {
  rows.resize(static_cast<size_t>(2 * r + 1));
  for (std::int32_t k = 0; k <= 2 * r; ++k)
    rows[static_cast<size_t>(k)] = tRow(std::clamp(y - r + k, 0, height - 1));
  ConvolveTaps(out, rows.data(), kernel, 2 * r + 1, n);
}

// The blur walks strips of this many columns top to bottom, keeping only the
// 2r + 1 rows of the intermediate that the vertical pass needs next.
constexpr std::int32_t kBlurStrip = 512;
// Multiply-adds of one blur task; smaller work stays on the calling thread.
constexpr std::int64_t kBlurWorkPerTask = std::int64_t(1) << 21;

inline std::int32_t FloorLog2(std::int32_t v) {
  std::int32_t l = 0;
  while ((2 << l) <= v) ++l;
  return l;
}

}  // namespace

void cChannel::GaussianBlurFrom(const cPoint& offset, const cChannel& source, std::int32_t radius) {
  if (!data || !source.data) return;
  if (radius <= 0) {
    CopyAt(offset, source);
    return;
  }
  const std::int32_t r = radius;
  std::vector<std::uint16_t> kernel(static_cast<size_t>(2 * r + 1));
  GaussianKernel(r, kernel.data());
  const std::int32_t taps = 2 * r + 1;
  // Tasks are strips of columns cut into bands of rows. A band recomputes the r
  // rows of the intermediate above and below it, so bands are cut only when
  // there are too few strips to share out, and never much thinner than 4r.
  const std::int64_t strips = (width + kBlurStrip - 1) / kBlurStrip;
  const std::int64_t work =
      static_cast<std::int64_t>(width) * height * std::min<std::int64_t>(taps, 1 << 20) * 2;
  const std::int64_t tasks = std::clamp<std::int64_t>(
      work / kBlurWorkPerTask, 1, static_cast<std::int64_t>(Parallel::ThreadCount()) * 4);
  const std::int64_t thinnest = std::max<std::int64_t>(16, 4 * static_cast<std::int64_t>(r));
  const std::int64_t bands = std::clamp<std::int64_t>((tasks + strips - 1) / strips, 1,
                                                      std::max<std::int64_t>(1, height / thinnest));
  Parallel::For(0, strips * bands, [&](std::int64_t task) {
    const std::int32_t x0 = static_cast<std::int32_t>((task % strips) * kBlurStrip);
    const std::int32_t nx = std::min(width - x0, kBlurStrip);
    const std::int64_t b = task / strips;
    const std::int32_t y0 = static_cast<std::int32_t>(b * height / bands);
    const std::int32_t y1 = static_cast<std::int32_t>((b + 1) * height / bands);
    // Row t of the intermediate lives in ring slot t mod (2r + 1).
    std::vector<std::uint8_t> ring(static_cast<size_t>(taps) * static_cast<size_t>(nx));
    auto tRow = [&](std::int32_t t) { return ring.data() + static_cast<std::ptrdiff_t>(t % taps) * nx; };
    std::vector<std::uint8_t> padded;
    std::vector<const std::uint8_t*> rows;
    const std::int32_t first = std::max(0, y0 - r);
    std::int32_t next = first;  // first row of T not yet computed
    // The last row of T computed here that may differ from the row above it
    // (or the first one): rows of T between it and the newest are all alike.
    std::int32_t lastChange = first;
    // Source columns this strip's horizontal pass reads, clipped.
    const std::int64_t c0 = std::max<std::int64_t>(0, std::int64_t(x0) - r - offset.x);
    const std::int64_t c1 = std::min<std::int64_t>(source.width, std::int64_t(x0) + nx + r - offset.x);
    for (std::int32_t y = y0; y < y1; ++y) {
      for (const std::int32_t need = std::min(height - 1, y + r); next <= need; ++next) {
        const std::int64_t sy = static_cast<std::int64_t>(next) - offset.y;
        std::uint8_t* t = tRow(next);
        bool alike = false;  // known to equal the row above, without comparing it
        if (sy < 0 || sy >= source.height) {
          std::memset(t, 0, static_cast<size_t>(nx));
          alike = sy < 0 || sy > source.height;  // the row above is zeros too
        } else if (next > first && sy > 0 && c0 < c1 &&
                   std::memcmp(source.Row(static_cast<std::int32_t>(sy)) + c0,
                               source.Row(static_cast<std::int32_t>(sy - 1)) + c0, static_cast<size_t>(c1 - c0)) == 0) {
          // The same source row gives the same row of T: a feathered
          // rectangle's rows are mostly alike.
          std::memcpy(t, tRow(next - 1), static_cast<size_t>(nx));
          alike = true;
        } else {
          BlurRowPassH(t, x0, nx, source.Row(static_cast<std::int32_t>(sy)), source.width, offset.x,
                       kernel.data(), r, padded, rows);
        }
        if (next > first && !alike) lastChange = next;
      }
      // Row y reads rows y - r .. y + r of T (clamped) and row y - 1 the ones a
      // row higher: when all of them are alike, so are the two results.
      if (y > y0 && lastChange <= std::max(0, y - r - 1)) {
        std::memcpy(Row(y) + x0, Row(y - 1) + x0, static_cast<size_t>(nx));
        continue;
      }
      BlurRowPassV(Row(y) + x0, nx, y, height, tRow, kernel.data(), r, rows);
    }
  });
}

namespace {

// Maxima of one source row segment over power-of-two lengths:
// level l holds max(P[t .. t + 2^l - 1]).
struct SparseRow {
  std::vector<std::uint8_t> levels;  // (levelCount) x n
};

void BuildSparseRow(std::uint8_t* table, std::int32_t n, std::int32_t levelCount) {
  for (std::int32_t l = 1; l < levelCount; ++l) {
    const std::uint8_t* prev = table + static_cast<std::ptrdiff_t>(l - 1) * n;
    std::uint8_t* cur = table + static_cast<std::ptrdiff_t>(l) * n;
    const std::int32_t half = 1 << (l - 1);
    const std::int32_t valid = n - (1 << l) + 1;
    Max2(cur, prev, prev + half, valid);
  }
}

// One band of destination rows of the dilation, for one tile of columns.
// Rows a and columns i are in source coordinates (a in [-r, H + r)).
void DilateRow(cChannel& dst, const cPoint& offset, const cChannel& src, std::int32_t r,
               const std::vector<std::int32_t>& halfWidth, std::int32_t a0, std::int32_t a1,
               std::int32_t i0, std::int32_t i1, std::vector<std::uint8_t>& tables,
               std::vector<std::uint8_t>& acc) {
  const std::int32_t tw = i1 - i0;
  const std::int32_t n = tw + 2 * r;  // padded segment: P[t] = S(i0 - r + t)
  const std::int32_t levelCount = FloorLog2(2 * r + 1) + 1;
  const std::int32_t s0 = std::max(0, a0 - r), s1 = std::min(src.height, a1 + r);
  if (s0 >= s1) {
    for (std::int32_t a = a0; a < a1; ++a) std::memset(dst.Row(offset.y + a) + offset.x + i0, 0, static_cast<size_t>(tw));
    return;
  }
  const std::ptrdiff_t rowSize = static_cast<std::ptrdiff_t>(levelCount) * n;
  tables.resize(static_cast<size_t>(rowSize * (s1 - s0)));
  const std::int32_t c0 = std::max(0, i0 - r), c1 = std::min(src.width, i1 + r);
  for (std::int32_t s = s0; s < s1; ++s) {
    std::uint8_t* tab = tables.data() + rowSize * (s - s0);
    std::memset(tab, 0, static_cast<size_t>(n));
    if (c0 < c1) std::memcpy(tab + (c0 - (i0 - r)), src.Row(s) + c0, static_cast<size_t>(c1 - c0));
    BuildSparseRow(tab, n, levelCount);
  }
  acc.resize(static_cast<size_t>(tw));
  std::vector<const std::uint8_t*> lo, hi;
  lo.reserve(static_cast<size_t>(2 * r + 1));
  hi.reserve(static_cast<size_t>(2 * r + 1));
  for (std::int32_t a = a0; a < a1; ++a) {
    lo.clear();
    hi.clear();
    for (std::int32_t k = -r; k <= r; ++k) {
      const std::int32_t s = a + k;
      if (s < s0 || s >= s1) continue;
      const std::int32_t w = halfWidth[static_cast<size_t>(k < 0 ? -k : k)];
      const std::int32_t l = FloorLog2(2 * w + 1);
      const std::uint8_t* lev = tables.data() + rowSize * (s - s0) + static_cast<std::ptrdiff_t>(l) * n;
      // Window [i - w, i + w] of column i = i0 + j is P[j + r - w .. j + r + w].
      lo.push_back(lev + (r - w));
      hi.push_back(lev + (r + w - (1 << l) + 1));
    }
    std::uint8_t* m = acc.data();
    MaxOfWindows(m, lo.data(), hi.data(), static_cast<std::int32_t>(lo.size()), tw);
    std::memcpy(dst.Row(offset.y + a) + offset.x + i0, m, static_cast<size_t>(tw));
  }
}

}  // namespace

void cChannel::DilateFrom(const cPoint& offset, const cChannel& source, std::int32_t radius) {
  if (!data || !source.data) return;
  if (radius <= 0) {
    CopyAt(offset, source);
    return;
  }
  const std::int32_t r = radius;
  std::vector<std::int32_t> halfWidth(static_cast<size_t>(r + 1));
  for (std::int32_t k = 0; k <= r; ++k) halfWidth[static_cast<size_t>(k)] = DiscRowHalfWidth(r, k);
  // The grown rectangle in source coordinates, cut to this channel.
  cSourceRange range;
  if (!RangeInDestination(*this, offset, source, r, range)) return;
  ForEachBand(range.aLo, range.aHi, r, [&](std::int32_t a0, std::int32_t a1) {
    std::vector<std::uint8_t> tables, acc;
    for (std::int64_t i0 = range.iLo; i0 < range.iHi; i0 += kTile) {
      const std::int32_t i1 = static_cast<std::int32_t>(std::min<std::int64_t>(range.iHi, i0 + kTile));
      DilateRow(*this, offset, source, r, halfWidth, a0, a1, static_cast<std::int32_t>(i0), i1, tables, acc);
    }
  });
}

namespace {

// out[j] = min(in[j .. j + len - 1]) for j in [0, n - len], by blocks of len:
// a suffix minimum g to each block's end and a prefix minimum h from its start.
void RunningMinRow(const std::uint8_t* in, std::int32_t n, std::int32_t len, std::uint8_t* out,
                   std::uint8_t* g, std::uint8_t* h) {
  if (len <= 63) {
    // Short windows: a few shifted passes that vectorise beat the block scans.
    const std::int32_t m = n - len + 1;
    std::memcpy(out, in, static_cast<size_t>(m));
    for (std::int32_t k = 1; k < len; ++k) Min2(out, out, in + k, m);
    return;
  }
  for (std::int32_t b = 0; b < n; b += len) {
    const std::int32_t e = std::min(n, b + len);
    h[b] = in[b];
    for (std::int32_t t = b + 1; t < e; ++t) h[t] = std::min(h[t - 1], in[t]);
    g[e - 1] = in[e - 1];
    for (std::int32_t t = e - 2; t >= b; --t) g[t] = std::min(g[t + 1], in[t]);
  }
  Min2(out, g, h + len - 1, n - len + 1);
}

// One band of source rows [a0, a1) of the erosion for source columns [i0, i1),
// every window inside the source. H holds the horizontal minima of the rows
// [a0 - r, a1 + r) and becomes the vertical prefix minima in place.
void ErodeRow(cChannel& dst, const cPoint& offset, const cChannel& src, std::int32_t r,
              std::int32_t a0, std::int32_t a1, std::int32_t i0, std::int32_t i1,
              std::vector<std::uint8_t>& hmin, std::vector<std::uint8_t>& suffix,
              std::vector<std::uint8_t>& line) {
  const std::int32_t len = 2 * r + 1;
  const std::int32_t tw = i1 - i0;
  const std::int32_t n = tw + 2 * r;
  const std::int32_t rows = (a1 - a0) + 2 * r;
  hmin.resize(static_cast<size_t>(tw) * rows);
  suffix.resize(static_cast<size_t>(tw) * rows);
  line.resize(static_cast<size_t>(2 * n));
  for (std::int32_t t = 0; t < rows; ++t)
    RunningMinRow(src.Row(a0 - r + t) + (i0 - r), n, len, hmin.data() + static_cast<std::ptrdiff_t>(t) * tw,
                  line.data(), line.data() + n);
  auto H = [&](std::int32_t t) { return hmin.data() + static_cast<std::ptrdiff_t>(t) * tw; };
  auto G = [&](std::int32_t t) { return suffix.data() + static_cast<std::ptrdiff_t>(t) * tw; };
  for (std::int32_t b = 0; b < rows; b += len) {
    const std::int32_t e = std::min(rows, b + len);
    std::memcpy(G(e - 1), H(e - 1), static_cast<size_t>(tw));
    for (std::int32_t t = e - 2; t >= b; --t) {
      Min2(G(t), G(t + 1), H(t), tw);
    }
    for (std::int32_t t = b + 1; t < e; ++t) {
      Min2(H(t), H(t - 1), H(t), tw);
    }
  }
  for (std::int32_t a = a0; a < a1; ++a) {
    const std::int32_t t = a - a0;
    Min2(dst.Row(offset.y + a) + offset.x + i0, G(t), H(t + len - 1), tw);
  }
}

}  // namespace

void cChannel::ErodeFrom(const cPoint& offset, const cChannel& source, std::int32_t radius) {
  if (!data || !source.data) return;
  const std::int32_t r = std::max(radius, 0);
  // Source rows and columns whose destination exists.
  cSourceRange range;
  if (!RangeInDestination(*this, offset, source, 0, range)) return;
  const std::int64_t iLo = range.iLo, iHi = range.iHi;
  // Centres whose square lies inside the source; everything else erodes to 0.
  const std::int64_t vLo = std::max<std::int64_t>(iLo, r), vHi = std::min<std::int64_t>(iHi, static_cast<std::int64_t>(source.width) - r);
  ForEachBand(range.aLo, range.aHi, r, [&](std::int32_t a0, std::int32_t a1) {
    const std::int32_t inner0 = std::clamp(a0, r, std::max(r, source.height - r));
    const std::int32_t inner1 = std::clamp(a1, inner0, std::max(inner0, source.height - r));
    for (std::int32_t a = a0; a < a1; ++a) {
      std::uint8_t* row = Row(offset.y + a) + offset.x;
      if (a < inner0 || a >= inner1 || vLo >= vHi) {
        std::memset(row + iLo, 0, static_cast<size_t>(iHi - iLo));
      } else {
        std::memset(row + iLo, 0, static_cast<size_t>(vLo - iLo));
        std::memset(row + vHi, 0, static_cast<size_t>(iHi - vHi));
      }
    }
    if (inner0 >= inner1 || vLo >= vHi) return;
    std::vector<std::uint8_t> hmin, suffix, line;
    for (std::int64_t i0 = vLo; i0 < vHi; i0 += kTile) {
      const std::int32_t i1 = static_cast<std::int32_t>(std::min<std::int64_t>(vHi, i0 + kTile));
      ErodeRow(*this, offset, source, r, inner0, inner1, static_cast<std::int32_t>(i0), i1, hmin, suffix, line);
    }
  });
}

}  // namespace Painter
