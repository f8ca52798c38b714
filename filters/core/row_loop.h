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

namespace Morlaven {

bool SerialRows(Pattern::cProgress& progress, std::int32_t rows,
                const std::function<void(std::int32_t)>& body);
bool ParallelRows(Pattern::cProgress& progress, std::int32_t rows,
                  const std::function<void(std::int32_t)>& body);

}  // namespace Morlaven
