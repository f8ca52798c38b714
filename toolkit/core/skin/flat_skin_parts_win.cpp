// The flat skin's statics, group box, bars, header, tabs, tree and list rows,
// property panels and frame border.
#include <windows.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
#include <gdiplus.h>
#undef DrawText

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/flat_skin_draw.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/skin/skin_caption_kept_win.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"
#include "toolkit/core/skin/skin_statics_win.h"
#include "raster/text_runs_win.h"

namespace Skin {

using Painter::Color;
namespace Gp = Gdiplus::DllExports;

namespace {

// A rectangle whose edges meet or are reversed counts as empty, so callers can test the result of
// an inset or a shift without checking each side first.
bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

// Both types are 16-bit units on Windows, so the text is viewed in place and not copied. The
// result is valid only as long as the caller's string.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// GDI text set-up (font, colour, transparent background), restored when it ends.
class cTextState {
 public:
  // The old font, colour and mode are kept so that the destructor can put them back. A null font
  // leaves the DC's current font selected, and the font passed in must outlive this object because
  // it stays selected until then.
  cTextState(HDC dc, HFONT font, Color color) : m_dc(dc) {
    m_oldFont = font ? SelectObject(dc, font) : nullptr;
    m_oldColor = SetTextColor(dc, GDI::ToColorRef(color));
    m_oldMode = SetBkMode(dc, TRANSPARENT);
  }
  ~cTextState() {
    SetBkMode(m_dc, m_oldMode);
    SetTextColor(m_dc, m_oldColor);
    // Putting the old font back also frees the caller's font from the DC, which has to happen
    // before that font can be deleted.
    if (m_oldFont) SelectObject(m_dc, m_oldFont);
  }
  // A copy would restore the same DC a second time, possibly over a state set since, so copying is
  // ruled out.
  cTextState(const cTextState&) = delete;
  cTextState& operator=(const cTextState&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_oldFont = nullptr;
  COLORREF m_oldColor = 0;
  int m_oldMode = 0;
};

// Goes by way of hue and saturation, so only the lightness is meant to move: a positive delta asks
// for a lighter shade, a negative one for a darker. The tab items use 20 and -20 on the same
// colour to tell the current tab from the rest.
Color WithLightness(Color color, int delta) { return FlatLightness(HslOf(color), delta); }

// GDI+ is started once, on first use, and left running for the process.
bool GdiplusReady() {
  // The static's initializer runs once even with several threads calling. Its result is kept too,
  // so a failed start is not tried again and the callers that need GDI+ go without it.
  static bool ready = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return ready;
}

// Compares field by field rather than as raw memory, because the characters after the face name's
// terminator may differ between two descriptions of the same font. The name comparison stops at
// the terminator or at LF_FACESIZE.
bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// What the tab captions' drawing keeps between calls. Under Wine a GDI+ font made from a
// LOGFONT looks its family up among the system's fonts, and a tab strip's paint made one
// font, format and brush for each caption. Per thread, deleted as the thread ends (a
// fiber-storage callback, as the scratch pictures). The fonts are keyed on the LOGFONT
// alone: they are made in pixels, so the DC they were made on does not matter after.
struct cCaptionFont {
  // The key means something only while at least one of the two handles is set. Each handle is made
  // on first need, so a slot may hold a GDI+ font, a GDI font or both, and it owns what it holds.
  LOGFONTW key{};
  Gdiplus::GpFont* font = nullptr;
  HFONT gdiFont = nullptr;
};

struct cCaptionTools {
  static constexpr std::size_t kFontCount = 8;
  cCaptionFont fonts[kFontCount];
  std::size_t nextFont = 0;
  // Drawn centred and at the top, and measured (no trimming).
  Gdiplus::GpStringFormat* formats[3] = {};
  // One brush serves all captions: it is recoloured before each use, so nothing may rely on its
  // colour from an earlier call.
  Gdiplus::GpSolidFill* brush = nullptr;
  // Widths measured, by font, text and the DC's resolution: a tab strip measures its
  // captions on every paint, 0.2 to 0.6 ms a strip of three under Wine.
  struct cWidth {
    LOGFONTW font{};
    std::u16string text;
    int dpiX = 0, dpiY = 0;
    float width = 0;
  };
  static constexpr std::size_t kWidthCount = 64;
  std::vector<cWidth> widths;
  std::size_t nextWidth = 0;

  // Compares the cheap numbers first and the text and font last. The pointer leads into the
  // vector, so read it before the next KeepWidth, which may move or overwrite the entry. Null
  // means the width has not been kept yet.
  const float* KnownWidth(const LOGFONTW& font, std::u16string_view text, int dpiX, int dpiY) const {
    for (const cWidth& w : widths)
      if (w.dpiX == dpiX && w.dpiY == dpiY && w.text == text && SameLogFont(w.font, font)) return &w.width;
    return nullptr;
  }
  // The first 64 widths are appended. After that the oldest entry is replaced in turn: the 65th
  // width goes to index 0, the 66th to index 1, and after index 63 the turn starts again at 0. The
  // text is copied, so the caller's view need not last.
  void KeepWidth(const LOGFONTW& font, std::u16string_view text, int dpiX, int dpiY, float width) {
    cWidth w{font, std::u16string(text), dpiX, dpiY, width};
    if (widths.size() < kWidthCount) {
      widths.push_back(std::move(w));
      return;
    }
    widths[nextWidth] = std::move(w);
    nextWidth = (nextWidth + 1) % kWidthCount;
  }

  // The GDI+ calls here need GDI+ still running at thread end, which holds because GdiplusReady
  // leaves it started for the process.
  ~cCaptionTools() {
    for (cCaptionFont& f : fonts) Forget(f);
    for (Gdiplus::GpStringFormat* format : formats)
      if (format) Gp::GdipDeleteStringFormat(format);
    if (brush) Gp::GdipDeleteBrush(brush);
  }

  // Releases both handles and resets the slot to its empty state, so that a later search passes it
  // over and a second call does nothing.
  static void Forget(cCaptionFont& f) {
    if (f.font) Gp::GdipDeleteFont(f.font);
    if (f.gdiFont) DeleteObject(f.gdiFont);
    f = cCaptionFont{};
  }

  // Finds the slot for a font or takes over the next one in turn. With 8 slots, a ninth different
  // font evicts the first. A handle obtained from PlusFont or GdiFont may therefore be deleted by
  // a later request for another font: use it at once and do not store it.
  cCaptionFont& Font(const LOGFONTW& logFont) {
    // An empty slot is skipped by its null handles, since its zeroed key could otherwise match a
    // zeroed LOGFONT.
    for (cCaptionFont& f : fonts)
      if ((f.font || f.gdiFont) && SameLogFont(f.key, logFont)) return f;
    cCaptionFont& slot = fonts[nextFont];
    nextFont = (nextFont + 1) % kFontCount;
    Forget(slot);
    slot.key = logFont;
    return slot;
  }

  // The DC is needed only when the font has to be made. On failure the slot keeps its key with a
  // null font, the caller gets null, and the next request tries again.
  Gdiplus::GpFont* PlusFont(HDC dc, const LOGFONTW& logFont) {
    cCaptionFont& f = Font(logFont);
    if (!f.font && Gp::GdipCreateFontFromLogfontW(dc, &logFont, &f.font) != Gdiplus::Ok) f.font = nullptr;
    return f.font;
  }

  // The GDI twin of PlusFont, for captions that go through TextRuns. It shares the slot, so both
  // kinds of one font are evicted together.
  HFONT GdiFont(const LOGFONTW& logFont) {
    cCaptionFont& f = Font(logFont);
    if (!f.gdiFont) f.gdiFont = CreateFontIndirectW(&logFont);
    return f.gdiFont;
  }

  enum { kCentred, kTop, kMeasure };
  // The typographic format adds no padding around the text, so a caption fits the width
  // the tab strip measured for it with the same font.
  Gdiplus::GpStringFormat* Format(int kind) {
    // The reference is filled only at the end, once the format is complete. A failure on the way
    // returns null and leaves the entry empty, so the next call starts afresh.
    Gdiplus::GpStringFormat*& format = formats[kind];
    if (format) return format;
    // The generic typographic format is a shared GDI+ object, so it is cloned and only the clone
    // is changed and later deleted.
    Gdiplus::GpStringFormat* typographic = nullptr;
    Gdiplus::GpStringFormat* made = nullptr;
    if (Gp::GdipStringFormatGetGenericTypographic(&typographic) != Gdiplus::Ok ||
        Gp::GdipCloneStringFormat(typographic, &made) != Gdiplus::Ok)
      return nullptr;
    // Setting the flags replaces the whole set the typographic format came with, leaving no-wrap
    // as the only one. A caption that could wrap would break the one-line layout, so failing here
    // gives the format up.
    if (Gp::GdipSetStringFormatFlags(made, Gdiplus::StringFormatFlagsNoWrap) != Gdiplus::Ok) {
      Gp::GdipDeleteStringFormat(made);
      return nullptr;
    }
    // An ampersand underlines the next letter and takes no room itself. This is set for measuring
    // as well, so that measured and drawn widths count the same letters.
    Gp::GdipSetStringFormatHotkeyPrefix(made, Gdiplus::HotkeyPrefixShow);
    // The measuring format keeps the full text: an ellipsis would make the result depend on the
    // box rather than on the caption.
    if (kind != kMeasure) {
      Gp::GdipSetStringFormatTrimming(made, Gdiplus::StringTrimmingEllipsisCharacter);
      Gp::GdipSetStringFormatLineAlign(made, kind == kCentred ? Gdiplus::StringAlignmentCenter
                                                              : Gdiplus::StringAlignmentNear);
    }
    format = made;
    return format;
  }

  Gdiplus::GpSolidFill* Brush(Color color) {
    // The top byte is forced to full, so the caption is opaque whatever the colour carries there.
    const Gdiplus::ARGB argb = 0xFF000000u | color;
    // Made on first use and recoloured afterwards. If recolouring fails the result is null and the
    // caption is not drawn, which avoids painting it in the previous caption's colour.
    if (!brush) {
      if (Gp::GdipCreateSolidFill(argb, &brush) != Gdiplus::Ok) brush = nullptr;
      return brush;
    }
    return Gp::GdipSetSolidFillColor(brush, argb) == Gdiplus::Ok ? brush : nullptr;
  }
};

void WINAPI DeleteCaptionTools(void* tools) { delete static_cast<cCaptionTools*>(tools); }

cCaptionTools& CaptionTools() {
  // One fiber-storage slot serves the whole process, while the pointer beside it is per thread.
  // The slot's value is there so that the callback gets the tools as the thread ends; lookups use
  // the faster thread-local pointer.
  static const DWORD slot = FlsAlloc(DeleteCaptionTools);
  thread_local cCaptionTools* tools = nullptr;
  if (!tools) {
    tools = new cCaptionTools;
    // Without a slot the tools still serve the thread, only without the callback at its end.
    if (slot != FLS_OUT_OF_INDEXES) FlsSetValue(slot, tools);
  }
  return *tools;
}

// A tab caption: one line, prefixes shown, cut with an ellipsis.
void DrawTabCaption(HDC dc, const LOGFONTW* logFont, const char16_t* text, const cRect& box, Color color,
                    bool centred) {
  // Draws through one of two routes, GDI runs or GDI+, chosen by the text. TabCaptionLayoutWidth
  // makes the same choice with the same test, and the two must stay in step or a caption will not
  // fit the width measured for it.
  if (dc == nullptr || text == nullptr || text[0] == 0) return;
  if (TextRuns::NeedsRuns(Wide(text), -1)) {
    // GDI+ draws a letter beyond the basic plane as boxes under Wine: GDI runs instead.
    HFONT font = logFont ? CaptionTools().GdiFont(*logFont) : nullptr;
    // The font, mode and colour are put back by hand below. With no LOGFONT the DC keeps its own
    // font, as on the GDI+ route.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GDI::ToColorRef(color));
    RECT r = GDI::ToRECT(box);
    TextRuns::Draw(dc, Wide(text), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | (centred ? DT_VCENTER : DT_TOP));
    SetTextColor(dc, oldColor);
    SetBkMode(dc, mode);
    if (old) SelectObject(dc, old);
    return;
  }
  if (!GdiplusReady()) return;
  cCaptionTools& tools = CaptionTools();
  Gdiplus::GpGraphics* graphics = nullptr;
  if (Gp::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
  // Without a LOGFONT the DC's own font, made for this call.
  Gdiplus::GpFont* ownFont = nullptr;
  // Points either to a font that the tools own or to ownFont. Only ownFont is deleted at the end,
  // since the other is still in its slot for later captions.
  Gdiplus::GpFont* font = nullptr;
  if (logFont) {
    font = tools.PlusFont(dc, *logFont);
  } else if (Gp::GdipCreateFontFromDC(dc, &ownFont) == Gdiplus::Ok) {
    font = ownFont;
  }
  // Font, format and brush form a chain: each is asked for only if the one before succeeded.
  // Testing the brush alone therefore covers all three, and every outcome still reaches the
  // deletions below.
  Gdiplus::GpStringFormat* format = font ? tools.Format(centred ? cCaptionTools::kCentred : cCaptionTools::kTop)
                                         : nullptr;
  Gdiplus::GpSolidFill* brush = format ? tools.Brush(color) : nullptr;
  if (brush) {
    const Gdiplus::RectF layout(float(box.left), float(box.top), float(box.right - box.left),
                                float(box.bottom - box.top));
    Gp::GdipDrawString(graphics, Wide(text), -1, font, &layout, format, brush);
  }
  if (ownFont) Gp::GdipDeleteFont(ownFont);
  Gp::GdipDeleteGraphics(graphics);
}

// The caption's width as DrawTabCaption lays it out: GDI+ may take another font for
// letters the face lacks (Hangul under Wine) and measure them wider than GDI does.
float TabCaptionLayoutWidth(HDC dc, const LOGFONTW& logFont, const char16_t* text, std::int32_t length) {
  // Zero stands for both nothing to measure and a failure. TabCaptionWidth takes the larger of
  // this and the GDI width, so a zero simply leaves the GDI width standing.
  if (dc == nullptr || text == nullptr || length <= 0) return 0;
  if (TextRuns::NeedsRuns(Wide(text), length)) {
    HFONT font = CaptionTools().GdiFont(logFont);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    const int width = TextRuns::Width(dc, Wide(text), length, 0);
    if (old) SelectObject(dc, old);
    return float(width);
  }
  if (!GdiplusReady()) return 0;
  cCaptionTools& tools = CaptionTools();
  // Kept only where the DC maps one unit to one pixel, as the tab strips' do.
  const bool plain = GetGraphicsMode(dc) == GM_COMPATIBLE && GetMapMode(dc) == MM_TEXT;
  // The resolution is part of the key because the same LOGFONT and text may measure differently on
  // a screen and on another device.
  const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  const std::u16string_view shown(text, std::size_t(length));
  if (plain)
    if (const float* known = tools.KnownWidth(logFont, shown, dpiX, dpiY)) return *known;
  Gdiplus::GpFont* font = tools.PlusFont(dc, logFont);
  Gdiplus::GpStringFormat* format = font ? tools.Format(cCaptionTools::kMeasure) : nullptr;
  if (!format) return 0;
  Gdiplus::GpGraphics* graphics = nullptr;
  if (Gp::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return 0;
  float width = 0;
  // A layout of zero width and height sets no limit in GDI+, so the text is measured at its full
  // length.
  const Gdiplus::RectF layout(0, 0, 0, 0);
  Gdiplus::RectF measured;
  if (Gp::GdipMeasureString(graphics, Wide(text), length, font, &layout, format, &measured, nullptr, nullptr) ==
      Gdiplus::Ok)
    width = measured.Width;
  Gp::GdipDeleteGraphics(graphics);
  if (plain) tools.KeepWidth(logFont, shown, dpiX, dpiY, width);
  return width;
}

}  // namespace

// Takes the wider of the base skin's measure and the GDI+ layout, the latter rounded up so that no
// fraction of a pixel is lost. With 41 measured and 41.3 laid out the result is 42; rounding down
// could cut the caption with an ellipsis.
std::int32_t cFlatSkin::TabCaptionWidth(HDC dc, const char16_t* text, std::int32_t length) {
  const std::int32_t measured = cSkin::TabCaptionWidth(dc, text, length);
  LOGFONTW logFont{};
  // Without a readable LOGFONT the GDI+ layout cannot be asked for, so the base measure is all
  // there is.
  if (!GetFont(FontNormal) || GetObjectW(GetFont(FontNormal), sizeof(logFont), &logFont) <= 0) return measured;
  const float laid = TabCaptionLayoutWidth(dc, logFont, text, length);
  return std::max(measured, std::int32_t(std::ceil(laid)));
}

void cFlatSkin::DrawLabelStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool,
                                const char16_t* text, std::uint32_t format, HFONT font, HBITMAP bitmap,
                                const Painter::cPicture* picture) {
  if (dc.hdc == nullptr) return;
  const Container::cWideString copy(text ? text : u"");
  // The low five bits of a static's style hold its kind; the bits above are separate flags and
  // must be masked off before comparing.
  switch (style & 0x1F) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT: {
      // Set up before CalcTextRect, which has to measure with the same font the text is drawn in.
      cTextState state(dc.hdc, font ? font : GetFont(FontNormal),
                       GetColor(enabled ? FaceTextColor : DisabledTextColor));
      dc.FillSolidRect(rect, GetColor(FaceColor));
      cRect box;
      dc.CalcTextRect(box, copy.c_str(), rect, format);
      // The measured box gets up to 40 pixels of slack on the right but stops at the control's own
      // edge.
      box.right = std::min(box.right + 40, rect.right);
      box.left += FontHeight;
      RECT drawn = GDI::ToRECT(box);
      TextRuns::Draw(dc.hdc, Wide(copy.c_str()), -1, &drawn, format);
      break;
    }
    default:
      DrawStaticArt(*this, dc, rect, style & 0x1F, bitmap, picture);
      break;
  }
}

void cFlatSkin::DrawGroupBox(GDI::cDC& dc, const cRect& rect, std::int32_t, const char16_t* text) {
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    // The background is cleared before the text is checked, so a box without a caption is left as
    // a plain area with no outline.
    canvas.Clear(GetColor(FaceColor));
    if (text == nullptr || text[0] == 0) return;
    const cRect r = Shifted(rect, shift);
    cTextState state(picture.hdc, GetFont(FontNormal), GetColor(FaceTextColor));
    // DT_CALCRECT only fills in the rectangle and draws nothing. The caption's size is needed
    // first because it decides where the outline's top edge runs.
    RECT measured = {0, 0, 0, 0};
    TextRuns::Draw(picture.hdc, Wide(text), -1, &measured, DT_CALCRECT);
    const std::int32_t width = measured.right - measured.left, height = measured.bottom - measured.top;
    const cRect caption(r.left + 10, r.top + 1, r.left + 10 + width, r.top + 1 + height);
    // GDI may hold back its calls in a batch while the canvas writes the picture's pixels
    // directly, so GDI is flushed before switching over.
    GdiFlush();
    // The top edge runs through the middle of the caption. For a group at 0,0 with a caption 40 by
    // 13, the caption takes 10,1 to 50,14 and the outline starts at y = 7. The order matters:
    // outline first, then the face colour to open a gap in it, then the text.
    OutlineRect(canvas, cRect(r.left, r.top + 1 + height / 2, r.right, r.bottom), GetColor(LineColor));
    FillArea(canvas, caption, GetColor(FaceColor));
    RECT box = GDI::ToRECT(caption);
    TextRuns::Draw(picture.hdc, Wide(text), -1, &box, 0);
  });
}

void cFlatSkin::DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                              std::int32_t tracking) {
  // Size boxes have no arrows or thumb: the base skin's plain box.
  if (flags & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    cSkin::DrawScrollBar(dc, rect, flags, info, tracking);
    return;
  }
  if (!HasArea(rect)) return;
  const bool vertical = (flags & 0x01) != 0;
  const bool dragging = (tracking & kScrollBarDragging) != 0;
  // The low byte names the part under the pointer and the dragging bit is read separately. Zero
  // means no part is hot, which picks the lightest thumb below.
  const int hotPart = tracking & 0xFF;
  const cScrollValues values{info.nMin, info.nMax, info.nPage, info.nPos, info.nTrackPos};
  const cScrollBarMetrics metrics{GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CYVTHUMB),
                                  GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHTHUMB)};
  // A thumb is needed only if a page is smaller than the range: 0 to 100 with a page of 10 has
  // one, with a page of 100 it has none. Both sides are widened to 64 bits because nPage is
  // unsigned and the difference of the limits may not fit in 32.
  const bool hasThumb = std::int64_t(info.nPage) < std::int64_t(info.nMax) - info.nMin;
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    cScrollBarParts parts;
    ComputeScrollBarParts(parts, Shifted(rect, shift), values, dragging, vertical, metrics);
    Painter::cCanvas canvas(picture.picture);
    FillArea(canvas, parts[ScrollPartWhole], GetColor(FaceColor));
    if (hasThumb) {
      auto arrow = [&](int part) {
        int color = FaceColor;
        if (hotPart == part) color = dragging ? LineColor : FacePressedColor;
        FillArea(canvas, parts[std::size_t(part)], GetColor(color));
      };
      arrow(ScrollPartFirstArrow);
      arrow(ScrollPartSecondArrow);
      const cRect& thumb = parts[ScrollPartThumb];
      // A thumb of 5 pixels or less in either direction is left out.
      if (thumb.right - thumb.left > 5 && thumb.bottom - thumb.top > 5) {
        // The thumb has four looks: lightened by 17 with nothing hot, by 10 with the pointer on
        // it, the plain hot colour while dragged, and the same hue taken through HSL and back when
        // another part is hot.
        const Painter::cHueSatColor hot = HslOf(GetColor(HotBackColor));
        Color color = ColorOfHsl(hot);
        if (hotPart == 0) {
          color = FlatLightness(hot, 17);
        } else if (hotPart == ScrollPartThumb) {
          color = dragging ? GetColor(HotBackColor) : FlatLightness(hot, 10);
        }
        FillArea(canvas, thumb, color);
      }
    }
    // With no thumb the arrows are still drawn, in the disabled text colour, to show that there is
    // nothing to scroll.
    const Color glyphColor = GetColor(hasThumb ? FaceTextColor : DisabledTextColor);
    auto glyph = [&](int part, int number) {
      const cRect& r = parts[std::size_t(part)];
      if (r.right == r.left || r.bottom == r.top) return;
      DrawGlyph(canvas, Inset(r, 4), number, glyphColor);
    };
    glyph(ScrollPartFirstArrow, vertical ? GlyphArrowUp : GlyphArrowLeft);
    glyph(ScrollPartSecondArrow, vertical ? GlyphArrowDown : GlyphArrowRight);
  });
}

void cFlatSkin::DrawSlider(GDI::cDC& dc, const cSliderParts& parts) {
  // The picture must take in all that is painted below, so the channel is widened by the thumb and
  // the button. parts.Thumb serves only this; the thumb that is drawn gets its place from the
  // position.
  cRect whole = parts.Channel;
  if (HasArea(parts.Thumb)) RectUnionInPlace(whole, parts.Thumb);
  if (parts.HasButton && HasArea(parts.Button)) RectUnionInPlace(whole, parts.Button);
  WithPictureDC(dc, whole, [&](GDI::cPictureDC& picture, cPoint shift) {
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    canvas.Clear(GetColor(FaceColor));
    const Color outline = GetColor(parts.Focused ? HotColor : LineColor);
    const cRect c = Shifted(parts.Channel, shift);
    const std::int32_t width = c.right - c.left, h = c.bottom - c.top;
    // Equal range ends would divide by zero below, and a channel of 8 pixels or less is not drawn.
    if (width > 8 && parts.RangeMax != parts.RangeMin) {
      // t is the margin above and below the groove, q half the thumb's width. A channel at 0,0 of
      // 100 by 20 gives t = 6 and q = 5. At position 5 of 0 to 10, x = 0 + 5 + 90 * 5 / 10 = 50,
      // so the thumb spans 45 to 56 across and 3 to 17 down, and the passed part ends at 45.
      const std::int32_t t = h / 3, q = (h / 2) / 2;
      FillArea(canvas, cRect(c.left, c.top + t, c.right, c.bottom - t), GetColor(LineColor));
      const std::int64_t x = c.left + q +
                             (std::int64_t(width - h / 2) * (std::int64_t(parts.Position) - parts.RangeMin)) /
                                 (std::int64_t(parts.RangeMax) - parts.RangeMin);
      // Clamped to half the 32-bit range, so that adding or taking q afterwards cannot overflow
      // even for a position far outside the range.
      const std::int32_t xi = std::int32_t(std::clamp<std::int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
      FillArea(canvas, cRect(c.left, c.top + t, xi - q, c.bottom - t),
               GetColor(parts.Enabled ? SelectedBackColor : LineColor));
      static constexpr int kThumb[3] = {FacePressedColor, FaceLightColor, LineColor};
      // A state outside the table's three entries falls back to the first rather than reading past
      // the end.
      const std::int32_t state = parts.ThumbState >= 0 && parts.ThumbState < 3 ? parts.ThumbState : 0;
      const cRect thumb(xi - q, c.top + t - 3, xi + q + 1, c.bottom - t + 3);
      FillArea(canvas, thumb, GetColor(kThumb[state]));
      OutlineRect(canvas, thumb, outline);
    }
    if (!parts.HasButton) return;
    const cRect button = Shifted(parts.Button, shift);
    // A disabled button (nothing to put back) shows its mark faint on the bare face.
    const bool inert = parts.ButtonState == ButtonDisabled;
    // A button in its normal state gets no background of its own; only its mark is drawn on the
    // cleared face.
    if (parts.ButtonState != ButtonNormal && !inert) {
      cButtonState state;
      state.ButtonKind = kButtonKindFlat;
      state.ButtonState = parts.ButtonState;
      state.ButtonRect = button;
      state.ButtonTintIcon = 1;
      state.ButtonHueCount = 1;
      DrawButton(picture, 0, state, false, false);
      GdiFlush();
    }
    // The skin's own picture stays as it is: the mark is tinted on a copy.
    Painter::cPicture mark;
    // Without a picture, or if the copy cannot be made, the slider simply has no mark.
    if (SkinPicture.IsEmpty() || !mark.CreateCopy(SkinPicture)) return;
    TintPicture(mark, GetColor(parts.ButtonState == ButtonPressed ? LineTextColor : FaceTextColor));
    const std::int32_t nudge = parts.ButtonState == ButtonPressed ? 1 : 0;
    // Centres the mark in the button: a mark 8 wide in a button from 100 to 120 starts at (100 +
    // 120 - 8) / 2 = 106. While pressed it moves one pixel right and down.
    cPoint at{(button.left + button.right - mark.width) / 2 + nudge,
              (button.top + button.bottom - mark.height) / 2 + nudge};
    cRect source(0, 0, mark.width, mark.height);
    canvas.DrawPictureWithOpacity(at, mark, source, parts.Enabled && !inert ? 255 : 96);
  });
}

void cFlatSkin::DrawToolBarBackground(GDI::cDC& dc, const cToolBarParts& bar) {
  if (!HasArea(bar.Bar)) return;
  WithPictureDC(dc, bar.Bar, [&](GDI::cPictureDC& picture, cPoint shift) {
    GdiFlush();
    Painter::cCanvas canvas(picture.picture);
    canvas.Clear(GetColor(FaceColor));
    if (bar.Plain) return;
    const cRect r = Shifted(bar.Bar, shift);
    // The orientation flag is set for a bar laid out in a column.
    const bool column = !bar.Horizontal;
    if (bar.ShowCaption) {
      if (bar.Caption != nullptr && bar.Caption[0] != 0) {
        cTextState state(picture.hdc, GetFont(bar.VerticalText ? FontVertical : FontNormal),
                         GetColor(bar.Active ? HotColor : FaceTextColor));
        const cRect t = Shifted(bar.TextRect, shift);
        if (bar.VerticalText) {
          // Left and right are exchanged on purpose, so that the vertical font's text starts from
          // the right edge of its box.
          RECT box = {t.right, t.top, t.left, t.bottom};
          TextRuns::Draw(picture.hdc, Wide(bar.Caption), -1, &box, DT_NOPREFIX);
        } else {
          RECT box = GDI::ToRECT(t);
          TextRuns::Draw(picture.hdc, Wide(bar.Caption), -1, &box, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        }
        GdiFlush();
      }
    } else if (bar.HasChevron) {
      const bool first = bar.ChevronDirection == 1;
      const int glyph = column ? (first ? GlyphArrowRight : GlyphArrowLeft) : (first ? GlyphArrowDown : GlyphArrowUp);
      DrawGlyph(canvas, Shifted(bar.ChevronRect, shift), glyph, GetColor(FaceTextColor));
    }
    if (!bar.ShowGripper) return;
    // Keeps 11 pixels free at the far end for the chevron, so that the dots do not run under it. A
    // shown caption takes the chevron's place in the branch above, so then nothing is kept free.
    const std::int32_t d = (bar.ChevronRoom && bar.HasChevron && !bar.ShowCaption) ? 11 : 0;
    const cRect strip = column ? cRect(r.left + 5, 4, r.right - d - 5, 7) : cRect(4, r.top + 5, 7, r.bottom - d - 5);
    if (HasArea(strip)) DrawGripDots(canvas, strip, bar.Horizontal);
  });
}

void cFlatSkin::DrawProgressBar(GDI::cDC& dc, cRect& rect, std::int32_t position, std::int32_t low,
                                std::int32_t high) {
  const cRect passed = rect;
  // The caller's rectangle is changed to the area inside the frame, even when there is nothing to
  // draw. The painting therefore works from the copy of the original.
  rect = Inset(passed, 1);
  if (!HasArea(passed)) return;
  WithPictureDC(dc, passed, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    const cRect r = Shifted(passed, shift);
    canvas.FrameRect(r, GetColor(LineColor), GetColor(LineColor));
    const cRect inner = Inset(r, 1);
    if (!HasArea(inner)) return;
    // An empty range has no share to show and would divide by zero, so the whole inside gets the
    // background colour.
    if (high == low) {
      FillArea(canvas, inner, GetColor(FacePressedColor));
      return;
    }
    // Kept inside the bar: a position past the range must not paint beside it.
    const std::int64_t x = inner.left + std::int64_t(passed.right - passed.left - 2) * position /
                                            (std::int64_t(high) - low);
    // At either limit one of the two fills below becomes empty, which FillArea ignores. Together
    // they cover the inside exactly once.
    const std::int32_t split = std::int32_t(std::clamp<std::int64_t>(x, inner.left, inner.right));
    FillArea(canvas, cRect(inner.left, inner.top, split, inner.bottom), GetColor(SelectedBackColor));
    FillArea(canvas, cRect(split, inner.top, inner.right, inner.bottom), GetColor(FacePressedColor));
  });
}

void cFlatSkin::DrawSplitter(GDI::cDC& dc, const cRect& rect, bool vertical, std::int32_t gripLength) {
  const std::int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  // Drawn in the picture's own coordinates, from its corner.
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint) {
    Painter::cCanvas canvas(picture.picture);
    FillArea(canvas, cRect(0, 0, w, h), GetColor(FacePressedColor));
    if (vertical) {
      FillArea(canvas, cRect(0, 0, w, 1), GetColor(LineColor));
      FillArea(canvas, cRect(0, h - 1, w, h), GetColor(LineColor));
    } else {
      FillArea(canvas, cRect(0, 0, 1, h), GetColor(LineColor));
      FillArea(canvas, cRect(w - 1, 0, w, h), GetColor(LineColor));
    }
    if (gripLength == 0) return;
    const std::int32_t k = gripLength / 2;
    // The grip is centred and held within the splitter: for a width of 100 and a grip of 40 it
    // runs from 30 to 70. The outer pixel on each side is left to the border lines.
    const cRect strip = vertical ? cRect(std::max(0, w / 2 - k), 1, std::min(w, w / 2 + k), h - 1)
                                 : cRect(1, std::max(0, h / 2 - k), w - 1, std::min(h, h / 2 + k));
    if (HasArea(strip)) DrawGripDots(canvas, strip, vertical);
  });
}

void cFlatSkin::DrawHeaderBackground(GDI::cDC& dc, const cRect& rect) {
  WritePixels(dc, rect, GetColor(FacePressedColor));
}

void cFlatSkin::DrawHeaderItem(GDI::cDC& dc, const cHeaderItemParts& parts) {
  if (dc.hdc == nullptr) return;
  const cRect& r = parts.Item;
  // One pixel wider on the left than the item, to hold the divider line drawn there.
  const cRect area(r.left - 1, r.top, r.right, r.bottom);
  WithPictureDC(dc, area, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    const cRect item = Shifted(r, shift);
    FillArea(canvas, cRect(item.left - 1, item.top, item.left, item.bottom), GetColor(LineColor));
    if (parts.Pressed) FillArea(canvas, item, GetColor(parts.Highlight ? FaceShadeColor : FacePressedColor));
    if (parts.Caption != nullptr && parts.Caption[0] != 0) {
      GdiFlush();
      // Only the background mode is set here; the caption uses whatever font and text colour the
      // picture's DC already has.
      const int oldMode = SetBkMode(picture.hdc, TRANSPARENT);
      RECT box = GDI::ToRECT(Shifted(parts.Text, shift));
      TextRuns::Draw(picture.hdc, Wide(parts.Caption), -1, &box, parts.Format);
      SetBkMode(picture.hdc, oldMode);
      GdiFlush();
    }
    if (parts.Sorted) {
      // The sort arrow sits at the right edge with a margin of a quarter of the font height. With
      // a font height of 16 the margin is 4, so the arrow spans from 12 to 4 pixels left of the
      // item's right edge.
      const std::int32_t m = FontHeight, o = m / 4;
      DrawGlyph(canvas, cRect(item.right + o - m, item.top + o, item.right - o, item.bottom - o),
                parts.Ascending ? GlyphArrowUp : GlyphArrowDown, GetColor(FaceTextColor));
    }
  });
}

// Left empty: the items draw their own dividers and this skin puts no frame around the header.
void cFlatSkin::DrawHeaderFrame(GDI::cDC&, const cRect&) {}

void cFlatSkin::DrawTabStrip(Painter::cCanvas& canvas, const cTabStripParts& parts) {
  const std::int32_t L = parts.Strip.left, T = parts.Strip.top, R = parts.Strip.right, B = parts.Strip.bottom;
  // The longest path, with a current tab set well in from the left, uses 8 points. Anyone adding a
  // corner must keep the count within this array, since add does not check it.
  cPoint contour[9];
  std::int32_t n = 0;
  auto add = [&](std::int32_t x, std::int32_t y) { contour[n++] = cPoint{x, y}; };
  add(L, B);
  // The contour rises around the current tab so that tab and page form one shape, with no line
  // between them.
  if (parts.HasCurrent) {
    const cRect& c = parts.Current;
    add(L, c.bottom);
    // A current tab less than 10 pixels from the strip's left edge is joined to that edge, which
    // avoids a narrow notch beside it.
    if (c.left >= L + 10) {
      add(c.left, c.bottom);
      add(c.left, c.top);
    } else {
      add(L, c.top);
    }
    add(c.right, c.top);
    add(c.right, c.bottom);
    add(R, c.bottom);
    add(R, B);
  } else {
    add(L, T);
    add(R, T);
    add(R, B);
  }
  if (parts.Style & 0x100) {
    Painter::cSolidFill fill(GetColor(FaceLightColor));
    canvas.FillPolygon(contour, n, 1, &fill, nullptr);
  } else {
    Painter::cSolidFill fill(GetColor(FaceColor));
    Painter::cStrokeStyle line = OnePixelStroke(GetColor(LineColor));
    canvas.FillPolygon(contour, n, 1, &fill, &line);
  }
}

void cFlatSkin::DrawTabItem(GDI::cDC& dc, std::uint32_t style, const cTabItem& item) {
  auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc);
  // Draws into the caller's picture directly, without a buffer of its own, so any other kind of DC
  // is left untouched.
  if (pictureDC == nullptr || pictureDC->picture.IsEmpty() || dc.hdc == nullptr) return;
  GdiFlush();
  Painter::cCanvas canvas(pictureDC->picture);
  RECT clipBox{};
  // The canvas writes pixels without regard to the DC's clipping, so the clip box is carried over
  // to it and cut to the picture. This takes only the bounding box, not the exact shape of a
  // complex region.
  if (GetClipBox(dc.hdc, &clipBox) != ERROR) {
    cRect clip(clipBox.left, clipBox.top, clipBox.right, clipBox.bottom);
    RectIntersectInPlace(clip, pictureDC->picture.rect);
    canvas.clip = clip;
  }
  Painter::cHueSatColor inactive = HslOf(GetColor(FaceColor));
  // Inactive tabs are the face colour at nine tenths of its lightness: 200 becomes 180.
  inactive.lightness = std::uint8_t(int(float(inactive.lightness) * 0.9f));
  const std::int32_t L = item.Rect.left, T = item.Rect.top, R = item.Rect.right, B = item.Rect.bottom;
  if (item.Kind == 1) {
    // A tab that starts within 10 pixels of the left edge is stretched to it: a left of 6 becomes
    // 0, while 10 stays.
    const std::int32_t start = L < 10 ? 0 : L;
    if (item.Current) {
      const cRect r = (style & 0x100) ? cRect(start, T, R, B) : cRect(start + 1, T + 1, R - 1, B + 1);
      FillArea(canvas, r, WithLightness(GetColor(SelectedBackColor), 20));
    } else {
      FillArea(canvas, cRect(item.HasIdentifier ? start + 1 : start, T, R - 1, B - 1),
               WithLightness(GetColor(SelectedBackColor), -20));
    }
  } else if (!item.Current) {
    FillArea(canvas, cRect(L, T, R - 1, B), ColorOfHsl(inactive));
  }
  const bool hasIcon = item.Icon != nullptr && !item.Icon->IsEmpty() && HasArea(item.IconRect);
  if (hasIcon) {
    Painter::cPicture tinted;
    if (tinted.Create32(item.Icon->width, item.Icon->height)) {
      // The new picture is cleared to transparent before the icon is blended in, so that tinting
      // works on the icon's pixels alone and the caller's icon stays unchanged.
      tinted.Fill(0);
      tinted.BlendRect(cPoint{0, 0}, *item.Icon, cRect(0, 0, item.Icon->width, item.Icon->height));
      TintPicture(tinted, GetColor(FaceTextColor));
      canvas.BlendScaledNormal(item.IconRect, tinted, cRect(0, 0, tinted.width, tinted.height), 2, 255);
    }
  }
  int text = FaceTextColor;
  if (item.Kind == 1) {
    text = SelectedTextColor;
  } else if (item.Current && (item.StyleCopy & 0x100)) {
    text = FaceLightTextColor;
  }
  GdiFlush();
  LOGFONTW logFont{};
  const bool haveFont = GetFont(FontNormal) && GetObjectW(GetFont(FontNormal), sizeof(logFont), &logFont) > 0;
  const Color textColor = GetColor(text);
  auto drawCaption = [&] {
    DrawTabCaption(dc.hdc, haveFont ? &logFont : nullptr, item.Text, item.TextRect, textColor, !hasIcon);
  };
  // GDI+ takes 0.3 to 1.6 ms a caption under Wine, and a strip repaints the same captions
  // over the same pixels again and again.
  if (haveFont && item.Text != nullptr && item.Text[0] != 0) {
    const cRect& t = item.TextRect;
    // Besides text and font, these are the things that decide how the caption looks: its box, its
    // colour and whether it is centred. The entries not listed are zero. If drawCaption comes to
    // depend on anything more, add it here, or a caption kept from before may be shown in its
    // place.
    const std::int32_t values[16] = {3, t.left, t.top, t.right, t.bottom, std::int32_t(textColor), hasIcon ? 0 : 1};
    DrawCaptionKeptWith(dc.hdc, pictureDC->picture, item.Text, logFont, values, drawCaption);
  } else {
    drawCaption();
  }
  GdiFlush();
  if ((style & 0x01) && item.ShowClose && (item.Current || item.Kind == 1 || item.Kind == 2)) {
    cButtonState close;
    close.ButtonKind = kButtonKindFlat;
    close.ButtonState = item.CloseState;
    close.ButtonGlyph = GlyphClose;
    close.ButtonRect = item.CloseRect;
    close.ButtonTintIcon = 1;
    close.ButtonHueCount = 1;
    DrawButton(dc, 0x8000, close, true, false);
  }
  canvas.clip = pictureDC->picture.rect;
}

void cFlatSkin::DrawTreeItemBackground(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc) dc.FillSolidRect(rect, GetColor(LineColor));
}

void cFlatSkin::DrawTreeItem(GDI::cDC& dc, const cRect& rect, const cRect&, std::uint32_t, std::uint32_t stateFlags,
                             std::int32_t rowNumber) {
  if (dc.hdc == nullptr) return;
  cRect row = rect;
  if (dynamic_cast<GDI::cPictureDC*>(&dc) != nullptr) {
    // A picture DC may have a shifted origin, so the row is turned into device coordinates, which
    // are the picture's pixels. The RECT is read as two points, its top left and bottom right
    // corners.
    RECT mapped = GDI::ToRECT(rect);
    LPtoDP(dc.hdc, reinterpret_cast<POINT*>(&mapped), 2);
    row = cRect(mapped.left, mapped.top, mapped.right, mapped.bottom);
  }
  WithPictureDC(dc, row, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    const cRect area = Shifted(row, shift);
    const bool selected = (stateFlags & kTreeRowSelected) != 0, hot = (stateFlags & kTreeRowHot) != 0;
    // A parent row of a grid tree heads a group.
    if ((stateFlags & kTreeRowParent) && (stateFlags & kTreeRowGrid)) {
      // Selection wins over hover, and hover over the plain shade. The group row is finished here,
      // so striping does not apply to it.
      DrawShadedBar(canvas, area, GetColor(selected ? SelectedBackColor : hot ? HotBackColor : FacePressedColor));
      return;
    }
    // Only odd row numbers get the darker shade, and only in a striped tree.
    const bool dark = (stateFlags & kTreeRowStriped) && (rowNumber & 1);
    FillArea(canvas, area, GetColor(dark ? WindowBackDarkColor : WindowBackColor));
    if (selected || hot) {
      const Color color = GetColor(selected ? SelectedBackColor : HotBackColor);
      FillArea(canvas, area, color);
      OutlineRect(canvas, area, color);
    }
  });
}

void cFlatSkin::DrawListItem(Painter::cCanvas& canvas, const cRect& rect, bool selected, bool) {
  // There is no plain look: a row that is not selected is painted as hot, so the caller must leave
  // out rows that need no highlight.
  FillArea(canvas, rect, GetColor(selected ? SelectedBackColor : HotBackColor));
}

void cFlatSkin::DrawPropertyTreeBackground(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t) {
  FillArea(canvas, rect, GetColor(FaceColor));
}

void cFlatSkin::DrawPropertyPanelCaption(GDI::cDC& dc, const cPanelCaptionParts& parts, bool expanded,
                                         cRect& out, const char16_t* text, bool hasCheckBox, bool checked) {
  const cRect& panel = parts.Panel;
  const cRect& caption = parts.Caption;
  // Set before the checks that may return early, so the caller gets the panel's area even when
  // nothing is painted. A collapsed panel ends at the bottom of its caption.
  out = expanded ? cRect(panel.left, caption.top, panel.right, panel.bottom)
                 : cRect(panel.left, caption.top, panel.right, caption.bottom);
  auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc);
  if (pictureDC == nullptr || pictureDC->picture.IsEmpty() || dc.hdc == nullptr) return;
  cTextState state(dc.hdc, GetFont(FontLarge), GetColor(ButtonTextColor));
  // The line, the glyph and the check box are written straight into the picture, so pending GDI
  // output has to land first or it could cover them later.
  GdiFlush();
  Painter::cPicture& picture = pictureDC->picture;
  if (caption.right > caption.left)
    picture.DrawLine(cPoint{caption.left, caption.bottom - 1}, cPoint{caption.right - 1, caption.bottom - 1},
                     GetColor(LineColor), false);
  Painter::cCanvas canvas(picture);
  DrawGlyph(canvas, parts.Expander, expanded ? GlyphArrowDown : GlyphArrowRight, GetColor(ButtonTextColor));
  if (hasCheckBox) {
    cRect box = parts.CheckBox;
    DrawCheckBox(canvas, box, ButtonNormal, checked);
  }
  if (text != nullptr && text[0] != 0) {
    RECT box = GDI::ToRECT(parts.Text);
    TextRuns::Draw(dc.hdc, Wide(text), -1, &box, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
  }
  GdiFlush();
}

void cFlatSkin::DrawFrameBorder(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc) dc.FillSolidRect(rect, GetColor(FaceColor));
}

}  // namespace Skin
