/*
 * Builds photo effects by chaining other filters, solid fills and gradations with whole-picture
 * blends onto the target. Each Apply checks that the pictures fit, starts the progress, then
 * drives its steps through a local run object that holds the source, the rectangles, the progress
 * and a cached alpha plane. Working pictures carry layers between steps: a filter or fill writes
 * one, a blend lays it onto the target, and it is often overwritten for the next layer, so the
 * order of steps is part of the result. The first step that answers false ends the look.
 */
#include "filters/photo_look_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "filters/blur_filters.h"
#include "filters/core/row_loop.h"
#include "filters/generator_filters.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filters/point_filters.h"
#include "filters/tone_filters.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/fill.h"
#include "raster/gradation.h"

namespace Morlaven {

using Painter::cCanvas;
using Painter::cChannel;
using Painter::cPicture;

float LookRadius(std::int32_t width, std::int32_t height, double divisor) {
  // The product is taken in 64 bits because large pictures overflow 32: 50000 x 50000 is
  // 2500000000, above the int32 limit of 2147483647.
  const std::int64_t area = std::int64_t{width} * height;
  // The root of the area lets an effect scale with the picture whatever its shape: 1600 x 900
  // gives 1200, so a divisor of 80 yields 15 and one of 160 yields 7.5.
  return static_cast<float>(std::sqrt(static_cast<double>(area)) / divisor);
}

namespace {

using BlendKernel = void (cCanvas::*)(cPoint, const cPicture&, cRect, std::uint8_t);

// One run of a look: the sub-steps report through one stage of the look's
// progress and see the look's rectangles.
class cLookRun {
 public:
  // Keeps references only, so the source, both rectangles and the progress must outlive the run;
  // the looks ensure this by making it a local of Apply.
  cLookRun(const cPicture& source, const cRect& area, const cRect& whole,
           Pattern::cProgress& progress)
      : source_(source), area_(area), whole_(whole), progress_(progress), stage_(&progress) {}

  // Lets a look move the stage's position itself, as the vintage look does after colourizing.
  Pattern::cProgress& Stage() { return stage_; }
  bool Cancelled() const { return progress_.IsCancelled(); }

  // A working picture of the source's size; false when it cannot be made.
  bool Working(cPicture& picture) const {
    // Gives the size only; the looks fill the picture or let a filter write it before they blend
    // from it.
    return picture.Create32(source_.width, source_.height);
  }
  // Called on freshly declared pictures, so it also gives them their size, while CopyInto is for
  // pictures that already have it, such as the target.
  bool CopyOf(cPicture& picture, const cPicture& of) const { return CopyRowsHeedingCancel(picture, of, progress_); }
  // The pixels of `of` into `picture` of the same size, in bands.
  bool CopyInto(cPicture& picture, const cPicture& of) const {
    return CopyPixelsHeedingCancel(picture, of, progress_);
  }

  // `picture`'s alpha into `alpha`, made of its size, in bands of rows with a
  // look at the cancel flag before each.
  bool AlphaOf(cChannel& alpha, const cPicture& picture) const {
    // The cancel check comes first, so no plane is allocated for a run that is already over.
    if (Cancelled() || !alpha.Create(picture.width, picture.height)) return false;
    const std::int32_t band = BandRows(picture.width);
    for (std::int32_t y0 = 0; y0 < picture.height; y0 += band) {
      if (Cancelled()) return false;
      // The end is cut at the height because the last band may be shorter: with bands of 64 rows,
      // a height of 100 gives rows 0 to 63 and 64 to 99.
      for (std::int32_t y = y0; y < std::min(picture.height, y0 + band); ++y) {
        // Pixels lie as blue, green, red, alpha, so offset 3 is the alpha byte and steps of 4 stay
        // on it.
        const std::uint8_t* px = picture.Row(y) + 3;
        std::uint8_t* out = alpha.Row(y);
        for (std::int32_t x = 0; x < picture.width; ++x, px += 4) out[x] = *px;
      }
    }
    return !Cancelled();
  }

  // `picture` laid over `target` at (0, 0) with the opacity, in bands of rows
  // with a look at the cancel flag between them (each pixel alone: the same
  // bytes as one call over the whole).
  bool BlendWithOpacity(cPicture& target, const cPicture& picture, std::int32_t opacity) const {
    const std::int32_t band = BandRows(picture.width);
    for (std::int32_t y0 = 0; y0 < picture.height; y0 += band) {
      if (Cancelled()) return false;
      const std::int32_t y1 = std::min(picture.height, y0 + band);
      // The destination point and the source rectangle both start at y0, so each band lands on the
      // rows it came from. A blend that fails ends the loop with the earlier bands already laid.
      if (!target.BlendRectWithOpacity(cPoint{0, y0}, picture, cRect(0, y0, picture.width, y1), opacity))
        return false;
    }
    return !Cancelled();
  }

  // Runs a sub-filter from `from` into `into`; false when it failed or the run
  // was cancelled.
  bool Run(cFilter& filter, cPicture& into, const cPicture& from) {
    // The looks pass different pictures for input and output, and copy first where a result has to
    // replace its own input. The second test also turns a filter that finished just as the run was
    // cancelled into a false.
    return filter.Apply(into, from, area_, whole_, stage_) && !Cancelled();
  }

  // The whole of `picture` laid onto `target` at (0, 0) by the same-size kernel,
  // masked by the source alpha when asked.
  bool Blend(cPicture& target, const cPicture& picture, BlendKernel kernel, std::uint8_t opacity,
             bool masked) {
    // The canvas lives for this call alone, so a mask set here cannot carry over into a later
    // unmasked blend.
    cCanvas canvas(target);
    if (masked) {
      // The plane is read from the source on the first masked blend and reused by later ones, so
      // the source must not change during the run. Steps that alter the target do not alter the
      // mask. A cancel can leave the plane half written, which is one reason a look has to stop at
      // the first false.
      if (!alpha_.HasData() && !AlphaOf(alpha_, source_)) return false;
      canvas.mask = &alpha_;
      // Mask and target share their origin, so mask pixel (x, y) governs target pixel (x, y).
      canvas.maskX = canvas.maskY = 0;
      canvas.useMask = 1;
    }
    // Bands of rows, so a cancel is heard between them; every row is laid the
    // same way whatever the banding.
    const std::int32_t band = BandRows(picture.width);
    for (std::int32_t y0 = 0; y0 < picture.height; y0 += band) {
      if (Cancelled()) return false;
      const std::int32_t y1 = std::min(picture.height, y0 + band);
      (canvas.*kernel)(cPoint{0, y0}, picture, cRect(0, y0, picture.width, y1), opacity);
    }
    return !Cancelled();
  }

  // `picture` filled with `value` in bands of rows; false when cancelled.
  bool Fill(cPicture& picture, std::uint32_t value) const {
    const std::int32_t rows = BandRows(picture.width);
    for (std::int32_t y0 = 0; y0 < picture.height; y0 += rows) {
      if (Cancelled()) return false;
      // This rectangle has to be computed before the next declaration, because the picture named
      // rows then hides the row count of the same name for the rest of the body.
      const cRect band(0, y0, picture.width, std::min(picture.height, y0 + rows));
      cPicture rows;
      // Attaching makes a view of the band's own pixels, so the fill lands in the picture itself.
      rows.AttachRect(picture, &band);
      rows.Fill(value);
    }
    return !Cancelled();
  }

  // `picture` cleared to transparent black, then colour `rgb` opaque at the top
  // row fading linearly to transparent at the bottom; each row cleared and
  // painted alone, in bands with a look at the cancel flag before each.
  bool VerticalFade(cPicture& picture, std::uint32_t rgb) const {
    Painter::cGradationFill fill;
    fill.Type = Painter::cGradationFill::Linear;
    fill.BeginPoint = cPoint{0, 0};
    // The ramp spans the full height and ends one past the last row, so it stretches with the
    // picture.
    fill.EndPoint = cPoint{0, picture.height};
    // A single colour stop keeps the colour constant along the ramp; only the alpha stops vary, so
    // half way down the alpha is near 128.
    fill.gradation.ColorPoints = {{0, rgb, Painter::cGradation::OwnColor}};
    fill.gradation.AlphaPoints = {{0, 255}, {255, 0}};
    // Prepares the fill once for the whole picture; the points and stops are set before it and
    // left alone afterwards.
    fill.Begin(nullptr, cRect{0, 0, picture.width, picture.height});
    const std::int32_t band = BandRows(picture.width);
    for (std::int32_t y0 = 0; y0 < picture.height; y0 += band) {
      if (Cancelled()) return false;
      for (std::int32_t y = y0; y < std::min(picture.height, y0 + band); ++y) {
        std::uint8_t* row = picture.Row(y);
        // Working pictures are reused between layers, so without the clearing an earlier layer
        // could show through where the fade is transparent.
        std::memset(row, 0, std::size_t(picture.width) * 4);
        fill.FillPictureRow(y, picture.width, 255, row);
      }
    }
    return !Cancelled();
  }

  // The gradient map with the given colour stops (position, 0xRRGGBB).
  bool GradientMap(cPicture& into, const cPicture& from,
                   std::initializer_list<std::pair<int, std::uint32_t>> stops) {
    cGradientMapFilter map;
    // Any stops the filter starts with are removed, so the look's own stops alone define the map.
    map.gradation.ColorPoints.clear();
    // Positions are narrowed to a byte, so they must lie in 0 to 255; the looks list them in
    // rising order.
    for (const auto& [position, rgb] : stops)
      map.gradation.ColorPoints.push_back(
          {static_cast<std::uint8_t>(position), rgb, Painter::cGradation::OwnColor});
    return Run(map, into, from);
  }

  // The curves filter with the red, green, blue and composite curves through
  // the given points (an empty list leaves the identity).
  bool Curves(cPicture& into, const cPicture& from, std::initializer_list<cPointF> red,
              std::initializer_list<cPointF> green, std::initializer_list<cPointF> blue,
              std::initializer_list<cPointF> composite = {}) {
    cCurvesFilter curves;
    // The order matches the filter's channel indices 0 to 3. Pointers are enough, since the lists
    // live until the caller's full expression ends.
    const std::initializer_list<cPointF>* lists[4] = {&red, &green, &blue, &composite};
    for (int k = 0; k < 4; ++k) {
      if (lists[k]->size() == 0) continue;
      curves.channels[k].curve.Points.assign(lists[k]->begin(), lists[k]->end());
      // Second derivatives follow from the points, so any kept for the old points are dropped
      // along with them.
      curves.channels[k].curve.SecondDerivatives.clear();
    }
    return Run(curves, into, from);
  }

  // The hue/saturation filter colourizing with hue and saturation, all range
  // adjustments 0.
  bool Colorize(cPicture& into, const cPicture& from, std::int32_t hue,
                std::int32_t saturation) {
    cHSBAdjustFilter colorize;
    colorize.colorize = true;
    colorize.colorizeHue = hue;
    colorize.colorizeSaturation = saturation;
    colorize.colorizeBrightness = 0;
    return Run(colorize, into, from);
  }

  // The Gaussian blur with its kernel built for `radius`, whatever its size.
  bool Blur(cPicture& into, const cPicture& from, float radius) {
    cGaussianBlurFilter gaussian;
    gaussian.radius = radius;
    // The kernel depends on the radius, so it is built after the radius is set and before it is
    // applied.
    gaussian.BuildKernel();
    // This entry takes no rectangles, so the blur cannot go through Run and makes the same cancel
    // check itself.
    return gaussian.ApplyBuiltKernel(into, from, stage_) && !Cancelled();
  }

  // The add-noise filter, monochrome, at `amount`.
  bool Noise(cPicture& into, const cPicture& from, std::int32_t amount) {
    cAddNoiseFilter noise;
    noise.amount = amount;
    noise.monochrome = true;
    return Run(noise, into, from);
  }

 private:
  // Borrowed from the caller of Apply, like the three references below; the run owns just the
  // stage and the alpha plane.
  const cPicture& source_;
  const cRect& area_;
  const cRect& whole_;
  Pattern::cProgress& progress_;
  Pattern::cSlaveProgress stage_;
  // Stays empty until the first masked blend, so looks that never mask do not pay for it.
  cChannel alpha_;
};

// Member pointers of one signature let a look choose the blend mode as a plain argument, while
// Blend does the masking and banding alike for all of them.
constexpr BlendKernel kOverlay = &cCanvas::BlendOverlay;
constexpr BlendKernel kScreen = &cCanvas::BlendScreen;
constexpr BlendKernel kSoftLight = &cCanvas::BlendSoftLight;
constexpr BlendKernel kDarken = &cCanvas::BlendDarken;
constexpr BlendKernel kHardLight = &cCanvas::BlendHardLight;

}  // namespace

// --- vintage ---

std::span<const cParam<cVintageFilter>> cVintageFilter::Parameters() {
  using F = cVintageFilter;
  // Each accessor returns the field's address without its type, so the kind in the same row must
  // match the field: Int for an int32, Color for a packed uint32. In the Int rows the pair before
  // the last three values is the range, such as -50 to 50 for brightness. The three closing values
  // repeat the field's initialiser in the header, so a new default has to be entered in both
  // places.
  static const cParam<F> table[] = {
      {"brightness", ParamKind::Int, [](F& f, int) -> void* { return &f.brightness; }, 0, 1, -50,
       50, 20, 20, 20},
      {"contrast", ParamKind::Int, [](F& f, int) -> void* { return &f.contrast; }, 0, 1, -50, 50,
       20, 20, 20},
      {"hue", ParamKind::Int, [](F& f, int) -> void* { return &f.hue; }, 0, 1, 0, 360, 53, 53, 53},
      {"saturation", ParamKind::Int, [](F& f, int) -> void* { return &f.saturation; }, 0, 1, 0,
       100, 25, 25, 25},
      {"colorizeOpacity", ParamKind::Int, [](F& f, int) -> void* { return &f.colorizeOpacity; },
       0, 1, 0, 255, 64, 64, 64},
      {"fillColor", ParamKind::Color, [](F& f, int) -> void* { return &f.fillColor; }, 0, 1, 0, 0,
       0xFFFF0080u, 0xFFFF0080u, 0xFFFF0080u},
      {"fillOpacity", ParamKind::Int, [](F& f, int) -> void* { return &f.fillOpacity; }, 0, 1, 0,
       255, 12, 12, 12},
      {"duotoneHighlight", ParamKind::Color,
       [](F& f, int) -> void* { return &f.duotoneHighlight; }, 0, 1, 0, 0, 0xFFFEF23Cu,
       0xFFFEF23Cu, 0xFFFEF23Cu},
      {"duotoneShadow", ParamKind::Color, [](F& f, int) -> void* { return &f.duotoneShadow; }, 0,
       1, 0, 0, 0xFF3266B1u, 0xFF3266B1u, 0xFF3266B1u},
      {"duotoneOpacity", ParamKind::Int, [](F& f, int) -> void* { return &f.duotoneOpacity; }, 0,
       1, 0, 255, 76, 76, 76},
      {"borderOpacity", ParamKind::Int, [](F& f, int) -> void* { return &f.borderOpacity; }, 0, 1,
       0, 255, 150, 150, 150},
  };
  // The table has static storage, so the returned span stays valid after the call.
  return table;
}

bool cVintageFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                           const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  // The steps read this clamped copy instead of the fields, which keeps the opacities within 0 to
  // 255 for the arithmetic below.
  const cVintageFilter p = Clamped();
  const std::int32_t w = source.width, h = source.height;
  // The colour fill is the one step that runs its rows on this progress directly, so the total is
  // the height when it runs and 0 when it is skipped.
  progress.Begin(p.fillOpacity != 0 ? h : 0, 0);
  cLookRun run(source, area, whole, progress);
  cPicture work;
  if (!run.CopyOf(work, source)) return false;

  cBrightnessContrastFilter tone;
  tone.brightness = p.brightness;
  tone.contrast = p.contrast;
  if (!run.Run(tone, work, source)) return false;
  // This is the first write to the target. Red drops in the middle (141 to 105), green gains
  // contrast (194 to 216), and blue is squeezed from both ends (0 to 23, 255 to 232), which adds
  // blue to the shadows and takes it from the highlights.
  if (!run.Curves(target, work, {{0, 0}, {141, 105}, {255, 255}},
                  {{0, 0}, {84, 84}, {194, 216}, {255, 255}}, {{0, 23}, {255, 232}}))
    return false;

  const cRect all(0, 0, w, h);
  if (p.colorizeOpacity >= 1) {
    if (!run.Colorize(work, target, p.hue, p.saturation)) return false;
    run.Stage().SetPos(h);
    // The layer was made from the target itself, so this mixes the colourized version back in, at
    // the default 64 of 255 by about a quarter.
    if (!run.BlendWithOpacity(target, work, p.colorizeOpacity)) return false;
  }

  if (p.fillOpacity > 0) {
    // The colour's own alpha takes part too, so a fill colour with alpha 0 changes nothing even at
    // full fill opacity.
    const std::int32_t colorAlpha = static_cast<std::int32_t>(p.fillColor >> 24);
    if (!SerialRows(progress, h, [&](std::int32_t y) {
          std::uint8_t* t = target.Row(y);
          for (std::int32_t x = 0; x < w; ++x, t += 4) {
            // Three factors of 0 to 255 are divided by 255 x 255, which leaves 0 to 255; the
            // largest product, 16581375, fits in an int32. With an opaque colour and the default
            // opacity of 12, an opaque pixel gets 12, one with alpha 128 gets 6, and alpha 21 or
            // less gives 0.
            const std::int32_t o = colorAlpha * t[3] * p.fillOpacity / 65025;
            // A weight of 0 is skipped, so fully transparent pixels keep their bytes exactly.
            if (o != 0) Painter::StorePixel(t, BlendColorOver(Painter::LoadPixel(t), p.fillColor, o));
          }
        }))
      return false;
  }

  if (p.duotoneOpacity > 0) {
    cDuotoneFilter duotone;
    duotone.highlight = p.duotoneHighlight;
    duotone.shadow = p.duotoneShadow;
    // Works on the target as tinted so far. The mix below lets about 70 percent of those colours
    // through at the default opacity of 76.
    if (!run.Run(duotone, work, target)) return false;
    if (!run.BlendWithOpacity(target, work, p.duotoneOpacity)) return false;
  }

  if (p.borderOpacity > 0) {
    // The dark border: black fading in from the centre to the corners, laid
    // only where the target is opaque.
    Painter::cGradationFill border;
    border.Type = Painter::cGradationFill::Radial;
    border.BeginPoint = cPoint{w / 2, h / 2};
    // The ramp runs from the centre to the bottom right corner, half the diagonal: 800 x 600 goes
    // from (400, 300) to (800, 600), a distance of 500. The other corners lie equally far out and
    // so darken as much.
    border.EndPoint = cPoint{w, h};
    border.gradation.ColorPoints = {{255, 0x000000, Painter::cGradation::OwnColor}};
    // Only the alpha varies, from nothing at the centre to the border opacity at the far end. The
    // cast loses nothing because the clamped value is at most 255.
    border.gradation.AlphaPoints = {{0, 0}, {255, static_cast<std::uint8_t>(p.borderOpacity)}};
    // In bands of rows with a look at the cancel flag between them; the
    // gradation and the masked draw give each pixel alone, whatever the bands.
    const std::int32_t kBorderRows = BandRows(w);
    // The border is painted on a copy, so the target's alpha can still be read unchanged and used
    // to lay the result back.
    if (!run.CopyOf(work, target)) return false;
    {
      cCanvas canvas(work);
      for (std::int32_t y0 = 0; y0 < h; y0 += kBorderRows) {
        if (progress.IsCancelled()) return false;
        cRect rect(0, y0, w, std::min(h, y0 + kBorderRows));
        canvas.FillRectWith(rect, &border, nullptr);
      }
    }
    // The run's cached plane holds the source's alpha, so a separate one is taken from the target,
    // before any of its rows are redrawn.
    cChannel alpha;
    if (!run.AlphaOf(alpha, target)) return false;
    cCanvas canvas(target);
    canvas.mask = &alpha;
    canvas.useMask = 1;
    for (std::int32_t y0 = 0; y0 < h; y0 += kBorderRows) {
      if (progress.IsCancelled()) return false;
      cPoint at{0, y0};
      cRect rect(0, y0, w, std::min(h, y0 + kBorderRows));
      canvas.DrawPicture(at, work, rect);
    }
  }
  return !progress.IsCancelled();
}

// --- the fixed looks ---

bool cSunsetFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                          const cRect& whole, Pattern::cProgress& progress) {
  // The guard comes before any write, so a pair that does not fit or an early cancel leaves the
  // target untouched. The other fixed looks start the same way.
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  cPicture w;
  // The target must hold the photo before anything is blended onto it, and the working picture
  // gets its size here.
  if (!run.CopyInto(target, source) || !run.CopyOf(w, source)) return false;
  // Dark tones map to red and bright ones to yellow, then go over the photo at half strength.
  if (!run.GradientMap(w, source, {{0, 0xEF0D0D}, {255, 0xF4DB0A}}) ||
      !run.Blend(target, w, kOverlay, 128, false))
    return false;
  // The fade covers the whole frame, so it is masked by the source alpha; unmasked, it would also
  // be laid on transparent areas. The mapped layer above comes from the photo and goes on without
  // a mask.
  return run.VerticalFade(w, 0xFF7700) && run.Blend(target, w, kOverlay, 120, true);
}

bool cCoolFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                        const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  cPicture w;
  if (!run.CopyInto(target, source) || !run.CopyOf(w, source)) return false;
  // The middle stop gives the midtones a blue of their own between the shadow and highlight tints.
  // At 200 of 255 the overlay is nearly four fifths strong.
  return run.GradientMap(w, source, {{0, 0x0AADD6}, {128, 0x4BC7ED}, {255, 0xB7EDFF}}) &&
         run.Blend(target, w, kOverlay, 200, false);
}

bool cCuteFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                        const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  if (!run.CopyInto(target, source)) return false;
  cPicture w;
  // Screen only lightens, so this violet shows most in the dark parts of the photo.
  if (run.Cancelled() || !run.Working(w) || !run.Fill(w, 0xFF5000FFu)) return false;
  if (!run.Blend(target, w, kScreen, 120, true)) return false;
  // The blend above has finished with the working picture, so it can be refilled for the next
  // layer.
  if (!run.Fill(w, 0xFFFEFFCEu)) return false;
  if (!run.Blend(target, w, kSoftLight, 200, true)) return false;
  // VerticalFade clears each row itself, so the solid colour left from the last layer needs no
  // wiping first.
  return run.VerticalFade(w, 0xFE9400) && run.Blend(target, w, kSoftLight, 220, true);
}

bool cExtremeContrastFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                                   const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  cDesaturateFilter desaturate;
  // The grey is the largest of the three channels, so (200, 100, 50) becomes 200 and vivid colours
  // come out bright.
  if (!run.Run(desaturate, target, source)) return false;
  cPicture w;
  // The blend reads one picture while it changes the other, so the grey needs a copy before it can
  // be overlaid on itself.
  if (!run.CopyOf(w, target)) return false;
  // Overlaying the grey on itself steepens the contrast; the untouched source at full strength
  // then brings the colours back.
  return run.Blend(target, w, kOverlay, 128, false) &&
         run.Blend(target, source, kOverlay, 255, false);
}

bool cTrendyRetroFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                               const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  // One pass goes straight from source to target, so no working picture is needed. Red is lifted
  // in the middle (114 to 143), blue is lowered (136 to 109), and green is bent into an S (93 to
  // 74, 158 to 177).
  return run.Curves(target, source, {{0, 0}, {114, 143}, {255, 255}},
                    {{0, 0}, {93, 74}, {158, 177}, {255, 255}}, {{0, 0}, {136, 109}, {255, 255}});
}

bool cDarkProcessedLomoFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                                     const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  // In the shadows red and green fall (50 to 42, 62 to 50) while blue rises (65 to 77), which
  // cools the dark tones.
  if (!run.Curves(target, source, {{0, 0}, {50, 42}, {218, 210}, {255, 255}},
                  {{0, 0}, {62, 50}, {213, 202}, {255, 255}},
                  {{0, 0}, {65, 77}, {216, 206}, {255, 255}}))
    return false;
  cPicture a, b;
  // The second picture keeps the curves result, because the darken step changes the target before
  // the gradient map needs to read it.
  if (!run.Working(a) || !run.CopyOf(b, target)) return false;
  cGrayScaleFilter gray;
  // The first working picture serves twice: it holds the grey layer until that is blended, then
  // the gradient map overwrites it.
  return run.Run(gray, a, target) && run.Blend(target, a, kDarken, 200, false) &&
         run.GradientMap(a, b, {{0, 0x373153}, {255, 0x9C89A5}}) &&
         run.Blend(target, a, kHardLight, 128, false);
}

bool cCoolRetroAnalogFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                                   const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  // The fourth list is the composite curve. Blue runs only from 42 to 214, so blacks turn bluish
  // and whites lose some of their blue.
  if (!run.Curves(target, source, {{0, 0}, {71, 42}, {203, 218}, {255, 234}},
                  {{0, 0}, {105, 127}, {255, 242}}, {{0, 42}, {82, 110}, {189, 159}, {255, 214}},
                  {{0, 0}, {62, 53}, {201, 209}, {255, 255}}))
    return false;
  cPicture w, v;
  if (!run.Working(w)) return false;
  if (!run.Fill(w, 0xFFFF1EE8u) || !run.Blend(target, w, kSoftLight, 50, true)) return false;
  if (!run.CopyOf(v, target)) return false;
  // The copy made above is the sharp input, so the solid layer, already blended, can be
  // overwritten with the blurred picture.
  if (!run.Blur(w, v, LookRadius(source.width, source.height, 80.0))) return false;
  // Darken keeps the lower value in each channel, so the blur spreads dark areas outwards while
  // bright ones do not glow into them.
  if (!run.Blend(target, w, kDarken, 128, true)) return false;
  // Screen leaves a pixel unchanged under black, so over this black base only the grain lightens
  // the picture, and at 40 of 255 only faintly.
  return run.Fill(v, 0xFF000000u) && run.Noise(w, v, 100) && run.Blend(target, w, kScreen, 40, true);
}

bool cOverProcessedFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                                 const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  // The total is three heights here, where the other fixed looks use one.
  progress.Begin(3 * source.height, 0);
  cLookRun run(source, area, whole, progress);
  cPicture w, v;
  if (!run.CopyInto(target, source) || !run.Working(w) || !run.Fill(w, 0))
    return false;
  cHighPassFilter highPass;
  highPass.radius = LookRadius(source.width, source.height, 160.0);
  if (!run.Run(highPass, w, source)) return false;
  // The same detail layer is laid on three times, each time over the previous result, which pushes
  // edges further than one pass at full opacity could.
  if (!run.Blend(target, w, kHardLight, 255, false) ||
      !run.Blend(target, w, kHardLight, 255, false) ||
      !run.Blend(target, w, kHardLight, 128, false))
    return false;
  // A grey near the middle changes little in hard light, so the weak noise added to it shows
  // mainly as fine grain.
  if (!run.Working(v) || !run.Fill(v, 0xFF868686u)) return false;
  if (!run.Noise(w, v, 5) || !run.Blend(target, w, kHardLight, 255, true)) return false;
  // The saturation filter is to write the target, so its input is first copied into the picture
  // that the grain no longer needs.
  if (!run.CopyInto(v, target)) return false;
  cHSBAdjustFilter saturation;
  saturation.ranges[0].saturation = -40;
  return run.Run(saturation, target, v);
}

bool cOldFilter::Apply(cPicture& target, const cPicture& source, const cRect& area,
                       const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source) || progress.IsCancelled()) return false;
  progress.Begin(source.height, 0);
  cLookRun run(source, area, whole, progress);
  cPicture w;
  if (!run.Working(w)) return false;
  // Colourizing writes the target directly, so the blur and the noise below both start from the
  // toned picture.
  if (!run.Colorize(target, source, 40, 25)) return false;
  // The small divisor gives a wide blur, 120 for 1600 x 900, so the layer holds broad areas of
  // light and dark with little detail.
  if (!run.Blur(w, target, LookRadius(source.width, source.height, 10.0))) return false;
  if (!run.Blend(target, w, kOverlay, 178, false)) return false;
  // The blurred layer is spent, so its picture now takes a noisy version of the current target,
  // laid back at about a fifth of full strength.
  return run.Fill(w, 0) && run.Noise(w, target, 100) && run.Blend(target, w, kSoftLight, 50, false);
}

}  // namespace Morlaven
