#pragma once
// The property panels that edit a gradation in place: cGradationPanel (the editor
// control, the selected stop's position, opacity and colour, Reverse) and
// cGradationFillPanel (adds the fill's type, a blend mode and an opacity). Embedders
// (the gradation fill tool page, the gradation fill style page, the gradient map
// dialog) own the records, point the panel at them and hear every change through
// NotifyOwner: 0 gradation, 1 type, 2 blend mode, 3 opacity.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "panels/colour/colour_box.h"
#include "panels/gradation/gradation_edit.h"
#include "panels/tool/option_rows.h"
#include "panels/tool/tool_page.h"
#include "raster/fill.h"
#include "toolkit/frames/property_rows.h"

struct cToolColors;
class cMvPresetComboBox;
class cMvPresetComboBoxProperty;
class cPresetBasicDialogEx;

// What the panels reach outside themselves; the program fills it.
struct cGradationPanelHooks {
  // The tool panel's colour page shows the chosen stop's colour (and its hue).
  std::function<void(std::uint32_t argb)> showStopColor;
  // The library's gradation set dialog, which a panel made later (the gradient map
  // dialog's) binds its preset row to; the tool panel fills it.
  std::function<cPresetBasicDialogEx*()> gradationSets;
};
cGradationPanelHooks& GradationPanelHooks();

class cGradationPanel : public cToolPage {
 public:
  static constexpr std::int32_t kPositionBox = 41080;
  static constexpr std::int32_t kOpacityBox = 41078;
  static constexpr std::int32_t kColorMenu = 2132;

  explicit cGradationPanel(std::int32_t templateId);
  ~cGradationPanel() override;

  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  // The panel keeps its buttons' states itself; the frame's command states do not
  // know them.
  void UpdateControlStates(Window::cWindow*) override {}

  void SetGradation(Painter::cGradation* gradation);
  void DisableControls();
  void SetStopColor(std::uint32_t argb);
  // Foreground- and background-kind stops take the tool colours.
  void ApplyToolColors(const cToolColors& colors);
  Painter::cGradation* GetGradation() const { return editor.control.editor.gradation; }
  cGradationEdit& Editor() { return editor.control; }

  // The "&Preset:" row's box (the row is made with the panel's rows); null before.
  cMvPresetComboBox* PresetBox() const;

  Window::cNumberProperty position;
  Window::cNumberProperty opacity;
  cMvColorBoxProperty color;
  Window::cButtonProperty reverse;

 protected:
  // WM_COMMAND (template id, code) to the parent window's object.
  virtual void NotifyOwner(std::int32_t code);
  void CreateGradationRows();
  // The seven stop controls together.
  void EnableStopControls(bool enable);
  void OnStopChosen();
  void ShowSelectedStop();
  void ShowBoxColor(std::uint32_t argb);
  void ChooseColorSource();

  std::unique_ptr<cMvPresetComboBoxProperty> m_preset;
  cGradationEditProperty editor;
  std::mutex m_lock;
  bool m_quiet = false;
};

// The type row: four push-like radio buttons with the icons of bitmap 1288.
class cGradationTypeProperty : public Window::cLabeledProperty {
 public:
  ~cGradationTypeProperty() override;
  void Layout(const cRect& rect) override;
  void Show(bool show) override;
  bool Create(Window::cWindow* panel);
  // Cuts the strip's four 16 x 16 icons onto the buttons.
  void SetIcons(const Painter::cPicture& strip);
  void Check(std::int32_t type);
  cPictureButton buttons[4];
};

class cGradationFillPanel : public cGradationPanel {
 public:
  static constexpr std::int32_t kFillOpacityBox = 1703;
  static constexpr std::int32_t kTypeIcons = 1288;

  explicit cGradationFillPanel(std::int32_t templateId) : cGradationPanel(templateId) {}
  ~cGradationFillPanel() override;

  void CreateRows() override;
  void InitValues() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;

  // Attaches the fill (not null), shows its gradation and type.
  void SetFill(Painter::cGradationFill* fill);
  Painter::cGradationFill* GetFill() const { return m_fill; }
  std::int32_t GetType() const { return m_type; }

  Window::cLabelProperty gradationHeading;
  Window::cLabelProperty fillHeading;
  cGradationTypeProperty type;
  cBlendModeProperty blend;
  Window::cNumberProperty fillOpacity;

 private:
  Painter::cGradationFill* m_fill = nullptr;
  std::int32_t m_type = 0;
};
