// A batch run: 50 photo-like 4000 x 3000 JPEGs (with an Exif record) to 800-pixel-wide
// PNGs. Ours is the batch worker itself (cBatchThread::Init, then WorkStep until the
// list is done; resize mode 1, width 800, output converted to png); the peer is a like
// libvips pipeline per file: vips_jpegload (whole frame, no shrink-on-load) ->
// vips_shrink to the same size (an area average) -> vips_pngsave with our PNG settings
// (3 bands, zlib level 2, the Sub filter). Both write their files into a folder of
// their own. Threads: ours with 1 or 8 files at once; libvips with 1 or 8 files at once
// (each at concurrency 1), and one file at a time at concurrency 8 (Batch8Wide). For
// reference, vips_thumbnail (shrink-on-load, pngsave's own defaults), as vipsthumbnail
// -s 800 -o %s.png does it, in Thumbnail/vips-thumbnail; and the vipsthumbnail program
// itself, 1 or 8 processes side by side (vipsthumbnail-processes). Ours also with the
// reduced decode (ours-reduced-decode: the JPEG decoded at the DCT scale above 800 wide).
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
#include "raster/area_shrink_rows.h"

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

void RunOurs(benchmark::State& state, bool reduced) {
  const Bench::cPhotoFolder& files = Files();
  const int threads = int(state.range(0));
  std::vector<std::u16string> paths;
  for (const std::string& f : files.files) paths.push_back(Wide(f));
  Morlaven::cBatchJob job;
  job.resizeMode = 1;
  job.resizeWidth = kWidth;
  job.namePieces[0] = {2, u""};
  job.outputFolderMode = 2;
  job.chosenFolder = Wide(files.Out((reduced ? "ours-reduced" : "ours") + std::to_string(threads))).c_str();
  job.changeFormat = true;
  job.formatExtension = u"png";
  Parallel::SetThreadCount(threads);
  for (auto _ : state) {
    cCountingOwner owner;
    Morlaven::cBatchThread worker;
    worker.threads = threads;
    worker.reducedDecode = reduced;
    worker.Init(&job, nullptr, paths, &owner);
    while (worker.WorkStep()) {
    }
    if (owner.failed) state.SkipWithError("a file failed");
  }
  Parallel::SetThreadCount(0);
}

void OursBatch(benchmark::State& state) { RunOurs(state, false); }
void OursReducedBatch(benchmark::State& state) { RunOurs(state, true); }

// The vipsthumbnail program itself: `n` processes side by side, each given every n-th
// file (-s 800, PNG with our settings: compression 2, the Sub filter), each at
// VIPS_CONCURRENCY=1 so that n processes use n cores as our n files at once do.
void VipsThumbnailProcesses(benchmark::State& state) {
  if (std::system("command -v vipsthumbnail >/dev/null 2>&1") != 0) {
    state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
    return;
  }
  const Bench::cPhotoFolder& files = Files();
  const int n = int(state.range(0));
  const std::string out = files.Out("vipsthumbnail-processes" + std::to_string(n));
  std::string command;
  for (int p = 0; p < n; ++p) {
    command += "VIPS_CONCURRENCY=1 vipsthumbnail -s " + std::to_string(kWidth) + " -o '" + out +
               "/%s.png[compression=" + std::to_string(PictureFile::Kit::kPngCompressionLevel) + ",filter=sub]'";
    for (std::size_t i = std::size_t(p); i < files.files.size(); i += std::size_t(n)) command += " '" + files.files[i] + "'";
    command += " & ";
  }
  command += "wait";
  const std::string shell = "sh -c \"" + command + "\" >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(shell.c_str()) != 0) state.SkipWithError("vipsthumbnail failed");
  }
  // Every file written.
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) written += entry.path().extension() == ".png";
  if (written != int(files.files.size())) state.SkipWithError("vipsthumbnail left files out");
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

// The shrink alone: 3000 rows of 4000 B, G, R pixels (noise) to 800 x 600, fed 16 rows
// at a time as the decoder does, with the SSE2 sums (1) and the scalar loops (0).
void AreaShrinkRows(benchmark::State& state) {
  constexpr int kSw = 4000, kSh = 3000;
  std::vector<std::uint8_t> rows(std::size_t(kSw) * 3 * 16);
  std::uint32_t seed = 1;
  for (std::uint8_t& b : rows) b = std::uint8_t((seed = seed * 1664525u + 1013904223u) >> 24);
  std::vector<const std::uint8_t*> band;
  for (int k = 0; k < 16; ++k) band.push_back(rows.data() + std::size_t(k) * kSw * 3);
  Painter::cAreaShrinkRows shrink;
  shrink.simd = state.range(0) != 0;
  Painter::cPicture target;
  target.Create32(kWidth, kSh * kWidth / kSw);
  for (auto _ : state) {
    shrink.Begin(target, kSw, kSh);
    for (int top = 0; top < kSh; top += 16) shrink.AddRows(band.data(), 16, 3);
    benchmark::DoNotOptimize(target.pixels);
  }
}

}  // namespace

BENCHMARK(AreaShrinkRows)->Name("Batch/AreaShrinkRows")->ArgName("simd")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursBatch)->Name("Compare/Batch/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(OursReducedBatch)->Name("Compare/Batch/ours-reduced-decode")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsThumbnailProcesses)->Name("Compare/Batch/vipsthumbnail-processes")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsBatch)->Name("Compare/Batch/vips")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsBatchWide)->Name("Compare/Batch/vips-one-file-at-a-time")->ArgName("threads")->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsThumbnailBatch)->Name("Compare/Batch/vips-thumbnail")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
