#pragma once
// The clip browser's tree panel: a Folder / Favorite tab strip over the clip folder tree
// and the favourite clip folder tree. Attached clip lists follow whichever tree shows;
// right clicks offer Add Favorite on the folder tree and Rename / Delete Favorite on the
// favourites. The tool panel's clip panel and the browser's clip picker hold one each.
#include <windows.h>

#include <cstdint>

#include "presets/clip_tree_views_win.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/dialog.h"

class cShellListView;

class cClipBrowseTreePanel : public Window::cDialog {
 public:
  // Window ids of the children.
  static constexpr std::int32_t kClipTreeId = 40989;
  static constexpr std::int32_t kFavoriteTreeId = 40988;

  cClipBrowseTreePanel();
  ~cClipBrowseTreePanel() override;

  // The panel as a visible child dialog built in memory over the rectangle (template
  // IDD_BROWSE_CLIP); false when no window was made.
  bool Create(Window::cWindow* parent, const cRect& rect);

  // The list shows the folder of the tree that shows; both trees refresh it.
  void AttachListView(cShellListView* list);
  // Forgets the list (before it goes).
  void DetachListView(cShellListView* list);
  // The main frame's clip favourite set (not owned); the favourites tree reads it.
  void SetFavoriteSet(cClipFavoriteSet* set);
  cClipFavoriteSet* GetFavoriteSet() const { return m_favoriteSet; }

  void AddFavorite();
  void RenameFavorite();
  void DeleteFavorite();
  void ShowFavorites();
  void ShowClipTree();
  bool IsShowingFavorites() const;

  // The folder of the tree that shows: the clip tree's current folder (its selected or
  // root folder before any click), the favourites tree's selected folder.
  Container::cWideString GetCurrentFolder();

  cClipTreeView& GetClipTree() { return m_clipTree; }
  cClipFavoriteTreeView& GetFavoriteTree() { return m_favoriteTree; }
  Window::cTabWindow& GetTabs() { return m_tabs; }

  bool OnInitDialog() override;
  void RecalcLayout() override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  void OnDestroy() override;

 private:
  void UpdateCommandStates();
  std::int32_t Message(std::int32_t textId, std::uint32_t type);

  Window::cTabWindow m_tabs;
  cClipTreeView m_clipTree;
  cClipFavoriteTreeView m_favoriteTree;
  cClipFavoriteSet* m_favoriteSet = nullptr;
};
