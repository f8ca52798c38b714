/*
 * Changes hue, saturation and brightness, or the balance of red, green and blue, one pixel at a
 * time from that pixel's own value. Both filters take a clamped copy of their parameters at the
 * start of a run and turn it into lookup tables before touching any row. For hue and saturation,
 * rows go through cFastAdjust in chunks: bytes to hue, saturation and lightness, then back to
 * bytes through a table indexed by starting hue, or by lightness when colorizing. The scalar, SSE2
 * and AVX2 routines are three forms of the same integer arithmetic, so a change to one has to be
 * made in the others. Colour balance reduces to one 256-entry table per channel, built from
 * weights computed in the constructor.
 */
#include "filters/hue_balance_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

#include "filters/core/pixel_rows.h"
#include "raster/exact_divide.h"

namespace Morlaven {

// --- hue/saturation ---

std::span<const cParam<cHSBAdjustFilter>> cHSBAdjustFilter::Parameters() {
  using F = cHSBAdjustFilter;
  // The numbers after each accessor are the first record, the record count, the limits and the
  // preset values. The three names hue, saturation and brightness appear twice because the preset
  // values differ: kKeep makes the middle preset pass over records 1 to 6. The table is static
  // because the returned span points into it.
  static const cParam<F> table[] = {
      // Record 0 is the master; the sample preset resets it alone.
      {"hue", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].hue; }, 0, 1, -180,
       180, 0, 0, 0},
      {"saturation", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].saturation; },
       0, 1, -100, 100, 0, 0, 0},
      {"brightness", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].brightness; },
       0, 1, -100, 100, 0, 0, 0},
      {"hue", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].hue; }, 1, 6, -180,
       180, 0, kKeep, 0},
      {"saturation", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].saturation; },
       1, 6, -100, 100, 0, kKeep, 0},
      {"brightness", ParamKind::Int, [](F& f, int i) -> void* { return &f.ranges[i].brightness; },
       1, 6, -100, 100, 0, kKeep, 0},
      {"colorize", ParamKind::Bool, [](F& f, int) -> void* { return &f.colorize; }, 0, 1, 0, 0, 0,
       kKeep, kKeep},
      {"colorizeHue", ParamKind::Int, [](F& f, int) -> void* { return &f.colorizeHue; }, 0, 1, 0,
       360, 0, kKeep, kKeep},
      {"colorizeSaturation", ParamKind::Int,
       [](F& f, int) -> void* { return &f.colorizeSaturation; }, 0, 1, 0, 100, 0, kKeep, kKeep},
      {"colorizeBrightness", ParamKind::Int,
       [](F& f, int) -> void* { return &f.colorizeBrightness; }, 0, 1, -100, 100, 0, kKeep, kKeep},
  };
  return table;
}

cHSBAdjustFilter::cHSBAdjustFilter() {
  // The record number is not in the parameter table, so no preset writes it; it has to be set
  // here.
  for (int i = 0; i < 7; ++i) ranges[i].range = i;
  WriteParameters(Preset::Constructed);
}

namespace {

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Circular distance in degrees between two hues.
inline int HueDistance(int a, int b) {
  // Going the short way round matters near 0: for 350 and 60 the difference is 290, so the
  // distance is 70. A centre of 360 works like 0, which lets record 6 cover the reds: 10 against
  // 360 gives 350, then 10.
  const int d = std::abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

// n / d truncated toward zero for d in 1..510, through reciprocals: the
// conversions below divide twice per pixel by such values.
class cDivisors {
 public:
  cDivisors() {
    // Entry 0 gets no reciprocal, so callers must rule out a zero divisor first; ToHsl does so by
    // returning early for greys.
    for (std::uint32_t d = 1; d < 511; ++d) divisors_[d] = Painter::cExactDivisor(d);
  }
  int Divide(int n, int d) const {
    // The reciprocal works on unsigned values, so the magnitude is divided and the sign put back.
    // That truncates toward zero as the C++ operator does: -7 / 2 gives -3, not -4.
    const std::uint32_t q = divisors_[d].Divide(static_cast<std::uint32_t>(n < 0 ? -n : n));
    return n < 0 ? -static_cast<int>(q) : static_cast<int>(q);
  }

 private:
  Painter::cExactDivisor divisors_[511];
};

const cDivisors& Divisors() {
  // The 510 reciprocals are computed at the first call and shared by later runs; C++ guarantees
  // that a local static is initialised once even with several threads.
  static const cDivisors divisors;
  return divisors;
}

// Painter::RGBToHSL and Painter::HSLToRGB, inlined with reciprocal division;
// the results are the same to the bit (the tests compare them).
struct cHsl {
  int h, s, l;
};

// Returns h in 0..359 and s and l in 0..255. For r 200, g 100, b 50: l = 125, d = 150, t = 250, s
// = 255 * 150 / 250 = 153 and h = 50 * 60 / 150 = 20.
inline cHsl ToHsl(int r, int g, int b, const cDivisors& div) {
  const int max = std::max({r, g, b}), min = std::min({r, g, b});
  const int l = (max + min) / 2;
  // Greys must leave here: d would be 0 below, and for black or white t would be 0 too.
  if (max == min) return {0, 0, l};
  const int d = max - min;
  int t = max + min;
  // After this t lies in 1..257 and is never smaller than d, so s stays within 0..255 and the byte
  // cast loses nothing.
  if (l > 128) t = 510 - t;
  const int s = static_cast<std::uint8_t>(div.Divide(255 * d, t));
  int h;
  // Only the red sector can go negative, hence the 360 there: r 200, g 50, b 100 gives -50 * 60 /
  // 150 = -20, which becomes 340. The green sector yields 60..180 and the blue one 180..300.
  if (r == max)
    h = (div.Divide((g - b) * 60, d) + 360) % 360;
  else if (g == max)
    h = div.Divide((b - r) * 60, d) + 120;
  else
    h = div.Divide((r - g) * 60, d) + 240;
  return {h, s, l};
}

// One channel as a function of hue: it climbs from m1 to m2 over 0..60, stays at m2 up to 180,
// falls back until 240 and rests at m1 for the remainder. The wrap is done once, so h must lie
// within one turn of 0..360; callers pass a hue below 360 shifted by at most 120.
inline int HueToChannel(int m1, int m2, int h) {
  if (h > 360)
    h -= 360;
  else if (h < 0)
    h += 360;
  if (h < 60) return m1 + (m2 - m1) * h / 60;
  if (h < 180) return m2;
  if (h >= 240) return m1;
  return m1 + (m2 - m1) * (240 - h) / 60;
}

inline void FromHsl(const cHsl& c, std::uint8_t* out, std::uint8_t alpha) {
  const int s = c.s, l = c.l;
  if (s == 0) {
    out[0] = out[1] = out[2] = static_cast<std::uint8_t>(l);
  } else {
    // m2 is the largest channel and m1 the smallest, placed evenly around l. With h 20, s 153, l
    // 125: m2 = 408 * 125 / 255 = 200 and m1 = 50, so red (hue 140) is 200, green (20) is 50 + 150
    // * 20 / 60 = 100 and blue (-100, wrapped to 260) is 50.
    const int m2 = l > 127 ? s + l - s * l / 255 : (s + 255) * l / 255;
    const int m1 = 2 * l - m2;
    // The remainder matters for colorizing, where the hue may be 360; it becomes 0, and the shifts
    // by 120 then need a single wrap.
    const int h = static_cast<std::int16_t>(c.h) % 360;  // sign kept
    out[2] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h + 120));
    out[1] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h));
    out[0] = static_cast<std::uint8_t>(HueToChannel(m1, m2, h - 120));
  }
  out[3] = alpha;
}

// The run's parameters, with the records that change nothing left out.
struct cAdjustment {
  // Dropping a record of three zeros is exact, since it would add 0 to values already in range.
  // Records stay in ascending order, which matters because a range sees the hue left by those
  // before it. The parameters are held by reference and must outlive this object.
  explicit cAdjustment(const cHSBAdjustFilter& p) : p(p) {
    for (int k = 1; k <= 6; ++k) {
      const auto& r = p.ranges[k];
      if (r.hue != 0 || r.saturation != 0 || r.brightness != 0) active[count++] = k;
    }
  }
  const cHSBAdjustFilter& p;
  int active[6] = {};
  int count = 0;
};

// Adjusts one B, G, R, A pixel and keeps its alpha. The tables of cFastAdjust have to reproduce
// this arithmetic, including the order of ranges first and master last.
void AdjustPixel(const cAdjustment& a, const cDivisors& div, std::uint8_t* t,
                 const std::uint8_t* s) {
  // A fully transparent pixel comes out as four zero bytes, whatever colour it carried; the row
  // routines keep the same rule.
  if (s[3] == 0) {
    t[0] = t[1] = t[2] = t[3] = 0;
    return;
  }
  const cHSBAdjustFilter& p = a.p;
  cHsl c = ToHsl(s[2], s[1], s[0], div);
  if (p.colorize) {
    c.h = static_cast<std::int16_t>(p.colorizeHue);
    // The percentage is scaled to 0..255 with truncation, so 50 becomes 127. Brightness is not
    // scaled: it is added directly to the lightness.
    c.s = static_cast<std::uint8_t>(p.colorizeSaturation * 255 / 100);
    c.l = Clamp255(c.l + p.colorizeBrightness);
  } else {
    for (int i = 0; i < a.count; ++i) {
      const int k = a.active[i];
      const auto& r = p.ranges[k];
      // The range acts on hues near its own centre (not on every pixel when
      // its hue shift is 0).
      const int d = HueDistance(c.h, 60 * k);
      if (d < 60) {
        // The hue shift fades linearly with distance, while saturation and brightness apply in
        // full anywhere inside the 60 degrees. For hue 30, record 1 (centre 60) and a shift of 40:
        // d = 30, so 30 * 40 / 60 = 20 and the hue becomes 50. Adding 360 keeps the operand of the
        // remainder from going negative for shifts down to -180.
        c.h = ((60 - d) * r.hue / 60 + c.h + 360) % 360;
        c.s = Clamp255(c.s + r.saturation);
        c.l = Clamp255(c.l + r.brightness);
      }
    }
    const auto& m = p.ranges[0];
    c.h = (c.h + m.hue + 360) % 360;
    c.s = Clamp255(c.s + m.saturation);
    c.l = Clamp255(c.l + m.brightness);
  }
  FromHsl(c, t, s[3]);
}

// The fast path. Away from alpha 0 the result depends on R, G, B alone, and
// everything after the conversion to hue, saturation and lightness depends on
// the starting hue through tables of 360 entries:
// - the ranges and the master change the hue the same way for every pixel of
//   that hue, and which ranges act depends on that hue alone;
// - the clamped additions they make to S (and L) compose to one
//   clamp(x + add, lo, hi): clamp(clamp(x + a, lo, hi) + b, 0, 255) is
//   clamp(x + a + b, clamp(lo + b), clamp(hi + b));
// - each channel back from HSL is p + (q - p) w / 60 with w = HueToChannel(0,
//   60, hue +120 / 0 / -120) (q >= p always, so the truncation agrees), and
//   S = 0 gives q = p = L, the grey, with no test.
// With colorize the result depends on L alone: one table of 256 colours.
struct cClampAdd {
  int add = 0, lo = 0, hi = 255;
  // Appends one more clamped addition. The limits must move along, because a clamp in the middle
  // loses information: +100 then -100 gives add 0, lo 0, hi 155, so 200 ends at 155, just as 200,
  // 255, 155 does step by step.
  void Then(int b) {
    add += b;
    lo = Clamp255(lo + b);
    hi = Clamp255(hi + b);
  }
};

// One 16-byte row per starting hue, read eight at a time and transposed; the
// clamp limits share a field, low byte lo and high byte hi.
struct alignas(16) cHueStep {
  // The eight 16-bit fields fill exactly 16 bytes, and the vector code relies on their order and
  // on the alignment. With hi at 128 or more the packed limits are negative as int16, so readers
  // must treat them as unsigned.
  std::int16_t sAdd, sLimits, lAdd, lLimits, wRed, wGreen, wBlue, pad;
};

// Holds the tables for one run. The constructor fills either the lightness table or the hue table,
// depending on colorize, and Row must then read that same one.
class cFastAdjust {
 public:
  cFastAdjust(const cAdjustment& a, const cDivisors& div) {
    const cHSBAdjustFilter& p = a.p;
    colorize_ = p.colorize;
    if (colorize_) {
      // A grey of lightness l has lightness l; only L reaches the result.
      for (int l = 0; l < 256; ++l) {
        // Alpha 255 keeps AdjustPixel out of its transparent branch. The three colour bytes alone
        // are stored, as Finish adds the alpha of the real pixel.
        const std::uint8_t g = static_cast<std::uint8_t>(l), src[4] = {g, g, g, 255};
        std::uint8_t out[4];
        AdjustPixel(a, div, out, src);
        byLightness_[l] = out[0] | out[1] << 8 | out[2] << 16;
      }
      return;
    }
    // The table is indexed by the hue before any adjustment, while h follows the hue as the ranges
    // move it, so a shift by one range can bring a later range into or out of reach.
    for (int h0 = 0; h0 < 360; ++h0) {
      int h = h0;
      cClampAdd sat, light;
      for (int i = 0; i < a.count; ++i) {
        const auto& r = p.ranges[a.active[i]];
        const int d = HueDistance(h, 60 * a.active[i]);
        if (d < 60) {
          h = ((60 - d) * r.hue / 60 + h + 360) % 360;
          sat.Then(r.saturation);
          light.Then(r.brightness);
        }
      }
      h = (h + p.ranges[0].hue + 360) % 360;
      sat.Then(p.ranges[0].saturation);
      light.Then(p.ranges[0].brightness);
      cHueStep& e = steps_[h0];
      // At most seven additions of up to 100 each are summed, so the total and the later sum with
      // a byte fit 16 bits easily.
      e.sAdd = static_cast<std::int16_t>(sat.add);
      e.sLimits = static_cast<std::int16_t>(sat.lo | sat.hi << 8);
      e.lAdd = static_cast<std::int16_t>(light.add);
      e.lLimits = static_cast<std::int16_t>(light.lo | light.hi << 8);
      // Run on 0 and 60, HueToChannel yields a weight in 0..60, exact because 60 * h / 60 has no
      // remainder. FromHsl, FromHsl8 and Channel16 scale it to the pixel's own p and q.
      e.wRed = static_cast<std::int16_t>(HueToChannel(0, 60, h + 120));
      e.wGreen = static_cast<std::int16_t>(HueToChannel(0, 60, h));
      e.wBlue = static_cast<std::int16_t>(HueToChannel(0, 60, h - 120));
    }
  }

  // Works through the row in chunks of 256 pixels so that the intermediate values fit small arrays
  // on the stack. For w = 300 the chunks hold 256 and 44 pixels; of the 44, 40 go through the
  // eight-wide steps and 4 through the tail and Finish.
  void Row(std::uint8_t* t, const std::uint8_t* s, std::int32_t w) const {
    if (avx2_) return RowAvx2(t, s, w);
    alignas(16) std::int16_t hue[kChunk], sat[kChunk], light[kChunk];
    for (std::int32_t x0 = 0; x0 < w; x0 += kChunk) {
      const int n = std::min<std::int32_t>(kChunk, w - x0);
      const std::uint8_t* src = s + 4 * x0;
      int x = 0;
      for (; x + 8 <= n; x += 8) ToHsl8(src + 4 * x, hue + x, sat + x, light + x);
      if (x < n) {
        // ToHsl8 reads 32 bytes whatever is left, so the last pixels are copied out to avoid
        // reading past the row. It also writes eight values per array, which still fits because
        // kChunk is a multiple of 8; the surplus ones are ignored by Finish.
        alignas(16) std::uint8_t tail[32] = {};
        std::memcpy(tail, src + 4 * x, 4 * static_cast<std::size_t>(n - x));
        ToHsl8(tail, hue + x, sat + x, light + x);
      }
      std::uint8_t* dst = t + 4 * x0;
      x = 0;
      // When colorizing, x stays 0 and Finish does the whole chunk by lookup, as the hue table is
      // not filled then.
      if (!colorize_)
        for (; x + 8 <= n; x += 8) FromHsl8(src + 4 * x, hue + x, sat + x, light + x, dst + 4 * x);
      Finish(x, n, src, dst, hue, sat, light);
    }
  }

 private:
  static constexpr int kChunk = 256;

  // The pixels from x to n one at a time.
  void Finish(int x, int n, const std::uint8_t* src, std::uint8_t* dst, const std::int16_t* hue,
              const std::int16_t* sat, const std::int16_t* light) const {
    // This must give the same bytes as the vector routines, since the same colour may fall in
    // either part of a row. The packed value has blue in its lowest byte, matching the B, G, R, A
    // order in memory on x86.
    for (; x < n; ++x) {
      const std::uint32_t alpha = src[4 * x + 3];
      const std::uint32_t c = colorize_ ? byLightness_[light[x]] : FromHsl(hue[x], sat[x], light[x]);
      const std::uint32_t out = alpha == 0 ? 0 : alpha << 24 | c;
      std::memcpy(dst + 4 * x, &out, 4);
    }
  }

  // Row with the same steps in AVX2: the conversion 8 pixels at a time in
  // 32-bit lanes, the way back 16 at a time in 16-bit lanes.
  __attribute__((target("avx2"))) void RowAvx2(std::uint8_t* t, const std::uint8_t* s,
                                               std::int32_t w) const {
    // The target attribute lets these functions use AVX2 whatever the build flags, so they may be
    // entered only behind the avx2_ test in Row.
    alignas(32) std::int16_t hue[kChunk], sat[kChunk], light[kChunk];
    for (std::int32_t x0 = 0; x0 < w; x0 += kChunk) {
      const int n = std::min<std::int32_t>(kChunk, w - x0);
      const std::uint8_t* src = s + 4 * x0;
      int x = 0;
      for (; x + 8 <= n; x += 8) ToHsl8Avx2(src + 4 * x, hue + x, sat + x, light + x);
      if (x < n) {
        alignas(32) std::uint8_t tail[32] = {};
        std::memcpy(tail, src + 4 * x, 4 * static_cast<std::size_t>(n - x));
        ToHsl8Avx2(tail, hue + x, sat + x, light + x);
      }
      std::uint8_t* dst = t + 4 * x0;
      x = 0;
      if (!colorize_) {
        // The step down runs 16, 8, 1: a chunk of 44 pixels takes two rounds of 16, one of 8
        // through the SSE2 routine and 4 single pixels.
        for (; x + 16 <= n; x += 16)
          FromHsl16Avx2(steps_, src + 4 * x, hue + x, sat + x, light + x, dst + 4 * x);
        for (; x + 8 <= n; x += 8) FromHsl8(src + 4 * x, hue + x, sat + x, light + x, dst + 4 * x);
      }
      Finish(x, n, src, dst, hue, sat, light);
    }
  }

  __attribute__((target("avx2"))) static __m256i Select(__m256i mask, __m256i a, __m256i b) {
    // blendv takes its second operand where the mask is set, hence the swapped arguments.
    return _mm256_blendv_epi8(b, a, mask);
  }

  // trunc(n x factor / d) in 8 lanes, as Quotient.
  __attribute__((target("avx2"))) static __m256i Quotient(__m256i n, __m256i d, float factor) {
    // The largest product is 255 * 255 = 65025, well within the 24 bits a float holds exactly, so
    // the division is the one inexact step.
    const __m256 q = _mm256_div_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(n), _mm256_set1_ps(factor)),
                                   _mm256_cvtepi32_ps(d));
    return _mm256_cvttps_epi32(q);
  }

  __attribute__((target("avx2"))) static void Store8(std::int16_t* to, __m256i v) {
    // Both halves are extracted before packing because a 256-bit pack would interleave them. The
    // destination must be 16-byte aligned, which holds as long as x is a multiple of 8.
    _mm_store_si128(reinterpret_cast<__m128i*>(to),
                    _mm_packs_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1)));
  }

  // ToHsl8 in eight 32-bit lanes: the same selects and the same single
  // precision quotients.
  __attribute__((target("avx2"))) static void ToHsl8Avx2(const std::uint8_t* px, std::int16_t* hue,
                                                          std::int16_t* sat, std::int16_t* light) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i b = _mm256_and_si256(c, byte);
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(c, 8), byte);
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(c, 16), byte);
    const __m256i max = _mm256_max_epi32(r, _mm256_max_epi32(g, b));
    const __m256i min = _mm256_min_epi32(r, _mm256_min_epi32(g, b));
    const __m256i sum = _mm256_add_epi32(max, min), d = _mm256_sub_epi32(max, min);
    const __m256i l = _mm256_srli_epi32(sum, 1);
    const __m256i high = _mm256_cmpgt_epi32(l, _mm256_set1_epi32(128));
    const __m256i t = Select(high, _mm256_sub_epi32(_mm256_set1_epi32(510), sum), sum);
    // Red wins a tie, then green.
    const __m256i isRed = _mm256_cmpeq_epi32(r, max);
    const __m256i isGreen = _mm256_andnot_si256(isRed, _mm256_cmpeq_epi32(g, max));
    const __m256i num = Select(isRed, _mm256_sub_epi32(g, b),
                               Select(isGreen, _mm256_sub_epi32(b, r), _mm256_sub_epi32(r, g)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i base = Select(isRed, zero,
                                Select(isGreen, _mm256_set1_epi32(120), _mm256_set1_epi32(240)));
    const __m256i s = Quotient(d, t, 255.0f);
    __m256i h = _mm256_add_epi32(Quotient(num, d, 60.0f), base);
    // A negative hue can come only from the red sector, where base is 0; adding 360 there matches
    // the remainder in ToHsl.
    h = _mm256_add_epi32(h, _mm256_and_si256(_mm256_cmpgt_epi32(zero, h), _mm256_set1_epi32(360)));
    // Greys: hue and saturation 0 (their quotients were 0 / 0).
    const __m256i grey = _mm256_cmpeq_epi32(d, zero);
    Store8(hue, _mm256_andnot_si256(grey, h));
    Store8(sat, _mm256_andnot_si256(grey, s));
    Store8(light, l);
  }

  // FromHsl8 for 16 pixels: pixels 0-7 in the low halves, 8-15 in the high
  // halves, so the same in-lane transposes and 16-bit steps serve.
  __attribute__((target("avx2"))) static void FromHsl16Avx2(const cHueStep* steps,
                                                             const std::uint8_t* px,
                                                             const std::int16_t* hue,
                                                             const std::int16_t* sat,
                                                             const std::int16_t* light,
                                                             std::uint8_t* out) {
    const __m256i e0 = Steps2(steps, hue, 0), e1 = Steps2(steps, hue, 1);
    const __m256i e2 = Steps2(steps, hue, 2), e3 = Steps2(steps, hue, 3);
    const __m256i e4 = Steps2(steps, hue, 4), e5 = Steps2(steps, hue, 5);
    const __m256i e6 = Steps2(steps, hue, 6), e7 = Steps2(steps, hue, 7);
    // Three rounds of unpacking, by 16, 32 and 64 bits, turn eight table rows per half into one
    // register per field. The names below follow the field order of cHueStep, so reordering the
    // struct breaks this; the padding column is not extracted.
    const __m256i t0 = _mm256_unpacklo_epi16(e0, e1), t1 = _mm256_unpackhi_epi16(e0, e1);
    const __m256i t2 = _mm256_unpacklo_epi16(e2, e3), t3 = _mm256_unpackhi_epi16(e2, e3);
    const __m256i t4 = _mm256_unpacklo_epi16(e4, e5), t5 = _mm256_unpackhi_epi16(e4, e5);
    const __m256i t6 = _mm256_unpacklo_epi16(e6, e7), t7 = _mm256_unpackhi_epi16(e6, e7);
    const __m256i u0 = _mm256_unpacklo_epi32(t0, t2), u1 = _mm256_unpackhi_epi32(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi32(t1, t3), u3 = _mm256_unpackhi_epi32(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi32(t4, t6), u5 = _mm256_unpackhi_epi32(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi32(t5, t7), u7 = _mm256_unpackhi_epi32(t5, t7);
    const __m256i sAdd = _mm256_unpacklo_epi64(u0, u4), sLimits = _mm256_unpackhi_epi64(u0, u4);
    const __m256i lAdd = _mm256_unpacklo_epi64(u1, u5), lLimits = _mm256_unpackhi_epi64(u1, u5);
    const __m256i wRed = _mm256_unpacklo_epi64(u2, u6), wGreen = _mm256_unpackhi_epi64(u2, u6);
    const __m256i wBlue = _mm256_unpacklo_epi64(u3, u7);
    const __m256i byte = _mm256_set1_epi16(255);
    // The shift has to be a logical one: an upper limit of 255 sets the sign bit of the packed
    // field, and an arithmetic shift would turn it into -1.
    const __m256i sLo = _mm256_and_si256(sLimits, byte), sHi = _mm256_srli_epi16(sLimits, 8);
    const __m256i lLo = _mm256_and_si256(lLimits, byte), lHi = _mm256_srli_epi16(lLimits, 8);

    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sat));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(light));
    const __m256i s2 = _mm256_min_epi16(_mm256_max_epi16(_mm256_add_epi16(s, sAdd), sLo), sHi);
    const __m256i l2 = _mm256_min_epi16(_mm256_max_epi16(_mm256_add_epi16(l, lAdd), lLo), lHi);
    const __m256i by255 = _mm256_set1_epi16(static_cast<short>(0x8081));
    const __m256i qHigh = _mm256_sub_epi16(
        _mm256_add_epi16(s2, l2),
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(s2, l2), by255), 7));
    // Both formulas run in all lanes. For l2 above 127 this product can exceed 16 bits (510 * 255
    // = 130050), but those lanes take qHigh; where qLow is kept it is at most 510 * 127 = 64770.
    const __m256i qLow = _mm256_srli_epi16(
        _mm256_mulhi_epu16(_mm256_mullo_epi16(_mm256_add_epi16(s2, byte), l2), by255), 7);
    const __m256i q = Select(_mm256_cmpgt_epi16(l2, _mm256_set1_epi16(127)), qHigh, qLow);
    const __m256i p = _mm256_sub_epi16(_mm256_add_epi16(l2, l2), q), span = _mm256_sub_epi16(q, p);
    const __m256i by60 = _mm256_set1_epi16(static_cast<short>(0x8889));
    const __m256i red = Channel16(p, span, wRed, by60), green = Channel16(p, span, wGreen, by60),
                  blue = Channel16(p, span, wBlue, by60);

    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + 32));
    // packs works within halves: put pixels 0-7 low and 8-15 high again.
    const __m256i alpha = _mm256_permute4x64_epi64(
        _mm256_packs_epi32(_mm256_srli_epi32(lo, 24), _mm256_srli_epi32(hi, 24)), 0xD8);
    // The channels are at most 255, so two of them fit one 16-bit lane without a mask: blue or red
    // in the low byte, green or alpha in the high byte.
    const __m256i blueGreen = _mm256_or_si256(blue, _mm256_slli_epi16(green, 8));
    const __m256i redAlpha = _mm256_or_si256(red, _mm256_slli_epi16(alpha, 8));
    const __m256i clear = _mm256_cmpeq_epi16(alpha, _mm256_setzero_si256());
    // Pixels 0-3 and 8-11, then 4-7 and 12-15.
    const __m256i first = _mm256_andnot_si256(_mm256_unpacklo_epi16(clear, clear),
                                              _mm256_unpacklo_epi16(blueGreen, redAlpha));
    const __m256i second = _mm256_andnot_si256(_mm256_unpackhi_epi16(clear, clear),
                                               _mm256_unpackhi_epi16(blueGreen, redAlpha));
    // Selector 0x20 joins the low halves, pixels 0-7, and 0x31 the high halves, pixels 8-15, which
    // restores the row order.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm256_permute2x128_si256(first, second, 0x31));
  }

  // The table rows of pixels i and i + 8 in the low and the high half.
  __attribute__((target("avx2"))) static __m256i Steps2(const cHueStep* steps, const std::int16_t* hue,
                                                        int i) {
    // The hues index the table unchecked, so they must be 0..359, as the conversion delivers them.
    // The aligned loads depend on the alignas of cHueStep.
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(&steps[hue[i]]))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(&steps[hue[i + 8]])), 1);
  }

  __attribute__((target("avx2"))) static __m256i Channel16(__m256i p, __m256i span, __m256i w,
                                                          __m256i by60) {
    // The high half of the product drops 16 bits and the shift 5 more, 21 in total. For span 150
    // and w 20: 3000 * 0x8889 >> 21 = 50, the same as 3000 / 60.
    return _mm256_add_epi16(p, _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(span, w), by60), 5));
  }

  // Hue, saturation and lightness of 8 pixels at once, exactly as ToHsl. The
  // quotients go through single precision: numerator and divisor are exact
  // there, the quotient is rounded correctly, and a true quotient k - e below
  // an integer k has e >= 1 / 510, far more than the rounding, so truncating
  // it gives the integer quotient.
  static void ToHsl8(const std::uint8_t* px, std::int16_t* hue, std::int16_t* sat,
                     std::int16_t* light) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16));
    const __m128i byte = _mm_set1_epi32(255);
    // Values up to 510 are all that occurs before the quotients, so 16-bit lanes suffice and eight
    // pixels share one register.
    const __m128i b = _mm_packs_epi32(_mm_and_si128(lo, byte), _mm_and_si128(hi, byte));
    const __m128i g = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 8), byte),
                                      _mm_and_si128(_mm_srli_epi32(hi, 8), byte));
    const __m128i r = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 16), byte),
                                      _mm_and_si128(_mm_srli_epi32(hi, 16), byte));
    const __m128i max = _mm_max_epi16(r, _mm_max_epi16(g, b));
    const __m128i min = _mm_min_epi16(r, _mm_min_epi16(g, b));
    const __m128i sum = _mm_add_epi16(max, min), d = _mm_sub_epi16(max, min);
    const __m128i l = _mm_srli_epi16(sum, 1);
    const __m128i high = _mm_cmpgt_epi16(l, _mm_set1_epi16(128));
    const __m128i t = Select(high, _mm_sub_epi16(_mm_set1_epi16(510), sum), sum);
    // Red wins a tie, then green.
    const __m128i isRed = _mm_cmpeq_epi16(r, max);
    const __m128i isGreen = _mm_andnot_si128(isRed, _mm_cmpeq_epi16(g, max));
    const __m128i num = Select(isRed, _mm_sub_epi16(g, b),
                               Select(isGreen, _mm_sub_epi16(b, r), _mm_sub_epi16(r, g)));
    const __m128i base = Select(isRed, _mm_setzero_si128(),
                                Select(isGreen, _mm_set1_epi16(120), _mm_set1_epi16(240)));
    const __m128i zero = _mm_setzero_si128();
    // Both d and t are non-negative, so interleaving with zero widens them to the 32 bits that the
    // float conversion needs.
    const __m128i s = _mm_packs_epi32(
        Quotient(_mm_unpacklo_epi16(d, zero), _mm_unpacklo_epi16(t, zero), 255.0f),
        Quotient(_mm_unpackhi_epi16(d, zero), _mm_unpackhi_epi16(t, zero), 255.0f));
    // The hue numerator can be negative and must be widened with its sign; with zero as the upper
    // half, -50 would be read as 65486.
    const __m128i numSign = _mm_srai_epi16(num, 15);
    const __m128i q = _mm_packs_epi32(
        Quotient(_mm_unpacklo_epi16(num, numSign), _mm_unpacklo_epi16(d, zero), 60.0f),
        Quotient(_mm_unpackhi_epi16(num, numSign), _mm_unpackhi_epi16(d, zero), 60.0f));
    __m128i h = _mm_add_epi16(q, base);
    h = _mm_add_epi16(h, _mm_and_si128(_mm_cmpgt_epi16(zero, h), _mm_set1_epi16(360)));
    // Greys: hue and saturation 0 (their quotients were 0 / 0).
    const __m128i grey = _mm_cmpeq_epi16(d, zero);
    // The aligned stores require arrays aligned to 16 bytes and offsets that are multiples of 8.
    _mm_store_si128(reinterpret_cast<__m128i*>(hue), _mm_andnot_si128(grey, h));
    _mm_store_si128(reinterpret_cast<__m128i*>(sat), _mm_andnot_si128(grey, s));
    _mm_store_si128(reinterpret_cast<__m128i*>(light), l);
  }

  static __m128i Select(__m128i mask, __m128i a, __m128i b) {
    // SSE2 has no blend instruction, so the choice is made bit by bit; the mask lanes must be all
    // ones or all zeros, as comparisons produce them.
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }

  // trunc(n x factor / d), signed n; lanes with d = 0 give garbage.
  static __m128i Quotient(__m128i n, __m128i d, float factor) {
    const __m128 q = _mm_div_ps(_mm_mul_ps(_mm_cvtepi32_ps(n), _mm_set1_ps(factor)),
                                _mm_cvtepi32_ps(d));
    return _mm_cvttps_epi32(q);
  }

  // FromHsl for 8 pixels, all in 16-bit lanes: q <= 255, p >= 0, the
  // products stay below 2^16, and x / 255 (x < 2^16) is x 0x8081 >> 23 and
  // x / 60 (x <= 510 x 60) is x 0x8889 >> 21.
  void FromHsl8(const std::uint8_t* px, const std::int16_t* hue, const std::int16_t* sat,
                const std::int16_t* light, std::uint8_t* out) const {
    __m128i e[8];
    // One table row is loaded per pixel; the unpacking below then transposes the 8 x 8 block so
    // that a register holds one field for eight pixels.
    for (int i = 0; i < 8; ++i) e[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(&steps_[hue[i]]));
    const __m128i t0 = _mm_unpacklo_epi16(e[0], e[1]), t1 = _mm_unpackhi_epi16(e[0], e[1]);
    const __m128i t2 = _mm_unpacklo_epi16(e[2], e[3]), t3 = _mm_unpackhi_epi16(e[2], e[3]);
    const __m128i t4 = _mm_unpacklo_epi16(e[4], e[5]), t5 = _mm_unpackhi_epi16(e[4], e[5]);
    const __m128i t6 = _mm_unpacklo_epi16(e[6], e[7]), t7 = _mm_unpackhi_epi16(e[6], e[7]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    const __m128i sAdd = _mm_unpacklo_epi64(u0, u4), sLimits = _mm_unpackhi_epi64(u0, u4);
    const __m128i lAdd = _mm_unpacklo_epi64(u1, u5), lLimits = _mm_unpackhi_epi64(u1, u5);
    const __m128i wRed = _mm_unpacklo_epi64(u2, u6), wGreen = _mm_unpackhi_epi64(u2, u6);
    const __m128i wBlue = _mm_unpacklo_epi64(u3, u7);
    const __m128i byte = _mm_set1_epi16(255);
    const __m128i sLo = _mm_and_si128(sLimits, byte), sHi = _mm_srli_epi16(sLimits, 8);
    const __m128i lLo = _mm_and_si128(lLimits, byte), lHi = _mm_srli_epi16(lLimits, 8);

    const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(sat));
    const __m128i l = _mm_load_si128(reinterpret_cast<const __m128i*>(light));
    // Raising to lo before cutting to hi reproduces the combined clamp of cClampAdd; lo never
    // exceeds hi, as Then moves both by the same amount and clamps them alike.
    const __m128i s2 = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(s, sAdd), sLo), sHi);
    const __m128i l2 = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(l, lAdd), lLo), lHi);
    const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i qHigh = _mm_sub_epi16(
        _mm_add_epi16(s2, l2), _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(s2, l2), by255), 7));
    const __m128i qLow = _mm_srli_epi16(
        _mm_mulhi_epu16(_mm_mullo_epi16(_mm_add_epi16(s2, _mm_set1_epi16(255)), l2), by255), 7);
    // The threshold 127 has to agree with FromHsl; lanes at or below it take qLow, whose product
    // fits 16 bits there.
    const __m128i q = Select(_mm_cmpgt_epi16(l2, _mm_set1_epi16(127)), qHigh, qLow);
    const __m128i p = _mm_sub_epi16(_mm_add_epi16(l2, l2), q), span = _mm_sub_epi16(q, p);
    const __m128i by60 = _mm_set1_epi16(static_cast<short>(0x8889));
    const auto channel = [&](__m128i w) {
      return _mm_add_epi16(p, _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(span, w), by60), 5));
    };
    const __m128i red = channel(wRed), green = channel(wGreen), blue = channel(wBlue);

    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16));
    const __m128i alpha = _mm_packs_epi32(_mm_srli_epi32(lo, 24), _mm_srli_epi32(hi, 24));
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    const __m128i redAlpha = _mm_or_si128(red, _mm_slli_epi16(alpha, 8));
    const __m128i clear = _mm_cmpeq_epi16(alpha, _mm_setzero_si128());
    // Doubling each 16-bit mask lane covers a whole 32-bit pixel, so alpha 0 clears the colour
    // together with the alpha.
    const __m128i out0 = _mm_andnot_si128(_mm_unpacklo_epi16(clear, clear),
                                          _mm_unpacklo_epi16(blueGreen, redAlpha));
    const __m128i out1 = _mm_andnot_si128(_mm_unpackhi_epi16(clear, clear),
                                          _mm_unpackhi_epi16(blueGreen, redAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), out0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), out1);
  }

  // B | G << 8 | R << 16 of the adjusted colour.
  std::uint32_t FromHsl(int h, int s, int l) const {
    const cHueStep& e = steps_[h];
    // Without the unsigned cast, an upper limit of 128 or more would be sign-extended and the
    // shift below would give a negative bound.
    const int sLimits = static_cast<std::uint16_t>(e.sLimits), lLimits = static_cast<std::uint16_t>(e.lLimits);
    const int s2 = std::min(std::max(s + e.sAdd, sLimits & 255), sLimits >> 8);
    const int l2 = std::min(std::max(l + e.lAdd, lLimits & 255), lLimits >> 8);
    const unsigned q = static_cast<unsigned>(l2 > 127 ? s2 + l2 - s2 * l2 / 255 : (s2 + 255) * l2 / 255);
    const unsigned p = static_cast<unsigned>(2 * l2) - q, span = q - p;
    const unsigned red = (p + span * e.wRed / 60) & 255, green = (p + span * e.wGreen / 60) & 255,
                   blue = (p + span * e.wBlue / 60) & 255;
    return blue | green << 8 | red << 16;
  }

  // colorize_ tells which of the two tables is filled; the other stays zero. avx2_ is settled once
  // per object, so the rows of a run take the same path.
  bool colorize_ = false;
  bool avx2_ = UseAvx2();
  cHueStep steps_[360] = {};
  std::uint32_t byLightness_[256] = {};
};

}  // namespace

bool cHSBAdjustFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect&, const cRect&, Pattern::cProgress& progress) {
  // The tables rely on clamped values: the hue arithmetic needs shifts within -180..180 to stay in
  // 0..359, and the vector lanes need small additions. The copy also has to outlive adjustment,
  // which refers to it.
  const cHSBAdjustFilter p = Clamped();
  const cAdjustment adjustment(p);
  const cDivisors& div = Divisors();
  const cFastAdjust fast(adjustment, div);
  const bool done =
      RunPixelRows(target, source, progress, true,
                   [&fast](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                     fast.Row(t, s, w);
                   });
  // The position moves to the end only after a complete run; a run that stops early returns false
  // and leaves it where it was. The two rectangles are ignored.
  if (done) progress.SetPos(source.height);
  return done;
}

// --- colour balance ---

std::span<const cParam<cColorBalanceFilter>> cColorBalanceFilter::Parameters() {
  using F = cColorBalanceFilter;
  // Three tone records share each entry. The middle preset gives all three the same shift, red
  // 100, green 20 and blue -50, while the limits of flag span the whole int range, so clamping
  // cannot alter it.
  static const cParam<F> table[] = {
      {"red", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].red; }, 0, 3, -100, 100,
       0, 100, 0},
      {"green", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].green; }, 0, 3, -100,
       100, 0, 20, 0},
      {"blue", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].blue; }, 0, 3, -100,
       100, 0, -50, 0},
      {"flag", ParamKind::Int, [](F& f, int i) -> void* { return &f.tones[i].flag; }, 0, 3, kIntMin,
       kIntMax, 1, 1, 1},
  };
  return table;
}

cColorBalanceFilter::cColorBalanceFilter() {
  for (int v = 0; v < 256; ++v) {
    // The fifth root rises steeply, so dark values already count strongly as highlights: v = 8
    // gives about 128. The factor 255.99 lets v = 255 truncate to 255, where Shadows becomes -0.99
    // and truncates to 0.
    const float x = std::pow(static_cast<float>(v) / 255.0f, 0.2f) * 255.99f;
    weights[Shadows][v] = static_cast<std::int32_t>(255.0f - x);
    // The weight of the middle tones is the value itself, so their shift grows in proportion to
    // brightness.
    weights[MidTones][v] = v;
    weights[Highlights][v] = static_cast<std::int32_t>(x);
  }
  WriteParameters(Preset::Constructed);
}

bool cColorBalanceFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect&, const cRect&, Pattern::cProgress& progress) {
  const cColorBalanceFilter p = Clamped();
  // Each byte's result depends on its own value and channel alone.
  cChannelTables tables;
  // Adds the three weighted tone shifts to x, each truncated toward zero by itself, and clamps at
  // the end only. With red at 100 in all three tones, x = 8 has the weights 126, 8 and 128, so the
  // sum is 8 + 49 + 3 + 50 = 110. The member pointer picks the channel.
  const auto shift = [&p](int x, std::int32_t cTone::*channel) {
    int sum = x;
    for (int k = 0; k < 3; ++k) sum += p.weights[k][x] * (p.tones[k].*channel) / 255;
    return ClampByte(sum);
  };
  // Each channel needs just 256 results, so the weights and divisions are done once per value
  // instead of once per pixel.
  for (int x = 0; x < 256; ++x) {
    tables.red[x] = shift(x, &cTone::red);
    tables.green[x] = shift(x, &cTone::green);
    tables.blue[x] = shift(x, &cTone::blue);
  }
  const bool done = RunChannelTables(target, source, progress, tables);
  progress.SetRange(0);
  // A cancel request counts even when the rows had been finished, so the caller gets false in that
  // case too.
  return done && !progress.IsCancelled();
}

}  // namespace Morlaven
