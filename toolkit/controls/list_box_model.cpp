/*
 * Computes where list items lie, how far the content reaches and where keys, scrolling and caption
 * breaks lead, in free functions that keep no state between calls. For painting, a caller takes
 * the column count from ListColumnCount, narrows the items with ListRowRange and asks
 * ListItemRects for each one. The same geometry and count must go to all of them, or the cells and
 * the painted range no longer agree. ListItemFromPoint runs the cell arithmetic backwards and then
 * checks its answer against ListItemRects. Coordinates that may outgrow 32 bits are formed in 64
 * and clamped when stored.
 */
#include "toolkit/controls/list_box_model.h"

#include <algorithm>

namespace Window {

namespace {

// Clamping keeps far items at the edge instead of wrapping to negative positions: item 200,000,000
// in rows of 20 would start at 4,000,000,000 and gets 2,147,483,647.
std::int32_t Sat(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The far edges come from the unclamped origin, so a rectangle wholly beyond the range collapses
// to an empty one at the limit.
cRect RectAt(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
  return cRect(Sat(left), Sat(top), Sat(left + width), Sat(top + height));
}

// Rounds up only for n >= 0 and d > 0: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and 0 items
// give 0.
std::int64_t CeilDiv(std::int64_t n, std::int64_t d) { return (n + d - 1) / d; }

}  // namespace

std::int32_t TabletRowHeight(std::int32_t height, bool tablet) {
  return tablet ? Sat(std::int64_t(height) * 3 / 2) : height;
}

std::int32_t ListColumnCount(const cListGeometry& g) {
  // Must be the same width ListItemRects steps by in each mode, or the columns would not match the
  // cells.
  const std::int32_t width = g.mode == kListList ? g.configuredCell.x : g.cell.x;
  if (width <= 0) return 1;
  return std::max<std::int32_t>(1, g.viewWidth / width);
}

std::int32_t ListGridRowHeight(const cListGeometry& g) {
  std::int64_t h = g.cell.y;
  // ListItemRects lengthens the image area by this same amount, so the caption has its room inside
  // the row: 24 + 1 * 16 + 2 = 42 with the defaults.
  if (g.textBelow) h += std::int64_t(g.textLines) * g.lineHeight + 2;
  return Sat(h);
}

// In the grids and the list view, item a stands in column a % c and row a / c; in report view a is
// the row itself and columns plays no part. The inner rectangles derive from the cell, so their
// order of assignment matters.
cListItemRects ListItemRects(const cListGeometry& g, std::int64_t a, std::int32_t columns) {
  cListItemRects r;
  const std::int64_t c = std::max<std::int32_t>(1, columns);
  if (g.mode == kListThumbnails || g.mode == kListIcons) {
    const std::int64_t cw = g.cell.x, ch = g.cell.y, aw = g.imageArea.x, ah = g.imageArea.y;
    const std::int64_t rowHeight = ListGridRowHeight(g);
    r.cell = RectAt((a % c) * cw, (a / c) * rowHeight, cw, rowHeight);
    // Centred in ch, not in rowHeight, so the caption's room stays below: a 20 pixel area in a 24
    // pixel cell starts 2 pixels in.
    r.imageArea = RectAt(r.cell.left + (cw - aw) / 2, r.cell.top + (ch - ah) / 2, aw, ah);
    r.image = RectAt((std::int64_t(r.imageArea.left) + r.imageArea.right) / 2 - g.image.x / 2,
                     (std::int64_t(r.imageArea.top) + r.imageArea.bottom) / 2 - g.image.y / 2, g.image.x, g.image.y);
    if (g.textBelow) {
      // Only now may the area grow over the caption; done before the image was centred, it would
      // push the image down. The area is also what ListItemFromPoint tests, so a point on the
      // caption hits the item.
      r.imageArea.bottom = Sat(std::int64_t(r.imageArea.bottom) + std::int64_t(g.textLines) * g.lineHeight + 2);
      r.text = cRect(r.imageArea.left, Sat(std::int64_t(r.image.bottom) + 2), r.imageArea.right, r.imageArea.bottom);
    } else {
      r.text = cRect(r.image.left, r.image.bottom, r.image.right, r.image.bottom);
    }
  } else if (g.mode == kListList) {
    // The 4 extra pixels are used up by the insets below: with a line height of 16 the row is 20,
    // the area runs from 2 to 20 and the text from 3 to 19, exactly one line.
    const std::int64_t w = g.configuredCell.x, rowHeight = std::int64_t(g.lineHeight) + 4;
    r.cell = RectAt((a % c) * w, (a / c) * rowHeight, w, rowHeight);
    r.imageArea = cRect(Sat(std::int64_t(r.cell.left) + 2), Sat(std::int64_t(r.cell.top) + 2),
                        Sat(std::int64_t(r.cell.right) - 1), Sat(r.cell.top + rowHeight));
    r.image = RectAt(r.imageArea.left, (std::int64_t(r.imageArea.top) + r.imageArea.bottom) / 2 - g.smallImage.y / 2,
                     g.smallImage.x, g.smallImage.y);
    r.text = cRect(Sat(std::int64_t(r.image.right) + 2), Sat(std::int64_t(r.imageArea.top) + 1),
                   Sat(std::int64_t(r.imageArea.right) - 1), Sat(std::int64_t(r.imageArea.bottom) - 1));
  } else {
    const std::int64_t rowHeight = g.reportRowHeight, areaHeight = g.reportAreaHeight, size = g.reportImageSize;
    const std::int32_t top = Sat(a * rowHeight);
    r.cell = cRect(g.clientLeft, top, g.hasHeader ? g.headerTotalWidth : g.clientRight, Sat(top + rowHeight));
    // The width is 0 here because the right edge is known directly and set next.
    r.imageArea = RectAt(std::int64_t(r.cell.left) + 1, top + (rowHeight - areaHeight) / 2, 0, areaHeight);
    r.imageArea.right = r.cell.right;
    r.image = RectAt(r.imageArea.left, r.imageArea.top + (areaHeight - size) / 2, size, size);
    r.text = cRect(Sat(std::int64_t(r.image.right) + 2), r.imageArea.top, r.imageArea.right,
                   Sat(std::int64_t(r.imageArea.bottom) - 1));
  }
  // Without check boxes the rectangle is empty but still has a position, the image's corner.
  r.check = g.checkBoxes ? RectAt(r.image.left, r.image.top, g.lineHeight, g.lineHeight)
                         : cRect(r.image.left, r.image.top, r.image.left, r.image.top);
  return r;
}

cPoint ListContentSize(const cListGeometry& g, std::int64_t n, std::int32_t columns, std::int32_t verticalBarWidth,
                       bool headerHasColumns, std::int32_t lastColumnRight) {
  const std::int64_t c = std::max<std::int32_t>(1, columns);
  std::int64_t width = 0, height = 0;
  if (g.mode == kListThumbnails || g.mode == kListIcons) {
    width = (n % c) * g.cell.x;
    height = CeilDiv(n, c) * ListGridRowHeight(g);
  } else if (g.mode == kListList) {
    width = std::int64_t(g.viewWidth) - verticalBarWidth;
    height = CeilDiv(n, c) * (std::int64_t(g.lineHeight) + 4);
  } else {
    width = headerHasColumns ? lastColumnRight : std::int64_t(g.viewWidth) - verticalBarWidth;
    height = n * std::int64_t(g.reportRowHeight);
  }
  return cPoint{Sat(std::max<std::int64_t>(0, width)), Sat(std::max<std::int64_t>(0, height))};
}

void ListRowRange(const cListGeometry& g, std::int32_t columns, std::int64_t n, std::int32_t top,
                  std::int32_t bottom, std::int64_t& first, std::int64_t& last) {
  std::int64_t rowHeight = g.reportRowHeight;
  if (g.mode == kListThumbnails || g.mode == kListIcons) rowHeight = ListGridRowHeight(g);
  else if (g.mode == kListList) rowHeight = std::int64_t(g.lineHeight) + 4;
  // The whole list is the answer when the row height cannot be divided by.
  first = 0;
  last = n;
  if (rowHeight <= 0) return;
  // A report row holds one item, however many grid cells would fit across the view.
  const std::int64_t c = g.mode == kListReport ? 1 : std::max<std::int32_t>(1, columns);
  // Rows cut by either edge count. With rows of 20, 3 columns, top 30 and bottom 61, firstRow is 1
  // and lastRow is 60 / 20 + 1 = 4, giving items 3 to 11.
  const std::int64_t firstRow = top <= 0 ? 0 : top / rowHeight;
  const std::int64_t lastRow = bottom <= 0 ? 0 : (std::int64_t(bottom) - 1) / rowHeight + 1;
  first = std::min(n, firstRow * c);
  last = std::min(n, lastRow * c);
}

std::int64_t ListItemFromPoint(const cListGeometry& g, std::int64_t n, cPoint point) {
  const std::int32_t columns = ListColumnCount(g);
  if (n <= 0) return -1;
  // Cells tile the content; while every image area lies inside its cell (the offsets are
  // the same for all items) only the cell under the point can hold it.
  const cListItemRects first = ListItemRects(g, 0, columns);
  const cRect& cell = first.cell;
  const cRect& area = first.imageArea;
  if (cell.right > cell.left && cell.bottom > cell.top && area.left >= cell.left && area.right <= cell.right &&
      area.top >= cell.top && area.bottom <= cell.bottom) {
    // Must come before the division, which truncates toward zero: -5 / 20 would be taken for row
    // 0.
    if (point.x < cell.left || point.y < cell.top) return -1;
    const std::int64_t row = (std::int64_t(point.y) - cell.top) / cell.Height64();
    std::int64_t column = 0;
    if (g.mode != kListReport) {
      column = (std::int64_t(point.x) - cell.left) / cell.Width64();
      // To the right of the last column the index would otherwise run on into the next row.
      if (column >= columns) return -1;
    }
    const std::int64_t index = row * (g.mode == kListReport ? 1 : columns) + column;
    if (index >= n) return -1;
    // The cell is only a candidate; its margins around the image area do not count as a hit.
    const cRect hit = ListItemRects(g, index, columns).imageArea;
    return point.x >= hit.left && point.x < hit.right && point.y >= hit.top && point.y < hit.bottom ? index : -1;
  }
  // Reached when areas stick out of their cells or a cell is empty. Areas may then overlap, so the
  // items are tried in order.
  for (std::int64_t i = 0; i < n; ++i) {
    const cRect area = ListItemRects(g, i, columns).imageArea;
    if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom) return i;
  }
  return -1;
}

std::int64_t ListNavigate(std::uint32_t key, std::int64_t c, std::int64_t n, std::int32_t columns,
                          std::int32_t page, bool report) {
  const bool valid = c >= 0 && c < n;
  // With -1 for none, Right gives item 0 without a special case.
  if (!valid) c = -1;
  const std::int64_t C = std::max<std::int32_t>(1, columns);
  switch (key) {
    case 0x24:  // Home
      return 0;
    case 0x23:  // End
      return n - 1;
    case 0x26:  // Up
      // In a grid Up stays put in the top row, and with no current item the result is -1.
      if (!report) return valid && c >= C ? c - C : c;
      [[fallthrough]];
    case 0x25:  // Left
      if (!valid) return n - 1;
      return c > 0 ? c - 1 : c;
    case 0x28:  // Down
      // No jump into a short last row: with 7 items in 3 columns, Down from 5 would be 8 and stays
      // at 5.
      if (!report) return valid && c + C < n ? c + C : c;
      [[fallthrough]];
    case 0x27:  // Right
      return c + 1 < n ? c + 1 : c;
    case 0x21:  // Page Up
      return page <= c ? c - page : 0;
    case 0x22:  // Page Down
      return c + page < n ? c + page : n - 1;
    default:
      return c;
  }
}

std::int32_t EnsureVisibleAxis(std::int32_t itemLow, std::int32_t itemHigh, std::int32_t viewLow,
                               std::int32_t viewHigh) {
  if (itemLow <= viewLow) return itemLow;
  if (itemHigh < viewHigh) return viewLow;
  const std::int64_t position = std::int64_t(viewLow) + (std::int64_t(itemHigh) - viewHigh);
  // Scrolls just far enough: view 100 to 200 and item 190 to 230 give 130. The limit itemLow keeps
  // the start of an item taller than the view visible: item 150 to 400 gives 150, not 300.
  return Sat(std::min<std::int64_t>(std::max<std::int64_t>(position, 0), itemLow));
}

std::int32_t WholeRowHeight(std::int32_t height, std::int32_t viewHeight, std::int32_t rowHeight) {
  if (rowHeight <= 0 || viewHeight < 0 || height <= viewHeight) return height;
  // Height 205, view 100 and rows of 20: the last position 105 becomes 120, so the height becomes
  // 220.
  const std::int64_t last = CeilDiv(std::int64_t(height) - viewHeight, rowHeight) * rowHeight;
  return Sat(last + viewHeight);
}

std::int32_t WholeRowPosition(std::int32_t position, std::int32_t rowHeight, bool up) {
  if (rowHeight <= 0) return position;
  const std::int64_t p = std::max<std::int64_t>(position, 0);
  // Position 45 in rows of 20 goes to 60 when rounded up, and to 40 as the nearest row.
  const std::int64_t rows = up ? CeilDiv(p, rowHeight) : (p + rowHeight / 2) / rowHeight;
  return Sat(rows * rowHeight);
}

std::int32_t ListZoomHeight(std::int32_t height, std::int32_t delta) {
  // The limits also catch uneven heights: 20 goes down to 16, not 12.
  if (delta < 0) return height <= 16 ? -1 : std::max(16, height - 8);
  if (delta > 0) return height >= 256 ? -1 : std::min(256, height + 8);
  return -1;
}

bool TypeAheadEqual(char16_t a, char16_t b) {
  if (a >= u'A' && a <= u'Z') a = char16_t(a + 0x20);
  if (b >= u'A' && b <= u'Z') b = char16_t(b + 0x20);
  return a == b;
}

int CompareOptionalTexts(const char16_t* a, const char16_t* b) {
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  // No lengths are passed, so both texts must end in 0. That 0 also puts a prefix first: "ab"
  // comes before "abc".
  for (std::size_t i = 0;; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 0x20);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 0x20);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

cCaptionLines CaptionLines(std::u16string_view text, std::int32_t width, std::int32_t maxLines,
                           const std::function<std::int32_t(std::u16string_view)>& measure) {
  cCaptionLines out;
  const auto breaksAfter = [](char16_t c) {
    return c == u' ' || c == u'_' || c == u'-' || c == u'.' || c == u',' || c == u')' || c == u']';
  };
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n && std::int32_t(out.lines.size()) < std::max(1, maxLines)) {
    const std::u16string_view rest = text.substr(pos);
    // The last line allowed takes all the remaining text, so nothing is dropped here.
    const bool last = std::int32_t(out.lines.size()) + 1 >= std::max(1, maxLines);
    if (last || measure(rest) <= width) {
      out.lines.emplace_back(rest);
      if (measure(rest) > width) out.whole = false;
      return out;
    }
    // The longest head that ends at a break and fits; widths grow with the head.
    std::size_t take = 0, next = 0;
    for (std::size_t i = pos; i + 1 < n; ++i) {
      if (!breaksAfter(text[i])) continue;
      // A blank is left out of the line, any other break character stays at its end.
      const std::size_t end = text[i] == u' ' ? i : i + 1;
      if (end > pos && measure(text.substr(pos, end - pos)) > width) break;
      take = end - pos;
      next = i + 1;
    }
    // Not even the first part fits, so the rest stays on one line although more lines may be
    // allowed.
    if (take == 0) {
      out.lines.emplace_back(rest);
      out.whole = false;
      return out;
    }
    out.lines.emplace_back(text.substr(pos, take));
    pos = next;
    while (pos < n && text[pos] == u' ') ++pos;
  }
  return out;
}

}  // namespace Window
