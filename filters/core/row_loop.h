#pragma once
// The row loops of every filter pass, with the progress and cancel protocol:
// a pass starts its steps at GetPos() + 1, read when the pass starts; a serial
// loop reports start + row before each row, a parallel loop hands each row the
// next value of a shared counter. A cancelled pass processes no further row
// (rows already started finish) and each row runs at most once. Both answer
// true exactly when the progress object is not cancelled at the end.
#include <cstdint>
#include <functional>

#include "foundation/progress.h"

namespace Painter {
class cPicture;
}

namespace Morlaven {

bool SerialRows(Pattern::cProgress& progress, std::int32_t rows,
                const std::function<void(std::int32_t)>& body);
bool ParallelRows(Pattern::cProgress& progress, std::int32_t rows,
                  const std::function<void(std::int32_t)>& body);

// The pixels of a row between two looks at the cancel flag when each pixel
// costs about `work` sample reads: about 32,768 reads (tens of microseconds),
// at least one pixel. A row of a heavy blur (hundreds of samples a pixel over
// thousands of pixels) otherwise takes 10-20 ms between two looks.
std::int32_t PixelsPerQuestion(std::int64_t work);

// body(x0, x1) over the pieces [x0, x1) of a row `width` pixels wide, with a
// look at the cancel flag before each piece but the first (the row loop looks
// before the row). False when cancelled; no piece runs after that.
template <class Body>
bool RowInPieces(Pattern::cProgress& progress, std::int32_t width, std::int64_t work, Body body) {
  const std::int32_t piece = PixelsPerQuestion(work);
  for (std::int32_t x0 = 0; x0 < width; x0 += piece) {
    if (x0 != 0 && progress.IsCancelled()) return false;
    body(x0, width - x0 > piece ? x0 + piece : width);
  }
  return true;
}

// The rows of a band of a whole-picture step between two looks at the cancel
// flag, for a picture `width` pixels wide: about 16,384 pixels (64 KB of
// 32-bit pixels), at most 64 rows. The first write of fresh memory costs a page
// fault per 4 KB, tens of microseconds each on a loaded machine, so a band of
// rows measured in pixels, not in rows, bounds the time between two looks.
std::int32_t BandRows(std::int32_t width);

// copy := a 32-bit picture of the source's size holding its pixels, made in
// bands of BandRows rows with a look at the cancel flag before each band (a
// working copy of a large picture is otherwise a long stretch that no cancel
// reaches). Reports no position. False when it cannot be made or the run is
// cancelled.
bool CopyRowsHeedingCancel(Painter::cPicture& copy, const Painter::cPicture& source,
                           Pattern::cProgress& progress);

// The pixels of `source` into `target`, both Argb32 of one size, in bands as
// above; another pair takes CopyPixels in one step. False when the sizes
// differ or the run is cancelled.
bool CopyPixelsHeedingCancel(Painter::cPicture& target, const Painter::cPicture& source,
                             Pattern::cProgress& progress);

// Writes a byte of every 4 KB of every row of a 32-bit picture that a later
// step overwrites whole (its pixels before it are undefined), in bands with a
// look at the cancel flag before each: a step that writes a fresh picture in
// strips of columns would otherwise take a page fault on every row in its
// first strip, one long stretch. False when the run is cancelled.
bool TouchRowsHeedingCancel(Painter::cPicture& picture, Pattern::cProgress& progress);

}  // namespace Morlaven
