#pragma once
// Owning wrappers around GDI handles and a device context with the drawing helpers
// the window toolkit, the skin and the views use. Win32 only: include it from
// *_win.cpp files alone. Colours are Painter::Color 0xAARRGGBB; each call into GDI
// swaps red and blue and drops alpha. Every helper selects what it creates, restores
// the previous object and deletes its temporaries before it returns; apart from
// GetGlyphOutlines and cMemoryDC::Create they report nothing.
#include <windows.h>

#include <cstdint>

#include "foundation/rect.h"
#include "raster/color.h"
#include "raster/gdi_mapping.h"
#include "raster/glyph_metrics.h"
#include "raster/picture.h"

namespace GDI {

inline COLORREF ToColorRef(Painter::Color c) {
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}
inline RECT ToRECT(const cRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline cRect FromRECT(const RECT& r) { return cRect(r.left, r.top, r.right, r.bottom); }

// A GDI object handle; the base releases nothing.
class cGdiObject {
 public:
  cGdiObject() = default;
  explicit cGdiObject(HGDIOBJ h) : handle(h) {}
  cGdiObject(const cGdiObject&) = delete;
  cGdiObject& operator=(const cGdiObject&) = delete;
  virtual ~cGdiObject() = default;

  HGDIOBJ handle = nullptr;
};

// Owning kinds: the destructor deletes the handle when there is one.
class cPen : public cGdiObject {
 public:
  using cGdiObject::cGdiObject;
  ~cPen() override;
};

class cBrush : public cGdiObject {
 public:
  using cGdiObject::cGdiObject;
  ~cBrush() override;
};

class cFont : public cGdiObject {
 public:
  using cGdiObject::cGdiObject;
  ~cFont() override;
  // Deletes the own font, then makes a separate font of the other's description
  // (none when the other has none).
  cFont& Assign(const cFont& other);
  HFONT Get() const { return static_cast<HFONT>(handle); }
};

class cBitmap : public cGdiObject {
 public:
  using cGdiObject::cGdiObject;
  ~cBitmap() override;
  HBITMAP Get() const { return static_cast<HBITMAP>(handle); }
};

class cDC {
 public:
  cDC() = default;
  cDC(HDC dc, bool owns) : hdc(dc), ownsDC(owns) {}
  cDC(const cDC&) = delete;
  cDC& operator=(const cDC&) = delete;
  // Deletes the DC only when it owns it.
  virtual ~cDC();

  // The end point is not drawn.
  void DrawLine(cPoint from, cPoint to, Painter::Color color);
  void FrameRect(const cRect& rect, Painter::Color color);
  void FillSolidRect(const cRect& rect, Painter::Color color);
  void FillEllipse(const cRect& rect, Painter::Color color);
  void Draw3dRect(const cRect& rect, Painter::Color topLeft, Painter::Color bottomRight);
  // One-pixel bands, rows when vertical; band i of n is (from * (n - i) + to * i) / n.
  void FillGradientRect(const cRect& rect, bool vertical, Painter::Color from, Painter::Color to);
  // Single pixels in colour a where bit 2 of x + y is set, else b: runs of 4 fixed to
  // the DC's coordinates. The DC's raster mode is R2_NOTCOPYPEN for the call.
  void DrawDottedRect(const cRect& rect, Painter::Color a, Painter::Color b);
  void DrawDottedEllipse(const cRect& rect, Painter::Color a, Painter::Color b);
  // From `from` to `to` inclusive.
  void DrawDottedLine(cPoint from, cPoint to, Painter::Color a, Painter::Color b);
  void DrawBitmap(cPoint point, HBITMAP bitmap, const cRect& source);
  // A 16-, 24- or 32-bit picture, rows from source.top on.
  void DrawPicture(cPoint point, const Painter::cPicture& picture, const cRect& source);
  void StretchPicture(const cRect& destination, const Painter::cPicture& picture, const cRect& source);
  // One line, vertically centred, transparent background.
  void DrawTextInRect(const char16_t* text, const cRect& rect, Painter::Color color);
  // The text's measured rectangle aligned in box: DT_CENTER or DT_RIGHT across,
  // DT_VCENTER or DT_BOTTOM down; other flags only reach DrawTextW. Returns out.
  cRect& CalcTextRect(cRect& out, const char16_t* text, const cRect& box, UINT flags);
  // One glyph of the selected font: metrics (and with a record, its native outline,
  // x scaled by sx and y by -sy). False only when the outline size query fails; a
  // blank glyph leaves the record untouched.
  bool GetGlyphOutlines(UINT code, cGlyphMetrics& metrics, float sx, float sy, cGlyphOutline* outline,
                        bool glyphIndex);
  // previous receives the current mapping; callers restore by setting it back.
  void SetMapping(cMapping& previous, const cMapping& mapping);

  HDC hdc = nullptr;
  std::uint8_t ownsDC = 0;
};

class cMemoryDC : public cDC {
 public:
  cMemoryDC() = default;
  ~cMemoryDC() override;
  // A memory DC compatible with reference holding a bitmap of the screen's format.
  // Called once on a fresh object; false (and no DC) when either cannot be made.
  bool Create(HDC reference, SIZE size);

  cBitmap bitmap;
  BITMAP bitmapInfo{};
  HGDIOBJ oldBitmap = nullptr;
  SIZE size{};
};

// Copies the source bitmap's pixels into the target at (0, 0), the target's size.
void CopyBitmap(HBITMAP target, HBITMAP source);

// A picture whose pixels are a 32-bit top-down DIB section: GDI and the raster code
// draw into the same memory.
class cDIBPicture : public Painter::cPicture {
 public:
  cDIBPicture() = default;
  // The section belongs to one picture.
  cDIBPicture(const cDIBPicture&) = delete;
  cDIBPicture& operator=(const cDIBPicture&) = delete;
  ~cDIBPicture() override;
  // A new section of the size (the old one is deleted first). 0 x 0 answers true
  // with no pixels; false without a section.
  bool Create(SIZE size);
  void Release();

  HBITMAP dib = nullptr;
};

// A memory DC with a DIB picture selected.
class cPictureDC : public cDC {
 public:
  cPictureDC() = default;
  ~cPictureDC() override;
  // Releases any previous DC and section, then makes both. False on a zero side or
  // when either cannot be made; the object is empty then.
  bool Create(SIZE size);
  // Composites a 32-bit picture at a logical point (converted in place to device
  // pixels): the covered pixels become opaque first, so what GDI drew counts as
  // background.
  // (Hides cDC::DrawPicture, which copies instead; reach it as cDC::DrawPicture.)
  void DrawPicture(cPoint& point, const Painter::cPicture& source, const cRect& sourceRect);

  cDIBPicture picture;
  HGDIOBJ oldBitmap = nullptr;

 private:
  void ReleaseDC();
};

// A picture DC for one paint, lent from a small per-thread set kept by size, so that
// painting the same controls again reuses their DIB sections instead of making new
// ones (each costs a round trip to the system). The lent DC starts as a new one
// would: pixels transparent black and the DC's state as made. Large pictures and a
// set with every slot lent out get a DC of their own.
class cScratchPictureDC {
 public:
  explicit cScratchPictureDC(SIZE size);
  ~cScratchPictureDC();
  cScratchPictureDC(const cScratchPictureDC&) = delete;
  cScratchPictureDC& operator=(const cScratchPictureDC&) = delete;
  // Null when no DC of the size could be made.
  cPictureDC* Get() const { return m_dc; }

 private:
  cPictureDC* m_dc = nullptr;
  cPictureDC m_own;
  int m_slot = -1;
};

}  // namespace GDI
