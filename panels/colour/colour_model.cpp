/*
 * Arithmetic behind the colour controls, without any window of its own: points become colour
 * components and components become marker positions, pixel buffers are filled for the pickers,
 * colours are converted to and from HSV and hexadecimal text, and rectangles are worked out for
 * the layouts. The pick and fill functions use the same integer scale, so the colour drawn at a
 * pixel is the one picked there. Apart from cSatValueCache, which keeps its last picture, results
 * depend only on the arguments and constant tables. Picker pixels take four bytes each, with the
 * stride in bytes.
 */
#include "panels/colour/colour_model.h"

#include <algorithm>

#include "editor/doc_command_hooks.h"
#include "raster/swatch.h"
#include "resources/resource_ids.h"

namespace ColourModel {

namespace {

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Inverted rectangles count as empty too. The pick functions test this before they divide by the
// width or height.
bool Empty(const cRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Value grows upwards. In a client area of 200 by 100, point (50, 25) gives saturation 50 * 255 /
// 200 = 63 and value 75 * 255 / 100 = 191. Points outside are clamped, so a drag beyond the edge
// holds the end value. An empty area returns false and leaves out unchanged.
bool PickSatValue(cPoint point, const cRect& client, cSatValue& out) {
  if (Empty(client)) return false;
  const long long w = client.Width64(), h = client.Height64();
  out.saturation = int(Clamp((point.x - (long long)client.left) * 255 / w, 0, 255));
  out.value = int(Clamp(((long long)client.bottom - point.y) * 255 / h, 0, 255));
  return true;
}

// Orientation 1 is a vertical bar, 0 a horizontal one, and others are refused. Hue falls from 360
// at the top or left to 0 at the other end: on a bar 180 high, y = 45 gives 135 * 360 / 180 = 270.
// Both 0 and 360 can come out, which keeps the two ends apart.
bool PickHue(cPoint point, const cRect& client, int orientation, int& hue) {
  if (Empty(client)) return false;
  long long h;
  if (orientation == 1)
    h = ((long long)client.bottom - point.y) * 360 / client.Height64();
  else if (orientation == 0)
    h = ((long long)client.right - point.x) * 360 / client.Width64();
  else
    return false;
  hue = int(Clamp(h, 0, 360));
  return true;
}

bool PickAlpha(cPoint point, const cRect& client, int& alpha) {
  if (Empty(client)) return false;
  alpha = int(Clamp((point.x - (long long)client.left) * 255 / client.Width64(), 0, 255));
  return true;
}

// Reverses PickSatValue, but both divisions round down, so a marker can land a pixel away from the
// click: saturation 63 in a width of 200 gives x = 49, though it was picked at 50.
cPoint SatValueMarker(int saturation, int value, const cRect& client) {
  const long long w = client.Width64(), h = client.Height64();
  return {int(client.left + saturation * w / 255), int(client.top + (255 - value) * h / 255)};
}

// Hue 0 would fall just past the end, so the position is held to the last pixel: on a bar 180 high
// it gives 179, not 180. Any orientation but 1 is treated as horizontal.
int HueMarker(int hue, const cRect& client, int orientation) {
  if (orientation == 1)
    return int(std::min<long long>(client.top + (360 - hue) * client.Height64() / 360, client.bottom - 1LL));
  return int(std::min<long long>(client.left + (360 - hue) * client.Width64() / 360, client.right - 1LL));
}

// The 1 taken off puts alpha 255 on the last pixel: 199 in a width of 200.
int AlphaMarkerX(int alpha, const cRect& client) { return int(client.left + alpha * client.Width64() / 255 - 1); }

void FillSatValueArea(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride, int hue) {
  if (width <= 0 || height <= 0) return;
  Painter::cHueSatColor hsv;
  hsv.hue = std::int16_t(hue);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels + stride * y;
    // The top row gets the full 255, while the last row stays a little above 0 in a small area: at
    // a height of 100 it gets 255 / 100 = 2.
    hsv.lightness = std::uint8_t((long long)(height - y) * 255 / height);
    for (int x = 0; x < width; ++x) {
      hsv.saturation = std::uint8_t((long long)x * 255 / width);
      Painter::HSVToRGB(hsv, row + 4 * x, 255);
    }
  }
}

// The colour is worked out once for each step along the bar and repeated across it. Another
// orientation leaves the buffer untouched.
void FillHueBar(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride, int orientation) {
  if (width <= 0 || height <= 0) return;
  if (orientation == 1) {
    for (int i = 0; i < height; ++i) {
      const Painter::Color c = Painter::HSVToColor(int((long long)(height - i) * 360 / height), 255, 255);
      std::uint8_t* row = pixels + stride * i;
      for (int x = 0; x < width; ++x) Painter::StorePixel(row + 4 * x, c);
    }
  } else if (orientation == 0) {
    for (int i = 0; i < width; ++i) {
      const Painter::Color c = Painter::HSVToColor(int((long long)(width - i) * 360 / width), 255, 255);
      for (int y = 0; y < height; ++y) Painter::StorePixel(pixels + stride * y + 4 * i, c);
    }
  }
}

void FillAlphaBar(std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride) {
  if (width <= 0 || height <= 0) return;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels + stride * y;
    for (int x = 0; x < width; ++x) {
      // Opaque squares of four by four pixels in two greys: x = 5, y = 0 gives 1 + 0, which is odd
      // and so the darker one. White is then blended over them with an alpha that grows from the
      // left.
      Painter::StorePixel(row + 4 * x, ((x / 4 + y / 4) & 1) ? 0xFF333333u : 0xFF666666u);
      const int a = int((long long)x * 255 / width);
      Painter::BlendColorOntoPixel(row + 4 * x, (Painter::Color(a) << 24) | 0xFFFFFFu);
    }
  }
}

// The pointer belongs to the cache and holds only until a later call rebuilds the picture. Rows
// follow one another without padding. A size without pixels gives null and keeps the stored
// picture.
const std::uint8_t* cSatValueCache::Get(int width, int height, int hue) {
  if (width <= 0 || height <= 0) return nullptr;
  // Adding 360 before the second remainder brings negative hues into range: -30 becomes 330.
  hue = ((hue % 360) + 360) % 360;  // 360 draws as 0
  // Only a new size or hue costs a refill; moving the marker within the same hue reuses the
  // pixels.
  if (width != m_width || height != m_height || hue != m_hue) {
    m_pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    FillSatValueArea(m_pixels.data(), width, height, std::ptrdiff_t(width) * 4, hue);
    m_width = width;
    m_height = height;
    m_hue = hue;
    ++m_rebuilds;
  }
  return m_pixels.data();
}

// Alpha is dropped here, so callers keep it themselves and pass it to ColorOf on the way back.
Painter::cHueSatColor HSVOf(Painter::Color color) {
  Painter::cHueSatColor hsv;
  return Painter::RGBToHSV(hsv, Painter::ColorRed(color), Painter::ColorGreen(color), Painter::ColorBlue(color));
}

Painter::Color ColorOf(const Painter::cHueSatColor& hsv, int alpha) {
  // Goes through a pixel in memory, so the byte order is left to Painter's own store and load.
  std::uint8_t px[4];
  Painter::HSVToRGB(hsv, px, std::uint8_t(alpha));
  return Painter::LoadPixel(px);
}

// A grey has no hue of its own, so the area keeps the one it has: hue 200 with a grey of lightness
// 128 gives hue 200, saturation 0, lightness 128. A colour replaces the whole record.
Painter::cHueSatColor AreaFromHSV(const Painter::cHueSatColor& area, const Painter::cHueSatColor& hsv) {
  if (hsv.saturation != 0) return hsv;
  Painter::cHueSatColor out = area;
  out.saturation = 0;
  out.lightness = hsv.lightness;
  return out;
}

namespace {
// Fills from the last digit backwards with the low 24 bits, so alpha does not show: 0x80102030
// gives 102030.
std::u16string Hex(Painter::Color color, const char* digits) {
  std::u16string out(6, u'0');
  for (int i = 0; i < 6; ++i) out[std::size_t(5 - i)] = char16_t(digits[(color >> (4 * i)) & 15]);
  return out;
}
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
}  // namespace

std::u16string HexLower(Painter::Color color) { return Hex(color, "0123456789abcdef"); }
std::u16string HexUpper(Painter::Color color) { return Hex(color, "0123456789ABCDEF"); }

// Takes leading white space, a sign, an optional prefix and then digits up to the first other
// character, so trailing text is ignored. Without a digit it returns false and leaves out
// unchanged.
bool ParseHex(const std::u16string& text, std::uint32_t& out) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  // "0x" counts as a prefix only when a digit follows; "0xg" reads the 0.
  if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  std::uint32_t value = 0;
  bool any = false;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    // There is no limit on length; digits beyond eight push the first ones out, so 123456789 reads
    // as 0x23456789.
    value = (value << 4) | std::uint32_t(HexDigit(text[i]));
    any = true;
  }
  if (!any) return false;
  // A minus sign wraps within 32 bits: -1 gives 0xFFFFFFFF.
  out = negative ? 0u - value : value;
  return true;
}

int ClampBox(long long value, int max) { return int(Clamp(value, 0, max)); }

const std::int32_t kPaletteTextIds[kPaletteCount] = {IDS_PALETTE_MORLAVEN, IDS_PALETTE_RGB, IDS_PALETTE_HSB,
                                                     IDS_PALETTE_WEB_SAFE};

std::vector<Painter::Color> PaletteColors(int type) {
  Painter::SwatchColorList list;
  Painter::GenerateSwatchColors(list, type);
  return list;
}

// An index outside the table gives mode 0, the one BlendModeTextId names as normal.
int BlendModeAt(int index) { return index >= 0 && index < kBlendEntries ? kBlendCommandTable[index].mode : 0; }
bool BlendSeparatorAfter(int index) {
  return index >= 0 && index < kBlendEntries && kBlendCommandTable[index].groupEnd != 0;
}
// The first entry with the mode wins; -1 means that the table has none.
int BlendIndexOfMode(int mode) {
  for (int i = 0; i < kBlendEntries; ++i)
    if (kBlendCommandTable[i].mode == mode) return i;
  return -1;
}
int SelectedBlendMode(std::int64_t index) {
  return index >= 0 && index < kBlendEntries ? kBlendCommandTable[index].mode : 0;
}
// The mode number is the index, so the order of the ids must match the numbering of the modes.
// Unknown modes give 0.
std::int32_t BlendModeTextId(int mode) {
  static const std::int32_t ids[kBlendModes] = {
      IDS_BLENDING_NORMAL,     IDS_BLENDING_ADD,        IDS_BLENDING_AVERAGE,    IDS_BLENDING_BURN,
      IDS_BLENDING_COLOR_BURN, IDS_BLENDING_COLOR,      IDS_BLENDING_COLOR_DODGE, IDS_BLENDING_DARKEN,
      IDS_BLENDING_DIFFERENCE, IDS_BLENDING_DODGE,      IDS_BLENDING_EXCLUSION,  IDS_BLENDING_HARD_LIGHT,
      IDS_BLENDING_HUE,        IDS_BLENDING_LIGHTEN,    IDS_BLENDING_MULTIPLY,   IDS_BLENDING_NEGATION,
      IDS_BLENDING_OVERLAY,    IDS_BLENDING_PIN_LIGHT,  IDS_BLENDING_SATURATION, IDS_BLENDING_SCREEN,
      IDS_BLENDING_SOFT_LIGHT, IDS_BLENDING_SUBTRACT,   IDS_BLENDING_VALUE,      IDS_BLENDING_COPY,
      IDS_BLENDING_ERASE,      IDS_BLENDING_ALPHA_MAX,  IDS_BLENDING_RGB,        IDS_BLENDING_CONTOUR};
  return mode >= 0 && mode < kBlendModes ? ids[mode] : 0;
}

// Goes above the box when fewer than 50 pixels would remain below. With a box from 680 to 700 and
// a height of 300, the bottom is 1000: a screen of 1080 keeps it there, one of 1000 moves it to
// 380 to 680. The left edge is the same either way.
cRect PlacePopupBelow(const cRect& box, cPoint size, int screenHeight) {
  cRect r{box.left - 50, box.bottom, box.left - 50 + size.x, box.bottom + size.y};
  if ((long long)screenHeight < (long long)r.bottom + 50) {
    r.top = box.top - size.y;
    r.bottom = box.top;
  }
  return r;
}

PopupMouse ClassifyOutsideMessage(std::uint32_t m) {
  // The presses must be matched before the ranges below, which also contain 0x0204 and 0x00A4;
  // tested the other way round, a right press would be swallowed without hiding the pop-up.
  switch (m) {
    case 0x0201:  // WM_LBUTTONDOWN
    case 0x0204:  // WM_RBUTTONDOWN
    case 0x00A1:  // WM_NCLBUTTONDOWN
    case 0x00A4:  // WM_NCRBUTTONDOWN
      return PopupMouse::HideAndSwallow;
    case 0x0200:  // WM_MOUSEMOVE
    case 0x00A0:  // WM_NCMOUSEMOVE
    case 0x02A0:  // WM_NCMOUSEHOVER
    case 0x020A:  // WM_MOUSEWHEEL
      return PopupMouse::Swallow;
    default:
      break;
  }
  // The other client (0x202..0x20D) and non-client (0xA2..0xAD) button messages.
  if ((m >= 0x0202 && m <= 0x020D) || (m >= 0x00A2 && m <= 0x00AD)) return PopupMouse::Swallow;
  return PopupMouse::PassOn;
}

// wb is the hue bar's width, ha the alpha bar's height, hc the combo's height and s the scroll
// bar's width, with gaps of 4. A page of 300 by 200 with wb 20 and ha 16 gives a pick area of 276
// by 180, a hue bar from x = 280 and an alpha bar from y = 184. The swatches also end above the
// alpha bar, which both tabs show.
cDialogLayout ColorDialogLayout(const cRect& p, int wb, int ha, int hc, int s) {
  cDialogLayout d;
  const int pw = p.Width(), ph = p.Height();
  d.pickArea = {p.left, p.top, p.left + pw - wb - 4, p.top + ph - ha - 4};
  d.hueBar = {p.right - wb, p.top, p.right, p.top + ph - ha - 4};
  d.alphaBar = {p.left, p.bottom - ha, p.left + pw - wb - 4, p.bottom};
  d.paletteCombo = {p.left, p.top, p.right, p.top + hc};
  const int top = p.top + hc + 4, bottom = p.bottom - ha - 4;
  d.swatches = {p.left, top, p.left + pw - s - 4, bottom};
  d.scrollBar = {d.swatches.right, top, d.swatches.right + s, bottom};
  return d;
}

int ToolColorTabLeastHeight(int f) { return 7 * (f + 8); }

cRect ToolColorTabRect(const cRect& c, int f, bool colourTab) {
  const int a = f + 8, least = ToolColorTabLeastHeight(f);
  const int w = std::max(c.right, 10 * a);
  int h = std::max(c.Height(), least);
  // The colour tab takes four fifths of the client width as its height, held between the least
  // height and the client height. With f = 12 the least is 140: a client of 200 by 300 gives 160,
  // one of 300 by 200 gives 200.
  if (colourTab) h = std::max(least, std::min(int((long long)c.Width() * 8 / 10), c.Height()));
  return {0, 0, w, h};
}

cPageLayout ToolColorPageLayout(const cRect& p, int f, int sw) {
  cPageLayout l;
  const int b = f + 4, a = f + 8;
  const int side = p.Height() - b - 4;
  const int o = p.bottom - b - 4;
  const int ya = p.bottom - b;
  const int lw = (4 * f) / 3;
  // The square as wide as it is high leaves the box column p.right - (p.left + p.height
  // + 4); on a narrow bar that cannot show a six-digit code, so the area gives up width
  // (never below the bar's) until the code box is 4F wide.
  int width = side;
  // With f = 12, a page at 0, 0 and 200 by 140, side is 120 and room is 200 - 164 = 36. That is 12
  // short of 48, so width becomes 108, x1 becomes 152 and the code box is exactly 48 wide.
  const int room = p.right - (p.left + p.Height() + 4 + lw + 4);
  if (room < 4 * f) width = std::max(b, side - (4 * f - room));
  const int x0 = p.left + width + 4 + b + 4;
  const int x1 = x0 + lw + 4;
  l.pickArea = {p.left, p.top, p.left + width, p.top + side};
  l.hueBar = {p.left + width + 4, p.top, p.left + width + 4 + b, p.top + side};
  l.alphaBar = {p.left, ya, p.left + width, ya + b};
  l.preview = {x0, p.top, p.right, o - 4 * a};
  for (int i = 0; i < 4; ++i) {
    // Rows are counted up from o, the bottom of the pick area, so the fourth ends level with it
    // and the preview takes what is left above. The fourth box has no sw taken off and runs to the
    // page's right edge.
    const int top = o - (4 - i) * a + 4;
    l.labels[i] = {x0, top, x0 + lw, top + b};
    l.boxes[i] = {x1, top, i == 3 ? p.right : p.right - sw, top + b};
  }
  l.alphaLabel = {x0, ya, x0 + lw, ya + b};
  l.alphaBox = {x1, ya, p.right - sw, ya + b};
  l.paletteCombo = {p.left, p.top, p.right, p.top + b};
  l.swatches = {p.left, p.top + a, p.right - sw, o};
  l.scrollBar = {p.right - sw, p.top + a, p.right, o};
  return l;
}

// The label gets a third and the control the rest, after a gap of 4: a row 308 wide gives a label
// from 0 to 100 and a control from 104 to 308. The label is f high and centred in the row.
cRowLayout LabeledRowLayout(const cRect& row, int f) {
  cRowLayout r;
  const int w = row.Width();
  const int third = (w - 8) / 3;
  const int centre = (row.top + row.bottom) / 2;
  r.label = {row.left, centre - f / 2, row.left + third, centre - f / 2 + f};
  r.control = {row.left + third + 4, row.top, row.left + third + 4 + (w - 8) * 2 / 3 + 4, row.bottom};
  r.third = {};
  return r;
}

cRowLayout ColorRowLayout(const cRect& row, int f) {
  cRowLayout r = LabeledRowLayout(row, f);
  const int w = row.Width();
  const int third = (w - 8) / 3;
  // Narrows the control to one third to make room for another: in a row 308 wide they run from 104
  // to 204 and from 208 to 308.
  r.control = {row.left + third + 4, row.top, row.left + third + 4 + third, row.bottom};
  const int x = row.left + (w - 8) * 2 / 3 + 8;
  r.third = {x, row.top, x + third, row.bottom};
  return r;
}

// The width is a fraction of the height h. For the first two ids it depends on endType: with h =
// 30, values above 3 give 10 and the others 20. Unlisted ids get a quarter, rounded down to 7.
int StrokePreviewWidth(std::int32_t id, int h, int endType) {
  switch (id) {
    case 3052:
    case 3055:
      return endType > 3 ? h / 3 : (2 * h) / 3;
    case 41326:
      return h / 3;
    case 41325:
      return h;
    case 41294:
      return (2 * h) / 3;
    default:
      return h / 4;
  }
}

}  // namespace ColourModel
