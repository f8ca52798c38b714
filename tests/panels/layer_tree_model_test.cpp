// The layer tree without its window: rows, geometry, hits, drop zones, and
// what clicks, drags and renaming do to a real document.
#include "panels/layers/layer_tree_model.h"

#include <gtest/gtest.h>

#include "editor/doc_fixture.h"

namespace {

using EditorTest::Add;
using EditorTest::FindNamed;
using EditorTest::MakeBackground;
using EditorTest::MakeGroup;
using EditorTest::MakeImage;
using EditorTest::Narrow;
using Morlaven::cMvObject;

// Stands in for the window: calls the model makes to its surroundings are written to log in order,
// and the public flags supply the answers it asks for. A test sets a flag first, acts, then
// compares the log.
class cRecordingTree : public cLayerTreeModel {
 public:
  std::vector<std::string> log;
  bool panelParent = true;
  bool dialogVisible = false;
  bool buttonTakesDrop = false;

 protected:
  // Repaints are counted apart from log, so that tests can compare log exactly without knowing how
  // often the tree redraws.
  void Repaint() override { ++repaints; }
  void CaptureMouse(bool on) override { log.push_back(on ? "capture" : "release"); }
  void StartAutoScrollTimer() override { log.push_back("timer"); }
  void ShowDecorationDialog() override { log.push_back("decoration dialog"); }
  bool IsDecorationDialogVisible() override { return dialogVisible; }
  void UpdateDecorationDialog(cMvObject* o) override { log.push_back("dialog shows " + Narrow(o->name.c_str())); }
  bool ParentIsPanel() override { return panelParent; }
  void BeginRenameAt(const cRenamePlacement& p) override { log.push_back("rename " + Narrow(p.object->name.c_str())); }
  void FocusMainWindow() override { log.push_back("focus main"); }
  bool DropOnButtonBar(cPoint) override { return buttonTakesDrop; }

 public:
  int repaints = 0;
};

// Rows: document, Top, G (g1, g0), A, Background.
class LayerTreeTest : public EditorTest::DocFixture {
 protected:
  // Children are added from the bottom up: the first one, Background, becomes the last row and Top
  // the first object row. With line height 16 and thumbnails of 32 the group and document rows are
  // 20 high and the others 36; many pixel numbers in the tests below rest on these sizes.
  void SetUp() override {
    DocFixture::SetUp();
    Add(Root(), MakeBackground({100, 80}));
    Add(Root(), MakeImage(u"A", {10, 10, 40, 30}));
    cMvObject* g = Add(Root(), MakeGroup(u"G"));
    Add(static_cast<EditorTest::cMvGroup&>(*g), MakeImage(u"g0", {0, 0, 5, 5}));
    Add(static_cast<EditorTest::cMvGroup&>(*g), MakeImage(u"g1", {0, 0, 5, 5}));
    Add(Root(), MakeImage(u"Top", {50, 40, 90, 70}));
    host.active = &doc;
    tree.SetLineHeight(16);
    tree.SetContentWidth(200);
    tree.SetBandX(0, 200);
    tree.StoreThumbnailSize(32, 32);
    tree.BindDocument(&doc);
  }
  cMvObject* Obj(const char* name) { return FindNamed(Root(), name); }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (cLayerTreeModel::cRowIterator row(tree); !row.Ended(); row.Next())
      out.push_back(row.IsDocumentRow() ? "doc" : Narrow(row.Object()->name.c_str()) + "@" + std::to_string(row.Depth()));
    return out;
  }
  // Walks the rows and lays out the one that shows the object. The object needs a row: inside a
  // collapsed group it has none, LayoutRow is not called and g stays as it was built.
  cLayerTreeModel::cRowGeometry Geometry(const char* name) {
    cLayerTreeModel::cRowGeometry g;
    for (cLayerTreeModel::cRowIterator row(tree); !row.Ended(); row.Next())
      if (row.Object() == Obj(name)) tree.LayoutRow(row, g);
    return g;
  }
  static cPoint Centre(const cRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  // Names come in the order of selection, not of the rows, so the expected lists depend on which
  // object was selected first.
  std::vector<std::string> SelectedNames() {
    std::vector<std::string> out;
    for (cMvObject* o : doc.GetSelection()) out.push_back(Narrow(o->name.c_str()));
    return out;
  }
  void Click(const char* name, cTreeKeys keys = {}) {
    const cPoint p = Centre(Geometry(name).name);
    tree.LeftDown(p, keys);
    tree.LeftUp(p, keys);
  }
  cRecordingTree tree;
};

TEST_F(LayerTreeTest, OpenGroupsListChildrenLastFirstAndCollapsedOnesNone) {
  EXPECT_EQ(Rows(), (std::vector<std::string>{"doc", "Top@0", "G@0", "g1@1", "g0@1", "A@0", "Background@0"}));
  Obj("G")->expanded = 0;
  EXPECT_EQ(Rows(), (std::vector<std::string>{"doc", "Top@0", "G@0", "A@0", "Background@0"}));
  // Nested open groups, the inner one the last child: the walk pops two levels.
  Obj("G")->expanded = 1;
  cMvObject* inner = Add(static_cast<EditorTest::cMvGroup&>(*Obj("G")), MakeGroup(u"In"));
  Add(static_cast<EditorTest::cMvGroup&>(*inner), MakeImage(u"deep", {0, 0, 2, 2}));
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"doc", "Top@0", "G@0", "In@1", "deep@2", "g1@1", "g0@1", "A@0", "Background@0"}));
}

TEST_F(LayerTreeTest, EmptySceneHasTheDocumentRowAlone) {
  cMvDoc empty;
  ASSERT_TRUE(empty.NewBlank({10, 10}));
  cRecordingTree other;
  other.BindDocument(&empty);
  int rows = 0;
  for (cLayerTreeModel::cRowIterator row(other); !row.Ended(); row.Next()) ++rows;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(other.ContentHeight(), 20);
}

TEST_F(LayerTreeTest, RowHeightsTopsAndTouchMode) {
  // Group and document rows 20, others thumbnail height + 4.
  tree.StoreThumbnailSize(32, 32);
  std::vector<int> tops;
  for (cLayerTreeModel::cRowIterator row(tree); !row.Ended(); row.Next()) tops.push_back(row.Top());
  EXPECT_EQ(tops, (std::vector<int>{0, 20, 56, 76, 112, 148, 184}));
  EXPECT_EQ(tree.ContentHeight(), 220);
  // Touch mode makes rows half as high again: 20 becomes 30 and 36 becomes 54, so the total goes
  // from 220 to 330.
  tree.SetTouchMode(true);
  tops.clear();
  for (cLayerTreeModel::cRowIterator row(tree); !row.Ended(); row.Next()) tops.push_back(row.Top());
  EXPECT_EQ(tops, (std::vector<int>{0, 30, 84, 114, 168, 222, 276}));
  EXPECT_EQ(tree.ContentHeight(), 330);
}

TEST_F(LayerTreeTest, IndentIsFourThirdsOfTheLineHeightPerLevelAndBoxesStayRight) {
  // The indent division truncates: 64 / 3 gives 21. The indent moves the strip, the icon and the
  // thumbnail but not the visibility box, which is placed from the right edge and so lines up
  // across depths.
  const auto top = Geometry("Top"), child = Geometry("g1");
  EXPECT_EQ(top.strip.left, 0);
  EXPECT_EQ(child.strip.left, 21);  // 4 * 16 / 3
  EXPECT_EQ(child.typeIcon.left, 24);
  EXPECT_EQ(child.thumbnail.left, 21 + 16 + 5);
  EXPECT_EQ(top.visibility.left, child.visibility.left);
  EXPECT_EQ(top.lock, cRect(200 - 16 - 6, top.lock.top, 194, top.lock.top + 16));
  EXPECT_EQ(top.visibility, cRect(200 - 32 - 16, 20 + (36 - 16) / 2, 200 - 16 - 16, 20 + 10 + 16));
  // Row of Top: t 20, B 56, M 38; name from 4 right of the thumbnail box.
  EXPECT_EQ(top.thumbnail, cRect(21, 38 - 16, 21 + 32, 38 + 16));
  EXPECT_EQ(top.name, cRect(21 + 32 + 4, 20, 200 - 32 - 16, 55));
  // Group rows: the name starts after the second box.
  EXPECT_EQ(Geometry("G").name.left, 16 + 16 + 5 + 4);
}

TEST_F(LayerTreeTest, EnsureVisibleScrollsByTheRowAndCollapsedChildrenGoToTheTop) {
  // A (top 148, height 36) in a view of 100 from position 0.
  EXPECT_EQ(tree.EnsureVisiblePosition(Obj("A"), 0, 100), 148 + 36 - 100);
  // Top lies above the view and is aligned with its upper edge, at 20. g1, at 76 to 112, already
  // fits into the view from 60 to 160, so the position stays.
  EXPECT_EQ(tree.EnsureVisiblePosition(Obj("Top"), 100, 100), 20);
  EXPECT_EQ(tree.EnsureVisiblePosition(Obj("g1"), 60, 100), 60);
  Obj("G")->expanded = 0;
  EXPECT_EQ(tree.EnsureVisiblePosition(Obj("g1"), 60, 100), 0);
}

TEST_F(LayerTreeTest, HitAreasOnATallRow) {
  // The row is now 68 high, which leaves room above and below the 16-pixel icon for points that
  // miss it. The width of 300 moves the end of the name to 252, so some name is left beside two
  // boxes of 64.
  tree.StoreThumbnailSize(64, 64);
  tree.SetContentWidth(300);
  tree.SetBandX(0, 300);
  auto* a = static_cast<Morlaven::cMvGraphic*>(Obj("A"));
  ASSERT_TRUE(a->CreateLayerMask());
  const auto g = Geometry("A");
  const int M = (g.row.top + g.row.bottom) / 2;
  struct Case {
    cPoint point;
    cLayerTreeModel::HitArea area;
  } cases[] = {
      {{10, M}, cLayerTreeModel::kHitTypeIcon},
      {{10, M - 8}, cLayerTreeModel::kHitTypeIcon},
      {{10, M - 9}, cLayerTreeModel::kHitName},  // beside the icon's 16 pixels
      {{10, M + 8}, cLayerTreeModel::kHitName},
      {{1, M - 20}, cLayerTreeModel::kHitColorStrip},
      {Centre(g.thumbnail), cLayerTreeModel::kHitThumbnail},
      // Entire-document mode: 100 x 80 fits 62 x 49 in the box; its top edge is name.
      {{Centre(g.thumbnail).x, g.thumbnail.top + 2}, cLayerTreeModel::kHitName},
      {Centre(g.maskThumbnail), cLayerTreeModel::kHitMaskThumbnail},
      {Centre(g.name), cLayerTreeModel::kHitName},
      {Centre(g.visibility), cLayerTreeModel::kHitVisibility},
      {Centre(g.lock), cLayerTreeModel::kHitLock},
  };
  for (const Case& c : cases) {
    cLayerTreeModel::cHit hit;
    ASSERT_TRUE(tree.HitTest(c.point, hit));
    EXPECT_EQ(hit.area, c.area) << c.point.x << "," << c.point.y;
    EXPECT_EQ(hit.object, a);
  }
  cLayerTreeModel::cHit hit;
  EXPECT_TRUE(tree.HitTest({5, 5}, hit));
  EXPECT_TRUE(hit.documentRow);
  EXPECT_FALSE(tree.HitTest({5, 100000}, hit));
  EXPECT_FALSE(tree.HitTest({300, 5}, hit));  // beyond the band
}

// target is the object to land just below or, with into, the group to land in; an upper third
// therefore names the row above. In Top, at 20 to 56, y 32 is the first line of the middle third
// and 44 the first of the lower. In G, 6 and 13 lines down already count as middle and lower, 20 /
// 3 and 40 / 3 truncated. Background hands its middle and lower thirds to A, so these cases put
// nothing beneath it.
TEST_F(LayerTreeTest, DropZonesByThirdOfTheRow) {
  tree.StoreThumbnailSize(32, 32);
  // Tops: doc 0 (20), Top 20 (36), G 56 (20), g1 76, g0 112, A 148, Background 184.
  struct Case {
    int y;
    const char* target;
    bool into, below;
    const char* previous;
  } cases[] = {
      {18, nullptr, false, false, nullptr},  // document row: the row above is none
      {21, nullptr, false, false, nullptr},  // upper third of the first object
      {32, "Top", false, false, nullptr},
      {44, "Top", false, false, nullptr},
      {62, "G", true, false, nullptr},    // middle third of a group
      {69, "G", false, false, nullptr},   // lower third of a group
      {80, "G", false, false, nullptr},   // upper third: the row above
      {136, "G", false, true, nullptr},   // lower third of the open group's last child
      {110, "g1", false, false, nullptr},
      {196, "A", false, false, nullptr},  // background middle: the row above
      {215, "A", false, false, nullptr},
      {300, "Top", false, false, "Top"},  // below the rows the previous target stays
  };
  for (const Case& c : cases) {
    const auto zone = tree.ComputeDropZone({50, c.y}, c.previous ? Obj(c.previous) : nullptr);
    EXPECT_EQ(zone.target, c.target ? Obj(c.target) : nullptr) << c.y;
    EXPECT_EQ(zone.into, c.into) << c.y;
    EXPECT_EQ(zone.below, c.below) << c.y;
    // At 136, the lower third of g0, the target is the group G while belowRow keeps the row under
    // the pointer, g0.
    if (c.below) {
      EXPECT_EQ(zone.belowRow, Obj("g0"));
    }
  }
  // The mark is kept in the objects themselves, so setting a new target has to clear the old one;
  // otherwise g1 would still carry a dropMark beside A.
  tree.SetDropTarget(Obj("g1"));
  EXPECT_EQ(tree.FindDropTarget(), Obj("g1"));
  tree.SetDropTarget(Obj("A"));
  EXPECT_EQ(Obj("g1")->dropMark, 0);
  EXPECT_EQ(tree.FindDropTarget(), Obj("A"));
}

// The straight-line distance decides, not each axis: (13, 13) drags although it is only 3 away on
// both axes, and (13, 11), at 3.16, does not. A move of 4 is enough.
TEST(LayerTreeDrag, ThreePixelsNeverDrag) {
  const cPoint p{10, 10};
  EXPECT_FALSE(cLayerTreeModel::PastDragThreshold(p, {13, 10}));
  EXPECT_FALSE(cLayerTreeModel::PastDragThreshold(p, {12, 12}));
  EXPECT_FALSE(cLayerTreeModel::PastDragThreshold(p, {13, 11}));  // 3.16
  EXPECT_FALSE(cLayerTreeModel::PastDragThreshold(p, {7, 11}));
  EXPECT_TRUE(cLayerTreeModel::PastDragThreshold(p, {14, 10}));
  EXPECT_TRUE(cLayerTreeModel::PastDragThreshold(p, {13, 13}));  // 4.24
}

TEST(LayerTreeMetrics, PresetsFromTheLineHeight) {
  // Preset i is (i + 1) * 4 * line height / 3, truncated last: the third gives 192 / 3 = 64, where
  // three times the truncated 21 would give 63. At the limits, 80 gives 1600 / 3 = 533 for the
  // fifth and 8 gives 32 / 3 = 10 for the first.
  SetLayerTreeMetrics(16);
  EXPECT_EQ(GetLayerThumbnailPreset(0), 21);
  EXPECT_EQ(GetLayerThumbnailPreset(1), 42);
  EXPECT_EQ(GetLayerThumbnailPreset(2), 64);
  EXPECT_EQ(GetLayerThumbnailPreset(3), 85);
  EXPECT_EQ(GetLayerThumbnailPreset(4), 106);
  SetLayerTreeMetrics(200);  // clamped to 80
  EXPECT_EQ(GetLayerThumbnailPreset(4), 533);
  SetLayerTreeMetrics(1);  // clamped to 8
  EXPECT_EQ(GetLayerThumbnailPreset(0), 10);
  // The metrics are set through free functions and outlive the test, so the usual 16 is put back.
  SetLayerTreeMetrics(16);
}

TEST_F(LayerTreeTest, DragMovesOnceAndRefusesAGroupIntoItsOwnChild) {
  tree.StoreThumbnailSize(32, 32);
  // A dragged onto Top's middle: placed just below Top, one undo step.
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  const cPoint press = Centre(Geometry("A").name);
  tree.LeftDown(press, {});
  tree.MouseMove({press.x, press.y - 2}, {});
  EXPECT_EQ(tree.GetDragState(), cLayerTreeModel::kDragPressed);
  tree.MouseMove({press.x, 40}, {});
  tree.MouseMove({press.x, 32}, {});
  EXPECT_EQ(tree.GetDragState(), cLayerTreeModel::kDragDragging);
  tree.LeftUp({press.x, 32}, {});
  EXPECT_EQ(tree.GetDragState(), cLayerTreeModel::kDragIdle);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"doc", "Top@0", "A@0", "G@0", "g1@1", "g0@1", "Background@0"}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
  EXPECT_TRUE(doc.IsModified());

  // G into its own open child group In: refused.
  cMvObject* in = Add(static_cast<EditorTest::cMvGroup&>(*Obj("G")), MakeGroup(u"In"));
  Add(static_cast<EditorTest::cMvGroup&>(*in), MakeImage(u"deep", {0, 0, 2, 2}));
  // Taken after In and deep were added, like the undo count, so the comparisons below see the drag
  // alone.
  const auto before = Rows();
  const std::size_t undo2 = doc.GetHistory().GetUndoCount();
  const cPoint g = Centre(Geometry("G").name);
  tree.LeftDown(g, {});
  const cRect inRow = Geometry("In").row;
  const cPoint into{g.x, inRow.top + inRow.Height() / 2};
  tree.MouseMove(into, {});
  // The drop zone still names In while the pointer is over it; the refusal comes at the release,
  // which moves nothing and records no step.
  EXPECT_TRUE(tree.GetDropZone().into);
  EXPECT_EQ(tree.GetDropZone().target, in);
  tree.LeftUp(into, {});
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo2);
}

TEST_F(LayerTreeTest, CtrlAltDropMovesADuplicate) {
  tree.StoreThumbnailSize(32, 32);
  const cPoint press = Centre(Geometry("A").name);
  tree.LeftDown(press, {});
  tree.MouseMove({press.x, 32}, {});
  // The keys are shift, ctrl and alt in this order. Holding ctrl and alt at the release is enough
  // to move a duplicate, though the press and the move had no keys.
  tree.LeftUp({press.x, 32}, {false, true, true});
  std::vector<std::string> names;
  for (auto& child : Root().children) names.push_back(Narrow(child->name.c_str()));
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "Background");
  EXPECT_EQ(names[1], "A");
  EXPECT_EQ(names[2], "G");
  EXPECT_EQ(names[4], "Top");
  // Children are stored bottom up, so just below Top is index 3. The copy is there and the
  // original A keeps index 1.
  EXPECT_NE(Root().children[3].get(), Obj("A"));
}

TEST_F(LayerTreeTest, DropOnAPanelButtonMovesNothing) {
  tree.StoreThumbnailSize(32, 32);
  // The button bar claims the release, so the same drag that would put A below Top changes no
  // rows. No anchor and no tracking may be left either, so that the next press starts afresh.
  tree.buttonTakesDrop = true;
  const auto before = Rows();
  const cPoint press = Centre(Geometry("A").name);
  tree.LeftDown(press, {});
  tree.MouseMove({press.x, 32}, {});
  tree.LeftUp({press.x, 32}, {});
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(tree.GetRangeAnchor(), nullptr);
  EXPECT_FALSE(tree.IsTracking());
}

TEST_F(LayerTreeTest, NamePressOnAMultipleSelectionKeepsItAndTheReleaseReducesIt) {
  doc.Select(Obj("A"), false, false);
  doc.Select(Obj("Top"), true, false);
  const cPoint p = Centre(Geometry("A").name);
  // A press may still become a drag, so it keeps the multiple selection. The release without a
  // move then reduces it to A.
  tree.LeftDown(p, {});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"A", "Top"}));
  tree.LeftUp(p, {});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"A"}));

  doc.Select(Obj("Top"), true, false);
  tree.LeftDown(p, {false, true, false});
  tree.LeftUp(p, {false, true, false});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Top"}));
}

TEST_F(LayerTreeTest, ShiftWithoutAnAnchorAddsAndWithOneSelectsTheRange) {
  // Selected through the document, which sets no anchor in the tree, so the first shift click has
  // no range to build and adds A. That click makes A the anchor for the second.
  doc.Select(Obj("Top"), false, false);
  Click("A", {true, false, false});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Top", "A"}));
  EXPECT_EQ(tree.GetRangeAnchor(), Obj("A"));
  Click("Top", {true, false, false});
  // The range from A to Top over the rows (G in between, collapsed or not).
  const auto names = SelectedNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "G"), names.end());
}

TEST_F(LayerTreeTest, CtrlOnAThumbnailCombinesTheAlphaWithTheRegionOnly) {
  tree.StoreThumbnailSize(32, 32);
  tree.SetThumbnailModeValue(0);
  Add(Root(), MakeImage(u"B", {30, 10, 60, 30}));
  doc.Select(Obj("Top"), false, false);
  // A covers x 10 to 40 and B 30 to 60, so x 15 lies in A alone, 35 in both and 50 in B alone.
  // Starting from B, ctrl replaces the region with A, ctrl and shift add A, ctrl and alt subtract
  // it, and all three keys keep only the overlap.
  struct Case {
    cTreeKeys keys;
    bool at15, at35, at50;  // A only, both, B only
  } cases[] = {
      {{false, true, false}, true, true, false},
      {{true, true, false}, true, true, true},
      {{false, true, true}, false, false, true},
      {{true, true, true}, false, true, false},
  };
  for (const Case& c : cases) {
    // The ctrl press on B replaces the region, so each case starts from B alone and not from the
    // result of the one before.
    tree.LeftDown(Centre(Geometry("B").thumbnail), {false, true, false});
    tree.LeftUp(Centre(Geometry("B").thumbnail), {false, true, false});
    tree.LeftDown(Centre(Geometry("A").thumbnail), c.keys);
    tree.LeftUp(Centre(Geometry("A").thumbnail), c.keys);
    EXPECT_EQ(doc.GetRegionMaskAt({15, 15}) != 0, c.at15);
    EXPECT_EQ(doc.GetRegionMaskAt({35, 15}) != 0, c.at35);
    EXPECT_EQ(doc.GetRegionMaskAt({50, 15}) != 0, c.at50);
    EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Top"}));
  }
}

TEST_F(LayerTreeTest, BoxesToggleOnTheLeftButtonOnlyAndTheBackgroundLockDoesNothing) {
  const auto a = Geometry("A");
  tree.LeftDown(Centre(a.visibility), {});
  EXPECT_EQ(Obj("A")->visible, 0);
  tree.LeftUp(Centre(a.visibility), {});
  tree.RightDown(Centre(a.lock), {});
  tree.RightUp(Centre(a.lock), {});
  EXPECT_EQ(Obj("A")->locked, 0);
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"A"}));
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  const auto back = Geometry("Background");
  const std::uint8_t locked = Root().children[0]->locked;
  tree.LeftDown(Centre(back.lock), {});
  tree.LeftUp(Centre(back.lock), {});
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo);
  EXPECT_EQ(Root().children[0]->locked, locked);
  // None of these presses takes the capture or starts the timer, as either would show in log.
  EXPECT_EQ(tree.log, (std::vector<std::string>{}));
}

TEST_F(LayerTreeTest, RightPressOnTheDocumentRowEmptiesTheSelectionWithANotice) {
  doc.Select(Obj("A"), false, false);
  host.log.clear();
  tree.RightDown({5, 5}, {});
  EXPECT_TRUE(doc.GetSelection().empty());
  EXPECT_NE(std::find(host.log.begin(), host.log.end(), "main 32"), host.log.end());
}

TEST_F(LayerTreeTest, TypeIconOpensGroupsAndColourStripOpensTheDialog) {
  const auto g = Geometry("G");
  tree.LeftDown(Centre(g.typeIcon), {});
  EXPECT_EQ(Obj("G")->expanded, 0);
  EXPECT_EQ(host.lastDetail, Obj("G"));
  // Measured after G has closed: A has moved up from 148 to 76, and the old rectangle would miss
  // it.
  const auto a = Geometry("A");
  tree.LeftDown(Centre(a.typeIcon), {});
  EXPECT_TRUE(doc.GetSelection().empty());
  tree.LeftDown({1, a.row.top + 2}, {});
  tree.LeftUp({1, a.row.top + 2}, {});
  EXPECT_EQ(tree.log, (std::vector<std::string>{"decoration dialog"}));
}

TEST_F(LayerTreeTest, RenameRecordsOneStepForThatObjectAlone) {
  doc.Select(Obj("A"), false, false);
  doc.Select(Obj("Top"), true, false);
  doc.Select(Obj("G"), true, false);
  doc.SetModified(false);
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  // A becomes the last of the selection while all three stay selected. The new name still goes to
  // A alone; Top and G keep theirs.
  tree.DoubleClick(Centre(Geometry("A").name));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"rename A"}));
  EXPECT_EQ(doc.GetSelection().back(), Obj("A"));
  EXPECT_EQ(doc.GetSelection().size(), 3u);
  tree.CommitRename(u"Sky", false);
  EXPECT_EQ(Narrow(Root().children[1]->name.c_str()), "Sky");
  EXPECT_NE(Obj("Top"), nullptr);
  EXPECT_NE(Obj("G"), nullptr);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo + 1);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Narrow(Root().children[1]->name.c_str()), "A");
}

TEST_F(LayerTreeTest, RenameEscapeEmptyNameAndTheBackground) {
  doc.Select(Obj("A"), false, false);
  // The second argument cancels: the name is left alone and the focus is not moved. Without it an
  // empty name is accepted and stored, and the focus goes to the main window.
  tree.CommitRename(u"Ignored", true);
  EXPECT_NE(Obj("A"), nullptr);
  EXPECT_EQ(tree.log, (std::vector<std::string>{}));
  tree.CommitRename(u"", false);
  EXPECT_EQ(Root().children[1]->name.c_str()[0], u'\0');
  EXPECT_EQ(tree.log, (std::vector<std::string>{"focus main"}));
  tree.log.clear();
  tree.SetRangeAnchor(Root().children[0].get());
  // 0x71 is the F2 key. With Background as the anchor the key is still taken, as the true result
  // shows, but no rename starts.
  EXPECT_TRUE(tree.KeyDown(0x71));
  EXPECT_EQ(tree.log, (std::vector<std::string>{}));
  // Outside the panel nothing is renamed either.
  tree.panelParent = false;
  tree.SetRangeAnchor(Obj("Top"));
  tree.KeyDown(0x71);
  EXPECT_EQ(tree.log, (std::vector<std::string>{}));
}

}  // namespace

#include "panels/layers/layer_decoration.h"

namespace {

TEST(LayerDecorationSwatches, HuesOfTheEightSwatches) {
  // By the hue formula with truncating division: FF009D (-9420/255 = -36) + 360,
  // B600FF 10920/255 + 240, 00B2FF -10680/255 + 240, FFFF00 red wins the tie,
  // FF8300 7860/255.
  const std::int16_t expected[8] = {324, 282, 240, 199, 120, 60, 30, 0};
  // The division truncates towards zero for negative values too: -9420 / 255 is about -36.9 and
  // gives -36, so the first hue is 324 and not 323.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(LayerDecoration::SwatchHue(i), expected[i]) << i;
}

TEST_F(LayerTreeTest, DecorationLabelsEverySelectedObjectAndMarksTheDocumentModified) {
  EXPECT_FALSE(LayerDecoration::SetLabelHue(&doc, 120));
  EXPECT_FALSE(LayerDecoration::SetBold(nullptr, true));
  doc.Select(Obj("A"), false, false);
  doc.Select(Obj("Top"), true, false);
  doc.SetModified(false);
  const std::size_t undo = doc.GetHistory().GetUndoCount();
  EXPECT_TRUE(LayerDecoration::SetLabelHue(&doc, LayerDecoration::SwatchHue(4)));
  EXPECT_TRUE(LayerDecoration::SetBold(&doc, true));
  EXPECT_TRUE(LayerDecoration::SetItalic(&doc, true));
  for (const char* name : {"A", "Top"}) {
    EXPECT_EQ(Obj(name)->tagHue, 120);
    EXPECT_EQ(Obj(name)->boldName, 1);
    EXPECT_EQ(Obj(name)->italicName, 1);
  }
  EXPECT_EQ(Obj("G")->tagHue, -1);
  EXPECT_TRUE(doc.IsModified());
  // Labels mark the document modified but are not undo steps, so the count stays the same. The
  // flag is then cleared, so that Reset has to set it again by itself.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), undo);
  doc.SetModified(false);
  EXPECT_TRUE(LayerDecoration::Reset(&doc));
  EXPECT_EQ(Obj("A")->tagHue, -1);
  EXPECT_EQ(Obj("Top")->boldName, 0);
  EXPECT_EQ(Obj("Top")->italicName, 0);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace

// The hierarchy bar across workspaces: browsing and viewing show the information
// alone, editing and batch the layers; the tab left in editing and in browsing
// comes back when that workspace is entered again, and the others keep none.
#include "panels/layers/hierarchy_workspace.h"

namespace {

// Modes are 1 for the information alone, 0 for the layers and -1 for neither. The workspace is
// compared as a whole value, not bit by bit: 8 | 2 joins two known ones and still gives -1.
TEST(HierarchyWorkspace, ModeByWorkspace) {
  const struct {
    std::uint32_t workspace;
    std::int32_t mode;
  } cases[] = {{1, -1}, {2, 1}, {4, 1}, {8, 0}, {16, 0}, {32, -1}, {0, -1}, {8 | 2, -1}};
  for (const auto& c : cases) EXPECT_EQ(cHierarchyWorkspaceTabs::ModeOf(c.workspace), c.mode) << c.workspace;
}

// Before anything is kept, 8 and 2 answer tab 0, while 4, 16 and 1 answer -1 because they keep
// none. A tab of -1 on leaving does not overwrite the kept one, so 8 still returns 1.
TEST(HierarchyWorkspace, TabsComeBackPerWorkspace) {
  cHierarchyWorkspaceTabs tabs;
  EXPECT_EQ(tabs.TabFor(8), 0);
  EXPECT_EQ(tabs.TabFor(2), 0);
  tabs.Leave(8, 1);  // the information tab was open in editing
  tabs.Leave(2, 0);
  EXPECT_EQ(tabs.TabFor(8), 1);
  EXPECT_EQ(tabs.TabFor(2), 0);
  tabs.Leave(4, 0);  // viewing keeps nothing and changes nothing
  tabs.Leave(16, 0);
  tabs.Leave(8, -1);  // no tab strip: nothing to keep
  EXPECT_EQ(tabs.TabFor(8), 1);
  EXPECT_EQ(tabs.TabFor(4), -1);
  EXPECT_EQ(tabs.TabFor(16), -1);
  EXPECT_EQ(tabs.TabFor(1), -1);
}

}  // namespace
