#pragma once
// The scene view's zoom state and the arithmetic of its layout, apart from the
// window: the effective zoom of the four modes, the zoomed content rectangle, the
// 47 zoom steps, the factor clamp and the scroll position that keeps a client point
// over the same canvas point while the ranges change. Nothing here divides by zero:
// an empty client area or canvas answers zoom 1.
#include <cstdint>

#include "foundation/rect.h"

enum class SceneZoomMode : std::int32_t { FitWidth = 0, FitHeight = 1, FitPage = 2, Factor = 3 };

struct cSceneZoom {
  SceneZoomMode mode = SceneZoomMode::Factor;
  bool shrinkOnly = true;  // the fit modes never enlarge a picture that fits
  float factor = 1.0f;     // the factor of mode Factor

  // View pixels per canvas pixel for a client area of client's size showing a canvas
  // of canvas's size: 1.0 for an empty client area; the fit quotients (float
  // divisions of the integer sizes) unless shrink only holds and the picture fits.
  // A canvas without area counts as fitting (zoom 1.0 in the fit modes).
  float GetZoom(cPoint client, cPoint canvas) const;
  // The rectangle scaled by the effective zoom: integer c x client / canvas in the
  // fit modes (64-bit products, truncating), c x factor truncated in mode Factor;
  // (0, 0, 1, 1) for an empty client area; an empty side widened to 1.
  cRect GetZoomedRect(const cRect& r, cPoint client, cPoint canvas) const;
};

// 1/1000 .. 32, rising, as single-precision floats.
constexpr int kZoomStepCount = 47;
extern const float kZoomSteps[kZoomStepCount];

// A factor within 0.001 of 100 becomes 1 (a percentage passed as a factor); then at
// most 32 and at least 0.01.
float ClampZoomFactor(float factor);
// One step up: with a plus key down, the next table entry above z (z stays when z is
// at or beyond the last); otherwise z x 1.3 with Shift, z x 1.1 without. Unclamped.
float ZoomStepIn(float z, bool plusKey, bool shift);
// One step down: with a minus key down, the table entry below z (z stays when none);
// otherwise z / 1.3 with Shift, z / 1.1 without. Unclamped.
float ZoomStepOut(float z, bool minusKey, bool shift);

// Windows' MulDiv: a x b / c in 64 bits rounded half away from zero; -1 for c = 0.
std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c);

// The position of one axis after its range changed from [oldMin, oldMax] to [newMin,
// newMax] with the new page, keeping the anchor (a client offset) over the same
// content point: MulDiv(anchor + oldPos - oldMin, newMax - newMin, oldMax - oldMin) +
// newMin - anchor, limited to [newMin, newMax - page]. False (position untouched)
// when the old range is empty or the new one is no longer than the page.
bool AnchoredScrollPosition(std::int32_t anchor, std::int32_t oldPosition, std::int32_t oldMin,
                            std::int32_t oldMax, std::int32_t newMin, std::int32_t newMax,
                            std::int32_t page, std::int32_t& position);
