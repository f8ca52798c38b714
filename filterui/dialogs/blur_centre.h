#pragma once
// The blur centre of the zoom and radial blur dialogs: the filter keeps it in percent
// of a reference rectangle of the edited object, the dialog shows it in percent of the
// document's canvas. Integer arithmetic with truncating division, done in 64 bits so
// large canvases cannot overflow.
#include <cstdint>

#include "foundation/rect.h"

namespace Morlaven {

// The frame the dialog maps through; kept from SetFilter so that a row change stores
// against the same rectangle the rows were shown against.
struct cBlurCentreFrame {
  cRect reference;  // canvas coordinates
  std::int32_t canvasWidth = 0;
  std::int32_t canvasHeight = 0;
  // A rectangle and canvas that both have a positive width and height.
  bool IsUsable() const;
};

// The rows' values for a stored centre, each clamped to 1..100; the stored centre
// itself (clamped) without a usable frame.
cPoint ShownBlurCentre(const cBlurCentreFrame* frame, cPoint stored);

// The stored centre for the rows' canvas percentages; false (nothing to store) without
// a usable frame.
bool StoredBlurCentre(const cBlurCentreFrame* frame, cPoint shown, cPoint& stored);

}  // namespace Morlaven

class cMvDoc;

namespace Morlaven {

// The frame of a document for the zoom (transformed picture rectangle) or radial blur
// (bounds with layer-style effects) of its edit target, or the selection's rectangle
// while there is a selection. False without a document, without a graphic edit
// target or without a canvas.
bool BlurCentreFrameOf(cMvDoc* document, bool zoom, cBlurCentreFrame& frame);

}  // namespace Morlaven
