/*
 * Paints the splash in an off-screen picture, background, image and version text in that order,
 * then copies it to the window in one step to avoid flicker.
 */
#include <windows.h>

#include "app/mainframe/mv_splash_window.h"

#include "dialogs/about_dialog.h"
#include "toolkit/core/window_dc_win.h"

bool cMvSplashWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  // An empty client area has nothing to draw, so painting counts as handled.
  if (client.right <= 0 || client.bottom <= 0) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.right, client.bottom})) return true;
  picture.picture.Fill(0);
  if (m_picture.pixels)
    picture.picture.BlendRectWithOpacity(cPoint{0, 0}, m_picture, cRect(0, 0, m_picture.width, m_picture.height), 255);
  DrawBannerVersion(picture, versionText);
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

Container::cWideString SplashVersionText() { return BannerVersionText(); }
