#pragma once
// The spatial filter's dialog: a preset list of 26 kernels, the divisor, the
// 3 x 3 kernel typed into a small child dialog, and the three post-operations.
#include <array>
#include <cstdint>
#include <memory>

#include "filterui/dialogs/dialog_rows.h"
#include "filters/convolution_filters.h"
#include "toolkit/core/dialog.h"
#include "toolkit/frames/property_rows.h"

class cSpatialDialog;

// The nine kernel boxes from the template IDD_FILTER_SPATIAL_3X3.
class cSpatialCustomDialog : public Window::cDialog {
 public:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  // The three columns share the width the panel gives, so none is cut at its edge.
  void OnSize(std::uint32_t type, int width, int height) override;

  std::array<Window::cNumberEditBox, 9> boxes;
  cSpatialDialog* owner = nullptr;
};

class cSpatialCustomProperty : public Window::cProperty {
 public:
  ~cSpatialCustomProperty() override;
  bool Create(Window::cWindow* panel, cSpatialDialog* owner);
  void Layout(const cRect& rect) override;

  cSpatialCustomDialog kernel;
};

class cSpatialDialog : public cFilterDialog {
 public:
  cSpatialDialog();
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  // The boxes and check states into the filter, then the preview.
  void ApplyKernel();
  void LoadPreset();

  struct cRows {
    FilterRows::cComboRow preset;
    Window::cLabelProperty mask;
    Window::cNumberProperty divide;
    cSpatialCustomProperty custom;
    Window::cBoolProperty additional;
    // Texts longer than the two right columns: the whole row, wrapped over two lines.
    Window::cWholeRowRadioProperty edge, error;
    Window::cWholeRowBoolProperty enhance;
  };
  std::unique_ptr<cRows> rows;
  bool divideEditing = false;

 private:
  Morlaven::cSpatialFilter* Typed() const;
};
