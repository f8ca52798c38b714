// Preset set files on arbitrary bytes; the first byte picks the kind. A load
// that fails says why (error 2 or 3); one that succeeds saves and loads back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/image_brush.h"
#include "document/path.h"
#include "document/shape.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"
#include "raster/fill.h"
#include "raster/font_style.h"

namespace {

// Drives one kind of set through three files: in.set is loaded and saved as out.set, which is
// loaded and saved as again.set. Each step uses its own cMvFile.
template <class T, class Load, class Save>
void RoundTrip(cFuzzFolder& folder, Load load, Save save) {
  const std::u16string in = folder.Path("in.set"), out = folder.Path("out.set"), again = folder.Path("again.set");
  std::vector<std::unique_ptr<T>> set;
  Morlaven::cMvFile reader;
  if (!load(reader, set, in.c_str())) {
    FUZZ_CHECK(reader.error == 2 || reader.error == 3);
    return;
  }
  Morlaven::cMvFile writer;
  // A refused save ends the run without a failure; only a set that was written has to load back.
  if (!save(writer, set, out.c_str())) return;
  std::vector<std::unique_ptr<T>> back;
  Morlaven::cMvFile second;
  FUZZ_CHECK(load(second, back, out.c_str()));
  FUZZ_CHECK(back.size() <= set.size());
  Morlaven::cMvFile writer2;
  FUZZ_CHECK(save(writer2, back, again.c_str()));
  // Compares the two saves, not the input, whose bytes need not be laid out as the writer would
  // lay them out.
  FUZZ_CHECK(folder.Read("out.set") == folder.Read("again.set"));
}

// Pastes Name onto Load and Save, and takes `folder` from the scope where it is used.
#define MV_SET(T, Name)                                                                          \
  RoundTrip<T>(                                                                                  \
      folder, [](Morlaven::cMvFile& f, auto& s, const char16_t* p) { return f.Load##Name(s, p); }, \
      [](Morlaven::cMvFile& f, auto& s, const char16_t* p) { return f.Save##Name(s, p); })

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte, size - 1 below would wrap around; a size of 1 gives an empty set file.
  if (size < 1) return 0;
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 20;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.set", std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // Byte 13 gives 1, the styles; byte 11 gives 5, the frames. Changing the divisor gives saved
  // inputs another kind.
  switch (data[0] % 6) {
    case 0: MV_SET(Morlaven::cImageBrush, BrushSet); break;
    case 1: MV_SET(Style::cStyle, StyleSet); break;
    case 2: MV_SET(Painter::cGradationFill, GradationSet); break;
    case 3: MV_SET(Morlaven::cMvShape, ShapeSet); break;
    case 4: MV_SET(cFontStyle, FontSet); break;
    default: MV_SET(Style::cStyle::cFrame, FrameSet); break;
  }
  return 0;
}
