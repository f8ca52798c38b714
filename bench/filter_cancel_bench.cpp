// How long each filter of the table takes to stop after a cancel: Apply over
// what the filter list's preview asks for a 1920 x 1080 view of the 6000 x 4000
// photo (the filter's required area of the view, within the picture), the
// progress object cancelled from another thread 5 ms after the start; the time
// from the cancel to Apply's return (0 when the run ended first). 1 and 8
// threads; the counters are per filter: stop_ms and whether it was still
// running (running = 1). The longest stretch without a cancel question over a
// whole run, on that area and on the area the preview gives the filter (the
// whole photo for one that is not local), with the progress positions at its
// two ends (`gap_from`, `gap_at`) and, on one thread, the longest in thread CPU
// time (`cpu_gap_ms`).
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "editor/filter_progress.h"
#include "filters/core/catalogue.h"
#include "filters/core/filter.h"
#include "filterui/filter_preview.h"
#include "foundation/parallel.h"
#include "foundation/progress.h"
#include "raster/kept_buffers.h"

namespace {

using Clock = std::chrono::steady_clock;
const cRect kView{2000, 1400, 3920, 2480};

// The filter of the table (the first argument) on the threads (the second), with the
// part of the photo it reads for the view and a cleared target of that size.
struct cViewRun {
  std::unique_ptr<Morlaven::cFilter> filter;
  cRect whole, area;
  Painter::cPicture source, target;

  // False (the benchmark skipped) when the table has no such filter. With
  // `asPreview` the area is the one the filter list's preview gives it: the
  // whole photo for a filter whose pixels depend on more than the view.
  bool Make(benchmark::State& state, bool asPreview = false) {
    Parallel::SetThreadCount(int(state.range(1)));
    filter = Morlaven::CreateFilter(std::int32_t(state.range(0)));
    if (!filter) {
      state.SkipWithError("no filter");
      return false;
    }
    const Painter::cPicture& photo = Bench::Photo(false);
    whole = {0, 0, photo.width, photo.height};
    if (asPreview && !cFilterPreview::IsLocalFilter(std::int32_t(state.range(0)), *filter)) {
      area = whole;
    } else {
      filter->RequiredArea(area, kView, {photo.width, photo.height});
      RectIntersectInPlace(area, whole);
    }
    source.Create32(area.Width(), area.Height());
    source.CopyRect({0, 0}, photo, area);
    target.Create32(area.Width(), area.Height());
    target.Fill(0);
    return true;
  }
};

void BM_FilterCancel(benchmark::State& state) {
  cViewRun run;
  if (!run.Make(state)) return;
  double worst = 0;
  bool running = false;
  for (auto _ : state) {
    cMvFilterProgress progress;  // the filter list's own
    std::atomic<bool> done{false};
    Clock::time_point cancelAt{};
    std::atomic<bool> cancelled{false};
    std::thread canceller([&] {
      const auto until = Clock::now() + std::chrono::milliseconds(5);
      while (Clock::now() < until && !done.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (done.load()) return;
      cancelAt = Clock::now();
      cancelled.store(true);
      progress.SetCancelled(true);
    });
    run.filter->Apply(run.target, run.source, run.area, run.whole, progress);
    const auto end = Clock::now();
    done.store(true);
    canceller.join();
    if (cancelled.load()) {
      running = true;
      const double ms = std::chrono::duration<double, std::milli>(end - cancelAt).count();
      if (ms > worst) worst = ms;
    }
  }
  state.counters["stop_ms"] = worst;
  state.counters["running"] = running ? 1 : 0;
  Parallel::SetThreadCount(0);
}

// Records the longest stretch of a whole run without a question to the
// progress object: the longest a cancel could wait, wherever it lands; with the
// positions at the questions that open and close it. With `threadCpu` the
// stretches are in the CPU time of the asking thread (one thread only: every
// question then comes from the same thread), which the machine's load leaves out.
class cGapProgress : public Pattern::cProgress {
 public:
  explicit cGapProgress(bool threadCpu = false) : m_threadCpu(threadCpu), m_last(Now()) {}
  bool IsCancelled() const override {
    Mark();
    return Pattern::cProgress::IsCancelled();
  }
  void Mark() const {
    const std::int64_t now = Now();
    const std::int32_t pos = GetPos();
    const std::int64_t last = m_last.exchange(now);
    const std::int32_t lastPos = m_lastPos.exchange(pos);
    std::int64_t gap = m_gap.load();
    while (now - last > gap && !m_gap.compare_exchange_weak(gap, now - last)) {
    }
    if (now - last > gap) m_gapPos.store(pos), m_gapFrom.store(lastPos);
  }
  double GapMs() const { return double(m_gap.load()) / 1.0e6; }
  std::int32_t GapPos() const { return m_gapPos.load(); }
  std::int32_t GapFrom() const { return m_gapFrom.load(); }

 private:
  std::int64_t Now() const {
    if (!m_threadCpu) return Clock::now().time_since_epoch().count();
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
  }

  const bool m_threadCpu;
  mutable std::atomic<std::int64_t> m_last;
  mutable std::atomic<std::int64_t> m_gap{0};
  mutable std::atomic<std::int32_t> m_gapPos{0}, m_gapFrom{0}, m_lastPos{0};
};

// The longest stretch without a cancel question over a whole run (and the
// progress positions at its two ends), with the run's time; on one thread
// also the longest in thread CPU time, from a second run outside the timing.
void CancelGap(benchmark::State& state, bool asPreview) {
  cViewRun run;
  if (!run.Make(state, asPreview)) return;
  double gap = 0, cpuGap = 0;
  std::int32_t where = 0, from = 0, range = 0;
  // As the preview's worker runs a filter: its working pictures kept between runs.
  std::optional<Painter::cKeepBuffers> keep;
  if (asPreview) keep.emplace();
  for (auto _ : state) {
    cGapProgress progress;
    run.filter->Apply(run.target, run.source, run.area, run.whole, progress);
    progress.Mark();  // the stretch from the last question to the end
    if (progress.GapMs() > gap)
      gap = progress.GapMs(), where = progress.GapPos(), from = progress.GapFrom(), range = progress.GetRange();
    if (state.range(1) == 1) {
      state.PauseTiming();
      cGapProgress cpu(true);
      run.filter->Apply(run.target, run.source, run.area, run.whole, cpu);
      cpu.Mark();
      cpuGap = std::max(cpuGap, cpu.GapMs());
      state.ResumeTiming();
    }
  }
  state.counters["gap_ms"] = gap;
  state.counters["gap_from"] = from;
  state.counters["gap_at"] = where;
  if (state.range(1) == 1) state.counters["cpu_gap_ms"] = cpuGap;
  state.counters["range"] = range;
  state.counters["area_mp"] = double(run.area.Width()) * run.area.Height() / 1.0e6;
  keep.reset();
  Painter::ReleaseKeptBuffers();
  Parallel::SetThreadCount(0);
}
void BM_FilterCancelGap(benchmark::State& state) { CancelGap(state, false); }
// The same over the area the preview gives each filter (the whole photo for
// one that is not local), as BM_CancelEveryFilter runs it, with the working
// pictures kept between runs as the preview's worker keeps them.
void BM_PreviewCancelGap(benchmark::State& state) { CancelGap(state, true); }

void Filters(benchmark::internal::Benchmark* b) {
  for (std::int32_t i = 0; i < 68; ++i)
    for (int threads : {1, 8}) b->Args({i, threads});
  b->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_FilterCancel)->Apply(Filters);
BENCHMARK(BM_FilterCancelGap)->Apply(Filters);
BENCHMARK(BM_PreviewCancelGap)->Apply(Filters);
