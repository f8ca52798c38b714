/*
 * Checks the texts a table answers with: the built-in answers by number, the file-dialog filters
 * composed from the English texts, and a language that brings entries of its own. The table tests
 * load their texts first and then call AddAliasesAndFilters, which composes from what the table
 * holds by then, so that order matters. A number the table lacks goes on to BuiltInAppText through
 * NotFound.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/core/app_texts.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

class cTable : public cLanguage {
 protected:
  const char16_t* NotFound(std::int32_t number) const override { return BuiltInAppText(number); }
};

std::u16string Text(const cLanguage& table, std::int32_t number) {
  const char16_t* text = table.GetText(number);
  // A null answer becomes a visible marker, because building a string from a null pointer is
  // undefined; a missing text also stays distinct from an empty one.
  return text ? std::u16string(text) : std::u16string(u"<null>");
}

// The English texts as the built-in English table holds them.
void LoadEnglish(cTable& table) {
  table.LoadText(nullptr);
  table.LoadFallbackText(nullptr);
  table.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
}

}  // namespace

TEST(AppTexts, BuiltInAnswers) {
  struct Case {
    std::int32_t number;
    const char16_t* text;
  } cases[] = {
      {0, u""},         {1422, u""},      {1429, u""},      {1771, u""},     {1779, u""},
      {41206, u""},     {41208, u""},     {6, u"Yes"},      {7, u"No"},      {1010, u"Yes to All"},
      {1011, u"No to All"}, {1826, u"R:100, G:100, B:100"}, {1879, u"&L:"}, {1886, u"&S:"},
      {1891, u"4:1:1"}, {1893, u"4:4:4"}, {2317, u"X:"},    {2319, u"Y:"},   {33184, u"01234567890123456789"},
      {33189, u"SCRL"}, {41035, u"0"},    {41042, u"7"},    {41043, u"0"},   {41066, u"7"},
      {41304, u"..."},  {45329, u"tmv"},  {45471, u"asl"},  {45501, u"en"},  {45626, u"ABCabc123@#$!?."},
      {141, u"\nMorlaven\nMorlaven\nMorlaven Files(*.tmv)\n.tmv\nMorlaven.Document\nMorlaven.Document"},
  };
  for (const Case& c : cases) {
    // An empty text is an answer, as for 0 and 1422, whereas null means there is none. The
    // assertion also stops the test before null reaches the string constructor.
    ASSERT_NE(BuiltInAppText(c.number), nullptr) << c.number;
    EXPECT_EQ(std::u16string(BuiltInAppText(c.number)), c.text) << c.number;
  }
  // Several of these sit right beside answered numbers: 1421 and 1430 lie just outside 1422 and
  // 1429, 41205 and 41209 just outside 41206 and 41208.
  for (std::int32_t none : {1, 1421, 1430, 1770, 1780, 41034, 41067, 41205, 41209, 33190, 45472})
    EXPECT_EQ(BuiltInAppText(none), nullptr) << none;
}

TEST(AppTexts, EnglishFiltersExact) {
  cTable table;
  LoadEnglish(table);
  AddAliasesAndFilters(table);
  const std::u16string all = u"All Files(*.*)|*.*||";
  const std::u16string pictures =
      u"Portable Network Graphic(*.png)|*.png|JPEG Interchange Format(*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|"
      u"Graphics Interchange Format(*.gif)|*.Gif|Aldus Tagged Image File Format(*.tif;*.tiff)|*.tif;*.tiff|"
      u"Truevision Targa Bitmap Image(*.tga)|*.tga|Windows Bitmap Graphic(*.bmp)|*.bmp|Windows Icon(*.ico)|*.ico|"
      u"JPEG 2000 Code Stream(*.jpc)|*.Jpc|JPEG 2000 JP2 File(*.jp2)|*.jp2|PC Paintbrush File(*.pcx)|*.pcx|"
      u"Portable Graphics Format(*.pgx)|*.pgx|Portable Anymap Graphic File(*.pnm;*.pgm;*.ppm)|*.pnm;*.pgm;*.ppm|"
      u"Sun Raster Format(*.ras)|*.ras|SKA Image Format(*.ska)|*.ska|";
  EXPECT_EQ(Text(table, IDS_FILE_OPEN_FILTER),
            u"Supported Images|*.tmv;*.bmp;*.gif;*.ico;*.jpg;*.jpe;*.jpeg;*.jpc;*.jp2;*.pcx;*.pgx;*.png;*.pnm;*.pgm;"
            u"*.ppm;*.ras;*.ska;*.tga;*.tif;*.tiff;*.wmf|Morlaven Files(*.tmv)|*.tmv|" +
                pictures + u"Windows Metafile(*.wmf)|*.wmf|" + all);
  // Saving offers neither the combined "Supported Images" entry nor the metafile, both of which
  // the open filter has.
  EXPECT_EQ(Text(table, IDS_FILE_SAVE_FILTER), u"Morlaven Files(*.tmv)|*.tmv|" + pictures + all);
  EXPECT_EQ(Text(table, IDS_BATCH_FILE_FILTER), u"Morlaven Batch Files(*.mvbp)|*.mvbp|" + all);
  EXPECT_EQ(Text(table, IDS_FILTER_FILE_FILTER), u"Morlaven Filter Files(*.mvf)|*.mvf|" + all);
  EXPECT_EQ(Text(table, kGradationFilterText), u"Gradation Files(*.asl)|*.asl|" + all);
  // The aliases take the texts of "X:" and "Y:".
  EXPECT_EQ(Text(table, IDS_X2_), Text(table, IDS_X_));
  EXPECT_EQ(Text(table, IDS_X3_), Text(table, IDS_X_));
  EXPECT_EQ(Text(table, IDS_Y2_), Text(table, IDS_Y_));
  EXPECT_EQ(Text(table, IDS_Y3_), Text(table, IDS_Y_));
}

TEST(AppTexts, ALanguagesOwnFilterStays) {
  cTable table;
  table.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  // The text gives its entries by identifier name, so the name table is built before it is loaded.
  ASSERT_TRUE(table.LoadText(u"IDS_FILE_OPEN_FILTER \"Mine|*.x||\"\nIDS_X2_ \"Q:\"\nIDS_ALL_FILES \"Alle\""));
  AddAliasesAndFilters(table);
  EXPECT_EQ(Text(table, IDS_FILE_OPEN_FILTER), u"Mine|*.x||");
  EXPECT_EQ(Text(table, IDS_X2_), u"Q:");
  // IDS_X3_ has no text in this language, so the alias still fills it, while IDS_X2_ above keeps
  // "Q:".
  EXPECT_EQ(Text(table, IDS_X3_), u"X:");
  // Texts missing from the language leave their part empty.
  EXPECT_EQ(Text(table, IDS_BATCH_FILE_FILTER), u"(*.mvbp)|*.mvbp|Alle(*.*)|*.*||");
}
