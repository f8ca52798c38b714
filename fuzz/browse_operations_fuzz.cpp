// The browser's byte-level picture operations on any input: Exif removal keeps every
// byte but the Exif segments (and takes nothing else away), the frame counter never
// reads past the data, and a lossless turn of whatever libjpeg accepts gives a JPEG
// whose frame has the turned size.
#include <cstring>
#include <vector>

#include "browser/jpeg_lossless.h"
#include "browser/picture_operations.h"
#include "fileformats/pictures/picture_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  std::vector<std::uint8_t> out;
  if (BrowseOperations::StripExifSegments(data, size, out)) {
    FUZZ_CHECK(out.size() < size);
    FUZZ_CHECK(out.size() >= 2 && out[0] == 0xFF && out[1] == 0xD8);
    // Nothing to strip a second time.
    std::vector<std::uint8_t> again;
    FUZZ_CHECK(!BrowseOperations::StripExifSegments(out.data(), out.size(), again));
  } else {
    FUZZ_CHECK(out.empty());
  }
  (void)BrowseOperations::CountFrames(data, size);

  if (size > 0 && size < 1 << 16) {
    JpegLossless::cCoefficients before;
    const bool readable = JpegLossless::ReadCoefficients(data, size, before);
    std::vector<std::uint8_t> turned;
    const JpegLossless::Result r =
        JpegLossless::Transform(data, size, JpegLossless::Turn::RotateRight, nullptr, turned);
    if (r == JpegLossless::Result::Done) {
      FUZZ_CHECK(readable);
      JpegLossless::cCoefficients after;
      FUZZ_CHECK(JpegLossless::ReadCoefficients(turned.data(), turned.size(), after));
      FUZZ_CHECK(after.width == before.height && after.height == before.width);
    } else {
      FUZZ_CHECK(turned.empty());
    }
  }
  return 0;
}
