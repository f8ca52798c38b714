/*
 * Turns a client size and a canvas size into a zoom, and applies that zoom to rectangles, step
 * keys and scroll positions. GetZoom and GetZoomedRect take the same decisions in the same order,
 * so a mode or condition changed in one must change in the other. The first answers in floats,
 * while the second scales by an integer ratio in the fit modes. The remaining functions keep no
 * state and leave it to the caller to combine stepping with the clamp.
 */
#include "editor/view/scene_zoom.h"

#include <cmath>

const float kZoomSteps[kZoomStepCount] = {
    1.0f / 1000, 1.0f / 600, 1.0f / 500, 1.0f / 400, 1.0f / 300, 1.0f / 200, 1.0f / 150, 3.0f / 400,
    1.0f / 100,  1.0f / 60,  1.0f / 50,  1.0f / 40,  1.0f / 30,  1.0f / 20,  1.0f / 15,  3.0f / 40,
    1.0f / 10,   1.0f / 6,   1.0f / 5,   1.0f / 4,   1.0f / 3,   1.0f / 2,   2.0f / 3,   3.0f / 4,
    1.0f,        5.0f / 4,   3.0f / 2,   2.0f,       5.0f / 2,   3.0f,       7.0f / 2,   4.0f,
    9.0f / 2,    5.0f,       6.0f,       7.0f,       8.0f,       9.0f,       10.0f,      12.0f,
    14.0f,       16.0f,      18.0f,      20.0f,      24.0f,      28.0f,      32.0f};

namespace {

bool Fits(SceneZoomMode mode, cPoint client, cPoint canvas) {
  switch (mode) {
    case SceneZoomMode::FitWidth: return client.x >= canvas.x;
    case SceneZoomMode::FitHeight: return client.y >= canvas.y;
    default: return client.x >= canvas.x && client.y >= canvas.y;
  }
}

// The product needs 64 bits: 100000 x 50000 already exceeds 32. Division truncates toward zero,
// and results outside the 32-bit range stick to its ends.
std::int32_t Scale(std::int32_t c, std::int32_t num, std::int32_t den) {
  const std::int64_t v = std::int64_t(c) * num / den;
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : std::int32_t(v));
}

// The product is rounded to float before truncation, so 10 x 0.75 gives 7 and -10 x 0.75 gives -7.
// Limits are tested in double, which holds both 32-bit ends exactly; casting an out-of-range value
// would be undefined.
std::int32_t ScaleFloat(std::int32_t c, float f) {
  const double v = std::trunc(double(float(c) * f));
  return v >= 2147483647.0 ? INT32_MAX : (v <= -2147483648.0 ? INT32_MIN : std::int32_t(v));
}

}  // namespace

float cSceneZoom::GetZoom(cPoint client, cPoint canvas) const {
  if (client.x <= 0 || client.y <= 0) return 1.0f;
  if (mode == SceneZoomMode::Factor) return factor;
  if (canvas.x <= 0 || canvas.y <= 0) return 1.0f;
  if (shrinkOnly && Fits(mode, client, canvas)) return 1.0f;
  const float cw = float(client.x), ch = float(client.y), w = float(canvas.x), h = float(canvas.y);
  switch (mode) {
    case SceneZoomMode::FitWidth: return cw / w;
    case SceneZoomMode::FitHeight: return ch / h;
    default: return cw / ch > w / h ? ch / h : cw / w;
  }
}

cRect cSceneZoom::GetZoomedRect(const cRect& r, cPoint client, cPoint canvas) const {
  if (client.x <= 0 || client.y <= 0) return cRect(0, 0, 1, 1);
  cRect out = r;
  if (mode == SceneZoomMode::Factor) {
    out = cRect(ScaleFloat(r.left, factor), ScaleFloat(r.top, factor), ScaleFloat(r.right, factor),
                ScaleFloat(r.bottom, factor));
  } else if (canvas.x > 0 && canvas.y > 0 && !(shrinkOnly && Fits(mode, client, canvas))) {
    std::int32_t num = client.x, den = canvas.x;
    // FitPage takes the tighter axis, comparing the ratios by cross-multiplication to stay in
    // integers. Client 800 x 600 on canvas 1000 x 500: 600000 < 400000 is false, so width decides
    // and the ratio is 800 / 1000.
    if (mode == SceneZoomMode::FitHeight ||
        (mode == SceneZoomMode::FitPage &&
         std::int64_t(client.y) * canvas.x < std::int64_t(client.x) * canvas.y)) {
      num = client.y;
      den = canvas.y;
    }
    out = cRect(Scale(r.left, num, den), Scale(r.top, num, den), Scale(r.right, num, den),
                Scale(r.bottom, num, den));
  }
  if (out.right == out.left) out.right = out.left + 1;
  if (out.bottom == out.top) out.bottom = out.top + 1;
  return out;
}

float ClampZoomFactor(float factor) {
  // This must come before the upper limit, which would otherwise turn 100 into 32.
  if (std::fabs(factor - 100.0f) < 0.001f) factor = 1.0f;
  if (factor > 32.0f) factor = 32.0f;
  if (factor < 0.01f) factor = 0.01f;
  return factor;
}

float ZoomStepIn(float z, bool plusKey, bool shift) {
  if (!plusKey) return shift ? z * 1.3f : z * 1.1f;
  // A zoom between two entries moves to the upper one: 1.1 lies in [1, 1.25) and becomes 1.25.
  // Below the first entry no interval matches either, so z comes back unchanged.
  for (int i = 0; i + 1 < kZoomStepCount; ++i)
    if (kZoomSteps[i] <= z && z < kZoomSteps[i + 1]) return kZoomSteps[i + 1];
  return z;
}

float ZoomStepOut(float z, bool minusKey, bool shift) {
  if (!minusKey) return shift ? z / 1.3f : z / 1.1f;
  for (int i = 1; i < kZoomStepCount; ++i)
    if (kZoomSteps[i - 1] < z && z <= kZoomSteps[i]) return kZoomSteps[i - 1];
  return z;
}

std::int32_t MulDivRound(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  std::int64_t n = std::int64_t(a) * b;
  std::int64_t d = c;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // Half the divisor is added to the magnitude, so 7 / 2 gives 4 and -7 / 2 gives -4.
  const std::int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  return q > INT32_MAX || q < INT32_MIN ? -1 : std::int32_t(q);
}

bool AnchoredScrollPosition(std::int32_t anchor, std::int32_t oldPosition, std::int32_t oldMin,
                            std::int32_t oldMax, std::int32_t newMin, std::int32_t newMax,
                            std::int32_t page, std::int32_t& position) {
  if (oldMin >= oldMax) return false;
  if (!(std::int64_t(newMin) < std::int64_t(newMax) - page)) return false;
  // With anchor 100, position 200, range 0..1000 growing to 0..2000 and page 500, content point
  // 300 moves to 600, so the position becomes 500.
  std::int64_t p = std::int64_t(MulDivRound(anchor + oldPosition - oldMin, newMax - newMin, oldMax - oldMin)) +
                   newMin - anchor;
  const std::int64_t high = std::int64_t(newMax) - page;
  if (p > high) p = high;
  if (p < newMin) p = newMin;
  position = std::int32_t(p);
  return true;
}
