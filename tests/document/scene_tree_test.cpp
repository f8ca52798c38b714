/*
 * Builds small scene trees and checks how the tree finds, detaches, replaces, counts, copies,
 * orders and picks objects by point. The two helpers give ownership to a group and hand back a raw
 * pointer, so the tests compare identities rather than contents. Such a pointer stays usable only
 * while the tree, or a unique_ptr that took the object out, still owns it. Each test starts with
 * its own tree, but the steps inside a test build on the state left by earlier ones, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "document/scene_tree.h"

using namespace Morlaven;

namespace {

template <class T = cMvImage>
T* AddImage(cMvGroup& g, int x, int y, int w = 10, int h = 10) {
  auto image = std::make_unique<T>();
  image->picture.Create32(w, h);
  image->picture.Fill(0xFF808080u);
  image->SetPosition(x, y);
  // Taken before the move, because image is null afterwards.
  T* raw = image.get();
  g.AddChild(std::move(image));
  return raw;
}

cMvGroup* AddGroup(cMvGroup& g) {
  auto group = std::make_unique<cMvGroup>();
  cMvGroup* raw = group.get();
  g.AddChild(std::move(group));
  return raw;
}

TEST(MvSceneTree, FindAndDetach) {
  cMvSceneTree tree;
  cMvImage* a = AddImage(tree.root, 0, 0);
  cMvGroup* g = AddGroup(tree.root);
  cMvGroup* inner = AddGroup(*g);
  cMvImage* deep = AddImage(*inner, 5, 5);
  deep->CreateLayerMask();
  // Never added to the tree, so lookups and detaching must fail on it.
  cMvImage stray;

  // A null object stands for the root level, whereas an object that is not in the tree gives a
  // null result.
  EXPECT_EQ(tree.FindParentGroup(nullptr), &tree.root);
  EXPECT_EQ(tree.FindParentGroup(a), &tree.root);
  EXPECT_EQ(tree.FindParentGroup(deep), inner);
  EXPECT_EQ(tree.FindParentGroup(inner), g);
  EXPECT_EQ(tree.FindParentGroup(&stray), nullptr);
  EXPECT_EQ(tree.FindChildList(deep), &inner->children);
  EXPECT_EQ(tree.FindChildList(nullptr), &tree.root.children);
  EXPECT_EQ(tree.FindLayerMaskOwner(deep->layerMask.get()), deep);
  EXPECT_EQ(tree.FindLayerMaskOwner(nullptr), nullptr);
  EXPECT_EQ(tree.FindLayerMaskOwner(a), nullptr);

  EXPECT_EQ(tree.DetachObject(&stray), nullptr);
  // Detaching passes ownership of the whole subtree to the caller, so deep stays alive through
  // taken although the tree can no longer find it.
  std::unique_ptr<cMvObject> taken = tree.DetachObject(inner);
  EXPECT_EQ(taken.get(), inner);
  EXPECT_EQ(g->children.size(), 0u);
  EXPECT_EQ(taken->children[0].get(), deep);  // not deleted
  EXPECT_EQ(tree.FindParentGroup(deep), nullptr);
}

TEST(MvSceneTree, ReplaceObject) {
  cMvSceneTree tree;
  AddImage(tree.root, 0, 0);
  cMvImage* b = AddImage(tree.root, 0, 0);
  AddImage(tree.root, 0, 0);

  std::unique_ptr<cMvObject> swap = b->Clone();
  cMvObject* replacement = swap.get();
  // The swap happens in place: the replacement takes index 1 and swap receives the old object,
  // which is why the raw pointer was saved first.
  EXPECT_TRUE(tree.ReplaceObject(b, swap));
  EXPECT_EQ(tree.root.children[1].get(), replacement);
  EXPECT_EQ(swap.get(), b);  // the caller keeps the old object

  // A layer mask replaced by a non-mask object leaves the graphic without a mask.
  auto* owner = static_cast<cMvImage*>(replacement);
  owner->CreateLayerMask();
  cMvLayerMask* mask = owner->layerMask.get();
  std::unique_ptr<cMvObject> notMask = std::make_unique<cMvImage>();
  EXPECT_TRUE(tree.ReplaceObject(mask, notMask));
  EXPECT_EQ(owner->layerMask, nullptr);
  EXPECT_EQ(notMask.get(), mask);
  // And back: a mask in the slot again is found through the graphic.
  std::unique_ptr<cMvObject> newMask = std::make_unique<cMvLayerMask>();
  cMvObject* newMaskRaw = newMask.get();
  // The previous step emptied the slot, so a mask has to exist again before it can be replaced.
  owner->CreateLayerMask();
  EXPECT_TRUE(tree.ReplaceObject(owner->layerMask.get(), newMask));
  EXPECT_EQ(owner->layerMask.get(), newMaskRaw);

  tree.quickMask = std::make_unique<cMvQuickMask>();
  cMvQuickMask* quick = tree.quickMask.get();
  std::unique_ptr<cMvObject> q2 = std::make_unique<cMvQuickMask>();
  cMvObject* q2raw = q2.get();
  EXPECT_TRUE(tree.ReplaceObject(quick, q2));
  EXPECT_EQ(tree.quickMask.get(), q2raw);
  EXPECT_EQ(q2.get(), quick);
  std::unique_ptr<cMvObject> wrong = std::make_unique<cMvLayerMask>();
  // A layer mask does not fit the quick mask slot: the call still succeeds, but the slot ends up
  // empty.
  EXPECT_TRUE(tree.ReplaceObject(q2raw, wrong));
  EXPECT_EQ(tree.quickMask, nullptr);

  cMvImage stray;
  std::unique_ptr<cMvObject> unused = std::make_unique<cMvImage>();
  cMvObject* unusedRaw = unused.get();
  // On failure the caller's pointer is left as it was.
  EXPECT_FALSE(tree.ReplaceObject(&stray, unused));
  EXPECT_EQ(unused.get(), unusedRaw);
}

TEST(MvSceneTree, InsertCountAndCollect) {
  cMvSceneTree tree;
  cMvBackground* bg = AddImage<cMvBackground>(tree.root, 0, 0);
  bg->locked = 1;
  cMvGroup* g = AddGroup(tree.root);
  cMvImage* i1 = AddImage(*g, 0, 0);
  i1->visible = 0;
  cMvImage* i2 = AddImage(tree.root, 0, 0);

  // The hidden i1 counts too, and so does the group: bg, g, i1 and i2.
  EXPECT_EQ(tree.CountObjects(), 4u);
  cMvImage sampleImage;
  EXPECT_EQ(tree.CountObjects(&sampleImage), 2u);  // backgrounds are not images here
  cMvGroup sampleGroup;
  EXPECT_EQ(tree.CountObjects(&sampleGroup), 1u);

  // Copying a background yields a plain image, and the copy is unlocked although bg is locked.
  EXPECT_EQ(tree.InsertObjectCopy(tree.root, 1, *bg), 1u);
  cMvObject* copy = tree.root.children[1].get();
  EXPECT_EQ(typeid(*copy), typeid(cMvImage));
  EXPECT_EQ(copy->locked, 0);
  EXPECT_TRUE(copy->name == u"Background");
  EXPECT_EQ(copy->parent, &tree.root);
  // g holds one child, so index 99 is clamped to 1 and the copy is appended.
  EXPECT_EQ(tree.InsertObjectCopy(*g, 99, *i2), 1u);
  EXPECT_EQ(typeid(*g->children[1]), typeid(cMvImage));
  EXPECT_EQ(g->children[1]->parent, g);
  EXPECT_EQ(tree.CountObjects(), 6u);

  std::vector<cMvObject*> out;
  // The input is in reverse; the result lists a group before its children and leaves out the two
  // copies, which were not asked for.
  tree.CollectInTreeOrder(out, {i2, i1, g, bg});
  EXPECT_EQ(out, (std::vector<cMvObject*>{bg, g, i1, i2}));
}

TEST(MvSceneTree, ObjectAtPoint) {
  cMvSceneTree tree;
  cMvImage* bottom = AddImage(tree.root, 0, 0, 20, 20);
  cMvGroup* top = AddGroup(tree.root);
  cMvGroup* nested = AddGroup(*top);
  cMvImage* inGroup = AddImage(*nested, 30, 0);
  cMvImage* last = AddImage(tree.root, 5, 5);
  last->picture.SetPixel({5, 5}, 0);  // transparent hole at canvas (10, 10)

  EXPECT_EQ(tree.ObjectAtPoint({6, 6}, false, false, false), last);  // last child wins
  // With the first flag set, a transparent pixel lets the pick fall through to the object below;
  // without it, the hole still counts as a hit.
  EXPECT_EQ(tree.ObjectAtPoint({10, 10}, true, false, false), bottom);
  EXPECT_EQ(tree.ObjectAtPoint({10, 10}, false, false, false), last);
  last->locked = 1;
  EXPECT_EQ(tree.ObjectAtPoint({6, 6}, false, false, false), bottom);
  last->locked = 0;
  last->visible = 0;
  EXPECT_EQ(tree.ObjectAtPoint({6, 6}, false, false, false), bottom);
  EXPECT_EQ(tree.ObjectAtPoint({100, 100}, false, false, false), nullptr);

  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, false, false), inGroup);
  // The second flag returns the top-level group, not the nested one that directly holds the image.
  // The third flag takes precedence and gives the image itself.
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, true, false), top);
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, false, true), inGroup);
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, true, true), inGroup);

  // A locked top-level group hides its objects from group picking only.
  top->locked = 1;
  // Being last, this image would win at (31, 1) if hidden objects were not skipped.
  AddImage(tree.root, 0, 0, 40, 40)->visible = 0;
  // Now spans x from 25 to 44, so it lies under (31, 1) and is the fallback once the group is
  // passed over.
  bottom->SetPosition(25, 0);
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, true, false), bottom);
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, false, false), inGroup);
  top->locked = 0;
  top->visible = 0;
  // Hiding the outermost group also hides inGroup, two levels down, although its own visible flag
  // is unchanged.
  EXPECT_EQ(tree.ObjectAtPoint({31, 1}, false, false, true), bottom);
}

}  // namespace
