#include "filters/convolution_filters.h"

#include <algorithm>
#include <cmath>

#include "filters/core/pixel_rows.h"

namespace Morlaven {

namespace {

// The nine neighbours of (x, y) row by row; outside the picture, the centre.
inline void Neighbours(const Painter::cPicture& p, std::int32_t x, std::int32_t y,
                       const std::uint8_t* n[9]) {
  const std::uint8_t* centre = p.PixelAt(x, y);
  for (int k = 0; k < 3; ++k) {
    const std::int32_t ny = y + k - 1;
    for (int l = 0; l < 3; ++l) {
      const std::int32_t nx = x + l - 1;
      n[3 * k + l] = nx >= 0 && ny >= 0 && nx < p.width && ny < p.height ? p.PixelAt(nx, ny)
                                                                          : centre;
    }
  }
}

inline std::uint8_t Limit(std::int64_t v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

double ScaleOf(const std::int32_t weights[9], std::int32_t divisor) {
  if (divisor == 0) return 1.0;
  std::int64_t sum = 0;
  for (int i = 0; i < 9; ++i) sum += std::int64_t{weights[i]} / divisor;
  return sum != 0 ? 1.0 / static_cast<double>(sum) : 1.0;
}

}  // namespace

// --- spatial ---

cSpatialFilter::cSpatialFilter() {
  WriteParameters(Preset::Constructed);
  const std::int32_t k[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
  kernel.assign(k, k + 9);
  scale = ScaleOf(k, divisor);
}

std::span<const cParam<cSpatialFilter>> cSpatialFilter::Parameters() {
  using F = cSpatialFilter;
  static const cParam<F> table[] = {
      {"divisor", ParamKind::Int, [](F& f, int) -> void* { return &f.divisor; }, 0, 1, 1, 20, 9, 9,
       9},
      {"additionalOperation", ParamKind::Bool,
       [](F& f, int) -> void* { return &f.additionalOperation; }, 0, 1, 0, 0, 0, 0, 0},
      {"subtractSource", ParamKind::Bool, [](F& f, int) -> void* { return &f.subtractSource; }, 0,
       1, 0, 0, 0, 0, 0},
      {"sourceMinusResult", ParamKind::Bool,
       [](F& f, int) -> void* { return &f.sourceMinusResult; }, 0, 1, 0, 0, 0, 0, 0},
      {"addSource", ParamKind::Bool, [](F& f, int) -> void* { return &f.addSource; }, 0, 1, 0, 0,
       0, 0, 0},
  };
  return table;
}

void cSpatialFilter::SetSampleParameters() {
  WriteParameters(Preset::Sample);
  const std::int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  SetKernel(ones, 9, false, false, false);
}

void cSpatialFilter::ResetParameters() {
  WriteParameters(Preset::Reset);
  const std::int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  SetKernel(ones, 9, false, false, false);
}

void cSpatialFilter::SetKernel(const std::int32_t weights[9], std::int32_t d, bool subtract,
                               bool minusResult, bool add) {
  subtractSource = subtract;
  sourceMinusResult = minusResult;
  addSource = add;
  size = 3;
  offset = 1;
  divisor = d;
  kernel.assign(weights, weights + 9);
  scale = ScaleOf(weights, d);
}

bool cSpatialFilter::Run(Painter::cPicture& target, const Painter::cPicture& source,
                         Pattern::cProgress& progress) const {
  if (!PicturesFit(target, source)) return false;
  // Only the weights that exist; a short kernel from a damaged record reads 0
  // for the rest.
  const double s = std::isfinite(scale) && scale != 0.0 ? scale : 1.0;
  const std::int32_t d = divisor != 0 ? divisor : 1;
  std::int64_t w[9];
  for (int i = 0; i < 9; ++i) {
    const double weight = i < static_cast<int>(kernel.size()) ? kernel[i] : 0;
    const double fixed = std::trunc(weight * s / d * 65536.0);
    w[i] = static_cast<std::int64_t>(std::clamp(fixed, -1.0e15, 1.0e15));
  }
  const bool subtract = subtractSource, minusResult = sourceMinusResult, add = addSource;
  progress.Begin(source.height, 0);
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    const std::uint8_t* n[9];
    for (std::int32_t x = 0; x < source.width; ++x) {
      Neighbours(source, x, y, n);
      const std::uint8_t* centre = n[4];
      for (int c = 0; c < 3; ++c) {
        std::int64_t sum = 0;
        for (int i = 0; i < 9; ++i) sum += w[i] * n[i][c];
        std::int64_t v = sum / 65536;
        if (subtract)
          v -= centre[c];
        else if (minusResult)
          v = centre[c] - v;
        if (add) v += centre[c];
        out[4 * x + c] = Limit(v);
      }
      out[4 * x + 3] = centre[3];
    }
  });
}

bool cSpatialFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return Clamped().Run(target, source, progress);
}

// --- fixed kernels ---

namespace {

bool RunFixed(const std::int32_t weights[9], std::int32_t divisor, bool subtract, bool add,
              Painter::cPicture& target, const Painter::cPicture& source,
              Pattern::cProgress& progress) {
  cSpatialFilter spatial;
  spatial.SetKernel(weights, divisor, subtract, false, add);
  return spatial.Run(target, source, progress);
}

const std::int32_t kSharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};

}  // namespace

cRect& cBlurFilter::RequiredArea(cRect& out, const cRect& request, const cPictureSize&) const {
  out = cRect(request.left - 1, request.top - 1, request.right + 1, request.bottom + 1);
  return out;
}

bool cBlurFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                        const cRect&, Pattern::cProgress& progress) {
  static const std::int32_t kBlur[9] = {1, 2, 1, 2, 2, 2, 1, 2, 1};
  return RunFixed(kBlur, 14, false, false, target, source, progress);
}

bool cSharpenFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunFixed(kSharpen, 10, false, false, target, source, progress);
}

bool cSharpenEdgeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                               const cRect&, const cRect&, Pattern::cProgress& progress) {
  return RunFixed(kSharpen, 10, true, true, target, source, progress);
}

// --- Sobel edge ---

std::span<const cParam<cEdgeFilter>> cEdgeFilter::Parameters() {
  using F = cEdgeFilter;
  static const cParam<F> table[] = {
      {"bias", ParamKind::Int, [](F& f, int) -> void* { return &f.bias; }, 0, 1, kIntMin, kIntMax,
       0, 5, 5},
      {"extra", ParamKind::Int, [](F& f, int) -> void* { return &f.extra; }, 0, 1, kIntMin,
       kIntMax, 0, 1, 1},
  };
  return table;
}

bool cEdgeFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&,
                        const cRect&, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  const cEdgeFilter p = *this;
  progress.Begin(source.height, 0);
  return ParallelRows(progress, source.height, [&](std::int32_t y) {
    std::uint8_t* out = target.Row(y);
    const std::uint8_t* n[9];
    for (std::int32_t x = 0; x < source.width; ++x) {
      Neighbours(source, x, y, n);
      for (int c = 0; c < 3; ++c) {
        std::int64_t gx = 0, gy = 0;
        for (int i = 0; i < 9; ++i) {
          gx += std::int64_t{p.horizontalKernel[i]} * n[i][c];
          gy += std::int64_t{p.verticalKernel[i]} * n[i][c];
        }
        out[4 * x + c] = Limit((gx < 0 ? -gx : gx) + (gy < 0 ? -gy : gy) + p.bias);
      }
      out[4 * x + 3] = n[4][3];
    }
  });
}

}  // namespace Morlaven
