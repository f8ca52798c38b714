// One 300-dpi A4 scan (2480 x 3508, 24 bits) arriving in 64 KiB bands: the band
// callback that assembles it into a BMP file beside memcpy of the same bytes in the
// same bands. Each side lands in fresh memory per page, as a new page does; the warm
// copy into one reused buffer shows the copy alone. The "regrowths" counter is how
// often the page's size changed after it was first set (0: sized once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialogs/acquisition.h"

using namespace WiaWrap;

namespace {

constexpr std::int32_t kWidth = 2480;
constexpr std::int32_t kHeight = 3508;
constexpr std::size_t kBand = 64 * 1024;

const std::vector<std::uint8_t>& Page() {
  static const std::vector<std::uint8_t> page = [] {
    const std::uint32_t line = ((std::uint32_t(kWidth) * 24 + 31) / 32) * 4;
    std::vector<std::uint8_t> dib(40 + std::size_t(line) * kHeight);
    const std::uint32_t header[] = {40, std::uint32_t(kWidth), std::uint32_t(kHeight), 1u | 24u << 16};
    std::memcpy(dib.data(), header, sizeof header);
    for (std::size_t i = 40; i < dib.size(); ++i) dib[i] = std::uint8_t(i * 7);
    return dib;
  }();
  return page;
}

void Callback(benchmark::State& state, bool announce) {
  // The device's buffer: the same bytes the copy reads.
  std::vector<std::uint8_t>& page = const_cast<std::vector<std::uint8_t>&>(Page());
  std::int64_t regrowths = 0;
  for (auto _ : state) {
    std::int32_t count = 0;
    std::vector<cImageStream> pages;
    CDataCallback* callback = new CDataCallback(nullptr, nullptr, &count, &pages);
    cWiaDataCallbackHeader header;
    header.size = sizeof header;
    header.format = kWiaImgFmtMemoryBmp;
    header.bufferSize = announce ? std::int32_t(page.size()) : 0;
    callback->BandedDataCallback(kItMsgDataHeader, 0, 0, 0, sizeof header, 0, 0,
                                 reinterpret_cast<std::uint8_t*>(&header));
    std::uint32_t size = callback->DataSize();
    for (std::size_t at = 0; at < page.size(); at += kBand) {
      const std::size_t length = std::min(kBand, page.size() - at);
      callback->BandedDataCallback(kItMsgData, 1, 0, std::int32_t(at), std::int32_t(length), 0, 0, page.data() + at);
      if (size != 0 && callback->DataSize() != size) ++regrowths;
      size = callback->DataSize();
    }
    callback->BandedDataCallback(kItMsgTermination, 0, 100, 0, 0, 0, 0, nullptr);
    callback->Release();
    if (count != 1) state.SkipWithError("no page");
    benchmark::DoNotOptimize(pages.data());
  }
  state.counters["regrowths"] = double(regrowths);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

void Ours(benchmark::State& state) { Callback(state, true); }
void OursSizedFromFirstBand(benchmark::State& state) { Callback(state, false); }

// The same bytes, the same bands, into a fresh page with room for the file header.
void Memcpy(benchmark::State& state) {
  const std::vector<std::uint8_t>& page = Page();
  for (auto _ : state) {
    auto* out = static_cast<std::uint8_t*>(std::calloc(page.size() + 14, 1));
    for (std::size_t at = 0; at < page.size(); at += kBand)
      std::memcpy(out + 14 + at, page.data() + at, std::min(kBand, page.size() - at));
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

void MemcpyWarm(benchmark::State& state) {
  const std::vector<std::uint8_t>& page = Page();
  std::vector<std::uint8_t> out(page.size() + 14);
  for (auto _ : state) {
    for (std::size_t at = 0; at < page.size(); at += kBand)
      std::memcpy(out.data() + 14 + at, page.data() + at, std::min(kBand, page.size() - at));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(page.size()));
}

const bool registered = [] {
  benchmark::RegisterBenchmark("Compare/scan_page_a4/ours/threads:1", Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Compare/scan_page_a4/memcpy/threads:1", Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Compare/scan_page_a4/memcpy_warm/threads:1", MemcpyWarm)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("ScanPageSizedFromFirstBand", OursSizedFromFirstBand)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
