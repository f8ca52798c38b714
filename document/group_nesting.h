#pragma once
// How deep groups nest: the one limit of the grouping commands, the document writer
// and the document reader.
#include "document/object.h"

namespace Morlaven {

// Deepest nesting of groups below the root (a child group of the root is at 1). The
// document reader recurses per group and refuses more, so the grouping commands and
// the writer stop at the same place.
constexpr int kMaxGroupNesting = 256;
// Levels of groups the object brings along: 0 for a layer, 1 + the deepest child's for a group.
int GroupHeight(const cMvObject& object);
// Groups from the object up to the root, the root left out: 0 for the root itself.
int GroupNesting(const cMvObject& object);

}  // namespace Morlaven
