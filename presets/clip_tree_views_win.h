#pragma once
// The clip library's folder trees: the user's clip folder ("Library\User\Clips" of the
// documents root, filled from the shipped "Library\Default\Clips" on first use) with its
// sub-folders, and the favourite clip folders of the clip favourite set. Both keep the
// shell tree's own context menu off, so right clicks reach the panel's menus.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "browser/shell_tree_view.h"
#include "presets/favorite_sets.h"
#include "presets/library.h"

// What the clip browser asks of the program; the program fills it at start-up, tests
// fill it with their own folders and recorders. Empty members do nothing.
struct cClipBrowseHooks {
  // The documents root and the program folder.
  std::function<cLibraryRoots()> libraryRoots;
  // The main window refreshes its command states.
  std::function<void()> updateCommandStates;
  // The tool panel remembers which of the two trees shows.
  std::function<void(bool favorites)> recordShownTree;
  // A message of the text table with the application key as caption over the main
  // window; the button that closed it. Empty: the message box of the foundation.
  std::function<std::int32_t(std::int32_t textId, std::uint32_t type)> messageBox;
};
cClipBrowseHooks& ClipBrowseHooks();

// The user's clip folder of the roots; empty without a documents root.
Container::cWideString ClipLibraryFolder(const cLibraryRoots& roots);
// The shipped clips of the roots' program folder.
Container::cWideString DefaultClipFolder(const cLibraryRoots& roots);

// The file-system path of a tree's item, also for the first-level items the clip trees
// hang below the desktop by their whole id list; false and empty when it has none.
bool FolderPathOf(cShellTreeView& tree, Window::cTreeWindow::cItem* item, Container::cWideString& out);

class cClipTreeView : public cShellTreeView {
 public:
  cClipTreeView();
  ~cClipTreeView() override;

  // One root, the user's clip folder; on first use the shipped clips are copied there.
  void FillRoot() override;
  // The current item's file-system path, else the first root's, else empty.
  Container::cWideString GetSelectedItemPath();
  // The folder last clicked (empty at first).
  const Container::cWideString& GetCurrentFolder() const { return m_currentFolder; }
  void OnFolderClicked();
  // The clip folder the last FillRoot showed.
  const Container::cWideString& GetClipFolder() const { return m_clipFolder; }

  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnAttach(std::uint32_t extraStyle) override;
  void OnDestroy() override;

  // Every clip tree with a window re-reads its folders and selects the folder (a clip
  // was just made there).
  static void SelectFolderInAll(const char16_t* folder);

 private:
  Container::cWideString m_currentFolder;
  Container::cWideString m_clipFolder;
};

class cClipFavoriteTreeView : public cShellTreeView {
 public:
  // A root: a shell item over a favourite's folder with the set's entry it shows.
  class cFavoriteRoot : public cShellTreeView::cShellItem {
   public:
    cFavoriteItem* entry = nullptr;  // owned by the set
  };

  cClipFavoriteTreeView();
  ~cClipFavoriteTreeView() override;

  // The shell tree's rebuild reads the set.
  void FillRoot() override { FillFavorites(); }
  // One root per entry of every category (map order, entry order), the selected entry
  // selected again; false without a set.
  bool FillFavorites();
  void AddFavoriteRoot(cFavoriteItem* entry);
  // FillFavorites, then the roots sorted by text (ASCII letters folded, stable).
  void RebuildSorted();
  // The entry of the item takes the name; the set is marked changed.
  void RenameFavorite(cItem* item, const Container::cWideString& name);
  // The entry leaves the set's first category; the item goes.
  void RemoveFavorite(cItem* item);
  // A root's folder is the path's folder.
  bool HasPath(const char16_t* path);
  // A root shows exactly this text.
  bool HasItemNamed(const Container::cWideString& name) const;
  cFavoriteItem* GetEntry(cItem* item) const;

  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;

  cClipFavoriteSet* favoriteSet = nullptr;  // not owned
};
