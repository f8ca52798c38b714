// The skin's statics, links, pictures and group boxes (slots 27 to 32).
#include <windows.h>
#undef DrawText

#include "raster/canvas.h"
#include "raster/stroke.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_statics_win.h"
#include "raster/text_runs_win.h"

namespace Skin {

using Painter::Color;

namespace {

// Gives the picture behind a picture DC, or null for a plain DC and for an empty picture. The
// methods that paint through a canvas return without drawing when they get null.
Painter::cPicture* PictureOf(GDI::cDC& dc) {
  auto* pictureDC = dynamic_cast<GDI::cPictureDC*>(&dc);
  if (pictureDC == nullptr || pictureDC->picture.IsEmpty()) return nullptr;
  return &pictureDC->picture;
}

// Both character types are 16 bits wide on Windows, so the pointer is only reinterpreted; the text
// stays owned by the caller.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

// The result tells whether the type belongs here, not whether anything was painted: SS_BITMAP
// returns true even with neither picture nor bitmap, or when a working picture can't be created.
bool DrawStaticArt(const cSkin& skin, GDI::cDC& dc, const cRect& rect, std::uint32_t type, HBITMAP bitmap,
                   const Painter::cPicture* picture) {
  switch (type) {
    case SS_BITMAP: {
      const cPoint corner{rect.left, rect.top};
      // A usable picture takes precedence over the bitmap, which is the fallback for a null or
      // empty one.
      if (picture != nullptr && !picture->IsEmpty()) {
        Painter::cPicture back, tinted;
        if (!back.Create32(picture->width, picture->height) || !tinted.CreateCopy(*picture)) return true;
        // The caller's picture is const, so the tint goes into a copy. That copy is blended over a
        // face-coloured picture of the same size, and the combined result is what reaches the DC.
        back.Fill(skin.GetColor(FaceColor));
        TintPicture(tinted, skin.GetColor(FaceTextColor));
        back.BlendRect(cPoint{0, 0}, tinted, cRect(0, 0, tinted.width, tinted.height));
        GdiFlush();
        dc.DrawPicture(corner, back, cRect(0, 0, back.width, back.height));
      } else if (bitmap != nullptr) {
        dc.DrawBitmap(corner, bitmap, cRect(0, 0, rect.Width(), rect.Height()));
      }
      break;
    }
    case SS_ETCHEDHORZ:
      // Only the top pixel row of the rectangle is used, whatever its height; the vertical type
      // uses the left column in the same way.
      dc.Draw3dRect(cRect(rect.left, rect.top, rect.right, rect.top + 1), skin.GetColor(LineColor),
                    skin.GetColor(FaceShadeColor));
      break;
    case SS_ETCHEDVERT:
      dc.Draw3dRect(cRect(rect.left, rect.top, rect.left + 1, rect.bottom), skin.GetColor(LineColor),
                    skin.GetColor(FaceShadeColor));
      break;
    case SS_ETCHEDFRAME:
      // Two nested frames with the colours swapped give the groove: the inner one lies one pixel
      // further in on every side.
      dc.Draw3dRect(rect, skin.GetColor(LineColor), skin.GetColor(FaceShadeColor));
      dc.Draw3dRect(cRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1),
                    skin.GetColor(FaceShadeColor), skin.GetColor(LineColor));
      break;
    default:
      return false;
  }
  return true;
}

void cSkin::DrawStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool,
                       const char16_t* text, std::uint32_t format, HFONT font, HBITMAP bitmap,
                       const Painter::cPicture* picture, bool transparent) {
  if (dc.hdc == nullptr) return;
  const Container::cWideString copy(text ? text : u"");
  // The low five bits hold the static's type and the rest are other style flags: 0x50000002
  // (child, visible, right-aligned) gives 2, SS_RIGHT.
  const std::uint32_t type = style & 0x1F;
  // Statics paint into a zeroed picture: a simple static or an etched line or frame
  // that left its background alone would show black around its lines.
  if (!transparent && (type == SS_SIMPLE || (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME)))
    dc.FillSolidRect(rect, GetColor(FaceColor));
  switch (type) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE: {
      // The caller's font wins over the skin's normal font. With neither, nothing is selected and
      // the DC's current font is used.
      HFONT chosen = font ? font : GetFont(FontNormal);
      HGDIOBJ oldFont = chosen ? SelectObject(dc.hdc, chosen) : nullptr;
      // SS_SIMPLE was already filled above, so it is left out here.
      if (!transparent && type != SS_SIMPLE) dc.FillSolidRect(rect, GetColor(FaceColor));
      SetTextColor(dc.hdc, GDI::ToColorRef(GetColor(enabled ? FaceTextColor : DisabledTextColor)));
      const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
      RECT box = GDI::ToRECT(rect);
      TextRuns::Draw(dc.hdc, Wide(copy.c_str()), -1, &box, format);
      // Background mode and font are put back for the caller; the text colour stays as set here.
      SetBkMode(dc.hdc, oldMode);
      if (oldFont) SelectObject(dc.hdc, oldFont);
      break;
    }
    default:
      // The result is not needed: a type that DrawStaticArt doesn't know simply adds nothing.
      DrawStaticArt(*this, dc, rect, type, bitmap, picture);
      break;
  }
}

void cSkin::DrawLabelStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool focused,
                            const char16_t* text, std::uint32_t format, HFONT font, HBITMAP bitmap,
                            const Painter::cPicture* picture) {
  const Container::cWideString copy(text ? text : u"");
  // Forwards with transparent set to false, so the background is filled for text and etched types.
  DrawStatic(dc, rect, style, enabled, focused, copy.c_str(), format, font, bitmap, picture, false);
}

void cSkin::DrawLinkStatic(GDI::cDC& dc, const cRect& rect, std::uint32_t style, bool enabled, bool focused,
                           const char16_t* text, std::uint32_t format) {
  // Links exist only as text: SS_LEFT, SS_CENTER and SS_RIGHT are 0 to 2, and any higher type
  // draws nothing.
  if ((style & 0x1F) > SS_RIGHT || dc.hdc == nullptr) return;
  const Container::cWideString copy(text ? text : u"");
  dc.FillSolidRect(rect, GetColor(FaceColor));
  // The skin keeps no underlined font, so one is made for each call from the base description and
  // deleted at the end. If that fails, the text is left out but the background and focus frame
  // still appear.
  LOGFONTW underlined = BaseLogFont;
  underlined.lfUnderline = 1;
  HFONT font = CreateFontIndirectW(&underlined);
  if (font != nullptr) {
    HGDIOBJ oldFont = SelectObject(dc.hdc, font);
    SetTextColor(dc.hdc, GDI::ToColorRef(GetColor(enabled ? LinkTextColor : DisabledTextColor)));
    const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
    cRect measured;
    // Measured with the underlined font already selected, so that the box matches the text drawn
    // into it.
    dc.CalcTextRect(measured, copy.c_str(), rect, format);
    RECT box = GDI::ToRECT(measured);
    TextRuns::Draw(dc.hdc, Wide(copy.c_str()), -1, &box, format);
    SetBkMode(dc.hdc, oldMode);
    SelectObject(dc.hdc, oldFont);
  }
  if (focused) {
    HPEN pen = CreatePen(PS_SOLID, 1, GDI::ToColorRef(GetColor(HotColor)));
    HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
    // RoundRect also fills its inside with the current brush; the null brush keeps the text
    // beneath visible.
    HGDIOBJ oldBrush = SelectObject(dc.hdc, GetStockObject(NULL_BRUSH));
    RoundRect(dc.hdc, rect.left, rect.top, rect.right, rect.bottom, 3, 3);
    // A GDI object must not be deleted while it is selected into a DC, so the old brush and pen
    // return first.
    SelectObject(dc.hdc, oldBrush);
    SelectObject(dc.hdc, oldPen);
    DeleteObject(pen);
  }
  if (font != nullptr) DeleteObject(font);
}

void cSkin::DrawPictureStatic(GDI::cDC& dc, const cRect&, const Painter::cPicture* picture, bool transparent,
                              Color tint) {
  Painter::cPicture* target = PictureOf(dc);
  if (target == nullptr) return;
  // GDI batches calls, so those still queued are completed before the canvas works on the picture.
  GdiFlush();
  Painter::cCanvas canvas(*target);
  // Done before the picture is checked, so a missing picture still leaves a plain background.
  if (!transparent) canvas.Clear(GetColor(FacePressedColor));
  if (picture == nullptr || picture->IsEmpty()) return;
  cPoint at{0, 0};
  // A nonzero tint only switches tinting on; the colour itself is the skin's window text colour.
  if (tint) {
    Painter::cPicture tinted;
    if (!tinted.CreateCopy(*picture)) return;
    TintPicture(tinted, GetColor(WindowTextColor));
    cRect source(0, 0, tinted.width, tinted.height);
    canvas.DrawPictureWithOpacity(at, tinted, source, 255);
  } else {
    cRect source(0, 0, picture->width, picture->height);
    canvas.DrawPictureWithOpacity(at, *picture, source, 255);
  }
}

void cSkin::DrawResizedPictureStatic(GDI::cDC& dc, const cRect& rect, const Painter::cPicture* picture,
                                     bool checkerboard) {
  Painter::cPicture* target = PictureOf(dc);
  if (target == nullptr) return;
  GdiFlush();
  Painter::cCanvas canvas(*target);
  if (checkerboard) {
    cRect area;
    // The checkerboard is limited to the part of the rectangle that lies inside the target.
    RectIntersect(rect, area, target->rect);
    if (!RectIsEmpty(area))
      target->FillChecker(area, 4, 4, GetColor(CheckerColor1), GetColor(CheckerColor2));
  }
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  if (picture == nullptr || picture->IsEmpty()) return;
  const cRect whole(0, 0, picture->width, picture->height);
  // A picture that already has the rectangle's size is blended pixel for pixel; any other size
  // goes through scaling.
  if (rect.Width() == picture->width && rect.Height() == picture->height) {
    canvas.Blend(cPoint{rect.left, rect.top}, *picture, whole, 0, 255);
  } else {
    canvas.BlendScaledNormal(rect, *picture, whole, 2, 255);
  }
}

void cSkin::DrawGroupBox(GDI::cDC& dc, const cRect& rect, std::int32_t, const char16_t* text) {
  Painter::cPicture* target = PictureOf(dc);
  // Both are needed: the frame is drawn by the canvas on the picture, the caption by GDI on the
  // DC.
  if (target == nullptr || dc.hdc == nullptr) return;
  GdiFlush();
  Painter::cCanvas canvas(*target);
  canvas.Clear(GetColor(FaceColor));
  // The frame starts half a text line down so that its top edge runs behind the caption: a
  // FontHeight of 16 puts it 8 pixels below the rectangle's top.
  cRect frame(rect.left, rect.top + FontHeight / 2, rect.right, rect.bottom);
  Painter::cStrokeStyle line;
  line.color = GetColor(LineColor);
  line.width = 1.0f;
  canvas.FillRoundRect(frame, 5, nullptr, &line);
  if (text == nullptr || text[0] == 0) return;
  RECT measured = {rect.left + 10, rect.top + 1, rect.right, rect.bottom};
  // DT_CALCRECT only measures and stores the extent in the box. No font is selected here, so
  // measuring and drawing both use the one already in the DC.
  TextRuns::Draw(dc.hdc, Wide(text), -1, &measured, DT_CALCRECT);
  // Interrupts the frame's top line behind the caption, with two pixels to spare on the left and
  // right.
  dc.FillSolidRect(cRect(rect.left + 8, rect.top, measured.right + 2, measured.bottom), GetColor(FaceColor));
  SetTextColor(dc.hdc, GDI::ToColorRef(GetColor(FaceTextColor)));
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
  TextRuns::Draw(dc.hdc, Wide(text), -1, &measured, 0);
  SetBkMode(dc.hdc, oldMode);
}

}  // namespace Skin
