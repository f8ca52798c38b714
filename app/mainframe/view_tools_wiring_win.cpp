// The program's side of the hand, zoom, browse, measure and style tools: the
// frame's colour tip, colours and tool switch, the viewer menu and the working
// frame document.
#include <windows.h>

#include "app/app_documents.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/program_tools.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/style_tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/view_tools.h"
#include "panels/colour/dropper_page.h"

namespace {

// The colour tip beside the dropper: a layered pop-up of the main window that never
// takes the activation, made once from its template.
cColorTipEx* ColorTip(bool make) {
  // Passing make as false only looks the tip up, so callers that hide or query it do not create a
  // window. Null comes back when there is no tip, or no main window to put one over.
  static cColorTipEx* tip = nullptr;
  // The static pointer can outlast the window. A tip without a handle is forgotten here, so a
  // later call can make a new one.
  if (tip && !tip->GetHandle()) tip = nullptr;
  if (!tip && make && g_mainFrame && g_mainFrame->GetHandle()) {
    auto* made = new cColorTipEx;
    // The new object is kept only if its window was created; otherwise it is deleted and the next
    // call tries again.
    if (made->CreateTip(g_mainFrame))
      tip = made;
    else
      delete made;
  }
  return tip;
}

// For the background the slot is switched to 1 just for the call and then restored, so picking a
// background colour leaves the chosen slot as it was. For the foreground the slot stays as it
// stands.
void SetColor(std::uint32_t argb, bool background) {
  if (!g_mainFrame) return;
  cToolColors& colors = ToolColors();
  const std::int32_t slot = colors.slot;
  if (background) colors.slot = 1;
  g_mainFrame->SetCurrentColor(argb, true, nullptr, false, false);
  colors.slot = slot;
}

// At most one working document is made: an existing temporary frame is returned as it is, and size
// counts only when a new one has to be created.
cMvDoc* OpenFrameDocument(cPoint size) {
  cMvApp* app = GetMvApp();
  if (!app) return nullptr;
  cAppDocuments& documents = app->GetDocuments();
  for (std::size_t i = 0; i < documents.GetCount(); ++i)
    if (documents.GetDocument(i)->IsTempFrame()) return documents.GetDocument(i);
  cMvDoc* document = documents.CreateEmptyDocument(size);
  if (!document) return nullptr;
  // The mark and the title are set before the editing frame opens, so the hook already finds them
  // on the document.
  document->SetTempFrame(true);
  document->SetTitle(kTempFrameName);
  // Without a hook, or when the frame does not open, the document is closed again so that none
  // stays in the list without a window.
  if (!documents.Hooks().openEditingFrame || !documents.Hooks().openEditingFrame(*document)) {
    documents.CloseDocument(document);
    return nullptr;
  }
  return document;
}

}  // namespace

void WireViewAndMeasureTools() {
  InstallViewTools();
  InstallMeasureTool();
  InstallStyleTool();

  // The hooks look up the main frame and the panels' functions each time they run, so they can be
  // wired before the frame exists.
  cViewToolHooks& view = ViewToolHooks();
  view.postCommand = [](std::int32_t command) {
    // Posted rather than sent, so the command runs after the tool has finished handling its
    // current message.
    if (g_mainFrame && g_mainFrame->GetHandle()) PostMessageW(g_mainFrame->GetHandle(), WM_COMMAND, WPARAM(command), 0);
  };
  view.showViewerMenu = [](cPoint at) { GetToolHost().ShowContextMenu({cToolMenuChoice::Whole, 9, 0}, at); };

  cMeasureToolHooks& measure = MeasureToolHooks();
  measure.setPreviewColor = [](std::uint32_t argb) {
    if (cMainFrame::ToolPanels().regionPreviewColor) cMainFrame::ToolPanels().regionPreviewColor(argb);
  };
  measure.setGradationStopColor = [](std::uint32_t argb) {
    if (cMainFrame::ToolPanels().gradationStopColor) cMainFrame::ToolPanels().gradationStopColor(argb);
  };
  measure.refreshPreview = [] {
    if (cMainFrame::ToolPanels().previewRefresh) cMainFrame::ToolPanels().previewRefresh();
  };
  measure.pushRecentPickedColor = [](std::uint32_t argb) {
    if (g_mainFrame) g_mainFrame->PushRecentPickedColor(argb);
  };
  measure.setCurrentColor = SetColor;
  measure.selectTool = [](std::int32_t id) {
    if (g_mainFrame) g_mainFrame->SelectTool(id, false);
  };
  measure.showColorTip = [](bool show) {
    // The flag also serves as make, so hiding a tip that was never made does not create one.
    if (cColorTipEx* tip = ColorTip(show))
      SetWindowPos(tip->GetHandle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  };
  measure.colorTipVisible = [] {
    cColorTipEx* tip = ColorTip(false);
    return tip && IsWindowVisible(tip->GetHandle()) != FALSE;
  };
  measure.moveColorTip = [](cPoint screen) {
    // May create the tip before it is shown. It takes screen coordinates and leaves size, stacking
    // order and activation alone.
    if (cColorTipEx* tip = ColorTip(true))
      SetWindowPos(tip->GetHandle(), nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  measure.setColorTipColor = [](std::uint32_t argb) {
    if (cColorTipEx* tip = ColorTip(true)) tip->SetColor(argb);
  };

  cStyleToolHooks& style = StyleToolHooks();
  style.openFrameDocument = OpenFrameDocument;
  style.setFrameCaption = [](cMvDoc& document, const char16_t* caption) {
    if (cMvDocHost* host = GetDocHost()) host->SetDocumentFrameTitles(document, caption);
  };
}
