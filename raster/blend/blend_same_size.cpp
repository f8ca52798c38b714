// Same-size compositing: one kernel per blend mode over a shared walk. The
// walk clips, then lays source row i onto target row y + i; rows are
// independent, so they run in parallel. A source sharing the target's memory
// is read from a copy, as it was before the call.
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/parallel.h"
#include "raster/blend/blend_modes.h"
#include "raster/blend/blend_pixel.h"
#include "raster/blend/blend_walk.h"
#include "raster/blend/lay_over_zeros.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

namespace Painter {

namespace OverZeros {
namespace {

// Sixteen pixels: lanes whose alpha byte is not 0 keep the pixel, the others become 0.
__attribute__((target("avx512f,avx512bw"))) inline void LaySixteen(std::uint8_t* d, const std::uint8_t* s,
                                                                   __m512i alpha) {
  const __m512i v = _mm512_loadu_si512(s);
  _mm512_storeu_si512(d, _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(v, alpha), v));
}

__attribute__((target("avx512f,avx512bw"))) std::int32_t LayNormalAvx512(std::uint8_t* d, const std::uint8_t* s,
                                                                        std::int32_t n) {
  std::int32_t j = 0;
  const __m512i alpha = _mm512_set1_epi32(std::int32_t(0xFF000000u));
  // Four registers a turn keep more loads in flight (a tenth faster over rows
  // that are not in the cache).
  for (; j + 64 <= n; j += 64)
    for (std::int32_t k = j; k < j + 64; k += 16) LaySixteen(d + 4 * k, s + 4 * k, alpha);
  for (; j + 16 <= n; j += 16) LaySixteen(d + 4 * j, s + 4 * j, alpha);
  return j;
}

__attribute__((target("avx2"))) std::int32_t LayNormalAvx2(std::uint8_t* d, const std::uint8_t* s, std::int32_t n) {
  std::int32_t j = 0;
  const __m256i zero = _mm256_setzero_si256();
  for (; j + 8 <= n; j += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * j));
    const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(v, 24), zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * j), _mm256_andnot_si256(clear, v));
  }
  return j;
}

std::int32_t LayNormalSse2(std::uint8_t* d, const std::uint8_t* s, std::int32_t n) {
  std::int32_t j = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; j + 4 <= n; j += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * j));
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * j), _mm_andnot_si128(clear, v));
  }
  return j;
}

eForm Widest() {
  static const eForm widest = Available(eForm::kAvx512) ? eForm::kAvx512
                              : Available(eForm::kAvx2) ? eForm::kAvx2
                                                        : eForm::kSse2;
  return widest;
}

}  // namespace

bool Available(eForm form) {
  switch (form) {
    case eForm::kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    case eForm::kAvx2:
      return __builtin_cpu_supports("avx2");
    case eForm::kSse2:
      return true;
  }
  return false;
}

std::int32_t LayNormal(eForm form, std::uint8_t* target, const std::uint8_t* source, std::int32_t pixels) {
  switch (form) {
    case eForm::kAvx512:
      return LayNormalAvx512(target, source, pixels);
    case eForm::kAvx2:
      return LayNormalAvx2(target, source, pixels);
    case eForm::kSse2:
      break;
  }
  return LayNormalSse2(target, source, pixels);
}

std::int32_t LayNormal(std::uint8_t* target, const std::uint8_t* source, std::int32_t pixels) {
  return LayNormal(Widest(), target, source, pixels);
}

}  // namespace OverZeros

namespace {

namespace BP = BlendPixel;

// Pixels per parallel chunk: large enough that scheduling costs nothing.
constexpr std::int64_t kChunkPixels = 1 << 16;

using BlendWalk::Is32;

// --- SSE2 path for four opaque target pixels at a time: the short form of the
// general rule, d + (b - d) × w div 255 with alpha 255, in 16-bit lanes. It
// is taken only where all four target alphas are 255 and gives the same bytes
// as the scalar rule (products stay below 65535, and ⌊x / 255⌋ is exact there
// as (x + 1 + (x >> 8)) >> 8).

inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i Mul(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
inline __m128i K(int v) { return _mm_set1_epi16(short(v)); }

// Colour formulas on 16-bit lanes holding 0..255; none by default.
template <class F>
struct Simd {
  static constexpr bool kHas = false;
};
template <>
struct Simd<BP::Normal> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i) { return s; }
};
template <>
struct Simd<BP::PerChannel<BP::Multiply>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) { return Div255(Mul(s, d)); }
};
template <>
struct Simd<BP::PerChannel<BP::Screen>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) {
    return _mm_sub_epi16(K(255), _mm_srli_epi16(Mul(_mm_sub_epi16(K(255), s), _mm_sub_epi16(K(255), d)), 8));
  }
};
template <>
struct Simd<BP::PerChannel<BP::Overlay>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) {
    // d >= 128: 255 - ⌊2 (255 - d)(255 - s) / 255⌋; else ⌊2 s d / 255⌋ (each below 65535
    // where it is chosen).
    const __m128i hi = _mm_sub_epi16(
        K(255), Div255(Mul(_mm_slli_epi16(_mm_sub_epi16(K(255), d), 1), _mm_sub_epi16(K(255), s))));
    const __m128i lo = Div255(Mul(_mm_slli_epi16(s, 1), d));
    const __m128i high = _mm_cmpgt_epi16(d, K(127));
    return _mm_or_si128(_mm_and_si128(high, hi), _mm_andnot_si128(high, lo));
  }
};
template <>
struct Simd<BP::PerChannel<BP::HardLight>> {
  static constexpr bool kHas = true;
  // Overlay with source and target exchanged, to the bit.
  static __m128i B(__m128i s, __m128i d) { return Simd<BP::PerChannel<BP::Overlay>>::B(d, s); }
};
template <>
struct Simd<BP::PerChannel<BP::SoftLight>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) {
    // p = ⌊s d / 255⌋, q = 255 - ⌊(255 - s)(255 - d) / 255⌋, p + ⌊d (q - p) / 255⌋;
    // q >= p, and every product is at most 255 × 255.
    const __m128i p = Div255(Mul(s, d));
    const __m128i q = _mm_sub_epi16(K(255), Div255(Mul(_mm_sub_epi16(K(255), s), _mm_sub_epi16(K(255), d))));
    return _mm_add_epi16(p, Div255(Mul(d, _mm_sub_epi16(q, p))));
  }
};
template <>
struct Simd<BP::PerChannel<BP::Add>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) { return _mm_min_epi16(_mm_add_epi16(s, d), K(255)); }
};
template <>
struct Simd<BP::PerChannel<BP::Average>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) { return _mm_srli_epi16(_mm_add_epi16(s, d), 1); }
};
template <>
struct Simd<BP::PerChannel<BP::LinearBurn>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) {
    return _mm_max_epi16(_mm_sub_epi16(_mm_add_epi16(s, d), K(255)), _mm_setzero_si128());
  }
};
template <>
struct Simd<BP::PerChannel<BP::Darken>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) { return _mm_min_epi16(s, d); }
};
template <>
struct Simd<BP::PerChannel<BP::Lighten>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) { return _mm_max_epi16(s, d); }
};
template <>
struct Simd<BP::PerChannel<BP::Difference>> {
  static constexpr bool kHas = true;
  static __m128i B(__m128i s, __m128i d) {
    return _mm_or_si128(_mm_subs_epu16(s, d), _mm_subs_epu16(d, s));
  }
};

// Two pixels in 16-bit lanes: each pixel's alpha in all four of its lanes.
inline __m128i SpreadAlpha(__m128i px) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// d + (b - d) × w div 255 on two pixels.
template <class V>
inline __m128i LayTwoOpaque(__m128i d, __m128i s, __m128i w) {
  const __m128i diff = _mm_sub_epi16(V::B(s, d), d);
  const __m128i mag = _mm_max_epi16(diff, _mm_sub_epi16(_mm_setzero_si128(), diff));
  const __m128i q = Div255(Mul(mag, w));
  const __m128i sign = _mm_srai_epi16(diff, 15);
  return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, sign), sign));
}

// Four pixels; false (nothing written) unless all four targets are opaque.
// mask: four mask bytes, or null.
template <class V>
inline bool LayFourOpaque(std::uint8_t* dp, const std::uint8_t* sp, const std::uint8_t* mask,
                          __m128i op) {
  const __m128i d8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(d8, _mm_set1_epi8(char(-1)))) & 0x8888) != 0x8888)
    return false;
  const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
  const __m128i zero = _mm_setzero_si128();
  const __m128i dlo = _mm_unpacklo_epi8(d8, zero), dhi = _mm_unpackhi_epi8(d8, zero);
  const __m128i slo = _mm_unpacklo_epi8(s8, zero), shi = _mm_unpackhi_epi8(s8, zero);
  __m128i wlo = Div255(Mul(SpreadAlpha(slo), op)), whi = Div255(Mul(SpreadAlpha(shi), op));
  if (mask) {
    std::int32_t m4;
    std::memcpy(&m4, mask, 4);
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(m4), zero);
    const __m128i m2 = _mm_unpacklo_epi16(m16, m16);
    wlo = Div255(Mul(wlo, _mm_unpacklo_epi32(m2, m2)));
    whi = Div255(Mul(whi, _mm_unpackhi_epi32(m2, m2)));
  }
  const __m128i out = _mm_packus_epi16(LayTwoOpaque<V>(dlo, slo, wlo), LayTwoOpaque<V>(dhi, shi, whi));
  // The alpha of an opaque target stays 255.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dp),
                   _mm_or_si128(out, _mm_set1_epi32(std::int32_t(0xFF000000u))));
  return true;
}

template <class Rule>
struct RuleSimd {
  using V = Simd<void>;
  static constexpr bool kHas = false;
};
template <class F>
struct RuleSimd<BP::General<F>> {
  using V = Simd<F>;
  static constexpr bool kHas = Simd<F>::kHas;
};

// Four source pixels with alpha 255.
inline bool FourOpaque(const std::uint8_t* sp, __m128i& s8) {
  s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(s8, _mm_set1_epi8(char(-1)))) & 0x8888) == 0x8888;
}

template <class Rule>
void LayRow(std::uint8_t* d, const std::uint8_t* s, std::int32_t n, int op) {
  std::int32_t j = 0;
  if constexpr (std::is_same_v<Rule, BP::General<BP::Normal>>) {
    // Normal at full opacity gives an opaque source pixel the weight 255, and
    // the rule then yields the source pixel itself over any target.
    if (op == 255) {
      const __m128i op16 = K(op);
      for (; j + 4 <= n; j += 4, d += 16, s += 16) {
        __m128i s8;
        if (FourOpaque(s, s8))
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s8);
        else if (!LayFourOpaque<typename RuleSimd<Rule>::V>(d, s, nullptr, op16))
          for (int k = 0; k < 4; ++k) Rule::Lay(d + 4 * k, s + 4 * k, op);
      }
    }
  }
  if constexpr (RuleSimd<Rule>::kHas) {
    const __m128i op16 = K(op);
    for (; j + 4 <= n; j += 4, d += 16, s += 16)
      if (!LayFourOpaque<typename RuleSimd<Rule>::V>(d, s, nullptr, op16))
        for (int k = 0; k < 4; ++k) Rule::Lay(d + 4 * k, s + 4 * k, op);
  }
  for (; j < n; ++j, d += 4, s += 4) Rule::Lay(d, s, op);
}

template <class Rule>
void LayRowMasked(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, std::int32_t n,
                  int op) {
  std::int32_t j = 0;
  if constexpr (RuleSimd<Rule>::kHas) {
    const __m128i op16 = K(op);
    for (; j + 4 <= n; j += 4, d += 16, s += 16, m += 4) {
      std::uint32_t m4;
      std::memcpy(&m4, m, 4);
      if (m4 == 0) continue;
      if (!LayFourOpaque<typename RuleSimd<Rule>::V>(d, s, m, op16))
        for (int k = 0; k < 4; ++k)
          if (const int mk = m[k]) Rule::LayMasked(d + 4 * k, s + 4 * k, op, mk);
    }
  }
  for (; j < n; ++j, d += 4, s += 4, ++m)
    if (const int k = *m) Rule::LayMasked(d, s, op, k);
}

// The rows laid over a target of zeros, which is not read: each pixel is what
// the rule makes of the source over a zero pixel.
template <class Rule>
void LayRowOverZeros(std::uint8_t* d, const std::uint8_t* s, std::int32_t n, int op) {
  std::int32_t j = 0;
  if constexpr (std::is_same_v<Rule, BP::General<BP::Normal>>) {
    if (op == 255) {
      // Over a transparent target Normal at full opacity gives the source pixel
      // with its own alpha as weight: the pixel itself, or zeros where that is 0.
      j = OverZeros::LayNormal(d, s, n);
      d += 4 * j;
      s += 4 * j;
    }
  }
  for (; j < n; ++j, d += 4, s += 4) {
    std::uint8_t px[4] = {0, 0, 0, 0};
    Rule::Lay(px, s, op);
    std::memcpy(d, px, 4);
  }
}

template <class Rule, bool kOverZeros = false>
void Walk(cCanvas& canvas, cPoint point, const cPicture& given, cRect s, std::uint8_t opacity) {
  if (!canvas.picture || !Is32(*canvas.picture) || !Is32(given)) return;
  cPicture& target = *canvas.picture;
  target.MakeWritable();  // before the overlap test and the bands on other threads
  const bool masked = canvas.MaskInUse();
  if (masked && !canvas.mask->HasData()) return;
  cRect area = canvas.clip;
  if (masked) RectIntersect(canvas.clip, area, canvas.MaskRect());
  // Neither the target's nor the source's bounds may be left by a careless
  // clip or source rectangle; for callers inside them this changes nothing.
  RectIntersectInPlace(area, target.rect);
  RectIntersectInPlace(area, cRect(0, 0, target.width, target.height));
  if (!RectClipBlit(area, point, cRect(0, 0, given.width, given.height), s)) return;

  cPicture copy;
  const cPicture* from = BlendWalk::Readable(target, given, s, copy);
  if (!from) return;
  if (from == &copy) s = cRect(0, 0, copy.width, copy.height);
  const cPicture& source = *from;
  const std::int32_t w = s.Width(), h = s.Height();
  const int op = opacity;
  const cChannel* mask = canvas.mask;
  const std::int32_t maskX = canvas.maskX, maskY = canvas.maskY;
  auto rows = [&](std::int64_t i0, std::int64_t i1) {
    for (std::int64_t i = i0; i < i1; ++i) {
      const std::int32_t y = point.y + std::int32_t(i);
      std::uint8_t* d = target.PixelAt(point.x, y);
      const std::uint8_t* src = source.PixelAt(s.left, s.top + std::int32_t(i));
      if constexpr (kOverZeros) {
        LayRowOverZeros<Rule>(d, src, w, op);  // never masked
      } else if (masked) {
        LayRowMasked<Rule>(d, src, mask->Row(y - maskY) + (std::ptrdiff_t(point.x) - maskX), w, op);
      } else {
        LayRow<Rule>(d, src, w, op);
      }
    }
  };
  const std::int64_t chunkRows = std::max<std::int64_t>(1, kChunkPixels / w);
  const std::int64_t chunks = (h + chunkRows - 1) / chunkRows;
  if (chunks < 2) {
    rows(0, h);
    return;
  }
  Parallel::For(0, chunks, [&](std::int64_t c) {
    rows(c * chunkRows, std::min<std::int64_t>(h, (c + 1) * chunkRows));
  });
}

template <class Rule>
void WalkOverZeros(cCanvas& canvas, cPoint point, const cPicture& source, cRect sourceRect,
                   std::uint8_t opacity) {
  Walk<Rule, true>(canvas, point, source, sourceRect, opacity);
}

using tOverZeros = void (*)(cCanvas&, cPoint, const cPicture&, cRect, std::uint8_t);

// The walks over zeros by mode, as Blend's table; null where Blend draws nothing.
constexpr tOverZeros kOverZerosKernels[kBlendModeCount] = {
    &WalkOverZeros<BP::General<BP::Normal>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Add>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Average>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::LinearBurn>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::ColorBurn>>>,
    &WalkOverZeros<BP::General<BP::HslColor>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::ColorDodge>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Darken>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Difference>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Add>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Exclusion>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::HardLight>>>,
    &WalkOverZeros<BP::General<BP::HslHue>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Lighten>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Multiply>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Negation>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Overlay>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::PinLight>>>,
    &WalkOverZeros<BP::General<BP::HslSaturation>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::Screen>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::SoftLight>>>,
    &WalkOverZeros<BP::General<BP::PerChannel<BP::LinearBurn>>>,
    &WalkOverZeros<BP::General<BP::HslValue>>,
    nullptr,
    &WalkOverZeros<BP::Erase>,
    nullptr,
    nullptr,
    nullptr,
    &WalkOverZeros<BP::Replace>,
    &WalkOverZeros<BP::Mix>,
    &WalkOverZeros<BP::MaskAlpha>,
};

}  // namespace

#define MV_BLEND_KERNEL(name, rule)                                                          \
  void cCanvas::name(cPoint point, const cPicture& source, cRect sourceRect,                 \
                     std::uint8_t opacity) {                                                 \
    Walk<rule>(*this, point, source, sourceRect, opacity);                                   \
  }

MV_BLEND_KERNEL(BlendNormal, BP::General<BP::Normal>)
MV_BLEND_KERNEL(BlendAdd, BP::General<BP::PerChannel<BP::Add>>)
MV_BLEND_KERNEL(BlendAverage, BP::General<BP::PerChannel<BP::Average>>)
MV_BLEND_KERNEL(BlendLinearBurn, BP::General<BP::PerChannel<BP::LinearBurn>>)
MV_BLEND_KERNEL(BlendColorBurn, BP::General<BP::PerChannel<BP::ColorBurn>>)
MV_BLEND_KERNEL(BlendColor, BP::General<BP::HslColor>)
MV_BLEND_KERNEL(BlendColorDodge, BP::General<BP::PerChannel<BP::ColorDodge>>)
MV_BLEND_KERNEL(BlendDarken, BP::General<BP::PerChannel<BP::Darken>>)
MV_BLEND_KERNEL(BlendDifference, BP::General<BP::PerChannel<BP::Difference>>)
MV_BLEND_KERNEL(BlendExclusion, BP::General<BP::PerChannel<BP::Exclusion>>)
MV_BLEND_KERNEL(BlendHardLight, BP::General<BP::PerChannel<BP::HardLight>>)
MV_BLEND_KERNEL(BlendHue, BP::General<BP::HslHue>)
MV_BLEND_KERNEL(BlendLighten, BP::General<BP::PerChannel<BP::Lighten>>)
MV_BLEND_KERNEL(BlendMultiply, BP::General<BP::PerChannel<BP::Multiply>>)
MV_BLEND_KERNEL(BlendNegation, BP::General<BP::PerChannel<BP::Negation>>)
MV_BLEND_KERNEL(BlendOverlay, BP::General<BP::PerChannel<BP::Overlay>>)
MV_BLEND_KERNEL(BlendPinLight, BP::General<BP::PerChannel<BP::PinLight>>)
MV_BLEND_KERNEL(BlendSaturation, BP::General<BP::HslSaturation>)
MV_BLEND_KERNEL(BlendScreen, BP::General<BP::PerChannel<BP::Screen>>)
MV_BLEND_KERNEL(BlendSoftLight, BP::General<BP::PerChannel<BP::SoftLight>>)
MV_BLEND_KERNEL(BlendValue, BP::General<BP::HslValue>)
MV_BLEND_KERNEL(BlendErase, BP::Erase)
MV_BLEND_KERNEL(BlendReplace, BP::Replace)
MV_BLEND_KERNEL(BlendMix, BP::Mix)
MV_BLEND_KERNEL(BlendMaskAlpha, BP::MaskAlpha)

#undef MV_BLEND_KERNEL

void cCanvas::Blend(cPoint point, const cPicture& source, cRect sourceRect, std::int32_t mode,
                    std::uint8_t opacity) {
  using Kernel = void (cCanvas::*)(cPoint, const cPicture&, cRect, std::uint8_t);
  static constexpr Kernel kKernels[kBlendModeCount] = {
      &cCanvas::BlendNormal,     &cCanvas::BlendAdd,        &cCanvas::BlendAverage,
      &cCanvas::BlendLinearBurn, &cCanvas::BlendColorBurn,  &cCanvas::BlendColor,
      &cCanvas::BlendColorDodge, &cCanvas::BlendDarken,     &cCanvas::BlendDifference,
      &cCanvas::BlendAdd,        &cCanvas::BlendExclusion,  &cCanvas::BlendHardLight,
      &cCanvas::BlendHue,        &cCanvas::BlendLighten,    &cCanvas::BlendMultiply,
      &cCanvas::BlendNegation,   &cCanvas::BlendOverlay,    &cCanvas::BlendPinLight,
      &cCanvas::BlendSaturation, &cCanvas::BlendScreen,     &cCanvas::BlendSoftLight,
      &cCanvas::BlendLinearBurn, &cCanvas::BlendValue,      nullptr,
      &cCanvas::BlendErase,      nullptr,                   nullptr,
      nullptr,                   &cCanvas::BlendReplace,    &cCanvas::BlendMix,
      &cCanvas::BlendMaskAlpha,
  };
  if (std::uint32_t(mode) >= std::uint32_t(kBlendModeCount)) return;
  if (const Kernel k = kKernels[mode]) (this->*k)(point, source, sourceRect, opacity);
}

bool cCanvas::LaysOverZeros(std::int32_t mode) {
  return std::uint32_t(mode) < std::uint32_t(kBlendModeCount) && kOverZerosKernels[mode] != nullptr;
}

bool cCanvas::BlendOverZeros(cPoint point, const cPicture& source, cRect sourceRect, std::int32_t mode,
                             std::uint8_t opacity) {
  if (!LaysOverZeros(mode) || MaskInUse()) return false;
  kOverZerosKernels[mode](*this, point, source, sourceRect, opacity);
  return true;
}

}  // namespace Painter
