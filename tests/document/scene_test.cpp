#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/scene.h"
#include "document/test_items.h"
#include "raster/canvas.h"

using namespace Morlaven;
using MorlavenTest::cCalls;
using MorlavenTest::cGrowItem;

namespace {

constexpr std::uint32_t kJunk = 0x5A3C1E7Fu;

// Deterministic colours that vary from pixel to pixel; alpha 255 unless varied.
void Pattern(Painter::cPicture& p, int w, int h, std::uint32_t seed, bool varyAlpha) {
  ASSERT_TRUE(p.Create32(w, h));
  std::uint32_t s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 214013u + 2531011u;
      const std::uint32_t a = varyAlpha ? ((s >> 24) | 0x20u) : 0xFFu;
      p.SetPixel({x, y}, (a << 24) | ((s >> 8) & 0xFFFFFFu));
    }
}

void Solid(Painter::cPicture& p, int w, int h, std::uint32_t color) {
  ASSERT_TRUE(p.Create32(w, h));
  p.Fill(color);
}

template <class T>
T* Add(cMvGroup& group, std::unique_ptr<T> object) {
  T* raw = object.get();
  group.AddChild(std::move(object));
  return raw;
}

cMvImage* AddSolid(cMvGroup& group, int x, int y, int w, int h, std::uint32_t color) {
  auto image = std::make_unique<cMvImage>();
  Solid(image->picture, w, h, color);
  image->SetPosition(x, y);
  return Add(group, std::move(image));
}

// Stands in for the document: counts what it is asked and draws objects as
// their own Draw does.
struct cHook : cMvObject::cObjectDrawMethod {
  bool busy = false;
  bool asItself = false;
  int busyQuestions = 0;
  std::vector<cMvObject*> drawn;
  bool IsToolBusy() override {
    ++busyQuestions;
    return busy;
  }
  void DrawObject(Painter::cCanvas& canvas, cMvObject& object) override {
    drawn.push_back(&object);
    if (auto* mask = dynamic_cast<cMvQuickMask*>(&object))
      mask->DrawOverlay(canvas);
    else
      object.Draw(canvas, cMatrix3::Identity());
  }
  bool DrawsAsItself(const cMvObject&) override { return asItself; }
};

std::unique_ptr<PictureFile::cExifInfo> SizedExif() {
  auto info = std::make_unique<PictureFile::cExifInfo>();
  PictureFile::cExifTag w, h, px;
  w.tag = PictureFile::cExifInfo::kTagImageWidth, w.type = 3, w.count = 1, w.SetValue32(1);
  h.tag = PictureFile::cExifInfo::kTagImageHeight, h.type = 4, h.count = 1, h.SetValue32(1);
  px.tag = PictureFile::cExifInfo::kTagPixelXDimension, px.type = 4, px.count = 1, px.SetValue32(1);
  info->ifd0.tags = {w, h};
  info->exifIfd.tags = {px};
  return info;
}

std::uint32_t ExifWidth(const cMvScene& s) {
  return s.exifInfo->ifd0.Find(PictureFile::cExifInfo::kTagImageWidth)->Value32();
}
std::uint32_t ExifHeight(const cMvScene& s) {
  return s.exifInfo->ifd0.Find(PictureFile::cExifInfo::kTagImageHeight)->Value32();
}

}  // namespace

TEST(MvScene, NewSceneAndItsMembers) {
  cMvScene s;
  EXPECT_EQ(s.grid.spacing, (cPoint{20, 20}));
  EXPECT_EQ(s.grid.snapDistance, (cPoint{10, 10}));
  EXPECT_EQ(s.guides.snapDistance, (cPoint{10, 10}));
  EXPECT_EQ(s.guides.guideFlags[0], 1);
  EXPECT_EQ(s.guides.guideFlags[1], 1);
  EXPECT_EQ(s.resolution, 96);
  EXPECT_EQ(s.width, 0);
  EXPECT_TRUE(s.composite.IsEmpty());
  ASSERT_TRUE(s.quickMask);
  EXPECT_TRUE(s.quickMask->picture.IsEmpty());
  EXPECT_EQ(s.quickMask->overlayColor, 0x800000FFu);
  EXPECT_EQ(s.GetBackground(), nullptr);

  ASSERT_TRUE(s.SetSize({7, 5}));
  EXPECT_EQ(s.composite.width, 7);
  EXPECT_EQ(s.composite.height, 5);
  auto* bg = Add(s.root, std::make_unique<cMvBackground>());
  AddSolid(s.root, 0, 0, 1, 1, 0xFF000000u);
  EXPECT_EQ(s.GetBackground(), bg);
  s.SetExifInfo(SizedExif());

  s.Clear();
  EXPECT_TRUE(s.root.children.empty());
  EXPECT_TRUE(s.composite.IsEmpty());
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  EXPECT_EQ(s.exifInfo, nullptr);

  // An image first is not a background.
  AddSolid(s.root, 0, 0, 1, 1, 0xFF000000u);
  EXPECT_EQ(s.GetBackground(), nullptr);
}

TEST(MvScene, BackgroundVisibleOrNot) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({12, 10}));
  auto* bg = Add(s.root, std::make_unique<cMvBackground>());
  Solid(bg->picture, 12, 10, 0xFF203040u);
  AddSolid(s.root, 3, 2, 2, 2, 0xFFFF0000u);

  s.composite.Fill(kJunk);
  s.Render();
  EXPECT_EQ(s.composite.GetPixel(0, 0), 0xFF203040u);
  EXPECT_EQ(s.composite.GetPixel(4, 3), 0xFFFF0000u);

  // An invisible background: the rectangle is cleared, the other layers drawn.
  bg->visible = 0;
  s.composite.Fill(kJunk);
  s.Render();
  EXPECT_EQ(s.composite.GetPixel(0, 0), 0u);
  EXPECT_EQ(s.composite.GetPixel(11, 9), 0u);
  EXPECT_EQ(s.composite.GetPixel(3, 2), 0xFFFF0000u);
  EXPECT_EQ(s.composite.GetPixel(5, 2), 0u);

  // A visible background that no longer covers the canvas (moved right by 4):
  // what it leaves uncovered is cleared, not left from the render before.
  bg->visible = 1;
  bg->SetPosition(4, 0);
  s.composite.Fill(kJunk);
  s.Render();
  EXPECT_EQ(s.composite.GetPixel(0, 5), 0u);
  EXPECT_EQ(s.composite.GetPixel(3, 9), 0u);
  EXPECT_EQ(s.composite.GetPixel(4, 9), 0xFF203040u);
  EXPECT_EQ(s.composite.GetPixel(3, 2), 0xFFFF0000u);
}

TEST(MvScene, HiddenGroupsAndHiddenChildren) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({10, 4}));
  auto hiddenGroup = std::make_unique<cMvGroup>();
  AddSolid(*hiddenGroup, 0, 0, 1, 1, 0xFF0000FFu);
  auto* nested = Add(*hiddenGroup, std::make_unique<cMvGroup>());
  AddSolid(*nested, 1, 0, 1, 1, 0xFF0000FEu);
  hiddenGroup->visible = 0;
  Add(s.root, std::move(hiddenGroup));

  auto group = std::make_unique<cMvGroup>();
  AddSolid(*group, 2, 0, 1, 1, 0xFF00FF00u);
  AddSolid(*group, 3, 0, 1, 1, 0xFF00FF01u)->visible = 0;
  AddSolid(*group, 4, 0, 1, 1, 0xFF00FF02u);
  Add(s.root, std::move(group));
  AddSolid(s.root, 5, 0, 1, 1, 0xFFFF0000u);
  // Drawing order: a later sibling covers an earlier one.
  AddSolid(s.root, 2, 0, 1, 1, 0xFF123456u);

  s.Render();
  EXPECT_EQ(s.composite.GetPixel(0, 0), 0u);
  EXPECT_EQ(s.composite.GetPixel(1, 0), 0u);
  EXPECT_EQ(s.composite.GetPixel(2, 0), 0xFF123456u);
  EXPECT_EQ(s.composite.GetPixel(3, 0), 0u);
  EXPECT_EQ(s.composite.GetPixel(4, 0), 0xFF00FF02u);
  EXPECT_EQ(s.composite.GetPixel(5, 0), 0xFFFF0000u);
}

TEST(MvScene, QuickMaskOverlayColour) {
  struct cCase {
    std::uint32_t overlay, maskRed, expected;
  };
  // Over opaque white: coverage k = (255 - red) x alpha / 255 of the colour;
  // each channel (colour x k + 255 x (255 - k)) / 255.
  const cCase cases[] = {
      {0x800000FFu, 0, 0xFF7F7FFFu},    // black mask, half blue: k = 128
      {0x800000FFu, 255, 0xFFFFFFFFu},  // white mask: untouched
      {0xFFFF0000u, 0, 0xFFFF0000u},    // opaque red, k = 255
      {0xFFFF0000u, 255, 0xFFFFFFFFu},
      {0x00FF0000u, 0, 0xFFFFFFFFu},    // transparent colour: nothing
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.overlay << " red " << c.maskRed);
    for (bool withHook : {false, true}) {
      cMvScene s;
      ASSERT_TRUE(s.SetSize({6, 4}));
      auto* bg = Add(s.root, std::make_unique<cMvBackground>());
      Solid(bg->picture, 6, 4, 0xFFFFFFFFu);
      s.quickMask->overlayColor = c.overlay;
      const std::uint32_t grey = 0xFF000000u | c.maskRed * 0x010101u;
      Solid(s.quickMask->picture, 2, 2, grey);
      s.quickMask->SetPosition(1, 1);
      cHook hook;
      s.Render(nullptr, withHook ? &hook : nullptr);
      EXPECT_EQ(s.composite.GetPixel(1, 1), c.expected);
      EXPECT_EQ(s.composite.GetPixel(2, 2), c.expected);
      EXPECT_EQ(s.composite.GetPixel(0, 0), 0xFFFFFFFFu);
      EXPECT_EQ(s.composite.GetPixel(3, 3), 0xFFFFFFFFu);
      if (withHook) {
        ASSERT_EQ(hook.drawn.size(), 2u);
        EXPECT_EQ(hook.drawn.back(), s.quickMask.get());  // over the layers, through the hook
      }
    }
  }
}

TEST(MvScene, RenderStaysInsideTheRectangle) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({20, 10}));
  cMvImage* layer = AddSolid(s.root, 0, 0, 20, 10, 0xFF00FF00u);
  s.Render();
  layer->picture.Fill(0xFFFF0000u);
  layer->MarkStyleDirty();

  struct cCase {
    cRect r, inside;
  };
  const cCase cases[] = {
      {{5, 2, 9, 6}, {5, 2, 9, 6}},
      {{-5, -3, 2, 3}, {0, 0, 2, 3}},          // partly outside: clipped
      {{18, 8, 40, 40}, {18, 8, 20, 10}},
      {{25, 0, 30, 5}, {0, 0, 0, 0}},          // wholly outside: nothing
      {{6, 6, 3, 3}, {0, 0, 0, 0}},            // inverted: nothing
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
    layer->picture.Fill(0xFF00FF00u);
    s.Render();
    layer->picture.Fill(0xFFFF0000u);
    s.Render(&c.r);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool in = x >= c.inside.left && x < c.inside.right && y >= c.inside.top && y < c.inside.bottom;
        ASSERT_EQ(s.composite.GetPixel(x, y), in ? 0xFFFF0000u : 0xFF00FF00u) << x << "," << y;
      }
    EXPECT_EQ(s.composite.rect, (cRect{0, 0, 20, 10}));  // the valid rectangle is whole again
  }
}

TEST(MvScene, SceneStyleAndTheBusyTool) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({8, 6}));
  cMvImage* layer = AddSolid(s.root, 0, 0, 8, 6, 0xFF0000FFu);
  cCalls calls;
  s.sceneStyle.items.push_back(std::make_unique<cGrowItem>(3, 0xFF777777u, &calls));
  s.Render();
  ASSERT_EQ(calls.render, 1);
  cRect styled;
  EXPECT_EQ(s.GetStyledBounds(styled), (cRect{-3, -3, 11, 9}));
  ASSERT_EQ(s.styledComposite.width, 14);
  ASSERT_EQ(s.styledComposite.height, 12);
  EXPECT_EQ(s.styledComposite.GetPixel(0, 0), 0xFF777777u);
  EXPECT_EQ(s.styledComposite.GetPixel(3, 3), 0xFF0000FFu);

  // While the tool is busy the layers are copied in, the style is not rendered.
  layer->picture.Fill(0xFF00FF00u);
  layer->MarkStyleDirty();
  cHook hook;
  hook.busy = true;
  const cRect part{0, 0, 4, 6};
  s.Render(&part, &hook);
  EXPECT_EQ(hook.busyQuestions, 1);
  EXPECT_EQ(calls.render, 1);
  EXPECT_EQ(s.styledComposite.GetPixel(3, 3), 0xFF00FF00u);
  EXPECT_EQ(s.styledComposite.GetPixel(3 + 7, 3), 0xFF0000FFu);  // outside the dirty part
  EXPECT_EQ(s.styledComposite.GetPixel(0, 0), 0xFF777777u);

  // The tool done: rendered again.
  hook.busy = false;
  s.Render(&part, &hook);
  EXPECT_EQ(calls.render, 2);

  // A busy tool with a styled picture of other bounds (the style grew): rendered
  // in full rather than copied to the wrong place.
  static_cast<cGrowItem&>(*s.sceneStyle.items[0]).n = 4;
  hook.busy = true;
  s.Render(nullptr, &hook);
  EXPECT_EQ(calls.render, 3);
  EXPECT_EQ(s.styledComposite.width, 16);
  EXPECT_EQ(s.styledComposite.GetPixel(4, 4), 0xFF00FF00u);

  // A rectangle wholly outside still runs the style step.
  const cRect outside{100, 100, 120, 120};
  s.Render(&outside);
  EXPECT_EQ(calls.render, 4);

  // Style off, then on with its last item deleted: the styled picture goes.
  s.sceneStyle.enabled = 0;
  s.Render();
  EXPECT_TRUE(s.styledComposite.IsEmpty());
  s.sceneStyle.enabled = 1;
  s.Render();
  EXPECT_FALSE(s.styledComposite.IsEmpty());
  s.sceneStyle.items.clear();
  s.Render();
  EXPECT_TRUE(s.styledComposite.IsEmpty());
}

TEST(MvScene, StyledBoundsAndExifSize) {
  cMvScene s;
  ASSERT_TRUE(s.SetSize({30, 20}));
  AddSolid(s.root, 0, 0, 30, 20, 0xFF0000FFu);
  s.SetExifInfo(SizedExif());
  s.Render();
  EXPECT_EQ(ExifWidth(s), 30u);
  EXPECT_EQ(ExifHeight(s), 20u);

  // Only disabled items: the canvas.
  s.sceneStyle.items.push_back(std::make_unique<cGrowItem>(5, 0xFF000000u));
  s.sceneStyle.items[0]->enabled = 0;
  cRect b;
  EXPECT_EQ(s.GetStyledBounds(b), (cRect{0, 0, 30, 20}));
  s.Render();
  EXPECT_EQ(ExifWidth(s), 30u);

  // Two enabled items grow in list order: 5 then 2 on every side.
  s.sceneStyle.items[0]->enabled = 1;
  s.sceneStyle.items.push_back(std::make_unique<cGrowItem>(2, 0xFF000000u));
  EXPECT_EQ(s.GetStyledBounds(b), (cRect{-7, -7, 37, 27}));
  s.Render();
  EXPECT_EQ(ExifWidth(s), 44u);
  EXPECT_EQ(ExifHeight(s), 34u);
  EXPECT_EQ(s.exifInfo->exifIfd.Find(PictureFile::cExifInfo::kTagPixelXDimension)->Value32(), 44u);
  EXPECT_EQ(s.styledComposite.width, 44);

  // The style switched off: the styled bounds still count the items, but a save
  // writes the plain composite, and the record says so.
  s.sceneStyle.enabled = 0;
  EXPECT_EQ(s.GetStyledBounds(b), (cRect{-7, -7, 37, 27}));
  s.Render();
  EXPECT_EQ(ExifWidth(s), 30u);
  EXPECT_EQ(ExifHeight(s), 20u);
}

TEST(MvScene, EmptySceneRendersNothing) {
  cMvScene s;
  s.sceneStyle.items.push_back(std::make_unique<cGrowItem>(2, 0xFF000000u));
  ASSERT_TRUE(s.styledComposite.Create32(3, 3));
  AddSolid(s.root, 0, 0, 4, 4, 0xFF0000FFu);
  s.SetExifInfo(SizedExif());
  s.Render();
  EXPECT_TRUE(s.composite.IsEmpty());
  EXPECT_TRUE(s.styledComposite.IsEmpty());
  cRect b;
  EXPECT_EQ(s.GetStyledBounds(b), (cRect{0, 0, 0, 0}));
  EXPECT_EQ(ExifWidth(s), 0u);
}

namespace {

// Every kind of placement the render meets: a background, same-size and turned,
// scaled and skewed layers in several blend modes and opacities, a styled and
// masked graphic, layers partly and wholly outside, groups (one hidden) and the
// quick mask.
void BuildMixedScene(cMvScene& s) {
  ASSERT_TRUE(s.SetSize({160, 120}));
  auto* bg = Add(s.root, std::make_unique<cMvBackground>());
  Pattern(bg->picture, 160, 120, 1, false);

  struct cLayer {
    int w, h, x, y;
    float angle, sx, sy, kx, ky, px, py;
    int mode, opacity;
  };
  const cLayer layers[] = {
      {40, 30, 10, 8, 0, 1, 1, 0, 0, 0, 0, 14, 200},            // multiply, same size
      {50, 40, 90, 30, 0.6f, 1, 1, 0, 0, 25, 20, 19, 255},      // turned, screen
      {30, 30, -10, 70, 0, 1.7f, 0.8f, 0.3f, 0, 0, 0, 0, 128},  // scaled, skewed, partly left
      {60, 20, 130, 110, 0, 1, 1, 0, 0, 0, 0, 24, 255},         // erase, partly bottom right
      {20, 20, -100, -100, 0, 1, 1, 0, 0, 0, 0, 0, 255},        // wholly outside
      {25, 35, 150, 5, 2.2f, 1.3f, 1.3f, 0, 0.2f, 12, 17, 11, 230},  // turned past the right edge
      {17, 9, 60, 100, 0, -1, 1, 0, 0, 0, 0, 16, 255},          // mirrored
      {33, 21, 40, 50, 0, 0.5f, 0.5f, 0, 0, 0, 0, 20, 180},     // shrunk
  };
  std::uint32_t seed = 10;
  for (const cLayer& l : layers) {
    auto image = std::make_unique<cMvImage>();
    Pattern(image->picture, l.w, l.h, ++seed, true);
    image->transform.angle = l.angle;
    image->transform.scale = {l.sx, l.sy};
    image->transform.skew = {l.kx, l.ky};
    image->transform.pivot = {l.px, l.py};
    image->transform.position = {l.x, l.y};
    image->UpdateMatrix();
    image->blendMode = l.mode;
    image->opacity = std::uint8_t(l.opacity);
    Add(s.root, std::move(image));
  }

  // A styled graphic whose style reaches 6 pixels past it, with a layer mask.
  auto styled = std::make_unique<cMvImage>();
  Pattern(styled->picture, 20, 20, 40, true);
  styled->SetPosition(70, 60);
  styled->layerStyle.items.push_back(std::make_unique<cGrowItem>(6, 0xC000FF00u));
  ASSERT_TRUE(styled->CreateLayerMask());
  Solid(styled->layerMask->picture, 10, 20, 0xFF000000u);
  styled->layerMaskEnabled = 1;
  Add(s.root, std::move(styled));

  // A turned, styled graphic.
  auto turned = std::make_unique<cMvImage>();
  Pattern(turned->picture, 16, 12, 41, true);
  turned->layerStyle.items.push_back(std::make_unique<cGrowItem>(4, 0x80FF0000u));
  turned->transform.angle = 0.9f;
  turned->transform.position = {120, 70};
  turned->UpdateMatrix();
  turned->blendMode = 7;
  Add(s.root, std::move(turned));

  auto group = std::make_unique<cMvGroup>();
  auto inner = std::make_unique<cMvImage>();
  Pattern(inner->picture, 24, 24, 50, true);
  inner->transform.angle = 2.0f;
  inner->transform.position = {30, 100};
  inner->UpdateMatrix();
  Add(*group, std::move(inner));
  auto hidden = std::make_unique<cMvImage>();
  Pattern(hidden->picture, 24, 24, 51, false);
  hidden->SetPosition(30, 30);
  hidden->visible = 0;
  Add(*group, std::move(hidden));
  Add(s.root, std::move(group));

  auto hiddenGroup = std::make_unique<cMvGroup>();
  auto under = std::make_unique<cMvImage>();
  Pattern(under->picture, 30, 30, 52, false);
  under->SetPosition(100, 80);
  Add(*hiddenGroup, std::move(under));
  hiddenGroup->visible = 0;
  Add(s.root, std::move(hiddenGroup));

  Pattern(s.quickMask->picture, 30, 20, 60, false);
  s.quickMask->transform.scale = {1.5f, 1.5f};
  s.quickMask->transform.position = {100, 2};
  s.quickMask->UpdateMatrix();
}

std::vector<cRect> TestRects() {
  std::vector<cRect> rects = {
      {0, 0, 160, 120}, {0, 0, 1, 1},     {159, 119, 160, 120}, {-20, -20, 5, 5},
      {150, 0, 200, 30}, {70, 60, 71, 61}, {63, 53, 64, 54},     {62, 52, 63, 53},  // style edge
      {95, 95, 97, 97},  {0, 60, 3, 120},  {300, 300, 310, 310},  {76, 66, 84, 74},
  };
  std::uint32_t s = 7;
  auto next = [&s](int n) {
    s = s * 214013u + 2531011u;
    return int((s >> 16) % std::uint32_t(n));
  };
  for (int i = 0; i < 60; ++i) {
    const int x = next(180) - 10, y = next(140) - 10;
    rects.push_back({x, y, x + 1 + next(40), y + 1 + next(30)});
  }
  return rects;
}

}  // namespace

TEST(MvScene, SkippingObjectsChangesNoPixel) {
  cMvScene s;
  BuildMixedScene(s);
  // Bring every lazily built picture up to date, as the document's first render does.
  s.Render();
  const std::size_t bytes = std::size_t(s.composite.stride) * s.composite.height;
  std::vector<std::uint8_t> reference(bytes);
  std::size_t drawnAll = 0, drawnCulled = 0;
  for (const cRect& r : TestRects()) {
    SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
    cHook all, culled;
    all.asItself = culled.asItself = true;
    s.composite.Fill(kJunk);
    s.RenderUnculled(&r, &all);
    std::memcpy(reference.data(), s.composite.pixels, bytes);
    // Through the hook and without one.
    s.composite.Fill(kJunk);
    s.Render(&r, &culled);
    ASSERT_EQ(std::memcmp(reference.data(), s.composite.pixels, bytes), 0);
    s.composite.Fill(kJunk);
    s.Render(&r);
    ASSERT_EQ(std::memcmp(reference.data(), s.composite.pixels, bytes), 0);
    drawnAll += all.drawn.size();
    drawnCulled += culled.drawn.size();
  }
  // The skipping did skip, or the comparison proves nothing.
  EXPECT_LT(drawnCulled * 3, drawnAll);
}

TEST(MvScene, HooksThatDrawOtherwiseAreNotSkipped) {
  cMvScene s;
  BuildMixedScene(s);
  s.Render();
  const cRect corner{0, 0, 2, 2};
  cHook unknown;  // draws its own way for all it knows
  s.Render(&corner, &unknown);
  cHook reference;
  s.RenderUnculled(&corner, &reference);
  EXPECT_EQ(unknown.drawn, reference.drawn);
  EXPECT_GT(unknown.drawn.size(), 8u);
}
