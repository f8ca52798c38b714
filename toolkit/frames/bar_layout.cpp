/*
 * Moves a bar arrangement between records and a tree of settings nodes, and pulls stored geometry
 * back into reach. Writing looks rows and bars up by numbered names while reading walks children
 * by position; both use the same field helpers, so the keys agree. A row that loads badly is kept
 * but marked, and IsBarLayoutUsable then rejects the whole layout. Sizes and rectangles are
 * corrected separately and never make a layout unusable.
 */
#include "toolkit/frames/bar_layout.h"

#include <algorithm>


namespace Window {

namespace {

Container::cWideString IndexedName(const char16_t* pattern, std::size_t index) {
  Container::cWideString name;
  name.Format(pattern, static_cast<std::int32_t>(index));
  return name;
}

// Unlike a row, a bar is not judged: the results for id, modes, size and rectangle are dropped, so
// a missing key here does not invalidate the layout.
void ExchangeBar(cDataAccessor::cNode& node, cBarRecord& bar) {
  node.ExchangeInt(u"id", bar.id);
  node.ExchangeUInt(u"Visibles", bar.visibleModes);
  // The record keeps bytes but ExchangeBool needs a bool, hence the copies; they go back, as 0 or
  // 1, only when the call reports success.
  bool floating = bar.floating != 0;
  bool expanded = bar.expanded != 0;
  if (node.ExchangeBool(u"Floating", floating)) bar.floating = floating ? 1 : 0;
  if (node.ExchangeBool(u"Expanded", expanded)) bar.expanded = expanded ? 1 : 0;
  node.ExchangeIntPair(u"Size", bar.size.x, bar.size.y);
  node.ExchangeRect(u"FloatingRect", bar.rect);
}

// Returns whether all three row keys were there.
bool ExchangeDock(cDataAccessor::cNode& node, cDockRecord& dock) {
  bool ok = node.ExchangeUInt(u"DockDir", dock.side);
  // The call stands left of && so it runs even after an earlier failure; the other way round, one
  // missing key would skip the rest.
  ok = node.ExchangeIntPair(u"DockSize", dock.size.x, dock.size.y) && ok;
  ok = node.ExchangeUInt(u"SizeState", dock.sizeState) && ok;
  return ok;
}

// The lower bound is applied last, so it wins if the bounds are ever reversed.
std::int64_t Clamp64(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Squared distance between two rectangles (0 when they touch or overlap); a double so
// coordinates far apart cannot overflow it.
double RectDistance(const cRect& a, const cRect& b) {
  // The gap along one axis: a spanning 0..100 and b spanning 150..200 give 50, overlapping spans
  // give 0. Widening comes before the subtraction because the difference of two 32-bit values may
  // not fit in 32 bits.
  const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t(b.left) - a.right, std::int64_t(a.left) - b.right});
  const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t(b.top) - a.bottom, std::int64_t(a.top) - b.bottom});
  return double(dx) * double(dx) + double(dy) * double(dy);
}

}  // namespace

// The helpers get no direction flag, so the node must already be in the mode that the loading
// argument names. Saving gives up at the first child it cannot get, with earlier rows already
// exchanged.
bool ExchangeBarLayout(bool loading, cDataAccessor::cNode& node, cBarLayout& layout) {
  if (!loading) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
      cDockRecord& dock = *layout[i];
      cDataAccessor::cNode* child = node.GetChild(IndexedName(u"Dock%d", i).c_str());
      if (!child) return false;
      ExchangeDock(*child, dock);
      cDataAccessor::cNode* bars = child->GetChild(u"Bars");
      if (!bars) return false;
      for (std::size_t j = 0; j < dock.bars.size(); ++j) {
        cDataAccessor::cNode* barNode = bars->GetChild(IndexedName(u"BarState%d", j).c_str());
        if (!barNode) return false;
        ExchangeBar(*barNode, *dock.bars[j]);
      }
    }
    return true;
  }
  bool allValid = true;
  const std::size_t count = node.GetChildCount();
  for (std::size_t i = 0; i < count; ++i) {
    cDataAccessor::cNode* child = node.GetChildAt(i);
    if (!child) continue;
    auto dock = std::make_unique<cDockRecord>();
    // The exchange runs first because it fills in the side tested after it. A side of 0 or 5 marks
    // the row invalid, yet the row is still appended with its bars.
    dock->valid = ExchangeDock(*child, *dock) && dock->side >= 1 && dock->side <= 4;
    allValid = allValid && dock->valid;
    if (cDataAccessor::cNode* bars = child->GetChild(u"Bars")) {
      const std::size_t barCount = bars->GetChildCount();
      for (std::size_t j = 0; j < barCount; ++j) {
        cDataAccessor::cNode* barNode = bars->GetChildAt(j);
        if (!barNode) continue;
        auto bar = std::make_unique<cBarRecord>();
        ExchangeBar(*barNode, *bar);
        dock->bars.push_back(std::move(bar));
      }
    }
    layout.push_back(std::move(dock));
  }
  return allValid;
}

bool IsBarLayoutUsable(const cBarLayout& layout) {
  if (layout.empty()) return false;
  for (const auto& dock : layout)
    if (!dock || !dock->valid) return false;
  return true;
}

cRect PlaceRectOnWorkAreas(const cRect& rect, const std::vector<cRect>& workAreas) {
  if (workAreas.empty()) return rect;
  const cRect* nearest = nullptr;
  double best = 0;
  for (const cRect& area : workAreas) {
    const double d = RectDistance(rect, area);
    if (d == 0 && rect.Width64() > 0 && rect.Height64() > 0) {
      // Touching is not enough: some of it must lie inside.
      cRect overlap;
      RectIntersect(rect, overlap, area);
      if (!RectIsEmpty(overlap)) return rect;
    }
    // The first area is taken whatever its distance, so best needs no special start value; on a
    // tie the earlier area stays.
    if (!nearest || d < best) {
      nearest = &area;
      best = d;
    }
  }
  const cRect& area = *nearest;
  // Size is settled before position, whose upper limit depends on it. For an area 0..1920, a
  // rectangle 2500..2900 keeps its width of 400 and its left becomes 1520.
  const std::int64_t w = Clamp64(rect.Width64(), 0, area.Width64());
  const std::int64_t h = Clamp64(rect.Height64(), 0, area.Height64());
  const std::int64_t left = Clamp64(rect.left, area.left, std::int64_t(area.right) - w);
  const std::int64_t top = Clamp64(rect.top, area.top, std::int64_t(area.bottom) - h);
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(left + w),
          static_cast<std::int32_t>(top + h)};
}

void SanitizeBarLayout(cBarLayout& layout, cPoint frameSize, const std::vector<cRect>& workAreas) {
  const auto clampSize = [&](cPoint& size) {
    // A negative frame size counts as 0, because std::clamp requires a lower bound no greater than
    // the upper.
    size.x = std::clamp(size.x, 0, std::max(frameSize.x, 0));
    size.y = std::clamp(size.y, 0, std::max(frameSize.y, 0));
  };
  for (auto& dock : layout) {
    if (!dock) continue;
    clampSize(dock->size);
    for (auto& bar : dock->bars) {
      if (!bar) continue;
      clampSize(bar->size);
      bar->rect = PlaceRectOnWorkAreas(bar->rect, workAreas);
    }
  }
}

}  // namespace Window
