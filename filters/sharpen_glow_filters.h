#pragma once
// Filters that combine a picture with a Gaussian-blurred copy of itself: the
// unsharp mask, the glow and the advanced (portrait) glow. The blur runs first
// through the same progress object; the combination pass then adds one step
// per row on the calling thread.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

class cUnSharpMaskFilter : public cTabledFilter<cUnSharpMaskFilter> {
 public:
  cUnSharpMaskFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cUnSharpMaskFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t amount = 50;    // percent of the difference added, 1..255
  float radius = 2.0f;         // sigma, 0.1..250
  std::int32_t threshold = 1;  // smallest difference sharpened, 0..255
};

class cGlowFilter : public cTabledFilter<cGlowFilter> {
 public:
  cGlowFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cGlowFilter>> Parameters();
  // Grows by 3 x the truncated radius on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t amount = 20;  // brightening of the blurred copy, 25 = none; 1..100
  float radius = 2.0f;       // sigma, 2..250
};

class cAdvancedGlowFilter : public cTabledFilter<cAdvancedGlowFilter> {
 public:
  cAdvancedGlowFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cAdvancedGlowFilter>> Parameters();
  // Grows by 3 x the truncated radius on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t darken = 255;  // opacity of the darken pass, 1..255
  std::int32_t screen = 255;  // opacity of the screen pass, 1..255
  float radius = 2.0f;        // sigma, 2..100
};

}  // namespace Morlaven
