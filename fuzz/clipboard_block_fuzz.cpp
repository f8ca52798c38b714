// Clipboard blocks from other processes: the private block and DIBs, any bytes,
// decoded or refused, never read past the block; a decoded picture has the
// header's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/clipboard_blocks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so the sanitizer sees any read past the end.
  std::vector<std::uint8_t> block(data, data + size);
  cClipBlockHeader header;
  cMvCopyPicture copy;
  const bool headerOk = ReadClipBlockHeader(block.data(), block.size(), header);
  const bool clipOk = DecodeClipBlock(block.data(), block.size(), copy);
  FUZZ_CHECK(headerOk == clipOk);
  if (clipOk) {
    if (header.width > 0 && header.height > 0) {
      FUZZ_CHECK(copy.picture.width == header.width);
      FUZZ_CHECK(copy.picture.height == header.height);
    } else {
      FUZZ_CHECK(copy.picture.IsEmpty());
    }
    FUZZ_CHECK(36 + std::uint64_t(header.stride) * std::uint64_t(header.height) <= size);
  } else {
    FUZZ_CHECK(copy.picture.IsEmpty());
  }
  cDibHeaderInfo info;
  Painter::cPicture picture;
  const bool dibHeaderOk = ReadDibHeader(block.data(), block.size(), info);
  const bool dibOk = DecodeDib(block.data(), block.size(), picture);
  FUZZ_CHECK(dibHeaderOk == dibOk);
  if (dibOk) {
    FUZZ_CHECK(picture.width == info.width);
    FUZZ_CHECK(picture.height == info.height);
  } else {
    FUZZ_CHECK(picture.IsEmpty());
  }
  return 0;
}
