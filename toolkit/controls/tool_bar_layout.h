#pragma once
// The arithmetic of the tool bar (tool_bar.h): where its tool window goes inside the bar
// and which style its floating frame gets. Platform-free, so it is tested natively.
#include <cstdint>

#include "foundation/rect.h"

namespace Window {

// Floating frame styles: popup, clipping children, caption and system menu; with the
// bar's sizing-border style (0x1000) also a sizing frame, never minimise or maximise.
constexpr std::uint32_t kToolBarFloatingSizable = 0x82CC0000u;
constexpr std::uint32_t kToolBarFloatingFixed = 0x82C80000u;
std::uint32_t ToolBarFloatingStyle(std::uint32_t barStyle);

struct cToolBarPlacement {
  bool vertical = false;
  bool dockedGripper = false;
  std::int32_t gripperSize = 11;
  bool expanded = true;
  std::int32_t fontHeight = 0;
  cRect insets{0, 2, 2, 2};  // left, top, right, bottom
};

// The tool window's rectangle in the bar's client rectangle: the gripper (less 2 while
// expanded) off the top of a vertical bar or the left of a horizontal one, both the left
// and top edges in by font height + 2 while collapsed, then the insets. Wide arithmetic,
// saturated.
cRect ToolBarToolRect(const cRect& client, const cToolBarPlacement& bar);

// The tool window padding of bars with style 0x0200: a quarter of the icon size.
constexpr cPoint ToolBarFilledPadding(cPoint iconSize) { return {iconSize.x / 4, iconSize.y / 4}; }

}  // namespace Window
