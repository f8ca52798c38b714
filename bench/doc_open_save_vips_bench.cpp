// A document opened from a 6000 x 4000 JPEG with orientation 6 (turned upright)
// and saved flattened as JPEG at quality 90 (turned back, tag kept), beside
// libvips loading with autorotation and saving at Q 90, 1 thread and 8, same files
// in a folder in memory (/dev/shm). Peak memory of our side: the scene's layer
// and composite plus the decoded 24-bit picture while the open turns it into the
// layer; the save turns back a band of rows at a time as it encodes.
// libvips saves with the same 4:2:0 chroma subsampling as ours (its default
// leaves it off at Q 90). Named Compare/<operation>/<side>/threads:1 so the
// summary prints the ratios. DocOpen times the open alone (decode, turn, layer
// and first render) beside the JPEG decode alone into a 24-bit picture.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <vips/vips.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench_data.h"
#include "editor/doc.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/parallel.h"

namespace {

bool VipsReady() {
  static const bool ready =
      VIPS_INIT("mv_bench") == 0 && (vips_concurrency_set(1), vips_cache_set_max(0), vips_cache_set_max_mem(0), true);
  return ready;
}

// The thread count of both sides: our loops and libvips' workers.
constexpr int kThreads[2] = {1, 8};

const std::string& Folder() {
  static const Bench::cMemoryFolder folder("mv_doc_open_bench_");
  return folder.path;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string WritePhoto(std::uint32_t orientation) {
  const std::string p = Folder() + "/photo" + std::to_string(orientation) + ".jpg";
  Painter::cPicture picture;
  picture.CreateCopy(Bench::Photo(false));
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(orientation);
  picture.SetInfo(std::move(record));
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  options.jpegMode = 0;
  PictureFile::cPictureFileFactory().SavePicture(picture, Wide(p).c_str(), options);
  return p;
}

const std::string& Upright() {
  static const std::string path = WritePhoto(1);
  return path;
}

// The turned JPEG, written once.
const std::string& Source() {
  static const std::string path = [] {
    const std::string p = Folder() + "/photo.jpg";
    Painter::cPicture picture;
    picture.CreateCopy(Bench::Photo(false));
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(6);
    picture.SetInfo(std::move(record));
    PictureFile::cPictureSaveOptions options;
    options.quality = 90;
    options.jpegMode = 0;
    PictureFile::cPictureFileFactory().SavePicture(picture, Wide(p).c_str(), options);
    return p;
  }();
  return path;
}

void OursOpenSave(benchmark::State& state) {
  const std::u16string in = Wide(Source());
  const std::u16string out = Wide(Folder() + "/ours.jpg");
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  options.jpegMode = 0;
  options.keepTransparency = 0;
  Parallel::SetThreadCount(int(state.range(0)));
  for (auto _ : state) {
    cMvDoc doc;
    if (!doc.Open(in.c_str()) || !doc.Save(out.c_str(), options)) state.SkipWithError("open or save failed");
  }
  Parallel::SetThreadCount(0);
}

void VipsOpenSave(benchmark::State& state) {
  if (!VipsReady()) {
    state.SkipWithError("libvips");
    return;
  }
  const std::string& in = Source();
  const std::string out = Folder() + "/vips.jpg";
  vips_concurrency_set(int(state.range(0)));
  for (auto _ : state) {
    VipsImage* loaded = nullptr;
    VipsImage* upright = nullptr;
    if (vips_jpegload(in.c_str(), &loaded, nullptr) || vips_autorot(loaded, &upright, nullptr) ||
        vips_jpegsave(upright, out.c_str(), "Q", 90, "subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON, nullptr))
      state.SkipWithError("vips");
    if (upright) g_object_unref(upright);
    if (loaded) g_object_unref(loaded);
  }
  vips_concurrency_set(1);
}

// The open alone, of the turned (6) or upright (1) file.
void DocOpen(benchmark::State& state) {
  const std::u16string in = Wide(state.range(0) == 6 ? Source() : Upright());
  Parallel::SetThreadCount(int(state.range(1)));
  for (auto _ : state) {
    cMvDoc doc;
    if (!doc.Open(in.c_str())) state.SkipWithError("open failed");
  }
  Parallel::SetThreadCount(0);
}

// The decode alone: the file read and decoded into a 24-bit picture.
void JpegDecode(benchmark::State& state) {
  const std::u16string in = Wide(state.range(0) == 6 ? Source() : Upright());
  for (auto _ : state) {
    Painter::cPicture picture;
    PictureFile::cJpegFile file;
    if (!file.Load(picture, in.c_str())) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(picture.pixels);
  }
}

}  // namespace

BENCHMARK(DocOpen)->Name("DocOpen/orientation_threads")->Args({6, 1})->Args({6, 8})->Args({1, 1})->Args({1, 8})->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(JpegDecode)->Name("DocOpen/decode_alone")->Arg(6)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// CPU time is the whole process's, so that libvips' workers count too.
BENCHMARK(OursOpenSave)->Name("Compare/open upright and save JPEG/ours/threads:1")->Arg(kThreads[0])->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(VipsOpenSave)->Name("Compare/open upright and save JPEG/vips/threads:1")->Arg(kThreads[0])->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(OursOpenSave)->Name("Compare/open upright and save JPEG/ours/threads:8")->Arg(kThreads[1])->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(VipsOpenSave)->Name("Compare/open upright and save JPEG/vips/threads:8")->Arg(kThreads[1])->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
