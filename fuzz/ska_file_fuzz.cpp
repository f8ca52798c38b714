// The SKA reader of the image kit on arbitrary bytes.
#include "kit_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzKitReader(data, size, PictureFile::Kit::kFormatSka, PictureFile::Kit::kFormatSka);
  return 0;
}
