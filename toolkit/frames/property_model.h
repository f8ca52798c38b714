#pragma once
// The arithmetic of property rows, panels and the property tree, apart from any window:
// the three-column row grid, the stacked panel height, the sections' layout, the
// content size, the header geometry and hit zones, and the tree panel's placement.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Window {

// --- row grid (W = width - 8, integer divisions) ---
struct cRowGrid {
  cRect column1, column2, column3, columns23;  // full row height
};
cRowGrid ComputeRowGrid(const cRect& row);
// The label, vertically centred in the rect, lineHeight high, across the rect's width.
cRect CenteredLabelRect(const cRect& row, std::int32_t lineHeight);
// The panel's client split into count equal columns 4 apart.
cRect CellRect(const cRect& client, std::int32_t first, std::int32_t count, std::int32_t span,
               std::int32_t top, std::int32_t height);
// Box i of n across columns 2-3 of a numbers row.
cRect NumbersBoxRect(const cRect& row, std::int32_t n, std::int32_t i);
// Button i of n across columns 2-3 of a buttons row.
cRect ButtonsRect(const cRect& row, std::int32_t n, std::int32_t i);
// The right edge narrowed by the spin button's room, never below zero width.
cRect NarrowForSpin(cRect r, std::int32_t spinWidth);

// Slot 1 of the plain row: 3/2 of the stored height in tablet mode.
std::int32_t RowHeight(std::int32_t stored, bool tablet);
// The number row: doubled again in tablet mode when the box has a slider window.
std::int32_t NumberRowHeight(std::int32_t stored, bool tablet, bool hasSlider);

struct cRowEntry {
  bool visible = true;
  std::int32_t height = 0;
};
// The root's height without rows, else the sum of visible heights plus 4 each.
std::int32_t PanelContentHeight(std::int32_t rootHeight, const std::vector<cRowEntry>& rows);
// The top of row index (or, with index = rows.size(), the total of all visible rows).
std::int32_t ChildTop(const std::vector<cRowEntry>& rows, std::size_t index);

// --- property tree ---
enum : std::int32_t {
  kPanelHasHeader = 0x1,
  kPanelExpanded = 0x2,
  kPanelShown = 0x4,
  kPanelHasCheck = 0x8,
  kPanelChecked = 0x10,
};

struct cSectionTreeMetrics {
  std::int32_t headerHeight = 16;
  std::int32_t marginX = 0, marginY = 0;
  std::int32_t insetX = 4, insetY = 10;
  std::int32_t spacingY = 0;
};

// One child window of the tree in Z order: a panel (with its state) or another window.
struct cTreeChild {
  bool isPanel = false;
  std::int32_t state = 0;    // panels
  bool visible = false;      // other windows: WS_VISIBLE
  std::int32_t height = 0;   // the window's height
};

std::int32_t TreeContentHeight(const cSectionTreeMetrics& m, const std::vector<cTreeChild>& children);
// The new top-left of each child (other windows keep {0, 0}, unused), for a client
// rect scrolled by scrollX / scrollY.
std::vector<cPoint> TreeLayout(const cSectionTreeMetrics& m, const cRect& client, std::int32_t scrollX,
                               std::int32_t scrollY, const std::vector<cTreeChild>& children);
// The order in which to move: first those going up, in order, then those going down, in
// reverse, so that no section passes over another; those not moving are left out.
std::vector<std::size_t> TreeMoveOrder(const std::vector<std::int32_t>& oldTops,
                                       const std::vector<std::int32_t>& newTops);

struct cSectionGeometry {
  cRect section, header, expandBox, checkBox, caption;
};
cSectionGeometry ComputeSectionGeometry(const cSectionTreeMetrics& m, const cRect& panelRect,
                                        std::int32_t state, std::int32_t lineHeight);

enum : std::int32_t { kSectionHitNothing = 0, kSectionHitHeader = 1, kSectionHitExpand = 2, kSectionHitCheck = 3, kSectionHitCaption = 4 };
std::int32_t SectionHitTest(const cSectionGeometry& g, std::int32_t state, cPoint p);

// --- panels ---
// The rect a new panel starts from: the parent's client with zero height, narrowed by
// margin + inset on each side inside a tree (never past the middle).
cRect PanelCreateRect(const cRect& parentClient, bool inTree, std::int32_t narrow);
// The panel's width in a tree of the given view width.
std::int32_t TreePanelWidth(const cSectionTreeMetrics& m, std::int32_t viewWidth);

struct cTreePanelPlacement {
  cRect tree, vertical, horizontal;
};
cTreePanelPlacement PlaceTreePanel(const cRect& client, const cRect& margins, std::int32_t cxVScroll,
                                   std::int32_t cyHScroll);

}  // namespace Window
