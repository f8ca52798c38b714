/*
 * Turns values, ranges and rectangles into steps, positions and layouts for small value controls.
 * The functions work only on their arguments and keep no shared state, so none has to be called
 * before another. For a slider the path runs from value to position, then to a geometry whose
 * rectangles feed the hit test; a press or drag gives a new position, which converts back to a
 * value. Sums and products are widened to 64 bits or floating point, then brought back to int32 by
 * the converters and clamps that come first.
 */
#include "toolkit/controls/value_controls_model.h"

#include <algorithm>
#include <cmath>

namespace Window {

std::int32_t FloorToInt32(double value) {
  // Both range checks below are false for NaN, so without this test it would reach the cast, which
  // is undefined for it.
  if (std::isnan(value)) return 0;
  value = std::floor(value);
  if (value <= double(INT32_MIN)) return INT32_MIN;
  if (value >= double(INT32_MAX)) return INT32_MAX;
  return std::int32_t(value);
}

std::int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  value = std::trunc(value);
  if (value <= double(INT32_MIN)) return INT32_MIN;
  if (value >= double(INT32_MAX)) return INT32_MAX;
  return std::int32_t(value);
}

std::int32_t ClampInt(std::int64_t value, std::int32_t min, std::int32_t max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return std::int32_t(value);
}

float ClampFloat(float value, float min, float max) {
  // The negated test is what catches NaN: value < min would be false for it and let it through.
  if (!(value >= min)) value = min;  // NaN ends at the minimum
  if (value > max) value = max;
  return value;
}

// --- spin button ---

std::int32_t SpinHalfAt(const cRect& client, cPoint point) {
  if (point.x < client.left || point.x >= client.right) return -1;
  const std::int32_t middle = std::int32_t((std::int64_t(client.top) + client.bottom) / 2);
  // The middle row counts as upper here. With top 0 and bottom 20 the middle is 10, so rows 0 to
  // 10 answer 0 and rows 11 to 19 answer 1.
  if (point.y >= client.top && point.y <= middle) return 0;
  if (point.y > middle && point.y < client.bottom) return 1;
  return -1;
}

cRect SpinHalfRect(const cRect& client, std::int32_t half) {
  const std::int32_t middle = std::int32_t((std::int64_t(client.top) + client.bottom) / 2);
  if (half == 0) return cRect(client.left, client.top, client.right, middle + 1);
  return cRect(client.left, middle, client.right, client.bottom);
}

std::int32_t SpinStepValue(std::int32_t value, std::int32_t min, std::int32_t max, std::int32_t half) {
  // The comparison is made in 64 bits, so the 32-bit value + 1 is evaluated only when it lies
  // below max and cannot overflow. Only the bound in the direction of the step is applied: -5 in
  // 0..10 steps up to -4, not to 0.
  if (half == 0) return std::int64_t(value) + 1 < max ? value + 1 : max;
  if (half == 1) return std::int64_t(value) - 1 > min ? value - 1 : min;
  return value;
}

std::int32_t SpinKeyValue(std::int32_t value, std::int32_t min, std::int32_t max, bool up, bool ctrl, bool shift) {
  std::int64_t result;
  if (ctrl)
    result = up ? max : min;
  else
    result = std::int64_t(value) + (up ? 1 : -1) * (shift ? 10 : 1);
  return ClampInt(result, min, max);
}

std::uint32_t SpinFirstDelay(bool readOk, std::int32_t keyboardDelay) {
  std::int32_t delay = readOk ? keyboardDelay : 0;
  delay = delay < 0 ? 0 : (delay > 3 ? 3 : delay);
  return std::uint32_t(delay + 1) * 250u;
}

std::uint32_t SpinRepeatDelay(bool readOk, std::int32_t keyboardSpeed) {
  std::int32_t speed = readOk ? keyboardSpeed : 31;
  speed = speed < 0 ? 0 : (speed > 31 ? 31 : speed);
  // Speed 0 gives 500 ms and speed 31 gives 1000 / 33 = 30 ms. Holding speed at 0 or above also
  // keeps the divisor from reaching zero.
  return 1000u / std::uint32_t(speed + 2);
}

// --- slider ---

std::int32_t SliderValueToPosition(const cSliderRange& range, std::int32_t width, std::int32_t value) {
  if (!range.squareLaw) return value;
  // With width 20 and values 0..100 the scale is 100 / 400 = 0.25. Value 25 then gives sqrt(25 /
  // 0.25) = 10, so a quarter of the value range sits at half the width.
  const float scale = float(std::int64_t(range.valueMax) - range.valueMin) / float(std::int64_t(width) * width);
  const float position = std::sqrt(float(std::int64_t(value) - range.valueMin) / scale);
  // A value below the minimum (NaN) or an empty range (infinity) ends at a bound.
  double p = position;
  if (!(p >= range.positionMin)) p = range.positionMin;
  if (p > range.positionMax) p = range.positionMax;
  return ClampInt(TruncateToInt32(p), range.positionMin, range.positionMax);
}

float SliderPositionToValueFloat(const cSliderRange& range, std::int32_t width, std::int32_t position) {
  if (!range.squareLaw) return float(position);
  const float scale = float(std::int64_t(range.valueMax) - range.valueMin) / float(std::int64_t(width) * width);
  float value = float(range.valueMin) + scale * float(std::int64_t(position) * position);
  // A zero width makes the scale infinite, and infinity times position 0 is NaN; the negated test
  // sends that to the minimum, while other positions end at the maximum.
  if (!(value >= float(range.valueMin))) value = float(range.valueMin);
  if (value > float(range.valueMax)) value = float(range.valueMax);
  return value;
}

std::int32_t SliderPositionToValue(const cSliderRange& range, std::int32_t width, std::int32_t position) {
  if (!range.squareLaw) return position;
  // Float bounds can round past the integer ones, as 2147483647 becomes 2147483648, so the result
  // is saturated and clamped again against the exact integers.
  return ClampInt(TruncateToInt32(SliderPositionToValueFloat(range, width, position)), range.valueMin, range.valueMax);
}

cSliderGeometry ComputeSliderGeometry(const cRect& client, std::int32_t fontHeight, bool hasButton,
                                      std::int32_t position, std::int32_t positionMin, std::int32_t positionMax) {
  cSliderGeometry g;
  if (hasButton) {
    // The button gives up its square shape rather than start left of the client when the client is
    // narrower than it is high.
    const std::int32_t left = std::max<std::int64_t>(client.left, std::int64_t(client.right) - client.Height64());
    g.button = cRect(left, client.top, client.right, client.bottom);
    const std::int64_t trackRight = std::int64_t(left) - fontHeight / 4;
    // When the gap leaves no room, the track becomes an empty rectangle at the client's left edge
    // instead of an inverted one.
    g.track = trackRight < client.left ? cRect(client.left, client.top, client.left, client.bottom)
                                       : cRect(client.left, client.top, std::int32_t(trackRight), client.bottom);
  } else {
    g.button = cRect(client.right, client.top, client.right, client.bottom);
    g.track = client;
  }
  const cRect& t = g.track;
  const std::int64_t span = std::int64_t(positionMax) - positionMin;
  // This also guards the division by span below. The thumb then fills the track, less two rows at
  // top and bottom.
  if (t.Width64() < 1 || span < 1) {
    g.thumb = cRect(t.left, t.top + 2, t.right, t.bottom - 2);
  } else {
    // The travel is the track width less about one thumb width. For a track 110 wide and 20 high,
    // position 50 of 0..100 gives x = 100 * 50 / 100 = 50 and a thumb from 50 to 60; position 100
    // ends it at 110. The position is not clamped here, so the caller must keep it in range.
    const std::int64_t x = (t.Width64() - t.Height64() / 2) * (std::int64_t(position) - positionMin) / span;
    const std::int64_t left = t.left + x;
    g.thumb = cRect(std::int32_t(left), t.top, std::int32_t(left + 2 * (t.Height64() / 4)), t.bottom);
  }
  return g;
}

std::int32_t SliderHitTest(const cSliderGeometry& geometry, bool hasButton, cPoint point) {
  // The thumb lies over the track, so it has to be tested first or a press on it would answer 2.
  if (geometry.thumb.Contains(point.x, point.y)) return 1;
  if (geometry.track.Contains(point.x, point.y)) return 2;
  if (hasButton && geometry.button.Contains(point.x, point.y)) return 3;
  return 0;
}

std::int32_t SliderTrackPosition(const cRect& track, std::int32_t positionMin, std::int32_t positionMax,
                                 std::int32_t x) {
  const std::int64_t width = track.Width64();
  if (width <= 0) return positionMin;
  const std::int64_t p =
      positionMin + (std::int64_t(positionMax) - positionMin) * (std::int64_t(x) - track.left) / width;
  return ClampInt(p, positionMin, positionMax);
}

std::int32_t SliderDragPosition(std::int32_t start, std::int32_t dx, std::int32_t trackWidth, std::int32_t positionMin,
                                std::int32_t positionMax) {
  if (trackWidth <= 0) return ClampInt(start, positionMin, positionMax);
  // Division drops the remainder, so dx should be the whole distance from where start applied.
  // With width 200 and a span of 100, dx 50 moves 25, but steps of one pixel each add 0.
  const std::int64_t p = start + std::int64_t(dx) * (std::int64_t(positionMax) - positionMin) / trackWidth;
  return ClampInt(p, positionMin, positionMax);
}

// --- number boxes ---

std::int32_t NumberBuddyPosition(bool floatBox, float floatValue, std::int32_t intValue, float step) {
  if (step != 0.0f) {
    const float base = floatBox ? floatValue : float(intValue);
    // Adding 0.5 before the floor rounds to the nearest step, with ties going up: 1.25 with step
    // 0.5 is 2.5 steps and gives 3, while -1.25 gives -2.
    return FloorToInt32(base / step + 0.5f);
  }
  return floatBox ? FloorToInt32(floatValue) : intValue;
}

cNumberRanges NumberRangesOfFloat(float min, float max, float step) {
  cNumberRanges r;
  r.floatMin = min;
  r.floatMax = max;
  r.intMin = FloorToInt32(min);
  r.intMax = FloorToInt32(max);
  if (step != 0.0f) {
    // Spin and slider bounds can differ because one truncates and the other rounds: an integer
    // maximum of 5 with step 2 gives spinMax 2 and sliderMax 3.
    r.spinMin = TruncateToInt32(float(r.intMin) / step);
    r.spinMax = TruncateToInt32(float(r.intMax) / step);
    r.sliderMin = FloorToInt32(float(r.intMin) / step + 0.5f);
    r.sliderMax = FloorToInt32(float(r.intMax) / step + 0.5f);
  } else {
    r.spinMin = r.sliderMin = r.intMin;
    r.spinMax = r.sliderMax = r.intMax;
  }
  return r;
}

std::int32_t NumberBoxKeptWidth(std::int32_t width) {
  const std::int64_t w = width;
  return 2 * w < 255 ? 50 : std::int32_t(2 * w / 5);
}

cNumberBoxLayout ComputeNumberBoxLayout(const cRect& box, std::uint32_t flags, std::int32_t scrollWidth) {
  cNumberBoxLayout layout;
  layout.box = box;
  const std::int32_t kept = (flags & 2) ? NumberBoxKeptWidth(box.Width()) : box.Width();
  if (flags & 3) layout.box.right = std::int32_t(std::int64_t(box.left) + kept);
  if (flags & 1) {
    // The spin button is cut from the width the box has kept, so the right edge must be set first.
    // A box from 0 to 200 with flags 3 and scrollWidth 17 keeps 80: box 0 to 63, spin 63 to 80,
    // slider 82 to 200.
    layout.box.right -= scrollWidth;
    layout.spin = cRect(layout.box.right, box.top, layout.box.right + scrollWidth, box.bottom);
  }
  if (flags & 2) layout.slider = cRect(std::int32_t(std::int64_t(box.left) + kept + 2), box.top, box.right, box.bottom);
  return layout;
}

// --- combo box ---

cComboLayout ComputeComboLayout(const cRect& client, std::int32_t scrollWidth) {
  cComboLayout layout;
  layout.button = cRect(client.right - scrollWidth, client.top, client.right, client.bottom);
  layout.text = cRect(client.left, client.top, client.right - scrollWidth, client.bottom);
  layout.edit = cRect(layout.text.left + 1, layout.text.top + 1, layout.text.right - 1, layout.text.bottom - 1);
  return layout;
}

namespace {

cRect PlaceVertically(const cRect& box, const cRect& workArea, std::int32_t left, std::int32_t width,
                      std::int64_t height) {
  const std::int32_t right = std::int32_t(std::int64_t(left) + width);
  if (std::int64_t(box.bottom) + height <= workArea.bottom)
    return cRect(left, box.bottom, right, std::int32_t(box.bottom + height));
  // For a box from 500 to 520 and a work area ending at 600, height 200 does not fit below and
  // goes to 300..500. Height 550 would start at -50, so it falls through to 520..600, cut to 80
  // rows.
  if (std::int64_t(box.top) - height >= 0) return cRect(left, std::int32_t(box.top - height), right, box.top);
  return cRect(left, box.bottom, right, workArea.bottom);
}

}  // namespace

cRect PlaceDropDownRect(const cRect& box, const cRect& workArea, std::int32_t dropHeight, std::int32_t dropWidth,
                        std::int32_t wantedHeight) {
  // A set dropHeight is a cap, not a fixed height, so a short list stays short. With 0, a work
  // area 900 high and a box 20 high allow 600 - 20 = 580.
  const std::int64_t limit = dropHeight != 0 ? dropHeight : workArea.Height64() * 2 / 3 - box.Height64();
  const std::int64_t height = std::min<std::int64_t>(limit, wantedHeight);
  return PlaceVertically(box, workArea, box.left, dropWidth != 0 ? dropWidth : box.Width(), height);
}

cRect PlaceDropDownWindowRect(const cRect& box, const cRect& workArea, std::int32_t dropWidth,
                              std::int32_t currentHeight, std::int32_t minimumHeight) {
  const std::int64_t height = std::max(currentHeight, minimumHeight);
  return PlaceVertically(box, workArea, box.left, dropWidth != 0 ? dropWidth : box.Width(), height);
}

}  // namespace Window
