#pragma once
// What the favourites trees share (folders, typefaces, clip folders): a flat tree whose
// top-level items each stand for one entry of a favourite set (favorite_list.h),
// rebuilt from the set, sorted by name with ASCII-only case folding, and the name test,
// rename, removal and the add and rename question loops. Platform-free: it works on the
// tree's item model (tree_model.h); each tree window derives from it beside
// Window::cTreeWindow and makes its own kind of item. No tree class calls another's.
#include <cstdint>
#include <functional>
#include <string>

#include "browser/favorite_list.h"
#include "toolkit/controls/tree_model.h"

// A top-level item of a favourites tree. The entry belongs to the set.
class cFavoriteTreeItem : public Window::cTreeItem {
 public:
  ::cFavoriteItem* entry = nullptr;
};

// A-Z folded to a-z (nothing else folded), then unsigned UTF-16 order: <0, 0, >0.
int CompareFavoriteNames(const Container::cWideString& a, const Container::cWideString& b);

class cFavoriteTreeBase {
 public:
  // Why an add or a rename was refused (the message box's text id), or accepted.
  enum Refusal : std::int32_t { kAccepted = 0, kSamePath = 36887, kSameName = 36886 };
  // Asks for a name (the rename dialog); false when cancelled. `name` holds the name
  // to offer and receives the answer.
  using cAskName = std::function<bool(std::u16string& name)>;
  // Shows the refusal's message box.
  using cRefuse = std::function<void(Refusal)>;

  cFavoriteTreeBase() = default;
  cFavoriteTreeBase(const cFavoriteTreeBase&) = delete;
  cFavoriteTreeBase& operator=(const cFavoriteTreeBase&) = delete;
  virtual ~cFavoriteTreeBase() = default;

  // Not owned; null shows nothing.
  void SetFavoriteSet(cFavoriteList* set) { m_set = set; }
  cFavoriteList* GetFavoriteSet() const { return m_set; }

  // False without a set. Otherwise every item goes and one item per entry of every
  // category (map order, list order) is appended; the item of the entry that was last
  // selected before becomes the only selected one and the focus item.
  bool Rebuild();
  // Rebuild, then the stable sort by name.
  bool RebuildSorted();
  // Stable sort of the top-level items by their text (CompareFavoriteNames).
  void SortItems();

  // An item's text equals the name exactly (letter case counts).
  bool HasItemNamed(const Container::cWideString& name) const;
  // The entry's name and the item's text become the name; the set is marked changed.
  // False without a set holding a category, or for an item that is not one of the
  // tree's or has no entry.
  bool RenameFavorite(Window::cTreeItem* item, const Container::cWideString& name);
  // The item's entry is deleted from the set's first category (the set marked changed)
  // and the item from the tree; the focus item is cleared. False (nothing done) without
  // a set holding a category, or when the entry does not lie in that category.
  bool RemoveFavorite(Window::cTreeItem* item);

  // The last selected top-level item, else null.
  cFavoriteTreeItem* GetSelectedFavorite() const;
  // A top-level item's favourite side; null for anything else.
  cFavoriteTreeItem* AsFavorite(Window::cTreeItem* item) const;

  // The add question loop: asks with the initial name until the user cancels (false) or
  // gives a name that is free while `sameTarget` says the target is not in the tree yet
  // (the target is refused first, then the name). An accepted entry {name, second} is
  // appended to the set's first category (the category of the empty name is added when
  // the set has none), the set is marked changed and the tree rebuilt sorted. True when
  // an entry was added. Without a set nothing is asked.
  bool RunAddFavorite(const std::u16string& initialName, const Container::cWideString& second, bool sameTarget,
                      const cAskName& ask, const cRefuse& refuse);
  // The rename question loop over the item (the offered name is its entry's): a taken
  // name, the item's own included, is refused and asked again; an accepted one renames
  // and the tree is rebuilt sorted. True when renamed.
  bool RunRenameFavorite(Window::cTreeItem* item, const cAskName& ask, const cRefuse& refuse);

 protected:
  // The tree's hidden root, whose children are the favourites.
  virtual Window::cTreeItem& FavoriteRoot() = 0;
  const Window::cTreeItem& FavoriteRoot() const { return const_cast<cFavoriteTreeBase*>(this)->FavoriteRoot(); }
  // Told of every item before it goes (the tree window); may be null.
  virtual Window::cTreeItemHost* FavoriteHost() = 0;
  // A new item for the entry (text, images, second text, the entry set).
  virtual cFavoriteTreeItem* MakeFavoriteItem(::cFavoriteItem& entry) = 0;
  // The focus item becomes the item (null clears it).
  virtual void SetFavoriteFocus(Window::cTreeItem* item) = 0;
  // The items changed: relayout and repaint.
  virtual void FavoritesChanged() {}

  cFavoriteList* m_set = nullptr;
};
