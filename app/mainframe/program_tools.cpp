#include "app/mainframe/program_tools.h"

#include "app/mainframe/core/tool_switch.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "app/paint_tools_win.h"
#include "app/tool_panels.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/fill_tools.h"
#include "editor/tools/filter_tool.h"
#include "editor/tools/path_tool.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/text_tool.h"
#include "editor/tools/tool_registry.h"
#include "editor/tools/transform_tool.h"
#include "panels/tool/tool_attr_bar.h"
#include "settings/settings_file.h"

namespace {

// The text tool's font is the settings' "Text"/"Font" values: read when the tool is
// made, written back before every save once read.
bool g_textFontRead = false;

void InstallProgramTextTool() {
  InstallTextTool();
  const cToolMaker* made = FindToolMaker(ToolKind::Text);
  cToolMaker maker = made ? *made : cToolMaker();
  RegisterToolMaker(ToolKind::Text, [maker]() -> std::unique_ptr<cTool> {
    std::unique_ptr<cTool> tool = maker ? maker() : nullptr;
    if (cMvApp* app = GetMvApp()) {
      ReadTextToolSettings(app->GetSettingsStore().GetKeptTools().GetRoot(), TextToolStyle().font);
      g_textFontRead = true;
    }
    return tool;
  });
  auto previous = cMvApp::Seams().saveToolSettings;
  cMvApp::Seams().saveToolSettings = [previous](cSettingsStore& store) {
    if (previous) previous(store);
    if (g_textFontRead) WriteTextToolSettings(store.GetKeptToolsForUpdate().GetRoot(), TextToolStyle().font);
  };
  // The option panel's colour page and the palette show the font colour, and it becomes
  // the foreground: what the palette shows is what the brush paints next.
  TextToolHooks().showFontColor = [](std::uint32_t argb) {
    if (g_mainFrame) g_mainFrame->GetToolSwitch().TakeTextColor(argb);
  };
}

}  // namespace

void InstallProgramTools() {
  // One line per tool family, e.g. InstallPaintTools();
  InstallPaintTools();
  InstallRegionTool();
  InstallFillTools();
  InstallSelectTools();
  InstallCropTools();
  RegionToolHooks().updateToolPanel = [] {
    if (cToolAttrBar* bar = GetToolAttrBar()) bar->GetToolPanel().UpdateForTool(false);
  };
  // The crop shade's colour and opacity are read from the settings at each use.
  CropToolHooks().shadeColor = [] { return GetMvApp() ? GetMvApp()->GetSettings().cropColor : 0xFF808080u; };
  CropToolHooks().shadeOpacity = [] { return GetMvApp() ? GetMvApp()->GetSettings().cropOpacity : std::uint8_t(200); };
  InstallTransformTool();
  InstallPathTool();
  InstallFilterTool();
  WireViewAndMeasureTools();
  InstallProgramTextTool();
}
