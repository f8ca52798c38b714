// WMF and EMF played back by GDI into a 24-bit DIB on white, at the metafile's frame
// size at 96 dots per inch (a placeable WMF's bounding box and units honoured).
#include <windows.h>

#include <cstring>

#include "fileformats/pictures/kit/kit_image.h"

namespace PictureFile::Kit {

namespace {

// Compared with a little-endian read, so a placeable file begins with the bytes D7 CD C6 9A.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableSize = 22;

std::uint32_t U32(const std::uint8_t* p) { return std::uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::int16_t I16(const std::uint8_t* p) { return std::int16_t(p[0] | p[1] << 8); }

// Owns the handle that Open stores, so each return from DecodeMetafile releases it; a failed Open
// leaves it null and nothing is deleted.
struct cEnhMetafile {
  HENHMETAFILE handle = nullptr;
  ~cEnhMetafile() {
    if (handle) DeleteEnhMetaFile(handle);
  }
};

// The metafile as an enhanced one; false when GDI does not take it.
bool Open(const std::uint8_t* data, std::size_t size, cEnhMetafile& out) {
  // GDI takes the size as a UINT; the limit keeps both narrowing casts below exact.
  if (size > 0x7FFFFFFF) return false;
  if (size >= 88 && U32(data) == 1 && U32(data + 40) == 0x464D4520u) {  // EMR_HEADER, " EMF"
    out.handle = SetEnhMetaFileBits(UINT(size), data);
    return out.handle != nullptr;
  }
  METAFILEPICT picture = {};
  const METAFILEPICT* mapping = nullptr;
  if (size >= kPlaceableSize && U32(data) == kPlaceableKey) {
    // The box corners are signed 16-bit values, subtracted as int, so even -32768 to 32767 gives
    // 65535 without wrapping.
    const int width = I16(data + 10) - I16(data + 6), height = I16(data + 12) - I16(data + 8);
    const int inch = data[14] | data[15] << 8;
    if (width <= 0 || height <= 0 || inch <= 0) return false;
    picture.mm = MM_ANISOTROPIC;
    // With 1440 units to the inch, a box 2880 wide becomes 5080, which is two inches; FrameSize
    // makes such a frame 192 pixels.
    picture.xExt = MulDiv(width, 2540, inch);  // hundredths of a millimetre
    picture.yExt = MulDiv(height, 2540, inch);
    mapping = &picture;
    // GDI wants the plain WMF, so the placeable header is stepped over and the checks below serve
    // both kinds.
    data += kPlaceableSize;
    size -= kPlaceableSize;
  }
  if (size < 18) return false;
  const std::uint16_t type = std::uint16_t(data[0] | data[1] << 8), headerWords = std::uint16_t(data[2] | data[3] << 8);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  // Without a placeable header the mapping is null and GDI assumes a size of its own.
  out.handle = SetWinMetaFileBits(UINT(size), data, nullptr, mapping);
  return out.handle != nullptr;
}

// The frame (hundredths of a millimetre) at 96 dpi; the bounds in pixels without one.
bool FrameSize(HENHMETAFILE handle, std::int64_t& width, std::int64_t& height) {
  ENHMETAHEADER header = {};
  if (GetEnhMetaFileHeader(handle, sizeof header, &header) < sizeof header) return false;
  const std::int64_t fw = std::int64_t(header.rclFrame.right) - header.rclFrame.left;
  const std::int64_t fh = std::int64_t(header.rclFrame.bottom) - header.rclFrame.top;
  if (fw > 0 && fh > 0) {
    // Adding half of 2540 rounds to the nearest pixel: a frame of 21000 gives 2017270 / 2540 =
    // 794.
    width = (fw * 96 + 1270) / 2540;
    height = (fh * 96 + 1270) / 2540;
  } else {
    // The bounds include their right and bottom edges, hence the extra one.
    width = std::int64_t(header.rclBounds.right) - header.rclBounds.left + 1;
    height = std::int64_t(header.rclBounds.bottom) - header.rclBounds.top + 1;
  }
  return true;
}

}  // namespace

bool DecodeMetafile(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  cEnhMetafile metafile;
  if (!Open(data, size, metafile)) return image.Fail(PictureError::BadFormat);
  std::int64_t width = 0, height = 0;
  if (!FrameSize(metafile.handle, width, height)) return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(width, height)) return false;
  if (info) {
    info->width = std::int32_t(width);
    info->height = std::int32_t(height);
    info->hasAlpha = false;
    return true;
  }
  if (!image.Create(std::int32_t(width), std::int32_t(height), 24)) return false;

  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = LONG(width);
  bmi.bmiHeader.biHeight = LONG(height);  // bottom-up, as the kit's rows
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return image.Fail(PictureError::OutOfMemory);
  // The pixel memory belongs to the bitmap, so bits may be read only until DeleteObject.
  HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    DeleteDC(dc);
    return image.Fail(PictureError::OutOfMemory);
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A new DIB section is zeroed, which is black; whatever the records leave undrawn must come out
  // white.
  PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
  const RECT frame = {0, 0, LONG(width), LONG(height)};
  const bool played = PlayEnhMetaFile(dc, metafile.handle, &frame) != FALSE;
  // GDI may batch drawing calls, so they are flushed before the pixels are read directly from
  // memory.
  GdiFlush();
  // One copy serves the whole picture because both sides are bottom-up 24-bit rows; it depends on
  // the image's row stride equalling the DIB's, which is padded to 4 bytes.
  if (played) std::memcpy(image.bits.data(), bits, image.bits.size());
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // Checked only after the clean-up, so a failed playback releases the GDI objects too.
  if (!played) return image.Fail(PictureError::BadFormat);
  return true;
}

}  // namespace PictureFile::Kit
