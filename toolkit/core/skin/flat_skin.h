#pragma once
// The flat skin: the program's own look. Solid fills and one-pixel outlines in place
// of shaded gradations, hue-coloured buttons for button groups and chevron arrows.
// It keeps the base skin's data (colours, fonts, brushes, picture) and replaces only
// painters; every other operation is the base skin's. Win32 only.
#include "toolkit/core/skin/skin.h"

namespace Skin {

class cFlatSkin : public cSkin {
 public:
  cFlatSkin() = default;

  cSkin* Clone() const override;

  void DrawShadedBar(Painter::cCanvas& canvas, const cRect& rect, Painter::Color color) override;
  void DrawButtonFace(Painter::cCanvas& canvas, const cButtonState& state, bool keepBackground,
                      bool focusFrame) override;
  void FillButtonShape(Painter::cCanvas& canvas, const Outline::cContourSet& contours,
                       const cButtonState& state) override;
  void DrawCheckBox(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) override;
  void DrawCheckBoxItemDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked, bool selected,
                          bool hot) override;
  void DrawRadioButton(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) override;
  void DrawRadioButtonDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked) override;
  void DrawGlyph(Painter::cCanvas& canvas, const cRect& rect, int glyph, Painter::Color color) override;
  void DrawGlyphDC(GDI::cDC& dc, const cRect& rect, int glyph, Painter::Color color) override;
  void DrawComboBox(GDI::cDC& dc, const cComboParts& parts) override;
  // The state argument carries the extended style, hot whether a spin button is
  // joined on the right.
  void DrawEditFrame(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t style, std::int32_t exStyle,
                     bool joined, bool focused) override;
  void DrawColorBox(Painter::cCanvas& canvas, const cColorBoxParts& parts) override;
  void DrawSpinButton(Painter::cCanvas& canvas, const cSpinParts& parts) override;

  void DrawLabelStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool focused,
                       const char16_t* text, std::uint32_t format, HFONT font, HBITMAP bitmap,
                       const Painter::cPicture* picture) override;
  void DrawGroupBox(GDI::cDC& dc, const cRect& rect, std::int32_t unused, const char16_t* text) override;
  void DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                     std::int32_t tracking) override;
  void DrawSlider(GDI::cDC& dc, const cSliderParts& parts) override;
  void DrawToolBarBackground(GDI::cDC& dc, const cToolBarParts& bar) override;
  void DrawProgressBar(GDI::cDC& dc, cRect& rect, std::int32_t position, std::int32_t low,
                       std::int32_t high) override;
  void DrawSplitter(GDI::cDC& dc, const cRect& rect, bool vertical, std::int32_t gripLength) override;
  void DrawHeaderBackground(GDI::cDC& dc, const cRect& rect) override;
  void DrawHeaderItem(GDI::cDC& dc, const cHeaderItemParts& parts) override;
  void DrawHeaderFrame(GDI::cDC& dc, const cRect& rect) override;
  void DrawTabStrip(Painter::cCanvas& canvas, const cTabStripParts& parts) override;
  void DrawTabItem(GDI::cDC& dc, std::uint32_t style, const cTabItem& item) override;
  std::int32_t TabCaptionWidth(HDC dc, const char16_t* text, std::int32_t length) override;
  void DrawTreeItemBackground(GDI::cDC& dc, const cRect& rect) override;
  void DrawTreeItem(GDI::cDC& dc, const cRect& row, const cRect& text, std::uint32_t style, std::uint32_t stateFlags,
                    std::int32_t rowNumber) override;
  void DrawListItem(Painter::cCanvas& canvas, const cRect& rect, bool selected, bool focused) override;
  void DrawPropertyTreeBackground(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t style) override;
  void DrawPropertyPanelCaption(GDI::cDC& dc, const cPanelCaptionParts& parts, bool expanded, cRect& out,
                                const char16_t* text, bool hasCheckBox, bool checked) override;
  void DrawFrameBorder(GDI::cDC& dc, const cRect& rect) override;

 protected:
  cFlatSkin(CopyTag tag, const cSkin& other) : cSkin(tag, other) {}
};

// The body colour of a flat button before its state is applied: FacePressedColor, or
// for a group of two or more coloured buttons the hue of its index (eighths below seven
// buttons, else count + 1 steps), saturation 204 and three quarters of the lightness.
Painter::cHueSatColor FlatButtonBody(Painter::Color facePressed, std::int32_t hueIndex, std::int32_t hueCount);
// The lightness moved by delta and held to 0..255.
Painter::Color FlatLightness(Painter::cHueSatColor hsl, int delta);

}  // namespace Skin
