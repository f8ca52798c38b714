#pragma once
// The file browser's favourite folders: a flat tree, one item per entry of the folder
// favourites set ("Favorites.asl"), each with the folder's small shell icons. Choosing
// one makes the folder tree show that folder (the tree panel does it, from the item's
// id list). An entry whose folder no longer parses shows its path and has no id list.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "browser/favorite_tree.h"
#include "browser/shell_item.h"
#include "toolkit/controls/tree_window.h"

class cBrowseListView;

class cFavoriteTreeView : public Window::cTreeWindow, public cFavoriteTreeBase {
 public:
  // One favourite folder. Owns its absolute id list (null when the path does not parse).
  class cFavoriteItem : public cFavoriteTreeItem {
   public:
    ~cFavoriteItem() override { ShellPidlFree(idList); }
    ItemIdList* idList = nullptr;
  };

  cFavoriteTreeView();
  ~cFavoriteTreeView() override;

  // A new item for the record, appended at the root; the tree repaints.
  cFavoriteItem* AddItem(::cFavoriteItem& record);
  // The path parses to an id list the shell finds equal to some item's; false when it
  // does not parse.
  bool HasPath(const char16_t* path);
  // The selected favourite's item, or null.
  cFavoriteItem* GetSelectedItem() const { return static_cast<cFavoriteItem*>(GetSelectedFavorite()); }

  // --- overridden slots ---
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  // Rename, delete, refresh and (with files on the clipboard) paste, for the selected
  // favourite; the chosen command goes to the main window.
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;

  // The list the tree panel attached (not owned).
  cBrowseListView* listView = nullptr;

 protected:
  Window::cTreeItem& FavoriteRoot() override { return m_root; }
  Window::cTreeItemHost* FavoriteHost() override { return this; }
  cFavoriteTreeItem* MakeFavoriteItem(::cFavoriteItem& entry) override;
  void SetFavoriteFocus(Window::cTreeItem* item) override { m_focus = item; }
  void FavoritesChanged() override;
};

// The message box of a refused favourite (the application's name as caption, OK, the
// main window as owner). Tests set the hook to record it instead.
void ShowFavoriteRefusal(cFavoriteTreeBase::Refusal why);
std::function<void(cFavoriteTreeBase::Refusal)>& FavoriteRefusalHook();
