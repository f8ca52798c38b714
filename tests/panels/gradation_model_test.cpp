// The gradation editor's press and drag arithmetic and the panel's reverse and typed
// position, on a 200-pixel control with 12-pixel markers: bar 12..188 (176 wide),
// rows 16..44 of a 60-pixel client; top strip y < 12, bottom strip y > 48.
#include <gtest/gtest.h>

#include "panels/gradation/gradation_edit_model.h"
#include "panels/gradation/gradation_panel_model.h"

namespace {

using GradationEdit::cEditor;
using GradationEdit::kNone;
using Painter::cGradation;

struct cFixture {
  cGradation g;
  cEditor e;
  explicit cFixture(std::int32_t width = 200) {
    e.gradation = &g;
    e.markerWidth = e.markerHeight = 12;
    e.Layout({0, 0, width, 60});
  }
  void Colors(std::initializer_list<cGradation::cColorStop> stops) { g.ColorPoints = stops; }
};

TEST(GradationEditModel, LayoutAndMarkerPlaces) {
  cFixture f;
  EXPECT_EQ(f.e.bar, (cRect{12, 16, 188, 44}));
  // Drawn at (w - 1) p / 255, hit at w p / 255: one pixel apart at 255.
  EXPECT_EQ(GradationEdit::DrawnX(f.e.bar, 255), 187);
  EXPECT_EQ(GradationEdit::HitX(f.e.bar, 255), 188);
  EXPECT_EQ(GradationEdit::HitX(f.e.bar, 127), 12 + 87);
}

TEST(GradationEditModel, BottomPressAddsAStopAfterEqualPositions) {
  cFixture f;
  f.Colors({{0, 0xAAAAAA, 0}, {127, 0xBBBBBB, 0}, {255, 0xCCCCCC, 0}});
  f.e.currentColor = 0x80112233;
  // y 58: in the strip, below the markers' hit rows (44..55): a new stop at
  // (100 - 12) x 255 / 176 = 127, after the stop already there.
  ASSERT_TRUE(f.e.Press(100, 58));
  ASSERT_EQ(f.g.ColorPoints.size(), 4u);
  EXPECT_EQ(f.e.selection, GradationEdit::kSelectColor);
  EXPECT_EQ(f.e.colorIndex, 2u);
  EXPECT_EQ(f.g.ColorPoints[2], (cGradation::cColorStop{127, 0x112233, 0}));
  EXPECT_EQ(f.g.ColorPoints[1].Color, 0xBBBBBBu);
}

TEST(GradationEditModel, PressTakesTheFirstOfTwoStopsAtOnePosition) {
  cFixture f;
  f.Colors({{0, 1, 0}, {127, 2, 0}, {127, 3, 0}, {255, 4, 0}});
  ASSERT_TRUE(f.e.Press(100, 50));
  EXPECT_EQ(f.e.colorIndex, 1u);
  EXPECT_EQ(f.e.heldColor.Color, 2u);
  EXPECT_EQ(f.g.ColorPoints.size(), 4u);
}

TEST(GradationEditModel, PressOutsideTheBarAddsNothing) {
  cFixture f;
  const cGradation before = f.g;
  EXPECT_FALSE(f.e.Press(195, 58));  // x >= bar.right, no marker there
  EXPECT_FALSE(f.e.Press(100, 30));  // between the strips
  EXPECT_EQ(f.g, before);
}

TEST(GradationEditModel, DragKeepsOrderOnANeighbourAndSwapsPastIt) {
  struct cCase {
    std::int32_t x;
    std::uint8_t position;
    std::size_t index;  // where the dragged stop ends
  } cases[] = {
      {116, 150, 1},   // 100 + 35 x 255 / 176 = 150: on C's position, before it
      {118, 153, 2},   // past C: swapped, the selection follows
      {1000, 255, 2},  // clamped at 255, still before D there (never past its own position)
      {-1000, 0, 1},   // clamped at 0, never before A at 0
  };
  for (const cCase& c : cases) {
    cFixture f;
    f.Colors({{0, 0xA, 0}, {100, 0xB, 0}, {150, 0xC, 0}, {255, 0xD, 0}});
    ASSERT_TRUE(f.e.Press(81, 50));  // B's hit box centre 12 + 176 x 100 / 255 = 81
    ASSERT_EQ(f.e.colorIndex, 1u);
    EXPECT_EQ(f.e.Drag(c.x, 50), GradationEdit::kStopMoved) << c.x;
    EXPECT_EQ(f.e.colorIndex, c.index) << c.x;
    EXPECT_EQ(f.g.ColorPoints[c.index].Color, 0xBu) << c.x;
    EXPECT_EQ(f.g.ColorPoints[c.index].Position, c.position) << c.x;
  }
}

TEST(GradationEditModel, TearOffAndPutBackKeepColourAndKind) {
  cFixture f;
  f.Colors({{0, 0xA, 0}, {100, 0x123456, 1}, {255, 0xD, 0}});
  ASSERT_TRUE(f.e.Press(81, 50));
  EXPECT_EQ(f.e.Drag(90, 100), GradationEdit::kStopTornOff);
  EXPECT_EQ(f.g.ColorPoints.size(), 2u);
  EXPECT_EQ(f.e.colorIndex, kNone);
  EXPECT_EQ(f.e.Drag(92, 120), GradationEdit::kNoCode);  // still outside
  // Back in at dx = 11: 100 + 11 x 255 / 176 = 115.
  EXPECT_EQ(f.e.Drag(92, 50), GradationEdit::kStopPutBack);
  ASSERT_EQ(f.g.ColorPoints.size(), 3u);
  EXPECT_EQ(f.g.ColorPoints[1], (cGradation::cColorStop{115, 0x123456, 1}));
  EXPECT_EQ(f.e.colorIndex, 1u);
  // Out again and released outside: it stays removed.
  EXPECT_EQ(f.e.Drag(92, -5), GradationEdit::kStopTornOff);
  f.e.Release(92, -5);
  EXPECT_EQ(f.g.ColorPoints.size(), 2u);
  EXPECT_FALSE(f.e.dragging);
}

TEST(GradationEditModel, TheOnlyStopMovesInsteadOfTearingOff) {
  cFixture f;
  f.Colors({{100, 0xB, 0}});
  f.g.AlphaPoints = {{50, 200}};
  ASSERT_TRUE(f.e.Press(81, 50));
  EXPECT_EQ(f.e.Drag(116, 200), GradationEdit::kStopMoved);
  EXPECT_EQ(f.g.ColorPoints.size(), 1u);
  EXPECT_EQ(f.g.ColorPoints[0].Position, 150);
  // The sole alpha stop likewise: top strip, hit rows 4..15, centre 12 + 176 x 50 / 255 = 46.
  ASSERT_TRUE(f.e.Press(46, 8));
  EXPECT_EQ(f.e.selection, GradationEdit::kSelectAlpha);
  EXPECT_EQ(f.e.Drag(46 + 35, -40), GradationEdit::kStopMoved);
  EXPECT_EQ(f.g.AlphaPoints.size(), 1u);
  EXPECT_EQ(f.g.AlphaPoints[0], (cGradation::cAlphaStop{100, 200}));
}

TEST(GradationEditModel, TopStripWithoutAlphaStopsDoesNothing) {
  cFixture f;
  f.g.AlphaPoints.clear();
  EXPECT_FALSE(f.e.Press(100, 8));
  EXPECT_TRUE(f.g.AlphaPoints.empty());
  // The bottom strip still adds colour stops.
  EXPECT_TRUE(f.e.Press(100, 58));
  EXPECT_EQ(f.g.ColorPoints.size(), 3u);
}

TEST(GradationEditModel, TopPressAddsAnAlphaStopWithTheCurrentAlpha) {
  cFixture f;
  f.e.currentColor = 0x40FFFFFF;
  ASSERT_TRUE(f.e.Press(100, 2));  // above the hit rows: a new stop at 127
  ASSERT_EQ(f.g.AlphaPoints.size(), 2u);
  EXPECT_EQ(f.g.AlphaPoints[1], (cGradation::cAlphaStop{127, 0x40}));
  EXPECT_EQ(f.e.alphaIndex, 1u);
}

TEST(GradationEditModel, AControlTwoMarkersWideDragsWithoutMoving) {
  cFixture f(20);
  EXPECT_EQ(f.e.bar.left, f.e.bar.right);  // no bar at all
  ASSERT_TRUE(f.e.Press(10, 50));          // the stop at 0, hit box 4..15
  EXPECT_EQ(f.e.Drag(15, 50), GradationEdit::kStopMoved);
  EXPECT_EQ(f.g.ColorPoints[0].Position, 0);
  EXPECT_EQ(f.g.ColorPoints.size(), 2u);
}

TEST(GradationEditModel, SetColorWritesTheSelectedStop) {
  cFixture f;
  ASSERT_TRUE(f.e.Press(188, 50));  // the stop at 255
  f.e.SetColor(0x7F102030, 2);
  EXPECT_EQ(f.g.ColorPoints[1], (cGradation::cColorStop{255, 0x102030, 2}));
  ASSERT_TRUE(f.e.Press(12, 8));  // the alpha stop at 0
  f.e.SetColor(0x33000000, 0);
  EXPECT_EQ(f.g.AlphaPoints[0].Alpha, 0x33);
  EXPECT_EQ(f.g.ColorPoints[1].Color, 0x102030u);
}

TEST(GradationPanelModel, ReverseSwapsEndsAndTheSelectionFollowsItsStop) {
  cFixture f;
  f.Colors({{0, 0xA, 0}, {128, 0xB, 0}, {128, 0xC, 0}, {255, 0xD, 0}});
  f.g.AlphaPoints = {{0, 10}, {128, 20}, {255, 30}};
  f.e.selection = GradationEdit::kSelectColor;
  f.e.colorIndex = 0;  // A
  f.e.alphaIndex = 2;  // alpha 30
  GradationPanelModel::Reverse(f.g, f.e);
  const std::vector<cGradation::cColorStop> colors = {{0, 0xD, 0}, {127, 0xB, 0}, {127, 0xC, 0}, {255, 0xA, 0}};
  EXPECT_EQ(f.g.ColorPoints, colors);
  const std::vector<cGradation::cAlphaStop> alphas = {{0, 30}, {127, 20}, {255, 10}};
  EXPECT_EQ(f.g.AlphaPoints, alphas);
  EXPECT_EQ(f.e.colorIndex, 3u);
  EXPECT_EQ(f.e.alphaIndex, 0u);
}

TEST(GradationPanelModel, TypingTwoHundredMovesOneStopThreeTimes) {
  cFixture f;
  f.Colors({{0, 0xA, 0}, {10, 0xB, 0}, {100, 0xC, 0}, {255, 0xD, 0}});
  f.e.selection = GradationEdit::kSelectColor;
  f.e.colorIndex = 2;
  for (std::uint8_t typed : {2, 20, 200}) {
    ASSERT_TRUE(GradationPanelModel::MoveSelectedStop(f.e, typed));
    ASSERT_LT(f.e.colorIndex, f.g.ColorPoints.size());
    EXPECT_EQ(f.g.ColorPoints[f.e.colorIndex].Color, 0xCu) << int(typed);
    EXPECT_EQ(f.g.ColorPoints[f.e.colorIndex].Position, typed);
  }
  EXPECT_EQ(f.e.colorIndex, 2u);
  f.e.selection = GradationEdit::kSelectNone;
  EXPECT_FALSE(GradationPanelModel::MoveSelectedStop(f.e, 5));
}

}  // namespace
