// The preview grid: brush, frame, path, font and style previews by the numbers of their
// rules, repeatable brush previews and thread-independent style previews.
#include <gtest/gtest.h>

#include "document/path.h"
#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "filters/core/random.h"
#include "foundation/parallel.h"
#include "presets/set_kinds.h"

namespace {

using Container::cWideString;

// Fills preset cores without any window, calls RebuildList and checks the resulting pictures by
// pixel, by coverage and by caption request. Items must be in place before RebuildList, which
// makes one preview per item in the same order. The tests that build a core fix the font height F
// at 14, so cell sizes come out as plain numbers. Whole pictures are compared as byte strings,
// single points by their alpha.
std::string Pixels(const Painter::cPicture& p) {
  std::string out;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.GetPixel(x, y);
      out.append(reinterpret_cast<const char*>(&c), 4);
    }
  return out;
}

// The top byte is alpha, so even a faint edge pixel counts as covered.
bool Covered(const Painter::cPicture& p, std::int32_t x, std::int32_t y) { return (p.GetPixel(x, y) >> 24) != 0; }

// Logs text requests instead of drawing them, so captions never reach the pixels. The vector is
// held by reference and must be alive whenever the core rebuilds.
template <class Core>
void Record(Core& core, std::vector<cPresetSetCore::cTextRequest>& texts) {
  core.fontHeight = 14;
  core.drawText = [&texts](Painter::cPicture&, const cPresetSetCore::cTextRequest& r) { texts.push_back(r); };
}

TEST(PresetPreviews, ALargeBrushStampsAtFourFMinus18AndItsCaptionKeepsTheDiameter) {
  std::vector<cPresetSetCore::cTextRequest> texts;
  cBrushSetCore big, small;
  Record(big, texts);
  Record(small, texts);
  auto brush = std::make_unique<Morlaven::cImageBrush>();
  // Well above the limit of 4 x 14 - 18 = 38, so the preview has to shrink it.
  brush->Diameter = 200;
  brush->BrushName = u"Big";
  big.Items().push_back(std::move(brush));
  auto same = std::make_unique<Morlaven::cImageBrush>();
  same->Diameter = 38;  // 4F - 18 at F = 14
  small.Items().push_back(std::move(same));
  big.RebuildList();
  small.RebuildList();
  ASSERT_EQ(big.Previews().size(), 1u);
  const Painter::cPicture& cell = *big.Previews()[0];
  // 20 x 14 wide and 4 x 14 high.
  EXPECT_EQ(cell.width, 280);
  EXPECT_EQ(cell.height, 56);
  // Equal although the captions read 200 and 38, because the text is only logged.
  EXPECT_EQ(Pixels(cell), Pixels(*small.Previews()[0]));
  // The dab at (w/9, h/2) = (31, 28) reaches 19 either side, not beyond.
  EXPECT_TRUE(Covered(cell, 31, 28));
  // The dab has a radius of 38 / 2 = 19. The probes at 17 and 21 stay clear of the edge itself,
  // where coverage could be partial.
  EXPECT_TRUE(Covered(cell, 31 - 17, 28));
  EXPECT_FALSE(Covered(cell, 31 - 21, 28));
  // The smaller diameter is for the drawing only; the preset keeps its own.
  EXPECT_EQ(big.Items()[0]->Diameter, 200);
  EXPECT_EQ(big.Items()[0]->Color, 0xFF000000u);
  // One caption per core, in the order of the two rebuilds: big first, then small.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, u"200");
  EXPECT_EQ(texts[0].face, u"Arial");
  EXPECT_EQ(texts[0].height, 12);
  // The caption starts 3 pixels further left per digit: 200 starts at 31 - 9 = 22, 38 at 31 - 6 =
  // 25.
  EXPECT_EQ(texts[0].at.x, 31 - 9);
  EXPECT_EQ(texts[0].at.y, 56);
  EXPECT_EQ(texts[1].text, u"38");
  EXPECT_EQ(texts[1].at.x, 31 - 6);
}

TEST(PresetPreviews, ScatteredBrushesGiveTheSamePreviewEveryRebuildAndLeaveTheStreamAlone) {
  cBrushSetCore set;
  std::vector<cPresetSetCore::cTextRequest> texts;
  Record(set, texts);
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_unique<Morlaven::cImageBrush>();
    b->Diameter = 12;
    b->ScatteringEnable = 1;
    b->ScatteringMethod = 0;
    b->ScatteringMethodValueRandom = 100;
    b->Scatter = 200;
    b->Count = 3;
    // Only the middle brush has colour effects, so both preview colours occur in one set.
    b->ColorEnable = std::uint8_t(i == 1);
    set.Items().push_back(std::move(b));
  }
  Morlaven::SeedRandom(1234);
  set.RebuildList();
  // State after the rebuild, compared below with that of a plain seeding.
  const std::uint32_t stream = Morlaven::GetRandomState();
  std::vector<std::string> first;
  for (const auto& p : set.Previews()) first.push_back(Pixels(*p));
  // Puts the stream in a different place, so equal previews cannot come from an equal starting
  // state.
  Morlaven::SeedRandom(99);
  Morlaven::NextRandom();
  set.RebuildList();
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Pixels(*set.Previews()[i]), first[i]) << i;
  // Seeding again without a rebuild gives the state the stream had before the first one; a match
  // shows that the rebuild left it unchanged.
  Morlaven::SeedRandom(1234);
  EXPECT_EQ(Morlaven::GetRandomState(), stream);
  // Colour effects draw red, else black, and the preset keeps that colour.
  EXPECT_EQ(set.Items()[1]->Color, 0xFFFF0000u);
  EXPECT_EQ(set.Items()[0]->Color, 0xFF000000u);
}

TEST(PresetPreviews, FrameZoomByTheExtentsRule) {
  // The left and right extents are scaled and added. If the sum fits the cell of 42, the frame's
  // own scale stays; otherwise the zoom is 50 x 42 / sum, cut to a whole number and at least 10.
  // So 22 + 21 = 43 gives 2100 / 43 = 48, while 1000 + 1000 gives 1 and is raised to 10.
  struct cRow {
    std::int32_t kind, left, top, right, bottom, scale, zoom;
  } rows[] = {
      {1, 100, 0, 100, 0, 100, 10},    // 50 x 42 / 200
      {0, 100, 0, 100, 0, 100, 100},   // one picture: never rescaled
      {1, 10, 10, 10, 10, 100, 100},   // fits
      {1, 21, 0, 21, 0, 100, 100},     // exactly the cell
      {1, 22, 0, 21, 0, 100, 48},      // 50 x 42 / 43
      {1, 0, 100, 0, 100, 100, 100},   // no horizontal extent: the zoom stays
      {1, 1000, 0, 1000, 0, 100, 10},  // limited below
      {1, 30, 0, 30, 0, 50, 50},       // 30 x 50 / 100 each side: fits at its own zoom
      {1, 5, 0, 5, 0, 1000, 21},       // 50 + 50 = 100 > 42: 50 x 42 / 100
  };
  for (const cRow& r : rows) {
    Style::cStyle::cFrame frame;
    frame.frameKind = r.kind;
    // The extents are stored as left, top, right, bottom.
    frame.extents[0] = r.left;
    frame.extents[1] = r.top;
    frame.extents[2] = r.right;
    frame.extents[3] = r.bottom;
    frame.scale = r.scale;
    EXPECT_EQ(FramePreviewZoom(frame, 42), r.zoom)
        << r.kind << " " << r.left << " " << r.right << " " << r.scale;
  }
}

TEST(PresetPreviews, APathOfWidthTenIsDrawnFourRowsWideInDarkGrey) {
  cPathSetCore set;
  std::vector<cPresetSetCore::cTextRequest> texts;
  Record(set, texts);
  auto shape = std::make_unique<Morlaven::cMvStockShape>();
  shape->stroke.width = 10.0f;
  // Opaque blue, so the grey found below cannot be the stroke's own colour.
  shape->stroke.color = 0xFF0000FFu;
  set.Items().push_back(std::move(shape));
  set.RebuildList();
  const Painter::cPicture& cell = *set.Previews()[0];
  // 6 x 14 by 3 x 14.
  ASSERT_EQ(cell.width, 84);
  ASSERT_EQ(cell.height, 42);
  std::int32_t rows = 0;
  // Counts covered rows in the middle column, which gives the drawn line's thickness.
  for (std::int32_t y = 0; y < cell.height; ++y)
    if (Covered(cell, 42, y)) ++rows;
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(cell.GetPixel(42, 21), 0xFF333333u);
  // From w/15 to 14w/15.
  EXPECT_FALSE(Covered(cell, 3, 21));
  // The line runs from 84 / 15 = 5.6 to 78.4, so 6 and 77 lie on it while 3 and 80 lie outside.
  EXPECT_TRUE(Covered(cell, 6, 21));
  EXPECT_TRUE(Covered(cell, 77, 21));
  EXPECT_FALSE(Covered(cell, 80, 21));
  // The thinner line is for the preview only; the preset's width is unchanged.
  EXPECT_EQ(set.Items()[0]->stroke.width, 10.0f);
}

TEST(PresetPreviews, AnUnnamedTextFormatShowsTheProductsName) {
  cFontSetCore set;
  std::vector<cPresetSetCore::cTextRequest> texts;
  Record(set, texts);
  set.productName = u"Morlaven Pro";
  auto unnamed = std::make_unique<cFontStyle>();
  unnamed->Typeface = u"Serif";
  unnamed->Size = 60.0f;
  unnamed->Width = 50.0f;
  unnamed->Kerning = 3;
  unnamed->Tracking = -2;
  // The copy must be made before unnamed is moved into the set, since the pointer is empty
  // afterwards.
  auto named = std::make_unique<cFontStyle>(*unnamed);
  named->Name = u"Morlaven Pro";
  set.Items().push_back(std::move(unnamed));
  set.Items().push_back(std::move(named));
  set.RebuildList();
  // Two requests per preset, the name and then the details, so 0 and 1 belong to the unnamed
  // format and 2 and 3 to the named one.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, u"Morlaven Pro");
  EXPECT_EQ(texts[0].face, texts[2].face);
  EXPECT_EQ(texts[0].text, texts[2].text);
  // Above 3F - 8 both size and width are drawn as 3F - 8, at (5F, 3F - 10).
  EXPECT_EQ(texts[0].height, 34);
  EXPECT_EQ(texts[0].width, 34);
  EXPECT_EQ(texts[0].at, (cPoint{70, 32}));
  // Typeface on the first line, then size, width, kerning and tracking.
  EXPECT_EQ(texts[1].text, u"Serif\n60,50,3,-2");
  EXPECT_EQ(texts[1].height, 9);
  EXPECT_EQ(texts[1].at, (cPoint{4, 18}));
  EXPECT_EQ(Pixels(*set.Previews()[0]), Pixels(*set.Previews()[1]));
}

TEST(PresetPreviews, StylePreviewsAreTheSameAtAnyThreadCountAndCacheTheirThumbnail) {
  // Seven styles: no even split over the threads.
  auto make = [] {
    auto set = std::make_unique<cStyleSetCore>();
    set->fontHeight = 14;
    for (int i = 0; i < 7; ++i) {
      auto style = std::make_unique<Style::cStyle>();
      auto glow = std::make_unique<Style::cStyle::cOuterGlow>();
      // Glow widths run from 2 to 20 and bevel sizes from 4 to 28, so no two styles are alike and
      // previews stored under the wrong index can be noticed.
      glow->width = 2 + 3 * i;
      style->items.push_back(std::move(glow));
      auto bevel = std::make_unique<Style::cStyle::cBevelAndEmboss>();
      bevel->size = 4 + 4 * i;
      style->items.push_back(std::move(bevel));
      set->Items().push_back(std::move(style));
    }
    return set;
  };
  // The reference runs everything on the calling thread: previews one at a time and
  // the effects' own loops without the pool.
  auto one = make();
  Parallel::SetThreadCount(1);
  one->previewThreads = 1;
  one->RebuildList();
  ASSERT_EQ(one->Previews().size(), 7u);
  // Varies the effect pool and the number of preview threads separately; the last two cases keep
  // the pool at 8 and change only the previews.
  struct Case {
    int pool, previews;
  } cases[] = {{2, 0}, {3, 0}, {8, 0}, {8, 1}, {8, 3}};
  for (const Case& c : cases) {
    // A new set each time, because thumbnails cached by an earlier rebuild would hide any
    // difference.
    auto set = make();
    Parallel::SetThreadCount(c.pool);
    set->previewThreads = c.previews;
    set->RebuildList();
    ASSERT_EQ(set->Previews().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
      EXPECT_EQ(Pixels(*one->Previews()[i]), Pixels(*set->Previews()[i])) << c.pool << " " << c.previews << " " << i;
  }
  // Drops the count of 8 left by the last case before the rebuilds below.
  Parallel::SetThreadCount(0);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(one->Items()[i]->previewPicture.IsEmpty());
  // The grey sample shows through in the middle of the cell.
  EXPECT_TRUE(Covered(*one->Previews()[0], 21, 21));
  // A cached thumbnail is drawn as it is: changing the style does not change the preview
  // until the thumbnail is freed.
  const std::string before = Pixels(*one->Previews()[0]);
  one->Items()[0]->items.clear();
  one->RebuildList();
  EXPECT_EQ(Pixels(*one->Previews()[0]), before);
  // An empty picture counts as no thumbnail, so the next rebuild renders the style again, now
  // without its effects.
  one->Items()[0]->previewPicture = Painter::cPicture();
  one->RebuildList();
  EXPECT_NE(Pixels(*one->Previews()[0]), before);
}

TEST(PresetPreviews, GradationPreviewsTakeTheToolColoursAndKeepATwoPixelBorder) {
  cGradationSetCore set;
  set.fontHeight = 14;
  // The host returns colours with alpha, while the stops checked below hold the same colours
  // without it.
  PresetHost().foregroundColor = [] { return 0xFFFF0000u; };
  PresetHost().backgroundColor = [] { return 0xFF0000FFu; };
  auto g = std::make_unique<Painter::cGradationFill>();
  g->gradation.ColorPoints.clear();
  Painter::cGradation::cColorStop a, b;
  a.Position = 0;
  // The point type makes the stop follow a tool colour; no colour is set here, so the one found
  // later comes from the rebuild.
  a.PointType = Painter::cGradation::Foreground;
  b.Position = 255;
  b.PointType = Painter::cGradation::Background;
  g->gradation.ColorPoints = {a, b};
  set.Items().push_back(std::move(g));
  set.RebuildList();
  // The callbacks are needed only during the rebuild and are global, so they are reset before the
  // checks.
  PresetHost() = cPresetHost{};
  const Painter::cPicture& cell = *set.Previews()[0];
  EXPECT_EQ(set.Items()[0]->gradation.ColorPoints[0].Color, 0xFF0000u);
  EXPECT_EQ(set.Items()[0]->gradation.ColorPoints[1].Color, 0x0000FFu);
  EXPECT_FALSE(Covered(cell, 1, 20));
  // Coverage runs from 2 to 39 in a cell 3 x 14 = 42 wide, which leaves columns 0, 1, 40 and 41
  // empty.
  EXPECT_FALSE(Covered(cell, 40, 20));
  EXPECT_TRUE(Covered(cell, 2, 20));
  EXPECT_TRUE(Covered(cell, 39, 20));
  // The mask drops alpha; the first pixel inside the border has the pure foreground red.
  EXPECT_EQ(cell.GetPixel(2, 2) & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
