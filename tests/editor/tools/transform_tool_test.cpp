// The transform tool over a real document: the lift, the box drags, what leaving
// the tool bakes into the floating picture and what the history keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_tool.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

constexpr std::uint32_t kShift = 0x4, kControl = 0x8;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;

// A 40 x 40 white layer with a red bar [10, 30) x [10, 20) and the region over the bar.
class TransformTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({40, 40}));
    SetToolHost(&host);
    view.document = &doc;
    view.client = {0, 0, 200, 200};
    tool.SetView(&view);
    tool.SetDocument(&doc);
    auto image = MakeImage(u"Layer", {0, 0, 40, 40}, kWhite);
    for (int y = 10; y < 20; ++y)
      for (int x = 10; x < 30; ++x) image->picture.SetPixel({x, y}, kRed);
    layer = Add(Root(), std::move(image));
    doc.Select(layer, false, false);
    SetRegion({10, 10, 30, 20});
    before = Pixels();
  }
  void TearDown() override {
    ToolVariants().transformReturnId = 0;
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  void SetRegion(cRect r) {
    Painter::cRegionMask& m = doc.GetRegion();
    ASSERT_TRUE(m.CreateFilled(r.right - r.left, r.bottom - r.top, 255));
    m.x = r.left, m.y = r.top, m.empty = false;
  }
  // The current layer's pixels (an edit puts a copy in the layer's place).
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> out;
    auto* now = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
    if (!now) return out;
    for (int y = 0; y < now->picture.height; ++y)
      for (int x = 0; x < now->picture.width; ++x) out.push_back(now->picture.GetPixel(x, y));
    return out;
  }
  void Press(cPoint p, std::uint32_t keys = 1) { tool.OnLButtonDown(keys, p); }
  void Move(cPoint p, std::uint32_t keys = 1) { tool.OnMouseMove(keys, p); }
  void Release(cPoint p, std::uint32_t keys = 0) { tool.OnLButtonUp(keys, p); }
  void Drag(cPoint from, cPoint to, std::uint32_t keys = 1) {
    Press(from, keys);
    Move(to, keys);
    Release(to, keys & ~1u);
  }
  std::size_t Entries() { return doc.GetHistory().GetUndoCount(); }
  std::string NewestLabel() {
    const Pattern::cAction* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }
  cRect Floating() {
    const cRect& p = doc.GetFloatingPlacement();
    return {p.left, p.top, p.left + doc.GetFloatingPicture().width, p.top + doc.GetFloatingPicture().height};
  }
  std::uint32_t FloatingAt(int canvasX, int canvasY) {
    const cRect f = Floating();
    return doc.GetFloatingPicture().GetPixel(canvasX - f.left, canvasY - f.top);
  }

  cFakeToolHost host;
  cFakeToolView view;
  cTransformTool tool;
  cMvImage* layer = nullptr;
  std::vector<std::uint32_t> before;
};

TEST_F(TransformTool, ActivationLiftsTheRegionUnderAnUnturnedBox) {
  tool.Activate();
  EXPECT_EQ(Floating(), cRect(10, 10, 30, 20));
  EXPECT_EQ(FloatingAt(10, 10), kRed);
  EXPECT_EQ(FloatingAt(29, 19), kRed);
  EXPECT_EQ(Pixels()[15 * 40 + 15], 0u) << "the lift cut a hole in the layer";
  EXPECT_EQ(tool.LiveBox().rect, cRect(0, 0, 20, 10));
  EXPECT_EQ(tool.LiveBox().placement.position, (cPoint{20, 15}));
  EXPECT_TRUE(tool.HasPendingAction());
  EXPECT_EQ(Entries(), 0u) << "nothing recorded before the tool is left";
}

TEST_F(TransformTool, TurnedFortyFiveDegreesAndLeftIsOneTransformThatUndoesExactly) {
  tool.Activate();
  // The bottom-right rotation handle sits one metric right and below the corner
  // (30, 20); its anchor is that corner, 26.6 degrees from the centre (20, 15).
  // Moved by (-5, 14) the anchor lies at 75.3 degrees: 48.7 turned, 45 with Shift.
  const cPoint handle{30 + 7, 20 + 7};
  Press(handle);
  Move({handle.x - 5, handle.y + 14}, 1 | kShift);
  Release({handle.x - 5, handle.y + 14});
  EXPECT_NEAR(tool.LiveBox().placement.angle, 3.14159265f / 4, 1e-5f);
  tool.Deactivate();

  ASSERT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Transform");
  // The 20 x 10 bar turned about (20, 15): its corners reach 15 / sqrt(2) = 10.61
  // from the centre on both axes, so the turned bounds are (9.39 .. 30.61, 4.39 .. 25.61).
  const cRect f = Floating();
  EXPECT_GE(f.left, 9);
  EXPECT_LE(f.left, 10);
  EXPECT_GE(f.right, 30);
  EXPECT_LE(f.right, 31);
  EXPECT_GE(f.top, 4);
  EXPECT_LE(f.top, 5);
  EXPECT_GE(f.bottom, 25);
  EXPECT_LE(f.bottom, 26);
  EXPECT_EQ(FloatingAt(20, 15), kRed) << "the centre stays where it was";
  EXPECT_EQ(FloatingAt(f.left, f.top) >> 24, 0u) << "the turned-away corner is transparent";
  EXPECT_EQ(doc.GetRegionMaskAt({20, 15}), 255) << "the region follows the turned picture";
  EXPECT_EQ(doc.GetRegionMaskAt({10, 15}), 0) << "the bar's left end turned away";

  doc.Undo();
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(doc.GetRegionMaskAt({10, 15}), 255) << "the region as it was before the lift";
}

TEST_F(TransformTool, ALeftEdgeDragStretchesFromTheRightEdge) {
  tool.Activate();
  Drag({10, 15}, {0, 15});  // the left edge handle 10 pixels left: 30 wide, right edge kept
  tool.Deactivate();
  const cRect f = Floating();
  EXPECT_GE(f.left, -1);
  EXPECT_LE(f.left, 0);
  EXPECT_GE(f.right, 30);
  EXPECT_LE(f.right, 31);
  EXPECT_EQ(f.top, 10);
  EXPECT_EQ(f.bottom, 20);
  for (int x = 1; x < 29; ++x) EXPECT_EQ(FloatingAt(x, 15), kRed) << x;
}

TEST_F(TransformTool, EscapeInMidDragPutsTheBoxBack) {
  tool.Activate();
  const cTransformBox at = tool.LiveBox();
  Press({20, 15});
  Move({33, 21});
  EXPECT_EQ(tool.LiveBox().placement.position, (cPoint{33, 21}));
  tool.OnKeyDown(27, 1, 0);
  EXPECT_FALSE(tool.IsCaptured());
  EXPECT_EQ(tool.LiveBox().placement.position, at.placement.position);
  EXPECT_EQ(tool.LiveBox().rect, at.rect);
  Release({33, 21});  // after Escape a release changes nothing
  EXPECT_EQ(doc.GetRegionMaskAt({11, 11}), 255);
  tool.Deactivate();
  EXPECT_EQ(Floating(), cRect(10, 10, 30, 20)) << "left untransformed";
}

TEST_F(TransformTool, APressLiftIsRecordedWithTheTransform) {
  // No region: the box covers the canvas; with the floating copy gone, a press
  // inside lifts the area under the box and cuts it out of the layer.
  doc.GetRegion().Release();
  doc.GetRegion().empty = true;
  tool.Activate();
  EXPECT_EQ(tool.LiveBox().rect, cRect(0, 0, 40, 40));
  doc.GetFloatingPicture().Free();
  Press({10, 30});  // inside, clear of the centre and the handles
  EXPECT_EQ(Floating(), cRect(0, 0, 40, 40));
  EXPECT_EQ(Pixels()[15 * 40 + 15], 0u) << "cut";
  Move({15, 30});
  Release({15, 30});
  tool.Deactivate();
  ASSERT_EQ(Entries(), 1u);
  EXPECT_EQ(NewestLabel(), "Transform");
  doc.Undo();
  EXPECT_EQ(Pixels(), before);
}

TEST_F(TransformTool, ControlPressCopiesWithoutCutting) {
  doc.GetRegion().Release();
  doc.GetRegion().empty = true;
  tool.Activate();
  doc.GetFloatingPicture().Free();
  Press({10, 30}, 1 | kControl);
  EXPECT_EQ(Floating(), cRect(0, 0, 40, 40));
  EXPECT_EQ(Pixels(), before);
  Release({10, 30});
}

TEST_F(TransformTool, AnEmptyResultStillRecordsTheLift) {
  tool.Activate();
  // The right edge dragged onto the left one: nothing is left to show.
  Drag({30, 15}, {10, 15});
  EXPECT_EQ(tool.LiveBox().rect.right, tool.LiveBox().rect.left);
  tool.Deactivate();
  ASSERT_EQ(Entries(), 1u) << "the cut pixels stay in the history";
  EXPECT_EQ(NewestLabel(), "Transform");
  EXPECT_EQ(Floating(), cRect(10, 10, 30, 20)) << "the floating picture stays as it was";
  doc.Undo();
  EXPECT_EQ(Pixels(), before);
}

TEST_F(TransformTool, APressAndReleaseWithoutMotionLeavesPixelsAndRegion) {
  // A lasso-like region whose channel is one column wider than its set bytes.
  Painter::cRegionMask& m = doc.GetRegion();
  ASSERT_TRUE(m.CreateFilled(21, 10, 255));
  for (int y = 0; y < 10; ++y) m.Row(y)[20] = 0;
  m.x = 10, m.y = 10, m.empty = false;
  tool.Activate();
  Press({20, 15});
  Release({20, 15});
  for (int y = 9; y <= 20; ++y)
    for (int x = 9; x <= 31; ++x)
      EXPECT_EQ(doc.GetRegionMaskAt({x, y}), (x >= 10 && x < 30 && y >= 10 && y < 20) ? 255 : 0) << x << "," << y;
  tool.Deactivate();
  // Trimmed to the lifted content, every pixel as it was.
  EXPECT_EQ(Floating(), cRect(10, 10, 30, 20));
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 30; ++x) EXPECT_EQ(FloatingAt(x, y), kRed) << x << "," << y;
}

TEST_F(TransformTool, ArrowKeysMoveOrResizeOnlyAFloatingPicture) {
  doc.GetRegion().Release();
  doc.GetRegion().empty = true;
  tool.Activate();
  doc.GetFloatingPicture().Free();
  const cTransformBox at = tool.LiveBox();
  EXPECT_TRUE(tool.OnKeyDown(39, 1, 0));
  EXPECT_EQ(tool.LiveBox().placement.position, at.placement.position) << "nothing floats";

  SetRegion({10, 10, 30, 20});
  cTransformTool lifted;
  lifted.SetView(&view);
  lifted.SetDocument(&doc);
  lifted.Activate();
  host.shift = true;
  lifted.OnKeyDown(39, 1, 0);
  host.shift = false;
  EXPECT_EQ(lifted.LiveBox().placement.position, (cPoint{30, 15}));
  EXPECT_EQ(doc.GetRegionMaskAt({39, 15}), 255) << "the region follows";
  EXPECT_EQ(doc.GetRegionMaskAt({19, 15}), 0);
  host.control = true;
  lifted.OnKeyDown(40, 1, 0);
  host.control = false;
  EXPECT_EQ(lifted.LiveBox().rect, cRect(0, 0, 20, 11)) << "Ctrl resizes";
  // Ten wider (canvas 20..50): the centre mark goes along to the middle, the box stays.
  host.control = host.shift = true;
  lifted.OnKeyDown(39, 1, 0);
  host.control = host.shift = false;
  EXPECT_EQ(lifted.LiveBox().rect, cRect(0, 0, 30, 11));
  EXPECT_EQ(lifted.LiveBox().placement.position.x, 35);
  EXPECT_NEAR(lifted.LiveBox().matrix.Transform(0, 0).x, 20.0f, 1e-3);
  EXPECT_NEAR(lifted.LiveBox().matrix.Transform(0, 0).y, 10.0f, 1e-3);
  lifted.Deactivate();
}

TEST_F(TransformTool, EnterGoesBackToTheToolBefore) {
  tool.Activate();
  ToolVariants().transformReturnId = ID_TOOL_REGION;
  EXPECT_TRUE(tool.OnKeyDown(13, 1, 0));
  ToolVariants().transformReturnId = 0;
  EXPECT_TRUE(tool.OnKeyDown(13, 1, 0));
  EXPECT_EQ(host.changes, (std::vector<std::int32_t>{ID_TOOL_REGION, ID_TOOL_SELECT}));
  EXPECT_EQ(tool.GetReturnToolId(), ID_TOOL_SELECT);
  tool.Deactivate();
}

TEST_F(TransformTool, CursorsByHandle) {
  tool.Activate();  // box (10, 10)-(30, 20), metric 7
  struct {
    cPoint at;
    std::int32_t cursor;
  } rows[] = {
      {{15, 12}, 32646},  // inside: four-headed arrow
      {{10, 15}, 32644},  // left edge: west-east
      {{20, 20}, 32645},  // bottom edge: north-south
      {{10, 10}, 32642},  // top-left corner
      {{30, 10}, 32643},  // top-right corner
      {{37, 27}, 1738},   // bottom-right rotation handle
      {{1, 35}, 32512},   // nothing: the arrow
  };
  for (const auto& row : rows) {
    view.cursor = row.at;
    tool.OnSetCursor(nullptr, 0, 0);
    EXPECT_EQ(host.cursor, row.cursor) << row.at.x << "," << row.at.y;
  }
  tool.Deactivate();
}

}  // namespace
}  // namespace EditorTest
