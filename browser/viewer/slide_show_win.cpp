/*
 * Runs a slide show in a popup window that covers one monitor, and hands back the path to carry on
 * with. RunSlideShowWindow creates the window, and OnCreate loads the start file and builds the
 * tool bar and the navigator before RunModalLoop pumps messages. Menu items and accelerators
 * arrive in OnCommand, while the two show timers drive m_player, which acts on the window through
 * the small functions near the end. RenderRect composes the frame in m_buffer. EndLoop only sets
 * m_ending and wakes the loop, so the window is still there for RunSlideShowWindow to destroy
 * afterwards.
 */
#include <windows.h>

#include "browser/viewer/slide_show.h"

#include <algorithm>

#include "browser/viewer/viewer_hooks.h"
#include "editor/view/view_frame.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace {

// Posted to the show once its loop runs, for the loop-started hook.
constexpr UINT kLoopStartedMessage = WM_APP + 0x189;
// The navigator is this many standard control heights wide and tall.
constexpr int kControlHeight = 22;
// WS_VISIBLE is kept out of the style, so the navigator is created hidden and ToggleNavigator
// brings it up.
constexpr DWORD kNavigatorStyle = 0x80c80848u & ~DWORD(WS_VISIBLE);

// Without a skin the same index reads the default colour table, so it must be valid in both.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

// RunModalLoop keeps these keys away from the accelerator table, so they reach OnKeyDown even when
// the table binds them.
bool IsStepKey(WPARAM key) {
  switch (key) {
    case VK_RIGHT: case VK_NEXT: case VK_SPACE: case VK_LEFT: case VK_PRIOR: case VK_BACK: case VK_DELETE:
      return true;
    default:
      return false;
  }
}

// The text number of a context-menu submenu, known by a command it holds; 0 for none.
std::int32_t SubMenuTextNumber(HMENU submenu) {
  // A failed count is -1, which runs the loop zero times and ends in 0.
  for (int i = 0, n = GetMenuItemCount(submenu); i < n; ++i)
    if (GetMenuItemID(submenu, i) == ID_SETWALLPAPER_TILE) return ID_SETWALLPAPER;
  return 0;
}

// A null window gives the empty rectangle 0, 0, 0, 0.
cRect ScreenRectOf(HWND window) {
  RECT r = {};
  if (window) GetWindowRect(window, &r);
  return cRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace

namespace {
// Set only while a RunModalLoop is pumping. A nested loop saves the outer show here and puts it
// back at its end.
cSlideShowWindow* g_running = nullptr;
}

cSlideShowWindow* RunningSlideShow() { return g_running; }

cSlideShowWindow::cSlideShowWindow() {
  // The player gets a function instead of values, so each call reads the settings as they stand
  // then, including changes made in the option dialog during the show.
  m_player.settings = [] {
    const cProgramSettings& s = ViewerSettings();
    return SlideShow::cPlayerSettings{s.staticDuration, s.transition, s.transitionDuration};
  };
}
cSlideShowWindow::~cSlideShowWindow() = default;

// Returns nonzero when the class is usable. A later show in the same process finds the class
// already registered, and the lookup at the end turns that case into success.
std::uint32_t cSlideShowWindow::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  windowClass.lpfnWndProc = Window::SharedWindowProc;
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  // A show without a window, made only to ask it for its class name.
  const cSlideShowWindow probe;
  windowClass.lpszClassName = reinterpret_cast<LPCWSTR>(probe.GetClassName());
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

// Covers the monitor nearest the owner, or the primary one without an owner. The full monitor
// rectangle is used, not the work area, so the task bar is covered too.
bool cSlideShowWindow::CreateShow(const Container::cWideString& startPath, Window::cWindow* owner) {
  if (RegisterClass() == 0) return false;
  // Must be set before Create, because OnCreate runs inside that call and reads it.
  m_startPath = startPath;
  HWND ownerHandle = owner ? owner->GetHandle() : nullptr;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  HMONITOR monitor = ownerHandle ? MonitorFromWindow(ownerHandle, MONITOR_DEFAULTTONEAREST)
                                 : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  if (!GetMonitorInfoW(monitor, &info)) return false;
  const RECT& m = info.rcMonitor;
  return Create(0, u"Slide Show", WS_POPUP | WS_VISIBLE | WS_MAXIMIZE | WS_SYSMENU | WS_MINIMIZEBOX,
                cRect(m.left, m.top, m.right, m.bottom), ownerHandle, 0, nullptr);
}

// Returning -1 makes Windows abandon the window, which is how a start without a usable picture
// ends.
Window::LResult cSlideShowWindow::OnCreate(tagCREATESTRUCTW* create) {
  Window::cWaitCursor wait;
  if (cMvPictureView::OnCreate(create) == -1) return -1;
  cProgramSettings& s = ViewerSettings();
  SetZoomAtMouse(s.slideMouseRelative);
  std::size_t count = 0;
  const cAccelEntry* keys = ViewFrameAccelerators(count);
  // The same entries feed the loop's accelerator table, the fallback in OnKeyDown and the shortcut
  // texts of the context menu.
  m_shortcuts.Assign(keys, count);
  wchar_t folder[MAX_PATH] = {};
  // The call returns 0 on failure and the needed size when the buffer is too short, so only a
  // length between 1 and MAX_PATH - 1 means that the folder was written. Otherwise the current
  // folder is passed on as empty.
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  const Container::cWideString current(length > 0 && length < MAX_PATH ? reinterpret_cast<const char16_t*>(folder)
                                                                        : u"");
  // The start file's failure is kept for the message: opening it again to learn why
  // would read a damaged file twice.
  const auto load = [this](const Container::cWideString& p) {
    const bool loaded = LoadFile(p);
    if (p == m_startPath) m_startError = loaded ? PictureFile::PictureError::None : Cache().lastError;
    return loaded;
  };
  // Runs before the tool windows are made, so a failed start has none to take down.
  if (!SlideShow::StartFileList(m_files, m_startPath, current, load)) return -1;
  if (m_toolBar.Create(this)) {
    // The stored value is capped at 255, so 300 becomes 255. A bar that is not always shown starts
    // at alpha 0 and waits for OnMouseMove to fade it in.
    const std::int32_t opacity = std::int32_t(std::min<std::uint64_t>(s.toolBarOpacity, 255));
    m_toolBar.SetLayeredAlpha(s.toolBarAlwaysShow ? opacity : 0);
  }
  CreateNavigator();
  // Placed before the bar is shown, so it does not appear first in another spot. SW_SHOWNA then
  // leaves the activation where it is.
  PlaceToolBarAndNavigator();
  if (m_toolBar.GetHandle()) ShowWindow(m_toolBar.GetHandle(), SW_SHOWNA);
  m_toolBar.ShowZoom(GetFitZoomPercent());
  m_dirty = cRect();
  SetFocus();
  return 0;
}

// Call this after the tool bar is created, since the navigator takes over its alpha. If creation
// fails the handle stays null, and the other methods test for that.
void cSlideShowWindow::CreateNavigator() {
  const cProgramSettings& s = ViewerSettings();
  Container::cWideString caption;
  if (!GetUITextPlain(cThumbnailDialog::kTemplateId, caption)) caption.Assign(u"Thumbnail");
  // With a control height of 22 this is 198 by 132.
  const cRect rect(0, 0, 9 * kControlHeight, 6 * kControlHeight);
  if (!m_navigator.CreateFromTemplate(WS_EX_TOOLWINDOW, caption.c_str(), kNavigatorStyle, rect, this,
                                      cThumbnailDialog::kTemplateId))
    return;
  Window::cThumbnailBox& box = m_navigator.GetBox();
  box.SetLinkedView(this);
  box.SetFrame(s.thumbnailReverseColor, s.thumbnailColor);
  box.SetPicture(HasPicture() ? &m_picture : nullptr);
  m_navigator.SetLayeredAlpha(m_toolBar.GetHandle() ? m_toolBar.GetAlpha() : 255);
}

// The navigator is placed relative to the bar, so the bar moves first and its rectangle is read
// again afterwards. Without a bar the navigator is left alone here, and ToggleNavigator positions
// it when it is shown.
void cSlideShowWindow::PlaceToolBarAndNavigator() {
  const cRect show = ScreenRectOf(m_handle);
  if (m_toolBar.GetHandle()) {
    const cRect bar = ScreenRectOf(m_toolBar.GetHandle());
    const cRect at = SlideShow::PlaceToolBar(show, cPoint{bar.Width(), bar.Height()}, ViewerSettings().toolBarPos);
    SetWindowPos(m_toolBar.GetHandle(), nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_navigator.GetHandle() && m_toolBar.GetHandle()) {
    const cRect bar = ScreenRectOf(m_toolBar.GetHandle());
    const cRect nav = ScreenRectOf(m_navigator.GetHandle());
    const cRect at = SlideShow::PlaceNavigator(bar, cPoint{nav.Width(), nav.Height()}, show);
    SetWindowPos(m_navigator.GetHandle(), nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Blocks until m_ending is set, a quit arrives or GetMessageW fails. The owner is disabled
// meanwhile, which makes the show modal to it.
void cSlideShowWindow::RunModalLoop() {
  if (!m_handle) return;
  HWND owner = GetWindow(m_handle, GW_OWNER);
  if (owner) EnableWindow(owner, FALSE);
  std::vector<ACCEL> table;
  for (const cAccelEntry& e : m_shortcuts.entries) table.push_back(ACCEL{e.flags, e.key, e.command});
  HACCEL accelerators = table.empty() ? nullptr : CreateAcceleratorTableW(table.data(), int(table.size()));
  m_loopRunning = true;
  cSlideShowWindow* outer = g_running;
  g_running = this;
  // Posted and not called, so the hook runs from inside the loop, after the state above is set.
  if (ViewerHooks().loopStarted) PostMessageW(m_handle, kLoopStartedMessage, 0, 0);
  MSG message = {};
  // Starts at 1 so that a loop whose flag is already set skips GetMessageW and does not pass on a
  // quit that never came.
  BOOL got = 1;
  // The show ends its loop by its own flag, never by a quit: two quits asked at once
  // (the show's end and the program's, as when the program closes over the show) are
  // one message, and the program's would be lost with the show's.
  while (!m_ending && (got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    const bool stepKey = message.message == WM_KEYDOWN && IsStepKey(message.wParam);
    // m_handle is tested for each message, because handling an earlier one may have destroyed the
    // window.
    if (!stepKey && accelerators && m_handle && TranslateAcceleratorW(m_handle, accelerators, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  m_loopRunning = false;
  g_running = outer;
  // The owner must be enabled before the show is destroyed, or Windows would pass the activation
  // to some other window.
  if (owner) EnableWindow(owner, TRUE);
  if (accelerators) DestroyAcceleratorTable(accelerators);
  // Every quit met here is the program's: it goes on to the loop outside.
  if (got == 0) PostQuitMessage(int(message.wParam));
}

// Safe to repeat, as only the first call acts. It must run on the loop's own thread, because the
// wake-up goes to the calling thread.
void cSlideShowWindow::EndLoop() {
  if (m_ending) return;
  m_ending = true;
  // Wakes the loop, which then sees the flag; a thread message, as the window may be
  // on its way out.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void cSlideShowWindow::Exit() {
  Stop();
  EndLoop();
}

// The window is not destroyed here. The loop ends first, and RunSlideShowWindow destroys it then.
void cSlideShowWindow::OnClose() { Exit(); }

// Reached both after the loop and when something else destroys the window while the loop still
// runs, so it repeats the owner's release and ends the loop itself.
void cSlideShowWindow::OnDestroy() {
  m_player.Stop();
  if (m_handle) {
    ::KillTimer(m_handle, SlideShow::kStaticTimer);
    ::KillTimer(m_handle, SlideShow::kFadeTimer);
  }
  if (HWND owner = m_handle ? GetWindow(m_handle, GW_OWNER) : nullptr) {
    // Enabling comes first, since a disabled window cannot take the focus.
    EnableWindow(owner, TRUE);
    ::SetFocus(owner);
  }
  if (m_toolBar.GetHandle()) DestroyWindow(m_toolBar.GetHandle());
  if (m_navigator.GetHandle()) DestroyWindow(m_navigator.GetHandle());
  m_shortcuts.entries.clear();
  // Entries that others still hold stay: their pictures are in use.
  SlideShow::ClearUnheldEntries(Cache());
  Cache().FreeSpare();
  // A show destroyed from outside still ends its loop.
  if (m_loopRunning) EndLoop();
  cMvPictureView::OnDestroy();
}

void cSlideShowWindow::UpdateToolBarStates() {
  if (m_toolBar.GetHandle()) m_toolBar.UpdateControlStates(this);
}

// Handled commands leave the switch by break, so that the bar's states are refreshed once at the
// end. Command 1331 returns early, and unknown ids go to the base class with its own result.
bool cSlideShowWindow::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  switch (id) {
    case 1125: case 1126:
      RotateCurrentPicture(id == 1126);
      break;
    case 1174: case 1175: case 1176: case 1177: case 1178: {
      // Maps the five consecutive ids to style numbers: 1176 has index 2 and gives style 3. The
      // case labels keep the index within 0 to 4.
      static constexpr std::int32_t kStyles[5] = {0, 4, 3, 2, 1};
      const std::int32_t style = kStyles[id - 1174];
      if (ViewerHooks().setWallpaper)
        ViewerHooks().setWallpaper(m_currentPath.c_str(), style);
      else
        Window::SetDesktopWallpaper(m_currentPath.c_str(), style);
      break;
    }
    case 1183: {
      // While this count is up IsInputHeld answers true, which lets the player know that a window
      // is open over the show.
      const cHoldWhileUp hold(m_windowsUp);
      DeleteCurrentFile();
      break;
    }
    case 1184:
      // Only noted here. RunSlideShowWindow opens the document once the show's window is gone.
      m_editPath = m_currentPath;
      Stop();
      EndLoop();
      break;
    case 1185: Exit(); break;
    // True steps back and false steps forward, so 1189 goes to the previous picture and 1186 to
    // the next.
    case 1186: case 1189: ShowNeighbour(id == 1189); break;
    case 1187: ShowOptions(); break;
    case 1188: case 33225: TogglePlay(); break;
    case 1190: {
      const cHoldWhileUp hold(m_windowsUp);
      // A failed save is told, as Save As tells it.
      if (!SaveCurrentPicture(m_currentPath.c_str())) ReportSaveFailure(m_currentPath.c_str());
      break;
    }
    case 1191: {
      // The picture asked for is the one saved, not the one the show has moved on to.
      const cHoldWhileUp hold(m_windowsUp);
      SaveCurrentPictureAs();
      break;
    }
    case 1248: case 1249: case 1250: case 1262: case 1263: case 1264: case 1265:
      OnZoomCommand(std::int32_t(id));
      break;
    case 1331:
      // OnCreate of the next show reads this setting to choose the bar's starting alpha.
      ViewerSettings().toolBarAlwaysShow = m_toolBar.IsAlwaysShow();
      return true;
    case 1901: ToggleNavigator(); break;
    case 33065: ShowFirst(); break;
    case 33066: ShowLast(); break;
    default:
      return cMvPictureView::OnCommand(id, code, sender);
  }
  UpdateToolBarStates();
  return true;
}

// Ids without a case are disabled, so a new command needs an entry here as well as in OnCommand.
bool cSlideShowWindow::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const std::int32_t id = modifier->id;
  const bool navigatorShown = m_navigator.GetHandle() && IsWindowVisible(m_navigator.GetHandle());
  switch (id) {
    case 1188: case 33225:
      // The Stop button stays live while playing, so the show can be stopped from the bar.
      modifier->Enable(true);
      modifier->Check(m_player.IsPlaying());
      return true;
    // shrinkOnly is tested on its own, not against the zoom mode as in the cases below.
    case 1249: modifier->Enable(true); modifier->Check(m_zoom.shrinkOnly); return true;
    case 1248: modifier->Enable(true); modifier->Check(m_zoom.mode == Window::ZoomFitHeight); return true;
    case 1250: modifier->Enable(true); modifier->Check(m_zoom.mode == Window::ZoomFitWidth); return true;
    case 1263: modifier->Enable(true); modifier->Check(m_zoom.mode == Window::ZoomFitPage); return true;
    case 1262:
      modifier->Enable(true);
      // Needs the fixed mode as well, so a fit that happens to come out at 100 percent does not
      // check this control.
      modifier->Check(m_zoom.mode == Window::ZoomFixed && m_zoom.percent == 100);
      return true;
    case 1901: modifier->Enable(true); modifier->Check(navigatorShown); return true;
    case 1125: case 1126: case 1174: case 1177: case 1178: case 1183: case 1184: case 1185: case 1186: case 1187:
    case 1189: case 1190: case 1191: case 1264: case 1265: case 1331:
      modifier->Enable(true);
      return true;
    default:
      modifier->Enable(false);
      return true;
  }
}

bool cSlideShowWindow::OnZoomCommand(std::int32_t command) {
  cMvPictureView::OnZoomCommand(command);
  // Read after the base class has applied the command, so the box shows the new percentage.
  m_toolBar.ShowZoom(GetFitZoomPercent());
  return true;
}

// Arrow keys scroll while the picture overflows the view in their direction and step through the
// files otherwise. Step keys and arrows then refresh the bar, while Escape and the default branch
// return early.
void cSlideShowWindow::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  // An input method reports its keys as VK_PROCESSKEY, so the real key is worked out from the scan
  // code in the low byte of flags.
  if (key == VK_PROCESSKEY) key = MapVirtualKeyW(flags & 0xFF, MAPVK_VSC_TO_VK);
  const cPoint h = GetBarRange(0), v = GetBarRange(1);
  // A range whose two ends are equal has nothing to scroll: 0 to 0 makes the arrows step, 0 to 300
  // makes them scroll.
  const bool wider = h.x != h.y, taller = v.x != v.y;
  switch (key) {
    case VK_ESCAPE: Exit(); return;
    case VK_LEFT:
      if (wider) OnHScroll(SB_LINELEFT, 0, nullptr); else ShowNeighbour(true);
      break;
    case VK_RIGHT:
      if (wider) OnHScroll(SB_LINERIGHT, 0, nullptr); else ShowNeighbour(false);
      break;
    case VK_UP:
      if (taller) OnVScroll(SB_LINEUP, 0, nullptr); else ShowNeighbour(true);
      break;
    case VK_DOWN:
      if (taller) OnVScroll(SB_LINEDOWN, 0, nullptr); else ShowNeighbour(false);
      break;
    case VK_BACK: case VK_PRIOR: ShowNeighbour(true); break;
    case VK_SPACE: case VK_NEXT: ShowNeighbour(false); break;
    case VK_DELETE: DeleteCurrentFile(); break;
    case VK_ADD: case VK_OEM_PLUS:
      OnZoomCommand(1264);
      cMvPictureView::OnKeyDown(key, repeat, flags);
      break;
    case VK_SUBTRACT: case VK_OEM_MINUS:
      OnZoomCommand(1265);
      cMvPictureView::OnKeyDown(key, repeat, flags);
      break;
    case VK_F5: TogglePlay(); break;
    default: {
      // A key that reached the show without passing its loop (a pump of another loop)
      // acts through the viewer table as the loop would have translated it.
      const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
      for (const cAccelEntry& e : m_shortcuts.entries) {
        // Entries without FVIRTKEY hold character codes, which cannot be compared with a virtual
        // key.
        if (e.key != key || !(e.flags & FVIRTKEY)) continue;
        // All three modifiers must match exactly, so Ctrl+Shift with a key does not trigger the
        // entry for Ctrl with that key.
        if (bool(e.flags & FCONTROL) != ctrl || bool(e.flags & FSHIFT) != shift || bool(e.flags & FALT) != alt) continue;
        // The code 1 is what Windows sends with a translated accelerator. OnCommand refreshes the
        // bar where needed, hence the plain return.
        OnCommand(e.command, 1, nullptr);
        return;
      }
      cMvPictureView::OnKeyDown(key, repeat, flags);
      return;
    }
  }
  UpdateToolBarStates();
}

void cSlideShowWindow::OnLButtonDblClk(std::uint32_t, tagPOINT*) { Exit(); }

void cSlideShowWindow::OnContextMenu(cWindow*, tagPOINT* point) {
  HINSTANCE module = Window::GetToolkitInstance();
  if (Application::cWinApp* app = Application::g_app) {
    // The language module is used only if it really contains this menu. Otherwise the toolkit's
    // own copy is loaded.
    HINSTANCE language = app->GetResourceModule().GetHandle();
    if (language && FindResourceW(language, MAKEINTRESOURCEW(kMenuId), reinterpret_cast<LPCWSTR>(RT_MENU)))
      module = language;
  }
  HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(kMenuId));
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  // Texts and shortcut texts from the text table, through the submenus, so that no
  // caption keeps the resource's English: a submenu, which has no command, by the text
  // number of what it holds.
  std::function<void(HMENU)> relabel = [&](HMENU m) {
    const int n = GetMenuItemCount(m);
    for (int i = 0; i < n; ++i) {
      if (HMENU sub = GetSubMenu(m, i)) {
        // The inner items are relabelled first, then the submenu's own caption, if
        // SubMenuTextNumber knows one for it.
        relabel(sub);
        Container::cWideString text;
        const std::int32_t number = SubMenuTextNumber(sub);
        if (number != 0 && GetUIText(number, text) && !text.IsEmpty()) {
          MENUITEMINFOW item = {};
          item.cbSize = sizeof item;
          // Only the text is replaced, so the submenu stays attached to its item.
          item.fMask = MIIM_STRING;
          item.dwTypeData = const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(text.c_str()));
          SetMenuItemInfoW(m, UINT(i), TRUE, &item);
        }
        continue;
      }
      const UINT id = GetMenuItemID(m, i);
      // Separators report id 0 and have no caption to replace.
      if (id == 0 || id == UINT(-1)) continue;
      const std::int32_t number = cSlideShowToolBar::CaptionNumber(std::int32_t(id));
      const char16_t* whole = GetUITextOrEmpty(number);
      // A command with no text in the table keeps the caption from the resource.
      if (!whole || !*whole) continue;
      Container::cWideString text;
      if (!GetUITextWithShortcut(number, text, &m_shortcuts) || text.IsEmpty()) continue;
      ModifyMenuW(m, UINT(i), MF_BYPOSITION | MF_STRING, id, reinterpret_cast<LPCWSTR>(text.c_str()));
    }
  };
  if (popup) {
    relabel(popup);
    POINT at = point ? POINT{point->x, point->y} : POINT{-1, -1};
    // A menu asked for by keyboard arrives with -1, -1, so it opens at the mouse pointer.
    if (at.x == -1 && at.y == -1) GetCursorPos(&at);
    const cHoldWhileUp hold(m_windowsUp);
    Window::TrackMenu(popup, 0, at.x, at.y, m_handle);
  }
  // Destroying the menu also destroys popup, which belongs to it.
  DestroyMenu(menu);
}

void cSlideShowWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  cMvPictureView::OnMouseMove(keys, point);
  if (!m_toolBar.GetHandle() || !point) return;
  POINT screen = *point;
  ClientToScreen(m_handle, &screen);
  // The bar's screen rectangle is tested, so the pointer can find the bar even while it is at
  // alpha 0.
  const cRect bar = ScreenRectOf(m_toolBar.GetHandle());
  if (bar.Contains(screen.x, screen.y)) {
    RECT client = {};
    GetClientRect(m_handle, &client);
    // While the pointer is over the bar the magnifier's point is the middle of the view, such as
    // 960, 540 in a client area of 1920 by 1080.
    m_magnifier.mouse = cPoint{client.right / 2, client.bottom / 2};
    // The fade in starts only from a fully transparent or hidden bar, so further moves over it do
    // not restart the fade. The branch below tests IsFadingOut for the same reason.
    if (m_toolBar.GetAlpha() == 0 || !IsWindowVisible(m_toolBar.GetHandle())) m_toolBar.StartFade(false);
  } else if (!m_toolBar.IsAlwaysShow() && IsWindowVisible(m_toolBar.GetHandle()) && !m_toolBar.IsFadingOut()) {
    m_toolBar.StartFade(true);
  }
}

bool cSlideShowWindow::OnSetCursor(cWindow*, std::uint32_t hit, std::uint32_t) {
  // Outside the client area false leaves the cursor to the default handling.
  if (hit != HTCLIENT) return false;
  LPCWSTR shape = IDC_ARROW;
  if (m_panning) shape = IDC_SIZEALL;
  else if (m_magnifier.active) shape = IDC_HAND;
  SetCursor(LoadCursorW(nullptr, shape));
  return true;
}

void cSlideShowWindow::RaiseToolWindows() {
  // Each window goes to the top in turn, so the tool bar, raised last, ends above the navigator.
  for (HWND window : {m_navigator.GetHandle(), m_toolBar.GetHandle()})
    if (window && IsWindowVisible(window))
      SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void cSlideShowWindow::OnSetFocus(cWindow* previous) {
  cMvPictureView::OnSetFocus(previous);
  RaiseToolWindows();
  if (HasPicture() && m_handle) {
    InvalidateView();
    InvalidateRect(m_handle, nullptr, FALSE);
  }
}

bool cSlideShowWindow::OnTimer(std::uint32_t id, Window::LParam lParam) {
  if (id == SlideShow::kStaticTimer) {
    m_player.Advance();
    return true;
  }
  if (id == SlideShow::kFadeTimer) {
    m_player.OnFadeTick();
    return true;
  }
  return cMvPictureView::OnTimer(id, lParam);
}

Window::LResult cSlideShowWindow::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == kLoopStartedMessage) {
    // The hook is tested again, because it may have been emptied between the posting and the
    // arrival of the message.
    if (ViewerHooks().loopStarted) ViewerHooks().loopStarted();
    return 0;
  }
  return cMvPictureView::WindowProc(message, wParam, lParam);
}

void cSlideShowWindow::ToggleNavigator() {
  HWND nav = m_navigator.GetHandle();
  if (!nav) return;
  if (IsWindowVisible(nav)) {
    ShowWindow(nav, SW_HIDE);
  } else {
    const cRect show = ScreenRectOf(m_handle);
    // Without a bar, an empty rectangle at the show's lower right corner stands in for it, so
    // PlaceNavigator still has something to work from.
    const cRect bar = m_toolBar.GetHandle() ? ScreenRectOf(m_toolBar.GetHandle()) : cRect(show.right, show.bottom,
                                                                                           show.right, show.bottom);
    const cRect size = ScreenRectOf(nav);
    const cRect at = SlideShow::PlaceNavigator(bar, cPoint{size.Width(), size.Height()}, show);
    SetWindowPos(nav, HWND_TOP, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  // The command can also come from a shortcut, so the check button is set from the navigator's
  // real visibility.
  if (m_toolBar.GetHandle())
    if (HWND check = GetDlgItem(m_toolBar.GetHandle(), cSlideShowToolBar::kThumbnail))
      if (auto* button = dynamic_cast<Window::cButton*>(cWindow::FromHandle(check)))
        button->SetCheck(IsWindowVisible(nav) ? 1 : 0);
}

void cSlideShowWindow::ShowOptions() {
  // Playback is not resumed after the dialog.
  Stop();
  // The bar is a window of its own, which the dialog would leave usable when it disables only its
  // owner.
  if (m_toolBar.GetHandle()) EnableWindow(m_toolBar.GetHandle(), FALSE);
  if (ViewerHooks().runOptions) ViewerHooks().runOptions(this, kOptionPage);
  if (m_toolBar.GetHandle()) EnableWindow(m_toolBar.GetHandle(), TRUE);
  InvalidateView();
}

// OnPaint and RenderRect both ask here, so the navigator's frame and the drawn picture agree while
// the magnifier is active.
Window::cPlacement cSlideShowWindow::CurrentPlacement() {
  return m_magnifier.active ? m_magnifier.placement : m_placement;
}

// Draws only the given part of the view, into a buffer that is kept until the view changes size.
// An empty view or a failed allocation draws nothing.
void cSlideShowWindow::RenderRect(const cRect& rect) {
  const cRect area = GetViewRect();
  if (area.Width() <= 0 || area.Height() <= 0) return;
  if (!m_buffer.pixels || m_buffer.width != area.Width() || m_buffer.height != area.Height())
    if (!m_buffer.Create32(area.Width(), area.Height())) return;
  const cProgramSettings& s = ViewerSettings();
  auto toBuffer = [&](const cRect& r) {
    // Moves view coordinates to the buffer's origin: with the area starting at 10, 20, a left edge
    // of 110 becomes 100.
    return cRect(r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top);
  };
  SlideShow::cFrameInput in;
  in.picture = HasPicture() ? &m_picture : nullptr;
  if (in.picture) in.display = toBuffer(Window::PlacementToClient(CurrentPlacement(), cRect(0, 0, m_picture.width, m_picture.height)));
  // The outgoing picture is drawn with the placement kept by the player, since the new picture may
  // have another size or zoom.
  const Painter::cPicture& outgoing = m_player.GetOutgoing();
  in.fading = m_player.IsFading();
  if (in.fading) {
    in.outgoing = &outgoing;
    in.outgoingDisplay =
        toBuffer(Window::PlacementToClient(m_player.GetOutgoingPlacement(), cRect(0, 0, outgoing.width, outgoing.height)));
    in.alpha = m_player.FadeAlpha();
  }
  in.paused = !m_player.IsPlaying();
  in.background = s.backgroundColor;
  in.softScale = s.softScale;
  in.gridSize = s.gridSize;
  in.checker1 = SkinColor(m_skin, Skin::CheckerColor1);
  in.checker2 = SkinColor(m_skin, Skin::CheckerColor2);
  SlideShow::RenderFrame(m_buffer, toBuffer(rect), in);
}

void cSlideShowWindow::FitZoom(bool keepAnchor) {
  // The base class goes first, so that the percentage read below belongs to the new fit.
  cMvPictureView::FitZoom(keepAnchor);
  if (m_navigator.GetHandle()) m_navigator.GetBox().SetPicture(HasPicture() ? &m_picture : nullptr);
  // The zoom box follows every refit (a step to a picture of another size, a turn),
  // but never rewrites a value while it is being typed.
  if (HWND box = m_toolBar.GetZoomBox().GetHandle(); box && GetFocus() != box) m_toolBar.ShowZoom(GetFitZoomPercent());
}

bool cSlideShowWindow::OnPaint() {
  if (HasPicture() && m_navigator.GetHandle()) {
    const cRect shown = SlideShow::ViewRectToPicture(CurrentPlacement(), GetViewRect(), m_picture.width, m_picture.height);
    // The thumbnail box is repainted only when the visible part has changed, not on every paint of
    // the show.
    if (shown != m_navigatorFrame) {
      m_navigatorFrame = shown;
      m_navigator.GetBox().SetShownRect(shown);
      if (m_navigator.GetBox().GetHandle()) InvalidateRect(m_navigator.GetBox().GetHandle(), nullptr, FALSE);
    }
  }
  return cMvPictureView::OnPaint();
}

// --- the player's window parts ---

void cSlideShowWindow::StartTimer(std::uint32_t id, std::uint32_t milliseconds) {
  // Without a callback the timer arrives as WM_TIMER and reaches OnTimer. Setting an id that is
  // already running restarts it with the new interval.
  if (m_handle) SetTimer(m_handle, id, milliseconds, nullptr);
}

void cSlideShowWindow::KillTimer(std::uint32_t id) {
  if (m_handle) ::KillTimer(m_handle, id);
}

// Milliseconds that wrap to 0 after about 49.7 days, so two times should be compared by their
// unsigned difference.
std::uint32_t cSlideShowWindow::Now() { return clock ? clock() : GetTickCount(); }

bool cSlideShowWindow::StepNext() { return ShowNeighbour(false); }

bool cSlideShowWindow::IsInputHeld() {
  // Input counts as held during a mouse capture by the show, while the magnifier is active, or
  // while a menu or dialog holds m_windowsUp.
  return (m_handle && GetCapture() == m_handle) || m_magnifier.active || m_windowsUp > 0;
}

void cSlideShowWindow::PlayStateChanged(bool playing) {
  if (m_toolBar.GetHandle()) m_toolBar.UpdatePlayButton(playing);
  // RenderRect passes the paused state into the frame, so a change of state needs a redraw.
  InvalidateView();
}

void cSlideShowWindow::RepaintView() {
  InvalidateView();
  // Forces the paint at once, without waiting for the message queue to run empty.
  if (m_handle) UpdateWindow(m_handle);
}

// Returns the path last shown, or startPath if the show could not start or has no current path.
Container::cWideString RunSlideShowWindow(const Container::cWideString& startPath) {
  Window::cWindow* owner = ViewerHooks().mainWindow ? ViewerHooks().mainWindow() : nullptr;
  cSlideShowWindow show;
  if (!show.CreateShow(startPath, owner)) {
    if (ViewerHooks().startFailed) ViewerHooks().startFailed(startPath, show.GetStartError());
    return startPath;
  }
  show.RunModalLoop();
  const Container::cWideString last = show.GetCurrentPath();
  const Container::cWideString edit = show.GetEditPath();
  // The handle is already null if the window was destroyed during the loop. Otherwise it must go
  // before show leaves scope, as its messages are handled by that object.
  if (show.GetHandle()) DestroyWindow(show.GetHandle());
  if (owner && owner->GetHandle()) SetForegroundWindow(owner->GetHandle());
  if (!edit.IsEmpty() && ViewerHooks().openDocument) ViewerHooks().openDocument(edit);
  return last.IsEmpty() ? startPath : last;
}
