/*
 * Creates the main window's colour dialog, pop-up and colour bar page and connects them with the
 * frame's current colour in both directions. RegisterColourPages only stores a maker for the tool
 * panel's own page, so it runs before that panel is built, while InstallColourChoosing needs the
 * finished frame as parent. Hooks for the dialog and the bar page are installed only if their
 * windows could be made.
 */
#include <windows.h>

#include <memory>

#include "app/colour_wiring.h"
#include "app/mainframe/core/tool_panels.h"
#include "app/mainframe/main_frame.h"
#include "app/tool_panels.h"
#include "panels/tool/tool_attr_bar.h"
#include "panels/tool/tool_panel.h"
#include "editor/tools/tool_registry.h"
#include "editor/image_size_dialog.h"
#include "panels/colour/colour_box.h"
#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/tool_colour_page.h"
#include "panels/tool/tool_page_registry.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"

namespace {

// Held in one heap object so that the addresses given to the host, the frame and the hooks stay
// fixed.
struct cColourWindows {
  cColorDialog dialog;
  cToolColorPopupDialog popup;
  cToolColorDialog barPage;
};

// Empty until InstallColourChoosing fills it, which is why the getters below can return null.
std::unique_ptr<cColourWindows>& Windows() {
  static std::unique_ptr<cColourWindows> windows;
  return windows;
}

bool TabletMode() { return MainFrame::IsTabletMode(); }

}  // namespace

cColorDialog* GetMainColorDialog() { return Windows() ? &Windows()->dialog : nullptr; }
cToolColorPopupDialog* GetToolColorPopup() { return Windows() ? &Windows()->popup : nullptr; }
cToolColorDialog* GetColourBarPage() { return Windows() ? &Windows()->barPage : nullptr; }

void RegisterColourPages() {
  RegisterToolPageMaker(kPageToolColor, [](cToolPanel&) { return std::make_unique<cToolColorDialog>(); });
}

void InstallColourChoosing(cMainFrame& frame) {
  // A second call returns at once, so the windows and hooks are set up only once.
  if (Windows()) return;
  Windows() = std::make_unique<cColourWindows>();
  cColourWindows& w = *Windows();
  SetColourTabletQuery(TabletMode);
  cColourHost& host = ColourHost();
  host.mainWindow = [&frame]() -> Window::cWindow* { return &frame; };
  // The modeless dialog belongs to the main window, hidden until a colour is chosen.
  if (w.dialog.CreateModeless(IDD_COLOR, frame.GetHandle())) {
    host.colorDialog = &w.dialog;
    frame.SetColorDialog(&w.dialog);
  }
  if (w.popup.CreatePopup(&frame)) {
    host.popup = &w.popup;
    frame.SetToolColorPopup(&w.popup);
  }
  if (Window::cControlBar* bar = frame.GetBar(ID_VIEW_COLOR)) {
    if (w.barPage.CreatePage(bar)) {
      bar->ModifyStyle(0, Window::kBarFillChild);
      bar->RecalcLayout();
    }
  }
  // The frame's current colour: pages set it at every change (press: one undo step
  // for a recolouring; secondary: a shape's other colour) and it shows in the pickers.
  host.setCurrentColor = [&frame](std::uint32_t colour, bool press, Window::cWindow* source, bool colourOnly,
                                  bool secondary) { frame.SetCurrentColor(colour, press, source, colourOnly, secondary); };
  host.currentBrushColor = [] { return ToolColors().color[0]; };
  cToolPanels& panels = cMainFrame::ToolPanels();
  // The hooks copy this plain pointer; the object it points to stays owned by Windows().
  cColourWindows* windows = &w;
  if (host.colorDialog) {
    panels.colorDialog = [windows]() -> const void* { return &windows->dialog; };
    // The colour it already shows keeps its hue (a grey picked on the hue bar stays there).
    panels.setColorDialogColor = [windows](std::uint32_t colour) {
      if (colour != windows->dialog.GetColor()) windows->dialog.SetColor(colour);
    };
    panels.colorDialogVisible = [windows] { return IsWindowVisible(windows->dialog.GetHandle()) != FALSE; };
    panels.showColorDialog = [windows](std::uint32_t colour) {
      // The colour is set before the window is shown, and even when it is unchanged, unlike in
      // setColorDialogColor.
      windows->dialog.SetColor(colour);
      ShowWindow(windows->dialog.GetHandle(), SW_SHOW);
    };
  }
  if (w.barPage.GetHandle()) {
    panels.colorPanel = [windows]() -> const void* { return &windows->barPage; };
    panels.setColorPanelColor = [windows](std::uint32_t colour) {
      if (colour != windows->barPage.GetColor()) windows->barPage.SetColor(colour);
    };
  }
  // The tool attribute bar's colour page, once the tool panel made it.
  static const auto colourPage = []() -> cToolColorDialog* {
    cToolAttrBar* bar = GetToolAttrBar();
    auto* page = bar ? dynamic_cast<cToolColorDialog*>(bar->GetToolPanel().GetPage(kPageToolColor)) : nullptr;
    return page && page->GetHandle() ? page : nullptr;
  };
  panels.colorPage = []() -> const void* { return colourPage(); };
  panels.setColorPageColor = [](std::uint32_t colour) {
    if (cToolColorDialog* page = colourPage(); page && page->GetColor() != colour) page->SetColor(colour);
  };
  panels.colorPageColor = [](std::uint32_t& colour) {
    cToolColorDialog* page = colourPage();
    // Without a page the caller's colour is left unchanged and the result is false.
    if (page) colour = page->GetColor();
    return page != nullptr;
  };
  // The frame takes the modeless dialog's applied colour (1977, code 0).
  panels.pickerColor = [windows](const void* picker, std::uint32_t& argb, bool& finished) {
    if (picker == &windows->dialog) {
      argb = windows->dialog.GetColor();
      finished = true;
      return true;
    }
    if (picker == &windows->barPage) {
      argb = windows->barPage.GetColor();
      finished = true;
      return true;
    }
    return false;
  };
  SetImageDialogColorPicker(PickColorWithDialog);
}
