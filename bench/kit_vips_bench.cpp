// The image kit's PNG and TIFF on a 6000 x 4000 photo, in memory, beside libvips'
// pngload/pngsave and tiffload/tiffsave in the same process (both on libpng, libtiff
// and zlib beneath; the kit's PNG deflate settings on both sides, TIFF LZW with the horizontal
// predictor; libvips on one thread). Decoding ends in a picture (ours) or a pixel buffer
// (libvips' image written to memory); encoding starts from the picture (ours) or an
// image over the same bytes in memory (libvips). Named Compare/<operation>/<side>/
// threads:1 so the summary prints the ratios. The palette reduction (octree quantizer
// for 256 colours plus Floyd-Steinberg diffusion) is timed alone.
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_data.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"

using namespace PictureFile;

namespace {

// The set-up runs once, at the first call, and later calls return the stored result. If VIPS_INIT
// gives anything but 0, the && skips the settings and the result stays false, so callers must
// check it before using libvips.
bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

// Call it after the timing loop, when state.iterations() holds the finished count. The megapixels
// of all iterations are summed and kIsRate divides them by the elapsed time: 10 iterations of 24
// MP in 2 s give 120 MP/s.
void SetRates(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(Bench::kPhotoW) * Bench::kPhotoH / 1e6 *
                                                  double(state.iterations()),
                                              benchmark::Counter::kIsRate);
}

// The photo as 24 bits, or 32 with a varying alpha.
const Painter::cPicture& Source(bool alpha) {
  if (!alpha) return Bench::Photo24();
  static const Painter::cPicture withAlpha = [] {
    Painter::cPicture p;
    p.Assign(Bench::Photo(false));
    // Alpha rises by one every 16 steps of x + y and wraps at the byte: x + y = 4095 gives 255,
    // 4096 gives 0 again. Only byte 3 of each pixel is written, so the colours stay those of the
    // photo.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) p.Row(y)[4 * x + 3] = std::uint8_t((x + y) >> 4);
    return p;
  }();
  return withAlpha;
}

// The same pixels as packed R, G, B(, A) bytes for libvips.
const std::vector<std::uint8_t>& Packed(bool alpha) {
  static std::vector<std::uint8_t> packed[2];
  // The bool picks the slot: 0 for three bytes a pixel, 1 for four. Each slot is filled at its
  // first use and then left alone, so the returned reference and its data stay valid for images
  // that wrap them.
  std::vector<std::uint8_t>& v = packed[alpha];
  if (v.empty()) {
    const Painter::cPicture& p = Source(alpha);
    const int n = alpha ? 4 : 3;
    v.resize(std::size_t(p.width) * std::size_t(p.height) * std::size_t(n));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        // Reading goes through Row(y), while the target offset is counted from the width alone, so
        // the output has no gaps between rows, which is the layout vips_image_new_from_memory
        // expects.
        const std::uint8_t* s = p.Row(y) + x * n;
        std::uint8_t* d = v.data() + (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * std::size_t(n);
        d[0] = s[2], d[1] = s[1], d[2] = s[0];
        if (alpha) d[3] = s[3];
      }
  }
  return v;
}

// Both steps count as encoding: the adapter turns the picture into a kit image, then the kit
// writes the bytes. If the first fails, Encode isn't called. Any format other than PNG is prepared
// as TIFF.
bool OurEncode(const Painter::cPicture& p, int format, std::vector<std::uint8_t>& out) {
  cCxImageFile adapter;
  Kit::cImage image;
  return adapter.ImageForSave(p, format == Kit::kFormatPng ? u"png" : u"tif", image) && image.Encode(format, out);
}

const std::vector<std::uint8_t>& OurFile(int format, bool alpha) {
  static std::vector<std::uint8_t> files[2][2];
  // PNG files sit in row 1 and TIFF in row 0, each with one slot per alpha choice. An empty slot
  // means not encoded yet.
  std::vector<std::uint8_t>& f = files[format == Kit::kFormatPng][alpha];
  if (f.empty()) OurEncode(Source(alpha), format, f);
  return f;
}

void OursEncode(benchmark::State& state, int format, bool alpha) {
  const Painter::cPicture& p = Source(alpha);
  std::vector<std::uint8_t> out;
  // One encode outside the loop keeps first-use costs out of the timing.
  OurEncode(p, format, out);
  for (auto _ : state) {
    if (!OurEncode(p, format, out)) return state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = double(out.size());
  SetRates(state);
}

void OursDecode(benchmark::State& state, int format, bool alpha) {
  const auto& file = OurFile(format, alpha);
  for (auto _ : state) {
    // Image, adapter and picture are new in every iteration, so allocating and freeing them is
    // part of the measured time.
    Kit::cImage image;
    cCxImageFile adapter;
    Painter::cPicture p;
    if (!image.Decode(file.data(), file.size(), format) || !adapter.PictureFromImage(image, p))
      return state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(p.pixels);
  }
  SetRates(state);
}

// Returns 0 on success. The buffer is allocated by libvips and the caller must release it with
// g_free. The option list is name and value pairs and has to end with nullptr.
int VipsSave(VipsImage* in, int format, void** buffer, std::size_t* length) {
  if (format == Kit::kFormatPng)
    return vips_pngsave_buffer(in, buffer, length, "compression", Kit::kPngCompressionLevel, "filter",
                               Kit::kPngRowFilter,
                               "interlace", FALSE, "strip", TRUE, nullptr);
  return vips_tiffsave_buffer(in, buffer, length, "compression", VIPS_FOREIGN_TIFF_COMPRESSION_LZW, "predictor",
                              VIPS_FOREIGN_TIFF_PREDICTOR_HORIZONTAL, "strip", TRUE, nullptr);
}

void VipsEncode(benchmark::State& state, int format, bool alpha) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  const auto& pixels = Packed(alpha);
  std::size_t length = 0;
  for (auto _ : state) {
    // This wraps the packed bytes without copying them, so they must outlive the image.
    VipsImage* in = vips_image_new_from_memory(pixels.data(), pixels.size(), Bench::kPhotoW, Bench::kPhotoH,
                                               alpha ? 4 : 3, VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    if (!in || VipsSave(in, format, &buffer, &length)) return state.SkipWithError("vips encode failed");
    benchmark::DoNotOptimize(buffer);
    g_free(buffer);
    g_object_unref(in);
  }
  state.counters["bytes"] = double(length);
  SetRates(state);
}

void VipsDecode(benchmark::State& state, int format, bool alpha) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  // libvips reads the file we wrote: the same bytes for both sides.
  const auto& file = OurFile(format, alpha);
  for (auto _ : state) {
    VipsImage* image = nullptr;
    const int failed =
        format == Kit::kFormatPng
            ? vips_pngload_buffer(const_cast<std::uint8_t*>(file.data()), file.size(), &image, nullptr)
            : vips_tiffload_buffer(const_cast<std::uint8_t*>(file.data()), file.size(), &image, nullptr);
    if (failed) return state.SkipWithError("vips decode failed");
    std::size_t size = 0;
    // Loading is lazy: the load call above mainly reads the header, and the pixels are decoded as
    // they are written out here. Without this step the loop would leave out most of the decoding.
    void* pixels = vips_image_write_to_memory(image, &size);
    if (!pixels) return state.SkipWithError("vips decode failed");
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(image);
  }
  SetRates(state);
}

void Reduce(benchmark::State& state, bool diffusion) {
  const Painter::cPicture& p = Source(false);
  for (auto _ : state) {
    cCxImageFile adapter;
    // Asking for a GIF image at 8 bits makes ImageForSave reduce the colours. Encode is never
    // called, so no file compression enters the time.
    adapter.options.bitsPerPixel = 8;
    adapter.options.colorCount = 256;
    adapter.options.errorDiffusion = diffusion;
    adapter.options.keepTransparency = 0;
    Kit::cImage image;
    if (!adapter.ImageForSave(p, u"gif", image)) return state.SkipWithError("reduction failed");
    benchmark::DoNotOptimize(image.bits.data());
  }
  SetRates(state);
}

// Initialising this constant registers the benchmarks before main runs. Two formats, two alpha
// choices and four calls of add give 16 cases, with names such as
// Compare/Png32Decode/ours/threads:1.
const bool registered = [] {
  for (int format : {int(Kit::kFormatPng), int(Kit::kFormatTif)})
    for (bool alpha : {false, true}) {
      const std::string op = std::string(format == Kit::kFormatPng ? "Png" : "TiffLzw") + (alpha ? "32" : "24");
      auto add = [&](const char* what, const char* side, void (*fn)(benchmark::State&, int, bool)) {
        const std::string name = "Compare/" + op + what + "/" + side + "/threads:1";
        // The inner lambda copies fn, format and alpha because it runs long after these locals are
        // gone; add itself may capture by reference, since it is only called within the loop body.
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) { fn(s, format, alpha); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      };
      add("Decode", "ours", OursDecode);
      add("Decode", "vips", VipsDecode);
      add("Encode", "ours", OursEncode);
      add("Encode", "vips", VipsEncode);
    }
  benchmark::RegisterBenchmark("KitReduce256/quantizer", [](benchmark::State& s) { Reduce(s, false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("KitReduce256/quantizer+diffusion", [](benchmark::State& s) { Reduce(s, true); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
