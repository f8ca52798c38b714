// The style list's edits on a real document: Add, Delete and Move on the matching
// objects only, one undo step per run, the scene's style with nothing selected; the
// change records of every kind; the Add defaults of every item kind.
#include <gtest/gtest.h>

#include "document/styles/bevel_item.h"
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/shadow_items.h"
#include "editor/doc_fixture.h"
#include "foundation/text_table.h"
#include "frame/style_change.h"
#include "panels/styles/style_list_model.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

using EditorTest::Add;
using EditorTest::MakeBackground;
using EditorTest::MakeGroup;
using EditorTest::MakeImage;
using Morlaven::cMvGraphic;
using Style::cStyle;
using StyleListModel::KindsOf;
namespace K = StyleChangeKind;

// Gives a braced list the vector type that KindsOf results are compared with, so an expected order
// reads as Kinds({2, 6}).
std::vector<std::int32_t> Kinds(std::initializer_list<std::int32_t> k) { return k; }

// Installs the English table as the global language for as long as the object lives. The
// destructor sets g_language back to null, not to an earlier value, so two of these must not
// overlap: the first to go would take the language from the other.
struct cTexts {
  cLanguage language;
  cTexts() {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
  }
  ~cTexts() { g_language = nullptr; }
};

// Three graphics with [drop shadow, bevel], [drop shadow, bevel], [bevel], all selected.
struct cDocFixture {
  // Declared first, so it is built before the document and the model and destroyed after them;
  // g_language is set for their whole life.
  cTexts texts;
  cMvDoc doc;
  cMvGraphic* a = nullptr;
  cMvGraphic* b = nullptr;
  cMvGraphic* c = nullptr;
  // Its seam hands out the address of doc, so it stands after doc and is destroyed first.
  StyleListModel::cModel model;

  // The layout matters more than the contents: A and B hold the same kinds at the same positions,
  // while C has its bevel at index 0 where the other two have theirs at index 1. Tests use C to
  // show that a row is matched by position as well as kind.
  cDocFixture() {
    doc.GetScene().width = 100;
    doc.GetScene().height = 80;
    Add(doc.GetScene().root, MakeBackground({100, 80}));
    a = Add(doc.GetScene().root, MakeImage(u"A", {0, 0, 20, 20}));
    b = Add(doc.GetScene().root, MakeImage(u"B", {30, 0, 50, 20}));
    c = Add(doc.GetScene().root, MakeImage(u"C", {60, 0, 80, 20}));
    for (cMvGraphic* g : {a, b}) {
      g->layerStyle.items.push_back(Style::MakeItem(Style::kDropShadow));
      g->layerStyle.items.push_back(Style::MakeItem(Style::kBevelAndEmboss));
    }
    c->layerStyle.items.push_back(Style::MakeItem(Style::kBevelAndEmboss));
    // The shown object is the last selected graphic: B.
    doc.Select(c, true, false);
    // Passing true as the second argument keeps the earlier selection, so all three end up
    // selected, in the order C, A, B.
    doc.Select(a, true, false);
    doc.Select(b, true, false);
    // The lambda keeps this, so the fixture must stay at its address. It has to be set before
    // Reload, the model's way to the document here.
    model.seams.activeDocument = [this] { return &doc; };
    model.Reload();
  }
  // Counts the steps that can still be undone, so an Undo lowers it again; it is not a total of
  // the edits made.
  std::size_t Steps() { return doc.GetHistory().GetUndoCount(); }
  // Replaces the whole selection with one flag per row. The vector is sized from the present
  // RowCount and is indexed unchecked, so reload the model after changing a style directly and
  // name only rows that exist.
  void SelectRows(std::initializer_list<std::size_t> rows) {
    std::vector<bool> s(model.RowCount(), false);
    for (std::size_t r : rows) s[r] = true;
    model.SetSelection(s);
  }
};

// B's items were pushed as drop shadow (2) and then bevel (6), and Copy gives them in that order.
TEST(StyleListModel, ShowsTheLastSelectedGraphic) {
  cDocFixture f;
  ASSERT_TRUE(f.model.Enabled());
  EXPECT_EQ(f.model.Object(), f.b);
  EXPECT_EQ(KindsOf(f.model.Copy()), Kinds({2, 6}));
}

// Row 1 of the shown style is kind 6. A has kind 6 at index 1 too and loses it; C has only index
// 0, so nothing of its own matches.
TEST(StyleListModel, DeleteTouchesOnlyTheMatchingObjectsAndUndoesInOneStep) {
  cDocFixture f;
  f.SelectRows({1});
  f.model.Delete();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({2}));
  EXPECT_EQ(KindsOf(f.b->layerStyle), Kinds({2}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({6}));  // its bevel is not the shown row
  EXPECT_EQ(KindsOf(f.model.Copy()), Kinds({2}));
  EXPECT_EQ(f.Steps(), 1u);
  f.doc.Undo();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({2, 6}));
  EXPECT_EQ(KindsOf(f.b->layerStyle), Kinds({2, 6}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({6}));
}

TEST(StyleListModel, MoveReordersEachMatchingObjectsOwnItems) {
  cDocFixture f;
  // A's drop shadow differs from B's: a move must not copy B's items over A's.
  static_cast<cStyle::cDropShadow*>(f.a->layerStyle.items[0].get())->distance = 33;
  // Row 1 going up turns {2, 6} into {6, 2}, so A's marked shadow moves from index 0 to index 1
  // and must take its 33 along.
  f.SelectRows({1});
  f.model.MoveUp();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({6, 2}));
  EXPECT_EQ(KindsOf(f.b->layerStyle), Kinds({6, 2}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({6}));
  EXPECT_EQ(static_cast<cStyle::cDropShadow*>(f.a->layerStyle.items[1].get())->distance, 33);
  // The selection follows the moved item to row 0. That is what makes the next MoveUp a move off
  // the top.
  EXPECT_EQ(f.model.Selected(), (std::vector<bool>{true, false}));
  // The top row cannot go up, the bottom row cannot go down.
  f.model.MoveUp();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({6, 2}));
  f.SelectRows({1});
  f.model.MoveDown();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({6, 2}));
  // The two refused moves record nothing, so a single Undo takes back the one real move.
  EXPECT_EQ(f.Steps(), 1u);
  f.doc.Undo();
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({2, 6}));
  EXPECT_EQ(static_cast<cStyle::cDropShadow*>(f.a->layerStyle.items[0].get())->distance, 33);
}

TEST(StyleListModel, AddInsertsAtTheTopWithoutACurrentRowAndAfterTheCurrentOne) {
  cDocFixture f;
  ASSERT_EQ(f.model.CurrentRow(), StyleListModel::kNone);
  // With no current row the item goes in at index 0. C gets it as well: unlike Delete and Move,
  // Add does not ask for a matching row.
  f.model.Add(Style::kOutline);
  EXPECT_EQ(KindsOf(f.a->layerStyle), Kinds({1, 2, 6}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({1, 6}));
  EXPECT_EQ(f.model.CurrentRow(), 0u);  // the new item is current
  f.model.SelectRow(2);                 // the last row
  f.model.Add(Style::kBorder);
  // Row 2 is current, so the new item goes to index 3. B has three items and gets it at the end; C
  // has only two, {1, 6}, and gets it at index 2.
  EXPECT_EQ(KindsOf(f.b->layerStyle), Kinds({1, 2, 6, 13}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({1, 6, 13}));  // clamped to its count
  // Both Adds ran on the same selection and share one step, which is why one Undo removes the
  // outline and the border together.
  EXPECT_EQ(f.Steps(), 1u);
  f.doc.Undo();
  EXPECT_EQ(KindsOf(f.b->layerStyle), Kinds({2, 6}));
  EXPECT_EQ(KindsOf(f.c->layerStyle), Kinds({6}));
}

TEST(StyleListModel, TwoTogglesMakeOneStepRestoringTheFirstState) {
  cDocFixture f;
  f.SelectRows({0});
  // Each call passes the wanted state instead of flipping the present one. The run is off, on,
  // off.
  f.model.Toggle(0, false);
  EXPECT_EQ(f.a->layerStyle.items[0]->enabled, 0);
  f.model.Toggle(0, true);
  f.model.Toggle(0, false);
  // This count is what proves the merge: the state before the last toggle was also 1, so the
  // enabled flags after Undo would look the same with separate steps.
  EXPECT_EQ(f.Steps(), 1u);
  EXPECT_EQ(f.model.lastToggled, 0u);
  f.doc.Undo();
  EXPECT_EQ(f.a->layerStyle.items[0]->enabled, 1);
  EXPECT_EQ(f.b->layerStyle.items[0]->enabled, 1);
}

TEST(StyleListModel, SceneAddAndDeleteAreUndoable) {
  cDocFixture f;
  // Clearing the vector directly leaves the model showing B until Reload makes it look at the
  // document again.
  f.doc.SelectionVector().clear();
  f.model.Reload();
  EXPECT_TRUE(f.model.Enabled());
  // A null object with an enabled list means the scene's own style. A null object with a disabled
  // list means that nothing can be edited, as for a background or a group.
  EXPECT_EQ(f.model.Object(), nullptr);
  f.model.Add(Style::kDropShadow);
  EXPECT_EQ(KindsOf(f.doc.GetScene().sceneStyle), Kinds({2}));
  EXPECT_EQ(f.Steps(), 1u);
  f.doc.Undo();
  EXPECT_TRUE(f.doc.GetScene().sceneStyle.items.empty());
  // Pushed straight into the style, so no undo step is recorded. The model must be reloaded before
  // SelectRows, which needs row 0 to exist.
  f.doc.GetScene().sceneStyle.items.push_back(Style::MakeItem(Style::kBorder));
  f.model.Reload();
  f.SelectRows({0});
  f.model.Delete();
  EXPECT_TRUE(f.doc.GetScene().sceneStyle.items.empty());
  EXPECT_EQ(f.Steps(), 1u);  // the add was undone, the delete recorded
  f.doc.Undo();
  EXPECT_EQ(KindsOf(f.doc.GetScene().sceneStyle), Kinds({13}));
}

TEST(StyleListModel, BackgroundAndGroupDisableTheList) {
  cDocFixture f;
  auto* group = Add(f.doc.GetScene().root, MakeGroup(u"G"));
  // The fixture adds the background before anything else, so it is the root's first child.
  Morlaven::cMvObject* background = f.doc.GetScene().root.children.front().get();
  for (Morlaven::cMvObject* o : {background, static_cast<Morlaven::cMvObject*>(group)}) {
    // Brings the list back to the selected graphic B, so that each object is tried against an
    // enabled, filled list and not against what the previous round left.
    f.model.Reload();
    f.model.SetObject(o);
    EXPECT_FALSE(f.model.Enabled());
    EXPECT_EQ(f.model.RowCount(), 0u);
    EXPECT_EQ(f.model.Object(), nullptr);
  }
}

TEST(StyleListModel, DisplayNamesDropTheirAmpersands) {
  // DisplayName takes its words from the global language, so the table must be loaded before the
  // first call.
  cTexts texts;
  auto glow = Style::MakeItem(Style::kOuterGlow);
  EXPECT_EQ(StyleListModel::DisplayName(glow.get()), u"Outer Glow");
  auto bevel = Style::MakeItem(Style::kBevelAndEmboss);
  EXPECT_EQ(StyleListModel::DisplayName(bevel.get()), u"Bevel and Emboss");
  EXPECT_EQ(StyleListModel::DisplayName(nullptr), u"Unknown");
  // In Korean the key follows the name as "(&G)"; the list takes no key, so none shows.
  texts.language.LoadTable(kKoreanTexts, kKoreanTextCount);
  // The glow was made while the English table was loaded, yet its name is now Korean: the name is
  // looked up at each call and not stored in the item.
  EXPECT_EQ(StyleListModel::DisplayName(glow.get()), u"\uc678\ubd80 \uad11\uc120");              // 외부 광선
  EXPECT_EQ(StyleListModel::DisplayName(bevel.get()), u"\uacbd\uc0ac\uc640 \uc5e0\ubcf4\uc2a4");  // 경사와 엠보스
  // Kinds run from 1 to 13. Each must come back from the item made for it and also from its menu
  // command, so the two command mappings have to stay inverse to each other when a kind is added.
  for (std::int32_t k = 1; k <= 13; ++k) {
    auto item = Style::MakeItem(k);
    EXPECT_EQ(StyleListModel::KindOf(item.get()), k);
    EXPECT_EQ(StyleListModel::KindOfCommand(StyleListModel::CommandOfKind(k)), k);
  }
}

// These numbers are what a user sees right after Add, so changing a default in MakeItem means
// changing it here. The casts rely on MakeItem giving the class that belongs to the kind.
TEST(StyleListModel, NewItemsTakeTheAddDefaults) {
  auto outline = Style::MakeItem(Style::kOutline);
  auto* o = static_cast<cStyle::cOutline*>(outline.get());
  EXPECT_EQ(o->colorFill.color, 0xFFFFFFFFu);
  EXPECT_EQ(o->width, 2);
  EXPECT_EQ(o->fillKind, 0);
  auto shadow = Style::MakeItem(Style::kInnerShadow);
  auto* s = static_cast<cStyle::cShadow*>(shadow.get());
  EXPECT_EQ(s->colorFill.color, 0xFF000000u);
  EXPECT_EQ(s->softness, 2);
  EXPECT_EQ(s->distance, 5);
  EXPECT_EQ(s->angle, 45);
  EXPECT_EQ(s->blendMode, 0);
  auto glow = Style::MakeItem(Style::kInnerGlow);
  auto* g = static_cast<cStyle::cGlow*>(glow.get());
  EXPECT_EQ(g->colorFill.color, 0xFFFFFF77u);
  EXPECT_EQ(g->width, 1);
  EXPECT_EQ(g->softness, 8);
  auto bevel = Style::MakeItem(Style::kBevelAndEmboss);
  auto* b = static_cast<cStyle::cBevelAndEmboss*>(bevel.get());
  EXPECT_EQ(b->style, 0);
  EXPECT_EQ(b->size, 10);
  EXPECT_EQ(b->softness, 2);
  EXPECT_EQ(b->depth, 50);
  EXPECT_EQ(b->direction, 0);
  EXPECT_EQ(b->lightAngle, 225);
  EXPECT_EQ(b->lightAltitude, 45);
  EXPECT_EQ(b->highlightColor, 0xFFFFFFFFu);
  EXPECT_EQ(b->shadowColor, 0xFF000000u);
  auto glass = Style::MakeItem(Style::kGlassShadow);
  auto* gl = static_cast<cStyle::cGlassShadow*>(glass.get());
  EXPECT_EQ(gl->height, 100);
  EXPECT_EQ(gl->startOpacity, 100);
  EXPECT_EQ(gl->distance, 0);
  EXPECT_EQ(gl->color, 0xFFFFFFFFu);
  auto fill = Style::MakeItem(Style::kColorFill);
  EXPECT_EQ(static_cast<cStyle::cColorFill*>(fill.get())->color, 0xFFFFFFFFu);
  auto round = Style::MakeItem(Style::kRound);
  EXPECT_EQ(static_cast<cStyle::cRound*>(round.get())->radius, 10);
  auto border = Style::MakeItem(Style::kBorder);
  auto* bo = static_cast<cStyle::cBorder*>(border.get());
  EXPECT_EQ(bo->colorFill.color, 0xFFFFFF00u);
  // The order is left, top, right, bottom; the bottom edge alone is wider, 30 against 10.
  EXPECT_EQ((std::vector<int>{bo->left, bo->top, bo->right, bo->bottom}), (std::vector<int>{10, 10, 10, 30}));
}

// One record per kind: which class it needs and the field it sets.
TEST(StyleChange, EachKindSetsItsFieldOnlyOnItsClass) {
  // The reader returns 64 bits so that numbers and colours fit one table. 0x11223344 has its top
  // bit clear and therefore widens to the same value from a signed or an unsigned field.
  struct cCase {
    std::int32_t kind;
    std::int32_t itemKind;
    std::function<std::int64_t(cStyle::cItem&)> field;
    std::int64_t expected;
  } cases[] = {
      {K::kOutlineFillKind, 1, [](cStyle::cItem& i) { return static_cast<cStyle::cOutline&>(i).fillKind; }, 7},
      {K::kOutlineColor, 1, [](cStyle::cItem& i) { return static_cast<cStyle::cOutline&>(i).colorFill.color; }, 0x11223344},
      {K::kOutlineWidth, 1, [](cStyle::cItem& i) { return static_cast<cStyle::cOutline&>(i).width; }, 7},
      {K::kBorderColor, 13, [](cStyle::cItem& i) { return static_cast<cStyle::cBorder&>(i).colorFill.color; }, 0x11223344},
      {K::kRoundRadius, 12, [](cStyle::cItem& i) { return static_cast<cStyle::cRound&>(i).radius; }, 7},
      {K::kShadowColor, 3, [](cStyle::cItem& i) { return static_cast<cStyle::cShadow&>(i).colorFill.color; }, 0x11223344},
      {K::kShadowDistance, 2, [](cStyle::cItem& i) { return static_cast<cStyle::cShadow&>(i).distance; }, 7},
      {K::kShadowAngle, 2, [](cStyle::cItem& i) { return static_cast<cStyle::cShadow&>(i).angle; }, 7},
      {K::kShadowSoftness, 3, [](cStyle::cItem& i) { return static_cast<cStyle::cShadow&>(i).softness; }, 7},
      {K::kShadowBlend, 3, [](cStyle::cItem& i) { return static_cast<cStyle::cShadow&>(i).blendMode; }, 7},
      {K::kGlowColor, 4, [](cStyle::cItem& i) { return static_cast<cStyle::cGlow&>(i).colorFill.color; }, 0x11223344},
      {K::kGlowWidth, 5, [](cStyle::cItem& i) { return static_cast<cStyle::cGlow&>(i).width; }, 7},
      {K::kGlowSoftness, 4, [](cStyle::cItem& i) { return static_cast<cStyle::cGlow&>(i).softness; }, 7},
      {K::kGlowBlend, 5, [](cStyle::cItem& i) { return static_cast<cStyle::cGlow&>(i).blendMode; }, 7},
      {K::kGlassColor, 7, [](cStyle::cItem& i) { return static_cast<cStyle::cGlassShadow&>(i).color; }, 0x11223344},
      {K::kGlassHeight, 7, [](cStyle::cItem& i) { return static_cast<cStyle::cGlassShadow&>(i).height; }, 7},
      {K::kGlassRadius, 7, [](cStyle::cItem& i) { return static_cast<cStyle::cGlassShadow&>(i).startOpacity; }, 7},
      {K::kGlassDistance, 7, [](cStyle::cItem& i) { return static_cast<cStyle::cGlassShadow&>(i).distance; }, 7},
      {K::kBevelStyle, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).style; }, 7},
      {K::kBevelSize, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).size; }, 7},
      {K::kBevelSoftness, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).softness; }, 7},
      {K::kBevelDepth, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).depth; }, 7},
      {K::kBevelDirection, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).direction; }, 1},
      {K::kBevelAngle, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).lightAngle; }, 7},
      {K::kBevelAltitude, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).lightAltitude; }, 7},
      {K::kBevelHighlight, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).highlightColor; }, 0x11223344},
      {K::kBevelShadow, 6, [](cStyle::cItem& i) { return static_cast<cStyle::cBevelAndEmboss&>(i).shadowColor; }, 0x11223344},
      {K::kTextureOpacity, 11, [](cStyle::cItem& i) { return static_cast<cStyle::cTexture&>(i).opacity; }, 7},
      {K::kTextureFlags, 11, [](cStyle::cItem& i) { return static_cast<cStyle::cTexture&>(i).flags; }, 7},
      {K::kColorFillColor, 9, [](cStyle::cItem& i) { return static_cast<cStyle::cColorFill&>(i).color; }, 0x11223344},
      {K::kColorFillBlend, 9, [](cStyle::cItem& i) { return static_cast<cStyle::cColorFill&>(i).blendMode; }, 7},
  };
  for (const cCase& c : cases) {
    cStyleChange change;
    change.kind = c.kind;
    // The item under test sits at index 1, leaving index 0 for an item of another class.
    change.itemIndex = 1;
    // Value, flag and colour are all filled in every time, and the kind decides which one is used.
    // Most cases expect the 7 or the colour; kBevelDirection takes the flag and expects 1.
    change.value = 7;
    change.flag = 1;
    change.color = 0x11223344;
    cStyle style;
    // The item in front is a round, or a border when the round itself is being tested, so its
    // class differs from the tested one in every case.
    style.items.push_back(Style::MakeItem(Style::kRound == c.itemKind ? Style::kBorder : Style::kRound));
    style.items.push_back(Style::MakeItem(c.itemKind));
    EXPECT_TRUE(ApplyStyleChange(change, style)) << c.kind;
    EXPECT_EQ(c.field(*style.items[1]), c.expected) << c.kind;
    // Index 0 holds another class, index 2 nothing: no change.
    const std::int64_t before = c.field(*style.items[1]);
    // All three payloads now differ from what was applied, so a refused change that still wrote to
    // the item at index 1 would show in the last comparison.
    change.value = 9;
    change.color = 9;
    change.flag = 0;
    for (std::uint64_t index : {std::uint64_t(0), std::uint64_t(2)}) {
      change.itemIndex = index;
      EXPECT_FALSE(ApplyStyleChange(change, style)) << c.kind << " at " << index;
    }
    EXPECT_EQ(c.field(*style.items[1]), before) << c.kind;
  }
}

TEST(StyleChange, StyleKindsAndUnlistedKinds) {
  cStyle style;
  style.items.push_back(Style::MakeItem(Style::kBorder));
  cStyleChange change;
  // The index is left at its default, and the record still reaches the only item, at index 0.
  change.kind = K::kBorderWidths;
  change.left = 1, change.top = 2, change.right = 3, change.bottom = 4;
  ASSERT_TRUE(ApplyStyleChange(change, style));
  auto* b = static_cast<cStyle::cBorder*>(style.items[0].get());
  EXPECT_EQ((std::vector<int>{b->left, b->top, b->right, b->bottom}), (std::vector<int>{1, 2, 3, 4}));
  // The same record is reused with the border widths still in it; only the fields belonging to the
  // new kind count.
  change.kind = K::kItemEnabled;
  change.flag = 0;
  ASSERT_TRUE(ApplyStyleChange(change, style));
  EXPECT_EQ(b->enabled, 0);
  // The flag is still 0, but this kind switches off the style as a whole, where the one before
  // switched off a single item.
  change.kind = K::kStyleEnabled;
  ASSERT_TRUE(ApplyStyleChange(change, style));
  EXPECT_EQ(style.enabled, 0);
  // Numbers without a record of their own must be refused with false, even though the index names
  // a real item.
  for (std::int32_t unlisted : {2, 4, 5, 8, 11, 12, 15, 16, 18, 19, 25, 26, 31, 32, 37, 38, 40, 41, 51, 52, 59, 60, 63, 64, 66}) {
    change.kind = unlisted;
    EXPECT_FALSE(ApplyStyleChange(change, style)) << unlisted;
  }
  cStyle source;
  source.items.push_back(Style::MakeItem(Style::kRound));
  change.kind = K::kReplaceStyle;
  // The record holds a pointer, so source has to live until the change has been applied.
  change.style = &source;
  ASSERT_TRUE(ApplyStyleChange(change, style));
  // The border is gone from the style, so b must not be read from here on.
  EXPECT_EQ(KindsOf(style), Kinds({12}));
}

TEST(StyleChange, AnEmptySelectionReachesTheSceneStyle) {
  cDocFixture f;
  f.doc.GetScene().sceneStyle.items.push_back(Style::MakeItem(Style::kDropShadow));
  f.doc.SelectionVector().clear();
  cStyleChange change;
  change.kind = K::kShadowDistance;
  change.value = 12;
  // The shadow is at index 0 in the scene's style and in A's, so the index cannot explain which
  // one changes; only the selection does.
  ApplyStyleChangeToDocument(&f.doc, change, nullptr);
  EXPECT_EQ(static_cast<cStyle::cShadow*>(f.doc.GetScene().sceneStyle.items[0].get())->distance, 12);
  EXPECT_EQ(static_cast<cStyle::cShadow*>(f.a->layerStyle.items[0].get())->distance, 5);
  // With a selection the graphics take it, the scene's style does not.
  f.doc.Select(f.a, false, false);
  // 20 differs from the scene's 12 and the default 5, so the three checks tell exactly which style
  // was written.
  change.value = 20;
  ApplyStyleChangeToDocument(&f.doc, change, nullptr);
  EXPECT_EQ(static_cast<cStyle::cShadow*>(f.a->layerStyle.items[0].get())->distance, 20);
  EXPECT_EQ(static_cast<cStyle::cShadow*>(f.b->layerStyle.items[0].get())->distance, 5);
  EXPECT_EQ(static_cast<cStyle::cShadow*>(f.doc.GetScene().sceneStyle.items[0].get())->distance, 12);
}

// The current item belongs to one style's own list display. After Assign, b must hold the all-ones
// value, not the 3 from a.
TEST(StyleChange, CurrentItemIsNotCopiedByAssign) {
  cStyle a, b;
  a.currentItem = 3;
  b.Assign(a);
  EXPECT_EQ(b.currentItem, ~std::uint64_t(0));
}

}  // namespace
