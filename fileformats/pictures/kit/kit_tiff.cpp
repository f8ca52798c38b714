// TIFF through libtiff: the first directory. Plain strips of 8- or 16-bit RGB or grey
// and palette images stored top row first are read row by row (ReadRows); everything
// else goes through libtiff's RGBA reader, which handles every photometric
// interpretation, depth and layout it knows, and the raster it gives in stored order is
// turned by the Orientation tag (5 to 8 swap the sides). Unassociated and unspecified
// extra samples are declared associated to that reader so it passes the samples
// unchanged; associated alpha is divided out afterwards. Before any pixel memory is
// taken, the strips or tiles must lie in the file and, for the codings whose expansion
// is bounded, be able to hold the picture. Written as 8-bit RGB or RGBA (unassociated
// alpha), LZW with the horizontal predictor. Messages go to handlers of this handle
// (and quiet global ones), never to stderr.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "fileformats/pictures/kit/kit_image.h"
#include "foundation/large_pages.h"

namespace PictureFile::Kit {

namespace {

struct cStream {
  const std::uint8_t* data = nullptr;
  std::vector<std::uint8_t>* out = nullptr;
  std::uint64_t size = 0, at = 0;
};

tmsize_t StreamRead(thandle_t h, void* buffer, tmsize_t n) {
  auto* s = static_cast<cStream*>(h);
  const std::uint8_t* base = s->out ? s->out->data() : s->data;
  if (n <= 0 || s->at >= s->size) return 0;
  const std::uint64_t take = std::min<std::uint64_t>(std::uint64_t(n), s->size - s->at);
  std::memcpy(buffer, base + s->at, std::size_t(take));
  s->at += take;
  return tmsize_t(take);
}

tmsize_t StreamWrite(thandle_t h, void* buffer, tmsize_t n) {
  auto* s = static_cast<cStream*>(h);
  if (!s->out || n < 0) return 0;
  try {
    const std::uint64_t end = s->at + std::uint64_t(n);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (s->at == s->out->size()) {
      s->out->insert(s->out->end(), bytes, bytes + n);  // appended without clearing first
    } else {
      if (end > s->out->size()) s->out->resize(std::size_t(end));
      std::memcpy(s->out->data() + s->at, bytes, std::size_t(n));
    }
    s->at = end;
    s->size = s->out->size();
  } catch (...) {
    return 0;
  }
  return n;
}

toff_t StreamSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<cStream*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = s->at;
  if (whence == SEEK_END) base = s->size;
  const std::uint64_t to = base + offset;
  if (to > (std::uint64_t(1) << 40)) return toff_t(-1);
  s->at = to;
  return to;
}

int StreamClose(thandle_t) { return 0; }
toff_t StreamSize(thandle_t h) { return static_cast<cStream*>(h)->size; }
// A file being read is already in memory: libtiff reads its strips and tiles in place
// (without a map it refuses some uncompressed tiled files as damaged).
int MapFile(thandle_t h, void** base, toff_t* size) {
  auto* s = static_cast<cStream*>(h);
  if (s->out || !s->data) return 0;
  *base = const_cast<std::uint8_t*>(s->data);
  *size = toff_t(s->size);
  return 1;
}
void UnmapFile(thandle_t, void*, toff_t) {}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }
void QuietGlobal(const char*, const char*, va_list) {}

TIFF* Open(cStream& stream, const char* mode, std::uint64_t maxAllocation) {
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    TIFFSetErrorHandler(QuietGlobal);
    TIFFSetWarningHandler(QuietGlobal);
  });
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
  if (maxAllocation) TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAllocation));
  TIFF* tif = TIFFClientOpenExt("memory", mode, &stream, StreamRead, StreamWrite, StreamSeek, StreamClose,
                                StreamSize, MapFile, UnmapFile, options);
  TIFFOpenOptionsFree(options);
  return tif;
}

struct cTiffCloser {
  TIFF* tif;
  ~cTiffCloser() {
    if (tif) TIFFClose(tif);
  }
};

// A premultiplied 16-bit sample divided by its 16-bit alpha: the 16-bit colour is
// rounded and clamped, then its 8-bit value truncated; zero alpha gives black.
std::uint8_t Unpremultiply16(std::uint32_t c, std::uint32_t a) {
  if (a == 0) return 0;
  const std::uint64_t q = (std::uint64_t(c) * 65535 * 2 + a) / (std::uint64_t(a) * 2);
  return std::uint8_t(std::min<std::uint64_t>(q, 65535) / 257);
}

std::uint8_t Unpremultiply(std::uint32_t c, std::uint32_t a) { return Unpremultiply16(c * 257, a * 257); }

// Plain strips of 8- or 16-bit RGB or grey samples (with or without alpha) and palette
// images are read row by row, straight into the image: it spares the RGBA reader's
// full-size raster, keeps 16-bit samples whole until associated alpha is divided out,
// and reads a 16-bit colour map as value / 257 where the RGBA reader takes its high
// byte. 16-bit samples otherwise become 8 bits rounded (v x 255 / 65535).
bool ReadRows(TIFF* tif, cImage& image, std::uint32_t w, std::uint32_t h, std::uint16_t photometric,
              std::uint16_t bits, std::uint16_t samples, bool alpha, bool divide) {
  const bool palette = photometric == PHOTOMETRIC_PALETTE;
  std::uint8_t map[3][256] = {};
  if (palette) {
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue)
      return image.Fail(PictureError::BadFormat);
    const std::uint32_t n = 1u << bits;
    bool sixteen = false;
    for (std::uint32_t i = 0; i < n; ++i) sixteen = sixteen || red[i] > 255 || green[i] > 255 || blue[i] > 255;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint16_t* c[3] = {blue, green, red};
      for (int k = 0; k < 3; ++k) map[k][i] = std::uint8_t(sixteen ? c[k][i] / 257u : c[k][i]);
    }
  }
  const tmsize_t lineSize = TIFFScanlineSize(tif);
  if (lineSize <= 0) return image.Fail(PictureError::BadFormat);
  const std::uint64_t needed = (std::uint64_t(w) * samples * bits + 7) / 8;
  if (std::uint64_t(lineSize) < needed) return image.Fail(PictureError::BadFormat);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize), 0);
  if (!image.Create(std::int32_t(w), std::int32_t(h), 24) || (alpha && !image.AddAlpha())) return false;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK;
  const std::uint32_t alphaAt = grey ? 1 : 3;
  for (std::uint32_t y = 0; y < h; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return image.Fail(PictureError::BadFormat);
    std::uint8_t* dst = image.Row(std::int32_t(h - 1 - y));
    std::uint8_t* a = alpha ? image.AlphaRow(std::int32_t(h - 1 - y)) : nullptr;
    if (palette) {
      for (std::uint32_t x = 0; x < w; ++x, dst += 3) {
        const std::uint32_t bit = x * bits;
        const std::uint32_t index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        dst[0] = map[0][index];
        dst[1] = map[1][index];
        dst[2] = map[2][index];
      }
    } else if (bits == 8) {
      const std::uint8_t* v = line.data();
      if (!grey && !alpha && samples == 3) {
        for (std::uint32_t x = 0; x < w; ++x, dst += 3, v += 3) {
          dst[0] = v[2];
          dst[1] = v[1];
          dst[2] = v[0];
        }
        continue;
      }
      for (std::uint32_t x = 0; x < w; ++x, dst += 3, v += samples) {
        std::uint32_t r = v[0], g = grey ? v[0] : v[1], b = grey ? v[0] : v[2];
        if (alpha) {
          const std::uint32_t av = v[alphaAt];
          a[x] = std::uint8_t(av);
          if (divide) {
            r = Unpremultiply(r, av);
            g = Unpremultiply(g, av);
            b = Unpremultiply(b, av);
          }
        }
        dst[0] = std::uint8_t(b);
        dst[1] = std::uint8_t(g);
        dst[2] = std::uint8_t(r);
      }
    } else {
      const auto* v = reinterpret_cast<const std::uint16_t*>(line.data());
      auto eight = [](std::uint32_t c) { return std::uint8_t((c * 255 + 32767) / 65535); };
      for (std::uint32_t x = 0; x < w; ++x, dst += 3, v += samples) {
        const std::uint32_t r = v[0], g = grey ? v[0] : v[1], b = grey ? v[0] : v[2];
        if (alpha && divide) {
          const std::uint32_t av = v[alphaAt];
          dst[0] = Unpremultiply16(b, av);
          dst[1] = Unpremultiply16(g, av);
          dst[2] = Unpremultiply16(r, av);
        } else {
          dst[0] = eight(b);
          dst[1] = eight(g);
          dst[2] = eight(r);
        }
        if (alpha) a[x] = eight(v[alphaAt]);
      }
    }
  }
  return true;
}

// Decoded bytes per stored byte at most, for the codings with a bound; 0 for the rest
// (JPEG, the fax codings and others whose tiny data can stand for a large picture).
std::uint64_t Expansion(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;  // two bytes give at most 128
    case COMPRESSION_LZW: return 3641;     // a code of 9 bits or more gives at most 4096 bytes
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;  // two bits give at most 258 bytes
    default: return 0;
  }
}

// Every strip or tile lies in the file, and together they can expand to at least
// `needed` bytes: a header claiming a huge picture over a few bytes is refused before
// libtiff or we allocate for it.
bool DataCanHold(TIFF* tif, std::uint64_t fileSize, std::uint64_t needed, std::uint16_t compression) {
  const std::uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  if (count == 0) return false;
  std::uint64_t stored = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    int failed = 0;
    const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
    const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(tif, i, &failed);
    if (failed || bytes == 0 || offset > fileSize || bytes > fileSize - offset) return false;
    stored += bytes;
  }
  const std::uint64_t ratio = Expansion(compression);
  return ratio == 0 || stored >= (needed + ratio - 1) / ratio;
}

// For a coding without a bound: the first scan line (strips) or tile decodes, read
// through a handle of its own before anything of the picture's size is allocated. Junk
// behind a huge header fails here.
bool FirstDataDecodes(const std::uint8_t* data, std::size_t size, std::uint64_t cap) {
  cStream stream;
  stream.data = data;
  stream.size = size;
  cTiffCloser closer{Open(stream, "r", cap)};
  TIFF* tif = closer.tif;
  if (!tif) return false;
  std::uint16_t compression = 0, photometric = 0;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  if (compression == COMPRESSION_JPEG && photometric == PHOTOMETRIC_YCBCR)
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);  // as the RGBA reader asks
  const tmsize_t bytes = TIFFIsTiled(tif) ? TIFFTileSize(tif) : TIFFScanlineSize(tif);
  if (bytes <= 0) return false;
  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[std::size_t(bytes)]);
  if (!buffer) return false;
  if (TIFFIsTiled(tif)) return TIFFReadEncodedTile(tif, 0, buffer.get(), bytes) > 0;
  return TIFFReadScanline(tif, buffer.get(), 0, 0) >= 0;
}

// Where stored pixel (column c, row r) of a sw x sh raster goes for each Orientation:
// 1 as stored, 2 mirrored, 3 turned 180, 4 upside down, 5 transposed, 6 turned a
// quarter clockwise, 7 transversed, 8 turned a quarter anticlockwise. Other values
// read as 1.
void Place(std::uint16_t orientation, std::uint32_t c, std::uint32_t r, std::uint32_t sw, std::uint32_t sh,
           std::uint32_t& x, std::uint32_t& y) {
  switch (orientation) {
    case ORIENTATION_TOPRIGHT: x = sw - 1 - c, y = r; break;
    case ORIENTATION_BOTRIGHT: x = sw - 1 - c, y = sh - 1 - r; break;
    case ORIENTATION_BOTLEFT: x = c, y = sh - 1 - r; break;
    case ORIENTATION_LEFTTOP: x = r, y = c; break;
    case ORIENTATION_RIGHTTOP: x = sh - 1 - r, y = c; break;
    case ORIENTATION_RIGHTBOT: x = sh - 1 - r, y = sw - 1 - c; break;
    case ORIENTATION_LEFTBOT: x = r, y = sw - 1 - c; break;
    default: x = c, y = r;
  }
}

}  // namespace

bool DecodeTiff(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info) {
  if (size < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
    return image.Fail(PictureError::BadFormat);
  cStream stream;
  stream.data = data;
  stream.size = size;
  // Strips and tiles may be several times the picture's 4 bytes a pixel.
  const std::uint64_t cap = std::min<std::uint64_t>(cPictureFile::decodeByteLimit * 4 + (1 << 20), std::uint64_t(1) << 40);
  cTiffCloser closer{Open(stream, "r", cap)};
  TIFF* tif = closer.tif;
  if (!tif) return image.Fail(PictureError::BadFormat);
  std::uint32_t w = 0, h = 0;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
    return image.Fail(PictureError::BadFormat);
  if (!image.CheckSize(w, h)) return false;
  if (TIFFIsTiled(tif)) {
    std::uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    if (!image.CheckSize(tw, th)) return false;
  }
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) orientation = ORIENTATION_TOPLEFT;
  const bool turned = orientation >= ORIENTATION_LEFTTOP;

  // An unspecified extra sample is alpha as it is stored, like an unassociated one.
  std::uint16_t extraCount = 0;
  std::uint16_t* extraTypes = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
  bool unassociated = false;
  if (extraCount >= 1 && extraTypes &&
      (extraTypes[0] == EXTRASAMPLE_UNASSALPHA || extraTypes[0] == EXTRASAMPLE_UNSPECIFIED)) {
    std::vector<std::uint16_t> types(extraTypes, extraTypes + extraCount);
    types[0] = EXTRASAMPLE_ASSOCALPHA;
    unassociated = true;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
  }

  char message[1024] = {};
  if (!TIFFRGBAImageOK(tif, message)) return image.Fail(PictureError::Unsupported);
  TIFFRGBAImage reader;
  if (!TIFFRGBAImageBegin(&reader, tif, 1, message)) return image.Fail(PictureError::Unsupported);
  const bool alpha = reader.alpha != 0;
  const std::uint32_t outW = turned ? h : w, outH = turned ? w : h;
  if (info) {
    TIFFRGBAImageEnd(&reader);
    info->width = std::int32_t(outW);
    info->height = std::int32_t(outH);
    info->hasAlpha = alpha;
    return true;
  }
  std::uint16_t photometric = 0, bits = 0, samples = 0, planar = 0, compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  // Subsampled chroma may take less than a sample a pixel: the luma alone is counted.
  const std::uint64_t countedSamples = photometric == PHOTOMETRIC_YCBCR ? 1 : samples;
  if (!DataCanHold(tif, size, std::uint64_t(w) * h * countedSamples * bits / 8, compression)) {
    TIFFRGBAImageEnd(&reader);
    return image.Fail(PictureError::CutShort);
  }
  if (Expansion(compression) == 0 && !FirstDataDecodes(data, size, cap)) {
    TIFFRGBAImageEnd(&reader);
    return image.Fail(PictureError::BadFormat);
  }
  const bool rows = !TIFFIsTiled(tif) && planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
  const std::uint16_t colourSamples = photometric == PHOTOMETRIC_RGB ? 3 : 1;
  const bool plain = (bits == 8 || bits == 16) && sampleFormat == SAMPLEFORMAT_UINT &&
                     (photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_MINISBLACK) &&
                     samples >= colourSamples + (alpha ? 1 : 0);
  const bool palette = !alpha && photometric == PHOTOMETRIC_PALETTE && samples == 1 && bits >= 1 && bits <= 8 &&
                       (bits & (bits - 1)) == 0;
  // Row by row fills a picture made first; data of a coding without a bound, which the
  // check above cannot judge, goes through the reader's raster, touched only as rows
  // decode, and the picture is made once they have.
  if (rows && (plain || palette) && Expansion(compression) != 0) {
    TIFFRGBAImageEnd(&reader);
    if (ReadRows(tif, image, w, h, photometric, bits, samples, alpha, alpha && !unassociated)) return true;
    image.Clear();
    return false;
  }
  // The raster in stored order (the reader asked for the file's own orientation flips
  // nothing), left unfilled so that a decode failing early touches little of it.
  std::unique_ptr<std::uint32_t[]> raster(new (std::nothrow) std::uint32_t[std::size_t(w) * std::size_t(h)]);
  if (!raster) {
    TIFFRGBAImageEnd(&reader);
    return image.Fail(PictureError::OutOfMemory);
  }
  reader.req_orientation = orientation;
  const bool ok = TIFFRGBAImageGet(&reader, raster.get(), w, h) != 0;
  TIFFRGBAImageEnd(&reader);
  if (!ok) return image.Fail(PictureError::BadFormat);
  if (!image.Create(std::int32_t(outW), std::int32_t(outH), 24) || (alpha && !image.AddAlpha())) return false;
  const bool divide = alpha && !unassociated;
  for (std::uint32_t r = 0; r < h; ++r) {
    const std::uint32_t* src = raster.get() + std::size_t(r) * w;
    for (std::uint32_t c = 0; c < w; ++c) {
      const std::uint32_t p = src[c];
      std::uint32_t red = TIFFGetR(p), green = TIFFGetG(p), blue = TIFFGetB(p);
      if (divide) {
        const std::uint32_t av = TIFFGetA(p);
        red = Unpremultiply(red, av);
        green = Unpremultiply(green, av);
        blue = Unpremultiply(blue, av);
      }
      std::uint32_t x = 0, y = 0;
      Place(orientation, c, r, w, h, x, y);
      std::uint8_t* dst = image.Row(std::int32_t(outH - 1 - y)) + std::size_t(x) * 3;
      dst[0] = std::uint8_t(blue);
      dst[1] = std::uint8_t(green);
      dst[2] = std::uint8_t(red);
      if (alpha) image.AlphaRow(std::int32_t(outH - 1 - y))[x] = std::uint8_t(TIFFGetA(p));
    }
  }
  return true;
}

constexpr std::uint32_t kStripBytes = std::uint32_t(1) << 18;

bool EncodeTiff(cImage& image, std::vector<std::uint8_t>& out) {
  if (image.bpp != 24 && !image.IncreaseBpp(24)) return false;
  const bool alpha = image.HasAlpha();
  const int samples = alpha ? 4 : 3;
  cStream stream;
  stream.out = &out;
  out.clear();
  // Room for the raw samples up front (untouched pages cost nothing): the
  // coded strips then land without the vector moving as it grows.
  try {
    const std::size_t raw = std::size_t(image.width) * std::size_t(image.height) * std::size_t(samples);
    out.reserve(raw + (std::size_t(1) << 16));
    Memory::AdviseLargePages(out.data(), out.capacity());
  } catch (const std::bad_alloc&) {
  }
  cTiffCloser closer{Open(stream, "w", 0)};
  TIFF* tif = closer.tif;
  if (!tif) return image.Fail(PictureError::WriteFailed);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(image.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(image.height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  if (alpha) {
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
  }
  // Strips of about kStripBytes: libtiff's default of 8 KB gives rows this wide
  // a strip each, and every strip starts the LZW coder afresh (its table
  // cleared), which cost much of the encode.
  const std::uint32_t lineBytes = std::uint32_t(image.width) * std::uint32_t(samples);
  const std::uint32_t stripRows = std::clamp<std::uint32_t>(kStripBytes / lineBytes, 1, std::uint32_t(image.height));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stripRows);
  std::vector<std::uint8_t> line(std::size_t(image.width) * std::size_t(samples));
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::int32_t k = image.height - 1 - y;
    const std::uint8_t* src = image.Row(k);
    const std::uint8_t* a = alpha ? image.AlphaRow(k) : nullptr;
    std::uint8_t* dst = line.data();
    for (std::int32_t x = 0; x < image.width; ++x, src += 3, dst += samples) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
      if (a) dst[3] = a[x];
    }
    if (TIFFWriteScanline(tif, line.data(), std::uint32_t(y), 0) < 0) return image.Fail(PictureError::WriteFailed);
  }
  if (!TIFFWriteDirectory(tif)) return image.Fail(PictureError::WriteFailed);
  TIFFClose(tif);
  closer.tif = nullptr;
  return true;
}

}  // namespace PictureFile::Kit
