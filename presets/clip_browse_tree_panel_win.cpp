// The clip browser's tree panel.
#include "presets/clip_browse_tree_panel_win.h"

#include <algorithm>

#include "browser/shell_list_view.h"
#include "dialogs/rename_confirm_dialog.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"

namespace {

constexpr std::uint32_t kTreeStyle = WS_CHILD | WS_CLIPSIBLINGS | Window::kTreeExpandButtons;

// Makes attaching repeatable: a value already in the list is not added again.
template <class List>
void AddOnce(List& list, typename List::value_type value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}
// Removes every match, and does nothing when the value is absent.
template <class List>
void RemoveAll(List& list, typename List::value_type value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

std::u16string U16(const Container::cWideString& s) { return std::u16string(s.c_str(), s.GetLength()); }

}  // namespace

cClipBrowseTreePanel::cClipBrowseTreePanel() = default;
cClipBrowseTreePanel::~cClipBrowseTreePanel() = default;

bool cClipBrowseTreePanel::Create(Window::cWindow* parent, const cRect& rect) {
  return CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                            IDD_BROWSE_CLIP);
}

// Makes the tab strip and both trees as children of the panel, then lets RecalcLayout give them
// their real places. The sizes passed at creation are provisional.
bool cClipBrowseTreePanel::OnInitDialog() {
  RECT client{};
  GetClientRect(m_handle, &client);
  // An empty client area still gives a rectangle of at least 1 by 1.
  const cRect area(0, 0, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  Window::cTreeWindow::RegisterClass();
  if (m_tabs.CreateControl(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                           cRect(0, 0, area.right, 24), this, IDC_TAB, true))
    m_tabs.notifyWindow = this;
  m_clipTree.Create(WS_EX_STATICEDGE, u"", kTreeStyle | WS_VISIBLE, area, m_handle, kClipTreeId, nullptr);
  // Unlike the clip tree, this one is created without WS_VISIBLE, so IsShowingFavorites is false
  // until ShowFavorites runs.
  m_favoriteTree.Create(WS_EX_STATICEDGE, u"", kTreeStyle, area, m_handle, kFavoriteTreeId, nullptr);
  Window::cDialog::OnInitDialog();
  m_tabs.options |= 0x80;
  m_tabs.InsertTab(0, GetUIText(IDS_FOLDER));
  m_tabs.InsertTab(1, GetUIText(IDS_FAVORITE));
  // Starts with no tab current. ShowClipTree leaves that -1 alone, while ShowFavorites moves the
  // strip to tab 1.
  m_tabs.SetCurrentQuietly(-1);
  if (Skin::cSkin* skin = Skin::GetCurrentSkin()) {
    m_clipTree.SetFont(skin->GetFont(Skin::FontNormal), false);
    m_favoriteTree.SetFont(skin->GetFont(Skin::FontNormal), false);
  }
  RecalcLayout();
  return true;
}

// Puts the tab strip on top, at least 20 pixels high, and gives both trees the same area below it.
// The hidden tree is moved too, so switching trees needs no new layout.
void cClipBrowseTreePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  std::int32_t top = 0;
  if (m_tabs.GetHandle()) {
    const std::int32_t strip = std::max(20, m_tabs.CalcTabsExtent().y);
    MoveWindow(m_tabs.GetHandle(), 0, 0, client.right, strip, TRUE);
    // Limited to the client height so the trees never get a negative one: a client 15 high with a
    // strip of 20 gives top 15 and a tree height of 0.
    top = std::min<std::int32_t>(client.bottom, strip);
  }
  for (Window::cWindow* tree : {static_cast<Window::cWindow*>(&m_clipTree), static_cast<Window::cWindow*>(&m_favoriteTree)})
    if (tree->GetHandle()) MoveWindow(tree->GetHandle(), 0, top, client.right, client.bottom - top, TRUE);
}

// Clears only the trees' side of the links. A list's own attachedTrees are cleared by
// DetachListView, which cClipBrowsePanel::OnDestroy calls before its children are destroyed.
void cClipBrowseTreePanel::OnDestroy() {
  m_clipTree.listViews.clear();
  m_favoriteTree.listViews.clear();
  Window::cDialog::OnDestroy();
}

void cClipBrowseTreePanel::UpdateCommandStates() {
  if (ClipBrowseHooks().updateCommandStates) ClipBrowseHooks().updateCommandStates();
}

// A messageBox hook replaces the real box and its result is returned as the answer. Otherwise the
// box belongs to the main window, or to no window when there is none.
std::int32_t cClipBrowseTreePanel::Message(std::int32_t textId, std::uint32_t type) {
  if (ClipBrowseHooks().messageBox) return ClipBrowseHooks().messageBox(textId, type);
  Application::cWinApp* app = Application::g_app;
  Window::cWindow* main = app ? app->GetMainWindow() : nullptr;
  return Application::MessageBoxText(nullptr, main ? main->GetHandle() : nullptr,
                                     app ? app->GetProductKeyName().c_str() : u"", textId, type);
}

// A tab change switches the tree, and certain tree notifications refresh the command states. It
// returns false in each case, so the notification is not reported as handled.
bool cClipBrowseTreePanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  if (m_tabs.GetHandle() && header->hwndFrom == m_tabs.GetHandle() &&
      header->code == std::uint32_t(Window::kTabNotifySelect)) {
    // The strip has already changed its selection here, so the Show functions find their tab
    // current and do not set it again.
    const std::int32_t tab = m_tabs.GetCurSel();
    if (tab == 0) ShowClipTree();
    if (tab == 1) ShowFavorites();
    return false;
  }
  const bool fromTree = header->hwndFrom == m_clipTree.GetHandle() || header->hwndFrom == m_favoriteTree.GetHandle();
  if (fromTree && (header->code == 3 || header->code == 4 || header->code == 6 || header->code == 8))
    UpdateCommandStates();
  return false;
}

// Visibility is read from the tree's own style bit and no separate flag is kept, so ShowWindow
// alone decides the answer. It does not depend on whether the panel itself is visible.
bool cClipBrowseTreePanel::IsShowingFavorites() const {
  return m_favoriteTree.GetHandle() && (GetWindowLongW(m_favoriteTree.GetHandle(), GWL_STYLE) & WS_VISIBLE);
}

// SW_SHOWNA shows the tree without activating it. The attached list views are synchronised after
// the rebuild, so they follow the tree as it now stands.
void cClipBrowseTreePanel::ShowFavorites() {
  if (m_favoriteTree.GetHandle()) ShowWindow(m_favoriteTree.GetHandle(), SW_SHOWNA);
  if (m_clipTree.GetHandle()) ShowWindow(m_clipTree.GetHandle(), SW_HIDE);
  m_favoriteTree.RebuildSorted();
  m_favoriteTree.SyncListViews();
  if (m_tabs.GetCurSel() != 1) m_tabs.SetCurrentQuietly(1);
  if (ClipBrowseHooks().recordShownTree) ClipBrowseHooks().recordShownTree(true);
  UpdateCommandStates();
}

// The counterpart of ShowFavorites, with one difference: when no tab is current yet, the strip is
// left that way.
void cClipBrowseTreePanel::ShowClipTree() {
  if (m_clipTree.GetHandle()) ShowWindow(m_clipTree.GetHandle(), SW_SHOWNA);
  if (m_favoriteTree.GetHandle()) ShowWindow(m_favoriteTree.GetHandle(), SW_HIDE);
  m_favoriteTree.RebuildSorted();
  m_clipTree.SyncListViews();
  if (m_tabs.GetCurSel() != 0 && m_tabs.GetCurSel() != -1) m_tabs.SetCurrentQuietly(0);
  if (ClipBrowseHooks().recordShownTree) ClipBrowseHooks().recordShownTree(false);
  UpdateCommandStates();
}

// Links both ways: each tree knows the list and the list knows each tree. Calling it again for the
// same list changes nothing.
void cClipBrowseTreePanel::AttachListView(cShellListView* list) {
  if (!list) return;
  AddOnce(m_clipTree.listViews, list);
  AddOnce(m_favoriteTree.listViews, list);
  AddOnce(list->attachedTrees, static_cast<cShellTreeTarget*>(&m_clipTree));
  AddOnce(list->attachedTrees, static_cast<cShellTreeTarget*>(&m_favoriteTree));
}

// Undoes AttachListView on both sides. It has to run while the list and the trees still exist,
// since each holds plain pointers to the other.
void cClipBrowseTreePanel::DetachListView(cShellListView* list) {
  if (!list) return;
  RemoveAll(m_clipTree.listViews, list);
  RemoveAll(m_favoriteTree.listViews, list);
  RemoveAll(list->attachedTrees, static_cast<cShellTreeTarget*>(&m_clipTree));
  RemoveAll(list->attachedTrees, static_cast<cShellTreeTarget*>(&m_favoriteTree));
}

// The panel and the favourite tree must point at the same set: AddFavorite changes it through the
// panel's pointer and then rebuilds the tree.
void cClipBrowseTreePanel::SetFavoriteSet(cClipFavoriteSet* set) {
  m_favoriteSet = set;
  m_favoriteTree.favoriteSet = set;
  m_favoriteTree.RebuildSorted();
}

// With the favourites shown, the path comes from the focused item and stays empty if it gives
// none. Otherwise the clip tree's current folder is used, or the path of its selected item when
// that is empty.
Container::cWideString cClipBrowseTreePanel::GetCurrentFolder() {
  if (IsShowingFavorites()) {
    Container::cWideString path;
    FolderPathOf(m_favoriteTree, m_favoriteTree.GetFocusItem(), path);
    return path;
  }
  if (!m_clipTree.GetCurrentFolder().IsEmpty()) return m_clipTree.GetCurrentFolder();
  return m_clipTree.GetSelectedItemPath();
}

void cClipBrowseTreePanel::AddFavorite() {
  if (!m_favoriteSet) return;
  Container::cWideString path;
  if (!m_clipTree.GetFocusItem() || !m_clipTree.GetSelectedPath(path) || path.IsEmpty()) return;
  Container::cWideString display = m_clipTree.GetFocusItem()->text;
  // The dialog first offers the folder's own text. After a clash it opens again with the name the
  // user typed, and cancelling leaves the set unchanged.
  std::u16string name = U16(display);
  for (;;) {
    cRenameConfirmDialog dialog(IDD_TOOL_FAVORITE, IDS_FAVORITE_ADD_NAME_, name);
    if (!dialog.Run(this)) return;
    name = dialog.GetName();
    if (m_favoriteTree.HasPath(path.c_str())) {
      Message(IDD_FAVORITE_ALREADY_ADDED_PATH, MB_OK);
      continue;
    }
    if (m_favoriteTree.HasItemNamed(Container::cWideString(name.c_str()))) {
      Message(IDD_FAVORITE_ALREADY_ADDED_NAME, MB_OK);
      continue;
    }
    // New favourites go into the first category. An empty set gets an unnamed one first, because
    // begin() below must refer to a real element.
    if (m_favoriteSet->categories.empty()) m_favoriteSet->AddCategory(u"");
    auto entry = std::make_unique<cFavoriteItem>();
    // An entry keeps its shown name in name and the folder path in second.
    entry->name = name.c_str();
    entry->second = path;
    m_favoriteSet->categories.begin()->second.push_back(std::move(entry));
    m_favoriteSet->changed = true;
    m_favoriteTree.RebuildSorted();
    return;
  }
}

void cClipBrowseTreePanel::RenameFavorite() {
  Window::cTreeWindow::cItem* item = m_favoriteTree.GetFocusItem();
  cFavoriteItem* entry = m_favoriteTree.GetEntry(item);
  // A focused item without an entry cannot be renamed, so the dialog is not opened for it. A null
  // item has to pass through GetEntry first.
  if (!entry) return;
  cRenameConfirmDialog dialog(IDD_FAVORITE_MODIFY, IDS_FAVORITE_ADD_NAME_, U16(entry->name));
  if (!dialog.Run(this)) return;
  m_favoriteTree.RenameFavorite(item, Container::cWideString(dialog.GetName().c_str()));
  m_favoriteTree.RebuildSorted();
}

// Deletes the focused favourite without asking. The command states are refreshed because the focus
// they depend on may have changed.
void cClipBrowseTreePanel::DeleteFavorite() {
  Window::cTreeWindow::cItem* item = m_favoriteTree.GetFocusItem();
  if (!item) return;
  m_favoriteTree.RemoveFavorite(item);
  m_favoriteTree.RebuildSorted();
  UpdateCommandStates();
}

// Serves the two trees only. Both ways of opening the menu need an item, either the focused one or
// the one under the pointer; without one no menu appears.
void cClipBrowseTreePanel::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  cShellTreeView* tree = nullptr;
  if (window == &m_clipTree) tree = &m_clipTree;
  if (window == &m_favoriteTree) tree = &m_favoriteTree;
  if (!tree || !point) return;
  POINT at{point->x, point->y};
  // Windows sends -1, -1 when the menu is opened by key, so a position has to be made up.
  if (at.x == -1 && at.y == -1) {
    // From the keyboard: under the current item.
    Window::cTreeWindow::cItem* current = tree->GetFocusItem();
    if (!current) return;
    const cRect r = tree->GetItemRect(current);
    // The item rectangle is in content coordinates, which move with scrolling. It is turned into
    // client and then screen coordinates, as the menu needs.
    const cPoint corner = tree->ClientFromContent(cPoint{r.left, r.bottom});
    at = {corner.x, corner.y};
    ClientToScreen(tree->GetHandle(), &at);
  } else {
    POINT client = at;
    ScreenToClient(tree->GetHandle(), &client);
    const Window::cTreeWindow::cHitInfo hit = tree->HitTest(tree->ContentFromClient(cPoint{client.x, client.y}));
    if (!hit.item) return;
    // Selected before the menu opens because AddFavorite takes its path from the selection, which
    // could otherwise still be another folder.
    tree->SetSelectedItem(hit.item);
  }
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  Window::cMenu popup(menu, true);
  if (tree == &m_clipTree) {
    popup.InsertItem(-1, MF_STRING, ID_ADD_TO_FAVORITES, nullptr);
  } else {
    popup.InsertItem(-1, MF_STRING, ID_RENAME_FAVORITE, nullptr);
    popup.InsertItem(-1, MF_STRING, ID_DELETE_FAVORITE, nullptr);
  }
  popup.UpdateCommandUI(this);
  // TPM_RETURNCMD makes the menu return the chosen id and send no WM_COMMAND, so the command is
  // run by hand below. Dismissing the menu gives 0 and runs nothing.
  const std::int32_t chosen =
      Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, m_handle);
  if (chosen > 0) OnCommand(std::uint32_t(chosen), 0, nullptr);
}

// Accepts only code 0, which the context menu also passes. Anything else returns false, and
// cClipBrowsePanel::OnCommand then offers it to the list panel.
bool cClipBrowseTreePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (code == 0) {
    switch (id) {
      case ID_ADD_TO_FAVORITES: AddFavorite(); return true;
      case ID_DELETE_FAVORITE: DeleteFavorite(); return true;
      case ID_RENAME_FAVORITE: RenameFavorite(); return true;
      case ID_SHOW_CLIP_TREE: ShowClipTree(); return true;
      case ID_SHOW_FAVORITE: ShowFavorites(); return true;
      default: break;
    }
  }
  return false;
}

bool cClipBrowseTreePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  switch (modifier->id) {
    // Adding needs both a focused folder and a favourite set, the same two things without which
    // AddFavorite returns early.
    case ID_ADD_TO_FAVORITES: modifier->Enable(m_clipTree.GetFocusItem() != nullptr && m_favoriteSet); return true;
    case ID_DELETE_FAVORITE:
    case ID_RENAME_FAVORITE: modifier->Enable(m_favoriteTree.GetFocusItem() != nullptr); return true;
    case ID_SHOW_CLIP_TREE:
    case ID_SHOW_FAVORITE: modifier->Enable(true); return true;
    default: return false;
  }
}
