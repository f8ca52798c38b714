#pragma once
// The skin: the one object that knows how every part of the window toolkit looks.
// It holds the 29-colour set, nine fonts and four text styles built from one base
// font, three brushes, the toolkit's font metrics, the skin picture and the 74
// virtual operations (copy, destroy, two gradation set-ups and seventy painters).
// Win32 only: include it from *_win.cpp files alone.
//
// Ownership: a skin owns every font, brush and picture it holds. A clone makes its
// own GDI objects, so either may be destroyed first; rebuilding colours or fonts
// deletes the objects they replace.
#include <windows.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/font_style.h"
#include "raster/gdi_win.h"
#include "raster/picture.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/skin/skin_shapes.h"

struct _IMAGELIST;

namespace Painter {
class cCanvas;
class cFill;
class cGradationFill;
class cStrokeStyle;
}  // namespace Painter
namespace Outline {
class cContourSet;
}
namespace Application {
class cWinApp;
}

namespace Skin {

// Records of the part painters, defined with them.
struct cButtonState;
struct cSliderParts;
struct cComboParts;
struct cSpinParts;
struct cHeaderItemParts;
struct cTabStripParts;
struct cTabItem;
struct cTabButtonsState;
struct cColorBoxParts;
struct cPropertyTreeTailParts;
struct cToolBarParts;
struct cPanelCaptionParts;

enum SkinFontIndex : int {
  FontNormal = 0,
  FontLarge = 1,
  FontSmall = 2,
  FontBold = 3,
  FontItalic = 4,
  FontBoldItalic = 5,
  FontVertical = 6,
  FontVerticalLarge = 7,
  FontHuge = 8,
  kSkinFontCount = 9,
};
constexpr int kSkinTextStyleCount = 4;

// The description the fonts are built from when the system cannot say.
void FallbackLogFont(LOGFONTW& out);

class cSkin {
 public:
  cSkin();
  cSkin(const cSkin&) = delete;
  cSkin& operator=(const cSkin&) = delete;

  // Slot 0. Deletes every font, brush and the picture this skin holds.
  virtual ~cSkin();
  // Slot 1: a new skin of the same class, made by copy construction (CopyFrom).
  virtual cSkin* Clone() const;

  // Slot 2: colour stops {0, from} and {255, to}; the alpha stops are kept.
  virtual void SetLinearGradation(Painter::cGradationFill& fill, Painter::Color from, Painter::Color to,
                                  cPoint pointFrom, cPoint pointTo);
  // Slot 3: three stops shaded from the base colour (ShadedGradationColors), one alpha
  // stop 255 at 0, and the end points.
  virtual void SetShadedGradation(Painter::cGradationFill& fill, Painter::Color base, cPoint pointFrom,
                                  cPoint pointTo, bool sunken);
  // Slots 4 to 6: frames of client-edge, static-edge and bordered windows.
  virtual void DrawClientEdge(GDI::cDC& dc, const cRect& rect, bool focused);
  virtual void DrawStaticEdge(GDI::cDC& dc, const cRect& rect, bool focused);
  virtual void DrawBorder(GDI::cDC& dc, const cRect& rect, bool focused);
  // Slots 7 to 9: two-half glossy gradients (GlossyColors), rows when vertical.
  virtual void FillGlossyPicture(Painter::cPicture& picture, const cRect& rect, Painter::Color color,
                                 bool vertical);
  virtual void FillGlossyGradient(GDI::cDC& dc, const cRect& rect, Painter::Color from, Painter::Color to,
                                  bool vertical);
  virtual void FillGlossyRect(GDI::cDC& dc, const cRect& rect, Painter::Color color, bool vertical);
  // Slot 10: source-over of the colour into the rectangle, clipped to the picture.
  virtual void FillPictureRect(Painter::cPicture& picture, const cRect& rect, Painter::Color color);
  // Slot 11: a raised shading of the colour from top to bottom and a bottom line.
  virtual void DrawShadedBar(Painter::cCanvas& canvas, const cRect& rect, Painter::Color color);
  // Slot 12: one-pixel dots of LineColor at GripDotPoints.
  virtual void DrawGripDots(Painter::cCanvas& canvas, const cRect& rect, bool vertical);
  // Slot 13: a three-pixel etched separator (EtchedLineBand).
  virtual void DrawEtchedLine(GDI::cDC& dc, const cRect& rect, bool vertical);
  // Slot 14: one-pixel lines with cut corners (CutCornerFrameParts), drawn opaque.
  virtual void DrawCutCornerFrame(GDI::cDC& dc, const cRect& rect, cPoint inset, Painter::Color topLeft,
                                  Painter::Color bottomRight);
  // Slots 15 to 22: buttons, check boxes and radio buttons.
  virtual void DrawButtonFace(Painter::cCanvas& canvas, const cButtonState& state, bool keepBackground,
                              bool focusFrame);
  virtual void DrawButtonGlyph(Painter::cCanvas& canvas, const cRect& rect, const cButtonState& state);
  virtual void FillButtonShape(Painter::cCanvas& canvas, const Outline::cContourSet& contours,
                               const cButtonState& state);
  // The check box and radio painters (and the progress bar) may shrink the caller's
  // rectangle to the part they drew last.
  virtual void DrawCheckBox(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked);
  virtual void DrawCheckBoxDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked);
  virtual void DrawCheckBoxItemDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked,
                                  bool selected, bool hot);
  virtual void DrawRadioButton(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked);
  virtual void DrawRadioButtonDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked);
  // Slots 23 and 24: the glyph of the number (GlyphNumber) filled in the colour.
  virtual void DrawGlyph(Painter::cCanvas& canvas, const cRect& rect, int glyph, Painter::Color color);
  virtual void DrawGlyphDC(GDI::cDC& dc, const cRect& rect, int glyph, Painter::Color color);
  // Slots 25 and 26: fills of a device-context rectangle through a picture.
  virtual void FillRectDC(GDI::cDC& dc, const cRect& rect, const Painter::cFill* fill,
                          const Painter::cStrokeStyle* stroke);
  virtual void DrawFilledTextDC(GDI::cDC& dc, const cRect& rect, Container::cWideString text,
                                const Painter::cFill* fill, Painter::Color color);
  // Slots 27 to 32: statics, pictures and group boxes.
  virtual void DrawStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool focused,
                          const char16_t* text, std::uint32_t format, HFONT font, HBITMAP bitmap,
                          const Painter::cPicture* picture, bool transparent);
  virtual void DrawLabelStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled,
                               bool focused, const char16_t* text, std::uint32_t format, HFONT font,
                               HBITMAP bitmap, const Painter::cPicture* picture);
  virtual void DrawLinkStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled,
                              bool focused, const char16_t* text, std::uint32_t format);
  virtual void DrawPictureStatic(GDI::cDC& dc, const cRect& rect, const Painter::cPicture* picture,
                                 bool transparent, Painter::Color tint);
  virtual void DrawResizedPictureStatic(GDI::cDC& dc, const cRect& rect, const Painter::cPicture* picture,
                                        bool checkerboard);
  virtual void DrawGroupBox(GDI::cDC& dc, const cRect& rect, std::int32_t unused, const char16_t* text);
  // Slots 33 to 73: the part painters.
  virtual void DrawButton(GDI::cDC& dc, std::uint32_t style, const cButtonState& state,
                          bool backgroundPainted, bool focusFrame);
  virtual void DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                             std::int32_t tracking);
  virtual void DrawSlider(GDI::cDC& dc, const cSliderParts& parts);
  virtual void DrawStatusBarBackground(GDI::cDC& dc, const cRect& rect);
  virtual void DrawComboBox(GDI::cDC& dc, const cComboParts& parts);
  virtual void DrawComboListFace(GDI::cDC& dc, std::uint32_t style, const cRect& control,
                                 const cRect& button, const cButtonState& state, bool keepBackground);
  virtual void DrawComboItem(GDI::cDC& dc, std::uint32_t style, std::int32_t item, const cRect& rect,
                             _IMAGELIST* images, const char16_t* text);
  virtual void DrawToolBarBackground(GDI::cDC& dc, const cToolBarParts& bar);
  virtual void DrawEditFrame(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t style,
                             std::int32_t state, bool hot, bool focused);
  virtual void DrawProgressBar(GDI::cDC& dc, cRect& rect, std::int32_t position, std::int32_t low,
                               std::int32_t high);
  virtual void DrawColorTip(GDI::cDC& dc, const cRect& rect, Painter::Color color);
  virtual void DrawSplitter(GDI::cDC& dc, const cRect& rect, bool vertical, std::int32_t gripLength);
  virtual void DrawColorBox(Painter::cCanvas& canvas, const cColorBoxParts& parts);
  virtual void DrawSpinButton(Painter::cCanvas& canvas, const cSpinParts& parts);
  virtual void DrawAngleView(Painter::cCanvas& canvas, const cRect& rect, std::int32_t mode, float angle,
                             std::int32_t percent);
  virtual void DrawHeaderBackground(GDI::cDC& dc, const cRect& rect);
  virtual void DrawHeaderItem(GDI::cDC& dc, const cHeaderItemParts& parts);
  virtual void DrawHeaderFrame(GDI::cDC& dc, const cRect& rect);
  virtual void DrawTabStrip(Painter::cCanvas& canvas, const cTabStripParts& parts);
  virtual void DrawTabItem(GDI::cDC& dc, std::uint32_t style, const cTabItem& item);
  // The width DrawTabItem's caption takes; the device context holds the strip's font.
  virtual std::int32_t TabCaptionWidth(HDC dc, const char16_t* text, std::int32_t length);
  virtual void DrawTabButtons(GDI::cDC& dc, const cTabButtonsState& state);
  virtual void DrawToolWindowBackground(GDI::cDC& dc, const cRect& rect);
  virtual void DrawToolButton(GDI::cDC& dc, bool isButton, const cButtonState& state, bool horizontal,
                              const cRect& marker, cPoint separatorOffsets);
  virtual void DrawToolWindowFrame(GDI::cDC& dc, const cRect& rect, bool focused);
  virtual void DrawTreeBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t style);
  virtual void DrawTreeItemBackground(GDI::cDC& dc, const cRect& rect);
  virtual void DrawTreeDropMark(GDI::cDC& dc, bool onItem, bool dropTarget, const cRect& rect,
                                const cRect& lineRect);
  // Slot 60: one tree row's background and highlight; the state holds the kTreeRow bits,
  // the style the tree's window style.
  virtual void DrawTreeItem(GDI::cDC& dc, const cRect& row, const cRect& text, std::uint32_t style,
                            std::uint32_t stateFlags, std::int32_t rowNumber);
  virtual void DrawTreeFocus(GDI::cDC& dc, const cRect& rect, std::uint32_t style, std::uint32_t exStyle,
                             bool focused);
  virtual void DrawListBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t style, std::int32_t extra,
                                  bool focused);
  virtual void DrawListRubberBand(GDI::cDC& dc, const cRect& rect);
  virtual void DrawListInsertMark(GDI::cDC& dc, const cRect& itemRect, bool afterLast, std::int32_t rows,
                                  bool topOnly);
  virtual void DrawListItem(Painter::cCanvas& canvas, const cRect& rect, bool selected, bool focused);
  virtual void DrawListFocus(GDI::cDC& dc, const cRect& rect, std::uint32_t unused, std::uint32_t exStyle,
                             bool focused);
  virtual void DrawCategoryBackground(Painter::cCanvas& canvas, const cRect& rect, std::int32_t side);
  virtual void DrawCategoryItem(GDI::cDC& dc, std::int32_t unused1, std::int32_t unused2,
                                const cButtonState& state);
  virtual void DrawCategoryFrame(GDI::cDC& dc, const cRect& rect);
  virtual void DrawPropertyTreeBackground(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t style);
  virtual void DrawPropertyPanelCaption(GDI::cDC& dc, const cPanelCaptionParts& parts, bool expanded,
                                        cRect& out, const char16_t* text, bool hasCheckBox, bool checked);
  virtual void DrawPropertyTreeTail(Painter::cCanvas& canvas, const cPropertyTreeTailParts& parts);
  virtual void DrawFrameBorder(GDI::cDC& dc, const cRect& rect);

  // Copy construction: every value copied, fonts and brushes made anew from the
  // source's, the text styles and the picture copied.
  void CopyFrom(const cSkin& other);

  // Replaces the colour set (the system colours when none is given), builds the fonts
  // once and rebuilds the three brushes.
  void SetColors(const cSkinColorSet* colors);
  // The fonts from the system's message font, each only while it has no handle.
  void CreateFonts();
  // The nine fonts, four text styles and three heights from a description.
  void SetFont(const LOGFONTW& logFont);
  void SetSecondFont(const LOGFONTW& logFont);
  // Remakes the fonts on the face that draws the sample (Skin::PickTextFace from the
  // system's message face) when it is not the current one; windows holding one of the
  // old fonts get its successor. True when the face changed.
  bool FitFontsToText(std::u16string_view sample);
  // SetColors with the set, then the bitmap of the number (language module first,
  // then the program). False when neither has it: the picture stays empty.
  bool LoadPicture(const Application::cWinApp& app, const cSkinColorSet* colors, std::int32_t pictureId);
  // LoadPicture with the set derived from the base colours (system colours without).
  bool ApplyColor(const Application::cWinApp& app, const cSkinBaseColors* base, std::int32_t pictureId);

  Painter::Color GetColor(int index) const { return SkinColors[std::size_t(index)]; }
  HFONT GetFont(int index) const { return SkinFonts[std::size_t(index)].Get(); }

  std::int32_t SkinVersion = 1;
  cSkinColorSet SkinColors;
  std::int32_t PictureId = 0;
  LOGFONTW BaseLogFont{};
  // The system's message font the fonts were first made from.
  LOGFONTW SystemLogFont{};
  std::array<GDI::cFont, kSkinFontCount> SkinFonts;
  std::array<cFontStyle, kSkinTextStyleCount> SkinTextStyles;
  std::int32_t FontHeight = 0;
  std::int32_t FontHeightLarge = 0;
  std::int32_t FontHeightRounded = 0;
  LOGFONTW SecondLogFont{};
  GDI::cFont SecondFont;
  std::int32_t SecondFontHeight = 0;
  std::int32_t MarginX = 4;
  std::int32_t MarginY = 4;
  GDI::cBrush WindowBrush;
  GDI::cBrush FaceBrush;
  GDI::cBrush PressedBrush;
  // The colours the three brushes were made of.
  Painter::Color WindowBrushColor = 0;
  Painter::Color FaceBrushColor = 0;
  Painter::Color PressedBrushColor = 0;
  Painter::cPicture SkinPicture;
  std::int32_t SkinFlags = 0;

 protected:
  // For Clone of derived skins: a skin built as a copy of another.
  struct CopyTag {};
  cSkin(CopyTag, const cSkin& other);

 private:
  void DeleteBrushes();
};

// State bits of DrawTreeItem.
constexpr std::uint32_t kTreeRowParent = 0x01;
constexpr std::uint32_t kTreeRowGrid = 0x02;
constexpr std::uint32_t kTreeRowSelected = 0x04;
constexpr std::uint32_t kTreeRowHot = 0x08;
// The tree stripes its rows; odd rows (by row number) take the darker colour.
constexpr std::uint32_t kTreeRowStriped = 0x10;

// The four system base colours: button face, active caption, highlight and the fixed
// control-line colour.
cSkinBaseColors SystemSkinBaseColors();
// DeriveSkinColors from the system base colours into the set.
void SetSystemSkinColors(cSkinColorSet& set);

// The button, check box and radio button captions GDI+ has drawn in the process; a
// caption painted again over the same pixels, with the same text, font, colour and
// place on the same thread, takes the pixels it gave before and does not count.
std::uint64_t CaptionsDrawnThroughGdiplus();

// The skin new windows take; not owned. Null until the toolkit is set up.
cSkin* GetCurrentSkin();
void SetCurrentSkin(cSkin* skin);
// Re-colours the current skin (system colours without base colours); the picture
// is left alone. Nothing without a current skin.
void ApplySkinBaseColors(const cSkinBaseColors* base);

}  // namespace Skin
