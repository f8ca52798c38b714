/*
 * Connects the editor model to a Win32 child window: mouse messages go to the model, and when it
 * reports a change the window repaints and then tells its parent. Painting reads the same model
 * state, so the markers and the highlighted stop follow from its lists, indices and bar rectangle.
 * That rectangle depends on the marker size and the client area, so it is computed again on attach
 * and on every size message. The property row at the end creates the control's window, places it
 * and destroys it.
 */
#include <windows.h>
#include <commctrl.h>

#include "panels/gradation/gradation_edit.h"

#include <algorithm>
#include <vector>

#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/core/tool_tip.h"

namespace {

std::uint32_t SkinColor(int index, std::uint32_t fallback) {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin ? skin->GetColor(index) : fallback;
}

// Straight-alpha blend of the colour onto an opaque pixel.
std::uint32_t BlendOver(std::uint32_t under, std::uint32_t color) {
  // The 127 rounds to nearest. Black at alpha 128 over white gives (255 * 127 + 127) / 255 = 127;
  // alpha 0 and 255 return the lower and upper colour exactly.
  const std::uint32_t a = color >> 24;
  auto channel = [&](int shift) {
    const std::uint32_t c = color >> shift & 0xFF, u = under >> shift & 0xFF;
    return ((c * a + u * (255 - a) + 127) / 255) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The 4 x 4 checkerboard of the "Background" colours, counted from (0, 0).
std::uint32_t Checker(std::int32_t i, std::int32_t j) {
  // Cells (0, 0) and (4, 4) take CheckerColor2, (4, 0) takes CheckerColor1. Callers count from the
  // corner of the bar or marker, so the pattern moves along with it.
  return ((i / 4 + j / 4) & 1) ? SkinColor(Skin::CheckerColor1, 0xFFCCCCCCu) : SkinColor(Skin::CheckerColor2, 0xFFFFFFFFu);
}

struct cCanvas {
  Painter::cPicture& p;
  void Put(std::int32_t x, std::int32_t y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    reinterpret_cast<std::uint32_t*>(p.Row(y))[x] = c;
  }
  void Fill(const cRect& r, std::uint32_t c) {
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, p.height); ++y)
      for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, p.width); ++x) Put(x, y, c);
  }
  void Frame(const cRect& r, std::uint32_t c) {
    // Without this test a rectangle of zero width would still get its left edge drawn.
    if (r.right <= r.left || r.bottom <= r.top) return;
    Fill({r.left, r.top, r.right, r.top + 1}, c);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, c);
    Fill({r.left, r.top, r.left + 1, r.bottom}, c);
    Fill({r.right - 1, r.top, r.right, r.bottom}, c);
  }
};

}  // namespace

cGradationEdit::~cGradationEdit() = default;

void cGradationEdit::OnAttach(std::uint32_t extraStyle) {
  Window::cWindow::OnAttach(extraStyle);
  // The size has to be settled before Relayout, which derives the bar from it. A font height of 13
  // gives 9 x 9 markers; without a skin the model's defaults stay.
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (skin->FontHeight > 0) editor.markerWidth = editor.markerHeight = skin->FontHeight * 3 / 4;
  m_marker.Create32(editor.markerWidth, editor.markerHeight);
  // The shared tip window follows the pointer over the control; it asks for its text.
  if (HWND tip = Window::GetSharedToolTip() ? Window::GetSharedToolTip()->GetHandle() : nullptr) {
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = m_handle;
    info.uId = 0;
    // The rectangle is in client coordinates; being as large as the screen, it needs no update
    // when the control is resized.
    info.rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  Relayout();
}

void cGradationEdit::OnDestroy() {
  m_bar.Free();
  m_marker.Free();
  Window::cWindow::OnDestroy();
}

void cGradationEdit::Relayout() {
  RECT r{};
  // Without a window the rectangle stays zero, which leaves no bar.
  if (m_handle) GetClientRect(m_handle, &r);
  editor.Layout({r.left, r.top, r.right, r.bottom});
  const cRect& b = editor.bar;
  if (b.left == b.right || b.top == b.bottom)
    m_bar.Free();
  else if (m_bar.width != b.Width() || m_bar.height != b.Height())
    m_bar.Create32(b.Width(), b.Height());
}

void cGradationEdit::OnSize(std::uint32_t type, int width, int height) {
  Window::cWindow::OnSize(type, width, height);
  Relayout();
}

void cGradationEdit::PaintInto(Painter::cPicture& picture) {
  const cRect& c = editor.client;
  const cRect& b = editor.bar;
  const std::int32_t w = editor.markerWidth, h = editor.markerHeight;
  cCanvas canvas{picture};
  const std::uint32_t back = SkinColor(Skin::FaceColor, 0xFFF0F0F0u);
  canvas.Fill({c.left, c.top, c.right, b.top}, back);
  canvas.Fill({c.left, b.bottom, c.right, c.bottom}, back);
  canvas.Fill({c.left, b.top, b.left, b.bottom}, back);
  canvas.Fill({b.right, b.top, c.right, b.bottom}, back);
  Painter::cGradation* g = editor.gradation;
  if (!g || g->AlphaPoints.empty()) return;
  if (b.Width() > 0 && b.Height() > 0) {
    // One colour per bar column, used for every row; only the checkerboard beneath differs from
    // row to row.
    std::vector<std::uint32_t> table(std::size_t(b.Width()));
    g->BuildTable(table);
    for (std::int32_t j = 0; j < b.Height(); ++j)
      for (std::int32_t i = 0; i < b.Width(); ++i) canvas.Put(b.left + i, b.top + j, BlendOver(Checker(i, j), table[std::size_t(i)]));
  }
  canvas.Frame(b, 0xFF000000u);
  const std::uint32_t frame = SkinColor(Skin::LineDarkColor, 0xFF646464u);
  const std::uint32_t chosen = SkinColor(Skin::SelectedBackColor, 0xFF3399FFu);
  for (std::size_t k = 0; k < g->AlphaPoints.size(); ++k) {
    const auto& stop = g->AlphaPoints[k];
    const std::int32_t x0 = GradationEdit::DrawnX(b, stop.Position);
    const cRect r{x0 - w / 2, c.top, x0 - w / 2 + w, c.top + h};
    // While a stop is torn off its index is kNone, which matches no k, so no marker is
    // highlighted.
    const std::uint32_t pen = editor.selection == GradationEdit::kSelectAlpha && editor.alphaIndex == k ? chosen : frame;
    canvas.Frame(r, pen);
    canvas.Fill({x0, c.top + h, x0 + 1, b.top}, pen);
    // White at the stop's own alpha: 255 shows plain white, 0 the bare checkerboard.
    const std::uint32_t white = (std::uint32_t(stop.Alpha) << 24) | 0xFFFFFFu;
    for (std::int32_t y = 1; y < h - 1; ++y)
      for (std::int32_t x = 1; x < w - 1; ++x) canvas.Put(r.left + x, r.top + y, BlendOver(Checker(x, y), white));
  }
  for (std::size_t k = 0; k < g->ColorPoints.size(); ++k) {
    const auto& stop = g->ColorPoints[k];
    const std::int32_t x0 = GradationEdit::DrawnX(b, stop.Position);
    const cRect r{x0 - w / 2, c.bottom - w, x0 - w / 2 + w, c.bottom};
    const std::uint32_t pen = editor.selection == GradationEdit::kSelectColor && editor.colorIndex == k ? chosen : frame;
    canvas.Frame(r, pen);
    canvas.Fill({x0, b.bottom, x0 + 1, c.bottom - w}, pen);
    // The top byte is forced to 0xFF, so colour markers are opaque whatever the stop's own top
    // byte holds.
    canvas.Fill({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0xFF000000u | (stop.Color & 0xFFFFFFu));
  }
}

bool cGradationEdit::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  const cRect& c = editor.client;
  // The whole client area is composed off screen and copied in one step; as the background is not
  // erased either, the control does not flicker.
  Painter::cPicture picture;
  if (c.Width() > 0 && c.Height() > 0 && picture.Create32(c.Width(), c.Height())) {
    PaintInto(picture);
    GDI::cDC dc(hdc, false);
    dc.DrawPicture({c.left, c.top}, picture, {0, 0, c.Width(), c.Height()});
  }
  // Reached even when nothing was drawn, since each BeginPaint needs its EndPaint.
  EndPaint(m_handle, &paint);
  return true;
}

void cGradationEdit::Notify(std::int32_t code) {
  if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(std::uint32_t(code), this);
}

void cGradationEdit::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  if (!point || !editor.Press(point->x, point->y)) return;
  // Capture keeps the moves coming when the pointer leaves the window, and tearing off a stop
  // depends on those positions.
  SetCapture();
  InvalidateRect(m_handle, nullptr, FALSE);
  // Paints at once, so the new choice is on screen before the parent's handler runs.
  UpdateWindow(m_handle);
  Notify(GradationEdit::kStopChosen);
}

void cGradationEdit::OnMouseMove(std::uint32_t, tagPOINT* point) {
  // Windows can send a mouse move without any movement; such a message must not cause a repaint.
  if (!point || !editor.dragging || (point->x == editor.last.x && point->y == editor.last.y)) return;
  InvalidateRect(m_handle, nullptr, FALSE);
  const std::int32_t code = editor.Drag(point->x, point->y);
  if (code == GradationEdit::kNoCode) return;
  UpdateWindow(m_handle);
  Notify(code);
}

void cGradationEdit::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  if (!editor.dragging) return;
  // Without a point the last known position stands in. The parent gets no code for the release.
  editor.Release(point ? point->x : editor.last.x, point ? point->y : editor.last.y);
  if (GetCapture() == m_handle) ReleaseCapture();
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cGradationEdit::SetColor(std::uint32_t argb, std::int32_t kind) {
  editor.SetColor(argb, kind);
  // InvalidateRect with a null handle would redraw every window on the desktop. The parent is not
  // notified of a colour set this way.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// ---- the row ----

cGradationEditProperty::~cGradationEditProperty() {
  // Destroyed here, while the control member still exists, so that messages sent during
  // destruction reach a live object.
  if (control.GetHandle()) DestroyWindow(control.GetHandle());
}

bool cGradationEditProperty::Create(Window::cWindow* panel) {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  const std::int32_t f = skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
  // A font height of 13 gives 2 * (13 + 6) = 38 pixels; with 9 pixel markers the bar is then 38 -
  // 2 * 12 = 14 high.
  rowHeight = 2 * (f + f / 2);
  AddToPanel(panel);
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  Window::cWindow::RegisterClass();
  // The width of 10 is provisional; Layout moves the window to the row's rectangle.
  return control.Create(0, u"", WS_CHILD | WS_VISIBLE, {0, top, 10, top + rowHeight}, panel->GetHandle(),
                        IDC_PREVIEW, nullptr);
}

void cGradationEditProperty::Layout(const cRect& rect) {
  if (control.GetHandle()) control.MoveTo(rect);
}
