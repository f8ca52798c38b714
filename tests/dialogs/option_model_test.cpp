// The option dialog's arithmetic: the start page, the language list, the program
// page's apply rule, the skin presets and the view page's named colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "dialogs/option_model.h"
#include "resources/identifier_table.h"
#include "settings/program_settings.h"

using namespace OptionModel;

namespace {

std::u16string Str(const Container::cWideString& s) { return std::u16string(s.View()); }

Container::cStringList List(std::initializer_list<const char16_t*> names) {
  Container::cStringList list;
  for (const char16_t* name : names) list.Add(name);
  return list;
}

}  // namespace

TEST(OptionStartPage, StoredIndexComparedUnsignedAndForcedPageWins) {
  struct cCase {
    std::size_t count;
    std::int64_t stored, forced;
    std::size_t expected;
  } cases[] = {
      {9, 0, -1, 0}, {9, 7, -1, 7}, {9, 8, -1, 8},
      {9, 9, -1, 0}, {9, -1, -1, 0}, {9, std::int64_t(1) << 40, -1, 0},
      // The slide show's page whatever is stored.
      {9, 2, 7, 7}, {9, -1, 7, 7},
      // A page left out (its template missing): a stored index past the end opens the first.
      {8, 8, -1, 0}, {8, 7, -1, 7},
      // A forced page that is not listed falls back to the stored one.
      {3, 2, -1, 2}, {3, 1, 7, 1},
  };
  for (const cCase& c : cases)
    EXPECT_EQ(ChooseStartPage(c.count, c.stored, c.forced), c.expected)
        << "count " << c.count << " stored " << c.stored << " forced " << c.forced;
}

TEST(OptionLanguageList, SortedIgnoringCaseOfAsciiLetters) {
  Container::cStringList names = List({u"english", u"Deutsch", u"한국어", u"Zulu", u"abc", u"Beta"});
  SortLanguageNames(names);
  const char16_t* expected[] = {u"abc", u"Beta", u"Deutsch", u"english", u"Zulu", u"한국어"};
  ASSERT_EQ(names.GetCount(), std::size(expected));
  for (std::size_t i = 0; i < names.GetCount(); ++i) EXPECT_EQ(Str(names[i]), expected[i]) << i;
}

TEST(OptionLanguageList, StoredNameSelectsItsItemTheFirstOrNone) {
  const Container::cStringList names = List({u"Deutsch", u"english", u"한국어"});
  EXPECT_EQ(StoredLanguageIndex(names, u""), 0) << "an empty name selects the first";
  EXPECT_EQ(StoredLanguageIndex(names, u"ENGLISH"), 1);
  EXPECT_EQ(StoredLanguageIndex(names, u"한국어"), 2);
  EXPECT_EQ(StoredLanguageIndex(names, u"Français"), -1) << "a removed language selects none";
  EXPECT_EQ(StoredLanguageIndex(Container::cStringList{}, u""), -1);
}

TEST(OptionProgramApply, ReloadsOnlyWhenNameOrFlagChanged) {
  cProgramSettings s;
  s.useSystemDisplayLanguage = false;
  s.displayLanguageFileName = u"Deutsch";
  // Same name and flag: nothing to load, the screen stored.
  EXPECT_FALSE(ApplyProgramChoice(s, u"Deutsch", false, 1));
  EXPECT_EQ(s.initialScreen, 1);
  // The name compared exactly: another case is another name.
  EXPECT_TRUE(ApplyProgramChoice(s, u"deutsch", false, 1));
  EXPECT_EQ(Str(s.displayLanguageFileName), u"deutsch");
  // The flag alone.
  EXPECT_TRUE(ApplyProgramChoice(s, u"deutsch", true, 1));
  EXPECT_TRUE(s.useSystemDisplayLanguage);
  // An empty stored name against the first item.
  cProgramSettings fresh;
  EXPECT_TRUE(fresh.displayLanguageFileName.View().empty());
  EXPECT_TRUE(ApplyProgramChoice(fresh, u"Deutsch", true, 0));
  EXPECT_EQ(Str(fresh.displayLanguageFileName), u"Deutsch");
}

TEST(OptionProgramApply, WithoutCurrentLanguageTheScreenIsStillStored) {
  cProgramSettings s;
  s.useSystemDisplayLanguage = false;
  s.displayLanguageFileName = u"Removed";
  EXPECT_FALSE(ApplyProgramChoice(s, nullptr, true, 2));
  EXPECT_EQ(s.initialScreen, 2);
  EXPECT_EQ(Str(s.displayLanguageFileName), u"Removed");
  EXPECT_FALSE(s.useSystemDisplayLanguage) << "the flag goes only with a language";
}

TEST(OptionGrammar, CleanTextSaysOkBrokenTextGivesTheParsersError) {
  cLanguage table;
  table.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  EXPECT_EQ(Str(GrammarReport(table.GetNameMap(), u"IDS_OK\t\"Gut\"\r\nIDS_HOME\t\"Start\"\r\n", u"OK")), u"OK");
  const Container::cWideString broken =
      GrammarReport(table.GetNameMap(), u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n", u"OK");
  EXPECT_EQ(Str(broken), u"(1) : syntax error 'IDS_OK'") << "an entry without its text";
  // The same text through the table's own loader reports the same error.
  Container::cWideString direct;
  cLanguage other;
  other.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  other.LoadText(u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n", &direct);
  EXPECT_EQ(Str(broken), Str(direct));
}

TEST(OptionSkinPresets, FactoryColoursAreTheFirstPresetAndGrayMatchesItsColours) {
  const cProgramSettings s;
  EXPECT_EQ(FindSkinPreset(s.face, s.selectedBack, s.caption, s.controlLine), 0);
  // "Gray": face, selected box, caption, control line.
  EXPECT_EQ(FindSkinPreset(0xFFC8C8C8u, 0xFF909090u, 0xFF3C3C3Cu, 0xFF0066CCu), 2);
  EXPECT_EQ(std::u16string(SkinPresetTable()[2].englishName), u"Gray");
  // Caption and selected box swapped match nothing.
  EXPECT_EQ(FindSkinPreset(0xFFC8C8C8u, 0xFF3C3C3Cu, 0xFF909090u, 0xFF0066CCu), -1);
  // "Dark Gray" and "Dark Gray - Dark Purple" differ by the caption alone.
  EXPECT_EQ(FindSkinPreset(0xFF949494u, 0xFF787878u, 0xFF636386u, 0xFF0066CCu), 5);
  EXPECT_EQ(FindSkinPreset(0xFF949494u, 0xFF787878u, 0xFF3C3C3Cu, 0xFF0066CCu), 4);
}

TEST(OptionSkinPresets, PictureStripsAreFaceSelectedFaceAndLighterFace) {
  for (std::size_t i = 0; i < kSkinPresetCount; ++i) {
    const cSkinPreset& preset = SkinPresetTable()[i];
    Skin::cSkinColorSet set = Skin::DefaultSkinColors();
    Skin::DeriveSkinColors(set, BaseColorsOf(preset));
    Painter::cPicture picture;
    MakePresetPicture(picture, preset);
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 16);
    const Painter::Color expected[4] = {set[Skin::FaceColor], set[Skin::SelectedBackColor], set[Skin::FaceColor],
                                        set[Skin::FaceLightColor]};
    for (int strip = 0; strip < 4; ++strip)
      for (int x : {strip * 8, strip * 8 + 7})
        for (int y : {0, 15}) EXPECT_EQ(picture.GetPixel(x, y), expected[strip]) << i << " x " << x << " y " << y;
  }
  // The strips are what the page shows; the derived face is the preset's own.
  Skin::cSkinColorSet gray = Skin::DefaultSkinColors();
  Skin::DeriveSkinColors(gray, BaseColorsOf(SkinPresetTable()[2]));
  EXPECT_EQ(gray[Skin::FaceColor], 0xFFC8C8C8u);
  EXPECT_EQ(gray[Skin::SelectedBackColor], 0xFF909090u);
}

TEST(OptionNamedColors, FirstEntriesAndTheOddNamesHoldTheirColours) {
  const auto& table = NamedColorTable();
  ASSERT_EQ(table.size(), 143u);
  struct cCase {
    std::size_t index;
    const char16_t* name;
    std::uint32_t color;
  } cases[] = {{0, u"Custom", 0xFFFFFFFFu},        {1, u"Back Black", 0xFF2E2E2Eu},
               {2, u"Invert Color", 0x00000000u},  {5, u"Lights Almon", 0xFFFFA07Au},
               {59, u"Chart Reuse", 0xFF7FFF00u},  {141, u"Paletur Quoise", 0xFFAFEEEEu},
               {114, u"Tomato", 0xFFFD6347u},      {138, u"Yellow", 0xFFFFFF00u},
               {142, u"Yellow Green", 0xFF9ACD32u}};
  for (const cCase& c : cases) {
    EXPECT_EQ(std::u16string(table[c.index].name), c.name) << c.index;
    EXPECT_EQ(table[c.index].color, c.color) << c.index;
  }
  for (std::size_t i = 3; i < table.size(); ++i) EXPECT_NE(table[i].color, 0u) << "only Invert Color is 0";
}

// The X11 colour names agree with the CSS keywords except for a few, whose CSS values
// are written here; the table must match one or the other for every name.
TEST(OptionNamedColors, EveryNameCarriesItsCssColour) {
  std::FILE* file = std::fopen("/usr/share/X11/rgb.txt", "r");
  if (!file) GTEST_SKIP() << "no X11 colour list on this machine";
  std::map<std::string, std::uint32_t> x11;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    int r, g, b, used = 0;
    if (line[0] == '!' || std::sscanf(line, "%d %d %d %n", &r, &g, &b, &used) != 3) continue;
    std::string key;
    for (const char* p = line + used; *p && *p != '\n'; ++p)
      if (*p != ' ' && *p != '\t') key += char(std::tolower(static_cast<unsigned char>(*p)));
    x11.emplace(key, 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b));
  }
  std::fclose(file);
  // CSS differs from X11 (or X11 lacks the name); "tomato" is the table's own exception.
  const std::map<std::string, std::uint32_t> css = {
      {"aqua", 0xFF00FFFFu},   {"lime", 0xFF00FF00u},    {"purple", 0xFF800080u}, {"fuchsia", 0xFFFF00FFu},
      {"maroon", 0xFF800000u}, {"gray", 0xFF808080u},    {"green", 0xFF008000u},  {"silver", 0xFFC0C0C0u},
      {"crimson", 0xFFDC143Cu}, {"indigo", 0xFF4B0082u}, {"teal", 0xFF008080u},   {"olive", 0xFF808000u},
      {"tomato", 0xFFFD6347u}};
  const auto& table = NamedColorTable();
  for (std::size_t i = 3; i < table.size(); ++i) {
    std::string key;
    for (const char16_t* p = table[i].name; *p; ++p)
      if (*p != u' ') key += char(std::tolower(int(*p)));
    const auto special = css.find(key);
    const auto known = x11.find(key);
    ASSERT_TRUE(special != css.end() || known != x11.end()) << key;
    EXPECT_EQ(table[i].color, special != css.end() ? special->second : known->second) << key;
  }
}

TEST(OptionNamedColors, ListsShowTheLastEntryOfAColourDefaultsTheFirst) {
  const auto& table = NamedColorTable();
  auto name = [&](std::size_t i) { return std::u16string(table[i].name); };
  EXPECT_EQ(name(SyncedColorIndex(0xFFFFFFFFu)), u"White") << "not Custom";
  EXPECT_EQ(name(SyncedColorIndex(0xFF00FFFFu)), u"Cyan") << "not Aqua";
  EXPECT_EQ(name(SyncedColorIndex(0xFFFF00FFu)), u"Fuchsia") << "not Magenta";
  EXPECT_EQ(name(SyncedColorIndex(0xFF2E2E2Eu)), u"Back Black");
  EXPECT_EQ(name(SyncedColorIndex(0xFFFFFF00u)), u"Yellow");
  EXPECT_EQ(name(SyncedColorIndex(0xFFCCCCCCu)), u"Custom") << "the grid's factory colour is no entry";
  EXPECT_EQ(name(SyncedColorIndex(0)), u"Invert Color");
  EXPECT_EQ(name(FirstColorIndex(0xFF00FFFFu)), u"Aqua");
  EXPECT_EQ(name(FirstColorIndex(0xFFFFFFFFu)), u"Custom");
  EXPECT_EQ(name(FirstColorIndex(0xFFCCCCCCu)), u"Custom");
  EXPECT_EQ(name(FirstColorIndex(0xFF2E2E2Eu)), u"Back Black");
}

TEST(OptionNamedColors, SwatchesHaveABlackFrameAndCustomACheckerboard) {
  Painter::cPicture swatch;
  MakeColorSwatch(swatch, 114);  // Tomato
  ASSERT_EQ(swatch.width, 16);
  ASSERT_EQ(swatch.height, 16);
  for (int i : {0, 7, 15}) {
    EXPECT_EQ(swatch.GetPixel(i, 0), 0xFF000000u);
    EXPECT_EQ(swatch.GetPixel(i, 15), 0xFF000000u);
    EXPECT_EQ(swatch.GetPixel(0, i), 0xFF000000u);
    EXPECT_EQ(swatch.GetPixel(15, i), 0xFF000000u);
  }
  EXPECT_EQ(swatch.GetPixel(1, 1), 0xFFFD6347u);
  EXPECT_EQ(swatch.GetPixel(14, 14), 0xFFFD6347u);
  // Cells of 4 anchored at the picture's origin.
  MakeColorSwatch(swatch, 0);
  EXPECT_EQ(swatch.GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(swatch.GetPixel(1, 1), 0xFF333333u);
  EXPECT_EQ(swatch.GetPixel(3, 3), 0xFF333333u);
  EXPECT_EQ(swatch.GetPixel(4, 1), 0xFFDDDDDDu);
  EXPECT_EQ(swatch.GetPixel(4, 4), 0xFF333333u);
  EXPECT_EQ(swatch.GetPixel(14, 1), 0xFFDDDDDDu);
  EXPECT_EQ(swatch.GetPixel(15, 15), 0xFF000000u);
}
