/*
 * Changes the canvas's 32-bit pixels under a dab, either with colours worked out from a source
 * picture or by dragging the canvas's own colours along a movement. All but the drag hand a lambda
 * to one shared loop, which trims the dab, finds the source pixel by adding offset, asks the
 * lambda for a colour and blends it in. That loop reads the source while it writes the canvas, so
 * an effect sees unchanged input only if the two share no pixels. Convolution prepares its weights
 * and a per-thread table before the loop, then picks a path for each pixel. The drag reads and
 * writes the canvas itself, in an order that keeps its samples unspoilt.
 */
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "raster/canvas.h"
#include "raster/dab_sample.h"
#include "raster/dab_trim.h"
#include "raster/exact_divide.h"
#include "raster/picture.h"

namespace Painter {
namespace {

// Tested before pixels are addressed, because the loops step four bytes per pixel and read alpha
// at byte 3.
bool HasPixels32(const cPicture* p) {
  return p && p->pixels && FormatBitsPerPixel(p->format) == 32;
}

// BlendColorOntoPixel; onto an opaque pixel the three moves
// (s - t) x a div 255 run in 16-bit lanes: |s - t| x a < 2^16, and u div 255
// is u x 0x8081 >> 23 there, the sign put back after.
inline void LayOn(std::uint8_t* t, Color colour) {
  const std::uint32_t a = colour >> 24;
  // The lanes below leave the target's alpha as it is, which holds only where it is already 255;
  // other targets and fully opaque colours take the general blend.
  if (a == 255 || t[3] != 255) {
    BlendColorOntoPixel(t, colour);
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_unpacklo_epi8(DabSample::Load32(t), zero);
  const __m128i d = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(std::int32_t(colour)), zero), p);
  // All ones in a negative lane, so xor and subtract give |d| here and put the sign back later.
  // Both directions thus truncate towards zero: from 100 to 200 at a = 128, u is 12800 and the
  // step 50; from 200 to 100 it is -50.
  const __m128i sign = _mm_srai_epi16(d, 15);
  const __m128i u = _mm_mullo_epi16(_mm_sub_epi16(_mm_xor_si128(d, sign), sign), _mm_set1_epi16(short(a)));
  __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(u, _mm_set1_epi16(short(0x8081))), 7);
  // The alpha lane keeps 255.
  q = _mm_and_si128(_mm_sub_epi16(_mm_xor_si128(q, sign), sign), _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1));
  const __m128i r = _mm_add_epi16(p, q);
  StorePixel(t, std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(r, r))));
}

// The common frame: for each dab pixel inside clip, op(t, sx, sy, out) gives
// the result colour (with its alpha) or false to skip; it is laid on with the
// dab's alpha and the strength. When checkCentre is set, pixels whose source
// lies outside the source picture are skipped before op is asked.
template <class Op>
void EnhanceFrame(cCanvas& canvas, cPoint& position, const cPicture& dab, std::uint8_t strength,
                  const cPicture& source, cPoint offset, bool checkCentre, Op op) {
  if (!HasPixels32(canvas.picture) || !HasPixels32(&dab) || !HasPixels32(&source)) return;
  std::int32_t c0, r0, c1, r1;
  // From here on position is read as the canvas place of dab pixel (c0, r0). The strength test
  // follows this call, so whatever the trim does to position also happens at strength 0.
  if (!TrimDab(canvas, position, dab.width, dab.height, c0, r0, c1, r1)) return;
  const std::uint32_t st = strength;
  if (st == 0) return;  // nothing is laid on
  for (std::int32_t r = r0; r < r1; ++r) {
    const std::int32_t y = position.y + (r - r0);
    // Summed in 64 bits so that a large offset cannot wrap; an op narrows the coordinates only
    // once they are known to lie inside the source.
    const std::int64_t sy = std::int64_t(y) + offset.y;
    if (checkCentre && (sy < 0 || sy >= source.height)) continue;
    std::uint8_t* t = canvas.picture->PixelAt(position.x, y);
    const std::uint8_t* d = dab.PixelAt(c0, r) + 3;
    for (std::int32_t c = c0; c < c1; ++c, t += 4, d += 4) {
      // A dab pixel of alpha 0 lays nothing whatever the result: skip the work.
      if (*d == 0) continue;
      const std::int64_t sx = std::int64_t(position.x) + (c - c0) + offset.x;
      if (checkCentre && (sx < 0 || sx >= source.width)) continue;
      Color result;
      if (!op(sx, sy, result)) continue;
      // The product of three bytes is at most 255^3, which fits 32 bits, and 65025 is 255 x 255.
      // Dab alpha 128, result alpha 255 and strength 128 give 64. Small products truncate to 0 and
      // lay nothing.
      const std::uint32_t a = std::uint32_t(*d) * ColorAlpha(result) * st / 65025;
      if (a != 0) LayOn(t, (result & 0x00FFFFFFu) | (a << 24));
    }
  }
}

// Bends channel c by effect channel w, both 0 to 255. With w = 255 it gives c + (255 - c) x c /
// 255, so 100 becomes 160; with w = 0 it gives c x c / 255, so 100 becomes 39. At both of these w,
// 0 and 255 stay fixed.
int SoftLight(int c, int w) {
  const int cw = c * w / 255;
  return (255 - cw - (255 - c) * (255 - w) / 255) * c / 255 + cw;
}

// Byte i (0 blue, 1 green, 2 red, 3 alpha) of a colour.
int ByteOf(Color c, int i) { return int((c >> (8 * i)) & 255); }

// b runs blue, green, red, the byte order of ByteOf, while MakeColor takes red first; hence the
// reversed indices.
Color FromBytes(const int b[3], int alpha) {
  return MakeColor(std::clamp(b[2], 0, 255), std::clamp(b[1], 0, 255), std::clamp(b[0], 0, 255),
                   std::clamp(alpha, 0, 255));
}

// Effect colour E laid over the pixel at the effect alpha A with the pixel's
// own alpha, targets[] the pixel's colour after the effect (blue, green, red).
Color MixTowards(Color s, const int targets[3], Color effect, int A) {
  const int sa = ColorAlpha(s);
  // The combined alpha of effect and pixel, rounded. It must not be 0, as the next line divides by
  // it, so callers deal with a pixel of alpha 0 before coming here.
  const int ra = A + ((255 - A) * sa + 127) / 255;
  // The effect's share of the result. With sa = 128 and A = 32, ra is 144 and k is 56.
  const int k = A * 255 / ra;
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const int sv = ByteOf(s, i);
    // The less opaque the pixel, the more the plain effect colour replaces the target. Continuing
    // with white, a channel of 100 and a target of 160: m = 127 + 80 = 207, and the result is 100
    // + 107 x 56 / 255 = 123.
    const int m = (255 - sa) * ByteOf(effect, i) / 255 + targets[i] * sa / 255;
    out[i] = sv + (m - sv) * k / 255;
  }
  return FromBytes(out, ra);
}

// White as the effect lightens and black darkens, both through SoftLight; the pixel's own alpha
// sets how strongly.
void DodgeOrBurn(cCanvas& canvas, cPoint& position, const cPicture& dab, std::uint8_t strength,
                 const cPicture& source, cPoint offset, Color effect) {
  EnhanceFrame(canvas, position, dab, strength, source, offset, true,
               [&](std::int64_t sx, std::int64_t sy, Color& out) {
                 const Color s = source.GetPixel(std::int32_t(sx), std::int32_t(sy));
                 if (s == 0) return false;
                 const int sa = ColorAlpha(s);
                 // Falls with the square of the alpha: 127 for an opaque pixel, and 0 for alpha 22
                 // or less, where the pixel is handed back as it is.
                 const int A = sa * sa / 510;
                 if (A == 0) {
                   out = s;
                   return true;
                 }
                 int sl[3];
                 for (int i = 0; i < 3; ++i) sl[i] = SoftLight(ByteOf(s, i), ByteOf(effect, i));
                 // MixTowards would give the same here, since ra is 255 and k equals A; this only
                 // saves work. A channel of 100 goes to 129 with white and to 70 with black.
                 if (sa == 255) {
                   int b[3];
                   for (int i = 0; i < 3; ++i) b[i] = ByteOf(s, i) + (sl[i] - ByteOf(s, i)) * A / 255;
                   out = FromBytes(b, 255);
                   return true;
                 }
                 out = MixTowards(s, sl, effect, A);
                 return true;
               });
}

// One colour channel at hue angle v, 0 to 360: it climbs from m1 to m2 over the first 60 degrees,
// stays at m2 up to 180, falls back by 240 and then rests at m1. Angles 0 and 360 both give m1.
int HueChannel(int m1, int m2, int v) {
  if (v < 60) return m1 + (m2 - m1) * v / 60;
  if (v < 180) return m2;
  if (v < 240) return m1 + (m2 - m1) * (240 - v) / 60;
  return m1;
}

// Both directions keep the pixel's lightness L as the goal: one aims at the fullest colour of the
// same hue, the other at the grey of value L. MixTowards then goes about halfway for an opaque
// pixel.
void SaturateOrDesaturate(cCanvas& canvas, cPoint& position, const cPicture& dab,
                          std::uint8_t strength, const cPicture& source, cPoint offset,
                          bool saturate) {
  const Color effect = saturate ? 0xFFFF0000u : 0xFFFFFFFFu;
  EnhanceFrame(canvas, position, dab, strength, source, offset, true,
               [&](std::int64_t sx, std::int64_t sy, Color& out) {
                 const Color s = source.GetPixel(std::int32_t(sx), std::int32_t(sy));
                 if (s == 0) return false;
                 const int sa = ColorAlpha(s);
                 // With alpha 0, MixTowards would divide by zero. The colour returned has alpha 0
                 // too, so the frame lays nothing.
                 if (sa == 0) {
                   out = effect & 0x00FFFFFFu;
                   return true;
                 }
                 // The effect alpha, 128 / 255, would truncate to 0 here and leave the pixel as it
                 // was.
                 if (sa == 1) {
                   out = s;
                   return true;
                 }
                 const int R = ColorRed(s), G = ColorGreen(s), B = ColorBlue(s);
                 const int mx = std::max({R, G, B}), mn = std::min({R, G, B});
                 const int L = (mx + mn) >> 1;
                 int target[3];
                 if (!saturate) {
                   target[0] = target[1] = target[2] = L;
                 } else {
                   // A grey has no hue and keeps h = 0, so its target is a red: grey 100 aims at
                   // red 200, green 0, blue 0.
                   int h = 0;
                   if (mx != mn) {
                     if (R == mx)
                       h = ((G - B) * 60 / (mx - mn) + 360) % 360;
                     else if (G == mx)
                       h = (B - R) * 60 / (mx - mn) + 120;
                     else
                       h = (R - G) * 60 / (mx - mn) + 240;
                   }
                   // The widest channel spread whose middle is still L: 0 to 2L in the dark half,
                   // 2L - 255 to 255 in the light half. For red 200, green 100, blue 50, L is 125
                   // and h is 20, so the target is 250, 83, 0.
                   const int m2 = L > 127 ? 255 : 2 * L, m1 = 2 * L - m2;
                   // Red and blue read the same curve 120 degrees ahead of and behind green. An
                   // angle of exactly 360 may stay, as it gives the same value as 0.
                   int vr = h + 120;
                   if (vr > 360) vr -= 360;
                   int vb = h - 120;
                   if (vb < 0) vb += 360;
                   target[2] = HueChannel(m1, m2, vr);
                   target[1] = HueChannel(m1, m2, h);
                   target[0] = HueChannel(m1, m2, vb);
                 }
                 out = MixTowards(s, target, effect, sa * 128 / 255);
                 return true;
               });
}

// Per tap and alpha a, the four 16-bit factors of one neighbour's share:
// aw = a x w / 255 for the three colours and aw + w for the alpha sum. Kept
// per thread for the last weights seen (a blur stroke uses one set).
struct cTapTable {
  // -1 marks an unfilled table. It cannot match a real request, because FitsTapTable turns
  // negative weights away.
  std::int32_t w[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::int16_t f[9][256][4];
};

// Whether the weights fit the 16-bit factors: aw + w below 2^15.
bool FitsTapTable(const std::int32_t w[9]) {
  for (int i = 0; i < 9; ++i)
    if (w[i] < 0 || w[i] >= (1 << 14)) return false;
  return true;
}

// Call it only with weights that pass FitsTapTable. The reference is to this thread's single
// table, which the next call with other weights overwrites, so it should not be kept beyond one
// dab.
const cTapTable& TapTable(const std::int32_t w[9]) {
  // Per thread: nothing runs as its thread ends, which a destructor would.
  static_assert(std::is_trivially_destructible_v<cTapTable>);
  thread_local cTapTable table;
  if (!std::equal(w, w + 9, table.w)) {
    for (int i = 0; i < 9; ++i) {
      table.w[i] = w[i];
      for (std::int32_t a = 0; a < 256; ++a) {
        const std::int32_t aw = a * w[i] / 255;
        table.f[i][a][0] = table.f[i][a][1] = table.f[i][a][2] = std::int16_t(aw);
        table.f[i][a][3] = std::int16_t(aw + w[i]);
      }
    }
  }
  return table;
}

// Two neighbours' shares added into acc (32-bit lanes: blue, green, red sums
// of colour x aw and the alpha sum of alpha x (aw + w)): the colours of both
// interleaved against their factors, one multiply-add.
inline __m128i AddPair(__m128i acc, const std::uint8_t* p, const std::int16_t* fp, const std::uint8_t* q,
                       const std::int16_t* fq) {
  const __m128i colours = _mm_unpacklo_epi8(_mm_unpacklo_epi8(DabSample::Load32(p), DabSample::Load32(q)),
                                            _mm_setzero_si128());
  // Interleaving puts the two neighbours' factors for one channel side by side, which is how the
  // multiply-add pairs them; the factors are signed 16-bit, hence the limit in FitsTapTable.
  const __m128i factors = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(fp)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fq)));
  return _mm_add_epi32(acc, _mm_madd_epi16(colours, factors));
}

}  // namespace

// Replaces each pixel by a 3 x 3 weighted mean of the source. Colours are weighted by alpha and
// divided by W, the sum of those weights, so transparent neighbours don't tint the result. The
// three paths below differ in speed and range; the last one takes any position and any weights.
void cCanvas::ConvolveDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                          const cPicture& source, cPoint offset, const std::int32_t kernel[9],
                          std::int32_t divisor) {
  if (divisor == 0) return;  // no weights can be formed
  double z = 0;
  // The division is between integers, so each quotient is truncated before it is summed. The blur
  // kernel gives 14; the sharpen kernel over 10 gives 1, from its centre alone.
  for (int i = 0; i < 9; ++i) z += double(kernel[i] / divisor);
  const double A = z == 0 ? 1.0 : 1.0 / z;
  // Weights in 1/65536 units. Blur gets 4681 and 9362; sharpen gets -13107 at the sides and 117964
  // in the centre.
  std::int64_t w[9];
  for (int i = 0; i < 9; ++i)
    w[i] = std::int64_t(double(float(kernel[i])) * A / divisor * 65536);
  // With weights below 2^18 every sum of the nine taps fits 32 bits (the
  // largest, the alpha sum, stays below 9 × 2 × 2^18 × 255 < 2^31).
  bool small = true;
  for (int i = 0; i < 9; ++i) small = small && w[i] > -(1 << 18) && w[i] < (1 << 18);
  std::int32_t w32[9];
  bool positive = true;
  for (int i = 0; i < 9; ++i) {
    w32[i] = std::int32_t(small ? w[i] : 0);
    positive = positive && w[i] >= 0;
  }
  // With no negative weight every sum is at least 0 and W above 0: the three
  // quotients come from one reciprocal, corrected to the exact floor.
  auto quotient = [](std::int32_t n, std::int32_t W, double inverse) {
    // The product with the reciprocal can land just beside the true quotient, so q is moved by one
    // where needed. This relies on n at least 0 and W above 0.
    std::int32_t q = std::int32_t(double(n) * inverse);
    if (std::int64_t(q) * W > n) --q;
    else if (std::int64_t(q + 1) * W <= n) ++q;
    return q;
  };
  const std::ptrdiff_t stride = source.stride;
  auto clampByte = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, 255)); };
  // A table also means that no weight is negative, so any W other than 0 is positive in that path.
  // The sharpen weights go without one.
  const cTapTable* taps = small && FitsTapTable(w32) ? &TapTable(w32) : nullptr;
  static const std::uint8_t kNone[4] = {0, 0, 0, 0};
  static const std::int16_t kNoFactor[4] = {0, 0, 0, 0};
  // Nine opaque neighbours have the factors of alpha 255 whatever their
  // colours, so their W, its divisor and the alpha are the same every time.
  std::int32_t opaqueW = 0, opaqueAlpha = 0;
  if (taps)
    for (int k = 0; k < 9; ++k) {
      opaqueW += taps->f[k][255][0];
      opaqueAlpha += taps->f[k][255][3] * 255;
    }
  // The 1 only stands in where there is no usable W; the path that divides by it asks for opaqueW
  // above 0.
  const cExactDivisor opaqueDivisor(std::uint32_t(opaqueW > 0 ? opaqueW : 1));
  const Color opaqueAlphaByte = Color(clampByte(opaqueAlpha / 65536)) << 24;
  // The centre is left unchecked, so a pixel just outside the source still gets colour from the
  // neighbours that lie inside.
  EnhanceFrame(*this, position, dab, strength, source, offset, false,
               [&](std::int64_t cx, std::int64_t cy, Color& out) {
                 if (taps && cx >= 1 && cy >= 1 && cx + 1 < source.width && cy + 1 < source.height) {
                   // The same sums as below, exact in 32-bit lanes, two taps per step.
                   const std::uint8_t* n[9];
                   const std::uint8_t* top = source.PixelAt(std::int32_t(cx - 1), std::int32_t(cy - 1));
                   // Row by row from the upper left, the order of the kernel, so that k selects
                   // the matching weight.
                   for (int k = 0; k < 9; ++k) n[k] = top + (k / 3) * stride + (k % 3) * 4;
                   if (positive && opaqueW > 0 &&
                       (n[0][3] & n[1][3] & n[2][3] & n[3][3] & n[4][3] & n[5][3] & n[6][3] & n[7][3] &
                        n[8][3]) == 255) {
                     auto f = [&](int k) { return taps->f[k][255]; };
                     __m128i acc = _mm_setzero_si128();
                     acc = AddPair(acc, n[0], f(0), n[1], f(1));
                     acc = AddPair(acc, n[2], f(2), n[3], f(3));
                     acc = AddPair(acc, n[4], f(4), n[5], f(5));
                     acc = AddPair(acc, n[6], f(6), n[7], f(7));
                     // The ninth tap has no partner, so it is paired with zeros.
                     acc = AddPair(acc, n[8], f(8), kNone, kNoFactor);
                     std::int32_t sum[4];
                     _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), acc);
                     const auto q = [&](std::int32_t v) {
                       return Color(std::min<std::uint32_t>(opaqueDivisor.Divide(std::uint32_t(v)), 255));
                     };
                     out = opaqueAlphaByte | q(sum[2]) << 16 | q(sum[1]) << 8 | q(sum[0]);
                     return true;
                   }
                   auto f = [&](int k) { return taps->f[k][n[k][3]]; };
                   __m128i acc = _mm_setzero_si128();
                   acc = AddPair(acc, n[0], f(0), n[1], f(1));
                   acc = AddPair(acc, n[2], f(2), n[3], f(3));
                   acc = AddPair(acc, n[4], f(4), n[5], f(5));
                   acc = AddPair(acc, n[6], f(6), n[7], f(7));
                   acc = AddPair(acc, n[8], f(8), kNone, kNoFactor);
                   std::int32_t W = 0;
                   for (int k = 0; k < 9; ++k) W += f(k)[0];
                   // Every neighbour's weighted alpha came to 0, so there is no colour to take and
                   // the pixel is left alone.
                   if (W == 0) return false;
                   std::int32_t sum[4];
                   _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), acc);
                   const double inverse = 1.0 / double(W);
                   out = MakeColor(std::min(quotient(sum[2], W, inverse), 255),
                                   std::min(quotient(sum[1], W, inverse), 255),
                                   std::min(quotient(sum[0], W, inverse), 255), clampByte(sum[3] / 65536));
                   return true;
                 }
                 if (small && cx >= 1 && cy >= 1 && cx + 1 < source.width && cy + 1 < source.height) {
                   // All nine neighbours inside: no checks, 32-bit sums.
                   const std::uint8_t* top =
                       source.PixelAt(std::int32_t(cx - 1), std::int32_t(cy - 1));
                   std::int32_t b = 0, g = 0, r = 0, W = 0, alpha = 0;
                   for (int ky = 0; ky < 3; ++ky, top += stride)
                     for (int kx = 0; kx < 3; ++kx) {
                       const std::uint8_t* n = top + kx * 4;
                       const std::int32_t wi = w32[ky * 3 + kx];
                       const std::int32_t aw = n[3] * wi / 255;
                       b += n[0] * aw, g += n[1] * aw, r += n[2] * aw;
                       W += aw;
                       // Each neighbour counts with wi + aw, so opacity is pushed up: a blur over
                       // an even alpha of 100 gives 139, and full opacity reaches about 509 before
                       // the clamp to 255.
                       alpha += (wi + aw) * n[3];
                     }
                   if (W == 0) return false;
                   if (positive) {
                     const double inverse = 1.0 / double(W);
                     out = MakeColor(std::min(quotient(r, W, inverse), 255), std::min(quotient(g, W, inverse), 255),
                                     std::min(quotient(b, W, inverse), 255), clampByte(alpha / 65536));
                     return true;
                   }
                   // Mixed signs can carry a quotient out of the byte range, so plain division and
                   // a clamp are used. Sharpening 100 among four side neighbours of 80, all
                   // opaque, gives 115.
                   out = MakeColor(clampByte(r / W), clampByte(g / W), clampByte(b / W),
                                   clampByte(alpha / 65536));
                   return true;
                 }
                 std::int64_t sum[3] = {0, 0, 0}, W = 0, alpha = 0;
                 for (int ky = 0; ky < 3; ++ky) {
                   const std::int64_t ny = cy - 1 + ky;
                   // Neighbours outside are left out rather than clamped to the edge. The colours
                   // don't darken, since W shrinks with them, but the alpha is still divided by
                   // 65536 and so drops: a blur centred one pixel beyond a straight opaque edge
                   // gets alpha 145.
                   if (ny < 0 || ny >= source.height) continue;
                   for (int kx = 0; kx < 3; ++kx) {
                     const std::int64_t nx = cx - 1 + kx;
                     if (nx < 0 || nx >= source.width) continue;
                     const std::uint8_t* n = source.PixelAt(std::int32_t(nx), std::int32_t(ny));
                     const std::int64_t wi = w[ky * 3 + kx];
                     const std::int64_t aw = n[3] * wi / 255;
                     for (int c = 0; c < 3; ++c) sum[c] += n[c] * aw;
                     W += aw;
                     alpha += (wi + aw) * n[3];
                   }
                 }
                 if (W == 0) return false;
                 out = MakeColor(clampByte(sum[2] / W), clampByte(sum[1] / W), clampByte(sum[0] / W),
                                 clampByte(alpha / 65536));
                 return true;
               });
}

// The weights sum to 14, and ConvolveDab normalises them, so an even colour stays as it is.
void cCanvas::BlurDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                      const cPicture& source, cPoint offset, const cPoint*) {
  static constexpr std::int32_t kBlur[9] = {1, 2, 1, 2, 2, 2, 1, 2, 1};
  ConvolveDab(position, dab, strength, source, offset, kBlur, 1);
}

// Kernel over divisor is 1.8 for the centre and -0.2 for each side neighbour, 1 in total, so flat
// areas keep their colour while differences grow.
void cCanvas::SharpenDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                         const cPicture& source, cPoint offset, const cPoint*) {
  static constexpr std::int32_t kSharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};
  ConvolveDab(position, dab, strength, source, offset, kSharpen, 10);
}

void cCanvas::DodgeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                       const cPicture& source, cPoint offset, const cPoint*) {
  DodgeOrBurn(*this, position, dab, strength, source, offset, 0xFFFFFFFFu);
}

void cCanvas::BurnDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                      const cPicture& source, cPoint offset, const cPoint*) {
  DodgeOrBurn(*this, position, dab, strength, source, offset, 0xFF000000u);
}

void cCanvas::SaturateDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                          const cPicture& source, cPoint offset, const cPoint*) {
  SaturateOrDesaturate(*this, position, dab, strength, source, offset, true);
}

// For an opaque pixel of 200, 100, 50 the grey is 125 and the result 163, 112, 87. The white
// effect colour counts only where the pixel is partly transparent.
void cCanvas::DesaturateDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                            const cPicture& source, cPoint offset, const cPoint*) {
  SaturateOrDesaturate(*this, position, dab, strength, source, offset, false);
}

// Darkens and greys pixels in which red is the strictly largest channel; others are skipped. The
// partly transparent case is the general formula with an effect alpha of 90 and black as the
// effect colour, and the two shortcuts give what it would give at alpha 0 and 255.
void cCanvas::RedEyeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                        const cPicture& source, cPoint offset, const cPoint*) {
  EnhanceFrame(*this, position, dab, strength, source, offset, true,
               [&](std::int64_t sx, std::int64_t sy, Color& out) {
                 const Color s = source.GetPixel(std::int32_t(sx), std::int32_t(sy));
                 const int red = ColorRed(s), green = ColorGreen(s), blue = ColorBlue(s);
                 if (red <= blue || red <= green) return false;
                 // The grey to start from is rebuilt mainly from green and blue, so a strong red
                 // does not make it bright. Red 200, green 60, blue 50 gives 85; sq is then 28,
                 // and the opaque result is 65.
                 const int R1 = std::min(red, green + blue / 2);
                 const int sa = ColorAlpha(s);
                 const int sq = R1 * R1 / 255;
                 int v;
                 if (sa == 0) {
                   out = 0x5A000000u;  // black at 90
                   return true;
                 }
                 if (sa == 255) {
                   v = R1 + (sq - R1) * 90 / 255;
                   out = MakeColor(v, v, v, 255);
                   return true;
                 }
                 // 165 is 255 - 90, and the 22950 below is 90 x 255, so k is the effect's share of
                 // the combined alpha.
                 const int ra = 90 + (165 * sa + 127) / 255;
                 const int k = 22950 / ra;
                 v = R1 + (sq * sa / 255 - R1) * k / 255;
                 out = MakeColor(v, v, v, ra);
                 return true;
               });
}

// Moves each canvas pixel towards the canvas colour one pixel further along delta, working in
// place; the source picture and its offset are not used.
void cCanvas::SmudgeDab(cPoint& position, const cPicture& dab, std::uint8_t strength,
                        const cPicture&, cPoint, const cPoint* delta) {
  // Without a movement there is no direction, and the division by len below would be by zero.
  if (!delta || (delta->x == 0 && delta->y == 0)) return;
  if (!HasPixels32(picture) || !HasPixels32(&dab)) return;
  std::int32_t c0, r0, c1, r1;
  if (!TrimDab(*this, position, dab.width, dab.height, c0, r0, c1, r1)) return;
  const float dy2 = float(delta->y) * float(delta->y);
  const float len = float(std::sqrt(double(dy2) + double(delta->x) * double(delta->x)));
  const float ux = float(delta->x) / len, uy = float(delta->y) / len;
  const std::int32_t rows = r1 - r0, cols = c1 - c0;
  const std::uint32_t st = strength;
  cPicture& t = *picture;
  const std::ptrdiff_t stride = t.stride;
  const __m128i zero = _mm_setzero_si128();
  for (std::int32_t ri = 0; ri < rows; ++ri) {
    // Rows and columns are walked in the direction of delta, so the pixels a sample needs lie
    // ahead or are the pixel itself and have not been written yet. The opposite order would drag
    // one colour through the whole dab.
    const std::int32_t i = uy >= 0 ? ri : rows - 1 - ri;
    const std::int32_t y = position.y + i;
    const float fy = float(y) + uy;
    // Rows whose sample would fall off the canvas stay unchanged. What passes is not negative, so
    // the / and % by 16 below split it into a pixel and a fraction from 0 to 15.
    if (std::floor(fy) < 0 || std::ceil(fy) >= float(t.height)) continue;
    // The bilinear sample of the target in sixteenths, edges clamped, as
    // cPicture::SampleBilinear takes it; its row is the same for the whole row.
    const std::int32_t Y = std::int32_t(16.0f * fy);
    const std::int32_t sy = Y / 16, wy = Y % 16;
    const bool lastRow = sy + 1 >= t.height;
    const std::uint8_t* row0 = t.Row(sy);
    // The lower and right pixels are loaded even when their weight is 0, so at the last row or
    // column the step must be 0 to stay inside the picture.
    const std::ptrdiff_t down = lastRow ? 0 : stride;
    for (std::int32_t ci = 0; ci < cols; ++ci) {
      const std::int32_t j = ux >= 0 ? ci : cols - 1 - ci;
      const std::int32_t x = position.x + j;
      const float fx = float(x) + ux;
      if (std::floor(fx) < 0 || std::ceil(fx) >= float(t.width)) continue;
      const std::int32_t X = std::int32_t(16.0f * fx);
      const std::int32_t sx = X / 16, wx = X % 16;
      const std::uint8_t* p00 = row0 + std::ptrdiff_t(sx) * 4;
      __m128i q;
      if ((wx == 0 && wy == 0) || (sx + 1 >= t.width && lastRow)) {
        q = _mm_unpacklo_epi8(DabSample::Load32(p00), zero);
      } else {
        const std::ptrdiff_t right = sx + 1 >= t.width ? 0 : 4;
        // Lanes 0-3 the left pixels (top, then below in 4-7), the right ones alike.
        const __m128i left = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(DabSample::Load32(p00), DabSample::Load32(p00 + down)), zero);
        const __m128i rightPx = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(DabSample::Load32(p00 + right), DabSample::Load32(p00 + down + right)),
            zero);
        // For delta (3, 4) at x = y = 10 the sample lies at 10.6, 10.8, so wx = 9 and wy = 12; the
        // weights are 28, 36, 84 and 108, together 256.
        const short a = short((16 - wx) * (16 - wy)), b = short(wx * (16 - wy));
        const short c = short((16 - wx) * wy), d = short(wx * wy);
        // Every product and the sum stay below 2^16: the weights sum to 256.
        const __m128i sum = _mm_add_epi16(
            _mm_mullo_epi16(left, _mm_set_epi16(c, c, c, c, a, a, a, a)),
            _mm_mullo_epi16(rightPx, _mm_set_epi16(d, d, d, d, b, b, b, b)));
        // Adds the lower row's half to the upper row's and divides by 256. Only the low four lanes
        // hold the sample; the upper four keep the lower row's part.
        q = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
      }
      const std::uint32_t k = std::uint32_t(dab.PixelAt(c0 + j, r0 + i)[3]) * st / 255;
      std::uint8_t* px = t.PixelAt(x, y);
      // A transparent pixel has no colour of its own to move from, so it takes the sample's colour
      // outright and only the alpha is scaled: sample alpha 200 with k = 128 gives 100.
      if (px[3] == 0) {
        const std::uint32_t qc = DabSample::Packed(q);
        StorePixel(px, (qc & 0x00FFFFFFu) | ((std::uint32_t(qc >> 24) * k / 255) << 24));
        continue;
      }
      DabSample::MoveAll(px, q, int(k));
    }
  }
}

}  // namespace Painter
