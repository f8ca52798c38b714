#pragma once
// The arithmetic of colour choosing, free of windows: what a click on the pick area
// or a bar means, the pictures they show, the number and hexadecimal texts, the
// palettes, the blend-mode order of the combo boxes, the pop-up's placement and the
// layouts of the colour dialog and the tool colour page.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "raster/color.h"

namespace ColourModel {

// --- picking ---
// A control laid out empty (a narrow colour window, a hidden tab during layout)
// picks nothing: every pick answers false for an empty client rectangle.
struct cSatValue {
  int saturation = 0;
  int value = 0;
};
bool PickSatValue(cPoint point, const cRect& client, cSatValue& out);
// Orientation 1 vertical (hue grows upward), 0 horizontal (leftward); others pick nothing.
bool PickHue(cPoint point, const cRect& client, int orientation, int& hue);
bool PickAlpha(cPoint point, const cRect& client, int& alpha);

// Marker positions in client coordinates.
cPoint SatValueMarker(int saturation, int value, const cRect& client);
int HueMarker(int hue, const cRect& client, int orientation);
int AlphaMarkerX(int alpha, const cRect& client);
// The alpha marker is black from alpha 100, white below.
constexpr Painter::Color AlphaMarkerColor(int alpha) { return alpha >= 100 ? 0xFF000000u : 0xFFFFFFFFu; }

// Pixels B, G, R, A, rows top-down with the given stride in bytes.
void FillSatValueArea(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride, int hue);
void FillHueBar(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride, int orientation);
void FillAlphaBar(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride);

// The pick area's picture for one hue and size, rebuilt only when either changes.
class cSatValueCache {
 public:
  // The picture's pixels (width x height x 4 bytes, rows top-down).
  const std::uint8_t* Get(int width, int height, int hue);
  std::uint32_t Rebuilds() const { return m_rebuilds; }

 private:
  std::vector<std::uint8_t> m_pixels;
  int m_width = -1, m_height = -1, m_hue = -1;
  std::uint32_t m_rebuilds = 0;
};

// --- HSV beside the colour ---
Painter::cHueSatColor HSVOf(Painter::Color color);
// The colour of an HSV record with the alpha.
Painter::Color ColorOf(const Painter::cHueSatColor& hsv, int alpha);
// What the pick area keeps when it takes a record: all of it for a colour, only
// saturation 0 and the value for a grey (the area keeps its own hue).
Painter::cHueSatColor AreaFromHSV(const Painter::cHueSatColor& area, const Painter::cHueSatColor& hsv);
// Percent boxes of the colour dialog: (byte x 100 + 127) / 255 shown, percent x 255 / 100 taken.
constexpr int PercentOfByte(int byte) { return (byte * 100 + 127) / 255; }
constexpr int ByteOfPercent(int percent) { return percent * 255 / 100; }

// --- texts ---
// "%06x" of the low 24 bits (the colour dialog) and "%02X%02X%02X" (the tool colour page).
std::u16string HexLower(Painter::Color color);
std::u16string HexUpper(Painter::Color color);
// Reads the text as one hexadecimal number as "%x" does (leading blanks, a sign, an
// optional 0x, digits; anything may follow); false when no number is there.
bool ParseHex(const std::u16string& text, std::uint32_t& out);
// The colour with the number's low 24 bits and the colour's own alpha.
constexpr Painter::Color WithRGB(Painter::Color color, std::uint32_t rgb) {
  return (color & 0xFF000000u) | (rgb & 0x00FFFFFFu);
}
// A box's integer clamped into 0..max.
int ClampBox(long long value, int max);

// --- palettes ---
constexpr int kPaletteCount = 4;
// Text ids of the palette combo, in palette order.
extern const std::int32_t kPaletteTextIds[kPaletteCount];
std::vector<Painter::Color> PaletteColors(int type);
// The swatch cell side of the colour dialog: client width / 16, at least 8.
constexpr int SwatchCellSide(int clientWidth) { return clientWidth / 16 < 8 ? 8 : clientWidth / 16; }

// --- blend modes ---
constexpr int kBlendEntries = 23;
constexpr int kBlendModes = 28;
// The entry's mode, menu command and whether a separator follows it.
int BlendModeAt(int index);
bool BlendSeparatorAfter(int index);
// The first entry of the mode; -1 for a mode not in the order.
int BlendIndexOfMode(int mode);
// The selected mode for a current index; no current entry gives 0.
int SelectedBlendMode(std::int64_t index);
// The text id of a mode 0..27; 0 for modes without a text.
std::int32_t BlendModeTextId(int mode);

// --- the tool colour pop-up ---
// Under the box and 50 left of it; above it when the primary screen's height is
// less than the new bottom + 50.
cRect PlacePopupBelow(const cRect& box, cPoint size, int screenHeight);
// What the pop-up does with a mouse message that is not for it or its box.
enum class PopupMouse { PassOn, Swallow, HideAndSwallow };
PopupMouse ClassifyOutsideMessage(std::uint32_t message);

// --- layouts ---
// The colour dialog's children in the page rectangle P (tab page, top raised by 4).
struct cDialogLayout {
  cRect pickArea, hueBar, alphaBar, paletteCombo, swatches, scrollBar;
};
cDialogLayout ColorDialogLayout(const cRect& page, int hueBarWidth, int alphaBarHeight, int comboHeight,
                                int scrollBarWidth);

// The tool colour page: the tab window's rectangle for the client and the children
// in its page rectangle. F is the skin's font height.
cRect ToolColorTabRect(const cRect& client, int fontHeight, bool colourTab);
// The least height of that tab window, either tab: below it the page's rows are cut.
int ToolColorTabLeastHeight(int fontHeight);
struct cPageLayout {
  cRect pickArea, hueBar, alphaBar, preview;
  cRect labels[4], boxes[4];  // red, green, blue, hexadecimal
  cRect alphaLabel, alphaBox;
  cRect paletteCombo, swatches, scrollBar;
};
cPageLayout ToolColorPageLayout(const cRect& page, int fontHeight, int scrollBarWidth);

// --- the labelled rows ---
struct cRowLayout {
  cRect label, control, third;
};
// Label over (w - 8)/3 at the row's middle, control after it (two thirds + 4 wide);
// third is the right third of the colour row.
cRowLayout LabeledRowLayout(const cRect& row, int fontHeight);
cRowLayout ColorRowLayout(const cRect& row, int fontHeight);
// The stroke combo's preview width by control id and item height.
int StrokePreviewWidth(std::int32_t controlId, int itemHeight, int endType);

}  // namespace ColourModel
