/*
 * Turns the status values into text and gives the strip's cells their rectangles. Placement needs
 * only the ids, widths and heights the cells already carry, while the texts are built anew from
 * the fields on each call, so a value can change without a new placement. Nothing is kept between
 * calls.
 */
#include "editor/view/status_readout.h"

#include <cstdio>

namespace {

// Right for ASCII only, which is all the formats here produce. The cast through unsigned char
// keeps a byte above 0x7F from being sign-extended.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (; *text; ++text) out += char16_t(static_cast<unsigned char>(*text));
  return out;
}

std::u16string Format(const char* format, std::int64_t a, std::int64_t b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, static_cast<long long>(a), static_cast<long long>(b));
  return Widen(buffer);
}

std::u16string FourNumbers(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  char buffer[96];
  // Four 64-bit numbers of at most 20 characters, three commas and the terminator take 84 bytes,
  // so the text is never cut.
  std::snprintf(buffer, sizeof buffer, "%lld,%lld,%lld,%lld", static_cast<long long>(a), static_cast<long long>(b),
                static_cast<long long>(c), static_cast<long long>(d));
  return Widen(buffer);
}

}  // namespace

void PlaceStatusCells(std::vector<cStatusCell>& cells, std::int32_t width, cPoint spacing) {
  std::int64_t used = 0;
  std::int32_t flexible = 0;
  for (const cStatusCell& cell : cells) {
    if (cell.id == kStatusFlexibleGap) ++flexible;
    else if (cell.id == kStatusFixedGap) used += cell.width;
    else used += cell.width + 2 * std::int64_t(spacing.x);
  }
  const std::int64_t left = width - used;
  // With width 500, spacing 2 and fields of 100 and 60 around one flexible gap, used is 104 + 64 =
  // 168 and the gap gets 332, so the second field spans 438 to 498. When the fields need more than
  // the width, the gaps shrink to 0 and the fields run past the right edge.
  const std::int32_t share = flexible && left > 0 ? std::int32_t(left / flexible) : 0;
  std::int32_t x = 0;
  for (cStatusCell& cell : cells) {
    if (cell.id == kStatusFlexibleGap) {
      cell.rect = {x, 1, x + share, 1 + cell.height};
      x += share;
    } else if (cell.id == kStatusFixedGap) {
      cell.rect = {x, 1, x + cell.width, 1 + cell.height};
      x += cell.width;
    } else {
      cell.rect = {x + spacing.x, 1, x + spacing.x + cell.width, 1 + cell.height};
      x += cell.width + 2 * spacing.x;
    }
  }
}

std::u16string StatusCellText(const cStatusFields& f, std::int32_t id, const cRect* object) {
  switch (id) {
    case kStatusTextCell:
      // At 30 of 100 the text gives way to the bar; at 100 of 100 it is back.
      return f.ShowsProgress() ? std::u16string() : f.statusText;
    case kStatusNamedTextCell:
      return f.statusText.empty() ? f.fileName : f.statusText;
    case kStatusPositionCell:
      return Format("%lld,%lld", f.position.x, f.position.y);
    case kStatusObjectCell:
      if (!object) return FourNumbers(0, 0, 0, 0);
      return FourNumbers(object->left, object->top, std::int64_t(object->right) - object->left,
                         std::int64_t(object->bottom) - object->top);
    case kStatusSelectionCell:
      return FourNumbers(f.selection.left, f.selection.top, std::int64_t(f.selection.right) - f.selection.left,
                         std::int64_t(f.selection.bottom) - f.selection.top);
    case kStatusSizeCell:
      return Format("%lldx%lld", f.pictureSize.x, f.pictureSize.y);
    case kStatusIndexCell:
      // A file that is not one of the listed ones (a folder given by name, say) has no
      // place among them: 0, never one past the count.
      return Format("%lld/%lld", f.index >= 0 && f.index < f.count ? std::int64_t(f.index) + 1 : 0, f.count);
    default:
      return {};
  }
}

cRect StatusSelectionRect(bool hasRegion, const cRect& regionRect, const cStatusRegionDrag& drag) {
  // The points stay in drag order, so a drag from 50,40 to 20,10 reads as 50,40,-30,-30.
  const cRect dragged{drag.start.x, drag.start.y, drag.last.x, drag.last.y};
  if (hasRegion) return drag.dragging && drag.combineMode != 2 ? dragged : regionRect;
  return drag.dragging ? dragged : cRect{};
}
