// The filter table, the list's names and icons, built from the catalogue.
#include "filterui/filter_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "filters/core/catalogue.h"
#include "filterui/filter_icons.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

// Packs the bytes, stored blue first and alpha last, into 0xAARRGGBB, so that expected colours can
// be written as plain hex literals.
std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

// Checks the menu groups first and then the built table against the catalogue, using the filter
// index as the common key.
TEST(FilterTable, EveryIndexOnceWithItsFilterCommandAndText) {
  // A multiset keeps duplicates, so the count of exactly 1 below fails both for an index left out
  // of the menu and for one listed twice.
  std::multiset<std::int32_t> rows;
  std::size_t count = 0, separators = 0;
  for (const Morlaven::cFilterMenuGroup& group : Morlaven::FilterMenuGroups())
    for (const std::int32_t row : group.rows) {
      ++count;
      // Valid indexes are 0 to 67. Row 68 marks a separator and is kept out of the set, which
      // gives 68 filters + 2 separators = 70 rows.
      if (row == 68) ++separators;
      else rows.insert(row);
    }
  EXPECT_EQ(Morlaven::FilterMenuGroups().size(), 12u);
  EXPECT_EQ(count, 70u);
  EXPECT_EQ(separators, 2u);
  for (std::int32_t i = 0; i < 68; ++i) EXPECT_EQ(rows.count(i), 1u) << i;

  cFilterTable table;
  ASSERT_TRUE(BuildFilterTable(table));
  ASSERT_EQ(table.size(), 68u);
  std::set<std::int32_t> commands;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Morlaven::cFilterInfo* info = Morlaven::FindFilterByIndex(std::int32_t(i));
    ASSERT_NE(info, nullptr);
    EXPECT_NE(table[i].filter, nullptr) << i;
    EXPECT_EQ(table[i].commandId, std::int32_t(info->command)) << i;
    EXPECT_EQ(table[i].textId, std::int32_t(info->textId)) << i;
    // This holds only while no dialog maker is registered. Makers are kept outside the table, so a
    // test that registers some has to clear them again.
    EXPECT_EQ(table[i].dialog, nullptr) << i;  // no maker: no dialog
    commands.insert(table[i].commandId);
    // The command finds the entry back; no separator (-1) ever matches.
    EXPECT_EQ(FindFilterRecord(table, table[i].commandId), std::int32_t(i));
  }
  // 68 distinct ids mean that no two filters share a command, without which the lookup from
  // command to index would be ambiguous.
  EXPECT_EQ(commands.size(), 68u);
  EXPECT_EQ(FindFilterRecord(table, -1), -1);
  EXPECT_EQ(FindFilterRecord(table, 0), -1);
  EXPECT_EQ(FindFilterRecord(table, ID_FILTER_LIST), -1);
  EXPECT_EQ(FindFilterRecord(table, ID_FILTER_GAUSSIAN_BLUR), 3);
}

TEST(FilterTable, FactoryAnswersNullFromSixtyEightOn) {
  // 68 is the first index past the end, and 0xFFFFFFFF is what -1 becomes when converted to
  // unsigned.
  for (std::uint32_t index : {68u, 69u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(CreateFilterByIndex(index), nullptr) << index;
  for (std::uint32_t index = 0; index < 68; ++index) EXPECT_NE(CreateFilterByIndex(index), nullptr) << index;
}

TEST(FilterTable, StoredNumbersLeadToTheirIndexes) {
  // 71 stored numbers: 68 classes, four of them with a second number.
  std::set<std::int32_t> stored;
  for (std::int32_t i = 0; i < 68; ++i) {
    const Morlaven::cFilterInfo* info = Morlaven::FindFilterByIndex(i);
    // A negative entry is an unused slot and is skipped. Each number in use must lead back to the
    // index it was listed under.
    for (const std::int32_t n : info->storedNumbers)
      if (n >= 0) {
        stored.insert(n);
        EXPECT_EQ(Morlaven::FactoryIndexFromStoredNumber(n), i) << n;
      }
  }
  EXPECT_EQ(stored.size(), 71u);
  // Settings files: stored numbers 0..15 and the nine looks 79..87.
  struct {
    std::int32_t index;
    bool canSave;
  } const cases[] = {{25, true},  {24, true},  {7, true},  {41, true}, {10, true}, {15, true}, {59, true},
                     {67, true},  {2, false},  {3, false}, {0, false}, {57, false}, {23, false}, {68, false}};
  // Index 68 is in the list as the first one out of range, and the answer for it is false.
  for (const auto& c : cases) EXPECT_EQ(CanSaveFilterSettings(c.index), c.canSave) << c.index;
}

TEST(FilterTable, MakersByIndexAreCalledOncePerBuild) {
  // The makers capture this local array by reference, so they must not stay registered after the
  // test returns.
  int calls[2] = {};
  RegisterFilterDialogMaker(3, [&] {
    ++calls[0];
    // A maker may return an empty pointer. The call is still counted, so no real dialog is needed
    // here.
    return cFilterDialogPtr();
  });
  RegisterFilterDialogMaker(43, [&] {
    ++calls[1];
    return cFilterDialogPtr();
  });
  RegisterFilterDialogMaker(68, [&] { return cFilterDialogPtr(); });  // ignored
  EXPECT_TRUE(HasFilterDialogMaker(3));
  EXPECT_FALSE(HasFilterDialogMaker(68));
  EXPECT_FALSE(HasFilterDialogMaker(4));
  cFilterTable table;
  BuildFilterTable(table);
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[1], 1);
  // Registering a null maker removes the one held for that index.
  RegisterFilterDialogMaker(3, nullptr);
  EXPECT_FALSE(HasFilterDialogMaker(3));
  // Removes what is left, here the maker for 43. A later table build would otherwise call a lambda
  // whose captured counters no longer exist.
  ClearFilterDialogMakers();
  EXPECT_FALSE(HasFilterDialogMaker(43));
}

TEST(FilterTable, NamesAndTextsOfTheList) {
  cLanguage language;
  language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
  g_language = &language;
  const char16_t* menu = GetUIText(ID_FILTER_BINARY_CONTRAST_ENHANCEMENT);
  const char16_t* name = GetUIText(IDS_FILTER_BINARY_CONTRAST_ENHANCEMENT);
  ASSERT_TRUE(menu && name);
  EXPECT_EQ(std::u16string(menu), u"&Threshold...");
  EXPECT_EQ(std::u16string(name), u"Binary Contrast Enhancement");
  EXPECT_EQ(CleanFilterName(GetUIText(ID_FILTER_MAXIMUM)), u"Dilation");
  EXPECT_EQ(CleanFilterName(GetUIText(ID_FILTER_SPATIAL)), u"Spatial Filters");
  EXPECT_EQ(CleanFilterName(GetUIText(ID_FILTER_BOX_BLUR)), u"Box Blur");
  // The global points at a local object, so it is reset before that object goes away. The cases
  // below pass their text in directly and need no language.
  g_language = nullptr;
  // Ampersands are dropped, even doubled ones, the text ends at the first "(" or "|", a closing
  // "..." goes but ".." stays, and at most 255 characters are kept. So "&Dilation(Maximum)..."
  // loses its "&" and is cut before "(", leaving "Dilation".
  struct {
    std::u16string in, out;
  } const cases[] = {{u"&Dilation(Maximum)...", u"Dilation"},
                     {u"...", u""},
                     {u"..", u".."},
                     {u"a|b", u"a"},
                     {u"&&x", u"x"},
                     {u"a(b", u"a"},
                     {u"Cl&oud", u"Cloud"},
                     {std::u16string(300, u'x'), std::u16string(255, u'x')},
                     {std::u16string(256, u'x') + u"...", std::u16string(255, u'x')}};
  for (const auto& c : cases) EXPECT_EQ(CleanFilterName(c.in), c.out);
}

// Alpha over an opaque pixel, straight from the compositing rule.
std::uint32_t Over(std::uint32_t dst, std::uint32_t src) {
  const std::uint32_t a = src >> 24;
  std::uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t s = src >> shift & 0xFF, d = dst >> shift & 0xFF;
    // The division truncates. Red 0x80FF0000 over white has a = 128: red gives (255 x 128 + 255 x
    // 127) / 255 = 255, green and blue give 255 x 127 / 255 = 127, so the result is 0xFFFF7F7F.
    out |= ((s * a + d * (255 - a)) / 255) << shift;
  }
  return out;
}

// Allows each channel, alpha included, to differ by 2, which leaves room for rounding when up to
// three discs are blended. The channels are compared as signed ints because an unsigned difference
// would wrap.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16, 24}) {
    const int x = int(a >> shift & 0xFF), y = int(b >> shift & 0xFF);
    if (x - y > 2 || y - x > 2) return false;
  }
  return true;
}

TEST(FilterIcons, BuiltInDiscsBySpotPixels) {
  EXPECT_EQ(FilterIconSize(16), 40);
  EXPECT_EQ(FilterIconSize(13), 40);
  EXPECT_EQ(FilterIconSize(12), 32);
  Painter::cPicture icon;
  ASSERT_TRUE(MakeBuiltInBaseIcon(icon, 40, 40));
  // d = 26, r = 13, e = 6: red square from (7, 1), green from (12, 10), blue from (2, 10).
  const std::uint32_t red = 0x80FF0000u, green = 0x8000FF00u, blue = 0x800000FFu;
  // The disc centres are red (20, 14), green (25, 23) and blue (15, 23). Spot (25, 33) is 10 from
  // the green centre but about 14.1 from the blue one, beyond the radius of 13, so only green
  // shows.
  struct {
    int x, y;
    std::uint32_t expected;
  } const spots[] = {
      {0, 0, 0xFFFFFFFFu},                                    // no disc
      {39, 0, 0xFFFFFFFFu},
      {20, 3, Over(0xFFFFFFFFu, red)},                        // the red disc only
      {34, 28, Over(0xFFFFFFFFu, green)},                     // the green disc only
      {5, 28, Over(0xFFFFFFFFu, blue)},                       // the blue disc only
      {20, 20, Over(Over(Over(0xFFFFFFFFu, red), green), blue)},  // all three, in order
      {20, 30, Over(Over(0xFFFFFFFFu, green), blue)},     // green and blue, not red
      {25, 33, Over(0xFFFFFFFFu, green)},
  };
  for (const auto& s : spots) EXPECT_TRUE(Near(Pixel(icon, s.x, s.y), s.expected))
      << s.x << "," << s.y << " " << std::hex << Pixel(icon, s.x, s.y) << " vs " << s.expected;
}

TEST(FilterIcons, BaseIconFromTheLayersMiddle) {
  // Wide: the middle columns; tall: the middle rows.
  EXPECT_EQ(BaseIconSourceRect(300, 100, 40, 40), (cRect{100, 0, 200, 100}));
  // A square icon takes a square of the layer's shorter side, centred along the longer one: (300 -
  // 100) / 2 = 100, so rows 100 to 199.
  EXPECT_EQ(BaseIconSourceRect(100, 300, 40, 40), (cRect{0, 100, 100, 200}));
  EXPECT_EQ(BaseIconSourceRect(40, 40, 40, 40), (cRect{0, 0, 40, 40}));
  // A 300 x 100 layer: left third red, middle green, right third blue.
  Painter::cPicture layer;
  ASSERT_TRUE(layer.Create32(300, 100));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      // The green third covers columns 100 to 199, exactly the part cut out for the icon. A crop
      // that is off centre would bring red or blue into the edge pixels checked below.
      const std::uint32_t c = x < 100 ? 0xFFFF0000u : x < 200 ? 0xFF00FF00u : 0xFF0000FFu;
      std::uint8_t* p = layer.PixelAt(x, y);
      p[0] = c & 0xFF, p[1] = c >> 8 & 0xFF, p[2] = c >> 16 & 0xFF, p[3] = c >> 24;
    }
  Painter::cPicture icon;
  ASSERT_TRUE(MakeBaseIcon(icon, 40, 40, &layer, true));
  for (int y : {0, 20, 39})
    for (int x : {0, 20, 39}) EXPECT_EQ(Pixel(icon, x, y), 0xFF00FF00u) << x << "," << y;
  // Smaller than the icon either way, or the setting off: the built-in icon.
  Painter::cPicture builtIn, small, other;
  ASSERT_TRUE(MakeBuiltInBaseIcon(builtIn, 40, 40));
  // One pixel too narrow but more than tall enough, so a single short side is enough to refuse the
  // layer.
  ASSERT_TRUE(small.Create32(39, 200));
  small.Fill(0xFF00FF00u);
  for (const Painter::cPicture* source : {static_cast<const Painter::cPicture*>(&small), static_cast<const Painter::cPicture*>(&layer)}) {
    // The last argument is the setting: on for the small layer, so its size decides, and off for
    // the large one, so the setting decides.
    ASSERT_TRUE(MakeBaseIcon(other, 40, 40, source, source == &small));
    for (int y = 0; y < 40; y += 7)
      for (int x = 0; x < 40; x += 7) EXPECT_EQ(Pixel(other, x, y), Pixel(builtIn, x, y));
  }
}

TEST(FilterIcons, EveryIconIsComputedQuickly) {
  cFilterTable table;
  BuildFilterTable(table);
  Painter::cPicture base, work;
  ASSERT_TRUE(MakeBuiltInBaseIcon(base, 40, 40));
  // The work picture must have the size of the base, and a copy guarantees that.
  ASSERT_TRUE(work.CreateCopy(base));
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_TRUE(ComputeFilterIcon(*table[i].filter, base, work)) << i;
    // The sample setting is the clone's: the table's filter keeps its values.
  }
  Painter::cPicture wrong;
  // 20 x 20 against the 40 x 40 base: a work picture of another size makes the call return false.
  ASSERT_TRUE(wrong.Create32(20, 20));
  EXPECT_FALSE(ComputeFilterIcon(*table[0].filter, base, wrong));
}

}  // namespace
