#include <windows.h>

#include <memory>

#include "app/colour_wiring.h"
#include "app/mainframe/main_frame.h"
#include "editor/image_size_dialog.h"
#include "panels/colour/colour_box.h"
#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/tool_colour_page.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/control_bar.h"

namespace {

struct cColourWindows {
  cColorDialog dialog;
  cToolColorPopupDialog popup;
  cToolColorDialog barPage;
};

std::unique_ptr<cColourWindows>& Windows() {
  static std::unique_ptr<cColourWindows> windows;
  return windows;
}

bool TabletMode() { return MainFrame::IsTabletMode(); }

}  // namespace

cColorDialog* GetMainColorDialog() { return Windows() ? &Windows()->dialog : nullptr; }
cToolColorPopupDialog* GetToolColorPopup() { return Windows() ? &Windows()->popup : nullptr; }
cToolColorDialog* GetColourBarPage() { return Windows() ? &Windows()->barPage : nullptr; }

void InstallColourChoosing(cMainFrame& frame) {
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
  // The frame takes the dialog's applied colour (code 0) and its start colour on
  // cancel (code 1) as the current tool colour.
  frame.GetCommands().Register(
      IDD_COLOR,
      [](std::uint32_t, std::uint32_t code, Window::cWindow* sender) {
        auto* dialog = dynamic_cast<cColorDialog*>(sender);
        if (!dialog || code > 1) return false;
        const std::uint32_t colour = code == 0 ? dialog->GetColor() : dialog->GetStartColor();
        if (ColourHost().setCurrentColor) ColourHost().setCurrentColor(colour, true, dialog, false, false);
        if (cToolColorDialog* page = GetColourBarPage(); page && page->GetHandle())
          page->SetColorWithHue(colour, code == 0 ? dialog->GetPickHSV() : ColourModel::HSVOf(colour));
        return true;
      },
      {});
  SetImageDialogColorPicker(PickColorWithDialog);
}
