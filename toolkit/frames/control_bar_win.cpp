/*
 * Runs dockable bars and the popup windows that carry them while they float. A press on a docked
 * bar is matched against parts computed from its geometry; dragging the caption far enough has the
 * frame undock the bar, and the floating window takes over the drag. That window follows the
 * cursor, asks the frame for a dock target and, on release, gives the bar back by reparenting it
 * before the frame places it. The bar holds its floating window as a member, which points back to
 * the bar until destroyed. Commands, updates and messages reach the children through one shared
 * walker.
 */
#include <windows.h>

#include <algorithm>

#include "foundation/application.h"
#include "raster/gdi_win.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"
#include "raster/text_runs_win.h"

namespace Window {

namespace {

// One hook serves all bars; while it is null, UpdateControlStates does nothing.
ChildCommandStateHook g_childHook = nullptr;

cRect ToRect(const RECT& r) { return cRect(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(const cRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// A null window gives an empty rectangle at 0,0, so the geometry can be asked for before the bar
// has a window.
cRect ClientOf(HWND window) {
  RECT r{};
  if (window) GetClientRect(window, &r);
  return ToRect(r);
}

// A missing skin counts as height 0, so sizes can still be computed without one.
std::int32_t SkinFontHeight(Skin::cSkin* skin) { return skin ? skin->FontHeight : 0; }

// Each child in z-order while children have objects.
template <class F>
bool WalkChildren(HWND parent, bool skipCommon, F f) {
  // The handles are gathered before the callbacks run, so this loop does not follow sibling links
  // that a callback may change.
  std::vector<HWND> children;
  // A list delivered here is used as given: no visibility test, and a child without an object is
  // skipped, whereas the walk below stops at it.
  if (StateRefreshChildren(parent, children)) {
    for (HWND child : children) {
      cWindow* object = cWindow::FromHandle(child);
      if (object == nullptr || (skipCommon && dynamic_cast<cCommonControl*>(object))) continue;
      // True from the callback means handled and ends the walk. A callback meant to visit them all
      // returns false, as the one in UpdateControlStates does.
      if (f(object)) return true;
    }
    return false;
  }
  for (HWND child : ChildrenToFirstWithoutObject(parent)) {
    cWindow* object = cWindow::FromHandle(child);
    // A child without an object ends the walk, so siblings behind it in z-order are not asked even
    // if they have objects.
    if (object == nullptr) break;
    if (!IsWindowVisible(child)) continue;
    if (skipCommon && dynamic_cast<cCommonControl*>(object)) continue;
    if (f(object)) return true;
  }
  return false;
}

}  // namespace

void SetChildCommandStateHook(ChildCommandStateHook hook) { g_childHook = hook; }

// The answer comes from the current Win32 parent and not from a stored flag, so it follows a
// reparenting at once. Geometry, hit testing, painting and the mouse handlers all branch on it.
bool IsInFloatingFrame(const cWindow* window) {
  if (window == nullptr || window->GetHandle() == nullptr) return false;
  return dynamic_cast<cFloatingFrame*>(cWindow::FromHandle(GetParent(window->GetHandle()))) != nullptr;
}

// --- cControlBar ---

cControlBar::cControlBar() {
  // Taken once. If it is null, OnPaint asks for the current skin again, while the geometry works
  // with font height 0.
  m_skin = Skin::GetCurrentSkin();
  m_press.owner = this;
}

// A window left bound to a deleted object would reach freed memory with its next
// message (the frame destroys its children later): the windows go with the object.
cControlBar::~cControlBar() {
  if (m_handle) DestroyWindow(m_handle);
  if (m_floating.GetHandle()) DestroyWindow(m_floating.GetHandle());
}

std::uint32_t cControlBar::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // No class redraw: under Wine it invalidates every child of a resized bar, clipped or
  // not; the bar repaints itself in its WM_SIZE.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = SharedWindowProc;
  windowClass.hInstance = GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Win32 wants a system colour index plus one here, so that 0 can still mean no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"ControlBar";
  // 0 on failure: an error code would look like an atom to the start-up check. A class
  // registered before (a second start-up in one process) is no failure.
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

// The bar's flags live in the window style itself; before creation, with no handle, a bar has none
// of them.
std::uint32_t cControlBar::GetBarStyle() const {
  return m_handle ? std::uint32_t(GetWindowLongPtrW(m_handle, GWL_STYLE)) : 0u;
}

cFrameWnd* cControlBar::GetFrameWnd() const { return dynamic_cast<cFrameWnd*>(frame); }

// Built anew for each question, so the layout functions see the style, parent and skin of this
// moment. Nothing is cached that a reparenting or a style change could leave stale.
cBarGeometry cControlBar::Geometry() const {
  cBarGeometry g;
  g.style = GetBarStyle();
  g.floating = IsInFloatingFrame(this);
  g.expanded = expanded != 0;
  g.dockedWithoutExpandedPeer = IsDockedWithoutExpandedPeer();
  g.fontHeight = SkinFontHeight(m_skin);
  g.gripperSize = gripperSize;
  g.margins = margins;
  return g;
}

// IsWindowVisible also looks at the parents, so a bar inside a hidden frame keeps its mask in
// modes but counts as visible in none.
void cControlBar::SetVisibleModes(std::uint32_t mask) {
  modes = mask;
  visibleModes = (m_handle && IsWindowVisible(m_handle)) ? mask : 0;
}

// Reads the window's own WS_VISIBLE bit, so a bar still counts as shown while its frame is hidden.
// For a floating bar the bit of the floating window decides.
bool cControlBar::IsShown() const {
  HWND window = IsInFloatingFrame(this) ? m_floating.GetHandle() : m_handle;
  return window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool cControlBar::HasDockedGripper() const { return (GetBarStyle() & kBarGripper) && !IsInFloatingFrame(this); }

// False for a floating, hidden or rowless bar. When it is true, a collapsed bar can shrink to the
// thickness of its caption and the length of its title; see BarDockedSize.
bool cControlBar::IsDockedWithoutExpandedPeer() const {
  if (m_handle == nullptr || IsInFloatingFrame(this) || !(GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_VISIBLE))
    return false;
  cFrameWnd* frameWnd = GetFrameWnd();
  if (frameWnd == nullptr) return false;
  cDockBar* row = frameWnd->FindDockBar(this);
  return row && row->CountExpandedBars() == 0;
}

// DT_CALCRECT makes the draw call a measurement that sets r. The term added to the text width
// leaves room for what stands beside the title: at font height 16 it is (16 / 3) * 3 + 3 * 16 = 15
// + 48 = 63 pixels.
std::int32_t cControlBar::CaptionTextLength() {
  const std::int32_t font = SkinFontHeight(m_skin);
  Container::cWideString text;
  GetText(text);
  RECT r{0, 0, 1000, 1000};
  HDC dc = GetDC(m_handle);
  HGDIOBJ old = nullptr;
  if (m_skin && m_skin->GetFont(Skin::FontNormal)) old = SelectObject(dc, m_skin->GetFont(Skin::FontNormal));
  TextRuns::Draw(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  // The skin's font must not stay selected in a DC that goes back to the system.
  if (old) SelectObject(dc, old);
  ReleaseDC(m_handle, dc);
  return (r.right - r.left) + (font / 3) * 3 + 3 * font;
}

// The title is measured only for a collapsed bar in a row without expanded bars, the one case in
// which BarDockedSize reads the length. Other calls are spared the DC work.
cPoint cControlBar::GetDockedSize() {
  const cBarGeometry g = Geometry();
  const std::int32_t text = (!g.expanded && g.dockedWithoutExpandedPeer) ? CaptionTextLength() : 0;
  return BarDockedSize(g, dockedSize, text);
}

// Floating bars ignore this, since Float sets them expanded. A docked bar needs the whole frame
// laid out, because the row's thickness and its neighbours' lengths depend on the flag.
void cControlBar::ToggleExpanded() {
  if (IsInFloatingFrame(this)) return;
  expanded = expanded ? 0 : 1;
  if (cFrameWnd* frameWnd = GetFrameWnd()) frameWnd->RecalcLayout();
}

void cControlBar::GetParts(cBarParts& out) { out = ComputeBarParts(Geometry(), ClientOf(m_handle)); }

std::int32_t cControlBar::HitTest(cPoint point) {
  cBarParts parts;
  GetParts(parts);
  return HitTestBarParts(parts, point);
}

// While the bar floats, the base is the live window's size, otherwise that of floatingRect, which
// DockAtTarget stores. An own flag keeps the base on its axis: base 200 x 100, proposed 150 x 300
// and ownWidth alone give 200 x 300, before the minimum is applied.
cPoint cControlBar::CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool) {
  cPoint base{floatingRect.right - floatingRect.left, floatingRect.bottom - floatingRect.top};
  if (IsInFloatingFrame(this) && m_floating.GetHandle()) {
    RECT r{};
    GetWindowRect(m_floating.GetHandle(), &r);
    base = cPoint{r.right - r.left, r.bottom - r.top};
  }
  return BarCalcSize(base, proposed, ownWidth, ownHeight, minimumSize);
}

cRect cControlBar::GetInnerRect(const cRect& rect, bool) { return BarInnerRect(Geometry(), rect); }

void cControlBar::Float(const cRect* rect) {
  if (m_handle == nullptr) return;
  const DWORD style = (GetBarStyle() & kBarSizingBorder) ? 0x82CF0000u : 0x82C80000u;
  if (m_floating.GetHandle() == nullptr) {
    // A bar already inside a floating window has that window as its parent object, so the frame is
    // taken as owner instead.
    cWindow* owner = GetParentObject();
    if (IsInFloatingFrame(this)) owner = frame;
    if (!m_floating.Create(0, u"Tool Window", style, cRect(), owner ? owner->GetHandle() : nullptr, 0, nullptr))
      return;
  }
  cRect target;
  // A missing or empty rectangle falls back to the bar's place on the screen and its docked size.
  // AdjustWindowRectEx grows this outwards by the borders, so that the client area and not the
  // whole window gets the docked size.
  if (rect && rect->right - rect->left > 0 && rect->bottom - rect->top > 0) {
    target = *rect;
  } else {
    RECT r{};
    GetWindowRect(m_handle, &r);
    const cPoint size = GetDockedSize();
    RECT w{r.left, r.top, r.left + size.x, r.top + size.y};
    AdjustWindowRectEx(&w, DWORD(GetWindowLongPtrW(m_floating.GetHandle(), GWL_STYLE)),
                       GetMenu(m_floating.GetHandle()) != nullptr,
                       DWORD(GetWindowLongPtrW(m_floating.GetHandle(), GWL_EXSTYLE)));
    target = ToRect(w);
  }
  m_floating.MoveTo(target);
  expanded = 1;
  // The bar is moved in and sized before the window is shown, so the window does not first appear
  // empty.
  m_floating.AttachBar(this);
  ShowWindow(m_floating.GetHandle(), SW_SHOW);
}

// The point is where the bar was grabbed, in client coordinates. The floating window takes the
// focus so that its key handlers see Ctrl during the drag.
void cControlBar::BeginFloatingDrag(cPoint barClientPoint) {
  m_floating.BeginDrag(barClientPoint);
  m_floating.SetFocus();
}

// Works only for bars with kBarFillChild, and only on the first child in z-order, which gets the
// whole inner rectangle. The sizes before and after the move are compared below.
void cControlBar::RecalcLayout() {
  if (!(GetBarStyle() & kBarFillChild) || m_handle == nullptr) return;
  HWND child = GetWindow(m_handle, GW_CHILD);
  if (child == nullptr) return;
  RECT before{};
  GetWindowRect(child, &before);
  const cRect inner = GetInnerRect(ClientOf(m_handle), (GetBarStyle() & kBarVertical) != 0);
  cWindow* object = FromHandle(child);
  if (object)
    object->MoveTo(inner);
  else
    MoveWindow(child, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, TRUE);
  RECT after{};
  GetWindowRect(child, &after);
  // Only a dialog reports a height for a given width. A negative answer leaves minimumSize.y as it
  // was.
  if (auto* dialog = dynamic_cast<cDialog*>(object)) {
    // The width it has now decides how its rows flow, and so what it needs.
    if (const std::int32_t least = dialog->MinimumHeight(inner.right - inner.left); least >= 0) minimumSize.y = least;
    // With the size unchanged Windows sends no WM_SIZE, so the dialog would not lay itself out
    // again; it is told directly.
    if (after.right - after.left == before.right - before.left &&
        after.bottom - after.top == before.bottom - before.top)
      dialog->RecalcLayout();
  }
}

bool cControlBar::PreTranslateMessage(tagMSG* message) {
  return WalkChildren(m_handle, false, [message](cWindow* child) { return child->PreTranslateMessage(message); });
}

void cControlBar::UpdateControlStates(cWindow* target) {
  if (g_childHook == nullptr) return;
  // Kept open for the whole walk, so the hook runs inside the refresh scope.
  cStateRefreshScope refresh;
  WalkChildren(m_handle, false, [target](cWindow* child) {
    g_childHook(child, target);
    return false;
  });
}

// Common controls are passed over here, unlike in PreTranslateMessage. The first child that
// returns true ends the search, and false tells the caller that no child took the command.
bool cControlBar::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  return WalkChildren(m_handle, true, [=](cWindow* child) { return child->OnCommand(id, code, sender); });
}

bool cControlBar::OnUpdateControl(cControlModifier* modifier) {
  return WalkChildren(m_handle, true, [modifier](cWindow* child) { return child->OnUpdateControl(modifier); });
}

LResult cControlBar::OnCreate(tagCREATESTRUCTW* create) {
  // Returning -1 makes Windows abandon the creation, so a failed base call is passed on before any
  // state is set.
  if (cWindow::OnCreate(create) == -1) return -1;
  OnAttach(std::uint32_t(create->style));
  // All bits set allows the bar in every mode. The visible set is all or nothing at first,
  // depending on WS_VISIBLE at creation.
  modes = 0xFFFFFFFFu;
  visibleModes = (create->style & WS_VISIBLE) ? 0xFFFFFFFFu : 0u;
  dockedSize = cPoint{32, 32};
  minimumSize = cPoint{};
  return 0;
}

// The row holds plain pointers to its bars, so this one has to leave the list while the object
// still exists; otherwise the next layout would reach a bar without a window.
void cControlBar::OnDestroy() {
  if (cFrameWnd* frameWnd = GetFrameWnd()) {
    if (cDockBar* row = frameWnd->FindDockBar(this)) {
      auto it = std::find(row->bars.begin(), row->bars.end(), this);
      if (it != row->bars.end()) row->bars.erase(it);
    }
  }
  cWindow::OnDestroy();
}

void cControlBar::OnSize(std::uint32_t, int, int) {
  // Stands in for the class redraw that RegisterClass leaves out. The background need not be
  // erased, since OnPaint covers the area from a finished picture.
  InvalidateRect(m_handle, nullptr, FALSE);
  RecalcLayout();
}

void cControlBar::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cWindow::OnHScroll(code, position, bar);
  RecalcLayout();
}

void cControlBar::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cWindow::OnVScroll(code, position, bar);
  RecalcLayout();
}

bool cControlBar::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  // Windows also sends this message to the bar for cursors over its children; only the bar's own
  // area is given the arrow here.
  if (window == this) {
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    return true;
  }
  return cWindow::OnSetCursor(window, hit, mouseMessage);
}

void cControlBar::OnContextMenu(cWindow*, tagPOINT* point) {
  if (frame == nullptr || frame->GetHandle() == nullptr) return;
  SendMessageW(frame->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this),
               point ? MAKELPARAM(point->x, point->y) : 0);
}

// The bar passes the focus on to a child: the one that had it last or, failing that, the first
// visible one in z-order. With no such child it keeps the focus itself.
void cControlBar::OnSetFocus(cWindow* previous) {
  focused = 1;
  InvalidateRect(m_handle, nullptr, FALSE);
  HWND target = nullptr;
  // The stored handle may be out of date: IsWindow rules out a destroyed window, IsChild one that
  // now belongs elsewhere.
  if (m_lastFocusedChild && IsWindow(m_lastFocusedChild) && IsWindowVisible(m_lastFocusedChild) &&
      IsChild(m_handle, m_lastFocusedChild))
    target = m_lastFocusedChild;
  else
    for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (IsWindowVisible(child)) {
        target = child;
        break;
      }
  // The handle is good for one return only; OnChildKillFocus stores the next one.
  m_lastFocusedChild = nullptr;
  if (target) ::SetFocus(target);
  if (cWindow* parent = GetParentObject()) parent->OnChildSetFocus(this, previous);
  DefaultProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous ? previous->GetHandle() : nullptr), 0);
}

void cControlBar::OnKillFocus(cWindow* next) {
  focused = 0;
  InvalidateRect(m_handle, nullptr, FALSE);
  cWindow::OnKillFocus(next);
}

// Focus in a child counts as focus in the bar, so the flag and the repaint match OnSetFocus. The
// report then climbs to the parent object, whose answer is returned, or 0 without a parent.
LResult cControlBar::OnChildSetFocus(cWindow* child, cWindow* other) {
  focused = 1;
  InvalidateRect(m_handle, nullptr, FALSE);
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildSetFocus(child, other) : 0;
}

LResult cControlBar::OnChildKillFocus(cWindow* child, cWindow* other) {
  // Remembered so that OnSetFocus can return to the same child.
  if (child) m_lastFocusedChild = child->GetHandle();
  focused = 0;
  InvalidateRect(m_handle, nullptr, FALSE);
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildKillFocus(child, other) : 0;
}

void cControlBar::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Enter and Escape give the focus back to the main window. Without one, they get the default
  // handling like other keys.
  if (key == VK_RETURN || key == VK_ESCAPE) {
    Application::cWinApp* app = GetToolkitApp();
    if (app && app->GetMainWindow()) {
      app->GetMainWindow()->SetFocus();
      return;
    }
  }
  cWindow::OnKeyDown(key, repeat, flags);
}

// The part under the press is stored, and OnLButtonUp acts only if the release hits the same part,
// so sliding off a button cancels it. The capture keeps mouse moves coming once the cursor has
// left the bar.
void cControlBar::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  m_pressedPart = HitTest(p);
  m_press.active = 1;
  m_press.start = m_press.current = p;
  m_press.moved = 0;
  SetCapture();
}

void cControlBar::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  if (m_press.active && GetCapture() == m_handle) {
    // The press must move more than 20 pixels on one axis before the bar comes loose: pressed at x
    // 100, it stays docked at 120 and undocks at 121.
    if ((m_pressedPart == kBarPartCaption || m_pressedPart == kBarPartDrag) && !IsInFloatingFrame(this) &&
        GetFrameWnd() && (std::abs(p.x - m_press.start.x) > 20 || std::abs(p.y - m_press.start.y) > 20)) {
      // The press ends before the frame is called, because UndockBar can move this bar to another
      // parent. The capture is given up before the floating window begins its own drag.
      m_press.active = 0;
      GetFrameWnd()->UndockBar(this);
      ReleaseCapture();
      // Tested again because UndockBar may have left the bar docked; then there is no floating
      // window to drag.
      if (IsInFloatingFrame(this)) BeginFloatingDrag(p);
      return;
    }
    if (!(p == m_press.current)) m_press.moved = 1;
    m_press.current = p;
    return;
  }
  cWindow::OnMouseMove(keys, point);
}

void cControlBar::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  if (!m_press.active) return;
  m_press.active = 0;
  ReleaseCapture();
  // The press, the capture and the opacity are put back to rest before the part is compared, so a
  // cancelled click leaves nothing behind either.
  if (m_floating.GetHandle()) m_floating.SetLayeredAlpha(255);
  if (HitTest(cPoint{point->x, point->y}) != m_pressedPart) return;
  switch (m_pressedPart) {
    case kBarPartExpand:
      ToggleExpanded();
      break;
    case kBarPartOption:
      OnOptionButton();
      break;
    case kBarPartClose:
      // Closing goes to the frame as a command with the bar's control id, so the frame and not the
      // bar decides what it does.
      if (!IsInFloatingFrame(this))
        if (cFrameWnd* frameWnd = GetFrameWnd())
          frameWnd->OnCommand(std::uint32_t(GetDlgCtrlID(m_handle)), 0, this);
      break;
    default:
      break;
  }
}

// Does the same toggle as the expand button, and relies on CS_DBLCLKS in the window class to get
// this message at all. The bar places its own child first, then the frame lays out the rows.
void cControlBar::OnLButtonDblClk(std::uint32_t, tagPOINT* point) {
  if (IsInFloatingFrame(this)) return;
  const std::int32_t part = HitTest(cPoint{point->x, point->y});
  if (part != kBarPartCaption && part != kBarPartDrag) return;
  expanded = expanded ? 0 : 1;
  RecalcLayout();
  if (frame) frame->RecalcLayout();
}

LResult cControlBar::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  Container::cWideString before;
  // The old title has to be read before the base class replaces it; only the comparison afterwards
  // shows whether a repaint is needed.
  if (message == WM_SETTEXT && m_handle) GetText(before);
  const LResult result = cWindow::WindowProc(message, wParam, lParam);
  if (message == WM_SETTEXT && m_handle) {
    Container::cWideString after;
    GetText(after);
    // The title is drawn in the drag part alone; a resize for a longer one repaints the
    // whole bar (the class redraws on size).
    if (!(after == before)) {
      cBarParts parts;
      GetParts(parts);
      if (!RectIsEmpty(parts.drag)) {
        const RECT drag = ToRECT(parts.drag);
        InvalidateRect(m_handle, &drag, FALSE);
      }
    }
    // The floating window repeats the bar's title in its own caption. AttachBar sets it first, and
    // this keeps the two in step.
    if (IsInFloatingFrame(this))
      SetWindowTextW(GetParent(m_handle), reinterpret_cast<const wchar_t*>(lParam));
  }
  return result;
}

bool cControlBar::OnPaint() {
  // Made before the early returns: an update region left unvalidated would bring WM_PAINT again
  // and again.
  GDI::cPaintDC paint(this);
  const cRect client = ClientOf(m_handle);
  if (client.Width() <= 0 || client.Height() <= 0) return true;
  // Lent again blank at the next paint: a new picture costs the system its pages each time.
  // It reaches only as far down as the paint does (often the title strip alone): what
  // lies below would be clipped away.
  const std::int32_t bottom = std::clamp<std::int32_t>(paint.GetPaintStruct().rcPaint.bottom, 1, client.Height());
  const GDI::cScratchPictureDC scratch(SIZE{client.Width(), bottom});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& picture = *scratch.Get();
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  picture.FillSolidRect(client, skin ? skin->GetColor(Skin::FaceColor) : 0xFFF0F0F0u);
  // A floating bar gets the face colour alone: its parts are empty, and the title stands in the
  // floating window's caption.
  if (skin && !IsInFloatingFrame(this)) {
    const cBarGeometry g = Geometry();
    cBarParts parts;
    GetParts(parts);
    const bool side = BarHasSideCaption(g);
    const Painter::Color text = skin->GetColor(Skin::FaceTextColor);
    // A collapsed bar ends its caption with a line one pixel wide: at the bottom of a side
    // caption, at the right of a top one.
    if (!g.expanded && !RectIsEmpty(parts.caption)) {
      const cRect& c = parts.caption;
      const cRect line =
          side ? cRect(c.left, c.bottom - 1, c.right, c.bottom) : cRect(c.right - 1, c.top, c.right, c.bottom);
      picture.FillSolidRect(line, skin->GetColor(Skin::FaceShadeColor));
    }
    // The glyph depends on both flags: a side caption on an expanded bar and a top caption on a
    // collapsed one give 4, the other two pairs give 2.
    if (!RectIsEmpty(parts.expand))
      skin->DrawGlyphDC(picture, parts.expand, (side == g.expanded) ? 4 : 2, text);
    Container::cWideString title;
    GetText(title);
    if (!RectIsEmpty(parts.drag) && !title.IsEmpty()) {
      SetBkMode(picture.hdc, TRANSPARENT);
      SetTextColor(picture.hdc, GDI::ToColorRef(text));
      HFONT font = skin->GetFont(side ? Skin::FontVertical : Skin::FontBold);
      HGDIOBJ old = font ? SelectObject(picture.hdc, font) : nullptr;
      RECT r = ToRECT(parts.drag);
      // Swapping left and right makes the vertical text start at the right edge of the drag part.
      // The rectangle is then inverted, so DT_NOCLIP is needed or the text would be clipped away.
      if (side) {
        std::swap(r.left, r.right);
        TextRuns::Draw(picture.hdc, reinterpret_cast<const wchar_t*>(title.c_str()), -1, &r, DT_NOPREFIX | DT_NOCLIP);
      } else {
        TextRuns::Draw(picture.hdc, reinterpret_cast<const wchar_t*>(title.c_str()), -1, &r,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      // The picture is lent again later, so the skin's font must not stay selected in it.
      if (old) SelectObject(picture.hdc, old);
    }
    if (!RectIsEmpty(parts.close)) {
      const cRect& c = parts.close;
      skin->DrawGlyphDC(picture, cRect(c.left + 1, c.top + 1, c.right - 1, c.bottom - 1), 7, text);
    }
  }
  // Copied in one step, so no half-drawn state shows, and only down to the height the picture has.
  BitBlt(paint.hdc, 0, 0, client.Width(), bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

// --- cFloatingFrame ---

cFloatingFrame::cFloatingFrame() { m_drag.owner = this; }

cFrameWnd* cFloatingFrame::Frame() const { return m_bar ? m_bar->GetFrameWnd() : nullptr; }

// A null bar just clears the link. The bar is reparented before it is moved, because the client
// rectangle is meant in this window's coordinates.
void cFloatingFrame::AttachBar(cControlBar* bar) {
  m_bar = bar;
  if (bar == nullptr || m_handle == nullptr) return;
  bar->SetParent(this);
  const cRect client = ClientOf(m_handle);
  bar->MoveTo(client);
  Container::cWideString text;
  bar->GetText(text);
  SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()));
}

LResult cFloatingFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    // Closing only hides the window; the bar stays attached. Just the frame's current layout mode
    // is taken from visibleModes: 0111 with mode 0010 leaves 0101, so the other modes still show
    // the bar.
    case WM_CLOSE: {
      if (m_bar) {
        cWindow* owner = FromHandle(GetWindow(m_handle, GW_OWNER));
        if (auto* frameWnd = dynamic_cast<cFrameWnd*>(owner)) m_bar->visibleModes &= ~frameWnd->GetLayoutMode();
      }
      return ShowWindow(m_handle, SW_HIDE) ? 1 : 0;
    }
    // A double click on the title docks the bar instead of maximising the window. ReturnBar
    // destroys this window, so the message is answered at once and not passed on.
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        ReturnBar();
        return 0;
      }
      break;
    default:
      break;
  }
  return cWindow::WindowProc(message, wParam, lParam);
}

void cFloatingFrame::OnDestroy() {
  // From here on Frame returns null, and the handlers treat the window as carrying no bar.
  m_bar = nullptr;
  cWindow::OnDestroy();
}

void cFloatingFrame::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  if (m_bar && m_bar->GetHandle()) m_bar->MoveTo(cRect(0, 0, width, height));
}

bool cFloatingFrame::OnSizing(std::int32_t edge, tagRECT* rect) {
  if (m_bar == nullptr) return true;
  // An empty rectangle comes back as the borders alone: -8, -31, 8, 8 would mean 16 x 39. CalcSize
  // works without them, and they are added again before the fit.
  RECT nc{0, 0, 0, 0};
  AdjustWindowRect(&nc, DWORD(GetWindowLongPtrW(m_handle, GWL_STYLE)), GetMenu(m_handle) != nullptr);
  const cPoint ncSize{nc.right - nc.left, nc.bottom - nc.top};
  const bool vertical = (m_bar->GetBarStyle() & kBarVertical) != 0;
  cPoint size;
  if (m_bar->GetBarStyle() & kBarSizingBorder)
    size = m_bar->CalcSize(cPoint{rect->right - rect->left - ncSize.x, rect->bottom - rect->top - ncSize.y}, false,
                           false, vertical);
  else
    size = m_bar->CalcSize(cPoint{}, true, true, vertical);
  cRect r = ToRect(*rect);
  FitSizingRect(edge, r, cPoint{size.x + ncSize.x, size.y + ncSize.y});
  *rect = ToRECT(r);
  return true;
}

void cFloatingFrame::BeginDrag(cPoint grabOffset) {
  BeginMouseDrag(m_drag, grabOffset, 0);
  // A target left from an earlier drag would otherwise dock the bar on a release without any mouse
  // move.
  m_target = cDockTargetRecord{};
}

// Runs its own drag in place of the system's move loop, so that dock targets can be tracked. The
// offset is taken from the window's corner: a press at 510, 305 with the corner at 500, 300 passes
// 10, 5.
LResult cFloatingFrame::OnNcLButtonDown(std::uint32_t hit, tagPOINT* point) {
  if (hit != HTCAPTION) return cWindow::OnNcLButtonDown(hit, point);
  RECT r{};
  GetWindowRect(m_handle, &r);
  BeginDrag(cPoint{point->x - r.left, point->y - r.top});
  return 0;
}

void cFloatingFrame::TrackTarget() {
  cFrameWnd* frameWnd = Frame();
  // Holding Ctrl means stay floating: the target is emptied, the hint is updated with it and the
  // window turns opaque.
  if (GetKeyState(VK_CONTROL) < 0) {
    m_target = cDockTargetRecord{};
    SetLayeredAlpha(255);
    if (frameWnd) frameWnd->ShowDockHint(m_target);
    return;
  }
  SetLayeredAlpha(dragAlpha);
  if (frameWnd == nullptr) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  m_target = frameWnd->FindDockTarget(cPoint{cursor.x, cursor.y}, m_bar);
  frameWnd->ShowDockHint(m_target);
}

void cFloatingFrame::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  if (!m_drag.active || GetCapture() != m_handle) {
    cWindow::OnMouseMove(keys, point);
    return;
  }
  // The cursor's screen position is used because point is relative to this window, which moves
  // with the drag. Taking off the grab offset keeps the same spot under the cursor.
  POINT cursor{};
  GetCursorPos(&cursor);
  SetWindowPos(m_handle, nullptr, cursor.x - m_drag.start.x, cursor.y - m_drag.start.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_drag.moved = 1;
  m_drag.current = cPoint{point->x, point->y};
  TrackTarget();
}

void cFloatingFrame::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // Ctrl takes effect at once, without waiting for the next mouse move.
  if (m_drag.active && key == VK_CONTROL) {
    m_target = cDockTargetRecord{};
    SetLayeredAlpha(255);
    if (cFrameWnd* frameWnd = Frame()) frameWnd->ShowDockHint(m_target);
  }
  cWindow::OnKeyDown(key, repeat, flags);
}

void cFloatingFrame::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // With Ctrl let go, the target is looked up again at the present cursor position.
  if (m_drag.active && key == VK_CONTROL) TrackTarget();
  cWindow::OnKeyUp(key, repeat, flags);
}

void cFloatingFrame::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (!m_drag.active) {
    cWindow::OnLButtonUp(keys, point);
    return;
  }
  SetLayeredAlpha(255);
  cFrameWnd* frameWnd = Frame();
  if (frameWnd) frameWnd->ShowDockHint(cDockTargetRecord{});
  m_drag.active = 0;
  ReleaseCapture();
  if (frameWnd) frameWnd->SetFocus();
  // Comes last because DockAtTarget destroys this window. Ctrl is read once more, so a key held at
  // the release keeps the bar floating.
  if (GetKeyState(VK_CONTROL) >= 0 && m_target.kind != kDockTargetNone) DockAtTarget();
}

void cFloatingFrame::DockAtTarget() {
  cFrameWnd* frameWnd = Frame();
  if (m_bar == nullptr || m_target.kind == kDockTargetNone || frameWnd == nullptr) return;
  // Both are copied first: the calls below may change the members, and OnDestroy clears m_bar.
  cControlBar* bar = m_bar;
  const cDockTargetRecord target = m_target;
  RECT client{};
  GetClientRect(m_handle, &client);
  // Turns both corners into screen coordinates, so floatingRect keeps the client area that
  // CalcSize starts from once the bar is docked.
  MapWindowPoints(m_handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
  bar->floatingRect = ToRect(client);
  // The frame must be the parent before the dock calls, since the bar's geometry counts it as
  // floating until then.
  bar->SetParent(frameWnd);
  bar->RecalcLayout();
  frameWnd->ShowDockHint(cDockTargetRecord{});
  switch (target.kind) {
    case kDockTargetNewRow:
      frameWnd->DockBarOnSide(bar, target.row, std::uint32_t(target.side), true);
      break;
    case kDockTargetInRow:
      frameWnd->DockBarAt(bar, target.row, target.bar, true);
      break;
    case kDockTargetInnermost:
      frameWnd->DockBarInnermost(bar, std::uint32_t(target.side), true);
      break;
    default:
      break;
  }
  frameWnd->RecalcLayout();
  // The window carries no bar now. The handle is tested in case one of the calls above has already
  // ended it.
  if (m_handle) Destroy();
}

// Makes no dock call: the bar goes back under the frame, and the frame's own layout places it.
void cFloatingFrame::ReturnBar() {
  cFrameWnd* frameWnd = Frame();
  if (m_bar == nullptr || frameWnd == nullptr) return;
  cControlBar* bar = m_bar;
  bar->SetParent(frameWnd);
  bar->RecalcLayout();
  frameWnd->RecalcLayout();
  Destroy();
}

}  // namespace Window
