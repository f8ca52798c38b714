#pragma once
// What the region pages do to the document, apart from their windows, so the
// program and the native tests share it: stroking or filling the region, growing,
// shrinking or bordering it as one undo step, the select buttons' rule, the mode
// text and the colour range switch.
#include <cstdint>

class cMvDoc;

namespace RegionPages {

// Paints the band of the width just inside the region's edge (stroke) or the whole
// region (fill) in the colour into the paint target as one "Flood Fill" step with
// the blend mode at full opacity. False, with nothing recorded, without a document,
// a region or a paint target.
bool StrokeRegion(cMvDoc* document, std::int32_t width, std::uint32_t argb, std::int32_t blendMode);
bool FillRegion(cMvDoc* document, std::uint32_t argb, std::int32_t blendMode);

enum class Modify : std::int32_t { Expand, Contract, Border };
// The region grown, shrunk or turned into its border band by value, recorded as one
// step under the label (the document marked modified); false without a document.
bool ModifyRegion(cMvDoc* document, Modify kind, std::int32_t value, const char16_t* label);

// True when the document's region, at its offset, has width and height: Deselect
// is then enabled and Select All disabled.
bool HasSelectedRegion(cMvDoc* document);

// The mode text of a combining mode (1 new, 3 add, 4 subtract, 5 intersect); 0 for
// any other mode, whose text stays as it was.
std::int32_t ModeTextId(std::int32_t mode);

// The colour range toggle: on keeps the shape kind it replaces by 5; off goes back
// to it only while the kind is still 5 (another tool may have changed it).
struct cColorRangeSwitch {
  std::int32_t savedShape = 0;
  void TurnOn(std::int32_t& shape) {
    savedShape = shape;
    shape = 5;
  }
  void TurnOff(std::int32_t& shape) const {
    if (shape == 5) shape = savedShape;
  }
};

}  // namespace RegionPages
