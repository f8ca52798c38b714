/*
 * Works out where the label and controls of an option row go, from the row's rectangle and a few
 * sizes, without touching a window. Labels get a third of the width left after 8 units of gaps.
 */
#include "panels/tool/option_rows_model.h"

namespace OptionRows {

namespace {
cRect CentredLine(std::int32_t left, std::int32_t right, const cRect& row, std::int32_t textHeight) {
  const std::int32_t top = row.top + (row.bottom - row.top - textHeight) / 2;
  return {left, top, right, top + textHeight};
}
}  // namespace

cTwoButtons TwoButtonsLayout(const cRect& row, std::int32_t textHeight) {
  const std::int32_t w = row.right - row.left - 8;
  const std::int32_t third = w / 3;
  cTwoButtons out;
  out.label = CentredLine(row.left, row.left + third, row, textHeight);
  // A row 308 wide gives thirds of 100: label 0..100, first 104..204, second 208..308, ending at
  // the row's edge.
  const std::int32_t a = row.left + third + 4, b = row.left + 2 * w / 3 + 8;
  out.first = {a, row.top, a + third, row.bottom};
  out.second = {b, row.top, b + third, row.bottom};
  return out;
}

cRect PictureLabelRect(const cRect& row, std::int32_t textHeight) {
  return CentredLine(row.left, row.left + (row.right - row.left - 8) / 3, row, textHeight);
}

cRect PictureButtonRect(const cRect& row, std::int32_t index) {
  const std::int32_t h = row.bottom - row.top;
  // A row 16 high gives buttons 24 wide with gaps of 4, so each starts 28 after the last.
  const std::int32_t width = h * 3 / 2, gap = h / 4;
  const std::int32_t left = row.left + (row.right - row.left - 8) / 3 + 4 + index * (width + gap);
  return {left, row.top, left + width, row.bottom};
}

cCustomRate CustomRateLayout(const cRect& row, std::int32_t textHeight, std::int32_t spinWidth) {
  cCustomRate out;
  const std::int32_t labelWidth = (row.right - row.left - 8) / 3;
  out.label = CentredLine(row.left, row.left + labelWidth, row, textHeight);
  const std::int32_t start = row.left + labelWidth + 4;
  const std::int32_t half = (row.right - start) / 2;
  const std::int32_t middle = start + half;
  const std::int32_t crossWidth = spinWidth + 4;
  // The space left free before the cross and at the row's end is for the spins. With width 308 and
  // spin 16: first 104..180, cross 196..216, second 216..292.
  out.first = {start, row.top, middle - spinWidth - crossWidth / 2, row.bottom};
  out.cross = {middle - crossWidth / 2, row.top, middle - crossWidth / 2 + crossWidth, row.bottom};
  out.second = {middle + crossWidth / 2, row.top, row.right - spinWidth, row.bottom};
  return out;
}

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
std::int32_t RegionPictureHeight(std::int32_t fontHeight) { return (fontHeight + 7) / 8 * 8; }

}  // namespace OptionRows
