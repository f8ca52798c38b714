// Lists, trees, headers and combo boxes: backgrounds, item backgrounds, the marks of
// drag and drop, the rubber band and the focus frames.
#include <windows.h>
#include <commctrl.h>
#undef DrawText

#include "raster/canvas.h"
#include "raster/fill.h"
#include "raster/gradation.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_dib_win.h"
#include "toolkit/core/skin/skin_parts.h"
#include "raster/text_runs_win.h"

namespace Skin {

using Painter::Color;

namespace {

// The drag-and-drop marks of trees keep their own colours whatever the skin.
constexpr Color kDropOnColor = 0x00FF0000u;
constexpr Color kDropLineColor = 0x0000FF00u;

// The values of WS_EX_CLIENTEDGE and WS_EX_STATICEDGE.
constexpr std::uint32_t kClientEdge = 0x200;
constexpr std::uint32_t kStaticEdge = 0x20000;

// A window with either edge shows its focus in that edge, which DrawClientEdge and DrawStaticEdge
// paint in HotColor. Only a focused window without them needs a frame of its own.
bool ShowsOwnFocus(std::uint32_t exStyle, bool focused) {
  return focused && !(exStyle & (kClientEdge | kStaticEdge));
}

}  // namespace

void cSkin::DrawListBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t, std::int32_t, bool) {
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    // The picture has its own origin, so the rectangle is moved by shift before anything is
    // painted into it. The other painters that use WithPictureDC do the same.
    cRect area = Shifted(rect, shift);
    picture.picture.BlendRectColor(area, GetColor(WindowBackColor));
  });
}

void cSkin::DrawListRubberBand(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc) dc.FrameRect(rect, GetColor(WindowTextColor));
}

void cSkin::DrawListInsertMark(GDI::cDC& dc, const cRect& itemRect, bool afterLast, std::int32_t rows,
                               bool topOnly) {
  // ListInsertMarkBand only needs to know whether the list is laid out in rows, so the count is
  // reduced to zero or not zero.
  if (dc.hdc)
    dc.FillSolidRect(ListInsertMarkBand(itemRect, afterLast, rows != 0, topOnly), GetColor(WindowTextColor));
}

void cSkin::DrawListItem(Painter::cCanvas& canvas, const cRect& rect, bool selected, bool focused) {
  cRect area = rect;
  // An item that is not selected gets the hot colour; there is no plain look here.
  canvas.FillRect(area, GetColor(selected ? SelectedBackColor : HotBackColor));
  // The frame has the colour of the selected fill, so it stands out on a focused item that is not
  // selected.
  if (focused) canvas.FrameRect(rect, GetColor(SelectedBackColor), GetColor(SelectedBackColor));
}

void cSkin::DrawListFocus(GDI::cDC& dc, const cRect& rect, std::uint32_t, std::uint32_t exStyle,
                          bool focused) {
  if (!ShowsOwnFocus(exStyle, focused) || dc.hdc == nullptr) return;
  // With MM_TEXT and both origins at zero, rect is taken in pixels from the device context's
  // corner, whatever scrolling offset was set. The mapping is left this way on return, unlike in
  // DrawTreeFocus, so a caller that needs the old one must save it.
  SetMapMode(dc.hdc, MM_TEXT);
  SetWindowOrgEx(dc.hdc, 0, 0, nullptr);
  SetViewportOrgEx(dc.hdc, 0, 0, nullptr);
  dc.FrameRect(rect, GetColor(HotColor));
}

void cSkin::DrawTreeBackground(GDI::cDC& dc, const cRect& rect, std::uint32_t) {
  WritePixels(dc, rect, GetColor(WindowBackColor));
}

void cSkin::DrawTreeItemBackground(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc) dc.FillSolidRect(rect, GetColor(TextContrastColor));
}

void cSkin::DrawTreeDropMark(GDI::cDC& dc, bool onItem, bool dropTarget, const cRect& rect,
                             const cRect& lineRect) {
  if (dc.hdc == nullptr) return;
  // Both flags are needed for the frame on the item; any other combination draws the insertion
  // line in lineRect.
  if (onItem && dropTarget) {
    dc.FrameRect(rect, kDropOnColor);
    // A second frame one pixel further in makes the mark two pixels thick.
    dc.FrameRect(cRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1), kDropOnColor);
    return;
  }
  dc.FillSolidRect(lineRect, kDropLineColor);
}

void cSkin::DrawTreeItem(GDI::cDC& dc, const cRect& row, const cRect&, std::uint32_t, std::uint32_t stateFlags,
                         std::int32_t rowNumber) {
  WithPictureDC(dc, row, [&](GDI::cPictureDC& picture, cPoint shift) {
    const cRect area = Shifted(row, shift);
    // A parent row of a grid tree heads a group.
    if ((stateFlags & kTreeRowParent) && (stateFlags & kTreeRowGrid)) {
      // The group bar replaces the whole row look: stripes, selection and hot state are not
      // painted on such a row.
      Painter::cCanvas canvas(picture.picture);
      DrawShadedBar(canvas, area, GetColor(FacePressedColor));
      return;
    }
    // Odd row numbers are dark: row 3 is, row 4 is not.
    const bool dark = (stateFlags & kTreeRowStriped) && (rowNumber & 1);
    picture.picture.FillRect(area, GetColor(dark ? WindowBackDarkColor : WindowBackColor));
    // The row's ground is painted first and the state over it. Selection wins over hot when both
    // flags are set.
    if (stateFlags & kTreeRowSelected) {
      FillPictureRect(picture.picture, area, GetColor(SelectedBackColor));
    } else if (stateFlags & kTreeRowHot) {
      FillPictureRect(picture.picture, area, GetColor(HotBackColor));
    }
  });
}

void cSkin::DrawTreeFocus(GDI::cDC& dc, const cRect& rect, std::uint32_t, std::uint32_t exStyle,
                          bool focused) {
  if (!ShowsOwnFocus(exStyle, focused) || dc.hdc == nullptr) return;
  // The caller's mapping is saved in full here, because the frame is drawn under a mapping of its
  // own and the tree may go on painting with the old one.
  const int mode = GetMapMode(dc.hdc);
  SIZE windowExtent{}, viewportExtent{};
  POINT windowOrigin{}, viewportOrigin{};
  GetWindowExtEx(dc.hdc, &windowExtent);
  GetViewportExtEx(dc.hdc, &viewportExtent);
  GetWindowOrgEx(dc.hdc, &windowOrigin);
  GetViewportOrgEx(dc.hdc, &viewportOrigin);
  SetMapMode(dc.hdc, MM_TEXT);
  // Both origins get the same point, so they cancel out: with rect.left 10, logical x 10 maps to
  // 10 - 10 + 10 = 10. The frame lands on rect's own coordinates in pixels.
  SetWindowOrgEx(dc.hdc, rect.left, rect.top, nullptr);
  SetViewportOrgEx(dc.hdc, rect.left, rect.top, nullptr);
  dc.FrameRect(rect, GetColor(HotColor));
  SetMapMode(dc.hdc, mode);
  // Extents can be set only in these two modes; the other modes fix them. The mode must be back
  // before them, and for MM_ISOTROPIC the window extent must precede the viewport extent.
  if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
    SetWindowExtEx(dc.hdc, windowExtent.cx, windowExtent.cy, nullptr);
    SetViewportExtEx(dc.hdc, viewportExtent.cx, viewportExtent.cy, nullptr);
  }
  SetWindowOrgEx(dc.hdc, windowOrigin.x, windowOrigin.y, nullptr);
  SetViewportOrgEx(dc.hdc, viewportOrigin.x, viewportOrigin.y, nullptr);
}

void cSkin::DrawHeaderBackground(GDI::cDC& dc, const cRect& rect) {
  WithPictureDC(dc, rect, [&](GDI::cPictureDC& picture, cPoint shift) {
    cRect area = Shifted(rect, shift);
    Painter::cCanvas canvas(picture.picture);
    Painter::cGradationFill shading;
    // The shading runs from the top edge to the bottom edge. DrawHeaderItem uses the same one with
    // the last argument true for a pressed column.
    SetShadedGradation(shading, GetColor(FacePressedColor), cPoint{area.left, area.top},
                       cPoint{area.left, area.bottom}, false);
    canvas.FillRectWith(area, &shading, nullptr);
  });
}

void cSkin::DrawHeaderItem(GDI::cDC& dc, const cHeaderItemParts& parts) {
  if (dc.hdc == nullptr) return;
  const cRect& r = parts.Item;
  // The pressed look needs the mouse to be over the column as well; dragging off it while the
  // press is followed drops the look. Other columns paint no ground and keep what
  // DrawHeaderBackground left.
  if (parts.Pressed && parts.Highlight) {
    WithPictureDC(dc, r, [&](GDI::cPictureDC& picture, cPoint shift) {
      cRect area = Shifted(r, shift);
      Painter::cCanvas canvas(picture.picture);
      Painter::cGradationFill shading;
      SetShadedGradation(shading, GetColor(FacePressedColor), cPoint{area.left, area.top},
                         cPoint{area.left, area.bottom}, true);
      canvas.FillRectWith(area, &shading, nullptr);
    });
  }
  // The divider on the column's right edge.
  dc.FillSolidRect(cRect(r.right - 1, r.top + 2, r.right, r.bottom - 2), GetColor(LineColor));
  if (parts.Caption != nullptr && parts.Caption[0] != 0) {
    RECT box = GDI::ToRECT(parts.Text);
    TextRuns::Draw(dc.hdc, reinterpret_cast<const wchar_t*>(parts.Caption), -1, &box, parts.Format);
  }
  if (parts.Sorted) {
    // The arrow sits a quarter of the font height in from the right, top and bottom. With
    // FontHeight 16, o is 4 and the box runs from right - 12 to right - 4, 8 pixels wide.
    const std::int32_t m = FontHeight, o = FontHeight / 4;
    DrawGlyphDC(dc, cRect(r.right + o - m, r.top + o, r.right - o, r.bottom - o),
                parts.Ascending ? GlyphArrowUp : GlyphArrowDown, GetColor(FaceTextColor));
  }
}

void cSkin::DrawHeaderFrame(GDI::cDC& dc, const cRect& rect) {
  if (dc.hdc == nullptr || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const cRect& r = rect;
  dc.FillSolidRect(cRect(r.left, r.top, r.right, r.top + 1), GetColor(FaceLightColor));
  dc.FillSolidRect(cRect(r.left, r.top, r.left + 1, r.bottom), GetColor(FaceLightColor));
  // Drawn last, so the bottom line owns the bottom-left corner pixel. The right edge gets no line.
  dc.FillSolidRect(cRect(r.left, r.bottom - 1, r.right, r.bottom), GetColor(LineColor));
}

void cSkin::DrawComboItem(GDI::cDC& dc, std::uint32_t style, std::int32_t item, const cRect& rect,
                          _IMAGELIST* images, const char16_t* text) {
  // An item without text draws nothing, not even its image.
  if (text == nullptr || text[0] == 0 || dc.hdc == nullptr) return;
  std::int32_t x = rect.left + 2;
  // The item number doubles as the image index. Outside the image list, the text starts at the
  // left margin.
  if (images != nullptr && item >= 0 && item < ImageList_GetImageCount(images)) {
    int width = 0, height = 0;
    ImageList_GetIconSize(images, &width, &height);
    // Centres the icon: in a row 20 high with top 10, a 16-pixel icon starts at 12.
    const std::int32_t y = rect.top + (rect.bottom - rect.top - height) / 2;
    // A 32-bit image list blends its alpha (source-over) with ILD_TRANSPARENT.
    ImageList_Draw(images, item, dc.hdc, x, y, ILD_TRANSPARENT);
    x += width + 2;
  }
  dc.DrawTextInRect(text, cRect(x, rect.top, rect.right, rect.bottom),
                    GetColor((style & WS_DISABLED) ? DisabledTextColor : FaceTextColor));
}

// The low two bits of the style hold the combo type: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
// CBS_DROPDOWNLIST 3. The edit part and the frame are painted for all of them, the button only
// where the type and its rectangle allow it.
void cSkin::DrawComboBox(GDI::cDC& dc, const cComboParts& parts) {
  if (dc.hdc == nullptr) return;
  dc.FillSolidRect(parts.Edit, GetColor((parts.Style & WS_DISABLED) ? FacePressedColor : WindowBackColor));
  dc.FrameRect(parts.Control, GetColor(parts.Focused ? HotColor : LineColor));
  // The simple style has no drop button.
  if ((parts.Style & 3) == CBS_SIMPLE || parts.Button.right <= parts.Button.left) return;
  cButtonState state;
  // A disabled control overrides whatever state the button was given.
  state.ButtonState = (parts.Style & WS_DISABLED) ? ButtonDisabled : parts.State;
  state.ButtonRect = parts.Button;
  state.ButtonGlyph = GlyphArrowDown;
  DrawButton(dc, 0, state, false, false);
}

}  // namespace Skin
