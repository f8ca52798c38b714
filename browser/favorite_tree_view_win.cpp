/*
 * Gives the favourites tree its shell side: id lists and icons for the folders, the context menu
 * and the refusal message box. MakeFavoriteItem turns an entry into an item for both the base
 * class's Rebuild and AddItem, and HasPath later compares against the id lists stored there. The
 * menu carries out nothing itself; it sends the chosen command on as WM_COMMAND.
 */
#include <windows.h>
#include <shellapi.h>

#include "browser/favorite_tree_view.h"

#include "browser/shell_list_view.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"

namespace {

// Files on the clipboard as a drop list with at least one file.
bool ClipboardHasFiles() {
  if (!IsClipboardFormatAvailable(CF_HDROP) || !OpenClipboard(nullptr)) return false;
  bool files = false;
  // The index 0xFFFFFFFF asks for the number of files instead of a name. The handle stays the
  // clipboard's property and is not freed here.
  if (HANDLE data = GetClipboardData(CF_HDROP)) files = DragQueryFileW(static_cast<HDROP>(data), 0xFFFFFFFF, nullptr, 0) > 0;
  CloseClipboard();
  return files;
}

// A separator that ends the menu or precedes another goes (so does one that starts it).
void TidySeparators(HMENU menu) {
  // Runs from the end so that a deletion does not shift the positions still to be visited; the
  // count is read afresh for the same reason.
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    if (!(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR)) continue;
    const int count = GetMenuItemCount(menu);
    const bool last = i == count - 1;
    const bool beforeSeparator = !last && (GetMenuState(menu, UINT(i + 1), MF_BYPOSITION) & MF_SEPARATOR);
    if (last || beforeSeparator || i == 0) DeleteMenu(menu, UINT(i), MF_BYPOSITION);
  }
}

}  // namespace

std::function<void(cFavoriteTreeBase::Refusal)>& FavoriteRefusalHook() {
  static std::function<void(cFavoriteTreeBase::Refusal)> hook;
  return hook;
}

void ShowFavoriteRefusal(cFavoriteTreeBase::Refusal why) {
  if (FavoriteRefusalHook()) {
    FavoriteRefusalHook()(why);
    return;
  }
  HWND__* mainWindow = nullptr;
  const char16_t* caption = u"";
  if (Application::g_app) {
    if (Window::cWindow* main = Application::g_app->GetMainWindow()) mainWindow = main->GetHandle();
    caption = Application::g_app->GetProductKeyName().c_str();
  }
  Application::MessageBoxText(nullptr, mainWindow, caption, std::int32_t(why), MB_OK);
}

cFavoriteTreeView::cFavoriteTreeView() = default;

// Clears the focus before freeing the items it may point into. The host is null here, so nobody is
// told of the items going, unlike in OnDestroy.
cFavoriteTreeView::~cFavoriteTreeView() {
  m_focus = nullptr;
  m_root.DeleteChildren(nullptr);
}

void cFavoriteTreeView::OnAttach(std::uint32_t extraStyle) {
  cTreeWindow::OnAttach(extraStyle);
  if (HIMAGELIST images = ShellSystemImageList(true)) SetImageList(images);
}

Window::LResult cFavoriteTreeView::OnCreate(tagCREATESTRUCTW* create) {
  const Window::LResult result = cTreeWindow::OnCreate(create);
  if (HIMAGELIST images = ShellSystemImageList(true)) SetImageList(images);
  return result;
}

void cFavoriteTreeView::OnDestroy() {
  m_focus = nullptr;
  // Done before the base class's OnDestroy, with this tree as host so that it hears of the items
  // going.
  m_root.DeleteChildren(this);
  cTreeWindow::OnDestroy();
}

cFavoriteTreeItem* cFavoriteTreeView::MakeFavoriteItem(::cFavoriteItem& entry) {
  auto* item = new cFavoriteItem;
  item->entry = &entry;
  // The item owns this id list and frees it in its destructor. Null marks a path that does not
  // parse, which also gives both image indices the value -1.
  item->idList = ShellPidlFromPath(entry.second.c_str());
  // A folder that is gone shows where it was.
  item->SetText(item->idList ? entry.name.c_str() : entry.second.c_str());
  item->imageIndex = std::int16_t(item->idList ? ShellSmallIconIndex(item->idList, false) : -1);
  item->secondImageIndex = std::int16_t(item->idList ? ShellSmallIconIndex(item->idList, true) : -1);
  return item;
}

// The item goes to the end, whatever its name; sorting is left to the caller.
cFavoriteTreeView::cFavoriteItem* cFavoriteTreeView::AddItem(::cFavoriteItem& record) {
  auto* item = static_cast<cFavoriteItem*>(MakeFavoriteItem(record));
  AppendItem(item, &m_root);
  FavoritesChanged();
  return item;
}

bool cFavoriteTreeView::HasPath(const char16_t* path) {
  cPidl pidl(ShellPidlFromPath(path));
  if (!pidl) return false;
  for (const auto& child : m_root.children) {
    const auto* item = static_cast<const cFavoriteItem*>(child.get());
    // The shell compares the id lists, so two spellings of one folder can match where a text
    // comparison would fail. Items without an id list are passed over.
    if (item->idList && ShellPidlCompare(pidl.Get(), item->idList) == 0) return true;
  }
  return false;
}

void cFavoriteTreeView::FavoritesChanged() {
  // Items can be changed while there is no window; there is nothing to lay out or repaint then.
  if (!m_handle) return;
  RecalcContentSize();
  Repaint();
}

void cFavoriteTreeView::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  if (!m_handle) return;
  POINT at = point ? *point : POINT{-1, -1};
  // Windows passes -1, -1 when the menu is opened from the keyboard. It then opens at the lower
  // left of the selected row, or at the client area's corner when nothing is selected.
  if (at.x == -1 && at.y == -1) {
    at = {0, 0};
    if (cItem* selected = GetSelectedFavorite()) {
      const cRect row = GetItemRect(selected);
      const cPoint client = ClientFromContent(cPoint{row.left, row.bottom});
      at = {client.x, client.y};
    }
    // Only the position worked out here is in client coordinates; a mouse point arrives in screen
    // coordinates already.
    ClientToScreen(m_handle, &at);
  }
  Window::cMenu menu(CreatePopupMenu(), true);
  if (!menu.handle) return;
  int position = 0;
  // Rename and Delete act on the chosen favourite: with none (an empty page) they are grey.
  const UINT onFavorite = GetSelectedFavorite() ? 0u : UINT(MF_GRAYED);
  menu.InsertItem(position++, MF_STRING | onFavorite, ID_RENAME_FAVORITE, nullptr);
  menu.InsertItem(position++, MF_STRING | onFavorite, ID_DELETE_FAVORITE, nullptr);
  menu.InsertItem(position++, MF_SEPARATOR, 0, nullptr);
  menu.InsertItem(position++, MF_STRING, ID_BROWSE_REFRESH, nullptr);
  if (ClipboardHasFiles()) menu.InsertItem(position++, MF_STRING, ID_EDIT_PASTE, nullptr);
  menu.InsertItem(position++, MF_SEPARATOR, 0, nullptr);
  // Without files on the clipboard the menu is Rename, Delete, separator, Refresh, separator.
  // Position 4 is last and goes; position 2 has Refresh after it and stays, leaving four entries.
  TidySeparators(menu.handle);
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  // TPM_RETURNCMD makes the choice the return value instead of a posted message, so it has to be
  // sent on below. Closing the menu without a choice gives 0.
  const std::int32_t command =
      Window::TrackMenu(menu.handle, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_handle);
  if (command <= 0) return;
  // The main window passes it on to the browser panel that holds this tree.
  HWND target = main && main->GetHandle() ? main->GetHandle() : GetParent(m_handle);
  if (target) SendMessageW(target, WM_COMMAND, WPARAM(command), 0);
}
