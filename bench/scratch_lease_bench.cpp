// What one scratch lease costs (take and give back), on one thread and with eight
// taking from the same store at once: the blurs take one or two a row or a strip of
// columns, beside rows of tens of microseconds and more.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/scratch_lease.h"

namespace {

struct cBenchScratch {
  std::vector<float> row;
};

void BM_ScratchLease(benchmark::State& state) {
  for (auto _ : state) {
    Scratch::cLease<cBenchScratch> lease;
    benchmark::DoNotOptimize(lease->row.data());
  }
}
BENCHMARK(BM_ScratchLease)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
