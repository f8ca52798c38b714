/*
 * Builds three filters out of the minimum and maximum filters by running them on a temporary
 * picture. Opening and closing chain two of them, the second reading what the first wrote;
 * outlining runs the minimum alone and subtracts the result from the source. Each stage returns
 * false on failure or cancel, and the stages after it are then not run.
 */
#include "filters/morphology_filters.h"

#include "filters/core/row_loop.h"
#include "filters/rank_filters.h"

namespace Morlaven {

namespace {

// First reads the source and writes temp, and Second reads temp and writes the target, so the
// target is untouched until the first stage has succeeded. Both get the same repeat, which lets
// the second undo the first's change of size on larger shapes.
template <class First, class Second>
bool RunPair(std::int32_t repeat, Painter::cPicture& target, const Painter::cPicture& source,
             const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(0, 0);
  Pattern::cSlaveProgress stage(&progress);
  Painter::cPicture temp;
  if (!CopyRowsHeedingCancel(temp, source, progress)) return false;
  First first;
  first.repeat = repeat;
  if (!first.Apply(temp, source, area, whole, stage)) return false;
  Second second;
  second.repeat = repeat;
  return second.Apply(target, temp, area, whole, stage);
}

}  // namespace

// Minimum first wipes out small bright spots; the maximum then has nothing left to grow them back
// from.
bool cOpeningFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  return RunPair<cMinimumFilter, cMaximumFilter>(Clamped().repeat, target, source, area, whole,
                                                 progress);
}

// The reverse order fills small dark spots instead.
bool cClosingFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                           const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  return RunPair<cMaximumFilter, cMinimumFilter>(Clamped().repeat, target, source, area, whole,
                                                 progress);
}

bool cOutliningFilter::Apply(Painter::cPicture& target, const Painter::cPicture& source,
                             const cRect& area, const cRect& whole, Pattern::cProgress& progress) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  Pattern::cSlaveProgress stage(&progress);
  Painter::cPicture eroded;
  if (!CopyRowsHeedingCancel(eroded, source, progress)) return false;
  cMinimumFilter minimum;
  minimum.repeat = Clamped().repeat;
  if (!minimum.Apply(eroded, source, area, whole, stage)) return false;
  const std::int32_t w = source.width;
  return SerialRows(progress, source.height, [&](std::int32_t y) {
    const std::uint8_t* s = source.Row(y);
    const std::uint8_t* e = eroded.Row(y);
    std::uint8_t* t = target.Row(y);
    for (std::int32_t i = 0; i < 4 * w; i += 4) {
      for (int c = 0; c < 3; ++c) {
        // A flat area gives 0 and an edge gives its step: 200 against a minimum of 150 leaves 50.
        const int d = s[i + c] - e[i + c];
        t[i + c] = static_cast<std::uint8_t>(d < 0 ? 0 : d);
      }
      // Alpha is taken from the source; subtracting it too would make evenly opaque areas
      // transparent.
      t[i + 3] = s[i + 3];
    }
  });
}

bool cSkeletonizationFilter::Apply(Painter::cPicture&, const Painter::cPicture&, const cRect&,
                                   const cRect&, Pattern::cProgress&) {
  return true;
}

}  // namespace Morlaven
