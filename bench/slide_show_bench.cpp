// The slide show's next picture, as the interface thread spends it, in the same process
// on the same files (nine 4000 x 3000 photo JPEGs, read once before timing):
// - Compare/SlideNext12MP/ours: the viewer's road: Acquire the picture read ahead, release
//   the one before, and start the read-ahead of the one after on a worker. The slide's
//   interval (at least a second in the viewer) passes untimed, long enough for the worker
//   to finish, as it does between two slides.
// - .../ui-read-ahead: the earlier road: the same, but the picture after is read ahead on
//   the interface thread itself (Prefetch), so each step pays one whole decode.
// - .../no-read-ahead: no reading ahead: each step decodes its picture when asked.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fileformats/pictures/picture_manager.h"
#include "photo_folder.h"

namespace {

enum class Road { kWorker, kInterfaceThread, kNone };

void SlideNext(benchmark::State& state, Road road) {
  static Bench::cPhotoFolder folder("slide_show_bench", "", 9);
  std::vector<std::u16string> paths;
  for (const std::string& f : folder.files) paths.push_back(Bench::Wide(f));
  PictureFile::cPictureManager cache;
  cache.SetUp(nullptr);
  std::size_t at = 0;
  Painter::cPicture* shown = cache.Acquire(paths[at].c_str());
  for (auto _ : state) {
    const std::size_t next = (at + 1) % paths.size(), after = (at + 2) % paths.size();
    Painter::cPicture* picture = cache.Acquire(paths[next].c_str());
    if (!picture || picture->width != 4000) {
      state.SkipWithError("a picture did not load");
      break;
    }
    cache.Release(shown);
    if (road == Road::kWorker) cache.ReadAhead(paths[after].c_str());
    if (road == Road::kInterfaceThread) cache.Prefetch(paths[after].c_str());
    benchmark::DoNotOptimize(picture);
    shown = picture;
    at = next;
    // The slide's interval.
    state.PauseTiming();
    cache.FinishReadAhead();
    state.ResumeTiming();
  }
  if (shown) cache.Release(shown);
}

}  // namespace

BENCHMARK_CAPTURE(SlideNext, ours, Road::kWorker)
    ->Name("Compare/SlideNext12MP/ours/threads:1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(18);
BENCHMARK_CAPTURE(SlideNext, ui, Road::kInterfaceThread)
    ->Name("Compare/SlideNext12MP/ui-read-ahead/threads:1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(18);
BENCHMARK_CAPTURE(SlideNext, none, Road::kNone)
    ->Name("Compare/SlideNext12MP/no-read-ahead/threads:1")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(18);
