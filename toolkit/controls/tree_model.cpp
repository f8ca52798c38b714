/*
 * Keeps a tree of owned items and answers geometry, selection and ordering questions about it.
 * BeginItemWalk and NextItemWalk carry a running position down the tree, and hit testing, drop
 * targets, range selection and row lookup each start a new walk from the source's root and stop as
 * soon as they have an answer. Nothing is cached between calls, so positions are in content
 * coordinates counted from the first row, and a lookup costs as much as the rows above it. A walk
 * holds plain pointers into the tree, so children must not be added, removed or sorted while one
 * is running.
 */
#include "toolkit/controls/tree_model.h"

#include <algorithm>

namespace Window {

namespace {

// Right and bottom edges are excluded, so a point on the border of two touching rows belongs to
// just one of them, and a zero-width rectangle contains no point. ComputeRowLayout's placeholders
// for absent parts depend on this.
bool Contains(const cRect& r, cPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

void BeginShownWalk(cTreeItemWalk& walk, const cTreeWalkSource& source) {
  BeginItemWalk(walk, *source.metrics, source.root, true, source.view, source.scroll, source.style);
}

}  // namespace

// No host is told on this path, so an owner that keeps references to items must call
// DeleteChildren with its host first.
cTreeItem::~cTreeItem() { DeleteChildren(nullptr); }

cTreeItem* cTreeItem::InsertChild(std::size_t index, const char16_t* newText) {
  auto child = std::make_unique<cTreeItem>();
  child->text = newText;
  child->imageIndex = 0;
  cTreeItem* result = child.get();
  // The clamp keeps the iterator valid: index 9 with 3 children inserts at position 3. The
  // returned pointer survives later growth of the vector, because the vector holds owning pointers
  // and not the items themselves.
  children.insert(children.begin() + std::ptrdiff_t(std::min(index, children.size())), std::move(child));
  return result;
}

cTreeItem* cTreeItem::AppendChild(cTreeItem* item) {
  // The item must come from new and have no other owner, or it would be deleted twice.
  children.emplace_back(item);
  return item;
}

void cTreeItem::SetColumnText(const char16_t* newText) {
  if (columnTexts.empty()) columnTexts.emplace_back();
  columnTexts[0] = newText;
}

void cTreeItem::SetText(const char16_t* newText) {
  text = newText;
  // The window's font generation starts at 1, so 0 marks the width as stale. textWidth itself
  // keeps its old value until the text is measured again.
  measuredGeneration = 0;
}

void cTreeItem::DeleteChildren(cTreeItemHost* host) {
  // Detached first, so that a host walking the tree meanwhile never meets a dying child.
  std::vector<std::unique_ptr<cTreeItem>> dying;
  dying.swap(children);
  for (auto& child : dying) {
    // The order matters: the host hears of the item while its children are still attached, then
    // they go, then the item is destroyed before its next sibling is announced. By the time of the
    // reset the destructor finds no children left.
    if (host) host->ItemRemoving(child.get());
    child->DeleteChildren(host);
    child.reset();
  }
}

bool cTreeItemWalk::IsGridLeaf() const {
  const cTreeItem* item = Current();
  return item && (style & kTreeGrid) && !item->IsParent();
}

std::int32_t cTreeItemWalk::RowHeight() const {
  const cTreeItem* item = Current();
  if (!item || !metrics) return 0;
  if (IsGridLeaf()) return metrics->gridCell.y;
  return item->IsParent() ? metrics->ParentRowHeight() : metrics->LeafRowHeight();
}

// Resets the walk to the first child of start; start itself is never visited. The metrics are kept
// by address and must outlive the walk.
void BeginItemWalk(cTreeItemWalk& walk, const cTreeMetrics& metrics, cTreeItem* start, bool shownOnly,
                   const cRect& view, cPoint scroll, std::uint32_t style) {
  walk.depth = 0;
  walk.x = 0;
  walk.y = 0;
  walk.parent = start;
  walk.index = 0;
  walk.style = style;
  walk.visits = 0;
  walk.metrics = &metrics;
  walk.shownOnly = shownOnly;
  walk.view = view;
  walk.scroll = scroll;
  walk.parents.clear();
  walk.indices.clear();
}

// Moves to the next item in pre-order and adds the height of the item being left to y. Calling it
// on an ended walk changes nothing.
void NextItemWalk(cTreeItemWalk& walk) {
  cTreeItem* c = walk.Current();
  if (!c) return;
  const cTreeMetrics& m = *walk.metrics;
  if (c->IsParent()) {
    // An item can count as a parent through its state bit alone, so the child list is checked too;
    // a childless one is stepped over like a collapsed one.
    if ((!walk.shownOnly || c->IsExpanded()) && !c->children.empty()) {
      walk.parents.push_back(walk.parent);
      // The saved index is that of the parent item itself, which has now been visited, so the way
      // back up resumes at that index + 1.
      walk.indices.push_back(walk.index);
      ++walk.depth;
      walk.parent = c;
      walk.index = 0;
    } else {
      ++walk.index;
    }
    walk.x = walk.depth * kTreeIndent;
    walk.y += m.ParentRowHeight();
  } else {
    ++walk.index;
    if (walk.style & kTreeGrid) {
      std::int32_t available = walk.view.right - walk.depth * kTreeIndent - walk.view.left;
      if (available < 0) available = 0;
      // At least one column is kept, so the modulo below never divides by zero in a narrow view.
      // With a view 300 wide, depth 1 and cells of 68, 284 / 68 gives 4 columns, and the leaf at
      // index 4 starts a new line.
      const std::int32_t columns = m.gridCell.x > 0 ? std::max<std::int32_t>(1, available / m.gridCell.x) : 1;
      // The last child also closes its line even when that line is not full, so that whatever
      // follows starts below the cells.
      if (walk.index % std::size_t(columns) != 0 && walk.index < walk.parent->children.size()) {
        walk.x += m.gridCell.x;
      } else {
        walk.x = walk.depth * kTreeIndent;
        walk.y += m.gridCell.y;
      }
    } else {
      walk.x = walk.depth * kTreeIndent;
      walk.y += m.LeafRowHeight();
    }
  }
  // A loop, because the last child of a last child closes several levels at once. At the end of
  // the tree the parent stays at the start item with its index past the end, which is what Ended
  // tests, and depth is left at -1.
  while (walk.index >= walk.parent->children.size()) {
    --walk.depth;
    if (walk.parents.empty()) break;
    walk.parent = walk.parents.back();
    walk.index = walk.indices.back() + 1;
    walk.parents.pop_back();
    walk.indices.pop_back();
  }
  ++walk.visits;
}

cRect GetWalkRowRect(const cTreeItemWalk& walk) {
  if (walk.IsGridLeaf()) {
    const cPoint cell = walk.metrics->gridCell;
    return cRect(walk.x, walk.y, walk.x + cell.x, walk.y + cell.y);
  }
  return cRect(0, walk.y, walk.view.right + walk.scroll.x - walk.view.left, walk.y + walk.RowHeight());
}

// Places the parts of a row from left to right, each starting at the right edge of the one before.
// Text width comes from the item as stored, so it must have been measured beforehand.
std::int32_t ComputeRowLayout(cTreeItemLayout& layout, const cTreeItemWalk& walk) {
  const cTreeItem* item = walk.Current();
  layout = cTreeItemLayout{};
  if (!item) return 0;
  const cTreeMetrics& m = *walk.metrics;
  const cPoint image = m.imageSize;
  if (walk.IsGridLeaf()) {
    const cRect cell = GetWalkRowRect(walk);
    layout.row = cell;
    layout.content = cell;
    // The area is centred in the cell: 64 in 68 leaves a margin of 2 on each side. The image is
    // then centred in the part of the area above the text line.
    const std::int32_t areaLeft = cell.left + (cell.Width() - m.gridArea.x) / 2;
    const std::int32_t areaTop = cell.top + (cell.Height() - m.gridArea.y) / 2;
    const cRect area(areaLeft, areaTop, areaLeft + m.gridArea.x, areaTop + m.gridArea.y);
    const std::int32_t imageLeft = area.left + m.gridArea.x / 2 - image.x / 2;
    const std::int32_t imageTop = area.top + (m.gridArea.y - m.textRowHeight) / 2 - image.y / 2;
    layout.image = cRect(imageLeft, imageTop, imageLeft + image.x, imageTop + image.y);
    layout.text = cRect(area.left, area.top + m.gridArea.y - m.textRowHeight + 2, area.right, area.bottom);
    layout.expandButton = cRect(cell.left, cell.top, cell.left, cell.top);
    layout.checkBox = layout.expandButton;
    return 0;
  }
  const std::int32_t h = walk.RowHeight();
  const std::int32_t y = walk.y;
  const std::int32_t middle = (2 * y + h) / 2;
  const std::int32_t b = m.Scaled(m.fontHeight - 3);
  const std::int32_t visibleRight = walk.view.right + walk.scroll.x;
  const std::int32_t left = walk.depth * kTreeIndent;

  // A part the style leaves out becomes a zero-width rectangle at the current edge, so the next
  // part closes up to it and hit tests never match it.
  cRect& button = layout.expandButton;
  button = (walk.style & kTreeExpandButtons) ? cRect(left + 3, middle - b / 2, left + 3 + b, y + b)
                                             : cRect(left, y, left, y + h);
  cRect& check = layout.checkBox;
  if (walk.style & kTreeCheckBoxes) {
    const std::int32_t top = middle - image.y * 3 / 8;
    check = cRect(button.right + 3, top, button.right + image.x * 3 / 4 + 3, top + image.y * 3 / 4);
  } else {
    check = cRect(button.right, y, button.right, y + h);
  }
  // Only -1 means no image; kImageAskOwner (-2) still reserves the space.
  if (m.hasImages && item->imageIndex != -1) {
    const std::int32_t top = middle - image.y / 2;
    layout.image = cRect(check.right + 2, top, check.right + 2 + image.x, top + image.y);
  } else {
    layout.image = cRect(check.right, y, check.right, y + h);
  }
  layout.text = cRect(layout.image.right + 4, y + 1, layout.image.right + item->textWidth + 4, y + h - 1);
  // Text longer than the view widens the row, while the two right-edge boxes stay at the visible
  // edge.
  const std::int32_t right = std::max(visibleRight, layout.text.right);
  layout.content = cRect(left, y, right, y + h);
  layout.row = cRect(0, y, right, y + h);
  // Centres the 16-pixel boxes, one pixel low: y 40 and height 20 give 43, and 59 is returned.
  const std::int32_t c = y + (h - 16) / 2 + 1;
  layout.leftBox = cRect(visibleRight - 34, c, visibleRight - 18, c + 16);
  layout.rightBox = cRect(visibleRight - 16, c, visibleRight, c + 16);
  return c + 16;
}

cTreeHitInfo HitTestRows(const cTreeWalkSource& source, cPoint point) {
  cTreeHitInfo info;
  cTreeItemWalk walk;
  for (BeginShownWalk(walk, source); !walk.Ended(); NextItemWalk(walk)) {
    cRect row = GetWalkRowRect(walk);
    // y never goes back during a walk, so no later row can hold the point.
    if (point.y < row.top) break;
    // Keeps a row at least one pixel wide when the view has no width.
    if (!walk.IsGridLeaf()) row.right = std::max(row.right, row.left + 1);
    if (!Contains(row, point)) continue;
    cTreeItemLayout layout;
    ComputeRowLayout(layout, walk);
    cTreeItem* item = walk.Current();
    info.parent = walk.parent;
    info.item = item;
    info.row = row;
    // Leaves have the button's space reserved too, but a point there falls through and counts as
    // the row.
    if (item->IsParent() && (walk.style & kTreeExpandButtons) && Contains(layout.expandButton, point)) {
      info.part = kHitExpandButton;
    } else if (Contains(layout.checkBox, point)) {
      info.part = kHitCheckBox;
    } else if (Contains(layout.text, point) || Contains(layout.image, point)) {
      info.part = kHitText;
    } else {
      info.part = kHitRow;
    }
    return info;
  }
  return info;
}

cTreeDropTarget FindDropTarget(const cTreeWalkSource& source, cPoint point, std::uint8_t lastPosition) {
  cTreeDropTarget target{nullptr, lastPosition};
  cTreeItemWalk walk;
  for (BeginShownWalk(walk, source); !walk.Ended(); NextItemWalk(walk)) {
    cRect r = GetWalkRowRect(walk);
    r.right += source.scroll.x;
    const std::int32_t h = r.Height();
    cTreeItem* item = walk.Current();
    if (item->IsParent()) {
      // The middle half of a parent row means dropping into it: a row from 40 to 60 takes points
      // from 45 up to 55.
      if (Contains(cRect(r.left, r.top + h / 4, r.right, r.bottom - h / 4), point)) {
        target.item = item;
        target.position = 1;
        return target;
      }
    } else {
      target.position = 0;
    }
    // The band reaches half a row upwards, but earlier rows were tested first, so that extra part
    // only catches points none of them took, such as those just above the first row. On the outer
    // quarters of a parent the item stays null.
    if (Contains(cRect(r.left, r.top - h / 2, r.right, r.bottom), point)) {
      target.item = item->IsParent() ? nullptr : item;
      return target;
    }
  }
  return target;
}

bool DragDistanceReached(cPoint start, cPoint point) {
  // Widened before subtracting, so that far apart coordinates cannot overflow. A move of (3, 4)
  // gives 25 and counts; (4, 2) gives 20 and does not.
  const std::int64_t dx = std::int64_t(point.x) - start.x;
  const std::int64_t dy = std::int64_t(point.y) - start.y;
  // floor(sqrt(d2)) > 4 exactly when d2 >= 25.
  return dx * dx + dy * dy >= 25;
}

// With rows A B C D, focus A and clicked C cover A, B and C, while focus D and clicked B cover B
// and C only, as the walk stops on reaching the focus item from above. Rows outside the range are
// left as they are, so clearing an older selection is up to the caller.
std::vector<cTreeItem*> SelectRangeInRows(const cTreeWalkSource& source, cTreeItem* focus, cTreeItem* clicked,
                                          bool toggle) {
  std::vector<cTreeItem*> changed;
  // 0 before the range, 1 inside it from the focus item, 2 inside it from the clicked one.
  int inside = 0;
  cTreeItemWalk walk;
  for (BeginShownWalk(walk, source); !walk.Ended(); NextItemWalk(walk)) {
    cTreeItem* item = walk.Current();
    bool last = false;
    if (inside == 0) {
      if (item == focus) {
        inside = 1;
      } else if (item == clicked) {
        inside = 2;
      } else {
        continue;
      }
      // Focus and clicked item are the same, so the range is this one row.
      if (inside == 1 && item == clicked) last = true;
    } else if (inside == 1 && item == clicked) {
      last = true;
    } else if (inside == 2 && item == focus) {
      break;
    }
    if (!item->IsSelected()) {
      item->state |= kItemSelected;
      changed.push_back(item);
    } else if (toggle) {
      item->state &= std::uint8_t(~kItemSelected);
      changed.push_back(item);
    }
    if (last) break;
  }
  return changed;
}

cTreeItem* FindAdjacentRow(const cTreeWalkSource& source, cTreeItem* focus, bool previous) {
  cTreeItemWalk walk;
  cTreeItem* before = nullptr;
  for (BeginShownWalk(walk, source); !walk.Ended(); NextItemWalk(walk)) {
    cTreeItem* item = walk.Current();
    if (!previous) {
      if (!focus) return item;
      if (item == focus) {
        // Stepping once more gives the following shown row, or null if the focus item was the
        // last.
        NextItemWalk(walk);
        return walk.Current();
      }
    } else if (item == focus) {
      return before;
    }
    before = item;
  }
  // Without a focus item the loop has run to the end, so before holds the last row.
  return previous && !focus ? before : nullptr;
}

bool FindRow(const cTreeWalkSource& source, const cTreeItem* item, std::int32_t& y, std::int32_t& height,
             cRect* row) {
  cTreeItemWalk walk;
  for (BeginShownWalk(walk, source); !walk.Ended(); NextItemWalk(walk)) {
    if (walk.Current() != item) continue;
    y = walk.y;
    height = walk.RowHeight();
    if (row) *row = GetWalkRowRect(walk);
    return true;
  }
  y = 0;
  height = source.metrics ? source.metrics->LeafRowHeight() : 0;
  if (row) *row = cRect();
  return false;
}

void SortTreeChildren(cTreeItem& item, const cTreeItemCompare& compare) {
  if (!compare) return;
  auto& list = item.children;
  // A merge sort first (a folder of thousands would take millions of comparisons, each a
  // shell call, in the selection sort). Without ties any correct sort gives the selection
  // sort's order; with a tie the selection sort runs on the order as it was, whose
  // placing of equal items is its own.
  if (list.size() > 2) {
    // Only indices are sorted; the children stay in place, so the comparison sees an intact list
    // and the fallback still finds the original order.
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return compare(list[a].get(), list[b].get()) < 0;
    });
    // Checking neighbours is enough, since equal items end up side by side after the sort.
    bool strict = true;
    for (std::size_t i = 0; strict && i + 1 < order.size(); ++i)
      strict = compare(list[order[i]].get(), list[order[i + 1]].get()) < 0;
    if (strict) {
      std::vector<std::unique_ptr<cTreeItem>> sorted;
      sorted.reserve(list.size());
      for (std::size_t i : order) sorted.push_back(std::move(list[i]));
      for (std::size_t i = 0; i < sorted.size(); ++i) list[i] = std::move(sorted[i]);
      return;
    }
  }
  // Swapping can reorder equal items: B1, B2, A becomes A, B2, B1, where a stable sort would give
  // A, B1, B2. Writing i + 1 < size keeps an empty list from wrapping around below zero.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (compare(list[j].get(), list[best].get()) < 0) best = j;
    }
    if (best != i) std::swap(list[i], list[best]);
  }
}

// With widths 100, 80 and 60, column 1 runs from 102 to 178. A column beyond the widths counts as
// zero wide, so its right edge lies left of its left edge. Sums are kept in 64 bits and clamped at
// the end.
cRect ColumnTextRect(const cRect& text, const std::vector<std::int32_t>& widths, std::size_t column) {
  std::int64_t before = 0;
  for (std::size_t i = 0; i < column && i < widths.size(); ++i) before += widths[i];
  const std::int64_t through = before + (column < widths.size() ? widths[column] : 0);
  const std::int64_t left = column == 0 ? text.left : before + 2;
  auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  return cRect(clamp(left), text.top, clamp(through - 2), text.bottom);
}

bool HeaderClickSortsDescending(std::int64_t column, std::int64_t sortColumn, int arrow) {
  // The same column flips its direction and a different one keeps the direction shown; with no
  // arrow (0) the answer is ascending.
  return column == sortColumn ? arrow == 1 : arrow == 2;
}

// Searches with its own stack, so deep trees do not use up the call stack. The item is compared by
// address only, and passing the root as the item gives null.
cTreeItem* FindParentItem(cTreeItem* root, const cTreeItem* item) {
  if (!root || !item) return nullptr;
  std::vector<cTreeItem*> pending{root};
  while (!pending.empty()) {
    cTreeItem* parent = pending.back();
    pending.pop_back();
    for (auto& child : parent->children) {
      if (child.get() == item) return parent;
      if (!child->children.empty()) pending.push_back(child.get());
    }
  }
  return nullptr;
}

}  // namespace Window
