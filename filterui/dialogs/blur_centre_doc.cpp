/*
 * Fills the blur centre frame from a document: the scene gives the canvas size, and the selection
 * or else the edit target's bounds give the reference rectangle.
 */
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "filterui/dialogs/blur_centre.h"

namespace Morlaven {

bool BlurCentreFrameOf(cMvDoc* document, bool zoom, cBlurCentreFrame& frame) {
  if (document == nullptr) return false;
  auto* graphic = dynamic_cast<cMvGraphic*>(document->GetEditTarget());
  if (graphic == nullptr) return false;
  const cMvScene& scene = document->GetScene();
  frame.canvasWidth = scene.width;
  frame.canvasHeight = scene.height;
  const Painter::cRegionMask& region = document->GetRegion();
  // A selection wins over both kinds of bounds; its origin and size become right and bottom edges
  // here.
  if (!region.empty)
    frame.reference = {region.x, region.y, region.x + region.width, region.y + region.height};
  else if (zoom)
    frame.reference = graphic->GetTransformedBounds(graphic->GetLocalRect());
  else
    frame.reference = graphic->GetBounds(true);
  return true;
}

}  // namespace Morlaven
