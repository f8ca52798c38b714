#include "dialogs/option_page_tables.h"

namespace OptionModel {

const std::array<const char16_t*, kSlideshowChoiceCount> kSlideshowChoiceNames = {
    u"Default", u"Background", u"Foreground", u"White", u"Black", u"Gray", u"User Select"};
const std::array<std::int32_t, kSlideshowChoiceCount> kSlideshowChoiceTextIds = {
    IDS_SLIDESHOW_BACK_DEFAULT, IDS_SLIDESHOW_BACK_BACKGROUND, IDS_SLIDESHOW_BACK_FOREGROUND, IDS_SLIDESHOW_BACK_WHITE,
    IDS_SLIDESHOW_BACK_BLACK,   IDS_SLIDESHOW_BACK_GRAY,       IDS_SLIDESHOW_BACK_USER_SELECT};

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
      {0xFFDDDDDD, 0xFFFFFFFF, u"White", IDS_GRID_PRESET_WHITE},
      {0xFFAAAAAA, 0xFF444444, u"Gray", IDS_GRID_PRESET_GRAY},
      {0xFF666666, 0xFF222222, u"Black", IDS_GRID_PRESET_BLACK},
      {0xFFFFD2D2, 0xFFFFFFFF, u"Red", IDS_GRID_PRESET_RED},
      {0xFFDDE9D2, 0xFFFFFFFF, u"Orange", IDS_GRID_PRESET_ORANGE},
      {0xFFFAFF7F, 0xFFFFFFFF, u"Yellow", IDS_GRID_PRESET_YELLOW},
      {0xFFDCFF7F, 0xFFFFFFFF, u"Green", IDS_GRID_PRESET_GREEN},
      {0xFFB1FFFA, 0xFFFFFFFF, u"Skyblue", IDS_GRID_PRESET_SKYBLUE},
      {0xFFD2E4FF, 0xFFFFFFFF, u"Blue", IDS_GRID_PRESET_BLUE},
      {0xFFE3D2FF, 0xFFFFFFFF, u"Indigo", IDS_GRID_PRESET_INDIGO},
      {0xFFFFD2FD, 0xFFFFFFFF, u"Violet", IDS_GRID_PRESET_VIOLET},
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
