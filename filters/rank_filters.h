#pragma once
// Rank filters: every target pixel is a whole source pixel, alpha included,
// chosen by brightness. The key is the luma L = (66 R >> 8) + (129 G >> 8) +
// ((25 B + 128) >> 8); minimum and maximum order by L x A (transparent pixels
// count as darkest), the median by L alone.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

std::int32_t LumaKey(const std::uint8_t* pixel);

// Passes of the 3 x 3 minimum (first of equal smallest keys, neighbours row
// by row); repeat is limited to 1..100.
class cMinimumFilter : public cTabledFilter<cMinimumFilter> {
 public:
  cMinimumFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMinimumFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t repeat = 1;
  std::int32_t radius = 3;  // stored and copied only
};

// Passes of the 3 x 3 maximum: the pixel itself unless a neighbour's key is
// larger than 0 and than every earlier one.
class cMaximumFilter : public cTabledFilter<cMaximumFilter> {
 public:
  cMaximumFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMaximumFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t repeat = 1;
  std::int32_t radius = 3;
};

// The middle pixel (the upper middle for an even count) of a size x size
// window clipped to the picture, ordered by L with equal keys in scan order
// (rows from the top, left to right). size is limited to 1..100.
class cMedianFilter : public cTabledFilter<cMedianFilter> {
 public:
  cMedianFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMedianFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t size = 3;
};

}  // namespace Morlaven
