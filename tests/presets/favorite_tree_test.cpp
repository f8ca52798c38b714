// The favourites trees' shared part over a plain item model: order, name test, rename,
// removal and the add and rename question loops (both builds).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "browser/favorite_tree.h"
#include "presets/favorite_sets.h"

namespace {

using Container::cWideString;
using Window::cTreeItem;

// The tree side a window gives the base: a root, a host that records what goes, a focus.
class cTestFavoriteTree : public cFavoriteTreeBase, public Window::cTreeItemHost {
 public:
  // Keeps the address only. The item may be destroyed afterwards, so entries of removed are there
  // to be counted and compared, not followed.
  void ItemRemoving(cTreeItem* item) override { removed.push_back(item); }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (const auto& child : root.children) out.emplace_back(child->text.c_str());
    return out;
  }
  // Exact match, first hit, null if there is none. The root's children own the item, so the
  // pointer is good only until a rebuild or removal; tests look items up again after those.
  cTreeItem* ItemNamed(const char16_t* text) {
    for (const auto& child : root.children)
      if (child->text == text) return child.get();
    return nullptr;
  }
  std::vector<std::u16string> Selected() const {
    std::vector<std::u16string> out;
    for (const auto& child : root.children)
      if (child->IsSelected()) out.emplace_back(child->text.c_str());
    return out;
  }

  cTreeItem root;
  cTreeItem* focus = nullptr;
  std::vector<cTreeItem*> removed;
  int changes = 0;

 protected:
  cTreeItem& FavoriteRoot() override { return root; }
  // The tree is its own host, so items the base takes away are reported to ItemRemoving above.
  Window::cTreeItemHost* FavoriteHost() override { return this; }
  // Hands back a bare new item for the base to place in the tree, where the children are held by
  // owning pointers. Only the two texts are filled in here; item->entry is not touched.
  cFavoriteTreeItem* MakeFavoriteItem(::cFavoriteItem& entry) override {
    auto* item = new cFavoriteTreeItem;
    item->SetText(entry.name.c_str());
    item->secondText = entry.second;
    return item;
  }
  void SetFavoriteFocus(cTreeItem* item) override { focus = item; }
  void FavoritesChanged() override { ++changes; }
};

// A folder set (no file) with one category of the empty name holding the names.
struct cSetFixture {
  explicit cSetFixture(std::initializer_list<const char16_t*> names) {
    // operator[] creates the category on first use, so even an empty name list gives a set with
    // one category.
    auto& list = set.categories[cWideString()];
    for (const char16_t* name : names) {
      auto entry = std::make_unique<::cFavoriteItem>();
      entry->name = name;
      // The second text follows from the name: "Pics" gets "C:\Pics".
      entry->second = cWideString(u"C:\\").Concat(name);
      list.push_back(std::move(entry));
    }
    tree.SetFavoriteSet(&set);
  }
  // Declared before the tree so that it is destroyed after it, since the tree was given a pointer
  // to this set.
  cFavoriteSet set;
  cTestFavoriteTree tree;
};

// The answers of a scripted rename dialog, in turn; past the end it cancels.
struct cScript {
  explicit cScript(std::vector<std::u16string> a) : answers(std::move(a)) {}
  std::vector<std::u16string> answers;
  // Holds the text shown at each question, the cancelled one included, so a run that uses up two
  // answers and then cancels leaves three entries.
  std::vector<std::u16string> offered;
  std::vector<cFavoriteTreeBase::Refusal> refusals;
  std::size_t next = 0;
  // name goes both ways: it comes in as the text offered and leaves as the answer. The returned
  // function captures this, so the script has to outlive the loop that calls it.
  cFavoriteTreeBase::cAskName Ask() {
    return [this](std::u16string& name) {
      offered.push_back(name);
      if (next >= answers.size()) return false;
      name = answers[next++];
      return true;
    };
  }
  cFavoriteTreeBase::cRefuse Refuse() {
    return [this](cFavoriteTreeBase::Refusal why) { refusals.push_back(why); };
  }
};

TEST(FavoriteTree, NamesCompareWithAsciiFoldingOnly) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } cases[] = {
      {u"b", u"B", 0},          // folded alike
      {u"apple", u"Banana", -1},
      {u"Banana", u"apple", 1},
      {u"[x", u"Ax", -1},       // '[' lies between 'Z' and 'a': below 'a' once 'A' is folded
      {u"_", u"z", -1},
      {u"\u00C4", u"\u00E4", -1},  // only A-Z fold: A with diaeresis stays below its small form
      {u"ab", u"a", 1},
      {u"", u"a", -1},
      {u"Zeta", u"zeta", 0},
  };
  for (const Case& c : cases) {
    const int got = CompareFavoriteNames(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since only the sign of the comparison is expected. A
    // result of 7 gives 1 - 0 = 1.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << std::u16string(c.a).size() << " vs " << std::u16string(c.b).size();
  }
}

TEST(FavoriteTree, RebuildSortedIsStableAndKeepsTheLastSelectedEntry) {
  cSetFixture f({u"b", u"Cat", u"B", u"a", u"bee"});
  // With case folded the names are b, cat, b, a, bee. "bee" follows both b's because a longer name
  // comes after its own prefix.
  ASSERT_TRUE(f.tree.RebuildSorted());
  // "b" came before "B" in the set and folds alike: it stays first.
  EXPECT_EQ(f.tree.Texts(), (std::vector<std::u16string>{u"a", u"b", u"B", u"bee", u"Cat"}));

  // Two selected: the last one in row order is remembered, the other mark goes.
  f.tree.ItemNamed(u"b")->state |= Window::kItemSelected;
  f.tree.ItemNamed(u"Cat")->state |= Window::kItemSelected;
  ASSERT_TRUE(f.tree.RebuildSorted());
  EXPECT_EQ(f.tree.Selected(), std::vector<std::u16string>{u"Cat"});
  // The old items have been replaced by now, so the focus must be on the new "Cat" item and not on
  // the one that was marked.
  EXPECT_EQ(f.tree.focus, f.tree.ItemNamed(u"Cat"));
  // Every old item was handed to the host before it went.
  EXPECT_EQ(f.tree.removed.size(), 5u);

  cTestFavoriteTree unset;
  // Without a set there is nothing to build from, and the call says so instead of making an empty
  // tree.
  EXPECT_FALSE(unset.Rebuild());
}

TEST(FavoriteTree, SortKeepsSetOrderAmongEqualNamesInLongLists) {
  // Long enough that an unstable sort leaves insertion sort behind.
  cFavoriteSet set;
  auto& list = set.categories[cWideString()];
  for (int i = 0; i < 64; ++i) {
    auto entry = std::make_unique<::cFavoriteItem>();
    // The remainder picks the name: 0 gives "b", 1 gives "B", 2 gives "a". Over 64 entries that
    // makes 22, 21 and 21, so the folded group of b's has 43 members.
    entry->name = (i % 3 == 0) ? u"b" : (i % 3 == 1 ? u"B" : u"a");
    // Two digits with a leading zero, so the position in the set can be read back from fixed
    // places.
    entry->second.Format(u"%02d", i);
    list.push_back(std::move(entry));
  }
  cTestFavoriteTree tree;
  tree.SetFavoriteSet(&set);
  ASSERT_TRUE(tree.RebuildSorted());
  std::vector<int> aOrder, bOrder;
  for (const auto& child : tree.root.children) {
    // Undoes the format above: "07" gives 0 * 10 + 7 = 7.
    const int index = (child->secondText[0] - u'0') * 10 + (child->secondText[1] - u'0');
    (child->text == u"a" ? aOrder : bOrder).push_back(index);
  }
  ASSERT_EQ(aOrder.size() + bOrder.size(), 64u);
  EXPECT_TRUE(std::is_sorted(aOrder.begin(), aOrder.end()));
  // "b" and "B" share this list because they compare equal. In set order it begins 0, 1, 3, 4, 6;
  // a sort that split the two spellings or shuffled ties would break the rise.
  EXPECT_TRUE(std::is_sorted(bOrder.begin(), bOrder.end()));
  EXPECT_EQ(tree.root.children.front()->text, u"a");
}

TEST(FavoriteTree, RebuildWalksEveryCategoryInMapOrder) {
  cSetFixture f({u"one"});
  auto entry = std::make_unique<::cFavoriteItem>();
  entry->name = u"zero";
  // The empty name comes before "second" in the map, so "one" is expected ahead of "zero".
  f.set.categories[cWideString(u"second")].push_back(std::move(entry));
  ASSERT_TRUE(f.tree.Rebuild());
  EXPECT_EQ(f.tree.Texts(), (std::vector<std::u16string>{u"one", u"zero"}));
}

TEST(FavoriteTree, NameTestIsExact) {
  cSetFixture f({u"Pics", u"b"});
  f.tree.Rebuild();
  EXPECT_TRUE(f.tree.HasItemNamed(u"Pics"));
  // This test does not fold case as CompareFavoriteNames does: "Pics" and "pics" sort as equal,
  // yet both may stand in the tree.
  EXPECT_FALSE(f.tree.HasItemNamed(u"pics"));
  EXPECT_FALSE(f.tree.HasItemNamed(u"Pics "));
  EXPECT_FALSE(f.tree.HasItemNamed(u""));
}

TEST(FavoriteTree, RenameWritesTheEntryAndTheItem) {
  cSetFixture f({u"old", u"other"});
  f.tree.Rebuild();
  cTreeItem* item = f.tree.ItemNamed(u"old");
  // The set holds its entries by pointer, so this address stays good and shows that the entry is
  // changed in place, not replaced.
  const ::cFavoriteItem* entry = f.set.categories.begin()->second[0].get();
  ASSERT_TRUE(f.tree.RenameFavorite(item, u"new"));
  EXPECT_EQ(entry->name, u"new");
  EXPECT_EQ(item->text, u"new");
  EXPECT_EQ(item->measuredGeneration, 0u);  // measured again at the next layout
  EXPECT_TRUE(f.set.changed);

  // An item that is not one of the tree's is refused.
  f.set.changed = false;
  cFavoriteTreeItem stranger;
  // The stranger points at a real entry of the set, so a refusal can come only from the item not
  // being in the tree. Were the entry enough, "other" would be renamed.
  stranger.entry = f.set.categories.begin()->second[1].get();
  EXPECT_FALSE(f.tree.RenameFavorite(&stranger, u"x"));
  EXPECT_FALSE(f.tree.RenameFavorite(nullptr, u"x"));
  EXPECT_EQ(f.set.categories.begin()->second[1]->name, u"other");
  EXPECT_FALSE(f.set.changed);
}

TEST(FavoriteTree, RemoveTakesTheEntryOutOfTheFirstCategoryOnly) {
  cSetFixture f({u"a", u"b", u"c"});
  auto entry = std::make_unique<::cFavoriteItem>();
  entry->name = u"elsewhere";
  f.set.categories[cWideString(u"z")].push_back(std::move(entry));
  f.tree.Rebuild();

  cTreeItem* b = f.tree.ItemNamed(u"b");
  b->state |= Window::kItemSelected;
  f.tree.focus = b;
  // Emptied so that the list shows this removal alone.
  f.tree.removed.clear();
  ASSERT_TRUE(f.tree.RemoveFavorite(b));
  EXPECT_EQ(f.tree.Texts(), (std::vector<std::u16string>{u"a", u"c", u"elsewhere"}));
  // Compares addresses only, as b may no longer exist at this point.
  EXPECT_EQ(f.tree.removed, std::vector<cTreeItem*>{b});
  // The focus was on the removed item; left as it was, it would point at an item the tree no
  // longer has.
  EXPECT_EQ(f.tree.focus, nullptr);
  EXPECT_TRUE(f.tree.Selected().empty());
  ASSERT_EQ(f.set.categories.begin()->second.size(), 2u);
  EXPECT_TRUE(f.set.changed);

  // An entry of another category stays, and so does its item.
  f.set.changed = false;
  // "elsewhere" lives under "z", while removal looks only in the first category. Refusing must
  // also leave the row in place, or tree and set would disagree.
  EXPECT_FALSE(f.tree.RemoveFavorite(f.tree.ItemNamed(u"elsewhere")));
  EXPECT_EQ(f.tree.Texts().size(), 3u);
  EXPECT_FALSE(f.set.changed);
}

TEST(FavoriteTree, AddLoopRefusesUntilCancelledOrFree) {
  struct Case {
    const char* what;
    // When set, the target is already a favourite, so no name can help: both answers are met with
    // kSamePath and only the cancel ends the loop.
    bool sameTarget;
    std::vector<std::u16string> answers;
    std::vector<cFavoriteTreeBase::Refusal> refusals;
    bool added;
  } cases[] = {
      {"a free name is added at once", false, {u"Fresh"}, {}, true},
      {"the same target is refused until cancelled", true, {u"Fresh", u"Other"}, {cFavoriteTreeBase::kSamePath, cFavoriteTreeBase::kSamePath}, false},
      {"a taken name is refused, then another accepted", false, {u"Pics", u"pics"}, {cFavoriteTreeBase::kSameName}, true},
      {"cancel at once", false, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cSetFixture f({u"Pics"});
    f.tree.Rebuild();
    cScript script{c.answers};
    // For the third case: "Initial" is offered, the answer "Pics" is taken and refused, then
    // "pics" differs in case, counts as free and is added.
    const bool added = f.tree.RunAddFavorite(u"Initial", u"C:\\new", c.sameTarget, script.Ask(), script.Refuse());
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(script.refusals, c.refusals);
    EXPECT_EQ(script.offered.front(), u"Initial");
    EXPECT_EQ(f.set.categories.begin()->second.size(), c.added ? 2u : 1u);
    EXPECT_EQ(f.set.changed, c.added);
    if (c.added) {
      // A new entry goes to the end of the first category whatever its place in the tree. The
      // accepted name is the last answer, since the loop stops there.
      const auto& last = *f.set.categories.begin()->second.back();
      EXPECT_EQ(last.name, cWideString(c.answers.back().c_str()));
      EXPECT_EQ(last.second, u"C:\\new");
      EXPECT_EQ(f.tree.Texts().size(), 2u);
    }
  }
}

TEST(FavoriteTree, FirstAddMakesTheOnlyCategory) {
  cFavoriteSet set;
  cTestFavoriteTree tree;
  tree.SetFavoriteSet(&set);
  cScript script{{u"First"}};
  // The set has no category yet, so the add has to create the one with the empty name before it
  // can store the entry.
  ASSERT_TRUE(tree.RunAddFavorite(u"First", u"C:\\x", false, script.Ask(), script.Refuse()));
  ASSERT_EQ(set.categories.size(), 1u);
  EXPECT_EQ(set.categories.begin()->first, u"");
  EXPECT_EQ(tree.Texts(), std::vector<std::u16string>{u"First"});

  cTestFavoriteTree unset;
  cScript never{{u"x"}};
  EXPECT_FALSE(unset.RunAddFavorite(u"x", u"y", false, never.Ask(), never.Refuse()));
  // No question was asked: a tree without a set gives up before it calls the dialog.
  EXPECT_TRUE(never.offered.empty());
}

TEST(FavoriteTree, RenameLoopRefusesTakenNamesAndKeepsTheItemSelectedInOrder) {
  cSetFixture f({u"alpha", u"beta", u"gamma"});
  f.tree.RebuildSorted();
  cTreeItem* alpha = f.tree.ItemNamed(u"alpha");
  alpha->state |= Window::kItemSelected;
  // Its own name and another taken one are refused; then "zulu" is accepted.
  cScript script{{u"alpha", u"beta", u"zulu"}};
  ASSERT_TRUE(f.tree.RunRenameFavorite(alpha, script.Ask(), script.Refuse()));
  // The item being renamed is not left out of the name test, so confirming "alpha" unchanged
  // counts as a taken name.
  EXPECT_EQ(script.refusals, (std::vector<cFavoriteTreeBase::Refusal>{cFavoriteTreeBase::kSameName,
                                                                       cFavoriteTreeBase::kSameName}));
  EXPECT_EQ(script.offered.front(), u"alpha");
  // The renamed row moves from first to last, so the rename also sorts the tree again.
  EXPECT_EQ(f.tree.Texts(), (std::vector<std::u16string>{u"beta", u"gamma", u"zulu"}));
  EXPECT_EQ(f.tree.Selected(), std::vector<std::u16string>{u"zulu"});
  // Looked up by its new name and not through alpha, because sorting may have built new items.
  EXPECT_EQ(f.tree.focus, f.tree.ItemNamed(u"zulu"));

  // Cancel renames nothing.
  cScript cancel{{}};
  // Lowered first, so a change made by the cancelled rename would show.
  f.set.changed = false;
  EXPECT_FALSE(f.tree.RunRenameFavorite(f.tree.ItemNamed(u"beta"), cancel.Ask(), cancel.Refuse()));
  EXPECT_FALSE(f.set.changed);
}

}  // namespace
