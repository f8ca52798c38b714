#include "toolkit/core/edit_header_model.h"

#include <algorithm>
#include <limits>

namespace Window {

namespace {
std::int32_t Saturate(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

std::int32_t ParseEditInt(const char16_t* text) {
  if (text == nullptr) return 0;
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = false;
  if (*text == u'-') {
    negative = true;
    ++text;
  }
  // Past 2^31 the value only saturates, so the sum stops growing there.
  std::int64_t value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    value = value * 10 + (*text - u'0');
    if (value > (std::int64_t(1) << 32)) value = std::int64_t(1) << 32;
  }
  return Saturate(negative ? -value : value);
}

std::int32_t DraggedWidth(std::int32_t width, std::int64_t moved) {
  return Saturate(std::max<std::int64_t>(0, std::int64_t(width) + moved));
}

std::int32_t cHeaderGeometry::Width(std::size_t index) const {
  const std::int32_t width = m_widths[index];
  return (m_drag.active && m_drag.column == index) ? DraggedWidth(width, m_drag.delta) : width;
}

cRect cHeaderGeometry::ColumnRect(std::size_t index, std::int32_t top, std::int32_t bottom) const {
  std::int64_t left = 0;
  for (std::size_t i = 0; i < index && i < m_widths.size(); ++i) left += Width(i);
  const std::int64_t right = index < m_widths.size() ? left + Width(index) : left;
  return cRect(Saturate(left), top, Saturate(right), bottom);
}

std::int32_t cHeaderGeometry::HitTest(cPoint p, std::int32_t top, std::int32_t bottom,
                                      std::size_t& column) const {
  const std::size_t count = m_widths.size();
  if (p.y >= top && p.y < bottom) {
    for (std::size_t i = count; i-- > 0;) {
      const std::int64_t right = ColumnRect(i, top, bottom).right;
      if (right - 2 <= p.x && p.x < right + 2) {
        column = i;
        return HeaderHitDivider;
      }
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const cRect r = ColumnRect(i, top, bottom);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
      column = i;
      return HeaderHitColumn;
    }
  }
  return HeaderHitNothing;
}

}  // namespace Window
