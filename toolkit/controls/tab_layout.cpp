/*
 * Computes where the parts of a tab strip lie and how far it is scrolled, from numbers alone and
 * without keeping state. Tab widths are summed into a total, which decides the strip's parts; the
 * resulting tab area and the scroll offset then place each tab. The scroll functions take those
 * on-screen rectangles and return a new offset. Sums that could overflow are made in 64 bits and
 * mostly limited before they are narrowed.
 */
#include "toolkit/controls/tab_layout.h"

#include <algorithm>
#include <cmath>

namespace Window {

Container::cWideString ShownTabCaption(const Container::cWideString& caption) {
  // The cut form is 23 characters too, so a shortened caption is never longer than one shown
  // whole.
  if (caption.GetLength() <= 23) return caption;
  Container::cWideString shown;
  shown.AssignChars(caption.c_str(), 20);
  shown.Append(u"...");
  return shown;
}

// With margin 4, caption 50, a 16 wide image, font height 13 and a close button: 8 + 50 + 18 + 13
// = 89. The eighth of the image width is the gap before the text, and TabRect must advance by the
// same amounts.
std::int32_t TabWidth(const cTabMetrics& metrics, const cTabWidthInput& tab) {
  std::int32_t width = 2 * metrics.marginX + tab.captionWidth;
  if (tab.hasImage) width += metrics.imageSize.x + metrics.imageSize.x / 8;
  if (tab.closeButton) width += metrics.fontHeight;
  return width;
}

cTabStripLayout ComputeTabStripParts(const cRect& client, std::int32_t leftInset, std::int32_t rightInset,
                                    std::int32_t options, bool flat, std::int32_t rowHeight, std::int32_t total) {
  cTabStripLayout parts;
  const std::int32_t e = rowHeight;
  std::int32_t left = client.left + leftInset;
  std::int32_t right = std::max(left, client.right - rightInset);
  const std::int32_t top = client.top;
  const std::int32_t bottom = flat ? client.bottom : client.top + e;
  if (options & kTabMenuButton) {
    parts.menu = {left, top, left + e, top + e};
    left += e;
  }
  std::int32_t areaRight = right;
  if (options & kTabAddButton) {
    right -= e;
    // The add button follows the last tab, or stops at the right edge when the tabs do not fit.
    // For a client 0 to 200, row height 20 and no menu, a total of 100 puts it at 100 to 120; a
    // total of 300 puts it at 180 to 200.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(left) + total, right);
    areaRight = static_cast<std::int32_t>(std::max<std::int64_t>(end, left));
    parts.add = {areaRight, top, areaRight + e, top + e};
  }
  parts.area = {left, top, areaRight, bottom};
  // Scroll buttons take their room out of the area. In the case of 300 above they get 0 to 20 and
  // 160 to 180, leaving 20 to 160 for tabs. In a very narrow strip the right button stays beside
  // the left one and the area is empty.
  if (parts.area.Width64() < total) {
    parts.left = {left, top, left + e, top + e};
    const std::int32_t rx = std::max(left + e, right - e);
    parts.right = {rx, top, rx + e, top + e};
    parts.area.left = parts.left.right;
    parts.area.right = std::max(parts.area.left, parts.right.left);
  }
  return parts;
}

cRect TabRect(const cTabMetrics& metrics, const cTabStripLayout& strip, cPoint offset,
              const std::vector<std::int32_t>& widths, const std::vector<cTabWidthInput>& inputs, std::size_t index,
              cTabParts* parts) {
  std::int64_t x = std::int64_t(strip.area.left) - offset.x;
  for (std::size_t i = 0; i < index && i < widths.size(); ++i) x += widths[i];
  const cTabWidthInput input = index < inputs.size() ? inputs[index] : cTabWidthInput{};
  // The index just past the last tab has no stored width, so it gets that of an empty tab, 2 *
  // marginX.
  const std::int32_t width = index < widths.size() ? widths[index] : TabWidth(metrics, input);
  const std::int32_t left = static_cast<std::int32_t>(x);
  const std::int32_t top = strip.area.top - offset.y;
  const cRect tab{left, top, left + width, top + metrics.RowHeight()};
  if (parts) {
    const std::int32_t f = metrics.fontHeight;
    const std::int32_t lineTop = top + metrics.marginY;  // the text line is f high below the margin
    std::int32_t x0 = left + metrics.marginX;
    parts->image = {x0, lineTop + (f - metrics.imageSize.y) / 2, x0, lineTop + (f - metrics.imageSize.y) / 2 + metrics.imageSize.y};
    if (input.hasImage) {
      parts->image.right = x0 + metrics.imageSize.x;
      x0 += metrics.imageSize.x + metrics.imageSize.x / 8;
    }
    parts->text = {x0, lineTop, x0 + input.captionWidth, lineTop + f};
    parts->close = {};
    if (input.closeButton) {
      const std::int32_t textRight = parts->text.right;
      parts->close = {textRight + 4, top + metrics.marginY + 2, textRight + f + 2, top + metrics.marginY + f - 2};
      // The text is widened only after the close button was placed from its old right edge, so the
      // button does not shift.
      parts->text.right += 2;
    }
  }
  return tab;
}

std::int32_t ScrollOffsetForTab(std::int32_t offset, const cRect& area, std::int32_t tabLeft, std::int32_t tabRight) {
  std::int64_t value = offset;
  // The right edge is tested first, so a tab that overhangs both sides is aligned at its right.
  // For an area 20 to 160, a tab at 150 to 200 adds 40 to the offset.
  if (tabRight > area.right)
    value += std::int64_t(tabRight) - area.right;
  else if (tabLeft < area.left)
    value -= std::int64_t(area.left) - tabLeft;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

std::int32_t ScrollLeftOffset(std::int32_t offset, const cRect& area, const std::vector<cRect>& tabs) {
  // A tab ending exactly at the area's left also matches, which brings in the hidden previous tab
  // when none is cut.
  for (const cRect& tab : tabs)
    if (tab.left < area.left && tab.right >= area.left)
      return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t(offset) + tab.left - area.left));
  return offset;
}

std::int32_t ScrollRightOffset(std::int32_t offset, const cRect& area, const std::vector<cRect>& tabs) {
  for (const cRect& tab : tabs)
    if (tab.right > area.right)
      return static_cast<std::int32_t>(
          std::clamp<std::int64_t>(std::int64_t(offset) + tab.right - area.right, 0, INT32_MAX));
  return offset;
}

std::int32_t ClampTabOffset(std::int32_t offset, const cRect& area, std::int32_t total) {
  // The limit is the total less the area's width: 300 in an area of 140 allows 160, and tabs that
  // fit allow 0.
  const std::int64_t room = std::max<std::int64_t>(0, std::int64_t(area.left) + total - area.right);
  return static_cast<std::int32_t>(std::min<std::int64_t>(offset, room));
}

std::int32_t WholeTabOffset(std::int32_t offset, const std::vector<std::int32_t>& widths, std::int32_t areaWidth) {
  std::int64_t start = 0;
  for (std::int32_t width : widths) {
    const std::int64_t end = start + width;
    // Both comparisons are strict, so an offset already on a tab boundary stays. With widths 50,
    // 60 and 40, offset 70 becomes 110. The result is not held to ClampTabOffset's limit, and
    // clamping it afterwards may cut a tab again.
    if (start < offset && offset < end)
      return width <= areaWidth ? static_cast<std::int32_t>(std::min<std::int64_t>(end, INT32_MAX)) : offset;
    start = end;
  }
  return offset;
}

cRect ShownTabArea(const cRect& area, const std::vector<cRect>& tabs) {
  std::int32_t lastWhole = area.left;
  bool reachesPast = false;
  for (const cRect& tab : tabs) {
    if (tab.left >= area.left && tab.right <= area.right) lastWhole = std::max(lastWhole, tab.right);
    else if (tab.left < area.right && tab.right > area.right) reachesPast = true;
  }
  cRect shown = area;
  // Without a whole tab the area stays as it is, so a single tab wider than the strip is still
  // drawn.
  if (reachesPast && lastWhole > area.left) shown.right = lastWhole;
  return shown;
}

cRect AdjustTabPageRect(const cTabMetrics& metrics, bool flat, bool larger, const cRect& rect) {
  const std::int32_t f = metrics.fontHeight;
  const std::int32_t r = f + 2 * metrics.marginY + f / 4;
  const std::int32_t s = flat ? 0 : f / 4;
  // The two directions are exact inverses. Font height 13 and marginY 3 give r = 22 and s = 3; a
  // flat strip drops only s.
  if (larger) return {rect.left - s, rect.top - r, rect.right + s, rect.bottom + s};
  return {rect.left + s, rect.top + r, rect.right - s, rect.bottom - s};
}

std::int32_t TabIndexAfterMove(std::int32_t index, std::int32_t to, std::int32_t from) {
  if (index < 0) return index;
  if (index == from) return to;
  // to counts positions after the removal. Moving 1 to 3 turns index 3 into 2; moving 3 to 1 turns
  // index 1 into 2.
  std::int32_t i = index;
  if (i > from) --i;  // the removal
  if (i >= to) ++i;   // the insertion
  return i;
}

std::int32_t TabPointerDistance(cPoint a, cPoint b) {
  // Subtracting as doubles avoids integer overflow between far apart points.
  const double dx = double(a.x) - b.x;
  const double dy = double(a.y) - b.y;
  return static_cast<std::int32_t>(std::min(std::sqrt(dx * dx + dy * dy), double(INT32_MAX)));
}

}  // namespace Window
