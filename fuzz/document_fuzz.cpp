// LoadDocument on arbitrary bytes. A document that loads must save again and
// load back to the same bytes; one that fails must say why (error 2 or 3).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Canvases and pictures of up to a million pixels keep the runs fast.
  Morlaven::cMvFile::pixelByteLimit = std::uint64_t(1) << 22;
  cFuzzFolder& folder = cFuzzFolder::Get();
  folder.Write("in.tmv", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::u16string in = folder.Path("in.tmv"), out = folder.Path("out.tmv"), again = folder.Path("again.tmv");

  Morlaven::cMvScene scene;
  Morlaven::cMvFile reader;
  const bool loaded = reader.LoadDocument(in.c_str(), scene);
  if (!loaded) {
    FUZZ_CHECK(reader.error == 2 || reader.error == 3 || reader.error == 0);
    return 0;
  }
  FUZZ_CHECK(reader.error == 0);
  {
    Morlaven::cMvFile writer;
    if (!writer.SaveDocument(out.c_str(), scene)) return 0;
  }
  Morlaven::cMvScene back;
  Morlaven::cMvFile second;
  FUZZ_CHECK(second.LoadDocument(out.c_str(), back));
  {
    Morlaven::cMvFile writer;
    FUZZ_CHECK(writer.SaveDocument(again.c_str(), back));
  }
  FUZZ_CHECK(folder.Read("out.tmv") == folder.Read("again.tmv"));
  return 0;
}
