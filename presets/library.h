#pragma once
// The preset libraries kept in the text data language (".asl"): a map from category
// name to a list of items, read from disk all at once and written back when changed.
//
// A library stores in one of two modes:
// - folder mode (kFolder): every category is a sub-folder of the user folder under the
//   documents root, holding "<category>.asl" and the pictures the set keeps beside it;
// - single-file mode (kSingleFile): one file directly in the documents root, read into
//   one category with the empty name (the favourite sets).
// Any other mode finds and writes nothing.
//
// cLibrary holds what every library shares; cItemLibrary<T> adds the typed category
// map and the per-kind reader and writer. The preset dialogs reach into `categories`
// directly: look a category up by name, append to its list, then set `changed`.
//
// Folder-mode categories are read from and written to the same place, under the
// documents root, so that a reload shows what was just saved. The shipped presets under
// the program folder are read only, when the user folder is missing.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/wide_string.h"

// The three folders a library works in; the owner fills them before LoadAll. Tests
// hand in temporary folders.
struct cLibraryRoots {
  Container::cWideString documents;  // the product's folder in the user's documents (portable: program folder)
  Container::cWideString appData;    // the data folder (portable: program folder)
  Container::cWideString program;    // the executable's folder
};

// Category names ordered by unsigned UTF-16 units, the empty name first.
struct cCategoryNameLess {
  bool operator()(const Container::cWideString& a, const Container::cWideString& b) const { return a.Less(b); }
};

class cLibrary {
 public:
  enum StorageMode : std::int32_t { kSingleFile = 0, kFolder = 1 };

  cLibrary() = default;
  cLibrary(const cLibrary&) = delete;
  cLibrary& operator=(const cLibrary&) = delete;
  virtual ~cLibrary() = default;

  // Empties the library and reads it again. Folder mode: every sub-folder of the user
  // folder is a category (its file missing or unreadable: an empty category); when the
  // user folder does not exist the default folder of the program is read instead and
  // the library is marked changed, so that the next save makes the defaults the user's.
  // Single-file mode: the file, when present, becomes the category with the empty
  // name; a file that does not parse is first kept as "<file>.bak" and what was read
  // before the damage is loaded and marked changed.
  void LoadAll();
  // Writes every category when the library is marked changed and holds one. A
  // category whose file could not be read whole is not written back unless its item
  // list changed since loading (MarkCategoryChanged for a change inside an item), so a
  // damaged file is never replaced by what little was read of it. Files are replaced
  // atomically. False when a file could not be written: the library stays marked
  // changed and GetFailedPath names the first such file.
  bool SaveChanged();
  // Inserts an empty category; a name already present keeps its items.
  void AddCategory(const Container::cWideString& name);
  // Reads one file into a new list under the name (a present name keeps its items).
  // False when the file could not be read whole.
  bool LoadCategory(const Container::cWideString& name, const Container::cWideString& path);
  // Frees every item and removes every category.
  virtual void RemoveAllCategories() = 0;
  // Tells the library that items of a category changed in place, so that a category
  // read from a damaged file is written back.
  void MarkCategoryChanged(const Container::cWideString& name);

  // Folder mode "<documents>\<user folder>\*.*"; single-file mode
  // "<documents>\<user folder><file name>"; empty in any other mode.
  Container::cWideString GetFolderPattern() const;
  // "<documents>\<user folder>\": the folder below which item files may be deleted.
  Container::cWideString GetItemFolder() const;
  // The folder of one category, "<documents>\<user folder>\<name>".
  Container::cWideString GetCategoryFolder(const Container::cWideString& name) const;
  // The path itself when no file there can be opened, else "<folder>\<title>_<n>.<ext>"
  // for the first n from 1 that is free (a path without extension ends "_<n>.").
  static Container::cWideString MakeUniqueFileName(const Container::cWideString& path);

  // The file the last SaveChanged could not write; empty after a full save.
  const Container::cWideString& GetFailedPath() const { return m_failedPath; }

  bool changed = false;
  std::int32_t storageMode = kFolder;
  Container::cWideString defaultFolder;  // relative to the program folder, e.g. "Library\Default\Brushes"
  Container::cWideString userFolder;     // relative to the documents root, e.g. "Library\User\Brushes"
  Container::cWideString fileName;       // single-file mode, e.g. "Favorites.asl"
  cLibraryRoots roots;

 protected:
  // The typed side of the map, for the algorithms above.
  virtual bool HasCategory(const Container::cWideString& name) const = 0;
  virtual std::size_t CategoryCount() const = 0;
  virtual std::vector<Container::cWideString> CategoryNames() const = 0;
  // Inserts an empty list unless present.
  virtual void InsertEmptyCategory(const Container::cWideString& name) = 0;
  // Reads the file into a new list inserted under the name (a present name keeps its
  // own list and the new one is freed). False when the file was not read whole.
  virtual bool ReadCategoryFile(const Container::cWideString& name, const Container::cWideString& path) = 0;
  virtual bool WriteCategoryFile(const Container::cWideString& name, const Container::cWideString& path) = 0;
  // The identities of a category's items, to see whether the list changed.
  virtual std::vector<const void*> ItemKeys(const Container::cWideString& name) const = 0;
  // Forgets what LoadAll remembered about the categories.
  void ForgetReadState() { m_damaged.clear(); }

 private:
  // Categories whose file could not be read whole, with their items as read.
  struct cDamaged {
    std::vector<const void*> items;
    bool changedInPlace = false;
  };
  void ReadCategory(const Container::cWideString& name, const Container::cWideString& path);
  bool IsWritable(const Container::cWideString& name) const;

  std::map<Container::cWideString, cDamaged, cCategoryNameLess> m_damaged;
  Container::cWideString m_failedPath;
};

// A library of items of type T, owned by the library.
template <class T>
class cItemLibrary : public cLibrary {
 public:
  using cItem = T;
  using cItemList = std::vector<std::unique_ptr<T>>;
  using cCategoryMap = std::map<Container::cWideString, cItemList, cCategoryNameLess>;

  ~cItemLibrary() override { categories.clear(); }

  void RemoveAllCategories() override {
    for (auto& entry : categories) DeleteCategoryItems(entry.second);
    categories.clear();
    ForgetReadState();
  }
  // DeleteItem for every item in order, then empties the list.
  void DeleteCategoryItems(cItemList& list) {
    while (!list.empty()) DeleteItem(list, list.front().get());
  }
  // Removes the item from the list and frees it (no file is touched).
  virtual void DeleteItem(cItemList& list, const T* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == item) {
        list.erase(it);
        return;
      }
  }
  // Deletes the files only this item uses (its picture), before the dialog deletes the
  // item. Only files lying inside the category's folder are touched. The base does nothing.
  virtual void DeleteItemFiles(const Container::cWideString& category, const cItemList& list, const T& item) {
    (void)category;
    (void)list;
    (void)item;
  }
  // Appends the items of a category file; false when the file cannot be read or does
  // not parse (the items read before the damage are appended all the same).
  virtual bool Load(cItemList& list, const Container::cWideString& path) = 0;
  // Writes the category file (replacing it atomically); false when it was not written.
  // Writers may place item pictures beside it and point the items at them.
  virtual bool Save(cItemList& list, const Container::cWideString& path) = 0;

  cCategoryMap categories;

 protected:
  bool HasCategory(const Container::cWideString& name) const override { return categories.count(name) != 0; }
  std::size_t CategoryCount() const override { return categories.size(); }
  std::vector<Container::cWideString> CategoryNames() const override {
    std::vector<Container::cWideString> names;
    for (const auto& entry : categories) names.push_back(entry.first);
    return names;
  }
  void InsertEmptyCategory(const Container::cWideString& name) override { categories.try_emplace(name); }
  bool ReadCategoryFile(const Container::cWideString& name, const Container::cWideString& path) override {
    cItemList list;
    const bool whole = Load(list, path);
    auto [it, inserted] = categories.try_emplace(name);
    if (inserted) it->second = std::move(list);
    return whole;
  }
  bool WriteCategoryFile(const Container::cWideString& name, const Container::cWideString& path) override {
    auto it = categories.find(name);
    return it == categories.end() || Save(it->second, path);
  }
  std::vector<const void*> ItemKeys(const Container::cWideString& name) const override {
    std::vector<const void*> keys;
    auto it = categories.find(name);
    if (it != categories.end())
      for (const auto& item : it->second) keys.push_back(item.get());
    return keys;
  }
};

// ---- file names and paths of item pictures

// A name made safe as one file name: the characters a file name cannot hold
// (\ / : * ? " < > | and control characters) become '_', and a name of dots only
// ("." or "..") becomes "_".
Container::cWideString SafeFileName(const Container::cWideString& name);
// The path with '/' read as '\', repeated separators and "." components dropped and ".."
// components resolved; false when a ".." climbs above the path's first component.
bool NormalizePath(Container::cWideString& out, const Container::cWideString& path);
// Whether the path, normalized, lies strictly inside the folder (ASCII letters folded).
bool IsPathInsideFolder(const Container::cWideString& path, const Container::cWideString& folder);
// The stored relative path of an item file joined to the category folder; false (out
// emptied) when it is empty, names a drive or a network share, or resolves outside the
// folder: a shared category file can point at nothing but its own folder.
bool ResolveItemPath(Container::cWideString& out, const Container::cWideString& folder,
                     const Container::cWideString& stored);
// "<a>\<b>" without doubling a separator at the end of a.
Container::cWideString JoinPath(const Container::cWideString& a, const Container::cWideString& b);
// ASCII letters folded.
bool SamePath(const Container::cWideString& a, const Container::cWideString& b);

// Copies a file to a path where no file exists yet; false when the source cannot be
// read, the target exists or the copy cannot be written (nothing is left half written).
bool CopyPresetFile(const Container::cWideString& from, const Container::cWideString& to);
// Deletes one file (presets/library_files_*.cpp).
bool DeletePresetFile(const Container::cWideString& path);
