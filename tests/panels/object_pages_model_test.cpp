// The object, transform, polygon, rectangle, stroke and font pages' arithmetic:
// what a row shows for a value and what a typed value sends. Expected values are
// worked by hand from the degrees, percentages and rates the rows show.
#include <gtest/gtest.h>

#include <cmath>

#include "document/shape.h"
#include "panels/tool/object_pages_model.h"
#include "raster/font_style.h"

namespace {

using namespace ObjectPages;
using Morlaven::cMvStockShape;
using Morlaven::cMvTransform;

constexpr float kPi = 3.14159265358979f;

TEST(TransformRows, PlacementsShowWholeDegreesAndPercentages) {
  struct Case {
    float angle, scaleX, scaleY, skewX, skewY;
    int rotation, sx, sy, shx, shy;
  };
  const Case cases[] = {
      {kPi, 1.0f, 1.0f, 0.0f, 0.0f, 180, 100, 100, 0, 0},
      {0.0f, 1.0f, 6.0f, 1.0f, -1.0f, 0, 100, 500, 45, -45},
      {kPi / 2, -0.5f, 1.5f, 0.0f, 0.0f, 90, -50, 150, 0, 0},
      // Beyond the boxes' ranges the values stop at their ends.
      {0.0f, -9.0f, 0.004f, 100.0f, 0.0f, 0, -500, 0, 45, 0},
  };
  for (const Case& c : cases) {
    cMvTransform t;
    t.angle = c.angle;
    t.scale = {c.scaleX, c.scaleY};
    t.skew = {c.skewX, c.skewY};
    t.position = {12, -7};
    const cTransformShown s = ShowTransform(&t);
    EXPECT_EQ(s.rotation, c.rotation) << c.angle;
    EXPECT_EQ(s.scaleX, c.sx);
    EXPECT_EQ(s.scaleY, c.sy);
    EXPECT_EQ(s.shearX, c.shx);
    EXPECT_EQ(s.shearY, c.shy);
    EXPECT_EQ(s.x, 12);
    EXPECT_EQ(s.y, -7);
  }
  const cTransformShown none = ShowTransform(nullptr);
  EXPECT_EQ(none.scaleX, 100);
  EXPECT_EQ(none.scaleY, 100);
  EXPECT_EQ(none.rotation, 0);
  EXPECT_EQ(none.shearX, 0);
  EXPECT_EQ(none.x, 0);
}

TEST(TransformRows, TypedValuesSendTheirPlacementTypes) {
  struct Case {
    std::int32_t box, value, type;
    float x;
  };
  const Case cases[] = {
      {kBoxX, 30, 0, 30.0f},           {kBoxY, -4, 1, -4.0f},
      {kBoxRotation, 90, 2, kPi / 2},  {kBoxRotation, -180, 2, -kPi},
      {kBoxScaleX, 150, 3, 1.5f},      {kBoxScaleY, -20, 4, -0.2f},
      {kBoxShearX, 45, 5, 1.0f},       {kBoxShearY, -45, 6, -1.0f},
      {kBoxShearX, 0, 5, 0.0f},
  };
  for (const Case& c : cases) {
    const cPlacementValue v = PlacementOfBox(c.box, c.value);
    EXPECT_EQ(v.type, c.type) << c.box;
    EXPECT_EQ(v.value, c.value);
    EXPECT_NEAR(v.x, c.x, 1e-6f) << c.box << " " << c.value;
  }
  EXPECT_EQ(PlacementOfBox(kResetButton, 3).type, -1);
}

TEST(PolygonRows, CornersClampAndOnlyAStarHasASpokeRate) {
  cMvStockShape shape;
  shape.shapeKind = cMvStockShape::Star;
  shape.cornerCount = 40;
  shape.innerRatio = 0.375f;
  cPolygonShown s = ShowPolygon(shape);
  EXPECT_EQ(s.corners, 32);
  EXPECT_EQ(s.spokeRate, 37);  // the whole part of 37.5
  EXPECT_TRUE(s.spokeEnabled);
  shape.shapeKind = cMvStockShape::RegularPolygon;
  shape.cornerCount = 1;
  shape.innerRatio = 2.0f;
  s = ShowPolygon(shape);
  EXPECT_EQ(s.corners, 3);
  EXPECT_EQ(s.spokeRate, 100);
  EXPECT_FALSE(s.spokeEnabled);
}

TEST(RectangleRows, RoundnessKeepsItsNumberAcrossTheModes) {
  // 20.0 % switched to whole numbers shows 20 in 1..100.
  cRoundnessMode m = RoundnessMode(false, 20.0f);
  EXPECT_EQ(m.decimals, 0);
  EXPECT_EQ(m.step, 1.0f);
  EXPECT_EQ(m.min, 1.0f);
  EXPECT_EQ(m.max, 100.0f);
  EXPECT_EQ(m.value, 20.0f);
  // Back in percent a value over the range stops at 99.9.
  m = RoundnessMode(true, 100.0f);
  EXPECT_EQ(m.decimals, 1);
  EXPECT_EQ(m.step, 0.5f);
  EXPECT_EQ(m.max, 99.9f);
  EXPECT_EQ(m.value, 99.9f);
  EXPECT_EQ(RoundnessMode(true, 0.2f).value, 1.0f);
  EXPECT_EQ(RoundnessMode(false, 0.2f).value, 1.0f);
  EXPECT_EQ(RoundnessMode(false, 250.0f).value, 100.0f);
}

TEST(StrokeRows, CapsByDataAndWidthsByWholePart) {
  // The list's data values, in list order; a value not in the list is the first row.
  const std::pair<std::int32_t, std::int32_t> caps[] = {{0, 0},  {3, 3},  {16, 4}, {17, 5}, {21, 9},
                                                        {5, 0},  {22, 0}, {-1, 0}};
  for (auto [cap, index] : caps) EXPECT_EQ(CapIndexOf(cap), index) << cap;
  EXPECT_EQ(ShownStrokeWidth(0.6f), 1);
  EXPECT_EQ(ShownStrokeWidth(7.9f), 7);
  EXPECT_EQ(ShownStrokeWidth(250.0f), 100);
  EXPECT_EQ(ShownStrokeWidth(std::nanf("")), 1);
  EXPECT_EQ(IndexRow(4, 5), 4);
  EXPECT_EQ(IndexRow(5, 5), 0);
  EXPECT_EQ(IndexRow(-2, 3), 0);
}

TEST(FontRows, SizeKeepsTheWidthRateAndStaysInRange) {
  struct Case {
    float height, width;
    std::int32_t n;
    float newHeight, newWidth;
  };
  const Case cases[] = {
      {40, 20, 12, 12, 6},       // rate 50 % kept
      {40, 20, 5000, 1000, 500}, // typed 5000 stores 1000
      {40, 20, 0, 1, 0.5f},      // typed 0 stores 1
      {20, 20, 100, 100, 100},
      {0, 30, 12, 12, 12},       // no height: no rate to keep, 100 %
  };
  for (const Case& c : cases) {
    cFontStyle style;
    style.Size = c.height;
    style.Width = c.width;
    ApplyFontSize(style, c.n);
    EXPECT_EQ(style.Size, c.newHeight) << c.n;
    EXPECT_EQ(style.Width, c.newWidth) << c.n;
    EXPECT_FALSE(std::isnan(style.Width));
  }
}

TEST(FontRows, WidthRateStoresAWidthAndShowsItsRate) {
  cFontStyle style;
  style.Size = 40;
  style.Width = 40;
  ApplyWidthRate(style, 50);
  EXPECT_EQ(style.Width, 20.0f);
  EXPECT_EQ(ShownWidthRate(style), 50.0f);
  ApplyWidthRate(style, 5000);  // limited to 1000 %
  EXPECT_EQ(style.Width, 400.0f);
  style.Size = 0;
  EXPECT_EQ(ShownWidthRate(style), 100.0f);
  style.Size = 10;
  style.Width = 100000;
  EXPECT_EQ(ShownWidthRate(style), 999.9f);
  EXPECT_EQ(LeadingOf(5000), 1000);
  EXPECT_EQ(LeadingOf(-5000), -1000);
  EXPECT_EQ(LeadingOf(12), 12);
}

TEST(FontList, EachFaceOnceWithoutVerticalRasterOrDeviceFaces) {
  // The enumeration's answers: face, full name, font type, metric flags.
  struct Answer {
    const char16_t* face;
    const char16_t* full;
    std::uint32_t type, flags;
    bool listed;
  };
  constexpr std::uint32_t tt = cFontListBuilder::kTrueType, raster = cFontListBuilder::kRasterType;
  const Answer answers[] = {
      {u"Sans", u"Sans Regular", tt, 0, true},
      {u"Sans", u"Sans Regular", tt, 0, false},        // the same face for another charset
      {u"SANS", u"SANS", tt, 0, false},                // letters compared without case
      {u"@Sans", u"@Sans Regular", tt, 0, false},      // vertical variant
      {u"Mincho", u"@Mincho", tt, 0, false},           // full name marks it vertical
      {u"System", u"System", raster, 0, false},        // raster
      {u"Courier", u"Courier", raster | tt, 0, false},
      {u"Printer", u"Printer", 2, 0, false},           // a device face, no outlines
      {u"Serif PS", u"Serif PS", 0, cFontListBuilder::kPsOpenType, true},
      {u"Mono", u"Mono", tt | cFontListBuilder::kTtOpenType, 0, true},
      {u"Sans\u00e9", u"x", tt, 0, true},              // only A..Z fold: another face
      {u"", u"", tt, 0, false},
  };
  cFontListBuilder builder;
  for (const Answer& a : answers)
    EXPECT_EQ(builder.Add(a.face, a.full, a.type, a.flags), a.listed) << std::string(a.face, a.face + 0);
  const std::vector<std::u16string> expected = {u"Sans", u"Serif PS", u"Mono", u"Sans\u00e9"};
  EXPECT_EQ(builder.Faces(), expected);
}

TEST(FontList, FacesAreCutAt31Characters) {
  cFontListBuilder builder;
  const std::u16string longFace(40, u'F');
  EXPECT_TRUE(builder.Add(longFace, longFace, cFontListBuilder::kTrueType, 0));
  ASSERT_EQ(builder.Faces().size(), 1u);
  EXPECT_EQ(builder.Faces()[0], std::u16string(31, u'F'));
  // A face whose first 31 characters match is the same face.
  EXPECT_FALSE(builder.Add(std::u16string(35, u'F'), u"x", cFontListBuilder::kTrueType, 0));
}

}  // namespace
