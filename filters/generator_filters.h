#pragma once
// Filters that replace the picture by blocks, a generated pattern or a mix with
// random values. Colours are 0xAARRGGBB. Cloud and checker board ignore the
// source; the factory sets wholePicture on them.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// Each cellWidth x cellHeight cell, aligned to the top left, takes the average
// of its pixels, alpha included; cells at the right and bottom edges count the
// edge pixels again for the part that lies outside.
class cMosaicFilter : public cTabledFilter<cMosaicFilter> {
 public:
  cMosaicFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMosaicFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t cellWidth = 0;   // 2..100
  std::int32_t cellHeight = 0;  // 2..100
};

// Plasma clouds between color1 (value 0) and color2 (value 255) by recursive
// midpoint displacement, opaque. The generator is not seeded, so clouds differ
// from run to run.
class cCloudFilter : public cTabledFilter<cCloudFilter> {
 public:
  cCloudFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cCloudFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::uint32_t color1 = 0;
  std::uint32_t color2 = 0;
};

// color2 where (y / cellHeight) XOR (x / cellWidth) is odd, else color1.
class cRenderCheckerBoardFilter : public cTabledFilter<cRenderCheckerBoardFilter> {
 public:
  cRenderCheckerBoardFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cRenderCheckerBoardFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::uint32_t color1 = 0;
  std::uint32_t color2 = 0;
  std::int32_t cellWidth = 0;   // 1..2048
  std::int32_t cellHeight = 0;  // 1..2048
};

// Mixes every visible pixel with random values, amount percent of them; the
// generator is seeded with 0 first, so every run gives the same noise.
class cAddNoiseFilter : public cTabledFilter<cAddNoiseFilter> {
 public:
  cAddNoiseFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cAddNoiseFilter>> Parameters();
  // The presets leave the parameters alone.
  void SetSampleParameters() override {}
  void ResetParameters() override {}
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t amount = 0;  // 0..100
  bool monochrome = false;
};

}  // namespace Morlaven
