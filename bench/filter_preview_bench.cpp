// The filter list's preview on a 6000 x 4000 layer seen through a 1920 x 1080 view,
// on 1 and 8 threads: from a parameter change (RefreshPreview) to the result shown
// with the dirty rectangle rendered through the filter tool (levels, curves,
// hue/saturation, Gaussian r = 10, box r = 5); the Gaussian and box kernels alone on
// the same region (the Gaussian's sums also held on their SSE2 and AVX2 forms), and
// libvips's gaussblur and box on that region when present; the
// per-run copies against a memcpy of the region; the time from a cancel to 33135
// for every filter; the runs 20 quick changes cost; all 68 icons at 40 x 40.
#include <benchmark/benchmark.h>

#include "bench_data.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/tools/filter_tool.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/core/pixel_rows.h"
#include "filters/hue_balance_filters.h"
#include "filters/levels_curves_filters.h"
#include "filterui/filter_icons.h"
#include "filterui/filter_preview.h"
#include "foundation/parallel.h"
#include "raster/blend/lay_over_zeros.h"

#ifdef MV_HAVE_VIPS
#include "vips_support.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;
const cRect kView{2000, 1400, 3920, 2480};  // 1920 x 1080 of the canvas

// Where a run's wall time goes: stamps taken by the copy filter and the queue.
struct cStamps {
  std::atomic<std::int64_t> applyStart{0}, applyEnd{0}, posted{0};
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  }
};
cStamps g_stamps;

class cQueue : public cFilterPreviewOwner {
 public:
  void PostPreviewCommand(std::int32_t command) override {
    g_stamps.posted.store(cStamps::Now());
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.push_back(command);
    m_wake.notify_all();
  }
  std::int32_t Take() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_wake.wait(hold, [&] { return !m_commands.empty(); });
    const std::int32_t c = m_commands.front();
    m_commands.pop_front();
    return c;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::int32_t> m_commands;
};

class cSite : public cFilterPreviewSite {
 public:
  std::int32_t RunWaitingDialog(const std::u16string&, std::int32_t) override { return 2; }
  void EndWaitingDialog(std::int32_t) override {}
  bool WaitingDialogOpen() override { return false; }
  bool ViewRect(cRect& rect) override {
    rect = kView;
    return true;
  }
};

// The program's road to the screen: the document's render of a dirty rectangle
// asks the current tool to draw the edited layer, and the filter tool draws the
// preview the list shows.
class cHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return document; }
  cMvDocTool* GetCurrentTool() override { return tool; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  cMvDoc* document = nullptr;
  cMvDocTool* tool = nullptr;
};

class cToolSite : public cFilterToolSite {
 public:
  explicit cToolSite(cFilterPreview& preview) : m_preview(preview) {}
  std::int32_t GetFilterIndex() override { return m_preview.GetCurrentIndex(); }
  Morlaven::cFilter* GetSharedFilter(std::int32_t) override { return nullptr; }
  void RefreshFilterDialog(std::int32_t) override {}
  void RestartPreview() override {}
  bool IsPreviewShown() override { return m_preview.IsPreviewShown(); }
  const Painter::cPicture* ShownResult(cRect& area, cPoint& origin) override {
    return m_preview.ShownResult(area, origin);
  }
  void HidePreview() override {}
  void SetPreviewSource(Morlaven::cMvGraphic*) override {}
  void ApplyFilter() override {}
  void DeselectFilter() override {}

 private:
  cFilterPreview& m_preview;
};

// One document with the photo as its layer, a table and a preview, made once.
struct cSetup {
  cSetup() : preview(queue, site) {
    document.NewBlank({Bench::kPhotoW, Bench::kPhotoH});
    auto layer = std::make_unique<Morlaven::cMvImage>();
    layer->picture.Assign(Bench::NoisyPhoto(5));
    image = layer.get();
    document.GetScene().root.AddChild(std::move(layer));
    document.Select(image, false, false);
    BuildFilterTable(table);
    preview.SetTable(&table);
    preview.SetDocument(&document);
    preview.Worker().StartThread();
  }
  ~cSetup() { preview.Worker().Shutdown(); }
  // Hands commands to the preview until a run finished and is shown (or failed).
  void Settle() {
    for (;;) {
      const std::int32_t c = queue.Take();
      if (c == kPreviewCancelledCommand) preview.OnPreviewCancelled();
      else preview.OnPreviewDone();
      if (!preview.Worker().IsBusy()) return;
    }
  }
  // While a benchmark runs: the document renders through the filter tool.
  struct cRealRoad {
    explicit cRealRoad(cSetup& s) {
      s.tool.SetDocument(&s.document);
      s.host.document = &s.document;
      s.host.tool = &s.tool;
      SetDocHost(&s.host);
      SetFilterToolSite(&s.toolSite);
    }
    ~cRealRoad() {
      SetFilterToolSite(nullptr);
      SetDocHost(nullptr);
    }
  };
  cMvDoc document;
  Morlaven::cMvImage* image = nullptr;
  cFilterTable table;
  cQueue queue;
  cSite site;
  cFilterPreview preview;
  cHost host;
  cFilterTool tool;
  cToolSite toolSite{preview};
};

cSetup& Setup() {
  static cSetup setup;
  return setup;
}

void RequestToDisplay(benchmark::State& state, std::int32_t index, void (*change)(Morlaven::cFilter&, int)) {
  cSetup& s = Setup();
  cSetup::cRealRoad road(s);
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  s.preview.SetCurrentIndex(index);
  s.preview.RefreshPreview();
  s.Settle();
  int step = 0;
  for (auto _ : state) {
    change(*s.table[std::size_t(index)].filter, ++step);
    s.preview.RefreshPreview();
    s.Settle();
  }
  if (!s.preview.IsPreviewShown()) state.SkipWithError("no preview shown");
  const cRect a = s.preview.GetShownArea();
  state.counters["shown_w"] = a.right - a.left;
  state.counters["shown_h"] = a.bottom - a.top;
  Parallel::SetThreadCount(0);
}

void BM_PreviewLevels(benchmark::State& state) {
  RequestToDisplay(state, 24, [](Morlaven::cFilter& f, int step) {
    static_cast<Morlaven::cLevelFilter&>(f).channels[3].inputBlack = step % 40;
  });
}
void BM_PreviewCurves(benchmark::State& state) {
  RequestToDisplay(state, 25, [](Morlaven::cFilter& f, int step) {
    static_cast<Morlaven::cCurvesFilter&>(f).channels[3].outputWhite = 200 + step % 50;
  });
}
void BM_PreviewHueSaturation(benchmark::State& state) {
  RequestToDisplay(state, 7, [](Morlaven::cFilter& f, int step) {
    static_cast<Morlaven::cHSBAdjustFilter&>(f).ranges[0].hue = step % 90;
  });
}
void BM_PreviewGaussian(benchmark::State& state) {
  RequestToDisplay(state, 3, [](Morlaven::cFilter& f, int step) {
    auto& g = static_cast<Morlaven::cGaussianBlurFilter&>(f);
    g.radius = 10.0f;
    g.BuildKernel();
    (void)step;
  });
}
void BM_PreviewBox(benchmark::State& state) {
  RequestToDisplay(state, 2, [](Morlaven::cFilter& f, int) { static_cast<Morlaven::cBoxBlurFilter&>(f).radius = 5; });
}

// The kernel alone over the region the preview filters: the view grown by the reach.
void KernelAlone(benchmark::State& state, Morlaven::cFilter& filter) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  cRect area;
  filter.RequiredArea(area, kView, {Bench::kPhotoW, Bench::kPhotoH});
  Painter::cPicture source, target;
  source.Create32(area.right - area.left, area.bottom - area.top);
  source.CopyRect({0, 0}, photo, area);
  target.CreateCopy(source);
  for (auto _ : state) {
    Pattern::cProgress progress;
    filter.Apply(target, source, area, {0, 0, Bench::kPhotoW, Bench::kPhotoH}, progress);
  }
  benchmark::ClobberMemory();
  Parallel::SetThreadCount(0);
}
// The kernel over the same region read and written in place in pictures of the
// layer's size, as the preview's worker runs it: what the wide rows cost apart
// from the road.
void KernelInLayer(benchmark::State& state, Morlaven::cFilter& filter) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  state.counters["threads"] = Parallel::ThreadCount();
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  static Painter::cPicture result = [] {
    Painter::cPicture p;
    p.CreateCopy(photo);
    return p;
  }();
  cRect area;
  filter.RequiredArea(area, kView, {Bench::kPhotoW, Bench::kPhotoH});
  Painter::cPicture source, target;
  source.AttachRect(photo, &area);
  target.AttachRect(result, &area);
  for (auto _ : state) {
    Pattern::cProgress progress;
    filter.Apply(target, source, area, {0, 0, Bench::kPhotoW, Bench::kPhotoH}, progress);
  }
  benchmark::ClobberMemory();
  Parallel::SetThreadCount(0);
}
void BM_KernelGaussian(benchmark::State& state) {
  Morlaven::cGaussianBlurFilter f(10.0f);
  KernelAlone(state, f);
}
// The same kernel held on its baseline SSE2 sums, beside the AVX2 ones.
void BM_KernelGaussianBaseline(benchmark::State& state) {
  Morlaven::SetVectorPath(Morlaven::VectorPath::Baseline);
  Morlaven::cGaussianBlurFilter f(10.0f);
  KernelAlone(state, f);
  Morlaven::SetVectorPath(Morlaven::VectorPath::Auto);
}
// Held at most on its AVX2 sums, beside the widest.
void BM_KernelGaussianAvx2(benchmark::State& state) {
  Morlaven::SetVectorPath(Morlaven::VectorPath::Avx2);
  Morlaven::cGaussianBlurFilter f(10.0f);
  KernelAlone(state, f);
  Morlaven::SetVectorPath(Morlaven::VectorPath::Auto);
}
void BM_KernelBox(benchmark::State& state) {
  Morlaven::cBoxBlurFilter f;
  f.radius = 5;
  KernelAlone(state, f);
}
void BM_KernelBoxInLayer(benchmark::State& state) {
  Morlaven::cBoxBlurFilter f;
  f.radius = 5;
  KernelInLayer(state, f);
}
void BM_KernelGaussianInLayer(benchmark::State& state) {
  Morlaven::cGaussianBlurFilter f(10.0f);
  KernelInLayer(state, f);
}

#ifdef MV_HAVE_VIPS
void VipsOnRegion(benchmark::State& state, int reach, VipsImage* (*op)(VipsImage*)) {
  if (!VipsSupport::Ready()) {
    state.SkipWithError("libvips did not start");
    return;
  }
  state.counters["threads"] = VipsSupport::SetThreads(static_cast<int>(state.range(0)));
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  const cRect area{kView.left - reach, kView.top - reach, kView.right + reach, kView.bottom + reach};
  Painter::cPicture source, target;
  source.Create32(area.right - area.left, area.bottom - area.top);
  source.CopyRect({0, 0}, photo, area);
  target.CreateCopy(source);
  VipsImage* in = VipsSupport::Wrap(source);
  for (auto _ : state) {
    VipsImage* out = op(in);
    VipsImage* cast = nullptr;
    if (out) vips_cast(out, &cast, VIPS_FORMAT_UCHAR, nullptr);
    if (out) g_object_unref(out);
    if (!cast || !VipsSupport::WriteInto(cast, target)) state.SkipWithError("libvips failed");
    if (cast) g_object_unref(cast);
  }
  g_object_unref(in);
}
void BM_VipsGaussian(benchmark::State& state) {
  VipsOnRegion(state, 30, [](VipsImage* in) -> VipsImage* {
    VipsImage* out = nullptr;
    return vips_gaussblur(in, &out, 10.0, "min_ampl", 0.011, "precision", VIPS_PRECISION_INTEGER, nullptr) == 0
               ? out
               : nullptr;
  });
}
void BM_VipsBox(benchmark::State& state) {
  VipsOnRegion(state, 5, [](VipsImage* in) -> VipsImage* {
    // An 11 x 11 mean, as the box blur of radius 5.
    VipsImage* mask = vips_image_new_matrix(11, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x) *VIPS_MATRIX(mask, x, y) = 1.0;
    vips_image_set_double(mask, "scale", 121.0);
    VipsImage* out = nullptr;
    const int r = vips_conv(in, &out, mask, "precision", VIPS_PRECISION_INTEGER, nullptr);
    g_object_unref(mask);
    return r == 0 ? out : nullptr;
  });
}
#endif

// A filter that copies its source: what a run costs besides any kernel.
class cCopyFilter : public Morlaven::cFilterOf<cCopyFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress&) override {
    g_stamps.applyStart.store(cStamps::Now());
    for (int y = 0; y < source.height; ++y)
      std::memcpy(target.PixelAt(0, y), source.PixelAt(0, y), std::size_t(source.width) * 4);
    g_stamps.applyEnd.store(cStamps::Now());
    return true;
  }
};

// Counters (microseconds a run, means): from RefreshPreview to the filter's
// start (the worker's wake-up and the set-up of the run), the filter, from its
// end to the post, from the post to the owner's wake-up, and the owner's part
// from there (showing and the render's lay).
void BM_PreviewCopies(benchmark::State& state) {
  cSetup& s = Setup();
  cSetup::cRealRoad road(s);
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  std::unique_ptr<Morlaven::cFilter> saved = std::move(s.table[0].filter);
  s.table[0].filter = std::make_unique<cCopyFilter>();
  s.preview.SetCurrentIndex(0);
  s.preview.RefreshPreview();
  s.Settle();
  double toApply = 0, apply = 0, toPost = 0, toWake = 0, show = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const std::int64_t t0 = cStamps::Now();
    s.preview.RefreshPreview();
    const std::int32_t c = s.queue.Take();
    const std::int64_t woken = cStamps::Now();
    if (c == kPreviewCancelledCommand) s.preview.OnPreviewCancelled();
    else s.preview.OnPreviewDone();
    if (s.preview.Worker().IsBusy()) s.Settle();
    const std::int64_t t1 = cStamps::Now();
    toApply += double(g_stamps.applyStart.load() - t0);
    apply += double(g_stamps.applyEnd.load() - g_stamps.applyStart.load());
    toPost += double(g_stamps.posted.load() - g_stamps.applyEnd.load());
    toWake += double(woken - g_stamps.posted.load());
    show += double(t1 - woken);
    ++runs;
  }
  if (runs > 0) {
    const double us = 1e3 * double(runs);
    state.counters["to_filter_us"] = toApply / us;
    state.counters["filter_us"] = apply / us;
    state.counters["to_post_us"] = toPost / us;
    state.counters["post_to_wake_us"] = toWake / us;
    state.counters["show_us"] = show / us;
  }
  s.table[0].filter = std::move(saved);
  Parallel::SetThreadCount(0);
}

void BM_RegionMemcpy(benchmark::State& state) {
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  Painter::cPicture target;
  target.CreateCopy(photo);
  for (auto _ : state)
    for (int y = kView.top; y < kView.bottom; ++y)
      std::memcpy(target.PixelAt(kView.left, y), photo.PixelAt(kView.left, y), std::size_t(kView.right - kView.left) * 4);
  benchmark::ClobberMemory();
}

// The yardstick the road can be held to with its two passes, on one thread and
// with the road's cache state: the region copied from the layer into one of two
// layer-sized results in turn (as the worker writes the one not shown), then
// from that result into a layer-sized composite. Four regions of 8 MB each run,
// against the two the single memcpy repeats.
void BM_RegionTwoCopies(benchmark::State& state) {
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  Painter::cPicture results[2], composite;
  results[0].CreateCopy(photo);
  results[1].CreateCopy(photo);
  composite.CreateCopy(photo);
  const std::size_t bytes = std::size_t(kView.right - kView.left) * 4;
  int turn = 0;
  for (auto _ : state) {
    Painter::cPicture& result = results[turn];
    turn ^= 1;
    for (int y = kView.top; y < kView.bottom; ++y)
      std::memcpy(result.PixelAt(kView.left, y), photo.PixelAt(kView.left, y), bytes);
    for (int y = kView.top; y < kView.bottom; ++y)
      std::memcpy(composite.PixelAt(kView.left, y), result.PixelAt(kView.left, y), bytes);
    benchmark::ClobberMemory();
  }
}

// The one-pass road at its best: the region laid by the lay's rule (clear pixels
// zeroed) from the layer straight into one of two composites of the layer's size
// in turn, as a worker writing the back composite would; no result picture, no
// second pass. On the calling thread, without a hand-off.
void LayRegion(Painter::cPicture& target, const Painter::cPicture& source) {
  const std::int32_t w = kView.right - kView.left;
  for (int y = kView.top; y < kView.bottom; ++y) {
    std::uint8_t* d = target.PixelAt(kView.left, y);
    const std::uint8_t* s = source.PixelAt(kView.left, y);
    std::int32_t j = Painter::OverZeros::LayNormal(d, s, w);
    for (; j < w; ++j) {
      const bool clear = s[j * 4 + 3] == 0;
      for (int c = 0; c < 4; ++c) d[j * 4 + c] = clear ? 0 : s[j * 4 + c];
    }
  }
}

void BM_RegionOnePass(benchmark::State& state) {
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  Painter::cPicture backs[2];
  backs[0].CreateCopy(photo);
  backs[1].CreateCopy(photo);
  int turn = 0;
  for (auto _ : state) {
    LayRegion(backs[turn], photo);
    turn ^= 1;
    benchmark::ClobberMemory();
  }
}

// The same lay done by a second thread woken for each run, which hands the back
// composite over when done; the caller then swaps it in: the one-pass road's two
// wake-ups and its single pass, without the preview's bookkeeping.
void BM_RegionOnePassHandOff(benchmark::State& state) {
  static const Painter::cPicture photo = Bench::NoisyPhoto(5);
  Painter::cPicture backs[2];
  backs[0].CreateCopy(photo);
  backs[1].CreateCopy(photo);
  std::mutex lock;
  std::condition_variable wake;
  bool start = false, done = false, quit = false;
  int back = 0;
  std::thread worker([&] {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      wake.wait(hold, [&] { return start || quit; });
      if (quit) return;
      start = false;
      hold.unlock();
      LayRegion(backs[back], photo);
      hold.lock();
      done = true;
      wake.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> hold(lock);
    start = true;
    wake.notify_all();
    wake.wait(hold, [&] { return done; });
    done = false;
    back ^= 1;  // the swap: the written composite is shown, the other is written next
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    quit = true;
    wake.notify_all();
  }
  worker.join();
}

// For every filter: a run over the view is cancelled 5 ms in; the slowest time
// from the cancel to 33135 is reported (a run that ended first counts 0).
void BM_CancelEveryFilter(benchmark::State& state) {
  cSetup& s = Setup();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  double worst = 0;
  std::int32_t worstIndex = -1;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < 68; ++i) {
      s.preview.SetCurrentIndex(i);
      s.preview.RefreshPreview();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const auto start = Clock::now();
      const bool running = s.preview.Worker().InRun();
      s.preview.Worker().CancelNoWait();
      s.Settle();
      const double ms = running ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : 0.0;
      if (ms > worst) worst = ms, worstIndex = i;
      // Every filter over the 50 ms aim, so one run names them all.
      if (ms > 50.0) std::fprintf(stderr, "cancel: filter %d took %.1f ms\n", int(i), ms);
    }
  }
  state.counters["worst_ms"] = worst;
  state.counters["worst_filter"] = worstIndex;
  Parallel::SetThreadCount(0);
}

// One filter (the argument) run by the preview worker and cancelled 5 ms in,
// five times: the worst and the median time from the cancel to 33135.
void BM_CancelFilter(benchmark::State& state) {
  cSetup& s = Setup();
  Parallel::SetThreadCount(8);
  const std::int32_t index = std::int32_t(state.range(0));
  std::vector<double> times;
  for (auto _ : state) {
    s.preview.SetCurrentIndex(index);
    s.preview.RefreshPreview();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = Clock::now();
    const bool running = s.preview.Worker().InRun();
    s.preview.Worker().CancelNoWait();
    s.Settle();
    times.push_back(running ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : 0.0);
  }
  std::sort(times.begin(), times.end());
  state.counters["worst_ms"] = times.back();
  state.counters["median_ms"] = times[times.size() / 2];
  Parallel::SetThreadCount(0);
}

// 20 changes while the Gaussian runs: the runs and Applies they cost.
void BM_QuickChanges(benchmark::State& state) {
  cSetup& s = Setup();
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  std::uint32_t runs = 0, applies = 0;
  for (auto _ : state) {
    s.preview.SetCurrentIndex(3);
    const std::uint32_t r0 = s.preview.GetRunCount(), a0 = s.preview.Worker().GetApplyCount();
    s.preview.RefreshPreview();
    for (int i = 0; i < 20; ++i) {
      auto& g = static_cast<Morlaven::cGaussianBlurFilter&>(*s.table[3].filter);
      g.radius = float(5 + i % 10);
      g.BuildKernel();
      s.preview.RefreshPreview();
    }
    s.Settle();
    runs = s.preview.GetRunCount() - r0;
    applies = s.preview.Worker().GetApplyCount() - a0;
  }
  state.counters["runs"] = runs;
  state.counters["applies"] = applies;
  Parallel::SetThreadCount(0);
}

void BM_AllIcons(benchmark::State& state) {
  Parallel::SetThreadCount(static_cast<int>(state.range(0)));
  cFilterTable table;
  BuildFilterTable(table);
  Painter::cPicture base, work;
  MakeBuiltInBaseIcon(base, 40, 40);
  work.CreateCopy(base);
  for (auto _ : state)
    for (const cFilterEntry& entry : table) ComputeFilterIcon(*entry.filter, base, work);
  Parallel::SetThreadCount(0);
}

}  // namespace

#define MV_THREADS ->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_PreviewLevels) MV_THREADS;
BENCHMARK(BM_PreviewCurves) MV_THREADS;
BENCHMARK(BM_PreviewHueSaturation) MV_THREADS;
BENCHMARK(BM_PreviewGaussian)->Name("Compare/preview_gaussian_r10/ours") MV_THREADS;
BENCHMARK(BM_KernelGaussian)->Name("Compare/preview_gaussian_r10/kernel") MV_THREADS;
BENCHMARK(BM_KernelGaussianBaseline)->Name("Compare/preview_gaussian_r10/kernel_sse2") MV_THREADS;
BENCHMARK(BM_KernelGaussianAvx2)->Name("Compare/preview_gaussian_r10/kernel_avx2") MV_THREADS;
BENCHMARK(BM_PreviewBox)->Name("Compare/preview_box_r5/ours") MV_THREADS;
BENCHMARK(BM_KernelBox)->Name("Compare/preview_box_r5/kernel") MV_THREADS;
BENCHMARK(BM_KernelBoxInLayer)->Name("Compare/preview_box_r5/kernel_in_layer") MV_THREADS;
BENCHMARK(BM_KernelGaussianInLayer)->Name("Compare/preview_gaussian_r10/kernel_in_layer") MV_THREADS;
#ifdef MV_HAVE_VIPS
BENCHMARK(BM_VipsGaussian)->Name("Compare/preview_gaussian_r10/vips") MV_THREADS;
BENCHMARK(BM_VipsBox)->Name("Compare/preview_box_r5/vips") MV_THREADS;
#endif
BENCHMARK(BM_PreviewCopies)->Name("Compare/preview_copies/ours") MV_THREADS;
BENCHMARK(BM_RegionMemcpy)->Name("Compare/preview_copies/memcpy")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionTwoCopies)->Name("Compare/preview_copies/two_memcpy")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionOnePass)->Name("Compare/preview_copies/one_pass")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionOnePassHandOff)->Name("Compare/preview_copies/one_pass_handoff")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CancelEveryFilter)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CancelFilter)->Arg(27)->Arg(28)->Arg(51)->Arg(65)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuickChanges)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllIcons)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
