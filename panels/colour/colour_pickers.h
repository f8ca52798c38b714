#pragma once
// What the colour dialog and the tool colour page share: the picking controls kept in
// step with one colour (pick area, hue bar, alpha bar, preview, swatch list and its
// palette combo), and the runs that bring them in step after each kind of change.
// Each chooser refreshes its own number boxes and sends its own notifications.
#include <cstdint>

#include "panels/colour/pick_controls.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/tab_window.h"

struct cColourPickers {
  cColorPickRectWnd& area;
  cColorPickBarWnd& hueBar;
  cAlphaPickBarWnd& alphaBar;
  Window::cColorBox& preview;
  cSwatchWnd& swatches;
  Window::cComboBox& paletteCombo;

  // The hue bar's hue with the area's saturation and value.
  Painter::cHueSatColor PickHSV() const;
  // A colour's record into the area: all of it, or for a grey only its value.
  void TakeHSVIntoArea(const Painter::cHueSatColor& hsv);
  void ShowPreview(std::uint32_t colour);

  // A pick in the area: the colour of the bar's hue and the area's saturation and
  // value, with the colour's alpha.
  std::uint32_t ColourFromArea(std::uint32_t colour) const;
  // A pick on the hue bar: the colour with the bar's hue; the area takes the hue.
  std::uint32_t ColourFromHueBar(std::uint32_t colour);
  // A pick on the alpha bar: the colour with the bar's alpha.
  std::uint32_t ColourFromAlphaBar(std::uint32_t colour) const;
  // A colour whose red, green or blue came from elsewhere (a box, a code, a swatch):
  // the area takes its record and, with hueBarToo, the bar its hue.
  void FollowColour(std::uint32_t colour, bool hueBarToo);
  // The current swatch's red, green and blue with the colour's alpha; false without one.
  bool ColourFromSwatch(std::uint32_t& colour) const;

  // The palette combo's four palettes (item 0 current) and the swatches of its palette.
  void FillPaletteCombo();
  void FillSwatches();
  // The external scroll bar scrolls the swatch list in place of the list's own.
  void LinkScrollBar(Window::cScrollBar& bar);
  // The two tabs, "Color" current; and their captions again after a language change.
  static void InsertTabs(Window::cTabWindow& tabs);
  static void UpdateTabTexts(Window::cTabWindow& tabs);
};
