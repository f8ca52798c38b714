// The shell file list's file operations, context menus and drag and drop.
#include "browser/shell_list_operations_win.h"

#include <shellapi.h>
#include <commctrl.h>

#include <algorithm>

#include <string>
#include <vector>

#include "browser/file_operation_rules.h"
#include "browser/shell_calls_win.h"
#include "browser/shell_tree_view.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/drop_block.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace {

// The list's protected state the operations keep in step: the hot (drop-highlighted)
// item and the mapping to content coordinates.
struct cListAccess : cShellListView {
  // Naming the protected member through the derived type yields a pointer to member of the class
  // that declares it, so it applies to a plain cShellListView and no object is ever cast to
  // cListAccess. The reference returned is the list's own field: writing it changes the list.
  static std::int64_t& Hot(cShellListView& list) { return list.*(&cListAccess::m_hot); }
  static cPoint ContentOf(cShellListView& list, cPoint client) {
    using Mapping = cPoint (Window::cListBox::*)(cPoint) const;
    // The pointer is typed as the const form that takes a point, which settles the choice should
    // ToContent be overloaded.
    const Mapping mapping = &cListAccess::ToContent;
    return (list.*mapping)(client);
  }
};

// The names that do not already lie in the folder: a drop moves or copies only these, as
// one onto itself would ask to replace the file with itself and, answered Yes, lose it.
Container::cStringList NotAlreadyIn(const Container::cWideString& folder, const Container::cStringList& names) {
  // The order of the names is kept. The result may be empty, and both callers test for that before
  // they start a shell operation.
  Container::cStringList left;
  for (std::size_t i = 0; i < names.GetCount(); ++i)
    if (!ShellFileIsInFolder(folder.c_str(), names[i].c_str())) left.Add(names[i]);
  return left;
}

// Forgets the drop-highlighted item and redraws it plain.
void ClearDropHighlight(cShellListView& list) {
  // A reference, not a copy: setting it to -1 below changes the list itself. The old index is kept
  // apart because RedrawItem needs it after the reset, and the reset comes first so that painting
  // finds no hot item.
  std::int64_t& hot = cListAccess::Hot(list);
  if (hot < 0) return;
  const std::int64_t previous = hot;
  hot = -1;
  list.RedrawItem(previous);
}

// Copies by the stored length instead of searching for the terminator.
std::u16string U16(const Container::cWideString& s) { return std::u16string(s.c_str(), s.GetLength()); }

void RedrawSelected(cShellListView& list) {
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItem(i)->state & Window::cListBox::kSelected) list.RedrawItem(i);
}

// The bound folder's context menu for the selection (one reference), or null.
IContextMenu* SelectionMenu(cShellListView& list, const cShellSelection& selection) {
  // The selection's lists are relative to the bound folder, so without that folder they name
  // nothing and no menu can be asked for.
  if (!list.GetFolder() || selection.Count() == 0) return nullptr;
  IContextMenu* menu = nullptr;
  // The shell reads the array straight from the selection, which borrows its lists from the rows.
  // The selection and the rows must therefore stay as they are during this call.
  if (FAILED(list.GetFolder()->GetUIObjectOf(list.GetHandle(), UINT(selection.Count()),
                                             reinterpret_cast<LPCITEMIDLIST*>(
                                                 const_cast<const ItemIdList**>(selection.pidls.data())),
                                             IID_IContextMenu, nullptr, reinterpret_cast<void**>(&menu))))
    return nullptr;
  // The reference passes to the caller, who must Release it.
  return menu;
}

// The ANSI verb of a menu command; empty when it has none.
std::string CommandVerb(IContextMenu* menu, std::uint32_t offset) {
  // The offset counts from the first id given to QueryContextMenu, not from zero ids: the menus
  // here start at 1, so the item with id 5 has offset 4.
  char verb[MAX_PATH] = {};
  if (!menu || FAILED(menu->GetCommandString(UINT_PTR(offset), GCS_VERBA, nullptr, verb, MAX_PATH))) return {};
  // The menu's handler may belong to another program's extension, so the end of the string is
  // forced instead of relied on; a verb holds at most 259 characters.
  verb[MAX_PATH - 1] = 0;
  return verb;
}

}  // namespace

// --- drop target ---

HRESULT STDMETHODCALLTYPE cShellListDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                                          DWORD* effect) {
  // The effect is read and written: on entry it holds what the source allows, on return what a
  // drop here would do. A null pointer counts as nothing allowed.
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_operations.OnDragEnter(m_list, data, keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

// OLE passes no data object here, so the effect is worked out from the file name that OnDragEnter
// kept in list.draggedFile. The hit test runs again on each call, which is how the highlight
// follows the pointer.
HRESULT STDMETHODCALLTYPE cShellListDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_operations.GetDropEffect(m_list, keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cShellListDropTarget::DragLeave() {
  // Without this the folder last under the pointer would stay drawn as a target after the drag has
  // left the window.
  ClearDropHighlight(m_list);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE cShellListDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
  const DWORD allowed = effect ? *effect : 0;
  const std::uint32_t result = m_operations.OnDrop(m_list, data, keyState, point, allowed);
  if (effect) *effect = result;
  return S_OK;
}

// The target goes on calling this object with the list it was given, so both must outlive it.
IDropTarget* cShellListFileOperations::CreateDropTarget(cShellListView& list) {
  return new cShellListDropTarget(list, *this);
}

// --- selection ---

cShellSelection cShellListFileOperations::GetSelectedPidls(cShellListView& list) {
  cShellSelection selection;
  const std::int64_t current = list.GetCurrentIndex();
  // Both vectors grow together, so entry k of one belongs to entry k of the other.
  auto add = [&](std::int64_t i) {
    selection.pidls.push_back(list.GetShellItem(i)->relativeIdList);
    selection.indices.push_back(i);
  };
  cShellListView::cShellItem* currentItem = list.GetShellItem(current);
  const bool currentSelected = currentItem && (currentItem->state & Window::cListBox::kSelected);
  if (currentSelected) add(current);
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    // Already added in front; without the test the current item would be handed to the shell
    // twice.
    if (i == current && currentSelected) continue;
    if (list.GetItem(i)->state & Window::cListBox::kSelected) add(i);
  }
  // A null list in front empties the whole selection, which callers see as Count() 0 and stop.
  if (!selection.pidls.empty() && !selection.pidls.front()) selection = cShellSelection();
  return selection;
}

// Replaces the selection: rows whose file name matches become selected and the rest lose it, so an
// empty list of names clears it. The names are bare file names, compared without regard to case,
// and the row matching names[0] becomes the current one.
void cShellListFileOperations::SelectFilesByName(cShellListView& list, const Container::cStringList& names) {
  bool currentSet = false;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    cShellListView::cShellItem* item = list.GetShellItem(i);
    const Container::cWideString& path = item->GetCachedPath();
    bool matched = false;
    bool first = false;
    if (!path.IsEmpty()) {
      const std::u16string name = U16(PathGetFileName(path.c_str()));
      for (std::size_t n = 0; n < names.GetCount(); ++n) {
        if (Browser::SamePathNoCase(name, U16(names[n]))) {
          matched = true;
          // Kept once set, so a later match in the same search cannot take back that the row
          // matched the first name.
          first = first || n == 0;
        }
      }
    }
    if (first && !currentSet) {
      currentSet = true;
      list.SetCurrentItem(i);
    }
    const bool was = (item->state & Window::cListBox::kSelected) != 0;
    // Rows already in the wanted state are not redrawn.
    if (matched != was) {
      if (matched)
        item->state |= Window::cListBox::kSelected;
      else
        item->state &= ~Window::cListBox::kSelected;
      list.RedrawItem(i);
    }
  }
}

// --- delete ---

void cShellListFileOperations::RebuildTrees(cShellListView& list) {
  // An attached target need not be a cShellTreeView, in which case the cast gives null and it is
  // passed over. Trees not on show are not refreshed either.
  for (cShellTreeTarget* target : list.attachedTrees) {
    auto* tree = dynamic_cast<cShellTreeView*>(target);
    if (tree && tree->IsTreeVisible()) tree->Refresh();
  }
}

// Deletes through one shell operation over the cached paths of the selected rows, then brings the
// rows, thumbnails and trees into step. The rows go only when the shell answers 0 and nothing was
// aborted; after a failure they stay, while the trees are refreshed in either case.
void cShellListFileOperations::DeleteSelection(cShellListView& list) {
  if (list.GetSelectedCount() == 0) return;
  std::vector<std::u16string> paths;
  std::vector<std::int64_t> selected;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    cShellListView::cShellItem* item = list.GetShellItem(i);
    if (!(item->state & Window::cListBox::kSelected)) continue;
    selected.push_back(i);
    const Container::cWideString& path = item->GetCachedPath();
    // Items without a path stay out of the buffer; a path that does not fit is refused
    // rather than cut.
    if (path.IsEmpty() || path.GetLength() > kShellMaxPath) continue;
    paths.push_back(U16(path));
    // Withdrawn before the shell starts, so that the loader does not take up a file that is about
    // to go.
    list.GetLoader().RemoveRequest(path.c_str());
  }
  if (!paths.empty()) {
    // The operation keeps a bare pointer into this string, so it must live until the call has
    // returned.
    const std::u16string buffer = Browser::JoinShellPaths(paths);
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = AsWchar(buffer.c_str());
    // With undo allowed the files go to the recycle bin where the shell can put them there.
    // Confirmation is not switched off, so the shell may ask the user.
    operation.fFlags = FOF_ALLOWUNDO | FOF_SIMPLEPROGRESS;
    if (RunShellFileOperation(operation) == 0) {
      // The shell can answer 0 although the user stopped the operation, so this flag has to be
      // tested as well.
      if (operation.fAnyOperationsAborted) {
        RedrawSelected(list);
      } else {
        // This loop must run before RemoveSelectedItems, since the collected indices no longer fit
        // once rows are gone.
        for (std::int64_t i : selected) {
          cShellListView::cShellItem* item = list.GetShellItem(i);
          // The row lets go of its picture and the thumbnail flag before the cache entry is
          // removed, so that no row is left pointing at a picture the cache may free.
          item->picture = nullptr;
          item->state &= ~cShellListView::kShowsThumbnail;
          if (!item->GetCachedPath().IsEmpty()) list.GetCache().Remove(item->GetCachedPath().c_str());
        }
        list.RemoveSelectedItems();
        list.OnItemsChanged();
      }
    }
  }
  RebuildTrees(list);
}

// --- rename ---

void cShellListFileOperations::BeginRenameSelection(cShellListView& list) {
  // Takes the first selected row, from the top, whose path can be used and whose file is still
  // found; the others are passed over.
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    cShellListView::cShellItem* item = list.GetShellItem(i);
    if (!(item->state & Window::cListBox::kSelected)) continue;
    const Container::cWideString& path = item->GetCachedPath();
    if (path.IsEmpty() || path.GetLength() > kShellMaxPath) continue;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(AsWchar(path.c_str()), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    // The search served only to see that the file exists, so its handle is closed at once.
    FindClose(search);
    BeginRenameFile(list, path.c_str());
    return;
  }
}

void cShellListFileOperations::BeginRenameFile(cShellListView& list, const char16_t* path) {
  // The path must already have a row. That is why CreateNewFolder refreshes the list before it
  // calls this.
  const std::int64_t index = list.FindItemByPath(path);
  if (index < 0) return;
  // The renamed item becomes the only selected one: a rename ends by renaming exactly
  // one selected item, so a name typed with others still selected would be dropped.
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    Window::cListBox::cItem* other = list.GetItem(i);
    const bool wanted = i == index;
    // Rows that already have the wanted state are skipped, so just the changed ones are redrawn.
    if (((other->state & Window::cListBox::kSelected) != 0) == wanted) continue;
    if (wanted)
      other->state |= Window::cListBox::kSelected;
    else
      other->state &= ~Window::cListBox::kSelected;
    list.RedrawItem(i);
  }
  // BeginRename is given no index, so the row is made current and scrolled into view beforehand.
  list.SetCurrentItem(index);
  list.EnsureVisible(index);
  const Container::cWideString fallback = PathGetFileName(path);
  list.BeginRename(fallback.c_str());
  // A file's extension stays out of the choice, so that a new name typed over it keeps
  // the file a picture of its kind (and in the list).
  if (HWND box = list.GetRenameBox().GetHandle(); box && IsWindowVisible(box)) {
    // The length leaves out the terminator, hence one unit more in the buffer. GetWindowTextW
    // returns the units it copied, and the resize to that number drops the terminator again; a
    // failed call leaves an empty string.
    const int length = GetWindowTextLengthW(box);
    std::u16string shown(std::size_t(std::max(length, 0)) + 1, u'\0');
    shown.resize(std::size_t(std::max(GetWindowTextW(box, reinterpret_cast<LPWSTR>(shown.data()), length + 1), 0)));
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path));
    // The failure value has all bits set, the directory bit among them, so it must be ruled out
    // first or an unreadable file would pass for a folder.
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    SendMessageW(box, EM_SETSEL, 0, LPARAM(Browser::RenameChosenLength(shown, path, folder)));
  }
}

// Turns the text in the rename box into a shell rename. PlanRename decides from the old path, the
// shown name and the typed text; an invalid name reopens the box with what was typed, and other
// refusals end quietly. After success the row is renewed in place if the new path parses,
// otherwise the whole list is read again.
void cShellListFileOperations::CommitRename(cShellListView& list) {
  HWND window = list.GetHandle();
  if (window) ::SetFocus(window);
  Window::cPopupNameEditBox& box = list.GetRenameBox();
  // A cancelled box, or a selection that is no longer exactly one item, means there is no certain
  // file to rename.
  if (!list.GetFolder() || box.cancelled || list.GetSelectedCount() != 1) return;
  const std::int64_t index = list.GetFirstSelected();
  cShellListView::cShellItem* item = list.GetShellItem(index);
  if (!item || !item->absoluteIdList) return;
  // The path is taken from the item's id list, not from its cached path, so the rename starts from
  // what the shell knows the item as.
  wchar_t source[MAX_PATH + 1] = {};
  if (!SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(item->absoluteIdList), source) || !source[0]) return;
  std::u16string typed;
  if (HWND edit = box.GetHandle()) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(std::size_t(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    // Assigned from c_str(), so the text ends at the first NUL and the spare unit of the buffer
    // does not become part of the name.
    typed.assign(AsChar16(text.c_str()));
  }
  // The shown name can differ from the one in the path, as the shell may hide the extension, so
  // the plan is given both.
  const Browser::cRenamePlan plan =
      Browser::PlanRename(AsChar16(source), U16(ShellDisplayName(item->absoluteIdList)), typed);
  if (plan.decision == Browser::RenameDecision::kInvalidName) return list.RetryRename(typed);
  if (plan.decision != Browser::RenameDecision::kApply) return;
  // Both buffers end in two NULs, as the shell reads lists.
  std::u16string from(AsChar16(source));
  // One NUL is pushed and the string's own terminator behind it makes the second. The same holds
  // for the target below.
  from.push_back(u'\0');
  std::u16string to = plan.target;
  to.push_back(u'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_RENAME;
  operation.pFrom = AsWchar(from.c_str());
  operation.pTo = AsWchar(to.c_str());
  operation.fFlags = FOF_ALLOWUNDO;
  if (RunShellFileOperation(operation) != 0) return;
  // The operation may end with 0 and still have been stopped by the user; the row then keeps its
  // old name and the list gets the focus back.
  if (operation.fAnyOperationsAborted) {
    if (window) ::SetFocus(window);
    return;
  }
  // Null when the shell cannot parse the new path; the row is then not patched and the list is
  // refreshed instead.
  cPidl absolute(ShellPidlFromPath(plan.target.c_str()));
  cPidl folderPidl, relative;
  // Of the two outputs only the last item is used. The parent's list is asked for because the
  // split makes both, and folderPidl frees it on return.
  if (absolute) ShellPidlSplit(absolute.Get(), folderPidl.Out(), relative.Out());
  // Assign takes over both lists, hence the Release calls, and in this build adds its own
  // reference to the folder, so the list keeps the one it holds.
  if (absolute && relative) {
    // Both lists are renewed, so verbs, menus and delete name the renamed file.
    item->Assign(absolute.Release(), relative.Release(), list.GetFolder());
    item->SetColumnText(0, typed.c_str());
    item->text = typed.c_str();
    // What was read for the old name is marked stale: the cached path, the file data and the icon
    // index, where -1 stands for no icon. The kNeedsData flag has the row filled again.
    item->pathRead = false;
    item->fileDataState = 0;
    item->state |= cShellListView::kNeedsData;
    item->imageIndex = -1;
    list.RedrawItem(index);
    if (window) ::SetFocus(window);
    list.OnItemsChanged();
  } else {
    list.Refresh();
  }
  // Reached after both ways of updating. The index is asked for anew because a refresh may have
  // changed the rows.
  OnItemRenamed(list, list.GetCurrentIndex());
}

// --- new folder and paste ---

void cShellListFileOperations::CreateNewFolder(cShellListView& list) {
  // Makes the directory first and then opens the rename box on it, so a folder with the default
  // name remains even if the user cancels the naming.
  if (list.GetHandle()) ::SetFocus(list.GetHandle());
  Container::cWideString folder;
  // A shell folder without a file-system path cannot hold a new directory, so nothing is done
  // there.
  if (!list.GetFolderPath(folder)) return;
  std::u16string made;
  // In the program's language: a Korean user's new folder is named in Korean.
  Container::cWideString base;
  if (!GetUITextPlain(IDS_NEW_FOLDER, base)) base.Assign(u"New Folder");
  for (int attempt = 0; attempt < Browser::kNewFolderAttempts; ++attempt) {
    const std::u16string name = Browser::NewFolderName(U16(folder), attempt, base.c_str());
    if (name.size() > kShellMaxPath) break;
    // The call itself is the test for a free name: it fails when the name exists, and the next
    // attempt follows. No separate check comes before it, so nothing can take the name in between.
    if (CreateDirectoryW(AsWchar(name.c_str()), nullptr)) {
      made = name;
      break;
    }
  }
  // The new folder needs a row before BeginRenameFile can find it by its path.
  list.Refresh();
  // When all nine names are taken nothing was made, and no existing folder is renamed.
  if (!made.empty()) BeginRenameFile(list, made.c_str());
}

// Notes the file names on the clipboard, lets the shell paste, then selects the rows with those
// names. The names are read first because pasting cut files may change what the clipboard holds.
void cShellListFileOperations::PasteFromClipboard(cShellListView& list) {
  Container::cStringList names;
  if (OpenClipboard(list.GetHandle())) {
    // Another program's block: read only when the system's reader stays inside it.
    if (HANDLE data = GetClipboardData(CF_HDROP)) {
      // The block's size is the limit for the check that follows, which answers with a negative
      // count when the names do not stay within it.
      const SIZE_T size = GlobalSize(data);
      if (const void* block = GlobalLock(data)) {
        const bool sound = Window::CountDropBlockNames(static_cast<const std::uint8_t*>(block), size) >= 0;
        GlobalUnlock(data);
        if (sound) Window::GetDropFileNames(static_cast<HDROP>(data), names);
      }
    }
    // Closed before the paste, since the shell opens the clipboard itself and cannot while this
    // window holds it. The data handle stays the clipboard's and is not freed here.
    CloseClipboard();
  }
  Container::cStringList fileNames;
  // The folder part is dropped because the pasted files lie in another folder. The order is kept,
  // so the first name on the clipboard decides the current row.
  for (std::size_t i = 0; i < names.GetCount(); ++i) fileNames.Add(PathGetFileName(names[i].c_str()));
  // Stays set through the paste and its refresh, and is cleared before the selection is made.
  list.suppressChanges = true;
  PasteIntoFolder(list);
  list.suppressChanges = false;
  SelectFilesByName(list, fileNames);
}

// Pastes by asking the folder's own context menu for its "paste" verb. That menu comes from the
// folder's parent, so the current list is split into parent and last item. Returns true only when
// the verb ran; the list and trees are refreshed in that case alone.
bool cShellListFileOperations::PasteIntoFolder(cShellListView& list) {
  cPidl parent, child;
  // For a list of three items the result is 2: the first two are bound as the parent and the third
  // is the child. Results -1 and 0 mean the desktop is the parent, with nothing to bind.
  const int split = ShellPidlSplit(list.GetCurrentPidl(), parent.Out(), child.Out());
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return false;
  IShellFolder* folder = nullptr;
  if (split == -1 || split == 0) {
    folder = desktop;
    // A second reference, because the desktop pointer and the folder pointer are each released
    // below.
    folder->AddRef();
  } else if (FAILED(desktop->BindToObject(reinterpret_cast<LPCITEMIDLIST>(parent.Get()), nullptr, IID_IShellFolder,
                                          reinterpret_cast<void**>(&folder)))) {
    // Reset so that the test below does not depend on what a failed call left in the pointer.
    folder = nullptr;
  }
  desktop->Release();
  if (!folder) return false;
  IContextMenu* menu = nullptr;
  LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(child.Get())};
  const HRESULT got = folder->GetUIObjectOf(list.GetHandle(), 1, one, IID_IContextMenu, nullptr,
                                            reinterpret_cast<void**>(&menu));
  child.Reset();
  bool pasted = false;
  if (SUCCEEDED(got) && menu) {
    if (SUCCEEDED(InvokeContextMenuVerb(menu, GetParent(list.GetHandle()), "paste"))) {
      // Done before returning, so that the pasted files have rows when PasteFromClipboard selects
      // them by name.
      list.Refresh();
      RebuildTrees(list);
      pasted = true;
    }
    menu->Release();
  }
  folder->Release();
  return pasted;
}

// --- verbs ---

void cShellListFileOperations::AfterVerb(cShellListView& list, const char* verb) {
  // Called once a verb has succeeded. It may remove or reload rows, so indices and borrowed id
  // lists taken before it must not be used afterwards.
  switch (Browser::ListAfterVerb(verb)) {
    case Browser::ListVerbFollowUp::kRemoveSelected:
      list.RemoveSelectedItems();
      list.OnItemsChanged();
      break;
    case Browser::ListVerbFollowUp::kRefresh:
      list.Refresh();
      break;
    case Browser::ListVerbFollowUp::kNothing:
      break;
  }
}

bool cShellListFileOperations::InvokeVerbOnSelection(cShellListView& list, const char* verb) {
  // Must stay alive until the menu has been created, as the shell is given this object's array.
  const cShellSelection selection = GetSelectedPidls(list);
  if (selection.Count() == 0) return false;
  IContextMenu* menu = SelectionMenu(list, selection);
  if (!menu) return false;
  const bool ran = SUCCEEDED(InvokeContextMenuVerb(menu, GetParent(list.GetHandle()), verb));
  menu->Release();
  if (ran) AfterVerb(list, verb);
  return ran;
}

// Unlike DeleteSelection, this goes through the shell's own verb. The rows are dealt with by
// AfterVerb inside the call, and the trees are rebuilt only when the verb ran.
bool cShellListFileOperations::DeleteSelectionByVerb(cShellListView& list) {
  if (!InvokeVerbOnSelection(list, "delete")) return false;
  RebuildTrees(list);
  return true;
}

// Handles "open" itself before turning to the shell: a single selected folder is browsed in this
// list, and otherwise OpenItem gets the current row. Other verbs, and an open that neither step
// took, go to the context menu, followed by AfterVerb.
bool cShellListFileOperations::InvokeVerb(cShellListView& list, IContextMenu* menu,
                                          const std::vector<std::int64_t>& selection, const char* verb) {
  if (verb && lstrcmpiA(verb, "open") == 0) {
    if (list.GetSelectedCount() == 1 && list.GetFolder()) {
      cShellListView::cShellItem* item = list.GetShellItem(list.GetFirstSelected());
      // Read and written: on entry it names the bits asked for, on return it holds those the item
      // has. The folder bit must therefore be tested again after the call.
      SFGAOF attributes = SFGAO_FOLDER;
      LPCITEMIDLIST one[1] = {reinterpret_cast<LPCITEMIDLIST>(item->relativeIdList)};
      if (item->relativeIdList && SUCCEEDED(list.GetFolder()->GetAttributesOf(1, one, &attributes)) &&
          (attributes & SFGAO_FOLDER)) {
        // The item goes with the list's old rows: browse a copy of it.
        cShellItemInfo info;
        info.Assign(ShellPidlCopy(item->absoluteIdList), ShellPidlCopy(item->relativeIdList), item->parentFolder);
        list.BrowsePidl(&info, true);
        return true;
      }
    }
    if (list.OpenItem(list.GetCurrentIndex())) return true;
  }
  if (!menu || FAILED(InvokeContextMenuVerb(menu, GetParent(list.GetHandle()), verb))) return false;
  AfterVerb(list, verb);
  return true;
}

// Builds a context menu that is never shown, just to learn which command the shell marks as
// default, and then runs that command by its verb.
bool cShellListFileOperations::InvokeDefaultVerb(cShellListView& list) {
  const cShellSelection selection = GetSelectedPidls(list);
  IContextMenu* menu = SelectionMenu(list, selection);
  if (!menu) return false;
  bool result = false;
  HMENU popup = CreatePopupMenu();
  // The ids start at 1, so that 0 stays free to mean that nothing was chosen. The id less 1 is the
  // offset the shell's menu expects.
  if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_NORMAL))) {
    // FALSE asks for the command id instead of the position; the answer is -1 when the menu has no
    // default item.
    const UINT command = GetMenuDefaultItem(popup, FALSE, 0);
    if (command != UINT(-1) && command >= 1) {
      const std::string verb = CommandVerb(menu, command - 1);
      if (!verb.empty()) result = InvokeVerb(list, menu, selection.indices, verb.c_str());
    }
  }
  menu->Release();
  if (popup) DestroyMenu(popup);
  return result;
}

bool cShellListFileOperations::RunMenuCommand(cShellListView& list, IContextMenu* menu,
                                              const std::vector<std::int64_t>& selection, std::uint32_t offset) {
  // The command is turned into its verb name first, so that "open" takes the same way through
  // InvokeVerb as it does elsewhere. A command without a verb name gives false.
  const std::string verb = CommandVerb(menu, offset);
  if (verb.empty()) return false;
  return InvokeVerb(list, menu, selection, verb.c_str());
}

// Each path returns true, so the request counts as handled even when no menu was shown.
bool cShellListFileOperations::ShowContextMenu(cShellListView& list, Window::cWindow*, tagPOINT* point) {
  // A menu of this list is still being tracked; a second one must not start inside it.
  if (list.contextMenu || list.contextMenu2) return true;
  if (!list.GetFolder()) return true;
  HWND window = list.GetHandle();
  POINT at = point ? *point : POINT{-1, -1};
  // The point (-1, -1) is what Windows sends when the menu is asked for from the keyboard, so a
  // place is chosen from the current row.
  if (at.x == -1 && at.y == -1) {
    Window::cListBox::cItemRects rects;
    if (list.GetCurrentIndex() >= 0 && list.GetItemRect(list.GetCurrentIndex(), rects)) {
      const cPoint scroll = list.GetScrollPosition();
      // The cell is in content coordinates, so the scroll position is taken off before the change
      // to screen coordinates. A cell whose bottom is 520 in a list scrolled down by 300 puts the
      // menu at client y 221, just under the row.
      at = POINT{rects.cell.left - scroll.x, rects.cell.bottom + 1 - scroll.y};
      ClientToScreen(window, &at);
    } else {
      // With no current row to hang it on, the menu opens at the window's upper left corner.
      RECT r{};
      GetWindowRect(window, &r);
      at = POINT{r.left, r.top};
    }
  }
  const cShellSelection selection = GetSelectedPidls(list);
  if (selection.Count() == 0) return true;
  IContextMenu* menu = SelectionMenu(list, selection);
  if (!menu) return true;
  HMENU popup = CreatePopupMenu();
  // Holding Shift asks the shell for its extended commands as well.
  const UINT flags = (GetKeyState(VK_SHIFT) & 0x8000) ? CMF_EXTENDEDVERBS : CMF_NORMAL;
  if (popup && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, flags))) {
    IContextMenu2* menu2 = nullptr;
    // Submenus that the shell fills or draws itself need their menu messages passed to this
    // interface. It is held in the list just while the menu is tracked; when the menu lacks it,
    // the pointer stays null.
    menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(&menu2));
    list.contextMenu = menu2;
    // TPM_RETURNCMD makes the call return the chosen id instead of posting it as a command; 0
    // means the menu was dismissed.
    const int command = Window::TrackMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, window);
    // Cleared before the release, so the list does not hold a pointer to a released menu, and
    // before the command runs.
    list.contextMenu = nullptr;
    if (menu2) menu2->Release();
    if (command > 0) RunMenuCommand(list, menu, selection.indices, std::uint32_t(command - 1));
  }
  menu->Release();
  if (popup) DestroyMenu(popup);
  return true;
}

// --- drag out ---

namespace {

// The dragged files beside the pointer while a drag runs: the first one's thumbnail (or
// its shell icon) and, for more than one, how many. A topmost, see-through pop-up the
// mouse passes through.
class cListDragImage {
 public:
  // Side in pixels, shared by the window, the bitmap and the copy in the paint handler; they must
  // agree.
  static constexpr int kSide = 72;

  // A failure to register or create leaves m_window null. Follow and the destructor allow for
  // that, so the drag simply runs without a picture.
  cListDragImage(cShellListView::cShellItem* first, int count) : m_count(count) {
    if (!RegisterOnce()) return;
    m_bitmap = MakePicture(first);
    m_window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                               kClass, L"", WS_POPUP, 0, 0, kSide, kSide, nullptr, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (!m_window) return;
    // The window procedure finds the object through this pointer, so it is stored before the
    // window is shown, and the object must keep its address while the window lives.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, LONG_PTR(this));
    // 200 of 255 is about 78 percent opaque.
    SetLayeredWindowAttributes(m_window, 0, 200, LWA_ALPHA);
    // Placed before it is shown; it was created at the screen's corner and would otherwise appear
    // there first.
    Follow();
    ShowWindow(m_window, SW_SHOWNOACTIVATE);
  }
  ~cListDragImage() {
    // The window goes before the bitmap that its paint handler reads.
    if (m_window) DestroyWindow(m_window);
    if (m_bitmap) DeleteObject(m_bitmap);
  }
  cListDragImage(const cListDragImage&) = delete;
  cListDragImage& operator=(const cListDragImage&) = delete;

  // Below and right of the pointer, so the pointer's own shape stays seen.
  void Follow() {
    POINT at{};
    if (!m_window || !GetCursorPos(&at)) return;
    // The zero width and height are ignored because of SWP_NOSIZE. SWP_NOACTIVATE keeps the focus
    // where it is during the drag.
    SetWindowPos(m_window, HWND_TOPMOST, at.x + 12, at.y + 16, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  }

 private:
  static constexpr const wchar_t* kClass = L"MvListDragImage";

  static bool RegisterOnce() {
    // Registered at the first use and the answer is remembered, a failure too. A class that
    // already exists counts as registered.
    static const bool registered = [] {
      WNDCLASSEXW c{};
      c.cbSize = sizeof c;
      c.lpfnWndProc = Procedure;
      c.hInstance = GetModuleHandleW(nullptr);
      c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      c.lpszClassName = kClass;
      return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Lets the hit test go on to what lies beneath, so the picture does not stand between the
    // pointer and a drop target.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    // Claims the background as erased; the picture covers the whole window, and a separate fill
    // would flicker as it moves.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_PAINT) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      auto* self = reinterpret_cast<cListDragImage*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      // The pointer is null for messages that arrive while the window is still being created.
      if (self && self->m_bitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, self->m_bitmap);
        BitBlt(dc, 0, 0, kSide, kSide, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // White with a grey frame, the picture fitted in the middle, the count at the foot.
  HBITMAP MakePicture(cShellListView::cShellItem* item) const {
    HDC screen = GetDC(nullptr);
    // Made from the screen's context, not the memory one: a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kSide, kSide);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &all, HBRUSH(GetStockObject(GRAY_BRUSH)));
    const Painter::cPicture* picture = item ? item->picture : nullptr;
    // A thumbnail is used only in the 32-bit format the header below describes. Otherwise the
    // shell icon is tried, and without one the framed white square remains.
    if (picture && picture->width > 0 && picture->height > 0 && picture->format == Painter::Argb32) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = picture->width;
      // A negative height tells GDI that the rows run from the top down, as they are copied below.
      info.bmiHeader.biHeight = -picture->height;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      // Packed rows of width times 4 bytes, which is what GDI expects at 32 bits. Copying row by
      // row keeps this independent of how the picture spaces its own rows.
      std::vector<std::uint8_t> rows(std::size_t(picture->width) * std::size_t(picture->height) * 4);
      for (std::int32_t y = 0; y < picture->height; ++y)
        std::copy(picture->Row(y), picture->Row(y) + std::size_t(picture->width) * 4,
                  rows.begin() + std::ptrdiff_t(y) * picture->width * 4);
      const int room = kSide - 8;
      // Shrinks to fit 64 pixels and never enlarges. A 256 by 192 thumbnail gets min(0.25, 0.333)
      // = 0.25, so it is drawn 64 by 48 at (4, 12).
      const double scale = std::min(1.0, std::min(double(room) / picture->width, double(room) / picture->height));
      // At least one pixel each way: a 1000 by 5 strip scales by 0.064, and its height of 0.32
      // would otherwise be cut to 0.
      const int w = std::max(1, int(picture->width * scale)), h = std::max(1, int(picture->height * scale));
      SetStretchBltMode(dc, HALFTONE);
      StretchDIBits(dc, (kSide - w) / 2, (kSide - h) / 2, w, h, 0, 0, picture->width, picture->height, rows.data(),
                    &info, DIB_RGB_COLORS, SRCCOPY);
    } else if (HIMAGELIST images = ShellSystemImageList(false); images && item && item->imageIndex >= 0) {
      int w = 0, h = 0;
      ImageList_GetIconSize(images, &w, &h);
      ImageList_Draw(images, int(item->imageIndex), dc, (kSide - w) / 2, (kSide - h) / 2, ILD_TRANSPARENT);
    }
    // A single file gets no number. The badge is 24 by 16 pixels, 2 pixels in from the lower right
    // corner.
    if (m_count > 1) {
      const std::wstring number = std::to_wstring(m_count);
      RECT badge{kSide - 26, kSide - 18, kSide - 2, kSide - 2};
      FillRect(dc, &badge, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      DrawTextW(dc, number.c_str(), int(number.size()), &badge, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // The bitmap must leave this context before it is returned, since the paint handler selects it
    // into another one. The caller owns it, and the destructor deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
  }

  int m_count = 0;
  HBITMAP m_bitmap = nullptr;
  HWND m_window = nullptr;
};

// The drop source that keeps the drag image with the pointer.
class cFollowingDropSource : public Window::cDropSource {
 public:
  // Keeps a reference, so the image must outlive the drop source; BeginDrag declares the image
  // first and releases its source before returning.
  explicit cFollowingDropSource(cListDragImage& image) : m_image(image) {}
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    // OLE calls this and GiveFeedback again and again while DoDragDrop runs, which moves the
    // picture without a timer. What the drag does is still decided by the base class.
    m_image.Follow();
    return Window::cDropSource::QueryContinueDrag(escapePressed, keyState);
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
    m_image.Follow();
    return Window::cDropSource::GiveFeedback(effect);
  }

 private:
  cListDragImage& m_image;
};

}  // namespace

// Collects the selected files that have a path, shows the drag image and hands over to DoDragDrop,
// which does not return until the drag has ended.
void cShellListFileOperations::BeginDrag(cShellListView& list, bool) {
  auto* data = new Window::cFilesDataObject;
  cShellListView::cShellItem* first = nullptr;
  int count = 0;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    cShellListView::cShellItem* item = list.GetShellItem(i);
    if (!(item->state & Window::cListBox::kSelected)) continue;
    const Container::cWideString& path = item->GetCachedPath();
    if (path.IsEmpty()) continue;
    data->AddFile(path.c_str());
    // The picture shows the first file in row order, unless the current row is among the dragged
    // ones: with rows 2 and 5 dragged and 5 current, it shows row 5.
    if (!first || i == list.GetCurrentIndex()) first = item;
    ++count;
  }
  cListDragImage image(first, count);
  auto* source = new cFollowingDropSource(image);
  // The list's own mouse tracking, capture and timer are ended first, because DoDragDrop runs its
  // own message loop and captures the mouse itself.
  list.CancelDrag();
  if (list.GetHandle()) {
    if (GetCapture() == list.GetHandle()) ReleaseCapture();
    KillTimer(list.GetHandle(), 51);
  }
  if (!data->GetFiles().empty()) {
    DWORD effect = 0;
    DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    // However the drag ended (a drop elsewhere, Escape, a release outside every window),
    // no folder of this list stays marked as its target.
    ClearDropHighlight(list);
  }
  // Gives up the references held since creation, also when there was no file to drag.
  data->Release();
  source->Release();
}

// --- drop in ---

bool cShellListFileOperations::DropHitTest(cShellListView& list, POINTL point, Container::cWideString& target) {
  // Finds the folder a drop at this point would go to and moves the highlight to it. A row under
  // the pointer that is both a folder and a drop target comes first; elsewhere the list's own
  // folder is taken, without a highlight. Returns false when there is no target or its path cannot
  // be used.
  target = u"";
  ClearDropHighlight(list);
  std::int64_t& hot = cListAccess::Hot(list);
  POINT client{point.x, point.y};
  // OLE gives the point in screen coordinates, while the list's hit test wants content
  // coordinates, so it is converted twice.
  if (list.GetHandle()) ScreenToClient(list.GetHandle(), &client);
  std::int64_t index = -1;
  constexpr std::uint32_t kFolderDrop = SFGAO_FOLDER | SFGAO_DROPTARGET;
  if (list.HitTest(cListAccess::ContentOf(list, cPoint{client.x, client.y}), index) && index >= 0) {
    cShellListView::cShellItem* item = list.GetShellItem(index);
    // Compared with the full mask, because both bits are required; a plain non-zero test would
    // accept either one.
    if (item && (item->GetAttributes() & kFolderDrop) == kFolderDrop) {
      hot = index;
      list.RedrawItem(index);
      // Such a row settles the question: if its path is unavailable or too long the drop is
      // refused, and the list's own folder is not tried in its place.
      return item->GetPath(target) && target.GetLength() <= kShellMaxPath;
    }
  }
  SHFILEINFOW info = {};
  info.dwAttributes = 0;
  if (list.GetCurrentPidl() &&
      SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list.GetCurrentPidl()), 0, &info, sizeof(info),
                     SHGFI_PIDL | SHGFI_ATTRIBUTES) &&
      (info.dwAttributes & kFolderDrop) == kFolderDrop) {
    return list.GetFolderPath(target) && target.GetLength() <= kShellMaxPath;
  }
  return false;
}

std::uint32_t cShellListFileOperations::OnDragEnter(cShellListView& list, IDataObject* data, std::uint32_t keyState,
                                                    POINTL point, std::uint32_t allowed) {
  // Keeps the first file's name in the list, since later DragOver calls bring no data object. Data
  // without a file name clears it and is refused.
  if (!Window::GetDroppedFileName(data, list.draggedFile)) {
    list.draggedFile = u"";
    return kDropEffectNone;
  }
  return GetDropEffect(list, keyState, point, allowed);
}

std::uint32_t cShellListFileOperations::GetDropEffect(cShellListView& list, std::uint32_t keyState, POINTL point,
                                                      std::uint32_t allowed) {
  Container::cWideString target;
  if (!DropHitTest(list, point, target)) return kDropEffectNone;
  // While dragging, the first file alone decides what the pointer shows; OnDrop checks each name.
  if (ShellFileIsInFolder(target.c_str(), list.draggedFile.c_str())) return kDropEffectNone;
  return ShellDropEffect(target.c_str(), list.draggedFile.c_str(), keyState, allowed);
}

std::uint32_t cShellListFileOperations::OnDrop(cShellListView& list, IDataObject* data, std::uint32_t keyState,
                                               POINTL point, std::uint32_t allowed) {
  Container::cWideString target;
  // Tested afresh at the point of release instead of using the last highlighted row.
  const bool hit = DropHitTest(list, point, target);
  // The drag ends here: the folder is no longer drawn as its target.
  ClearDropHighlight(list);
  if (!hit) return kDropEffectNone;
  // Worked out again, as the keys may have changed since the last DragOver.
  const std::uint32_t effect = ShellDropEffect(target.c_str(), list.draggedFile.c_str(), keyState, allowed);
  if (effect != kDropEffectCopy && effect != kDropEffectMove) return effect;
  Container::cStringList names;
  if (Window::GetDroppedFileNames(data, names) == 0) return effect;
  // Dropping C:\a\1.jpg and C:\b\2.jpg on C:\a leaves just 2.jpg to handle.
  const Container::cStringList moving = NotAlreadyIn(target, names);
  if (moving.GetCount() == 0) return kDropEffectNone;
  ShellCopyOrMoveFiles(target.c_str(), moving, effect == kDropEffectMove);
  // Refreshed whatever the outcome, since a stopped operation may already have moved some of the
  // files.
  list.Refresh();
  return effect;
}

// The way in for names that come without OLE: there is no row test and no set of allowed effects,
// so the files go to the list's own folder with copy and move both permitted.
void cShellListFileOperations::OnFilesDropped(cShellListView& list, Container::cStringList* names, tagPOINT*) {
  Container::cWideString folder;
  if (!names || names->GetCount() == 0 || !list.GetFolderPath(folder)) return;
  // Ctrl alone is looked at; without it the drive rule decides.
  const std::uint32_t keys = (GetKeyState(VK_CONTROL) & 0x8000) ? kDropKeyControl : 0;
  // The first name decides for the whole drop: from C: to a folder on D: the files are copied,
  // within D: they are moved.
  const std::uint32_t effect =
      ShellDropEffect(folder.c_str(), (*names)[0].c_str(), keys, kDropEffectCopy | kDropEffectMove);
  if (effect != kDropEffectCopy && effect != kDropEffectMove) return;
  const Container::cStringList moving = NotAlreadyIn(folder, *names);
  if (moving.GetCount() == 0) return;
  ShellCopyOrMoveFiles(folder.c_str(), moving, effect == kDropEffectMove);
  list.Refresh();
}
