/*
 * Keeps handle positions in pixels and turns them into values and back by the ratio of travel to
 * range. Black and white are placed directly; gamma's handle follows from them and the exponent,
 * so setting or dragging either end places it again. Each placement is clamped to the handle's own
 * bounds, which linked handles narrow as their neighbours move. Width, range and the linked flag
 * have to be set before values, since bounds and positions depend on them.
 */
#include "filterui/dialogs/level_slider.h"

#include <algorithm>
#include <cmath>

namespace LevelSlider {

namespace {

// Into lo..hi; lo wins when the bounds cross (a control narrower than its handles).
std::int32_t Bound(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

// The product is taken in 64 bits and the quotient drops its fraction. At width 139 and range 0 to
// 255 the travel is 127, so position 127 gives 255 and position 1 gives 2.
std::int32_t cModel::ValueOf(std::int32_t position) const {
  const std::int64_t travel = Travel(), range = std::int64_t(maximum) - minimum;
  if (travel <= 0 || range <= 0) return 0;
  return std::int32_t(std::int64_t(position) * range / travel);
}

// This truncates too, so a trip both ways can lose a little: at width 139 value 128 lands at 63,
// which reads back as 126.
std::int32_t cModel::PositionOf(std::int32_t value) const {
  const std::int64_t travel = Travel(), range = std::int64_t(maximum) - minimum;
  if (travel <= 0 || range <= 0) return 0;
  return std::int32_t(std::int64_t(value) * travel / range);
}

void cModel::Place(int handle, std::int32_t position) {
  cHandle& h = handles[handle];
  h.left = Bound(position, h.minPos, h.maxPos);
}

// Black is clamped by the bound white last set, then becomes the lower bound of the other two. A
// caller loading unrelated values resets the bounds first through SetThreeHandles.
void cModel::SetBlackValue(std::int32_t value) {
  Place(kBlack, PositionOf(value));
  if (linked) handles[kWhite].minPos = handles[kGamma].minPos = handles[kBlack].left + 1;
  UpdateGammaHandle();
}

void cModel::SetWhiteValue(std::int32_t value) {
  Place(kWhite, PositionOf(value));
  if (linked) handles[kBlack].maxPos = handles[kGamma].maxPos = handles[kWhite].left - 1;
  UpdateGammaHandle();
}

// The share halves for each unit of gamma: with black at 0 and white at 200, gamma 1 gives 100,
// gamma 2 gives 50 and gamma 0.5 gives 141.
void cModel::UpdateGammaHandle() {
  const std::int32_t b = handles[kBlack].left, w = handles[kWhite].left;
  const double share = std::pow(0.5, double(gamma)) * double(w - b);
  Place(kGamma, b + std::int32_t(std::trunc(share)));
}

void cModel::Bounds() {
  const std::int32_t w = width;
  handles[kBlack].minPos = 0;
  // Linked handles keep a pixel between black and white: at width 268 black stops at 255 while
  // white can reach 256.
  if (linked) {
    handles[kBlack].maxPos = w - 13;
    handles[kGamma].minPos = 1, handles[kGamma].maxPos = w - 13;
    handles[kWhite].minPos = 1, handles[kWhite].maxPos = w - 12;
  } else {
    handles[kBlack].maxPos = w - 12;
    handles[kGamma].minPos = 0, handles[kGamma].maxPos = w - 12;
    handles[kWhite].minPos = 0, handles[kWhite].maxPos = w - 12;
  }
}

// Rebuilding the bounds drops whatever earlier moves narrowed; the handles stay where they are.
void cModel::SetThreeHandles(bool flag) {
  threeHandles = flag;
  Bounds();
}

void cModel::Resize(std::int32_t clientWidth) {
  width = clientWidth;
  Bounds();
  // Positions start over and earlier values are not carried across, so values have to be set after
  // the width is known.
  Place(kBlack, 0);
  Place(kGamma, Travel() / 2);
  Place(kWhite, Travel());
}

void cModel::Hover(std::int32_t x) {
  const std::int32_t db = std::abs(x - handles[kBlack].left), dg = std::abs(x - handles[kGamma].left),
                     dw = std::abs(x - handles[kWhite].left);
  int hot = kBlack;
  // The comparisons are strict, so a tie goes to the earlier of black, gamma and white.
  if (threeHandles) hot = dw < dg ? kWhite : dg < db ? kGamma : kBlack;
  else hot = dw < db ? kWhite : kBlack;
  for (int i = 0; i < 3; ++i) handles[i].hot = i == hot;
}

std::vector<int> cModel::ButtonDown(std::int32_t x, std::int32_t y) {
  dragging = true;
  pressX = lastX = x, pressY = lastY = y;
  moved = false;
  const bool anyHot = handles[0].hot || handles[1].hot || handles[2].hot;
  if (anyHot) {
    // The hot handle jumps under the pointer, which is a move like a drag's: the
    // parent hears of it (else the picture would lag the handle until the next move).
    std::vector<int> codes = DragTo(x, y);
    moved = false;
    return codes;
  }
  // Reached when no hover marked a handle. White is tried first, and a hit on gamma ends the
  // search before black.
  for (int i : {kWhite, kGamma, kBlack}) {
    if (!Shows(i)) continue;
    cHandle& h = handles[i];
    if (x >= h.left && x < h.left + kHandleWidth && y >= 0 && y < kHandleHeight) {
      h.hot = true;
      h.grabX = x - h.left, h.grabY = y;
      if (i == kGamma) break;
    }
  }
  if (!(handles[0].hot || handles[1].hot || handles[2].hot)) return {0};
  return {};
}

std::vector<int> cModel::DragTo(std::int32_t x, std::int32_t y) {
  std::vector<int> codes;
  for (int i : {kBlack, kGamma, kWhite}) {
    if (!handles[i].hot || !Shows(i)) continue;
    // Centres the handle on the pointer: x 100 asks for left 94, and then the bounds apply.
    Place(i, x - kHandleWidth / 2);
    if (i == kGamma) {
      const std::int32_t b = handles[kBlack].left, w = handles[kWhite].left, g = handles[kGamma].left;
      // The inverse of UpdateGammaHandle: a share of 0.25 gives log 0.25 / log 0.5 = 2. Coinciding
      // ends give 0 instead of a division by zero.
      const double t = w != b ? double(g - b) / double(w - b) : 0.0;
      // A handle on (or past) an end has no finite gamma: the last one stays.
      if (t > 0.0 && t < 1.0) gamma = float(std::log10(t) / std::log10(0.5));
      codes.push_back(1);
    } else {
      codes.push_back(i == kBlack ? 0 : 2);
      UpdateGammaHandle();
    }
    // Refreshed after each moved handle, so the next one in this loop and the next drag are held
    // one pixel off their neighbours.
    if (linked) {
      handles[kBlack].maxPos = handles[kWhite].left - 1;
      handles[kGamma].minPos = handles[kBlack].left + 1;
      handles[kWhite].minPos = handles[kBlack].left + 1;
      handles[kGamma].maxPos = handles[kWhite].left - 1;
    }
  }
  if (x != lastX || y != lastY) moved = true;
  lastX = x, lastY = y;
  return codes;
}

void cModel::ButtonUp(std::int32_t x, std::int32_t y) {
  dragging = false;
  lastX = x, lastY = y;
  ClearHot();
}

bool cModel::ClearHot() {
  bool any = false;
  for (cHandle& h : handles) {
    any = any || h.hot;
    h.hot = false;
  }
  return any;
}

}  // namespace LevelSlider
