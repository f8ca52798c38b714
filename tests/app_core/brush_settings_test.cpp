/*
 * Fills a brush with distinctive values, copies it with CopyBrushSettings and checks that the
 * target holds the same settings and pen pointer but has picture memory of its own.
 */
#include <gtest/gtest.h>

#include "settings/brush_settings.h"

using Morlaven::cImageBrush;

TEST(BrushSettings, CopyTakesEverySetting) {
  Morlaven::cPenRecord pen;
  cImageBrush source(&pen);
  source.Color = 0xFF112233u;
  source.Diameter = 41;
  source.SoftnessPercent = 30;
  source.Angle = 45;
  source.Distance = 60;
  source.BrushType = 1;
  source.SizeEnable = 1;
  source.SizeMethod = 0;
  source.FlipX = 1;
  source.BrushName = u"Chalk";
  source.brushImages.resize(2);
  source.brushImages[1].picture.Create32(3, 2);
  source.brushImages[1].enabled = 0;

  cImageBrush target;
  cImageBrush& result = CopyBrushSettings(target, source);
  EXPECT_EQ(&result, &target);
  EXPECT_EQ(target.Color, 0xFF112233u);
  EXPECT_EQ(target.Diameter, 41);
  EXPECT_EQ(target.SoftnessPercent, 30);
  EXPECT_EQ(target.Angle, 45);
  EXPECT_EQ(target.Distance, 60);
  EXPECT_EQ(target.BrushType, 1);
  EXPECT_EQ(target.SizeEnable, 1);
  EXPECT_EQ(target.SizeMethod, 0);
  EXPECT_EQ(target.FlipX, 1);
  EXPECT_EQ(target.BrushName, u"Chalk");
  EXPECT_EQ(target.penState, &pen);
  // The size is asserted, not just expected, because element 1 is read next.
  ASSERT_EQ(target.brushImages.size(), 2u);
  EXPECT_EQ(target.brushImages[1].enabled, 0);
  // The width comes from Create32(3, 2) on the source, so the picture's dimensions travel with the
  // copy.
  EXPECT_EQ(target.brushImages[1].picture.width, 3);
  // The pictures are the target's own.
  EXPECT_NE(target.brushImages[1].picture.Row(0), source.brushImages[1].picture.Row(0));
  // Source and target may be the same brush; the call still returns that brush.
  EXPECT_EQ(&CopyBrushSettings(target, target), &target);
}
