// The PNM reader of the image kit on arbitrary bytes.
#include "kit_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzKitReader(data, size, PictureFile::Kit::kFormatPnm, PictureFile::Kit::kFormatPng, true);
  return 0;
}
