// The skin's buttons, check boxes and radio buttons (slots 15 to 22, 33 and 38).
// Captions go through GDI+, which draws hot-key prefixes as underlines.
#include <windows.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
#include <gdiplus.h>
#undef DrawText

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/skin/skin_caption_kept_win.h"

namespace Skin {

using Painter::Color;
namespace Gp = Gdiplus::DllExports;

namespace {

constexpr std::uint32_t kBsPushLike = 0x1000;
constexpr std::uint32_t kBsFlat = 0x8000;
constexpr std::uint32_t kBsMultiLine = 0x2000;
// GDI+ string format: no wrapping, no clipping.
constexpr INT kCaptionFormatFlags = 0x5000;

// GDI+ is started once, on first use, and left running for the process.
bool GdiplusReady() {
  static bool ready = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return ready;
}

// The GDI+ font of the device context's selected font (what GdipCreateFontFromDC makes).
// GDI+ looks the family up among the installed fonts for every font it makes, and a page
// of the option dialog paints 20 to 30 captions in the same one or two fonts: the last
// few are kept for the thread, never deleted while kept.
Gdiplus::GpFont* CaptionFont(HDC dc) {
  LOGFONTW wanted{};
  HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
  if (selected == nullptr || GetObjectW(selected, sizeof wanted, &wanted) <= 0) return nullptr;
  struct cKept {
    LOGFONTW logFont;
    Gdiplus::GpFont* font;
  };
  // Plain storage: a per-thread object with a destructor is destroyed at exit in an order
  // that has faulted under Wine; the kept fonts go with the process.
  constexpr std::size_t kKeptFonts = 8;
  thread_local cKept kept[kKeptFonts];
  thread_local std::size_t keptCount = 0;
  for (std::size_t i = 0; i < keptCount; ++i)
    if (std::memcmp(&kept[i].logFont, &wanted, sizeof wanted) == 0) return kept[i].font;
  Gdiplus::GpFont* font = nullptr;
  if (Gp::GdipCreateFontFromLogfontW(dc, &wanted, &font) != Gdiplus::Ok) return nullptr;
  if (keptCount == kKeptFonts) {
    Gp::GdipDeleteFont(kept[0].font);
    std::memmove(&kept[0], &kept[1], sizeof(cKept) * (kKeptFonts - 1));
    --keptCount;
  }
  kept[keptCount++] = {wanted, font};
  return font;
}

// A caption painter over a device context with its selected font.
class cCaption {
 public:
  explicit cCaption(HDC dc) {
    if (!GdiplusReady() || dc == nullptr) return;
    if (Gp::GdipCreateFromHDC(dc, &m_graphics) != Gdiplus::Ok) m_graphics = nullptr;
    if (m_graphics) m_font = CaptionFont(dc);
    if (m_font && Gp::GdipCreateStringFormat(kCaptionFormatFlags, LANG_NEUTRAL, &m_format) != Gdiplus::Ok)
      m_format = nullptr;
    // GDI+ drops the '&' but, under Wine, draws no line under the key: Draw underlines it.
    if (m_format) Gp::GdipSetStringFormatHotkeyPrefix(m_format, Gdiplus::HotkeyPrefixHide);
  }
  ~cCaption() {
    if (m_format) Gp::GdipDeleteStringFormat(m_format);
    if (m_graphics) Gp::GdipDeleteGraphics(m_graphics);
  }
  cCaption(const cCaption&) = delete;
  cCaption& operator=(const cCaption&) = delete;

  bool Ready() const { return m_format != nullptr; }
  float FontHeight() const {
    Gdiplus::REAL height = 0;
    if (Ready()) Gp::GdipGetFontHeight(m_font, m_graphics, &height);
    return height;
  }
  void SetLineCentred() {
    if (Ready()) Gp::GdipSetStringFormatLineAlign(m_format, Gdiplus::StringAlignmentCenter);
  }
  void SetAlignment(Gdiplus::StringAlignment alignment) {
    if (Ready()) Gp::GdipSetStringFormatAlign(m_format, alignment);
  }
  // Words wrap at the layout box's width (still no clipping).
  void SetWrapping() {
    if (Ready()) Gp::GdipSetStringFormatFlags(m_format, 0x4000);
  }
  void SetAntiAlias() {
    if (Ready()) Gp::GdipSetTextRenderingHint(m_graphics, Gdiplus::TextRenderingHintAntiAlias);
  }
  // The text's box, each side rounded up.
  void Measure(const char16_t* text, std::int32_t& width, std::int32_t& height) const {
    width = height = 0;
    if (!Ready()) return;
    const Gdiplus::RectF layout(0, 0, 0, 0);
    Gdiplus::RectF bounds;
    if (Gp::GdipMeasureString(m_graphics, reinterpret_cast<const WCHAR*>(text), -1, m_font, &layout, m_format,
                              &bounds, nullptr, nullptr) != Gdiplus::Ok)
      return;
    width = std::int32_t(std::ceil(bounds.Width));
    height = std::int32_t(std::ceil(bounds.Height));
  }
  void Draw(const char16_t* text, const Gdiplus::RectF& box, Color color) {
    if (!Ready()) return;
    Gdiplus::GpSolidFill* brush = nullptr;
    if (Gp::GdipCreateSolidFill(0xFF000000u | color, &brush) != Gdiplus::Ok) return;
    Gp::GdipDrawString(m_graphics, reinterpret_cast<const WCHAR*>(text), -1, m_font, &box, m_format, brush);
    UnderlineKey(text, box, brush);
    Gp::GdipDeleteBrush(brush);
  }

 private:
  // A one-pixel line under the access key's letter (the one after a single '&'), at the
  // foot of the letter's cell, as the dialog manager's keys show on system buttons.
  void UnderlineKey(const char16_t* text, const Gdiplus::RectF& box, Gdiplus::GpBrush* brush) {
    // Counted in the text as shown, without the marks.
    INT at = -1, shown = 0;
    for (INT i = 0; text[i] != 0 && text[i + 1] != 0; ++i, ++shown) {
      if (text[i] != u'&') continue;
      ++i;
      if (text[i] == u'&') continue;
      at = shown;
      break;
    }
    if (at < 0) return;
    const Gdiplus::CharacterRange range(at, 1);
    if (Gp::GdipSetStringFormatMeasurableCharacterRanges(m_format, 1, &range) != Gdiplus::Ok) return;
    Gdiplus::GpRegion* region = nullptr;
    if (Gp::GdipCreateRegion(&region) != Gdiplus::Ok) return;
    Gdiplus::RectF cell;
    if (Gp::GdipMeasureCharacterRanges(m_graphics, reinterpret_cast<const WCHAR*>(text), -1, m_font, box, m_format, 1,
                                       &region) == Gdiplus::Ok &&
        Gp::GdipGetRegionBounds(region, m_graphics, &cell) == Gdiplus::Ok && cell.Width > 0 && cell.Height > 2) {
      const float y = std::floor(cell.Y + cell.Height * 0.85f);
      Gp::GdipFillRectangle(m_graphics, brush, std::floor(cell.X), y, std::ceil(cell.Width), 1.0f);
    }
    Gp::GdipDeleteRegion(region);
    Gp::GdipSetStringFormatMeasurableCharacterRanges(m_format, 0, nullptr);
  }

  Gdiplus::GpGraphics* m_graphics = nullptr;
  Gdiplus::GpFont* m_font = nullptr;
  Gdiplus::GpStringFormat* m_format = nullptr;
};

std::atomic<std::uint64_t> g_captionsDrawn{0};

// What a caption's drawing reads besides the picture's pixels: the text, the font
// selected into the DC, the DC's resolution, clip box and origins, the system's font
// smoothing, and the painter's own values (places, colour, flags), which the caller
// packs into `values`.
struct cCaptionKey {
  std::u16string text;
  LOGFONTW font{};
  std::int32_t dc[13] = {};
  std::int32_t values[16] = {};
  std::int32_t width = 0, height = 0;
  std::ptrdiff_t rowBytes = 0;

  bool operator==(const cCaptionKey& other) const {
    return text == other.text && std::memcmp(&font, &other.font, sizeof font) == 0 &&
           std::memcmp(dc, other.dc, sizeof dc) == 0 && std::memcmp(values, other.values, sizeof values) == 0 &&
           width == other.width && height == other.height && rowBytes == other.rowBytes;
  }
};

// A caption GDI+ drew, with the picture's pixels before and after. GDI+ lays out and
// draws a caption in 0.2 to 0.3 ms under Wine, and a page of the option dialog repaints
// 20 to 30 captions over the same pixels each time it shows: an identical paint copies
// the pixels after instead. Kept per thread (a thread of its own starts with none),
// the least recently used going first beyond the counts below.
struct cKeptCaption {
  DWORD thread = 0;
  cCaptionKey key;
  std::vector<std::uint8_t> before, after;
  std::uint64_t used = 0;
};

struct cKeptCaptions {
  std::mutex lock;
  std::vector<std::unique_ptr<cKeptCaption>> kept;
  std::size_t bytes = 0;
  std::uint64_t clock = 0;
};
constexpr std::size_t kKeptCaptionCount = 256;
constexpr std::size_t kKeptCaptionBytes = std::size_t(8) << 20;

// Never destroyed: a static with a destructor would run at exit after threads still painting.
cKeptCaptions& KeptCaptions() {
  static cKeptCaptions* kept = new cKeptCaptions;
  return *kept;
}

void ReadRows(const Painter::cPicture& picture, std::vector<std::uint8_t>& out) {
  const std::size_t rowBytes = std::size_t(picture.RowBytes());
  out.resize(rowBytes * std::size_t(picture.height));
  for (std::int32_t y = 0; y < picture.height; ++y)
    std::memcpy(out.data() + rowBytes * std::size_t(y), picture.Row(y), rowBytes);
}

bool SameRows(const Painter::cPicture& picture, const std::vector<std::uint8_t>& rows) {
  const std::size_t rowBytes = std::size_t(picture.RowBytes());
  if (rows.size() != rowBytes * std::size_t(picture.height)) return false;
  for (std::int32_t y = 0; y < picture.height; ++y)
    if (std::memcmp(rows.data() + rowBytes * std::size_t(y), picture.Row(y), rowBytes) != 0) return false;
  return true;
}

// Draws a caption onto the picture the DC holds, or copies the pixels an identical
// earlier drawing left over the same pixels. The font drawn with is the DC's unless given.
template <typename Draw>
void DrawCaptionKept(HDC dc, Painter::cPicture& picture, const char16_t* text, const std::int32_t (&values)[16],
                     Draw draw, const LOGFONTW* font = nullptr) {
  cCaptionKey key;
  HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
  RECT clip{};
  POINT viewport{}, window{};
  const int clipKind = GetClipBox(dc, &clip);
  GetViewportOrgEx(dc, &viewport);
  GetWindowOrgEx(dc, &window);
  if (font) key.font = *font;
  const bool known = (font || (selected != nullptr && GetObjectW(selected, sizeof key.font, &key.font) > 0)) &&
                     GetGraphicsMode(dc) == GM_COMPATIBLE && GetMapMode(dc) == MM_TEXT;
  if (!known || picture.pixels == nullptr) {
    draw();
    g_captionsDrawn.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  key.text = text;
  // GDI+'s default text rendering follows the system's font smoothing.
  UINT smoothing = 0, smoothingType = 0;
  SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
  SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &smoothingType, 0);
  const std::int32_t dcValues[13] = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), clipKind,
                                     clip.left, clip.top, clip.right, clip.bottom, viewport.x, viewport.y,
                                     window.x, window.y, std::int32_t(smoothing), std::int32_t(smoothingType)};
  std::memcpy(key.dc, dcValues, sizeof dcValues);
  std::memcpy(key.values, values, sizeof values);
  key.width = picture.width;
  key.height = picture.height;
  key.rowBytes = picture.RowBytes();
  const DWORD thread = GetCurrentThreadId();
  // What GDI still holds back must be in the pixels compared and copied.
  GdiFlush();
  cKeptCaptions& store = KeptCaptions();
  {
    std::lock_guard<std::mutex> hold(store.lock);
    for (const std::unique_ptr<cKeptCaption>& entry : store.kept) {
      if (entry->thread != thread || !(entry->key == key) || !SameRows(picture, entry->before)) continue;
      const std::size_t rowBytes = std::size_t(key.rowBytes);
      for (std::int32_t y = 0; y < picture.height; ++y)
        std::memcpy(picture.Row(y), entry->after.data() + rowBytes * std::size_t(y), rowBytes);
      entry->used = ++store.clock;
      return;
    }
  }
  auto entry = std::make_unique<cKeptCaption>();
  ReadRows(picture, entry->before);
  draw();
  g_captionsDrawn.fetch_add(1, std::memory_order_relaxed);
  GdiFlush();
  ReadRows(picture, entry->after);
  entry->thread = thread;
  entry->key = std::move(key);
  const std::size_t size = entry->before.size() + entry->after.size();
  if (size > kKeptCaptionBytes / 4) return;
  std::lock_guard<std::mutex> hold(store.lock);
  entry->used = ++store.clock;
  store.bytes += size;
  store.kept.push_back(std::move(entry));
  while (store.kept.size() > kKeptCaptionCount || store.bytes > kKeptCaptionBytes) {
    auto oldest = std::min_element(store.kept.begin(), store.kept.end(),
                                   [](const auto& a, const auto& b) { return a->used < b->used; });
    store.bytes -= (*oldest)->before.size() + (*oldest)->after.size();
    store.kept.erase(oldest);
  }
}

// Restores the font and background colour a painter changed.
class cDCState {
 public:
  cDCState(HDC dc, HFONT font, Color back) : m_dc(dc) {
    m_oldFont = font ? SelectObject(dc, font) : nullptr;
    m_oldBack = SetBkColor(dc, GDI::ToColorRef(back));
  }
  ~cDCState() {
    SetBkColor(m_dc, m_oldBack);
    if (m_oldFont) SelectObject(m_dc, m_oldFont);
  }
  cDCState(const cDCState&) = delete;
  cDCState& operator=(const cDCState&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_oldFont = nullptr;
  COLORREF m_oldBack = 0;
};

Painter::cPicture* PictureOf(GDI::cDC& dc) {
  auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc);
  if (pictureDC == nullptr || pictureDC->picture.IsEmpty()) return nullptr;
  return &pictureDC->picture;
}

void FillSolid(Painter::cCanvas& canvas, const cRect& rect, Color color) {
  cRect area = rect;
  canvas.FillRect(area, color);
}

// Draws through a picture of the rectangle's size cleared to a colour.
template <typename Draw>
void DrawThroughCleared(GDI::cDC& dc, const cRect& rect, Color clear, Draw draw) {
  const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0 || !dc.hdc) return;
  // A lent picture: a new DIB section for each check box of a tree cost about half a
  // millisecond under Wine, a tree's paint of six rows three.
  const GDI::cScratchPictureDC scratch(SIZE{width, height});
  GDI::cPictureDC* picture = scratch.Get();
  if (!picture) return;
  Painter::cCanvas canvas(picture->picture);
  canvas.Clear(clear);
  draw(canvas, cRect(0, 0, width, height));
  BitBlt(dc.hdc, rect.left, rect.top, width, height, picture->hdc, 0, 0, SRCCOPY);
}

bool IsCheckOrRadio(std::uint32_t type) { return (type >= 2 && type <= 6) || type == 9; }

}  // namespace

std::uint64_t CaptionsDrawnThroughGdiplus() { return g_captionsDrawn.load(std::memory_order_relaxed); }

void DrawCaptionKeptWith(HDC dc, Painter::cPicture& picture, const char16_t* text, const LOGFONTW& font,
                         const std::int32_t (&values)[16], const std::function<void()>& draw) {
  DrawCaptionKept(dc, picture, text, values, draw, &font);
}

void cSkin::DrawButtonFace(Painter::cCanvas& canvas, const cButtonState& state, bool, bool) {
  const cRect& r = state.ButtonRect;
  Outline::cContourSet contours;
  contours.AddRect(Outline::cRectF{float(r.left) - 0.5f, float(r.top) - 0.5f, float(r.right) + 0.5f,
                                   float(r.bottom) + 0.5f});
  FillButtonShape(canvas, contours, state);
}

void cSkin::DrawButtonGlyph(Painter::cCanvas& canvas, const cRect& rect, const cButtonState& state) {
  if (state.ButtonGlyph == 0 || state.ButtonGlyph > 9) return;
  Color color = GetColor(FaceTextColor);
  if ((state.ButtonKind & kButtonKindMask) == kButtonKindPushLike && state.ButtonChecked &&
      (state.ButtonState == ButtonHot || state.ButtonState == ButtonPressed))
    color = GetColor(SelectedTextColor);
  if (state.ButtonState == ButtonDisabled) color = GetColor(DisabledTextColor);
  DrawGlyph(canvas, ButtonGlyphBox(rect), int(state.ButtonGlyph), color);
}

void cSkin::FillButtonShape(Painter::cCanvas& canvas, const Outline::cContourSet& contours,
                            const cButtonState& state) {
  const cRect& r = state.ButtonRect;
  const bool flatNormal = (state.ButtonKind & kButtonKindFlat) && state.ButtonState == ButtonNormal;
  if (state.ButtonState == ButtonDisabled) {
    Painter::cSolidFill solid(GetColor(FacePressedColor));
    canvas.FillContours(contours.contours, &solid, nullptr);
  } else if (!flatNormal) {
    int base = LineColor;
    if (state.ButtonState == ButtonHot) base = FaceLightColor;
    if (state.ButtonState == ButtonPressed) base = SelectedBackColor;
    Painter::cGradationFill shading;
    SetShadedGradation(shading, GetColor(base), cPoint{r.left, r.top}, cPoint{r.left, r.bottom}, false);
    canvas.FillContours(contours.contours, &shading, nullptr);
  }
  if (state.ButtonFocused) canvas.FrameRect(r, GetColor(HotColor), GetColor(HotColor));
  DrawButtonGlyph(canvas, r, state);
}

void cSkin::DrawCheckBox(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) {
  int fill = WindowBackColor, border = LineColor;
  if (state == ButtonHot) fill = HotBackColor, border = HotColor;
  if (state == ButtonPressed) fill = FacePressedColor, border = LineDarkColor;
  if (state == ButtonDisabled) fill = FacePressedColor, border = LineColor;
  FillSolid(canvas, rect, GetColor(fill));
  canvas.FrameRect(rect, GetColor(border), GetColor(border));
  if (!checked) return;
  const cRect mark(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
  DrawGlyph(canvas, mark, GlyphCheck, GetColor(state == ButtonDisabled ? LineColor : FaceTextColor));
}

void cSkin::DrawCheckBoxDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked) {
  DrawThroughCleared(dc, rect, GetColor(FaceColor),
                     [&](Painter::cCanvas& canvas, cRect area) { DrawCheckBox(canvas, area, state, checked); });
}

void cSkin::DrawCheckBoxItemDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked, bool selected,
                               bool hot) {
  Color clear = GetColor(WindowBackColor);
  if (selected) {
    clear = GetColor(SelectedBackColor);
  } else if (hot) {
    clear = GetColor(HotBackColor);
  }
  DrawThroughCleared(dc, rect, clear,
                     [&](Painter::cCanvas& canvas, cRect area) { DrawCheckBox(canvas, area, state, checked); });
}

namespace {
int RadioInnerColor(std::int32_t state) {
  switch (state) {
    case ButtonHot: return HotBackColor;
    case ButtonPressed: return SelectedBackColor;
    case ButtonDisabled: return FacePressedColor;
    default: return WindowBackColor;
  }
}
cRect Inset(const cRect& r, std::int32_t d) { return cRect(r.left + d, r.top + d, r.right - d, r.bottom - d); }
}  // namespace

void cSkin::DrawRadioButton(Painter::cCanvas& canvas, cRect& rect, std::int32_t state, bool checked) {
  Painter::cSolidFill outer(GetColor(LineColor)), inner(GetColor(RadioInnerColor(state))),
      dot(GetColor(WindowTextColor));
  cRect r = rect;
  canvas.FillEllipse(r, &outer, nullptr);
  r = Inset(rect, 1);
  canvas.FillEllipse(r, &inner, nullptr);
  if (!checked) return;
  r = Inset(rect, 3);
  canvas.FillEllipse(r, &dot, nullptr);
}

void cSkin::DrawRadioButtonDC(GDI::cDC& dc, const cRect& rect, std::int32_t state, bool checked) {
  dc.FillEllipse(rect, GetColor(LineColor));
  dc.FillEllipse(Inset(rect, 1), GetColor(RadioInnerColor(state)));
  if (checked) dc.FillEllipse(Inset(rect, 3), GetColor(WindowTextColor));
}

void cSkin::DrawComboListFace(GDI::cDC& dc, std::uint32_t style, const cRect&, const cRect& button,
                              const cButtonState& state, bool keepBackground) {
  Painter::cPicture* picture = PictureOf(dc);
  if (picture == nullptr) return;
  GdiFlush();
  Painter::cCanvas canvas(*picture);
  DrawButtonFace(canvas, state, keepBackground, true);
  const Color arrow = GetColor((style & WS_DISABLED) ? DisabledTextColor : FaceTextColor);
  DrawGlyph(canvas, Inset(button, 3), GlyphArrowDown, arrow);
}

void cSkin::DrawButton(GDI::cDC& dc, std::uint32_t style, const cButtonState& state, bool backgroundPainted,
                       bool focusFrame) {
  const std::uint32_t type = style & 0xF;
  if (type == BS_USERBUTTON || type == BS_OWNERDRAW) return;
  Painter::cPicture* picture = PictureOf(dc);
  if (picture == nullptr || dc.hdc == nullptr) return;
  // What GDI still holds back must land before the canvas writes the same memory.
  GdiFlush();
  Painter::cCanvas canvas(*picture);
  cDCState restore(dc.hdc, GetFont(FontNormal), GetColor(FaceColor));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc.hdc, &metrics);
  if (type == BS_GROUPBOX) return;

  const cRect& r = state.ButtonRect;
  const bool hasText = state.ButtonText != nullptr && state.ButtonText[0] != 0;

  if (IsCheckOrRadio(type) && !(style & kBsPushLike)) {
    cRect box = CheckBoxBox(r, FontHeight);
    if (!state.ButtonNoBack) FillSolid(canvas, r, GetColor(FaceColor));
    if (state.ButtonFocused && hasText) {
      cRect focus(r.left + CheckBoxBox(r, FontHeight).Width() + 2, r.top + 1, r.right - 1, r.bottom - 1);
      Painter::cStrokeStyle line;
      line.color = GetColor(HotColor);
      line.width = 1.0f;
      canvas.FillRoundRect(focus, 5, nullptr, &line);
    }
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      DrawRadioButton(canvas, box, state.ButtonState, state.ButtonChecked != 0);
    } else {
      DrawCheckBox(canvas, box, state.ButtonState, state.ButtonChecked != 0);
    }
    if (hasText) {
      const Color color = GetColor((style & WS_DISABLED) ? DisabledTextColor : FaceTextColor);
      const std::int32_t left = r.left + CheckBoxBox(r, FontHeight).Width() + 4;
      const bool wrapped = (style & kBsMultiLine) && r.right > left;
      const std::int32_t values[16] = {1, r.left, r.top, r.right, r.bottom, left, std::int32_t(color), wrapped ? 1 : 0};
      DrawCaptionKept(dc.hdc, *picture, state.ButtonText, values, [&] {
        cCaption caption(dc.hdc);
        if (wrapped) {
          // A text longer than the line goes on over the button's further lines.
          caption.SetWrapping();
          caption.SetLineCentred();
          caption.Draw(state.ButtonText,
                       Gdiplus::RectF(float(left), float(r.top), float(r.right - left), float(r.Height())), color);
        } else {
          const float y = float(r.top) + (float(r.Height()) - caption.FontHeight()) * 0.5f;
          caption.Draw(state.ButtonText, Gdiplus::RectF(float(left), y, 0, 0), color);
        }
      });
    }
    return;
  }

  if (!backgroundPainted && !state.ButtonNoBack) FillSolid(canvas, r, GetColor(FaceColor));
  const Painter::cPicture* icon = state.ButtonIcon;
  const bool hasIcon = icon != nullptr && !icon->IsEmpty();
  const std::int32_t iconWidth = state.ButtonIconWidth, iconHeight = state.ButtonIconHeight;
  const cPoint iconAt = ButtonIconOrigin(r, state.ButtonKind, iconWidth, iconHeight, hasText, FontHeight);
  const cRect iconBox(iconAt.x, iconAt.y, iconAt.x + iconWidth, iconAt.y + iconHeight);

  const bool flat = (style & kBsFlat) != 0;
  if (hasIcon) {
    if (!(flat && state.ButtonState == ButtonNormal && !state.ButtonChecked))
      DrawButtonFace(canvas, state, false, false);
  } else if (!(flat && state.ButtonState == ButtonNormal)) {
    DrawButtonFace(canvas, state, backgroundPainted, focusFrame);
  }

  if (hasIcon && iconWidth > 0 && iconHeight > 0) {
    Painter::cPicture scaled;
    if (scaled.Create32(iconWidth, iconHeight)) {
      scaled.Fill(0);
      scaled.StretchFrom(cRect(0, 0, iconWidth, iconHeight), *icon, cRect(0, 0, icon->width, icon->height), 2);
      // The icons are drawn with dark outlines for a light ground; on a dark one they would
      // vanish, so their dark ink is lightened there.
      const Color ground = state.ButtonNoBack ? 0xFF000000u : GetColor(state.ButtonChecked ? SelectedBackColor : FaceColor);
      if (!state.ButtonTintIcon && IsDarkFace(ground)) LightenDarkInk(scaled);
      if (state.ButtonTintIcon) {
        int tint = FaceTextColor;
        if (state.ButtonChecked) {
          tint = SelectedTextColor;
        } else if (state.ButtonState == ButtonPressed) {
          tint = LineTextColor;
        }
        TintPicture(scaled, GetColor(tint));
      }
      const cRect whole(0, 0, iconWidth, iconHeight);
      cPoint at{(iconBox.left + iconBox.right) / 2 - iconWidth / 2,
                (iconBox.top + iconBox.bottom) / 2 - iconHeight / 2};
      cRect source = whole;
      switch (state.ButtonState) {
        case ButtonHot:
          canvas.DrawPicture(at, scaled, source);
          canvas.BlendAdd(at, scaled, whole, 85);
          break;
        case ButtonPressed:
          at.x += 1, at.y += 1;
          canvas.DrawPicture(at, scaled, source);
          break;
        case ButtonDisabled:
          canvas.DrawPictureWithOpacity(at, scaled, source, 128);
          break;
        default:
          canvas.DrawPicture(at, scaled, source);
          break;
      }
    }
  }

  const Color textColor = GetColor(state.ButtonState == ButtonDisabled ? DisabledTextColor : FaceTextColor);
  if (hasText) {
    const bool iconAbove = hasIcon && (state.ButtonKind & kButtonKindIconAbove);
    const std::int32_t values[16] = {2,
                                     r.left,
                                     r.top,
                                     r.right,
                                     r.bottom,
                                     std::int32_t(textColor),
                                     hasIcon ? 1 : 0,
                                     iconAbove ? 1 : 0,
                                     iconBox.left,
                                     iconBox.top,
                                     iconBox.right,
                                     iconBox.bottom,
                                     FontHeight,
                                     (style & 0x20) ? 1 : 0,
                                     state.ButtonNoBack ? 1 : 0};
    DrawCaptionKept(dc.hdc, *picture, state.ButtonText, values, [&] {
      cCaption caption(dc.hdc);
      caption.SetLineCentred();
      std::int32_t width = 0, height = 0;
      caption.Measure(state.ButtonText, width, height);
      std::int32_t x = 0, y = 0;
      if (iconAbove) {
        x = r.left + (r.Width() - width) / 2;
        y = r.bottom - 2 * FontHeight;
      } else if (hasIcon) {
        x = iconBox.right + 2;
        y = (iconBox.top + iconBox.bottom) / 2 - height / 2;
      } else {
        x = r.left + (r.Width() - width) / 2;
        y = r.top + (r.Height() - height) / 2;
      }
      caption.SetAlignment((style & 0x20) ? Gdiplus::StringAlignmentNear : Gdiplus::StringAlignmentCenter);
      if (state.ButtonNoBack) caption.SetAntiAlias();
      const COLORREF oldText = SetTextColor(dc.hdc, GDI::ToColorRef(textColor));
      caption.Draw(state.ButtonText, Gdiplus::RectF(float(x), float(y), float(width), float(height)), textColor);
      SetTextColor(dc.hdc, oldText);
    });
  } else if (state.ButtonGlyph != 0) {
    DrawGlyphDC(dc, Inset(r, 2), int(state.ButtonGlyph), textColor);
  }
}

}  // namespace Skin
