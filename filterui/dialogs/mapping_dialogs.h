#pragma once
// The dialogs of the filters that map tones to a few values or to chosen colours:
// thresholding, the bit mask, posterize, colour replacement, duotone, tritone and
// the gradient map.
#include <cstdint>
#include <memory>

#include "filterui/dialogs/dialog_rows.h"
#include "filters/point_filters.h"
#include "filters/tone_filters.h"

class cGradationPanel;

// 32 push-like toggles, one per bit of the mask; any click writes all four bytes.
class cQuantizeDialog : public cFilterDialog {
 public:
  cQuantizeDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  struct cRows {
    Window::cLabelProperty heading;
    Window::cButtonsProperty channels[4];  // red, green, blue, alpha
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cQuantizeFilter* Typed() const;
  bool IsBitButton(const Window::cWindow* sender) const;
};

class cPosterizeDialog : public cFieldsDialog<Morlaven::cPosterizeFilter> {
 public:
  cPosterizeDialog();

 protected:
  void Write(Morlaven::cPosterizeFilter& f) override;
};

// Source and destination, both stored opaque.
class cRGBDialog : public cFieldsDialog<Morlaven::cRGBFilter> {
 public:
  cRGBDialog();
};

class cDuotoneDialog : public cFieldsDialog<Morlaven::cDuotoneFilter> {
 public:
  cDuotoneDialog();
};

class cTritoneDialog : public cFieldsDialog<Morlaven::cTritoneFilter> {
 public:
  cTritoneDialog();
};

// A grey threshold, or one per channel under RGB Control.
class cBinaryContrastEnhanceDialog : public cFieldsDialog<Morlaven::cBinaryContrastEnhanceFilter> {
 public:
  cBinaryContrastEnhanceDialog();
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  std::unique_ptr<Window::cBoolProperty> rgbControl;

 protected:
  void CreateExtraRows() override;
  void ShowExtra(Morlaven::cBinaryContrastEnhanceFilter& f) override;

 private:
  void EnableChannelRows(bool enable);
};

// The gradation editing panel over the filter's gradation, edited in place.
class cGradientMapDialog : public cFilterDialog {
 public:
  cGradientMapDialog();
  ~cGradientMapDialog() override;
  bool OnInitDialog() override;
  void RecalcLayout() override;
  void OnDestroy() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // A gradation chosen among the gradation presets: its stops go into the attached
  // filter's gradation (one restart); without a filter only the stop selection clears.
  void SetGradation(const Painter::cGradation& gradation);

  cGradationPanel& Panel() { return *m_panel; }

 private:
  Morlaven::cGradientMapFilter* Typed() const;
  std::unique_ptr<cGradationPanel> m_panel;
};
