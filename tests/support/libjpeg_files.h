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

// libjpeg's own decode of a file with its default settings, as 0xFFRRGGBB words: grey
// spread to the three channels, CMYK by the product with K (inverted unless the Adobe
// marker says the samples are stored inverted). Also gives the size, the number of
// components the library put out and whether it saw the Adobe marker.
struct cReferenceDecode {
  int width = 0, height = 0, components = 0;
  bool adobe = false;
  std::vector<std::uint32_t> pixels;
};

inline cReferenceDecode ReferenceDecode(const unsigned char* file, std::size_t size) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file, (unsigned long)size);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  cReferenceDecode out;
  out.width = int(d.output_width);
  out.height = int(d.output_height);
  out.components = d.output_components;
  out.adobe = d.saw_Adobe_marker;
  const int n = out.components;
  std::vector<std::uint8_t> row(std::size_t(out.width) * std::size_t(n));
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d, &r, 1);
    for (int x = 0; x < out.width; ++x) {
      const std::uint8_t* s = row.data() + std::size_t(x) * std::size_t(n);
      unsigned red, green, blue;
      if (n == 1) {
        red = green = blue = s[0];
      } else if (n == 3) {
        red = s[0], green = s[1], blue = s[2];
      } else if (out.adobe) {
        red = s[0] * s[3] / 255u, green = s[1] * s[3] / 255u, blue = s[2] * s[3] / 255u;
      } else {
        red = (255u - s[0]) * (255u - s[3]) / 255u;
        green = (255u - s[1]) * (255u - s[3]) / 255u;
        blue = (255u - s[2]) * (255u - s[3]) / 255u;
      }
      out.pixels.push_back(0xFF000000u | red << 16 | green << 8 | blue);
    }
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

}  // namespace TestJpeg
