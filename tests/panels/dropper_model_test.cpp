// The dropper page's platform-free rules: the colour slot per tool, the eight-stop
// gradation from the chips and the colour tip's texts.
#include <gtest/gtest.h>

#include "panels/colour/dropper_model.h"
#include "resources/resource_ids.h"

namespace {

// The RGB text pads each number with spaces to three places and leaves alpha out. The hex text
// keeps six digits, leading zero included, and gives alpha in decimal after a tab: 0x80 becomes
// 128.
TEST(DropperModel, TipTextsFollowTheirFormats) {
  EXPECT_EQ(DropperModel::TipRgbText(0x80FF8000u), u"R:255, G:128, B:  0");
  EXPECT_EQ(DropperModel::TipHexText(0x80FF8000u), u"FF8000\tAlpha:128");
  EXPECT_EQ(DropperModel::TipRgbText(0x00000000u), u"R:  0, G:  0, B:  0");
  EXPECT_EQ(DropperModel::TipHexText(0xFF0A0B0Cu), u"0A0B0C\tAlpha:255");
}

TEST(DropperModel, GradationFromChipsKeepsTheTargetsType) {
  const std::array<std::uint32_t, 8> chips = {1, 2, 3, 4, 5, 6, 7, 8};
  Painter::cGradationFill made = DropperModel::MakeGradation(chips, u"Dropped Gradation");
  ASSERT_EQ(made.gradation.ColorPoints.size(), 8u);
  // Stops are 36 apart, but seven steps reach only 252, so the last is set to 255 to close the
  // range.
  const int positions[8] = {0, 36, 72, 108, 144, 180, 216, 255};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(made.gradation.ColorPoints[i].Position, positions[i]);
    EXPECT_EQ(made.gradation.ColorPoints[i].Color, chips[i]);
    EXPECT_EQ(made.gradation.ColorPoints[i].PointType, 0);
  }
  Painter::cGradationFill target;
  // A type set beforehand shows that the assignment brings over stops and name but leaves the
  // target's type.
  target.Type = 3;
  DropperModel::AssignKeepingType(target, made);
  EXPECT_EQ(target.Type, 3);
  EXPECT_EQ(target.gradation, made.gradation);
  EXPECT_EQ(std::u16string(target.Name.c_str()), u"Dropped Gradation");
}

TEST(DropperModel, SlotsByTool) {
  EXPECT_EQ(DropperModel::SlotForTool(ID_TOOL_ERASER), 1);
  for (std::int32_t t : {ID_TOOL_FLOOD_FILL, ID_TOOL_SPRAY, ID_TOOL_TEXT, ID_TOOL_BRUSH, ID_TOOL_LINE})
    EXPECT_EQ(DropperModel::SlotForTool(t), 0) << t;
  // Tools without a rule of their own, and the id 0, fall to slot 2.
  for (std::int32_t t : {ID_TOOL_SELECT, ID_TOOL_GRADATION_FILL, 0}) EXPECT_EQ(DropperModel::SlotForTool(t), 2) << t;
}

}  // namespace
