/*
 * Runs the operations that change a whole scene: crop, turn, flip, resize, merge and assign.
 * Helpers build a scene from a background, images, leaves and groups, and hand back raw pointers
 * that stay usable while the scene's tree owns the objects. After each operation the tests look at
 * the canvas size, object positions, pixels, guides and Exif orientation, since these must change
 * together or be left alone together. Coded pixels tell where in the old picture a result came
 * from, and objects inside groups show that a change reaches them once and that the group's box
 * follows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/scene.h"
#include "document/shape.h"
#include "document/test_items.h"
#include "document/test_leaf.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using namespace Morlaven;
using MorlavenTest::cGrowItem;
using MorlavenTest::MakeLeaf;

namespace {

// Every pixel distinct: the colour codes its own position.
void Coded(Painter::cPicture& p, int w, int h) {
  // On failure this leaves the helper and not the test. Codes stay distinct and clear of the alpha
  // byte while x and y are below 4096: y takes the low 12 bits and x the 12 above.
  ASSERT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, 0xFF000000u | std::uint32_t(x) << 12 | std::uint32_t(y));
}

// The colour Coded gives to (x, y), for use as the expected value; the two expressions must stay
// the same.
std::uint32_t Code(int x, int y) { return 0xFF000000u | std::uint32_t(x) << 12 | std::uint32_t(y); }

// Moves the object into the group and returns its address. The address is taken before the move,
// because the unique_ptr is empty afterwards; the group owns the object, so the result must not be
// deleted or used once the object has been merged away.
template <class T>
T* Add(cMvGroup& group, std::unique_ptr<T> object) {
  T* raw = object.get();
  group.AddChild(std::move(object));
  return raw;
}

// Sizes the scene first so that canvas and background agree. Call it before adding other layers:
// the background is appended like the rest, and the tests expect it at the bottom.
cMvBackground* AddBackground(cMvScene& s, int w, int h) {
  EXPECT_TRUE(s.SetSize({w, h}));
  auto bg = std::make_unique<cMvBackground>();
  Coded(bg->picture, w, h);
  return Add(s.root, std::move(bg));
}

// Colour 0 stands for "use coded pixels", so a picture filled with 0 cannot be asked for here.
// Other colours give a flat fill, which suits the merge tests.
cMvImage* AddImage(cMvGroup& g, int x, int y, int w, int h, std::uint32_t color = 0) {
  auto image = std::make_unique<cMvImage>();
  if (color) {
    EXPECT_TRUE(image->CreatePicture({w, h}));
    image->picture.Fill(color);
  } else {
    Coded(image->picture, w, h);
  }
  image->SetPosition(x, y);
  return Add(g, std::move(image));
}

// Orientation 6 is chosen as a value other than 1, so that a reset to 1 by the operation under
// test can be seen.
std::unique_ptr<PictureFile::cExifInfo> TurnedExif() {
  auto info = std::make_unique<PictureFile::cExifInfo>();
  info->SetOrientation(6);
  return info;
}

cPoint Pos(const cMvObject* o) { return o->transform.position; }

}  // namespace

TEST(MvSceneOperations, CropCutsImagesAndMovesTheRest) {
  cMvScene s;
  cMvBackground* bg = AddBackground(s, 200, 100);
  cMvImage* cut = AddImage(s.root, 5, 5, 50, 30);
  cMvImage* kept = AddImage(s.root, 20, 20, 20, 20);
  auto* text = Add(s.root, MakeLeaf(150, 80));
  auto* group = Add(s.root, std::make_unique<cMvGroup>());
  auto* inGroup = Add(*group, MakeLeaf(120, 70));
  auto* nested = Add(*group, std::make_unique<cMvGroup>());
  auto* deep = Add(*nested, MakeLeaf(130, 75));
  // Brings the group's box and position in line with the children just added, before the crop
  // reads them.
  group->UpdateBounds();
  auto* hit = Add(s.root, std::make_unique<cMvGroup>());
  cMvImage* groupedImage = AddImage(*hit, 0, 0, 30, 30);
  hit->UpdateBounds();

  // A rectangle of zero width is refused and the scene keeps its size.
  EXPECT_FALSE(s.Crop({10, 10, 10, 60}));
  EXPECT_EQ(s.width, 200);

  ASSERT_TRUE(s.Crop({10, 10, 110, 60}));
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, 50);
  EXPECT_EQ(s.composite.width, 100);
  EXPECT_EQ(Pos(bg), (cPoint{0, 0}));
  EXPECT_EQ(bg->picture.width, 100);
  EXPECT_EQ(bg->picture.GetPixel(0, 0), Code(10, 10));
  // The image covers 5 to 55 by 5 to 35. Cutting at 10 leaves 45 x 25, whose first pixel was the
  // old local (5, 5), and shifting by the rectangle's corner puts it at the origin.
  EXPECT_EQ(Pos(cut), (cPoint{0, 0}));
  EXPECT_EQ(cut->picture.width, 45);
  EXPECT_EQ(cut->picture.height, 25);
  EXPECT_EQ(cut->picture.GetPixel(0, 0), Code(5, 5));
  // Wholly inside, so no pixel is lost; 20 - 10 gives the new position.
  EXPECT_EQ(Pos(kept), (cPoint{10, 10}));
  EXPECT_EQ(kept->picture.width, 20);
  EXPECT_EQ(kept->picture.GetPixel(0, 0), Code(0, 0));
  // Outside the rectangle: moved by minus its corner, once.
  EXPECT_EQ(Pos(text), (cPoint{140, 70}));
  EXPECT_EQ(Pos(inGroup), (cPoint{110, 60}));
  // Two groups deep, yet moved by 10 and not by 20 or 30: the shift must not be applied again at
  // each level.
  EXPECT_EQ(Pos(deep), (cPoint{120, 65}));
  // The group's position follows its topmost, leftmost child.
  EXPECT_EQ(Pos(group), (cPoint{110, 60}));
  // A group that meets the rectangle moves; its image is not cut.
  EXPECT_EQ(Pos(groupedImage), (cPoint{-10, -10}));
  EXPECT_EQ(groupedImage->picture.width, 30);
  EXPECT_EQ(s.composite.GetPixel(0, 0), Code(10, 10));  // the grouped image lies on top
  // The cut image lies at the origin here and began at old (5, 5), so column 40 shows its old
  // column 45. Column 45 is just past its edge, where the background's old column 55 shows
  // through.
  EXPECT_EQ(s.composite.GetPixel(40, 0), Code(45, 5));
  EXPECT_EQ(s.composite.GetPixel(45, 0), Code(55, 10));
}

// Cropping a group directly cuts the images in it, unlike a scene crop, which moves grouped images
// whole.
TEST(MvSceneOperations, GroupCropTreatsChildrenAsLayers) {
  cMvGroup group;
  cMvImage* image = AddImage(group, 5, 5, 50, 30);
  auto* leaf = Add(group, MakeLeaf(300, 300));
  group.UpdateBounds();
  ASSERT_TRUE(group.Crop({10, 10, 110, 60}));
  EXPECT_EQ(image->picture.width, 45);
  EXPECT_EQ(Pos(image), (cPoint{0, 0}));
  EXPECT_EQ(Pos(leaf), (cPoint{290, 290}));
  EXPECT_EQ(Pos(&group), (cPoint{0, 0}));
  // The box joins the cut image at (0, 0) and the 10 x 10 leaf at (290, 290), which ends at 300.
  EXPECT_EQ(group.bounds, (cRect{0, 0, 300, 300}));
}

TEST(MvSceneOperations, CropCutsTheQuickMask) {
  cMvScene s;
  AddBackground(s, 50, 40);
  // A new scene already has a quick mask object; it is given pixels here so that there is
  // something to cut.
  Coded(s.quickMask->picture, 50, 40);
  ASSERT_TRUE(s.Crop({10, 5, 30, 25}));
  EXPECT_EQ(s.quickMask->picture.width, 20);
  EXPECT_EQ(Pos(s.quickMask.get()), (cPoint{0, 0}));
  EXPECT_EQ(s.quickMask->picture.GetPixel(0, 0), Code(10, 5));
}

TEST(MvSceneOperations, QuarterTurn) {
  for (bool clockwise : {true, false}) {
    // Adds the direction to a failure message, as both passes share the same checks.
    SCOPED_TRACE(clockwise);
    cMvScene s;
    cMvBackground* bg = AddBackground(s, 200, 100);
    cMvImage* image = AddImage(s.root, 10, 20, 4, 3);
    auto* group = Add(s.root, std::make_unique<cMvGroup>());
    auto* leaf = Add(*group, MakeLeaf(30, 40));
    group->UpdateBounds();
    s.guides.verticalGuides = {{7, 0}};
    s.SetExifInfo(TurnedExif());

    ASSERT_TRUE(s.Rotate90(clockwise));
    // A quarter turn swaps the sides: 200 x 100 becomes 100 x 200.
    EXPECT_EQ(s.width, 100);
    EXPECT_EQ(s.height, 200);
    EXPECT_EQ(s.composite.width, 100);
    EXPECT_EQ(s.exifInfo->Orientation(), 1u);
    EXPECT_EQ(Pos(bg), (cPoint{0, 0}));
    ASSERT_EQ(bg->picture.width, 100);
    if (clockwise) {
      // Old (x, y) lands on (H - 1 - y, x).
      EXPECT_EQ(bg->picture.GetPixel(99 - 20, 10), Code(10, 20));
      // The image started at (10, 20), so clockwise x = 99 - 20 = 79 and y = 10.
      EXPECT_EQ(Pos(image), (cPoint{79, 10}));
      EXPECT_EQ(Pos(leaf), (cPoint{59, 30}));
    } else {
      EXPECT_EQ(bg->picture.GetPixel(20, 199 - 10), Code(10, 20));
      // Counter-clockwise x is the old y, 20, and y = 199 - 10 = 189.
      EXPECT_EQ(Pos(image), (cPoint{20, 189}));
      EXPECT_EQ(Pos(leaf), (cPoint{40, 169}));
    }
    // Layers above the background are turned through their angle, while the background's own
    // pixels are rearranged.
    EXPECT_NEAR(image->transform.angle, clockwise ? kHalfPi : 3 * kHalfPi, 1e-5);
    // The group has one child, so its box must equal that child's; a box left from before the turn
    // would differ.
    EXPECT_EQ(group->GetBounds(true), leaf->GetBounds(true));
    EXPECT_EQ(s.guides.verticalGuides[0].position, 7);  // guides stay
  }
}

TEST(MvSceneOperations, TurnByAngleWithoutBackgroundOnlyResetsOrientation) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({30, 20}));
  cMvImage* image = AddImage(s.root, 3, 4, 5, 5);
  s.SetExifInfo(TurnedExif());
  // Without a background there is no picture to turn, yet the call reports success. Canvas,
  // position, angle and pixels of the other layer are unchanged.
  EXPECT_TRUE(s.RotateByAngle(30.0f, true, 0xFFFF0000u, true));
  EXPECT_EQ(s.exifInfo->Orientation(), 1u);
  EXPECT_EQ(s.width, 30);
  EXPECT_EQ(s.height, 20);
  EXPECT_EQ(Pos(image), (cPoint{3, 4}));
  EXPECT_EQ(image->transform.angle, 0.0f);
  EXPECT_EQ(image->picture.width, 5);
}

TEST(MvSceneOperations, TurnByAngleGrowsTheCanvasToTheBackground) {
  cMvScene s;
  cMvBackground* bg = AddBackground(s, 200, 100);
  cMvImage* image = AddImage(s.root, 3, 4, 5, 5);
  s.SetExifInfo(TurnedExif());
  // With the last argument false the canvas takes the full size of the turned background. The
  // image above it is not turned or moved along.
  ASSERT_TRUE(s.RotateByAngle(90.0f, true, 0xFF00FF00u, false));
  EXPECT_EQ(s.width, bg->picture.width);
  EXPECT_EQ(s.height, bg->picture.height);
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, 200);
  EXPECT_EQ(Pos(image), (cPoint{3, 4}));
  EXPECT_EQ(s.exifInfo->Orientation(), 1u);

  // At 90 degrees the largest upright rectangle of a 200 x 100 picture's
  // diagonals is 100 x 50, centred in the turned canvas.
  cMvScene c;
  AddBackground(c, 200, 100);
  // With the last argument true the canvas is cut down after the turn. A tolerance of one pixel
  // allows for rounding of the computed rectangle.
  ASSERT_TRUE(c.RotateByAngle(90.0f, true, 0xFF00FF00u, true));
  EXPECT_NEAR(c.width, 100, 1);
  EXPECT_NEAR(c.height, 50, 1);

  // A free angle grows the canvas past the picture and fills the corners.
  cMvScene f;
  cMvBackground* fb = AddBackground(f, 40, 40);
  ASSERT_TRUE(f.RotateByAngle(45.0f, true, 0xFF00FF00u, false));
  // The diagonal of a 40 x 40 square is 56.6, so the turned picture needs at least 56 columns, and
  // the canvas corner lies outside the square.
  EXPECT_GE(f.width, 56);
  EXPECT_EQ(fb->picture.GetPixel(0, 0), 0xFF00FF00u);
}

TEST(MvSceneOperations, TurnByAngleFollowsTheDirection) {
  for (bool clockwise : {true, false}) {
    SCOPED_TRACE(clockwise);
    // A quarter: old (x, y) lands on (H - 1 - y, x) clockwise, (y, W - 1 - x) otherwise.
    cMvScene q;
    cMvBackground* bg = AddBackground(q, 200, 100);
    // Coded pixels work here because a quarter turn maps whole pixels to whole pixels, with a
    // one-to-one match to look up.
    ASSERT_TRUE(q.RotateByAngle(90.0f, clockwise, 0xFF00FF00u, false));
    ASSERT_EQ(bg->picture.width, 100);
    if (clockwise)
      EXPECT_EQ(bg->picture.GetPixel(99 - 20, 10), Code(10, 20));
    else
      EXPECT_EQ(bg->picture.GetPixel(20, 199 - 10), Code(10, 20));

    // 20 degrees of a 200 x 100 picture: corners turned about the origin and
    // truncated give a 221 x 161 canvas either way. Clockwise the old top-left
    // corner lands at (34, 0) and the old top-right at (221, 68); the other way
    // they land at (0, 68) and (187, 0), the mirror image.
    cMvScene f;
    ASSERT_TRUE(f.SetSize({200, 100}));
    auto red = std::make_unique<cMvBackground>();
    ASSERT_TRUE(red->picture.Create32(200, 100));
    // A flat colour is enough for the free angle: the checks below ask whether a point lies in the
    // picture or in the fill, not which pixel landed there.
    red->picture.Fill(0xFFFF0000u);
    cMvBackground* turned = Add(f.root, std::move(red));
    ASSERT_TRUE(f.RotateByAngle(20.0f, clockwise, 0xFF00FF00u, false));
    // Before truncation the width is 200 cos 20 + 100 sin 20 = 187.9 + 34.2 = 222.1. Cutting the
    // corners separately gives 187 + 34 = 221, and the height likewise 68 + 93 = 161.
    EXPECT_EQ(f.width, 221);
    EXPECT_EQ(f.height, 161);
    // Just below the upper corner on the left, then on the right.
    EXPECT_EQ(turned->picture.GetPixel(34, 8), clockwise ? 0xFFFF0000u : 0xFF00FF00u);
    // Clockwise, the top edge has fallen to about y = 56 at x = 187, so y = 8 there is fill.
    // Turned the other way, the upper corner itself is at x = 187.
    EXPECT_EQ(turned->picture.GetPixel(187, 8), clockwise ? 0xFF00FF00u : 0xFFFF0000u);
  }
}

// The anchor counts the cells of a 3 x 3 grid row by row. The canvas grows by 200 x 100; the
// column takes 0, half or all of the 200, and the row does the same with the 100. Anchor 5 is
// column 2, row 1, hence (200, 50). Values outside 0 to 8 act like 0.
TEST(MvSceneOperations, ResizeCanvasAroundTheAnchor) {
  struct cCase {
    int anchor;
    cPoint offset;
  };
  const cCase cases[] = {{0, {0, 0}},    {1, {100, 0}},  {2, {200, 0}},   {3, {0, 50}},  {4, {100, 50}},
                         {5, {200, 50}}, {6, {0, 100}},  {7, {100, 100}}, {8, {200, 100}}, {9, {0, 0}},
                         {-1, {0, 0}}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.anchor);
    cMvScene s;
    cMvBackground* bg = AddBackground(s, 100, 100);
    cMvImage* image = AddImage(s.root, 10, 10, 2, 2);
    auto* group = Add(s.root, std::make_unique<cMvGroup>());
    auto* leaf = Add(*group, MakeLeaf(5, 6));
    // A zero or negative side is refused before anything is changed, so the valid call below still
    // starts from 100 x 100.
    EXPECT_FALSE(s.ResizeCanvas({0, 200}, 0, c.anchor));
    EXPECT_FALSE(s.ResizeCanvas({300, -1}, 0, c.anchor));
    EXPECT_EQ(s.width, 100);
    // The colour is passed with alpha 0 on purpose, to show that the border does not take its
    // alpha from the argument.
    ASSERT_TRUE(s.ResizeCanvas({300, 200}, 0x00123456u, c.anchor));
    EXPECT_EQ(s.width, 300);
    EXPECT_EQ(s.composite.height, 200);
    EXPECT_EQ(Pos(image), (cPoint{10 + c.offset.x, 10 + c.offset.y}));
    EXPECT_EQ(Pos(leaf), (cPoint{5 + c.offset.x, 6 + c.offset.y}));
    ASSERT_EQ(bg->picture.width, 300);
    EXPECT_EQ(Pos(bg), (cPoint{0, 0}));
    // The first and last old pixels are found again at the offset, so the background was enlarged
    // around its pixels and not stretched.
    EXPECT_EQ(bg->picture.GetPixel(c.offset.x, c.offset.y), Code(0, 0));
    EXPECT_EQ(bg->picture.GetPixel(c.offset.x + 99, c.offset.y + 99), Code(99, 99));
    // The new border is the colour at full opacity.
    const int bx = c.offset.x == 0 ? 299 : 0, by = c.offset.y == 0 ? 199 : 0;
    // The probe is taken at the far edge when the old picture sits at the start of an axis, and at
    // 0 otherwise, which keeps it out of the old area for each anchor.
    EXPECT_EQ(bg->picture.GetPixel(bx, by), 0xFF123456u);
  }
  // A background without pixels becomes white where the old canvas lay.
  cMvScene e;
  ASSERT_TRUE(e.SetSize({10, 10}));
  auto* empty = Add(e.root, std::make_unique<cMvBackground>());
  // The offset is ((30 - 10) / 2, (20 - 10) / 2) = (10, 5), which makes (9, 4) the last border
  // pixel before the old canvas.
  ASSERT_TRUE(e.ResizeCanvas({30, 20}, 0xFF000080u, 4));
  EXPECT_EQ(empty->picture.GetPixel(9, 4), 0xFF000080u);
  EXPECT_EQ(empty->picture.GetPixel(10, 5), 0xFFFFFFFFu);
  EXPECT_EQ(empty->picture.GetPixel(29, 19), 0xFFFFFFFFu);
}

// In a 100 x 100 canvas a mirrored coordinate is 100 minus the old one: 10 becomes 90 and 20
// becomes 80. Guides follow the same rule on their own axis, unlike in a quarter turn, where they
// stay.
TEST(MvSceneOperations, FlipMirrorsObjectsAndGuides) {
  struct cCase {
    bool h, v;
    cPoint image;
    int vGuide, hGuide;
  };
  const cCase cases[] = {{true, false, {90, 20}, 90, 30},
                         {false, true, {10, 80}, 10, 70},
                         {true, true, {90, 80}, 90, 70}};
  for (const cCase& c : cases) {
    cMvScene s;
    AddBackground(s, 100, 100);
    cMvImage* image = AddImage(s.root, 10, 20, 4, 4);
    auto* group = Add(s.root, std::make_unique<cMvGroup>());
    auto* leaf = Add(*group, MakeLeaf(10, 20));
    s.guides.verticalGuides = {{10, 0}};
    s.guides.horizontalGuides = {{30, 0}};
    s.SetExifInfo(TurnedExif());
    s.Flip(c.h, c.v);
    EXPECT_EQ(Pos(image), c.image);
    // The leaf starts at the same place as the image, so the same expected position holds, and
    // being in a group makes no difference.
    EXPECT_EQ(Pos(leaf), c.image);
    EXPECT_EQ(group->GetBounds(true), leaf->GetBounds(true));
    EXPECT_EQ(s.guides.verticalGuides[0].position, c.vGuide);
    EXPECT_EQ(s.guides.horizontalGuides[0].position, c.hGuide);
    EXPECT_EQ(s.exifInfo->Orientation(), 1u);
  }
}

// Halves a scene. The odd starting values show that fractions are dropped: 41 becomes 20, 21
// becomes 10, and the guides at 11, 199 and 31 become 5, 99 and 15.
TEST(MvSceneOperations, ResizeImageScalesLayersAndGuides) {
  cMvScene s;
  cMvBackground* bg = AddBackground(s, 200, 100);
  cMvImage* image = AddImage(s.root, 41, 21, 20, 10);
  s.guides.verticalGuides = {{11, 0}, {199, 1}};
  s.guides.horizontalGuides = {{31, 0}};
  Coded(s.quickMask->picture, 200, 100);
  // A zero or negative side on either axis fails and leaves the scene as it was.
  EXPECT_FALSE(s.ResizeImage({0, 50}, 1));
  EXPECT_FALSE(s.ResizeImage({100, 0}, 1));
  EXPECT_FALSE(s.ResizeImage({-100, 50}, 1));
  EXPECT_EQ(s.width, 200);
  ASSERT_TRUE(s.ResizeImage({100, 50}, 1));
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.composite.height, 50);
  EXPECT_EQ(bg->picture.width, 100);
  EXPECT_EQ(Pos(image), (cPoint{20, 10}));
  EXPECT_EQ(image->picture.width, 10);
  EXPECT_EQ(s.guides.verticalGuides[0].position, 5);
  EXPECT_EQ(s.guides.verticalGuides[1].position, 99);
  // Scaling a guide changes its position and keeps its hidden flag.
  EXPECT_EQ(s.guides.verticalGuides[1].hidden, 1);
  EXPECT_EQ(s.guides.horizontalGuides[0].position, 15);
  EXPECT_EQ(s.quickMask->picture.width, 200);  // the quick mask is not resized
}

TEST(MvSceneOperations, SetSizeAndExif) {
  cMvScene s;
  auto info = std::make_unique<PictureFile::cExifInfo>();
  PictureFile::cExifTag w;
  // The tag starts at 1, a width the scene never gets, so the 33 found later must have been
  // written by SetSizeAndExif.
  w.tag = PictureFile::cExifInfo::kTagImageWidth, w.type = 4, w.count = 1, w.SetValue32(1);
  info->ifd0.tags = {w};
  s.SetExifInfo(std::move(info));
  // An invalid size is refused here as well; the valid call that follows is not affected by it.
  EXPECT_FALSE(s.SetSizeAndExif({0, 4}));
  ASSERT_TRUE(s.SetSizeAndExif({33, 44}));
  EXPECT_EQ(s.composite.width, 33);
  EXPECT_EQ(s.height, 44);
  const auto* tag = s.exifInfo->ifd0.Find(PictureFile::cExifInfo::kTagImageWidth);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->Value32(), 33u);
}

// Without an argument the merge takes all layers, including the hidden image and the image in a
// hidden group. The existing background is reused as the target and is the one object left.
TEST(MvSceneOperations, MergeObjectsDrawsEveryLayerIntoTheBackground) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({10, 10}));
  auto* bg = Add(s.root, std::make_unique<cMvBackground>());
  ASSERT_TRUE(bg->CreatePicture({10, 10}));
  bg->picture.Fill(0xFFFFFFFFu);
  cMvImage* hidden = AddImage(s.root, 1, 1, 2, 2, 0xFFFF0000u);
  hidden->visible = 0;
  auto* group = Add(s.root, std::make_unique<cMvGroup>());
  group->visible = 0;
  AddImage(*group, 5, 5, 2, 2, 0xFF0000FFu);
  s.MergeObjects();
  ASSERT_EQ(s.root.children.size(), 1u);
  EXPECT_EQ(s.root.children[0].get(), bg);
  EXPECT_EQ(bg->picture.GetPixel(1, 1), 0xFFFF0000u);
  EXPECT_EQ(bg->picture.GetPixel(6, 6), 0xFF0000FFu);
  EXPECT_EQ(bg->picture.GetPixel(4, 4), 0xFFFFFFFFu);
}

// The argument names the last layer to merge. Given a group, the merge includes the group's
// children and then stops, so the image above it remains a separate layer.
TEST(MvSceneOperations, MergeObjectsStopsAfterTheLastObject) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({10, 10}));
  cMvImage* first = AddImage(s.root, 0, 0, 1, 1, 0xFF00FF00u);
  auto* group = Add(s.root, std::make_unique<cMvGroup>());
  AddImage(*group, 1, 0, 1, 1, 0xFFFF0000u);
  AddImage(*group, 2, 0, 1, 1, 0xFFFF0000u);
  cMvImage* above = AddImage(s.root, 3, 0, 1, 1, 0xFF0000FFu);
  s.MergeObjects(group);
  // A new white background, the layers up to the group's last child merged.
  ASSERT_EQ(s.root.children.size(), 2u);
  auto* bg = dynamic_cast<cMvBackground*>(s.root.children[0].get());
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(s.root.children[1].get(), above);
  EXPECT_EQ(bg->picture.GetPixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(bg->picture.GetPixel(2, 0), 0xFFFF0000u);
  // White shows that the blue pixel at x = 3 was not merged, and also what the new background is
  // filled with.
  EXPECT_EQ(bg->picture.GetPixel(3, 0), 0xFFFFFFFFu);
  (void)first;

  cMvScene t;
  ASSERT_TRUE(t.SetSize({4, 4}));
  cMvImage* a = AddImage(t.root, 0, 0, 1, 1, 0xFF00FF00u);
  AddImage(t.root, 1, 0, 1, 1, 0xFF00FF00u);
  // Stopping at a plain image works the same way: it goes into the new background and the next
  // image stays.
  t.MergeObjects(a);
  EXPECT_EQ(t.root.children.size(), 2u);  // the background and the second image

  // Nothing to draw into: the layers stay.
  cMvScene none;
  AddImage(none.root, 0, 0, 1, 1, 0xFF00FF00u);
  // This scene never got a size, so no background is made and the image is not lost.
  none.MergeObjects();
  ASSERT_EQ(none.root.children.size(), 1u);
  EXPECT_EQ(dynamic_cast<cMvBackground*>(none.root.children[0].get()), nullptr);
  ASSERT_TRUE(none.SetSize({3, 3}));
  Add(none.root, std::make_unique<cMvBackground>());
  // Puts the pixel-less background above the image, so it is neither at the bottom nor able to
  // take a drawing. The merge leaves both layers in place.
  std::swap(none.root.children[0], none.root.children[1]);
  none.MergeObjects();
  EXPECT_EQ(none.root.children.size(), 2u);
}

// The background a merge makes is named in the interface's language; without a
// text table it keeps the built-in name.
TEST(MvSceneOperations, AMergedBackgroundTakesTheInterfacesName) {
  // One row of a text table: a string id and its text.
  struct Row {
    std::int32_t id;
    const char16_t* text;
  };
  const Row korean[] = {{IDS_BACKGROUND, u"\uBC30\uACBD"}};
  for (const bool withTable : {false, true}) {
    SCOPED_TRACE(withTable);
    // Declared outside the if so that it outlives the merge, which reads it through the global
    // pointer.
    cLanguage language;
    if (withTable) {
      language.LoadFallbackTable(korean, 1);
      g_language = &language;
    }
    cMvScene s;
    ASSERT_TRUE(s.SetSize({2, 2}));
    AddImage(s.root, 0, 0, 1, 1, 0xFF00FF00u);
    s.MergeObjects();
    // Cleared before language goes out of scope at the end of this pass, or the global would point
    // at a dead object. It also comes ahead of the ASSERT below, which leaves the test when it
    // fails.
    g_language = nullptr;
    ASSERT_EQ(s.root.children.size(), 1u);
    // Without a table the name is the same one a newly built background has.
    EXPECT_TRUE(s.root.children[0]->name == (withTable ? u"\uBC30\uACBD" : u"Background"));
  }
}

TEST(MvSceneOperations, MergeIntoImageShowsOnlyVisibleMembers) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({20, 20}));
  cMvImage* hidden = AddImage(s.root, 0, 0, 4, 4, 0xFFFF0000u);
  hidden->visible = 0;
  auto shape = std::make_unique<cMvStockShape>();
  shape->size = {4.0f, 4.0f};
  shape->fill.color = 0xFF0000FFu;
  shape->name = u"Text";
  shape->SetPosition(6, 6);
  cMvStockShape* text = Add(s.root, std::move(shape));
  // Called for its effect on the shape; the returned picture is not used.
  text->GetPicture();
  AddImage(s.root, 15, 15, 1, 1, 0xFF00FF00u);

  // An empty list yields null, so callers have to check the result.
  EXPECT_EQ(s.MergeIntoImage({}), nullptr);
  cMvObject* merged = s.MergeIntoImage({text, hidden});
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(s.root.children.size(), 4u);
  EXPECT_EQ(s.root.children[2].get(), merged);  // just above the topmost member
  // The result comes back as a base pointer, and the casts tell which kind of layer was made: an
  // image, but not a background.
  auto* image = dynamic_cast<cMvImage*>(merged);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(dynamic_cast<cMvBackground*>(merged), nullptr);
  EXPECT_EQ(image->name, Container::cWideString(u"Text"));
  EXPECT_EQ(Pos(image), (cPoint{0, 0}));
  // The hidden member at 0 to 4 and the shape at 6 to 10 together span 0 to 10. A hidden member
  // therefore still widens the result, but its area stays fully transparent.
  EXPECT_EQ(image->picture.width, 10);
  EXPECT_EQ(image->picture.GetPixel(1, 1), 0u);
  EXPECT_EQ(image->picture.GetPixel(7, 7), 0xFF0000FFu);
  EXPECT_EQ(Pos(text), (cPoint{6, 6}));  // members stay where they are
}

TEST(MvSceneOperations, MergeIntoImageOfTheBackgroundMakesABackground) {
  cMvScene s;
  cMvBackground* bg = AddBackground(s, 8, 6);
  cMvImage* image = AddImage(s.root, 2, 2, 2, 2, 0xFF0000FFu);
  cMvObject* merged = s.MergeIntoImage({image, bg});
  // The topmost member is the image, so the result is an image at the union.
  ASSERT_NE(dynamic_cast<cMvImage*>(merged), nullptr);
  EXPECT_EQ(static_cast<cMvImage*>(merged)->picture.GetPixel(2, 2), 0xFF0000FFu);
  // Outside the small image the background's own pixels come through, so both members were drawn
  // at their places.
  EXPECT_EQ(static_cast<cMvImage*>(merged)->picture.GetPixel(0, 0), Code(0, 0));

  cMvScene t;
  cMvBackground* only = AddBackground(t, 8, 6);
  // The background is the sole member and thus the topmost one, so here the result is a background
  // too.
  cMvObject* made = t.MergeIntoImage({only});
  auto* background = dynamic_cast<cMvBackground*>(made);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->picture.width, 8);
  EXPECT_EQ(background->picture.GetPixel(5, 4), Code(5, 4));
}

// Fills a scene with values that differ from the defaults, copies it, then changes the original to
// find anything the two still share.
TEST(MvSceneOperations, AssignMakesIndependentCopies) {
  cMvScene s;
  AddBackground(s, 12, 8);
  auto* group = Add(s.root, std::make_unique<cMvGroup>());
  AddImage(*group, 1, 1, 2, 2, 0xFF0000FFu);
  Coded(s.quickMask->picture, 12, 8);
  s.SetExifInfo(TurnedExif());
  s.sceneStyle.items.push_back(std::make_unique<cGrowItem>(2, 0xFF00FF00u));
  s.name = u"doc";
  s.resolution = 300;
  s.grid.spacing = {7, 9};
  s.guides.verticalGuides = {{3, 0}};
  s.guides.guideFlags[1] = 0;
  s.root.name = u"root";
  // Builds the composites before the copy is taken, so that there are rendered pixels to compare.
  s.Render();

  cMvScene c(s);
  EXPECT_EQ(c.width, 12);
  EXPECT_EQ(c.resolution, 300);
  EXPECT_EQ(c.name, Container::cWideString(u"doc"));
  EXPECT_EQ(c.root.name, Container::cWideString(u"root"));
  EXPECT_EQ(c.grid.spacing, (cPoint{7, 9}));
  EXPECT_EQ(c.guides.verticalGuides, s.guides.verticalGuides);
  EXPECT_EQ(c.guides.guideFlags[1], 0);
  ASSERT_EQ(c.root.children.size(), 2u);
  EXPECT_NE(c.root.children[0].get(), s.root.children[0].get());
  // Parent pointers must lead into the copy's own tree, at the top level and inside the group.
  // Pointers copied as they stand would lead back into the original and dangle once it is gone.
  EXPECT_EQ(c.root.children[1]->parent, &c.root);
  EXPECT_EQ(c.root.children[1]->children[0]->parent, c.root.children[1].get());
  EXPECT_EQ(c.composite.GetPixel(5, 5), s.composite.GetPixel(5, 5));
  // The style item grows the 12-wide canvas by 2 on each side: 12 + 2 x 2 = 16.
  EXPECT_EQ(c.styledComposite.width, 16);

  // Changing the original leaves the copy alone.
  s.quickMask->picture.Fill(0);
  s.exifInfo->SetOrientation(3);
  // The item is edited in place, not replaced, so a style whose items were shared would show 5 in
  // the copy.
  static_cast<cGrowItem*>(s.sceneStyle.items[0].get())->n = 5;
  s.composite.Fill(0);
  EXPECT_EQ(c.quickMask->picture.GetPixel(3, 2), Code(3, 2));
  EXPECT_EQ(c.exifInfo->Orientation(), 6u);
  EXPECT_EQ(static_cast<cGrowItem*>(c.sceneStyle.items[0].get())->n, 2);
  EXPECT_NE(c.composite.GetPixel(5, 5), 0u);

  // Null stays null.
  cMvScene plain;
  plain.quickMask.reset();
  // The target still holds a mask, Exif data and layers from the first copy. Nulls and an empty
  // root afterwards show that Assign replaces the old contents and does not merge into them.
  c.Assign(plain);
  EXPECT_EQ(c.quickMask, nullptr);
  EXPECT_EQ(c.exifInfo, nullptr);
  EXPECT_TRUE(c.root.children.empty());
}
