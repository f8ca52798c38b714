// A document opened as a picture on arbitrary bytes: a picture that loads has
// the size that GetInfo reports for the same file, and is empty when that size
// has no area; one reduced a tile at a time has the size asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 22;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.tmv", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string in = folder.Path("in.tmv");
  Morlaven::cTMvFile file;
  PictureFile::cPictureInfo info;
  const bool measured = file.GetInfo(info, in.c_str());
  // Reduced a tile at a time to a quarter (canvases the fuzzer can draw in its time).
  if (measured && info.width > 0 && info.height > 0 && std::int64_t(info.width) * info.height <= (1 << 22)) {
    const cPoint size{std::max(1, info.width / 4), std::max(1, info.height / 4)};
    Painter::cPicture reduced;
    if (file.LoadReduced(reduced, in.c_str(), size)) {
      FUZZ_CHECK(reduced.pixels != nullptr);
      FUZZ_CHECK(reduced.width == size.x && reduced.height == size.y);
    } else {
      FUZZ_CHECK(reduced.pixels == nullptr);
    }
  }
  Painter::cPicture picture;
  if (!file.Load(picture, in.c_str())) return 0;
  FUZZ_CHECK(measured);
  FUZZ_CHECK(info.format == 0x12000);
  if (info.width <= 0 || info.height <= 0) {
    // No canvas: an empty picture.
    FUZZ_CHECK(picture.pixels == nullptr);
    return 0;
  }
  FUZZ_CHECK(picture.pixels != nullptr);
  FUZZ_CHECK(picture.format == 0x12000);
  FUZZ_CHECK(picture.width == info.width && picture.height == info.height);
  return 0;
}
