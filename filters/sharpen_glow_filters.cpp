/*
 * Sharpens or brightens a picture by comparing or blending each pixel with a blurred version of
 * itself. The three Apply methods share one path: they take a clamped copy of their parameters and
 * hand WithBlurred a row function, which runs only once the whole blur is ready. The row functions
 * differ in the arithmetic alone: unsharp mask amplifies the difference from the blur, while the
 * two glows blend through Lay, which works in place on its first argument. The glows also enlarge
 * the required area to feed the blur.
 */
#include "filters/sharpen_glow_filters.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "filters/blur_filters.h"
#include "filters/core/row_loop.h"
#include "raster/blend/blend_pixel.h"

namespace Morlaven {

namespace {

// Blurs the source into a working picture at sigma `radius` (the inner blur
// reporting through `progress`), then runs `combine` (target row, source row,
// blurred row) over every row on the calling thread.
bool WithBlurred(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
                 const cRect& whole, Pattern::cProgress& progress, float radius,
                 const std::function<void(std::uint8_t*, const std::uint8_t*,
                                          const std::uint8_t*)>& combine) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  Painter::cPicture blurred;
  // Gives the working picture the size and pixels of the source, kept apart from the target
  // because combine needs source and blur side by side.
  if (!CopyRowsHeedingCancel(blurred, source, progress)) return false;
  {
    cGaussianBlurFilter gaussian;
    gaussian.radius = radius;
    // BuildKernel takes no argument, so the radius has to be set before this call, and the kernel
    // built before Apply.
    gaussian.BuildKernel();
    Pattern::cSlaveProgress stage(&progress);
    if (!gaussian.Apply(blurred, source, area, whole, stage)) return false;
  }
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    // The indirect call is paid once per row, not per pixel; the combine functions loop over the
    // pixels themselves.
    combine(target.Row(y), source.Row(y), blurred.Row(y));
  });
}

cRect& GrowByRadius(cRect& out, const cRect& request, float radius) {
  // The fraction is dropped before the multiplication: a radius of 5.0 gives 15 pixels a side, 2.9
  // gives 6.
  const std::int32_t r = 3 * static_cast<std::int32_t>(radius);
  out = cRect(request.left - r, request.top - r, request.right + r, request.bottom + r);
  return out;
}

using namespace Painter::BlendPixel;

}  // namespace

// --- unsharp mask ---

std::span<const cParam<cUnSharpMaskFilter>> cUnSharpMaskFilter::Parameters() {
  using F = cUnSharpMaskFilter;
  static const cParam<F> table[] = {
      {"amount", ParamKind::Int, [](F& f, int) -> void* { return &f.amount; }, 0, 1, 1, 255, 50,
       50, 50},
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 0.1, 250,
       2.0, 5.0, 5.0},
      {"threshold", ParamKind::Int, [](F& f, int) -> void* { return &f.threshold; }, 0, 1, 0, 255,
       1, 1, 1},
  };
  // The span only points at the table, which therefore has to be static to outlive the call.
  return table;
}

bool cUnSharpMaskFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect& area, const cRect& whole,
                               Pattern::cProgress& progress) {
  const auto p = Clamped();
  // The amount is a percentage: 50 gives a gain of 0.5, the upper limit 255 gives 2.55.
  const float gain = static_cast<float>(p.amount) / 100.0f;
  const std::int32_t w = source.width;
  return WithBlurred(target, source, area, whole, progress, p.radius,
                     [&](std::uint8_t* t, const std::uint8_t* s, const std::uint8_t* b) {
                       for (std::int32_t i = 0; i < 4 * w; i += 4) {
                         for (int c = 0; c < 3; ++c) {
                           const int d = s[i + c] - b[i + c];
                           int v = s[i + c];
                           // Tested per channel, so one colour byte of a pixel may change while
                           // another stays. With gain 0.5, s 120 and b 100 give 130, s 100 and b
                           // 120 give 90. Thresholds 0 and 1 act alike, since a difference of 0
                           // adds nothing.
                           if (std::abs(d) >= p.threshold)
                             v = static_cast<int>(gain * static_cast<float>(d) +
                                                  static_cast<float>(s[i + c]));
                           // A large gain leaves the byte range on both sides, so the clamp must
                           // come before the narrowing cast.
                           t[i + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
                         }
                         t[i + 3] = s[i + 3];
                       }
                     });
}

// --- glow ---

std::span<const cParam<cGlowFilter>> cGlowFilter::Parameters() {
  using F = cGlowFilter;
  static const cParam<F> table[] = {
      {"amount", ParamKind::Int, [](F& f, int) -> void* { return &f.amount; }, 0, 1, 1, 100, 20,
       50, 50},
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 2, 250,
       2.0, 5.0, 5.0},
  };
  return table;
}

cRect& cGlowFilter::RequiredArea(cRect& out, const cRect& request, const cPictureSize&) const {
  return GrowByRadius(out, request, Clamped().radius);
}

bool cGlowFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                        const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  const auto p = Clamped();
  const std::int32_t w = source.width;
  return WithBlurred(target, source, area, whole, progress, p.radius,
                     [&](std::uint8_t* t, const std::uint8_t* s, const std::uint8_t* b) {
                       for (std::int32_t i = 0; i < 4 * w; i += 4) {
                         // The blurred copy brightened, laid over the source in add mode.
                         std::uint8_t g[4];
                         // An amount of 25 keeps the blur as it is: 50 turns 100 into 200, 20
                         // turns it into 80. At 100, values from 64 up saturate at 255, and
                         // without the limit they would wrap in the cast.
                         for (int c = 0; c < 3; ++c)
                           g[c] = static_cast<std::uint8_t>(std::min(p.amount * b[i + c] / 25, 255));
                         g[3] = b[i + 3];
                         // Lay changes the pixel it is given, so the target must hold the source
                         // pixel first.
                         std::copy(s + i, s + i + 4, t + i);
                         General<PerChannel<Add>>::Lay(t + i, g, 255);
                       }
                     });
}

// --- advanced glow ---

std::span<const cParam<cAdvancedGlowFilter>> cAdvancedGlowFilter::Parameters() {
  using F = cAdvancedGlowFilter;
  static const cParam<F> table[] = {
      {"darken", ParamKind::Int, [](F& f, int) -> void* { return &f.darken; }, 0, 1, 1, 255, 255,
       255, 255},
      {"screen", ParamKind::Int, [](F& f, int) -> void* { return &f.screen; }, 0, 1, 1, 255, 255,
       255, 255},
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 2, 100,
       2.0, 5.0, 5.0},
  };
  return table;
}

cRect& cAdvancedGlowFilter::RequiredArea(cRect& out, const cRect& request,
                                         const cPictureSize&) const {
  return GrowByRadius(out, request, Clamped().radius);
}

bool cAdvancedGlowFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect& area, const cRect& whole,
                                Pattern::cProgress& progress) {
  // A copy by value, so the row function sees the same limited parameters throughout and the
  // filter's own fields stay as set.
  const auto p = Clamped();
  const std::int32_t w = source.width;
  return WithBlurred(target, source, area, whole, progress, p.radius,
                     [&](std::uint8_t* t, const std::uint8_t* s, const std::uint8_t* b) {
                       for (std::int32_t i = 0; i < 4 * w; i += 4) {
                         // The blur darkens a copy of the source, which is then
                         // screened over the unfiltered source.
                         std::uint8_t x[4];
                         std::copy(s + i, s + i + 4, x);
                         // By the usual darken and screen formulas, on opaque pixels at full
                         // strength, a source byte of 200 with blur 150 makes x 150, and screening
                         // that over 200 gives about 232.
                         General<PerChannel<Darken>>::Lay(x, b + i, p.darken);
                         // Starts again from the source, not from x, so that the darkened copy
                         // affects the result only through the screen step.
                         std::copy(s + i, s + i + 4, t + i);
                         General<PerChannel<Screen>>::Lay(t + i, x, p.screen);
                       }
                     });
}

}  // namespace Morlaven
