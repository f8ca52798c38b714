// Layer-style and frame sets: a style of all thirteen effect kinds round trips with
// every field and its enabled flag, names and kinds are read as written, frames are
// rejected when they cannot be built, and picture paths stay inside the category.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "presets/preset_folders.h"
#include "presets/style_sets.h"

namespace {

using Container::cWideString;
using Style::cStyle;

// Appends a default-made T to the style, switches it off and hands back a reference to fill in.
// The reference outlives later calls: the list holds unique_ptrs, so growing it moves the pointers
// and not the items. Each item starts disabled so that a loader which ignores the stored flag and
// leaves items enabled is caught.
template <class T>
T& Add(cStyle& style) {
  style.items.push_back(std::make_unique<T>());
  style.items.back()->enabled = 0;
  // The static_cast needs no check because the last item was made as a T two lines above.
  return static_cast<T&>(*style.items.back());
}

// The item of that kind at i; the test stops when it is missing or of another kind.
template <class T>
const T& At(const cStyle& style, std::size_t i) {
  // The index is tested before the list is touched, and dynamic_cast gives null for an item of
  // another kind. A base class passes too, so At<cShadow> accepts both a drop shadow and an inner
  // shadow.
  const T* item = i < style.items.size() ? dynamic_cast<const T*>(style.items[i].get()) : nullptr;
  // Throws because gtest's ASSERT macros can only return from void functions. The exception ends
  // the running test and is reported as its failure.
  if (!item) throw std::runtime_error("item " + std::to_string(i) + " missing or of another kind");
  return *item;
}

// Fills each gradation field with a value of its own, shifted by the seed. The outline takes seed
// 1 and the gradation item seed 2, so their scales are 81 and 82, and a loader that mixed up the
// two blocks would fail the comparison.
void SetGradation(cStyle::cGradationFillStyle& g, int seed) {
  g.blendMode = 3 + seed;
  g.opacity = 100 + seed;
  g.scale = 80 + seed;
  g.angle = 30 + seed;
  g.transparent = 1;
  g.shortAxis = 1;
  g.centerX = 20 + seed;
  g.centerY = 70 + seed;
  g.gradationFill.Type = 2;
  g.gradationFill.BeginPoint = {3, 4};
  g.gradationFill.EndPoint = {50, 60 + seed};
  // Two colour stops against three alpha stops: lists of different length show up a reader that
  // takes the count or the entries of one for the other.
  g.gradationFill.gradation.ColorPoints = {{10, 0x010203u, 1}, {240, 0x040506u, 0}};
  g.gradationFill.gradation.AlphaPoints = {{0, 5}, {99, 200}, {255, 128}};
}

// Uses EXPECT throughout, so one run reports every field that differs instead of stopping at the
// first.
void ExpectSameGradation(const cStyle::cGradationFillStyle& a, const cStyle::cGradationFillStyle& b) {
  EXPECT_EQ(a.blendMode, b.blendMode);
  EXPECT_EQ(a.opacity, b.opacity);
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.angle, b.angle);
  EXPECT_EQ(a.transparent, b.transparent);
  EXPECT_EQ(a.shortAxis, b.shortAxis);
  EXPECT_EQ(a.centerX, b.centerX);
  EXPECT_EQ(a.centerY, b.centerY);
  EXPECT_EQ(a.gradationFill.Type, b.gradationFill.Type);
  EXPECT_EQ(a.gradationFill.BeginPoint, b.gradationFill.BeginPoint);
  EXPECT_EQ(a.gradationFill.EndPoint, b.gradationFill.EndPoint);
  EXPECT_EQ(a.gradationFill.gradation, b.gradationFill.gradation);
}

// Builds one style in memory, saves it, loads it with a second set and compares field by field.
// The order of the Add calls is the order of the indexes 0 to 12 checked below, so an item added
// in the middle shifts the indexes after it.
TEST(StyleSets, AStyleOfAllThirteenKindsRoundTripsDisabled) {
  cPresetFolders folders;
  // Both pictures lie outside the category folder, so saving has to bring copies in and the loaded
  // names have to differ from the names set here.
  const std::u16string framePicture = folders.Png("out/frame.png", 30, 20, 0xFF336699u);
  const std::u16string texturePicture = folders.Png("out/grain.png", 8, 8, 0xFF808080u);
  cStyleSet set;
  auto owned = std::make_unique<cStyle>();
  // The reference stays usable after the style is moved into the set, because only the unique_ptr
  // moves. The comparisons after loading read the wanted values through it.
  cStyle& s = *owned;
  s.name = u"All";
  s.previewPicture = cPresetFolders::Solid(4, 3, 0xFFABCDEFu);
  auto& fill = Add<cStyle::cColorFill>(s);
  fill.color = 0x80112233u;
  fill.blendMode = 5;
  auto& outline = Add<cStyle::cOutline>(s);
  outline.fillKind = 1;
  outline.width = 7;
  outline.colorFill.color = 0xFF445566u;
  outline.colorFill.blendMode = 2;
  // The gradation is filled although fillKind is 1, and is compared after loading along with the
  // colour fill, so both fills have to be stored whichever one the kind selects.
  SetGradation(outline.gradationFill, 1);
  auto& border = Add<cStyle::cBorder>(s);
  border.colorFill.color = 0xFF010101u;
  // Four different side widths, so that swapped sides cannot go unnoticed.
  border.left = 1;
  border.top = 2;
  border.right = 3;
  border.bottom = 4;
  Add<cStyle::cRound>(s).radius = 17;
  SetGradation(Add<cStyle::cGradationFillStyle>(s), 2);
  auto& drop = Add<cStyle::cDropShadow>(s);
  drop.colorFill.color = 0xFF0000AAu;
  drop.distance = 9;
  drop.angle = 135;
  drop.softness = 4;
  drop.blendMode = 1;
  auto& inner = Add<cStyle::cInnerShadow>(s);
  inner.colorFill.color = 0xFF00AA00u;
  inner.distance = 2;
  inner.angle = 300;
  inner.softness = 6;
  inner.blendMode = 4;
  auto& outer = Add<cStyle::cOuterGlow>(s);
  outer.colorFill.color = 0xFFAA0000u;
  outer.width = 5;
  outer.softness = 3;
  outer.blendMode = 6;
  auto& innerGlow = Add<cStyle::cInnerGlow>(s);
  innerGlow.colorFill.color = 0xFF0A0B0Cu;
  innerGlow.width = 2;
  innerGlow.softness = 11;
  innerGlow.blendMode = 7;
  auto& bevel = Add<cStyle::cBevelAndEmboss>(s);
  bevel.style = 3;
  bevel.size = 12;
  bevel.softness = 5;
  bevel.depth = 150;
  bevel.direction = 1;
  bevel.lightAngle = 120;
  bevel.lightAltitude = 60;
  bevel.highlightColor = 0xFFEEDDCCu;
  bevel.shadowColor = 0xFF102030u;
  auto& glass = Add<cStyle::cGlassShadow>(s);
  glass.color = 0xFF123123u;
  glass.distance = 3;
  glass.height = 40;
  glass.startOpacity = 70;
  auto& frame = Add<cStyle::cFrame>(s);
  frame.name = u"Wood";
  frame.frameKind = 1;
  frame.stretchEdges = 1;
  frame.useAsMask = 1;
  frame.blendMode = 2;
  frame.opacity = 99;
  frame.scale = 150;
  // Margins and extents share no value at the same position, so reading one array into the other
  // fails at each k.
  frame.margins[0] = 4, frame.margins[1] = 5, frame.margins[2] = 6, frame.margins[3] = 7;
  frame.extents[0] = 1, frame.extents[1] = 2, frame.extents[2] = 3, frame.extents[3] = 8;
  frame.frameName = framePicture.c_str();
  auto& texture = Add<cStyle::cTexture>(s);
  texture.blendMode = 9;
  texture.flags = cStyle::cTexture::Invert | cStyle::cTexture::FlipHorizontal;
  texture.opacity = 77;
  // 2.0 and 0.5 have exact binary forms, which lets the loaded scales be compared with plain
  // equality.
  texture.scaleX = 2.0f;
  texture.scaleY = 0.5f;
  texture.fitMode = 1;
  texture.textureName = texturePicture.c_str();
  set.categories[u"Mixed"].push_back(std::move(owned));

  set.roots = folders.Roots();
  // The map was filled directly, so the flag is raised by hand before SaveChanged is called.
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  // A fresh set reads everything from the saved files, so no value can survive merely by still
  // being in memory.
  cStyleSet back;
  back.roots = folders.Roots();
  back.LoadAll();
  // Indexing the map makes an empty list for an absent category, so a failed load shows here as
  // size 0. The assertion has to come before element 0 is read.
  ASSERT_EQ(back.categories[u"Mixed"].size(), 1u);
  const cStyle& r = *back.categories[u"Mixed"][0];
  EXPECT_EQ(r.name, u"All");
  ASSERT_EQ(r.items.size(), 13u);
  // The message carries the dynamic type of the item, which names the kind whose flag was lost.
  for (const auto& item : r.items) EXPECT_EQ(item->enabled, 0) << typeid(*item).name();

  EXPECT_EQ(At<cStyle::cColorFill>(r, 0).color, fill.color);
  EXPECT_EQ(At<cStyle::cColorFill>(r, 0).blendMode, 5);
  const auto& o = At<cStyle::cOutline>(r, 1);
  EXPECT_EQ(o.fillKind, 1);
  EXPECT_EQ(o.width, 7);
  EXPECT_EQ(o.colorFill.color, 0xFF445566u);
  EXPECT_EQ(o.colorFill.blendMode, 2);
  ExpectSameGradation(o.gradationFill, outline.gradationFill);
  const auto& b = At<cStyle::cBorder>(r, 2);
  EXPECT_EQ(b.colorFill.color, 0xFF010101u);
  // Packs the four sides into one number: 1 * 1000 + 2 * 100 + 3 * 10 + 4 = 1234. Swapping any two
  // sides changes it.
  EXPECT_EQ(b.left * 1000 + b.top * 100 + b.right * 10 + b.bottom, 1234);
  EXPECT_EQ(At<cStyle::cRound>(r, 3).radius, 17);
  // Index 4 is the gradation item, the fifth one added. The wanted values come from the style
  // still held by the first set.
  ExpectSameGradation(At<cStyle::cGradationFillStyle>(r, 4), static_cast<cStyle::cGradationFillStyle&>(*s.items[4]));
  // Items 5 and 6 are the drop and the inner shadow, compared through their common base. That base
  // would also accept the wrong one of the two, so typeid, which gives the dynamic type here, has
  // to match as well.
  for (std::size_t i : {5u, 6u}) {
    const auto& want = static_cast<const cStyle::cShadow&>(*s.items[i]);
    const auto& got = At<cStyle::cShadow>(r, i);
    EXPECT_EQ(typeid(got), typeid(want));
    EXPECT_EQ(got.colorFill.color, want.colorFill.color);
    EXPECT_EQ(got.distance, want.distance);
    EXPECT_EQ(got.angle, want.angle);
    EXPECT_EQ(got.softness, want.softness);
    EXPECT_EQ(got.blendMode, want.blendMode);
  }
  // The outer and inner glow at 7 and 8 are handled in the same way: shared fields through the
  // base, the exact kind through typeid.
  for (std::size_t i : {7u, 8u}) {
    const auto& want = static_cast<const cStyle::cGlow&>(*s.items[i]);
    const auto& got = At<cStyle::cGlow>(r, i);
    EXPECT_EQ(typeid(got), typeid(want));
    EXPECT_EQ(got.colorFill.color, want.colorFill.color);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.softness, want.softness);
    EXPECT_EQ(got.blendMode, want.blendMode);
  }
  const auto& be = At<cStyle::cBevelAndEmboss>(r, 9);
  EXPECT_EQ(be.style, 3);
  EXPECT_EQ(be.size, 12);
  EXPECT_EQ(be.softness, 5);
  EXPECT_EQ(be.depth, 150);
  EXPECT_EQ(be.direction, 1);
  EXPECT_EQ(be.lightAngle, 120);
  EXPECT_EQ(be.lightAltitude, 60);
  EXPECT_EQ(be.highlightColor, 0xFFEEDDCCu);
  EXPECT_EQ(be.shadowColor, 0xFF102030u);
  const auto& g = At<cStyle::cGlassShadow>(r, 10);
  EXPECT_EQ(g.color, 0xFF123123u);
  EXPECT_EQ(g.distance, 3);
  EXPECT_EQ(g.height, 40);
  EXPECT_EQ(g.startOpacity, 70);
  const auto& f = At<cStyle::cFrame>(r, 11);
  EXPECT_EQ(f.name, u"Wood");
  EXPECT_EQ(f.frameKind, 1);
  EXPECT_EQ(f.stretchEdges, 1);
  EXPECT_EQ(f.useAsMask, 1);
  EXPECT_EQ(f.blendMode, 2);
  EXPECT_EQ(f.opacity, 99);
  EXPECT_EQ(f.scale, 150);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.margins[k], frame.margins[k]);
    EXPECT_EQ(f.extents[k], frame.extents[k]);
  }
  // A width of 30 shows that the picture itself was loaded, not only its name.
  EXPECT_EQ(f.source.width, 30);
  // The loaded name is a full path to the copy in the category folder, no longer the path under
  // "out" that was set before saving.
  EXPECT_EQ(std::u16string(f.frameName.View()), folders.UserCategory(u"Styles", u"Mixed") + u"\\frame.png");
  const auto& t = At<cStyle::cTexture>(r, 12);
  EXPECT_EQ(t.blendMode, 9);
  EXPECT_EQ(t.flags, texture.flags);
  EXPECT_EQ(t.opacity, 77);
  EXPECT_EQ(t.scaleX, 2.0f);
  EXPECT_EQ(t.scaleY, 0.5f);
  EXPECT_EQ(t.fitMode, 1);
  EXPECT_EQ(t.texture.width, 8);
  EXPECT_EQ(std::u16string(t.textureName.View()), folders.UserCategory(u"Styles", u"Mixed") + u"\\grain.png");
  EXPECT_EQ(r.previewPicture.width, 4);
  // The mask drops the alpha byte, so only the three colour bytes of 0xFFABCDEF are compared.
  EXPECT_EQ(r.previewPicture.GetPixel(1, 1) & 0xFFFFFFu, 0xABCDEFu);
  // The outside pictures stay where they were.
  EXPECT_TRUE(folders.Has("out/frame.png"));
  EXPECT_TRUE(folders.Has("out/grain.png"));
}

// Writes a category file around the given style text and loads just that file, without going
// through LoadAll. The text is placed inside the Styles table as it stands, so callers pass
// complete style tables separated by commas.
cStyleSet::cItemList ReadStyles(const cPresetFolders& folders, const std::string& category, const std::string& styles) {
  const std::string folder = "docs/Library/User/Styles/" + category + "/";
  folders.Text(folder + category + ".asl", "{ Name = \"" + category + "\", Styles = { " + styles + " } }");
  cStyleSet set;
  cStyleSet::cItemList list;
  // The category is widened one char at a time, which holds for ASCII names only. The path has to
  // name the same file that was just written by its relative name.
  const std::u16string path =
      folders.UserCategory(u"Styles", std::u16string(category.begin(), category.end())) + u"\\" +
      std::u16string(category.begin(), category.end()) + u".asl";
  // EXPECT is used because the function returns a value. After a failed load the caller still gets
  // a list, and has to check its size before indexing.
  EXPECT_TRUE(set.Load(list, path.c_str()));
  return list;
}

TEST(StyleSets, NamesKindsAndDefaultsAsRead) {
  cPresetFolders folders;
  // The third style has no name and seven item tables. The one spelled "BevelAndEmboss", the
  // unknown kind, the number 6 and the table without a Type are dropped; "BevelAndEmbos",
  // "Gradation" and "GlassShadow" stay, which makes three items.
  auto list = ReadStyles(folders, "Glow",
                         "{ Name = \"First\" }, { Name = \"\" }, "
                         "{ { Type = \"BevelAndEmboss\" }, { Type = \"Sparkle\" }, { Type = 6 }, { Size = 3 },"
                         "  { Type = \"BevelAndEmbos\", Size = 4 }, { Type = \"Gradation\" },"
                         "  { Type = \"GlassShadow\", Enabled = false } }");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->name, u"First");
  // An empty name and a missing one are treated alike: the category name and a number are used,
  // here 1 for the style at index 1 and 2 for the one at index 2.
  EXPECT_EQ(list[1]->name, u"Glow_Style1");
  EXPECT_EQ(list[2]->name, u"Glow_Style2");
  // Only the kind names as spelled make items.
  ASSERT_EQ(list[2]->items.size(), 3u);
  const auto& bevel = At<cStyle::cBevelAndEmboss>(*list[2], 0);
  // Size is the only value given in the text, so 4 is read while depth, light angle and the
  // enabled flag show what an absent key leaves.
  EXPECT_EQ(bevel.size, 4);
  EXPECT_EQ(bevel.depth, 50);
  EXPECT_EQ(bevel.lightAngle, 225);
  EXPECT_EQ(bevel.enabled, 1);
  // A gradation block without "GradationFill" leaves no stops.
  const auto& gradation = At<cStyle::cGradationFillStyle>(*list[2], 1);
  EXPECT_TRUE(gradation.gradationFill.gradation.ColorPoints.empty());
  EXPECT_TRUE(gradation.gradationFill.gradation.AlphaPoints.empty());
  EXPECT_EQ(At<cStyle::cGlassShadow>(*list[2], 2).enabled, 0);
}

// Tries a relative path that climbs out, a drive path and a share path, each in a style's texture,
// a style's frame and a frame set. The picture the relative path aims at exists, so an empty
// result there is not just a missing file.
TEST(StyleSets, TexturesAndFramesOutsideTheCategoryLoadNothing) {
  cPresetFolders folders;
  folders.Png("victim.png", 4, 4, 0xFF000000u);
  // C++ halves the backslashes in these literals, so the text of the file still holds each
  // separator doubled inside its quotes.
  for (const char* stored : {"..\\\\..\\\\..\\\\..\\\\..\\\\victim.png", "C:\\\\x.png", "\\\\\\\\host\\\\share\\\\x.png"}) {
    auto list = ReadStyles(folders, "S",
                           std::string("{ Name = \"t\", { Type = \"Texture\", TexturePath = \"") + stored +
                               "\" }, { Type = \"Frame\", FrameType = 0, Path = \"" + stored + "\" } }");
    ASSERT_EQ(list.size(), 1u);
    // Both items are kept in the style even though their pictures are refused; only the picture
    // stays empty.
    ASSERT_EQ(list[0]->items.size(), 2u) << stored;
    EXPECT_TRUE(At<cStyle::cTexture>(*list[0], 0).texture.IsEmpty()) << stored;
    EXPECT_TRUE(At<cStyle::cFrame>(*list[0], 1).source.IsEmpty()) << stored;

    folders.Text("docs/Library/User/Frames/F/F.asl",
                 std::string("{ Name = \"F\", Frames = { { FrameType = 0, Path = \"") + stored + "\" } } }");
    cFrameSet frames;
    frames.roots = folders.Roots();
    frames.LoadAll();
    // A frame set is stricter than a style: a frame whose picture cannot be loaded is left out
    // altogether.
    EXPECT_TRUE(frames.categories[u"F"].empty()) << stored;
    Style::cStyle::cFrame outside;
    // Builds a name that begins with the category folder and then climbs out to the existing
    // picture, so comparing only the start of the path would accept it.
    outside.frameName = (folders.UserCategory(u"Frames", u"F") + u"\\..\\..\\..\\..\\..\\victim.png").c_str();
    // The list passed in is empty, so no other frame can be the reason for keeping the file. It
    // must survive because of where its path leads.
    frames.DeleteItemFiles(u"F", frames.categories[u"F"], outside);
    EXPECT_TRUE(folders.Has("victim.png"));
  }
}

// The same fault has two outcomes: a frame that cannot be built is dropped from a frame set, but
// stays as an item when a style holds it.
TEST(StyleSets, FramesAreRejectedFromTheSetButKeptInAStyle) {
  cPresetFolders folders;
  const std::string folder = "docs/Library/User/Frames/F/";
  folders.Png(folder + "f.png", 20, 20, 0xFF804020u);
  folders.Text(folder + "F.asl",
               "{ Name = \"F\", Frames = {"
               " { Name = \"uncut\", FrameType = 1, Path = \"f.png\" },"
               " { Name = \"missing\", FrameType = 0, Path = \"none.png\" },"
               " { Name = \"cut\", FrameType = 1, Path = \"f.png\", CropRect = { Left = 5, Top = 5, Right = 5, Bottom = 5 } },"
               " { Name = \"whole\", FrameType = 0, Path = \"f.png\" } } }");
  cFrameSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  const auto& frames = set.categories[u"F"];
  // "uncut" is of kind 1 without a CropRect and "missing" names no existing file, so both go.
  // "cut" has its CropRect and "whole" is of kind 0, which needs none. The survivors keep their
  // order in the file.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0]->name, u"cut");
  // Loading has already cut the picture into parts, so the corner piece holds pixels without a
  // further call.
  EXPECT_FALSE(frames[0]->parts[Style::cStyle::cFrame::TopLeft].IsEmpty());
  EXPECT_EQ(frames[1]->name, u"whole");

  // This frame is of kind 1 with neither a CropRect nor a Path, which a frame set would refuse.
  auto styles = ReadStyles(folders, "S", "{ Name = \"s\", { Type = \"Frame\", Name = \"uncut\", FrameType = 1 } }");
  ASSERT_EQ(styles.at(0)->items.size(), 1u);
  EXPECT_EQ(At<cStyle::cFrame>(*styles[0], 0).name, u"uncut");
}

// Two frames naming the same outside picture must end up sharing one copy, and deleting one
// frame's files must not take the picture from the other.
TEST(StyleSets, SharedFramePicturesArePlacedOnceAndSurviveDeletion) {
  cPresetFolders folders;
  const std::u16string picture = folders.Png("out/shared.png", 12, 12, 0xFF00FF00u);
  cFrameSet set;
  for (const char16_t* name : {u"one", u"two"}) {
    auto frame = std::make_unique<Style::cStyle::cFrame>();
    frame->name = name;
    frame->frameKind = 0;
    frame->frameName = picture.c_str();
    set.categories[u"F"].push_back(std::move(frame));
  }
  // A frame without a picture file writes its picture under its name.
  auto drawn = std::make_unique<Style::cStyle::cFrame>();
  drawn->name = u"drawn";
  drawn->frameKind = 0;
  drawn->source = cPresetFolders::Solid(3, 3, 0xFF0000FFu);
  set.categories[u"F"].push_back(std::move(drawn));
  set.roots = folders.Roots();
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  const std::string folder = "docs/Library/User/Frames/F/";
  EXPECT_TRUE(folders.Has(folder + "shared.png"));
  // A second copy would need a new name beside the first, so the absence of "shared_1.png" shows
  // that the second frame reused the copy.
  EXPECT_FALSE(folders.Has(folder + "shared_1.png"));
  EXPECT_TRUE(folders.Has(folder + "drawn.png"));
  cFrameSet back;
  back.roots = folders.Roots();
  back.LoadAll();
  auto& frames = back.categories[u"F"];
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(SamePath(frames[0]->frameName, frames[1]->frameName));
  EXPECT_EQ(frames[2]->source.width, 3);
  // Frame 1 still names shared.png, so the file has to stay. The list passed in still contains the
  // frame being deleted, so the frame's own use of the file must not count.
  back.DeleteItemFiles(u"F", frames, *frames[0]);
  EXPECT_TRUE(folders.Has(folder + "shared.png"));
  // No other frame names drawn.png, so here the file does go, although frame 2 itself is still in
  // the list.
  back.DeleteItemFiles(u"F", frames, *frames[2]);
  EXPECT_FALSE(folders.Has(folder + "drawn.png"));
}

TEST(StyleSets, StyleNamesNeverWriteOutsideTheirFolder) {
  cPresetFolders folders;
  cStyleSet set;
  auto style = std::make_unique<cStyle>();
  // Used unchanged as a file name, this would be read as a path with parent steps. Saving turns
  // each backslash into an underscore and leaves the dots, which gives "a_.._.._b".
  style->name = u"a\\..\\..\\b";
  style->previewPicture = cPresetFolders::Solid(2, 2, 0xFF000000u);
  auto texture = std::make_unique<cStyle::cTexture>();
  // The texture has pixels but no file name, so saving has to make one up from the style's name
  // with "_texture" added. That second use of the name needs the same replacement.
  texture->texture = cPresetFolders::Solid(2, 2, 0xFFFFFFFFu);
  style->items.push_back(std::move(texture));
  set.categories[u"S"].push_back(std::move(style));
  set.roots = folders.Roots();
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  EXPECT_TRUE(folders.Has("docs/Library/User/Styles/S/a_.._.._b.png"));
  EXPECT_TRUE(folders.Has("docs/Library/User/Styles/S/a_.._.._b_texture.png"));
  EXPECT_FALSE(folders.Has("docs/Library/User/b.png"));
  EXPECT_FALSE(folders.Has("docs/Library/User/b_texture.png"));
}

}  // namespace
