/*
 * Wraps GDI handles and draws lines, shapes, dotted outlines, bitmaps, pictures and text through a
 * device context. The pen, brush, font and bitmap wrappers delete their handle when destroyed,
 * while a context is deleted only if it is owned. Pens, brushes, colours and modes set for a
 * drawing call are put back before it returns; SetMapping instead leaves its change in place and
 * hands the earlier mapping to the caller. The memory context pairs a context with a bitmap, and
 * the two must be taken apart in the right order.
 */
#include "raster/gdi_win.h"

#include <algorithm>
#include <new>

#include "foundation/utf.h"
#include "raster/ellipse_walk.h"
#include "raster/glyph_outline.h"
#include "raster/text_runs_win.h"

namespace GDI {

cPen::~cPen() {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

cBrush::~cBrush() {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

cFont::~cFont() {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

// Two wrappers must not share a handle, since each deletes its own. The copy is therefore a new
// font made from the other's description, and it is left without a handle if the other has none or
// its description cannot be read.
cFont& cFont::Assign(const cFont& other) {
  // Self-assignment would otherwise delete the font before reading it.
  if (&other == this) return *this;
  if (handle) DeleteObject(handle);
  handle = nullptr;
  if (other.handle) {
    LOGFONTW description{};
    if (GetObjectW(other.handle, sizeof(LOGFONTW), &description) == sizeof(LOGFONTW))
      handle = CreateFontIndirectW(&description);
  }
  return *this;
}

cBitmap::~cBitmap() {
  if (handle) DeleteObject(handle);
}

cDC::~cDC() {
  if (hdc && ownsDC) DeleteDC(hdc);
}

void cDC::DrawLine(cPoint from, cPoint to, Painter::Color color) {
  // A pen of width 0 draws one device pixel wide whatever the mapping. If no pen can be made, the
  // line is drawn with the one already selected.
  HPEN pen = CreatePen(PS_SOLID, 0, ToColorRef(color));
  HGDIOBJ old = pen ? SelectObject(hdc, pen) : nullptr;
  MoveToEx(hdc, from.x, from.y, nullptr);
  // LineTo leaves out the end point itself.
  LineTo(hdc, to.x, to.y);
  if (pen) {
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
}

void cDC::FrameRect(const cRect& rect, Painter::Color color) {
  HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(color));
  HGDIOBJ oldPen = pen ? SelectObject(hdc, pen) : nullptr;
  // The null brush leaves the inside untouched. It is a stock object and needs no deleting.
  HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
  Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(hdc, oldBrush);
  if (pen) {
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
}

void cDC::FillSolidRect(const cRect& rect, Painter::Color color) {
  COLORREF old = SetBkColor(hdc, ToColorRef(color));
  RECT r = ToRECT(rect);
  // With no text and ETO_OPAQUE, this call just fills the rectangle with the background colour, so
  // no brush has to be created.
  ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  SetBkColor(hdc, old);
}

void cDC::FillEllipse(const cRect& rect, Painter::Color color) {
  // The outline is drawn with the pen, so it takes the same colour as the brush to make one solid
  // shape.
  HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(color));
  HBRUSH brush = CreateSolidBrush(ToColorRef(color));
  HGDIOBJ oldPen = pen ? SelectObject(hdc, pen) : nullptr;
  HGDIOBJ oldBrush = brush ? SelectObject(hdc, brush) : nullptr;
  Ellipse(hdc, rect.left, rect.top, rect.right, rect.bottom);
  if (brush) {
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
  }
  if (pen) {
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
  }
}

void cDC::Draw3dRect(const cRect& r, Painter::Color topLeft, Painter::Color bottomRight) {
  FillSolidRect(cRect(r.left, r.top, r.right, r.top + 1), topLeft);
  FillSolidRect(cRect(r.left, r.top, r.left + 1, r.bottom), topLeft);
  // Starting one pixel in leaves the bottom left corner in the topLeft colour; the right edge
  // starts one down and does the same for the top right corner.
  FillSolidRect(cRect(r.left + 1, r.bottom - 1, r.right, r.bottom), bottomRight);
  FillSolidRect(cRect(r.right - 1, r.top + 1, r.right, r.bottom), bottomRight);
}

void cDC::FillGradientRect(const cRect& r, bool vertical, Painter::Color from, Painter::Color to) {
  // The extent is taken in 64 bits because right minus left can exceed 32. An empty or inverted
  // rectangle draws nothing.
  const std::int64_t n = vertical ? std::int64_t(r.bottom) - r.top : std::int64_t(r.right) - r.left;
  if (n <= 0) return;
  auto channel = [&](int shift, std::int64_t i) {
    const std::int64_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    // The first strip is exactly from, and the last stops one step short of to: 0 to 200 over 4
    // strips gives 0, 50, 100 and 150.
    return Painter::Color((a * (n - i) + b * i) / n);
  };
  for (std::int64_t i = 0; i < n; ++i) {
    Painter::Color c = 0xFF000000u | channel(16, i) << 16 | channel(8, i) << 8 | channel(0, i);
    const std::int32_t at = std::int32_t((vertical ? r.top : r.left) + i);
    FillSolidRect(vertical ? cRect(r.left, at, r.right, at + 1) : cRect(at, r.top, at + 1, r.bottom), c);
  }
}

namespace {

// Keeps the DC in R2_NOTCOPYPEN for the life of a dotted drawing.
class cDottedScope {
 public:
  cDottedScope(HDC dc, Painter::Color a, Painter::Color b)
      : m_dc(dc), m_old(SetROP2(dc, R2_NOTCOPYPEN)), m_a(ToColorRef(a)), m_b(ToColorRef(b)) {}
  // Restoring in the destructor also covers the early returns in DrawDottedEllipse.
  ~cDottedScope() { SetROP2(m_dc, m_old); }
  void Set(std::int64_t x, std::int64_t y) {
    // The walks run in 64 bits; points that GDI coordinates cannot hold are dropped rather than
    // wrapped.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    // The colour changes every four steps of x + y: sums 0 to 3 take m_b and 4 to 7 take m_a. The
    // pattern is tied to the coordinates, not to where a shape starts, and it runs on unbroken
    // through negative sums.
    SetPixel(m_dc, int(x), int(y), ((x + y) & 4) ? m_a : m_b);
  }

 private:
  HDC m_dc;
  int m_old;
  COLORREF m_a;
  COLORREF m_b;
};

}  // namespace

void cDC::DrawDottedRect(const cRect& r, Painter::Color a, Painter::Color b) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  cDottedScope dots(hdc, a, b);
  for (std::int64_t x = r.left; x < r.right; ++x) dots.Set(x, r.top);
  // A rectangle one row high has no separate bottom edge.
  if (std::int64_t(r.top) + 1 < r.bottom)
    for (std::int64_t x = r.left; x < r.right; ++x) dots.Set(x, std::int64_t(r.bottom) - 1);
  // The sides leave out the first and last rows, whose corners are already drawn.
  for (std::int64_t y = std::int64_t(r.top) + 1; y <= std::int64_t(r.bottom) - 2; ++y) {
    dots.Set(r.left, y);
    dots.Set(std::int64_t(r.right) - 1, y);
  }
}

void cDC::DrawDottedEllipse(const cRect& r, Painter::Color a, Painter::Color b) {
  const std::int64_t W = std::int64_t(r.right) - r.left, H = std::int64_t(r.bottom) - r.top;
  if (W <= 0 || H <= 0) return;
  cDottedScope dots(hdc, a, b);
  // A box one pixel high or wide would give a radius of 0, so it is drawn as a straight run.
  if (H == 1) {
    for (std::int64_t i = 0; i < W; ++i) dots.Set(r.left + i, r.top);
    return;
  }
  if (W == 1) {
    for (std::int64_t i = 0; i < H; ++i) dots.Set(r.left, r.top + i);
    return;
  }
  // Halves are truncated: a box from 0 to 10 has its centre at 5 and a radius of 5.
  const std::int64_t cx = (std::int64_t(r.left) + r.right) / 2, cy = (std::int64_t(r.top) + r.bottom) / 2;
  Painter::WalkEllipseOutline(cx, cy, W / 2, H / 2, [&](std::int64_t x, std::int64_t y) { dots.Set(x, y); });
}

void cDC::DrawDottedLine(cPoint from, cPoint to, Painter::Color a, Painter::Color b) {
  cDottedScope dots(hdc, a, b);
  Painter::WalkBresenhamLine(from.x, from.y, to.x, to.y, [&](std::int64_t x, std::int64_t y) { dots.Set(x, y); });
}

void cDC::DrawBitmap(cPoint point, HBITMAP bitmap, const cRect& source) {
  HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return;
  // A bitmap can be selected into only one context at a time, so the caller must not have it
  // selected elsewhere.
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(hdc, point.x, point.y, source.Width(), source.Height(), memory, source.left, source.top, SRCCOPY);
  // Deselecting frees the bitmap for use in other contexts before this one goes.
  SelectObject(memory, old);
  DeleteDC(memory);
}

namespace {

BITMAPINFOHEADER PictureHeader(const Painter::cPicture& picture, LONG width) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // A negative height marks the rows as stored from the top down.
  header.biHeight = -picture.height;
  header.biPlanes = 1;
  header.biBitCount = WORD(Painter::FormatBitsPerPixel(picture.format));
  header.biCompression = BI_RGB;
  return header;
}

}  // namespace

void cDC::DrawPicture(cPoint p, const Painter::cPicture& picture, const cRect& s) {
  if (!picture.pixels) return;
  const int bits = Painter::FormatBitsPerPixel(picture.format);
  // Lower depths would need a colour table, and the header below carries none.
  if (bits != 16 && bits != 24 && bits != 32) return;
  // The row width GDI must step by is the stride in pixels.
  BITMAPINFOHEADER header = PictureHeader(picture, LONG(picture.stride / (bits / 8)));
  BITMAPINFO info{};
  info.bmiHeader = header;
  // The bits start at row s.top, whose scan line is s.top in a top-down DIB.
  SetDIBitsToDevice(hdc, p.x, p.y, DWORD(s.Width()), DWORD(s.Height()), s.left, s.top, UINT(s.top),
                    UINT(s.Height()), picture.Row(s.top), &info, DIB_RGB_COLORS);
}

void cDC::StretchPicture(const cRect& d, const Painter::cPicture& picture, const cRect& s) {
  if (!picture.pixels) return;
  BITMAPINFO info{};
  info.bmiHeader = PictureHeader(picture, picture.width);
  // StretchDIBits counts the source rectangle's y from the last row even for a
  // top-down DIB: turn the top into that count, or a part of the picture would
  // come from the mirrored rows.
  const int ySource = picture.height - s.bottom;
  // With 100 rows, source rows 10 to 30 give a ySource of 70.
  StretchDIBits(hdc, d.left, d.top, d.Width(), d.Height(), s.left, ySource, s.Width(), s.Height(), picture.pixels,
                &info, DIB_RGB_COLORS, SRCCOPY);
}

void cDC::DrawTextInRect(const char16_t* text, const cRect& rect, Painter::Color color) {
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(hdc, ToColorRef(color));
  RECT r = ToRECT(rect);
  // Vertical centring works only together with single-line layout, and DT_NOPREFIX keeps
  // ampersands as plain characters. The length of -1 means the text ends at its zero.
  TextRuns::Draw(hdc, AsWchar(text), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(hdc, oldColor);
  SetBkMode(hdc, oldMode);
}

// Measures the text first, then moves a box of that size inside b as the flags ask. Without an
// alignment flag for an axis, the measured position stands.
cRect& cDC::CalcTextRect(cRect& o, const char16_t* text, const cRect& b, UINT flags) {
  o = b;
  RECT r = ToRECT(b);
  // Only the size is wanted: Wine's DT_CALCRECT also moves the top for the
  // vertical alignments, which are applied below anyway.
  TextRuns::Draw(hdc, AsWchar(text), -1, &r, (flags & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
  o = FromRECT(r);
  const std::int32_t w = o.Width(), h = o.Height();
  if (flags & DT_CENTER) {
    // Both halves are truncated: a width of 31 in 0 to 100 gives left 50 - 15 = 35 and right 66.
    o.left = (b.left + b.right) / 2 - w / 2;
    o.right = o.left + w;
  } else if (flags & DT_RIGHT) {
    o.left = b.right - w;
    o.right = b.right;
  }
  if (flags & DT_VCENTER) {
    o.top = (b.top + b.bottom) / 2 - h / 2;
    o.bottom = o.top + h;
  } else if (flags & DT_BOTTOM) {
    o.top = b.bottom - h;
    o.bottom = b.bottom;
  }
  return o;
}

bool cDC::GetGlyphOutlines(UINT code, cGlyphMetrics& m, float sx, float sy, cGlyphOutline* outline,
                           bool glyphIndex) {
  MAT2 identity{};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  GLYPHMETRICS gm{};
  const UINT indexFlag = glyphIndex ? GGO_GLYPH_INDEX : 0;
  if (outline) {
    // The first call only asks for the buffer size, and the second fills it. A size of 0 is a
    // glyph without contours, such as a space: the outline record is left alone, but the metrics
    // below are still filled.
    DWORD size = GetGlyphOutlineW(hdc, code, GGO_NATIVE | indexFlag, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return false;
    if (size != 0) {
      std::uint8_t* buffer = new (std::nothrow) std::uint8_t[size];
      if (!buffer) return false;
      DWORD filled = GetGlyphOutlineW(hdc, code, GGO_NATIVE | indexFlag, &gm, size, buffer, &identity);
      // A failed or oversized second read frees the buffer before anything is stored in the
      // outline record.
      if (filled == GDI_ERROR || filled > size) {
        delete[] buffer;
        return false;
      }
      // From here the buffer belongs to the outline record, and it is scaled in place by the same
      // factors as the metrics.
      outline->data = buffer;
      outline->size = filled;
      // The font may be the user's: the walk checks every record against the buffer.
      Painter::ScaleGlyphOutline(buffer, filled, sx, sy);
    }
  } else {
    GetGlyphOutlineW(hdc, code, GGO_METRICS | indexFlag, &gm, 0, nullptr, &identity);
  }
  m.left = float(gm.gmptGlyphOrigin.x) * sx;
  // GDI measures the origin upwards from the baseline, while the metrics run downwards. An origin
  // of 12 with a box 15 high gives top -12 and bottom 3 at scale 1.
  m.top = float(-gm.gmptGlyphOrigin.y) * sy;
  m.right = float(gm.gmptGlyphOrigin.x + LONG(gm.gmBlackBoxX)) * sx;
  m.bottom = float(LONG(gm.gmBlackBoxY) - gm.gmptGlyphOrigin.y) * sy;
  m.advanceX = float(gm.gmCellIncX) * sx;
  m.advanceY = float(gm.gmCellIncY) * sy;
  return true;
}

// Reads the current mapping into p before applying n, so passing p back later as the new mapping
// restores it. The two must be different objects, or n would be overwritten before it is used.
void cDC::SetMapping(cMapping& p, const cMapping& n) {
  POINT point{};
  SIZE size{};
  GetWindowOrgEx(hdc, &point);
  p.windowOrgX = point.x;
  p.windowOrgY = point.y;
  GetWindowExtEx(hdc, &size);
  p.windowExtCx = size.cx;
  p.windowExtCy = size.cy;
  GetViewportOrgEx(hdc, &point);
  p.viewportOrgX = point.x;
  p.viewportOrgY = point.y;
  GetViewportExtEx(hdc, &size);
  p.viewportExtCx = size.cx;
  p.viewportExtCy = size.cy;

  // Equal origins and equal extents cancel out, so logical units are pixels and MM_TEXT will do.
  const bool identity = n.windowOrgX == n.viewportOrgX && n.windowOrgY == n.viewportOrgY &&
                        n.windowExtCx == n.viewportExtCx && n.windowExtCy == n.viewportExtCy;
  // The mode has to be set before the extents, because GDI ignores extent changes in MM_TEXT. With
  // window origin 0 and extent 1, and viewport origin 5 and extent 2, logical 10 lands on pixel
  // 25.
  SetMapMode(hdc, identity ? MM_TEXT : MM_ANISOTROPIC);
  SetViewportExtEx(hdc, n.viewportExtCx, n.viewportExtCy, nullptr);
  SetWindowExtEx(hdc, n.windowExtCx, n.windowExtCy, nullptr);
  SetWindowOrgEx(hdc, n.windowOrgX, n.windowOrgY, nullptr);
  SetViewportOrgEx(hdc, n.viewportOrgX, n.viewportOrgY, nullptr);
}

cMemoryDC::~cMemoryDC() {
  if (hdc) {
    // The bitmap must be out of the context before its wrapper deletes it. Clearing hdc afterwards
    // keeps the cDC destructor from deleting the context again.
    if (oldBitmap) SelectObject(hdc, oldBitmap);
    DeleteDC(hdc);
    hdc = nullptr;
  }
}

bool cMemoryDC::Create(HDC reference, SIZE s) {
  size = s;
  hdc = CreateCompatibleDC(reference);
  if (!hdc) return false;
  ownsDC = 1;
  HDC screen = GetDC(nullptr);
  // The screen is the model here because a new memory context holds a monochrome bitmap, and one
  // made to match it would be monochrome too.
  bitmap.handle = screen ? CreateCompatibleBitmap(screen, s.cx, s.cy) : nullptr;
  bitmapInfo = BITMAP{};
  if (bitmap.handle) GetObjectW(bitmap.handle, sizeof(BITMAP), &bitmapInfo);
  if (screen) ReleaseDC(nullptr, screen);
  if (bitmap.handle) {
    // The replaced bitmap is kept so that the destructor can put it back.
    oldBitmap = SelectObject(hdc, bitmap.handle);
    return true;
  }
  // Without a bitmap the context is useless, so it is dropped and hdc is null again after a
  // failure.
  DeleteDC(hdc);
  hdc = nullptr;
  return false;
}

// Copies pixels one to one over the target's size, without scaling. Neither bitmap may be selected
// into another context during the call.
void CopyBitmap(HBITMAP target, HBITMAP source) {
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  HDC to = CreateCompatibleDC(screen);
  HDC from = CreateCompatibleDC(screen);
  if (to && from) {
    HGDIOBJ oldTo = SelectObject(to, target);
    HGDIOBJ oldFrom = SelectObject(from, source);
    BITMAP info{};
    GetObjectW(target, sizeof(BITMAP), &info);
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    SelectObject(to, oldTo);
    SelectObject(from, oldFrom);
  }
  // One context may exist without the other, so each is checked by itself.
  if (to) DeleteDC(to);
  if (from) DeleteDC(from);
  ReleaseDC(nullptr, screen);
}

}  // namespace GDI
