#include "toolkit/controls/ruler_model.h"

#include <gtest/gtest.h>

using namespace Window;

namespace {

TEST(RulerModel, TickSpacingAdaptsToTheScale) {
  struct cCase {
    std::int32_t multiplier, divisor;
    cTickSpacing expected;
  } cases[] = {
      {1, 1, {10, 50, 100}},      // 10 px apart is too close, 100 px is enough
      {3, 1, {1, 5, 10}},         // 10 values are 30 px
      {29, 10, {1, 5, 10}},       // exactly 29 px keeps the base step
      {28, 10, {10, 50, 100}},    // 28 px does not
      {1, 3, {10, 50, 100}},      // 100 values at a third are 33 px
      {1, 4, {100, 500, 1000}},   // 100 values at a quarter are only 25 px
      {0, 0, {1, 5, 10}},         // a scale not yet set keeps the base step
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.multiplier << "/" << c.divisor);
    const cTickSpacing s = ComputeTickSpacing(c.multiplier, c.divisor);
    EXPECT_EQ(s.labelled, c.expected.labelled);
    EXPECT_EQ(s.medium, c.expected.medium);
    EXPECT_EQ(s.small, c.expected.small);
  }
  // A scale so small that no power of ten reaches 29 pixels stops before overflowing.
  EXPECT_EQ(ComputeTickSpacing(1, 2000000000).labelled, 1000000000);
}

TEST(RulerModel, ValueAndScreenConvertAtLargeOffsetsWithoutOverflow) {
  cRulerScale scale;
  scale.originX = -1000000000;
  scale.offsetX = -1000000000;
  scale.multiplierX = 2;
  scale.divisorX = 2;
  scale.originY = 7;
  scale.offsetY = 20;
  scale.multiplierY = 3;
  scale.divisorY = 1;
  // (v - origin) * m is 4e9 here: past 32 bits, though the result fits.
  EXPECT_EQ(RulerValueToScreen(scale, 0, 1000000000), 1000000000);
  EXPECT_EQ(RulerScreenToValue(scale, 0, 1000000000), 1000000000);
  EXPECT_EQ(RulerValueToScreen(scale, 1, 17), 20 + 30);
  EXPECT_EQ(RulerScreenToValue(scale, 1, 50), 17);
  EXPECT_EQ(RulerScreenToValue(scale, 1, 52), 17);  // 32 / 3 truncates
  EXPECT_EQ(RulerScreenToValue(scale, 1, 19), 7);   // -1 / 3 truncates toward zero
  // Results beyond 32 bits are held at the ends.
  scale.multiplierX = 4;
  scale.divisorX = 1;
  EXPECT_EQ(RulerValueToScreen(scale, 0, 2000000000), INT32_MAX);
  EXPECT_EQ(RulerValueToScreen(scale, 0, INT32_MIN), INT32_MIN);
  // An unset scale maps offset and origin onto each other instead of dividing by 0.
  EXPECT_EQ(RulerScreenToValue(cRulerScale{}, 0, 55), 0);
  EXPECT_EQ(RulerValueToScreen(cRulerScale{}, 1, 55), 0);
}

TEST(RulerModel, RoundingAndFirstTicks) {
  EXPECT_EQ(RoundToTens(37 + 12), 50);
  EXPECT_EQ(RoundToTens(44), 40);
  EXPECT_EQ(RoundToTens(45), 50);
  EXPECT_EQ(RoundToTens(-37), -30);  // integer division truncates toward zero
  EXPECT_EQ(RoundToTens(INT32_MAX), INT32_MAX);
  EXPECT_EQ(FirstTick(137, 50), 100);
  EXPECT_EQ(FirstTick(-137, 50), -100);
}

TEST(RulerModel, MarkerHitSpansTwoPixelsEachWay) {
  cRulerScale scale{0, 0, 1, 1, 10, 0, 2, 1};
  std::vector<cRulerMarker> markers{{5, false}, {50, false}};
  // Marker 1 lies at 10 + 50 * 2 = 110.
  struct cCase {
    std::int32_t along;
    std::ptrdiff_t index;
  } cases[] = {{107, kNoMarker}, {108, 1}, {111, 1}, {112, kNoMarker}, {20, 0}, {18, 0}, {22, kNoMarker}};
  for (const cCase& c : cases) EXPECT_EQ(HitRulerMarker(markers, scale, 0, c.along), c.index) << c.along;
}

}  // namespace
