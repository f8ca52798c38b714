#pragma once
// The full colour chooser (template IDD_COLOR): pick area, hue and alpha bars, a tab
// of swatch palettes, number boxes for red, green, blue, hue, saturation, brightness
// and opacity, a hexadecimal code and a preview. Changes go to the owner window's
// object as WM_COMMAND 1977 with code 0 (apply) or 1 (cancel). One modeless instance
// belongs to the main window; colour boxes run modal ones while a modal window is up.
#include <cstdint>

#include "panels/colour/colour_pickers.h"
#include "panels/colour/pick_controls.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/edit_box.h"

class cColorDialog : public Window::cDialog {
 public:
  static constexpr std::uint32_t kNotifyApply = 0;
  static constexpr std::uint32_t kNotifyCancel = 1;
  // Control ids without symbolic names.
  enum : std::int32_t {
    kRedBox = 1478, kGreenBox = 1462, kBlueBox = 1459, kHueBox = 1468,
    kSaturationBox = 1479, kBrightnessBox = 1460, kOpacityBox = 1457, kHexBox = 1649, kScrollBar = 1725,
  };

  cColorDialog();
  ~cColorDialog() override;
  void UpdateTexts() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnInitDialog() override;
  // Its first showing places it over the middle of its owner (the template gives no
  // place); later ones leave it where the user left it.
  void OnShowWindow(bool shown, std::uint32_t status) override;

  // Sets the colour and the start colour; the controls follow without a notification.
  void SetColor(std::uint32_t argb);
  // The same with the caller's HSV record, so a grey keeps the caller's hue.
  void SetColorWithHue(std::uint32_t argb, const Painter::cHueSatColor& hsv);
  void UpdateComponentBoxes(std::int32_t excluded, bool skipRGB, bool skipHSB);
  void FillSwatches();
  void ShowTabPage();

  // Where the notifications go instead of the owner's object (a colour box running
  // the dialog modally: the system makes the box's top-level window the owner).
  void SetNotifyTarget(Window::cWindow* target) { m_notifyTarget = target; }
  std::uint32_t GetColor() const { return m_color; }
  std::uint32_t GetStartColor() const { return m_startColor; }
  // The hue bar's hue with the pick area's saturation and value.
  Painter::cHueSatColor GetPickHSV() const;

  cColorPickRectWnd& PickArea() { return m_pickArea; }
  cColorPickBarWnd& HueBar() { return m_hueBar; }
  cAlphaPickBarWnd& AlphaBar() { return m_alphaBar; }
  cSwatchWnd& Swatches() { return m_swatches; }
  Window::cTabWindow& Tabs() { return m_tabs; }

 private:
  void Notify(std::uint32_t code);
  void NotifyIfImmediate();
  void ApplyHSV(const Painter::cHueSatColor& hsv);
  Window::cNumberEditBox* Box(std::int32_t id);
  void SetBox(Window::cNumberEditBox& box, std::int32_t value);
  void SetHexText();
  void OnBoxChanged(std::int32_t id);
  void OnHexChanged();
  void OnSwatch();
  void Layout();
  // The swatch tab's windows are made when that tab first shows: the colour tab's
  // first paint waits for nothing it does not show.
  void MakeSwatchPage();
  void LayoutSwatchPage();
  cRect PageRect();

  std::uint32_t m_color = 0xFF000000u;
  std::uint32_t m_startColor = 0xFF000000u;
  bool m_updating = false;
  Window::cWindow* m_notifyTarget = nullptr;
  Window::cTabWindow m_tabs;
  cColorPickRectWnd m_pickArea;
  cColorPickBarWnd m_hueBar;
  cAlphaPickBarWnd m_alphaBar;
  cSwatchWnd m_swatches;
  Window::cScrollBar m_scrollBar;
  Window::cComboBox m_paletteCombo;
  Window::cColorBox m_preview;
  Window::cNumberEditBox m_boxes[7];
  Window::cEditBox m_hexBox;
  Window::cButton m_immediate;
  cColourPickers m_pick{m_pickArea, m_hueBar, m_alphaBar, m_preview, m_swatches, m_paletteCombo};
  bool m_swatchPageMade = false;
  bool m_placed = false;
};
