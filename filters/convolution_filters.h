#pragma once
// Filters over the 3 x 3 neighbourhood with integer kernels. A neighbour
// outside the picture is the centre pixel itself; the centre's alpha is kept;
// colours are limited to 0..255.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

// The dialog's kernel, divisor and options. Apply reads the nine weights it
// has (missing ones count 0, extra ones are ignored), takes a divisor outside
// 1..20 as its nearest end (0 as 1), and keeps every sum in 64 bits.
class cSpatialFilter : public cTabledFilter<cSpatialFilter> {
 public:
  cSpatialFilter();
  static std::span<const cParam<cSpatialFilter>> Parameters();
  void SetSampleParameters() override;
  void ResetParameters() override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  // Stores the flags, size 3, offset 1, divisor and kernel, and computes scale:
  // 1 / the sum of weight / divisor (integer quotients), or 1 when that is 0.
  void SetKernel(const std::int32_t weights[9], std::int32_t divisor, bool subtractSource,
                 bool sourceMinusResult, bool addSource);
  // The run itself, with the fields as they are after clamping; the fixed
  // filters call it with their own kernels.
  bool Run(Painter::cPicture& target, const Painter::cPicture& source,
           Pattern::cProgress& progress) const;

  std::u16string name;
  std::vector<std::int32_t> kernel;
  std::int32_t size = 3;
  std::int32_t divisor = 9;
  bool additionalOperation = false;
  bool subtractSource = false;
  bool sourceMinusResult = false;
  bool addSource = false;
  double scale = 1.0;
  std::int32_t offset = 1;
};

// 1 2 1 / 2 2 2 / 1 2 1 over 14; grows the required area by 1.
class cBlurFilter : public cFilterOf<cBlurFilter> {
 public:
  cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// 0 -2 0 / -2 18 -2 / 0 -2 0 over 10.
class cSharpenFilter : public cFilterOf<cSharpenFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Sharpen with subtract-source and add-source, which cancel: sharpen's result.
class cSharpenEdgeFilter : public cFilterOf<cSharpenEdgeFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Sobel: |Gx| + |Gy| + bias per colour.
class cEdgeFilter : public cTabledFilter<cEdgeFilter> {
 public:
  cEdgeFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cEdgeFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  std::int32_t horizontalKernel[9] = {-1, 0, 1, -2, 0, 2, -1, 0, 1};
  std::int32_t verticalKernel[9] = {1, 2, 1, 0, 0, 0, -1, -2, -1};
  std::int32_t bias = 0;
  std::int32_t extra = 0;  // stored and copied only
};

}  // namespace Morlaven
