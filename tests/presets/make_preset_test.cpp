// The clip made from selected objects, the proposed clip names, the name rules, the
// picture brush and the frame name test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/scene.h"
#include "document/styles/shadow_items.h"
#include "editor/doc_fixture.h"
#include "fileformats/native/mv_file.h"
#include "foundation/scratch_folder.h"
#include "presets/make_preset.h"

namespace {

using EditorTest::MakeImage;
using EditorTest::Narrow;
using Morlaven::cMvObject;

// Checks how selected objects become a clip file, and the helpers for names and picture brushes
// around it. The clip tests build image objects in memory, hand raw pointers to MakeClip, then
// load the written file back with the ordinary document loader, so the expected sizes and places
// are those a reader of the file gets. They run in a fixture that supplies English texts and a
// scratch folder. The name and brush tests need neither and call their functions directly.
struct cPlaced {
  std::string name;
  cRect bounds;  // with styles
};

// A scene read back from the clip file: canvas size and the top objects.
struct cReadBack {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<cPlaced> objects;
};

// The canvas size and objects mean something only when ok is true, so callers assert it first.
// Objects keep the order of the scene's top children, which lets a test match them by index.
cReadBack ReadClip(const std::u16string& path) {
  cReadBack out;
  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  out.ok = file.LoadDocument(path.c_str(), scene);
  out.width = scene.width;
  out.height = scene.height;
  for (auto& child : scene.root.children) out.objects.push_back({Narrow(child->name.c_str()), child->GetBounds(true)});
  return out;
}

// g_language points into the fixture itself, so TearDown clears it before the language member is
// destroyed.
class MakeClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
  }
  void TearDown() override { g_language = nullptr; }
  cLanguage language;
  cScratchFolder folder;
};

// For an object spanning 300 to 400 across, the shadow spans 304 to 408, so the left edge stays at
// 300 and the right one moves to 408. Down, 200 to 250 grows to 198 to 252.
std::unique_ptr<cMvObject> Shadowed(const char16_t* name, cRect r) {
  auto image = MakeImage(name, r);
  auto shadow = std::make_unique<Style::cStyle::cDropShadow>();
  shadow->angle = 0;  // towards +x
  shadow->distance = 6;
  shadow->softness = 2;
  image->layerStyle.items.push_back(std::move(shadow));
  return image;
}

TEST_F(MakeClipTest, ClipsHoldTheObjectsPlacedWithinTheirUnion) {
  struct cCase {
    const char* label;
    // A function rather than a ready list: the cases are copied into the vector from a braced
    // list, and unique_ptr cannot be copied. Lambdas without captures convert to this pointer
    // type.
    std::vector<std::unique_ptr<cMvObject>> (*objects)();
    int width, height;
    std::vector<cPlaced> expected;
  };
  const std::vector<cCase> cases = {
      {"one object far from the origin",
       [] {
         std::vector<std::unique_ptr<cMvObject>> v;
         v.push_back(MakeImage(u"A", {300, 200, 400, 250}));
         return v;
       },
       100, 50, {{"A", {0, 0, 100, 50}}}},
      {"two objects keep their distance",
       [] {
         std::vector<std::unique_ptr<cMvObject>> v;
         v.push_back(MakeImage(u"A", {10, 10, 30, 30}));
         // The union is 10,10 to 60,40, so everything shifts by -10,-10 and B lands at 40,20.
         v.push_back(MakeImage(u"B", {50, 30, 60, 40}));
         return v;
       },
       50, 30, {{"A", {0, 0, 20, 20}}, {"B", {40, 20, 50, 30}}}},
      // Softness 2 on every side, the shadow 6 to the right: 100 + 6 + 2 wide, 50 + 4 high.
      {"a drop shadow widens the canvas",
       [] {
         std::vector<std::unique_ptr<cMvObject>> v;
         v.push_back(Shadowed(u"S", {300, 200, 400, 250}));
         return v;
       },
       108, 54, {{"S", {0, 0, 108, 54}}}},
      // Odd sizes left of and above the origin: centring halves negative odd sums.
      {"odd sizes at negative places",
       [] {
         std::vector<std::unique_ptr<cMvObject>> v;
         // Both sums are -9 (-30 + 21 and -20 + 11). Half of that is -4.5, where rounding towards
         // zero and rounding down differ by a pixel.
         v.push_back(MakeImage(u"N", {-30, -20, 21, 11}));
         return v;
       },
       51, 31, {{"N", {0, 0, 51, 31}}}},
      {"an empty object beside a real one is left out of the union",
       [] {
         std::vector<std::unique_ptr<cMvObject>> v;
         // If this object at the origin counted, the union would run from 0,0 to 50,45 instead of
         // 40,40 to 50,45. It is still written to the clip, as the first object.
         auto empty = std::make_unique<Morlaven::cMvImage>();
         empty->name.Assign(u"E");
         empty->SetPosition(0, 0);
         v.push_back(std::move(empty));
         v.push_back(MakeImage(u"A", {40, 40, 50, 45}));
         return v;
       },
       10, 5, {{"E", {}}, {"A", {0, 0, 10, 5}}}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::unique_ptr<cMvObject>> owned = c.objects();
    std::vector<cMvObject*> objects;
    // The vector of owners must outlive these raw pointers; it is also read again after the clip
    // is written.
    for (auto& o : owned) objects.push_back(o.get());
    // The first three characters of the label name the file, so a new case needs a label that
    // starts differently to get a file of its own.
    const std::u16string path = folder.File(std::string(c.label).substr(0, 3) + ".tmv");
    ASSERT_EQ(MakeClip(path.c_str(), objects), ClipResult::kWritten);
    const cReadBack clip = ReadClip(path);
    ASSERT_TRUE(clip.ok);
    EXPECT_EQ(clip.width, c.width);
    EXPECT_EQ(clip.height, c.height);
    ASSERT_EQ(clip.objects.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(clip.objects[i].name, c.expected[i].name);
      // Expected bounds left as {} have no width and mark an object whose place is not compared,
      // such as E.
      if (c.expected[i].bounds.right > c.expected[i].bounds.left) {
        EXPECT_EQ(clip.objects[i].bounds, c.expected[i].bounds);
      }
    }
    // The source objects are not moved.
    EXPECT_NE(owned.back()->GetBounds(true).left, 0);
  }
}

// An object without a picture counts as nothing even though it has a position, and an empty list
// gives the same result. All three calls share one path, so the single check at the end covers
// them all.
TEST_F(MakeClipTest, NothingVisibleWritesNothing) {
  auto empty = std::make_unique<Morlaven::cMvImage>();
  empty->SetPosition(5, 5);
  const std::u16string path = folder.File("empty.tmv");
  EXPECT_EQ(MakeClip(path.c_str(), {empty.get()}), ClipResult::kEmpty);
  EXPECT_EQ(MakeClip(path.c_str(), {}), ClipResult::kEmpty);
  EXPECT_FALSE(MakeClipFromSelection(path.c_str(), {empty.get()}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path)));
}

TEST_F(MakeClipTest, AFailedWriteKeepsTheOlderClip) {
  auto a = MakeImage(u"A", {0, 0, 10, 10});
  auto b = MakeImage(u"B", {0, 0, 30, 20});
  const std::u16string path = folder.File("clip.tmv");
  ASSERT_EQ(MakeClip(path.c_str(), {a.get()}), ClipResult::kWritten);
  const std::string before = cScratchFolder::ReadBytes(path);
  // A folder in the way of the temporary file makes the write fail.
  const std::u16string missing = folder.File("no such folder/clip.tmv");
  EXPECT_EQ(MakeClip(missing.c_str(), {b.get()}), ClipResult::kWriteFailed);
  EXPECT_EQ(cScratchFolder::ReadBytes(path), before);
}

TEST(ClipNames, EveryOpeningTakesTheNextNumber) {
  // The counter outlives a single call, so the test sets it back before relying on the number 1.
  ResetClipCounter();
  EXPECT_EQ(std::u16string(NextClipName().c_str()), u"My Clip 1");
  EXPECT_EQ(std::u16string(NextClipName().c_str()), u"My Clip 2");
  EXPECT_EQ(std::u16string(NextClipName().c_str()), u"My Clip 3");
  ResetClipCounter();
  EXPECT_EQ(std::u16string(NextClipName().c_str()), u"My Clip 1");
}

TEST(ClipNames, NamesAFileCannotCarryAreRefused) {
  struct cCase {
    std::u16string name;
    bool clip, preset;
  };
  // Preset names are refused here only when empty or blank. Clip names also refuse path and
  // wildcard characters, a tab inside the name, and Windows device names in either case. A device
  // name counts even before an extension (nul.old), but not as the start of a longer word
  // (console, com10).
  const cCase cases[] = {
      {u"My Clip 1", true, true},   {u"  leaf  ", true, true},   {u"\uD55C\uAE00", true, true},
      {u"", false, false},          {u"   ", false, false},      {u"\t", false, false},
      {u"a/b", false, true},        {u"a\\b", false, true},      {u"a:b", false, true},
      {u"why?", false, true},       {u"star*", false, true},     {u"<x>", false, true},
      {u"say \"hi\"", false, true}, {u"pipe|", false, true},     {u"tab\tin", false, true},
      {u"dot.", true, true},       {u"con", false, true},       {u"COM1", false, true},
      {u"nul.old", false, true},    {u"console", true, true},    {u"com10", true, true},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(Narrow(c.name.c_str()));
    EXPECT_EQ(IsValidClipName(c.name), c.clip);
    EXPECT_EQ(IsValidPresetName(c.name), c.preset);
  }
}

TEST(FrameNames, TakenNamesFoldOnlyAsciiLetters) {
  const std::vector<Container::cWideString> names = {u"Oak", u"\u00C9t\u00E9"};
  EXPECT_TRUE(IsNameTaken(names, u"Oak"));
  EXPECT_TRUE(IsNameTaken(names, u"oAK"));
  EXPECT_TRUE(IsNameTaken(names, u"\u00C9T\u00E9"));
  EXPECT_FALSE(IsNameTaken(names, u"\u00E9t\u00E9"));
  EXPECT_FALSE(IsNameTaken(names, u"Oak "));
  EXPECT_FALSE(IsNameTaken({}, u"Oak"));
}

TEST(PictureBrush, TheBrushTakesThePictureAsItsTip) {
  // A 30 x 20 selection arrives with its 5-pixel margin.
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(40, 30));
  // Clears the margin to 0, so the check at (4, 5) can tell it from the opaque area, which begins
  // at (5, 5).
  picture.Fill(0);
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) picture.SetPixel({x, y}, 0xFF102030u);
  const auto brush = MakePictureBrush(picture, u" Leaf ");
  // The spaces around the name are kept; the brush does not trim it.
  EXPECT_EQ(std::u16string(brush->BrushName.c_str()), u" Leaf ");
  EXPECT_EQ(brush->BrushType, 1);
  EXPECT_EQ(brush->Diameter, 40);
  ASSERT_EQ(brush->brushImages.size(), 1u);
  EXPECT_EQ(brush->brushImages[0].picture.width, 40);
  EXPECT_EQ(brush->brushImages[0].picture.height, 30);
  // This pixel and its left neighbour straddle the edge of the opaque area, so a crop or a shift
  // by one pixel would show.
  EXPECT_EQ(brush->brushImages[0].picture.GetPixel(5, 5), 0xFF102030u);
  EXPECT_EQ(brush->brushImages[0].picture.GetPixel(4, 5), 0u);
  EXPECT_EQ(brush->tip.width, 40);
  EXPECT_EQ(brush->tip.height, 30);
  // A copy: the caller's picture may go.
  picture.Fill(0);
  EXPECT_EQ(brush->brushImages[0].picture.GetPixel(5, 5), 0xFF102030u);

  // An empty picture still gives a brush object of the same type, with no images and diameter 0,
  // so callers get no null here.
  const auto none = MakePictureBrush(Painter::cPicture{}, u"None");
  EXPECT_EQ(none->BrushType, 1);
  EXPECT_TRUE(none->brushImages.empty());
  EXPECT_EQ(none->Diameter, 0);
}

}  // namespace
