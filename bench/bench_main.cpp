// Runs the benchmarks, then prints the ratios of every comparison that ran:
// benchmarks named Compare/<operation>/<side>/threads:<n> are grouped by
// operation and thread count and each other side is divided by ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Keeps the usual console output while collecting the timings that the closing table needs.
// ReportRuns passes each batch on to the base class, then stores the fastest time per side under
// its operation and thread count. PrintRatios reads only that store, so main calls it after the
// benchmarks have run.
class cRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Aggregates such as means are left out, and the iteration count must be above zero because
      // it divides below.
      if (run.run_type != Run::RT_Iteration || run.iterations <= 0) continue;
      const std::string name = run.benchmark_name();
      std::vector<std::string> parts;
      for (std::size_t at = 0, next; at <= name.size(); at = next + 1) {
        next = name.find('/', at);
        if (next == std::string::npos) next = name.size();
        parts.push_back(name.substr(at, next - at));
      }
      // Parts after the fourth are ignored, so Compare/Batch/ours/threads:8/iterations:1/real_time
      // gives operation Batch, side ours and 8 threads.
      if (parts.size() < 4 || parts[0] != "Compare" || parts[3].rfind("threads:", 0) != 0) continue;
      const double seconds = run.real_accumulated_time / double(run.iterations);
      const Key key{parts[1], std::stoi(parts[3].substr(8))};
      auto& sides = times_[key];
      auto it = sides.find(parts[2]);
      // With repetitions the fastest run stands: the machine is shared.
      if (it == sides.end() || seconds < it->second) sides[parts[2]] = seconds;
      // The map sorts its keys, so this list keeps the order in which comparisons first ran;
      // repetitions add no second row.
      if (std::find(order_.begin(), order_.end(), key) == order_.end()) order_.push_back(key);
    }
  }

  void PrintRatios() const {
    if (order_.empty()) return;
    std::printf("\nComparisons (ms per call; ratio = other side's time / ours, above 1 means ours is faster)\n");
    std::printf("%-22s %7s %10s  %s\n", "operation", "threads", "ours", "others");
    for (const Key& key : order_) {
      const auto& sides = times_.at(key);
      auto ours = sides.find("ours");
      // The string from Ms is a temporary that lives until printf returns, so its pointer stays
      // valid here.
      std::printf("%-22s %7d %10s ", key.op.c_str(), key.threads,
                  ours == sides.end() ? "-" : Ms(ours->second).c_str());
      for (const auto& [side, seconds] : sides) {
        if (side == "ours") continue;
        std::printf(" %s %s", side.c_str(), Ms(seconds).c_str());
        // With ours at 0.010 s and the other side at 0.025 s this prints 2.50x; without ours only
        // the time appears.
        if (ours != sides.end()) std::printf(" (%.2fx)", seconds / ours->second);
      }
      std::printf("\n");
    }
  }

 private:
  struct Key {
    std::string op;
    int threads;
    bool operator<(const Key& o) const { return std::tie(op, threads) < std::tie(o.op, o.threads); }
    bool operator==(const Key& o) const { return op == o.op && threads == o.threads; }
  };

  static std::string Ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds * 1000.0);
    return text;
  }

  std::map<Key, std::map<std::string, double>> times_;
  std::vector<Key> order_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  cRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
