// A batch run: 50 photo-like 4000 x 3000 JPEGs (with an Exif record) to 800-pixel-wide
// PNGs. Ours is the batch worker itself (cBatchThread::Init, then WorkStep until the
// list is done; resize mode 1, width 800, output converted to png); the peer is a like
// libvips pipeline per file: vips_jpegload (whole frame, no shrink-on-load) ->
// vips_shrink to the same size (an area average) -> vips_pngsave with our PNG settings
// (3 bands, zlib level 2, the Sub filter). Both write their files into a folder of
// their own. Threads: ours with 1 or 8 files at once; libvips with 1 or 8 files at once
// (each at concurrency 1), and one file at a time at concurrency 8 (Batch8Wide). For
// reference, vips_thumbnail (shrink-on-load, pngsave's own defaults), as vipsthumbnail
// -s 800 -o %s.png does it, in Thumbnail/vips-thumbnail.
// The files are written once and read once before timing, so every side reads them
// from the page cache. Eight distinct photos are copied round-robin into the 50 files;
// MV_BATCH_BENCH_FILES sets another count. Named Compare/Batch/<side>/threads:<n> so the
// summary prints the ratios; the time is for the whole list.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vips/vips.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_thread.h"
#include "photo_folder.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/parallel.h"

namespace {

constexpr std::int32_t kWidth = 800;

int FileCount() {
  const char* n = std::getenv("MV_BATCH_BENCH_FILES");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 50;
}

bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

using Bench::Wide;

const Bench::cPhotoFolder& Files() {
  static const Bench::cPhotoFolder files("mv_batch_bench", "in", FileCount());
  return files;
}

class cCountingOwner : public Morlaven::cBatchOwner {
 public:
  void BatchFileDone(std::uint64_t, const Container::cWideString&, bool ok, const Container::cWideString&) override {
    failed += ok ? 0 : 1;
  }
  void BatchFinished() override {}
  int failed = 0;
};

void OursBatch(benchmark::State& state) {
  const Bench::cPhotoFolder& files = Files();
  const int threads = int(state.range(0));
  std::vector<std::u16string> paths;
  for (const std::string& f : files.files) paths.push_back(Wide(f));
  Morlaven::cBatchJob job;
  job.resizeMode = 1;
  job.resizeWidth = kWidth;
  job.namePieces[0] = {2, u""};
  job.outputFolderMode = 2;
  job.chosenFolder = Wide(files.Out("ours" + std::to_string(threads))).c_str();
  job.changeFormat = true;
  job.formatExtension = u"png";
  Parallel::SetThreadCount(threads);
  for (auto _ : state) {
    cCountingOwner owner;
    Morlaven::cBatchThread worker;
    worker.threads = threads;
    worker.Init(&job, nullptr, paths, &owner);
    while (worker.WorkStep()) {
    }
    if (owner.failed) state.SkipWithError("a file failed");
  }
  Parallel::SetThreadCount(0);
}

// One file through the like pipeline.
bool VipsOne(const std::string& in, const std::string& out) {
  VipsImage* decoded = nullptr;
  if (vips_jpegload(in.c_str(), &decoded, "access", VIPS_ACCESS_SEQUENTIAL, nullptr)) return false;
  const double factor = double(decoded->Xsize) / kWidth;
  VipsImage* shrunk = nullptr;
  bool ok = vips_shrink(decoded, &shrunk, factor, factor, nullptr) == 0;
  if (ok)
    ok = vips_pngsave(shrunk, out.c_str(), "compression", PictureFile::Kit::kPngCompressionLevel, "filter",
                      VIPS_FOREIGN_PNG_FILTER_SUB, nullptr) == 0;
  if (shrunk) g_object_unref(shrunk);
  g_object_unref(decoded);
  return ok;
}

// vipsthumbnail's road: shrink-on-load, and pngsave as the command leaves it.
bool VipsThumbnailOne(const std::string& in, const std::string& out) {
  VipsImage* thumb = nullptr;
  if (vips_thumbnail(in.c_str(), &thumb, kWidth, nullptr)) return false;
  const bool ok = vips_pngsave(thumb, out.c_str(), nullptr) == 0;
  g_object_unref(thumb);
  return ok;
}

// Every file, `files` at once, each pipeline at `concurrency` threads.
void RunVips(benchmark::State& state, int filesAtOnce, int concurrency, const std::string& side,
             bool (*one)(const std::string&, const std::string&)) {
  if (!VipsReady()) {
    state.SkipWithError("libvips");
    return;
  }
  static_assert(VIPS_FOREIGN_PNG_FILTER_SUB == PictureFile::Kit::kPngRowFilter);
  const Bench::cPhotoFolder& files = Files();
  const std::string out = files.Out(side);
  vips_concurrency_set(concurrency);
  const int count = int(files.files.size());
  for (auto _ : state) {
    std::atomic<int> next{0}, failed{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < filesAtOnce; ++t)
      workers.emplace_back([&] {
        for (int i; (i = next++) < count;)
          if (!one(files.files[std::size_t(i)], out + "/photo" + std::to_string(i) + ".png")) ++failed;
        vips_thread_shutdown();
      });
    for (std::thread& w : workers) w.join();
    if (failed) state.SkipWithError("a libvips file failed");
  }
  vips_concurrency_set(1);
}

void VipsBatch(benchmark::State& state) {
  const int n = int(state.range(0));
  RunVips(state, n, 1, "vips" + std::to_string(n), VipsOne);
}
void VipsBatchWide(benchmark::State& state) {
  const int n = int(state.range(0));
  RunVips(state, 1, n, "vips-wide" + std::to_string(n), VipsOne);
}
void VipsThumbnailBatch(benchmark::State& state) {
  const int n = int(state.range(0));
  RunVips(state, n, 1, "vipsthumbnail" + std::to_string(n), VipsThumbnailOne);
}

}  // namespace

BENCHMARK(OursBatch)->Name("Compare/Batch/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsBatch)->Name("Compare/Batch/vips")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsBatchWide)->Name("Compare/Batch/vips-one-file-at-a-time")->ArgName("threads")->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsThumbnailBatch)->Name("Compare/Batch/vips-thumbnail")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
