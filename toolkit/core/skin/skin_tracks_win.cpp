// Controls that show a value on a track: scroll bars, sliders, progress bars, spin
// buttons and the angle dial.
#include <windows.h>
#undef DrawText

#include <algorithm>
#include <cmath>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/gradation.h"
#include "raster/outline.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/scroll_bar_parts.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"

namespace Skin {

using Painter::Color;

namespace {

constexpr std::uint32_t kScrollVertical = 0x01;
// Either bit is enough to have the rectangle treated as a size box.
constexpr std::uint32_t kScrollSizeBox = 0x08 | 0x10;

// Right and bottom are exclusive, so equal edges mean empty; inverted rectangles count as empty
// too.
bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

// The state a part of a scroll bar is drawn in.
std::int32_t PartState(int part, int hotPart, bool dragging, bool enabled) {
  // The order matters: disabled wins over everything, and dragging changes only the hot part.
  if (!enabled) return ButtonDisabled;
  if (part != hotPart) return ButtonNormal;
  return dragging ? ButtonPressed : ButtonHot;
}

Outline::cContourSet RectContour(const cRect& r) {
  Outline::cContourSet contours;
  // Grows the rectangle by half a pixel on each side: edges 2 and 10 become 1.5 and 10.5.
  contours.AddRect(Outline::cRectF{float(r.left) - 0.5f, float(r.top) - 0.5f, float(r.right) + 0.5f,
                                   float(r.bottom) + 0.5f});
  return contours;
}

}  // namespace

void cSkin::DrawScrollBar(GDI::cDC& dc, const cRect& rect, std::uint32_t flags, const SCROLLINFO& info,
                          std::int32_t tracking) {
  if (!HasArea(rect) || dc.hdc == nullptr) return;
  // A size box has no arrows, track or thumb, so a plain fill finishes it.
  if (flags & kScrollSizeBox) {
    dc.FillSolidRect(rect, GetColor(FacePressedColor));
    return;
  }
  const bool vertical = (flags & kScrollVertical) != 0;
  const bool dragging = (tracking & kScrollBarDragging) != 0;
  // The low byte of tracking holds the hot part's number; dragging is tested as a separate flag.
  const int hotPart = tracking & 0xFF;
  const cScrollValues values{info.nMin, info.nMax, info.nPage, info.nPos, info.nTrackPos};
  const cScrollBarMetrics metrics{GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CYVTHUMB),
                                  GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHTHUMB)};
  // The buttons need a picture DC; the window's non-client painting hands a plain one.
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    cScrollBarParts parts;
    // Computed from the shifted rectangle, so every part is already in the temporary picture's
    // coordinates and must not be shifted again.
    ComputeScrollBarParts(parts, Shifted(rect, shift), values, dragging, vertical, metrics);
    const cRect& thumb = parts[ScrollPartThumb];
    const bool hasThumb = HasArea(thumb);
    // The page areas, and under the missing thumb the track, in the shade colour.
    picture.FillSolidRect(parts[ScrollPartWhole], GetColor(FaceShadeColor));
    if (!hasThumb && HasArea(parts[ScrollPartTrack])) {
      // Without a thumb a one-pixel line marks the track along its middle.
      const cRect& t = parts[ScrollPartTrack];
      // One pixel wide: a vertical track from 0 to 17 gets its line from 8 to 9.
      const cRect line = vertical
                             ? cRect((t.left + t.right) / 2, t.top, (t.left + t.right) / 2 + 1, t.bottom)
                             : cRect(t.left, (t.top + t.bottom) / 2, t.right, (t.top + t.bottom) / 2 + 1);
      picture.FillSolidRect(line, GetColor(LineColor));
    }
    auto button = [&](int part, std::uint32_t glyph) {
      // Arrows that got no room are skipped.
      if (!HasArea(parts[std::size_t(part)])) return;
      cButtonState state;
      // The thumb's presence serves as the enabled state: with nothing to scroll both arrows are
      // drawn disabled, even when one of them is hot.
      state.ButtonState = PartState(part, hotPart, dragging, hasThumb);
      state.ButtonRect = parts[std::size_t(part)];
      state.ButtonGlyph = glyph;
      DrawButton(picture, 0, state, false, false);
    };
    button(ScrollPartFirstArrow, vertical ? GlyphArrowUp : GlyphArrowLeft);
    button(ScrollPartSecondArrow, vertical ? GlyphArrowDown : GlyphArrowRight);
    if (hasThumb) button(ScrollPartThumb, GlyphNone);
  });
}

void cSkin::DrawSlider(GDI::cDC& dc, const cSliderParts& parts) {
  if (dc.hdc == nullptr) return;
  // The painted area begins with the channel and grows by the thumb and the ticks, which may
  // extend beyond it; parts without area are left out.
  cRect whole = parts.Channel;
  if (HasArea(parts.Thumb)) RectUnionInPlace(whole, parts.Thumb);
  if (HasArea(parts.TickRect)) RectUnionInPlace(whole, parts.TickRect);
  WithPictureDC(dc, whole, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    cRect channel = Shifted(parts.Channel, shift);
    if (HasArea(channel)) {
      Painter::cGradationFill shading;
      // Start and end share the same x, so the shading runs from top to bottom for vertical
      // sliders as well.
      SetShadedGradation(shading, GetColor(FacePressedColor), cPoint{channel.left, channel.top},
                         cPoint{channel.left, channel.bottom}, true);
      cRect area = channel;
      canvas.FillRectWith(area, &shading, nullptr);
      canvas.FrameRect(channel, GetColor(LineColor), GetColor(FaceLightColor));
    }
    const cRect ticks = Shifted(parts.TickRect, shift);
    if (HasArea(ticks) && parts.TickCount > 0) {
      const bool across = (parts.Style & 0x2) == 0;  // TBS_VERT clear: ticks stand along x
      for (std::int32_t i = 0; i < parts.TickCount; ++i) {
        // The span is one less than the length so that the last tick falls on the last pixel. For
        // a length of 101 and 11 ticks it is 100, and tick 3 lands at 100 * 3 / 10 = 30. The
        // 64-bit type keeps the product from overflowing.
        const std::int64_t span =
            across ? std::int64_t(ticks.right) - ticks.left - 1 : std::int64_t(ticks.bottom) - ticks.top - 1;
        // A single tick sits at the start, which also avoids dividing by zero.
        const std::int64_t at = parts.TickCount == 1 ? 0 : span * i / (parts.TickCount - 1);
        const std::int32_t o = std::int32_t(at);
        cRect tick = across ? cRect(ticks.left + o, ticks.top, ticks.left + o + 1, ticks.bottom)
                            : cRect(ticks.left, ticks.top + o, ticks.right, ticks.top + o + 1);
        canvas.FillRect(tick, GetColor(LineColor));
      }
    }
    const cRect thumb = Shifted(parts.Thumb, shift);
    // Without a thumb there is nothing to carry the mark, so channel and ticks are the whole
    // slider.
    if (!HasArea(thumb)) return;
    cButtonState state;
    // A disabled slider ignores the thumb's own hot or pressed state.
    state.ButtonState = parts.Enabled ? parts.ThumbState : ButtonDisabled;
    state.ButtonFocused = parts.Focused ? 1 : 0;
    state.ButtonRect = thumb;
    DrawButton(picture, 0, state, false, false);
    Painter::cPicture mark;
    // The mark on the thumb is the skin's picture. It is tinted as a copy because SkinPicture
    // itself is needed untinted for later calls; without it the thumb stays plain.
    if (SkinPicture.IsEmpty() || !mark.CreateCopy(SkinPicture)) return;
    TintPicture(mark, GetColor(parts.PressedKind == 2 ? LineTextColor : FaceTextColor));
    // Completes GDI output still queued from the button before the canvas draws on the same
    // picture.
    GdiFlush();
    cPoint at{(thumb.left + thumb.right - mark.width) / 2, (thumb.top + thumb.bottom - mark.height) / 2};
    cRect source(0, 0, mark.width, mark.height);
    // A disabled slider shows the mark at 96 of 255, a little over a third of full opacity.
    canvas.DrawPictureWithOpacity(at, mark, source, parts.Enabled ? 255 : 96);
  });
}

void cSkin::DrawProgressBar(GDI::cDC& dc, cRect& rect, std::int32_t position, std::int32_t low,
                            std::int32_t high) {
  if (!HasArea(rect)) return;
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    const cRect r = Shifted(rect, shift);
    Painter::cCanvas canvas(picture.picture);
    canvas.FrameRect(r, GetColor(LineColor), GetColor(LineColor));
    // The frame takes one pixel on each side; a bar two pixels or less in width or height has no
    // inside left to fill.
    const cRect inner(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (!HasArea(inner)) return;
    const cRect done = ProgressDonePart(inner, position, low, high);
    if (HasArea(done)) FillGlossyPicture(picture.picture, done, GetColor(SelectedBackColor), true);
    // The rest begins where the done part ends. ProgressDonePart therefore has to return a right
    // edge within inner even when nothing is done, as this fill depends on it.
    picture.picture.FillRect(cRect(done.right, inner.top, inner.right, inner.bottom),
                             GetColor(FacePressedColor));
  });
}

void cSkin::DrawSpinButton(Painter::cCanvas& canvas, const cSpinParts& parts) {
  // Draws one of the two buttons, and skips a half without area. It paints straight on the
  // caller's canvas, so no DC or shift is involved here.
  auto half = [&](const cRect& r, std::int32_t buttonState, std::uint32_t glyph) {
    if (!HasArea(r)) return;
    cButtonState state;
    state.ButtonState = buttonState;
    state.ButtonRect = r;
    // The outline first without a glyph (a derived skin's shape fill may draw one),
    // then the arrow.
    FillButtonShape(canvas, RectContour(r), state);
    state.ButtonGlyph = glyph;
    DrawButtonGlyph(canvas, r, state);
  };
  half(parts.First, parts.FirstState, parts.Vertical ? GlyphArrowUp : GlyphArrowLeft);
  half(parts.Second, parts.SecondState, parts.Vertical ? GlyphArrowDown : GlyphArrowRight);
}

void cSkin::DrawAngleView(Painter::cCanvas& canvas, const cRect& rect, std::int32_t mode, float angle,
                          std::int32_t percent) {
  // Stays switched on in the caller's canvas after the call.
  canvas.antiAlias = 1;
  cRect area = rect;
  canvas.FillRect(area, GetColor(FaceColor));
  const cAngleDial dial = AngleDialGeometry(rect, angle, percent);
  Painter::cSolidFill face(GetColor(WindowBackColor));
  Painter::cStrokeStyle outline;
  outline.color = GetColor(LineColor);
  outline.width = 1.0f;
  cRect circle = dial.square;
  canvas.FillEllipse(circle, &face, &outline);
  const Color ink = GetColor(WindowTextColor);
  // Mode 0 draws a line across the dial from the opposite point, mode 1 a hand from the centre,
  // and mode 2 a small ring at the dot. Other modes show only the dial and its centre mark.
  if (mode == 0) {
    canvas.DrawLine(dial.opposite, dial.point, ink);
  } else if (mode == 1) {
    canvas.DrawLine(dial.point, dial.centre, ink);
  } else if (mode == 2) {
    // The far edges are exclusive, so this box is three pixels wide; the centre's box below is
    // four.
    cRect dot(dial.dot.x - 1, dial.dot.y - 1, dial.dot.x + 2, dial.dot.y + 2);
    canvas.DrawEllipse(dot, ink);
  }
  // Drawn last, so the centre mark lies over the line in modes 0 and 1.
  cRect centre(dial.centre.x - 2, dial.centre.y - 2, dial.centre.x + 2, dial.centre.y + 2);
  canvas.DrawEllipse(centre, ink);
}

}  // namespace Skin
