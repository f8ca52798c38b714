#pragma once
// Distortion filters: every target pixel takes the colour of the source point
// that the filter's mapping gives, sampled bilinearly between the four source
// pixels around it. cTransformFilter owns the one Apply they share.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"
#include "foundation/rect.h"

namespace Morlaven {

class cTransformFilter : public cFilter {
 public:
  // Maps the whole target from the whole source (both areas are unused), on a
  // copy with its parameters clamped. Rows run in parallel unless the mapping
  // draws random numbers, which fixes the order of the calls.
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // Called once per run after bounds is set, before the first MapPoint.
  virtual void Prepare() = 0;
  // The source point whose colour the target pixel (x, y) receives.
  virtual cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) = 0;
  virtual void ClampParameters() {}

  // The colour at a source point: bilinear between the four neighbours in
  // single-precision floats, each byte alone, alpha straight. Neighbours
  // outside the picture read by edgeMode: 0 opaque black, 2 wrap, else clamp.
  static std::uint32_t Sample(const Painter::cPicture& source, float sx, float sy,
                              std::int32_t edgeMode);

  cRect bounds;
  std::int32_t edgeMode = 1;

 protected:
  cTransformFilter() = default;
  cTransformFilter(const cTransformFilter&) = default;
  cTransformFilter& operator=(const cTransformFilter&) = default;
  // True when MapPoint must be called row by row, left to right, on the
  // calling thread (it draws random numbers).
  virtual bool MapsInOrder() const { return false; }
};

// Twists the picture by `angle` degrees at the centre, falling linearly to no
// twist at the radius, measured in percent of the larger side.
class cTwirlFilter : public cTabledFilter<cTwirlFilter, cTransformFilter> {
 public:
  cTwirlFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cTwirlFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  void Prepare() override {}
  cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) override;

  std::int32_t radius = 0;   // 1..100
  std::int32_t angle = 0;    // -720..720
  std::int32_t centerX = 0;  // 1..100
  std::int32_t centerY = 0;  // 1..100
};

// Draws the picture in toward the centre (positive amount) or bulges it,
// within a radius in percent of the smaller side.
class cPinchFilter : public cTabledFilter<cPinchFilter, cTransformFilter> {
 public:
  cPinchFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cPinchFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  void Prepare() override {}
  cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) override;

  std::int32_t radius = 0;   // 1..100
  std::int32_t angle = 0;    // no control
  std::int32_t amount = 0;   // -100..100
  std::int32_t centerX = 0;  // 1..100
  std::int32_t centerY = 0;  // 1..100
};

// Moves every pixel by a random distance up to `radius` along a random
// direction of half a turn.
class cDiffuseFilter : public cTabledFilter<cDiffuseFilter, cTransformFilter> {
 public:
  cDiffuseFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cDiffuseFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  void Prepare() override;
  cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) override;

  std::int32_t radius = 0;  // 1..100
  float xOffsets[256] = {};
  float yOffsets[256] = {};

 protected:
  bool MapsInOrder() const override { return true; }
};

// Shifts every band of 256 columns sideways and every band of 256 rows
// vertically by an offset on a circle of `amplitude` pixels.
class cMarbleFilter : public cTabledFilter<cMarbleFilter, cTransformFilter> {
 public:
  cMarbleFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cMarbleFilter>> Parameters();
  void Prepare() override;
  cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) override;

  std::int32_t amplitude = 0;
  std::int32_t frequency = 0;
  std::int32_t extra = 0;  // stored and copied only
  float xOffsets[256] = {};
  float yOffsets[256] = {};
};

// A sine ripple without parameters; see MapPoint.
class cRippleFilter : public cFilterOf<cRippleFilter, cTransformFilter> {
 public:
  void Prepare() override {}
  cPointF& MapPoint(cPointF& out, std::int32_t x, std::int32_t y) override;
};

}  // namespace Morlaven
