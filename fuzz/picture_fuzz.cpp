// Picture conversion and orientation driven from bytes, as a picture reader drives
// them: a picture in one of the file layouts (size, palette, Exif orientation and
// pixels from the input) is copied to Argb32, flipped, turned and set upright. Each
// result is checked against the conversion table and the orientation mappings, worked
// pixel by pixel here.
#include <cstring>
#include <memory>

#include "fileformats/exif/exif_info.h"
#include "fuzz/fuzz_support.h"
#include "raster/picture.h"

namespace {

using Painter::cPicture;

constexpr std::int32_t kFormats[] = {Painter::Indexed4, Painter::Indexed8, Painter::Rgb555,
                                     Painter::Rgb16,    Painter::Rgb24,    Painter::Rgb32,
                                     Painter::Argb32,   0x0801 /* 8 bits, no rule */};

std::uint32_t Word(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The Argb32 value of pixel (x, y) of the source, from the conversion table.
std::uint32_t Converted(const cPicture& s, std::int32_t x, std::int32_t y) {
  const std::uint8_t* row = s.pixels + std::ptrdiff_t(y) * s.stride;
  const std::uint64_t count = s.palette.count;
  auto indexed = [&](unsigned index, unsigned grey) {
    if (count == 0) return 0xFF000000u | grey * 0x010101u;
    return index < count ? s.palette.colors[index] | 0xFF000000u : 0xFF000000u;
  };
  switch (s.format) {
    case Painter::Indexed4: {
      const unsigned nibble = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
      return indexed(nibble, nibble * 17);
    }
    case Painter::Indexed8: return indexed(row[x], row[x]);
    case Painter::Rgb555:
    case Painter::Rgb16: {
      const unsigned w = row[2 * x] | row[2 * x + 1] << 8;
      return 0xFF000000u | ((w >> 10) & 31) * 8 << 16 | ((w >> 5) & 31) * 8 << 8 | (w & 31) * 8;
    }
    case Painter::Rgb24:
      return 0xFF000000u | std::uint32_t(row[3 * x + 2]) << 16 | std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
    case Painter::Rgb32: return Word(row + 4 * x) | 0xFF000000u;
    default: return Word(row + 4 * x);
  }
}

// Whether pixel (x, y) of a equals pixel (sx, sy) of b, byte for byte.
bool SamePixel(const cPicture& a, std::int32_t x, std::int32_t y, const cPicture& b, std::int32_t sx,
               std::int32_t sy) {
  const int bytes = Painter::FormatBytesPerPixel(a.format);
  return std::memcmp(a.pixels + std::ptrdiff_t(y) * a.stride + std::ptrdiff_t(x) * bytes,
                     b.pixels + std::ptrdiff_t(sy) * b.stride + std::ptrdiff_t(sx) * bytes, bytes) == 0;
}

// The source pixel that lands at (x, y) of the result, for a picture w x h.
using Mapping = void (*)(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t w,
                         std::int32_t h);

// Checks that the result holds the source's pixels as the mapping places them.
void CheckMapped(const cPicture& result, const cPicture& source, bool swapsSides, Mapping map) {
  FUZZ_CHECK(result.format == source.format);
  FUZZ_CHECK(result.width == (swapsSides ? source.height : source.width));
  FUZZ_CHECK(result.height == (swapsSides ? source.width : source.height));
  for (std::int32_t y = 0; y < result.height; ++y)
    for (std::int32_t x = 0; x < result.width; ++x) {
      std::int32_t sx, sy;
      map(sx, sy, x, y, source.width, source.height);
      FUZZ_CHECK(SamePixel(result, x, y, source, sx, sy));
    }
}

void Identity(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  sx = x, sy = y;
}
void Mirror(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t) {
  sx = w - 1 - x, sy = y;
}
void HalfTurn(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  sx = w - 1 - x, sy = h - 1 - y;
}
void UpsideDown(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t h) {
  sx = x, sy = h - 1 - y;
}
void Clockwise(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t h) {
  sx = y, sy = h - 1 - x;
}
void CounterClockwise(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t) {
  sx = w - 1 - y, sy = x;
}
void Transpose(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
  sx = y, sy = x;
}
void Transverse(std::int32_t& sx, std::int32_t& sy, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  sx = w - 1 - y, sy = h - 1 - x;
}

// A copy in the picture's own format, with its palette and information object.
cPicture SameFormatCopy(const cPicture& source) {
  cPicture copy;
  FUZZ_CHECK(copy.Create(source.width, source.height, source.format));
  FUZZ_CHECK(copy.CopyPixels(source));
  return copy;
}

std::unique_ptr<PictureFile::cExifInfo> Record(std::uint32_t orientation) {
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(static_cast<std::uint16_t>(orientation));
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  const std::int32_t format = kFormats[in.Byte() % std::size(kFormats)];
  const auto width = static_cast<std::int32_t>(in.Range(1, 40));
  const auto height = static_cast<std::int32_t>(in.Range(1, 40));
  const std::uint8_t flags = in.Byte();
  // Orientation is a SHORT in the record.
  const std::uint32_t orientation = flags & 0x80 ? (in.U32() & 0xFFFF) : in.Range(0, 9);
  const std::uint32_t paletteCount = flags & 1 ? in.Range(1, 300) : 0;
  std::vector<std::uint32_t> palette(paletteCount);
  for (std::uint32_t& entry : palette) entry = in.U32();

  cPicture source;
  FUZZ_CHECK(source.Create(width, height, format));
  const std::string_view bytes = in.Rest();
  for (std::int32_t y = 0; y < height; ++y)
    for (std::ptrdiff_t i = 0; i < source.stride; ++i) {
      const std::size_t at = std::size_t(y) * source.stride + i;
      source.Row(y)[i] = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[at % bytes.size()]);
    }
  if (paletteCount) source.SetPalette(palette.data(), paletteCount);
  if (flags & 2) source.SetInfo(Record(orientation));

  // To Argb32, by CreateCopy and by the copy constructor.
  const bool known = format != 0x0801;
  cPicture upright;
  const bool copied = upright.CreateCopy(source);
  FUZZ_CHECK(copied || !known);
  if (!copied) {
    // A layout without a conversion rule: go on with a blank picture of the size.
    FUZZ_CHECK(upright.Create(width, height, Painter::Argb32));
    upright.Fill(0);
    upright.palette.Assign(source.palette);
    upright.SetInfo(source.info ? source.info->Clone() : nullptr);
  }
  FUZZ_CHECK(upright.format == Painter::Argb32 && upright.width == width && upright.height == height);
  FUZZ_CHECK(upright.palette.count == paletteCount);
  FUZZ_CHECK(paletteCount == 0 || std::memcmp(upright.palette.colors, palette.data(), paletteCount * 4) == 0);
  FUZZ_CHECK((upright.info != nullptr) == (source.info != nullptr));
  FUZZ_CHECK(!upright.info || upright.info->Orientation() == orientation);
  if (known) {
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) FUZZ_CHECK(Word(upright.PixelAt(x, y)) == Converted(source, x, y));
    const cPicture assigned(source);
    CheckMapped(assigned, upright, false, Identity);
  }

  // Orientation in the file's own layout; 4-bit pictures are left as they are.
  cPicture turned = SameFormatCopy(source);
  const auto record = Record(orientation);
  FUZZ_CHECK(cPicture::ApplyExifOrientation(turned, record.get()));
  FUZZ_CHECK(turned.palette.count == paletteCount);
  const bool wholeBytes = format != Painter::Indexed4;
  switch (wholeBytes ? orientation : 0) {
    case 2: CheckMapped(turned, source, false, Mirror); break;
    case 3: CheckMapped(turned, source, false, HalfTurn); break;
    case 6: CheckMapped(turned, source, true, Clockwise); break;
    case 8: CheckMapped(turned, source, true, CounterClockwise); break;
    case 4:
    case 5:
    case 7:
      // Mirrored orientations: only the sides are checked here; ApplyInfoOrientation
      // below must undo them.
      FUZZ_CHECK(turned.width == (orientation == 4 ? width : height));
      break;
    default:
      if (wholeBytes) {
        CheckMapped(turned, source, false, Identity);
      } else {
        FUZZ_CHECK(turned.width == width && turned.height == height);
        for (std::int32_t y = 0; y < height; ++y)
          FUZZ_CHECK(std::memcmp(turned.Row(y), source.Row(y), source.RowBytes()) == 0);
      }
      break;
  }

  // On Argb32: set upright, then back as the information object says.
  cPicture back = SameFormatCopy(upright);
  back.SetInfo(Record(orientation));
  FUZZ_CHECK(cPicture::ApplyExifOrientation(back, back.info));
  back.ApplyInfoOrientation();
  FUZZ_CHECK(back.info && back.info->Orientation() == orientation);
  CheckMapped(back, upright, false, Identity);

  // Flips and turns into a second picture, and the flip in place in any layout.
  const bool horizontal = flags & 4, vertical = flags & 8;
  cPicture flipped = SameFormatCopy(upright);
  FUZZ_CHECK(flipped.FlipFrom(upright, horizontal, vertical));
  cPicture inPlace = SameFormatCopy(source);
  FUZZ_CHECK(inPlace.Flip(horizontal, vertical));
  const Mapping flip = horizontal ? (vertical ? HalfTurn : Mirror) : (vertical ? UpsideDown : Identity);
  CheckMapped(flipped, upright, false, flip);
  if (wholeBytes) CheckMapped(inPlace, source, false, flip);

  cPicture rotated;
  FUZZ_CHECK(rotated.Create(height, width, Painter::Argb32));
  FUZZ_CHECK(rotated.RotateFrom(upright, horizontal));
  CheckMapped(rotated, upright, true, horizontal ? Clockwise : CounterClockwise);
  FUZZ_CHECK(rotated.TransposeFrom(upright, vertical));
  CheckMapped(rotated, upright, true, vertical ? Transverse : Transpose);
  return 0;
}
