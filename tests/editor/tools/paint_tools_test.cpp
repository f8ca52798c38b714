// The painting tools over a real document, a fake view and a fake frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/paint_tools.h"
#include "filters/core/random.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// Colours are 0xAARRGGBB, so in the checks below c >> 24 is the alpha and c & 255 the blue.
constexpr std::uint32_t kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;

// Gives each test a 100 x 80 document with a white background and a selected, opaque red layer.
// Tests drive a tool through its mouse and key handlers, then look at the layer's pixels, the undo
// history and the calls logged by the fake view and frame. At the view's default mapping, client
// points and canvas points are the same.
class PaintTools : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetToolHost(&toolHost);
    // Hooks and variants are shared by the whole test program, so both are emptied before this
    // fixture fills in its own.
    PaintToolHooks() = {};
    ToolVariants() = {};
    // The tools and ApplyTabletPacket work on the same record, so a packet applied to pen changes
    // what the tool under test does.
    PaintToolHooks().pen = &pen;
    PaintToolHooks().selectTool = [this](std::int32_t id) { selected.push_back(id); };
    view.document = &doc;
    view.windowSize = {200, 100};
    toolHost.toolId = ID_TOOL_BRUSH;
    background = Add(Root(), MakeBackground({100, 80}, kWhite));
    layer = Add(Root(), MakeImage(u"Layer", {0, 0, 100, 80}, kRed));
    Root().UpdateBounds();
    doc.Select(layer, false, false);
  }
  void TearDown() override {
    // The hooks hold a pointer to pen and a lambda that captured this fixture; they must be gone
    // before the fixture is destroyed.
    PaintToolHooks() = {};
    ToolVariants() = {};
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  template <class T>
  void Use(T& tool) {
    // The view comes first, then the activation. Activation takes modes from ToolVariants, so a
    // test must set its variants before calling this.
    tool.SetView(&view);
    tool.Activate();
  }
  // Press at the first point, moves through the rest, release at the last.
  void Drag(cTool& tool, std::vector<cPoint> points, std::uint32_t keys = 0) {
    // Handlers take the point by reference and turn it into a canvas point, so they work on a copy
    // that is set anew before each call. A single point gives a press and a release with no move
    // between.
    cPoint p = points.front();
    tool.OnLButtonDown(keys, p);
    for (std::size_t i = 1; i < points.size(); ++i) {
      p = points[i];
      // Bit 1 marks the left button as held, which the moves of a drag carry.
      tool.OnMouseMove(keys | 1, p);
    }
    p = points.back();
    tool.OnLButtonUp(keys, p);
  }
  // Without a soft edge the middle of a dab has the full brush colour, so tests can compare pixels
  // exactly. The tips are built from these values, so they are rebuilt after every change.
  static void SetupBrush(cBrushTool& tool, std::uint32_t color, std::int32_t size) {
    tool.Brush().Color = color;
    tool.Brush().Diameter = size;
    tool.Brush().SoftEdge = 0;
    tool.RebuildTips();
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }
  // The newest entry has the highest index. There must be at least one entry, since with none the
  // index 0 - 1 wraps around.
  std::string NewestLabel() { return Narrow(doc.GetHistory().GetUndoAction(Entries() - 1).GetName().c_str()); }
  // The current object of that name's picture bytes.
  std::vector<std::uint8_t> Pixels(const char* name) {
    auto* picture = dynamic_cast<Morlaven::cMvPicture*>(FindNamed(Root(), name));
    if (!picture || picture->picture.IsEmpty()) return {};
    const Painter::cPicture& p = picture->picture;
    std::vector<std::uint8_t> out;
    // Copies just the width x 4 pixel bytes of each row, so nothing a row may hold after its
    // pixels enters the comparison.
    for (std::int32_t y = 0; y < p.height; ++y) out.insert(out.end(), p.Row(y), p.Row(y) + p.width * 4);
    return out;
  }
  // Coordinates are the picture's own. For the layer and the background they equal canvas
  // coordinates, as both start at (0, 0). The named object must exist.
  Painter::Color At(const char* name, std::int32_t x, std::int32_t y) {
    auto* picture = dynamic_cast<Morlaven::cMvPicture*>(FindNamed(Root(), name));
    return picture->picture.GetPixel(x, y);
  }
  // Byte 3 of a pixel is its alpha, so this counts every pixel that is not fully transparent,
  // however faint.
  std::size_t PaintedPixels(const Painter::cPicture& p) {
    std::size_t n = 0;
    for (std::int32_t y = 0; y < p.height; ++y)
      for (std::int32_t x = 0; x < p.width; ++x) n += p.PixelAt(x, y)[3] != 0;
    return n;
  }

  cFakeToolHost toolHost;
  cFakeToolView view;
  Morlaven::cPenRecord pen;
  std::vector<std::int32_t> selected;
  cMvBackground* background = nullptr;
  cMvImage* layer = nullptr;
};

// Points from a to b, step pixels apart along the longer axis. The end is added separately, so it
// is exact even when step does not divide the length: 80 pixels at step 7 give 12 points at 0 to
// 77, then b. If a equals b the loop does not run, which avoids dividing by zero, and only b comes
// back.
std::vector<cPoint> Line(cPoint a, cPoint b, int step) {
  std::vector<cPoint> out;
  const int n = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i < n; i += step) out.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
  out.push_back(b);
  return out;
}

// --- stepping ---

TEST_F(PaintTools, AStrokeSplitIntoManyMovesStampsTheDabsOfOneMove) {
  std::vector<std::vector<std::uint8_t>> results;
  // Step 80 gives a single move and is the reference; step 1 gives 80 moves. With moves of 7 and a
  // spacing of 5, the first move leaves 2 pixels over, so the next dab is due 3 pixels into the
  // second move.
  for (int step : {80, 7, 3, 1}) {
    cBrushTool brush;
    SetupBrush(brush, 0xFF0000FFu, 9);
    brush.Brush().Distance = 60;  // spacing 5: the remainder must carry from move to move
    Use(brush);
    Drag(brush, Line({10, 40}, {90, 40}, step));
    ASSERT_EQ(NewestLabel(), "Brush");
    results.push_back(Pixels("Layer"));
    // Each pass must start from the same plain red layer.
    doc.Undo();
  }
  for (std::size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << i;
}

TEST_F(PaintTools, WhileDraggingTheLayerIsDrawnWithTheStrokeOverIt) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 9);
  Use(brush);
  cPoint press{20, 40}, move{60, 40};
  brush.OnLButtonDown(0, press);
  brush.OnMouseMove(1, move);
  Painter::cPicture shown;
  ASSERT_TRUE(shown.Create32(100, 80));
  // Starts transparent, so any colour found in it was put there by DrawObject.
  shown.Fill(0);
  Painter::cCanvas canvas(shown);
  brush.DrawObject(canvas, *layer);
  EXPECT_EQ(shown.GetPixel(40, 40), 0xFF0000FFu) << "the stroke, where it lies on the canvas";
  EXPECT_EQ(shown.GetPixel(40, 70), kRed) << "the layer beside it";
  brush.OnLButtonUp(0, move);
  EXPECT_EQ(At("Layer", 40, 40), 0xFF0000FFu);
}

TEST_F(PaintTools, AStillClickStampsOneDabAndUndoRestoresTheExactPixels) {
  const std::vector<std::uint8_t> before = Pixels("Layer");
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 9);
  Use(brush);
  // A dab of 9 centred on 50 covers 46 to 54, so the pixels at 40 and 60 lie clear of it.
  Drag(brush, {{50, 40}});
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Brush");
  EXPECT_EQ(At("Layer", 50, 40), 0xFF0000FFu);
  // One dab: nothing changed beyond its square.
  for (int x : {40, 60}) EXPECT_EQ(At("Layer", x, 40), kRed) << x;
  EXPECT_EQ(PaintedPixels(doc.GetStrokePicture()), 0u);  // the stroke was cleared by the commit
  doc.Undo();
  EXPECT_EQ(Pixels("Layer"), before);
}

// The canvas-sized stroke picture lives only while a stroke is painted; the
// next stroke starts from a clean one, so earlier paint is not laid twice.
TEST_F(PaintTools, TheStrokePictureIsLetGoAfterEachStroke) {
  cBrushTool brush;
  // Half alpha is what makes the test work: opaque paint laid twice looks the same as paint laid
  // once, while this would turn bluer.
  SetupBrush(brush, 0x800000FFu, 9);
  Use(brush);
  EXPECT_FALSE(doc.HasStrokePicture());
  cPoint press{20, 40}, move{40, 40};
  brush.OnLButtonDown(0, press);
  brush.OnMouseMove(1, move);
  EXPECT_TRUE(doc.HasStrokePicture());
  brush.OnLButtonUp(0, move);
  EXPECT_FALSE(doc.HasStrokePicture());
  const Painter::Color once = At("Layer", 30, 40);
  EXPECT_NE(once, kRed);
  brush.Brush().Color = 0xFF00FF00u;
  brush.RebuildTips();
  Drag(brush, Line({60, 20}, {60, 60}, 4));
  EXPECT_FALSE(doc.HasStrokePicture());
  // The second stroke covers only columns 56 to 64. If the first were still in the stroke picture,
  // it would be laid again here and change this pixel.
  EXPECT_EQ(At("Layer", 30, 40), once);
  EXPECT_EQ(At("Layer", 60, 30), 0xFF00FF00u);
  EXPECT_EQ(At("Layer", 80, 30), kRed);
  EXPECT_EQ(PaintedPixels(doc.GetStrokePicture()), 0u);
  doc.Undo();
  EXPECT_EQ(At("Layer", 30, 40), once);
  EXPECT_EQ(At("Layer", 60, 30), kRed);
}

TEST_F(PaintTools, ShiftClickPaintsFromTheLastPaintedPoint) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 5);
  Use(brush);
  Drag(brush, {{10, 20}});
  // Only the end is pressed; the start comes from the previous click at (10, 20). The joining line
  // and its last dab are one entry, so the two clicks give two.
  Drag(brush, {{70, 20}}, kMouseShift);
  EXPECT_EQ(Entries(), 2u);
  for (int x = 10; x <= 70; x += 5) EXPECT_EQ(At("Layer", x, 20), 0xFF0000FFu) << x;
  EXPECT_EQ(At("Layer", 40, 30), kRed);
}

TEST_F(PaintTools, BrushAlphaIsTheStrokeOpacity) {
  cBrushTool brush;
  SetupBrush(brush, 0x800000FFu, 9);
  Use(brush);
  Drag(brush, {{50, 40}});
  // Red under blue at 128/255: each channel moves 128/255 of the way.
  const Painter::Color c = At("Layer", 50, 40);
  const int red = int((c >> 16) & 255), blue = int(c & 255);
  // Red falls by 128 to 127 while blue rises from 0 to 128. The tolerance of 1 allows for rounding
  // in the blend.
  EXPECT_NEAR(red, 255 - 255 * 128 / 255, 1);
  EXPECT_NEAR(blue, 128, 1);
  EXPECT_EQ(c >> 24, 255u);
}

TEST_F(PaintTools, ALockedLayerIsNotPainted) {
  layer->locked = 1;
  const std::vector<std::uint8_t> before = Pixels("Layer");
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 9);
  Use(brush);
  Drag(brush, {{20, 20}, {60, 20}});
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(Pixels("Layer"), before);
  // The refusal also shows before any press: over a locked layer the tool asks for the locked
  // cursor.
  brush.OnSetCursor(nullptr, 0, 0);
  EXPECT_EQ(toolHost.cursor, cBrushTool::kCursorLocked);
}

TEST_F(PaintTools, ARegionLimitsTheStroke) {
  Painter::cRegionMask& region = doc.GetRegion();
  // Selects the left half of the canvas, columns 0 to 49, at full strength. The stroke runs from
  // 10 to 90 and so crosses the edge.
  ASSERT_TRUE(region.CreateFilled(50, 80, 255));
  region.x = region.y = 0;
  region.empty = false;
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 9);
  Use(brush);
  Drag(brush, Line({10, 40}, {90, 40}, 4));
  EXPECT_EQ(At("Layer", 30, 40), 0xFF0000FFu);
  EXPECT_EQ(At("Layer", 70, 40), kRed);
}

TEST_F(PaintTools, ALineShorterThanTheSpacingHasNoFade) {
  // With the fade dynamic, a faded line lays its first dab below full alpha.
  auto firstDab = [&](cPoint end) {
    cBrushTool brush;
    SetupBrush(brush, 0xFF0000FFu, 20);
    brush.Brush().OpacityEnable = 1;
    brush.Brush().OpacityMethod = 1;
    brush.RebuildTips();
    ToolVariants().brushStrokeMode = 1;
    Use(brush);
    Drag(brush, {{30, 40}, end});
    const Painter::Color c = At("Layer", 30, 40);
    // Takes the line back, so the second call also paints on plain red.
    doc.Undo();
    return c;
  };
  EXPECT_EQ(firstDab({32, 40}), 0xFF0000FFu);  // 2 pixels, spacing 5: no fade
  // Fifty pixels are ten spacings, so here the fade applies and the first dab lets some red
  // through.
  EXPECT_NE(firstDab({80, 40}), 0xFF0000FFu);
}

TEST_F(PaintTools, ALineIsOneStepLabelledLine) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 5);
  ToolVariants().brushStrokeMode = 1;
  Use(brush);
  // The middle point is only a pointer position on the way. The line rises 60 over 80 columns, so
  // at x = 50 it passes y = 10 + 40 x 60 / 80 = 40.
  Drag(brush, {{10, 10}, {50, 50}, {90, 70}});
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Line");
  EXPECT_EQ(At("Layer", 50, 40), 0xFF0000FFu);  // on the straight line from (10, 10) to (90, 70)
  EXPECT_EQ(At("Layer", 50, 50), kRed);         // the path between is not painted
}

TEST_F(PaintTools, TheProgramsOwnBrushTakesTheStrokeModeAsTheBrushDoes) {
  // The program's brush tool is a class of its own derived from the brush.
  class cOwnBrush : public cBrushTool {};
  cOwnBrush brush;
  SetupBrush(brush, 0xFF0000FFu, 5);
  ToolVariants().brushStrokeMode = 1;
  Use(brush);
  Drag(brush, {{10, 10}, {50, 50}, {90, 70}});
  EXPECT_EQ(NewestLabel(), "Line");
  cEraseTool eraser;
  Use(eraser);
  // The eraser is derived from the brush too and sees the same variant set to 1, yet it must stay
  // freehand.
  EXPECT_EQ(eraser.drawingMode, 0);
}

TEST_F(PaintTools, ACurveCommitsAfterTheSecondPressDragRelease) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 5);
  ToolVariants().brushStrokeMode = 2;
  Use(brush);
  // The first drag only sets the base line. Nothing is recorded yet, and the capture is kept past
  // the release because the curve is unfinished.
  Drag(brush, {{10, 40}, {90, 40}});
  EXPECT_EQ(Entries(), 0u);
  EXPECT_EQ(brush.GetCurveState(), 1);
  EXPECT_TRUE(brush.IsCaptured());
  Drag(brush, {{50, 10}, {50, 10}});
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Curve");
  EXPECT_EQ(brush.GetCurveState(), 0);
  // Both control points at (50, 10) pull the middle to y = 40 - 0.75 x 30.
  EXPECT_EQ(At("Layer", 50, 17), 0xFF0000FFu);
  // The base line was only a guide; no paint may stay where it ran.
  EXPECT_EQ(At("Layer", 50, 40), kRed);
}

// --- eraser ---

TEST_F(PaintTools, TheEraserLowersAlphaOnAnImageAndPaintsWhiteOnTheBackground) {
  cEraseTool eraser;
  SetupBrush(eraser, kWhite, 9);
  Use(eraser);
  Drag(eraser, {{50, 40}});
  EXPECT_EQ(NewestLabel(), "Eraser");
  EXPECT_EQ(At("Layer", 50, 40) >> 24, 0u);
  EXPECT_EQ(At("Layer", 20, 20), kRed);

  // The background starts white, where erasing to white would not show, so it is made red first.
  background->picture.Fill(kRed);
  doc.Select(background, false, false);
  Drag(eraser, {{50, 40}});
  EXPECT_EQ(Entries(), 2u);
  EXPECT_EQ(At("Background", 50, 40), kWhite);
  EXPECT_EQ(At("Background", 20, 20), kRed);
}

// --- clone ---

TEST_F(PaintTools, TheFirstStrokeAfterAnAltClickFixesTheOffset) {
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 80; ++y) layer->picture.PixelAt(x, y)[0] = std::uint8_t(x);  // blue = x
  // Every column now has its own blue value, so a cloned pixel tells which column it was read
  // from.
  cCloneBrushTool clone;
  SetupBrush(clone, kWhite, 3);
  Use(clone);
  toolHost.alt = true;
  Drag(clone, {{20, 30}});
  toolHost.alt = false;
  EXPECT_EQ(clone.GetSourceState(), 1);
  EXPECT_EQ(Entries(), 0u);
  Drag(clone, {{60, 30}});
  EXPECT_EQ(clone.GetSourceState(), 2);
  // The offset is source minus press: 20 - 60 = -40 across and 30 - 30 = 0 down. The pixel painted
  // at x = 60 therefore carries blue 20, and the one at x = 70 in the next stroke carries 30.
  EXPECT_EQ(clone.GetOffset(), (cPoint{-40, 0}));
  EXPECT_EQ(NewestLabel(), "Clone Brush");
  EXPECT_EQ(At("Layer", 60, 30) & 255, 20u);
  Drag(clone, {{70, 50}});  // the offset stays
  EXPECT_EQ(clone.GetOffset(), (cPoint{-40, 0}));
  EXPECT_EQ(At("Layer", 70, 50) & 255, 30u);
}

TEST_F(PaintTools, AFirstStrokeAtTheSourceKeepsNoOffsetAndTheNextFixesIt) {
  cCloneBrushTool clone;
  SetupBrush(clone, kWhite, 3);
  Use(clone);
  toolHost.alt = true;
  Drag(clone, {{20, 30}});
  toolHost.alt = false;
  // Source minus press is (0, 0) here, which does not count as a fixed offset. The next press at
  // (25, 35) is therefore measured from the source again and gives (-5, -5).
  Drag(clone, {{20, 30}});
  EXPECT_EQ(clone.GetOffset(), (cPoint{0, 0}));
  Drag(clone, {{25, 35}});
  EXPECT_EQ(clone.GetOffset(), (cPoint{-5, -5}));
  EXPECT_EQ(clone.GetSourceState(), 2);
}

TEST_F(PaintTools, ACloneSourcePastThePictureEdgeReadsNothing) {
  cCloneBrushTool clone;
  SetupBrush(clone, kWhite, 15);
  Use(clone);
  toolHost.alt = true;
  Drag(clone, {{98, 78}});
  toolHost.alt = false;
  Drag(clone, {{5, 5}, {30, 5}});  // reads around (93..123, 78): mostly past the edge
  // The offset is (93, 73), so (20, 5) reads from (113, 78) and (20, 12) from (113, 85). Both are
  // outside the 100 x 80 picture, and such dabs must leave the layer as it is.
  EXPECT_EQ(At("Layer", 20, 5), kRed);
  EXPECT_EQ(At("Layer", 20, 12), kRed);
}

// --- enhance and restore ---

TEST_F(PaintTools, ASecondEnhanceStrokeSeesTheFirstsResult) {
  // Middle grey leaves room to get darker twice; at black the second stroke could show no change.
  layer->picture.Fill(0xFF808080u);
  cEnhanceTool burn;
  burn.Brush().Diameter = 9;
  burn.RebuildTips();
  ToolVariants().enhanceMode = 3;
  Use(burn);
  Drag(burn, {{50, 40}});
  const Painter::Color once = At("Layer", 50, 40);
  EXPECT_LT(once & 255, 0x80u);
  Drag(burn, {{50, 40}});
  // Darker again means that the second stroke read the layer with the first already in it, not a
  // copy from before.
  EXPECT_LT(At("Layer", 50, 40) & 255, once & 255);
  EXPECT_EQ(NewestLabel(), "Brush");
  EXPECT_EQ(Entries(), 2u);
}

TEST_F(PaintTools, TheMedianWindowFollowsTheBrushSize) {
  // The radius is half the brush size, rounded down and held to 16: 33 gives 16, 200 also gives
  // 16, and 1 gives 0.
  struct {
    int size, radius;
  } cases[] = {{10, 5}, {32, 16}, {33, 16}, {200, 16}, {1, 0}};
  for (auto& c : cases) EXPECT_EQ(cRestoreTool::MedianRadius(c.size), c.radius) << c.size;
}

TEST_F(PaintTools, AScratchOutsideTheObjectAddsNothing) {
  // The layer is deselected before it leaves the tree, so the selection does not go on naming a
  // removed object. It was added last, so pop_back takes it.
  doc.Deselect(layer);
  Root().children.pop_back();
  layer = Add(Root(), MakeImage(u"Small", {0, 0, 20, 20}, kRed));
  Root().UpdateBounds();
  doc.Select(layer, false, false);
  cRestoreTool restore;
  ToolVariants().restoreMode = 1;
  restore.Brush().Diameter = 7;
  restore.RebuildTips();
  Use(restore);
  // The whole stroke lies outside the 20 x 20 object.
  Drag(restore, {{60, 60}, {70, 60}});
  EXPECT_EQ(NewestLabel(), "Scratch Removal");
  auto* small = dynamic_cast<Morlaven::cMvPicture*>(FindNamed(Root(), "Small"));
  const Painter::cPicture& p = small->picture;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) {
      // The object's position turns picture coordinates into canvas coordinates, so the check also
      // holds if the picture no longer starts at the canvas corner or has grown.
      const bool inside = x + small->transform.position.x < 20 && y + small->transform.position.y < 20;
      if (!inside) {
        ASSERT_EQ(p.PixelAt(x, y)[3], 0) << x << "," << y;
      }
    }
}

TEST_F(PaintTools, AScratchIntoTheQuickMaskRecordsNothing) {
  ASSERT_TRUE(doc.EnterQuickMask());
  // Counted after entering the mask, so an entry made by entering it would not be taken for one of
  // the stroke's.
  const std::size_t entries = Entries();
  cRestoreTool restore;
  ToolVariants().restoreMode = 1;
  Use(restore);
  Drag(restore, {{30, 30}, {40, 30}});
  EXPECT_EQ(Entries(), entries);
}

// --- spray and shapes ---

TEST_F(PaintTools, TheSprayKeepsSprayingWhileTheButtonRests) {
  // A fixed seed makes the scattered dots the same in every run.
  Morlaven::SeedRandom(3);
  cSprayTool spray;
  spray.spray.size = 20;
  Use(spray);
  cPoint p{50, 40};
  spray.OnLButtonDown(0, p);
  // The fake view logs a timer as id x 1000 + interval, so this is timer 55 with interval 30.
  EXPECT_EQ(view.timers.back(), 55 * 1000 + 30);
  const std::size_t first = PaintedPixels(doc.GetStrokePicture());
  EXPECT_GT(first, 0u);
  // The pointer does not move; each tick alone adds dots. Press, ticks and release still end up as
  // one entry.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(spray.OnTimer(cSprayTool::kSprayTimer));
  EXPECT_GT(PaintedPixels(doc.GetStrokePicture()), first);
  p = {50, 40};
  spray.OnLButtonUp(0, p);
  EXPECT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Draw");
}

TEST_F(PaintTools, TheShapeBoxSquaresWithShiftAndCentresWithCtrl) {
  // Shift takes the longer side for both and keeps each direction: from (10, 10) to (4, 30) the
  // sides are -6 and 20, so the box ends at (-10, 30). Ctrl makes the press the centre: (30, 15)
  // is 20 and 5 away, which gives (-10, 5) to (30, 15). The corners are not sorted, so to may lie
  // left of or above from.
  struct {
    cPoint point;
    bool shift, control;
    cPoint from, to;
  } cases[] = {
      {{30, 15}, false, false, {10, 10}, {30, 15}}, {{30, 15}, true, false, {10, 10}, {30, 30}},
      {{4, 30}, true, false, {10, 10}, {-10, 30}},  {{30, 15}, false, true, {-10, 5}, {30, 15}},
      {{20, 20}, true, true, {0, 0}, {20, 20}},     {{0, 15}, true, false, {10, 10}, {0, 20}},
  };
  for (auto& c : cases) {
    cPoint from, to;
    cShapeTool::DragBox({10, 10}, c.point, c.shift, c.control, from, to);
    EXPECT_EQ(from, c.from) << c.point.x << "," << c.point.y;
    EXPECT_EQ(to, c.to) << c.point.x << "," << c.point.y;
  }
}

TEST_F(PaintTools, AShapeDragMakesAnObjectAndAStillClickNothing) {
  cShapeTool shape;
  Use(shape);
  const std::size_t children = Root().children.size();
  // Press and release at one point span no box, so neither an object nor an entry may come of it.
  Drag(shape, {{30, 30}});
  EXPECT_EQ(Root().children.size(), children);
  EXPECT_EQ(Entries(), 0u);
  Drag(shape, {{30, 30}, {60, 50}});
  EXPECT_EQ(Root().children.size(), children + 1);
  EXPECT_EQ(NewestLabel(), "New Rectangle");
  EXPECT_NE(FindNamed(Root(), "Rectangle"), nullptr);
}

TEST_F(PaintTools, TheQuickMaskForcesPaintAndASprayAfterAShapeCarriesNoGhost) {
  cShapeTool shape;
  // Green occurs neither in the layer nor in the spray, so a green pixel in the layer could only
  // be the shape's paint laid a second time.
  shape.shapeTemplate.fill.color = 0xFF00FF00u;
  Use(shape);
  Drag(shape, {{20, 20}, {60, 60}});
  ASSERT_EQ(NewestLabel(), "New Rectangle");
  // A spray over the shape's place merges only its own dots.
  Morlaven::SeedRandom(1);
  cSprayTool spray;
  spray.spray.size = 30;
  Use(spray);
  // The spray paints on the selected object, so the red layer is selected again after the shape
  // was made.
  doc.Select(layer, false, false);
  Drag(spray, {{40, 40}});
  ASSERT_EQ(NewestLabel(), "Draw");
  const Painter::cPicture& p = static_cast<cMvImage*>(FindNamed(Root(), "Layer"))->picture;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width; ++x) ASSERT_NE(p.GetPixel(x, y) & 0x00FFFFFFu, 0x00FF00u) << x << "," << y;

  ASSERT_TRUE(doc.EnterQuickMask());
  const std::size_t children = Root().children.size();
  // The same drag that made an object above now paints into the mask: it gets the label of a
  // painted shape and adds no child.
  Drag(shape, {{20, 20}, {60, 60}});
  EXPECT_EQ(NewestLabel(), "Shape");
  EXPECT_EQ(Root().children.size(), children);
}

// --- tablet ---

TEST_F(PaintTools, TabletPressureFollowsTheDeviceRange) {
  // With a known maximum the pressure is divided by maximum + 1, so 512 of 1023 is exactly 0.5.
  // With a maximum of 0 the full scale is 1024. Results above 1 are cut to 1, as for 9000 of 8191.
  struct {
    std::uint32_t pressure;
    std::int64_t maximum;
    float expected;
  } cases[] = {{512, 1023, 0.5f}, {1024, 0, 1.0f}, {512, 0, 0.5f}, {8192, 8191, 1.0f}, {9000, 8191, 1.0f},
               {4096, 8191, 0.5f}, {2048, 0, 1.0f}, {0, 1023, 0.0f}};
  for (auto& c : cases) {
    Morlaven::cPenRecord record;
    ApplyTabletPacket(record, 0, c.pressure, c.maximum);
    EXPECT_FLOAT_EQ(record.pressure, c.expected) << c.pressure << "/" << c.maximum;
    EXPECT_EQ(record.hasPressure, 1);
  }
  EXPECT_FLOAT_EQ(Morlaven::cPenRecord().pressure, 1.0f);  // without a tablet
}

TEST_F(PaintTools, ThePensEraserEndErasesAndFiveMovesWithoutAPacketEndIt) {
  cEraseTool eraser;
  SetupBrush(eraser, kWhite, 9);
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 9);
  PaintToolHooks().eraseTool = &eraser;
  Use(brush);
  // Only a change of the pen's end returns true and selects the brush tool again; the same packet
  // repeated returns false and selects nothing.
  EXPECT_TRUE(ApplyTabletPacket(pen, kTabletInvert, 1024, 1023));
  EXPECT_EQ(selected, (std::vector<std::int32_t>{ID_TOOL_BRUSH}));
  EXPECT_FALSE(ApplyTabletPacket(pen, kTabletInvert, 1024, 1023));
  // The events go to the brush, but the hooked eraser does the work. With no move in this drag,
  // the count of moves without a packet still starts at zero below.
  Drag(brush, {{50, 40}});
  EXPECT_EQ(NewestLabel(), "Eraser");
  EXPECT_EQ(At("Layer", 50, 40) >> 24, 0u);
  for (int i = 0; i < 4; ++i) {
    cPoint p{10 + i, 10};
    brush.OnMouseMove(0, p);
  }
  EXPECT_TRUE(PenEraser(pen));
  cPoint p{20, 10};
  brush.OnMouseMove(0, p);
  EXPECT_FALSE(PenEraser(pen));
  EXPECT_EQ(pen.hasPressure, 0);
  // One selection when the eraser end came down and one when the fifth move ended it.
  EXPECT_EQ(selected.size(), 2u);
}

TEST_F(PaintTools, TheBrushOptionsFollowTheCurrentBrushTypeTool) {
  cBrushTool brush;
  cEraseTool eraser;
  cCloneBrushTool clone;
  cEnhanceTool enhance;
  cRestoreTool restore;
  cSprayTool spray;
  EXPECT_EQ(CurrentToolBrush(&brush), &brush.Brush()) << "without hooks the tool's own";
  PaintToolHooks().brushTool = &brush;
  PaintToolHooks().eraseTool = &eraser;
  // Tools with a brush of their own get that one. The spray has none and a null tool cannot have
  // one, so both fall back to the hooked brush tool's.
  const struct {
    cTool* current;
    Morlaven::cImageBrush* expected;
  } cases[] = {{&brush, &brush.Brush()},     {&eraser, &eraser.Brush()},   {&clone, &clone.Brush()},
               {&enhance, &enhance.Brush()}, {&restore, &restore.Brush()}, {&spray, &brush.Brush()},
               {nullptr, &brush.Brush()}};
  for (const auto& c : cases) EXPECT_EQ(CurrentToolBrush(c.current), c.expected);
  // The pen's eraser end makes the brush tool work with the eraser's brush.
  ApplyTabletPacket(pen, kTabletInvert, 512, 1023);
  EXPECT_EQ(CurrentToolBrush(&brush), &eraser.Brush());
  // The turned pen affects the brush tool only; the clone brush keeps its own.
  EXPECT_EQ(CurrentToolBrush(&clone), &clone.Brush());
}

TEST_F(PaintTools, EscapeLeavesTheSprayAndTheShapeForTheSelectTool) {
  cSprayTool spray;
  cShapeTool shape;
  for (cTool* tool : {static_cast<cTool*>(&spray), static_cast<cTool*>(&shape)}) {
    // Both tools share one fake frame, so its logs are emptied for each; otherwise the shape's
    // checks would also see what the spray did.
    toolHost.changes.clear();
    toolHost.log.clear();
    tool->SetView(&view);
    tool->Activate();
    EXPECT_TRUE(tool->OnKeyDown(27, 1, 0));
    EXPECT_EQ(toolHost.changes, (std::vector<std::int32_t>{ID_TOOL_SELECT}));
    EXPECT_EQ(toolHost.log.back(), "update ui") << "the command states follow";
  }
}

// The overlays at 2x zoom: client = canvas x 2 (pixel centres at 2c + 1).
TEST_F(PaintTools, TheBrushOutlineAndThePreviewLinesFollowTheViewsMapping) {
  view.mapping.denominatorX = view.mapping.denominatorY = 2;
  auto client = [](cRect r) { return cRect{r.left * 2, r.top * 2, r.right * 2, r.bottom * 2}; };
  cBrushTool brush;
  SetupBrush(brush, 0xFF112233u, 9);
  Use(brush);
  cPoint p{60, 40};  // canvas (30, 20)
  brush.OnMouseMove(0, p);
  cPaintOverlay o = brush.Overlay(view.mapping);
  EXPECT_TRUE(o.outline);
  EXPECT_EQ(o.outlineRect, client({26, 16, 35, 25})) << "size 9 centred on (30, 20)";
  EXPECT_EQ(o.outlineColor, 0xFF112233u);
  EXPECT_TRUE(o.line.empty());
  // The pen's eraser end shows the eraser's brush.
  cEraseTool eraser;
  // Size and colour both differ from the brush's. An even size of 20 reaches 10 to each side of
  // (30, 20), giving 20 to 40 and 10 to 30 on the canvas.
  SetupBrush(eraser, kWhite, 20);
  PaintToolHooks().eraseTool = &eraser;
  ApplyTabletPacket(pen, kTabletInvert, 1024, 1023);
  o = brush.Overlay(view.mapping);
  EXPECT_EQ(o.outlineRect, client({20, 10, 40, 30}));
  EXPECT_EQ(o.outlineColor, kWhite);
  // Turns the pen back to its tip; the line and curve checks below are about the brush itself.
  ApplyTabletPacket(pen, 0, 1024, 1023);

  // Line mode during a drag: start to pointer through pixel centres; none after.
  brush.drawingMode = 1;
  // Client (20, 20) is canvas (10, 10), whose centre is at client 2 x 10 + 1 = 21. In the same way
  // (80, 60) gives (81, 61).
  cPoint a{20, 20}, b{80, 60};
  brush.OnLButtonDown(1, a);
  // Copied before the move, because the handler changes b.
  cPoint bUp = b;
  brush.OnMouseMove(1, b);
  o = brush.Overlay(view.mapping);
  EXPECT_FALSE(o.outline);
  ASSERT_EQ(o.line.size(), 2u);
  EXPECT_EQ(o.line[0].x, 21.0f);
  EXPECT_EQ(o.line[0].y, 21.0f);
  EXPECT_EQ(o.line[1].x, 81.0f);
  EXPECT_EQ(o.line[1].y, 61.0f);
  brush.OnLButtonUp(0, bUp);
  EXPECT_TRUE(brush.Overlay(view.mapping).line.empty());

  // A curve with its base line set: a polyline of trunc|P0P3| segments from P0 to P3.
  brush.drawingMode = 2;
  // The handlers turn the point they get into a canvas point: each call gets its own.
  cPoint c0{20, 20}, c3{80, 20}, c3up{80, 20}, c1{40, 60};  // canvas (10, 10) to (40, 10): 30 segments
  brush.OnLButtonDown(1, c0);
  brush.OnMouseMove(1, c3);
  // Before the base line is set, the overlay is the plain line from the press to the pointer.
  o = brush.Overlay(view.mapping);
  ASSERT_EQ(o.line.size(), 2u);
  EXPECT_EQ(o.line[0].x, 21.0f);
  EXPECT_EQ(o.line[0].y, 21.0f);
  EXPECT_EQ(o.line[1].x, 81.0f);
  EXPECT_EQ(o.line[1].y, 21.0f);
  brush.OnLButtonUp(0, c3up);
  ASSERT_EQ(brush.GetCurveState(), 1);
  // No button is held, yet the preview already bends: the pointer at canvas (20, 30) stands in for
  // the control point before the second press.
  brush.OnMouseMove(0, c1);
  o = brush.Overlay(view.mapping);
  // The base line is 30 canvas pixels long, so 30 segments need 31 points, and index 15 is the
  // middle one. Client y grows downwards, so a bend towards the pointer gives a y above 21.
  ASSERT_EQ(o.line.size(), 31u) << o.line.front().x << "," << o.line.front().y << " " << o.line.back().x << "," << o.line.back().y;
  EXPECT_EQ(o.line.front().x, 21.0f);
  EXPECT_EQ(o.line.back().x, 81.0f);
  EXPECT_EQ(o.line.back().y, 21.0f);
  EXPECT_GT(o.line[15].y, 21.0f) << "bent towards the control point";
}

TEST_F(PaintTools, TheCloneMarkerStandsAtTheSourceThenAtThePointerPlusTheOffset) {
  cCloneBrushTool clone;
  SetupBrush(clone, kWhite, 5);
  Use(clone);
  EXPECT_FALSE(clone.Overlay(view.mapping).marker) << "no source yet";
  toolHost.alt = true;
  Drag(clone, {{20, 30}});
  toolHost.alt = false;
  cPoint p{50, 40};
  clone.OnMouseMove(0, p);
  cPaintOverlay o = clone.Overlay(view.mapping);
  EXPECT_TRUE(o.marker);
  EXPECT_EQ(o.markerAt, (cPoint{20, 30})) << "no offset yet: the source point";
  EXPECT_TRUE(o.outline);
  EXPECT_EQ(o.outlineColor, kWhite);
  EXPECT_EQ(o.outlineRect, (cRect{48, 38, 53, 43}));
  // While a painting drag is on, the marker is XOR-drawn by the tool itself.
  std::vector<cPoint> drawn;
  clone.drawMarker = [&](cPoint at) { drawn.push_back(at); };
  cPoint start{60, 30}, next{64, 32}, nextUp{64, 32};
  // This press fixes the offset at (20, 30) - (60, 30) = (-40, 0), so with the pointer at (64, 32)
  // the marker belongs at (24, 32).
  clone.OnLButtonDown(1, start);
  clone.OnMouseMove(1, next);
  o = clone.Overlay(view.mapping);
  EXPECT_FALSE(o.marker);
  EXPECT_FALSE(o.outline);
  ASSERT_EQ(drawn.size(), 2u) << "removed and drawn again around the move";
  EXPECT_EQ(drawn[1], (cPoint{24, 32}));
  // Emptied here, so only what the release invalidates is looked at. One rectangle must cover the
  // whole marker square by itself.
  view.windowInvalid.clear();
  clone.OnLButtonUp(0, nextUp);
  // Whatever the stroke's repaints left of the XOR plus is painted over next.
  bool covered = false;
  for (const cRect& r : view.windowInvalid) covered |= r.left <= 24 - 4 && r.right >= 24 + 6 && r.top <= 32 - 4 && r.bottom >= 32 + 6;
  EXPECT_TRUE(covered) << "the marker's square is invalidated at the release";
  cPoint rest{70, 50};
  clone.OnMouseMove(0, rest);
  EXPECT_EQ(clone.Overlay(view.mapping).markerAt, (cPoint{30, 50})) << "pointer plus (-40, 0)";
  // Alt held: picking again, no marker.
  toolHost.alt = true;
  // Key 18 is Alt. The host's flag is set as well, so the key event and the key state agree.
  clone.OnSysKeyDown(18, 1, 0);
  EXPECT_FALSE(clone.Overlay(view.mapping).marker);
  toolHost.alt = false;
}

TEST_F(PaintTools, TheSprayShowsItsCircleInTheBrushColour) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF445566u, 9);
  // The outline's colour comes from this hooked brush, not from the spray's own settings; only the
  // size, 12, is the spray's.
  PaintToolHooks().brushTool = &brush;
  cSprayTool spray;
  spray.spray.size = 12;
  Use(spray);
  cPoint p{40, 30};
  spray.OnMouseMove(0, p);
  const cPaintOverlay o = spray.Overlay(view.mapping);
  EXPECT_TRUE(o.outline);
  EXPECT_EQ(o.outlineRect, (cRect{34, 24, 46, 36}));
  EXPECT_EQ(o.outlineColor, 0xFF445566u);
}

TEST_F(PaintTools, TwoStrokesAreNotJoined) {
  cBrushTool brush;
  SetupBrush(brush, 0xFF0000FFu, 5);
  Use(brush);
  Drag(brush, Line({10, 10}, {90, 10}, 5));
  Drag(brush, Line({10, 70}, {90, 70}, 5));
  // If the strokes were joined, a line from (90, 10) to (10, 70) would cross x = 50 at y = 40.
  // Samples 3 pixels apart cannot miss a mark 5 pixels high.
  for (int y = 20; y < 60; y += 3) EXPECT_EQ(At("Layer", 50, y), kRed) << y;
}

TEST_F(PaintTools, AStarDragMakesAStar) {
  // The kind must be in the variants before Use, since the activation copies it into the tool from
  // there.
  ToolVariants().shapeKind = 4;
  ToolVariants().cornerCount = 5;
  cShapeTool shape;
  Use(shape);
  doc.Select(background, false, false);
  Drag(shape, {{30, 10}, {50, 40}, {70, 60}});
  EXPECT_EQ(NewestLabel(), "New Star");
}

}  // namespace
}  // namespace EditorTest
