// The painting tools' sub-blocks of the settings' Tool block: read into the
// tools, brought into range, written back beside the block's other keys.
#include <gtest/gtest.h>

#include <string>

#include "editor/tools/paint_tool_settings.h"
#include "editor/tools/paint_tools.h"

namespace {

using Node = AS::cLanguage::cNode;

// One fresh set of the five tools that the settings are read into and written from. Set() fills
// the set by position with pointers to the members, so their order follows its fields and the
// cTools must outlive the set.
struct cTools {
  cSprayTool spray;
  cCloneBrushTool clone;
  cRestoreTool restore;
  cEnhanceTool enhance;
  cShapeTool shape;
  cPaintToolSet Set() { return {&spray, &clone, &restore, &enhance, &shape}; }
};

class PaintToolSettings : public ::testing::Test {
 protected:
  // The variants are one shared object that reading a Shape block also changes. Without the reset,
  // a kind read by one test would reach the shape tool's activation in the next.
  void SetUp() override { ToolVariants() = {}; }
  void TearDown() override { ToolVariants() = {}; }
  // The kept block's document: its root is the Tool block.
  static void Parse(AS::cLanguage& doc, const std::u16string& keys) {
    const std::u16string text = u"Tool = { " + keys + u" }";
    // A failure here ends only this helper, not the test that called it. ASSERT also needs a void
    // function, which is why the document is filled through a reference.
    ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  }
  // Goes down one name at a time. A missing name makes the node null and it stays null for the
  // rest of the path; an empty path gives the root.
  static const Node* Find(const Node& root, std::initializer_list<const char16_t*> path) {
    const Node* node = &root;
    for (const char16_t* name : path) node = node ? node->FindChild(name) : nullptr;
    return node;
  }
  // Counts direct children only. Find returns a single node, so it could not show that a key was
  // written twice.
  static int Count(const Node& node, const char16_t* name) {
    int n = 0;
    for (std::size_t i = 0; i < node.GetChildCount(); ++i) n += node.GetChild(i)->GetName() == name;
    return n;
  }
};

TEST_F(PaintToolSettings, EverySubBlockGoesIntoItsTool) {
  AS::cLanguage doc;
  // Colours are stored as signed 32-bit decimals of 0xAARRGGBB: -65536 is 0xFFFF0000, opaque red,
  // and -256 is 0xFFFFFF00, opaque yellow.
  Parse(doc,
        u"Spray = { Color = -65536, Diameter = 33, SoftnessPercent = 40, Antialiasing = true },"
        u" Clone = { Advanced = true, Color = -16711936, Diameter = 21, SoftnessPercent = 7, Distance = 60 },"
        u" Restore = { Color = -1, Diameter = 12, SoftnessPercent = 3 },"
        u" Enhance = { Color = -256, Diameter = 44, SoftnessPercent = 9 },"
        u" Shape = { ObjectMode = false, Shape = 4, Stroked = true, Filled = false,"
        u"   Rect = { Roundness = \"3.5,4.25\" }, Polygon = { CornerCount = 7, SpokeRate = 0.25 },"
        u"   Fill = { Color = -16776961 }, Stroke = { Color = -8355712, Width = 2.5, Join = 2, Cap = 1 } }");
  cTools t;
  // The Enhance block has no Distance key, so a start value other than 25 shows that the reading
  // itself sets 25.
  t.enhance.Brush().Distance = 40;
  ReadPaintToolSettings(doc, t.Set());
  EXPECT_EQ(t.spray.spray.color, 0xFFFF0000u);
  EXPECT_EQ(t.spray.spray.size, 33);
  EXPECT_EQ(t.spray.spray.softness, 40);
  EXPECT_EQ(t.spray.spray.subPixel, 1);
  EXPECT_TRUE(t.clone.advanced);
  EXPECT_EQ(t.clone.Brush().Color, 0xFF00FF00u);
  EXPECT_EQ(t.clone.Brush().Diameter, 21);
  EXPECT_EQ(t.clone.Brush().SoftnessPercent, 7);
  EXPECT_EQ(t.clone.Brush().Distance, 60);
  EXPECT_EQ(t.restore.Brush().Diameter, 12);
  EXPECT_EQ(t.restore.Brush().SoftnessPercent, 3);
  EXPECT_EQ(t.enhance.Brush().Color, 0xFFFFFF00u);
  EXPECT_EQ(t.enhance.Brush().Diameter, 44);
  EXPECT_EQ(t.enhance.Brush().Distance, 25) << "the enhance brush's distance is always 25";
  EXPECT_FALSE(t.shape.objectMode);
  EXPECT_EQ(t.shape.shapeTemplate.shapeKind, 4);
  EXPECT_EQ(ToolVariants().shapeKind, 4) << "activation takes the kind from the variants";
  EXPECT_EQ(t.shape.shapeTemplate.strokeEnabled, 1);
  EXPECT_EQ(t.shape.shapeTemplate.fillEnabled, 0);
  // Roundness is one string holding both radii, x before y. The fractions used in this test are
  // exact in binary, so plain equality is enough.
  EXPECT_EQ(t.shape.shapeTemplate.cornerRadius.x, 3.5f);
  EXPECT_EQ(t.shape.shapeTemplate.cornerRadius.y, 4.25f);
  EXPECT_EQ(t.shape.polygonSides, 7);
  EXPECT_EQ(ToolVariants().polygonCorners, 7);
  EXPECT_EQ(t.shape.shapeTemplate.innerRatio, 0.25f);
  EXPECT_EQ(t.shape.shapeTemplate.fill.color, 0xFF0000FFu);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.color, 0xFF808080u);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.width, 2.5f);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.join, 2);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.endCap, 1);
  // The brushes' tips follow the sizes read.
  EXPECT_FALSE(t.clone.Brush().Tip().IsEmpty());
  EXPECT_GE(t.clone.Brush().TipWidth(), 21);
  // The activation keeps what was read.
  t.shape.Activate();
  // This holds only because the reading stored the kind both in the tool and in the variants, from
  // which the activation takes it again.
  EXPECT_EQ(t.shape.shapeTemplate.shapeKind, 4);
}

// Sizes, softness, distance and corner count are clamped: 2000000000 becomes 1000, 0 and -7 become
// 1, softness -4 becomes 0. The shape kind, spoke rate and stroke values out of range are dropped,
// and the tool keeps what it had.
TEST_F(PaintToolSettings, DamagedValuesAreBroughtIntoRangeOrLeftOut) {
  AS::cLanguage doc;
  Parse(doc,
        u"Spray = { Diameter = 2000000000, SoftnessPercent = -4, Color = \"red\" },"
        u" Clone = { Diameter = 0, Distance = -1 }, Enhance = { Diameter = -7 },"
        u" Shape = { Shape = 9, Polygon = { CornerCount = 100000, SpokeRate = 7.0 },"
        u"   Stroke = { Width = -1.0, Join = 5, Cap = 12 } }");
  cTools t;
  // Taken before the reading, so the checks for dropped values do not depend on what the defaults
  // are.
  const Morlaven::cMvStockShape before = t.shape.shapeTemplate;
  ReadPaintToolSettings(doc, t.Set());
  EXPECT_EQ(t.spray.spray.size, 1000);
  EXPECT_EQ(t.spray.spray.softness, 0);
  EXPECT_EQ(t.spray.spray.color, 0xFF000000u) << "a colour of the wrong kind is not taken";
  EXPECT_EQ(t.clone.Brush().Diameter, 1);
  EXPECT_EQ(t.clone.Brush().Distance, 1);
  EXPECT_EQ(t.enhance.Brush().Diameter, 1);
  EXPECT_EQ(t.shape.shapeTemplate.shapeKind, before.shapeKind);
  EXPECT_EQ(t.shape.polygonSides, 1000);
  EXPECT_EQ(t.shape.shapeTemplate.innerRatio, before.innerRatio);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.width, before.stroke.width);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.join, before.stroke.join);
  EXPECT_EQ(t.shape.shapeTemplate.stroke.endCap, before.stroke.endCap);
}

TEST_F(PaintToolSettings, WritingReplacesTheToolsKeysAndKeepsTheRestOfTheBlock) {
  AS::cLanguage kept;
  Parse(kept, u"FloodFillTolerance = 32, Spray = { Diameter = 9, Pattern = 3 }, Region = { Tolerance = 5 }");
  cTools t;
  t.spray.spray.size = 77;
  t.clone.Brush().Diameter = 31;
  // Not a value that may be kept: writing puts the tool itself back to 25, as the check after it
  // shows.
  t.enhance.Brush().Distance = 90;
  t.shape.shapeTemplate.stroke.width = 4.5f;
  t.shape.shapeTemplate.cornerRadius = {1.5f, 2.0f};
  t.shape.objectMode = false;
  WritePaintToolSettings(kept, t.Set());
  const Node& root = kept.GetRoot();
  EXPECT_EQ(Count(root, u"Spray"), 1) << "no second Spray block";
  EXPECT_EQ(Find(root, {u"Spray", u"Diameter"})->GetInteger(), 77);
  EXPECT_EQ(Count(*Find(root, {u"Spray"}), u"Diameter"), 1);
  EXPECT_EQ(Find(root, {u"Spray", u"Pattern"})->GetInteger(), 3) << "a key this program does not write stays";
  EXPECT_EQ(Find(root, {u"FloodFillTolerance"})->GetInteger(), 32);
  EXPECT_EQ(Find(root, {u"Region", u"Tolerance"})->GetInteger(), 5);
  EXPECT_EQ(Find(root, {u"Enhance", u"Diameter"})->GetInteger(), t.enhance.Brush().Diameter);
  EXPECT_EQ(t.enhance.Brush().Distance, 25);

  // What was written reads back into fresh tools.
  cTools again;
  // The round trip starts from new tools, so 77, 31 and the other changed values can only have
  // come from the written block.
  ReadPaintToolSettings(kept, again.Set());
  EXPECT_EQ(again.spray.spray.size, 77);
  EXPECT_EQ(again.clone.Brush().Diameter, 31);
  EXPECT_EQ(again.shape.shapeTemplate.stroke.width, 4.5f);
  EXPECT_EQ(again.shape.shapeTemplate.cornerRadius.x, 1.5f);
  EXPECT_EQ(again.shape.shapeTemplate.cornerRadius.y, 2.0f);
  EXPECT_FALSE(again.shape.objectMode);
}

}  // namespace
