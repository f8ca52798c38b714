/*
 * Computes where the split between two stacked panes falls, and where one pane's tool bar, host
 * area and buttons go, from sizes alone and without keeping state.
 */
#include "filterui/filter_panel_layout.h"

#include <algorithm>

cPoint ClampFilterSplit(cPoint split, std::int64_t height,
                        std::int32_t thickness) {
  const std::int64_t room = height - thickness;
  std::int64_t y = 0;
  if (room <= 0) {
    y = 0;
  } else if (room >=
             std::int64_t(kFilterListMinHeight) + kFilterAttrMinHeight) {
    y = std::clamp<std::int64_t>(split.y, kFilterListMinHeight,
                                 room - kFilterAttrMinHeight);
  } else {
    // With height 274 and thickness 4 the room is 270, so y is 270 * 120 / 360 = 90, which leaves
    // 180 below the split.
    y = room * kFilterListMinHeight /
        (std::int64_t(kFilterListMinHeight) + kFilterAttrMinHeight);
  }
  return cPoint{split.x, std::int32_t(y)};
}

cFilterAttrLayout LayOutFilterAttrPanel(cPoint client, cPoint tools, cPoint ok,
                                        cPoint cancel) {
  const std::int32_t w = client.x, h = client.y;
  cFilterAttrLayout layout;
  layout.tools = cRect(2, h - tools.y - 1, 2 + tools.x, h - 1);
  const std::int32_t okX = w - ok.x - cancel.x - 8;
  const std::int32_t cancelX = w - cancel.x - 4;
  // With w 300 and both buttons 75 wide, OK starts at 142 and Cancel at 221, so a tool bar up to
  // 136 wide still shares the row.
  if (layout.tools.right + 4 <= okX) {
    layout.host = cRect(0, 0, w, std::max(0, h - tools.y));
    layout.ok = cPoint{okX, h - ok.y / 2 - 17};
    layout.cancel = cPoint{cancelX, h - cancel.y / 2 - 17};
    return layout;
  }
  // The tool bar would cover OK: the buttons get their own row above it.
  const std::int32_t row = std::max(ok.y, cancel.y);
  const std::int32_t rowTop = layout.tools.top - 2 - row;
  layout.ok = cPoint{okX, rowTop + (row - ok.y) / 2};
  layout.cancel = cPoint{cancelX, rowTop + (row - cancel.y) / 2};
  layout.host = cRect(0, 0, w, std::max(0, rowTop - 2));
  return layout;
}
