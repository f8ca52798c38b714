/*
 * Keeps favourites as documents holding one list of two-string nodes. The constructors differ only
 * in file name, list key and second key, so the same Load and Save serve folders, fonts and clips.
 * cFavoriteSets drives the three together and must give each its roots before loading it.
 */
#include "presets/favorite_sets.h"

#include "foundation/asl.h"
#include "presets/asl_keys.h"
#include "presets/preset_sets.h"

using Container::cWideString;
using Node = AS::cLanguage::cNode;

cFavoriteSet::cFavoriteSet() : cFavoriteSet(u"Favorites.asl", u"Favorites", u"Path") {}

// The keys are kept as pointers, not copied, so they must outlive the set; the constructors here
// pass string literals.
cFavoriteSet::cFavoriteSet(const char16_t* file, const char16_t* listKey, const char16_t* secondKey)
    : m_listKey(listKey), m_secondKey(secondKey) {
  storageMode = kSingleFile;
  fileName = file;
}

cFavoriteSet::~cFavoriteSet() { RemoveAllCategories(); }

bool cFavoriteSet::Load(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  const bool whole = PresetFile::Read(document, path);
  // Gives up only when the read failed without a parse error. After a parse error the entries that
  // can still be found are loaded, though the result stays false.
  if (!whole && !document.HasError()) return false;
  if (const Node* items = PresetFile::List(document, m_listKey))
    for (std::size_t i = 0; i < items->GetChildCount(); ++i) {
      const cAslKeys keys(items->GetChild(i));
      auto item = std::make_unique<cFavoriteItem>();
      keys.String(u"Name", item->name);
      keys.String(m_secondKey, item->second);
      list.push_back(std::move(item));
    }
  return whole;
}

bool cFavoriteSet::Save(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  Node& items = PresetFile::Begin(document, path, m_listKey);
  for (const auto& item : list) {
    Node& node = *items.AddChild();
    AslWrite::String(node, u"Name", item->name);
    AslWrite::String(node, m_secondKey, item->second);
  }
  return document.Save(path.c_str());
}

std::vector<cFavoriteSet::cEntryList*> cFavoriteSet::EntryLists() {
  std::vector<cEntryList*> lists;
  for (auto& [name, list] : categories) lists.push_back(&list);
  return lists;
}

// With add, an empty map gains the category of the empty name; `changed` is left to the caller.
cFavoriteSet::cEntryList* cFavoriteSet::FirstEntryList(bool add) {
  if (categories.empty()) {
    if (!add) return nullptr;
    categories.try_emplace(cWideString());
  }
  return &categories.begin()->second;
}

cFontFavoriteSet::cFontFavoriteSet() : cFavoriteSet(u"FontFavorites.asl", u"FontFavorites", u"Typeface") {}

cClipFavoriteSet::cClipFavoriteSet() : cFavoriteSet(u"ClipFavorites.asl", u"ClipFavorites", u"Path") {}

void cFavoriteSets::LoadAll(const cLibraryRoots& roots) {
  for (cFavoriteSet* set : {static_cast<cFavoriteSet*>(&folders), static_cast<cFavoriteSet*>(&fonts),
                            static_cast<cFavoriteSet*>(&clips)}) {
    set->roots = roots;
    set->LoadAll();
  }
}

std::vector<cWideString> cFavoriteSets::SaveChanged() {
  std::vector<cWideString> failed;
  for (cFavoriteSet* set : {static_cast<cFavoriteSet*>(&folders), static_cast<cFavoriteSet*>(&fonts),
                            static_cast<cFavoriteSet*>(&clips)})
    if (!set->SaveChanged()) failed.push_back(set->GetFailedPath());
  return failed;
}
