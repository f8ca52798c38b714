#pragma once
// The layer decoration: a colour label (hue, -1 for none) and bold or italic
// names on the selected objects. No undo step, yet the document is marked
// modified, since documents keep these attributes.
#include <cstdint>

class cMvDoc;

namespace LayerDecoration {

// The swatches IDC_C1 .. IDC_C8, 0xAARRGGBB.
constexpr std::uint32_t kSwatchColors[8] = {0xFFFF009Du, 0xFFB600FFu, 0xFF0000FFu, 0xFF00B2FFu,
                                            0xFF00FF00u, 0xFFFFFF00u, 0xFFFF8300u, 0xFFFF0000u};

// The hue of a swatch (0..7) through the HSV conversion.
std::int16_t SwatchHue(int index);
// Each writes every selected object of the document and answers whether
// anything was selected (nothing changes without a document or a selection).
bool SetLabelHue(cMvDoc* document, std::int16_t hue);
bool SetBold(cMvDoc* document, bool on);
bool SetItalic(cMvDoc* document, bool on);
// Label -1, bold and italic off.
bool Reset(cMvDoc* document);

}  // namespace LayerDecoration
