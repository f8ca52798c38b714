// The crop tool over a real 40 x 20 document at 1:1: the rectangle a drag
// makes with and without a kept ratio, the canvas as its limit, the shade,
// frame and thirds it draws, its menu and the crop it applies; the batch crop
// tool's rectangle in the job.
#include <gtest/gtest.h>

#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/fake_tool_env.h"
#include "raster/picture.h"

namespace EditorTest {
namespace {

// Drives the crop tool with direct mouse, key and menu calls and compares the rectangles it ends
// up with. A drag or an arrow key changes the box; GetBoxBounds returns it as it stands,
// GetCropRect only its part on the canvas, and Enter or a double click turns that into one undo
// step. Modifier keys reach the tool in two ways: as flags on mouse calls, and through the fake
// host for key presses. The batch fixture reuses the same setup but keeps the rectangle in a job.
constexpr std::uint32_t kButton = 0x1, kShift = 0x4, kControl = 0x8;

// Records the menu instead of showing it. The items are copied because the tool passes only a
// pointer and a count.
class cMenuCropTool : public cCropTool {
 public:
  void PopUpMenu(const std::int32_t* items, std::int32_t count, cPoint at) override {
    menu.assign(items, items + count);
    menuAt = at;
  }
  std::vector<std::int32_t> menu;
  cPoint menuAt{-7, -7};
};

// A job in memory. Storing a rectangle and showing it are kept apart, so a test can check that a
// drag did both.
class cJob : public cBatchCropJob {
 public:
  cRect GetCropRect() const override { return rect; }
  void SetCropRect(const cRect& r) override { rect = r; }
  void ShowCropRect(const cRect& r) override { shown.push_back(r); }
  cRect rect{4, 2, 14, 12};
  std::vector<cRect> shown;
};

std::string Str(const cRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

class CropTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({40, 20}));
    SetToolHost(&keys);
    view.document = &doc;
    // Larger than the 40 x 20 canvas, which leaves room to point beside it; its centre (30, 20) is
    // used by the menu test.
    view.client = {0, 0, 60, 40};
    tool.SetView(&view);
    tool.SetDocument(&doc);
    tool.Activate();
  }
  void TearDown() override {
    // A hook may hold a lambda that refers to a test's local variables, which are gone by now. The
    // job and the host are fixture members about to be destroyed, so they are unhooked here too.
    CropToolHooks() = {};
    SetBatchCropJob(nullptr);
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  // The parameter hides the fixture's keys member: it sets mouse flags only and leaves the fake
  // keyboard alone. The release carries no button flag, as the button is already up.
  void Drag(cCropTool& t, cPoint from, cPoint to, std::uint32_t keys = 0) {
    t.OnLButtonDown(kButton | keys, from);
    t.OnMouseMove(kButton | keys, to);
    t.OnLButtonUp(keys, to);
  }
  cFakeToolHost keys;
  cFakeToolView view;
  cMenuCropTool tool;
};

TEST_F(CropTool, NewRectangleKeepsTheChosenRatio) {
  // A ratio of 0, 0 is free and -1, -1 takes the canvas's. With 2:1 a drag 20 wide gets height 10,
  // so the bottom is 3 + 10 = 13. The expected text is compared for the free drag only; the other
  // rows check the proportion.
  struct {
    cPoint ratio;
    std::uint32_t keys;
    cPoint to;
    const char* expected;
  } cases[] = {
      {{0, 0}, 0, {22, 7}, "2,3,22,7"},         // free: as dragged
      {{0, 0}, kShift, {22, 7}, "2,3,22,23"},   // free with Shift: square (grown from the longer side)
      {{-1, -1}, 0, {22, 7}, "2,3,22,13"},      // the canvas's 2:1 without Shift
      {{3, 1}, 0, {14, 20}, "2,3,14,7"},        // a fixed 3:1
  };
  for (const auto& c : cases) {
    tool.m_fixedRatio = c.ratio;
    // Emptied so that the drag starts a new rectangle and does not take hold of the last one.
    tool.SetCropRect({});
    Drag(tool, {2, 3}, c.to, c.keys);
    const cRect box = tool.GetBoxBounds();
    const std::int32_t w = box.right - box.left, h = box.bottom - box.top;
    if (c.ratio.x == -1) EXPECT_EQ(w, 2 * h) << Str(box);
    else if (c.ratio.x == 3) EXPECT_EQ(w, 3 * h) << Str(box);
    else if (c.keys & kShift) EXPECT_EQ(w, h) << Str(box);
    else EXPECT_EQ(Str(box), c.expected);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
  }
}

TEST_F(CropTool, CanvasLimitsTheRectangle) {
  // Free past the right and bottom edges: the box goes on, the crop rectangle stops.
  Drag(tool, {30, 10}, {55, 35});
  EXPECT_EQ(Str(tool.GetBoxBounds()), "30,10,55,35");
  EXPECT_EQ(Str(tool.GetCropRect()), "30,10,40,20");
  // With a kept ratio the box itself stops at the canvas.
  tool.m_fixedRatio = {1, 1};
  tool.SetCropRect({});
  Drag(tool, {30, 10}, {55, 35});
  const cRect kept = tool.GetBoxBounds();
  EXPECT_LE(kept.right, 40);
  EXPECT_LE(kept.bottom, 20);
  // A move of the whole rectangle stops at all four edges.
  tool.m_fixedRatio = {0, 0};
  // Each move starts inside a 10 x 10 box and keeps its size. Dragging far right and down stops at
  // left 40 - 10 = 30 and top 20 - 10 = 10.
  struct {
    cPoint to;
    const char* expected;
  } moves[] = {{{-90, -90}, "0,0,10,10"}, {{190, 190}, "30,10,40,20"}, {{-90, 190}, "0,10,10,20"}};
  for (const auto& m : moves) {
    tool.SetCropRect({10, 5, 20, 15});
    Drag(tool, {15, 10}, m.to);
    EXPECT_EQ(Str(tool.GetBoxBounds()), m.expected);
  }
  // A rectangle wholly off the canvas is no crop at all.
  tool.SetCropRect({45, 25, 50, 30});
  EXPECT_EQ(Str(tool.GetCropRect()), "0,0,0,0");
}

TEST_F(CropTool, ArrowsStayOnTheCanvasAndCtrlResizes) {
  tool.SetCropRect({0, 0, 10, 10});
  tool.OnKeyDown(37, 1, 0);  // left at the left edge
  tool.OnKeyDown(38, 1, 0);  // up at the top edge
  EXPECT_EQ(Str(tool.GetBoxBounds()), "0,0,10,10");
  keys.shift = true;
  // Three steps of ten bring the left edge to 30, where the right edge meets the canvas at 40; the
  // last two change nothing.
  for (int i = 0; i < 5; ++i) tool.OnKeyDown(39, 1, 0);
  EXPECT_EQ(Str(tool.GetBoxBounds()), "30,0,40,10") << "ten at a time, never past the right edge";
  keys.shift = false;
  keys.control = true;
  tool.OnKeyDown(40, 1, 0);
  EXPECT_EQ(Str(tool.GetBoxBounds()), "30,0,40,11") << "Ctrl moves the bottom edge";
}

TEST_F(CropTool, ClickWithoutDragLeavesNoCropAndNoMenu) {
  Drag(tool, {5, 5}, {5, 5});
  EXPECT_EQ(Str(tool.GetCropRect()), "0,0,0,0");
  tool.OnContextMenu(nullptr, {-1, -1});
  EXPECT_TRUE(tool.menu.empty());
  tool.OnKeyDown(13, 1, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u) << "Enter crops nothing";

  Drag(tool, {5, 5}, {15, 10});
  view.screenOffset = {100, 200};
  tool.OnContextMenu(nullptr, {-1, -1});
  EXPECT_EQ(tool.menu, (std::vector<std::int32_t>{41293, 41299, 41110}));
  // The client centre (30, 20) plus the screen offset (100, 200) gives (130, 220).
  EXPECT_EQ(tool.menuAt, (cPoint{130, 220})) << "a keyboard request: the view's centre on the screen";
}

TEST_F(CropTool, EnterCropsAndUndoBringsTheBoxBack) {
  std::vector<cRect> shown;
  CropToolHooks().updateValues = [&](const cRect& r) { shown.push_back(r); };
  Drag(tool, {4, 2}, {24, 12});
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Str(shown.back()), "4,2,24,12") << "the page follows the rectangle";
  tool.OnKeyDown(13, 1, 0);
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()), "Crop");
  EXPECT_EQ(doc.GetScene().width, 20);
  EXPECT_EQ(doc.GetScene().height, 10);
  EXPECT_EQ(Str(tool.GetCropRect()), "0,0,0,0") << "the box empties after the crop";
  doc.Undo();
  EXPECT_EQ(doc.GetScene().width, 40);
  // This reads the base fixture's host, not the fake tool host in keys.
  EXPECT_EQ(Str(host.cropRect), "4,2,24,12") << "undo puts the box back through the host";
}

TEST_F(CropTool, DoubleClickAppliesOnlyInside) {
  Drag(tool, {4, 2}, {24, 12});
  // The rectangle ends at 24, 12 exclusive, so that corner is already outside and (23, 11) is the
  // last pixel inside.
  cPoint outside{30, 15}, edge{24, 12}, inside{23, 11};
  tool.OnLButtonDblClk(kButton, outside);
  tool.OnLButtonDblClk(kButton, edge);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u) << "right and bottom lie outside";
  tool.OnLButtonDblClk(kButton, inside);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
}

TEST_F(CropTool, CursorFollowsTheHandleUnderThePointer) {
  tool.SetCropRect({10, 5, 30, 15});
  struct {
    cPoint at;
    std::int32_t cursor;
  } cases[] = {{{20, 10}, 32646}, {{30, 15}, 32642}, {{10, 15}, 32643}, {{30, 10}, 32644},
               {{20, 5}, 32645},  {{50, 35}, kCursorCrop}};
  for (const auto& c : cases) {
    // The tool takes the pointer position from the view, so it has to be set before the call.
    view.cursor = c.at;
    tool.OnSetCursor(nullptr, 1, 0);
    EXPECT_EQ(keys.cursor, c.cursor) << c.at.x << "," << c.at.y;
  }
}

TEST_F(CropTool, ShadeFrameAndThirdsFollowTheText) {
  // Canvas 40 x 20 at 1:1 in a 44 x 24 buffer of grey 200; crop (2, 2)-(8, 6).
  CropToolHooks().shadeOpacity = [] { return std::uint8_t(128); };
  tool.m_shadeColor = 0xFF0000FFu;
  tool.SetCropRect({2, 2, 8, 6});
  Painter::cPicture buffer;
  ASSERT_TRUE(buffer.Create32(44, 24));
  buffer.Fill(0xFFC8C8C8u);
  tool.DrawInScene(buffer, {0, 0, 44, 24});
  // Shade at opacity 128 over grey 200, truncated: blue is (25400 + 32640) / 255 = 227. Green is
  // 25400 / 255 = 99, and red equals it because the shade colour has neither.
  const std::uint8_t shadeB = std::uint8_t((200 * 127 + 255 * 128) / 255), shadeG = std::uint8_t(200 * 127 / 255);
  auto at = [&](int x, int y) { return buffer.GetPixel(x, y); };
  const std::uint32_t grey = 0xFFC8C8C8u, white = 0xFFFFFFFFu, thirds = 0xFF888888u;
  const std::uint32_t shade = 0xFF000000u | std::uint32_t(shadeG) << 16 | std::uint32_t(shadeG) << 8 | shadeB;
  EXPECT_EQ(at(0, 0), shade);
  EXPECT_EQ(at(39, 19), shade);
  EXPECT_EQ(at(1, 4), shade) << "left of the rectangle";
  EXPECT_EQ(at(9, 4), shade) << "right of the frame's column";
  EXPECT_EQ(at(40, 5), grey) << "never beyond the canvas";
  EXPECT_EQ(at(5, 23), grey);
  EXPECT_EQ(at(3, 2), white) << "top row";
  EXPECT_EQ(at(3, 6), white) << "bottom row, just outside";
  EXPECT_EQ(at(8, 5), white) << "right column, just outside";
  EXPECT_EQ(at(2, 5), white) << "left column";
  // Thirds: h = 4 gives rows 3 and 4, w = 6 columns 4 and 6.
  EXPECT_EQ(at(3, 3), thirds);
  EXPECT_EQ(at(7, 4), thirds);
  EXPECT_EQ(at(4, 5), thirds);
  EXPECT_EQ(at(6, 5), thirds);
  EXPECT_EQ(at(3, 5), grey) << "inside, away from the lines";
  EXPECT_EQ(at(5, 5), grey);
  // Only inside the drawing clip.
  buffer.Fill(0xFFC8C8C8u);
  // The clip starts at column 20, so (0, 0) keeps the fresh grey while (25, 0) is shaded.
  tool.DrawInScene(buffer, {20, 0, 44, 24});
  EXPECT_EQ(at(0, 0), grey);
  EXPECT_EQ(at(25, 0), shade);
  // An empty rectangle shades nothing.
  buffer.Fill(0xFFC8C8C8u);
  tool.SetCropRect({});
  tool.DrawInScene(buffer, {0, 0, 44, 24});
  EXPECT_EQ(at(0, 0), grey);
}

TEST_F(CropTool, LeavingTheToolEmptiesTheRectangleAndItsPage) {
  std::vector<cRect> shown;
  CropToolHooks().updateValues = [&](const cRect& r) { shown.push_back(r); };
  tool.SetCropRect({1, 1, 5, 5});
  tool.ResetCropRect();
  EXPECT_EQ(Str(tool.GetCropRect()), "0,0,0,0");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Str(shown.back()), "0,0,0,0");
}

TEST_F(CropTool, ActivationKeepsTheBoxOrFitsTheRegion) {
  tool.SetCropRect({6, 4, 16, 14});
  tool.Deactivate();
  tool.Activate();
  EXPECT_EQ(Str(tool.GetCropRect()), "6,4,16,14") << "the box shows again where it was";
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(7, 3, 255));
  // The 7 x 3 mask placed at (20, 9) ends at 20 + 7 = 27 and 9 + 3 = 12. It takes precedence over
  // the box left from before.
  region.x = 20, region.y = 9, region.empty = false;
  tool.Activate();
  EXPECT_EQ(Str(tool.GetCropRect()), "20,9,27,12");
}

// The base setup runs first and the base teardown also unhooks the job. The batch tool is not
// activated here, because activation is what loads the job's rectangle and the test checks that.
class BatchCropTool : public CropTool {
 protected:
  void SetUp() override {
    CropTool::SetUp();
    SetBatchCropJob(&job);
    batch.SetView(&view);
    batch.SetDocument(&doc);
  }
  cJob job;
  cBatchCropTool batch;
};

TEST_F(BatchCropTool, JobHoldsTheRectangleAndEscapeClearsIt) {
  batch.Activate();
  EXPECT_EQ(Str(batch.GetCropRect()), "4,2,14,12") << "the job's rectangle on activation";
  EXPECT_EQ(batch.GetCommandId(), 33253);
  // The press lies outside the job's rectangle, which ends at 14, 12, so a new one is drawn.
  Drag(batch, {20, 5}, {30, 15});
  EXPECT_EQ(Str(job.rect), "20,5,30,15");
  ASSERT_FALSE(job.shown.empty());
  EXPECT_EQ(Str(job.shown.back()), "20,5,30,15");
  EXPECT_FALSE(batch.OnKeyDown(13, 1, 0)) << "Enter is not the batch tool's";
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_TRUE(batch.OnKeyDown(27, 1, 0));
  EXPECT_EQ(Str(job.rect), "0,0,0,0");
  EXPECT_EQ(Str(batch.GetCropRect()), "0,0,0,0");
}

}  // namespace
}  // namespace EditorTest
