#pragma once
// The dialogs of the colour adjustments: hue/saturation ("Color Adjust"),
// brightness/contrast, colour balance, channel mixer, exposure, gamma and colour
// temperature.
#include <cstdint>
#include <memory>

#include "filterui/dialogs/dialog_rows.h"
#include "filters/hue_balance_filters.h"
#include "filters/point_filters.h"
#include "filters/tone_filters.h"

// Seven range records and the colorize values; the combo box picks the record shown.
class cHSBAdjustDialog : public cFilterDialog {
 public:
  cHSBAdjustDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  // Made anew with each window.
  struct cRows {
    Window::cComboProperty channel;
    Window::cNumberProperty hue, saturation, brightness;
    Window::cBoolProperty colorize;
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cHSBAdjustFilter* Typed() const;
  // The record the combo box's current item names; null without a current item.
  Morlaven::cHSBAdjustFilter::cRange* CurrentRecord(Morlaven::cHSBAdjustFilter& f);
  // Ranges and values of the three rows for the mode (the record of the combo's item
  // when colorize is off); without notifications.
  void ShowMode(Morlaven::cHSBAdjustFilter& f);
  // The three rows into the colorize values or the current record.
  void WriteRows(Morlaven::cHSBAdjustFilter& f);
};

class cBrightnessContrastDialog : public cFieldsDialog<Morlaven::cBrightnessContrastFilter> {
 public:
  cBrightnessContrastDialog();
};

class cExposureDialog : public cFieldsDialog<Morlaven::cExposureFilter> {
 public:
  cExposureDialog();
};

class cGammaDialog : public cFieldsDialog<Morlaven::cGammaFilter> {
 public:
  cGammaDialog();
};

class cTemperatureDialog : public cFieldsDialog<Morlaven::cTemperatureFilter> {
 public:
  cTemperatureDialog();
};

// Three tone ranges picked by radio buttons; the dialog remembers what was typed per
// range and channel and writes only the channel that changed.
class cColorBalanceDialog : public cFilterDialog {
 public:
  cColorBalanceDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  // A settings file's values: bound without the neutral reset, the typed values taken
  // from the filter's records so that what is shown is what the filter holds.
  void ShowLoadedFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  std::int32_t currentRange = 1;
  std::int32_t typed[3][3] = {};

  struct cRows {
    Window::cLabelProperty toneLabel;
    Window::cRadioButtonProperty shadows, midtones, highlights;
    Window::cLabelProperty adjustLabel;
    Window::cNumberProperty red, green, blue;
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cColorBalanceFilter* Typed() const;
  void ShowRange(std::int32_t range);
};

// Three output records picked by the combo box's position, or the monochrome mix.
class cChannelMixerDialog : public cFilterDialog {
 public:
  cChannelMixerDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  struct cRows {
    Window::cComboProperty channel;
    Window::cNumberProperty red, green, blue;
    Window::cBoolProperty monochrome;
  };
  std::unique_ptr<cRows> rows;

 private:
  Morlaven::cChannelMixerFilter* Typed() const;
  std::int32_t* ShownMix(Morlaven::cChannelMixerFilter& f);
  void ShowMix(Morlaven::cChannelMixerFilter& f);
};
