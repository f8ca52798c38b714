#pragma once
// The arithmetic of the Image Size and Canvas Size dialogs: sizes in pixels,
// inches, centimetres or percent at a resolution, the linked aspect, the preset
// sizes, the size line, and the canvas dialog's changes and fill colours. The
// pixel size is what the dialogs keep; every unit is shown from it.
#include <cstddef>
#include <cstdint>
#include <string>

// Units of the width and height fields.
constexpr std::int32_t kSizeUnitPixels = 0;
constexpr std::int32_t kSizeUnitInches = 1;
constexpr std::int32_t kSizeUnitCentimetres = 2;
constexpr std::int32_t kSizeUnitPercent = 3;
// Units of the resolution field.
constexpr std::int32_t kResolutionPerInch = 0;
constexpr std::int32_t kResolutionPerCentimetre = 1;

// The largest side a dialog can ask for, and the resolution field's range.
constexpr std::int32_t kMaxSizePixels = 10000;
constexpr std::int32_t kMaxResolution = 1000;

// A value in the unit as pixels, truncated toward zero in single precision:
// inches ppi x v, centimetres ppi x v / 2.54, percent reference x v / 100.
// Values beyond the int range saturate; NaN gives 0.
std::int32_t SizeValueToPixels(float value, std::int32_t unit, std::int32_t ppi, std::int32_t reference);

// What a width or height box shows for a pixel size: its value in the unit,
// clamped into the unit's range, the range itself and the decimals (0 for
// pixels, else 2). A zero resolution or reference counts as 1.
struct cSizeField {
  float value = 0.0f;
  float min = 1.0f;
  float max = 10000.0f;
  std::int32_t decimals = 0;
};
cSizeField SizeFieldForPixels(std::int32_t pixels, std::int32_t unit, std::int32_t ppi, std::int32_t reference);

// Keep-aspect: the other side's pixels, pixels x other reference / this
// reference (integer); the size unchanged when this reference is not positive.
std::int32_t KeepAspectPixels(std::int32_t pixels, std::int32_t thisReference, std::int32_t otherReference);
// Keep-aspect: what the other box shows for this box's value, other reference x
// value / this reference, or the same value in percent.
float KeepAspectShown(float value, std::int32_t unit, std::int32_t thisReference, std::int32_t otherReference);

// The resolution box's value as pixels per inch: per centimetre it is
// multiplied by 2.54 and rounded; clamped into 0..1000.
std::int32_t PpiFromResolutionField(std::int32_t value, std::int32_t resolutionUnit);
// What the resolution box shows for a ppi: the ppi, or per centimetre the ppi
// / 2.54 rounded, at least 1.
std::int32_t ResolutionFieldFromPpi(std::int32_t ppi, std::int32_t resolutionUnit);

// "800 x 600 Pixels = 1.83MB": the size, the word of IDS_PIXELS and the memory
// of a 32-bit picture of that size.
std::u16string FormatImageSizeLine(std::int32_t width, std::int32_t height);

// Preset sizes by category.
struct cSizePreset {
  float width;
  float height;
  std::int32_t textId;  // 0: the preset shows its numbers
};
struct cSizeCategory {
  std::int32_t textId;
  std::int32_t unit;
  std::int32_t ppi;
  const cSizePreset* sizes;
  std::size_t count;
};
constexpr std::size_t kSizeCategoryCount = 8;
extern const cSizeCategory kSizeCategories[kSizeCategoryCount];
// The preset's text: its own text, else "%d x %d" (truncated) in a pixel
// category and "%0.2f x %0.2f" otherwise.
std::u16string FormatSizePreset(const cSizeCategory& category, const cSizePreset& preset);

// Canvas Size: the other side following a new side with keep-aspect, new x
// current other / current this (integer), clamped to 1..10000 (the side
// unchanged when current this is not positive).
std::int32_t CanvasFollowingSide(std::int32_t newSide, std::int32_t currentSide, std::int32_t currentOther);
// A side from its change box: current + change clamped to 1..10000.
std::int32_t CanvasSideFromChange(std::int32_t current, std::int32_t change);
// The change box of a side: new - current clamped to -10000..10000.
std::int32_t CanvasChangeOfSide(std::int32_t newSide, std::int32_t current);
// The fill colour an item of the colour list gives (0 the present fill colour,
// 1 the foreground, 2 white, 3 black, 4 grey); other items keep the fill.
std::uint32_t CanvasColorOfChoice(std::int32_t item, std::uint32_t fill, std::uint32_t foreground);
// The anchor radio button of an anchor index, or 0 when the index checks none.
std::int32_t CanvasAnchorButton(std::int32_t anchor);
