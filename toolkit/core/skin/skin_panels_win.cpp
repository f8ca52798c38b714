// Tabs, tool windows, category windows, property trees and the colour controls.
#include <windows.h>
#undef DrawText

#include <algorithm>

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/outline.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"
#include "raster/text_runs_win.h"

namespace Skin {

using Painter::Color;

namespace {

// False for inverted rectangles as well as empty ones, so callers can test a computed rectangle
// without checking its order first.
bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

// A flat glyph button of the tab strip.
cButtonState StripButton(const cRect& rect, std::int32_t state, std::uint32_t glyph) {
  cButtonState button;
  // Fields not set here keep the defaults of cButtonState. DrawTabItem and DrawTabButtons pass the
  // result straight to DrawButton.
  button.ButtonKind = kButtonKindFlat;
  button.ButtonState = state;
  button.ButtonRect = rect;
  button.ButtonGlyph = glyph;
  return button;
}

}  // namespace

void cSkin::DrawTabStrip(Painter::cCanvas& canvas, const cTabStripParts& parts) {
  cRect strip = parts.Strip;
  canvas.FillRect(strip, GetColor(FaceColor));
  const cRect& s = parts.Strip;
  // The line the tabs stand on, open under the current tab.
  if (parts.Vertical) {
    // A vertical strip has its line in the rightmost pixel column, a horizontal one in the bottom
    // row.
    cRect line(s.right - 1, s.top, s.right, s.bottom);
    canvas.FillRect(line, GetColor(LineColor));
    if (parts.HasCurrent) {
      // The gap repaints the line in the face colour over the current tab's full height, so tab
      // and page run into each other.
      cRect gap(s.right - 1, parts.Current.top, s.right, parts.Current.bottom);
      canvas.FillRect(gap, GetColor(FaceColor));
    }
    return;
  }
  cRect line(s.left, s.bottom - 1, s.right, s.bottom);
  canvas.FillRect(line, GetColor(LineColor));
  if (parts.HasCurrent) {
    // One pixel is left at each end: for a current tab from 10 to 60 the gap runs from 11 to 59.
    // Columns 10 and 59 keep the line's colour and meet the side lines that DrawTabItem draws
    // there.
    cRect gap(parts.Current.left + 1, s.bottom - 1, parts.Current.right - 1, s.bottom);
    canvas.FillRect(gap, GetColor(FaceColor));
  }
}

std::int32_t cSkin::TabCaptionWidth(HDC dc, const char16_t* text, std::int32_t length) {
  // DT_NOPREFIX makes an ampersand count as an ordinary character, as it does in
  // GetTextExtentPoint32W below. Both ways measure with the font selected in dc, so a caller must
  // select the one the tab is drawn with, FontNormal in DrawTabItem.
  if (dc && text && length > 0 && TextRuns::NeedsRuns(reinterpret_cast<const wchar_t*>(text), length))
    return TextRuns::Width(dc, reinterpret_cast<const wchar_t*>(text), length, DT_NOPREFIX);
  SIZE size{};
  if (dc && text && length > 0) GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text), length, &size);
  // Stays 0 for a null context, null text or a length of zero or less.
  return size.cx;
}

void cSkin::DrawTabItem(GDI::cDC& dc, std::uint32_t, const cTabItem& item) {
  if (dc.hdc == nullptr || !HasArea(item.Rect)) return;
  const cRect& r = item.Rect;
  if (item.Current) {
    // The current tab gets lines at the top, left and right but none at the bottom, where the
    // strip's line is open for it.
    dc.FillSolidRect(r, GetColor(FaceColor));
    dc.FillSolidRect(cRect(r.left, r.top, r.right, r.top + 1), GetColor(LineColor));
    dc.FillSolidRect(cRect(r.left, r.top, r.left + 1, r.bottom), GetColor(LineColor));
    dc.FillSolidRect(cRect(r.right - 1, r.top, r.right, r.bottom), GetColor(LineColor));
  } else {
    // Other tabs are smaller: a tab of 0, 0, 80, 24 is filled from 0, 2 to 79, 23. They stand two
    // pixels lower than the current one, leave a one-pixel gap on the right and do not cover the
    // strip's line in the bottom row.
    dc.FillSolidRect(cRect(r.left, r.top + 2, r.right - 1, r.bottom - 1),
                     GetColor(item.Hot ? HotBackColor : FacePressedColor));
  }
  if (item.Icon != nullptr && !item.Icon->IsEmpty() && HasArea(item.IconRect)) {
    WithPictureDC(dc, item.IconRect, [&](GDI::cPictureDC& picture, cPoint shift) {
      // The whole icon is scaled into IconRect, whatever its own size.
      picture.picture.StretchFrom(Shifted(item.IconRect, shift), *item.Icon,
                                  cRect(0, 0, item.Icon->width, item.Icon->height), 2);
    });
  }
  if (item.Text != nullptr && item.Text[0] != 0) {
    // The old font is put back after the text, so the caller's context keeps its own. SelectObject
    // returns null on failure, and then there is nothing to restore.
    HGDIOBJ oldFont = SelectObject(dc.hdc, GetFont(FontNormal));
    dc.DrawTextInRect(item.Text, item.TextRect, GetColor(FaceTextColor));
    if (oldFont) SelectObject(dc.hdc, oldFont);
  }
  if (item.ShowClose && HasArea(item.CloseRect))
    DrawButton(dc, BS_FLAT, StripButton(item.CloseRect, item.CloseState, GlyphClose), true, false);
}

void cSkin::DrawTabButtons(GDI::cDC& dc, const cTabButtonsState& state) {
  if (dc.hdc == nullptr) return;
  if (state.ShowAdd) DrawButton(dc, 0, StripButton(state.AddRect, state.AddState, GlyphPlus), true, false);
  if (state.ShowScroll) {
    DrawButton(dc, 0, StripButton(state.LeftRect, state.LeftState, GlyphArrowLeft), true, false);
    DrawButton(dc, 0, StripButton(state.RightRect, state.RightState, GlyphArrowRight), true, false);
  }
  // The list button always comes with the scroll buttons; the flag asks for it when there are
  // none.
  if (state.ShowScroll || (state.Flags & kTabShowListButton))
    DrawButton(dc, 0, StripButton(state.ListRect, state.ListState, GlyphDropDown), true, false);
  if (state.DropIndex != -1) {
    // The drop mark is a bar four pixels wide starting at DropX. DropIndex only says whether there
    // is one; its place comes from the other Drop fields.
    const cRect mark(state.DropX, state.DropTop, state.DropX + 4, state.DropBottom);
    dc.FillSolidRect(mark, GetColor(SelectedBackColor));
    dc.FrameRect(mark, GetColor(LineDarkColor));
  }
}

void cSkin::DrawToolWindowBackground(GDI::cDC& dc, const cRect& rect) {
  WritePixels(dc, rect, GetColor(FaceColor));
}

void cSkin::DrawToolButton(GDI::cDC& dc, bool isButton, const cButtonState& state, bool horizontal,
                           const cRect& marker, cPoint separatorOffsets) {
  if (dc.hdc == nullptr) return;
  // Anything that is not a button is a separator, drawn as a single line in ButtonRect.
  if (isButton) {
    DrawButton(dc, 0, state, false, false);
    if (state.ButtonDropDown) DrawGlyphDC(dc, marker, GlyphSizeGrip, GetColor(FaceTextColor));
    return;
  }
  const cRect& r = state.ButtonRect;
  // The line is one pixel thick and stops three pixels short of both ends. A horizontal one in a
  // rectangle from 0, 10 with right 40 and offset y 4 covers x 3 to 37 at y 15. Only the offset
  // across the line is used.
  const cRect line =
      horizontal
          ? cRect(r.left + 3, r.top + separatorOffsets.y + 1, r.right - 3, r.top + separatorOffsets.y + 2)
          : cRect(r.left + separatorOffsets.x + 1, r.top + 3, r.left + separatorOffsets.x + 2, r.bottom - 3);
  // A rectangle up to six pixels long leaves nothing between the two margins.
  if (!HasArea(line)) return;
  WritePixels(dc, line, GetColor(LineColor));
}

void cSkin::DrawToolWindowFrame(GDI::cDC& dc, const cRect& rect, bool focused) {
  // Losing the focus paints nothing, so an earlier frame goes only when what lies under it is
  // painted again.
  if (!focused) return;
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    Painter::cCanvas canvas(picture.picture);
    canvas.FrameRect(Shifted(rect, shift), GetColor(HotColor), GetColor(HotColor));
  });
}

void cSkin::DrawCategoryBackground(Painter::cCanvas& canvas, const cRect& rect, std::int32_t side) {
  cRect area = rect;
  canvas.FillRect(area, GetColor(FacePressedColor));
  cRect line;
  // The side picks the edge that gets the line: 0 bottom, 1 left, 2 right, 3 top. Any other value
  // leaves the ground without a line.
  switch (side) {
    case 0:
      line = cRect(rect.left, rect.bottom - 1, rect.right, rect.bottom);
      break;
    case 1:
      line = cRect(rect.left, rect.top, rect.left + 1, rect.bottom);
      break;
    case 2:
      line = cRect(rect.right - 1, rect.top, rect.right, rect.bottom);
      break;
    case 3:
      line = cRect(rect.left, rect.top, rect.right, rect.top + 1);
      break;
    default:
      return;
  }
  canvas.FillRect(line, GetColor(LineColor));
}

void cSkin::DrawCategoryItem(GDI::cDC& dc, std::int32_t, std::int32_t, const cButtonState& state) {
  DrawButton(dc, 0, state, false, false);
}

void cSkin::DrawCategoryFrame(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc == nullptr || !HasArea(rect)) return;
  // Only the top and left edges are drawn, each one pixel thick.
  dc.FillSolidRect(cRect(rect.left, rect.top, rect.right, rect.top + 1), GetColor(FaceShadeColor));
  dc.FillSolidRect(cRect(rect.left, rect.top, rect.left + 1, rect.bottom), GetColor(FaceShadeColor));
}

void cSkin::DrawPropertyTreeBackground(Painter::cCanvas& canvas, const cRect& rect, std::uint32_t) {
  cRect area = rect;
  canvas.FillRect(area, GetColor(FacePressedColor));
}

void cSkin::DrawPropertyPanelCaption(GDI::cDC& dc, const cPanelCaptionParts& parts, bool expanded, cRect& out,
                                     const char16_t* text, bool hasCheckBox, bool checked) {
  const cRect& panel = parts.Panel;
  const cRect& caption = parts.Caption;
  // Set before the context is tested, so a caller without one still gets the section's rectangle.
  // It starts at the caption's top and ends at the panel's bottom when expanded, at the caption's
  // bottom when collapsed.
  out = expanded ? cRect(panel.left, caption.top, panel.right, panel.bottom)
                 : cRect(panel.left, caption.top, panel.right, caption.bottom);
  if (dc.hdc == nullptr) return;
  // The caption's ground spans the panel's full width, even where parts.Caption is narrower.
  dc.FillSolidRect(cRect(panel.left, caption.top, panel.right, caption.bottom), GetColor(FaceColor));
  DrawGlyphDC(dc, parts.Expander, expanded ? GlyphArrowDown : GlyphArrowRight, GetColor(FaceTextColor));
  if (hasCheckBox) DrawCheckBoxDC(dc, parts.CheckBox, ButtonNormal, checked);
  if (text != nullptr && text[0] != 0) {
    HGDIOBJ oldFont = SelectObject(dc.hdc, GetFont(FontBold));
    dc.DrawTextInRect(text, parts.Text, GetColor(FaceTextColor));
    if (oldFont) SelectObject(dc.hdc, oldFont);
  }
}

void cSkin::DrawPropertyTreeTail(Painter::cCanvas& canvas, const cPropertyTreeTailParts& parts) {
  // With the last panel ending at 200, a vertical margin of 4 and the client area ending at 300,
  // the tail runs from 204 to 296. Panels that reach the bottom or beyond give an empty or
  // inverted rectangle, and nothing is painted.
  cRect tail(parts.LastPanel.left, parts.LastPanel.bottom + parts.Margins.y, parts.LastPanel.right,
             parts.Client.bottom - parts.Margins.y);
  if (!HasArea(tail)) return;
  canvas.FillRect(tail, GetColor(FaceColor));
}

void cSkin::DrawColorTip(GDI::cDC& dc, const cRect& rect, Color color) {
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    // Blended, so the colour's own alpha applies over what is behind it.
    cRect area = Shifted(rect, shift);
    picture.picture.BlendRectColor(area, color);
  });
}

void cSkin::DrawColorBox(Painter::cCanvas& canvas, const cColorBoxParts& parts) {
  cRect box = parts.Box;
  canvas.FillRect(box, GetColor(FaceColor));
  // The button's rectangle decides whether the button is drawn; an empty one leaves it out.
  if (HasArea(parts.Button)) {
    cButtonState state;
    state.ButtonState = parts.State;
    state.ButtonRect = parts.Button;
    Outline::cContourSet contours;
    const cRect& b = parts.Button;
    // The outline is half a pixel larger on every side: a button from 10 to 30 gives 9.5 to 30.5.
    contours.AddRect(Outline::cRectF{float(b.left) - 0.5f, float(b.top) - 0.5f, float(b.right) + 0.5f,
                                     float(b.bottom) + 0.5f});
    FillButtonShape(canvas, contours, state);
  }
  if (HasArea(parts.Swatch)) {
    cRect area = parts.Swatch;
    // Declared outside the branch because fill may point to it until FillRectWith has run.
    Painter::cColorOnGridFill own;
    Painter::cFill* fill = parts.Fill;
    // A fill supplied by the box is used as it is, and the colour and checker fields are then
    // ignored.
    if (!fill) {
      own.color = parts.Color;
      own.cellWidth = own.cellHeight = parts.CheckerSize;
      own.gridColorA = parts.OwnCheckerColors ? parts.CheckerColors[0] : GetColor(CheckerColor1);
      own.gridColorB = parts.OwnCheckerColors ? parts.CheckerColors[1] : GetColor(CheckerColor2);
      fill = &own;
    }
    canvas.FillRectWith(area, fill, nullptr);
    // The triangular mark in the swatch's bottom-right corner says it opens a picker.
    const std::int32_t side =
        std::min(parts.Swatch.right - parts.Swatch.left, parts.Swatch.bottom - parts.Swatch.top) / 3;
    // The side is a third of the swatch's shorter side: a 30 by 20 swatch gives 6. Below 6 pixels
    // it is at most 1, and the mark is left out.
    if (side > 1) {
      const cPoint corner[3] = {cPoint{parts.Swatch.right, parts.Swatch.bottom - side},
                                cPoint{parts.Swatch.right, parts.Swatch.bottom},
                                cPoint{parts.Swatch.right - side, parts.Swatch.bottom}};
      Painter::cSolidFill mark(GetColor(FaceTextColor));
      canvas.FillPolygon(corner, 3, 1, &mark, nullptr);
    }
  }
}

}  // namespace Skin
