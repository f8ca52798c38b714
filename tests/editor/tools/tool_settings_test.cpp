// The region and fill tools' values in the settings' Tool block: read as the
// file has them, wrong ones ignored, and written back so that they read the same.
#include <gtest/gtest.h>

#include <string>

#include "editor/tools/fill_tools.h"
#include "editor/tools/region_tool.h"
#include "foundation/asl.h"

namespace {

// Parses small settings texts and passes their Tool block to the region, flood fill and gradation
// tools, then checks the values the tools hold. The last test goes the other way: it writes into a
// parsed block and reads it back with fresh tools. The region shape is kept in the shared
// ToolVariants() and not in the tool, so each test holds a guard that sets it back to 1, even when
// an ASSERT returns early.
struct cVariantsGuard {
  ~cVariantsGuard() { ToolVariants().regionShape = 1; }
};

// Tests assert this before they dereference the result of FindChild. The block belongs to the
// parsed file, which must outlive references to it.
bool ParseTool(AS::cLanguage& file, const char16_t* text) {
  if (!file.Parse(text, std::char_traits<char16_t>::length(text))) return false;
  return file.GetRoot().FindChild(u"Tool") != nullptr;
}

TEST(ToolBlockSettings, RegionAndFillValuesAreReadFromTheirKeys) {
  cVariantsGuard guard;
  AS::cLanguage file;
  ASSERT_TRUE(ParseTool(file,
                        u"S = { Tool = { FloodFillTolerance = 32, "
                        u"Region = { Shape = 4, Tolerance = 20, Color = -65536, ColorTolerance = 12, ModifyValue = 3, "
                        u"StrokeColor = -16711936, FillColor = -16776961, SelectionAnimation = false, "
                        u"SelectionVisibility = false }, "
                        u"Gradation = { BlendingMode = 5, Opacity = 128, GradationType = 2 } } }"));
  const ToolSettings::Node& tool = *file.GetRoot().FindChild(u"Tool");
  cRegionTool region;
  region.ReadSettings(tool);
  EXPECT_EQ(ToolVariants().regionShape, 4);
  EXPECT_EQ(region.m_tolerance, 20);
  // Colours are stored as signed decimals and compared as unsigned 32-bit values: -65536 is
  // 0xFFFF0000, and -16711936 below is 0xFF00FF00.
  EXPECT_EQ(region.m_rangeColor, 0xFFFF0000u);
  EXPECT_EQ(region.m_colorTolerance, 12);
  EXPECT_EQ(region.m_modifyValue, 3);
  EXPECT_EQ(region.m_strokeColor, 0xFF00FF00u);
  EXPECT_EQ(region.m_fillColor, 0xFF0000FFu);
  EXPECT_FALSE(region.m_selectionAnimation);
  EXPECT_FALSE(region.m_selectionVisible);
  cFloodFillTool flood;
  flood.ReadSettings(tool);
  // This value lies directly in the Tool block, while the region and gradation values have blocks
  // of their own.
  EXPECT_EQ(flood.m_tolerance, 32);
  cGradationFillTool gradation;
  gradation.ReadSettings(tool);
  EXPECT_EQ(gradation.m_blendMode, 5);
  EXPECT_EQ(gradation.m_opacity, 128);
  EXPECT_EQ(gradation.m_fill.Type, 2);
}

TEST(ToolBlockSettings, WrongValuesLeaveTheDefaults) {
  cVariantsGuard guard;
  AS::cLanguage file;
  ASSERT_TRUE(ParseTool(file,
                        u"S = { Tool = { FloodFillTolerance = 5000, "
                        u"Region = { Shape = 9, Tolerance = 0, Color = \"red\", ModifyValue = -2 }, "
                        u"Gradation = { BlendingMode = 31, Opacity = 256, GradationType = -1 } } }"));
  const ToolSettings::Node& tool = *file.GetRoot().FindChild(u"Tool");
  cRegionTool region;
  region.ReadSettings(tool);
  EXPECT_EQ(ToolVariants().regionShape, 1);
  // A wrong value is dropped and not moved to the nearest valid one: a tolerance of 0 leaves 8,
  // and 5000 for the flood fill leaves 16.
  EXPECT_EQ(region.m_tolerance, 8);
  EXPECT_EQ(region.m_rangeColor, 0xFF000000u);
  EXPECT_EQ(region.m_modifyValue, 1);
  cFloodFillTool flood;
  flood.ReadSettings(tool);
  EXPECT_EQ(flood.m_tolerance, 16);
  cGradationFillTool gradation;
  gradation.ReadSettings(tool);
  EXPECT_EQ(gradation.m_blendMode, 0);
  EXPECT_EQ(gradation.m_opacity, 255);
  EXPECT_EQ(gradation.m_fill.Type, 0);
}

TEST(ToolBlockSettings, WrittenValuesReadBackAndOtherKeysStay) {
  cVariantsGuard guard;
  AS::cLanguage file;
  ASSERT_TRUE(ParseTool(file, u"S = { Tool = { Region = { Kept = 7 }, Color = { Color0 = 1 } } }"));
  ToolSettings::Node& tool = *file.GetRoot().FindChild(u"Tool");
  cRegionTool region;
  region.m_tolerance = 300;
  // The top bit is set, so this colour is negative as a signed 32-bit number and checks that the
  // sign survives the round trip.
  region.m_fillColor = 0x80102030u;
  region.m_selectionVisible = false;
  ToolVariants().regionShape = 2;
  region.WriteSettings(tool);
  cFloodFillTool flood;
  // Zero is valid for the flood fill, unlike for the region tool, and must not come back as the
  // default 16.
  flood.m_tolerance = 0;
  flood.WriteSettings(tool);
  cGradationFillTool gradation;
  gradation.m_opacity = 7;
  gradation.m_fill.Type = 3;
  gradation.WriteSettings(tool);

  // The shared shape is changed after writing; otherwise the 2 left over from above would pass
  // without being read.
  ToolVariants().regionShape = 1;
  cRegionTool readRegion;
  readRegion.ReadSettings(tool);
  EXPECT_EQ(ToolVariants().regionShape, 2);
  EXPECT_EQ(readRegion.m_tolerance, 300);
  EXPECT_EQ(readRegion.m_fillColor, 0x80102030u);
  EXPECT_FALSE(readRegion.m_selectionVisible);
  cFloodFillTool readFlood;
  readFlood.ReadSettings(tool);
  EXPECT_EQ(readFlood.m_tolerance, 0);
  cGradationFillTool readGradation;
  readGradation.ReadSettings(tool);
  EXPECT_EQ(readGradation.m_opacity, 7);
  EXPECT_EQ(readGradation.m_fill.Type, 3);
  // Writing adds to the existing Region block instead of replacing it, and leaves the Color block
  // alone.
  EXPECT_EQ(tool.FindChild(u"Region")->FindChild(u"Kept")->GetInteger(), 7);
  EXPECT_EQ(tool.FindChild(u"Color")->FindChild(u"Color0")->GetInteger(), 1);
}

}  // namespace
