#pragma once
// Where the option pages' own rows put their controls, as plain arithmetic shared by
// the windows and the native tests.
#include <array>
#include <cstdint>

#include "foundation/rect.h"

namespace OptionRows {

// A label and two buttons (the object status, frame type and crop layout rows): with
// w = right - left - 8, the label at left, w / 3 wide and textHeight high, centred;
// the buttons at left + w / 3 + 4 and left + 2w / 3 + 8, each w / 3 wide, row high.
struct cTwoButtons {
  cRect label, first, second;
};
cTwoButtons TwoButtonsLayout(const cRect& row, std::int32_t textHeight);

// The region pages' picture rows: the label in the left (width - 8) / 3; buttons from
// 4 pixels after it, each 3/2 of the row's height wide and row high, a quarter of the
// row's height apart.
cRect PictureButtonRect(const cRect& row, std::int32_t index);
cRect PictureLabelRect(const cRect& row, std::int32_t textHeight);

// The custom ratio row: label in the left third ((width - 8) / 3), the rest halved;
// the first box fills the left half less a spin arrow and a gap, the "X" (spin + 4
// wide) centred between the halves, the second box fills the right half less its
// spin arrow.
struct cCustomRate {
  cRect label, first, cross, second;
};
cCustomRate CustomRateLayout(const cRect& row, std::int32_t textHeight, std::int32_t spinWidth);

// The picture cell height of bitmap 2137: the font height rounded up to a multiple of 8.
std::int32_t RegionPictureHeight(std::int32_t fontHeight);

}  // namespace OptionRows
