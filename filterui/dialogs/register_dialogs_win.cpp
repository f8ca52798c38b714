#include "filterui/dialogs/register_dialogs.h"

#include <memory>

#include "filterui/dialogs/blur_dialogs.h"
#include "filterui/dialogs/colour_dialogs.h"
#include "filterui/dialogs/levels_curves_dialogs.h"
#include "filterui/dialogs/spatial_dialog.h"
#include "filterui/filter_attr_panel.h"
#include "filterui/filter_table.h"

namespace {

template <class D>
void Register(std::int32_t index) {
  RegisterFilterDialogMaker(index, [] { return cFilterDialogPtr(new D); });
}

}  // namespace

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
  RegisterFilterAttrPanel();
}
