#pragma once
// The arithmetic of the edit box's number text and the column header's geometry,
// platform-free so both can be tested natively.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Window {

// The text read as a decimal integer: blanks, an optional minus sign, then the leading
// digits; 0 when there are none. Values past the int32 range saturate.
std::int32_t ParseEditInt(const char16_t* text);

// What a point over the header hits.
enum HeaderHitKind : std::int32_t {
  HeaderHitNothing = 0,
  HeaderHitColumn = 1,
  HeaderHitDivider = 2,
};

// A divider being dragged: the column counts with width max(0, width + delta).
struct cHeaderDrag {
  bool active = false;
  std::size_t column = 0;
  std::int32_t delta = 0;
};

// Column widths of a header, in order.
class cHeaderGeometry {
 public:
  cHeaderGeometry(const std::vector<std::int32_t>& widths, const cHeaderDrag& drag)
      : m_widths(widths), m_drag(drag) {}

  // The width the column counts with (the live width while its divider is dragged).
  std::int32_t Width(std::size_t index) const;
  // Left = the sum of the widths before it, right = left + its width; top and bottom
  // those given. Sums saturate at the int32 limits.
  cRect ColumnRect(std::size_t index, std::int32_t top, std::int32_t bottom) const;
  // Dividers first, from the last column to the first (right - 2 <= x < right + 2 and
  // top <= y < bottom), then columns from the first; kind and column.
  std::int32_t HitTest(cPoint point, std::int32_t top, std::int32_t bottom, std::size_t& column) const;

 private:
  const std::vector<std::int32_t>& m_widths;
  cHeaderDrag m_drag;
};

// The width after a divider drag: max(0, width + moved).
std::int32_t DraggedWidth(std::int32_t width, std::int64_t moved);

}  // namespace Window
