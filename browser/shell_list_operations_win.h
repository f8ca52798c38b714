#pragma once
// The file operations of the shell file list: delete, rename in place, new folder, paste
// from the clipboard, shell verbs and the default command on the selection, the
// selection's shell context menu, dragging the selection out and taking files dropped
// on the list. Files change only through the shell (shell_calls_win.h), so its
// confirmations, progress, undo and messages are the user's. After a change the list
// refreshes and the shown folder trees attached to it rebuild.
//
// The program installs one object at start-up (SetShellListOperations); every call runs
// on the interface thread. Paths of 260 units or more are never cut to fit: the rename
// box closes and the item keeps its name.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <vector>

#include "browser/shell_list_view.h"
#include "toolkit/core/drag_drop_win.h"

// The selection as the shell's menus take it: the items' own relative lists (not
// copies), the current item first when it is selected, then the others in list order.
struct cShellSelection {
  std::vector<const ItemIdList*> pidls;
  std::vector<std::int64_t> indices;
  std::size_t Count() const { return pidls.size(); }
};

class cShellListFileOperations : public cShellListOperations {
 public:
  // --- the list's slots ---
  bool InvokeDefaultVerb(cShellListView& list) override;
  bool InvokeVerb(cShellListView& list, IContextMenu* menu, const std::vector<std::int64_t>& selection,
                  const char* verb) override;
  void DeleteSelection(cShellListView& list) override;
  void BeginRenameSelection(cShellListView& list) override;
  void CommitRename(cShellListView& list) override;
  void BeginDrag(cShellListView& list, bool right) override;
  bool ShowContextMenu(cShellListView& list, Window::cWindow* window, tagPOINT* point) override;
  // WM_DROPFILES: moved or copied into the listed file-system folder by the drop-effect
  // rule (Ctrl copies), then the list refreshes.
  void OnFilesDropped(cShellListView& list, Container::cStringList* names, tagPOINT* point) override;
  IDropTarget* CreateDropTarget(cShellListView& list) override;

  // --- operations the browser binds its commands to ---
  // Starts renaming the item of the path (file-name part as fallback text); nothing
  // when no item has that path.
  void BeginRenameFile(cShellListView& list, const char16_t* path);
  // Makes "New Folder" (or "New Folder 1" to "8", the first that can be made) in the
  // listed folder and opens its rename box; nothing more when none could be made.
  void CreateNewFolder(cShellListView& list);
  // Pastes the shell's clipboard into the listed folder and selects the pasted names
  // (the first of them current). A damaged CF_HDROP block gives no names.
  void PasteFromClipboard(cShellListView& list);
  // The listed folder's "paste" verb; true when it ran (the list refreshed).
  bool PasteIntoFolder(cShellListView& list);
  // Selects exactly the items whose file-name parts are among the names (ASCII case
  // ignored); the item of the first name becomes current.
  void SelectFilesByName(cShellListView& list, const Container::cStringList& names);
  // A verb of the selection's context menu ("copy", "cut", "delete"); false when
  // nothing is selected or the verb fails.
  bool InvokeVerbOnSelection(cShellListView& list, const char* verb);
  // The shell's "delete" on the selection; the shown attached trees rebuild.
  bool DeleteSelectionByVerb(cShellListView& list);
  // The list's follow-up of a verb that ran.
  void AfterVerb(cShellListView& list, const char* verb);
  // The verb of the command at an offset of a context menu, run on the selection;
  // false when the command has no verb.
  bool RunMenuCommand(cShellListView& list, IContextMenu* menu, const std::vector<std::int64_t>& selection,
                      std::uint32_t offset);
  static cShellSelection GetSelectedPidls(cShellListView& list);

  // --- drop in (points in screen coordinates) ---
  // The folder a drop at the point lands in: a folder row that takes drops (made the
  // hot item), else the listed folder when it takes drops; false when there is none.
  bool DropHitTest(cShellListView& list, POINTL point, Container::cWideString& target);
  std::uint32_t OnDragEnter(cShellListView& list, IDataObject* data, std::uint32_t keyState, POINTL point,
                            std::uint32_t allowed);
  std::uint32_t GetDropEffect(cShellListView& list, std::uint32_t keyState, POINTL point, std::uint32_t allowed);
  std::uint32_t OnDrop(cShellListView& list, IDataObject* data, std::uint32_t keyState, POINTL point,
                       std::uint32_t allowed);

  // The item hook: after a rename was applied, with the renamed item's index.
  virtual void OnItemRenamed(cShellListView& list, std::int64_t index) {}

 protected:
  // Every attached tree whose window is shown rebuilds.
  void RebuildTrees(cShellListView& list);
};

// The list's OLE drop target: drag enter, over and drop go to the operations.
class cShellListDropTarget : public Window::cDropTarget {
 public:
  cShellListDropTarget(cShellListView& list, cShellListFileOperations& operations)
      : m_list(list), m_operations(operations) {}
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  // The drag left the list or was cancelled: no folder stays marked as its target.
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

 private:
  cShellListView& m_list;
  cShellListFileOperations& m_operations;
};
