#pragma once
// The file browser's tree panel: a Folder / Favorite tab strip over the folder tree and
// the favourites tree. The favourite operations (add the folder selected in the folder
// tree, rename, delete, switching between the two trees, the command states of 113,
// 1069, 1167, 1180, 1181 and choosing a favourite) live in
// file_browse_tree_panel_favorites_win.cpp; the creation, tabs, layout, folder-tree verbs
// and notifications in file_browse_tree_panel_win.cpp.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "browser/favorite_tree_view.h"
#include "browser/shell_tree_view.h"
#include "raster/picture_list.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/dialog.h"
#include "resources/resource_ids.h"

class cFavoriteList;

class cFileBrowseTreePanel : public Window::cDialog {
 public:
  static constexpr std::uint32_t kTabId = IDC_TAB;
  static constexpr std::uint32_t kFolderTreeId = IDC_FILE_TREE;
  static constexpr std::uint32_t kFavoriteTreeId = IDC_FILE_FAVORITE_TREE;

  cFileBrowseTreePanel();
  ~cFileBrowseTreePanel() override;

  // --- creation and routing (file_browse_tree_panel_win.cpp) ---
  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnDestroy() override;

  // --- favourites (file_browse_tree_panel_favorites_win.cpp) ---
  // The favourites tree takes the set and is rebuilt sorted; the first time its layout
  // and scroll range are computed. The main window calls it when it builds the panels.
  void SetFavoriteSet(cFavoriteList* set);
  // 1180: the favourites tree shown (without activation), the folder tree hidden, the
  // favourites rebuilt sorted.
  void ShowFavorites();
  // 1181: the reverse.
  void ShowFolderTree();
  // 113: the folder selected in the folder tree, asked a name for, becomes a favourite.
  void AddFavorite();
  // 1167: the selected favourite gets another name.
  void RenameFavorite();
  // 1069: the selected favourite goes, without a question.
  void DeleteFavorite();
  // 113, 1069, 1167, 1180 and 1181 with code 0; false for anything else.
  bool OnFavoriteCommand(std::uint32_t id, std::uint32_t code);
  // The states of the same five; false for any other command.
  bool OnUpdateFavoriteControl(Window::cControlModifier* modifier);
  // The favourites tree's selection change (3): a selected favourite with an id list
  // makes the folder tree select it. True when the notification was the favourites
  // tree's selection change.
  bool OnFavoriteNotify(tagNMHDR* header, Window::LResult* result);
  // The main window refreshes its command states.
  static void RefreshMainCommandStates();

  cShellTreeView& GetFolderTree() { return *folderTree; }
  cFavoriteTreeView& GetFavoriteTree() { return favoriteTree; }

  Window::cTabWindow tabs;
  // Made before the window (a browse tree can take its place before OnInitDialog).
  std::unique_ptr<cShellTreeView> folderTree;
  cFavoriteTreeView favoriteTree;
  static constexpr int kTabIconsBitmap = 187;
  // The Folder and Favorite tab icons from bitmap 187.
  Painter::cPictureList tabIcons;

 private:
  bool m_favoriteLayoutDone = false;
};
