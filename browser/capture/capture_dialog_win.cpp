/*
 * Runs the screen capture dialog, from the button, key or mouse event that starts a capture to the
 * picture handed to m_actions. m_mode says which mode is running; while a window pick or a frozen
 * still is under way, new captures are refused. Screen reads are framed by PrepareCapture, which
 * clears the program's own windows away, and EndCaptureMode, which brings them back, so a path
 * that calls the first must reach the second. A window pick is driven by a timer and two low-level
 * hooks that find the dialog through g_picking. A frozen capture shows a still of one monitor in
 * an overlay and cuts the dragged part out of that still.
 */
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include "browser/capture/capture_dialog_win.h"

#include "browser/capture/capture_box_win.h"
#include "browser/capture/capture_geometry.h"
#include "browser/capture/capture_hooks.h"
#include "browser/capture/capture_naming.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "raster/gdi_win.h"
#include "settings/program_settings.h"
#include "toolkit/core/clipboard_picture.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/ui_text.h"

namespace {

// The accelerator table made in OnInitDialog uses these ids too, so a key and a click arrive in
// OnCommand under the same number.
constexpr std::int32_t kCapture = 4017, kNormalCapture = 4021, kCaptureFrame = 4022, kCaptureWindow = 4023,
                       kFullScreen = 4024, kCancel = 4038, kOpenFolder = 4039, kConfirmSaving = 4040,
                       kSendToProgram = 4041;
// The controls that OnUpdateControl keeps enabled; an id left out of this list falls to the base
// class there.
constexpr std::int32_t kControlIds[9] = {kNormalCapture, kCaptureFrame, kCapture, kCancel, kCaptureWindow,
                                         kFullScreen, kOpenFolder, kConfirmSaving, kSendToProgram};
// The seven push buttons and their pictures of the strip.
constexpr struct {
  // The picture number indexes the strip of 14, so it must stay within 0 to 13. A row's place is
  // also its place in m_buttons: row 0, kNormalCapture, makes m_buttons[0] show picture 13.
  std::int32_t id, picture;
} kPictureButtons[7] = {{kNormalCapture, 13}, {kCaptureFrame, 1}, {kCapture, 0}, {kCancel, 2},
                        {kCaptureWindow, 3},  {kFullScreen, 4},   {kOpenFolder, 6}};

// Ids of interface texts, turned into words by the setStatusText hook set in the constructor; id 0
// stands for an empty status there.
constexpr int kHintMoving = 45741, kHintShift = 45742, kHintCtrl = 45743, kHintEnter = 45744, kWelcome = 45740;

HWND MainWindow() {
  const cCaptureProgramHooks& h = CaptureProgramHooks();
  return h.mainWindow ? h.mainWindow() : nullptr;
}

// Puts the picture on the clipboard in two forms: laid on white for programs that ignore
// transparency, and as it is for those that read CF_DIBV5. An empty picture is refused before the
// clipboard is opened, so the old contents survive.
bool CopyToClipboard(const Painter::cPicture& picture, HWND owner) {
  if (picture.IsEmpty()) return false;
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  Painter::cPicture onWhite;
  bool copied = MakePictureOnWhite(picture, onWhite) && CopyPictureToClipboard(CF_DIB, onWhite);
  // The copy stands left of the && so that this form is tried even when the first one failed; the
  // result is true only if both went in.
  copied = CopyPictureToClipboard(CF_DIBV5, picture) && copied;
  CloseClipboard();
  return copied;
}

// Peeking with these flags lets Windows deliver messages sent from other threads while posted ones
// stay queued. A saver reports with SendMessageW and blocks until it is answered, so a wait on
// this thread has to call this or the two would wait for each other.
void PumpSentMessages() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// The dialog whose window pick the low-level hooks serve (one pick at a time).
cCaptureDialog* g_picking = nullptr;
// Hook procedures get no user pointer, hence the globals. InstallPickHooks fills them together
// with g_picking and RemovePickHooks clears all three.
HHOOK g_pickMouse = nullptr, g_pickKeys = nullptr;

// Returning 1 swallows the event, so the window under the pointer never sees it; otherwise it goes
// on to the next hook.
LRESULT CALLBACK PickMouseHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && g_picking && data) {
    const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    if (g_picking->OnPickPointer(std::uint32_t(message), cPoint{event->pt.x, event->pt.y})) return 1;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK PickKeyHook(int code, WPARAM message, LPARAM data) {
  if (code == HC_ACTION && g_picking && data) {
    const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    if (g_picking->OnPickKey(std::uint32_t(message), event->vkCode)) return 1;
  }
  return CallNextHookEx(nullptr, code, message, data);
}

}  // namespace

// ---------------------------------------------------------------- small windows

bool cCaptureDialog::cMarkWindow::CreateMark(HWND__* owner) {
  Window::cWindow::RegisterClass();
  // Layered and transparent together let the mouse pass through to what lies below, so the mark
  // does not get in the way of the pointer it follows.
  if (!Create(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"MarkWindow", WS_POPUP,
              cRect(0, 0, 20, 20), owner, 0, nullptr))
    return false;
  // Cyan is the colour key: pixels painted in it are see-through. OnPaint must fill the inside
  // with exactly this colour, or the mark would cover what it frames.
  SetLayeredWindowAttributes(m_handle, RGB(0, 255, 255), 0, LWA_COLORKEY);
  return true;
}

bool cCaptureDialog::cMarkWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), key = CreateSolidBrush(RGB(0, 255, 255));
  FillRect(dc, &client, red);
  // With a frame width of 2, a 20 by 20 window leaves an inside from 2 to 18. In a window no wider
  // or higher than two frame widths nothing is left, and it stays solid red.
  RECT inside{client.left + m_frameWidth, client.top + m_frameWidth, client.right - m_frameWidth,
              client.bottom - m_frameWidth};
  if (inside.right > inside.left && inside.bottom > inside.top) FillRect(dc, &inside, key);
  DeleteObject(red);
  DeleteObject(key);
  EndPaint(m_handle, &paint);
  return true;
}

// Takes screen coordinates with right and bottom exclusive. The whole window is repainted, since
// the frame runs along edges that have just moved.
void cCaptureDialog::cMarkWindow::ShowOver(const cRect& r) {
  if (!m_handle) return;
  SetWindowPos(m_handle, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(m_handle, nullptr, TRUE);
}

bool cCaptureDialog::cClickWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  FillRect(dc, &client, yellow);
  DeleteObject(yellow);
  EndPaint(m_handle, &paint);
  return true;
}

// The press may be a real one or the one OnPickPointer posts; both end the pick in the same way.
void cCaptureDialog::cClickWindow::OnLButtonDown(std::uint32_t, tagPOINT*) { m_dialog.CapturePickedWindow(); }

void cCaptureDialog::cClickWindow::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  if (key == VK_ESCAPE) m_dialog.EndModeWithoutPicture();
}

// ---------------------------------------------------------------- frozen screen

bool cCaptureDialog::cNormalCaptureWindow::CreateOverlay(HWND__* owner) {
  Window::cWindow::RegisterClass();
  if (!Create(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"", WS_POPUP | WS_CLIPCHILDREN, cRect(0, 0, 400, 300), owner, 0,
              nullptr))
    return false;
  // The overlay owns this mark, which keeps the mark above it. A failure here costs just the frame
  // drawn during a drag, as ShowOver does nothing without a handle.
  m_mark.CreateMark(m_handle);
  return true;
}

// Makes the picture that OnPaint shows: the still blended over white, so it looks paler than the
// live screen. m_frozen itself is left alone, because the selection is cut from it.
void cCaptureDialog::cNormalCaptureWindow::RebuildDimmed() {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  // The still's own size stands in while the window is missing or has an empty client area.
  const std::int32_t w = client.right > 0 ? client.right : m_frozen.width;
  const std::int32_t h = client.bottom > 0 ? client.bottom : m_frozen.height;
  if (w <= 0 || h <= 0 || !m_dimmed.Create32(w, h)) return;
  m_dimmed.Fill(0xFFFFFFFFu);
  if (!m_frozen.IsEmpty())
    m_dimmed.BlendRectWithOpacity(cPoint{0, 0}, m_frozen, cRect(0, 0, m_frozen.width, m_frozen.height), 200);
}

// Takes over the still and covers its monitor with it. The caller's picture may be moved from, so
// its contents must not be used afterwards.
void cCaptureDialog::cNormalCaptureWindow::ShowFrozen(Painter::cPicture& frozen, const cRect& monitor) {
  // A still of the same size goes into the pixels already held, which saves a new block for each
  // capture. Shared pixels are left alone, since writing to them would change the other holder's
  // picture.
  if (m_frozen.width == frozen.width && m_frozen.height == frozen.height && !m_frozen.IsEmpty() &&
      m_frozen.format == Painter::Argb32 && !m_frozen.IsShared())
    m_frozen.CopyPixels(frozen);
  else
    m_frozen = std::move(frozen);
  m_dragging = false;
  SetWindowPos(m_handle, HWND_TOPMOST, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_NOACTIVATE);
  // Comes after the resize because it reads the client size, and before the window is shown so
  // that the previous still does not flash up. OnSize skips an unchanged size, so a new still on
  // the same monitor relies on this call.
  RebuildDimmed();
  ShowWindow(m_handle, SW_SHOW);
  SetForegroundWindow(m_handle);
  ::SetFocus(m_handle);
  // Paints at once instead of waiting for the queue to run empty.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool cCaptureDialog::cNormalCaptureWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_handle, &paint);
  if (!m_dimmed.IsEmpty()) {
    GDI::cDC target(dc, false);
    target.DrawPicture(cPoint{0, 0}, m_dimmed, cRect(0, 0, m_dimmed.width, m_dimmed.height));
  }
  EndPaint(m_handle, &paint);
  return true;
}

void cCaptureDialog::cNormalCaptureWindow::OnSize(std::uint32_t, int width, int height) {
  // A minimised or empty size is ignored, and a size that already fits costs no new blend.
  if (width > 0 && height > 0 && (width != m_dimmed.width || height != m_dimmed.height)) RebuildDimmed();
}

void cCaptureDialog::cNormalCaptureWindow::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  if (!point) return;
  // Holding the mouse keeps the moves and the release coming here even when the pointer leaves the
  // overlay.
  SetCapture();
  m_start = m_current = cPoint{point->x, point->y};
  m_dragging = true;
  m_moved = false;
}

// Draws the frame from the start point to the pointer. The mark is a window of its own, so both
// points are turned into screen coordinates; smallest and largest are sorted out so that a drag
// may go in any direction.
void cCaptureDialog::cNormalCaptureWindow::OnMouseMove(std::uint32_t, tagPOINT* point) {
  if (!point || !m_dragging || GetCapture() != m_handle) return;
  POINT a{m_start.x, m_start.y}, b{point->x, point->y};
  ClientToScreen(m_handle, &a);
  ClientToScreen(m_handle, &b);
  m_mark.ShowOver(cRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
  m_current = cPoint{point->x, point->y};
  m_moved = true;
}

void cCaptureDialog::cNormalCaptureWindow::HideAll() {
  if (m_mark.GetHandle()) ShowWindow(m_mark.GetHandle(), SW_HIDE);
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
}

// Ends the drag and either delivers the chosen part of the still or, when nothing usable was
// chosen, leaves the mode without a picture.
void cCaptureDialog::cNormalCaptureWindow::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  ReleaseCapture();
  if (point && m_dragging) m_current = cPoint{point->x, point->y};
  const bool wasDragging = m_dragging;
  m_dragging = false;
  // Both windows are topmost and would lie over a save dialog opened while the picture is
  // processed, so they go first.
  HideAll();
  if (!m_dialog) return;
  const cRect r(std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y), std::max(m_start.x, m_current.x),
                std::max(m_start.y, m_current.y));
  // The pointer can leave the monitor during a drag, so the frame is cut to the still. A drag from
  // 300,200 to 100,-5 gives 100,-5 to 300,200, cut to 100,0 to 300,200: a picture of 200 by 200.
  const cRect inside(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, m_frozen.width),
                     std::min(r.bottom, m_frozen.height));
  // Right and bottom are exclusive, so a click without movement has width 0 and takes no picture.
  // A failed allocation ends the same way.
  if (wasDragging && inside.right - inside.left >= 1 && inside.bottom - inside.top >= 1 &&
      m_selection.Create32(inside.right - inside.left, inside.bottom - inside.top)) {
    // The undimmed pixels of the still.
    m_selection.CopyRect(cPoint{0, 0}, m_frozen, inside);
    // DeliverPicture ends the mode itself, hence the return before the call below.
    m_dialog->DeliverPicture(m_selection);
    return;
  }
  m_dialog->EndCaptureMode();
  if (m_dialog->GetHandle()) {
    ::SetFocus(m_dialog->GetHandle());
    InvalidateRect(m_dialog->GetHandle(), nullptr, TRUE);
  }
}

void cCaptureDialog::cNormalCaptureWindow::OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) {
  if (key == VK_ESCAPE && m_dialog) {
    // Letting go of the mouse and clearing the drag come first, so that a button release still to
    // come finds no drag to finish.
    if (GetCapture() == m_handle) ReleaseCapture();
    m_dragging = false;
    m_dialog->EndModeWithoutPicture();
  }
}

void cCaptureDialog::cNormalCaptureWindow::OnDestroy() {
  if (m_mark.GetHandle()) DestroyWindow(m_mark.GetHandle());
}

void cCaptureDialog::cPictureButton::SetPicture(const Painter::cPicture& picture) {
  m_icon.Free();
  m_icon.CreateCopy(picture);
  m_showText = 0;
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}

// ---------------------------------------------------------------- dialog

cCaptureDialog::cCaptureDialog() : m_actions(cCaptureActionHooks{}) {
  // m_actions starts with empty hooks that are filled here, since several of them need this
  // dialog. They keep its address, so the object must stay where it is. The program's hooks are
  // asked for at each call, not stored.
  cCaptureActionHooks& h = m_actions.Hooks();
  h.settings = [] {
    const cCaptureProgramHooks& p = CaptureProgramHooks();
    return p.settings ? p.settings() : nullptr;
  };
  h.setStatusText = [](std::int32_t id) {
    const cCaptureProgramHooks& p = CaptureProgramHooks();
    if (!p.setStatusText) return;
    const char16_t* text = id ? GetUITextOrEmpty(id) : u"";
    p.setStatusText(text ? text : u"");
  };
  h.statusShown = [](std::int32_t id) {
    const cCaptureProgramHooks& p = CaptureProgramHooks();
    // With no way to read the status text, it counts as still showing the given id.
    if (!p.statusText) return true;
    const char16_t* text = id ? GetUITextOrEmpty(id) : u"";
    return p.statusText() == Container::cWideString(text ? text : u"");
  };
  h.copyToClipboard = [this](const Painter::cPicture& picture) {
    // The main window is asked for at each copy; without one the dialog itself opens the
    // clipboard.
    HWND owner = MainWindow();
    return CopyToClipboard(picture, owner ? owner : m_handle);
  };
  h.askSavePath = [this](Container::cWideString& path, unsigned filterIndex) {
    cCaptureSettings* s = Settings();
    if (!s) return false;
    // Copies, so that the pointers given to the file dialog stay valid even if the settings change
    // while it is open.
    const Container::cWideString extension = s->saveFileFormat, folder = s->saveFilePath;
    Window::cFileDialog dialog(false, path.c_str(), extension.c_str(), folder.c_str(),
                               OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING, kCaptureSaveFilter,
                               filterIndex);
    // On cancel the caller's path is left as it was.
    if (dialog.DoModal(this) != IDOK) return false;
    path = Container::cWideString(dialog.GetPath().c_str());
    return true;
  };
  h.savePicture = [](const Painter::cPicture& picture, const Container::cWideString& path) {
    return SaveCapturePicture(picture, path.c_str());
  };
  h.connectSaver = [this](cSimplePictureSaveThread& saver) {
    // The handle is copied, so the saver's callback never touches the dialog object.
    HWND owner = m_handle;
    saver.SetOwner(
        [owner](std::uint32_t message, const cSavedFileRecord& record) {
          // Sent, not posted: the record belongs to the saver and has to live until WindowProc has
          // dealt with it.
          SendMessageW(owner, message, 0, reinterpret_cast<LPARAM>(&record));
        },
        kFileSavedMessage);
  };
  h.loadDocument = [](const Container::cWideString& path) {
    const cCaptureProgramHooks& p = CaptureProgramHooks();
    return p.loadDocument && p.loadDocument(path);
  };
  h.programExists = [](const Container::cWideString& program) { return FileExists(program.c_str()); };
  h.runProgram = [](const Container::cWideString& program, const Container::cWideString& parameter) {
    ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(program.c_str()),
                  reinterpret_cast<LPCWSTR>(parameter.c_str()), nullptr, SW_SHOWNORMAL);
  };
  h.sleep = [](std::uint32_t ms) { Sleep(ms); };
  h.pump = &PumpSentMessages;
  m_overlay.SetDialog(this);
}

cCaptureDialog::~cCaptureDialog() {
  // Set before the savers are stopped, so that a late kFileSavedMessage is answered without
  // entering m_actions.
  m_closing = true;
  // The window is gone by now, so no saver can wait on a message to it.
  m_actions.StopSaveThreads();
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
  if (m_handle) DestroyWindow(m_handle);
}

// Null when the program gives no settings, so callers test the result before using it.
cCaptureSettings* cCaptureDialog::Settings() const {
  const cCaptureProgramHooks& p = CaptureProgramHooks();
  return p.settings ? p.settings() : nullptr;
}

bool cCaptureDialog::OnInitDialog() {
  for (std::size_t i = 0; i < 7; ++i)
    if (HWND control = GetDlgItem(m_handle, kPictureButtons[i].id)) m_buttons[i].Subclass(control, 0);
  // m_checks[0] is the save confirmation and m_checks[1] the sending to the program; the states
  // set further down rely on this order.
  if (HWND control = GetDlgItem(m_handle, kConfirmSaving)) m_checks[0].Subclass(control, 0);
  if (HWND control = GetDlgItem(m_handle, kSendToProgram)) m_checks[1].Subclass(control, 0);
  cDialog::OnInitDialog();
  m_overlay.CreateOverlay(m_handle);
  // Keys without modifiers. They reach OnCommand with no sender, which is how it tells them from
  // clicks.
  ACCEL table[5] = {{FVIRTKEY, 'R', kCaptureFrame},
                    {FVIRTKEY, 'F', kFullScreen},
                    {FVIRTKEY, 'W', kCaptureWindow},
                    {FVIRTKEY, VK_ESCAPE, kCancel},
                    {FVIRTKEY, VK_RETURN, kCapture}};
  m_accelerators = CreateAcceleratorTableW(table, 5);
  // Capture and Cancel belong to the box mode, and StartBoxMode brings them out in place of the
  // others.
  ShowButton(kCapture, false);
  ShowButton(kCancel, false);
  if (HWND cancel = GetDlgItem(m_handle, kCancel)) EnableWindow(cancel, FALSE);
  // The count is checked because the button table indexes up to 13; if the strip fails to load or
  // has another size, no button gets a picture.
  if (Application::g_app && Application::g_app->LoadBitmapStrip(m_pictures, kButtonBitmap, 14) &&
      m_pictures.Size() == 14)
    for (std::size_t i = 0; i < 7; ++i) m_buttons[i].SetPicture(m_pictures[std::size_t(kPictureButtons[i].picture)]);
  // Without an owner, as the box: under Wine an owned pop-up keeps to the hidden main
  // window's place in the stacking, so the window being marked covered the frame.
  m_mark.CreateMark(nullptr);
  Window::cWindow::RegisterClass();
  // With an alpha of 1 the window can hardly be seen but still takes clicks, whereas at 0 they
  // would fall through to the window below.
  if (m_click.Create(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"ClickWindow", WS_POPUP, cRect(0, 0, 20, 20),
                     nullptr, 0, nullptr))
    SetLayeredWindowAttributes(m_click.GetHandle(), 0, 1, LWA_ALPHA);
  if (cCaptureSettings* s = Settings()) {
    m_checks[0].SetCheck(s->confirmSaving ? 1 : 0);
    m_checks[1].SetCheck(s->checkedAssociatedProgram ? 1 : 0);
    CheckDlgButton(m_handle, kConfirmSaving, s->confirmSaving ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_handle, kSendToProgram, s->checkedAssociatedProgram ? BST_CHECKED : BST_UNCHECKED);
  }
  ShowStatus(kWelcome);
  const cCaptureProgramHooks& p = CaptureProgramHooks();
  // The dialog's own start may have given the controls this tip already: once is enough.
  if (Window::cToolTip* tip = p.toolTip ? p.toolTip() : nullptr)
    if (tip != GetToolTip()) SetToolTip(tip);
  return true;
}

void cCaptureDialog::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  // Only while this tab is the one in front: another tab's status text stays its own.
  HWND frame = m_handle ? GetParent(m_handle) : nullptr;
  HWND client = frame ? GetParent(frame) : nullptr;
  // The dialog sits in an MDI child frame, whose parent knows which child is active.
  if (client && reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) == frame)
    m_actions.ShowLastStatusAgain();
}

void cCaptureDialog::ShowButton(std::int32_t id, bool show) {
  if (HWND control = GetDlgItem(m_handle, id)) ShowWindow(control, show ? SW_SHOWNA : SW_HIDE);
}

Window::LResult cCaptureDialog::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == WM_COPYDATA) return 0;
  // Posted by OnPickKey, so that the pick ends here and not inside the keyboard hook.
  if (message == kEndPickMessage) {
    EndModeWithoutPicture();
    return 0;
  }
  if (message == kStatusAgainMessage) {
    m_actions.ShowLastStatusAgain();
    return 0;
  }
  if (message == kFileSavedMessage) {
    // An immediate answer frees the waiting saver while the dialog is being torn down.
    if (m_closing) return 1;
    const std::intptr_t answer = m_actions.OnFileSaved(reinterpret_cast<const cSavedFileRecord*>(lParam));
    // A dialog procedure's return value does not reach the sender of such a message; Windows hands
    // back what is stored here.
    SetWindowLongPtrW(m_handle, DWLP_MSGRESULT, answer);
    return answer;
  }
  return cDialog::WindowProc(message, wParam, lParam);
}

// Sorts out keys in order of claim: a running pick or still first, then the visible box, then the
// accelerators, and last the base class.
bool cCaptureDialog::PreTranslateMessage(tagMSG* message) {
  if (!message || !m_handle) return false;
  if (message->message == WM_KEYDOWN) {
    if ((m_mode == Mode::WindowPick || m_mode == Mode::Frozen) && message->wParam == VK_ESCAPE) {
      EndModeWithoutPicture();
      return true;
    }
    // Other keys go on to their window untranslated, so that R, F or W cannot start a second
    // capture in the middle of this one.
    if (m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return false;
    // With the box on show, Enter and the arrows belong to it whichever control has the focus.
    // They are taken before the base class sees them, as arrows otherwise move the focus in a
    // dialog.
    if (m_box && m_box->GetHandle() && IsWindowVisible(m_box->GetHandle())) {
      const bool shift = GetKeyState(VK_SHIFT) & 0x8000, ctrl = GetKeyState(VK_CONTROL) & 0x8000;
      switch (message->wParam) {
        case VK_RETURN: m_box->CaptureBox(); return true;
        case VK_LEFT: NudgeBox(0, shift, ctrl); return true;
        case VK_UP: NudgeBox(1, shift, ctrl); return true;
        case VK_RIGHT: NudgeBox(2, shift, ctrl); return true;
        case VK_DOWN: NudgeBox(3, shift, ctrl); return true;
        default: break;
      }
    }
    // Plain keys only: Ctrl+F and the like stay the program's.
    const bool modifier = (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
    if (!modifier && m_accelerators && TranslateAcceleratorW(m_handle, m_accelerators, message)) return true;
  }
  return cDialog::PreTranslateMessage(message);
}

bool cCaptureDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Accelerators and menus come without a control; controls count only when clicked.
  const bool fromKey = sender == nullptr;
  const bool fromControl = sender != nullptr && code == BN_CLICKED;
  if (!fromControl && !fromKey) return cDialog::OnCommand(id, code, sender);
  switch (id) {
    case kCapture:
      // The command counts as handled even when no box is visible; Enter then simply does nothing.
      if (m_box && m_box->GetHandle() && IsWindowVisible(m_box->GetHandle())) m_box->CaptureBox();
      return true;
    case kCaptureFrame: StartBoxMode(); return true;
    case kCaptureWindow: StartWindowPick(); return true;
    case kFullScreen: CaptureAllMonitors(); return true;
    case kCancel: CancelBoxMode(); return true;
    default: break;
  }
  // These have no accelerator, so the same ids arriving without a control are passed on to the
  // base class.
  if (fromControl) {
    cCaptureSettings* s = Settings();
    switch (id) {
      case kNormalCapture: StartFrozenCapture(); return true;
      case kOpenFolder:
        if (s)
          ShellExecuteW(m_handle, L"open", reinterpret_cast<LPCWSTR>(s->saveFilePath.c_str()), nullptr, nullptr,
                        SW_SHOWNORMAL);
        return true;
      case kConfirmSaving:
        // Stored at the click, so the next capture already goes by it.
        if (s) s->confirmSaving = IsDlgButtonChecked(m_handle, kConfirmSaving) == BST_CHECKED;
        return true;
      case kSendToProgram:
        if (s) s->checkedAssociatedProgram = IsDlgButtonChecked(m_handle, kSendToProgram) == BST_CHECKED;
        return true;
      default: break;
    }
  }
  return cDialog::OnCommand(id, code, sender);
}

bool cCaptureDialog::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  for (std::int32_t id : kControlIds)
    if (modifier->id == id) {
      // Enabled whatever the program's state is; which of them can be seen is decided by
      // ShowButton.
      modifier->Enable(true);
      return true;
    }
  return cDialog::OnUpdateControl(modifier);
}

void cCaptureDialog::OnDestroy() {
  KillTimer(m_handle, kPickTimer);
  m_pressTaken = false;
  // Removed even if a swallowed press is still held, since the hooks would otherwise go on calling
  // a dialog whose windows are gone.
  RemovePickHooks();
  if (m_click.GetHandle()) DestroyWindow(m_click.GetHandle());
  if (m_mark.GetHandle()) DestroyWindow(m_mark.GetHandle());
  if (m_overlay.GetHandle()) DestroyWindow(m_overlay.GetHandle());
  // A mode cut short by the close must not leave the main window hidden.
  if (m_mode != Mode::Idle && m_mode != Mode::Box)
    if (HWND main = MainWindow()) ShowWindow(main, SW_SHOWNA);
  m_mode = Mode::Idle;
}

void cCaptureDialog::OnClose() {
  // The close box closes the capture tab, not the program.
  if (HWND frame = GetParent(m_handle)) PostMessageW(frame, WM_CLOSE, 0, 0);
}

void cCaptureDialog::OnSysCommand(std::uint32_t command, Window::LParam lParam) {
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF022 still
  // counts as SC_MINIMIZE, 0xF020.
  if ((command & 0xFFF0) == SC_MINIMIZE) return;
  cDialog::OnSysCommand(command, lParam);
}

bool cCaptureDialog::OnTimer(std::uint32_t id, Window::LParam) {
  if (id == kPickTimer) TrackWindowUnderCursor();
  return true;
}

void cCaptureDialog::OnRawInput(tagRAWINPUT* input) {
  if (!input || input->header.dwType != RIM_TYPEKEYBOARD) return;
  OnRawKey(input->data.keyboard.Message, input->data.keyboard.VKey);
}

void cCaptureDialog::OnRawKey(std::uint32_t message, std::uint32_t key) {
  // m_keys turns single key events into an action. The capture methods refuse by themselves while
  // a pick or a still is running, so no check is needed here.
  switch (m_keys.OnKey(message, key)) {
    case cCaptureKeyState::Action::AllMonitors: CaptureAllMonitors(); break;
    case cCaptureKeyState::Action::WindowUnderCursor: CaptureWindowUnderCursor(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- modes

void cCaptureDialog::StartBoxMode() {
  if (!m_box || !m_box->GetHandle() || m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return;
  m_mode = Mode::Box;
  // Not over this dialog: its Capture and Cancel must stay where a click reaches them,
  // and the pointer resting on them must not bring up the box's move area.
  RECT own{};
  if (GetWindowRect(m_handle, &own)) {
    // The virtual screen may start below zero: a 1920 wide monitor left of an equal primary one
    // gives a left edge of -1920, a width of 3840 and a right edge of 1920.
    const cRect screen(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const cRect box = m_box->GetWindowRect();
    const cRect placed = CaptureGeometry::PlaceClearOf(box, cRect(own.left, own.top, own.right, own.bottom), screen);
    if (!(placed == box)) m_box->MoveBoxTo(placed);
  }
  // The parts around the box are placed after the move above, so that they go by its final
  // position.
  m_box->RaiseAndShow();
  m_box->PlaceHandles();
  m_box->PlaceMoveArea();
  m_box->PlaceMagnifiers();
  // OnInitDialog left this button disabled as well as hidden, so showing it would not be enough.
  if (HWND cancel = GetDlgItem(m_handle, kCancel)) EnableWindow(cancel, TRUE);
  ShowButton(kCancel, true);
  ShowButton(kCaptureFrame, false);
  ShowButton(kCapture, true);
  ShowButton(kNormalCapture, false);
  ShowButton(kCaptureWindow, false);
  ShowButton(kFullScreen, false);
  ShowButton(kOpenFolder, false);
  // Read before the hint replaces it; CancelBoxMode puts it back.
  m_statusBeforeMode = m_actions.GetLastStatus();
  ShowStatus(kHintMoving);
  m_box->FocusDialog();
}

void cCaptureDialog::CancelBoxMode() {
  if (m_box) m_box->HideBox();
  ResetButtons();
  // Outside the box mode there is no hint to take away, so the status is left alone.
  if (m_mode == Mode::Box) {
    m_mode = Mode::Idle;
    ShowStatus(m_statusBeforeMode);
  }
  if (m_handle) ::SetFocus(m_handle);
}

// Undoes the button changes of StartBoxMode; the two lists have to be kept in step.
void cCaptureDialog::ResetButtons() {
  ShowButton(kCaptureFrame, true);
  ShowButton(kNormalCapture, true);
  ShowButton(kCaptureWindow, true);
  ShowButton(kFullScreen, true);
  ShowButton(kOpenFolder, true);
  ShowButton(kCapture, false);
  ShowButton(kCancel, false);
}

// Moves or resizes the box by one key press; arrow counts 0 left, 1 up, 2 right, 3 down.
void cCaptureDialog::NudgeBox(std::int32_t arrow, bool shift, bool ctrl) {
  if (!m_box || !m_box->GetHandle()) return;
  // Each step shows the hint for the next one: a plain arrow brings up the Shift hint, Shift the
  // Ctrl hint, and Ctrl the Enter hint. With both held, Ctrl wins.
  ShowStatus(ctrl ? kHintEnter : shift ? kHintCtrl : kHintShift);
  const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const cRect screen(x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
  m_box->MoveBoxTo(CaptureGeometry::NudgeRect(m_box->GetWindowRect(), arrow, shift, ctrl, screen));
}

// Gets the program's own windows off the screen before it is read. EndCaptureMode is the
// counterpart and must follow, on failure too, or the main window can stay hidden.
void cCaptureDialog::PrepareCapture() {
  // Hidden before the wait, or the red mark can still be on the screen when it is read.
  if (m_mark.GetHandle()) ShowWindow(m_mark.GetHandle(), SW_HIDE);
  if (m_click.GetHandle()) ShowWindow(m_click.GetHandle(), SW_HIDE);
  if (m_box) {
    m_box->PrepareForCapture();
  } else {
    if (HWND main = MainWindow()) ShowWindow(main, SW_HIDE);
    const cCaptureSystemHooks& system = CaptureSystemHooks();
    // Hiding is not instant: the windows behind need time to repaint, or the picture would still
    // show traces of the main window.
    if (system.sleep) system.sleep(550);
  }
}

void cCaptureDialog::EndCaptureMode() {
  if (m_box) {
    // A box that prepared the capture also cleans up after it; without one the buttons and the
    // main window are restored here.
    m_box->EndCapture();
  } else {
    ResetButtons();
    if (HWND main = MainWindow())
      if (!IsWindowVisible(main)) ShowWindow(main, SW_SHOWNA);
  }
  if (m_click.GetHandle()) ShowWindow(m_click.GetHandle(), SW_HIDE);
  if (m_mark.GetHandle()) ShowWindow(m_mark.GetHandle(), SW_HIDE);
  m_mode = Mode::Idle;
  // A press the pick took keeps the hooks until its release, which is the pick's too.
  if (!m_pressTaken) RemovePickHooks();
}

// Reads all the areas in one go while the program is out of sight, then restores it before the
// pictures are processed. An empty list still runs through every step and hands over no pictures.
void cCaptureDialog::CaptureRects(const std::vector<cRect>& rects) {
  PrepareCapture();
  std::vector<Painter::cPicture> pictures;
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  for (const cRect& r : rects) {
    Painter::cPicture picture;
    // An area that cannot be read is left out and the rest still count: three monitors with one
    // failure give two pictures.
    if (system.captureRect && system.captureRect(r, picture)) pictures.push_back(std::move(picture));
  }
  EndCaptureMode();
  m_actions.ProcessCaptures(pictures);
}

void cCaptureDialog::CaptureAllMonitors() {
  if (m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return;
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  // One rectangle for each monitor, so each becomes a picture of its own.
  CaptureRects(system.monitors ? system.monitors() : std::vector<cRect>{});
}

void cCaptureDialog::StartWindowPick() {
  if (m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return;
  // Forgets the last pick, so a click made before any window has been tracked takes no picture.
  m_picked = nullptr;
  PrepareCapture();
  m_mode = Mode::WindowPick;
  if (m_click.GetHandle()) {
    cPoint at{0, 0};
    const cCaptureSystemHooks& system = CaptureSystemHooks();
    // The click window is 20 by 20 and is centred on the pointer: at 500,300 its corner goes to
    // 490,290.
    if (system.cursorPos && system.cursorPos(at))
      SetWindowPos(m_click.GetHandle(), HWND_TOPMOST, at.x - 10, at.y - 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(m_click.GetHandle(), SW_SHOW);
    ::SetFocus(m_click.GetHandle());
  }
  KillTimer(m_handle, kPickTimer);
  // The mouse hook follows moves; the timer, ten times a second, also notices windows that appear
  // or shift under a resting pointer.
  SetTimer(m_handle, kPickTimer, 100, nullptr);
  InstallPickHooks();
  m_statusBeforeMode = m_actions.GetLastStatus();
  ShowStatus(kHintEnter);
}

void cCaptureDialog::TrackWindowUnderCursor() {
  if (m_mode != Mode::WindowPick) return;
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  cPoint at{0, 0};
  if (!system.cursorPos || !system.cursorPos(at)) return;
  TrackWindowAt(at);
}

// Marks the window at the given screen point and remembers it as the pick. If there is none, or it
// is one of the dialog's own helper windows, the previous pick stands.
void cCaptureDialog::TrackWindowAt(cPoint at) {
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  HWND window = system.windowAtPoint ? system.windowAtPoint(at) : nullptr;
  RECT r{};
  if (window && window != m_mark.GetHandle() && window != m_click.GetHandle() && GetWindowRect(window, &r)) {
    RECT marked{};
    // True when the mark is visible and already has exactly this window's rectangle.
    const bool shown = m_mark.GetHandle() && IsWindowVisible(m_mark.GetHandle()) &&
                       GetWindowRect(m_mark.GetHandle(), &marked) && EqualRect(&marked, &r);
    m_picked = window;
    // Shown again only when it changes: every move comes here.
    if (!shown) m_mark.ShowOver(cRect(r.left, r.top, r.right, r.bottom));
  }
  // Above every window, the one just activated included.
  if (m_click.GetHandle())
    SetWindowPos(m_click.GetHandle(), HWND_TOPMOST, at.x - 10, at.y - 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void cCaptureDialog::InstallPickHooks() {
  RemovePickHooks();
  m_pressTaken = false;
  g_picking = this;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Thread 0 covers the whole desktop, so presses over other programs are seen too. Windows calls
  // both hooks on this thread while it handles messages, so g_picking needs no lock.
  g_pickMouse = SetWindowsHookExW(WH_MOUSE_LL, &PickMouseHook, instance, 0);
  g_pickKeys = SetWindowsHookExW(WH_KEYBOARD_LL, &PickKeyHook, instance, 0);
}

void cCaptureDialog::RemovePickHooks() {
  // Only the dialog that set the hooks may take them away; for any other, or on a second call,
  // nothing happens.
  if (g_picking != this) return;
  if (g_pickMouse) UnhookWindowsHookEx(g_pickMouse);
  if (g_pickKeys) UnhookWindowsHookEx(g_pickKeys);
  g_pickMouse = g_pickKeys = nullptr;
  g_picking = nullptr;
}

// Decides for the mouse hook whether an event is swallowed, which true means.
bool cCaptureDialog::OnPickPointer(std::uint32_t message, cPoint at) {
  // Tested before the mode, because the capture may have ended between press and release. The
  // release is swallowed as well, or the window below would get one without its press; the hooks
  // kept for it can then go.
  if (message == WM_LBUTTONUP && m_pressTaken) {
    m_pressTaken = false;
    if (m_mode != Mode::WindowPick) RemovePickHooks();
    return true;
  }
  if (m_mode != Mode::WindowPick) return false;
  switch (message) {
    case WM_MOUSEMOVE:
      TrackWindowAt(at);
      // Moves are passed on, since swallowing them would freeze the pointer.
      return false;
    case WM_LBUTTONDOWN:
      // The click window takes the press wherever the pointer is now; posted, since the
      // capture waits and reads the screen, which a hook must not hold up.
      TrackWindowAt(at);
      // With nobody to take the press, it goes through to the window below.
      if (!m_click.GetHandle()) return false;
      m_pressTaken = true;
      PostMessageW(m_click.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
      return true;
    // Other buttons would reach the click window under the pointer, which ignores them.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      return true;
    default:
      return false;
  }
}

bool cCaptureDialog::OnPickKey(std::uint32_t message, std::uint32_t key) {
  if (m_mode != Mode::WindowPick || key != VK_ESCAPE) return false;
  // Press and release are both swallowed, but only the press ends the pick. Repeats from a held
  // key do no harm, as EndModeWithoutPicture does nothing once the mode is over.
  if (message == WM_KEYDOWN && m_handle) PostMessageW(m_handle, kEndPickMessage, 0, 0);
  return true;
}

void cCaptureDialog::CapturePickedWindow() {
  KillTimer(m_handle, kPickTimer);
  // A posted press can arrive after Escape has already ended the pick.
  if (m_mode != Mode::WindowPick) return;
  // No more tracking: a move during the wait before the screen is read would show the
  // mark again.
  m_mode = Mode::Idle;
  RECT r{};
  // The area comes from the mark, not from the picked window, so the picture is of what was framed
  // even if that window has since moved or closed.
  if (!m_picked || !m_mark.GetHandle() || !GetWindowRect(m_mark.GetHandle(), &r)) {
    EndCaptureMode();
    ShowStatus(m_statusBeforeMode);
    return;
  }
  CaptureRects({cRect(r.left, r.top, r.right, r.bottom)});
}

void cCaptureDialog::CaptureWindowUnderCursor() {
  if (m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return;
  // Done before the window is looked up, so that the main window is out of the way and not found
  // under the pointer.
  PrepareCapture();
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  cPoint at{0, 0};
  HWND window = nullptr;
  RECT r{};
  if (system.cursorPos && system.cursorPos(at) && system.windowAtPoint) window = system.windowAtPoint(at);
  // The root under the pointer: a dialog box owned by another window is itself the capture.
  if (window) window = GetAncestor(window, GA_ROOT);
  if (!window || !GetWindowRect(window, &r)) {
    EndCaptureMode();
    return;
  }
  CaptureRects({cRect(r.left, r.top, r.right, r.bottom)});
}

void cCaptureDialog::StartFrozenCapture() {
  if (m_mode == Mode::WindowPick || m_mode == Mode::Frozen) return;
  const cCaptureSystemHooks& system = CaptureSystemHooks();
  const std::vector<cRect> monitors = system.monitors ? system.monitors() : std::vector<cRect>{};
  cPoint at{0, 0};
  // The monitor is chosen before the wait in PrepareCapture, so a pointer that moves on meanwhile
  // does not change it.
  const bool known = system.cursorPos && system.cursorPos(at);
  const cRect* chosen = nullptr;
  for (const cRect& m : monitors)
    if (known && at.x >= m.left && at.x < m.right && at.y >= m.top && at.y < m.bottom) {
      chosen = &m;
      break;
    }
  PrepareCapture();
  Painter::cPicture frozen;
  // With no known pointer or monitor, no picture or no overlay there is nothing to show, and what
  // was hidden comes back.
  if (!chosen || !system.captureRect || !system.captureRect(*chosen, frozen) || !m_overlay.GetHandle()) {
    EndCaptureMode();
    return;
  }
  // Set before the overlay is shown, since Escape is acted on in this mode alone.
  m_mode = Mode::Frozen;
  m_overlay.ShowFrozen(frozen, *chosen);
}

void cCaptureDialog::DeliverPicture(const Painter::cPicture& picture) {
  std::vector<Painter::cPicture> one;
  Painter::cPicture copy;
  // The list needs a picture of its own to move in, while the overlay keeps its selection.
  copy.CreateCopy(picture);
  one.push_back(std::move(copy));
  // Unlike in CaptureRects, processing comes before the mode ends, so the windows hidden for the
  // capture return only after it.
  m_actions.ProcessCaptures(one);
  EndCaptureMode();
  if (m_handle) {
    ::SetFocus(m_handle);
    InvalidateRect(m_handle, nullptr, TRUE);
  }
}

void cCaptureDialog::EndModeWithoutPicture() {
  if (m_mode == Mode::WindowPick) KillTimer(m_handle, kPickTimer);
  if (m_mode == Mode::Frozen) m_overlay.HideAll();
  // In any other mode this changes nothing, so repeated or late calls are harmless.
  if (m_mode != Mode::WindowPick && m_mode != Mode::Frozen) return;
  EndCaptureMode();
  // The mode's hint goes with it.
  ShowStatus(m_statusBeforeMode);
  if (m_handle) ::SetFocus(m_handle);
}
