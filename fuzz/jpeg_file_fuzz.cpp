// The JPEG reader with its Exif and comment processors on arbitrary bytes; a
// decoded picture is written again. The upright load of the same bytes must
// agree with it: success together, and the plain picture's size, turned. So must
// the decode into a row sink: success together, and the same rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/jpeg_file.h"
#include "fuzz_support.h"

namespace {

// Compares every row handed on with the plain load's.
class cSameRows : public PictureFile::cJpegFile::cRowSink {
 public:
  explicit cSameRows(const Painter::cPicture* picture) : m_picture(picture) {}
  bool Begin(std::int32_t w, std::int32_t h) override {
    FUZZ_CHECK(!m_picture || (w == m_picture->width && h == m_picture->height));
    height = h;
    return true;
  }
  bool Rows(const std::uint8_t* const* rows, std::int32_t top, std::int32_t count) override {
    FUZZ_CHECK(top == next && count > 0 && top + count <= height);
    for (std::int32_t i = 0; i < count; ++i)
      FUZZ_CHECK(!m_picture || std::memcmp(rows[i], m_picture->Row(top + i), std::size_t(m_picture->width) * 3) == 0);
    next = top + count;
    return true;
  }
  std::int32_t height = 0, next = 0;

 private:
  const Painter::cPicture* m_picture;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PictureFile::cPictureFile::decodeByteLimit = 1 << 22;  // a million pixels keeps runs fast
  PictureFile::cJpegFile jpeg;
  Painter::cPicture picture;
  const bool loaded = jpeg.LoadFromMemory(picture, data, size);
  PictureFile::cJpegFile again;
  Painter::cPicture upright;
  const bool uprightLoaded = again.LoadUprightFromMemory(upright, data, size);
  FUZZ_CHECK(uprightLoaded == loaded);
  PictureFile::cJpegFile rowReader;
  cSameRows sink(loaded && picture.format == Painter::Rgb24 ? &picture : nullptr);
  const bool rowsDecoded = rowReader.DecodeRows(data, size, sink);
  FUZZ_CHECK(rowsDecoded == loaded);
  FUZZ_CHECK(!rowsDecoded || sink.next == sink.height);
  if (loaded) {
    const std::uint32_t o = picture.info ? picture.info->Orientation() : 1;
    const bool swapped = o >= 5 && o <= 8;
    FUZZ_CHECK(upright.format == Painter::Argb32);
    FUZZ_CHECK(upright.width == (swapped ? picture.height : picture.width));
    FUZZ_CHECK(upright.height == (swapped ? picture.width : picture.height));
  }
  if (loaded && std::int64_t(picture.width) * picture.height <= 65536) {
    std::vector<std::uint8_t> out;
    jpeg.options.quality = 50;
    jpeg.Encode(picture, out);
  }
  return 0;
}
