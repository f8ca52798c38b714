#include <windows.h>

#include "app/slide_show_wiring.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "browser/viewer/picture_view.h"
#include "browser/viewer/slide_show.h"
#include "browser/viewer/viewer_hooks.h"
#include "dialogs/option_dialog.h"
#include "editor/view/view_frame.h"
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
  cMvApp::Seams().runSlideShow = RunSlideShow;
  ViewFrameHooks().runSlideShow = RunSlideShow;
}

void DumpSlideShow(Container::cWideString& log) {
  // Only scripts that started a show see these lines.
  static bool seen = false;
  seen = seen || RunningSlideShow() != nullptr;
  if (!seen) return;
  Container::cWideString line;
  if (cSlideShowWindow* show = RunningSlideShow()) {
    const cFolderFileList& list = show->GetFileList();
    line.Format(u"slideshow %s index %d count %d playing %d toolbar-alpha %d\r\n", show->GetCurrentPath().c_str(),
                int(list.position), int(list.paths.size()), show->GetPlayer().IsPlaying() ? 1 : 0,
                int(show->GetToolBar().GetAlpha()));
  } else {
    line.Assign(u"slideshow none\r\n");
  }
  log.Append(line);
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  HWND focus = GetFocus();
  const bool focused = main && focus && (focus == main || IsChild(main, focus));
  line.Format(u"main enabled %d focused %d\r\n", main && IsWindowEnabled(main) ? 1 : 0, focused ? 1 : 0);
  log.Append(line);
}

void SetSlideShowScript(std::function<bool()> runRemainingSteps) {
  if (!runRemainingSteps) {
    ViewerHooks().loopStarted = nullptr;
    return;
  }
  ViewerHooks().loopStarted = [run = std::move(runRemainingSteps)] {
    if (!run()) return;
    // Never left running once the script is done.
    if (cSlideShowWindow* show = RunningSlideShow())
      if (!show->IsEnding()) show->Exit();
  };
}

bool IsSlideShowEnding() {
  cSlideShowWindow* show = RunningSlideShow();
  return show && show->IsEnding();
}

bool IsSlideShowRunning() { return RunningSlideShow() != nullptr; }
