#pragma once
// The photo looks: fixed recipes of other filters, solid and gradation fills of
// working pictures and same-size blends onto the target. The vintage look has
// eleven parameters; the nine fixed looks carry one `value` that no step reads.
// Every look writes the whole target from the source, answers false when the
// progress was cancelled (the target then holds the steps done so far) or a
// working picture could not be made, and gives the same pixels at any thread
// count (the noise of the add-noise filter is seeded on every run).
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

class cVintageFilter : public cTabledFilter<cVintageFilter> {
 public:
  cVintageFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cVintageFilter>> Parameters();
  void SetSampleParameters() override { ResetParameters(); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t brightness = 20;             // -50..50
  std::int32_t contrast = 20;               // -50..50
  std::int32_t hue = 53;                    // colourize hue, 0..360 degrees
  std::int32_t saturation = 25;             // colourize saturation, 0..100
  std::int32_t colorizeOpacity = 64;        // 0..255; below 1 skips the colourize step
  std::uint32_t fillColor = 0xFFFF0080u;    // 0xAARRGGBB
  std::int32_t fillOpacity = 12;            // 0..255; 0 skips the colour fill
  std::uint32_t duotoneHighlight = 0xFFFEF23Cu;
  std::uint32_t duotoneShadow = 0xFF3266B1u;
  std::int32_t duotoneOpacity = 76;         // 0..255; 0 skips the duotone layer
  std::int32_t borderOpacity = 150;         // 0..255; 0 skips the dark border
};

// The common part of the nine fixed looks. The field's initialiser is the
// constructed value (the base cannot write the table before Derived exists).
template <class Derived>
class cFixedLook : public cTabledFilter<Derived> {
 public:
  static std::span<const cParam<Derived>> Parameters() {
    static const cParam<Derived> table[] = {
        {"value", ParamKind::Int, [](Derived& f, int) -> void* { return &f.value; }, 0, 1, kIntMin,
         kIntMax, 100, 100, 100},
    };
    return table;
  }

  std::int32_t value = 100;  // stored and copied, read by no step
};

#define MORLAVEN_FIXED_LOOK(Name)                                                              \
  class Name : public cFixedLook<Name> {                                                       \
   public:                                                                                     \
    bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area, \
               const cRect& whole, Pattern::cProgress& progress) override;                    \
  }

MORLAVEN_FIXED_LOOK(cSunsetFilter);
MORLAVEN_FIXED_LOOK(cCoolFilter);
MORLAVEN_FIXED_LOOK(cCuteFilter);
MORLAVEN_FIXED_LOOK(cExtremeContrastFilter);
MORLAVEN_FIXED_LOOK(cTrendyRetroFilter);
MORLAVEN_FIXED_LOOK(cDarkProcessedLomoFilter);
MORLAVEN_FIXED_LOOK(cCoolRetroAnalogFilter);
MORLAVEN_FIXED_LOOK(cOverProcessedFilter);
MORLAVEN_FIXED_LOOK(cOldFilter);

#undef MORLAVEN_FIXED_LOOK

// The radius of the size-dependent steps: sqrt(width x height) / divisor, the
// product in integers, root and division in double precision, stored as a float.
float LookRadius(std::int32_t width, std::int32_t height, double divisor);

}  // namespace Morlaven
