// The region tool over a real document on a small canvas: shapes built from the
// drag, combined with the region there, and what the history keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/region_tool.h"
#include "raster/region_mask.h"

namespace EditorTest {
namespace {

constexpr std::uint32_t kShift = 0x4;

// The fake view with a grid of snapStep pixels from the origin (to the nearer line).
class cSnappingView : public cFakeToolView {
 public:
  cPoint SnapToolPoint(cPoint p) override {
    if (!snapStep) return p;
    auto near = [&](int v) { return (v + snapStep / 2) / snapStep * snapStep; };
    return {near(p.x), near(p.y)};
  }
  int snapStep = 0;
};

// The region as a predicate, written straight from the shapes' definitions.
using Inside = std::function<bool(int, int)>;

class RegionTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    SetToolHost(&keys);
    view.document = &doc;
    tool.SetView(&view);
    tool.SetDocument(&doc);
    ToolVariants().regionShape = cRegionTool::Rectangle;
  }
  void TearDown() override {
    ToolVariants().regionShape = 1;
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  void Press(cPoint p, std::uint32_t keys = 1) { tool.OnLButtonDown(keys, p); }
  void Move(cPoint p, std::uint32_t keys = 1) { tool.OnMouseMove(keys, p); }
  void Release(cPoint p, std::uint32_t keys = 0) { tool.OnLButtonUp(keys, p); }
  void Drag(cPoint from, cPoint to, std::uint32_t keys = 1) {
    Press(from, keys);
    Move(to, keys);
    Release(to, keys & ~1u);
  }
  void Click(cPoint p) {
    Press(p);
    Release(p);
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }
  std::string NewestLabel() {
    const Pattern::cAction* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }
  // A hard region set directly, without history.
  void SetRegion(cRect r) {
    Painter::cRegionMask& m = doc.GetRegion();
    ASSERT_TRUE(m.CreateFilled(r.right - r.left, r.bottom - r.top, 255));
    m.x = r.left, m.y = r.top, m.empty = false;
  }
  void ClearRegion() {
    doc.GetRegion().Release();
    doc.GetRegion().empty = true;
  }
  void ExpectRegion(const Inside& inside, const std::string& what) {
    for (int y = -1; y <= 8; ++y)
      for (int x = -1; x <= 8; ++x)
        EXPECT_EQ(doc.GetRegionMaskAt({x, y}), inside(x, y) ? 255 : 0) << what << " at " << x << "," << y;
  }

  cFakeToolHost keys;
  cSnappingView view;
  cRegionTool tool;
};

TEST_F(RegionTool, EachShapeCombinesByModeUnderItsLabel) {
  // The new shape covers [2, 6) x [1, 5); the region there [0, 4) x [0, 3).
  auto inShape = [](int x, int y) { return x >= 2 && x < 6 && y >= 1 && y < 5; };
  auto inOld = [](int x, int y) { return x >= 0 && x < 4 && y >= 0 && y < 3; };
  struct {
    std::int32_t mode;
    const char* name;
    Inside expected;
  } modes[] = {
      {1, "Select", inShape},
      {3, "Add", [&](int x, int y) { return inShape(x, y) || inOld(x, y); }},
      {4, "Subtract", [&](int x, int y) { return inOld(x, y) && !inShape(x, y); }},
      {5, "Intersect", [&](int x, int y) { return inOld(x, y) && inShape(x, y); }},
  };
  struct {
    std::int32_t shape;
    const char* name;
  } shapes[] = {{cRegionTool::Rectangle, "Rectangular"}, {cRegionTool::Lasso, "Lasso"},
                {cRegionTool::Polygon, "Polygonal"}};
  for (auto& shape : shapes) {
    for (auto& mode : modes) {
      doc.GetHistory().ClearUndo();
      SetRegion({0, 0, 4, 3});
      tool.m_chosenMode = tool.m_combineMode = mode.mode;
      ToolVariants().regionShape = shape.shape;
      if (shape.shape == cRegionTool::Rectangle) {
        Drag({6, 5}, {2, 1});  // from outside the old region: no outline move
      } else if (shape.shape == cRegionTool::Lasso) {
        Press({6, 5});
        Move({2, 5});
        Move({2, 1});
        Move({6, 1});
        Release({6, 1});
      } else {
        for (cPoint p : {cPoint{6, 5}, cPoint{2, 5}, cPoint{2, 1}, cPoint{6, 1}}) Click(p);
        Click({6, 5});  // on the first point: closes
      }
      const std::string what = std::string(shape.name) + " " + mode.name;
      EXPECT_EQ(NewestLabel(), std::string(shape.name) + " Region " + mode.name) << what;
      EXPECT_EQ(Entries(), 1u) << what;
      ExpectRegion(mode.expected, what);
      EXPECT_TRUE(tool.m_points.empty()) << what;
    }
  }
  // Undo gives the region before the drag back.
  doc.GetHistory().Undo();
  ExpectRegion(inOld, "undone");
}

TEST_F(RegionTool, TheEllipseFillsItsCentreAndLeavesTheCorners) {
  ToolVariants().regionShape = cRegionTool::Circular;
  Drag({0, 0}, {8, 8});
  EXPECT_EQ(NewestLabel(), "Circular Region Select");
  EXPECT_EQ(doc.GetRegionMaskAt({3, 3}), 255);
  EXPECT_EQ(doc.GetRegionMaskAt({4, 4}), 255);
  EXPECT_EQ(doc.GetRegionMaskAt({0, 0}), 0);
  EXPECT_EQ(doc.GetRegionMaskAt({7, 7}), 0);
}

TEST_F(RegionTool, SoftnessGrowsTheShapesChannelBySOnEverySide) {
  for (std::int32_t s : {0, 1, 3}) {
    tool.m_softness = s;
    ClearRegion();
    ToolVariants().regionShape = cRegionTool::Rectangle;
    Drag({2, 2}, {5, 6});
    const Painter::cRegionMask& m = doc.GetRegion();
    EXPECT_EQ(m.x, 2 - s) << s;
    EXPECT_EQ(m.y, 2 - s) << s;
    EXPECT_EQ(m.width, 3 + 2 * s) << s;
    EXPECT_EQ(m.height, 4 + 2 * s) << s;
    if (s) {
      EXPECT_LT(doc.GetRegionMaskAt({2, 2}), 255) << "feathered edge";
    }
    // Only the band is set before the blur, the margin around it is 0 on every side,
    // so the feathered channel is the same seen from either side.
    for (std::int32_t y = 0; y < m.height; ++y)
      for (std::int32_t x = 0; x < m.width; ++x) {
        EXPECT_EQ(m.At(x, y), m.At(m.width - 1 - x, y)) << s << " at " << x << "," << y;
        EXPECT_EQ(m.At(x, y), m.At(x, m.height - 1 - y)) << s << " at " << x << "," << y;
      }
    ClearRegion();  // so that the first click starts a polygon, not a move
    ToolVariants().regionShape = cRegionTool::Polygon;
    for (cPoint p : {cPoint{2, 2}, cPoint{5, 2}, cPoint{5, 6}}) Click(p);
    tool.OnKeyDown(13, 1, 0);
    EXPECT_EQ(doc.GetRegion().x, 2 - s) << s;
    EXPECT_EQ(doc.GetRegion().width, 4 + 2 * s) << "points' bounds are x + 1";
  }
}

TEST_F(RegionTool, AnEmptyShapeRecordsNothingWithoutARegionAndDeselectsOne) {
  Drag({3, 3}, {3, 6});  // no width
  EXPECT_EQ(Entries(), 0u);
  SetRegion({1, 1, 3, 3});
  Drag({3, 3}, {6, 3});  // no height
  EXPECT_EQ(NewestLabel(), "Region Deselect");
  EXPECT_TRUE(doc.GetRegion().empty);
  // A shape wholly off the canvas is empty as well.
  SetRegion({1, 1, 3, 3});
  ToolVariants().regionShape = cRegionTool::Circular;
  Drag({20, 20}, {30, 30});
  EXPECT_EQ(NewestLabel(), "Region Deselect");
}

TEST_F(RegionTool, MaxColorDistanceTakesTheLargestAlongTheClippedLine) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(8, 2));
  picture.Fill(0xFF102030u);
  // (3, 0): dR 5 dG 3 dB 1 = 9; (6, 0): dB 40 = 40, alpha ignored; row 1 stays.
  picture.SetPixel({3, 0}, 0xFF152331u);
  picture.SetPixel({6, 0}, 0x00102058u);
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {0, 0}, {4, 0}), 9);
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {0, 0}, {7, 0}), 40);
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {-5, 0}, {2, 0}), 0) << "clipped start at (0, 0)";
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {0, 1}, {7, 1}), 0);
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {20, 20}, {30, 30}), 0) << "wholly outside";
  // From a changed pixel, the others count against it.
  EXPECT_EQ(MaxColorDistanceAlongLine(picture, {3, 0}, {0, 0}), 9);
}

TEST_F(RegionTool, MakeBrightnessChannelWeighsTheGreyByAlpha) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(2, 1));
  picture.SetPixel({0, 0}, 0x80FF0001u);  // grey (1 + 0 + 255) / 3 = 85; 85 * 128 / 255 = 42
  picture.SetPixel({1, 0}, 0xFF646464u);  // 100
  Painter::cChannel channel;
  MakeBrightnessChannel(picture, channel);
  ASSERT_EQ(channel.width, 2);
  EXPECT_EQ(channel.At(0, 0), 42);
  EXPECT_EQ(channel.At(1, 0), 100);
}

TEST_F(RegionTool, AutoClickUsesTheToleranceAndADragTheLineDistance) {
  // Columns 0-1 white, 2-3 off by 8, 4-5 off by 9 more, 6-7 far.
  auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFF808080u);
  for (int y = 0; y < 8; ++y) {
    for (int x : {2, 3}) image->picture.SetPixel({x, y}, 0xFF858380u);  // 5 + 3 = 8
    for (int x : {4, 5}) image->picture.SetPixel({x, y}, 0xFF8B8580u);  // 11 + 5 = 16
    for (int x : {6, 7}) image->picture.SetPixel({x, y}, 0xFFFFFFFFu);
  }
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  ASSERT_EQ(doc.GetEditTarget(), layer);
  ToolVariants().regionShape = cRegionTool::Auto;
  Click({0, 3});
  EXPECT_EQ(NewestLabel(), "Auto Region Select");
  ExpectRegion([](int x, int y) { return x >= 0 && x < 4 && y >= 0 && y < 8; }, "click, tolerance 8");
  // The drag's line reaches 16 away: the flood from the release point takes columns 0-5.
  ClearRegion();  // a press on the region would move it
  Drag({0, 3}, {4, 3});
  ExpectRegion([](int x, int y) { return x >= 0 && x < 6 && y >= 0 && y < 8; }, "drag");
  // A click off the canvas gives an empty shape: the region goes.
  Click({9, 3});
  EXPECT_EQ(NewestLabel(), "Region Deselect");
}

// A click keeps the rectangle around what it selects, not a canvas-sized channel; the
// region reads the same everywhere, adds to a region elsewhere and undoes.
TEST_F(RegionTool, AutoClickKeepsOnlyTheRectangleOfWhatItSelects) {
  auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFF808080u);
  for (int y = 5; y < 7; ++y)
    for (int x = 2; x < 5; ++x) image->picture.SetPixel({x, y}, 0xFFFF0000u);
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  ToolVariants().regionShape = cRegionTool::Auto;
  auto island = [](int x, int y) { return x >= 2 && x < 5 && y >= 5 && y < 7; };
  Click({3, 6});
  ExpectRegion(island, "the island");
  const Painter::cRegionMask& region = doc.GetRegion();
  EXPECT_EQ(region.x, 2);
  EXPECT_EQ(region.y, 5);
  EXPECT_EQ(region.width, 3);
  EXPECT_EQ(region.height, 2);
  // The grey around it, added: the whole canvas.
  tool.m_chosenMode = tool.m_combineMode = cRegionTool::Add;
  Click({0, 0});
  ExpectRegion([](int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }, "grey added");
  doc.GetHistory().Undo();
  ExpectRegion(island, "undone");
}

// Wand clicks one after another each select their own flood alone: the channel the tool
// keeps for the flood between clicks holds nothing of the click before, on this canvas
// or on a larger one.
TEST_F(RegionTool, AutoClicksInARowSelectOnlyTheirOwnFlood) {
  auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFF808080u);
  for (int y = 5; y < 7; ++y)
    for (int x = 2; x < 5; ++x) image->picture.SetPixel({x, y}, 0xFFFF0000u);
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  ToolVariants().regionShape = cRegionTool::Auto;
  auto island = [](int x, int y) { return x >= 2 && x < 5 && y >= 5 && y < 7; };
  auto grey = [&](int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8 && !island(x, y); };
  const struct {
    cPoint at;
    Inside inside;
    const char* what;
  } clicks[] = {{{3, 6}, island, "the island"},
                {{0, 0}, grey, "the grey after the island"},
                {{7, 7}, grey, "the grey again"},
                {{2, 5}, island, "the island after the grey"}};
  for (const auto& c : clicks) {
    ClearRegion();  // a press on the region would move it
    Click(c.at);
    ExpectRegion(c.inside, c.what);
  }
  // Left and taken up again, it floods a fresh channel.
  tool.Deactivate();
  ClearRegion();
  Click({0, 7});
  ExpectRegion(grey, "the grey after the tool was left");
}

// Wand clicks in each combine mode, then every one undone and redone: the region after
// each click is what a plain flood written from the rule (4-connected, the sum of the four
// byte differences from the seed's colour at most the tolerance) combined by the mode
// gives, and undo and redo give back the very region each step left (place, size, bytes).
TEST_F(RegionTool, WandClicksUndoAndRedoToTheSameRegionBytes) {
  auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFF808080u);
  for (int y = 0; y < 8; ++y) image->picture.SetPixel({6, y}, 0xFF858080u);  // 5 from the grey
  for (int y = 1; y < 4; ++y)
    for (int x = 1; x < 4; ++x) image->picture.SetPixel({x, y}, 0xFFC04020u);
  for (int y = 5; y < 8; ++y)
    for (int x = 3; x < 5; ++x) image->picture.SetPixel({x, y}, 0xFF2040C0u);
  const Painter::cPicture pixels = image->picture;
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  ToolVariants().regionShape = cRegionTool::Auto;

  using Grid = std::vector<int>;  // 8 x 8 mask values
  auto flood = [&](cPoint seed) {
    Grid inside(64, 0);
    const std::uint8_t* s = pixels.PixelAt(seed.x, seed.y);
    std::vector<cPoint> todo{seed};
    while (!todo.empty()) {
      const cPoint p = todo.back();
      todo.pop_back();
      if (p.x < 0 || p.y < 0 || p.x >= 8 || p.y >= 8 || inside[p.y * 8 + p.x]) continue;
      const std::uint8_t* c = pixels.PixelAt(p.x, p.y);
      int distance = 0;
      for (int i = 0; i < 4; ++i) distance += std::abs(int(c[i]) - int(s[i]));
      if (distance > 8) continue;
      inside[p.y * 8 + p.x] = 255;
      for (cPoint q : {cPoint{p.x + 1, p.y}, cPoint{p.x - 1, p.y}, cPoint{p.x, p.y + 1}, cPoint{p.x, p.y - 1}})
        todo.push_back(q);
    }
    return inside;
  };
  struct cSnapshot {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    bool empty = true;
    std::vector<std::uint8_t> bytes;
    bool operator==(const cSnapshot&) const = default;
  };
  auto snapshot = [&] {
    const Painter::cRegionMask& r = doc.GetRegion();
    cSnapshot out{r.x, r.y, r.HasData() ? r.width : 0, r.HasData() ? r.height : 0, r.empty, {}};
    for (std::int32_t y = 0; y < out.height; ++y) out.bytes.insert(out.bytes.end(), r.Row(y), r.Row(y) + r.width);
    return out;
  };
  auto read = [&] {
    Grid values(64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) values[y * 8 + x] = doc.GetRegionMaskAt({x, y});
    return values;
  };
  const struct {
    std::int32_t mode;
    cPoint at;
    const char* what;
  } clicks[] = {{cRegionTool::Select, {0, 0}, "the grey and its near strip"},
                {cRegionTool::Add, {2, 2}, "the red added"},
                {cRegionTool::Subtract, {6, 4}, "the grey taken away from the strip"},
                {cRegionTool::Intersect, {1, 3}, "the red kept"},
                {cRegionTool::Select, {4, 7}, "the blue alone"}};
  std::vector<Grid> expected{Grid(64, 0)};
  std::vector<cSnapshot> states{snapshot()};
  const std::size_t entriesBefore = Entries();
  for (const auto& c : clicks) {
    tool.m_chosenMode = tool.m_combineMode = c.mode;
    Click(c.at);
    const Grid shape = flood(c.at), & before = expected.back();
    Grid after(64);
    for (int i = 0; i < 64; ++i) {
      switch (c.mode) {
        case cRegionTool::Add: after[i] = std::max(before[i], shape[i]); break;
        case cRegionTool::Subtract: after[i] = shape[i] ? 0 : before[i]; break;
        case cRegionTool::Intersect: after[i] = shape[i] ? before[i] : 0; break;
        default: after[i] = shape[i]; break;
      }
    }
    EXPECT_EQ(read(), after) << c.what;
    expected.push_back(after);
    states.push_back(snapshot());
  }
  ASSERT_EQ(Entries(), entriesBefore + std::size(clicks));
  for (std::size_t i = std::size(clicks); i > 0; --i) {
    doc.GetHistory().Undo();
    EXPECT_EQ(read(), expected[i - 1]) << "undo of " << clicks[i - 1].what;
    EXPECT_TRUE(snapshot() == states[i - 1]) << "undo of " << clicks[i - 1].what;
  }
  for (std::size_t i = 1; i <= std::size(clicks); ++i) {
    doc.GetHistory().Redo();
    EXPECT_EQ(read(), expected[i]) << "redo of " << clicks[i - 1].what;
    EXPECT_TRUE(snapshot() == states[i]) << "redo of " << clicks[i - 1].what;
  }
}

// Select by Brightness between drags: the alpha-range region of the layer, whatever shape
// the last drag used; during a drag it waits.
TEST_F(RegionTool, ApplyShapeTakesTheBrightnessOfTheLayerBetweenDrags) {
  auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFF646464u);  // grey 100, opaque
  image->picture.SetPixel({1, 1}, 0x80FF0001u);                  // (1 + 0 + 255) / 3 = 85, x 128 / 255 = 42
  image->picture.SetPixel({2, 1}, 0x00FFFFFFu);                  // transparent: 0
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  Drag({2, 2}, {5, 6});
  EXPECT_EQ(NewestLabel(), "Rectangular Region Select");
  ClearRegion();
  tool.ApplyShape(cRegionTool::AlphaRange);
  EXPECT_EQ(NewestLabel(), "Alpha range Region Select");
  EXPECT_EQ(doc.GetRegionMaskAt({0, 0}), 100);
  EXPECT_EQ(doc.GetRegionMaskAt({7, 7}), 100);
  EXPECT_EQ(doc.GetRegionMaskAt({1, 1}), 42);
  EXPECT_EQ(doc.GetRegionMaskAt({2, 1}), 0);
  const std::size_t entries = Entries();
  Press({1, 1});
  tool.ApplyShape(cRegionTool::AlphaRange);
  EXPECT_EQ(Entries(), entries) << "not while a drag is in progress";
}

TEST_F(RegionTool, ColourRangeOfAnObjectPastTheCanvasStaysOnTheChannel) {
  auto image = MakeImage(u"Half", {4, -4, 16, 8}, 0xFF00FF00u);
  cMvImage* layer = Add(Root(), std::move(image));
  doc.Select(layer, false, false);
  ToolVariants().regionShape = cRegionTool::ColorRange;
  tool.SetShape(cRegionTool::ColorRange);
  tool.m_colorTolerance = 8;
  Press({5, 1});
  tool.m_rangeColor = 0xFF00FF00u;
  Release({5, 1});
  EXPECT_EQ(NewestLabel(), "Color range Region Select");
  ExpectRegion([](int x, int y) { return x >= 4 && x < 8 && y >= 0 && y < 8; }, "colour range");
  // A press off the canvas picks white.
  Press({-3, 2});
  EXPECT_EQ(tool.m_rangeColor, 0xFFFFFFFFu);
  Release({-3, 2});
}

TEST_F(RegionTool, AClickInsideDeselectsAndOutlineDragsMakeOneMove) {
  SetRegion({2, 2, 5, 5});
  Drag({3, 3}, {4, 3});
  EXPECT_EQ(NewestLabel(), "Region Move");
  Drag({4, 3}, {4, 5});
  Drag({4, 5}, {5, 6});
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(doc.GetRegion().x, 4);
  EXPECT_EQ(doc.GetRegion().y, 5);
  EXPECT_EQ(tool.m_combineMode, cRegionTool::Select);
  doc.GetHistory().Undo();
  EXPECT_EQ(doc.GetRegion().x, 2);
  EXPECT_EQ(doc.GetRegion().y, 2);
  doc.GetHistory().Redo();
  Click({5, 6});
  EXPECT_EQ(NewestLabel(), "Deselect");
  EXPECT_TRUE(doc.GetRegion().empty);
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(RegionTool, ShiftDragsOfTheOutlineKeepToAxesAndDiagonals) {
  struct {
    cPoint to, offset;
  } cases[] = {{{15, 11}, {15, 10}}, {{13, 11}, {13, 13}}, {{14, 14}, {14, 14}},
               {{12, 14}, {14, 14}}, {{10, 15}, {10, 15}}, {{7, 16}, {4, 16}}, {{8, 17}, {10, 17}}, {{5, 5}, {5, 5}}};
  for (auto& c : cases) {
    doc.NewBlank({40, 40});
    SetRegion({10, 10, 20, 20});
    Press({10, 10});
    tool.OnKeyDown(16, 1, 0);  // Shift during the drag constrains; at the press it adds
    Move(c.to);
    Release(c.to);
    tool.OnKeyUp(16, 1, 0);
    EXPECT_EQ(doc.GetRegion().x, c.offset.x) << c.to.x << "," << c.to.y;
    EXPECT_EQ(doc.GetRegion().y, c.offset.y) << c.to.x << "," << c.to.y;
  }
}

TEST_F(RegionTool, ThePolygonClosesByClickWithTwoPointsAndByEnterWithThree) {
  ToolVariants().regionShape = cRegionTool::Polygon;
  Click({1, 1});
  EXPECT_EQ(Entries(), 0u) << "one point stays open";
  Click({6, 1});
  tool.OnKeyDown(13, 1, 0);
  EXPECT_EQ(Entries(), 0u) << "Enter needs three points";
  EXPECT_EQ(tool.m_points.size(), 2u);
  Click({2, 2});  // within 3 view pixels of the first
  EXPECT_EQ(NewestLabel(), "Polygonal Region Select");
  EXPECT_TRUE(tool.m_points.empty());
  // Escape drops an open polygon.
  Click({7, 7});
  Click({2, 7});
  tool.OnKeyDown(27, 1, 0);
  EXPECT_TRUE(tool.m_points.empty());
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(RegionTool, ShiftMakesASquareAndAltCentresTheBand) {
  doc.NewBlank({40, 40});
  Press({10, 10}, 1 | kShift);
  Move({18, 14}, 1 | kShift);
  EXPECT_EQ(tool.m_band, (cRect{10, 10, 18, 18}));
  Move({4, 12}, 1 | kShift);
  EXPECT_EQ(tool.m_band, (cRect{10, 10, 4, 16})) << "each keeps its sign";
  tool.OnKeyUp(16, 1, 0);
  tool.OnKeyDown(18, 1, 0);
  Move({13, 15});
  EXPECT_EQ(tool.m_band, (cRect{7, 5, 13, 15}));
  tool.OnKeyUp(18, 1, 0);
  Release({13, 15});
  EXPECT_EQ(NewestLabel(), "Rectangular Region Add") << "Shift at the press adds";
  EXPECT_EQ(doc.GetRegion().x, 10);
  EXPECT_EQ(doc.GetRegion().width, 3);
}

TEST_F(RegionTool, ARectangleDraggedPastTheCanvasStopsAtItsEdgeAndShiftKeepsItThere) {
  Press({2, 2});
  Move({20, 5});
  EXPECT_EQ(tool.m_band, (cRect{2, 2, 8, 5}));
  tool.OnKeyDown(16, 1, 0);
  EXPECT_EQ(tool.m_band, (cRect{2, 2, 8, 8})) << "square from the clamped point";
  tool.OnKeyUp(16, 1, 0);
  Release({20, 5});
  EXPECT_EQ(doc.GetRegion().width, 6);
  EXPECT_EQ(doc.GetRegion().height, 3);
}

TEST_F(RegionTool, ArrowsMoveTheOutlineWithoutAnEntryAndEscapeAppliesNothing) {
  doc.NewBlank({40, 40});
  SetRegion({10, 10, 20, 20});
  tool.OnKeyDown(39, 1, 0);
  keys.shift = true;
  tool.OnKeyDown(40, 1, 0);
  keys.shift = false;
  EXPECT_EQ(doc.GetRegion().x, 11);
  EXPECT_EQ(doc.GetRegion().y, 20);
  EXPECT_EQ(Entries(), 0u);
  Press({30, 30});
  Move({35, 35});
  tool.OnKeyDown(27, 1, 0);
  EXPECT_FALSE(tool.IsCaptured());
  Release({35, 35});
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(doc.GetRegion().x, 11);
}

TEST_F(RegionTool, ModifierKeysPickTheModeAndItsCursor) {
  doc.NewBlank({40, 40});
  tool.OnKeyDown(16, 1, 0);
  EXPECT_EQ(tool.m_combineMode, cRegionTool::Add);
  EXPECT_EQ(keys.cursors.back(), cRegionTool::kCursorAdd);
  tool.OnKeyUp(16, 1, 0);
  EXPECT_EQ(tool.m_combineMode, cRegionTool::Select);
  tool.OnSysKeyDown(18, 1, 0);
  EXPECT_EQ(keys.cursors.back(), cRegionTool::kCursorSubtract);
  tool.OnSysKeyUp(18, 1, 0);
  EXPECT_EQ(keys.cursors.back(), cRegionTool::kCursorRegion);
  SetRegion({10, 10, 20, 20});
  view.cursor = {12, 12};
  tool.UpdateCursor();
  EXPECT_EQ(keys.cursors.back(), cRegionTool::kSystemSizeAll);
  // The outline is hidden while a new shape is dragged in mode 1.
  EXPECT_TRUE(tool.ShowsRegionOutline());
  Press({30, 30});
  EXPECT_FALSE(tool.ShowsRegionOutline());
  Release({30, 30});
  EXPECT_TRUE(tool.ShowsRegionOutline());
}


TEST_F(RegionTool, DragsSnapUnlessControlIsHeld) {
  view.snapStep = 4;
  Drag({1, 1}, {7, 5});  // snapped: (0, 0) to (8, 4)
  ExpectRegion([](int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 4; }, "snapped");
  ClearRegion();
  keys.control = true;
  Drag({1, 1}, {7, 5}, 1 | 0x8);
  keys.control = false;
  ExpectRegion([](int x, int y) { return x >= 1 && x < 7 && y >= 1 && y < 5; }, "with Ctrl");
}

}  // namespace
}  // namespace EditorTest

namespace EditorTest {
namespace {

TEST_F(RegionTool, PagesFollowThePressMoveAndCombineMode) {
  std::vector<std::string> calls;
  cRegionToolHooks& hooks = RegionToolHooks();
  hooks.setSelectionMode = [&](std::int32_t mode) { calls.push_back("mode " + std::to_string(mode)); };
  hooks.updateSelectionButtons = [&] { calls.push_back("buttons"); };
  hooks.updateToolPanel = [&] { calls.push_back("panel"); };
  hooks.updateBatchSections = [&] { calls.push_back("batch"); };
  hooks.updateInfo = [&] { calls.push_back("info"); };
  Press({1, 1}, 1 | kShift);  // Shift adds
  Move({4, 4}, 1 | kShift);
  Release({4, 4});
  hooks = {};
  const std::vector<std::string> expected{"mode 3", "buttons", "panel", "batch", "info", "mode 1", "info"};
  EXPECT_EQ(calls, expected) << "the page shows Add during the drag and the chosen mode after it";
}

}  // namespace
}  // namespace EditorTest
