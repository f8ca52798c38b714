#include <windows.h>

#include "app/mainframe/mv_splash_window.h"

#include "foundation/application.h"
#include "foundation/utf.h"
#include "settings/update_schedule.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"

bool cMvSplashWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  RECT client = {};
  GetClientRect(m_handle, &client);
  if (client.right <= 0 || client.bottom <= 0) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{client.right, client.bottom})) return true;
  picture.picture.Fill(0);
  if (m_picture.pixels)
    picture.picture.BlendRectWithOpacity(cPoint{0, 0}, m_picture, cRect(0, 0, m_picture.width, m_picture.height), 255);
  if (versionText.GetLength() != 0) {
    LOGFONTW font{};
    if (Skin::cSkin* skin = Skin::GetCurrentSkin()) font = skin->BaseLogFont;
    if (font.lfFaceName[0] == 0) Skin::FallbackLogFont(font);
    font.lfHeight = -20;
    font.lfWidth = 20 / 2;
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(picture.hdc, handle);
    SetBkMode(picture.hdc, TRANSPARENT);
    SetTextColor(picture.hdc, RGB(0x33, 0x33, 0x33));
    TextOutW(picture.hdc, 335, 110, AsWchar(versionText.c_str()), int(versionText.GetLength()));
    SelectObject(picture.hdc, old);
    DeleteObject(handle);
  }
  BitBlt(dc.hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

Container::cWideString SplashVersionText() {
  Container::cWideString text;
  if (!Application::g_app) return text;
  const Container::cWideString version = Application::g_app->GetVersionText();
  std::int32_t parts[4] = {};
  if (version.GetLength() == 0 || !ParseVersionText(version.c_str(), parts)) return text;
  text.Format(u"ver. %d.%d", parts[0], parts[1]);
  return text;
}
