// The actions that insert, replace, reorder and set attributes, run through the
// document's entry points over a small document: a background, three 4 x 4
// layers, one of them in a group.
#include <gtest/gtest.h>

#include <functional>

#include "doc_fixture.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

// "Background L1 L2 G[L3]"; "-" after a hidden object, "#" after a locked
// one, "{b<mode>}" and "{o<opacity>}" when not the default.
std::string TreeOf(const cMvObject::tChildren& list) {
  std::string out;
  for (const auto& child : list) {
    if (!out.empty()) out += ' ';
    out += Narrow(child->name.c_str());
    if (!child->visible) out += '-';
    if (child->locked) out += '#';
    // Only graphics have these marks, so a blend mode or opacity aimed at a group leaves no trace
    // in the text. Mode 0 and opacity 255 count as the defaults and are not printed.
    if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(child.get())) {
      if (graphic->blendMode != 0) out += "{b" + std::to_string(graphic->blendMode) + "}";
      if (graphic->opacity != 255) out += "{o" + std::to_string(graphic->opacity) + "}";
    }
    // Brackets follow every group, even an empty one, which reads "G[]". A group's children come
    // from the same function, so nesting of any depth is shown.
    if (dynamic_cast<cMvGroup*>(child.get())) out += "[" + TreeOf(child->children) + "]";
  }
  return out;
}

// Builds a fresh scene for each test. The root list starts as Background at 0, L1 at 1, L2 at 2
// and G at 3, with L3 at 0 inside G; the insert and order indices in the tests count from these
// positions.
class ApplyActions : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    l1 = Add(Root(), MakeImage(u"L1", {0, 0, 4, 4}));
    l2 = Add(Root(), MakeImage(u"L2", {4, 0, 8, 4}));
    auto group = MakeGroup(u"G");
    l3 = Add(*group, MakeImage(u"L3", {0, 4, 4, 8}));
    g = Add(Root(), std::move(group));
    Root().UpdateBounds();
  }
  std::string Tree() { return TreeOf(Root().children); }
  // Names of the selection; "?" for an object that is not in the scene.
  std::string Sel() {
    std::string out;
    for (cMvObject* object : doc.GetSelection()) {
      if (!out.empty()) out += ' ';
      // The name is read only once the scene reports a parent for the object, so a selection entry
      // left over from a removed object shows up as "?" in the comparison.
      out += Scene().FindParentGroup(object) ? Narrow(object->name.c_str()) : "?";
    }
    return out;
  }
  // Each image is 2 x 2, and the order of the names is the order in the list. The caller owns the
  // result until it moves the list into an action or an insert call.
  std::vector<std::unique_ptr<cMvObject>> NewImages(std::initializer_list<const char16_t*> names) {
    std::vector<std::unique_ptr<cMvObject>> list;
    for (const char16_t* name : names) list.push_back(MakeImage(name, {1, 1, 3, 3}));
    return list;
  }

  // Plain pointers into the scene, which owns the objects. They stay usable across do and undo
  // only because undo puts the same objects back, as the selection checks by address confirm.
  cMvImage *l1, *l2, *l3;
  cMvGroup* g;
};

// Each row runs do, undo, redo and undo again on the one document, and must leave it as it found
// it for the next row. Text comparisons check the look of the tree, pointer comparisons check that
// the very same objects return.
TEST_F(ApplyActions, DoUndoRedoTable) {
  struct cRow {
    const char* name;
    // A function and not a ready list, so the selection is built when its row starts, after the
    // rows before it have been undone.
    std::function<std::vector<cMvObject*>()> select;
    std::function<std::uint32_t()> run;
    std::uint32_t hints;
    std::string tree;
    std::string selection;
  };
  const std::vector<cRow> rows = {
      {"insert two after L2", [this] { return std::vector<cMvObject*>{l1}; },
       [this] {
         // Index 3 is the place of G, so N1 lands at 3, N2 at 4 and G moves up to 5. The new
         // objects become the selection in place of L1.
         return doc.AddAction(std::make_unique<cMvObjectInsertAction>(doc, NewImages({u"N1", u"N2"}), Root(), 3),
                                u"New");
       },
       0x460, "Background L1 L2 N1 N2 G[L3]", "N1 N2"},
      {"insert into the group", [this] { return std::vector<cMvObject*>{l3}; },
       [this] {
         return doc.AddAction(std::make_unique<cMvObjectInsertAction>(doc, NewImages({u"N"}), *g, 0), u"New");
       },
       0x460, "Background L1 L2 G[N L3]", "N"},
      {"rename", [this] { return std::vector<cMvObject*>{l1, l2}; },
       [this] {
         return doc.AddAction(std::make_unique<cMvObjectRenameAction>(doc, doc.GetSelection(), u"X"), u"Rename");
       },
       0x10, "Background X X G[L3]", "X X"},
      {"hide", [this] { return std::vector<cMvObject*>{l1, g}; },
       [this] {
         // Hiding G marks G alone: L3 keeps its own visible flag, so no "-" appears inside the
         // brackets.
         return doc.AddAction(std::make_unique<cMvObjectShowAction>(doc, doc.GetSelection(), false), u"Hide");
       },
       0x14, "Background L1- L2 G-[L3]", "L1 G"},
      {"lock", [this] { return std::vector<cMvObject*>{l3}; },
       [this] { return doc.AddAction(std::make_unique<cMvObjectLockAction>(doc.GetSelection(), true), u"Lock"); },
       0x10, "Background L1 L2 G[L3#]", "L3"},
      {"blend mode", [this] { return std::vector<cMvObject*>{l2, g}; },
       [this] {
         // G is selected as well but is no graphic, so only L2 gets the mode, while the selection
         // still names both.
         return doc.AddAction(std::make_unique<cMvObjectBlendingAction>(doc, doc.GetSelection(), 3), u"Blend");
       },
       0x400, "Background L1 L2{b3} G[L3]", "L2 G"},
      {"opacity", [this] { return std::vector<cMvObject*>{l1, l3}; },
       [this] {
         return doc.AddAction(std::make_unique<cMvObjectOpacityAction>(doc, doc.GetSelection(), 128), u"Opacity");
       },
       0x400, "Background L1{o128} L2 G[L3{o128}]", "L1 L3"},
      {"order to the top", [this] { return std::vector<cMvObject*>{l1, l3}; },
       [this] {
         // The target is 4, the size of the root list before the move. Taking out L1, which lies
         // below it, lowers it to 3, just after Background, L2 and G. L3 comes from another list
         // and does not lower it; with a target of 2 the two would end up below G.
         return doc.AddAction(std::make_unique<cMvObjectOrderAction>(doc, Root(), Root().children.size()),
                                u"Z Order");
       },
       0x420, "Background L2 G[] L1 L3", "L1 L3"},
      {"order into the group", [this] { return std::vector<cMvObject*>{l1, l2}; },
       [this] { return doc.AddAction(std::make_unique<cMvObjectOrderAction>(doc, *g, 0), u"Insert Into"); },
       0x420, "Background G[L1 L2 L3]", "L1 L2"},
      {"replace with copy", [this] { return std::vector<cMvObject*>{l2}; },
       [this] {
         // The copy has the same name and place as L2, so the tree text cannot tell them apart;
         // the pointer checks show that a different object now sits at index 2.
         cMvObject* copy = doc.ReplaceWithCopy(l2, u"Brush");
         EXPECT_NE(copy, l2);
         EXPECT_EQ(Root().children[2].get(), copy);
         // ReplaceWithCopy returns the copy and not the hints, so the row gives back its own
         // number to fit the table.
         return std::uint32_t(0x420);
       },
       0x420, "Background L1 L2 G[L3]", "L2"},
      {"scene backup", [this] { return std::vector<cMvObject*>{l3, l1}; },
       [this] {
         // A backup leaves the tree text as it was; the sign of it is that the document now works
         // on another scene object. The selection, made as L3 then L1, comes out in tree order as
         // L1 L3, and undo must bring back the first order.
         const Morlaven::cMvScene* before = &Scene();
         doc.BackupScene(u"Align");
         EXPECT_NE(&Scene(), before);
         return std::uint32_t(0x468);
       },
       0x468, "Background L1 L2 G[L3]", "L1 L3"},
  };
  const std::string initialTree = Tree();
  for (const cRow& row : rows) {
    SCOPED_TRACE(row.name);
    doc.SelectionVector() = row.select();
    const std::vector<cMvObject*> initialSelection = doc.GetSelection();
    const std::string initialSel = Sel();
    // Cleared before the do, the undo and the redo, so that each of the three has to set the flag
    // by itself.
    doc.SetModified(false);
    EXPECT_EQ(row.run(), row.hints);
    EXPECT_EQ(Tree(), row.tree);
    EXPECT_EQ(Sel(), row.selection);
    EXPECT_TRUE(doc.IsModified());
    // Kept as pointers, so redo must select the same objects again and not just others with equal
    // names.
    const std::vector<cMvObject*> doneSelection = doc.GetSelection();

    doc.SetModified(false);
    doc.Undo();
    EXPECT_EQ(Tree(), initialTree);
    EXPECT_EQ(doc.GetSelection(), initialSelection);
    EXPECT_EQ(Sel(), initialSel);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModified(false);
    doc.RedoCommand();
    EXPECT_EQ(Tree(), row.tree);
    EXPECT_EQ(doc.GetSelection(), doneSelection);
    EXPECT_TRUE(doc.IsModified());
    doc.Undo();
    // An assertion that ends the test, since later rows would be measured against a tree that is
    // already wrong.
    ASSERT_EQ(Tree(), initialTree);
  }
}

TEST_F(ApplyActions, InsertAtThreeAndUndoRemovesIndexThree) {
  doc.Select(l1, false, false);
  // The anchor L2 decides the place, not the selected L1: the new objects go right after L2, at 3
  // and 4.
  doc.InsertObject(l2, NewImages({u"N1", u"N2"}), u"New", false);
  ASSERT_EQ(Tree(), "Background L1 L2 N1 N2 G[L3]");
  cMvObject* n1 = Root().children[3].get();
  EXPECT_EQ(n1->parent, &Root());
  doc.Undo();
  EXPECT_EQ(Tree(), "Background L1 L2 G[L3]");
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1}));
  // The objects are the action's again: redo puts back the very same ones.
  doc.RedoCommand();
  EXPECT_EQ(Root().children[3].get(), n1);
  // Without an anchor, at the top of the root list.
  doc.InsertObject(nullptr, NewImages({u"T"}), u"New", false);
  EXPECT_EQ(Tree(), "Background L1 L2 N1 N2 G[L3] T");
}

TEST_F(ApplyActions, InsertIntoNestedGroupRecomputesItsGroupsButNotTheRoot) {
  auto inner = MakeGroup(u"I");
  // The group's address is noted while it is still outside the scene. Moving its owning pointer
  // into G must not change it, which the assertion below checks.
  cMvGroup* innerGroup = Add(*inner, MakeImage(u"L4", {0, 0, 2, 2}))->parent;
  cMvGroup* i = Add(*g, std::move(inner));
  ASSERT_EQ(innerGroup, i);
  Root().UpdateBounds();
  const cRect rootBounds{-50, -50, 1, 1};  // a stale value the insert must leave alone
  Root().bounds = rootBounds;
  std::vector<std::unique_ptr<cMvObject>> far;
  far.push_back(MakeImage(u"F", {6, 6, 10, 10}));
  // Index 1 puts F after L4. The inner group then spans {0, 0, 2, 2} and {6, 6, 10, 10}, which
  // gives {0, 0, 10, 10}; G, which also holds L3 at {0, 4, 4, 8}, grows to the same rectangle.
  doc.AddAction(std::make_unique<cMvObjectInsertAction>(doc, std::move(far), *i, 1), u"New");
  EXPECT_EQ(i->transform.position, (cPoint{0, 0}));
  EXPECT_EQ(i->bounds, (cRect{0, 0, 10, 10}));
  EXPECT_EQ(g->bounds, (cRect{0, 0, 10, 10}));
  EXPECT_EQ(Root().bounds, rootBounds);
}

TEST_F(ApplyActions, InsertWithKeptRegionBringsTheRegionBack) {
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(2, 2, 200));
  region.x = 1;
  region.y = 2;
  region.empty = false;
  // The last argument asks for the region to be kept with the step. Undo then restores the 2 x 2
  // region at (1, 2), whatever was done to the region in between.
  doc.InsertObject(nullptr, NewImages({u"P"}), u"Paste", true);
  // Done: the same region is in effect.
  EXPECT_FALSE(region.empty);
  EXPECT_EQ(region.At(1, 1), 200);
  // Later the region changes without a record (a tool moved it).
  region.Release();
  ASSERT_TRUE(region.CreateFilled(3, 3, 50));
  region.x = region.y = 0;
  doc.Undo();
  EXPECT_EQ(region.width, 2);
  EXPECT_EQ(region.At(0, 0), 200);
  EXPECT_EQ(region.x, 1);
  EXPECT_EQ(region.y, 2);
  doc.RedoCommand();
  // Redo brings back the 3 x 3 region that undo found in place, not the 2 x 2 one from the first
  // run: undo and redo exchange the current region with the stored one.
  EXPECT_EQ(region.width, 3);
  EXPECT_EQ(region.At(0, 0), 50);
  // Without the flag the region is not touched.
  doc.InsertObject(nullptr, NewImages({u"Q"}), u"New", false);
  doc.Undo();
  EXPECT_EQ(region.width, 3);
}

TEST_F(ApplyActions, ReplaceOverLayerMaskAndQuickMask) {
  ASSERT_TRUE(l1->CreateLayerMask());
  cMvObject* oldMask = l1->layerMask.get();
  std::vector<std::unique_ptr<cMvObject>> masks;
  masks.push_back(std::make_unique<Morlaven::cMvLayerMask>());
  // Noted before the list is moved into the action, because the list can't be asked for it
  // afterwards.
  cMvObject* newMask = masks.front().get();
  // Reset by hand before the do and again before the undo, so a 1 afterwards comes from the
  // action.
  l1->styleCacheDirty = 0;
  doc.AddAction(std::make_unique<cMvObjectReplaceAction>(doc, std::vector<cMvObject*>{oldMask}, std::move(masks)),
                u"Brush");
  EXPECT_EQ(l1->layerMask.get(), newMask);
  EXPECT_EQ(l1->styleCacheDirty, 1);  // the look is rebuilt
  l1->styleCacheDirty = 0;
  // Called on the history directly, because its return value carries the hints to compare.
  EXPECT_EQ(doc.GetHistory().Undo(), 0x430u);
  EXPECT_EQ(l1->layerMask.get(), oldMask);
  EXPECT_EQ(l1->styleCacheDirty, 1);
  doc.GetHistory().Redo();
  EXPECT_EQ(l1->layerMask.get(), newMask);

  cMvObject* oldQuick = Scene().quickMask.get();
  std::vector<std::unique_ptr<cMvObject>> quick;
  quick.push_back(std::make_unique<Morlaven::cMvQuickMask>());
  cMvObject* newQuick = quick.front().get();
  doc.AddAction(std::make_unique<cMvObjectReplaceAction>(doc, std::vector<cMvObject*>{oldQuick}, std::move(quick)),
                u"Brush");
  EXPECT_EQ(Scene().quickMask.get(), newQuick);
  doc.Undo();
  EXPECT_EQ(Scene().quickMask.get(), oldQuick);
  doc.RedoCommand();
  EXPECT_EQ(Scene().quickMask.get(), newQuick);

  // A replacement that does not fit the slot changes nothing.
  std::vector<std::unique_ptr<cMvObject>> unfit;
  // An image cannot stand in for a quick mask. The action still takes its place in the history: if
  // it did not, the undo below would take back the earlier replacement and show oldQuick.
  unfit.push_back(MakeImage(u"Z", {0, 0, 1, 1}));
  doc.AddAction(std::make_unique<cMvObjectReplaceAction>(doc, std::vector<cMvObject*>{newQuick}, std::move(unfit)),
                u"Brush");
  EXPECT_EQ(Scene().quickMask.get(), newQuick);
  doc.Undo();
  EXPECT_EQ(Scene().quickMask.get(), newQuick);
}

TEST_F(ApplyActions, ReplaceWithCopyMovesTheTreeAnchor) {
  struct cLink : cMvTreeLink {
    cMvObject* anchor = nullptr;
    cMvObject* GetRangeAnchor() const override { return anchor; }
    void SetRangeAnchor(cMvObject* object) override { anchor = object; }
  } link;
  doc.SetTreeLink(&link);
  link.anchor = l2;
  cMvObject* copy = doc.ReplaceWithCopy(l2, u"Brush");
  EXPECT_EQ(link.anchor, copy);
  // An anchor elsewhere stays.
  cMvObject* other = doc.ReplaceWithCopy(l1, u"Brush");
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(link.anchor, copy);
  // The link is a local of this test, so it is detached before it goes out of scope and the
  // document outlives it.
  doc.SetTreeLink(nullptr);
}

TEST_F(ApplyActions, ReplaceMergesOverTheSameObjects) {
  auto make = [&](cMvObject* object) {
    std::vector<std::unique_ptr<cMvObject>> copies;
    copies.push_back(object->Clone());
    return std::make_unique<cMvObjectReplaceAction>(doc, std::vector<cMvObject*>{object}, std::move(copies));
  };
  // Each action holds its own clone, so first and same differ in their copies and match only in
  // the object they replace. None of them is added to the history.
  auto first = make(l1);
  auto same = make(l1);
  auto other = make(l2);
  EXPECT_TRUE(ActionRepeats(*first, *same));
  EXPECT_FALSE(ActionRepeats(*first, *other));
}

TEST_F(ApplyActions, ReplaceWithImageSwapsOrRecords) {
  // Without a label the image is swapped in with no history entry, hence the count of 0. The test
  // goes on with the returned image, since no undo can bring L2 back.
  cMvImage* image = doc.ReplaceWithImage(l2, nullptr);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Root().children[2].get(), image);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  doc.SetModified(false);
  cMvImage* recorded = doc.ReplaceWithImage(image, u"Convert to Image");
  EXPECT_EQ(Root().children[2].get(), recorded);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Root().children[2].get(), image);
  EXPECT_EQ(doc.ReplaceWithImage(g, u"x"), nullptr);  // not a graphic
}

TEST_F(ApplyActions, OrderLowersTheTargetForObjectsBelowIt) {
  Add(Root(), MakeImage(u"L5", {0, 0, 1, 1}));
  doc.SelectionVector() = {l1, l2};
  auto action = std::make_unique<cMvObjectOrderAction>(doc, Root(), 5);  // after L5
  // AddAction takes the ownership, so a plain pointer is kept to read the target while the history
  // still holds the action.
  auto* raw = action.get();
  doc.AddAction(std::move(action), u"Z Order");
  // L1 and L2 both lie below the target, so 5 becomes 3: Background, G and L5 remain in front, and
  // the two land at 3 and 4.
  EXPECT_EQ(raw->GetTargetIndex(), 3u);
  EXPECT_EQ(Tree(), "Background G[L3] L5 L1 L2");
  doc.Undo();
  EXPECT_EQ(Tree(), "Background L1 L2 G[L3] L5");
}

TEST_F(ApplyActions, AttributeActionsDropUnchangedObjects) {
  // Case is a change of name: one entry, the name changes.
  l1->name.Assign(u"layer");
  doc.SelectionVector() = {l1};
  doc.RenameSelected(u"Layer", nullptr);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(l1->name.c_str()), "Layer");
  doc.Undo();
  EXPECT_EQ(Narrow(l1->name.c_str()), "layer");
  // An exactly equal name is dropped.
  cMvObjectRenameAction same(doc, {l1}, u"layer");
  EXPECT_TRUE(same.GetObjects().empty());

  // Hiding where one is already hidden records only the visible one.
  l2->visible = 0;
  cMvObjectShowAction hide(doc, {l1, l2}, false);
  EXPECT_EQ(hide.GetObjects(), (std::vector<cMvObject*>{l1}));
  doc.SelectionVector() = {l1, l2};
  doc.ShowSelected(false);
  EXPECT_EQ(l1->visible, 0);
  doc.Undo();
  EXPECT_EQ(l1->visible, 1);
  EXPECT_EQ(l2->visible, 0);  // undo shows only those it hid

  cMvObjectLockAction lock({l1, l2}, false);
  EXPECT_TRUE(lock.GetObjects().empty());
  // Blending and opacity keep every graphic, changed or not; groups are skipped.
  l1->blendMode = 5;
  // L1 already has mode 5 and is still recorded along with L2; only G is left out, which makes two
  // entries.
  cMvObjectBlendingAction blend(doc, {l1, l2, g}, 5);
  EXPECT_EQ(blend.GetEntries().size(), 2u);
  cMvObjectOpacityAction opacity(doc, {g, l3}, 255);
  EXPECT_EQ(opacity.GetEntries().size(), 1u);

  // With nothing selected nothing is recorded or refreshed.
  doc.SelectionVector().clear();
  const std::size_t count = doc.GetHistory().GetUndoCount();
  host.log.clear();
  doc.RenameSelected(u"Y", nullptr);
  doc.ShowSelected(true);
  doc.LockSelected(true);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), count);
  EXPECT_TRUE(host.log.empty());
}

TEST_F(ApplyActions, ShowAndLockCommandsLabelAndRefresh) {
  host.active = &doc;
  struct cRow {
    std::function<void()> run;
    const char* label;
    std::uint32_t hints;
  };
  // The order matters: each second row reverts the one before it. Showing an object that is
  // already visible would be dropped as unchanged.
  const std::vector<cRow> rows = {
      {[&] { doc.ShowObject(l1, false); }, "Hide", 0x14},
      {[&] { doc.ShowObject(l1, true); }, "Show", 0x14},
      {[&] { doc.LockObject(l1, true); }, "Lock", 0x10},
      {[&] { doc.LockObject(l1, false); }, "Unlock", 0x10},
  };
  for (const cRow& row : rows) {
    SCOPED_TRACE(row.label);
    doc.SetModified(false);
    host.log.clear();
    row.run();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Narrow(doc.GetHistory().PeekUndo()->GetName().c_str()), row.label);
    // The log writes the hints in decimal, so 0x14 is expected as "main 20" and 0x10 as "main 16".
    // Comparing the whole log also proves that one command refreshes just once.
    EXPECT_EQ(host.log, (std::vector<std::string>{"main " + std::to_string(row.hints)}));
  }
}

TEST_F(ApplyActions, InsertObjectAfterAndSelectNext) {
  // A joins the group of its anchor L3, right after it; with no anchor, B goes to the top of the
  // root list.
  doc.InsertObjectAfter(l3, MakeImage(u"A", {0, 0, 1, 1}));
  doc.InsertObjectAfter(nullptr, MakeImage(u"B", {0, 0, 1, 1}));
  EXPECT_EQ(Tree(), "Background L1 L2 G[L3 A] B");
  EXPECT_EQ(g->children[1]->parent, g);

  // Next top-level object: visible, unlocked, not the background, cycling.
  cMvObject* b = Root().children.back().get();
  doc.SelectionVector() = {l1};
  doc.SelectNextObject(false);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l2}));
  doc.SelectionVector() = {b};
  doc.SelectNextObject(false);  // wraps past the background
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1}));
  // True steps the other way: from L1 down past the background and round to B at the top.
  doc.SelectNextObject(true);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{b}));
  // The only others hidden or locked: the current one stays.
  l2->visible = 0;
  g->locked = 1;
  b->visible = 0;
  doc.SelectionVector() = {l1};
  doc.SelectNextObject(false);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1}));
  doc.SelectionVector().clear();
  // With no current object there is nothing to step from, and the selection stays empty.
  doc.SelectNextObject(false);
  EXPECT_TRUE(doc.GetSelection().empty());
}

}  // namespace
}  // namespace EditorTest
