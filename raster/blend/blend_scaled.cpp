// Scaled compositing: one kernel per blend mode over a shared walk that steps
// the source position by exact fractions of the destination extent. Each row
// derives its source row from its own index, so rows run in parallel and give
// the same bytes at any thread count; a source in the target's memory is read
// from a copy.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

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

template <class Rule>
void ScaledWalk(cCanvas& canvas, const cRect& D, const cPicture& given, const cRect& S,
                std::int32_t smooth, std::uint8_t opacity) {
  if (!canvas.picture || !Is32(*canvas.picture) || !Is32(given)) return;
  cPicture& target = *canvas.picture;
  target.MakeWritable();  // before the bands write from other threads
  const cRect& clip = canvas.clip;
  if (D.left >= clip.right || D.top >= clip.bottom || clip.left >= D.right ||
      clip.top >= D.bottom)
    return;
  // Extents in 64 bits: a deep zoom's destination may be far wider than 65535.
  const std::int64_t dw = std::int64_t(D.right) - D.left, dh = std::int64_t(D.bottom) - D.top;
  const std::int64_t sw = std::int64_t(S.right) - S.left, sh = std::int64_t(S.bottom) - S.top;
  if (dw <= 0 || dh <= 0) return;
  // Every source position lies in S; one outside the picture would be read.
  if (sw <= 0 || sh <= 0 || S.left < 0 || S.top < 0 || S.right > given.width ||
      S.bottom > given.height)
    return;
  std::int32_t x0 = std::max(D.left, clip.left), x1 = std::min(D.right, clip.right);
  std::int32_t y0 = std::max(D.top, clip.top), y1 = std::min(D.bottom, clip.bottom);
  // Keep inside the target even when a caller's clip is not.
  x0 = std::max(x0, std::max(0, target.rect.left));
  y0 = std::max(y0, std::max(0, target.rect.top));
  x1 = std::min(x1, std::min(target.width, target.rect.right));
  y1 = std::min(y1, std::min(target.height, target.rect.bottom));
  if (x1 <= x0 || y1 <= y0) return;
  // A source in the target's own memory is read from a copy of the whole
  // picture, which keeps every position and edge as it is.
  cPicture copy;
  const cPicture* from = BlendWalk::Readable(target, given, cRect(0, 0, given.width, given.height), copy);
  if (!from) return;
  const cPicture& source = *from;

  const std::int64_t n0 = (std::int64_t(x0) - D.left) * sw;
  const std::int32_t sx0 = std::int32_t(S.left + n0 / dw);
  const std::int64_t r0 = n0 % dw;
  const std::int64_t stepWhole = sw / dw, stepPart = sw % dw;
  // The fraction fx = ⌊256 r / dw⌋ steps with r: 256 r = fx × dw + e, and each
  // column adds 256 × stepPart to it; fx reaching 256 is r reaching dw.
  const std::int32_t fx0 = std::int32_t(256 * r0 / dw);
  const std::int64_t e0 = 256 * r0 % dw;
  const std::int32_t fxStep = std::int32_t(256 * stepPart / dw);
  const std::int64_t eStep = 256 * stepPart % dw;
  const std::int32_t W = source.width, H = source.height;
  const bool bilinear = smooth != 0;
  const int op = opacity;
  const std::int32_t count = x1 - x0;

  auto rows = [&](std::int64_t ya, std::int64_t yb) {
    for (std::int64_t y = ya; y < yb; ++y) {
      const std::int64_t m = (y - D.top) * sh;
      const std::int32_t sy = std::int32_t(S.top + m / dh);
      const int fy = bilinear ? int(256 * (m % dh) / dh) : 0;
      const std::uint8_t* row = source.Row(sy);
      const std::uint8_t* below = sy < H - 1 ? source.Row(sy + 1) : row;
      const bool hasBelow = sy < H - 1;
      std::uint8_t* d = target.PixelAt(x0, std::int32_t(y));
      std::int32_t sx = sx0;
      if (!bilinear) {
        std::int64_t r = r0;
        for (std::int32_t k = 0; k < count; ++k, d += 4) {
          Rule::Lay(d, row + std::ptrdiff_t(sx) * 4, op);
          sx += std::int32_t(stepWhole);
          r += stepPart;
          if (r >= dw) {
            r -= dw;
            ++sx;
          }
        }
        continue;
      }
      // Each channel is ((256 - fy) × top + fy × bottom) >> 16 with top =
      // (256 - fx) × q + fx × right (and bottom alike): the four products of
      // the weights regrouped, exact in integers; top and bottom fit 16 bits.
      const __m128i zero = _mm_setzero_si128();
      const __m128i vTop = _mm_set1_epi16(short(256 - fy)), vBottom = _mm_set1_epi16(short(fy));
      std::int32_t fx = fx0;
      std::int64_t e = e0;
      for (std::int32_t k = 0; k < count; ++k, d += 4) {
        const std::uint8_t* q = row + std::ptrdiff_t(sx) * 4;
        const bool hasRight = sx < W - 1;
        const std::uint8_t* right = hasRight ? q + 4 : q;
        const std::uint8_t* low = hasBelow ? below + std::ptrdiff_t(sx) * 4 : q;
        const std::uint8_t* diag = hasRight && hasBelow ? low + 4 : q;
        std::int32_t a, b, c, dd;
        std::memcpy(&a, q, 4);
        std::memcpy(&b, right, 4);
        std::memcpy(&c, low, 4);
        std::memcpy(&dd, diag, 4);
        // Lanes 0-3 the upper row's pixels, 4-7 the lower row's.
        const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, c, a), zero);
        const __m128i rightPx = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, dd, b), zero);
        const __m128i hor = _mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - fx))),
                                          _mm_mullo_epi16(rightPx, _mm_set1_epi16(short(fx))));
        const __m128i top = _mm_unpacklo_epi64(hor, zero), bottom = _mm_unpackhi_epi64(hor, zero);
        const __m128i sum = _mm_add_epi32(
            _mm_unpacklo_epi16(_mm_mullo_epi16(top, vTop), _mm_mulhi_epu16(top, vTop)),
            _mm_unpacklo_epi16(_mm_mullo_epi16(bottom, vBottom), _mm_mulhi_epu16(bottom, vBottom)));
        __m128i px = _mm_srli_epi32(sum, 16);
        px = _mm_packs_epi32(px, px);
        px = _mm_packus_epi16(px, px);
        const std::int32_t packed = _mm_cvtsi128_si32(px);
        std::uint8_t sample[4];
        std::memcpy(sample, &packed, 4);
        Rule::Lay(d, sample, op);
        sx += std::int32_t(stepWhole);
        fx += fxStep;
        e += eStep;
        if (e >= dw) {
          e -= dw;
          ++fx;
        }
        if (fx >= 256) {
          fx -= 256;
          ++sx;
        }
      }
    }
  };
  const std::int64_t grain = std::max<std::int64_t>(1, BlendWalk::kChunkPixels / count);
  Parallel::ForRanges(y0, y1, grain, rows);
}

}  // namespace

#define MV_SCALED_KERNEL(name, rule)                                                         \
  void cCanvas::name(cRect destination, const cPicture& source, cRect sourceRect,            \
                     std::int32_t smooth, std::uint8_t opacity) {                            \
    ScaledWalk<rule>(*this, destination, source, sourceRect, smooth, opacity);               \
  }

MV_SCALED_KERNEL(BlendScaledNormal, BP::General<BP::Normal>)
MV_SCALED_KERNEL(BlendScaledAdd, BP::General<BP::PerChannel<BP::Add>>)
MV_SCALED_KERNEL(BlendScaledAverage, BP::General<BP::PerChannel<BP::Average>>)
MV_SCALED_KERNEL(BlendScaledLinearBurn, BP::General<BP::PerChannel<BP::LinearBurn>>)
MV_SCALED_KERNEL(BlendScaledColorBurn, BP::General<BP::PerChannel<BP::ColorBurn>>)
MV_SCALED_KERNEL(BlendScaledColor, BP::General<BP::HslColor>)
MV_SCALED_KERNEL(BlendScaledColorDodge, BP::General<BP::PerChannel<BP::ColorDodge>>)
MV_SCALED_KERNEL(BlendScaledDarken, BP::General<BP::PerChannel<BP::Darken>>)
MV_SCALED_KERNEL(BlendScaledDifference, BP::General<BP::PerChannel<BP::Difference>>)
MV_SCALED_KERNEL(BlendScaledExclusion, BP::General<BP::PerChannel<BP::Exclusion>>)
MV_SCALED_KERNEL(BlendScaledHardLight, BP::General<BP::PerChannel<BP::HardLight>>)
MV_SCALED_KERNEL(BlendScaledHue, BP::General<BP::HslHue>)
MV_SCALED_KERNEL(BlendScaledLighten, BP::General<BP::PerChannel<BP::Lighten>>)
MV_SCALED_KERNEL(BlendScaledMultiply, BP::General<BP::PerChannel<BP::Multiply>>)
MV_SCALED_KERNEL(BlendScaledNegation, BP::General<BP::PerChannel<BP::Negation>>)
MV_SCALED_KERNEL(BlendScaledOverlay, BP::General<BP::PerChannel<BP::Overlay>>)
MV_SCALED_KERNEL(BlendScaledPinLight, BP::General<BP::PerChannel<BP::PinLight>>)
MV_SCALED_KERNEL(BlendScaledSaturation, BP::General<BP::HslSaturation>)
MV_SCALED_KERNEL(BlendScaledScreen, BP::General<BP::PerChannel<BP::Screen>>)
MV_SCALED_KERNEL(BlendScaledSoftLight, BP::General<BP::PerChannel<BP::SoftLight>>)
MV_SCALED_KERNEL(BlendScaledValue, BP::General<BP::HslValue>)
MV_SCALED_KERNEL(BlendScaledErase, BP::Erase)
MV_SCALED_KERNEL(BlendScaledMix, BP::Mix)

#undef MV_SCALED_KERNEL

void cCanvas::BlendScaled(cRect destination, const cPicture& source, cRect sourceRect,
                          std::int32_t smooth, std::int32_t mode, std::uint8_t opacity) {
  const cRect& D = destination;
  if (D.right == D.left || D.bottom == D.top) return;
  if (std::int64_t(D.right) - D.left == std::int64_t(sourceRect.right) - sourceRect.left &&
      std::int64_t(D.bottom) - D.top == std::int64_t(sourceRect.bottom) - sourceRect.top) {
    Blend(cPoint{D.left, D.top}, source, sourceRect, mode, opacity);
    return;
  }
  using Kernel = void (cCanvas::*)(cRect, const cPicture&, cRect, std::int32_t, std::uint8_t);
  static constexpr Kernel kKernels[kBlendModeCount] = {
      &cCanvas::BlendScaledNormal,     &cCanvas::BlendScaledAdd,
      &cCanvas::BlendScaledAverage,    &cCanvas::BlendScaledLinearBurn,
      &cCanvas::BlendScaledColorBurn,  &cCanvas::BlendScaledColor,
      &cCanvas::BlendScaledColorDodge, &cCanvas::BlendScaledDarken,
      &cCanvas::BlendScaledDifference, &cCanvas::BlendScaledAdd,
      &cCanvas::BlendScaledExclusion,  &cCanvas::BlendScaledHardLight,
      &cCanvas::BlendScaledHue,        &cCanvas::BlendScaledLighten,
      &cCanvas::BlendScaledMultiply,   &cCanvas::BlendScaledNegation,
      &cCanvas::BlendScaledOverlay,    &cCanvas::BlendScaledPinLight,
      &cCanvas::BlendScaledSaturation, &cCanvas::BlendScaledScreen,
      &cCanvas::BlendScaledSoftLight,  &cCanvas::BlendScaledLinearBurn,
      &cCanvas::BlendScaledValue,      nullptr,
      &cCanvas::BlendScaledErase,      nullptr,
      nullptr,                         nullptr,
      nullptr,                         &cCanvas::BlendScaledMix,
      nullptr,
  };
  if (std::uint32_t(mode) >= std::uint32_t(kBlendModeCount)) return;
  if (const Kernel k = kKernels[mode]) (this->*k)(destination, source, sourceRect, smooth, opacity);
}

}  // namespace Painter
