#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

static_assert(offsetof(cListBox::cNotify, index) == sizeof(NMHDR));
static_assert(offsetof(cListBox::cDrawNotify, index) == sizeof(NMHDR));

namespace {

constexpr UINT_PTR kAutoScrollTimer = 51;
constexpr UINT_PTR kAnimateTimer = 52;
constexpr UINT kToolInfoSize = 72;

ListHeaderFactory g_headerFactory = nullptr;
ToolTipWindowSource g_toolTipSource = nullptr;
bool g_tabletMode = false;

bool SystemKeyDown(int key) { return GetKeyState(key) < 0; }
KeyStateReader g_keyState = SystemKeyDown;

cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{}; }

bool Overlaps(const cRect& a, const cRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsEmptyRect(const cRect& r) { return r.right <= r.left || r.bottom <= r.top; }

cRect Offset(const cRect& r, cPoint by) {
  return cRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

// The picture fitted into r keeping its aspect ratio, centred; both sides at least 1.
cRect FitPicture(const cRect& r, std::int64_t width, std::int64_t height) {
  const std::int64_t rw = r.Width64(), rh = r.Height64();
  std::int64_t w = rw, h = rh;
  if (height * rw < width * rh) {
    h = std::max<std::int64_t>(1, height * rw / width);
  } else {
    w = std::max<std::int64_t>(1, width * rh / height);
  }
  const std::int64_t left = r.left + (rw - w) / 2, top = r.top + (rh - h) / 2;
  return cRect(std::int32_t(left), std::int32_t(top), std::int32_t(left + w), std::int32_t(top + h));
}

void DrawText16(HDC dc, const char16_t* text, const cRect& rect, UINT format) {
  RECT r = GDI::ToRECT(rect);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text), -1, &r, format);
}

}  // namespace

void SetListHeaderFactory(ListHeaderFactory factory) { g_headerFactory = factory; }
void SetKeyStateReader(KeyStateReader reader) { g_keyState = reader ? reader : SystemKeyDown; }
bool IsKeyDown(int virtualKey) { return g_keyState(virtualKey); }
void SetListToolTipWindowSource(ToolTipWindowSource source) { g_toolTipSource = source; }
void SetTabletMode(bool on) { g_tabletMode = on; }
bool IsTabletMode() { return g_tabletMode; }

// --- items ---

cListBox::cItem::~cItem() {
  for (Container::cWideString* text : columnTexts) delete text;
  if (icon) DestroyIcon(icon);
}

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

cListBox::~cListBox() {
  for (cItem* item : m_items) delete item;
  m_items.clear();
  delete m_header;
  m_header = nullptr;
}

std::uint32_t cListBox::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"MvList";
  return RegisterToolkitClass(windowClass);
}

std::uint32_t cListBox::GetStyle() const { return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) : 0; }

std::int32_t cListBox::LineHeight() const {
  return m_skin && m_skin->FontHeight > 0 ? m_skin->FontHeight : 16;
}

bool cListBox::HeaderVisible() const {
  cWindow* window = m_header ? m_header->GetWindow() : nullptr;
  return window && window->GetHandle() && IsWindowVisible(window->GetHandle());
}

std::int32_t cListBox::GetHeaderColumnCount() const {
  cWindow* window = m_header ? m_header->GetWindow() : nullptr;
  return window && window->GetHandle() ? m_header->GetColumnCount() : 0;
}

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
  g.hasHeader = header && header->GetHandle();
  if (g.hasHeader) g.headerTotalWidth = m_header->GetTotalWidth();
  return g;
}

cPoint cListBox::GetImageAreaSize() { return m_imageArea; }
cPoint cListBox::GetCellSize() { return m_cell; }

std::int32_t cListBox::GetColumnCount(std::int32_t mode) {
  cListGeometry g = GetGeometry();
  g.mode = mode;
  return ListColumnCount(g);
}

// --- coordinates ---

cPoint cListBox::ToContent(cPoint client) const {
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
    area.top = std::min(area.bottom, area.top + std::int32_t(header.bottom - header.top));
  }
}

void cListBox::Repaint() {
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}

void cListBox::RedrawItem(std::int64_t index) {
  if (!IsValid(index) || !m_handle) return;
  const cListGeometry g = GetGeometry();
  const cRect client = ContentToClient(ListItemRects(g, index, ListColumnCount(g)).cell);
  RECT r = GDI::ToRECT(client);
  InvalidateRect(m_handle, &r, TRUE);
}

// --- set-up and layout ---

void cListBox::SetViewStyle(std::uint32_t mode) {
  if (!m_handle) return;
  const std::uint32_t style = GetStyle();
  SetWindowLongW(m_handle, GWL_STYLE, LONG((style & ~kViewMask) | (mode & kViewMask)));
  if ((mode & kViewMask) == kListReport && (style & kShowHeader)) {
    cWindow* header = m_header ? m_header->GetWindow() : nullptr;
    if (!header || !header->GetHandle()) CreateHeader();
  }
  RecalcLayout();
  RecalcContentSize();
  Repaint();
}

void cListBox::CreateHeader() {
  if (!m_handle) return;
  if (!m_header && g_headerFactory) m_header = g_headerFactory();
  if (!m_header) return;
  cWindow* window = m_header->GetWindow();
  if (window && window->GetHandle()) return;
  RECT client = {};
  GetClientRect(m_handle, &client);
  if (!m_header->CreateWindowIn(this, cRect(0, 0, client.right, LineHeight() + 4))) return;
  RecalcContentSize();
}

void cListBox::SetItemLayout(cPoint imageSize, cPoint imageArea, cPoint cell) {
  m_configuredImageSize = m_imageSize = imageSize;
  m_configuredImageArea = m_imageArea = imageArea;
  m_configuredCell = m_cell = cell;
  RecalcContentSize();
  Repaint();
}

void cListBox::SetItemSize(cPoint imageSize) {
  m_imageSize = imageSize;
  const cPoint change{imageSize.x - m_configuredImageSize.x, imageSize.y - m_configuredImageSize.y};
  m_imageArea = cPoint{m_configuredImageArea.x + change.x, m_configuredImageArea.y + change.y};
  m_cell = cPoint{m_configuredCell.x + change.x, m_configuredCell.y + change.y};
  RecalcContentSize();
  Repaint();
}

void cListBox::RecalcLayout() {
  cScrollWnd::RecalcLayout();
  if (m_inLayout || !m_handle) return;
  m_inLayout = true;
  const std::uint32_t style = GetStyle();
  cWindow* header = m_header ? m_header->GetWindow() : nullptr;
  if ((style & kViewMask) == kListReport && (style & kShowHeader)) {
    if (!header || !header->GetHandle()) {
      m_inLayout = false;
      CreateHeader();
      m_inLayout = true;
      header = m_header ? m_header->GetWindow() : nullptr;
    } else if (!IsWindowVisible(header->GetHandle())) {
      header->Show(true);
    }
  } else if (header && header->GetHandle() && IsWindowVisible(header->GetHandle())) {
    header->Show(false);
  }
  RecalcContentSize();
  m_inLayout = false;
  Repaint();
}

void cListBox::RecalcContentSize() {
  if (!m_handle) return;
  const bool outer = m_inLayout;
  m_inLayout = true;
  for (int pass = 0; pass < 4; ++pass) {
    const cRect viewBefore = GetViewRect();
    const bool hBefore = GetOwnBar(0).GetHandle() != nullptr, vBefore = GetOwnBar(1).GetHandle() != nullptr;
    // The header follows the client less the own vertical bar.
    if (HeaderVisible()) {
      RECT client = {};
      GetClientRect(m_handle, &client);
      const int width = client.right - (vBefore && !m_linkedVertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
      MoveWindow(m_header->GetWindow()->GetHandle(), 0, 0, std::max(0, width), LineHeight() + 4, TRUE);
    }
    const cListGeometry g = GetGeometry();
    const std::int32_t columns = ListColumnCount(g);
    const std::int32_t headerColumns = GetHeaderColumnCount();
    const std::int32_t lastRight = headerColumns > 0 ? m_header->GetColumnRect(headerColumns - 1).right : 0;
    const cPoint size = ListContentSize(g, GetItemCount(), columns, GetSystemMetrics(SM_CXVSCROLL), headerColumns > 0,
                                        lastRight);
    const cRect content(0, 0, size.x, size.y);
    UpdateScrollArea(content, content, GetCellSize());
    const bool hAfter = GetOwnBar(0).GetHandle() != nullptr, vAfter = GetOwnBar(1).GetHandle() != nullptr;
    if (GetViewRect() == viewBefore && hAfter == hBefore && vAfter == vBefore) break;
  }
  m_inLayout = outer;
}

// --- creation and destruction ---

LResult cListBox::OnCreate(tagCREATESTRUCTW* create) {
  if (cScrollWnd::OnCreate(create) == -1) return -1;
  m_current = m_anchor = m_hot = -1;
  return 0;
}

void cListBox::OnAttach(std::uint32_t extraStyle) {
  wchar_t className[64] = {};
  ::GetClassNameW(m_handle, className, 64);
  if (lstrcmpiW(className, L"MvList") != 0) {
    const DWORD style = DWORD(GetWindowLongW(m_handle, GWL_STYLE));
    SetWindowLongW(m_handle, GWL_STYLE, LONG((style & 0xFFFF0000u) | 0x0100u));
  }
  cScrollWnd::OnAttach(extraStyle);
  const std::int32_t line = LineHeight();
  m_imageArea = m_cell = cPoint{16, line};
  m_reportAreaHeight = line + 2;
  m_reportRowHeight = line + 4;
  if (!m_renameBox.GetHandle() &&
      m_renameBox.CreateControl(0, u"", WS_POPUP | WS_BORDER | ES_AUTOHSCROLL, cRect(0, 0, 10, 10), this, 0, true)) {
    if (m_skin) m_renameBox.SetFont(m_skin->GetFont(Skin::FontNormal), false);
  }
  if (g_toolTipSource) {
    m_toolTip = g_toolTipSource();
  } else {
    cToolTip* shared = GetSharedToolTip();
    m_toolTip = shared ? shared->GetHandle() : nullptr;
  }
  if (m_toolTip) {
    TTTOOLINFOW tool = {};
    tool.cbSize = kToolInfoSize;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_handle;
    tool.uId = 0;
    tool.rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    tool.hinst = GetToolkitInstance();
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(m_toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  RecalcLayout();
}

void cListBox::DeleteItem(cItem* item) { delete item; }

void cListBox::OnDestroy() {
  for (cItem* item : m_items) DeleteItem(item);
  m_items.clear();
  m_current = m_anchor = m_hot = -1;
  if (m_header && m_header->GetWindow()) m_header->GetWindow()->Destroy();
  m_renameBox.Destroy();
  cScrollWnd::OnDestroy();
}

void cListBox::OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) {
  if (which == GWL_STYLE && styles && LOWORD(styles->styleOld) != LOWORD(styles->styleNew)) RecalcLayout();
  cScrollWnd::OnStyleChanged(which, styles);
}

std::uint32_t cListBox::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void cListBox::OnSize(std::uint32_t type, int width, int height) {
  RecalcContentSize();
  cScrollWnd::OnSize(type, width, height);
  ComputePlacement(m_placement, false);
  RecalcLayout();
  if (m_header && m_header->GetWindow() && m_header->GetWindow()->GetHandle()) RecalcLayout();
}

// --- notifications ---

LResult cListBox::Notify(std::uint32_t code, std::int64_t index, bool activate, std::int32_t value) {
  cWindow* target = m_notifyTarget ? m_notifyTarget : GetParentObject();
  if (!target || !target->GetHandle() || !m_handle) return 0;
  cNotify record;
  record.window = m_handle;
  record.id = std::uintptr_t(std::intptr_t(GetDlgCtrlID(m_handle)));
  record.code = code;
  record.index = index;
  record.item = GetItem(index);
  if (code == kNotifyActivate) {
    record.activate = activate ? 1 : 0;
    record.value = value;
  }
  if (code == kNotifyDrop) record.item = nullptr;
  return SendMessageW(target->GetHandle(), WM_NOTIFY, WPARAM(record.id), reinterpret_cast<LPARAM>(&record));
}

LResult cListBox::NotifyItem(std::int64_t index, bool activate, std::int32_t value) {
  return Notify(kNotifyActivate, index, activate, value);
}

// --- items ---

const Container::cWideString& cListBox::GetItemText(std::int64_t index) {
  static const Container::cWideString kEmpty;
  cItem* item = GetItem(index);
  if (!item) return kEmpty;
  if (item->textId > 0) GetUITextPlain(item->textId, item->text);
  return item->text;
}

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
  GetUITextPlain(textId, item->text);
  m_items.push_back(item);
  m_hot = -1;
  return item;
}

cListBox::cItem* cListBox::InsertItem(std::int64_t index, const char16_t* text) {
  if (index < 0 || index > GetItemCount()) return nullptr;
  cItem* item = new cItem;
  item->text = text;
  m_items.insert(m_items.begin() + index, item);
  m_hot = -1;
  RecalcContentSize();
  Repaint();
  return item;
}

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
  std::vector<cItem*> kept;
  for (std::int64_t i = 0; i < GetItemCount(); ++i) {
    cItem* item = m_items[std::size_t(i)];
    if (item->state & kSelected) {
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
  for (cItem* item : m_items) DeleteItem(item);
  m_items.clear();
  m_current = m_anchor = m_hot = -1;
  RecalcContentSize();
  Repaint();
}

void cListBox::MoveSelectedItemsTo(std::int64_t target) {
  m_current = MoveTakenTo(m_items, target, IsValid(m_current) ? m_current : -1,
                          [](cItem* item) { return (item->state & kSelected) != 0; });
  Repaint();
}

// --- queries ---

std::int64_t cListBox::FindItemByText(const char16_t* text, bool exact) {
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
  return !RectIsEmpty(meet);
}

std::int64_t cListBox::GetSelectedCount() const {
  std::int64_t count = 0;
  for (const cItem* item : m_items) count += (item->state & kSelected) ? 1 : 0;
  return count;
}

std::int64_t cListBox::GetNextSelected(std::int64_t index) const {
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
                              const Container::cWideString& text = GetItemText(i);
                              return std::pair<const char16_t*, std::int64_t>{text.c_str(),
                                                                              std::int64_t(text.GetLength())};
                            });
}

// --- selection ---

void cListBox::SetSelected(std::int64_t index, bool on) {
  cItem* item = GetItem(index);
  if (!item || ((item->state & kSelected) != 0) == on) return;
  item->state = on ? (item->state | kSelected) : (item->state & ~kSelected);
  if (m_redrawBatch) m_redrawBatch->push_back(index);
  else RedrawItem(index);
}

cListBox::cRedrawBatch::cRedrawBatch(cListBox& list) : m_list(list) {
  if (!list.m_redrawBatch) list.m_redrawBatch = &m_changed;
}

cListBox::cRedrawBatch::~cRedrawBatch() {
  if (m_list.m_redrawBatch != &m_changed) return;
  m_list.m_redrawBatch = nullptr;
  if (m_changed.empty() || !m_list.m_handle) return;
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
  if (n == 0) return;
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
    const bool meets = Overlaps(ListItemRects(g, i, columns).imageArea, rect);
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
  const std::int32_t x = EnsureVisibleAxis(item.left, item.right, visible.left, visible.right);
  const std::int32_t y = EnsureVisibleAxis(item.top, item.bottom, visible.top, visible.bottom);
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

int cListBox::CompareColumnText(cItem* a, cItem* b, std::int64_t column) {
  auto textOf = [column](cItem* item) -> const char16_t* {
    if (column <= 0) return item->text.c_str();
    if (column - 1 >= std::int64_t(item->columnTexts.size())) return nullptr;
    const Container::cWideString* text = item->columnTexts[std::size_t(column - 1)];
    return text ? text->c_str() : nullptr;
  };
  return CompareOptionalTexts(textOf(a), textOf(b));
}

void cListBox::SortItems(std::int64_t column, bool descending, CompareFunction compare, std::int64_t context) {
  cWindow* headerWindow = m_header ? m_header->GetWindow() : nullptr;
  if (headerWindow && headerWindow->GetHandle()) {
    const std::int32_t headerColumns = m_header->GetColumnCount();
    if (column >= 0 && column < headerColumns) {
      m_header->SetSortColumn(column);
      m_header->SetSortArrow(std::int32_t(column), descending ? 2 : 1);
    } else {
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
  const bool descending = column == m_sortColumn ? arrow == 1 : arrow == 2;
  SortByColumn(column, descending);
}

// --- commands and notifications ---

bool cListBox::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (sender && sender == &m_renameBox) {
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

void cListBox::GetToolTipText(void* toolTipRecord) {
  auto* info = static_cast<NMTTDISPINFOW*>(toolTipRecord);
  if (!info || !m_handle) return;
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
  const std::size_t length = std::min<std::size_t>(std::size_t(text.GetLength()), 79);
  std::copy(text.c_str(), text.c_str() + length, reinterpret_cast<char16_t*>(info->szText));
  info->szText[length] = 0;
}

// --- painting ---

bool cListBox::OnPaint() {
  GDI::cPaintDC paint(this);
  if (!paint.hdc) return true;
  const cRect view = GetViewRect();
  cRect clip = Offset(GDI::FromRECT(paint.GetPaintStruct().rcPaint), cPoint{-view.left, -view.top});
  RectIntersectInPlace(clip, cRect(0, 0, view.Width(), view.Height()));
  if (IsEmptyRect(clip)) return true;
  GDI::cPictureDC dc;
  if (!dc.Create(SIZE{view.Width(), view.Height()})) return true;
  const std::uint32_t style = GetStyle();
  const cRect whole(0, 0, view.Width(), view.Height());
  cWindow* parent = GetParentObject();
  bool painted = false;
  if (parentPaintsBackground && parent) {
    painted = parent->DrawChildBackground(&dc, this);
    if (painted) {
      GdiFlush();
      dc.picture.SetOpaque();
    }
  }
  if (!painted && m_skin) m_skin->DrawListBackground(dc, whole, style, 0, GetFocus() == m_handle);

  PrepareDC(&dc, true);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ oldFont = font ? SelectObject(dc.hdc, font) : nullptr;
  SetBkMode(dc.hdc, TRANSPARENT);
  SetTextColor(dc.hdc, GDI::ToColorRef(SkinColor(m_skin, Skin::WindowTextColor)));
  SetStretchBltMode(dc.hdc, HALFTONE);

  // Content to picture pixels: the list shows its content 1:1 from the shown position.
  const cRect visible = GetVisibleLogicalRect();
  m_paintOrigin = cPoint{visible.left, visible.top};
  const cRect contentClip = Offset(clip, m_paintOrigin);
  const cListGeometry g = GetGeometry();
  const std::int32_t columns = ListColumnCount(g);
  std::int64_t first = 0, last = GetItemCount();
  ListRowRange(g, columns, GetItemCount(), contentClip.top, contentClip.bottom, first, last);
  cWindow* owner = m_notifyTarget ? m_notifyTarget : parent;
  for (std::int64_t i = first; i < last; ++i) {
    const cItemRects rects = ListItemRects(g, i, columns);
    const cRect& cell = rects.cell;
    if (cell.right <= contentClip.left || contentClip.right <= cell.left || cell.bottom <= contentClip.top ||
        contentClip.bottom <= cell.top) {
      continue;
    }
    if ((style & kOwnerDraw) && owner && owner->GetHandle()) {
      cDrawNotify record;
      record.window = m_handle;
      record.id = std::uintptr_t(std::intptr_t(GetDlgCtrlID(m_handle)));
      record.code = kNotifyOwnerDraw;
      record.index = i;
      record.dc = &dc;
      record.paint = &paint.GetPaintStruct();
      record.item = m_items[std::size_t(i)];
      record.rects = rects;
      SendMessageW(owner->GetHandle(), WM_NOTIFY, WPARAM(record.id), reinterpret_cast<LPARAM>(&record));
    } else {
      DrawItem(dc, i, m_items[std::size_t(i)], rects);
    }
  }
  if (m_skin && m_drag.active) {
    GdiFlush();
    if (m_drag.value == kDragItems && GetItemCount() > 0) {
      const std::int64_t target = IsValid(m_dropTarget) ? m_dropTarget : GetItemCount() - 1;
      m_skin->DrawListInsertMark(dc, ListItemRects(g, target, columns).cell, !IsValid(m_dropTarget),
                                 (style & kHorizontalInsertMark) ? 1 : 0, g.mode == kListReport);
    } else if (m_drag.value == kDragBand) {
      cRect band(std::min(m_drag.start.x, m_drag.current.x), std::min(m_drag.start.y, m_drag.current.y),
                 std::max(m_drag.start.x, m_drag.current.x) + 1, std::max(m_drag.start.y, m_drag.current.y) + 1);
      m_skin->DrawListRubberBand(dc, band);
    }
  }
  RestoreDC(&dc);
  if (oldFont) SelectObject(dc.hdc, oldFont);
  if (m_skin) {
    m_skin->DrawListFocus(dc, whole, style, std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE)),
                          GetFocus() == m_handle);
  }
  GdiFlush();
  BitBlt(paint.hdc, view.left + clip.left, view.top + clip.top, clip.Width(), clip.Height(), dc.hdc, clip.left,
         clip.top, SRCCOPY);
  return true;
}

void cListBox::DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) {
  if (!item) return;
  const std::uint32_t style = GetStyle();
  if (((pictureList || largeImageList) && item->imageIndex == -1) ||
      (!item->picture && thumbnailList && item->thumbnailIndex == -1)) {
    Notify(kNotifyNeedImage, index);
  }
  bool selected = (item->state & kSelected) != 0;
  if (m_drag.active && m_drag.value == kDragBand) {
    const cRect band(std::min(m_drag.start.x, m_drag.current.x), std::min(m_drag.start.y, m_drag.current.y),
                     std::max(m_drag.start.x, m_drag.current.x), std::max(m_drag.start.y, m_drag.current.y));
    if (Overlaps(rects.imageArea, band)) selected = IsKeyDown(VK_CONTROL) ? !selected : true;
  }
  if (m_skin && (selected || index == m_hot || index == m_current)) {
    GdiFlush();
    Painter::cCanvas canvas(dc.picture);
    m_skin->DrawListItem(canvas, Offset(rects.cell, cPoint{-m_paintOrigin.x, -m_paintOrigin.y}), selected,
                         index == m_current);
  }
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
  DrawItemText(dc, index, item, rects, selected);
  SetBkMode(dc.hdc, oldMode);
  if (m_skin && (style & kCheckBoxes)) {
    GdiFlush();
    Painter::cCanvas canvas(dc.picture);
    cRect check = Offset(rects.check, cPoint{-m_paintOrigin.x, -m_paintOrigin.y});
    m_skin->DrawCheckBox(canvas, check, 0, (item->state & kChecked) != 0);
  }
}

void cListBox::DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects,
                            bool selected) {
  const COLORREF oldColor = SetTextColor(
      dc.hdc, GDI::ToColorRef(SkinColor(m_skin, selected ? Skin::SelectedTextColor : Skin::WindowTextColor)));
  const Container::cWideString& text = GetItemText(index);
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  if (mode == kListThumbnails || mode == kListIcons) {
    DrawItemImage(dc, index, item, rects.image);
    if (!text.IsEmpty()) {
      const UINT format = m_textLines > 1 ? DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_END_ELLIPSIS
                                          : DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
      DrawText16(dc.hdc, text.c_str(), rects.text, format);
    }
  } else if (mode == kListList) {
    if (smallImageList && item->imageIndex >= 0 && item->imageIndex < ImageList_GetImageCount(smallImageList)) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(smallImageList, &cx, &cy);
      const cRect& r = rects.image;
      ImageList_Draw(smallImageList, int(item->imageIndex), dc.hdc, r.left + (r.Width() - cx) / 2,
                     r.top + (r.Height() - cy) / 2, ILD_TRANSPARENT | ((item->state & kDimmed) ? ILD_BLEND25 : 0));
    }
    DrawText16(dc.hdc, text.c_str(), rects.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  } else {
    DrawItemImage(dc, index, item, rects.image);
    const std::int32_t columns = GetHeaderColumnCount();
    if (columns >= 2) {
      for (std::int32_t c = 0; c < columns; ++c) {
        const cRect column = m_header->GetColumnRect(c);
        const cRect r(c == 0 ? rects.text.left : column.left + 2, rects.text.top, column.right - 2, rects.text.bottom);
        const char16_t* columnText = nullptr;
        if (c == 0) columnText = text.c_str();
        else if (std::size_t(c - 1) < item->columnTexts.size() && item->columnTexts[std::size_t(c - 1)])
          columnText = item->columnTexts[std::size_t(c - 1)]->c_str();
        if (IsEmptyRect(r) || !columnText) continue;
        const std::int32_t alignment = m_header->GetColumnAlignment(c) & 3;
        const UINT align = alignment == 1 ? DT_CENTER : (alignment == 2 ? DT_RIGHT : DT_LEFT);
        DrawText16(dc.hdc, columnText, r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    } else {
      DrawText16(dc.hdc, text.c_str(), rects.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  SetTextColor(dc.hdc, oldColor);
}

void cListBox::DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& r) {
  if (!item) return;
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  const cPoint toDevice{-m_paintOrigin.x, -m_paintOrigin.y};
  auto tinted = [&](const Painter::cPicture* source, Painter::cPicture& copy) -> const Painter::cPicture* {
    if (!tintImages || !source) return source;
    if (!copy.CreateCopy(*source)) return source;
    Skin::TintPicture(copy, SkinColor(m_skin, (item->state & kSelected) ? Skin::SelectedTextColor : Skin::WindowTextColor));
    return &copy;
  };
  auto drawImageList = [&](_IMAGELIST* list) {
    if (!list || item->imageIndex < 0 || item->imageIndex >= ImageList_GetImageCount(list)) return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    ImageList_Draw(list, int(item->imageIndex), dc.hdc, r.left + (r.Width() - cx) / 2, r.top + (r.Height() - cy) / 2,
                   ILD_TRANSPARENT | ((item->state & kDimmed) ? ILD_BLEND25 : 0));
  };
  auto pictureAt = [](std::vector<Painter::cPicture*>* list, std::int64_t i) -> Painter::cPicture* {
    return list && i >= 0 && i < std::int64_t(list->size()) ? (*list)[std::size_t(i)] : nullptr;
  };
  auto usable = [](const Painter::cPicture* p) { return p && p->pixels && p->width > 0 && p->height > 0; };

  // 1. The item's own icon.
  if (item->icon) {
    DrawIcon(dc.hdc, r.left, r.top, item->icon);
    return;
  }
  // 2. A glyph: the UI text of the image index.
  if ((item->state & kGlyph) && mode != kListReport) {
    DrawText16(dc.hdc, GetUITextOrEmpty(std::int32_t(item->imageIndex)), r,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  GdiFlush();
  // 3. Report view.
  if (mode == kListReport) {
    if (!pictureList && !iconSet) {
      drawImageList(smallImageList);
      return;
    }
    const Painter::cPicture* source = nullptr;
    if (iconSet) {
      if (cIconInfo* info = iconSet->Find(item->textId)) source = info->FindNearestSize(LineHeight(), LineHeight());
    }
    if (!source) source = pictureAt(pictureList, item->imageIndex);
    if (!usable(source)) return;
    Painter::cPicture copy;
    source = tinted(source, copy);
    Painter::cCanvas canvas(dc.picture);
    canvas.DrawPictureScaled(Offset(r, toDevice), *source, cRect(0, 0, source->width, source->height), true);
    return;
  }
  // 4. Thumbnails with a picture.
  if (mode == kListThumbnails && (item->state & kHasPicture)) {
    const Painter::cPicture* source = item->picture;
    if (!source && thumbnailList) source = pictureAt(thumbnailList, item->thumbnailIndex);
    if (!source && !thumbnailList && item->thumbnailIndex == -1) {
      source = reinterpret_cast<const Painter::cPicture*>(Notify(kNotifyNeedPicture, index));
      GdiFlush();
    }
    if (usable(source)) {
      const cRect fitted = Offset(FitPicture(r, source->width, source->height), toDevice);
      dc.picture.StretchFrom(fitted, *source, cRect(0, 0, source->width, source->height), 1);
      return;
    }
  }
  // 5. Grids: the icon set or the picture list.
  const Painter::cPicture* source = nullptr;
  if (iconSet) {
    if (cIconInfo* info = iconSet->Find(item->textId)) source = info->GetPictureForSize(m_imageSize.x, m_imageSize.y);
  }
  if (!source) source = pictureAt(pictureList, item->imageIndex);
  if (usable(source)) {
    Painter::cPicture copy;
    source = tinted(source, copy);
    const cRect fitted = Offset(FitPicture(r, source->width, source->height), toDevice);
    const cRect all(0, 0, source->width, source->height);
    if (source->format & 0x10000) {
      Painter::cCanvas canvas(dc.picture);
      canvas.DrawPictureScaled(fitted, *source, all, true);
    } else {
      dc.picture.StretchFrom(fitted, *source, all, 1);
    }
    return;
  }
  // 6. The image lists.
  if (largeImageList && item->imageIndex >= 0 && item->imageIndex < ImageList_GetImageCount(largeImageList)) {
    if (m_imageSize.y < 32) drawImageList(smallImageList);
    else drawImageList(largeImageList);
  }
}

// --- scrolling and focus ---

void cListBox::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnHScroll(code, position, bar);
  if (m_header && m_header->GetWindow() && m_header->GetWindow()->GetHandle()) {
    m_header->SetOffset(GetScrollPosition().x);
    InvalidateRect(m_header->GetWindow()->GetHandle(), nullptr, TRUE);
  }
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
}

void cListBox::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cScrollWnd::OnVScroll(code, position, bar);
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
}

void cListBox::OnSetFocus(cWindow* previous) {
  cScrollWnd::OnSetFocus(previous);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void cListBox::OnKillFocus(cWindow* next) {
  cScrollWnd::OnKillFocus(next);
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// --- keyboard ---

bool cListBox::PreTranslateMessage(tagMSG* message) {
  if (!message || message->message != WM_KEYDOWN || message->hwnd != m_handle) return false;
  const bool ctrl = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT), alt = IsKeyDown(VK_MENU);
  const WPARAM key = message->wParam;
  if (editKeys) {
    const bool ctrlKey = ctrl && !shift && !alt &&
                         (key == VK_INSERT || key == 'A' || key == 'C' || key == 'V' || key == 'X' || key == 'Y' ||
                          key == 'Z');
    const bool shiftKey = shift && !ctrl && !alt && (key == VK_INSERT || key == VK_DELETE);
    if (ctrlKey || shiftKey) {
      TranslateMessage(message);
      DispatchMessageW(message);
      return true;
    }
    if (ctrl || alt) return false;
  }
  if (GetStyle() & WS_POPUP) {
    TranslateMessage(message);
    DispatchMessageW(message);
    return true;
  }
  return false;
}

void cListBox::ZoomStep(std::int32_t delta) {
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  if (mode != kListThumbnails && mode != kListIcons) return;
  const std::int32_t height = ListZoomHeight(m_imageSize.y, delta);
  if (height < 0 || m_configuredImageSize.y <= 0) return;
  SetItemSize(cPoint{std::int32_t(std::int64_t(height) * m_configuredImageSize.x / m_configuredImageSize.y), height});
}

void cListBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  cRedrawBatch batch(*this);
  const cPoint cell = GetCellSize();
  const bool ctrl = IsKeyDown(VK_CONTROL);
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (IsValid(m_current)) NotifyItem(m_current, true, std::int32_t(key));
      return;
    case VK_ESCAPE:
      if (m_drag.active) CancelDrag();
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      m_typeAhead.Empty();
      const std::int64_t n = GetItemCount();
      if (n == 0) return;
      const std::uint32_t style = GetStyle();
      const std::int32_t mode = std::int32_t(style & kViewMask);
      RECT client = {};
      GetClientRect(m_handle, &client);
      const std::int32_t page = cell.y > 0 ? client.bottom / cell.y : 0;
      const std::int64_t c = IsValid(m_current) ? m_current : -1;
      const std::int64_t next = ListNavigate(key, c, n, GetColumnCount(mode), page, mode == kListReport);
      if (next == c || !IsValid(next)) return;
      RedrawItem(m_current);
      m_current = next;
      const bool shift = IsKeyDown(VK_SHIFT);
      if ((style & kNoRange) || !shift) {
        m_anchor = next;
        if (ctrl) {
          RedrawItem(next);
        } else {
          for (std::int64_t i = 0; i < n; ++i) SetSelected(i, i == next);
          Notify(kNotifySelection, next);
        }
      } else if (IsValid(m_anchor)) {
        SelectRange(m_anchor, next, ctrl);
        Notify(kNotifySelection, -1);
      } else {
        if (!ctrl) {
          for (std::int64_t i = 0; i < n; ++i) SetSelected(i, false);
        }
        SetSelected(next, true);
        Notify(kNotifySelection, next);
      }
      EnsureVisible(next);
      Notify(kNotifyCurrent, next);
      return;
    }
    case VK_DELETE:
      Notify(kNotifyDelete, IsValid(m_current) ? m_current : -1);
      return;
    case 'A':
      if (!ctrl) break;
      m_typeAhead.Empty();
      SelectAllAndNotify();
      return;
    case VK_F2:
      BeginRename(nullptr);
      return;
    case VK_OEM_PLUS:
      if (ctrl) ZoomStep(1);
      return;
    case VK_OEM_MINUS:
      if (ctrl) ZoomStep(-1);
      return;
    default:
      cWindow::OnKeyDown(key, repeat, flags);
      return;
  }
  cScrollWnd::OnKeyDown(key, repeat, flags);
}

void cListBox::OnChar(std::uint32_t character, std::uint32_t, std::uint32_t) {
  cRedrawBatch batch(*this);
  if (character == 8) {
    if (!m_typeAhead.IsEmpty()) m_typeAhead.SetLength(m_typeAhead.GetLength() - 1);
  } else {
    if (m_typeAhead.IsEmpty() && m_handle) SetTimer(m_handle, kTypeAheadTimer, 1000, nullptr);
    m_typeAhead += char16_t(character);
  }
  if (m_typeAhead.IsEmpty()) return;
  const std::int64_t found = FindItemByPrefix(m_typeAhead);
  if (!IsValid(found)) return;
  for (std::int64_t i = 0; i < GetItemCount(); ++i) SetSelected(i, i == found);
  Notify(kNotifySelection, found);
  m_current = m_anchor = found;
  EnsureVisible(found);
  Repaint();
  Notify(kNotifyCurrent, found);
  if (GetStyle() & kActivateOnClick) NotifyItem(found, false, std::int32_t(character));
}

bool cListBox::OnTimer(std::uint32_t id, LParam lParam) {
  if (id == kAutoScrollTimer || id == kAnimateTimer) return cScrollWnd::OnTimer(id, lParam);
  if (id == kHoverTimer) {
    RECT client = {};
    GetClientRect(m_handle, &client);
    const cPoint cursor = GetCursorClientPos();
    if (!GDI::FromRECT(client).Contains(cursor.x, cursor.y)) {
      if (IsValid(m_hot)) RedrawItem(m_hot);
      m_hot = -1;
      if (hoverTimerId) KillTimer(m_handle, hoverTimerId);
      hoverTimerId = 0;
    }
    return true;
  }
  if (id == kTypeAheadTimer) {
    m_typeAhead.Empty();
    KillTimer(m_handle, kTypeAheadTimer);
    return true;
  }
  cWindow::OnTimer(id, lParam);
  return true;
}

// --- mouse ---

void cListBox::EndDrag(cPoint point) {
  m_drag.active = 0;
  m_drag.current = point;
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  if (m_handle) KillTimer(m_handle, kAutoScrollTimer);
}

void cListBox::CancelDrag() {
  m_drag.active = 0;
  m_drag.current = GetCursorClientPos();
  if (m_handle && GetCapture() == m_handle) ReleaseCapture();
  Repaint();
}

void cListBox::BeginHoverTracking() {
  BeginMouseDragWithValue(m_drag, ToContent(GetCursorClientPos()), kDragHover);
}

void cListBox::ButtonDown(std::uint32_t keys, tagPOINT* point, bool right) {
  cRedrawBatch batch(*this);
  const cPoint content = ToContent(PointOf(point));
  RedrawItem(m_current);
  if (m_renameBox.GetHandle() && IsWindowVisible(m_renameBox.GetHandle())) ShowWindow(m_renameBox.GetHandle(), SW_HIDE);
  SetFocus();
  // A press always starts afresh: a pending click of an earlier press that turned into
  // a drag never resolves on this one's release.
  m_pendingClick = false;
  const std::int64_t i = ItemFromPoint(content);
  const std::uint32_t style = GetStyle();
  const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  if (IsValid(i)) {
    cItem* item = m_items[std::size_t(i)];
    if (!right && (style & kCheckBoxes)) {
      cItemRects rects;
      GetItemRect(i, rects);
      if (rects.check.Contains(content.x, content.y)) {
        item->state ^= kChecked;
        Repaint();
        Notify(kNotifyChecked, i);
        return;
      }
    }
    if (!right && (style & kHoverTracking)) {
      BeginHoverTracking();
      RedrawItem(m_current);
      return;
    }
    const std::int64_t previous = right ? i : m_current;
    m_anchor = m_current = i;
    Notify(kNotifyCurrent, i);
    if (!right && (style & kActivateOnClick)) NotifyItem(i, false, 0);
    if (!shift && (item->state & kSelected)) {
      m_pendingClick = true;
    } else {
      if (style & kNoRange) SelectItem(i, false, ctrl);
      else if (shift && IsValid(previous)) ExtendSelection(previous, i, ctrl);
      else SelectItem(i, shift, ctrl);
      Repaint();
    }
    if ((style & kActivateOnClick) && (item->state & kSelected) && !m_pendingClick) {
      if (!right) {
        SelectItem(i, shift, ctrl);
        if (IsValid(m_hot)) {
          SetCurrentItem(m_hot);
          NotifyItem(m_current, true, 1);
        }
      } else {
        NotifyItem(m_current, true, 2);
      }
    } else {
      BeginMouseDragWithValue(m_drag, content, kDragPressed);
      if (!right) StartAutoScroll();
    }
  } else {
    if (!shift && !ctrl) ClearSelectionAndNotify();
    if (!(style & kNoRange)) {
      BeginMouseDragWithValue(m_drag, content, kDragBand);
      if (!right) StartAutoScroll();
    }
  }
  RedrawItem(m_current);
}

void cListBox::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (m_panning) {
    cScrollWnd::OnLButtonDown(keys, point);
    return;
  }
  ButtonDown(keys, point, false);
}

void cListBox::OnRButtonDown(std::uint32_t keys, tagPOINT* point) { ButtonDown(keys, point, true); }

void cListBox::HotTrack(cPoint content) {
  const std::int64_t found = ItemFromPoint(content);
  const std::int64_t hot = IsValid(found) ? found : -1;
  if (hot == m_hot) return;
  const std::int64_t old = m_hot;
  m_hot = hot;
  RedrawItem(old);
  if (IsValid(hot)) {
    if (m_toolTip) SendMessageW(m_toolTip, TTM_POP, 0, 0);
    RedrawItem(hot);
    if (m_handle) UpdateWindow(m_handle);
  }
}

void cListBox::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (m_panning) {
    cScrollWnd::OnMouseMove(keys, point);
    return;
  }
  const cPoint client = PointOf(point);
  const cPoint content = ToContent(client);
  if (!m_drag.active) {
    HotTrack(content);
    if (!m_leaveTracking) {
      TrackMouseLeave();
      m_leaveTracking = true;
    }
    return;
  }
  cScrollWnd::OnMouseMove(keys, point);
  switch (m_drag.value) {
    case kDragBand:
      Repaint();
      break;
    case kDragPressed: {
      const double dx = double(content.x) - m_drag.start.x, dy = double(content.y) - m_drag.start.y;
      if (std::int64_t(std::sqrt(dx * dx + dy * dy)) > 4) {
        // A drag resolves the press: the selection stays as it was.
        m_pendingClick = false;
        Notify(m_drag.mode == 1 ? kNotifyBeginDragMode1 : kNotifyBeginDrag, m_current);
        if (GetStyle() & kItemDrag) {
          m_drag.value = kDragItems;
          m_dropTarget = ItemFromPoint(content);
          Repaint();
        } else {
          m_drag.value = kDragNone;
          EndDrag(content);
        }
      }
      break;
    }
    case kDragItems: {
      const std::int64_t target = ItemFromPoint(content);
      if (target != m_dropTarget) {
        m_dropTarget = target;
        Repaint();
      }
      break;
    }
    case kDragHover: {
      RECT r = {};
      GetClientRect(m_handle, &r);
      if (GDI::FromRECT(r).Contains(client.x, client.y)) HotTrack(content);
      break;
    }
    default:
      break;
  }
  if (!(content == m_drag.current)) m_drag.moved |= 1;
  m_drag.current = content;
}

void cListBox::OnMouseLeave() {
  if (IsValid(m_hot)) RedrawItem(m_hot);
  m_hot = -1;
  m_leaveTracking = false;
}

void cListBox::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  cRedrawBatch batch(*this);
  const cPoint content = ToContent(PointOf(point));
  if (!m_drag.active) {
    cScrollWnd::OnLButtonUp(keys, point);
    return;
  }
  const std::int32_t kind = m_drag.value;
  EndDrag(content);
  const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  switch (kind) {
    case kDragBand: {
      const cRect band(std::min(m_drag.start.x, content.x), std::min(m_drag.start.y, content.y),
                       std::max(m_drag.start.x, content.x), std::max(m_drag.start.y, content.y));
      SelectItemsInRect(band, shift, ctrl);
      Notify(kNotifySelection, -1);
      Repaint();
      break;
    }
    case kDragPressed:
      if (!m_pendingClick) break;
      m_pendingClick = false;
      if (ctrl) {
        DeselectItem(m_current);
      } else {
        for (std::int64_t i = 0; i < GetItemCount(); ++i) SetSelected(i, i == m_current);
        Notify(kNotifySelection, m_current);
      }
      break;
    case kDragItems:
      Notify(kNotifyDrop, m_dropTarget);
      Repaint();
      break;
    case kDragHover:
      if (IsValid(m_hot)) {
        SetCurrentItem(m_hot);
        NotifyItem(m_current, true, 1);
      }
      break;
    default:
      break;
  }
}

void cListBox::OnRButtonUp(std::uint32_t keys, tagPOINT* point) {
  const cPoint content = ToContent(PointOf(point));
  if (m_drag.active) {
    const std::int32_t kind = m_drag.value;
    EndDrag(content);
    if (kind == kDragBand) {
      const cRect band(std::min(m_drag.start.x, content.x), std::min(m_drag.start.y, content.y),
                       std::max(m_drag.start.x, content.x), std::max(m_drag.start.y, content.y));
      SelectItemsInRect(band, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
      Notify(kNotifySelection, -1);
      Repaint();
    } else if (kind == kDragPressed && m_pendingClick) {
      m_pendingClick = false;
      if (keys & MK_CONTROL) DeselectItem(m_current);
    }
  }
  cScrollWnd::OnRButtonUp(keys, point);
}

void cListBox::OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) {
  const cPoint content = ToContent(PointOf(point));
  RedrawItem(m_current);
  const std::int64_t i = ItemFromPoint(content);
  m_current = m_anchor = i;
  if (IsValid(i)) {
    RedrawItem(i);
    if (GetStyle() & kActivateOnClick) Notify(kNotifyDoubleClick, i);
    else NotifyItem(i, true, 1);
  } else {
    Notify(kNotifySelection, -1);
  }
}

bool cListBox::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  if (!(keys & MK_CONTROL)) return cScrollWnd::OnMouseWheel(keys, delta, point);
  ZoomStep(std::int16_t(delta));
  return true;
}

// --- renaming ---

void cListBox::BeginRename(const char16_t* fallback) {
  cItemRects rects;
  if (!GetItemRect(m_current, rects) || !m_renameBox.GetHandle()) return;
  cPlacement placement;
  ComputePlacement(placement, true);
  cRect r = PlacementToClient(placement, rects.text);
  r = cRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
  if ((GetStyle() & kViewMask) == kListReport && GetHeaderColumnCount() > 0) r.right = m_header->GetColumnRect(0).Width();
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(m_handle, nullptr, corners, 2);
  const cRect screen(corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1);
  const Container::cWideString& text = GetItemText(m_current);
  const char16_t* shown = text.IsEmpty() && fallback ? fallback : text.c_str();
  m_settingRenameText = true;
  SetWindowTextW(m_renameBox.GetHandle(), reinterpret_cast<LPCWSTR>(shown));
  m_settingRenameText = false;
  MoveWindow(m_renameBox.GetHandle(), screen.left, screen.top, screen.Width(), screen.Height(), FALSE);
  SendMessageW(m_renameBox.GetHandle(), EM_SETSEL, 0, -1);
  ShowWindow(m_renameBox.GetHandle(), SW_SHOW);
  ::SetFocus(m_renameBox.GetHandle());
}

}  // namespace Window
