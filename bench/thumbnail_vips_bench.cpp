// The browser's thumbnails: 1,000 JPEGs of 4000 x 3000 with an Exif record, each to a
// 160 x 160 thumbnail, by our loader (LoadThumbnailFromFile on the loader's workers, the
// JPEG decoded reduced) beside libvips' vips_thumbnail (shrink-on-load), one process,
// 1 and 8 threads: our loader with 1 or 8 workers, libvips with 1 or 8 files at once
// (each at concurrency 1). The files are written once and read once before timing, so
// both sides read them from the page cache. Eight distinct photos are generated and
// copied round-robin into the 1,000 files. Thumbnail/full-decode is our road without the
// reduced decode (the whole frame decoded, then area-averaged), as before.
// Named Compare/Thumbnail/<side>/threads:<n> so the summary prints the ratios.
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

#include "bench_data.h"
#include "browser/thumbnail_loader.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kDistinct = 8;
constexpr std::int32_t kBox = 160;

bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct cPhotoFolder {
  cPhotoFolder() {
    folder = std::filesystem::temp_directory_path().string() + "/mv_thumbnail_bench_" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const Painter::cPicture& photo = Bench::Photo(false);
    std::vector<std::string> distinct;
    for (int d = 0; d < kDistinct; ++d) {
      // Eight different 4000 x 3000 cuts of the 6000 x 4000 photo.
      Painter::cPicture cut;
      cut.Create32(4000, 3000);
      cut.CopyRect(cPoint{0, 0}, photo, cRect(d * 250, d * 125, d * 250 + 4000, d * 125 + 3000));
      auto record = std::make_unique<PictureFile::cExifInfo>();
      record->SetOrientation(1);
      cut.SetInfo(std::move(record));
      PictureFile::cPictureSaveOptions options;
      options.quality = 90;
      options.jpegMode = 0;
      const std::string p = folder + "/distinct" + std::to_string(d) + ".jpg";
      PictureFile::cPictureFileFactory().SavePicture(cut, Wide(p).c_str(), options);
      distinct.push_back(p);
    }
    for (int i = 0; i < kFiles; ++i) {
      const std::string p = folder + "/photo" + std::to_string(i) + ".jpg";
      std::filesystem::copy_file(distinct[std::size_t(i % kDistinct)], p,
                                 std::filesystem::copy_options::overwrite_existing);
      files.push_back(p);
      // Read once: both sides then find the file in the page cache.
      std::ifstream in(p, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  ~cPhotoFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  std::vector<std::string> files;
};

const cPhotoFolder& Photos() {
  static const cPhotoFolder photos;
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
  const cPhotoFolder& photos = Photos();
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
  state.counters["ms/file"] = benchmark::Counter(double(kFiles) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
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
  const cPhotoFolder& photos = Photos();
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
  state.counters["ms/file"] = benchmark::Counter(double(kFiles) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(OursThumbnail)->Name("Compare/Thumbnail/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(VipsThumbnail)->Name("Compare/Thumbnail/vips")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(OursFullDecode)->Name("Thumbnail/full-decode")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
