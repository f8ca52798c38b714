// The tool base over a real document, a fake view and a recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/tool.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// Calls the tool base and a small drawing tool directly and checks what they return, what the fake
// view and host recorded, and which pixels they wrote. The basic fixture joins a document, a fake
// view and a recording host, and the tests steer the tool through the cursor, scroll bars, mapping
// and modifier keys set on these fakes. Two further fixtures build on it, so their SetUp runs the
// basic one first: one drags a masked region of a picture, the other composes overlays and strokes
// onto a canvas. The host is registered globally and is removed again in TearDown.
class ToolBase : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetToolHost(&toolHost);
    view.document = &doc;
    view.cursor = {50, 50};
    view.screenOffset = {1000, 2000};
    view.bars[0].exists = view.bars[1].exists = true;
    tool.SetView(&view);
  }
  void TearDown() override {
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  cFakeToolHost toolHost;
  cFakeToolView view;
  // Declared after the view it points to, so it is destroyed before that view.
  cTool tool;
};

// With Shift, the shorter distance from the start becomes 0 when it is under half the longer one,
// and otherwise grows to match it with its sign kept. For (4, 10) this gives (0, 10), while (5,
// 10), exactly half, gives (10, 10).
TEST_F(ToolBase, ShiftConstrainsADraggedPointToAnAxisOrADiagonal) {
  struct {
    cPoint p, expected;
  } cases[] = {{{10, 4}, {10, 0}}, {{10, 6}, {10, 10}}, {{-10, 6}, {-10, 10}}, {{3, 3}, {3, 3}},
               {{4, 10}, {0, 10}}, {{5, 10}, {10, 10}}, {{6, -10}, {10, -10}}, {{0, 7}, {0, 7}}};
  for (auto& c : cases) {
    toolHost.shift = true;
    cPoint p = c.p, out;
    ConstrainDragPoint(out, {0, 0}, p);
    EXPECT_EQ(out, c.expected) << c.p.x << "," << c.p.y;
    // The point passed in is changed as well as the output, so the loop sets it afresh before the
    // call without Shift.
    EXPECT_EQ(p, c.expected);
    toolHost.shift = false;
    p = c.p;
    ConstrainDragPoint(out, {0, 0}, p);
    EXPECT_EQ(out, c.p);
  }
  toolHost.shift = true;
  cPoint p{25, 21}, out;  // (15, 1) from the start
  ConstrainDragPoint(out, {10, 20}, p);
  EXPECT_EQ(out, (cPoint{25, 20}));
}

TEST_F(ToolBase, InvalidateRectsNormalisesGrowsAndDirtiesTheScene) {
  // Left and right are swapped here. Put in order, the rectangle is (5, 10, 10, 20); one pixel on
  // each side makes (4, 9, 11, 21), which is handed back through the argument. The window gets one
  // pixel more on each side.
  cRect r{10, 10, 5, 20};
  EXPECT_TRUE(tool.InvalidateRects(r, {}, true));
  EXPECT_EQ(r, (cRect{4, 9, 11, 21}));
  ASSERT_EQ(view.windowInvalid.size(), 1u);
  EXPECT_EQ(view.windowInvalid[0], (cRect{3, 8, 12, 22}));
  ASSERT_EQ(view.sceneInvalid.size(), 1u);
  EXPECT_EQ(doc.GetDirtyRect(), (cRect{4, 9, 11, 21}));

  // Zoom 2 from a scrolled origin, and a margin that grows left and top.
  view.mapping = {0, 0, 100, 80, -10, -20, 200, 160};
  // The rectangle grows to (0, 0, 3, 3) and maps to (-10, -20, -4, -14). One window pixel on each
  // side gives (-11, -21, -3, -13), and the margin of 3, in window pixels, gives (-14, -24, 0,
  // -10).
  cRect s{1, 1, 2, 2};
  tool.InvalidateRects(s, {-3, -3, 3, 3}, false);
  EXPECT_EQ(view.windowInvalid.back(), (cRect{-14, -24, 0, -10}));
  EXPECT_EQ(view.sceneInvalid.size(), 1u);  // not added

  // No width means nothing to redraw: the call reports false and leaves the rectangle as it was,
  // without the usual growth.
  cRect empty{5, 5, 5, 9};
  EXPECT_FALSE(tool.InvalidateRects(empty, {}, true));
  EXPECT_EQ(empty, (cRect{5, 5, 5, 9}));
}

TEST_F(ToolBase, AutoScrollFollowsAPointerOutsideTheView) {
  // The bar runs from 0 to 500 and stands at 40. A pointer 100 to the left would give -60, which
  // is held at 0; one only 3 to the left still scrolls by the minimum of 8, to 32.
  view.bars[0] = {true, 0, 500, 40};
  view.bars[1] = {true, 0, 0, 0};  // empty: skipped
  struct {
    cPoint cursor;
    std::vector<cFakeToolView::cScroll> expected;
  } cases[] = {
      {{-100, 50}, {{false, 4, 0}}},
      {{-3, 50}, {{false, 4, 32}}},
      {{230, 50}, {{false, 4, 53}}},   // 230 - 217 = 13
      {{200, 50}, {{false, 4, 48}}},   // at the right edge: at least 8
      {{50, 50}, {}},                  // inside
  };
  for (auto& c : cases) {
    view.scrolls.clear();
    view.cursor = c.cursor;
    tool.AutoScroll();
    EXPECT_EQ(view.scrolls, c.expected) << c.cursor.x;
  }
  view.bars[1] = {true, 0, 300, 100};
  // The vertical bar follows the same rule: 100 - 20 = 80. The pointer stays here for the timer
  // checks below, so a captured timer has something to scroll.
  view.cursor = {50, -20};
  view.scrolls.clear();
  tool.AutoScroll();
  EXPECT_EQ(view.scrolls, (std::vector<cFakeToolView::cScroll>{{true, 4, 80}}));

  // Timer 58 scrolls only while captured, but is always taken.
  view.scrolls.clear();
  EXPECT_TRUE(tool.OnTimer(58));
  EXPECT_TRUE(view.scrolls.empty());
  tool.DragState().active = 1;
  EXPECT_TRUE(tool.OnTimer(58));
  EXPECT_EQ(view.scrolls.size(), 1u);
  EXPECT_FALSE(tool.OnTimer(54));
}

TEST_F(ToolBase, KeysScrollDeleteAndLeave) {
  // The horizontal bar has a range but the vertical one has none, and that stops the arrows in
  // both directions. The keys still count as handled.
  view.bars[0] = {true, 0, 100, 0};
  view.bars[1] = {true, 0, 0, 0};
  for (std::uint32_t key : {37u, 38u, 39u, 40u}) EXPECT_TRUE(tool.OnKeyDown(key, 1, 0));
  EXPECT_TRUE(view.scrolls.empty()) << "either bar empty: arrows idle";
  view.bars[1] = {true, 0, 50, 0};
  using S = cFakeToolView::cScroll;
  tool.OnKeyDown(37, 1, 0);
  tool.OnKeyDown(40, 1, 0);
  // Control turns scroll codes 0 and 1 into 2 and 3; the direction still comes from the key.
  toolHost.control = true;
  tool.OnKeyDown(39, 1, 0);
  tool.OnKeyDown(38, 1, 0);
  EXPECT_EQ(view.scrolls, (std::vector<S>{{false, 0, 0}, {true, 1, 0}, {false, 3, 0}, {true, 2, 0}}));

  // Ctrl refreshes the cursor only with the pointer inside the view.
  EXPECT_TRUE(tool.OnKeyDown(17, 1, 0));
  EXPECT_EQ(toolHost.cursors, (std::vector<std::int32_t>{32512}));
  view.cursor = {-1, 5};
  EXPECT_FALSE(tool.OnKeyUp(18, 1, 0));
  EXPECT_EQ(toolHost.cursors.size(), 1u);

  EXPECT_TRUE(tool.OnKeyDown(27, 1, 0));
  // Escape first changes to the select tool and then updates the UI; the exact log also shows that
  // the keys before it added no entries.
  EXPECT_EQ(toolHost.log, (std::vector<std::string>{"change " + std::to_string(ID_TOOL_SELECT), "update ui"}));
  EXPECT_FALSE(tool.OnKeyDown('A', 1, 0));

  // Both keys delete the selection. The first pass removes its layer, so each pass needs a new
  // one.
  for (std::uint32_t key : {8u, 46u}) {
    cMvImage* layer = Add(Root(), MakeImage(u"Layer", {0, 0, 4, 4}));
    doc.SelectionVector() = {layer};
    EXPECT_TRUE(tool.OnKeyDown(key, 1, 0));
    EXPECT_TRUE(Root().children.empty()) << key;
  }
}

TEST_F(ToolBase, AMoveMapsThePointAndSetsMovedOnlyForANewPoint) {
  view.mapping = {0, 0, 100, 80, 0, 0, 200, 160};  // zoom 2
  cPoint p{20, 30};
  // The point is converted in place from window to canvas pixels: (20, 30) at zoom 2 becomes (10,
  // 15).
  EXPECT_FALSE(tool.OnMouseMove(0, p));
  EXPECT_EQ(p, (cPoint{10, 15}));
  EXPECT_EQ(tool.DragState().moved, 1);
  // The flag is cleared by hand because a move only ever sets it here. (21, 31) also maps to (10,
  // 15), so it must stay 0.
  tool.DragState().moved = 0;
  p = {21, 31};  // the same canvas pixel
  tool.OnMouseMove(0, p);
  EXPECT_EQ(tool.DragState().moved, 0);
  p = {22, 30};
  tool.OnMouseMove(0, p);
  EXPECT_EQ(tool.DragState().moved, 1);
  EXPECT_EQ(tool.DragState().current, (cPoint{11, 15}));
}

TEST_F(ToolBase, ContextMenuFollowsTheCurrentTool) {
  using K = cToolMenuChoice::Kind;
  struct {
    std::int32_t id;
    cToolMenuChoice menu;
  } cases[] = {
      {ID_TOOL_ZOOM, {K::SubMenuWith, 5, ID_TOOL_SELECT}},
      {ID_TOOL_ERASER, {K::SubMenuWith, 5, ID_TOOL_SELECT}},
      {ID_TOOL_CLONE_BRUSH, {K::SubMenuWith, 5, ID_BRUSH_INCREASE}},
      {ID_TOOL_RESTORE, {K::SubMenuWith, 5, ID_BRUSH_INCREASE}},
      {ID_TOOL_SELECT, {K::ObjectMenu, 0, 0}},
      {ID_TOOL_STYLE, {K::ObjectMenu, 0, 0}},
      {ID_TOOL_BROWSE, {K::SubMenuWith, 0, ID_FILE_NEXT}},
      {ID_TOOL_TRANSFORM, {K::SubMenuWith, 8, ID_OBJECT_FLIP_HORZ}},
      {ID_TOOL_REGION_LASSO, {K::Whole, 5, 0}},
      {ID_FILTER_LIST, {K::Whole, 11, 0}},
      {ID_FILE_OPEN, {}},
  };
  // The choice depends on the command id alone, and an id without a menu gives the default choice.
  for (auto& c : cases) EXPECT_EQ(ToolContextMenuFor(c.id), c.menu) << c.id;

  // From the keyboard: the centre of the current object, else of the view.
  toolHost.toolId = ID_TOOL_ZOOM;
  // The point (-1, -1) stands for a menu opened from the keyboard. With nothing selected, the
  // view's centre (100, 50) plus the screen offset (1000, 2000) gives (1100, 2050).
  tool.OnContextMenu(nullptr, {-1, -1});
  EXPECT_EQ(toolHost.shownAt, (cPoint{1100, 2050}));
  cMvImage* layer = Add(Root(), MakeImage(u"Layer", {10, 20, 30, 60}));
  doc.SelectionVector() = {layer};
  tool.OnContextMenu(nullptr, {-1, -1});
  // The layer (10, 20, 30, 60) has its centre at (20, 40), which the screen offset moves to (1020,
  // 2040).
  EXPECT_EQ(toolHost.shownAt, (cPoint{1020, 2040}));
  // A real pointer position is already in screen coordinates and is used as it is, even with an
  // object selected.
  tool.OnContextMenu(nullptr, {7, 8});
  EXPECT_EQ(toolHost.shownAt, (cPoint{7, 8}));
  toolHost.toolId = ID_FILE_OPEN;
  // A position no menu was opened at, so any call to show one would be noticed.
  toolHost.shownAt = {-5, -5};
  tool.OnContextMenu(nullptr, {7, 9});
  EXPECT_EQ(toolHost.shownAt, (cPoint{-5, -5})) << "no menu: nothing opens";
}

TEST_F(ToolBase, HandleCursorsAndPaintPermission) {
  // Five kinds are passed but four cursors are recorded, so one kind leaves the cursor alone.
  for (std::int32_t kind = 0; kind < 5; ++kind) tool.SetCursorForHandle(kind);
  EXPECT_EQ(toolHost.cursors, (std::vector<std::int32_t>{1732, 1737, 1735, 1736}));
  EXPECT_EQ(GetHandleCursor(2), 1737);
  EXPECT_EQ(GetHandleCursor(5), 32649);
  EXPECT_EQ(GetHandleCursor(7), 1732);
  // The modifiers change the answer for the same kind: 5 gives 32649 without them and 1733 with
  // them.
  toolHost.alt = toolHost.control = true;
  EXPECT_EQ(GetHandleCursor(4), 1739);
  EXPECT_EQ(GetHandleCursor(5), 1733);

  // With no image selected, painting is not refused. After that, a lock stops painting on a layer
  // but not on the background.
  EXPECT_TRUE(tool.CanPaintCurrentImage());
  cMvBackground* background = Add(Root(), MakeBackground({8, 8}));
  cMvImage* layer = Add(Root(), MakeImage(u"Layer", {0, 0, 4, 4}));
  background->locked = layer->locked = 1;
  doc.SelectionVector() = {layer};
  EXPECT_FALSE(tool.CanPaintCurrentImage());
  doc.SelectionVector() = {background};
  EXPECT_TRUE(tool.CanPaintCurrentImage());
  layer->locked = 0;
  doc.SelectionVector() = {layer};
  EXPECT_TRUE(tool.CanPaintCurrentImage());

  // One pair for the tools and the transform box, tripled at each use in tablet mode.
  EXPECT_EQ(GetPointHandleSize(), (cPoint{7, 7}));
  // The size and the tablet mode are static and outlive the fixture, so the end of this test puts
  // back (7, 7) and turns the mode off for later tests.
  MainFrame::SetHandleSize({10, 12});
  MainFrame::SetTabletMode(true);
  EXPECT_EQ(GetPointHandleSize(), (cPoint{30, 36}));
  EXPECT_EQ(MainFrame::GetHandleSizeInUse(), (cPoint{30, 36}));
  EXPECT_EQ(MainFrame::GetHandleSize(), (cPoint{10, 12})) << "the stored pair stays";
  MainFrame::SetTabletMode(false);
  EXPECT_EQ(GetPointHandleSize(), (cPoint{10, 12}));
  MainFrame::SetHandleSize({7, 7});
}

TEST_F(ToolBase, DeletingObjectsTellsTheCurrentToolOfTheActiveDocument) {
  struct cWatchingTool : cTool {
    void OnObjectRemoved(Morlaven::cMvObject* object) override { removed.push_back(object); }
    std::vector<Morlaven::cMvObject*> removed;
  } watching;
  watching.SetView(&view);
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
  cMvImage* b = Add(Root(), MakeImage(u"B", {0, 0, 4, 4}));
  host.tool = &watching;
  // The tool is already current, but the document is not the active one yet, so the tool is not
  // told about the deletion.
  doc.SelectionVector() = {a};
  doc.DeleteSelectedObjects();
  EXPECT_TRUE(watching.removed.empty()) << "not the active document";
  host.active = &doc;
  doc.SelectionVector() = {b};
  doc.DeleteSelectedObjects();
  // Only addresses are compared; the deleted object itself is not touched.
  EXPECT_EQ(watching.removed, (std::vector<Morlaven::cMvObject*>{b}));
  // The watching tool is a local variable, so the host must drop its pointer before the test
  // returns.
  host.tool = nullptr;
  host.active = nullptr;
}

// --- the content drag on an 8 x 8 picture ---

class ContentDrag : public ToolBase {
 protected:
  void SetUp() override {
    ToolBase::SetUp();
    // The English texts are needed because the tests compare the history labels "Move" and "Copy".
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    image = Add(Root(), MakeBackground({8, 8}));
    // Every pixel gets its own colour, so a misplaced one shows up. Pixel (2, 2) has index 18 and
    // becomes 0xFF362412; the largest index, 63, still fits each channel without a carry.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) Px(image->picture, x, y) = 0xFF000000u | std::uint32_t(y * 8 + x) * 0x030201u;
    before = Pixels(image->picture);
    doc.SelectionVector() = {image};
    // The mask covers pixels 2 and 3 in both directions. Its position and its empty flag are set
    // separately from its contents.
    Painter::cRegionMask& region = doc.GetRegion();
    ASSERT_TRUE(region.CreateFilled(2, 2, 255));
    region.x = region.y = 2;
    region.empty = false;
  }
  static std::uint32_t& Px(Painter::cPicture& p, int x, int y) {
    return *reinterpret_cast<std::uint32_t*>(p.PixelAt(x, y));
  }
  // Returns a copy, so a snapshot taken before a drag does not change with the picture.
  static std::vector<std::uint32_t> Pixels(Painter::cPicture& p) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) out.push_back(Px(p, x, y));
    return out;
  }
  // Ask again after a drag has begun or been undone: a clone can take the place of the object in
  // the image member.
  cMvImage* Current() { return static_cast<cMvImage*>(doc.GetCurrentObject()); }
  std::string NewestLabel() {
    auto& h = doc.GetHistory();
    // The check for no entries keeps the index from going below zero.
    return h.GetUndoCount() ? Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()) : "";
  }
  cMvImage* image = nullptr;
  std::vector<std::uint32_t> before;
};

TEST_F(ContentDrag, CutModeLiftsThePixelsRecordsMoveAndUndoRestoresThem) {
  ASSERT_TRUE(tool.BeginRegionDrag(3));
  EXPECT_EQ(Px(Current()->picture, 2, 2), 0xFFFFFFFFu) << "the hole takes the erase colour";
  // The region started at (2, 2), so an offset of (3, 1) puts both the floating picture and the
  // region mask at (5, 3).
  tool.MoveRegionDrag({3, 1});
  EXPECT_EQ(doc.GetFloatingPlacement().left, 5);
  EXPECT_EQ(doc.GetFloatingPlacement().top, 3);
  EXPECT_EQ(doc.GetRegion().x, 5);
  EXPECT_EQ(doc.GetRegion().y, 3);
  tool.MoveRegionDrag({1, 1});  // measured from the start, not the last move
  EXPECT_EQ(doc.GetFloatingPlacement().left, 3);
  EXPECT_GE(view.updates, 2);
  EXPECT_TRUE(tool.CommitObjectDrag());
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(NewestLabel(), "Move");
  EXPECT_FALSE(tool.HasPendingAction());
  doc.Undo();
  // One Undo brings back the pixels under the hole and also removes the floating picture.
  EXPECT_EQ(Pixels(Current()->picture), before);
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
}

TEST_F(ContentDrag, CopyModeWithoutAFloatingPictureLiftsWithoutCutting) {
  ASSERT_TRUE(tool.BeginRegionDrag(2));
  EXPECT_FALSE(doc.GetFloatingPicture().IsEmpty());
  // Nothing is cut in this mode: the pixels are lifted while the picture underneath keeps them.
  EXPECT_EQ(Pixels(Current()->picture), before);
  tool.MoveRegionDrag({2, 0});
  tool.CommitObjectDrag();
  EXPECT_EQ(NewestLabel(), "Copy");
}

TEST_F(ContentDrag, CopyModeOverAFloatingPictureLeavesACopyInAClone) {
  ASSERT_TRUE(tool.BeginRegionDrag(3));
  tool.MoveRegionDrag({4, 4});  // the lifted 2 x 2 now at (6, 6)
  tool.CommitObjectDrag();
  // State before the second drag, which Undo must restore exactly. It includes the hole left by
  // the first one.
  const std::vector<std::uint32_t> cut = Pixels(Current()->picture);
  const std::uint32_t lifted = Px(doc.GetFloatingPicture(), 0, 0);
  cMvImage* object = Current();

  ASSERT_TRUE(tool.BeginRegionDrag(2));
  EXPECT_NE(Current(), object) << "a clone took its place";
  EXPECT_EQ(Px(Current()->picture, 6, 6), lifted) << "the copy stays behind";
  // The offset counts from where this drag began, so (6, 6) goes back to (2, 2).
  tool.MoveRegionDrag({-4, -4});
  EXPECT_EQ(doc.GetFloatingPlacement().left, 2);
  tool.CommitObjectDrag();
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
  EXPECT_EQ(NewestLabel(), "Copy");
  // Undo takes back only the second drag, and the floating picture returns to 6.
  doc.Undo();
  EXPECT_EQ(Pixels(Current()->picture), cut);
  EXPECT_EQ(doc.GetFloatingPlacement().left, 6);
}

TEST_F(ContentDrag, MoveModeOverAFloatingPictureRecordsNothingAndDeactivateDropsAPending) {
  tool.BeginRegionDrag(3);
  // Committed without a move, the cut is still recorded. This is the single history entry counted
  // through the rest of the test.
  tool.CommitObjectDrag();
  tool.BeginRegionDrag(1);
  EXPECT_FALSE(tool.HasPendingAction());
  tool.MoveRegionDrag({1, 0});
  EXPECT_FALSE(tool.CommitObjectDrag());
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);

  tool.BeginRegionDrag(2);
  EXPECT_TRUE(tool.HasPendingAction());
  // Deactivating drops the pending action without committing it, so the count stays at 1.
  tool.Deactivate();
  EXPECT_FALSE(tool.HasPendingAction());
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
}

TEST_F(ContentDrag, TheSceneHookDrawsTheFloatingPictureOverItsObject) {
  tool.BeginRegionDrag(3);
  tool.MoveRegionDrag({3, 3});
  Painter::cPicture out;
  ASSERT_TRUE(out.Create32(8, 8));
  out.Fill(0);
  Painter::cCanvas canvas(out);
  tool.DrawObject(canvas, *Current());
  // The lifted corner came from (2, 2) and now lies at (5, 5), while (2, 2) shows the erase
  // colour.
  EXPECT_EQ(Px(out, 5, 5), before[2 * 8 + 2]);
  EXPECT_EQ(Px(out, 2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Px(out, 0, 0), before[0]);
  // The document is reached through the view, so without a view the hook has nothing to draw.
  tool.SetView(nullptr);
  out.Fill(0);
  tool.DrawObject(canvas, *Current());
  EXPECT_EQ(Px(out, 0, 0), 0u) << "no document: nothing drawn";
}

// --- the drawing operations of the scene hook on a 12 x 12 picture ---

constexpr std::uint32_t kGrey = 0xFF404040u, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kMark = 0x12345678u;

// The two overrides do nothing and the dab is empty, because the tests call DrawStrokeOverTarget
// directly and paint no dabs.
class cTestDrawTool : public cDrawTool {
 public:
  void PaintLine(cPoint, cPoint, bool) override {}
  void GetDabRect(cRect& out, cPoint) override { out = {}; }
};

// Each test composes a grey 12 x 12 layer with an overlay or a stroke. The output is first filled
// with a marker colour, so a pixel that was never written can be told from one that shows the
// layer.
class SceneDrawing : public ToolBase {
 protected:
  void SetUp() override {
    ToolBase::SetUp();
    image = Add(Root(), MakeImage(u"Layer", {0, 0, 12, 12}, kGrey));
    // The base fixture gives the view only to its own tool, so this one needs it too.
    drawTool.SetView(&view);
    ASSERT_TRUE(out.Create32(12, 12));
    out.Fill(kMark);
    // The canvas is made after the output picture has its pixels, since it draws into that
    // picture.
    canvas = Painter::cCanvas(out);
    ASSERT_TRUE(red.Create32(2, 2));
    red.Fill(kRed);
  }
  std::uint32_t At(int x, int y) { return *reinterpret_cast<std::uint32_t*>(out.PixelAt(x, y)); }
  cMvImage* image = nullptr;
  cTestDrawTool drawTool;
  Painter::cPicture out, red;
  Painter::cCanvas canvas;
};

TEST_F(SceneDrawing, APictureIsStretchedOntoItsRectangleAndTurnedAboutItsCorner) {
  // 4 x 4 onto (2, 2, 10, 10): twice as large.
  Painter::cPicture square;
  ASSERT_TRUE(square.Create32(4, 4));
  square.Fill(kRed);
  tool.DrawPictureTransformed(canvas, *image, square, {2, 2, 10, 10}, 0, 0, 255, nullptr);
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(6, 7), kRed);
  EXPECT_EQ(At(1, 1), kGrey);
  EXPECT_EQ(At(11, 11), kGrey);
  EXPECT_EQ(At(11, 5), kGrey);

  // A quarter turn clockwise about (6, 2): the 4 x 2 rectangle (6, 2, 10, 4) becomes
  // x from 4 to 6, y from 2 to 6.
  Painter::cPicture wide;
  ASSERT_TRUE(wide.Create32(4, 2));
  wide.Fill(kBlue);
  // Filling with the marker again removes the red square, so the grey expected below must come
  // from this call.
  out.Fill(kMark);
  tool.DrawPictureTransformed(canvas, *image, wide, {6, 2, 10, 4}, 3.14159265f / 2, 0, 255, nullptr);
  EXPECT_EQ(At(5, 3), kBlue);
  EXPECT_EQ(At(5, 4), kBlue);
  EXPECT_EQ(At(8, 3), kGrey) << "where the unturned picture would lie";
  EXPECT_EQ(At(3, 3), kGrey);
}

TEST_F(SceneDrawing, OnlyTheClipIsComposedAndTheObjectsOpacityCoversTheWhole) {
  // Columns 0 to 3 are open. The overlay reaches column 5, so (4, 4) is under it and still keeps
  // the marker.
  canvas.clip = {0, 0, 4, 12};
  tool.DrawPictureTransformed(canvas, *image, red, {2, 2, 6, 6}, 0, 0, 255, nullptr);
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(4, 4), kMark) << "outside the clip nothing is written";
  EXPECT_EQ(At(8, 8), kMark);

  // The object's own opacity applies to the object and the overlay together.
  image->opacity = 0;
  out.Fill(kMark);
  canvas.clip = {0, 0, 12, 12};
  tool.DrawPictureTransformed(canvas, *image, red, {2, 2, 6, 6}, 0, 0, 255, nullptr);
  EXPECT_EQ(At(3, 3), kMark);
  EXPECT_EQ(At(0, 0), kMark);
}

TEST_F(SceneDrawing, TheWorkPictureIsClearedAndTheMaskLimitsTheOverlay) {
  // This call leaves red over the whole area, so leftovers of it would be visible in the next one.
  tool.DrawPictureTransformed(canvas, *image, red, {0, 0, 12, 12}, 0, 0, 255, nullptr);
  EXPECT_EQ(At(6, 6), kRed);
  // A transparent object with no overlay: nothing of the last use may show.
  image->picture.Fill(0);
  out.Fill(kMark);
  Painter::cPicture none;
  tool.DrawPictureTransformed(canvas, *image, none, {0, 0, 12, 12}, 0, 0, 255, nullptr);
  EXPECT_EQ(At(6, 6), kMark);

  image->picture.Fill(kGrey);
  Painter::cPicture full;
  ASSERT_TRUE(full.Create32(12, 12));
  full.Fill(kRed);
  Painter::cRegionMask mask;
  ASSERT_TRUE(mask.CreateFilled(2, 2, 255));
  // The mask is 2 x 2 at (5, 5), so it lets the red through at 5 and 6 and stops it at 4 and 7.
  mask.x = mask.y = 5;
  mask.empty = false;
  tool.DrawPictureTransformed(canvas, *image, full, {0, 0, 12, 12}, 0, 0, 255, &mask);
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(6, 6), kRed);
  EXPECT_EQ(At(4, 4), kGrey) << "outside the mask the object shows";
  EXPECT_EQ(At(7, 7), kGrey);
}

TEST_F(SceneDrawing, AStrokeLiesAtTheWholePixelTranslationOrGoesThroughItsMatrix) {
  // Linear part the identity: at the truncated translation (2, 3).
  drawTool.DrawStrokeOverTarget(canvas, *image, red, cMatrix3::Translation(2.7f, 3.2f), 255, nullptr);
  // Truncation puts the 2 x 2 stroke on columns 2 to 3 and rows 3 to 4. Rounding 2.7 up to 3 would
  // leave this pixel grey.
  EXPECT_EQ(At(2, 3), kRed);
  EXPECT_EQ(At(3, 4), kRed);
  EXPECT_EQ(At(4, 3), kGrey);
  EXPECT_EQ(At(2, 2), kGrey);

  // A 4 x 4 stroke doubled and moved by (2, 2): through the matrix, over (2, 2, 10, 10).
  out.Fill(kMark);
  Painter::cPicture stroke;
  ASSERT_TRUE(stroke.Create32(4, 4));
  stroke.Fill(kRed);
  cMatrix3 m;
  // The scaling comes first and the move second, so the corner (4, 4) goes to (8, 8) and then (10,
  // 10). In the other order it would reach (12, 12) and cover (11, 11), which is expected to be
  // grey.
  cMatrix3::Multiply(m, cMatrix3::Scaling(2, 2), cMatrix3::Translation(2, 2));
  drawTool.DrawStrokeOverTarget(canvas, *image, stroke, m, 255, nullptr);
  EXPECT_EQ(At(5, 5), kRed);
  EXPECT_EQ(At(7, 6), kRed);
  EXPECT_EQ(At(0, 0), kGrey);
  EXPECT_EQ(At(11, 11), kGrey);

  // The stroke's opacity mixes it with the graphic; the graphic's opacity the whole.
  out.Fill(kMark);
  // A stroke at opacity 0 still draws the layer under it, so the marker is replaced by grey.
  drawTool.DrawStrokeOverTarget(canvas, *image, red, cMatrix3::Translation(0, 0), 0, nullptr);
  EXPECT_EQ(At(0, 0), kGrey);
  image->opacity = 0;
  // The output is not refilled here, so the grey comes from the call before; the next call repeats
  // this over the marker.
  drawTool.DrawStrokeOverTarget(canvas, *image, red, cMatrix3::Translation(0, 0), 255, nullptr);
  EXPECT_EQ(At(0, 0), kGrey) << "nothing more was drawn";
  out.Fill(kMark);
  drawTool.DrawStrokeOverTarget(canvas, *image, red, cMatrix3::Translation(0, 0), 255, nullptr);
  EXPECT_EQ(At(0, 0), kMark);
}

TEST_F(SceneDrawing, AStrokeStaysInsideItsMaskAndTheClip) {
  Painter::cPicture wide;
  ASSERT_TRUE(wide.Create32(12, 12));
  wide.Fill(kRed);
  Painter::cRegionMask mask;
  ASSERT_TRUE(mask.CreateFilled(3, 3, 255));
  mask.x = mask.y = 1;
  mask.empty = false;
  // The mask covers 1 to 3 in both directions and the clip leaves columns 0 to 2. Pixel (2, 3)
  // passes both, (2, 5) fails the mask, and (3, 2) is in the mask but outside the clip.
  canvas.clip = {0, 0, 3, 12};
  drawTool.DrawStrokeOverTarget(canvas, *image, wide, cMatrix3::Identity(), 255, &mask);
  EXPECT_EQ(At(1, 1), kRed);
  EXPECT_EQ(At(2, 3), kRed);
  EXPECT_EQ(At(0, 0), kGrey);
  EXPECT_EQ(At(2, 5), kGrey);
  EXPECT_EQ(At(3, 2), kMark) << "outside the clip";
}

TEST_F(SceneDrawing, TheBackgroundReplacesWhatItCoversUnderAnOverlayOrAStroke) {
  // A half-transparent background over an earlier render: its pixels replace the old
  // ones, as when the scene draws it without a tool, and nothing blends over them.
  constexpr std::uint32_t kHalfGreen = 0x8000FF00u;
  cMvBackground* background = Add(Root(), MakeBackground({12, 12}, kHalfGreen));
  Painter::cPicture square;
  ASSERT_TRUE(square.Create32(4, 4));
  square.Fill(kRed);
  tool.DrawPictureTransformed(canvas, *background, square, {2, 2, 6, 6}, 0, 0, 255, nullptr);
  // An exact match shows replacement: blending a half-transparent green over the marker would give
  // a mixed colour.
  EXPECT_EQ(At(0, 0), kHalfGreen);
  EXPECT_EQ(At(3, 3), kRed);
  out.Fill(kMark);
  // The scene limits the picture's valid rectangle and the clip alike.
  out.rect = canvas.clip = {0, 0, 3, 12};
  // The translation is cut to (1, 1), so the stroke covers 1 to 4 in both directions. Pixel (2, 4)
  // is its last row, (2, 5) lies below it, and (3, 1) would be red without the clip.
  drawTool.DrawStrokeOverTarget(canvas, *background, square, cMatrix3::Translation(1.5f, 1), 255, nullptr);
  EXPECT_EQ(At(0, 0), kHalfGreen);
  EXPECT_EQ(At(1, 1), kRed);
  EXPECT_EQ(At(2, 4), kRed);
  EXPECT_EQ(At(2, 5), kHalfGreen);
  EXPECT_EQ(At(3, 1), kMark) << "outside the clip";
}

}  // namespace
}  // namespace EditorTest
