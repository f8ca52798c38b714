/*
 * Edits the item list of a tool window and places its items by walking that list.
 * BeginToolButtonLayout puts a cursor on the first item that takes room and NextToolButtonLayout
 * moves it on until AtEnd. Measuring, item rectangles and hit testing all loop over this walk, so
 * they agree when given the same source, bounds and direction. The cursor holds plain pointers
 * into the list, which must not change during a walk.
 */
#include "toolkit/controls/tool_window.h"

#include <algorithm>

namespace Window {

cToolButton::~cToolButton() = default;
// The list is declared while cToolButton is only forward declared. Deleting its buttons needs the
// complete type, so this and Clear are defined outside the class.
cToolWindow::cButtonList::~cButtonList() = default;

void cToolWindow::cButtonList::Clear() { buttons.clear(); }

// Looks at this list's own items only; PromoteSubButton reaches the sub-groups by calling it on
// each of them.
cToolButton* cToolWindow::cButtonList::FindCommand(std::int32_t command, std::size_t* index) const {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->command == command) {
      if (index) *index = i;
      return buttons[i].get();
    }
  }
  if (index) *index = kNoToolItem;
  return nullptr;
}

std::unique_ptr<cToolWindow::cButtonList> cToolWindow::cButtonList::MakeSubGroup() const {
  auto group = std::make_unique<cToolWindow::cButtonList>();
  group->owner = owner;
  group->buttonSize = buttonSize;
  group->iconSize = iconSize;
  group->padding = padding;
  group->spacing = spacing;
  // The icon set is shared by pointer. When this list uses its ownIconSet, the group points into
  // this list, which must then outlive it.
  group->iconSet = iconSet;
  return group;
}

bool cToolWindow::cButtonList::RemoveLayerMaskButton() {
  std::size_t index = 0;
  if (FindCommand(kLayerMaskAddCommand, &index) == nullptr) return false;
  buttons.erase(buttons.begin() + std::ptrdiff_t(index));
  // After the erase, index names the item that followed. A, mask, separator, separator, B becomes
  // A, separator, separator, B with index 1, and the separator there goes too.
  if (index < buttons.size() && buttons[index]->IsSeparator()) {
    const bool last = index + 1 == buttons.size();
    if (last || buttons[index + 1]->IsSeparator()) buttons.erase(buttons.begin() + std::ptrdiff_t(index));
  }
  return true;
}

// Copies what the button shows and sends. Its state, size and sub-group stay, so the chosen
// command can still be found in the drop-down next time.
std::size_t cToolWindow::cButtonList::PromoteSubButton(std::int32_t command) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    cToolButton& group = *buttons[i];
    if (!group.subGroup) continue;
    const cToolButton* chosen = group.subGroup->FindCommand(command);
    if (chosen == nullptr) continue;
    group.command = chosen->command;
    group.textId = chosen->textId;
    group.ownText = chosen->ownText;
    group.hasOwnText = chosen->hasOwnText;
    group.icon = chosen->icon;
    return i;
  }
  return buttons.size();
}

cPoint ToolItemExtent(const cToolButton& item, cPoint padding) {
  return cPoint{item.size.x + 2 * padding.x, item.size.y + 2 * padding.y};
}

namespace {

void SetItemRect(cButtonLayoutCursor& c) {
  const cToolButton& item = *c.item;
  const cPoint extent = ToolItemExtent(item, c.source.padding);
  if (item.IsSeparator()) {
    // The rectangle is 2 thick along the advance axis and reaches across to crossExtent, the
    // furthest edge of the command items passed so far. The walk still moves on by the separator's
    // full extent.
    c.rect = c.vertical ? cRect(0, c.y, c.crossExtent, c.y + 2) : cRect(c.x, c.y, c.x + 2, c.crossExtent);
  } else {
    c.rect = cRect(c.x, c.y, c.x + extent.x, c.y + extent.y);
  }
  // The cursor's x and y leave the margins out, so wrapping can go back to 0; the margins are
  // added here alone.
  c.rect.left += c.source.margins.left;
  c.rect.right += c.source.margins.left;
  c.rect.top += c.source.margins.top;
  c.rect.bottom += c.source.margins.top;
}

std::int32_t& Advance(cButtonLayoutCursor& c) { return c.vertical ? c.y : c.x; }

// The first visible item from the index that is not a flexible space; each flexible
// space on the way moves the advance coordinate by the stretch. The count when none.
std::size_t LookAhead(cButtonLayoutCursor& c, std::size_t from) {
  const cToolWindow::cButtonList& list = *c.source.list;
  for (std::size_t i = from; i < list.Count(); ++i) {
    const cToolButton& item = *list.At(i);
    if (item.IsHidden()) continue;
    if (item.IsFlexibleSpace()) {
      Advance(c) += c.stretch;
      continue;
    }
    return i;
  }
  return list.Count();
}

}  // namespace

void BeginToolButtonLayout(cButtonLayoutCursor& c, const cToolLayoutSource& source, const cRect& bounds,
                           bool vertical) {
  c = cButtonLayoutCursor{};
  c.source = source;
  c.bounds = bounds;
  c.vertical = vertical;
  if (source.list == nullptr) return;
  const cToolWindow::cButtonList& list = *source.list;
  const std::size_t n = list.Count();
  if (source.crossCount <= 1 && n > 0) {
    std::int64_t sum = 0;
    std::int64_t spaces = 0;
    for (const auto& item : list.buttons) {
      if (item->IsFlexibleSpace()) {
        ++spaces;
        continue;
      }
      const cPoint extent = ToolItemExtent(*item, source.padding);
      sum += vertical ? extent.y : extent.x;
    }
    const std::int64_t length = vertical ? bounds.Height64() : bounds.Width64();
    const std::int32_t edge = vertical ? bounds.bottom : bounds.right;
    // The room left over is split evenly: a length of 300 with 200 of items and two spaces gives a
    // stretch of 50. An unbounded edge gives none, or measuring would return a huge size.
    if (spaces > 0 && length > sum && edge != kUnboundedLayout) c.stretch = std::int32_t((length - sum) / spaces);
  }
  // Hidden items and separators take no room at the start.
  std::size_t i = 0;
  for (; i < n; ++i) {
    const cToolButton& item = *list.At(i);
    if (item.IsHidden() || item.IsSeparator()) continue;
    if (item.IsFlexibleSpace()) {
      Advance(c) += c.stretch;
      continue;
    }
    break;
  }
  c.index = i;
  if (i >= n) return;
  c.item = list.At(i);
  SetItemRect(c);
}

// Without flow, items stack across the bar up to crossCount, then a new line starts further along:
// horizontal, crossCount 2 and extents of 28 by 28 give (0, 0), (0, 28), (28, 0) before margins.
// With flow, they run along the axis and wrap at the bounds.
void NextToolButtonLayout(cButtonLayoutCursor& c) {
  if (c.AtEnd()) return;
  const cToolWindow::cButtonList& list = *c.source.list;
  const bool flow = (c.source.style & kToolFlow) != 0;
  const cToolButton& current = *c.item;
  const cPoint extent = ToolItemExtent(current, c.source.padding);
  if (current.IsCommandItem()) {
    if (!c.vertical) {
      c.crossExtent = std::max(c.crossExtent, c.y + extent.y);
      c.lineThickness = std::max(c.lineThickness, extent.x);
      if (flow)
        c.x += c.source.list->spacing.x + extent.x;
      else
        c.y += extent.y;
    } else {
      c.crossExtent = std::max(c.crossExtent, c.x + extent.x);
      c.lineThickness = std::max(c.lineThickness, extent.y);
      if (flow)
        c.y += extent.y;
      else
        c.x += extent.x;
    }
    ++c.lineCount;
  } else {
    if (!flow) {
      if (!c.vertical) {
        c.y = 0;
        c.x += extent.x;
      } else {
        c.x = 0;
        c.y += extent.y;
      }
      c.lineThickness = 0;
    } else {
      Advance(c) += c.vertical ? extent.y : extent.x;
    }
    c.lineCount = 0;
  }
  c.wrapped = false;
  std::size_t next = LookAhead(c, c.index + 1);
  if (flow && next < list.Count()) {
    const cPoint candidate = ToolItemExtent(*list.At(next), c.source.padding);
    // Reaching the edge exactly wraps too. With extent 28, spacing 10 and right 100, items start
    // at 0 and 38; the third would end at 76 + 28 = 104 and wraps. The 64-bit sum cannot overflow
    // near kUnboundedLayout.
    const bool reaches = c.vertical ? std::int64_t(c.y) + candidate.y >= c.bounds.bottom
                                    : std::int64_t(c.x) + candidate.x >= c.bounds.right;
    if (reaches) {
      // A wrapped line starts at the beginning of the advance axis, one line further
      // along the cross axis, past the tallest item placed so far.
      if (c.vertical) {
        c.x = c.crossExtent;
        c.y = 0;
      } else {
        c.y = c.crossExtent;
        c.x = 0;
      }
      c.lineCount = 0;
      c.lineThickness = 0;
      c.wrapped = true;
      // Keeps a wrapped line from starting with a separator or a space. A separator that caused
      // the wrap is passed over and gets no rectangle.
      while (next < list.Count()) {
        const cToolButton& item = *list.At(next);
        if (item.IsHidden() || item.IsSeparator() || item.IsFlexibleSpace()) {
          ++next;
          continue;
        }
        break;
      }
    }
  }
  c.index = next;
  if (next >= list.Count()) {
    c.item = nullptr;
    return;
  }
  c.item = list.At(next);
  // A separator or a full line closes the current line before the item is placed. lineThickness is
  // 0 after a separator, so a second one does not add the earlier line's thickness again.
  if (!flow && (c.item->IsSeparator() || c.lineCount >= c.source.crossCount)) {
    if (!c.vertical) {
      c.x += c.lineThickness;
      c.y = 0;
    } else {
      c.y += c.lineThickness;
      c.x = 0;
    }
    c.lineCount = 0;
    c.lineThickness = 0;
  }
  SetItemRect(c);
}

cPoint CalcToolLayoutSize(const cToolLayoutSource& source, cPoint maximum, bool unboundedWidth, bool unboundedHeight,
                          bool vertical) {
  const cRect bounds(0, 0, unboundedWidth ? kUnboundedLayout : maximum.x,
                     unboundedHeight ? kUnboundedLayout : maximum.y);
  std::int32_t right = 0, bottom = 0;
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, bounds, vertical); !c.AtEnd(); NextToolButtonLayout(c)) {
    right = std::max(right, c.rect.right);
    bottom = std::max(bottom, c.rect.bottom);
  }
  // One 20 by 20 button with padding 4 and margins 2 has the rectangle (2, 2, 30, 30) and measures
  // 34 by 34. An empty list measures just its margins.
  return cPoint{right + source.margins.left + source.margins.right,
                bottom + source.margins.top + source.margins.bottom};
}

cRect GetToolButtonRect(const cToolLayoutSource& source, const cRect& bounds, bool vertical, std::size_t index) {
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, bounds, vertical); !c.AtEnd(); NextToolButtonLayout(c)) {
    if (c.index == index) return c.rect;
  }
  return cRect();
}

std::size_t ToolHitTest(const cToolLayoutSource& source, const cRect& bounds, bool vertical, cPoint point) {
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, bounds, vertical); !c.AtEnd(); NextToolButtonLayout(c)) {
    if (c.rect.Contains(point.x, point.y)) return c.index;
  }
  return kNoToolItem;
}

}  // namespace Window
