/*
 * Writes label hue and name style straight into the selected objects. The setters share one helper
 * that walks the selection, marks the document modified and tells the caller whether there was a
 * selection to write to.
 */
#include "panels/layers/layer_decoration.h"

#include "editor/doc.h"
#include "raster/color.h"

namespace LayerDecoration {

namespace {

template <class Change>
bool ForSelection(cMvDoc* document, Change change) {
  if (!document || document->GetSelection().empty()) return false;
  for (Morlaven::cMvObject* object : document->GetSelection()) change(*object);
  // Saved with the document: closing must ask.
  document->SetModified(true);
  // True even if the objects already held the value.
  return true;
}

}  // namespace

std::int16_t SwatchHue(int index) {
  const std::uint32_t c = kSwatchColors[index & 7];
  Painter::cHueSatColor hsv;
  // The top byte is dropped: 0xFFFF8300 goes in as 255, 131, 0. The mask above wraps the index, so
  // 8 reads swatch 0.
  Painter::RGBToHSV(hsv, int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
  return hsv.hue;
}

bool SetLabelHue(cMvDoc* document, std::int16_t hue) {
  return ForSelection(document, [hue](Morlaven::cMvObject& o) { o.tagHue = hue; });
}

bool SetBold(cMvDoc* document, bool on) {
  return ForSelection(document, [on](Morlaven::cMvObject& o) { o.boldName = on ? 1 : 0; });
}

bool SetItalic(cMvDoc* document, bool on) {
  return ForSelection(document, [on](Morlaven::cMvObject& o) { o.italicName = on ? 1 : 0; });
}

bool Reset(cMvDoc* document) {
  return ForSelection(document, [](Morlaven::cMvObject& o) {
    o.tagHue = -1;
    o.boldName = 0;
    o.italicName = 0;
  });
}

}  // namespace LayerDecoration
