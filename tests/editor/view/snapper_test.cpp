// Snapping points and drags onto guides, grid and object edges, and the alignment
// lines, on small scenes whose answers follow from the rules by hand; the snapper's
// gathered candidates against the slow walk on large random scenes.
#include <gtest/gtest.h>

#include <random>

#include "editor/doc_fixture.h"
#include "editor/view/snap_reference.h"
#include "editor/view/snapper.h"

namespace EditorTest {
namespace {

constexpr cSnapSwitches kGridOnly{true, false, false};
constexpr cSnapSwitches kGuidesOnly{false, true, false};
constexpr cSnapSwitches kGuidesShown{false, true, true};
constexpr cSnapSwitches kAll{true, true, true};

class Snapping : public ::testing::Test {
 protected:
  void SetUp() override { scene.SetSize({100, 80}); }
  void Guide(bool vertical, std::int32_t at, bool removed = false) {
    (vertical ? scene.guides.verticalGuides : scene.guides.horizontalGuides)
        .push_back(Morlaven::cMvGuide{at, std::uint8_t(removed ? 1 : 0)});
  }
  cMvImage* Object(const char16_t* name, cRect r) { return Add(scene.root, MakeImage(name, r)); }
  cPoint Snap(cSnapSwitches s, cPoint p, const tSnapObjectList* skip = nullptr) {
    return SnapScenePoint(scene, s, p, skip);
  }
  Morlaven::cMvScene scene;
};

TEST_F(Snapping, GridTakesTheNearestLineWithinItsDistance) {
  struct Case {
    std::int32_t step, distance, x, expected;
  } cases[] = {
      {20, 10, 29, 20},  // n = 20 x (39 / 20)
      {20, 10, 30, 40},
      {20, 10, -5, 0},
      {20, 10, 10, 20},   // half way rounds up
      {20, 3, 24, 24},    // 4 away is beyond the distance
      {8, 10, 97, 96},
      {8, 10, 101, 104},
      {20, 10, -15, -20}, // left of the origin the lines attract as on the right
      {20, 10, -25, -20},
      {20, 10, -31, -40},
      {0, 10, 33, 33},    // no step: no grid (a damaged file)
      {-20, 10, 33, 33},
  };
  for (const Case& c : cases) {
    scene.grid.spacing = {c.step, c.step};
    scene.grid.snapDistance = {c.distance, c.distance};
    EXPECT_EQ(Snap(kGridOnly, {c.x, c.x}), (cPoint{c.expected, c.expected})) << c.step << " " << c.x;
  }
}

TEST_F(Snapping, SourcesOfferInTurnAndOnlyAStrictlyNearerOneWins) {
  scene.grid.spacing = {8, 8};
  Guide(true, 100);
  // The guide offers +2 first; the grid line 96 offers -2, not strictly nearer.
  EXPECT_EQ(Snap({true, true, false}, {98, 3}).x, 100);
  // A nearer grid line does replace the guide's offer.
  EXPECT_EQ(Snap({true, true, false}, {95, 3}).x, 96);
  // Without either switch nothing moves, even on a guide's doorstep.
  EXPECT_EQ(Snap({false, false, true}, {98, 3}), (cPoint{98, 3}));
}

TEST_F(Snapping, ObjectsAttractOnlyWhileGuidesAreShown) {
  Object(u"A", {50, 30, 70, 60});  // centre 60, 45
  Guide(true, 20);
  EXPECT_EQ(Snap(kGuidesOnly, {48, 47}), (cPoint{48, 47}));  // guides only: none within 10 of 48
  EXPECT_EQ(Snap(kGuidesOnly, {27, 47}), (cPoint{20, 47}));
  EXPECT_EQ(Snap(kGuidesShown, {48, 47}), (cPoint{50, 45}));
  // Skipped objects are no targets; the canvas still is (its centre 50, 40).
  const tSnapObjectList skip{scene.root.children[0].get()};
  EXPECT_EQ(Snap(kGuidesShown, {48, 47}, &skip), (cPoint{50, 40}));
}

TEST_F(Snapping, RemovedGuidesDoNotAttract) {
  Guide(true, 40, true);
  Guide(true, 46);
  Guide(false, 30, true);
  EXPECT_EQ(Snap(kGuidesOnly, {41, 31}), (cPoint{46, 31}));
}

TEST_F(Snapping, TheFirstOfEquallyNearCandidatesWins) {
  scene.guides.snapDistance = {5, 5};
  Object(u"A", {40, 0, 47, 1});
  Object(u"B", {53, 0, 60, 1});
  // A's right edge and B's left edge lie 3 from 50; A comes first in the walk. (The
  // canvas centre, 50, would be exact: a wider canvas takes it away.)
  scene.SetSize({300, 300});
  EXPECT_EQ(Snap(kGuidesShown, {50, 200}).x, 47);
  std::swap(scene.root.children[0], scene.root.children[1]);
  EXPECT_EQ(Snap(kGuidesShown, {50, 200}).x, 53);
  // Guides in list order likewise.
  Guide(true, 52);
  Guide(true, 48);
  EXPECT_EQ(Snap(kGuidesOnly, {50, 200}).x, 52);
}

// A move keeps an edge on a guide; a handle drag lets go of an edge that already
// sits on one, so the other edge can reach the next guide.
TEST_F(Snapping, AHandleEdgeOnAGuideDoesNotStickAMoveDoes) {
  scene.SetSize({1000, 1000});
  Guide(true, 100);
  Guide(true, 160);
  cMvImage* a = Object(u"A", {100, 400, 140, 450});
  const tSnapObjectList dragged{a};
  // The right edge (kind 5) pulled to 157: the left edge's exact hit offers nothing, 160 pulls +3.
  const auto box = [] { return cRect(100, 400, 157, 450); };
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesOnly, dragged, box, {7, 0}, 5), (cPoint{10, 0}));
  // A left edge 2 off its guide does pull, and first.
  const auto off = [] { return cRect(102, 400, 157, 450); };
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesOnly, dragged, off, {7, 0}, 5), (cPoint{5, 0}));
  // Moved by 7 (kind 1): the left edge at 107 is pulled back onto its guide.
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesOnly, dragged, box, {7, 0}, 1), (cPoint{0, 0}));
  // The centre is tried only while its axis is unsnapped: box 80..128 has centre 104.
  const auto centred = [] { return cRect(80, 400, 128, 450); };
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesOnly, dragged, centred, {0, 0}, 7), (cPoint{-4, 0}));
  // Kinds outside 1..10 are not snapped.
  for (std::int32_t kind : {0, 11, 23, -1})
    EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesOnly, dragged, box, {7, 0}, kind), (cPoint{7, 0})) << kind;
}

TEST_F(Snapping, ADraggedGroupIsNotHeldByItsOwnMembers) {
  scene.SetSize({1000, 1000});
  auto* group = Add(scene.root, MakeGroup(u"G"));
  Add(*group, MakeImage(u"in", {300, 300, 340, 340}));
  group->UpdateBounds();
  const tSnapObjectList dragged{group};
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesShown, dragged, nullptr, {4, 5}, 1), (cPoint{4, 5}));
  // Another object does hold it.
  Object(u"B", {344, 700, 360, 720});
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesShown, dragged, nullptr, {4, 5}, 1), (cPoint{4, 5}));
  EXPECT_EQ(SnapSceneDragBounds(scene, kGuidesShown, dragged, nullptr, {6, 5}, 1), (cPoint{4, 5}));
}

TEST_F(Snapping, LinesOnlyOnExactEquality) {
  Object(u"T", {60, 10, 80, 30});  // centre 70, 20
  cMvImage* d = Object(u"D", {40, 50, 60, 70});  // centre 50, 60
  const tSnapObjectList dragged{d};
  std::vector<cSnapLine> lines{{1, 2, 3, 4}};
  CollectSceneSnapLinesForObjects(scene, kGuidesOnly, dragged, lines);
  // The centre on the canvas middle (below it: a short line up from the middle), and
  // the right edge on T's left edge (below T's centre: from T's top down to the point).
  EXPECT_EQ(lines, (std::vector<cSnapLine>{{50, 30, 50, 70}, {60, 10, 60, 60}}));
  // One pixel off, nothing; without GuideSnap, nothing.
  d->SetPosition(41, 50);
  CollectSceneSnapLinesForObjects(scene, kGuidesOnly, dragged, lines);
  EXPECT_TRUE(lines.empty());
  d->SetPosition(40, 50);
  CollectSceneSnapLinesForObjects(scene, kGridOnly, dragged, lines);
  EXPECT_TRUE(lines.empty());

  struct Case {
    cPoint at;
    std::vector<cSnapLine> expected;
  } cases[] = {
      // The canvas's left edge above the middle: from the bottom to the point.
      {{0, 5}, {{0, 80, 0, 5}}},
      // Its right edge below the middle: from the top.
      {{100, 75}, {{100, 0, 100, 75}}},
      // Its middle row left of the centre: a short line from right of the centre.
      {{13, 40}, {{60, 40, 3, 40}}},
      // T's centre column above its centre, T's bottom row right of its centre.
      {{70, 3}, {{70, 30, 70, -7}}},
      {{90, 30}, {{60, 30, 90, 30}}},
      // T's left edge and top row at once: the vertical line first.
      {{60, 10}, {{60, 30, 60, 10}, {80, 10, 60, 10}}},
      // On T's centre row, not above it: the edge line comes from T's top.
      {{60, 20}, {{60, 10, 60, 20}, {80, 20, 50, 20}}},
      // D is skipped.
      {{40, 50}, {}},
      // Exactly on the middle row the edge line comes from the top, and exactly on the
      // middle column the top edge's line comes from the left.
      {{0, 40}, {{0, 0, 0, 40}, {60, 40, -10, 40}}},
      {{50, 0}, {{50, 50, 50, -10}, {0, 0, 50, 0}}},
  };
  for (const Case& c : cases) {
    CollectSceneSnapLinesAtPoint(scene, kGuidesOnly, c.at, &dragged, lines);
    EXPECT_EQ(lines, c.expected) << c.at.x << "," << c.at.y;
  }
  CollectSceneSnapLinesAtPoint(scene, kGuidesOnly, {40, 90}, nullptr, lines);
  EXPECT_EQ(lines, (std::vector<cSnapLine>{{40, 50, 40, 90}}));
}

// Large random scenes: the gathered candidates give the slow walk's answers for
// moves, handle drags and points, with every switch combination.
TEST_F(Snapping, GatheredCandidatesGiveTheWalksAnswers) {
  std::mt19937 random(61);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  scene.SetSize({1200, 900});
  scene.grid.spacing = {25, 25};
  scene.grid.snapDistance = {7, 9};
  scene.guides.snapDistance = {6, 5};
  for (int i = 0; i < 12; ++i) Guide(i % 2 == 0, in(-50, 1250), i % 5 == 0);
  std::vector<cMvObject*> all;
  cMvGroup* group = nullptr;
  for (int i = 0; i < 600; ++i) {
    const int x = in(-100, 1200), y = in(-100, 900), w = in(1, 200), h = in(1, 200);
    if (i % 50 == 0) group = Add(scene.root, MakeGroup(u"G"));
    auto image = MakeImage(u"o", {x, y, x + w, y + h});
    if (i % 7 == 0) image->SetAngle(float(in(0, 628)) / 100.0f);
    if (i % 13 == 0) image->visible = 0;
    all.push_back(image.get());
    if (i % 3 == 0)
      group->AddChild(std::move(image));
    else
      scene.root.AddChild(std::move(image));
    if (i % 50 == 49) group->UpdateBounds();
  }
  all.push_back(scene.root.children[0].get());
  const cSnapSwitches switches[] = {kGridOnly, kGuidesOnly, kGuidesShown, kAll, {true, false, true}, {}};
  int snapped = 0;
  for (int round = 0; round < 300; ++round) {
    tSnapObjectList dragged;
    for (int k = in(1, 4); k > 0; --k) dragged.push_back(all[in(0, int(all.size()) - 1)]);
    const cSnapSwitches s = switches[round % 6];
    const cPoint offset{in(-40, 40), in(-40, 40)};
    const cRect boxRect(in(-50, 1100), in(-50, 800), in(0, 1250), in(0, 950));
    const auto box = [&] { return boxRect; };
    const std::int32_t kind = in(0, 11);
    const cPoint fast = SnapSceneDragBounds(scene, s, dragged, box, offset, kind);
    EXPECT_EQ(fast, SnapReference::DragBounds(scene, s, dragged, box, offset, kind)) << round;
    snapped += fast != offset;
    const cPoint p{in(-60, 1260), in(-60, 960)};
    EXPECT_EQ(SnapScenePoint(scene, s, p, &dragged), SnapReference::Point(scene, s, p, &dragged)) << round;
  }
  // The comparison means something only when most drags do snap.
  EXPECT_GT(snapped, 100);
}

}  // namespace
}  // namespace EditorTest
