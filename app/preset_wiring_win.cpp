// The preset set dialogs read the program through PresetHost(): the tool panel's tool
// and header page, the tool colours, the status bar and the library folders.
#include <windows.h>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/tool_panels.h"
#include "editor/tools/tool_registry.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/brush/brush_pages_win.h"
#include "presets/set_dialog_win.h"

cLibraryRoots ProgramLibraryRoots();

void InstallPresetHost(cMainFrame& frame) {
  cPresetHost& h = PresetHost();
  h.currentTool = [&frame] { return frame.GetCurrentToolId(); };
  h.attributePage = []() -> std::int32_t {
    cToolAttrBar* bar = GetToolAttrBar();
    if (!bar) return -1;
    cAttrCategoryPanel& header = bar->GetToolPanel().GetHeader();
    if (!header.GetHandle() || !IsWindowVisible(header.GetHandle())) return -1;
    return header.GetCurrentPage();
  };
  h.foregroundColor = [] { return ToolColors().color[0]; };
  h.backgroundColor = [] { return ToolColors().color[1]; };
  h.mainWindow = [&frame]() -> Window::cWindow* { return &frame; };
  h.renderStrokePreview = [] { RenderStrokePreviewNow(); };
  h.statusText = [&frame](const Container::cWideString& text) { frame.SetStatusText(text.c_str()); };
  h.lastSaveCopyPath = []() -> Container::cWideString {
    cMvApp* app = GetMvApp();
    return app ? Container::cWideString(app->GetSettings().save.lastSaveACopyFilePath.c_str()) : Container::cWideString();
  };
  h.roots = [] { return ProgramLibraryRoots(); };
  cToolPanelHooks& t = ToolPanelHooks();
  // The gradation presets take the two tool colours.
  t.setGradationStopColors = [] {
    cToolAttrBar* bar = GetToolAttrBar();
    if (cLibraryDialogEx* library = bar ? bar->GetToolPanel().GetLibrary() : nullptr)
      library->gradation.SetStopColors(ToolColors().color[0], ToolColors().color[1]);
  };
}
