// Row-fed area average: each source row is first averaged across (the colour of
// every span, truncated), then weighed into the target rows whose spans hold it,
// as the whole-picture stretch does for an opaque source.
#include "raster/area_shrink_rows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Painter {

bool cAreaShrinkRows::Begin(cPicture& target, std::int32_t sourceWidth, std::int32_t sourceHeight) {
  m_target = nullptr;
  if (!target.pixels || target.format != Argb32 || !Handles(sourceWidth, sourceHeight, target.width, target.height))
    return false;
  const std::int32_t dw = target.width, dh = target.height;
  m_sw = sourceWidth;
  m_sh = sourceHeight;
  m_nextRow = 0;
  m_nextOut = 0;
  m_across.clear();
  m_down.clear();
  if (dw < sourceWidth)
    for (std::int32_t i = 0; i < dw; ++i) m_across.push_back(MakeShrinkSpan(i, sourceWidth, dw));
  if (dh < sourceHeight)
    for (std::int32_t j = 0; j < dh; ++j) m_down.push_back(MakeShrinkSpan(j, sourceHeight, dh));
  m_row.assign(std::size_t(dw) * 3, 0);
  for (auto& row : m_rows4) row.assign(std::size_t(dw) * 3 + 1, 0);
  for (auto& sums : m_sums) sums.assign(m_down.empty() ? 0 : std::size_t(dw) * 3, 0);
  target.MakeWritable();
  m_target = &target;
  return true;
}

void cAreaShrinkRows::Across(const std::uint8_t* row, int bpp) {
  const std::int32_t dw = m_target->width;
  std::uint32_t* out = m_row.data();
  if (m_across.empty()) {
    for (std::int32_t i = 0; i < dw; ++i, row += bpp, out += 3) {
      out[0] = row[0];
      out[1] = row[1];
      out[2] = row[2];
    }
    return;
  }
  for (const cShrinkSpan& sp : m_across) {
    const std::uint8_t* p = row + std::ptrdiff_t(sp.first) * bpp;
    std::uint32_t c0, c1, c2;
    if (sp.first == sp.last) {
      c0 = sp.wFirst * p[0];
      c1 = sp.wFirst * p[1];
      c2 = sp.wFirst * p[2];
    } else {
      // Whole pixels in the middle weigh 256 each: summed first, then scaled.
      std::uint32_t m0 = 0, m1 = 0, m2 = 0;
      const std::uint8_t* q = p + bpp;
      for (std::int32_t k = sp.first + 1; k < sp.last; ++k, q += bpp) {
        m0 += q[0];
        m1 += q[1];
        m2 += q[2];
      }
      c0 = sp.wFirst * p[0] + (m0 << 8) + sp.wLast * q[0];
      c1 = sp.wFirst * p[1] + (m1 << 8) + sp.wLast * q[1];
      c2 = sp.wFirst * p[2] + (m2 << 8) + sp.wLast * q[2];
    }
    out[0] = sp.byLength.Divide(c0);
    out[1] = sp.byLength.Divide(c1);
    out[2] = sp.byLength.Divide(c2);
    out += 3;
  }
}

#if defined(__SSE2__)
namespace {

// n / d truncated in each 32-bit lane, with cExactDivisor's 64-bit multiplier m
// (d > 1): (n m) >> 64 as (n mHigh + (n mLow >> 32)) >> 32.
inline __m128i DivideLanes(__m128i n, __m128i mLow, __m128i mHigh) {
  const __m128i odd = _mm_srli_epi64(n, 32);
  const __m128i even = _mm_srli_epi64(
      _mm_add_epi64(_mm_mul_epu32(n, mHigh), _mm_srli_epi64(_mm_mul_epu32(n, mLow), 32)), 32);
  const __m128i oddQ = _mm_srli_epi64(
      _mm_add_epi64(_mm_mul_epu32(odd, mHigh), _mm_srli_epi64(_mm_mul_epu32(odd, mLow), 32)), 32);
  return _mm_or_si128(even, _mm_slli_epi64(oddQ, 32));
}

}  // namespace
#endif

// Rows in the lanes: the four rows' bytes are interleaved once, so one load holds a
// pixel's channels for all four and every span's weights and divisor serve four
// rows at a time. The sums are the scalar loop's, exactly (integers in another order).
void cAreaShrinkRows::Across4(const std::uint8_t* const* rows, int bpp) {
#if defined(__SSE2__)
  const std::size_t bytes = std::size_t(m_sw) * std::size_t(bpp);
  m_interleaved.resize(bytes * 4 + 16);  // a load of the last pixel reads 16
  std::uint8_t* to = m_interleaved.data();
  std::size_t j = 0;
  for (; j + 16 <= bytes; j += 16, to += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[0] + j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[1] + j));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[2] + j));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[3] + j));
    const __m128i abLow = _mm_unpacklo_epi8(a, b), cdLow = _mm_unpacklo_epi8(c, d);
    const __m128i abHigh = _mm_unpackhi_epi8(a, b), cdHigh = _mm_unpackhi_epi8(c, d);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi16(abLow, cdLow));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_unpackhi_epi16(abLow, cdLow));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), _mm_unpacklo_epi16(abHigh, cdHigh));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 48), _mm_unpackhi_epi16(abHigh, cdHigh));
  }
  for (; j < bytes; ++j, to += 4)
    for (int r = 0; r < 4; ++r) to[r] = rows[r][j];

  const __m128i zero = _mm_setzero_si128();
  const std::uint8_t* base = m_interleaved.data();
  std::uint32_t* out[4] = {m_rows4[0].data(), m_rows4[1].data(), m_rows4[2].data(), m_rows4[3].data()};
  for (const cShrinkSpan& sp : m_across) {
    // Channels 0 and 1, then 2 (and what follows), of the four rows at pixel k.
    auto pixel = [&](std::int32_t k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + std::size_t(k) * std::size_t(bpp) * 4));
    };
    __m128i sum0 = zero, sum1 = zero, sum2 = zero;  // channel 0, 1, 2 of rows 0..3
    // The pixels between the ends weigh 256 each: summed plain, then shifted.
    for (std::int32_t k = sp.first + 1; k < sp.last; ++k) {
      const __m128i v = pixel(k);
      const __m128i low = _mm_unpacklo_epi8(v, zero);
      sum0 = _mm_add_epi32(sum0, _mm_unpacklo_epi16(low, zero));
      sum1 = _mm_add_epi32(sum1, _mm_unpackhi_epi16(low, zero));
      sum2 = _mm_add_epi32(sum2, _mm_unpacklo_epi16(_mm_unpackhi_epi8(v, zero), zero));
    }
    sum0 = _mm_slli_epi32(sum0, 8);
    sum1 = _mm_slli_epi32(sum1, 8);
    sum2 = _mm_slli_epi32(sum2, 8);
    // The ends with their weights (one pixel: its length); w p <= 65280 fits 16 bits.
    auto weigh = [&](std::int32_t k, std::uint32_t w) {
      const __m128i weight = _mm_set1_epi16(std::int16_t(w));
      const __m128i v = pixel(k);
      const __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), weight);
      const __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), weight);
      sum0 = _mm_add_epi32(sum0, _mm_unpacklo_epi16(low, zero));
      sum1 = _mm_add_epi32(sum1, _mm_unpackhi_epi16(low, zero));
      sum2 = _mm_add_epi32(sum2, _mm_unpacklo_epi16(high, zero));
    };
    weigh(sp.first, sp.wFirst);
    if (sp.last != sp.first) weigh(sp.last, sp.wLast);
    const std::uint64_t m = sp.byLength.Multiplier();
    __m128i q0 = sum0, q1 = sum1, q2 = sum2;
    if (sp.byLength.Divisor() > 1) {
      const __m128i mLow = _mm_set1_epi32(std::int32_t(std::uint32_t(m)));
      const __m128i mHigh = _mm_set1_epi32(std::int32_t(std::uint32_t(m >> 32)));
      q0 = DivideLanes(sum0, mLow, mHigh);
      q1 = DivideLanes(sum1, mLow, mHigh);
      q2 = DivideLanes(sum2, mLow, mHigh);
    }
    // Lanes to rows: each row's three values stored at once (the fourth is the next
    // span's first, written over after).
    const __m128i t0 = _mm_unpacklo_epi32(q0, q1), t1 = _mm_unpacklo_epi32(q2, zero);
    const __m128i t2 = _mm_unpackhi_epi32(q0, q1), t3 = _mm_unpackhi_epi32(q2, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[0]), _mm_unpacklo_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[1]), _mm_unpackhi_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[2]), _mm_unpacklo_epi64(t2, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[3]), _mm_unpackhi_epi64(t2, t3));
    for (auto& o : out) o += 3;
  }
#else
  (void)rows;
  (void)bpp;
#endif
}

void cAreaShrinkRows::Emit(std::int32_t j, const std::uint32_t* colours) {
  std::uint8_t* px = m_target->Row(j);
  const std::int32_t dw = m_target->width;
  if (m_down.empty()) {
    for (std::int32_t i = 0; i < dw; ++i, px += 4, colours += 3)
      StorePixel(px, 0xFF000000u | colours[2] << 16 | colours[1] << 8 | colours[0]);
    return;
  }
  const cExactDivisor& by = m_down[std::size_t(j)].byLength;
  for (std::int32_t i = 0; i < dw; ++i, px += 4, colours += 3)
    StorePixel(px, 0xFF000000u | by.Divide(colours[2]) << 16 | by.Divide(colours[1]) << 8 | by.Divide(colours[0]));
}

void cAreaShrinkRows::AddRows(const std::uint8_t* const* rows, std::int32_t count, int bpp) {
  if (!m_target) return;
  for (std::int32_t k = 0; k < count && m_nextRow < m_sh;) {
    const std::int32_t r = m_nextRow;
    if (m_down.empty()) {
      // One target row a source row: nothing to sum down.
      Across(rows[k], bpp);
      Emit(r, m_row.data());
      m_nextOut = r + 1;
      ++k, ++m_nextRow;
      continue;
    }
#if defined(__SSE2__)
    // While shrinking every row is held by a span: four at a time across.
    if (simd && !m_across.empty() && count - k >= 4 && m_sh - r >= 4) {
      Across4(rows + k, bpp);
      for (int i = 0; i < 4; ++i) Down(r + i, m_rows4[i].data());
      k += 4, m_nextRow += 4;
      continue;
    }
#endif
    // A row no open span holds yet (never while shrinking): skipped unread.
    if (m_nextOut < std::int32_t(m_down.size()) && m_down[std::size_t(m_nextOut)].first <= r) {
      Across(rows[k], bpp);
      Down(r, m_row.data());
    }
    ++k, ++m_nextRow;
  }
}

void cAreaShrinkRows::Down(std::int32_t r, const std::uint32_t* h) {
  const std::size_t n = std::size_t(m_target->width) * 3;
  // The spans holding this row are consecutive: the last of one target row and
  // the first of the next may share it.
  for (std::int32_t j = m_nextOut; j < std::int32_t(m_down.size()) && m_down[std::size_t(j)].first <= r; ++j) {
    const cShrinkSpan& sp = m_down[std::size_t(j)];
    const std::uint32_t o = r == sp.first ? sp.wFirst : (r == sp.last ? sp.wLast : 256);
    std::uint32_t* sums = m_sums[j & 1].data();
    if (r == sp.first) std::fill(sums, sums + n, 0u);
    std::size_t i = 0;
#if defined(__SSE2__)
    if (simd) {
      // h is at most 255 and o at most 256: as 16-bit halves [h, 0] and [o, 0],
      // pmaddwd gives o h whole.
      const __m128i weight = _mm_set1_epi32(std::int32_t(o));
      for (; i + 4 <= n; i += 4) {
        const __m128i sum = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + i));
        const __m128i add = _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), weight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + i), _mm_add_epi32(sum, add));
      }
    }
#endif
    for (; i < n; ++i) sums[i] += o * h[i];
    if (r == sp.last) {
      Emit(j, sums);
      m_nextOut = j + 1;
    }
  }
}

}  // namespace Painter
