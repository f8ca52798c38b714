// The object backups against a real scene: ownership through Do, Undo and Redo,
// repaint areas, sizes, and the merge tests of the merging add.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "document/path.h"
#include "document/test_items.h"
#include "editor/actions/object_actions.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

using Morlaven::cMvPath;
using Morlaven::cMvStockShape;

// An image whose copy cannot be made, as when memory runs out.
class cUncopyableImage : public cMvImage {
 public:
  std::unique_ptr<cMvObject> Clone() const override { return nullptr; }
};

std::unique_ptr<cMvStockShape> MakeStockShape(const char16_t* name, cRect r, std::uint32_t fill) {
  auto shape = std::make_unique<cMvStockShape>();
  shape->name.Assign(name);
  shape->size = {float(r.right - r.left), float(r.bottom - r.top)};
  shape->fill.color = fill;
  shape->SetPosition(r.left, r.top);
  shape->RenderShape();
  return shape;
}

std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

class Actions : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    bg = Add(Root(), MakeBackground({100, 80}));
    a = Add(Root(), MakeImage(u"A", {10, 10, 30, 30}));
    auto group = MakeGroup(u"G");
    g1 = Add(*group, MakeImage(u"G1", {40, 10, 50, 20}));
    g2 = Add(*group, MakeImage(u"G2", {40, 30, 50, 40}));
    g = Add(Root(), std::move(group));
    b = Add(Root(), MakeImage(u"B", {10, 50, 30, 70}));
    s1 = Add(Root(), MakeStockShape(u"S1", {60, 50, 80, 70}, 0xFFFF0000u));
    s2 = Add(Root(), MakeStockShape(u"S2", {70, 10, 90, 30}, 0xFF00FF00u));
    Root().UpdateBounds();
  }
  std::size_t IndexInRoot(const cMvObject* o) {
    for (std::size_t i = 0; i < Root().children.size(); ++i)
      if (Root().children[i].get() == o) return i;
    return SIZE_MAX;
  }
  std::uint32_t Undo() { return doc.GetHistory().Undo(); }
  std::uint32_t Redo() { return doc.GetHistory().Redo(); }
  std::size_t UndoCount() { return doc.GetHistory().GetUndoCount(); }

  cMvBackground* bg;
  cMvImage *a, *g1, *g2, *b;
  cMvGroup* g;
  cMvStockShape *s1, *s2;
};

TEST_F(Actions, ObjectBackupSwapsTheVeryObjects) {
  doc.Select(a, false, false);  // B is backed up without being selected
  EXPECT_EQ(doc.AddAction(std::make_unique<cMvObjectBackupAction>(doc, std::vector<cMvObject*>{a, b}), u"Flip"), 0u);
  EXPECT_TRUE(doc.IsModified());

  // After Do the scene and the selection hold clones in the originals' places.
  cMvObject* aClone = Root().children[1].get();
  cMvObject* bClone = Root().children[3].get();
  EXPECT_NE(aClone, a);
  EXPECT_NE(bClone, b);
  EXPECT_NE(dynamic_cast<cMvImage*>(aClone), nullptr);
  EXPECT_EQ(aClone->parent, &Root());
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{aClone}));
  // The action owns the originals, untouched; their pixels are shared with
  // the clones, so they cost the history nothing until a clone is written.
  const auto& action = static_cast<const cMvObjectBackupAction&>(doc.GetHistory().GetUndoAction(0));
  EXPECT_EQ(action.GetSize(), 8u + 136 * 2);
  EXPECT_EQ(action.GetSize(), 8u + a->GetMemorySize() + b->GetMemorySize());
  EXPECT_EQ(doc.GetHistory().GetUndoSize(), 8u + 136 * 2);

  // The caller edits the clone: A's old pixels are then the history's alone.
  aClone->SetPosition(60, 40);
  static_cast<cMvImage*>(aClone)->picture.Fill(0xFF0000FFu);
  EXPECT_EQ(doc.GetHistory().GetUndoSize(), 8u + 136 * 2 + 20 * 20 * 4);

  doc.AddDirtyRect({0, 0, 0, 0});
  EXPECT_EQ(Undo(), 0x430u);
  EXPECT_EQ(Root().children[1].get(), a);  // the very object from before
  EXPECT_EQ(Root().children[3].get(), b);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{a}));
  EXPECT_EQ(doc.GetDirtyRect(), (cRect{10, 10, 80, 70}));  // both places of A and of B
  EXPECT_EQ(Pixel(a->picture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(action.GetSize(), 8u + aClone->GetMemorySize() + bClone->GetMemorySize());

  EXPECT_EQ(Redo(), 0x430u);
  EXPECT_EQ(Root().children[1].get(), aClone);  // the very edited object
  EXPECT_EQ(Root().children[3].get(), bClone);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{aClone}));
  EXPECT_EQ(aClone->transform.position, (cPoint{60, 40}));

  // Undone again and then dropped from the redo history: the edited objects go
  // with the action, the originals stay in the scene (AddressSanitizer checks).
  Undo();
  doc.AddAction(std::make_unique<cMvShapeAttrBackupAction>(doc, std::vector<cMvObject*>{s1}, 0), u"x");
  EXPECT_EQ(doc.GetHistory().GetRedoCount(), 0u);
  EXPECT_EQ(Root().children[1].get(), a);
}

TEST_F(Actions, ObjectBackupInsideGroupsAndMasks) {
  ASSERT_TRUE(a->CreateLayerMask());
  cMvObject* mask = a->layerMask.get();
  cMvObject* quick = Scene().quickMask.get();
  doc.SelectionVector() = {g2, quick};
  doc.AddAction(std::make_unique<cMvObjectBackupAction>(doc, std::vector<cMvObject*>{g2, mask, quick}), u"x");
  EXPECT_NE(g->children[1].get(), g2);
  EXPECT_EQ(g->children[1]->parent, g);
  EXPECT_NE(a->layerMask.get(), mask);
  EXPECT_NE(Scene().quickMask.get(), quick);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{g->children[1].get(), Scene().quickMask.get()}));
  Undo();
  EXPECT_EQ(g->children[1].get(), g2);
  EXPECT_EQ(a->layerMask.get(), mask);
  EXPECT_EQ(Scene().quickMask.get(), quick);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{g2, quick}));
}

TEST_F(Actions, ObjectBackupHalfDoneStaysConsistent) {
  auto* f = Add(Root(), std::make_unique<cUncopyableImage>());
  auto stray = MakeImage(u"Stray", {0, 0, 4, 4});
  auto action = std::make_unique<cMvObjectBackupAction>(doc, std::vector<cMvObject*>{a, f, stray.get(), b});
  const cMvObjectBackupAction* kept = action.get();
  doc.AddAction(std::move(action), u"x");
  // A and B are backed up; the object without a copy and the one outside the
  // scene are left where they are and own nothing.
  EXPECT_NE(Root().children[1].get(), a);
  EXPECT_EQ(Root().children.back().get(), f);
  EXPECT_EQ(kept->GetEntries()[1].before, nullptr);
  EXPECT_EQ(kept->GetEntries()[2].before, nullptr);
  EXPECT_EQ(kept->GetSize(), 8u + a->GetMemorySize() + b->GetMemorySize());
  EXPECT_EQ(Undo(), 0x430u);
  EXPECT_EQ(Root().children[1].get(), a);
  EXPECT_EQ(Root().children[3].get(), b);
  EXPECT_EQ(Root().children.back().get(), f);
  Redo();
  EXPECT_NE(Root().children[1].get(), a);
  EXPECT_EQ(Root().children.back().get(), f);

  // An empty list does nothing but answer its hints.
  cMvObjectBackupAction empty(doc, {});
  EXPECT_EQ(empty.Do(), 0u);
  EXPECT_EQ(empty.Undo(), 0x430u);
  EXPECT_EQ(empty.GetSize(), 8u);
}

TEST_F(Actions, PlacementBackupRestoresEachObjectAndGroupBounds) {
  auto path = std::make_unique<cMvPath>();
  Outline::cAnchorPath sub;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}}) {
    Outline::cAnchor anchor;
    anchor.x = x;
    anchor.y = y;
    sub.anchors.push_back(anchor);
  }
  path->subPaths.push_back(std::make_unique<Outline::cAnchorPath>(sub));
  path->BuildOutline();
  cMvPath* p = Add(Root(), std::move(path));
  p->SetPosition(5, 60);

  doc.SelectionVector() = {a, g, s1, p};
  auto action = std::make_unique<cMvObjectPlacementBackupAction>(doc);
  const cMvObjectPlacementBackupAction* kept = action.get();
  doc.SetModified(false);
  EXPECT_EQ(doc.AddAction(std::move(action), u"Move"), 0u);
  // A, G1, G2, S1 and P have records; the group has none.
  EXPECT_EQ(kept->GetSize(), 80u + 72 * 5);
  EXPECT_EQ(kept->GetObjects(), (std::vector<cMvObject*>{a, g, s1, p}));

  // Move every one differently, resize the shape, edit the path.
  a->SetPosition(1, 2);
  g1->SetPosition(3, 4);
  g2->SetPosition(5, 6);
  g2->SetAngle(0.5f);
  s1->SetSize(7, 9);
  p->subPaths[0]->anchors.pop_back();
  p->SetPosition(30, 30);
  doc.UpdateGroupBounds();

  doc.SelectionVector() = {b};
  EXPECT_EQ(Undo(), 0x420u);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{a, g, s1, p}));  // exactly the backed-up objects
  EXPECT_EQ(a->transform.position, (cPoint{10, 10}));
  EXPECT_EQ(g1->transform.position, (cPoint{40, 10}));
  EXPECT_EQ(g2->transform.position, (cPoint{40, 30}));
  EXPECT_EQ(g2->transform.angle, 0.0f);
  EXPECT_EQ(s1->GetPictureSize(), (cPoint{20, 20}));
  EXPECT_EQ(s1->transform.position, (cPoint{60, 50}));
  ASSERT_EQ(p->subPaths.size(), 1u);
  EXPECT_EQ(p->subPaths[0]->anchors.size(), 3u);
  EXPECT_EQ(p->transform.position, (cPoint{5, 60}));
  EXPECT_EQ(a->matrix.m[6], 10.0f);  // the matrix follows the transform
  EXPECT_EQ(g->transform.position, (cPoint{40, 10}));  // the group's bounds recomputed
  EXPECT_EQ(g->bounds, (cRect{0, 0, 10, 30}));
  EXPECT_EQ(doc.GetDirtyRect(), (cRect{0, 0, 100, 80}));
  EXPECT_EQ(kept->GetSize(), 80u + 72 * 10);

  doc.SelectionVector() = {b};
  EXPECT_EQ(Redo(), 0x420u);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{b}));  // redo leaves the selection
  EXPECT_EQ(a->transform.position, (cPoint{1, 2}));
  EXPECT_EQ(g1->transform.position, (cPoint{3, 4}));
  EXPECT_EQ(g2->transform.angle, 0.5f);
  EXPECT_EQ(s1->GetPictureSize(), (cPoint{7, 9}));
  EXPECT_EQ(p->subPaths[0]->anchors.size(), 2u);
  const cRect b1 = g1->GetBounds(true), b2 = g2->GetBounds(true);
  EXPECT_EQ(g->transform.position, (cPoint{std::min(b1.left, b2.left), std::min(b1.top, b2.top)}));
}

TEST_F(Actions, StyleBackupKeepsStylesOfGraphicsOnly) {
  a->layerStyle.items.push_back(std::make_unique<MorlavenTest::cGrowItem>(2, 0xFF000000u));
  auto action = std::make_unique<cMvObjectStyleBackupAction>(doc, std::vector<cMvObject*>{a, g, b});
  const cMvObjectStyleBackupAction* kept = action.get();
  EXPECT_EQ(doc.AddAction(std::move(action), u"Style"), 0u);
  const std::int64_t itemSize = a->layerStyle.items[0]->SizeInBytes();
  EXPECT_EQ(kept->GetSize(), 8u + itemSize);

  a->layerStyle.items.clear();
  a->layerStyle.items.push_back(std::make_unique<MorlavenTest::cGrowItem>(5, 0xFF000000u));
  a->layerStyle.items.push_back(std::make_unique<MorlavenTest::cGrowItem>(1, 0xFF000000u));
  a->MarkStyleDirty();

  doc.AddDirtyRect({0, 0, 0, 0});
  EXPECT_EQ(Undo(), 0x420u);
  ASSERT_EQ(a->layerStyle.items.size(), 1u);
  EXPECT_EQ(static_cast<MorlavenTest::cGrowItem&>(*a->layerStyle.items[0]).n, 2);
  // A with either style, and B.
  EXPECT_EQ(doc.GetDirtyRect(), (cRect{4, 4, 36, 70}));
  EXPECT_EQ(kept->GetSize(), 8u + 3 * itemSize);
  EXPECT_EQ(Redo(), 0x420u);
  ASSERT_EQ(a->layerStyle.items.size(), 2u);
  EXPECT_EQ(static_cast<MorlavenTest::cGrowItem&>(*a->layerStyle.items[0]).n, 5);
}

TEST_F(Actions, ShapeAttributeBackupsRestoreTheirOwnShape) {
  const std::uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
  auto shapeAttr = [&](cMvObject* shape, std::int32_t kind) {
    return doc.AddActionMerged(std::make_unique<cMvShapeAttrBackupAction>(doc, std::vector<cMvObject*>{shape}, kind),
                               u"Fill");
  };
  // S1 then S2: two entries, each undo restores its own shape.
  shapeAttr(s1, 1);
  s1->fill.color = blue;
  s1->strokeEnabled = 1;
  s1->stroke.width = 3.0f;
  s1->Invalidate();
  shapeAttr(s2, 1);
  s2->fill.color = blue;
  s2->Invalidate();
  EXPECT_EQ(UndoCount(), 2u);

  EXPECT_EQ(Undo(), 0x410u);
  EXPECT_EQ(s2->fill.color, green);
  EXPECT_EQ(Pixel(s2->GetPicture(), 10, 10), green);  // re-rendered
  EXPECT_EQ(s1->fill.color, blue);
  EXPECT_EQ(Undo(), 0x410u);
  EXPECT_EQ(s1->fill.color, red);
  EXPECT_EQ(s1->strokeEnabled, 0);
  EXPECT_EQ(s1->stroke.width, 1.0f);
  EXPECT_EQ(Redo(), 0x410u);
  EXPECT_EQ(s1->fill.color, blue);
  EXPECT_EQ(s1->stroke.width, 3.0f);
  Undo();

  // The same shape twice merges: one entry that goes back to before the run.
  doc.GetHistory().ClearUndo();
  shapeAttr(s1, 1);
  s1->fill.color = blue;
  EXPECT_EQ(shapeAttr(s1, 1), 0u);
  s1->fill.color = green;
  EXPECT_EQ(UndoCount(), 1u);
  Undo();
  EXPECT_EQ(s1->fill.color, red);

  // Sizes count shapes only.
  cMvShapeAttrBackupAction shapes(doc, {a, s1, s2}, 0);
  EXPECT_EQ(shapes.GetSize(), 8u + 2 * 184);
  EXPECT_EQ(shapes.Do(), 0u);
}

TEST_F(Actions, StockShapeBackupsRestoreTheirOwnShape) {
  auto stockAttr = [&](cMvObject* shape, std::int32_t kind) {
    return doc.AddActionMerged(
        std::make_unique<cMvStockShapeAttrBackupAction>(doc, std::vector<cMvObject*>{shape}, kind), u"Shape");
  };
  EXPECT_EQ(stockAttr(s1, 3), 0x410u);
  s1->shapeKind = cMvStockShape::Ellipse;
  s1->cornerCount = 6;
  s1->Invalidate();
  EXPECT_EQ(Pixel(s1->GetPicture(), 0, 0) >> 24, 0u);  // an ellipse leaves the corner clear
  EXPECT_EQ(stockAttr(s2, 3), 0x410u);                 // another shape: its own entry
  s2->innerRatio = 0.25f;
  s2->cornerRadius = {3.0f, 4.0f};
  s2->relativeCorners = 0;
  EXPECT_EQ(UndoCount(), 2u);

  EXPECT_EQ(Undo(), 0x410u);
  EXPECT_EQ(s2->innerRatio, 0.5f);
  EXPECT_EQ(s2->cornerRadius, (cPointF{0.2f, 0.2f}));
  EXPECT_EQ(s2->relativeCorners, 0);  // the flag is not kept
  EXPECT_EQ(s1->shapeKind, cMvStockShape::Ellipse);
  EXPECT_EQ(Undo(), 0x410u);
  EXPECT_EQ(s1->shapeKind, cMvStockShape::Rectangle);
  EXPECT_EQ(s1->cornerCount, 3);
  EXPECT_EQ(Pixel(s1->GetPicture(), 0, 0), 0xFFFF0000u);  // rebuilt as a rectangle
  EXPECT_EQ(Redo(), 0x410u);
  EXPECT_EQ(s1->shapeKind, cMvStockShape::Ellipse);

  cMvStockShapeAttrBackupAction shapes(doc, {a, g, s1, s2}, 0);
  EXPECT_EQ(shapes.GetSize(), 8u + 2 * 48);
}

TEST_F(Actions, MergeTestsTable) {
  using List = std::vector<cMvObject*>;
  auto object = [&](List l) { return std::make_unique<cMvObjectBackupAction>(doc, l); };
  auto style = [&](List l) { return std::make_unique<cMvObjectStyleBackupAction>(doc, l); };
  auto shape = [&](List l, int k) { return std::make_unique<cMvShapeAttrBackupAction>(doc, l, k); };
  auto stock = [&](List l, int k) { return std::make_unique<cMvStockShapeAttrBackupAction>(doc, l, k); };
  auto placement = [&](List selection) {
    doc.SelectionVector() = selection;
    return std::make_unique<cMvObjectPlacementBackupAction>(doc);
  };
  struct Row {
    const char* name;
    std::unique_ptr<Pattern::cAction> newest, added;
    bool repeats;
  };
  Row rows[] = {
      {"object backup, same objects", object({a, b}), object({a, b}), true},
      {"object backup, other order", object({a, b}), object({b, a}), false},
      {"object backup, other objects", object({a}), object({b}), false},
      {"style, same graphics", style({a, b}), style({a, b, g}), true},  // the group has no entry
      {"style, other graphic", style({a}), style({b}), false},
      {"style, fewer graphics", style({a, b}), style({a}), false},
      {"shape, same shape and kind", shape({s1}, 1), shape({s1}, 1), true},
      {"shape, other shape", shape({s1}, 1), shape({s2}, 1), false},
      {"shape, other kind", shape({s1}, 1), shape({s1}, 2), false},
      {"stock, same shape and kind", stock({s1}, 4), stock({s1}, 4), true},
      {"stock, other shape", stock({s1}, 4), stock({s2}, 4), false},
      {"stock, other kind", stock({s1}, 4), stock({s1}, 5), false},
      {"placement, same selection", placement({a, g}), placement({a, g}), true},
      {"placement, other selection", placement({a, g}), placement({g, a}), false},
      {"other classes", shape({s1}, 1), stock({s1}, 1), false},
  };
  for (Row& row : rows) EXPECT_EQ(ActionRepeats(*row.newest, *row.added), row.repeats) << row.name;
}

TEST_F(Actions, MergingAddDropsARepeat) {
  doc.SelectionVector() = {a};
  EXPECT_EQ(doc.AddActionMerged(std::make_unique<cMvObjectBackupAction>(doc, Selection()), u"Move"), 0u);
  cMvObject* clone = Root().children[1].get();
  // The next backup of the same (cloned) selection repeats the newest entry.
  doc.SetModified(false);
  EXPECT_EQ(doc.AddActionMerged(std::make_unique<cMvObjectBackupAction>(doc, Selection()), u"Move"), 0u);
  EXPECT_EQ(UndoCount(), 1u);
  EXPECT_TRUE(doc.IsModified());  // the caller's change follows, entry or not
  EXPECT_EQ(Root().children[1].get(), clone);  // no second copy was made
  Undo();
  EXPECT_EQ(Root().children[1].get(), a);
}

}  // namespace
}  // namespace EditorTest
