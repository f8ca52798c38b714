/*
 * Places the tool window inside its bar, computing in 64 bits and saturating at the end, and picks
 * the floating frame's style from the bar's.
 */
#include "toolkit/controls/tool_bar_layout.h"

#include <algorithm>
#include <climits>

namespace Window {

namespace {

std::int32_t Saturate(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

std::uint32_t ToolBarFloatingStyle(std::uint32_t barStyle) {
  return (barStyle & 0x1000u) ? kToolBarFloatingSizable : kToolBarFloatingFixed;
}

cRect ToolBarToolRect(const cRect& client, const cToolBarPlacement& bar) {
  std::int64_t left = client.left, top = client.top, right = client.right, bottom = client.bottom;
  if (bar.dockedGripper) {
    // A gripper of 11 takes 9 while expanded and 11 while collapsed.
    const std::int64_t gripper = std::int64_t(bar.gripperSize) - (bar.expanded ? 2 : 0);
    if (bar.vertical)
      top += gripper;
    else
      left += gripper;
  }
  if (!bar.expanded) {
    // With a font height of 13, both edges move in by 15.
    left += std::int64_t(bar.fontHeight) + 2;
    top += std::int64_t(bar.fontHeight) + 2;
  }
  return {Saturate(left + bar.insets.left), Saturate(top + bar.insets.top), Saturate(right - bar.insets.right),
          Saturate(bottom - bar.insets.bottom)};
}

}  // namespace Window
