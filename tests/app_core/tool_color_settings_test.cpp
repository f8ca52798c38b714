// The tool colour record's four colours kept in the settings' Tool block.
#include <gtest/gtest.h>

#include "app/core/tool_color_settings.h"
#include "settings/settings_file.h"

namespace {

using Node = AS::cLanguage::cNode;

// A failed parse ends this helper before LoadFrom, because ASSERT_TRUE returns from the function
// it stands in. The calling test runs on with the store as it was.
void LoadText(cSettingsStore& store, const std::u16string& text) {
  AS::cLanguage doc;
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  store.LoadFrom(doc);
}

// Saves into a fresh document on each call, so it sees what a file would hold. The cast through 32
// unsigned bits turns a stored negative number back into its colour, so -1 can only mean a missing
// key.
std::int64_t Saved(cSettingsStore& store, const char16_t* key) {
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  const Node* tool = doc.GetRoot().FindChild(u"Tool");
  const Node* color = tool ? tool->FindChild(u"Color") : nullptr;
  const Node* node = color ? color->FindChild(key) : nullptr;
  return node ? std::int64_t(std::uint32_t(node->GetInteger())) : -1;
}

TEST(ToolColorSettings, TheFourColoursComeFromTheToolBlockAndGoBackBesideItsOtherValues) {
  cSettingsStore store;
  // -16776961 is 0xFF0000FF read as a signed number: 4294967296 - 16776961 = 4278190335. Color1
  // and QuickMaskColor0 are left out on purpose to show the defaults.
  LoadText(store, u"MorlavenPro = { Tool = { id = 5, Color = { Color0 = -16776961, QuickMaskColor1 = 255 },"
                  u" Spray = { Diameter = 9 } } }");
  cToolColors colors;
  ReadToolColors(store, colors);
  EXPECT_EQ(colors.color[0], 0xFF0000FFu);
  EXPECT_EQ(colors.color[1], 0xFFFFFFFFu) << "a missing key keeps the default";
  EXPECT_EQ(colors.quickMask[1], 0x000000FFu);
  EXPECT_EQ(colors.quickMask[0], 0xFF000000u);

  // The loaded text had no Color1, so the write must add keys as well as replace them.
  colors.color[1] = 0x80102030u;
  WriteToolColors(store, colors);
  EXPECT_EQ(Saved(store, u"Color0"), 0xFF0000FF);
  EXPECT_EQ(Saved(store, u"Color1"), 0x80102030);
  EXPECT_EQ(Saved(store, u"QuickMaskColor0"), 0xFF000000);
  EXPECT_EQ(Saved(store, u"QuickMaskColor1"), 0x000000FF);
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  const Node* spray = doc.GetRoot().FindChild(u"Tool")->FindChild(u"Spray");
  ASSERT_NE(spray, nullptr) << "the other tools' values stay";
  EXPECT_EQ(spray->FindChild(u"Diameter")->GetInteger(), 9);
}

TEST(ToolColorSettings, AFileWithoutAToolBlockGetsTheColoursAndItsEmptyBrowse) {
  cSettingsStore store;
  LoadText(store, u"MorlavenPro = { }");
  cToolColors colors;
  ReadToolColors(store, colors);
  EXPECT_EQ(colors.color[0], 0xFF000000u);
  colors.color[0] = 0xFF00FF00u;
  WriteToolColors(store, colors);
  EXPECT_EQ(Saved(store, u"Color0"), 0xFF00FF00);
  AS::cLanguage doc;
  store.SaveTo(doc, u"MorlavenPro");
  EXPECT_NE(doc.GetRoot().FindChild(u"Tool")->FindChild(u"Browse"), nullptr);
  // A colour of the wrong kind is not taken.
  LoadText(store, u"MorlavenPro = { Tool = { Color = { Color1 = \"red\" } } }");
  // A new record, so the white found below is the default and not a value left in the first one.
  cToolColors again;
  ReadToolColors(store, again);
  EXPECT_EQ(again.color[1], 0xFFFFFFFFu);
}

}  // namespace
