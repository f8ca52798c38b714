// The browser's 1/8 reduced decode of a 16000 x 12000 progressive photo-like JPEG (4:2:0,
// quality 90, the program's own progressive writer) beside libjpeg-turbo's own 1/8
// scaled decode of the same bytes, in one process: both from the file held in memory
// into one 2000 x 1500 B, G, R, A picture, with the settings the JPEG reader leaves
// (libjpeg's defaults). "peak_MB" is the resident peak the decode added (reset before
// each run, with the freed heap handed back first so that the three compare in one
// process); "largest_difference" the largest difference of one channel between the
// two pictures. Beside them the preview worker's whole step over the same file (read
// from a memory folder, a 1280 x 800 screen: the decode, the 32-bit picture and the
// histogram's counts), from the request to the picture it hands the panel. The same
// two decodes of a 6000 x 4000 (24 MP) file of that kind besides.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/doc_open_support.h"
#include "bench/peak_memory.h"
#include "browser/preview_loader.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/jpeg_file.h"

extern "C" {
#include <jpeglib.h>
}

namespace {

const Bench::cMemoryFolder& Folder() {
  static const Bench::cMemoryFolder folder("mv_jpeg_eighth_");
  return folder;
}

std::string WriteProgressive(const char* name, std::int32_t w, std::int32_t h) {
  const std::string p = Folder().path + "/" + name;
  return Bench::WritePhotoJpeg(std::u16string(p.begin(), p.end()), w, h, 2) ? p : std::string();
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::string& ProgressivePath() {
  static const std::string path = WriteProgressive("progressive.jpg", 16000, 12000);
  return path;
}

const std::vector<std::uint8_t>& ProgressiveBytes() {
  static const std::vector<std::uint8_t> bytes = ReadAll(ProgressivePath());
  return bytes;
}

// 24 MP, as a camera's photo.
const std::vector<std::uint8_t>& PhotoBytes() {
  static const std::vector<std::uint8_t> bytes = ReadAll(WriteProgressive("photo.jpg", 6000, 4000));
  return bytes;
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Ours: the upright load the preview makes, asked for the 1/8 size.
bool OursEighth(const std::vector<std::uint8_t>& bytes, Painter::cPicture& out) {
  PictureFile::cJpegFile reader;
  reader.reduceTo = [](std::int32_t w, std::int32_t h) { return PictureFile::cPictureInfo{(w + 7) / 8, (h + 7) / 8, 0}; };
  return reader.LoadUprightFromMemory(out, bytes.data(), bytes.size());
}

// libjpeg-turbo's 1/8 decode into B, G, R, A rows of one buffer (freed by the caller).
std::uint8_t* TurboEighth(const std::vector<std::uint8_t>& bytes, int& w, int& h) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), (unsigned long)bytes.size());
  jpeg_read_header(&d, TRUE);
  d.scale_num = 1;
  d.scale_denom = 8;
  d.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&d);
  w = int(d.output_width);
  h = int(d.output_height);
  auto* out = static_cast<std::uint8_t*>(std::malloc(std::size_t(w) * std::size_t(h) * 4));
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out + std::size_t(d.output_scanline) * std::size_t(w) * 4;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return out;
}

void EighthOurs(benchmark::State& state, const std::vector<std::uint8_t>& (*file)()) {
  const std::vector<std::uint8_t>& bytes = file();
  if (bytes.empty()) return state.SkipWithError("no file");
  double peak = 0;
  for (auto _ : state) {
    Painter::cPicture picture;
    malloc_trim(0);
    Bench::cPeak p;
    const auto t0 = std::chrono::steady_clock::now();
    if (!OursEighth(bytes, picture)) return state.SkipWithError("decode failed");
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    peak = std::max(peak, p.AddedMB());
  }
  // The same pictures compared once, outside the timing.
  Painter::cPicture ours;
  int w = 0, h = 0;
  std::uint8_t* turbo = TurboEighth(bytes, w, h);
  int most = -1;
  if (OursEighth(bytes, ours) && ours.width == w && ours.height == h) {
    most = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * 4; ++x)
        most = std::max(most, std::abs(int(ours.Row(y)[x]) - int(turbo[std::size_t(y) * std::size_t(w) * 4 + x])));
  }
  std::free(turbo);
  state.counters["peak_MB"] = peak;
  state.counters["largest_difference"] = most;
  state.counters["file_MB"] = double(bytes.size()) / (1 << 20);
}

void EighthTurbo(benchmark::State& state, const std::vector<std::uint8_t>& (*file)()) {
  const std::vector<std::uint8_t>& bytes = file();
  if (bytes.empty()) return state.SkipWithError("no file");
  double peak = 0;
  for (auto _ : state) {
    malloc_trim(0);
    Bench::cPeak p;
    int w = 0, h = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::uint8_t* out = TurboEighth(bytes, w, h);
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    peak = std::max(peak, p.AddedMB());
    std::free(out);
  }
  state.counters["peak_MB"] = peak;
}

void PreviewStep(benchmark::State& state) {
  const std::string& path = ProgressivePath();
  if (path.empty()) return state.SkipWithError("no file");
  Morlaven::cMvPictureFileFactory factory;
  double peak = 0;
  for (auto _ : state) {
    cPreviewImageLoadThread loader;
    loader.SetFactory(&factory);
    loader.SetLeastSize(cPoint{1280, 800});
    loader.SetRequestedPath(Container::cWideString(std::u16string(path.begin(), path.end()).c_str()));
    malloc_trim(0);
    Bench::cPeak p;
    const auto t0 = std::chrono::steady_clock::now();
    loader.Step();
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    peak = std::max(peak, p.AddedMB());
    if (!loader.GetSharedPicture() || loader.GetSharedPicture()->width != 2000) return state.SkipWithError("no preview");
  }
  state.counters["peak_MB"] = peak;
}

}  // namespace

BENCHMARK(PreviewStep)->Name("JpegEighth/16000x12000_progressive/preview_step")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EighthOurs, big, ProgressiveBytes)->Name("JpegEighth/16000x12000_progressive/ours")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EighthTurbo, big, ProgressiveBytes)->Name("JpegEighth/16000x12000_progressive/turbo_decode")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EighthOurs, photo, PhotoBytes)->Name("JpegEighth/6000x4000_progressive/ours")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EighthTurbo, photo, PhotoBytes)->Name("JpegEighth/6000x4000_progressive/turbo_decode")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
