#pragma once
// The compact colour chooser that edits the current tool colour: a square pick area,
// hue and alpha bars, a preview, red, green, blue and opacity boxes, a hexadecimal
// code and a tab of swatch palettes. Docked pages set the frame's current colour
// (ColourHost().setCurrentColor) at every change; the pop-up under a colour box
// reports to that box instead (WM_COMMAND 36982).
#include <cstdint>

#include "panels/colour/colour_pickers.h"
#include "panels/colour/pick_controls.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/edit_box.h"
#include "panels/tool/tool_page.h"
#include "toolkit/frames/property_tree.h"

// Also the tool panel's colour page (its page table's row of IDD_TOOL_COLOR).
class cToolColorDialog : public cToolPage {
 public:
  enum : std::int32_t { kRedBox = 1478, kGreenBox = 1462, kBlueBox = 1459, kHexBox = 41286, kOpacityBox = 1457,
                        kScrollBar = 1725 };

  cToolColorDialog();
  ~cToolColorDialog() override;
  void UpdateTexts() override;
  void RecalcLayout() override;
  // The tab window's least height: the colour field, its rows and the alpha strip whole.
  std::int32_t MinimumHeight(std::int32_t width) const override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  void OnOK() override;
  bool OnInitDialog() override;
  // The labels lie on the tab's page, which the flat tab fills lighter than the face.
  bool DrawChildBackground(GDI::cDC* dc, Window::cWindow* child) override;

  // The page as a child of parent (a panel bar, the tool panel), or as a hidden pop-up
  // owned by it; false when no window was made.
  bool CreatePage(Window::cWindow* parent);

  void SetColor(std::uint32_t argb);
  void SetColorWithHue(std::uint32_t argb, const Painter::cHueSatColor& hsv);
  void SetPickHSV(const Painter::cHueSatColor& hsv);
  void UpdateControls(std::int32_t excluded);
  void FillSwatches();
  void ShowTabPage();

  std::uint32_t GetColor() const { return m_color; }
  bool GetSecondary() const { return m_secondary; }
  Painter::cHueSatColor GetPickHSV() const;
  // None for docked pages: changes then go to the frame.
  void SetTarget(Window::cWindow* target) { m_target = target; }
  Window::cWindow* GetTarget() const { return m_target; }

  cColorPickRectWnd& PickArea() { return m_pickArea; }
  cColorPickBarWnd& HueBar() { return m_hueBar; }
  cAlphaPickBarWnd& AlphaBar() { return m_alphaBar; }
  cSwatchWnd& Swatches() { return m_swatches; }
  Window::cTabWindow& Tabs() { return m_tabs; }
  Window::cEditBox& HexBox() { return m_hexBox; }
  Window::cNumberEditBox& Box(int i) { return m_boxes[i]; }  // red, green, blue, opacity

 protected:
  void NotifyChange(bool press);
  void ApplyHSV(const Painter::cHueSatColor& hsv, bool hueAlways);

  std::uint32_t m_color = 0xFF000000u;
  bool m_updating = false;
  bool m_secondary = false;
  Window::cWindow* m_target = nullptr;
  cColorPickRectWnd m_pickArea;
  cColorPickBarWnd m_hueBar;
  Window::cColorBox m_preview;
  Window::cStatic m_labels[5];  // R, G, B, H, A
  Window::cNumberEditBox m_boxes[4];
  Window::cEditBox m_hexBox;
  Window::cComboBox m_paletteCombo;
  cSwatchWnd m_swatches;
  Window::cScrollBar m_scrollBar;
  cAlphaPickBarWnd m_alphaBar;
  Window::cTabWindow m_tabs;
  cColourPickers m_pick{m_pickArea, m_hueBar, m_alphaBar, m_preview, m_swatches, m_paletteCombo};
};

// The pop-up under a colour box: hides at a press outside it and its box, and keeps
// the pointer's other messages from reaching other windows while it is open.
class cToolColorPopupDialog : public cToolColorDialog {
 public:
  ~cToolColorPopupDialog() override;
  bool PreTranslateMessage(tagMSG* message) override;
  void OnKillFocus(Window::cWindow* next) override;

  // Hidden, owned by the owner window, (0, 0) and 16F x 12F.
  bool CreatePopup(Window::cWindow* owner);
  // Shows it under the box, or hides it when it is open; whether it is open now.
  bool Toggle(Window::cWindow* box);
  void PlaceBelow(Window::cWindow* box);
  bool IsOpen() const;
};
