#pragma once
// Levels and curves: four channel records (red, green, blue, composite). Each
// colour byte goes through its own channel's record, then through the
// composite one. The records become 256-entry tables at the start of a run.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"
#include "foundation/matrix.h"

namespace Morlaven {

enum { kRedChannel, kGreenChannel, kBlueChannel, kCompositeChannel };

// The mapping of one byte through a record and its table: bytes outside the
// input range take its ends, the rest the table entry; the result is scaled
// from the input range onto the output range. Not limited to 0..255.
std::int32_t MapThroughRecord(std::int32_t x, std::int32_t inputBlack, std::int32_t inputWhite,
                              std::int32_t outputBlack, std::int32_t outputWhite,
                              const std::int32_t* table);

class cLevelFilter : public cTabledFilter<cLevelFilter> {
 public:
  struct cChannel {
    std::int32_t inputBlack = 0;  // 0..254
    float gamma = 1.0f;           // 0.01..10
    std::int32_t inputWhite = 255;  // 1..255
    std::int32_t outputBlack = 0;   // 0..255
    std::int32_t outputWhite = 255;  // 0..255
  };

  cLevelFilter() { WriteParameters(Preset::Constructed); }
  static std::span<const cParam<cLevelFilter>> Parameters();
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;

  cChannel channels[4];
  std::int32_t tables[4][256] = {};  // rebuilt by every Apply
};

class cCurvesFilter : public cTabledFilter<cCurvesFilter> {
 public:
  struct cChannel {
    std::int32_t inputBlack = 0;
    std::int32_t inputWhite = 255;
    std::int32_t outputBlack = 0;
    std::int32_t outputWhite = 255;
    cSpline curve;
  };

  cCurvesFilter();
  static std::span<const cParam<cCurvesFilter>> Parameters();
  void SetSampleParameters() override;
  void ResetParameters() override;
  // The four ints and the control points, each coordinate limited to 0..255;
  // points are put in increasing x and of points sharing an x the first is
  // kept; a curve left with no point becomes the identity.
  void ClampParameters() override;
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
  // Record `channel` (0..3) back to the identity.
  void ResetChannel(int channel);

  cChannel channels[4];
  std::int32_t tables[4][256] = {};  // rebuilt by every Apply
};

}  // namespace Morlaven
