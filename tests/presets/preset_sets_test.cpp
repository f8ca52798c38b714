// Brush, gradation, text-format, path and shape sets: round trips, typed keys, brush
// pictures placed beside the category file, and picture paths that must not leave it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "presets/preset_folders.h"
#include "presets/preset_sets.h"
#include "raster/canvas.h"

namespace {

using Container::cWideString;

// Saves one category through the library and reads the library back.
template <class Set>
void SaveAndReload(const cPresetFolders& folders, Set& set, Set& back, const char16_t* category) {
  // Tests fill `categories` directly, so the roots and the changed flag are set here by hand
  // before saving. Both sets get the same roots, which is how the second one finds the files that
  // the first one wrote.
  set.roots = folders.Roots();
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  back.roots = folders.Roots();
  back.LoadAll();
  // A failed ASSERT leaves only this helper and the calling test goes on. Callers therefore assert
  // the size of the category list before they index into it, since `back.categories[...]` would
  // just create an empty list.
  ASSERT_EQ(back.categories.count(category), 1u);
}

// Compares the settings field by field with EXPECT, so one run reports each key that was lost or
// swapped. BrushPath and brushImages are left out on purpose: saving may move a picture into the
// category folder and change the path, so the tests check those two themselves. A new brush
// setting needs a line here and a value in OddBrush.
void ExpectSameBrush(const Morlaven::cImageBrush& a, const Morlaven::cImageBrush& b) {
  EXPECT_EQ(a.Color, b.Color);
  EXPECT_EQ(a.Diameter, b.Diameter);
  EXPECT_EQ(a.SoftnessPercent, b.SoftnessPercent);
  EXPECT_EQ(a.SoftEdge, b.SoftEdge);
  EXPECT_EQ(a.BrushName, b.BrushName);
  EXPECT_EQ(a.BrushType, b.BrushType);
  EXPECT_EQ(a.DotSize, b.DotSize);
  EXPECT_EQ(a.Distance, b.Distance);
  EXPECT_EQ(a.SizeEnable, b.SizeEnable);
  EXPECT_EQ(a.SizeMethod, b.SizeMethod);
  EXPECT_EQ(a.SizeMethodValueRandom, b.SizeMethodValueRandom);
  EXPECT_EQ(a.SizeMethodValueFade, b.SizeMethodValueFade);
  EXPECT_EQ(a.SizeMethodValueTabletPressure, b.SizeMethodValueTabletPressure);
  EXPECT_EQ(a.RotationEnable, b.RotationEnable);
  EXPECT_EQ(a.RotationMethod, b.RotationMethod);
  EXPECT_EQ(a.RotationMethodValueRandom, b.RotationMethodValueRandom);
  EXPECT_EQ(a.RotationMethodValueGradual, b.RotationMethodValueGradual);
  EXPECT_EQ(a.RotationMethodValueDirection, b.RotationMethodValueDirection);
  EXPECT_EQ(a.Scatter, b.Scatter);
  EXPECT_EQ(a.Count, b.Count);
  EXPECT_EQ(a.KeepColor, b.KeepColor);
  EXPECT_EQ(a.Hue, b.Hue);
  EXPECT_EQ(a.Saturation, b.Saturation);
  EXPECT_EQ(a.Brightness, b.Brightness);
  EXPECT_EQ(a.ColorEnable, b.ColorEnable);
  EXPECT_EQ(a.OpacityEnable, b.OpacityEnable);
  EXPECT_EQ(a.OpacityMethod, b.OpacityMethod);
  EXPECT_EQ(a.OpacityMethodValueRandom, b.OpacityMethodValueRandom);
  EXPECT_EQ(a.OpacityMethodValueGradual, b.OpacityMethodValueGradual);
  EXPECT_EQ(a.OpacityMethodValueTabletPressure, b.OpacityMethodValueTabletPressure);
  EXPECT_EQ(a.ScatteringEnable, b.ScatteringEnable);
  EXPECT_EQ(a.ScatteringMethod, b.ScatteringMethod);
  EXPECT_EQ(a.ScatteringMethodValueRandom, b.ScatteringMethodValueRandom);
  EXPECT_EQ(a.ScatteringMethodValueTabletPressure, b.ScatteringMethodValueTabletPressure);
  EXPECT_EQ(a.Flow, b.Flow);
  EXPECT_EQ(a.Angle, b.Angle);
  EXPECT_EQ(a.FlipX, b.FlipX);
  EXPECT_EQ(a.FlipY, b.FlipY);
}

// Every setting away from its default (each a different value, so a swapped key shows).
std::unique_ptr<Morlaven::cImageBrush> OddBrush(const char16_t* name, std::int32_t type) {
  auto b = std::make_unique<Morlaven::cImageBrush>();
  // The alpha of 0x80 makes a colour stored without its top byte show up as a difference.
  b->Color = 0x80123456u;
  b->Diameter = 21;
  b->SoftnessPercent = 33;
  // SoftEdge starts at 1, so here 0 is the value that proves the key was written and read.
  b->SoftEdge = 0;
  b->BrushName = name;
  b->BrushType = type;
  b->DotSize = 77;
  b->Distance = 41;
  b->SizeEnable = 1;
  b->SizeMethod = 1;
  b->SizeMethodValueRandom = 11;
  b->SizeMethodValueFade = 12;
  b->SizeMethodValueTabletPressure = 13;
  b->RotationEnable = 1;
  b->RotationMethod = 0;
  b->RotationMethodValueRandom = 14;
  b->RotationMethodValueGradual = 15;
  b->RotationMethodValueDirection = 16;
  b->Scatter = 17;
  b->Count = 3;
  b->KeepColor = 1;
  // Hue and Brightness are negative, so a reader or writer that drops the sign fails the
  // comparison.
  b->Hue = -18;
  b->Saturation = 19;
  b->Brightness = -20;
  b->ColorEnable = 1;
  b->OpacityEnable = 1;
  b->OpacityMethod = 1;
  b->OpacityMethodValueRandom = 22;
  b->OpacityMethodValueGradual = 23;
  b->OpacityMethodValueTabletPressure = 24;
  b->ScatteringEnable = 1;
  b->ScatteringMethod = 0;
  b->ScatteringMethodValueRandom = 25;
  b->ScatteringMethodValueTabletPressure = 26;
  b->Flow = 200;
  b->Angle = 30;
  b->FlipX = 1;
  b->FlipY = 0;
  return b;
}

// One brush without a picture and one whose picture lies outside the library go through the same
// save, which shows that placing the second one's file leaves the first one's empty path alone.
TEST(PresetSets, BrushesRoundTripWithTheirPictures) {
  cPresetFolders folders;
  const std::u16string outside = folders.Png("elsewhere/Leaf.png", 6, 4, 0xFF00FF00u);
  cBrushSet set;
  auto& list = set.categories[u"Mine"];
  list.push_back(OddBrush(u"Plain", 0));
  list.push_back(OddBrush(u"Leaf", 1));
  // The brush carries both the outside path and the picture in memory, as a brush in use would.
  // The reloaded copy can only get its picture from disk.
  list.back()->BrushPath = outside.c_str();
  list.back()->brushImages.push_back({1, cPresetFolders::Solid(6, 4, 0xFF00FF00u)});
  cBrushSet back;
  SaveAndReload(folders, set, back, u"Mine");
  const auto& read = back.categories[u"Mine"];
  ASSERT_EQ(read.size(), 2u);
  ExpectSameBrush(*read[0], *list[0]);
  ExpectSameBrush(*read[1], *list[1]);
  EXPECT_TRUE(read[0]->BrushPath.IsEmpty());
  EXPECT_TRUE(read[0]->brushImages.empty());
  // The outside picture was copied beside the category file and the tip read from there.
  EXPECT_EQ(std::u16string(read[1]->BrushPath.View()), folders.UserCategory(u"Brushes", u"Mine") + u"\\Leaf.png");
  ASSERT_EQ(read[1]->brushImages.size(), 1u);
  EXPECT_EQ(read[1]->brushImages[0].picture.width, 6);
  // The mask drops the alpha byte, so only the colour is compared: 0xFF00FF00 becomes 0x00FF00.
  EXPECT_EQ(read[1]->brushImages[0].picture.GetPixel(2, 2) & 0xFFFFFFu, 0x00FF00u);
  // The source must still exist after the save, as the picture is copied and not moved.
  EXPECT_TRUE(folders.Has("elsewhere/Leaf.png"));
}

// Each kind of set gets its own block and its own category name, and all of them share one scratch
// folder. The sets are compared after a real save and load, so writer and reader are tested as a
// pair.
TEST(PresetSets, GradationsFontsAndShapesRoundTrip) {
  cPresetFolders folders;
  {
    cGradationSet set;
    auto g = std::make_unique<Painter::cGradationFill>();
    g->Name = u"Sunset";
    // The positions 0, 128 and 255 are both ends and the middle of the one-byte range, and each
    // stop has another point type. There are three colour stops against two alpha stops, so mixing
    // up the two lists changes their lengths.
    g->gradation.ColorPoints = {{0, 0x112233u, 0}, {128, 0x445566u, 1}, {255, 0x778899u, 2}};
    g->gradation.AlphaPoints = {{0, 10}, {200, 250}};
    set.categories[u"G"].push_back(std::move(g));
    cGradationSet back;
    SaveAndReload(folders, set, back, u"G");
    ASSERT_EQ(back.categories[u"G"].size(), 1u);
    const auto& r = *back.categories[u"G"][0];
    EXPECT_EQ(r.Name, u"Sunset");
    EXPECT_EQ(r.gradation, set.categories[u"G"][0]->gradation);
  }
  {
    cFontSet set;
    auto f = std::make_unique<cFontStyle>();
    f->Name = u"Title";
    f->Typeface = u"Serif";
    // 31.5 and 12.25 are exact in binary, so the comparison needs no tolerance. Width differs from
    // Size because a missing Width falls back to Size, which would hide a Width that was not
    // written.
    f->Size = 31.5f;
    f->Width = 12.25f;
    f->Color = 0x7F102030u;
    // Two flags are combined, so a style stored as a single choice would lose one of them.
    f->Style = cFontStyle::kBold | cFontStyle::kStrikeOut;
    f->Kerning = 2;
    f->Tracking = -3;
    f->Leading = 4;
    set.categories[u"F"].push_back(std::move(f));
    cFontSet back;
    SaveAndReload(folders, set, back, u"F");
    ASSERT_EQ(back.categories[u"F"].size(), 1u);
    const auto& r = *back.categories[u"F"][0];
    EXPECT_EQ(r.Name, u"Title");
    EXPECT_TRUE(r == *set.categories[u"F"][0]);
  }
  // Paths and shapes share their files: each reads what the other wrote.
  for (int kind = 0; kind < 2; ++kind) {
    // The first pass writes with the path set and the second with the shape set. A cShapeSet can
    // be held as a cPathSet, so one loop body serves both.
    std::unique_ptr<cPathSet> set = kind ? std::make_unique<cShapeSet>() : std::make_unique<cPathSet>();
    auto s = std::make_unique<Morlaven::cMvStockShape>();
    s->name = u"Star";
    s->shapeKind = Morlaven::cMvStockShape::Star;
    s->cornerCount = 7;
    // The ratio, radii and stroke width are all exact binary fractions, which lets the checks
    // below use plain equality.
    s->innerRatio = 0.375f;
    s->cornerRadius = {0.5f, 0.75f};
    // The fill is off but still has a colour of its own: settings of a part that is switched off
    // must be saved too.
    s->fillEnabled = 0;
    s->fill.color = 0xFF0000FFu;
    s->strokeEnabled = 1;
    s->stroke.color = 0xFFFF0000u;
    s->stroke.width = 2.5f;
    s->stroke.join = 2;
    s->stroke.startCap = s->stroke.endCap = 1;
    set->categories[u"S"].push_back(std::move(s));
    // SaveAndReload is not used here, because it would read the category back from the same kind
    // of folder. This test needs the written file itself to hand it to the other kind of set.
    set->roots = folders.Roots();
    set->changed = true;
    ASSERT_TRUE(set->SaveChanged());
    const std::u16string written = (kind ? folders.UserCategory(u"Shapes", u"S") : folders.UserCategory(u"Paths", u"S")) +
                                   u"\\S.asl";
    // The opposite kind to the writer. It gets no roots, since Load works from the full file path
    // it is given.
    std::unique_ptr<cPathSet> other = kind ? std::make_unique<cPathSet>() : std::make_unique<cShapeSet>();
    cPathSet::cItemList read;
    ASSERT_TRUE(other->Load(read, written.c_str()));
    ASSERT_EQ(read.size(), 1u);
    const auto& r = *read[0];
    const auto& w = *set->categories[u"S"][0];
    EXPECT_EQ(r.name, w.name);
    EXPECT_EQ(r.shapeKind, w.shapeKind);
    EXPECT_EQ(r.cornerCount, w.cornerCount);
    EXPECT_EQ(r.innerRatio, w.innerRatio);
    EXPECT_EQ(r.cornerRadius.x, w.cornerRadius.x);
    EXPECT_EQ(r.cornerRadius.y, w.cornerRadius.y);
    EXPECT_EQ(r.fillEnabled, w.fillEnabled);
    EXPECT_EQ(r.fill.color, w.fill.color);
    EXPECT_EQ(r.strokeEnabled, w.strokeEnabled);
    EXPECT_EQ(r.stroke.color, w.stroke.color);
    EXPECT_EQ(r.stroke.width, w.stroke.width);
    EXPECT_EQ(r.stroke.join, w.stroke.join);
    EXPECT_EQ(r.stroke.startCap, 1);
    EXPECT_EQ(r.stroke.endCap, 1);
  }
}

// One item node read by a set from a category file of that text.
template <class Set>
std::unique_ptr<typename Set::cItem> ReadOne(const cPresetFolders& folders, const std::string& listKey,
                                             const std::string& node) {
  // Each call overwrites the same one/one.asl, so a test can read many nodes in turn. Other files
  // placed in "one" stay there and can be named by a brush as pictures of that category.
  folders.Text("one/one.asl", "{ Name = \"one\", " + listKey + " = { " + node + " } }");
  Set set;
  typename Set::cItemList list;
  // EXPECT is used because the function returns a value, and gtest's ASSERT macros only compile in
  // functions returning void.
  EXPECT_TRUE(set.Load(list, folders.ProgramPath(u"one\\one.asl").c_str()));
  EXPECT_EQ(list.size(), 1u);
  // An empty list gives null instead of indexing past the end. The failed size check above has
  // already marked the test as failed by then.
  return list.empty() ? nullptr : std::move(list[0]);
}

TEST(PresetSets, KeysTakeOnlyTheirOwnType) {
  cPresetFolders folders;
  // An integer key given a real keeps its default; a real key given an integer too.
  auto f = ReadOne<cFontSet>(folders, "Fonts", "{ Kerning = 1.5, Size = 12, Tracking = 4, Tracking = 9 }");
  // 1.5 is not rounded or cut to 1; the key is ignored and Kerning stays 0.
  EXPECT_EQ(f->Kerning, 0);
  // Size = 12 has no decimal point and so counts as an integer. The real-valued key refuses it and
  // keeps 20, so a writer must put out whole sizes with a decimal point, such as 12.0.
  EXPECT_EQ(f->Size, 20.0f);
  EXPECT_EQ(f->Tracking, 4);  // the first of two
  // Booleans: non-zero numbers and non-empty strings are true.
  struct Case {
    const char* value;
    std::uint8_t flipX;
  } cases[] = {{"2", 1}, {"0.5", 1}, {"\"x\"", 1}, {"\"\"", 0}, {"0", 0}, {"true", 1}, {"{ 1 }", 0}};
  for (const Case& c : cases) {
    // The same value goes to two keys with opposite defaults, because one key alone could not tell
    // "set to false" from "left alone". An empty string turns SoftEdge from 1 to 0, so it was read
    // as false; the list { 1 } leaves FlipX at 0 and SoftEdge at 1, so it was ignored.
    auto b = ReadOne<cBrushSet>(folders, "Brushes", std::string("{ FlipX = ") + c.value + ", SoftEdge = " + c.value + " }");
    EXPECT_EQ(b->FlipX, c.flipX) << c.value;
    // SoftEdge starts at 1: a list leaves it, the others set it.
    EXPECT_EQ(b->SoftEdge, std::string(c.value) == "{ 1 }" ? 1 : c.flipX) << c.value;
  }
  // Key names are case-sensitive.
  auto d = ReadOne<cBrushSet>(folders, "Brushes", "{ diameter = 50 }");
  // The lower-case key is skipped without an error, and Diameter keeps its default of 8 instead of
  // taking 50.
  EXPECT_EQ(d->Diameter, 8);
}

TEST(PresetSets, MissingKeysKeepTheirDefaults) {
  cPresetFolders folders;
  auto onlySize = ReadOne<cFontSet>(folders, "Fonts", "{ Size = 14.5 }");
  // A missing Width follows the Size that was read, 14.5, and not the default width of 20.
  EXPECT_EQ(onlySize->Width, 14.5f);
  auto wrongWidth = ReadOne<cFontSet>(folders, "Fonts", "{ Size = 14.5, Width = 9 }");
  // Width = 9 is an integer and is refused like any wrong type. It then counts as missing, so
  // Width again takes 14.5 from Size.
  EXPECT_EQ(wrongWidth->Width, 14.5f);
  auto none = ReadOne<cFontSet>(folders, "Fonts", "{ Name = \"n\" }");
  EXPECT_EQ(none->Size, 20.0f);
  EXPECT_EQ(none->Width, 20.0f);
  EXPECT_EQ(none->Typeface, u"Arial");
  // The default stops are emptied before reading.
  auto g = ReadOne<cGradationSet>(folders, "Gradations", "{ Name = \"g\", Points = {} }");
  // An empty Points list leaves no colour stops, and the alpha stops are gone as well although the
  // node has no key for them. Code that uses a loaded gradation must cope with empty lists.
  EXPECT_TRUE(g->gradation.ColorPoints.empty());
  EXPECT_TRUE(g->gradation.AlphaPoints.empty());
  auto p = ReadOne<cGradationSet>(folders, "Gradations", "{ Points = { { Position = 300, Color = 5 } } }");
  ASSERT_EQ(p->gradation.ColorPoints.size(), 1u);
  // 300 does not fit in a byte and wraps instead of being clamped: 300 - 256 = 44.
  EXPECT_EQ(p->gradation.ColorPoints[0].Position, 44);  // kept in one byte
  EXPECT_EQ(p->gradation.ColorPoints[0].PointType, 0);
  auto s = ReadOne<cShapeSet>(folders, "Shapes", "{ Shape = 2, Stroke = { Width = 3.0 } }");
  EXPECT_EQ(s->shapeKind, 2);
  EXPECT_EQ(s->cornerCount, 3);
  EXPECT_EQ(s->innerRatio, 0.5f);
  EXPECT_EQ(s->cornerRadius.x, 0.2f);
  EXPECT_EQ(s->cornerRadius.y, 0.2f);
  // The nested Stroke node holds only a width. Its other keys keep their defaults one by one, so
  // the colour below is still opaque black.
  EXPECT_EQ(s->stroke.width, 3.0f);
  EXPECT_EQ(s->stroke.color, 0xFF000000u);
}

// Load tells two cases apart: a file that can be read but has no list is a valid empty category
// and gives true, while a file that is not there gives false.
TEST(PresetSets, CategoryFileWithoutListIsReadEmptyAndUnreadableFails) {
  cPresetFolders folders;
  folders.Text("a/a.asl", "{ Name = \"a\" }");
  cFontSet set;
  cFontSet::cItemList list;
  EXPECT_TRUE(set.Load(list, folders.ProgramPath(u"a\\a.asl").c_str()));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(set.Load(list, folders.ProgramPath(u"a\\missing.asl").c_str()));
}

TEST(PresetSets, BrushPicturesArePlacedOnceAndNeverOverAFile) {
  cPresetFolders folders;
  // The same folder in two forms: the full program path with backslashes, as brushes hold it after
  // loading, and the path relative to the scratch folder for the writers and file checks.
  const std::u16string category = folders.UserCategory(u"Brushes", u"C");
  const std::string folder = "docs/Library/User/Brushes/C/";
  // Already in its folder: the name only, no new file.
  folders.Png(folder + "Inside.png", 3, 3, 0xFF0000FFu);
  // An outside picture whose name is taken in the folder by another picture.
  folders.Png(folder + "Taken.png", 2, 2, 0xFFFFFFFFu);
  // The bytes are kept before the save, so a picture rewritten under the same name is noticed even
  // when its size and colour stay alike.
  const std::string takenBefore = folders.Bytes(folder + "Taken.png");
  const std::u16string outside = folders.Png("out/Taken.png", 5, 5, 0xFF00FF00u);
  cBrushSet set;
  auto& list = set.categories[u"C"];
  list.push_back(OddBrush(u"In", 1));
  // The path already points into the category folder, so the save has nothing to copy and must not
  // make a second file such as Inside_1.png.
  list.back()->BrushPath = (category + u"\\Inside.png").c_str();
  list.push_back(OddBrush(u"Out", 1));
  list.back()->BrushPath = outside.c_str();
  // Two brushes of one name without a picture file: their tips go under the name.
  for (std::uint32_t color : {0xFF112233u, 0xFF445566u}) {
    list.push_back(OddBrush(u"X", 1));
    // There is a picture in memory but no BrushPath, so the save has to make a file itself and
    // names it after the brush. Both brushes are called X, so the second needs another name.
    list.back()->brushImages.push_back({1, cPresetFolders::Solid(4, 4, color)});
  }
  cBrushSet back;
  SaveAndReload(folders, set, back, u"C");
  const auto& read = back.categories[u"C"];
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(std::u16string(read[0]->BrushPath.View()), category + u"\\Inside.png");
  // Taken.png is in use by another picture, so the copy gets the next free name with _1 before the
  // extension.
  EXPECT_EQ(std::u16string(read[1]->BrushPath.View()), category + u"\\Taken_1.png");
  EXPECT_EQ(folders.Bytes(folder + "Taken.png"), takenBefore);
  // A width of 5 proves that the brush got the outside picture; the file that held the name before
  // is 2 wide.
  EXPECT_EQ(read[1]->brushImages.at(0).picture.width, 5);
  EXPECT_EQ(std::u16string(read[2]->BrushPath.View()), category + u"\\X.png");
  EXPECT_EQ(std::u16string(read[3]->BrushPath.View()), category + u"\\X_1.png");
  // The two colours show that each X brush kept its own picture and that the second did not
  // overwrite the first.
  EXPECT_EQ(read[2]->brushImages.at(0).picture.GetPixel(1, 1) & 0xFFFFFFu, 0x112233u);
  EXPECT_EQ(read[3]->brushImages.at(0).picture.GetPixel(1, 1) & 0xFFFFFFu, 0x445566u);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folders.Path() / folder)) files += e.is_regular_file();
  EXPECT_EQ(files, 6u);  // C.asl, Inside, Taken, Taken_1, X, X_1
  // A second save places nothing new.
  back.changed = true;
  // The reloaded brushes now point at files inside the folder, so this save must take the path of
  // the "In" brush for all four. Placing copies again would add files such as X_2.png with each
  // save, and the count below would grow.
  ASSERT_TRUE(back.SaveChanged());
  std::size_t again = 0;
  for (const auto& e : std::filesystem::directory_iterator(folders.Path() / folder)) again += e.is_regular_file();
  EXPECT_EQ(again, files);
}

TEST(PresetSets, DeletingABrushKeepsSharedPicturesAndOnlyDeletesInsideItsFolder) {
  cPresetFolders folders;
  const std::u16string category = folders.UserCategory(u"Brushes", u"C");
  const std::string folder = "docs/Library/User/Brushes/C/";
  folders.Png(folder + "Shared.png", 2, 2, 0xFF000000u);
  folders.Png(folder + "Own.png", 2, 2, 0xFF000000u);
  // Lies at the top of the scratch folder, outside the library. Only its existence is tested, so
  // it need not be a real picture.
  folders.Write("victim.png", "keep me");
  cBrushSet set;
  set.roots = folders.Roots();
  auto& list = set.categories[u"C"];
  for (const char16_t* file : {u"\\Shared.png", u"\\SHARED.png", u"\\Own.png"}) {
    list.push_back(OddBrush(u"b", 1));
    // The first two paths name one file in different letter case. Users of a picture have to be
    // compared without regard to case, or deleting the first brush would take the picture from the
    // second.
    list.back()->BrushPath = (category + file).c_str();
  }
  // The brush is still in the list when its files are deleted. It does not count as another user
  // of its own picture, as the Own.png case below shows, where the file does go.
  set.DeleteItemFiles(u"C", list, *list[0]);
  EXPECT_TRUE(folders.Has(folder + "Shared.png"));
  set.DeleteItemFiles(u"C", list, *list[2]);
  EXPECT_FALSE(folders.Has(folder + "Own.png"));
  // A path that starts with the folder's text but climbs out of it is left alone.
  for (const std::u16string& path : {category + u"\\..\\..\\..\\..\\..\\victim.png", folders.File("victim.png")}) {
    Morlaven::cImageBrush brush;
    brush.BrushType = 1;
    brush.BrushPath = path.c_str();
    // With an empty list no other brush can be the reason to keep the file, so only the check on
    // the folder can save it. Five steps up from C pass Brushes, User, Library and docs and end in
    // the scratch folder, where victim.png lies.
    cBrushSet::cItemList none;
    set.DeleteItemFiles(u"C", none, brush);
    EXPECT_TRUE(folders.Has("victim.png"));
  }
}

TEST(PresetSets, BrushPathsOutsideTheCategoryLoadNothing) {
  cPresetFolders folders;
  // A real picture this time: if the climbing path were followed, it would load and the checks on
  // brushImages would fail.
  folders.Png("victim.png", 2, 2, 0xFF000000u);
  const std::string folder = "docs/Library/User/Brushes/C/";
  for (const char* stored : {"..\\\\..\\\\..\\\\..\\\\..\\\\victim.png", "C:\\\\x.png", "\\\\\\\\host\\\\share\\\\x.png"}) {
    // Three ways out of the folder are tried: climbing with "..", a drive path and a network
    // share. Backslashes are doubled once for C++ and once more for the text in the category file.
    folders.Text(folder + "C.asl", std::string("{ Name = \"C\", Brushes = { { BrushType = 1, BrushName = \"v\", BrushPath = \"") +
                                       stored + "\" } } }");
    cBrushSet set;
    set.roots = folders.Roots();
    set.LoadAll();
    // The brush itself is still read. Only its path and picture are dropped, so one bad path does
    // not cost the user the entry.
    ASSERT_EQ(set.categories[u"C"].size(), 1u) << stored;
    const auto& brush = *set.categories[u"C"][0];
    EXPECT_TRUE(brush.BrushPath.IsEmpty()) << stored;
    EXPECT_TRUE(brush.brushImages.empty()) << stored;
    // The path was emptied on loading, so deleting this brush has no file to remove.
    set.DeleteItemFiles(u"C", set.categories[u"C"], brush);
    EXPECT_TRUE(folders.Has("victim.png"));
  }
  // A bare name resolves against the category folder.
  folders.Png(folder + "tip.png", 3, 2, 0xFF000000u);
  folders.Text(folder + "C.asl", "{ Name = \"C\", Brushes = { { BrushType = 1, BrushPath = \"tip.png\" } } }");
  cBrushSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  ASSERT_EQ(set.categories[u"C"].at(0)->brushImages.size(), 1u);
  EXPECT_EQ(set.categories[u"C"][0]->brushImages[0].picture.width, 3);
}

TEST(PresetSets, ABrushNameNeverWritesOutsideItsFolder) {
  cPresetFolders folders;
  cBrushSet set;
  // The name holds separators and "..", and there is no BrushPath, so the file name must come from
  // this text. Each backslash turns into an underscore, which leaves the dots as plain characters
  // of one file name: a_.._.._b.png.
  set.categories[u"C"].push_back(OddBrush(u"a\\..\\..\\b", 1));
  set.categories[u"C"].back()->brushImages.push_back({1, cPresetFolders::Solid(2, 2, 0xFF000000u)});
  set.roots = folders.Roots();
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  EXPECT_TRUE(folders.Has("docs/Library/User/Brushes/C/a_.._.._b.png"));
  EXPECT_FALSE(folders.Has("docs/Library/User/b.png"));
}


// A shared set asks for no larger tip than the tool's own settings allow:
// Diameter 1..1000, softness 0..100, whatever the file says.
TEST(PresetSets, BrushSizesTakeTheToolsRanges) {
  cPresetFolders folders;
  const struct {
    // The keys are text for the category file; the two numbers are what the brush must hold after
    // clamping, with values below, at and above each limit.
    const char* keys;
    std::int32_t diameter, softness;
  } cases[] = {
      {"Diameter = 1500, SoftnessPercent = 20", 1000, 20},
      {"Diameter = 8, SoftnessPercent = 500", 8, 100},
      {"Diameter = 40000, SoftnessPercent = -3", 1000, 0},
      {"Diameter = 0, SoftnessPercent = 100", 1, 100},
      {"Diameter = -5, SoftnessPercent = 101", 1, 100},
      {"Diameter = 1000, SoftnessPercent = 0", 1000, 0},
      {"Diameter = 1, SoftnessPercent = 37", 1, 37},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto b = ReadOne<cBrushSet>(folders, "Brushes", std::string("{ ") + c.keys + " }");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Diameter, c.diameter);
    EXPECT_EQ(b->SoftnessPercent, c.softness);
    // The round tip is built at that size: a + 2 x (a x softness / 200) with soft edges.
    const std::int32_t side = c.diameter + 2 * (c.diameter * c.softness / 200);
    // The halved part is cut to a whole number before it is doubled. Diameter 1000 with softness
    // 20 gives 1000 + 2 x 100 = 1200, 8 with 100 gives 8 + 2 x 4 = 16, and 1 with 100 stays 1,
    // since 100 / 200 is 0.
    EXPECT_EQ(b->TipWidth(), side);
    EXPECT_EQ(b->TipHeight(), side);
  }
  // A picture tip is fitted to the clamped diameter, not to the file's.
  folders.Png("one/big.png", 40, 20, 0xFF204060u);
  auto picture = ReadOne<cBrushSet>(folders, "Brushes",
                                    "{ Diameter = 3000, SoftEdge = 0, BrushType = 1, BrushPath = \"big.png\" }");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->brushImages.size(), 1u);
  // The 40 x 20 picture keeps its proportions: the longer side becomes 1000 and the other 20 x
  // 1000 / 40 = 500. The file's own diameter would have given 3000 x 1500.
  EXPECT_EQ(picture->Tip().width, 1000);
  EXPECT_EQ(picture->Tip().height, 500);
}

// A picture brush that has no picture keeps its kind through a save and a load:
// no file is made of its generated round tip, and it reads back as it was.
TEST(PresetSets, APictureBrushWithoutAPictureStaysOne) {
  cPresetFolders folders;
  cBrushSet set;
  auto& list = set.categories[u"C"];
  list.push_back(OddBrush(u"Bare", 1));
  // Building the tips first gives the brush a generated round tip in memory, which the save could
  // mistake for a picture to store.
  list.back()->RebuildTips();
  // A copy of the tip before saving, as the reference for the pixel comparison below.
  const Painter::cPicture tip = list.back()->tip;
  cBrushSet back;
  SaveAndReload(folders, set, back, u"C");
  const auto& read = back.categories[u"C"];
  ASSERT_EQ(read.size(), 1u);
  ExpectSameBrush(*read[0], *list[0]);
  EXPECT_TRUE(read[0]->BrushPath.IsEmpty());
  EXPECT_TRUE(read[0]->brushImages.empty());
  EXPECT_FALSE(folders.Has("docs/Library/User/Brushes/C/Bare.png"));
  const Painter::cPicture& readTip = read[0]->Tip();
  ASSERT_EQ(readTip.width, tip.width);
  ASSERT_EQ(readTip.height, tip.height);
  for (std::int32_t y = 0; y < tip.height; ++y)
    for (std::int32_t x = 0; x < tip.width; ++x) ASSERT_EQ(readTip.GetPixel(x, y), tip.GetPixel(x, y)) << x << "," << y;
  // Saved again, it still places nothing.
  back.changed = true;
  // The brush read back is in the same state as the first one, so a second save must not create
  // the file either.
  ASSERT_TRUE(back.SaveChanged());
  EXPECT_FALSE(folders.Has("docs/Library/User/Brushes/C/Bare.png"));
}

// A library's brushes are fitted when first used, not when read: at that use each
// gives the tip and dab pictures of the brush rebuilt when read (the reading as it was
// before), a damaged or cut tip file included (no picture: the round tip).
TEST(PresetSets, LibraryBrushesAreFittedAtFirstUseAsWhenRead) {
  cPresetFolders folders;
  const std::string folder = "docs/Library/User/Brushes/C/";
  {
    Painter::cPicture ramp;
    ASSERT_TRUE(ramp.Create32(48, 30));
    // Alpha and red grow with x and blue with y, so a shifted, mirrored or turned tip differs from
    // the right one. All values fit their byte: at x = 47 alpha is 48 + 188 = 236 and red is 235,
    // and at y = 29 blue is 232.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 48; ++x) ramp.SetPixel({x, y}, std::uint32_t(0x30 + x * 4) << 24 | std::uint32_t(x * 5) << 16 | std::uint32_t(y * 8));
    std::filesystem::create_directories(folders.Path() / folder);
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(ramp, (folders.Path() / folder / "ramp.png").u16string().c_str(),
                                    PictureFile::cPictureSaveOptions{}));
  }
  const std::string png = folders.Bytes(folder + "ramp.png");
  // Half of the file keeps a valid start but lacks the rest of its data, while bad.png below has
  // only the PNG signature and then text. The two can fail at different moments of reading.
  folders.Write(folder + "cut.png", png.substr(0, png.size() / 2));
  folders.Write(folder + "bad.png", "\x89PNG\r\n\x1a\n not a picture");
  folders.Text(folder + "C.asl",
               "{ Name = \"C\", Brushes = {"
               " { BrushType = 1, BrushPath = \"ramp.png\", Diameter = 29, SoftnessPercent = 40, Angle = 25 },"
               " { BrushType = 1, BrushPath = \"ramp.png\", Diameter = 64, SoftEdge = 0, KeepColor = 1, FlipY = 1 },"
               " { BrushType = 1, BrushPath = \"cut.png\", Diameter = 20 },"
               " { BrushType = 1, BrushPath = \"bad.png\", Diameter = 18 },"
               " { Diameter = 700, SoftnessPercent = 10 } } }");
  cBrushSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  const auto& read = set.categories[u"C"];
  ASSERT_EQ(read.size(), 5u);
  EXPECT_EQ(read[0]->brushImages.size(), 1u);
  // Only the file with no picture behind its signature is checked here. The cut file is judged by
  // its stamp further down, where it must act as a brush without a picture.
  EXPECT_TRUE(read[3]->brushImages.empty());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(read[i]->TipsDeferred());
    // Both brushes are copies of the one read and still unfitted. This one is fitted at once,
    // while the other gets no call before its first stamp, which must do the fitting itself. The
    // brush in the set stays as it was.
    Morlaven::cImageBrush eager(*read[i]);
    EXPECT_TRUE(eager.RebuildTips());
    Morlaven::cImageBrush lazy(*read[i]);
    Painter::cPicture a, b;
    ASSERT_TRUE(a.Create32(120, 90));
    ASSERT_TRUE(b.Create32(120, 90));
    a.Fill(0xFFFFFFFFu);
    b.Fill(0xFFFFFFFFu);
    Painter::cCanvas ca(a), cb(b);
    // One point on whole pixels and one with fractions, so dabs placed between pixels are compared
    // too. The second stamp also shows that tips fitted at the first use serve again.
    for (const cPointF p : {cPointF{30.0f, 40.0f}, cPointF{71.5f, 47.25f}}) {
      eager.StampSegment(&cb, p);
      lazy.StampSegment(&ca, p);
    }
    // Picture brushes stamp their fitted picture; without one, the round tip.
    EXPECT_EQ(lazy.preparedTips.size(), i < 2 ? 1u : 0u);
    // Must hold before the loop, which uses the lazy brush's count to index the eager brush's
    // tips.
    ASSERT_EQ(lazy.preparedTips.size(), eager.preparedTips.size());
    for (std::size_t k = 0; k < lazy.preparedTips.size(); ++k) {
      const Painter::cPicture &x = lazy.preparedTips[k].picture, &y = eager.preparedTips[k].picture;
      ASSERT_EQ(x.width, y.width);
      ASSERT_EQ(x.height, y.height);
      // Rows are compared one at a time over width x 4 bytes, which covers the 32-bit pixels and
      // leaves out whatever may follow them in a row.
      for (int r = 0; r < x.height; ++r) ASSERT_EQ(std::memcmp(x.Row(r), y.Row(r), std::size_t(x.width) * 4), 0);
    }
    EXPECT_EQ(lazy.TipWidth(), eager.TipWidth());
    EXPECT_EQ(lazy.dirtyRect, eager.dirtyRect);
    // The final proof is the painted result. It also covers the 700 wide round brush, which is
    // larger than the 120 x 90 canvas and gets clipped.
    for (int r = 0; r < a.height; ++r) ASSERT_EQ(std::memcmp(a.Row(r), b.Row(r), std::size_t(a.width) * 4), 0) << r;
  }
}

}  // namespace
