#pragma once
// Filters built from other filters' steps: the pencil, dots and colour
// sketches, the miniature (a sharp band with the rest blurred) and the group
// filter (each channel replaced by its most frequent value around it).
// Working pictures are freed before Apply returns; sub-filters report through
// a slave of the caller's progress.
#include <cstdint>
#include <span>
#include <vector>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// The grey picture plus its blurred negative, clamped at white: flat areas
// turn white, edges stay as pencil strokes.
class cPencilSketchFilter : public cTabledFilter<cPencilSketchFilter> {
 public:
  cPencilSketchFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cPencilSketchFilter>> Parameters();
  // Grows by ceil(3 x radius) on every side, the reach of the blur.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  float radius = 2.0f;  // Gaussian sigma, 1..100
};

// As the pencil sketch, with the negative scattered by a diffuse pass in
// place of the blur.
class cDotsSketchFilter : public cTabledFilter<cDotsSketchFilter> {
 public:
  cDotsSketchFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cDotsSketchFilter>> Parameters();
  // Grows by ceil(radius) on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  float radius = 2.0f;  // scatter radius, 1..100 (truncated)
};

// The negative of the Sobel edges, softened by a blur, laid over the picture
// in Overlay (type 0), Burn (1) or Soft Light (2).
class cColorSketchFilter : public cTabledFilter<cColorSketchFilter> {
 public:
  cColorSketchFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cColorSketchFilter>> Parameters();
  // Grows by softness on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t softness = 1;  // blur sigma of the edges, 1..20; 0 (from a record) skips the blur
  std::int32_t opacity = 255;  // 0..255
  std::int32_t type = 0;       // 0 Overlay, 1 Burn, 2 Soft Light; any other copies the source
};

// Keeps a straight band through (centerX, centerY) in the direction `angle`
// sharp and blurs the rest, fading over `radius` percent of the larger side,
// then lifts saturation and contrast.
class cMiniatureFilter : public cTabledFilter<cMiniatureFilter> {
 public:
  cMiniatureFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMiniatureFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 35;     // half-width of the band, percent of the larger side, 5..100
  std::int32_t blur = 8;        // Gaussian sigma, 1..50
  std::int32_t contrast = 15;   // -25..25
  std::int32_t centerY = 50;    // percent of the height, 0..100
  std::int32_t centerX = 50;    // percent of the width, 0..100
  std::int32_t saturation = 15;  // -25..25
  std::int32_t angle = 0;       // degrees, 0..360
};

// Each of blue, green and red becomes its most frequent value in the
// (2 radius + 1) square around the pixel (clipped to the picture), the
// smaller value on a tie; alpha is kept.
class cGroupFilter : public cTabledFilter<cGroupFilter> {
 public:
  cGroupFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cGroupFilter>> Parameters();
  // The request itself, whatever wholePicture says.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 2;  // 1..100
};

}  // namespace Morlaven
