#pragma once
// The dialogs of the filters that blur, sharpen, add noise, erode and dilate,
// pixelate and distort.
#include <cstdint>
#include <memory>

#include "filterui/dialogs/blur_centre.h"
#include "filterui/dialogs/dialog_rows.h"
#include "filters/blur_filters.h"
#include "filters/generator_filters.h"
#include "filters/morphology_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/rank_filters.h"
#include "filters/sharpen_glow_filters.h"
#include "filters/transform_filters.h"

class cMvDoc;

class cBoxBlurDialog : public cFieldsDialog<Morlaven::cBoxBlurFilter> {
 public:
  cBoxBlurDialog();
};

class cGaussianBlurDialog : public cFieldsDialog<Morlaven::cGaussianBlurFilter> {
 public:
  cGaussianBlurDialog();
};

class cHighPassDialog : public cFieldsDialog<Morlaven::cHighPassFilter> {
 public:
  cHighPassDialog();
};

// The repeat row is made but hidden; either row's change writes the radius.
class cMedianDialog : public cFieldsDialog<Morlaven::cMedianFilter> {
 public:
  cMedianDialog();
};

class cMinimumDialog : public cFieldsDialog<Morlaven::cMinimumFilter> {
 public:
  cMinimumDialog();
};

class cMaximumDialog : public cFieldsDialog<Morlaven::cMaximumFilter> {
 public:
  cMaximumDialog();
};

class cOpeningDialog : public cFieldsDialog<Morlaven::cOpeningFilter> {
 public:
  cOpeningDialog();
};

class cClosingDialog : public cFieldsDialog<Morlaven::cClosingFilter> {
 public:
  cClosingDialog();
};

class cOutliningDialog : public cFieldsDialog<Morlaven::cOutliningFilter> {
 public:
  cOutliningDialog();
};

// Square cells: the row shows the cell width and writes both sizes.
class cMosaicDialog : public cFieldsDialog<Morlaven::cMosaicFilter> {
 public:
  cMosaicDialog();

 protected:
  void Write(Morlaven::cMosaicFilter& f) override;
};

class cDiffuseDialog : public cFieldsDialog<Morlaven::cDiffuseFilter> {
 public:
  cDiffuseDialog();
};

class cAddNoiseDialog : public cFieldsDialog<Morlaven::cAddNoiseFilter> {
 public:
  cAddNoiseDialog();
  std::unique_ptr<Window::cBoolProperty> monochromatic;

 protected:
  void CreateExtraRows() override;
  void ShowExtra(Morlaven::cAddNoiseFilter& f) override;
  bool OnOtherCommand(Morlaven::cAddNoiseFilter& f, std::uint32_t id, std::uint32_t code,
                      Window::cWindow* sender) override;
};

class cUSMDialog : public cFieldsDialog<Morlaven::cUnSharpMaskFilter> {
 public:
  cUSMDialog();
};

// A slider dragged in a row restarts the preview as it moves.
class cPinchDialog : public cFieldsDialog<Morlaven::cPinchFilter> {
 public:
  cPinchDialog();
  void OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) override;
};

class cTwirlDialog : public cFieldsDialog<Morlaven::cTwirlFilter> {
 public:
  cTwirlDialog();
  void OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) override;
};

// Radius and distance rows, and the angle as a box beside a dial.
class cMotionBlurDialog : public cFieldsDialog<Morlaven::cMotionBlurFilter> {
 public:
  cMotionBlurDialog();
};

// The zoom and radial blur: strength and a centre shown in percent of the canvas of
// the owning list panel's document while the filter keeps it in percent of a
// reference rectangle of the edited object. The frame used to show the centre is
// kept and used again to store it, and only when X or Y changed.
template <class F>
class cBlurCentreDialog : public cFilterDialog {
 public:
  cBlurCentreDialog(std::int32_t id, bool zoom);
  bool OnInitDialog() override;
  void SetFilter(Morlaven::cFilter* filter) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;

  struct cRows {
    Window::cNumberProperty strength, x, y;
  };
  std::unique_ptr<cRows> rows;
  // Set by SetFilter when a document and a graphic edit target gave one.
  bool hasFrame = false;
  Morlaven::cBlurCentreFrame frame;

 protected:
  // The owning list panel's document; null in the batch panel. Tests may answer.
  virtual cMvDoc* OwnerDocument() const;

 private:
  F* Typed() const { return editedFilter ? dynamic_cast<F*>(editedFilter) : nullptr; }
  bool m_zoom;
};

class cZoomBlurDialog : public cBlurCentreDialog<Morlaven::cZoomBlurFilter> {
 public:
  cZoomBlurDialog();
};

class cRadialBlurDialog : public cBlurCentreDialog<Morlaven::cRadialBlurFilter> {
 public:
  cRadialBlurDialog();
};
