// The capture saver's road on a 3840 x 2160 screenshot (flat panels, text-like edges and a
// photo): the document factory, the PNG writer at level 6 with the default filters and the
// atomic file, beside libpng writing the same RGB rows to a file itself. One thread.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "browser/capture/picture_save_thread.h"
#include "raster/picture.h"

namespace {

constexpr int kW = 3840, kH = 2160;

const Painter::cPicture& Screenshot() {
  static Painter::cPicture p = [] {
    Painter::cPicture s;
    s.Create32(kW, kH);
    std::mt19937 rng(7);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint32_t c;
        if (y < 40) {
          c = 0xFF2B579Au;  // title bar
        } else if (x < 300) {
          c = 0xFFF3F3F3u;  // side panel with text-like strokes
          if ((y / 18) % 2 == 0 && (x % 7) < 2 && ((x * 31 + y * 17) & 64)) c = 0xFF202020u;
        } else if (x >= 1200 && x < 3200 && y >= 300 && y < 1800) {
          const std::uint32_t n = rng();  // a photo: gradients with noise
          const std::uint32_t r = ((x - 1200) * 255 / 2000 + (n & 15)) & 255, g = ((y - 300) * 255 / 1500 + ((n >> 4) & 15)) & 255,
                              b = ((x + y) & 255) ^ ((n >> 8) & 7);
          c = 0xFF000000u | (r << 16) | (g << 8) | b;
        } else {
          c = 0xFFFFFFFFu;  // document page with lines of text
          if ((y % 24) < 12 && (x % 9) < 3 && ((x / 9 + y / 24) % 5)) c = 0xFF000000u;
        }
        Painter::StorePixel(s.PixelAt(x, y), c);
      }
    return s;
  }();
  return p;
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

void BM_CaptureSaveOurs(benchmark::State& state) {
  const Painter::cPicture& picture = Screenshot();
  const std::string path = TempPath("mv_capture_bench_ours.png");
  const std::u16string wide(path.begin(), path.end());
  for (auto _ : state) benchmark::DoNotOptimize(SaveCapturePicture(picture, wide.c_str()));
  std::filesystem::remove(path);
}

// The same rows as the saver hands to its writer: 24-bit B, G, R.
void BM_CaptureSaveLibpng(benchmark::State& state) {
  const Painter::cPicture& picture = Screenshot();
  const std::string path = TempPath("mv_capture_bench_libpng.png");
  for (auto _ : state) {
    std::vector<std::uint8_t> rgb(std::size_t(kW) * kH * 3);
    std::vector<png_bytep> rows(kH);
    for (int y = 0; y < kH; ++y) {
      const std::uint8_t* from = picture.Row(y);
      std::uint8_t* to = rgb.data() + std::size_t(y) * kW * 3;
      for (int x = 0; x < kW; ++x, from += 4, to += 3) to[0] = from[0], to[1] = from[1], to[2] = from[2];
      rows[std::size_t(y)] = rgb.data() + std::size_t(y) * kW * 3;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, file);
      png_set_compression_level(png, 6);
      png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                   PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      png_set_bgr(png);
      png_write_image(png, rows.data());
      png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
  }
  std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_CaptureSaveOurs)->Name("Compare/CaptureSavePng/ours/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureSaveLibpng)->Name("Compare/CaptureSavePng/libpng/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
