/*
 * Keeps a tool window fitted inside its bar, docked or floating, and paints the bar's background
 * around it. Create makes the bar window, OnCreate makes the tool window during that call, and the
 * bar then takes the size its buttons need. For later changes RecalcLayout gets the bar's state
 * from Placement and the rectangle from ToolBarToolRect. OnSize sets m_sizing around the base
 * class call so that a layout run inside it can skip a redraw.
 */
#include <windows.h>

#include "raster/gdi_win.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/window_dc_win.h"

namespace Window {

namespace {

cRect ClientRect(HWND window) {
  RECT r{};
  if (window) GetClientRect(window, &r);
  return cRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace

cToolBar::cToolBar() { m_tools.margins = cRect(2, 2, 2, 2); }

cToolBar::~cToolBar() {
  if (m_tools.GetHandle()) m_tools.Destroy();
  // As with every bar: no window stays bound to the object.
  if (m_handle) DestroyWindow(m_handle);
}

bool cToolBar::Create(cWindow* frameWindow, const char16_t* text, std::uint32_t style, std::uint32_t toolWindowStyle,
                      std::uint32_t id, const cToolWindow::cButtonSet* buttons, const cAcceleratorTable* keys) {
  // This style and the frame must be set before the window is created, because OnCreate runs
  // inside cWindow::Create and reads both.
  m_toolWindowStyle = toolWindowStyle;
  frame = frameWindow;
  if (frameWindow == nullptr || frameWindow->GetHandle() == nullptr) return false;
  // The 10 by 10 size is provisional: the natural size can be computed only once the tool window
  // holds its buttons. The button set travels as creation data, and OnCreate makes it const again.
  if (!cWindow::Create(0, text, style | WS_CLIPCHILDREN, cRect(0, 0, 10, 10), frameWindow->GetHandle(), id,
                       const_cast<cToolWindow::cButtonSet*>(buttons)))
    return false;
  m_tools.SetAccelerators(keys);
  const cPoint natural = CalcSize(cPoint{}, true, true, (GetBarStyle() & kBarVertical) != 0);
  nominalSize = natural;
  floatingRect = cRect(0, 0, natural.x, natural.y);
  MoveWindow(m_handle, 0, 0, natural.x, natural.y, TRUE);
  return true;
}

LResult cToolBar::OnCreate(tagCREATESTRUCTW* create) {
  // Returning -1 makes Windows destroy the new window and fail its creation, which is how Create
  // comes to return false.
  if (cControlBar::OnCreate(create) == -1) return -1;
  const auto* buttons = static_cast<const cToolWindow::cButtonSet*>(create->lpCreateParams);
  // Clipping its hosted controls: the tool window's paint leaves them as they are.
  if (!m_tools.Create(this, u"", m_toolWindowStyle | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | kToolSkinFlag, buttons,
                      nullptr, frame))
    return -1;
  return 0;
}

cPoint cToolBar::CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) {
  const cPoint size = m_tools.CalcLayoutSize(proposed, ownWidth, ownHeight, vertical);
  // With the default insets, a layout of 100 by 22 gives a bar of 102 by 26.
  return {size.x + insets.left + insets.right, size.y + insets.top + insets.bottom};
}

cToolBarPlacement cToolBar::Placement() const {
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  cToolBarPlacement placement;
  placement.vertical = (GetBarStyle() & kBarVertical) != 0;
  placement.dockedGripper = HasDockedGripper();
  placement.gripperSize = gripperSize;
  placement.expanded = expanded != 0;
  placement.fontHeight = skin ? skin->FontHeight : 0;
  placement.insets = insets;
  return placement;
}

void cToolBar::PlaceHostedControlsFor(cPoint size) {
  if (m_handle == nullptr || m_tools.GetHandle() == nullptr) return;
  // Only the size of the rectangle is used. No window is moved here, so this can run ahead of the
  // real resize.
  const cRect r = ToolBarToolRect(cRect(0, 0, size.x, size.y), Placement());
  m_tools.PlaceHostedControls(cPoint{r.right - r.left, r.bottom - r.top});
}

void cToolBar::RecalcLayout() {
  if (m_handle == nullptr || m_tools.GetHandle() == nullptr) return;
  const std::uint32_t style = GetBarStyle();
  const cToolBarPlacement placement = Placement();
  const cRect r = ToolBarToolRect(ClientRect(m_handle), placement);
  // Padding and direction affect the layout, so both are set before the tool window gets its new
  // size.
  if (style & kBarFillChild) m_tools.Buttons().padding = ToolBarFilledPadding(m_tools.Buttons().iconSize);
  const bool toolVertical = (GetWindowLongPtrW(m_tools.GetHandle(), GWL_STYLE) & kToolVertical) != 0;
  if (toolVertical != placement.vertical)
    m_tools.ModifyStyle(placement.vertical ? 0 : kToolVertical, placement.vertical ? kToolVertical : 0);
  // A new size lays the tool window out in its WM_SIZE; only one kept in place (or moved
  // at the same size) is laid out here. The layout tells the tip of the buttons' places.
  const std::uint32_t layouts = m_tools.LayoutCount();
  RECT placed{};
  GetWindowRect(m_tools.GetHandle(), &placed);
  // GetWindowRect gives screen coordinates while `r` is in the bar's client area. The two corners
  // are converted together so that the comparison below is valid.
  MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&placed), 2);
  const cRect now(placed.left, placed.top, placed.right, placed.bottom);
  // Applies only when the top left corner stays put, because SWP_NOMOVE makes the call ignore its
  // position. A move goes through MoveTo.
  if (m_sizing && now.left == r.left && now.top == r.top && (now.Width() != r.Width() || now.Height() != r.Height())) {
    // The bar's resize has invalidated the whole bar, and the tool window's layout for a
    // new size repaints the whole tool window: under Wine a redrawing resize of it costs
    // a millisecond more for the same paints.
    SetWindowPos(m_tools.GetHandle(), nullptr, 0, 0, r.Width(), r.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  } else {
    m_tools.MoveTo(r);
  }
  if (m_tools.LayoutCount() == layouts) m_tools.RecalcLayout();
}

void cToolBar::OnSize(std::uint32_t type, int width, int height) {
  m_sizing = true;
  cControlBar::OnSize(type, width, height);
  // Cleared straight after the base class call, so a later RecalcLayout outside a resize uses the
  // redrawing path again.
  m_sizing = false;
}

// The floating frame is created on first use and reused while its window exists. When creation
// fails the bar stays where it is.
void cToolBar::Float(const cRect* rect) {
  if (m_handle == nullptr) return;
  cFloatingFrame& floating = GetFloatingFrame();
  if (floating.GetHandle() == nullptr) {
    cWindow* owner = GetParentObject();
    // A bar that already floats has a floating frame around it, so the owner is taken from `frame`
    // instead.
    if (IsInFloatingFrame(this)) owner = frame;
    if (!floating.Create(0, u"Tool Window", ToolBarFloatingStyle(GetBarStyle()), cRect(),
                         owner ? owner->GetHandle() : nullptr, 0, nullptr))
      return;
  }
  // Where the bar stands now, before it moves into the frame.
  RECT standing{};
  GetWindowRect(m_handle, &standing);
  // A floating bar is expanded, so a collapsed one is opened before it is attached.
  expanded = 1;
  floating.AttachBar(this);
  cRect target;
  if (rect && rect->right - rect->left > 0 && rect->bottom - rect->top > 0) {
    target = *rect;
  } else {
    const cPoint size = CalcSize(cPoint{}, true, true, (GetBarStyle() & kBarVertical) != 0);
    RECT w{standing.left, standing.top, standing.left + size.x, standing.top + size.y};
    // Grows the rectangle outward by border and caption, so the bar itself keeps its place on the
    // screen. A 102 by 26 bar at 100, 200 starts from 100, 200, 202, 226, and the caption is added
    // above 200.
    AdjustWindowRectEx(&w, DWORD(GetWindowLongPtrW(floating.GetHandle(), GWL_STYLE)),
                       GetMenu(floating.GetHandle()) != nullptr,
                       DWORD(GetWindowLongPtrW(floating.GetHandle(), GWL_EXSTYLE)));
    target = cRect(w.left, w.top, w.right, w.bottom);
  }
  floating.MoveTo(target);
  // Shown only after the move, since the frame was created with an empty rectangle.
  ShowWindow(floating.GetHandle(), SW_SHOW);
}

bool cToolBar::OnPaint() {
  // Constructed before the early returns, so the paint cycle is completed on those paths too.
  GDI::cPaintDC paint(this);
  const cRect client = ClientRect(m_handle);
  if (client.Width() <= 0 || client.Height() <= 0) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.Width(), client.Height()})) return true;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (skin) {
    const std::uint32_t style = GetBarStyle();
    const cBarGeometry geometry = Geometry();
    cBarParts parts;
    GetParts(parts);
    Container::cWideString title;
    GetText(title);
    Skin::cToolBarParts bar;
    bar.Bar = client;
    bar.Horizontal = !(style & kBarVertical);
    // A collapsed docked bar shows its caption; a floating one is plain.
    bar.ShowCaption = !geometry.expanded && !geometry.floating && !RectIsEmpty(parts.drag);
    bar.Caption = title.c_str();
    bar.TextRect = parts.drag;
    bar.VerticalText = BarHasSideCaption(geometry);
    bar.Active = focused != 0;
    bar.Plain = geometry.floating;
    bar.ShowGripper = HasDockedGripper();
    GDI::cDC dc(picture.hdc, false);
    skin->DrawToolBarBackground(dc, bar);
  } else {
    // Without a skin the bar still gets a plain fill, because the copy below would otherwise show
    // a picture nobody has drawn.
    picture.FillSolidRect(client, 0xFFF0F0F0u);
  }
  BitBlt(paint.hdc, 0, 0, client.Width(), client.Height(), picture.hdc, 0, 0, SRCCOPY);
  return true;
}

}  // namespace Window
