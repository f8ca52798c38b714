#pragma once
// The user's favourites: folders of the file browser, typefaces of the font browser and
// clip folders of the clip browser. Each set is a single-file library in the documents
// root ("Favorites.asl", "FontFavorites.asl", "ClipFavorites.asl") with one category of
// the empty name; an item is two strings.
//
// To add a favourite: AddCategory(u"") when the set has no category, append the item to
// the first category's list and set `changed`. Whatever else changes the list sets
// `changed` too: only a changed set is written.
#include "browser/favorite_list.h"
#include "presets/library.h"

// Favourite folders: "Favorites.asl", list key "Favorites", keys "Name" and "Path".
class cFavoriteSet : public cItemLibrary<cFavoriteItem>, public cFavoriteList {
 public:
  cFavoriteSet();
  ~cFavoriteSet() override;
  // False when the file cannot be read or does not parse; a key missing or not a string
  // leaves that string empty.
  bool Load(cItemList& list, const Container::cWideString& path) override;
  bool Save(cItemList& list, const Container::cWideString& path) override;

  // The favourites tree's side: the category map, DeleteItem and `changed`.
  std::vector<cEntryList*> EntryLists() override;
  cEntryList* FirstEntryList(bool add) override;
  void DeleteEntry(cEntryList& list, const cFavoriteItem* entry) override { DeleteItem(list, entry); }
  void MarkChanged() override { changed = true; }

  const char16_t* GetListKey() const { return m_listKey; }
  const char16_t* GetSecondKey() const { return m_secondKey; }

 protected:
  cFavoriteSet(const char16_t* file, const char16_t* listKey, const char16_t* secondKey);

 private:
  const char16_t* m_listKey;
  const char16_t* m_secondKey;
};

// Favourite typefaces: "FontFavorites.asl", list key "FontFavorites", keys "Name" and "Typeface".
class cFontFavoriteSet : public cFavoriteSet {
 public:
  cFontFavoriteSet();
};

// Favourite clip folders: "ClipFavorites.asl", list key "ClipFavorites", keys "Name" and "Path".
class cClipFavoriteSet : public cFavoriteSet {
 public:
  cClipFavoriteSet();
};

// The three sets the main window keeps for its whole life.
class cFavoriteSets {
 public:
  // Sets the roots of the three sets and loads them.
  void LoadAll(const cLibraryRoots& roots);
  // Saves the changed sets; the paths of the files that could not be written (those
  // sets stay marked changed).
  std::vector<Container::cWideString> SaveChanged();

  cFavoriteSet folders;
  cFontFavoriteSet fonts;
  cClipFavoriteSet clips;
};
