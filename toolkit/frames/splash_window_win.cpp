/*
 * Builds a borderless window the size of the loaded picture and runs its life on two timers, one
 * for the opaque phase and one for the fade. Create fills the picture and the times before it
 * makes the window, because OnCreate starts the first timer from them. OnTimer then swaps that
 * timer for the fade timer and finally destroys the window, which frees the picture. Both windows
 * here paint into an off-screen picture and copy it in one step, so a repaint shows no half-drawn
 * state.
 */
#include <windows.h>

#include <algorithm>

#include "foundation/application.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/splash_window.h"

namespace Window {

namespace {

constexpr UINT_PTR kDisplayTimer = 100;
constexpr UINT_PTR kFadeTimer = 101;

}  // namespace

cSplashWindow::cSplashWindow() = default;
cSplashWindow::~cSplashWindow() = default;

bool cSplashWindow::Create(cWindow* owner) {
  const Application::cWinApp* app = GetToolkitApp();
  const Application::cModule* module = app ? app->BitmapModule(kPictureId) : nullptr;
  if (!module || !module->LoadBitmapPicture(m_picture, kPictureId) || !m_picture.pixels) return false;
  // The times go back to 2000 and 300 ms on each call, so values passed to SetTimes beforehand do
  // not survive.
  m_displayTime = 2000;
  m_fadeTime = 300;
  const int left = (GetSystemMetrics(SM_CXSCREEN) - m_picture.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - m_picture.height) / 2;
  if (!cWindow::Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(left, top, left + m_picture.width, top + m_picture.height),
                       owner ? owner->GetHandle() : nullptr, 0, nullptr)) {
    m_picture.Free();
    return false;
  }
  // Only a window that exists deletes its object: a creation that failed half-way
  // has already passed WM_NCDESTROY, and the caller deletes the object then.
  SetAutoDelete(true);
  // Painting at once shows the picture even if the caller stays busy; the timers, however, need a
  // running message loop.
  InvalidateRect(m_handle, nullptr, FALSE);
  UpdateWindow(m_handle);
  return true;
}

LResult cSplashWindow::OnCreate(tagCREATESTRUCTW* create) {
  const LResult result = cWindow::OnCreate(create);
  if (result == -1) return -1;
  m_elapsedFade = 0;
  // With the defaults the first timer runs 2000 - 300 = 1700 ms. The floor of 1 covers a fade as
  // long as the display time or longer.
  SetTimer(m_handle, kDisplayTimer, UINT(std::max(1, m_displayTime - m_fadeTime)), nullptr);
  return result;
}

bool cSplashWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  if (client.right <= 0 || client.bottom <= 0) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.right, client.bottom})) return true;
  picture.picture.Fill(0);
  if (m_picture.pixels) {
    picture.picture.BlendRectWithOpacity(cPoint{0, 0}, m_picture, cRect(0, 0, m_picture.width, m_picture.height), 255);
  }
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

bool cSplashWindow::OnTimer(std::uint32_t id, LParam lParam) {
  if (id == kDisplayTimer) {
    KillTimer(m_handle, kDisplayTimer);
    // A fade time of zero or less skips the fade, which also keeps the division in the fade step
    // away from zero.
    if (m_fadeTime > 0) SetTimer(m_handle, kFadeTimer, 10, nullptr);
    else Destroy();
    return true;
  }
  if (id == kFadeTimer) {
    // Counts ticks, not measured time, so late timer messages lengthen the fade.
    m_elapsedFade += 10;
    if (m_elapsedFade >= m_fadeTime) {
      KillTimer(m_handle, kFadeTimer);
      Destroy();
    } else {
      // With a fade of 300, the first tick gives 290 * 255 / 300 = 246, the 29th gives 8, and the
      // 30th destroys the window.
      SetLayeredAlpha((m_fadeTime - m_elapsedFade) * 255 / m_fadeTime);
    }
    return true;
  }
  return cWindow::OnTimer(id, lParam);
}

void cSplashWindow::OnNcDestroy() {
  // The base unbinds, clears the handle and deletes the object last.
  m_picture.Free();
  cWindow::OnNcDestroy();
}

bool cColorTip::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  // Without a skin nothing is drawn, since the skin does the filling.
  if (client.right <= 0 || client.bottom <= 0 || !m_skin) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.right, client.bottom})) return true;
  m_skin->DrawColorTip(picture, GDI::FromRECT(client), color);
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

}  // namespace Window
