/*
 * Draws small flat-coloured pictures through a cCanvas and probes single pixels just inside and
 * just outside the edges they should have. The tests cover placement, opacity and blend rules,
 * hidden children, layer masks, style caches, and turned or scaled matrices, as well as the alpha
 * masks and baked pictures taken from an object. Colours read 0xAARRGGBB, and a target cleared to
 * 0 shows 0 wherever nothing was drawn. Tests that call BuildStyleCache directly look at
 * renderCache instead of a target.
 */
#include <gtest/gtest.h>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/test_items.h"
#include "raster/canvas.h"

using namespace Morlaven;
using MorlavenTest::cGrowItem;

namespace {

// ASSERT_TRUE returns from this helper alone: if Create32 fails, the failure is reported but the
// calling test goes on.
void Solid(Painter::cPicture& p, int w, int h, std::uint32_t color) {
  ASSERT_TRUE(p.Create32(w, h));
  p.Fill(color);
}

struct cTarget {
  Painter::cPicture picture;
  explicit cTarget(std::uint32_t fill = 0, int w = 30, int h = 30) {
    picture.Create32(w, h);
    picture.Fill(fill);
  }
  std::uint32_t At(int x, int y) const { return picture.GetPixel(x, y); }
};

// The identity matrix adds nothing, so the object's own position and matrix alone decide where its
// pixels land.
void DrawObject(cMvObject& o, cTarget& t) {
  Painter::cCanvas canvas(t.picture);
  o.Draw(canvas, cMatrix3::Identity());
}

TEST(MvDraw, BackgroundIgnoresOpacityAndBlend) {
  cMvBackground bg;
  Solid(bg.picture, 4, 4, 0xFF102030u);
  bg.picture.SetPixel({1, 1}, 0x00000000u);  // a transparent pixel replaces too
  // Opacity 0 would hide an object that honoured it; the background must still copy its pixels
  // unchanged.
  bg.opacity = 0;
  bg.blendMode = 19;
  bg.SetPosition(2, 3);
  // The 4 x 4 picture at (2, 3) covers x 2..5 and y 3..6, so (5, 6) is its last pixel while (6, 6)
  // and (1, 3) lie one step outside. Picture pixel (1, 1) lands at (3, 4) and must turn the white
  // there into 0, which blending over it would not do.
  cTarget t(0xFFFFFFFFu);
  DrawObject(bg, t);
  EXPECT_EQ(t.At(2, 3), 0xFF102030u);
  EXPECT_EQ(t.At(5, 6), 0xFF102030u);
  EXPECT_EQ(t.At(3, 4), 0x00000000u);
  EXPECT_EQ(t.At(6, 6), 0xFFFFFFFFu);
  EXPECT_EQ(t.At(1, 3), 0xFFFFFFFFu);
}

TEST(MvDraw, ImagePlacesItsPictureAndGroupsSkipHidden) {
  cMvGroup group;
  auto a = std::make_unique<cMvImage>();
  Solid(a->picture, 2, 2, 0xFF0000FFu);
  a->SetPosition(1, 1);
  auto b = std::make_unique<cMvImage>();
  Solid(b->picture, 2, 2, 0xFF00FF00u);
  b->SetPosition(10, 1);
  b->visible = 0;
  // Taken before the move, because a is null afterwards; the group owns the image from then on and
  // keeps this pointer valid.
  cMvImage* aRaw = a.get();
  group.AddChild(std::move(a));
  group.AddChild(std::move(b));
  cTarget t;
  DrawObject(group, t);
  EXPECT_EQ(t.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(t.At(2, 2), 0xFF0000FFu);
  EXPECT_EQ(t.At(3, 3), 0u);
  EXPECT_EQ(t.At(10, 1), 0u);  // hidden

  // Drawn relative to a reference image at (1, 1): the child lands at the origin
  // and keeps its own position afterwards.
  cMvImage reference;
  reference.SetPosition(1, 1);
  cTarget r;
  Painter::cCanvas canvas(r.picture);
  group.DrawChildrenRelativeTo(canvas, reference);
  EXPECT_EQ(r.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(r.At(2, 0), 0u);
  EXPECT_EQ(aRaw->transform.position, (cPoint{1, 1}));
}

TEST(MvDraw, LayerMaskRedMultipliesAlpha) {
  auto make = [] {
    auto image = std::make_unique<cMvImage>();
    Solid(image->picture, 3, 1, 0xC8112233u);  // alpha 200
    image->CreateLayerMask();
    // The mask is two pixels wide and starts at image pixel 1, so image pixel 0 has no cover, and
    // an uncovered pixel keeps its alpha.
    Solid(image->layerMask->picture, 2, 1, 0xFFFFFFFFu);
    image->layerMask->picture.SetPixel({1, 0}, 0xFF808080u);  // red 128
    image->layerMask->SetPosition(1, 0);  // covers pixels 1 and 2 of the image
    return image;
  };
  // alpha' = (red x opacity / 255) x alpha / 255: 255 -> 200, 128 -> 100.
  auto on = make();
  on->BuildStyleCache();
  ASSERT_EQ(on->renderCache.width, 3);
  EXPECT_EQ(on->renderCache.GetPixel(0, 0), 0xC8112233u);  // not covered
  EXPECT_EQ(on->renderCache.GetPixel(1, 0), 0xC8112233u);
  // 128 x 200 / 255 = 100.4, cut to 100 = 0x64. The colour bits stay as they were; the mask
  // changes alpha alone.
  EXPECT_EQ(on->renderCache.GetPixel(2, 0), 0x64112233u);
  EXPECT_EQ(on->styleCacheDirty, 0);

  auto half = make();
  half->layerMask->opacity = 128;  // (255 x 128 / 255) x 200 / 255 = 100
  half->BuildStyleCache();
  EXPECT_EQ(half->renderCache.GetPixel(1, 0), 0x64112233u);

  auto off = make();
  off->layerMaskEnabled = 0;
  off->BuildStyleCache();
  EXPECT_TRUE(off->renderCache.IsEmpty());  // drawing uses the picture

  auto blank = make();
  // A mask without pixels hides nothing, yet the cache is still built: pixel 2 shows its full
  // alpha 200 again, although the grey mask pixel had lowered it to 100.
  blank->layerMask->picture.Free();
  blank->BuildStyleCache();
  EXPECT_EQ(blank->renderCache.GetPixel(2, 0), 0xC8112233u);

  auto applied = make();
  // Applying an enabled mask writes the lowered alpha into the picture itself and drops the mask.
  // A disabled mask is dropped as well, but the picture keeps its alpha 200; both report success.
  EXPECT_TRUE(applied->ApplyLayerMask());
  EXPECT_EQ(applied->layerMask, nullptr);
  EXPECT_EQ(applied->picture.GetPixel(2, 0), 0x64112233u);
  auto dropped = make();
  dropped->layerMaskEnabled = 0;
  EXPECT_TRUE(dropped->ApplyLayerMask());
  EXPECT_EQ(dropped->layerMask, nullptr);
  EXPECT_EQ(dropped->picture.GetPixel(2, 0), 0xC8112233u);
}

TEST(MvDraw, StyledCacheSitsAtTheGrownCorner) {
  cMvImage image;
  Solid(image.picture, 2, 2, 0xFF0000FFu);
  // The item adds 3 pixels on each side, so the 2 x 2 picture gets a cache of 2 + 3 + 3 = 8 whose
  // corner sits at 10 - 3 = 7. The border ends at 14, and 15 is clear again.
  image.layerStyle.items.push_back(std::make_unique<cGrowItem>(3, 0xFFFF0000u));
  image.SetPosition(10, 10);
  cTarget t;
  DrawObject(image, t);
  ASSERT_EQ(image.renderCache.width, 8);
  EXPECT_EQ(t.At(7, 7), 0xFFFF0000u);
  EXPECT_EQ(t.At(6, 6), 0u);
  EXPECT_EQ(t.At(10, 10), 0xFF0000FFu);
  EXPECT_EQ(t.At(11, 11), 0xFF0000FFu);
  EXPECT_EQ(t.At(12, 12), 0xFFFF0000u);
  EXPECT_EQ(t.At(14, 14), 0xFFFF0000u);
  EXPECT_EQ(t.At(15, 15), 0u);
  EXPECT_EQ(image.GetBounds(true), (cRect{7, 7, 15, 15}));
  // 136 for the object, 2 x 2 x 4 = 16 bytes for the picture and 8 x 8 x 4 = 256 for the cache.
  EXPECT_EQ(image.GetMemorySize(), 136 + 16 + 256);

  // No items and no mask: the picture is drawn and no cache is kept.
  cMvImage plain;
  Solid(plain.picture, 2, 2, 0xFF0000FFu);
  cTarget p;
  DrawObject(plain, p);
  EXPECT_TRUE(plain.renderCache.IsEmpty());
  EXPECT_EQ(p.At(1, 1), 0xFF0000FFu);
}

TEST(MvDraw, StyleOffWithMaskDrawsPictureSizedCacheAtItsPlace) {
  cMvImage image;
  Solid(image.picture, 2, 2, 0xFF0000FFu);
  image.layerStyle.items.push_back(std::make_unique<cGrowItem>(3, 0xFFFF0000u));
  // With the style off the item adds no border, but the mask still needs a cache. That cache is 2
  // x 2 like the picture and has to be drawn at (10, 10), not at the grown corner (7, 7).
  image.layerStyle.enabled = 0;
  image.CreateLayerMask();
  Solid(image.layerMask->picture, 1, 1, 0xFF000000u);  // hides pixel (0, 0)
  image.SetPosition(10, 10);
  cTarget t;
  DrawObject(image, t);
  ASSERT_EQ(image.renderCache.width, 2);
  EXPECT_EQ(t.At(10, 10), 0u);
  EXPECT_EQ(t.At(11, 10), 0xFF0000FFu);
  EXPECT_EQ(t.At(11, 11), 0xFF0000FFu);
  EXPECT_EQ(t.At(7, 7), 0u);
}

TEST(MvDraw, AlphaMask) {
  cMvImage image;
  Solid(image.picture, 3, 2, 0x80FFFFFFu);
  image.picture.SetPixel({2, 1}, 0);
  // A fully transparent border still widens the alpha mask from 3 x 2 at (5, 6) to 5 x 4 at (4,
  // 5), with 0 in the rim.
  image.layerStyle.items.push_back(std::make_unique<cGrowItem>(1, 0x00000000u));
  image.SetPosition(5, 6);
  Painter::cRegionMask mask;
  ASSERT_TRUE(image.GetAlphaMask(mask));
  EXPECT_EQ(mask.x, 4);
  EXPECT_EQ(mask.y, 5);
  ASSERT_EQ(mask.width, 5);
  ASSERT_EQ(mask.height, 4);
  EXPECT_FALSE(mask.empty);
  // Cells count from mask.x and mask.y, so picture pixel (0, 0) is cell (1, 1) and the cleared
  // pixel (2, 1) is cell (3, 2).
  EXPECT_EQ(mask.At(0, 0), 0);
  EXPECT_EQ(mask.At(1, 1), 0x80);
  EXPECT_EQ(mask.At(3, 2), 0);

  cMvImage empty;
  empty.SetPosition(3, 3);
  // No picture is a success with an empty result. The mask is reused on purpose here: its old data
  // and origin 4 must be gone, and the object's own position 3 is not taken over.
  ASSERT_TRUE(empty.GetAlphaMask(mask));
  EXPECT_FALSE(mask.HasData());
  EXPECT_TRUE(mask.empty);
  EXPECT_EQ(mask.x, 0);
}

}  // namespace

namespace {

// A quarter turn with exact entries: (x, y) goes to (tx - y, ty + x).
cMatrix3 QuarterTurn(float tx, float ty) {
  cMatrix3 m;
  // m[0] and m[1] hold what x adds to the result, m[3] and m[4] what y adds, m[6] and m[7] the
  // shift. Whole entries keep the rounding of a sine or cosine away from the pixel edges.
  m.m[0] = 0; m.m[1] = 1; m.m[3] = -1; m.m[4] = 0;
  m.m[6] = tx; m.m[7] = ty;
  return m;
}

}  // namespace

// A 6 x 4 picture turned a quarter at (10, 5) covers x 6..10, y 5..11; the
// unturned place (10..16, 5..9) stays untouched.
TEST(MvDraw, TurnedMatrixDrawsWhereTheMatrixPutsIt) {
  struct cCase { const char* name; std::unique_ptr<cMvPicture> object; };
  cCase cases[] = {{"picture", std::make_unique<cMvPicture>()},
                   {"image", std::make_unique<cMvImage>()},
                   {"background", std::make_unique<cMvBackground>()}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Solid(c.object->picture, 6, 4, 0xFF2040C0u);
    cTarget t;
    Painter::cCanvas canvas(t.picture);
    c.object->Draw(canvas, QuarterTurn(10, 5));
    EXPECT_EQ(t.At(8, 8), 0xFF2040C0u);
    EXPECT_EQ(t.At(7, 6), 0xFF2040C0u);
    // (14, 6) lies in the unturned place, so a draw that used just the shift of the matrix would
    // fail here.
    EXPECT_EQ(t.At(14, 6), 0u);
    EXPECT_EQ(t.At(8, 13), 0u);
    EXPECT_EQ(t.At(3, 8), 0u);
  }
}

// A scaled layer mask still hides: a 2 x 2 black mask scaled by 2 covers the
// whole 4 x 4 picture, so nothing of it is drawn.
TEST(MvDraw, ScaledLayerMaskHides) {
  cMvImage image;
  Solid(image.picture, 4, 4, 0xFF2040C0u);
  ASSERT_TRUE(image.CreateLayerMask());
  Solid(image.layerMask->picture, 2, 2, 0xFF000000u);
  image.layerMask->matrix = cMatrix3::Scaling(2, 2);
  // The scale went straight into matrix, so the test marks the cache stale itself.
  image.MarkStyleDirty();
  cTarget t(0xFFFFFFFFu);
  DrawObject(image, t);
  EXPECT_EQ(t.At(1, 1), 0xFFFFFFFFu);
  // (2, 2) is beyond the mask's unscaled 2 x 2 area and stays white only if the scale is used.
  EXPECT_EQ(t.At(2, 2), 0xFFFFFFFFu);
}

TEST(MvDraw, LayerMaskGreyViewAndQuickMaskOverlay) {
  cMvLayerMask mask;
  Solid(mask.picture, 4, 4, 0x40801020u);  // red 0x80, alpha ignored
  cTarget grey(0x00112233u);
  Painter::cCanvas greyCanvas(grey.picture);
  mask.Draw(greyCanvas, QuarterTurn(10, 5));
  // The red value 0x80 is written to all three channels with full alpha. The turned 4 x 4 mask
  // covers x 6..10 and y 5..9, so (8, 7) is inside.
  EXPECT_EQ(grey.At(8, 7), 0xFF808080u);
  EXPECT_EQ(grey.At(14, 7), 0x00112233u);

  cMvQuickMask quick;
  Solid(quick.picture, 4, 2, 0xFFFFFFFFu);                // white: left alone
  quick.picture.FillRect({0, 0, 2, 2}, 0xFF000000u);      // black: tinted
  quick.overlayColor = 0xFF0000FFu;                        // full alpha: full cover
  // At (1, 1) the black half covers x 1..2 and the white half x 3..4, so (4, 1) is under the mask
  // yet must keep its white.
  quick.SetPosition(1, 1);
  cTarget t(0xFFFFFFFFu, 8, 8);
  Painter::cCanvas canvas(t.picture);
  quick.DrawOverlay(canvas);
  EXPECT_EQ(t.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(t.At(2, 2), 0xFF0000FFu);
  EXPECT_EQ(t.At(4, 1), 0xFFFFFFFFu);
  EXPECT_EQ(t.At(0, 0), 0xFFFFFFFFu);
}

// A 2 x 2 picture at (3, 4) scaled by 2 covers (3, 4)-(7, 8); baking leaves
// an upright picture there with the transform reset.
TEST(MvDraw, BakeTransformKeepsTheScaledPixelsInPlace) {
  cMvImage image;
  Solid(image.picture, 2, 2, 0xFF2040C0u);
  image.SetPosition(3, 4);
  image.SetScale(2, 2);
  image.UpdateMatrix();
  image.BakeTransform(0);
  EXPECT_FALSE(image.IsTransformed());
  // The baked picture may come out smaller than the full 4 x 4, so its edges are checked as
  // limits, and target points are turned into picture pixels by subtracting p.
  const cPoint p = image.transform.position;
  EXPECT_GE(p.x, 3);
  EXPECT_GE(p.y, 4);
  EXPECT_LE(p.x + image.picture.width, 7);
  EXPECT_LE(p.y + image.picture.height, 8);
  EXPECT_GE(image.picture.width, 2);
  EXPECT_EQ(image.picture.GetPixel(5 - p.x, 6 - p.y), 0xFF2040C0u);
  EXPECT_EQ(image.picture.GetPixel(4 - p.x, 5 - p.y), 0xFF2040C0u);
}

// The alpha mask of a scaled object covers its transformed bounds.
TEST(MvDraw, AlphaMaskOfAScaledObject) {
  cMvImage image;
  Solid(image.picture, 2, 2, 0xFF2040C0u);
  image.SetPosition(3, 4);
  image.SetScale(2, 2);
  image.UpdateMatrix();
  Painter::cRegionMask mask;
  ASSERT_TRUE(image.GetAlphaMask(mask));
  EXPECT_EQ(mask.x, 3);
  EXPECT_EQ(mask.y, 4);
  EXPECT_FALSE(mask.empty);
  // Cells 1 and 2 of rows 1 and 2 are inner pixels of the 4 x 4 result and must be fully opaque;
  // the rim is not checked.
  EXPECT_EQ(mask.Row(1)[1], 255);
  EXPECT_EQ(mask.Row(2)[2], 255);
}
