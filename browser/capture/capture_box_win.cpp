/*
 * Runs a selection frame on the screen made of several pop-up windows that act as one. A press on
 * the move area or a sizing handle goes to BeginChildDrag, which gives the mouse to the box, so
 * that the rest of the drag runs through the box's OnMouseMove and DragTo. Each new position comes
 * back as OnMove or OnSize, where the other windows are placed around the box again. Timers show
 * the parts under the mouse and refresh the magnifiers. PrepareForCapture hides the box and the
 * main window before the screen is copied, and EndCapture brings the main window back.
 */
#include <windows.h>

#include "browser/capture/capture_box_win.h"

#include "browser/capture/capture_dialog_win.h"
#include "browser/capture/capture_geometry.h"
#include "browser/capture/capture_hooks.h"
#include "raster/gdi_win.h"
#include "settings/program_settings.h"

namespace {

// COLORREF keeps red in the lowest byte, so the outer bytes change places: 0x006BADF6 becomes
// 0x00F6AD6B.
COLORREF Ref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// BeginPaint also validates the update region; without it the system would go on sending WM_PAINT.
void FillClient(HWND window, COLORREF color) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  EndPaint(window, &paint);
}

// Opposite zones are four apart and share a cursor: 1 and 5 both get the NW-SE arrow. Any other
// value, such as -1 for no zone, gets the plain arrow.
LPCWSTR ZoneCursor(std::int32_t zone) {
  switch (zone) {
    case 0: case 4: return IDC_SIZEWE;
    case 1: case 5: return IDC_SIZENWSE;
    case 2: case 6: return IDC_SIZENS;
    case 3: case 7: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

// The pop-up is created hidden, with a 20 by 20 size that lasts until it is placed. A layered
// window is not drawn before its attributes are set, so the alpha is given at once.
bool MakeLayeredPopup(Window::cWindow& window, HWND owner, const char16_t* text, int alpha) {
  Window::cWindow::RegisterClass();
  if (!window.Create(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, text, WS_POPUP, cRect(0, 0, 20, 20),
                     owner, 0, nullptr))
    return false;
  SetLayeredWindowAttributes(window.GetHandle(), 0, BYTE(alpha), LWA_ALPHA);
  return true;
}

void Place(Window::cWindow& window, const cRect& r) {
  if (!window.GetHandle()) return;
  SetWindowPos(window.GetHandle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shown at the top of the topmost band: the window system may have put a window
// activated since above it, and a position already at the top is not restacked.
void RaiseTopmost(HWND window) {
  // Leaving the topmost band and entering it again forces the restacking. Only the second call
  // shows the window, so a hidden one appears already on top.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
}

// A window already in the wanted state is left alone, so the hover timer can call this at every
// tick without restacking anything.
void ShowNoActivate(Window::cWindow& window, bool show) {
  if (!window.GetHandle() || show == bool(IsWindowVisible(window.GetHandle()))) return;
  if (show)
    RaiseTopmost(window.GetHandle());
  else
    ShowWindow(window.GetHandle(), SW_HIDE);
}

}  // namespace

// ---------------------------------------------------------------- parts

bool cCaptureBoxWindow::cMoveWindow::OnPaint() {
  FillClient(m_handle, Ref(kMoveColor));
  return true;
}

// The point is relative to this small window. It travels as a screen point, which the box turns
// into its own client coordinates; zone -1 asks for a move.
void cCaptureBoxWindow::cMoveWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  POINT p = point ? *point : POINT{};
  ClientToScreen(m_handle, &p);
  m_box.BeginChildDrag(-1, cPoint{p.x, p.y});
}

bool cCaptureBoxWindow::cResizeWindow::OnPaint() {
  FillClient(m_handle, Ref(kFrameColor));
  return true;
}

bool cCaptureBoxWindow::cResizeWindow::OnSetCursor(Window::cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(LoadCursorW(nullptr, ZoneCursor(m_zone)));
  return true;
}

void cCaptureBoxWindow::cResizeWindow::OnMouseMove(std::uint32_t, tagPOINT*) {
  SetCursor(LoadCursorW(nullptr, ZoneCursor(m_zone)));
}

void cCaptureBoxWindow::cResizeWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  POINT p = point ? *point : POINT{};
  ClientToScreen(m_handle, &p);
  m_box.BeginChildDrag(m_zone, cPoint{p.x, p.y});
}

// The page is composed in memory and drawn in one go, so the red ground never flashes through the
// sample. Without a sample the window stays red all over.
bool cCaptureBoxWindow::cCornerZoomWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Painter::cPicture page;
  if (client.right > 0 && client.bottom > 0 && page.Create32(client.right, client.bottom)) {
    page.Fill(0xFFFF0000u);  // the red frame
    const cRect inner(3, 3, client.right - 3, client.bottom - 3);
    if (inner.right > inner.left && inner.bottom > inner.top && !m_sample.IsEmpty()) {
      // Nearest neighbour, no smoothing: each screen pixel a block.
      const std::int32_t w = inner.right - inner.left, h = inner.bottom - inner.top;
      for (std::int32_t y = 0; y < h; ++y) {
        // Scales by whole-number division: with h = 74 and a sample 20 high, row 10 reads row 200
        // / 74 = 2 and the last row, 73, reads row 19. The result is always below the sample's
        // height, and the 64-bit product cannot overflow.
        const std::int32_t sy = std::int32_t(std::int64_t(y) * m_sample.height / h);
        for (std::int32_t x = 0; x < w; ++x) {
          const std::int32_t sx = std::int32_t(std::int64_t(x) * m_sample.width / w);
          const std::uint8_t* s = m_sample.PixelAt(sx, sy);
          std::uint8_t* d = page.PixelAt(inner.left + x, inner.top + y);
          d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
        }
      }
    }
    GDI::cDC target(dc, false);
    target.DrawPicture(cPoint{0, 0}, page, cRect(0, 0, page.width, page.height));
  }
  EndPaint(m_handle, &paint);
  return true;
}

// ---------------------------------------------------------------- box

cCaptureBoxWindow::cCaptureBoxWindow() {
  // Only the objects are made here, each with its array index as its zone or corner. Their windows
  // come in OnInitDialog, which is why other methods test the handles first.
  for (std::int32_t i = 0; i < 8; ++i) m_handles[std::size_t(i)] = std::make_unique<cResizeWindow>(*this, i);
  for (std::int32_t i = 0; i < 4; ++i) m_magnifiers[std::size_t(i)] = std::make_unique<cCornerZoomWindow>(*this, i);
}

cCaptureBoxWindow::~cCaptureBoxWindow() {
  // Done in this class's destructor, while the parts still exist and OnDestroy still reaches the
  // override here.
  if (m_handle) DestroyWindow(m_handle);
}

bool cCaptureBoxWindow::CreateBox() { return CreateModeless(kTemplateId, nullptr); }

bool cCaptureBoxWindow::Assistance() const {
  const cCaptureProgramHooks& h = CaptureProgramHooks();
  const cCaptureSettings* s = h.settings ? h.settings() : nullptr;
  return s && s->checkedAssistance;
}

// The origin can be negative: with a 1920-wide monitor to the left of an equal primary one, x is
// -1920 and the width 3840, so the right edge is 1920.
cRect cCaptureBoxWindow::VirtualScreen() const {
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return cRect(x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

// Gives an empty rectangle at the origin while there is no window. The :: picks the system
// function; without it the name would mean this method.
cRect cCaptureBoxWindow::GetWindowRect() const {
  RECT r{};
  if (m_handle) ::GetWindowRect(m_handle, &r);
  return cRect(r.left, r.top, r.right, r.bottom);
}

cRect cCaptureBoxWindow::GetCaptureRect() const { return CaptureGeometry::CaptureRect(GetWindowRect()); }

bool cCaptureBoxWindow::OnInitDialog() {
  cDialog::OnInitDialog();
  ModifyStyle(0, WS_CLIPCHILDREN);
  m_resizing = false;
  m_magnifiersShown = false;
  m_margin = CaptureGeometry::kMargin;
  m_band = CaptureGeometry::kBand;
  m_magnifierSize = CaptureGeometry::kMagnifierSize;
  m_frameColor = kFrameColor;
  m_keyColor = kKeyColor;
  // What is painted in the key colour is see-through and lets the mouse through.
  SetWindowLongPtrW(m_handle, GWL_EXSTYLE, GetWindowLongPtrW(m_handle, GWL_EXSTYLE) | WS_EX_LAYERED);
  // Needs WS_EX_LAYERED to be set already, so it follows the style change. The alpha of 0 has no
  // effect, as only the colour key is asked for.
  SetLayeredWindowAttributes(m_handle, Ref(m_keyColor), 0, LWA_COLORKEY);
  for (auto& handle : m_handles) MakeLayeredPopup(*handle, m_handle, u"ResizeWindow", 128);
  PlaceHandles();
  MakeLayeredPopup(m_move, m_handle, u"MoveWindow", 100);
  PlaceMoveArea();
  for (auto& magnifier : m_magnifiers) {
    Window::cWindow::RegisterClass();
    // Created without WS_EX_LAYERED, so the magnifiers are opaque, unlike the handles and the move
    // area.
    magnifier->Create(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"CornerWindow", WS_POPUP,
                      cRect(0, 0, m_magnifierSize, m_magnifierSize), m_handle, 0, nullptr);
  }
  PlaceMagnifiers();
  SetTimer(m_handle, kHoverTimer, 100, nullptr);
  SetTimer(m_handle, kSampleTimer, 100, nullptr);
  SetTimer(m_handle, kIdleTimer, 500, nullptr);
  return true;
}

void cCaptureBoxWindow::OnDestroy() {
  KillTimer(m_handle, kHoverTimer);
  KillTimer(m_handle, kSampleTimer);
  KillTimer(m_handle, kIdleTimer);
  if (m_move.GetHandle()) DestroyWindow(m_move.GetHandle());
  // Only the windows end here; the objects stay until the box itself is destroyed.
  for (auto& magnifier : m_magnifiers)
    if (magnifier->GetHandle()) DestroyWindow(magnifier->GetHandle());
  for (auto& handle : m_handles)
    if (handle->GetHandle()) DestroyWindow(handle->GetHandle());
}

bool cCaptureBoxWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  HBRUSH frame = CreateSolidBrush(Ref(m_frameColor));
  FillRect(dc, &client, frame);
  DeleteObject(frame);
  // With a margin of 8, a client area of 200 by 100 gets the key colour in (8, 8, 192, 92),
  // leaving a band of 8 on each side. A box too small for an inside is all frame.
  RECT inside{client.left + m_margin, client.top + m_margin, client.right - m_margin, client.bottom - m_margin};
  HBRUSH key = CreateSolidBrush(Ref(m_keyColor));
  if (inside.right > inside.left && inside.bottom > inside.top) FillRect(dc, &inside, key);
  DeleteObject(key);
  EndPaint(m_handle, &paint);
  return true;
}

void cCaptureBoxWindow::OnMove(tagPOINT* position) {
  cDialog::OnMove(position);
  // Placed before they are shown, so that they do not appear at their old spot first.
  PlaceMagnifiers();
  ShowMagnifiers(true);
  PlaceHandles();
  PlaceMoveArea();
}

void cCaptureBoxWindow::OnSize(std::uint32_t type, int width, int height) {
  cDialog::OnSize(type, width, height);
  PlaceMagnifiers();
  ShowMagnifiers(true);
  PlaceHandles();
  PlaceMoveArea();
}

void cCaptureBoxWindow::PlaceHandles() {
  const auto places = CaptureGeometry::PlaceHandles(GetWindowRect());
  for (std::size_t i = 0; i < 8; ++i) Place(*m_handles[i], places[i]);
}

void cCaptureBoxWindow::PlaceMoveArea() { Place(m_move, CaptureGeometry::InsideRect(GetWindowRect())); }

// Moves the magnifiers and hides those without a place, but never shows one; that is left to
// ShowMagnifiers.
void cCaptureBoxWindow::PlaceMagnifiers() {
  const bool on = m_handle && IsWindowVisible(m_handle) && Assistance();
  const auto places = CaptureGeometry::PlaceMagnifiers(GetWindowRect(), VirtualScreen());
  for (std::size_t i = 0; i < 4; ++i) {
    cCornerZoomWindow& m = *m_magnifiers[i];
    if (!m.GetHandle()) continue;
    if (!on || !places[i].shown) {
      ShowNoActivate(m, false);
      continue;
    }
    SetWindowPos(m.GetHandle(), nullptr, places[i].at.x, places[i].at.y, m_magnifierSize, m_magnifierSize,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void cCaptureBoxWindow::ShowMagnifiers(bool show) {
  // The flag keeps the last request, not what is visible, so a repeated request ends here even if
  // single magnifiers were hidden or shown meanwhile. Callers that need certainty clear the flag
  // first or hide the windows themselves.
  if (show == m_magnifiersShown) return;
  m_magnifiersShown = show;
  const bool on = show && Assistance() && m_handle && IsWindowVisible(m_handle);
  const auto places = CaptureGeometry::PlaceMagnifiers(GetWindowRect(), VirtualScreen());
  for (std::size_t i = 0; i < 4; ++i) ShowNoActivate(*m_magnifiers[i], on && places[i].shown);
}

// Takes new samples only when the box's rectangle has changed, so the timer costs one comparison
// while the box rests.
void cCaptureBoxWindow::RefreshMagnifiers() {
  if (!Assistance()) return;
  const cRect window = GetWindowRect();
  if (window.left == m_lastSampled.left && window.top == m_lastSampled.top && window.right == m_lastSampled.right &&
      window.bottom == m_lastSampled.bottom)
    return;
  m_lastSampled = window;
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  for (std::int32_t i = 0; i < 4; ++i) {
    cCornerZoomWindow& m = *m_magnifiers[std::size_t(i)];
    Painter::cPicture sample;
    // A failed copy keeps the previous sample.
    if (system.captureRect && system.captureRect(CaptureGeometry::SampleRect(window, i), sample))
      m.GetSample() = std::move(sample);
    if (m.GetHandle()) InvalidateRect(m.GetHandle(), nullptr, FALSE);
  }
}

void cCaptureBoxWindow::HideChildren() {
  ShowNoActivate(m_move, false);
  for (auto& handle : m_handles) ShowNoActivate(*handle, false);
}

void cCaptureBoxWindow::HideBox() {
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
  HideChildren();
  ShowMagnifiers(false);
  // ShowMagnifiers does nothing when its flag is already false, so each window is hidden directly
  // as well.
  for (auto& magnifier : m_magnifiers) ShowNoActivate(*magnifier, false);
}

void cCaptureBoxWindow::RaiseAndShow() {
  if (m_handle) RaiseTopmost(m_handle);
}

void cCaptureBoxWindow::PrepareForCapture() {
  // Set first: it stops HoverTick from showing the parts again while the capture runs.
  m_capturing = 1;
  HideChildren();
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
  ShowMagnifiers(false);
  for (auto& magnifier : m_magnifiers) ShowNoActivate(*magnifier, false);
  const cCaptureProgramHooks& program = CaptureProgramHooks();
  if (HWND main = program.mainWindow ? program.mainWindow() : nullptr) ShowWindow(main, SW_HIDE);
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  // Gives the screen time to be drawn without the windows just hidden; a copy made at once could
  // still contain them.
  if (system.sleep) system.sleep(550);
}

void cCaptureBoxWindow::EndCapture() {
  // The box stays hidden after a capture; only the main window is shown again, without being
  // activated.
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
  if (m_owner) m_owner->ResetButtons();
  const cCaptureProgramHooks& program = CaptureProgramHooks();
  if (HWND main = program.mainWindow ? program.mainWindow() : nullptr)
    if (!IsWindowVisible(main)) ShowWindow(main, SW_SHOWNA);
  HideChildren();
  ShowMagnifiers(false);
  for (auto& magnifier : m_magnifiers) ShowNoActivate(*magnifier, false);
  m_capturing = 0;
  if (m_owner && m_owner->GetHandle()) ::SetFocus(m_owner->GetHandle());
}

void cCaptureBoxWindow::CaptureBox() {
  if (m_owner) m_owner->CaptureRects({GetCaptureRect()});
}

void cCaptureBoxWindow::MoveBoxTo(const cRect& r) {
  if (!m_handle) return;
  // The move and size messages are handled inside this call, so the handles and magnifiers have
  // followed by the time it returns. The repaint below is immediate, because an ordinary WM_PAINT
  // would wait until the queue is empty and lag behind a drag.
  MoveWindow(m_handle, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Polls the cursor because the see-through inside lets the mouse through, so the box gets no mouse
// messages there. It rests during a drag or a capture, when the parts must stay hidden.
void cCaptureBoxWindow::HoverTick() {
  if (!m_handle || !IsWindowVisible(m_handle) || m_dragging || m_capturing) return;
  POINT at{};
  GetCursorPos(&at);
  const cRect window = GetWindowRect();
  const cRect inside = CaptureGeometry::InsideRect(window), framed = CaptureGeometry::CaptureRect(window);
  // The right and bottom edges do not belong to the rectangle: one from 0 to 10 holds 0 but not
  // 10.
  auto holds = [&](const cRect& r) { return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom; };
  ShowNoActivate(m_move, holds(inside));
  for (auto& handle : m_handles) ShowNoActivate(*handle, holds(framed));
  FocusDialog();
}

void cCaptureBoxWindow::FocusDialog() {
  // Ends here when the dialog already has the focus, so the windows are restacked only after the
  // focus was elsewhere.
  if (!m_owner || !m_owner->GetHandle() || GetFocus() == m_owner->GetHandle()) return;
  ::SetFocus(m_owner->GetHandle());
  // Activating the main window can stack it above the topmost box (Wine does): raise
  // the box and its visible parts again.
  if (!m_handle || !IsWindowVisible(m_handle)) return;
  // Each raised window lands on top of the ones before, so the box goes first and its parts end up
  // above it. Hidden parts are skipped, since raising would also show them.
  RaiseTopmost(m_handle);
  auto raise = [](Window::cWindow& w) {
    if (w.GetHandle() && IsWindowVisible(w.GetHandle())) RaiseTopmost(w.GetHandle());
  };
  raise(m_move);
  for (auto& handle : m_handles) raise(*handle);
  for (auto& magnifier : m_magnifiers) raise(*magnifier);
}

bool cCaptureBoxWindow::OnTimer(std::uint32_t id, Window::LParam) {
  if (id == kHoverTimer) {
    HoverTick();
  } else if (id == kSampleTimer) {
    if (m_handle && IsWindowVisible(m_handle)) RefreshMagnifiers();
  }
  return true;
}

void cCaptureBoxWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  if (!point) return;
  // With the mouse captured, moves and the release arrive even when the cursor leaves the box.
  SetCapture();
  m_dragging = true;
  m_start = m_last = cPoint{point->x, point->y};
  m_moved = false;
  RECT client{};
  GetClientRect(m_handle, &client);
  // The margin acts as the band here.
  m_zone = CaptureGeometry::HitTest(cRect(0, 0, client.right, client.bottom), m_start, false);
  // No zone under the press means the drag moves the box instead of sizing it.
  m_resizing = m_zone >= 0;
}

void cCaptureBoxWindow::BeginChildDrag(std::int32_t zone, cPoint screen) {
  POINT p{screen.x, screen.y};
  ScreenToClient(m_handle, &p);
  // The press landed in another window; capturing here sends the following moves and the release
  // to the box.
  SetCapture();
  m_dragging = true;
  m_start = m_last = cPoint{p.x, p.y};
  m_moved = false;
  HideChildren();
  PlaceMagnifiers();
  RefreshMagnifiers();
  // Clearing the flag makes the next call do its work even if the magnifiers were already asked
  // for.
  m_magnifiersShown = false;
  ShowMagnifiers(true);
  m_zone = -1;
  m_resizing = false;
  if (zone >= 0) {
    RECT client{};
    GetClientRect(m_handle, &client);
    m_zone = CaptureGeometry::HitTest(cRect(0, 0, client.right, client.bottom), m_start, true);
    if (m_zone < 0) m_zone = zone;  // the handle knows its zone when the point sits on its edge
    m_resizing = true;
  }
}

void cCaptureBoxWindow::DragTo(cPoint p) {
  m_moved = m_moved || p.x != m_last.x || p.y != m_last.y;
  m_last = p;
  const cRect window = GetWindowRect();
  cRect target;
  if (m_resizing) {
    // The box has no border, so its client area is as large as its window, and a result relative
    // to it becomes a screen position by adding the window's corner: a left edge of -5 in a window
    // at 300 gives 295.
    const cRect client(0, 0, window.right - window.left, window.bottom - window.top);
    const cRect r = CaptureGeometry::ResizeByZone(client, m_zone, p);
    target = cRect(window.left + r.left, window.top + r.top, window.left + r.right, window.top + r.bottom);
  } else {
    // The box moves along under the cursor, so m_start must stay fixed. From a start of (10, 10),
    // a point of (15, 12) moves the box by (5, 2), after which the resting cursor reads (10, 10)
    // again and the next difference is 0.
    const std::int32_t dx = p.x - m_start.x, dy = p.y - m_start.y;
    target = cRect(window.left + dx, window.top + dy, window.right + dx, window.bottom + dy);
  }
  MoveBoxTo(CaptureGeometry::ClampToScreen(target, VirtualScreen()));
}

void cCaptureBoxWindow::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (!point) return;
  // If another window has taken the capture, the box no longer follows the mouse and only the
  // cursor shape is updated.
  if (m_dragging && GetCapture() == m_handle) {
    DragTo(cPoint{point->x, point->y});
    return;
  }
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t zone = CaptureGeometry::HitTest(cRect(0, 0, client.right, client.bottom),
                                                     cPoint{point->x, point->y}, false);
  SetCursor(LoadCursorW(nullptr, ZoneCursor(zone)));
}

void cCaptureBoxWindow::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  // From here HoverTick works again and brings back the parts that were hidden for the drag.
  m_dragging = false;
  if (point) m_last = cPoint{point->x, point->y};
  ReleaseCapture();
  m_resizing = false;
  FocusDialog();
}

bool cCaptureBoxWindow::PreTranslateMessage(tagMSG* message) {
  if (!message || !m_handle) return false;
  if (message->message == WM_KEYDOWN) {
    const WPARAM key = message->wParam;
    // Function keys, and below them keys pressed with Ctrl or Alt, skip the dialog's own key
    // handling and are reported as not handled.
    if (key >= VK_F1 && key <= VK_F24) return false;
    if ((GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return false;
    // Escape is used up here, so it ends the box mode and never reaches the base dialog.
    if (key == VK_ESCAPE) {
      if (m_owner) m_owner->CancelBoxMode();
      return true;
    }
  }
  return cDialog::PreTranslateMessage(message);
}
