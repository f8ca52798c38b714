// The preset combo box's picture fit, drop-down box and wheel steps (both builds).
#include <gtest/gtest.h>

#include "presets/preset_combo_rules.h"

namespace {

bool Same(const cRect& a, const cRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PresetComboRules, PictureFitsTheFaceKeepingItsProportion) {
  struct Case {
    std::int32_t a, b;
    cRect area;
    cRect expected;
  } cases[] = {
      {60, 12, {0, 0, 100, 20}, {0, 0, 100, 20}},     // equal products: fills the height, and so the width
      {12, 60, {0, 0, 100, 20}, {48, 0, 52, 20}},     // 4 x 20, centred across
      {100, 10, {0, 0, 100, 20}, {0, 5, 100, 15}},    // wider: takes the width, 10 high, centred down
      {1000, 1, {10, 10, 110, 30}, {10, 20, 110, 21}},  // at least 1 high
      {1, 1000, {0, 0, 100, 20}, {50, 0, 51, 20}},    // at least 1 wide
      {60, 12, {20, 40, 120, 60}, {20, 40, 120, 60}},  // offset area
      {0, 12, {0, 0, 100, 20}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const cRect got = PresetCombo::FitPicture(c.a, c.b, c.area);
    EXPECT_TRUE(Same(got, c.expected)) << c.a << "x" << c.b << " -> " << got.left << "," << got.top << ","
                                       << got.right << "," << got.bottom;
  }
  // Products beyond 32 bits stay exact.
  const cRect big = PresetCombo::FitPicture(100000, 50000, {0, 0, 60000, 60000});
  EXPECT_TRUE(Same(big, {0, 15000, 60000, 45000}));
}

TEST(PresetComboRules, DropDownTakesTheAreaAcrossAndAtLeast400Down) {
  const cRect box{300, 50, 400, 70};
  EXPECT_TRUE(Same(PresetCombo::DropDownBox(box, {10, 0, 250, 300}), {10, 50, 250, 70}));
  EXPECT_EQ(PresetCombo::DropDownHeight({0, 0, 10, 300}), 400);
  EXPECT_EQ(PresetCombo::DropDownHeight({0, 100, 10, 700}), 600);
}

TEST(PresetComboRules, WheelStepsWithinTheListAndStartsAtZero) {
  struct Case {
    std::int64_t chosen, count;
    std::int32_t delta;
    std::int64_t expected;
  } cases[] = {
      {-1, 5, -120, 0}, {-1, 5, 120, 0}, {7, 5, -120, 0},  // outside the list: preset 0
      {0, 5, -120, 1},  {3, 5, 120, 2},                     // towards the user: next; away: previous
      {4, 5, -120, 4},  {0, 5, 120, 0},                     // the ends stay
      {2, 0, -120, -1},                                     // no presets
  };
  for (const Case& c : cases)
    EXPECT_EQ(PresetCombo::WheelStep(c.chosen, c.count, c.delta), c.expected) << c.chosen << " " << c.delta;
}

}  // namespace
