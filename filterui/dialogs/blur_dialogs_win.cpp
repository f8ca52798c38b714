/*
 * Sets up the dialogs of the blur, noise, morphology and distortion filters. Most are a table
 * handed to cFieldsDialog that pairs each row's range and default with a pointer to the filter
 * field it edits; a few add a hook for what the table cannot express. The zoom and radial blurs
 * have a template of their own, because their centre is shown on another scale than it is stored.
 * There SetFilter takes the frame and fills the rows, and OnCommand later stores through that same
 * frame.
 */
#include <windows.h>

#include <algorithm>

#include "filterui/dialogs/blur_dialogs.h"
#include "filterui/filter_list_panel_win.h"
#include "resources/resource_ids.h"

using FilterRows::cRowDef;
using FilterRows::IntRow;
using namespace Morlaven;

namespace {

// The value of EN_CHANGE, which an edit box sends after its text has changed.
constexpr std::uint32_t kEditChanged = 0x300;

// The radius rows of the Gaussian blur, the high-pass and the unsharp mask.
cRowDef FloatRadius(std::uint32_t options) {
  // Starts as an integer row and becomes a decimal one through step and decimals, so the box moves
  // by 0.1 and shows one decimal.
  cRowDef r = IntRow(IDS_RADIUS_, 0.1, 250.0, 1.0, options);
  r.step = 0.1f;
  r.decimals = 1;
  return r;
}

cRowDef Hidden(cRowDef r) {
  r.hidden = true;
  return r;
}

cRowDef WithControl(cRowDef r, std::int32_t controlId) {
  r.controlId = controlId;
  return r;
}

}  // namespace

cBoxBlurDialog::cBoxBlurDialog()
    : cFieldsDialog(IDD_FILTER_BLUR_BOX, {{IntRow(IDS_RADIUS_, 1, 100, 2), &cBoxBlurFilter::radius}}) {}

cGaussianBlurDialog::cGaussianBlurDialog()
    : cFieldsDialog(IDD_FILTER_BLUR_GAUSSIAN, {{FloatRadius(11), nullptr, &cGaussianBlurFilter::radius}}) {}

cHighPassDialog::cHighPassDialog()
    : cFieldsDialog(IDD_FILTER_HIGHPASS, {{FloatRadius(9), nullptr, &cHighPassFilter::radius}}) {}

// The hidden repeat row is tied to no field, so its value goes nowhere; the visible row edits the
// filter's size.
cMedianDialog::cMedianDialog()
    : cFieldsDialog(IDD_FILTER_MEDIAN, {{IntRow(IDS_RADIUS_, 1, 100, 9), &cMedianFilter::size},
                                        {Hidden(IntRow(IDS_REPEAT_, 1, 100, 1))}}) {}

cMinimumDialog::cMinimumDialog()
    : cFieldsDialog(IDD_FILTER_MINIMUM, {{IntRow(IDS_REPEAT_, 1, 100, 1), &cMinimumFilter::repeat}}) {}

cMaximumDialog::cMaximumDialog()
    : cFieldsDialog(IDD_FILTER_MAXIMUM, {{IntRow(IDS_REPEAT_, 1, 100, 1), &cMaximumFilter::repeat}}) {}

cOpeningDialog::cOpeningDialog()
    : cFieldsDialog(IDD_FILTER_OPENING, {{IntRow(IDS_REPEAT_, 1, 10, 1), &cOpeningFilter::repeat}}) {}

cClosingDialog::cClosingDialog()
    : cFieldsDialog(IDD_FILTER_CLOSING, {{IntRow(IDS_REPEAT_, 1, 10, 1), &cClosingFilter::repeat}}) {}

cOutliningDialog::cOutliningDialog()
    : cFieldsDialog(IDD_FILTER_OUTLINING, {{IntRow(IDS_REPEAT_, 1, 10, 1), &cOutliningFilter::repeat}}) {}

cMosaicDialog::cMosaicDialog()
    : cFieldsDialog(IDD_FILTER_MOSAIC, {{IntRow(IDS_RADIUS_, 2, 100, 4), &cMosaicFilter::cellWidth}}) {}

// The table ties the row to cellWidth alone, so the height has to be written here to keep the
// cells square. A filter that came with 8 by 4 cells shows 8 and becomes 8 by 8 at the next write.
void cMosaicDialog::Write(cMosaicFilter& f) {
  f.cellWidth = m_rows[0]->box.intValue;
  f.cellHeight = m_rows[0]->box.intValue;
}

cDiffuseDialog::cDiffuseDialog()
    : cFieldsDialog(IDD_FILTER_DIFFUSE, {{IntRow(IDS_RADIUS_, 1, 100, 9), &cDiffuseFilter::radius}}) {}

// --- add noise ---

cAddNoiseDialog::cAddNoiseDialog()
    : cFieldsDialog(IDD_FILTER_ADD_NOISE, {{IntRow(IDS_AMOUNT_, 0, 100, 20), &cAddNoiseFilter::amount}}) {}

// The check box is not part of the row table, so it is made, shown and read back through the three
// extra hooks.
void cAddNoiseDialog::CreateExtraRows() {
  monochromatic = std::make_unique<Window::cBoolProperty>();
  monochromatic->Create(0, IDC_MONOCHROMATIC, 0, this);
}

void cAddNoiseDialog::ShowExtra(cAddNoiseFilter& f) {
  if (monochromatic) monochromatic->check.SetCheck(f.monochrome ? 1 : 0);
}

// Takes nothing but a click (code 0) on the check box; false tells the caller that the message was
// not handled here.
bool cAddNoiseDialog::OnOtherCommand(cAddNoiseFilter& f, std::uint32_t, std::uint32_t code, Window::cWindow* sender) {
  if (code != 0 || !monochromatic || sender != &monochromatic->check) return false;
  f.monochrome = monochromatic->check.GetCheck() != 0;
  ParameterChanged();
  return true;
}

cUSMDialog::cUSMDialog()
    : cFieldsDialog(IDD_FILTER_USM, {{IntRow(IDS_AMOUNT_, 1, 255, 1), &cUnSharpMaskFilter::amount},
                                     {FloatRadius(11), nullptr, &cUnSharpMaskFilter::radius},
                                     {IntRow(IDS_THRESHOLD_, 0, 255, 1), &cUnSharpMaskFilter::threshold}}) {}

// --- pinch and twirl ---

cPinchDialog::cPinchDialog()
    : cFieldsDialog(IDD_FILTER_PINCH, {{IntRow(IDS_RADIUS_, 1, 100, 10), &cPinchFilter::radius},
                                       {IntRow(IDS_X_, 1, 100, 50), &cPinchFilter::centerX},
                                       {IntRow(IDS_Y_, 1, 100, 50), &cPinchFilter::centerY},
                                       {IntRow(IDS_PINCH_, -100, 100, 0), &cPinchFilter::amount}}) {}

// The base class gets the scroll first and the preview restarts after it; without a bound filter
// there is nothing to restart.
void cPinchDialog::OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) {
  cFieldsDialog::OnHScroll(code, position, bar);
  if (Typed()) ParameterChanged();
}

cTwirlDialog::cTwirlDialog()
    : cFieldsDialog(IDD_FILTER_TWIRL, {{IntRow(IDS_RADIUS_, 1, 100, 10), &cTwirlFilter::radius},
                                       {IntRow(IDS_X_, 1, 100, 50), &cTwirlFilter::centerX},
                                       {IntRow(IDS_Y_, 1, 100, 50), &cTwirlFilter::centerY},
                                       {WithControl(IntRow(IDS_ANGLE_, -720, 720, 0), IDC_ANGLE), &cTwirlFilter::angle}}) {}

void cTwirlDialog::OnHScroll(std::uint32_t code, std::uint32_t position, Window::cWindow* bar) {
  cFieldsDialog::OnHScroll(code, position, bar);
  if (Typed()) ParameterChanged();
}

// --- motion blur ---

cMotionBlurDialog::cMotionBlurDialog()
    : cFieldsDialog(IDD_FILTER_BLUR_MOTION, {{IntRow(IDS_RADIUS_, 1, 500, 10, 7), &cMotionBlurFilter::radius},
                                             {IntRow(IDS_DISTANCE_, 1, 300, 1, 7), &cMotionBlurFilter::distance},
                                             Angle(&cMotionBlurFilter::angle)}) {}

// --- zoom and radial blur ---

template <class F>
cBlurCentreDialog<F>::cBlurCentreDialog(std::int32_t id, bool zoom) : cFilterDialog(id), m_zoom(zoom) {}

// Null without a filter list panel, which makes BlurCentreFrameOf fail and leaves the dialog
// without a frame.
template <class F>
cMvDoc* cBlurCentreDialog<F>::OwnerDocument() const {
  cFilterListPanel* panel = FindFilterListPanel();
  return panel ? panel->GetDocument() : nullptr;
}

template <class F>
bool cBlurCentreDialog<F>::OnInitDialog() {
  // With no filter bound, OnCommand turns away any change message sent while the rows are being
  // set up, so the starting values cannot reach a filter.
  editedFilter = nullptr;
  hasFrame = false;
  rows = std::make_unique<cRows>();
  rows->strength.Create(IDS_RADIUS_, IDC_FILTER_VALUE_1, 0, FilterRows::kSpinSlider, this);
  rows->x.Create(IDS_X_, IDC_FILTER_VALUE_2, 0, FilterRows::kSpinSlider, this);
  rows->y.Create(IDS_Y_, IDC_FILTER_VALUE_3, 0, FilterRows::kSpinSlider, this);
  const bool result = cFilterDialog::OnInitDialog();
  FilterRows::SetUp(rows->strength.box, IntRow(IDS_RADIUS_, 1, 100, 10), 10);
  FilterRows::SetUp(rows->x.box, IntRow(IDS_X_, 1, 100, 50), 50);
  FilterRows::SetUp(rows->y.box, IntRow(IDS_Y_, 1, 100, 50), 50);
  return result;
}

template <class F>
void cBlurCentreDialog<F>::SetFilter(Morlaven::cFilter* f) {
  cFilterDialog::SetFilter(f);
  F* typed = Typed();
  // Cleared before the early return, so that a frame found for an earlier filter is not used for
  // this one.
  hasFrame = false;
  if (typed == nullptr || !rows) return;
  FilterRows::ShowInt(rows->strength.box, typed->radius);
  Morlaven::cBlurCentreFrame found;
  // Both tests are needed: a frame can be found and still have an empty rectangle or canvas, which
  // cannot be mapped through.
  hasFrame = BlurCentreFrameOf(OwnerDocument(), m_zoom, found) && found.IsUsable();
  frame = found;
  const cPoint shown = ShownBlurCentre(hasFrame ? &frame : nullptr, {typed->centerX, typed->centerY});
  FilterRows::ShowInt(rows->x.box, shown.x);
  FilterRows::ShowInt(rows->y.box, shown.y);
}

// Edits of the three rows are handled here and everything else goes to the base class. The
// strength is written on a centre edit too, which changes nothing as its box still holds the shown
// value.
template <class F>
bool cBlurCentreDialog<F>::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  F* typed = Typed();
  if (typed == nullptr || !rows) return false;
  const bool centre = sender == &rows->x.box || sender == &rows->y.box;
  if (code != kEditChanged || !(centre || sender == &rows->strength.box))
    return cFilterDialog::OnCommand(id, code, sender);
  typed->radius = rows->strength.box.intValue;
  // Without a document's graphic (the batch panel) only the strength is written and
  // the preview is left alone.
  if (!hasFrame) return true;
  // Storing rounds, so a strength edit must not write the centre: a stored 25 may be shown as 37
  // and come back as 24. An edit of either axis does store both.
  if (centre) {
    cPoint stored;
    if (StoredBlurCentre(&frame, {rows->x.box.intValue, rows->y.box.intValue}, stored)) {
      typed->centerX = stored.x;
      typed->centerY = stored.y;
    }
  }
  ParameterChanged();
  return true;
}

// The template's members are defined in this source file, so other files can link only against the
// instantiations made here. A further filter needs its own line, and fields named radius, centerX
// and centerY.
template class cBlurCentreDialog<cZoomBlurFilter>;
template class cBlurCentreDialog<cRadialBlurFilter>;

// True takes the transformed picture rectangle as reference; the radial blur passes false for the
// bounds with effects.
cZoomBlurDialog::cZoomBlurDialog() : cBlurCentreDialog(IDD_FILTER_BLUR_ZOOM, true) {}

cRadialBlurDialog::cRadialBlurDialog() : cBlurCentreDialog(IDD_FILTER_BLUR_RADIAL, false) {}
