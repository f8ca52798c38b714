// The region, crop, frame and ruler pages reach the program's tools and documents.
#include <windows.h>

#include "app/option_pages.h"

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/tools/crop_tool.h"
#include "editor/tools/region_tool.h"
#include "editor/tools/tool_registry.h"
#include "panels/tool/crop_page.h"
#include "panels/tool/frame_ruler_pages.h"
#include "editor/tools/measure_tool.h"
#include "editor/tools/style_tool.h"
#include "panels/tool/option_pages.h"
#include "panels/tool/region_pages.h"
#include "panels/tool/tool_attr_bar.h"
#include "app/tool_panels.h"

namespace {

// Finds a page by its row in the tool bar's panel, and gives null while there is no bar. The
// callers' dynamic_cast passes null through, so one test covers both cases.
cToolPage* Page(std::int32_t row) {
  cToolAttrBar* bar = GetToolAttrBar();
  return bar ? bar->GetToolPanel().GetPage(row) : nullptr;
}

}  // namespace

// Registers the pages, then fills hook records in both directions: page hooks look up tools, and
// tool hooks look up pages. The lookups happen when a hook runs, not here, so tools and pages may
// be made later. The frame is held by reference and must outlive the hooks.
void InstallOptionPages(cMainFrame& frame) {
  RegisterRegionPages();
  RegisterCropPage();
  RegisterFrameAndRulerPages();
  cOptionPageHooks& h = OptionPageHooks();
  // The cast gives null when the frame has no such tool, so callers must expect null.
  h.regionTool = [&frame] { return dynamic_cast<cRegionTool*>(frame.GetTool(ToolKind::Region)); };
  h.cropTool = [&frame] { return dynamic_cast<cCropTool*>(frame.GetTool(ToolKind::Crop)); };
  h.styleTool = [] { return FindStyleTool(); };
  h.measureTool = [] { return FindMeasureTool(); };
  h.createDocumentFromScene = [](cMvDoc& document, const cRect& rect) {
    // Without an application object the request is dropped.
    if (cMvApp* app = GetMvApp()) app->CreateDocumentFromScene(document, &rect);
  };
  cRegionToolHooks& region = RegionToolHooks();
  region.setSelectionMode = [](std::int32_t mode) {
    if (auto* page = dynamic_cast<cRegionToolDialog*>(Page(kPageRegion))) page->SetSelectionMode(mode);
  };
  region.updateSelectionButtons = [] {
    if (auto* page = dynamic_cast<cRegionToolDialog*>(Page(kPageRegion))) page->UpdateSelectionButtons();
  };
  cCropToolHooks& crop = CropToolHooks();
  // The rectangle passed in is not used, since the page's UpdateValues takes no argument. The
  // handle test skips a page object that has no window.
  crop.updateValues = [](const cRect&) {
    if (cCropToolPanel* page = GetCropPage(); page && page->GetHandle()) page->UpdateValues();
  };
  crop.applyCrop = [](cCropTool&) {
    if (cCropToolPanel* page = GetCropPage(); page && page->GetHandle()) page->ApplyCrop();
  };
  // Leaving the crop tool empties the page's number boxes.
  cMainFrame::ToolPanels().cropReset = [] {
    if (cCropToolPanel* page = GetCropPage(); page && page->GetHandle()) page->ResetValues();
  };
  cMeasureToolHooks& measure = MeasureToolHooks();
  measure.updateRulerValues = [](const cRulerValues&) {
    if (cRulerToolDialog* page = GetRulerPage(); page && page->GetHandle()) page->UpdateValues();
  };
  measure.resetRulerPage = [] {
    if (cRulerToolDialog* page = GetRulerPage(); page && page->GetHandle()) page->Reset();
  };
  cStyleToolHooks& style = StyleToolHooks();
  style.setRanges = [](cPoint size) {
    if (cFrameToolPanel* page = GetFramePage(); page && page->GetHandle()) page->SetRanges(size);
  };
  style.updateValues = [](const cFrameInsets& insets) {
    if (cFrameToolPanel* page = GetFramePage(); page && page->GetHandle()) page->UpdateValues(insets);
  };
  style.makeFrame = [](cStyleTool&) {
    if (cFrameToolPanel* page = GetFramePage(); page && page->GetHandle()) page->MakeFrame();
  };
  style.updateFromSettings = [] {
    if (cFrameToolPanel* page = GetFramePage(); page && page->GetHandle()) page->UpdateFromSettings();
  };
  // False means there is no page window and leaves both outputs untouched. One ReadChoice call
  // supplies both values, so crop and padding come from the same reading of the page.
  style.pageInsets = [](cFrameInsets& crop, cFrameInsets& padding) {
    cFrameToolPanel* page = GetFramePage();
    if (!page || !page->GetHandle()) return false;
    const FramePage::cChoice choice = page->ReadChoice();
    crop = choice.crop;
    padding = choice.padding;
    return true;
  };
}
