#pragma once
// A favourite entry and what a favourites tree (favorite_tree.h) needs of the set that
// owns the entries. The sets are preset libraries (presets/favorite_sets.h), a layer above
// the browser; they answer this interface so that the browser includes nothing of theirs.
#include <memory>
#include <vector>

#include "foundation/wide_string.h"

struct cFavoriteItem {
  Container::cWideString name;    // "Name": the display name
  Container::cWideString second;  // "Path" (folders, clip folders) or "Typeface" (fonts)
};

class cFavoriteList {
 public:
  using cEntryList = std::vector<std::unique_ptr<cFavoriteItem>>;

  // Every category's list, in category order.
  virtual std::vector<cEntryList*> EntryLists() = 0;
  // The first category's list; null when the set has no category, unless `add`, which
  // first adds the category of the empty name.
  virtual cEntryList* FirstEntryList(bool add) = 0;
  // Removes the entry from the list and frees it.
  virtual void DeleteEntry(cEntryList& list, const cFavoriteItem* entry) = 0;
  // Only a changed set is written.
  virtual void MarkChanged() = 0;

 protected:
  ~cFavoriteList() = default;
};
