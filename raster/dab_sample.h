#pragma once
// The dab's four-tap sample with SSE2: each tap weighs (sub-pixel weight ×
// its alpha), and the colour is the weighted sum divided by the total weight.
// All sums are exact integers below 2^24, so the single-precision quotient
// truncates to the same byte as the integer division (the quotient is at most
// 255 and lies at least 1 / total ≥ 2^-16 away from the next whole number,
// more than half a float step there).
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace Painter::DabSample {

inline __m128i Load32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

// The 16-bit weights of two taps, each repeated over the four bytes of a pixel.
inline __m128i PairWeights(int first, int second) {
  return _mm_set_epi16(short(second), short(second), short(second), short(second), short(first),
                       short(first), short(first), short(first));
}

// Lanes 0 to 2: Σ weight × alpha × channel over the four taps; lane 3: the
// total weight Σ weight × alpha. Weights up to 256 (× alpha 255 fits 16 bits).
inline __m128i Sums(const std::uint8_t* p0, const std::uint8_t* p1, const std::uint8_t* p2,
                    const std::uint8_t* p3, __m128i w01, __m128i w23) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i one = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
  auto pair = [&](const std::uint8_t* a, const std::uint8_t* b, __m128i w) {
    __m128i v = _mm_unpacklo_epi8(_mm_unpacklo_epi32(Load32(a), Load32(b)), zero);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i W = _mm_mullo_epi16(alpha, w);
    // The alpha lane becomes 1, so its product is the tap's weight itself.
    v = _mm_or_si128(_mm_and_si128(v, colour), one);
    const __m128i lo = _mm_mullo_epi16(W, v), hi = _mm_mulhi_epu16(W, v);
    return _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi));
  };
  return _mm_add_epi32(pair(p0, p1, w01), pair(p2, p3, w23));
}

inline int Total(__m128i sums) { return _mm_cvtsi128_si32(_mm_shuffle_epi32(sums, 0xFF)); }

// ⌊sum / total⌋ of lanes 0 to 2 as 16-bit lanes B, G, R (lane 3 is 1; total > 0).
inline __m128i Quotients(__m128i sums) {
  const __m128 f = _mm_cvtepi32_ps(sums);
  const __m128i q = _mm_cvttps_epi32(_mm_div_ps(f, _mm_shuffle_ps(f, f, 0xFF)));
  return _mm_packs_epi32(q, q);
}

// The same as the bytes B, G, R of a colour.
inline std::uint32_t Colour(__m128i sums) {
  const __m128i q = Quotients(sums);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(q, q))) & 0x00FFFFFFu;
}

// (value - byte) × k div 255 for each 16-bit lane, truncated towards zero.
// |difference| × k <= 65025 fits 16 bits unsigned, where ⌊x / 255⌋ =
// (x × 0x8081) >> 23 holds exactly.
inline __m128i Moved(__m128i px, __m128i value, int k) {
  const __m128i diff = _mm_sub_epi16(value, px);
  const __m128i neg = _mm_cmplt_epi16(diff, _mm_setzero_si128());
  const __m128i mag = _mm_sub_epi16(_mm_xor_si128(diff, neg), neg);
  const __m128i p = _mm_mullo_epi16(mag, _mm_set1_epi16(short(k)));
  const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(p, _mm_set1_epi16(short(0x8081))), 7);
  return _mm_add_epi16(px, _mm_sub_epi16(_mm_xor_si128(q, neg), neg));
}

inline std::uint32_t Packed(__m128i lanes) {
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
}

// Each colour byte of the pixel moves towards the colour (16-bit lanes B, G,
// R) by (colour - byte) × k div 255; the alpha byte becomes alpha.
inline void MixTowards(std::uint8_t* d, __m128i colour, int k, int alpha) {
  const __m128i px = _mm_unpacklo_epi8(Load32(d), _mm_setzero_si128());
  const std::uint32_t v = (Packed(Moved(px, colour, k)) & 0x00FFFFFFu) | (std::uint32_t(alpha) << 24);
  std::memcpy(d, &v, 4);
}

// All four bytes of the pixel move towards the value's by (value - byte) × k div 255.
inline void MoveAll(std::uint8_t* d, __m128i value, int k) {
  const __m128i px = _mm_unpacklo_epi8(Load32(d), _mm_setzero_si128());
  const std::uint32_t v = Packed(Moved(px, value, k));
  std::memcpy(d, &v, 4);
}

}  // namespace Painter::DabSample
