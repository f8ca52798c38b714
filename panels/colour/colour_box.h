#pragma once
// The program's colour box and the labelled rows of the option pages: a colour box
// that opens the tool colour pop-up (drop-down part) or the colour dialog and keeps
// the hue of its colour, the blend-mode row and the colour chooser row, laid out on
// the pages' three-column grid.
#include <cstdint>

#include "panels/colour/blend_combo.h"
#include "raster/color.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/frames/property_rows.h"

class cMvColorBox : public Window::cColorBox {
 public:
  ~cMvColorBox() override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  void OnDestroy() override;
  void OnKillFocus(Window::cWindow* next) override;
  void SetColor(std::uint32_t argb) override;
  // The drop-down part: the tool colour pop-up under the box, or closed when open.
  void NotifyQuickPick() override { OpenPopup(); }
  void NotifyEdit() override { OpenDialog(); }
  void OpenPopup();
  // The modeless colour dialog while the main window is enabled, else a modal one.
  void OpenDialog();

  Painter::cHueSatColor hsv;
  // 1: colours from the dialog and the pop-up are taken opaque.
  int opacityMode = 0;

 private:
  std::uint32_t Taken(std::uint32_t argb) const { return opacityMode == 1 ? (argb | 0xFF000000u) : argb; }
  void NotifyChange();
};

// The rows (label in the left third, control after it).
class cMvColorBoxProperty : public Window::cLabeledProperty {
 public:
  ~cMvColorBoxProperty() override;
  void Show(bool show) override;
  void Layout(const cRect& rect) override;
  cMvColorBox box;
  Window::cButton chooser;  // only in the chooser-button form
};

class cBlendModeProperty : public Window::cLabeledProperty {
 public:
  ~cBlendModeProperty() override;
  void Show(bool show) override;
  void Layout(const cRect& rect) override;
  cBlendModeComboBox combo;
};

// Row height F + 4, top at the panel's next free row; the colour box with its toolkit
// styles (1 drop-down part, 2 alpha slider). False when the control was not made.
bool CreateLabeledPropertyRow(cMvColorBoxProperty& row, std::int32_t labelId, std::int32_t controlId,
                              std::uint32_t style, Window::cWindow* panel);
bool CreateBlendModeRow(cBlendModeProperty& row, std::uint32_t style, Window::cWindow* panel);
// "&Color:", the colour box IDC_POINT_COLOR (drop-down part, no slider) in the middle
// third and the "..." button IDC_COLOR_CHOOSE in the right third.
bool CreateColorChooserRow(cMvColorBoxProperty& row, Window::cWindow* panel);

// The Image Size dialogs' "User Select": the modal colour dialog over the owner; true
// with the colour on OK.
bool PickColorWithDialog(std::uint32_t& color, Window::cWindow* owner);
