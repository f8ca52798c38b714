#pragma once
// The tables and small rules of the slide-show, capture, save-format, document,
// background and quick-mask pages and of the save-format dialogs, free of windows.
#include <array>
#include <cstddef>
#include <cstdint>

#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace OptionModel {

// --- slide show page ---

constexpr std::uint32_t kSlideshowDefaultBackground = 0xFF2E2E2E;
// The background list: "Default", "Background", "Foreground", "White", "Black", "Gray",
// "User Select".
enum SlideshowChoice : std::int32_t { SlideDefault, SlideBackground, SlideForeground, SlideWhite, SlideBlack,
                                      SlideGray, SlideUserSelect, kSlideshowChoiceCount };
extern const std::array<const char16_t*, kSlideshowChoiceCount> kSlideshowChoiceNames;
// The texts the list shows them by, in the same order.
extern const std::array<std::int32_t, kSlideshowChoiceCount> kSlideshowChoiceTextIds;
// The choice a stored colour opens on, tested in list order with the main frame's
// current background and foreground colours.
std::int32_t SlideshowChoiceOf(std::uint32_t color, std::uint32_t background, std::uint32_t foreground);
// The colour of a fixed choice (all but "User Select").
std::uint32_t SlideshowChoiceColor(std::int32_t choice, std::uint32_t background, std::uint32_t foreground);
// A duration edit's seconds as the stored hundredths (float times 100, truncated).
std::int32_t SecondsToHundredths(float seconds);

// --- save formats ---

constexpr std::array<std::int32_t, 8> kGifColorCounts = {2, 4, 8, 16, 32, 64, 128, 256};
// The colours list's item of a count; the "256" item for any other count.
std::size_t GifColorIndex(std::int32_t colors);
struct cPreferredFormat {
  const char16_t* name;
  std::int32_t value;
  std::int32_t textId;  // the shown text; 0 shows the name (a file extension)
};
constexpr std::array<cPreferredFormat, 5> kPreferredFormats = {
    {{u"Default", 0, IDS_PREFERRED_FORMAT_DEFAULT}, {u"jpg", 1, 0}, {u"gif", 2, 0}, {u"png", 3, 0}, {u"bmp", 5, 0}}};
// The preferred-format list's item of a stored value; "bmp" for any other value.
std::size_t PreferredFormatIndex(std::int32_t value);
// A match colour as the GIF controls keep it: alpha forced to 0xFF.
constexpr std::uint32_t OpaqueMatchColor(std::uint32_t color) { return color | 0xFF000000u; }

// --- background page ---

struct cGridPreset {
  std::uint32_t a, b;
  const char16_t* name;
  std::int32_t textId;  // the name as the list shows it
};
constexpr std::size_t kGridPresetCount = 11;
const std::array<cGridPreset, kGridPresetCount>& GridPresetTable();
// The first preset whose colours are Color1 and Color2; -1 for none.
std::int64_t FindGridPreset(std::uint32_t color1, std::uint32_t color2);
// The preset list's 16 x 16 picture: 4 x 4 cells of the two colours, colour a at (0, 0).
void MakeGridPresetPicture(Painter::cPicture& picture, const cGridPreset& preset);
constexpr std::uint32_t kCropDefaultColor = 0xFF808080;
constexpr std::int32_t kCropDefaultOpacity = 200;

// --- capture page ---

// The radio buttons' products and their uninstall keys under HKCU.
constexpr const char16_t* kProductUninstallKeys[2] = {
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zelvik Morlaven Pro",
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zelvik Morlaven"};
// The download pages of the two products on the maker's site.
constexpr const char16_t* kProductDownloadPaths[2] = {u"/downloads/morlavenpro/", u"/downloads/morlaven/"};
// Index of the last checked radio button (order 0..3); keeps the stored value with none.
std::int32_t CheckedProgramIndex(const bool (&checked)[4], std::int32_t stored);

}  // namespace OptionModel
