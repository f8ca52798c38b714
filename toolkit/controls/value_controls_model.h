#pragma once
// The arithmetic of the spin button, the slider, the number boxes and the combo box
// drop-down, apart from their windows: ranges and steps, the slider's square law and
// geometry, the number box's buddy layout and the drop-down's placement against a work
// area. Every float-to-integer step saturates into int32, so no range, step or width
// can push a conversion out of range.
#include <cstdint>

#include "foundation/rect.h"

namespace Window {

// floor(value) into int32, saturated; NaN answers 0.
std::int32_t FloorToInt32(double value);
// value truncated toward zero into int32, saturated; NaN answers 0.
std::int32_t TruncateToInt32(double value);
// min first, then max: an inverted range answers max.
std::int32_t ClampInt(std::int64_t value, std::int32_t min, std::int32_t max);
float ClampFloat(float value, float min, float max);

// --- spin button ---
// The half under the point: 0 upper (rows top to the middle row inclusive), 1 lower
// (the middle row to bottom - 1), -1 off both or outside the columns.
std::int32_t SpinHalfAt(const cRect& client, cPoint point);
// The two half rectangles; they share the middle row.
cRect SpinHalfRect(const cRect& client, std::int32_t half);
// Half 0: min(max, value + 1); half 1: max(min, value - 1); others leave the value.
std::int32_t SpinStepValue(std::int32_t value, std::int32_t min, std::int32_t max, std::int32_t half);
// Up or Down with Ctrl (the bound), Shift (10) or neither (1), clamped into the range.
std::int32_t SpinKeyValue(std::int32_t value, std::int32_t min, std::int32_t max, bool up, bool ctrl, bool shift);
// (delay + 1) x 250 ms; a failed read counts as delay 0. Delays outside 0..3 are held there.
std::uint32_t SpinFirstDelay(bool readOk, std::int32_t keyboardDelay);
// 1000 / (speed + 2) ms; a failed read counts as speed 31. Speeds outside 0..31 are held there.
std::uint32_t SpinRepeatDelay(bool readOk, std::int32_t keyboardSpeed);

// --- slider ---
struct cSliderRange {
  bool squareLaw = false;
  std::int32_t valueMin = 0, valueMax = 100;
  std::int32_t positionMin = 0, positionMax = 100;
};
// Linear: the value. Square law with the client width w: sqrt((value - min) /
// ((max - min) / w^2)) in float, truncated, clamped into the position range.
std::int32_t SliderValueToPosition(const cSliderRange& range, std::int32_t width, std::int32_t value);
// Linear: the position. Square law: min + (max - min) / w^2 x position^2 in float,
// clamped into the value range.
float SliderPositionToValueFloat(const cSliderRange& range, std::int32_t width, std::int32_t position);
std::int32_t SliderPositionToValue(const cSliderRange& range, std::int32_t width, std::int32_t position);

struct cSliderGeometry {
  cRect button;
  cRect track;
  cRect thumb;
};
// Button: the square as high as the client at its right end (empty at the right edge
// without one). Track: the client up to the button's left - fontHeight / 4, or the
// client without a button. Thumb: see the slider.
cSliderGeometry ComputeSliderGeometry(const cRect& client, std::int32_t fontHeight, bool hasButton,
                                      std::int32_t position, std::int32_t positionMin, std::int32_t positionMax);
// 1 thumb, 2 track, 3 button (with one), 0 none.
std::int32_t SliderHitTest(const cSliderGeometry& geometry, bool hasButton, cPoint point);
// A press on the track: min + (max - min) x (x - track.left) / track width, clamped.
std::int32_t SliderTrackPosition(const cRect& track, std::int32_t positionMin, std::int32_t positionMax,
                                 std::int32_t x);
// A drag: start + dx x (max - min) / track width, clamped.
std::int32_t SliderDragPosition(std::int32_t start, std::int32_t dx, std::int32_t trackWidth, std::int32_t positionMin,
                                std::int32_t positionMax);

// --- number boxes ---
// The spin and slider position of a value: with a step floor(value / step + 0.5), else
// floor of the float value (float box) or the integer value.
std::int32_t NumberBuddyPosition(bool floatBox, float floatValue, std::int32_t intValue, float step);
struct cNumberRanges {
  float floatMin = 0, floatMax = 0;
  std::int32_t intMin = INT32_MIN, intMax = INT32_MAX;
  std::int32_t spinMin = 0, spinMax = 100;
  std::int32_t sliderMin = 0, sliderMax = 100;
};
// The ranges a float range and step give: integer bounds floor(min)..floor(max); spin
// bounds the integer bounds / step truncated; slider bounds floor(bound / step + 0.5)
// (both the integer bounds without a step).
cNumberRanges NumberRangesOfFloat(float min, float max, float step);

// Where attach flags 1 (spin) and 2 (slider) put the box, the spin button and the
// slider, from the box's rectangle in its parent and SM_CXVSCROLL.
struct cNumberBoxLayout {
  cRect box;
  cRect spin;
  cRect slider;
};
cNumberBoxLayout ComputeNumberBoxLayout(const cRect& box, std::uint32_t flags, std::int32_t scrollWidth);
// The box keeps 50 pixels when 2 x width < 255, else 2 x width / 5.
std::int32_t NumberBoxKeptWidth(std::int32_t width);

// --- combo box ---
struct cComboLayout {
  cRect button;
  cRect text;
  cRect edit;
};
cComboLayout ComputeComboLayout(const cRect& client, std::int32_t scrollWidth);
// The drop-down list's screen rectangle below the box, else above it (when box top -
// height is not negative), else below it down to the work area's bottom. Height:
// min(limit, wanted), the limit the drop-down height or, for 0, two thirds of the work
// area's height minus the box's height. Width: the box's, or dropWidth when set.
cRect PlaceDropDownRect(const cRect& box, const cRect& workArea, std::int32_t dropHeight, std::int32_t dropWidth,
                        std::int32_t wantedHeight);
// The same for a drop-down window of its own: height max(current, minimum).
cRect PlaceDropDownWindowRect(const cRect& box, const cRect& workArea, std::int32_t dropWidth,
                              std::int32_t currentHeight, std::int32_t minimumHeight);

}  // namespace Window
