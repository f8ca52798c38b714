/*
 * Places child windows by a tree of boxes. Leaves take their size from the window as it stands,
 * Measure adds sizes up from the leaves, and Arrange splits a rectangle downwards and moves the
 * windows when it reaches them. A node owns its children, but the windows they refer to are not
 * destroyed with them. Hidden windows get no place in Arrange, though Measure still counts them.
 */
#include <windows.h>

#include "toolkit/core/layout.h"
#include "toolkit/core/window.h"

namespace Window {

namespace {

// Reads the window's own style bit rather than IsWindowVisible, which is also false when a parent
// is hidden; a dialog can thus be arranged before it is shown. Nodes without a window never count
// as hidden.
bool IsHidden(const cLayout* node) {
  return node->window && node->window->GetHandle() &&
         (GetWindowLongPtrW(node->window->GetHandle(), GWL_STYLE) & WS_VISIBLE) == 0;
}

}  // namespace

cLayout::cLayout(cLayout* parent, std::int32_t nodeFlags) : flags(nodeFlags) {
  if (parent == nullptr) return;
  // The node has no children yet, so its size comes out as zero, and a later Measure is still free
  // to compute it.
  Measure(this);
  parent->children.push_back(this);
}

cLayout::~cLayout() {
  for (cLayout* child : children) delete child;
}

cLayout* cLayout::AddWindow(cLayout* layout, cWindow* window, std::int32_t flags) {
  auto* leaf = new cLayout(nullptr, flags);
  leaf->window = window;
  RECT rect = {};
  if (window && window->GetHandle()) GetWindowRect(window->GetHandle(), &rect);
  leaf->width = rect.right - rect.left;
  leaf->height = rect.bottom - rect.top;
  // The parent takes ownership of the leaf, so it must not be null.
  layout->children.push_back(leaf);
  return leaf;
}

cLayout* cLayout::AddControlRow(cLayout* parent, const cControlRowWindows& box) {
  auto* row = new cLayout(parent, kHorizontal | kStretch);
  AddWindow(row, box.edit, 0);
  if (box.spinButton && box.spinButton->GetHandle()) AddWindow(row, box.spinButton, 0);
  if (box.slider && box.slider->GetHandle()) AddWindow(row, box.slider, kStretch)->spacing = 2;
  return row;
}

void cLayout::Measure(cLayout* node) {
  for (cLayout* child : node->children) Measure(child);
  // A node with a size is left alone, which protects the leaves' window sizes. It also means that
  // children added after a box was measured do not change that box.
  if (node->width != 0 || node->height != 0) return;
  std::int32_t w = 0, h = 0;
  if (node->flags & kHorizontal) {
    // A row has its spacing before, between and after the children, and above and below them. With
    // spacing 4 and two children 50 and 30 wide and 20 high, it measures 92 by 28.
    w = node->spacing;
    for (const cLayout* child : node->children) {
      w += child->width + node->spacing;
      if (child->height > h) h = child->height;
    }
    h += 2 * node->spacing;
  } else {
    for (const cLayout* child : node->children) {
      if (child->width > w) w = child->width;
      h += child->height;
    }
  }
  node->width = w;
  node->height = h;
}

void cLayout::Arrange(cLayout* node, const cRect& r, std::int32_t m) {
  // A nonzero spacing is handed down through the whole subtree; with zero each node falls back on
  // its own.
  if (m == 0) m = node->spacing;
  if (node->window && node->children.empty()) {
    if (node->window->GetHandle()) {
      MoveWindow(node->window->GetHandle(), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    return;
  }
  const bool horizontal = node->flags & kHorizontal;
  int stretchCount = 0;
  std::int32_t used = horizontal ? 2 * node->spacing : 0;
  for (const cLayout* child : node->children) {
    if (IsHidden(child)) continue;
    if (child->flags & kStretch) {
      ++stretchCount;
    } else {
      used += horizontal ? child->width + node->spacing : child->height;
    }
  }
  const std::int32_t freeLength = (horizontal ? r.right - r.left : r.bottom - r.top) - used;
  std::int32_t x = r.left, y = r.top;
  if (horizontal) {
    x += m;
    y += m;
  }
  int stretchIndex = 0;
  for (cLayout* child : node->children) {
    // Both loops must pass over the same children, otherwise the division below could meet a
    // stretchCount of zero.
    if (IsHidden(child)) continue;
    std::int32_t share = 0;
    if (child->flags & kStretch) {
      ++stretchIndex;
      // A free length of 100 among three stretching children gives 33, 33 and 34.
      share = freeLength / stretchCount;
      // The last stretching child takes what the division left over.
      if (stretchIndex == stretchCount) share = freeLength - share * (stretchCount - 1);
    }
    cRect place;
    if (horizontal) {
      x += child->spacing;
      if (child->flags & kStretch) {
        // In a row, a stretching child gets the full height of the rectangle, while a fixed one is
        // inset by the spacing at top and bottom.
        place = cRect(x, r.top, x + share, r.bottom);
        x += share;
      } else {
        place = cRect(x, y, x + child->width, r.bottom - m);
        x += child->width;
      }
    } else {
      y += child->spacing;
      if (child->flags & kStretch) {
        place = cRect(r.left, y, r.right, y + share);
        y += share;
      } else {
        place = cRect(r.left, y, r.right, y + child->height);
        y += child->height;
      }
    }
    Arrange(child, place, m);
  }
}

}  // namespace Window
