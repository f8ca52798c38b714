/*
 * Carries out the favourite operations of the tree panel and works out when their commands are
 * enabled. Commands arrive through OnFavoriteCommand, state queries through
 * OnUpdateFavoriteControl and the favourites tree's selection changes through OnFavoriteNotify,
 * which moves the folder tree to the chosen folder. Both trees occupy the same area, so showing
 * one hides the other and brings the tab strip into step. Adding and renaming leave the work to
 * the favourites tree and supply it with a callback that asks for the name.
 */
#include <windows.h>

#include "browser/file_browse_tree_panel.h"

#include "dialogs/rename_confirm_dialog.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"

namespace {

// Reads the window's own visible bit, which stays set while a parent is hidden; IsWindowVisible
// would report both trees as hidden then.
bool IsShown(const Window::cWindow& window) {
  return window.GetHandle() && (GetWindowLongW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

void cFileBrowseTreePanel::RefreshMainCommandStates() {
  if (!Application::g_app) return;
  if (Window::cWindow* main = Application::g_app->GetMainWindow()) main->UpdateControlStates(main);
}

void cFileBrowseTreePanel::SetFavoriteSet(cFavoriteList* set) {
  favoriteTree.SetFavoriteSet(set);
  favoriteTree.RebuildSorted();
  // The flag is set only once the tree has a window, so a call made before that leaves the first
  // layout to a later call.
  if (!m_favoriteLayoutDone && favoriteTree.GetHandle()) {
    favoriteTree.RecalcLayout();
    m_favoriteLayoutDone = true;
  }
  if (favoriteTree.GetHandle()) InvalidateRect(favoriteTree.GetHandle(), nullptr, FALSE);
}

void cFileBrowseTreePanel::ShowFavorites() {
  favoriteTree.Show(true);
  if (folderTree) folderTree->Show(false);
  favoriteTree.RebuildSorted();
  // After a click the strip already stands on tab 1 and is left alone; after a command it still
  // stands on tab 0 and is moved here.
  if (tabs.GetHandle() && tabs.GetCurSel() != 1) tabs.SetCurrentQuietly(1);
  RefreshMainCommandStates();
}

void cFileBrowseTreePanel::ShowFolderTree() {
  favoriteTree.Show(false);
  if (folderTree) folderTree->Show(true);
  if (tabs.GetHandle() && tabs.GetCurSel() != 0) tabs.SetCurrentQuietly(0);
  RefreshMainCommandStates();
}

void cFileBrowseTreePanel::AddFavorite() {
  if (!folderTree) return;
  Window::cTreeItem* selected = folderTree->GetFocusItem();
  Container::cWideString path;
  // An item without a path cannot become a favourite, so no name is asked for.
  if (!selected || !folderTree->GetSelectedPath(path) || path.IsEmpty()) return;
  // A folder already among the favourites is not turned away here; the finding is passed on to
  // RunAddFavorite.
  const bool samePath = favoriteTree.HasPath(path.c_str());
  favoriteTree.RunAddFavorite(
      std::u16string(selected->text.c_str()), path, samePath,
      [this](std::u16string& name) {
        // The name goes in as the proposal and comes back as the answer. A cancelled dialog
        // returns false and leaves it unchanged.
        cRenameConfirmDialog dialog(IDD_TOOL_FAVORITE, IDS_FAVORITE_ADD_NAME_, name);
        if (!dialog.Run(this)) return false;
        name = dialog.GetName();
        return true;
      },
      &ShowFavoriteRefusal);
}

void cFileBrowseTreePanel::RenameFavorite() {
  cFavoriteTreeView::cFavoriteItem* item = favoriteTree.GetSelectedItem();
  if (!item) return;
  // A minimized window is restored first, so that the dialog does not open over an icon.
  if (m_handle && IsIconic(m_handle)) ShowWindow(m_handle, SW_RESTORE);
  favoriteTree.RunRenameFavorite(
      item,
      [this](std::u16string& name) {
        cRenameConfirmDialog dialog(IDD_FAVORITE_MODIFY, IDS_FAVORITE_ADD_NAME_, name);
        if (!dialog.Run(this)) return false;
        name = dialog.GetName();
        return true;
      },
      &ShowFavoriteRefusal);
}

void cFileBrowseTreePanel::DeleteFavorite() {
  cFavoriteTreeView::cFavoriteItem* item = favoriteTree.GetSelectedItem();
  if (!item) return;
  favoriteTree.RemoveFavorite(item);
  favoriteTree.RebuildSorted();
  // Comes last, so the states of rename and delete reflect the selection left after the rebuild.
  RefreshMainCommandStates();
}

bool cFileBrowseTreePanel::OnFavoriteCommand(std::uint32_t id, std::uint32_t code) {
  // Other codes are left to the base dialog. A known command with code 0 counts as handled even if
  // its operation found nothing selected.
  if (code != 0) return false;
  switch (id) {
    case ID_ADD_TO_FAVORITES: AddFavorite(); return true;
    case ID_DELETE_FAVORITE: DeleteFavorite(); return true;
    case ID_RENAME_FAVORITE: RenameFavorite(); return true;
    case ID_SHOW_FAVORITE: ShowFavorites(); return true;
    case ID_SHOW_FILE_TREE: ShowFolderTree(); return true;
    default: return false;
  }
}

bool cFileBrowseTreePanel::OnUpdateFavoriteControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const bool folderShown = folderTree && IsShown(*folderTree);
  const bool favoritesShown = IsShown(favoriteTree);
  switch (modifier->id) {
    case ID_ADD_TO_FAVORITES: {
      Container::cWideString path;
      // The order matters: folderShown is true only if the tree exists, so the calls after it
      // cannot go through a null pointer.
      const bool has = folderShown && folderTree->GetFocusItem() && folderTree->GetSelectedPath(path) && !path.IsEmpty();
      modifier->Enable(has);
      return true;
    }
    case ID_DELETE_FAVORITE:
    // Both commands act on the selected favourite, so they are off while the folder tree covers
    // the area, even if a favourite is still selected.
    case ID_RENAME_FAVORITE: modifier->Enable(favoritesShown && favoriteTree.GetSelectedItem() != nullptr); return true;
    case ID_SHOW_FAVORITE: modifier->Enable(!favoritesShown); return true;
    case ID_SHOW_FILE_TREE: modifier->Enable(!folderShown); return true;
    default: return false;
  }
}

bool cFileBrowseTreePanel::OnFavoriteNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->idFrom != kFavoriteTreeId || header->code != Window::cTreeWindow::kNotifySelection)
    return false;
  // Valid only after the sender and code tests above, which establish that the header begins a
  // tree notification.
  auto* notify = reinterpret_cast<Window::cTreeWindow::cNotify*>(header);
  auto* item = static_cast<cFavoriteTreeView::cFavoriteItem*>(favoriteTree.AsFavorite(notify->item));
  // A favourite that has just lost the selection, or has no id list, moves nothing, but the
  // notification is still consumed.
  if (item && item->IsSelected() && item->idList && folderTree) folderTree->SelectPidl(item->idList, true);
  if (result) *result = 0;
  return true;
}
