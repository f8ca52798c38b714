// The image kit adapter: kit images (bottom row first, alpha plane or transparent
// colour) to pictures and back, with the palette and transparency options of GIF.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/file.h"
#include "foundation/path.h"

namespace PictureFile {

// Called with the quantizer's two parameters just before ImageForSave builds it; null means no
// call.
void (*cCxImageFile::quantizeHook)(int colorCount, int colorBits) = nullptr;

namespace {

// The format comes from the path's extension alone, not from the file's content; 0 means none was
// found, and callers answer Unsupported. extension is also an output, which Save hands on to
// ImageForSave.
int FormatOfPath(const char16_t* path, Container::cWideString& extension) {
  extension = PathGetExtension(path);
  if (extension.IsEmpty()) return 0;
  return cCxImageFile::GetFormatId(extension.c_str());
}

// A picture the PNG decoder writes into; the caller's picture takes it only once the
// decode has succeeded, so a damaged file leaves that one as it was.
class cPictureRows final : public Kit::cRowTarget {
 public:
  Painter::cPicture picture;
  bool Prepare(std::int32_t width, std::int32_t height, bool alpha, PictureError& error) override {
    if (picture.Create(width, height, alpha ? Painter::Argb32 : Painter::Rgb24)) return true;
    // Create gives no reason for failing, so the sides are compared with the limit afterwards;
    // anything else counts as lack of memory.
    error = width > Painter::kMaxPictureSide || height > Painter::kMaxPictureSide ? PictureError::TooLarge
                                                                                  : PictureError::OutOfMemory;
    return false;
  }
  std::uint8_t* Row(std::int32_t y) override { return picture.Row(y); }
};

}  // namespace

bool cCxImageFile::GetInfo(cPictureInfo& info, const char16_t* path) {
  error = PictureError::None;
  Container::cWideString extension;
  const int format = FormatOfPath(path, extension);
  if (!format) return Fail(PictureError::Unsupported);
  Kit::cImage image;
  Kit::cImageInfo header;
  try {
    if (!image.LoadInfo(path, format, header)) return Fail(image.error);
  } catch (...) {
    return Fail(PictureError::BadFormat);
  }
  // info is written only after the header has been read, so a failure leaves it unchanged.
  info.width = header.width;
  info.height = header.height;
  info.format = header.hasAlpha ? Painter::Argb32 : Painter::Rgb24;
  return true;
}

// Converts a decoded kit image, changing it in place when it has to be widened to 24 bits. An
// alpha plane wins over a transparent colour; with neither, the picture gets no alpha channel.
bool cCxImageFile::PictureFromImage(Kit::cImage& image, Painter::cPicture& picture) {
  if (!image.IsValid()) return Fail(PictureError::BadFormat);
  if (image.bpp < 24 && !image.IncreaseBpp(24)) return Fail(image.error);
  const bool alpha = image.HasAlpha();
  const bool keyed = !alpha && image.transparentIndex >= 0;
  const std::int32_t format = alpha || keyed ? Painter::Argb32 : Painter::Rgb24;
  // The key colour with alpha 255, as the pixels will hold it.
  const std::uint32_t key = (image.transparentColor & 0xFFFFFFu) | 0xFF000000u;
  if (!picture.Create(image.width, image.height, format))
    return Fail(image.width > Painter::kMaxPictureSide || image.height > Painter::kMaxPictureSide
                    ? PictureError::TooLarge
                    : PictureError::OutOfMemory);
  for (std::int32_t h = 0; h < image.height; ++h) {
    // Kit rows run bottom up: with height 3, picture row 0 comes from kit row 2.
    const std::int32_t k = image.height - 1 - h;
    const std::uint8_t* src = image.Row(k);
    std::uint8_t* dst = picture.Row(h);
    if (format == Painter::Rgb24) {
      std::memcpy(dst, src, std::size_t(image.width) * 3);
      continue;
    }
    const std::uint8_t* a = alpha ? image.AlphaRow(k) : nullptr;
    for (std::int32_t x = 0; x < image.width; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      if (a) {
        dst[3] = a[x];
      } else {
        const std::uint32_t value = std::uint32_t(src[0]) | std::uint32_t(src[1]) << 8 |
                                    std::uint32_t(src[2]) << 16 | 0xFF000000u;
        // The match is by colour, so every pixel equal to the key turns transparent, whatever
        // palette index it had. With key 0xFF020202, bytes 2, 2, 2 get alpha 0 and bytes 3, 2, 2
        // get 255.
        dst[3] = value == key ? 0 : 255;
      }
    }
  }
  return true;
}

bool cCxImageFile::Load(Painter::cPicture& picture, const char16_t* path) {
  error = PictureError::None;
  Container::cWideString extension;
  const int format = FormatOfPath(path, extension);
  if (!format) return Fail(PictureError::Unsupported);
  try {
    Kit::cImage image;
    cPictureRows rows;
    bool direct = false;
    if (!image.LoadInto(path, format, rows, direct)) return Fail(image.error);
    // direct tells whether the decoder wrote into rows; if not, the pixels are in image and still
    // need converting.
    if (!direct) return PictureFromImage(image, picture);
    picture = std::move(rows.picture);
    return true;
  } catch (const std::bad_alloc&) {
    // Caught ahead of the catch-all, which would otherwise report lack of memory as a damaged
    // file.
    return Fail(PictureError::OutOfMemory);
  } catch (...) {
    return Fail(PictureError::BadFormat);
  }
}

// Decodes a PNG into the receiver without building a picture here; other formats are refused
// before the file is opened.
bool cCxImageFile::LoadRows(const char16_t* path, Kit::cRowReceiver& receiver) {
  error = PictureError::None;
  Container::cWideString extension;
  if (FormatOfPath(path, extension) != Kit::kFormatPng) return Fail(PictureError::Unsupported);
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return Fail(PictureError::CannotOpen);
  const std::int64_t size = file.GetSize();
  if (size < 0) return Fail(PictureError::CannotOpen);
  try {
    Kit::cImage image;
    if (!Kit::DecodePngRows(file, std::uint64_t(size), image, receiver)) return Fail(image.error);
    return true;
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::OutOfMemory);
  } catch (...) {
    return Fail(PictureError::BadFormat);
  }
}

// Builds the kit image that Save writes, with steps chosen by the extension: gif and ska are
// reduced to a palette, pgx becomes grey, png gets its interlace option. A null ext matches none
// of them. In the palette branch the order matters: the transparent colour is noted first, the
// palette is made next and the index is looked up last, because the reduction can renumber the
// colours.
bool cCxImageFile::ImageForSave(const Painter::cPicture& picture, const char16_t* ext, Kit::cImage& image) {
  const Container::cWideString extension(ext ? ext : u"");
  const int bits = Painter::FormatBitsPerPixel(picture.format);
  if (picture.IsEmpty() || !image.CreateFromArray(picture.pixels, picture.width, picture.height, bits, picture.stride,
                                                  picture.palette.colors, std::size_t(picture.palette.count)))
    return Fail(image.error == PictureError::None ? PictureError::Unsupported : image.error);

  // A copy, so the fixed values for ska do not stay in options for later saves.
  cPictureSaveOptions o = options;
  if (extension.CompareNoCase(u"ska") == 0) {
    o.bitsPerPixel = 8;
    o.colorCount = 256;
    o.errorDiffusion = 1;
    o.paletteMethod = 1;
  }
  if (extension.CompareNoCase(u"gif") == 0 || extension.CompareNoCase(u"ska") == 0) {
    std::uint32_t probe = image.transparentColor;
    // Below 24 bits the transparent colour is named by its index, which must be resolved while the
    // old palette is still there.
    if (image.bpp < 24 && image.transparentIndex >= 0) probe = image.GetPaletteColor(image.transparentIndex);
    if (o.keepTransparency) {
      // A setting of 0 selects 0x020202, so pure black cannot be asked for; 0xFF102030 becomes
      // 0x102030.
      const std::uint32_t colour = o.transparentColor == 0 ? 0x020202u : std::uint32_t(o.transparentColor) & 0xFFFFFFu;
      image.transparentIndex = 0;
      image.transparentColor = colour;  // fourth byte zero
      probe = colour;
      image.AlphaStrip();
    }
    // More than 8 bits cannot be a palette: such a request reduces to 8.
    const int colorCount = std::clamp(o.colorCount, 2, 256);
    const int reduceBits = std::clamp(o.bitsPerPixel, 1, 8);
    std::uint32_t table[256];
    const bool quantize = o.paletteMethod == 1;
    if (quantize) {
      const int colorBits = Kit::QuantizerColorBits(colorCount);
      if (quantizeHook) quantizeHook(colorCount, colorBits);
      Kit::cQuantizer quantizer(colorCount, colorBits);
      if (!quantizer.ProcessImage(image)) return Fail(PictureError::OutOfMemory);
      quantizer.SetColorTable(table);
    }
    if (!image.DecreaseBpp(reduceBits, o.errorDiffusion != 0, quantize ? table : nullptr, colorCount))
      return Fail(image.error);
    bool anyAlpha = false;
    for (std::uint32_t c : image.palette) anyAlpha = anyAlpha || (c >> 24) != 0;
    if (!anyAlpha) image.paletteHasAlpha = false;
    if (image.transparentIndex >= 0) {
      // The reduced palette may lack the exact colour, so the nearest entry is taken, or index 0
      // if the answer lies outside the palette. The colour is then set to that entry's, which
      // keeps index and colour in step.
      const int index = image.GetNearestIndex(probe);
      image.transparentIndex = std::size_t(index) < image.palette.size() ? index : 0;
      image.transparentColor = image.GetPaletteColor(image.transparentIndex);
    }
  }
  if (extension.CompareNoCase(u"pgx") == 0 && !image.GrayScale()) return Fail(image.error);
  if (extension.CompareNoCase(u"png") == 0)
    image.SetCodecOption(o.pngInterlace == 1 ? Kit::kPngInterlaced : 0, Kit::kFormatPng);
  return true;
}

bool cCxImageFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  error = PictureError::None;
  Container::cWideString extension;
  const int format = FormatOfPath(path, extension);
  if (!format) return Fail(PictureError::Unsupported);
  try {
    Kit::cImage image;
    if (!ImageForSave(picture, extension.c_str(), image)) return false;
    if (!image.Save(path, format)) return Fail(image.error);
    return true;
  } catch (const std::bad_alloc&) {
    return Fail(PictureError::OutOfMemory);
  } catch (...) {
    // Other exceptions count as WriteFailed here, where the loading methods say BadFormat.
    return Fail(PictureError::WriteFailed);
  }
}

}  // namespace PictureFile
