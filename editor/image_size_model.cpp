/*
 * Does the arithmetic and text formatting behind the image size and canvas size dialogs, and holds
 * their preset tables. The functions keep no state: callers pass in the resolution and reference
 * sides each time. SizeFieldForPixels and SizeValueToPixels convert in opposite directions between
 * pixels and a display unit, while the keep-aspect and canvas functions derive one side from
 * another. Intermediate results use 64-bit integers or floating point and are limited before they
 * are narrowed to 32 bits.
 */
#include "editor/image_size_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "foundation/path.h"
#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "resources/resource_ids.h"

namespace {

// NaN is the one value not equal to itself. It has to be caught first, because std::clamp would
// let it through and converting it to an integer is undefined. The cast drops any fraction toward
// zero.
std::int32_t Saturate(double value) {
  if (!(value == value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Guards the divisions in SizeFieldForPixels against a zero or negative resolution or reference.
float AtLeastOne(std::int32_t value) { return float(std::max(value, 1)); }

// Going through unsigned char keeps bytes above 127 from being sign-extended where char is signed.
// Each byte becomes one character, which suits the ASCII number strings built here.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

// The order of entries in these tables is the order in the preset list, and the dialog uses the
// list index to find the entry.
constexpr cSizePreset kIcon[] = {{16.0f, 16.0f, 0}, {32.0f, 32.0f, 0}, {48.0f, 48.0f, 0}, {64.0f, 64.0f, 0}, {128.0f, 128.0f, 0}, {256.0f, 256.0f, 0}, {512.0f, 512.0f, 0}};
constexpr cSizePreset kMonitor[] = {{640.0f, 480.0f, 0}, {800.0f, 480.0f, 0}, {800.0f, 600.0f, 0}, {1024.0f, 512.0f, 0}, {1024.0f, 576.0f, 0}, {1024.0f, 600.0f, 0}, {1024.0f, 768.0f, 0}, {1152.0f, 864.0f, 0}, {1200.0f, 800.0f, 0}, {1280.0f, 600.0f, 0}, {1280.0f, 720.0f, 0}, {1280.0f, 768.0f, 0}, {1280.0f, 800.0f, 0}, {1280.0f, 854.0f, 0}, {1280.0f, 960.0f, 0}, {1280.0f, 1024.0f, 0}, {1366.0f, 768.0f, 0}, {1400.0f, 1020.0f, 0}, {1400.0f, 1024.0f, 0}, {1400.0f, 1050.0f, 0}, {1440.0f, 900.0f, 0}, {1600.0f, 768.0f, 0}, {1600.0f, 900.0f, 0}, {1600.0f, 1200.0f, 0}, {1680.0f, 945.0f, 0}, {1680.0f, 1020.0f, 0}, {1680.0f, 1050.0f, 0}, {1900.0f, 1200.0f, 0}, {1920.0f, 1080.0f, 0}, {1920.0f, 1200.0f, 0}, {2048.0f, 1152.0f, 0}, {2048.0f, 1536.0f, 0}, {2560.0f, 1440.0f, 0}, {2560.0f, 1600.0f, 0}};
constexpr cSizePreset kMobile[] = {{176.0f, 208.0f, 0}, {176.0f, 220.0f, 0}, {208.0f, 320.0f, 0}, {240.0f, 320.0f, 0}, {240.0f, 400.0f, 0}, {320.0f, 240.0f, 0}, {320.0f, 480.0f, 0}, {352.0f, 416.0f, 0}, {400.0f, 360.0f, 0}, {400.0f, 854.0f, 0}, {480.0f, 360.0f, 0}, {480.0f, 800.0f, 0}, {640.0f, 900.0f, 0}};
constexpr cSizePreset kVideo[] = {{720.0f, 480.0f, 0}, {720.0f, 486.0f, 0}, {720.0f, 534.0f, 0}, {720.0f, 576.0f, 0}, {788.0f, 576.0f, 0}, {872.0f, 486.0f, 0}, {960.0f, 720.0f, 0}, {1050.0f, 576.0f, 0}, {1024.0f, 1024.0f, 0}, {1280.0f, 720.0f, 0}, {1280.0f, 1080.0f, 0}, {1440.0f, 1080.0f, 0}, {1828.0f, 1332.0f, 0}, {1920.0f, 1080.0f, 0}, {2048.0f, 1556.0f, 0}, {3656.0f, 2664.0f, 0}, {4096.0f, 3112.0f, 0}};
constexpr cSizePreset kAndroid[] = {{18.0f, 18.0f, 0}, {22.0f, 22.0f, 0}, {24.0f, 24.0f, 0}, {28.0f, 28.0f, 0}, {30.0f, 30.0f, 0}, {32.0f, 32.0f, 0}, {36.0f, 36.0f, 0}, {42.0f, 42.0f, 0}, {44.0f, 44.0f, 0}, {48.0f, 48.0f, 0}, {72.0f, 72.0f, 0}, {96.0f, 96.0f, 0}, {512.0f, 512.0f, 0}};
constexpr cSizePreset kIphone[] = {{22.0f, 29.0f, 0}, {29.0f, 29.0f, 0}, {57.0f, 57.0f, 0}, {512.0f, 512.0f, 0}, {320.0f, 480.0f, 0}, {44.0f, 58.0f, 0}, {58.0f, 58.0f, 0}, {114.0f, 114.0f, 0}, {1024.0f, 1024.0f, 0}, {640.0f, 960.0f, 0}, {640.0f, 1136.0f, 0}};
constexpr cSizePreset kIpad[] = {{64.0f, 64.0f, 0}, {50.0f, 50.0f, 0}, {72.0f, 72.0f, 0}, {320.0f, 320.0f, 0}, {512.0f, 512.0f, 0}, {768.0f, 1004.0f, 0}, {1024.0f, 748.0f, 0}, {128.0f, 128.0f, 0}, {100.0f, 100.0f, 0}, {144.0f, 144.0f, 0}, {640.0f, 640.0f, 0}, {1024.0f, 1024.0f, 0}, {1536.0f, 2008.0f, 0}, {2048.0f, 1496.0f, 0}};
// These sizes are in centimetres, as the unit in their category row says, and are listed by name
// instead of by numbers.
constexpr cSizePreset kPaper[] = {{21.0f, 29.7f, IDS_DOC_SIZE_A4}, {14.8f, 21.0f, IDS_DOC_SIZE_A5}, {10.5f, 14.8f, IDS_DOC_SIZE_A6}};

}  // namespace

// The row number is the index in the category list. The resize dialog opens with row 1, so the
// monitor row has to stay there. A row's unit says how its sizes are to be read, and its ppi is
// applied together with the preset.
const cSizeCategory kSizeCategories[kSizeCategoryCount] = {
    {IDS_DOC_SIZE_ICON, kSizeUnitPixels, 96, kIcon, std::size(kIcon)},
    {IDS_DOC_SIZE_MONITOR, kSizeUnitPixels, 96, kMonitor, std::size(kMonitor)},
    {IDS_DOC_SIZE_MOBILE, kSizeUnitPixels, 96, kMobile, std::size(kMobile)},
    {IDS_DOC_SIZE_VIDEO, kSizeUnitPixels, 96, kVideo, std::size(kVideo)},
    {IDS_DOC_SIZE_ANDROID, kSizeUnitPixels, 96, kAndroid, std::size(kAndroid)},
    {IDS_DOC_SIZE_IOS_IPHONE, kSizeUnitPixels, 96, kIphone, std::size(kIphone)},
    {IDS_DOC_SIZE_IOS_IPAD, kSizeUnitPixels, 96, kIpad, std::size(kIpad)},
    {IDS_DOC_SIZE_PAPER, kSizeUnitCentimetres, 300, kPaper, std::size(kPaper)},
};

// Reference matters only for percent, and ppi only for inches and centimetres. An unknown unit is
// treated as pixels. Example: 50 percent of a reference of 800 is 400.
std::int32_t SizeValueToPixels(float value, std::int32_t unit, std::int32_t ppi, std::int32_t reference) {
  float pixels = value;
  switch (unit) {
    case kSizeUnitInches: pixels = float(ppi) * value; break;
    case kSizeUnitCentimetres: pixels = float(ppi) * value / 2.54f; break;
    case kSizeUnitPercent: pixels = float(reference) * value / 100.0f; break;
    default: break;
  }
  return Saturate(std::trunc(double(pixels)));
}

// Each upper limit is kMaxSizePixels expressed in the unit. At 96 ppi that is about 104.17 inches
// or 264.58 centimetres, and with a reference of 800 it is 1250 percent. Callers that need only
// the limits may pass any pixel count, since it affects nothing but the value.
cSizeField SizeFieldForPixels(std::int32_t pixels, std::int32_t unit, std::int32_t ppi, std::int32_t reference) {
  cSizeField field;
  const float p = float(pixels);
  switch (unit) {
    case kSizeUnitInches:
      field = {p / AtLeastOne(ppi), 0.001f, 10000.0f / AtLeastOne(ppi), 2};
      break;
    case kSizeUnitCentimetres:
      field = {p * 2.54f / AtLeastOne(ppi), 0.001f, 25400.0f / AtLeastOne(ppi), 2};
      break;
    case kSizeUnitPercent:
      field = {p * 100.0f / AtLeastOne(reference), 0.001f, 1000000.0f / AtLeastOne(reference), 2};
      break;
    default:
      field = {p, 1.0f, float(kMaxSizePixels), 0};
      break;
  }
  // Applies to every unit: 12000 pixels becomes 10000, and 0 pixels becomes 1.
  field.value = std::clamp(field.value, field.min, field.max);
  return field;
}

std::int32_t KeepAspectPixels(std::int32_t pixels, std::int32_t thisReference, std::int32_t otherReference) {
  if (thisReference <= 0) return pixels;
  // The product is formed in 64 bits and before the division. Dividing first would lose small
  // sizes: 5 x 600 / 800 is 3, but 5 / 800 is already 0.
  return Saturate(double(std::int64_t{pixels} * otherReference / thisReference));
}

float KeepAspectShown(float value, std::int32_t unit, std::int32_t thisReference, std::int32_t otherReference) {
  // The same percentage on both sides already keeps the proportions, so it needs no scaling. For
  // other units both values must be in the same unit.
  if (unit == kSizeUnitPercent || thisReference <= 0) return value;
  return float(otherReference) * value / float(thisReference);
}

std::int32_t PpiFromResolutionField(std::int32_t value, std::int32_t resolutionUnit) {
  // Pixels per centimetre are the fewer: an inch holds 2.54 centimetres.
  const double ppi = resolutionUnit == kResolutionPerCentimetre ? std::floor(double(value) * 2.54 + 0.5) : value;
  // The clamp matters at the top end: 394 per centimetre rounds to 1001 per inch and is cut to
  // 1000.
  return std::clamp(Saturate(ppi), 0, kMaxResolution);
}

// Rounding to whole numbers means a trip through centimetres need not return the same ppi: 300
// gives 118 and comes back as 300, but 72 gives 28 and comes back as 71.
std::int32_t ResolutionFieldFromPpi(std::int32_t ppi, std::int32_t resolutionUnit) {
  if (resolutionUnit != kResolutionPerCentimetre) return ppi;
  return std::max(1, Saturate(std::floor(double(ppi) / 2.54 + 0.5)));
}

std::u16string FormatImageSizeLine(std::int32_t width, std::int32_t height) {
  char numbers[64];
  std::snprintf(numbers, sizeof(numbers), "%d x %d ", width, height);
  Container::cWideString memory;
  // Four bytes per pixel. Widening the first factor makes the whole product 64-bit; 800 x 600
  // gives 1,920,000 bytes.
  FormatByteSize(std::int64_t{width} * height * 4, memory);
  const char16_t* pixels = GetUIText(IDS_PIXELS);
  std::u16string line = Widen(numbers);
  line += pixels ? pixels : u"";
  line += u" = ";
  line += memory.c_str();
  return line;
}

std::u16string FormatSizePreset(const cSizeCategory& category, const cSizePreset& preset) {
  // A preset whose text cannot be found falls through to its numbers, so its list entry is not
  // blank.
  if (preset.textId)
    if (const char16_t* text = GetUIText(preset.textId)) return text;
  // The A4 entry would read "21.00 x 29.70" here, while a pixel preset shows whole numbers such as
  // "1366 x 768".
  char line[96];
  if (category.unit == kSizeUnitPixels)
    std::snprintf(line, sizeof(line), "%d x %d", Saturate(std::trunc(double(preset.width))),
                  Saturate(std::trunc(double(preset.height))));
  else
    std::snprintf(line, sizeof(line), "%0.2f x %0.2f", double(preset.width), double(preset.height));
  return Widen(line);
}

// Unlike KeepAspectPixels, the result is limited to what a side box accepts. For 800 x 600, a new
// width of 1 gives 0 by integer division and is raised to 1.
std::int32_t CanvasFollowingSide(std::int32_t newSide, std::int32_t currentSide, std::int32_t currentOther) {
  if (currentSide <= 0) return std::clamp(currentOther, 1, kMaxSizePixels);
  const std::int64_t side = std::int64_t{newSide} * currentOther / currentSide;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(side, 1, kMaxSizePixels));
}

// The sum is taken in 64 bits, so extreme inputs cannot overflow before the clamp.
std::int32_t CanvasSideFromChange(std::int32_t current, std::int32_t change) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{current} + change, 1, kMaxSizePixels));
}

// The limits equal the range of the change box. A current side of 12000 reduced to 1 gives -11999,
// which is held at -10000.
std::int32_t CanvasChangeOfSide(std::int32_t newSide, std::int32_t current) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{newSide} - current, -kMaxSizePixels, kMaxSizePixels));
}

// The item numbers are positions in the colour list filled by the canvas dialog, so the two must
// be changed together. The dialog handles item 5 itself and does not pass it here.
std::uint32_t CanvasColorOfChoice(std::int32_t item, std::uint32_t fill, std::uint32_t foreground) {
  switch (item) {
    case 1: return foreground;
    case 2: return 0xFFFFFFFFu;
    case 3: return 0xFF000000u;
    case 4: return 0xFF808080u;
    default: return fill;
  }
}

// Requires the nine radio button ids to be consecutive; an index outside 0 to 8 gives 0.
std::int32_t CanvasAnchorButton(std::int32_t anchor) {
  return anchor >= 0 && anchor <= 8 ? IDC_RADIO1 + anchor : 0;
}
