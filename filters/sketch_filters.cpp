#include "filters/sketch_filters.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/core/row_loop.h"
#include "filters/hue_balance_filters.h"
#include "filters/point_filters.h"
#include "filters/transform_filters.h"
#include "foundation/parallel.h"
#include "foundation/scratch_lease.h"
#include "raster/blend/blend_pixel.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/fill.h"

namespace Morlaven {

namespace {

using namespace Painter::BlendPixel;

cRect Grown(const cRect& r, std::int32_t by) {
  return cRect(r.left - by, r.top - by, r.right + by, r.bottom + by);
}

// Blurs `picture` in place with a Gaussian of sigma `radius`.
bool BlurInPlace(Painter::cPicture& picture, float radius, const cRect& area, const cRect& whole,
                 Pattern::cProgress& progress) {
  cGaussianBlurFilter gaussian;
  gaussian.radius = radius;
  gaussian.BuildKernel();
  return gaussian.Apply(picture, picture, area, whole, progress);
}

// The first steps of both sketches: P = the grey picture, Q = its negative.
bool GreyAndNegative(Painter::cPicture& grey, Painter::cPicture& negative,
                     const Painter::cPicture& source, const cRect& area, const cRect& whole,
                     Pattern::cProgress& progress, Pattern::cSlaveProgress& stage) {
  progress.Begin(source.height, 0);
  if (!CopyRowsHeedingCancel(grey, source, progress) || !CopyRowsHeedingCancel(negative, source, progress))
    return false;
  cGrayScaleFilter greyScale;
  if (!greyScale.Apply(grey, source, area, whole, stage)) return false;
  cInvertFilter invert;
  return invert.Apply(negative, grey, area, whole, stage);
}

// target = the grey picture with its (blurred or scattered) negative added
// over it; the opacity of each pixel from `opacity`(negative, grey).
template <class Opacity>
bool AddNegative(Painter::cPicture& target, const Painter::cPicture& grey,
                 const Painter::cPicture& negative, Pattern::cProgress& progress,
                 Opacity opacity) {
  const std::int32_t w = grey.width;
  return SerialRows(progress, grey.height, [&](std::int32_t y) {
    std::uint8_t* t = target.Row(y);
    const std::uint8_t* p = grey.Row(y);
    const std::uint8_t* q = negative.Row(y);
    for (std::int32_t i = 0; i < 4 * w; i += 4) {
      std::copy(p + i, p + i + 4, t + i);
      BlendModeOver<Add>(t + i, q + i, opacity(q[i + 3], p[i + 3]));
    }
  });
}

// Both sketches: the grey picture with its negative added over it, after `spread`
// (a blur or a scatter) has worked on the negative in place.
template <class Spread, class Opacity>
bool SketchOfNegative(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
                      const cRect& whole, Pattern::cProgress& progress, Spread spread, Opacity opacity) {
  if (!PicturesFit(target, source)) return false;
  Painter::cPicture grey, negative;
  Pattern::cSlaveProgress stage(&progress);
  if (!GreyAndNegative(grey, negative, source, area, whole, progress, stage)) return false;
  if (!spread(negative, stage)) return false;
  return AddNegative(target, grey, negative, progress, opacity);
}

}  // namespace

// --- pencil sketch ---

std::span<const cParam<cPencilSketchFilter>> cPencilSketchFilter::Parameters() {
  using F = cPencilSketchFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 2.0,
       5.0, 5.0},
  };
  return table;
}

cRect& cPencilSketchFilter::RequiredArea(cRect& out, const cRect& request,
                                         const cPictureSize&) const {
  out = Grown(request, static_cast<std::int32_t>(std::ceil(3.0f * Clamped().radius)));
  return out;
}

bool cPencilSketchFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                                const cRect& area, const cRect& whole,
                                Pattern::cProgress& progress) {
  const auto p = Clamped();
  return SketchOfNegative(
      target, source, area, whole, progress,
      [&](Painter::cPicture& negative, Pattern::cProgress& stage) {
        return BlurInPlace(negative, p.radius, area, whole, stage);
      },
      [](int qa, int pa) { return qa * pa / 255; });
}

// --- dots sketch ---

std::span<const cParam<cDotsSketchFilter>> cDotsSketchFilter::Parameters() {
  using F = cDotsSketchFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Float, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 2.0,
       100.0, 100.0},
  };
  return table;
}

cRect& cDotsSketchFilter::RequiredArea(cRect& out, const cRect& request,
                                       const cPictureSize&) const {
  out = Grown(request, static_cast<std::int32_t>(std::ceil(Clamped().radius)));
  return out;
}

bool cDotsSketchFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                              const cRect& area, const cRect& whole,
                              Pattern::cProgress& progress) {
  const auto p = Clamped();
  return SketchOfNegative(
      target, source, area, whole, progress,
      [&](Painter::cPicture& negative, Pattern::cProgress& stage) {
        // Scattered in place: later pixels may pick up pixels this run has moved.
        cDiffuseFilter diffuse;
        diffuse.edgeMode = 1;
        diffuse.radius = static_cast<std::int32_t>(p.radius);
        return diffuse.Apply(negative, negative, area, whole, stage);
      },
      [](int qa, int) { return qa; });
}

// --- colour sketch ---

std::span<const cParam<cColorSketchFilter>> cColorSketchFilter::Parameters() {
  using F = cColorSketchFilter;
  // A softness of 0 (the dialog offers 1 to 20) keeps its meaning, no blur;
  // an unknown type copies the source, so neither needs clamping.
  static const cParam<F> table[] = {
      {"softness", ParamKind::Int, [](F& f, int) -> void* { return &f.softness; }, 0, 1, 0, 20, 1,
       1, 1},
      {"opacity", ParamKind::Int, [](F& f, int) -> void* { return &f.opacity; }, 0, 1, 0, 255, 255,
       255, 255},
      {"type", ParamKind::Int, [](F& f, int) -> void* { return &f.type; }, 0, 1, kIntMin, kIntMax,
       0, kKeep, kKeep},
  };
  return table;
}

cRect& cColorSketchFilter::RequiredArea(cRect& out, const cRect& request,
                                        const cPictureSize&) const {
  out = Grown(request, Clamped().softness);
  return out;
}

bool cColorSketchFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect& area, const cRect& whole,
                               Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  progress.Begin(source.height, 0);
  Painter::cPicture edges;
  if (!CopyRowsHeedingCancel(edges, source, progress)) return false;
  Pattern::cSlaveProgress stage(&progress);
  cEdgeFilter sobel;
  if (!sobel.Apply(edges, source, area, whole, stage)) return false;
  if (p.softness != 0 &&
      !BlurInPlace(edges, static_cast<float>(p.softness), area, whole, stage))
    return false;
  void (*lay)(std::uint8_t*, const std::uint8_t*, int) = p.type == 0   ? BlendModeOver<Overlay>
                                                         : p.type == 1 ? BlendModeOver<ColorBurn>
                                                         : p.type == 2 ? BlendModeOver<SoftLight>
                                                                       : nullptr;
  const std::int32_t w = source.width;
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* t = target.Row(y);
    const std::uint8_t* s = source.Row(y);
    const std::uint8_t* e = edges.Row(y);
    std::copy(s, s + 4 * w, t);
    if (!lay) return;
    for (std::int32_t i = 0; i < 4 * w; i += 4) {
      const std::uint8_t top[4] = {static_cast<std::uint8_t>(255 - e[i]),
                                   static_cast<std::uint8_t>(255 - e[i + 1]),
                                   static_cast<std::uint8_t>(255 - e[i + 2]), 255};
      lay(t + i, top, s[i + 3] * p.opacity * e[i + 3] / 65025);
    }
  });
}

// --- miniature ---

std::span<const cParam<cMiniatureFilter>> cMiniatureFilter::Parameters() {
  using F = cMiniatureFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 5, 100, 35, 35,
       35},
      {"blur", ParamKind::Int, [](F& f, int) -> void* { return &f.blur; }, 0, 1, 1, 50, 8, 8, 8},
      {"contrast", ParamKind::Int, [](F& f, int) -> void* { return &f.contrast; }, 0, 1, -25, 25,
       15, 15, 15},
      {"centerY", ParamKind::Int, [](F& f, int) -> void* { return &f.centerY; }, 0, 1, 0, 100, 50,
       50, 50},
      {"centerX", ParamKind::Int, [](F& f, int) -> void* { return &f.centerX; }, 0, 1, 0, 100, 50,
       50, 50},
      {"saturation", ParamKind::Int, [](F& f, int) -> void* { return &f.saturation; }, 0, 1, -25,
       25, 15, 15, 15},
      {"angle", ParamKind::Int, [](F& f, int) -> void* { return &f.angle; }, 0, 1, 0, 360, 0, 0, 0},
  };
  return table;
}

namespace {
// A plain picture's gradient row, painted and read back for the mask.
struct cGradientRow {
  std::vector<std::uint8_t> row;
};
}  // namespace

bool cMiniatureFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect& area, const cRect& whole,
                             Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const auto p = Clamped();
  const std::int32_t w = source.width, h = source.height;
  progress.Begin(50, 0);
  Pattern::cSlaveProgress stage(&progress);

  // The band: a linear gradation whose alpha rises from 0 at one side, at the
  // distance `half` from the centre line, to 255 on it and falls to 0 again.
  // Painted over clear pixels a band of rows at a time (its alpha makes the
  // mask), so a cancel is heard between the bands.
  Painter::cGradationFill gradient;
  {
    const std::int64_t cx = std::int64_t{w} * p.centerX / 100;
    const std::int64_t cy = std::int64_t{h} * p.centerY / 100;
    const float half = static_cast<float>(std::int64_t{std::max(w, h)} * p.radius / 100);
    constexpr float kPi = 3.14159265f;
    const float a1 = static_cast<float>(p.angle + 90) * kPi / 180.0f;
    const float a2 = static_cast<float>(p.angle + 270) * kPi / 180.0f;
    const auto end = [&](float a) {
      return cPoint{static_cast<std::int32_t>(std::cos(a) * half + static_cast<float>(cx)),
                    static_cast<std::int32_t>(std::sin(a) * half + static_cast<float>(cy))};
    };
    gradient.Type = Painter::cGradationFill::Linear;
    gradient.BeginPoint = end(a1);
    gradient.EndPoint = end(a2);
    auto& colors = gradient.gradation.ColorPoints;
    colors.insert(colors.begin() + 1, {128, 0xFFFFFF, Painter::cGradation::OwnColor});
    auto& alphas = gradient.gradation.AlphaPoints;  // after the default (0, 255)
    alphas.insert(alphas.end(), {{0, 0}, {1, 0}, {128, 255}, {254, 0}, {255, 0}});
    gradient.Begin(nullptr, cRect{0, 0, w, h});
  }
  // A source clipped to part of itself leaves the band's colours in the working
  // picture around the copy, so that picture is painted whole then.
  const bool plain = source.rect == cRect(0, 0, w, h);
  Painter::cPicture work;
  Painter::cChannel mask;
  if (progress.IsCancelled() || !mask.Create(w, h) || (!plain && !work.Create32(w, h))) return false;
  {
    const std::int32_t kBand = BandRows(w);
    std::atomic<bool> stop{false};
    Parallel::cLoopOptions options;
    options.cancelled = [&] {
      if (progress.IsCancelled()) stop.store(true, std::memory_order_relaxed);
      return stop.load(std::memory_order_relaxed);
    };
    Parallel::For(
        0, (h + kBand - 1) / kBand,
        [&](std::int64_t b) {
          Scratch::cLease<cGradientRow> lease;
          std::vector<std::uint8_t>& scratch = lease->row;
          if (plain) scratch.resize(std::size_t(w) * 4);
          const std::int32_t y0 = std::int32_t(b) * kBand, y1 = std::min(h, y0 + kBand);
          for (std::int32_t y = y0; y < y1; ++y) {
            std::uint8_t* row = plain ? scratch.data() : work.Row(y);
            std::memset(row, 0, std::size_t(w) * 4);
            gradient.FillPictureRow(y, w, 255, row);
            std::uint8_t* m = mask.Row(y);
            for (std::int32_t x = 0; x < w; ++x) m[x] = static_cast<std::uint8_t>(255 - row[4 * x + 3]);
          }
        },
        options);
    if (progress.IsCancelled()) return false;
  }
  gradient.End();

  if (plain) {
    if (!CopyRowsHeedingCancel(work, source, progress)) return false;
  } else {
    work.CopyRect({0, 0}, source, source.rect);
  }
  progress.SetPos(50);
  if (!BlurInPlace(work, static_cast<float>(p.blur), area, whole, stage)) return false;

  // The blurred picture shows through where the band fades out.
  {
    Painter::cCanvas canvas(target);
    canvas.mask = &mask;
    // Bands of rows, so a cancel is heard between them; each pixel is copied
    // and laid alone.
    if (!plain) target.CopyRect({0, 0}, source, source.rect);
    const std::int32_t rows = BandRows(w);
    for (std::int32_t y0 = 0; y0 < h; y0 += rows) {
      if (progress.IsCancelled()) return false;
      const cRect band(0, y0, w, std::min(h, y0 + rows));
      if (plain) target.CopyRect({0, y0}, source, band);
      canvas.BlendNormal({0, y0}, work, band, 255);
    }
  }
  mask.Release();
  work.Free();

  cHSBAdjustFilter hueSaturation;
  hueSaturation.ranges[0].saturation = p.saturation;
  if (!hueSaturation.Apply(target, target, area, whole, stage)) return false;
  stage.SetPos(h);
  cBrightnessContrastFilter brightnessContrast;
  brightnessContrast.contrast = p.contrast;
  return brightnessContrast.Apply(target, target, area, whole, stage);
}

// --- group ---

namespace {

// The counts of one channel's values in a window, with the values of each
// count kept as a 256-bit set, so that adding or removing a value and asking
// for the most frequent one (the smallest of a tie) each take a few steps.
class cModeCounter {
 public:
  explicit cModeCounter(std::int32_t maxCount) : sets_(4 * (std::size_t(maxCount) + 1), 0) {}

  void Add(std::uint8_t v) {
    std::uint32_t c = counts_[v];
    if (c) Flip(c, v);
    counts_[v] = ++c;
    Flip(c, v);
    if (c > top_) top_ = c;
  }
  void Remove(std::uint8_t v) {
    std::uint32_t c = counts_[v];
    Flip(c, v);
    if (c == top_ && Empty(c)) --top_;
    counts_[v] = --c;
    if (c) Flip(c, v);
  }
  // The smallest value of the highest count; the window must not be empty.
  std::uint8_t Mode() const {
    const std::uint64_t* s = &sets_[4 * std::size_t(top_)];
    for (int k = 0;; ++k)
      if (s[k]) return static_cast<std::uint8_t>(64 * k + std::countr_zero(s[k]));
  }

 private:
  void Flip(std::uint32_t c, std::uint8_t v) { sets_[4 * std::size_t(c) + (v >> 6)] ^= 1ull << (v & 63); }
  bool Empty(std::uint32_t c) const {
    const std::uint64_t* s = &sets_[4 * std::size_t(c)];
    return (s[0] | s[1] | s[2] | s[3]) == 0;
  }

  std::uint32_t counts_[256] = {};
  std::uint32_t top_ = 0;
  std::vector<std::uint64_t> sets_;
};

// One per running row: the three channels' counters. A row leaves them
// empty, so the next row may take them over.
struct cGroupState {
  explicit cGroupState(std::int32_t maxCount) : blue(maxCount), green(maxCount), red(maxCount) {}
  void Add(const std::uint8_t* px) {
    blue.Add(px[0]);
    green.Add(px[1]);
    red.Add(px[2]);
  }
  void Remove(const std::uint8_t* px) {
    blue.Remove(px[0]);
    green.Remove(px[1]);
    red.Remove(px[2]);
  }
  cModeCounter blue, green, red;
};

}  // namespace

std::span<const cParam<cGroupFilter>> cGroupFilter::Parameters() {
  using F = cGroupFilter;
  static const cParam<F> table[] = {
      {"radius", ParamKind::Int, [](F& f, int) -> void* { return &f.radius; }, 0, 1, 1, 100, 2, 5,
       5},
  };
  return table;
}

cRect& cGroupFilter::RequiredArea(cRect& out, const cRect& request, const cPictureSize&) const {
  out = request;
  return out;
}

bool cGroupFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                         const cRect&, const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const std::int32_t r = Clamped().radius;
  const std::int32_t w = source.width, h = source.height;
  const std::int32_t maxCount = std::min(2 * r + 1, w) * std::min(2 * r + 1, h);
  progress.Begin(h, 0);

  // The window slides along each row: a step removes the column that leaves
  // and adds the one that enters, 2 (2r + 1) pixels instead of (2r + 1)^2.
  // Rows are independent, so they run in parallel on states from a pool.
  std::mutex lock;
  std::vector<std::unique_ptr<cGroupState>> idle;
  return ParallelRows(progress, h, [&](std::int32_t y) {
    std::unique_ptr<cGroupState> state;
    {
      std::lock_guard<std::mutex> hold(lock);
      if (!idle.empty()) {
        state = std::move(idle.back());
        idle.pop_back();
      }
    }
    if (!state) state = std::make_unique<cGroupState>(maxCount);
    const std::int32_t top = std::max(y - r, 0), bottom = std::min(y + r, h - 1);
    const auto column = [&](std::int32_t x, bool add) {
      for (std::int32_t k = top; k <= bottom; ++k) {
        const std::uint8_t* px = source.PixelAt(x, k);
        add ? state->Add(px) : state->Remove(px);
      }
    };
    for (std::int32_t x = 0; x <= std::min(r, w - 1); ++x) column(x, true);
    std::uint8_t* t = target.Row(y);
    const std::uint8_t* s = source.Row(y);
    for (std::int32_t x = 0; x < w; ++x) {
      if (x > 0) {
        if (x - r - 1 >= 0) column(x - r - 1, false);
        if (x + r < w) column(x + r, true);
      }
      t[4 * x] = state->blue.Mode();
      t[4 * x + 1] = state->green.Mode();
      t[4 * x + 2] = state->red.Mode();
      t[4 * x + 3] = s[4 * x + 3];
    }
    for (std::int32_t x = std::max(w - 1 - r, 0); x < w; ++x) column(x, false);
    std::lock_guard<std::mutex> hold(lock);
    idle.push_back(std::move(state));
  });
}

}  // namespace Morlaven
