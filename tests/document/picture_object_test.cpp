/*
 * Exercises objects that carry a picture: how they are copied, measured, hit, trimmed, cropped,
 * resized and turned. Most tests fill a picture with position-coded pixels, run one operation,
 * then check size, position and a few pixels, so a shifted or mirrored result is caught. A graphic
 * adds a picture offset, a layer style, an optional mask and a render cache to the picture, and
 * these must stay consistent with it. Where the transform is written directly, UpdateMatrix or
 * SetPosition has to follow before a hit test or bounds query.
 */
#include <gtest/gtest.h>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/test_items.h"

using namespace Morlaven;
using MorlavenTest::cGrowItem;

namespace {

// A graphic whose picture is placed at an offset, as shapes and text place theirs.
class cOffsetGraphic : public cMvGraphic {
 public:
  cOffsetGraphic() = default;
  cOffsetGraphic(const cOffsetGraphic&) = default;
  // Copies through the copy constructor, so the clone keeps this type and whatever the base
  // copies.
  std::unique_ptr<cMvObject> Clone() const override { return std::make_unique<cOffsetGraphic>(*this); }
  // Ignores the request; the tests set the picture and its offset by hand.
  void SetSize(std::int32_t, std::int32_t) override {}
};

// Picture of w x h whose pixel (x, y) is opaque with value y * 16 + x + 1.
void FillNumbered(Painter::cPicture& p, int w, int h) {
  // ASSERT_TRUE in a helper leaves only the helper, so after a failed allocation the calling test
  // still runs on. Values repeat once w exceeds 16, because the next row starts 16 higher; keep
  // test pictures within that width.
  ASSERT_TRUE(p.Create32(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel({x, y}, 0xFF000000u | std::uint32_t(y * 16 + x + 1));
}

// The value FillNumbered writes at (x, y); both formulas must change together. Numbered(2, 1) is
// 16 + 2 + 1 = 19 below the alpha byte.
std::uint32_t Numbered(int x, int y) { return 0xFF000000u | std::uint32_t(y * 16 + x + 1); }

TEST(MvPictureObjects, DefaultsTypesAndClones) {
  cMvImage image;
  EXPECT_EQ(image.needsRender, 1);
  EXPECT_EQ(image.styleCacheDirty, 1);
  EXPECT_EQ(image.layerMaskEnabled, 1);  // defined on construction
  EXPECT_EQ(image.opacity, 255);
  EXPECT_EQ(image.blendMode, 0);
  EXPECT_EQ(image.locked, 0);
  EXPECT_EQ(image.TypeNumber(), 256);
  EXPECT_EQ(cMvGroup().TypeNumber(), 1);

  cMvBackground background;
  EXPECT_TRUE(background.name == u"Background");
  EXPECT_EQ(background.TypeNumber(), 257);
  auto bg = background.Clone();
  // The cast on the base pointer shows that the clone has the derived type and was not sliced.
  EXPECT_NE(dynamic_cast<cMvBackground*>(bg.get()), nullptr);

  cMvLayerMask mask;
  // The clone is a temporary that dies at the end of this statement, so its pointer is compared
  // with null and not kept.
  EXPECT_NE(dynamic_cast<cMvLayerMask*>(mask.Clone().get()), nullptr);
  EXPECT_EQ(mask.TypeNumber(), 0);

  cMvQuickMask quick;
  EXPECT_EQ(quick.overlayColor, 0x800000FFu);
  // Both fields are moved off their starting values; a clone built afresh instead of copied would
  // otherwise pass.
  quick.overlayColor = 0x40FF0000u;
  quick.inverted = 1;
  auto q = quick.Clone();
  auto* qm = dynamic_cast<cMvQuickMask*>(q.get());
  ASSERT_NE(qm, nullptr);
  EXPECT_EQ(qm->overlayColor, 0x40FF0000u);
  EXPECT_EQ(qm->inverted, 1);

  // A graphic's copy owns its own copies of picture, mask, style and cache.
  cMvImage source;
  FillNumbered(source.picture, 3, 2);
  ASSERT_TRUE(source.CreateLayerMask());
  FillNumbered(source.layerMask->picture, 2, 2);
  // A new image has the mask enabled, so 0 here tells a copied switch from a default one.
  source.layerMaskEnabled = 0;
  source.layerStyle.items.push_back(std::make_unique<cGrowItem>(2, 0xFF00FF00u));
  // The cache is 7 wide against a picture of 3, so the width check below cannot be met by a cache
  // copied from the picture.
  source.renderCache.Create32(7, 6);
  source.blendMode = 19;
  auto copy = source.Clone();
  auto* ci = dynamic_cast<cMvImage*>(copy.get());
  ASSERT_NE(ci, nullptr);
  ASSERT_NE(ci->layerMask, nullptr);
  // Different addresses but equal pixels: the mask object is duplicated, since two images cannot
  // own one through unique_ptr.
  EXPECT_NE(ci->layerMask.get(), source.layerMask.get());
  EXPECT_EQ(ci->layerMask->picture.GetPixel(1, 1), Numbered(1, 1));
  EXPECT_EQ(ci->picture.GetPixel(2, 1), Numbered(2, 1));
  // The pixels are shared until the clone writes; then they part.
  EXPECT_EQ(ci->picture.pixels, source.picture.pixels);
  ci->picture.SetPixel({2, 1}, 0xFF123456u);
  EXPECT_NE(ci->picture.pixels, source.picture.pixels);
  EXPECT_EQ(source.picture.GetPixel(2, 1), Numbered(2, 1));
  EXPECT_EQ(ci->layerMaskEnabled, 0);
  EXPECT_EQ(ci->layerStyle.items.size(), 1u);
  EXPECT_EQ(ci->renderCache.width, 7);
  EXPECT_EQ(ci->blendMode, 19);
}

TEST(MvPictureObjects, MemoryFigures) {
  cMvImage image;
  EXPECT_EQ(image.GetMemorySize(), 136);
  ASSERT_TRUE(image.CreatePicture({100, 100}, u"Layer 1"));
  EXPECT_TRUE(image.name == u"Layer 1");
  // Four bytes a pixel: 100 x 100 x 4 = 40000 on top of the fixed 136.
  EXPECT_EQ(image.GetMemorySize(), 136 + 40000);
  image.CreateLayerMask();
  image.layerMask->CreatePicture({100, 100});
  EXPECT_EQ(image.GetMemorySize(), 136 + 40000);  // the mask is not counted
  EXPECT_EQ(image.layerMask->GetMemorySize(), 136);
  image.renderCache.Create32(10, 10);
  // The render cache counts too, 10 x 10 x 4 = 400, until FreeCaches drops it.
  EXPECT_EQ(image.GetMemorySize(), 136 + 40000 + 400);
  image.FreeCaches();
  EXPECT_EQ(image.GetMemorySize(), 136 + 40000);

  cMvGroup group;
  auto a = std::make_unique<cMvImage>();
  auto b = std::make_unique<cMvImage>();
  a->CreatePicture({100, 100});
  b->CreatePicture({100, 100});
  group.AddChild(std::move(a));
  group.AddChild(std::move(b));
  // A group adds its own 152 to the full figures of its children: 152 + 2 x 40136 = 80424.
  EXPECT_EQ(group.GetMemorySize(), 152 + 2 * (136 + 40000));

  // A zero side is accepted and leaves an empty picture, unlike the oversized request below, which
  // is refused.
  EXPECT_TRUE(image.CreatePicture({0, 5}));
  EXPECT_TRUE(image.picture.IsEmpty());
  EXPECT_FALSE(image.CreatePicture({40000, 5}));  // too wide: the picture stays
  EXPECT_TRUE(image.picture.IsEmpty());
}

TEST(MvPictureObjects, HitTest) {
  cMvImage image;
  FillNumbered(image.picture, 4, 4);
  // White but with alpha 0: the precise test goes by alpha, not by whether the pixel value is 0.
  image.picture.SetPixel({1, 1}, 0x00FFFFFFu);
  // The point goes through the inverse matrix before the picture is consulted: with scale 2 and
  // position 10, scene x 13 is local (13 - 10) / 2 = 1.5, pixel 1. SetPosition on the next line
  // also brings the scale into the matrix.
  image.transform.scale = {2, 2};
  image.SetPosition(10, 10);
  struct {
    cPoint point;
    bool precise, expected;
  } cases[] = {
      {{13, 13}, true, false},  // local (1.5, 1.5): the transparent pixel
      {{13, 13}, false, true},
      {{15, 13}, true, true},   // local (2.5, 1.5)
      {{17, 17}, true, true},   // last pixel
      {{18, 10}, false, false}, // local x 4: outside
      {{10, 18}, false, false},
      {{9, 10}, false, true},   // local -0.5 truncates toward zero, into the picture
      {{8, 10}, false, false},  // local -1
  };
  for (const auto& c : cases)
    EXPECT_EQ(image.HitTest(c.point, c.precise), c.expected) << c.point.x << "," << c.point.y << " " << c.precise;

  cMvImage flat;
  flat.transform.scale = {0, 1};
  FillNumbered(flat.picture, 4, 4);
  // Without this call the matrix would still be the identity and (0, 0) would hit an opaque pixel.
  flat.UpdateMatrix();
  EXPECT_FALSE(flat.HitTest({0, 0}, false));  // no inverse
  cMvImage empty;
  EXPECT_FALSE(empty.HitTest({0, 0}, false));

  // A graphic with an offset tests its picture at the offset.
  cOffsetGraphic g;
  FillNumbered(g.picture, 2, 2);
  g.pictureOffset = {-3, -3};
  g.SetPosition(100, 100);
  // The 2 x 2 picture starts at 100 - 3 = 97 and covers 97 and 98, so 99 is already outside,
  // although the object's position is 100.
  EXPECT_TRUE(g.HitTest({97, 97}, true));
  EXPECT_FALSE(g.HitTest({99, 99}, false));
}

TEST(MvPictureObjects, GraphicBoundsWithStyles) {
  cOffsetGraphic g;
  FillNumbered(g.picture, 4, 2);
  g.pictureOffset = {-1, -2};
  g.SetPosition(10, 10);
  // The offset is the top-left corner and the size is added to it: -1 + 4 = 3 and -2 + 2 = 0.
  // Adding the position (10, 10) gives the plain bounds.
  EXPECT_EQ(g.GetLocalRect(), (cRect{-1, -2, 3, 0}));
  EXPECT_EQ(g.GetBounds(false), (cRect{9, 8, 13, 10}));
  g.layerStyle.items.push_back(std::make_unique<cGrowItem>(3, 0));
  g.layerStyle.enabled = 0;  // bounds use the items whatever the style's switch says
  // The item grows the box by 3 on each side: 9 - 3 = 6 and 13 + 3 = 16. With false the style is
  // left out.
  EXPECT_EQ(g.GetBounds(true), (cRect{6, 5, 16, 13}));
  EXPECT_EQ(g.GetBounds(false), (cRect{9, 8, 13, 10}));
  // An item's own switch does count, in contrast to the style's.
  g.layerStyle.items[0]->enabled = 0;
  EXPECT_EQ(g.GetBounds(true), (cRect{9, 8, 13, 10}));
  // A plain picture object ignores the flag.
  cMvLayerMask mask;
  FillNumbered(mask.picture, 4, 2);
  EXPECT_EQ(mask.GetBounds(true), (cRect{0, 0, 4, 2}));
}

TEST(MvPictureObjects, TrimToContent) {
  cMvImage image;
  ASSERT_TRUE(image.picture.Create32(6, 5));
  image.picture.Fill(0);
  // The two marked pixels span columns 2 to 3 and rows 1 to 3, giving a 2 x 3 picture. The
  // position moves by the columns and rows cut off, (2, 1), so the content stays where it was in
  // the scene.
  image.picture.SetPixel({2, 1}, 0x01000000u);
  image.picture.SetPixel({3, 3}, 0x00000001u);  // transparent but not 0: content
  image.SetPosition(10, 20);
  EXPECT_TRUE(image.TrimToContent());
  ASSERT_EQ(image.picture.width, 2);
  ASSERT_EQ(image.picture.height, 3);
  EXPECT_EQ(image.transform.position, (cPoint{12, 21}));
  EXPECT_EQ(image.matrix.m[6], 12.0f);
  EXPECT_EQ(image.picture.GetPixel(0, 0), 0x01000000u);
  EXPECT_EQ(image.picture.GetPixel(1, 2), 0x00000001u);

  // The buffer address is kept to show that trimming a full picture neither reallocates nor moves
  // it.
  const auto* before = image.picture.pixels;
  image.picture.Fill(0xFF000000u);
  EXPECT_TRUE(image.TrimToContent());  // whole picture: unchanged
  EXPECT_EQ(image.picture.pixels, before);
  EXPECT_EQ(image.transform.position, (cPoint{12, 21}));

  // With no content at all the picture is dropped and the position goes to the origin instead of
  // staying at (12, 21).
  image.picture.Fill(0);
  EXPECT_TRUE(image.TrimToContent());
  EXPECT_TRUE(image.picture.IsEmpty());
  EXPECT_EQ(image.transform.position, (cPoint{0, 0}));
}

// An image made from a shape has no offset, so the offset must be folded into the position. It
// passes through scale and skew first: offset -3 at scale 2 gives 100 - 6 = 94. The scale and
// pixels are carried over unchanged, and a fraction such as 104.5 is cut to 104.
TEST(MvPictureObjects, ShapeToImagePosition) {
  struct {
    cPoint offset;
    cPointF scale, skew;
    cPoint expected;
  } cases[] = {
      {{-3, -3}, {1, 1}, {0, 0}, {97, 97}},
      {{-3, -3}, {2, 2}, {0, 0}, {94, 94}},
      {{4, -2}, {-1, 1}, {0, 0}, {96, 98}},
      {{2, 4}, {1, 1}, {0.5f, 0}, {104, 104}},  // x = 2 + 0.5 x 4 + 100
      {{2, 4}, {1, 1}, {0, 0.25f}, {102, 104}}, // y = 0.25 x 2 + 4 + 100 = 104.5
  };
  for (const auto& c : cases) {
    cOffsetGraphic shape;
    FillNumbered(shape.picture, 3, 3);
    shape.pictureOffset = c.offset;
    shape.transform.scale = c.scale;
    shape.transform.skew = c.skew;
    shape.SetPosition(100, 100);
    cMvImage image(shape);
    EXPECT_EQ(image.transform.position, c.expected) << c.offset.x << " " << c.scale.x;
    EXPECT_EQ(image.pictureOffset, (cPoint{0, 0}));
    EXPECT_EQ(image.transform.scale, c.scale);
    EXPECT_EQ(image.picture.GetPixel(2, 2), Numbered(2, 2));
  }
}

TEST(MvPictureObjects, CropAndResize) {
  cMvImage image;
  FillNumbered(image.picture, 10, 10);
  image.SetPosition(5, 5);
  // The picture covers 5 to 15 both ways; the overlap with the rectangle is 5 to 8 by 5 to 9,
  // hence 3 x 4. Nothing is cut at the top or left, so the position stays.
  EXPECT_TRUE(image.Crop({0, 0, 8, 9}));
  ASSERT_EQ(image.picture.width, 3);
  ASSERT_EQ(image.picture.height, 4);
  EXPECT_EQ(image.transform.position, (cPoint{5, 5}));
  EXPECT_EQ(image.picture.GetPixel(2, 3), Numbered(2, 3));

  cMvImage outside;
  FillNumbered(outside.picture, 4, 4);
  outside.SetPosition(50, 50);
  // No overlap still succeeds and leaves an empty picture.
  EXPECT_TRUE(outside.Crop({0, 0, 20, 20}));
  EXPECT_TRUE(outside.picture.IsEmpty());
  cMvImage none;
  // An image that was empty to begin with takes the rectangle's corner as its position.
  none.Crop({7, 8, 20, 20});
  EXPECT_EQ(none.transform.position, (cPoint{7, 8}));

  cMvImage half;
  FillNumbered(half.picture, 10, 6);
  half.SetPosition(20, 10);
  // The new canvas size comes first, the old one second. Size and position both scale by 50 / 100.
  half.Resize({50, 50}, {100, 100}, 0);
  EXPECT_EQ(half.picture.width, 5);
  EXPECT_EQ(half.picture.height, 3);
  EXPECT_EQ(half.transform.position, (cPoint{10, 5}));
  EXPECT_EQ(half.matrix.m[6], 10.0f);

  cMvImage thin;
  FillNumbered(thin.picture, 1, 6);
  thin.layerStyle.items.push_back(std::make_unique<cGrowItem>(4, 0));
  thin.Resize({50, 50}, {100, 100}, 1);
  // Half of 1 would leave no column, so a side is kept at 1 or more. The style item scales along,
  // from 4 to 2.
  EXPECT_EQ(thin.picture.width, 1);
  EXPECT_EQ(thin.picture.height, 3);
  EXPECT_EQ(static_cast<cGrowItem*>(thin.layerStyle.items[0].get())->n, 2);
  EXPECT_EQ(thin.styleCacheDirty, 1);
}

TEST(MvPictureObjects, QuarterTurnsOfPixels) {
  const cRect r{0, 0, 100, 50};
  cMvImage cw;
  FillNumbered(cw.picture, 4, 2);
  cw.SetPosition(10, 20);
  cw.renderCache.Create32(2, 2);
  // Cleared so that the 1 checked after the turn must have been set by it.
  cw.styleCacheDirty = 0;
  EXPECT_TRUE(cw.RotatePixels90(true, r));
  ASSERT_EQ(cw.picture.width, 2);
  ASSERT_EQ(cw.picture.height, 4);
  // The old bottom edge, 20 + 2, becomes the left edge: 50 - 22 = 28. That is why the picture's
  // height is subtracted as well as its y.
  EXPECT_EQ(cw.transform.position, (cPoint{50 + 0 - 20 - 2, 0 + 10 - 0}));
  EXPECT_EQ(cw.picture.GetPixel(0, 0), Numbered(0, 1));  // the bottom-left corner comes to the top
  EXPECT_EQ(cw.picture.GetPixel(1, 3), Numbered(3, 0));
  EXPECT_TRUE(cw.renderCache.IsEmpty());
  EXPECT_EQ(cw.styleCacheDirty, 1);

  cMvImage ccw;
  FillNumbered(ccw.picture, 4, 2);
  ccw.SetPosition(10, 20);
  EXPECT_TRUE(ccw.RotatePixels90(false, r));
  // Counter-clockwise the old right edge, 10 + 4, becomes the top: 100 - 14 = 86.
  EXPECT_EQ(ccw.transform.position, (cPoint{0 + 20 - 0, 0 + 100 - 10 - 4}));
  EXPECT_EQ(ccw.picture.GetPixel(0, 0), Numbered(3, 0));

  cMvBackground bg;
  FillNumbered(bg.picture, 4, 2);
  bg.SetPosition(3, 4);
  // A background turns its pixels and keeps angle 0 and its position, whereas the graphic below
  // gets a new position from the base rule.
  EXPECT_TRUE(bg.Rotate90(true, r));
  EXPECT_EQ(bg.picture.width, 2);
  EXPECT_EQ(bg.transform.position, (cPoint{3, 4}));
  EXPECT_EQ(bg.transform.angle, 0.0f);

  // A graphic's turn goes through the base rule and drops the cache.
  cOffsetGraphic g;
  g.renderCache.Create32(2, 2);
  g.SetPosition(10, 5);
  EXPECT_TRUE(g.Rotate90(true, r));
  EXPECT_EQ(g.transform.position, (cPoint{95, 10}));
  EXPECT_TRUE(g.renderCache.IsEmpty());
}

TEST(MvPictureObjects, LayerMaskSlot) {
  cMvImage image;
  image.layerMaskEnabled = 0;
  EXPECT_TRUE(image.CreateLayerMask());
  ASSERT_NE(image.layerMask, nullptr);
  EXPECT_TRUE(image.layerMask->picture.IsEmpty());
  EXPECT_EQ(image.layerMaskEnabled, 0);  // not changed
  cMvLayerMask* first = image.layerMask.get();
  // A second call reports false and keeps the existing mask, so its pixels cannot be lost by
  // asking twice.
  EXPECT_FALSE(image.CreateLayerMask());
  EXPECT_EQ(image.layerMask.get(), first);
}

}  // namespace
