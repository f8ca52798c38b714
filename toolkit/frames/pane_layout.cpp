/*
 * Computes the rectangles for split panes, stacked panels and a strip of category tabs, without
 * touching any window. For a split, SplitBarRect places the bar and SplitPaneRects gives each pane
 * what lies on either side of it. In cCategoryGeometry, StripThickness and IconRect are the base:
 * the strip, tab, hit-test and panel results are derived from them, so painting and clicking agree
 * on positions.
 */
#include "toolkit/frames/pane_layout.h"

#include <algorithm>

namespace Window {

// A third of the font height rounded up to a multiple of 4, and at least 4: height 16 gives 5,
// then 8.
std::int32_t SplitBarThickness(std::int32_t fontHeight) { return std::max(4, ((fontHeight / 3 + 3) / 4) * 4); }

cRect SplitBarRect(const cRect& area, cPoint split, std::int32_t thickness, bool vertical) {
  if (vertical) {
    // Keeps the whole bar inside: in an area 100 wide with thickness 8, a split of 97 becomes 92.
    // If the area is narrower than the bar, the offset goes negative and the bar starts at the
    // left edge.
    const std::int64_t offset = std::min<std::int64_t>(split.x, area.Width64() - thickness);
    const std::int32_t x = offset < 0 ? area.left : std::int32_t(area.left + offset);
    return cRect(x, area.top, x + thickness, area.bottom);
  }
  std::int64_t offset = std::min<std::int64_t>(split.y, area.Height64() - thickness);
  if (offset < 0) offset = 0;
  const std::int32_t y = std::int32_t(area.top + offset);
  return cRect(area.left, y, area.right, y + thickness);
}

void SplitPaneRects(const cRect& area, const cRect& bar, bool vertical, cRect& first, cRect& second) {
  if (vertical) {
    first = cRect(area.left, area.top, bar.left, area.bottom);
    second = cRect(bar.right, area.top, area.right, area.bottom);
  } else {
    first = cRect(area.left, area.top, area.right, bar.top);
    second = cRect(area.left, bar.bottom, area.right, area.bottom);
  }
}

float SplitProportion(std::int32_t position, std::int64_t length) {
  // A length below 2 divides by 1, so an empty area cannot cause a division by zero.
  return float(position) / float(length < 2 ? 1 : length);
}

cPoint SplitFromProportion(const cRect& area, float proportionX, float proportionY) {
  // Gives offsets from the area's top left, as SplitBarRect expects, with fractions dropped: half
  // of 101 is 50.
  return cPoint{std::int32_t(float(area.Width64()) * proportionX), std::int32_t(float(area.Height64()) * proportionY)};
}

std::vector<cRect> PackagePanelRects(cPoint client, bool stacked, const std::vector<cPackagePanel>& panels) {
  std::int64_t fixedWidth = 0, fixedHeight = 0;
  for (const cPackagePanel& panel : panels) {
    // The fixed sizes are summed first because a fill panel may come before some of them. With a
    // client height of 300 and fixed panels of 40 and 60, a single fill panel gets 200.
    if (!panel.visible || panel.fill) continue;
    fixedWidth += panel.size.x;
    fixedHeight += panel.size.y;
  }
  std::vector<cRect> rects(panels.size());
  std::int64_t x = 0, y = 0;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const cPackagePanel& panel = panels[i];
    // A hidden panel takes no room but keeps its default entry, so the result has the same indexes
    // as the input.
    if (!panel.visible) continue;
    if (stacked) {
      const std::int64_t height = panel.fill ? client.y - fixedHeight : panel.size.y;
      rects[i] = cRect(std::int32_t(x), std::int32_t(y), std::int32_t(x + client.x), std::int32_t(y + height));
      y += height;
    } else {
      const std::int64_t width = panel.fill ? client.x - fixedWidth : panel.size.x;
      rects[i] = cRect(std::int32_t(x), std::int32_t(y), std::int32_t(x + width), std::int32_t(y + client.y));
      x += width;
    }
  }
  return rects;
}

cPoint cCategoryGeometry::StripThickness() const {
  // Both directions are worked out; callers use y for a strip at the top or bottom and x for one
  // at the side.
  return cPoint{tabSize.x + padding.left + padding.right + margins.left + margins.right,
                tabSize.y + padding.top + padding.bottom + margins.top + margins.bottom};
}

cRect cCategoryGeometry::StripRect(cPoint client) const {
  const cPoint s = StripThickness();
  // PanelRect has to cut off the same edge by the same thickness, so change both switches
  // together.
  switch (edge) {
    case kCategoryTop:
      return cRect(0, 0, client.x + margins.left + margins.right, s.y);
    case kCategoryBottom:
      return cRect(0, client.y - s.y, client.x + margins.left + margins.right, client.y);
    case kCategoryRight:
      return cRect(client.x - s.x, 0, client.x, client.y + margins.top + margins.bottom);
    default:
      return cRect(0, 0, s.x, client.y + margins.top + margins.bottom);
  }
}

cRect cCategoryGeometry::IconRect(std::size_t index) const {
  const std::int64_t i = std::int64_t(index);
  // Relative to the strip, not the client. Margins count once and padding once per tab: with
  // margin 3, padding 2 on each side and icons 16 wide, icons start at 5, 25 and 45.
  std::int64_t x = margins.left + padding.left, y = margins.top + padding.top;
  if (Horizontal())
    x += i * (tabSize.x + padding.left + padding.right);
  else
    y += i * (tabSize.y + padding.top + padding.bottom);
  return cRect(std::int32_t(x), std::int32_t(y), std::int32_t(x + tabSize.x), std::int32_t(y + tabSize.y));
}

cRect cCategoryGeometry::TabRect(std::size_t index, cPoint client) const {
  const cRect strip = StripRect(client);
  const cRect icon = IconRect(index);
  // Widening the icon by its padding makes neighbouring tabs touch: the same numbers give 3 to 23,
  // then 23 to 43.
  return cRect(strip.left + icon.left - padding.left, strip.top + icon.top - padding.top,
               strip.left + icon.right + padding.right, strip.top + icon.bottom + padding.bottom);
}

std::size_t cCategoryGeometry::HitTest(cPoint point, cPoint client, std::size_t count) const {
  const cRect strip = StripRect(client);
  for (std::size_t i = 0; i < count; ++i) {
    const cRect icon = IconRect(i);
    // Only the icon counts, not the padding round it, and the right and bottom edges are outside.
    // A miss returns count, which is not a valid index.
    if (point.x >= strip.left + icon.left && point.x < strip.left + icon.right && point.y >= strip.top + icon.top &&
        point.y < strip.top + icon.bottom) {
      return i;
    }
  }
  return count;
}

cRect cCategoryGeometry::PanelRect(const cRect& r) const {
  const cPoint s = StripThickness();
  switch (edge) {
    case kCategoryTop:
      return cRect(r.left, r.top + s.y, r.right, r.bottom);
    case kCategoryRight:
      return cRect(r.left, r.top, r.right - s.x, r.bottom);
    case kCategoryBottom:
      return cRect(r.left, r.top, r.right, r.bottom - s.y);
    default:
      return cRect(r.left + s.x, r.top, r.right, r.bottom);
  }
}

}  // namespace Window
