#pragma once
// The separable blurs: the box blur (running sums over a square window), the
// Gaussian blur (rows, then columns, with a 16.16 kernel, colours weighted by
// alpha) and the high pass (the picture minus its Gaussian blur). Each keeps
// its parameters in one table; Apply clamps them to their dialog ranges for the
// run (a Gaussian radius at or below 0, or a huge one from a damaged record,
// runs as 0.1 or 250), so every radius gives a bounded, defined result.
#include <cstdint>
#include <span>
#include <vector>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// Each byte, alpha included, averaged over a (2 radius + 1) square whose
// positions outside the picture repeat the nearest edge pixel, rounded to the
// nearest level. Rows first, then columns; one progress step per row and per
// column. Lines shorter than the window stay in bounds.
class cBoxBlurFilter : public cTabledFilter<cBoxBlurFilter> {
 public:
  cBoxBlurFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cBoxBlurFilter>> Parameters();
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t radius = 1;  // 1..100
};

class cGaussianBlurFilter : public cTabledFilter<cGaussianBlurFilter> {
 public:
  cGaussianBlurFilter() {
    WriteParameters(Preset::Constructed);
    BuildKernel();
  }
  explicit cGaussianBlurFilter(float sigma) : radius(sigma) { BuildKernel(); }
  static std::span<const cParam<cGaussianBlurFilter>> Parameters();
  void SetSampleParameters() override;
  void ResetParameters() override;
  // Grows by 3 x the truncated radius on every side.
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  // Two row passes (source to a temporary, temporary to target), two progress
  // steps per row. A fully transparent neighbourhood gives 0 in all four bytes.
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // The whole blur with `kernel` as built, whatever the radius (the looks blur
  // with radii beyond the dialog's range); false without a kernel.
  bool ApplyBuiltKernel(Painter::cPicture& target, const Painter::cPicture& source,
                        Pattern::cProgress& progress) const;

  // Rebuilds kernel and kernelSize from radius (as it is; a radius at or
  // below 0 gives the one-tap kernel {65536}).
  void BuildKernel();
  // The 16.16 weights of sigma: 2n + 1 of them, n = ceil(3 sigma), summing to
  // at most 65536.
  static std::vector<std::int32_t> Kernel(float sigma);

  float radius = 3.0f;  // sigma, 0.1..250
  std::vector<std::int32_t> kernel;
  std::int32_t kernelSize = 0;

 private:
  // Begins with 2 x height; rows into a temporary, then columns into the target.
  static bool Convolve(Painter::cPicture& target, const Painter::cPicture& source,
                       const std::vector<std::int32_t>& k, Pattern::cProgress& progress);
};

// X' = (X - blurred X + 255) >> 1 per colour byte; alpha copied.
class cHighPassFilter : public cTabledFilter<cHighPassFilter> {
 public:
  cHighPassFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cHighPassFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  float radius = 1.0f;  // sigma, 0.1..250
};

// One Gaussian pass: rows of `source` convolved along the row (vertical false)
// or along the column (true) into `target`, which may not be the source. Rows
// are split over the parallel loop, one progress step each. The portrait glow
// and the other composite filters run whole blurs through cGaussianBlurFilter.
bool GaussianPass(Painter::cPicture& target, const Painter::cPicture& source,
                  const std::vector<std::int32_t>& kernel, bool vertical,
                  Pattern::cProgress& progress);

}  // namespace Morlaven
