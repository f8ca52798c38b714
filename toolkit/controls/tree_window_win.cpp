/*
 * Implements a tree control whose rows are laid out, hit-tested and painted by walking the items
 * from m_root. WalkSource bundles the metrics, view, scroll position and style, so painting, hit
 * tests and size calculations work from the same inputs. Input handlers change item state bits,
 * repaint, and then tell the owner through Notify. The owner may delete items inside a
 * notification, so ItemRemoving clears the tree's own pointers and counts in m_removals, and
 * handlers check that count or m_focus before touching an item again. Dragging runs through
 * m_dragKind: 0 idle, 1 armed by a press, 2 under way with a floating image window.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "raster/picture.h"
#include "toolkit/controls/column_header.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "raster/text_runs_win.h"

namespace Window {

namespace {

// OnTimer tells the timers apart by these ids. CancelDrag and OnLButtonUp both stop the
// auto-scroll one, so it does not outlive a drag.
constexpr UINT_PTR kAutoScrollTimer = 51;
constexpr UINT_PTR kAnimationTimer = 52;
constexpr UINT_PTR kHoverTimer = 54;
// Given as cbSize both when the tool is registered and when its text is refreshed, so the two
// calls describe the same structure layout.
constexpr UINT kToolInfoSize = 72;

// Without a skin the colour comes from the built-in table. The index is not range-checked here, so
// callers pass the Skin constants.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{0, 0}; }

bool IsRowPart(std::int32_t part) { return part == kHitRow || part == kHitText; }

// Maps v linearly from one range onto another. The work is done in 64 bits and clamped, so a far
// scroll position cannot wrap. With v 30, from 10, fromSize 100, to 200 and toSize 50 the result
// is 200 + 20 * 50 / 100 = 210. An empty source range gives the start of the target instead of
// dividing by zero.
std::int32_t MapAxis(std::int64_t v, std::int64_t from, std::int64_t fromSize, std::int64_t to, std::int64_t toSize) {
  if (fromSize <= 0) return std::int32_t(to);
  return std::int32_t(std::clamp<std::int64_t>(to + (v - from) * toSize / fromSize, INT32_MIN, INT32_MAX));
}

}  // namespace

cTreeWindow::cTreeWindow() { m_drag.owner = this; }

cTreeWindow::~cTreeWindow() {
  // The drag window holds plain item pointers, so they are dropped before the windows are
  // destroyed, while the tree's members still exist.
  m_dragImage.items.clear();
  if (m_dragImage.GetHandle()) m_dragImage.Destroy();
  if (m_renameBox.GetHandle()) m_renameBox.Destroy();
}

std::uint32_t cTreeWindow::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // CS_DBLCLKS is what makes Windows send double-click messages; without it OnLButtonDblClk would
  // not be reached. The two redraw flags invalidate the whole window on a resize.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Windows takes a system colour index plus one in place of a brush handle.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(u"MvTree");
  return RegisterToolkitClass(windowClass);
}

// Returns 0 before the window exists, so style tests made early simply find no bits set.
std::uint32_t cTreeWindow::Style() const { return m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) : 0; }

cTreeWalkSource cTreeWindow::WalkSource() {
  // Refreshed on each call, because layout reads it through the metrics pointer and either image
  // source can be set or cleared at any time. The result points into this tree and copies the
  // view, scroll and style, so take a new one after any of them changes.
  m_metrics.hasImages = m_images != nullptr || m_pictures != nullptr;
  return cTreeWalkSource{&m_metrics, &m_root, GetViewRect(), GetScrollPosition(), Style()};
}

void cTreeWindow::BeginItemWalk(cItemWalk& walk, cItem* start, bool shownOnly) {
  const cTreeWalkSource source = WalkSource();
  // A null start means the whole tree, walked from the hidden root.
  Window::BeginItemWalk(walk, m_metrics, start ? start : &m_root, shownOnly, source.view, source.scroll, source.style);
}

// Turns a mouse position into the coordinates rows are laid out in, using the placement's origin
// and scale on each axis. ClientFromContent is the reverse and must stay its mirror image.
cPoint cTreeWindow::ContentFromClient(cPoint client) const {
  const cPlacement& p = GetPlacement();
  return cPoint{MapAxis(client.x, p.x, p.width, p.logicalX, p.logicalWidth),
                MapAxis(client.y, p.y, p.height, p.logicalY, p.logicalHeight)};
}

cPoint cTreeWindow::ClientFromContent(cPoint content) const {
  const cPlacement& p = GetPlacement();
  return cPoint{MapAxis(content.x, p.logicalX, p.logicalWidth, p.x, p.width),
                MapAxis(content.y, p.logicalY, p.logicalHeight, p.y, p.height)};
}

LResult cTreeWindow::Notify(std::uint32_t code, cItem* item, std::int32_t request) {
  // The record lives on the stack, so whatever the owner writes into it is lost here.
  // DrawItemImage needs the answer in request and therefore builds its own record.
  cNotify notify{};
  notify.item = item;
  notify.request = request;
  return SendNotify(code, &notify.header);
}

void cTreeWindow::Repaint() {
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// --- set-up ---

void cTreeWindow::OnAttach(std::uint32_t extraStyle) {
  if (m_handle) {
    const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
    // Keeps the high half of the style and replaces the low half, which holds the control's own
    // bits. For example 0x50010003 with an extra style of 0x0020 becomes 0x52010120: the old 3 is
    // gone, while WS_CLIPCHILDREN and WS_TABSTOP are set.
    SetWindowLongW(m_handle, GWL_STYLE,
                   LONG((style & 0xFFFF0000u) | 0x0100u | extraStyle | WS_CLIPCHILDREN | WS_TABSTOP));
  }
  // Has to come before RecalcContentSize below, which lays out rows with the heights measured
  // here.
  MeasureFont();
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  m_contentWidth = client.right;
  // The rename box is made once and starts hidden. A failed creation or a missing skin just leaves
  // out the font, and attaching goes on.
  if (m_handle && !m_renameBox.GetHandle() &&
      m_renameBox.CreateControl(0, u"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, cRect(0, 0, 100, 20), this, 0, true) &&
      m_skin) {
    SendMessageW(m_renameBox.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_skin->GetFont(Skin::FontNormal)),
                 FALSE);
  }
  if (cToolTip* toolTip = GetSharedToolTip()) RegisterToolTip(toolTip->GetHandle());
  RecalcContentSize();
}

bool cTreeWindow::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // The box losing focus is consumed here and does not reach the base class.
  if (sender == &m_renameBox && code == EN_KILLFOCUS) return true;
  if (sender && m_header && sender == m_header->GetWindow()) {
    OnHeaderCommand(code, m_header->GetClickedColumn());
    return true;
  }
  return cTreeBaseWindow::OnCommand(id, code, sender);
}

void cTreeWindow::GetClientArea(cRect& area) {
  cScrollWnd::GetClientArea(area);
  // The rows start below the header. The clamp to bottom keeps the area from turning inside out
  // when the window is shorter than its header.
  if (m_header && m_header->IsShown()) area.top = std::min(area.bottom, area.top + m_header->GetHeaderHeight());
}

// Takes a header owned by the caller, or null. The tree's own header is deleted first if it is
// being replaced, and m_header is cleared before that so it does not point at a dead object.
// Passing null in report style without grid makes RecalcLayout create a fresh own header.
void cTreeWindow::SetHeader(cTreeHeader* header) {
  if (m_ownHeader && header != m_ownHeader.get()) {
    if (m_header == m_ownHeader.get()) m_header = nullptr;
    m_ownHeader.reset();
  }
  m_header = header;
  RecalcLayout();
  RecalcContentSize();
}

void cTreeWindow::CreateHeader() {
  if (m_header || !m_handle) return;
  auto header = std::make_unique<cColumnHeader>();
  RECT client = {};
  GetClientRect(m_handle, &client);
  // Skin font height plus 4, or the measured font when the skin gives none; a height of 16 makes a
  // 20 pixel header. This is only the starting size, as PlaceHeaderAtScroll sets the position and
  // height later.
  const std::int32_t height = (m_skin && m_skin->FontHeight > 0 ? m_skin->FontHeight : m_metrics.fontHeight) + 4;
  // Ownership is taken only after the window exists. On failure m_header stays null, so the next
  // RecalcLayout can try again.
  if (!header->CreateWindowIn(this, cRect(0, 0, client.right, height))) return;
  m_ownHeader = std::move(header);
  m_header = m_ownHeader.get();
  RecalcContentSize();
}

// Answers only for the header the tree made itself; one given to SetHeader yields null.
cHeaderWindow* cTreeWindow::GetHeaderWindow() { return m_ownHeader ? &m_ownHeader->Header() : nullptr; }

// Code 1 measures again because the column widths count towards the content width. Code 0 sorts,
// and only with the kTreeSortOnHeader style; the new direction follows from the last sorted column
// and the arrow now shown.
void cTreeWindow::OnHeaderCommand(std::uint32_t code, std::int64_t column) {
  if (code == 1) {
    RecalcContentSize();
    Repaint();
  } else if (code == 0 && (Style() & kTreeSortOnHeader) && m_header) {
    SortByColumn(column, HeaderClickSortsDescending(column, m_sortColumn, m_header->GetSortArrow(int(column))));
  }
}

void cTreeWindow::MeasureFont() {
  if (!m_handle) return;
  GDI::cClientDC dc(this);
  // The font order is the window's own, then the skin's, then whatever the DC already holds. The
  // measuring and painting code repeats this order, and it must match or widths would not fit the
  // drawn text.
  HFONT font = GetFont();
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
  TEXTMETRICW metrics = {};
  if (GetTextMetricsW(dc.hdc, &metrics)) {
    m_metrics.fontHeight = metrics.tmHeight;
    // A font 16 high with internal leading 3 and external leading 0 gives rows of 16 + 3 + 0 + 2 =
    // 21.
    m_metrics.textRowHeight = metrics.tmHeight + metrics.tmInternalLeading + metrics.tmExternalLeading + 2;
    m_metrics.parentHeight = m_metrics.textRowHeight;
  }
  if (old) SelectObject(dc.hdc, old);
}

void cTreeWindow::SetFont(FontHandle font, bool redraw) {
  m_font = font;
  // Makes the text widths cached in the items stale, so MeasureItemText measures each one again
  // when next asked with a DC.
  ++m_fontGeneration;
  MeasureFont();
  if (redraw) Repaint();
}

void cTreeWindow::SetLargeRows(bool on) {
  if (m_metrics.largeRows == on) return;
  m_metrics.largeRows = on;
  RecalcContentSize();
  Repaint();
}

void cTreeWindow::SetRowMetrics(cPoint imageSize, std::int32_t rowHeight) {
  m_metrics.imageSize = imageSize;
  m_metrics.leafHeight = rowHeight;
  RecalcContentSize();
  Repaint();
}

void cTreeWindow::SetImageList(HIMAGELIST images) {
  m_images = images;
  int width = 0, height = 0;
  // A null list, or one whose size cannot be read, counts as 0 by 0 images, which leaves a leaf
  // height of 4. Icons of 16 by 16 give 20. This overwrites what SetRowMetrics set.
  if (!images || !ImageList_GetIconSize(images, &width, &height)) width = height = 0;
  m_metrics.imageSize = cPoint{width, height};
  m_metrics.leafHeight = height + 4;
  RecalcContentSize();
  Repaint();
}

void cTreeWindow::SetPictureList(const std::vector<Painter::cPicture*>* pictures) {
  // Only the pointer is kept, so the vector must outlive its use here. When set it takes
  // precedence over the image list; image size and leaf height are left alone and come from
  // SetRowMetrics or SetImageList.
  m_pictures = pictures;
  Repaint();
}

void cTreeWindow::RegisterToolTip(HWND toolTip) {
  m_toolTip = toolTip;
  if (!toolTip || !m_handle) return;
  TTTOOLINFOW info = {};
  info.cbSize = kToolInfoSize;
  // Lets the tooltip watch the tree's mouse messages by itself, with no relaying from the
  // handlers.
  info.uFlags = TTF_SUBCLASS;
  info.hwnd = m_handle;
  info.uId = 0;
  // A rectangle as large as the screen covers the tree at any size, so the tool need not be
  // updated on a resize.
  info.rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  info.hinst = GetToolkitInstance();
  // The text is not stored: the tooltip asks for it with TTN_GETDISPINFOW, which OnNotify answers
  // for the row under the cursor.
  info.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(toolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// --- items ---

cTreeWindow::cItem* cTreeWindow::AddItem(const char16_t* text, std::int16_t image, cItem* parent) {
  auto* item = new cItem;
  item->text = text;
  item->imageIndex = image;
  return AppendItem(item, parent);
}

cTreeWindow::cItem* cTreeWindow::AppendItem(cItem* item, cItem* parent) {
  // A null parent puts the item at the top level. The content size is not recalculated here, so
  // adding many items costs no layout pass for each.
  if (!parent) parent = &m_root;
  parent->AppendChild(item);
  parent->state |= kItemHasChildren;
  Repaint();
  return item;
}

void cTreeWindow::DeleteChildren(cItem* item) {
  if (!item) return;
  item->DeleteChildren(this);
  RecalcContentSize();
  Repaint();
}

// Clears the tree's references to an item that is going away, so later input and painting do not
// follow a dead pointer. The raised count tells handlers in the middle of a notification that
// their own item pointers need checking.
void cTreeWindow::ItemRemoving(cItem* item) {
  ++m_removals;
  if (m_focus == item) {
    m_focus = nullptr;
    Repaint();
  }
  if (m_hotItem == item) m_hotItem = nullptr;
  if (m_hot.item == item) m_hot = cHitInfo{};
  if (m_pendingItem == item) {
    m_pendingItem = nullptr;
    m_pending = false;
  }
  // The pressed hit also remembers a parent, so removing either of the two voids it.
  if (m_pressed.item == item || m_pressed.parent == item) m_pressed = cHitInfo{};
  if (m_dropTarget.item == item) m_dropTarget.item = nullptr;
  auto& dragged = m_dragImage.items;
  dragged.erase(std::remove(dragged.begin(), dragged.end(), item), dragged.end());
  if (m_dragImage.target == item) m_dragImage.target = nullptr;
  // Called last, so the hook runs when the tree no longer refers to the item.
  OnItemRemoved(item);
}

// Also serves as the test for whether an item is still in the tree: after a notification, callers
// take a null result to mean it was deleted.
cTreeWindow::cItem* cTreeWindow::GetParentItem(const cItem* item) { return FindParentItem(&m_root, item); }

void cTreeWindow::SortChildren(cItem* item) {
  if (!item) return;
  SortTreeChildren(*item, m_compare);
  Repaint();
}

void cTreeWindow::ResetLeafImages() {
  cItemWalk walk;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
    cItem* item = walk.Current();
    // Leaves lose their image index and the owner is asked again when each is next painted.
    // Parents keep theirs.
    if (!item->IsParent()) item->imageIndex = kImageAskOwner;
  }
  Repaint();
}

// --- expansion and selection ---

void cTreeWindow::ExpandItem(cItem* item, bool expand) {
  if (!item || item->IsExpanded() == expand) return;
  // Saved first because recalculating the content size can move the scroll position; ScrollTo then
  // puts the rows back where the user had them.
  const cPoint position = GetScrollPosition();
  if (expand) {
    item->state |= kItemExpanded;
  } else {
    item->state &= std::uint8_t(~kItemExpanded);
  }
  RecalcContentSize();
  ScrollTo(position, true);
  Repaint();
}

void cTreeWindow::ExpandItemAndNotify(cItem* item, bool expand) {
  if (!item) return;
  ExpandItem(item, expand);
  // Sent even when the item was already in the wanted state, unlike ExpandFocusItem, which stays
  // silent unless something changes.
  Notify(kNotifyExpand, item);
}

void cTreeWindow::ExpandFocusItem(bool expand) {
  if (m_focus && m_focus->IsParent() && m_focus->IsExpanded() != expand) {
    ExpandItem(m_focus, expand);
    Notify(kNotifyExpand, m_focus);
  }
}

// Works silently; callers that want the owner told use ClearSelectionAndNotify, which reports even
// if nothing was selected.
bool cTreeWindow::ClearSelection() {
  bool any = false;
  cItemWalk walk;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
    cItem* item = walk.Current();
    if (item->IsSelected()) {
      item->state &= std::uint8_t(~kItemSelected);
      any = true;
    }
  }
  if (any) Repaint();
  return any;
}

void cTreeWindow::ClearSelectionAndNotify() {
  ClearSelection();
  Notify(kNotifyCleared, nullptr);
}

void cTreeWindow::SetSelectedItem(cItem* item) {
  // A null item only takes the focus away and leaves the selection as it is. No notification is
  // sent either way.
  m_focus = item;
  if (!item) return;
  ClearSelection();
  item->state |= kItemSelected;
  Repaint();
}

// With neither flag the item becomes the sole selection; keep adds it to the others; toggle flips
// it and also leaves the others alone. In the plain case the clearing comes first, so a row that
// was already selected counts as changed and is reported again. The notification is the last step
// because the owner may delete the item in it.
void cTreeWindow::SelectItem(cItem* item, bool keep, bool toggle) {
  if (!item) return;
  if (!keep && !toggle) ClearSelection();
  bool changed = false;
  if (!item->IsSelected()) {
    item->state |= kItemSelected;
    changed = true;
  } else if (toggle) {
    item->state &= std::uint8_t(~kItemSelected);
    changed = true;
  }
  Repaint();
  if (changed) Notify(kNotifySelection, item);
}

void cTreeWindow::SelectRange(cItem* focus, cItem* clicked, bool toggle) {
  const std::vector<cItem*> changed = SelectRangeInRows(WalkSource(), focus, clicked, toggle);
  Repaint();
  // The owner may delete items on any of these; later ones are checked once it has.
  const std::uint64_t removals = m_removals;
  for (cItem* item : changed) {
    // While the count is unchanged nothing was deleted, and the search through the tree is
    // skipped.
    if (m_removals != removals && !GetParentItem(item)) continue;
    Notify(kNotifySelection, item);
  }
}

// Follows the same keep and toggle rules as SelectItem, but on the check mark, and notifies even
// if the mark did not change.
void cTreeWindow::MarkItem(cItem* item, bool keep, bool toggle) {
  if (!item) return;
  if (!keep && !toggle) ClearMarks();
  if (!(item->state & kItemChecked)) {
    item->state |= kItemChecked;
  } else if (toggle) {
    item->state &= std::uint8_t(~kItemChecked);
  }
  Repaint();
  Notify(kNotifyMark, item);
}

void cTreeWindow::ClearMarks() {
  cItemWalk walk;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
    walk.Current()->state &= std::uint8_t(~kItemChecked);
  }
  Repaint();
}

void cTreeWindow::SelectAdjacentItem(bool previous) {
  cItem* item = FindAdjacentRow(WalkSource(), m_focus, previous);
  if (!item) return;
  // Focus moves before any notification, so an owner that looks at it sees the new row.
  m_focus = item;
  if (Style() & kTreeSingleSelection) {
    ClearSelection();
    if (!item->IsSelected()) {
      item->state |= kItemSelected;
      Notify(kNotifySelection, item);
    }
  } else {
    // A negative key state means the key is held: Shift extends the selection, Ctrl toggles the
    // row.
    SelectItem(item, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
  }
  // If the owner deleted the row just now, ItemRemoving has cleared m_focus, so this comparison
  // keeps a dead item from being reported.
  if (m_focus == item) Notify(kNotifyClick, item);
  if (m_focus) EnsureVisible(m_focus);
  Repaint();
}

// --- geometry ---

cRect cTreeWindow::GetItemRect(const cItem* item) {
  std::int32_t y = 0, h = 0;
  cRect row;
  // An item that has no row in the walk gives an empty rectangle, which RedrawItem takes as
  // nothing to do.
  if (!FindRow(WalkSource(), item, y, h, &row)) return cRect();
  return row;
}

cTreeWindow::cItemLayout cTreeWindow::GetItemLayout(cItem* item) {
  cItemLayout layout;
  cItemWalk walk;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
    // A row's layout depends on where the walk stands, so the walk is run up to the item. If it is
    // not met, the layout comes back in its default state.
    if (walk.Current() != item) continue;
    GDI::cClientDC dc(this);
    HFONT font = GetFont();
    if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
    HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
    // Drops the width cached under the current font, which could be out of date if the text or
    // bold bit has changed since.
    item->measuredGeneration = 0;
    GetRowLayout(layout, walk, &dc);
    if (old) SelectObject(dc.hdc, old);
    break;
  }
  return layout;
}

cTreeWindow::cHitInfo cTreeWindow::HitTest(cPoint contentPoint) { return HitTestRows(WalkSource(), contentPoint); }

void cTreeWindow::RedrawItem(const cItem* item) {
  if (!m_handle || !item) return;
  const cRect row = GetItemRect(item);
  if (RectIsEmpty(row)) return;
  const cPoint a = ClientFromContent(cPoint{row.left, row.top});
  const cPoint b = ClientFromContent(cPoint{row.right, row.bottom});
  RECT rect{a.x, a.y, b.x, b.y};
  InvalidateRect(m_handle, &rect, FALSE);
}

void cTreeWindow::EnsureVisible(const cItem* item) {
  std::int32_t y = 0, h = 0;
  FindRow(WalkSource(), item, y, h);
  const cRect view = GetViewRect();
  const std::int32_t s = GetScrollPosition().y;
  std::int32_t position = y;
  // Scrolls no further than needed. With a view 100 high scrolled to 50, a row at 140 that is 20
  // high ends at 160, past 150, so the position becomes 60. A row at 30 scrolls to 30, and one at
  // 60 already fits and returns. The sums are 64-bit so a row far down cannot overflow.
  if (std::int64_t(y) + h > std::int64_t(s) + view.Height()) {
    position = y + h - view.Height();
  } else if (y > s) {
    return;
  }
  OnVScroll(SB_THUMBPOSITION, std::uint32_t(position), nullptr);
}

// The caller must have selected the row font into dc, as the bold variant is derived from it. The
// width is kept in the item until the font generation changes.
void cTreeWindow::MeasureItemText(GDI::cDC& dc, cItem* item) {
  if (item->measuredGeneration == m_fontGeneration) return;
  RECT rect{0, 0, 1000, m_metrics.textRowHeight};
  // Bold rows are drawn in a bold font; measured in the plain one they end in "...".
  HFONT bold = nullptr;
  HGDIOBJ old = nullptr;
  if (item->state & kItemBold) {
    LOGFONTW description = {};
    HFONT current = static_cast<HFONT>(GetCurrentObject(dc.hdc, OBJ_FONT));
    if (current && GetObjectW(current, sizeof(description), &description)) {
      description.lfWeight = FW_BOLD;
      bold = CreateFontIndirectW(&description);
      if (bold) old = SelectObject(dc.hdc, bold);
    }
  }
  // DT_CALCRECT only measures and stores the size in rect; nothing is drawn.
  TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(item->text.c_str()), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
  if (bold) {
    // A font must be out of the DC before it can be deleted.
    SelectObject(dc.hdc, old);
    DeleteObject(bold);
  }
  item->textWidth = rect.right - rect.left;
  item->measuredGeneration = m_fontGeneration;
}

std::int32_t cTreeWindow::GetRowLayout(cItemLayout& layout, const cItemWalk& walk, GDI::cDC* dc) {
  cItem* item = walk.Current();
  // Without a DC the width cached earlier is used. Painting relies on this and so does no
  // measuring.
  if (dc && item) MeasureItemText(*dc, item);
  return ComputeRowLayout(layout, walk);
}

void cTreeWindow::RecalcContentSize() {
  if (!m_handle) return;
  GDI::cClientDC dc(this);
  HFONT font = GetFont();
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
  // Adding or removing a scroll bar changes the view, which can change the layout and so the need
  // for the other bar. The passes repeat until view and bars stay put, and the limit of four stops
  // two states from alternating forever.
  for (int pass = 0; pass < 4; ++pass) {
    const cRect view = GetViewRect();
    const bool hadH = GetOwnBar(0).GetHandle() != nullptr, hadV = GetOwnBar(1).GetHandle() != nullptr;
    std::int32_t width = 0, height = 0;
    cItemWalk walk;
    cItemLayout layout;
    for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
      GetRowLayout(layout, walk, &dc);
      // Content is as wide as the furthest text edge and as high as the lowest row.
      width = std::max(width, layout.text.right);
      height = std::max(height, GetWalkRowRect(walk).bottom);
    }
    // Report columns wider than the window scroll sideways: no column's text is lost.
    if (m_header && m_header->IsShown()) {
      std::int64_t columns = 0;
      for (std::int32_t w : m_header->GetColumnWidths()) columns += w;
      // The columns are summed in 64 bits and capped, so very wide ones cannot wrap to a negative
      // width.
      width = std::max<std::int32_t>(width, std::int32_t(std::min<std::int64_t>(columns, INT32_MAX)));
    }
    // At least the full view, so a short tree still fills its window.
    height = std::max(height, view.Height());
    m_contentWidth = width;
    UpdateScrollArea(cRect(0, 0, width, height), cRect(0, 0, width, height), cPoint{20, 50});
    // Nothing moved in this pass, so the sizes just computed fit the view they were computed for.
    if (view == GetViewRect() && hadH == (GetOwnBar(0).GetHandle() != nullptr) &&
        hadV == (GetOwnBar(1).GetHandle() != nullptr)) {
      break;
    }
  }
  if (old) SelectObject(dc.hdc, old);
  FollowScrollWithHeader();
}

void cTreeWindow::RecalcLayout() {
  cScrollWnd::RecalcLayout();
  // The mask compares both bits at once: report alone creates a header, report with grid does not.
  // A header that exists is hidden in grid style and brought back when report style applies again.
  if (!m_header && m_handle && (Style() & (kTreeReport | kTreeGrid)) == kTreeReport) CreateHeader();
  if (m_header && m_handle) {
    const std::uint32_t style = Style();
    if (style & kTreeGrid) {
      if (m_header->IsShown()) m_header->ShowHeader(false);
    } else if ((style & kTreeReport) && !m_header->IsShown()) {
      m_header->ShowHeader(true);
    }
    if (m_header->IsShown()) {
      PlaceHeaderAtScroll();
      // The rows' repaint below leaves the header out (WS_CLIPCHILDREN): it repaints too.
      if (cWindow* window = m_header->GetWindow(); window && window->GetHandle())
        InvalidateRect(window->GetHandle(), nullptr, FALSE);
    }
  }
  Repaint();
}

void cTreeWindow::PlaceHeaderAtScroll() {
  if (!m_header || !m_header->IsShown() || !m_handle) return;
  RECT client = {};
  GetClientRect(m_handle, &client);
  const std::int32_t bar = GetOwnBar(1).GetHandle() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  // The header moves with the columns when the rows scroll sideways.
  const std::int32_t left = -ContentFromClient(cPoint{0, 0}).x;
  // The header covers at least the visible width and otherwise the whole content. With a client
  // width of 400, a bar of 17, content of 600 and a sideways scroll of 120, left is -120 and right
  // is max(383, 480) = 480.
  const std::int32_t right = std::max<std::int32_t>(0, client.right - bar);
  m_header->PlaceHeader(cRect(left, 0, std::max(right, left + m_contentWidth), m_metrics.fontHeight + 4));
}

void cTreeWindow::OnScrollChanged() {
  cTreeBaseWindow::OnScrollChanged();
  FollowScrollWithHeader();
}

cPoint cTreeWindow::ScrollTo(cPoint point, bool redraw) {
  // The base may settle on another position than the one asked for; the header is placed after
  // that, and the actual position is returned.
  const cPoint at = cTreeBaseWindow::ScrollTo(point, redraw);
  FollowScrollWithHeader();
  return at;
}

void cTreeWindow::FollowScrollWithHeader() {
  if (m_header && m_header->IsShown() && m_header->GetWindow() && m_header->GetWindow()->GetHandle()) {
    PlaceHeaderAtScroll();
    InvalidateRect(m_header->GetWindow()->GetHandle(), nullptr, FALSE);
  }
}

void cTreeWindow::OnSize(std::uint32_t type, int width, int height) {
  // The content size depends on the view, so it is settled first; the header is placed last, when
  // the scroll bars are known.
  RecalcContentSize();
  cScrollWnd::OnSize(type, width, height);
  RecalcLayout();
}

// --- painting ---

bool cTreeWindow::OnPaint() {
  // The bar's line and page steps move the rows without telling the header: it follows
  // here, before the rows show at their new place.
  if (m_header && m_header->IsShown())
    if (cWindow* window = m_header->GetWindow(); window && window->GetHandle()) {
      RECT placed{};
      GetWindowRect(window->GetHandle(), &placed);
      // Turns the header's screen rectangle into this window's coordinates, so its left edge can
      // be compared with the scroll offset.
      MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&placed), 2);
      if (placed.left != -ContentFromClient(cPoint{0, 0}).x) FollowScrollWithHeader();
    }
  GDI::cPaintDC paint(this);
  const cRect view = GetViewRect();
  if (view.Width() <= 0 || view.Height() <= 0) return true;
  // Everything is drawn into an off-screen picture and copied over in one go, which avoids
  // flicker.
  const GDI::cScratchPictureDC scratch(SIZE{view.Width(), view.Height()});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& buffer = *scratch.Get();
  const std::uint32_t style = Style();
  // Filled before the content mapping, so the whole picture is covered at any scroll.
  if (m_skin) m_skin->DrawTreeBackground(buffer, cRect(0, 0, view.Width(), view.Height()), style);
  // From here on drawing uses content coordinates, so row rectangles can be passed unchanged.
  // RestoreDC ends this before the focus frame and the final copy, which use view coordinates.
  PrepareDC(&buffer, true);
  HFONT font = GetFont();
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ oldFont = font ? SelectObject(buffer.hdc, font) : nullptr;
  SetBkMode(buffer.hdc, TRANSPARENT);

  const cRect visible = GetVisibleLogicalRect();
  const cPoint scroll = GetScrollPosition();
  const bool dragging = m_dragKind == 2;
  cItemWalk walk;
  std::int32_t endY = 0;
  for (BeginItemWalk(walk, nullptr, true); !walk.Ended(); NextItemWalk(walk)) {
    const cRect row = GetWalkRowRect(walk);
    endY = std::max(endY, row.bottom);
    // Rows below the view are skipped by ending the walk, except in a drag: then endY must reach
    // the last row, since the mark for dropping after everything is drawn there.
    if (row.top >= visible.bottom && !dragging) break;
    cRect shown;
    RectIntersect(row, shown, visible);
    if (RectIsEmpty(shown)) continue;
    cItem* item = walk.Current();
    DrawItem(buffer, item, walk);
    if (dragging && item == m_dropTarget.item && m_skin) {
      if (m_dropTarget.position == 1) {
        cRect frame = row;
        frame.right += scroll.x;
        m_skin->DrawTreeDropMark(buffer, true, true, frame, cRect());
      } else {
        m_skin->DrawTreeDropMark(buffer, false, true, row, cRect(visible.left, row.top, visible.right, row.top + 2));
      }
    }
  }
  if (dragging && !m_dropTarget.item && m_skin) {
    m_skin->DrawTreeDropMark(buffer, false, false, cRect(), cRect(visible.left, endY, visible.right, endY + 2));
  }
  if (oldFont) SelectObject(buffer.hdc, oldFont);
  RestoreDC(&buffer);
  if (m_skin) {
    m_skin->DrawTreeFocus(buffer, cRect(0, 0, view.Width(), view.Height()), style,
                          std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE)), GetFocus() == m_handle);
  }
  BitBlt(paint.hdc, view.left, view.top, view.Width(), view.Height(), buffer.hdc, 0, 0, SRCCOPY);
  return true;
}

void cTreeWindow::DrawItem(GDI::cDC& dc, cItem* item, const cItemWalk& walk) {
  cItemLayout layout;
  // Uses the widths cached by RecalcContentSize or GetItemLayout, as no DC is passed.
  GetRowLayout(layout, walk, nullptr);
  const std::uint32_t style = walk.style;
  const bool selected = item->IsSelected();
  const bool hot = item == m_hotItem;
  const bool grid = (style & kTreeGrid) != 0;
  std::uint32_t flags = 0;
  if (item->IsParent()) flags |= Skin::kTreeRowParent;
  if (grid) flags |= Skin::kTreeRowGrid;
  if (selected) flags |= Skin::kTreeRowSelected;
  if (hot) flags |= Skin::kTreeRowHot;
  if (style & kTreeStriped) flags |= Skin::kTreeRowStriped;
  if (m_skin) m_skin->DrawTreeItem(dc, layout.row, layout.text, style, flags, walk.visits);

  Painter::Color color = SkinColor(m_skin, Skin::WindowTextColor);
  // Selection colour wins over the face colour that grid parents get, and other rows take the
  // window text colour.
  if (selected) {
    color = SkinColor(m_skin, Skin::SelectedTextColor);
  } else if (grid && item->IsParent()) {
    color = SkinColor(m_skin, Skin::FaceTextColor);
  }
  const COLORREF oldColor = SetTextColor(dc.hdc, GDI::ToColorRef(color));
  if (item->IsParent() && !RectIsEmpty(layout.expandButton) && m_skin) {
    m_skin->DrawGlyphDC(dc, layout.expandButton, item->IsExpanded() ? 2 : 4, color);
  }
  if (!RectIsEmpty(layout.checkBox) && m_skin) {
    m_skin->DrawCheckBoxItemDC(dc, layout.checkBox, 0, (item->state & kItemChecked) != 0, selected, hot);
  }
  DrawItemImage(dc, item, walk, layout.image);
  if (!item->text.IsEmpty()) {
    RECT text = GDI::ToRECT(layout.text);
    const auto* chars = reinterpret_cast<LPCWSTR>(item->text.c_str());
    // A hidden header counts as no columns, so the row falls back to a single line of text.
    const std::vector<std::int32_t> widths =
        m_header && m_header->IsShown() ? m_header->GetColumnWidths() : std::vector<std::int32_t>{};
    // Text is drawn in one of three ways: grid leaves centred and wrapped, rows with two or more
    // columns cell by cell, and the rest as one line cut off with an ellipsis.
    if (walk.IsGridLeaf()) {
      TextRuns::Draw(dc.hdc, chars, -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else if (widths.size() >= 2) {
      DrawColumns(dc, item, layout.text, widths);
    } else {
      const bool bold = (item->state & kItemBold) != 0;
      const bool link = item->linkColumn == 0;
      HFONT made = nullptr;
      HGDIOBJ old = nullptr;
      if (bold || link) {
        LOGFONTW description = {};
        // Bold and underline are put on a copy of the font in the DC, so the row keeps its face
        // and size. The copy is deselected and deleted below.
        HFONT current = static_cast<HFONT>(GetCurrentObject(dc.hdc, OBJ_FONT));
        if (current && GetObjectW(current, sizeof(description), &description)) {
          if (bold) description.lfWeight = FW_BOLD;
          if (link) description.lfUnderline = TRUE;
          made = CreateFontIndirectW(&description);
          if (made) old = SelectObject(dc.hdc, made);
        }
        if (link) SetTextColor(dc.hdc, GDI::ToColorRef(SkinColor(m_skin, Skin::LinkTextColor)));
      }
      TextRuns::Draw(dc.hdc, chars, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (made) {
        SelectObject(dc.hdc, old);
        DeleteObject(made);
      }
    }
  }
  // A link may have changed the text colour, here or in DrawColumns, so the colour found at the
  // start is put back for the next row.
  SetTextColor(dc.hdc, oldColor);
}

void cTreeWindow::DrawColumns(GDI::cDC& dc, cItem* item, const cRect& text, const std::vector<std::int32_t>& widths) {
  LOGFONTW base = {};
  if (m_skin) {
    // Cell fonts are built from the skin's base description rather than from the font selected in
    // the DC.
    base = m_skin->BaseLogFont;
  } else {
    Skin::FallbackLogFont(base);
  }
  static constexpr UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (std::size_t i = 0; i < widths.size(); ++i) {
    // A negative linkColumn means the row has no link. The sign test comes first because the cast
    // would turn it into a huge index.
    const bool link = item->linkColumn >= 0 && std::size_t(item->linkColumn) == i;
    // The link colour holds from the link column on.
    if (link) SetTextColor(dc.hdc, GDI::ToColorRef(SkinColor(m_skin, Skin::LinkTextColor)));
    const Container::cWideString* columnText = nullptr;
    if (i == 0) {
      columnText = &item->text;
    } else if (i - 1 < item->columnTexts.size()) {
      // Column 0 is the item's own text, so the extra texts are shifted by one: column 2 reads
      // columnTexts[1]. A row with fewer texts than columns leaves the remaining cells blank.
      columnText = &item->columnTexts[i - 1];
    }
    const cRect r = ColumnTextRect(text, widths, i);
    if (!columnText || r.right <= r.left || r.bottom <= r.top) continue;
    LOGFONTW description = base;
    if (item->state & kItemBold) description.lfWeight = FW_BOLD;
    if (link) description.lfUnderline = TRUE;
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
    RECT rect = GDI::ToRECT(r);
    // Clamped because it indexes the three-entry table above.
    const int alignment = m_header ? std::clamp(m_header->GetColumnAlignment(int(i)), 0, 2) : 0;
    TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(columnText->c_str()), -1, &rect,
              kAlign[alignment] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (old) SelectObject(dc.hdc, old);
    if (font) DeleteObject(font);
  }
}

void cTreeWindow::DrawItemImage(GDI::cDC& dc, cItem* item, const cItemWalk& walk, const cRect& imageRect) {
  if (!m_pictures && !m_images) return;
  // Images are fetched lazily: the owner is asked while the row is painted and is expected to set
  // imageIndex on the item and clear the request bit.
  if (item->imageIndex == kImageAskOwner) {
    cNotify notify{};
    notify.item = item;
    notify.request = kRequestImage;
    SendNotify(kNotifyImage, &notify.header);
    // An owner that answered without an image is not asked again; one that did not
    // answer (the bit still set) is asked at the next paint.
    if (!(notify.request & kRequestImage) && item->imageIndex < 0) item->imageIndex = -1;
  }
  if (item->imageIndex < 0) return;
  if (m_pictures) {
    // An index past the end of the list draws nothing.
    if (std::size_t(item->imageIndex) >= m_pictures->size()) return;
    const Painter::cPicture* picture = (*m_pictures)[std::size_t(item->imageIndex)];
    if (!picture) return;
    cPoint at{imageRect.left, imageRect.top};
    const cRect source(0, 0, picture->width, picture->height);
    if (auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc)) {
      pictureDC->DrawPicture(at, *picture, source);
    } else {
      dc.cDC::DrawPicture(at, *picture, source);
    }
    return;
  }
  ImageList_Draw(m_images, item->imageIndex, dc.hdc, imageRect.left, imageRect.top, ILD_TRANSPARENT);
}

// --- messages ---

LResult cTreeWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // A drag whose capture went elsewhere (Escape, another window) ends without a drop.
  if (message == WM_CAPTURECHANGED && m_drag.active && reinterpret_cast<HWND>(lParam) != m_handle) CancelDrag();
  return cTreeBaseWindow::WindowProc(message, wParam, lParam);
}

// Inside a dialog the arrow keys would otherwise move between controls instead of reaching
// OnKeyDown.
std::uint32_t cTreeWindow::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS; }

void cTreeWindow::OnContextMenu(cWindow* window, tagPOINT* point) { cWindow::OnContextMenu(window, point); }

void cTreeWindow::OnSetFocus(cWindow* previous) {
  // OnPaint draws the focus state, so gaining focus repaints at once, frame included. Losing it
  // does the same.
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  cTreeBaseWindow::OnSetFocus(previous);
}

void cTreeWindow::OnKillFocus(cWindow* next) {
  if (m_handle) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  cTreeBaseWindow::OnKillFocus(next);
}

bool cTreeWindow::OnNotify(tagNMHDR* header, LResult* result) {
  if (header && header->code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    // The structure's own buffer holds 80 characters. When no tip is needed the function leaves it
    // empty, and the tooltip then shows nothing.
    GetToolTipText(reinterpret_cast<char16_t*>(info->szText), 80);
    info->lpszText = info->szText;
    if (result) *result = 0;
    return true;
  }
  return cTreeBaseWindow::OnNotify(header, result);
}

// Gives a tip only when the row's text does not fit wholly inside the view. A false result means
// no tip is wanted.
bool cTreeWindow::GetToolTipText(char16_t* buffer, int size) {
  if (!buffer || size <= 0) return false;
  buffer[0] = 0;
  if (!m_handle) return false;
  POINT cursor = {};
  GetCursorPos(&cursor);
  ScreenToClient(m_handle, &cursor);
  const cPoint scroll = GetScrollPosition();
  const cHitInfo hit = HitTest(cPoint{cursor.x + scroll.x, cursor.y + scroll.y});
  if (!hit.item) return false;
  const cItemLayout layout = GetItemLayout(hit.item);
  GDI::cClientDC dc(this);
  HFONT font = GetFont();
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = font ? SelectObject(dc.hdc, font) : nullptr;
  RECT measured = GDI::ToRECT(layout.text);
  TextRuns::Draw(dc.hdc, reinterpret_cast<LPCWSTR>(hit.item->text.c_str()), -1, &measured, DT_CALCRECT | DT_NOPREFIX);
  if (old) SelectObject(dc.hdc, old);
  // The layout is in content coordinates, so it is shifted by the scroll offset before being
  // compared with the view.
  OffsetRect(&measured, -scroll.x, -scroll.y);
  const cRect view = GetViewRect();
  if (measured.left >= view.left && measured.top >= view.top && measured.right <= view.right &&
      measured.bottom <= view.bottom) {
    return false;
  }
  const auto text = hit.item->text.View();
  // One place is kept for the terminator: a size of 80 allows at most 79 characters, and longer
  // text is cut.
  const std::size_t count = std::min<std::size_t>(text.size(), std::size_t(std::min(size - 1, 79)));
  std::copy_n(text.data(), count, buffer);
  buffer[count] = 0;
  return true;
}

// Records a press that may become a drag. Kind 1 waits for the pointer to travel far enough;
// pending marks a press on an already selected row, whose click OnLButtonUp completes.
void cTreeWindow::ArmDrag(const cHitInfo& hit, cPoint point, bool pending) {
  m_pressed = hit;
  BeginMouseDrag(m_drag, point, 0);
  m_pending = pending;
  m_pendingItem = pending ? hit.item : nullptr;
  m_dropTarget = cTreeDropTarget{nullptr, 0};
  m_dragKind = 1;
}

void cTreeWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (IsPanning()) {
    cScrollWnd::OnLButtonDown(keys, point);
    return;
  }
  if (m_renameBox.GetHandle()) m_renameBox.Show(false);
  SetFocus();
  const cPoint client = PointOf(point);
  const cHitInfo hit = HitTest(ContentFromClient(client));
  cItem* item = hit.item;
  if (!item) {
    // A press below the rows clears the selection and then the focus.
    ClearSelectionAndNotify();
    m_focus = nullptr;
    return;
  }
  const bool shift = (keys & MK_SHIFT) != 0;
  const bool ctrl = (keys & MK_CONTROL) != 0;
  const std::uint32_t style = Style();
  const bool single = (style & kTreeSingleSelection) != 0;
  // Taken before the first notification, so the check near the end can tell whether the owner
  // deleted anything in between.
  const std::uint64_t removals = m_removals;
  const bool canDrag = (style & kTreeDragItems) != 0;
  if (hit.part == kHitExpandButton) {
    ExpandItemAndNotify(item, !item->IsExpanded());
    return;
  }
  if (hit.part == kHitCheckBox) {
    if (shift && m_focus) {
      Repaint();
    } else {
      // Shift keeps the other marks and Ctrl switches toggling off. A plain click therefore flips
      // this box and leaves the rest, while Ctrl alone makes it the only one marked.
      MarkItem(item, shift, !ctrl);
    }
    Repaint();
    Notify(kNotifyClick, item);
    return;
  }
  if (!single && shift && m_focus) {
    SelectRange(m_focus, item, ctrl);
    Repaint();
    if (canDrag) ArmDrag(hit, client, false);
  } else if (ctrl) {
    if (item->IsSelected()) {
      // Ctrl on a selected row takes it out of the selection and arms no drag.
      item->state &= std::uint8_t(~kItemSelected);
      Repaint();
      Notify(kNotifySelection, item);
    } else {
      m_focus = item;
      if (!single) {
        SelectItem(item, shift, ctrl);
      } else {
        ClearSelection();
        item->state |= kItemSelected;
        Notify(kNotifySelection, item);
      }
      Repaint();
      if (canDrag) ArmDrag(hit, client, false);
    }
  } else if (item->IsSelected()) {
    // The selection is left alone for now. Reducing it to this row at once would make it
    // impossible to drag several selected rows together, so that waits for a release without a
    // drag.
    ArmDrag(hit, client, true);
  } else {
    if (single) ClearSelectionAndNotify();
    m_focus = item;
    SelectItem(item, shift && !single, ctrl);
    Repaint();
    if (canDrag) ArmDrag(hit, client, false);
  }
  // The owner may have deleted the item on an earlier notification.
  if (m_removals != removals && !GetParentItem(item)) return;
  m_focus = item;
  Notify(kNotifyClick, item);
}

void cTreeWindow::UpdateDragImage(cPoint client) {
  std::vector<cItem*> dragged;
  // Only top-level items are gathered. If none of them is selected no image window appears, and
  // without that window OnLButtonUp sends no drop.
  for (auto& child : m_root.children) {
    if (child->IsSelected()) dragged.push_back(child.get());
  }
  if (dragged.empty()) return;
  CreateDragImageWindow();
  if (!m_dragImage.GetHandle()) return;
  m_dragImage.items = dragged;
  m_dragImage.target = m_dropTarget.item;
  m_dragImage.position = m_dropTarget.position;
  POINT cursor{client.x, client.y};
  ClientToScreen(m_handle, &cursor);
  RECT window = {}, inner = {};
  GetWindowRect(m_handle, &window);
  GetClientRect(m_handle, &inner);
  if (cursor.y >= window.top && cursor.y < window.bottom) {
    // One image height per item, capped at 48: two items with 16 pixel images give 32, five give
    // 48.
    const int height = std::min<int>(m_metrics.imageSize.y * int(dragged.size()), 48);
    // A popup is placed in screen coordinates, centred on the cursor vertically and as wide as the
    // tree's client area.
    SetWindowPos(m_dragImage.GetHandle(), HWND_TOPMOST, window.left, cursor.y - height / 2, inner.right, height,
                 SWP_NOACTIVATE);
    InvalidateRect(m_dragImage.GetHandle(), nullptr, FALSE);
  }
  // Shown without activation, so the keyboard (Escape) stays with the tree.
  ShowWindow(m_dragImage.GetHandle(), SW_SHOWNOACTIVATE);
}

void cTreeWindow::CreateDragImageWindow() {
  // Created on the first move of a drag and reused until DestroyDragImage.
  if (m_dragImage.GetHandle()) return;
  m_dragImage.tree = this;
  if (!m_dragImage.Create(WS_EX_TOPMOST | WS_EX_TRANSPARENT, u"DragImage", WS_POPUP, cRect(0, 0, 100, 36), m_handle,
                          0, nullptr)) {
    return;
  }
  // 153 of 255 is 60 percent opaque, so the rows beneath stay visible.
  m_dragImage.SetLayeredAlpha(153);
}

void cTreeWindow::DestroyDragImage() {
  m_dragImage.items.clear();
  m_dragImage.target = nullptr;
  if (m_dragImage.GetHandle()) m_dragImage.Destroy();
}

// Ends a drag without a drop and returns the drag state to idle. It does not release the mouse
// capture; a caller that still holds it does so afterwards.
void cTreeWindow::CancelDrag() {
  if (m_handle) KillTimer(m_handle, kAutoScrollTimer);
  m_drag.active = 0;
  m_dragKind = 0;
  m_pending = false;
  m_pendingItem = nullptr;
  m_dropTarget.item = nullptr;
  DestroyDragImage();
  Repaint();
}

void cTreeWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (IsPanning()) {
    cScrollWnd::OnMouseMove(keys, point);
    return;
  }
  const cPoint client = PointOf(point);
  const cPoint content = ContentFromClient(client);
  if (!m_drag.active) {
    const cHitInfo hit = HitTest(content);
    if (hit.item != m_hotItem) {
      // Both the row losing the highlight and the one gaining it are redrawn, so no stale
      // highlight is left behind.
      if (m_hotItem) RedrawItem(m_hotItem);
      m_hotItem = hit.item;
      m_hot = hit;
      if (m_hotItem && m_toolTip) {
        TTTOOLINFOW info = {};
        info.cbSize = kToolInfoSize;
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = m_handle;
        info.uId = 0;
        info.hinst = GetToolkitInstance();
        if (SendMessageW(m_toolTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
          // Setting the callback text again makes the tooltip ask for the new row's text instead
          // of keeping the last one.
          info.lpszText = LPSTR_TEXTCALLBACKW;
          SendMessageW(m_toolTip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
        }
      }
      if (m_hotItem) RedrawItem(m_hotItem);
    } else if (m_hotItem) {
      m_hot.part = hit.part;
      RedrawItem(m_hotItem);
    }
    // Windows reports the leave once per request, so tracking is started again only after
    // OnMouseLeave has reset the flag.
    if (!m_trackingLeave) {
      TrackMouseLeave();
      m_trackingLeave = true;
    }
    return;
  }
  if (m_focus) {
    if (m_dragKind == 1 && DragDistanceReached(m_drag.start, client)) {
      // With this style the owner carries out the drag. The tree ends its own first and clears
      // active before ReleaseCapture, so WindowProc does not treat the lost capture as a cancel.
      if (Style() & kTreeDragOut) {
        m_drag.active = 0;
        m_drag.current = client;
        m_dragKind = 0;
        ReleaseCapture();
        if (m_pressed.item) Notify(m_drag.mode == 1 ? kNotifyBeginDragOther : kNotifyBeginDrag, m_pressed.item);
        return;
      }
      m_dragKind = 2;
      StartAutoScroll();
    }
    if (m_dragKind == 2) {
      const cTreeDropTarget before = m_dropTarget;
      // The previous position is passed in along with the pointer, and the result is compared with
      // the old target so the tree repaints only when the mark has moved.
      m_dropTarget = FindDropTarget(WalkSource(), content, m_dropTarget.position);
      UpdateDragImage(client);
      if (before.item != m_dropTarget.item || before.position != m_dropTarget.position) {
        RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      }
    }
  }
  if (client != m_drag.current) m_drag.moved |= 1;
  m_drag.current = client;
}

void cTreeWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (IsPanning()) {
    cScrollWnd::OnLButtonUp(keys, point);
    return;
  }
  if (!m_drag.active) return;
  const cPoint client = PointOf(point);
  // Still kind 1 means the pointer never went far enough to drag, so this is a click. Only a press
  // that was left pending, and is released on the same row, has selection work to do.
  if (m_dragKind == 1) {
    const cHitInfo hit = HitTest(ContentFromClient(client));
    cItem* item = hit.item;
    if (item && IsRowPart(hit.part) && m_pending && item == m_pendingItem) {
      m_pending = false;
      const std::uint64_t removals = m_removals;
      if (keys & MK_CONTROL) {
        item->state &= std::uint8_t(~kItemSelected);
      } else {
        if (Style() & kTreeSingleSelection) ClearSelectionAndNotify();
        // Clearing the selection notified the owner, who may have deleted this row. The same test
        // guards the click notification below.
        if (m_removals == removals || GetParentItem(item)) {
          m_focus = item;
          SelectItem(item, (keys & MK_SHIFT) != 0, false);
        }
      }
      Repaint();
      if (m_removals == removals || GetParentItem(item)) Notify(kNotifyClick, item);
    }
    if (item) Repaint();
  } else if (m_dragKind == 2 && m_dragImage.GetHandle()) {
    ShowWindow(m_dragImage.GetHandle(), SW_HIDE);
    m_dragImage.target = nullptr;
    cDropNotify drop{};
    drop.items = m_dragImage.items;
    drop.target = m_dropTarget.item;
    drop.position = m_dropTarget.position;
    // Ended before the owner hears of it, so nothing it does re-enters the drag.
    m_drag.active = 0;
    m_dragKind = 0;
    SendNotify(kNotifyDrop, &drop.header);
    DestroyDragImage();
    Repaint();
  }
  // Common clean-up for a click, a drop and a drag that had no image window. The capture is
  // released last, when active is already 0.
  if (m_handle) KillTimer(m_handle, kAutoScrollTimer);
  m_drag.active = 0;
  m_drag.current = client;
  m_dragKind = 0;
  m_pending = false;
  m_pendingItem = nullptr;
  m_dropTarget.item = nullptr;
  if (GetCapture() == m_handle) ReleaseCapture();
}

void cTreeWindow::OnLButtonDblClk(std::uint32_t, tagPOINT* point) {
  const cHitInfo hit = HitTest(ContentFromClient(PointOf(point)));
  if (!hit.item || !IsRowPart(hit.part)) return;
  cItem* item = hit.item;
  if (item->IsParent()) {
    // A parent only opens or closes on a double click; it is leaves that are selected and reported
    // as double-clicked.
    ExpandItemAndNotify(item, !item->IsExpanded());
    return;
  }
  m_focus = item;
  ClearSelection();
  if (!item->IsSelected()) {
    item->state |= kItemSelected;
    Notify(kNotifySelection, item);
  }
  Repaint();
  // Focus still on the item shows that the selection notification did not remove it.
  if (m_focus == item) Notify(kNotifyDoubleClick, item);
}

void cTreeWindow::OnMouseLeave() {
  if (m_hotItem) RedrawItem(m_hotItem);
  m_hotItem = nullptr;
  m_hot = cHitInfo{};
  m_trackingLeave = false;
}

void cTreeWindow::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  switch (key) {
    case VK_SPACE:
      // Space goes to the scrolling code alone and skips the general handling at the end.
      cScrollWnd::OnKeyDown(key, repeat, flags);
      return;
    case VK_ESCAPE:
      if (m_drag.active) {
        // Cancelled before the capture is let go, so the capture message finds no active drag.
        CancelDrag();
        if (GetCapture() == m_handle) ReleaseCapture();
      }
      break;
    case VK_LEFT:
      if (m_focus) {
        if (m_focus->IsParent() && m_focus->IsExpanded()) {
          // Left first closes an open parent; on a closed one or a leaf it moves to the parent.
          // The hidden root is excluded because it has no row to focus.
          ExpandFocusItem(false);
        } else if (cItem* parent = GetParentItem(m_focus); parent && parent != &m_root) {
          m_focus = parent;
          ClearSelection();
          if (!parent->IsSelected()) {
            parent->state |= kItemSelected;
            Notify(kNotifySelection, parent);
          }
          if (m_focus) EnsureVisible(m_focus);
          Repaint();
        }
      }
      break;
    case VK_UP: SelectAdjacentItem(true); break;
    case VK_RIGHT: ExpandFocusItem(true); break;
    case VK_DOWN: SelectAdjacentItem(false); break;
    default: break;
  }
  // Calls cWindow directly and so passes over the key handling of cScrollWnd, which is used for
  // Space alone.
  cWindow::OnKeyDown(key, repeat, flags);
}

bool cTreeWindow::OnTimer(std::uint32_t id, LParam lParam) {
  switch (id) {
    case kHoverTimer: {
      POINT cursor = {};
      GetCursorPos(&cursor);
      ScreenToClient(m_handle, &cursor);
      RECT client = {};
      GetClientRect(m_handle, &client);
      // Clears the highlight once the cursor is found outside the client area, then stops the
      // timer.
      if (!PtInRect(&client, cursor)) {
        if (m_hotItem) RedrawItem(m_hotItem);
        m_hotItem = nullptr;
        m_hot = cHitInfo{};
        if (m_hoverTimer) KillTimer(m_handle, UINT_PTR(m_hoverTimer));
      }
      return true;
    }
    case kAutoScrollTimer:
    case kAnimationTimer:
      cScrollWnd::OnTimer(id, lParam);
      return true;
    default:
      cWindow::OnTimer(id, lParam);
      return true;
  }
}

// --- drag image ---

bool cTreeWindow::cPopupDragImageWnd::OnPaint() {
  GDI::cPaintDC paint(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  // With no row under the drag there is no drop target, and the image is left unpainted.
  if (!target || !tree || client.right <= 0 || client.bottom <= 0) return true;
  GDI::cPictureDC buffer;
  if (!buffer.Create(SIZE{client.right, client.bottom})) return true;
  buffer.FillSolidRect(GDI::FromRECT(client), 0xFF222222u);
  // Filled one pixel smaller on each side, so the darker fill before it remains as a border.
  buffer.FillSolidRect(cRect(1, 1, client.right - 1, client.bottom - 1), 0xFFD2FF72u);
  SetBkMode(buffer.hdc, TRANSPARENT);
  HFONT font = tree->GetFont();
  if (!font && tree->GetSkin()) font = tree->GetSkin()->GetFont(Skin::FontNormal);
  HGDIOBJ oldFont = font ? SelectObject(buffer.hdc, font) : nullptr;
  for (cItem* item : items) {
    cItem* parent = tree->GetParentItem(item);
    // An item that is no longer in the tree is skipped.
    if (!parent) continue;
    std::size_t index = 0;
    while (index < parent->children.size() && parent->children[index].get() != item) ++index;
    cItemWalk walk;
    tree->BeginItemWalk(walk, parent, true);
    // DrawItem needs a walk standing on the item, so one is started at its parent and set to the
    // item's index by hand. The view becomes this window and the scroll zero, so the tree's own
    // scroll position does not shift the picture.
    walk.index = index;
    walk.view = GDI::FromRECT(client);
    walk.scroll = cPoint{0, 0};
    tree->DrawItem(buffer, item, walk);
  }
  if (oldFont) SelectObject(buffer.hdc, oldFont);
  BitBlt(paint.hdc, 0, 0, client.right, client.bottom, buffer.hdc, 0, 0, SRCCOPY);
  return true;
}

}  // namespace Window
