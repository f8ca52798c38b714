#pragma once
// The text of a DDE execute command as another process hands it over: UTF-16 in a
// global memory block of some size. Only the block's own bytes are read.
#include <cstddef>

#include "foundation/wide_string.h"

namespace Window {

// The units up to the first NUL inside the first bytes / 2 units into out; false, with
// out emptied, when no NUL lies inside them (the command is refused then).
bool CopyDdeCommandText(const void* block, std::size_t bytes, Container::cWideString& out);

}  // namespace Window
