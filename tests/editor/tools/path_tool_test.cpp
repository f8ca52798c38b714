// Paths point by point: the arithmetic of inserting and deleting anchors and of
// 15-degree steps against references written from the curve's own definition, and
// the path tool and the select tool's point editing over a real document with a
// 1:1 fake view and a fake keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/path_points.h"
#include "editor/tools/path_tool.h"
#include "editor/tools/tool_registry.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

using Outline::cAnchor;
using Outline::cAnchorPath;

// The Bernstein form of a cubic: an oracle apart from de Casteljau's steps.
cPointF Bernstein(const cPointF p[4], double t) {
  // Everything is weighted in double and narrowed to float once at the end, so the oracle adds
  // only that one rounding. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
  const double u = 1.0 - t;
  const double b[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  double x = 0, y = 0;
  for (int i = 0; i < 4; ++i) {
    x += b[i] * p[i].x;
    y += b[i] * p[i].y;
  }
  return {float(x), float(y)};
}

// Handles are offsets from the anchor, not points: Anchor(60, 10, {-15, -20}) has its incoming
// control point at (45, -10).
cAnchor Anchor(float x, float y, cPointF in = {}, cPointF out = {}) {
  cAnchor a;
  a.x = x;
  a.y = y;
  a.inHandle = in;
  a.outHandle = out;
  // The type is 1 even when both handles are zero. GetSelectedPointKind still answers 0 for such
  // an anchor, so the kind is not simply this field read back.
  a.anchorType = 1;
  return a;
}

TEST(PathPoints, AnAnchorPutIntoASegmentKeepsTheCurve) {
  struct {
    bool closed;
    std::size_t segment;
    // The chosen values are exact in binary and are multiples of 1/64 (16, 32, 58 and 24), so the
    // sampling loop below lands exactly on the split point in every case.
    float t;
  } cases[] = {{false, 0, 0.25f}, {false, 1, 0.5f}, {false, 1, 0.90625f}, {true, 2, 0.375f}};
  for (const auto& c : cases) {
    cAnchorPath path;
    path.closed = c.closed;
    // Three anchors give segments 0 and 1 when open. Closing the sub-path adds segment 2, which
    // runs from the last anchor back to the first.
    path.anchors = {Anchor(0, 0, {}, {20, -30}), Anchor(60, 10, {-15, -20}, {15, 20}), Anchor(90, 80, {10, -25}, {-40, 10})};
    cPointF original[4];
    // The control points are copied out before the insertion, because InsertAnchor changes the
    // path in place.
    ASSERT_TRUE(PathPoints::SegmentControls(path, c.segment, original));
    const std::int64_t added = PathPoints::InsertAnchor(path, c.segment, c.t);
    // For the closed case, splitting segment 2 puts the new anchor at index 3, at the end of the
    // list. The right half is then the new closing segment, from anchor 3 to anchor 0.
    ASSERT_EQ(added, std::int64_t(c.segment + 1));
    ASSERT_EQ(path.anchors.size(), 4u);
    cPointF left[4], right[4];
    ASSERT_TRUE(PathPoints::SegmentControls(path, c.segment, left));
    ASSERT_TRUE(PathPoints::SegmentControls(path, c.segment + 1, right));
    const cPointF at = Bernstein(original, c.t);
    EXPECT_NEAR(path.anchors[added].x, at.x, 1e-4);
    EXPECT_NEAR(path.anchors[added].y, at.y, 1e-4);
    for (int j = 0; j <= 64; ++j) {
      const double u = j / 64.0;
      const cPointF want = Bernstein(original, u);
      // Each half runs over its own 0 to 1, so u has to be rescaled. With a split at 0.25, u = 0.5
      // falls in the right half at (0.5 - 0.25) / 0.75 = 1/3. The divisions need a split strictly
      // between 0 and 1.
      const cPointF got = u <= c.t ? Bernstein(left, u / c.t) : Bernstein(right, (u - c.t) / (1.0 - c.t));
      EXPECT_NEAR(got.x, want.x, 1e-4) << c.segment << " " << u;
      EXPECT_NEAR(got.y, want.y, 1e-4) << c.segment << " " << u;
    }
  }
  cAnchorPath open;
  open.anchors = {Anchor(0, 0), Anchor(5, 5)};
  // Two open anchors make one segment, index 0. Index 1 would be the closing segment, and it is
  // refused with -1.
  EXPECT_EQ(PathPoints::InsertAnchor(open, 1, 0.5f), -1) << "an open sub-path has no closing segment";
}

TEST(PathPoints, DirectionsTurnToTheNearestFifteenDegrees) {
  constexpr double kDegree = 3.14159265358979 / 180.0;
  struct {
    cPointF v;
    // The expected angle is written by hand, not computed by rounding. For example (10, 3) lies at
    // about 16.7 degrees and goes to 15, while (-5, 5.2) lies at about 133.9 and goes to 135.
    double degrees;
  } cases[] = {{{10, 3}, 15}, {{10, 0}, 0}, {{0, -7}, -90}, {{-5, 5.2f}, 135}, {{3, 10}, 75}};
  for (const auto& c : cases) {
    const cPointF got = PathPoints::SnapDirection15(c.v);
    // Snapping only turns the vector, so the expected point keeps the input's length: for (10, 3)
    // about 10.44.
    const double length = std::hypot(c.v.x, c.v.y);
    EXPECT_NEAR(got.x, length * std::cos(c.degrees * kDegree), 1e-4) << c.v.x << "," << c.v.y;
    EXPECT_NEAR(got.y, length * std::sin(c.degrees * kDegree), 1e-4) << c.v.x << "," << c.v.y;
  }
  // A zero vector has no direction to round, so it must come back as exactly zero.
  EXPECT_EQ(PathPoints::SnapDirection15({0, 0}), (cPointF{0, 0}));
}

// Builds one open sub-path per row, with each number as the x of an anchor. The x then serves as
// the anchor's identity after indices have shifted.
Morlaven::tSubPathList Lists(std::vector<std::vector<float>> xs) {
  Morlaven::tSubPathList subs;
  for (const auto& row : xs) {
    auto sub = std::make_unique<cAnchorPath>();
    for (float x : row) sub->anchors.push_back(Anchor(x, 0));
    subs.push_back(std::move(sub));
  }
  return subs;
}

std::vector<std::vector<float>> Xs(const Morlaven::tSubPathList& subs) {
  std::vector<std::vector<float>> out;
  for (const auto& sub : subs) {
    // A row is added before its anchors are read, so a sub-path left empty would show as an empty
    // row. That lets the comparison tell an emptied sub-path from a removed one.
    out.emplace_back();
    for (const cAnchor& a : sub->anchors) out.back().push_back(a.x);
  }
  return out;
}

TEST(PathPoints, DeletingRemovesExactlyTheSelectedAnchorsInAnyOrder) {
  // Selection entries are {sub-path, anchor} and refer to indices before any deletion. Deleting
  // {0, 1} first moves the anchor with x = 3 to index 2, so a plain front-to-back pass would then
  // take x = 4 for {0, 3}. The first two cases hold the same pair in both orders and must agree.
  struct {
    std::vector<cMvPathPoint> selection;
    std::vector<std::vector<float>> left;
  } cases[] = {
      {{{0, 1}, {0, 3}}, {{0, 2, 4}, {10, 11}}},
      {{{0, 3}, {0, 1}}, {{0, 2, 4}, {10, 11}}},
      {{{1, 0}, {0, 4}, {0, 0}}, {{1, 2, 3}, {11}}},
      {{{1, 1}, {1, 0}, {0, 2}}, {{0, 1, 3, 4}}},       // an emptied sub-path goes
      {{{0, 9}, {3, 0}, {-1, 0}, {0, 2}}, {{0, 1, 3, 4}, {10, 11}}},  // entries that do not fit are skipped
  };
  for (const auto& c : cases) {
    // The lists are rebuilt for each case because DeletePoints edits them in place.
    Morlaven::tSubPathList subs = Lists({{0, 1, 2, 3, 4}, {10, 11}});
    PathPoints::DeletePoints(subs, c.selection);
    EXPECT_EQ(Xs(subs), c.left);
  }
}

// --- the tools ---

class cForwardingHost : public cRecordingHost {
 public:
  // Records the update first, then passes it to the tool in use, so a tool hears of document
  // changes, such as an undo, while a test runs. Nothing is passed on until a tool has been set.
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints, void* detail) override {
    cRecordingHost::OnDocumentUpdate(document, sender, hints, detail);
    if (current) current->OnDocumentChanged(sender, hints, detail);
  }
  cTool* current = nullptr;
};

// These are the modifier bits sent with mouse events, as in Windows mouse messages. Alt has no bit
// among them, so tests that need it set the fake keyboard instead.
constexpr std::uint32_t kShift = 4, kCtrl = 8;

// Both tools share one document and one view, and simulated mouse input goes to whichever tool Use
// made current.
class PathTools : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    // The variants are shared state outside the fixture, so they are reset to defaults to keep one
    // test's choices from reaching the next.
    ToolVariants() = cToolVariants{};
    forward.active = &doc;
    SetDocHost(&forward);
    SetToolHost(&keys);
    view.document = &doc;
    view.client = {0, 0, 300, 200};
    view.windowSize = {317, 217};
    pathTool.SetView(&view);
    selectTool.SetView(&view);
    // This comes last because activation runs against the hosts, the document and the view set up
    // above.
    Use(pathTool);
  }
  void TearDown() override {
    // The installed pointer leads to keys, a member that dies with the fixture, so it is cleared
    // here.
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  // Mouse input, forwarded document changes and the host's tool pointer must all name the same
  // tool before it is activated. The path tool fits this parameter because it derives from the
  // select tool.
  void Use(cSelectTool& tool) {
    current = &tool;
    forward.current = &tool;
    forward.tool = &tool;
    tool.Activate();
  }
  void Mode(std::int32_t mode) { pathTool.SetMode(mode); }
  void Press(cPoint p, std::uint32_t flags = 0) { current->OnLButtonDown(flags, p); }
  void Move(cPoint p, std::uint32_t flags = 0) { current->OnMouseMove(flags, p); }
  void Release(cPoint p, std::uint32_t flags = 0) { current->OnLButtonUp(flags, p); }
  void Drag(cPoint from, cPoint to, std::uint32_t flags = 0) {
    Press(from, flags);
    // The halfway step makes the tool handle more than one move per drag. Integer division may
    // round it, as 103 / 2 = 51 does for the drag from y = 50 to y = 53, yet the anchor must still
    // end exactly 3 lower.
    Move({(from.x + to.x) / 2, (from.y + to.y) / 2}, flags);
    Move(to, flags);
    Release(to, flags);
  }
  // No move is sent between press and release, which is what the tests call a still click.
  void Click(cPoint p, std::uint32_t flags = 0) {
    Press(p, flags);
    Release(p, flags);
  }
  // Undo step names with the oldest first, so back() is the latest step.
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    auto& history = doc.GetHistory();
    for (std::size_t i = 0; i < history.GetUndoCount(); ++i)
      out.push_back(Narrow(history.GetUndoAction(i).GetName().c_str()));
    return out;
  }
  // Null when nothing is current or the current object is not a path; the type number is checked
  // before the cast.
  Morlaven::cMvPath* Path() {
    cMvObject* o = doc.GetCurrentObject();
    return o && o->TypeNumber() == Morlaven::kMvTypePath ? static_cast<Morlaven::cMvPath*>(o) : nullptr;
  }
  // A path in the scene at (40, 50) with one open sub-path of the given anchors, selected.
  Morlaven::cMvPath* MakePath(std::vector<cAnchor> anchors, bool closed = false) {
    auto path = std::make_unique<Morlaven::cMvPath>();
    path->name = u"P";
    // With this offset a local point (x, y) is clicked at (x + 40, y + 50): the anchor at (50, 0)
    // is under (90, 50).
    path->transform.position = {40, 50};
    path->UpdateMatrix();
    auto sub = std::make_unique<cAnchorPath>();
    sub->anchors = std::move(anchors);
    sub->closed = closed;
    path->subPaths.push_back(std::move(sub));
    path->RenderShape();
    // Ownership passes to the scene and the raw pointer stays usable while the path is there. No
    // undo step results, so tests can expect an empty history afterwards.
    Morlaven::cMvPath* placed = Add(Root(), std::move(path));
    doc.SelectionVector().assign(1, placed);
    doc.GetPathPoints().clear();
    // The selection was written straight into the document's vectors, so the current tool is told
    // directly, without going through the recording host.
    current->OnDocumentChanged(nullptr, 0x20, nullptr);
    return placed;
  }
  // Needs a current path, since Path() is not checked for null. The reference lasts only until the
  // anchor list changes.
  cAnchor& AnchorAt(std::size_t s, std::size_t i) { return Path()->subPaths[s]->anchors[i]; }
  std::vector<cPointF> Samples(Morlaven::cMvPath& path) {
    // The whole sub-path as the eye sees it, sampled densely along its length.
    std::vector<cPointF> out;
    // Only the first sub-path is sampled, with 201 points per segment; neighbouring segments both
    // contribute their common end.
    const cAnchorPath& sub = *path.subPaths[0];
    for (std::size_t k = 0; k < PathPoints::SegmentCount(sub); ++k) {
      cPointF p[4];
      PathPoints::SegmentControls(sub, k, p);
      for (int j = 0; j <= 200; ++j) out.push_back(Bernstein(p, j / 200.0));
    }
    return out;
  }

  cForwardingHost forward;
  cFakeToolHost keys;
  cFakeToolView view;
  cPathTool pathTool;
  cSelectTool selectTool;
  cSelectTool* current = nullptr;
};

TEST_F(PathTools, TheLineMakesAPathOnlyWhenDragged) {
  Mode(cPathTool::kLine);
  const std::size_t before = Root().children.size();
  Click({30, 30});
  EXPECT_EQ(Root().children.size(), before) << "a still click makes nothing";
  EXPECT_TRUE(Labels().empty());
  Drag({30, 30}, {90, 60});
  ASSERT_NE(Path(), nullptr);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Path"}));
  const cAnchorPath& sub = *Path()->subPaths.at(0);
  ASSERT_EQ(sub.anchors.size(), 2u);
  EXPECT_EQ(Path()->transform.position, (cPoint{30, 30}));
  // Anchors are stored relative to the path's position, which is the press point: (90, 60) - (30,
  // 30) = (60, 30).
  EXPECT_EQ(sub.anchors[1].x, 60.0f);
  EXPECT_EQ(sub.anchors[1].y, 30.0f);
  EXPECT_TRUE(Path()->strokeEnabled);
  EXPECT_FALSE(Path()->fillEnabled);
  EXPECT_EQ(Root().children.size(), before + 1);
  doc.Undo();
  EXPECT_EQ(Root().children.size(), before);
}

TEST_F(PathTools, AddPointDragsRecordNewThenPath) {
  Mode(cPathTool::kAddPoint);
  // The press creates the path and its first anchor; the pull of 15 to the right then shapes the
  // handles as a second undo step.
  Drag({20, 20}, {35, 20});
  ASSERT_NE(Path(), nullptr);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Path", "Path"}));
  // The pulled handles are symmetric.
  EXPECT_EQ(AnchorAt(0, 0).outHandle, (cPointF{15, 0}));
  EXPECT_EQ(AnchorAt(0, 0).inHandle, (cPointF{-15, 0}));
  // The next press extends the sub-path of the last selected point.
  Drag({80, 60}, {80, 70});
  ASSERT_EQ(Path()->subPaths.size(), 1u);
  ASSERT_EQ(Path()->subPaths[0]->anchors.size(), 2u);
  // The path's origin stays at the first press, (20, 20), so a press at (80, 60) is stored as (60,
  // 40).
  EXPECT_EQ(AnchorAt(0, 1).x, 60.0f);
  EXPECT_EQ(AnchorAt(0, 1).y, 40.0f);
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 1}}));
  EXPECT_EQ(Labels().back(), "Path");
  // Undo while adding ends the run: the next press starts a new sub-path.
  doc.UndoCommand();
  // The emptied point selection is what ends the run, as there is no last selected point left to
  // extend. The new sub-path still goes into the same path object.
  EXPECT_TRUE(doc.GetPathPoints().empty());
  Click({100, 20});
  EXPECT_EQ(Path()->subPaths.size(), 2u);
}

TEST_F(PathTools, CurveModeDrawsOneTwoAnchorCurveThenRestarts) {
  Mode(cPathTool::kCurve);
  Drag({20, 20}, {30, 10});
  Drag({80, 20}, {90, 30});
  ASSERT_NE(Path(), nullptr);
  Morlaven::cMvPath* first = Path();
  ASSERT_EQ(first->subPaths.size(), 1u);
  EXPECT_EQ(first->subPaths[0]->anchors.size(), 2u);
  EXPECT_TRUE(pathTool.GetRestartFlag());
  // Both drags together leave a single step here, whereas add-point mode records the handle pull
  // separately.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"New Path"}));
  Drag({40, 90}, {50, 90});
  EXPECT_NE(Path(), first) << "the third press starts a new path";
  EXPECT_EQ(first->subPaths[0]->anchors.size(), 2u);
}

TEST_F(PathTools, AClickOnTheFirstAnchorClosesTheSubPathAndLeavesAddMode) {
  Mode(cPathTool::kAddPoint);
  Click({20, 20});
  Click({80, 20});
  Click({80, 80});
  ASSERT_NE(Path(), nullptr);
  EXPECT_FALSE(Path()->subPaths[0]->closed);
  Click({20, 20});
  EXPECT_TRUE(Path()->subPaths[0]->closed);
  EXPECT_EQ(pathTool.GetMode(), cPathTool::kSelectPoint);
  // The closing click reuses the first anchor, so the count stays at three.
  EXPECT_EQ(Path()->subPaths[0]->anchors.size(), 3u);
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 0}}));
  // The closing is one undo step.
  doc.Undo();
  EXPECT_FALSE(Path()->subPaths[0]->closed);
}

TEST_F(PathTools, DeletingEveryAnchorReturnsToAddMode) {
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0), Anchor(50, 40)});
  Mode(cPathTool::kSelectPoint);
  pathTool.SelectAllPoints();
  EXPECT_EQ(doc.GetPathPoints().size(), 3u);
  EXPECT_TRUE(pathTool.DeleteSelectedPoints());
  // The emptied sub-path is removed but the path object stays in the scene, so this pointer
  // remains usable for the undo below.
  EXPECT_TRUE(path->subPaths.empty());
  EXPECT_EQ(pathTool.GetMode(), cPathTool::kAddPoint);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Path"}));
  EXPECT_FALSE(pathTool.DeleteSelectedPoints()) << "nothing selected any more";
  doc.Undo();
  EXPECT_EQ(path->subPaths.size(), 1u);
}

TEST_F(PathTools, PointCommandsKindClosedAndInvert) {
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0), Anchor(50, 40)});
  EXPECT_EQ(pathTool.GetSelectedPointKind(), 2) << "nothing selected";
  // With no points selected the answer is true, as no selected sub-path is open. It turns false
  // below once a point of the open sub-path is selected.
  EXPECT_TRUE(pathTool.AreSelectedSubPathsClosed());
  doc.GetPathPoints() = {{0, 1}};
  EXPECT_EQ(pathTool.GetSelectedPointKind(), 0);
  pathTool.SetSelectedPointKind(1);
  EXPECT_EQ(pathTool.GetSelectedPointKind(), 1);
  // The chord from (0, 0) to (50, 40), a third of each neighbour's distance long.
  const cAnchor& a = path->subPaths[0]->anchors[1];
  // Only the direction is checked: the neighbours differ by (50, 40), so x / y must be 1.25.
  EXPECT_NEAR(a.outHandle.x / a.outHandle.y, 50.0 / 40.0, 1e-5);
  EXPECT_FALSE(pathTool.AreSelectedSubPathsClosed());
  pathTool.SetSelectedSubPathsClosed(true);
  EXPECT_TRUE(path->subPaths[0]->closed);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Path", "Path"}));
  pathTool.InvertPointSelection();
  // Inverting {0, 1} among three anchors gives the other two in index order.
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 0}, {0, 2}}));
}

TEST_F(PathTools, TheContextMenuIsTheMenuResource) {
  pathTool.OnContextMenu(nullptr, {5, 5});
  EXPECT_EQ(keys.shown, (cToolMenuChoice{cToolMenuChoice::Resource, 137, 0}));
}

TEST_F(PathTools, EscapeSwitchesByModeAndTheCursorNamesTheClose) {
  Mode(cPathTool::kAddPoint);
  Click({20, 20});
  Click({60, 20});
  // RefreshCursor takes the position from the view, not from a mouse event. Here it lies on the
  // first anchor, where a click would close the sub-path.
  view.cursor = {20, 20};
  pathTool.RefreshCursor();
  EXPECT_EQ(keys.cursor, 1734);
  view.cursor = {150, 150};
  pathTool.RefreshCursor();
  EXPECT_EQ(keys.cursor, kCursorArrowPlus);
  pathTool.OnKeyDown(27, 1, 0);
  Mode(cPathTool::kLine);
  pathTool.OnKeyDown(27, 1, 0);
  // Escape only asks the host for a tool change, and the requests are collected in order:
  // add-point mode asks for point selection, line mode for the select tool.
  EXPECT_EQ(keys.changes, (std::vector<std::int32_t>{ID_TOOL_PATH_SELECT, ID_TOOL_SELECT}));
}

// --- point editing through the select tool ---

TEST_F(PathTools, CtrlClickOnASegmentInsertsAnAnchorWithoutChangingTheCurve) {
  Mode(cPathTool::kSelectPoint);
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0, {}, {30, -40}), Anchor(100, 0, {-30, -40}, {})});
  const std::vector<cPointF> before = Samples(*path);
  // The curve's point at t = 1/2 lies at (50, -30) local, (90, 20) on the canvas.
  keys.control = true;
  // Control is given both as a mouse flag and through the fake keyboard, so the click looks the
  // same whichever of them is read.
  Click({90, 20}, kCtrl);
  keys.control = false;
  ASSERT_EQ(path->subPaths[0]->anchors.size(), 3u);
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 1}}));
  const std::vector<cPointF> after = Samples(*path);
  // Both halves together trace the same curve: every old sample lies on the new one.
  for (const cPointF& p : before) {
    float best = 1e9f;
    for (const cPointF& q : after) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    // The distance is to the nearest sample, not to the curve itself, so 0.5 allows for gaps
    // between samples. The comparison further down is the tight one, at 1e-4.
    EXPECT_LT(best, 0.5f) << p.x << "," << p.y;
  }
  // The whole curve is written out in absolute points: the second anchor's handle of -30 from x =
  // 100 gives 70.
  cPointF left[4], right[4], whole[4] = {{0, 0}, {30, -40}, {70, -40}, {100, 0}};
  PathPoints::SegmentControls(*path->subPaths[0], 0, left);
  PathPoints::SegmentControls(*path->subPaths[0], 1, right);
  // The halves are compared below on the assumption of a split at exactly 1/2, so any other x for
  // the new anchor becomes -1 and stops the test.
  const float t = path->subPaths[0]->anchors[1].x == 50.0f ? 0.5f : -1.0f;
  ASSERT_EQ(t, 0.5f);
  for (int j = 0; j <= 20; ++j) {
    const double u = j / 20.0;
    const cPointF want = Bernstein(whole, u);
    const cPointF got = u <= 0.5 ? Bernstein(left, u / 0.5) : Bernstein(right, (u - 0.5) / 0.5);
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
  }
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Path"}));
}

TEST_F(PathTools, AStillClickOnAnAnchorRecordsNothingAndSelectsIt) {
  Use(selectTool);
  MakePath({Anchor(0, 0), Anchor(50, 0), Anchor(50, 40)});
  Click({90, 50});
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 1}}));
  EXPECT_TRUE(Labels().empty());
  // Shift-click on the selected anchor without moving deselects it.
  Click({90, 50}, kShift);
  EXPECT_TRUE(doc.GetPathPoints().empty());
  EXPECT_TRUE(Labels().empty());
}

TEST_F(PathTools, AnAnchorDragIsOnePathStepAndShiftKeepsFifteenDegrees) {
  Use(selectTool);
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0), Anchor(50, 40)});
  Drag({90, 50}, {100, 53});
  EXPECT_EQ(AnchorAt(0, 1).x, 60.0f);
  EXPECT_EQ(AnchorAt(0, 1).y, 3.0f);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Path"}));
  doc.Undo();
  EXPECT_EQ(path->subPaths[0]->anchors[1].x, 50.0f);
  // With Shift, from anchor 0 to anchor 1 at a multiple of 15 degrees, length kept.
  doc.GetPathPoints() = {{0, 1}};
  Drag({90, 50}, {100, 60}, kShift);  // (60, 10): 9.5 degrees become 15
  const cAnchor& a = path->subPaths[0]->anchors[1];
  const double length = std::hypot(60.0, 10.0);
  // The length of about 60.83 at 15 degrees gives roughly (58.76, 15.74) in place of the unsnapped
  // (60, 10).
  EXPECT_NEAR(a.x, length * std::cos(15.0 * 3.14159265358979 / 180.0), 1e-3);
  EXPECT_NEAR(a.y, length * std::sin(15.0 * 3.14159265358979 / 180.0), 1e-3);
}

TEST_F(PathTools, AltClickOnBothHandleEndsMakesTheAnchorLinear) {
  Use(selectTool);
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0, {-20, 0}, {20, 0}), Anchor(100, 0)});
  doc.GetPathPoints() = {{0, 1}};
  keys.alt = true;
  Click({70, 50});  // the in-handle end at local (30, 0)
  EXPECT_EQ(path->subPaths[0]->anchors[1].inHandle, (cPointF{0, 0}));
  // One remaining handle is enough to keep the type at 1; it drops to 0 only after the second
  // click.
  EXPECT_EQ(path->subPaths[0]->anchors[1].anchorType, 1);
  Click({110, 50});  // the out-handle end at local (70, 0)
  keys.alt = false;
  const cAnchor& a = path->subPaths[0]->anchors[1];
  EXPECT_EQ(a.outHandle, (cPointF{0, 0}));
  EXPECT_EQ(a.anchorType, 0) << "both handles gone: linear";
  // The path tool is not the one in use here, but it answers from the same document and its
  // selected points.
  EXPECT_EQ(pathTool.GetSelectedPointKind(), 0);
}

TEST_F(PathTools, EscapeDuringAHandleDragRestoresThePressState) {
  Use(selectTool);
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0, {-20, 0}, {20, 0}), Anchor(100, 0)});
  doc.GetPathPoints() = {{0, 1}};
  const Morlaven::tSubPathList* list = &path->subPaths;
  // A copy by value, since the drag edits the live sub-path before the button is released.
  const cAnchorPath before = *(*list)[0];
  Press({110, 50});
  Move({115, 70});
  EXPECT_NE(*(*list)[0], before);
  // A smooth anchor's in-handle turns opposite, keeping its length of 20.
  const double l = std::hypot(25.0, 20.0);
  // The out-handle becomes (75, 20) - (50, 0) = (25, 20), about 32.02 long. The opposite direction
  // scaled to 20 gives an in-handle of about (-15.62, -12.49).
  EXPECT_NEAR(path->subPaths[0]->anchors[1].inHandle.x, -25.0 * 20.0 / l, 1e-4);
  EXPECT_NEAR(path->subPaths[0]->anchors[1].inHandle.y, -20.0 * 20.0 / l, 1e-4);
  // Escape arrives while the button is still down and no release follows, so the cancel alone must
  // restore the anchors, end the drag and leave the history empty.
  selectTool.OnKeyDown(27, 1, 0);
  EXPECT_EQ(*path->subPaths[0], before);
  EXPECT_TRUE(Labels().empty());
  EXPECT_EQ(selectTool.GetPathDragKind(), 0);
}

TEST_F(PathTools, ABandSelectsTheAnchorsInsideAndShiftToggles) {
  Morlaven::cMvPath* path = MakePath({Anchor(0, 0), Anchor(50, 0), Anchor(50, 40)});
  (void)path;
  Mode(cPathTool::kSelectPoint);
  // On the canvas the anchors are at (40, 50), (90, 50) and (90, 90); this band covers the first
  // two.
  Drag({30, 40}, {95, 60});
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 0}, {0, 1}}));
  // This band covers anchors 1 and 2. Anchor 1 was selected and drops out, anchor 2 joins, and
  // anchor 0 outside the band keeps its state.
  Drag({85, 45}, {95, 95}, kShift);
  EXPECT_EQ(doc.GetPathPoints(), (std::vector<cMvPathPoint>{{0, 0}, {0, 2}}));
}

TEST_F(PathTools, ThePathToolIsRegisteredWithTheFrame) {
  // The registry is emptied first, so a maker found afterwards can only come from InstallPathTool.
  // It is emptied again at the end because it outlives this test.
  ClearToolMakers();
  InstallPathTool();
  ASSERT_NE(FindToolMaker(ToolKind::Path), nullptr);
  std::unique_ptr<cTool> made = (*FindToolMaker(ToolKind::Path))();
  EXPECT_NE(dynamic_cast<cPathTool*>(made.get()), nullptr);
  ClearToolMakers();
}

}  // namespace
}  // namespace EditorTest
