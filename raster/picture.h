#pragma once
// The pixel buffer of the whole system. Editing works on Argb32 (bytes B, G, R, A,
// straight alpha, rows top-down); readers may create pictures in their file's own
// layout, which Assign and CopyPixels convert to Argb32.
//
// Copies share pixels: a copy of an owned Argb32 picture refers to the same
// counted buffer, and whichever holder writes first takes a private copy of it
// (every non-const accessor and every drawing call does so before it writes;
// const accessors never copy). The count is atomic, so holders may live on
// different threads; one picture object is still written by one thread at a
// time, or made writable (MakeWritable) before several threads write its rows.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fileformats/exif/exif_info.h"
#include "foundation/rect.h"
#include "raster/color.h"

namespace Pattern {
class cSharedTally;
}

namespace Painter {

class cChannel;

// Bits 8-15 carry the bits per pixel; the values are stored in documents.
enum PixelFormat : std::int32_t {
  Indexed4 = 0x404,
  Indexed8 = 0x804,
  Rgb555 = 0x1002,
  Rgb16 = 0x1003,
  Rgb24 = 0x1805,
  Rgb32 = 0x2001,
  Argb32 = 0x12000,
};

constexpr int FormatBitsPerPixel(std::int32_t format) { return (format >> 8) & 0xFF; }
constexpr int FormatBytesPerPixel(std::int32_t format) { return (format >> 11) & 0x1F; }
// Bytes of one row: whole bytes for the bits, at least 1, rounded up to 4.
constexpr std::ptrdiff_t StrideFor(std::int32_t format, std::int32_t width) {
  std::ptrdiff_t bytes = (std::ptrdiff_t(FormatBitsPerPixel(format)) * width + 7) / 8;
  if (bytes < 1) bytes = 1;
  return (bytes + 3) & ~std::ptrdiff_t(3);
}

constexpr std::int32_t kMaxPictureSide = 32767;

// Colour table of the indexed formats: entries B, G, R and an ignored byte.
class cPalette {
 public:
  cPalette() = default;
  cPalette(const cPalette& other) { Assign(other); }
  cPalette& operator=(const cPalette& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  ~cPalette() { Release(); }

  bool Reserve(std::uint64_t n);
  bool SetSize(std::uint64_t n);
  bool Assign(const cPalette& other);
  void Release();  // frees the entries; growBy stays
  std::uint32_t At(std::uint64_t i) const { return colors[i]; }

  std::uint32_t* colors = nullptr;
  std::uint64_t count = 0;
  std::uint64_t capacity = 0;
  std::uint64_t growBy = 0;  // 0: grow by the current capacity, or 1 when there is none

 private:
  friend class cPicture;
  void Forget() {  // drops the storage without releasing it (after a transfer)
    colors = nullptr;
    count = capacity = 0;
  }
};

// The counted storage behind an owned picture: the header, then the pixels.
struct cPixelBuffer {
  std::atomic<std::int32_t> holders;
  std::size_t bytes;  // of the pixels
  bool zeroed = false;  // from calloc (freed with free)
};

class cPicture {
 public:
  cPicture() = default;
  // Copies are always Argb32 (Assign); an owned Argb32 source is shared.
  cPicture(const cPicture& other) { Assign(other); }
  cPicture& operator=(const cPicture& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  // Moving transfers the buffer, palette and information object.
  cPicture(cPicture&& other) noexcept { TransferFrom(other); }
  cPicture& operator=(cPicture&& other) noexcept {
    if (this != &other) TransferFrom(other);
    return *this;
  }
  virtual ~cPicture();

  // Keeps an owned buffer of the same size and format that no other picture
  // shares (its pixels are then as they were; a fresh buffer's are undefined). False when a side is
  // outside 1..32767 (picture unchanged), for a bits-per-pixel value that is not 4
  // or a multiple of 8 (picture empty) or when memory is short (no pixels).
  bool Create(std::int32_t w, std::int32_t h, std::int32_t fmt);
  bool Create32(std::int32_t w, std::int32_t h) { return Create(w, h, Argb32); }
  // A 32-bit picture of 0s whose memory comes zeroed from the system: a large
  // one costs nothing until its pages are written (a canvas-sized work picture
  // of which a stroke touches a little). False when it cannot be made.
  bool CreateCleared32(std::int32_t w, std::int32_t h);
  // Another size for an Argb32 picture, its top left kept: the pixels inside both
  // sizes stay where they were, the others become 0 (an empty picture becomes one of
  // 0s). A buffer this picture holds alone with room enough is reused, rows moved in
  // place: its memory is in use already, where a fresh buffer's pages cost a fault
  // each at the first write. Otherwise a new buffer is made with `roomBytes` more,
  // untouched until a later resize grows into it. False, the picture unchanged, for a
  // side outside 1..32767, a picture of another format or without a buffer of its own
  // (a view), or when memory is short.
  bool ResizeKeepingTopLeft(std::int32_t w, std::int32_t h, std::size_t roomBytes = 0);
  // Argb32 of the source's size, then CopyPixels; an owned buffer of that size is
  // reused. False when Create fails (nothing copied) or when the conversion fails
  // (the pixels are then transparent black, as CopyPixels leaves them).
  bool CreateCopy(const cPicture& source);
  // Free, then an Argb32 copy of the source (empty when the source has no pixels):
  // the source's own buffer, shared, when it owns one in Argb32.
  void Assign(const cPicture& source);
  void Free();

  // Wraps memory the picture does not own; nothing is checked. A view of a
  // shared buffer writes into every holder's pixels: call MakeWritable on the
  // source before writing through a view.
  void Attach(std::uint8_t* data, std::int32_t w, std::int32_t h, std::int32_t fmt,
              std::ptrdiff_t rowStride);
  // A window onto a rectangle of another 4-byte picture (the whole of it when null).
  void AttachRect(const cPicture& source, const cRect* r);
  // Shallow copy of the pixels: both pictures then refer to the same buffer, which
  // this one releases only when owns is set (a counted buffer then gains a holder;
  // without owns this is a view, as Attach). The palette and the information object
  // are copied (a clone), so every picture releases only its own and a view of any
  // picture can be freed safely.
  void Share(const cPicture& source, bool owns);
  // Takes the buffer with the source's own ownership, the palette storage and the
  // information object, then clears the source without releasing anything.
  void TransferFrom(cPicture& source);

  void SetPalette(const std::uint32_t* entries, std::uint64_t n);
  // Takes ownership of the object; destroys the one held before.
  void SetInfo(std::unique_ptr<PictureFile::cExifInfo> object);
  std::unique_ptr<PictureFile::cExifInfo> TakeInfo();

  // Pixels, palette and a clone of the information object from a picture of the
  // same size. False when the source's format has no conversion rule (palette and
  // information object are still copied), and false with nothing copied when the
  // source's width or height differs from this picture's or it has no pixels.
  bool CopyPixels(const cPicture& source);
  // Fills this 4-byte picture from memory in another format. An index at or beyond
  // paletteCount reads as opaque black. An unknown source format clears the pixels
  // to transparent black and answers false.
  bool ConvertPixels(const std::uint8_t* source, const std::uint32_t* paletteEntries,
                     std::uint64_t paletteCount, std::int32_t sourceFormat,
                     std::ptrdiff_t sourceStride);

  // Point operations; all clip to rect.
  void SetPixel(const cPoint& p, Color value);
  void BlendPixel(const cPoint& p, Color color, std::uint8_t coverage);
  void BlendColorAt(const cPoint& p, Color color);

  // --- resampling and orientation (4-byte pictures unless said otherwise) ---
  // Copies a rectangle of the source to p unchanged, clipped to the source and to rect.
  void CopyRect(cPoint p, const cPicture& source, cRect sourceRect);
  // Smallest rectangle inside r (clipped to the picture) holding every pixel
  // that differs from key; all zeros when there is none.
  cRect& GetContentBounds(cRect& out, const cRect& r, Color key) const;
  // quality 0 nearest, 1 bilinear, anything else area average. Writes only
  // inside rect; a clipped destination samples as the unclipped one would. A
  // source rectangle reaching outside the source is first clipped to it.
  void StretchFrom(const cRect& destination, const cPicture& source, const cRect& sourceRect,
                   int quality);
  // Bilinear colour at a point inside the picture, with 4-bit fractions.
  Color SampleBilinear(const cPointF& p) const;
  // In place; any whole-byte format.
  bool Flip(bool horizontal, bool vertical);
  bool FlipFrom(const cPicture& source, bool horizontal, bool vertical);
  // This picture has the source's height as width and width as height, and the
  // same bytes per pixel. Any whole-byte format.
  bool RotateFrom(const cPicture& source, bool clockwise);
  // Mirrors across the main diagonal (transpose) or the other one (transverse).
  bool TransposeFrom(const cPicture& source, bool transverse);
  // Turns the picture upright as the record's Orientation asks.
  static bool ApplyExifOrientation(cPicture& picture, const PictureFile::cExifInfo* record);
  // This 32-bit picture, as wide as the turned picture, becomes its rows from
  // top on (as many as it has, up to the turned picture's end; the rest stay):
  // the source turned upright as orientation 1..8 asks (as ApplyExifOrientation
  // does; any other value copies), in one pass. The source is Rgb24 (made
  // opaque, as CopyPixels does) or this picture's format. False for another
  // format, width or a top outside the turned picture.
  bool OrientFrom(const cPicture& source, std::uint32_t orientation, std::int32_t top = 0);
  // This 32-bit picture, the whole turned picture, takes rows sourceTop.. of an
  // upright-to-be source of sourceWidth x sourceHeight at the places the turn
  // of OrientFrom puts them; the rest stays. The rows are Rgb24 (made opaque)
  // or this picture's format, as wide as the source. False for another format,
  // size, or rows outside the source.
  bool OrientRowsFrom(const cPicture& rows, std::int32_t sourceTop, std::int32_t sourceWidth,
                      std::int32_t sourceHeight, std::uint32_t orientation);
  // Undoes the orientation named by the picture's own information object.
  void ApplyInfoOrientation();

  // --- direct drawing into 4-byte pictures: everything but Fill clips to rect
  // and never writes outside it ---
  // Every pixel of the whole buffer, whatever rect says: 16-bit pictures take
  // the low 16 bits, 32-bit ones the value, other depths its low byte.
  void Fill(std::uint32_t value);
  // Writes the value into rect ∩ this->rect.
  bool FillRect(cRect rect, Color value);
  // Filled: as FillRect; otherwise the one-pixel frame of the clipped rectangle.
  // The caller's rectangle is clipped in place.
  bool DrawRect(cRect& rect, Color value, bool filled);
  // [x0, x1) of row y, and rows [y0, y1) of column x.
  void DrawHorizontalLine(std::int32_t x0, std::int32_t y, std::int32_t x1, Color value);
  void DrawVerticalLine(std::int32_t x, std::int32_t y0, std::int32_t y1, Color value);
  void FillSpanBlended(std::int32_t x0, std::int32_t y, std::int32_t x1, Color color);
  // Source-over of the colour on every pixel of the rectangle (clipped in place).
  void BlendRectColor(cRect& rect, Color color);
  // A checkerboard anchored at the picture's origin: (x / cellWidth) xor
  // (y / cellHeight) odd takes colour b, even colour a.
  void FillChecker(const cRect& rect, std::int32_t cellWidth, std::int32_t cellHeight, Color a,
                   Color b);
  // The same pattern put behind the pixels.
  void BlendChecker(const cRect& rect, std::int32_t cellWidth, std::int32_t cellHeight, Color a,
                    Color b);
  // One-pixel bands from `from` to `to`, rows when vertical, else columns. Only
  // the bands inside this->rect are computed, whatever the rectangle's size.
  void FillGradientRect(const cRect& rect, bool vertical, Color from, Color to);
  // Blends the colour with coverage from the channel's rectangle, placed at point.
  void FillThroughChannel(cPoint point, Color color, const cChannel& channel, cRect channelRect);
  // Source-over of a rectangle of another 4-byte picture, placed at point.
  bool BlendRect(cPoint point, const cPicture& source, cRect sourceRect);
  // The same with the source alpha scaled by opacity (0..255).
  bool BlendRectWithOpacity(cPoint point, const cPicture& source, cRect sourceRect,
                            std::int32_t opacity);
  // Blends a brush dab at a sub-pixel position (4-bit fractions, bilinear).
  bool DrawDabAt(cPointF point, const cPicture& dab, cRect dabRect, std::int32_t opacity);
  // Splats the colour onto the four pixels around a sub-pixel position.
  void PlotSubpixel(cPointF point, Color color);
  // A line from `from` to `to` inclusive, Bresenham or anti-aliased.
  void DrawLine(cPoint from, cPoint to, Color color, bool antiAliased);
  // An ellipse inscribed in rect (normalised in place). Any rectangle within the
  // int32 range is drawn exactly; the cost follows the part that meets this->rect.
  void DrawEllipse(cRect& rect, Color color, bool filled, bool antiAliased);
  // Paint bucket: fills with value the 4-connected pixels around seed that are 0
  // in this picture and whose colour in the reference picture (placed at
  // referenceOrigin; 0 outside it) is within tolerance of the seed's, as the sum
  // of the four byte differences. Fills the whole region, however it winds.
  void FloodFill(cPoint referenceOrigin, const cPicture& reference, cPoint seed, Color value,
                 std::int32_t tolerance);
  // Alpha 255 in every pixel.
  void SetOpaque();
  // Copies every pixel's alpha into the channel (created when it is too small).
  void ExtractAlpha(cChannel& channel) const;

  // Before a write: a buffer that other pictures share is copied, so this picture
  // alone holds its pixels (same stride, same bytes). When memory is short it
  // throws std::bad_alloc with the buffer still shared, so no write can reach
  // the other holders.
  void MakeWritable() {
    cPixelBuffer* b = m_buffer.load(std::memory_order_acquire);
    if (b && b->holders.load(std::memory_order_acquire) != 1) Unshare();
  }
  // True while another picture holds the same buffer.
  bool IsShared() const {
    const cPixelBuffer* b = m_buffer.load(std::memory_order_acquire);
    return b && b->holders.load(std::memory_order_acquire) != 1;
  }
  // The counted buffer (null for views, attached memory and empty pictures): a
  // key for counting shared memory once, its holders and its bytes.
  const cPixelBuffer* Buffer() const { return m_buffer.load(std::memory_order_acquire); }
  // Bytes of pixels this picture holds alone: 0 while its buffer is shared
  // (or it has no pixels), stride x height otherwise.
  std::int64_t UnsharedBytes() const;
  // Adds the buffer to the tally while it is shared (UnsharedBytes counts it
  // otherwise).
  void TallyShared(Pattern::cSharedTally& tally) const;

  // Addressing, always 64-bit. The non-const forms make the picture writable.
  std::uint8_t* Row(std::int32_t y) {
    MakeWritable();
    return pixels + std::ptrdiff_t(y) * stride;
  }
  const std::uint8_t* Row(std::int32_t y) const { return pixels + std::ptrdiff_t(y) * stride; }
  std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) { return Row(y) + std::ptrdiff_t(x) * 4; }
  const std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) const {
    return Row(y) + std::ptrdiff_t(x) * 4;
  }
  Color GetPixel(std::int32_t x, std::int32_t y) const { return LoadPixel(PixelAt(x, y)); }
  bool IsEmpty() const { return pixels == nullptr; }
  std::ptrdiff_t RowBytes() const {
    return (std::ptrdiff_t(FormatBitsPerPixel(format)) * width + 7) / 8;
  }

  std::int32_t format = Argb32;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::ptrdiff_t stride = 0;
  cRect rect;
  std::uint8_t* pixels = nullptr;
  bool ownsPixels = false;
  cPalette palette;
  PictureFile::cExifInfo* info = nullptr;  // owned

 private:
  // Set while the pixels live in a counted buffer this picture holds a share of.
  std::atomic<cPixelBuffer*> m_buffer{nullptr};

  void StretchNearest(const cRect& c, const cPicture& source, const cRect& s, std::int64_t sw,
                      std::int64_t dw, std::int64_t sh, std::int64_t dh, std::int64_t ox,
                      std::int64_t oy);
  void StretchBilinear(const cRect& c, const cPicture& source, const cRect& s, std::int64_t sw,
                       std::int64_t dw, std::int64_t sh, std::int64_t dh, std::int64_t ox,
                       std::int64_t oy);
  void StretchAreaAverage(const cRect& c, const cPicture& source, const cRect& s,
                          std::int64_t sw, std::int64_t dw, std::int64_t sh, std::int64_t dh,
                          std::int64_t ox, std::int64_t oy);
  void ReleaseBuffer();
  void Unshare();
  // Free, then takes the source's buffer fields (not its palette or information).
  void ShareBuffer(const cPicture& source, bool owns);
  // Rebuilds the picture with swapped sides in its own format through a temporary:
  // kind 0 turns clockwise, 1 counter-clockwise, 2 transposes, 3 transposes
  // across the other diagonal.
  void TurnInPlace(int kind);
};

}  // namespace Painter
