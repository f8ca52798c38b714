#pragma once
// The self-drawn tree: a scrolling window owning a hidden root item whose descendants
// show as indented rows with expand buttons, check boxes, images and grid leaves. It
// keeps a multiple selection, a focus item, a hot item and check marks, drags items
// within itself under a layered drag image (or hands the drag out to its owner), and
// reports to its parent through WM_NOTIFY. Win32 only; the walk and the rules it
// follows are platform-free in tree_model.h.
//
// Item lifetime: items are owned by their parent item and the root by the tree. Delete
// items only through cItem::DeleteChildren with the tree (or DeleteChildren here): the
// tree then forgets each one as focus, hot, pending, pressed, drop-target or dragged
// item before it goes.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/gdi_win.h"
#include "toolkit/controls/tree_model.h"
#include "toolkit/frames/scroll_wnd.h"
#include "toolkit/core/edit_box.h"

namespace Painter {
class cPicture;
}

namespace Window {

class cColumnHeader;
class cHeaderWindow;

// What the tree needs of its column header. The tree makes its own (the core's header
// window, column_header.h) when the report style first needs one; an owner (or a test)
// may set another. Not owned.
class cTreeHeader {
 public:
  // The window whose WM_COMMAND notices (0 clicked, 1 resized) the tree takes; none
  // when the header sends none.
  virtual cWindow* GetWindow() { return nullptr; }
  // The column of the last click.
  virtual std::int32_t GetClickedColumn() const { return -1; }
  virtual bool IsShown() const = 0;
  virtual void ShowHeader(bool show) = 0;
  virtual void PlaceHeader(const cRect& rect) = 0;
  virtual std::int32_t GetHeaderHeight() const = 0;
  virtual std::vector<std::int32_t> GetColumnWidths() const = 0;
  // 0 left, 1 centre, 2 right.
  virtual int GetColumnAlignment(int column) const = 0;
  // 0 none, 1 ascending, 2 descending.
  virtual int GetSortArrow(int column) const = 0;

 protected:
  ~cTreeHeader() = default;
};

// The base the layer tree shares; adds nothing.
class cTreeBaseWindow : public cScrollWnd {};

class cTreeWindow : public cTreeBaseWindow, public cTreeItemHost {
 public:
  using cItem = cTreeItem;
  using cItemWalk = cTreeItemWalk;
  using cItemLayout = cTreeItemLayout;
  using cHitInfo = cTreeHitInfo;

  // Notification codes.
  static constexpr std::uint32_t kNotifyImage = 0;
  static constexpr std::uint32_t kNotifyDoubleClick = 1;
  static constexpr std::uint32_t kNotifyMark = 2;
  static constexpr std::uint32_t kNotifySelection = 3;
  static constexpr std::uint32_t kNotifyCleared = 5;
  static constexpr std::uint32_t kNotifyClick = 6;
  static constexpr std::uint32_t kNotifyExpand = 7;
  static constexpr std::uint32_t kNotifyBeginDrag = 9;
  static constexpr std::uint32_t kNotifyBeginDragOther = 10;
  static constexpr std::uint32_t kNotifyDrop = 11;
  // The request bit of notification 0.
  static constexpr std::int32_t kRequestImage = 2;

  struct cNotify {
    NMHDR header;
    cItem* item;
    std::int32_t request;
  };
  struct cDropNotify {
    NMHDR header;
    std::vector<cItem*> items;
    cItem* target;
    std::uint8_t position;
  };

  // The floating picture of the dragged items: layered at alpha 153, topmost, passing
  // the mouse through, owned by the tree.
  class cPopupDragImageWnd : public cWindow {
   public:
    bool OnPaint() override;
    cTreeWindow* tree = nullptr;
    std::vector<cItem*> items;
    cItem* target = nullptr;
    std::uint8_t position = 0;
  };

  cTreeWindow();
  ~cTreeWindow() override;

  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvTree"; }

  // --- slots added by the tree ---
  virtual void SortByColumn(std::int64_t column, bool descending) {}
  virtual std::int32_t GetRowLayout(cItemLayout& layout, const cItemWalk& walk, GDI::cDC* dc);
  virtual void DrawItem(GDI::cDC& dc, cItem* item, const cItemWalk& walk);
  virtual void DrawItemImage(GDI::cDC& dc, cItem* item, const cItemWalk& walk, const cRect& imageRect);
  virtual void OnItemRemoved(cItem* item) {}

  // --- overridden slots ---
  void GetClientArea(cRect& area) override;
  void RecalcLayout() override;
  void OnAttach(std::uint32_t extraStyle) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // The rename box's EN_KILLFOCUS counts as handled (subclasses rename).
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  // The header follows a sideways scroll of the report columns.
  void OnScrollChanged() override;
  cPoint ScrollTo(cPoint point, bool redraw) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void SetFont(FontHandle font, bool redraw) override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;
  void ItemRemoving(cItem* item) override;

  // --- set-up ---
  // The image size becomes the list's icon size, leaf rows its height + 4.
  void SetImageList(HIMAGELIST images);
  void SetPictureList(const std::vector<Painter::cPicture*>* pictures);
  // The comparison SortChildren uses; without one the order is kept.
  void SetSortComparison(cTreeItemCompare compare) { m_compare = std::move(compare); }
  // The column header (null for none); shown by the layout with the report style. An
  // owner's header replaces the tree's own one, whose window then goes.
  void SetHeader(cTreeHeader* header);
  cTreeHeader* GetHeader() const { return m_header; }
  // Without a header, makes the tree's own as a visible child across the top (the
  // skin's font height + 4 high); the owner then adds its columns to GetHeaderWindow.
  void CreateHeader();
  // The tree's own header window, or null while it has none.
  cHeaderWindow* GetHeaderWindow();
  // From the header: 1 a column was resized, 0 a column was clicked.
  void OnHeaderCommand(std::uint32_t code, std::int64_t column);
  // The tip that asks the tree for its texts (TTF_SUBCLASS over the whole screen).
  void RegisterToolTip(HWND toolTip);
  void MeasureFont();
  // Images of the size and leaf rows of the height (a tree without an image list), then
  // the content size is recomputed and the tree repaints.
  void SetRowMetrics(cPoint imageSize, std::int32_t rowHeight);
  // Follows the program's tablet-mode flag (the main window sets it on every tree).
  void SetLargeRows(bool on);

  // --- items ---
  cItem* AddItem(const char16_t* text, std::int16_t image, cItem* parent);
  cItem* AppendItem(cItem* item, cItem* parent);
  // Deletes the item's children through the tree, then recomputes and repaints.
  void DeleteChildren(cItem* item);
  cItem* GetParentItem(const cItem* item);
  void SortChildren(cItem* item);
  void ResetLeafImages();
  cItem* GetRoot() { return &m_root; }

  // --- expansion and selection ---
  void ExpandItem(cItem* item, bool expand);
  void ExpandItemAndNotify(cItem* item, bool expand);
  void ExpandFocusItem(bool expand);
  void SetSelectedItem(cItem* item);
  void SelectItem(cItem* item, bool keep, bool toggle);
  void SelectRange(cItem* focus, cItem* clicked, bool toggle);
  bool ClearSelection();
  void ClearSelectionAndNotify();
  void MarkItem(cItem* item, bool keep, bool toggle);
  void ClearMarks();
  void SelectAdjacentItem(bool previous);
  cItem* GetFocusItem() const { return m_focus; }
  void SetFocusItem(cItem* item) { m_focus = item; }

  // --- geometry ---
  cRect GetItemRect(const cItem* item);
  cItemLayout GetItemLayout(cItem* item);
  cHitInfo HitTest(cPoint contentPoint);
  void RedrawItem(const cItem* item);
  void EnsureVisible(const cItem* item);
  void RecalcContentSize();
  void BeginItemWalk(cItemWalk& walk, cItem* start, bool shownOnly);
  cRect GetWalkRowRect(const cItemWalk& walk) const { return Window::GetWalkRowRect(walk); }
  cPoint ContentFromClient(cPoint client) const;
  cPoint ClientFromContent(cPoint content) const;

  // --- tool tips and drag image ---
  // The text of the item under the cursor when it is cut off; false when it shows whole.
  bool GetToolTipText(char16_t* buffer, int size);
  void CreateDragImageWindow();

  const cTreeMetrics& GetMetrics() const { return m_metrics; }
  std::int32_t GetDragKind() const { return m_dragKind; }
  const cTreeDropTarget& GetDropTarget() const { return m_dropTarget; }
  cPopupDragImageWnd& GetDragImageWindow() { return m_dragImage; }
  cPopupNameEditBox& GetRenameBox() { return m_renameBox; }
  cItem* GetHotItem() const { return m_hotItem; }
  bool IsPending() const { return m_pending; }

 protected:
  std::uint32_t Style() const;
  cTreeWalkSource WalkSource();
  LResult Notify(std::uint32_t code, cItem* item, std::int32_t request = 0);
  void ArmDrag(const cHitInfo& hit, cPoint point, bool pending);
  // Ends a drag without a drop: the drag image goes, timer 51 stops.
  void CancelDrag();
  void UpdateDragImage(cPoint clientPoint);
  void DestroyDragImage();
  void MeasureItemText(GDI::cDC& dc, cItem* item);
  void DrawColumns(GDI::cDC& dc, cItem* item, const cRect& text, const std::vector<std::int32_t>& widths);
  void Repaint();
  void PlaceHeaderAtScroll();
  void FollowScrollWithHeader();

  cTreeMetrics m_metrics;
  cDragRecord m_drag;
  cItem m_root;
  std::int32_t m_contentWidth = 0;
  std::int32_t m_dragKind = 0;
  cHitInfo m_pressed;
  cTreeDropTarget m_dropTarget;
  bool m_trackingLeave = false;
  cItem* m_hotItem = nullptr;
  cHitInfo m_hot;
  std::int32_t m_hoverTimer = 0;
  HWND m_toolTip = nullptr;
  const std::vector<Painter::cPicture*>* m_pictures = nullptr;
  HIMAGELIST m_images = nullptr;
  cItem* m_focus = nullptr;
  cItem* m_pendingItem = nullptr;
  bool m_pending = false;
  cPopupDragImageWnd m_dragImage;
  cPopupNameEditBox m_renameBox;
  cTreeHeader* m_header = nullptr;
  std::unique_ptr<cColumnHeader> m_ownHeader;
  std::int64_t m_sortColumn = -1;
  bool m_sortDescending = false;
  cTreeItemCompare m_compare;
  // Measured text widths stay valid while the font keeps its generation.
  std::uint32_t m_fontGeneration = 1;
  // Counts removed items, so handlers can tell whether an item may have gone.
  std::uint64_t m_removals = 0;
};

}  // namespace Window
