// The level slider's arithmetic and mouse steps, with the handle 12 pixels wide.
// Expected positions and values are worked out by hand from the slider's rules:
// value = position x range / (width - 12), gamma = log10(t) / log10(0.5).
#include <gtest/gtest.h>

#include <cmath>

#include "filterui/dialogs/level_slider.h"

using namespace LevelSlider;

namespace {

// A linked three-handle slider over 0..255 in a control of the width.
cModel Slider(std::int32_t width, bool three = true, bool linked = true) {
  cModel m;
  m.linked = linked;
  m.SetRange(0, 255);
  m.SetThreeHandles(three);
  m.Resize(width);
  return m;
}

}  // namespace

TEST(LevelSliderTest, ValuesAndPositionsUseTheTravelLessOneHandle) {
  cModel m = Slider(268);  // 256 pixels of travel
  EXPECT_EQ(m.ValueOf(128), 127);  // 128 x 255 / 256
  EXPECT_EQ(m.ValueOf(256), 255);
  EXPECT_EQ(m.PositionOf(127), 127);  // 127 x 256 / 255 = 127.5
  // After a resize the handles sit at the left edge, the middle and the right edge.
  EXPECT_EQ(m.handles[kBlack].left, 0);
  EXPECT_EQ(m.handles[kGamma].left, 128);
  EXPECT_EQ(m.handles[kWhite].left, 256);
  EXPECT_EQ(m.GetWhiteValue(), 255);
  // Linked bounds: black 0..W-13, gamma 1..W-13, white 1..W-12.
  EXPECT_EQ(m.handles[kBlack].maxPos, 255);
  EXPECT_EQ(m.handles[kGamma].minPos, 1);
  EXPECT_EQ(m.handles[kWhite].minPos, 1);
  EXPECT_EQ(m.handles[kWhite].maxPos, 256);
}

TEST(LevelSliderTest, GammaFollowsTheGammaHandleAndPlacesIt) {
  struct Case {
    std::int32_t handleLeft;
    double gamma;
  };
  // Black at 0, white at 256: the middle is gamma 1, a quarter 2, three quarters 0.415.
  for (const Case& c : {Case{128, 1.0}, Case{64, 2.0}, Case{192, 0.41504}}) {
    cModel m = Slider(268);
    m.Hover(m.handles[kGamma].left);
    ASSERT_TRUE(m.handles[kGamma].hot);
    m.ButtonDown(m.handles[kGamma].left + 6, 5);
    const std::vector<int> codes = m.DragTo(c.handleLeft + 6, 5);
    EXPECT_EQ(m.handles[kGamma].left, c.handleLeft);
    EXPECT_NEAR(m.gamma, c.gamma, 1e-4) << c.handleLeft;
    EXPECT_EQ(codes, std::vector<int>{1});
  }
  // Typed gamma 2.5 puts the handle at black + trunc(0.5^2.5 x (white - black)).
  cModel m = Slider(268);
  m.SetBlackValue(20);   // position 20 x 256 / 255 = 20
  m.SetWhiteValue(220);  // 220 x 256 / 255 = 220
  ASSERT_EQ(m.handles[kBlack].left, 20);
  ASSERT_EQ(m.handles[kWhite].left, 220);
  m.gamma = 2.5f;
  m.UpdateGammaHandle();
  EXPECT_EQ(m.handles[kGamma].left, 20 + 35);  // 0.1768 x 200 = 35.4
}

TEST(LevelSliderTest, TheNearestHandleBecomesHotWithTiesToTheLowerOne) {
  struct Case {
    bool three;
    std::int32_t x;
    int hot;
  };
  // Handles at 0, 128 and 256.
  const Case cases[] = {
      {true, 10, kBlack}, {true, 64, kBlack},  {true, 65, kGamma}, {true, 192, kGamma},
      {true, 193, kWhite}, {false, 128, kBlack}, {false, 129, kWhite},
  };
  for (const Case& c : cases) {
    cModel m = Slider(268, c.three);
    m.handles[kGamma].left = 128;
    m.Hover(c.x);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.handles[i].hot, i == c.hot) << c.three << " x " << c.x << " handle " << i;
  }
}

TEST(LevelSliderTest, DraggingKeepsLinkedHandlesInOrderAndNotifiesTheMovedOne) {
  cModel m = Slider(268);
  m.SetWhiteValue(100);  // position 100
  // A press on the black handle (nothing hot): hit, no code yet.
  EXPECT_TRUE(m.ButtonDown(3, 4).empty());
  EXPECT_TRUE(m.handles[kBlack].hot);
  // Dragged far right: held one pixel left of the white handle; the gamma handle follows.
  EXPECT_EQ(m.DragTo(250, 4), std::vector<int>{0});
  EXPECT_EQ(m.handles[kBlack].left, 99);
  EXPECT_EQ(m.handles[kGamma].minPos, 100);
  EXPECT_TRUE(m.moved);
  m.ButtonUp(250, 4);
  EXPECT_FALSE(m.handles[kBlack].hot);
  // A press that hits nothing tells the parent code 0.
  cModel n = Slider(268);
  EXPECT_EQ(n.ButtonDown(60, 4), std::vector<int>{0});
  // A hot handle jumps under the pointer at the press and the parent hears of it.
  n.ButtonUp(60, 4);
  n.Hover(250);
  EXPECT_EQ(n.ButtonDown(200, 4), std::vector<int>{2});
  EXPECT_EQ(n.handles[kWhite].left, 194);
}

TEST(LevelSliderTest, UnlinkedOutputHandlesMayCross) {
  cModel m = Slider(267, false, false);  // 255 pixels of travel: values are positions
  m.SetBlackValue(200);
  m.SetWhiteValue(100);
  EXPECT_EQ(m.GetBlackValue(), 200);
  EXPECT_EQ(m.GetWhiteValue(), 100);
  // A resize puts them back at the ends whatever they were.
  m.Resize(267);
  EXPECT_EQ(m.GetBlackValue(), 0);
  EXPECT_EQ(m.GetWhiteValue(), 255);
}

TEST(LevelSliderTest, ANarrowControlOrAnUnsetRangeGivesZeroWithoutMoving) {
  cModel narrow = Slider(12);
  narrow.SetBlackValue(100);
  narrow.SetWhiteValue(200);
  EXPECT_EQ(narrow.GetBlackValue(), 0);
  EXPECT_EQ(narrow.GetWhiteValue(), 0);
  narrow.Hover(3);
  narrow.ButtonDown(3, 3);
  narrow.DragTo(9, 3);
  EXPECT_EQ(narrow.handles[kBlack].left, 0);

  cModel unset;
  unset.Resize(268);  // range 0..0
  unset.SetBlackValue(100);
  EXPECT_EQ(unset.handles[kBlack].left, 0);
  EXPECT_EQ(unset.GetWhiteValue(), 0);
}

TEST(LevelSliderTest, TypedValuesOfLinkedHandlesBoundTheOthers) {
  cModel m = Slider(268);  // 256 pixels of travel
  m.SetBlackValue(20);     // position 20
  EXPECT_EQ(m.handles[kWhite].minPos, 21);
  EXPECT_EQ(m.handles[kGamma].minPos, 21);
  m.SetWhiteValue(220);  // position 220
  EXPECT_EQ(m.handles[kBlack].maxPos, 219);
  EXPECT_EQ(m.handles[kGamma].maxPos, 219);
  // Unlinked handles keep the bounds of the whole strip.
  cModel u = Slider(268, true, false);
  u.SetBlackValue(20);
  u.SetWhiteValue(220);
  EXPECT_EQ(u.handles[kWhite].minPos, 0);
  EXPECT_EQ(u.handles[kGamma].minPos, 0);
  EXPECT_EQ(u.handles[kBlack].maxPos, 256);
  EXPECT_EQ(u.handles[kGamma].maxPos, 256);
}
