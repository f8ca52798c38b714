/*
 * Converts between ruler values and pixels, and picks tick steps and marker hits from the same
 * scale. Both conversions go through Axis, which widens one axis of the scale to 64 bits, and
 * return through Clamp32. Everything works on its arguments alone.
 */
#include "toolkit/controls/ruler_model.h"

#include <algorithm>

namespace Window {

namespace {

std::int32_t Clamp32(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

struct cAxis {
  std::int64_t origin, divisor, offset, multiplier;
};
cAxis Axis(const cRulerScale& s, int axis) {
  if (axis) return cAxis{s.originY, s.divisorY, s.offsetY, s.multiplierY};
  return cAxis{s.originX, s.divisorX, s.offsetX, s.multiplierX};
}

}  // namespace

std::int32_t RulerValueToScreen(const cRulerScale& scale, int axis, std::int32_t value) {
  const cAxis a = Axis(scale, axis);
  if (a.divisor == 0 || a.multiplier == 0) return Clamp32(a.offset);
  // Multiplying before dividing keeps the precision, but the quotient is cut. At multiplier 3,
  // divisor 2 and zero origin and offset, value 5 lands on pixel 7, which converts back to 4.
  return Clamp32(a.offset + (value - a.origin) * a.multiplier / a.divisor);
}

std::int32_t RulerScreenToValue(const cRulerScale& scale, int axis, std::int32_t screen) {
  const cAxis a = Axis(scale, axis);
  if (a.divisor == 0 || a.multiplier == 0) return Clamp32(a.origin);
  return Clamp32((screen - a.offset) * a.divisor / a.multiplier + a.origin);
}

cTickSpacing ComputeTickSpacing(std::int32_t multiplier, std::int32_t divisor, std::int32_t smallFactor,
                                std::int32_t mediumFactor, std::int32_t base) {
  // At one pixel per value, 10 is too narrow and grows to 100; the medium step is then 50 and the
  // small one 10.
  std::int64_t labelled = base;
  // A scale that is not set (or not positive) keeps the base step: the loop could not end.
  if (multiplier > 0 && divisor > 0 && base > 1) {
    while (labelled * multiplier / divisor < 29 && labelled * base <= INT32_MAX) labelled *= base;
  }
  cTickSpacing spacing;
  spacing.labelled = std::int32_t(labelled);
  spacing.medium = std::max<std::int32_t>(1, std::int32_t(labelled * mediumFactor / base));
  spacing.small = std::max<std::int32_t>(1, std::int32_t(labelled * smallFactor / base));
  return spacing;
}

std::int32_t FirstTick(std::int32_t value, std::int32_t step) {
  if (step <= 0) return value;
  return value / step * step;
}

// 14 gives 10 and 15 gives 20; the 64-bit sum keeps values near INT32_MAX from overflowing.
std::int32_t RoundToTens(std::int32_t value) { return Clamp32((std::int64_t(value) + 5) / 10 * 10); }

std::ptrdiff_t HitRulerMarker(const std::vector<cRulerMarker>& markers, const cRulerScale& scale, int axis,
                              std::int32_t along) {
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::int64_t p = RulerValueToScreen(scale, axis, markers[i].value);
    // A marker at pixel 50 catches 48 to 51. Where markers overlap, the earlier one in the list
    // wins.
    if (along >= p - 2 && along < p + 2) return std::ptrdiff_t(i);
  }
  return kNoMarker;
}

}  // namespace Window
