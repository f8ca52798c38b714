// The folder tree: branches read from the shell as they open, selection by id list or
// path, the shell's context menu and verbs, and drags out of and drops onto folders.
#include "browser/shell_tree_view.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "browser/file_operation_rules.h"
#include "browser/shell_calls_win.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "toolkit/core/menu.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace {

// Asked of the folder in one call per child. MakeChild reads two bits of the answer: the stream
// bit rejects the child and the sub-folder bit gives it an expand button.
constexpr SFGAOF kChildAttributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_STREAM | SFGAO_HIDDEN |
                                    SFGAO_READONLY | SFGAO_SHARE | SFGAO_LINK | SFGAO_GHOSTED | SFGAO_ISSLOW |
                                    SFGAO_CANRENAME;

LPCWSTR PidlArg(const ItemIdList* pidl) { return reinterpret_cast<LPCWSTR>(pidl); }

// The display name of an id list exactly as the shell gives it (empty on failure).
std::u16string DisplayNameOf(const ItemIdList* pidl) {
  SHFILEINFOW info = {};
  if (!SHGetFileInfoW(PidlArg(pidl), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME)) return {};
  return std::u16string(AsChar16(info.szDisplayName));
}

// The child's display name as its folder gives it (the shell's display name of the
// absolute list when the folder cannot); empty on failure.
std::u16string FolderDisplayName(IShellFolder* folder, const ItemIdList* child, const ItemIdList* absolute) {
  STRRET name = {};
  // A STRRET can hold the name as an offset into the child list, an inline text or an allocated
  // string; StrRetToBufW turns each form into plain text and frees an allocated one. When either
  // call fails, the absolute list's name is used.
  if (SUCCEEDED(RunGetDisplayNameOf(folder, reinterpret_cast<LPCITEMIDLIST>(child), SHGDN_NORMAL, &name))) {
    wchar_t text[MAX_PATH] = {};
    if (SUCCEEDED(StrRetToBufW(&name, reinterpret_cast<LPCITEMIDLIST>(child), text, MAX_PATH)))
      return std::u16string(AsChar16(text));
  }
  return DisplayNameOf(absolute);
}

// The item's own folder, one reference: bound through its parent folder, or the desktop.
IShellFolder* BindItemFolder(const cShellItemInfo& item) {
  IShellFolder* folder = nullptr;
  // The caller releases the folder. The relative list has a meaning to the parent folder alone, so
  // both are needed to bind; an item with an absolute list but not both of these gets the desktop
  // folder itself.
  if (item.parentFolder && item.relativeIdList) {
    if (FAILED(item.parentFolder->BindToObject(reinterpret_cast<LPCITEMIDLIST>(item.relativeIdList), nullptr,
                                               IID_IShellFolder, reinterpret_cast<void**>(&folder))))
      return nullptr;
    return folder;
  }
  // An item that names no folder (a root whose folder is missing) has nothing inside;
  // binding the desktop for it would list the whole shell namespace below it.
  if (!item.absoluteIdList) return nullptr;
  if (FAILED(SHGetDesktopFolder(&folder))) return nullptr;
  return folder;
}

// Whether two id lists name one item: the same bytes, or items the desktop folder
// compares equal (the shell may make one item's list in two ways).
bool SameItem(const ItemIdList* a, const ItemIdList* b) {
  if (!a || !b) return false;
  // Cheap tests come first: equal bytes settle it without the shell, and lists of different depth
  // are told apart by their item count. Just the rest costs a CompareIDs call; a failed one counts
  // as different.
  const std::size_t size = ShellPidlSize(a);
  if (size == ShellPidlSize(b) && std::memcmp(a, b, size) == 0) return true;
  if (ShellPidlItemCount(a) != ShellPidlItemCount(b) || ShellPidlIsEmpty(a)) return false;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
  const HRESULT hr = desktop->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(a), reinterpret_cast<LPCITEMIDLIST>(b));
  desktop->Release();
  return SUCCEEDED(hr) && short(HRESULT_CODE(hr)) == 0;
}

}  // namespace

// --- items ---

int cShellTreeView::cShellItem::Compare(const cShellItem& other) const {
  // Both relative lists are given to this item's parent folder, so the comparison holds for
  // siblings; without a parent folder the items count as equal.
  if (!parentFolder) return 0;
  const HRESULT hr = parentFolder->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(relativeIdList),
                                              reinterpret_cast<LPCITEMIDLIST>(other.relativeIdList));
  if (FAILED(hr)) return 0;
  // CompareIDs puts the order in the low 16 bits of its result. The cast to short restores the
  // sign: 0xFFFF is -1 (this item first), where a plain int would read 65535.
  return short(HRESULT_CODE(hr));
}

// --- drop target ---

HRESULT STDMETHODCALLTYPE cShellTreeView::cShellTreeDropTarget::DragEnter(IDataObject* data, DWORD keyState,
                                                                          POINTL point, DWORD* effect) {
  // OLE passes the allowed effects in and takes the chosen one back through the same variable, so
  // it is read before it is overwritten. DragOver and Drop below do the same. S_OK goes back also
  // for a refused drop; the refusal is the effect.
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_tree.OnDragEnter(data, keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cShellTreeView::cShellTreeDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_tree.GetDropEffect(keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cShellTreeView::cShellTreeDropTarget::DragLeave() {
  m_tree.ClearDropHighlight();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cShellTreeView::cShellTreeDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point,
                                                                     DWORD* effect) {
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_tree.OnDrop(data, keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

// --- the tree ---

cShellTreeView::cShellTreeView() {
  SetSortComparison([](const Window::cTreeItem* a, const Window::cTreeItem* b) {
    auto* x = dynamic_cast<const cShellItem*>(a);
    auto* y = dynamic_cast<const cShellItem*>(b);
    return x && y ? x->Compare(*y) : 0;
  });
}

cShellTreeView::~cShellTreeView() {
  if (m_dropTargetObject) m_dropTargetObject->Release();
  m_dropTargetObject = nullptr;
}

void cShellTreeView::OnAttach(std::uint32_t extraStyle) {
  cTreeWindow::OnAttach(extraStyle | Window::kTreeSingleSelection);
  SetUpShell();
}

void cShellTreeView::SetUpShell() {
  if (HIMAGELIST images = ShellSystemImageList(true)) SetImageList(images);
  // Registered once per window: a second call finds the object there. RegisterDragDrop takes a
  // reference of its own and the member keeps the one from new; when registration fails that one
  // is released and the tree works on without taking drops.
  if (!m_dropTargetObject && m_handle) {
    m_dropTargetObject = new cShellTreeDropTarget(*this);
    if (FAILED(RegisterDragDrop(m_handle, m_dropTargetObject))) {
      m_dropTargetObject->Release();
      m_dropTargetObject = nullptr;
    }
  }
  Refresh();
}

void cShellTreeView::OnDestroy() {
  if (m_dropTargetObject) {
    // Revoking needs the window handle, so it comes before the base class's teardown, and it drops
    // OLE's reference ahead of the tree's own.
    RevokeDragDrop(m_handle);
    m_dropTargetObject->Release();
    m_dropTargetObject = nullptr;
  }
  // The pointers to items are cleared before the items are deleted, so nothing run by the deletion
  // can follow them to a freed row.
  m_focus = nullptr;
  m_dropHighlight = nullptr;
  m_root.DeleteChildren(this);
  cTreeWindow::OnDestroy();
}

void cShellTreeView::ItemRemoving(cItem* item) {
  // m_dropHighlight does not own its item. Left set, it would make the next ClearDropHighlight
  // redraw a deleted row.
  if (item == m_dropHighlight) m_dropHighlight = nullptr;
  cTreeWindow::ItemRemoving(item);
}

bool cShellTreeView::IsTreeVisible() {
  // Reads the window's own style bit. IsWindowVisible would also answer no when a parent window is
  // hidden.
  return m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

void cShellTreeView::RelayoutKeepingScroll() {
  const cPoint position = GetScrollPosition();
  RecalcContentSize();
  ScrollTo(position, false);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cShellTreeView::SortChildrenOf(cItem* item) { SortChildren(item); }

cShellTreeView::cShellItem* cShellTreeView::MakeChild(IShellFolder* folder, const ItemIdList* parentAbsolute,
                                                      ItemIdList* child, bool fromRoot) {
  // Takes over the child list on every path: it is freed on the two failures and handed to the new
  // item by Assign otherwise, so callers must not free it. attributes goes in as the question and
  // comes back as the answer.
  SFGAOF attributes = kChildAttributes;
  LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(child)};
  if (FAILED(folder->GetAttributesOf(1, one, &attributes)) || (attributes & SFGAO_STREAM)) {
    ShellPidlFree(child);
    return nullptr;
  }
  ItemIdList* absolute = ShellPidlConcat(parentAbsolute, child);
  if (!absolute) {
    ShellPidlFree(child);
    return nullptr;
  }
  auto* item = new cShellItem;
  item->Assign(absolute, child, folder);
  // The name comes with the enumeration; the two images are asked of the shell when the
  // row is first drawn, so opening a folder of thousands costs no icon look-ups.
  item->SetText(FolderDisplayName(folder, child, absolute).c_str());
  item->imageIndex = Window::kImageAskOwner;
  item->secondImageIndex = Window::kImageAskOwner;
  item->linkOverlay = fromRoot;
  // The button comes from the attribute alone, before the branch has been read. InsertChildFolders
  // corrects it when the branch turns out empty.
  if (attributes & SFGAO_HASSUBFOLDER) item->state |= Window::kItemHasChildren;
  return item;
}

void cShellTreeView::FillImages(cShellItem& item) {
  if (item.imageIndex == Window::kImageAskOwner) {
    if (item.linkOverlay) {
      item.imageIndex = std::int16_t(ShellSmallIconIndex(item.absoluteIdList, false));
    } else {
      SHFILEINFOW info = {};
      item.imageIndex = SHGetFileInfoW(PidlArg(item.absoluteIdList), 0, &info, sizeof(info),
                                       SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)
                            ? std::int16_t(info.iIcon)
                            : std::int16_t(-1);
    }
  }
  if (item.secondImageIndex == Window::kImageAskOwner)
    item.secondImageIndex = std::int16_t(ShellSmallIconIndex(item.absoluteIdList, true));
}

void cShellTreeView::FillRoot() {
  LPITEMIDLIST desktopPidl = nullptr;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktopPidl)) || FAILED(SHGetDesktopFolder(&desktop))) {
    ShellPidlFree(reinterpret_cast<ItemIdList*>(desktopPidl));
    return;
  }
  IEnumIDList* children = nullptr;
  // An enumeration without objects may return S_FALSE, which counts as success, with a null
  // enumerator; hence the second test.
  if (SUCCEEDED(desktop->EnumObjects(nullptr, SHCONTF_FOLDERS, &children)) && children) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    // One list is fetched per call and passes to MakeChild. The loop ends on S_FALSE at the end of
    // the enumeration as well as on an error.
    while (children->Next(1, &child, &fetched) == S_OK && fetched == 1) {
      if (cShellItem* item = MakeChild(desktop, reinterpret_cast<ItemIdList*>(desktopPidl),
                                       reinterpret_cast<ItemIdList*>(child), true))
        AppendItem(item, &m_root);
    }
    children->Release();
  }
  SortChildrenOf(&m_root);
  RelayoutKeepingScroll();
  desktop->Release();
  ShellPidlFree(reinterpret_cast<ItemIdList*>(desktopPidl));
}

// Appends what the shell lists without looking at the children already there;
// ReadChildFoldersAgain is the way to add the missing ones alone.
bool cShellTreeView::InsertChildFolders(cItem* item) {
  auto* shellItem = dynamic_cast<cShellItem*>(item);
  if (!shellItem) return false;
  IShellFolder* folder = BindItemFolder(*shellItem);
  if (!folder) return false;
  IEnumIDList* children = nullptr;
  bool result = false;
  // Without an owner window the enumeration cannot ask the user for anything: a folder that would
  // need input fails quietly.
  if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &children)) && children) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    // Appended straight to the branch and repainted once below (a repaint request for
    // each of thousands of folders costs a server call each under Wine).
    while (children->Next(1, &child, &fetched) == S_OK && fetched == 1) {
      if (cShellItem* made = MakeChild(folder, shellItem->absoluteIdList, reinterpret_cast<ItemIdList*>(child), false))
        item->AppendChild(made);
    }
    if (!item->children.empty()) item->state |= Window::kItemHasChildren;
    children->Release();
    SortChildrenOf(item);
    RelayoutKeepingScroll();
    result = true;
  }
  // Runs after a failed enumeration too, so a branch with nothing in it loses its button in both
  // cases. A folder that could not be bound left earlier and keeps its button.
  if (item->children.empty()) item->state &= std::uint8_t(~Window::kItemHasChildren);
  folder->Release();
  return result;
}

void cShellTreeView::CollapseItem(cItem* item) {
  if (!item) return;
  bool inside = false;
  // Climbs from the current item to the root. The current item itself does not count as inside:
  // collapsing the folder that is current leaves the selection alone, while collapsing A with
  // A\B\C current makes A current.
  for (cItem* walk = m_focus; walk && walk != &m_root; walk = GetParentItem(walk)) {
    if (walk != m_focus && walk == item) inside = true;
  }
  if (inside) {
    // The move comes before DeleteChildren, while the old current item still exists. Setting the
    // fields directly keeps the change from being announced as a new selection.
    ClearSelection();
    m_focus = item;
    item->state |= Window::kItemSelected;
    Repaint();
  }
  DeleteChildren(item);
}

void cShellTreeView::SetItemExpanded(cItem* item, bool expand) {
  if (!item) return;
  ExpandItem(item, expand);
  if (expand)
    InsertChildFolders(item);
  else
    CollapseItem(item);
}

void cShellTreeView::OnItemExpanded(cItem* item) {
  if (!item) return;
  Window::cWaitCursor wait;
  if (item->IsExpanded())
    InsertChildFolders(item);
  else
    CollapseItem(item);
}

cShellTreeView::cItem* cShellTreeView::FindChildItem(cItem* node, const ItemIdList* absolute) {
  if (!node) return nullptr;
  // Asked of the items' own folder when the list lies directly below the node, which
  // compares one item instead of binding every level of two whole lists.
  cPidl parent, last;
  ShellPidlSplit(absolute, parent.Out(), last.Out());
  auto* nodeItem = dynamic_cast<cShellItem*>(node);
  // A node's children can be asked directly when the list's parent is the node: for the root that
  // means a one-item list, for a shell item that its own absolute list equals the parent.
  const bool below = node == &m_root ? ShellPidlItemCount(absolute) == 1
                                     : nodeItem && SameItem(nodeItem->absoluteIdList, parent.Get());
  const std::size_t count = ShellPidlItemCount(absolute);
  for (const auto& child : node->children) {
    auto* shellChild = dynamic_cast<cShellItem*>(child.get());
    // Different depth means a different item, so a three-item list is compared with three-item
    // children alone.
    if (!shellChild || ShellPidlItemCount(shellChild->absoluteIdList) != count) continue;
    if (below && shellChild->parentFolder && shellChild->relativeIdList && last) {
      const HRESULT hr =
          shellChild->parentFolder->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(shellChild->relativeIdList),
                                               reinterpret_cast<LPCITEMIDLIST>(last.Get()));
      if (SUCCEEDED(hr) && short(HRESULT_CODE(hr)) == 0) return child.get();
      // The folder's answer is final for this child, a failure included; the whole-list comparison
      // below serves children that are not directly below the node, such as a deep folder held as
      // a root.
      continue;
    }
    if (SameItem(shellChild->absoluteIdList, absolute)) return child.get();
  }
  return nullptr;
}

bool cShellTreeView::ReadChildFoldersAgain(cItem* item) {
  auto* shellItem = dynamic_cast<cShellItem*>(item);
  if (!shellItem) return false;
  IShellFolder* folder = BindItemFolder(*shellItem);
  if (!folder) return false;
  std::vector<cPidl> listed;
  IEnumIDList* children = nullptr;
  if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &children)) && children) {
    LPITEMIDLIST child = nullptr;
    ULONG fetched = 0;
    while (children->Next(1, &child, &fetched) == S_OK && fetched == 1)
      listed.emplace_back(reinterpret_cast<ItemIdList*>(child));
    children->Release();
  }
  // The items there stay, with their open branches; only the new ones join. Most lists
  // come back in the same bytes; the shell compares only those that do not.
  auto bytesOf = [](const ItemIdList* pidl) {
    // The length is given because id lists contain zero bytes, which would cut a string built from
    // the pointer alone.
    return std::string(reinterpret_cast<const char*>(pidl), ShellPidlSize(pidl));
  };
  std::unordered_set<std::string> knownBytes;
  for (const auto& existing : item->children)
    if (auto* shellChild = dynamic_cast<cShellItem*>(existing.get()); shellChild && shellChild->relativeIdList)
      knownBytes.insert(bytesOf(shellChild->relativeIdList));
  std::unordered_set<std::string> seenBytes;
  // Points into listed, which must not grow from here on. With children A and B and a new C, A and
  // B match by bytes, C alone is unknown and nothing is left unmatched, so no CompareIDs runs. If
  // B came back in other bytes, it and C would each be compared with the old B.
  std::vector<cPidl*> unknown;
  for (cPidl& child : listed) {
    std::string bytes = bytesOf(child.Get());
    if (knownBytes.count(bytes)) seenBytes.insert(std::move(bytes));
    else unknown.push_back(&child);
  }
  std::vector<cShellItem*> unmatched;
  for (const auto& existing : item->children)
    if (auto* shellChild = dynamic_cast<cShellItem*>(existing.get());
        shellChild && shellChild->relativeIdList && !seenBytes.count(bytesOf(shellChild->relativeIdList)))
      unmatched.push_back(shellChild);
  bool added = false;
  for (cPidl* child : unknown) {
    bool known = false;
    for (cShellItem* shellChild : unmatched) {
      const HRESULT hr = folder->CompareIDs(0, reinterpret_cast<LPCITEMIDLIST>(shellChild->relativeIdList),
                                            reinterpret_cast<LPCITEMIDLIST>(child->Get()));
      if (SUCCEEDED(hr) && short(HRESULT_CODE(hr)) == 0) {
        known = true;
        break;
      }
    }
    if (known) continue;
    // Release gives up ownership without freeing, because MakeChild takes the list over even when
    // it returns null.
    if (cShellItem* made = MakeChild(folder, shellItem->absoluteIdList, child->Release(), false)) {
      item->AppendChild(made);
      added = true;
    }
  }
  folder->Release();
  if (added) {
    item->state |= Window::kItemHasChildren;
    SortChildrenOf(item);
    RelayoutKeepingScroll();
  }
  return added;
}

bool cShellTreeView::SelectPidl(const ItemIdList* absolute, bool notifyLists) {
  if (!absolute || ShellPidlIsEmpty(absolute)) return false;
  // The ancestors from the one-item prefix to the list itself.
  std::vector<cPidl> ancestors;
  // Cuts the last item off again and again and inserts each result in front: a list A\B\C gives A,
  // A\B, A\B\C. A one-item prefix has nothing shorter, which ends the loop.
  for (cPidl prefix(ShellPidlCopy(absolute)); prefix && !ShellPidlIsEmpty(prefix.Get());) {
    cPidl shorter;
    ShellPidlSplit(prefix.Get(), shorter.Out(), nullptr);
    ancestors.insert(ancestors.begin(), std::move(prefix));
    if (!shorter || ShellPidlIsEmpty(shorter.Get())) break;
    prefix = std::move(shorter);
  }
  // Levels are matched by the items they name, never by display names: two calls of the
  // shell may name one folder differently. A level a tree's roots do not hold (a root
  // that is a deep folder) is passed by; the walk must end on the list itself.
  cItem* node = &m_root;
  // node is the deepest item reached so far. With the roots holding just A\B and the target A\B\C,
  // level A finds nothing and node stays at the root, A\B is found there, and A\B\C is looked for
  // in that branch.
  for (const cPidl& level : ancestors) {
    // An unread branch is opened and read on the way. The root is exempt, since filling it is the
    // work of FillRoot.
    if (node->children.empty() && node != &m_root) {
      ExpandItem(node, true);
      InsertChildFolders(node);
    }
    cItem* found = FindChildItem(node, level.Get());
    // The level was read before the folder came, or the shell left it out once.
    if (!found && node != &m_root && ReadChildFoldersAgain(node)) found = FindChildItem(node, level.Get());
    if (found) {
      node = found;
    } else if (node != &m_root) {
      break;  // the deeper levels cannot lie below this folder's children either
    }
  }
  RecalcContentSize();
  auto* reached = dynamic_cast<cShellItem*>(node);
  // The walk may have stopped at an ancestor. Selecting takes the exact item, so a folder that was
  // not found changes no selection, though branches opened on the way stay open.
  const bool selected = reached && SameItem(reached->absoluteIdList, absolute);
  if (selected) {
    // The item is made current before the lists are synced, since SyncListViews reads m_focus; the
    // row is scrolled into view after the content size was recomputed above.
    SetSelectedItem(node);
    if (notifyLists) SyncListViews();
    EnsureVisible(node);
    Container::cWideString path;
    if (GetItemFileSystemPath(path, node)) NotifyListeners(path);
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return selected;
}

bool cShellTreeView::SelectPath(const char16_t* path, bool notifyLists) {
  cPidl pidl(ShellPidlFromPath(path));
  if (!pidl) return false;
  return SelectPidl(pidl.Get(), notifyLists);
}

bool cShellTreeView::GetSelectedPath(Container::cWideString& out) {
  out = u"";
  auto* item = dynamic_cast<cShellItem*>(m_focus);
  if (!item) return true;
  return item->GetPath(out);
}

bool cShellTreeView::GetItemFileSystemPath(Container::cWideString& out, cItem* item) {
  out = u"";
  auto* shellItem = dynamic_cast<cShellItem*>(item ? item : m_focus);
  if (!shellItem || !shellItem->absoluteIdList || !shellItem->relativeIdList) return false;
  IShellFolder* folder = BindItemFolder(*shellItem);
  if (!folder) return false;
  bool fileSystem = true;
  // The parent folder says whether the item belongs to the file system, which a virtual folder
  // does not. An item without a parent folder is not asked and passes.
  if (shellItem->parentFolder) {
    SFGAOF attributes = SFGAO_FILESYSTEM;
    LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(shellItem->relativeIdList)};
    fileSystem = SUCCEEDED(shellItem->parentFolder->GetAttributesOf(1, one, &attributes)) &&
                 (attributes & SFGAO_FILESYSTEM);
  }
  folder->Release();
  if (!fileSystem) return false;
  return shellItem->GetPath(out);
}

namespace {

// Every open branch as the texts of its items from the top, parents before children.
void CollectOpenBranches(const Window::cTreeWindow::cItem& parent, std::vector<std::u16string>& trail,
                         std::vector<std::vector<std::u16string>>& open) {
  for (const auto& child : parent.children) {
    if (!child || !child->IsExpanded()) continue;
    // The trail is copied at each open item and cut back after its children: A open with B open
    // inside gives [A] and [A, B]. Anything under a closed item is skipped.
    trail.emplace_back(child->text.c_str(), child->text.GetLength());
    open.push_back(trail);
    CollectOpenBranches(*child, trail, open);
    trail.pop_back();
  }
}

}  // namespace

void cShellTreeView::Refresh() {
  // The rebuild deletes every item, so the state is kept as texts and a path, not as item
  // pointers.
  Container::cWideString path;
  GetSelectedPath(path);
  const bool expanded = m_focus && m_focus->IsExpanded();
  const cPoint position = GetScrollPosition();
  // The user's open branches stay open: the rebuild reads each of them again.
  std::vector<std::vector<std::u16string>> open;
  std::vector<std::u16string> trail;
  CollectOpenBranches(m_root, trail, open);
  m_focus = nullptr;
  m_dropHighlight = nullptr;
  m_hotItem = nullptr;
  m_root.DeleteChildren(this);
  FillRoot();
  // Parents were recorded before children, so by the time [A, B] is walked, A has been reopened
  // and can hold B. Names are matched exactly, from the root down.
  for (const std::vector<std::u16string>& branch : open) {
    cItem* node = &m_root;
    for (const std::u16string& name : branch) {
      cItem* found = nullptr;
      for (const auto& child : node->children)
        if (child && std::u16string(child->text.c_str(), child->text.GetLength()) == name) {
          found = child.get();
          break;
        }
      node = found;
      if (!node) break;
    }
    // A branch whose folder is gone, or whose parent did not open, stays closed.
    if (node && node != &m_root && !node->IsExpanded()) SetItemExpanded(node, true);
  }
  RecalcContentSize();
  // A folder gone since leaves its nearest folder still there selected.
  for (Container::cWideString at = path; !at.IsEmpty();) {
    if (SelectPath(at.c_str(), false)) {
      if (m_focus && at.GetLength() == path.GetLength()) SetItemExpanded(m_focus, expanded);
      break;
    }
    const Container::cWideString up = PathGetDirectory(at.c_str());
    if (up.GetLength() >= at.GetLength()) break;
    at = up;
  }
  // Last, because selecting the folder scrolls its row into view.
  ScrollTo(position, true);
}

void cShellTreeView::SyncListViews() {
  auto* item = dynamic_cast<cShellItem*>(m_focus);
  if (listViews.empty() || !item) return;
  for (cShellListView* list : listViews)
    if (list) list->BrowsePidl(item, false);
}

void cShellTreeView::NotifyListeners(const Container::cWideString& path) {
  for (cShellTreeViewListener* listener : listeners)
    if (listener) listener->OnFolderSelected(path);
}

void cShellTreeView::OnSelChanged(cItem* item) {
  SyncListViews();
  auto* shellItem = dynamic_cast<cShellItem*>(item);
  if (listeners.empty() || !shellItem) return;
  Container::cWideString path;
  // GetPath's answer is not tested: a folder without a path is a selection too, and listeners are
  // told of it with an empty path.
  shellItem->GetPath(path);
  NotifyListeners(path);
}

bool cShellTreeView::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->hwndFrom != m_handle) return cTreeWindow::OnNotify(header, result);
  auto* record = reinterpret_cast<cNotify*>(header);
  switch (header->code) {
    case kNotifyImage:
      if (auto* item = dynamic_cast<cShellItem*>(record->item)) {
        FillImages(*item);
        record->request &= ~kRequestImage;
      }
      if (result) *result = 0;
      return true;
    case kNotifySelection:
      OnSelChanged(record->item);
      if (result) *result = 0;
      return true;
    case kNotifyExpand:
      OnItemExpanded(record->item);
      if (result) *result = 0;
      return true;
    case kNotifyBeginDrag:
    case kNotifyBeginDragOther:
      BeginDrag(record->item);
      if (result) *result = 0;
      return true;
    default:
      return cTreeWindow::OnNotify(header, result);
  }
}

Window::LResult cShellTreeView::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  switch (message) {
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_INITMENUPOPUP:
      // Owner-drawn entries and submenus filled on opening, such as Send To, depend on these
      // messages. They arrive here because the menu is tracked with this window as owner, and
      // contextMenu is set just for that time.
      if (contextMenu) {
        contextMenu->HandleMenuMsg(message, wParam, lParam);
        return 0;
      }
      break;
    case kRebuildMessage:
      // Refresh deletes the items, which must not happen while BeginDrag is inside DoDragDrop. A
      // request that comes then is dropped, not kept for later.
      if (!m_dragging) Refresh();
      return 0;
    default:
      break;
  }
  return cTreeWindow::WindowProc(message, wParam, lParam);
}

cPoint cShellTreeView::ContentPoint(POINTL screen) {
  POINT client{screen.x, screen.y};
  if (m_handle) ScreenToClient(m_handle, &client);
  return ContentFromClient(cPoint{client.x, client.y});
}

void cShellTreeView::OnRButtonDown(std::uint32_t, tagPOINT* point) {
  if (m_handle) ::SetFocus(m_handle);
  if (point) {
    const cHitInfo hit = HitTest(ContentFromClient(cPoint{point->x, point->y}));
    // A click beside the rows leaves the current item. The follow-up in AfterVerb works from
    // m_focus, so this makes it act on the folder clicked.
    if (hit.item) m_focus = hit.item;
  }
  Repaint();
}

void cShellTreeView::OnContextMenu(Window::cWindow* window, tagPOINT* point) {
  if (!shellMenus) {
    DefaultProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window ? window->GetHandle() : nullptr),
                point ? MAKELPARAM(point->x, point->y) : LPARAM(-1));
    return;
  }
  ShowContextMenu(point ? *point : POINT{-1, -1});
}

void cShellTreeView::ShowContextMenu(POINT point) {
  if (contextMenu) return;
  cShellItem* item = nullptr;
  POINT at = point;
  // Both coordinates -1 mean the keyboard asked: the menu then opens at the lower left corner of
  // the current item's row. Otherwise the item under the point is taken.
  if (point.x == -1 && point.y == -1) {
    item = dynamic_cast<cShellItem*>(m_focus);
    if (!item) return;
    const cRect row = GetItemRect(item);
    const cPoint corner = ClientFromContent(cPoint{row.left, row.bottom});
    at = POINT{corner.x, corner.y};
    ClientToScreen(m_handle, &at);
  } else {
    item = dynamic_cast<cShellItem*>(HitTest(ContentPoint(POINTL{point.x, point.y})).item);
    if (!item) return;
  }
  IShellFolder* folder = item->parentFolder;
  if (folder) {
    // A reference of its own keeps the folder alive through the menu loop, where a rebuild message
    // could delete the item it came from.
    folder->AddRef();
  } else if (FAILED(SHGetDesktopFolder(&folder))) {
    return;
  }
  HWND owner = GetAncestor(m_handle, GA_ROOT);
  IContextMenu* menu = nullptr;
  LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(item->relativeIdList)};
  if (FAILED(folder->GetUIObjectOf(owner, 1, one, IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))) ||
      !menu) {
    folder->Release();
    return;
  }
  HMENU popup = CreatePopupMenu();
  UINT flags = CMF_EXPLORE | ((GetKeyState(VK_SHIFT) & 0x8000) ? CMF_EXTENDEDVERBS : 0);
  // Command ids start at 1, so that 0 from TrackMenu can mean nothing was chosen. The shell counts
  // verbs from 0, hence command - 1 below: id 1 is verb offset 0.
  if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, flags))) {
    IContextMenu2* menu2 = nullptr;
    // A menu may lack the second interface; contextMenu then stays null and WindowProc leaves the
    // menu's messages to the base class.
    menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2));
    contextMenu = menu2;
    const int command = Window::TrackMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_handle);
    // Cleared before the release, so that WindowProc does not forward a message to a released
    // menu.
    contextMenu = nullptr;
    if (menu2) menu2->Release();
    if (command > 0) {
      Window::cWaitCursor wait;
      CMINVOKECOMMANDINFO info = {};
      info.cbSize = sizeof(info);
      info.hwnd = owner;
      info.lpVerb = MAKEINTRESOURCEA(command - 1);
      info.nShow = SW_SHOWNORMAL;
      if (SUCCEEDED(RunContextMenuCommand(menu, info)) && GetParentObject()) {
        char verb[MAX_PATH] = {};
        if (SUCCEEDED(menu->GetCommandString(UINT_PTR(command - 1), GCS_VERBA, nullptr, verb, MAX_PATH)))
          AfterVerb(verb);
      }
      ::SetFocus(m_handle);
    }
  }
  menu->Release();
  folder->Release();
  if (popup) DestroyMenu(popup);
}

void cShellTreeView::AfterVerb(const char* verb) {
  switch (Browser::TreeAfterVerb(verb)) {
    case Browser::TreeVerbFollowUp::kSelectParent: {
      cItem* parent = m_focus ? GetParentItem(m_focus) : nullptr;
      Container::cWideString path;
      if (parent && parent != &m_root && GetItemFileSystemPath(path, parent)) SelectPath(path.c_str(), true);
      break;
    }
    case Browser::TreeVerbFollowUp::kRebuildAndSync:
      Refresh();
      SyncListViews();
      break;
    case Browser::TreeVerbFollowUp::kNothing:
      break;
  }
}

bool cShellTreeView::InvokeVerb(const char* verb) {
  auto* item = dynamic_cast<cShellItem*>(m_focus);
  if (!item) return false;
  IShellFolder* folder = item->parentFolder;
  if (folder) {
    folder->AddRef();
  } else if (FAILED(SHGetDesktopFolder(&folder))) {
    return false;
  }
  IContextMenu* menu = nullptr;
  LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(item->relativeIdList)};
  const HRESULT got = folder->GetUIObjectOf(GetAncestor(m_handle, GA_ROOT), 1, one, IID_IContextMenu, nullptr,
                                            reinterpret_cast<void**>(&menu));
  folder->Release();
  if (FAILED(got) || !menu) return false;
  cWindow* parent = GetParentObject();
  const bool ran = SUCCEEDED(InvokeContextMenuVerb(menu, parent ? parent->GetHandle() : nullptr, verb));
  menu->Release();
  if (ran) AfterVerb(verb);
  return ran;
}

// --- drag out ---

void cShellTreeView::BeginDrag(cItem* item) {
  auto* shellItem = dynamic_cast<cShellItem*>(item);
  if (!shellItem) return;
  if (!(shellItem->GetAttributes() & (SFGAO_CANCOPY | SFGAO_CANMOVE))) return;
  // A folder without a file-system path would be dragged as an empty name.
  Container::cWideString path;
  if (!shellItem->GetPath(path) || path.IsEmpty()) return;
  auto* data = new Window::cFilesDataObject;
  data->AddFile(path.c_str());
  auto* source = new Window::cDropSource;
  // DoDragDrop runs its own message loop and returns when the drag is over. The flag stands for
  // that whole time and holds off kRebuildMessage.
  m_dragging = true;
  DWORD effect = 0;
  DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  data->Release();
  source->Release();
  m_dragging = false;
}

// --- drop in ---

void cShellTreeView::ClearDropHighlight() {
  if (!m_dropHighlight) return;
  cItem* previous = m_dropHighlight;
  m_dropHighlight = nullptr;
  if (m_hotItem == previous) m_hotItem = nullptr;
  RedrawItem(previous);
}

cShellTreeView::cShellItem* cShellTreeView::DropHitTest(POINTL point, Container::cWideString& path) {
  path = u"";
  // Runs on each move of the drag. The old mark goes first, so one folder at most is marked, and a
  // point beside the rows leaves none.
  ClearDropHighlight();
  auto* item = dynamic_cast<cShellItem*>(HitTest(ContentPoint(point)).item);
  if (!item) return nullptr;
  const std::uint32_t attributes = item->GetAttributes();
  if ((attributes & (SFGAO_FOLDER | SFGAO_DROPTARGET)) != (SFGAO_FOLDER | SFGAO_DROPTARGET)) return nullptr;
  m_dropHighlight = item;
  m_hotItem = item;
  RedrawItem(item);
  if (!item->GetPath(path) || path.IsEmpty() || path.GetLength() > kShellMaxPath) {
    path = u"";
    return nullptr;
  }
  return item;
}

std::uint32_t cShellTreeView::OnDragEnter(IDataObject* data, std::uint32_t keyState, POINTL point,
                                          std::uint32_t allowed) {
  // The name is kept for the whole drag, because DragOver comes without the data object.
  if (!Window::GetDroppedFileName(data, m_draggedFile)) {
    m_draggedFile = u"";
    return kDropEffectNone;
  }
  return GetDropEffect(keyState, point, allowed);
}

std::uint32_t cShellTreeView::GetDropEffect(std::uint32_t keyState, POINTL point, std::uint32_t allowed) {
  Container::cWideString target;
  if (!DropHitTest(point, target)) return kDropEffectNone;
  // A folder is no target for itself: dragging C:\Docs over its own row gives no effect.
  if (Browser::SamePathNoCase(std::u16string(target.c_str(), target.GetLength()),
                              std::u16string(m_draggedFile.c_str(), m_draggedFile.GetLength())))
    return kDropEffectNone;
  return ShellDropEffect(target.c_str(), m_draggedFile.c_str(), keyState, allowed);
}

std::uint32_t cShellTreeView::OnDrop(IDataObject* data, std::uint32_t keyState, POINTL point, std::uint32_t allowed) {
  Container::cWideString target;
  cShellItem* item = DropHitTest(point, target);
  // The drag ends here: the folder is no longer drawn as its target.
  ClearDropHighlight();
  if (!item) return kDropEffectNone;
  const std::uint32_t effect = ShellDropEffect(target.c_str(), m_draggedFile.c_str(), keyState, allowed);
  // Anything but plain copy or move goes back unchanged, with no file touched.
  if (effect != kDropEffectCopy && effect != kDropEffectMove) return effect;
  Container::cStringList names;
  if (Window::GetDroppedFileNames(data, names) <= 0) return effect;
  SetSelectedItem(item);
  if (!item->IsExpanded()) {
    ExpandItem(item, true);
    InsertChildFolders(item);
  }
  ShellCopyOrMoveFiles(target.c_str(), names, effect == kDropEffectMove);
  // After the files arrived: the lists show the target with them, and the listeners
  // (the address bar) name it, as a click on the folder would.
  SyncListViews();
  NotifyListeners(target);
  return effect;
}
