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

// copy := a 32-bit picture of the source's size holding its pixels, made in
// bands of rows with a look at the cancel flag before each band (a working
// copy of a large picture is otherwise a long stretch that no cancel reaches).
// Reports no position. False when it cannot be made or the run is cancelled.
bool CopyRowsHeedingCancel(Painter::cPicture& copy, const Painter::cPicture& source,
                           Pattern::cProgress& progress);

}  // namespace Morlaven
