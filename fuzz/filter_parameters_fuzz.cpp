// Filter parameters as a damaged settings file may hold them: any bytes in
// the parameter fields of the colour, tone, blur, convolution, rank and
// morphology filters and of the vintage look, then a run on a small
// picture made of the remaining bytes. Apply must stay inside its buffers and
// answer true.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/core/catalogue.h"
#include "filters/generator_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/morphology_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/photo_look_filters.h"
#include "filters/point_filters.h"
#include "filters/portrait_glow_filter.h"
#include "filters/rank_filters.h"
#include "filters/tone_filters.h"
#include "filters/transform_filters.h"

namespace {

// Runs one filter with raw input bytes in its parameters, reading everything from a single cursor
// that moves forward only. The entry point takes a byte to pick the filter, Damage then overwrites
// that filter's fields, and what is left gives the picture's width, height and pixels in that
// order. The reader is passed on by reference, so each step starts where the last one stopped, and
// changing the order or size of any read changes what a stored input means. Running out of bytes
// is not an error, since the remaining reads give zeros.
struct cReader {
  const std::uint8_t* data;
  std::size_t size;
  template <class T>
  void Into(T& value) {  // raw bytes of a trivially copyable field; zeros when exhausted
    // Zeroed first, so a value cut short by the end of the input keeps zeros in its missing bytes:
    // with 05 01 left, a 32-bit integer becomes 261 on a little-endian machine.
    std::uint8_t bytes[sizeof(T)] = {};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    // An empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(bytes, data, n);
    // Both move by the same n, so size stays the number of bytes left and cannot wrap below zero.
    data += n;
    size -= n;
    std::memcpy(&value, bytes, sizeof(T));
  }
  std::uint8_t Byte() {
    std::uint8_t b = 0;
    Into(b);
    return b;
  }
};

// The tests are independent ifs, not an else chain: a filter that matches several of the classes
// goes through each matching block in turn. One that matches none keeps the parameters it was
// created with and uses up no input.
void Damage(Morlaven::cFilter& filter, cReader& in) {
  using namespace Morlaven;
  if (auto* f = dynamic_cast<cPosterizeFilter*>(&filter)) in.Into(f->levels);
  if (auto* f = dynamic_cast<cBrightnessContrastFilter*>(&filter)) {
    in.Into(f->brightness);
    in.Into(f->contrast);
  }
  if (auto* f = dynamic_cast<cBinaryContrastEnhanceFilter*>(&filter)) {
    in.Into(f->threshold);
    in.Into(f->redThreshold);
    in.Into(f->greenThreshold);
    in.Into(f->blueThreshold);
    // Only the low bit counts, so the flag gets 0 or 1 whatever the byte: 0xFE gives 0, 0x03 gives
    // 1.
    f->perChannel = in.Byte() & 1;
  }
  if (auto* f = dynamic_cast<cQuantizeFilter*>(&filter)) in.Into(f->mask);
  if (auto* f = dynamic_cast<cRGBFilter*>(&filter)) {
    in.Into(f->sourceColor);
    in.Into(f->targetColor);
  }
  if (auto* f = dynamic_cast<cHSBAdjustFilter*>(&filter)) {
    for (auto& r : f->ranges) in.Into(r);
    f->colorize = in.Byte() & 1;
    in.Into(f->colorizeHue);
    in.Into(f->colorizeSaturation);
    in.Into(f->colorizeBrightness);
  }
  if (auto* f = dynamic_cast<cColorBalanceFilter*>(&filter))
    for (auto& t : f->tones) in.Into(t);
  if (auto* f = dynamic_cast<cLevelFilter*>(&filter))
    for (auto& c : f->channels) in.Into(c);
  if (auto* f = dynamic_cast<cCurvesFilter*>(&filter)) {
    for (auto& c : f->channels) {
      in.Into(c.inputBlack);
      in.Into(c.inputWhite);
      in.Into(c.outputBlack);
      in.Into(c.outputWhite);
      in.Into(c.curve.Clamp);
      // From 0 to 7 points, so empty and single-point curves occur too; a byte of 13 gives 5.
      c.curve.Points.resize(in.Byte() % 8);
      for (auto& p : c.curve.Points) in.Into(p);
      // Values worked out for earlier points would not belong to the new ones, so the filter
      // starts with none.
      c.curve.SecondDerivatives.clear();
    }
  }
  // Blurs, convolutions, rank and morphology filters.
  if (auto* f = dynamic_cast<cBoxBlurFilter*>(&filter)) in.Into(f->radius);
  if (auto* f = dynamic_cast<cGaussianBlurFilter*>(&filter)) in.Into(f->radius);  // kernel left stale
  if (auto* f = dynamic_cast<cHighPassFilter*>(&filter)) in.Into(f->radius);
  if (auto* f = dynamic_cast<cZoomBlurFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->centerX);
    in.Into(f->centerY);
  }
  if (auto* f = dynamic_cast<cRadialBlurFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->centerX);
    in.Into(f->centerY);
  }
  if (auto* f = dynamic_cast<cMotionBlurFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->angle);
    in.Into(f->distance);
  }
  if (auto* f = dynamic_cast<cPortraitGlowFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->brightness);
    in.Into(f->contrast);
    in.Into(f->depth);
  }
  if (auto* f = dynamic_cast<cSpatialFilter*>(&filter)) {
    // From 0 to 11 coefficients; a byte of 25 gives 1.
    f->kernel.resize(in.Byte() % 12);  // a record may hold any count
    for (auto& k : f->kernel) in.Into(k);
    in.Into(f->divisor);
    in.Into(f->scale);
    f->subtractSource = in.Byte() & 1;
    f->sourceMinusResult = in.Byte() & 1;
    f->addSource = in.Byte() & 1;
  }
  if (auto* f = dynamic_cast<cEdgeFilter*>(&filter)) in.Into(f->bias);
  if (auto* f = dynamic_cast<cMedianFilter*>(&filter)) in.Into(f->size);
  if (auto* f = dynamic_cast<cMinimumFilter*>(&filter)) in.Into(f->repeat);
  if (auto* f = dynamic_cast<cMaximumFilter*>(&filter)) in.Into(f->repeat);
  if (auto* f = dynamic_cast<cOpeningFilter*>(&filter)) in.Into(f->repeat);
  if (auto* f = dynamic_cast<cClosingFilter*>(&filter)) in.Into(f->repeat);
  if (auto* f = dynamic_cast<cOutliningFilter*>(&filter)) in.Into(f->repeat);
  if (auto* f = dynamic_cast<cMosaicFilter*>(&filter)) {
    in.Into(f->cellWidth);
    in.Into(f->cellHeight);
  }
  if (auto* f = dynamic_cast<cRenderCheckerBoardFilter*>(&filter)) {
    in.Into(f->cellWidth);
    in.Into(f->cellHeight);
  }
  if (auto* f = dynamic_cast<cAddNoiseFilter*>(&filter)) in.Into(f->amount);
  if (auto* f = dynamic_cast<cTransformFilter*>(&filter)) in.Into(f->edgeMode);
  if (auto* f = dynamic_cast<cTwirlFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->angle);
    in.Into(f->centerX);
    in.Into(f->centerY);
  }
  if (auto* f = dynamic_cast<cPinchFilter*>(&filter)) {
    in.Into(f->radius);
    in.Into(f->angle);
    in.Into(f->amount);
    in.Into(f->centerX);
    in.Into(f->centerY);
  }
  if (auto* f = dynamic_cast<cDiffuseFilter*>(&filter)) in.Into(f->radius);
  if (auto* f = dynamic_cast<cGammaFilter*>(&filter)) in.Into(f->gamma);
  if (auto* f = dynamic_cast<cExposureFilter*>(&filter)) in.Into(f->exposure);
  if (auto* f = dynamic_cast<cTemperatureFilter*>(&filter)) in.Into(f->temperature);
  if (auto* f = dynamic_cast<cVintageFilter*>(&filter)) {
    // Pointers, so that the loop writes into the filter itself; the order of the list decides
    // which bytes each field gets.
    for (auto* field : {&f->brightness, &f->contrast, &f->hue, &f->saturation,
                        &f->colorizeOpacity, &f->fillOpacity, &f->duotoneOpacity,
                        &f->borderOpacity})
      in.Into(*field);
    in.Into(f->fillColor);
    in.Into(f->duotoneHighlight);
    in.Into(f->duotoneShadow);
  }
  if (auto* f = dynamic_cast<cChannelMixerFilter*>(&filter)) {
    f->monochrome = in.Byte() & 1;
    // Four values for each of the four mixes, 16 in all, read whether or not monochrome was set.
    for (auto* mix : {f->monoMix, f->redMix, f->greenMix, f->blueMix})
      for (int i = 0; i < 4; ++i) in.Into(mix[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cReader in{data, size};
  // The remainder keeps the index between 0 and kFilterCount - 1.
  auto filter = Morlaven::CreateFilter(in.Byte() % Morlaven::kFilterCount);
  if (!filter) return 0;
  Damage(*filter, in);
  // Each side is 1 to 16, never empty: a byte of 15 gives 16, a byte of 16 gives 1, and exhausted
  // input gives 1.
  const int w = 1 + in.Byte() % 16, h = 1 + in.Byte() % 16;
  Painter::cPicture source, target;
  source.Create32(w, h);
  target.Create32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four bytes a pixel, row by row, at most 1024 for a 16 by 16 picture; pixels beyond the
      // input are 0.
      std::uint32_t c = 0;
      in.Into(c);
      Painter::StorePixel(source.PixelAt(x, y), c);
    }
  Pattern::cProgress progress;
  const cRect r(0, 0, w, h);
  // The same rectangle, covering the whole picture, is passed twice. A false answer counts as a
  // finding, and the abort makes the fuzzer keep the input.
  if (!filter->Apply(target, source, r, r, progress)) std::abort();
  return 0;
}
