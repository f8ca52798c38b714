/*
 * Fills the callback tables that connect the shape, font and paragraph pages with the main frame
 * and its tools, in both directions. Page code calls the ShapePageHooks entries to reach a tool,
 * apply a change or hand back the focus. The panel and text tool entries run the other way and
 * update what the pages show; they wrap whatever was installed before, so the order of
 * installation decides what they chain to. The frame is captured by reference and has to outlive
 * the hooks.
 */
#include <windows.h>

#include "app/shape_pages.h"

#include <shellapi.h>

#include "app/mainframe/core/tool_switch.h"
#include "app/mainframe/main_frame.h"
#include "app/tool_panels.h"
#include "editor/tools/paint_tools.h"
#include "editor/tools/select_tool.h"
#include "editor/tools/text_tool.h"
#include "editor/tools/tool.h"
#include "panels/tool/font_pages.h"
#include "panels/tool/object_pages.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_page_registry.h"
#include "toolkit/frames/property_tree.h"

namespace {

// Looked up anew on each use; null while there is no tool bar.
cToolPage* Page(std::int32_t row) {
  cToolAttrBar* bar = GetToolAttrBar();
  return bar ? bar->GetToolPanel().GetPage(row) : nullptr;
}

// A page object can exist without its window, so both are tested before its controls are touched.
bool Made(cToolPage* page) { return page && page->GetHandle(); }

}  // namespace

void InstallShapePages(cMainFrame& frame) {
  RegisterObjectPages();
  RegisterFontPages();
  cShapePageHooks& h = ShapePageHooks();
  // The cast gives null when the kind has no tool or holds one of another class, so callers must
  // expect null.
  h.selectTool = [&frame] { return dynamic_cast<cSelectTool*>(frame.GetTool(ToolKind::Select)); };
  h.shapeTool = [&frame] { return dynamic_cast<cShapeTool*>(frame.GetTool(ToolKind::Shape)); };
  h.textTool = [&frame] { return dynamic_cast<cTextTool*>(frame.GetTool(ToolKind::Text)); };
  h.applyShapeChange = [&frame](const cShapeChange& change, bool final) {
    return frame.ApplyShapeAttributeChange(change, GetToolAttrBar(), final);
  };
  h.setCurrentBlendMode = [&frame](std::int32_t mode, const void* sender) { frame.SetCurrentBlendMode(mode, sender); };
  h.applyFontChoice = [&frame](std::uint32_t mask, bool record, const void* sender) {
    frame.ApplyFontChoice(mask, record, sender);
  };
  h.renderStrokePreview = [] {
    if (cMainFrame::ToolPanels().previewRefresh) cMainFrame::ToolPanels().previewRefresh();
  };
  h.focusView = [&frame] {
    // With no current tool the view is not asked for, and a missing view, tool window or handle
    // falls through to the main frame's window.
    cToolView* view = frame.GetCurrentTool() ? frame.GetToolSwitch().ActiveView() : nullptr;
    Window::cWindow* window = view ? view->GetToolWindow() : nullptr;
    if (window && window->GetHandle())
      SetFocus(window->GetHandle());
    else if (frame.GetHandle())
      SetFocus(frame.GetHandle());
  };
  // Enter and Escape in a page's box that the page leaves to its tree (Escape in the
  // Typeface box) give the keys back the same way.
  Window::SetPropertyFocusHook([] {
    if (ShapePageHooks().focusView) ShapePageHooks().focusView();
  });
  h.shellOpen = [](const char16_t* verb, const char16_t* path) {
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, reinterpret_cast<const wchar_t*>(verb),
                                                                reinterpret_cast<const wchar_t*>(path), nullptr,
                                                                nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32; 2, for example, means a missing file
    // and gives false.
    return result > 32;
  };
  // The tool switch shows a new blending mode in the shape page and the colours in
  // the fill and stroke pages.
  cToolPanels& panels = cMainFrame::ToolPanels();
  // The earlier handlers are copied before the entries are overwritten; a wrapper that read its
  // own entry when called would call itself without end.
  auto brushRow = panels.blendRow;
  auto setBrushRow = panels.setBlendRow;
  panels.blendRow = [brushRow](std::int32_t page) -> std::int32_t {
    // Page 1 is answered from the shape page's combo, any other number by the earlier handler. The
    // answer is -1 without a handler, page window or combo window.
    if (page != 1) return brushRow ? brushRow(page) : -1;
    auto* shape = dynamic_cast<cShapeToolDialog*>(Page(kPageShapeTool));
    return Made(shape) && shape->blend.combo.GetHandle() ? std::int32_t(shape->blend.combo.GetCurSel()) : -1;
  };
  panels.setBlendRow = [setBrushRow](std::int32_t page, std::int32_t row) {
    if (page != 1) {
      if (setBrushRow) setBrushRow(page, row);
      return;
    }
    auto* shape = dynamic_cast<cShapeToolDialog*>(Page(kPageShapeTool));
    if (Made(shape) && shape->blend.combo.GetHandle()) shape->blend.combo.SetCurSel(row);
  };
  auto shapeColour = panels.shapePanelColor;
  panels.shapePanelColor = [shapeColour](std::uint32_t argb, bool stroke) {
    if (shapeColour) shapeColour(argb, stroke);
    if (stroke) {
      if (auto* page = dynamic_cast<cStrokePanel*>(Page(kPageStroke)); Made(page) && page->color.box.GetHandle())
        page->color.box.SetColor(argb);
    } else if (auto* page = dynamic_cast<cFillPanel*>(Page(kPageFill)); Made(page) && page->color.box.GetHandle()) {
      page->color.box.SetColor(argb);
    }
  };
  // The text tool refreshes the font pages when it starts editing or its caret moves.
  auto refresh = TextToolHooks().refreshPages;
  // The earlier handler runs first, then each of the two pages that has a window.
  TextToolHooks().refreshPages = [refresh] {
    if (refresh) refresh();
    if (cFontDialog* font = GetFontPage(); font && font->GetHandle()) font->UpdateValues();
    if (cParagraphDialog* paragraph = GetParagraphPage(); paragraph && paragraph->GetHandle())
      paragraph->UpdateValues();
  };
}
