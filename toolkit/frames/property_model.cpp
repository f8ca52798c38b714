/*
 * Computes rectangles, heights and positions for property rows, the panels stacking them and the
 * tree holding the panels, all in integers and without state. Row functions split a width into
 * cells 4 apart, and ChildTop stacks visible rows. For the tree, TreeLayout yields panel
 * positions, TreeMoveOrder the sequence for moving them, and ComputeSectionGeometry works back
 * from a panel's rectangle to its header, which SectionHitTest then probes. The order of
 * multiplication and division decides where leftover pixels go, so rearranging a formula can shift
 * edges.
 */
#include "toolkit/frames/property_model.h"

#include <algorithm>

namespace Window {

cRowGrid ComputeRowGrid(const cRect& row) {
  // The 8 stands for the two gaps between three columns. A width of 308 gives columns at 0..100,
  // 104..204 and 208..308, and columns23 spans 104..308. Since w23 is divided on its own, column 3
  // may start a pixel further right, but columns23 still ends where column 3 does.
  const std::int32_t w3 = (row.Width() - 8) / 3;
  const std::int32_t w23 = (row.Width() - 8) * 2 / 3;
  cRowGrid g;
  g.column1 = {row.left, row.top, row.left + w3, row.bottom};
  g.column2 = {row.left + w3 + 4, row.top, row.left + w3 + 4 + w3, row.bottom};
  g.column3 = {row.left + w23 + 8, row.top, row.left + w23 + 8 + w3, row.bottom};
  g.columns23 = {row.left + w3 + 4, row.top, row.left + w3 + 4 + w23 + 4, row.bottom};
  return g;
}

cRect CenteredLabelRect(const cRect& row, std::int32_t lineHeight) {
  const std::int32_t y = (row.top + row.bottom) / 2 - lineHeight / 2;
  return {row.left, y, row.right, y + lineHeight};
}

cRect CellRect(const cRect& client, std::int32_t first, std::int32_t count, std::int32_t span,
               std::int32_t top, std::int32_t height) {
  if (count <= 0) return {client.left, top, client.left, top + height};
  // The pixels left for cells once the gaps are taken out. For a client 308 wide and three columns
  // this is 300; a cell with first 1 and span 2 then runs from 104 to 308, including the gap it
  // covers.
  const std::int32_t w = client.Width() + 4 - 4 * count;
  const std::int32_t left = client.left + first * w / count + 4 * first;
  return {left, top, left + span * w / count + 4 * span - 4, top + height};
}

cRect NumbersBoxRect(const cRect& row, std::int32_t n, std::int32_t i) {
  if (n <= 0) return {};
  const std::int32_t W = row.Width() - 8;
  const std::int32_t x0 = row.left + W / 3 + 4;
  // Columns 2 and 3 with their gap, less the gaps between boxes. In a row 308 wide with two boxes,
  // c is 200, and the boxes take 104..204 and 208..308.
  const std::int32_t c = 2 * W / 3 + 8 - 4 * n;
  const std::int32_t x = x0 + c * i / n + 4 * i;
  return {x, row.top, x + c / n, row.bottom};
}

cRect ButtonsRect(const cRect& row, std::int32_t n, std::int32_t i) {
  if (n <= 0) return {};
  const std::int32_t W = row.Width() - 8;
  const std::int32_t f = 2 * W / 3 + 8 - 4 * n;
  // These are the same positions as in NumbersBoxRect, so buttons line up with number boxes as
  // long as both formulas change together.
  const std::int32_t x = row.left + W / 3 + f * i / n + 4 * i + 4;
  return {x, row.top, x + f / n, row.bottom};
}

cRect NarrowForSpin(cRect r, std::int32_t spinWidth) {
  r.right = std::max(r.left, r.right - spinWidth);
  return r;
}

std::int32_t RowHeight(std::int32_t stored, bool tablet) { return tablet ? stored * 3 / 2 : stored; }

std::int32_t NumberRowHeight(std::int32_t stored, bool tablet, bool hasSlider) {
  if (!tablet) return stored;
  // The height is cut to an integer before doubling, so a stored 21 gives 31 and, with a slider,
  // 62.
  const std::int32_t h = stored * 3 / 2;
  return hasSlider ? h * 2 : h;
}

std::int32_t PanelContentHeight(std::int32_t rootHeight, const std::vector<cRowEntry>& rows) {
  // Only a list without rows takes the root's height; rows that are all hidden give 0.
  if (rows.empty()) return rootHeight;
  return ChildTop(rows, rows.size());
}

std::int32_t ChildTop(const std::vector<cRowEntry>& rows, std::size_t index) {
  std::int32_t top = 0;
  // A hidden row takes neither its height nor the gap. For heights 20, 30 (hidden) and 20, the
  // third row's top is 24 and the total is 48. An index past the end stops at the total.
  for (std::size_t i = 0; i < index && i < rows.size(); ++i)
    if (rows[i].visible) top += rows[i].height + 4;
  return top;
}

std::int32_t TreeContentHeight(const cSectionTreeMetrics& m, const std::vector<cTreeChild>& children) {
  // A tree without children needs no height at all, not even its margins.
  std::int32_t height = children.empty() ? 0 : 2 * m.marginY;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const cTreeChild& c = children[i];
    if (c.isPanel) {
      if (c.state & kPanelShown) {
        if (c.state & kPanelHasHeader) height += m.headerHeight;
        if (c.state & kPanelExpanded) height += c.height;
        height += 2 * m.insetY;
      }
    } else if (c.visible) {
      height += c.height + 2 * m.insetY;
    }
    if (i + 1 < children.size()) height += m.spacingY;
  }
  return height;
}

std::vector<cPoint> TreeLayout(const cSectionTreeMetrics& m, const cRect& client, std::int32_t scrollX,
                               std::int32_t scrollY, const std::vector<cTreeChild>& children) {
  // The result keeps one slot per child, so its indexes match the input even for children that are
  // skipped.
  std::vector<cPoint> out(children.size());
  const std::int32_t x = client.left + m.insetX + m.marginX - scrollX;
  std::int32_t y = client.top + m.marginY - scrollY;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const cTreeChild& c = children[i];
    if (!c.isPanel || !(c.state & kPanelShown)) continue;
    const bool expanded = (c.state & kPanelExpanded) != 0;
    // The header lies above the panel window, so its height is added before the position is taken.
    // With the default metrics and no scrolling in a client starting at 0, two expanded panels
    // with headers, each 100 high, land at y = 26 and y = 162. A collapsed panel goes right under
    // its header and its height is not counted.
    if (c.state & kPanelHasHeader) y += m.headerHeight;
    if (expanded) y += m.insetY;
    out[i] = {x, y};
    if (expanded) y += c.height + m.insetY;
    y += m.spacingY;
  }
  return out;
}

std::vector<std::size_t> TreeMoveOrder(const std::vector<std::int32_t>& oldTops,
                                       const std::vector<std::int32_t>& newTops) {
  std::vector<std::size_t> order;
  // Entries beyond the shorter list have no counterpart and are left out.
  const std::size_t n = std::min(oldTops.size(), newTops.size());
  for (std::size_t i = 0; i < n; ++i)
    if (newTops[i] < oldTops[i]) order.push_back(i);
  // Counting down before the body runs lets the unsigned index reach 0 without wrapping. Tops 0,
  // 50, 100 moving to 0, 80, 130 give the order 2, 1.
  for (std::size_t i = n; i-- > 0;)
    if (newTops[i] > oldTops[i]) order.push_back(i);
  return order;
}

cSectionGeometry ComputeSectionGeometry(const cSectionTreeMetrics& m, const cRect& panelRect, std::int32_t state,
                                        std::int32_t lineHeight) {
  cSectionGeometry g;
  g.section = panelRect;
  g.section.left -= m.insetX;
  g.section.right += m.insetX;
  // The vertical inset is added only when expanded, as in TreeLayout, so the header falls into the
  // room left there: a panel top of 26 gives a section top of 16 and a header at 0..16.
  if (state & kPanelExpanded) {
    g.section.top -= m.insetY;
    g.section.bottom += m.insetY;
  }
  g.header = {g.section.left, g.section.top - m.headerHeight, g.section.right, g.section.top};
  const std::int32_t h = lineHeight;
  const std::int32_t left = g.section.left;
  const std::int32_t middle = (g.header.top + g.header.bottom) / 2;
  const std::int32_t cx = left + h / 2;
  // With a line height of 16, the expand box spans left + 2 to left + 14, the check box left + 17
  // to left + 31, and the caption starts at left + 34, or at left + 18 without a check box.
  const std::int32_t half = h / 2 - 2;
  g.expandBox = {cx - half, middle - half, cx + half, middle + half};
  const bool check = (state & kPanelHasCheck) != 0;
  if (check) g.checkBox = {left + h + 1, middle - h / 2 + 1, left + 2 * h - 1, middle + h / 2 - 1};
  g.caption = {left + (check ? 2 * h : h) + 2, g.header.top, g.header.right, g.header.bottom};
  return g;
}

std::int32_t SectionHitTest(const cSectionGeometry& g, std::int32_t state, cPoint p) {
  if (!(state & kPanelShown) || !(state & kPanelHasHeader)) return kSectionHitNothing;
  // The header is tested first, so a box reaching beyond a low header does not react there. The
  // boxes come before the caption, and the rest of the header counts as plain header.
  if (!g.header.Contains(p.x, p.y)) return kSectionHitNothing;
  if (g.expandBox.Contains(p.x, p.y)) return kSectionHitExpand;
  if ((state & kPanelHasCheck) && g.checkBox.Contains(p.x, p.y)) return kSectionHitCheck;
  if (g.caption.Contains(p.x, p.y)) return kSectionHitCaption;
  return kSectionHitHeader;
}

cRect PanelCreateRect(const cRect& parentClient, bool inTree, std::int32_t narrow) {
  cRect r{parentClient.left, parentClient.top, parentClient.right, parentClient.top};
  if (inTree) {
    const std::int32_t middle = (r.left + r.right) / 2;
    r.left = std::min(r.left + narrow, middle);
    // The limit uses the left edge already moved, so the edges cannot cross: for 0..100 and narrow
    // 60, left stops at 50 and right at 75.
    r.right = std::max(r.right - narrow, (r.right + r.left) / 2);
  }
  return r;
}

std::int32_t TreePanelWidth(const cSectionTreeMetrics& m, std::int32_t viewWidth) {
  // This takes off the same inset and margin that TreeLayout adds on the left, once for each side.
  return std::max(0, viewWidth - 2 * (m.insetX + m.marginX));
}

cTreePanelPlacement PlaceTreePanel(const cRect& client, const cRect& margins, std::int32_t cxVScroll,
                                   std::int32_t cyHScroll) {
  const std::int32_t l = client.left, t = client.top, r = client.right, b = client.bottom;
  // The tree ends before the vertical bar. For a client 0..200 wide, a bar of 17 and margins of 5,
  // the tree spans 5..178. Margins too large for the space stop at midpoints, so the tree's edges
  // do not cross.
  const std::int32_t r2 = std::max(l, r - cxVScroll);
  cTreePanelPlacement p;
  p.tree.left = std::min(l + margins.left, (l + r2) / 2);
  p.tree.top = std::min(t + margins.top, (t + b) / 2);
  p.tree.right = std::max((r2 + p.tree.left) / 2, r2 - margins.right);
  p.tree.bottom = std::max((b + p.tree.top) / 2, b - margins.bottom);
  p.vertical = {r - cxVScroll, t, r, b};
  p.horizontal = {l, b - cyHScroll, r, b};
  return p;
}

}  // namespace Window
