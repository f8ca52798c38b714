#include "dialogs/option_model.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/ui_text.h"

namespace OptionModel {

std::size_t ChooseStartPage(std::size_t pageCount, std::int64_t storedPage, std::int64_t forcedPage) {
  if (forcedPage >= 0 && std::uint64_t(forcedPage) < pageCount) return std::size_t(forcedPage);
  if (std::uint64_t(storedPage) < pageCount) return std::size_t(storedPage);
  return 0;
}

// --- program page ---

namespace {

char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool LessNoCase(const Container::cWideString& a, const Container::cWideString& b) {
  const std::u16string_view x = a.View(), y = b.View();
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t p = FoldAscii(x[i]), q = FoldAscii(y[i]);
    if (p != q) return p < q;
  }
  return x.size() < y.size();
}

}  // namespace

void SortLanguageNames(Container::cStringList& names) {
  std::vector<Container::cWideString> sorted;
  for (std::size_t i = 0; i < names.GetCount(); ++i) sorted.push_back(names[i]);
  std::stable_sort(sorted.begin(), sorted.end(), LessNoCase);
  names.Clear();
  for (const Container::cWideString& name : sorted) names.Add(name);
}

std::int64_t StoredLanguageIndex(const Container::cStringList& names, const char16_t* storedName) {
  if (storedName == nullptr || *storedName == 0) return names.GetCount() > 0 ? 0 : -1;
  for (std::size_t i = 0; i < names.GetCount(); ++i)
    if (names[i].CompareNoCase(storedName) == 0) return std::int64_t(i);
  return -1;
}

bool ApplyProgramChoice(cProgramSettings& settings, const char16_t* chosenName, bool useSystemLanguage,
                        std::int32_t initialScreen) {
  settings.initialScreen = initialScreen;
  if (chosenName == nullptr) return false;
  const std::u16string_view chosen(chosenName);
  const bool changed = chosen != settings.displayLanguageFileName.View() ||
                       useSystemLanguage != settings.useSystemDisplayLanguage;
  if (!changed) return false;
  settings.displayLanguageFileName = Container::cWideString(chosenName);
  settings.useSystemDisplayLanguage = useSystemLanguage;
  return true;
}

bool ApplyProgramChoiceOverRunning(cProgramSettings& settings, const char16_t* chosenName, bool useSystemLanguage,
                                   std::int32_t initialScreen, const char16_t* runningName) {
  settings.initialScreen = initialScreen;
  if (chosenName == nullptr) return false;
  if (!useSystemLanguage && Container::cWideString(chosenName).CompareNoCase(runningName ? runningName : u"") == 0)
    return false;
  settings.displayLanguageFileName = Container::cWideString(chosenName);
  settings.useSystemDisplayLanguage = useSystemLanguage;
  return true;
}

Container::cWideString GrammarReport(const cLanguage::NameMap& names, const char16_t* text, const char16_t* okText) {
  cLanguage::TextMap scratch;
  Container::cWideString error;
  cLanguage::ParseText(names, scratch, text ? text : u"", &error);
  if (error.GetLength() != 0) return error;
  return Container::cWideString(okText ? okText : u"");
}

// --- skin page ---

const std::array<cSkinPreset, kSkinPresetCount>& SkinPresetTable() {
  static const std::array<cSkinPreset, kSkinPresetCount> table = {{
      {0xFFEAEAEAu, 0xFF4682B4u, 0xFFA1BCD6u, 0xFF0066CCu, u"Silver - Cornflower Blue", IDS_SKIN_SILVER_CORNFLOWER_BLUE},
      {0xFFEAEAEAu, 0xFFB44657u, 0xFFC78792u, 0xFF0066CCu, u"Silver - Pink", IDS_SKIN_SILVER_PINK},
      {0xFFC8C8C8u, 0xFF3C3C3Cu, 0xFF909090u, 0xFF0066CCu, u"Gray", IDS_SKIN_GRAY},
      {0xFFC8C8C8u, 0xFF636386u, 0xFFA5A5A5u, 0xFF0066CCu, u"Gray - Dark Purple", IDS_SKIN_GRAY_DARK_PURPLE},
      {0xFF949494u, 0xFF3C3C3Cu, 0xFF787878u, 0xFF0066CCu, u"Dark Gray", IDS_SKIN_DARK_GRAY},
      {0xFF949494u, 0xFF636386u, 0xFF787878u, 0xFF0066CCu, u"Dark Gray - Dark Purple", IDS_SKIN_DARK_GRAY_DARK_PURPLE},
      {0xFF3C3C3Cu, 0xFF2A2A2Au, 0xFF806634u, 0xFF0066CCu, u"Black - Dark Goldenrod", IDS_SKIN_BLACK_DARK_GOLDENROD},
      {0xFF3C3C3Cu, 0xFF2A2A2Au, 0xFF5E8024u, 0xFF0066CCu, u"Black - Dark Olive Green", IDS_SKIN_BLACK_DARK_OLIVE_GREEN},
      {0xFF3C3C3Cu, 0xFF2A2A2Au, 0xFF247280u, 0xFF0066CCu, u"Black - Light Sea Green", IDS_SKIN_BLACK_LIGHT_SEA_GREEN},
      {0xFF385576u, 0xFF2B73AFu, 0xFF0C8FD6u, 0xFF0066CCu, u"Dodger Blue", IDS_SKIN_DODGER_BLUE},
  }};
  return table;
}

std::int64_t FindSkinPreset(std::uint32_t face, std::uint32_t selectedBox, std::uint32_t caption,
                            std::uint32_t controlLine) {
  const auto& table = SkinPresetTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const cSkinPreset& p = table[i];
    if (p.face == face && p.selectedBox == selectedBox && p.caption == caption && p.controlLine == controlLine)
      return std::int64_t(i);
  }
  return -1;
}

Skin::cSkinBaseColors BaseColorsOf(const cSkinPreset& preset) {
  Skin::cSkinBaseColors base;
  base.Face = preset.face;
  base.Caption = preset.caption;
  base.SelectedBack = preset.selectedBox;
  base.ControlLine = preset.controlLine;
  return base;
}

void MakePresetPicture(Painter::cPicture& picture, const cSkinPreset& preset) {
  Skin::cSkinColorSet set = Skin::DefaultSkinColors();
  Skin::DeriveSkinColors(set, BaseColorsOf(preset));
  picture.Create32(32, 16);
  const Painter::Color strips[4] = {set[Skin::FaceColor], set[Skin::SelectedBackColor], set[Skin::FaceColor],
                                    set[Skin::FaceLightColor]};
  for (int i = 0; i < 4; ++i) picture.FillRect(cRect{i * 8, 0, i * 8 + 8, 16}, strips[i]);
}

// --- view page ---

const std::array<cNamedColor, kNamedColorCount>& NamedColorTable() {
  // From "Alice Blue" on: the CSS colour of the name without blanks (Tomato excepted).
  static const std::array<cNamedColor, kNamedColorCount> table = {{
      {0xFFFFFFFFu, u"Custom"},
      {0xFF2E2E2Eu, u"Back Black"},
      {0x00000000u, u"Invert Color"},
      {0xFFF0F8FFu, u"Alice Blue"},
      {0xFF2F4F4Fu, u"Dark Slate Gray"},
      {0xFFFFA07Au, u"Lights Almon"},
      {0xFFDB7093u, u"Pale Violetred"},
      {0xFFFAEBD7u, u"Antique White"},
      {0xFF00CED1u, u"Dark Turquoise"},
      {0xFF20B2AAu, u"Light Sea Green"},
      {0xFFFFEFD5u, u"Papaya Whip"},
      {0xFF00FFFFu, u"Aqua"},
      {0xFF9400D3u, u"Dark Violet"},
      {0xFF87CEFAu, u"Light Sky Blue"},
      {0xFFFFDAB9u, u"Peach Puff"},
      {0xFF7FFFD4u, u"Aqua Marine"},
      {0xFFFF1493u, u"Deep Pink"},
      {0xFF778899u, u"Light Slate Gray"},
      {0xFFCD853Fu, u"Peru"},
      {0xFFF0FFFFu, u"Azure"},
      {0xFF00BFFFu, u"Deep Sky Blue"},
      {0xFFB0C4DEu, u"Light Steel Blue"},
      {0xFFFFC0CBu, u"Pink"},
      {0xFFF5F5DCu, u"Beige"},
      {0xFF696969u, u"Dim Gray"},
      {0xFFFFFFE0u, u"Light Yellow"},
      {0xFFDDA0DDu, u"Plum"},
      {0xFFFFE4C4u, u"Bisque"},
      {0xFF1E90FFu, u"Dodger Blue"},
      {0xFF00FF00u, u"Lime"},
      {0xFFB0E0E6u, u"Powder Blue"},
      {0xFF000000u, u"Black"},
      {0xFFB22222u, u"Fire Brick"},
      {0xFF32CD32u, u"Lime Green"},
      {0xFF800080u, u"Purple"},
      {0xFFFFEBCDu, u"Blanched Almond"},
      {0xFFFFFAF0u, u"Floral White"},
      {0xFFFAF0E6u, u"Linen"},
      {0xFFFF0000u, u"Red"},
      {0xFF0000FFu, u"Blue"},
      {0xFF228B22u, u"Forest Green"},
      {0xFFFF00FFu, u"Magenta"},
      {0xFFBC8F8Fu, u"Rosy Brown"},
      {0xFF8A2BE2u, u"Blue Violet"},
      {0xFFFF00FFu, u"Fuchsia"},
      {0xFF800000u, u"Maroon"},
      {0xFF4169E1u, u"Royal Blue"},
      {0xFFA52A2Au, u"Brown"},
      {0xFFDCDCDCu, u"Gainsboro"},
      {0xFF66CDAAu, u"Medium Aqua Marine"},
      {0xFF8B4513u, u"Saddle Brown"},
      {0xFFDEB887u, u"Burly Wood"},
      {0xFFF8F8FFu, u"Ghost White"},
      {0xFF0000CDu, u"Medium Blue"},
      {0xFFFA8072u, u"Salmon"},
      {0xFF5F9EA0u, u"Cadet Blue"},
      {0xFFFFD700u, u"Gold"},
      {0xFFBA55D3u, u"Medium Orchid"},
      {0xFFF4A460u, u"Sandy Brown"},
      {0xFF7FFF00u, u"Chart Reuse"},
      {0xFFDAA520u, u"Golden Rod"},
      {0xFF9370DBu, u"Medium Purple"},
      {0xFF2E8B57u, u"Sea Green"},
      {0xFFD2691Eu, u"Chocolate"},
      {0xFF808080u, u"Gray"},
      {0xFF3CB371u, u"Medium Sea Green"},
      {0xFFFFF5EEu, u"Seashell"},
      {0xFFFF7F50u, u"Coral"},
      {0xFF008000u, u"Green"},
      {0xFF7B68EEu, u"Medium Slate Blue"},
      {0xFFA0522Du, u"Sienna"},
      {0xFF6495EDu, u"Corn Flower Blue"},
      {0xFFADFF2Fu, u"Green Yellow"},
      {0xFF00FA9Au, u"Medium Spring Green"},
      {0xFFC0C0C0u, u"Silver"},
      {0xFFFFF8DCu, u"Cornsilk"},
      {0xFFF0FFF0u, u"Honeydew"},
      {0xFF48D1CCu, u"Medium Turquoise"},
      {0xFF87CEEBu, u"Skyblue"},
      {0xFFDC143Cu, u"Crimson"},
      {0xFFFF69B4u, u"Hot Pink"},
      {0xFFC71585u, u"Medium Violet Red"},
      {0xFF6A5ACDu, u"Slate Blue"},
      {0xFF00FFFFu, u"Cyan"},
      {0xFFCD5C5Cu, u"Indian Red"},
      {0xFF191970u, u"Midnight Blue"},
      {0xFF708090u, u"Slate Gray"},
      {0xFF00008Bu, u"Dark Blue"},
      {0xFF4B0082u, u"Indigo"},
      {0xFFF5FFFAu, u"Mint Cream"},
      {0xFFFFFAFAu, u"Snow"},
      {0xFF008B8Bu, u"Dark Cyan"},
      {0xFFFFFFF0u, u"Ivory"},
      {0xFFFFE4E1u, u"Mistyrose"},
      {0xFF00FF7Fu, u"Springgreen"},
      {0xFFB8860Bu, u"Darkgoldenrod"},
      {0xFFF0E68Cu, u"Khaki"},
      {0xFFFFE4B5u, u"Moccasin"},
      {0xFF4682B4u, u"Steel Blue"},
      {0xFFA9A9A9u, u"Dark Gray"},
      {0xFFE6E6FAu, u"Lavender"},
      {0xFFFFDEADu, u"Navajo White"},
      {0xFFD2B48Cu, u"Tan"},
      {0xFF006400u, u"Dark Green"},
      {0xFFFFF0F5u, u"Lavender Blush"},
      {0xFF000080u, u"Navy"},
      {0xFF008080u, u"Teal"},
      {0xFFBDB76Bu, u"Dark Khaki"},
      {0xFF7CFC00u, u"Lawn Green"},
      {0xFFFDF5E6u, u"Old Lace"},
      {0xFFD8BFD8u, u"Thistle"},
      {0xFF8B008Bu, u"Dark Magenta"},
      {0xFFFFFACDu, u"Lemon Chiffon"},
      {0xFF808000u, u"Olive"},
      {0xFFFD6347u, u"Tomato"},
      {0xFF556B2Fu, u"Dark Olive Green"},
      {0xFFADD8E6u, u"Light Blue"},
      {0xFF6B8E23u, u"Olive Drab"},
      {0xFF40E0D0u, u"Turquoise"},
      {0xFFFF8C00u, u"Dark Orange"},
      {0xFFF08080u, u"Light Coral"},
      {0xFFFFA500u, u"Orange"},
      {0xFFEE82EEu, u"Violet"},
      {0xFF9932CCu, u"Dark Orchid"},
      {0xFFE0FFFFu, u"Light Cyan"},
      {0xFFFF4500u, u"Orange Red"},
      {0xFFF5DEB3u, u"Wheat"},
      {0xFF8B0000u, u"Dark Red"},
      {0xFFFAFAD2u, u"Light Golden Rod Yellow"},
      {0xFFDA70D6u, u"Orchid"},
      {0xFFFFFFFFu, u"White"},
      {0xFFE9967Au, u"Dark Salmon"},
      {0xFF90EE90u, u"Light Green"},
      {0xFFEEE8AAu, u"Pale Golden Rod"},
      {0xFFF5F5F5u, u"White Smoke"},
      {0xFF8FBC8Fu, u"Dark Sea Green"},
      {0xFFD3D3D3u, u"Light Grey"},
      {0xFF98FB98u, u"Pale Green"},
      {0xFFFFFF00u, u"Yellow"},
      {0xFF483D8Bu, u"Dark Slate Blue"},
      {0xFFFFB6C1u, u"Light Pink"},
      {0xFFAFEEEEu, u"Paletur Quoise"},
      {0xFF9ACD32u, u"Yellow Green"},
  }};
  return table;
}

std::u16string NamedColorDisplayName(std::size_t index) {
  if (index >= kNamedColorCount) return {};
  const char16_t* names = GetUITextOrEmpty(IDS_NAMED_COLOR_NAMES);
  std::u16string_view rest = names ? names : u"";
  for (std::size_t i = 0; i < index && !rest.empty(); ++i) {
    const std::size_t bar = rest.find(u'|');
    rest = bar == std::u16string_view::npos ? std::u16string_view() : rest.substr(bar + 1);
  }
  const std::u16string_view name = rest.substr(0, rest.find(u'|'));
  return name.empty() ? std::u16string(NamedColorTable()[index].name) : std::u16string(name);
}

std::size_t SyncedColorIndex(std::uint32_t color) {
  const auto& table = NamedColorTable();
  std::size_t found = kCustomColor;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].color == color) found = i;
  return found;
}

std::size_t FirstColorIndex(std::uint32_t color) {
  const auto& table = NamedColorTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].color == color) return i;
  return kCustomColor;
}

void MakeColorSwatch(Painter::cPicture& picture, std::size_t index) {
  picture.Create32(16, 16);
  picture.Fill(0xFF000000u);
  const cRect inner{1, 1, 15, 15};
  if (index == kCustomColor)
    picture.FillChecker(inner, 4, 4, 0xFF333333u, 0xFFDDDDDDu);
  else if (index < kNamedColorCount)
    picture.FillRect(inner, NamedColorTable()[index].color);
}

}  // namespace OptionModel
