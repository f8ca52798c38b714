/*
 * Turns pointer positions into edits of a gradation's two stop lists and tracks which stop is
 * held. Layout has to run first, since hit tests and pixel-to-position arithmetic read the bar it
 * computes. Press selects or inserts a stop and keeps a copy of it; Drag works from that copy and
 * the press point until Release. Insertions rely on both lists being sorted by position.
 */
#include "panels/gradation/gradation_edit_model.h"

#include <algorithm>

namespace GradationEdit {

using Painter::cGradation;

// A 100 x 60 client with 10 x 15 markers gives a bar of columns 10 to 90 and rows 20 to 40. In a
// client narrower than two markers both sides meet at the middle, so the width becomes 0, not
// negative.
cRect BarRect(const cRect& c, std::int32_t w, std::int32_t h) {
  const std::int32_t mid = (c.left + c.right) / 2;
  return {std::min(c.left + w, mid), c.top + h + h / 3, std::max(c.right - w, mid), c.bottom - h - h / 3};
}

std::int32_t DrawnX(const cRect& bar, std::uint8_t position) {
  return bar.left + std::int32_t((bar.Width64() - 1) * position / 255);
}

std::int32_t HitX(const cRect& bar, std::uint8_t position) {
  return bar.left + std::int32_t(bar.Width64() * position / 255);
}

void cEditor::Layout(const cRect& clientRect) {
  client = clientRect;
  bar = BarRect(client, markerWidth, markerHeight);
}

namespace {

// Inserted after every stop of equal position; the new index.
template <class Stop>
std::size_t InsertAfterEqual(std::vector<Stop>& stops, const Stop& stop) {
  // Inserting 128 into 0, 128, 128, 255 gives index 3.
  auto it = std::upper_bound(stops.begin(), stops.end(), stop.Position,
                             [](std::uint8_t p, const Stop& s) { return p < s.Position; });
  // The position before the insertion, which may move the storage.
  const std::size_t at = std::size_t(it - stops.begin());
  stops.insert(it, stop);
  return at;
}

// The first stop whose hit box holds x; kNone when none.
template <class Stop>
std::size_t HitStop(const std::vector<Stop>& stops, const cRect& bar, std::int32_t w, std::int32_t x) {
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // With w = 10 and centre 50 the box takes x from 45 to 54. Where boxes overlap, the lower
    // index wins.
    const std::int32_t left = HitX(bar, stops[i].Position) - w / 2;
    if (x >= left && x < left + w) return i;
  }
  return kNone;
}

std::uint8_t NewPosition(const cRect& bar, std::int32_t x) {
  // Callers first check that x is on the bar, which rules out a zero width and a result beyond a
  // byte: the last column of an 80 wide bar gives 79 * 255 / 80 = 251.
  return std::uint8_t((std::int64_t(x) - bar.left) * 255 / bar.Width64());
}

}  // namespace

bool cEditor::Press(std::int32_t x, std::int32_t y) {
  // Cleared first, so a press that finds no stop also drops the earlier choice.
  selection = kSelectNone;
  const std::int32_t w = markerWidth, h = markerHeight;
  const bool onBar = x >= bar.left && x < bar.right;
  if (gradation && y < markerHeight && !gradation->AlphaPoints.empty()) {
    auto& stops = gradation->AlphaPoints;
    std::size_t i = kNone;
    if (y >= bar.top - h && y < bar.top) i = HitStop(stops, bar, w, x);
    if (i != kNone) {
      heldAlpha = stops[i];
    } else if (onBar) {
      heldAlpha = {NewPosition(bar, x), std::uint8_t(currentColor >> 24)};
      i = InsertAfterEqual(stops, heldAlpha);
    }
    if (i != kNone) {
      selection = kSelectAlpha;
      alphaIndex = i;
    }
  } else if (gradation && y > client.bottom - markerHeight && !gradation->ColorPoints.empty()) {
    auto& stops = gradation->ColorPoints;
    std::size_t i = kNone;
    if (y >= bar.bottom && y < bar.bottom + h) i = HitStop(stops, bar, w, x);
    if (i != kNone) {
      heldColor = stops[i];
    } else if (onBar) {
      heldColor = {NewPosition(bar, x), currentColor & 0xFFFFFFu, cGradation::OwnColor};
      i = InsertAfterEqual(stops, heldColor);
    }
    if (i != kNone) {
      selection = kSelectColor;
      colorIndex = i;
    }
  }
  if (selection == kSelectNone) return false;
  dragging = true;
  press = last = {x, y};
  return true;
}

std::int32_t cEditor::Drag(std::int32_t x, std::int32_t y) {
  if (!dragging || (x == last.x && y == last.y)) return kNoCode;
  const bool inside = y >= client.top && y < client.bottom;
  std::int32_t code = kNoCode;
  if (gradation && (selection == kSelectColor || selection == kSelectAlpha)) {
    const std::uint8_t held = selection == kSelectColor ? heldColor.Position : heldAlpha.Position;
    // A bar of no width cannot map the pointer: the stop stays where it is.
    std::int64_t p = held;
    // Measured from the press, not from the last move, so rounding does not add up: a stop held at
    // 100 and pulled 8 pixels on an 80 wide bar goes to 100 + 25 = 125.
    if (bar.Width64() > 0) p = held + (std::int64_t(x) - press.x) * 255 / bar.Width64();
    p = std::clamp<std::int64_t>(p, 0, 255);
    code = selection == kSelectColor ? DragColor(std::int32_t(p), inside) : DragAlpha(std::int32_t(p), inside);
  }
  last = {x, y};
  return code;
}

std::int32_t cEditor::DragColor(std::int32_t p, bool inside) {
  auto& stops = gradation->ColorPoints;
  if (colorIndex < stops.size()) {
    // The only remaining stop is not torn off; it goes on moving instead.
    if (!inside && stops.size() >= 2) {
      stops.erase(stops.begin() + std::ptrdiff_t(colorIndex));
      // kNone with the selection kept marks the stop as torn off, which the put-back below looks
      // for.
      colorIndex = kNone;
      return kStopTornOff;
    }
    colorIndex = gradation->RepositionColorStop(colorIndex, std::uint8_t(p));
    return kStopMoved;
  }
  if (colorIndex == kNone && inside) {
    // The stop returns with the colour and kind it had at the press.
    cGradation::cColorStop stop = heldColor;
    stop.Position = std::uint8_t(p);
    colorIndex = InsertAfterEqual(stops, stop);
    return kStopPutBack;
  }
  return kNoCode;
}

std::int32_t cEditor::DragAlpha(std::int32_t p, bool inside) {
  auto& stops = gradation->AlphaPoints;
  if (alphaIndex < stops.size()) {
    if (!inside && stops.size() >= 2) {
      stops.erase(stops.begin() + std::ptrdiff_t(alphaIndex));
      alphaIndex = kNone;
      return kStopTornOff;
    }
    alphaIndex = gradation->RepositionAlphaStop(alphaIndex, std::uint8_t(p));
    return kStopMoved;
  }
  if (alphaIndex == kNone && inside) {
    cGradation::cAlphaStop stop = heldAlpha;
    stop.Position = std::uint8_t(p);
    alphaIndex = InsertAfterEqual(stops, stop);
    return kStopPutBack;
  }
  return kNoCode;
}

// A stop torn off at this moment stays out of the list, because Drag does nothing once dragging is
// false.
void cEditor::Release(std::int32_t x, std::int32_t y) {
  if (!dragging) return;
  dragging = false;
  last = {x, y};
}

void cEditor::SetColor(std::uint32_t argb, std::int32_t kind) {
  // Kept even with nothing selected, since the next inserted stop takes its colour or opacity from
  // it.
  currentColor = argb;
  if (ColorSelected()) {
    auto& stop = gradation->ColorPoints[colorIndex];
    stop.PointType = kind;
    stop.Color = (stop.Color & 0xFF000000u) | (argb & 0xFFFFFFu);
  } else if (AlphaSelected()) {
    gradation->AlphaPoints[alphaIndex].Alpha = std::uint8_t(argb >> 24);
  }
}

}  // namespace GradationEdit
