// The clip folder tree and the favourite clip folder tree.
#include "presets/clip_tree_views_win.h"

#include <shellapi.h>

#include <algorithm>

#include "browser/favorite_tree.h"
#include "browser/shell_calls_win.h"
#include "foundation/application.h"
#include "foundation/data_folders.h"
#include "foundation/utf.h"

namespace {

// Holds plain pointers to the clip trees that currently have a window, for SelectFolderInAll to
// walk. OnAttach adds a tree; OnDestroy and the destructor both take it out, so no pointer
// outlives its tree.
std::vector<cClipTreeView*>& LiveClipTrees() {
  static std::vector<cClipTreeView*> trees;
  return trees;
}

// The pattern decides the question: a bare folder path asks whether that folder exists, while one
// ending in "*.*" asks about its contents. An empty folder below a drive root still matches "*.*"
// through its "." entry.
bool AnyEntry(const Container::cWideString& pattern) {
  WIN32_FIND_DATAW data = {};
  HANDLE find = FindFirstFileW(AsWchar(pattern.c_str()), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

// The favourites trees' shared order: ASCII letters folded, nothing else.
bool TextLessNoCase(const Container::cWideString& a, const Container::cWideString& b) {
  return CompareFavoriteNames(a, b) < 0;
}

// A root item over a folder given by path: the desktop as parent, the absolute list
// copied as relative list, the display name (the fallback text without a list).
template <class Item>
Item* MakeFolderRoot(const Container::cWideString& path, const Container::cWideString& fallbackText,
                     bool nameFromShell) {
  // Returned as a bare owning pointer; both callers pass it straight to AppendItem, which puts it
  // among the children.
  auto* item = new Item;
  ItemIdList* absolute = ShellPidlFromPath(path.c_str());
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  if (absolute) {
    item->Assign(absolute, ShellPidlCopy(absolute), desktop);
    item->SetText(nameFromShell ? ShellDisplayName(absolute).c_str() : fallbackText.c_str());
    item->imageIndex = Window::kImageAskOwner;
    item->secondImageIndex = Window::kImageAskOwner;
  } else {
    item->SetText(fallbackText.c_str());
  }
  if (desktop) desktop->Release();
  // A missing folder has no sub-folders to open.
  if (absolute) item->state |= Window::kItemHasChildren;
  return item;
}

}  // namespace

cClipBrowseHooks& ClipBrowseHooks() {
  static cClipBrowseHooks hooks;
  return hooks;
}

// An empty result makes FillRoot skip both the copy and the root item, leaving the tree empty.
Container::cWideString ClipLibraryFolder(const cLibraryRoots& roots) {
  if (roots.documents.IsEmpty()) return {};
  return JoinPath(roots.documents, u"Library\\User\\Clips");
}

Container::cWideString DefaultClipFolder(const cLibraryRoots& roots) {
  if (roots.program.IsEmpty()) return {};
  return JoinPath(roots.program, u"Library\\Default\\Clips");
}

// --- the clip folder tree ---

cClipTreeView::cClipTreeView() { shellMenus = false; }

// Repeats the removal done in OnDestroy for a tree that goes without it; when the pointer is
// already out, erasing the empty range does nothing.
cClipTreeView::~cClipTreeView() {
  auto& live = LiveClipTrees();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void cClipTreeView::OnAttach(std::uint32_t extraStyle) {
  LiveClipTrees().push_back(this);
  cShellTreeView::OnAttach(extraStyle);
}

void cClipTreeView::OnDestroy() {
  auto& live = LiveClipTrees();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  cShellTreeView::OnDestroy();
}

// Asks the hook for the roots at each fill, so a changed documents root shows at the next one.
// With documents at D:\Docs the single root is D:\Docs\Library\User\Clips.
void cClipTreeView::FillRoot() {
  const cLibraryRoots roots = ClipBrowseHooks().libraryRoots ? ClipBrowseHooks().libraryRoots() : cLibraryRoots{};
  m_clipFolder = ClipLibraryFolder(roots);
  const Container::cWideString shipped = DefaultClipFolder(roots);
  // Tests for the user folder itself, not its contents: someone who emptied it does not get the
  // shipped clips back.
  if (!m_clipFolder.IsEmpty() && !AnyEntry(m_clipFolder) && !shipped.IsEmpty() &&
      AnyEntry(JoinPath(shipped, u"*.*"))) {
    // Both lists end with a double NUL; the copy makes the folder.
    std::u16string from(JoinPath(shipped, u"*.*").c_str());
    std::u16string to(m_clipFolder.c_str());
    to += u"\\";
    // One NUL is pushed here and c_str() supplies the second. SHFileOperation reads a list of
    // paths up to an empty one, so with a single NUL it would run on past the string.
    from.push_back(0);
    to.push_back(0);
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = m_handle;
    operation.wFunc = FO_COPY;
    operation.pFrom = AsWchar(from.c_str());
    operation.pTo = AsWchar(to.c_str());
    // The copy shows no progress, questions or error box, since it runs in the middle of filling a
    // tree.
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
    RunShellFileOperation(operation);
  }
  m_root.DeleteChildren(this);
  if (!m_clipFolder.IsEmpty()) AppendItem(MakeFolderRoot<cShellItem>(m_clipFolder, m_clipFolder, true), &m_root);
  m_root.state |= Window::kItemHasChildren;
  RelayoutKeepingScroll();
}

// The roots hang below the desktop by their whole id list, which the desktop folder
// cannot answer attributes for: their path comes from the list itself.
bool FolderPathOf(cShellTreeView& tree, Window::cTreeWindow::cItem* item, Container::cWideString& out) {
  // Cleared first, so a false return leaves no old path behind, also for a null item.
  out = u"";
  if (!item) return false;
  if (tree.GetItemFileSystemPath(out, item)) return true;
  auto* shellItem = dynamic_cast<cShellTreeView::cShellItem*>(item);
  // Only an item directly below the hidden root may fall back on its own list; a deeper item that
  // the tree cannot resolve yields false.
  return shellItem && tree.GetParentItem(item) == tree.GetRoot() && shellItem->GetPath(out);
}

// A focused item without a file-system path also falls through to the first root, so the result is
// empty only when neither has a path.
Container::cWideString cClipTreeView::GetSelectedItemPath() {
  Container::cWideString path;
  if (m_focus && FolderPathOf(*this, m_focus, path)) return path;
  if (!m_root.children.empty() && FolderPathOf(*this, m_root.children.front().get(), path)) return path;
  return {};
}

// The folder is stored before the lists refresh and even when none is attached. Without a focus it
// becomes the first root's path, but the lists are left alone.
void cClipTreeView::OnFolderClicked() {
  m_currentFolder = GetSelectedItemPath();
  if (listViews.empty() || !m_focus) return;
  for (cShellListView* list : listViews)
    if (list) list->Refresh();
}

bool cClipTreeView::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->hwndFrom == m_handle) {
    if (header->code == kNotifyClick) {
      OnFolderClicked();
      if (result) *result = 0;
      return true;
    }
    // Consumed here with result 0, so the shell tree's own handler never sees this code.
    if (header->code == 8) {
      if (result) *result = 0;
      return true;
    }
  }
  return cShellTreeView::OnNotify(header, result);
}

void cClipTreeView::SelectFolderInAll(const char16_t* folder) {
  if (!folder || !*folder) return;
  // Walks a copy, because a tree attached or destroyed during a refresh would change the live list
  // and invalidate the iteration.
  for (cClipTreeView* tree : std::vector<cClipTreeView*>(LiveClipTrees())) {
    if (!tree->GetHandle()) continue;
    // The refresh must come first: a folder just made is not among the items read earlier, and
    // SelectPath could not find it. The current folder moves only when the selection succeeds.
    tree->Refresh();
    if (tree->SelectPath(folder, true)) tree->m_currentFolder = tree->GetSelectedItemPath();
  }
}

// --- the favourite clip folders ---

cClipFavoriteTreeView::cClipFavoriteTreeView() { shellMenus = false; }

cClipFavoriteTreeView::~cClipFavoriteTreeView() {
  m_focus = nullptr;
  m_root.DeleteChildren(nullptr);
}

// Null for a null item and for a sub-folder, which is a plain shell item. A non-null result
// therefore means the item is itself a favourite, which renaming and removing rely on.
cFavoriteItem* cClipFavoriteTreeView::GetEntry(cItem* item) const {
  auto* root = dynamic_cast<cFavoriteRoot*>(item);
  return root ? root->entry : nullptr;
}

bool cClipFavoriteTreeView::FillFavorites() {
  if (!favoriteSet) return false;
  // The focus may sit in a sub-folder; its first-level item holds the entry.
  cItem* top = m_focus;
  while (top && GetParentItem(top) && GetParentItem(top) != &m_root) top = GetParentItem(top);
  const cFavoriteItem* remembered = GetEntry(top);
  // These three point into the items deleted next, so they are cleared first. The entry pointer
  // survives because the set owns it, and it is only compared below, never followed.
  m_focus = nullptr;
  m_dropHighlight = nullptr;
  m_hotItem = nullptr;
  m_root.DeleteChildren(this);
  for (auto& category : favoriteSet->categories)
    for (auto& entry : category.second) AddFavoriteRoot(entry.get());
  if (remembered)
    for (auto& child : m_root.children)
      if (GetEntry(child.get()) == remembered) SetSelectedItem(child.get());
  RelayoutKeepingScroll();
  return true;
}

// The entry's second string is the folder path. An entry "Drums" for D:\Loops reads "Drums" while
// the folder resolves; otherwise the root keeps the path as its text.
void cClipFavoriteTreeView::AddFavoriteRoot(cFavoriteItem* entry) {
  if (!entry) return;
  cFavoriteRoot* root = MakeFolderRoot<cFavoriteRoot>(entry->second, entry->second, false);
  if (root->absoluteIdList) root->SetText(entry->name.c_str());
  root->entry = entry;
  AppendItem(root, &m_root);
}

// Sorts the tree items alone; the set keeps its order, and a plain FillFavorites brings that order
// back. Moving the unique pointers leaves the items in place, so the focus stays valid.
void cClipFavoriteTreeView::RebuildSorted() {
  FillFavorites();
  std::stable_sort(m_root.children.begin(), m_root.children.end(),
                   [](const std::unique_ptr<cItem>& a, const std::unique_ptr<cItem>& b) {
                     return TextLessNoCase(a->text, b->text);
                   });
  RecalcContentSize();
  Repaint();
}

void cClipFavoriteTreeView::RenameFavorite(cItem* item, const Container::cWideString& name) {
  if (!favoriteSet || favoriteSet->categories.empty()) return;
  cFavoriteItem* entry = GetEntry(item);
  if (!entry) return;
  entry->name = name;
  favoriteSet->changed = true;
  item->SetText(name.c_str());
  Repaint();
}

void cClipFavoriteTreeView::RemoveFavorite(cItem* item) {
  cFavoriteItem* entry = GetEntry(item);
  if (!favoriteSet || !entry || favoriteSet->categories.empty()) return;
  auto& list = favoriteSet->categories.begin()->second;
  // Looked up before anything is touched: an entry from a later category is not found here, and
  // both tree and set stay as they are.
  const bool found = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; });
  if (!found) return;
  // The item goes before the entry it points at.
  for (auto it = m_root.children.begin(); it != m_root.children.end(); ++it)
    if (it->get() == item) {
      // The tree is told while the item still exists; after the erase below, the caller's item
      // pointer is dead.
      ItemRemoving(item);
      item->DeleteChildren(this);
      m_root.children.erase(it);
      break;
    }
  favoriteSet->DeleteItem(list, entry);
  favoriteSet->changed = true;
  m_focus = nullptr;
  RecalcContentSize();
  Repaint();
}

// Compares shell id lists instead of path strings. A root whose folder did not resolve has no list
// and never matches, and a path without a list gives false.
bool cClipFavoriteTreeView::HasPath(const char16_t* path) {
  cPidl pidl(ShellPidlFromPath(path));
  if (!pidl) return false;
  for (auto& child : m_root.children) {
    auto* root = dynamic_cast<cShellItem*>(child.get());
    if (root && root->absoluteIdList && ShellPidlCompare(root->absoluteIdList, pidl.Get()) == 0) return true;
  }
  return false;
}

// Case counts here, unlike in the sort: "Drums" does not match "drums". The shown text is tested,
// which for an unresolved folder is its path and not the entry's name.
bool cClipFavoriteTreeView::HasItemNamed(const Container::cWideString& name) const {
  for (const auto& child : m_root.children)
    if (child->text.GetLength() == name.GetLength() &&
        std::u16string_view(child->text.c_str(), child->text.GetLength()) ==
            std::u16string_view(name.c_str(), name.GetLength()))
      return true;
  return false;
}

// A click stores no folder, unlike in the clip tree; it just refreshes the attached lists, and
// only while an item has the focus.
bool cClipFavoriteTreeView::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->hwndFrom == m_handle && header->code == kNotifyClick) {
    if (!listViews.empty() && m_focus)
      for (cShellListView* list : listViews)
        if (list) list->Refresh();
    if (result) *result = 0;
    return true;
  }
  return cShellTreeView::OnNotify(header, result);
}
