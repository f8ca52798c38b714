/*
 * Computes where bars, rows, splitters and dock hints go, using plain rectangles and models
 * without touching a window. LayoutDockRows takes the rows in order, cuts each from the remaining
 * area and lets LayoutDockRow share its length among the bars; what is left is the inner area.
 * Splitter hits, drag limits and dock targets then read the rectangles stored in the models, so a
 * layout has to run before them. Bars that are not visible and docked take no part in sizes,
 * layout or hits.
 */
#include "toolkit/frames/dock_layout.h"

#include <algorithm>

namespace Window {

namespace {

cRect Inset(cRect r, std::int32_t d) { return cRect(r.left + d, r.top + d, r.right - d, r.bottom - d); }

// Half-open, so bands that meet at a value share no pixel, and a band whose high is not above its
// low matches nothing.
bool In(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v < high; }

}  // namespace

// --- one bar ---

bool BarHasSideCaption(const cBarGeometry& bar) {
  if (!bar.expanded && bar.dockedWithoutExpandedPeer) return (bar.style & kBarVertical) != 0;
  return (bar.style & kBarVertical) == 0 && (bar.style & kBarSideCaption) != 0;
}

// A part the bar lacks stays an empty rectangle; painting and hit testing rely on that. A floating
// bar has no parts at all.
cBarParts ComputeBarParts(const cBarGeometry& bar, const cRect& c) {
  cBarParts p;
  if (bar.floating) return p;
  const std::int32_t C = BarCaptionSize(bar.fontHeight);
  const std::int32_t B = BarButtonSize(bar.fontHeight);
  const std::int32_t G = bar.gripperSize;
  const bool side = BarHasSideCaption(bar);
  if (bar.style & kBarCaption) {
    if (side) {
      // Centres the column of buttons in the caption: with C 24 and B 16 it starts 4 pixels in.
      const std::int32_t x0 = c.left + (C - B) / 2;
      p.caption = cRect(c.left, c.top, c.left + C, c.bottom);
      // The inset leaves a rim around the glyph: with B 16, expand shrinks by 3 on each edge to 10
      // x 10 and close by 4 to 8 x 8. Painting and hit testing share these rectangles, so a press
      // on the rim counts as the caption.
      p.expand = Inset(cRect(x0, c.top, x0 + B, c.top + B), B / 5);
      p.drag = cRect(x0, c.top + B, x0 + B, c.bottom - B);
      p.close = Inset(cRect(x0, c.bottom - B, x0 + B, c.bottom), B / 4);
    } else {
      // The same arrangement laid on its side, with the close button kept 2 pixels further from
      // the end.
      const std::int32_t y0 = c.top + (C - B) / 2;
      p.caption = cRect(c.left, c.top, c.right, c.top + C);
      p.expand = Inset(cRect(c.left, y0, c.left + B, y0 + B), B / 5);
      p.drag = cRect(c.left + B, y0, c.right - B, y0 + B);
      p.close = Inset(cRect(c.right - B - 2, y0, c.right - 2, y0 + B), B / 4);
    }
  } else if (bar.style & kBarGripper) {
    // The option button is offered only while the bar is expanded.
    const bool option = (bar.style & kBarOptionButton) != 0 && bar.expanded;
    // The grip takes the first G pixels, and the title follows 3 pixels after it along the row.
    if (bar.dockedWithoutExpandedPeer) {
      if (side) {
        p.caption = cRect(c.left, c.top, c.left + C, c.top + G);
        p.drag = cRect(c.left, c.top + G + 3, c.left + B, c.bottom);
      } else {
        p.caption = cRect(c.left, c.top, c.left + G, c.top + C);
        p.drag = cRect(c.left + G + 3, c.top, c.right, c.top + B);
      }
    } else if (bar.style & kBarVertical) {
      p.caption = cRect(c.left, c.top, c.right, c.top + G);
      if (option) p.option = cRect(c.right - G, c.top + 2, c.right, c.top + G);
    } else {
      p.caption = cRect(c.left, c.top, c.left + G, c.bottom);
      if (option) p.option = cRect(c.left + 2, c.bottom - G - 2, c.left + G, c.bottom + 2);
    }
  }
  return p;
}

// In a bar with a caption, that rectangle encloses the others, so it is tested last; tested first,
// it would swallow the presses on the buttons. A point outside them all gives kBarPartNone.
std::int32_t HitTestBarParts(const cBarParts& parts, cPoint pt) {
  const cRect* order[] = {&parts.expand, &parts.option, &parts.close, &parts.drag, &parts.caption};
  const std::int32_t codes[] = {kBarPartExpand, kBarPartOption, kBarPartClose, kBarPartDrag, kBarPartCaption};
  for (int i = 0; i < 5; ++i)
    if (order[i]->Contains(pt.x, pt.y)) return codes[i];
  return kBarPartNone;
}

// Takes off the caption or gripper first and the margins after. Nothing is clamped, so a rectangle
// that is too small comes out inverted, and BarPartsSize depends on just that.
cRect BarInnerRect(const cBarGeometry& bar, const cRect& rect) {
  cRect out = rect;
  if (bar.floating) return out;
  if (bar.style & kBarCaption) {
    const std::int32_t C = BarCaptionSize(bar.fontHeight);
    if (BarHasSideCaption(bar))
      out.left += C;
    else
      out.top += C;
  } else if (bar.style & kBarGripper) {
    if (bar.style & kBarVertical)
      out.top += bar.gripperSize;
    else
      out.left += bar.gripperSize;
  }
  out.left += bar.margins.left;
  out.top += bar.margins.top;
  out.right -= bar.margins.right;
  out.bottom -= bar.margins.bottom;
  return out;
}

cPoint BarPartsSize(const cBarGeometry& bar) {
  // An empty rectangle comes out inverted by exactly what the parts take: a top caption of 20 and
  // margins of 2 give 2, 22, -2, -2, and so a size of 4 x 24.
  const cRect inner = BarInnerRect(bar, cRect());
  return cPoint{inner.left - inner.right, inner.top - inner.bottom};
}

// Expanded, the parts are added to the docked size. Collapsed next to an expanded bar, it keeps
// its docked extent across the row's length and shrinks to its parts along it: a vertical bar of
// 100 x 200 with parts 4 x 24 becomes 104 x 24. Collapsed with no such neighbour, it becomes its
// parts' thickness and the title's length.
cPoint BarDockedSize(const cBarGeometry& bar, cPoint docked, std::int32_t textLength) {
  const cPoint parts = BarPartsSize(bar);
  const bool vertical = (bar.style & kBarVertical) != 0;
  if (bar.expanded) return cPoint{docked.x + parts.x, docked.y + parts.y};
  if (bar.dockedWithoutExpandedPeer)
    return vertical ? cPoint{parts.x, textLength + parts.y} : cPoint{textLength + parts.x, parts.y};
  return vertical ? cPoint{docked.x + parts.x, parts.y} : cPoint{parts.x, docked.y + parts.y};
}

cPoint BarCalcSize(cPoint base, cPoint proposed, bool ownWidth, bool ownHeight, cPoint minimum) {
  cPoint size = base;
  if (!ownWidth) size.x = proposed.x;
  if (!ownHeight) size.y = proposed.y;
  // The minimum is applied last, so it overrides both the base and the proposed size.
  size.x = std::max(size.x, minimum.x);
  size.y = std::max(size.y, minimum.y);
  return size;
}

// WMSZ_LEFT 1, RIGHT 2, TOP 3, TOPLEFT 4, TOPRIGHT 5, BOTTOM 6, BOTTOMLEFT 7, BOTTOMRIGHT 8.
void FitSizingRect(std::int32_t edge, cRect& r, cPoint outer) {
  const std::int32_t W = outer.x, H = outer.y;
  // The edge being dragged moves and the opposite one holds: for edge 1, a rectangle from 100 to
  // 300 and W 150 put left at 150. The axis that is not being dragged keeps its top or left and
  // changes at the other end, which is why left and bottom-left can share a case.
  switch (edge) {
    case 1:
    case 7:
      r.left = r.right - W;
      r.bottom = r.top + H;
      break;
    case 2:
    case 8:
      r.right = r.left + W;
      r.bottom = r.top + H;
      break;
    case 3:
      r.top = r.bottom - H;
      r.right = r.left + W;
      break;
    case 4:
      r.left = r.right - W;
      r.top = r.bottom - H;
      break;
    case 5:
      r.right = r.left + W;
      r.top = r.bottom - H;
      break;
    case 6:
      r.bottom = r.top + H;
      r.right = r.left + W;
      break;
    default:
      break;
  }
}

bool ClampSizingRect(std::int32_t edge, cRect& r, cPoint minimum) {
  // False means there is no minimum and r is untouched. True does not mean that r has changed,
  // only that it was checked.
  if (minimum.x == 0 && minimum.y == 0) return false;
  const bool left = edge == 1 || edge == 4 || edge == 7;
  const bool right = edge == 2 || edge == 5 || edge == 8;
  const bool top = edge == 3 || edge == 4 || edge == 5;
  const bool bottom = edge == 6 || edge == 7 || edge == 8;
  // Only an edge that is being dragged gives way: with left 250, right 300 and a minimum of 100,
  // dragging the left edge puts it back to 200. If neither side edge is dragged, a width that is
  // too small stays.
  if (r.Width64() < minimum.x) {
    if (left) r.left = r.right - minimum.x;
    if (right) r.right = r.left + minimum.x;
  }
  if (r.Height64() < minimum.y) {
    if (top) r.top = r.bottom - minimum.y;
    if (bottom) r.bottom = r.top + minimum.y;
  }
  return true;
}

// --- rows ---

bool RowHasVisibleBars(const cDockRowModel& row) {
  return std::any_of(row.bars.begin(), row.bars.end(), [](const cDockBarModel& b) { return b.visibleDocked; });
}

// This splitter changes the row's thickness, so the style across the row counts: sizable height in
// a horizontal row, sizable width in a vertical one. A single visible, expanded bar with that
// style is enough.
bool RowHasSplitter(const cDockRowModel& row) {
  const std::uint32_t across = IsHorizontalSide(row.side) ? kBarSizableHeight : kBarSizableWidth;
  return std::any_of(row.bars.begin(), row.bars.end(), [across](const cDockBarModel& b) {
    return b.visibleDocked && b.expanded && (b.style & across) != 0;
  });
}

std::size_t RowCountVisibleBars(const cDockRowModel& row) {
  return std::size_t(
      std::count_if(row.bars.begin(), row.bars.end(), [](const cDockBarModel& b) { return b.visibleDocked; }));
}

std::size_t RowCountExpandedBars(const cDockRowModel& row) {
  return std::size_t(std::count_if(row.bars.begin(), row.bars.end(),
                                   [](const cDockBarModel& b) { return b.visibleDocked && b.expanded; }));
}

// Returns bars.size() when no bar is visible, so the result must be compared with that before it
// is used as an index.
std::size_t RowLastVisibleBar(const cDockRowModel& row) {
  for (std::size_t i = row.bars.size(); i-- > 0;)
    if (row.bars[i].visibleDocked) return i;
  return row.bars.size();
}

// Lengths add up and the largest thickness counts: bars of 100 x 30 and 50 x 40 in a horizontal
// row give 150 x 40. Splitters between the bars are not included.
cPoint RowCalcSize(const cDockRowModel& row) {
  const bool horizontal = IsHorizontalSide(row.side);
  cPoint size;
  for (const cDockBarModel& b : row.bars) {
    if (!b.visibleDocked) continue;
    const std::int32_t w = b.ownSize.x + b.parts.x, h = b.ownSize.y + b.parts.y;
    if (horizontal) {
      size.x += w;
      size.y = std::max(size.y, h);
    } else {
      size.x = std::max(size.x, w);
      size.y += h;
    }
  }
  return size;
}

cPoint RowThickness(const cDockRowModel& row) {
  const bool horizontal = IsHorizontalSide(row.side);
  // A collapsed row takes no thickness but keeps its length.
  if (row.sizeState == kRowCollapsed) return horizontal ? cPoint{row.size.x, 0} : cPoint{0, row.size.y};
  // With no expanded bar the row is only as thick as its captions. row.size is not changed by
  // this, so the full thickness is there again once a bar expands.
  if (row.bars.empty() || RowCountExpandedBars(row) > 0) return row.size;
  const std::int32_t t = row.captionThickness;
  return horizontal ? cPoint{row.size.x, t} : cPoint{t, row.size.y};
}

// Rows without a splitter still stand one pixel apart.
std::int32_t RowGap(const cDockRowModel& row, cPoint splitter) {
  if (!RowHasSplitter(row)) return 1;
  return IsHorizontalSide(row.side) ? splitter.y : splitter.x;
}

// The order of the rows matters: each one spans what the earlier ones have left, so a top row
// listed before a left row runs over the full width, and the left row starts below it.
cRect LayoutDockRows(std::vector<cDockRowModel>& rows, const cRect& area, cPoint splitter) {
  std::int32_t L = area.left, T = area.top, R = area.right, B = area.bottom;
  for (cDockRowModel& row : rows) {
    // The row's old rect stays in place, so whoever reads it has to test RowHasVisibleBars first,
    // as the hit tests do.
    if (!RowHasVisibleBars(row)) continue;
    const cPoint thick = RowThickness(row);
    // At least 32 pixels are kept free beyond the row: in an area 200 wide, a row that wants 300
    // gets 168. With less than 32 left it gets 0. The subtraction is done in 64 bits so that
    // extreme coordinates cannot overflow.
    const std::int32_t w =
        std::int32_t(std::min<std::int64_t>(thick.x, std::max<std::int64_t>(0, std::int64_t(R) - L - 32)));
    const std::int32_t h =
        std::int32_t(std::min<std::int64_t>(thick.y, std::max<std::int64_t>(0, std::int64_t(B) - T - 32)));
    const std::int32_t g = RowGap(row, splitter);
    switch (row.side) {
      case kDockTop:
        row.rect = cRect(L, T, R, T + h);
        T = T + h + g;
        break;
      case kDockBottom:
        row.rect = cRect(L, B - h, R, B);
        B = B - h - g;
        break;
      case kDockRight:
        row.rect = cRect(R - w, T, R, B);
        R = R - w - g;
        break;
      default:
        row.rect = cRect(L, T, L + w, B);
        L = L + w + g;
        break;
    }
    // The row's rectangle has to be set first, as the bars are placed inside it.
    LayoutDockRow(row, splitter);
  }
  return cRect(L, T, R, B);
}

// Goes through the bars from the row's start, and offset is the length used so far. Each expanded
// bar is held back by what the bars after it need at least, so early bars cannot push later ones
// out while there is room for their minimums.
void LayoutDockRow(cDockRowModel& row, cPoint splitter) {
  const bool horizontal = IsHorizontalSide(row.side);
  const cRect& r = row.rect;
  const std::int32_t rowW = r.right - r.left, rowH = r.bottom - r.top;
  const std::size_t last = RowLastVisibleBar(row);
  // Along the row: the sizing style that puts a splitter after a bar and its thickness.
  const std::uint32_t along = horizontal ? kBarSizableWidth : kBarSizableHeight;
  const std::int32_t split = horizontal ? splitter.x : splitter.y;
  std::int32_t offset = 0;
  for (std::size_t i = 0; i < row.bars.size(); ++i) {
    cDockBarModel& bar = row.bars[i];
    if (!bar.visibleDocked) continue;
    const cPoint want = bar.want;
    // Only a bar with a sizing style can shrink to its minimum; for others the wanted size is also
    // the least.
    const cPoint minimum = (bar.style & kBarSizingStyles)
                               ? cPoint{bar.minimum.x + bar.parts.x, bar.minimum.y + bar.parts.y}
                               : want;
    // Empty rectangles keep the bars of a collapsed row from being hit.
    if (row.sizeState == kRowCollapsed) {
      bar.rect = cRect();
      continue;
    }
    const std::int32_t wantAlong = horizontal ? want.x : want.y;
    const std::int32_t minAlong = horizontal ? minimum.x : minimum.y;
    // For a collapsed bar this limit stands, so it gets exactly the length it wants.
    std::int32_t limit = wantAlong;
    if (bar.expanded) {
      const std::int32_t avail = std::max(0, (horizontal ? rowW : rowH) - offset);
      std::int64_t others = 0;
      // Finds the last visible bar after this one, as no splitter is counted behind that bar.
      std::size_t lastFollowing = row.bars.size();
      for (std::size_t j = i + 1; j < row.bars.size(); ++j)
        if (row.bars[j].visibleDocked) lastFollowing = j;
      if (lastFollowing != row.bars.size() && (bar.style & along)) others += split;
      for (std::size_t j = i + 1; j < row.bars.size(); ++j) {
        const cDockBarModel& next = row.bars[j];
        if (!next.visibleDocked) continue;
        // A collapsed bar takes its caption however large its minimum.
        if (next.expanded)
          others += horizontal ? next.minimum.x + next.parts.x : next.minimum.y + next.parts.y;
        else
          others += horizontal ? next.want.x : next.want.y;
        if (j != lastFollowing && (next.style & along)) others += split;
      }
      // With 500 available and 180 needed by the others, the limit is 320. If the others need 450
      // and this bar's minimum is 100, it gets 100 and not 50. The available length caps both, so
      // a bar does not run past the end of the row.
      limit = std::int32_t(std::min<std::int64_t>(avail, std::max<std::int64_t>(avail - others, minAlong)));
    }
    std::int32_t size;
    // The last bar takes all that remains if it is expanded and has the stretch style along the
    // row. Otherwise it gets no more than it wants, and the rest of the row stays empty.
    if (i == last) {
      const std::uint32_t stretch = horizontal ? kBarStretchWidth : kBarStretchHeight;
      if (bar.expanded && (bar.style & stretch))
        size = std::max(0, (horizontal ? rowW : rowH) - offset);
      else
        size = std::min(wantAlong, limit);
    } else {
      // The wish is raised to the minimum first and cut to the limit after, so in a short row the
      // limit wins over the minimum.
      size = std::min(std::max(wantAlong, minAlong), limit);
    }
    if (horizontal)
      bar.rect = cRect(r.left + offset, r.top, r.left + offset + size, r.top + rowH);
    else
      bar.rect = cRect(r.left, r.top + offset, r.left + rowW, r.top + offset + size);
    offset += size;
    // Leaves the strip in which HitTestDockSplitters looks for this bar's splitter.
    if (bar.expanded && (bar.style & along)) offset += split;
  }
}

// The splitter lies on the row's inner side, in the gap that LayoutDockRows has left there: below
// a top row, above a bottom one.
cRect RowSplitterRect(const cDockRowModel& row, cPoint s) {
  const cRect& r = row.rect;
  switch (row.side) {
    case kDockTop:
      return cRect(r.left, r.bottom, r.right, r.bottom + s.y);
    case kDockBottom:
      return cRect(r.left, r.top - s.y, r.right, r.top);
    case kDockRight:
      return cRect(r.left - s.x, r.top, r.left, r.bottom);
    default:
      return cRect(r.right, r.top, r.right + s.x, r.bottom);
  }
}

// --- splitters ---

cSplitterHit HitTestDockSplitters(const std::vector<cDockRowModel>& rows, cPoint p, cPoint s) {
  cSplitterHit hit;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    const cDockRowModel& row = rows[ri];
    if (!RowHasVisibleBars(row)) continue;
    const bool horizontal = IsHorizontalSide(row.side);
    // A row's own splitter is tested before those between its bars.
    if (RowHasSplitter(row)) {
      const cRect sp = RowSplitterRect(row, s);
      if (sp.Contains(p.x, p.y)) {
        hit.row = ri;
        // An index one past the last bar marks the splitter as the row's own and not a bar's.
        hit.bar = row.bars.size();
        if (!horizontal) {
          // The 33 pixels around the middle count as the handle: a splitter from 0 to 400 has its
          // middle at 200 and the handle from 184 to 216. With the middle at 32 or less there is
          // no handle.
          const std::int32_t m = std::int32_t((std::int64_t(sp.top) + sp.bottom) / 2);
          hit.kind = (m > 32 && In(p.y, m - 16, m + 17)) ? kSplitVerticalHandle : kSplitVertical;
          hit.position = sp.left;
        } else {
          const std::int32_t m = std::int32_t((std::int64_t(sp.left) + sp.right) / 2);
          hit.kind = (m > 32 && In(p.x, m - 16, m + 17)) ? kSplitHorizontalHandle : kSplitHorizontal;
          hit.position = sp.top;
        }
        return hit;
      }
    }
    for (std::size_t bi = 0; bi < row.bars.size(); ++bi) {
      const cDockBarModel& b = row.bars[bi];
      if (!b.visibleDocked || !b.expanded) continue;
      const cRect& r = b.rect;
      // The strip begins at the bar's end and lies in the space LayoutDockRow reserved. Only
      // expanded bars have one, in keeping with that layout.
      if (horizontal && (b.style & kBarSizableWidth) &&
          cRect(r.right, r.top, r.right + s.x, r.bottom).Contains(p.x, p.y)) {
        hit = cSplitterHit{kSplitVertical, r.right, ri, bi};
        return hit;
      }
      if (!horizontal && (b.style & kBarSizableHeight) &&
          cRect(r.left, r.bottom, r.right, r.bottom + s.y).Contains(p.x, p.y)) {
        hit = cSplitterHit{kSplitHorizontal, r.bottom, ri, bi};
        return hit;
      }
    }
  }
  return hit;
}

// A row grows when its splitter moves away from its dock side, so top and left add the movement,
// and bottom and right subtract it. Only the thickness changes; the length stays that of
// startSize.
cPoint DragRowSplitter(std::uint32_t side, cPoint startSize, cPoint start, cPoint p, cPoint client, cPoint low,
                       cPoint high) {
  cPoint size = startSize;
  auto clamp = [](std::int64_t v, std::int32_t lowest, std::int32_t highest) {
    // The upper bound wins if the two conflict: lowest 100 and highest 60 give 60. A negative
    // upper bound counts as 0, so the size cannot become negative.
    const std::int64_t top = std::max<std::int64_t>(0, highest);
    return std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(std::max(0, lowest), top), std::min(v, top)));
  };
  switch (side) {
    case kDockTop:
      size.y = clamp(std::int64_t(startSize.y) + p.y - start.y, low.y, std::min(client.y, high.y));
      break;
    case kDockBottom:
      size.y = clamp(std::int64_t(startSize.y) + start.y - p.y, low.y, std::min(client.y, high.y));
      break;
    case kDockRight:
      size.x = clamp(std::int64_t(startSize.x) + start.x - p.x, low.x, std::min(client.x, high.x));
      break;
    default:
      size.x = clamp(std::int64_t(startSize.x) + p.x - start.x, low.x, std::min(client.x, high.x));
      break;
  }
  return size;
}

// Reopens a collapsed row and thickens one too thin for the bar. The return value tells whether
// either value changed.
bool OpenRowForBar(std::uint32_t& sizeState, cPoint& rowSize, bool horizontalRow, cPoint minimumOuter,
                   cPoint dockedOuter) {
  bool changed = false;
  if (sizeState == kRowCollapsed) {
    sizeState = kRowNormal;
    changed = true;
  }
  std::int32_t& thickness = horizontalRow ? rowSize.y : rowSize.x;
  const std::int32_t least = horizontalRow ? minimumOuter.y : minimumOuter.x;
  const std::int32_t docked = horizontalRow ? dockedOuter.y : dockedOuter.x;
  // The test uses the least size, but the new value prefers the docked one: thickness 20, least 40
  // and docked 90 give 90, while a row already at 50 stays at 50.
  if (thickness < least) {
    thickness = std::max(least, docked);
    changed = true;
  }
  return changed;
}

// Works out between which thicknesses a row may be dragged, along the axis it is sized on; the
// other axis keeps its open limits. An index past the end leaves both axes open.
void RowDragLimits(const std::vector<cDockRowModel>& rows, std::size_t index, cPoint client, cPoint splitter,
                   cPoint& low, cPoint& high) {
  low = {0, 0};
  high = {INT32_MAX, INT32_MAX};
  if (index >= rows.size()) return;
  const cDockRowModel& row = rows[index];
  const bool horizontal = IsHorizontalSide(row.side);
  std::int64_t others = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const cDockRowModel& r = rows[i];
    // Only rows of the same orientation use up the same client extent. Their present thickness and
    // gap are taken off the room.
    if (i == index || !RowHasVisibleBars(r) || IsHorizontalSide(r.side) != horizontal) continue;
    others += std::int64_t(horizontal ? r.rect.Height64() : r.rect.Width64()) + RowGap(r, splitter);
  }
  // The row must stay thick enough for the most demanding of its expanded bars; collapsed ones do
  // not count.
  std::int32_t need = 0;
  for (const cDockBarModel& bar : row.bars)
    if (bar.visibleDocked && bar.expanded)
      need = std::max(need, horizontal ? bar.minimum.y + bar.parts.y : bar.minimum.x + bar.parts.x);
  // The last 32 pixels are the same reserve that LayoutDockRows keeps free. A client of 600 with
  // 150 for the other rows and a gap of 5 leaves 413.
  const std::int64_t room = std::int64_t(horizontal ? client.y : client.x) - others - RowGap(row, splitter) - 32;
  // If there is less room than the bars need, the need is used, so high does not fall below low.
  const std::int32_t most = std::int32_t(std::clamp<std::int64_t>(room, need, INT32_MAX));
  (horizontal ? low.y : low.x) = need;
  (horizontal ? high.y : high.x) = most;
}

// The splitter's old position is moved by the drag distance instead of being set to the cursor, so
// it does not jump when grabbed off its edge. With the bar's left at 100 and the splitter at 300,
// a drag of 20 gives a width of 220. The other axis is taken from r unchanged.
cPoint DragBarSplitter(bool horizontalRow, const cRect& r, std::int32_t position, cPoint start, cPoint p,
                       cPoint minimumOuter) {
  if (horizontalRow)
    return cPoint{std::max(position + (p.x - start.x) - r.left, minimumOuter.x), r.bottom - r.top};
  return cPoint{r.right - r.left, std::max(position + (p.y - start.y) - r.top, minimumOuter.y)};
}

// --- dock targets ---

cDockTarget FindDockTargetIn(const std::vector<cDockRowModel>& rows, const cRect& c, const cRect& in, cPoint p,
                             const cDockSizer& sizer) {
  cDockTarget t;
  const std::size_t count = rows.size();
  // The last argument asks for the vertical form, so dv sizes the hints at the left and right and
  // dh those at the top and bottom.
  const cPoint dv = sizer.DraggedSize(cPoint{}, true, true, true);
  const cPoint dh = sizer.DraggedSize(cPoint{}, true, true, false);
  auto set = [&t](std::int32_t kind, std::size_t row, std::size_t bar, std::int32_t side, cRect hint) {
    t.kind = kind;
    t.row = row;
    t.bar = bar;
    t.side = side;
    t.hint = hint;
    return t;
  };
  // 1. Outer edge bands.
  if (In(p.x, c.left, c.left + 8) && In(p.y, c.top, c.bottom))
    return set(kDockTargetNewRow, count, kNoBar, kDockLeft, cRect(c.left, c.top, c.left + dv.x, c.bottom));
  // The side bands are tested before those at the top and bottom, so a point in a corner docks to
  // a side.
  if (In(p.x, c.right - 8, c.right) && In(p.y, c.top, c.bottom))
    return set(kDockTargetNewRow, count, kNoBar, kDockRight, cRect(c.right - dv.x, c.top, c.right, c.bottom));
  if (In(p.x, c.left, c.right) && In(p.y, c.top, c.top + 8))
    return set(kDockTargetNewRow, count, kNoBar, kDockTop, cRect(c.left, c.top, c.right, c.top + dh.y));
  if (In(p.x, c.left, c.right) && In(p.y, c.bottom - 8, in.bottom))
    return set(kDockTargetNewRow, count, kNoBar, kDockBottom, cRect(c.left, c.bottom - dh.y, c.right, in.bottom));
  // 2. Rows.
  for (std::size_t i = 0; i < count; ++i) {
    const cDockRowModel& row = rows[i];
    const cRect& r = row.rect;
    if (!RowHasVisibleBars(row) || !r.Contains(p.x, p.y)) continue;
    const bool horizontal = IsHorizontalSide(row.side);
    const std::int32_t side = std::int32_t(row.side);
    // The edge bands of a row are a quarter of its thickness, at most 32: 25 pixels in a row of
    // 100, 32 in one of 200. That leaves the middle free for docking among the bars.
    const std::int32_t q = std::min(horizontal ? (r.bottom - r.top) / 4 : (r.right - r.left) / 4, 32);
    const cPoint d = horizontal ? dh : dv;
    bool outer = false, inner = false;
    cRect outerHint, innerHint;
    switch (row.side) {
      case kDockTop:
        outer = In(p.y, r.top, r.top + q);
        inner = In(p.y, r.bottom - q, r.bottom);
        outerHint = cRect(r.left, r.top, r.right, r.top + d.y);
        innerHint = cRect(r.left, r.bottom, r.right, r.bottom + d.y);
        break;
      case kDockBottom:
        outer = In(p.y, r.bottom - q, r.bottom);
        inner = In(p.y, r.top, r.top + q);
        outerHint = cRect(r.left, r.bottom - d.y, r.right, r.bottom);
        innerHint = cRect(r.left, r.top - d.y, r.right, r.top);
        break;
      case kDockRight:
        outer = In(p.x, r.right - q, r.right);
        inner = In(p.x, r.left, r.left + q);
        outerHint = cRect(r.right - d.x, r.top, r.right, r.bottom);
        innerHint = cRect(r.left - d.x, r.top, r.left, r.bottom);
        break;
      default:
        outer = In(p.x, r.left, r.left + q);
        inner = In(p.x, r.right - q, r.right);
        outerHint = cRect(r.left, r.top, r.left + d.x, r.bottom);
        innerHint = cRect(r.right, r.top, r.right + d.x, r.bottom);
        break;
    }
    // The index names the row the new one goes just inside of. Outside row i therefore means
    // inside row i - 1, and since the first row has none before it, count stands for the outermost
    // place.
    if (outer) return set(kDockTargetNewRow, i == 0 ? count : i - 1, kNoBar, side, outerHint);
    if (inner) return set(kDockTargetNewRow, i, kNoBar, side, innerHint);
    const cPoint rowSize{r.right - r.left, r.bottom - r.top};
    // Finds the last bar that can share the row, as its drop zone is shaped differently. The
    // dragged bar is left out, so it cannot become its own neighbour.
    std::size_t last = row.bars.size();
    for (std::size_t j = 0; j < row.bars.size(); ++j) {
      const cDockBarModel& w = row.bars[j];
      if (w.visibleDocked && (w.style & kBarSharable) && !w.dragged) last = j;
    }
    for (std::size_t j = 0; j < row.bars.size(); ++j) {
      const cDockBarModel& w = row.bars[j];
      if (!w.visibleDocked || !(w.style & kBarSharable) || w.dragged) continue;
      const cRect& wr = w.rect;
      bool zone;
      // Behind the last bar the zone runs to the row's end and begins at the bar's nominal end,
      // but at least 32 pixels before the row's: bar left 600, nominal 300 and row right 800 give
      // 768, so a bar that fills the row can still be followed. Between bars it is 16 pixels to
      // either side of the boundary.
      if (j == last)
        zone = horizontal
                   ? In(p.x, std::min(wr.left + w.nominal.x, r.right - 32), r.right) && In(p.y, wr.top, wr.bottom)
                   : In(p.x, wr.left, wr.right) && In(p.y, std::min(wr.top + w.nominal.y, r.bottom - 32), r.bottom);
      else
        zone = horizontal ? In(p.x, wr.right - 16, wr.right + 16) && In(p.y, wr.top, wr.bottom)
                          : In(p.x, wr.left, wr.right) && In(p.y, wr.bottom - 16, wr.bottom + 16);
      if (!zone) continue;
      cRect hint;
      // The hint after the last bar covers the rest of the row from where that bar would end at
      // the size the sizer gives. Between bars it shows the dragged bar's own size.
      if (j == last) {
        const cPoint ws = sizer.BarSize(i, j, rowSize, false, false, !horizontal);
        hint = horizontal ? cRect(std::min(wr.left + ws.x, r.right - 32), r.top, r.right, r.bottom)
                          : cRect(r.left, std::min(wr.top + ws.y, r.bottom - 32), r.right, r.bottom);
      } else {
        const cPoint ds = sizer.DraggedSize(rowSize, horizontal, !horizontal, !horizontal);
        hint = horizontal ? cRect(wr.right, r.top, wr.right + ds.x, r.bottom)
                          : cRect(r.left, wr.bottom, r.right, wr.bottom + ds.y);
      }
      return set(kDockTargetInRow, i, j, side, hint);
    }
    // The first 32 pixels of the row put the bar ahead of the others, with kNoBar for no bar
    // before it. Tested after the zones above, so a zone that reaches in here wins.
    if (horizontal ? In(p.x, r.left, r.left + 32) : In(p.y, r.top, r.top + 32)) {
      const cPoint ds = sizer.DraggedSize(rowSize, horizontal, !horizontal, !horizontal);
      const cRect hint =
          horizontal ? cRect(r.left, r.top, r.left + ds.x, r.bottom) : cRect(r.left, r.top, r.right, r.top + ds.y);
      return set(kDockTargetInRow, i, kNoBar, side, hint);
    }
  }
  // 3. Inner edge bands of the inner area.
  if (In(p.x, in.left, in.left + 32) && In(p.y, in.top, in.bottom))
    return set(kDockTargetInnermost, 0, kNoBar, kDockLeft, cRect(in.left, in.top, in.left + dv.x, in.bottom));
  if (In(p.x, in.right - 32, in.right) && In(p.y, in.top, in.bottom))
    return set(kDockTargetInnermost, 0, kNoBar, kDockRight, cRect(in.right - dv.x, in.top, in.right, in.bottom));
  if (In(p.x, in.left, in.right) && In(p.y, in.top, in.top + 32))
    return set(kDockTargetInnermost, 0, kNoBar, kDockTop, cRect(in.left, in.top, in.right, in.top + dh.y));
  if (In(p.x, in.left, in.right) && In(p.y, in.bottom - 32, in.bottom))
    return set(kDockTargetInnermost, 0, kNoBar, kDockBottom, cRect(in.left, in.bottom - dh.y, in.right, in.bottom));
  // Reached by a point that lies in no band and no drop zone, such as the middle of the inner
  // area.
  return cDockTarget{};
}

}  // namespace Window
