#pragma once
// The image codec kit: one in-memory image (1, 4, 8 or 24 bits per pixel, rows bottom
// row first, an optional palette, an optional alpha plane, a transparent index and
// colour) with the codecs and colour reductions the picture files need.
//
// Every decoder checks the image's sides against 32767 and width x height x 4 against
// cPictureFile::decodeByteLimit before it allocates pixels, and refuses (CutShort) data
// that cannot hold the picture its header claims, by the most its coding can expand;
// a library error, a damaged header or data that ends before the last row fails the
// whole call and leaves the image empty, never half filled. Encoders build the file in memory; Save hands the
// bytes to an atomic file, so a failed save keeps the old file. Library messages never
// reach stderr.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fileformats/pictures/picture_file.h"

namespace Storage {
class cFile;
}

namespace PictureFile::Kit {

// The kit's format numbers.
enum Format : int {
  kFormatUnknown = 0,
  kFormatBmp = 1,
  kFormatGif = 2,
  kFormatPng = 4,
  kFormatIco = 5,
  kFormatTif = 6,
  kFormatTga = 7,
  kFormatPcx = 8,
  kFormatWbmp = 9,
  kFormatMetafile = 10,  // WMF and EMF
  kFormatJp2 = 11,       // JPEG 2000 in its JP2 boxes
  kFormatJpc = 12,       // a bare JPEG 2000 codestream
  kFormatPgx = 13,
  kFormatPnm = 14,
  kFormatRas = 15,
  kFormatSka = 18,
  kFormatPsd = 20,
};

// Codec option of PNG: write interlaced.
constexpr std::uint32_t kPngInterlaced = 1;
// How every PNG is deflated: zlib's level 2 with the Sub filter on every row. On a
// photo that is about ten times faster than level 6 with libpng's adaptive choice of
// filters, for about a tenth more bytes; the pixels are the same either way.
constexpr int kPngCompressionLevel = 2;
constexpr int kPngRowFilter = 0x10;  // PNG_FILTER_SUB

// What a header tells without decoding the pixels; the same answers as a full decode.
struct cImageInfo {
  std::int32_t width = 0, height = 0;
  bool hasAlpha = false;  // an alpha plane (a transparent index or key colour is not one)
};

// Rows a decoder may write straight into, top row first: 8-bit blue, green, red
// and, when asked for, alpha.
class cRowTarget {
 public:
  virtual ~cRowTarget() = default;
  // Makes the storage of the whole image; false (error set) when it cannot.
  virtual bool Prepare(std::int32_t width, std::int32_t height, bool alpha, PictureError& error) = 0;
  virtual std::uint8_t* Row(std::int32_t y) = 0;
};

// Rows handed on one at a time as a decoder makes them, top row first: blue, green,
// red and alpha (255 where the file has none). Its calls must not throw.
class cRowReceiver {
 public:
  virtual ~cRowReceiver() = default;
  // Before the first row; false stops the decode.
  virtual bool Begin(std::int32_t width, std::int32_t height, bool alpha) = 0;
  // False stops the decode.
  virtual bool Row(const std::uint8_t* pixels) = 0;
};

// Colours are 4-byte entries blue, green, red, fourth byte (0xAARRGGBB as a value).
class cImage {
 public:
  // Decodes the file's first image; false (error set, image empty) on any failure.
  bool Load(const char16_t* path, int format);
  bool Decode(const std::uint8_t* data, std::size_t size, int format);
  // Reads the header only where the format allows it.
  bool ReadInfo(const std::uint8_t* data, std::size_t size, int format, cImageInfo& info);
  bool LoadInfo(const char16_t* path, int format, cImageInfo& info);
  // As Load, but a PNG without a key colour goes straight into target's rows (direct
  // set, this image left empty): no copy, no parting and joining of alpha. On failure
  // target may hold part of the pixels.
  bool LoadInto(const char16_t* path, int format, cRowTarget& target, bool& direct);

  // Encodes in memory; false (error set, out unspecified) when this image cannot be
  // written in the format.
  bool Encode(int format, std::vector<std::uint8_t>& out);
  // Encodes and writes through an atomic file: WriteFailed keeps the old file. The
  // extension picks the PNM kind.
  bool Save(const char16_t* path, int format);

  // A blank image (palette entries zero for up to 8 bits); false on a bad depth or size.
  bool Create(std::int32_t width, std::int32_t height, int bitsPerPixel);
  // From rows top row first: 1, 4, 8, 24 or 32 bits; 32-bit rows give blue, green,
  // red and their fourth byte as the alpha plane. Indexed rows take the palette given
  // (or a grey ramp when none is).
  bool CreateFromArray(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                       int bitsPerPixel, std::ptrdiff_t rowBytes,
                       const std::uint32_t* palette = nullptr, std::size_t paletteSize = 0);
  void Clear();

  // Indexed images become 24 bits through their palette; the transparent index
  // stays (its colour is transparentColor). Only 24 is accepted as a target.
  bool IncreaseBpp(int bitsPerPixel);
  // Maps a 24-bit image (an indexed one is raised first) to bits 1..8 of storage 1, 4
  // or 8, with min(colorCount, 2^bits) colours of palette (or of the fixed palette when
  // palette is null: black and white for 1 bit, a uniform cube for more, a grey ramp
  // below 8 colours), nearest colour or Floyd-Steinberg diffusion in scan order.
  bool DecreaseBpp(int bits, bool errorDiffusion, const std::uint32_t* palette, int colorCount);
  // Index of the palette entry nearest in blue, green and red (the lowest on a tie);
  // 0 without a palette.
  int GetNearestIndex(std::uint32_t color) const;
  std::uint32_t GetPaletteColor(int index) const;
  // An 8-bit grey-ramp image of the luminance (0.299 R + 0.587 G + 0.114 B).
  bool GrayScale();
  // Composes the colours over transparentColor by alpha and drops the alpha plane.
  void AlphaStrip();

  void SetCodecOption(std::uint32_t option, int format);

  bool IsValid() const { return !bits.empty(); }
  bool HasAlpha() const { return !alpha.empty(); }
  std::uint8_t* Row(std::int32_t y) { return bits.data() + std::ptrdiff_t(y) * rowBytes; }
  const std::uint8_t* Row(std::int32_t y) const { return bits.data() + std::ptrdiff_t(y) * rowBytes; }
  std::uint8_t* AlphaRow(std::int32_t y) { return alpha.data() + std::ptrdiff_t(y) * width; }
  const std::uint8_t* AlphaRow(std::int32_t y) const { return alpha.data() + std::ptrdiff_t(y) * width; }
  // The palette index of pixel x of a row of an indexed image.
  int IndexAt(const std::uint8_t* row, std::int32_t x) const;
  void SetIndexAt(std::uint8_t* row, std::int32_t x, int index);
  // Gives the image an alpha plane, all 255; false when out of memory.
  bool AddAlpha();

  std::int32_t width = 0, height = 0;
  int bpp = 0;                   // 1, 4, 8 or 24
  std::ptrdiff_t rowBytes = 0;   // rows padded to 4 bytes
  std::vector<std::uint8_t> bits;
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> alpha;  // width bytes a row, bottom row first; empty when none
  int transparentIndex = -1;        // negative when none; 0 marks a key colour on 24 bits
  std::uint32_t transparentColor = 0;
  bool paletteHasAlpha = false;     // the palette's fourth bytes are alpha
  std::uint32_t pngOptions = 0;
  bool pnmGrey = false;  // PNM is written as P5 (set by Save for a "pgm" path)
  PictureError error = PictureError::None;

  bool Fail(PictureError e) {
    error = e;
    return false;
  }
  // TooLarge for a side outside 1..32767 or width x height x 4 over the decode limit.
  bool CheckSize(std::int64_t w, std::int64_t h);
};

// Octree colour quantizer: leaves at depth colorBits, merged deepest first while more
// than maxColors are left, never below maxColors (a picture with that many leaves keeps
// exactly that many); colours that agree in their top colorBits bits share a leaf.
class cQuantizer {
 public:
  cQuantizer(int maxColors, int colorBits);
  ~cQuantizer();
  cQuantizer(const cQuantizer&) = delete;
  cQuantizer& operator=(const cQuantizer&) = delete;

  // Adds every pixel of an image (indexed images through their palette).
  bool ProcessImage(const cImage& image);
  void AddColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  int GetColorCount() const { return leafCount; }
  // Zeroes 256 entries and fills the first GetColorCount with the leaves' mean colours.
  void SetColorTable(std::uint32_t* table) const;

  int maxColors, colorBits;

 private:
  struct cNode;
  cNode* root = nullptr;
  cNode* reducible[9] = {};
  int leafCount = 0;
  std::vector<cNode*> spare;
  cNode* NewNode(int level);
  void Reduce();
  void Release(cNode* leaf);
};

// The octree's colour bits for a palette of colorCount colours: 8 up to 16, else 7.
inline int QuantizerColorBits(int colorCount) { return colorCount <= 16 ? 8 : 7; }

// Codecs (kit_<format>.cpp). Each decodes into an empty image or fills info when it is
// not null (header only); each encoder reads a valid image.
bool DecodePng(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool DecodePngInto(const std::uint8_t* data, std::size_t size, cImage& image, cRowTarget& target, bool& direct);
bool EncodePng(cImage& image, std::vector<std::uint8_t>& out);
// A PNG read from the file as it decodes, its rows handed on and none kept. Unsupported,
// before the receiver is asked anything, for an interlaced file or one with a key colour.
bool DecodePngRows(Storage::cFile& file, std::uint64_t size, cImage& image, cRowReceiver& receiver);
bool DecodeGif(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeGif(cImage& image, std::vector<std::uint8_t>& out);
bool DecodeTiff(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeTiff(cImage& image, std::vector<std::uint8_t>& out);
bool DecodeJp2(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeJp2(cImage& image, bool codestream, std::vector<std::uint8_t>& out);
// GDI playback on Windows; elsewhere Unsupported.
bool DecodeMetafile(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
// Our own readers and writers of the simpler formats (kit_<format>.cpp).
bool DecodeIco(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeIco(cImage& image, std::vector<std::uint8_t>& out);
bool DecodePcx(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodePcx(cImage& image, std::vector<std::uint8_t>& out);
bool DecodeWbmp(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeWbmp(cImage& image, std::vector<std::uint8_t>& out);
bool DecodePnm(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodePnm(cImage& image, bool grey, std::vector<std::uint8_t>& out);
bool DecodeRas(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeRas(cImage& image, std::vector<std::uint8_t>& out);
bool DecodePgx(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodePgx(cImage& image, std::vector<std::uint8_t>& out);
bool DecodePsd(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool DecodeSka(const std::uint8_t* data, std::size_t size, cImage& image, cImageInfo* info);
bool EncodeSka(cImage& image, std::vector<std::uint8_t>& out);

}  // namespace PictureFile::Kit
