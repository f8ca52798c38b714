#pragma once
// The system's MulDiv on every platform: a * b / c from a 64-bit product, rounded
// half away from zero; -1 for a zero divisor or a result outside +-(2^31 - 1).
#include <cstdint>

namespace Window {

constexpr std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t(a) * b;
  const std::int64_t half = c / 2;
  const bool sameSign = (product >= 0) == (c > 0);
  const std::int64_t result = sameSign ? (product + half) / c : (product - half) / c;
  if (result > 2147483647 || result < -2147483647) return -1;
  return std::int32_t(result);
}

}  // namespace Window
