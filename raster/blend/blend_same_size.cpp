// Same-size compositing: one kernel per blend mode over a shared walk. The
// walk clips, then lays source row i onto target row y + i; rows are
// independent, so they run in parallel unless source and target share memory.
#include <algorithm>
#include <cstdint>

#include "foundation/parallel.h"
#include "raster/blend/blend_modes.h"
#include "raster/blend/blend_pixel.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

namespace Painter {
namespace {

namespace BP = BlendPixel;

// Pixels per parallel chunk: large enough that scheduling costs nothing.
constexpr std::int64_t kChunkPixels = 1 << 16;

bool Is32(const cPicture& p) { return p.pixels && FormatBitsPerPixel(p.format) == 32; }

// The bytes a picture's rows span, whichever way its stride runs.
void Span(const cPicture& p, std::uintptr_t& lo, std::uintptr_t& hi) {
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(p.Row(0));
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(p.Row(p.height - 1));
  lo = std::min(first, last);
  hi = std::max(first, last) + std::uintptr_t(p.width) * 4;
}

bool Overlaps(const cPicture& a, const cPicture& b) {
  std::uintptr_t a0, a1, b0, b1;
  Span(a, a0, a1);
  Span(b, b0, b1);
  return a0 < b1 && b0 < a1;
}

template <class Rule>
void LayRow(std::uint8_t* d, const std::uint8_t* s, std::int32_t n, int op) {
  for (std::int32_t j = 0; j < n; ++j, d += 4, s += 4) Rule::Lay(d, s, op);
}

template <class Rule>
void LayRowMasked(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* m, std::int32_t n,
                  int op) {
  for (std::int32_t j = 0; j < n; ++j, d += 4, s += 4)
    if (const int k = m[j]) Rule::LayMasked(d, s, op, k);
}

template <class Rule>
void Walk(cCanvas& canvas, cPoint point, const cPicture& source, cRect s, std::uint8_t opacity) {
  if (!canvas.picture || !Is32(*canvas.picture) || !Is32(source)) return;
  cPicture& target = *canvas.picture;
  const bool masked = canvas.MaskInUse();
  if (masked && !canvas.mask->HasData()) return;
  cRect area = canvas.clip;
  if (masked) RectIntersect(canvas.clip, area, canvas.MaskRect());
  // Neither the target's nor the source's bounds may be left by a careless
  // clip or source rectangle; for callers inside them this changes nothing.
  RectIntersectInPlace(area, target.rect);
  RectIntersectInPlace(area, cRect(0, 0, target.width, target.height));
  if (!RectClipBlit(area, point, cRect(0, 0, source.width, source.height), s)) return;

  const std::int32_t w = s.Width(), h = s.Height();
  const int op = opacity;
  const cChannel* mask = canvas.mask;
  const std::int32_t maskX = canvas.maskX, maskY = canvas.maskY;
  auto rows = [&](std::int64_t i0, std::int64_t i1) {
    for (std::int64_t i = i0; i < i1; ++i) {
      const std::int32_t y = point.y + std::int32_t(i);
      std::uint8_t* d = target.PixelAt(point.x, y);
      const std::uint8_t* src = source.PixelAt(s.left, s.top + std::int32_t(i));
      if (masked)
        LayRowMasked<Rule>(d, src, mask->Row(y - maskY) + (std::ptrdiff_t(point.x) - maskX), w, op);
      else
        LayRow<Rule>(d, src, w, op);
    }
  };
  const std::int64_t chunkRows = std::max<std::int64_t>(1, kChunkPixels / w);
  const std::int64_t chunks = (h + chunkRows - 1) / chunkRows;
  // Reading rows that another thread writes would depend on timing.
  if (chunks < 2 || Overlaps(target, source)) {
    rows(0, h);
    return;
  }
  Parallel::For(0, chunks, [&](std::int64_t c) {
    rows(c * chunkRows, std::min<std::int64_t>(h, (c + 1) * chunkRows));
  });
}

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

}  // namespace Painter
