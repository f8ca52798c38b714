#pragma once
// The option dialog's arithmetic, free of windows: which page opens, the language
// list's order, the program page's apply rule, the skin presets and the view page's
// named colours with their list synchronisation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text_table.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "toolkit/core/skin/skin_colors.h"

struct cProgramSettings;

namespace OptionModel {

// --- pages ---

// The page list's index the dialog opens on: the forced page when there is one
// (index >= 0), else the stored page compared unsigned, so -1 and anything too large
// fall back to the first.
std::size_t ChooseStartPage(std::size_t pageCount, std::int64_t storedPage, std::int64_t forcedPage);

// --- program page ---

// Sorts the names A-Z, ASCII letters compared without case (the language list's order).
void SortLanguageNames(Container::cStringList& names);
// The item the language list opens on: the first name equal to the stored one (ASCII
// letters without case); the first item for an empty stored name; -1 when none matches.
std::int64_t StoredLanguageIndex(const Container::cStringList& names, const char16_t* storedName);

// What the program page's Apply does to the record. The initial screen is always
// stored (a stored language whose file was removed leaves the list without a current
// item, and the start screen the user chose must not be dropped with it); the language
// and its flag only with a current item (chosenName non-null). True when the language
// must be loaded again (name or flag changed).
bool ApplyProgramChoice(cProgramSettings& settings, const char16_t* chosenName, bool useSystemLanguage,
                        std::int32_t initialScreen);
// The same when the command line chose the language the program runs in (runningName,
// which the stored setting does not hold): the page showed that language with the
// system box clear, so keeping both changes nothing; any other choice is stored and
// loaded, even one equal to the stored setting (the interface then leaves the running one).
bool ApplyProgramChoiceOverRunning(cProgramSettings& settings, const char16_t* chosenName, bool useSystemLanguage,
                                   std::int32_t initialScreen, const char16_t* runningName);

// Check Grammar's message: the parser's error text for the language text, or okText
// when it parses cleanly. Parsed into a table of its own; nothing else changes.
Container::cWideString GrammarReport(const cLanguage::NameMap& names, const char16_t* text, const char16_t* okText);

// --- skin page ---

struct cSkinPreset {
  std::uint32_t face, caption, selectedBox, controlLine;
  const char16_t* englishName;
  std::int32_t textId;
};
constexpr std::size_t kSkinPresetCount = 10;
const std::array<cSkinPreset, kSkinPresetCount>& SkinPresetTable();
// The preset whose four colours all equal the given ones; -1 for none.
std::int64_t FindSkinPreset(std::uint32_t face, std::uint32_t selectedBox, std::uint32_t caption,
                            std::uint32_t controlLine);
Skin::cSkinBaseColors BaseColorsOf(const cSkinPreset& preset);
// The preset list's 32 x 16 picture: strips of 8 pixels with the derived face,
// selected-box, face and lighter face colours.
void MakePresetPicture(Painter::cPicture& picture, const cSkinPreset& preset);

// --- view page ---

struct cNamedColor {
  std::uint32_t color;
  const char16_t* name;
};
constexpr std::size_t kNamedColorCount = 143;
constexpr std::size_t kCustomColor = 0;
constexpr std::size_t kInvertColor = 2;
const std::array<cNamedColor, kNamedColorCount>& NamedColorTable();
// The name the lists show for entry i in the language loaded: the i-th '|'-separated
// name of IDS_NAMED_COLOR_NAMES, the table's own name where the language has none.
std::u16string NamedColorDisplayName(std::size_t index);
// The entry a list shows for a stored colour: the last entry of that colour, entry 0
// ("Custom") when none has it.
std::size_t SyncedColorIndex(std::uint32_t color);
// The entry a Default button selects: the first entry of the colour, else 0.
std::size_t FirstColorIndex(std::uint32_t color);
// The 16 x 16 swatch of entry i: a black frame around the colour, a checkerboard for
// "Custom".
void MakeColorSwatch(Painter::cPicture& picture, std::size_t index);

}  // namespace OptionModel
