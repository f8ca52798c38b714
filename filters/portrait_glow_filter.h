#pragma once
// Portrait glow: a Gaussian blur laid over the picture in screen mode with an
// adjustable depth, then a brightness and contrast correction. The inner blur
// reports through the same progress object, which ends at four times the
// height (the outer rows, two Gaussian passes and the final pass).
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

class cPortraitGlowFilter : public cTabledFilter<cPortraitGlowFilter> {
 public:
  cPortraitGlowFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cPortraitGlowFilter>> Parameters();
  // Grows by 3 x radius on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // The glow of one blurred pixel s over one work pixel d (bytes B, G, R, A),
  // with the factor F = depth x 255 / 100.
  static void Glow(std::uint8_t* d, const std::uint8_t* s, std::int32_t factor);

  std::int32_t radius = 5;      // sigma, 1..30
  std::int32_t brightness = 5;  // -100..100
  std::int32_t contrast = 5;    // -100..100
  std::int32_t depth = 80;      // percent, 1..100
};

}  // namespace Morlaven
