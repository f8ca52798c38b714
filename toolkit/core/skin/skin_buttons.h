#pragma once
// The record a window fills to have one button painted by the skin (push buttons,
// check boxes, radio buttons, push-like toggles, tool and category buttons, combo
// faces), and the pure geometry the button painter shares with its tests.
#include <cstdint>

#include "foundation/rect.h"

namespace Painter {
class cPicture;
}

namespace Skin {

enum ButtonVisualState : std::int32_t {
  ButtonNormal = 0,
  ButtonHot = 1,
  ButtonPressed = 2,
  ButtonDisabled = 3,
};

// Bits of ButtonKind.
constexpr std::uint32_t kButtonKindPushLike = 1;   // a check box or radio button with BS_PUSHLIKE
constexpr std::uint32_t kButtonKindMask = 0x0F;
constexpr std::uint32_t kButtonKindFlat = 0x10;     // no body in the normal state
constexpr std::uint32_t kButtonKindIconAbove = 0x20;

struct cButtonState {
  std::uint32_t ButtonKind = 0;
  std::int32_t ButtonState = ButtonNormal;
  std::int32_t ButtonChecked = 0;
  std::uint8_t ButtonFocused = 0;
  const Painter::cPicture* ButtonIcon = nullptr;
  std::uint8_t ButtonTintIcon = 0;
  std::int32_t ButtonIconWidth = 16;
  std::int32_t ButtonIconHeight = 16;
  const char16_t* ButtonText = nullptr;
  std::uint32_t ButtonGlyph = 0;
  cRect ButtonRect;
  std::uint8_t ButtonGradient = 0;
  std::uint8_t ButtonDropDown = 0;
  std::int32_t ButtonHueIndex = 0;
  std::int32_t ButtonHueCount = 1;
  std::uint8_t ButtonNoBack = 0;
};

// The square (or circle) of a check box or radio button: min(side, fontHeight - 3) on
// each axis, at the left edge, centred on the rectangle's middle row.
cRect CheckBoxBox(const cRect& rect, std::int32_t fontHeight);

// The glyph box of DrawButtonGlyph: a square of half-side min(width, height) x 2 / 5
// around the rectangle's centre.
cRect ButtonGlyphBox(const cRect& rect);

// Top-left corner of a button's icon of the size: above the text (kind bit 0x20) centred
// across and raised by half the font height; beside the text at left + 4; alone centred.
cPoint ButtonIconOrigin(const cRect& rect, std::uint32_t kind, std::int32_t iconWidth,
                        std::int32_t iconHeight, bool hasText, std::int32_t fontHeight);

}  // namespace Skin
