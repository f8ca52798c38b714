/*
 * Softens a picture by laying its own blur over it, then corrects the tones through a byte table.
 * Apply holds the blur and the growing result in two working pictures: the blur must be finished
 * before Glow merges it into the copy of the source, and the table runs last, on the merged rows.
 * The target is written only in that last pass, so a false return from an earlier stage leaves it
 * untouched.
 */
#include "filters/portrait_glow_filter.h"

#include "filters/blur_filters.h"
#include "filters/core/pixel_rows.h"
#include "filters/point_filters.h"

namespace Morlaven {

std::span<const cParam<cPortraitGlowFilter>> cPortraitGlowFilter::Parameters() {
  using F = cPortraitGlowFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 30, 5, 5,
       5},
      {"brightness", ParamKind::Int, [](F& f, int) -> void* { return &f.brightness; }, 0, 1, -100,
       100, 5, 5, 5},
      {"contrast", ParamKind::Int, [](F& f, int) -> void* { return &f.contrast; }, 0, 1, -100, 100,
       5, 5, 5},
      {"depth", ParamKind::Int, [](F& f, int) -> void* { return &f.depth; }, 0, 1, 1, 100, 80, 80,
       80},
  };
  return table;
}

cRect& cPortraitGlowFilter::RequiredArea(cRect& out, const cRect& request,
                                         const cPictureSize&) const {
  // Uses the clamped radius, as Apply does, so margin and blur agree: 5 gives 15 pixels a side.
  // The result is not cut to the picture.
  const std::int32_t r = 3 * Clamped().radius;
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

void cPortraitGlowFilter::Glow(std::uint8_t* d, const std::uint8_t* s, std::int32_t factor) {
  const std::int32_t t = factor * s[3] / 255;
  if (t == 0) return;
  const std::int32_t ad = d[3];
  // This case and the opaque one below are exact shortcuts of the general path: ad 0 would give
  // weight 255 and mixed = s, ad 255 gives alpha 255, weight t and mixed = screen.
  if (ad == 0) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    d[3] = static_cast<std::uint8_t>(t);
    return;
  }
  if (ad == 255) {
    for (int c = 0; c < 3; ++c) {
      const std::int32_t screen = 255 - (((255 - s[c]) * (255 - d[c])) >> 8);
      d[c] = static_cast<std::uint8_t>(d[c] + (screen - d[c]) * t / 255);
    }
    return;
  }
  // At least t, so the division below never meets 0. With t 204 and ad 128, alpha is 26 + 204 =
  // 230 and weight 226.
  const std::int32_t alpha = ((255 - t) * ad + 127) / 255 + t;
  const std::int32_t weight = t * 255 / alpha;
  for (int c = 0; c < 3; ++c) {
    const std::int32_t screen = 255 - (((255 - s[c]) * (255 - d[c])) >> 8);
    const std::int32_t mixed = screen * ad / 255 + (255 - ad) * s[c] / 255;
    d[c] = static_cast<std::uint8_t>(d[c] + (mixed - d[c]) * weight / 255);
  }
  d[3] = static_cast<std::uint8_t>(alpha);
}

bool cPortraitGlowFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect& area, const cRect& whole,
                                Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  Painter::cPicture blurred, work;
  if (!blurred.Create32(source.width, source.height) || !CopyRowsHeedingCancel(work, source, progress)) return false;
  progress.Begin(source.height, 0);
  Pattern::cSlaveProgress stage(&progress);
  cGaussianBlurFilter gaussian(static_cast<float>(p.radius));
  if (!gaussian.Apply(blurred, source, area, whole, stage)) return false;

  // Depth 80 gives 204 and 100 gives 255, so t in Glow stays within a byte.
  const std::int32_t factor = p.depth * 255 / 100;
  const std::int32_t w = source.width;
  if (!SerialRows(progress, source.height, [&](std::int32_t y) {
        std::uint8_t* d = work.Row(y);
        const std::uint8_t* s = blurred.Row(y);
        for (std::int32_t x = 0; x < w; ++x) Glow(d + 4 * x, s + 4 * x, factor);
      }))
    return false;

  std::uint8_t table[256];
  cBrightnessContrastFilter::BuildTable(table, p.brightness, p.contrast);
  stage.Begin(work.height, 0);
  return ParallelRows(stage, work.height, [&](std::int32_t y) {
    MapColorBytes(target.Row(y), work.Row(y), w, table);
  });
}

}  // namespace Morlaven
