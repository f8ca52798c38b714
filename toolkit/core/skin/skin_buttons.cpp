/*
 * Works out where a check box, a button's glyph and its icon sit, from rectangles, sizes and flags
 * alone, without drawing or keeping state.
 */
#include "toolkit/core/skin/skin_buttons.h"

#include <algorithm>

namespace Skin {

cRect CheckBoxBox(const cRect& rect, std::int32_t fontHeight) {
  const std::int32_t height = std::min(rect.bottom - rect.top, fontHeight - 3);
  const std::int32_t width = std::min(rect.right - rect.left, fontHeight - 3);
  const std::int32_t cy = (rect.top + rect.bottom) / 2;
  // With font height 16 in rows 0 to 20, the box is 13 high and runs from row 4 to 17.
  const std::int32_t top = cy - height / 2;
  return cRect(rect.left, top, rect.left + width, top + height);
}

cRect ButtonGlyphBox(const cRect& rect) {
  const std::int32_t side = std::min(rect.right - rect.left, rect.bottom - rect.top);
  // Multiplying before dividing keeps the fraction from vanishing: a 30 by 20 button gives d = 8,
  // a 16-pixel square.
  const std::int32_t d = (8 * side) / 20;
  const std::int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  return cRect(cx - d, cy - d, cx + d, cy + d);
}

cPoint ButtonIconOrigin(const cRect& rect, std::uint32_t kind, std::int32_t iconWidth,
                        std::int32_t iconHeight, bool hasText, std::int32_t fontHeight) {
  const std::int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  if (kind & kButtonKindIconAbove) return cPoint{cx - iconWidth / 2, cy - fontHeight / 2 - iconHeight / 2};
  return cPoint{hasText ? rect.left + 4 : cx - iconWidth / 2, cy - iconHeight / 2};
}

}  // namespace Skin
