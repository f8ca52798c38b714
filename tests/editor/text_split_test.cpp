// Splitting a text object at a character: do, undo and redo through the
// document's history, in the root list and inside a group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc_fixture.h"
#include "document/text/box_glyphs.h"
#include "document/text/text.h"
#include "editor/actions/object_apply_actions.h"

namespace EditorTest {
namespace {

using Morlaven::cMvText;

// Checks a text split by running the action through the document's history and comparing the scene
// before and after. The fixture builds a small scene with one text in the root list and one in a
// group, and keeps raw pointers to its objects. Paragraphs and ListOf flatten a child list into
// one line such as "T:ab :c|de", which shows content and order, while pointer comparisons show
// whether undo and redo put back the same objects. Each later step of a test relies on the state
// the step before it left.
std::string Paragraphs(const cMvObject* object) {
  const auto* text = dynamic_cast<const cMvText*>(object);
  if (!text) return "<not a text>";
  std::string out;
  for (const auto& p : text->paragraphs) {
    // The bar goes in only once something is written, so an empty first paragraph leaves no mark.
    if (!out.empty()) out += '|';
    for (char16_t c : p->text.View()) out += static_cast<char>(c);
  }
  return out;
}

// The root order is Background, L1, G, T, L2, so the text sits at index 3 and its two parts land
// at 3 and 4.
class TextSplit : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({64, 64}));
    Add(Root(), MakeBackground({64, 64}));
    l1 = Add(Root(), MakeImage(u"L1", {0, 0, 4, 4}));
    auto group = MakeGroup(u"G");
    inGroup = Add(*group, MakeText(u"GT", u"xy\nz"));
    Add(*group, MakeImage(u"L3", {0, 4, 4, 8}));
    // Only ownership moves here; the group object stays where it is, so inGroup remains valid.
    g = Add(Root(), std::move(group));
    text = Add(Root(), MakeText(u"T", u"abc\nde"));
    l2 = Add(Root(), MakeImage(u"L2", {4, 0, 8, 4}));
    Root().UpdateBounds();
  }
  std::unique_ptr<cMvText> MakeText(const char16_t* name, const char16_t* content) {
    auto t = std::make_unique<cMvText>();
    t->name.Assign(name);
    t->AppendDefaultParagraph();
    t->InsertText(0, content);
    return t;
  }
  // The children of a list as "name:paragraphs" for texts (a split-off part
  // has no name), names otherwise.
  static std::string ListOf(const cMvObject::tChildren& list) {
    std::string out;
    for (const auto& child : list) {
      if (!out.empty()) out += ' ';
      out += Narrow(child->name.c_str());
      if (dynamic_cast<cMvText*>(child.get())) out += ":" + Paragraphs(child.get());
    }
    return out;
  }

  MorlavenTest::cBoxGlyphsInstalled glyphs;
  cMvImage *l1, *l2;
  // Not owned here. After a split the source is out of its child list but held for undo, so the
  // tests may still read it.
  cMvText *text, *inGroup;
  cMvGroup* g;
};

TEST_F(TextSplit, DoUndoRedoInTheRootList) {
  doc.SelectionVector() = {l1, text};
  const cMvObject::tChildren& root = Root().children;
  const std::string before = ListOf(root);
  ASSERT_EQ(before, "Background L1 G T:abc|de L2");
  const std::string sourceText = Paragraphs(text);

  // A split at 2 cuts "abc|de" after "ab". The raw pointer stays usable because the history keeps
  // the action through undo and redo.
  auto owned = std::make_unique<cMvTextSplitAction>(doc, text, 2);
  cMvTextSplitAction* action = owned.get();
  // Cleared first, so that the flag checked below comes from adding the action.
  doc.SetModified(false);
  EXPECT_EQ(doc.AddAction(std::move(owned), u"Text Split"), 0x420u);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(action->IsSplit());
  EXPECT_EQ(ListOf(root), "Background L1 G T:ab :c|de L2");
  cMvObject* first = root[3].get();
  cMvObject* second = root[4].get();
  EXPECT_EQ(first, action->GetFirst());
  EXPECT_EQ(second, action->GetSecond());
  EXPECT_NE(first, text);
  EXPECT_EQ(first->parent, &Root());
  EXPECT_EQ(second->parent, &Root());
  // The source's place in the selection goes to the first part, the second is appended.
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{l1, first, second}));
  // The source is held untouched for undo.
  EXPECT_EQ(Paragraphs(text), sourceText);
  EXPECT_EQ(action->GetSize(), 64u + static_cast<std::uint64_t>(first->GetMemorySize()) +
                                   static_cast<std::uint64_t>(second->GetMemorySize()));

  doc.SetModified(false);
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(action->IsSplit());
  EXPECT_EQ(ListOf(root), before);
  EXPECT_EQ(root[3].get(), text);  // the very source object, not a copy
  EXPECT_EQ(text->parent, &Root());
  // L1 was selected before the split but is not after the undo, so the redo below ends with just
  // the two parts.
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{text}));

  doc.RedoCommand();
  EXPECT_TRUE(action->IsSplit());
  EXPECT_EQ(ListOf(root), "Background L1 G T:ab :c|de L2");
  // Redo puts back the same parts, not new ones.
  EXPECT_EQ(root[3].get(), first);
  EXPECT_EQ(root[4].get(), second);
  EXPECT_EQ(doc.GetSelection(), (std::vector<cMvObject*>{first, second}));
  doc.Undo();
  EXPECT_EQ(ListOf(root), before);
}

TEST_F(TextSplit, InsideAGroup) {
  doc.SelectionVector() = {inGroup};
  doc.AddAction(std::make_unique<cMvTextSplitAction>(doc, inGroup, 1), u"Text Split");
  EXPECT_EQ(ListOf(g->children), "GT:x :y|z L3");
  EXPECT_EQ(g->children[0]->parent, g);
  EXPECT_EQ(g->children[1]->parent, g);
  EXPECT_EQ(doc.GetSelection().size(), 2u);
  doc.Undo();
  EXPECT_EQ(ListOf(g->children), "GT:xy|z L3");
  EXPECT_EQ(g->children[0].get(), inGroup);
  doc.RedoCommand();
  EXPECT_EQ(ListOf(g->children), "GT:x :y|z L3");
}

TEST_F(TextSplit, ASourceOutsideTheSceneChangesNothing) {
  auto loose = MakeText(u"X", u"abc");
  const std::string before = ListOf(Root().children);
  EXPECT_EQ(doc.AddAction(std::make_unique<cMvTextSplitAction>(doc, loose.get(), 1), u"Text Split"), 0u);
  EXPECT_EQ(ListOf(Root().children), before);
  // The list must also survive an undo, whether or not the history kept the action.
  doc.Undo();
  EXPECT_EQ(ListOf(Root().children), before);
}

// None of the actions is done first. Positions 1 and 2 in the same text still merge, while
// position 1 in another text does not.
TEST_F(TextSplit, MergesOnlyOverTheSameSource) {
  cMvTextSplitAction a(doc, text, 1), same(doc, text, 2), other(doc, inGroup, 1);
  EXPECT_TRUE(a.IsMergeableWith(same));
  EXPECT_FALSE(a.IsMergeableWith(other));
}

}  // namespace
}  // namespace EditorTest
