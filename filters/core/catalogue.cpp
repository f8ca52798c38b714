/*
 * Answers every lookup of filters by number from a few constant tables: rows describing each
 * class, menu groups, a sorted map from stored number to factory index, and a list of creation
 * functions. Two number spaces run side by side and overlap: a record's stored number is first
 * turned into a factory index, and that index then picks the creation function. Three classes have
 * no factory index and are created directly from their stored numbers. The tables are written out
 * by hand and must agree with each other, so a new class needs a row in each of them and a larger
 * kFilterCount. Nothing here changes after start-up, and each created filter belongs to the
 * caller.
 */
#include "filters/core/catalogue.h"

#include <algorithm>

#include "filters/auto_tone_filters.h"
#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/generator_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/morphology_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/photo_look_filters.h"
#include "filters/point_filters.h"
#include "filters/portrait_glow_filter.h"
#include "filters/rank_filters.h"
#include "filters/sharpen_glow_filters.h"
#include "filters/sketch_filters.h"
#include "filters/tone_filters.h"
#include "filters/transform_filters.h"
#include "resources/resource_ids.h"

namespace Morlaven {

namespace {

// Rows stand in menu order, so a row's position is not its factory index: the first row has index
// 16. Lookups therefore scan for the number instead of subscripting. Where a class has two stored
// numbers, the first is the one written and the second is only recognised, as with {3, 28} for
// index 7. The last three rows share kNoFilter as their index and have command 0; the very last
// also has a null English text, which a reader of that column must expect.
const cFilterInfo kCatalogue[] = {
    {16, "cAutoLevelFilter", {17, -1}, ID_FILTER_AUTO_LEVEL, IDS_FILTER_AUTO_LEVEL, "Auto Level", false},
    {18, "cAutoContrastFilter", {18, -1}, ID_FILTER_AUTO_CONTRAST, IDS_FILTER_AUTO_CONTRAST, "Auto Contrast", false},
    {17, "cAutoColorBalanceFilter", {16, -1}, ID_FILTER_AUTO_COLOR_BALANCE, IDS_FILTER_AUTO_COLOR_BALANCE, "Auto Color Balance", false},
    {24, "cLevelFilter", {1, -1}, ID_FILTER_LEVEL, IDS_FILTER_LEVEL, "Level", true},
    {25, "cCurvesFilter", {0, -1}, ID_FILTER_CURVES, IDS_FILTER_CURVES, "Curves", true},
    {19, "cColorBalanceFilter", {5, -1}, ID_FILTER_COLOR_BALANCE, IDS_FILTER_COLOR_BALANCE, "Color Balance", true},
    {46, "cExposureFilter", {34, -1}, ID_FILTER_EXPOSURE, IDS_FILTER_EXPOSURE, "Exposure", true},
    {14, "cBrightnessContrastFilter", {26, -1}, ID_FILTER_BRIGHTNESS_CONTRAST, IDS_FILTER_BRIGHTNESS_CONTRAST, "Brightness Contrast", true},
    {7, "cHSBAdjustFilter", {3, 28}, ID_FILTER_COLOR_ADJUST, IDS_FILTER_COLOR_ADJUST, "Color Adjust", true},
    {52, "cTemperatureFilter", {71, -1}, ID_FILTER_TEMPERATURE, IDS_FILTER_TEMPERATURE, "Temperature", true},
    {40, "cGammaFilter", {35, -1}, ID_FILTER_GAMMA, IDS_FILTER_GAMMA, "Gamma Correction", true},
    {8, "cDesaturateFilter", {30, -1}, ID_FILTER_DESATURATE, IDS_FILTER_DESATURATE, "Desaturate", false},
    {0, "cInvertFilter", {19, -1}, ID_FILTER_INVERT, IDS_FILTER_INVERT, "Invert", false},
    {5, "cGrayScaleFilter", {20, -1}, ID_FILTER_GRAYSCALE, IDS_FILTER_GRAYSCALE, "Grayscale", false},
    {15, "cBinaryContrastEnhanceFilter", {4, -1}, ID_FILTER_BINARY_CONTRAST_ENHANCEMENT, IDS_FILTER_BINARY_CONTRAST_ENHANCEMENT, "Binary Contrast Enhancement", true},
    {4, "cQuantizeFilter", {2, -1}, ID_FILTER_QUANTIZE, IDS_FILTER_QUANTIZE, "Quantize", true},
    {6, "cHistogramEqualFilter", {52, -1}, ID_FILTER_HISTOGRAM_EQUALIZE, IDS_FILTER_HISTOGRAM_EQUALIZE, "Histogram Equalize", false},
    {22, "cPosterizeFilter", {62, -1}, ID_FILTER_POSTERIZE, IDS_FILTER_POSTERIZE, "Posterize", true},
    {23, "cRGBFilter", {78, -1}, ID_FILTER_RGB, IDS_FILTER_RGB, "RGB", true},
    {53, "cTritoneFilter", {74, -1}, ID_FILTER_TRITONE, IDS_FILTER_TRITONE, "Tritone", true},
    {54, "cDuotoneFilter", {75, -1}, ID_FILTER_DUOTONE, IDS_FILTER_DUOTONE, "Duotone", true},
    {55, "cGradientMapFilter", {76, -1}, ID_FILTER_GRADIENT_MAP, IDS_FILTER_GRADIENT_MAP, "Gradient Map", true},
    {56, "cChannelMixerFilter", {77, -1}, ID_FILTER_CHANNEL_MIXER, IDS_FILTER_CHANNEL_MIXER, "Channel Mixer", true},
    {57, "cSepiaFilter", {21, -1}, ID_FILTER_SEPIA, IDS_FILTER_SEPIA, "Sepia", false},
    {1, "cBlurFilter", {24, -1}, ID_FILTER_BLUR, IDS_FILTER_BLUR, "Blur", false},
    {2, "cBoxBlurFilter", {25, -1}, ID_FILTER_BOX_BLUR, IDS_FILTER_BOX_BLUR, "Box Blur", true},
    {3, "cGaussianBlurFilter", {36, -1}, ID_FILTER_GAUSSIAN_BLUR, IDS_FILTER_GAUSSIAN_BLUR, "Gaussian Blur", true},
    {38, "cMotionBlurFilter", {8, -1}, ID_FILTER_MOTION_BLUR, IDS_FILTER_MOTION_BLUR, "Motion Blur", true},
    {37, "cZoomBlurFilter", {6, -1}, ID_FILTER_ZOOM_BLUR, IDS_FILTER_ZOOM_BLUR, "Zoom Blur", true},
    {39, "cRadialBlurFilter", {7, -1}, ID_FILTER_RADIAL_BLUR, IDS_FILTER_RADIAL_BLUR, "Radial Blur", true},
    {32, "cSharpenFilter", {22, -1}, ID_FILTER_SHARPEN, IDS_FILTER_SHARPEN, "Sharpen", false},
    {33, "cSharpenEdgeFilter", {68, -1}, ID_FILTER_SHARPEN_EDGE, IDS_FILTER_SHARPEN_EDGE, "Sharpen Edge", false},
    {41, "cUnSharpMaskFilter", {10, 73}, ID_FILTER_USM, IDS_FILTER_USM, "UnSharp Mask Filter", true},
    {9, "cMosaicFilter", {57, -1}, ID_FILTER_MOSAIC, IDS_FILTER_MOSAIC, "Mosaic", true},
    {10, "cCloudFilter", {11, 66}, ID_FILTER_RENDER_CLOUD, IDS_FILTER_RENDER_CLOUD, "Cloud", true},
    {11, "cRenderCheckerBoardFilter", {65, -1}, ID_FILTER_RENDER_CHECKER_BOARD, IDS_FILTER_RENDER_CHECKER_BOARD, "Checker Board", true},
    {35, "cAddNoiseFilter", {23, -1}, ID_FILTER_ADD_NOISE, IDS_FILTER_ADD_NOISE, "Add Noise", true},
    {26, "cMedianFilter", {55, -1}, ID_FILTER_MEDIAN, IDS_FILTER_MEDIAN, "Median", true},
    {36, "cDiffuseFilter", {31, -1}, ID_FILTER_DIFFUSE, IDS_FILTER_DIFFUSE, "Diffuse", true},
    {48, "cPinchFilter", {61, -1}, ID_FILTER_PINCH, IDS_FILTER_PINCH, "Pinch", true},
    {49, "cTwirlFilter", {72, -1}, ID_FILTER_TWIRL, IDS_FILTER_TWIRL, "Twirl", true},
    {42, "cPencilSketchFilter", {60, -1}, ID_FILTER_PENCIL_SKETCH, IDS_FILTER_PENCIL_SKETCH, "Pencil Sketch", true},
    {47, "cColorSketchFilter", {29, -1}, ID_FILTER_COLOR_SKETCH, IDS_FILTER_COLOR_SKETCH, "Color Sketch", true},
    {43, "cDotsSketchFilter", {32, -1}, ID_FILTER_DOTS_SKETCH, IDS_FILTER_DOTS_SKETCH, "Dots Sketch", true},
    {12, "cSpatialFilter", {12, -1}, ID_FILTER_SPATIAL, IDS_FILTER_SPATIAL, "Spatial", true},
    {50, "cHighPassFilter", {51, -1}, ID_FILTER_HIGHPASS, IDS_FILTER_HIGHPASS, "High-Pass", true},
    {34, "cSolarizeFilter", {70, -1}, ID_FILTER_SOLARIZE, IDS_FILTER_SOLARIZE, "Solarize", false},
    {13, "cEdgeFilter", {33, -1}, ID_FILTER_EDGE, IDS_FILTER_EDGE, "Sobel Edge Effect", false},
    {45, "cGroupFilter", {50, -1}, ID_FILTER_GROUP, IDS_FILTER_GROUP, "Group", true},
    {27, "cMinimumFilter", {56, -1}, ID_FILTER_MINIMUM, IDS_FILTER_MINIMUM, "Minimum", true},
    {28, "cMaximumFilter", {54, -1}, ID_FILTER_MAXIMUM, IDS_FILTER_MAXIMUM, "Maximum", true},
    {29, "cOpeningFilter", {58, -1}, ID_FILTER_OPENING, IDS_FILTER_OPENING, "Opening", true},
    {30, "cClosingFilter", {27, -1}, ID_FILTER_CLOSING, IDS_FILTER_CLOSING, "Closing", true},
    {31, "cOutliningFilter", {59, -1}, ID_FILTER_OUTLINING, IDS_FILTER_OUTLINING, "Outlining", true},
    {20, "cPortraitGlowFilter", {9, -1}, ID_FILTER_PORTRAIT_GLOW, IDS_FILTER_PORTRAIT_GLOW, "Portrait Glow", true},
    {21, "cGlowFilter", {37, -1}, ID_FILTER_GLOW, IDS_FILTER_GLOW, "Glow", true},
    {44, "cAdvancedGlowFilter", {13, -1}, ID_FILTER_ADVANCED_GLOW, IDS_FILTER_ADVANCED_GLOW, "Advanced Portrait Glow", true},
    {51, "cMiniatureFilter", {14, -1}, ID_FILTER_MINIATURE, IDS_FILTER_MINIATURE, "Miniature", true},
    {58, "cVintageFilter", {15, -1}, ID_FILTER_VINTAGE, IDS_FILTER_VINTAGE, "Vintage", true},
    {59, "cSunsetFilter", {79, -1}, ID_FILTER_SUNSET, IDS_FILTER_SUNSET, "Sunset", false},
    {60, "cCoolFilter", {80, -1}, ID_FILTER_COOL, IDS_FILTER_COOL, "Cool", false},
    {61, "cCuteFilter", {81, -1}, ID_FILTER_CUTE, IDS_FILTER_CUTE, "Cute", false},
    {62, "cExtremeContrastFilter", {82, -1}, ID_FILTER_EXTREME_CONTRAST, IDS_FILTER_EXTREME_CONTRAST, "Extreme Contrast", false},
    {63, "cTrendyRetroFilter", {83, -1}, ID_FILTER_TRENDY_RETRO, IDS_FILTER_TRENDY_RETRO, "Trendy Retro", false},
    {64, "cDarkProcessedLomoFilter", {84, -1}, ID_FILTER_DARK_PROCESSED_LOMO, IDS_FILTER_DARK_PROCESSED_LOMO, "Dark Processed Lomo", false},
    {65, "cCoolRetroAnalogFilter", {85, -1}, ID_FILTER_COOL_RETRO_ANALOG, IDS_FILTER_COOL_RETRO_ANALOG, "Cool Retro Analog", false},
    {66, "cOverProcessedFilter", {86, -1}, ID_FILTER_OVER_PROCESSED, IDS_FILTER_OVER_PROCESSED, "Over processed", false},
    {67, "cOldFilter", {87, -1}, ID_FILTER_OLD, IDS_FILTER_OLD, "Old", false},
    {kNoFilter, "cMarbleFilter", {53, -1}, 0, IDS_FILTER_MARBLE, "Marble", false},
    {kNoFilter, "cRippleFilter", {67, -1}, 0, IDS_FILTER_RIPPLE, "Ripple", false},
    {kNoFilter, "cSkeletonizationFilter", {69, -1}, 0, 0, nullptr, false},
};

// The two 68s are kNoFilter, that is separators, and split the 24 filters into runs of 3, 8 and
// 13. A reader of the rows has to test for 68 before looking an index up, because
// FindFilterByIndex answers null for it.
const std::int32_t kIdFilterGroupColor[] = {16, 18, 17, 68, 24, 25, 19, 46, 14, 7, 52, 40, 68, 8, 0, 5, 15, 4, 6, 22, 23, 53, 54, 55, 56, 57};
// Listed in display order, not numeric order: 38 comes before 37, as in the catalogue rows.
const std::int32_t kIdFilterGroupBlur[] = {1, 2, 3, 38, 37, 39};
const std::int32_t kIdFilterGroupSharpen[] = {32, 33, 41};
// A single row still needs its own array, since the group entry holds a span over it.
const std::int32_t kIdFilterGroupPixelate[] = {9};
// These are the two indices for which CreateFilter sets the whole-picture flag.
const std::int32_t kIdFilterGroupRender[] = {10, 11};
const std::int32_t kIdFilterGroupNoise[] = {35, 26};
const std::int32_t kIdFilterGroupDistort[] = {36, 48, 49};
const std::int32_t kIdFilterGroupSketch[] = {42, 47, 43};
// The numbers are factory indices, not stored numbers: 50 here is the High-Pass row, while stored
// number 50 belongs to index 45.
const std::int32_t kIdFilterGroupConvolve[] = {12, 50};
const std::int32_t kIdFilterGroupStyle[] = {34, 13, 45};
const std::int32_t kIdFilterGroupMorphological[] = {27, 28, 29, 30, 31};
// Four separate indices come first, then the unbroken run 58 to 67 that ends the factory index
// range.
const std::int32_t kIdFilterGroupPhotoEnhancement[] = {20, 21, 44, 51, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67};

// Each entry pairs a submenu's command with a span that only points at the array above it, so
// those arrays must live as long as this table. Read in this order with the separators left out,
// the groups give the first 68 catalogue rows in the same sequence, each index once; a filter
// moved in one place should be moved in the other.
const cFilterMenuGroup kGroups[] = {
    {ID_FILTER_GROUP_COLOR, kIdFilterGroupColor},
    {ID_FILTER_GROUP_BLUR, kIdFilterGroupBlur},
    {ID_FILTER_GROUP_SHARPEN, kIdFilterGroupSharpen},
    {ID_FILTER_GROUP_PIXELATE, kIdFilterGroupPixelate},
    {ID_FILTER_GROUP_RENDER, kIdFilterGroupRender},
    {ID_FILTER_GROUP_NOISE, kIdFilterGroupNoise},
    {ID_FILTER_GROUP_DISTORT, kIdFilterGroupDistort},
    {ID_FILTER_GROUP_SKETCH, kIdFilterGroupSketch},
    {ID_FILTER_GROUP_CONVOLVE, kIdFilterGroupConvolve},
    {ID_FILTER_GROUP_STYLE, kIdFilterGroupStyle},
    {ID_FILTER_GROUP_MORPHOLOGICAL, kIdFilterGroupMorphological},
    {ID_FILTER_GROUP_PHOTO_ENHANCEMENT, kIdFilterGroupPhotoEnhancement},
};

// Stored number to factory index, sorted by stored number. 53, 67 and 69
// (record-only classes) are not in it.
struct cStoredIndex {
  // The search key is stored, which must be unique in the table. Several keys may share one index,
  // because a class can have two stored numbers.
  std::int32_t stored, index;
};
// Must stay in ascending order of stored number, because the lookup is a binary search and a
// misplaced entry could be missed. Both numbers of a class are entered, so 10 and 73 lead to 41,
// and 11 and 66 lead to 10. That gives 71 entries for 68 classes. The numbers 38 to 49, 63 and 64
// are gaps that belong to no class.
const cStoredIndex kStoredToIndex[] = {
    {0, 25}, {1, 24}, {2, 4}, {3, 7}, {4, 15}, {5, 19}, {6, 37}, {7, 39}, {8, 38}, {9, 20}, {10, 41}, {11, 10}, {12, 12}, {13, 44}, {14, 51}, {15, 58}, {16, 17}, {17, 16}, {18, 18}, {19, 0}, {20, 5}, {21, 57}, {22, 32}, {23, 35}, {24, 1}, {25, 2}, {26, 14}, {27, 30}, {28, 7}, {29, 47}, {30, 8}, {31, 36}, {32, 43}, {33, 13}, {34, 46}, {35, 40}, {36, 3}, {37, 21}, {50, 45}, {51, 50}, {52, 6}, {54, 28}, {55, 26}, {56, 27}, {57, 9}, {58, 29}, {59, 31}, {60, 42}, {61, 48}, {62, 22}, {65, 11}, {66, 10}, {68, 33}, {70, 34}, {71, 52}, {72, 49}, {73, 41}, {74, 53}, {75, 54}, {76, 55}, {77, 56}, {78, 23}, {79, 59}, {80, 60}, {81, 61}, {82, 62}, {83, 63}, {84, 64}, {85, 65}, {86, 66}, {87, 67}
};

// Gives each class a plain function of one common type, so that creation can be driven by a table.
// The class must be concrete and default constructible, or its table row does not compile.
template <class T>
std::unique_ptr<cFilter> Make() {
  // The pointer converts to the base type on return; cFilter's virtual destructor lets the owner
  // delete the filter through it.
  return std::make_unique<T>();
}

// The classes built into this program, by factory index.
using Maker = std::unique_ptr<cFilter> (*)();
// Ties a factory index to the function that builds its class. No filter exists until make is
// called.
struct cMaker {
  // Compared by value in CreateFilter, so the rows may stand in any order.
  std::int32_t index;
  // Returns a new object on every call, so filters created from the same row share no parameter
  // fields.
  Maker make;
};
// Covers each index from 0 to 67 once, grouped by kind of filter and not sorted. Index 68 has no
// row, which is how kNoFilter ends as a null filter. A class present in the catalogue but absent
// here would still be listed in the menu, yet CreateFilter would answer null for it.
const cMaker kMakers[] = {
    {0, Make<cInvertFilter>},
    {4, Make<cQuantizeFilter>},
    {5, Make<cGrayScaleFilter>},
    {6, Make<cHistogramEqualFilter>},
    {7, Make<cHSBAdjustFilter>},
    {8, Make<cDesaturateFilter>},
    {14, Make<cBrightnessContrastFilter>},
    {15, Make<cBinaryContrastEnhanceFilter>},
    {16, Make<cAutoLevelFilter>},
    {17, Make<cAutoColorBalanceFilter>},
    {18, Make<cAutoContrastFilter>},
    {19, Make<cColorBalanceFilter>},
    {22, Make<cPosterizeFilter>},
    {23, Make<cRGBFilter>},
    {24, Make<cLevelFilter>},
    {25, Make<cCurvesFilter>},
    {34, Make<cSolarizeFilter>},
    {57, Make<cSepiaFilter>},
    // Blurs, convolutions, rank and morphology filters.
    {1, Make<cBlurFilter>},
    {2, Make<cBoxBlurFilter>},
    {3, Make<cGaussianBlurFilter>},
    {12, Make<cSpatialFilter>},
    {13, Make<cEdgeFilter>},
    {20, Make<cPortraitGlowFilter>},
    {26, Make<cMedianFilter>},
    {27, Make<cMinimumFilter>},
    {28, Make<cMaximumFilter>},
    {29, Make<cOpeningFilter>},
    {30, Make<cClosingFilter>},
    {31, Make<cOutliningFilter>},
    {32, Make<cSharpenFilter>},
    {33, Make<cSharpenEdgeFilter>},
    {37, Make<cZoomBlurFilter>},
    {38, Make<cMotionBlurFilter>},
    {39, Make<cRadialBlurFilter>},
    {50, Make<cHighPassFilter>},
    // Unsharp mask and glows.
    {21, Make<cGlowFilter>},
    {41, Make<cUnSharpMaskFilter>},
    {44, Make<cAdvancedGlowFilter>},
    // Sketches, miniature and group.
    {42, Make<cPencilSketchFilter>},
    {43, Make<cDotsSketchFilter>},
    {45, Make<cGroupFilter>},
    {47, Make<cColorSketchFilter>},
    {51, Make<cMiniatureFilter>},
    // Generators, distortions and tone filters.
    {9, Make<cMosaicFilter>},
    {10, Make<cCloudFilter>},
    {11, Make<cRenderCheckerBoardFilter>},
    {35, Make<cAddNoiseFilter>},
    {36, Make<cDiffuseFilter>},
    {40, Make<cGammaFilter>},
    {46, Make<cExposureFilter>},
    {48, Make<cPinchFilter>},
    {49, Make<cTwirlFilter>},
    {52, Make<cTemperatureFilter>},
    {53, Make<cTritoneFilter>},
    {54, Make<cDuotoneFilter>},
    {55, Make<cGradientMapFilter>},
    {56, Make<cChannelMixerFilter>},
    // Photo looks.
    {58, Make<cVintageFilter>},
    {59, Make<cSunsetFilter>},
    {60, Make<cCoolFilter>},
    {61, Make<cCuteFilter>},
    {62, Make<cExtremeContrastFilter>},
    {63, Make<cTrendyRetroFilter>},
    {64, Make<cDarkProcessedLomoFilter>},
    {65, Make<cCoolRetroAnalogFilter>},
    {66, Make<cOverProcessedFilter>},
    {67, Make<cOldFilter>},
};

}  // namespace

// The view covers all 71 rows, including the three that have no factory index, so its size is not
// kFilterCount. The rows are constants, and pointers into them stay valid for the whole run.
std::span<const cFilterInfo> FilterCatalogue() { return kCatalogue; }

// Both the groups and the rows they point at are constants, so the caller may keep the view.
std::span<const cFilterMenuGroup> FilterMenuGroups() { return kGroups; }

// Scans the rows for the index. The answer points into the constant table and must not be deleted.
const cFilterInfo* FindFilterByIndex(std::int32_t factoryIndex) {
  // The upper bound matters for 68: three rows carry kNoFilter as their index, so without this
  // test a search for it would return the marble row instead of null.
  if (factoryIndex < 0 || factoryIndex >= kFilterCount) return nullptr;
  for (const auto& f : kCatalogue)
    if (f.factoryIndex == factoryIndex) return &f;
  // Reached only if an index within the range had no row in the table.
  return nullptr;
}

// Matches either stored number, so 3 and 28 both find the row of index 7. Unlike
// FactoryIndexFromStoredNumber it also finds 53, 67 and 69, whose rows then show kNoFilter as
// factory index.
const cFilterInfo* FindFilterByStoredNumber(std::int32_t storedNumber) {
  // An unused second number is held as -1, so a search for -1 would otherwise match the first row.
  if (storedNumber < 0) return nullptr;
  for (const auto& f : kCatalogue)
    if (f.storedNumbers[0] == storedNumber || f.storedNumbers[1] == storedNumber) return &f;
  return nullptr;
}

// Binary search in the sorted table. For example, 28 gives 7, while 53 stops at the entry for 54,
// fails the equality test and gives kNoFilter.
std::int32_t FactoryIndexFromStoredNumber(std::int32_t storedNumber) {
  const auto* end = std::end(kStoredToIndex);
  // Finds the first entry whose stored number is not below the one asked for, which may be a
  // larger number or the end of the table.
  const auto* it = std::lower_bound(
      std::begin(kStoredToIndex), end, storedNumber,
      [](const cStoredIndex& e, std::int32_t n) { return e.stored < n; });
  // The end test has to come first: for 88, larger than every key, there is no entry to read.
  return it != end && it->stored == storedNumber ? it->index : kNoFilter;
}

// Not a full inverse of the lookup above: stored number 28 leads to index 7, and index 7 leads
// back to 3. A record read with a second number is thus written again with the first.
std::int32_t StoredNumberFromFactoryIndex(std::int32_t factoryIndex) {
  const cFilterInfo* f = FindFilterByIndex(factoryIndex);
  // A null row, as for kNoFilter, becomes -1, which is no valid stored number.
  return f ? f->storedNumbers[0] : -1;
}

// Needs no range check, since an index without a row, whether negative, 68 or larger, falls
// through the loop to null.
std::unique_ptr<cFilter> CreateFilter(std::int32_t factoryIndex) {
  for (const auto& m : kMakers)
    if (m.index == factoryIndex) {
      // The class's own constructor sets the parameters first; the flag below is then applied on
      // top of them.
      auto filter = m.make();
      // Cloud and checker board paint the whole picture whatever is asked.
      if (factoryIndex == 10 || factoryIndex == 11) filter->SetWholePicture(true);
      return filter;
    }
  // Callers must test for null, the normal answer for kNoFilter.
  return nullptr;
}

// The three direct cases must come before the table lookup, which knows none of them and would
// lead to null. The numbers must not be mistaken for factory indices: stored number 67 is the
// ripple class, while factory index 67 is cOldFilter, stored as 87.
std::unique_ptr<cFilter> CreateFilterFromStoredNumber(std::int32_t storedNumber) {
  // The record-only classes, which no menu offers.
  if (storedNumber == 69) return std::make_unique<cSkeletonizationFilter>();
  if (storedNumber == 53) return std::make_unique<cMarbleFilter>();
  if (storedNumber == 67) return std::make_unique<cRippleFilter>();
  // Going through CreateFilter keeps the whole-picture flag for stored numbers 11, 65 and 66. An
  // unknown number becomes kNoFilter and then null.
  return CreateFilter(FactoryIndexFromStoredNumber(storedNumber));
}

}  // namespace Morlaven
