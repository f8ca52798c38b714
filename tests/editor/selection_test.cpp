// Object selection over a real scene:
//   root: BG (background 100 x 80), A (10,10)-(30,30), G { G1, G2, H { H1 } }, B (10,50)-(30,70)
// Tree order: BG A G G1 G2 H H1 B. As the layer panel shows it: B G H H1 G2 G1 A BG.
#include <gtest/gtest.h>

#include <sstream>

#include "doc_fixture.h"
#include "document/path.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

class Selection : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    objects["BG"] = Add(Root(), MakeBackground({100, 80}));
    O("BG")->name.Assign(u"BG");
    objects["A"] = Add(Root(), MakeImage(u"A", {10, 10, 30, 30}));
    auto g = MakeGroup(u"G");
    objects["G1"] = Add(*g, MakeImage(u"G1", {40, 10, 50, 20}));
    objects["G2"] = Add(*g, MakeImage(u"G2", {40, 30, 50, 40}));
    auto h = MakeGroup(u"H");
    objects["H1"] = Add(*h, MakeImage(u"H1", {60, 10, 70, 20}));
    objects["H"] = Add(*g, std::move(h));
    objects["G"] = Add(Root(), std::move(g));
    objects["B"] = Add(Root(), MakeImage(u"B", {10, 50, 30, 70}));
    Root().UpdateBounds();
  }

  cMvObject* O(const std::string& name) { return name.empty() ? nullptr : objects.at(name); }

  // "A G1" -> the objects in that order.
  std::vector<cMvObject*> List(const std::string& names) {
    std::vector<cMvObject*> list;
    std::istringstream in(names);
    for (std::string name; in >> name;) list.push_back(O(name));
    return list;
  }

  std::string Names(const std::vector<cMvObject*>& list) {
    std::string out;
    for (cMvObject* o : list) out += (out.empty() ? "" : " ") + Narrow(o->name.c_str());
    return out;
  }

  void SetSelection(const std::string& names) { doc.SelectionVector() = List(names); }
  std::string Selected() { return Names(doc.GetSelection()); }

  std::map<std::string, cMvObject*> objects;
};

TEST_F(Selection, SelectTable) {
  struct Row {
    const char* before;
    const char* object;
    bool add, toggle;
    const char* after;
    bool maskEditingAfter;  // mask editing is on before each row
  };
  const Row rows[] = {
      {"A", "B", false, false, "B", false},        // a click replaces the selection
      {"A", "A", false, false, "A", false},        // re-selected after the emptying
      {"A", "A", true, false, "A", true},          // already selected: nothing changes
      {"A", "B", true, false, "A B", false},
      {"A B", "A", false, true, "B", true},        // toggled off
      {"A", "B", false, true, "A B", false},       // toggled on
      {"A G1", "G2", true, false, "A G1 G2", false},
      {"A B", "", false, false, "", true},         // a click on nothing
  };
  for (const Row& row : rows) {
    SetSelection(row.before);
    doc.SetMaskEditing(true);
    doc.Select(O(row.object), row.add, row.toggle);
    EXPECT_EQ(Selected(), row.after) << row.before << " + " << row.object;
    EXPECT_EQ(doc.IsMaskEditing(), row.maskEditingAfter) << row.before << " + " << row.object;
    EXPECT_EQ(doc.GetCurrentObject(), doc.GetSelection().empty() ? nullptr : doc.GetSelection().back());
  }
}

TEST_F(Selection, AddToSelectionTable) {
  static_cast<cMvImage*>(O("B"))->blendMode = 7;
  struct Row {
    const char* before;
    const char* object;
    const char* after;
  };
  const Row rows[] = {
      {"G", "G1", "G"},          // a child of a selected group is refused
      {"G", "H", "G"},
      {"G1 A", "G", "G"},        // a group holding a selected child replaces the selection
      {"H1 A", "G", "H1 A G"},   // H1 is a grandchild: not held directly
      {"A", "A", "A"},
      {"A", "B", "A B"},
      {"H1", "G1", "H1 G1"},
  };
  for (const Row& row : rows) {
    SetSelection(row.before);
    doc.AddToSelection(O(row.object));
    EXPECT_EQ(Selected(), row.after) << row.before << " + " << row.object;
  }
  // Only the appended graphic B told the main window its blend mode; G1 has mode 0.
  EXPECT_EQ(host.blendChecks, (std::vector<std::int32_t>{7, 0}));
}

TEST_F(Selection, DeselectKeepsTheOrderOfTheRest) {
  SetSelection("A G1 B");
  doc.Deselect(O("G1"));
  EXPECT_EQ(Selected(), "A B");
  doc.Deselect(O("H"));
  EXPECT_EQ(Selected(), "A B");
}

TEST_F(Selection, SelectRangeTable) {
  struct Row {
    const char* before;
    const char* anchor;
    const char* clicked;
    bool toggle;
    const char* after;
  };
  const Row rows[] = {
      {"", "B", "H1", false, "B G H H1"},        // downwards: both ends, four rows
      {"", "H1", "B", false, "B G H"},           // upwards: three rows, the anchor left as it was
      {"H1", "H1", "B", false, "H1 B G H"},
      {"", "G", "G", false, "G"},
      {"", "A", "BG", false, "A BG"},
      {"G B", "B", "H", false, "G B H"},         // selected rows stay without toggle
      {"G A", "B", "H", true, "A B H"},          // with toggle they are removed
      {"", "G", "A", false, "G H H1 G2 G1 A"},   // through a group's inside
  };
  for (const Row& row : rows) {
    SetSelection(row.before);
    doc.SelectRange(O(row.anchor), O(row.clicked), row.toggle);
    EXPECT_EQ(Selected(), row.after) << row.anchor << " .. " << row.clicked;
  }
}

TEST_F(Selection, SelectInRectTable) {
  struct Row {
    const char* before;
    cRect rect;
    bool add, toggle;
    const char* after;
  };
  const Row rows[] = {
      {"", {5, 5, 35, 35}, false, false, "A"},           // the background drops out
      {"", {5, 5, 35, 35}, true, true, "BG A"},          // unless Shift and Ctrl are both held
      {"", {5, 5, 35, 35}, true, false, "A"},
      {"", {35, 35, 5, 5}, false, false, "A"},           // a band drawn backwards
      {"", {15, 15, 15, 15}, false, false, "A"},         // a click
      {"", {5, 5, 5, 5}, false, false, "BG"},            // a click on the background alone keeps it
      {"", {30, 15, 30, 15}, false, false, "BG"},        // right edge exclusive
      {"", {10, 10, 10, 10}, false, false, "A"},         // left-top inclusive
      {"A", {35, 5, 55, 45}, false, false, "G"},         // groups are hit as a whole
      {"A", {5, 5, 35, 35}, true, false, "A"},           // a hit selected object stays
      {"A", {5, 5, 35, 75}, false, true, "B"},           // toggled off, B on, the background out
      {"B", {96, 5, 99, 40}, true, false, "B"},
  };
  for (const Row& row : rows) {
    SetSelection(row.before);
    doc.SelectInRect(row.rect, row.add, row.toggle);
    EXPECT_EQ(Selected(), row.after) << row.before << " rect " << row.rect.left << "," << row.rect.top;
  }
}

TEST_F(Selection, ClickOnHiddenOrLockedSelectsNothing) {
  O("BG")->visible = 0;
  O("B")->visible = 0;
  doc.SelectInRect({20, 60, 20, 60}, false, false);
  EXPECT_EQ(Selected(), "");
  O("B")->visible = 1;
  O("B")->locked = 1;
  doc.SelectInRect({20, 60, 20, 60}, false, false);
  EXPECT_EQ(Selected(), "");
}

TEST_F(Selection, SelectAllAndInvert) {
  O("B")->locked = 1;
  O("A")->visible = 0;
  struct Row {
    bool withBackground, withLocked;
    const char* after;
  };
  for (const Row& row : {Row{false, false, "A G"}, Row{true, false, "BG A G"}, Row{false, true, "A G B"},
                         Row{true, true, "BG A G B"}}) {
    SetSelection("H1");
    doc.SelectAllObjects(row.withBackground, row.withLocked);
    EXPECT_EQ(Selected(), row.after);
  }

  host.active = &doc;
  SetSelection("A G1");
  doc.InvertObjectSelection();
  EXPECT_EQ(Selected(), "BG G B");
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 32"}));
}

TEST_F(Selection, NormalizeSelectionTable) {
  // A deeper group K { K1 } inside H.
  auto k = MakeGroup(u"K");
  objects["K1"] = Add(*k, MakeImage(u"K1", {80, 10, 90, 20}));
  objects["K"] = Add(*static_cast<cMvGroup*>(O("H")), std::move(k));
  struct Row {
    const char* before;
    const char* after;
  };
  const Row rows[] = {
      {"G G1 G2", "G"},       // a group and two of its children
      {"G1 G G2", "G"},
      {"H1 G", "G"},          // a grandchild through a child group
      {"G K1", "G"},          // and at any depth
      {"H H1 A", "H A"},
      {"G1 H1", "G1 H1"},     // no group selected: nothing changes
      {"B K K1 A", "B K A"},
  };
  for (const Row& row : rows) {
    SetSelection(row.before);
    doc.NormalizeSelection();
    EXPECT_EQ(Selected(), row.after) << row.before;
  }
}

TEST_F(Selection, TreeOrderAndAncestry) {
  struct Row {
    const char* selection;
    const char* treeOrder;
  };
  const Row rows[] = {
      {"B H1 A G2", "A G2 H1 B"},  // bottom first, inside groups in place
      {"B G G1 A", "A G B"},       // a selected group hides its inside
      {"H1 BG H", "BG H"},
      {"", ""},
  };
  for (const Row& row : rows) {
    SetSelection(row.selection);
    std::vector<cMvObject*> out;
    doc.GetSelectionInTreeOrder(out);
    EXPECT_EQ(Names(out), row.treeOrder) << row.selection;
    EXPECT_EQ(Names(doc.CollectClipObjects()), row.treeOrder) << row.selection;
  }

  SetSelection("G");
  EXPECT_TRUE(doc.IsAncestorOf(O("G")));
  EXPECT_TRUE(doc.IsAncestorOf(O("H1")));
  EXPECT_FALSE(doc.IsAncestorOf(O("A")));
  SetSelection("H1 A");
  EXPECT_FALSE(doc.IsAncestorOf(O("H")));
  EXPECT_TRUE(doc.IsAncestorOf(O("A")));
}

TEST_F(Selection, ObjectAtPointTriesTheSelectionFirst) {
  cMvImage* c = Add(Root(), MakeImage(u"C", {20, 20, 40, 40}));
  auto* a = static_cast<cMvImage*>(O("A"));
  SetSelection("");
  EXPECT_EQ(doc.ObjectAtPoint({25, 25}, false, false), c);
  SetSelection("A");
  EXPECT_EQ(doc.ObjectAtPoint({25, 25}, false, false), a);  // below C, but selected
  a->picture.PixelAt(15, 15)[3] = 0;                         // canvas (25, 25) transparent
  EXPECT_EQ(doc.ObjectAtPoint({25, 25}, true, false), c);
  EXPECT_EQ(doc.ObjectAtPoint({25, 25}, false, false), a);
  a->locked = 1;
  EXPECT_EQ(doc.ObjectAtPoint({15, 15}, false, false), O("BG"));
  a->locked = 0;
  a->visible = 0;
  EXPECT_EQ(doc.ObjectAtPoint({15, 15}, false, false), O("BG"));
  a->visible = 1;

  // Selected groups are tried only with groups allowed; the scene answers alike.
  SetSelection("G");
  EXPECT_EQ(doc.ObjectAtPoint({45, 15}, false, false), O("G1"));
  EXPECT_EQ(doc.ObjectAtPoint({45, 15}, false, true), O("G"));
  SetSelection("");
  EXPECT_EQ(doc.ObjectAtPoint({45, 15}, false, true), O("G"));
  // A selected background is left to the scene.
  O("BG")->locked = 1;
  SetSelection("BG");
  EXPECT_EQ(doc.ObjectAtPoint({95, 75}, false, false), nullptr);
}

TEST_F(Selection, UpdateGroupBoundsInnerGroupsFirst) {
  O("H1")->SetPosition(70, 50);  // H1 now (70,50)-(80,60)
  doc.SetModified(false);
  doc.UpdateGroupBounds();
  auto* g = static_cast<cMvGroup*>(O("G"));
  auto* h = static_cast<cMvGroup*>(O("H"));
  EXPECT_EQ(h->transform.position, (cPoint{70, 50}));
  EXPECT_EQ(h->bounds, (cRect{0, 0, 10, 10}));
  EXPECT_EQ(g->transform.position, (cPoint{40, 10}));
  EXPECT_EQ(g->bounds, (cRect{0, 0, 40, 50}));
  EXPECT_EQ(g->GetBounds(true), (cRect{40, 10, 80, 60}));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(Selection, PathPointsResetWhenThePathStopsBeingCurrent) {
  cMvObject* p = Add(Root(), std::make_unique<Morlaven::cMvPath>());
  cMvObject* q = Add(Root(), std::make_unique<Morlaven::cMvPath>());
  p->name.Assign(u"P");
  q->name.Assign(u"Q");
  auto& points = doc.GetPathPoints();
  const std::vector<cMvPathPoint> some{{0, 1}, {1, 3}};

  struct Step {
    const char* name;
    std::function<void()> act;
    bool kept;
  };
  const Step steps[] = {
      {"re-select P with add", [&] { doc.Select(p, true, false); }, true},
      {"switch to path Q", [&] { doc.Select(q, true, false); }, false},
      {"add A after the path", [&] { doc.AddToSelection(O("A")); }, false},
      {"deselect the path", [&] { doc.Deselect(p); }, false},
      {"deselect something else", [&] { doc.Deselect(O("B")); }, true},
      {"band adds A", [&] { doc.SelectInRect({5, 5, 35, 35}, true, false); }, false},
      {"select all", [&] { doc.SelectAllObjects(false, false); }, false},
      {"range over selected rows", [&] { doc.SelectRange(O("B"), O("B"), false); }, true},
      {"range adds rows", [&] { doc.SelectRange(O("B"), O("G"), false); }, false},
  };
  for (const Step& step : steps) {
    doc.SelectionVector() = {O("B"), p};
    points = some;
    step.act();
    EXPECT_EQ(points.empty(), !step.kept) << step.name;
  }
  // A current object that is not a path leaves the points alone.
  doc.SelectionVector() = {O("A")};
  points = some;
  doc.AddToSelection(O("B"));
  EXPECT_EQ(points, some);
}

}  // namespace
}  // namespace EditorTest
