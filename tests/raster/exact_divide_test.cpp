/*
 * Checks that dividing through a prepared divisor object gives the same quotient as the built-in
 * unsigned division, for small, power-of-two and near-maximum divisors.
 */
#include "raster/exact_divide.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(ExactDivisor, EqualsTruncatingDivision) {
  const std::uint32_t divisors[] = {1, 2, 3, 5, 7, 255, 256, 511, 1023, 1024, 65535, 65537,
                                    8388607, 8388608, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  const std::uint32_t edges[] = {0, 1, 2, 254, 255, 256, 65535, 0x7FFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  std::mt19937 rng(4);
  for (std::uint32_t d : divisors) {
    const Painter::cExactDivisor div(d);
    for (std::uint32_t n : edges) ASSERT_EQ(div.Divide(n), n / d) << n << " / " << d;
    // Multiples of d and their neighbours are where a rounding error would show.
    for (int i = 0; i < 2000; ++i) {
      // k is at most 0xFFFFFFFF / d, so k * d fits in 32 bits. For d = 1 the modulus is 2^32,
      // hence the 64-bit literal.
      const std::uint64_t k = rng() % (0xFFFFFFFFull / d + 1);
      for (std::int64_t delta : {-1, 0, 1}) {
        const std::int64_t n = std::int64_t(k * d) + delta;
        if (n < 0 || n > 0xFFFFFFFF) continue;
        ASSERT_EQ(div.Divide(std::uint32_t(n)), std::uint32_t(n) / d) << n << " / " << d;
      }
      const std::uint32_t n = rng();
      ASSERT_EQ(div.Divide(n), n / d) << n << " / " << d;
    }
  }
}

}  // namespace
