// The browser's thumbnails: 1,000 JPEGs of 4000 x 3000 with an Exif record, each to a
// 160 x 160 thumbnail, by our loader (LoadThumbnailFromFile on the loader's workers, the
// JPEG decoded reduced) beside libvips' vips_thumbnail (shrink-on-load), one process,
// 1 and 8 threads: our loader with 1 or 8 workers, libvips with 1 or 8 files at once
// (each at concurrency 1). The files are written once and read once before timing, so
// both sides read them from the page cache. Eight distinct photos are generated and
// copied round-robin into the 1,000 files. Thumbnail/full-decode is our road without the
// reduced decode (the whole frame decoded, then area-averaged), as before.
// Named Compare/Thumbnail/<side>/threads:<n> so the summary prints the ratios; the time
// is for all 1,000 files.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vips/vips.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "photo_folder.h"
#include "browser/thumbnail_loader.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"

namespace {

constexpr int kFiles = 1000;
constexpr std::int32_t kBox = 160;

bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

using Bench::Wide;

const Bench::cPhotoFolder& Photos() {
  static const Bench::cPhotoFolder photos("mv_thumbnail_bench", "", kFiles);
  return photos;
}

// A JPEG reader the loader does not recognise as one: the whole frame is decoded.
class cFullJpegFile : public PictureFile::cPictureFile {
 public:
  bool GetInfo(PictureFile::cPictureInfo& info, const char16_t* path) override { return m_jpeg.GetInfo(info, path); }
  bool Load(Painter::cPicture& picture, const char16_t* path) override { return m_jpeg.Load(picture, path); }
  bool Save(const Painter::cPicture&, const char16_t*) override { return false; }

 private:
  PictureFile::cJpegFile m_jpeg;
};
class cFullDecodeFactory : public PictureFile::cPictureFileFactory {
 public:
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t*) override {
    return std::make_unique<cFullJpegFile>();
  }
};

// Every file through the loader's workers, waiting for every result.
void RunLoader(benchmark::State& state, PictureFile::cPictureFileFactory& factory) {
  const Bench::cPhotoFolder& photos = Photos();
  std::vector<std::u16string> paths;
  for (const std::string& f : photos.files) paths.push_back(Wide(f));
  for (auto _ : state) {
    cThumbnailLoadThread loader;
    loader.SetWorkerCount(std::uint32_t(state.range(0)));
    loader.SetFactory(&factory);
    loader.SetLoadSize(kBox, kBox);
    for (const std::u16string& p : paths) loader.AddRequest(p.c_str(), nullptr);
    loader.Wake();
    int done = 0, failed = 0;
    while (done < kFiles) {
      if (auto r = loader.PopResult()) {
        ++done;
        if (!r->picture) ++failed;
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    if (failed) state.SkipWithError("a thumbnail failed");
  }
}

void OursThumbnail(benchmark::State& state) {
  PictureFile::cPictureFileFactory factory;
  RunLoader(state, factory);
}

void OursFullDecode(benchmark::State& state) {
  cFullDecodeFactory factory;
  RunLoader(state, factory);
}

void VipsThumbnail(benchmark::State& state) {
  if (!VipsReady()) {
    state.SkipWithError("libvips");
    return;
  }
  const Bench::cPhotoFolder& photos = Photos();
  const int threads = int(state.range(0));
  vips_concurrency_set(1);
  for (auto _ : state) {
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        for (int i; (i = next++) < kFiles;) {
          VipsImage* out = nullptr;
          if (vips_thumbnail(photos.files[std::size_t(i)].c_str(), &out, kBox, "height", kBox, nullptr)) {
            ++failed;
            continue;
          }
          std::size_t size = 0;
          void* memory = vips_image_write_to_memory(out, &size);
          if (!memory) ++failed;
          g_free(memory);
          g_object_unref(out);
        }
        vips_thread_shutdown();
      });
    for (std::thread& w : workers) w.join();
    if (failed) state.SkipWithError("vips_thumbnail failed");
  }
}

}  // namespace

BENCHMARK(OursThumbnail)->Name("Compare/Thumbnail/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(VipsThumbnail)->Name("Compare/Thumbnail/vips")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(OursFullDecode)->Name("Thumbnail/full-decode")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
