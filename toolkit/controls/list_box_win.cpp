// The list box: its class, geometry and layout, items, selection, sorting and
// notifications; its painting and its input live in list_box_paint_win.cpp and
// list_box_input_win.cpp.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "raster/text_runs_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

// Notify passes the record's address as the lParam of WM_NOTIFY, so index has to start right where
// an NMHDR ends. A member or padding slipped in between stops the build here instead of confusing
// receivers.
static_assert(offsetof(cListBox::cNotify, index) == sizeof(NMHDR));
static_assert(offsetof(cListBox::cDrawNotify, index) == sizeof(NMHDR));

namespace {

// Goes into cbSize of the tool record in OnAttach, by which the tooltip control tells which layout
// of TTTOOLINFOW it was given.
constexpr UINT kToolInfoSize = 72;

// Shared by the lists of the process. While it is null, CreateHeader makes no header and the
// report view runs without one.
ListHeaderFactory g_headerFactory = nullptr;
// When set, its window is used instead of the shared tooltip, even if it returns null; in that
// case OnAttach registers no tool.
ToolTipWindowSource g_toolTipSource = nullptr;
bool g_tabletMode = false;

// GetKeyState sets the high bit while the key is held and the low bit for a toggle, so the sign is
// the test: Caps Lock switched on but not pressed gives 1 and counts as up.
bool SystemKeyDown(int key) { return GetKeyState(key) < 0; }
KeyStateReader g_keyState = SystemKeyDown;

// Touching edges count as overlap: 0..10 and 10..20 meet. A selection rectangle with no width or
// height can therefore still hit an item. Both rectangles need left <= right and top <= bottom.
bool Overlaps(const cRect& a, const cRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void SetListHeaderFactory(ListHeaderFactory factory) { g_headerFactory = factory; }
// A null reader puts the system one back, so IsKeyDown can call through the pointer without a
// check.
void SetKeyStateReader(KeyStateReader reader) { g_keyState = reader ? reader : SystemKeyDown; }
bool IsKeyDown(int virtualKey) { return g_keyState(virtualKey); }
void SetListToolTipWindowSource(ToolTipWindowSource source) { g_toolTipSource = source; }
void SetTabletMode(bool on) { g_tabletMode = on; }
bool IsTabletMode() { return g_tabletMode; }

// --- items ---

cListBox::cItem::~cItem() {
  for (Container::cWideString* text : columnTexts) delete text;
  // The item owns its icon: the handle is destroyed with it and must not be used elsewhere
  // afterwards.
  if (icon) DestroyIcon(icon);
}

// Column 0 and below is the item's own text; column n is columnTexts[n - 1]. Setting column 3 on a
// fresh item first creates empty texts for 1 and 2, then fills entry 2. Nothing is repainted here.
void cListBox::cItem::SetColumnText(std::int32_t column, const char16_t* value) {
  if (column <= 0) {
    text = value;
    return;
  }
  while (std::int64_t(columnTexts.size()) < column) columnTexts.push_back(new Container::cWideString(u""));
  *columnTexts[std::size_t(column - 1)] = value;
}

// --- construction ---

cListBox::cListBox() { m_drag.owner = this; }

// OnDestroy has already emptied m_items if the window went first; the loop frees what a list still
// holds when it did not. The header object from the factory belongs to the list and ends here.
cListBox::~cListBox() {
  for (cItem* item : m_items) delete item;
  m_items.clear();
  delete m_header;
  m_header = nullptr;
}

std::uint32_t cListBox::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  // Without CS_DBLCLKS the window would get no double-click messages. The redraw flags invalidate
  // the whole client area when its width or height changes.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // A system colour used as a class brush is given as its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  // OnAttach compares against this name to tell a native list from a window of another class, so
  // the two must stay equal.
  windowClass.lpszClassName = L"MvList";
  return RegisterToolkitClass(windowClass);
}

std::uint32_t cListBox::GetStyle() const { return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) : 0; }

std::int32_t cListBox::LineHeight() const {
  return m_skin && m_skin->FontHeight > 0 ? m_skin->FontHeight : 16;
}

// IsWindowVisible also looks at the parents, so the header of a hidden list counts as not visible
// here even when its own visible flag is set.
bool cListBox::HeaderVisible() const {
  cWindow* window = m_header ? m_header->GetWindow() : nullptr;
  return window && window->GetHandle() && IsWindowVisible(window->GetHandle());
}

std::int32_t cListBox::GetHeaderColumnCount() const {
  cWindow* window = m_header ? m_header->GetWindow() : nullptr;
  return window && window->GetHandle() ? m_header->GetColumnCount() : 0;
}

// Collects the style bits, sizes and view width into one snapshot that the layout functions work
// from. It goes stale as soon as the style, a size or a scroll bar changes, so take a new one
// after such a change.
cListGeometry cListBox::GetGeometry() {
  const std::uint32_t style = GetStyle();
  cListGeometry g;
  g.mode = std::int32_t(style & kViewMask);
  g.textBelow = (style & kTextBelow) != 0;
  g.checkBoxes = (style & kCheckBoxes) != 0;
  g.textLines = m_textLines;
  g.lineHeight = LineHeight();
  g.cell = GetCellSize();
  g.configuredCell = m_configuredCell;
  g.imageArea = GetImageAreaSize();
  g.image = m_imageSize;
  if (smallImageList) {
    int cx = 0, cy = 0;
    // If the image list cannot tell its size, smallImage keeps the default from cListGeometry.
    if (ImageList_GetIconSize(smallImageList, &cx, &cy)) g.smallImage = cPoint{cx, cy};
  }
  g.reportRowHeight = TabletRowHeight(m_reportRowHeight, g_tabletMode);
  g.reportAreaHeight = m_reportAreaHeight;
  g.reportImageSize = m_reportImageSize;
  g.viewWidth = GetViewRect().Width();
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  g.clientLeft = client.left;
  g.clientRight = client.right;
  cWindow* header = m_header ? m_header->GetWindow() : nullptr;
  // This asks whether the header window exists, not whether it is visible as HeaderVisible does.
  g.hasHeader = header && header->GetHandle();
  if (g.hasHeader) g.headerTotalWidth = m_header->GetTotalWidth();
  return g;
}

std::int32_t cListBox::WholeRowStep() const {
  // Must use the same row height as GetGeometry, or scroll positions would stop matching the
  // laid-out rows. Other views have no whole-row step and get 0.
  return (GetStyle() & kViewMask) == kListReport ? TabletRowHeight(m_reportRowHeight, g_tabletMode) : 0;
}

cPoint cListBox::GetImageAreaSize() { return m_imageArea; }
cPoint cListBox::GetCellSize() { return m_cell; }

std::int32_t cListBox::GetColumnCount(std::int32_t mode) {
  cListGeometry g = GetGeometry();
  // Swapping the mode in the copy answers for another view without touching the window; the
  // remaining values are those of the current state.
  g.mode = mode;
  return ListColumnCount(g);
}

// --- coordinates ---

cPoint cListBox::ToContent(cPoint client) const {
  // Scales from the placement's client rectangle to its logical one. With x 0, width 200,
  // logicalWidth 400 and logicalX 50, client x 100 gives 100 * 400 / 200 + 50 = 250. The product
  // is taken in 64 bits to avoid overflow, and width and height must not be zero.
  const cPlacement& p = m_placement;
  return cPoint{std::int32_t((std::int64_t(client.x) - p.x) * p.logicalWidth / p.width + p.logicalX),
                std::int32_t((std::int64_t(client.y) - p.y) * p.logicalHeight / p.height + p.logicalY)};
}

cRect cListBox::ContentToClient(const cRect& rect) const { return PlacementToClient(m_placement, rect); }

void cListBox::GetClientArea(cRect& area) {
  cScrollWnd::GetClientArea(area);
  if (HeaderVisible()) {
    RECT header = {};
    GetWindowRect(m_header->GetWindow()->GetHandle(), &header);
    // The window rectangle is in screen coordinates, but its height needs no conversion. The clamp
    // gives an empty area rather than a reversed one: a 20 pixel header over an area of 0..15
    // leaves top at 15.
    area.top = std::min(area.bottom, area.top + std::int32_t(header.bottom - header.top));
  }
}

void cListBox::Repaint() {
  // A list whose bars wait for its show is painted whole when shown.
  if (m_handle && !BarsDeferred()) InvalidateRect(m_handle, nullptr, TRUE);
}

void cListBox::RedrawItem(std::int64_t index) {
  // Invalid indexes are ignored, so callers may pass -1 for "no item", as SetCurrentItem does.
  if (!IsValid(index) || !m_handle || BarsDeferred()) return;
  const cListGeometry g = GetGeometry();
  const cRect client = ContentToClient(ListItemRects(g, index, ListColumnCount(g)).cell);
  RECT r = GDI::ToRECT(client);
  InvalidateRect(m_handle, &r, TRUE);
}

// --- set-up and layout ---

void cListBox::SetViewStyle(std::uint32_t mode) {
  if (!m_handle) return;
  // Read before the change: the comparison further down needs the old view to see whether the view
  // really switched.
  const std::uint32_t style = GetStyle();
  // SetWindowLongW sends WM_STYLECHANGED before it returns, so OnStyleChanged may already have
  // laid the list out by the next line.
  SetWindowLongW(m_handle, GWL_STYLE, LONG((style & ~kViewMask) | (mode & kViewMask)));
  if ((mode & kViewMask) == kListReport && (style & kShowHeader)) {
    cWindow* header = m_header ? m_header->GetWindow() : nullptr;
    if (!header || !header->GetHandle()) CreateHeader();
  }
  RecalcLayout();
  RecalcContentSize();
  if ((style & kViewMask) != (mode & kViewMask)) {
    // The old view's scroll position means nothing in the new one (a row far down the
    // thumbnails lies past the end of the details): start at the top and bring the
    // focused item, else the first selected one, into view.
    OnHScroll(SB_THUMBPOSITION, 0, nullptr);
    OnVScroll(SB_THUMBPOSITION, 0, nullptr);
    const std::int64_t focus = IsValid(m_current) ? m_current : GetFirstSelected();
    if (IsValid(focus)) EnsureVisible(focus);
  }
  Repaint();
}

void cListBox::CreateHeader() {
  if (!m_handle) return;
  // The header object outlives its window. After OnDestroy the same object is given a new window,
  // and the factory is not asked again.
  if (!m_header && g_headerFactory) m_header = g_headerFactory();
  if (!m_header) return;
  cWindow* window = m_header->GetWindow();
  if (window && window->GetHandle()) return;
  RECT client = {};
  GetClientRect(m_handle, &client);
  // The height has to agree with the one RecalcContentSize passes to MoveWindow.
  if (!m_header->CreateWindowIn(this, cRect(0, 0, client.right, LineHeight() + 4))) return;
  RecalcContentSize();
}

void cListBox::SetItemLayout(cPoint imageSize, cPoint imageArea, cPoint cell) {
  // The configured values are the base from which SetItemSize works; the current ones start out
  // equal to them.
  m_configuredImageSize = m_imageSize = imageSize;
  m_configuredImageArea = m_imageArea = imageArea;
  m_configuredCell = m_cell = cell;
  RecalcContentSize();
  Repaint();
}

void cListBox::SetItemSize(cPoint imageSize) {
  m_imageSize = imageSize;
  // The difference is taken from the configured size, not the current one, so repeated calls do
  // not add up. Configured with image 96, area 100 and cell 120, a new size of 128 gives a change
  // of 32, hence area 132 and cell 152.
  const cPoint change{imageSize.x - m_configuredImageSize.x, imageSize.y - m_configuredImageSize.y};
  m_imageArea = cPoint{m_configuredImageArea.x + change.x, m_configuredImageArea.y + change.y};
  m_cell = cPoint{m_configuredCell.x + change.x, m_configuredCell.y + change.y};
  RecalcContentSize();
  Repaint();
}

void cListBox::RecalcLayout() {
  DeferBarsWhileHidden();
  cScrollWnd::RecalcLayout();
  // Showing the header or a scroll bar can resize windows and lead back here through OnSize. The
  // flag cuts that recursion; the base layout above still runs for the nested call.
  if (m_inLayout || !m_handle) return;
  m_inLayout = true;
  const std::uint32_t style = GetStyle();
  cWindow* header = m_header ? m_header->GetWindow() : nullptr;
  if ((style & kViewMask) == kListReport && (style & kShowHeader)) {
    if (!header || !header->GetHandle()) {
      // The guard is lowered while the header is made, so that a layout set off by its creation
      // runs in full instead of returning early.
      m_inLayout = false;
      CreateHeader();
      m_inLayout = true;
      // CreateHeader may have made the object just now, so the pointer taken before it can be out
      // of date.
      header = m_header ? m_header->GetWindow() : nullptr;
    } else if (!IsWindowVisible(header->GetHandle())) {
      header->Show(true);
    }
  } else if (header && header->GetHandle() && (GetWindowLongW(header->GetHandle(), GWL_STYLE) & WS_VISIBLE)) {
    // Its own flag: a list laid out while hidden would otherwise show the header with it.
    header->Show(false);
  }
  RecalcContentSize();
  m_inLayout = false;
  Repaint();
}

void cListBox::RecalcContentSize() {
  if (!m_handle) return;
  // Restored at the end, not cleared: a nested call, for instance through OnSize when a bar
  // appears, must leave the guard up for the outer one.
  const bool outer = m_inLayout;
  m_inLayout = true;
  // Content size and bars depend on each other: a new vertical bar narrows the view, fewer cells
  // may fit across, and the content grows taller. The passes repeat until view and bars hold
  // still; the limit ends the loop should two states keep alternating.
  for (int pass = 0; pass < 4; ++pass) {
    const cRect viewBefore = GetViewRect();
    const bool hBefore = HasOwnBar(0), vBefore = HasOwnBar(1);
    // The header follows the client less the own vertical bar.
    if (HeaderVisible()) {
      RECT client = {};
      GetClientRect(m_handle, &client);
      // Uses the bar state from the start of the pass. If UpdateScrollArea changes it, the loop
      // does not break and the next pass moves the header again.
      const int width = client.right - (vBefore && !m_linkedVertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
      MoveWindow(m_header->GetWindow()->GetHandle(), 0, 0, std::max(0, width), LineHeight() + 4, TRUE);
    }
    const cListGeometry g = GetGeometry();
    const std::int32_t columns = ListColumnCount(g);
    const std::int32_t headerColumns = GetHeaderColumnCount();
    const std::int32_t lastRight = headerColumns > 0 ? m_header->GetColumnRect(headerColumns - 1).right : 0;
    cPoint size = ListContentSize(g, GetItemCount(), columns, GetSystemMetrics(SM_CXVSCROLL), headerColumns > 0,
                                  lastRight);
    // The report view's last position a whole row too: scrolled to the end, the top row
    // is not cut under the header.
    size.y = WholeRowHeight(size.y, viewBefore.Height(), WholeRowStep());
    const cRect content(0, 0, size.x, size.y);
    // A report row is the report view's cell: a line or wheel step moves whole rows, not
    // the text height, which would leave a part row at the top after each step.
    cPoint step = GetCellSize();
    if (g.mode == kListReport && g.reportRowHeight > 0) step.y = g.reportRowHeight;
    UpdateScrollArea(content, content, step);
    const bool hAfter = HasOwnBar(0), vAfter = HasOwnBar(1);
    // The view rectangle alone is not enough: both bars must also be as they were when this pass
    // measured.
    if (GetViewRect() == viewBefore && hAfter == hBefore && vAfter == vBefore) break;
  }
  m_inLayout = outer;
}

// --- creation and destruction ---

LResult cListBox::OnCreate(tagCREATESTRUCTW* create) {
  if (cScrollWnd::OnCreate(create) == -1) return -1;
  // -1 stands for no item in all three indexes.
  m_current = m_anchor = m_hot = -1;
  return 0;
}

void cListBox::OnAttach(std::uint32_t extraStyle) {
  wchar_t className[64] = {};
  ::GetClassNameW(m_handle, className, 64);
  // The list keeps its view mode and flags in the low style word, where a window of another class
  // has bits of its own that would be misread. That word is replaced, while the general WS_ bits
  // in the high word stay.
  if (lstrcmpiW(className, L"MvList") != 0) {
    const DWORD style = DWORD(GetWindowLongW(m_handle, GWL_STYLE));
    SetWindowLongW(m_handle, GWL_STYLE, LONG((style & 0xFFFF0000u) | 0x0100u));
  }
  cScrollWnd::OnAttach(extraStyle);
  const std::int32_t line = LineHeight();
  // Starting sizes taken from the font, in force until SetItemLayout sets others. With a line of
  // 16 the report area is 18 high and the row 20.
  m_imageArea = m_cell = cPoint{16, line};
  m_reportAreaHeight = line + 2;
  m_reportRowHeight = line + 4;
  if (g_toolTipSource) {
    m_toolTip = g_toolTipSource();
  } else {
    cToolTip* shared = GetSharedToolTip();
    m_toolTip = shared ? shared->GetHandle() : nullptr;
  }
  if (m_toolTip) {
    TTTOOLINFOW tool = {};
    tool.cbSize = kToolInfoSize;
    // TTF_SUBCLASS lets the tooltip watch the list's mouse messages itself, so the list need not
    // relay them.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_handle;
    tool.uId = 0;
    // The whole list is one tool. A rectangle the size of the primary screen spares updating it on
    // each resize.
    tool.rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    tool.hinst = GetToolkitInstance();
    // The tip has no fixed text: it asks with TTN_GETDISPINFOW when it is about to show, and
    // OnNotify hands that to GetToolTipText.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // Comes last because the layout reads the row sizes set above and may create the header.
  RecalcLayout();
}

void cListBox::DeleteItem(cItem* item) { delete item; }

void cListBox::OnDestroy() {
  for (cItem* item : m_items) DeleteItem(item);
  m_items.clear();
  m_current = m_anchor = m_hot = -1;
  // Only the header's window goes here; the object stays for the destructor or for a later
  // CreateHeader.
  if (m_header && m_header->GetWindow()) m_header->GetWindow()->Destroy();
  m_renameBox.Destroy();
  cScrollWnd::OnDestroy();
}

void cListBox::OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) {
  // The low word holds the view mode and list flags. WS_VISIBLE and the scroll bar bits lie in the
  // high word, so showing the list or a bar causes no new layout from here.
  if (which == GWL_STYLE && styles && LOWORD(styles->styleOld) != LOWORD(styles->styleNew)) RecalcLayout();
  cScrollWnd::OnStyleChanged(which, styles);
}

// Without these flags a dialog would use the arrow keys to move the focus and take typed
// characters as mnemonics.
std::uint32_t cListBox::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void cListBox::OnSize(std::uint32_t type, int width, int height) {
  RecalcContentSize();
  cScrollWnd::OnSize(type, width, height);
  // ToContent and ContentToClient read m_placement, so it is brought up to date before the layout
  // runs.
  ComputePlacement(m_placement, false);
  RecalcLayout();
  // The first layout may have created or shown the header, which takes height from the client
  // area; the second one measures with it in place.
  if (m_header && m_header->GetWindow() && m_header->GetWindow()->GetHandle()) RecalcLayout();
}

// --- notifications ---

LResult cListBox::Notify(std::uint32_t code, std::int64_t index, bool activate, std::int32_t value) {
  // An explicit target takes precedence over the parent. With neither having a window, nothing is
  // sent and the result is 0.
  cWindow* target = m_notifyTarget ? m_notifyTarget : GetParentObject();
  if (!target || !target->GetHandle() || !m_handle) return 0;
  cNotify record;
  record.window = m_handle;
  record.id = std::uintptr_t(std::intptr_t(GetDlgCtrlID(m_handle)));
  record.code = code;
  record.index = index;
  record.item = GetItem(index);
  // Other codes leave activate and value as cNotify initialises them, so receivers should read
  // them for this code alone.
  if (code == kNotifyActivate) {
    record.activate = activate ? 1 : 0;
    record.value = value;
  }
  if (code == kNotifyDrop) record.item = nullptr;
  // The record lives on the stack and the call returns once the receiver is done, so a receiver
  // must copy what it wants to keep. It may also change the list, so item pointers taken before
  // the call may no longer hold after it.
  return SendMessageW(target->GetHandle(), WM_NOTIFY, WPARAM(record.id), reinterpret_cast<LPARAM>(&record));
}

LResult cListBox::NotifyItem(std::int64_t index, bool activate, std::int32_t value) {
  return Notify(kNotifyActivate, index, activate, value);
}

// --- items ---

const Container::cWideString& cListBox::GetItemText(std::int64_t index) {
  // Lets an invalid index return a reference that stays valid.
  static const Container::cWideString kEmpty;
  cItem* item = GetItem(index);
  if (!item) return kEmpty;
  // An item with a text id fetches its text anew at each call, so it follows the current UI texts,
  // and a text written over it by hand does not last.
  if (item->textId > 0) GetUITextPlain(item->textId, item->text);
  return item->text;
}

// Appends without measuring or painting, which keeps filling a long list cheap. The caller has to
// bring the layout up to date afterwards. The list owns the returned item.
cListBox::cItem* cListBox::AddItem(const char16_t* text) {
  cItem* item = new cItem;
  item->text = text;
  m_items.push_back(item);
  m_hot = -1;
  return item;
}

cListBox::cItem* cListBox::AddItemByTextId(std::int32_t textId) {
  cItem* item = new cItem;
  item->textId = textId;
  // Fetched right away because CompareColumnText reads the stored text directly, without going
  // through GetItemText.
  GetUITextPlain(textId, item->text);
  m_items.push_back(item);
  m_hot = -1;
  return item;
}

cListBox::cItem* cListBox::InsertItem(std::int64_t index, const char16_t* text) {
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > GetItemCount()) return nullptr;
  cItem* item = new cItem;
  item->text = text;
  m_items.insert(m_items.begin() + index, item);
  m_hot = -1;
  RecalcContentSize();
  Repaint();
  return item;
}

// Expects the list to be sorted already, ignoring case. The new item goes before the first greater
// one and so after its equals: "C" into a, c, e lands at index 2, and "f" at the end. Like
// AddItem, it neither measures nor paints.
std::int64_t cListBox::AddItemSorted(const char16_t* text) {
  std::int64_t at = GetItemCount();
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    if (GetItemText(i).CompareNoCase(text) > 0) {
      at = i;
      break;
    }
  }
  cItem* item = new cItem;
  item->text = text;
  m_items.insert(m_items.begin() + at, item);
  m_hot = -1;
  return at;
}

void cListBox::RemoveItem(std::int64_t index) {
  if (!IsValid(index)) return;
  // Keeps the current item on its own entry when an earlier one goes: current 5 becomes 4 when 3
  // is removed. Removing the current item itself moves to the one before it, or to -1 from index
  // 0.
  if (IsValid(m_current) && m_current >= index) --m_current;
  DeleteItem(m_items[std::size_t(index)]);
  m_items.erase(m_items.begin() + index);
  m_hot = -1;
  RecalcContentSize();
  Repaint();
}

void cListBox::RemoveSelectedItems() {
  std::int64_t removedAtOrBefore = 0;
  const bool currentValid = IsValid(m_current);
  // Survivors are collected in one pass and swapped in, instead of shifting the array for each
  // erased item.
  std::vector<cItem*> kept;
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    cItem* item = m_items[std::size_t(i)];
    if (item->state & kSelected) {
      // Counts the removed items up to and including the current one. With 1 and 3 selected and 3
      // current, two are taken off and the current index becomes 1, which is the former item 2.
      if (currentValid && i <= m_current) ++removedAtOrBefore;
      DeleteItem(item);
    } else {
      kept.push_back(item);
    }
  }
  m_items.swap(kept);
  if (currentValid) m_current -= removedAtOrBefore;
  m_hot = -1;
  RecalcContentSize();
  Repaint();
}

void cListBox::RemoveAllItems() {
  DiscardAllItems();
  RecalcContentSize();
  Repaint();
}

// Empties the list without measuring or painting, for a caller that does both later;
// RemoveAllItems adds them.
void cListBox::DiscardAllItems() {
  for (cItem* item : m_items) DeleteItem(item);
  m_items.clear();
  m_current = m_anchor = m_hot = -1;
}

void cListBox::MoveSelectedItemsTo(std::int64_t target) {
  m_current = MoveTakenTo(m_items, target, IsValid(m_current) ? m_current : -1,
                          [](cItem* item) { return (item->state & kSelected) != 0; });
  Repaint();
}

// --- queries ---

std::int64_t cListBox::FindItemByText(const char16_t* text, bool exact) {
  // A null text is looked up as the empty text.
  const char16_t* wanted = text ? text : u"";
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    const Container::cWideString& itemText = GetItemText(i);
    if (exact ? itemText == wanted : itemText.CompareNoCase(wanted) == 0) return i;
  }
  return -1;
}

std::int64_t cListBox::FindItemByData(const void* data) const {
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    if (m_items[std::size_t(i)]->userData == data) return i;
  }
  return -1;
}

std::int64_t cListBox::ItemFromPoint(cPoint contentPoint) {
  return ListItemFromPoint(GetGeometry(), GetItemCount(), contentPoint);
}

// The point is in content coordinates. Cells are tested one after another, so the cost grows with
// the number of items. On a miss, index keeps its old value.
bool cListBox::HitTest(cPoint contentPoint, std::int64_t& index) {
  const cListGeometry g = GetGeometry();
  const std::int32_t columns = ListColumnCount(g);
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    if (ListItemRects(g, i, columns).cell.Contains(contentPoint.x, contentPoint.y)) {
      index = i;
      return true;
    }
  }
  return false;
}

bool cListBox::GetItemRect(std::int64_t index, cItemRects& rects) {
  if (!IsValid(index)) return false;
  const cListGeometry g = GetGeometry();
  rects = ListItemRects(g, index, ListColumnCount(g));
  return true;
}

bool cListBox::IsItemVisible(std::int64_t index) {
  cItemRects rects;
  if (!GetItemRect(index, rects)) return false;
  const cRect view = GetViewRect();
  const cPoint position = GetScrollPosition();
  const cRect visible(position.x, position.y, position.x + view.Width(), position.y + view.Height());
  cRect meet;
  RectIntersect(visible, meet, rects.cell);
  // Any overlap is enough here, whereas EnsureVisible scrolls until the cell is fully inside where
  // it can.
  return !RectIsEmpty(meet);
}

std::int64_t cListBox::GetSelectedCount() const {
  std::int64_t count = 0;
  for (const cItem* item : m_items) count += (item->state & kSelected) ? 1 : 0;
  return count;
}

std::int64_t cListBox::GetNextSelected(std::int64_t index) const {
  // Starts after the given index, so a walk over the selection begins with -1 and feeds each
  // result back in until -1 returns.
  for (std::int64_t i = std::max<std::int64_t>(0, index + 1); i < GetItemCount(); ++i) {
    if (m_items[std::size_t(i)]->state & kSelected) return i;
  }
  return -1;
}

void cListBox::GetSelectedTexts(Container::cStringList& out) {
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    if (m_items[std::size_t(i)]->state & kSelected) out.Add(GetItemText(i));
  }
}

std::int64_t cListBox::FindItemByPrefix(const Container::cWideString& buffer) {
  return FindItemByPrefixIn(buffer.c_str(), std::int64_t(buffer.GetLength()), GetItemCount(), m_current,
                            [this](std::int64_t i) {
                              // Must stay a reference: the returned pointer has to outlive the
                              // lambda, which a local copy of the text would not.
                              const Container::cWideString& text = GetItemText(i);
                              return std::pair<const char16_t*, std::int64_t>{text.c_str(),
                                                                              std::int64_t(text.GetLength())};
                            });
}

// --- selection ---

void cListBox::SetSelected(std::int64_t index, bool on) {
  cItem* item = GetItem(index);
  // An unchanged state causes no redraw, so callers can set whole ranges freely. No notification
  // is sent from here.
  if (!item || ((item->state & kSelected) != 0) == on) return;
  item->state = on ? (item->state | kSelected) : (item->state & ~kSelected);
  if (m_redrawBatch) m_redrawBatch->push_back(index);
  else RedrawItem(index);
}

// Gathers changed indexes while it lives. Where batches nest, as SelectRange does inside
// ExtendSelection, the outermost one collects everything and the inner one stays empty.
cListBox::cRedrawBatch::cRedrawBatch(cListBox& list) : m_list(list) {
  if (!list.m_redrawBatch) list.m_redrawBatch = &m_changed;
}

cListBox::cRedrawBatch::~cRedrawBatch() {
  // Only the batch that was installed may flush and detach; an inner one leaves the list pointing
  // at the outer.
  if (m_list.m_redrawBatch != &m_changed) return;
  m_list.m_redrawBatch = nullptr;
  if (m_changed.empty() || !m_list.m_handle || m_list.BarsDeferred()) return;
  // One geometry for all; only cells in the visible content can need painting.
  const cListGeometry g = m_list.GetGeometry();
  const std::int32_t columns = ListColumnCount(g);
  const cRect view = m_list.GetViewRect();
  const cPoint position = m_list.GetScrollPosition();
  const cRect visible(position.x, position.y, position.x + view.Width(), position.y + view.Height());
  for (std::int64_t index : m_changed) {
    const cRect cell = ListItemRects(g, index, columns).cell;
    if (cell.right <= visible.left || visible.right <= cell.left || cell.bottom <= visible.top ||
        visible.bottom <= cell.top) {
      continue;
    }
    RECT r = GDI::ToRECT(m_list.ContentToClient(cell));
    InvalidateRect(m_list.m_handle, &r, TRUE);
  }
}

void cListBox::SetCurrentItem(std::int64_t index) {
  const std::int64_t old = m_current;
  // The anchor moves along with the current item, so a later range starts from here.
  m_current = m_anchor = index;
  if (old != index) {
    RedrawItem(old);
    RedrawItem(index);
  }
}

void cListBox::ActivateItem(std::int64_t index) {
  SetCurrentItem(index);
  NotifyItem(index, true, 1);
}

// With neither flag the item replaces the selection, with keep it is added, and with toggle it is
// flipped while the others stay. An index of no item, such as -1, clears the selection and still
// notifies.
void cListBox::SelectItem(std::int64_t index, bool keep, bool toggle) {
  cRedrawBatch batch(*this);
  if (!keep && !toggle) {
    for (std::int64_t i = 0; i < GetItemCount(); ++i) {
      if (i != index) SetSelected(i, false);
    }
  }
  if (cItem* item = GetItem(index)) SetSelected(index, !(toggle && (item->state & kSelected)));
  Notify(kNotifySelection, index);
}

void cListBox::DeselectItem(std::int64_t index) {
  SetSelected(index, false);
  Notify(kNotifySelection, -1);
}

void cListBox::SelectRange(std::int64_t from, std::int64_t to, bool add) {
  cRedrawBatch batch(*this);
  const std::int64_t n = GetItemCount();
  // An empty list must leave before the clamps, whose upper bound would be -1, below the lower
  // one.
  if (n == 0) return;
  // The ends may come in either order and lie outside the list: with 10 items, 12 and 7 give the
  // range 7..9, and -1 counts as 0.
  const std::int64_t low = std::clamp<std::int64_t>(std::min(from, to), 0, n - 1);
  const std::int64_t high = std::clamp<std::int64_t>(std::max(from, to), 0, n - 1);
  for (std::int64_t i = 0; i < n; ++i) {
    const bool inside = i >= low && i <= high;
    if (inside) SetSelected(i, true);
    else if (!add) SetSelected(i, false);
  }
}

void cListBox::SelectRangeAndNotify(std::int64_t from, std::int64_t to, bool add) {
  SelectRange(from, to, add);
  Notify(kNotifySelection, -1);
}

// The state of the previous item decides. If it is selected, the range joins the selection. If
// not, ctrl deselects the range except the clicked item: from 2 to 5 turns 2, 3 and 4 off. Without
// ctrl the range replaces the selection. An invalid previous index shrinks the range to the
// clicked item.
void cListBox::ExtendSelection(std::int64_t previous, std::int64_t clicked, bool ctrl) {
  cRedrawBatch batch(*this);
  const std::int64_t from = IsValid(previous) ? previous : clicked;
  cItem* before = GetItem(previous);
  if (before && (before->state & kSelected)) {
    SelectRange(from, clicked, true);
  } else if (ctrl) {
    const std::int64_t low = std::max<std::int64_t>(0, std::min(from, clicked));
    const std::int64_t high = std::min(GetItemCount() - 1, std::max(from, clicked));
    for (std::int64_t i = low; i <= high; ++i) {
      if (i != clicked) SetSelected(i, false);
    }
  } else {
    SelectRange(from, clicked, false);
  }
  Notify(kNotifySelection, -1);
}

void cListBox::SelectItemsInRect(const cRect& rect, bool shift, bool ctrl) {
  cRedrawBatch batch(*this);
  const cListGeometry g = GetGeometry();
  const std::int32_t columns = ListColumnCount(g);
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    // The image area is tested, not the whole cell, so a rectangle that touches just the gaps
    // selects nothing.
    const bool meets = Overlaps(ListItemRects(g, i, columns).imageArea, rect);
    // With ctrl each call flips the items it meets, so calling twice with the same rectangle
    // undoes itself. Shift or ctrl leaves the items outside as they are.
    if (meets) SetSelected(i, ctrl ? !(m_items[std::size_t(i)]->state & kSelected) : true);
    else if (!shift && !ctrl) SetSelected(i, false);
  }
}

void cListBox::SelectAll() {
  cRedrawBatch batch(*this);
  for (std::int64_t i = 0; i < GetItemCount(); ++i) SetSelected(i, true);
}

void cListBox::SelectAllAndNotify() {
  SelectAll();
  Notify(kNotifySelection, -1);
}

// Writes the states directly and repaints once, so it does not go through SetSelected or a redraw
// batch.
void cListBox::ClearSelection() {
  for (cItem* item : m_items) item->state &= ~kSelected;
  Repaint();
}

void cListBox::ClearSelectionAndNotify() {
  ClearSelection();
  Notify(kNotifySelection, -1);
}

void cListBox::InvertSelection() {
  for (cItem* item : m_items) item->state ^= kSelected;
  Repaint();
}

void cListBox::SelectItemsByText(const Container::cStringList& texts) {
  cRedrawBatch batch(*this);
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    const Container::cWideString& text = GetItemText(i);
    bool match = false;
    for (std::size_t s = 0; s < texts.GetCount() && !match; ++s) {
      if (text.CompareNoCase(texts[s]) == 0) {
        match = true;
        // The first text in the list also names the current item; if several items match it, the
        // last of them stays current.
        if (s == 0) SetCurrentItem(i);
      }
    }
    SetSelected(i, match);
  }
}

// --- scrolling and sorting ---

void cListBox::EnsureVisible(std::int64_t index) {
  cItemRects rects;
  if (!GetItemRect(index, rects)) return;
  const cRect view = GetViewRect();
  const cPoint position = GetScrollPosition();
  const cRect visible(position.x, position.y, position.x + view.Width(), position.y + view.Height());
  const cRect& item = rects.cell;
  if (item.left >= visible.left && item.right <= visible.right && item.top >= visible.top &&
      item.bottom <= visible.bottom) {
    return;
  }
  // Both targets are worked out from the same position before either scroll, as the first scroll
  // can change what the view shows.
  const std::int32_t x = EnsureVisibleAxis(item.left, item.right, visible.left, visible.right);
  std::int32_t y = EnsureVisibleAxis(item.top, item.bottom, visible.top, visible.bottom);
  // Report rows come into view whole at the bottom and leave none cut at the top.
  if (y != visible.top) y = WholeRowPosition(y, WholeRowStep(), true);
  OnHScroll(SB_THUMBPOSITION, std::uint32_t(x), nullptr);
  OnVScroll(SB_THUMBPOSITION, std::uint32_t(y), nullptr);
  Repaint();
}

void cListBox::QuickSortWithContext(cItem** first, cItem** last, CompareFunction compare, std::int64_t context) {
  QuickSortItems(first, last, compare, context, true);
}

void cListBox::QuickSortWithContextB(cItem** first, cItem** last, CompareFunction compare, std::int64_t context) {
  QuickSortItems(first, last, compare, context, false);
}

// Counts columns as SetColumnText does. An item with no entry for the column yields null rather
// than an empty text, and CompareOptionalTexts decides where it sorts.
int cListBox::CompareColumnText(cItem* a, cItem* b, std::int64_t column) {
  auto textOf = [column](cItem* item) -> const char16_t* {
    if (column <= 0) return item->text.c_str();
    if (column - 1 >= std::int64_t(item->columnTexts.size())) return nullptr;
    const Container::cWideString* text = item->columnTexts[std::size_t(column - 1)];
    return text ? text->c_str() : nullptr;
  };
  return CompareOptionalTexts(textOf(a), textOf(b));
}

// Marks the header, remembers the order and sorts the item pointers, so selection state travels
// with its item. A null compare updates the marks without sorting. The comparator is not told the
// direction; that lies in which sort function is called.
void cListBox::SortItems(std::int64_t column, bool descending, CompareFunction compare, std::int64_t context) {
  cWindow* headerWindow = m_header ? m_header->GetWindow() : nullptr;
  if (headerWindow && headerWindow->GetHandle()) {
    const std::int32_t headerColumns = m_header->GetColumnCount();
    if (column >= 0 && column < headerColumns) {
      m_header->SetSortColumn(column);
      m_header->SetSortArrow(std::int32_t(column), descending ? 2 : 1);
    } else {
      // A column the header does not have, such as -1, removes the sort mark.
      m_header->SetSortColumn(-1);
    }
    InvalidateRect(headerWindow->GetHandle(), nullptr, TRUE);
  }
  m_sortColumn = column;
  m_sortDescending = descending;
  if (GetItemCount() >= 2 && compare) {
    cItem** first = m_items.data();
    if (descending) QuickSortWithContext(first, first + m_items.size(), compare, context);
    else QuickSortWithContextB(first, first + m_items.size(), compare, context);
  }
  Repaint();
}

void cListBox::SortByColumn(std::int64_t column, bool descending) {
  SortItems(column, descending, CompareColumnText, column);
}

void cListBox::OnHeaderClick(std::int32_t column) {
  if (!(GetStyle() & kSortOnHeaderClick) || !m_header) return;
  const std::int32_t arrow = m_header->GetSortArrow(column);
  // Arrow 1 is ascending and 2 descending, as SortItems sets them. A click on the sorted column
  // reverses it: arrow 1 gives descending, the next click finds 2 and gives ascending. Another
  // column is sorted by the arrow it already carries.
  const bool descending = column == m_sortColumn ? arrow == 1 : arrow == 2;
  SortByColumn(column, descending);
}

// --- commands and notifications ---

bool cListBox::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (sender && sender == &m_renameBox) {
    // Changes made while the list itself fills the rename box are swallowed, so they do not pass
    // for typing.
    if (m_settingRenameText && (code == EN_CHANGE || code == EN_UPDATE)) return true;
    if (code == EN_KILLFOCUS) {
      OnRenameEnd();
      return true;
    }
    return false;
  }
  if (m_header && sender && sender == m_header->GetWindow()) {
    if (code == 0) {
      OnHeaderClick(m_header->GetClickedColumn());
      return true;
    }
    // Column widths feed into the content width, so the scroll range has to be computed again.
    if (code == 1) {
      RecalcContentSize();
      Repaint();
      return true;
    }
  }
  return false;
}

bool cListBox::OnNotify(tagNMHDR* header, LResult* result) {
  if (header && header->code == TTN_GETDISPINFOW) {
    GetToolTipText(header);
    if (result) *result = 0;
    return true;
  }
  return false;
}

bool cListBox::TextShownWhole(std::int64_t index) {
  cItemRects rects;
  if (!m_handle || !GetItemRect(index, rects)) return false;
  const Container::cWideString& text = GetItemText(index);
  // Counts as whole, so an item with no text gets no tip.
  if (text.IsEmpty()) return true;
  // The box the item's text is drawn in, as painting lays it out.
  cRect box = rects.text;
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  const bool iconModes = mode == kListThumbnails || mode == kListIcons;
  // With two or more columns the text ends 2 pixels before the first column's right edge, not at
  // the end of the row.
  if (mode == kListReport && GetHeaderColumnCount() >= 2) box.right = m_header->GetColumnRect(0).right - 2;
  if (box.right <= box.left || box.bottom <= box.top) return false;
  const cRect view = GetViewRect();
  const cPoint position = GetScrollPosition();
  // A box partly scrolled out of view counts as cut off, so its tip can show the full text.
  if (box.left < position.x || box.top < position.y || box.right > position.x + view.Width() ||
      box.bottom > position.y + view.Height())
    return false;
  GDI::cClientDC dc(this);
  // Measuring needs the font the text is drawn in: the window's own, else the skin's normal one.
  // The previous object goes back into the DC before each return that follows.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
  if (iconModes && m_textLines > 1) {
    // As painting breaks the caption: between the name's parts, cut where they do not fit.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.hdc, &metrics);
    const HDC hdc = dc.hdc;
    const Window::cCaptionLines lines =
        Window::CaptionLines(text.View(), box.Width(), m_textLines, [hdc](std::u16string_view part) {
          return std::int32_t(TextRuns::Width(hdc, reinterpret_cast<LPCWSTR>(part.data()), int(part.size()), DT_NOPREFIX));
        });
    if (old) SelectObject(dc.hdc, old);
    // The lines must also fit in height: two lines of 15 need a box of 30. The minimum of 1 covers
    // a failed GetTextMetricsW, which leaves the height at 0.
    return lines.whole && std::int64_t(lines.lines.size()) * std::max<std::int64_t>(1, metrics.tmHeight) <= box.Height();
  }
  RECT measured = GDI::ToRECT(box);
  // DT_CALCRECT draws nothing and sets the rectangle to the size the text needs, which is then
  // compared with the box.
  TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(text.c_str()), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  if (old) SelectObject(dc.hdc, old);
  return measured.right - measured.left <= box.Width() && measured.bottom - measured.top <= box.Height();
}

void cListBox::GetToolTipText(void* toolTipRecord) {
  auto* info = static_cast<NMTTDISPINFOW*>(toolTipRecord);
  if (!info || !m_handle) return;
  // Turns the cursor position into content coordinates for HitTest: the scroll position is added
  // and the header's height, which lies above the content, taken off.
  cPoint point = GetCursorClientPos();
  const cPoint position = GetScrollPosition();
  point.x += position.x;
  point.y += position.y;
  if (HeaderVisible()) {
    RECT header = {};
    GetWindowRect(m_header->GetWindow()->GetHandle(), &header);
    point.y -= header.bottom - header.top;
  }
  std::int64_t index = -1;
  if (!HitTest(point, index)) return;
  const Container::cWideString& text = GetItemText(index);
  // Emptied before the test below, so that returning early leaves no text and the tooltip does not
  // appear.
  info->szText[0] = 0;
  // A text shown whole needs no tip: it would only cover the next item.
  if (TextShownWhole(index)) return;
  // szText holds 80 UTF-16 units including the final zero, so longer texts are cut to 79.
  const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), 79);
  std::copy(text.c_str(), text.c_str() + length, reinterpret_cast<char16_t*>(info->szText));
  info->szText[length] = 0;
}

}  // namespace Window
