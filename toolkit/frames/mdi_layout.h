#pragma once
// The arithmetic of the MDI frame (mdi_frame.h): where the window-list tab bar, the MDI
// client and the three skinned client scroll bars go, the region that hides the
// client's own scroll bars, when a bar is needed and how the current tab moves when a
// tab leaves. Platform-free, so it is tested natively.
#include <cstdint>

#include "foundation/rect.h"

namespace Window {

// Window-list flags of the MDI frame.
constexpr std::uint32_t kWindowListTabs = 0x1;       // tab bar above the client while it has tabs
constexpr std::uint32_t kWindowListFullWidth = 0x2;  // tab bar across the top, above the dock rows
constexpr std::uint32_t kWindowListUnplaced = 0x4;   // tab bar not placed at all

// Height of the tab bar: the skin's font height + 10.
constexpr std::int32_t MDITabBarHeight(std::int32_t fontHeight) { return fontHeight + 10; }

// The area dock rows are laid out in: with (flags & 0x6) == 0x2 and the tab bar visible,
// the client with its top moved below the tab bar (never past the bottom); otherwise
// the client.
cRect MDIDockArea(std::uint32_t flags, const cRect& client, std::int32_t fontHeight, bool tabBarVisible);

struct cMDIAreaInput {
  std::uint32_t flags = 0;
  cRect client;  // the frame's client rectangle
  cRect inner;   // the area the dock rows left
  std::int32_t fontHeight = 0;
  bool tabBarVisible = false;
  bool hasTabs = false;
  bool horizontalVisible = false;
  bool verticalVisible = false;
  cPoint scrollSize;  // {SM_CXVSCROLL, SM_CYHSCROLL}
};

struct cMDIAreaLayout {
  bool moveTabBar = false;
  cRect tabBar;
  cRect area;  // where the MDI client goes
  // Which bars are placed, and where; a bar not placed keeps its place.
  bool placeHorizontal = false;
  bool placeVertical = false;
  bool placeCorner = false;
  cRect horizontal;
  cRect vertical;
  cRect corner;
};

cMDIAreaLayout LayoutMDIArea(const cMDIAreaInput& in);

// A skinned bar is shown when min < max - page (computed wide, so no value overflows).
bool MDIScrollBarWanted(std::int32_t min, std::int32_t max, std::uint32_t page);

// The window region that cuts the client's own bars off: the window less the bar
// heights at the bottom and right while the client has them, never below zero size.
// Without either bar, no region (false).
bool MDIClientRegion(cPoint windowSize, bool horizontal, bool vertical, cPoint scrollSize, cRect& region);

// The current tab index after the tab at removed leaves: at or after it, one back.
std::int32_t MDICurrentAfterRemoval(std::int32_t current, std::int32_t removed);

}  // namespace Window
