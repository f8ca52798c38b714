#pragma once
// The geometry of the split, package and category windows, free of any window: where
// a split bar and its two panes go, how stacked panels share a window, and where the
// category strip, its tabs and the category panels lie.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Window {

// --- split window ---
// The bar's thickness for a skin font height: a multiple of 4, at least 4.
std::int32_t SplitBarThickness(std::int32_t fontHeight);
// The bar in the area: a vertical bar at min(split x, width - thickness) from the left
// (the left edge when that is negative) across the area's height; a horizontal bar the
// same along y.
cRect SplitBarRect(const cRect& area, cPoint split, std::int32_t thickness, bool vertical);
// The panes on both sides of the bar, as rectangles {left, top, right, bottom}.
void SplitPaneRects(const cRect& area, const cRect& bar, bool vertical, cRect& first, cRect& second);
// The proportion a drag to the position stores: position / length, or / 1 below 2.
float SplitProportion(std::int32_t position, std::int64_t length);
// The split an owner derives from the proportion when the area changes.
cPoint SplitFromProportion(const cRect& area, float proportionX, float proportionY);

// --- package window ---
struct cPackagePanel {
  bool visible = true;
  bool fill = false;
  cPoint size;  // its current window size
};
// One rectangle per panel (empty for hidden ones): stacked top to bottom, or left to
// right; fixed panels keep their height (width), fill panels each get what the fixed
// ones leave.
std::vector<cRect> PackagePanelRects(cPoint client, bool stacked, const std::vector<cPackagePanel>& panels);

// --- category window ---
constexpr std::int32_t kCategoryTop = 0;
constexpr std::int32_t kCategoryRight = 1;
constexpr std::int32_t kCategoryLeft = 2;
constexpr std::int32_t kCategoryBottom = 3;

struct cCategoryGeometry {
  std::int32_t edge = kCategoryLeft;
  cPoint tabSize{20, 20};
  cRect padding{3, 3, 3, 3};
  cRect margins{3, 3, 3, 3};

  bool Horizontal() const { return edge == kCategoryTop || edge == kCategoryBottom; }
  // The strip's thickness across a left or right strip (x) and a top or bottom one (y).
  cPoint StripThickness() const;
  // The strip in the client area: at the left or top from (0, 0); at the right or
  // bottom in the band the panels leave free on that edge.
  cRect StripRect(cPoint client) const;
  // The icon area of tab i within the strip.
  cRect IconRect(std::size_t index) const;
  // The padded cell of tab i in client coordinates.
  cRect TabRect(std::size_t index, cPoint client) const;
  // The tab whose icon area holds the client point, or count when none.
  std::size_t HitTest(cPoint point, cPoint client, std::size_t count) const;
  // Where the panels go, beside the strip, given the window's rectangle in its parent.
  cRect PanelRect(const cRect& window) const;
};

}  // namespace Window
