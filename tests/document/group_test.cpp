/*
 * Checks how a cMvGroup keeps its position and bounds in step with the objects inside it, how
 * moves, turns and flips spread to nested children, and how a clone's parent pointers are set. It
 * also checks two ways through a tree: cMvObjects::ForEach, which takes a list of objects and goes
 * into the groups among them, and cMvObjectWalker, which steps through one group in pre-order and
 * leaves out hidden subtrees. The trees are built from leaves that are 10 x 10 unless a size is
 * given, with inner groups usually filled before they are added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/group.h"
#include "document/test_leaf.h"

using namespace Morlaven;
using MorlavenTest::cLeaf;
using MorlavenTest::MakeLeaf;

namespace {

// Reads the raw pointer before the move empties o; the group owns the object afterwards, so the
// pointer is valid only as long as the group keeps it.
cMvObject* Add(cMvGroup& g, std::unique_ptr<cMvObject> o) {
  cMvObject* raw = o.get();
  g.AddChild(std::move(o));
  return raw;
}

TEST(MvGroup, UpdateBoundsNestedAndEmpty) {
  cMvGroup outer;
  auto inner = std::make_unique<cMvGroup>();
  cMvGroup* innerRaw = inner.get();
  innerRaw->AddChild(MakeLeaf(40, 50, 5, 5));  // inner bounds still stale
  Add(outer, std::move(inner));
  Add(outer, MakeLeaf(10, 20));
  // The nested group has to be updated first. The union of its (40, 50)-(45, 55) and the leaf's
  // (10, 20)-(20, 30) is (10, 20)-(45, 55), kept as position (10, 20) and bounds of 35 x 35
  // relative to it.
  outer.UpdateBounds();
  EXPECT_EQ(innerRaw->transform.position, (cPoint{40, 50}));
  EXPECT_EQ(innerRaw->bounds, (cRect{0, 0, 5, 5}));
  EXPECT_EQ(outer.transform.position, (cPoint{10, 20}));
  EXPECT_EQ(outer.bounds, (cRect{0, 0, 35, 35}));
  EXPECT_EQ(outer.GetBounds(true), (cRect{10, 20, 45, 55}));

  cMvGroup empty;
  empty.SetPosition(7, 7);
  // Without children the group falls back to position (0, 0), empty bounds and the identity
  // matrix, whatever position it was given.
  empty.UpdateBounds();
  EXPECT_EQ(empty.bounds, (cRect{}));
  EXPECT_EQ(empty.transform.position, (cPoint{}));
  EXPECT_EQ(empty.matrix, cMatrix3::Identity());
}

TEST(MvGroup, SetPositionMovesEveryObjectInside) {
  cMvGroup outer;
  auto inner = std::make_unique<cMvGroup>();
  cMvObject* deep = Add(*inner, MakeLeaf(30, 30));
  cMvGroup* innerRaw = inner.get();
  Add(outer, std::move(inner));
  cMvObject* leaf = Add(outer, MakeLeaf(10, 20));
  // Gives the group its position (10, 20) first; SetPosition then moves everything inside by the
  // difference, here 5 to the right.
  outer.UpdateBounds();
  outer.SetPosition(outer.transform.position.x + 5, outer.transform.position.y);
  EXPECT_EQ(leaf->transform.position, (cPoint{15, 20}));
  EXPECT_EQ(deep->transform.position, (cPoint{35, 30}));
  EXPECT_EQ(innerRaw->transform.position, (cPoint{35, 30}));
  EXPECT_EQ(outer.GetBounds(true), (cRect{15, 20, 45, 40}));

  // Reaches the nested leaf as well but does not move the groups, so innerRaw stays at (35, 30)
  // while its leaf goes to (36, 32).
  outer.OffsetLeaves({1, 2});
  EXPECT_EQ(leaf->transform.position, (cPoint{16, 22}));
  EXPECT_EQ(deep->transform.position, (cPoint{36, 32}));
  EXPECT_EQ(innerRaw->transform.position, (cPoint{35, 30}));  // groups stay
}

TEST(MvGroup, MemoryFigureAndDeepCopy) {
  cMvGroup g;
  Add(g, MakeLeaf(0, 0));
  auto inner = std::make_unique<cMvGroup>();
  Add(*inner, MakeLeaf(1, 1));
  Add(g, std::move(inner));
  // A group counts 152 and a leaf 136, so the outer pair and the nested pair add up to 576.
  EXPECT_EQ(g.GetMemorySize(), 152 + 136 + (152 + 136));

  cMvGroup holder;
  cMvObject* source = Add(holder, std::make_unique<cMvGroup>(std::move(g)));
  auto copy = source->Clone();
  EXPECT_EQ(copy->parent, &holder);  // until whoever inserts it sets its own
  ASSERT_EQ(copy->children.size(), 2u);
  EXPECT_NE(copy->children[0].get(), source->children[0].get());
  // Children of the copy must point at the copy; a pointer to the source would lead from the clone
  // into the other tree.
  for (auto& child : copy->children) EXPECT_EQ(child->parent, copy.get());
  EXPECT_EQ(copy->children[1]->children[0]->parent, copy->children[1].get());
  EXPECT_EQ(copy->children[1]->children[0]->transform.position, (cPoint{1, 1}));
  EXPECT_EQ(copy->GetMemorySize(), source->GetMemorySize());
}

TEST(MvGroup, TurnsAndFlipsSpreadToChildren) {
  cMvGroup g;
  cMvObject* a = Add(g, MakeLeaf(10, 5));
  g.UpdateBounds();
  EXPECT_TRUE(g.Rotate90(true, {0, 0, 100, 50}));
  EXPECT_EQ(a->transform.position, (cPoint{95, 10}));
  EXPECT_EQ(a->transform.angle, 1.5707964f);
  // No UpdateBounds call comes between, so the turn itself must leave the group's bounds in step
  // with its one child.
  EXPECT_EQ(g.GetBounds(true), a->GetBounds(true));
  g.Flip(true, false, {0, 0, 100, 50});
  EXPECT_EQ(a->transform.position, (cPoint{5, 10}));
  // Angle and skew of the group itself do not turn its children.
  g.SetAngle(1.0f);
  // The flip reversed the quarter turn, and the angle is kept positive: 2 pi minus a quarter turn,
  // not minus a quarter turn.
  EXPECT_EQ(a->transform.angle, 6.2831855f - 1.5707964f);
}

struct cRecorder : cMvObjects::cMethod {
  std::vector<cMvObject*> seen;
  std::size_t stopAfter = 1000;
  // Returning false ends the walk. The object is recorded first, so stopAfter = 2 leaves two
  // entries in seen.
  bool Visit(cMvObject* o) override {
    seen.push_back(o);
    return seen.size() < stopAfter;
  }
};

TEST(MvObjects, ForEachVisitsEachObjectOnce) {
  cMvGroup root;
  auto group = std::make_unique<cMvGroup>();
  cMvObject* g1 = Add(*group, MakeLeaf(0, 0));
  auto nested = std::make_unique<cMvGroup>();
  cMvObject* n1 = Add(*nested, MakeLeaf(0, 0));
  cMvObject* nestedRaw = Add(*group, std::move(nested));
  cMvObject* g2 = Add(*group, MakeLeaf(0, 0));
  cMvObject* groupRaw = Add(root, std::move(group));
  cMvObject* top = Add(root, MakeLeaf(0, 0));

  cRecorder all;
  EXPECT_TRUE(cMvObjects::ForEach({top, groupRaw, g2}, all));
  // g2 is named in the list and is also a child of groupRaw, yet it is visited once.
  EXPECT_EQ(all.seen, (std::vector<cMvObject*>{top, groupRaw, g1, nestedRaw, n1, g2}));

  cRecorder member;
  // nestedRaw is in the list itself, so the pass through groupRaw skips it and goes on to g2;
  // nestedRaw and n1 follow at nestedRaw's own place in the list.
  cMvObjects::ForEach({groupRaw, nestedRaw}, member);
  EXPECT_EQ(member.seen, (std::vector<cMvObject*>{groupRaw, g1, g2, nestedRaw, n1}));

  cRecorder stop;
  stop.stopAfter = 2;
  EXPECT_FALSE(cMvObjects::ForEach({groupRaw, top}, stop));
  EXPECT_EQ(stop.seen, (std::vector<cMvObject*>{groupRaw, g1}));
}

TEST(MvObjects, ListBounds) {
  auto a = MakeLeaf(0, 0, 10, 10);
  auto b = MakeLeaf(20, 5, 10, 10);
  auto empty = MakeLeaf(100, 100, 0, 0);
  EXPECT_EQ(cMvObjects::GetBounds({}, true), (cRect{}));
  // The 0 x 0 leaf adds nothing; counted as a point, it would stretch the union to (100, 100).
  EXPECT_EQ(cMvObjects::GetBounds({a.get(), empty.get(), b.get()}, true), (cRect{0, 0, 30, 15}));
  b->SetAngle(1.5707964f);
  EXPECT_EQ(cMvObjects::GetTransformedFrameBounds({b.get()}), b->GetTransformedBounds({0, 0, 10, 10}));
}

// A new walker already stands on its first visible object, or is done at once if there is none, so
// Current is read before Next.
std::vector<cMvObject*> Walk(cMvGroup& root) {
  std::vector<cMvObject*> out;
  for (cMvObjectWalker w(root); !w.IsDone(); w.Next()) out.push_back(w.Current());
  return out;
}

TEST(MvObjectWalker, SkipsHiddenSubtrees) {
  cMvGroup root;
  cMvObject* image = Add(root, MakeLeaf(0, 0));
  auto hidden = std::make_unique<cMvGroup>();
  Add(*hidden, MakeLeaf(0, 0));
  Add(*hidden, MakeLeaf(0, 0));
  hidden->visible = 0;
  Add(root, std::move(hidden));
  cMvObject* text = Add(root, MakeLeaf(0, 0));
  EXPECT_EQ(Walk(root), (std::vector<cMvObject*>{image, text}));

  cMvGroup onlyHidden;
  Add(onlyHidden, MakeLeaf(0, 0))->visible = 0;
  EXPECT_TRUE(Walk(onlyHidden).empty());
  cMvGroup none;
  EXPECT_TRUE(Walk(none).empty());

  // Pre-order with a return to the outer list, a hidden first child, an empty
  // group and a group ending the tree.
  cMvGroup tree;
  Add(tree, MakeLeaf(0, 0))->visible = 0;
  auto g = std::make_unique<cMvGroup>();
  cMvObject* g1 = Add(*g, MakeLeaf(0, 0));
  Add(*g, MakeLeaf(0, 0))->visible = 0;
  auto inner = std::make_unique<cMvGroup>();
  cMvObject* i1 = Add(*inner, MakeLeaf(0, 0));
  cMvObject* innerRaw = Add(*g, std::move(inner));
  cMvObject* gRaw = Add(tree, std::move(g));
  cMvObject* emptyGroup = Add(tree, std::make_unique<cMvGroup>());
  auto last = std::make_unique<cMvGroup>();
  cMvObject* l1 = Add(*last, MakeLeaf(0, 0));
  cMvObject* lastRaw = Add(tree, std::move(last));
  // The walk climbs from i1 out of two groups at once to reach emptyGroup, which is visited
  // although it has nothing inside, and it ends within lastRaw.
  EXPECT_EQ(Walk(tree), (std::vector<cMvObject*>{gRaw, g1, innerRaw, i1, emptyGroup, lastRaw, l1}));
}

}  // namespace
