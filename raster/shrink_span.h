#pragma once
// The source span of one destination pixel of the area-average stretch, in 1/256
// pixel units: shared by the whole-picture stretch and the row-by-row shrink so
// both weigh the same source pixels alike.
#include <cstdint>

#include "raster/exact_divide.h"

namespace Painter {

struct cShrinkSpan {
  std::int32_t first, last;  // source indices, relative to the source rectangle
  std::uint32_t wFirst, wLast, length;
  cExactDivisor byLength;  // opaque spans divide their sums by the length
};

// Destination pixel o of d taken from s source pixels.
inline cShrinkSpan MakeShrinkSpan(std::int64_t o, std::int64_t s, std::int64_t d) {
  // o * s * 256 / d rounded half up (all operands >= 0).
  auto mulDivRound = [](std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b + c / 2) / c; };
  const std::int64_t a = mulDivRound(o * s, 256, d);
  const std::int64_t b = mulDivRound((o + 1) * s, 256, d) - 1;
  cShrinkSpan sp;
  sp.first = std::int32_t(a / 256);
  sp.last = std::int32_t(b / 256);
  sp.length = std::uint32_t(b - a);
  if (sp.first == sp.last) {
    sp.wFirst = sp.wLast = sp.length;
  } else {
    sp.wFirst = std::uint32_t(256 - a % 256);
    sp.wLast = std::uint32_t(b % 256);
  }
  sp.byLength = cExactDivisor(sp.length ? sp.length : 1);
  return sp;
}

}  // namespace Painter
