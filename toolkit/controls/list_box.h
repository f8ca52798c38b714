#pragma once
// The toolkit's self-drawn list: items in a thumbnail grid, an icon grid, a list of
// small icons or a report with a column header; a multiple selection with a current,
// an anchor and a hot item; rubber band, item drag, hover tracking, type-ahead, the
// thumbnail zoom, an in-place rename box and tool tips. It paints through the skin's
// list slots into one off-screen picture and reports to its owner by WM_NOTIFY.
//
// Indices: current, anchor and hot are -1 for none, and any value outside the items
// reads as none, so a stale index after removals never reaches the item array. Every
// operation that takes an index checks it; an index outside the list does nothing.
//
// Inserting and sorting leave the current and anchor indices where they are; removing
// items moves the current index.
#include <cstdint>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/controls/list_box_model.h"
#include "toolkit/frames/scroll_wnd.h"
#include "toolkit/core/edit_box.h"

struct HICON__;
struct _IMAGELIST;
struct tagNMHDR;

namespace Painter {
class cPicture;
}
namespace GDI {
class cPictureDC;
}

namespace Window {

class cIconInfoSet;

// The list's view of its column header. The header control comes with its own window
// class; until it is registered (SetListHeaderFactory) a list has no header, and report
// view measures the client instead. The header reports clicks (code 0) and resized
// columns (code 1) to the list by WM_COMMAND.
class cListHeader {
 public:
  virtual ~cListHeader() = default;
  // The header's window object (for the list to show, hide, move and recognise it).
  virtual cWindow* GetWindow() = 0;
  // Creates the header window as a child of the list; false when it cannot.
  virtual bool CreateWindowIn(cWindow* list, const cRect& rect) = 0;
  virtual std::int32_t GetColumnCount() const = 0;
  // {sum of the widths before it, 0, that + width, header height}.
  virtual cRect GetColumnRect(std::int32_t column) const = 0;
  // Low two bits: 0 left, 1 centre, 2 right.
  virtual std::int32_t GetColumnAlignment(std::int32_t column) const = 0;
  // 0 none, 1 ascending, 2 descending.
  virtual std::int32_t GetSortArrow(std::int32_t column) const = 0;
  virtual void SetSortArrow(std::int32_t column, std::int32_t arrow) = 0;
  virtual void SetSortColumn(std::int64_t column) = 0;
  // The index of the last clicked column.
  virtual std::int32_t GetClickedColumn() const = 0;
  // The sum of the column widths; the client width without columns.
  virtual std::int32_t GetTotalWidth() const = 0;
  virtual void SetOffset(std::int32_t offset) = 0;
};
using ListHeaderFactory = cListHeader* (*)();
void SetListHeaderFactory(ListHeaderFactory factory);

// Reads whether a key is down (virtual-key code); GetKeyState by default. Tests set
// their own, so Ctrl and Shift need no synthesised input.
using KeyStateReader = bool (*)(int virtualKey);
void SetKeyStateReader(KeyStateReader reader);
bool IsKeyDown(int virtualKey);

// The window of the tool tip the lists register with when attached; without a source
// (the default) it is the toolkit's shared tool tip, when one exists.
using ToolTipWindowSource = WindowHandle (*)();
void SetListToolTipWindowSource(ToolTipWindowSource source);

// The process-wide tablet mode: report rows 3/2 as high.
void SetTabletMode(bool on);
bool IsTabletMode();

class cListBox : public cScrollWnd {
 public:
  // Style bits (the low word of the window style).
  static constexpr std::uint32_t kViewMask = 0x0007;
  static constexpr std::uint32_t kTextBelow = 0x0008;
  static constexpr std::uint32_t kActivateOnClick = 0x0040;
  static constexpr std::uint32_t kSortOnHeaderClick = 0x0080;
  static constexpr std::uint32_t kHorizontalInsertMark = 0x0200;
  static constexpr std::uint32_t kShowHeader = 0x0400;
  static constexpr std::uint32_t kNoRange = 0x0800;
  static constexpr std::uint32_t kHoverTracking = 0x1000;
  static constexpr std::uint32_t kOwnerDraw = 0x2000;
  static constexpr std::uint32_t kCheckBoxes = 0x4000;
  static constexpr std::uint32_t kItemDrag = 0x8000;

  // Item state bits.
  static constexpr std::uint32_t kSelected = 0x01;
  static constexpr std::uint32_t kChecked = 0x02;
  static constexpr std::uint32_t kHasPicture = 0x20;
  static constexpr std::uint32_t kGlyph = 0x40;
  static constexpr std::uint32_t kDimmed = 0x80;

  // Drag kinds.
  static constexpr std::int32_t kDragNone = 0;
  static constexpr std::int32_t kDragBand = 1;
  static constexpr std::int32_t kDragPressed = 2;
  static constexpr std::int32_t kDragItems = 3;
  static constexpr std::int32_t kDragHover = 4;

  // Timers.
  static constexpr std::uint32_t kHoverTimer = 54;
  static constexpr std::uint32_t kTypeAheadTimer = 55;

  class cItem {
   public:
    virtual ~cItem();
    // Column 0 is the item text; others grow the column texts with empty strings.
    void SetColumnText(std::int32_t column, const char16_t* text);

    std::int32_t textId = 0;
    HICON__* icon = nullptr;
    std::int64_t imageIndex = -1;
    Painter::cPicture* picture = nullptr;
    std::int64_t thumbnailIndex = -1;
    void* userData = nullptr;
    std::uint32_t state = 0;
    std::vector<Container::cWideString*> columnTexts;
    Container::cWideString text;
  };

  using cItemRects = cListItemRects;

  // The WM_NOTIFY record; NMHDR's layout spelled out so this header needs no system header.
  struct cNotify {
    WindowHandle window = nullptr;
    std::uintptr_t id = 0;
    std::uint32_t code = 0;
    std::int64_t index = -1;
    cItem* item = nullptr;
    std::uint8_t activate = 0;
    std::int32_t value = 0;
  };
  struct cDrawNotify {
    WindowHandle window = nullptr;
    std::uintptr_t id = 0;
    std::uint32_t code = 0;
    std::int64_t index = -1;
    GDI::cPictureDC* dc = nullptr;
    const void* paint = nullptr;  // the PAINTSTRUCT of the off-screen picture
    cItem* item = nullptr;
    cItemRects rects;
  };

  // Notification codes.
  enum : std::uint32_t {
    kNotifyActivate = 0,
    kNotifyDoubleClick = 1,
    kNotifyCurrent = 2,
    kNotifyChecked = 3,
    kNotifyNeedImage = 4,
    kNotifyDelete = 5,
    kNotifySelection = 6,
    kNotifyBeginDrag = 7,
    kNotifyBeginDragMode1 = 8,
    kNotifyNeedPicture = 10,
    kNotifyOwnerDraw = 11,
    kNotifyDrop = 12,
  };

  cListBox();
  ~cListBox() override;

  // "MvList" with the shared procedure; the atom or GetLastError's value.
  static std::uint32_t RegisterClass();

  // --- slots added by the list (91-101) ---
  virtual cPoint GetImageAreaSize();
  virtual cPoint GetCellSize();
  virtual void RedrawItem(std::int64_t index);
  virtual void SortByColumn(std::int64_t column, bool descending);
  virtual void DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects);
  // Fills the tip's text buffer (80 characters) with the item under the cursor.
  virtual void GetToolTipText(void* toolTipRecord);
  // The item's text fits its box, which lies wholly in view: painted whole, no tip needed.
  bool TextShownWhole(std::int64_t index);
  virtual void DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& image);
  virtual void DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects,
                            bool selected);
  virtual void OnRenameEnd() {}
  virtual LResult NotifyItem(std::int64_t index, bool activate, std::int32_t value);
  virtual void Slot101() {}

  // --- overridden slots ---
  void GetClientArea(cRect& area) override;  // slot 87: less the visible header
  void RecalcLayout() override;               // slot 4, Layout
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  const char16_t* GetClassName() const override { return u"MvList"; }
  void OnAttach(std::uint32_t extraStyle) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;

  // --- set-up ---
  void SetViewStyle(std::uint32_t mode);
  void CreateHeader();
  void SetItemLayout(cPoint imageSize, cPoint imageArea, cPoint cell);
  void SetItemSize(cPoint imageSize);
  void SetNotifyTarget(cWindow* target) { m_notifyTarget = target; }
  void SetTextLines(std::int32_t lines) { m_textLines = lines; }
  // The report view's image width and height (0 at attach: no image room before the text).
  void SetReportImageSize(std::int32_t size) { m_reportImageSize = size; }
  std::int32_t GetTextLines() const { return m_textLines; }
  // The report view's row height, known once the list is made (0 before).
  std::int32_t GetReportRowHeight() const { return m_reportRowHeight; }

  // --- items ---
  cItem* AddItem(const char16_t* text);
  cItem* AddItemByTextId(std::int32_t textId);
  // Null for an index outside [0, count].
  cItem* InsertItem(std::int64_t index, const char16_t* text);
  std::int64_t AddItemSorted(const char16_t* text);
  void RemoveItem(std::int64_t index);
  void RemoveSelectedItems();
  void RemoveAllItems();
  // RemoveAllItems without the empty list's layout and repaint, for a refill that adds
  // the new items and then lays the list out once: the empty layout would destroy a
  // scroll bar the refilled list makes again (each a window, some milliseconds under Wine).
  void DiscardAllItems();
  void MoveSelectedItemsTo(std::int64_t target);

  // --- queries ---
  std::int64_t GetItemCount() const { return std::int64_t(m_items.size()); }
  cItem* GetItem(std::int64_t index) const { return IsValid(index) ? m_items[std::size_t(index)] : nullptr; }
  // The item's text, refreshed from its text id first.
  const Container::cWideString& GetItemText(std::int64_t index);
  std::int64_t FindItemByText(const char16_t* text, bool exact);
  std::int64_t FindItemByData(const void* data) const;
  std::int64_t ItemFromPoint(cPoint contentPoint);
  bool HitTest(cPoint contentPoint, std::int64_t& index);
  bool GetItemRect(std::int64_t index, cItemRects& rects);
  bool IsItemVisible(std::int64_t index);
  std::int32_t GetColumnCount(std::int32_t mode);
  std::int64_t GetSelectedCount() const;
  std::int64_t GetFirstSelected() const { return GetNextSelected(-1); }
  std::int64_t GetNextSelected(std::int64_t index) const;
  void GetSelectedTexts(Container::cStringList& out);
  std::int32_t GetHeaderColumnCount() const;
  std::int64_t FindItemByPrefix(const Container::cWideString& buffer);

  // --- selection ---
  void SetCurrentItem(std::int64_t index);
  void ActivateItem(std::int64_t index);
  void SelectItem(std::int64_t index, bool keep, bool toggle);
  void DeselectItem(std::int64_t index);
  void SelectRange(std::int64_t from, std::int64_t to, bool add);
  void SelectRangeAndNotify(std::int64_t from, std::int64_t to, bool add);
  void ExtendSelection(std::int64_t previous, std::int64_t clicked, bool ctrl);
  void SelectItemsInRect(const cRect& rect, bool shift, bool ctrl);
  void SelectAll();
  void SelectAllAndNotify();
  void ClearSelection();
  void ClearSelectionAndNotify();
  void InvertSelection();
  void SelectItemsByText(const Container::cStringList& texts);

  // --- scrolling and sorting ---
  void EnsureVisible(std::int64_t index);
  void RecalcContentSize();
  using CompareFunction = int (*)(cItem* a, cItem* b, std::int64_t context);
  void SortItems(std::int64_t column, bool descending, CompareFunction compare, std::int64_t context);
  static int CompareColumnText(cItem* a, cItem* b, std::int64_t column);
  static void QuickSortWithContext(cItem** first, cItem** last, CompareFunction compare, std::int64_t context);
  static void QuickSortWithContextB(cItem** first, cItem** last, CompareFunction compare, std::int64_t context);
  void OnHeaderClick(std::int32_t column);

  // --- input operations ---
  // The box shows `text` when given, else the item's text (the fallback when empty).
  void BeginRename(const char16_t* fallback, const char16_t* text = nullptr);
  void BeginHoverTracking();
  void CancelDrag();

  // --- state ---
  std::int64_t GetCurrentIndex() const { return m_current; }
  std::int64_t GetAnchorIndex() const { return m_anchor; }
  std::int64_t GetHotIndex() const { return m_hot; }
  std::int64_t GetSortColumn() const { return m_sortColumn; }
  bool GetSortDescending() const { return m_sortDescending; }
  const cDragRecord& GetDragState() const { return m_drag; }
  std::int64_t GetDropTarget() const { return m_dropTarget; }
  const Container::cWideString& GetTypeAheadBuffer() const { return m_typeAhead; }
  cListHeader* GetHeader() const { return m_header; }
  bool HeaderVisible() const;
  cPopupNameEditBox& GetRenameBox() { return m_renameBox; }
  cPoint GetCurrentImageSize() const { return m_imageSize; }
  std::uint32_t GetStyle() const;
  // The geometry of the current view as the model functions read it.
  cListGeometry GetGeometry();
  // The report view's scroll step, a whole row; 0 in the other views.
  std::int32_t WholeRowStep() const;

  // Image sources, set by the owner and not owned.
  std::vector<Painter::cPicture*>* pictureList = nullptr;
  _IMAGELIST* largeImageList = nullptr;
  cIconInfoSet* iconSet = nullptr;
  _IMAGELIST* smallImageList = nullptr;
  std::vector<Painter::cPicture*>* thumbnailList = nullptr;
  bool tintImages = false;
  bool editKeys = true;
  bool parentPaintsBackground = false;
  std::uint32_t hoverTimerId = 0;
  // The focus frame goes round the current item, not the whole client area (nothing
  // while there is none): a list whose few items fill a small part of a large area.
  bool focusOnItem = false;

 protected:
  bool IsValid(std::int64_t index) const { return index >= 0 && index < std::int64_t(m_items.size()); }
  LResult Notify(std::uint32_t code, std::int64_t index, bool activate = false, std::int32_t value = 0);
  cPoint ToContent(cPoint client) const;
  cRect ContentToClient(const cRect& rect) const;
  void SetSelected(std::int64_t index, bool on);
  void Repaint();
  void EndDrag(cPoint point);
  void ButtonDown(std::uint32_t keys, tagPOINT* point, bool right);
  void HotTrack(cPoint content);
  void ZoomStep(std::int32_t delta);
  std::int32_t LineHeight() const;
  void DeleteItem(cItem* item);

  // Collects the items whose selection changes within its scope and redraws them at its
  // end with one geometry: a bulk change on a long list costs one pass.
  class cRedrawBatch {
   public:
    explicit cRedrawBatch(cListBox& list);
    ~cRedrawBatch();

   private:
    cListBox& m_list;
    std::vector<std::int64_t> m_changed;
  };
  std::vector<std::int64_t>* m_redrawBatch = nullptr;

  cPopupNameEditBox m_renameBox;
  cWindow* m_notifyTarget = nullptr;
  cPoint m_configuredImageSize{16, 16};
  cPoint m_configuredImageArea;
  cPoint m_configuredCell;
  cPoint m_imageSize{16, 16};
  cPoint m_imageArea{20, 20};
  cPoint m_cell{24, 24};
  std::int32_t m_textLines = 1;
  std::int32_t m_reportImageSize = 0;
  std::int32_t m_reportAreaHeight = 0;
  std::int32_t m_reportRowHeight = 0;
  std::int64_t m_sortColumn = -1;
  bool m_sortDescending = false;
  std::vector<cItem*> m_items;
  std::int64_t m_current = -1;
  std::int64_t m_anchor = -1;
  std::int64_t m_hot = -1;
  bool m_leaveTracking = false;
  Container::cWideString m_typeAhead;
  WindowHandle m_toolTip = nullptr;
  cListHeader* m_header = nullptr;
  cDragRecord m_drag;
  std::int64_t m_dropTarget = -1;
  bool m_pendingClick = false;
  bool m_inLayout = false;
  bool m_settingRenameText = false;
  // The content point at the off-screen picture's origin while painting.
  cPoint m_paintOrigin;
};

}  // namespace Window
