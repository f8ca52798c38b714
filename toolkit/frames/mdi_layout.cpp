/*
 * Works out rectangles for an MDI frame from plain numbers, keeping no state between calls.
 * MDIDockArea takes a full-width tab band off the client, and the space the dock rows leave comes
 * back as inner to LayoutMDIArea, which places the tab bar, the MDI client and the scroll bars.
 * Sums and differences that could overflow are made in 64 bits and then limited.
 */
#include "toolkit/frames/mdi_layout.h"

#include <algorithm>

namespace Window {

namespace {

// Top + height, never past the bottom, in wide arithmetic.
std::int32_t BandBottom(std::int32_t top, std::int32_t fontHeight, std::int32_t bottom) {
  // With top 100, font height 14 and bottom 110 the band ends at 110, not 124.
  return std::int32_t(std::min<std::int64_t>(std::int64_t(top) + fontHeight + 10, bottom));
}

std::int32_t Less(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) - b, INT32_MIN, INT32_MAX));
}

}  // namespace

cRect MDIDockArea(std::uint32_t flags, const cRect& client, std::int32_t fontHeight, bool tabBarVisible) {
  cRect area = client;
  // Testing both bits together lets the unplaced flag win over full width, the same precedence as
  // in LayoutMDIArea.
  if ((flags & (kWindowListFullWidth | kWindowListUnplaced)) == kWindowListFullWidth && tabBarVisible)
    area.top = BandBottom(client.top, fontHeight, client.bottom);
  return area;
}

cMDIAreaLayout LayoutMDIArea(const cMDIAreaInput& in) {
  cMDIAreaLayout out;
  out.area = in.inner;
  if (in.flags & kWindowListUnplaced) {
    // The tab bar is somebody else's business.
  } else if (in.flags & kWindowListFullWidth) {
    // The area stays inner here: MDIDockArea already took a visible bar's band off, so cutting it
    // again would leave a second gap.
    out.moveTabBar = true;
    out.tabBar = {in.client.left, in.client.top, in.client.right,
                  BandBottom(in.client.top, in.fontHeight, in.client.bottom)};
  } else if ((in.flags & kWindowListTabs) && in.tabBarVisible && in.hasTabs) {
    const std::int32_t bottom = BandBottom(in.inner.top, in.fontHeight, in.inner.bottom);
    out.moveTabBar = true;
    out.tabBar = {in.inner.left, in.inner.top, in.inner.right, bottom};
    out.area = {in.inner.left, bottom, in.inner.right, in.inner.bottom};
  } else if ((in.flags & kWindowListTabs) && in.tabBarVisible) {
    // Without tabs the bar takes no room, so no empty strip lies over the client.
    out.moveTabBar = true;
    out.tabBar = {in.inner.left, in.inner.top, in.inner.right, in.inner.top};
  }
  const cRect& a = out.area;
  const std::int32_t cx = in.scrollSize.x, cy = in.scrollSize.y;
  // The bars lie over the edges of the area, which is not made smaller for them. For an area of
  // 800 by 600 and 17-pixel bars, the horizontal one spans 0 to 783, and the corner fills the last
  // 17 by 17 pixels.
  if (in.horizontalVisible && in.verticalVisible) {
    out.placeHorizontal = out.placeVertical = out.placeCorner = true;
    out.horizontal = {a.left, Less(a.bottom, cy), Less(a.right, cx), a.bottom};
    out.vertical = {Less(a.right, cx), a.top, a.right, Less(a.bottom, cy)};
    out.corner = {Less(a.right, cx), Less(a.bottom, cy), a.right, a.bottom};
  } else if (in.horizontalVisible) {
    out.placeHorizontal = true;
    out.horizontal = {a.left, Less(a.bottom, cy), a.right, a.bottom};
  } else {
    // Also reached when neither bar is visible; the vertical bar is given its place even then.
    out.placeVertical = true;
    out.vertical = {Less(a.right, cx), a.top, a.right, a.bottom};
  }
  return out;
}

bool MDIScrollBarWanted(std::int32_t min, std::int32_t max, std::uint32_t page) {
  return std::int64_t(min) < std::int64_t(max) - std::int64_t(page);
}

bool MDIClientRegion(cPoint windowSize, bool horizontal, bool vertical, cPoint scrollSize, cRect& region) {
  // The caller's region is left untouched in this case.
  if (!horizontal && !vertical) return false;
  std::int64_t width = windowSize.x, height = windowSize.y;
  if (horizontal) height -= scrollSize.y;
  if (vertical) width -= scrollSize.x;
  region = {0, 0, std::int32_t(std::clamp<std::int64_t>(width, 0, INT32_MAX)),
            std::int32_t(std::clamp<std::int64_t>(height, 0, INT32_MAX))};
  return true;
}

std::int32_t MDICurrentAfterRemoval(std::int32_t current, std::int32_t removed) {
  // With current 2, removing tab 1 or 2 gives 1 and removing tab 3 keeps 2. Removing tab 0 while
  // it is current gives -1.
  return current >= removed ? current - 1 : current;
}

}  // namespace Window
