// The preset library the build puts beside the program: with no user library every set
// reads the shipped categories (pictures included) and marks itself changed so that a
// save makes them the user's; once the user has a library of a kind, only it is read.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/test_program_win.h"
#include "document/image_brush.h"
#include "document/shape.h"
#include "document/styles/bevel_item.h"
#include "document/styles/frame_item.h"
#include "foundation/scratch_folder.h"
#include "presets/preset_sets.h"
#include "presets/style_sets.h"

namespace {

// The folder of the built program.
Container::cWideString ProgramFolder() {
  std::wstring path = TestProgram::Built();
  path.resize(path.find_last_of(L"\\/"));
  return Container::cWideString(reinterpret_cast<const char16_t*>(path.c_str()));
}

template <class Set>
void Load(Set& set, const cScratchFolder& docs) {
  set.roots.documents = docs.ProgramPath(u"docs").c_str();
  set.roots.appData = docs.ProgramPath(u"docs").c_str();
  set.roots.program = ProgramFolder();
  set.LoadAll();
}

template <class Set>
std::string Categories(const Set& set) {
  std::string out;
  for (const auto& [name, items] : set.categories) {
    for (char16_t c : name.View()) out += char(c);
    out += "=" + std::to_string(items.size()) + " ";
  }
  return out;
}

template <class List>
auto* Named(const List& list, const std::u16string& name) {
  for (const auto& item : list)
    if (std::u16string(item->name.View()) == name) return item.get();
  return decltype(list.front().get())(nullptr);
}

TEST(ShippedPresets, EveryKindReadsTheShippedCategoriesWhileTheUserHasNone) {
  cScratchFolder docs;
  // The counts are those the library's script writes.
  cBrushSet brushes;
  Load(brushes, docs);
  EXPECT_EQ(Categories(brushes), "Basic=10 Pictures=4 Soft=8 ");
  EXPECT_TRUE(brushes.changed);
  if (brushes.categories.count(u"Soft")) {
    const auto& soft = brushes.categories.at(u"Soft");
    bool found = false;
    for (const auto& b : soft)
      if (std::u16string(b->BrushName.View()) == u"Soft Round 45") {
        found = true;
        EXPECT_EQ(b->Diameter, 45);
        EXPECT_EQ(b->SoftnessPercent, 100);
        EXPECT_TRUE(b->SoftEdge);
        EXPECT_EQ(b->BrushType, 0);
      }
    EXPECT_TRUE(found);
  }
  // The picture tips load from beside their file.
  if (brushes.categories.count(u"Pictures")) {
    for (const auto& b : brushes.categories.at(u"Pictures")) {
      EXPECT_EQ(b->BrushType, 1);
      ASSERT_FALSE(b->brushImages.empty()) << std::string(b->BrushPath.View().begin(), b->BrushPath.View().end());
      EXPECT_EQ(b->brushImages.front().picture.width, 64);
    }
  }

  cGradationSet gradations;
  Load(gradations, docs);
  EXPECT_EQ(Categories(gradations), "Basic=4 Colors=6 ");
  if (gradations.categories.count(u"Colors")) {
    const auto& rainbow = *gradations.categories.at(u"Colors").front();
    EXPECT_EQ(std::u16string(rainbow.Name.View()), u"Rainbow");
    EXPECT_EQ(rainbow.gradation.ColorPoints.size(), 7u);
    EXPECT_EQ(rainbow.gradation.ColorPoints.front().Color, 0xFFFF0000u);
  }
  if (gradations.categories.count(u"Basic")) {
    const auto& fade = *gradations.categories.at(u"Basic")[2];
    ASSERT_EQ(fade.gradation.AlphaPoints.size(), 2u);
    EXPECT_EQ(fade.gradation.AlphaPoints[1].Alpha, 0);
  }

  cFontSet fonts;
  Load(fonts, docs);
  EXPECT_EQ(Categories(fonts), "Basic=5 ");

  cShapeSet shapes;
  Load(shapes, docs);
  EXPECT_EQ(Categories(shapes), "Basic=8 ");
  if (shapes.categories.count(u"Basic")) {
    const auto* star = Named(shapes.categories.at(u"Basic"), u"Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->shapeKind, 4);
    EXPECT_EQ(star->cornerCount, 5);
  }
  cPathSet paths;
  Load(paths, docs);
  EXPECT_EQ(Categories(paths), "Outlines=5 ");

  cStyleSet styles;
  Load(styles, docs);
  EXPECT_EQ(Categories(styles), "Basic=8 Mixed=3 ");
  if (styles.categories.count(u"Mixed")) {
    const auto* button = Named(styles.categories.at(u"Mixed"), u"Button");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->items.size(), 2u);
    EXPECT_NE(dynamic_cast<const Style::cStyle::cBevelAndEmboss*>(button->items[0].get()), nullptr);
  }
  if (styles.categories.count(u"Basic")) {
    for (const auto& style : styles.categories.at(u"Basic")) EXPECT_EQ(style->items.size(), 1u);
  }

  // A frame is listed only when its picture loads and its cut lines are set.
  cFrameSet frames;
  Load(frames, docs);
  EXPECT_EQ(Categories(frames), "Basic=3 ");
  if (frames.categories.count(u"Basic")) {
    for (const auto& frame : frames.categories.at(u"Basic")) {
      EXPECT_EQ(frame->source.width, 96);
      EXPECT_GT(frame->margins[0], 0);
    }
  }
}

TEST(ShippedPresets, AUserLibraryOfAKindStandsAboveTheShippedOne) {
  cScratchFolder docs;
  docs.Write("docs/Library/User/Brushes/Mine/Mine.asl",
             "\xEF\xBB\xBF{ Name = \"Mine\", Brushes = { { BrushName = \"Only\", Diameter = 7 } } };");
  cBrushSet brushes;
  Load(brushes, docs);
  EXPECT_EQ(Categories(brushes), "Mine=1 ");
  EXPECT_FALSE(brushes.changed);
  // Another kind without a user folder still reads the shipped one.
  cGradationSet gradations;
  Load(gradations, docs);
  EXPECT_EQ(Categories(gradations), "Basic=4 Colors=6 ");
}

}  // namespace
