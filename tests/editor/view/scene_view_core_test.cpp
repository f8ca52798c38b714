// The scene view's arithmetic and back buffer without a window: the mapping's
// rounding, the zoom modes, steps and clamp, the anchored scroll position, the
// buffer's layers, the grid, the region outline, guides and the print placement.
#include <gtest/gtest.h>

#include <new>
#include <random>
#include <set>

#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/view/coord_mapping.h"
#include "editor/view/scene_render.h"
#include "editor/view/scene_zoom.h"
#include "raster/picture.h"
#include "raster/region_mask.h"
#include "toolkit/frames/scroll_model.h"

namespace {

cCoordMapping Mapping(std::int32_t dx, std::int32_t num, std::int32_t sx, std::int32_t den) {
  cCoordMapping m;
  m.destinationX = m.destinationY = dx;
  m.numeratorX = m.numeratorY = num;
  m.sourceX = m.sourceY = sx;
  m.denominatorX = m.denominatorY = den;
  return m;
}

TEST(CoordMapping, MapPointTable) {
  struct Row {
    cCoordMapping m;
    std::int32_t in;
    bool round;
    std::int32_t out;
  } rows[] = {
      {Mapping(0, 1, 0, 2), -1, true, 0},   // -0.5 rounded toward zero after the half
      {Mapping(0, 1, 0, 2), 1, true, 1},    // 0.5 rounds up
      {Mapping(0, 1, 0, 2), -1, false, 0},  // truncation toward zero
      {Mapping(0, 1, 0, 2), 1, false, 0},
      {Mapping(0, 6, 0, 5), -1, true, 0},   // -1.2 gives 0
      {Mapping(0, 8, 0, 5), -1, true, -1},  // -1.6 gives -1
      {Mapping(0, 3, 0, 2), 1, true, 2},    // 1.5 gives 2
      {Mapping(0, 2, 0, 5), 1, true, 0},    // 0.4 gives 0
      {Mapping(0, 6, 0, 5), -1, false, -1}, // -1.2 truncates to -1
      {Mapping(7, 1, 100, 4), 103, false, 7},
      {Mapping(7, 1, 100, 4), 104, false, 8},
      {Mapping(7, 1, 100, 4), 99, false, 7},  // -0.25 truncates to 0
      {Mapping(-5, 3, -10, 1), 0, false, 25},
      // d x numerator is 10^11: only the 64-bit product gives 100000.
      {Mapping(0, 1000000, 0, 1000000), 100000, false, 100000},
      {Mapping(3, 1000000, -100000, 2000000), 100000, true, 100003},
  };
  for (const Row& r : rows) {
    cPoint out;
    r.m.MapPoint(out, cPoint{r.in, r.in}, r.round);
    EXPECT_EQ(out.x, r.out) << r.in << (r.round ? " rounded" : "");
    EXPECT_EQ(out.y, r.out);
  }
}

TEST(CoordMapping, CanvasToClientAndPlacement) {
  // Zoom 1/4: numerator 400, denominator 100, content corner at client (20, 30).
  Window::cPlacement p;
  p.logicalX = 0;
  p.logicalY = 0;
  p.logicalWidth = 400;
  p.logicalHeight = 200;
  p.x = 20;
  p.y = 30;
  p.width = 100;
  p.height = 50;
  const cCoordMapping m = cCoordMapping::FromPlacement(p);
  EXPECT_EQ(m.CanvasToClient(cRect(0, 0, 400, 200)), cRect(20, 30, 120, 80));
  EXPECT_EQ(m.CanvasToClientX(3), 20);  // 0.75 truncated
  EXPECT_EQ(m.CanvasToClientX(-3), 20);
  cPoint c;
  EXPECT_EQ(m.MapPoint(c, cPoint{21, 31}, false), (cPoint{4, 4}));
  // Beyond 32 bits: 2^31 / 4 x 64 overflows a 32-bit product.
  const cCoordMapping big = Mapping(0, 1, 0, 64);
  EXPECT_EQ(big.CanvasToClientX(30000000), 1920000000);
  const GDI::cMapping g = m.AsWindowToViewport();
  EXPECT_EQ(g.windowExtCx, 400);
  EXPECT_EQ(g.viewportExtCx, 100);
  EXPECT_EQ(g.viewportOrgY, 30);
}

TEST(SceneZoom, FitModesAndZoomedRect) {
  cSceneZoom page{SceneZoomMode::FitPage, true, 1.0f};
  EXPECT_FLOAT_EQ(page.GetZoom({800, 600}, {4000, 3000}), 0.2f);
  EXPECT_EQ(page.GetZoomedRect(cRect(0, 0, 4000, 3000), {800, 600}, {4000, 3000}), cRect(0, 0, 800, 600));
  // Fits: shown at 1, rectangle unchanged.
  EXPECT_EQ(page.GetZoom({800, 600}, {200, 100}), 1.0f);
  EXPECT_EQ(page.GetZoomedRect(cRect(0, 0, 200, 100), {800, 600}, {200, 100}), cRect(0, 0, 200, 100));
  // Without shrink only the small picture is enlarged by the narrower side.
  cSceneZoom grow = page;
  grow.shrinkOnly = false;
  EXPECT_FLOAT_EQ(grow.GetZoom({800, 600}, {200, 100}), 4.0f);
  EXPECT_EQ(grow.GetZoomedRect(cRect(0, 0, 200, 100), {800, 600}, {200, 100}), cRect(0, 0, 800, 400));
  // A tall picture fits by height.
  EXPECT_FLOAT_EQ(page.GetZoom({800, 600}, {1000, 3000}), 0.2f);
  EXPECT_EQ(page.GetZoomedRect(cRect(0, 0, 1000, 3000), {800, 600}, {1000, 3000}), cRect(0, 0, 200, 600));
  cSceneZoom width{SceneZoomMode::FitWidth, true, 1.0f};
  EXPECT_FLOAT_EQ(width.GetZoom({800, 600}, {1600, 100}), 0.5f);
  EXPECT_EQ(width.GetZoom({800, 600}, {400, 3000}), 1.0f);  // wide enough already
  cSceneZoom height{SceneZoomMode::FitHeight, false, 1.0f};
  EXPECT_FLOAT_EQ(height.GetZoom({800, 600}, {100, 300}), 2.0f);
  // A zero client area: zoom 1 and the unit rectangle, in every mode.
  for (SceneZoomMode mode : {SceneZoomMode::FitWidth, SceneZoomMode::FitPage, SceneZoomMode::Factor}) {
    cSceneZoom z{mode, true, 3.0f};
    EXPECT_EQ(z.GetZoom({0, 600}, {4000, 3000}), 1.0f);
    EXPECT_EQ(z.GetZoomedRect(cRect(0, 0, 4000, 3000), {800, 0}, {4000, 3000}), cRect(0, 0, 1, 1));
  }
  // An empty canvas never divides by zero.
  EXPECT_EQ(page.GetZoom({800, 600}, {0, 0}), 1.0f);
  EXPECT_EQ(grow.GetZoomedRect(cRect(0, 0, 0, 0), {800, 600}, {0, 0}), cRect(0, 0, 1, 1));
  // The stored factor multiplies and truncates toward zero.
  cSceneZoom factor{SceneZoomMode::Factor, true, 0.3f};
  EXPECT_EQ(factor.GetZoomedRect(cRect(-10, 0, 10, 1), {800, 600}, {10, 10}), cRect(-3, 0, 3, 1));
}

TEST(SceneZoom, StepsAndClamp) {
  EXPECT_EQ(ZoomStepIn(1.0f, true, false), 1.25f);
  EXPECT_EQ(ZoomStepIn(1.0f, false, false), 1.0f * 1.1f);
  EXPECT_EQ(ZoomStepIn(1.0f, false, true), 1.0f * 1.3f);
  EXPECT_EQ(ZoomStepOut(1.0f, true, false), 0.75f);
  EXPECT_EQ(ZoomStepOut(1.0f, false, false), 1.0f / 1.1f);
  EXPECT_EQ(ZoomStepOut(1.0f, false, true), 1.0f / 1.3f);
  // 0.01 steps to 0.0075 and is clamped back.
  EXPECT_EQ(ZoomStepOut(0.01f, true, false), 3.0f / 400);
  EXPECT_EQ(ClampZoomFactor(ZoomStepOut(0.01f, true, false)), 0.01f);
  // Off the table: the keys go to the neighbours.
  EXPECT_EQ(ZoomStepIn(1.1f, true, false), 1.25f);
  EXPECT_EQ(ZoomStepOut(1.1f, true, false), 1.0f);
  EXPECT_EQ(ZoomStepIn(32.0f, true, false), 32.0f);
  EXPECT_EQ(ZoomStepIn(40.0f, true, false), 40.0f);
  EXPECT_EQ(ZoomStepOut(0.001f, true, false), 0.001f);
  EXPECT_EQ(ZoomStepIn(0.0005f, true, false), 0.0005f);
  struct Row {
    float in, out;
  } clamp[] = {{100.0f, 1.0f}, {100.0005f, 1.0f}, {64.0f, 32.0f}, {0.001f, 0.01f},
               {0.5f, 0.5f},   {32.0f, 32.0f},    {0.01f, 0.01f}};
  for (const Row& r : clamp) EXPECT_EQ(ClampZoomFactor(r.in), r.out) << r.in;
  // The table rises through 47 entries from 1/1000 to 32.
  EXPECT_EQ(kZoomSteps[0], 1.0f / 1000);
  EXPECT_EQ(kZoomSteps[24], 1.0f);
  EXPECT_EQ(kZoomSteps[46], 32.0f);
  for (int i = 1; i < kZoomStepCount; ++i) EXPECT_LT(kZoomSteps[i - 1], kZoomSteps[i]);
}

TEST(SceneZoom, AnchoredPositionKeepsThePointUnderThePointer) {
  // 1000 wide at zoom 1 in a 400 view, at 300, pointer at 100: canvas x 400 under it.
  std::int32_t pos = -7;
  ASSERT_TRUE(AnchoredScrollPosition(100, 300, 0, 1000, 0, 1100, 400, pos));
  EXPECT_EQ(pos, 340);  // 440 - 100, and 440 / 1.1 = 400
  // (600 + 390) x 1.1 - 390 = 699; an anchor beyond the page is limited at the far
  // end (1100 x 1.1 - 500 = 710 -> 700), and at 0 when zooming out (5 - 10).
  ASSERT_TRUE(AnchoredScrollPosition(390, 600, 0, 1000, 0, 1100, 400, pos));
  EXPECT_EQ(pos, 699);
  ASSERT_TRUE(AnchoredScrollPosition(500, 600, 0, 1000, 0, 1100, 400, pos));
  EXPECT_EQ(pos, 700);
  ASSERT_TRUE(AnchoredScrollPosition(10, 0, 0, 1000, 0, 500, 400, pos));
  EXPECT_EQ(pos, 0);
  // Rounds to the nearest: (200 + 0) x 1001 / 1000 = 200.2 -> 200, minus 200.
  ASSERT_TRUE(AnchoredScrollPosition(200, 0, 0, 1000, 0, 1001, 400, pos));
  EXPECT_EQ(pos, 0);
  // An empty old range, or a new range within the page, leaves the position alone.
  pos = 55;
  EXPECT_FALSE(AnchoredScrollPosition(100, 0, 0, 0, 0, 1100, 400, pos));
  EXPECT_FALSE(AnchoredScrollPosition(100, 0, 0, 1000, 0, 400, 400, pos));
  EXPECT_EQ(pos, 55);
  EXPECT_EQ(MulDivRound(5, 3, 2), 8);
  EXPECT_EQ(MulDivRound(-5, 3, 2), -8);
  EXPECT_EQ(MulDivRound(1, 1, 0), -1);
}

TEST(SceneZoom, WheelStepsAroundThePointerThroughTheScrollModel) {
  // The layout of the view: a 2000 x 1500 canvas in a 400 x 300 view without bars,
  // zoomed in by the wheel's 1.1 three times at pointer (123, 77); the canvas pixel
  // under the pointer moves by less than one canvas pixel.
  const cRect area(0, 0, 400, 300);
  cSceneZoom zoom{SceneZoomMode::Factor, true, 1.0f};
  const cRect content(0, 0, 2000, 1500);
  const cPoint pointer{123, 77};
  Window::cScrollAreaAxis h, v;
  Window::cScrollAreaInput in;
  in.area = area;
  in.extent = zoom.GetZoomedRect(content, {400, 300}, {2000, 1500});
  Window::ComputeScrollArea(in, h, v);
  h.pos = 500;
  v.pos = 400;
  auto canvasUnder = [&](const cRect& extent) {
    const Window::cPlacement p = Window::ComputeScrollPlacement(area, area, content, extent, {h.pos, v.pos}, true);
    cPoint c;
    return cCoordMapping::FromPlacement(p).MapPoint(c, pointer, false);
  };
  const cPoint before = canvasUnder(in.extent);
  EXPECT_EQ(before, (cPoint{623, 477}));
  for (int step = 0; step < 3; ++step) {
    const Window::cScrollAreaAxis oldH = h, oldV = v;
    zoom.factor = ClampZoomFactor(ZoomStepIn(zoom.factor, false, false));
    in.extent = zoom.GetZoomedRect(content, {400, 300}, {2000, 1500});
    in.oldHorizontal = oldH;
    in.oldVertical = oldV;
    Window::ComputeScrollArea(in, h, v);
    ASSERT_TRUE(AnchoredScrollPosition(pointer.x, oldH.pos, oldH.min, oldH.max, h.min, h.max, h.page, h.pos));
    ASSERT_TRUE(AnchoredScrollPosition(pointer.y, oldV.pos, oldV.min, oldV.max, v.min, v.max, v.page, v.pos));
    const cPoint after = canvasUnder(in.extent);
    EXPECT_LE(std::abs(after.x - before.x), 1) << step;
    EXPECT_LE(std::abs(after.y - before.y), 1) << step;
  }
}

// --- the back buffer ---

constexpr Painter::Color kOutside = 0xFF112233u;
constexpr Painter::Color kChecker1 = 0xFFEEEEEEu;
constexpr Painter::Color kChecker2 = 0xFF999999u;

struct RenderFixture {
  Morlaven::cMvScene scene;
  Painter::cPicture buffer;
  cSceneRenderRequest request;

  RenderFixture(std::int32_t w, std::int32_t h, Painter::Color fill) {
    EXPECT_TRUE(scene.SetSize({w, h}));
    scene.composite.FillRect(cRect(0, 0, w, h), fill);
    request.look.outsideColor = kOutside;
    request.look.checkerColor1 = kChecker1;
    request.look.checkerColor2 = kChecker2;
    request.look.checkerSize = 2;
  }
  // Zoom num / den with the canvas corner at (x, y) in a view of the size.
  void Place(std::int32_t x, std::int32_t y, std::int32_t num, std::int32_t den, std::int32_t vw,
             std::int32_t vh) {
    cCoordMapping& m = request.mapping;
    m.destinationX = m.destinationY = 0;
    m.numeratorX = scene.width * den;
    m.numeratorY = scene.height * den;
    m.denominatorX = scene.width * num;
    m.denominatorY = scene.height * num;
    m.sourceX = x;
    m.sourceY = y;
    request.viewRect = cRect(0, 0, vw, vh);
  }
  void AddBackground(bool visible) {
    auto background = std::make_unique<Morlaven::cMvBackground>();
    background->visible = visible ? 1 : 0;
    scene.root.children.insert(scene.root.children.begin(), std::move(background));
  }
  bool Render(const cRect& r) { return RenderSceneToBuffer(buffer, scene, r, request); }
  Painter::Color At(std::int32_t x, std::int32_t y) const { return buffer.GetPixel(x, y); }
};

TEST(SceneBuffer, OutsideFrameContentAndChecker) {
  // A 4 x 2 canvas of half-transparent red at zoom 1 with its corner at (3, 2).
  RenderFixture f(4, 2, 0x80FF0000u);
  f.scene.composite.SetPixel({1, 0}, 0x00000000u);
  f.Place(3, 2, 1, 1, 10, 8);
  ASSERT_TRUE(f.Render(cRect(0, 0, 10, 8)));
  EXPECT_EQ(f.buffer.width, 10);
  EXPECT_EQ(f.buffer.height, 8);
  EXPECT_EQ(f.buffer.rect, cRect(0, 0, 10, 8));
  // Outside the canvas: the outside colour, except the frame of 0 right around it.
  EXPECT_EQ(f.At(0, 0), kOutside);
  EXPECT_EQ(f.At(9, 7), kOutside);
  EXPECT_EQ(f.At(1, 1), kOutside);
  for (std::int32_t x = 2; x <= 7; ++x) {
    EXPECT_EQ(f.At(x, 1), 0u) << x;
    EXPECT_EQ(f.At(x, 4), 0u) << x;
  }
  EXPECT_EQ(f.At(2, 2), 0u);
  EXPECT_EQ(f.At(7, 3), 0u);
  EXPECT_EQ(f.At(8, 2), kOutside);
  // No background: the checkerboard (cells of 2 from the buffer's origin) shows
  // behind; the transparent pixel (client 4, 2: cell (2, 1), odd) is pure colour 2.
  EXPECT_EQ(f.At(4, 2), kChecker2);
  EXPECT_EQ(Painter::ColorAlpha(f.At(3, 2)), 0xFFu);
  EXPECT_NE(f.At(3, 2), 0x80FF0000u);

  // A visible background at the bottom: no checkerboard, the pixels as composed.
  RenderFixture g(4, 2, 0x80FF0000u);
  g.scene.composite.SetPixel({1, 0}, 0x00000000u);
  g.AddBackground(true);
  g.Place(3, 2, 1, 1, 10, 8);
  ASSERT_TRUE(g.Render(cRect(0, 0, 10, 8)));
  EXPECT_EQ(g.At(3, 2), 0x80FF0000u);
  EXPECT_EQ(g.At(4, 2), 0x00000000u);
  // Hidden, it shows again.
  g.scene.root.children.front()->visible = 0;
  ASSERT_TRUE(g.Render(cRect(0, 0, 10, 8)));
  EXPECT_EQ(g.At(4, 2), kChecker2);
}

TEST(SceneBuffer, RendersOnlyInsideTheRectangle) {
  RenderFixture f(4, 4, 0xFF00FF00u);
  f.AddBackground(true);
  f.Place(0, 0, 1, 1, 6, 6);
  ASSERT_TRUE(f.Render(cRect(0, 0, 6, 6)));
  f.scene.composite.FillRect(cRect(0, 0, 4, 4), 0xFF0000FFu);
  ASSERT_TRUE(f.Render(cRect(2, 2, 20, 3)));  // clipped to the view
  EXPECT_EQ(f.buffer.rect, cRect(2, 2, 6, 3));
  EXPECT_EQ(f.At(2, 2), 0xFF0000FFu);
  EXPECT_EQ(f.At(1, 2), 0xFF00FF00u);
  EXPECT_EQ(f.At(2, 3), 0xFF00FF00u);
  EXPECT_EQ(f.At(5, 2), kOutside);
  // An empty view renders nothing.
  f.request.viewRect = cRect(0, 0, 0, 5);
  EXPECT_FALSE(f.Render(cRect(0, 0, 6, 6)));
}

TEST(SceneBuffer, NearestWhenEnlargedBilinearOtherwise) {
  // Columns alternate black and white.
  auto make = [](RenderFixture& f) {
    f.AddBackground(true);
    for (std::int32_t x = 0; x < f.scene.width; ++x)
      f.scene.composite.FillRect(cRect(x, 0, x + 1, f.scene.height), x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  };
  auto reference = [](const RenderFixture& f, const cRect& d, int quality) {
    Painter::cPicture out;
    out.Create32(f.buffer.width, f.buffer.height);
    out.StretchFrom(d, f.scene.composite, cRect(0, 0, f.scene.width, f.scene.height), quality);
    return out;
  };
  auto same = [](const RenderFixture& f, const Painter::cPicture& ref, const cRect& d) {
    for (std::int32_t y = d.top; y < d.bottom; ++y)
      for (std::int32_t x = d.left; x < d.right; ++x)
        if (f.At(x, y) != ref.GetPixel(x, y)) return false;
    return true;
  };
  {
    RenderFixture f(4, 4, 0);  // zoom 2
    make(f);
    f.Place(0, 0, 2, 1, 8, 8);
    ASSERT_TRUE(f.Render(cRect(0, 0, 8, 8)));
    EXPECT_TRUE(same(f, reference(f, cRect(0, 0, 8, 8), 0), cRect(0, 0, 8, 8)));
    EXPECT_FALSE(same(f, reference(f, cRect(0, 0, 8, 8), 1), cRect(0, 0, 8, 8)));
    f.request.look.smoothing = true;  // the smoothing flag asks for bilinear
    ASSERT_TRUE(f.Render(cRect(0, 0, 8, 8)));
    EXPECT_TRUE(same(f, reference(f, cRect(0, 0, 8, 8), 1), cRect(0, 0, 8, 8)));
  }
  {
    RenderFixture f(6, 6, 0);  // zoom 2/3: bilinear
    make(f);
    f.Place(0, 0, 2, 3, 4, 4);
    ASSERT_TRUE(f.Render(cRect(0, 0, 4, 4)));
    EXPECT_TRUE(same(f, reference(f, cRect(0, 0, 4, 4), 1), cRect(0, 0, 4, 4)));
    EXPECT_FALSE(same(f, reference(f, cRect(0, 0, 4, 4), 0), cRect(0, 0, 4, 4)));
  }
}

TEST(SceneBuffer, ZoomOneGivesTheComposedPixels) {
  // Translucent noise, partly clipped by the view: what the filters give at 1:1.
  RenderFixture f(23, 17, 0);
  f.AddBackground(true);
  std::mt19937 random(7);
  for (std::int32_t y = 0; y < 17; ++y)
    for (std::int32_t x = 0; x < 23; ++x) f.scene.composite.SetPixel({x, y}, Painter::Color(random()));
  f.Place(-4, 3, 1, 1, 16, 16);
  for (int quality : {0, 1}) {
    Painter::cPicture ref;
    ref.Create32(16, 16);
    ref.rect = cRect(2, 5, 14, 16);
    ref.StretchFrom(cRect(-4, 3, 19, 20), f.scene.composite, cRect(0, 0, 23, 17), quality);
    ASSERT_TRUE(f.Render(cRect(2, 5, 14, 16)));
    for (std::int32_t y = 5; y < 16; ++y)
      for (std::int32_t x = 2; x < 14; ++x) ASSERT_EQ(f.At(x, y), ref.GetPixel(x, y)) << x << "," << y;
  }
}

// A render that runs short of memory, or a scene with no composite to show, leaves no
// pixels of the buffer's own on the canvas: the checker shows there, every pixel of
// it one of its two colours, background or not; the frame and the outside stay.
TEST(SceneBuffer, ACanvasNotDrawnShowsTheChecker) {
  struct cStarved : cSceneRenderHooks {
    bool inContent = false;
    void RenderDirty() override { throw std::bad_alloc(); }
    bool DrawContent(Painter::cPicture& buffer, const cRect&, const cCoordMapping&, const cRect&) override {
      if (!inContent) return false;
      buffer.FillRect(cRect(3, 2, 5, 4), 0xFF000000u);  // half drawn, then out of memory
      throw std::bad_alloc();
    }
  };
  struct cCase {
    const char* what;
    bool background, noComposite, inContent;
  };
  const cCase cases[] = {
      {"the render before the draw fails", false, false, false},
      {"the render fails under a background", true, false, false},
      {"the tool's own draw fails part-way", false, false, true},
      {"no composite", true, true, false},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.what);
    RenderFixture f(4, 2, 0xFFFF0000u);
    if (c.background) f.AddBackground(true);
    f.Place(3, 2, 1, 1, 10, 8);
    // Pixels a buffer holds before it is written: opaque black.
    ASSERT_TRUE(f.buffer.Create32(10, 8));
    f.buffer.Fill(0xFF000000u);
    if (c.noComposite) f.scene.composite.Free();
    cStarved hooks;
    hooks.inContent = c.inContent;
    if (!c.noComposite) f.request.hooks = &hooks;
    ASSERT_TRUE(f.Render(cRect(0, 0, 10, 8)));
    for (std::int32_t y = 2; y < 4; ++y)
      for (std::int32_t x = 3; x < 7; ++x)
        EXPECT_EQ(f.At(x, y), ((x / 2) ^ (y / 2)) & 1 ? kChecker2 : kChecker1) << x << "," << y;
    EXPECT_EQ(f.At(2, 2), 0u);
    EXPECT_EQ(f.At(0, 0), kOutside);
  }
}

TEST(SceneBuffer, GridMajorAndMinorLines) {
  RenderFixture f(40, 40, 0xFF000000u);
  f.AddBackground(true);
  f.request.gridVisible = true;
  f.request.look.gridSizeNew = 10;
  f.request.look.gridDivision = 5;
  f.request.look.gridColor = 0xFFC0C0C0u;
  f.Place(0, 0, 1, 1, 40, 40);
  ASSERT_TRUE(f.Render(cRect(0, 0, 40, 40)));
  EXPECT_EQ(f.scene.grid.spacing, (cPoint{2, 2}));
  // Row 1 carries no horizontal line: majors every 10, blended minors every 2.
  for (std::int32_t x = 0; x < 40; ++x) {
    const Painter::Color c = f.At(x, 1);
    if (x % 10 == 0) {
      EXPECT_EQ(c, 0xFFC0C0C0u) << x;
    } else if (x % 2 == 0) {
      EXPECT_EQ(Painter::ColorAlpha(c), 0xFFu) << x;
      EXPECT_GE(c & 0xFF, 0x5Fu) << x;  // about half of 0xC0 over black
      EXPECT_LE(c & 0xFF, 0x61u) << x;
    } else {
      EXPECT_EQ(c, 0xFF000000u) << x;
    }
  }
  EXPECT_EQ(f.At(1, 0), 0xFFC0C0C0u);   // the major row at 0
  EXPECT_EQ(f.At(1, 30), 0xFFC0C0C0u);
  EXPECT_EQ(f.At(0, 40 - 1), 0xFFC0C0C0u);  // a major column runs to the bottom
  // At 0.15 ten canvas pixels span one view pixel: no grid at all.
  RenderFixture g(100, 100, 0xFF000000u);
  g.AddBackground(true);
  g.request.gridVisible = true;
  g.request.look.gridSizeNew = 10;
  g.request.look.gridDivision = 5;
  g.Place(0, 0, 15, 100, 15, 15);
  ASSERT_TRUE(g.Render(cRect(0, 0, 15, 15)));
  for (std::int32_t y = 0; y < 15; ++y)
    for (std::int32_t x = 0; x < 15; ++x) ASSERT_EQ(g.At(x, y), 0xFF000000u) << x << "," << y;
  // A zero division draws no grid rather than dividing by zero.
  g.request.look.gridDivision = 0;
  g.Place(0, 0, 1, 1, 15, 15);
  ASSERT_TRUE(g.Render(cRect(0, 0, 15, 15)));
  EXPECT_EQ(g.At(0, 3), 0xFF000000u);
}

TEST(SceneBuffer, GridLinesWhoseCellSpansExactlyTwoViewPixels) {
  // At zoom 0.2 a cell of 10 spans 2 view pixels: majors on every even column and
  // row; the minor step of 2 spans 0 and draws nothing.
  RenderFixture f(100, 100, 0xFF000000u);
  f.AddBackground(true);
  f.request.gridVisible = true;
  f.request.look.gridSizeNew = 10;
  f.request.look.gridDivision = 5;
  f.request.look.gridColor = 0xFFC0C0C0u;
  f.Place(0, 0, 1, 5, 20, 20);
  ASSERT_TRUE(f.Render(cRect(0, 0, 20, 20)));
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 20; ++x) {
      const bool line = x % 2 == 0 || y % 2 == 0;
      ASSERT_EQ(f.At(x, y), line ? 0xFFC0C0C0u : 0xFF000000u) << x << "," << y;
    }
}

TEST(SceneBuffer, MinorLinesBlendHalfTheGridColourOverAnyPixel) {
  // Noise of every alpha under the grid: each minor pixel is the grid colour at alpha
  // 0x80 laid over what the buffer held without the grid.
  RenderFixture f(40, 30, 0);
  std::mt19937 random(11);
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 40; ++x) {
      const Painter::Color c = Painter::Color(random());
      f.scene.composite.SetPixel({x, y}, (x + y) % 3 ? (c | 0xFF000000u) : c);
    }
  f.AddBackground(true);
  f.request.look.gridSizeNew = 10;
  f.request.look.gridDivision = 5;
  f.request.look.gridColor = 0xFF3A90C7u;
  f.Place(0, 0, 1, 1, 40, 30);
  ASSERT_TRUE(f.Render(cRect(0, 0, 40, 30)));
  const Painter::cPicture plain = f.buffer;
  f.request.gridVisible = true;
  ASSERT_TRUE(f.Render(cRect(0, 0, 40, 30)));
  for (std::int32_t y = 1; y < 30; y += 2)  // odd rows carry no horizontal line
    for (std::int32_t x = 2; x < 40; x += 2) {
      if (x % 10 == 0) continue;
      std::uint8_t expected[4];
      Painter::StorePixel(expected, plain.GetPixel(x, y));
      Painter::BlendColorOntoPixel(expected, 0x803A90C7u);
      ASSERT_EQ(f.At(x, y), Painter::LoadPixel(expected)) << x << "," << y;
    }
  for (std::int32_t x = 1; x < 40; x += 2) {  // horizontal minor rows
    std::uint8_t expected[4];
    Painter::StorePixel(expected, plain.GetPixel(x, 4));
    Painter::BlendColorOntoPixel(expected, 0x803A90C7u);
    ASSERT_EQ(f.At(x, 4), Painter::LoadPixel(expected)) << x;
  }
}

// The outline straight from its rule, mapping every pixel and neighbour.
// Straight from the rule: a client pixel is inside when it lies on the canvas shown on
// screen and the canvas pixel under it has a region byte of at least 128.
std::set<std::pair<int, int>> ReferenceOutline(const Painter::cRegionMask& region, const cCoordMapping& m,
                                               const cRect& area, const cRect& canvasOnScreen) {
  std::set<std::pair<int, int>> out;
  auto in = [&](int x, int y) {
    if (x < canvasOnScreen.left || x >= canvasOnScreen.right || y < canvasOnScreen.top || y >= canvasOnScreen.bottom)
      return false;
    cPoint c;
    m.MapPoint(c, cPoint{x, y}, false);
    return region.ValueAt(c.x, c.y) >= 128;
  };
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (in(x, y) && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) out.insert({x, y});
  return out;
}

std::set<std::pair<int, int>> Drawn(const Painter::cPicture& p) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.GetPixel(x, y) != 0x12345678u) out.insert({x, y});
  return out;
}

TEST(SceneOutline, OnePixelRegionAtZoom4) {
  Painter::cRegionMask region;
  ASSERT_TRUE(region.Create(1, 1));
  region.At(0, 0) = 255;
  region.x = 2;
  region.y = 1;
  region.empty = false;
  Painter::cPicture target;
  ASSERT_TRUE(target.Create32(40, 40));
  target.Fill(0x12345678u);
  const cCoordMapping m = Mapping(0, 10, 0, 40);  // zoom 4
  EXPECT_EQ(DrawRegionOutlineInto(target, {0, 0}, cRect(0, 0, 40, 40), region, {10, 10}, m, 0), 12);
  std::set<std::pair<int, int>> expected;
  for (int y = 4; y < 8; ++y)
    for (int x = 8; x < 12; ++x)
      if (x == 8 || x == 11 || y == 4 || y == 7) expected.insert({x, y});
  EXPECT_EQ(Drawn(target), expected);
  // Dashes: white where (x + y - phase) & 4.
  EXPECT_EQ(target.GetPixel(8, 4), 0xFFFFFFFFu);   // 12 & 4
  EXPECT_EQ(target.GetPixel(11, 5), 0xFF000000u);  // 16 & 4 = 0
  target.Fill(0x12345678u);
  DrawRegionOutlineInto(target, {0, 0}, cRect(0, 0, 40, 40), region, {10, 10}, m, 1);
  EXPECT_EQ(target.GetPixel(8, 4), 0xFF000000u);  // 11 & 4 = 0
  // An empty region draws nothing.
  region.empty = true;
  target.Fill(0x12345678u);
  EXPECT_EQ(DrawRegionOutlineInto(target, {0, 0}, cRect(0, 0, 40, 40), region, {10, 10}, m, 0), 0);
}

// Below 100% a region whose size does not divide by the zoom ends inside a client
// column that its edge on screen (rounded down) leaves out; that column and row still
// carry the right and bottom lines, and so does the last client column of the canvas.
TEST(SceneOutline, RightAndBottomEdgesAtZoomOut) {
  struct Case {
    int num, den;         // zoom den/num
    cPoint canvas;        // canvas size
    cRect region;         // canvas rectangle of the region
    cRect box;            // client box whose border is the expected outline
  } cases[] = {
      {2, 1, {20, 20}, {0, 0, 9, 9}, {0, 0, 5, 5}},     // 50%: client 4 shows canvas 8
      {2, 1, {20, 20}, {3, 5, 12, 14}, {2, 3, 6, 7}},   // odd corner too
      {3, 1, {30, 30}, {0, 0, 10, 7}, {0, 0, 4, 3}},    // 33%: client 3 shows canvas 9
      {2, 1, {9, 9}, {0, 0, 9, 9}, {0, 0, 4, 4}},       // region = odd canvas: canvas edge on screen
      {1, 1, {20, 20}, {2, 3, 7, 9}, {2, 3, 7, 9}},     // 100% unchanged
  };
  for (const Case& k : cases) {
    Painter::cRegionMask region;
    ASSERT_TRUE(region.Create(k.region.Width(), k.region.Height()));
    for (int y = 0; y < k.region.Height(); ++y)
      for (int x = 0; x < k.region.Width(); ++x) region.At(x, y) = 255;
    region.x = k.region.left;
    region.y = k.region.top;
    region.empty = false;
    Painter::cPicture target;
    ASSERT_TRUE(target.Create32(40, 40));
    target.Fill(0x12345678u);
    const cCoordMapping m = Mapping(0, k.num, 0, k.den);
    DrawRegionOutlineInto(target, {0, 0}, cRect(0, 0, 40, 40), region, k.canvas, m, 0);
    std::set<std::pair<int, int>> expected;
    for (int y = k.box.top; y < k.box.bottom; ++y)
      for (int x = k.box.left; x < k.box.right; ++x)
        if (x == k.box.left || x == k.box.right - 1 || y == k.box.top || y == k.box.bottom - 1) expected.insert({x, y});
    EXPECT_EQ(Drawn(target), expected) << "zoom 1/" << k.num << " region " << k.region.left << "," << k.region.top;
  }
}

TEST(SceneOutline, MatchesThePerPixelRuleAtManyZooms) {
  std::mt19937 random(54);
  for (int round = 0; round < 40; ++round) {
    Painter::cRegionMask region;
    const int rw = 3 + int(random() % 12), rh = 3 + int(random() % 12);
    ASSERT_TRUE(region.Create(rw, rh));
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) region.At(x, y) = std::uint8_t(random() % 3 ? 200 : random() % 128);
    region.x = int(random() % 6) - 2;
    region.y = int(random() % 6) - 2;
    region.empty = false;
    cCoordMapping m;
    m.numeratorX = 1 + int(random() % 5);
    m.denominatorX = 1 + int(random() % 9);
    m.numeratorY = 1 + int(random() % 5);
    m.denominatorY = 1 + int(random() % 9);
    m.sourceX = int(random() % 9);
    m.sourceY = int(random() % 9);
    Painter::cPicture target;
    ASSERT_TRUE(target.Create32(50, 40));
    target.Fill(0x12345678u);
    const cPoint origin{int(random() % 4), int(random() % 4)};
    const cRect area(int(random() % 8), int(random() % 8), 30 + int(random() % 40), 30 + int(random() % 30));
    DrawRegionOutlineInto(target, origin, area, region, {12, 11}, m, 0);
    cRect clipped = area;
    RectIntersectInPlace(clipped, cRect(origin.x, origin.y, origin.x + 50, origin.y + 40));
    const cRect canvasOnScreen = m.CanvasToClient(cRect(0, 0, 12, 11));
    RectIntersectInPlace(clipped, canvasOnScreen);
    std::set<std::pair<int, int>> expected;
    for (auto [x, y] : ReferenceOutline(region, m, clipped, canvasOnScreen))
      expected.insert({x - origin.x, y - origin.y});
    ASSERT_EQ(Drawn(target), expected) << "round " << round;
  }
}

TEST(SceneGuides, OneLinePerColumnAndHiddenOnesLeftOut) {
  const cCoordMapping half = Mapping(0, 2, 5, 1);  // zoom 1/2, corner at 5
  std::vector<Morlaven::cMvGuide> guides = {{10, 0}, {11, 0}, {30, 1}, {40, 0}};
  EXPECT_EQ(GuideClientPositions(guides, half, true), (std::vector<std::int32_t>{10, 25}));
  // The same list as horizontal guides: the same numbers on the y axis.
  EXPECT_EQ(GuideClientPositions(guides, half, false), (std::vector<std::int32_t>{10, 25}));
  EXPECT_EQ(SnapLineToClient(cSnapLine{0, 2, 10, 20}, half), (cSnapLine{5, 6, 10, 15}));
}

TEST(ScenePrint, PlacementOnThePage) {
  // 960 x 480 at 600 dpi from a 96-dpi screen: 6000 x 3000 dots, centred.
  EXPECT_EQ(PrintPlacement({960, 480}, {600, 600}, {96, 96}, {7000, 9000}), cRect(500, 3000, 6500, 6000));
  // A smaller page shrinks it with its aspect.
  EXPECT_EQ(PrintPlacement({960, 480}, {600, 600}, {96, 96}, {4800, 6000}), cRect(0, 1800, 4800, 4200));
}

}  // namespace
