#pragma once
// Whole-scene copies and the scene crop the document's commands and scene
// actions need until the scene model answers them itself.
#include <memory>

#include "document/scene.h"
#include "foundation/rect.h"

// A deep copy of everything the scene holds into target. False, with target
// cleared, when memory runs short.
bool CopyScene(Morlaven::cMvScene& target, const Morlaven::cMvScene& source);
// A new deep copy; null when memory runs short.
std::unique_ptr<Morlaven::cMvScene> CloneScene(const Morlaven::cMvScene& source);
// Moves every object by minus the rectangle's top-left corner, cropping the
// picture objects to it; the canvas takes the rectangle's size. False when a
// part could not be made (what was cropped stays cropped).
bool CropScene(Morlaven::cMvScene& scene, const cRect& rect);
