/*
 * Checks cEllipseTest one step either side of the boundary, at an exact point on the curve and at
 * the ends of both axes, and holds MaxY and FirstXOutside to the same boundary as Inside.
 */
#include "raster/ellipse_walk.h"

#include <gtest/gtest.h>

#include <cstdint>

using Painter::cEllipseTest;

namespace {

// Points exactly on the boundary of ellipses whose squared products need more
// than 128 bits: (3/5 a, 4/5 b) satisfies x^2 / a^2 + y^2 / b^2 = 1 exactly.
TEST(EllipseTest, ExactOnTheBoundaryOfHugeEllipses) {
  struct Case {
    std::int64_t a, b;
  } cases[] = {{5 * ((std::int64_t(1) << 34) + 12345), 5 * ((std::int64_t(1) << 33) + 777)},
               {5 * ((std::int64_t(1) << 36) - 3), 5 * ((std::int64_t(1) << 36) - 3)},
               {5 * ((std::int64_t(1) << 20) + 1), 5 * ((std::int64_t(1) << 37) + 99991)},
               {std::int64_t(5) << 34, std::int64_t(5) << 33},
               {5 * 1000, 5 * 3000}};  // the 128-bit path
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
    const cEllipseTest t(c.a, c.b);
    // Both half axes are multiples of 5, so dividing first loses nothing: 5000 by 15000 gives
    // (3000, 12000).
    const std::int64_t x = c.a / 5 * 3, y = c.b / 5 * 4;
    EXPECT_TRUE(t.Inside(x, y));
    EXPECT_FALSE(t.Inside(x + 1, y));
    EXPECT_FALSE(t.Inside(x, y + 1));
    EXPECT_TRUE(t.Inside(x - 1, y));
    EXPECT_TRUE(t.Inside(c.a, 0));
    EXPECT_FALSE(t.Inside(c.a + 1, 0));
    EXPECT_TRUE(t.Inside(0, c.b));
    EXPECT_FALSE(t.Inside(0, c.b + 1));
    EXPECT_EQ(t.MaxY(x), y);
    EXPECT_EQ(t.MaxY(c.a), 0);
    EXPECT_EQ(t.MaxY(c.a + 1), -1);
    EXPECT_EQ(t.FirstXOutside(y), x + 1);
    EXPECT_EQ(t.FirstXOutside(0), c.a + 1);
    // Row b + 1 misses the ellipse altogether, yet the answer expected there is 1, not 0.
    EXPECT_EQ(t.FirstXOutside(c.b + 1), 1);
  }
}

}  // namespace
