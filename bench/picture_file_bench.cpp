// Picture files on a 6000 x 4000 picture, in memory: our JPEG decode and encode at
// quality 90 beside libvips' jpegload/jpegsave (both on libjpeg-turbo, same
// settings: baseline, no Huffman optimisation, no chroma subsampling at Q 90),
// and our BMP and TGA readers and writers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/tga_file.h"

#ifdef MV_HAVE_VIPS
#include <vips/vips.h>
#endif

namespace {

// Everything here starts from one generated picture of 3 bytes a pixel, made on first use and
// kept. Both JPEG decoders read the same bytes, which our encoder makes once, and both encoders
// start from the same pixels. The BMP and TGA benchmarks work on a copy taken before the timing,
// and their readers are given files from our own writers. The libvips side is built only when
// MV_HAVE_VIPS is defined.
constexpr int kWidth = 6000, kHeight = 4000;

// Gradients with noise, like a photograph as far as the coders care.
const Painter::cPicture& Photo() {
  static Painter::cPicture picture = [] {
    Painter::cPicture p;
    p.Create(kWidth, kHeight, Painter::Rgb24);
    std::uint32_t s = 1;
    for (int y = 0; y < kHeight; ++y) {
      std::uint8_t* row = p.Row(y);
      for (int x = 0; x < kWidth; ++x) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on; the fixed start of
        // 1 gives the same picture on every run.
        s = s * 214013 + 2531011;
        // Bits 16 to 19 give 0 to 15, so n runs from -8 to 7. The first s is 2,745,024, whose
        // upper half is 41; 41 & 15 = 9, so n = 1.
        const int n = int(s >> 16 & 15) - 8;
        // Clamped, because a wrapped -8 would become 248 and put bright specks in the dark end of
        // the ramp.
        row[3 * x] = std::uint8_t(std::clamp(x * 255 / kWidth + n, 0, 255));
        row[3 * x + 1] = std::uint8_t(std::clamp(y * 255 / kHeight + n, 0, 255));
        row[3 * x + 2] = std::uint8_t(std::clamp((x + y) * 255 / (kWidth + kHeight) + n, 0, 255));
      }
    }
    return p;
  }();
  return picture;
}

// Used for the shared JPEG and for the timed encode. A change here needs the matching change in
// the vips_jpegsave_buffer options, or the two encoders no longer do equal work.
void SetJpegOptions(PictureFile::cJpegFile& jpeg) {
  jpeg.options.quality = 90;
  jpeg.options.jpegMode = 0;
  jpeg.options.chromaSubsampling = 2;
}

const std::vector<std::uint8_t>& PhotoJpeg() {
  static std::vector<std::uint8_t> bytes = [] {
    std::vector<std::uint8_t> out;
    PictureFile::cJpegFile jpeg;
    SetJpegOptions(jpeg);
    jpeg.Encode(Photo(), out);
    return out;
  }();
  return bytes;
}

void SetRates(benchmark::State& state) {
  // One iteration is 24 MP, so 30 iterations in 1.5 seconds show as 480 MP/s.
  state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6 * double(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

void BM_JpegDecodeOurs(benchmark::State& state) {
  const auto& file = PhotoJpeg();
  for (auto _ : state) {
    PictureFile::cJpegFile jpeg;
    // A new picture for each pass keeps the allocation of its pixels in the timing, as it is on
    // the libvips side.
    Painter::cPicture p;
    if (!jpeg.LoadFromMemory(p, file.data(), file.size())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p.pixels);
  }
  SetRates(state);
}
BENCHMARK(BM_JpegDecodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegEncodeOurs(benchmark::State& state) {
  const auto& p = Photo();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    PictureFile::cJpegFile jpeg;
    SetJpegOptions(jpeg);
    if (!jpeg.Encode(p, out)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
  SetRates(state);
}
BENCHMARK(BM_JpegEncodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef MV_HAVE_VIPS
bool VipsReady() {
  // The settings are reached only if the start succeeds, and the static keeps the outcome, so a
  // failed start is not tried again.
  static bool ready = VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), true);
  return ready;
}

void BM_JpegDecodeVips(benchmark::State& state) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  const auto& file = PhotoJpeg();
  for (auto _ : state) {
    VipsImage* image = nullptr;
    // The parameter is not const, though the loader only reads the buffer. It does not copy it
    // either, so the bytes must stay alive until the image is released.
    if (vips_jpegload_buffer(const_cast<std::uint8_t*>(file.data()), file.size(), &image, nullptr))
      return state.SkipWithError("vips decode failed");
    std::size_t size = 0;
    // The load above is lazy; the pixels are decoded here, into memory that g_free must release.
    void* pixels = vips_image_write_to_memory(image, &size);
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(image);
  }
  SetRates(state);
}
BENCHMARK(BM_JpegDecodeVips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JpegEncodeVips(benchmark::State& state) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  // vips takes RGB rows without padding.
  static std::vector<std::uint8_t> rgb = [] {
    const auto& p = Photo();
    std::vector<std::uint8_t> v(std::size_t(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t* s = p.Row(y) + 3 * x;
        std::uint8_t* d = v.data() + (std::size_t(y) * kWidth + x) * 3;
        // Our rows hold blue first and libvips expects red first, so the outer bytes change
        // places. Pixel x = 2, y = 1 lands at (6000 + 2) x 3 = 18,006.
        d[0] = s[2], d[1] = s[1], d[2] = s[0];
      }
    return v;
  }();
  std::size_t length = 0;
  for (auto _ : state) {
    // Wraps rgb without a copy, so this step costs little and the timing is that of the encoder.
    VipsImage* image = vips_image_new_from_memory(rgb.data(), rgb.size(), kWidth, kHeight, 3,
                                                  VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    if (!image || vips_jpegsave_buffer(image, &buffer, &length, "Q", 90, "optimize_coding", FALSE,
                                       "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF, nullptr))
      return state.SkipWithError("vips encode failed");
    benchmark::DoNotOptimize(buffer);
    g_free(buffer);
    g_object_unref(image);
  }
  state.counters["bytes"] = double(length);
  SetRates(state);
}
BENCHMARK(BM_JpegEncodeVips)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

template <class File>
void Save(benchmark::State& state) {
  // The copy is made once, outside the loop, so only Encode and the making of the file object are
  // timed.
  Painter::cPicture argb;
  argb.Assign(Photo());
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    File file;
    file.options.quality = 0;
    // Called through an object so that one template serves both classes, also where Encode is
    // static, as in cBitmapFile.
    file.Encode(argb, out);
    benchmark::DoNotOptimize(out.data());
  }
  SetRates(state);
}

void BM_BmpSave(benchmark::State& state) { Save<PictureFile::cBitmapFile>(state); }
BENCHMARK(BM_BmpSave)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_TgaSave(benchmark::State& state) { Save<PictureFile::cTGAFile>(state); }
BENCHMARK(BM_TgaSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BmpLoad(benchmark::State& state) {
  Painter::cPicture argb;
  argb.Assign(Photo());
  std::vector<std::uint8_t> file;
  // Encoding before the loop leaves only Parse and the new picture in the timing.
  PictureFile::cBitmapFile::Encode(argb, file);
  for (auto _ : state) {
    PictureFile::cBitmapFile bmp;
    Painter::cPicture p;
    bmp.Parse(p, file.data(), file.size(), true);
    benchmark::DoNotOptimize(p.pixels);
  }
  SetRates(state);
}
BENCHMARK(BM_BmpLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TgaLoad(benchmark::State& state) {
  Painter::cPicture argb;
  argb.Assign(Photo());
  std::vector<std::uint8_t> file;
  PictureFile::cTGAFile writer;
  // The same setting as in Save, so the reader is timed on the kind of file BM_TgaSave writes.
  writer.options.quality = 0;
  writer.Encode(argb, file);
  for (auto _ : state) {
    PictureFile::cTGAFile tga;
    Painter::cPicture p;
    tga.ParseImage(p, file.data(), file.size());
    benchmark::DoNotOptimize(p.pixels);
  }
  SetRates(state);
}
BENCHMARK(BM_TgaLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
