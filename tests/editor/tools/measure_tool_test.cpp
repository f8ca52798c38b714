// The measure tool over a real 100 x 80 document: the ruler's length and angle,
// which end a press grabs, Shift on a dragged end, and the dropper's colour
// under the pointer going to the current colour, the background colour or the
// gradation stop, its tip and its way back to the calling tool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/measure_tool.h"
#include "raster/picture.h"

namespace EditorTest {
namespace {

constexpr std::uint32_t kButton = 0x1, kControl = 0x8;
constexpr std::int32_t kGradationFill = 1222, kBrush = 1207;

class MeasureTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetToolHost(&keys);
    view.document = &doc;
    view.client = {0, 0, 120, 90};
    tool.SetView(&view);
    tool.SetDocument(&doc);
    cMeasureToolHooks& h = MeasureToolHooks();
    h.setCurrentColor = [this](std::uint32_t c, bool background) {
      log.push_back((background ? "background " : "current ") + Hex(c));
    };
    h.setGradationStopColor = [this](std::uint32_t c) { log.push_back("stop " + Hex(c)); };
    h.selectTool = [this](std::int32_t id) { log.push_back("select " + std::to_string(id)); };
    h.pushRecentPickedColor = [this](std::uint32_t c) { log.push_back("recent " + Hex(c)); };
    h.updateRulerValues = [this](const cRulerValues& v) { shown = v; };
    h.showColorTip = [this](bool show) { tipShown = show; };
    h.colorTipVisible = [this] { return tipShown; };
    h.moveColorTip = [this](cPoint p) { tipAt = p; };
  }
  void TearDown() override {
    MeasureToolHooks() = {};
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  static std::string Hex(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", c);
    return text;
  }
  void Drag(cPoint from, cPoint to, std::uint32_t keysAtRelease = 0) {
    tool.OnLButtonDown(kButton, from);
    tool.OnMouseMove(kButton, to);
    tool.OnLButtonUp(keysAtRelease, to);
  }
  void Paint(cPoint at, std::uint32_t argb) {
    Painter::cPicture& canvas = Scene().composite;
    std::uint8_t* p = canvas.PixelAt(at.x, at.y);
    p[0] = std::uint8_t(argb), p[1] = std::uint8_t(argb >> 8), p[2] = std::uint8_t(argb >> 16),
    p[3] = std::uint8_t(argb >> 24);
  }
  cFakeToolHost keys;
  cFakeToolView view;
  cMeasureTool tool;
  std::vector<std::string> log;
  cRulerValues shown;
  bool tipShown = false;
  cPoint tipAt{-1, -1};
};

TEST_F(MeasureTool, RulerReadsLengthAndAngleOfTheDrawnLine) {
  tool.SetMode(cMeasureTool::kModeRuler);
  tool.Activate();
  struct {
    cPoint from, to;
    float angle, length;
  } cases[] = {
      {{10, 50}, {10, 20}, 90.0f, 30.0f},      // straight up
      {{10, 50}, {0, 50}, -180.0f, 10.0f},     // straight to the left
      {{20, 20}, {50, 20}, 0.0f, 30.0f},       // to the right
      {{10, 10}, {10, 30}, -90.0f, 20.0f},     // straight down
      {{0, 40}, {30, 0}, 53.130102f, 50.0f},   // 3-4-5 rising to the right
      {{40, 40}, {20, 60}, -135.0f, 28.284271f},
  };
  for (const auto& c : cases) {
    tool.ClearRuler();
    Drag(c.from, c.to);
    SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    EXPECT_NEAR(tool.GetAngle(), c.angle, 1e-4);
    EXPECT_NEAR(tool.GetLength(), c.length, 1e-4);
    EXPECT_EQ(shown.start, c.from);
    EXPECT_EQ(shown.end, c.to);
    EXPECT_NEAR(shown.angle, c.angle, 1e-4);
  }
}

TEST_F(MeasureTool, PressNearAnEndGrabsItStartFirst) {
  tool.SetMode(cMeasureTool::kModeRuler);
  tool.Activate();
  // At 2x the ends lie 10 view pixels apart: a press between them is near both.
  view.mapping.denominatorX = view.mapping.denominatorY = 2;
  Drag({100, 80}, {110, 80});  // scene (50, 40) to (55, 40)
  struct {
    cPoint scene;
    std::int32_t expected;
  } cases[] = {
      {{50, 40}, 1}, {{52, 40}, 1},  // near both: the start
      {{45, 35}, 1},                 // 10 view pixels left and above: still inside
      {{57, 40}, 2},                 // near the end only
      {{60, 40}, 0},                 // 10 view pixels right of the end: outside
      {{55, 45}, 0},                 // 10 view pixels below: outside
  };
  for (const auto& c : cases) EXPECT_EQ(tool.HitTestRulerEnd(c.scene), c.expected) << c.scene.x << "," << c.scene.y;

  // Dragging the grabbed start keeps the end where it was.
  cPoint press{100, 80}, to{100, 20};  // client points of scene (50, 40) and (50, 10)
  tool.OnLButtonDown(kButton, press);
  EXPECT_EQ(tool.GetDraggedEnd(), 1);
  tool.OnMouseMove(kButton, to);
  tool.OnLButtonUp(0, to);
  EXPECT_EQ(tool.GetStart(), (cPoint{50, 10}));
  EXPECT_EQ(tool.GetEnd(), (cPoint{55, 40}));
}

TEST_F(MeasureTool, ShiftKeepsTheDraggedEndOnAnAxisOrDiagonal) {
  tool.SetMode(cMeasureTool::kModeRuler);
  tool.Activate();
  keys.shift = true;
  struct {
    cPoint to, expected;
  } cases[] = {{{40, 13}, {40, 10}}, {{12, 50}, {10, 50}}, {{38, 41}, {41, 41}}};
  for (const auto& c : cases) {
    tool.ClearRuler();
    Drag({10, 10}, c.to);
    EXPECT_EQ(tool.GetEnd(), c.expected) << c.to.x << "," << c.to.y;
  }
}

TEST_F(MeasureTool, ClearRulerForgetsTheLine) {
  tool.SetMode(cMeasureTool::kModeRuler);
  tool.Activate();
  Drag({10, 50}, {10, 20});
  view.windowInvalid.clear();
  tool.ClearRuler();
  EXPECT_EQ(tool.GetStart(), (cPoint{0, 0}));
  EXPECT_EQ(tool.GetEnd(), (cPoint{0, 0}));
  EXPECT_EQ(tool.GetAngle(), 0.0f);
  EXPECT_EQ(tool.GetLength(), 0.0f);
  EXPECT_FALSE(view.windowInvalid.empty());  // where the line was
}

TEST_F(MeasureTool, DropperPicksTheCanvasColourWhiteOutside) {
  tool.SetMode(cMeasureTool::kModeDropper);
  Paint({30, 20}, 0x80336699u);
  EXPECT_EQ(tool.ColorAt({30, 20}), 0x80336699u);
  EXPECT_EQ(tool.ColorAt({-1, 20}), 0xFFFFFFFFu);
  EXPECT_EQ(tool.ColorAt({100, 20}), 0xFFFFFFFFu);
  EXPECT_EQ(tool.ColorAt({30, 80}), 0xFFFFFFFFu);

  Drag({30, 20}, {30, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"current 80336699", "current 80336699"}));
  log.clear();
  Drag({30, 20}, {150, 20}, kControl);  // released outside with Ctrl
  EXPECT_EQ(log, (std::vector<std::string>{"current 80336699", "background FFFFFFFF"}));
}

TEST_F(MeasureTool, DropperGoesBackToTheCallingTool) {
  tool.SetMode(cMeasureTool::kModeDropper);
  Paint({5, 5}, 0xFF112233u);
  tool.SetReturnToolId(kBrush);
  Drag({5, 5}, {5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"current FF112233", "current FF112233", "select 1207"}));

  // Called from the gradation fill tool the press sets the editor's stop.
  log.clear();
  tool.SetReturnToolId(kGradationFill);
  Drag({5, 5}, {5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"stop FF112233", "current FF112233", "select 1222"}));

  // Escape returns as well; without a calling tool it goes to the select tool.
  log.clear();
  EXPECT_TRUE(tool.OnKeyDown(27, 1, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"select 1222"}));
  tool.SetReturnToolId(0);
  EXPECT_TRUE(tool.OnKeyDown(27, 1, 0));
  EXPECT_EQ(keys.log, (std::vector<std::string>{"change 1238", "update ui"}));
}

TEST_F(MeasureTool, PressPushesThePreviewColourToTheRecentColours) {
  tool.SetMode(cMeasureTool::kModeDropper);
  MeasureToolHooks().previewColor = [](std::uint32_t& c) {
    c = 0xFF0000FFu;
    return true;
  };
  cPoint p{1, 1};
  tool.OnLButtonDown(kButton, p);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "recent FF0000FF");
}

TEST_F(MeasureTool, TipFollowsTheDropperAndHidesOutsideTheView) {
  tool.SetMode(cMeasureTool::kModeDropper);
  view.screenOffset = {300, 200};
  view.cursor = {10, 40};
  tool.Activate();
  EXPECT_EQ(view.timers, (std::vector<int>{56200}));
  EXPECT_EQ(tipAt, (cPoint{326, 208}));  // the cursor's screen point + (16, -32)
  EXPECT_FALSE(tipShown);                // until the pointer moves
  cPoint p{20, 30};
  tool.OnMouseMove(0, p);
  EXPECT_TRUE(tipShown);
  EXPECT_EQ(tipAt, (cPoint{336, 198}));

  EXPECT_TRUE(tool.OnTimer(56));  // still inside
  EXPECT_TRUE(tipShown);
  view.cursor = {120, 40};  // just right of the client area
  EXPECT_TRUE(tool.OnTimer(56));
  EXPECT_FALSE(tipShown);
  EXPECT_FALSE(tool.OnTimer(57));

  tool.Deactivate();
  EXPECT_EQ(view.killed, (std::vector<int>{56}));
  EXPECT_FALSE(tool.IsTimerRunning());
}

TEST_F(MeasureTool, CursorAndAltRelease) {
  tool.SetMode(cMeasureTool::kModeDropper);
  tool.OnSetCursor(nullptr, 1, 0x200);
  EXPECT_EQ(keys.cursor, 1518);
  tool.SetMode(cMeasureTool::kModeRuler);
  tool.OnSetCursor(nullptr, 1, 0x200);
  EXPECT_EQ(keys.cursor, 32515);
  EXPECT_TRUE(tool.OnSysKeyUp(18, 1, 0));
}

}  // namespace
}  // namespace EditorTest
