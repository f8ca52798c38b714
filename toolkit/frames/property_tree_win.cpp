/*
 * Stacks child panels in a scrolling column and paints the headers between them on the parent
 * window. A panel sizes itself to its rows and keeps its shown, expanded and checked bits in its
 * state; the tree combines those bits with the panels' window rectangles to place, show, hide,
 * paint and hit test them. Changing a bit does not move the column by itself: a RecalcLayout of
 * the tree has to follow. Layout requests made during a hold are merged into one pass at the last
 * release. The list of child windows is cached between these steps and checked before use.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "foundation/wide_string.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/property_tree.h"

namespace Window {

namespace {

// One hook for the whole program: setting another replaces it.
PropertyFocusHook g_focusHook = nullptr;

// The window's own skin wins over the current one. The result can still be null, so callers test
// it and fall back to fixed numbers.
Skin::cSkin* SkinOf(const cWindow* w) {
  Skin::cSkin* s = w ? w->GetSkin() : nullptr;
  return s ? s : Skin::GetCurrentSkin();
}

// The skin's line height, and its header metric (5/4 of the line height).
std::int32_t SkinLineHeight(const cWindow* w) {
  Skin::cSkin* skin = SkinOf(w);
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
}
// Without a large font height the metric is worked out in whole numbers: a line height of 16 gives
// 16 * 5 / 4 = 20.
std::int32_t HeaderMetric(const cWindow* w) {
  Skin::cSkin* skin = SkinOf(w);
  return skin && skin->FontHeightLarge > 0 ? skin->FontHeightLarge : SkinLineHeight(w) * 5 / 4;
}

// GetWindowRect answers in screen coordinates. Both corners are mapped in one call of two points,
// which the system treats as a rectangle, so left and right stay in order under a mirrored parent.
cRect RectInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

cPoint PointOf(const tagPOINT* p) { return p ? cPoint{p->x, p->y} : cPoint{}; }

// The window's own visible style: a parent whose redraw is off hides it from IsWindowVisible.
bool Styled(HWND w) { return (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

void SetPropertyFocusHook(PropertyFocusHook hook) { g_focusHook = hook; }

// Filters from cheap to costly: the kind of message first, then the focus, then a question to the
// control itself. False leaves the key to the caller's normal handling.
bool OfferEnterOrEscapeToPage(tagMSG* message) {
  if (!message || message->message != WM_KEYDOWN || (message->wParam != VK_RETURN && message->wParam != VK_ESCAPE))
    return false;
  HWND focus = GetFocus();
  // The key must be meant for the focused control or a window inside it, such as the edit field
  // within a combo box.
  if (!focus || (focus != message->hwnd && !IsChild(focus, message->hwnd))) return false;
  // A control that wants the key (an open drop-down) keeps it.
  if (SendMessageW(focus, WM_GETDLGCODE, message->wParam, reinterpret_cast<LPARAM>(message)) &
      (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))
    return false;
  // The nearest enclosing panel decides alone. If it declines the keys, the search ends there and
  // a panel further out is not asked.
  for (HWND w = GetParent(focus); w; w = GetParent(w)) {
    auto* page = dynamic_cast<cPropertyPanel*>(cWindow::FromHandle(w));
    if (!page) continue;
    if (!page->TakesEnterAndEscape()) return false;
    if (message->wParam == VK_RETURN)
      page->OnOK();
    else
      page->OnCancel();
    return true;
  }
  return false;
}
void RunPropertyFocusHook() {
  if (g_focusHook) g_focusHook();
}

// --- panel ---

cPropertyPanel::cPropertyPanel() {}

// The window is destroyed while the rows' list in root still exists, because OnDestroy walks it.
// By now a derived class is already gone, so its overrides no longer run; one that needs its own
// OnDestroy must destroy the window in its own destructor.
cPropertyPanel::~cPropertyPanel() {
  if (m_handle && IsWindow(m_handle)) Destroy();
}

// Null when the parent is no tree, as for a panel placed in some other window; callers have to
// test it.
cPropertyTree* cPropertyPanel::GetTree() const { return dynamic_cast<cPropertyTree*>(GetParentObject()); }

std::int32_t cPropertyPanel::ContentHeight() const {
  if (root.children.empty()) return root.GetRowHeight();
  return root.GetChildTop(nullptr);
}

// Builds the window one pixel high, then measures the content and resizes. False means no window
// was made, and state is left as it was.
bool cPropertyPanel::Create(std::int32_t captionId, cWindow* parent, std::uint32_t style, std::int32_t extraState) {
  RECT c{};
  if (parent && parent->GetHandle()) GetClientRect(parent->GetHandle(), &c);
  auto* tree = dynamic_cast<cPropertyTree*>(parent);
  // Only a tree sets its panels in from the sides, so any other parent gives no narrowing.
  const std::int32_t narrow = tree ? tree->metrics.marginX + tree->metrics.insetX : 0;
  cRect rect = PanelCreateRect({c.left, c.top, c.right, c.bottom}, tree != nullptr, narrow);
  rect.bottom = rect.top + 1;  // the template needs some height; the real one follows
  if (!CreateFromTemplate(WS_EX_CONTROLPARENT, GetUITextOrEmpty(captionId), style | DS_CONTROL, rect, parent, captionId))
    return false;
  // Told directly, since a child whose style suppresses parent notices would not reach the tree's
  // WindowProc.
  if (tree) tree->ForgetChildList();
  // Bits are only added here: the header and expanded bits set by default cannot be turned off
  // through extraState.
  state |= extraState;
  std::int32_t height = ContentHeight();
  // A starting height only. RecalcLayout below compares the client height with ContentHeight again
  // and settles any difference.
  if (GetLargeRowsMode()) height *= 2;
  const cRect now = RectInParent(m_handle);
  MoveTo({now.left, now.top, now.right, now.top + height});
  RecalcLayout();
  return true;
}

bool cPropertyPanel::OnInitDialog() {
  // Keeps the panel's own painting from running over its controls.
  ModifyStyle(0, WS_CLIPCHILDREN);
  return cDialog::OnInitDialog();
}

void cPropertyPanel::OnDestroy() {
  // The rows outlive the window; made again in a new window they must join its list.
  for (cProperty* row : root.children)
    if (row && row->parent == &root) row->parent = nullptr;
  // Drops the pointers, not the rows. A row whose parent is no longer this root keeps that parent.
  root.children.clear();
}

// Fits the window's height to the visible rows first, then gives each row the full client width.
// Position and width of the panel stay as they are; placing it is the tree's part.
void cPropertyPanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t total = ContentHeight();
  bool resized = false;
  if (total != client.bottom) {
    const cRect now = RectInParent(m_handle);
    // Only the difference is applied, so a frame around the client area keeps its thickness: with
    // content 120, client 100 and a bottom edge at 300, the new bottom is 320.
    resized = MoveTo({now.left, now.top, now.right, now.bottom + (total - client.bottom)});
    GetClientRect(m_handle, &client);
  }
  // Hidden rows take neither height nor gap. Rows of 20 and 30 land at 0 to 20 and 24 to 54, and y
  // ends at 58; the 4 after the last row counts too, as in ContentHeight.
  std::int32_t y = 0;
  for (cProperty* row : root.children) {
    if (!row->IsVisible()) continue;
    const std::int32_t h = row->GetRowHeight();
    row->Layout({0, y, client.right, y + h});
    y += h + 4;
  }
  // Painted with the other pending paints, not at once: a tool switch resizes several.
  if (resized) RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

// The header lies outside the panel's window, in the tree's client area, so the tree is what must
// be invalidated. No erase is asked for, as the tree's paint covers its whole client.
void cPropertyPanel::RepaintHeader() {
  cPropertyTree* tree = GetTree();
  if (!tree || !tree->GetHandle()) return;
  const cSectionGeometry g = tree->GetPanelRect(this);
  RECT r{g.header.left, g.header.top, g.header.right, g.header.bottom};
  InvalidateRect(tree->GetHandle(), &r, FALSE);
}

// Changes the bit and the header only. The panel's window appears or goes, and the panels below
// move, at the tree's next RecalcLayout, which the caller must ask for.
void cPropertyPanel::SetExpanded(bool expanded) {
  state = expanded ? (state | kPanelExpanded) : (state & ~kPanelExpanded);
  RepaintHeader();
}

// The bit is set before OnHeaderCheck runs, so a handler reads the new state. Pass notify as false
// to set the box without running the handler.
void cPropertyPanel::SetChecked(bool checked, bool notify) {
  state = checked ? (state | kPanelChecked) : (state & ~kPanelChecked);
  RepaintHeader();
  if (notify) OnHeaderCheck(checked);
}

bool cPropertyPanel::OnPaint() {
  if (!m_paintControls) return cDialog::OnPaint();
  // Cleared first, so the special paint serves one showing and later paints go the ordinary way.
  m_paintControls = 0;
  return PaintWithPlainChildren(this);
}

bool cPropertyPanel::UpdateTextsWhenShown() {
  m_captionLater = (state & kPanelShown) ? 0 : 1;
  if (!m_captionLater) SetCaptionText();
  return true;
}

// Sets the bit and the window's visibility, but places nothing. A collapsed section gets the shown
// bit while its window stays hidden, since then only its header is drawn.
void cPropertyPanel::SetShown(bool shown) {
  if (shown) {
    state |= kPanelShown;
    // The caption is brought up to date before the window appears, so the first header paint has
    // the new text.
    if (m_captionLater) {
      m_captionLater = 0;
      SetCaptionText();
    }
    if ((state & kPanelExpanded) && m_handle && !Styled(m_handle)) {
      // A tool switch shows its pages whole: one paint draws each with its plain controls.
      m_paintControls = 1;
      ShowWindow(m_handle, SW_SHOWNA);
    }
  } else {
    state &= ~kPanelShown;
    if (m_handle && Styled(m_handle)) ShowWindow(m_handle, SW_HIDE);
  }
}

// True only when the shown bit changed. A section already marked as hidden still has its window
// hidden if that was left visible, and this counts as no change.
bool cPropertyPanel::ChangeShown(bool shown) {
  const bool now = (state & kPanelShown) != 0;
  if (now == shown) {
    if (!shown && m_handle && Styled(m_handle)) ShowWindow(m_handle, SW_HIDE);
    return false;
  }
  SetShown(shown);
  return true;
}

// --- tree ---

cPropertyTree::cPropertyTree() = default;
cPropertyTree::~cPropertyTree() = default;

std::uint32_t cPropertyTree::RegisterClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (GetClassInfoExW(GetToolkitInstance(), L"MvPropertyTree", &wc)) return 1;
  WNDCLASSEXW base{};
  base.cbSize = sizeof(base);
  // The base class must be registered before its details are read: its window procedure is
  // borrowed below, so this class's messages take the same route into the toolkit.
  cWindow::RegisterClass();
  GetClassInfoExW(GetToolkitInstance(), L"MvWindow", &base);
  // Without this style the system sends no double click messages and OnLButtonDblClk would not
  // run.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = base.lpfnWndProc;
  wc.hInstance = GetToolkitInstance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"MvPropertyTree";
  const ATOM atom = RegisterClassExW(&wc);
  return atom ? atom : GetLastError();
}

std::int32_t cPropertyTree::LineHeight() const { return SkinLineHeight(this); }

// Describes each child for the layout functions. When windows is given it is filled in step, so
// entry i of both lists is the same child; its object is null for a window the toolkit does not
// know. Going through the cache first costs no walk over the siblings.
std::vector<cTreeChild> cPropertyTree::Children(std::vector<cWindow*>* windows) {
  std::vector<cTreeChild> out;
  if (!m_handle) return out;
  // One handle that died or moved to another parent discards the whole list.
  if (m_childListKept)
    for (HWND w : m_childList)
      if (!IsWindow(w) || GetParent(w) != m_handle) m_childListKept = false;
  // Outside a hold, a child made without a notice (its style asks for none) would join
  // first or last among its siblings: the two ends are asked, not each child.
  if (m_childListKept && !m_childListChecked) {
    const HWND first = GetWindow(m_handle, GW_CHILD);
    const HWND last = first ? GetWindow(first, GW_HWNDLAST) : nullptr;
    const HWND keptFirst = m_childList.empty() ? nullptr : m_childList.front();
    const HWND keptLast = m_childList.empty() ? nullptr : m_childList.back();
    m_childListKept = first == keptFirst && last == keptLast;
  }
  if (!m_childListKept) {
    m_childList.clear();
    for (HWND w = GetWindow(m_handle, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) m_childList.push_back(w);
    ++childWalks;
    m_childListKept = true;
  }
  // Inside a hold this marks the ends as checked, so later uses skip that question. Outside one it
  // stays false and the next use asks again.
  m_childListChecked = m_layoutHolds > 0;
  for (HWND w : m_childList) {
    cWindow* object = cWindow::FromHandle(w);
    // The own scroll bars are no content.
    if (object == &GetOwnBar(0) || object == &GetOwnBar(1) || object == &GetCornerBox()) continue;
    cTreeChild c;
    const cRect r = RectInParent(w);
    // Also right for a collapsed panel: a hidden window keeps its rectangle, and with it the
    // height it reopens with.
    c.height = r.Height();
    if (auto* panel = dynamic_cast<cPropertyPanel*>(object)) {
      c.isPanel = true;
      // A panel is judged by its state bits, any other child by its visible style.
      c.state = panel->state;
    } else {
      c.visible = Styled(w);
    }
    out.push_back(c);
    if (windows) windows->push_back(object);
  }
  return out;
}

// The content is as wide as the client; only its height comes from the children.
cPoint cPropertyTree::GetContentSize() {
  RECT c{};
  if (m_handle) GetClientRect(m_handle, &c);
  return {c.right, TreeContentHeight(metrics, Children(nullptr))};
}

void cPropertyTree::UpdateScrollArea() {
  const cPoint size = GetContentSize();
  if (m_layoutHolds > 0) {
    RECT c{};
    if (m_handle) GetClientRect(m_handle, &c);
    const cRect client{c.left, c.top, c.right, c.bottom};
    if (m_heldContent == size.y && m_heldArea == client) return;
    m_heldArea = client;
    m_heldContent = size.y;
  }
  const cRect area{0, 0, size.x, size.y};
  cScrollWnd::UpdateScrollArea(area, area, {10, 10});
}

// Works for collapsed panels too, because the hidden window still has the rectangle the header is
// computed from. A null panel or one without a window gives an empty geometry.
cSectionGeometry cPropertyTree::GetPanelRect(cPropertyPanel* panel) {
  if (!panel || !panel->GetHandle()) return {};
  return ComputeSectionGeometry(metrics, RectInParent(panel->GetHandle()), panel->state, LineHeight());
}

// The first panel in child order that claims the point wins. With no match the panel is null, so
// callers look at the code before touching it.
cPropertyTree::cHit cPropertyTree::HitTest(cPoint point) {
  std::vector<cWindow*> windows;
  Children(&windows);
  for (cWindow* w : windows) {
    auto* panel = dynamic_cast<cPropertyPanel*>(w);
    if (!panel) continue;
    const std::int32_t code = SectionHitTest(GetPanelRect(panel), panel->state, point);
    if (code != kSectionHitNothing) return {code, panel};
  }
  return {};
}

void cPropertyTree::UpdateTexts() {
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Holds nest: after two HoldLayout calls the first release only lowers the count, and the second
// does the layout. The count must reach zero before RecalcLayout is called, or that would merely
// note the request again.
void cPropertyTree::ReleaseLayout() {
  if (m_layoutHolds > 0) --m_layoutHolds;
  if (m_layoutHolds > 0) return;
  if (std::exchange(m_layoutWaiting, false)) RecalcLayout();
  // What was remembered for the hold ends with it: the next use checks the list's ends, and the
  // next hold compares no sizes from this one.
  m_childListChecked = false;
  m_heldContent = -1;
}

LResult cPropertyTree::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // The cache is dropped before the base class handles the notice, so a layout started from there
  // reads the children anew.
  if (message == WM_PARENTNOTIFY && (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)) ForgetChildList();
  return cScrollWnd::WindowProc(message, wParam, lParam);
}

// Runs in fixed steps: compute positions, move the shown panels, show or hide their windows, then
// ask for repaints. During a hold it only notes that a layout is due.
void cPropertyTree::RecalcLayout() {
  if (!m_handle) return;
  if (m_layoutHolds > 0) {
    m_layoutWaiting = true;
    return;
  }
  std::vector<cWindow*> windows;
  const std::vector<cTreeChild> children = Children(&windows);
  RECT c{};
  GetClientRect(m_handle, &c);
  const cPoint scroll = GetScrollPosition();
  const std::vector<cPoint> tops = TreeLayout(metrics, {c.left, c.top, c.right, c.bottom}, scroll.x, scroll.y, children);
  std::vector<std::int32_t> oldTops(children.size()), newTops(children.size());
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Children that stay put get equal old and new tops: other controls, and panels not shown. A
    // collapsed panel does move, because its header is placed by its window.
    const bool moves = children[i].isPanel && (children[i].state & kPanelShown);
    const std::int32_t top = windows[i] ? RectInParent(windows[i]->GetHandle()).top : 0;
    oldTops[i] = top;
    newTops[i] = moves ? tops[i].y : top;
  }
  std::vector<bool> moved(children.size(), false);
  for (std::size_t i : TreeMoveOrder(oldTops, newTops)) moved[i] = windows[i]->MoveToPoint(tops[i]);
  // Sideways only moves keep their order.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].isPanel && (children[i].state & kPanelShown) && oldTops[i] == newTops[i])
      moved[i] = windows[i]->MoveToPoint(tops[i]) || moved[i];
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i].isPanel) continue;
    // Both bits are needed: a shown but collapsed panel keeps its header while its window is
    // hidden. ShowWindow is called only where the visibility differs.
    const bool want = (children[i].state & kPanelShown) && (children[i].state & kPanelExpanded);
    const bool visible = Styled(windows[i]->GetHandle());
    if (want != visible) ShowWindow(windows[i]->GetHandle(), want ? SW_SHOWNA : SW_HIDE);
  }
  // The headers between the panels are the tree's own paint. A shown panel paints
  // itself, once, with the other pending paints; so does a moved one: the system moves
  // its pixels along, and a panel shown just before and not yet painted would carry
  // the pixels of the page it replaced ("stale" marks of the last tool's page).
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!moved[i] || !children[i].isPanel) continue;
    if (IsWindowVisible(windows[i]->GetHandle()))
      RedrawWindow(windows[i]->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }
  // Headers and gaps may have changed anywhere in the column, so the whole client is repainted.
  InvalidateRect(m_handle, nullptr, FALSE);
}

// Dialog keys such as Tab are handled first, and a message used there goes no further. The rest is
// offered to the visible children in order until one takes it.
bool cPropertyTree::PreTranslateMessage(tagMSG* message) {
  if (m_handle && IsDialogMessageW(m_handle, message)) return true;
  if (!m_handle) return false;
  // The kept order up to a child without an object; the system is walked from there on.
  std::vector<HWND> children = ChildrenToFirstWithoutObject(m_handle);
  HWND rest = nullptr;
  // Children A, B, X and C, with X lacking an object, give the list A, B, X. X is taken off, A and
  // B are offered the message from the list, and the live walk starts at X, skips it and reaches
  // C.
  if (!children.empty() && cWindow::FromHandle(children.back()) == nullptr) {
    rest = children.back();
    children.pop_back();
  }
  auto offer = [message](HWND w) {
    cWindow* o = IsWindowVisible(w) ? cWindow::FromHandle(w) : nullptr;
    return o && o->PreTranslateMessage(message);
  };
  for (HWND w : children)
    if (offer(w)) return true;
  for (HWND w = rest; w; w = GetWindow(w, GW_HWNDNEXT))
    if (offer(w)) return true;
  return false;
}

bool cPropertyTree::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Enter and Escape arrive as these two commands from the dialog handling in PreTranslateMessage.
  if (id == IDOK || id == IDCANCEL) {
    RunPropertyFocusHook();
    return true;
  }
  return false;
}

LResult cPropertyTree::OnCreate(tagCREATESTRUCTW* create) {
  const LResult r = cScrollWnd::OnCreate(create);
  const std::int32_t m = HeaderMetric(this);
  // One and a half times the metric: 20 gives a header of 30.
  metrics.headerHeight = m + m / 2;
  return r;
}

void cPropertyTree::OnDestroy() {
  root.children.clear();
  m_childList.clear();
  m_childListKept = m_childListChecked = false;
  cScrollWnd::OnDestroy();
}

// Sets the panels' widths first and lays out afterwards, since a panel may change its height when
// its width changes.
void cPropertyTree::OnSize(std::uint32_t type, int width, int height) {
  const std::int32_t w = TreePanelWidth(metrics, GetViewRect().Width());
  std::vector<cWindow*> windows;
  const std::vector<cTreeChild> children = Children(&windows);
  // A new height alone (the header above the tree came or went) leaves the panels' sizes:
  // each SetWindowPos would still cost its round of messages.
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!children[i].isPanel) continue;
    const cRect now = RectInParent(windows[i]->GetHandle());
    if (now.Width() == std::max(0, w)) continue;
    // The zeros are ignored because of SWP_NOMOVE; the height passed is the present one, so only
    // the width changes. A negative width from a very narrow view becomes 0.
    SetWindowPos(windows[i]->GetHandle(), nullptr, 0, 0, std::max(0, w), children[i].height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The scroll area and the base class each lay the tree out; once is enough.
  HoldLayout();
  UpdateScrollArea();
  cScrollWnd::OnSize(type, width, height);
  // Makes the release lay out even if neither call above asked for it. Under an outer hold the
  // request stays noted until that one ends.
  m_layoutWaiting = true;
  ReleaseLayout();
}

// Draws background, headers and tail into an off-screen picture and copies it in one step, so no
// half-drawn state shows. BeginPaint and EndPaint run even when there is nothing to draw, or the
// system would keep sending paint messages.
bool cPropertyTree::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = SkinOf(this);
  // Lent again blank at the next paint: a new picture costs the system its pages each time.
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (skin && client.right > 0 && client.bottom > 0 && scratch.Get()) {
    GDI::cPictureDC& picture = *scratch.Get();
    const cRect all{0, 0, client.right, client.bottom};
    {
      // GDI may queue its calls. The queue is emptied wherever drawing passes between GDI and the
      // canvas, so that work on the same picture lands in order.
      GdiFlush();
      Painter::cCanvas canvas(picture.picture);
      skin->DrawPropertyTreeBackground(canvas, all, 0);
    }
    cRect last{};
    std::vector<cWindow*> windows;
    Children(&windows);
    const HWND focus = GetFocus();
    for (cWindow* w : windows) {
      auto* panel = dynamic_cast<cPropertyPanel*>(w);
      if (!panel || !(panel->state & kPanelShown)) continue;
      const cSectionGeometry g = GetPanelRect(panel);
      Skin::cPanelCaptionParts parts;
      parts.Panel = g.section;
      parts.Caption = g.header;
      parts.Expander = g.expandBox;
      parts.CheckBox = g.checkBox;
      parts.Text = g.caption;
      Container::cWideString text;
      panel->GetText(text);
      cRect out{};
      if (panel->state & kPanelHasHeader) {
        // A header counts as focused when the focus is on the panel or on any control inside it.
        parts.Focused = focus && (focus == panel->GetHandle() || IsChild(panel->GetHandle(), focus));
        skin->DrawPropertyPanelCaption(picture, parts, (panel->state & kPanelExpanded) != 0, out, text.c_str(),
                                       (panel->state & kPanelHasCheck) != 0, (panel->state & kPanelChecked) != 0);
      }
      // Overwritten by each shown panel, so the last one in child order remains for the tail. A
      // collapsed panel ends at its header; without shown panels the rectangle stays empty.
      last = {g.section.left, g.header.top, g.section.right,
              (panel->state & kPanelExpanded) ? g.section.bottom : g.header.bottom};
    }
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    Skin::cPropertyTreeTailParts tail;
    tail.Client = all;
    tail.LastPanel = last;
    tail.Margins = {metrics.marginX, metrics.marginY};
    skin->DrawPropertyTreeTail(canvas, tail);
    GdiFlush();
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

void cPropertyTree::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  // The base class updates the scroll position first, which RecalcLayout then reads to place the
  // panels.
  cScrollWnd::OnVScroll(code, position, bar);
  RecalcLayout();
}

bool cPropertyTree::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  // Over a child window the answer is false, leaving the cursor to others.
  if (window == this) {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    return true;
  }
  return false;
}

void cPropertyTree::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  const cHit hit = HitTest(PointOf(point));
  switch (hit.code) {
    case kSectionHitExpand:
      hit.panel->SetExpanded(!(hit.panel->state & kPanelExpanded));
      RecalcLayout();
      break;
    case kSectionHitCheck: {
      // OnHeaderCheck runs inside this call. The panel must still exist afterwards, as its
      // rectangle is read next.
      hit.panel->SetChecked(!(hit.panel->state & kPanelChecked), true);
      const cRect b = GetPanelRect(hit.panel).checkBox;
      RECT r{b.left, b.top, b.right, b.bottom};
      InvalidateRect(m_handle, &r, FALSE);
      break;
    }
    case kSectionHitHeader:
    case kSectionHitCaption:
      // A press on the bare header or its caption drags the view: it borrows the base class's
      // middle button panning, and OnLButtonUp ends it.
      cScrollWnd::OnMButtonDown(keys, point);
      break;
    default:
      break;
  }
}

void cPropertyTree::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (IsPanning()) cScrollWnd::OnMButtonUp(keys, point);
}

void cPropertyTree::OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) {
  // The second press of a double click comes here instead of to OnLButtonDown. Only the caption
  // reacts to it, toggling the section.
  const cHit hit = HitTest(PointOf(point));
  if (hit.code != kSectionHitCaption) return;
  hit.panel->SetExpanded(!(hit.panel->state & kPanelExpanded));
  RecalcLayout();
}

// --- tree panel ---

std::uint32_t cPropertyTreePanel::RegisterClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  if (GetClassInfoExW(GetToolkitInstance(), L"MvPropertyTreePanel", &wc)) return 1;
  WNDCLASSEXW base{};
  base.cbSize = sizeof(base);
  cWindow::RegisterClass();
  GetClassInfoExW(GetToolkitInstance(), L"MvWindow", &base);
  wc.style = 0;
  wc.lpfnWndProc = base.lpfnWndProc;
  wc.hInstance = GetToolkitInstance();
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"MvPropertyTreePanel";
  const ATOM atom = RegisterClassExW(&wc);
  return atom ? atom : GetLastError();
}

LResult cPropertyTreePanel::OnCreate(tagCREATESTRUCTW* create) {
  if (cWindow::OnCreate(create) == -1) return -1;
  // The tree's class must be known to the system before tree.Create can make its window.
  cPropertyTree::RegisterClass();
  RECT c{};
  GetClientRect(m_handle, &c);
  const std::int32_t cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  // A client narrower than the bar would give a negative width: with left 0, right 10 and a bar of
  // 17, the right edge becomes 0 rather than -7.
  const cRect treeRect{c.left, c.top, std::max<LONG>(c.left, c.right - cx), c.bottom};
  if (tree.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, treeRect, m_handle, 0, nullptr)) {
    // Set after creation, when the tree's OnCreate has already filled in the header height. A
    // header metric of 20 gives a vertical inset of 10.
    tree.metrics.insetX = 4;
    tree.metrics.insetY = HeaderMetric(this) / 2;
  }
  vertical.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | SBS_VERT, {c.right - cx, c.top, c.right, c.bottom}, this, 0,
                         true);
  // Made without WS_VISIBLE, unlike the vertical bar, so it starts hidden.
  horizontal.CreateControl(0, u"", WS_CHILD, {c.left, c.bottom - cy, c.right, c.bottom}, this, 0, true);
  // Linked once the bars have been created; the horizontal bar comes first.
  tree.SetLinkedScrollBars(&horizontal, &vertical);
  return 0;
}

void cPropertyTreePanel::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  RECT c{};
  GetClientRect(m_handle, &c);
  // Replaces the rough positions from OnCreate, now taking the margins into account. The tree is
  // moved only if its window was made.
  const cTreePanelPlacement p = PlaceTreePanel({c.left, c.top, c.right, c.bottom}, margins,
                                               GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  if (tree.GetHandle()) tree.MoveTo(p.tree);
  vertical.PlaceWhenShown(p.vertical);
  horizontal.PlaceWhenShown(p.horizontal);
}

}  // namespace Window
