/*
 * Compares the filter catalogue with a separate table of expected rows, so a change to one that is
 * not made to the other fails here. Two numberings run through the tests: the factory index, which
 * CreateFilter and the menu groups use, and the stored number, which records hold. The first test
 * pairs the rows by position, so the order of both tables matters. The next ones convert between
 * the numberings in both directions, walk the menu groups, and make filters through either number
 * to check their class. The expected rows are constant and the tests share no other state, so they
 * may run in any order.
 */
#include "filters/core/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "filters/auto_tone_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/point_filters.h"
#include "filters/sharpen_glow_filters.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

using namespace Morlaven;

namespace {

// The catalogue as the design lists it, in menu order.
struct cRow {
  // Compared as text with the catalogue's class name, and also used as the trace label, so a
  // failure inside a loop tells which row it came from.
  const char* className;
  // The factory index, which is neither the row's position nor its stored number: the first row
  // has index 16 and stored number 17, while index 17 has stored number 16.
  int index;
  // The first number is the one records are written with. A second one, where present, is an alias
  // that is still read: 3 and 28 both lead to index 7, but index 7 gives back 3.
  std::vector<int> stored;
  // Kept as a name and turned into its number by Id, so the test also needs the name to be present
  // in the identifier table.
  const char16_t* command;
  const char16_t* textId;
  // Checked twice: against the text held in the catalogue row and against the built-in English
  // text found through the text id.
  const char16_t* english;
  // Must equal the row's hasDialog.
  bool dialog;
};
// The order of these rows is part of the expectation. Row i must equal catalogue entry i, and the
// menu groups laid end to end must give the same sequence of indices. A new filter therefore has
// to be inserted at its menu position, and the literal counts 68 and 71 in the tests change with
// it.
const cRow kDesign[] = {
    {"cAutoLevelFilter", 16, {17}, u"ID_FILTER_AUTO_LEVEL", u"IDS_FILTER_AUTO_LEVEL", u"Auto Level", false},
    {"cAutoContrastFilter", 18, {18}, u"ID_FILTER_AUTO_CONTRAST", u"IDS_FILTER_AUTO_CONTRAST", u"Auto Contrast", false},
    {"cAutoColorBalanceFilter", 17, {16}, u"ID_FILTER_AUTO_COLOR_BALANCE", u"IDS_FILTER_AUTO_COLOR_BALANCE", u"Auto Color Balance", false},
    {"cLevelFilter", 24, {1}, u"ID_FILTER_LEVEL", u"IDS_FILTER_LEVEL", u"Level", true},
    {"cCurvesFilter", 25, {0}, u"ID_FILTER_CURVES", u"IDS_FILTER_CURVES", u"Curves", true},
    {"cColorBalanceFilter", 19, {5}, u"ID_FILTER_COLOR_BALANCE", u"IDS_FILTER_COLOR_BALANCE", u"Color Balance", true},
    {"cExposureFilter", 46, {34}, u"ID_FILTER_EXPOSURE", u"IDS_FILTER_EXPOSURE", u"Exposure", true},
    {"cBrightnessContrastFilter", 14, {26}, u"ID_FILTER_BRIGHTNESS_CONTRAST", u"IDS_FILTER_BRIGHTNESS_CONTRAST", u"Brightness Contrast", true},
    {"cHSBAdjustFilter", 7, {3, 28}, u"ID_FILTER_COLOR_ADJUST", u"IDS_FILTER_COLOR_ADJUST", u"Color Adjust", true},
    {"cTemperatureFilter", 52, {71}, u"ID_FILTER_TEMPERATURE", u"IDS_FILTER_TEMPERATURE", u"Temperature", true},
    {"cGammaFilter", 40, {35}, u"ID_FILTER_GAMMA", u"IDS_FILTER_GAMMA", u"Gamma Correction", true},
    {"cDesaturateFilter", 8, {30}, u"ID_FILTER_DESATURATE", u"IDS_FILTER_DESATURATE", u"Desaturate", false},
    {"cInvertFilter", 0, {19}, u"ID_FILTER_INVERT", u"IDS_FILTER_INVERT", u"Invert", false},
    {"cGrayScaleFilter", 5, {20}, u"ID_FILTER_GRAYSCALE", u"IDS_FILTER_GRAYSCALE", u"Grayscale", false},
    {"cBinaryContrastEnhanceFilter", 15, {4}, u"ID_FILTER_BINARY_CONTRAST_ENHANCEMENT", u"IDS_FILTER_BINARY_CONTRAST_ENHANCEMENT", u"Binary Contrast Enhancement", true},
    {"cQuantizeFilter", 4, {2}, u"ID_FILTER_QUANTIZE", u"IDS_FILTER_QUANTIZE", u"Quantize", true},
    {"cHistogramEqualFilter", 6, {52}, u"ID_FILTER_HISTOGRAM_EQUALIZE", u"IDS_FILTER_HISTOGRAM_EQUALIZE", u"Histogram Equalize", false},
    {"cPosterizeFilter", 22, {62}, u"ID_FILTER_POSTERIZE", u"IDS_FILTER_POSTERIZE", u"Posterize", true},
    {"cRGBFilter", 23, {78}, u"ID_FILTER_RGB", u"IDS_FILTER_RGB", u"RGB", true},
    {"cTritoneFilter", 53, {74}, u"ID_FILTER_TRITONE", u"IDS_FILTER_TRITONE", u"Tritone", true},
    {"cDuotoneFilter", 54, {75}, u"ID_FILTER_DUOTONE", u"IDS_FILTER_DUOTONE", u"Duotone", true},
    {"cGradientMapFilter", 55, {76}, u"ID_FILTER_GRADIENT_MAP", u"IDS_FILTER_GRADIENT_MAP", u"Gradient Map", true},
    {"cChannelMixerFilter", 56, {77}, u"ID_FILTER_CHANNEL_MIXER", u"IDS_FILTER_CHANNEL_MIXER", u"Channel Mixer", true},
    {"cSepiaFilter", 57, {21}, u"ID_FILTER_SEPIA", u"IDS_FILTER_SEPIA", u"Sepia", false},
    {"cBlurFilter", 1, {24}, u"ID_FILTER_BLUR", u"IDS_FILTER_BLUR", u"Blur", false},
    {"cBoxBlurFilter", 2, {25}, u"ID_FILTER_BOX_BLUR", u"IDS_FILTER_BOX_BLUR", u"Box Blur", true},
    {"cGaussianBlurFilter", 3, {36}, u"ID_FILTER_GAUSSIAN_BLUR", u"IDS_FILTER_GAUSSIAN_BLUR", u"Gaussian Blur", true},
    {"cMotionBlurFilter", 38, {8}, u"ID_FILTER_MOTION_BLUR", u"IDS_FILTER_MOTION_BLUR", u"Motion Blur", true},
    {"cZoomBlurFilter", 37, {6}, u"ID_FILTER_ZOOM_BLUR", u"IDS_FILTER_ZOOM_BLUR", u"Zoom Blur", true},
    {"cRadialBlurFilter", 39, {7}, u"ID_FILTER_RADIAL_BLUR", u"IDS_FILTER_RADIAL_BLUR", u"Radial Blur", true},
    {"cSharpenFilter", 32, {22}, u"ID_FILTER_SHARPEN", u"IDS_FILTER_SHARPEN", u"Sharpen", false},
    {"cSharpenEdgeFilter", 33, {68}, u"ID_FILTER_SHARPEN_EDGE", u"IDS_FILTER_SHARPEN_EDGE", u"Sharpen Edge", false},
    {"cUnSharpMaskFilter", 41, {10, 73}, u"ID_FILTER_USM", u"IDS_FILTER_USM", u"UnSharp Mask Filter", true},
    {"cMosaicFilter", 9, {57}, u"ID_FILTER_MOSAIC", u"IDS_FILTER_MOSAIC", u"Mosaic", true},
    {"cCloudFilter", 10, {11, 66}, u"ID_FILTER_RENDER_CLOUD", u"IDS_FILTER_RENDER_CLOUD", u"Cloud", true},
    {"cRenderCheckerBoardFilter", 11, {65}, u"ID_FILTER_RENDER_CHECKER_BOARD", u"IDS_FILTER_RENDER_CHECKER_BOARD", u"Checker Board", true},
    {"cAddNoiseFilter", 35, {23}, u"ID_FILTER_ADD_NOISE", u"IDS_FILTER_ADD_NOISE", u"Add Noise", true},
    {"cMedianFilter", 26, {55}, u"ID_FILTER_MEDIAN", u"IDS_FILTER_MEDIAN", u"Median", true},
    {"cDiffuseFilter", 36, {31}, u"ID_FILTER_DIFFUSE", u"IDS_FILTER_DIFFUSE", u"Diffuse", true},
    {"cPinchFilter", 48, {61}, u"ID_FILTER_PINCH", u"IDS_FILTER_PINCH", u"Pinch", true},
    {"cTwirlFilter", 49, {72}, u"ID_FILTER_TWIRL", u"IDS_FILTER_TWIRL", u"Twirl", true},
    {"cPencilSketchFilter", 42, {60}, u"ID_FILTER_PENCIL_SKETCH", u"IDS_FILTER_PENCIL_SKETCH", u"Pencil Sketch", true},
    {"cColorSketchFilter", 47, {29}, u"ID_FILTER_COLOR_SKETCH", u"IDS_FILTER_COLOR_SKETCH", u"Color Sketch", true},
    {"cDotsSketchFilter", 43, {32}, u"ID_FILTER_DOTS_SKETCH", u"IDS_FILTER_DOTS_SKETCH", u"Dots Sketch", true},
    {"cSpatialFilter", 12, {12}, u"ID_FILTER_SPATIAL", u"IDS_FILTER_SPATIAL", u"Spatial", true},
    {"cHighPassFilter", 50, {51}, u"ID_FILTER_HIGHPASS", u"IDS_FILTER_HIGHPASS", u"High-Pass", true},
    {"cSolarizeFilter", 34, {70}, u"ID_FILTER_SOLARIZE", u"IDS_FILTER_SOLARIZE", u"Solarize", false},
    {"cEdgeFilter", 13, {33}, u"ID_FILTER_EDGE", u"IDS_FILTER_EDGE", u"Sobel Edge Effect", false},
    {"cGroupFilter", 45, {50}, u"ID_FILTER_GROUP", u"IDS_FILTER_GROUP", u"Group", true},
    {"cMinimumFilter", 27, {56}, u"ID_FILTER_MINIMUM", u"IDS_FILTER_MINIMUM", u"Minimum", true},
    {"cMaximumFilter", 28, {54}, u"ID_FILTER_MAXIMUM", u"IDS_FILTER_MAXIMUM", u"Maximum", true},
    {"cOpeningFilter", 29, {58}, u"ID_FILTER_OPENING", u"IDS_FILTER_OPENING", u"Opening", true},
    {"cClosingFilter", 30, {27}, u"ID_FILTER_CLOSING", u"IDS_FILTER_CLOSING", u"Closing", true},
    {"cOutliningFilter", 31, {59}, u"ID_FILTER_OUTLINING", u"IDS_FILTER_OUTLINING", u"Outlining", true},
    {"cPortraitGlowFilter", 20, {9}, u"ID_FILTER_PORTRAIT_GLOW", u"IDS_FILTER_PORTRAIT_GLOW", u"Portrait Glow", true},
    {"cGlowFilter", 21, {37}, u"ID_FILTER_GLOW", u"IDS_FILTER_GLOW", u"Glow", true},
    {"cAdvancedGlowFilter", 44, {13}, u"ID_FILTER_ADVANCED_GLOW", u"IDS_FILTER_ADVANCED_GLOW", u"Advanced Portrait Glow", true},
    {"cMiniatureFilter", 51, {14}, u"ID_FILTER_MINIATURE", u"IDS_FILTER_MINIATURE", u"Miniature", true},
    {"cVintageFilter", 58, {15}, u"ID_FILTER_VINTAGE", u"IDS_FILTER_VINTAGE", u"Vintage", true},
    {"cSunsetFilter", 59, {79}, u"ID_FILTER_SUNSET", u"IDS_FILTER_SUNSET", u"Sunset", false},
    {"cCoolFilter", 60, {80}, u"ID_FILTER_COOL", u"IDS_FILTER_COOL", u"Cool", false},
    {"cCuteFilter", 61, {81}, u"ID_FILTER_CUTE", u"IDS_FILTER_CUTE", u"Cute", false},
    {"cExtremeContrastFilter", 62, {82}, u"ID_FILTER_EXTREME_CONTRAST", u"IDS_FILTER_EXTREME_CONTRAST", u"Extreme Contrast", false},
    {"cTrendyRetroFilter", 63, {83}, u"ID_FILTER_TRENDY_RETRO", u"IDS_FILTER_TRENDY_RETRO", u"Trendy Retro", false},
    {"cDarkProcessedLomoFilter", 64, {84}, u"ID_FILTER_DARK_PROCESSED_LOMO", u"IDS_FILTER_DARK_PROCESSED_LOMO", u"Dark Processed Lomo", false},
    {"cCoolRetroAnalogFilter", 65, {85}, u"ID_FILTER_COOL_RETRO_ANALOG", u"IDS_FILTER_COOL_RETRO_ANALOG", u"Cool Retro Analog", false},
    {"cOverProcessedFilter", 66, {86}, u"ID_FILTER_OVER_PROCESSED", u"IDS_FILTER_OVER_PROCESSED", u"Over processed", false},
    {"cOldFilter", 67, {87}, u"ID_FILTER_OLD", u"IDS_FILTER_OLD", u"Old", false},
};

// Record-only classes: made from stored numbers alone.
struct cRecordOnly {
  // These classes have no factory index and no command, so their rows are checked through the
  // name, the stored number and the text.
  const char* className;
  // Looked up with FindFilterByStoredNumber, which must find the row even though
  // FactoryIndexFromStoredNumber answers kNoFilter for the same number.
  int stored;
  const char16_t* textId;  // null: no text
  // Null together with textId, and read only when textId is set.
  const char16_t* english;
};
// Same order as the last three catalogue entries: entry i here is compared with catalogue entry 68
// + i.
const cRecordOnly kRecordOnly[] = {
    {"cMarbleFilter", 53, u"IDS_FILTER_MARBLE", u"Marble"},
    {"cRippleFilter", 67, u"IDS_FILTER_RIPPLE", u"Ripple"},
    {"cSkeletonizationFilter", 69, nullptr, nullptr},
};

// Looks a resource name up in the identifier table. An unknown name gives 0xFFFFFFFF rather than
// 0, because 0 is what the record-only rows hold for "no command" and "no text"; a misspelt name
// then cannot pass for an empty field.
std::uint32_t Id(const char16_t* name) {
  const IdentifierName* n = FindIdentifier(name);
  return n ? n->id : 0xFFFFFFFFu;
}

// Widens one char at a time without decoding, which is right for ASCII only. The expected English
// texts are all ASCII.
std::u16string Widen(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// Walks both tables in step, first the 68 menu rows and then the three record-only rows behind
// them.
TEST(Catalogue, EveryRowMatchesTheDesign) {
  // The sizes are asserted, not just expected, because the loops below index the catalogue up to
  // entry 70 and must not start on a shorter one.
  ASSERT_EQ(std::size(kDesign), 68u);
  const auto catalogue = FilterCatalogue();
  ASSERT_EQ(catalogue.size(), 71u);
  for (std::size_t i = 0; i < std::size(kDesign); ++i) {
    const cRow& d = kDesign[i];
    const cFilterInfo& f = catalogue[i];  // menu order
    SCOPED_TRACE(d.className);
    EXPECT_STREQ(f.className, d.className);
    EXPECT_EQ(f.factoryIndex, d.index);
    // Compares addresses, not contents: the lookup has to return the very entry of the table that
    // FilterCatalogue shows, not an equal copy.
    EXPECT_EQ(FindFilterByIndex(d.index), &f);
    EXPECT_EQ(f.storedNumbers[0], d.stored[0]);
    // A row without an alias holds -1 in its second place. Only cHSBAdjustFilter,
    // cUnSharpMaskFilter and cCloudFilter have a second number.
    EXPECT_EQ(f.storedNumbers[1], d.stored.size() > 1 ? d.stored[1] : -1);
    EXPECT_EQ(f.command, Id(d.command));
    EXPECT_EQ(f.textId, Id(d.textId));
    EXPECT_EQ(Widen(f.englishText), d.english);
    // The built-in English text of the table agrees with the design's.
    const char16_t* text = FindBuiltinText(kEnglishTexts, kEnglishTextCount, f.textId);
    // Has to stop the test here, since the next line builds a string from the pointer.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), d.english);
    // For Korean only the presence of a text is checked, not its wording.
    EXPECT_NE(FindBuiltinText(kKoreanTexts, kKoreanTextCount, f.textId), nullptr);
    EXPECT_EQ(f.hasDialog, d.dialog);
  }
  // The record-only rows come after the menu rows, at entries 68, 69 and 70.
  for (std::size_t i = 0; i < std::size(kRecordOnly); ++i) {
    const cRecordOnly& d = kRecordOnly[i];
    const cFilterInfo& f = catalogue[68 + i];
    EXPECT_STREQ(f.className, d.className);
    // All three share kNoFilter as their index, so the index cannot tell them apart and the stored
    // number has to.
    EXPECT_EQ(f.factoryIndex, kNoFilter);
    EXPECT_EQ(f.command, 0u);
    EXPECT_EQ(FindFilterByStoredNumber(d.stored), &f);
    if (d.textId) {
      EXPECT_EQ(f.textId, Id(d.textId));
      EXPECT_EQ(std::u16string(FindBuiltinText(kEnglishTexts, kEnglishTextCount, f.textId)),
                d.english);
    } else {
      // Id 0 stands for a row without a text, as with cSkeletonizationFilter.
      EXPECT_EQ(f.textId, 0u);
    }
  }
}

// Index to number must give the first stored number, and each stored number, alias or not, must
// give the index back. For index 41 that is 41 to 10, then 10 to 41 and 73 to 41.
TEST(Catalogue, StoredNumbersRoundTrip) {
  // Collects the stored numbers of the menu rows, both to catch duplicates and to know below which
  // numbers must not map.
  std::set<int> mapped;
  for (const cRow& d : kDesign) {
    SCOPED_TRACE(d.className);
    // Index to the number records are written with, and back.
    EXPECT_EQ(StoredNumberFromFactoryIndex(d.index), d.stored[0]);
    for (int n : d.stored) {
      EXPECT_EQ(FactoryIndexFromStoredNumber(n), d.index) << n;
      // insert reports false in second when the number is already there, so two filters claiming
      // the same stored number fail here.
      EXPECT_TRUE(mapped.insert(n).second) << "stored number used twice: " << n;
    }
  }
  // 68 first numbers plus the three aliases 28, 66 and 73. The catalogue also has 71 rows, but
  // that is a different sum: 68 menu rows plus three record-only ones.
  EXPECT_EQ(mapped.size(), 71u);
  // The aliases.
  EXPECT_EQ(FactoryIndexFromStoredNumber(11), 10);
  EXPECT_EQ(FactoryIndexFromStoredNumber(66), 10);
  EXPECT_EQ(FactoryIndexFromStoredNumber(10), 41);
  EXPECT_EQ(FactoryIndexFromStoredNumber(73), 41);
  EXPECT_EQ(FactoryIndexFromStoredNumber(3), 7);
  EXPECT_EQ(FactoryIndexFromStoredNumber(28), 7);
  // Every other number names no filter of the list, and none maps to 68.
  for (int n = -5; n < 200; ++n) {
    // The range reaches below zero and well past 87, the largest number in use, so negative and
    // too large input is covered along with the gaps between.
    const int index = FactoryIndexFromStoredNumber(n);
    if (!mapped.count(n)) {
      EXPECT_EQ(index, kNoFilter) << n;
    } else {
      EXPECT_GE(index, 0);
      EXPECT_LT(index, kNoFilter);
    }
  }
  // 53, 67 and 69 belong to the record-only classes, which have a row but no factory index. 38,
  // 49, 63 and 64 are valid factory indices, so a conversion that passed its input through
  // unchanged would fail on them.
  for (int n : {38, 49, 53, 63, 64, 67, 69, 88}) EXPECT_EQ(FactoryIndexFromStoredNumber(n), kNoFilter);
  // The two directions report failure differently: no index is kNoFilter, no stored number is -1.
  EXPECT_EQ(StoredNumberFromFactoryIndex(kNoFilter), -1);
  EXPECT_EQ(StoredNumberFromFactoryIndex(-1), -1);
  // The record-only rows carry kNoFilter as their index, so a plain search for an equal index
  // would wrongly stop at cMarbleFilter. The lookup must answer null instead.
  EXPECT_EQ(FindFilterByIndex(kNoFilter), nullptr);
  EXPECT_EQ(FindFilterByStoredNumber(88), nullptr);
}

// Joins the rows of all groups into one list and compares it with the expected order, so a filter
// that is missing, repeated or put in the wrong group position shows up.
TEST(Catalogue, MenuGroupsHoldEveryFilterOnceInOrder) {
  const auto groups = FilterMenuGroups();
  // Asserted because g also indexes the twelve names below.
  ASSERT_EQ(groups.size(), 12u);
  const char16_t* names[] = {
      u"ID_FILTER_GROUP_COLOR",    u"ID_FILTER_GROUP_BLUR",    u"ID_FILTER_GROUP_SHARPEN",
      u"ID_FILTER_GROUP_PIXELATE", u"ID_FILTER_GROUP_RENDER",  u"ID_FILTER_GROUP_NOISE",
      u"ID_FILTER_GROUP_DISTORT",  u"ID_FILTER_GROUP_SKETCH",  u"ID_FILTER_GROUP_CONVOLVE",
      u"ID_FILTER_GROUP_STYLE",    u"ID_FILTER_GROUP_MORPHOLOGICAL",
      u"ID_FILTER_GROUP_PHOTO_ENHANCEMENT"};
  std::vector<int> order;
  std::vector<std::size_t> separators;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].command, Id(names[g]));
    for (int index : groups[g].rows) {
      // Within a group's rows kNoFilter marks a separator. It is recorded as group x 100 + the
      // number of filters before it; with 68 filters the second part stays below 100, so 3 and 11
      // can only come from group 0, and a separator in the next group would give 100 or more.
      if (index == kNoFilter)
        separators.push_back(g * 100 + order.size());
      else
        order.push_back(index);
    }
  }
  // Two separators in the colour group: after the automatic filters and
  // before desaturate.
  EXPECT_EQ(separators, (std::vector<std::size_t>{3, 11}));
  ASSERT_EQ(order.size(), 68u);
  // Filters alone are compared, as the separators were kept out of the list.
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], kDesign[i].index) << i;
}

// Tests the dynamic type, so a class derived from T is accepted too, and a null pointer gives
// false. Each instance is a plain function whose address fits the function pointer in the cases
// below.
template <class T>
bool IsA(const cFilter* f) {
  return dynamic_cast<const T*>(f) != nullptr;
}

// Makes each listed class twice, by index and by the stored number that index converts to, and
// checks the type of both objects. The list covers the classes whose headers are included here,
// not the whole catalogue.
TEST(Catalogue, FactoryMakesTheListedClasses) {
  struct cCase {
    int index;
    // The IsA instance for the expected class, which lets one loop check different types.
    bool (*is)(const cFilter*);
  } cases[] = {
      {0, IsA<cInvertFilter>},          {4, IsA<cQuantizeFilter>},
      {5, IsA<cGrayScaleFilter>},       {6, IsA<cHistogramEqualFilter>},
      {7, IsA<cHSBAdjustFilter>},       {8, IsA<cDesaturateFilter>},
      {14, IsA<cBrightnessContrastFilter>}, {15, IsA<cBinaryContrastEnhanceFilter>},
      {16, IsA<cAutoLevelFilter>},      {17, IsA<cAutoColorBalanceFilter>},
      {18, IsA<cAutoContrastFilter>},   {19, IsA<cColorBalanceFilter>},
      {22, IsA<cPosterizeFilter>},      {23, IsA<cRGBFilter>},
      {24, IsA<cLevelFilter>},          {25, IsA<cCurvesFilter>},
      {34, IsA<cSolarizeFilter>},       {57, IsA<cSepiaFilter>},
      {41, IsA<cUnSharpMaskFilter>},    {21, IsA<cGlowFilter>},
      {44, IsA<cAdvancedGlowFilter>},
  };
  for (const auto& c : cases) {
    auto f = CreateFilter(c.index);
    // Asserted, since the object is used two lines further on.
    ASSERT_NE(f, nullptr) << c.index;
    EXPECT_TRUE(c.is(f.get())) << c.index;
    // WholePicture must be false for all classes in this list.
    EXPECT_FALSE(f->WholePicture());
    // The same class through its stored numbers.
    const int stored = StoredNumberFromFactoryIndex(c.index);
    auto g = CreateFilterFromStoredNumber(stored);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(c.is(g.get())) << stored;
  }
  // The loop uses only the first stored number of a class, so the aliases 28 and 73 are tried here
  // by hand.
  EXPECT_TRUE(IsA<cHSBAdjustFilter>(CreateFilterFromStoredNumber(28).get()));
  EXPECT_TRUE(IsA<cUnSharpMaskFilter>(CreateFilterFromStoredNumber(10).get()));
  EXPECT_TRUE(IsA<cUnSharpMaskFilter>(CreateFilterFromStoredNumber(73).get()));
  // Input that names no filter gives a null pointer.
  EXPECT_EQ(CreateFilter(kNoFilter), nullptr);
  EXPECT_EQ(CreateFilter(-1), nullptr);
  EXPECT_EQ(CreateFilterFromStoredNumber(88), nullptr);
  // 40 is no stored number, yet it is the factory index of cGammaFilter, so reading it as an index
  // would produce an object.
  EXPECT_EQ(CreateFilterFromStoredNumber(40), nullptr);
}

}  // namespace
