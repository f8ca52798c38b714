#pragma once
// The palette panel beside the edit tool bar's buttons: the foreground and background
// colour boxes (the ones the tool switch updates), the default-colours and swap
// pictures and the quick-mask toggle. The edit tool bar places it and lays it out
// vertically below or horizontally beside its buttons.
#include <cstdint>

#include "app/mainframe/main_tool_bars.h"
#include "raster/picture.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

// The quick-mask toggle: a check button that shows a picture and no text.
class cPaletteMaskButton : public Window::cButton {
 public:
  void SetPicture(const Painter::cPicture& picture) { m_icon.CreateCopy(picture); }
  void HideText() { m_showText = 0; }
};

class cPaletteDialog : public Window::cDialog, public cEditBarPalette {
 public:
  static constexpr std::int32_t kQuickMaskBitmap = 1293;
  static constexpr std::int32_t kDefaultLightBitmap = 3030;
  static constexpr std::int32_t kDefaultDarkBitmap = 1284;
  static constexpr std::int32_t kSwapBitmap = 1283;

  // --- cEditBarPalette ---
  bool Create(Window::cWindow& bar) override;
  ToolBarsModel::cPaletteExtents Extents() const override;
  void Place(cPoint topLeft, bool vertical) override;
  void Show(bool shown) override;
  void RefreshStates() override { UpdateControlStates(this); }

  // --- the dialog ---
  bool OnInitDialog() override;
  void UpdateTexts() override;
  void Redraw(bool children) override;
  void UpdateControlStates(Window::cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  // The size the panel needs laid out vertically or horizontally.
  cPoint CalcSize(bool vertical) const;
  // Resizes the panel to CalcSize and places the controls; the top-left corner stays.
  void Layout(bool vertical);

  Window::cColorBox& GetForegroundBox() { return m_foreground; }
  Window::cColorBox& GetBackgroundBox() { return m_background; }
  cPaletteMaskButton& GetQuickMaskButton() { return m_quickMask; }
  // The bitmap the default-colours picture shows for the present skin.
  std::int32_t GetDefaultPictureBitmap() const { return m_defaultBitmap; }

  bool ShowsLanguageText(Window::WindowHandle child) const override;

 private:
  void ClearPictureTexts();
  void ChooseDefaultPicture();
  // The picture static takes the bitmap's size and shows it over the skin's face colour.
  void ShowBitmap(Window::cPictureStatic& control, std::int32_t number);

  Window::cColorBox m_foreground;
  Window::cColorBox m_background;
  Window::cPictureStatic m_defaultColors;
  Window::cPictureStatic m_swap;
  cPaletteMaskButton m_quickMask;
  Painter::cPicture m_quickMaskPicture;
  std::int32_t m_defaultBitmap = 0;
};

// Fills the edit tool bar's palette maker and the tool switch's palette hooks.
void InstallPalettePanel();
