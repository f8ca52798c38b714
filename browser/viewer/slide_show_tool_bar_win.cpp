/*
 * This connects the template's controls to the show: clicks and typed zoom values pass through
 * OnCommand to m_show, which carries them out. Four buttons have numbers that name no command, so
 * their icons, tips and captions are looked up under substitute numbers while clicks still send
 * their own. A fade keeps only its direction here; each timer tick reads the current alpha back
 * from the window and applies the next one to the navigator too. A drag lasts as long as the bar
 * holds the mouse capture, and each move stores the new position in the settings.
 */
#include <windows.h>
#include <commctrl.h>

#include "browser/viewer/slide_show_tool_bar.h"

#include <algorithm>

#include "browser/viewer/slide_show.h"
#include "browser/viewer/slide_show_model.h"
#include "browser/viewer/viewer_hooks.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/ui_text.h"

cSlideShowToolBar::cSlideShowToolBar() { m_templateId = kTemplateId; }
cSlideShowToolBar::~cSlideShowToolBar() = default;

bool cSlideShowToolBar::Create(cSlideShowWindow* show) {
  // Set first, because messages that arrive during creation are already handled through it.
  m_show = show;
  return CreateModeless(kTemplateId, show ? show->GetHandle() : nullptr);
}

bool cSlideShowToolBar::OnInitDialog() {
  HWND d = m_handle;
  auto bind = [d](Window::cWindow& w, int id) {
    // A control missing from the template leaves its member without a handle, which is why later
    // code tests GetHandle before using one.
    if (HWND child = GetDlgItem(d, id)) w.Subclass(child, 0);
  };
  bind(m_zoomBox, kZoomBox);
  bind(m_alwaysShow, kAlwaysShow);
  bind(m_play, kPlay);
  bind(m_thumbnail, kThumbnail);
  for (int i = 0; i < 16; ++i) bind(m_buttons[i], kFlatButtons[i]);
  if (m_toolTip.Create(this)) SetToolTip(&m_toolTip);
  cDialog::OnInitDialog();
  if (ViewerHooks().icons) {
    const Window::cIconInfoSet* icons = ViewerHooks().icons();
    m_play.SetIconFromList(icons);
    m_thumbnail.SetIconFromList(icons);
    for (Window::cButton& b : m_buttons) {
      // A button whose number names no command of its own shows the command it does.
      const std::int32_t own = b.GetHandle() ? GetDlgCtrlID(b.GetHandle()) : 0, shown = StandInCommand(own);
      // The icon is chosen by the control's number, so the button carries the substitute number
      // just for the call below. Its own must come back afterwards, because that is the number a
      // click sends to the show.
      if (shown != own) SetWindowLongPtrW(b.GetHandle(), GWLP_ID, shown);
      b.SetIconFromList(icons);
      if (shown != own) SetWindowLongPtrW(b.GetHandle(), GWLP_ID, own);
    }
  }
  // Their tips likewise, and their captions from the show's own texts.
  for (Window::cButton& b : m_buttons)
    if (b.GetHandle()) {
      const std::int32_t own = GetDlgCtrlID(b.GetHandle());
      if (StandInCommand(own) != own) SetTip(b.GetHandle(), StandInCommand(own));
      Container::cWideString caption;
      // The template's caption stays when no text is found.
      if (CaptionNumber(own) != own && GetUIText(CaptionNumber(own), caption))
        SetWindowTextW(b.GetHandle(), reinterpret_cast<LPCWSTR>(caption.c_str()));
    }
  m_alwaysShow.SetCheck(ViewerSettings().toolBarAlwaysShow ? 1 : 0);
  m_thumbnail.SetCheck(0);
  if (m_zoomBox.GetHandle()) m_zoomBox.SetRangeAndValue(1, 3200, 100);
  return true;
}

bool cSlideShowToolBar::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (!m_show) return false;
  if (id == std::uint32_t(kZoomBox)) {
    // Only a box that has the focus is being typed in. Without this test, a value written by
    // ShowZoom could come back as a new zoom request.
    if (code == EN_CHANGE && m_zoomBox.GetHandle() && GetFocus() == m_zoomBox.GetHandle()) {
      const std::int32_t value = m_zoomBox.intValue;
      // Values outside the range, such as 0 or 5000 while typing, are left without effect, but the
      // message still counts as handled.
      if (value >= 1 && value <= 3200) m_show->SetZoomPercent(value);
    }
    return true;
  }
  if (code != BN_CLICKED && code != 0) return false;
  // The focus goes back to the show, so its keys work again after a click. This precedes the
  // command, so a window the command opens does not lose the focus to it.
  if (m_show->GetHandle()) ::SetFocus(m_show->GetHandle());
  return m_show->OnCommand(id, code, sender);
}

void cSlideShowToolBar::UpdatePlayButton(bool playing) {
  if (!m_play.GetHandle()) return;
  const std::int32_t id = playing ? kStop : kPlay;
  // The number decides both what the next click sends and which icon is picked, so it changes
  // before the icon is set.
  SetWindowLongPtrW(m_play.GetHandle(), GWLP_ID, id);
  if (ViewerHooks().icons) m_play.SetIconFromList(ViewerHooks().icons());
  // The tip names what a click does now.
  SetTip(m_play.GetHandle(), id);
  InvalidateRect(m_play.GetHandle(), nullptr, TRUE);
}

// An unchanged number means that nothing has to be replaced; OnInitDialog relies on this when it
// compares the result with the button's own number.
std::int32_t cSlideShowToolBar::StandInCommand(std::int32_t id) {
  switch (id) {
    case 1189: return ID_FILE_PREV;
    case 1186: return ID_FILE_NEXT;
    case 1183: return ID_FILE_DELETE;
    case 1187: return ID_TOOL_OPTIONS;
    default: return id;
  }
}

std::int32_t cSlideShowToolBar::CaptionNumber(std::int32_t id) {
  switch (id) {
    case 1183: return IDS_SLIDESHOW_DELETE_FILE;
    case 1186: return IDS_SLIDESHOW_NEXT_FILE;
    case 1187: return IDS_SLIDESHOW_OPTIONS;
    case 1189: return IDS_SLIDESHOW_PREVIOUS_FILE;
    default: return id;
  }
}

void cSlideShowToolBar::SetTip(HWND button, std::int32_t id) {
  if (!button) return;
  char16_t text[512];
  const char16_t* whole = GetUITextOrEmpty(id);
  FormatCommandTextWithShortcut(text, std::size(text), whole ? whole : u"", nullptr);
  TTTOOLINFOW info = {};
  info.cbSize = sizeof(info);
  // The tool is identified by the button's handle in both fields rather than by its control
  // number, so the play button is still found after its number has changed.
  info.hwnd = button;
  info.uId = reinterpret_cast<UINT_PTR>(button);
  info.lpszText = reinterpret_cast<wchar_t*>(text);
  // The dialog base gave the buttons to the program's shared tip as well, which is the
  // one that shows: both are told.
  const Window::cToolTip* shared = Window::cDialog::GetToolTip();
  for (HWND tip : {m_toolTip.GetHandle(), shared ? shared->GetHandle() : nullptr})
    if (tip) SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::int32_t cSlideShowToolBar::GetAlpha() const {
  if (!m_handle || !(GetWindowLongPtrW(m_handle, GWL_EXSTYLE) & WS_EX_LAYERED)) return 255;
  BYTE alpha = 255;
  DWORD flags = 0;
  // The query fails on a layered window whose attributes were never set; such a window counts as
  // opaque.
  if (!GetLayeredWindowAttributes(m_handle, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
  return alpha;
}

bool cSlideShowToolBar::IsAlwaysShow() const { return m_alwaysShow.GetCheck() != 0; }

void cSlideShowToolBar::StartFade(bool out) {
  if (!m_handle) return;
  m_fadingOut = out;
  // Setting a timer with the same id replaces the running one, so a change of direction in
  // mid-fade goes on from the present alpha.
  SetTimer(m_handle, kFadeTimer, kFadePeriodMs, nullptr);
}

bool cSlideShowToolBar::OnTimer(std::uint32_t id, Window::LParam) {
  if (id != kFadeTimer) return false;
  const std::int32_t opacity = std::int32_t(std::min<std::uint64_t>(ViewerSettings().toolBarOpacity, 255));
  // From 0 to an opacity of 200 this takes 40 ticks, nominally 600 ms.
  const SlideShow::cFadeStep step = SlideShow::ToolBarFadeStep(GetAlpha(), m_fadingOut, opacity);
  if (step.finished) {
    KillTimer(m_handle, kFadeTimer);
    // SW_SHOWNA shows the bar without activating it, so the show keeps the keyboard.
    ShowWindow(m_handle, m_fadingOut ? SW_HIDE : SW_SHOWNA);
  }
  SetLayeredAlpha(step.alpha);
  if (m_show) m_show->GetNavigator().SetLayeredAlpha(step.alpha);
  return true;
}

void cSlideShowToolBar::ShowZoom(std::int32_t percent) {
  if (m_zoomBox.GetHandle()) m_zoomBox.SetValue(std::clamp(percent, 1, 3200), false);
}

void cSlideShowToolBar::OnDestroy() {
  // The check box can still be read here, because a parent gets WM_DESTROY before its children are
  // destroyed.
  if (m_alwaysShow.GetHandle()) ViewerSettings().toolBarAlwaysShow = m_alwaysShow.GetCheck() != 0;
  if (m_handle) KillTimer(m_handle, kFadeTimer);
  // Detached before its window is destroyed below, so that the dialog does not keep a tip that is
  // gone.
  SetToolTip(nullptr);
  if (m_toolTip.GetHandle()) DestroyWindow(m_toolTip.GetHandle());
}

void cSlideShowToolBar::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  // The capture keeps the moves coming when the pointer outruns the bar, and OnMouseMove takes it
  // as the sign of a drag.
  SetCapture();
  m_grab = cPoint{point->x, point->y};
}

void cSlideShowToolBar::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (GetCapture() != m_handle) {
    // The pointer on the bar's own surface brings a fading or hidden bar back.
    if (m_show && (m_fadingOut || GetAlpha() == 0)) StartFade(false);
    return;
  }
  RECT bar = {};
  GetWindowRect(m_handle, &bar);
  POINT screen = *point;
  ClientToScreen(m_handle, &screen);
  RECT owner = {};
  // The owner's rectangle limits the drag; without an owner the whole virtual screen does.
  HWND ownerWindow = GetWindow(m_handle, GW_OWNER);
  if (!ownerWindow || !GetWindowRect(ownerWindow, &owner))
    owner = RECT{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // The grab point is in client coordinates; the window's corner is what moves.
  POINT origin = {0, 0};
  ClientToScreen(m_handle, &origin);
  // With a client area that starts 3 pixels inside the window, a grab at client x 10 becomes 13
  // from the window's corner. Without this shift the bar would jump by the border's width when the
  // drag starts.
  const cPoint grab{m_grab.x + (origin.x - bar.left), m_grab.y + (origin.y - bar.top)};
  const cPoint at = SlideShow::DragToolBar(cRect(bar.left, bar.top, bar.right, bar.bottom), cPoint{screen.x, screen.y},
                                           grab, cRect(owner.left, owner.top, owner.right, owner.bottom));
  if (at.x == bar.left && at.y == bar.top) return;
  SetWindowPos(m_handle, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ViewerSettings().toolBarPos = at;
}

void cSlideShowToolBar::OnLButtonUp(std::uint32_t, tagPOINT*) {
  // Only the bar's own capture is released, so a button-up without a drag does not end one held by
  // another window.
  if (GetCapture() == m_handle) ReleaseCapture();
}
