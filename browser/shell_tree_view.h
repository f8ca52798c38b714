#pragma once
// The browser's folder tree: shell folders from the desktop down, each branch read from
// the shell when it opens and dropped when it closes. It keeps attached file lists and
// listeners in step with its selection, opens any folder level by level from its id
// list or path, offers the shell's context menu for its folders, drags folders out and
// copies or moves files dropped on a folder.
//
// The "current item" that path queries, verbs and the context menu act on is the tree's
// focus item: a click selects it, a right click retargets it without changing what is
// shown selected. Shell failures are silent: a child whose attributes cannot be read is
// left out, a failed bind leaves a branch empty, a path that cannot be found leaves the
// selection as it was. Paths of 260 units or more are refused, never cut.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <vector>

#include "browser/shell_item.h"
#include "browser/shell_list_view.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/drag_drop_win.h"

// Told of every newly selected folder.
class cShellTreeViewListener {
 public:
  // The folder's file-system path; empty when it has none.
  virtual void OnFolderSelected(const Container::cWideString& path) = 0;

 protected:
  ~cShellTreeViewListener() = default;
};

class cShellTreeView : public Window::cTreeWindow, public cShellTreeTarget {
 public:
  // Message that rebuilds the tree (unless a drag started here runs).
  static constexpr std::uint32_t kRebuildMessage = 0x0400 + 1;

  class cShellItem : public Window::cTreeWindow::cItem, public cShellItemInfo {
   public:
    // The parent folder's order of the two relative lists (-1, 0, 1); 0 when it fails.
    int Compare(const cShellItem& other) const;
    // A first-level item: its closed image carries the link overlay.
    bool linkOverlay = false;
  };

  class cShellTreeDropTarget : public Window::cDropTarget {
   public:
    explicit cShellTreeDropTarget(cShellTreeView& tree) : m_tree(tree) {}
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    // The drag left the tree or was cancelled: no folder stays marked as its target.
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

   private:
    cShellTreeView& m_tree;
  };

  cShellTreeView();
  ~cShellTreeView() override;

  // --- navigation ---
  // Opens every level on the way to the folder, filling levels not read yet and reading
  // a level again when the folder's next item is missing there, and selects the folder;
  // false, the selection as it was, when the walk does not reach it.
  virtual bool SelectPidl(const ItemIdList* absolute, bool notifyLists);
  // False when the shell cannot parse the path (or it is too long), else SelectPidl.
  bool SelectPath(const char16_t* path, bool notifyLists);
  // The current item's path: true and empty without a current item, false and empty
  // when it has none.
  bool GetSelectedPath(Container::cWideString& out);
  // An item's file-system path (the current item when none given); false and empty
  // when it has none.
  bool GetItemFileSystemPath(Container::cWideString& out, cItem* item = nullptr);
  // Rebuilds the tree keeping the selected path (or its nearest folder still there), its
  // expanded state and the scroll.
  void Refresh();
  // Every attached list shows the current item's folder, without telling the trees.
  void SyncListViews();
  // A verb of the current folder's context menu; true when it ran.
  bool InvokeVerb(const char* verb);
  // The follow-up of a verb: "delete" selects the parent, "paste" rebuilds and syncs.
  void AfterVerb(const char* verb);

  // --- branches ---
  // Reads the item's sub-folders from the shell; false when the folder cannot be bound
  // or enumerated. An item left without children loses its expand button.
  bool InsertChildFolders(cItem* item);
  void SetItemExpanded(cItem* item, bool expand);
  // Moves the current item to the item when it lay inside its branch (no notification),
  // then deletes the branch.
  void CollapseItem(cItem* item);
  virtual void FillRoot();

  // --- cShellTreeTarget ---
  bool IsTreeVisible() override;
  void SelectPidlFromList(const ItemIdList* absolute) override { SelectPidl(absolute, false); }

  // --- drop in (screen points) ---
  // The drop-highlighted folder under the point and its path; null when none takes drops.
  cShellItem* DropHitTest(POINTL point, Container::cWideString& path);
  std::uint32_t OnDragEnter(IDataObject* data, std::uint32_t keyState, POINTL point, std::uint32_t allowed);
  std::uint32_t GetDropEffect(std::uint32_t keyState, POINTL point, std::uint32_t allowed);
  std::uint32_t OnDrop(IDataObject* data, std::uint32_t keyState, POINTL point, std::uint32_t allowed);
  // The folder a drop would land in (drop-highlighted), or null.
  cItem* GetDropHighlight() const { return m_dropHighlight; }
  // Forgets the drop-highlighted folder and redraws it plain.
  void ClearDropHighlight();

  // --- overridden slots ---
  void OnAttach(std::uint32_t extraStyle) override;
  void OnDestroy() override;
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnContextMenu(Window::cWindow* window, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void ItemRemoving(cItem* item) override;

  // Listeners and lists (not owned), filled by the host, which removes its entries
  // before it goes.
  std::vector<cShellTreeViewListener*> listeners;
  std::vector<cShellListView*> listViews;
  // 0: the context menu falls back to default processing.
  bool shellMenus = true;
  // The shell menu shown, null otherwise.
  IContextMenu2* contextMenu = nullptr;
  bool IsDragging() const { return m_dragging; }

 protected:
  virtual void OnSelChanged(cItem* item);
  void OnItemExpanded(cItem* item);
  void ShowContextMenu(POINT point);
  void BeginDrag(cItem* item);
  void NotifyListeners(const Container::cWideString& path);
  void SetUpShell();
  // A child item of a folder: text, images and has-children from the shell; null when
  // its attributes cannot be read or it is a stream.
  cShellItem* MakeChild(IShellFolder* folder, const ItemIdList* parentAbsolute, ItemIdList* child, bool fromRoot);
  // The node's child that names the item of the absolute list, or null.
  cItem* FindChildItem(cItem* node, const ItemIdList* absolute);
  // Reads the item's sub-folders again, adding those it lacks; true when any was added.
  bool ReadChildFoldersAgain(cItem* item);
  void SortChildrenOf(cItem* item);
  // The closed and open images from the shell, when the row is first drawn.
  void FillImages(cShellItem& item);
  void RelayoutKeepingScroll();
  cPoint ContentPoint(POINTL screen);

  bool m_dragging = false;
  cShellTreeDropTarget* m_dropTargetObject = nullptr;
  Container::cWideString m_draggedFile;
  cItem* m_dropHighlight = nullptr;
};
