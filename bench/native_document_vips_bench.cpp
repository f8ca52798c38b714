// Saving and opening a 4000 x 3000 document of 10 photo-like layers (two with
// layer masks) in a folder in memory (/dev/shm), beside libvips writing and reading
// the same pixels (the 10 layers and 2 masks, 4 bytes a pixel) as a 12-page
// PackBits TIFF there, on one thread in the same process. Saving starts from
// pixels in memory (our scene; libvips images over the same bytes) and opening
// ends in pixels in memory (our scene; libvips' pages written to memory). The
// run-length packing of one 12-million-byte plane is timed alone too.
// Named Compare/<operation>/<side>/threads:1 so the summary prints the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vips/vips.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"

namespace {

// The four document benchmarks share one scene, built on first use and kept until the process
// ends, and one folder in memory. libvips is given the scene's own pixel buffers, so both sides
// handle the same bytes. Each load benchmark first saves its file untimed, so it does not depend
// on a save benchmark having run. Pack and Unpack use one colour plane of the first layer and
// touch no file.
constexpr int kW = 4000, kH = 3000, kLayers = 10, kMasks = 2;

// The && skips the settings when the start fails, and the comma list ends in true, so ready means
// both started and set up. With the operation cache at 0, a repeated vips_tiffload of the same
// path does its work again instead of returning an earlier result.
bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

// The files (about 1 GB in memory) go when the process ends.
std::string Folder() {
  static const Bench::cMemoryFolder folder("mv_native_bench_");
  return folder.path;
}

// Gradients with noise, each layer its own; masks are soft grey ramps.
Painter::cPicture Layer(int seed) {
  Painter::cPicture p;
  p.Create32(kW, kH);
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  for (int y = 0; y < kH; ++y) {
    std::uint8_t* row = p.Row(y);
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t n = rng();
      // The ramp gives 0 to 254, the noise adds 0 to 31 and the sum wraps at 256: seed 10 at x =
      // 3999 with full noise gives 254 + 200 + 31 = 485, stored as 229.
      row[4 * x + 0] = std::uint8_t((x * 255 / kW + seed * 20 + (n & 31)) & 255);
      row[4 * x + 1] = std::uint8_t((y * 255 / kH + ((n >> 8) & 31)) & 255);
      row[4 * x + 2] = std::uint8_t(((x + y) * 255 / (kW + kH) + ((n >> 16) & 31)) & 255);
      row[4 * x + 3] = 255;
    }
  }
  return p;
}

Painter::cPicture Mask(int seed) {
  Painter::cPicture p;
  p.Create32(kW, kH);
  for (int y = 0; y < kH; ++y) {
    std::uint8_t* row = p.Row(y);
    for (int x = 0; x < kW; ++x) {
      // One grey holds for a 16 x 16 block, so a mask has runs where the noisy layers have few. At
      // x = 3999, y = 2999 and seed 1 the sum 249 + 187 + 1 = 437 wraps to 181.
      const std::uint8_t g = std::uint8_t((x / 16 + y / 16 + seed) & 255);
      row[4 * x + 0] = row[4 * x + 1] = row[4 * x + 2] = g;
      row[4 * x + 3] = 255;
    }
  }
  return p;
}

Morlaven::cMvScene& Scene() {
  static Morlaven::cMvScene scene;
  // A width of 0 stands for a scene not built yet, so the layers are added on the first call
  // alone.
  if (scene.width == 0) {
    scene.SetSize({kW, kH});
    for (int i = 0; i < kLayers; ++i) {
      auto image = std::make_unique<Morlaven::cMvImage>();
      image->picture = Layer(i + 1);
      if (i < kMasks) {
        // The mask has to exist before its picture can be set, and both must be done before the
        // image is moved into the tree, which leaves this pointer empty.
        image->CreateLayerMask();
        image->layerMask->picture = Mask(i);
      }
      scene.root.AddChild(std::move(image));
    }
  }
  return scene;
}

// The pages libvips writes: the same pixel bytes as the scene's pictures.
std::vector<const Painter::cPicture*> Pages() {
  // The pointers own nothing and lead into the static scene. The casts hold only while Scene puts
  // nothing but cMvImage under the root.
  std::vector<const Painter::cPicture*> pages;
  for (auto& child : Scene().root.children) {
    auto& image = static_cast<Morlaven::cMvImage&>(*child);
    pages.push_back(&image.picture);
  }
  for (auto& child : Scene().root.children) {
    auto& image = static_cast<Morlaven::cMvImage&>(*child);
    if (image.layerMask) pages.push_back(&image.layerMask->picture);
  }
  return pages;
}

void SetRates(benchmark::State& state) {
  // One iteration counts 12 megapixels x 12 pictures = 144 MP, so 10 iterations in 2 seconds show
  // as 720 MP/s.
  state.counters["MP/s"] =
      benchmark::Counter(double(kW) * kH * (kLayers + kMasks) / 1e6 * double(state.iterations()),
                         benchmark::Counter::kIsRate);
}

const std::u16string& DocumentPath() {
  static const std::u16string path = std::filesystem::path(Folder() + "/bench.tmv").u16string();
  return path;
}

void OursSave(benchmark::State& state) {
  Morlaven::cMvScene& scene = Scene();
  for (auto _ : state) {
    Morlaven::cMvFile file;
    if (!file.SaveDocument(DocumentPath().c_str(), scene)) return state.SkipWithError("save failed");
  }
  state.counters["bytes"] = double(std::filesystem::file_size(std::filesystem::path(DocumentPath())));
  SetRates(state);
}

void OursLoad(benchmark::State& state) {
  {
    // The inner block destroys this writer before the timing starts.
    Morlaven::cMvFile file;
    if (!file.SaveDocument(DocumentPath().c_str(), Scene())) return state.SkipWithError("save failed");
  }
  for (auto _ : state) {
    // Scene and file are made and destroyed inside the iteration, so freeing the pixels is timed
    // too, as g_free is in VipsLoad.
    Morlaven::cMvScene scene;
    Morlaven::cMvFile file;
    if (!file.LoadDocument(DocumentPath().c_str(), scene)) return state.SkipWithError("load failed");
    benchmark::DoNotOptimize(scene.root.children.data());
  }
  SetRates(state);
}

const std::string& TiffPath() {
  static const std::string path = Folder() + "/bench.tif";
  return path;
}

bool VipsWrite() {
  const auto pages = Pages();
  std::vector<VipsImage*> images;
  // libvips wraps these buffers without copying them, so the scene must outlive the images. It
  // also expects rows without padding, that is a stride of 4000 x 4 = 16,000 bytes.
  for (const Painter::cPicture* p : pages)
    images.push_back(vips_image_new_from_memory(p->pixels, std::size_t(p->stride) * kH, kW, kH, 4, VIPS_FORMAT_UCHAR));
  VipsImage* joined = nullptr;
  // One image across stacks the 12 pages into a strip 4000 wide and 36,000 high; the page-height
  // set below makes the TIFF writer cut it back into pages of 3000 rows.
  bool ok = vips_arrayjoin(images.data(), &joined, int(images.size()), "across", 1, nullptr) == 0;
  if (ok) {
    vips_image_set_int(joined, "page-height", kH);
    ok = vips_tiffsave(joined, TiffPath().c_str(), "compression", VIPS_FOREIGN_TIFF_COMPRESSION_PACKBITS, "strip",
                       TRUE, nullptr) == 0;
    g_object_unref(joined);
  }
  // The join holds its own references to its inputs, so ours are dropped here whether or not the
  // save worked.
  for (VipsImage* i : images) g_object_unref(i);
  return ok;
}

void VipsSave(benchmark::State& state) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  // Builds the scene before the loop; otherwise the first VipsWrite would be timed making it.
  Scene();
  for (auto _ : state)
    if (!VipsWrite()) return state.SkipWithError("vips save failed");
  state.counters["bytes"] = double(std::filesystem::file_size(TiffPath()));
  SetRates(state);
}

void VipsLoad(benchmark::State& state) {
  if (!VipsReady()) return state.SkipWithError("vips failed to start");
  Scene();
  if (!VipsWrite()) return state.SkipWithError("vips save failed");
  for (auto _ : state) {
    VipsImage* image = nullptr;
    // n = -1 asks for all pages as one tall image. Opening reads little more than the headers; the
    // pixels are decoded when they are written to memory below.
    if (vips_tiffload(TiffPath().c_str(), &image, "n", -1, nullptr)) return state.SkipWithError("vips load failed");
    std::size_t size = 0;
    void* pixels = vips_image_write_to_memory(image, &size);
    if (!pixels || size != std::size_t(kW) * kH * 4 * (kLayers + kMasks))
      return state.SkipWithError("vips read failed");
    benchmark::DoNotOptimize(pixels);
    g_free(pixels);
    g_object_unref(image);
  }
  SetRates(state);
}

// One plane of a layer: its blue bytes.
const std::vector<std::uint8_t>& Plane() {
  // With noise in the low five bits, neighbouring bytes are seldom equal, so packing meets mostly
  // unlike bytes here, not long runs.
  static const std::vector<std::uint8_t> plane = [] {
    const Painter::cPicture& p = static_cast<Morlaven::cMvImage&>(*Scene().root.children[0]).picture;
    std::vector<std::uint8_t> v(std::size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) v[std::size_t(y) * kW + std::size_t(x)] = p.Row(y)[4 * x];
    return v;
  }();
  return plane;
}

void Pack(benchmark::State& state) {
  const auto& plane = Plane();
  // PackRunLength is told no output size, so the buffer must have room for data that grows when
  // packed; twice the plane is 24,000,000 bytes.
  std::vector<std::uint8_t> out(plane.size() * 2);
  std::size_t n = 0;
  for (auto _ : state) {
    n = Morlaven::PackRunLength(out.data(), plane.data(), plane.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["packed"] = double(n);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(plane.size()));
}

void Unpack(benchmark::State& state) {
  const auto& plane = Plane();
  std::vector<std::uint8_t> packed(plane.size() * 2), back(plane.size());
  // Cut to the packed length, because packed.size() tells UnpackRunLength where its input ends.
  packed.resize(Morlaven::PackRunLength(packed.data(), plane.data(), plane.size()));
  for (auto _ : state) {
    if (!Morlaven::UnpackRunLength(back.data(), back.size(), packed.data(), packed.size()))
      return state.SkipWithError("unpack failed");
    benchmark::DoNotOptimize(back.data());
  }
  // Counts unpacked bytes, as Pack does, so the two rates can be compared.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(plane.size()));
}

}  // namespace

BENCHMARK(OursSave)->Name("Compare/document save/ours/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsSave)->Name("Compare/document save/vips/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OursLoad)->Name("Compare/document load/ours/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsLoad)->Name("Compare/document load/vips/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pack)->Name("NativeDocument/pack plane 12 MB")->Unit(benchmark::kMillisecond);
BENCHMARK(Unpack)->Name("NativeDocument/unpack plane 12 MB")->Unit(benchmark::kMillisecond);
