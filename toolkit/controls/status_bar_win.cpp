/*
 * Sizes the bar from the skin's font height, fits its first child window into the area below the
 * top pixel row, and paints the background through an off-screen picture.
 */
#include <windows.h>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/core/skin/skin.h"

namespace Window {

// Integer division does the rounding: 13 gives 20 / 8 * 8 = 16, while 16 stays 16 and 0 stays 0.
std::int32_t SkinIconSize(std::int32_t fontHeight) { return (fontHeight + 7) / 8 * 8; }

cPoint cStatusBar::CalcSize(cPoint, bool, bool, bool) {
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  return {10, SkinIconSize(skin ? skin->FontHeight : 0) + 10};
}

cRect cStatusBar::GetInnerRect(const cRect& rect, bool) { return {rect.left, rect.top + 1, rect.right, rect.bottom}; }

void cStatusBar::RecalcLayout() {
  if (!m_handle) return;
  HWND child = GetWindow(m_handle, GW_CHILD);
  // A child without a toolkit window object is left where it is.
  if (!child || !cWindow::FromHandle(child)) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect inner = GetInnerRect(GDI::FromRECT(client), false);
  MoveWindow(child, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, TRUE);
}

bool cStatusBar::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  GDI::cPictureDC picture;
  // Without a skin or a drawable size nothing is copied, but BeginPaint and EndPaint still
  // validate the window, so WM_PAINT does not keep coming.
  if (skin && client.right > 0 && client.bottom > 0 && picture.Create(SIZE{client.right, client.bottom})) {
    GDI::cDC dc(picture.hdc, false);
    skin->DrawStatusBarBackground(dc, GDI::FromRECT(client));
    BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  }
  EndPaint(m_handle, &paint);
  return true;
}

}  // namespace Window
