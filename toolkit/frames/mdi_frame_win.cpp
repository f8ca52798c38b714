/*
 * Runs an MDI frame whose system client is subclassed so that the toolkit sees each child being
 * created, activated and destroyed. The class's own procedure does the MDI work first; the client
 * or the child frame then reports to the frame, which updates its tabs, skinned scroll bars and
 * caption. Scroll state flows one way, from the client's hidden system bars to the skinned ones,
 * and a bar that appears or goes causes a new layout. Child objects are bound to their windows
 * through a single pending pointer, set just before creation and taken by the first message. The
 * active child is remembered for a refresh or a hold and must be forgotten whenever activation or
 * the set of children changes.
 */
#include <windows.h>

#include <new>
#include <string>

#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/mdi_frame.h"

namespace Window {

namespace {

// The child frame whose window is being made (Create sets it, ChildWindowProc takes it).
cMDIChildFrame* g_pendingChild = nullptr;

constexpr UINT kMDICalcChildScroll = 0x003F;

cRect ToRect(const RECT& r) { return cRect(r.left, r.top, r.right, r.bottom); }

// True when at least one of the bits is set, not necessarily all of them. A null window counts as
// having none, so bars and a tab bar without a window can be asked about directly.
bool HasStyle(HWND window, LONG_PTR bits) { return window && (GetWindowLongPtrW(window, GWL_STYLE) & bits) != 0; }

// The window's own skin comes before the current one. The result can still be null, so callers
// keep a fallback.
Skin::cSkin* SkinOf(const cWindow* window) {
  return window->GetSkin() ? window->GetSkin() : Skin::GetCurrentSkin();
}

// Without a skin the height is 0, and the layout arithmetic is given that value.
std::int32_t FontHeightOf(const cWindow* window) {
  Skin::cSkin* skin = SkinOf(window);
  return skin ? skin->FontHeight : 0;
}

// x is the width of a vertical bar and y the height of a horizontal one.
cPoint ScrollSize() { return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

// A window already in place is left alone: under Wine a move to the same rectangle
// still costs milliseconds (the tab bar's and the client's were most of a relayout).
bool InPlace(HWND window, const cRect& r) {
  RECT now{};
  GetWindowRect(window, &now);
  // GetWindowRect answers in screen coordinates, while SetWindowPos takes a child's place relative
  // to its parent. The rectangle is mapped to the parent before the two are compared.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
  return ToRect(now) == r;
}

// Does nothing before the window exists. The Z order is kept, because OnCreate has put the bars
// and the tab bar above the client and a move must not undo that.
void Place(cWindow& window, const cRect& r) {
  if (window.GetHandle() && !InPlace(window.GetHandle(), r))
    SetWindowPos(window.GetHandle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The walk starts at the parent, so a frame passed in is not its own answer. It has to climb
// further than one step, since a child frame's direct parent is the client.
cMDIFrameWnd* MDIFrameAbove(const cWindow* window) {
  for (cWindow* up = window ? window->GetParentObject() : nullptr; up; up = up->GetParentObject())
    if (auto* frame = dynamic_cast<cMDIFrameWnd*>(up)) return frame;
  return nullptr;
}

}  // namespace

// --- cMDIClientWnd ---

bool cMDIClientWnd::Create(cMDIFrameWnd* frame, std::uint32_t firstChildId) {
  // The client is made as a child window of the frame, so the frame's own window must exist first.
  if (frame == nullptr || frame->GetHandle() == nullptr) return false;
  CLIENTCREATESTRUCT create{};
  // With no window menu the class appends no list of children to a menu; the tab bar does that job
  // here.
  create.hWindowMenu = nullptr;
  create.idFirstChild = firstChildId;
  HWND window = CreateWindowExW(0, L"MDIClient", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0,
                                0, 0, 0, frame->GetHandle(), reinterpret_cast<HMENU>(std::uintptr_t(0xFF00)),
                                GetToolkitInstance(), &create);
  if (window == nullptr) return false;
  // A client that cannot be subclassed would never report its children, so its window is removed
  // and the creation fails as a whole.
  if (!Subclass(window, 0)) {
    DestroyWindow(window);
    return false;
  }
  m_skin = Skin::GetCurrentSkin();
  return true;
}

// Null when the parent object is not an MDI frame, which is why the handlers below test the result
// each time.
cMDIFrameWnd* cMDIClientWnd::GetFrame() const { return dynamic_cast<cMDIFrameWnd*>(GetParentObject()); }

namespace {

// The frame's caption names the active child while it is maximized ("Frame - [Child]").
// Wine keeps naming the child that was maximized before when another maximized child
// takes its place, so the caption is set again after every change of the active child.
void SyncFrameCaption(HWND client) {
  HWND frame = client ? GetParent(client) : nullptr;
  if (!frame) return;
  BOOL maximized = FALSE;
  HWND active = reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
  const int length = GetWindowTextLengthW(frame);
  std::wstring current(std::size_t(length) + 1, L'\0');
  // The reported length may be more than the text really has, so the buffer is cut to the number
  // of characters copied.
  current.resize(std::size_t(GetWindowTextW(frame, current.data(), length + 1)));
  std::wstring base = current;
  // Takes an earlier child's name off again. "Frame - [One]" ends in ']' and has its last " - ["
  // at position 5, so the base is "Frame"; with a maximised child "Two" the caption becomes "Frame
  // - [Two]", and with none maximised it stays "Frame".
  if (const std::size_t open = current.rfind(L" - ["); open != std::wstring::npos && !current.empty() &&
                                                     current.back() == L']')
    base = current.substr(0, open);
  std::wstring wanted = base;
  if (active && maximized) {
    const int childLength = GetWindowTextLengthW(active);
    std::wstring child(std::size_t(childLength) + 1, L'\0');
    child.resize(std::size_t(GetWindowTextW(active, child.data(), childLength + 1)));
    wanted += L" - [" + child + L"]";
  }
  // Past the frame procedure, which would keep the whole text as the frame's own title.
  if (wanted != current) DefWindowProcW(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wanted.c_str()));
}

}  // namespace

// The MDI messages are carried out by the class's own procedure; DefWindowProcW does not know them
// and serves only when no previous procedure is kept.
LResult cMDIClientWnd::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (m_previousProc)
    return CallWindowProcW(reinterpret_cast<WNDPROC>(m_previousProc), m_handle, message, wParam, lParam);
  return DefWindowProcW(m_handle, message, wParam, lParam);
}

// The messages that change the children go to the class first, and the frame is told afterwards,
// so that whatever it asks the client is answered from the new state.
LResult cMDIClientWnd::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_NCPAINT:
      OnNcPaint(reinterpret_cast<void*>(wParam));
      return 0;
    case WM_MDICREATE: {
      // The result is the new child's window handle, so its object can be looked up only after the
      // class has made it.
      const LResult result = DefaultProc(message, wParam, lParam);
      cWindow* child = FromHandle(reinterpret_cast<HWND>(result));
      cMDIFrameWnd* frame = GetFrame();
      // Dropped before the frame is notified, because the handlers it runs may ask for the active
      // child.
      if (frame) frame->ForgetActiveChild();
      if (child && frame) {
        frame->OnChildCreated(child);
        const auto* create = reinterpret_cast<const MDICREATESTRUCTW*>(lParam);
        // A child opened maximised needs no scrolling, so the bars are brought up to date only for
        // the others.
        if (!create || !(create->style & WS_MAXIMIZE)) frame->SyncClientScrollBars();
      }
      SyncFrameCaption(m_handle);
      return result;
    }
    case WM_MDIDESTROY: {
      // Taken before: the window is gone afterwards. The object is only compared.
      cWindow* child = FromHandle(reinterpret_cast<HWND>(wParam));
      const LResult result = DefaultProc(message, wParam, lParam);
      if (cMDIFrameWnd* frame = GetFrame()) {
        frame->ForgetActiveChild();
        if (child) frame->OnChildDestroyed(child);
      }
      SyncFrameCaption(m_handle);
      return result;
    }
    // The tabs are not touched here: the change also sends WM_MDIACTIVATE to the children, and the
    // activated one reports itself through OnMDIActivate.
    case WM_MDIACTIVATE:
    case WM_MDINEXT: {
      const LResult result = DefaultProc(message, wParam, lParam);
      if (cMDIFrameWnd* frame = GetFrame()) frame->ForgetActiveChild();
      SyncFrameCaption(m_handle);
      return result;
    }
    // Handled by the class alone. The moves and sizes it makes reach the children's OnMove and
    // OnSize, and those bring the skinned bars up to date.
    case WM_MDIRESTORE:
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:
      return DefaultProc(message, wParam, lParam);
    case WM_MDIMAXIMIZE:
      // Hidden before the child is maximised, so the layout has already given up the bars' strips
      // when the child takes the client's size.
      if (cMDIFrameWnd* frame = GetFrame()) frame->ShowClientScrollBars(false);
      return cScrollWnd::WindowProc(message, wParam, lParam);
    case kMDICalcChildScroll: {
      // The class works out its scroll ranges late, from a posted message; the skinned
      // bars follow the result.
      KeepScrollStyles();
      const LResult result = DefaultProc(message, wParam, lParam);
      if (cMDIFrameWnd* frame = GetFrame()) {
        // Asked of the class directly rather than through GetActiveChild, whose answer may be one
        // kept from earlier in a refresh or a hold.
        const HWND active = reinterpret_cast<HWND>(DefaultProc(WM_MDIGETACTIVE, 0, 0));
        if (!(active && IsZoomed(active))) {
          frame->SyncClientScrollBars();
        } else if (GetWindowLongPtrW(m_handle, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) {
          // A direct reckoning made while no child was maximised (a move of the next child
          // as the maximised one closed) left real bars, and the class's own pass then had
          // nothing pending: they would take the client's room, and the maximised child
          // would sit beside two empty strips. A maximised child needs no scrolling.
          ShowScrollBar(m_handle, SB_BOTH, FALSE);
        }
      }
      return result;
    }
    default:
      return cScrollWnd::WindowProc(message, wParam, lParam);
  }
}

void cMDIClientWnd::KeepScrollStyles() {
  // The class computes its scroll state only while the client has a system bar, and it
  // drops both bars when the children fit; put back quietly (no frame change, so no
  // new size and no new posted update), they let the next computation show them again.
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  // Both bits are required: a client left with only WS_VSCROLL gets WS_HSCROLL back as well. The
  // write itself raises a style change, so OnStyleChanged runs before this returns.
  if ((style & (WS_HSCROLL | WS_VSCROLL)) != (WS_HSCROLL | WS_VSCROLL))
    SetWindowLongPtrW(m_handle, GWL_STYLE, style | WS_HSCROLL | WS_VSCROLL);
}

// Does at once what the posted message would do later, so a caller can copy the new ranges
// straight afterwards, as the child frame's OnMove does.
void cMDIClientWnd::RecalcChildScroll() {
  if (m_handle == nullptr) return;
  // Exported by the system but not declared; without it the next posted update does it.
  using CalcChildScrollProc = void(WINAPI*)(HWND, INT);
  // Looked up once and kept for the life of the process. user32 is already loaded, so asking for
  // its module handle adds no reference that would need releasing.
  static const auto calc = reinterpret_cast<CalcChildScrollProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "CalcChildScroll")));
  if (calc == nullptr) return;
  // The styles come first, as in the posted pass, because the class computes nothing for a client
  // without system bars.
  KeepScrollStyles();
  calc(m_handle, SB_BOTH);
}

void cMDIClientWnd::OnDestroy() {
  HWND child = GetWindow(m_handle, GW_CHILD);
  while (child) {
    // The next sibling is read before the child is destroyed, since its handle leads nowhere
    // afterwards.
    const HWND next = GetWindow(child, GW_HWNDNEXT);
    // For a child frame this sends WM_MDIDESTROY back to this client, so the frame drops the tab
    // too. Children without a toolkit object are left to the system.
    if (cWindow* object = FromHandle(child)) object->Destroy();
    child = next;
  }
  cScrollWnd::OnDestroy();
}

void cMDIClientWnd::OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) {
  cScrollWnd::OnStyleChanged(which, styles);
  if (which != GWL_STYLE || styles == nullptr) return;
  // The exclusive or leaves just the bits that differ. Going from both bars to WS_VSCROLL alone
  // leaves WS_HSCROLL set, so the region is redone; a change of some other style ends here.
  if (((styles->styleOld ^ styles->styleNew) & (WS_HSCROLL | WS_VSCROLL)) == 0) return;
  ApplyRegion();
  if (cMDIFrameWnd* frame = GetFrame()) frame->SyncClientScrollBars();
}

void cMDIClientWnd::ApplyRegion() {
  if (!m_handle) return;
  // Only the size of this rectangle is used: a window region is measured from the window's own top
  // left corner, not from the screen's.
  RECT window{};
  GetWindowRect(m_handle, &window);
  cRect region;
  if (MDIClientRegion({window.right - window.left, window.bottom - window.top}, HasStyle(m_handle, WS_HSCROLL),
                      HasStyle(m_handle, WS_VSCROLL), ScrollSize(), region)) {
    HRGN handle = CreateRectRgn(region.left, region.top, region.right, region.bottom);
    // The system owns the region from here on.
    if (handle && !SetWindowRgn(m_handle, handle, TRUE)) DeleteObject(handle);
  } else {
    // Without a region the whole window shows again; one kept from before would go on cutting off
    // the edges.
    SetWindowRgn(m_handle, nullptr, TRUE);
  }
}

// A window region does not grow or shrink with its window, so it is worked out anew for each size.
void cMDIClientWnd::OnSize(std::uint32_t type, int width, int height) {
  cScrollWnd::OnSize(type, width, height);
  ApplyRegion();
}

// The background is painted here in full, since OnEraseBackground only reports it as done. It is
// filled in an off-screen picture and copied in one step, which avoids flicker.
bool cMDIClientWnd::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = SkinOf(this);
  GDI::cPictureDC picture;
  // An empty client area or a failed picture skips the drawing but not EndPaint; the pair must
  // still run, or the area stays invalid and WM_PAINT keeps coming.
  if (client.right > 0 && client.bottom > 0 && picture.Create(SIZE{client.right, client.bottom})) {
    picture.FillSolidRect(ToRect(client), skin ? skin->GetColor(Skin::FaceShadeColor) : 0xFFA0A0A0u);
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

// Goes to cWindow's handler, passing over the one in cScrollWnd. When the scroll ends, the skinned
// bars take over the range and position the class has settled on.
void cMDIClientWnd::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cWindow::OnHScroll(code, position, bar);
  if (code == SB_ENDSCROLL)
    if (cMDIFrameWnd* frame = GetFrame()) frame->SyncClientScrollBars();
}

// The vertical counterpart, with the same detour past cScrollWnd and the same copy at the end of
// the scroll.
void cMDIClientWnd::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  cWindow::OnVScroll(code, position, bar);
  if (code == SB_ENDSCROLL)
    if (cMDIFrameWnd* frame = GetFrame()) frame->SyncClientScrollBars();
}

// --- cMDIFrameWnd ---

cMDIFrameWnd::cMDIFrameWnd() : m_tabBar(&m_tabs) {}

// By now the object is a plain cMDIFrameWnd to virtual calls, so messages sent during this
// destruction no longer reach overrides in a derived frame.
cMDIFrameWnd::~cMDIFrameWnd() {
  // The client, bars and tab bar are members: their windows go while they still exist.
  if (m_handle) DestroyWindow(m_handle);
}

LResult cMDIFrameWnd::OnCreate(tagCREATESTRUCTW* create) {
  if (cFrameWnd::OnCreate(create) == -1) return -1;
  // Only the base's creation and the client are essential: -1 makes the creation of the frame
  // fail. Bars or a tab bar that could not be made are tolerated, because later code tests their
  // handles.
  if (!m_client.Create(this, firstChildId)) return -1;
  // The bars start empty and hidden. SyncClientScrollBars shows them when there is something to
  // scroll, and RecalcWindowList places them.
  const cRect none;
  m_horizontal.Create(0, u"", WS_CHILD, none, m_handle, 0, nullptr);
  m_vertical.Create(0, u"", WS_CHILD | SBS_VERT, none, m_handle, 0, nullptr);
  m_corner.Create(0, u"", WS_CHILD | SBS_SIZEBOX, none, m_handle, 0, nullptr);
  m_client.SetLinkedScrollBars(&m_horizontal, &m_vertical);
  // Linking strips the system bars, but the MDI class keeps its scroll state only while
  // the client has them; the region hides them instead.
  m_client.ModifyStyle(0, WS_HSCROLL | WS_VSCROLL);
  // A changed scroll style takes effect only when the window's frame is reckoned again.
  // SWP_FRAMECHANGED asks for that and leaves place, size and Z order alone.
  SetWindowPos(m_client.GetHandle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  RECT client{};
  GetClientRect(m_handle, &client);
  // Without this flag m_tabBar still points to the member object, but that object has no window. A
  // non-null pointer alone therefore does not mean there is a tab bar on screen.
  if ((windowListFlags & kWindowListTabs) && m_tabBar) {
    if (m_tabBar->Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kTabFlatStyle,
                         ToRect(client), m_handle, tabBarId, nullptr)) {
      m_tabBar->options |= kTabCloseButtons | kTabAddButton | kTabReorder | kTabMenuButton | kTabMenuNotifies;
      InvalidateRect(m_tabBar->GetHandle(), nullptr, FALSE);
      if (Skin::cSkin* skin = SkinOf(this))
        SendMessageW(m_tabBar->GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(skin->GetFont(Skin::FontNormal)),
                     TRUE);
    }
  }
  if ((windowListFlags & kWindowListFullWidth) && m_tabBar && m_tabBar->GetHandle())
    ShowWindow(m_tabBar->GetHandle(), SW_SHOW);
  // The skinned bars and the tab bar lie over the client's edges.
  for (cWindow* over : {static_cast<cWindow*>(m_tabBar), static_cast<cWindow*>(&m_horizontal),
                        static_cast<cWindow*>(&m_vertical), static_cast<cWindow*>(&m_corner)})
    if (over && over->GetHandle())
      SetWindowPos(over->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_layoutMode = 0xFFFFFFFFu;
  return 0;
}

void cMDIFrameWnd::OnDestroy() {
  // The client goes first, while the frame and its tab bar are still whole, because every child
  // frame destroyed with it reports back to them.
  m_client.Destroy();
  cFrameWnd::OnDestroy();
}

void cMDIFrameWnd::GetDockArea(cRect& area) {
  // True only with the full-width flag set and the unplaced flag clear. With both set, or neither,
  // the base frame's dock area holds.
  if ((windowListFlags & (kWindowListFullWidth | kWindowListUnplaced)) == kWindowListFullWidth) {
    RECT client{};
    GetClientRect(m_handle, &client);
    const bool visible = m_tabBar && HasStyle(m_tabBar->GetHandle(), WS_VISIBLE);
    area = MDIDockArea(windowListFlags, ToRect(client), FontHeightOf(this), visible);
    return;
  }
  cFrameWnd::GetDockArea(area);
}

void cMDIFrameWnd::RecalcLayout() {
  // The base runs first because RecalcWindowList starts from the inner area, what the frame's own
  // layout leaves over.
  cFrameWnd::RecalcLayout();
  RecalcWindowList();
}

// Collects the flags, sizes and current visibility, lets LayoutMDIArea do the arithmetic and then
// moves what it names. Visibility is an input here and is not changed, so whoever shows or hides a
// bar must call this afterwards.
void cMDIFrameWnd::RecalcWindowList() {
  if (m_handle == nullptr) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  cMDIAreaInput in;
  in.flags = windowListFlags;
  in.client = ToRect(client);
  in.inner = GetInnerArea();
  in.fontHeight = FontHeightOf(this);
  in.tabBarVisible = m_tabBar && HasStyle(m_tabBar->GetHandle(), WS_VISIBLE);
  in.hasTabs = m_tabBar && m_tabBar->GetTabCount() > 0;
  in.horizontalVisible = HasStyle(m_horizontal.GetHandle(), WS_VISIBLE);
  in.verticalVisible = HasStyle(m_vertical.GetHandle(), WS_VISIBLE);
  in.scrollSize = ScrollSize();
  const cMDIAreaLayout layout = LayoutMDIArea(in);
  if (layout.moveTabBar && m_tabBar) Place(*m_tabBar, layout.tabBar);
  // Stored before the client is moved: SetWindowPos runs the client's size handling before it
  // returns, and GetMDIArea should already give the new area then.
  m_mdiArea = layout.area;
  if (m_client.GetHandle() && !InPlace(m_client.GetHandle(), m_mdiArea)) {
    SetWindowPos(m_client.GetHandle(), nullptr, m_mdiArea.left, m_mdiArea.top, m_mdiArea.right - m_mdiArea.left,
                 m_mdiArea.bottom - m_mdiArea.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }
  if (layout.placeHorizontal) Place(m_horizontal, layout.horizontal);
  if (layout.placeVertical) Place(m_vertical, layout.vertical);
  if (layout.placeCorner) Place(m_corner, layout.corner);
}

// Copies range, page and position of both axes from the client to the skinned bars, and shows or
// hides each to match. It may lead to a layout and so to another call; the check for a real change
// ends that circle.
void cMDIFrameWnd::SyncClientScrollBars() {
  HWND client = m_client.GetHandle();
  if (client == nullptr) return;
  bool changed = false;
  const int axes[2] = {SB_HORZ, SB_VERT};
  cScrollBar* bars[2] = {&m_horizontal, &m_vertical};
  for (int i = 0; i < 2; ++i) {
    if (bars[i]->GetHandle() == nullptr) continue;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    // When the client has no state for this axis, an all-zero one is sent, so the bar does not
    // keep an older range.
    if (!GetScrollInfo(client, axes[i], &info)) {
      info = SCROLLINFO{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
    }
    SendMessageW(bars[i]->GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    const bool before = HasStyle(bars[i]->GetHandle(), WS_VISIBLE);
    const bool want = MDIScrollBarWanted(info.nMin, info.nMax, info.nPage);
    if (before != want) {
      bars[i]->Show(want);
      changed = true;
    }
  }
  if (m_corner.GetHandle()) {
    // The corner square fills the gap where the two bars meet, so it shows only while both are
    // visible.
    const bool both = HasStyle(m_horizontal.GetHandle(), WS_VISIBLE) && HasStyle(m_vertical.GetHandle(), WS_VISIBLE);
    ShowWindow(m_corner.GetHandle(), both ? SW_SHOWNOACTIVATE : SW_HIDE);
  }
  // One layout after both axes, and only when a bar came or went; a mere change of range or
  // position moves no window.
  if (changed) RecalcWindowList();
}

void cMDIFrameWnd::ShowClientScrollBars(bool show) {
  const bool horizontalBefore = HasStyle(m_horizontal.GetHandle(), WS_VISIBLE);
  const bool verticalBefore = HasStyle(m_vertical.GetHandle(), WS_VISIBLE);
  bool changed = false;
  for (cScrollBar* bar : {&m_horizontal, &m_vertical}) {
    // Bars already in the wanted state are passed over, so repeated calls cause no new layout.
    if (bar->GetHandle() == nullptr || HasStyle(bar->GetHandle(), WS_VISIBLE) == show) continue;
    if (show) {
      // The question goes to the skinned bar and not to the client: it still holds the state
      // SyncClientScrollBars gave it last. A bar with nothing to scroll stays hidden even when
      // showing is asked for.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
      SendMessageW(bar->GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
      if (!MDIScrollBarWanted(info.nMin, info.nMax, info.nPage)) continue;
    }
    bar->Show(show);
    changed = true;
  }
  if (m_corner.GetHandle())
    ShowWindow(m_corner.GetHandle(), show && horizontalBefore && verticalBefore ? SW_SHOWNOACTIVATE : SW_HIDE);
  if (changed) RecalcWindowList();
}

cWindow* cMDIFrameWnd::GetActiveChild() const {
  if (m_client.GetHandle() == nullptr) return nullptr;
  // A hold comes first. Once it has a reading, every caller gets that one until ForgetActiveChild
  // or the end of the last hold; a null reading counts as well, hence the separate flag.
  if (m_holds > 0 && m_heldRead) return m_held;
  const std::uint64_t refresh = StateRefreshGeneration();
  // A reading belongs to one refresh generation. The first call in generation 7 stores 7 and later
  // calls in 7 reuse the child, while 8 asks again. Generation 0 never matches, so the client is
  // then asked each time.
  if (refresh != 0 && refresh == m_activeChildRead) return m_activeChild;
  cWindow* child = FromHandle(reinterpret_cast<HWND>(SendMessageW(m_client.GetHandle(), WM_MDIGETACTIVE, 0, 0)));
  m_activeChildRead = refresh;
  m_activeChild = child;
  if (m_holds > 0) {
    m_held = child;
    m_heldRead = true;
  }
  return child;
}

void cMDIFrameWnd::ActivateChild(cWindow* child) {
  if (child == nullptr || m_client.GetHandle() == nullptr) return;
  // Sent, not posted, so the child has reported its activation and the tab is already selected
  // when the next line scrolls to it.
  SendMessageW(m_client.GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->GetHandle()), 0);
  if (m_tabBar) m_tabBar->ScrollTabIntoView(m_tabBar->FindTabByData(child));
}

void cMDIFrameWnd::SuspendChildDrawing() {
  // Only the step from 0 to 1 switches drawing off. With two nested holds the count goes 0, 1, 2,
  // and the first ResumeChildDrawing merely brings it back to 1.
  if (m_drawingHolds++ == 0 && m_client.GetHandle()) SendMessageW(m_client.GetHandle(), WM_SETREDRAW, FALSE, 0);
}

void cMDIFrameWnd::ResumeChildDrawing() {
  // A call without a matching SuspendChildDrawing returns before the count is touched, so it
  // cannot fall below zero and upset a later hold.
  if (m_drawingHolds <= 0 || --m_drawingHolds > 0) return;
  HWND client = m_client.GetHandle();
  if (!client || !IsWindow(client)) return;
  SendMessageW(client, WM_SETREDRAW, TRUE, 0);
  // Switching drawing on again does not repaint what was missed meanwhile, so the client, its
  // frame and all children are invalidated here.
  RedrawWindow(client, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void cMDIFrameWnd::DrawChildrenNow() {
  HWND client = m_client.GetHandle();
  if (m_drawingHolds <= 0 || !client) return;
  SendMessageW(client, WM_SETREDRAW, TRUE, 0);
  // RDW_UPDATENOW paints before this returns. A paint left in the queue would come only after
  // drawing is off again. The hold count is not changed, so the running holds stay balanced.
  RedrawWindow(client, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageW(client, WM_SETREDRAW, FALSE, 0);
}

void cMDIFrameWnd::OnChildCreated(cWindow* child) {
  if (child == nullptr || child->GetHandle() == nullptr || m_tabBar == nullptr || m_tabBar->GetHandle() == nullptr)
    return;
  // A child made through WM_MDICREATE by a child frame's own path is seen once.
  if (m_tabBar->FindTabByData(child) < m_tabBar->GetTabCount()) return;
  auto* item = new (std::nothrow) cTabWindow::cItem;
  // Without memory the child simply has no tab; the window itself is not affected.
  if (item == nullptr) return;
  auto* frame = dynamic_cast<cMDIChildFrame*>(child);
  if (frame) {
    item->textId = frame->GetCommandId();
    item->picture = frame->GetTabIcon();
  }
  // An item with a text id of 1 or more takes its caption from that id. The window title is copied
  // only for the others, such as a child frame made with command id 0.
  if (item->textId < 1) child->GetText(item->caption);
  if (frame == nullptr)
    item->smallIcon = reinterpret_cast<void*>(GetClassLongPtrW(child->GetHandle(), GCLP_HICONSM));
  item->data = child;
  HMENU system = GetSystemMenu(child->GetHandle(), FALSE);
  // GetMenuState answers -1 for an entry that is not there, and the same value stands for a
  // missing system menu. Either way the tab cannot be closed, nor can it when the entry is
  // disabled or grayed.
  const UINT close = system ? GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) : UINT(-1);
  item->closable = close != UINT(-1) && !(close & (MF_DISABLED | MF_GRAYED));
  const std::int32_t index = m_tabBar->InsertTabItem(m_tabBar->GetTabCount(), item);
  m_tabBar->SetCurrentQuietly(index);
  m_tabBar->ClearHotTab();
  InvalidateRect(m_tabBar->GetHandle(), nullptr, FALSE);
  m_tabBar->ScrollTabIntoView(index);
  // Whether there are any tabs is an input of the layout, so the first tab can change the room
  // left for the client.
  RecalcWindowList();
}

void cMDIFrameWnd::OnChildDestroyed(cWindow* child) {
  if (m_tabBar == nullptr) return;
  // An index at or past the tab count means that the child has no tab. The pointer serves only as
  // a key here, because the window is already gone.
  const std::int32_t index = m_tabBar->FindTabByData(child);
  if (index < m_tabBar->GetTabCount()) {
    // Worked out before the tab is deleted, since it needs the selection and the index as they
    // were with the tab still there.
    const std::int32_t current = MDICurrentAfterRemoval(m_tabBar->GetCurSel(), index);
    m_tabBar->DeleteTab(index);
    m_tabBar->SetCurrentQuietly(current);
    if (m_tabBar->GetHandle()) InvalidateRect(m_tabBar->GetHandle(), nullptr, FALSE);
  }
  // The child that went may have been the one reaching past the client's edge, so the bars may no
  // longer be needed.
  SyncClientScrollBars();
  // Laid out again, so the client does not keep its place below an empty tab bar.
  RecalcWindowList();
}

void cMDIFrameWnd::OnChildTitleChanged(cWindow* child) {
  if (m_tabBar == nullptr) return;
  cTabWindow::cItem* item = m_tabBar->GetItem(m_tabBar->FindTabByData(child));
  if (item == nullptr) return;
  // The command id is read again, so a child frame that has taken on another command since its tab
  // was made shows the right text.
  if (auto* frame = dynamic_cast<cMDIChildFrame*>(child)) item->textId = frame->GetCommandId();
  if (item->textId < 1) child->GetText(item->caption);
  if (m_tabBar->GetHandle()) InvalidateRect(m_tabBar->GetHandle(), nullptr, FALSE);
}

// Only follows an activation that has already happened. It does not call ActivateChild, so
// choosing a tab and activating a child do not drive each other in a circle.
void cMDIFrameWnd::OnChildActivated(cWindow* child) {
  if (m_tabBar == nullptr) return;
  const std::int32_t index = m_tabBar->FindTabByData(child);
  if (index < m_tabBar->GetTabCount()) m_tabBar->SetCurrentQuietly(index);
  m_tabBar->ClearHotTab();
  if (m_tabBar->GetHandle()) InvalidateRect(m_tabBar->GetHandle(), nullptr, FALSE);
}

void cMDIFrameWnd::OnTabSelected() {
  if (m_tabBar == nullptr) return;
  const cTabWindow::cItem* item = m_tabBar->GetItem(m_tabBar->GetCurSel());
  auto* child = item ? static_cast<cWindow*>(item->data) : nullptr;
  if (child == nullptr) return;
  // The whole frame stops drawing during the switch, so the steps between the old child and the
  // new one are not seen. The RedrawWindow below then has to invalidate everything.
  SendMessageW(m_handle, WM_SETREDRAW, FALSE, 0);
  ActivateChild(child);
  SendMessageW(m_handle, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void cMDIFrameWnd::OnTabClose(const cTabNotify* record) {
  if (m_tabBar == nullptr || record == nullptr || record->tab < 0 || record->tab >= m_tabBar->GetTabCount()) return;
  const cTabWindow::cItem* item = m_tabBar->GetItem(std::int32_t(record->tab));
  auto* child = item ? static_cast<cWindow*>(item->data) : nullptr;
  // Sent as the system menu's own close command, so the child handles it like a close by the user
  // and may stay open. The tab is not removed here; that waits for OnChildDestroyed.
  if (child && child->GetHandle()) SendMessageW(child->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool cMDIFrameWnd::OnNotify(tagNMHDR* header, LResult* result) {
  // Only notices from the tab bar's id are taken. These, and codes not listed below, return false,
  // so that others may handle them.
  if (header == nullptr || m_tabBar == nullptr || header->idFrom != tabBarId) return false;
  switch (header->code) {
    case kTabNotifySelect: OnTabSelected(); break;
    case kTabNotifyClose: OnTabClose(reinterpret_cast<const cTabNotify*>(header)); break;
    case kTabNotifyAdd: OnTabAdd(); break;
    case kTabNotifyContextMenu: OnTabContextMenu(); break;
    case kTabNotifyMenu: OnTabMenu(); break;
    default: return false;
  }
  if (result) *result = 0;
  return true;
}

bool cMDIFrameWnd::PreTranslateMessage(tagMSG* message) {
  // The frame's own keys win over the active child's, and both over the MDI shortcuts such as
  // Ctrl+F4 and Ctrl+F6, which are tried last.
  if (cFrameWnd::PreTranslateMessage(message)) return true;
  if (cWindow* child = GetActiveChild())
    if (child->PreTranslateMessage(message)) return true;
  return message && m_client.GetHandle() && TranslateMDISysAccel(m_client.GetHandle(), message);
}

LResult cMDIFrameWnd::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCDESTROY) return 0;
  // DefFrameProcW takes the place of DefWindowProcW in an MDI frame. It needs the client's handle
  // to look after a maximised child's caption and menu.
  return DefFrameProcW(m_handle, m_client.GetHandle(), message, wParam, lParam);
}

void cMDIFrameWnd::UpdateControlStates(cWindow* target) {
  // Must be open before the first state is asked for: within its generation GetActiveChild answers
  // from one reading instead of sending a message for every control.
  Window::cStateRefreshScope refresh;
  cFrameWnd::UpdateControlStates(target);
  if (cWindow* child = GetActiveChild()) child->UpdateControlStates(target);
}

bool cMDIFrameWnd::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // The active child has the first say, and a true from it ends the search. Only then come the
  // bars and the commands that toggle them.
  if (cWindow* child = GetActiveChild())
    if (child->OnCommand(id, code, sender)) return true;
  return RouteCommandToBars(id, code, sender) || ToggleBarById(id);
}

bool cMDIFrameWnd::OnUpdateControl(cControlModifier* modifier) {
  // The same order as in OnCommand, so a control's state is set by the part that would also carry
  // out its command.
  if (cWindow* child = GetActiveChild())
    if (child->OnUpdateControl(modifier)) return true;
  return OfferUpdateToBars(modifier) || UpdateBarToggle(modifier);
}

void cMDIFrameWnd::OnSize(std::uint32_t type, int, int) {
  // No default processing: that would stretch the client over the whole frame.
  if (type == SIZE_MINIMIZED) return;
  RecalcLayout();
  // Nothing is invalidated here. What the layout has already made invalid is painted at once
  // rather than when the queue runs empty, which keeps the content in step while the frame is
  // being sized.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void cMDIFrameWnd::OnSetFocus(cWindow*) {
  // The keyboard belongs to the active child; with no child open the focus stays on the frame.
  if (cWindow* child = GetActiveChild()) ::SetFocus(child->GetHandle());
}

// --- cMDIChildFrame ---

cMDIChildFrame::cMDIChildFrame() = default;

cMDIChildFrame::~cMDIChildFrame() {
  // Otherwise the next child window made could be bound to an object that no longer exists.
  if (g_pendingChild == this) g_pendingChild = nullptr;
  // Through the client while the object is whole, so the frame drops its tab.
  if (m_handle && IsWindow(m_handle)) Destroy();
}

std::uint32_t cMDIChildFrame::RegisterChildClass(const char16_t* className, void* icon, void* smallIcon) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &cMDIChildFrame::ChildWindowProc;
  windowClass.hInstance = GetToolkitInstance();
  windowClass.hIcon = static_cast<HICON>(icon);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // With a null brush the system erases nothing, so a child has to paint its whole area itself.
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(className);
  windowClass.hIconSm = static_cast<HICON>(smallIcon);
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

LResult cMDIChildFrame::ChildWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
  // Activation and Z order of the children end what a state refresh read.
  NoteStateRefreshChange(window, message, wParam, lParam);
  cWindow* object = FromHandle(window);
  // The first message of a new window finds no object yet. The pending child is bound to the
  // window then, and that same message already reaches its WindowProc.
  if (object == nullptr) {
    if (g_pendingChild) {
      // The toolkit's own pending object is put back afterwards, as this may run while another
      // window is being made. g_pendingChild is cleared before the binding, so a window created
      // from inside it cannot take the same object.
      cWindow* previous = GetPendingObject();
      SetPendingObject(g_pendingChild);
      g_pendingChild = nullptr;
      object = BindPendingObject(window);
      SetPendingObject(previous);
    }
    if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  }
  return object->WindowProc(message, wParam, lParam);
}

cMDIFrameWnd* cMDIChildFrame::GetMDIFrame() const { return MDIFrameAbove(this); }

bool cMDIChildFrame::Create(std::uint32_t style, std::int32_t commandId, const char16_t* title, const cRect& rect,
                            cMDIClientWnd* client) {
  if (client == nullptr || client->GetHandle() == nullptr) return false;
  cMDIFrameWnd* frame = client->GetFrame();
  if (frame) {
    cWindow* active = frame->GetActiveChild();
    // With a child active, the caller's style is dropped and only that child's WS_MAXIMIZE bit is
    // taken over. The caller's style counts only when no child is active.
    if (active && active->GetHandle()) style = std::uint32_t(GetWindowLongPtrW(active->GetHandle(), GWL_STYLE)) & WS_MAXIMIZE;
    // Hidden before the window is made, so a child opening maximised finds the client without the
    // bars' strips.
    if (style & WS_MAXIMIZE) frame->ShowClientScrollBars(false);
  } else {
    style = 0;
  }
  m_commandId = commandId;
  Container::cWideString text;
  // The title may point into this string, so it has to live until the window has been created.
  if (commandId >= 1 && GetUITextPlain(commandId, text)) title = text.c_str();
  const int x = rect.left, y = rect.top;
  // From left 10 and right 310 the width is 300. When left is kUseDefault there is nothing to
  // subtract and right is itself the width, so 400 stays 400. When right is kUseDefault the system
  // chooses. The height follows the same rule.
  const int width = rect.right == kUseDefault ? CW_USEDEFAULT : rect.left == kUseDefault ? rect.right : rect.right - rect.left;
  const int height =
      rect.bottom == kUseDefault ? CW_USEDEFAULT : rect.top == kUseDefault ? rect.bottom : rect.bottom - rect.top;
  g_pendingChild = this;
  HWND window = CreateMDIWindowW(reinterpret_cast<LPCWSTR>(GetClassName()), reinterpret_cast<LPCWSTR>(title),
                                 style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                                 client->GetHandle(), GetToolkitInstance(), 0);
  // Still set only when no message reached ChildWindowProc, as when the class is not registered;
  // it must not wait there for some other window.
  if (g_pendingChild == this) g_pendingChild = nullptr;
  // The window alone is not enough: the handle must also have been bound to this object, or its
  // messages would go elsewhere.
  if (window == nullptr || m_handle != window) return false;
  if (frame) {
    frame->OnChildCreated(this);
    if (!IsZoomed(window)) frame->SyncClientScrollBars();
  }
  return true;
}

void cMDIChildFrame::UpdateTexts() {
  Container::cWideString text;
  // The new title arrives as WM_SETTEXT, so OnSetText brings the tab up to date as well. A child
  // without a command id keeps the title it has.
  if (m_handle && m_commandId >= 1 && GetUITextPlain(m_commandId, text))
    SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()));
}

void cMDIChildFrame::Destroy() {
  // The client is asked to do it instead of calling DestroyWindow directly: it activates another
  // child, and its WindowProc then has the frame drop the tab.
  if (m_handle) SendMessageW(GetParent(m_handle), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_handle), 0);
}

LResult cMDIChildFrame::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // DefMDIChildProcW does what a plain window procedure would not, such as maximising inside the
  // client and keeping the frame's menu in step.
  return DefMDIChildProcW(m_handle, message, wParam, lParam);
}

void cMDIChildFrame::OnSetText(WParam wParam, LParam lParam, LResult& result) {
  // The text is set before the frame is told, because OnChildTitleChanged may read it back from
  // the window.
  result = DefaultProc(WM_SETTEXT, wParam, lParam);
  if (cMDIFrameWnd* frame = GetMDIFrame()) frame->OnChildTitleChanged(this);
}

LResult cMDIChildFrame::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SETTEXT: {
      LResult result = 0;
      OnSetText(wParam, lParam, result);
      return result;
    }
    case WM_CHILDACTIVATE:
      cFrameWnd::WindowProc(message, wParam, lParam);
      if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ForgetActiveChild();
      return 0;
    case WM_NCDESTROY:
      // Looked up before the base handles the message, while the window still has its place below
      // the frame.
      if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ForgetActiveChild();
      return cFrameWnd::WindowProc(message, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ShowClientScrollBars(false);
      return cFrameWnd::WindowProc(message, wParam, lParam);
    case WM_MDIACTIVATE:
      // Sent to both children by every change of the active child, whoever made it.
      if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ForgetActiveChild();
      // wParam is the child losing activation and lParam the one gaining it. The handles are kept
      // because OnMDIActivate receives objects, and a window without an object would be lost to
      // the default processing.
      m_activating[0] = reinterpret_cast<HWND>(wParam);
      m_activating[1] = reinterpret_cast<HWND>(lParam);
      OnMDIActivate(FromHandle(m_activating[0]), FromHandle(m_activating[1]));
      // Forgotten a second time: a handler run in between may have asked while the change was
      // under way and stored the older child.
      if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ForgetActiveChild();
      return 0;
    default:
      return cFrameWnd::WindowProc(message, wParam, lParam);
  }
}

void cMDIChildFrame::OnMDIActivate(cWindow*, cWindow* activated) {
  DefaultProc(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_activating[0]), reinterpret_cast<LPARAM>(m_activating[1]));
  // Both children receive the message, but only the one gaining activation reports it, so the
  // frame hears of each change once.
  if (activated == this)
    if (cMDIFrameWnd* frame = GetMDIFrame()) frame->OnChildActivated(this);
}

void cMDIChildFrame::OnMove(tagPOINT* position) {
  cWindow::OnMove(position);
  // A maximised child fills the client, so its moves say nothing about scrolling.
  if (IsZoomed(m_handle)) return;
  cMDIFrameWnd* frame = GetMDIFrame();
  if (frame == nullptr) return;
  // The class would leave its scroll state as it was until the next resize.
  frame->GetClient().RecalcChildScroll();
  // Comes after the recalculation, since it only copies the ranges the class has just worked out.
  frame->SyncClientScrollBars();
}

void cMDIChildFrame::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  ComputePlacement(m_placement, false);
  if (type != SIZE_MINIMIZED) RecalcLayout();
  // Any size but the maximised one brings the bars back, though ShowClientScrollBars shows only
  // those that have something to scroll.
  if (cMDIFrameWnd* frame = GetMDIFrame()) frame->ShowClientScrollBars(type != SIZE_MAXIMIZED);
}

void cMDIChildFrame::OnSysCommand(std::uint32_t command, LParam lParam) {
  cMDIFrameWnd* frame = GetMDIFrame();
  // The system uses the low four bits of the command for itself. A maximise by double click on the
  // caption comes as 0xF032, and the mask turns it into 0xF030, which is SC_MAXIMIZE.
  switch (command & 0xFFF0) {
    case SC_MAXIMIZE:
      if (frame) frame->ShowClientScrollBars(false);
      cFrameWnd::OnSysCommand(command, lParam);
      break;
    case SC_RESTORE:
      // The reverse of the order for maximising: the child is restored first, and the bars come
      // back once it no longer fills the client.
      cFrameWnd::OnSysCommand(command, lParam);
      if (frame) frame->ShowClientScrollBars(true);
      break;
    default:
      cFrameWnd::OnSysCommand(command, lParam);
      break;
  }
}

// --- cMDIChildForm ---

void cMDIChildForm::RecalcLayout() {
  cFrameWnd::RecalcLayout();
  if (m_handle == nullptr) return;
  // This is the topmost child window in Z order, so the form must stay above any sibling to be the
  // one that is sized.
  HWND first = GetWindow(m_handle, GW_CHILD);
  if (first == nullptr) return;
  const cRect& inner = GetInnerArea();
  MoveWindow(first, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, TRUE);
}

// Nothing more is needed: the base calls the virtual RecalcLayout for every size but the minimised
// one, and that fits the form.
void cMDIChildForm::OnSize(std::uint32_t type, int width, int height) { cMDIChildFrame::OnSize(type, width, height); }

void cMDIChildForm::OnSetFocus(cWindow* previous) {
  // The focus goes on to the form, so that its controls get the keys; without a child window the
  // base decides.
  if (HWND first = m_handle ? GetWindow(m_handle, GW_CHILD) : nullptr)
    ::SetFocus(first);
  else
    cMDIChildFrame::OnSetFocus(previous);
}

}  // namespace Window
