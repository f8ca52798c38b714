/*
 * Keeps a flat tree of favourites in step with the set that owns the entries. Items point at
 * entries without owning them, so a change goes to the set first and the tree then follows, by an
 * edit of the one item or by a full Rebuild. The two question loops check the answer, change the
 * set and finish with RebuildSorted, which replaces the item objects; item pointers taken before
 * it are dead afterwards.
 */
#include "browser/favorite_tree.h"

#include <algorithm>
#include <string_view>

using Container::cWideString;
using Window::cTreeItem;

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

}  // namespace

// Folding comes before comparing, which also moves the signs between Z and a: "_" (0x5F) sorts
// before "B", since B is compared as b (0x62). When one name is the start of the other the shorter
// goes first, so "abc" against "ABCD" gives -1.
int CompareFavoriteNames(const cWideString& wa, const cWideString& wb) {
  const std::u16string_view a = wa.View(), b = wb.View();
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAscii(a[i]);
    const char16_t y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Searches by address and does not look inside the item until it is found among the root's
// children, which makes the cast valid. A nested item or one of another tree gives null.
cFavoriteTreeItem* cFavoriteTreeBase::AsFavorite(cTreeItem* item) const {
  if (!item) return nullptr;
  for (const auto& child : FavoriteRoot().children)
    if (child.get() == item) return static_cast<cFavoriteTreeItem*>(item);
  return nullptr;
}

cFavoriteTreeItem* cFavoriteTreeBase::GetSelectedFavorite() const {
  const auto& children = FavoriteRoot().children;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->IsSelected()) return static_cast<cFavoriteTreeItem*>(it->get());
  return nullptr;
}

bool cFavoriteTreeBase::Rebuild() {
  if (!m_set) return false;
  const cFavoriteTreeItem* selected = GetSelectedFavorite();
  // The entry is remembered, not the item, because the items are deleted below while the entries
  // live on in the set. It is only compared as a pointer.
  const ::cFavoriteItem* remembered = selected ? selected->entry : nullptr;
  // Cleared before the items go, so the focus never points at a deleted one.
  SetFavoriteFocus(nullptr);
  FavoriteRoot().DeleteChildren(FavoriteHost());
  cTreeItem* reselect = nullptr;
  for (cFavoriteList::cEntryList* list : m_set->EntryLists())
    for (auto& entry : *list) {
      cFavoriteTreeItem* item = MakeFavoriteItem(*entry);
      item->entry = entry.get();
      FavoriteRoot().AppendChild(item);
      if (entry.get() == remembered) reselect = item;
    }
  if (reselect) {
    reselect->state |= Window::kItemSelected;
    SetFavoriteFocus(reselect);
  }
  FavoritesChanged();
  return true;
}

void cFavoriteTreeBase::SortItems() {
  auto& children = FavoriteRoot().children;
  // Names that differ only in ASCII case compare equal, and the stable sort leaves them in the
  // set's order. Only the tree's items move; the set keeps its own order.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return CompareFavoriteNames(a->text, b->text) < 0; });
  FavoritesChanged();
}

bool cFavoriteTreeBase::RebuildSorted() {
  if (!Rebuild()) return false;
  SortItems();
  return true;
}

bool cFavoriteTreeBase::HasItemNamed(const cWideString& name) const {
  for (const auto& child : FavoriteRoot().children)
    if (child->text == name) return true;
  return false;
}

bool cFavoriteTreeBase::RenameFavorite(cTreeItem* item, const cWideString& name) {
  cFavoriteTreeItem* favorite = AsFavorite(item);
  if (!m_set || !m_set->FirstEntryList(false) || !favorite || !favorite->entry) return false;
  favorite->entry->name = name;
  favorite->SetText(name.c_str());
  m_set->MarkChanged();
  FavoritesChanged();
  return true;
}

bool cFavoriteTreeBase::RemoveFavorite(cTreeItem* item) {
  cFavoriteTreeItem* favorite = AsFavorite(item);
  cFavoriteList::cEntryList* first = m_set ? m_set->FirstEntryList(false) : nullptr;
  if (!first || !favorite || !favorite->entry) return false;
  auto& list = *first;
  // Matched by address, so an entry of another category with the same name does not count.
  const bool inFirst =
      std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.get() == favorite->entry; });
  if (!inFirst) return false;
  // This frees the entry, so favorite->entry must not be read in the steps below.
  m_set->DeleteEntry(list, favorite->entry);
  m_set->MarkChanged();
  SetFavoriteFocus(nullptr);
  cTreeItem& root = FavoriteRoot();
  if (Window::cTreeItemHost* host = FavoriteHost()) host->ItemRemoving(favorite);
  favorite->DeleteChildren(FavoriteHost());
  for (auto it = root.children.begin(); it != root.children.end(); ++it)
    if (it->get() == favorite) {
      // Destroys the item and invalidates the iterator, hence the break.
      root.children.erase(it);
      break;
    }
  FavoritesChanged();
  return true;
}

bool cFavoriteTreeBase::RunAddFavorite(const std::u16string& initialName, const cWideString& second, bool sameTarget,
                                       const cAskName& ask, const cRefuse& refuse) {
  if (!m_set) return false;
  // Lives across the rounds, so a refused answer is what the next question offers.
  std::u16string name = initialName;
  for (;;) {
    if (!ask(name)) return false;
    const cWideString wide(name.c_str());
    if (sameTarget) {
      refuse(kSamePath);
      continue;
    }
    if (HasItemNamed(wide)) {
      refuse(kSameName);
      continue;
    }
    auto entry = std::make_unique<::cFavoriteItem>();
    entry->name = wide;
    entry->second = second;
    // The list holds pointers, so its growth does not move the entries that existing items point
    // at.
    m_set->FirstEntryList(true)->push_back(std::move(entry));
    m_set->MarkChanged();
    RebuildSorted();
    return true;
  }
}

bool cFavoriteTreeBase::RunRenameFavorite(cTreeItem* item, const cAskName& ask, const cRefuse& refuse) {
  cFavoriteTreeItem* favorite = AsFavorite(item);
  if (!m_set || !favorite || !favorite->entry) return false;
  std::u16string name(favorite->entry->name.c_str());
  for (;;) {
    if (!ask(name)) return false;
    const cWideString wide(name.c_str());
    if (HasItemNamed(wide)) {
      refuse(kSameName);
      continue;
    }
    if (!RenameFavorite(favorite, wide)) return false;
    RebuildSorted();
    return true;
  }
}
