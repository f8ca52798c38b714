#pragma once
// JPEG files made straight through libjpeg, as outside fixtures of the readers' tests.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace TestJpeg {

// A file of any sampling and scan script: `sampling` gives each component's factors
// (empty: the library's), a script of scans replaces the single scan (progressive when
// one of its scans is), with restarts every `restartInterval` MCUs and arithmetic
// coding when asked. `space` is the stored colour space (JCS_YCbCr, JCS_YCCK, ...; unknown:
// the library's for the input).
struct cJpegSettings {
  int width = 0, height = 0, components = 3;
  J_COLOR_SPACE input = JCS_RGB, space = JCS_UNKNOWN;
  std::vector<std::pair<int, int>> sampling;
  std::vector<jpeg_scan_info> script;
  bool simpleProgression = false;
  int restartInterval = 0;
  bool arithmetic = false;
  bool adobe = false;
  int quality = 90;
};

inline std::vector<std::uint8_t> MakeJpegWith(const cJpegSettings& s, const std::vector<std::uint8_t>& samples) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(s.width);
  c.image_height = JDIMENSION(s.height);
  c.input_components = s.components;
  c.in_color_space = s.input;
  jpeg_set_defaults(&c);
  if (s.space != JCS_UNKNOWN) jpeg_set_colorspace(&c, s.space);
  c.write_Adobe_marker = s.adobe;
  jpeg_set_quality(&c, s.quality, TRUE);
  for (std::size_t i = 0; i < s.sampling.size(); ++i) {
    c.comp_info[i].h_samp_factor = s.sampling[i].first;
    c.comp_info[i].v_samp_factor = s.sampling[i].second;
  }
  if (s.simpleProgression) jpeg_simple_progression(&c);
  if (!s.script.empty()) {
    c.scan_info = s.script.data();
    c.num_scans = int(s.script.size());
  }
  c.restart_interval = unsigned(s.restartInterval);
  c.arith_code = s.arithmetic;
  if (s.arithmetic) c.optimize_coding = FALSE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + std::size_t(c.next_scanline) * s.width * s.components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<std::uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// From interleaved samples (grey, R G B or C M Y K), sequential or progressive.
inline std::vector<std::uint8_t> MakeJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                          const std::vector<std::uint8_t>& samples, bool adobe, int quality = 95,
                                          bool progressive = false) {
  cJpegSettings s;
  s.width = width;
  s.height = height;
  s.components = components;
  s.input = space;
  s.space = space == JCS_CMYK ? JCS_CMYK : JCS_UNKNOWN;
  s.adobe = adobe;
  s.quality = quality;
  s.simpleProgression = progressive;
  return MakeJpegWith(s, samples);
}

// The file with every AC coefficient set to zero, written again as one sequential scan:
// what a decode from the DC coefficients alone must show.
inline std::vector<std::uint8_t> DcOnlyCopy(const std::uint8_t* file, std::size_t size) {
  jpeg_decompress_struct d;
  jpeg_compress_struct c;
  jpeg_error_mgr derr, cerr;
  d.err = jpeg_std_error(&derr);
  c.err = jpeg_std_error(&cerr);
  jpeg_create_decompress(&d);
  jpeg_create_compress(&c);
  jpeg_mem_src(&d, file, (unsigned long)size);
  jpeg_save_markers(&d, JPEG_APP0 + 14, 0xFFFF);
  jpeg_read_header(&d, TRUE);
  jvirt_barray_ptr* arrays = jpeg_read_coefficients(&d);
  for (int ci = 0; ci < d.num_components; ++ci) {
    const jpeg_component_info& comp = d.comp_info[ci];
    const JDIMENSION rows = (comp.height_in_blocks + comp.v_samp_factor - 1) / comp.v_samp_factor * comp.v_samp_factor;
    for (JDIMENSION y = 0; y < rows; ++y) {
      JBLOCKARRAY row = (*d.mem->access_virt_barray)((j_common_ptr)&d, arrays[ci], y, 1, TRUE);
      const JDIMENSION columns = (comp.width_in_blocks + comp.h_samp_factor - 1) / comp.h_samp_factor * comp.h_samp_factor;
      for (JDIMENSION x = 0; x < columns; ++x)
        for (int k = 1; k < DCTSIZE2; ++k) row[0][x][k] = 0;
    }
  }
  unsigned char* mem = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&c, &mem, &outSize);
  jpeg_copy_critical_parameters(&d, &c);
  c.write_JFIF_header = d.saw_JFIF_marker;
  c.write_Adobe_marker = d.saw_Adobe_marker;
  c.optimize_coding = TRUE;
  jpeg_write_coefficients(&c, arrays);
  jpeg_finish_compress(&c);
  jpeg_finish_decompress(&d);
  std::vector<std::uint8_t> out(mem, mem + outSize);
  jpeg_destroy_compress(&c);
  jpeg_destroy_decompress(&d);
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
  bool hitMarker = false;  // a scan's data stopped before its blocks did
  std::vector<std::uint32_t> pixels;
};

// Reduced by `scaleDenom` (1, 2, 4 or 8) when asked.
inline cReferenceDecode ReferenceDecode(const unsigned char* file, std::size_t size, unsigned scaleDenom = 1) {
  jpeg_decompress_struct d;
  struct cErr {
    jpeg_error_mgr pub;
    bool hitMarker = false;
  } err;
  d.err = jpeg_std_error(&err.pub);
  err.pub.emit_message = [](j_common_ptr info, int level) {
    auto* e = reinterpret_cast<cErr*>(info->err);
    if (level < 0 && e->pub.msg_code == JWRN_HIT_MARKER) e->hitMarker = true;
  };
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file, (unsigned long)size);
  jpeg_read_header(&d, TRUE);
  d.scale_num = 1;
  d.scale_denom = scaleDenom;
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
  out.hitMarker = err.hitMarker;
  return out;
}

}  // namespace TestJpeg
