#pragma once
// Hue/saturation ("Color Adjust") and colour balance.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// Shifts hue, saturation and lightness for the whole picture (record 0) and
// for six colour ranges centred at 60, 120, ... 360 degrees (records 1..6),
// or colours the picture with one hue. A range record acts on pixels whose hue
// lies within 60 degrees of its centre, weighted by the distance. Pixels with
// alpha 0 become transparent black.
class cHSBAdjustFilter : public cTabledFilter<cHSBAdjustFilter> {
 public:
  struct cRange {
    std::int32_t range = 0;       // the record's number, 0..6
    std::int32_t hue = 0;         // degrees, -180..180
    std::int32_t saturation = 0;  // -100..100
    std::int32_t brightness = 0;  // -100..100
  };

  cHSBAdjustFilter();
  static std::span<const cParam<cHSBAdjustFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  cRange ranges[7];
  bool colorize = false;
  std::int32_t colorizeHue = 0;         // degrees, 0..360
  std::int32_t colorizeSaturation = 0;  // percent, 0..100
  std::int32_t colorizeBrightness = 0;  // -100..100
};

// Moves the red, green and blue levels in the shadows, mid-tones and
// highlights, each weighted by a fixed table of the byte's value.
class cColorBalanceFilter : public cTabledFilter<cColorBalanceFilter> {
 public:
  struct cTone {
    std::int32_t red = 0;  // -100..100
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t flag = 1;  // stored, never read
  };
  enum { Shadows, MidTones, Highlights };

  cColorBalanceFilter();
  static std::span<const cParam<cColorBalanceFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  cTone tones[3];
  // Shadow, mid-tone and highlight weights of each byte value.
  std::int32_t weights[3][256];
};

}  // namespace Morlaven
