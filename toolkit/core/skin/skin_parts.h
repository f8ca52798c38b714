#pragma once
// The records the part painters of the skin take: each carries what one toolkit
// control knows of its own geometry and state, so the skin decides only the look.
// Platform-free; the controls fill them, the skins read them.
#include <cstdint>

#include "foundation/rect.h"
#include "toolkit/core/skin/skin_buttons.h"

namespace Painter {
class cPicture;
class cFill;
}

namespace Skin {

// Slot 35: a slider. The channel runs along the control; the thumb button sits on it.
struct cSliderParts {
  cRect Channel;
  cRect Thumb;
  std::uint32_t Style = 0;
  std::int32_t Position = 0;
  std::int32_t RangeMin = 0;
  std::int32_t RangeMax = 0;
  bool Enabled = true;
  bool Focused = false;
  // 0 nothing pressed, 1 the channel, 2 the thumb.
  std::int32_t PressedKind = 0;
  // The band the ticks are drawn in; no ticks when it is empty or the count is 0.
  cRect TickRect;
  std::int32_t TickCount = 0;
  std::int32_t TickStep = 0;
  // The thumb's button state (ButtonVisualState).
  std::int32_t ThumbState = ButtonNormal;
  // A button beside the channel (the flat skin draws it with the skin picture as its
  // mark); ButtonVisualState.
  bool HasButton = false;
  cRect Button;
  std::int32_t ButtonState = ButtonNormal;
};

// Slot 37: a combo box of the simple or drop-down style (edit part and drop button).
struct cComboParts {
  cRect Control;
  cRect Edit;
  cRect Button;
  std::uint32_t Style = 0;
  // ButtonVisualState of the drop button.
  std::int32_t State = ButtonNormal;
  bool Focused = false;
};

// Slot 46: a spin button of two halves.
struct cSpinParts {
  cRect Whole;
  cRect First;
  cRect Second;
  std::int32_t FirstState = ButtonNormal;
  std::int32_t SecondState = ButtonNormal;
  bool Vertical = true;
};

// Slot 49: one column of a header.
struct cHeaderItemParts {
  cRect Item;
  cRect Text;
  // DrawText flags.
  std::uint32_t Format = 0;
  // The press is being followed on this column.
  bool Pressed = false;
  bool Sorted = false;
  const char16_t* Caption = nullptr;
  // The mouse is over the pressed column (the pressed look).
  bool Highlight = false;
  bool Ascending = true;
};

// Slot 51: the tab strip's background behind its tabs.
struct cTabStripParts {
  std::uint32_t Style = 0;
  cRect Strip;
  bool HasCurrent = false;
  cRect Current;
  bool Vertical = false;
};

// Slot 52: one tab.
struct cTabItem {
  cRect Rect;
  cRect IconRect;
  cRect TextRect;
  std::int32_t Kind = 0;
  bool Current = false;
  bool Hot = false;
  bool HasIdentifier = false;
  std::uint32_t StyleCopy = 0;
  const char16_t* Text = nullptr;
  const Painter::cPicture* Icon = nullptr;
  bool ShowClose = false;
  cRect CloseRect;
  std::int32_t CloseState = ButtonNormal;
};

// Slot 53: the small buttons at the strip's end and the drop mark of a dragged tab.
struct cTabButtonsState {
  // Bit 0x10: show the list button.
  std::uint32_t Flags = 0;
  bool ShowAdd = false;
  cRect AddRect;
  std::int32_t AddState = ButtonNormal;
  bool ShowScroll = false;
  cRect LeftRect;
  std::int32_t LeftState = ButtonNormal;
  cRect RightRect;
  std::int32_t RightState = ButtonNormal;
  cRect ListRect;
  std::int32_t ListState = ButtonNormal;
  // -1 for none.
  std::int32_t DropIndex = -1;
  std::int32_t DropX = 0;
  std::int32_t DropTop = 0;
  std::int32_t DropBottom = 0;
};
constexpr std::uint32_t kTabShowListButton = 0x10;

// Slot 45: a colour box: the swatch and its drop button.
struct cColorBoxParts {
  cRect Box;
  cRect Swatch;
  cRect Button;
  std::uint32_t Style = 0;
  bool HasButton = false;
  std::int32_t State = ButtonNormal;
  std::uint32_t Color = 0xFF000000u;
  bool Focused = false;
  // The box's checkerboard: the cell side and, with OwnCheckerColors, its two colours
  // (else the skin's checker colours).
  std::int32_t CheckerSize = 4;
  bool OwnCheckerColors = false;
  std::uint32_t CheckerColors[2] = {0xFFCCCCCCu, 0xFFFFFFFFu};
  // The colour over that checkerboard, set up by the box; without it the skin paints
  // the same from the fields above.
  Painter::cFill* Fill = nullptr;
};

// Slot 71: the rectangles of a property panel's caption row.
struct cPanelCaptionParts {
  cRect Panel;
  cRect Caption;
  cRect Expander;
  cRect CheckBox;
  cRect Text;
  // The section's panel holds the keyboard focus.
  bool Focused = false;
};

// Slot 72: the area below the last panel of a property tree.
struct cPropertyTreeTailParts {
  cRect Client;
  cRect LastPanel;
  cPoint Margins;
};

// Slot 40: a tool bar (or a control bar's caption strip).
struct cToolBarParts {
  cRect Bar;
  // Set for a bar laid out in a row; clear for a column.
  bool Horizontal = true;
  bool ShowCaption = false;
  const char16_t* Caption = nullptr;
  cRect TextRect;
  bool Active = false;
  bool VerticalText = false;
  bool Plain = false;
  bool HasChevron = false;
  cRect ChevronRect;
  // 1 points the chevron back (up or left), anything else forward.
  std::int32_t ChevronDirection = 0;
  bool ChevronRoom = false;
  bool ShowGripper = true;
};

// Slot 64: the two-pixel band of a list's insertion mark. Top only, or before an item
// of a list in rows: the item's top two rows; after the last item the bottom two rows
// (rows) or right two columns; before an item not in rows the left two columns.
cRect ListInsertMarkBand(const cRect& item, bool afterLast, bool rows, bool topOnly);

// Slot 42: the done part of a progress bar's inner rectangle, (inner width) x position
// / (maximum - minimum) wide from its left (the position is not reduced by the
// minimum), clipped to the inner rectangle; empty (zero width) for an empty range.
cRect ProgressDonePart(const cRect& inner, std::int32_t position, std::int32_t low, std::int32_t high);

// Slot 47: the angle dial's square (side min(width, height) at the top-left corner),
// centre, radius, the needle's end at the angle (clockwise on the screen), the opposite
// point and the mode-2 dot at percent of the radius.
struct cAngleDial {
  cRect square;
  cPoint centre;
  std::int32_t radius = 0;
  cPoint point;
  cPoint opposite;
  cPoint dot;
};
cAngleDial AngleDialGeometry(const cRect& rect, float angle, std::int32_t percent);

}  // namespace Skin
