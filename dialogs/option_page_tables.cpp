#include "dialogs/option_page_tables.h"

namespace OptionModel {

const std::array<const char16_t*, kSlideshowChoiceCount> kSlideshowChoiceNames = {
    u"Default", u"Background", u"Foreground", u"White", u"Black", u"Gray", u"User Select"};

std::uint32_t SlideshowChoiceColor(std::int32_t choice, std::uint32_t background, std::uint32_t foreground) {
  switch (choice) {
    case SlideBackground: return background;
    case SlideForeground: return foreground;
    case SlideWhite: return 0xFFFFFFFF;
    case SlideBlack: return 0xFF000000;
    case SlideGray: return 0xFF808080;
    default: return kSlideshowDefaultBackground;
  }
}

std::int32_t SlideshowChoiceOf(std::uint32_t color, std::uint32_t background, std::uint32_t foreground) {
  for (std::int32_t choice = SlideDefault; choice < SlideUserSelect; ++choice)
    if (color == SlideshowChoiceColor(choice, background, foreground)) return choice;
  return SlideUserSelect;
}

std::int32_t SecondsToHundredths(float seconds) { return std::int32_t(seconds * 100.0f); }

std::size_t GifColorIndex(std::int32_t colors) {
  for (std::size_t i = 0; i < kGifColorCounts.size(); ++i)
    if (kGifColorCounts[i] == colors) return i;
  return kGifColorCounts.size() - 1;
}

std::size_t PreferredFormatIndex(std::int32_t value) {
  for (std::size_t i = 0; i < kPreferredFormats.size(); ++i)
    if (kPreferredFormats[i].value == value) return i;
  return kPreferredFormats.size() - 1;
}

const std::array<cGridPreset, kGridPresetCount>& GridPresetTable() {
  static const std::array<cGridPreset, kGridPresetCount> table = {{
      {0xFFDDDDDD, 0xFFFFFFFF, u"White"},
      {0xFFAAAAAA, 0xFF444444, u"Gray"},
      {0xFF666666, 0xFF222222, u"Black"},
      {0xFFFFD2D2, 0xFFFFFFFF, u"Red"},
      {0xFFDDE9D2, 0xFFFFFFFF, u"Orange"},
      {0xFFFAFF7F, 0xFFFFFFFF, u"Yellow"},
      {0xFFDCFF7F, 0xFFFFFFFF, u"Green"},
      {0xFFB1FFFA, 0xFFFFFFFF, u"Skyblue"},
      {0xFFD2E4FF, 0xFFFFFFFF, u"Blue"},
      {0xFFE3D2FF, 0xFFFFFFFF, u"Indigo"},
      {0xFFFFD2FD, 0xFFFFFFFF, u"Violet"},
  }};
  return table;
}

std::int64_t FindGridPreset(std::uint32_t color1, std::uint32_t color2) {
  const auto& table = GridPresetTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].a == color1 && table[i].b == color2) return std::int64_t(i);
  return -1;
}

void MakeGridPresetPicture(Painter::cPicture& picture, const cGridPreset& preset) {
  picture.Create32(16, 16);
  picture.FillChecker(cRect{0, 0, 16, 16}, 4, 4, preset.a, preset.b);
}

std::int32_t CheckedProgramIndex(const bool (&checked)[4], std::int32_t stored) {
  std::int32_t index = stored;
  for (std::int32_t i = 0; i < 4; ++i)
    if (checked[i]) index = i;
  return index;
}

}  // namespace OptionModel
