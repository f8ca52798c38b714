#pragma once
// Blurs that average samples along a path through each pixel: towards a centre
// (zoom), around it (radial) or along a line (motion). Colours are weighted by
// alpha, alpha is averaged plainly, samples outside the source are skipped and
// the pixel's own colour starts the colour sum unweighted. Averages above 255
// are clamped to 255.
//
// The zoom and radial centres are percentages of the whole picture, turned into
// whole-picture pixels first, so that a run on a part of the picture (a preview
// or a selection, `area` inside `whole`) gives exactly the pixels of the run on
// the whole picture over the part its RequiredArea covers.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

class cZoomBlurFilter : public cTabledFilter<cZoomBlurFilter> {
 public:
  cZoomBlurFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cZoomBlurFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 10;   // percent of half the larger whole side, 1..100
  std::int32_t centerX = 50;  // percent of the whole width, 1..100
  std::int32_t centerY = 50;
};

class cRadialBlurFilter : public cTabledFilter<cRadialBlurFilter> {
 public:
  cRadialBlurFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cRadialBlurFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 10;   // swept arc in degrees, 1..100
  std::int32_t centerX = 50;  // percent, 1..100
  std::int32_t centerY = 50;
};

class cMotionBlurFilter : public cTabledFilter<cMotionBlurFilter> {
 public:
  cMotionBlurFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMotionBlurFilter>> Parameters();
  // Grows by distance x radius, then moved (and shrunk) inside the whole picture.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 10;   // steps on each side, 1..500
  std::int32_t angle = 0;     // degrees, 0..360
  std::int32_t distance = 1;  // pixels per step, 1..300
};

}  // namespace Morlaven
