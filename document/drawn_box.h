#pragma once
// The canvas box an object's own drawing can change (the scene's render culls by it).
#include "foundation/rect.h"

namespace Morlaven {

class cMvObject;

// The box that the object's drawing with an identity view can change, a margin wider
// than exact. False when that cannot be told: not a picture object, a picture still to
// be generated, a matrix not finite or far out. Empty for an object without pixels.
bool DrawnBox(cMvObject& object, cRect& box);

}  // namespace Morlaven
