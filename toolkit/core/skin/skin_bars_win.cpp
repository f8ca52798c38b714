// Window edges, bars and frames: status bars, tool bars, edit frames, splitters and
// frame-window borders.
#include <windows.h>
#undef DrawText

#include "raster/canvas.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"
#include "raster/text_runs_win.h"

namespace Skin {

using Painter::Color;

// The picture's FillRect clips to the picture, so a rectangle reaching past the DIB
// writes only the overlap.
void WritePixels(GDI::cDC& dc, const cRect& rect, Color color) {
  // The callback gets the picture together with the shift that moves the rectangle from the device
  // context's coordinates into the picture's own.
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    picture.picture.FillRect(Shifted(rect, shift), color);
  });
}

void cSkin::DrawStatusBarBackground(GDI::cDC& dc, const cRect& rect) {
  WritePixels(dc, rect, GetColor(FaceShadeColor));
}

void cSkin::DrawToolBarBackground(GDI::cDC& dc, const cToolBarParts& bar) {
  const cRect& r = bar.Bar;
  // An empty bar has no last column or row, so the edge lines below would land outside it.
  if (r.right <= r.left || r.bottom <= r.top || dc.hdc == nullptr) return;
  dc.FillSolidRect(r, GetColor(FaceColor));
  // The right and bottom lines go over the face just filled, so the fill has to come first. A
  // plain bar ends with these two lines.
  dc.FillSolidRect(cRect(r.right - 1, r.top, r.right, r.bottom), GetColor(LineColor));
  dc.FillSolidRect(cRect(r.left, r.bottom - 1, r.right, r.bottom), GetColor(LineColor));
  if (bar.Plain) return;
  // A caption wins over the chevron: the arrow is drawn only when the bar shows no text, and a
  // null or empty caption counts as none.
  const bool hasText = bar.ShowCaption && bar.Caption != nullptr && bar.Caption[0] != 0;
  if (hasText) {
    HGDIOBJ oldFont = SelectObject(dc.hdc, GetFont(bar.VerticalText ? FontVertical : FontNormal));
    const Color color = GetColor(bar.Active ? HotColor : FaceTextColor);
    const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc.hdc, GDI::ToColorRef(color));
    if (bar.VerticalText) {
      // Text turned to read downwards starts at the right edge of its box.
      RECT box = {bar.TextRect.right, bar.TextRect.top, bar.TextRect.left, bar.TextRect.bottom};
      TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(bar.Caption), -1, &box, DT_NOPREFIX | DT_NOCLIP);
    } else {
      RECT box = GDI::ToRECT(bar.TextRect);
      TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(bar.Caption), -1, &box,
                DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
    // Colour, mode and font go back so the caller's device context leaves as it came. SelectObject
    // returns null on failure, and then there is no old font to restore.
    SetTextColor(dc.hdc, oldColor);
    SetBkMode(dc.hdc, oldMode);
    if (oldFont) SelectObject(dc.hdc, oldFont);
  } else if (bar.HasChevron) {
    // Direction 1 points back, left on a horizontal bar and up on a vertical one; other values
    // point right or down.
    const bool back = bar.ChevronDirection == 1;
    const int glyph =
        bar.Horizontal ? (back ? GlyphArrowLeft : GlyphArrowRight) : (back ? GlyphArrowUp : GlyphArrowDown);
    DrawGlyphDC(dc, bar.ChevronRect, glyph, GetColor(FaceTextColor));
  }
  if (!bar.ShowGripper || hasText) return;
  // The grip gives up 11 pixels at its far end to the chevron. On a horizontal bar from top 0 to
  // bottom 40 it spans rows 5 to 24 instead of 5 to 35.
  const std::int32_t room = (bar.ChevronRoom && bar.HasChevron) ? 11 : 0;
  // The grip runs across the bar's leading edge, three pixels wide.
  const cRect strip = bar.Horizontal ? cRect(r.left + 2, r.top + 5, r.left + 5, r.bottom - room - 5)
                                     : cRect(r.left + 5, r.top + 2, r.right - room - 5, r.top + 5);
  WithPictureDC(dc, r, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    DrawGripDots(canvas, Shifted(strip, shift), bar.Horizontal);
  });
}

// Hot and focused look the same, and the two unnamed arguments have no effect on the frame.
void cSkin::DrawEditFrame(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t, std::int32_t, bool hot,
                          bool focused) {
  const Color color = GetColor((hot || focused) ? HotColor : LineColor);
  canvas.FrameRect(rect, color, color);
}

void cSkin::DrawSplitter(GDI::cDC& dc, const cRect& rect, bool vertical, std::int32_t gripLength) {
  if (dc.hdc == nullptr) return;
  dc.FillSolidRect(rect, GetColor(FaceColor));
  if (gripLength <= 0) return;
  // The flag lays the grip along x (a bar wider than high); three pixels across.
  const std::int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
  // The far end is the start plus the full length, so an odd length loses no pixel to the halving:
  // with 15 around cx 50 the grip runs from 43 to 58.
  const std::int32_t half = gripLength / 2;
  const cRect strip = vertical ? cRect(cx - half, cy - 1, cx - half + gripLength, cy + 2)
                               : cRect(cx - 1, cy - half, cx + 2, cy - half + gripLength);
  // A grip longer than the splitter is cut to it, so no dots land on the neighbouring windows.
  cRect inside = strip;
  RectIntersectInPlace(inside, rect);
  if (RectIsEmpty(inside)) return;
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    DrawGripDots(canvas, Shifted(inside, shift), vertical);
  });
}

void cSkin::DrawFrameBorder(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const cRect& r = rect;
  // The bottom line takes both lower corners and the right line stops above it, taking the upper
  // right corner. The shade lines at the top and left fill what remains, so the edges don't
  // overlap and their order doesn't matter.
  dc.FillSolidRect(cRect(r.left, r.bottom - 1, r.right, r.bottom), GetColor(LineColor));
  dc.FillSolidRect(cRect(r.right - 1, r.top, r.right, r.bottom - 1), GetColor(LineColor));
  dc.FillSolidRect(cRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), GetColor(FaceColor));
  dc.FillSolidRect(cRect(r.left, r.top, r.right - 1, r.top + 1), GetColor(FaceShadeColor));
  dc.FillSolidRect(cRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), GetColor(FaceShadeColor));
}

}  // namespace Skin
