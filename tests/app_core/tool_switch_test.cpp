// The frame's tool switch over recording tools: the map, variants and their
// memories, the transform guard, the pointer state, colours by slot and quick mask,
// brush keys, the tools' view and the Shift+letter cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainframe/core/tool_switch.h"
#include "editor/doc_fixture.h"
#include "editor/tools/tool.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace EditorTest {
namespace {

// Points to the log of the running fixture, because the tools and the frame hold no reference to
// it. It is null outside SetUp and TearDown, and then Note drops its line.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& line) {
  if (g_log) g_log->push_back(line);
}

// The kind's number is the index, so the names must stand in the order of ToolKind. There is no
// range check: a new kind needs its name at the same position.
const char* KindName(ToolKind kind) {
  static const char* names[] = {"select", "transform", "region", "crop", "text", "brush", "eraser", "clone",
                                "enhance", "restore", "spray", "path", "shape", "flood", "gradation", "zoom",
                                "measure", "filter", "style", "batch-view", "batch-crop", "batch-select",
                                "hand", "browse"};
  return names[std::size_t(kind)];
}

// A tool that notes its activation and holds the colour, brush and blend mode the
// frame gives it.
class cRecordingTool : public cTool, public cToolFrameHooks {
 public:
  explicit cRecordingTool(ToolKind kind) : kind(kind) {}
  // The base class runs first and the line is noted afterwards. The log therefore keeps the order
  // in which the switch called the tools.
  void Activate() override {
    cTool::Activate();
    Note(std::string("activate ") + KindName(kind));
  }
  void Deactivate() override {
    cTool::Deactivate();
    Note(std::string("deactivate ") + KindName(kind));
  }
  // Answers true for every kind, so any tool here has a colour to report, even one such as the
  // zoom tool.
  bool GetToolColor(bool stroke, std::uint32_t& argb) const override {
    argb = stroke ? strokeColor : color;
    return true;
  }
  void SetToolColor(std::uint32_t argb, bool stroke) override { (stroke ? strokeColor : color) = argb; }
  // Notes the call without changing the tool's own colours. The colour is written in decimal: 5
  // with record set gives "recolour select 5 recorded".
  void RecolorSelection(std::uint32_t argb, bool record, const void*, bool) override {
    Note(std::string("recolour ") + KindName(kind) + " " + std::to_string(argb) + (record ? " recorded" : ""));
  }
  void SetBlendMode(std::int32_t mode) override { blendMode = mode; }
  bool GetBrushShape(std::int32_t& s, std::int32_t& soft) const override {
    s = size;
    soft = softness;
    return true;
  }
  // Stores both numbers unclamped, so the limits the brush key test finds must have been applied
  // before this call.
  void SetBrushShape(std::int32_t s, std::int32_t soft) override {
    size = s;
    softness = soft;
  }
  bool IsSelectFamily() const override { return kind == ToolKind::Select || kind == ToolKind::Path; }

  ToolKind kind;
  // Tests count from these start values: an eraser of size 10 less 5 is 5, and a spray softness of
  // 50 less 60 must stop at 0.
  std::uint32_t color = 0xFF000000u, strokeColor = 0xFF000000u;
  std::int32_t blendMode = 0, size = 10, softness = 50;
};

// Notes the three calls a switch makes on the frame, so their place among the tools' lines can be
// checked. The two flags are read at each question, so a test can flip them between calls.
class cRecordingFrame : public cToolSwitchFrame {
 public:
  void InvalidateActiveView() override { Note("invalidate view"); }
  void ToolSwitched() override { Note("tool bar, states, broadcast"); }
  void FocusMainWindow() override { Note("focus"); }
  bool ActiveDocumentInQuickMask() override { return quickMask; }
  bool ActiveViewIsScene() override { return scene; }
  bool quickMask = false, scene = true;
};

// A view with fixed answers; its document pointer is the one thing a test sets. The document is
// not owned and stays null until assigned, and tests tell views apart by address.
class cView : public cToolView {
 public:
  cMvDoc* GetToolDocument() override { return document; }
  cCoordMapping GetToolMapping() const override { return {}; }
  cRect GetToolClientRect() override { return {0, 0, 200, 100}; }
  cPoint GetToolWindowSize() override { return {200, 100}; }
  cPoint GetToolCursorPos() override { return {}; }
  cPoint ClientToScreenPoint(cPoint p) override { return p; }
  void InvalidateToolWindow(const cRect*, bool) override {}
  void UpdateToolWindow() override {}
  void InvalidateScene(const cRect&) override {}
  bool GetToolBar(bool, std::int32_t&, std::int32_t&, std::int32_t&) override { return false; }
  void ToolScroll(bool, std::uint32_t, std::int32_t) override {}
  void SetToolTimer(std::uint32_t, std::uint32_t) override {}
  void KillToolTimer(std::uint32_t) override {}
  cMvDoc* document = nullptr;
};

// Sets up the state that lives outside the fixture (log pointer, variants, colour record, tool
// makers) before each test and undoes it afterwards, so that no test sees another's. The switch is
// built on first use through Switch().
class ToolSwitch : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    g_log = &log;
    ToolVariants() = {};
    SetToolColorsRecord(&colors);
    // Every kind gets a maker, which Tool() relies on for its cast. The number is captured by copy
    // because the loop variable is gone when the tools are made.
    for (std::int32_t k = 0; k < std::int32_t(ToolKind::Count); ++k)
      RegisterToolMaker(ToolKind(k), [k] { return std::make_unique<cRecordingTool>(ToolKind(k)); });
    view.document = &doc;
  }
  // The registered colour record and the log are members of this fixture, so both global pointers
  // must be cleared before it dies. The tools are destroyed later still, with the members, when
  // Note already drops its lines.
  void TearDown() override {
    ClearToolMakers();
    SetToolColorsRecord(nullptr);
    ToolVariants() = {};
    g_log = nullptr;
    DocFixture::TearDown();
  }
  // Builds the switch at the first call, so a test can change the makers beforehand. After
  // tools.reset() the next call builds a new one, and references taken from the old switch or its
  // tools are dead.
  cToolSwitch& Switch() {
    if (!tools) {
      tools = std::make_unique<cToolSwitch>(frame, panels);
      tools->MakeTools();
    }
    return *tools;
  }
  // The cast holds because the makers of SetUp produce nothing but recording tools. The result is
  // dereferenced unchecked, so don't ask for a kind whose maker was removed.
  cRecordingTool& Tool(ToolKind kind) { return *static_cast<cRecordingTool*>(Switch().GetTool(kind)); }
  // Gives the global record itself, not a copy, so a read after a command sees what the command
  // wrote.
  cToolVariants& V() { return ToolVariants(); }

  std::vector<std::string> log;
  cRecordingFrame frame;
  cToolPanels panels;
  cToolColors colors;
  cView view;
  // Declared last so that it is destroyed first: the switch is built on frame and panels, and its
  // tools may still point to view.
  std::unique_ptr<cToolSwitch> tools;
};

TEST_F(ToolSwitch, TheMapLeadsEachKeyToItsToolAndAMissingToolHasNoEntry) {
  // Must come before the first Switch(), since the tools are made there.
  RegisterToolMaker(ToolKind::Zoom, nullptr);
  cToolSwitch& s = Switch();
  EXPECT_EQ(s.Map().size(), 34u) << "35 entries less the zoom tool's";
  struct {
    std::int32_t key;
    ToolKind kind;
  } rows[] = {{ID_TOOL_BROWSE, ToolKind::Select},   {ID_TOOL_CLIPS, ToolKind::Select},
              {ID_TOOL_REGION_POLYGON, ToolKind::Region}, {ID_TOOL_LINE, ToolKind::Path},
              {ID_TOOL_PATH, ToolKind::Path},       {ID_TOOL_ARROW, ToolKind::Shape},
              {ID_FILTER_LIST, ToolKind::Filter},   {33252, ToolKind::View},
              {33256, ToolKind::BatchSelect}};
  // Compares addresses: several keys share one tool object, as with browse and clips, which both
  // lead to the select tool.
  for (const auto& row : rows) EXPECT_EQ(s.Find(row.key), s.GetTool(row.kind)) << row.key;
  // A new switch already has a tool object but no chosen key, hence the select tool together with
  // the id -1.
  EXPECT_EQ(s.Current(), s.GetTool(ToolKind::Select));
  EXPECT_EQ(s.CurrentId(), -1);

  s.SelectTool(ID_TOOL_ZOOM, false);
  EXPECT_EQ(s.CurrentId(), -1) << "nothing switches to a missing tool";
  // Both silence and a repaint request are accepted. A last line from an activation or from the
  // frame's tool bar would mean that a switch took place.
  EXPECT_TRUE(log.empty() || log.back() == "invalidate view");
  EXPECT_FALSE(s.CanSelect(ID_TOOL_ZOOM));
  EXPECT_TRUE(s.CanSelect(ID_TOOL_REGION_RECT));
  EXPECT_FALSE(s.CanSelect(ID_TOOL_WARP));
  // The variant's sub-mode is written even when its tool is missing.
  RegisterToolMaker(ToolKind::Shape, nullptr);
  // Destroys the switch behind s, so the code below calls Switch() again. The new one is made
  // without a shape tool.
  tools.reset();
  Switch().SelectTool(ID_TOOL_STAR, false);
  // The variants are global and outlive the switch, so the star's 4 can be read although the id
  // stays -1.
  EXPECT_EQ(V().shapeKind, 4);
  EXPECT_EQ(Switch().CurrentId(), -1);
}

TEST_F(ToolSwitch, VariantsWriteTheirSubModeAndMemoryAndSwitchToTheirKey) {
  struct cCase {
    std::vector<std::int32_t> commands;
    std::int32_t key;
    // A pointer to member lets one table check a different field in each row.
    std::int32_t cToolVariants::*field;
    std::int32_t value;
  };
  // Each row runs its commands in order and checks the end state. In the first, the rectangle sets
  // regionShape 1, the brush leaves the region tool, and the general shape command comes back with
  // the remembered 1. Rows such as the rounded rectangle show a variant command ending on its
  // tool's common key.
  const cCase cases[] = {
      {{ID_TOOL_REGION_RECT, ID_TOOL_BRUSH, ID_TOOL_REGION_SHAPE}, ID_TOOL_REGION_SHAPE, &cToolVariants::regionShape, 1},
      {{ID_TOOL_REGION_CIRCLE, ID_TOOL_REGION_FREE, ID_TOOL_REGION_SHAPE}, ID_TOOL_REGION_SHAPE,
       &cToolVariants::regionShape, 2},
      {{ID_TOOL_REGION_FREE, ID_TOOL_REGION_RECT, ID_TOOL_REGION_LASSO}, ID_TOOL_REGION_LASSO,
       &cToolVariants::regionShape, 3},
      {{ID_TOOL_REGION_LASSO}, ID_TOOL_REGION_LASSO, &cToolVariants::regionShape, 4},
      {{ID_TOOL_REGION_POLYGON}, ID_TOOL_REGION_POLYGON, &cToolVariants::regionShape, 4},
      {{ID_TOOL_REGION_AUTO}, ID_TOOL_REGION_AUTO, &cToolVariants::regionShape, 0},
      {{ID_TOOL_CURVE, ID_TOOL_PATH_SELECT, ID_TOOL_LINE}, ID_TOOL_LINE, &cToolVariants::pathMode, 3},
      {{ID_TOOL_LINE}, ID_TOOL_LINE, &cToolVariants::pathMode, 2},
      {{ID_TOOL_PATH_SELECT, ID_TOOL_CURVE, ID_TOOL_PATH}, ID_TOOL_PATH, &cToolVariants::pathMode, 0},
      {{ID_TOOL_PATH}, ID_TOOL_PATH, &cToolVariants::pathMode, 1},
      {{ID_TOOL_ROUND_RECT}, ID_TOOL_SHAPE, &cToolVariants::shapeKind, 2},
      {{ID_TOOL_ARROW, ID_TOOL_SHAPE}, ID_TOOL_SHAPE, &cToolVariants::shapeKind, 5},
      {{ID_TOOL_POLYGON}, ID_TOOL_SHAPE, &cToolVariants::cornerCount, 3},
      {{ID_TOOL_STAR}, ID_TOOL_SHAPE, &cToolVariants::cornerCount, 5},
      {{ID_TOOL_ENHANCE_SMUDGE, ID_TOOL_ENHANCE}, ID_TOOL_ENHANCE, &cToolVariants::enhanceMode, 6},
      {{ID_TOOL_ENHANCE}, ID_TOOL_ENHANCE, &cToolVariants::enhanceMode, 3},
      {{ID_TOOL_RESTORE_SCRATCH_REMOVAL}, ID_TOOL_RESTORE, &cToolVariants::restoreMode, 1},
      {{ID_TOOL_RULER, ID_TOOL_MEASURE}, ID_TOOL_MEASURE, &cToolVariants::measureMode, 1},
      {{ID_TOOL_BRUSH_CURVE}, ID_TOOL_BRUSH, &cToolVariants::brushStrokeMode, 2},
      {{ID_TOOL_FRAME}, ID_TOOL_STYLE, &cToolVariants::styleMode, 1},
  };
  for (const cCase& c : cases) {
    // Both the global variants and the switch are renewed, so no row can pass on the memory or the
    // current tool of the row before.
    ToolVariants() = {};
    tools.reset();
    for (std::int32_t command : c.commands) Switch().SelectTool(command, false);
    EXPECT_EQ(Switch().CurrentId(), c.key) << c.commands.front();
    EXPECT_EQ(V().*(c.field), c.value) << c.commands.front() << " .. " << c.commands.back();
  }
  // The star and polygon counts stay their own.
  V().polygonCorners = 7;
  // The polygon takes its own stored 7 as the corner count, while the star's 5 is kept in a
  // separate field and stays.
  Switch().SelectTool(ID_TOOL_POLYGON, false);
  EXPECT_EQ(V().cornerCount, 7);
  EXPECT_EQ(V().starPoints, 5);
}

TEST_F(ToolSwitch, ChoosingTheCurrentToolAgainRestartsItAndTheReturnIdFollowsTheFlag) {
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_SELECT, false);
  log.clear();
  // Select and browse are two keys of the same tool object. The id changes while the object stays,
  // so the tool is deactivated and activated again instead of being skipped.
  s.SelectTool(ID_TOOL_BROWSE, false);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BROWSE);
  // The full order of a switch: repaint request, old tool off, new tool on, then the frame's tool
  // bar and the focus.
  EXPECT_EQ(log, (std::vector<std::string>{"invalidate view", "deactivate select", "activate select",
                                           "tool bar, states, broadcast", "focus"}));
  // With the flag set, the new tool remembers the key that was current before it. Without it, as
  // for the eraser below, the return id is 0.
  s.SelectTool(ID_TOOL_BRUSH, true);
  EXPECT_EQ(s.Current()->GetReturnToolId(), ID_TOOL_BROWSE);
  s.SelectTool(ID_TOOL_ERASER, false);
  EXPECT_EQ(s.Current()->GetReturnToolId(), 0);
  // ChangeTool to the current id does nothing at all.
  log.clear();
  // Returns true although nothing was done, so true also means that the tool was already current.
  EXPECT_TRUE(s.ChangeTool(ID_TOOL_ERASER));
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolSwitch, ThePointerStateGoesWithTheSwitch) {
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_SELECT, false);
  // The state is written on the select tool and read back from the zoom tool. These are separate
  // objects, so the values get there only if the switch hands them over.
  s.Current()->DragState().start = {12, 34};
  s.Current()->DragState().moved = 1;
  s.SelectTool(ID_TOOL_ZOOM, false);
  EXPECT_EQ(s.Current()->DragState().start, (cPoint{12, 34}));
  EXPECT_EQ(s.Current()->DragState().moved, 1);
}

TEST_F(ToolSwitch, AnOutsideObjectTakesTheViewAndThePointerStateAndGivesThemBack) {
  cToolSwitch& s = Switch();
  s.SetActiveSceneView(&view);
  s.SelectTool(ID_TOOL_BRUSH, false);
  s.Current()->DragState().start = {3, 4};
  // The kind serves only to name this object in the log. It lives on the test's stack, outside the
  // map, so it must be taken out of the switch again before the test ends.
  cRecordingTool outside(ToolKind::Browse);
  log.clear();
  // Returns the object it replaces. No line from the frame appears in the log, unlike after
  // SelectTool.
  EXPECT_EQ(s.SetCurrentObject(&outside), s.GetTool(ToolKind::Brush));
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate brush", "activate browse"}));
  EXPECT_EQ(outside.GetView(), &view);
  EXPECT_EQ(outside.DragState().start, (cPoint{3, 4}));
  // The id still names the brush while the outside object is in charge, so the id alone does not
  // tell which object is current.
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH);
  // Null gives the outside object back to the caller, and the switch has a current tool again.
  EXPECT_EQ(s.SetCurrentObject(nullptr), &outside);
  EXPECT_NE(s.Current(), nullptr);
}

TEST_F(ToolSwitch, TheTransformToolNeedsAFloatingPictureOrRegionAndAnUngroupedLastObject) {
  cToolSwitch& s = Switch();
  s.SetActiveSceneView(&view);
  s.SelectTool(ID_TOOL_BRUSH, false);
  auto* image = Add(Root(), MakeBackground({8, 8}));
  auto* group = Add(Root(), std::make_unique<cMvGroup>());
  doc.SelectionVector() = {image};
  s.SelectTool(ID_TOOL_TRANSFORM, false);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH) << "an image without floating picture or region";
  Painter::cRegionMask& region = doc.GetRegion();
  // The filled mask alone is not enough for the test: the empty flag is cleared by hand on the
  // next line so that the region counts as present.
  ASSERT_TRUE(region.CreateFilled(2, 2, 255));
  region.empty = false;
  // The same two objects are refused in this order and accepted below in the reverse one. The last
  // entry of the selection decides.
  doc.SelectionVector() = {image, group};
  s.SelectTool(ID_TOOL_TRANSFORM, false);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH) << "a group last";
  doc.SelectionVector() = {};
  s.SelectTool(ID_TOOL_TRANSFORM, false);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH) << "nothing selected";
  doc.SelectionVector() = {group, image};
  s.SelectTool(ID_TOOL_TRANSFORM, false);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_TRANSFORM);
  EXPECT_EQ(V().transformReturnId, ID_TOOL_BRUSH);
  // Were the return id overwritten here, it would name the transform tool itself and the way back
  // to the brush would be lost.
  s.SelectTool(ID_TOOL_TRANSFORM, false);
  EXPECT_EQ(V().transformReturnId, ID_TOOL_BRUSH) << "re-entering keeps the way back";
  // Another view makes the transform tool go back first.
  cView other;
  other.document = &doc;
  // The address differs though the document is the same, which is enough to count as another view.
  s.SetActiveSceneView(&other);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH);
}

TEST_F(ToolSwitch, TheColourSlotFollowsTheTool) {
  struct {
    std::int32_t command;
    bool eraserEnd;
    std::int32_t slot;
  } cases[] = {{ID_TOOL_GRADATION_FILL, false, 2}, {ID_TOOL_REGION_AUTO, false, 2}, {ID_TOOL_REGION_POLYGON, false, 2},
               {ID_TOOL_CURVE, false, 2},          {ID_TOOL_PATH_ADD, false, 2},    {ID_TOOL_REGION_FREE, false, 2},
               {ID_TOOL_REGION_RECT, false, 2},    {ID_TOOL_STAR, false, 2},        {ID_TOOL_ERASER, false, 1},
               {ID_TOOL_BRUSH, true, 1},           {ID_TOOL_BRUSH, false, 0},       {ID_TOOL_TEXT, false, 0},
               {ID_TOOL_SELECT, false, 0},         {ID_TOOL_REGION, false, 0}};
  for (const auto& c : cases) {
    // Set before the selection, because the slot is worked out while the tool is being chosen. The
    // brush rows show it: slot 1 with the eraser end, slot 0 without.
    V().eraserEnd = c.eraserEnd;
    Switch().SelectTool(c.command, false);
    EXPECT_EQ(colors.slot, c.slot) << c.command;
  }
}

TEST_F(ToolSwitch, QuickMaskStoresTheGreyAsTheSlotsQuickMaskColourAndTheTextKeepsThePick) {
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_BRUSH, false);
  // Changed with no new tool selection: the frame is asked when a colour is set, so the next pick
  // already goes to the quick mask colours.
  frame.quickMask = true;
  // (0x33 + 0x66 + 0x99) / 3 = 306 / 3 = 0x66 for red, green and blue.
  s.SetCurrentColor(0xFF336699u, false, nullptr, false, false);
  EXPECT_EQ(colors.quickMask[0], 0xFF666666u);
  EXPECT_EQ(colors.color[0], 0xFF000000u) << "the normal colour stays";
  EXPECT_EQ(Tool(ToolKind::Brush).color, 0xFF666666u);
  // The text tool gets the picked colour itself, while the brush gets the grey made from it.
  EXPECT_EQ(Tool(ToolKind::Text).color, 0xFF336699u);
  // Integer division: 2 / 3 is 0; the alpha stays.
  s.SetCurrentColor(0x7F010100u, false, nullptr, false, false);
  EXPECT_EQ(colors.quickMask[0], 0x7F000000u);
  s.SetCurrentColor(0xFFFFFFFEu, false, nullptr, false, false);
  EXPECT_EQ(colors.quickMask[0], 0xFFFEFEFEu) << "764 / 3 = 254";
  frame.quickMask = false;
  s.SetCurrentColor(0x80AABBCCu, false, nullptr, false, false);
  EXPECT_EQ(colors.color[0], 0x80AABBCCu);
}

TEST_F(ToolSwitch, TheForegroundChangesOnlyTheAlphaOfTheCloneEnhanceAndRestoreBrushes) {
  cToolSwitch& s = Switch();
  // All three start at 0xFF112233. After the pick of 0x80AABBCC they must hold the new alpha 80
  // and their old 112233, that is 0x80112233.
  for (ToolKind kind : {ToolKind::CloneBrush, ToolKind::Enhance, ToolKind::Restore}) Tool(kind).color = 0xFF112233u;
  s.SelectTool(ID_TOOL_BRUSH, false);
  s.SetCurrentColor(0x80AABBCCu, false, nullptr, false, false);
  for (ToolKind kind : {ToolKind::CloneBrush, ToolKind::Enhance, ToolKind::Restore})
    EXPECT_EQ(Tool(kind).color, 0x80112233u) << KindName(kind);
  EXPECT_EQ(Tool(ToolKind::Brush).color, 0x80AABBCCu);
  EXPECT_EQ(Tool(ToolKind::Spray).color, 0x80AABBCCu);
  EXPECT_EQ(Tool(ToolKind::Eraser).color, 0xFF000000u) << "the background brush stays";
}

TEST_F(ToolSwitch, EachSlotReachesItsConsumersAndTheSelection) {
  // The panels' calls are gathered here and the tools' calls in log, so each side can be checked
  // by itself.
  std::vector<std::string> seen;
  panels.paletteForeground = [&](std::uint32_t c) { seen.push_back("palette fg " + std::to_string(c)); };
  panels.paletteBackground = [&](std::uint32_t c) { seen.push_back("palette bg " + std::to_string(c)); };
  panels.shapePanelColor = [&](std::uint32_t c, bool stroke) {
    seen.push_back(std::string(stroke ? "stroke box " : "fill box ") + std::to_string(c));
  };
  // The address is an identity and no object lies behind it. The test passes the same value as
  // sender further down.
  panels.colorPage = [] { return reinterpret_cast<const void*>(0x10); };
  panels.setColorPageColor = [&](std::uint32_t) { seen.push_back("page"); };
  panels.setColorDialogColor = [&](std::uint32_t) { seen.push_back("dialog"); };
  panels.setColorPanelColor = [&](std::uint32_t) { seen.push_back("panel"); };
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_SELECT, false);
  // Selecting a tool may already have filled the panels and the log; both are cleared so that only
  // the colour change is seen.
  seen.clear();
  log.clear();
  s.SetCurrentColor(5, true, nullptr, false, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"page", "dialog", "panel", "palette fg 5"}));
  EXPECT_EQ(log, (std::vector<std::string>{"recolour select 5 recorded"}));
  // The colour page as sender: neither it nor the dialog hear back; colour-only
  // leaves the selection alone.
  seen.clear();
  log.clear();
  s.SetCurrentColor(6, false, reinterpret_cast<const void*>(0x10), true, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"panel", "palette fg 6"}));
  EXPECT_TRUE(log.empty());
  // The eraser: slot 1, the background branch recolours nothing.
  s.SelectTool(ID_TOOL_ERASER, false);
  seen.clear();
  log.clear();
  // Asks for recording as the select tool's call did, yet the log must stay empty: the background
  // branch leaves the selection alone whatever the flag says.
  s.SetCurrentColor(7, true, nullptr, false, false);
  EXPECT_EQ(Tool(ToolKind::Eraser).color, 7u);
  EXPECT_EQ(seen.back(), "palette bg 7");
  EXPECT_TRUE(log.empty());
  // The shape tool: slot 2, the fill unless the stroke is meant; the selection even
  // with colour-only.
  s.SelectTool(ID_TOOL_RECT, false);
  s.SetCurrentColor(8, false, nullptr, true, false);
  // Same call with the stroke meant. Fill and stroke are kept apart in the tool but share slot 2
  // of the record, which therefore ends with the later 9.
  s.SetCurrentColor(9, false, nullptr, true, true);
  EXPECT_EQ(Tool(ToolKind::Shape).color, 8u);
  EXPECT_EQ(Tool(ToolKind::Shape).strokeColor, 9u);
  EXPECT_EQ(colors.color[2], 9u);
  // No scene view: no selection is recoloured.
  frame.scene = false;
  // The path tool answers true to IsSelectFamily like the select tool, so the missing scene view
  // is what keeps the selection from being recoloured.
  s.SelectTool(ID_TOOL_PATH, false);
  log.clear();
  s.SetCurrentColor(10, false, nullptr, false, false);
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolSwitch, SwapAndResetSetBothSlotsAndKeepTheCurrentOne) {
  cToolSwitch& s = Switch();
  // Puts the slot at 2, which is neither of the two being swapped, so the checks can tell that it
  // was put back.
  s.SelectTool(ID_TOOL_RECT, false);
  colors.color[0] = 0xFF0000AAu;
  colors.color[1] = 0xFF00BB00u;
  s.SwapColors();
  EXPECT_EQ(colors.color[0], 0xFF00BB00u);
  EXPECT_EQ(colors.color[1], 0xFF0000AAu);
  EXPECT_EQ(colors.slot, 2);
  EXPECT_EQ(Tool(ToolKind::Brush).color, 0xFF00BB00u);
  EXPECT_EQ(Tool(ToolKind::Eraser).color, 0xFF0000AAu);
  // The palette's boxes are what is swapped when the palette is there.
  panels.paletteColors = [](std::uint32_t& fg, std::uint32_t& bg) {
    // Values that differ from the record's. The results 2 and 1 can only come from the palette,
    // not from the colours of the first swap.
    fg = 1;
    bg = 2;
    return true;
  };
  s.SwapColors();
  EXPECT_EQ(colors.color[0], 2u);
  EXPECT_EQ(colors.color[1], 1u);
  // The palette callback still reports 1 and 2, but the reset ignores it and sets opaque black and
  // white.
  s.ResetColors();
  EXPECT_EQ(colors.color[0], 0xFF000000u);
  EXPECT_EQ(colors.color[1], 0xFFFFFFFFu);
  EXPECT_EQ(colors.slot, 2);
}

// The caret put into a text shows the text's colour in the palette: the brush paints
// that colour from then on, nothing is recoloured or recorded, and the slot stays.
TEST_F(ToolSwitch, ATextsColourShownInThePaletteBecomesTheForegroundOfEveryTool) {
  std::uint32_t palette = 0;
  panels.paletteForeground = [&](std::uint32_t c) { palette = c; };
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_TEXT, false);
  // Set by hand to the background. The text colour must still go to slot 0, and the slot must read
  // 1 afterwards.
  colors.slot = 1;
  colors.color[0] = 0xFFFFFFFFu;
  colors.color[1] = 0xFF000000u;
  log.clear();
  s.TakeTextColor(0xFFFF0000u);
  EXPECT_EQ(palette, 0xFFFF0000u);
  EXPECT_EQ(colors.color[0], 0xFFFF0000u);
  EXPECT_EQ(colors.color[1], 0xFF000000u) << "the background stays";
  EXPECT_EQ(colors.slot, 1);
  EXPECT_EQ(Tool(ToolKind::Brush).color, 0xFFFF0000u);
  EXPECT_EQ(Tool(ToolKind::Spray).color, 0xFFFF0000u);
  EXPECT_EQ(Tool(ToolKind::Text).color, 0xFFFF0000u);
  EXPECT_TRUE(log.empty()) << "no selection is recoloured";
  // The brush chosen next shows and paints it.
  s.SelectTool(ID_TOOL_BRUSH, false);
  std::uint32_t shown = 0;
  // Installed long after the switch was built and still called, so the switch works on the
  // fixture's panels and not on a copy.
  panels.setColorPageColor = [&](std::uint32_t c) { shown = c; };
  s.RefreshToolColor();
  EXPECT_EQ(shown, 0xFFFF0000u);
}

TEST_F(ToolSwitch, BrushKeysClampAndReachTheRightBrush) {
  cToolSwitch& s = Switch();
  // The select tool has no brush keys of its own here, so the keys act on the brush tool although
  // it is not current.
  s.SelectTool(ID_TOOL_SELECT, false);
  cRecordingTool& brush = Tool(ToolKind::Brush);
  // One below the upper limit, so the large step must stop at 1000. Likewise size 2 must stop at 1
  // and softness 95 and 5 at 100 and 0.
  brush.size = 999;
  s.BrushKey(true, true, false);
  EXPECT_EQ(brush.size, 1000);
  brush.size = 2;
  s.BrushKey(false, true, false);
  EXPECT_EQ(brush.size, 1);
  brush.softness = 95;
  s.BrushKey(true, true, true);
  EXPECT_EQ(brush.softness, 100);
  brush.softness = 5;
  s.BrushKey(false, true, true);
  EXPECT_EQ(brush.softness, 0);
  // The second argument chooses the step: with false the size goes up by one, from 1 to 2.
  s.BrushKey(true, false, false);
  EXPECT_EQ(brush.size, 2);
  // Far steps do not wrap.
  s.AdjustToolBrushSize(2147483647);
  // 2 + 2147483647 does not fit in 32 signed bits. A wrapped sum would be negative and end at the
  // lower limit 1 instead of 1000.
  EXPECT_EQ(brush.size, 1000);
  // The eraser changes its own brush, the spray its own.
  s.SelectTool(ID_TOOL_ERASER, false);
  s.AdjustToolBrushSize(-5);
  EXPECT_EQ(Tool(ToolKind::Eraser).size, 5);
  s.SelectTool(ID_TOOL_SPRAY, false);
  s.AdjustToolBrushValue(-60);
  EXPECT_EQ(Tool(ToolKind::Spray).softness, 0);
  // The eraser's and the spray's steps left the brush at the size it had.
  EXPECT_EQ(brush.size, 1000);
}

TEST_F(ToolSwitch, ANullViewOnlyDeactivatesAndEveryToolTakesANewView) {
  cToolSwitch& s = Switch();
  s.SelectTool(ID_TOOL_BRUSH, false);
  s.SetActiveSceneView(&view);
  log.clear();
  s.SetActiveSceneView(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate brush"}));
  // The view is taken from every tool in the map, not just from the current one, so none keeps a
  // pointer to a view that may be gone.
  for (const auto& [key, tool] : s.Map()) EXPECT_EQ(tool->GetView(), nullptr) << key;
  log.clear();
  s.SetActiveSceneView(&view);
  // The brush was already deactivated by the null view and is deactivated again here. A tool's
  // Deactivate must therefore bear being called twice in a row.
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate brush", "activate brush"}));
  for (const auto& [key, tool] : s.Map()) EXPECT_EQ(tool->GetView(), &view) << key;
  log.clear();
  s.SetActiveSceneView(&view);
  EXPECT_TRUE(log.empty()) << "the same view changes nothing";
}

TEST_F(ToolSwitch, AViewSwitchCommitsAPendingContentMoveSoItsCutCanBeUndone) {
  auto* image = Add(Root(), MakeBackground({8, 8}, 0xFF102030u));
  doc.SelectionVector() = {image};
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(2, 2, 255));
  // The 2 by 2 region starts at (2, 2), well inside the 8 by 8 image, so pixel (2, 2) is part of
  // what the move cuts out.
  region.x = region.y = 2;
  region.empty = false;
  cToolSwitch& s = Switch();
  s.SetActiveSceneView(&view);
  s.SelectTool(ID_TOOL_SELECT, false);
  ASSERT_TRUE(s.Current()->BeginRegionDrag(3));
  s.Current()->MoveRegionDrag({3, 0});
  ASSERT_TRUE(s.Current()->HasPendingAction());
  // This view has no document, yet the undo entry is expected in doc. The pending move has to be
  // finished while the tool still works on the first view.
  cView other;
  s.SetActiveSceneView(&other);
  EXPECT_FALSE(s.Current()->HasPendingAction());
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u) << "the cut is recorded";
  // One undo must take back the whole move: the floating picture goes away and the cut pixel has
  // its colour again.
  doc.Undo();
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(*reinterpret_cast<std::uint32_t*>(image->picture.PixelAt(2, 2)), 0xFF102030u);
}

TEST_F(ToolSwitch, TheShiftLetterCyclesStepTheStoredVariant) {
  cToolSwitch& s = Switch();
  // Shift+H six times comes back to the rectangle, each shape once.
  std::vector<std::int32_t> kinds;
  for (int i = 0; i < 6; ++i) {
    // The variants are fresh, so the cycle starts at shape 0 and passes 1 to 5 before it returns
    // there.
    s.RunCycleCommand(kCycleShapeKind);
    kinds.push_back(V().shapeKind);
  }
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(s.CurrentId(), ID_TOOL_SHAPE);
  // Shift+N from dodge to blur; the whole ring.
  s.SelectTool(ID_TOOL_ENHANCE_DODGE, false);
  // The step from dodge gives 0, so the loop below starts from a known place in the ring.
  s.RunCycleCommand(kCycleEnhanceMode);
  EXPECT_EQ(V().enhanceMode, 0);
  std::vector<std::int32_t> ring;
  for (int i = 0; i < 7; ++i) {
    s.RunCycleCommand(kCycleEnhanceMode);
    ring.push_back(V().enhanceMode);
  }
  // The ring has an order of its own and does not count upwards: 0, 1, 5, 4, 6, 3, 2 and back to
  // 0.
  EXPECT_EQ(ring, (std::vector<std::int32_t>{1, 5, 4, 6, 3, 2, 0}));
  // Shift+L with the rectangle does nothing; with the free lasso it goes polygon.
  s.SelectTool(ID_TOOL_REGION_RECT, false);
  log.clear();
  s.RunCycleCommand(kCycleLassoKind);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(V().regionShape, 1);
  // The rectangle belongs to this other cycle, which takes it from 1 to 2 and also stores 2 as the
  // shape to come back to.
  s.RunCycleCommand(kCycleShapeRegion);
  EXPECT_EQ(V().regionShape, 2);
  EXPECT_EQ(V().lastShapeRegion, 2);
  s.SelectTool(ID_TOOL_REGION_FREE, false);
  s.RunCycleCommand(kCycleLassoKind);
  // The free lasso is 3 and the polygon 4, so one step moves both the present shape and the lasso
  // memory to 4.
  EXPECT_EQ(V().regionShape, 4);
  EXPECT_EQ(V().lastLasso, 4);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_REGION_POLYGON);
  // Shift+D and Shift+R flip; a stored value outside the list does nothing.
  s.RunCycleCommand(kCycleMeasureMode);
  EXPECT_EQ(V().measureMode, 1);
  s.RunCycleCommand(kCycleRestoreMode);
  EXPECT_EQ(V().restoreMode, 1);
  V().restoreMode = 7;
  log.clear();
  s.RunCycleCommand(kCycleRestoreMode);
  // Not even a repaint or focus line is noted: an unknown stored value stops the command before it
  // switches to the tool.
  EXPECT_TRUE(log.empty());
  // The steps work while the tool is not current.
  s.SelectTool(ID_TOOL_SELECT, false);
  // The six steps above ended at 0, so a single step from the select tool must give 1.
  s.RunCycleCommand(kCycleShapeKind);
  EXPECT_EQ(V().shapeKind, 1);
}

TEST_F(ToolSwitch, ShiftBFromTheEraserSelectsTheBrushFirstThenStepsItsMode) {
  cToolSwitch& s = Switch();
  // Leaves stroke mode 1 behind, which the eraser must not disturb.
  s.SelectTool(ID_TOOL_BRUSH_LINE, false);
  s.SelectTool(ID_TOOL_ERASER, false);
  // From another tool the first press only brings the brush back. The mode is stepped from the
  // second press on.
  s.RunCycleCommand(kCycleBrushMode);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH);
  EXPECT_EQ(V().brushStrokeMode, 1) << "in its present mode";
  std::vector<std::int32_t> promoted;
  // Added after the first press, so the list holds the two real steps alone: 1 to 2 promotes the
  // curve button, 2 to 0 the draw button.
  panels.promoteToolButton = [&](std::int32_t id) { promoted.push_back(id); };
  s.RunCycleCommand(kCycleBrushMode);
  s.RunCycleCommand(kCycleBrushMode);
  EXPECT_EQ(V().brushStrokeMode, 0);
  EXPECT_EQ(promoted, (std::vector<std::int32_t>{ID_TOOL_BRUSH_CURVE, ID_TOOL_BRUSH_DRAW}));
  EXPECT_EQ(s.CurrentId(), ID_TOOL_BRUSH);
  // 9 is not a mode of the cycle. The press must leave it as it is rather than jump to a default.
  V().brushStrokeMode = 9;
  s.RunCycleCommand(kCycleBrushMode);
  EXPECT_EQ(V().brushStrokeMode, 9);
}

TEST_F(ToolSwitch, ShiftITogglesLineAndCurveAndLeavesPathEditingAlone) {
  cToolSwitch& s = Switch();
  // Path select sets mode 0, which is neither line nor curve, so the toggle has nothing to flip.
  s.SelectTool(ID_TOOL_PATH_SELECT, false);
  s.RunCycleCommand(kToggleLineCurve);
  EXPECT_EQ(V().pathMode, 0);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_PATH);
  s.SelectTool(ID_TOOL_LINE_SEGMENT, false);
  // Goes from the segment's 2 to the curve's 3. Both modes live under the line key, so the id does
  // not tell them apart.
  s.RunCycleCommand(kToggleLineCurve);
  EXPECT_EQ(V().pathMode, 3);
  EXPECT_EQ(s.CurrentId(), ID_TOOL_LINE);
  s.RunCycleCommand(kToggleLineCurve);
  EXPECT_EQ(V().pathMode, 2) << "back to the line segment";
  s.RunCycleCommand(kToggleLineCurve);
  EXPECT_EQ(V().pathMode, 3);
}

TEST_F(ToolSwitch, TheBlendModeReachesBothToolsAndThePagesThatDidNotSendIt) {
  // Stands for the page as a sender. Only the address is compared, and there is no object behind
  // it.
  const void* brushPage = reinterpret_cast<const void*>(0x20);
  std::vector<std::string> rows;
  panels.brushPage = [brushPage] { return brushPage; };
  // Page 1 claims to show row 7 already and page 0 shows row 0, which decides below whose row gets
  // set.
  panels.blendRow = [](std::int32_t page) { return page == 1 ? 7 : 0; };
  panels.setBlendRow = [&](std::int32_t page, std::int32_t row) {
    rows.push_back(std::to_string(page) + ":" + std::to_string(row));
  };
  cToolSwitch& s = Switch();
  // The brush page sent the change, so it is not told again; the other page, number 1, moves to
  // row 11.
  s.SetCurrentBlendMode(16, brushPage);  // overlay, row 11
  EXPECT_EQ(Tool(ToolKind::Brush).blendMode, 16);
  EXPECT_EQ(Tool(ToolKind::Shape).blendMode, 16);
  EXPECT_EQ(rows, (std::vector<std::string>{"1:11"}));
  rows.clear();
  s.SetCurrentBlendMode(13, nullptr);  // lighten, row 7: the shape page is there already
  EXPECT_EQ(rows, (std::vector<std::string>{"0:7"}));
  rows.clear();
  // No row belongs to 99, so neither page is moved.
  s.SetCurrentBlendMode(99, nullptr);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(BlendCommandRow(22), 22);
  EXPECT_EQ(BlendCommandRow(0), 0);
}

TEST_F(ToolSwitch, TheFilterListPageStoresTheBarSizeUnderItsPresentPageKind) {
  // Captured by reference, so the test can change the page kind between calls without installing a
  // new callback.
  std::int32_t kind = 1;
  cPoint shownAt{-1, -1};
  panels.attrPageKind = [&] { return kind; };
  panels.attrBarSize = [](cPoint& size) {
    size = {210, 480};
    return true;
  };
  panels.showFilterListPage = [&](const cPoint& size) {
    shownAt = size;
    return true;
  };
  cToolSwitch& s = Switch();
  cLayoutSettings layout;
  layout.toolAttrWidthForEdit = {300, 400};
  // The bar's measured size is put away before the new page is shown. With kind 1 the 210 by 480
  // goes to the browse and view size, and the page then opens at the edit size of 300 by 400.
  EXPECT_TRUE(s.ShowFilterListPage(&layout));
  EXPECT_EQ(layout.toolAttrWidthForBrowseAndView, (cPoint{210, 480}));
  EXPECT_EQ(shownAt, (cPoint{300, 400})) << "the bar takes the edit size";
  EXPECT_EQ(s.CurrentId(), ID_FILTER_LIST);
  kind = 8;
  s.ShowFilterListPage(&layout);
  EXPECT_EQ(layout.toolAttrWidthForBatch, (cPoint{210, 480}));
  kind = 0;
  // A marker value: had kind 0 stored the bar's size, 210 by 480 would stand here afterwards.
  layout.toolAttrWidthForEdit = {1, 1};
  s.ShowFilterListPage(&layout);
  EXPECT_EQ(layout.toolAttrWidthForEdit, (cPoint{1, 1})) << "kind 0 stores nothing";
}

TEST_F(ToolSwitch, EachWorkspaceKeepsItsHierarchySourceAndSetsTheReadoutMode) {
  // Starts at a value that is neither of the first-time sources 1 and 0, so both must really be
  // set.
  std::int32_t source = 7;
  std::vector<std::string> seen;
  panels.hierarchySource = [&] { return source; };
  // Writes the value back, so a later LeaveWorkspace reads the source that is in force at that
  // moment.
  panels.setHierarchySource = [&](std::int32_t s) {
    source = s;
    seen.push_back("source " + std::to_string(s));
  };
  panels.statusMode = [&](std::int32_t m) { seen.push_back("status " + std::to_string(m)); };
  cToolSwitch& s = Switch();
  s.EnterWorkspace(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"source 1", "status 3"})) << "browsing starts at 1";
  source = 5;  // the user picks another source while browsing
  // Leaving is when the present source is remembered: the 5 comes back at the next
  // EnterWorkspace(2), not the 1 it started with.
  s.LeaveWorkspace(2);
  seen.clear();
  s.EnterWorkspace(8);
  EXPECT_EQ(seen, (std::vector<std::string>{"source 0", "status 1"})) << "editing starts at 0";
  source = 9;
  s.LeaveWorkspace(8);
  seen.clear();
  s.EnterWorkspace(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"source 5", "status 3"}));
  s.LeaveWorkspace(2);
  seen.clear();
  // Sets the status but not the source, so the source stays at whatever the previous workspace
  // had.
  s.EnterWorkspace(16);
  EXPECT_EQ(seen, (std::vector<std::string>{"status 4"}));
  seen.clear();
  s.LeaveWorkspace(16);  // remembers nothing
  // Adds no line to the list: workspace 4 changes neither source nor status. The 9 kept for
  // workspace 8 comes through untouched.
  s.EnterWorkspace(4);
  s.EnterWorkspace(8);
  EXPECT_EQ(seen, (std::vector<std::string>{"source 9", "status 1"}));
  // Screen capture after the viewer: the text cell alone, none of the picture's readouts.
  seen.clear();
  s.LeaveWorkspace(8);
  s.EnterWorkspace(4);
  // The status goes to 0 and no source line appears, so this workspace leaves the source alone as
  // well.
  s.EnterWorkspace(32);
  EXPECT_EQ(seen, (std::vector<std::string>{"status 0"}));
}

TEST_F(ToolSwitch, RefreshShowsTheCurrentToolsColourInThePickers) {
  std::vector<std::uint32_t> shown;
  panels.setColorPageColor = [&](std::uint32_t c) { shown.push_back(c); };
  // The answer for a tool whose colour the pickers do not follow: for the zoom tool the page's own
  // colour is shown again, although the recording tool could report one.
  panels.colorPageColor = [](std::uint32_t& c) {
    c = 0xFF445566u;
    return true;
  };
  // The alpha is 0 here but the picker must get 0xFF123456, so the gradation colour is made opaque
  // on the way.
  panels.gradationBoxColor = [](std::uint32_t& c) {
    c = 0x00123456u;
    return true;
  };
  cToolSwitch& s = Switch();
  // Small distinct numbers, so a shown value tells whose colour was used. The path shows the
  // eraser's 2, the spray and the flood fill show the brush's 1.
  Tool(ToolKind::Brush).color = 1;
  Tool(ToolKind::Eraser).color = 2;
  Tool(ToolKind::Text).color = 3;
  Tool(ToolKind::Shape).color = 4;
  struct {
    std::int32_t command;
    std::uint32_t colour;
  } cases[] = {{ID_TOOL_TEXT, 3}, {ID_TOOL_PATH, 2}, {ID_TOOL_ERASER, 2}, {ID_TOOL_BRUSH, 1}, {ID_TOOL_SPRAY, 1},
               {ID_TOOL_FLOOD_FILL, 1}, {ID_TOOL_STAR, 4}, {ID_TOOL_GRADATION_FILL, 0xFF123456u},
               {ID_TOOL_ZOOM, 0xFF445566u}};
  for (const auto& c : cases) {
    shown.clear();
    s.SelectTool(c.command, false);
    ASSERT_FALSE(shown.empty()) << c.command;
    // The last value counts, because one selection may set the page more than once.
    EXPECT_EQ(shown.back(), c.colour) << c.command;
  }
}

}  // namespace
}  // namespace EditorTest
