// The object commands over a small scene, each checked after do, undo and redo:
//   root: BG (background 100 x 80), A (10,10), G { G1 (20,50), G2 (60,60) }, B (30,20), C (50,40)
// Every leaf but BG is a 10 x 10 image. Tree order: BG A G G1 G2 B C.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "doc_fixture.h"
#include "document/path.h"
#include "document/text/text.h"
#include "editor/actions/object_apply_actions.h"
#include "editor/update_hints.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// The helpers turn the scene into plain strings, so a whole state compares with one EXPECT_EQ.
// Tests address objects by name and look them up again after each command, because a command may
// put copies in their place.
class ObjectCommands : public DocFixture {
 protected:
  // Table tests call this again for each row to get a fresh scene. The object counts matter as
  // well as the places: the five plain images A, G1, G2, B and C make the next new image "Image
  // 5", and the one group G makes the next group "Group 1".
  void SetUp() override {
    DocFixture::SetUp();
    Add(Root(), MakeBackground({100, 80}))->name.Assign(u"BG");
    Add(Root(), MakeImage(u"A", {10, 10, 20, 20}));
    auto g = MakeGroup(u"G");
    Add(*g, MakeImage(u"G1", {20, 50, 30, 60}));
    Add(*g, MakeImage(u"G2", {60, 60, 70, 70}));
    // g is empty after the move, so the children have to be added to the group before this line.
    Add(Root(), std::move(g));
    Add(Root(), MakeImage(u"B", {30, 20, 40, 30}));
    Add(Root(), MakeImage(u"C", {50, 40, 60, 50}));
    // The group's rectangle is stored in the group, so it is refreshed once the children are in
    // place. Aligning a group works from that rectangle.
    Root().UpdateBounds();
    // Building the scene must not count as an edit: the refused moves are later checked by the
    // document still being unmodified.
    doc.SetModified(false);
  }

  // The object of that name in the document's scene now (the scene backups
  // put copies in place, so pointers do not last across commands).
  cMvObject* O(const std::string& name) { return FindNamed(Root(), name); }

  // Takes names separated by spaces and keeps their order. The last name becomes the current
  // object, which several commands treat differently from the rest. An empty string clears the
  // selection. An unknown name fails the test and returns before the assignment, so the earlier
  // selection stays.
  void SetSelection(const std::string& names) {
    std::vector<cMvObject*> list;
    std::istringstream in(names);
    for (std::string name; in >> name;) {
      cMvObject* object = O(name);
      ASSERT_NE(object, nullptr) << name;
      list.push_back(object);
    }
    // Written straight into the document's list, so choosing objects adds no undo entry that would
    // upset the counts.
    doc.SelectionVector() = list;
  }

  // "BG A G{G1 G2} B C": each list from the bottom.
  std::string Tree(const cMvObject& holder) {
    // Names are joined by one space, and a group adds its own list in braces, so an empty group
    // reads "Group 1{}". An object with an empty name still gets its separator and shows up as two
    // spaces in a row.
    std::string out;
    for (const auto& child : holder.children) {
      if (!out.empty()) out += ' ';
      out += Narrow(child->name.c_str());
      if (dynamic_cast<const cMvGroup*>(child.get())) {
        out += '{' + Tree(*child) + '}';
        // Each comparison of trees therefore also checks the parent pointers of the groups, after
        // do, undo and redo alike.
        EXPECT_EQ(child->parent, &holder) << Narrow(child->name.c_str());
      }
    }
    return out;
  }
  std::string Tree() { return Tree(Root()); }

  // "A 10,10 B 30,20": the canvas corner of each leaf's bounds (and its size
  // when not 10 x 10), in tree order or by name.
  std::string Places(bool byName = false) {
    // The map orders the places by name, so the result does not depend on tree order. That lets a
    // command that only rearranges objects be checked for leaving them where they were on the
    // canvas.
    std::map<std::string, std::string> sorted;
    std::string out;
    // A std::function rather than auto, because the lambda calls itself for nested groups.
    std::function<void(cMvObject&)> walk = [&](cMvObject& holder) {
      for (auto& child : holder.children) {
        if (dynamic_cast<cMvGroup*>(child.get())) {
          walk(*child);
          // A group gets no entry of its own. Its movement shows through its children, whose
          // bounds are taken in canvas coordinates.
          continue;
        }
        if (dynamic_cast<cMvBackground*>(child.get())) continue;
        const cRect b = child->GetBounds(true);
        if (!out.empty()) out += ' ';
        std::string place = std::to_string(b.left) + ',' + std::to_string(b.top);
        // The usual size is left out to keep the expected strings short. An image without pixels
        // therefore shows as 0x0, and one scaled to double width as 20x10.
        if (b.right - b.left != 10 || b.bottom - b.top != 10)
          place += ' ' + std::to_string(b.right - b.left) + 'x' + std::to_string(b.bottom - b.top);
        out += Narrow(child->name.c_str()) + ' ' + place;
        // New objects are left out of the places by name.
        if (child->name != u"Image 5" && child->name != u"BG copy") sorted[Narrow(child->name.c_str())] = place;
      }
    };
    walk(Root());
    if (!byName) return out;
    out.clear();
    for (const auto& [name, place] : sorted) out += (out.empty() ? "" : " ") + name + ' ' + place;
    return out;
  }

  std::string Selected() {
    std::string out;
    for (cMvObject* o : doc.GetSelection()) out += (out.empty() ? "" : " ") + Narrow(o->name.c_str());
    return out;
  }

  // The newest entry has the highest index, count - 1. An empty history has no such index, so it
  // answers an empty string instead.
  std::string NewestLabel() {
    cMvActionManager& h = doc.GetHistory();
    return h.GetUndoCount() ? Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()) : "";
  }

  // Holds text and no pointers, so a state taken before a command can still be compared after the
  // scene's objects have been replaced.
  struct cState {
    std::string tree, places, selection;
  };
  cState State() { return {Tree(), Places(), Selected()}; }

  // Runs the command, then undo and redo; the tree, the places and the
  // selection after each; the document is marked modified by every step.
  struct cExpect {
    const char* tree;
    const char* places;  // null: as before
    const char* selection;
    const char* label;
  };
  // The selection is set before the first state is taken, so undo must bring the selection back
  // too. The document is left in the redone state, and callers that look at objects afterwards see
  // the result of redo, not of the first run.
  void RunDoUndoRedo(const char* selection, const std::function<void()>& command, const cExpect& want) {
    SetSelection(selection);
    const cState before = State();
    const std::string beforeByName = Places(true);
    const std::size_t entries = doc.GetHistory().GetUndoCount();
    // The flag is cleared before each of the three steps. Otherwise a flag left by the step before
    // would hide one that fails to mark the document.
    doc.SetModified(false);
    command();
    const cState done = State();
    EXPECT_EQ(done.tree, want.tree);
    // Without expected places, every object that was there keeps its place.
    if (want.places) {
      EXPECT_EQ(done.places, want.places);
    } else {
      // Compared by name because the command may have changed the tree order. With objects
      // reordered but not moved, the tree-order string would differ although each place is the
      // same.
      EXPECT_EQ(Places(true), beforeByName);
    }
    EXPECT_EQ(done.selection, want.selection);
    EXPECT_TRUE(doc.IsModified());
    // This has to stop the run: with no entry, or with two, the undo below would take back
    // something other than the whole command, and the later failures would mislead.
    ASSERT_EQ(doc.GetHistory().GetUndoCount(), entries + 1) << "one entry per command";
    EXPECT_EQ(NewestLabel(), want.label);

    doc.SetModified(false);
    doc.Undo();
    const cState undone = State();
    EXPECT_EQ(undone.tree, before.tree) << "undo";
    EXPECT_EQ(undone.places, before.places) << "undo";
    EXPECT_EQ(undone.selection, before.selection) << "undo";
    EXPECT_TRUE(doc.IsModified());

    doc.SetModified(false);
    // Redo is compared with the state right after the command rather than with the expected
    // strings, so it has to reproduce the selection and the places as well as the tree.
    doc.RedoCommand();
    EXPECT_TRUE(doc.IsModified());
    const cState redone = State();
    EXPECT_EQ(redone.tree, done.tree) << "redo";
    EXPECT_EQ(redone.places, done.places) << "redo";
    EXPECT_EQ(redone.selection, done.selection) << "redo";
  }
};

// --- new layers, grouping, duplicating, deleting ---

TEST_F(ObjectCommands, TreeEditsTable) {
  struct Row {
    const char* name;
    const char* selection;
    std::function<void(cMvDoc&)> command;
    cExpect want;
  };
  // New objects go directly above the current one, in the same container. Copies keep tree order
  // whatever the order of selection: "G2 G1" gives G1 copy, then G2 copy. Grouping with the
  // background selected falls back to a new empty group, which shows in the label "New Group 1"
  // instead of "Group".
  const Row rows[] = {
      {"new image above the current object", "A", [](cMvDoc& d) { d.NewImageLayer(); },
       {"BG A Image 5 G{G1 G2} B C", nullptr, "Image 5", "New Image 5"}},
      {"new image inside a group", "G1", [](cMvDoc& d) { d.NewImageLayer(); },
       {"BG A G{G1 Image 5 G2} B C", nullptr, "Image 5", "New Image 5"}},
      {"new image on top without a selection", "", [](cMvDoc& d) { d.NewImageLayer(); },
       {"BG A G{G1 G2} B C Image 5", nullptr, "Image 5", "New Image 5"}},
      {"new empty group counts the groups", "B", [](cMvDoc& d) { d.NewEmptyGroup(); },
       {"BG A G{G1 G2} B Group 1{} C", nullptr, "Group 1", "New Group 1"}},
      {"group across two containers lands at the upper one's place", "G1 B",
       [](cMvDoc& d) { d.NewGroup(); },
       {"BG A G{G2} Group 1{G1 B} C", nullptr, "Group 1", "Group"}},
      {"group with the background selected makes an empty group", "BG A",
       [](cMvDoc& d) { d.NewGroup(); },
       {"BG A Group 1{} G{G1 G2} B C", nullptr, "Group 1", "New Group 1"}},
      {"ungroup keeps order and selects the children", "G", [](cMvDoc& d) { d.UngroupSelected(); },
       {"BG A G1 G2 B C", nullptr, "G1 G2", "Ungroup"}},
      {"ungroup drops objects that are not groups from the selection", "B G",
       [](cMvDoc& d) { d.UngroupSelected(); },
       {"BG A G1 G2 B C", nullptr, "G1 G2", "Ungroup"}},
      {"duplicate across containers goes above the upper one", "G1 B",
       [](cMvDoc& d) { d.DuplicateSelection(); },
       {"BG A G{G1 G2} B G1 copy B copy C", "A 10,10 G1 20,50 G2 60,60 B 30,20 G1 copy 20,50 B copy 30,20 C 50,40",
        "G1 copy B copy", "Duplicate"}},
      {"duplicate inside a group", "G2 G1", [](cMvDoc& d) { d.DuplicateSelection(); },
       {"BG A G{G1 G2 G1 copy G2 copy} B C",
        "A 10,10 G1 20,50 G2 60,60 G1 copy 20,50 G2 copy 60,60 B 30,20 C 50,40", "G1 copy G2 copy",
        "Duplicate"}},
      {"duplicate of the background is a plain image", "BG", [](cMvDoc& d) { d.DuplicateSelection(); },
       {"BG BG copy A G{G1 G2} B C", nullptr, "BG copy", "Duplicate"}},
      {"delete selects the next object below", "C", [](cMvDoc& d) { d.DeleteSelectionCommand(); },
       {"BG A G{G1 G2} B", "A 10,10 G1 20,50 G2 60,60 B 30,20", "B", "Delete Selection Object"}},
      {"delete with the current object below another selected one", "C A",
       [](cMvDoc& d) { d.DeleteSelectionCommand(); },
       {"BG G{G1 G2} B", "G1 20,50 G2 60,60 B 30,20", "BG", "Delete Selection Object"}},
      {"delete of a group and an object", "G C", [](cMvDoc& d) { d.DeleteSelectionCommand(); },
       {"BG A B", "A 10,10 B 30,20", "B", "Delete Selection Object"}},
      {"delete inside a group falls to the group's holder chain", "G1",
       [](cMvDoc& d) { d.DeleteSelectionCommand(); },
       {"BG A G{G2} B C", "A 10,10 G2 60,60 B 30,20 C 50,40", "G", "Delete Selection Object"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Without a fresh scene the second row would already find an Image 5, and the numbers in the
    // expected names would shift.
    SetUp();
    RunDoUndoRedo(row.selection, [&] { row.command(doc); }, row.want);
  }
}

// After a delete the selection moves down to the next object that is not locked. With A gone only
// the locked background lies below it, so nothing is selected.
TEST_F(ObjectCommands, DeleteSkipsLockedObjectsAndMaySelectNothing) {
  O("BG")->locked = 1;
  RunDoUndoRedo("A", [&] { doc.DeleteSelectionCommand(); },
                {"BG G{G1 G2} B C", "G1 20,50 G2 60,60 B 30,20 C 50,40", "", "Delete Selection Object"});
  SetUp();
  O("BG")->locked = 1;
  O("B")->locked = 1;
  // Below C comes B, which is locked, so the search goes on down into the group and stops at its
  // top child G2, not at G itself.
  RunDoUndoRedo("C", [&] { doc.DeleteSelectionCommand(); },
                {"BG A G{G1 G2} B", "A 10,10 G1 20,50 G2 60,60 B 30,20", "G2", "Delete Selection Object"});
  // Without a selection nothing is recorded.
  SetSelection("");
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  doc.DeleteSelectionCommand();
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries);
}

TEST_F(ObjectCommands, NamesCountObjectsOfExactlyTheSameClass) {
  // A picture just opened: the background is of another class, so the first
  // image is number 0, and the label is the New text directly before the name.
  Root().children.resize(1);
  // Four new objects follow, each placed above the one made before it, since each becomes the
  // current object. That gives Image 0, Image 1, Group 0, Group 1 from the bottom. Images and
  // groups are numbered separately, each from 0.
  SetSelection("BG");
  doc.NewImageLayer();
  EXPECT_EQ(Tree(), "BG Image 0");
  EXPECT_EQ(NewestLabel(), "New Image 0");
  doc.NewImageLayer();
  doc.NewEmptyGroup();
  doc.NewEmptyGroup();
  EXPECT_EQ(Tree(), "BG Image 0 Image 1 Group 0{} Group 1{}");
  EXPECT_EQ(NewestLabel(), "New Group 1");

  // Copies: "%s copy", and "Untitled copy" for an object without a name.
  doc.SelectionVector() = {O("Image 0")};
  doc.DuplicateSelection();
  EXPECT_EQ(Selected(), "Image 0 copy");
  // Clearing the name directly adds no undo entry. The unnamed object stays in the tree, which is
  // why the expected string below has two spaces between "Image 0" and "Untitled copy".
  doc.GetCurrentObject()->name.Assign(u"");
  doc.DuplicateSelection();
  EXPECT_EQ(Selected(), "Untitled copy");
  EXPECT_EQ(Tree(), "BG Image 0  Untitled copy Image 1 Group 0{} Group 1{}");
}

TEST_F(ObjectCommands, NewImageClearsMaskEditingAndRefreshes) {
  SetSelection("A");
  doc.SetMaskEditing(true);
  // The host's log is read for the refresh, so the document is made the active one and the log
  // emptied just before the command. Its last line is then the main refresh that the command
  // caused.
  host.active = &doc;
  host.log.clear();
  doc.NewImageLayer();
  EXPECT_FALSE(doc.IsMaskEditing());
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "main " + std::to_string(MvHint::kSelection));
  auto* image = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
  ASSERT_NE(image, nullptr);
  // A new layer starts without pixels.
  EXPECT_TRUE(image->picture.IsEmpty());
  EXPECT_EQ(image->locked, 0);
}

// --- paint targets ---

TEST_F(ObjectCommands, PaintTargetCreatesOnlyWhenAsked) {
  // A group cannot be painted on. Asked with false, the document answers null and changes neither
  // the history nor the tree. Asked with true, it adds a new image above the group, as an ordinary
  // undoable command, and selects it.
  SetSelection("G");
  EXPECT_EQ(doc.GetPaintTarget(false), nullptr);
  EXPECT_EQ(doc.GetImageTarget(false), nullptr);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(Tree(), "BG A G{G1 G2} B C");

  Morlaven::cMvPicture* made = doc.GetPaintTarget(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Tree(), "BG A G{G1 G2} Image 5 B C");
  EXPECT_EQ(Selected(), "Image 5");
  EXPECT_EQ(made, O("Image 5"));
  EXPECT_EQ(NewestLabel(), "New Image 5");
  // The current image is the target from now on.
  EXPECT_EQ(doc.GetPaintTarget(true), made);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
}

TEST_F(ObjectCommands, PaintTargetOrder) {
  // Nothing selected and an image on top: it is selected and answered.
  SetSelection("");
  // Even with false this call may change the selection: with nothing selected, the top image C is
  // selected and returned. It creates nothing.
  EXPECT_EQ(doc.GetPaintTarget(false), O("C"));
  EXPECT_EQ(Selected(), "C");
  // An edited layer mask comes before the image.
  auto* c = static_cast<cMvImage*>(O("C"));
  c->CreateLayerMask();
  // Having a mask is not enough. The image stays the target until mask editing is switched on.
  EXPECT_EQ(doc.GetPaintTarget(false), c);
  doc.SetMaskEditing(true);
  EXPECT_EQ(doc.GetPaintTarget(false), c->layerMask.get());
  // The image target ignores the mask, so code that needs the image itself still gets it during
  // mask editing. The same holds below, while the quick mask takes the paint.
  EXPECT_EQ(doc.GetImageTarget(false), c);
  // The quick mask with pixels comes first.
  ASSERT_TRUE(doc.EnterQuickMask());
  EXPECT_EQ(doc.GetPaintTarget(false), Scene().quickMask.get());
  EXPECT_EQ(doc.GetImageTarget(false), O("C"));
}

TEST_F(ObjectCommands, BackgroundSelected) {
  SetSelection("A");
  EXPECT_FALSE(doc.IsBackgroundSelected());
  SetSelection("A BG");
  // One background among several selected objects is enough.
  EXPECT_TRUE(doc.IsBackgroundSelected());
  // A background that is not the first top-level object does not count.
  Root().children.front().swap(Root().children[1]);
  EXPECT_FALSE(doc.IsBackgroundSelected());
}

// --- arrangement ---

TEST_F(ObjectCommands, ZOrderTable) {
  // One object decides how far the selection goes and the others stay next to it: the first
  // selected for back, the last for front. For "A G1" to the front, G1 decides. It steps over G2
  // inside G, and A joins it there directly below, giving G{G2 A G1}.
  struct Row {
    const char* name;
    const char* selection;
    std::int32_t id;
    const char* tree;
  };
  // Selections are given in tree order, the order the order action leaves.
  const Row rows[] = {
      {"back stops above the background", "A", ID_ZORDER_BACK, "BG A G{G1 G2} B C"},
      {"back one step", "B", ID_ZORDER_BACK, "BG A B G{G1 G2} C"},
      {"back: the first selected decides", "B C", ID_ZORDER_BACK, "BG A B C G{G1 G2}"},
      {"back inside a group at its bottom", "G1", ID_ZORDER_BACK, "BG A G{G1 G2} B C"},
      {"bottom stops above the background", "C", ID_ZORDER_BOTTOM, "BG C A G{G1 G2} B"},
      {"bottom of a group", "G2", ID_ZORDER_BOTTOM, "BG A G{G2 G1} B C"},
      {"front one step", "A", ID_ZORDER_FRONT, "BG G{G1 G2} A B C"},
      {"front with two: the last decides, both move together", "A B", ID_ZORDER_FRONT,
       "BG G{G1 G2} C A B"},
      {"front on the top object keeps it on top", "C", ID_ZORDER_FRONT, "BG A G{G1 G2} B C"},
      {"front across containers moves into the deciding one", "A G1", ID_ZORDER_FRONT,
       "BG G{G2 A G1} B C"},
      {"top", "A", ID_ZORDER_TOP, "BG G{G1 G2} B C A"},
      {"top of a selected group moves it whole", "G", ID_ZORDER_TOP, "BG A B C G{G1 G2}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // The command answers true and records an entry even where the order stays the same, as for A
    // already at the back or C already on top. The shared check asks for exactly one entry in
    // those rows too.
    RunDoUndoRedo(row.selection, [&] { EXPECT_TRUE(doc.ZOrderCommand(row.id)); },
                  {row.tree, nullptr, row.selection, "Z Order"});
  }
}

TEST_F(ObjectCommands, MovesIntoASelectedGroupAreRefused) {
  SetSelection("G");
  // A group placed into itself, or next to one of its own children, would become its own ancestor,
  // and a walk through the tree would never end. The refusal must come before anything is recorded
  // or marked as modified.
  EXPECT_FALSE(doc.InsertIntoGroup(O("G")));
  EXPECT_FALSE(doc.MoveObjectTo(O("G1"), false));
  EXPECT_FALSE(doc.MoveObjectTo(O("G"), true));
  EXPECT_FALSE(doc.InsertIntoGroup(O("B")));  // not a group
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Tree(), "BG A G{G1 G2} B C");
}

TEST_F(ObjectCommands, InsertIntoAndMoveTo) {
  // The inserted objects go on top of the group's list in tree order, so A and C end up above G2.
  RunDoUndoRedo("A C", [&] { EXPECT_TRUE(doc.InsertIntoGroup(O("G"))); },
                {"BG G{G1 G2 A C} B", nullptr, "A C", "Insert Into"});
  SetUp();
  // With false the object lands directly below the target, in the target's own container: C moves
  // to G2 and ends up between G1 and G2. With true, as in the next case, the target is a group and
  // the object goes in at its top.
  RunDoUndoRedo("C", [&] { EXPECT_TRUE(doc.MoveObjectTo(O("G2"), false)); },
                {"BG A G{G1 C G2} B", nullptr, "C", "Z Order"});
  SetUp();
  RunDoUndoRedo("A", [&] { EXPECT_TRUE(doc.MoveObjectTo(O("G"), true)); },
                {"BG G{G1 G2 A} B C", nullptr, "A", "Z Order"});
  SetUp();
  RunDoUndoRedo("A", [&] { EXPECT_TRUE(doc.MoveObjectTo(O("C"), false)); },
                {"BG G{G1 G2} B A C", nullptr, "A", "Z Order"});
  // No target (dropped above the first row): the top of the root list, also from a group.
  SetUp();
  RunDoUndoRedo("A G1", [&] { EXPECT_TRUE(doc.MoveObjectTo(nullptr, false)); },
                {"BG G{G2} B C A G1", nullptr, "A G1", "Z Order"});
}

// Several objects align to the union of their rectangles. For the right edge the union ends at 60,
// so a 10 wide object goes to x = 50. For the bottom, 50 - 10 gives y = 40. A single object has
// the canvas instead: 100 - 10 = 90.
TEST_F(ObjectCommands, AlignTable) {
  struct Row {
    const char* name;
    const char* selection;
    std::int32_t id;
    const char* places;
  };
  // Union of A B C: (10,10)-(60,50). One object aligns against the canvas 100 x 80.
  const Row rows[] = {
      {"left", "A B C", ID_ALIGN_LEFT, "A 10,10 G1 20,50 G2 60,60 B 10,20 C 10,40"},
      {"right", "A B C", ID_ALIGN_RIGHT, "A 50,10 G1 20,50 G2 60,60 B 50,20 C 50,40"},
      {"top", "A B C", ID_ALIGN_UP, "A 10,10 G1 20,50 G2 60,60 B 30,10 C 50,10"},
      {"bottom", "A B C", ID_ALIGN_DOWN, "A 10,40 G1 20,50 G2 60,60 B 30,40 C 50,40"},
      // (10 + 60) / 2 = 35; A: (10 + 20) / 2 = 15 -> +20.
      {"horizontal centres", "A B C", ID_ALIGN_HCENTER, "A 30,10 G1 20,50 G2 60,60 B 30,20 C 30,40"},
      // (10 + 50) / 2 = 30; A: 15 -> +15; B: 25 -> +5; C: 45 -> -15.
      {"vertical centres", "A B C", ID_ALIGN_VCENTER, "A 10,25 G1 20,50 G2 60,60 B 30,25 C 50,25"},
      // Always the canvas: 50 - 15 = +35 and 40 - 15 = +25 for A.
      {"centre against the canvas", "A C", ID_ALIGN_CENTER, "A 45,35 G1 20,50 G2 60,60 B 30,20 C 45,35"},
      {"one object: left edge of the canvas", "B", ID_ALIGN_LEFT, "A 10,10 G1 20,50 G2 60,60 B 0,20 C 50,40"},
      {"one object: right edge of the canvas", "B", ID_ALIGN_RIGHT, "A 10,10 G1 20,50 G2 60,60 B 90,20 C 50,40"},
      {"a group moves its children", "G A", ID_ALIGN_UP, "A 10,10 G1 20,10 G2 60,20 B 30,20 C 50,40"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // In the group row G spans (20,50)-(70,70) and the top of the union is A's 10, so the group
    // moves up by 40. G1 goes from 50 to 10 and G2 from 60 to 20, keeping their distance.
    RunDoUndoRedo(row.selection, [&] { EXPECT_TRUE(doc.AlignSelected(row.id)); },
                  {"BG A G{G1 G2} B C", row.places, row.selection, "Align"});
  }
}

TEST_F(ObjectCommands, AlignHalvesTruncateTowardZero) {
  // A at (-15,-3) 10 x 10: (l + r) / 2 = (-15 + -5) / 2 = -10; canvas centre 50 -> +60.
  // Negative odd sums: B at (-14,-14) 9 x 9 with (l + r) = -19 -> -9 (not -10).
  SetSelection("A");
  O("A")->SetPosition(-15, -3);
  auto* b = static_cast<cMvImage*>(O("B"));
  ASSERT_TRUE(b->CreatePicture({9, 9}));
  b->SetPosition(-14, -14);
  // B's centre is -9, so it moves by 50 + 9 = 59, from -14 to 45. Rounding down would give a
  // centre of -10 and put it at 46. Downwards it moves by 40 + 9 = 49, from -14 to 35.
  RunDoUndoRedo("A B", [&] { EXPECT_TRUE(doc.AlignSelected(ID_ALIGN_CENTER)); },
                {"BG A G{G1 G2} B C", "A 45,35 G1 20,50 G2 60,60 B 45,35 9x9 C 50,40", "A B", "Align"});
  // Union (-15,-14)-(-5,7): (-15 + -5) / 2 = -10; B (-14 + -5) / 2 = -9 -> -1.
  SetUp();
  O("A")->SetPosition(-15, -3);
  // SetUp has rebuilt the scene, so B must be looked up again before it is resized.
  b = static_cast<cMvImage*>(O("B"));
  ASSERT_TRUE(b->CreatePicture({9, 9}));
  b->SetPosition(-14, -14);
  RunDoUndoRedo("A B", [&] { EXPECT_TRUE(doc.AlignSelected(ID_ALIGN_HCENTER)); },
                {"BG A G{G1 G2} B C", "A -15,-3 G1 20,50 G2 60,60 B -15,-14 9x9 C 50,40", "A B", "Align"});
}

TEST_F(ObjectCommands, SpaceTable) {
  // The label is part of the row because the two directions are named differently in the history,
  // unlike the single "Align" for all alignments.
  struct Row {
    const char* name;
    const char* selection;
    std::int32_t id;
    const char* places;
    const char* label;
  };
  const Row rows[] = {
      // Union 10..60 wide 50, widths 30: gap (50 - 30) / 2 = 10; only B moves: 20 + 10 = 30 (stays).
      {"already even", "A B C", ID_SPACE_HORIZONTALLY, "A 10,10 G1 20,50 G2 60,60 B 30,20 C 50,40",
       "Horizontally space"},
      // Sorted by left: A 10, G1 20, C 50 -> union 10..60, gap (50 - 30) / 2 = 10: G1 to 30.
      {"the middle object moves, the ends stay", "C A G1", ID_SPACE_HORIZONTALLY,
       "A 10,10 G1 30,50 G2 60,60 B 30,20 C 50,40", "Horizontally space"},
      // By top: A 10, B 20, C 40 -> union 10..50, gap (40 - 30) / 2 = 5: B to 25.
      {"vertical", "A B C", ID_SPACE_VERTICALLY, "A 10,10 G1 20,50 G2 60,60 B 30,25 C 50,40",
       "Vertically space"},
      // A 10, G1 20 by left, union 10..30 with widths 20: gap 0; two objects: nothing moves.
      {"two objects stay", "A G1", ID_SPACE_HORIZONTALLY, "A 10,10 G1 20,50 G2 60,60 B 30,20 C 50,40",
       "Horizontally space"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    // Objects are spaced in order of position, not of selection: "C A G1" gives the same result as
    // "A G1 C" would. An entry is recorded even in the rows where nothing moves.
    RunDoUndoRedo(row.selection, [&] { EXPECT_TRUE(doc.SpaceSelected(row.id)); },
                  {"BG A G{G1 G2} B C", row.places, row.selection, row.label});
  }
}

TEST_F(ObjectCommands, SpaceWithNegativeGapsTruncatesTowardZero) {
  // Four overlapping objects at x 10, 12, 15, 17 (10 wide): union 10..27 = 17, widths 40:
  // gap (17 - 40) / 3 = -7 (toward zero). Second: 20 - 7 = 13; third: 23 - 7 = 16; last stays.
  O("A")->SetPosition(10, 0);
  O("B")->SetPosition(12, 0);
  O("C")->SetPosition(15, 0);
  O("G1")->SetPosition(17, 0);
  // With the gap rounded down to -8, B would land at 12 and C at 14 instead of 13 and 16. G1 takes
  // part by its canvas position although it lies inside a group.
  RunDoUndoRedo("A B C G1", [&] { EXPECT_TRUE(doc.SpaceSelected(ID_SPACE_HORIZONTALLY)); },
                {"BG A G{G1 G2} B C", "A 10,0 G1 17,0 G2 60,60 B 13,0 C 16,0", "A B C G1",
                 "Horizontally space"});
}

TEST_F(ObjectCommands, SpacingThreeObjectsOverAHundred) {
  // Widths 10, 20, 10 spread over a union 100 wide: gap (100 - 40) / 2 = 30.
  auto* b = static_cast<cMvImage*>(O("B"));
  ASSERT_TRUE(b->CreatePicture({20, 10}));
  O("A")->SetPosition(0, 0);
  // The starting position 5 only puts B second in the order. Its new place follows from A's end
  // and the gap: 10 + 30 = 40. It ends at 60, and 30 more reaches C at 90, which stays.
  b->SetPosition(5, 0);
  O("C")->SetPosition(90, 0);
  RunDoUndoRedo("A B C", [&] { EXPECT_TRUE(doc.SpaceSelected(ID_SPACE_HORIZONTALLY)); },
                {"BG A G{G1 G2} B C", "A 0,0 G1 20,50 G2 60,60 B 40,0 20x10 C 90,0", "A B C",
                 "Horizontally space"});
}

TEST_F(ObjectCommands, SameSizeTable) {
  struct Row {
    const char* name;
    std::int32_t id;
    const char* places;
    const char* label;
  };
  // C (the current object) is made 20 x 30 first; A and B follow it.
  const Row rows[] = {
      {"width", ID_MAKE_SAME_WIDTH, "A 10,10 20x10 G1 20,50 G2 60,60 B 30,20 20x10 C 50,40 20x30",
       "Make same width"},
      {"height", ID_MAKE_SAME_HEIGHT, "A 10,10 10x30 G1 20,50 G2 60,60 B 30,20 10x30 C 50,40 20x30",
       "Make same height"},
      {"size", ID_MAKE_SAME_SIZE, "A 10,10 20x30 G1 20,50 G2 60,60 B 30,20 20x30 C 50,40 20x30",
       "Make same size"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    auto* c = static_cast<cMvImage*>(O("C"));
    // C gets its new size before the run starts, so the state that undo must restore already has
    // the 20 x 30 image in it.
    ASSERT_TRUE(c->CreatePicture({20, 30}));
    c->picture.Fill(0xFF00FF00u);
    RunDoUndoRedo("A B C", [&] { EXPECT_TRUE(doc.MakeSameSize(row.id)); },
                  {"BG A G{G1 G2} B C", row.places, "A B C", row.label});
    // Looked up after the run, so this checks the object that redo left in the scene. The width
    // row scales A by 20 / 10 = 2 and must end with a wider picture and no scale left in the
    // transform.
    auto* a = static_cast<cMvImage*>(O("A"));
    EXPECT_FALSE(a->IsTransformed()) << "the scale is baked into the pixels";
    // The middle pixel must still be opaque, which an enlarged but blank picture would fail.
    EXPECT_EQ(a->picture.PixelAt(a->picture.width / 2, a->picture.height / 2)[3], 255);
  }
}

TEST_F(ObjectCommands, SameSizeSkipsAnObjectWithoutPixels) {
  auto* b = static_cast<cMvImage*>(O("B"));
  // An empty picture is 0 wide, so a factor of 20 / 0 has no usable value. The object has to be
  // passed over, keeping its place and a scale of 1, while A is still resized.
  b->picture.Free();
  auto* c = static_cast<cMvImage*>(O("C"));
  ASSERT_TRUE(c->CreatePicture({20, 30}));
  RunDoUndoRedo("B A C", [&] { EXPECT_TRUE(doc.MakeSameSize(ID_MAKE_SAME_SIZE)); },
                {"BG A G{G1 G2} B C", "A 10,10 20x30 G1 20,50 G2 60,60 B 30,20 0x0 C 50,40 20x30", "B A C",
                 "Make same size"});
  b = static_cast<cMvImage*>(O("B"));
  EXPECT_TRUE(b->picture.IsEmpty());
  EXPECT_EQ(b->transform.scale.x, 1.0f);
}

TEST_F(ObjectCommands, SameSizeSkipsAPathWithoutAnchors) {
  // An empty path has an empty own rectangle: a factor from it would be unbounded.
  auto* path = Add(Root(), std::make_unique<Morlaven::cMvPath>());
  path->name.Assign(u"P");
  path->UpdatePathBounds();
  // A place away from the origin makes an unwanted move visible as well as an unwanted scale.
  path->SetPosition(5, 5);
  auto* c = static_cast<cMvImage*>(O("C"));
  ASSERT_TRUE(c->CreatePicture({20, 30}));
  SetSelection("P A C");
  EXPECT_TRUE(doc.MakeSameSize(ID_MAKE_SAME_SIZE));
  cMvObject* p = O("P");
  EXPECT_EQ(p->transform.scale.x, 1.0f);
  EXPECT_EQ(p->transform.scale.y, 1.0f);
  EXPECT_EQ(p->transform.position, (cPoint{5, 5}));
  // A must have been resized, which shows that the command passed over the path and carried on
  // instead of giving up.
  const cRect a = O("A")->GetBounds(true);
  EXPECT_EQ(a.right - a.left, 20);
  EXPECT_EQ(a.bottom - a.top, 30);
}

TEST_F(ObjectCommands, SameSizeSkipsAGroupWithAnEmptyRectangle) {
  // A group whose own rectangle has no area (its bounds not yet refreshed):
  // its children keep their pixels and places.
  static_cast<cMvGroup*>(O("G"))->bounds = {};
  auto* c = static_cast<cMvImage*>(O("C"));
  ASSERT_TRUE(c->CreatePicture({20, 30}));
  SetSelection("G C");
  EXPECT_TRUE(doc.MakeSameSize(ID_MAKE_SAME_SIZE));
  // Only the group's rectangle was emptied. G1 and G2 still have their pixels, so a bad factor
  // passed on to them would show here as a changed size or place.
  EXPECT_EQ(Places(), "A 10,10 G1 20,50 G2 60,60 B 30,20 C 50,40 20x30");
}

TEST_F(ObjectCommands, RefreshHintsTable) {
  // The hint values are written as numbers and compared with the last line of the host's log,
  // which holds them in decimal: 0x30 must appear as "main 48". Earlier lines in the log are not
  // checked.
  struct Row {
    const char* selection;
    std::function<void(cMvDoc&)> command;
    std::uint32_t hints;
  };
  const Row rows[] = {
      {"A", [](cMvDoc& d) { d.NewImageLayer(); }, 0x20},
      {"A", [](cMvDoc& d) { d.NewEmptyGroup(); }, 0x10},
      {"A B", [](cMvDoc& d) { d.NewGroup(); }, 0x30},
      {"A", [](cMvDoc& d) { d.DuplicateSelection(); }, 0x400},
      {"A", [](cMvDoc& d) { d.DeleteSelectionCommand(); }, 0x424},
      {"A", [](cMvDoc& d) { d.ZOrderCommand(ID_ZORDER_TOP); }, 0x424},
      {"A", [&](cMvDoc& d) { d.InsertIntoGroup(O("G")); }, 0x430},
      {"A", [&](cMvDoc& d) { d.MoveObjectTo(O("C"), false); }, 0x430},
      {"A B", [](cMvDoc& d) { d.AlignSelected(ID_ALIGN_LEFT); }, 0x420},
      {"A B C", [](cMvDoc& d) { d.SpaceSelected(ID_SPACE_VERTICALLY); }, 0x420},
      {"A B", [](cMvDoc& d) { d.MakeSameSize(ID_MAKE_SAME_SIZE); }, 0x420},
      {"A", [](cMvDoc& d) { d.AddLayerMask(); }, 0x10},
      {"A", [](cMvDoc& d) { d.SetBlendMode(2); }, 0x400},
      {"A", [](cMvDoc& d) { d.SetOpacity(9, true, nullptr); }, 0x14},
      {"A", [](cMvDoc& d) { d.SetOpacity(9, false, nullptr); }, 0x14},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hints);
    SetUp();
    host.active = &doc;
    SetSelection(row.selection);
    // Emptied after the selection is set, so what remains comes from the command alone.
    host.log.clear();
    row.command(doc);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.back(), "main " + std::to_string(row.hints));
  }
}

// --- masks, blend mode, opacity ---

TEST_F(ObjectCommands, AddLayerMaskIsRefusedForTheBackgroundAndASecondMask) {
  SetSelection("BG");
  // The return values differ: an image that may not get a mask is returned unchanged, while a
  // selection that is not an image, here the group, gives null.
  EXPECT_EQ(doc.AddLayerMask(), O("BG"));
  EXPECT_FALSE(static_cast<cMvImage*>(O("BG"))->layerMask);
  SetSelection("G");
  EXPECT_EQ(doc.AddLayerMask(), nullptr);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);

  SetSelection("A");
  // This pointer stays valid after the command because the undo entry keeps the replaced object.
  // That is what allows reading its mask further down.
  cMvObject* original = O("A");
  cMvObject* withMask = doc.AddLayerMask();
  ASSERT_NE(withMask, nullptr);
  EXPECT_NE(withMask, original) << "a copy in A's place";
  EXPECT_EQ(withMask, O("A"));
  EXPECT_FALSE(static_cast<cMvImage*>(original)->layerMask) << "the original, kept by the entry, is untouched";
  EXPECT_EQ(withMask, doc.GetCurrentObject());
  EXPECT_TRUE(static_cast<cMvImage*>(withMask)->layerMask);
  EXPECT_TRUE(doc.IsMaskEditing());
  EXPECT_EQ(NewestLabel(), "Add layer mask");
  EXPECT_TRUE(doc.IsModified());
  // A second request returns the same object, not another copy, and adds no entry.
  EXPECT_EQ(doc.AddLayerMask(), withMask);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);

  doc.Undo();
  EXPECT_FALSE(static_cast<cMvImage*>(doc.GetCurrentObject())->layerMask);
  doc.GetHistory().Redo();
  EXPECT_TRUE(static_cast<cMvImage*>(doc.GetCurrentObject())->layerMask);
}

TEST_F(ObjectCommands, DeleteAndToggleLayerMask) {
  SetSelection("A");
  doc.AddLayerMask();
  // The mask starts enabled, so the first toggle sets it to 0. The mask itself stays on the
  // object.
  cMvObject* toggled = doc.ToggleLayerMask();
  EXPECT_EQ(static_cast<cMvImage*>(toggled)->layerMaskEnabled, 0);
  EXPECT_EQ(NewestLabel(), "Enable layer mask");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u) << "toggle is one entry";
  doc.Undo();
  EXPECT_EQ(static_cast<cMvImage*>(doc.GetCurrentObject())->layerMaskEnabled, 1);
  // Redo leaves the mask disabled again, so the delete below acts on a disabled mask. Mask editing
  // has stayed on through toggle, undo and redo, and ends only when the mask is deleted.
  doc.GetHistory().Redo();

  EXPECT_TRUE(doc.IsMaskEditing());
  cMvObject* bare = doc.DeleteLayerMask();
  EXPECT_FALSE(static_cast<cMvImage*>(bare)->layerMask);
  EXPECT_FALSE(doc.IsMaskEditing());
  EXPECT_EQ(NewestLabel(), "Delete layer mask");
  // Without a mask these do nothing.
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  EXPECT_EQ(doc.DeleteLayerMask(), bare);
  EXPECT_EQ(doc.ToggleLayerMask(), bare);
  EXPECT_EQ(doc.ApplyLayerMask(), bare);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries);
}

// A mask whose left half hides (red 0) and right half reveals (red 255).
void HalfMask(Morlaven::cMvGraphic& graphic, cPoint size) {
  // The size passed in should match the graphic's picture. With a width of 10, columns 0 to 4 hide
  // and 5 to 9 reveal; with 8 the change comes at column 4. The mask is put on directly, without a
  // command, so the history stays empty.
  graphic.CreateLayerMask();
  ASSERT_TRUE(graphic.layerMask->CreatePicture(size));
  graphic.layerMask->picture.Fill(0xFFFFFFFFu);
  for (std::int32_t y = 0; y < size.y; ++y)
    for (std::int32_t x = 0; x < size.x / 2; ++x) {
      std::uint8_t* px = graphic.layerMask->picture.PixelAt(x, y);
      // Only the three colour bytes are cleared. The fourth, alpha, stays at 255 across the whole
      // mask, so hiding has to come from the colour.
      px[0] = px[1] = px[2] = 0;
    }
}

TEST_F(ObjectCommands, ApplyLayerMaskOnAnImageBakesIntoAlpha) {
  auto* a = static_cast<cMvImage*>(O("A"));
  HalfMask(*a, {10, 10});
  SetSelection("A");
  auto* applied = dynamic_cast<cMvImage*>(doc.ApplyLayerMask());
  ASSERT_NE(applied, nullptr);
  EXPECT_FALSE(applied->layerMask);
  // Column 2 lies in the hidden half and column 7 in the revealed one. The mask is gone from the
  // result, so its effect has to be in the alpha of the pixels.
  EXPECT_EQ(applied->picture.PixelAt(2, 5)[3], 0);
  EXPECT_EQ(applied->picture.PixelAt(7, 5)[3], 255);
  EXPECT_EQ(NewestLabel(), "Apply layer mask");
  doc.Undo();
  EXPECT_TRUE(static_cast<cMvImage*>(O("A"))->layerMask);
  // Undo must bring back the pixels together with the mask. With only the mask restored, the left
  // half would stay transparent.
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->picture.PixelAt(2, 5)[3], 255);
}

TEST_F(ObjectCommands, ApplyLayerMaskOnTextGivesAnImage) {
  auto text = std::make_unique<Morlaven::cMvText>();
  text->name.Assign(u"T");
  ASSERT_TRUE(text->picture.Create32(8, 6));
  // The test supplies the text's pixels itself, 8 x 6 in one opaque colour, so the result does not
  // depend on a font.
  text->picture.Fill(0xFF123456u);
  text->needsRender = 0;
  text->SetPosition(40, 20);
  HalfMask(*text, {8, 6});
  text->opacity = 200;
  text->blendMode = 14;
  Add(Root(), std::move(text));
  SetSelection("T");
  doc.SetMaskEditing(true);
  auto* applied = dynamic_cast<cMvImage*>(doc.ApplyLayerMask());
  ASSERT_NE(applied, nullptr);
  // Compares the exact class, since the cast above would also accept a class derived from
  // cMvImage.
  EXPECT_EQ(typeid(*applied), typeid(cMvImage));
  EXPECT_EQ(applied, O("T"));
  EXPECT_FALSE(applied->layerMask);
  EXPECT_FALSE(doc.IsMaskEditing());
  EXPECT_EQ(applied->picture.PixelAt(1, 1)[3], 0);
  EXPECT_EQ(applied->picture.PixelAt(6, 1)[3], 255);
  EXPECT_EQ(applied->opacity, 200);
  EXPECT_EQ(applied->blendMode, 14);
  // The new image takes over the text's place and the size of its pixels: 40 + 8 = 48 and 20 + 6 =
  // 26. Opacity and blend mode are carried over as settings and not worked into the pixels.
  EXPECT_EQ(applied->GetBounds(true), (cRect{40, 20, 48, 26}));
  EXPECT_EQ(NewestLabel(), "Enable layer mask");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  doc.Undo();
  EXPECT_NE(dynamic_cast<Morlaven::cMvText*>(O("T")), nullptr);
}

TEST_F(ObjectCommands, BlendModeNamesAndLabels) {
  EXPECT_EQ(Narrow(GetBlendModeName(0)), "Normal");
  EXPECT_EQ(Narrow(GetBlendModeName(3)), "Linear Burn");
  EXPECT_EQ(Narrow(GetBlendModeName(14)), "Multiply");
  EXPECT_EQ(Narrow(GetBlendModeName(27)), "Contour");
  // The names run from 0 to 27. Numbers outside that range, on either side, give an empty text.
  EXPECT_EQ(Narrow(GetBlendModeName(28)), "");
  EXPECT_EQ(Narrow(GetBlendModeName(-1)), "");

  SetSelection("BG A");
  doc.SetBlendMode(19);
  // The background is left out of the change, so just one object counts and its name follows the
  // mode in the label. With two changed objects, as below, the label is the mode alone.
  EXPECT_EQ(NewestLabel(), "Screen A");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->blendMode, 19);
  EXPECT_EQ(static_cast<cMvImage*>(O("BG"))->blendMode, 0);
  SetSelection("A B");
  doc.SetBlendMode(14);
  EXPECT_EQ(NewestLabel(), "Multiply");
  doc.Undo();
  // Undo returns to the mode set by the command before, 19, not to the initial 0.
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->blendMode, 19);
  EXPECT_EQ(static_cast<cMvImage*>(O("B"))->blendMode, 0);
  // Only the background: an entry that changes nothing.
  SetSelection("BG");
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  doc.SetBlendMode(1);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
  EXPECT_EQ(NewestLabel(), "Add");
  EXPECT_EQ(static_cast<cMvImage*>(O("BG"))->blendMode, 0);
}

TEST_F(ObjectCommands, OpacityDragRecordsOneEntryAtTheCommit) {
  static_cast<cMvImage*>(O("A"))->opacity = 180;
  SetSelection("A B");
  // Writes into the same log as the host, so a notice sent to the panel would appear there as a
  // line starting with "view panel".
  cRecordingView panel(host.log, "panel");
  doc.AddView(&panel);
  host.active = &doc;
  host.log.clear();
  // With false the values are a preview: they reach the objects at once, but neither the history
  // nor the modified flag. The panel is passed as the sender and must not be told of its own
  // change.
  for (std::uint8_t value : {150, 120, 90}) doc.SetOpacity(value, false, &panel);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 90);
  EXPECT_EQ(static_cast<cMvImage*>(O("B"))->opacity, 90);
  for (const std::string& line : host.log) EXPECT_EQ(line.rfind("view panel", 0), std::string::npos) << line;

  // The value equals the last preview, yet an entry must be recorded. Its values for undo come
  // from before the first preview: 180 for A and 255 for B, not the 90 both have now.
  doc.SetOpacity(90, true, &panel);
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(NewestLabel(), "Opacity");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 90);
  doc.Undo();
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 180);
  EXPECT_EQ(static_cast<cMvImage*>(O("B"))->opacity, 255);
  doc.GetHistory().Redo();
  EXPECT_EQ(static_cast<cMvImage*>(O("B"))->opacity, 90);

  SetSelection("B");
  doc.SetOpacity(10, true, nullptr);
  EXPECT_EQ(NewestLabel(), "Opacity B");

  // A drag left without a commit is forgotten once the selection moves on:
  // a later commit on other objects takes their own values as before.
  SetSelection("A");
  doc.SetOpacity(30, false, nullptr);
  SetSelection("C");
  doc.SetOpacity(60, true, nullptr);
  SetSelection("A");
  doc.SetOpacity(70, true, nullptr);
  doc.Undo();
  // A was previewed from 90 to 30 and then left. The commit to 70 therefore undoes to 30. Going
  // back to 90 would mean that the abandoned drag was still remembered.
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 30);
  // A value changed by something else after the drag is not rolled back.
  doc.SetOpacity(40, false, nullptr);
  static_cast<cMvImage*>(O("A"))->opacity = 44;
  doc.SetOpacity(50, true, nullptr);
  doc.Undo();
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 44);
  // A held spin arrow: its press records, its repeats follow unrecorded; the next
  // press, a new value, is a step of its own that undoes to where the repeats left.
  doc.SetOpacity(43, true, nullptr);
  for (std::uint8_t value : {42, 41, 40}) doc.SetOpacity(value, false, nullptr);
  // The value differs from the last preview of 40, so this starts a step of its own and undoes to
  // 40. The undo after that belongs to the press that set 43 and returns to 44.
  doc.SetOpacity(39, true, nullptr);
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 39);
  doc.Undo();
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 40);
  doc.Undo();
  EXPECT_EQ(static_cast<cMvImage*>(O("A"))->opacity, 44);
  // The panel is a local of this test while the document belongs to the fixture and outlives it.
  // Left registered, the document would hold a pointer to a destroyed view.
  doc.RemoveView(&panel);
}

}  // namespace
}  // namespace EditorTest
