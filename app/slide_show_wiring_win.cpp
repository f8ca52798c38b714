/*
 * Connects the slide-show viewer to the program and reports on a running show to the test build's
 * log. InstallSlideShow registers the viewer's window classes, fills its hooks and hands
 * RunSlideShow to the application and the view frame as their way to start a show. The hooks look
 * up the application and the main frame when called, so either may still be missing at
 * installation. The dump and script functions work through RunningSlideShow, which is null while
 * no show is up; the script itself runs from the viewer's loopStarted hook.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "app/slide_show_wiring.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "browser/viewer/picture_view.h"
#include "browser/viewer/slide_show.h"
#include "browser/viewer/viewer_hooks.h"
#include "dialogs/option_dialog.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "editor/view/view_frame.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/toolkit_utilities.h"

Container::cWideString RunSlideShow(const Container::cWideString& startPath) {
  return RunSlideShowWindow(startPath);
}

void InstallSlideShow() {
  cMvPictureView::RegisterClass();
  cSlideShowWindow::RegisterClass();
  cViewerHooks& h = ViewerHooks();
  h.settings = []() -> cProgramSettings* {
    cMvApp* app = GetMvApp();
    return app ? &app->GetSettings() : nullptr;
  };
  h.icons = []() -> Window::cIconInfoSet* { return g_mainFrame ? &g_mainFrame->GetIcons() : nullptr; };
  h.mainWindow = []() -> Window::cWindow* { return g_mainFrame; };
  h.setWallpaper = [](const char16_t* path, std::int32_t style) { return Window::SetDesktopWallpaper(path, style); };
  h.openDocument = [](const Container::cWideString& path) {
    if (cMvApp* app = GetMvApp()) app->OpenDocument(path);
  };
  h.runOptions = [](Window::cWindow* owner, std::int32_t page) { return RunOptionDialog(owner, page); };
  // A damaged start file gets the viewer's message: which file, and why.
  h.startFailed = [](const Container::cWideString& path, PictureFile::PictureError why) {
    // Stays silent for an empty path, one whose attributes cannot be read and a folder, so the
    // message appears only for an existing file that failed to open.
    const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(AsWchar(path.c_str()));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    const Container::cWideString reason = PictureOpenFailure(why);
    const Container::cWideString text = OpenFailureMessage(path.c_str(), reason);
    cMvApp* app = GetMvApp();
    MessageBoxW(g_mainFrame ? g_mainFrame->GetHandle() : nullptr, AsWchar(text.c_str()),
                AsWchar(app ? app->GetProductKeyName().c_str() : u""), MB_OK | MB_ICONWARNING);
  };
  cMvApp::Seams().runSlideShow = RunSlideShow;
  ViewFrameHooks().runSlideShow = RunSlideShow;
}

namespace {

// Each button of the tool bar as it paints itself: its id, how many of its pixels are
// coloured (an icon's; a text on a grey face has none) and its tip.
void DumpSlideShowToolBar(cSlideShowToolBar& bar, Container::cWideString& log) {
  HWND tip = bar.GetToolTip().GetHandle();
  for (HWND child = bar.GetHandle() ? GetWindow(bar.GetHandle(), GW_CHILD) : nullptr; child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (lstrcmpiW(name, L"Button") != 0) continue;
    RECT client = {};
    GetClientRect(child, &client);
    const int w = client.right, h = client.bottom;
    int coloured = 0;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // A button with an empty client area gets no bitmap and is logged with a count of 0.
    HBITMAP dib = w > 0 && h > 0 ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (dib && bits) {
      HGDIOBJ old = SelectObject(dc, dib);
      // What the button put on its window, read back as the screen shows it.
      RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      HDC own = GetDC(child);
      BitBlt(dc, 0, 0, w, h, own, 0, 0, SRCCOPY);
      ReleaseDC(child, own);
      // GDI may batch its drawing, so the copy has to be finished before the bits are read
      // directly.
      GdiFlush();
      // Rows of 32-bit pixels need no padding, so the bitmap is one run of w * h values.
      for (int i = 0; i < w * h; ++i) {
        const std::uint32_t p = static_cast<const std::uint32_t*>(bits)[i];
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        // The spread between the strongest and weakest channel tells colour from grey: 200, 180,
        // 120 spreads 80 and counts, while 128, 128, 128 spreads 0 and does not. A spread of
        // exactly 60 is still grey.
        if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++coloured;
      }
      // The bitmap must leave the device context before DeleteObject can free it.
      SelectObject(dc, old);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    wchar_t text[256] = {};
    if (tip) {
      TTTOOLINFOW tool = {};
      tool.cbSize = sizeof(tool);
      // The tool is named by window and id, here both the button's own handle; text stays empty
      // when the bar has no tip window.
      tool.hwnd = child;
      tool.uId = reinterpret_cast<UINT_PTR>(child);
      tool.lpszText = text;
      SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    }
    Container::cWideString line;
    line.Format(u"toolbar-button %d coloured %d tip [%s]\r\n", GetDlgCtrlID(child), coloured,
                reinterpret_cast<const char16_t*>(text));
    log.Append(line);
  }
}

}  // namespace

void DumpSlideShow(Container::cWideString& log) {
  // Only scripts that started a show see these lines.
  static bool seen = false;
  // Static, so once a show has been seen, later dumps go on to report that none is running.
  seen = seen || RunningSlideShow() != nullptr;
  if (!seen) return;
  Container::cWideString line;
  if (cSlideShowWindow* show = RunningSlideShow()) {
    const cFolderFileList& list = show->GetFileList();
    line.Format(u"slideshow %s index %d count %d playing %d toolbar-alpha %d\r\n", show->GetCurrentPath().c_str(),
                int(list.position), int(list.paths.size()), show->GetPlayer().IsPlaying() ? 1 : 0,
                int(show->GetToolBar().GetAlpha()));
    log.Append(line);
    DumpSlideShowToolBar(show->GetToolBar(), log);
  } else {
    line.Assign(u"slideshow none\r\n");
    log.Append(line);
  }
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  HWND focus = GetFocus();
  // Focus in a child of the main window counts too. GetFocus knows only this thread's focus, so
  // the answer is 0 while another program has it.
  const bool focused = main && focus && (focus == main || IsChild(main, focus));
  line.Format(u"main enabled %d focused %d\r\n", main && IsWindowEnabled(main) ? 1 : 0, focused ? 1 : 0);
  log.Append(line);
}

void SetSlideShowScript(std::function<bool()> runRemainingSteps) {
  // An empty function clears the hook; if it were stored, calling run() would throw when the next
  // show's loop starts.
  if (!runRemainingSteps) {
    ViewerHooks().loopStarted = nullptr;
    return;
  }
  ViewerHooks().loopStarted = [run = std::move(runRemainingSteps)] {
    // The steps may have ended the show themselves, so it is looked up only after they ran, and
    // Exit is skipped when it is gone or already ending.
    if (!run()) return;
    // Never left running once the script is done.
    if (cSlideShowWindow* show = RunningSlideShow())
      if (!show->IsEnding()) show->Exit();
  };
}

// False both when no show is up and when one is still playing on; IsSlideShowRunning tells the two
// apart.
bool IsSlideShowEnding() {
  cSlideShowWindow* show = RunningSlideShow();
  return show && show->IsEnding();
}

bool IsSlideShowRunning() { return RunningSlideShow() != nullptr; }
