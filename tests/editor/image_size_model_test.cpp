// The arithmetic of the Image Size and Canvas Size dialogs, checked against the
// numbers the dialogs are described with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "doc_fixture.h"
#include "editor/image_size_model.h"
#include "foundation/path.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

TEST(ImageSizeModel, ValuesInEachUnitBecomePixelsTruncated) {
  struct Case {
    float value;
    std::int32_t unit, ppi, reference, pixels;
  } cases[] = {
      {800.0f, kSizeUnitPixels, 96, 800, 800},
      {21.0f, kSizeUnitCentimetres, 300, 0, 2480},   // A4: 300 x 21 / 2.54 = 2480.3
      {29.7f, kSizeUnitCentimetres, 300, 0, 3507},   // 3507.9 truncated
      {8.33f, kSizeUnitInches, 96, 0, 799},          // 799.68 truncated
      {2.0f, kSizeUnitInches, 150, 0, 300},
      {50.0f, kSizeUnitPercent, 96, 800, 400},
      {50.0f, kSizeUnitPercent, 96, 601, 300},       // 300.5 truncated
      {1.0f, kSizeUnitCentimetres, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SizeValueToPixels(c.value, c.unit, c.ppi, c.reference), c.pixels) << c.value << " unit " << c.unit;
}

TEST(ImageSizeModel, FieldsShowThePixelSizeInTheUnitWithItsRange) {
  struct Case {
    std::int32_t pixels, unit, ppi, reference;
    // Both limits are in the field's own unit. The maximum is the 10000-pixel limit converted:
    // 104.17 inches at 96 ppi, or 1250 % of an 800-pixel side. The minimum is 1 for pixels and a
    // flat 0.001 for the other units, not one pixel converted.
    float value, min, max;
    std::int32_t decimals;
  } cases[] = {
      {800, kSizeUnitPixels, 96, 800, 800.0f, 1.0f, 10000.0f, 0},
      {800, kSizeUnitInches, 96, 800, 800.0f / 96.0f, 0.001f, 10000.0f / 96.0f, 2},  // shows 8.33
      {600, kSizeUnitInches, 96, 600, 6.25f, 0.001f, 10000.0f / 96.0f, 2},
      {600, kSizeUnitCentimetres, 96, 600, 600.0f * 2.54f / 96.0f, 0.001f, 25400.0f / 96.0f, 2},
      {400, kSizeUnitPercent, 96, 800, 50.0f, 0.001f, 1000000.0f / 800.0f, 2},
      {100, kSizeUnitInches, 0, 100, 100.0f, 0.001f, 10000.0f, 2},  // a zero resolution counts as 1
      {20000, kSizeUnitPixels, 96, 800, 10000.0f, 1.0f, 10000.0f, 0},  // clamped into the range
  };
  for (const Case& c : cases) {
    const cSizeField f = SizeFieldForPixels(c.pixels, c.unit, c.ppi, c.reference);
    EXPECT_FLOAT_EQ(f.value, c.value) << c.pixels << " unit " << c.unit;
    EXPECT_FLOAT_EQ(f.min, c.min);
    EXPECT_FLOAT_EQ(f.max, c.max);
    EXPECT_EQ(f.decimals, c.decimals);
  }
  // Inches and back: the pixel size stays the truth.
  const cSizeField inches = SizeFieldForPixels(800, kSizeUnitInches, 96, 800);
  // The text loses precision the field still holds: reading 8.33 back at 96 ppi gives 799.68,
  // which truncates to 799. The pixel count therefore has to be kept, not derived again from what
  // is shown.
  char shown[32];
  std::snprintf(shown, sizeof(shown), "%0.2f", double(inches.value));
  EXPECT_STREQ(shown, "8.33");
}

TEST(ImageSizeModel, KeepAspectFollowsTheReferenceRatio) {
  EXPECT_EQ(KeepAspectPixels(100, 800, 600), 75);
  // Editing the height swaps the two references: 75 * 800 / 600 = 100.
  EXPECT_EQ(KeepAspectPixels(75, 600, 800), 100);
  EXPECT_EQ(KeepAspectPixels(101, 800, 600), 75);  // 75.75, integer arithmetic
  // A zero reference gives no ratio, so the value comes back unchanged instead of being divided by
  // zero.
  EXPECT_EQ(KeepAspectPixels(100, 0, 600), 100);
  EXPECT_FLOAT_EQ(KeepAspectShown(100.0f, kSizeUnitPixels, 800, 600), 75.0f);
  // A percentage is relative to each side's own reference, so both fields show the same number
  // whatever the ratio.
  EXPECT_FLOAT_EQ(KeepAspectShown(50.0f, kSizeUnitPercent, 800, 600), 50.0f);
  // 50 % of 800 x 600 in the width gives 400 x 300 pixels.
  EXPECT_EQ(SizeValueToPixels(50.0f, kSizeUnitPercent, 96, 800), 400);
  EXPECT_EQ(KeepAspectPixels(400, 800, 600), 300);
}

// Unlike the size conversion, both directions round to the nearest whole number: 37.80 becomes 38
// and 299.72 becomes 300.
TEST(ImageSizeModel, ResolutionPerCentimetreIsThePpiOver254) {
  EXPECT_EQ(ResolutionFieldFromPpi(96, kResolutionPerCentimetre), 38);    // 37.80
  EXPECT_EQ(ResolutionFieldFromPpi(300, kResolutionPerCentimetre), 118);  // 118.11
  EXPECT_EQ(ResolutionFieldFromPpi(96, kResolutionPerInch), 96);
  EXPECT_EQ(ResolutionFieldFromPpi(0, kResolutionPerCentimetre), 1);
  EXPECT_EQ(PpiFromResolutionField(118, kResolutionPerCentimetre), 300);  // 299.72
  // The round trip is not exact: 96 ppi shows as 38, and 38 reads back as 97.
  EXPECT_EQ(PpiFromResolutionField(38, kResolutionPerCentimetre), 97);    // 96.52
  EXPECT_EQ(PpiFromResolutionField(394, kResolutionPerCentimetre), 1000); // 1000.76, clamped
  EXPECT_EQ(PpiFromResolutionField(300, kResolutionPerInch), 300);
  EXPECT_EQ(PpiFromResolutionField(5000, kResolutionPerInch), 1000);
  EXPECT_EQ(PpiFromResolutionField(-3, kResolutionPerInch), 0);
}

class ImageSizeText : public DocFixture {};

TEST_F(ImageSizeText, TheSizeLineAndThePresets) {
  Container::cWideString memory;
  // Four bytes per pixel make 1920000 bytes. The expected tail comes from the same formatter, so
  // this test does not pin its wording.
  FormatByteSize(800 * 600 * 4, memory);
  EXPECT_EQ(FormatImageSizeLine(800, 600), u"800 x 600 Pixels = " + std::u16string(memory.c_str()));

  // An assert, because the loop below indexes eight entries and must not run past a shorter table.
  ASSERT_EQ(kSizeCategoryCount, 8u);
  const std::int32_t order[8] = {IDS_DOC_SIZE_ICON,    IDS_DOC_SIZE_MONITOR,    IDS_DOC_SIZE_MOBILE,
                                 IDS_DOC_SIZE_VIDEO,   IDS_DOC_SIZE_ANDROID,    IDS_DOC_SIZE_IOS_IPHONE,
                                 IDS_DOC_SIZE_IOS_IPAD, IDS_DOC_SIZE_PAPER};
  const std::size_t counts[8] = {7, 34, 13, 17, 13, 11, 14, 3};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(kSizeCategories[i].textId, order[i]);
    EXPECT_EQ(kSizeCategories[i].count, counts[i]) << i;
    // Paper, the last category, is the only one measured in centimetres and at 300 ppi.
    EXPECT_EQ(kSizeCategories[i].ppi, i == 7 ? 300 : 96);
    EXPECT_EQ(kSizeCategories[i].unit, i == 7 ? kSizeUnitCentimetres : kSizeUnitPixels);
  }
  const cSizeCategory& monitor = kSizeCategories[1];
  EXPECT_EQ(FormatSizePreset(monitor, monitor.sizes[2]), u"800 x 600");
  EXPECT_EQ(FormatSizePreset(monitor, monitor.sizes[33]), u"2560 x 1600");
  const cSizeCategory& paper = kSizeCategories[7];
  EXPECT_EQ(FormatSizePreset(paper, paper.sizes[0]), u"A4");
  EXPECT_EQ(FormatSizePreset(paper, paper.sizes[2]), u"A6");
  // With 0 as its last member the preset has no name to show, so its sides are printed, with two
  // decimals for centimetres where pixel presets have none.
  const cSizePreset unnamed{14.8f, 21.0f, 0};
  EXPECT_EQ(FormatSizePreset(paper, unnamed), u"14.80 x 21.00");
}

TEST(CanvasSizeModel, ChangesFollowingSidesAndColours) {
  // -100 on an 800-pixel width gives 700; the side never goes below 1 or above 10000.
  EXPECT_EQ(CanvasSideFromChange(800, -100), 700);
  EXPECT_EQ(CanvasSideFromChange(800, -10000), 1);
  EXPECT_EQ(CanvasSideFromChange(9000, 5000), 10000);
  EXPECT_EQ(CanvasChangeOfSide(700, 800), -100);
  // The difference is -19999, limited to -10000.
  EXPECT_EQ(CanvasChangeOfSide(1, 20000), -10000);
  // Keep-aspect with the current 800 x 600: a width of 400 gives 300.
  EXPECT_EQ(CanvasFollowingSide(400, 800, 600), 300);
  EXPECT_EQ(CanvasFollowingSide(300, 600, 800), 400);
  EXPECT_EQ(CanvasFollowingSide(1, 800, 600), 1);  // 0.75 clamped up to 1
  // The ratio asks for 60000; the side limit wins over the aspect.
  EXPECT_EQ(CanvasFollowingSide(10000, 100, 600), 10000);

  const std::uint32_t fill = 0xFF123456u, fore = 0xFFABCDEFu;
  const std::uint32_t expected[5] = {fill, fore, 0xFFFFFFFFu, 0xFF000000u, 0xFF808080u};
  for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(CanvasColorOfChoice(i, fill, fore), expected[i]) << i;
  EXPECT_EQ(CanvasAnchorButton(0), IDC_RADIO1);
  EXPECT_EQ(CanvasAnchorButton(8), IDC_RADIO9);
  // Anchors run from 0 to 8; an index outside that range yields 0 instead of a button id.
  EXPECT_EQ(CanvasAnchorButton(9), 0);
  EXPECT_EQ(CanvasAnchorButton(-1), 0);
}

}  // namespace
}  // namespace EditorTest
