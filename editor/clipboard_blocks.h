#pragma once
// The clipboard's picture blocks as bytes: the program's private block
// ("Morlaven Clip") and the device-independent bitmaps of other programs.
// Blocks come from any process, so every reader takes the block's real size
// and refuses whatever does not fit it; a refused block never yields a
// picture. Platform-free.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "raster/picture.h"

// A rendered copy picture and its canvas placement (x, y, width, height).
struct cMvCopyPicture {
  Painter::cPicture picture;
  cRect placement;  // left, top, right = width, bottom = height
};

constexpr std::size_t kClipBlockHeaderSize = 36;
constexpr std::uint32_t kClipBlockFormat = 0x12000;

// The private block of the picture: 36-byte header, then the rows top first.
// Empty when the block would not fit memory.
bool EncodeClipBlock(const cMvCopyPicture& copy, bool objects, std::vector<std::uint8_t>& out);
// The same block written straight into memory of ClipBlockSize bytes (a system
// block, with no copy of the pixels on the way).
std::uint64_t ClipBlockSize(const cMvCopyPicture& copy);
void WriteClipBlock(const cMvCopyPicture& copy, bool objects, std::uint8_t* out);

struct cClipBlockHeader {
  cRect placement;  // x, y, width, height
  bool objects = false;
  std::uint32_t format = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
};
// The header when the block is sound: at least 36 bytes, format 0x12000, width
// and height within the picture limit, stride = width x 4, and the rows within
// the block.
bool ReadClipBlockHeader(const std::uint8_t* data, std::size_t size, cClipBlockHeader& header);
// The picture and placement of a sound block.
bool DecodeClipBlock(const std::uint8_t* data, std::size_t size, cMvCopyPicture& out, bool* objects = nullptr);

struct cDibHeaderInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;  // absolute
  std::uint16_t bitCount = 0;
  bool topDown = false;
};
// A DIB (CF_DIB or CF_DIBV5: a BITMAPINFOHEADER or V4/V5 header, its masks or
// palette, then the rows) that can be decoded: header size 40, 108 or 124;
// one plane; 8 bits (BI_RGB, a palette of biClrUsed entries, 0 meaning 256),
// 16 bits (BI_RGB 5-5-5 or BI_BITFIELDS), 24 bits (BI_RGB) or 32 bits (BI_RGB
// or BI_BITFIELDS); the palette, masks and rows within the block.
bool ReadDibHeader(const std::uint8_t* data, std::size_t size, cDibHeaderInfo& info);
// The DIB as a 32-bit picture (opaque; a 32-bit DIB's alpha is not used).
// False, with the picture empty, for anything ReadDibHeader refuses.
bool DecodeDib(const std::uint8_t* data, std::size_t size, Painter::cPicture& out);
// The picture as a CF_DIBV5 (32-bit, straight alpha, bottom-up, BI_BITFIELDS)
// or, without alpha, a CF_DIB (24-bit, BI_RGB, bottom-up).
bool EncodeDib(const Painter::cPicture& picture, bool v5, std::vector<std::uint8_t>& out);
// The same DIB written straight into memory of DibSize bytes (0: no DIB for the
// picture). With `under`, the 24-bit DIB shows the picture over that opaque
// colour (source-over, as BlendRect does), one row at a time.
std::uint64_t DibSize(const Painter::cPicture& picture, bool v5);
void WriteDib(const Painter::cPicture& picture, bool v5, std::uint8_t* out, const std::uint32_t* under = nullptr);
