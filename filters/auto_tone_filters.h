#pragma once
// Filters without parameters that measure the whole source picture first and
// then map its colours: histogram equalisation, automatic colour balance,
// automatic contrast and automatic levels. Alpha is copied.
#include "filters/core/filter.h"

namespace Morlaven {

// Equalises the studio-range luma and converts back through BT.601.
class cHistogramEqualFilter : public cFilterOf<cHistogramEqualFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Scales channels so that the bright pixels average to grey. A picture with no
// pixel above the highlight limit is copied unchanged.
class cAutoColorBalanceFilter : public cFilterOf<cAutoColorBalanceFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Stretches all three channels by the levels of the channel that needs the
// least stretch, keeping the colour balance. A channel holding a single value
// at the threshold is copied unchanged.
class cAutoContrastFilter : public cFilterOf<cAutoContrastFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Stretches each channel by its own levels.
class cAutoLevelFilter : public cFilterOf<cAutoLevelFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

}  // namespace Morlaven
