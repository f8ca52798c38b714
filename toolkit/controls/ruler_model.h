#pragma once
// The arithmetic of the rulers apart from their windows: the scale record's conversion
// between values and screen coordinates (64-bit intermediates), the adaptive tick
// spacing and the guide markers of the editable ruler.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Window {

// A value v lies on screen at offset + (v - origin) * multiplier / divisor, per axis
// (axis 0 x, 1 y).
struct cRulerScale {
  std::int32_t originX = 0;
  std::int32_t originY = 0;
  std::int32_t divisorX = 0;
  std::int32_t divisorY = 0;
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int32_t multiplierX = 0;
  std::int32_t multiplierY = 0;
  friend bool operator==(const cRulerScale&, const cRulerScale&) = default;
};

// Both clamp to the 32-bit range; a zero divisor or multiplier (a scale not yet set)
// maps the offset and the origin onto each other.
std::int32_t RulerValueToScreen(const cRulerScale& scale, int axis, std::int32_t value);
std::int32_t RulerScreenToValue(const cRulerScale& scale, int axis, std::int32_t screen);

struct cTickSpacing {
  std::int32_t small = 1;
  std::int32_t medium = 5;
  std::int32_t labelled = 10;
};
// The labelled step grows from the base by the base while it lies under 29 pixels
// apart; medium and small steps are its 5/10 and 1/10 (at least 1).
cTickSpacing ComputeTickSpacing(std::int32_t multiplier, std::int32_t divisor, std::int32_t smallFactor = 1,
                                std::int32_t mediumFactor = 5, std::int32_t base = 10);
// The first tick of a step at or before the value: value / step * step, truncated.
std::int32_t FirstTick(std::int32_t value, std::int32_t step);
// (v + 5) / 10 * 10 in integer division.
std::int32_t RoundToTens(std::int32_t value);

struct cRulerMarker {
  std::int32_t value = 0;
  bool hidden = false;
};
constexpr std::size_t kMaxRulerMarkers = 100;
constexpr std::ptrdiff_t kNoMarker = -1;

// The first marker whose screen position p has along - p in [-2, 2), or kNoMarker.
// The caller checks that the point lies inside the ruler across it.
std::ptrdiff_t HitRulerMarker(const std::vector<cRulerMarker>& markers, const cRulerScale& scale, int axis,
                              std::int32_t along);

}  // namespace Window
