#pragma once
// The preset combo box's arithmetic: where its preset picture goes in the face, where
// the drop-down goes, and how the wheel steps the chosen preset. Platform-free.
#include <cstdint>

#include "foundation/rect.h"

namespace PresetCombo {

// The picture of a x b pixels fitted into the area (W x H) keeping its proportion: when
// b*W < a*H it takes the width and the height b*W/a (at least 1), centred vertically
// ((top + bottom)/2 - height/2); otherwise the height and the width a*H/b (at least 1),
// centred horizontally. Products in 64 bits. Empty for an empty picture.
cRect FitPicture(std::int32_t a, std::int32_t b, const cRect& area);

// The drop-down's box before placing: the box's top and bottom, the area's left and
// right. The height it asks for is max(400, area height).
cRect DropDownBox(const cRect& box, const cRect& area);
std::int32_t DropDownHeight(const cRect& area);

// The wheel's next chosen index among count presets: towards the user (negative delta)
// the next, away the previous; an index outside the list becomes 0; the ends stay.
// -1 when there are no presets.
std::int64_t WheelStep(std::int64_t chosen, std::int64_t count, std::int32_t delta);

}  // namespace PresetCombo
