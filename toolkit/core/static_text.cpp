/*
 * Turns a static control's style into DrawTextW flags, places a measured text by such flags, and
 * checks link targets by their prefix. PlaceTextBox reads the alignment bits that
 * StaticStyleToDrawTextFlags sets, so the two share one set of constants. No function here keeps
 * state.
 */
#include "toolkit/core/static_text.h"

#include <string_view>

#include "foundation/utf.h"

namespace Window {

namespace {
// DrawTextW flags, spelled out so the file needs no system header.
constexpr std::uint32_t kDtCenter = 0x1, kDtRight = 0x2, kDtVCenter = 0x4, kDtBottom = 0x8;
constexpr std::uint32_t kDtWordBreak = 0x10, kDtSingleLine = 0x20, kDtNoPrefix = 0x800;
constexpr std::uint32_t kDtPathEllipsis = 0x4000, kDtEndEllipsis = 0x8000, kDtWordEllipsis = 0x40000;
constexpr std::uint32_t kSsNoPrefix = 0x80, kSsEndEllipsis = 0x4000, kSsPathEllipsis = 0x8000;
}  // namespace

std::uint32_t StaticStyleToDrawTextFlags(std::uint32_t style, std::int32_t verticalPlacement) {
  // Types 0 to 3 wrap; bit 2 or 3 turns wrapping off, so type 1 gives 0x11 and type 11 gives 0.
  std::uint32_t flags = (style & 0x0C) ? 0 : kDtWordBreak;
  const std::uint32_t type = style & 0x1F;
  if (type == 1) flags |= kDtCenter;
  if (type == 2) flags |= kDtRight;
  if (style & kSsEndEllipsis) flags |= kDtEndEllipsis;
  if (style & kSsPathEllipsis) flags |= kDtPathEllipsis;
  if (style & (kSsEndEllipsis | kSsPathEllipsis)) flags |= kDtWordEllipsis;
  if (style & kSsNoPrefix) flags |= kDtNoPrefix;
  // DrawTextW honours vertical centring and bottom alignment only for single-line text.
  if (verticalPlacement == StaticPlaceCentred) flags |= kDtSingleLine | kDtVCenter;
  if (verticalPlacement == StaticPlaceBottom) flags |= kDtSingleLine | kDtBottom;
  return flags;
}

cRect PlaceTextBox(const cRect& box, std::int32_t width, std::int32_t height, std::uint32_t flags) {
  std::int32_t left = box.left, top = box.top;
  if (flags & kDtCenter) {
    // In a box from 0 to 100 a width of 31 starts at 34, and a width of 110 starts at -5, outside
    // the box.
    left = box.left + ((box.right - box.left) - width) / 2;
  } else if (flags & kDtRight) {
    left = box.right - width;
  }
  if (flags & kDtVCenter) {
    top = box.top + ((box.bottom - box.top) - height) / 2;
  } else if (flags & kDtBottom) {
    top = box.bottom - height;
  }
  return cRect(left, top, left + width, top + height);
}

bool IsOpenableLinkTarget(const char16_t* target) {
  if (target == nullptr) return false;
  const std::u16string_view text(target);
  return StartsWithAsciiNoCase(text, u"http://") || StartsWithAsciiNoCase(text, u"https://") ||
         StartsWithAsciiNoCase(text, u"mailto:");
}

}  // namespace Window
