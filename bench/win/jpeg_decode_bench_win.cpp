// The yardstick of the viewer's step to the next picture, run under Wine: libjpeg-turbo
// decoding one JPEG alone, to RGB rows in memory, nothing else. "make <folder>" first
// writes two 6000 x 4000 (24 MP) photo-like JPEGs a.jpg and b.jpg there (quality 90); "decode <file>
// <runs>" prints each run's milliseconds and the median. Compare with the step-us the
// test program's dump gives for Space in the viewer over the same files.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/bench_data.h"
#include "fileformats/pictures/picture_file.h"
#include "raster/picture.h"

namespace {

bool Make(const std::u16string& folder) {
  Painter::cPicture photo;
  if (!photo.Create32(6000, 4000)) return false;
  PictureFile::cPictureFileFactory factory;
  for (int which = 0; which < 2; ++which) {
    Bench::FillStripedPhoto(photo, which);
    const std::u16string path = folder + (which ? u"\\b.jpg" : u"\\a.jpg");
    PictureFile::cPictureSaveOptions options;
    options.quality = 90;
    options.jpegMode = 0;
    if (!factory.SavePicture(photo, path.c_str(), options)) return false;
  }
  return true;
}

double DecodeOnce(const wchar_t* path) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return -1;
  const auto start = std::chrono::steady_clock::now();
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> pixels(std::size_t(cinfo.output_width) * cinfo.output_components * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * cinfo.output_components;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fclose(file);
  return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 3 && std::wcscmp(argv[1], L"make") == 0)
    return Make(std::u16string(reinterpret_cast<const char16_t*>(argv[2]))) ? 0 : 1;
  if (argc >= 3 && std::wcscmp(argv[1], L"decode") == 0) {
    const int runs = argc >= 4 ? std::max(1, _wtoi(argv[3])) : 5;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      times.push_back(DecodeOnce(argv[2]));
      std::printf("run %d: %.1f ms\n", i, times.back());
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms\n", times[times.size() / 2]);
    return 0;
  }
  std::printf("usage: make <folder> | decode <file> [runs]\n");
  return 2;
}
