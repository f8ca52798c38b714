/*
 * Works out with plain integers how a preset picture fits the box's face, what the drop-down asks
 * for before it is placed, and which preset a wheel turn leads to. The functions keep no state and
 * don't call one another.
 */
#include "presets/preset_combo_rules.h"

#include <algorithm>

namespace PresetCombo {

cRect FitPicture(std::int32_t a, std::int32_t b, const cRect& area) {
  if (a <= 0 || b <= 0) return cRect();
  const std::int64_t w = std::int64_t(area.right) - area.left;
  const std::int64_t h = std::int64_t(area.bottom) - area.top;
  if (std::int64_t(b) * w < std::int64_t(a) * h) {
    // A 200 x 50 picture in a 100 x 100 area at 0,0 takes the width: height 50*100/200 = 25, top
    // 50 - 12 = 38, bottom 63.
    const std::int64_t height = std::max<std::int64_t>(1, std::int64_t(b) * w / a);
    const std::int64_t top = (std::int64_t(area.top) + area.bottom) / 2 - height / 2;
    return cRect(area.left, std::int32_t(top), area.right, std::int32_t(top + height));
  }
  const std::int64_t width = std::max<std::int64_t>(1, std::int64_t(a) * h / b);
  const std::int64_t left = (std::int64_t(area.left) + area.right) / 2 - width / 2;
  return cRect(std::int32_t(left), area.top, std::int32_t(left + width), area.bottom);
}

cRect DropDownBox(const cRect& box, const cRect& area) { return cRect(area.left, box.top, area.right, box.bottom); }

std::int32_t DropDownHeight(const cRect& area) {
  const std::int64_t h = std::int64_t(area.bottom) - area.top;
  // The upper bound comes first, so the 64-bit height fits the 32-bit result.
  return std::int32_t(std::max<std::int64_t>(400, std::min<std::int64_t>(h, INT32_MAX)));
}

std::int64_t WheelStep(std::int64_t chosen, std::int64_t count, std::int32_t delta) {
  if (count <= 0) return -1;
  if (chosen < 0 || chosen >= count) return 0;
  if (delta < 0) return std::min(chosen + 1, count - 1);
  if (delta > 0) return std::max<std::int64_t>(chosen - 1, 0);
  return chosen;
}

}  // namespace PresetCombo
