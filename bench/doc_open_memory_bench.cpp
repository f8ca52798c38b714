// Opening big JPEGs as documents beside libjpeg-turbo decoding the same file into
// one buffer, in one process: the time from the open to the first paint of a
// 1920 x 1080 view at fit zoom, and the peak memory the open adds (the process's
// resident peak, reset before each run through /proc/self/clear_refs).
// - DocOpenBig: a 16000 x 12000 JPEG, one document at a time (closed between runs).
// - DocOpenTen: ten 5000 x 4000 documents kept open together, beside ten decodes kept.
// - DocOpenFirst: five opens of a 6000 x 4000 JPEG in a row, the first one and the
//   median of the others; run alone so that the first is the process's first.
// The decode side decodes into B, G, R, A (libjpeg-turbo's own conversion) in one
// buffer with the same large-page hint as ours. "peak_MB" is what the run added over
// the resident size before it; "picture_MB" is one full picture of the size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#ifdef MV_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/doc_open_support.h"
#include "bench/peak_memory.h"
#include "editor/doc.h"
#include "editor/view/scene_render.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"

namespace {

const std::string& Folder() {
  static const Bench::cMemoryFolder folder("mv_doc_open_memory_");
  return folder.path;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A photo-like JPEG written once.
std::string WritePhoto(std::int32_t w, std::int32_t h) {
  const std::string p = Folder() + "/photo_" + std::to_string(w) + "x" + std::to_string(h) + ".jpg";
  if (std::filesystem::exists(p)) return p;
  return Bench::WritePhotoJpeg(Wide(p), w, h) ? p : std::string();
}

const std::string& Big() {
  static const std::string p = WritePhoto(16000, 12000);
  return p;
}
const std::string& Medium() {
  static const std::string p = WritePhoto(5000, 4000);
  return p;
}
const std::string& Photo24() {
  static const std::string p = WritePhoto(6000, 4000);
  return p;
}

using Bench::cPeak;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool OpenAndPaint(cMvDoc& doc, const std::string& path, Painter::cPicture& view) {
  if (!doc.Open(Wide(path).c_str())) return false;
  Bench::PaintFit(doc, view);
  return true;
}

#ifdef MV_HAVE_TURBOJPEG
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The file read and decoded into one fresh B, G, R, A buffer (freed by the caller).
std::uint8_t* TurboDecode(tjhandle handle, const std::string& path, int& w, int& h) {
  const std::vector<std::uint8_t> bytes = ReadFile(path);
  int sub = 0, space = 0;
  if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &w, &h, &sub, &space)) return nullptr;
  const std::size_t size = std::size_t(w) * std::size_t(h) * 4;
  auto* out = static_cast<std::uint8_t*>(::operator new(size));
  Memory::AdviseLargePages(out, size);
  if (tjDecompress2(handle, bytes.data(), bytes.size(), out, w, w * 4, h, TJPF_BGRA, 0)) {
    ::operator delete(out);
    return nullptr;
  }
  return out;
}
#endif

void DocOpenBig(benchmark::State& state) {
  const std::string& path = Big();
  if (path.empty()) return state.SkipWithError("no file");
  Parallel::SetThreadCount(int(state.range(0)));
  double peak = 0, first = -1;
  for (auto _ : state) {
    Painter::cPicture view;
    cMvDoc doc;
    cPeak p;
    const auto t0 = std::chrono::steady_clock::now();
    if (!OpenAndPaint(doc, path, view)) return state.SkipWithError("open failed");
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    state.SetIterationTime(ms / 1000.0);
    peak = std::max(peak, p.AddedMB());
    if (first < 0) first = ms;
  }
  Parallel::SetThreadCount(0);
  state.counters["peak_MB"] = peak;
  state.counters["first_ms"] = first;
  state.counters["picture_MB"] = 16000.0 * 12000 * 4 / (1 << 20);
}

void DocOpenTen(benchmark::State& state) {
  const std::string& path = Medium();
  if (path.empty()) return state.SkipWithError("no file");
  Parallel::SetThreadCount(int(state.range(0)));
  double peak = 0;
  for (auto _ : state) {
    Painter::cPicture view;
    std::vector<std::unique_ptr<cMvDoc>> docs;
    cPeak p;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
      docs.push_back(std::make_unique<cMvDoc>());
      if (!OpenAndPaint(*docs.back(), path, view)) return state.SkipWithError("open failed");
    }
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    peak = std::max(peak, p.AddedMB());
  }
  Parallel::SetThreadCount(0);
  state.counters["peak_MB"] = peak;
  state.counters["picture_MB"] = 5000.0 * 4000 * 4 / (1 << 20);
}

void DocOpenFirst(benchmark::State& state) {
  const std::string& path = Photo24();
  if (path.empty()) return state.SkipWithError("no file");
  std::vector<double> times;
  for (auto _ : state) {
    Painter::cPicture view;
    cMvDoc doc;
    const auto t0 = std::chrono::steady_clock::now();
    if (!OpenAndPaint(doc, path, view)) return state.SkipWithError("open failed");
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  state.counters["first_ms"] = times.front();
  std::vector<double> rest(times.begin() + 1, times.end());
  std::sort(rest.begin(), rest.end());
  state.counters["next_ms"] = rest.empty() ? 0.0 : rest[rest.size() / 2];
}

#ifdef MV_HAVE_TURBOJPEG
void DecodeBig(benchmark::State& state) {
  const std::string& path = Big();
  tjhandle handle = tjInitDecompress();
  double peak = 0, first = -1;
  for (auto _ : state) {
    cPeak p;
    int w = 0, h = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::uint8_t* out = TurboDecode(handle, path, w, h);
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    if (!out) return state.SkipWithError("decode failed");
    state.SetIterationTime(ms / 1000.0);
    peak = std::max(peak, p.AddedMB());
    if (first < 0) first = ms;
    ::operator delete(out);
  }
  tjDestroy(handle);
  state.counters["peak_MB"] = peak;
  state.counters["first_ms"] = first;
  state.counters["picture_MB"] = 16000.0 * 12000 * 4 / (1 << 20);
}

void DecodeTen(benchmark::State& state) {
  const std::string& path = Medium();
  tjhandle handle = tjInitDecompress();
  double peak = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t*> kept;
    cPeak p;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
      int w = 0, h = 0;
      kept.push_back(TurboDecode(handle, path, w, h));
      if (!kept.back()) return state.SkipWithError("decode failed");
    }
    state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    peak = std::max(peak, p.AddedMB());
    for (std::uint8_t* b : kept) ::operator delete(b);
  }
  tjDestroy(handle);
  state.counters["peak_MB"] = peak;
  state.counters["picture_MB"] = 5000.0 * 4000 * 4 / (1 << 20);
}

void DecodeFirst(benchmark::State& state) {
  const std::string& path = Photo24();
  tjhandle handle = tjInitDecompress();
  std::vector<double> times;
  for (auto _ : state) {
    int w = 0, h = 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::uint8_t* out = TurboDecode(handle, path, w, h);
    const double ms = Ms(std::chrono::steady_clock::now() - t0);
    if (!out) return state.SkipWithError("decode failed");
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
    ::operator delete(out);
  }
  tjDestroy(handle);
  state.counters["first_ms"] = times.front();
  std::vector<double> rest(times.begin() + 1, times.end());
  std::sort(rest.begin(), rest.end());
  state.counters["next_ms"] = rest.empty() ? 0.0 : rest[rest.size() / 2];
}
#endif

}  // namespace

BENCHMARK(DocOpenFirst)->Name("DocOpenFirst/24MP/ours")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef MV_HAVE_TURBOJPEG
BENCHMARK(DecodeFirst)->Name("DocOpenFirst/24MP/turbo_decode")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(DocOpenBig)->Name("DocOpenBig/16000x12000/ours")->Arg(1)->Arg(8)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef MV_HAVE_TURBOJPEG
BENCHMARK(DecodeBig)->Name("DocOpenBig/16000x12000/turbo_decode")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(DocOpenTen)->Name("DocOpenTen/5000x4000/ours")->Arg(1)->Arg(8)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
#ifdef MV_HAVE_TURBOJPEG
BENCHMARK(DecodeTen)->Name("DocOpenTen/5000x4000/turbo_decode")->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif
