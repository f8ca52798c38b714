/*
 * Ties filter index numbers to functions that create the matching dialogs. Nothing is built here:
 * a maker is stored for each index and constructs its dialog only when it is called. Most entries
 * go through one small template, while the two sketch entries share a class and pass their own
 * template ids. The attribute panel is registered last.
 */
#include "filterui/dialogs/register_dialogs.h"

#include <memory>

#include "filterui/dialogs/blur_dialogs.h"
#include "filterui/dialogs/colour_dialogs.h"
#include "filterui/dialogs/levels_curves_dialogs.h"
#include "filterui/dialogs/mapping_dialogs.h"
#include "filterui/dialogs/render_dialogs.h"
#include "filterui/dialogs/spatial_dialog.h"
#include "filterui/filter_attr_panel.h"
#include "filterui/filter_table.h"

namespace {

// D must have a constructor that takes no arguments. The lambda captures nothing, so it can be
// kept and called long after this function has returned, and each call makes a separate dialog.
template <class D>
void Register(std::int32_t index) {
  // The index is the only link between dialog and filter, and the compiler can't check it. With a
  // wrong number, a dialog such as cQuantizeDialog would find its cast to the filter type null and
  // ignore clicks.
  RegisterFilterDialogMaker(index, [] { return cFilterDialogPtr(new D); });
}

}  // namespace

// The groups follow the kind of dialog, not the numbers, and no index appears twice. Look through
// all groups before giving a new dialog a number.
void RegisterFilterDialogs() {
  // Colour adjustments.
  Register<cHSBAdjustDialog>(7);
  Register<cBrightnessContrastDialog>(14);
  Register<cColorBalanceDialog>(19);
  Register<cGammaDialog>(40);
  Register<cExposureDialog>(46);
  Register<cTemperatureDialog>(52);
  Register<cChannelMixerDialog>(56);
  // Blur, noise, sharpen, morphology and distortion.
  Register<cBoxBlurDialog>(2);
  Register<cGaussianBlurDialog>(3);
  Register<cMosaicDialog>(9);
  Register<cMedianDialog>(26);
  Register<cMinimumDialog>(27);
  Register<cMaximumDialog>(28);
  Register<cOpeningDialog>(29);
  Register<cClosingDialog>(30);
  Register<cOutliningDialog>(31);
  Register<cAddNoiseDialog>(35);
  Register<cDiffuseDialog>(36);
  Register<cZoomBlurDialog>(37);
  Register<cMotionBlurDialog>(38);
  Register<cRadialBlurDialog>(39);
  Register<cUSMDialog>(41);
  Register<cPinchDialog>(48);
  Register<cTwirlDialog>(49);
  Register<cHighPassDialog>(50);
  // Levels, curves and the 3 x 3 kernel.
  Register<cSpatialDialog>(12);
  Register<cLevelDialog>(24);
  Register<cCurvesDialog>(25);
  // Thresholds, the bit mask and the colour mappings.
  Register<cQuantizeDialog>(4);
  Register<cBinaryContrastEnhanceDialog>(15);
  Register<cPosterizeDialog>(22);
  Register<cRGBDialog>(23);
  Register<cTritoneDialog>(53);
  Register<cDuotoneDialog>(54);
  Register<cGradientMapDialog>(55);
  // Render, sketch and photo looks.
  Register<cRenderCloudDialog>(10);
  Register<cRenderCheckerBoardDialog>(11);
  Register<cPortraitGlowDialog>(20);
  Register<cGlowDialog>(21);
  // This entry and the next bypass Register because the constructor needs a template id. The class
  // is the same for both; the dialog works out from the attached filter which sketch it is
  // editing.
  RegisterFilterDialogMaker(42, [] { return cFilterDialogPtr(new cPencilSketchDialog(IDD_FILTER_PENCIL_SKETCH)); });
  RegisterFilterDialogMaker(43, [] { return cFilterDialogPtr(new cPencilSketchDialog(IDD_FILTER_DOTS_SKETCH)); });
  Register<cAdvancedGlowDialog>(44);
  Register<cGroupDialog>(45);
  Register<cColorSketchDialog>(47);
  Register<cMiniatureDialog>(51);
  Register<cVintageDialog>(58);
  RegisterFilterAttrPanel();
}
