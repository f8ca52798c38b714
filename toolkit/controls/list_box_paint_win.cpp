// The list box's painting: the visible rows into a picture, each item's cell, image
// or thumbnail and texts, then the insert mark, rubber band and focus frame.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "raster/text_runs_win.h"

namespace Window {

namespace {

// Edges that only touch count as overlapping, so a rubber band of zero width or height still
// catches the items it lies on.
bool Overlaps(const cRect& a, const cRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsEmptyRect(const cRect& r) { return r.right <= r.left || r.bottom <= r.top; }

cRect Offset(const cRect& r, cPoint by) {
  return cRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

// The index goes straight into the default table when there is no skin, so it must be one of that
// table's slots.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

// The picture fitted into r keeping its aspect ratio, centred; both sides at least 1.
cRect FitPicture(const cRect& r, std::int64_t width, std::int64_t height) {
  // Width and height must be above 0, since one of them becomes a divisor; the callers check this
  // with usable first.
  const std::int64_t rw = r.Width64(), rh = r.Height64();
  std::int64_t w = rw, h = rh;
  // Compares the two aspect ratios by cross-multiplying, without fractions. A 200 x 100 picture in
  // a 100 x 100 rectangle gives 10000 < 20000, so the width is kept, the height becomes 50 and the
  // picture starts 25 pixels down.
  if (height * rw < width * rh) {
    h = std::max<std::int64_t>(1, height * rw / width);
  } else {
    w = std::max<std::int64_t>(1, width * rh / height);
  }
  const std::int64_t left = r.left + (rw - w) / 2, top = r.top + (rh - h) / 2;
  return cRect(std::int32_t(left), std::int32_t(top), std::int32_t(left + w), std::int32_t(top + h));
}

// The length -1 means the text must end in 0. The drawing gets a local RECT, so the caller's
// rectangle is not altered.
void DrawText16(HDC dc, const char16_t* text, const cRect& rect, UINT format) {
  RECT r = GDI::ToRECT(rect);
  TextRuns::Draw(dc, reinterpret_cast<LPCWSTR>(text), -1, &r, format);
}

// The caption's lines as the list lays them out in the DC's font, and the line height.
Window::cCaptionLines LayOutCaption(HDC dc, const Container::cWideString& text, std::int32_t width, std::int32_t lines,
                                    std::int32_t& lineHeight) {
  // Zeroed first, so that a failed query still leaves a line height of 1 through the max below.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  lineHeight = std::max<std::int32_t>(1, metrics.tmHeight);
  // Widths depend on the font selected in the DC, so the font that will draw the caption must be
  // selected before this call.
  return Window::CaptionLines(text.View(), width, lines, [dc](std::u16string_view part) {
    // A part is a view into the middle of the text with no 0 at its end, hence the explicit
    // length. DT_NOPREFIX matches the drawing calls, so "&" is measured as the character that is
    // drawn.
    return std::int32_t(TextRuns::Width(dc, reinterpret_cast<LPCWSTR>(part.data()), int(part.size()), DT_NOPREFIX));
  });
}

}  // namespace


// --- painting ---

bool cListBox::OnPaint() {
  // Everything is drawn into an off-screen picture whose origin is the view's top left corner, and
  // only the invalid part is copied to the window at the end, which avoids flicker. Three
  // coordinate systems meet here: window, picture (less view.left and view.top) and content
  // (picture plus m_paintOrigin).
  GDI::cPaintDC paint(this);
  if (!paint.hdc) return true;
  const cRect view = GetViewRect();
  cRect clip = Offset(GDI::FromRECT(paint.GetPaintStruct().rcPaint), cPoint{-view.left, -view.top});
  // The invalid area may reach beyond the view, where this picture has no pixels.
  RectIntersectInPlace(clip, cRect(0, 0, view.Width(), view.Height()));
  if (IsEmptyRect(clip)) return true;
  // A lent back buffer: a new DIB section for every paint is a round trip to the system.
  const GDI::cScratchPictureDC scratch(SIZE{view.Width(), view.Height()});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& dc = *scratch.Get();
  const std::uint32_t style = GetStyle();
  const cRect whole(0, 0, view.Width(), view.Height());
  cWindow* parent = GetParentObject();
  bool painted = false;
  if (parentPaintsBackground && parent) {
    painted = parent->DrawChildBackground(&dc, this);
    if (painted) {
      // GDI may hold drawing calls back in a batch; the flush gets the parent's output into the
      // bitmap before its pixels are changed directly.
      GdiFlush();
      dc.picture.SetOpaque();
    }
  }
  if (!painted && m_skin) m_skin->DrawListBackground(dc, whole, style, 0, GetFocus() == m_handle);

  // Up to RestoreDC, GDI calls on this DC take content coordinates, as the item rectangles are
  // given. Drawing straight into dc.picture bypasses that, so such code has to take m_paintOrigin
  // off itself.
  PrepareDC(&dc, true);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  // The font set on the window wins; the skin's font is the fallback.
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ oldFont = font ? SelectObject(dc.hdc, font) : nullptr;
  SetBkMode(dc.hdc, TRANSPARENT);
  SetTextColor(dc.hdc, GDI::ToColorRef(SkinColor(m_skin, Skin::WindowTextColor)));
  SetStretchBltMode(dc.hdc, HALFTONE);

  // Content to picture pixels: the list shows its content 1:1 from the shown position.
  const cRect visible = GetVisibleLogicalRect();
  // Must be set before the first item is drawn, because DrawItem and DrawItemImage read it.
  m_paintOrigin = cPoint{visible.left, visible.top};
  // With the list scrolled down to 300, a clip from 20 to 60 covers the content from 320 to 360.
  const cRect contentClip = Offset(clip, m_paintOrigin);
  const cListGeometry g = GetGeometry();
  const std::int32_t columns = ListColumnCount(g);
  std::int64_t first = 0, last = GetItemCount();
  ListRowRange(g, columns, GetItemCount(), contentClip.top, contentClip.bottom, first, last);
  cWindow* owner = m_notifyTarget ? m_notifyTarget : parent;
  for (std::int64_t i = first; i < last; ++i) {
    const cItemRects rects = ListItemRects(g, i, columns);
    const cRect& cell = rects.cell;
    // ListRowRange narrows by rows only; this also drops cells to the left or right of the clip.
    if (cell.right <= contentClip.left || contentClip.right <= cell.left || cell.bottom <= contentClip.top ||
        contentClip.bottom <= cell.top) {
      continue;
    }
    // An owner-drawn item is left wholly to the owner, but without an owner window the list draws
    // it itself.
    if ((style & kOwnerDraw) && owner && owner->GetHandle()) {
      cDrawNotify record;
      record.window = m_handle;
      record.id = std::uintptr_t(std::intptr_t(GetDlgCtrlID(m_handle)));
      record.code = kNotifyOwnerDraw;
      record.index = i;
      record.dc = &dc;
      record.paint = &paint.GetPaintStruct();
      record.item = m_items[std::size_t(i)];
      record.rects = rects;
      // SendMessageW returns only after the owner has handled the record. The record is a local
      // and its pointers serve this paint, so the owner must not keep them.
      SendMessageW(owner->GetHandle(), WM_NOTIFY, WPARAM(record.id), reinterpret_cast<LPARAM>(&record));
    } else {
      DrawItem(dc, i, m_items[std::size_t(i)], rects);
    }
  }
  if (m_skin && m_drag.active) {
    GdiFlush();
    if (m_drag.value == kDragItems && GetItemCount() > 0) {
      // A drop target outside the items stands for the end of the list. The last item's cell then
      // carries the mark, and the flag passed with it tells this case from a drop at that item.
      // The item count is checked first, as an empty list has no such cell.
      const std::int64_t target = IsValid(m_dropTarget) ? m_dropTarget : GetItemCount() - 1;
      m_skin->DrawListInsertMark(dc, ListItemRects(g, target, columns).cell, !IsValid(m_dropTarget),
                                 (style & kHorizontalInsertMark) ? 1 : 0, g.mode == kListReport);
    } else if (m_drag.value == kDragBand) {
      // The drag may run in any direction, so the corners are sorted. The 1 added makes the far
      // corner part of the band: from (5, 5) to (5, 5) it is one pixel, not nothing.
      cRect band(std::min(m_drag.start.x, m_drag.current.x), std::min(m_drag.start.y, m_drag.current.y),
                 std::max(m_drag.start.x, m_drag.current.x) + 1, std::max(m_drag.start.y, m_drag.current.y) + 1);
      m_skin->DrawListRubberBand(dc, band);
    }
  }
  RestoreDC(&dc);
  // The DC is only lent, so the font must be out of it before it goes back.
  if (oldFont) SelectObject(dc.hdc, oldFont);
  // RestoreDC has run, so these rectangles are in picture coordinates: whole already is, while an
  // item's cell needs the paint origin taken off.
  if (m_skin && !focusOnItem) {
    m_skin->DrawListFocus(dc, whole, style, std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE)),
                          GetFocus() == m_handle);
  } else if (m_skin && IsValid(m_current)) {
    const cRect cell = Offset(ListItemRects(g, m_current, columns).cell, cPoint{-m_paintOrigin.x, -m_paintOrigin.y});
    m_skin->DrawListFocus(dc, cell, style, std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE)),
                          GetFocus() == m_handle);
  }
  GdiFlush();
  // The source is in picture coordinates and the target in window coordinates: with view.left 2
  // and clip.left 10 the copy goes to x 12.
  BitBlt(paint.hdc, view.left + clip.left, view.top + clip.top, clip.Width(), clip.Height(), dc.hdc, clip.left,
         clip.top, SRCCOPY);
  return true;
}

void cListBox::DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) {
  if (!item) return;
  const std::uint32_t style = GetStyle();
  // Images are asked for only when an item is about to be drawn. This comes before the index is
  // used, so a handler that fills it in is served in the same paint; while it stays -1, each paint
  // asks again.
  if (((pictureList || largeImageList) && item->imageIndex == -1) ||
      (!item->picture && thumbnailList && item->thumbnailIndex == -1)) {
    Notify(kNotifyNeedImage, index);
  }
  // A local copy, because the rubber band below only previews the selection and must not change
  // the item's state.
  bool selected = (item->state & kSelected) != 0;
  if (m_drag.active && m_drag.value == kDragBand) {
    const cRect band(std::min(m_drag.start.x, m_drag.current.x), std::min(m_drag.start.y, m_drag.current.y),
                     std::max(m_drag.start.x, m_drag.current.x), std::max(m_drag.start.y, m_drag.current.y));
    // With Ctrl held the band inverts, so a selected item under it shows as unselected; without
    // Ctrl everything it touches shows as selected. It tests the image area, the same rectangle
    // that ListItemFromPoint uses.
    if (Overlaps(rects.imageArea, band)) selected = IsKeyDown(VK_CONTROL) ? !selected : true;
  }
  // Other items get no cell of their own and let the list's background show.
  if (m_skin && (selected || index == m_hot || index == m_current)) {
    // The canvas writes to the pixels directly, so pending GDI output has to land first or it
    // could end up on top.
    GdiFlush();
    Painter::cCanvas canvas(dc.picture);
    m_skin->DrawListItem(canvas, Offset(rects.cell, cPoint{-m_paintOrigin.x, -m_paintOrigin.y}), selected,
                         index == m_current);
  }
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);
  DrawItemText(dc, index, item, rects, selected);
  SetBkMode(dc.hdc, oldMode);
  // Drawn last because the box shares the image's top left corner and would be covered by it.
  if (m_skin && (style & kCheckBoxes)) {
    GdiFlush();
    Painter::cCanvas canvas(dc.picture);
    cRect check = Offset(rects.check, cPoint{-m_paintOrigin.x, -m_paintOrigin.y});
    m_skin->DrawCheckBox(canvas, check, 0, (item->state & kChecked) != 0);
  }
}

void cListBox::DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects,
                            bool selected) {
  // Glyph images are drawn as text too and take this colour, so it has to be set before
  // DrawItemImage is called.
  const COLORREF oldColor = SetTextColor(
      dc.hdc, GDI::ToColorRef(SkinColor(m_skin, selected ? Skin::SelectedTextColor : Skin::WindowTextColor)));
  const Container::cWideString& text = GetItemText(index);
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  if (mode == kListThumbnails || mode == kListIcons) {
    DrawItemImage(dc, index, item, rects.image);
    if (!text.IsEmpty() && m_textLines > 1) {
      // A name breaks between its parts, not inside a word ("stripes_h_q100.jp" / "g").
      std::int32_t lineHeight = 1;
      const Window::cCaptionLines lines = LayOutCaption(dc.hdc, text, rects.text.Width(), m_textLines, lineHeight);
      for (std::size_t k = 0; k < lines.lines.size(); ++k) {
        const std::int32_t top = rects.text.top + std::int32_t(k) * lineHeight;
        // Lines that start below the text rectangle are dropped and the last one is cut to it.
        // From 100 to 130 with a line height of 16, lines start at 100 and 116, the second ends at
        // 130, and a third at 132 is not drawn.
        if (top >= rects.text.bottom) break;
        const cRect line(rects.text.left, top, rects.text.right, std::min(rects.text.bottom, top + lineHeight));
        DrawText16(dc.hdc, lines.lines[k].c_str(), line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    } else if (!text.IsEmpty()) {
      DrawText16(dc.hdc, text.c_str(), rects.text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  } else if (mode == kListList) {
    // An index of -1 or past the end of the image list leaves the image out; the text is still
    // drawn.
    if (smallImageList && item->imageIndex >= 0 && item->imageIndex < ImageList_GetImageCount(smallImageList)) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(smallImageList, &cx, &cy);
      const cRect& r = rects.image;
      // Centred by the list's actual icon size, which need not equal the rectangle's.
      ImageList_Draw(smallImageList, int(item->imageIndex), dc.hdc, r.left + (r.Width() - cx) / 2,
                     r.top + (r.Height() - cy) / 2, ILD_TRANSPARENT | ((item->state & kDimmed) ? ILD_BLEND25 : 0));
    }
    DrawText16(dc.hdc, text.c_str(), rects.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  } else {
    DrawItemImage(dc, index, item, rects.image);
    const std::int32_t columns = GetHeaderColumnCount();
    // With no header or a single column the text gets the item's whole text rectangle instead of a
    // column's.
    if (columns >= 2) {
      for (std::int32_t c = 0; c < columns; ++c) {
        const cRect column = m_header->GetColumnRect(c);
        // The first column starts after the item's image, the others 2 pixels inside their own
        // edges. A later column 4 pixels wide or less has no room left and is skipped below.
        const cRect r(c == 0 ? rects.text.left : column.left + 2, rects.text.top, column.right - 2, rects.text.bottom);
        // The item's own text fills column 0 and columnTexts starts at column 1, so column 2 reads
        // entry 1. A missing or null entry leaves the column blank.
        const char16_t* columnText = nullptr;
        if (c == 0) columnText = text.c_str();
        else if (std::size_t(c - 1) < item->columnTexts.size() && item->columnTexts[std::size_t(c - 1)])
          columnText = item->columnTexts[std::size_t(c - 1)]->c_str();
        if (IsEmptyRect(r) || !columnText) continue;
        const std::int32_t alignment = m_header->GetColumnAlignment(c) & 3;
        // Of the four values the mask lets through, 1 is centred, 2 is right, and 0 and 3 are
        // left.
        const UINT align = alignment == 1 ? DT_CENTER : (alignment == 2 ? DT_RIGHT : DT_LEFT);
        DrawText16(dc.hdc, columnText, r, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    } else {
      DrawText16(dc.hdc, text.c_str(), rects.text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  SetTextColor(dc.hdc, oldColor);
}

// Tries the image sources in a fixed order and returns at the one that applies. GDI calls use r as
// it is, in content coordinates, while drawing into dc.picture shifts it by toDevice.
void cListBox::DrawItemImage(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cRect& r) {
  if (!item) return;
  const std::int32_t mode = std::int32_t(GetStyle() & kViewMask);
  const cPoint toDevice{-m_paintOrigin.x, -m_paintOrigin.y};
  // Tints a copy, since the source may be shared by other items. The result can point at copy, so
  // the caller declares it and keeps it alive until the drawing is done. If copying fails, the
  // untinted source is used.
  auto tinted = [&](const Painter::cPicture* source, Painter::cPicture& copy) -> const Painter::cPicture* {
    if (!tintImages || !source) return source;
    if (!copy.CreateCopy(*source)) return source;
    Skin::TintPicture(copy, SkinColor(m_skin, (item->state & kSelected) ? Skin::SelectedTextColor : Skin::WindowTextColor));
    return &copy;
  };
  auto drawImageList = [&](_IMAGELIST* list) {
    if (!list || item->imageIndex < 0 || item->imageIndex >= ImageList_GetImageCount(list)) return;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    ImageList_Draw(list, int(item->imageIndex), dc.hdc, r.left + (r.Width() - cx) / 2, r.top + (r.Height() - cy) / 2,
                   ILD_TRANSPARENT | ((item->state & kDimmed) ? ILD_BLEND25 : 0));
  };
  // An index outside the list, such as -1 for no image, gives null, as does a missing list.
  auto pictureAt = [](std::vector<Painter::cPicture*>* list, std::int64_t i) -> Painter::cPicture* {
    return list && i >= 0 && i < std::int64_t(list->size()) ? (*list)[std::size_t(i)] : nullptr;
  };
  auto usable = [](const Painter::cPicture* p) { return p && p->pixels && p->width > 0 && p->height > 0; };

  // 1. The item's own icon.
  if (item->icon) {
    // DrawIcon takes no size, so the icon is placed at the corner of r and not fitted into it.
    DrawIcon(dc.hdc, r.left, r.top, item->icon);
    return;
  }
  // 2. A glyph: the UI text of the image index.
  if ((item->state & kGlyph) && mode != kListReport) {
    // Here imageIndex names a UI text, not a place in an image list.
    DrawText16(dc.hdc, GetUITextOrEmpty(std::int32_t(item->imageIndex)), r,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return;
  }
  GdiFlush();
  // 3. Report view.
  if (mode == kListReport) {
    // The image list serves only when there is neither a picture list nor an icon set; an icon
    // missing from the set falls back to the picture list, not to it.
    if (!pictureList && !iconSet) {
      drawImageList(smallImageList);
      return;
    }
    const Painter::cPicture* source = nullptr;
    if (iconSet) {
      if (cIconInfo* info = iconSet->Find(item->textId)) source = info->FindNearestSize(LineHeight(), LineHeight());
    }
    if (!source) source = pictureAt(pictureList, item->imageIndex);
    if (!usable(source)) return;
    Painter::cPicture copy;
    source = tinted(source, copy);
    Painter::cCanvas canvas(dc.picture);
    // Stretched over the whole of r without FitPicture; r is a square of the report image size, so
    // a picture that is not square is distorted to it.
    canvas.DrawPictureScaled(Offset(r, toDevice), *source, cRect(0, 0, source->width, source->height), true);
    return;
  }
  // 4. Thumbnails with a picture.
  if (mode == kListThumbnails && (item->state & kHasPicture)) {
    const Painter::cPicture* source = item->picture;
    if (!source && thumbnailList) source = pictureAt(thumbnailList, item->thumbnailIndex);
    // The owner is asked only when there is no thumbnail list and the index is still -1. Its
    // answer is used as a picture pointer during this call and is not stored here, so it must stay
    // valid until the drawing is done.
    if (!source && !thumbnailList && item->thumbnailIndex == -1) {
      source = reinterpret_cast<const Painter::cPicture*>(Notify(kNotifyNeedPicture, index));
      // The handler may have used GDI itself, so the batch is flushed again before pixels are
      // written.
      GdiFlush();
    }
    // Without a usable thumbnail the code runs on to the icon set, picture list and image lists
    // below.
    if (usable(source)) {
      const cRect fitted = Offset(FitPicture(r, source->width, source->height), toDevice);
      dc.picture.StretchFrom(fitted, *source, cRect(0, 0, source->width, source->height), 1);
      return;
    }
  }
  // 5. Grids: the icon set or the picture list.
  const Painter::cPicture* source = nullptr;
  if (iconSet) {
    if (cIconInfo* info = iconSet->Find(item->textId)) source = info->GetPictureForSize(m_imageSize.x, m_imageSize.y);
  }
  if (!source) source = pictureAt(pictureList, item->imageIndex);
  if (usable(source)) {
    Painter::cPicture copy;
    source = tinted(source, copy);
    // FitPicture works on content coordinates; the shift to picture pixels comes afterwards and
    // leaves the size alone.
    const cRect fitted = Offset(FitPicture(r, source->width, source->height), toDevice);
    const cRect all(0, 0, source->width, source->height);
    if (source->format & 0x10000) {
      Painter::cCanvas canvas(dc.picture);
      canvas.DrawPictureScaled(fitted, *source, all, true);
    } else {
      dc.picture.StretchFrom(fitted, *source, all, 1);
    }
    return;
  }
  // 6. The image lists.
  if (largeImageList && item->imageIndex >= 0 && item->imageIndex < ImageList_GetImageCount(largeImageList)) {
    // Images less than 32 high use the small icons. The index was checked against the large list
    // only, so drawImageList checks it again for the list it is given.
    if (m_imageSize.y < 32) drawImageList(smallImageList);
    else drawImageList(largeImageList);
  }
}

}  // namespace Window
