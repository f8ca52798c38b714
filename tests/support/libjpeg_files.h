#pragma once
// JPEG files made straight through libjpeg, as outside fixtures of the readers' tests.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace TestJpeg {

// From interleaved samples (grey, R G B or C M Y K), sequential or progressive.
inline std::vector<std::uint8_t> MakeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                          const std::vector<std::uint8_t>& samples, bool adobe, int quality = 95,
                                          bool progressive = false) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(width);
  c.image_height = JDIMENSION(height);
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  if (space == JCS_CMYK) jpeg_set_colorspace(&c, JCS_CMYK);
  c.write_Adobe_marker = adobe;
  jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + std::size_t(c.next_scanline) * width * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<std::uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

}  // namespace TestJpeg
