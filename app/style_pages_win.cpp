/*
 * Connects the dropper, gradation fill, flood fill and layer-style pages to the main frame and its
 * tools. For the first three a maker is registered, which builds the page when run and keeps its
 * address in a file-level pointer. Hooks the pages call reach the frame through a captured
 * reference, so the frame has to outlive them. Callbacks towards the pages go through those
 * pointers and do nothing while the page has no window.
 */
#include <windows.h>

#include "app/style_pages.h"

#include <memory>

#include "app/mainframe/main_frame.h"
#include "editor/tools/fill_tools.h"
#include "panels/colour/dropper_page.h"
#include "panels/gradation/gradation_panel.h"
#include "panels/styles/style_pages.h"
#include "panels/tool/fill_pages.h"
#include "panels/tool/tool_page_registry.h"
#include "panels/tool/tool_panel.h"
#include "resources/resource_ids.h"

namespace {

// These do not own the pages: the unique_ptr a maker returns does. Each is null until its maker
// has run, so each use tests it first.
cGradationFillToolDialog* g_gradationPage = nullptr;
cFloodFillToolDialog* g_floodFillPage = nullptr;
cDropperToolDialog* g_dropperPage = nullptr;

// The dropper page's reach into the frame: the picked colours, the colour pages, the
// gradation fill tool and the tool switch.
void InstallDropperPage(cMainFrame& frame) {
  RegisterToolPageMaker(kPageDropper, [](cToolPanel&) {
    auto page = std::make_unique<cDropperToolDialog>();
    // Taken before the move below, which leaves page empty.
    g_dropperPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  cDropperPageHooks& hooks = DropperPageHooks();
  hooks.pickedColors = [&frame] { return frame.GetPickedColors(); };
  hooks.pushPickedColor = [&frame](std::uint32_t argb) { frame.PushRecentPickedColor(argb); };
  // The panel's handler is looked up at call time, so one installed later is still found; with
  // none the preview is skipped.
  hooks.previewColor = [](std::uint32_t argb) {
    if (cMainFrame::ToolPanels().regionPreviewColor) cMainFrame::ToolPanels().regionPreviewColor(argb);
  };
  hooks.colorPageColor = [](std::uint32_t& argb) {
    // Without a handler the answer is false and argb keeps the caller's value.
    return cMainFrame::ToolPanels().colorPageColor && cMainFrame::ToolPanels().colorPageColor(argb);
  };
  hooks.currentTool = [&frame] { return frame.GetCurrentToolId(); };
  hooks.gradationFill = [&frame]() -> Painter::cGradationFill* {
    auto* tool = dynamic_cast<cGradationFillTool*>(frame.GetTool(ToolKind::GradationFill));
    // Points into the tool itself, so a change made through it changes the tool's own fill; null
    // when no gradation fill tool is in place.
    return tool ? &tool->m_fill : nullptr;
  };
  hooks.showGradationFill = [](Painter::cGradationFill& fill) {
    if (g_gradationPage && g_gradationPage->GetHandle()) g_gradationPage->SetFill(&fill);
  };
  hooks.refreshToolColor = [&frame] { frame.RefreshToolColor(); };
  hooks.selectTool = [&frame](std::int32_t id) { frame.SelectTool(id, false); };
  cMainFrame::ToolPanels().pickedColorChips = [] {
    if (g_dropperPage && g_dropperPage->GetHandle()) g_dropperPage->RefreshChips();
  };
}

}  // namespace

void InstallStylePages(cMainFrame& frame) {
  RegisterStylePages();
  InstallDropperPage(frame);
  // Fetched from the frame on each call, so a replaced tool is picked up; one of another class
  // gives null.
  FillPageHooks().floodFillTool = [&frame] { return dynamic_cast<cFloodFillTool*>(frame.GetTool(ToolKind::FloodFill)); };
  FillPageHooks().gradationFillTool = [&frame] {
    return dynamic_cast<cGradationFillTool*>(frame.GetTool(ToolKind::GradationFill));
  };
  RegisterToolPageMaker(kPageGradationFill, [](cToolPanel&) {
    auto page = std::make_unique<cGradationFillToolDialog>();
    g_gradationPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  RegisterToolPageMaker(kPageFloodFill, [](cToolPanel& panel) {
    // This page is built with the panel it is made for, which the other two makers ignore.
    auto page = std::make_unique<cFloodFillToolDialog>(&panel);
    g_floodFillPage = page.get();
    return std::unique_ptr<cToolPage>(std::move(page));
  });
  ToolPanelHooks().applyStyleChange = [&frame](const cStyleChange& change, const void* sender) {
    frame.ApplyStyleChangeToSelection(change, sender);
  };
  ToolPanelHooks().refreshNavigator = [&frame] {
    if (cMainFrame::DocumentPanels().composite) cMainFrame::DocumentPanels().composite(frame.GetActiveDocument());
  };
  cToolPanels& panels = cMainFrame::ToolPanels();
  panels.floodFillColor = [](std::uint32_t colour) {
    if (g_floodFillPage && g_floodFillPage->GetHandle()) g_floodFillPage->SetColor(colour);
  };
  panels.gradationToolColors = [](const cToolColors& colors) {
    if (g_gradationPage && g_gradationPage->GetHandle()) g_gradationPage->ApplyToolColors(colors);
  };
  panels.gradationStopColor = [](std::uint32_t colour) {
    if (g_gradationPage && g_gradationPage->GetHandle()) g_gradationPage->SetStopColor(colour);
  };
  panels.gradationBoxColor = [](std::uint32_t& colour) {
    // The colour box is what gets read, so its window is tested rather than the page's. On false,
    // colour stays as the caller passed it.
    if (!g_gradationPage || !g_gradationPage->color.box.GetHandle()) return false;
    colour = g_gradationPage->color.box.color;
    return true;
  };
  // Here too the handler is looked up when called, so a colour panel that installs its own later
  // still receives the stop's colour.
  GradationPanelHooks().showStopColor = [](std::uint32_t colour) {
    if (cMainFrame::ToolPanels().setColorPanelColor) cMainFrame::ToolPanels().setColorPanelColor(colour);
  };
}
