// The picture viewer in the program: the main frame's maker of the view frame,
// its document and its opening of a file, and what the frame asks of the bars,
// the tools, the status readouts and the application.
#include <windows.h>

#include <utility>

#include "app/view_frame_wiring.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "editor/view/scene_view.h"
#include "editor/view/view_frame.h"
#include "panels/tool/tool_attr_bar.h"
#include "resources/resource_ids.h"

// The ViewFrameHooks callbacks look up the main frame, the application and the bar at each call,
// so they can be set before any of those exist, and they do nothing or give a neutral answer while
// one is absent.
void InstallViewFrame() {
  cMainFrame::cFrameFactories& f = cMainFrame::FrameFactories();
  f.view = []() -> Window::cMDIChildFrame* {
    // Both window classes must be registered before a frame is made; if either call gives 0, the
    // caller gets null.
    if (cMvSceneView::RegisterClass() == 0 || cViewFrame::RegisterClass() == 0) return nullptr;
    return new cViewFrame;
  };
  // The capture copies the earlier hook before the assignment replaces it. View frames are
  // answered here, other frames by that hook, or with null if there was none.
  f.frameDocument = [previous = f.frameDocument](Window::cMDIChildFrame& frame) -> cMvDoc* {
    if (auto* view = dynamic_cast<cViewFrame*>(&frame)) return &view->GetDocument();
    return previous ? previous(frame) : nullptr;
  };
  f.openInViewFrame = [](Window::cMDIChildFrame& frame, const Container::cWideString& path) {
    auto* view = dynamic_cast<cViewFrame*>(&frame);
    return view && view->OpenFile(path);
  };

  cViewFrameHooks& h = ViewFrameHooks();
  // Turning active sets page kind 1 and the 0x40 style bit; turning inactive clears just that bit
  // and leaves the page kind as it is. The hierarchy mode is set even without a bar.
  h.barsForViewFrame = [](bool active) {
    if (active && cMainFrame::DocumentPanels().hierarchyMode) cMainFrame::DocumentPanels().hierarchyMode(1);
    cToolAttrBar* bar = GetToolAttrBar();
    if (!bar || !bar->GetHandle()) return;
    if (active) bar->SetPageKind(1);
    const LONG_PTR style = GetWindowLongPtrW(bar->GetHandle(), GWL_STYLE);
    SetWindowLongPtrW(bar->GetHandle(), GWL_STYLE, active ? (style | 0x40) : (style & ~LONG_PTR(0x40)));
  };
  h.statusMode = [](std::int32_t mode) {
    if (cMainFrame::ToolPanels().statusMode) cMainFrame::ToolPanels().statusMode(mode);
  };
  h.currentToolId = [] { return g_mainFrame ? g_mainFrame->GetCurrentToolId() : -1; };
  h.selectTool = [](std::int32_t id) {
    // Negative ids, such as the -1 that currentToolId gives without a main frame, and the tool
    // already current are ignored.
    if (g_mainFrame && id >= 0 && id != g_mainFrame->GetCurrentToolId()) g_mainFrame->SelectTool(id);
  };
  h.openForEditing = [](const Container::cWideString& path) {
    if (cMvApp* app = GetMvApp()) app->OpenDocument(path);
  };
  h.toggleToolAttributeBar = [] {
    cToolAttrBar* bar = GetToolAttrBar();
    if (!bar || !bar->GetHandle() || !g_mainFrame) return;
    // Set before the visibility is flipped, so the bar already has kind 1 when it appears.
    bar->SetPageKind(1);
    g_mainFrame->SetBarVisible(bar, !IsWindowVisible(bar->GetHandle()));
  };
  h.toolAttributeBarVisible = [] {
    cToolAttrBar* bar = GetToolAttrBar();
    return bar && bar->GetHandle() && IsWindowVisible(bar->GetHandle());
  };
  h.clearCopiedObjects = [] {
    if (cMvApp* app = GetMvApp())
      if (cCopiedStyle* copied = app->GetCopiedStyle()) copied->Clear();
  };
  h.mainWindow = []() -> Window::cWindow* { return g_mainFrame; };
}

namespace {
// Stays -1 until an opening is noted, then holds 1 or 0 for the latest one.
int g_lastViewOpen = -1;
}

void NoteViewOpen(bool opened) { g_lastViewOpen = opened ? 1 : 0; }

void DumpViewFrame(Container::cWideString& log) {
  if (!g_mainFrame) return;
  auto* frame = dynamic_cast<cViewFrame*>(g_mainFrame->GetSingleFrame(ChildKind::View));
  Container::cWideString line;
  if (!frame) {
    line.Format(u"viewframe none opened %d\r\n", g_lastViewOpen);
    log.Append(line);
    return;
  }
  cMvDoc& doc = frame->GetDocument();
  const std::u16string path(doc.GetPath().c_str());
  // Accepts both separators: C:\pics/a.png gives a.png, and a path without any is used whole.
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const cFolderFileList& list = doc.GetFolderFiles();
  const cMvActionManager& history = doc.GetHistory();
  HWND client = g_mainFrame->GetClient().GetHandle();
  // The MDI client knows which child is active; the view frame counts as active only if it is that
  // child.
  const bool active = client && HWND(SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) == frame->GetHandle();
  line.Format(u"viewframe file [%s] size %d %d objects %d place %d of %d undo %d redo %d active %d opened %d "
              u"remembered %d step-us %d first [%s]",
              name.c_str(), int(doc.GetScene().width), int(doc.GetScene().height),
              int(doc.GetScene().root.children.size()), int(list.position), int(list.paths.size()),
              int(history.GetUndoCount()), int(history.GetRedoCount()), active ? 1 : 0, g_lastViewOpen,
              int(frame->GetRememberedTool()), int(frame->GetLastStepMs() * 1000.0),
              doc.GetScene().root.children.empty() ? u"" : doc.GetScene().root.children.front()->name.c_str());
  // Of 3 undo entries, index 2 is the newest. The check keeps an empty history from being asked
  // for an index below 0.
  if (history.GetUndoCount() > 0) {
    line.Append(u" newest ");
    line.Append(history.GetUndoAction(history.GetUndoCount() - 1).GetName());
  }
  line.Append(u"\r\n");
  log.Append(line);
  // What the document panels' hooks took since the last dump.
  int us[kClockCount];
  // Reads and zeroes each clock in one step, so the next dump doesn't count this time again. The
  // early returns above leave the sums to grow.
  for (int i = 0; i < kClockCount; ++i) us[i] = int(std::exchange(PanelHookMicros(PanelHookClock(i)), 0));
  line.Format(u"viewpanels-us tool %d filtericons %d toolpages %d layers %d composite %d information %d "
              u"bind %d\r\n",
              us[kClockTool], us[kClockFilterIcons], us[kClockToolPages], us[kClockLayers], us[kClockComposite],
              us[kClockInformation], us[kClockBind]);
  log.Append(line);
}
