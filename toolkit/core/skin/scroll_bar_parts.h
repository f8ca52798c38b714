#pragma once
// The parts of a scroll bar, shared by the skin that draws them and the bar that hit
// tests them, so both see the same rectangles. Platform-free: the system metrics are
// handed in (the Win32 callers read them with GetSystemMetrics).
#include <array>
#include <cstdint>

#include "foundation/rect.h"

namespace Skin {

// The fields of SCROLLINFO the parts are computed from.
struct cScrollValues {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::uint32_t page = 0;
  std::int32_t pos = 0;
  std::int32_t trackPos = 0;
};

// Arrow lengths and least thumb lengths: SM_CYVSCROLL and SM_CYVTHUMB for a vertical
// bar, SM_CXHSCROLL and SM_CXHTHUMB for a horizontal one.
struct cScrollBarMetrics {
  std::int32_t verticalArrow = 0;
  std::int32_t verticalThumb = 0;
  std::int32_t horizontalArrow = 0;
  std::int32_t horizontalThumb = 0;
};

enum ScrollBarPart : int {
  ScrollPartWhole = 0,
  ScrollPartTrack = 1,
  ScrollPartFirstArrow = 2,
  ScrollPartPageBefore = 3,
  ScrollPartThumb = 4,
  ScrollPartPageAfter = 5,
  ScrollPartSecondArrow = 6,
};
using cScrollBarParts = std::array<cRect, 7>;

// Part 0 is the bar. A bar shorter than two arrows leaves parts 1 to 6 all zero; a
// page covering the range (page >= max - min) leaves parts 3 to 5 all zero. The thumb
// is at least the least thumb length, placed by the track position when tracking,
// else by the position, and never reaches past the second arrow. Sums are taken in
// 64 bits, so extreme ranges give the rounded quotient instead of overflowing.
void ComputeScrollBarParts(cScrollBarParts& parts, const cRect& bar, const cScrollValues& info, bool tracking,
                           bool vertical, const cScrollBarMetrics& metrics);

// The last argument of cSkin::DrawScrollBar from a bar control: the hot part (0-6) in
// the low byte, kScrollBarDragging while the bar holds the mouse capture (the hot part
// is then the pressed one and the thumb is placed by the track position).
constexpr std::int32_t kScrollBarDragging = 0x100;

}  // namespace Skin
