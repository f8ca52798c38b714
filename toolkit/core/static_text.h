#pragma once
// Platform-free rules of the text statics: the DrawTextW flags of a static's style,
// where a measured text box sits in a static, and which link targets may be opened.
#include <cstdint>

#include "foundation/rect.h"

namespace Window {

// Vertical placement of a static's text beyond what its style says.
enum StaticVerticalPlacement : std::int32_t {
  StaticPlaceByStyle = 0,
  StaticPlaceCentred = 1,  // one line, centred vertically
  StaticPlaceBottom = 2,   // one line at the bottom
};

// The DrawTextW flags for a static's window style and vertical placement.
std::uint32_t StaticStyleToDrawTextFlags(std::uint32_t style, std::int32_t verticalPlacement);

// A text of the size placed in the box by the DrawTextW flags: DT_CENTER (integer
// halves) or DT_RIGHT across, DT_VCENTER or DT_BOTTOM down, else the top-left corner.
cRect PlaceTextBox(const cRect& box, std::int32_t width, std::int32_t height, std::uint32_t flags);

// Only web pages and mail addresses are opened from a link: "http://", "https://" and
// "mailto:" targets, the scheme in any case. Anything else (files, programs, other
// schemes) could start a program, so it is refused.
bool IsOpenableLinkTarget(const char16_t* target);

}  // namespace Window
