/*
 * Checks the saved form of a bar layout, a list of dock rows that each own their bars, and the
 * repairs made to a layout before use. Save and Load run the same ExchangeBarLayout in opposite
 * directions over a document tree, so a round trip shows whether both agree on names and formats.
 * Further tests feed hand-written documents to Load, then try the placing of rectangles on work
 * areas and the clamping of sizes without any document.
 */
#include "toolkit/frames/bar_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/asl.h"
#include "foundation/data_accessor.h"

using namespace Window;

namespace {

std::unique_ptr<cDockRecord> Dock(std::uint32_t side, cPoint size, std::uint32_t state) {
  auto dock = std::make_unique<cDockRecord>();
  dock->side = side;
  dock->size = size;
  dock->sizeState = state;
  return dock;
}

// visibleModes 5 and expanded 0 differ from the values a load falls back on (1 and 1), so a field
// lost in the round trip shows up as a difference.
std::unique_ptr<cBarRecord> Bar(std::int32_t id, bool floating, cPoint size, cRect rect) {
  auto bar = std::make_unique<cBarRecord>();
  bar->id = id;
  bar->visibleModes = 5;
  bar->floating = floating ? 1 : 0;
  bar->expanded = 0;
  bar->size = size;
  bar->rect = rect;
  return bar;
}

// Covers a row with a docked and a floating bar, a row without bars, and a row with negative
// numbers in its size, id and rectangle. The round trip must keep the negative values as they are;
// SanitizeBarLayout is what clamps sizes.
cBarLayout ThreeRows() {
  cBarLayout layout;
  layout.push_back(Dock(1, {800, 30}, 0));
  layout[0]->bars.push_back(Bar(101, false, {200, 24}, {10, 20, 210, 60}));
  layout[0]->bars.push_back(Bar(102, true, {150, 24}, {300, 400, 500, 480}));
  layout.push_back(Dock(3, {180, 500}, 2));  // a row without bars
  layout.push_back(Dock(4, {-5, 250}, 0));
  layout[2]->bars.push_back(Bar(-7, false, {0, 0}, {-1, -2, -3, -4}));
  return layout;
}

// The accessor is switched to writing before it is bound to the document. The layout is not const
// because the same exchange function also fills it when loading.
void Save(AS::cLanguage& doc, cBarLayout& layout) {
  cLanguageAccessor accessor;
  accessor.SetMode(cDataAccessor::Write);
  accessor.Bind(doc);
  ASSERT_TRUE(ExchangeBarLayout(false, *accessor.GetRoot(), layout));
}

// Leaves the accessor in its default mode and passes true for loading. The result tells whether
// the rows were valid; the layout is filled either way.
bool Load(AS::cLanguage& doc, cBarLayout& layout) {
  cLanguageAccessor accessor;
  accessor.Bind(doc);
  return ExchangeBarLayout(true, *accessor.GetRoot(), layout);
}

bool Parse(AS::cLanguage& doc, const char16_t* text) { return doc.Parse(Container::cWideString(text)); }

}  // namespace

TEST(BarLayout, SaveWritesNamedRowsAndBarsAndReadsBackEqual) {
  cBarLayout written = ThreeRows();
  AS::cLanguage doc;
  doc.GetRoot().SetName(u"Layout");
  Save(doc, written);

  const AS::cLanguage::cNode& root = doc.GetRoot();
  ASSERT_EQ(root.GetChildCount(), 3u);
  const char16_t* names[] = {u"Dock0", u"Dock1", u"Dock2"};
  // The empty second row must still have a "Bars" node, with no children.
  const std::size_t barCounts[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const AS::cLanguage::cNode* dock = root.FindChild(names[i]);
    ASSERT_NE(dock, nullptr) << i;
    const AS::cLanguage::cNode* bars = dock->FindChild(u"Bars");
    ASSERT_NE(bars, nullptr) << i;
    EXPECT_EQ(bars->GetChildCount(), barCounts[i]) << i;
  }
  const AS::cLanguage::cNode* dock0 = root.FindChild(u"Dock0");
  EXPECT_EQ(dock0->FindChild(u"DockSize")->GetString(), Container::cWideString(u"800,30"));
  // Bars are numbered from 0 within their row, so BarState1 is the second bar, id 102.
  const AS::cLanguage::cNode* bar1 = dock0->FindChild(u"Bars")->FindChild(u"BarState1");
  ASSERT_NE(bar1, nullptr);
  EXPECT_EQ(bar1->FindChild(u"FloatingRect")->GetString(), Container::cWideString(u"300,400,500,480"));
  EXPECT_EQ(bar1->FindChild(u"id")->GetInteger(), 102);

  // Round trip through a settings file on disk.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "mv_bar_layout_test.txt";
  const std::u16string path = file.u16string();
  ASSERT_TRUE(doc.Save(path.c_str()));
  // Reading into a second document makes the values pass through the text on disk and not just
  // through the tree they were written to.
  AS::cLanguage reread;
  ASSERT_TRUE(reread.Load(path.c_str()));
  std::filesystem::remove(file);

  cBarLayout read;
  ASSERT_TRUE(Load(reread, read));
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i]->side, written[i]->side);
    EXPECT_EQ(read[i]->size, written[i]->size);
    EXPECT_EQ(read[i]->sizeState, written[i]->sizeState);
    EXPECT_TRUE(read[i]->valid);
    // The counts must match before the loop below indexes both lists.
    ASSERT_EQ(read[i]->bars.size(), written[i]->bars.size());
    for (std::size_t j = 0; j < read[i]->bars.size(); ++j) {
      const cBarRecord& a = *read[i]->bars[j];
      const cBarRecord& b = *written[i]->bars[j];
      EXPECT_EQ(a.id, b.id);
      EXPECT_EQ(a.visibleModes, b.visibleModes);
      EXPECT_EQ(a.floating, b.floating);
      EXPECT_EQ(a.expanded, b.expanded);
      EXPECT_EQ(a.size, b.size);
      EXPECT_EQ(a.rect, b.rect);
    }
  }
  EXPECT_TRUE(IsBarLayoutUsable(read));
}

TEST(BarLayout, LoadingTakesChildrenByPositionWithDefaultsAndChecksRows) {
  struct Case {
    const char16_t* text;
    bool valid;
    std::size_t bars;
  };
  // Sides 1 to 4 are accepted, with 0 and 5 as the refused neighbours. "5;6" lacks the comma and
  // counts as a missing size.
  const Case cases[] = {
      // Names do not matter; a row without "Bars" has no bars.
      {u"L = { X = { DockDir = 2, DockSize = \"5,6\", SizeState = 0 } }", true, 0},
      {u"L = { Dock0 = { DockDir = 1, DockSize = \"5,6\", SizeState = 0, Bars = { A = { id = 9 } } } }", true, 1},
      // A missing side, size or size state, or a side that names nothing, is invalid.
      {u"L = { Dock0 = { DockSize = \"5,6\", SizeState = 0, Bars = {} } }", false, 0},
      {u"L = { Dock0 = { DockDir = 1, SizeState = 0 } }", false, 0},
      {u"L = { Dock0 = { DockDir = 1, DockSize = \"5,6\" } }", false, 0},
      {u"L = { Dock0 = { DockDir = 0, DockSize = \"5,6\", SizeState = 0 } }", false, 0},
      {u"L = { Dock0 = { DockDir = 5, DockSize = \"5,6\", SizeState = 0 } }", false, 0},
      {u"L = { Dock0 = { DockDir = 4, DockSize = \"5;6\", SizeState = 0 } }", false, 0},
  };
  for (const Case& c : cases) {
    AS::cLanguage doc;
    ASSERT_TRUE(Parse(doc, c.text));
    cBarLayout layout;
    EXPECT_EQ(Load(doc, layout), c.valid);
    // An invalid row is kept and marked, not dropped, so one row is expected in every case. Load's
    // result, the row's flag and IsBarLayoutUsable must agree.
    ASSERT_EQ(layout.size(), 1u);
    EXPECT_EQ(layout[0]->valid, c.valid);
    EXPECT_EQ(IsBarLayoutUsable(layout), c.valid);
    EXPECT_EQ(layout[0]->bars.size(), c.bars);
  }
  AS::cLanguage doc;
  // Only the id is given, so the other fields show their defaults: mode 1, docked, expanded, and
  // an empty size and rectangle.
  ASSERT_TRUE(Parse(doc, u"L = { D = { DockDir = 1, DockSize = \"5,6\", SizeState = 0, Bars = { B = { id = 9 } } } }"));
  cBarLayout layout;
  ASSERT_TRUE(Load(doc, layout));
  const cBarRecord& bar = *layout[0]->bars[0];
  EXPECT_EQ(bar.id, 9);
  EXPECT_EQ(bar.visibleModes, 1u);
  EXPECT_EQ(bar.floating, 0);
  EXPECT_EQ(bar.expanded, 1);
  EXPECT_EQ(bar.size, (cPoint{0, 0}));
  EXPECT_EQ(bar.rect, (cRect{0, 0, 0, 0}));
  // A layout without rows is not usable, although it has no invalid row.
  EXPECT_FALSE(IsBarLayoutUsable(cBarLayout{}));
}

TEST(BarLayout, RectanglesOutsideEveryWorkAreaComeBackOnTheNearest) {
  const std::vector<cRect> areas = {{0, 0, 1280, 770}, {1280, 0, 2560, 1000}};
  struct Case {
    cRect in, out;
  };
  // A rectangle that overlaps an area stays put, even when it sticks out. Otherwise it keeps its
  // size and moves to the nearest edge: 100 wide at 3000 ends at 2560 and starts at 2460. Only one
  // larger than the area shrinks, as 8000 x 2000 does to 1280 x 770.
  const Case cases[] = {
      {{100, 100, 300, 200}, {100, 100, 300, 200}},          // inside
      {{1200, 700, 1400, 900}, {1200, 700, 1400, 900}},      // partly on both
      {{-500, 100, -300, 200}, {0, 100, 200, 200}},          // left of the first
      {{3000, 1200, 3100, 1300}, {2460, 900, 2560, 1000}},   // beyond the second
      {{100, 1500, 200, 1550}, {100, 720, 200, 770}},        // below the first
      {{-9000, 0, -1000, 2000}, {0, 0, 1280, 770}},          // larger than the area
      {{-200, -200, 0, 0}, {0, 0, 200, 200}},                // touching a corner only
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceRectOnWorkAreas(c.in, areas), c.out);
  // With no work areas there is nothing to move to, so the rectangle comes back unchanged.
  EXPECT_EQ(PlaceRectOnWorkAreas({-500, 0, -400, 10}, {}), (cRect{-500, 0, -400, 10}));
  // Extreme coordinates do not overflow.
  EXPECT_EQ(PlaceRectOnWorkAreas({INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}, areas), (cRect{0, 0, 10, 10}));
  EXPECT_EQ(PlaceRectOnWorkAreas({INT32_MAX - 10, 0, INT32_MAX, 10}, areas), (cRect{2550, 0, 2560, 10}));
}

TEST(BarLayout, SanitizeClampsSizesToTheFrameAndPlacesFloatingRects) {
  cBarLayout layout = ThreeRows();
  layout[0]->size = {5000, -3};
  layout[0]->bars[0]->size = {900, 700};
  // The frame's 1000 x 600 is the upper limit and 0 the lower, each axis on its own: {5000, -3}
  // becomes {1000, 0} and {900, 700} becomes {900, 600}. The floating rectangle already lies
  // inside the work area and stays.
  SanitizeBarLayout(layout, {1000, 600}, {{0, 0, 1280, 770}});
  EXPECT_EQ(layout[0]->size, (cPoint{1000, 0}));
  EXPECT_EQ(layout[0]->bars[0]->size, (cPoint{900, 600}));
  EXPECT_EQ(layout[2]->size, (cPoint{0, 250}));
  EXPECT_EQ(layout[0]->bars[1]->rect, (cRect{300, 400, 500, 480}));
}
