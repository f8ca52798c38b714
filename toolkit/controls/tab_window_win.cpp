/*
 * Keeps a list of heap-allocated tabs and turns it into a strip that can be painted, scrolled,
 * clicked and reordered. Positions come from Geometry, which measures the captions, derives the
 * widths and divides the client area between tabs and buttons, so hit tests, scrolling and
 * painting work from the same figures. A mouse press records its kind in m_interaction and may
 * take the capture, a move can turn it into a drag, and the release acts on it and clears it.
 * Inserting, moving and deleting tabs also shift the current and hot indices, where -1 stands for
 * no tab.
 */
#include <windows.h>

#include <algorithm>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/ui_text.h"

namespace Window {

// Tablet mode (frame_wnd_win.cpp).
bool GetLargeRowsMode();

cTabWindow::cTabWindow() = default;

cTabWindow::~cTabWindow() {
  for (cItem* item : m_tabs) delete item;
}

// Gives null for an index outside the list, -1 included, so callers can pass m_current without
// checking it first.
cTabWindow::cItem* cTabWindow::GetItem(std::int32_t index) const {
  return index >= 0 && index < GetTabCount() ? m_tabs[std::size_t(index)] : nullptr;
}

// Measuring and painting both take the caption from here, so a tab's width matches the text drawn
// in it. An index without a tab gives an empty string.
Container::cWideString cTabWindow::GetShownCaption(std::int32_t index) const {
  const cItem* item = GetItem(index);
  if (!item) return {};
  Container::cWideString caption = item->caption;
  // A tab takes no access key: its label shows without one.
  if (item->textId >= 1) GetUITextPlain(item->textId, caption);
  return ShownTabCaption(caption);
}

cTabMetrics cTabWindow::Metrics() const {
  cTabMetrics m;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  m.fontHeight = skin ? skin->FontHeight : 0;
  // The margins triple only when the option is set and large rows mode is on: a marginX of 4 then
  // becomes 12.
  const bool large = (options & kTabLargeRowMargins) && GetLargeRowsMode();
  m.marginX = large ? marginX * 3 : marginX;
  m.marginY = large ? marginY * 3 : marginY;
  m.imageSize = imageSize;
  return m;
}

// Gives one entry per tab in list order. Widths keeps that order, and TabRectIn depends on it to
// find a tab's entry by index.
std::vector<cTabWidthInput> cTabWindow::WidthInputs() {
  std::vector<cTabWidthInput> inputs;
  // Without a window this is the screen's DC, so captions can still be measured before the control
  // is created.
  HDC dc = GetDC(m_handle);
  // The window's own font comes first and the skin's normal font second. OnPaint chooses in the
  // same order; a difference between the two would make captions miss their measured width.
  HFONT font = m_handle ? reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0)) : nullptr;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (!font && skin) font = skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = dc && font ? SelectObject(dc, font) : nullptr;
  for (std::int32_t i = 0; i < GetTabCount(); ++i) {
    const cItem* item = m_tabs[std::size_t(i)];
    const Container::cWideString shown = GetShownCaption(i);
    SIZE size{};
    // Measured as the skin draws it.
    if (dc && shown.GetLength() && skin)
      size.cx = skin->TabCaptionWidth(dc, shown.c_str(), std::int32_t(shown.GetLength()));
    else if (dc && shown.GetLength())
      GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(shown.c_str()), int(shown.GetLength()), &size);
    cTabWidthInput input;
    input.captionWidth = size.cx;
    // An image index reserves room only when there is a list to take the image from. A small icon
    // or a picture needs no list.
    input.hasImage = item->smallIcon || item->picture || (item->imageIndex >= 0 && (imageList || pictureList));
    input.closeButton = (options & kTabCloseButtons) && item->closable;
    inputs.push_back(input);
  }
  // The old font goes back before the DC is released, since the DC must not be returned with this
  // font still selected.
  if (old) SelectObject(dc, old);
  if (dc) ReleaseDC(m_handle, dc);
  return inputs;
}

std::vector<std::int32_t> cTabWindow::Widths(const std::vector<cTabWidthInput>& inputs) const {
  std::vector<std::int32_t> widths;
  const cTabMetrics m = Metrics();
  for (const cTabWidthInput& input : inputs) widths.push_back(TabWidth(m, input));
  return widths;
}

namespace {

// Adds in 64 bits and caps the result: two widths of 2000000000 give 2147483647 instead of
// wrapping to a negative number.
std::int32_t TotalWidth(const std::vector<std::int32_t>& widths) {
  std::int64_t total = 0;
  for (std::int32_t w : widths) total += w;
  return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

}  // namespace

cPoint cTabWindow::CalcTabsExtent() { return {TotalWidth(Widths(WidthInputs())), Metrics().RowHeight()}; }

// Measures all tabs again on each call, so code that needs several rectangles takes one result and
// passes it to TabRectIn. The result goes stale when the tabs, options or window size change. It
// does not hold the scroll offset, which TabRectIn reads from m_offset at the time of the call.
cTabWindow::cGeometry cTabWindow::Geometry() {
  cGeometry geometry;
  geometry.metrics = Metrics();
  geometry.inputs = WidthInputs();
  geometry.widths = Widths(geometry.inputs);
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  const bool flat = m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & kTabFlatStyle);
  geometry.strip = ComputeTabStripParts({client.left, client.top, client.right, client.bottom}, leftInset, rightInset,
                                        options, flat, geometry.metrics.RowHeight(), TotalWidth(geometry.widths));
  return geometry;
}

// A negative index counts as tab 0. An index equal to the tab count is passed on unchanged, which
// OnPaint uses for a drop mark behind the last tab.
cRect cTabWindow::TabRectIn(const cGeometry& geometry, std::int32_t index, cTabParts* parts) const {
  return TabRect(geometry.metrics, geometry.strip, m_offset, geometry.widths, geometry.inputs,
                 std::size_t(std::max(index, 0)), parts);
}

cTabStripLayout cTabWindow::GetStripParts() { return Geometry().strip; }

cRect cTabWindow::GetTabRect(std::int32_t index, cTabParts* parts) { return TabRectIn(Geometry(), index, parts); }

cRect cTabWindow::GetShownTabArea() { return ShownAreaIn(Geometry()); }

cRect cTabWindow::ShownAreaIn(const cGeometry& geometry) const {
  std::vector<cRect> tabs;
  for (std::int32_t i = 0; i < GetTabCount(); ++i) tabs.push_back(TabRectIn(geometry, i));
  return ShownTabArea(geometry.strip.area, tabs);
}

void cTabWindow::SnapOffsetToTabStart() {
  const cGeometry geometry = Geometry();
  m_offset.x = WholeTabOffset(m_offset.x, geometry.widths, geometry.strip.area.Width());
}

// A miss gives the tab count, not -1. Callers compare with GetTabCount() and turn a miss into -1
// themselves before storing it in m_hot.
std::int32_t cTabWindow::TabFromPoint(cPoint point) {
  const cGeometry geometry = Geometry();
  for (std::int32_t i = 0; i < GetTabCount(); ++i)
    if (TabRectIn(geometry, i).Contains(point.x, point.y)) return i;
  return GetTabCount();
}

// A tab that shows only in part counts as visible, because any overlap with the strip area that is
// not empty is enough.
bool cTabWindow::IsTabVisible(std::int32_t index) {
  if (!GetItem(index)) return false;
  cRect overlap;
  RectIntersect(GetTabRect(index), overlap, GetStripParts().area);
  return !RectIsEmpty(overlap);
}

// An index without a tab is ignored, so KeepTabsInView can pass m_current even when nothing is
// selected. An unchanged offset causes no repaint.
void cTabWindow::ScrollTabIntoView(std::int32_t index) {
  if (!GetItem(index)) return;
  const cRect tab = GetTabRect(index);
  const std::int32_t offset = ScrollOffsetForTab(m_offset.x, GetStripParts().area, tab.left, tab.right);
  if (offset != m_offset.x) {
    m_offset.x = offset;
    SnapOffsetToTabStart();
    Repaint();
  }
}

// From here on the control owns the item and deletes it. The result is the index really used: with
// 3 tabs, asking for 10 inserts at 3.
std::int32_t cTabWindow::InsertTabItem(std::int32_t index, cItem* item) {
  if (!item) return -1;
  index = std::clamp(index, 0, GetTabCount());
  m_tabs.insert(m_tabs.begin() + index, item);
  // The tabs from the insertion point on have moved up by one, so a current tab 1 becomes 2 after
  // an insertion at 1. A value of -1 stays, as the index is never below 0.
  if (m_current >= index) ++m_current;
  if (m_hot >= index) ++m_hot;
  Repaint();
  return index;
}

std::int32_t cTabWindow::InsertTab(std::int32_t index, const char16_t* caption) {
  auto* item = new (std::nothrow) cItem;
  if (!item) return -1;
  item->caption = caption ? caption : u"";
  return InsertTabItem(index, item);
}

void cTabWindow::SetTabData(std::int32_t index, void* data) {
  if (cItem* item = GetItem(index)) {
    item->data = data;
    Repaint();
  }
}

// The first match wins and, as in TabFromPoint, a miss gives the tab count. A null pointer is
// compared like any other value.
std::int32_t cTabWindow::FindTabByData(const void* data) const {
  for (std::int32_t i = 0; i < GetTabCount(); ++i)
    if (m_tabs[std::size_t(i)]->data == data) return i;
  return GetTabCount();
}

// `to` is the tab's index after the move, since it is applied once the tab has been taken out.
// With A B C D, moving from 0 to 2 leaves B C D and then gives B C A D.
void cTabWindow::MoveTab(std::int32_t to, std::int32_t from) {
  if (to < 0 || from < 0 || to >= GetTabCount() || from >= GetTabCount()) return;
  cItem* item = m_tabs[std::size_t(from)];
  m_tabs.erase(m_tabs.begin() + from);
  m_tabs.insert(m_tabs.begin() + to, item);
  m_current = TabIndexAfterMove(m_current, to, from);
  m_hot = TabIndexAfterMove(m_hot, to, from);
  Repaint();
}

void cTabWindow::DeleteTab(std::int32_t index) {
  if (!GetItem(index)) return;
  delete m_tabs[std::size_t(index)];
  m_tabs.erase(m_tabs.begin() + index);
  // Deleting the current tab leaves none selected; no neighbour takes over. Deleting one before it
  // shifts the index: current 3 becomes 2 when tab 1 goes.
  for (std::int32_t* i : {&m_current, &m_hot}) {
    if (*i == index)
      *i = -1;
    else if (*i > index)
      --*i;
  }
  KeepTabsInView();
}

void cTabWindow::DeleteAllTabs() {
  for (cItem* item : m_tabs) delete item;
  m_tabs.clear();
  m_current = m_hot = m_pressed = m_drop = -1;
  m_offset = {};
  Repaint();
}

cRect cTabWindow::AdjustRect(bool larger, const cRect& rect) {
  const bool flat = m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & kTabFlatStyle);
  return AdjustTabPageRect(Metrics(), flat, larger, rect);
}

// The new index is stored before the notice goes out, so a handler that asks already sees it. The
// notice is also sent when the tab was current before, for example on a second click.
void cTabWindow::SetCurSel(std::int32_t index) {
  m_current = index;
  if (ParentIsToolkitWindow() || notifyWindow) Notify(kTabNotifySelect, 0);
  ScrollTabIntoView(index);
  Repaint();
}

void cTabWindow::ShowTabMenu() {
  if (m_tabs.empty()) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (std::int32_t i = 0; i < GetTabCount(); ++i) {
    Container::cWideString caption = m_tabs[std::size_t(i)]->caption;
    // A menu item can take an access key, so the text comes from GetUIText and not from the plain
    // form that the tabs show.
    if (m_tabs[std::size_t(i)]->textId >= 1) GetUIText(m_tabs[std::size_t(i)]->textId, caption);
    // Ids start at 1 because 0 means that the menu was closed without a choice. The third tab has
    // id 3, which becomes SetCurSel(2) below.
    AppendMenuW(menu, MF_STRING, UINT_PTR(i + 1), reinterpret_cast<const wchar_t*>(caption.c_str()));
  }
  const cRect button = GetStripParts().menu;
  POINT at{button.left, button.bottom};
  ClientToScreen(m_handle, &at);
  const std::int32_t chosen = TrackMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, m_handle);
  DestroyMenu(menu);
  if (chosen >= 1 && chosen <= GetTabCount()) SetCurSel(chosen - 1);
}

bool cTabWindow::ParentIsToolkitWindow() const { return GetParentObject() != nullptr; }

// A notify window with a handle gets WM_NOTIFY directly; otherwise SendNotify takes the record.
// The record lives on the stack, so a receiver must copy what it wants to keep. The cast needs
// cTabNotify to begin with the fields of NMHDR.
void cTabWindow::Notify(std::uint32_t code, std::int64_t tab) {
  cTabNotify record;
  record.tab = tab;
  auto* header = reinterpret_cast<NMHDR*>(&record);
  if (notifyWindow && notifyWindow->GetHandle()) {
    header->hwndFrom = m_handle;
    header->idFrom = UINT_PTR(GetDlgCtrlID(m_handle));
    header->code = code;
    SendMessageW(notifyWindow->GetHandle(), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
    return;
  }
  SendNotify(code, header);
}

void cTabWindow::Repaint() {
  // The background is not erased, since OnPaint covers the client area with a finished picture and
  // erasing first would flicker.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Overwrites the image size and, when there is a skin, the background colour. A caller who wants
// other values has to set them after attaching.
void cTabWindow::OnAttach(std::uint32_t extraStyle) {
  if (extraStyle) SetWindowLongPtrW(m_handle, GWL_STYLE, GetWindowLongPtrW(m_handle, GWL_STYLE) | LONG_PTR(extraStyle));
  imageSize = {GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
  m_offset = {};
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (skin) backgroundColor = skin->GetColor(Skin::FaceColor);
}

void cTabWindow::OnDestroy() {
  for (cItem* item : m_tabs) delete item;
  // The list is emptied as well as freed, because the destructor walks it again and would
  // otherwise delete the same items twice.
  m_tabs.clear();
  m_current = m_hot = m_pressed = m_drop = -1;
  cWindow::OnDestroy();
}

void cTabWindow::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  KeepTabsInView();
}

// Runs after a resize or a deletion, when the old offset may no longer suit the tabs. The offset
// is first limited to the new extent, then snapped, and the current tab is scrolled into view last
// so that it has the final say.
void cTabWindow::KeepTabsInView() {
  if (m_tabs.empty()) {
    m_offset = {};
  } else if (m_handle) {
    m_offset.x = ClampTabOffset(m_offset.x, GetStripParts().area, CalcTabsExtent().x);
    SnapOffsetToTabStart();
    ScrollTabIntoView(m_current);
  }
  Repaint();
}

void cTabWindow::OnContextMenu(cWindow*, tagPOINT*) {
  if (ParentIsToolkitWindow() || notifyWindow) Notify(kTabNotifyContextMenu, 0);
}

void cTabWindow::OnMouseLeave() {
  // Windows reports a leave once per request, so clearing the flag makes the next mouse move ask
  // again. Any press or drag in progress is dropped too.
  m_tracking = false;
  m_hot = -1;
  m_pressed = m_drop = -1;
  m_interaction = 0;
  Notify(kTabNotifyHot, -1);
  Repaint();
}

void cTabWindow::OnMouseMove(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  // While the button is held with the capture, moves only serve the drag: no hot notices go out
  // and no leave tracking is started.
  if (GetCapture() == m_handle) {
    const std::int32_t hit = TabFromPoint(p);
    m_hot = hit < GetTabCount() ? hit : -1;
    // Small movements during a click must not start a drag. Once the distance is reached, the next
    // test already sees state 2, so the same move also sets the drop target.
    if (m_interaction == 1 && TabPointerDistance(p, m_pressPoint) >= kTabReorderDistance) m_interaction = 2;
    if (m_interaction == 2) {
      // Off the tabs this is -1, and a release there moves nothing.
      m_drop = m_hot;
      Repaint();
    }
    return;
  }
  const std::int32_t hit = TabFromPoint(p);
  const std::int32_t hot = hit < GetTabCount() ? hit : -1;
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_handle, 0};
    m_tracking = TrackMouseEvent(&track) != 0;
    m_hot = hot;
    m_drop = -1;
    Repaint();
    // The notice carries `hit`, not `hot`: away from the tabs the receiver gets the tab count,
    // while -1 is sent on leaving the control.
    Notify(kTabNotifyHot, hit);
  } else if (hot != m_hot) {
    m_hot = hot;
    Notify(kTabNotifyHot, hit);
    Repaint();
  }
}

// The buttons are tested before the tabs, because TabFromPoint does not cut tab rectangles to the
// visible area and a scrolled tab could claim a click on a button. The states set in m_interaction
// are 1 for a pressed tab, 2 for a drag, 3 for a pressed close button and 4 for a pressed add
// button.
void cTabWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  const cTabStripLayout parts = GetStripParts();
  if ((options & kTabMenuButton) && parts.menu.Contains(p.x, p.y)) {
    if (options & kTabMenuNotifies) {
      if (ParentIsToolkitWindow() || notifyWindow) Notify(kTabNotifyMenu, 0);
    } else {
      ShowTabMenu();
    }
    return;
  }
  std::vector<cRect> tabs;
  for (std::int32_t i = 0; i < GetTabCount(); ++i) tabs.push_back(GetTabRect(i));
  if (!RectIsEmpty(parts.left) && parts.left.Contains(p.x, p.y)) {
    m_offset.x = ScrollLeftOffset(m_offset.x, parts.area, tabs);
    SnapOffsetToTabStart();
    Repaint();
    return;
  }
  if (!RectIsEmpty(parts.right) && parts.right.Contains(p.x, p.y)) {
    m_offset.x = ScrollRightOffset(m_offset.x, parts.area, tabs);
    SnapOffsetToTabStart();
    Repaint();
    return;
  }
  if ((options & kTabAddButton) && parts.add.Contains(p.x, p.y)) {
    m_interaction = 4;
    m_addPressed = 2;
    m_pressPoint = p;
    ::SetCapture(m_handle);
    Repaint();
    return;
  }
  const std::int32_t tab = TabFromPoint(p);
  if (tab >= GetTabCount()) return;
  cTabParts tabParts;
  GetTabRect(tab, &tabParts);
  // A press on the close button does not select the tab. Elsewhere the tab is selected on the
  // press, not on the release.
  if (!RectIsEmpty(tabParts.close) && tabParts.close.Contains(p.x, p.y)) {
    m_interaction = 3;
  } else {
    SetCurSel(tab);
    // Without reordering the click is complete here. No capture is taken, so OnLButtonUp returns
    // at once.
    if (!(options & kTabReorder)) {
      Repaint();
      return;
    }
    m_interaction = 1;
  }
  m_pressed = tab;
  m_drop = -1;
  m_pressPoint = p;
  ::SetCapture(m_handle);
  Repaint();
}

void cTabWindow::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  if (GetCapture() != m_handle) return;
  ReleaseCapture();
  const cPoint p{point->x, point->y};
  const std::int32_t under = TabFromPoint(p);
  switch (m_interaction) {
    case 2:
      m_hot = m_drop;
      // The drop target is the final index that MoveTab expects.
      if (m_drop >= 0) MoveTab(m_drop, m_pressed);
      break;
    case 3: {
      cTabParts tabParts;
      if (under < GetTabCount()) GetTabRect(under, &tabParts);
      if (under < GetTabCount() && !RectIsEmpty(tabParts.close) && tabParts.close.Contains(p.x, p.y) &&
          TabPointerDistance(p, m_pressPoint) < kTabCloseReleaseDistance) {
        // The tab is only reported, not removed; deleting it is left to the receiver. m_closed is
        // set first so that it is valid during the notice.
        m_closed = under;
        Notify(kTabNotifyClose, under);
      }
      break;
    }
    case 4:
      // Moving off the add button before releasing cancels the press.
      if (GetStripParts().add.Contains(p.x, p.y)) Notify(kTabNotifyAdd, 0);
      break;
    default:
      Notify(kTabNotifyHot, under);
      break;
  }
  m_drop = -1;
  m_interaction = 0;
  m_addPressed = 0;
  Repaint();
}

// Everything is drawn into a memory picture and copied in one step, which avoids flicker.
// BeginPaint and EndPaint run even when there is nothing to draw, since Windows would otherwise
// keep sending paint messages.
bool cTabWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    const cGeometry geometry = Geometry();
    {
      // The canvas lives only inside this block, so it is gone before the GDI drawing on the same
      // picture starts.
      Painter::cCanvas canvas(picture.picture);
      canvas.Clear(ownBackground ? backgroundColor : transparent ? 0xFF000000u : skin->GetColor(Skin::FaceColor));
      Skin::cTabStripParts strip;
      strip.Style = std::uint32_t(GetWindowLongPtrW(m_handle, GWL_STYLE));
      strip.Strip = GDI::FromRECT(client);
      strip.HasCurrent = GetItem(m_current) != nullptr;
      if (strip.HasCurrent) strip.Current = TabRectIn(geometry, m_current);
      skin->DrawTabStrip(canvas, strip);
    }
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
    if (!font) font = skin->GetFont(Skin::FontNormal);
    HGDIOBJ oldFont = font ? SelectObject(picture.hdc, font) : nullptr;
    SetBkMode(picture.hdc, TRANSPARENT);
    const cTabStripLayout& parts = geometry.strip;
    const cRect shownArea = ShownAreaIn(geometry);
    // Keeps partly scrolled tabs from painting over the buttons.
    HRGN clip = CreateRectRgn(shownArea.left, shownArea.top, shownArea.right, shownArea.bottom);
    SelectClipRgn(picture.hdc, clip);
    for (std::int32_t i = 0; i < GetTabCount(); ++i) {
      cTabParts tabParts;
      Skin::cTabItem item;
      item.Rect = TabRectIn(geometry, i, &tabParts);
      item.IconRect = tabParts.image;
      item.TextRect = tabParts.text;
      item.Current = i == m_current;
      item.Hot = i == m_hot || i == m_drop;
      item.StyleCopy = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
      // The caption the tab was measured with, long ones cut with "...".
      const Container::cWideString caption = GetShownCaption(i);
      // Only a pointer is passed, so `caption` has to live until DrawTabItem returns.
      item.Text = caption.c_str();
      item.Icon = m_tabs[std::size_t(i)]->picture;
      item.ShowClose = !RectIsEmpty(tabParts.close);
      item.CloseRect = tabParts.close;
      // The flat skin draws into the memory picture itself, so it needs the picture DC.
      // It draws a shown close button only when the style carries the close-button option.
      skin->DrawTabItem(picture, std::uint32_t(options), item);
    }
    // The buttons need the whole picture again. SelectClipRgn works on a copy, so the region can
    // be deleted.
    SelectClipRgn(picture.hdc, nullptr);
    DeleteObject(clip);
    Skin::cTabButtonsState buttons;
    buttons.Flags = std::uint32_t(options & kTabMenuButton);
    buttons.ShowAdd = (options & kTabAddButton) != 0;
    buttons.AddRect = parts.add;
    buttons.AddState = m_interaction == 4 ? m_addPressed : Skin::ButtonNormal;
    buttons.ShowScroll = !RectIsEmpty(parts.left);
    buttons.LeftRect = parts.left;
    buttons.RightRect = parts.right;
    buttons.ListRect = parts.menu;
    if (m_interaction == 2 && (options & kTabReorder) && m_drop >= 0) {
      // The mark shows where MoveTab will put the tab. Dragging tab 1 onto 3 places it behind 3,
      // so the mark stands at the left edge of 4; dragging 3 onto 1 marks the left edge of 1.
      const std::int32_t at = m_pressed < m_drop ? m_drop + 1 : m_drop;
      const cRect mark = TabRectIn(geometry, at);
      buttons.DropIndex = at;
      buttons.DropX = mark.left;
      buttons.DropTop = mark.top;
      buttons.DropBottom = mark.bottom;
    }
    skin->DrawTabButtons(picture, buttons);
    if (oldFont) SelectObject(picture.hdc, oldFont);
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
