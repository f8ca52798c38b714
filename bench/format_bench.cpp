#include <benchmark/benchmark.h>

#include "foundation/wide_string.h"

using Container::cWideString;

// The typical shape: a settings path from two texts, then a line with a number and a value.
static void BM_WideFormatPathAndNumbers(benchmark::State& state) {
  const cWideString folder(u"C:\\Users\\someone\\AppData\\Roaming\\Zelvik\\Morlaven");
  const cWideString key(u"Morlaven");
  cWideString out;
  int layer = 12;
  double opacity = 0.755;
  for (auto _ : state) {
    out.Format(u"%s\\%sConfig.asl", folder.c_str(), key.c_str());
    benchmark::DoNotOptimize(out.GetData());
    out.Format(u"Layer %d: %.2f%%", layer, opacity * 100.0);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_WideFormatPathAndNumbers);

static void BM_WideFormatInteger(benchmark::State& state) {
  cWideString out;
  std::int64_t value = 1234567890123;
  for (auto _ : state) {
    out.Format(u"%I64d", value);
    benchmark::DoNotOptimize(out.GetData());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WideFormatInteger);

// Appending pieces in a loop: the growth rule keeps this amortised linear.
static void BM_WideAppendLoop(benchmark::State& state) {
  const auto pieces = state.range(0);
  for (auto _ : state) {
    cWideString text;
    for (std::int64_t i = 0; i < pieces; ++i) {
      text.Append(u"piece;");
      text.AppendChar(u'\n');
    }
    benchmark::DoNotOptimize(text.GetData());
  }
  state.SetItemsProcessed(state.iterations() * pieces);
}
BENCHMARK(BM_WideAppendLoop)->Arg(16)->Arg(1024)->Arg(65536);
